// The main window's entry and list commands: adding entries from outside
// (with the name conflict dialog), the custom lists (new, rename, delete,
// move, selection), cut, copy, paste, delete, select all, move, and drag and
// drop between the lists and between running copies of the program.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/AppEvents.h"
#include "app/LabelledControls.h"
#include "app/ListMessageBox.h"
#include "app/ListsItemData.h"
#include "app/MainMenus.h"
#include "app/NameConflict.h"
#include "app/OrdivoApp.h"
#include "app/ResDataObject.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/UiSeams.h"
#include "app/WxText.h"
#include "platform/AsciiCase.h"
#include "songdb/ProductBank.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

using namespace Lumora::Ordivo;

namespace {

// Keys the name box of a list rename uses itself: text, moving and deleting,
// the clipboard. Such a key stays the box's even where a menu item has it.
bool NameBoxUsesKey(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers() & ~wxMOD_SHIFT;
    if (modifiers == wxMOD_NONE) return key < WXK_F1 || key > WXK_F24;
    if (modifiers != wxMOD_CONTROL) return false;
    static constexpr int kControlKeys[] = {'A',      'C',        'V',       'X',      'Z',
                                           'Y',      WXK_LEFT,   WXK_RIGHT, WXK_HOME, WXK_END,
                                           WXK_BACK, WXK_DELETE, WXK_INSERT};
    return std::find(std::begin(kControlKeys), std::end(kControlKeys), key) !=
           std::end(kControlKeys);
}

// Pixels from a list's edge within which a drag scrolls it.
constexpr int kAutoScrollMargin = 10;

// The rows of the lists list: the first selected one, -1 when none.
long FirstSelectedItem(const wxListCtrl* list)
{
    return list ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

// The selected rows of a report, in increasing order.
std::vector<int> SelectedRows(Lumora::Pellis::wxVirtualReport* list)
{
    std::vector<int> rows;
    if (!list) return rows;
    for (Lumora::Pellis::IVirtualRow* row = list->GetFirstSelected(); row;
         row = row->GetNextSelected())
        rows.push_back(row->GetIndex());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A name no entry of the book has, for an entry whose name is taken: the
// name followed by " (2)", " (3)" ..., cut where the number would not fit a
// resource name (never inside a surrogate pair). Each candidate is stored as
// written, so the store's exact comparison decides. Empty when none is free.
std::wstring FreeNameLike(const CTDSongsStore& store, const std::wstring& taken)
{
    const size_t most = SingleResourceStorage::kMaxNameLength;
    // One more number than the book has entries: one of them is free.
    const size_t last = store.GetCount() + 2;
    for (size_t number = 2; number <= last; ++number) {
        const std::wstring suffix = L" (" + std::to_wstring(number) + L")";
        std::wstring base = taken.substr(0, most - std::min(most, suffix.size()));
        if (!base.empty() && base.back() >= 0xD800 && base.back() <= 0xDBFF) base.pop_back();
        const std::wstring candidate = base + suffix;
        if (store.FindByName(candidate) == -1) return candidate;
    }
    return std::wstring();
}

// Scrolls the list one line when y (in its rows' window, where drops are
// reported) lies within the margin of that window's top (plus topExtra) or
// bottom edge.
void AutoScroll(wxListCtrl* list, wxWindow* rows, int y, int topExtra)
{
    if (!list || !rows) return;
    const int height = rows->GetClientSize().y;
    if (y >= height - kAutoScrollMargin)
        list->ScrollLines(1);
    else if (y <= kAutoScrollMargin + topExtra)
        list->ScrollLines(-1);
}

// While a question is on the screen, the window behind shows what it holds:
// lists a batch froze are drawn again, a window it disabled is not greyed
// (the modal question takes the input all the same). Afterwards both are as
// the batch had them.
class CShownBehindQuestion {
public:
    CShownBehindQuestion(wxWindow* window, std::initializer_list<wxWindow*> lists) : window(window)
    {
        for (wxWindow* list : lists) {
            if (!list) continue;
            int count = 0;
            for (; list->IsFrozen(); ++count) list->Thaw();
            if (count > 0) thawed.emplace_back(list, count);
        }
        disabled = window && !window->IsThisEnabled();
        if (disabled) window->Enable(true);
    }
    ~CShownBehindQuestion()
    {
        if (disabled) window->Enable(false);
        for (const auto& [list, count] : thawed)
            for (int n = 0; n < count; ++n) list->Freeze();
    }
    CShownBehindQuestion(const CShownBehindQuestion&) = delete;
    CShownBehindQuestion& operator=(const CShownBehindQuestion&) = delete;

private:
    wxWindow* window;
    std::vector<std::pair<wxWindow*, int>> thawed;
    bool disabled = false;
};

}  // namespace

// ---- Adding entries from outside ----

int frmTDEdit::RunModalDialog(wxDialog& dialog)
{
    CheckNoSetLockHeld("A dialog", this);
    CShownBehindQuestion behind(this, {dataList, currentList, listsList});
    return dialog.ShowModal();
}

void frmTDEdit::RequestAttention() { RequestUserAttention(wxUSER_ATTENTION_INFO); }

frmTDEdit::SongPtr frmTDEdit::AddSong(SongPtr entry, bool& abort, const wxString& file)
{
    abort = false;
    if (!entry || !songsStore) return SongPtr();
    int existing = songsStore->FindByName(entry->GetName(0));
    const int numbered = songsStore->FindBySelectionNumber(entry->GetSelectionNumber());
    // A full book takes no entry that needs a place of its own: one without
    // a conflict is refused unasked, and the question offers only keeping
    // the entry there or overwriting it.
    const bool full = songsStore->IsFull();
    if (existing == -1 && full) return SongPtr();
    bool replace = false;
    if (existing != -1) {
        frmNameConflict dialog(this, ID_NAME_CONFLICT, wxS("Name conflict"), wxDefaultPosition,
                               wxSize(400, 300), wxCAPTION | wxCLOSE_BOX | wxTAB_TRAVERSAL);
        wxWindow* focus = GetFocusedWindow();
        if (!focus || wxGetTopLevelParent(focus) != this) RequestAttention();
        dialog.SetEntryName(wxString(entry->GetName(0)), file);
        if (full)
            dialog.WithoutRename(
                wxS("The book is full: the entry cannot be added under another name."));
        // The field offers a free name: OK with rename adds the entry at once.
        const std::wstring suggested =
            full ? std::wstring() : FreeNameLike(*songsStore, entry->GetName(0));
        dialog.newName->ChangeValue(wxString(suggested.empty() ? entry->GetName(0) : suggested));
        if (dialog.newName->IsEnabled()) {
            dialog.newName->SelectAll();
            dialog.newName->SetFocus();
        }
        int result = wxID_ABORT;
        std::wstring typed;
        for (;;) {
            result = RunModalDialog(dialog);
            if (result != wxID_OK || !dialog.renameChoice->GetValue()) break;
            typed = NormaliseResourceName(Ucs2FromWx(dialog.newName->GetValue()));
            if (songsStore->FindByName(typed) == -1) break;
        }
        // Only OK applies a choice: no other way out bypasses the loop that
        // keeps names unique.
        if (result != wxID_OK) {
            abort = true;
            return SongPtr();
        }
        if (dialog.keepChoice->GetValue()) return songsStore->GetAt(existing);
        if (dialog.renameChoice->GetValue()) {
            (void)entry->SetName(typed);  // a song takes any name
            existing = -1;
        } else {
            replace = true;
        }
    }
    if (numbered != -1 && !(replace && numbered == existing)) entry->SetSelectionNumber(0);
    const bool placed = replace ? songsStore->ReplaceAt(entry, existing) : songsStore->Add(entry);
    if (!placed) return SongPtr();
    if (songDialog) {
        songDialog->AddArtist(entry->GetArtist().c_str());
        songDialog->AddGenre(entry->GetGenre().c_str());
    }
    entry->SetModified();
    return entry;
}

void frmTDEdit::ShowAddedInBook(const std::vector<SongPtr>& added)
{
    if (dataView && dataView->IsFilterOn()) {
        std::unordered_set<const SingleTDSongStorage*> shown;
        for (const SongPtr& row : dataView->GetRows()) shown.insert(row.get());
        if (std::any_of(added.begin(), added.end(), [&](const SongPtr& entry) {
                return entry && shown.count(entry.get()) == 0;
            })) {
            if (filterCheck) filterCheck->SetValue(false);
            dataView->ClearFilter();
        }
    }
}

void frmTDEdit::ShowBookFull(const wxString& consequence)
{
    const unsigned long limit = songsStore ? songsStore->GetCapacity() : 0;
    wxString text = wxS("The book is full: it holds ") + wxString::Format(wxS("%lu"), limit) +
                    wxS(" entries, the most the target takes.");
    if (!consequence.empty()) text += wxS("\r\n") + consequence;
    ShowMessageBox(text, wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, this);
}

wxString frmTDEdit::NotTakenLine(size_t count, const wxString& one, const wxString& many,
                                 const wxString& what)
{
    return wxString::Format(wxS("%lu "), static_cast<unsigned long>(count)) +
           (count == 1 ? one + wxS(" was ") : many + wxS(" were ")) + what + wxS(".");
}

void frmTDEdit::CollectSupportedSongs(ResDataObject& data, std::vector<SongPtr>& out)
{
    out.clear();
    CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    if (!version) return;
    std::vector<std::wstring> refused;
    for (size_t index = 0; index < data.GetResourceCount(); ++index) {
        auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(data.GetResource(index));
        if (!entry) continue;
        // A marked style lost its performance when it was read.
        if (!entry->IsMarked() && entry->IsPerformanceCompatible(version))
            out.push_back(entry);
        else
            refused.push_back(entry->GetName(0));
    }
    if (refused.empty()) return;
    ListMessageBox box(this);
    box.SetContents(
        3, wxGetApp().GetAppName(),
        wxS("The following entries are not supported in the current Target\nand will be discarded."),
        refused);
    RunModalDialog(box);
}

size_t frmTDEdit::AddSongsFromData(ResDataObject& data)
{
    // No input while the batch runs (the name conflict dialog still takes it).
    Enable(false);
    wxBusyCursor busy;
    std::vector<SongPtr> incoming;
    CollectSupportedSongs(data, incoming);
    std::vector<SongPtr> added;
    size_t refused = 0;  // by a full book
    if (dataView) dataView->BeginUpdate(true);
    {
        // Names and selection numbers are looked up from indexes, as in an
        // import: the book's entries keep theirs while these are added.
        std::optional<CTDSongsStore::LookupScope> lookups;
        if (songsStore) lookups.emplace(*songsStore);
        for (const SongPtr& entry : incoming) {
            bool abort = false;
            SongPtr result = AddSong(entry, abort);
            if (abort) break;
            if (result) {
                // A kept entry of the book changed nothing.
                if (result == entry) modified = true;
                added.push_back(result);
            } else {
                ++refused;
            }
        }
    }
    if (dataView) {
        dataView->EndUpdate(true);
        dataView->Update(true);
    }
    Enable(true);
    ShowAddedInBook(added);
    if (dataList) dataList->SetFocus();
    if (dataView) dataView->select(&added);
    UpdateCounters();
    if (refused > 0)
        ShowBookFull(NotTakenLine(refused, wxS("entry"), wxS("entries"), wxS("not added")));
    return added.size();
}

void frmTDEdit::InsertIntoCurrentList(ResDataObject& data, int row)
{
    if (!selectedList) return;
    std::vector<SongPtr> incoming;
    CollectSupportedSongs(data, incoming);
    if (dataView) dataView->BeginUpdate(true);
    if (listView) listView->BeginUpdate(true);
    const bool ownData = data.GetSourceProcessId() == ResDataObject::GetCurrentProcessId();
    int position = row < 0 ? static_cast<int>(selectedList->GetCount()) : row;
    const int first = position;
    bool changed = false;
    size_t refused = 0;  // by a full book
    std::optional<CTDSongsStore::LookupScope> lookups;
    if (songsStore) lookups.emplace(*songsStore);
    for (const SongPtr& entry : incoming) {
        SongPtr inserted;
        const int own = ownData && songsStore ? songsStore->FindByName(entry->GetName(0)) : -1;
        if (own != -1) {
            inserted = songsStore->GetAt(own);
        } else {
            bool abort = false;
            inserted = AddSong(entry, abort);
            if (abort) break;
            if (inserted == entry) changed = true;
            if (!inserted) ++refused;
        }
        if (!inserted) continue;
        if (selectedList->Insert(inserted, position)) {
            ++position;
            changed = true;
        }
    }
    lookups.reset();
    // Nothing inserted nor added (all refused, or cancelled at once): as was.
    if (changed) modified = true;
    if (dataView) {
        dataView->EndUpdate(true);
        dataView->Update(true);
    }
    if (listView) listView->EndUpdate(true);
    SelectInsertedRows(first, position);
    if (refused > 0)
        ShowBookFull(NotTakenLine(refused, wxS("entry"), wxS("entries"), wxS("not added")));
}

void frmTDEdit::SelectInsertedRows(int first, int end)
{
    if (currentList) {
        currentList->OnUpdate();
        currentList->SelectAll(false);
        for (int index = first; index < end; ++index)
            if (Lumora::Pellis::IVirtualRow* selected = currentList->GetRow(index))
                selected->Select(true);
        if (end > first) SelectRow(currentList, first, false);
        currentList->SetFocus();
    }
    UpdateCounters();
}

std::unique_ptr<ResDataObject> frmTDEdit::CreateDataObject(wxWindow* list)
{
    auto data = std::make_unique<ResDataObject>();
    std::vector<SongPtr> entries;
    if (list == dataList) {
        (void)CollectSelectedSongs(dataList, entries);  // the list is the data list: never refused
    } else if (list == currentList && selectedList) {
        for (int row : SelectedRows(currentList))
            if (SongPtr entry = selectedList->GetAt(row)) entries.push_back(entry);
    }
    for (const SongPtr& entry : entries) data->AddResource(entry);
    return data;
}

// ---- Focus and selection ----

wxWindow* frmTDEdit::GetFocusedList() const
{
    wxWindow* focus = GetFocusedWindow();
    if (!focus) return nullptr;
    for (wxWindow* list : {static_cast<wxWindow*>(dataList), static_cast<wxWindow*>(currentList),
                           static_cast<wxWindow*>(listsList)})
        if (list && (focus == list || focus->GetParent() == list)) return list;
    return nullptr;
}

void frmTDEdit::SelectRow(wxWindow* list, int row, bool deselectOthers)
{
    auto* report = dynamic_cast<wxListCtrl*>(list);
    if (!report || row < 0 || row >= report->GetItemCount()) return;
    if (deselectOthers) {
        long item = -1;
        while ((item = report->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
            report->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    }
    report->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    report->EnsureVisible(row);
}

// ---- Lists ----

int frmTDEdit::FindListByName(const std::wstring& name) const
{
    if (!listsList) return -1;
    for (long row = 0; row < listsList->GetItemCount(); ++row) {
        const ListPtr list = ListsItemData::Get(listsList, row);
        if (list && CompareAsciiNoCase(list->GetName(0), name) == 0) return static_cast<int>(row);
    }
    return -1;
}

void frmTDEdit::SetCurrentList(const ListPtr& list)
{
    if (list != selectedList && currentList) currentList->SelectAll(false);
    selectedList = list;
    if (listView) {
        listView->SetList(list);
        if (currentList) currentList->OnUpdate();
    }
}

void frmTDEdit::NewList()
{
    if (!listsList || !songsStore) return;
    if (targetBank && listsList->GetItemCount() >= targetBank->GetMaxLists()) {
        ShowMessageBox(wxS("Maximum number of Lists reached."), wxGetApp().GetAppName(),
                       wxOK | wxICON_WARNING, this);
        return;
    }
    const long selected = FirstSelectedItem(listsList);
    const long position = selected == -1 ? listsList->GetItemCount() : selected + 1;
    std::wstring name = L"NewList";
    for (int number = 2; FindListByName(name) != -1; ++number)
        name = L"NewList" + std::to_wstring(number);
    auto list = std::make_shared<SingleTDListStorage>(name, songsStore.get());
    list->SetTargetBank(targetBank);
    const long item = listsList->InsertItem(position, wxString(list->GetName(0)));
    ListsItemData::Set(listsList, item, list);
    listsList->SetFocus();
    listsList->Select(item, true);
    listsList->Focus(item);
    listsList->EnsureVisible(item);
    StartListRename();
    modified = true;
    UpdateCounters();
}

void frmTDEdit::StartListRename()
{
    const long item = FirstSelectedItem(listsList);
    if (item == -1) return;
    if (wxTextCtrl* edit = listsList->EditLabel(item)) {
        edit->SetMaxLength(SingleResourceStorage::kMaxNameLength);
        // No label stands beside the box: it is named for what is typed.
        NameControlOnTheBus(edit, wxS("List Name"));
    }
}

void frmTDEdit::OnLstListsBeginLabelEdit(wxListEvent& event)
{
    event.Skip();
    // The list makes its name box after this event. GTK tries the menu's
    // shortcuts for every key the box leaves (Ctrl+L or Ctrl+Down would add
    // or move lists under it): the box swallows those it does not use.
    CallAfter([this] {
        wxTextCtrl* edit = listsList->GetEditControl();
        if (!edit) return;
        edit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& key) {
            if (NameBoxUsesKey(key) || !FindMenuShortcut(key)) key.Skip();
        });
    });
}

void frmTDEdit::OnLstListsEndLabelEdit(wxListEvent& event)
{
    if (event.IsEditCancelled()) return;
    const long item = event.GetIndex();
    const ListPtr list = ListsItemData::Get(listsList, item);
    if (!list) {
        wxLogDebug(wxS("Edit List: no data"));
        return;
    }
    const std::wstring name = NormaliseResourceName(Ucs2FromWx(event.GetLabel()));
    const int found = FindListByName(name);
    if (found != -1 && found != item) {
        ShowMessageBox(
            wxS("A List with the same Name already exists. Please enter a different Name"),
            wxGetApp().GetAppName(), wxOK | wxICON_ERROR, this);
        event.Veto();
        return;
    }
    (void)list->SetName(name);  // a list takes any name
    modified = true;
    wxCommandEvent edited(EVT_LIST_LABEL_EDITED);
    edited.SetInt(static_cast<int>(item));
    edited.SetString(wxString(list->GetName(0)));
    edited.SetClientData(list.get());
    GetEventHandler()->AddPendingEvent(edited);
}

void frmTDEdit::OnListLabelEdited(wxCommandEvent& event)
{
    // Queued as the edit ended: the row must still hold the renamed list.
    const long item = event.GetInt();
    const ListPtr list = ListsItemData::Get(listsList, item);
    if (!list || list.get() != event.GetClientData()) return;
    listsList->SetItemText(item, event.GetString());
    QueueFitListsColumn();
}

void frmTDEdit::OnLstListsItemSelected(wxListEvent& event)
{
    SetCurrentList(ListsItemData::Get(listsList, event.GetIndex()));
    UpdateCounters();
}

void frmTDEdit::OnLstListsKeyDown(wxListEvent& event)
{
    // Every other key goes on to the list and to the menu shortcuts.
    if (event.GetKeyCode() == WXK_F2)
        StartListRename();
    else
        event.Skip();
}

void frmTDEdit::DeleteList()
{
    const long item = FirstSelectedItem(listsList);
    const ListPtr list = ListsItemData::Get(listsList, item);
    if (!list) return;
    const wxString question =
        wxS("Do you really want to delete the List '") + wxString(list->GetName(0)) + wxS("'?");
    if (ShowMessageBox(question, wxGetApp().GetAppName(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                       this) != wxYES)
        return;
    SetCurrentList(ListPtr());
    ListsItemData::Release(listsList, item);
    listsList->DeleteItem(item);
    modified = true;
    const long count = listsList->GetItemCount();
    if (count > 0) {
        const long next = item < count ? item : count - 1;
        listsList->Select(next, true);
        SetCurrentList(ListsItemData::Get(listsList, next));
    }
    UpdateCounters();
}

// ---- Cut, copy, paste, select all, delete ----

bool frmTDEdit::ClipboardHasResData() const
{
    return wxTheClipboard->IsSupported(ResDataObject::GetResDataFormat());
}

frmTDEdit::EClipboardPut frmTDEdit::PutOnClipboard(std::unique_ptr<ResDataObject> data)
{
    if (!wxTheClipboard->Open()) return EClipboardPut::NotOpened;
    // The clipboard owns the data once handed over.
    const bool taken = wxTheClipboard->SetData(data.release());
    wxTheClipboard->Close();
    return taken ? EClipboardPut::Taken : EClipboardPut::Refused;
}

bool frmTDEdit::Copy() { return Copy(GetFocusedList()); }

bool frmTDEdit::Copy(wxWindow* list)
{
    wxWindow* source = list == currentList ? static_cast<wxWindow*>(currentList)
                                           : static_cast<wxWindow*>(dataList);
    const EClipboardPut put = PutOnClipboard(CreateDataObject(source));
    if (put == EClipboardPut::Taken) return true;
    // Else the clipboard keeps what it held, and the user would paste that
    // believing it was just copied.
    ShowMessageBox(
        put == EClipboardPut::NotOpened
            ? wxS("The clipboard cannot be opened: the selected entries were not copied.")
            : wxS("The clipboard did not take the selected entries: they were not "
                  "copied."),
        wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, this);
    return false;
}

void frmTDEdit::Cut() { Cut(GetFocusedList()); }

void frmTDEdit::Cut(wxWindow* list)
{
    // Entries the clipboard did not take are not removed.
    if (Copy(list)) Delete(list);
}

void frmTDEdit::Paste()
{
    // The window itself having the focus counts as the book.
    wxWindow* focus = GetFocusedWindow();
    Paste(focus && focus == this ? static_cast<wxWindow*>(dataList) : GetFocusedList());
}

void frmTDEdit::Paste(wxWindow* list)
{
    const bool intoList = (list == currentList || list == listsList) && selectedList;
    const bool intoBook = list && list == dataList;
    if (!intoList && !intoBook) return;
    if (!ClipboardHasResData() || !wxTheClipboard->Open()) return;
    ResDataObject data;
    data.SetTargetVersion(targetBank ? targetBank->GetOwner() : nullptr);
    const bool filled = wxTheClipboard->GetData(data) && data.GetResourceCount() > 0;
    wxTheClipboard->Close();
    if (!filled) return;
    if (intoList) {
        const std::vector<int> rows = SelectedRows(currentList);
        InsertIntoCurrentList(data, rows.empty() ? -1 : rows.front());
    } else {
        AddSongsFromData(data);
    }
}

void frmTDEdit::SelectAll()
{
    wxWindow* list = GetFocusedList();
    if (list == dataList && dataList)
        dataList->SelectAll(true);
    else if ((list == currentList || list == listsList) && currentList)
        currentList->SelectAll(true);
}

void frmTDEdit::Delete() { Delete(GetFocusedList()); }

void frmTDEdit::Delete(wxWindow* list)
{
    if (!list) return;
    if (list == dataList)
        DeleteFromBook();
    else if (list == currentList)
        RemoveFromCurrentList();
    else if (list == listsList)
        DeleteList();
}

void frmTDEdit::DeleteFromBook()
{
    if (!dataList || !songsStore || !dataView) return;
    const std::vector<int> rows = SelectedRows(dataList);
    if (rows.empty()) return;
    const wxString question = wxString::Format(wxS("Do you really want to delete %zu Song%s?"),
                                               rows.size(), rows.size() > 1 ? wxS("s") : wxS(""));
    if (ShowMessageBox(question, wxGetApp().GetAppName(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                       this) != wxYES)
        return;
    // Thousands of entries take a while: the busy cursor, over a window no
    // longer showing the question.
    wxBusyCursor busy;
    PaintBeforeLongWork();
    dataView->BeginUpdate(true);
    if (listView) listView->BeginUpdate(true);
    std::vector<SongPtr> doomed;
    (void)CollectSelectedSongs(dataList, doomed);  // the list is the data list: never refused
    for (const SongPtr& entry : doomed) {
        const int index = songsStore->IndexOf(entry.get());
        if (index != -1)
            (void)songsStore->RemoveAt(index);  // the index was just found in the store
    }
    modified = true;
    songsStore->Update();
    dataList->OnUpdate();
    dataList->SelectAll(false);
    dataView->EndUpdate(true);
    if (listView) listView->EndUpdate(true);
    if (currentList) currentList->OnUpdate();
    SelectRow(dataList, rows.front(), false);
    UpdateCounters();
}

void frmTDEdit::RemoveFromCurrentList()
{
    if (!selectedList || !currentList) return;
    const std::vector<int> rows = SelectedRows(currentList);
    if (rows.empty()) return;
    int removed = 0;
    for (int row : rows)
        if (selectedList->RemoveAt(row - removed)) ++removed;
    modified = true;
    const ListPtr shown = selectedList;
    SetCurrentList(shown);
    currentList->SelectAll(false);
    const int count = currentList->GetItemCount();
    if (count > 0) SelectRow(currentList, std::min(rows.front(), count - 1), false);
    UpdateCounters();
}

// ---- Move ----

long frmTDEdit::MoveTarget(int direction, wxWindow* list) const
{
    if (direction == 0) return -1;
    if (!list) list = GetFocusedList();
    long row = -1;
    long count = 0;
    if (list == currentList && currentList && selectedList && listView) {
        const std::vector<int> rows = SelectedRows(currentList);
        if (rows.size() != 1) return -1;
        row = rows.front();
        count = static_cast<long>(selectedList->GetCount());
    } else if (list == listsList && listsList) {
        if (listsList->GetSelectedItemCount() != 1) return -1;
        row = FirstSelectedItem(listsList);
        count = listsList->GetItemCount();
    } else {
        return -1;
    }
    const long target = row + (direction < 0 ? -1 : 1);
    return row < 0 || target < 0 || target >= count ? -1 : target;
}

void frmTDEdit::Move(int direction, wxWindow* list)
{
    if (!list) list = GetFocusedList();
    const long target = MoveTarget(direction, list);
    if (target < 0) return;
    const long row = target - (direction < 0 ? -1 : 1);
    if (list == currentList) {
        listView->BeginUpdate(true);
        const SongPtr entry = selectedList->GetAt(static_cast<int>(row));
        (void)selectedList->RemoveAt(static_cast<int>(row));  // the row was checked above
        (void)selectedList->Insert(entry,
                                   static_cast<int>(target));  // a list never refuses an entry
        listView->EndUpdate(true);
        currentList->OnUpdate();
        SelectRow(currentList, static_cast<int>(target), true);
        modified = true;
    } else {
        if (!ListsItemData::Get(listsList, row)) {
            wxLogDebug(wxS("Move List: no data"));
            return;
        }
        const wxString text = listsList->GetItemText(row);
        ListPtr moved = ListsItemData::Take(listsList, row);
        listsList->DeleteItem(row);
        const long item = listsList->InsertItem(target, text);
        ListsItemData::Set(listsList, item, std::move(moved));
        SelectRow(listsList, static_cast<int>(item), true);
        modified = true;
    }
}

// ---- Panels and splitter ----

void frmTDEdit::OnSplitterSashPosChanged(wxSplitterEvent& event)
{
    QueueFitListsColumn();
    event.Skip();
}

void frmTDEdit::OnFitListsColumn(wxCommandEvent&)
{
    // The column exists once the window has a book (a refused start has none).
    if (!listsList || listsList->GetColumnCount() < 1) return;
    // The column fills the list and holds its longest name whole in the
    // list's font, a character's room on either side: a name wider than the
    // pane scrolls sideways rather than lose its end.
    const int fill =
        listsList->GetSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, listsList);
    int names = 0;
    if (listsList->GetItemCount() > 0) {
        wxClientDC dc(listsList);
        dc.SetFont(listsList->GetFont());
        for (long row = 0; row < listsList->GetItemCount(); ++row)
            names = std::max(names, dc.GetTextExtent(listsList->GetItemText(row)).x);
        names += 2 * dc.GetCharWidth();
    }
    listsList->SetColumnWidth(0, std::max({fill, names, 0}));
}

void frmTDEdit::QueueFitListsColumn()
{
    GetEventHandler()->AddPendingEvent(wxCommandEvent(EVT_FIT_LISTS_COLUMN));
}

// ---- Drag and drop ----

// Moves are the default: GTK would suggest a copy for a drag without a
// modifier; Ctrl still makes it a copy.
wxDragResult frmTDEdit::RunDragLoop(ResDataObject& data)
{
    wxDropSource source(data, this);
    return source.DoDragDrop(wxDrag_DefaultMove);
}

void frmTDEdit::BeginDrag(wxWindow* list)
{
    if (dragSource) return;
    std::unique_ptr<ResDataObject> data = CreateDataObject(list);
    dragSource = list;
    dragSourceList = list == currentList ? selectedList : ListPtr();
    dragRows = list == currentList ? SelectedRows(currentList) : std::vector<int>();
    RunDragLoop(*data);
    dragSource = nullptr;
    dragSourceList.reset();
    dragRows.clear();
}

void frmTDEdit::OnLstDataBeginDrag(wxListEvent&) { BeginDrag(dataList); }
void frmTDEdit::OnLstCurrentBeginDrag(wxListEvent&) { BeginDrag(currentList); }

void frmTDEdit::OnDataListDrag(ResDataDragEvent& event)
{
    event.result = dragSource ? wxDragNone : wxDragCopy;
}

void frmTDEdit::OnDataListDrop(ResDataDropEvent& event)
{
    if (event.result == wxDragCancel || event.result == wxDragNone || !event.data) return;
    if (event.data->GetSourceProcessId() == ResDataObject::GetCurrentProcessId()) return;
    AddSongsFromData(*event.data);
}

int frmTDEdit::CurrentListDropRow(int x, int y) const
{
    if (!currentList) return -1;
    int flags = 0;
    const long row = currentList->wxListView::HitTest(wxPoint(x, y), flags);
    if (row != wxNOT_FOUND) return static_cast<int>(row);
    return currentList->GetItemCount();
}

void frmTDEdit::OnCurrentListDrag(ResDataDragEvent& event)
{
    if (!selectedList || !currentList) {
        event.result = wxDragNone;
        return;
    }
    if (dragSource == dataList || (dragSource == currentList && dragSourceList != selectedList))
        event.result = wxDragCopy;
    const int row = CurrentListDropRow(event.x, event.y);
    if (row != currentList->GetDropMarker()) currentList->SetDropMarker(row);
    const bool horizontalBar = currentList->HasScrollbar(wxHORIZONTAL);
    AutoScroll(currentList, currentList->GetRowsWindow(), event.y,
               horizontalBar ? wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, currentList) : 0);
}

void frmTDEdit::OnCurrentListDrop(ResDataDropEvent& event)
{
    if (currentList) currentList->ClearDropMarker();
    if (event.result == wxDragCancel || event.result == wxDragNone || !event.data || !selectedList)
        return;
    int row = CurrentListDropRow(event.x, event.y);
    if (event.result == wxDragMove) {
        if (dragSource == currentList && dragSourceList == selectedList) {
            // The rows the drag began with: hovering over the lists list may
            // have changed the selection since. The very entries move, so
            // none can be refused on the way back in.
            int removed = 0;
            int above = 0;
            std::vector<SongPtr> moving;
            for (int dragged : dragRows) {
                const SongPtr entry = selectedList->GetAt(dragged - removed);
                if (!entry || !selectedList->RemoveAt(dragged - removed)) continue;
                moving.push_back(entry);
                if (dragged < row) ++above;
                ++removed;
            }
            row -= above;
            dragRows.clear();
            if (listView) listView->BeginUpdate(true);
            const int count = static_cast<int>(selectedList->GetCount());
            int position = row < 0 || row > count ? count : row;
            const int first = position;
            for (const SongPtr& entry : moving)
                if (selectedList->Insert(entry, position)) ++position;
            if (!moving.empty()) modified = true;
            if (listView) listView->EndUpdate(true);
            SelectInsertedRows(first, position);
            return;
        }
        wxLogDebug(wxS("Drag&Drop error: cannot move data (performing copy)"));
    }
    InsertIntoCurrentList(*event.data, row);
}

void frmTDEdit::OnListsDrag(ResDataDragEvent& event)
{
    event.result = wxDragNone;
    if (!listsList) return;
    int flags = 0;
    const long item = listsList->HitTest(wxPoint(event.x, event.y), flags);
    const ListPtr list = item == wxNOT_FOUND ? ListPtr() : ListsItemData::Get(listsList, item);
    if (list && list != selectedList) {
        long selected = -1;
        while ((selected =
                    listsList->GetNextItem(selected, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
            listsList->Select(selected, false);
        listsList->Select(item, true);
        SetCurrentList(list);
        UpdateCounters();
    }
    // The lists list shows no header: its rows fill it.
    AutoScroll(listsList, listsList, event.y, 0);
}
