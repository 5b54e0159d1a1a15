// The main window's entry commands: editing the selected entries in the
// entry dialog (reached through ISongDialog), stepping to the previous or
// next entry while it is open, and new entries.
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/AppEvents.h"
#include "app/MainMenus.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/UiSeams.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

using namespace Lumora::Ordivo;

// Runs modal editing of book entries through one dialog object that is rebuilt whenever the target
// is applied. EditSong gathers the selection into editedEntries, notes the list in editSource and
// blocks in ShowModal; while it blocks, StepSong can save the shown entry and load a neighbour
// through the same two members. Both write changes back through ApplySongDialog, which also
// refreshes the views. NewSong leaves those members alone and builds its entry only after the
// dialog is confirmed. CreateSongDialog must have run first, since without a dialog these commands
// return at once.
void frmTDEdit::CreateSongDialog()
{
    DestroySongDialog();
    songDialog = ::CreateSongDialog(this);
    if (!songDialog) return;
    songDialog->SetTarget(songsStore.get());
    songDialog->SetStylesNames(stylesNames.get());
    songDialog->SetVPPresetsNames(vpPresetsNames.get());
    if (!songsStore) return;
    for (const auto& entry : songsStore->GetEntries()) {
        if (!entry) continue;
        songDialog->AddArtist(entry->GetArtist().c_str());
        songDialog->AddGenre(entry->GetGenre().c_str());
    }
}

void frmTDEdit::DestroySongDialog()
{
    if (!songDialog) return;
    wxDialog* dialog = songDialog->GetDialog();
    // The member is cleared before the window is destroyed, so the commands that test songDialog
    // see no dialog from here on.
    songDialog = nullptr;
    dialog->Destroy();
}

// True means that the list is one of the two known ones and has its view, not that something was
// selected, so callers must also test out for being empty. Selected rows without an entry are
// skipped.
bool frmTDEdit::CollectSelectedSongs(wxWindow* list,
                                     std::vector<std::shared_ptr<SingleTDSongStorage>>& out)
{
    out.clear();
    if (!list) return false;
    const auto collect = [&out](Lumora::Pellis::wxVirtualReport* report, const auto& view) {
        for (Lumora::Pellis::IVirtualRow* row = report->GetFirstSelected(); row;
             row = row->GetNextSelected())
            if (auto entry = view.GetSong(row)) out.push_back(entry);
        return true;
    };
    if (list == dataList && dataView) return collect(dataList, *dataView);
    if (list == currentList && listView) return collect(currentList, *listView);
    return false;
}

namespace {

// The row of the first selected entry, and the list's row count.
void SelectedRow(Lumora::Pellis::wxVirtualReport* list, int& row, int& rows)
{
    Lumora::Pellis::IVirtualRow* first = list ? list->GetFirstSelected() : nullptr;
    // Without a list or a selection the row is -1, which disables both step buttons and makes
    // StepSong return.
    row = first ? first->GetIndex() : -1;
    rows = list ? list->GetItemCount() : 0;
}

}  // namespace

void frmTDEdit::ApplySongDialog()
{
    // The flag is only ever raised here: an apply that reports no change must not clear earlier
    // unsaved edits.
    if (songDialog->ApplyToSongs(&editedEntries)) modified = true;
    if (dataView) dataView->Update(true);
    if (listView) listView->Update(true);
    UpdateCounters();
}

void frmTDEdit::EditSong() { EditSong(GetFocusedList()); }

void frmTDEdit::EditSong(wxWindow* source)
{
    // A set editSource means an edit is already running, so a second call cannot replace the
    // entries the open dialog works on.
    if (!songDialog || editSource) return;
    Lumora::Pellis::wxVirtualReport* list = nullptr;
    if (source && source == dataList)
        list = dataList;
    else if (source && source == currentList)
        list = currentList;
    if (!list || !CollectSelectedSongs(list, editedEntries) || editedEntries.empty()) {
        editedEntries.clear();
        return;
    }
    editSource = list;
    // The dialog gets the address of the member, and StepSong refills that same vector, so it is
    // cleared only after ShowModal has returned and the result is applied.
    songDialog->SetSongs(&editedEntries);
    if (editedEntries.size() == 1) {
        int row = -1;
        int rows = 0;
        SelectedRow(list, row, rows);
        songDialog->EnablePrevious(row > 0);
        // With 5 rows, row 0 enables only Next, and row 4 only Previous, since 4 < 4 fails.
        songDialog->EnableNext(row >= 0 && row < rows - 1);
    }
    if (songDialog->ShowModal() == wxID_OK) ApplySongDialog();
    list->SetFocus();
    editedEntries.clear();
    editSource = nullptr;
}

void frmTDEdit::StepSong(int step)
{
    auto* list = static_cast<Lumora::Pellis::wxVirtualReport*>(
        editSource == dataList || editSource == currentList ? editSource : nullptr);
    if (!songDialog || !list || editedEntries.size() != 1) return;
    int row = -1;
    int rows = 0;
    SelectedRow(list, row, rows);
    const int next = row + step;
    // With 5 rows, stepping by 1 from row 4 gives 5 and stepping by -1 from row 0 gives -1; both
    // return before anything is applied.
    if (row < 0 || next < 0 || next >= rows) return;
    wxBusyCursor busy;
    Freeze();
    ApplySongDialog();
    // The selection carries the step: it is reduced to the target row, and CollectSelectedSongs
    // then reads the new entry from it.
    list->SelectAll(false);
    if (Lumora::Pellis::IVirtualRow* target = list->GetRow(next)) target->Select(true);
    (void)CollectSelectedSongs(list, editedEntries);  // an empty result is checked below
    if (!editedEntries.empty()) {
        songDialog->SetSongs(&editedEntries);
        songDialog->EnablePrevious(next > 0);
        songDialog->EnableNext(next < list->GetItemCount() - 1);
    }
    Thaw();
}

void frmTDEdit::NewSong(Lumora::Ordivo::ESongType type)
{
    if (!songDialog || !songsStore) return;
    // Said before the dialog opens: the entry typed into it would be lost.
    if (songsStore->IsFull()) {
        ShowBookFull(wxS("No new entry can be added."));
        return;
    }
    std::wstring name = L"Song 001";
    if (songsStore->FindByName(name) != -1) {
        name.clear();
        // Takes the lowest free number: if 001 and 002 are in use, the name is "Song 003". If all
        // up to 999 are taken, it stays empty.
        for (int number = 2; number <= 999; ++number) {
            const std::wstring candidate = wxString::Format("Song %03d", number).ToStdWstring();
            if (songsStore->FindByName(candidate) == -1) {
                name = candidate;
                break;
            }
        }
    }
    songDialog->SetNewSong(type);
    if (auto* nameText = wxDynamicCast(songDialog->GetDialog()->FindWindow(11001), wxTextCtrl)) {
        // ChangeValue, unlike SetValue, sends no text event, so the prefill does not look like
        // typing.
        nameText->ChangeValue(name);
        nameText->SelectAll();
        nameText->SetFocus();
    }
    if (songDialog->ShowModal() != wxID_OK) return;
    auto entry =
        std::make_shared<SingleTDSongStorage>(name, static_cast<uint8_t>(type), targetBank);
    const std::vector<std::shared_ptr<SingleTDSongStorage>> entries{entry};
    songDialog->ApplyToSongs(&entries);
    entry->CreateStylePerf(false);
    if (dataList) dataList->OnBeginUpdate();
    // Add can still refuse the entry, so its result decides between selecting the entry and the
    // message at the end; the list update is closed in both cases.
    const bool added = songsStore->Add(entry);
    if (dataView) dataView->Update(true);
    if (dataList) dataList->OnEndUpdate();
    if (added) {
        modified = true;
        // Selected and scrolled into view as imported entries are, also
        // where the filter would hide it.
        ShowAddedInBook({entry});
        if (dataList) dataList->SetFocus();
        if (dataView) dataView->select(entry);
    }
    UpdateCounters();
    if (!added) ShowBookFull(wxS("The new entry was not added."));
}

void frmTDEdit::OnListItemActivated(wxListEvent& event)
{
    wxWindow* list = wxDynamicCast(event.GetEventObject(), wxWindow);
    // EditSong picks its list by focus, so the activated list must have it first.
    if (list && list != GetFocusedWindow()) list->SetFocus();
    EditSong();
}

void frmTDEdit::OnNextSong(wxCommandEvent&) { StepSong(1); }
void frmTDEdit::OnPrevSong(wxCommandEvent&) { StepSong(-1); }
