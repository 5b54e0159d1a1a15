// The main window's menus at work: the context menus over a list, the
// click handlers forwarding to the commands, the update handlers enabling
// (for 10009 relabelling) the items, and the user guide.
#include <wx/control.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>

#include <memory>
#include <vector>

#include "app/MainMenus.h"
#include "app/OrdivoApp.h"
#include "app/ResDataObject.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "songdb/ProductBank.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

namespace {

// Passed as the maximum to HasFocusedSelection. It cannot clash with a real limit, because an
// accepted count is at least 1.
constexpr int kNoMaximum = -1;
const wchar_t kUserGuideName[] = L"TuneDeck Editor User Guide.pdf";

// The window holding a list's rows: the generic control draws them on an
// inner window, the largest of its children.
wxWindow* RowsWindowOf(wxWindow* list)
{
    // A report names its own rows window, so the search by size below serves only other kinds of
    // list. A null list fails this cast, skips the loop and comes back as null.
    if (auto* report = dynamic_cast<Lumora::Pellis::wxVirtualReport*>(list))
        return report->GetRowsWindow();
    wxWindow* rows = list;
    // Starting below zero lets even a child of no size (area 0) win. The list itself stays the
    // answer only when no child qualifies.
    int area = -1;
    if (list)
        for (wxWindow* child : list->GetChildren()) {
            const wxSize size = child->GetSize();
            // Text controls are passed over, since a label being edited in place is a child of the
            // list too. With a header of 400x25 (10000) and rows of 400x300 (120000), the rows
            // win; of two equal areas the first is kept.
            if (!dynamic_cast<wxTextCtrl*>(child) && size.x * size.y > area) {
                area = size.x * size.y;
                rows = child;
            }
        }
    return rows;
}

// A null list counts as nothing selected, so callers that test the count need no null check of
// their own.
int SelectedCount(const wxListCtrl* list) { return list ? list->GetSelectedItemCount() : 0; }

// The selected rows of a list, in increasing order.
std::vector<long> SelectedItems(const wxListCtrl* list)
{
    std::vector<long> rows;
    // GetNextItem looks after the row it is given, so -1 starts at the top, and -1 as a result
    // ends the search. The increasing order is what lets PopupCommandList compare two selections
    // directly.
    for (long row = -1;
         (row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        rows.push_back(row);
    return rows;
}

// "Export Current List" names the one selected list, and keeps the item's
// mnemonic (Alt+F, X) whatever it reads.
wxString ExportListLabel(const wxListCtrl* lists)
{
    // A null list has a count of 0 and leaves here, so the lines below can use the pointer, and a
    // selected row is there to be found.
    if (SelectedCount(lists) != 1) return wxS("E&xport Current List\tCtrl+Shift+E");
    const long row = lists->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // A name's "&" is text, not the mark of a mnemonic.
    return wxS("E&xport List '") + wxControl::EscapeMnemonics(lists->GetItemText(row)) +
           wxS("'\tCtrl+Shift+E");
}

}  // namespace

// ---- Context menus ----

wxMenu* frmTDEdit::GetContextMenu(EContextMenu which) const
{
    switch (which) {
    case EContextMenu::DataList: return dataListMenu.get();
    case EContextMenu::ListsList: return listsListMenu.get();
    case EContextMenu::CurrentList: return currentListMenu.get();
    }
    // Reached only for a value outside the three cases. The menus handed out above still belong to
    // the frame, so a caller must not delete them.
    return nullptr;
}

// Call this once the lists exist: a list that is still null is skipped and gets neither drop
// target nor handlers. A second call would replace the menus but bind the handlers again.
void frmTDEdit::CreateCommandParts()
{
    dataListMenu.reset(BuildContextMenu(EContextMenu::DataList));
    listsListMenu.reset(BuildContextMenu(EContextMenu::ListsList));
    currentListMenu.reset(BuildContextMenu(EContextMenu::CurrentList));
    // Reads targetBank at each call instead of keeping today's owner, so the drop targets follow a
    // later change of bank and get null while there is none.
    auto version = [this]() { return targetBank ? targetBank->GetOwner() : nullptr; };
    for (wxWindow* list : {static_cast<wxWindow*>(dataList), static_cast<wxWindow*>(listsList),
                           static_cast<wxWindow*>(currentList)})
        if (list) {
            // The window takes ownership of its drop target, so each list needs one of its own.
            list->SetDropTarget(new ResDataDropTarget(this, list->GetId(), version));
            list->Bind(wxEVT_KEY_DOWN, &frmTDEdit::OnListKeyDown, this);
        }
    if (dataList) dataList->Bind(wxEVT_CONTEXT_MENU, &frmTDEdit::OnDataListContextMenu, this);
    if (listsList) listsList->Bind(wxEVT_CONTEXT_MENU, &frmTDEdit::OnListsContextMenu, this);
    if (currentList)
        currentList->Bind(wxEVT_CONTEXT_MENU, &frmTDEdit::OnCurrentListContextMenu, this);
}

// Goes through screen coordinates, so it works however deeply the list is nested. With the list's
// client area at (200, 100) in the frame's, the point (10, 20) becomes (210, 120).
wxPoint frmTDEdit::ListToFramePoint(wxWindow* list, const wxPoint& point) const
{
    if (!list) return point;
    return ScreenToClient(list->ClientToScreen(point));
}

// The menu pops up on the frame, not on the list, so its events go to the frame's handlers. The
// point must therefore be in the frame's client coordinates.
void frmTDEdit::PopupContextMenu(wxMenu* menu, const wxPoint& framePoint)
{
    PopupMenu(menu, framePoint);
}

void frmTDEdit::ShowPopupMenu(wxWindow* list, const wxPoint& screenPoint, wxMenu* menu)
{
    auto* control = dynamic_cast<wxListCtrl*>(list);
    if (!control || !menu) return;
    // HasFocusedSelection judges the focused list, so the focus has to move here before the menu's
    // items are updated.
    control->SetFocus();
    wxWindow* rows = RowsWindowOf(control);
    wxPoint listPoint(0, 0);
    if (screenPoint != wxDefaultPosition) {
        // The generic control tests hits in the coordinates of its rows.
        int flags = 0;
        const long row = control->HitTest(rows->ScreenToClient(screenPoint), flags);
        // A row number alone is not enough: the flags must also say that the point lies on a part
        // of the item.
        const bool onRow = row != wxNOT_FOUND &&
                           (flags & (wxLIST_HITTEST_ONITEMLABEL | wxLIST_HITTEST_ONITEMICON |
                                     wxLIST_HITTEST_ONITEMSTATEICON | wxLIST_HITTEST_ONITEM)) != 0;
        // A click on a selected row keeps the whole selection. With rows 2 and 4 selected, a click
        // on 4 keeps both, one on 7 leaves only 7, and one on empty space leaves none.
        if (!onRow || control->GetItemState(row, wxLIST_STATE_SELECTED) == 0) {
            // SelectedItems returns a finished copy, so deselecting rows does not disturb the
            // loop.
            for (long selected : SelectedItems(control))
                control->SetItemState(selected, 0, wxLIST_STATE_SELECTED);
            if (onRow) control->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
        // Relative to the list this time, not to its rows window, because ListToFramePoint
        // converts from the list's client area.
        listPoint = control->ScreenToClient(screenPoint);
    } else {
        // From the keyboard (the menu key, Shift+F10): below the focused
        // row, else the first selected, scrolled into view and left readable.
        long row = control->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row == -1) row = control->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        wxRect rect;
        // With neither a focused nor a selected row, the menu opens at the list's top left corner.
        if (row != -1) {
            // Scrolling must come before the rectangle is read, or the point would be where the
            // row used to be. A row at x 0, y 40 and 20 high then gives (4, 59).
            control->EnsureVisible(row);
            if (control->GetItemRect(row, rect)) listPoint = wxPoint(rect.x + 4, rect.GetBottom());
        }
    }
    if (auto* report = dynamic_cast<Lumora::Pellis::wxVirtualReport*>(control))
        report->FillHeaderMenus(menu, ID_CONTEXT_SORT_BY, ID_CONTEXT_COLUMNS);
    // Recorded after the selection has been adjusted and before the menu opens, so popupRows holds
    // the rows the user sees it open on.
    popupList = control;
    popupRows = SelectedItems(control);
    PopupContextMenu(menu, ListToFramePoint(control, listPoint));
}

// Hands back its argument, so a click handler can wrap the list it passes to a command. On the way
// it restores the selection that ShowPopupMenu recorded.
wxWindow* frmTDEdit::PopupCommandList(wxWindow* menuList)
{
    auto* control = dynamic_cast<wxListCtrl*>(menuList);
    // Without a record for this very list, the current selection is left as it is.
    if (control && popupList == menuList) {
        // The rows the menu opened on, whatever changed them meanwhile.
        const std::vector<long> now = SelectedItems(control);
        // If the menu opened on rows 1 and 3 and only 3 is selected now, 3 is cleared and then
        // both are selected again.
        if (now != popupRows) {
            for (long row : now) control->SetItemState(row, 0, wxLIST_STATE_SELECTED);
            // Rows are remembered by position, so those past the end of a list that has shrunk are
            // dropped. Of rows 2 and 9 in a list of five, only 2 is selected.
            for (long row : popupRows)
                if (row < control->GetItemCount())
                    control->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    // Dropped whichever list was asked for, so one record serves one command at most.
    popupList = nullptr;
    popupRows.clear();
    return menuList;
}

void frmTDEdit::OnDataListContextMenu(wxContextMenuEvent& event)
{
    // The position is in screen coordinates, or wxDefaultPosition when the menu was asked for from
    // the keyboard; ShowPopupMenu tells the two apart.
    ShowPopupMenu(dataList, event.GetPosition(), dataListMenu.get());
}

void frmTDEdit::OnListsContextMenu(wxContextMenuEvent& event)
{
    ShowPopupMenu(listsList, event.GetPosition(), listsListMenu.get());
}

void frmTDEdit::OnCurrentListContextMenu(wxContextMenuEvent& event)
{
    ShowPopupMenu(currentList, event.GetPosition(), currentListMenu.get());
}

// ---- Shortcuts in the lists ----

namespace {

// The main menu's item whose shortcut is the key; null when none.
wxMenuItem* FindShortcutItem(wxMenu* menu, int flags, int code)
{
    // Searches depth first, in menu order, and the first match wins. An item with a submenu is
    // only a way down and is not compared itself.
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) {
            if (wxMenuItem* found = FindShortcutItem(sub, flags, code)) return found;
            continue;
        }
        // GetAccel returns a new object that the caller must delete, or null for an item without a
        // shortcut.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // The modifiers must match exactly, so Ctrl+Shift+E does not run an item on Ctrl+E.
        if (accel && accel->GetFlags() == flags && accel->GetKeyCode() == code) return item;
    }
    return nullptr;
}

}  // namespace

void frmTDEdit::OnListKeyDown(wxKeyEvent& event)
{
    // GTK offers a key to the focused list before the menu's shortcuts, and
    // the list takes Ctrl with the arrow keys to move its cursor: a main
    // menu shortcut runs its command, when enabled, before the list sees it.
    if (wxMenuItem* item = FindMenuShortcut(event)) {
        // Asks the item's update handler now, since the state the menu last showed may be out of
        // date.
        wxUpdateUIEvent state(item->GetId());
        state.SetEventObject(this);
        ProcessWindowEvent(state);
        // When no handler called Enable, the item counts as enabled. A disabled one falls through
        // to Skip, and the list handles the key as usual.
        if (!state.GetSetEnabled() || state.GetEnabled()) {
            wxCommandEvent command(wxEVT_MENU, item->GetId());
            command.SetEventObject(this);
            ProcessWindowEvent(command);
            // Leaving without Skip ends the key here, so neither the list nor the menu's own
            // shortcut acts on it a second time.
            return;
        }
    }
    event.Skip();
}

wxMenuItem* frmTDEdit::FindMenuShortcut(const wxKeyEvent& key) const
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar) return nullptr;
    // Built from the same wxACCEL bits that a menu item's entry reports, so FindShortcutItem can
    // compare them as whole numbers.
    const int flags = (key.ControlDown() ? wxACCEL_CTRL : 0) | (key.AltDown() ? wxACCEL_ALT : 0) |
                      (key.ShiftDown() ? wxACCEL_SHIFT : 0);
    int code = key.GetKeyCode();
    // Menu entries hold letters in upper case, so 'e' (101) becomes 101 - 97 + 65 = 69, 'E'.
    if (code >= 'a' && code <= 'z') code = code - 'a' + 'A';
    wxMenuItem* item = nullptr;
    for (size_t index = 0; index < bar->GetMenuCount() && !item; ++index)
        item = FindShortcutItem(bar->GetMenu(index), flags, code);
    return item;
}

// ---- Command states ----

bool frmTDEdit::HasFocusedSelection(int maximum, bool listsAllowed, bool dataAllowed,
                                    bool currentAllowed) const
{
    // If no list has the focus, null may equal a list that does not exist, but its count of 0
    // still gives false.
    wxWindow* focused = GetFocusedList();
    // With a maximum of 1, counts of 0 and 2 fail and 1 passes; with kNoMaximum, 2 passes as well.
    auto within = [maximum](int count) {
        return count >= 1 && (maximum == kNoMaximum || count <= maximum);
    };
    bool answer = false;
    if (dataAllowed && focused == dataList) answer = within(SelectedCount(dataList));
    if (currentAllowed && focused == currentList)
        answer = answer || within(SelectedCount(currentList));
    if (listsAllowed && focused == listsList) answer = answer || within(SelectedCount(listsList));
    return answer;
}

void frmTDEdit::OnExportCurrentListUpdate(wxUpdateUIEvent& event)
{
    event.SetText(ExportListLabel(listsList));
    // The same condition under which ExportListLabel names a list, so the item is enabled exactly
    // when it shows a name.
    event.Enable(SelectedCount(listsList) == 1);
}

void frmTDEdit::OnIdleExportLabel(wxIdleEvent& event)
{
    // Lets other idle handlers have the event too, on the early return below as well.
    event.Skip();
    // GTK lays a menu out for the labels it has as it opens and draws a key
    // hint only where the item is wide enough: a label its update handler
    // lengthens as the menu opens loses its hint. Set while it is closed.
    wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(ID_MENU_EXPORT_CURRENT_LIST) : nullptr;
    if (!item) return;
    const wxString label = ExportListLabel(listsList);
    // Idle events come often, so the label is set only when it differs, which spares the menu
    // needless changes.
    if (item->GetItemLabel() != label) item->SetItemLabel(label);
}

void frmTDEdit::OnCutUpdate(wxUpdateUIEvent& event)
{
    // A selection in listsList does not count here, while OnDeleteUpdate accepts one.
    event.Enable(HasFocusedSelection(kNoMaximum, false, true, true));
}
void frmTDEdit::OnCopyUpdate(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusedSelection(kNoMaximum, false, true, true));
}
void frmTDEdit::OnPasteUpdate(wxUpdateUIEvent& event) { event.Enable(ClipboardHasResData()); }
void frmTDEdit::OnDeleteUpdate(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusedSelection(kNoMaximum, true, true, true));
}
// The move commands also need a row to move to.
void frmTDEdit::OnMoveUpUpdate(wxUpdateUIEvent& event)
{
    // The selection is tested first, so MoveTarget is asked only with exactly one row selected.
    // Null stands for no particular list, as in OnMoveUpClick, and a negative target means there
    // is nowhere to go.
    event.Enable(HasFocusedSelection(1, true, false, true) && MoveTarget(-1, nullptr) >= 0);
}
void frmTDEdit::OnMoveDownUpdate(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusedSelection(1, true, false, true) && MoveTarget(1, nullptr) >= 0);
}
void frmTDEdit::OnDataListSelectionUpdate(wxUpdateUIEvent& event)
{
    // Unlike the handlers built on HasFocusedSelection, this one looks at its own list wherever
    // the focus is.
    event.Enable(SelectedCount(dataList) >= 1);
}
void frmTDEdit::OnListsSelectionUpdate(wxUpdateUIEvent& event)
{
    event.Enable(SelectedCount(listsList) >= 1);
}
void frmTDEdit::OnListsMoveUpUpdate(wxUpdateUIEvent& event)
{
    event.Enable(SelectedCount(listsList) == 1 && MoveTarget(-1, listsList) >= 0);
}
void frmTDEdit::OnListsMoveDownUpdate(wxUpdateUIEvent& event)
{
    event.Enable(SelectedCount(listsList) == 1 && MoveTarget(1, listsList) >= 0);
}
void frmTDEdit::OnCurrentListSelectionUpdate(wxUpdateUIEvent& event)
{
    event.Enable(SelectedCount(currentList) >= 1);
}
void frmTDEdit::OnCurrentListMoveUpUpdate(wxUpdateUIEvent& event)
{
    event.Enable(SelectedCount(currentList) == 1 && MoveTarget(-1, currentList) >= 0);
}
void frmTDEdit::OnCurrentListMoveDownUpdate(wxUpdateUIEvent& event)
{
    event.Enable(SelectedCount(currentList) == 1 && MoveTarget(1, currentList) >= 0);
}

// ---- Click handlers: each forwards to its command ----

void frmTDEdit::OnDataListEditClick(wxCommandEvent&) { EditSong(PopupCommandList(dataList)); }
// Creating a song does not depend on the selected rows, so the recorded selection is not restored
// first.
void frmTDEdit::OnDataListNewStyleClick(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongStyle); }
void frmTDEdit::OnDataListNewMidiClick(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongMidi); }
void frmTDEdit::OnDataListNewMp3Click(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongMp3); }
// The argument is evaluated before the call, so the selection is back in place by the time Cut
// runs.
void frmTDEdit::OnDataListCutClick(wxCommandEvent&) { Cut(PopupCommandList(dataList)); }
// Copy shows its refusal to the user itself.
void frmTDEdit::OnDataListCopyClick(wxCommandEvent&) { (void)Copy(PopupCommandList(dataList)); }
void frmTDEdit::OnDataListPasteClick(wxCommandEvent&) { Paste(PopupCommandList(dataList)); }
void frmTDEdit::OnDataListDeleteClick(wxCommandEvent&) { Delete(PopupCommandList(dataList)); }
void frmTDEdit::OnDataListSelectAllClick(wxCommandEvent&)
{
    if (dataList) dataList->SelectAll(true);
}
void frmTDEdit::OnListsEditClick(wxCommandEvent&)
{
    // StartListRename takes no list, so this call is made only to restore the selection, and it
    // must come first.
    PopupCommandList(listsList);
    StartListRename();
}
void frmTDEdit::OnListsNewListClick(wxCommandEvent&) { NewList(); }
void frmTDEdit::OnListsDeleteClick(wxCommandEvent&)
{
    // Must precede DeleteList, which is given no list and would otherwise run with whatever is
    // selected by now.
    PopupCommandList(listsList);
    DeleteList();
}
// The step is -1 for up and 1 for down, the same values the update handlers give to MoveTarget.
void frmTDEdit::OnListsMoveUpClick(wxCommandEvent&) { Move(-1, PopupCommandList(listsList)); }
void frmTDEdit::OnListsMoveDownClick(wxCommandEvent&) { Move(1, PopupCommandList(listsList)); }
void frmTDEdit::OnCurrentListEditClick(wxCommandEvent&) { EditSong(PopupCommandList(currentList)); }
void frmTDEdit::OnCurrentListNewStyleClick(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongStyle); }
void frmTDEdit::OnCurrentListNewMidiClick(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongMidi); }
void frmTDEdit::OnCurrentListNewMp3Click(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongMp3); }
void frmTDEdit::OnCurrentListCutClick(wxCommandEvent&) { Cut(PopupCommandList(currentList)); }
void frmTDEdit::OnCurrentListCopyClick(wxCommandEvent&)
{
    (void)Copy(PopupCommandList(currentList));
}
void frmTDEdit::OnCurrentListPasteClick(wxCommandEvent&) { Paste(PopupCommandList(currentList)); }
void frmTDEdit::OnCurrentListDeleteClick(wxCommandEvent&) { Delete(PopupCommandList(currentList)); }
void frmTDEdit::OnCurrentListSelectAllClick(wxCommandEvent&)
{
    if (currentList) currentList->SelectAll(true);
}
void frmTDEdit::OnCurrentListMoveUpClick(wxCommandEvent&)
{
    Move(-1, PopupCommandList(currentList));
}
void frmTDEdit::OnCurrentListMoveDownClick(wxCommandEvent&)
{
    Move(1, PopupCommandList(currentList));
}
// The main menu's commands name no list and skip PopupCommandList, so they work with the selection
// as it stands.
void frmTDEdit::OnCutClick(wxCommandEvent&) { Cut(); }
void frmTDEdit::OnCopyClick(wxCommandEvent&) { (void)Copy(); }
void frmTDEdit::OnPasteClick(wxCommandEvent&) { Paste(); }
void frmTDEdit::OnDeleteClick(wxCommandEvent&) { Delete(); }
void frmTDEdit::OnSelectAllClick(wxCommandEvent&) { SelectAll(); }
void frmTDEdit::OnMoveUpClick(wxCommandEvent&) { Move(-1, nullptr); }
void frmTDEdit::OnMoveDownClick(wxCommandEvent&) { Move(1, nullptr); }
void frmTDEdit::OnNewStyleClick(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongStyle); }
void frmTDEdit::OnNewMidiClick(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongMidi); }
void frmTDEdit::OnNewMp3Click(wxCommandEvent&) { NewSong(Lumora::Ordivo::kSongMp3); }
void frmTDEdit::OnNewListClick(wxCommandEvent&) { NewList(); }

void frmTDEdit::OnUserGuideClick(wxCommandEvent&)
{
    // The guide is looked for beside the executable, so the working directory the program was
    // started in does not matter.
    const wxFileName guide(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                           kUserGuideName);
    // The desktop's opener reports success for a missing file.
    if (guide.FileExists() && LaunchDocument(guide.GetFullPath())) return;
    ShowMessageBox(wxString(L"The guide file '") + kUserGuideName + wxS("' was not found."),
                   wxGetApp().GetAppName(), wxOK | wxICON_ERROR, this);
}
