// The ".SET" folder chooser under Xvfb: its prompts by mode, its loop that
// refuses every folder without the extension SET with a warning naming it
// until the user picks one or cancels, and the native dialog's accept button
// and folder after a refusal.
#include "app/BrowseForSET.h"
#include "app/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/resource.h>

#include <wx/utils.h>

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
        // GTK's location bar completes a typed ".../X.SET/" with the SET's
        // only subfolder, and that one's: any folder inside a SET is the SET.
        {"the TuneDeck folder of a SET is its SET", {"/m/X.SET/TuneDeck"}, wxID_OK, "/m/X.SET", 0},
        {"with a separator and another case", {"/m/x.set/TUNEDECK/"}, wxID_OK, "/m/x.set", 0},
        {"the entries folder of a SET", {"/m/WORK.SET/TuneDeck/SONGDB.TDD/"}, wxID_OK, "/m/WORK.SET", 0},
        {"another folder of a SET", {"/m/X.SET/STYLE"}, wxID_OK, "/m/X.SET", 0},
        {"a folder deeper in a SET", {"/m/X.SET/A/TuneDeck"}, wxID_OK, "/m/X.SET", 0},
        {"nested SETs give the inner one", {"/m/A.SET/B.set/TuneDeck"}, wxID_OK, "/m/A.SET/B.set", 0},
        {"a TuneDeck folder outside a SET", {"/m/Plain/TuneDeck", nullptr}, wxID_CANCEL, "", 1},
        {"inside a folder named like a SET", {"/m/B.SET.old/TuneDeck", nullptr}, wxID_CANCEL, "", 1},
        {"inside a folder named SET", {"/m/SET/TuneDeck", nullptr}, wxID_CANCEL, "", 1},
        {"two refusals", {"/m/One", "/m/Two", nullptr}, wxID_CANCEL, "", 2},
    };
    // clang-format on
    // The handler goes with the row, also when an assertion ends it.
    struct SHandlerReset {
        ~SHandlerReset() { SetFolderChooserHandler(nullptr); }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SHandlerReset reset;
        size_t next = 0;
        std::vector<wxString> startedIn;
        SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString& path) {
            EXPECT_EQ(request.message, "Select a .SET folder to read from");
            startedIn.push_back(request.defaultPath);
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
        // Each showing starts in the folder chosen before it.
        ASSERT_EQ(startedIn.size(), std::min(row.answers.size(), row.warnings + 1));
        EXPECT_EQ(startedIn[0], "/m");
        for (size_t showing = 1; showing < startedIn.size(); ++showing)
            EXPECT_EQ(startedIn[showing], row.answers[showing - 1]);
        ASSERT_EQ(boxes.Asked().size(), row.warnings);
        for (size_t box = 0; box < boxes.Asked().size(); ++box) {
            // The warning, then the folder it refuses.
            EXPECT_EQ(boxes.Asked()[box].message.utf8_string(),
                      std::string("You must select a folder having the .SET extension\n\n"
                                  "The folder chosen: ") +
                          row.answers[box]);
            EXPECT_EQ(boxes.Asked()[box].style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(boxes.Asked()[box].parent, nullptr);
        }
    }
}

// A refused folder that the dialog made (with its "create folder" button,
// wherever the user moved to: new in a folder the dialog showed, and still
// empty) is removed again, and so is a folder made to hold it, left empty;
// any other refused folder stays (there before, filled, in a folder the
// dialog never showed), and so does a ".SET" folder it made.
TEST(BrowseForSETTest, ARefusedFolderTheDialogMadeIsRemoved)
{
    const std::filesystem::path base = MakeTestFolder("browse-set-made-");
    struct Row {
        const char* name;
        const char* folder;  // chosen, relative to the start folder
        bool moves;          // the user moves into each folder on the way
        bool before;         // there before the dialog opened
        bool fill;           // a file put into it while the dialog showed
        bool kept;
        const char* holder;  // the folder on the way made for it, if any
    };
    const Row rows[] = {
        {"made by the dialog", "New Folder", true, false, false, false, nullptr},
        {"made, named like a hidden folder", ".hidden", true, false, false, false, nullptr},
        {"there before", "Old", true, true, false, true, nullptr},
        {"made, then a file put into it", "Filled", true, false, true, true, nullptr},
        {"made in another folder", "Other/NOTSET", true, false, false, false, nullptr},
        {"there before in another folder", "Other/Old", true, true, false, true, nullptr},
        {"made inside a folder it made", "Made/Inner", true, false, false, false, "Made"},
        {"in a folder the dialog never showed", "Unshown/New", false, false, false, true, nullptr},
        {"made and accepted", "Good.SET", true, false, false, true, nullptr},
    };
    struct SHandlerReset {
        ~SHandlerReset() { SetFolderChooserHandler(nullptr); }
    } reset;
    std::filesystem::create_directories(base / "Other");
    std::filesystem::create_directories(base / "Unshown");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path folder = base / row.folder;
        if (row.before) std::filesystem::create_directories(folder);
        int showings = 0;
        SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString& path) {
            if (++showings > 1) return static_cast<int>(wxID_CANCEL);
            // What the user does in the dialog: moves into each folder on
            // the way (making it with the dialog's button where it is not
            // there), then makes the folder where the dialog is.
            std::filesystem::path way = base;
            const std::filesystem::path relative(row.folder);
            for (auto part = relative.begin(); part != std::prev(relative.end()); ++part) {
                way /= *part;
                std::filesystem::create_directories(way);
                if (row.moves && request.folderShown)
                    request.folderShown(wxString::FromUTF8(way.string()));
            }
            std::filesystem::create_directories(folder);
            if (row.fill) std::ofstream(folder / "note.txt") << "x";
            path = wxString::FromUTF8(folder.string());
            return static_cast<int>(wxID_OK);
        });
        const bool accepted = frmBrowseForSET::HasSetExtension(wxString(row.folder));
        MessageBoxScript boxes(accepted ? std::deque<int>{} : std::deque<int>{wxOK});
        frmBrowseForSET chooser(nullptr, frmBrowseForSET::kModeDestination,
                                wxString::FromUTF8(base.string()));
        EXPECT_EQ(chooser.ShowModal(), accepted ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(boxes.Asked().size(), accepted ? 0u : 1u);
        EXPECT_EQ(std::filesystem::exists(folder), row.kept);
        if (row.holder) {
            EXPECT_EQ(std::filesystem::exists(base / row.holder), row.kept);
        }
    }
    // Nothing else went.
    EXPECT_TRUE(std::filesystem::is_directory(base / "Other"));
    EXPECT_TRUE(std::filesystem::is_directory(base / "Unshown"));
    std::filesystem::remove_all(base);
}

// When the folder the dialog opens in cannot be listed, no refused folder
// is known to be new there: an empty folder that was there before stays.
// (The listing is made to fail by allowing no more open files while the
// dialog opens; the chooser's answer allows them again. The sanitizers'
// check of an object's type opens descriptors of its own the first time a
// type is met, and takes an object it cannot check for a broken one: a
// chooser of the same kind shown first, with descriptors to spare, has the
// checks made before they run out, whatever tests ran before.)
TEST(BrowseForSETTest, ARefusedFolderStaysWhenTheStartFolderCannotBeListed)
{
    const std::filesystem::path base = MakeTestFolder("browse-set-unlisted-");
    const std::filesystem::path folder = base / "Old";
    std::filesystem::create_directories(folder);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct SReset {
        rlimit limit;
        ~SReset()
        {
            (void)setrlimit(RLIMIT_NOFILE, &limit);
            SetFolderChooserHandler(nullptr);
        }
    } reset{saved};
    {
        SetFolderChooserHandler(
            [](const SFolderChooserRequest&, wxString&) { return static_cast<int>(wxID_CANCEL); });
        frmBrowseForSET first(nullptr, frmBrowseForSET::kModeDestination, wxString());
        ASSERT_EQ(first.ShowModal(), wxID_CANCEL);
    }
    int showings = 0;
    SetFolderChooserHandler([&](const SFolderChooserRequest&, wxString& path) {
        (void)setrlimit(RLIMIT_NOFILE, &saved);
        if (++showings > 1) return static_cast<int>(wxID_CANCEL);
        path = wxString::FromUTF8(folder.string());
        return static_cast<int>(wxID_OK);
    });
    MessageBoxScript boxes({wxOK});
    frmBrowseForSET chooser(nullptr, frmBrowseForSET::kModeDestination,
                            wxString::FromUTF8(base.string()));
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    EXPECT_EQ(chooser.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder));
    std::filesystem::remove_all(base);
}

// Where the chooser opens: the folder given, or the home folder when none
// is given (a fresh configuration has no last folder).
TEST(BrowseForSETTest, StartFolderGivenOrHome)
{
    struct SHandlerReset {
        ~SHandlerReset() { SetFolderChooserHandler(nullptr); }
    } reset;
    const struct {
        const char* name;
        wxString given;
        wxString shown;
    } rows[] = {
        {"a folder given", wxS("/m"), wxS("/m")},
        {"none given", wxEmptyString, wxGetHomeDir()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wxString startedIn;
        SetFolderChooserHandler([&](const SFolderChooserRequest& request, wxString&) {
            startedIn = request.defaultPath;
            return static_cast<int>(wxID_CANCEL);
        });
        frmBrowseForSET chooser(nullptr, frmBrowseForSET::kModeRead, row.given);
        EXPECT_EQ(chooser.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(startedIn, row.shown);
    }
}

// GTK's own calls on the shown folder dialog, looked up in the toolkit.
struct SGtkChooser {
    using WidgetForResponse = void* (*)(void*, int);
    using LabelOf = const char* (*)(void*);
    using FolderOf = char* (*)(void*);
    using SetFolder = int (*)(void*, const char*);
    using Response = void (*)(void*, int);
    using Free = void (*)(void*);
    // clang-format off
    WidgetForResponse widgetFor = reinterpret_cast<WidgetForResponse>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    LabelOf labelOf = reinterpret_cast<LabelOf>(dlsym(RTLD_DEFAULT, "gtk_button_get_label"));
    FolderOf folderOf = reinterpret_cast<FolderOf>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_folder"));
    SetFolder setFolder = reinterpret_cast<SetFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_folder"));
    Response response = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    Free free = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    // clang-format on
    static constexpr int kAccept = -3;  // GTK_RESPONSE_ACCEPT
    static constexpr int kCancel = -6;  // GTK_RESPONSE_CANCEL

    bool IsOk() const { return widgetFor && labelOf && folderOf && setFolder && response && free; }
    std::string AcceptLabel(void* dialog) const
    {
        void* button = widgetFor(dialog, kAccept);
        const char* label = button ? labelOf(button) : nullptr;
        return label ? label : "";
    }
    // Empty in GTK's "Recent" view, which shows no folder.
    std::string CurrentFolder(void* dialog) const
    {
        char* folder = folderOf(dialog);
        const std::string shown = folder ? folder : "";
        if (folder) free(folder);
        return shown;
    }
    // Moves the dialog into the folder, as the user does, and waits until
    // it shows it; false when it did not.
    bool MoveTo(void* dialog, const std::filesystem::path& folder) const
    {
        setFolder(dialog, folder.string().c_str());
        return PumpUntil([&] { return CurrentFolder(dialog) == folder.string(); });
    }
};

// The native folder dialog as the user meets it: the accept button reads
// "Save" for a destination and "Open" for a SET to read, and after a refusal
// the dialog comes back showing the folder refused (not GTK's "Recent"
// view, where the accept button stays greyed and typed paths go nowhere).
TEST(BrowseForSETTest, NativeDialogLabelAndFolderAfterARefusal)
{
    SGtkChooser gtk;
    ASSERT_TRUE(gtk.IsOk());
    const std::filesystem::path base = MakeTestFolder("browse-set-");
    const std::filesystem::path plain = base / "Plain";
    std::filesystem::create_directories(plain);
    struct Row {
        const char* name;
        int mode;
        const char* label;
    };
    const Row rows[] = {
        {"destination", frmBrowseForSET::kModeDestination, "_Save"},
        {"read", frmBrowseForSET::kModeRead, "_Open"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageBoxScript boxes({wxOK});
        frmBrowseForSET chooser(nullptr, row.mode, wxString(base.string()));
        std::vector<std::string> labels;
        std::vector<std::string> folders;
        ModalAction answer(&chooser, [&] {
            void* dialog = chooser.GetHandle();
            labels.push_back(gtk.AcceptLabel(dialog));
            folders.push_back(gtk.CurrentFolder(dialog));
            if (folders.size() == 1) {
                // As the user would: go into the folder, then press the
                // accept button.
                EXPECT_TRUE(gtk.MoveTo(dialog, plain));
                gtk.response(dialog, SGtkChooser::kAccept);
            } else {
                gtk.response(dialog, SGtkChooser::kCancel);
            }
        });
        EXPECT_EQ(chooser.ShowModal(), wxID_CANCEL);
        ASSERT_EQ(answer.Runs(), 2);
        EXPECT_EQ(labels, std::vector<std::string>(2, row.label));
        ASSERT_EQ(folders.size(), 2u);
        EXPECT_EQ(folders[0], base.string());
        EXPECT_EQ(folders[1], plain.string());
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_TRUE(boxes.Asked()[0].message.EndsWith(wxString(plain.string())));
        PumpUntilSettled();
    }
    std::filesystem::remove_all(base);
}

// The native folder dialog follows the user: a folder made (as the
// dialog's button makes it) in a folder the user moved to after the dialog
// opened, then refused, is removed again; the folder that holds it stays.
TEST(BrowseForSETTest, NativeDialogRemovesARefusedFolderMadeWhereTheUserWent)
{
    SGtkChooser gtk;
    ASSERT_TRUE(gtk.IsOk());
    const std::filesystem::path base = MakeTestFolder("browse-set-went-");
    const std::filesystem::path other = base / "Other_Folder";
    const std::filesystem::path made = other / "NOTSET";
    std::filesystem::create_directories(other);
    MessageBoxScript boxes({wxOK});
    frmBrowseForSET chooser(nullptr, frmBrowseForSET::kModeDestination, wxString(base.string()));
    int showings = 0;
    ModalAction answer(&chooser, [&] {
        void* dialog = chooser.GetHandle();
        if (++showings > 1) {
            gtk.response(dialog, SGtkChooser::kCancel);
            return;
        }
        EXPECT_TRUE(gtk.MoveTo(dialog, other));
        std::filesystem::create_directories(made);
        EXPECT_TRUE(gtk.MoveTo(dialog, made));
        gtk.response(dialog, SGtkChooser::kAccept);
    });
    EXPECT_EQ(chooser.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(answer.Runs(), 2);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked()[0].message.EndsWith(wxString(made.string())));
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_TRUE(std::filesystem::is_directory(other));
    PumpUntilSettled();
    std::filesystem::remove_all(base);
}

// The native folder dialog as GTK's completion leaves it: the user typed
// ".../WORK.SET/", Tab completed to the SET's only subfolders and Return
// accepted the folder shown. The chooser answers that SET without a
// warning. Without a start folder the dialog opens in the home folder, not
// in GTK's "Recent" view.
TEST(BrowseForSETTest, NativeDialogTakesAFolderInsideTheSetAndStartsAtHome)
{
    SGtkChooser gtk;
    ASSERT_TRUE(gtk.IsOk());
    const std::filesystem::path base = MakeTestFolder("browse-set-inside-");
    const std::filesystem::path set = base / "WORK.SET";
    const std::filesystem::path entries = set / "TuneDeck" / "SONGDB.TDD";
    std::filesystem::create_directories(entries);
    struct Row {
        const char* name;
        wxString start;
        std::string opensIn;
    };
    const Row rows[] = {
        {"started in a folder", wxString(base.string()), base.string()},
        {"started without a folder", wxEmptyString, wxGetHomeDir().ToStdString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageBoxScript boxes;
        frmBrowseForSET chooser(nullptr, frmBrowseForSET::kModeRead, row.start);
        std::string openedIn;
        int showings = 0;
        ModalAction answer(&chooser, [&] {
            void* dialog = chooser.GetHandle();
            // A refusal brings the dialog back: it is cancelled then.
            if (++showings > 1) {
                gtk.response(dialog, SGtkChooser::kCancel);
                return;
            }
            openedIn = gtk.CurrentFolder(dialog);
            EXPECT_TRUE(gtk.MoveTo(dialog, entries));
            gtk.response(dialog, SGtkChooser::kAccept);
        });
        EXPECT_EQ(chooser.ShowModal(), wxID_OK);
        EXPECT_EQ(answer.Runs(), 1);
        EXPECT_EQ(openedIn, row.opensIn);
        EXPECT_EQ(chooser.GetPath(), wxString(set.string()));
        EXPECT_TRUE(boxes.Asked().empty());
        PumpUntilSettled();
    }
    std::filesystem::remove_all(base);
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
        ASSERT_TRUE(WaitForServer(&chooser, true));
        EXPECT_FALSE(SaveNativeScreenshot(chooser.GetHandle(), "frmBrowseForSET-read").empty());
        chooser.Hide();
        PumpUntilSettled();
    }
}

}  // namespace
