// The main window's preferences, song remap and about commands.
#include "app/TDEdit.h"

#include "app/MainWindowConfig.h"
#include "app/OrdivoApp.h"
#include "app/setfolder/FolderMembers.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/TDAbout.h"
#include "app/TDPreferences.h"
#include "app/TDRemap.h"
#include "app/TDTuneDeckView.h"
#include "app/ToolkitSymbols.h"
#include "app/UiSeams.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "songdb/TuneDeckRemapper.h"

#include <set>

#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProduct;
using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::CProductsDB;
using Lumora::Ordivo::CTDSongsStore;
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;

namespace {

constexpr long kPreferencesStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
constexpr long kRemapStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;
constexpr long kAboutStyle = wxCAPTION | wxCLOSE_BOX;
// The list message box's kind with "&OK" and "&Cancel".
constexpr int kEntriesOkCancel = 2;

const wxString kUnsupportedEntries =
    wxS("The following entries are not supported in the selected Target.\n"
        "If you choose to continue, they will be deleted from memory.");

wxString TargetNameOf(const CBank* bank)
{
    return bank ? wxString(bank->GetProductName()) : wxString();
}

// Font, text colour and background of a window onto a sample.
void CopyLook(frmTDPreferences& dialog, wxStaticText* sample, const wxWindow* from)
{
    dialog.ShowFontSample(sample, from->GetFont(), from->GetForegroundColour());
    sample->SetBackgroundColour(from->GetBackgroundColour());
}

// And back from a sample onto a window.
void TakeLook(wxWindow* to, const wxStaticText* sample)
{
    to->SetFont(sample->GetFont());
    to->SetForegroundColour(sample->GetForegroundColour());
    to->SetBackgroundColour(sample->GetBackgroundColour());
}

// Whether the keyboard focus of window's top-level window lies in window,
// as the toolkit keeps it also while another window (a dialog) is active.
bool HoldsKeyboardFocus(wxWindow* window)
{
    static void* (*focusOf)(void* gtkWindow) = nullptr;
    static int (*isAncestor)(void* widget, void* ancestor) = nullptr;
    static const bool found = ToolkitSymbols::Find(focusOf, "gtk_window_get_focus") &&
                              ToolkitSymbols::Find(isAncestor, "gtk_widget_is_ancestor");
    wxWindow* const top = wxGetTopLevelParent(window);
    if (!found || !top) return false;
    void* const focus = focusOf(top->GetHandle());
    void* const own = window->GetHandle();
    return focus && own && (focus == own || isAncestor(focus, own));
}

// Hides the window and shows it again; hiding takes the keyboard focus and
// the toolkit gives it to no other control: a window that held it, again.
void ShowAgain(wxWindow* window)
{
    if (!window) return;
    const bool focused = HoldsKeyboardFocus(window);
    window->Show(false);
    window->Show(true);
    if (focused) window->SetFocus();
}

}  // namespace

void frmTDEdit::OnPreferencesClick(wxCommandEvent&)
{
    frmTDPreferences dialog(this, ID_PREFERENCES_DIALOG, wxS("Preferences"), wxDefaultPosition,
                            wxSize(400, 300), kPreferencesStyle);
    CopyLook(dialog, dialog.GetOddSample(), dataList);
    dialog.GetEditedSample()->SetBackgroundColour(dataList->GetBackgroundColour());
    dialog.GetEvenSample()->SetBackgroundColour(dataList->GetAltBackgroundColour());
    dialog.GetEditedSample()->SetForegroundColour(
        ColourFromConfig(static_cast<long>(editedColour)));
    dialog.SetFontStyle(static_cast<int>(editedFontStyle));
    CopyLook(dialog, dialog.GetListsSample(), listsList);
    CopyLook(dialog, dialog.GetSelectedSample(), currentList);
    const wxString oldName = TargetNameOf(targetBank);
    dialog.SetTarget(oldName);

    if (dialog.ShowModal() != wxID_OK) return;

    Freeze();
    TakeLook(dataList, dialog.GetOddSample());
    dataList->SetAltBackgroundColour(dialog.GetEvenSample()->GetBackgroundColour());
    editedColour =
        static_cast<uint32_t>(ColourToConfig(dialog.GetEditedSample()->GetForegroundColour()));
    editedFontStyle = static_cast<uint32_t>(dialog.GetFontStyle());
    ApplyEditedStyle();
    TakeLook(listsList, dialog.GetListsSample());
    TakeLook(currentList, dialog.GetSelectedSample());
    // The current list shows no alternating rows.
    currentList->SetAltBackgroundColour(dialog.GetSelectedSample()->GetBackgroundColour());
    Thaw();
    // The names of the lists take the room of their new font.
    QueueFitListsColumn();

    wxString newName;
    dialog.GetTarget(newName);
    if (newName == oldName) {
        ShowAgain(dataList);
        return;
    }
    CBank* bank = FindTargetBank(CProductsDB::GetInstance()->FindProduct(newName.ToStdWstring()));
    if (!bank) {
        // A model without a song database in use cannot be a target; the
        // fonts and colours stay applied.
        ShowMessageBox(wxS("The instrument model '") + newName +
                           wxS("' has no song database to edit.\nThe Target stays '") + oldName +
                           wxS("'."),
                       wxGetApp().GetAppName(), wxOK | wxICON_ERROR, this);
        return;
    }
    std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>> unsupported;
    CollectUnsupportedSongs(bank, unsupported);
    // Return keeps the entries and the target: only OK drops them.
    if (ShowEntriesMessage(unsupported, kEntriesOkCancel, kUnsupportedEntries, wxID_CANCEL) !=
        wxID_OK)
        return;
    ApplyTarget(bank);
    ShowAgain(dataList);
}

void frmTDEdit::OnSongRemapClick(wxCommandEvent&) { SongRemap(); }

bool frmTDEdit::CheckDeletedSETPath(const wxString& path, STuneDeckSnapshot& state,
                                    wxWindow* parent)
{
    if (!IsUsableSETDestination(path)) {
        ShowMessageBox(
            wxS("The folder for the deleted Songs must be a full path to a folder whose name ends in "
                "\".SET\":\n'") +
                path + wxS("'"),
            wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, parent);
        return false;
    }
    // The save replaces the SET only while it is as the user was asked
    // (another editor may save there while the remap runs).
    CHeldFolder set;
    const TIOResultOf<ETuneDeckState> recorded =
        RecordSetTuneDeck(GetSetFolderIO(), path, set, state);
    // Asked for a TuneDeck folder in any case (the instrument's media use
    // capitals), and for one, or a SET, that cannot be examined: it may hold
    // data.
    const EEntryKind existing = SetTuneDeckKind(GetSetFolderIO(), set, recorded);
    // Let go before asking: the medium is not kept busy while the user reads.
    set.Release();
    if (existing != EEntryKind::Directory && existing != EEntryKind::Unknown) return true;
    return ShowMessageBox(
               wxS("The destination SET already contains TuneDeck data.\r\nDo you want to overwrite it?"),
               wxGetApp().GetAppName(), wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION,
               parent) == wxYES;
}

void frmTDEdit::SongRemap()
{
    if (!remapDialog)
        remapDialog = new frmTDRemap(this, ID_REMAP_DIALOG, wxS("Song Remap"), wxDefaultPosition,
                                     wxDefaultSize, kRemapStyle);
    // Pads remap where the target's version reads performances and has pads.
    const CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    remapDialog->EnablePadRemap(Lumora::Ordivo::HasPerformanceLoader(version) &&
                                version->GetPadBanksCount() > 0);
    remapDialog->Reset();
    // The dialog may still show the last run's log.
    if (remapDialog->IsShown()) remapDialog->Hide();
    // A folder that is no ".SET" would be written wherever it points, an
    // existing one lose its TuneDeck unasked: Start checks it with the
    // dialog open, so a refusal keeps what the user set.
    STuneDeckSnapshot deletedState;
    remapDialog->SetStartCheck([this, &deletedState] {
        return !remapDialog->IsSaveDeletedChecked() ||
               CheckDeletedSETPath(remapDialog->GetDeletedSETPath(), deletedState, remapDialog);
    });
    const int answer = remapDialog->ShowModal();
    remapDialog->SetStartCheck(nullptr);
    if (answer != wxID_OK) return;
    const bool saveDeleted = remapDialog->IsSaveDeletedChecked();
    const wxString deletedPath = remapDialog->GetDeletedSETPath();

    wxBusyCursor busy;
    dataList->OnBeginUpdate();
    currentList->OnBeginUpdate();
    listsList->Freeze();

    // An entry taken out of the book leaves every list too: what the lists
    // held is kept, so that entries whose save fails return there as well.
    std::vector<ListContents> listsBefore;
    if (saveDeleted)
        for (const std::shared_ptr<SingleTDListStorage>& list : ListsOfRows(listsList))
            if (list) listsBefore.push_back({list, list->GetEntries()});

    Lumora::Ordivo::CTuneDeckRemapper remapper(songsStore.get());
    if (remapDialog->IsStyleRemapChecked())
        remapper.SetStyleTablePath(remapDialog->GetStylesTablePath().utf8_string());
    if (remapDialog->IsPadRemapChecked())
        remapper.SetPadTablePath(remapDialog->GetPadsTablePath().utf8_string());
    remapper.SetDeleteWithoutRemap(remapDialog->IsDeleteNonIncludedChecked());
    remapper.SetDeleteWhenNoStyle(remapDialog->IsDeleteNonRemappedChecked());

    if (remapper.Remap(remapDialog)) {
        if (remapper.GetStylesRemapped() + remapper.GetPadsRemapped() + remapper.GetDeletedCount() >
            0)
            modified = true;
        // Written even when nothing was removed: the user asked for the SET.
        // Nothing leaves the book unless it was saved there.
        if (saveDeleted && SaveRemoved(deletedPath, deletedState, remapper.GetDeletedStore()) !=
                               ESaveResult::Saved)
            PutBackRemovedEntries(*remapper.GetDeletedStore(), listsBefore);
    }

    dataList->OnEndUpdate();
    currentList->OnEndUpdate();
    listsList->Thaw();
    UpdateCounters();
}

void frmTDEdit::PutBackRemovedEntries(const Lumora::Ordivo::CTDSongsStore& removed,
                                      const std::vector<ListContents>& listsBefore)
{
    std::set<const SingleTDSongStorage*> putBack;
    for (size_t index = 0; index < removed.GetCount(); ++index) {
        const CTDSongsStore::Entry entry = removed.GetAt(static_cast<int>(index));
        if (songsStore && songsStore->Add(entry)) putBack.insert(entry.get());
    }
    // Each list holds its old rows in order, less the removed ones: walking
    // the old rows beside the present puts each returned entry in its place.
    for (const ListContents& before : listsBefore) {
        size_t row = 0;
        for (const CTDSongsStore::Entry& entry : before.entries) {
            if (row < before.list->GetCount() && before.list->GetAt(static_cast<int>(row)) == entry)
                ++row;
            else if (putBack.count(entry.get()) != 0)
                (void)before.list->Insert(entry,
                                          static_cast<int>(row++));  // never refuses an entry
        }
    }
    const size_t back = putBack.size();
    std::string line = "The deleted Songs could not be saved: " + std::to_string(back) + " of " +
                       std::to_string(removed.GetCount()) + " put back into the book.";
    if (remapDialog) remapDialog->Log(line);
    wxLogDebug(wxS("%s"), wxString::FromUTF8(line));
}

void frmTDEdit::OnAboutClick(wxCommandEvent&)
{
    frmTDAbout about(this, kAboutDialogId, wxString(L"About ") + kAboutProductTitle,
                     wxDefaultPosition, wxSize(400, 300), kAboutStyle);
    about.ShowModal();
}
