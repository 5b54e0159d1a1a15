// Start-up under Xvfb with a window manager: the command line, the splash
// screen before the main window, the configuration folder, the menu bar
// built from its table, and the program itself started as a user starts it.
#include "app/AppResources.h"
#include "app/AppTestSupport.h"
#include "app/MainWindowPlacement.h"
#include "app/MainMenus.h"
#include "app/OrdivoApp.h"
#include "app/Splash.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "platform/ProgramResources.h"
#include "songdb/ProductsArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>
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
    // The splash stays until the test has its screenshot, however slowly the
    // window manager shows it; the test then runs the splash's own time-out.
    constexpr int kSplashOutlivesTheTest = 60 * 60 * 1000;
    SetTimerInterval(ETimerInterval::Splash, kSplashOutlivesTheTest);

    COrdivoApp& app = wxGetApp();
    ASSERT_TRUE(app.OnInit());
    frmTDEdit* frame = app.GetMainFrame();
    frmSplash* splash = app.GetSplash();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetTimeout(), kSplashOutlivesTheTest);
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
    ASSERT_TRUE(splashAlive);
    EXPECT_FALSE(frame->IsShown());
    wxTimer timeOut;
    wxTimerEvent timedOut(timeOut);
    splash->OnNotify(timedOut);

    EXPECT_TRUE(PumpUntil([&] { return frame->IsShown(); }, kWindowManagerMs));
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

// A message of opening the start-up file waits until the window manager
// has placed the main window, and is parented to it, so that it shows over
// the window: with another window on the screen the manager puts the main
// window elsewhere than the program created it.
class StartupMessagesTest : public FixtureProductsTest {};

TEST_F(StartupMessagesTest, MessagesOfTheStartupFileComeOverThePlacedWindow)
{
    auto* other =
        new wxFrame(nullptr, wxID_ANY, wxS("Another program"), wxPoint(0, 0), wxSize(600, 500));
    ASSERT_TRUE(ShowAndWait(other));
    frmTDEdit* frame = CreateMainFrame<frmTDEdit>();
    ASSERT_NE(frame, nullptr);
    const std::filesystem::path folder = MakeTestFolder("startup-message-");
    frame->SetStartupFile(wxString((folder / "PLAIN" / "BANK00.TDD").string()));
    struct SAsked {
        wxString message;
        wxWindow* parent;
        wxRect onScreen;  // the parent's frame as the X server shows it
        wxRect known;     // the parent's place as the program knows it
    };
    std::vector<SAsked> asked;
    SetMessageBoxHandler([&](const wxString& message, const wxString&, long, wxWindow* parent) {
        asked.push_back({message, parent, parent ? FrameOnScreen(parent) : wxRect(),
                         parent ? parent->GetScreenRect() : wxRect()});
        return static_cast<int>(wxOK);
    });
    frame->Show(true);
    ASSERT_TRUE(WaitUntilShown(frame));
    ASSERT_TRUE(PumpUntil([&] { return !asked.empty(); }, 10000));
    PumpUntilSettled();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "The file you tried to open is not in a Arvo SET");
    EXPECT_EQ(asked[0].parent, frame);
    EXPECT_FALSE(asked[0].onScreen.IsEmpty()) << "the window was not placed yet";
    EXPECT_EQ(asked[0].known, asked[0].onScreen)
        << asked[0].known.x << "," << asked[0].known.y << " against " << asked[0].onScreen.x << ","
        << asked[0].onScreen.y;
    // The window manager kept the main window off the other one.
    EXPECT_FALSE(FrameOnScreen(frame).Intersects(FrameOnScreen(other)));
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    DestroyAndWait(other);
    std::filesystem::remove_all(folder);
}

// The start-up file opens as soon as the window is placed, whether the
// configuration leaves it normal or maximized.
TEST_F(StartupMessagesTest, StartupFileOpensOnceTheWindowIsPlaced)
{
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        EXPECT_TRUE(StartupSetOpensOncePlaced(wxRect(100, 80, 900, 600), maximized));
    }
}

// Writes the demo SET into home, as the build writes it for the README's
// command, and gives its bank file, the start-up file of that command;
// empty when it could not be written.
std::string WriteDemoStartupFile(const std::filesystem::path& home)
{
    const std::filesystem::path set = home / "DEMO.SET";
    std::wstring error;
    if (!demoset::WriteDemoSet(set.wstring(), error)) return std::string();
    return std::filesystem::path(demoset::DemoBankFile(set.wstring())).string();
}

// No line of what the program printed is a toolkit's warning or critical.
void ExpectNoToolkitWarnings(const std::filesystem::path& output)
{
    std::ifstream printed(output);
    std::string line;
    while (std::getline(printed, line))
        EXPECT_TRUE(line.find("-CRITICAL") == std::string::npos &&
                    line.find("-WARNING") == std::string::npos)
            << line;
}

// The program itself, run as a child process with a configuration folder
// of its own, its output in a file and, when not empty, a file name on its
// command line; ended and reaped at the latest when the object goes.
class ProgramRun {
public:
    ProgramRun(const std::filesystem::path& configHome, const std::filesystem::path& output,
               const std::string& startupFile = std::string())
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "XDG_CONFIG_HOME=", 16) != 0) environment.emplace_back(*entry);
        environment.push_back("XDG_CONFIG_HOME=" + configHome.string());
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char program[] = TD_PROGRAM_PATH;
        std::string file = startupFile;
        std::vector<char*> argv{program};
        if (!file.empty()) argv.push_back(file.data());
        argv.push_back(nullptr);
        error = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error) pid = 0;
    }
    ~ProgramRun()
    {
        if (!pid || Ended()) return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    int Error() const { return error; }
    pid_t Pid() const { return pid; }
    // True once the program has ended; Status() then holds its wait status.
    bool Ended()
    {
        if (!ended && pid) ended = waitpid(pid, &status, WNOHANG) == pid;
        return ended;
    }
    int Status() const { return status; }
    // Closes the main window as with its close box and waits, for a minute
    // at most, until the program has ended of itself with status 0.
    ::testing::AssertionResult CloseAndEnd(unsigned long window)
    {
        if (!RequestClose(window)) return ::testing::AssertionFailure() << "no close request sent";
        if (!PumpUntil([&] { return Ended(); }, 60000))
            return ::testing::AssertionFailure() << "the program runs on";
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return ::testing::AssertionFailure() << "the program ended with status " << status;
        return ::testing::AssertionSuccess();
    }
    // Runs the event loop until the program's main window (after the
    // splash; its title holds the text, by default that of the new SET) is
    // framed and ready says so, or the program ended, for a minute at most;
    // the main window, or 0.
    unsigned long WaitForMainWindow(const std::function<bool(unsigned long)>& ready,
                                    const std::string& title = "(new SET)")
    {
        unsigned long window = 0;
        PumpUntil(
            [&] {
                window = FindProgramWindow(pid, title);
                return Ended() || (window && !FrameOnScreenOf(window).IsEmpty() && ready(window));
            },
            60000);
        return window;
    }

private:
    pid_t pid = 0;
    int error = 0;
    int status = 0;
    bool ended = false;
};

// The program itself, started as a user starts it, under the window
// manager: its main window, the first framed window of the process, comes
// back where the configuration placed it, as large, with both sashes where
// they were, and nothing in the start prints a toolkit warning or critical.
// A window left maximized comes back maximized and, restored, takes its
// normal rectangle and sashes again; closed maximized, it writes them
// unchanged.
TEST(ProgramStartTest, MainWindowComesBackWhereItWasLeft)
{
    namespace fs = std::filesystem;
    struct Row {
        const char* name;
        bool maximized;
        bool restored;  // by the user, before closing
    };
    const Row rows[] = {
        {"normal", false, false},
        {"maximized, restored", true, true},
        {"maximized, closed maximized", true, false},
    };
    const wxRect place(100, 50, 800, 600);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path home = MakeTestFolder("tdedit-start-");
        const wxFileName ini = BuildConfigFilePath(wxS(TD_PROGRAM_PATH), wxString(home.string()),
                                                   kVendorName, kApplicationName);
        ASSERT_TRUE(CreateConfigFolders(ini));
        {
            std::ofstream file(ini.GetFullPath().ToStdString());
            file << "[TDFrame]\n"
                 << "Maximized=" << (row.maximized ? 1 : 0) << "\n"
                 << "XY0=" << PackTopLeft(place.x, place.y) << "\n"
                 << "XY1=" << PackBottomRight(place.x, place.y, place.width, place.height) << "\n"
                 << "Splitters=" << PackHighLow(250, 140) << "\n";
        }
        const fs::path output = home / "output.txt";
        {
            ProgramRun program(home, output);
            ASSERT_EQ(program.Error(), 0) << std::strerror(program.Error());

            // The main window comes after the splash; then the window manager
            // frames it and the program places it.
            const unsigned long window =
                program.WaitForMainWindow([](unsigned long) { return true; });
            ASSERT_FALSE(program.Ended()) << "the program ended";
            ASSERT_FALSE(FrameOnScreenOf(window).IsEmpty()) << "no framed main window";
            const auto shown = [&] {
                const wxRect frame = FrameOnScreenOf(window);
                // Maximized: far larger than a frame added around the place.
                const int margin = 100;
                return row.maximized ? frame.width > place.width + margin &&
                                           frame.height > place.height + margin
                                     : frame == place;
            };
            EXPECT_TRUE(PumpUntil(shown, 10000)) << Text(FrameOnScreenOf(window));
            if (row.restored) {
                ASSERT_TRUE(RequestRestore(window));
                EXPECT_TRUE(PumpUntil([&] { return FrameOnScreenOf(window) == place; }, 10000))
                    << Text(FrameOnScreenOf(window));
            }

            // Closed as with its close box: it writes what it shows.
            ASSERT_TRUE(program.CloseAndEnd(window));
        }
        ExpectNoToolkitWarnings(output);
        wxFileConfig written(wxEmptyString, wxEmptyString, ini.GetFullPath(), wxEmptyString,
                             wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(written.ReadLong(wxS("/TDFrame/Maximized"), -1),
                  row.maximized && !row.restored ? 1 : 0);
        EXPECT_EQ(written.ReadLong(wxS("/TDFrame/XY0"), 0), PackTopLeft(place.x, place.y));
        EXPECT_EQ(written.ReadLong(wxS("/TDFrame/XY1"), 0),
                  PackBottomRight(place.x, place.y, place.width, place.height));
        EXPECT_EQ(written.ReadLong(wxS("/TDFrame/Splitters"), 0), PackHighLow(250, 140));
        fs::remove_all(home);
    }
}

// A first run, as a new user starts the program (no configuration yet):
// the main window comes up at its start size, where the lists' own minimum
// height may keep the book a pixel or so below its start height; the
// user's first resize gives the book half of the height gained, as every
// later one does, and closing writes that sash.
TEST(ProgramStartTest, TheFirstResizeOfAFirstRunSharesTheHeight)
{
    namespace fs = std::filesystem;
    const wxSize start(500, 400);
    const wxSize larger(1200, 800);
    int startSash = -1;
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized" : "closed as it started");
        const fs::path home = MakeTestFolder("tdedit-first-run-");
        const wxFileName ini = BuildConfigFilePath(wxS(TD_PROGRAM_PATH), wxString(home.string()),
                                                   kVendorName, kApplicationName);
        const fs::path output = home / "output.txt";
        {
            ProgramRun program(home, output);
            ASSERT_EQ(program.Error(), 0) << std::strerror(program.Error());
            const unsigned long window = program.WaitForMainWindow(
                [&](unsigned long xid) { return FrameOnScreenOf(xid).GetSize() == start; });
            ASSERT_FALSE(program.Ended()) << "the program ended";
            ASSERT_EQ(FrameOnScreenOf(window).GetSize(), start) << Text(FrameOnScreenOf(window));
            if (resized) {
                ASSERT_TRUE(RequestFrameSize(window, larger));
                EXPECT_TRUE(
                    PumpUntil([&] { return FrameOnScreenOf(window).GetSize() == larger; }, 10000))
                    << Text(FrameOnScreenOf(window));
            }
            ASSERT_TRUE(program.CloseAndEnd(window));
        }
        wxFileConfig written(wxEmptyString, wxEmptyString, ini.GetFullPath(), wxEmptyString,
                             wxCONFIG_USE_LOCAL_FILE);
        const int sash =
            UnpackHighSigned(static_cast<int32_t>(written.ReadLong(wxS("/TDFrame/Splitters"), 0)));
        if (!resized) {
            // The book's start height, or what the lists' minimum leaves.
            EXPECT_LE(sash, 200);
            EXPECT_GT(sash, 150);
            startSash = sash;
        } else {
            // Half of the 400 pixels gained.
            EXPECT_EQ(sash, startSash + (larger.y - start.y) / 2)
                << "start " << startSash << ", now " << sash;
        }
        fs::remove_all(home);
    }
}

// Every value of the configuration file, by its path ("/TDFrame/XY0").
std::map<std::string, std::string> WrittenValues(const wxFileName& ini)
{
    wxFileConfig written(wxEmptyString, wxEmptyString, ini.GetFullPath(), wxEmptyString,
                         wxCONFIG_USE_LOCAL_FILE);
    std::map<std::string, std::string> values;
    const std::function<void(const wxString&)> walk = [&](const wxString& path) {
        written.SetPath(path);
        wxString name;
        long cookie = 0;
        for (bool more = written.GetFirstEntry(name, cookie); more;
             more = written.GetNextEntry(name, cookie))
            values[(path + wxS("/") + name).ToStdString()] =
                written.Read(name, wxString()).ToStdString();
        std::vector<wxString> groups;
        for (bool more = written.GetFirstGroup(name, cookie); more;
             more = written.GetNextGroup(name, cookie))
            groups.push_back(name);
        for (const wxString& group : groups)
            walk(path == wxS("/") ? wxS("/") + group : path + wxS("/") + group);
    };
    walk(wxS("/"));
    return values;
}

// Started on the demo SET with a fresh configuration and closed without a
// change, again and again, as a user does: every start writes what the one
// before wrote, the main window's rectangle, both sashes, every column and
// the entry dialog's placement exactly, also where the window manager fits
// the framed window into the screen (GDK_SCALE=2 on 1024 x 768). CTest runs
// this at scale 1 and on two screens of scale 2.
TEST(ProgramRestartTest, RestartsWithoutAChangeWriteTheSameConfiguration)
{
    namespace fs = std::filesystem;
    const fs::path home = MakeTestFolder("tdedit-restart-");
    const std::string startup = WriteDemoStartupFile(home);
    ASSERT_FALSE(startup.empty()) << "the demo SET was not written";
    const wxFileName ini = BuildConfigFilePath(wxS(TD_PROGRAM_PATH), wxString(home.string()),
                                               kVendorName, kApplicationName);
    std::map<std::string, std::string> previous;
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        {
            ProgramRun program(home, home / "output.txt", startup);
            ASSERT_EQ(program.Error(), 0) << std::strerror(program.Error());
            // Its title names the SET once it is open.
            const unsigned long window =
                program.WaitForMainWindow([](unsigned long) { return true; }, "DEMO.SET/]");
            ASSERT_FALSE(program.Ended()) << "the program ended";
            ASSERT_NE(window, 0u) << "the demo SET was not opened";
            ASSERT_TRUE(program.CloseAndEnd(window));
        }
        const std::map<std::string, std::string> written = WrittenValues(ini);
        ASSERT_NE(written.count("/TDFrame/Splitters"), 0u) << "no configuration written";
        if (start > 0) {
            // Each value that changed, by name, the placement of the entry
            // dialog (never shown here) among them.
            std::vector<std::string> changed;
            for (const auto& [key, value] : written) {
                const auto before = previous.find(key);
                if (before == previous.end() || before->second != value)
                    changed.push_back(key + " = " + value + " (was " +
                                      (before == previous.end() ? "absent" : before->second) + ")");
            }
            for (const auto& [key, value] : previous)
                if (written.count(key) == 0) changed.push_back(key + " gone (was " + value + ")");
            EXPECT_EQ(changed, std::vector<std::string>());
        }
        previous = written;
    }
    fs::remove_all(home);
}

// The display's clipboard through the toolkit's own synchronous calls
// (found at run time, as the toolkit is not linked here by name): the
// library's clipboard object, polled while the program takes the selection
// over, asserts on answers that come in for requests it no longer waits
// for.
struct SClipboardCalls {
    void* (*atom)(const char*, int) = nullptr;
    void* (*get)(void*) = nullptr;
    char* (*waitForText)(void*) = nullptr;
    void (*setText)(void*, const char*, int) = nullptr;
    void (*free)(void*) = nullptr;
    void* Clipboard() const
    {
        return atom && get && waitForText && setText && free ? get(atom("CLIPBOARD", 0)) : nullptr;
    }
};

const SClipboardCalls& ClipboardCalls()
{
    static const SClipboardCalls calls = [] {
        SClipboardCalls c;
        c.atom = reinterpret_cast<decltype(c.atom)>(dlsym(RTLD_DEFAULT, "gdk_atom_intern"));
        c.get = reinterpret_cast<decltype(c.get)>(dlsym(RTLD_DEFAULT, "gtk_clipboard_get"));
        c.waitForText = reinterpret_cast<decltype(c.waitForText)>(
            dlsym(RTLD_DEFAULT, "gtk_clipboard_wait_for_text"));
        c.setText =
            reinterpret_cast<decltype(c.setText)>(dlsym(RTLD_DEFAULT, "gtk_clipboard_set_text"));
        c.free = reinterpret_cast<decltype(c.free)>(dlsym(RTLD_DEFAULT, "g_free"));
        return c;
    }();
    return calls;
}

// The text on the clipboard of the display, whoever holds it; empty when
// it holds none.
wxString ClipboardText()
{
    const SClipboardCalls& c = ClipboardCalls();
    void* clipboard = c.Clipboard();
    if (!clipboard) return wxString();
    char* text = c.waitForText(clipboard);
    const wxString result = text ? wxString::FromUTF8(text) : wxString();
    if (text) c.free(text);
    return result;
}

// Puts a text of this process on the display's clipboard, so that a copy
// of the program afterwards shows as a change.
bool PutOnClipboard(const wxString& text)
{
    const SClipboardCalls& c = ClipboardCalls();
    void* clipboard = c.Clipboard();
    if (!clipboard) return false;
    c.setText(clipboard, text.utf8_str(), -1);
    return true;
}

// The names of the demo entries that a copied text holds, in the order in
// which the text shows them.
std::vector<std::string> DemoNamesIn(const wxString& text)
{
    std::vector<std::pair<size_t, std::string>> found;
    for (const demoset::SDemoEntry& entry : demoset::DemoEntries()) {
        const size_t at = text.find(wxString(entry.name));
        if (at != wxString::npos) found.emplace_back(at, wxString(entry.name).ToStdString());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& one : found) names.push_back(one.second);
    return names;
}

// The program started on the demo SET as a user starts it, with a fresh
// configuration, and nothing here sets a focus: once its title names the
// SET, the accessibility bus (where the run has it on) reports one focused
// object inside the window, and End and Home, pressed through the X
// server to whichever window has the focus, select the book's last and
// first rows at once. What the keys selected is read from outside as a
// user reads it: Edit > Copy (Ctrl+C) puts the selected entries on the
// display's clipboard, and Select All (Ctrl+A) and Copy give the book's
// order to compare with.
TEST(KeyboardReachProgramTest, StartedAsAUserStartsItTheBookTakesTheFirstKeys)
{
    namespace fs = std::filesystem;
    const fs::path home = MakeTestFolder("tdedit-keys-");
    const std::string startup = WriteDemoStartupFile(home);
    ASSERT_FALSE(startup.empty()) << "the demo SET was not written";
    const fs::path output = home / "output.txt";
    {
        ProgramRun program(home, output, startup);
        ASSERT_EQ(program.Error(), 0) << std::strerror(program.Error());
        const unsigned long window =
            program.WaitForMainWindow([](unsigned long) { return true; }, "DEMO.SET/]");
        ASSERT_FALSE(program.Ended()) << "the program ended";
        ASSERT_NE(window, 0u) << "the demo SET was not opened";

        if (AccessibilityBusOn()) {
            // The focus comes to the book a moment after the window shows:
            // ask until one object inside the window reports it.
            std::vector<std::string> focused;
            const bool one = PumpUntil(
                [&] {
                    std::vector<SAccessibleObject> objects;
                    focused.clear();
                    if (!WalkAccessibleObjectsOf(program.Pid(), objects, 20000)) return false;
                    for (const SAccessibleObject& object : objects)
                        if (object.states.find("focused") != std::string::npos)
                            focused.push_back(object.role + " at depth " +
                                              std::to_string(object.depth));
                    return focused.size() == 1;
                },
                60000);
            EXPECT_TRUE(one) << "focused on the bus: " << ::testing::PrintToString(focused);
        }

        // Copies what the program's selection holds, with the key given
        // first, and waits until the program's copy is on the clipboard.
        const auto copyAfter = [&](int key, int modifiers) {
            const wxString marker = wxS("nothing copied yet");
            EXPECT_TRUE(PutOnClipboard(marker));
            PressKey(key, modifiers);
            PressKey('c', wxMOD_CONTROL);
            wxString text;
            PumpUntil(
                [&] {
                    text = ClipboardText();
                    return !text.empty() && text != marker;
                },
                10000);
            return text == marker ? wxString() : text;
        };
        const struct {
            const char* name;
            int key;
            bool last;  // the book's last row, or its first
        } keys[] = {{"End", WXK_END, true}, {"Home", WXK_HOME, false}};
        std::vector<std::vector<std::string>> selected;
        for (const auto& key : keys) {
            SCOPED_TRACE(key.name);
            selected.push_back(DemoNamesIn(copyAfter(key.key, wxMOD_NONE)));
            EXPECT_EQ(selected.back().size(), 1u)
                << "the key selected " << ::testing::PrintToString(selected.back());
        }
        if (AccessibilityBusOn() && selected.back().size() == 1) {
            // A screen reader hears the row Home moved to: the focused
            // object is named by it.
            std::vector<SAccessibleObject> objects;
            ASSERT_TRUE(WalkAccessibleObjectsOf(program.Pid(), objects, 20000));
            std::vector<std::string> heard;
            for (const SAccessibleObject& object : objects)
                if (object.states.find("focused") != std::string::npos)
                    heard.push_back(object.name);
            ASSERT_EQ(heard.size(), 1u) << ::testing::PrintToString(heard);
            EXPECT_EQ(heard[0].rfind("Book, row 1 of ", 0), 0u) << heard[0];
            EXPECT_NE(heard[0].find(selected.back()[0]), std::string::npos) << heard[0];
        }
        const std::vector<std::string> book = DemoNamesIn(copyAfter('a', wxMOD_CONTROL));
        ASSERT_GE(book.size(), 3u) << "Select All copied " << ::testing::PrintToString(book);
        for (size_t k = 0; k < selected.size(); ++k) {
            SCOPED_TRACE(keys[k].name);
            EXPECT_EQ(selected[k],
                      std::vector<std::string>{keys[k].last ? book.back() : book.front()});
        }

        ASSERT_TRUE(program.CloseAndEnd(window));
    }
    ExpectNoToolkitWarnings(output);
    fs::remove_all(home);
}

}  // namespace
