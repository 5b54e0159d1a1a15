// The entry dialog's linked files: the unit combos kept filled with the
// mounted media, units turned into drives and native paths, the browse
// tools and the tag reading. Only a file the user chose or the entry links
// is looked at, and only that file is read.
#include <algorithm>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/UiSeams.h"
#include "app/DriveUnits.h"
#include "dialogs/TDSong.h"
#include "platform/Unicode.h"
#include "songdb/SMFTagReader.h"
#include "songdb/TagReaders.h"

using namespace Lumora::Ordivo;

namespace {

bool SameDrives(const std::vector<TDFields::SDrive>& a, const std::vector<TDFields::SDrive>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].letter != b[i].letter || a[i].label != b[i].label ||
            a[i].mountPoint != b[i].mountPoint)
            return false;
    return true;
}

class CWaitCursor {
public:
    CWaitCursor() : window(wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
    {
        if (window) window->SetCursor(wxCursor(wxCURSOR_WAIT));
    }
    ~CWaitCursor()
    {
        if (window) window->SetCursor(wxNullCursor);
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    wxWindow* window;
};

}  // namespace

std::vector<TDFields::SDrive> frmTDSong::Drives() { return TDFields::GetDriveList().GetDrives(); }

void frmTDSong::FillDriveCombos()
{
    CWaitCursor wait;
    ++driveRefills;
    const std::vector<std::wstring> items = TDFields::UnitComboItems(Drives());
    for (wxComboBox* combo : {resUnitCombo, txtUnitCombo, setUnitCombo}) {
        if (!combo) continue;
        const wxString text = combo->GetValue();
        combo->Clear();
        for (const std::wstring& item : items) combo->Append(item);
        combo->ChangeValue(text);
    }
    SizeUnitColumns();
}

void frmTDSong::SizeUnitColumns()
{
    // Each unit combo is as wide as its longest item ("[DEMOSTICK]" whole)
    // and as the unit it shows, which is no item while its medium is not
    // mounted. The three splitters put their sashes at one position that
    // leaves the widest unit pane its width, so the unit and path columns
    // line up; they move only when that width changes, so a sash the user
    // moved stays while entries are loaded.
    int sash = 100;
    for (wxComboBox* combo : {resUnitCombo, txtUnitCombo, setUnitCombo}) {
        if (!combo) continue;
        int longest = combo->GetTextExtent(combo->GetValue()).x;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            longest = std::max(longest, combo->GetTextExtent(combo->GetString(i)).x);
        const wxSize needed(std::max(40, combo->GetSizeFromTextSize(longest).x), -1);
        if (combo->GetMinSize() != needed) {
            combo->SetMinSize(needed);
            combo->InvalidateBestSize();
        }
        if (wxWindow* pane = combo->GetParent(); pane && pane->GetSizer())
            sash = std::max(sash, pane->GetSizer()->GetMinSize().x);
    }
    if (sash == unitSash) return;
    unitSash = sash;
    for (wxSplitterWindow* splitter :
         {static_cast<wxSplitterWindow*>(FindWindow(ID_SET_SPLITTER)), resSplitter, txtSplitter})
        if (splitter) splitter->SetSashPosition(sash, true);
}

void frmTDSong::OnMediaChanged()
{
    // Restarting the one-shot timer collects a burst of changes into one
    // refill, a second after the last.
    driveRefreshTimer.StartOnce(GetTimerInterval(ETimerInterval::DriveRefresh));
}

void frmTDSong::OnMediaPollTimer(wxTimerEvent&)
{
    std::vector<TDFields::SDrive> drives = Drives();
    if (SameDrives(drives, polledDrives)) return;
    polledDrives = std::move(drives);
    OnMediaChanged();
}

void frmTDSong::OnDriveRefreshTimer(wxTimerEvent&) { FillDriveCombos(); }

void frmTDSong::OnUnitSelected(wxComboBox* combo)
{
    if (!combo || combo->GetCount() == 0) return;
    if (combo->GetSelection() == static_cast<int>(combo->GetCount()) - 1) {
        FillDriveCombos();
        combo->SetSelection(wxNOT_FOUND);
        combo->ChangeValue(wxEmptyString);
    }
}

void frmTDSong::OnDirectSetUnitSelected(wxCommandEvent&) { OnUnitSelected(setUnitCombo); }

void frmTDSong::OnResourceUnitSelected(wxCommandEvent&) { OnUnitSelected(resUnitCombo); }

void frmTDSong::OnTxtUnitSelected(wxCommandEvent&) { OnUnitSelected(txtUnitCombo); }

bool frmTDSong::FindLinkedFile(wxComboBox* unitCombo, wxTextCtrl* pathText, std::string& out,
                               bool folder)
{
    if (!unitCombo || !pathText) return false;
    const int selection = unitCombo->GetSelection();
    const wxString unit = selection != wxNOT_FOUND
                              ? unitCombo->GetString(static_cast<unsigned>(selection))
                              : unitCombo->GetValue();
    return TDFields::FindLinkedFile(Ucs2FromWx(unit), Ucs2FromWx(pathText->GetValue()), Drives(),
                                    TDFields::NativePathExists, out, folder);
}

void frmTDSong::SetUnitAndPath(const std::string& nativePath, wxComboBox* unitCombo,
                               wxTextCtrl* pathText)
{
    std::wstring unit;
    std::wstring path;
    if (!TDFields::SplitNativePath(nativePath, Drives(), unit, path)) return;
    if (unitCombo && unitCombo->IsEnabled()) {
        // The unit as the entry stores it and as the combo shows it when the
        // entry is opened again: the medium's "[label]", one of the combo's
        // items, or the drive of a volume without a label.
        unitCombo->SetSelection(wxNOT_FOUND);
        unitCombo->ChangeValue(TDFields::UnitOfText(unit));
        SizeUnitColumns();
    }
    if (pathText && pathText->IsEnabled()) pathText->ChangeValue(path);
    // The fields change away from the focus, which stays on the Browse
    // tool: what they now hold is said there.
    wxString said;
    if (unitCombo && unitCombo->IsEnabled()) said = wxS("Unit ") + unitCombo->GetValue();
    if (pathText && pathText->IsEnabled())
        said += (said.empty() ? wxS("Path ") : wxS(", Path ")) + pathText->GetValue();
    if (!said.empty()) announcer.Say(this, said);
}

void frmTDSong::OnBrowseSourceSETClick(wxCommandEvent&)
{
    SFolderChooserRequest request;
    request.parent = this;
    request.message = _("Select the source SET");
    request.defaultPath = setPathText->GetValue();
    request.style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER;
    wxString chosen;
    if (ChooseFolder(request, chosen) == wxID_OK)
        SetUnitAndPath(chosen.utf8_string(), setUnitCombo, setPathText);
}

void frmTDSong::BrowseLinkedFile(wxComboBox* unit, wxTextCtrl* path, bool resource)
{
    std::string start;
    (void)FindLinkedFile(unit, path, start);  // none found: the chooser opens without a start
    if (multiple) {
        SFolderChooserRequest request;
        request.parent = this;
        request.message = resource ? _("Select the path for the Resources")
                                   : _("Select the path for the Txt files");
        request.defaultPath = wxString::FromUTF8(start);
        request.style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER;
        wxString chosen;
        if (ChooseFolder(request, chosen) == wxID_OK)
            SetUnitAndPath(chosen.utf8_string(), unit, path);
        return;
    }
    SFileChooserRequest request;
    request.parent = this;
    request.defaultFile = wxString::FromUTF8(start);
    request.style = wxFD_OPEN | wxFD_CHANGE_DIR;
    if (resource) {
        request.message = _("Select the Resource file");
        if (commonType == kSongMp3)
            request.wildcard = wxS("MP3 files (*.mp3)|*.mp3|");
        else if (commonType == kSongMidi)
            request.wildcard = wxS("MIDI files (*.mid, *.kar)|*.mid;*.kar|");
        request.wildcard += wxS("All files (*.*)|*.*");
    } else {
        request.message = _("Select the Txt file");
        request.wildcard = wxS("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    }
    wxArrayString chosen;
    if (ChooseFiles(request, chosen) != wxID_OK || chosen.IsEmpty()) return;
    SetUnitAndPath(chosen[0].utf8_string(), unit, path);
    if (resource && newSong) ReadTags(chosen[0].utf8_string());
}

void frmTDSong::OnBrowseResourceFileClick(wxCommandEvent&)
{
    BrowseLinkedFile(resUnitCombo, resPathText, true);
}

void frmTDSong::OnBrowseTxtFileClick(wxCommandEvent&)
{
    BrowseLinkedFile(txtUnitCombo, txtPathText, false);
}

void frmTDSong::OnReadTagsClick(wxCommandEvent&)
{
    std::string path;
    if (FindLinkedFile(resUnitCombo, resPathText, path))
        ReadTags(path);
    else
        ShowMessageBox(_("File not found."), wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR,
                       nullptr);
}

void frmTDSong::ReadTags(const std::string& nativePath)
{
    std::wstring path;
    if (!Utf8ToWideString(nativePath.data(), nativePath.size(), path)) return;
    CFileNameTagReader fileNameReader;
    CID3TagReader id3Reader;
    CSMFTagReader smfReader;
    fileNameReader.Open(path);
    ITagReader* reader = &fileNameReader;
    if (id3Reader.Open(&fileNameReader))
        reader = &id3Reader;
    else if (smfReader.Open(&fileNameReader))
        reader = &smfReader;
    std::wstring text;
    reader->GetArtist(text);
    if (artistEditor) artistEditor->SetFromTag(text);
    reader->GetTitle(text);
    if (nameEditor) nameEditor->SetFromTag(text);
    reader->GetGenre(text);
    if (genreEditor) genreEditor->SetFromTag(text);
    SMeter meter;
    const bool meterSet = reader->GetMeter(meter);
    if (meterEditor) meterEditor->SetFromTag(meter, meterSet);
    SKeySignature key;
    const bool keySet = reader->GetKey(key);
    if (keyEditor) keyEditor->SetFromTag(key, keySet);
    if (reader->GetTempo() != -1) tempo = reader->GetTempo();
    // -1 is a transpose like any other: the reader tells whether it has one.
    // One outside the range no entry takes is named and not taken: the
    // dialog keeps the transpose it holds.
    if (reader->HasTranspose()) {
        const int32_t read = reader->GetTranspose();
        const int most = SingleTDSongStorage::kMaxTranspose;
        if (read >= -most && read <= most)
            transpose = read;
        else
            ShowMessageBox(
                wxString(path) + wxS(": ") +
                    wxString(TagNotTakenText(L"master transpose", read, -most, most, true)),
                wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, nullptr);
    }
}

bool frmTDSong::CheckLinkedPaths()
{
    for (ITDFieldEditor* editor : editors) {
        const auto* linked = dynamic_cast<const CLinkedFileEditor*>(editor);
        if (!linked) continue;
        const wxString message = linked->CheckTyped();
        if (message.empty()) continue;
        ShowMessageBox(message, wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR, nullptr);
        return false;
    }
    return true;
}
