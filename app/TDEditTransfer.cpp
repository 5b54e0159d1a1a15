// The main window's filter command, the import of song files and the text
// export of the book or of one custom list.
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "app/ListMessageBox.h"
#include "app/ListsItemData.h"
#include "app/OrdivoApp.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/TDFilter.h"
#include "app/TDTuneDeckView.h"
#include "app/TextExport.h"
#include "app/UiSeams.h"
#include "app/WxText.h"
#include "app/DriveUnits.h"
#include "songdb/ProductBank.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SMFTagReader.h"
#include "songdb/TagReaders.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CFileNameTagReader;
using Lumora::Ordivo::CID3TagReader;
using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::CSMFTagReader;
using Lumora::Ordivo::ITagReader;
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;
using Lumora::Ordivo::TagNotTakenText;

namespace {

constexpr long kFilterDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX;

// The window stays disabled, with the hourglass, while it lives.
class CBusyWindow {
public:
    explicit CBusyWindow(wxWindow* window) : window(window) { window->Disable(); }
    ~CBusyWindow() { window->Enable(); }
    CBusyWindow(const CBusyWindow&) = delete;
    CBusyWindow& operator=(const CBusyWindow&) = delete;

private:
    wxWindow* window;
    wxBusyCursor cursor;
};

// The last folder name of a path ("/media/u/STICK/MY.SET/" gives "MY.SET").
std::wstring LastFolderName(const wxString& path)
{
    wxString trimmed = path;
    while (trimmed.size() > 1 && (trimmed.Last() == '/' || trimmed.Last() == '\\'))
        trimmed.RemoveLast();
    return wxFileName(trimmed).GetFullName().ToStdWstring();
}

// The reader of a song file's tags: its ID3 or SMF tags where it has them,
// else what its name gives. One set of readers serves a whole import.
ITagReader* OpenTagReader(const std::wstring& path, CFileNameTagReader& fileNameReader,
                          CID3TagReader& id3Reader, CSMFTagReader& smfReader)
{
    fileNameReader.Open(path);
    if (id3Reader.Open(&fileNameReader)) return &id3Reader;
    if (smfReader.Open(&fileNameReader)) return &smfReader;
    return &fileNameReader;
}

// Tag values the entry did not take, each named with its file.
void ReportTagsNotTaken(ITagReader& reader, const SingleTDSongStorage& entry,
                        const std::wstring& path, std::vector<std::wstring>& report)
{
    const int32_t tempo = reader.GetTempo();
    if (tempo != -1 && entry.GetTempo() != tempo) {
        int lowest = 0;
        int highest = 0;
        entry.GetTempoRange(lowest, highest);
        report.push_back(path + L": " + TagNotTakenText(L"tempo", tempo, lowest, highest, false));
    }
    const int32_t transpose = reader.GetTranspose();
    if (reader.HasTranspose() && entry.GetMasterTranspose() != transpose) {
        const int most = SingleTDSongStorage::kMaxTranspose;
        report.push_back(path + L": " +
                         TagNotTakenText(L"master transpose", transpose, -most, most, true));
    }
}

}  // namespace

// ---- Filter ----

void frmTDEdit::SetupFilterDialog()
{
    bool created = false;
    if (!filterDialog) {
        filterDialog = new frmTDFilter(this, frmTDFilter::ID_FRMTDFILTER, wxS("Filter"),
                                       wxDefaultPosition, wxSize(400, 300), kFilterDialogStyle);
        created = true;
    }
    if (songDialog) songDialog->SetFilterDialog(filterDialog);
    int minimum = 0;
    int maximum = 0;
    Lumora::Ordivo::GetTargetTempoRange(targetBank ? targetBank->GetOwner() : nullptr, minimum,
                                        maximum);
    filterDialog->SetTempoRange(minimum, maximum);
    if (created) filterDialog->SetTempoValues(minimum, maximum);
}

bool frmTDEdit::RunFilterDialog()
{
    SetupFilterDialog();
    if (filterDialog->ShowModal() != wxID_OK) return false;
    filterDialog->GetCriteria(filter);
    if (dataView) dataView->SetFilter(filter);
    if (filterCheck) filterCheck->SetValue(true);
    UpdateCounters();
    return true;
}

void frmTDEdit::CollectUnsupportedSongs(const CBank* bank,
                                        std::vector<std::shared_ptr<SingleTDSongStorage>>& out)
{
    out.clear();
    if (!bank || !songsStore) return;
    const CProductVersion* version = bank->GetOwner();
    for (const auto& entry : songsStore->GetEntries())
        if (entry && !entry->IsPerformanceCompatible(version)) out.push_back(entry);
}

void frmTDEdit::OnFilterClick(wxCommandEvent&) { RunFilterDialog(); }

void frmTDEdit::OnFilterCheck(wxCommandEvent&)
{
    if (dataView) {
        if (filterCheck && filterCheck->GetValue())
            dataView->SetFilter(filter);
        else
            dataView->ClearFilter();
    }
    UpdateCounters();
}

// ---- Import ----

int frmTDEdit::ImportFiles(const wxArrayString& paths)
{
    if (!songsStore) return 0;
    CBusyWindow busy(this);
    CFileNameTagReader fileNameReader;
    CID3TagReader id3Reader;
    CSMFTagReader smfReader;
    // The drives as they are now: the linked file names the drive that holds
    // the file and the path on it, as the instrument finds it.
    const std::vector<TDFields::SDrive> drives = TDFields::GetDriveList().GetDrives();
    std::vector<std::shared_ptr<SingleTDSongStorage>> imported;
    // Tags a file has that its entry could not take, one line each.
    std::vector<std::wstring> report;
    int count = 0;
    size_t refused = 0;    // by a full book
    size_t cancelled = 0;  // left when the user cancelled a name conflict

    if (dataView) dataView->BeginUpdate(true);
    // Numbered once, after the last file. Names and selection numbers are
    // looked up from indexes: the book's entries keep theirs while files
    // are added (a name conflict renames only the incoming entry).
    songsStore->BeginBatch();
    songsStore->BeginLookups();
    bool abort = false;
    for (size_t i = 0; i < paths.size() && !abort; ++i) {
        const std::wstring path = paths[i].ToStdWstring();
        ITagReader* reader = OpenTagReader(path, fileNameReader, id3Reader, smfReader);
        auto entry = std::make_shared<SingleTDSongStorage>(path, reader, targetBank);
        // The book keeps 16-bit text: the name read is held as it will be
        // stored, so that a taken name is found now, not after saving.
        (void)entry->SetName(Ucs2FromWx(entry->GetName(0)));  // a song takes any name

        std::wstring unitText;
        std::wstring pathText;
        const bool onDrive =
            TDFields::SplitNativePath(paths[i].utf8_string(), drives, unitText, pathText);
        if (onDrive) entry->SetResourceFile(Ucs2FromWx(unitText.substr(0, 2) + pathText));

        const auto added = AddSong(entry, abort, DisplayPath(paths[i]));
        if (!added) {
            if (abort)
                cancelled = paths.size() - i;  // this file and those after it
            else
                ++refused;
            continue;
        }
        if (added == entry) {
            ReportTagsNotTaken(*reader, *entry, path, report);
            // A labelled medium: the instrument finds the file by the label.
            const std::wstring unit = TDFields::UnitOfText(unitText);
            if (onDrive && !unit.empty() && unit.front() == L'[')
                entry->SetResourceFileParts(unit, L"", L"");
            // A kept entry changed nothing.
            modified = true;
        }
        ++count;
        imported.push_back(added);
    }
    songsStore->EndLookups();
    songsStore->EndBatch();
    ShowImportOutcome(imported, refused, cancelled, report);
    return count;
}

void frmTDEdit::ShowImportOutcome(const std::vector<SongPtr>& imported, size_t refused,
                                  size_t cancelled, const std::vector<std::wstring>& report)
{
    if (dataView) {
        dataView->EndUpdate(true);
        dataView->Update(true);
    }
    ShowAddedInBook(imported);
    if (dataList) dataList->SetFocus();
    if (dataView) dataView->select(&imported);
    UpdateCounters();
    if (refused > 0)
        ShowBookFull(NotTakenLine(refused, wxS("file"), wxS("files"), wxS("not imported")));
    if (cancelled > 0)
        ShowMessageBox(wxS("The import was cancelled.\r\n") +
                           NotTakenLine(cancelled, wxS("file"), wxS("files"), wxS("not imported")),
                       wxGetApp().GetAppName(), wxOK | wxICON_INFORMATION, this);
    if (!report.empty()) {
        ListMessageBox box(this);
        box.SetContents(3, wxGetApp().GetAppName(),
                        wxS("Some tags of the imported files were not taken:"), report);
        RunModalDialog(box);
    }
}

void frmTDEdit::OnImportFilesClick(wxCommandEvent&)
{
    SFileChooserRequest request;
    request.parent = this;
    request.message = wxS("Import songs");
    request.wildcard = wxS("All Songs files (*.mp3, *.mid, *.kar)|*.mp3;*.mid;*.kar");
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_CHANGE_DIR;
    wxArrayString paths;
    if (ChooseFiles(request, paths) == wxID_OK) ImportFiles(paths);
}

// ---- Text export ----

void frmTDEdit::ExportText(const std::shared_ptr<SingleTDListStorage>& list)
{
    SFileChooserRequest request;
    request.parent = this;
    if (list) {
        const std::wstring name = list->GetName(0);
        request.message = wxS("Export List '") + wxString(name) + wxS("' as text file");
        request.defaultFile = TextExportFileName(name);
    } else {
        request.message = wxS("Export Book as text file");
        request.defaultFile =
            TextExportFileName(setPath.empty() ? L"New Book" : LastFolderName(setPath));
    }
    request.wildcard = wxS("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    request.style = wxFD_SAVE | wxFD_CHANGE_DIR;

    wxString path;
    for (;;) {
        wxArrayString paths;
        if (ChooseFiles(request, paths) != wxID_OK || paths.empty()) return;
        path = paths[0];
        if (!wxFileName::Exists(path)) break;
        const int answer = ShowMessageBox(
            wxS("The destination file already exists.\r\nDo you want to overwrite it?"),
            wxGetApp().GetAppName(), wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, this);
        if (answer == wxYES) break;
        if (answer != wxNO) return;
    }

    CTextExportWriter out;
    if (!out.Open(path.utf8_string())) {
        ShowMessageBox(wxS("Error creating output file"), wxGetApp().GetAppName(),
                       wxOK | wxICON_ERROR, this);
        return;
    }
    WriteTextExportHead(out);
    // A single rule, then the entry's row.
    const auto writeRows = [&out](const SongPtr& entry) {
        if (!entry) return;
        out.WriteLine(TextExportRule(L'-'));
        out.WriteLine(TextExportRow(*entry));
    };
    size_t count = 0;
    if (list) {
        for (const auto& entry : list->GetEntries()) writeRows(entry);
        count = list->GetCount();
    } else if (songsStore) {
        count = songsStore->GetCount();
        for (size_t i = 0; i < count; ++i) writeRows(songsStore->GetAt(static_cast<int>(i)));
    }
    WriteTextExportTail(out, count);
    if (!out.Close())
        ShowMessageBox(wxS("Error writing output file"), wxGetApp().GetAppName(),
                       wxOK | wxICON_ERROR, this);
}

void frmTDEdit::OnExportBookClick(wxCommandEvent&) { ExportText(nullptr); }

void frmTDEdit::OnExportCurrentListClick(wxCommandEvent&)
{
    const long row = listsList ? listsList->GetFirstSelected() : -1;
    if (row < 0) return;
    if (const auto list = ListsItemData::Get(listsList, row)) ExportText(list);
}
