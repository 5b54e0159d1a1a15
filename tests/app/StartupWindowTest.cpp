// Start-up under Xvfb: the command line, the splash screen before the main
// window, the configuration folder, and the menu bar built from its table.
#include "app/AppResources.h"
#include "app/AppTestSupport.h"
#include "app/MainMenus.h"
#include "app/OrdivoApp.h"
#include "app/Splash.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "platform/ProgramResources.h"
#include "songdb/ProductsArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace {

// Rows run in order on the one application object: a refused command line
// leaves the start-up file as it was.
TEST(CommandLineTest, NoneOneOrTwoArguments)
{
    struct Row {
        const char* name;
        std::vector<const char*> args;
        bool accepted;
        const char* startupFile;
    };
    // clang-format off
    const Row rows[] = {
        {"no argument", {}, true, ""},
        {"one file name", {"/media/u/STICK/MY.SET/TuneDeck/SONGDB.TDD"}, true,
         "/media/u/STICK/MY.SET/TuneDeck/SONGDB.TDD"},
        {"two arguments", {"a.TDD", "b.TDD"}, false, "/media/u/STICK/MY.SET/TuneDeck/SONGDB.TDD"},
        {"unknown switch", {"--nonsense"}, false, "/media/u/STICK/MY.SET/TuneDeck/SONGDB.TDD"},
    };
    // clang-format on
    COrdivoApp& app = wxGetApp();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wxCmdLineParser parser;
        app.OnInitCmdLine(parser);
        std::vector<char*> args{const_cast<char*>("tdedit")};
        for (const char* arg : row.args) args.push_back(const_cast<char*>(arg));
        parser.SetCmdLine(static_cast<int>(args.size()), args.data());
        const bool accepted = parser.Parse(false) == 0;
        EXPECT_EQ(accepted, row.accepted);
        if (accepted) {
            EXPECT_TRUE(app.OnCmdLineParsed(parser));
        }
        EXPECT_EQ(app.GetStartupFile(), row.startupFile);
    }
    // The window tests after this one show main windows of this application,
    // which open its start-up file: leave it empty.
    wxCmdLineParser parser;
    app.OnInitCmdLine(parser);
    char* reset[] = {const_cast<char*>("tdedit"), const_cast<char*>("")};
    parser.SetCmdLine(2, reset);
    ASSERT_EQ(parser.Parse(false), 0);
    EXPECT_TRUE(app.OnCmdLineParsed(parser));
    EXPECT_EQ(app.GetStartupFile(), "");
}

TEST(MenuTableTest, LabelsIdentifiersAndAccelerators)
{
    std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar());
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    unsigned count = 0;
    const SMenuRow* rows = GetMainMenuRows(count);
    for (unsigned index = 0; index < count; ++index) {
        const SMenuRow& row = rows[index];
        if (row.kind != SMenuRow::MENU_ITEM && row.kind != SMenuRow::MENU_SUBMENU_BEGIN) continue;
        SCOPED_TRACE(row.label);
        wxMenuItem* item = bar->FindItem(row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(row.label));
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_EQ(item->GetHelp(), "");
        EXPECT_EQ(item->IsSubMenu(), row.kind == SMenuRow::MENU_SUBMENU_BEGIN);
    }
    // The labels as the user sees them, written out here so that a slip in
    // the table shows.
    const std::pair<int, const char*> expected[] = {
        {ID_MENU_NEW, "&New"},
        {ID_MENU_OPEN, "&Open...\tCtrl+O"},
        {ID_MENU_SAVE, "&Save\tCtrl+S"},
        {ID_MENU_SAVE_AS, "Save &As...\tCtrl+Shift+S"},
        {ID_MENU_IMPORT_FILES, "&Import Files...\tCtrl+I"},
        {ID_MENU_EXPORT_BOOK, "&Export Book...\tCtrl+E"},
        {ID_MENU_EXPORT_CURRENT_LIST, "E&xport Current List\tCtrl+Shift+E"},
        {ID_MENU_PREFERENCES, "&Preferences..."},
        {ID_MENU_QUIT, "&Quit\tCtrl+Q"},
        {ID_MENU_UNDO, "Undo\tCtrl+Z"},
        {ID_MENU_REDO, "Redo\tCtrl+Y"},
        {ID_MENU_CUT, "Cut\tCtrl+X"},
        {ID_MENU_COPY, "Copy\tCtrl+C"},
        {ID_MENU_PASTE, "Paste\tCtrl+V"},
        {ID_MENU_DELETE, "Delete\tDel"},
        {ID_MENU_SELECT_ALL, "Select All\tCtrl+A"},
        {ID_MENU_MOVE_UP, "Move &Up\tCtrl+Up"},
        {ID_MENU_MOVE_DOWN, "Move &Down\tCtrl+Down"},
        {ID_MENU_NEW_ENTRY, "New Entry"},
        {ID_MENU_NEW_STYLE, "Style\tCtrl+N"},
        {ID_MENU_NEW_MIDI, "MIDI\tCtrl+Shift+N"},
        {ID_MENU_NEW_MP3, "MP3\tAlt+N"},
        {ID_MENU_NEW_LIST, "New List\tCtrl+L"},
        {ID_MENU_FIND_REPLACE, "Find and Replace..."},
        {ID_MENU_FILTER, "Filter...\tCtrl+F"},
        {ID_MENU_SONG_REMAP, "Song Remap...\tCtrl+R"},
        {ID_MENU_USER_GUIDE, "TuneDeck Editor User &Guide\tF1"},
        {ID_MENU_ABOUT, "&About..."},
    };
    for (const auto& [id, label] : expected) {
        SCOPED_TRACE(label);
        wxMenuItem* item = bar->FindItem(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), label);
    }
    // File: 9 items and 4 separators; Edit as built: 14 items (the submenu
    // counted once) and 4 separators; Help: 2 items.
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 13u);
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 18u);
    EXPECT_EQ(bar->GetMenu(2)->GetMenuItemCount(), 2u);

    // Accelerators come from the labels.
    wxMenuItem* quit = bar->FindItem(ID_MENU_QUIT);
    std::unique_ptr<wxAcceleratorEntry> accel(quit->GetAccel());
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(accel->GetKeyCode(), 'Q');
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(bar->FindItem(ID_MENU_NEW_MIDI)->GetItemLabel(), "MIDI\tCtrl+Shift+N");

    RemoveUnofferedEditItems(bar.get());
    EXPECT_EQ(bar->GetMenu(1)->FindItemByPosition(0)->GetId(), ID_MENU_CUT);
}

// The whole start-up as the program runs it: the splash first, the main
// window only once the splash is gone, the configuration folder made.
TEST(StartupFlowTest, MainWindowShowsOnlyAfterTheSplash)
{
    namespace fs = std::filesystem;
    const fs::path configFolder =
        fs::path(TestConfigHome()) / "LUMO" / "LUMO ARVO-Daviru TuneDeck Editor";
    fs::remove_all(fs::path(TestConfigHome()) / "LUMO");
    // Long enough that the splash outlives its screenshot on a loaded machine.
    SetTimerInterval(ETimerInterval::Splash, 3000);

    COrdivoApp& app = wxGetApp();
    ASSERT_TRUE(app.OnInit());
    frmTDEdit* frame = app.GetMainFrame();
    frmSplash* splash = app.GetSplash();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(fs::is_directory(configFolder));
    EXPECT_GT(FXEffectCount, 0);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);

    wxWeakRef<wxWindow> splashAlive(splash);
    bool splashGoneWhenShown = false;
    frame->Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
        if (event.IsShown()) splashGoneWhenShown = !splashAlive;
        event.Skip();
    });
    EXPECT_TRUE(splash->IsShown());
    EXPECT_FALSE(frame->IsShown());
    EXPECT_TRUE(ScreenshotShowsWindow(splash, "frmSplash"));

    EXPECT_TRUE(PumpUntil([&] { return frame->IsShown(); }, 20000));
    EXPECT_TRUE(splashGoneWhenShown);
    EXPECT_EQ(frame->GetTitle(), wxString(kApplicationName) + " - (new SET)");
    EXPECT_TRUE(LayoutIsSound(frame));
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "frmTDEdit"));

    // Closing the unmodified book asks nothing and writes the configuration.
    MessageBoxScript boxes;
    wxWeakRef<wxWindow> frameAlive(frame);
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !frameAlive; }));
    EXPECT_EQ(app.OnExit(), 0);
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    SetTimerInterval(ETimerInterval::Splash, 2000);
}

// A program without its splash picture skips the splash screen and shows
// the main window at once.
TEST(StartupFlowTest, WithoutSplashPictureTheMainWindowShowsAtOnce)
{
    CProgramResources::Clear();
    RegisterAppIcon();
    Lumora::Ordivo::RegisterProductsArchive();
    ASSERT_EQ(CProgramResources::Find("BMP_SPLASH"), nullptr);

    COrdivoApp& app = wxGetApp();
    const bool started = app.OnInit();
    frmTDEdit* frame = app.GetMainFrame();
    EXPECT_TRUE(started);
    EXPECT_EQ(app.GetSplash(), nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), wxString(kApplicationName) + " - (new SET)");

    MessageBoxScript boxes;
    wxWeakRef<wxWindow> frameAlive(frame);
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !frameAlive; }));
    EXPECT_EQ(app.OnExit(), 0);
    RegisterAppResources();
}

}  // namespace
