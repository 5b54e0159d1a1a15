// The program on a screen of scale 2: GDK_SCALE=2 on a virtual screen of
// 1600 x 1000 device pixels, 800 x 500 in the toolkit's pixels, as CTest's
// app_window_tests.scale2 runs these tests (elsewhere they are skipped).
// Dialogs taller than that screen scroll their rows and keep their buttons
// on it; the book's columns fitted at first start show their texts whole;
// the sort arrows are drawn with the device's pixels.
#include "app/AppTestSupport.h"
#include "app/BookTestFrame.h"
#include "app/FirstShow.h"
#include "app/ListMessageBox.h"
#include "app/NameConflict.h"
#include "app/ScrolledRows.h"
#include "app/SongDialog.h"
#include "app/TDAbout.h"
#include "app/TDFilter.h"
#include "app/TDPreferences.h"
#include "app/TDRemap.h"
#include "app/TargetDialog.h"
#include "app/WindowTestSupport.h"
#include "app/tools/DemoSet.h"
#include "dialogs/TDSong.h"
#include "songdb/SingleTDSongStorage.h"
#include "wxControls/VirtualReport/SortArrows.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/scrolwin.h>

using namespace Lumora::Ordivo;

namespace {

constexpr double kScale = 2;
// The screen CTest gives these tests, unless TD_WINDOW_SCREEN names
// another (as run-window-tests.sh takes it: "1400x1000x24").
wxSize DeviceScreen()
{
    int width = 1600;
    int height = 1000;
    if (const char* screen = std::getenv("TD_WINDOW_SCREEN"))
        if (std::sscanf(screen, "%dx%d", &width, &height) != 2) return wxSize();
    return wxSize(width, height);
}
// Waits for the window manager: generous, for a loaded machine.
constexpr int kWaitMs = 10000;
// The guard of a modal dialog outlasts every wait inside it.
constexpr int kGuardMs = 4 * kWaitMs;

// Waits until the window manager has framed and placed the shown window:
// its frame on the screen (device pixels, from the X server) is the
// toolkit's rectangle of it, as near as the scale rounds the frame's
// borders. Gives the frame.
::testing::AssertionResult PlacedOnScreen(wxTopLevelWindow* window, wxRect& frame)
{
    const double scale = window->GetContentScaleFactor();
    const auto placed = [&] { return window->IsShownOnScreen() && AtFrameOnScreen(window, frame); };
    if (!PumpUntil(placed, kWaitMs))
        return ::testing::AssertionFailure()
               << "not placed: frame " << Text(frame) << ", the program's "
               << Text(ToDevice(window->GetScreenRect(), scale));
    PumpUntilSettled(kWaitMs);
    frame = FrameOnScreen(window);
    return ::testing::AssertionSuccess();
}

// The work area of the window's display in device pixels.
wxRect DeviceWorkArea(wxWindow* window)
{
    return ToDevice(WorkAreaOf(window), window->GetContentScaleFactor());
}

// The shown dialog on the screen as the user has it: its frame inside the
// work area, each of the buttons shown inside the frame and the work area.
::testing::AssertionResult FitsTheWorkArea(wxDialog* dialog, const std::vector<int>& buttons)
{
    wxRect frame;
    if (::testing::AssertionResult placed = PlacedOnScreen(dialog, frame); !placed) return placed;
    const wxRect area = DeviceWorkArea(dialog);
    if (!area.Contains(frame))
        return ::testing::AssertionFailure()
               << "the frame " << Text(frame) << " leaves the work area " << Text(area);
    for (int id : buttons) {
        wxWindow* button = dialog->FindWindow(id);
        if (!button || !button->IsShownOnScreen())
            return ::testing::AssertionFailure() << "button " << id << " not shown";
        const wxRect rect = ToDevice(button->GetScreenRect(), dialog->GetContentScaleFactor());
        if (!area.Contains(rect) || !frame.Contains(rect))
            return ::testing::AssertionFailure()
                   << "button " << id << " at " << Text(rect) << " is off the screen";
    }
    return ::testing::AssertionSuccess();
}

// The window that holds a dialog's rows, null when it has none.
wxScrolledWindow* RowsOf(wxWindow* dialog)
{
    return dynamic_cast<wxScrolledWindow*>(dialog->FindWindow(kRowsWindowName));
}

// Rows that are cut scroll: scrolled to the end (each way they scroll),
// the last row's control is inside the rows window.
::testing::AssertionResult LastRowReachable(wxDialog* dialog, int lastId)
{
    wxScrolledWindow* rows = RowsOf(dialog);
    if (!rows) return ::testing::AssertionFailure() << "no scrolled rows";
    if (rows->GetVirtualSize().y <= rows->GetClientSize().y)
        return ::testing::AssertionFailure() << "the rows are not cut: " << rows->GetVirtualSize().y
                                             << " in " << rows->GetClientSize().y;
    rows->Scroll(INT_MAX, INT_MAX);
    PumpUntilSettled(kWaitMs);
    wxWindow* last = dialog->FindWindow(lastId);
    if (!last || !last->IsShownOnScreen())
        return ::testing::AssertionFailure() << "control " << lastId << " not shown";
    const wxRect inside = rows->GetScreenRect();
    const wxRect rect = last->GetScreenRect();
    if (!inside.Contains(rect))
        return ::testing::AssertionFailure() << "control " << lastId << " at " << Text(rect)
                                             << " outside the rows at " << Text(inside);
    return ::testing::AssertionSuccess();
}

// Shows the dialog modally, runs the checks once it is shown, ends it with
// Cancel and waits until it is off the screen.
void CheckThenCancel(wxDialog* dialog, const std::function<void()>& checks)
{
    ModalAction open(
        dialog,
        [&] {
            checks();
            dialog->EndModal(wxID_CANCEL);
        },
        kGuardMs);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(open.Runs(), 1);
    EXPECT_TRUE(WaitForServer(dialog, false));
}

// Shows the dialog modally, checks it on the screen and ends it with Cancel.
void CheckShownModal(wxDialog* dialog, const std::vector<int>& buttons, int lastId)
{
    CheckThenCancel(dialog, [&] {
        EXPECT_TRUE(FitsTheWorkArea(dialog, buttons));
        EXPECT_TRUE(LastRowReachable(dialog, lastId));
        (void)SaveScreenshot(dialog, "scaled");
    });
}

class ScaledScreenTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        const char* scale = std::getenv("GDK_SCALE");
        if (!scale || std::string(scale) != "2")
            GTEST_SKIP() << "runs on a screen of scale 2 (app_window_tests.scale2)";
        FixtureProductsTest::SetUp();
        scaled = true;
        const wxRect screen = wxDisplay(0u).GetGeometry();
        ASSERT_EQ(ToDevice(screen, kScale).GetSize(), DeviceScreen())
            << "the screen is " << Text(screen) << " in the toolkit's pixels";
    }
    void TearDown() override
    {
        DestroyAndWait(frame);
        if (!demoSet.empty()) std::filesystem::remove_all(demoSet.parent_path());
        if (scaled) FixtureProductsTest::TearDown();
    }
    // The main window on the screen, as the program shows it at start.
    void ShowFrame()
    {
        frame = CreateMainFrame<BookTestFrame>();
        ASSERT_NE(frame, nullptr);
        MapFirstShowAtOnce(*frame);
        frame->Show(true);
        wxRect placed;
        ASSERT_TRUE(PlacedOnScreen(frame, placed));
    }

    // The main window on the screen with one entry in its book (one), and
    // its entry dialog; null when it has none.
    frmTDSong* ShowEntryDialogFrame()
    {
        ShowFrame();
        if (!frame) return nullptr;
        one = {frame->Entry(L"Bossa Lenta", 1)};
        return dynamic_cast<frmTDSong*>(frame->GetSongDialog());
    }

    // The main window on the screen with the demo SET open, with the
    // program's own models and their style names, as a user has them; its
    // entry dialog, null when it has none.
    frmTDSong* ShowDemoSetFrame()
    {
        demoSet = MakeTestFolder("tdedit-scaled-demo-") / "DEMO.SET";
        std::wstring error;
        if (!demoset::WriteDemoSet(demoSet.wstring(), error)) {
            ADD_FAILURE() << "no demo SET: " << wxString(error).ToStdString();
            return nullptr;
        }
        UseProgramProducts();
        ShowFrame();
        if (!frame) return nullptr;
        frame->OpenSET(wxString(demoSet.string()));
        return dynamic_cast<frmTDSong*>(frame->GetSongDialog());
    }

    // The entry dialog of the demo SET's main window with its Style entry
    // loaded (held in style); null when it has none.
    frmTDSong* ShowDemoStyleEntry()
    {
        frmTDSong* dialog = ShowDemoSetFrame();
        if (!dialog) return nullptr;
        style = {frame->BookEntry(L"Bossa Lesson")};
        if (!style[0]) return nullptr;
        dialog->SetSongs(&style);
        return dialog;
    }

    BookTestFrame* frame = nullptr;
    ISongDialog::Songs one;
    ISongDialog::Songs style;
    std::filesystem::path demoSet;
    bool scaled = false;
};

// A way to load the entry dialog, named.
struct SLoad {
    const char* name;
    std::function<void()> load;
};

TEST_F(ScaledScreenTest, EntryDialogScrollsItsRowsAndKeepsItsButtonsOnTheScreen)
{
    frmTDSong* dialog = ShowEntryDialogFrame();
    ASSERT_NE(dialog, nullptr);
    const SLoad rows[] = {
        {"new style entry", [&] { dialog->SetNewSong(kSongStyle); }},
        {"MIDI entry", [&] { dialog->SetSongs(&one); }},
    };
    for (const SLoad& row : rows) {
        SCOPED_TRACE(row.name);
        row.load();
        CheckShownModal(dialog, {wxID_OK, wxID_CANCEL}, ID_TXT_PATH_TEXT);
    }
}

// Rows wider than the screen scroll sideways: scrolled to their right end,
// the rightmost shown control of the rows is inside the rows window.
::testing::AssertionResult RightEndReachable(wxDialog* dialog)
{
    wxScrolledWindow* rows = RowsOf(dialog);
    if (!rows) return ::testing::AssertionFailure() << "no scrolled rows";
    rows->Scroll(INT_MAX, -1);
    PumpUntilSettled(kWaitMs);
    // Cut sideways, the rows show a scroll bar below them for the mouse.
    if (rows->GetVirtualSize().x > rows->GetClientSize().x) {
        using Bar = void* (*)(void*);
        using Mapped = int (*)(void*);
        const auto bar =
            reinterpret_cast<Bar>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_hscrollbar"));
        const auto mapped = reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
        if (!bar || !mapped) return ::testing::AssertionFailure() << "no GTK functions";
        if (!mapped(bar(rows->GetHandle())))
            return ::testing::AssertionFailure() << "the rows scroll sideways without a scroll bar";
    }
    const wxRect inside = rows->GetScreenRect();
    wxWindow* rightmost = nullptr;
    const std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (!child->IsShownOnScreen()) continue;
            if (!rightmost ||
                child->GetScreenRect().GetRight() > rightmost->GetScreenRect().GetRight())
                rightmost = child;
            walk(child);
        }
    };
    walk(rows);
    if (!rightmost) return ::testing::AssertionFailure() << "no rows shown";
    const wxRect rect = rightmost->GetScreenRect();
    rows->Scroll(0, 0);
    if (rect.GetRight() > inside.GetRight())
        return ::testing::AssertionFailure()
               << "control " << rightmost->GetId() << " at " << Text(rect)
               << " ends right of the rows at " << Text(inside);
    return ::testing::AssertionSuccess();
}

// Every kind of entry of the demo SET, the Style entry of its first row
// included, opens in an entry dialog that is on the screen whole with OK
// and Cancel, on a small screen too (app_window_tests.scale2_small runs
// this on 1024 x 768): rows too wide for it scroll sideways.
TEST_F(ScaledScreenTest, EveryEntryDialogFitsTheWorkArea)
{
    frmTDSong* dialog = ShowDemoSetFrame();
    ASSERT_NE(dialog, nullptr);
    struct SRow {
        const char* name;
        const wchar_t* entry;  // null: a new entry of the type
        ESongType type;
    };
    const SRow rows[] = {
        {"Style entry", L"Bossa Lesson", kSongStyle},
        {"MIDI entry", L"Morning Walk", kSongMidi},
        {"MP3 entry", L"Night Train", kSongMp3},
        {"entry of no type", L"Empty Slot", kSongNone},
        {"new Style entry", nullptr, kSongStyle},
        {"new MIDI entry", nullptr, kSongMidi},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ISongDialog::Songs one;
        if (row.entry) {
            one.push_back(frame->BookEntry(row.entry));
            ASSERT_NE(one[0], nullptr);
            ASSERT_EQ(one[0]->GetType(), row.type);
            dialog->SetSongs(&one);
        } else {
            dialog->SetNewSong(row.type);
        }
        ModalAction open(
            dialog,
            [&] {
                EXPECT_TRUE(FitsTheWorkArea(dialog, {wxID_OK, wxID_CANCEL}));
                EXPECT_TRUE(RightEndReachable(dialog));
                (void)SaveScreenshot(dialog, "entry");
                dialog->EndModal(wxID_CANCEL);
            },
            kGuardMs);
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_EQ(open.Runs(), 1);
        EXPECT_TRUE(WaitForServer(dialog, false));
    }
    frame->SetModified(false);
}

// The first row of the rows window's view, in the panel's pixels.
int RowsViewTop(wxScrolledWindow* rows)
{
    int unitX = 0;
    int unit = 0;
    rows->GetScrollPixelsPerUnit(&unitX, &unit);
    int startX = 0;
    int start = 0;
    rows->GetViewStart(&startX, &start);
    return start * unit;
}

// While it lives, the toolkit scrolls a view at once instead of gliding
// to the new place over a few frames, so that a test reads where the wheel
// took the rows (windows realized meanwhile take it up).
class NoScrollAnimations {
public:
    NoScrollAnimations() { Set(false, &before); }
    ~NoScrollAnimations() { Set(before != 0, nullptr); }
    NoScrollAnimations(const NoScrollAnimations&) = delete;
    NoScrollAnimations& operator=(const NoScrollAnimations&) = delete;

private:
    static void Set(bool on, int* old)
    {
        using Settings = void* (*)();
        using Property = void (*)(void*, const char*, ...);
        const auto settings =
            reinterpret_cast<Settings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
        const auto get = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_get"));
        const auto set = reinterpret_cast<Property>(dlsym(RTLD_DEFAULT, "g_object_set"));
        if (!settings || !get || !set || !settings()) return;
        if (old) get(settings(), "gtk-enable-animations", old, nullptr);
        set(settings(), "gtk-enable-animations", on ? 1 : 0, nullptr);
    }
    int before = 1;
};

// Shown at the bottom of the dialog's view of its rows, the drop-down gets a notch of the
// wheel over its text and one over its arrow without the focus: its value
// stays and the rows scroll down each time; then one over its arrow with
// the focus: its value steps and the rows stay.
::testing::AssertionResult WheelScrollsPastUnfocused(wxDialog* dialog, wxComboBox* combo)
{
    wxRect placed;
    if (::testing::AssertionResult shown = PlacedOnScreen(dialog, placed); !shown) return shown;
    wxScrolledWindow* rows = RowsOf(dialog);
    if (!rows) return ::testing::AssertionFailure() << "no scrolled rows";
    if (rows->GetVirtualSize().y <= rows->GetClientSize().y)
        return ::testing::AssertionFailure() << "the rows are not cut";
    if (::testing::AssertionResult focused = FocusedOnScreen(dialog->FindWindow(ID_NAME_TEXT));
        !focused)
        return focused;
    // The drop-down at the bottom of the view, with rows below it.
    const auto toView = [&] {
        int unitX = 0;
        int unit = 0;
        rows->GetScrollPixelsPerUnit(&unitX, &unit);
        rows->Scroll(unitX > 0 ? combo->GetPosition().x / unitX : -1, 0);
        ScrollRowsToShow(rows, combo, combo);
        PumpUntilSettled(kWaitMs);
        return rows->GetScreenRect().Contains(combo->GetScreenRect());
    };
    const wxString value = combo->GetStringSelection();
    // Over its text and over its arrow.
    const wxSize size = combo->GetSize();
    const wxPoint arrow(size.x - 6, size.y / 2);
    for (const wxPoint& at : {wxPoint(size.x / 3, size.y / 2), arrow}) {
        if (!toView())
            return ::testing::AssertionFailure()
                   << "the drop-down at " << Text(combo->GetScreenRect())
                   << " is not in the rows' view at " << Text(rows->GetScreenRect());
        const int top = RowsViewTop(rows);
        if (!RollWheelOver(combo, 1, at)) return ::testing::AssertionFailure() << "no wheel";
        if (combo->GetStringSelection() != value)
            return ::testing::AssertionFailure()
                   << "the wheel at " << at.x << " changed \"" << value << "\" to \""
                   << combo->GetStringSelection() << "\"";
        if (RowsViewTop(rows) <= top)
            return ::testing::AssertionFailure()
                   << "the wheel at " << at.x << " did not scroll the rows from " << top;
    }
    // Focused by the user, the drop-down takes the wheel.
    if (::testing::AssertionResult focused = FocusedOnScreen(combo); !focused) return focused;
    if (!toView()) return ::testing::AssertionFailure() << "the drop-down left the view";
    const int focusedTop = RowsViewTop(rows);
    if (!RollWheelOver(combo, 1, arrow)) return ::testing::AssertionFailure() << "no wheel";
    if (combo->GetStringSelection() == value)
        return ::testing::AssertionFailure()
               << "the focused drop-down did not take the wheel (rows from " << focusedTop << " to "
               << RowsViewTop(rows) << ", focus on "
               << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0) << ")";
    if (RowsViewTop(rows) != focusedTop)
        return ::testing::AssertionFailure() << "the rows scrolled under the focused drop-down";
    return ::testing::AssertionSuccess();
}

// The mouse wheel over a drop-down that the user did not focus scrolls the
// entry dialog's rows and leaves the drop-down's value alone; once the user
// has focused it, the wheel is the drop-down's.
TEST_F(ScaledScreenTest, WheelOverAnEntryFieldScrollsTheRowsInstead)
{
    const NoScrollAnimations atOnce;
    frmTDSong* dialog = ShowEntryDialogFrame();
    ASSERT_NE(dialog, nullptr);
    dialog->SetNewSong(kSongStyle);
    auto* memory = dynamic_cast<wxComboBox*>(dialog->FindWindow(ID_MEMORY_COMBO));
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(memory->GetStringSelection(), wxS("Unchanged"));
    CheckThenCancel(dialog, [&] { EXPECT_TRUE(WheelScrollsPastUnfocused(dialog, memory)); });
}

// Opened again after the user left it scrolled to its end with a field far
// down focused, every kind of entry dialog starts at the top of its rows
// with the Name field focused and in view.
TEST_F(ScaledScreenTest, EntryDialogOpensAtTheTopOfItsRows)
{
    frmTDSong* dialog = ShowEntryDialogFrame();
    ASSERT_NE(dialog, nullptr);
    const SLoad rows[] = {
        {"style entry", [&] { dialog->SetSongs(&one); }},
        {"new style entry", [&] { dialog->SetNewSong(kSongStyle); }},
        {"new MIDI entry", [&] { dialog->SetNewSong(kSongMidi); }},
    };
    wxWindow* name = dialog->FindWindow(ID_NAME_TEXT);
    wxWindow* memory = dialog->FindWindow(ID_MEMORY_COMBO);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(memory, nullptr);
    // Left scrolled to the end from a field far down.
    const auto leaveAtTheEnd = [&] {
        memory->SetFocus();
        RowsOf(dialog)->Scroll(INT_MAX, INT_MAX);
        PumpUntilSettled(kWaitMs);
        EXPECT_GT(RowsViewTop(RowsOf(dialog)), 0);
    };
    dialog->SetSongs(&one);
    CheckThenCancel(dialog, [&] {
        wxRect placed;
        EXPECT_TRUE(PlacedOnScreen(dialog, placed));
        leaveAtTheEnd();
    });
    for (const SLoad& row : rows) {
        SCOPED_TRACE(row.name);
        row.load();
        CheckThenCancel(dialog, [&] {
            wxRect placed;
            EXPECT_TRUE(PlacedOnScreen(dialog, placed));
            wxScrolledWindow* scrolled = RowsOf(dialog);
            int x = -1;
            int y = -1;
            scrolled->GetViewStart(&x, &y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
            EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == name; }, kWaitMs))
                << "the focus is on "
                << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0);
            EXPECT_TRUE(scrolled->GetScreenRect().Contains(name->GetScreenRect()))
                << Text(name->GetScreenRect()) << " outside the rows at "
                << Text(scrolled->GetScreenRect());
            leaveAtTheEnd();
        });
    }
}

// The toolkit's view of a scrolled rows window: its rectangle in its
// top-level window's coordinates, less the scroll bars that take room from
// it (overlaid ones take none).
wxRect RowsView(wxScrolledWindow* rows)
{
    using Bar = void* (*)(void*);
    using Get = int (*)(void*);
    static const auto vbar =
        reinterpret_cast<Bar>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_vscrollbar"));
    static const auto hbar =
        reinterpret_cast<Bar>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_hscrollbar"));
    static const auto overlay =
        reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_overlay_scrolling"));
    wxRect view = WidgetPlace(rows->GetHandle());
    if (!vbar || !hbar || !overlay || overlay(rows->GetHandle())) return view;
    view.width -= WidgetPlace(vbar(rows->GetHandle())).width;
    view.height -= WidgetPlace(hbar(rows->GetHandle())).height;
    return view;
}

// Presses Tab (or Shift+Tab) presses times in the shown dialog, or until
// the focus comes back to home, and after each press checks where the
// toolkit has the focus: inside the rows, the focused widget lies inside
// the rows' view. Gives the number of presses that focused a part of the
// rows.
::testing::AssertionResult FocusStaysInView(wxDialog* dialog, wxWindow* home, int modifiers,
                                            int presses, int& inRows)
{
    wxScrolledWindow* rows = RowsOf(dialog);
    if (!rows) return ::testing::AssertionFailure() << "no scrolled rows";
    inRows = 0;
    for (int press = 0; press < presses; ++press) {
        PressKey(WXK_TAB, modifiers);
        void* focus = FocusedWidget(dialog);
        if (WidgetBelongsTo(focus, home)) break;
        if (!WidgetBelongsTo(focus, rows)) continue;
        ++inRows;
        const wxRect place = WidgetPlace(focus);
        const wxRect view = RowsView(rows);
        if (place.IsEmpty() || !view.Contains(place)) {
            wxWindow* window = wxWindow::FindFocus();
            return ::testing::AssertionFailure()
                   << "press " << press + 1 << " focused " << (window ? window->GetId() : 0)
                   << " at " << Text(place) << " outside the view of the rows at " << Text(view);
        }
    }
    return ::testing::AssertionSuccess();
}

// From the Name field, Tab moves the focus through the fields of the Style
// entry, and Shift+Tab back: in every scrolled body the focused control is
// scrolled into view, sideways too where the rows are wider than the
// screen (app_window_tests.scale2_small runs this on 1024 x 768, where the
// Selection No. buttons lie right of the view at first).
TEST_F(ScaledScreenTest, EntryDialogScrollsTheFocusedFieldIntoView)
{
    frmTDSong* dialog = ShowDemoStyleEntry();
    ASSERT_NE(dialog, nullptr);
    wxWindow* name = dialog->FindWindow(ID_NAME_TEXT);
    ASSERT_NE(name, nullptr);
    CheckThenCancel(dialog, [&] {
        ASSERT_TRUE(FocusedOnScreen(name));
        wxScrolledWindow* rows = RowsOf(dialog);
        ASSERT_NE(rows, nullptr);
        ASSERT_GT(rows->GetVirtualSize().y, rows->GetClientSize().y) << "the rows are not cut";
        constexpr int kPresses = 80;
        int forward = 0;
        EXPECT_TRUE(FocusStaysInView(dialog, name, wxMOD_NONE, kPresses, forward));
        EXPECT_GT(forward, 10);
        ASSERT_TRUE(FocusedOnScreen(name));
        int backward = 0;
        EXPECT_TRUE(FocusStaysInView(dialog, name, wxMOD_SHIFT, kPresses, backward));
        EXPECT_GT(backward, 10);
        (void)SaveScreenshot(dialog, "focus");
    });
    frame->SetModified(false);
}

// The toolkit's scroll positions of a scrolled rows window, across and down.
wxPoint ToolkitScroll(wxScrolledWindow* rows)
{
    using Adjustment = void* (*)(void*);
    using Value = double (*)(void*);
    static const auto hadjustment =
        reinterpret_cast<Adjustment>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_hadjustment"));
    static const auto vadjustment =
        reinterpret_cast<Adjustment>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_vadjustment"));
    static const auto value =
        reinterpret_cast<Value>(dlsym(RTLD_DEFAULT, "gtk_adjustment_get_value"));
    if (!hadjustment || !vadjustment || !value) return wxDefaultPosition;
    return wxPoint(static_cast<int>(std::lround(value(hadjustment(rows->GetHandle())))),
                   static_cast<int>(std::lround(value(vadjustment(rows->GetHandle())))));
}

// While it lives, counts the wheel events that reach the program's windows
// with Shift held. The X server takes a wheel that a test rolls into its
// queue of input and may answer the test's round trip before it hands the
// wheel on: on a busy machine the program gets it a while later, and what
// the wheel does can only be read once the program has had it.
class ShiftWheelsSeen : public wxEventFilter {
public:
    ShiftWheelsSeen() { wxEvtHandler::AddFilter(this); }
    ~ShiftWheelsSeen() override { wxEvtHandler::RemoveFilter(this); }
    ShiftWheelsSeen(const ShiftWheelsSeen&) = delete;
    ShiftWheelsSeen& operator=(const ShiftWheelsSeen&) = delete;
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MOUSEWHEEL &&
            static_cast<wxMouseEvent&>(event).ShiftDown())
            ++count;
        return Event_Skip;
    }
    int Count() const { return count; }

private:
    int count = 0;
};

// Shift with the wheel over the rows, over a label and over a drop-down
// the user did not focus, scrolls the entry dialog's rows sideways where
// they are wider than the view (on 1024 x 768, app_window_tests.scale2_small)
// and never down.
TEST_F(ScaledScreenTest, EntryDialogScrollsSidewaysUnderShiftWheel)
{
    const NoScrollAnimations atOnce;
    frmTDSong* dialog = ShowDemoStyleEntry();
    ASSERT_NE(dialog, nullptr);
    CheckThenCancel(dialog, [&] {
        ASSERT_TRUE(FocusedOnScreen(dialog->FindWindow(ID_NAME_TEXT)));
        wxScrolledWindow* rows = RowsOf(dialog);
        ASSERT_NE(rows, nullptr);
        const bool sideways = rows->GetVirtualSize().x > rows->GetClientSize().x;
        struct SRow {
            const char* name;
            int id;
        };
        const SRow places[] = {{"over a label", ID_STYLE_LABEL},
                               {"over a drop-down", ID_GENRE_COMBO}};
        for (const SRow& row : places) {
            SCOPED_TRACE(row.name);
            wxWindow* over = dialog->FindWindow(row.id);
            ASSERT_NE(over, nullptr);
            rows->Scroll(0, 0);
            ScrollRowsToWindow(rows, over);
            PumpUntilSettled(kWaitMs);
            const wxPoint before = ToolkitScroll(rows);
            ASSERT_NE(before, wxDefaultPosition);
            const ShiftWheelsSeen wheels;
            ASSERT_TRUE(RollWheelOver(
                over, 1, wxPoint(over->GetSize().x / 3, over->GetSize().y / 2), wxMOD_SHIFT));
            // Until the program has had the wheel and, where the rows are
            // wider than the view, moved them sideways.
            (void)PumpUntil(
                [&] {
                    return wheels.Count() > 0 && (!sideways || ToolkitScroll(rows).x > before.x);
                },
                kWaitMs);
            EXPECT_GT(wheels.Count(), 0) << "the program did not get the wheel";
            PumpUntilSettled(kWaitMs);
            const wxPoint after = ToolkitScroll(rows);
            EXPECT_EQ(after.y, before.y) << "Shift+wheel scrolled the rows down";
            if (sideways) {
                EXPECT_GT(after.x, before.x) << "Shift+wheel did not scroll the rows sideways";
            }
        }
    });
    frame->SetModified(false);
}

// The questions of the program (Delete in the book, the save question,
// the questions at opening, one with long paths) fit the work area with
// their buttons side by side in one row on the scaled screens, also on
// 1024 x 768 (app_window_tests.scale2_small), which the library takes for
// a hand-held's.
TEST_F(ScaledScreenTest, QuestionButtonsStandInOneRow)
{
    ShowFrame();
    struct SRow {
        const char* name;
        const char* message;
        long style;
        std::vector<int> buttons;
    };
    const SRow rows[] = {
        {"delete in the book",
         "Do you really want to delete 3 Songs?",
         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
         {wxID_YES, wxID_NO}},
        {"save question",
         "Do you want to save?",
         wxYES_NO | wxCANCEL | wxICON_QUESTION,
         {wxID_YES, wxID_NO, wxID_CANCEL}},
        {"question at opening",
         "A save that was interrupted left a complete copy of the TuneDeck.\n"
         "Do you want to open it instead?",
         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
         {wxID_YES, wxID_NO}},
        {"restore question with long paths, broken inside their names",
         "The TuneDeck folder '/home/musician/Documents/Keyboard_backups/Arvo_arranger_2026/"
         "WEDDING-SEPTEMBER-ORCHESTRA-AND-BAND.SET/TuneDeck' is empty, but the SET holds complete "
         "copies of a TuneDeck in '/home/musician/Documents/Keyboard_backups/Arvo_arranger_2026/"
         "Evening_concerts_and_rehearsals/WEDDING-SEPTEMBER-ORCHESTRA-AND-BAND.SET/"
         "TuneDeck.new000000002' (the newest) and '/home/musician/Documents/Keyboard_backups/"
         "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.SET/"
         "TuneDeck.new000000001'.\r\nDo you want to restore the newest one? The other copies "
         "stay where they are.\r\nThe empty TuneDeck folder is then removed.",
         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
         {wxID_YES, wxID_NO}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ModalActions answer({[&](wxDialog* box) {
                                EXPECT_TRUE(FitsTheWorkArea(box, row.buttons));
                                EXPECT_TRUE(ButtonsInOneRow(box));
                                (void)SaveScreenshot(box, "question");
                                box->EndModal(wxID_CANCEL);
                            }},
                            kGuardMs);
        EXPECT_EQ(ShowMessageBox(wxString::FromUTF8(row.message), wxGetApp().GetAppName(),
                                 row.style, frame),
                  wxCANCEL);
        EXPECT_EQ(answer.Left(), 0u);
    }
}

TEST_F(ScaledScreenTest, RemapDialogScrollsItsRowsAndKeepsStartOnTheScreen)
{
    ShowFrame();
    auto* dialog =
        new frmTDRemap(frame, ID_REMAP_DIALOG, wxS("Song Remap"), wxDefaultPosition, wxDefaultSize,
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    dialog->Reset();
    CheckShownModal(dialog, {wxID_OK, wxID_CANCEL}, ID_REMAP_GAUGE);
    DestroyAndWait(dialog);
}

// A dialog low on the screen (where the user moved it, or shown where a
// saved place put it) is moved up until its whole frame is on the screen
// once it fits itself again (the entry dialog at a step to another entry):
// the window manager's borders, drawn in device pixels, take half a pixel
// of the toolkit's more than its rectangle says, on either axis.
TEST_F(ScaledScreenTest, DialogsLowOnTheScreenAreMovedWhollyOntoIt)
{
    ShowFrame();
    const wxRect area = WorkAreaOf(frame);
    const auto moveLow = [&](wxDialog* dialog) {
        dialog->Move(area.GetRight() - dialog->GetSize().x / 2, area.y + area.height / 3);
    };
    auto* entryDialog = dynamic_cast<frmTDSong*>(frame->GetSongDialog());
    ASSERT_NE(entryDialog, nullptr);
    const auto entry = frame->Entry(L"Bossa Lenta", 1);
    const ISongDialog::Songs one{entry};
    entryDialog->SetSongs(&one);
    {
        ModalAction open(
            entryDialog,
            [&] {
                wxRect placed;
                EXPECT_TRUE(PlacedOnScreen(entryDialog, placed));
                moveLow(entryDialog);
                EXPECT_TRUE(PlacedOnScreen(entryDialog, placed));
                entryDialog->SetSongs(&one);
                EXPECT_TRUE(FitsTheWorkArea(entryDialog, {wxID_OK, wxID_CANCEL}));
                entryDialog->EndModal(wxID_CANCEL);
            },
            kGuardMs);
        EXPECT_EQ(entryDialog->ShowModal(), wxID_CANCEL);
        EXPECT_EQ(open.Runs(), 1);
        EXPECT_TRUE(WaitForServer(entryDialog, false));
    }
    auto* remap =
        new frmTDRemap(frame, ID_REMAP_DIALOG, wxS("Song Remap"), wxDefaultPosition, wxDefaultSize,
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    remap->Reset();
    moveLow(remap);
    CheckShownModal(remap, {wxID_OK, wxID_CANCEL}, ID_REMAP_GAUGE);
    DestroyAndWait(remap);
}

// After Start the run's log and gauge are in view, however far down the
// options scroll.
TEST_F(ScaledScreenTest, RemapLogIsInViewAfterStart)
{
    ShowFrame();
    auto* dialog =
        new frmTDRemap(frame, ID_REMAP_DIALOG, wxS("Song Remap"), wxDefaultPosition, wxDefaultSize,
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    dialog->Reset();
    {
        ModalAction open(
            dialog,
            [&] {
                wxRect placed;
                EXPECT_TRUE(PlacedOnScreen(dialog, placed));
                dialog->EndModal(wxID_OK);
            },
            kGuardMs);
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    }
    // The run as the remapper reports it, with the dialog shown again.
    dialog->OnBegin();
    dialog->Log("Starting...");
    dialog->SetRange(0, 4);
    dialog->Step(1);
    dialog->Log("Operation completed.");
    dialog->OnEnd("");
    wxRect placed;
    ASSERT_TRUE(PlacedOnScreen(dialog, placed));
    wxScrolledWindow* rows = RowsOf(dialog);
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->GetVirtualSize().y, rows->GetClientSize().y) << "the rows are not cut";
    const wxRect view = rows->GetScreenRect();
    for (int id : {ID_REMAP_LOG, ID_REMAP_GAUGE}) {
        SCOPED_TRACE(id);
        wxWindow* control = dialog->FindWindow(id);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(view.Intersects(control->GetScreenRect()))
            << Text(control->GetScreenRect()) << " outside the rows at " << Text(view);
    }
    EXPECT_TRUE(view.Contains(dialog->FindWindow(ID_REMAP_GAUGE)->GetScreenRect()));
    (void)SaveScreenshot(dialog, "remap-run");
    dialog->Hide();
    EXPECT_TRUE(WaitForServer(dialog, false));
    DestroyAndWait(dialog);
}

// The other dialogs fit the screen as they are: each on the screen whole,
// with its buttons.
TEST_F(ScaledScreenTest, OtherDialogsFitTheScreen)
{
    ShowFrame();
    const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    struct SRow {
        const char* name;
        std::function<wxDialog*()> make;
    };
    const std::vector<std::wstring> names = {L"Bossa Lenta", L"Cha Cha Verano", L"Mambo"};
    const SRow rows[] = {
        {"preferences",
         [&] {
             return new frmTDPreferences(frame, ID_PREFERENCES_DIALOG, wxS("Preferences"),
                                         wxDefaultPosition, wxSize(400, 300), style);
         }},
        {"filter",
         [&] {
             return new frmTDFilter(frame, frmTDFilter::ID_FRMTDFILTER, wxS("Filter"),
                                    wxDefaultPosition, wxSize(400, 300), style | wxRESIZE_BORDER);
         }},
        {"target",
         [&] {
             return new dlgTarget(frame, dlgTarget::kDialogId, wxS("Target"), wxDefaultPosition,
                                  wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
         }},
        {"about",
         [&] {
             return new frmTDAbout(frame, kAboutDialogId, wxString(L"About ") + kAboutProductTitle,
                                   wxDefaultPosition, wxSize(400, 300), wxCAPTION | wxCLOSE_BOX);
         }},
        {"list message box",
         [&] {
             auto* box = new ListMessageBox(frame);
             box->SetContents(2, wxS("Title"), wxS("Message"), names);
             return box;
         }},
        {"name conflict of an import",
         [&] {
             auto* conflict = new frmNameConflict(frame, ID_NAME_CONFLICT, wxS("Name conflict"),
                                                  wxDefaultPosition, wxSize(400, 300),
                                                  wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL);
             conflict->SetEntryName(wxS("Cha Cha Verano"),
                                    wxS("/home/user/Music/Imported songs of the season/Cha Cha "
                                        "Verano (long version).mid"));
             return conflict;
         }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        wxDialog* dialog = row.make();
        std::vector<int> buttons;
        for (int id : {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO})
            if (wxWindow* button = dialog->FindWindow(id); button && button->IsShown())
                buttons.push_back(id);
        {
            ModalAction open(
                dialog,
                [&] {
                    EXPECT_TRUE(FitsTheWorkArea(dialog, buttons));
                    dialog->EndModal(wxID_CANCEL);
                },
                kGuardMs);
            EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
            EXPECT_EQ(open.Runs(), 1);
        }
        DestroyAndWait(dialog);
    }
}

// The list draws a cell's text 8 pixels narrower than its column, and the
// first column after the row's (empty) picture: the cells whose text it
// cuts. The texts are measured as the list's painting measures them, in a
// paint of its rows (on a scaled screen the toolkit's fonts can measure
// wider there than elsewhere).
std::vector<std::string> CutCells(Lumora::Pellis::wxVirtualReport* list)
{
    std::vector<std::string> cut;
    int picture = 0;
    int unused = 0;
    if (!list->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(0, picture, unused))
        return {"no pictures"};
    wxWindow* rows = list->GetRowsWindow();
    std::map<std::pair<long, int>, int> extents;
    bool painted = false;
    const auto measure = [&](wxPaintEvent& event) {
        event.Skip();
        if (painted) return;
        {
            wxPaintDC dc(rows);
            dc.SetFont(list->GetFont());
            for (int col = 0; col < list->GetColumnCount(); ++col)
                for (long row = 0; row < list->GetItemCount(); ++row)
                    extents[{row, col}] = dc.GetTextExtent(list->GetItemText(row, col)).x;
        }
        painted = true;
    };
    rows->Bind(wxEVT_PAINT, measure);
    rows->Refresh();
    rows->Update();
    const bool done = PumpUntil([&] { return painted; }, kWaitMs);
    rows->Unbind(wxEVT_PAINT, measure);
    if (!done) return {"the rows were not painted"};
    for (const auto& [cell, extent] : extents) {
        const wxString text = list->GetItemText(cell.first, cell.second);
        if (text.empty()) continue;
        const int needed = extent + 8 + (cell.second == 0 ? picture + 5 : 0);
        if (list->GetColumnWidth(cell.second) < needed)
            cut.push_back(wxString::Format("column %d (%d wide) cuts \"%s\" (%d)", cell.second,
                                           list->GetColumnWidth(cell.second), text, needed)
                              .ToStdString());
    }
    return cut;
}

// At first start the book's columns take the width of their texts in the
// scaled font, whether the book came before the window was shown or after,
// from the book's file or entered: no text of a row is cut.
TEST_F(ScaledScreenTest, BookColumnsFittedAtFirstStartShowTheirTextsWhole)
{
    const std::filesystem::path set = MakeTestFolder("tdedit-scaled-") / "DEMO.SET";
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(set.wstring(), error));
    const wchar_t* const names[] = {L"Jive", L"Bossa Lenta Nocturna", L"Cha Cha Verano",
                                    L"Slow Rock Ballad Number Two", L"Mambo"};
    const auto enter = [&] {
        for (const wchar_t* name : names) frame->Entry(name, 1);
        frame->RefreshViews();
    };
    const auto open = [&] { frame->OpenSET(wxString(set.string())); };
    struct SRow {
        const char* name;
        std::function<void()> fill;
        bool beforeShowing;
    };
    const SRow rows[] = {
        {"entries before showing", enter, true},
        {"entries after showing", enter, false},
        {"the demo SET before showing", open, true},
        {"the demo SET after showing", open, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        frame = CreateMainFrame<BookTestFrame>();
        ASSERT_NE(frame, nullptr);
        if (row.beforeShowing) row.fill();
        MapFirstShowAtOnce(*frame);
        frame->Show(true);
        wxRect placed;
        ASSERT_TRUE(PlacedOnScreen(frame, placed));
        if (!row.beforeShowing) row.fill();
        PumpUntilSettled(kWaitMs);
        ASSERT_GT(frame->GetDataList()->GetItemCount(), 0);
        EXPECT_EQ(CutCells(frame->GetDataList()), std::vector<std::string>());
        // The selected list's columns, fitted when it first shows rows.
        if (frame->GetListsList()->GetItemCount() > 0) {
            frame->GetListsList()->Select(0);
            ASSERT_TRUE(PumpUntil(
                [&] { return frame->GetCurrentListControl()->GetItemCount() > 0; }, kWaitMs));
            PumpUntilSettled(kWaitMs);
            EXPECT_EQ(CutCells(frame->GetCurrentListControl()), std::vector<std::string>());
        }
        (void)SaveScreenshot(frame, "book");
        frame->SetModified(false);
        DestroyAndWait(frame);
        frame = nullptr;
    }
    std::filesystem::remove_all(set.parent_path());
}

// The start-up file opens as soon as the window is placed on the scaled
// screen, normal or maximized.
TEST_F(ScaledScreenTest, StartupFileOpensOnceTheWindowIsPlaced)
{
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        EXPECT_TRUE(StartupSetOpensOncePlaced(wxRect(40, 30, 500, 351), maximized));
    }
}

// Sized down as far as it goes with a book whose lists scroll, the main
// window keeps every control at least at its own size on the scaled screen
// too (a scroll bar squeezed below its own is a toolkit critical).
TEST_F(ScaledScreenTest, AtItsSmallestSizeEveryControlKeepsItsRoom)
{
    const std::filesystem::path set = MakeTestFolder("tdedit-scaled-smallest-") / "DEMO.SET";
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(set.wstring(), error));
    ShowFrame();
    frame->OpenSET(wxString(set.string()));
    ASSERT_GT(frame->GetDataList()->GetItemCount(), 0);
    frame->SetSize(100, 100);
    ASSERT_TRUE(SizedOnScreen(frame, frame->GetMinSize()));
    PumpUntilSettled(kWaitMs);
    EXPECT_TRUE(LayoutIsSound(frame));
    (void)SaveScreenshot(frame, "smallest");
    frame->SetModified(false);
    std::filesystem::remove_all(set.parent_path());
}

// The sort arrows are pictures of the device's pixels, marked with the
// screen's scale, whose edges climb in steps of single device pixels rather
// than an enlarged picture's steps.
TEST_F(ScaledScreenTest, SortArrowsAreDrawnAtTheDeviceScale)
{
    ShowFrame();
    Lumora::Pellis::wxVirtualReport* list = frame->GetDataList();
    wxImageList* images = list->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    const double scale = list->GetContentScaleFactor();
    ASSERT_EQ(scale, kScale);
    for (int picture : {Lumora::Pellis::kSortArrowUp, Lumora::Pellis::kSortArrowDown}) {
        SCOPED_TRACE(picture);
        const wxBitmap bitmap = images->GetBitmap(picture);
        EXPECT_EQ(bitmap.GetScaleFactor(), scale);
        const int side = static_cast<int>(Lumora::Pellis::kSortArrowImageSize * scale);
        EXPECT_EQ(bitmap.GetSize(), wxSize(side, side));
        // The filled widths of the rows: an enlarged 16-pixel picture has
        // four, each repeated over four device rows.
        const wxImage image = bitmap.ConvertToImage();
        std::set<int> widths;
        for (int y = 0; y < image.GetHeight(); ++y) {
            int filled = 0;
            for (int x = 0; x < image.GetWidth(); ++x)
                if (!image.IsTransparent(x, y)) ++filled;
            if (filled > 0) widths.insert(filled);
        }
        EXPECT_GT(widths.size(), 4u);
    }
}

}  // namespace
