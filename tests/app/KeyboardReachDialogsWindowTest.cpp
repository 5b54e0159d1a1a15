// The dialogs as a keyboard user and a screen reader meet them, opened from
// the program's main window with the demo SET by keys alone (CTest runs
// these at scale 1 and on a small screen of scale 2, with the accessibility
// bus on): a tool that greys out while it has the focus hands the focus on,
// Return presses the focused button or tool and confirms the dialog from a
// field, and every Tab stop of the entry dialog leaves a control focused,
// a combo box being one stop; the chooser of a Keyboard Set's source is one
// Tab stop whose arrows are heard, and Next and Previous say the entry they
// bring wherever the focus is.
#include "app/AccessibleRows.h"
#include "app/AppTestSupport.h"
#include "app/DemoSetWindowTest.h"
#include "app/LabelledControls.h"
#include "app/ListMessageBox.h"
#include "app/ReachableToolBar.h"
#include "app/TDEdit.h"
#include "app/TDRemap.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "dialogs/TDSong.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

class KeyboardReachDialogsTest : public DemoSetWindowTest {
protected:
    KeyboardReachDialogsTest() : DemoSetWindowTest("keyboard-dialogs-") {}

    // The main window as the program starts with the demo SET, once the
    // book holds the keyboard.
    void StartWithDemo()
    {
        ASSERT_NO_FATAL_FAILURE(DemoSetWindowTest::StartWithDemo());
        ASSERT_GE(frame->GetDataList()->GetItemCount(), 4);
    }
    // The book's row of the entry named so, as the user sees it.
    long RowOf(const wxString& name)
    {
        Lumora::Pellis::wxVirtualReport* book = frame->GetDataList();
        for (long row = 0; row < book->GetItemCount(); ++row)
            for (int column = 0; column < book->GetColumnCount(); ++column)
                if (book->GetItemText(row, column) == name) return row;
        return -1;
    }
    // Moves the book's current row to the row by keys (Home, then Down)
    // and opens it with Return.
    void OpenRow(long row)
    {
        PressKey(WXK_HOME);
        for (long down = 0; down < row; ++down) PressKey(WXK_DOWN);
        PressKey(WXK_RETURN);
    }

    // Opens the row's entry by keys, runs the action once in its dialog
    // (which the action ends) and waits until the program has settled.
    void InEntryDialog(long row, const std::function<void(wxDialog*)>& action)
    {
        ASSERT_TRUE(BookHasTheKeys());
        int shown = 0;
        ModalActions act({[&](wxDialog* dialog) {
            ++shown;
            action(dialog);
        }});
        OpenRow(row);
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && act.Left() == 0; }, 60000));
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }

    MessageBoxScript none;
};

wxToolBar* BarOf(wxWindow* window, int toolId)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* bar = dynamic_cast<wxToolBar*>(child); bar && bar->FindById(toolId)) return bar;
        if (wxToolBar* bar = BarOf(child, toolId)) return bar;
    }
    return nullptr;
}

// The toolkit's widget that takes the focus for the control or tool of
// that identifier.
bool Holds(wxWindow* dialog, int id, void* focus)
{
    if (wxToolBar* bar = BarOf(dialog, id)) return focus && focus == ToolWidget(bar, id);
    wxWindow* control = dialog->FindWindow(id);
    return control && WidgetBelongsTo(focus, control);
}

// Presses the key (Tab or Shift+Tab) until the control or tool of that
// identifier has the focus, as a user goes to it; false when it never did.
bool TabTo(wxWindow* dialog, int id, int modifiers = wxMOD_NONE)
{
    for (int press = 0; press < 200; ++press) {
        if (Holds(dialog, id, FocusedWidget(dialog))) return true;
        PressKey(WXK_TAB, modifiers);
    }
    return Holds(dialog, id, FocusedWidget(dialog));
}

// Escape closes the dialog; one it left open is ended and the test fails.
void CloseByEscape(wxDialog* dialog)
{
    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsModal(); })) << "Escape left it open";
    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
}

// The objects that the accessibility bus reports focused, by their names.
std::vector<std::string> FocusedOnTheBus()
{
    std::vector<SAccessibleObject> objects;
    EXPECT_TRUE(WalkAccessibleObjects(objects));
    std::vector<std::string> focused;
    for (const SAccessibleObject& object : objects)
        if (object.states.find("focused") != std::string::npos)
            focused.push_back(object.role + " \"" + object.name + "\"");
    return focused;
}

// Previous pressed by keys from the third entry until it greys out at the
// start of the book (and Next from the third-last until the end): the
// focus goes to the other step tool, where the bus names it, and the
// dialog's keys still act: the other tool's shortcut steps back, Escape
// closes the dialog.
TEST_F(KeyboardReachDialogsTest, AStepToolThatGreysOutHandsTheFocusToTheOther)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const long rows = frame->GetDataList()->GetItemCount();
    const struct {
        const char* name;
        long row;
        int pressed;
        int other;
        int otherKey;
    } steps[] = {
        {"Previous", 2, ID_PREV_SONG, ID_NEXT_SONG, WXK_RIGHT},
        {"Next", rows - 3, ID_NEXT_SONG, ID_PREV_SONG, WXK_LEFT},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(InEntryDialog(step.row, [&](wxDialog* dialog) {
            auto* bar = dynamic_cast<wxToolBar*>(dialog->FindWindow(ID_STEP_TOOLBAR));
            ASSERT_NE(bar, nullptr);
            ASSERT_TRUE(FocusedOnScreen(dialog));
            ASSERT_TRUE(TabTo(dialog, step.pressed, wxMOD_SHIFT)) << "Shift+Tab never came to it";
            for (int press = 0; press < 5 && bar->GetToolEnabled(step.pressed); ++press) {
                PressKey(WXK_SPACE);
                (void)PumpUntilSettled();
            }
            ASSERT_FALSE(bar->GetToolEnabled(step.pressed)) << "the tool never greyed out";
            void* other = ToolWidget(bar, step.other);
            EXPECT_TRUE(PumpUntil([&] { return FocusedWidget(dialog) == other; }))
                << (FocusedWidget(dialog) ? "the focus is elsewhere" : "no control has the focus");
            EXPECT_TRUE(AccessibleReportsFocused(FocusedWidget(dialog)));
            if (AccessibilityBusOn()) {
                const std::vector<std::string> focused = FocusedOnTheBus();
                const std::string tip = bar->GetToolShortHelp(step.other).ToStdString();
                EXPECT_EQ(focused, std::vector<std::string>{"push button \"" + tip + "\""});
            }
            PressKey(step.otherKey, wxMOD_ALT);
            EXPECT_TRUE(PumpUntil([&] { return bar->GetToolEnabled(step.pressed); }))
                << "the other tool's key did not step";
            CloseByEscape(dialog);
        }));
    }
}

// A control that the next entry hides or greys out while it has the focus
// (a combo box of a Style entry, stepped to an MP3 entry by its key): the
// focus goes to
// a control near it that is shown, not back to the dialog's first control,
// and Escape still closes the dialog.
TEST_F(KeyboardReachDialogsTest, AHiddenFocusedComboHandsTheFocusToAControlNearIt)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const long style = RowOf(wxS("Waltz Practice"));
    ASSERT_GE(style, 0);
    long mp3 = -1;
    for (const wxString name : {wxS("Sunny Side"), wxS("Night Train")}) {
        const long row = RowOf(name);
        if (row >= 0 && (mp3 < 0 || std::labs(row - style) < std::labs(mp3 - style))) mp3 = row;
    }
    ASSERT_GE(mp3, 0);
    const int stepKey = mp3 > style ? WXK_RIGHT : WXK_LEFT;
    const auto stepToMp3 = [&] {
        for (long step = 0; step < std::labs(mp3 - style); ++step) {
            PressKey(stepKey, wxMOD_ALT);
            (void)PumpUntilSettled();
        }
    };
    const auto shownCombos = [](wxWindow* dialog) {
        std::vector<int> ids;
        std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren()) {
                auto* combo = dynamic_cast<wxComboBox*>(child);
                if (combo && combo->IsShownOnScreen() && combo->IsEnabled())
                    ids.push_back(combo->GetId());
                collect(child);
            }
        };
        collect(dialog);
        return ids;
    };
    // First the combo boxes of the Style entry that the MP3 entry hides or
    // greys out.
    std::vector<int> hidden;
    int shown = 0;
    {
        ModalActions look({[&](wxDialog* dialog) {
            ++shown;
            ASSERT_TRUE(FocusedOnScreen(dialog));
            const std::vector<int> before = shownCombos(dialog);
            stepToMp3();
            const std::vector<int> after = shownCombos(dialog);
            for (int id : before)
                if (std::find(after.begin(), after.end(), id) == after.end()) hidden.push_back(id);
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(PumpUntil([&] { return !dialog->IsModal(); }));
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        }});
        OpenRow(style);
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && look.Left() == 0; }, 60000));
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }
    ASSERT_FALSE(hidden.empty()) << "the MP3 entry keeps every combo box of the Style entry";
    ASSERT_TRUE(BookHasTheKeys());
    shown = 0;
    ModalActions act({[&](wxDialog* dialog) {
        ++shown;
        ASSERT_TRUE(FocusedOnScreen(dialog));
        void* first = FocusedWidget(dialog);
        ASSERT_TRUE(TabTo(dialog, hidden.front())) << "Tab never came to the combo box";
        stepToMp3();
        wxWindow* combo = dialog->FindWindow(hidden.front());
        ASSERT_FALSE(combo->IsShownOnScreen() && combo->IsEnabled());
        EXPECT_TRUE(PumpUntil([&] { return FocusedWidget(dialog) != nullptr; }))
            << "no control has the focus";
        void* focus = FocusedWidget(dialog);
        EXPECT_NE(focus, first) << "the focus went back to the first control";
        EXPECT_TRUE(AccessibleReportsFocused(focus));
        if (AccessibilityBusOn()) EXPECT_EQ(FocusedOnTheBus().size(), 1u);
        CloseByEscape(dialog);
    }});
    OpenRow(style);
    ASSERT_TRUE(PumpUntil([&] { return shown == 1 && act.Left() == 0; }, 60000));
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
}

// Return on a focused push button or tool presses it and leaves the dialog
// open, in the entry dialog as in Song Remap; from a text field, a combo
// box or a check box it confirms the dialog with its default button. Each
// control is reached by Tab from where the dialog opens; a press is
// counted, not carried out (no chooser opens, no step is made).
TEST_F(KeyboardReachDialogsTest, ReturnPressesTheFocusedButtonOrTool)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const long midi = RowOf(wxS("Morning Walk"));
    ASSERT_GE(midi, 0);
    const std::function<void()> openEntry = [&] { OpenRow(midi); };
    const std::function<void()> openRemap = [] { PressKey('r', wxMOD_CONTROL); };
    constexpr int kPressed = 1;
    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<int> tickFirst;  // check boxes Space ticks before
        int control;
        int answer;  // kPressed: pressed, the dialog left open
    } rows[] = {
        {"Browse Txt File", openEntry, {}, ID_TXT_BROWSE, kPressed},
        {"a Keyboard Set tool", openEntry, {}, ID_QSP1_COPY, kPressed},
        {"Copy all", openEntry, {}, ID_QSP_COPY_ALL, kPressed},
        {"Next Song", openEntry, {}, ID_NEXT_SONG, kPressed},
        {"Cancel", openEntry, {}, wxID_CANCEL, wxID_CANCEL},
        {"the name field", openEntry, {}, ID_NAME_TEXT, wxID_OK},
        {"the artist combo box", openEntry, {}, ID_ARTIST_COMBO, wxID_OK},
        {"a check box", openEntry, {}, ID_VP_USE_GLOBAL, wxID_OK},
        {"Song Remap's Browse Styles",
         openRemap,
         {ID_REMAP_STYLE},
         ID_REMAP_BROWSE_STYLES,
         kPressed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(BookHasTheKeys());
        int shown = 0;
        int pressed = 0;
        int answer = 0;
        ModalActions act({[&](wxDialog* dialog) {
            ++shown;
            // A press that should leave the dialog open is counted only.
            const auto count = [&](wxCommandEvent& event) {
                if (event.GetId() == row.control && row.answer == kPressed)
                    ++pressed;
                else
                    event.Skip();
            };
            dialog->Bind(wxEVT_TOOL, count);
            dialog->Bind(wxEVT_BUTTON, count);
            ASSERT_TRUE(FocusedOnScreen(dialog));
            for (int box : row.tickFirst) {
                ASSERT_TRUE(TabTo(dialog, box)) << "Tab never came to " << box;
                PressKey(WXK_SPACE);
            }
            ASSERT_TRUE(TabTo(dialog, row.control)) << "Tab never came to it";
            PressKey(WXK_RETURN);
            (void)PumpUntil([&] { return pressed > 0 || !dialog->IsModal(); });
            (void)PumpUntilSettled();
            if (dialog->IsModal()) {
                answer = pressed == 1 ? kPressed : 0;
                CloseByEscape(dialog);
            } else {
                answer = dialog->GetReturnCode();
            }
            dialog->Unbind(wxEVT_TOOL, count);
            dialog->Unbind(wxEVT_BUTTON, count);
        }});
        row.open();
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && act.Left() == 0; }, 60000));
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
        EXPECT_EQ(answer, row.answer) << "pressed " << pressed << " times";
    }
}

// Tab once round a style entry and an MP3 entry: every stop leaves a
// control whose accessible object reports the focus, and every combo box is
// one stop: its drop-down arrow is none of its own, where a screen reader
// would find nothing focused (the bus itself is not asked at each stop: that
// takes seconds a stop); and
// Alt+Down still drops the first combo box's list down.
TEST_F(KeyboardReachDialogsTest, EveryTabStopOfTheEntryDialogFocusesAControl)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    for (const wxString name : {wxS("Waltz Practice"), wxS("Night Train")}) {
        SCOPED_TRACE(name.ToStdString());
        const long row = RowOf(name);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(BookHasTheKeys());
        int shown = 0;
        ModalActions act({[&](wxDialog* dialog) {
            ++shown;
            ASSERT_TRUE(FocusedOnScreen(dialog));
            void* first = FocusedWidget(dialog);
            ASSERT_NE(first, nullptr);
            std::vector<wxComboBox*> combos;
            std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
                for (wxWindow* child : window->GetChildren()) {
                    auto* combo = dynamic_cast<wxComboBox*>(child);
                    if (combo && combo->IsShownOnScreen() && combo->IsEnabled())
                        combos.push_back(combo);
                    collect(child);
                }
            };
            collect(dialog);
            ASSERT_FALSE(combos.empty());
            std::map<wxComboBox*, int> stops;
            std::vector<std::string> unfocused;
            int count = 0;
            void* focus = first;
            do {
                ++count;
                if (!AccessibleReportsFocused(focus))
                    unfocused.push_back("stop " + std::to_string(count));
                for (wxComboBox* combo : combos)
                    if (WidgetBelongsTo(focus, combo)) ++stops[combo];
                PressKey(WXK_TAB);
                focus = FocusedWidget(dialog);
            } while (focus != first && count < 300);
            EXPECT_EQ(focus, first) << "Tab did not come round";
            EXPECT_TRUE(unfocused.empty())
                << "of " << count << ": " << ::testing::PrintToString(unfocused);
            for (wxComboBox* combo : combos)
                EXPECT_EQ(stops[combo], 1) << "combo box " << combo->GetId();
            // The list still drops down by its key, from the one stop.
            wxComboBox* combo = combos.front();
            int dropped = 0;
            const auto onDrop = [&](wxCommandEvent& event) {
                ++dropped;
                event.Skip();
            };
            combo->Bind(wxEVT_COMBOBOX_DROPDOWN, onDrop);
            EXPECT_TRUE(TabTo(dialog, combo->GetId()));
            PressKey(WXK_DOWN, wxMOD_ALT);
            EXPECT_TRUE(PumpUntil([&] { return dropped == 1; })) << "Alt+Down dropped nothing";
            PressKey(WXK_ESCAPE);
            (void)PumpUntilSettled();
            combo->Unbind(wxEVT_COMBOBOX_DROPDOWN, onDrop);
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        }});
        OpenRow(row);
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && act.Left() == 0; }, 120000));
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }
}

// The chooser of a Keyboard Set's source (Ctrl+K: a whole entry, a row;
// Ctrl+3: one set, a cell), opened by keys from a Style entry: its grid is
// one Tab stop, left by Tab (to OK) and Shift+Tab (to Cancel) from a cell
// in the middle of a row, and every arrow moves the cursor between rows
// and columns and is heard with the column and its text, where whole rows
// are chosen too (the row stays the one chosen).
TEST_F(KeyboardReachDialogsTest, TheKeyboardSetChooserIsOneTabStopWhoseArrowsAreHeard)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const long style = RowOf(wxS("Waltz Practice"));
    ASSERT_GE(style, 0);
    const struct {
        const char* name;
        int key;
        bool rows;
    } choosers[] = {
        {"Copy all, Ctrl+K", 'k', true},
        {"Keyboard Set 3, Ctrl+3", '3', false},
    };
    // One entry dialog, from which each chooser opens by its key in turn.
    ASSERT_TRUE(BookHasTheKeys());
    int shown = 0;
    size_t chosen = 0;
    const auto checkChooser = [&](wxDialog* dialog) {
        ASSERT_LT(chosen, std::size(choosers));
        const auto& chooser = choosers[chosen++];
        SCOPED_TRACE(chooser.name);
        auto* box = dynamic_cast<ListMessageBox*>(dialog);
        ASSERT_NE(box, nullptr) << "the chooser did not open";
        ASSERT_TRUE(FocusedOnScreen(box));
        wxGrid* grid = box->GetGrid();
        ASSERT_GE(grid->GetNumberRows(), 2);
        ASSERT_GE(grid->GetNumberCols(), 3);
        const auto inCells = [&] {
            return WidgetBelongsTo(FocusedWidget(box), grid->GetGridWindow());
        };
        ASSERT_TRUE(PumpUntil(inCells, kWindowManagerMs)) << "the cells lack the focus";
        ASSERT_EQ(grid->GetGridCursorCol(), 0);
        const int top = grid->GetGridCursorRow();
        const int down = top + 1 < grid->GetNumberRows() ? 1 : -1;
        const struct {
            const char* name;
            int key;
            int row;
            int column;
        } moves[] = {
            {"Right", WXK_RIGHT, top, 1},
            {"Down", down > 0 ? WXK_DOWN : WXK_UP, top + down, 1},
            {"Right again", WXK_RIGHT, top + down, 2},
            {"Left", WXK_LEFT, top + down, 1},
        };
        for (const auto& move : moves) {
            SCOPED_TRACE(move.name);
            PressKey(move.key);
            EXPECT_TRUE(PumpUntil(
                [&] {
                    return grid->GetGridCursorRow() == move.row &&
                           grid->GetGridCursorCol() == move.column;
                },
                kWindowManagerMs))
                << "the cursor is on row " << grid->GetGridCursorRow() << ", column "
                << grid->GetGridCursorCol();
            wxString heard;
            EXPECT_TRUE(PumpUntil(
                [&] {
                    heard = AccessibleName(FocusedWidget(box));
                    return heard == CurrentCellName(grid);
                },
                kWindowManagerMs))
                << heard << " for " << CurrentCellName(grid);
            const wxString cell = grid->GetColLabelValue(move.column) + wxS(" ") +
                                  grid->GetCellValue(move.row, move.column);
            EXPECT_TRUE(heard.StartsWith(wxString::Format(wxS("Row %d of "), move.row + 1)))
                << heard;
            EXPECT_TRUE(heard.EndsWith(wxS(", ") + cell)) << heard;
            int row = -1;
            int column = -1;
            EXPECT_TRUE(box->GetSelectedCell(row, column));
            EXPECT_EQ(row, move.row);
            EXPECT_EQ(column, chooser.rows ? -1 : move.column);
            if (AccessibilityBusOn()) EXPECT_TRUE(FocusedObjectOnTheBusNamed(heard));
        }
        // One Tab stop: Tab from the middle of the row goes on to
        // OK, Shift+Tab comes back, and again goes round to Cancel.
        PressKey(WXK_TAB);
        EXPECT_TRUE(WidgetBelongsTo(FocusedWidget(box), box->GetButton(wxID_OK)))
            << "Tab stayed in the grid, now on column " << grid->GetGridCursorCol();
        PressKey(WXK_TAB, wxMOD_SHIFT);
        EXPECT_TRUE(PumpUntil(inCells)) << "Shift+Tab did not come back to the cells";
        EXPECT_EQ(grid->GetGridCursorCol(), 1);
        PressKey(WXK_TAB, wxMOD_SHIFT);
        EXPECT_TRUE(WidgetBelongsTo(FocusedWidget(box), box->GetButton(wxID_CANCEL)))
            << "Shift+Tab stayed in the grid, now on column " << grid->GetGridCursorCol();
        CloseByEscape(box);
    };
    ModalActions act({[&](wxDialog* dialog) {
                          ++shown;
                          for (const auto& chooser : choosers) {
                              ASSERT_TRUE(FocusedOnScreen(dialog));
                              PressKey(chooser.key, wxMOD_CONTROL);
                              (void)PumpUntilSettled();
                          }
                          CloseByEscape(dialog);
                      },
                      checkChooser, checkChooser},
                     120000);
    OpenRow(style);
    ASSERT_TRUE(PumpUntil([&] { return shown == 1 && act.Left() == 0; }, 120000));
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    EXPECT_EQ(chosen, std::size(choosers));
}

// Next and Previous (Alt+Right, Alt+Left) load another entry into the open
// dialog: wherever the focus is (a step tool, Cancel, a combo box, the
// other step tool where the one pressed greys out at the start of the
// book), the focused control says the entry they brought, its name and
// kind, as its description, which a screen reader reads as it changes.
// One dialog steps from the second entry on, the focus moved by Tab.
TEST_F(KeyboardReachDialogsTest, NextAndPreviousSayTheEntryTheyBringWhereverTheFocusIs)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const struct {
        const char* name;
        int focus;
        int modifiers;  // of the Tab that goes there
        int key;
        int focusAfter;
    } steps[] = {
        {"Next on the Next tool", ID_NEXT_SONG, wxMOD_SHIFT, WXK_RIGHT, ID_NEXT_SONG},
        {"Previous on Cancel", wxID_CANCEL, wxMOD_NONE, WXK_LEFT, wxID_CANCEL},
        {"Next on a combo box", ID_GENRE_COMBO, wxMOD_NONE, WXK_RIGHT, ID_GENRE_COMBO},
        {"Previous on the Previous tool", ID_PREV_SONG, wxMOD_SHIFT, WXK_LEFT, ID_PREV_SONG},
        {"Previous greying out", ID_PREV_SONG, wxMOD_SHIFT, WXK_LEFT, ID_NEXT_SONG},
    };
    ASSERT_NO_FATAL_FAILURE(InEntryDialog(1, [&](wxDialog* dialog) {
        auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_NAME_TEXT));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(FocusedOnScreen(dialog));
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            ASSERT_TRUE(TabTo(dialog, step.focus, step.modifiers)) << "Tab never came to it";
            const wxString before = name->GetValue();
            PressKey(step.key, wxMOD_ALT);
            ASSERT_TRUE(PumpUntil([&] { return name->GetValue() != before; }))
                << "the step loaded no other entry";
            const wxString said = name->GetValue() + wxS(", ") + dialog->GetTitle();
            wxString description;
            EXPECT_TRUE(PumpUntil([&] {
                void* focus = FocusedWidget(dialog);
                description = AccessibleDescription(focus);
                return Holds(dialog, step.focusAfter, focus) && description == said;
            })) << "the focused control says \""
                << description << "\", not \"" << said << "\"";
            if (AccessibilityBusOn()) {
                std::vector<SAccessibleObject> objects;
                ASSERT_TRUE(WalkAccessibleObjects(objects));
                const bool heard =
                    std::any_of(objects.begin(), objects.end(), [&](const auto& object) {
                        return object.states.find("focused") != std::string::npos &&
                               wxString::FromUTF8(object.description) == said;
                    });
                EXPECT_TRUE(heard) << "no focused object on the bus says " << said;
            }
        }
        CloseByEscape(dialog);
    }));
}

// The names and descriptions a toolkit object is told to have, as a screen
// reader hears them: each change the object sends while this lives (a
// change the object does not send is never heard, whatever it then says
// when asked).
class CToldToObject {
public:
    explicit CToldToObject(void* widget)
    {
        Find(accessibleOf, "gtk_widget_get_accessible");
        Find(connect, "g_signal_connect_data");
        Find(disconnect, "g_signal_handler_disconnect");
        Find(name, "atk_object_get_name");
        Find(description, "atk_object_get_description");
        object = widget && accessibleOf ? accessibleOf(widget) : nullptr;
        if (!object || !connect || !name || !description) return;
        const auto on = [](void* accessible, void*, void* self) {
            auto* told = static_cast<CToldToObject*>(self);
            told->Tell(told->name(accessible));
        };
        const auto onDescription = [](void* accessible, void*, void* self) {
            auto* told = static_cast<CToldToObject*>(self);
            told->Tell(told->description(accessible));
        };
        ids[0] = connect(object, "property-change::accessible-name", on, this, nullptr, 0);
        ids[1] = connect(object, "property-change::accessible-description", onDescription, this,
                         nullptr, 0);
    }
    ~CToldToObject()
    {
        for (unsigned long id : ids)
            if (id && disconnect) disconnect(object, id);
    }
    CToldToObject(const CToldToObject&) = delete;
    CToldToObject& operator=(const CToldToObject&) = delete;

    bool Listening() const { return ids[0] && ids[1]; }
    // Whether a text told holds words.
    bool Heard(const wxString& words) const
    {
        return std::any_of(told.begin(), told.end(),
                           [&](const wxString& text) { return text.Contains(words); });
    }
    std::vector<wxString> told;

private:
    template <typename F>
    static void Find(F& function, const char* symbol)
    {
        function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, symbol));
    }
    void Tell(const char* text) { told.push_back(text ? wxString::FromUTF8(text) : wxString()); }

    void* (*accessibleOf)(void*) = nullptr;
    unsigned long (*connect)(void*, const char*, void (*)(void*, void*, void*), void*, void*,
                             int) = nullptr;
    void (*disconnect)(void*, unsigned long) = nullptr;
    const char* (*name)(void*) = nullptr;
    const char* (*description)(void*) = nullptr;
    void* object = nullptr;
    unsigned long ids[2] = {0, 0};
};

// Next and Previous are heard the first time too: in an entry dialog just
// opened in a program just started, the first step sends the entry it
// brings to the control that has the focus (on OK, in a field, on a tool),
// between two entries of one kind (whose title stays) as between kinds.
TEST_F(KeyboardReachDialogsTest, NextAndPreviousAreHeardTheFirstTime)
{
    const struct {
        const char* name;
        const wchar_t* from;
        int focus;
        int modifiers;  // of the Tab that goes there
        int key;
    } steps[] = {
        {"Next on OK, between two MIDI entries", L"Harbour Lights", wxID_OK, wxMOD_NONE, WXK_RIGHT},
        {"Next in Genre", L"Harbour Lights", ID_GENRE_COMBO, wxMOD_NONE, WXK_RIGHT},
        {"Previous on the Previous tool, from an MP3 entry", L"Night Train", ID_PREV_SONG,
         wxMOD_SHIFT, WXK_LEFT},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(StartWithDemo());
        const long row = RowOf(step.from);
        ASSERT_GE(row, 0);
        ASSERT_NO_FATAL_FAILURE(InEntryDialog(row, [&](wxDialog* dialog) {
            auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_NAME_TEXT));
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(FocusedOnScreen(dialog));
            ASSERT_TRUE(TabTo(dialog, step.focus, step.modifiers)) << "Tab never came to it";
            void* focus = FocusedWidget(dialog);
            CToldToObject told(focus);
            ASSERT_TRUE(told.Listening());
            const wxString before = name->GetValue();
            PressKey(step.key, wxMOD_ALT);
            ASSERT_TRUE(PumpUntil([&] { return name->GetValue() != before; }))
                << "the step loaded no other entry";
            ASSERT_EQ(FocusedWidget(dialog), focus) << "the step moved the focus";
            EXPECT_TRUE(PumpUntil([&] { return told.Heard(name->GetValue()); }))
                << "the focused control was told " << told.told.size() << " texts, none naming "
                << name->GetValue();
            CloseByEscape(dialog);
        }));
    }
}

// What a screen reader's table commands read of a toolkit object: its
// role, rows, columns and the names of its cells (row -1: the column
// headers); empty where the object is no table.
struct STableRead {
    std::string role;
    int rows = -1;
    int columns = -1;
    std::vector<std::vector<std::string>> cells;
};
STableRead ReadTable(void* widget, int mostRows)
{
    using Object = void*;
    STableRead read;
    Object (*accessibleOf)(void*) = nullptr;
    int (*role)(Object) = nullptr;
    const char* (*roleName)(int) = nullptr;
    int (*isA)(void*, unsigned long) = nullptr;
    unsigned long (*tableType)() = nullptr;
    int (*rows)(Object) = nullptr;
    int (*columns)(Object) = nullptr;
    Object (*refAt)(Object, int, int) = nullptr;
    Object (*header)(Object, int) = nullptr;
    const char* (*name)(Object) = nullptr;
    void (*unref)(void*) = nullptr;
    const auto find = [](auto& function, const char* symbol) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            dlsym(RTLD_DEFAULT, symbol));
        return function != nullptr;
    };
    if (!find(accessibleOf, "gtk_widget_get_accessible") || !find(role, "atk_object_get_role") ||
        !find(roleName, "atk_role_get_name") || !find(isA, "g_type_check_instance_is_a") ||
        !find(tableType, "atk_table_get_type") || !find(rows, "atk_table_get_n_rows") ||
        !find(columns, "atk_table_get_n_columns") || !find(refAt, "atk_table_ref_at") ||
        !find(header, "atk_table_get_column_header") || !find(name, "atk_object_get_name") ||
        !find(unref, "g_object_unref"))
        return read;
    Object table = widget ? accessibleOf(widget) : nullptr;
    if (!table) return read;
    read.role = roleName(role(table));
    if (!isA(table, tableType())) return read;
    read.rows = rows(table);
    read.columns = columns(table);
    for (int row = -1; row < std::min(read.rows, mostRows); ++row) {
        read.cells.emplace_back();
        for (int column = 0; column < read.columns; ++column) {
            Object cell = row < 0 ? header(table, column) : refAt(table, row, column);
            const char* text = cell ? name(cell) : nullptr;
            read.cells.back().push_back(text ? text : "");
            if (cell && row >= 0) unref(cell);
        }
    }
    return read;
}

// The Keyboard Set chooser opened by Ctrl+2 is a table on the bus, as the
// lists are (its row titles its first column), and says, with its cells,
// which of the entry's sets the choice will replace; once a source is
// chosen by keys (Down, Return) the copy is heard where the focus stayed in
// the entry dialog, the first time too.
TEST_F(KeyboardReachDialogsTest, TheKeyboardSetChooserIsATableThatSaysWhatItReplaces)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const long style = RowOf(wxS("Waltz Practice"));
    ASSERT_GE(style, 0);
    ASSERT_TRUE(BookHasTheKeys());
    int shown = 0;
    bool closed = false;
    wxString described;
    ModalActions act(
        {[&](wxDialog* dialog) {
             ++shown;
             ASSERT_TRUE(FocusedOnScreen(dialog));
             void* focus = FocusedWidget(dialog);
             CToldToObject told(focus);
             ASSERT_TRUE(told.Listening());
             PressKey('2', wxMOD_CONTROL);
             ASSERT_TRUE(PumpUntil([&] { return closed; })) << "the chooser did not close";
             auto* copied = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_QSP2_TEXT));
             ASSERT_NE(copied, nullptr);
             EXPECT_TRUE(PumpUntil([&] { return told.Heard(wxS("Copied from")); }))
                 << "the focused control was told " << told.told.size()
                 << " texts, none of the copy";
             EXPECT_TRUE(told.Heard(copied->GetValue() + wxS(", Copied from")))
                 << "not the set copied";
             CloseByEscape(dialog);
         },
         [&](wxDialog* dialog) {
             ++shown;
             auto* box = dynamic_cast<ListMessageBox*>(dialog);
             ASSERT_NE(box, nullptr) << "the chooser did not open";
             ASSERT_TRUE(FocusedOnScreen(box));
             EXPECT_TRUE(PumpUntil(
                 [&] {
                     void* focus = FocusedWidget(box);
                     described = AccessibleDescription(focus);
                     return WidgetBelongsTo(focus, box->GetGrid()->GetGridWindow()) &&
                            !described.empty();
                 },
                 kWindowManagerMs))
                 << "the cells say \"" << described << "\"";
             EXPECT_TRUE(described.StartsWith(wxS("Replaces "))) << described;
             EXPECT_TRUE(described.EndsWith(wxS(" 2 of Waltz Practice"))) << described;
             wxGrid* grid = box->GetGrid();
             const STableRead table = ReadTable(FocusedWidget(box), 2);
             EXPECT_EQ(table.role, "table");
             EXPECT_EQ(table.rows, grid->GetNumberRows());
             EXPECT_EQ(table.columns, grid->GetNumberCols() + 1);
             // Where it is one, its headers and first two rows, each led by
             // its row title.
             std::vector<std::vector<std::string>> shown;
             for (int row = -1; row < 2 && table.columns == grid->GetNumberCols() + 1; ++row) {
                 shown.emplace_back();
                 shown.back().push_back(row < 0 ? "" : grid->GetRowLabelValue(row).utf8_string());
                 for (int column = 0; column < grid->GetNumberCols(); ++column)
                     shown.back().push_back(row < 0
                                                ? grid->GetColLabelValue(column).utf8_string()
                                                : grid->GetCellValue(row, column).utf8_string());
             }
             EXPECT_EQ(table.cells, shown);
             PressKey(WXK_DOWN);
             PressKey(WXK_RETURN);
             EXPECT_TRUE(PumpUntil([&] { return !box->IsModal(); })) << "Return left it open";
             if (box->IsModal()) box->EndModal(wxID_CANCEL);
             closed = true;
         }},
        120000);
    OpenRow(style);
    ASSERT_TRUE(PumpUntil([&] { return shown == 2 && act.Left() == 0; }, 120000));
    ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
}

// The path a Browse tool puts into its field is read back where the focus
// stays, on the tool, the first time too.
TEST_F(KeyboardReachDialogsTest, APathBrowsedIsReadBackOnTheTool)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const long midi = RowOf(wxS("Harbour Lights"));
    ASSERT_GE(midi, 0);
    const struct {
        const char* name;
        int tool;
        int path;
        const char* chosen;
    } rows[] = {
        {"resource file", ID_RES_BROWSE, ID_RES_PATH_TEXT, "/Songs/Harbour Lights.kar"},
        {"txt file", ID_TXT_BROWSE, ID_TXT_PATH_TEXT, "/Songs/Harbour Lights.txt"},
    };
    wxString answer;
    SetFileChooserHandler([&answer](const SFileChooserRequest&, wxArrayString& paths) {
        paths.Clear();
        paths.Add(answer);
        return static_cast<int>(wxID_OK);
    });
    struct SRestore {
        ~SRestore() { SetFileChooserHandler(nullptr); }
    } restore;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(InEntryDialog(midi, [&](wxDialog* dialog) {
            auto* path = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(row.path));
            ASSERT_NE(path, nullptr);
            ASSERT_TRUE(FocusedOnScreen(dialog));
            ASSERT_TRUE(TabTo(dialog, row.tool)) << "Tab never came to the tool";
            void* focus = FocusedWidget(dialog);
            CToldToObject told(focus);
            ASSERT_TRUE(told.Listening());
            answer = row.chosen;
            const wxString before = path->GetValue();
            PressKey(WXK_SPACE);
            ASSERT_TRUE(PumpUntil([&] { return path->GetValue() != before; }))
                << "the tool put no path";
            EXPECT_TRUE(PumpUntil([&] { return told.Heard(wxS("Path ") + path->GetValue()); }))
                << "the tool was told " << told.told.size() << " texts, none with "
                << path->GetValue();
            CloseByEscape(dialog);
        }));
    }
}

}  // namespace
