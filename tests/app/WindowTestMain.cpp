// The one main of the window tests: starts the libraries and wxWidgets once
// with the program's application object (not its OnInit: the tests run the
// start-up steps themselves), keeps an event loop active for the pumping
// helpers and turns library assertions into test failures.
#include "app/OrdivoApp.h"
#include "app/UiSeams.h"
#include "dialogs/TDSong.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wx assertion in " << function.ToStdString() << ": " << condition.ToStdString() << " "
        << message.ToStdString();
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

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // The program's configuration goes into the build tree, never into the
    // user's own folder.
    const std::filesystem::path configHome = std::filesystem::absolute("window-test-config");
    std::filesystem::remove_all(configHome);
    std::filesystem::create_directories(configHome);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);

    wxSetAssertHandler(FailOnAssert);
    StartProgramLibraries();
    RegisterSongDialog();
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "window tests: no display (run them under xvfb-run)\n");
        return 1;
    }
    wxTheApp->SetVendorName(kVendorName);
    wxTheApp->SetAppName(kApplicationName);
    wxLog::EnableLogging(false);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);

    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshConfigPerTest);
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
        // Windows the tests left behind are destroyed before the library ends.
        const wxWindowList left = wxTopLevelWindows;
        for (wxWindow* window : left)
            window->Destroy();
        wxTheApp->ProcessIdle();
    }
    ResetUiSeamsForTest();
    delete wxConfigBase::Set(nullptr);
    wxEntryCleanup();
    StopProgramLibraries();
    return result;
}
