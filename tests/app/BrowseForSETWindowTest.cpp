// The ".SET" folder chooser under Xvfb: its prompts by mode, and its loop
// that refuses every folder without the extension SET with a warning until
// the user picks one or cancels.
#include "app/BrowseForSET.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <dlfcn.h>
#include <vector>

namespace {

// Writes the screen area of a native GTK window to screenshots/<test>-<name>.png;
// the path, empty when it could not be written.
std::string SaveNativeScreenshot(void* widget, const std::string& name)
{
    struct SRect {
        int x, y, width, height;
    };
    using WindowOf = void* (*)(void*);
    using Extents = void (*)(void*, SRect*);
    using Root = void* (*)();
    using FromWindow = void* (*)(void*, int, int, int, int);
    using Save = int (*)(void*, const char*, const char*, void**, ...);
    using Unref = void (*)(void*);
    // clang-format off
    const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto extents = reinterpret_cast<Extents>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    const auto root = reinterpret_cast<Root>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    const auto fromWindow = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    const auto save = reinterpret_cast<Save>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_save"));
    const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    // clang-format on
    if (!widget || !windowOf || !extents || !root || !fromWindow || !save || !unref ||
        !windowOf(widget))
        return {};
    SRect area{0, 0, 0, 0};
    extents(windowOf(widget), &area);
    if (area.width <= 0 || area.height <= 0) return {};
    void* pixbuf = fromWindow(root(), area.x, area.y, area.width, area.height);
    if (!pixbuf) return {};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::create_directories("screenshots");
    // clang-format off
    const std::string path = std::string("screenshots/") + (test ? test->name() : "test") + "-" + name + ".png";
    const bool saved = save(pixbuf, path.c_str(), "png", nullptr, nullptr) != 0;
    // clang-format on
    unref(pixbuf);
    return saved ? path : std::string();
}

TEST(BrowseForSETTest, PromptByMode)
{
    struct Row {
        const char* name;
        int mode;
        const char* prompt;
    };
    const Row rows[] = {
        {"read", 1, "Select a .SET folder to read from"},
        {"destination", 2, "Select a .SET folder as destination"},
        {"other value", 0, "Select a .SET folder as destination"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmBrowseForSET chooser(nullptr, row.mode, wxS("/tmp"));
        EXPECT_EQ(chooser.GetMessage(), row.prompt);
        EXPECT_EQ(chooser.GetPath(), "/tmp");
    }
}

TEST(BrowseForSETTest, LoopRefusesFoldersWithoutTheExtension)
{
    struct Row {
        const char* name;
        std::vector<const char*> answers;  // nullptr cancels
        int result;
        const char* path;
        size_t warnings;
    };
    // clang-format off
    const Row rows[] = {
        {"lower case accepted", {"/m/MyBackup.set"}, wxID_OK, "/m/MyBackup.set", 0},
        {"upper case accepted", {"/m/B.SET"}, wxID_OK, "/m/B.SET", 0},
        {"no extension, then cancelled", {"/m/MyBackup", nullptr}, wxID_CANCEL, "", 1},
        {"SET inside the name, then a SET", {"/m/MyBackup.SET.old", "/m/Good.Set"}, wxID_OK, "/m/Good.Set", 1},
        {"a folder named SET alone", {"/m/SET", nullptr}, wxID_CANCEL, "", 1},
        {"cancelled at once", {nullptr}, wxID_CANCEL, "", 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        size_t next = 0;
        SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString& path) {
            EXPECT_EQ(request.message, "Select a .SET folder to read from");
            const char* answer = next < row.answers.size() ? row.answers[next] : nullptr;
            ++next;
            if (!answer) return static_cast<int>(wxID_CANCEL);
            path = answer;
            return static_cast<int>(wxID_OK);
        });
        std::deque<int> oks(row.warnings, wxOK);
        MessageBoxScript boxes(oks);
        frmBrowseForSET chooser(nullptr, frmBrowseForSET::kModeRead, wxS("/m"));
        EXPECT_EQ(chooser.ShowModal(), row.result);
        if (row.result == wxID_OK) {
            EXPECT_EQ(chooser.GetPath(), row.path);
        }
        ASSERT_EQ(boxes.Asked().size(), row.warnings);
        for (const SAskedBox& box : boxes.Asked()) {
            EXPECT_EQ(box.message, "You must select a folder having the .SET extension");
            EXPECT_EQ(box.style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(box.parent, nullptr);
        }
        SetFolderChooserHandler(nullptr);
    }
}

// The title GTK shows on the folder dialog is the mode's prompt (the
// library's "Select a directory" only when the prompt came too late).
TEST(BrowseForSETTest, ShownTitleIsThePrompt)
{
    using TitleOf = const char* (*)(void*);
    const auto title = reinterpret_cast<TitleOf>(dlsym(RTLD_DEFAULT, "gtk_window_get_title"));
    ASSERT_NE(title, nullptr);
    for (int mode : {frmBrowseForSET::kModeRead, frmBrowseForSET::kModeDestination}) {
        SCOPED_TRACE(mode);
        frmBrowseForSET chooser(nullptr, mode, wxS("/tmp"));
        ASSERT_NE(chooser.GetHandle(), nullptr);
        const char* shown = title(chooser.GetHandle());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(wxString::FromUTF8(shown), frmBrowseForSET::PromptFor(mode));
        if (mode != frmBrowseForSET::kModeRead) continue;
        // Shown once (not modally), for the picture of the screen where GTK
        // put it (the library does not know the native dialog's size).
        chooser.Show();
        PumpUntil([&] { return chooser.IsShownOnScreen(); }, 3000);
        PumpUntilSettled();
        EXPECT_FALSE(SaveNativeScreenshot(chooser.GetHandle(), "frmBrowseForSET-read").empty());
        chooser.Hide();
        PumpUntilSettled();
    }
}

}  // namespace
