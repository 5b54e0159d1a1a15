// The window test harness. One main (WindowTestMain.cpp) starts the
// libraries and wxWidgets once, with the program's application object, an
// active event loop and a configuration folder inside the build tree; the
// tests then drive frames and dialogs through their handlers.
//
// - MessageBoxScript answers every message box from a queue (or with its
//   default button, as Return does) and records what was asked; a box
//   without a queued answer fails the test.
// - PumpUntil runs the event loop (timers, queued events, idle time and
//   delayed destruction) until a condition holds or the time is up.
// - PumpUntilSettled and PumpPastTimer wait for the event loop itself,
//   never for a fixed time, so a slow machine does not change an outcome.
// - SaveScreenshot writes what the screen shows of a window to
//   screenshots/<test>-<window>.png in the build tree;
//   ScreenshotShowsWindow checks that the picture shows the window.
// - LayoutIsSound looks through a shown window for controls cut off,
//   squeezed below their size or followed by empty space.
#pragma once

#include "app/AppTestSupport.h"
#include "app/OrdivoApp.h"
#include "app/UiSeams.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <set>
#include <vector>

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/string.h>

class wxDialog;
class wxImage;
class wxListCtrl;
class wxShowEvent;
class wxTimer;
class wxTimerEvent;
class wxWindow;

struct SAskedBox {
    wxString message;
    wxString caption;
    long style;
    wxWindow* parent;
};

class MessageBoxScript {
public:
    // Installs itself as the message-box handler; the destructor restores
    // the default.
    explicit MessageBoxScript(std::deque<int> answers = {});
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    // Queued as an answer: the user pressed Return, which gives the box's
    // default button.
    static constexpr int kPressReturn = -1;

    void Queue(int answer) { answers.push_back(answer); }
    const std::vector<SAskedBox>& Asked() const { return asked; }
    // The answers not used.
    size_t Left() const { return answers.size(); }

private:
    std::deque<int> answers;
    std::vector<SAskedBox> asked;
};

// The longest a test waits for the window manager to do what was asked
// (map, frame, place, size, give the focus): far longer than it takes on a
// loaded machine, so that a wait that runs out means it did not happen.
constexpr int kWindowManagerMs = 10000;

// True when the condition held before timeoutMs had passed.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Runs the event loop until it has nothing left to do: no queued or
// toolkit events, no idle handler asking for more, no window waiting for
// its delayed destruction. False when that did not come within timeoutMs.
bool PumpUntilSettled(int timeoutMs = 5000);
// Runs the event loop until the toolkit has put the shown window on the
// screen, the window manager has framed its top-level window and the
// program's rectangle of that window is the one on the screen
// (FrameOnScreen), also once the program has taken in every event the X
// server had sent; then until the loop has nothing left to do (as far as
// timeoutMs allows). A failure names the step that did
// not come within timeoutMs, or says that the window went meanwhile.
::testing::AssertionResult ShownOnScreen(wxWindow* window, int timeoutMs = kWindowManagerMs);
// ShownOnScreen as a yes or no.
bool WaitUntilShown(wxWindow* window, int timeoutMs = kWindowManagerMs);
// After SetSize: waits until the window is shown (ShownOnScreen) and both
// the program and the screen have it at the size asked for. A window
// manager applies a new size a little after the program asked for it, and
// until then a picture or a layout shows the old one.
::testing::AssertionResult SizedOnScreen(wxTopLevelWindow* window, const wxSize& size,
                                         int timeoutMs = kWindowManagerMs);
// Waits until the window is shown (ShownOnScreen), its top-level window is
// the active one and the keyboard focus is in the window, as real keys
// need. A top-level window that the window manager did not activate asks
// for it once (as a click on it does); a control not holding the focus
// takes it. A failure says where the focus is.
::testing::AssertionResult FocusedOnScreen(wxWindow* window, int timeoutMs = kWindowManagerMs);
// A main window made as the program makes it, placed by the configuration
// at place (maximized or not) and given the demo SET as its start-up file,
// then shown: success once the SET is open, the window shown as the
// configuration asked, and the start-up file opened because the window was
// placed, not because the wait for its placement ran out.
::testing::AssertionResult StartupSetOpensOncePlaced(const wxRect& place, bool maximized);
// Shows a top-level window with a frame that the test made itself as the
// program shows its main window (mapped at once: MapFirstShowAtOnce), then
// waits as WaitUntilShown does.
bool ShowAndWait(wxTopLevelWindow* window, int timeoutMs = kWindowManagerMs);
// True when a window manager runs on the display. The window tests need
// one (scripts/run-window-tests.sh starts it): their main refuses to run
// without.
bool WindowManagerRuns();
// What the user sees of a shown top-level window: its outer rectangle on
// the screen as the X server holds it, the program's window and the window
// manager's frame around it. Empty when the window is not framed.
wxRect FrameOnScreen(wxWindow* window);
// The same for an X window of any program.
wxRect FrameOnScreenOf(unsigned long xid);
// The title of a top-level window as the X server holds it (_NET_WM_NAME,
// UTF-8), which the window manager shows; empty when it has none.
std::string TitleOnServer(wxWindow* window);
// A rectangle of the toolkit's pixels in the screen's device pixels.
wxRect ToDevice(const wxRect& rect, double scale);
// "(x,y widthxheight)", for failure messages.
std::string Text(const wxRect& rect);
// Whether the program's rectangle of a top-level window is the frame on
// the screen (frame receives FrameOnScreen): the same on a screen of scale
// 1; on a scaled one the same once turned into device pixels, as near as
// the scale rounds the frame's borders.
bool AtFrameOnScreen(wxWindow* window, wxRect& frame);
// The top-level X window of another program (by its process id) whose
// title holds the text; 0 when there is none.
unsigned long FindProgramWindow(long pid, const std::string& title);
// Asks an X window to close, as its close box does (WM_DELETE_WINDOW).
bool RequestClose(unsigned long xid);
// Asks the X server to size the top-level window's own X window (inside
// the frame) to size, in the screen's pixels, as another program does.
bool RequestSize(wxWindow* window, const wxSize& size);
// The height the book of a main window starts with at the window's size:
// 200 pixels, or less where the lists below would otherwise be smaller than
// their own minimum height (as at 500 by 400 with some fonts).
int StartBookHeight(wxWindow* mainWindow);
// Asks the X server to size an X window of any program so that its frame on
// the screen (FrameOnScreenOf) becomes frame, as the user's drag of the
// frame's corner does; false when the window is not framed.
bool RequestFrameSize(unsigned long xid, const wxSize& frame);
// Asks the window manager to restore a maximized X window, as its restore
// button does.
bool RequestRestore(unsigned long xid);
// Runs the event loop until the X server maps the window (shown true) or
// no longer maps it, then until the program has taken in what came before.
// A window manager maps a shown window a little after the program asked
// for it and unmaps a hidden one a little after; GTK marks a window mapped
// at once, so a window hidden before the window manager mapped it gets the
// late map afterwards (and wxWidgets takes the hidden window for shown).
// The server's own answer settles it: once it reports the window viewable,
// the map notification is on its way. False when that did not come within
// timeoutMs or the display is not X11.
bool WaitForServer(wxWindow* window, bool shown, int timeoutMs = kWindowManagerMs);
// Whether the X server shows the X window xid (it and its parents mapped);
// false where it does not, or where there is no X11.
bool ServerShowsXid(unsigned long xid);
// Whether the X server gives the keys to the X window xid or to a window
// inside it (the toolkit's own focus window).
bool ServerFocusIn(unsigned long xid);
// Presses a real key (through the X server) with the modifiers (wxMOD_*)
// and runs the event loop until the program has taken it in.
void PressKey(int key, int modifiers = wxMOD_NONE);
// Moves the real pointer (through the X server) over a point of a shown
// window (in its own pixels; the middle when not given) and rolls the mouse
// wheel there by notches (down when positive, up when negative), holding
// the modifier keys (wxMOD_SHIFT, wxMOD_CONTROL) meanwhile, then runs the
// event loop until the program has taken it in. False when the X server
// could not be asked.
bool RollWheelOver(wxWindow* window, int notches, wxPoint at = wxDefaultPosition,
                   int modifiers = wxMOD_NONE);
// The rectangle of a toolkit widget (a GtkWidget) in the coordinates of its
// top-level window, as the toolkit has laid it out; empty when it is not
// shown.
wxRect WidgetPlace(void* widget);
// Whether the shown buttons of a window stand side by side in one row, as
// the toolkit has placed them: the same top, one after another from left
// to right. The places name themselves in the message.
::testing::AssertionResult ButtonsInOneRow(wxWindow* window);
// Presses Tab (a real key, through the X server) on every shown, enabled
// control of the window that takes the focus, up to maxPresses times each
// (a grid moves along its row first), and names the controls the focus
// did not leave. tried counts the controls that took the focus. Waits for
// the window to have the keyboard first (FocusedOnScreen); a failure if it
// does not get it.
std::vector<std::string> TabTraps(wxWindow* window, int* tried = nullptr, int maxPresses = 1);
// Runs the event loop until a timer started now for milliseconds has
// fired. Every timer due before it has fired by then too, however slowly
// the machine runs: the way to show that something timed did NOT happen.
bool PumpPastTimer(int milliseconds, int timeoutMs = 10000);

// A click on a list's column header as the list control reports it
// (wxEVT_LIST_COL_CLICK with that column), handled by the list.
void ClickListHeader(wxListCtrl* list, int column);
// The rows of the list that are selected, as the list control holds them.
std::vector<long> SelectedRows(wxListCtrl* list);

// What the screen shows of an area (screen pixels), and the number of
// different colours of such a picture, counted up to limit.
wxImage CaptureArea(const wxRect& area);
size_t ColourCount(const wxImage& image, size_t limit);

// The PNG's path; empty when the window is not shown or closed itself
// meanwhile, and empty with a test failure saying why when the window
// manager did not show it or the picture could not be taken.
std::string SaveScreenshot(wxWindow* window, const std::string& windowName);
// Saves the screenshot and checks that it shows the window: a picture of
// the window's size, drawn (not one flat colour).
::testing::AssertionResult ScreenshotShowsWindow(wxWindow* window, const std::string& windowName);

// The layout faults a user sees in a shown window or dialog, looked for
// through all its shown controls: a control reaching outside its parent's
// client area, a label or button narrower (a button also lower) than its
// best size, an empty band taller than one row under the last control.
// Controls inside scrolled windows are left to the scrolling.
::testing::AssertionResult LayoutIsSound(wxWindow* window);

// Whether a shown button leaves room beside its label: at least one
// character of its font more than the label's width.
::testing::AssertionResult RoomBesideLabel(wxWindow* button);

// Whether a shown window is wide enough for the window manager to show its
// whole title: its client width at least the title's width in the bold
// interface font (as title bars draw it) plus the allowance for the frame's
// buttons. The window's width names itself in the message.
::testing::AssertionResult TitleShowsWhole(wxTopLevelWindow* window);

// Shows the dialog modally and runs the action inside its loop once the
// window manager shows the dialog; a dialog the action did not end is ended
// with -99 guardMs after the action returned (no hang; the guard never cuts
// short a wait of the action).
int ShowModalWhile(wxDialog* dialog, const std::function<void()>& action, int guardMs = 3000);

// The configuration folder the test main gives the program (XDG_CONFIG_HOME).
std::string TestConfigHome();

// A new empty folder for the running test: the system's temporary folder +
// prefix + the test's name + the process identifier (runs at the same
// time never share a folder).
std::filesystem::path MakeTestFolder(const std::string& prefix);
// Destroys a window (null: nothing) and runs the event loop until it is gone.
void DestroyAndWait(wxWindow* window);
// Sets a checkbox of the window and sends the window its wxEVT_CHECKBOX, as
// a click does.
void TickCheckBox(wxWindow* window, int id, bool value = true);
// Sends the window the wxEVT_BUTTON of its button id, as a click does.
void Press(wxWindow* window, int id);

// Runs an action inside a dialog's modal loop, each time the dialog is
// shown modally while the object lives, once the window manager shows it
// (the dialog is ended by the action). A dialog still modal timeoutMs after
// the action returned is ended with kTimedOut, so a test whose action did
// not end it fails instead of hanging; the time starts when the action is
// over, so the guard never cuts short a wait of the action.
class ModalAction {
public:
    static constexpr int kTimedOut = -99;
    ModalAction(wxDialog* dialog, std::function<void()> action, int timeoutMs = 5000);
    ~ModalAction();
    ModalAction(const ModalAction&) = delete;
    ModalAction& operator=(const ModalAction&) = delete;
    int Runs() const { return runs; }

private:
    void OnShow(wxShowEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxDialog* dialog;
    std::function<void()> action;
    std::unique_ptr<wxTimer> guard;
    int timeoutMs;
    int runs = 0;
    // Expires with the object: an action queued for a dialog shown at the
    // object's end is not run.
    std::shared_ptr<bool> alive;
};

// A main window of the test's own subclass, created as the program creates
// it at 500 by 400; null (and destroyed) when the creation refused.
constexpr long kTestFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX |
                                 wxMAXIMIZE_BOX | wxCLOSE_BOX | wxTAB_TRAVERSAL;
template <typename Frame>
Frame* CreateMainFrame()
{
    auto* frame = new Frame;
    if (!frame->Create(nullptr, kMainWindowId, kMainWindowCaption, wxDefaultPosition,
                       wxSize(500, 400), kTestFrameStyle)) {
        frame->Destroy();
        return nullptr;
    }
    return frame;
}

// Tests of the main window: the fixture product database while they run,
// the program's own and the default seams afterwards.
class FixtureProductsTest : public ::testing::Test {
protected:
    void SetUp() override { UseFixtureProducts(); }
    void TearDown() override
    {
        ResetUiSeamsForTest();
        UseProgramProducts();
        PumpUntilSettled();
    }
};

class wxDialog;

// Answers modal dialogs that the code under test creates itself: each time
// a modal dialog that has not been answered yet is on the screen, the next
// action runs with it (a nested dialog opened by an action gets the action
// after), once the window manager shows it. A guard ends, as Cancel, every
// modal dialog still shown once the actions are used up, or guardMs after
// the last action began or ended while no action is at work (an action's
// own waits are never cut short), and fails the test, so a test never hangs
// in a modal loop. Install it before the call that shows the
// dialog; it stops at its destruction.
class ModalActions {
public:
    using Action = std::function<void(wxDialog* dialog)>;
    explicit ModalActions(std::vector<Action> actions, int guardMs = 10000);
    ~ModalActions();
    ModalActions(const ModalActions&) = delete;
    ModalActions& operator=(const ModalActions&) = delete;
    // The actions not run.
    size_t Left() const;

private:
    class Poller;
    Poller* poller;
};

// Whether a toolkit accessible object (an AtkObject) reports the state
// that ATK names state ("focused", "defunct"); none when the object gives
// no set of states or the toolkit is not GTK.
std::optional<bool> AccessibleHasState(void* accessible, const char* state);

// The keyboard focus as the toolkit holds it: the widget (a GtkWidget) that
// has it in the top-level window of window, null when none has it.
void* FocusedWidget(wxWindow* window);
// The toolkit widgets of a window of the program: its own and, for a
// control made of several (a list with its rows), every widget inside it.
bool WidgetBelongsTo(void* widget, wxWindow* window);
// Whether the widget's accessible object (what the accessibility bus
// serves of it) reports the "focused" state.
bool AccessibleReportsFocused(void* widget);

// What a client of the accessibility bus learnt of this program: one line
// per object, as tests/app/tools/AccessibleWalk.cpp writes them.
struct SAccessibleObject {
    int depth;
    std::string role;
    std::string name;
    std::string states;
    std::string description;
};
// Whether the runs of this program have the accessibility bus on
// (scripts/run-window-tests.sh with TD_WINDOW_A11Y=1).
bool AccessibilityBusOn();
// Starts the client that asks the bus about every object of this program,
// as a screen reader does, and runs the event loop (which answers it)
// until the client is done: a failure says why it did not finish within
// timeoutMs; objects receives what it learnt.
::testing::AssertionResult WalkAccessibleObjects(std::vector<SAccessibleObject>& objects,
                                                 int timeoutMs = 60000);
// The same of another process, such as the program started as a user
// starts it, which answers the client from its own event loop.
::testing::AssertionResult
WalkAccessibleObjectsOf(long pid, std::vector<SAccessibleObject>& objects, int timeoutMs = 60000);
// Whether a client of the bus (WalkAccessibleObjects) finds a focused
// object of this program named name; a failure names the focused objects
// it found.
::testing::AssertionResult FocusedObjectOnTheBusNamed(const wxString& name);

// The tools of the tool bars of a dialog, as a keyboard user and a screen
// reader meet them: the dialog is shown modally and, once it has the
// keyboard, each tool is expected to be named on the accessibility bus by
// its tool tip; those of sayMore by a name that says more around every
// word of the tip (a failure of the test says which is not). Then Tab is
// pressed (real keys, from where the focus is) until the focus has come to
// each tool that can be pressed, or maxPresses are spent; Space presses
// each the first time it has the focus, and the press is expected to
// arrive as that tool's event (counted, not carried out) with the focus
// left on the tool. Where the runs have the bus on, a client then asks it
// about every object. The dialog ends with Cancel.
struct SToolsReach {
    // The tools that can be pressed.
    size_t pressable = 0;
    // The tool tips of those Tab never came to.
    std::vector<std::string> unreached;
    // Where the bus is on: the push buttons the screen shows that it gives
    // no name.
    std::vector<std::string> unnamed;
};
SToolsReach ReachToolsByTab(wxDialog* dialog, const std::set<int>& sayMore = {},
                            int maxPresses = 400);
