// The main window's file commands: opening the TuneDeck of a ".SET" folder
// (chosen, dropped or named on the command line), the factory and SET name
// tables, and saving the book and its lists back into a ".SET" folder
// (docs/SAVING.md).
#include "app/BrowseForSET.h"
#include "app/FirstShow.h"
#include "app/ListMessageBox.h"
#include "app/ListsReadProblem.h"
#include "app/ListsItemData.h"
#include "app/OrdivoApp.h"
#include "app/setfolder/FolderMembers.h"
#include "app/SongDialog.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "app/setfolder/TuneDeckCopies.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/UiSeams.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <algorithm>
#include <utility>

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/utils.h>

using Lumora::Ordivo::CBank;
using Lumora::Ordivo::CProductVersion;
using Lumora::Ordivo::ResourceFileExporter;
using Lumora::Ordivo::ResourceFileImporter;
using Lumora::Ordivo::SingleTDListStorage;
using Lumora::Ordivo::SingleTDSongStorage;

namespace {

constexpr int kKindTuneDeckEntry = 11;
constexpr int kKindTuneDeckList = 12;
// ListMessageBox's kind with the OK button alone.
constexpr int kListKindOk = 3;

const wxChar* const kFactoryBank = wxS("Factory");

using EOpenStop = frmTDEdit::EOpenStop;

// path: the folder that was to be opened.
wxString OpenStopMessage(EOpenStop stop, const wxString& path)
{
    switch (stop) {
    case EOpenStop::NotTdd: return wxS("This program can only read .TDD files");
    case EOpenStop::NotInSet: return wxS("The file you tried to open is not in a Arvo SET");
    case EOpenStop::NotSet: return wxS("The specified folder is not a Arvo SET");
    case EOpenStop::NotFound: return wxS("SET '") + DisplayPath(path) + wxS("' not found");
    case EOpenStop::NoTuneDeck: return wxS("The specified SET does not contain any TuneDeck data");
    default: return wxString();
    }
}

// The factory's names name(bank - first, position) into the table's banks
// first ... last, positions 0 ... lastPosition, never outside the table
// (where it answers a shared empty text that must not be written).
template <typename TName>
void FillNames(Lumora::Ordivo::CResourcesNames& table, int first, int last, int lastPosition,
               const TName& name)
{
    for (int bank = first; bank <= last; ++bank)
        for (int position = 0; position <= lastPosition; ++position) {
            if (static_cast<unsigned>(bank) >= table.GetCount() ||
                static_cast<unsigned>(position) >= table.GetBankSize(static_cast<unsigned>(bank)))
                break;
            table.GetName(static_cast<unsigned>(bank), static_cast<unsigned>(position)) =
                name(bank - first, position);
        }
}

// The names the name file name of folder gives table (found by case, a
// link the user made followed); none where it is missing or cannot be read.
int LoadNameFile(ISetFolderIO& io, Lumora::Ordivo::CResourcesNames& table,
                 const CHeldFolder& folder, const wxString& name, int bankOffset)
{
    wxString found;
    std::vector<uint8_t> bytes;
    if (!folder.Find(io, name, found).Ok() || found.empty() ||
        !ReadMember(io, folder, found, bytes).Ok() || bytes.empty())
        return 0;
    return table.LoadFromBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), bankOffset);
}

// Base name + k in two digits + extension, for k = 1 ... banks.
int LoadNumberedNameFiles(ISetFolderIO& io, Lumora::Ordivo::CResourcesNames& table,
                          const CHeldFolder& folder, const std::wstring& baseName,
                          const wxString& extension, int banks, int bankOffset)
{
    int taken = 0;
    for (int k = 1; k <= banks; ++k)
        taken += LoadNameFile(io, table, folder,
                              wxString(baseName) + wxString::Format(wxS("%02d"), k) + extension,
                              bankOffset);
    return taken;
}

// Whether the SET held has the folder name (found by case, a link the user
// made followed); it is then held in folder, where it can be opened.
bool NameFolder(ISetFolderIO& io, const CHeldFolder& set, const wxString& name, CHeldFolder& folder)
{
    wxString found;
    EEntryKind kind = EEntryKind::Missing;
    if (!set.Find(io, name, found).Ok() || found.empty() ||
        !ExamineMember(io, set, found, true, kind).Ok() || kind != EEntryKind::Directory)
        return false;
    (void)set.Open(io, found, folder, true);
    return true;
}

// The end of the importer's line about an entry's unreadable performance,
// the item at the entry's bank + 32 and its position.
std::wstring PerformanceLineEnd(const SingleTDSongStorage& entry)
{
    const auto bank =
        static_cast<uint8_t>(entry.GetBank(0) + SingleTDSongStorage::kPerformanceBankOffset);
    return L"(kind 7, bank " + std::to_wstring(bank) + L", position " +
           std::to_wstring(entry.GetPosition(0)) + L"): could not be read";
}

// Every way out of opening: title and counters, the stop's message (over a
// window showing what it holds), the arrow cursor, the window enabled and
// focused.
void EndOpening(frmTDEdit& frame, EOpenStop stop, const wxString& path = wxString())
{
    frame.UpdateTitle();
    frame.UpdateCounters();
    if (stop != EOpenStop::None && stop != EOpenStop::Silent)
        ShowMessageBox(OpenStopMessage(stop, path), wxGetApp().GetAppName(), wxOK | wxICON_ERROR,
                       &frame);
    frame.SetCursor(*wxSTANDARD_CURSOR);
    frame.Enable(true);
    frame.FocusBookAfterOpening(stop == EOpenStop::None && !frame.GetSetPath().empty());
}

// What an import could not read, one line each with the file's name; lines
// that end as one of reported are said elsewhere.
void CollectReadProblems(const CMemberImporter& member, const wxString& path,
                         const std::vector<std::wstring>& reported, std::vector<wxString>& problems)
{
    const wxString fileName = DisplayPath(wxFileName(path).GetFullName());
    const ResourceFileImporter& importer = member.Get();
    const Lumora::Ordivo::ChunkedFileReader& reader = importer.GetReader();
    if (!reader.IsOpen()) {
        if (reader.IsDamaged())
            problems.push_back(fileName + wxS(": the file is damaged and cannot be read"));
        else if (const wxString reason = SystemReason(member.OpenError()); !reason.empty())
            problems.push_back(fileName + wxS(": the file cannot be opened (") + reason + wxS(")"));
        else
            problems.push_back(fileName + wxS(": the file cannot be opened"));
    }
    for (const std::wstring& line : importer.GetDropped()) {
        const bool said =
            std::any_of(reported.begin(), reported.end(), [&](const std::wstring& end) {
                return line.size() >= end.size() &&
                       line.compare(line.size() - end.size(), end.size(), end) == 0;
            });
        if (!said) problems.push_back(fileName + wxS(": ") + wxString(line));
    }
}

// A storage opening does not use (an item read raw): the file is written
// again without it.
wxString UnusedStorageLine(const wxString& fileName,
                           const Lumora::Ordivo::SingleResourceStorage& storage)
{
    return fileName + wxS(": Item '") + wxString(storage.GetName(0)) +
           wxString::Format(wxS("' (kind %u, bank %u, position %u): its data was kept raw and not "
                                "read"),
                            unsigned(storage.GetKind(0)), unsigned(storage.GetBank(0)),
                            unsigned(storage.GetPosition(0)));
}

}  // namespace

// ---- Opening ----

void frmTDEdit::OnShow(wxShowEvent& event)
{
    event.Skip();
    // Once: a later show must not open it again over the user's work.
    const wxString file = startupFile;
    startupFile.clear();
    if (file.empty()) {
        OpenFile(file);
        return;
    }
    // Its messages are centred over the window: they wait until the window
    // manager has placed it (anywhere on the screen).
    placedStartupFile = file;
    startupWait.Start();
    Bind(wxEVT_IDLE, &frmTDEdit::OnStartupIdle, this);
}

void frmTDEdit::OnStartupIdle(wxIdleEvent& event)
{
    event.Skip();
    // Placed where it is to stay: shown where the program knows it, with no
    // outer size to give back and no maximizing to come.
    if (!(OuterSizeSettled() && !maximizeWhenPlaced && WindowSystemShows(*this))) {
        if (startupWait.Time() < kLongestPlacementWaitMs) {
            event.RequestMore();
            return;
        }
        startupWaitRanOut = true;
    }
    Unbind(wxEVT_IDLE, &frmTDEdit::OnStartupIdle, this);
    const wxString file = placedStartupFile;
    placedStartupFile.clear();
    // After what the window system reported with the map (the place) is in.
    CallAfter([this, file] { OpenFile(file); });
}

void frmTDEdit::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() > 0 && event.GetFiles()) OpenFile(event.GetFiles()[0]);
}

void frmTDEdit::OnOpenClick(wxCommandEvent&)
{
    wxString chosen;
    {
        // The chooser is gone before the SET is read: nothing of it stays
        // over the window, and the focus comes back.
        frmBrowseForSET chooser(this, frmBrowseForSET::kModeRead,
                                lastFolder.GetPath(wxPATH_GET_VOLUME));
        if (chooser.ShowModal() != wxID_OK) return;
        chosen = chooser.GetPath();
    }
    OpenSET(chosen);
}

void frmTDEdit::OpenFile(const wxString& path)
{
    EOpenStop stop = EOpenStop::None;
    const wxFileName name(path);
    if (path.empty()) {
        stop = EOpenStop::Silent;
    } else if (IsSetFolderName(wxFileName(WithoutTrailingSeparator(path)).GetFullName())) {
        // A SET folder itself (given at start, or dropped) opens as File >
        // Open does, with its checks and messages.
        OpenSET(path);
        return;
    } else if (!HasTddExtension(path)) {
        wxLogDebug(wxS("File open: wrong file! Path='%s', Name='%s', Ext='%s'"), name.GetPath(),
                   name.GetName(), name.GetExt());
        stop = EOpenStop::NotTdd;
    } else {
        const wxString set = FindEnclosingSetFolder(path);
        if (set.empty()) {
            wxLogDebug(wxS("File open: SET not found! Path='%s', Name='%s', Ext='%s'"),
                       name.GetPath(), name.GetName(), name.GetExt());
            stop = EOpenStop::NotInSet;
        } else {
            OpenSET(set);
        }
    }
    EndOpening(*this, stop);
}

void frmTDEdit::OpenSET(const wxString& path)
{
    EListsFile lists = EListsFile::Unknown;
    const EOpenStop stop = saveFlow.Open(
        path,
        [this] {
            if (!ClearAll()) return false;
            // From here on the previous book is gone.
            Enable(false);
            SetCursor(wxCursor(wxCURSOR_WAIT));
            setPath.clear();
            readProblems.clear();
            openedFiles.clear();
            return true;
        },
        [&](const wxString& folder, const CSetLock& lock, const STuneDeckFound& found,
            std::vector<wxString>& opened, wxString& read) {
            lists = ReadTuneDeck(folder, found);
            ReadNames(lock.Set());
            opened = openedFiles;
            read = setPath;
        },
        modified);
    if (stop != EOpenStop::None) return EndOpening(*this, stop, path);
    // The SET is free: the messages below show over a window that names
    // the SET and counts what it shows.
    UpdateTitle();
    UpdateCounters();
    if (lists == EListsFile::Missing)
        ShowMessageBox(wxS("The Lists file LISTDB.TDL was not found."), wxGetApp().GetAppName(),
                       wxOK | wxICON_INFORMATION, this);
    // Data not read would be missing from the next save, which asks first.
    if (!readProblems.empty()) {
        saveFlow.NoteReadInPart(setPath);
        std::vector<std::wstring> lines;
        for (const wxString& line : readProblems) lines.push_back(line.ToStdWstring());
        ListMessageBox box(this);
        box.SetContents(kListKindOk, wxGetApp().GetAppName(),
                        wxS("Some of the TuneDeck data could not be read and is missing:"), lines);
        box.ShowModal();
    }
    if (songsStore) {
        // Entries the target cannot take are listed and dropped; still in the
        // SET, the next save into it asks before it drops them.
        std::vector<std::shared_ptr<SingleTDSongStorage>> marked;
        songsStore->GetMarkedSongs(marked);
        ShowEntriesMessage(marked, kListKindOk,
                           wxS("The following entries are not supported in the current Target\nand "
                               "will be discarded."));
        const size_t before = songsStore->GetCount();
        songsStore->RemoveMarkedSongs();
        songsStore->SetTargetBank(targetBank);
        saveFlow.NoteDropped(setPath, before - songsStore->GetCount());
        RememberSetEntries();
    }
    EndOpening(*this, stop, path);
}

frmTDEdit::EListsFile frmTDEdit::ReadTuneDeck(const wxString& folder, const STuneDeckFound& found)
{
    const bool banks = found.entriesKind == EEntryKind::Directory;
    const std::vector<wxString> files =
        banks ? found.bankFiles : std::vector<wxString>{found.entries};
    wxBusyCursor busy;
    // The title says so, painted before the read lets no event through.
    const wxArrayString folders = wxFileName::DirName(folder).GetDirs();
    SetTitle(wxGetApp().GetAppName() + wxS(" - Reading ") +
             (folders.empty() ? folder : folders.Last()) + wxS("..."));
    PaintBeforeLongWork();
    // Every file is read in the folder examined and held since, never in
    // one put under its name since.
    for (const wxString& file : files) OpenTDD(banks ? *found.banks : *found.members, file);
    wxFileName full;
    full.AssignDir(folder);
    full.MakeAbsolute();
    setPath = full.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    lastFolder.AssignDir(setPath);

    // A lists file that cannot be examined is no missing one: it is data
    // not read.
    wxString lists;
    EEntryKind listsKind = EEntryKind::Unknown;
    CIOResult examined = found.members->Find(GetSetFolderIO(), kListsName, lists);
    if (examined.Ok())
        examined = ExamineMember(GetSetFolderIO(), *found.members, lists, true, listsKind);
    const int reason = examined.Error();
    if (listsKind == EEntryKind::Unknown) {
        readProblems.push_back(wxString(kListsName) + wxS(": the file cannot be examined: ") +
                               SystemReason(reason));
        return EListsFile::Unknown;
    }
    if (listsKind != EEntryKind::RegularFile) return EListsFile::Missing;
    OpenTDL(*found.members, lists);
    return EListsFile::Read;
}

void frmTDEdit::ReadNames(const CHeldFolder& set)
{
    CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    ISetFolderIO& io = GetSetFolderIO();
    if (stylesNames) {
        stylesNames->ResetNames();
        const CBank* factory = version ? version->FindBank(kFactoryBank) : nullptr;
        CHeldFolder styleFolder;
        (void)NameFolder(io, set, wxS("STYLE"), styleFolder);
        for (unsigned index = 0; version && index < version->GetBankCount(); ++index) {
            CBank* bank = version->GetBank(index);
            if (!bank || bank->GetStyles().setPath.empty()) continue;
            if (LoadNumberedNameFiles(io, *stylesNames, styleFolder, bank->GetStyles().baseName,
                                      wxS(".STY"),
                                      bank->GetStylesBankTo() - bank->GetStylesBankFrom() + 1,
                                      bank->GetStylesBankOffset()) == 0 &&
                bank == factory)
                FillFactoryStyleNames();
        }
    }
    if (vpPresetsNames) {
        vpPresetsNames->ResetNames();
        FillFactoryVPPresetNames();
        CHeldFolder folder;
        if (NameFolder(io, set, wxS("VOICEPRESET"), folder)) {
            for (unsigned index = 0; version && index < version->GetBankCount(); ++index) {
                const CBank* bank = version->GetBank(index);
                if (!bank || !bank->GetVocalProc().range.IsPresent()) continue;
                const auto& vocal = bank->GetVocalProc();
                LoadNumberedNameFiles(io, *vpPresetsNames, folder, vocal.baseName, wxS(".VOC"),
                                      vocal.range.last - vocal.range.first + 1, 0);
            }
        } else if (NameFolder(io, set, wxS("GLOBAL"), folder)) {
            // Best effort: a file that cannot be read gives no names.
            (void)LoadNameFile(io, *vpPresetsNames, folder, wxS("VPPRESET.VOC"), 0);
        }
    }
    if (songDialog) songDialog->SetVPPresetsNames(vpPresetsNames.get());
}

void frmTDEdit::OpenTDD(const CHeldFolder& folder, const wxString& name)
{
    if (!songsStore) return;
    const wxString path = folder.Member(name);
    wxLogDebug(wxS("Opening data file '%s'"), path);
    const wxString fileName = DisplayPath(name);
    songsStore->BeginUpdate();
    CMemberImporter member(GetSetFolderIO(), folder, name);
    ResourceFileImporter& importer = member.Get();
    importer.EnableKind(kKindTuneDeckEntry);
    importer.SetTargetVersion(targetBank ? targetBank->GetOwner() : nullptr);
    const int read = member.Import();
    if (importer.GetReader().IsOpen()) openedFiles.push_back(path);
    wxLogDebug(wxS("%d resources read from Data file"), read);
    // A performance the target cannot read marks its entry, reported in the
    // unsupported-entries list: its importer line is not repeated.
    std::vector<std::wstring> unsupported;
    for (size_t n = 0; n < importer.GetCount(); ++n) {
        auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(n));
        if (entry && entry->IsMarked()) unsupported.push_back(PerformanceLineEnd(*entry));
    }
    CollectReadProblems(member, path, unsupported, readProblems);

    int added = 0;
    // Numbered once, after the last entry, before the modified marks are
    // cleared (numbering may set them).
    songsStore->BeginBatch();
    for (size_t n = 0; n < importer.GetCount(); ++n) {
        auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(n));
        if (!entry) {
            readProblems.push_back(UnusedStorageLine(fileName, *importer.GetStorage(n)));
            continue;
        }
        if (!songsStore->Add(entry)) {
            saveFlow.CountDroppedWhileRead();
            readProblems.push_back(fileName + wxS(": '") + wxString(entry->GetName(0)) +
                                   wxS("' does not fit into the book"));
            continue;
        }
        ++added;
        if (songDialog) {
            songDialog->AddArtist(entry->GetArtist().c_str());
            songDialog->AddGenre(entry->GetGenre().c_str());
        }
    }
    songsStore->EndBatch();
    songsStore->ClearAllModified();
    songsStore->EndUpdate();
    songsStore->Update();
    wxLogDebug(wxS("%d TDSongs moved in DB (current DB size=%d)"), added,
               static_cast<int>(songsStore->GetCount()));
}

void frmTDEdit::OpenTDL(const CHeldFolder& folder, const wxString& name)
{
    if (!listsList) return;
    const wxString path = folder.Member(name);
    wxLogDebug(wxS("Opening list file '%s'"), path);
    const wxString fileName = DisplayPath(name);
    listsList->Freeze();
    CMemberImporter member(GetSetFolderIO(), folder, name);
    ResourceFileImporter& importer = member.Get();
    importer.EnableKind(kKindTuneDeckList);
    importer.SetSongsStore(songsStore.get());
    const int read = member.Import();
    if (importer.GetReader().IsOpen()) openedFiles.push_back(path);
    wxLogDebug(wxS("%d resources read from Lists file"), read);
    // Lists lost to damage are named in plain words, in one line.
    std::vector<std::wstring> folded;
    const wxString listsLost = ListsNotReadLine(importer, fileName, folded);
    if (!listsLost.empty()) readProblems.push_back(listsLost);
    CollectReadProblems(member, path, folded, readProblems);

    int inserted = 0;
    for (size_t n = 0; n < importer.GetCount(); ++n) {
        auto list = std::dynamic_pointer_cast<SingleTDListStorage>(importer.GetStorage(n));
        if (!list) {
            readProblems.push_back(UnusedStorageLine(fileName, *importer.GetStorage(n)));
            continue;
        }
        list->SetTargetBank(targetBank);
        const long row =
            listsList->InsertItem(listsList->GetItemCount(), wxString(list->GetName(0)));
        ListsItemData::Set(listsList, row, list);
        ++inserted;
    }
    // The lists read have a current row, as the book has.
    Lumora::Pellis::KeepCurrentRow(listsList);
    listsList->Thaw();
    listsList->Refresh(true);
    wxLogDebug(wxS("%d TDLists moved in view (current view size=%d)"), inserted,
               listsList->GetItemCount());
}

void frmTDEdit::FillFactoryStyleNames()
{
    const CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    const CBank* factory = version ? version->FindBank(kFactoryBank) : nullptr;
    if (!factory || !stylesNames) return;
    if (factory->GetStylesBankFrom() < 0) return;
    FillNames(*stylesNames, factory->GetStylesBankFrom(), factory->GetStylesBankTo(),
              factory->GetStylesLastPosition(),
              [&](int bank, int position) { return factory->GetStyleName(bank, position); });
}

void frmTDEdit::FillFactoryVPPresetNames()
{
    const CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    const CBank* factory = version ? version->FindBank(kFactoryBank) : nullptr;
    if (!factory || !vpPresetsNames) return;
    const auto& range = factory->GetVocalProc().range;
    if (range.first < 0 || range.last < 0 || range.lastPosition < 0 || range.first > range.last)
        return;
    FillNames(*vpPresetsNames, range.first, range.last, range.lastPosition,
              [&](int bank, int position) { return factory->GetVPPresetName(bank, position); });
}

int frmTDEdit::ShowEntriesMessage(const std::vector<std::shared_ptr<SingleTDSongStorage>>& entries,
                                  int kind, const wxString& message, wxWindowID defaultButton)
{
    if (entries.empty()) return wxID_OK;
    std::vector<std::wstring> names;
    for (const auto& entry : entries)
        if (entry) names.push_back(entry->GetName(0));
    ListMessageBox box(this);
    box.SetContents(kind, wxGetApp().GetAppName(), message, names);
    box.SetDefaultButton(defaultButton);
    return box.ShowModal();
}

// ---- Saving ----

void frmTDEdit::OnSaveClick(wxCommandEvent&)
{
    if (setPath.empty()) {
        SaveAs();
        return;
    }
    // Only a failed save turns to another folder; a declined one stops.
    if (Save() == ESaveResult::Failed) SaveAs();
}

void frmTDEdit::OnSaveAsClick(wxCommandEvent&) { SaveAs(); }

frmTDEdit::ESaveResult frmTDEdit::Save()
{
    if (setPath.empty()) return SaveAs();
    // A SET whose medium is gone is not saved into the mount point left.
    return SaveInto(setPath, nullptr, std::nullopt, true);
}

// The songs store (SaveData) and the lists list, when given (SaveLists),
// written into a save's build. Their notices are kept while the save holds
// the SET; the lists list changes only once the save succeeded.
class frmTDEdit::CBookWriter : public ISaveWriter {
public:
    CBookWriter(frmTDEdit& window, Lumora::Ordivo::CTDSongsStore* songs, wxListCtrl* listsShown)
        : frame(window), store(songs), lists(listsShown)
    {}
    ~CBookWriter() override { frame.keepingNotices = false; }
    void Begin(const wxString& setFolder) override
    {
        wxLogDebug(wxS("Saving SET '%s'"), setFolder);
        frame.listsPlan = SListsPlan();
        // Said once the SET is free for others, the writing's notices first.
        frame.keptNotices.clear();
        frame.keepingNotices = true;
    }
    bool Write(CTuneDeckSave& save, wxString& what, wxString& reason) override
    {
        // Into the build as the save holds it: never through a link, nor
        // into another folder put under its name.
        what = wxS("Error saving Data file");
        CIOResult opened = save.OpenBuilding(wxString(), buildFolder);
        if (opened.Ok()) opened = save.OpenBuilding(kEntriesName, entriesFolder);
        if (!opened.Ok()) {
            frame.writeError = opened.Error();
            frame.writeLines.clear();
        }
        bool written = opened.Ok() && frame.SaveData(save.GetBuilding(), store, entriesFolder.Get(),
                                                     save.GetMadeListener());
        if (written && lists) {
            what = wxS("Error saving List file");
            written = frame.SaveLists(save.GetBuilding(), lists, buildFolder.Get(),
                                      save.GetMadeListener());
        }
        reason = frame.writeError != 0 ? WriteReason(frame.writeError) : frame.writeLines;
        return written;
    }
    bool IsReadBook() const override
    {
        return lists == frame.listsList && store == frame.songsStore.get();
    }
    void Released() override
    {
        entriesFolder.Reset();
        buildFolder.Reset();
        frame.keepingNotices = false;
        std::vector<wxString> notices;
        notices.swap(frame.keptNotices);
        for (const wxString& notice : notices) frame.SaveNotice(notice);
    }
    void Finish(bool saved) override
    {
        if (saved && store) store->ClearAllModified();
        frame.FinishListsPlan(saved);
    }

private:
    frmTDEdit& frame;
    Lumora::Ordivo::CTDSongsStore* store;
    wxListCtrl* lists;
    CDescriptor buildFolder;
    CDescriptor entriesFolder;
};

frmTDEdit::ESaveResult frmTDEdit::SaveRemoved(const wxString& folder,
                                              const STuneDeckSnapshot& chosen,
                                              Lumora::Ordivo::CTDSongsStore* store)
{
    CBookWriter writer(*this, store, nullptr);
    return saveFlow.SaveRemoved(folder, chosen, writer);
}

frmTDEdit::ESaveResult frmTDEdit::SaveInto(const wxString& folder,
                                           const STuneDeckSnapshot* agreedState,
                                           std::optional<uint64_t> agreedSaves, bool checkMedium,
                                           CHeldFolder* looked)
{
    const size_t empty = CountEmptyLists();
    if (empty > 0 && looked) looked->Release();
    // The medium first; checked here where a question comes between.
    if (empty > 0 && std::exchange(checkMedium, false) && !saveFlow.MediumIsThere(folder))
        return ESaveResult::Failed;
    if (empty > 0 && ShowMessageBox(EmptyListsQuestion(empty), wxGetApp().GetAppName(),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return ESaveResult::Declined;
    CBookWriter writer(*this, songsStore.get(), listsList);
    const ESaveResult saved =
        saveFlow.SaveInto(folder, agreedState, agreedSaves, writer, checkMedium, looked);
    if (saved != ESaveResult::Saved && saved != ESaveResult::Unconfirmed) return saved;
    RememberSetEntries();
    setPath = folder;
    lastFolder.AssignDir(folder);
    // Unconfirmed (the book may be the SET's TuneDeck, or not), or lists
    // beyond the target's limit unwritten: the book stays changed.
    modified = saved == ESaveResult::Unconfirmed || listsPlan.leftUnsaved > 0;
    UpdateTitle();
    return saved;
}

frmTDEdit::ESaveResult frmTDEdit::SaveAs()
{
    ESaveResult result = ESaveResult::Declined;
    frmBrowseForSET chooser(this, frmBrowseForSET::kModeDestination,
                            lastFolder.GetPath(wxPATH_GET_VOLUME));
    while (chooser.ShowModal() == wxID_OK) {
        const wxString chosen = chooser.GetPath();
        bool again = false;
        bool made = false;
        result = saveFlow.SaveAs(
            chosen,
            [this](const wxString& folder, auto agreed, auto saves, CHeldFolder& looked) {
                return SaveInto(folder, agreed, saves, false, &looked);
            },
            again, made);
        // A folder the chooser made for this save goes again while empty.
        if (made) chooser.RemoveIfMadeAndEmpty(chosen);
        if (!again) return result;
    }
    return result;
}

size_t frmTDEdit::CountEmptyLists() const { return ::CountEmptyLists(ListsOfRows(listsList)); }

std::vector<std::shared_ptr<SingleTDListStorage>>
frmTDEdit::ListsOfRows(const wxListCtrl* lists) const
{
    std::vector<std::shared_ptr<SingleTDListStorage>> result;
    if (!lists) return result;
    for (long row = 0; row < lists->GetItemCount(); ++row)
        result.push_back(ListsItemData::Get(lists, row));
    return result;
}

bool frmTDEdit::SaveData(const wxString& tuneDeckFolder, Lumora::Ordivo::CTDSongsStore* store,
                         int folder, IMadeListener* made)
{
    const wxString entries = JoinPath(tuneDeckFolder, kEntriesName);
    ResourceFileExporter exporter(targetBank ? targetBank->GetOwner() : nullptr,
                                  entries.ToStdWstring(), L"BANK", L"TDD", true);
    exporter.SetFolder(folder);
    exporter.SetCompression(true);
    if (store)
        for (size_t index = 0; index < store->GetCount(); ++index)
            exporter.Add(store->GetAt(static_cast<int>(index)), false);
    return WriteExported(exporter, tuneDeckFolder, wxS("While saving data file: %s"), made);
}

bool frmTDEdit::SaveLists(const wxString& tuneDeckFolder, wxListCtrl* lists, int folder,
                          IMadeListener* made)
{
    ResourceFileExporter exporter(targetBank ? targetBank->GetOwner() : nullptr,
                                  WithoutTrailingSeparator(tuneDeckFolder).ToStdWstring(),
                                  L"LISTDB", L"TDL", false);
    exporter.SetFolder(folder);
    listsPlan = SListsPlan();
    listsPlan.lists = lists;
    listsPlan.active = true;
    const int limit = targetBank ? targetBank->GetMaxLists() : 0;
    int numbered = 0;
    long row = 0;
    const long rows = lists ? lists->GetItemCount() : 0;
    for (; row < rows; ++row) {
        const auto list = ListsItemData::Get(lists, row);
        // Rows without entries are dropped once the save has succeeded.
        if (!list || list->GetCount() == 0) continue;
        if (numbered >= limit) {
            SaveNotice(wxString::Format(
                wxS("Too many Lists defined: only the first %d will be saved."), limit));
            for (long rest = row; rest < rows; ++rest) {
                const auto unsaved = ListsItemData::Get(lists, rest);
                if (unsaved && unsaved->GetCount() > 0) ++listsPlan.leftUnsaved;
            }
            break;
        }
        listsPlan.numbered.push_back({list, list->GetBank(0), list->GetPosition(0)});
        // A list takes any place; the plan puts the old one back.
        (void)list->SetBank(0);
        (void)list->SetPosition(static_cast<uint8_t>(numbered));
        ++numbered;
        exporter.Add(list, false);
    }
    listsPlan.stopRow = row;

    return WriteExported(exporter, tuneDeckFolder, wxS("While saving Lists file: %s"), made);
}

bool frmTDEdit::WriteExported(ResourceFileExporter& exporter, const wxString& tuneDeckFolder,
                              const wxString& logLine, IMadeListener* made)
{
    const SBookFileWritten written =
        WriteBookFile(GetSetFolderIO(), exporter, tuneDeckFolder, made);
    writeError = written.error;
    writeLines.clear();
    if (!written.lines.empty()) {
        wxLogDebug(logLine, written.lines);
        // A write that failed is said once, with the save's failure.
        if (written.complete)
            SaveNotice(written.lines);
        else
            writeLines = written.lines;
    }
    return written.complete;
}

void frmTDEdit::SaveNotice(const wxString& text)
{
    if (keepingNotices)
        keptNotices.push_back(text);
    else
        ShowMessageBox(text, wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, this);
}

void frmTDEdit::FinishListsPlan(bool saved)
{
    if (!listsPlan.active) return;
    listsPlan.active = false;
    if (!saved) {
        for (const SListPlace& place : listsPlan.numbered) {
            (void)place.list->SetBank(place.bank);          // a list takes any place
            (void)place.list->SetPosition(place.position);  // a list takes any place
        }
        listsPlan.numbered.clear();
        return;
    }
    wxListCtrl* lists = listsPlan.lists;
    if (!lists) return;
    const long stop = std::min<long>(listsPlan.stopRow, lists->GetItemCount());
    for (long row = stop - 1; row >= 0; --row) {
        const auto list = ListsItemData::Get(lists, row);
        if (list && list->GetCount() > 0) continue;
        if (lists == listsList && (lists->GetItemState(row, wxLIST_STATE_SELECTED) != 0 ||
                                   (list && list == selectedList))) {
            selectedList.reset();
            if (listView) listView->SetList(selectedList);
            if (currentList) currentList->OnUpdate();
        }
        ListsItemData::Release(lists, row);
        lists->DeleteItem(row);
    }
    listsPlan.numbered.clear();
    UpdateCounters();
}
