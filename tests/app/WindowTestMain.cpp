// The one main of the window tests: starts the libraries and wxWidgets once
// with the program's application object (not its OnInit: the tests run the
// start-up steps themselves), keeps an event loop active for the pumping
// helpers and turns library assertions, and the warnings and critical
// messages of GTK, GLib and ATK, into test failures.
#include "app/OrdivoApp.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "dialogs/TDSong.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>
#include <filesystem>
#include <string>

#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message)
{
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wx assertion in " << function.ToStdString() << ": " << condition.ToStdString() << " "
        << message.ToStdString();
}

// GLib's structured log writer, declared here as GLib defines it (the
// library is loaded with GTK; its headers are not needed for four calls).
struct SGLogField {
    const char* key;
    const void* value;
    long length;
};
using GLogWriter = int (*)(int level, const SGLogField* fields, size_t count, void* data);
constexpr int kGLogCritical = 1 << 3;
constexpr int kGLogWarning = 1 << 4;
constexpr int kGLogHandled = 1;

GLogWriter defaultWriter = nullptr;

std::string FieldText(const SGLogField& field)
{
    if (!field.value) return {};
    const char* text = static_cast<const char*>(field.value);
    return field.length < 0 ? std::string(text)
                            : std::string(text, static_cast<size_t>(field.length));
}

// A warning or critical message of GTK, GDK, GLib or the accessibility
// toolkit (ATK and its bridge to the bus) means a window asked the toolkit
// for something it cannot do (a control below its size, a call on a
// destroyed widget, an accessible object without its states): it fails
// the running test. Every message is printed as GLib prints it.
int RecordToolkitMessage(int level, const SGLogField* fields, size_t count, void* data)
{
    std::string domain;
    std::string message;
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = FieldText(fields[i]);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
            message = FieldText(fields[i]);
    }
    const bool toolkit = domain == "Gtk" || domain == "Gdk" || domain == "GLib" ||
                         domain == "GLib-GObject" || domain == "Atk" || domain == "atk-bridge";
    if (toolkit && (level & (kGLogCritical | kGLogWarning)) &&
        ::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << domain << ((level & kGLogCritical) ? " critical: " : " warning: ")
                      << message;
    return defaultWriter ? defaultWriter(level, fields, count, data) : kGLogHandled;
}

// Installed before GTK starts. The program uses no wxNotebook, the only
// window of wxWidgets that installs a writer of its own.
void FailOnToolkitMessages()
{
    using SetWriter = void (*)(GLogWriter, void*, void (*)(void*));
    // clang-format off
    const auto setWriter = reinterpret_cast<SetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
    defaultWriter = reinterpret_cast<GLogWriter>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
    // clang-format on
    if (setWriter && defaultWriter)
        setWriter(RecordToolkitMessage, nullptr, nullptr);
    else
        std::fprintf(
            stderr,
            "window tests: GLib's log writer not found; toolkit warnings are not checked\n");
}

// Every test starts with an empty configuration held in memory, so that a
// window closed by one test does not place the windows of the next.
class FreshConfigPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        wxStringInputStream empty(wxEmptyString);
        delete wxConfigBase::Set(new wxFileConfig(empty));
    }
};

// The test running now, for a run stopped from outside (its time is up):
// written out by the signal handler, which may only write what is ready.
char runningTest[512] = "no test";

class NameTheRunningTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::snprintf(runningTest, sizeof runningTest, "%s.%s", test.test_suite_name(),
                      test.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::snprintf(runningTest, sizeof runningTest, "no test");
    }
};

extern "C" void SayWhereStopped(int signal)
{
    const char before[] = "\nwindow tests: stopped from outside while running ";
    ssize_t written = write(STDERR_FILENO, before, sizeof before - 1);
    written += write(STDERR_FILENO, runningTest, std::strlen(runningTest));
    written += write(STDERR_FILENO, "\n", 1);
    (void)written;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // The program's configuration goes into the build tree, never into the
    // user's own folder; each shard of the tests has a folder of its own.
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    const std::filesystem::path configHome = std::filesystem::absolute(
        std::string("window-test-config") + (shard ? std::string("-") + shard : std::string()));
    std::filesystem::remove_all(configHome);
    std::filesystem::create_directories(configHome);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);

    wxSetAssertHandler(FailOnAssert);
    FailOnToolkitMessages();
    StartProgramLibraries();
    RegisterSongDialog();
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr,
                     "window tests: no display (run them through scripts/run-window-tests.sh)\n");
        return 1;
    }
    // Every wait for a window checks what the window manager made of it
    // (frame, place, size): on a display without one they would all fail
    // for that one reason, or a test would pass on what it did not see.
    // Listing the tests needs no window manager.
    if (!::testing::GTEST_FLAG(list_tests) && !WindowManagerRuns()) {
        std::fprintf(stderr,
                     "window tests: no window manager runs on the display %s (run them through "
                     "scripts/run-window-tests.sh, which starts one)\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
        wxEntryCleanup();
        StopProgramLibraries();
        return 1;
    }
    wxTheApp->SetVendorName(kVendorName);
    wxTheApp->SetAppName(kApplicationName);
    wxLog::EnableLogging(false);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);

    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshConfigPerTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NameTheRunningTest);
    // A run that hangs is stopped by scripts/run-window-tests.sh, which
    // sends SIGTERM: it says which test hung.
    std::signal(SIGTERM, SayWhereStopped);
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
        // Windows the tests left behind are destroyed before the library ends.
        const wxWindowList left = wxTopLevelWindows;
        for (wxWindow* window : left) window->Destroy();
        wxTheApp->ProcessIdle();
    }
    ResetUiSeamsForTest();
    delete wxConfigBase::Set(nullptr);
    wxEntryCleanup();
    StopProgramLibraries();
    return result;
}
