// The main window's entry and list commands under Xvfb, driven through
// their handlers: the context menus against their tables, the command
// states per focus, selection and clipboard, the pop-up's selection rule,
// adding entries with name conflicts (the free name offered), what a
// command adds shown under a filter, batches cancelled midway, moves,
// drops and copies in the current list, a real mouse drag there (a move,
// a copy with Ctrl), the lists' names, renames and deletes, and a copy and
// paste through the X clipboard.
#include "app/AppEvents.h"
#include "app/BookTestFrame.h"
#include "app/ListMessageBox.h"
#include "app/ListsItemData.h"
#include "app/MainMenus.h"
#include "app/NameConflict.h"
#include "app/OrdivoApp.h"
#include "app/ResDataObject.h"
#include "app/SongFileBytes.h"
#include "app/TDEdit.h"
#include "app/TDFilter.h"
#include "app/TDTuneDeckView.h"
#include "app/UiSeams.h"
#include "app/WindowTestSupport.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <dlfcn.h>

using namespace Lumora::Ordivo;
using SongPtr = std::shared_ptr<SingleTDSongStorage>;
using ListPtr = std::shared_ptr<SingleTDListStorage>;

namespace {

// How the test answers one showing of the name conflict dialog.
struct SConflictAnswer {
    // Names the radio button RunModalDialog checks before it returns. Rows that back out of the
    // dialog still name a choice, and some of them check Rename on purpose, to show that the
    // result decides and not the button.
    enum EChoice { Keep, Overwrite, Rename } choice;
    // Null leaves the new-name field as the window filled it. An empty string is something else:
    // it clears the field, and the entry added then ends up as "(no name)".
    const wchar_t* name;  // typed for Rename
    // wxID_OK carries out the checked choice. Both wxID_ABORT and wxID_CANCEL make AddSong report
    // an abort, whichever button is checked.
    int result;           // what ShowModal returns
};

// Replaces the window's own calls for dialogs, attention requests, pop-up menus, the drag loop and
// the clipboard, so that a command handler runs to its end with nobody at the screen. A test sets
// the answers before the command and reads the records after it. The records pile up from one
// command to the next, so a test that loops over rows has to clear those it checks.
class TestFrame : public BookTestFrame {
public:
    // One answer is taken from the front for each showing. A showing with an empty queue fails the
    // test, and an answer left over means that an expected question was not asked, which is why
    // several tests check that the queue ends up empty.
    std::deque<SConflictAnswer> answers;
    // Shows the name conflict dialog itself (answered by the test's modal
    // actions) instead of answering from the queue.
    bool realConflictDialog = false;
    // What the new-name field held as each showing began.
    std::vector<wxString> conflictFields;
    // Counts the showings answered from the queue and those run for real alike.
    int conflictShowings = 0;
    // Grows by one for each showing whose dialog has a static text among its direct children, so
    // its size can be compared with the number of showings.
    std::vector<wxString> conflictMessages;
    // Per showing: whether another name could be chosen, and the note why not.
    std::vector<bool> renameOffered;
    // An empty string stands for a note line that was hidden. Like renameOffered, this is filled
    // only when the answer comes from the queue, since the real dialog is run before these lines
    // are reached.
    std::vector<wxString> conflictNotes;
    int attentionRequests = 0;
    // One inner vector for each list message box shown, with the text of the grid's first column
    // from top to bottom.
    std::vector<std::vector<wxString>> listMessages;
    // Borrowed from the caller and not deleted here. The right-click test sets it back to null
    // before each click, so that a menu recorded earlier cannot pass for the new one.
    wxMenu* poppedMenu = nullptr;
    // In the coordinates of the frame, not of the list clicked or of the screen.
    wxPoint poppedAt;
    // Runs in place of the toolkit's drag loop, while the source's drag handler is still on the
    // stack. That is the moment at which a test has to send drag and drop events if the window is
    // to know that the drag is its own.
    std::function<void(ResDataObject&)> duringDrag;
    bool realDrag = false;  // run the toolkit's own drag loop
    // Filled for real drags only, and only after the toolkit's loop has returned. The mouse test
    // relies on this: a vector no longer empty means that the drag has ended.
    std::vector<wxDragResult> dragResults;
    // Without a value the real clipboard is asked. A value fixes the answer, which makes the
    // states of the Paste items independent of what the X clipboard happens to hold.
    std::optional<bool> clipboardOffers;
    // What the clipboard makes of the data handed to it (Taken: the real
    // clipboard decides).
    using frmTDEdit::EClipboardPut;
    EClipboardPut clipboardAnswer = EClipboardPut::Taken;

    // The frame keeps the view, so the pointer is good only as long as the frame lives.
    TDTuneDeckView* GetDataView() const { return dataView.get(); }
    wxCheckBox* GetFilterCheck() const { return filterCheck; }
    wxStaticText* GetFilteredCount() const { return filteredCountLabel; }
    // Entries "Held 1", "Held 2" ... added straight into the store, in one
    // batch, until the book has room for only `room` more.
    std::vector<SongPtr> FillBook(size_t room)
    {
        std::vector<SongPtr> held;
        songsStore->BeginBatch();
        // The loop counts from an empty book, so callers clear it first. With a capacity of 3000
        // and room for 1, the last n is 2999, because 2999 + 1 still fits; with room for 0 it is
        // 3000. Adding on the left side also avoids subtracting unsigned numbers, which would wrap
        // if room were larger than the capacity.
        for (size_t n = 1; n + room <= songsStore->GetCapacity(); ++n) {
            auto entry = std::make_shared<SingleTDSongStorage>(
                (L"Held " + std::to_wstring(n)).c_str(), kSongMidi, targetBank);
            entry->ClearModified();
            // Leaves the loop and not the function, so that EndBatch still closes the batch opened
            // above and the caller gets the entries taken so far.
            if (!songsStore->Add(entry)) {
                ADD_FAILURE() << "the book took only " << held.size();
                break;
            }
            held.push_back(entry);
        }
        songsStore->EndBatch();
        RefreshViews();
        return held;
    }

protected:
    // Decides by the type of the dialog. A name conflict is answered from the queue or run for
    // real, a list message box is recorded and closed with OK, and anything else is a test
    // failure. Only the call to the base class shows a dialog; in the other cases the caller gets
    // a result without one having opened.
    int RunModalDialog(wxDialog& dialog) override
    {
        if (auto* conflict = dynamic_cast<frmNameConflict*>(&dialog)) {
            // Comes before any check, so that a showing the test has no answer for is counted too.
            ++conflictShowings;
            // The dialog's message: its first static text.
            for (wxWindow* child : conflict->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                    // GetLabelText gives the label without its mnemonic marks, so the tests
                    // compare the text as the user reads it.
                    conflictMessages.push_back(text->GetLabelText());
                    break;
                }
            conflictFields.push_back(conflict->newName->GetValue());
            // Returns before the queue is touched. In this mode a ModalActions object set up by
            // the test has to end the dialog, and the answers, renameOffered and conflictNotes are
            // left alone.
            if (realConflictDialog) return frmTDEdit::RunModalDialog(dialog);
            renameOffered.push_back(conflict->renameChoice->IsEnabled());
            conflictNotes.push_back(conflict->noteLine->IsShown() ? conflict->noteLine->GetLabel()
                                                                  : wxString());
            // The abort ends the whole batch being added, so one unexpected conflict gives one
            // failure and not another for each conflict after it.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected name conflict";
                return wxID_ABORT;
            }
            // Copied and not referenced, because pop_front destroys the element while its fields
            // are still needed below.
            const SConflictAnswer answer = answers.front();
            answers.pop_front();
            wxRadioButton* choice = answer.choice == SConflictAnswer::Keep ? conflict->keepChoice
                                    : answer.choice == SConflictAnswer::Overwrite
                                        ? conflict->overwriteChoice
                                        : conflict->renameChoice;
            // SetValue on a radio button sends no event, so whatever the dialog does on a click
            // does not run here. The window's code sees only the state of the buttons and of the
            // field when the call returns.
            choice->SetValue(true);
            // ChangeValue sets the text without sending a text event, in line with the radio
            // button above.
            if (answer.name) conflict->newName->ChangeValue(answer.name);
            return answer.result;
        }
        if (auto* box = dynamic_cast<ListMessageBox*>(&dialog)) {
            std::vector<wxString> items;
            for (int row = 0; row < box->GetGrid()->GetNumberRows(); ++row)
                items.push_back(box->GetGrid()->GetCellValue(row, 0));
            listMessages.push_back(items);
            return wxID_OK;
        }
        // A dialog the test did not foresee would wait for a user who is not there. Returning at
        // once turns the hang into a failure that can be read.
        ADD_FAILURE() << "unexpected dialog";
        return wxID_CANCEL;
    }
    void RequestAttention() override { ++attentionRequests; }
    // Only records, since a real pop-up would run a loop of its own until somebody closed the
    // menu.
    void PopupContextMenu(wxMenu* menu, const wxPoint& framePoint) override
    {
        poppedMenu = menu;
        poppedAt = framePoint;
    }
    wxDragResult RunDragLoop(ResDataObject& data) override
    {
        // realDrag goes before duringDrag. The result is stored after the base class has returned,
        // that is, after the button was released and the drop was handled.
        if (realDrag) {
            dragResults.push_back(frmTDEdit::RunDragLoop(data));
            return dragResults.back();
        }
        // The callback's own drag and drop events are finished when wxDragNone is returned. The
        // move tests still expect their rows in the new place, so the move cannot depend on the
        // result this function gives to the drag's source.
        if (duringDrag) duringDrag(data);
        return wxDragNone;
    }
    bool ClipboardHasResData() const override
    {
        return clipboardOffers ? *clipboardOffers : frmTDEdit::ClipboardHasResData();
    }
    EClipboardPut PutOnClipboard(std::unique_ptr<ResDataObject> data) override
    {
        // For any other answer the data is not passed on. It is destroyed with the unique_ptr when
        // the function returns, and the X clipboard keeps what it held.
        if (clipboardAnswer == EClipboardPut::Taken)
            return frmTDEdit::PutOnClipboard(std::move(data));
        return clipboardAnswer;
    }
};

// The state an update handler of the window gives an item.
struct SItemState {
    bool enabled;
    // Empty when the handler set no text, which is the case for items with a fixed label.
    wxString text;
};
// Sends the event the library sends when it refreshes menus and toolbars, and reads back what the
// handler wrote into it. Nothing on the screen changes, so a state can be asked for at any time.
SItemState UpdateState(wxWindow* frame, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    // An event nobody handled still has a default state. Without this check that default would be
    // taken for the handler's answer.
    EXPECT_TRUE(event.GetSetEnabled()) << "no update handler for " << id;
    return {event.GetEnabled(), event.GetSetText() ? event.GetText() : wxString()};
}
bool Enabled(wxWindow* frame, int id) { return UpdateState(frame, id).enabled; }

// Drives a command by its identifier, as choosing the menu item would. The call is synchronous:
// once it returns, the handler has finished, together with any dialog it ran, so the tests can
// check the outcome on the next line.
void Command(wxWindow* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

void Focus(wxWindow* window)
{
    // From now on the application's question for the focused window is answered with this one. The
    // keyboard focus itself does not move, so the command tests do not depend on the window
    // manager. Null plays the case where no window of the program has the focus.
    SetFocusHandler([window] { return window; });
}

// A data object as it arrives from the clipboard or a drop: the entries
// sent, rendered, and read back with the sender's process identifier.
std::unique_ptr<ResDataObject> Received(const std::vector<SongPtr>& entries, uint32_t processId,
                                        CProductVersion* version)
{
    ResDataObject sent;
    for (const SongPtr& entry : entries) sent.AddResource(entry);
    const wxDataFormat format = ResDataObject::GetResDataFormat();
    std::vector<uint8_t> block(sent.GetDataSize(format));
    EXPECT_FALSE(block.empty());
    EXPECT_TRUE(sent.GetDataHere(format, block.data()));
    // The first four bytes hold the sender's process identifier, low byte first: 0x00012345 is
    // written as 45, 23, 01, 00. Overwriting them lets this one process play both its own data,
    // which goes in without questions, and data from another program.
    block[0] = uint8_t(processId);
    block[1] = uint8_t(processId >> 8);
    block[2] = uint8_t(processId >> 16);
    block[3] = uint8_t(processId >> 24);
    auto received = std::make_unique<ResDataObject>();
    // Set before SetData, because the entries are read for this model. Under an older target a
    // style arrives without a performance that the target cannot read.
    received->SetTargetVersion(version);
    EXPECT_TRUE(received->SetData(format, block.size(), block.data()));
    return received;
}

// The number need not belong to a running process; it only has to differ from the own one. Adding
// one does that even at the largest 32-bit value, where the sum wraps to zero.
uint32_t OtherProcess() { return ResDataObject::GetCurrentProcessId() + 1; }

// Returned by value, so the result stays as it was when the list is changed afterwards.
std::vector<SongPtr> Songs(const ListPtr& list) { return list->GetEntries(); }

std::vector<std::wstring> Names(const std::vector<SongPtr>& entries)
{
    std::vector<std::wstring> names;
    // A null entry becomes a marker text, so that a hole in a list shows up in the comparison and
    // does not crash the test.
    for (const SongPtr& entry : entries) names.push_back(entry ? entry->GetName(0) : L"<null>");
    return names;
}

// Starts at -1, which the control takes as the place before the first row, and walks downwards.
// The rows therefore come in ascending order and can be compared with a plain vector.
std::vector<int> Selected(wxListCtrl* list)
{
    std::vector<int> rows;
    long item = -1;
    while ((item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        rows.push_back(int(item));
    return rows;
}

// Clears every row first and then sets those given, so an empty vector deselects everything. The
// mask names only the selected state, which leaves the focus mark of the rows alone. In the lists
// list a selection also changes which list is shown as the current one.
void SelectOnly(wxListCtrl* list, std::vector<int> rows)
{
    for (long item = 0; item < list->GetItemCount(); ++item)
        list->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    for (int row : rows) list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// A point inside the row, in the coordinates of the window drawing the rows
// (those of the generic control's hit test and of its drop target).
wxPoint RowPoint(wxListCtrl* list, int row)
{
    int flags = 0;
    const int height = list->GetClientSize().y;
    // The first y that hits the row is its upper edge. Going two pixels further down keeps the
    // point inside the row and away from the border with the row above.
    for (int y = 0; y < height; ++y)
        if (list->HitTest(wxPoint(8, y), flags) == row) return wxPoint(8, y + 2);
    // Reached for a row that is scrolled out of view or does not exist. The point returned only
    // lets the test run on to its end; the failure is recorded already.
    ADD_FAILURE() << "row " << row << " not shown";
    return wxPoint(8, 0);
}

// Gives each test a main window that is really on the screen, and takes it down again. The window
// lives entirely between the set-up and the tear-down of the base fixture.
class CommandsTest : public FixtureProductsTest {
protected:
    void SetUp() override
    {
        FixtureProductsTest::SetUp();
        // The result is kept as a plain pointer because a top-level window is destroyed by the
        // library after it is closed, never with delete.
        frame = CreateMainFrame<TestFrame>();
        ASSERT_NE(frame, nullptr);
        frame->SetSize(900, 700);
        frame->Show(true);
        // Placed by the window manager before a test turns points of the
        // lists into screen points: a window moved meanwhile would put them
        // elsewhere.
        ASSERT_TRUE(ShownOnScreen(frame));
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when an assertion in SetUp failed, so the frame may still
        // be null here.
        if (frame) {
            // Without this the close would meet a changed book and have a reason to ask about
            // saving.
            frame->SetModified(false);
            // Close only schedules the destruction of a top-level window. The weak reference turns
            // null once the frame is really gone, and only then may the base fixture be torn down.
            wxWeakRef<wxWindow> alive(frame);
            frame->Close(true);
            PumpUntil([&] { return !alive; });
        }
        FixtureProductsTest::TearDown();
    }
    // Empties the book without the save question.
    void Clear()
    {
        frame->SetModified(false);
        ASSERT_TRUE(frame->ClearAll());
    }
    // Asked anew for each use and not stored, because SetTarget changes the target bank and with
    // it the owner.
    CProductVersion* Version() const { return frame->GetTargetBank()->GetOwner(); }
    // Finds the list's row by identity, not by name, and selects it as a user would.
    // SetCurrentList is called as well, so the outcome does not rest on the selection event, which
    // a row already selected need not send.
    void ShowList(const ListPtr& list)
    {
        for (long row = 0; row < frame->GetListsList()->GetItemCount(); ++row)
            if (ListsItemData::Get(frame->GetListsList(), row) == list) {
                frame->GetListsList()->Select(row, true);
                PumpUntilSettled();
            }
        frame->SetCurrentList(list);
        frame->UpdateCounters();
    }

    TestFrame* frame = nullptr;
};

// ---------------------------------------------------------------------------
// Menus and states

struct SExpectedItem {
    int id;  // 0 separator
    const char* label;
    int submenuOf;  // the submenu item holding it, 0 for the menu itself
};

// Flattens the menu depth first, so that the items of a submenu come right after the item holding
// them, and compares that sequence with the table. Labels are checked during the walk; the number
// and the order of the items are checked at the end.
void ExpectMenu(wxMenu* menu, const std::vector<SExpectedItem>& expected)
{
    std::vector<SExpectedItem> found;
    // Kept in a std::function so that the lambda can call itself for submenus.
    std::function<void(wxMenu*, int)> walk = [&](wxMenu* walked, int owner) {
        for (wxMenuItem* item : walked->GetMenuItems()) {
            found.push_back({item->IsSeparator() ? 0 : item->GetId(), nullptr, owner});
            found.back().label = nullptr;
            EXPECT_EQ(item->GetHelp(), "");
            EXPECT_FALSE(item->IsCheckable());
            if (!item->IsSeparator()) {
                const SExpectedItem* want = nullptr;
                // The owner has to match as well as the identifier, so an item that slipped into
                // the wrong submenu finds no row and fails by its number.
                for (const SExpectedItem& row : expected)
                    if (row.id == item->GetId() && row.submenuOf == owner) want = &row;
                ASSERT_NE(want, nullptr) << item->GetId();
                EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(want->label)) << item->GetId();
            }
            if (item->GetSubMenu()) walk(item->GetSubMenu(), item->GetId());
        }
    };
    walk(menu, 0);
    // Ends the check when the sizes differ, since the loop below indexes both vectors with the
    // same position.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].id, expected[i].id) << i;
        EXPECT_EQ(found[i].submenuOf, expected[i].submenuOf) << i;
    }
}

TEST_F(CommandsTest, ContextMenusFollowTheirTables)
{
    // Most identifiers are written as numbers and not as constants, so a constant whose value
    // changes makes the test fail. A submenu's rows follow its own row: 5117 comes first, then its
    // three items with 5117 as their owner.
    ExpectMenu(frame->GetContextMenu(EContextMenu::DataList),
               {
                   // clang-format off
                                                        {10101, "&Edit", 0},
                                                        {5117, "New Entry", 0},
                                                        {10102, "Style\tCtrl+N", 5117},
                                                        {10103, "MIDI\tCtrl+Shift+N", 5117},
                                                        {10104, "MP3\tAlt+N", 5117},
                   // clang-format on
                   {0, nullptr, 0},
                   // clang-format off
                                                        {10105, "Cut\tCtrl+X", 0},
                                                        {10106, "Copy\tCtrl+C", 0},
                                                        {10107, "Paste\tCtrl+V", 0},
                                                        {10108, "Delete\tDel", 0},
                                                        {10109, "Select All\tCtrl+A", 0},
                   // clang-format on
                   {0, nullptr, 0},
                   {ID_CONTEXT_SORT_BY, "Sort by", 0},
                   {ID_CONTEXT_COLUMNS, "Columns", 0},
               });
    ExpectMenu(frame->GetContextMenu(EContextMenu::ListsList),
               {
                   // clang-format off
                                                         {10201, "&Edit", 0},
                                                         {10202, "New List\tCtrl+L", 0},
                                                         {10203, "Delete\tDel", 0},
                   // clang-format on
                   {0, nullptr, 0},
                   // clang-format off
                                                         {10204, "Move &Up\tCtrl+Up", 0},
                                                         {10205, "Move &Down\tCtrl+Down", 0},
                   // clang-format on
               });
    // Offers the same commands as the book's menu under identifiers of its own, 10302 to 10304
    // where the book has 10102 to 10104. That is how a handler can tell which list a context
    // command is meant for, whatever has the focus.
    ExpectMenu(frame->GetContextMenu(EContextMenu::CurrentList),
               {
                   // clang-format off
                                                           {10301, "&Edit", 0},
                                                           {5117, "New Entry", 0},
                                                           {10302, "Style\tCtrl+N", 5117},
                                                           {10303, "MIDI\tCtrl+Shift+N", 5117},
                                                           {10304, "MP3\tAlt+N", 5117},
                   // clang-format on
                   {0, nullptr, 0},
                   // clang-format off
                                                           {10305, "Cut\tCtrl+X", 0},
                                                           {10306, "Copy\tCtrl+C", 0},
                                                           {10307, "Paste\tCtrl+V", 0},
                                                           {10308, "Delete\tDel", 0},
                                                           {10309, "Select All\tCtrl+A", 0},
                   // clang-format on
                   {0, nullptr, 0},
                   // clang-format off
                                                           {10310, "Move &Up\tCtrl+Up", 0},
                                                           {10311, "Move &Down\tCtrl+Down", 0},
                   // clang-format on
                   {0, nullptr, 0},
                   {ID_CONTEXT_COLUMNS, "Columns", 0},
               });
    // Each build is a new menu the caller owns.
    std::unique_ptr<wxMenu> again(BuildContextMenu(EContextMenu::ListsList));
    EXPECT_NE(again.get(), frame->GetContextMenu(EContextMenu::ListsList));
    // Three commands, one separator and two moves. Separators count as items here.
    EXPECT_EQ(again->GetMenuItemCount(), 6u);
}

TEST_F(CommandsTest, EditMenuStatesPerFocusSelectionAndClipboard)
{
    for (const wchar_t* name : {L"A", L"B", L"C"}) frame->Entry(name);
    auto list = frame->AddList(L"Set", {frame->BookEntry(L"A"), frame->BookEntry(L"B")});
    // Two rows as well: selecting it shows it as the current list.
    frame->AddList(L"Other", {frame->BookEntry(L"C"), frame->BookEntry(L"A")});
    frame->RefreshViews();
    ShowList(list);
    wxListCtrl* data = frame->GetDataList();
    wxListCtrl* current = frame->GetCurrentListControl();
    wxListCtrl* lists = frame->GetListsList();
    // Some control of the window that is none of the three lists, used for the rows where the
    // focus is in the window but on nothing that can be cut, copied or deleted.
    wxWindow* button = frame->FindWindow(ID_MENU_FILTER);

    // DataRows is the inner window that draws the rows of the book's report. With the focus there
    // the commands have to act as they do with the focus on the report itself. None means that no
    // window of the program has the focus.
    enum EFocus { Data, DataRows, Current, Lists, Other, None };
    struct Row {
        const char* name;
        EFocus focus;
        // Rows selected in each of the three lists. Lists without the focus are often given a
        // selection too, to show that the main menu ignores it.
        std::vector<int> data, current, lists;
        bool clipboard;
        // Cut, Copy, Paste, Delete, Move Up, Move Down
        bool cut, copy, paste, del, up, down;
    };
    // clang-format off
    const Row rows[] = {
        {"data, one selected", Data, {0}, {}, {}, false, true, true, false, true, false, false},
        {"data rows window, two", DataRows, {0, 2}, {}, {}, true, true, true, true, true, false, false},
        {"data, none selected", Data, {}, {0}, {0}, true, false, false, true, false, false, false},
        // A row moves only where there is a row to go to: the first one not
        // up, the last one not down.
        {"current, the last", Current, {0}, {1}, {}, false, true, true, false, true, true, false},
        {"current, the first", Current, {0}, {0}, {}, false, true, true, false, true, false, true},
        {"current, two", Current, {}, {0, 1}, {}, false, true, true, false, true, false, false},
        {"current, none", Current, {0}, {}, {0}, false, false, false, false, false, false, false},
        {"lists, the first", Lists, {0}, {0}, {0}, false, false, false, false, true, false, true},
        {"lists, the last", Lists, {0}, {0}, {1}, false, false, false, false, true, true, false},
        {"lists, none", Lists, {0}, {0}, {}, true, false, false, true, false, false, false},
        {"a button", Other, {0}, {0}, {0}, true, false, false, true, false, false, false},
        {"no focus", None, {0}, {0}, {0}, false, false, false, false, false, false, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The list selected in the lists list is the one the current list
        // shows: it comes first.
        SelectOnly(lists, row.lists);
        SelectOnly(data, row.data);
        SelectOnly(current, row.current);
        wxWindow* focus = row.focus == Data       ? static_cast<wxWindow*>(data)
                          : row.focus == DataRows ? frame->GetDataList()->GetRowsWindow()
                          : row.focus == Current  ? static_cast<wxWindow*>(current)
                          : row.focus == Lists    ? static_cast<wxWindow*>(lists)
                          : row.focus == Other    ? button
                                                  : nullptr;
        Focus(focus);
        // Set for each row, so the real X clipboard plays no part in this test.
        frame->clipboardOffers = row.clipboard;
        EXPECT_EQ(Enabled(frame, ID_MENU_CUT), row.cut);
        EXPECT_EQ(Enabled(frame, ID_MENU_COPY), row.copy);
        // Follows the clipboard alone in each row of the table, even with the focus on a button.
        // The command itself then does nothing there, which the clipboard test checks.
        EXPECT_EQ(Enabled(frame, ID_MENU_PASTE), row.paste);
        EXPECT_EQ(Enabled(frame, ID_MENU_DELETE), row.del);
        // Moves need exactly one selected row. With both rows of the current list selected,
        // neither direction is on, although Cut, Copy and Delete are.
        EXPECT_EQ(Enabled(frame, ID_MENU_MOVE_UP), row.up);
        EXPECT_EQ(Enabled(frame, ID_MENU_MOVE_DOWN), row.down);
        // The context menus look at their own list's selection and the
        // clipboard only, whatever has the focus.
        const bool anyData = !row.data.empty();
        const bool anyCurrent = !row.current.empty();
        for (int id : {ID_DATA_EDIT, ID_DATA_CUT, ID_DATA_COPY, ID_DATA_DELETE})
            EXPECT_EQ(Enabled(frame, id), anyData) << id;
        for (int id : {ID_CURRENT_EDIT, ID_CURRENT_CUT, ID_CURRENT_COPY, ID_CURRENT_DELETE})
            EXPECT_EQ(Enabled(frame, id), anyCurrent) << id;
        // Both lists hold two rows: one selected row moves up unless it is
        // the first, down unless it is the last.
        const bool oneCurrent = row.current.size() == 1;
        EXPECT_EQ(Enabled(frame, ID_CURRENT_MOVE_UP), oneCurrent && row.current[0] == 1);
        EXPECT_EQ(Enabled(frame, ID_CURRENT_MOVE_DOWN), oneCurrent && row.current[0] == 0);
        // Editing and deleting a list need exactly one selected list, whereas the commands on
        // entries above take one or more.
        for (int id : {ID_LISTS_EDIT, ID_LISTS_DELETE})
            EXPECT_EQ(Enabled(frame, id), row.lists.size() == 1) << id;
        const bool oneList = row.lists.size() == 1;
        EXPECT_EQ(Enabled(frame, ID_LISTS_MOVE_UP), oneList && row.lists[0] == 1);
        EXPECT_EQ(Enabled(frame, ID_LISTS_MOVE_DOWN), oneList && row.lists[0] == 0);
        for (int id : {ID_DATA_PASTE, ID_CURRENT_PASTE})
            EXPECT_EQ(Enabled(frame, id), row.clipboard) << id;
    }
}

TEST_F(CommandsTest, ExportCurrentListItemNamesTheSelectedList)
{
    // A name's "&" shows as itself: the label doubles it, so that it marks
    // no mnemonic.
    struct Row {
        const wchar_t* name;
        const char* label;  // as the update handler gives it
        const char* shown;  // as the menu shows it
    };
    // The last row shows the doubling most plainly: the two characters of the name become four in
    // the label, and GetItemLabelText halves them again. It also drops the single mark in
    // "E&xport" and the shortcut after the tab.
    const Row rows[] = {
        {L"Evening", "E&xport List 'Evening'\tCtrl+Shift+E", "Export List 'Evening'"},
        {L"Rock & Roll", "E&xport List 'Rock && Roll'\tCtrl+Shift+E", "Export List 'Rock & Roll'"},
        {L"&&", "E&xport List '&&&&'\tCtrl+Shift+E", "Export List '&&'"},
    };
    // Added in table order, so that a row's index in the table is also its row in the lists list.
    for (const Row& row : rows) frame->AddList(row.name);
    for (size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(wxString(row.name).utf8_string());
        SelectOnly(frame->GetListsList(), {static_cast<int>(index)});
        SItemState state = UpdateState(frame, ID_MENU_EXPORT_CURRENT_LIST);
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.text, row.label);
        // The menu item itself takes the label when the library refreshes it.
        frame->UpdateWindowUI();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(ID_MENU_EXPORT_CURRENT_LIST);
        EXPECT_EQ(item->GetItemLabel(), row.label);
        EXPECT_EQ(item->GetItemLabelText(), row.shown);
        // With nothing selected the neutral text has to come back, or the item would go on naming
        // a list that it no longer exports.
        SelectOnly(frame->GetListsList(), {});
        state = UpdateState(frame, ID_MENU_EXPORT_CURRENT_LIST);
        EXPECT_FALSE(state.enabled);
        EXPECT_EQ(state.text, "E&xport Current List\tCtrl+Shift+E");
    }
}

TEST_F(CommandsTest, RightClickSelectionRule)
{
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) frame->Entry(name);
    frame->RefreshViews();
    // Fixed to no, so that the Paste item can be expected to be off after each click.
    frame->clipboardOffers = false;
    Lumora::Pellis::wxVirtualReport* data = frame->GetDataList();
    wxWindow* rows = data->GetRowsWindow();
    auto screen = [&](int row) { return rows->ClientToScreen(RowPoint(data, row)); };
    // Puts the real focus query in place, because this test checks the keyboard focus that the
    // pop-up gives to its list. A fixed answer as set by Focus would hide a failure there.
    SetFocusHandler([] { return wxWindow::FindFocus(); });
    // The pop-up puts the focus on its list: the window must have the
    // keyboard for that.
    ASSERT_TRUE(FocusedOnScreen(frame));

    struct Row {
        const char* name;
        std::vector<int> before;
        int clicked;  // -1: below the rows
        std::vector<int> after;
    };
    // A click on a selected row keeps the whole selection, so that the menu acts on all of it. A
    // click on another row selects that row alone, and one below the rows selects nothing, which
    // turns the entry commands off.
    const Row cases[] = {
        {"unselected row among selected ones", {0, 2}, 1, {1}},
        {"selected row among several", {0, 2, 3}, 2, {0, 2, 3}},
        {"below the rows", {1, 3}, -1, {}},
    };
    for (const Row& row : cases) {
        SCOPED_TRACE(row.name);
        SelectOnly(data, row.before);
        frame->poppedMenu = nullptr;
        // Four pixels above the lower edge of the rows window. The window is far higher than the
        // four rows need, so this point lies below the last one.
        const wxPoint at = row.clicked >= 0
                               ? screen(row.clicked)
                               : rows->ClientToScreen(wxPoint(8, rows->GetClientSize().y - 4));
        // A context menu event carries screen coordinates. It is sent from the inner rows window,
        // where a right click arrives, but with the identifier of the list around it.
        wxContextMenuEvent click(wxEVT_CONTEXT_MENU, data->GetId(), at);
        click.SetEventObject(rows);
        rows->ProcessWindowEvent(click);
        EXPECT_EQ(Selected(data), row.after);
        EXPECT_EQ(frame->poppedMenu, frame->GetContextMenu(EContextMenu::DataList));
        EXPECT_EQ(frame->poppedAt, frame->ScreenToClient(at));
        // A change of focus goes through the window manager and arrives later, so it is waited for
        // and not read at once.
        EXPECT_TRUE(PumpUntil([&] { return frame->GetFocusedList() == data; }, kWindowManagerMs));
        for (int id : {ID_DATA_EDIT, ID_DATA_CUT, ID_DATA_COPY, ID_DATA_DELETE})
            EXPECT_EQ(Enabled(frame, id), !row.after.empty()) << id;
        EXPECT_FALSE(Enabled(frame, ID_DATA_PASTE));
    }
    // The lists list pops up its own menu.
    frame->AddList(L"L1");
    wxListCtrl* lists = frame->GetListsList();
    frame->ShowPopupMenu(lists, lists->ClientToScreen(wxPoint(5, 5)),
                         frame->GetContextMenu(EContextMenu::ListsList));
    EXPECT_EQ(frame->poppedMenu, frame->GetContextMenu(EContextMenu::ListsList));
    EXPECT_EQ(frame->ListToFramePoint(lists, wxPoint(3, 4)),
              frame->ScreenToClient(lists->ClientToScreen(wxPoint(3, 4))));
}

// ---------------------------------------------------------------------------
// Adding entries

TEST_F(CommandsTest, AddSongPerConflictAnswerAndNumberClash)
{
    // Says who already holds the incoming entry's number: nobody (50), the uninvolved entry Other
    // (9), or Taken, the entry an overwrite replaces (5).
    enum EClash { NoClash, ClashWithOther, ClashWithReplaced };
    struct Row {
        const char* name;
        // Also decides the incoming name: with at least one answer the entry is called Taken and
        // collides, with none it is called New.
        std::vector<SConflictAnswer> answers;
        EClash clash;
        bool aborts;
        bool keepsExisting;
        // Null for the rows that abort; the loop moves on to the next row before it would be
        // compared.
        const wchar_t* resultName;
        // A number held by another entry is not taken over, and the newcomer gets 0. A renamed
        // entry asking for 5 gets 0 too, since Taken is still there with it. An overwrite takes
        // the number of the entry it replaces, so it ends with 5 even when it came with 50 or 9.
        uint32_t resultNumber;
        // The book starts with Taken and Other. A third entry appears only when the incoming one
        // is added under a name of its own.
        size_t bookCount;
    };
    // clang-format off
    const Row rows[] = {
        {"no conflict", {}, NoClash, false, false, L"New", 50, 3},
        {"no conflict, number taken", {}, ClashWithOther, false, false, L"New", 0, 3},
        {"keep", {{SConflictAnswer::Keep, nullptr, wxID_OK}}, NoClash, false, true, L"Taken", 5, 2},
        {"overwrite", {{SConflictAnswer::Overwrite, nullptr, wxID_OK}}, NoClash, false, false, L"Taken", 5, 2},
        {"overwrite, number of another", {{SConflictAnswer::Overwrite, nullptr, wxID_OK}}, ClashWithOther,
         false, false, L"Taken", 5, 2},
        {"overwrite, number of the replaced", {{SConflictAnswer::Overwrite, nullptr, wxID_OK}},
         ClashWithReplaced, false, false, L"Taken", 5, 2},
        {"rename", {{SConflictAnswer::Rename, L"Fresh", wxID_OK}}, NoClash, false, false, L"Fresh", 50, 3},
        {"rename, number taken", {{SConflictAnswer::Rename, L"Fresh", wxID_OK}}, ClashWithReplaced, false,
         false, L"Fresh", 0, 3},
        {"rename to a taken name, then a free one",
         {{SConflictAnswer::Rename, L"Other", wxID_OK}, {SConflictAnswer::Rename, L"", wxID_OK}},
         NoClash, false, false, L"(no name)", 50, 3},
        {"cancel", {{SConflictAnswer::Keep, nullptr, wxID_ABORT}}, NoClash, true, false, nullptr, 0, 2},
        {"closed otherwise, rename checked", {{SConflictAnswer::Rename, L"Other", wxID_CANCEL}}, NoClash,
         true, false, nullptr, 0, 2},
        {"taken name, then cancel", {{SConflictAnswer::Rename, L"Other", wxID_OK}, {SConflictAnswer::Rename, L"Other", wxID_ABORT}},
         NoClash, true, false, nullptr, 0, 2},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        SongPtr taken = frame->Entry(L"Taken", 5);
        SongPtr other = frame->Entry(L"Other", 9);
        const bool conflicts = !row.answers.empty();
        auto incoming = std::make_shared<SingleTDSongStorage>(conflicts ? L"Taken" : L"New",
                                                              kSongMidi, frame->GetTargetBank());
        incoming->SetSelectionNumber(row.clash == ClashWithOther      ? 9
                                     : row.clash == ClashWithReplaced ? 5
                                                                      : 50);
        frame->answers.assign(row.answers.begin(), row.answers.end());
        frame->conflictShowings = 0;
        frame->conflictMessages.clear();
        bool abort = false;
        SongPtr result = frame->AddSong(incoming, abort);
        // A rename to a name that is taken as well leads to another showing, so there is one
        // showing per answer. The later showing still speaks of Taken, the name that began the
        // conflict, and not of the name typed in between.
        EXPECT_EQ(frame->conflictShowings, int(row.answers.size()));
        // Each showing names the entry it asks about.
        EXPECT_EQ(frame->conflictMessages,
                  std::vector<wxString>(row.answers.size(),
                                        "A Resource with the same name already exists: 'Taken'"));
        EXPECT_TRUE(frame->answers.empty());
        EXPECT_EQ(abort, row.aborts);
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), row.bookCount);
        // The entry already in the book keeps its number in each row, also when the incoming one
        // asks for the same 9.
        EXPECT_EQ(other->GetSelectionNumber(), 9u);
        if (row.aborts) {
            EXPECT_EQ(result, nullptr);
            // Compares pointers: after an abort the very same object is still in the book, not an
            // equal one put back.
            EXPECT_EQ(frame->BookEntry(L"Taken"), taken);
            continue;
        }
        ASSERT_NE(result, nullptr);
        // With Keep the caller gets the book's entry, which it can then use in place of the
        // incoming one, for example in a list. Otherwise the incoming object itself goes into the
        // book, not a copy of it.
        EXPECT_EQ(result, row.keepsExisting ? taken : incoming);
        EXPECT_EQ(result->GetName(0), row.resultName);
        EXPECT_EQ(result->GetSelectionNumber(), row.resultNumber);
        EXPECT_EQ(frame->GetSongsStore()->IndexOf(result.get()) != -1, true);
        // An entry added or put in place of another counts as changed; one that was merely kept
        // does not.
        EXPECT_EQ(result->IsModified(), !row.keepsExisting);
    }

    // The user's attention is asked for only while the focus is elsewhere
    // than this window (the data came from another program).
    for (wxWindow* focus :
         {static_cast<wxWindow*>(frame->GetDataList()), static_cast<wxWindow*>(nullptr)}) {
        SCOPED_TRACE(focus ? "focus in the window" : "focus elsewhere");
        Focus(focus);
        frame->attentionRequests = 0;
        // The last row of the table ended in an abort, so Taken is still in the book and each of
        // the two adds asks exactly once.
        frame->answers = {{SConflictAnswer::Keep, nullptr, wxID_OK}};
        bool abort = false;
        (void)frame->AddSong(
            std::make_shared<SingleTDSongStorage>(L"Taken", kSongMidi, frame->GetTargetBank()),
            abort);  // only the attention request is checked
        EXPECT_EQ(frame->attentionRequests, focus ? 0 : 1);
    }
    frame->SetModified(false);
}

TEST_F(CommandsTest, BatchCancelledMidway)
{
    struct Row {
        const char* name;
        bool intoList;
    };
    for (const Row& row : {Row{"into the book", false}, Row{"into the current list", true}}) {
        SCOPED_TRACE(row.name);
        Clear();
        // Two of the five incoming names are taken, so there would be a second question if the
        // first did not end the batch.
        frame->Entry(L"Two");
        frame->Entry(L"Four");
        ListPtr list = frame->AddList(L"Set");
        frame->RefreshViews();
        ShowList(list);
        std::vector<SongPtr> sent;
        for (const wchar_t* name : {L"One", L"Two", L"Three", L"Four", L"Five"})
            sent.push_back(
                std::make_shared<SingleTDSongStorage>(name, kSongMidi, frame->GetTargetBank()));
        // The foreign process identifier matters: entries marked as this program's own would be
        // taken without the question that this test cancels.
        auto data = Received(sent, OtherProcess(), Version());
        ASSERT_EQ(data->GetResourceCount(), 5u);
        // One goes in, then Two conflicts and is cancelled. One stays where it is, and Three, Four
        // and Five are not looked at any more. Only one answer is queued, so a question about Four
        // would fail the test.
        frame->answers = {{SConflictAnswer::Keep, nullptr, wxID_ABORT}};
        if (row.intoList) {
            frame->InsertIntoCurrentList(*data, -1);
            EXPECT_EQ(Names(Songs(list)), (std::vector<std::wstring>{L"One"}));
        } else {
            EXPECT_EQ(frame->AddSongsFromData(*data), 1u);
            // The added entry is what the book shows selected.
            EXPECT_EQ(Selected(frame->GetDataList()).size(), 1u);
        }
        // Two and Four from the start, plus One, which was added before the cancel. That one
        // addition is also why the book counts as modified.
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), 3u);
        EXPECT_NE(frame->GetSongsStore()->FindByName(L"One"), -1);
        EXPECT_EQ(frame->GetSongsStore()->FindByName(L"Three"), -1);
        EXPECT_TRUE(frame->IsModified());
    }
    frame->SetModified(false);
}

// A paste looks names up as an import does: names taken earlier in the same
// paste, by an overwrite or a rename, are found, into the book and into the
// current list alike.
TEST_F(CommandsTest, NamesTakenDuringAPasteAreFound)
{
    for (const bool intoList : {false, true}) {
        SCOPED_TRACE(intoList ? "into the current list" : "into the book");
        Clear();
        SongPtr old = frame->Entry(L"Song", 5);
        frame->Entry(L"Other");
        ListPtr list = frame->AddList(L"Set");
        frame->RefreshViews();
        ShowList(list);
        std::vector<SongPtr> sent;
        for (const wchar_t* name : {L"Song", L"Song", L"Song 2", L"Fresh", L"Fresh"})
            sent.push_back(
                std::make_shared<SingleTDSongStorage>(name, kSongMidi, frame->GetTargetBank()));
        auto data = Received(sent, OtherProcess(), Version());
        frame->conflictShowings = 0;
        // Five entries lead to four questions, since the first Fresh meets no taken name. The
        // third and fourth questions can come up only if names added earlier in the same paste are
        // already being looked up.
        frame->answers = {
            {SConflictAnswer::Overwrite, nullptr, wxID_OK},  // the first Song over the book's
            {SConflictAnswer::Rename, L"Song 2", wxID_OK},   // the second Song
            {SConflictAnswer::Keep, nullptr, wxID_OK},       // Song 2, the renamed Song
            {SConflictAnswer::Keep, nullptr, wxID_OK},       // the second Fresh
        };
        // The count covers all five entries, also the two answered with Keep, although the book
        // grows only from two entries to four.
        if (intoList)
            frame->InsertIntoCurrentList(*data, -1);
        else
            EXPECT_EQ(frame->AddSongsFromData(*data), 5u);
        EXPECT_EQ(frame->conflictShowings, 4);
        EXPECT_TRUE(frame->answers.empty());
        const auto* store = frame->GetSongsStore();
        EXPECT_EQ(Names(store->GetEntries()),
                  (std::vector<std::wstring>{L"Song", L"Other", L"Song 2", L"Fresh"}));
        // The overwriting entry takes the place of the old one, so the order of the book does not
        // change: index 0 still holds the name Song, but another object. The number 5 went over to
        // it, which the next check confirms.
        EXPECT_NE(store->GetAt(0), old);
        EXPECT_EQ(store->FindBySelectionNumber(5), 0);
        // Each incoming entry leaves one row in the list. Where the answer was Keep, that row
        // refers to the book's entry, so Song 2 and Fresh are listed twice but stored once.
        const std::vector<std::wstring> listed =
            intoList ? std::vector<std::wstring>{L"Song", L"Song 2", L"Song 2", L"Fresh", L"Fresh"}
                     : std::vector<std::wstring>{};
        EXPECT_EQ(Names(Songs(list)), listed);
    }
    frame->SetModified(false);
}

TEST_F(CommandsTest, ModifiedOnlyWhenSomethingChanged)
{
    struct Row {
        const char* name;
        bool intoList;
        int result;  // of the name conflict dialog, "Keep" checked
        bool modified;
    };
    // Keeping the existing entry leaves the book as it was, but in the current list it still adds
    // a row that refers to that entry. The same answer therefore counts as a change in one case
    // and not in the other.
    const Row rows[] = {
        {"kept, into the book", false, wxID_OK, false},
        {"kept, into the current list", true, wxID_OK, true},
        {"cancelled at once, into the book", false, wxID_ABORT, false},
        {"cancelled at once, into the current list", true, wxID_ABORT, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        frame->Entry(L"Taken");
        ListPtr list = frame->AddList(L"Set");
        frame->RefreshViews();
        ShowList(list);
        // Comes after the preparations, so that only the paste below can set the mark again.
        frame->SetModified(false);
        auto data = Received(
            {std::make_shared<SingleTDSongStorage>(L"Taken", kSongMidi, frame->GetTargetBank())},
            OtherProcess(), Version());
        frame->answers = {{SConflictAnswer::Keep, nullptr, row.result}};
        if (row.intoList)
            frame->InsertIntoCurrentList(*data, -1);
        else
            frame->AddSongsFromData(*data);
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
        // Among these rows, only the one that changes something puts an entry into the list.
        EXPECT_EQ(list->GetCount(), row.modified ? 1u : 0u);
        EXPECT_EQ(frame->IsModified(), row.modified);
    }
    frame->SetModified(false);
}

TEST_F(CommandsTest, PastedEntriesIntoTheCurrentList)
{
    SongPtr existing = frame->Entry(L"Known", 3);
    ListPtr list = frame->AddList(L"Set", {existing});
    frame->RefreshViews();
    ShowList(list);

    // Three entries from another program appended at the end, in order, and
    // selected; the taken name kept as the book's entry.
    std::vector<SongPtr> sent;
    for (const wchar_t* name : {L"Alpha", L"Known", L"Gamma"})
        sent.push_back(
            std::make_shared<SingleTDSongStorage>(name, kSongMidi, frame->GetTargetBank()));
    auto data = Received(sent, OtherProcess(), Version());
    frame->answers = {{SConflictAnswer::Keep, nullptr, wxID_OK}};
    SelectOnly(frame->GetCurrentListControl(), {});
    // A position of -1 means the end of the list.
    frame->InsertIntoCurrentList(*data, -1);
    EXPECT_EQ(Names(Songs(list)),
              (std::vector<std::wstring>{L"Known", L"Alpha", L"Known", L"Gamma"}));
    // The third row is the book's own object and not the entry that arrived under the same name,
    // so the list now refers to it twice.
    EXPECT_EQ(list->GetAt(2), existing);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 3u);
    // Exactly the three inserted rows, the kept entry among them. The row that was there before is
    // not selected.
    EXPECT_EQ(Selected(frame->GetCurrentListControl()), (std::vector<int>{1, 2, 3}));

    // Entries of this very program go in as the book's own, no question.
    auto own = Received({existing}, ResDataObject::GetCurrentProcessId(), Version());
    // Position 0 puts the row before all others. No conflict answer is queued at this point, so a
    // question about the taken name would fail the test.
    frame->InsertIntoCurrentList(*own, 0);
    EXPECT_EQ(list->GetAt(0), existing);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 3u);
    frame->SetModified(false);
}

// Entries sent by a program whose model is newer than the target: a style
// whose performance the target cannot read arrives without it, and is
// listed and left out as at opening, into the book and into the current list
// alike; a song and an empty entry go to any model.
TEST_F(CommandsTest, APasteLeavesOutAStyleWhosePerformanceTheTargetCannotRead)
{
    CBank* newest = frame->GetTargetBank();
    // The case needs a sender of generation 3 and a target below it. If the fixture's default
    // product changed, nothing would have to be left out and the test would prove nothing.
    ASSERT_EQ(newest->GetOwner()->GetPerformanceGeneration(), 3);
    const std::vector<SongPtr> sent{
        std::make_shared<SingleTDSongStorage>(L"Song", kSongMidi, newest),
        std::make_shared<SingleTDSongStorage>(L"Style", kSongStyle, newest),
        std::make_shared<SingleTDSongStorage>(L"Empty", kSongNone, newest)};
    for (uint8_t place = 0; place < sent.size(); ++place) {
        ASSERT_TRUE(sent[place]->SetBank(0));
        ASSERT_TRUE(sent[place]->SetPosition(place));
    }
    // The target is changed after the entries were made for the newer model. From here on
    // Version() gives the older one, and the data below is read for that.
    ASSERT_TRUE(frame->SetTarget(wxS("Fixture Gen2")));
    for (const bool intoList : {false, true}) {
        SCOPED_TRACE(intoList ? "into the current list" : "into the book");
        Clear();
        frame->listMessages.clear();
        ListPtr list = frame->AddList(L"Set");
        frame->RefreshViews();
        ShowList(list);
        auto data = Received(sent, OtherProcess(), Version());
        // All three arrive, the style as well. It is left out when the entries are added, not when
        // the data is read.
        ASSERT_EQ(data->GetResourceCount(), 3u);
        if (intoList)
            frame->InsertIntoCurrentList(*data, -1);
        else
            EXPECT_EQ(frame->AddSongsFromData(*data), 2u);
        // One message for the whole paste, with one line for each entry left out.
        EXPECT_EQ(frame->listMessages, (std::vector<std::vector<wxString>>{{wxS("Style")}}));
        EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"Song", L"Empty"}));
        if (intoList) EXPECT_EQ(Names(Songs(list)), (std::vector<std::wstring>{L"Song", L"Empty"}));
    }
    frame->SetModified(false);
}

// ---------------------------------------------------------------------------
// Drag and drop in the current list

TEST_F(CommandsTest, MovesDropsAndCopiesInTheCurrentList)
{
    std::vector<SongPtr> entries;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
        entries.push_back(frame->Entry(name));
    ListPtr list = frame->AddList(L"Set");
    ListPtr other = frame->AddList(L"Other");
    frame->RefreshViews();
    Lumora::Pellis::wxVirtualReport* current = frame->GetCurrentListControl();

    enum ESource { FromCurrent, FromOtherList, FromData };
    struct Row {
        const char* name;
        ESource source;
        // Rows of whichever list is dragged from. For a drag from the book they are not used;
        // there the view selects the first entry.
        std::vector<int> dragged;
        int dropRow;  // -1: below the rows
        // The result the toolkit would propose. A move is carried out only inside the same list;
        // from anywhere else the handler has to turn it into a copy, since the source must keep
        // its rows.
        wxDragResult suggested;
        wxDragResult allowed;  // what the drag handler answers
        // The drop row counts in the list as it stood before the move. B and C, rows 1 and 2,
        // dropped on row 4 land before E: A, D, B, C, E. With -1 they go to the end.
        std::vector<std::wstring> after;
        bool refused = false;  // the dropped data holds nothing the target takes
    };
    // clang-format off
    const Row rows[] = {
        {"move two rows before a later row", FromCurrent, {1, 2}, 4, wxDragMove, wxDragMove,
         {L"A", L"D", L"B", L"C", L"E"}},
        {"move a row before an earlier row", FromCurrent, {3}, 0, wxDragMove, wxDragMove,
         {L"D", L"A", L"B", L"C", L"E"}},
        {"move a row onto its own place", FromCurrent, {2}, 2, wxDragMove, wxDragMove,
         {L"A", L"B", L"C", L"D", L"E"}},
        {"move below the rows", FromCurrent, {0}, -1, wxDragMove, wxDragMove, {L"B", L"C", L"D", L"E", L"A"}},
        {"a move never loses a row", FromCurrent, {1, 2}, 4, wxDragMove, wxDragMove,
         {L"A", L"D", L"B", L"C", L"E"}, true},
        {"copy inside the list", FromCurrent, {0, 1}, 3, wxDragCopy, wxDragCopy,
         {L"A", L"B", L"C", L"A", L"B", L"D", L"E"}},
        {"move from another list copies", FromOtherList, {0}, 1, wxDragMove, wxDragCopy,
         {L"A", L"E", L"B", L"C", L"D", L"E"}},
        {"move from the book copies", FromData, {0}, 0, wxDragMove, wxDragCopy,
         {L"A", L"A", L"B", L"C", L"D", L"E"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        while (list->GetCount() > 0) EXPECT_TRUE(list->RemoveAt(0));
        for (const SongPtr& entry : entries) EXPECT_TRUE(list->Insert(entry, -1));
        while (other->GetCount() > 0) EXPECT_TRUE(other->RemoveAt(0));
        // The other list holds E alone, so a copy from its row 0 shows up as a second E.
        EXPECT_TRUE(other->Insert(entries[4], -1));
        wxWindow* source = nullptr;
        if (row.source == FromData) {
            frame->GetDataView()->select(entries[0]);
            source = frame->GetDataList();
        } else {
            ShowList(row.source == FromCurrent ? list : other);
            SelectOnly(current, row.dragged);
            source = current;
        }
        // Set at the very end of the callback. A failed assertion inside the lambda leaves only
        // the lambda, and a drag that did not start does not call it; in both cases this stays
        // false.
        bool dropped = false;
        frame->duringDrag = [&](ResDataObject& sent) {
            // Hovering over the lists list opens the list and drops the
            // selection: the move must still take the rows it began with.
            ShowList(list);
            SelectOnly(current, {});
            const wxPoint at = row.dropRow >= 0
                                   ? RowPoint(current, row.dropRow)
                                   : wxPoint(8, current->GetRowsWindow()->GetClientSize().y - 3);
            ResDataDragEvent drag(ID_CURRENT_LIST);
            drag.x = at.x;
            drag.y = at.y;
            // The handler reads the suggestion here and writes its decision into the same field.
            drag.result = row.suggested;
            frame->ProcessWindowEvent(drag);
            EXPECT_EQ(drag.result, row.allowed);
            const wxDataFormat format = ResDataObject::GetResDataFormat();
            std::vector<uint8_t> block(sent.GetDataSize(format));
            ASSERT_TRUE(sent.GetDataHere(format, block.data()));
            ResDataObject received;
            received.SetTargetVersion(Version());
            // Without SetData the object stays empty, as if nothing in it could be read. The rows
            // still have to move to their new place, so the move must work from what was dragged
            // and not from the data received.
            if (!row.refused) {
                ASSERT_TRUE(received.SetData(format, block.size(), block.data()));
            }
            // The event is given only the address of the object, which therefore has to live until
            // the event has been handled.
            ResDataDropEvent drop(&received, ID_CURRENT_LIST);
            drop.x = at.x;
            drop.y = at.y;
            // The drop goes on with what the drag handler allowed and not with the first
            // suggestion.
            drop.result = drag.result;
            frame->ProcessWindowEvent(drop);
            // The line that shows where the rows would land has to be gone once the drop is done.
            EXPECT_EQ(current->GetDropMarker(), -1);
            dropped = true;
        };
        wxListEvent begin(wxEVT_LIST_BEGIN_DRAG, source->GetId());
        begin.SetEventObject(source);
        // Runs the whole drag inside this one call: the handler collects the data, RunDragLoop
        // calls the callback above, and the drop is finished on return.
        source->ProcessWindowEvent(begin);
        EXPECT_TRUE(dropped);
        EXPECT_EQ(Names(Songs(list)), row.after);
        // The book's own entries, not copies.
        for (const SongPtr& entry : Songs(list))
            EXPECT_NE(frame->GetSongsStore()->IndexOf(entry.get()), -1);
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), 5u);
    }
    // The callback refers to variables of the loop that no longer exist, so it must not be called
    // after this point.
    frame->duringDrag = nullptr;
    EXPECT_TRUE(ScreenshotShowsWindow(frame, "frmTDEdit-after-drop"));
    frame->SetModified(false);
}

// The pointer and the keyboard through the X server's test extension, on
// the display GTK uses. wxUIActionSimulator yields after each event, which is
// refused inside the toolkit's drag loop (itself run from a yield); these
// calls only queue the events, which the loop then handles in their order.
class CXTestInput {
public:
    CXTestInput()
    {
        // RTLD_DEFAULT searches the libraries the process has already loaded, so neither the X
        // headers nor a link against the test extension is needed. The display comes from GDK,
        // which puts these events on the same connection as the toolkit's.
        display =
            reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"))();
        motion = reinterpret_cast<Motion>(dlsym(RTLD_DEFAULT, "XTestFakeMotionEvent"));
        button = reinterpret_cast<Button>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
        key = reinterpret_cast<Button>(dlsym(RTLD_DEFAULT, "XTestFakeKeyEvent"));
        keycode = reinterpret_cast<Keycode>(dlsym(RTLD_DEFAULT, "XKeysymToKeycode"));
        flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    }
    // Has to be checked before any other method is used, since those call through the pointers
    // without looking at them.
    bool IsOk() const { return display && motion && button && key && keycode && flush; }
    void Move(const wxPoint& screen)
    {
        // The screen number -1 stands for the screen the pointer is on, and the last argument asks
        // for no delay.
        motion(display, -1, screen.x, screen.y, 0);
        // Xlib collects requests in a buffer. Flushing sends them to the server at once, without
        // waiting for an answer as a synchronizing call would.
        flush(display);
    }
    void LeftButton(bool down)
    {
        // Button 1 is the left one. The flag says whether it goes down or up.
        button(display, 1, down, 0);
        flush(display);
    }
    void Control(bool down)
    {
        constexpr unsigned long kControlL = 0xffe3;  // XK_Control_L
        // The server wants a key code, which depends on the keyboard map, so the key symbol is
        // translated on the display in use.
        key(display, keycode(display, kControlL), down, 0);
        flush(display);
    }

private:
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using Button = int (*)(void*, unsigned int, int, unsigned long);
    using Keycode = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    // Untyped, as the X headers are not included; it is only passed through to the functions
    // below.
    void* display = nullptr;
    Motion motion = nullptr;
    Button button = nullptr;
    // Shares the type of the button function, because both take the display, a code, a pressed
    // flag and a delay.
    Button key = nullptr;
    Keycode keycode = nullptr;
    Flush flush = nullptr;
};

// Runs one step of input each time its timer fires, inside the drag loop as
// outside it, until the steps are used up.
class CInputScript : public wxTimer {
public:
    explicit CInputScript(std::vector<std::function<void()>> steps) : steps(std::move(steps)) {}
    bool Done() const { return next >= steps.size(); }
    void Notify() override
    {
        // Done becomes true with the last step, but the timer stops only at the firing after it. A
        // caller that stops waiting earlier has to stop the timer itself.
        if (Done()) {
            Stop();
            return;
        }
        // The index moves on before the step is called. If a step leads into a nested loop in
        // which the timer fires again, the next step runs and not the same one once more.
        steps[next++]();
    }

private:
    std::vector<std::function<void()>> steps;
    size_t next = 0;
};

// A real drag with the mouse in the current list, under the window manager:
// row 4 dropped onto row 1 moves it there; with Ctrl held it is copied.
TEST_F(CommandsTest, MouseDragMovesAndCtrlDragCopies)
{
    CXTestInput input;
    ASSERT_TRUE(input.IsOk());
    std::vector<SongPtr> entries;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
        entries.push_back(frame->Entry(name));
    ListPtr list = frame->AddList(L"Set");
    frame->RefreshViews();
    Lumora::Pellis::wxVirtualReport* current = frame->GetCurrentListControl();
    struct Row {
        const char* name;
        bool control;
        wxDragResult result;
        std::vector<std::wstring> after;
    };
    // D, at index 3, is dropped on index 0. The move leaves five rows with D in front; the copy
    // leaves six, because the D dragged stays where it was.
    const Row rows[] = {
        {"plain drag moves", false, wxDragMove, {L"D", L"A", L"B", L"C", L"E"}},
        {"Ctrl drag copies", true, wxDragCopy, {L"D", L"A", L"B", L"C", L"D", L"E"}},
    };
    frame->realDrag = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        while (list->GetCount() > 0) EXPECT_TRUE(list->RemoveAt(0));
        for (const SongPtr& entry : entries) EXPECT_TRUE(list->Insert(entry, -1));
        ShowList(list);
        SelectOnly(current, {});
        frame->Raise();
        // The wait below ends when a result appears, so one left from the row before would end it
        // too early.
        frame->dragResults.clear();
        // The pointer goes to the rows on the screen: they must be there.
        wxWindow* rowsWindow = current->GetRowsWindow();
        frame->SetSize(900, 700);
        ASSERT_TRUE(SizedOnScreen(frame, wxSize(900, 700)));
        ASSERT_TRUE(FocusedOnScreen(frame));
        // The rows window must be high enough to show rows 0 to 3, or RowPoint could not find the
        // one to drag.
        ASSERT_GT(rowsWindow->GetClientSize().y, 150);
        // The rows' place on the screen is taken as the pointer goes there.
        wxPoint from;
        wxPoint to;
        std::vector<std::function<void()>> steps;
        // Runs when the timer first fires and fills both points. The later steps hold references
        // to them, so they see the values found here and not those at the time the steps were put
        // together.
        steps.push_back([&] {
            from = rowsWindow->ClientToScreen(RowPoint(current, 3));
            to = rowsWindow->ClientToScreen(RowPoint(current, 0));
            input.Move(from);
        });
        steps.push_back([&] { input.LeftButton(true); });
        // Past the toolkit's drag threshold, then up to the first row.
        for (int step = 1; step <= 4; ++step)
            steps.push_back([&, step] { input.Move(from + wxPoint(4 * step, 0)); });
        // Ctrl goes down only after the pointer has moved 16 pixels with the button held. Held at
        // the press itself, it would make a Ctrl click, which lists commonly take as a change of
        // the selection.
        if (row.control) steps.push_back([&] { input.Control(true); });
        for (int step = 1; step <= 6; ++step)
            steps.push_back([&, step] {
                // Goes to the target row in six equal parts: from y 300 to y 240 it stops at 290,
                // 280 and so on to 240. Multiplying before dividing keeps rounding errors from
                // adding up, so the last part ends exactly at the target.
                input.Move(wxPoint(from.x + 16, from.y + (to.y - from.y) * step / 6));
            });
        // One more movement within the target row, so that the drop target gets an event at the
        // final place before the button is released.
        steps.push_back([&] { input.Move(to + wxPoint(12, 0)); });
        steps.push_back([&] { input.LeftButton(false); });
        // Released after the button, so that Ctrl is still held when the toolkit decides between
        // copy and move.
        if (row.control) steps.push_back([&] { input.Control(false); });
        CInputScript script(std::move(steps));
        // One step every 40 ms. The plain drag has 14 steps and takes a little over half a second,
        // the one with Ctrl has 16, so the limit of 15 seconds below is reached only when
        // something hangs.
        script.Start(40);
        // Both conditions are needed: the drag may end before the last step, which releases Ctrl,
        // and the steps may run out before the drop has been handled.
        EXPECT_TRUE(PumpUntil([&] { return script.Done() && !frame->dragResults.empty(); }, 15000));
        const bool unfinished = !script.Done();
        // The steps refer to local variables of this pass, so no firing may come after it.
        script.Stop();
        if (unfinished) {
            // A button or Ctrl left down on the display would hold for the
            // tests that follow.
            input.LeftButton(false);
            if (row.control) input.Control(false);
        }
        PumpUntilSettled();
        ASSERT_EQ(frame->dragResults.size(), 1u) << "the drag did not start or did not end";
        EXPECT_EQ(frame->dragResults[0], row.result);
        EXPECT_EQ(Names(Songs(list)), row.after);
        EXPECT_EQ(current->GetItemCount(), static_cast<int>(row.after.size()));
    }
    frame->realDrag = false;
    frame->SetModified(false);
}

TEST_F(CommandsTest, DragNearAnEdgeScrollsTheCurrentList)
{
    std::vector<SongPtr> entries;
    for (int n = 0; n < 80; ++n)
        entries.push_back(frame->Entry(wxString::Format(wxS("Song %02d"), n).wc_str()));
    ListPtr list = frame->AddList(L"Long", entries);
    frame->RefreshViews();
    ShowList(list);
    Lumora::Pellis::wxVirtualReport* current = frame->GetCurrentListControl();
    const int height = current->GetRowsWindow()->GetClientSize().y;
    // With all 80 rows on one page there would be nothing to scroll.
    ASSERT_LT(current->GetCountPerPage(), 80);
    struct Row {
        const char* name;
        int y;      // in the rows' window
        // Each drag event scrolls by one row at most, and only close to the upper or lower edge.
        int moved;  // rows the top row moves by
    };
    const Row rows[] = {
        {"near the bottom edge", height - 3, 1},
        {"in the middle", height / 2, 0},
        {"near the top edge", 3, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        current->EnsureVisible(0);
        // Starting five rows down leaves room in both directions. From a top row of 5, the three
        // cases expect 6, 5 and 4.
        current->ScrollLines(5);
        const long top = current->GetTopItem();
        ResDataDragEvent drag(ID_CURRENT_LIST);
        drag.x = 8;
        drag.y = row.y;
        drag.result = wxDragCopy;
        frame->ProcessWindowEvent(drag);
        EXPECT_EQ(current->GetTopItem(), top + row.moved);
    }
    // No drop follows these drag events, so the marker they set is taken away by hand.
    current->ClearDropMarker();
}

TEST_F(CommandsTest, DropsRefusedOrTakenByTheBook)
{
    SongPtr a = frame->Entry(L"A");
    frame->RefreshViews();
    // The current list takes nothing while no list is shown.
    ResDataDragEvent drag(ID_CURRENT_LIST);
    // The test has made no list yet, so there is none that could be the current one.
    drag.result = wxDragCopy;
    frame->ProcessWindowEvent(drag);
    EXPECT_EQ(drag.result, wxDragNone);
    // The lists list never takes a drop.
    ResDataDragEvent overLists(ID_LISTS_LIST);
    overLists.result = wxDragCopy;
    frame->ProcessWindowEvent(overLists);
    EXPECT_EQ(overLists.result, wxDragNone);

    // A drag of the book over the book is refused; one from elsewhere copies.
    frame->GetDataView()->select(a);
    // While this callback runs the window is in the middle of its own drag from the book. That is
    // what makes the drag over the book its own; the same event sent after the drag, further down,
    // is accepted.
    frame->duringDrag = [&](ResDataObject&) {
        ResDataDragEvent over(ID_DATA_LIST);
        over.result = wxDragMove;
        frame->ProcessWindowEvent(over);
        EXPECT_EQ(over.result, wxDragNone);
    };
    wxListEvent begin(wxEVT_LIST_BEGIN_DRAG, ID_DATA_LIST);
    frame->ProcessWindowEvent(begin);
    frame->duringDrag = nullptr;
    ResDataDragEvent foreign(ID_DATA_LIST);
    foreign.result = wxDragMove;
    frame->ProcessWindowEvent(foreign);
    // The move suggested becomes a copy, because the source is not this window's to remove
    // anything from.
    EXPECT_EQ(foreign.result, wxDragCopy);

    // Own data dropped on the book adds nothing; another copy's is added,
    // asking about the taken name; a cancelled drop adds nothing.
    auto own = Received({a}, ResDataObject::GetCurrentProcessId(), Version());
    // Carries this process's identifier, so the entry counts as one the book already has and no
    // question comes up. The answer queue is empty, and a question would fail the test.
    ResDataDropEvent ownDrop(own.get(), ID_DATA_LIST);
    ownDrop.result = wxDragCopy;
    frame->ProcessWindowEvent(ownDrop);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    auto other = Received(
        {a, std::make_shared<SingleTDSongStorage>(L"B", kSongMidi, frame->GetTargetBank())},
        OtherProcess(), Version());
    ResDataDropEvent cancelled(other.get(), ID_DATA_LIST);
    // The result alone makes the difference: the same data is dropped again below and is then
    // accepted.
    cancelled.result = wxDragCancel;
    frame->ProcessWindowEvent(cancelled);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    frame->answers = {{SConflictAnswer::Rename, L"A2", wxID_OK}};
    ResDataDropEvent drop(other.get(), ID_DATA_LIST);
    drop.result = wxDragCopy;
    frame->ProcessWindowEvent(drop);
    // A from the start, the incoming A under its new name A2, and B.
    EXPECT_EQ(frame->BookNames().size(), 3u);
    EXPECT_NE(frame->GetSongsStore()->FindByName(L"A2"), -1);
    EXPECT_NE(frame->GetSongsStore()->FindByName(L"B"), -1);

    // A drop target without a target version refuses the drop.
    ResDataDropTarget target(frame, ID_DATA_LIST, [] { return nullptr; });
    EXPECT_EQ(target.OnData(1, 1, wxDragCopy), wxDragError);
    EXPECT_EQ(target.OnDragOver(1, 1, wxDragNone), wxDragNone);
    frame->SetModified(false);
}

// ---------------------------------------------------------------------------
// A full book

// Every way entries enter a book that has room for one more: the first
// incoming entry is taken, the user is told once how many were not and
// why, and every entry held before stays. New Entry in a full book is
// refused before its dialog opens; with room it adds the entry.
TEST_F(CommandsTest, FullBookSaysWhatItDidNotTake)
{
    const std::filesystem::path folder = MakeTestFolder("td-full-book-");
    enum EWay { Import, PasteIntoBook, PasteIntoList, DropOnBook, DropOnList, NewEntry };
    struct Row {
        const char* name;
        EWay way;
        // Free places left in the book before the command. With 1, the first of the three incoming
        // entries fits and two are turned away.
        size_t room;
        const char* message;  // null: none
    };
    // clang-format off
    const Row rows[] = {
        {"import", Import, 1, "The book is full: it holds 3000 entries, the most the target takes.\r\n"
                              "2 files were not imported."},
        {"paste into the book", PasteIntoBook, 1, "The book is full: it holds 3000 entries, the most the "
                                                  "target takes.\r\n2 entries were not added."},
        {"paste into the current list", PasteIntoList, 1, "The book is full: it holds 3000 entries, the "
                                                          "most the target takes.\r\n2 entries were not added."},
        {"drop on the book", DropOnBook, 1, "The book is full: it holds 3000 entries, the most the target "
                                            "takes.\r\n2 entries were not added."},
        {"drop on the current list", DropOnList, 1, "The book is full: it holds 3000 entries, the most the "
                                                    "target takes.\r\n2 entries were not added."},
        {"new entry in a full book", NewEntry, 0, "The book is full: it holds 3000 entries, the most the "
                                                  "target takes.\r\nNo new entry can be added."},
        {"new entry with room for one", NewEntry, 1, nullptr},
    };
    // clang-format on
    const std::vector<const wchar_t*> incoming = {L"Fresh 1", L"Fresh 2", L"Fresh 3"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        // The expected messages quote 3000, so a fixture product with another capacity has to fail
        // here and not in the texts.
        ASSERT_EQ(frame->GetSongsStore()->GetCapacity(), 3000u);
        // The shared pointers keep these entries alive to the end of the row. An entry dropped by
        // the book could otherwise be freed and its address used again, and the comparison by
        // address below would be fooled.
        const std::vector<SongPtr> held = frame->FillBook(row.room);
        ListPtr list = frame->AddList(L"Set");
        frame->RefreshViews();
        ShowList(list);
        frame->SetModified(false);
        std::vector<SongPtr> sent;
        for (const wchar_t* name : incoming)
            sent.push_back(
                std::make_shared<SingleTDSongStorage>(name, kSongMidi, frame->GetTargetBank()));

        // Queues one OK where a message is expected and nothing otherwise. Checking both what is
        // left and what was asked catches a message that did not come as well as one too many.
        MessageBoxScript boxes(row.message ? std::deque<int>{wxOK} : std::deque<int>{});
        switch (row.way) {
        case Import: {
            wxArrayString paths;
            for (const wchar_t* name : incoming) {
                const std::filesystem::path path = folder / (wxString(name) + ".mid").utf8_string();
                // The stream is a temporary, so the file is written and closed at the end of this
                // statement, before the import reads it.
                std::ofstream(path) << "MThd";
                paths.push_back(wxString::FromUTF8(path.string()));
            }
            EXPECT_EQ(frame->ImportFiles(paths), 1);
            break;
        }
        case PasteIntoBook:
        case PasteIntoList: {
            ASSERT_TRUE(wxTheClipboard->Open());
            auto* data = new ResDataObject;  // the clipboard takes it
            for (const SongPtr& entry : sent) data->AddResource(entry);
            ASSERT_TRUE(wxTheClipboard->SetData(data));
            wxTheClipboard->Close();
            // The clipboard becomes ready only while events are handled, so the format is waited
            // for before the paste asks for it.
            ASSERT_TRUE(PumpUntil(
                [&] { return wxTheClipboard->IsSupported(ResDataObject::GetResDataFormat()); }));
            frame->Paste(row.way == PasteIntoBook
                             ? static_cast<wxWindow*>(frame->GetDataList())
                             : static_cast<wxWindow*>(frame->GetCurrentListControl()));
            break;
        }
        case DropOnBook:
        case DropOnList: {
            auto data = Received(sent, OtherProcess(), Version());
            ResDataDropEvent drop(data.get(),
                                  row.way == DropOnBook ? ID_DATA_LIST : ID_CURRENT_LIST);
            drop.result = wxDragCopy;
            frame->ProcessWindowEvent(drop);
            break;
        }
        case NewEntry: {
            // The entry dialog: none may open in a full book.
            std::vector<ModalActions::Action> actions;
            // With room in the book the dialog opens once and is ended with OK, so the action must
            // have been used up afterwards.
            if (row.room > 0)
                actions.push_back([](wxDialog* dialog) { dialog->EndModal(wxID_OK); });
            ModalActions dialogs(actions);
            Command(frame, ID_MENU_NEW_MIDI);
            EXPECT_EQ(dialogs.Left(), 0u);
            break;
        }
        }

        EXPECT_EQ(boxes.Left(), 0u);
        EXPECT_EQ(boxes.Asked().size(), row.message ? 1u : 0u);
        if (row.message && !boxes.Asked().empty()) {
            EXPECT_EQ(boxes.Asked()[0].message, row.message);
            EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(boxes.Asked()[0].parent, frame);
        }
        // Nothing held is lost; what fitted is in the book (and in the list
        // it was dropped or pasted on), what did not is nowhere.
        const CTDSongsStore* store = frame->GetSongsStore();
        // The same in each row: 2999 held plus one taken, or 3000 held plus none.
        EXPECT_EQ(store->GetCount(), 3000u);
        // A set of addresses, since close to 3000 held entries are looked up in it below.
        const std::set<const SingleTDSongStorage*> book = [&] {
            std::set<const SingleTDSongStorage*> out;
            for (const SongPtr& entry : store->GetEntries()) out.insert(entry.get());
            return out;
        }();
        size_t kept = 0;
        for (const SongPtr& entry : held) kept += book.count(entry.get());
        EXPECT_EQ(kept, held.size());
        // Only a command that found room changed anything; a refusal leaves the book unmodified.
        EXPECT_EQ(frame->IsModified(), row.room > 0);
        // New Entry uses none of the three incoming names, so the checks on them do not apply.
        if (row.way == NewEntry) continue;
        EXPECT_NE(store->FindByName(L"Fresh 1"), -1);
        EXPECT_EQ(store->FindByName(L"Fresh 2"), -1);
        EXPECT_EQ(store->FindByName(L"Fresh 3"), -1);
        const bool intoList = row.way == PasteIntoList || row.way == DropOnList;
        EXPECT_EQ(Names(Songs(list)),
                  intoList ? std::vector<std::wstring>{L"Fresh 1"} : std::vector<std::wstring>{});
    }
    // The X clipboard is shared with whatever runs next, so the entries put on it are taken off
    // again.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    frame->SetModified(false);
    std::filesystem::remove_all(folder);
}

// A paste into a full book: an entry whose name is taken is asked about
// with only the choices a full book can carry out (keep the entry there or
// overwrite it), never with another name that would then be refused; an
// entry without a conflict is refused without a question.
TEST_F(CommandsTest, APasteIntoAFullBookAsksOnlyWhatItCanDo)
{
    struct Row {
        const char* name;
        SConflictAnswer::EChoice choice;
        // An overwrite is possible in a full book because it exchanges one entry for another and
        // the count stays at 3000.
        bool replaced;  // Held 2 is the pasted entry afterwards
    };
    const Row rows[] = {
        {"overwrite", SConflictAnswer::Overwrite, true},
        {"keep", SConflictAnswer::Keep, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        const std::vector<SongPtr> held = frame->FillBook(0);
        frame->SetModified(false);
        auto taken =
            std::make_shared<SingleTDSongStorage>(L"Held 2", kSongMidi, frame->GetTargetBank());
        auto fresh =
            std::make_shared<SingleTDSongStorage>(L"Fresh 1", kSongMidi, frame->GetTargetBank());
        ASSERT_TRUE(wxTheClipboard->Open());
        auto* data = new ResDataObject;  // the clipboard takes it
        // The entry that cannot fit goes first. Its refusal must not end the paste, or the
        // question about Held 2 would not come.
        data->AddResource(fresh);
        data->AddResource(taken);
        ASSERT_TRUE(wxTheClipboard->SetData(data));
        wxTheClipboard->Close();
        ASSERT_TRUE(PumpUntil(
            [&] { return wxTheClipboard->IsSupported(ResDataObject::GetResDataFormat()); }));

        frame->answers = {{row.choice, nullptr, wxID_OK}};
        frame->renameOffered.clear();
        frame->conflictNotes.clear();
        MessageBoxScript boxes({wxOK});
        frame->Paste(frame->GetDataList());

        EXPECT_TRUE(frame->answers.empty());
        // One element, so there was one question, and in it the choice of another name was
        // disabled. The entry without a conflict caused no showing.
        EXPECT_EQ(frame->renameOffered, std::vector<bool>{false});
        EXPECT_EQ(frame->conflictNotes,
                  std::vector<wxString>{
                      "The book is full: the entry cannot be added under another name."});
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].message, "The book is full: it holds 3000 entries, the most the "
                                            "target takes.\r\n1 entry was not added.");
        const CTDSongsStore* store = frame->GetSongsStore();
        EXPECT_EQ(store->GetCount(), 3000u);
        EXPECT_EQ(store->FindByName(L"Fresh 1"), -1);
        ASSERT_NE(store->FindByName(L"Held 2"), -1);
        // FillBook starts its names at 1, so held[1] is the entry called Held 2. Another object
        // under that name means that the paste replaced it.
        EXPECT_EQ(store->GetAt(store->FindByName(L"Held 2")) != held[1], row.replaced);
        EXPECT_EQ(frame->IsModified(), row.replaced);
    }
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    frame->SetModified(false);
}

// New Entry: the entry made is the one selected in the book, and its row is
// scrolled into view, as imported entries are; the others are deselected.
TEST_F(CommandsTest, NewEntryIsSelectedAndShown)
{
    Clear();
    // More rows than the list shows; the new entry sorts after all of them.
    for (int n = 1; n <= 80; ++n) frame->Entry((L"Held " + std::to_wstring(100 + n)).c_str());
    frame->RefreshViews();
    wxListView* list = frame->GetDataList();
    // The page size is known only once the window has been laid out.
    ASSERT_TRUE(PumpUntil([&] { return list->GetCountPerPage() > 0; }));
    ASSERT_LT(list->GetCountPerPage(), 80);
    list->EnsureVisible(0);
    // Two rows are selected at the other end of the list, so the test also shows that the command
    // takes the old selection away.
    SelectOnly(list, {0, 1});
    PumpUntilSettled();

    ModalActions dialogs({[](wxDialog* dialog) { dialog->EndModal(wxID_OK); }});
    Command(frame, ID_MENU_NEW_MIDI);
    EXPECT_EQ(dialogs.Left(), 0u);
    ASSERT_EQ(list->GetItemCount(), 81);
    const int row = 80;
    // A row of the list is first turned into the view's row and then into the entry, since the
    // list is sorted and its rows do not follow the book's order.
    const SongPtr last = frame->GetDataView()->GetSong(frame->GetDataList()->GetRow(row));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetName(0), L"Song 001");
    std::vector<long> selected;
    for (long item = list->GetFirstSelected(); item != -1; item = list->GetNextSelected(item))
        selected.push_back(item);
    EXPECT_EQ(selected, std::vector<long>{row});
    PumpUntilSettled();
    // Together with the next line this means that the row lies between the first one shown and the
    // end of the page.
    EXPECT_LE(list->GetTopItem(), row);
    EXPECT_LT(row, list->GetTopItem() + list->GetCountPerPage());
    frame->SetModified(false);
}

// What New Entry or a paste adds is shown and selected: a filter that would
// hide it is turned off (the "Filtered:" checkbox unticked, the criteria
// kept), one that lets it through stays on.
TEST_F(CommandsTest, WhatACommandAddsIsShownUnderAFilter)
{
    enum EHow { NewEntry, Paste, Import };
    struct Row {
        const char* name;
        // Held hides each of the entries added here except none of the held ones; Paste lets
        // through only the pasted one.
        const wchar_t* filtered;  // the name criterion
        EHow how;                 // New MIDI goes through the entry dialog
        bool filterStays;
    };
    const Row rows[] = {
        {"new entry hidden by the filter", L"Held", NewEntry, false},
        {"pasted entry hidden by the filter", L"Held", Paste, false},
        {"pasted entry the filter lets through", L"Paste", Paste, true},
        {"imported entry hidden by the filter", L"Held", Import, false},
    };
    const std::filesystem::path files = MakeTestFolder("filtered-import-");
    const std::filesystem::path song = files / "Imported.mid";
    {
        const std::vector<unsigned char> bytes = songfiles::MidiWithTempo(120);
        std::ofstream(song, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        // The held entries get the same tempo as the pasted one and the MIDI file, so the name is
        // what tells them apart for the filter.
        for (const wchar_t* name : {L"Held 1", L"Held 2", L"Other"})
            frame->Entry(name)->SetTempo(120);
        frame->RefreshViews();
        frmTDFilter* filterDialog = frame->GetFilterDialog();
        ASSERT_NE(filterDialog, nullptr);
        {
            // Works the real filter dialog: ticks the name criterion, types its text and closes
            // with OK. The action must exist before RunFilterDialog, which does not return until
            // the dialog has ended.
            ModalAction ok(filterDialog, [&] {
                TickCheckBox(filterDialog, frmTDFilter::ID_NAME_CHECK);
                wxDynamicCast(filterDialog->FindWindow(frmTDFilter::ID_NAME_TEXT), wxTextCtrl)
                    ->ChangeValue(row.filtered);
                filterDialog->EndModal(wxID_OK);
            });
            ASSERT_TRUE(frame->RunFilterDialog());
        }
        ASSERT_TRUE(frame->GetFilterCheck()->GetValue());
        // Held matches two of the three entries. Paste matches none of them, so the list is empty
        // until the pasted entry arrives.
        ASSERT_EQ(frame->GetDataList()->GetItemCount(), row.filterStays ? 0 : 2);

        SongPtr added;
        if (row.how == Paste) {
            auto sent =
                std::make_shared<SingleTDSongStorage>(L"Pasted", kSongMidi, frame->GetTargetBank());
            sent->SetTempo(120);
            auto data = Received({sent}, OtherProcess(), Version());
            EXPECT_EQ(frame->AddSongsFromData(*data), 1u);
            added = frame->BookEntry(L"Pasted");
        } else if (row.how == Import) {
            EXPECT_EQ(frame->ImportFiles(wxArrayString(1, wxString::FromUTF8(song.string()))), 1);
            added = frame->BookEntry(L"Imported");
        } else {
            ModalActions dialogs({[](wxDialog* dialog) { dialog->EndModal(wxID_OK); }});
            Command(frame, ID_MENU_NEW_MIDI);
            EXPECT_EQ(dialogs.Left(), 0u);
            // The dialog was accepted unchanged, so the entry has the name that New Entry
            // proposes.
            added = frame->BookEntry(L"Song 001");
        }
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), 4u);
        EXPECT_EQ(frame->GetFilterCheck()->GetValue(), row.filterStays);
        EXPECT_EQ(frame->GetDataView()->IsFilterOn(), row.filterStays);
        // With the filter still on, only the pasted entry passes it. With the filter off, the
        // three entries from the start and the new one are shown.
        const int shown = row.filterStays ? 1 : 4;
        EXPECT_EQ(frame->GetDataList()->GetItemCount(), shown);
        EXPECT_EQ(frame->GetFilteredCount()->GetLabel(), wxString::Format("%d", shown));
        // Exactly the added entry is selected.
        const std::vector<int> selected = Selected(frame->GetDataList());
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(frame->GetDataView()->GetSong(frame->GetDataList()->GetRow(selected[0])), added);
        // The criteria stay for the checkbox.
        EXPECT_TRUE(frame->GetFilter().nameOn);
        // Turning the filter off must not empty its criteria, so that ticking the checkbox again
        // brings the same filter back.
        EXPECT_EQ(frame->GetFilter().name, wxString(row.filtered));
    }
    frame->SetModified(false);
    std::filesystem::remove_all(files);
}

// A taken name's question offers a free name: OK with "Specify a different
// name" adds the entry under it at the first showing.
TEST_F(CommandsTest, TheRenameOffersAFreeName)
{
    struct Row {
        const char* name;
        const wchar_t* incoming;
        std::vector<const wchar_t*> book;
        // Numbers are tried from 2 upwards until one is free. In the longest case the name has 17
        // characters, so it is cut to 13 to make room for the four of " (2)". That name is taken
        // too, and " (3)" is offered.
        const wchar_t* offered;
    };
    const Row rows[] = {
        {"short name", L"Taken", {L"Taken"}, L"Taken (2)"},
        {"second number taken too", L"Taken", {L"Taken", L"Taken (2)"}, L"Taken (3)"},
        {"name of the longest length",
         L"SameFirst16Chars_",
         {L"SameFirst16Chars_", L"SameFirst16Chars2", L"SameFirst16Ch (2)"},
         L"SameFirst16Ch (3)"},
    };
    frame->realConflictDialog = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        for (const wchar_t* name : row.book) frame->Entry(name);
        frame->RefreshViews();
        frame->conflictShowings = 0;
        frame->conflictFields.clear();
        ModalActions dialogs({[](wxDialog* dialog) {
            auto* conflict = dynamic_cast<frmNameConflict*>(dialog);
            ASSERT_NE(conflict, nullptr);
            conflict->renameChoice->SetValue(true);
            // Checking the button from code sends no event, so the click the dialog would react to
            // is sent by hand.
            wxCommandEvent chosen(wxEVT_RADIOBUTTON, ID_NAME_CONFLICT_RENAME);
            chosen.SetEventObject(conflict->renameChoice);
            conflict->renameChoice->ProcessWindowEvent(chosen);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(conflict->FindWindow(wxID_OK));
            conflict->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        }});
        bool abort = false;
        const SongPtr result = frame->AddSong(
            std::make_shared<SingleTDSongStorage>(row.incoming, kSongMidi, frame->GetTargetBank()),
            abort);
        EXPECT_EQ(dialogs.Left(), 0u);
        EXPECT_FALSE(abort);
        // One showing is enough, because the name offered is free and OK does not lead to another
        // question.
        EXPECT_EQ(frame->conflictShowings, 1);
        EXPECT_EQ(frame->conflictFields, std::vector<wxString>{wxString(row.offered)});
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->GetName(0), row.offered);
        EXPECT_EQ(frame->GetSongsStore()->GetCount(), row.book.size() + 1);
    }
    frame->realConflictDialog = false;
    frame->SetModified(false);
}

// ---------------------------------------------------------------------------
// Lists

TEST_F(CommandsTest, NewListNames)
{
    MessageBoxScript boxes;
    struct Row {
        const char* name;
        std::vector<const wchar_t*> existing;
        const wchar_t* made;
    };
    // The lowest free number is used, counting NewList itself as the first, and names are compared
    // without regard to letter case. With NewList and NewList3 there, the gap gives NewList2.
    const Row rows[] = {
        {"first", {}, L"NewList"},
        {"after NewList", {L"NewList"}, L"NewList2"},
        {"after newlist in other case and NewList2", {L"newlist", L"NewList2"}, L"NewList3"},
        {"gap", {L"NewList", L"NewList3"}, L"NewList2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        for (const wchar_t* name : row.existing) frame->AddList(name);
        if (!row.existing.empty()) SelectOnly(frame->GetListsList(), {0});
        frame->NewList();
        // After the selected item, being renamed.
        const long item = row.existing.empty() ? 0 : 1;
        EXPECT_EQ(frame->GetListsList()->GetItemText(item), row.made);
        ListPtr made = ListsItemData::Get(frame->GetListsList(), item);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetName(0), row.made);
        EXPECT_EQ(made->GetTargetBank(), frame->GetTargetBank());
        EXPECT_NE(frame->GetListsList()->GetEditControl(), nullptr);
        // The argument cancels the edit, so the made name stays. The edit field must also be gone
        // before the next row empties the lists.
        frame->GetListsList()->EndEditLabel(true);
        EXPECT_TRUE(frame->IsModified());
        frame->SetModified(false);
    }
    // At the target's maximum nothing more is made.
    Clear();
    const int maximum = frame->GetTargetBank()->GetMaxLists();
    ASSERT_GT(maximum, 0);
    // Bounds the loop below, in case the product states a far larger number.
    ASSERT_LE(maximum, 1024);
    for (int n = 0; n < maximum; ++n) frame->AddList((L"L" + std::to_wstring(n)).c_str());
    boxes.Queue(wxOK);
    frame->NewList();
    EXPECT_EQ(frame->GetListsList()->GetItemCount(), maximum);
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message, "Maximum number of Lists reached.");
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_WARNING);
    // A refused command leaves no mark on the book.
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(CommandsTest, ListRenames)
{
    MessageBoxScript boxes;
    struct Row {
        const char* name;
        const wchar_t* typed;
        bool cancelled;
        bool vetoed;
        const wchar_t* stored;
    };
    // A list may take its own name in other letter case, but not that of another list. Names are
    // stored with at most 17 characters, so the 26 letters typed end at q, and an empty name
    // becomes "(no name)".
    const Row rows[] = {
        {"new name", L"Evening", false, false, L"Evening"},
        {"own name in other letter case", L"MORNING", false, false, L"MORNING"},
        {"another list's name in other letter case", L"night", false, true, L"Morning"},
        {"empty", L"", false, false, L"(no name)"},
        {"too long", L"abcdefghijklmnopqrstuvwxyz", false, false, L"abcdefghijklmnopq"},
        {"cancelled", L"Whatever", true, false, L"Morning"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        ListPtr morning = frame->AddList(L"Morning");
        frame->AddList(L"Night");
        SelectOnly(frame->GetListsList(), {0});
        if (row.vetoed) boxes.Queue(wxOK);
        // The event the control sends when an edit ends is built by hand, so no typing is needed.
        // Row 0 is the list Morning.
        wxListEvent end(wxEVT_LIST_END_LABEL_EDIT, ID_LISTS_LIST);
        end.SetEventObject(frame->GetListsList());
        end.SetIndex(0);
        end.m_item.SetText(row.typed);
        end.SetEditCanceled(row.cancelled);
        frame->GetListsList()->ProcessWindowEvent(end);
        EXPECT_EQ(morning->GetName(0), row.stored);
        EXPECT_EQ(end.IsAllowed(), !row.vetoed);
        EXPECT_EQ(frame->IsModified(), !row.vetoed && !row.cancelled);
        if (row.vetoed) {
            // Exactly one row of the table is vetoed, so the total number of boxes is one when
            // this is reached.
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked().back().message,
                      "A List with the same Name already exists. Please enter a different Name");
            EXPECT_EQ(boxes.Asked().back().style, wxOK | wxICON_ERROR);
        }
        // The row shows the stored name once the queued event is handled.
        EXPECT_TRUE(PumpUntil([&] {
            // A vetoed or cancelled edit stores nothing new, so there is no text to wait for and
            // the condition holds at once.
            return frame->GetListsList()->GetItemText(0) == row.stored ||
                   (row.vetoed || row.cancelled);
        }));
        PumpUntilSettled();
        if (!row.vetoed && !row.cancelled) {
            EXPECT_EQ(frame->GetListsList()->GetItemText(0), row.stored);
        }
        frame->SetModified(false);
    }
    EXPECT_EQ(boxes.Left(), 0u);

    // A queued name for a row that meanwhile holds another list is dropped.
    Clear();
    ListPtr first = frame->AddList(L"First");
    frame->AddList(L"Second");
    wxCommandEvent stale(EVT_LIST_LABEL_EDITED);
    stale.SetInt(0);
    stale.SetString(wxS("Renamed"));
    // The client data tells which list the name was meant for. Null is not the list in row 0, so
    // the text of that row must stay.
    stale.SetClientData(nullptr);
    frame->ProcessWindowEvent(stale);
    wxCommandEvent pastEnd(EVT_LIST_LABEL_EDITED);
    pastEnd.SetInt(7);
    pastEnd.SetString(wxS("Renamed"));
    // A list that exists, but with a row number past the end. The handler has to check the row
    // before it looks at what the row holds.
    pastEnd.SetClientData(first.get());
    frame->ProcessWindowEvent(pastEnd);
    EXPECT_EQ(frame->ListsTexts(), (std::vector<wxString>{"First", "Second"}));
}

TEST_F(CommandsTest, ListDeletesAndMoves)
{
    MessageBoxScript boxes;
    SongPtr a = frame->Entry(L"A");
    ListPtr one = frame->AddList(L"One", {a});
    ListPtr two = frame->AddList(L"Two");
    ListPtr three = frame->AddList(L"Three");
    wxListCtrl* lists = frame->GetListsList();
    // The commands of the main menu act on the list with the focus, so Move and Delete below mean
    // lists and not entries.
    Focus(lists);

    // Move keeps each row's list with its name.
    SelectOnly(lists, {0});
    Command(frame, ID_MENU_MOVE_DOWN);
    EXPECT_EQ(frame->ListsTexts(), (std::vector<wxString>{"Two", "One", "Three"}));
    // The row's text and the list behind it have to move together, and the selection goes with
    // them to row 1.
    EXPECT_EQ(ListsItemData::Get(lists, 1), one);
    EXPECT_EQ(Selected(lists), (std::vector<int>{1}));
    EXPECT_TRUE(frame->IsModified());
    frame->SetModified(false);
    SelectOnly(lists, {0});
    Command(frame, ID_LISTS_MOVE_UP);
    EXPECT_EQ(frame->ListsTexts(), (std::vector<wxString>{"Two", "One", "Three"}));
    // The first row has no place above it, so the command changes nothing and does not mark the
    // book.
    EXPECT_FALSE(frame->IsModified());

    // Return (No, the default) and No delete nothing; Yes deletes and
    // selects the list in its place, or the new last one.
    SelectOnly(lists, {1});
    for (const int answer : {int(MessageBoxScript::kPressReturn), int(wxNO)}) {
        SCOPED_TRACE(answer);
        boxes.Queue(answer);
        Command(frame, ID_MENU_DELETE);
        EXPECT_EQ(frame->ListsTexts(), (std::vector<wxString>{"Two", "One", "Three"}));
        EXPECT_EQ(ListsItemData::Get(lists, 1), one);
        EXPECT_EQ(boxes.Asked().back().message, "Do you really want to delete the List 'One'?");
        EXPECT_EQ(boxes.Asked().back().style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    }
    boxes.Queue(wxYES);
    Command(frame, ID_LISTS_DELETE);
    EXPECT_EQ(frame->ListsTexts(), (std::vector<wxString>{"Two", "Three"}));
    // One was in row 1; Three moves up into that row, is selected and becomes the current list.
    EXPECT_EQ(Selected(lists), (std::vector<int>{1}));
    EXPECT_EQ(frame->GetCurrentList(), three);
    // Deleting a list that held an entry does not take the entry out of the book.
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 1u);
    // The selection now stands on Three, the last row. After the delete there is nothing in its
    // place, so Two, the new last list, becomes the current one.
    boxes.Queue(wxYES);
    frame->DeleteList();
    EXPECT_EQ(frame->ListsTexts(), (std::vector<wxString>{"Two"}));
    EXPECT_EQ(frame->GetCurrentList(), two);
    EXPECT_TRUE(frame->IsModified());
    frame->SetModified(false);
}

// ---------------------------------------------------------------------------
// Book and current list commands

TEST_F(CommandsTest, DeleteMoveAndSelectAllByFocus)
{
    MessageBoxScript boxes;
    std::vector<SongPtr> entries;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) entries.push_back(frame->Entry(name, 0));
    ListPtr list = frame->AddList(L"Set", entries);
    frame->RefreshViews();
    ShowList(list);
    wxListCtrl* data = frame->GetDataList();
    wxListCtrl* current = frame->GetCurrentListControl();

    // Moves in the current list: edges and several rows move nothing.
    Focus(current);
    struct Move {
        std::vector<int> selected;
        int command;
        std::vector<std::wstring> after;
        bool moves;
    };
    // The rows build on each other, as the list is not reset between them. The fourth turns A, B,
    // C, D into A, C, B, D, and the fifth lifts D above B.
    const Move moves[] = {
        {{0}, ID_MENU_MOVE_UP, {L"A", L"B", L"C", L"D"}, false},
        {{3}, ID_MENU_MOVE_DOWN, {L"A", L"B", L"C", L"D"}, false},
        {{1, 2}, ID_MENU_MOVE_DOWN, {L"A", L"B", L"C", L"D"}, false},
        {{1}, ID_MENU_MOVE_DOWN, {L"A", L"C", L"B", L"D"}, true},
        {{3}, ID_CURRENT_MOVE_UP, {L"A", L"C", L"D", L"B"}, true},
    };
    for (const Move& move : moves) {
        SelectOnly(current, move.selected);
        // Cleared before each command, so the mark tells whether this one move changed anything.
        frame->SetModified(false);
        Command(frame, move.command);
        EXPECT_EQ(Names(Songs(list)), move.after);
        EXPECT_EQ(frame->IsModified(), move.moves);
    }

    // Select All follows the focus; the lists list selects the current list.
    Focus(frame->GetListsList());
    SelectOnly(current, {});
    Command(frame, ID_MENU_SELECT_ALL);
    EXPECT_EQ(Selected(current).size(), 4u);
    // With the focus on a button both commands do nothing: no row gets selected, and Delete does
    // not even ask.
    Focus(frame->FindWindow(ID_MENU_FILTER));
    SelectOnly(data, {});
    Command(frame, ID_MENU_SELECT_ALL);
    Command(frame, ID_MENU_DELETE);
    EXPECT_TRUE(Selected(data).empty());
    EXPECT_TRUE(boxes.Asked().empty());

    // Removing from the list keeps the entries in the book.
    Focus(current);
    // The list stands at A, C, D, B after the moves, so rows 1 and 3 are C and B.
    SelectOnly(current, {1, 3});
    Command(frame, ID_MENU_DELETE);
    EXPECT_EQ(Names(Songs(list)), (std::vector<std::wstring>{L"A", L"D"}));
    // The selection goes to the row now standing where the first removed one was.
    EXPECT_EQ(Selected(current), (std::vector<int>{1}));
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 4u);
    EXPECT_TRUE(boxes.Asked().empty());

    // Deleting from the book asks; Return (No, the default) and No keep
    // everything, the lists too.
    Focus(data);
    // The moves changed only the list. The book is still in the order A, B, C, D, so these rows
    // are B and C.
    SelectOnly(data, {1, 2});
    for (const int answer : {int(MessageBoxScript::kPressReturn), int(wxNO)}) {
        SCOPED_TRACE(answer);
        boxes.Queue(answer);
        Command(frame, ID_DATA_DELETE);
        EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"A", L"B", L"C", L"D"}));
        EXPECT_EQ(Names(Songs(list)), (std::vector<std::wstring>{L"A", L"D"}));
        EXPECT_EQ(boxes.Asked().back().message, "Do you really want to delete 2 Songs?");
        EXPECT_EQ(boxes.Asked().back().style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    }
    boxes.Queue(wxYES);
    Command(frame, ID_MENU_DELETE);
    EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"A", L"D"}));
    EXPECT_EQ(Selected(data), (std::vector<int>{1}));
    // The list dropped the deleted entries itself.
    EXPECT_EQ(Names(Songs(list)), (std::vector<std::wstring>{L"A", L"D"}));
    // The last row deleted: nothing is left selected.
    SelectOnly(data, {1});
    boxes.Queue(wxYES);
    frame->Delete();
    EXPECT_EQ(boxes.Asked().back().message, "Do you really want to delete 1 Song?");
    // Unlike the lists list, the book does not fall back to the new last row when the deleted one
    // was at the end.
    EXPECT_TRUE(Selected(data).empty());
    EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"A"}));
    frame->SetModified(false);
}

TEST_F(CommandsTest, CopyAndPasteThroughTheXClipboard)
{
    MessageBoxScript boxes;
    frame->Entry(L"Bossa", 12);
    frame->Entry(L"Waltz", 7);
    frame->Entry(L"Disco", 1);
    frame->RefreshViews();
    wxListCtrl* data = frame->GetDataList();
    Focus(data);
    SelectOnly(data, {1, 2});  // sorted by number: Disco, Waltz, Bossa
    // Cut answered No: the entries stay, and they are on the clipboard.
    boxes.Queue(wxNO);
    Command(frame, ID_MENU_CUT);
    EXPECT_EQ(frame->GetSongsStore()->GetCount(), 3u);
    ASSERT_TRUE(
        PumpUntil([&] { return wxTheClipboard->IsSupported(ResDataObject::GetResDataFormat()); }));
    // clipboardOffers has no value in this test, so these states come from the real clipboard.
    EXPECT_TRUE(Enabled(frame, ID_MENU_PASTE));
    EXPECT_TRUE(Enabled(frame, ID_CURRENT_PASTE));

    // Another main window pastes them into its book.
    TestFrame* second = CreateMainFrame<TestFrame>();
    ASSERT_NE(second, nullptr);
    second->SetSize(700, 500);
    second->Show(true);
    Focus(second->GetDataList());
    Command(second, ID_MENU_PASTE);
    // In the order of the rows copied, by number: Waltz has 7 and Bossa has 12.
    EXPECT_EQ(second->BookNames(), (std::vector<std::wstring>{L"Waltz", L"Bossa"}));
    EXPECT_EQ(Selected(second->GetDataList()).size(), 2u);
    EXPECT_TRUE(second->IsModified());
    EXPECT_TRUE(ScreenshotShowsWindow(second, "frmTDEdit-after-paste"));

    // The text forms are on offer for other programs.
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(wxDF_UNICODETEXT)));
    EXPECT_TRUE(wxTheClipboard->IsSupported(ResDataObject::GetSylkFormat()));
    if (wxTheClipboard->Open()) {
        wxTextDataObject text;
        EXPECT_TRUE(wxTheClipboard->GetData(text));
        EXPECT_NE(text.GetText().Find(wxS("Waltz")), wxNOT_FOUND);
        wxTheClipboard->Close();
    }

    // Pasting with the focus on a button does nothing.
    Focus(second->FindWindow(ID_MENU_FILTER));
    // The menu item is on, since the clipboard holds entries, but there is no list that could
    // receive them.
    Command(second, ID_MENU_PASTE);
    EXPECT_EQ(second->GetSongsStore()->GetCount(), 2u);

    second->SetModified(false);
    // Waits for the second window to be gone, as TearDown does for the first one.
    wxWeakRef<wxWindow> alive(second);
    second->Close(true);
    PumpUntil([&] { return !alive; });
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
}

// A clipboard that does not open or does not take the data: Cut and Copy
// say so, and Cut removes nothing.
TEST_F(CommandsTest, CutAndCopyTellWhatTheClipboardDidNotTake)
{
    MessageBoxScript boxes;
    SongPtr a = frame->Entry(L"A");
    SongPtr b = frame->Entry(L"B");
    ListPtr list = frame->AddList(L"Set", {a, b});
    frame->RefreshViews();
    ShowList(list);
    using EClipboardPut = TestFrame::EClipboardPut;
    struct Row {
        const char* name;
        EClipboardPut answer;
        const char* message;
    };
    const Row rows[] = {
        {"not opened", EClipboardPut::NotOpened,
         "The clipboard cannot be opened: the selected entries were not copied."},
        {"refused", EClipboardPut::Refused,
         "The clipboard did not take the selected entries: they were not copied."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame->clipboardAnswer = row.answer;
        for (wxListCtrl* focus : {static_cast<wxListCtrl*>(frame->GetDataList()),
                                  static_cast<wxListCtrl*>(frame->GetCurrentListControl())}) {
            SCOPED_TRACE(focus == frame->GetDataList() ? "book" : "current list");
            for (int command : {ID_MENU_CUT, ID_MENU_COPY}) {
                SCOPED_TRACE(command == ID_MENU_CUT ? "cut" : "copy");
                Focus(focus);
                SelectOnly(focus, {0, 1});
                // A single OK is queued, for the message about the clipboard. A Cut that went on
                // to ask about deleting would find no answer, so the command has to end after the
                // failure.
                boxes.Queue(wxOK);
                Command(frame, command);
                EXPECT_EQ(frame->BookNames(), (std::vector<std::wstring>{L"A", L"B"}));
                EXPECT_EQ(Names(Songs(list)), (std::vector<std::wstring>{L"A", L"B"}));
                ASSERT_FALSE(boxes.Asked().empty());
                EXPECT_EQ(boxes.Asked().back().message, row.message);
                EXPECT_EQ(boxes.Asked().back().style, wxOK | wxICON_EXCLAMATION);
                EXPECT_EQ(boxes.Asked().back().parent, frame);
                EXPECT_EQ(boxes.Left(), 0u);
                // Nothing left the book or the list, so there is nothing to save.
                EXPECT_FALSE(frame->IsModified());
            }
        }
    }
    // Two clipboard failures, two lists and two commands make eight messages, one for each
    // attempt.
    EXPECT_EQ(boxes.Asked().size(), 8u);
    frame->clipboardAnswer = EClipboardPut::Taken;
}

TEST_F(CommandsTest, UserGuide)
{
    MessageBoxScript boxes;
    std::vector<wxString> launched;
    // Records the path and reports success, so no document viewer is started.
    SetDocumentLauncher([&](const wxString& path) {
        launched.push_back(path);
        return true;
    });
    // The guide is looked for in the folder of the running program, which for this test is the
    // folder of the test executable.
    const wxFileName guide(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                           wxS("TuneDeck Editor User Guide.pdf"));
    // A file left there by something else would make the first half of the test meaningless.
    ASSERT_FALSE(guide.FileExists());
    boxes.Queue(wxOK);
    Command(frame, ID_MENU_USER_GUIDE);
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].message,
              "The guide file 'TuneDeck Editor User Guide.pdf' was not found.");
    EXPECT_EQ(boxes.Asked()[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(boxes.Asked()[0].parent, frame);

    {
        std::ofstream(guide.GetFullPath().ToStdString()) << "%PDF-1.4\n";
    }
    Command(frame, ID_MENU_USER_GUIDE);
    // Removed before the assertions, so that a failing one does not leave the file behind for the
    // next run, whose first check expects none.
    std::filesystem::remove(guide.GetFullPath().ToStdString());
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], guide.GetFullPath());
    // Still the one message from the first half: a guide that is found opens without a word.
    EXPECT_EQ(boxes.Asked().size(), 1u);
    // The launcher refers to a local variable of this test, so it has to be taken out before the
    // test ends.
    SetDocumentLauncher(nullptr);
}

}  // namespace
