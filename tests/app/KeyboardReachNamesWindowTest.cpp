// What a screen reader announces for the controls of the dialogs: every
// text field, check box, combo box, spin button and list is named by the
// label the user sees beside it, buttons of one caption by their rows too,
// the chooser of a Keyboard Set's source by its current cell and the box
// that names a new list by what is typed in it. The program is driven as a
// user drives it: the main window opens the demo SET at start-up, each
// dialog is opened by its keys, and the test sets no focus itself. The
// names are read from the toolkit's accessible objects and, where the runs
// have the accessibility bus on, from a client of the bus.
#include "app/AccessibleRows.h"
#include "app/DemoSetWindowTest.h"
#include "app/LabelledControls.h"
#include "app/ListMessageBox.h"
#include "app/ReachableToolBar.h"
#include "app/TDEdit.h"
#include "app/TDFilter.h"
#include "app/TDPreferences.h"
#include "app/TDRemap.h"
#include "app/TargetDialog.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "dialogs/TDSong.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

class KeyboardReachNamesTest : public DemoSetWindowTest {
protected:
    KeyboardReachNamesTest() : DemoSetWindowTest("keyboard-names-") {}
};

// The objects a client of the bus learnt of one dialog: those below the
// dialog's own window (a top-level object found by its title).
std::vector<SAccessibleObject> DialogObjects(const std::vector<SAccessibleObject>& objects,
                                             const wxString& title)
{
    std::vector<SAccessibleObject> inside;
    const auto dialog = std::find_if(objects.begin(), objects.end(), [&](const auto& object) {
        return object.depth == 1 && wxString::FromUTF8(object.name) == title;
    });
    if (dialog == objects.end()) return inside;
    for (auto object = dialog + 1; object != objects.end() && object->depth > dialog->depth;
         ++object)
        inside.push_back(*object);
    return inside;
}

bool Showing(const SAccessibleObject& object)
{
    return object.states.find("showing") != std::string::npos;
}

// The captions the dialog's check boxes and radio buttons carry: the
// toolkit names them by those.
void Captions(wxWindow* window, std::set<wxString>& captions)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child))
            captions.insert(LabelAsRead(child->GetLabel()));
        Captions(child, captions);
    }
}

// What a client of the bus hears in the dialog: every text field, check
// box, combo box, spin button and list it shows has a name, and that name
// is a label the dialog shows (or a caption of its own, or one of those
// named otherwise); no two push buttons share a name.
void ExpectEveryControlNamedOnTheBus(wxDialog* dialog, const std::set<wxString>& otherNames)
{
    std::vector<SAccessibleObject> objects;
    ASSERT_TRUE(WalkAccessibleObjects(objects));
    const std::vector<SAccessibleObject> inside = DialogObjects(objects, dialog->GetTitle());
    ASSERT_FALSE(inside.empty()) << "the bus shows no dialog \"" << dialog->GetTitle() << "\"";
    std::set<wxString> allowed = otherNames;
    Captions(dialog, allowed);
    for (const SAccessibleObject& object : inside)
        if (object.role == "label") allowed.insert(LabelAsRead(wxString::FromUTF8(object.name)));
    const std::set<std::string> namedRoles = {"text",  "check box",    "combo box", "spin button",
                                              "list",  "list box",     "table",     "tree table",
                                              "entry", "password text"};
    size_t fields = 0;
    std::map<std::string, int> buttons;
    for (const SAccessibleObject& object : inside) {
        if (!Showing(object)) continue;
        if (object.role == "push button" && !object.name.empty()) ++buttons[object.name];
        if (!namedRoles.count(object.role)) continue;
        ++fields;
        SCOPED_TRACE(object.role + " at depth " + std::to_string(object.depth));
        EXPECT_FALSE(object.name.empty()) << "a " << object.role << " without a name";
        EXPECT_TRUE(object.name.empty() || allowed.count(wxString::FromUTF8(object.name)))
            << "named \"" << object.name << "\", which no label of the dialog shows";
    }
    EXPECT_GT(fields, 0u) << "the bus shows no control of the dialog";
    for (const auto& [name, count] : buttons)
        EXPECT_EQ(count, 1) << count << " push buttons are named \"" << name << "\"";
}

// A control of a dialog and the name a screen reader is to announce for it.
struct SNamed {
    int id;
    const char* name;
};

void ExpectNamed(wxDialog* dialog, const std::vector<SNamed>& named)
{
    for (const SNamed& each : named) {
        SCOPED_TRACE(each.name);
        wxWindow* control = dialog->FindWindow(each.id);
        ASSERT_NE(control, nullptr) << "no control " << each.id;
        EXPECT_EQ(AccessibleName(control->GetHandle()), wxString::FromUTF8(each.name));
#ifdef __WXGTK__
        // The widget that takes the keyboard (a combo box's text field) too.
        EXPECT_EQ(AccessibleName(control->GetConnectWidget()), wxString::FromUTF8(each.name));
#endif
    }
}

// The chooser of a Keyboard Set's source: the focused cell is named by its
// row and column as the user sees them, and the name follows the keys.
void ExpectChooserNamesItsCell(wxDialog* dialog)
{
    auto* box = dynamic_cast<ListMessageBox*>(dialog);
    ASSERT_NE(box, nullptr) << "the chooser did not open";
    ASSERT_TRUE(FocusedOnScreen(box));
    wxGrid* grid = box->GetGrid();
    ASSERT_GT(grid->GetNumberRows(), 1) << "the chooser offers one row only";
    wxString heard;
    const auto heardTheCell = [&] {
        return PumpUntil(
            [&] {
                heard = AccessibleName(FocusedWidget(box));
                return heard == CurrentCellName(grid);
            },
            kWindowManagerMs);
    };
    EXPECT_TRUE(heardTheCell()) << heard << " for " << CurrentCellName(grid);
    EXPECT_TRUE(heard.StartsWith(wxS("Row 1 of "))) << heard;
    EXPECT_NE(heard.Find(grid->GetCellValue(grid->GetGridCursorRow(), grid->GetGridCursorCol())),
              wxNOT_FOUND)
        << heard;
    const wxString first = heard;
    PressKey(WXK_DOWN);
    EXPECT_TRUE(heardTheCell()) << heard << " for " << CurrentCellName(grid);
    EXPECT_TRUE(heard.StartsWith(wxS("Row 2 of "))) << heard;
    if (AccessibilityBusOn()) {
        std::vector<SAccessibleObject> objects;
        ASSERT_TRUE(WalkAccessibleObjects(objects));
        const bool named = std::any_of(objects.begin(), objects.end(), [&](const auto& object) {
            return object.states.find("focused") != std::string::npos &&
                   wxString::FromUTF8(object.name) == heard;
        });
        EXPECT_TRUE(named) << "no focused object on the bus is named " << heard;
    }
    PressKey(WXK_ESCAPE);
}

// Each dialog opened by its keys: the controls named as the table says,
// and on the bus every control named by a label and no two buttons alike.
TEST_F(KeyboardReachNamesTest, EveryControlOfADialogIsNamedByItsLabel)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    MessageBoxScript none;
    const struct SRow {
        const char* name;
        std::function<void()> open;
        std::vector<SNamed> named;
        // Names of controls that no label stands beside.
        std::set<wxString> otherNames;
        // Run with the dialog once its names were checked, before Escape
        // closes it (a dialog it opens gets nested).
        std::function<void(wxDialog*)> then;
        std::vector<ModalActions::Action> nested;
    } rows[] = {
        {"Filter",
         [] { PressKey('f', wxMOD_CONTROL); },
         {{frmTDFilter::ID_TYPE_CHECK, "Type"},
          {frmTDFilter::ID_TYPE_COMBO, "Type"},
          {frmTDFilter::ID_NAME_CHECK, "Name"},
          {frmTDFilter::ID_NAME_TEXT, "Name"},
          {frmTDFilter::ID_GENRE_COMBO, "Genre"},
          {frmTDFilter::ID_ARTIST_CHECK, "Artist"},
          {frmTDFilter::ID_METER_CHECK, "Meter"},
          {frmTDFilter::ID_METER_COMBO, "Meter"},
          {frmTDFilter::ID_TEMPO_CHECK, "Tempo"},
          {frmTDFilter::ID_TEMPO_FROM, "from"},
          {frmTDFilter::ID_TEMPO_TO, "to"}},
         {},
         nullptr,
         {}},
        {"Preferences, and the Target it changes",
         [] {
             PressKey('f', wxMOD_ALT);
             PressKey('p');
         },
         {{ID_PREF_ODD_FONT, "Font... of the Book, Odd Lines"},
          {ID_PREF_ODD_BACKGROUND, "Background... of the Book, Odd Lines"},
          {ID_PREF_EVEN_BACKGROUND, "Background... of the Even Lines"},
          {ID_PREF_LISTS_FONT, "Font... of the Lists"},
          {ID_PREF_LISTS_BACKGROUND, "Background... of the Lists"},
          {ID_PREF_SELECTED_FONT, "Font... of the Selected List"},
          {ID_PREF_SELECTED_BACKGROUND, "Background... of the Selected List"}},
         {},
         [](wxDialog* dialog) {
             // Tab to "Change..." and Space, as a user opens the Target.
             wxWindow* change = dialog->FindWindow(ID_PREF_CHANGE_TARGET);
             ASSERT_NE(change, nullptr);
             for (int press = 0; press < 30 && FocusedWidget(dialog) != change->GetHandle();
                  ++press)
                 PressKey(WXK_TAB);
             ASSERT_EQ(FocusedWidget(dialog), change->GetHandle()) << "Tab never reached it";
             PressKey(WXK_SPACE);
         },
         {[](wxDialog* target) {
             ASSERT_TRUE(FocusedOnScreen(target));
             ExpectNamed(target, {{dlgTarget::ID_TARGET_COMBO, "Choose a new Target"}});
             if (AccessibilityBusOn()) ExpectEveryControlNamedOnTheBus(target, {});
             PressKey(WXK_ESCAPE);
         }}},
        {"Song Remap",
         [] { PressKey('r', wxMOD_CONTROL); },
         {{ID_REMAP_STYLES_PATH, "Choose a file containing the remapping table"},
          {ID_REMAP_PADS_PATH, "Choose a file containing the remapping table"},
          {ID_REMAP_DELETED_PATH, "Save deleted Song(s) into a SET folder"},
          {ID_REMAP_LOG, "Log"}},
         {wxS("Log")},
         nullptr,
         {}},
        {"a new MP3 entry",
         [] { PressKey('n', wxMOD_ALT); },
         {{ID_NAME_TEXT, "Name"},
          {ID_ARTIST_CHANGE, "Artist"},
          {ID_ARTIST_COMBO, "Artist"},
          {ID_GENRE_COMBO, "Genre"},
          {ID_TONIC_COMBO, "Key"},
          {ID_MODE_COMBO, "Key"},
          {ID_METER_CHANGE, "Meter"},
          {ID_RES_UNIT_CHANGE, "Unit"},
          {ID_RES_UNIT_COMBO, "Unit"},
          {ID_RES_PATH_CHANGE, "Path"},
          {ID_RES_PATH_TEXT, "Path"}},
         {},
         nullptr,
         {}},
        {"a new Style entry, and the chooser of a Keyboard Set's source",
         [] { PressKey('n', wxMOD_CONTROL); },
         {{ID_NAME_TEXT, "Name"},
          {ID_QSP1_CHANGE, "1"},
          {ID_QSP1_TEXT, "1"},
          {ID_QSP4_TEXT, "4"},
          {ID_STYLE_BANK_CHANGE, "Bank"},
          {ID_STYLE_BANK_COMBO, "Bank"},
          {ID_STYLE_POSITION_COMBO, "Position"},
          {ID_SET_PATH_TEXT, "Path"}},
         {},
         [](wxDialog* dialog) {
             // "Copy all" says that it copies all, unlike the tool of each
             // set beside it.
             auto* all = dynamic_cast<wxToolBar*>(dialog->FindWindow(ID_QSP_ALL_TOOLBAR));
             auto* one = dynamic_cast<wxToolBar*>(dialog->FindWindow(ID_QSP1_TOOLBAR));
             ASSERT_TRUE(all && one);
             const wxString copyAll = AccessibleName(ToolWidget(all, ID_QSP_COPY_ALL));
             const wxString copyOne = AccessibleName(ToolWidget(one, ID_QSP1_COPY));
             EXPECT_TRUE(copyAll.StartsWith(wxS("Copy all "))) << copyAll;
             EXPECT_NE(copyAll.Find(wxS("from another Song")), wxNOT_FOUND) << copyAll;
             EXPECT_TRUE(copyOne.StartsWith(wxS("Copy from another Song"))) << copyOne;
             // Its key opens the chooser.
             PressKey('k', wxMOD_CONTROL);
         },
         {ExpectChooserNamesItsCell}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        int shown = 0;
        std::vector<ModalActions::Action> actions = {[&](wxDialog* dialog) {
            ++shown;
            EXPECT_TRUE(FocusedOnScreen(dialog));
            ExpectNamed(dialog, row.named);
            if (AccessibilityBusOn()) ExpectEveryControlNamedOnTheBus(dialog, row.otherNames);
            if (row.then) row.then(dialog);
            PressKey(WXK_ESCAPE);
        }};
        actions.insert(actions.end(), row.nested.begin(), row.nested.end());
        const size_t count = actions.size();
        ModalActions answer(std::move(actions), 120000);
        row.open();
        ASSERT_TRUE(PumpUntil([&] { return shown == 1 && answer.Left() == 0; }, 120000))
            << "the dialog did not open (" << answer.Left() << " of " << count
            << " actions not run)";
        ASSERT_TRUE(PumpUntil(
            [] {
                return std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                                    [](wxWindow* window) {
                                        return window->IsShown() && dynamic_cast<wxDialog*>(window);
                                    });
            },
            kWindowManagerMs))
            << "a dialog stays";
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
    }
}

// The box in which a new list is named takes the focus named for what is
// typed in it.
TEST_F(KeyboardReachNamesTest, TheBoxThatNamesANewListIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    MessageBoxScript none;
    PressKey('l', wxMOD_CONTROL);
    wxListView* lists = frame->GetListsList();
    ASSERT_TRUE(PumpUntil(
        [&] {
            wxTextCtrl* edit = lists->GetEditControl();
            return edit && WidgetBelongsTo(FocusedWidget(frame), edit);
        },
        kWindowManagerMs))
        << "the box that names the list did not take the focus";
    EXPECT_EQ(AccessibleName(FocusedWidget(frame)), wxS("List Name"));
    if (AccessibilityBusOn()) {
        std::vector<SAccessibleObject> objects;
        ASSERT_TRUE(WalkAccessibleObjects(objects));
        const bool named = std::any_of(objects.begin(), objects.end(), [](const auto& object) {
            return object.states.find("focused") != std::string::npos && object.name == "List Name";
        });
        EXPECT_TRUE(named) << "no focused object on the bus is named \"List Name\"";
    }
    PressKey(WXK_ESCAPE);
}

}  // namespace
