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
#include <wx/stattext.h>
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

// The words of a text, split at blanks.
std::vector<wxString> Words(const wxString& text)
{
    std::vector<wxString> words;
    for (const wxString& word : wxSplit(text, ' ', '\0'))
        if (!word.empty()) words.push_back(word);
    return words;
}

// What a client of the bus hears in the dialog: the dialog is a dialog (not
// a frame); every text field, check box, combo box, spin button and list it
// shows has a name, made of the words of the labels the dialog shows (its
// own captions, its buttons' and tools' names among them), or one of those
// named otherwise; no two controls of one role that take the focus share a
// name (greyed-out ones too: they are reached once usable), and no panel
// takes the focus without a name.
void ExpectEveryControlNamedOnTheBus(wxDialog* dialog, const std::set<wxString>& otherNames)
{
    std::vector<SAccessibleObject> objects;
    ASSERT_TRUE(WalkAccessibleObjects(objects));
    const auto top = std::find_if(objects.begin(), objects.end(), [&](const auto& object) {
        return object.depth == 1 && wxString::FromUTF8(object.name) == dialog->GetTitle();
    });
    ASSERT_NE(top, objects.end()) << "the bus shows no dialog \"" << dialog->GetTitle() << "\"";
    EXPECT_EQ(top->role, "dialog") << "the dialog is a " << top->role << " on the bus";
    const std::vector<SAccessibleObject> inside = DialogObjects(objects, dialog->GetTitle());
    ASSERT_FALSE(inside.empty()) << "the bus shows no control of \"" << dialog->GetTitle() << "\"";
    std::set<wxString> captions;
    Captions(dialog, captions);
    std::set<wxString> words;
    const auto addWords = [&words](const wxString& text) {
        for (const wxString& word : Words(LabelAsRead(text))) words.insert(word);
    };
    for (const wxString& caption : captions) addWords(caption);
    for (const SAccessibleObject& object : inside)
        if (object.role == "label" || object.role == "push button")
            addWords(wxString::FromUTF8(object.name));
    const std::set<std::string> namedRoles = {"text",  "check box",    "combo box", "spin button",
                                              "list",  "list box",     "table",     "tree table",
                                              "entry", "password text"};
    size_t fields = 0;
    std::map<std::pair<std::string, std::string>, int> named;
    for (const SAccessibleObject& object : inside) {
        if (!Showing(object)) continue;
        const bool focusable = object.states.find("focusable") != std::string::npos;
        SCOPED_TRACE(object.role + " at depth " + std::to_string(object.depth));
        if (focusable && !object.name.empty()) ++named[{object.role, object.name}];
        if (focusable && object.role == "panel")
            EXPECT_FALSE(object.name.empty()) << "a panel without a name takes the focus";
        if (!namedRoles.count(object.role)) continue;
        ++fields;
        EXPECT_FALSE(object.name.empty()) << "a " << object.role << " without a name";
        const wxString name = wxString::FromUTF8(object.name);
        const std::vector<wxString> said = Words(name);
        const bool shown = otherNames.count(name) ||
                           std::all_of(said.begin(), said.end(),
                                       [&](const wxString& word) { return words.count(word); });
        EXPECT_TRUE(object.name.empty() || shown)
            << "named \"" << object.name << "\", which no label of the dialog shows";
    }
    EXPECT_GT(fields, 0u) << "the bus shows no control of the dialog";
    for (const auto& [control, count] : named)
        EXPECT_EQ(count, 1) << count << " controls of role " << control.first << " are named \""
                            << control.second << "\"";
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

// The chooser of a Keyboard Set's source, a dialog on the bus: the focused
// cell is named by its row and column as the user sees them, and the name
// follows the keys.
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
        // A table to choose from is a dialog, not the alert of a message.
        const auto top = std::find_if(objects.begin(), objects.end(), [&](const auto& object) {
            return object.depth == 1 && wxString::FromUTF8(object.name) == box->GetTitle();
        });
        ASSERT_NE(top, objects.end()) << "the bus shows no chooser";
        EXPECT_EQ(top->role, "dialog");
    }
    // Every Tab stop is named, round the dialog twice, and Tab comes back
    // to the cells, where the arrows move the cursor and are heard again.
    bool inCells = false;
    for (int press = 1; press <= 12 && (press <= 8 || !inCells); ++press) {
        PressKey(WXK_TAB);
        ASSERT_TRUE(PumpUntilSettled(kWindowManagerMs));
        void* focus = FocusedWidget(box);
        ASSERT_NE(focus, nullptr) << "Tab stop " << press << " is nowhere";
        EXPECT_FALSE(AccessibleName(focus).empty()) << "Tab stop " << press << " has no name";
        inCells = WidgetBelongsTo(focus, grid->GetGridWindow());
    }
    ASSERT_TRUE(inCells) << "Tab never came back to the cells";
    const int before = grid->GetGridCursorRow();
    PressKey(before + 1 < grid->GetNumberRows() ? WXK_DOWN : WXK_UP);
    EXPECT_TRUE(PumpUntil([&] { return grid->GetGridCursorRow() != before; }, kWindowManagerMs))
        << "the arrow did not move the cursor";
    EXPECT_TRUE(heardTheCell()) << heard << " for " << CurrentCellName(grid);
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
          {frmTDFilter::ID_TEMPO_FROM, "Tempo from"},
          {frmTDFilter::ID_TEMPO_TO, "Tempo to"}},
         {},
         nullptr,
         {}},
        {"Preferences, and the Target it changes",
         [] {
             PressKey('f', wxMOD_ALT);
             PressKey('p');
         },
         {{ID_PREF_CHANGE_TARGET, "Change the Target"},
          {ID_PREF_ODD_BACKGROUND, "Change the Book Odd Lines background"},
          {ID_PREF_EVEN_BACKGROUND, "Change the Book Even Lines background"},
          {ID_PREF_BOLD, "Edited Lines Bold"},
          {ID_PREF_ITALIC, "Edited Lines Italic"},
          {ID_PREF_LISTS_BACKGROUND, "Change the Lists background"},
          {ID_PREF_SELECTED_BACKGROUND, "Change the Selected List background"}},
         {},
         [](wxDialog* dialog) {
             // The font buttons are named by the fonts now chosen too.
             auto* preferences = dynamic_cast<frmTDPreferences*>(dialog);
             ASSERT_NE(preferences, nullptr);
             const struct {
                 int id;
                 const wxStaticText* sample;
                 const char* name;
             } fonts[] = {
                 {ID_PREF_ODD_FONT, preferences->GetOddSample(), "Change the Book font, "},
                 {ID_PREF_LISTS_FONT, preferences->GetListsSample(), "Change the Lists font, "},
                 {ID_PREF_SELECTED_FONT, preferences->GetSelectedSample(),
                  "Change the Selected List font, "},
             };
             for (const auto& font : fonts)
                 EXPECT_EQ(AccessibleName(dialog->FindWindow(font.id)->GetHandle()),
                           font.name + font.sample->GetLabel());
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
         {{ID_REMAP_STYLES_PATH, "Style remap table"},
          {ID_REMAP_PADS_PATH, "Pad remap table"},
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
          {ID_MODE_COMBO, "Key maj or min"},
          {ID_METER_CHANGE, "Meter"},
          {ID_SELNR_DOWN, "Selection No. down"},
          {ID_SELNR_UP, "Selection No. up"},
          {ID_RES_UNIT_CHANGE, "Resource File Unit"},
          {ID_RES_UNIT_COMBO, "Resource File Unit"},
          {ID_RES_PATH_CHANGE, "Resource File Path"},
          {ID_RES_PATH_TEXT, "Resource File Path"},
          {ID_TXT_UNIT_COMBO, "Txt File Unit"},
          {ID_TXT_PATH_TEXT, "Txt File Path"}},
         {wxS("Key maj or min")},
         nullptr,
         {}},
        {"a new Style entry, and the chooser of a Keyboard Set's source",
         [] { PressKey('n', wxMOD_CONTROL); },
         {{ID_NAME_TEXT, "Name"},
          {ID_QSP1_CHANGE, "Keyboard Set 1"},
          {ID_QSP1_TEXT, "Keyboard Set 1"},
          {ID_QSP4_CHANGE, "Keyboard Set 4"},
          {ID_QSP4_TEXT, "Keyboard Set 4"},
          {ID_MODE_COMBO, "Key maj or min"},
          {ID_STYLE_BANK_CHANGE, "Resource Bank"},
          {ID_STYLE_BANK_COMBO, "Resource Bank"},
          {ID_STYLE_POSITION_COMBO, "Resource Position"},
          {ID_SET_UNIT_COMBO, "Direct Set Unit"},
          {ID_SET_PATH_TEXT, "Direct Set Path"}},
         {wxS("Key maj or min")},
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
             // The sets' captions stay as the screen shows them; only the
             // bus hears "Keyboard Set 1".
             std::set<wxString> labels;
             std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
                 for (wxWindow* child : window->GetChildren()) {
                     if (dynamic_cast<wxStaticText*>(child)) labels.insert(child->GetLabel());
                     collect(child);
                 }
             };
             collect(dialog);
             for (const wxString caption : {wxS("1:"), wxS("2:"), wxS("3:"), wxS("4:")})
                 EXPECT_EQ(labels.count(caption), 1u) << caption;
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

// The three lists are heard by what they are, then their row; right after
// the SET is opened the book's current row is selected, so that Copy and
// Delete act on it at once.
TEST_F(KeyboardReachNamesTest, TheListsAreNamedByWhatTheyAreAndTheBookHasItsRowSelected)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    wxListView* book = frame->GetDataList();
    ASSERT_GT(book->GetItemCount(), 0);
    ASSERT_TRUE(
        PumpUntil([&] { return WidgetBelongsTo(FocusedWidget(frame), book); }, kWindowManagerMs))
        << "the book does not hold the focus";
    const long current = book->GetFocusedItem();
    ASSERT_GE(current, 0);
    EXPECT_TRUE(book->IsSelected(current)) << "the current row is not selected";
    EXPECT_EQ(book->GetSelectedItemCount(), 1);
    const wxString rows =
        wxString::Format(wxS("Book, row %ld of %d, selected: "), current + 1, book->GetItemCount());
    const wxString heard = AccessibleName(FocusedWidget(frame));
    EXPECT_TRUE(heard.StartsWith(rows)) << heard;
    EXPECT_EQ(heard, CurrentRowName(book));
    struct SList {
        wxString name;
        wxListView* list;
    };
    // The lists list is captioned by the target's word for them.
    const wxString listsWord = CurrentRowName(frame->GetListsList()).StartsWith(wxS("Set Lists"))
                                   ? wxS("Set Lists")
                                   : wxS("Custom Lists");
    const SList lists[] = {{listsWord, frame->GetListsList()},
                           {wxS("Selected List"), frame->GetCurrentListControl()}};
    for (const SList& each : lists) {
        SCOPED_TRACE(each.name);
        const wxString name = CurrentRowName(each.list);
        EXPECT_TRUE(name.StartsWith(each.name + wxS(", row ")) ||
                    name == each.name + wxS(", no rows"))
            << name;
    }
    if (AccessibilityBusOn()) EXPECT_TRUE(FocusedObjectOnTheBusNamed(heard));
}

// A message box, the library's or a list message box, is an alert on the
// bus, and its focused button carries the message, so that a screen reader
// reads the question with "No".
TEST_F(KeyboardReachNamesTest, AMessageBoxIsAnAlertReadWithItsFocusedButton)
{
    if (!AccessibilityBusOn()) GTEST_SKIP() << "the accessibility bus is off";
    ASSERT_NO_FATAL_FAILURE(StartWithDemo());
    const wxString message = wxS("Do you really want to delete 1 Song?");
    struct SBox {
        wxString caption;
        std::function<int()> show;
        int answer;  // to Escape
    };
    const SBox boxes[] = {
        {wxS("Message box on the bus"),
         [&] {
             return ShowMessageBox(message, wxS("Message box on the bus"),
                                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, frame);
         },
         wxCANCEL},
        {wxS("List message box on the bus"),
         [&] {
             ListMessageBox box(frame);
             box.SetContents(0, wxS("List message box on the bus"), message,
                             {L"Evening Song", L"Morning Song"});
             box.SetDefaultButton(wxID_NO);
             return box.ShowModal();
         },
         wxID_CANCEL},
    };
    for (const SBox& each : boxes) {
        SCOPED_TRACE(each.caption);
        int shown = 0;
        ModalActions answer(
            {[&](wxDialog* box) {
                ++shown;
                ASSERT_TRUE(FocusedOnScreen(box));
                std::vector<SAccessibleObject> objects;
                ASSERT_TRUE(WalkAccessibleObjects(objects));
                const auto top =
                    std::find_if(objects.begin(), objects.end(), [&](const auto& object) {
                        return object.depth == 1 && wxString::FromUTF8(object.name) == each.caption;
                    });
                ASSERT_NE(top, objects.end()) << "the bus shows no message box";
                EXPECT_EQ(top->role, "alert");
                const auto focused = std::find_if(top, objects.end(), [](const auto& object) {
                    return object.role == "push button" &&
                           object.states.find("focused") != std::string::npos;
                });
                ASSERT_NE(focused, objects.end()) << "no button has the focus";
                EXPECT_EQ(focused->name, "No");
                EXPECT_EQ(wxString::FromUTF8(focused->description), message);
                EXPECT_EQ(wxString::FromUTF8(top->description), message);
                PressKey(WXK_ESCAPE);
            }},
            120000);
        EXPECT_EQ(each.show(), each.answer);
        EXPECT_EQ(shown, 1);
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
