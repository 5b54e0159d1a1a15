// The main window's file commands: opening the TuneDeck of a ".SET" folder
// (chosen, dropped or named on the command line), the factory and SET name
// tables, and saving the book and its lists back into a ".SET" folder.
//
// A save builds the new "TuneDeck" in a folder of its own beside the old
// one and swaps the two only when every file was written (CTuneDeckSave);
// members of the old one that opening did not read are kept.
#include "app/BrowseForSET.h"
#include "app/FirstShow.h"
#include "app/ListMessageBox.h"
#include "app/ListsReadProblem.h"
#include "app/ListsItemData.h"
#include "app/OrdivoApp.h"
#include "app/setfolder/SetFolderIO.h"
#include "app/SetQuestions.h"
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

const wxChar* const kTuneDeckFolder = wxS("TuneDeck");
const wxChar* const kEntriesName = wxS("SONGDB.TDD");
const wxChar* const kListsName = wxS("LISTDB.TDL");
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

// The table's slot for (bank, position), null outside the table (where the
// table answers a shared empty text that must not be written).
std::wstring* NameSlot(Lumora::Ordivo::CResourcesNames& table, int bank, int position)
{
    if (bank < 0 || position < 0 || static_cast<unsigned>(bank) >= table.GetCount() ||
        static_cast<unsigned>(position) >= table.GetBankSize(static_cast<unsigned>(bank)))
        return nullptr;
    return &table.GetName(static_cast<unsigned>(bank), static_cast<unsigned>(position));
}

// Base name + k in two digits + extension, for k = 1 ... banks.
int LoadNumberedNameFiles(ISetFolderIO& io, Lumora::Ordivo::CResourcesNames& table,
                          const wxString& folder, const std::wstring& baseName,
                          const wxString& extension, int banks, int bankOffset)
{
    if (banks <= 0 || folder.empty()) return 0;
    int taken = 0;
    for (int k = 1; k <= banks; ++k) {
        const wxString file = wxString(baseName) + wxString::Format(wxS("%02d"), k) + extension;
        const wxString path = FindMember(io, folder, file);
        if (!IsRegularFile(io, path)) continue;
        taken += table.LoadFromFile(path.ToStdWstring(), bankOffset);
    }
    return taken;
}

// How the importer's line about an entry's unreadable performance ends: the
// performance item sits at the entry's bank + 32 and its position.
std::wstring PerformanceLineEnd(const SingleTDSongStorage& entry)
{
    const auto bank =
        static_cast<uint8_t>(entry.GetBank(0) + SingleTDSongStorage::kPerformanceBankOffset);
    return L"(kind 7, bank " + std::to_wstring(bank) + L", position " +
           std::to_wstring(entry.GetPosition(0)) + L"): could not be read";
}

// Every way out of opening: title and counters, then the stop's message
// (over a window that shows what it holds by then), the arrow cursor, an
// enabled window and the keyboard focus in it.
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

// The line for a storage of the file that opening does not use (an item
// read raw): the file is written again without it.
wxString UnusedStorageLine(const wxString& fileName,
                           const Lumora::Ordivo::SingleResourceStorage& storage)
{
    return fileName + wxS(": Item '") + wxString(storage.GetName(0)) +
           wxString::Format(wxS("' (kind %u, bank %u, position %u): its data was kept raw and not "
                                "read"),
                            unsigned(storage.GetKind(0)), unsigned(storage.GetBank(0)),
                            unsigned(storage.GetPosition(0)));
}

// Takes the lock of the SET for opening and offers to put in place a copy
// that an interrupted save left: in a SET without "TuneDeck", the newest
// complete copy (the others are named and stay); beside a TuneDeck, a
// whole build of a higher save number than the TuneDeck in use (a save
// killed once its build was whole, before the swap), the question saying
// which is newer and when each was saved, No the default (the save numbers
// that order the two are only as good as the marks in the SET: a copy
// brought from another SET carries its own); Yes restores it
// (RestoreTuneDeckCopy), and the TuneDeck in use stays in the SET beside
// it as "TuneDeck.old*", where the question and a notice after the restore
// say. The copies are examined and restored under the lock, which is let go
// while the user is asked or told (a save waits on no dialog): the copy is
// restored only when the SET is, under the lock again, as the user was
// asked about it, else the user is asked again. A whole build that cannot
// be told from a running save's is said, and none is restored. False when
// the lock could not be taken (said in a message); the lock is held
// otherwise.
bool OfferTuneDeckCopy(frmTDEdit& frame, CSetLock& lock, const wxString& setFolder)
{
    // The SET as last looked at.
    STuneDeckOffer offer;
    const ESetAnswer answer = AskWithSetFree(
        &frame, frame.GetSetFolderIO(), lock, setFolder, true, true, std::nullopt, [&] {
            // The SET as the lock holds it: everything in it is examined
            // there, and the words name it where it is.
            const STuneDeckFound found = ExamineSetTuneDeck(frame.GetSetFolderIO(), lock.Set());
            // What cannot be examined is said by the caller.
            if (!found.unreadable.empty()) return SSetLook::Settled();
            offer = FindTuneDeckOffer(frame.GetSetFolderIO(), lock.Set(), found);
            SSetLook said;
            switch (offer.kind) {
            case STuneDeckOffer::EKind::None: return SSetLook::Settled();
            case STuneDeckOffer::EKind::Unexamined:
                said = SSetLook::Tell(offer.text, wxOK | wxICON_EXCLAMATION);
                break;
            case STuneDeckOffer::EKind::Offer:
                said = SSetLook::Ask(offer.text,
                                     wxYES_NO | (offer.tuneDeck.empty() ? 0 : wxNO_DEFAULT) |
                                         wxICON_QUESTION,
                                     offer.situation);
                break;
            }
            // The copy and the TuneDeck the offer holds are let go while
            // the user is asked: a Yes finds and holds them again under the
            // lock, and restores only what that look found as asked about.
            said.letGo = [&offer] {
                offer.heldCopy.Reset();
                offer.heldTuneDeck.Reset();
            };
            return said;
        });
    switch (answer) {
    case ESetAnswer::NotLocked: return false;
    case ESetAnswer::Settled: return true;
    case ESetAnswer::Agreed: break;
    // Opening goes on under the lock.
    case ESetAnswer::Declined:
    case ESetAnswer::Told:
        return TakeSetLock(&frame, frame.GetSetFolderIO(), lock, setFolder, true);
    }
    const SRestoreOutcome restored = RestoreTuneDeckCopy(frame.GetSetFolderIO(), lock.Set(), offer);
    // The folders the offer held are let go: nothing keeps the medium
    // busy while the user reads how the restore ended.
    offer = STuneDeckOffer();
    const bool done = restored.outcome == ERestored::Restored;
    if (restored.message.empty()) return true;
    // Where the TuneDeck in use went, or why nothing was restored, is said
    // with the SET free.
    lock.Release();
    ShowMessageBox(restored.message, wxGetApp().GetAppName(),
                   wxOK | (done ? wxICON_INFORMATION : wxICON_EXCLAMATION), &frame);
    return TakeSetLock(&frame, frame.GetSetFolderIO(), lock, setFolder, true);
}

// Saving over a SET read only in part; dropped is the number of entries read
// from it that the book no longer holds.
wxString PartlyReadQuestion(size_t dropped)
{
    wxString text = wxS("The TuneDeck of this SET was read only in part.\r\nSaving replaces it "
                        "without what could not be read.\r\n");
    if (dropped > 0)
        text << wxS("The save drops ") << dropped
             << (dropped == 1 ? wxS(" entry") : wxS(" entries"))
             << wxS(" read from it that the book no longer holds.\r\n");
    return text + wxS("Do you want to continue?");
}

using SAgreedState = frmTDEdit::SAgreedState;

// What a save found of a SET whose TuneDeck is not as the user agreed to
// replace: the SET folder that was there is gone (moved or deleted);
// its TuneDeck is being changed as it is looked at; what it held could not
// be recorded, so no change can be told; a TuneDeck is there where there
// was none; the TuneDeck that was there is not (nothing is replaced); or it
// was changed.
enum class ESetChange { Gone, Changing, NotRecorded, Appeared, Missing, Changed };

ESetChange SetChangeOf(bool setFolderGone, ETuneDeckState recorded, const SAgreedState& agreed,
                       const STuneDeckSnapshot& now)
{
    using EState = STuneDeckSnapshot::EState;
    using EFrom = SAgreedState::EFrom;
    if (setFolderGone && agreed.state.state == EState::Present) return ESetChange::Gone;
    if (recorded == ETuneDeckState::Changing) return ESetChange::Changing;
    if (agreed.state.state == EState::Unknown &&
        (agreed.from == EFrom::Read || agreed.from == EFrom::Chosen))
        return ESetChange::NotRecorded;
    if (agreed.state.state == EState::None && now.state == EState::Present)
        return ESetChange::Appeared;
    if (agreed.state.state == EState::Present && now.state == EState::None)
        return ESetChange::Missing;
    return ESetChange::Changed;
}

// When the state the user agreed to was taken, as the questions say it.
wxString SinceAgreed(SAgreedState::EFrom from)
{
    switch (from) {
    case SAgreedState::EFrom::Read: return wxS("since it was read");
    case SAgreedState::EFrom::Chosen: return wxS("since the SET was chosen");
    case SAgreedState::EFrom::Asked: return wxS("since you were asked");
    case SAgreedState::EFrom::Saving: break;
    }
    return wxS("while it was saved");
}

// The question of a save into a SET whose TuneDeck is not as the user
// agreed to replace, saying what is known of it.
wxString ChangedElsewhereQuestion(const wxString& setFolder, ESetChange change,
                                  SAgreedState::EFrom from)
{
    const wxString set = DisplayPath(WithTrailingSeparator(setFolder));
    const wxString since = SinceAgreed(from);
    const wxString ask = wxS("\r\nDo you want to continue?");
    switch (change) {
    case ESetChange::Gone:
        return wxS("The SET folder '") + set +
               wxS("' is no longer there: it was moved or deleted ") + since +
               wxS(".\r\nSaving makes a new SET folder there, which holds only the TuneDeck.") +
               ask;
    case ESetChange::Changing:
        return wxS("The TuneDeck of the SET '") + set +
               wxS("' is being changed by another program.\r\nSaving replaces it, and those "
                   "changes are lost.") +
               ask;
    case ESetChange::NotRecorded:
        return wxS("What the TuneDeck of the SET '") + set + wxS("' held could not be recorded ") +
               (from == SAgreedState::EFrom::Read ? wxS("when it was read")
                                                  : wxS("when the SET was chosen")) +
               wxS(", so whether another program changed it since cannot be told.\r\nSaving "
                   "replaces it, and any such changes are lost.") +
               ask;
    case ESetChange::Appeared:
        return wxS("The SET '") + set +
               wxS("' now holds a TuneDeck folder that another program put "
                   "there ") +
               since + wxS(".\r\nSaving replaces it, and what it holds is lost.") + ask;
    case ESetChange::Missing:
        return wxS("The SET '") + set +
               wxS("' no longer holds its TuneDeck folder: it was moved or removed ") + since +
               wxS(".\r\nSaving puts a new TuneDeck folder there.") + ask;
    case ESetChange::Changed: break;
    }
    return wxS("The TuneDeck of the SET '") + set + wxS("' was changed by another program ") +
           since + wxS(".\r\nSaving replaces it, and those changes are lost.") + ask;
}

// The question of a save into a SET where a save that was interrupted left
// a whole build since the window read the SET (from Read) or the SET was
// chosen: opening offers that build now, and no more once the save's
// TuneDeck is in place. Only where its mark proves the folder the one its
// save built is it called that save's.
wxString PassedOverQuestion(const wxString& setFolder, const SBuildSince& build,
                            SAgreedState::EFrom from)
{
    const wxString since =
        wxS("Since the SET '") + DisplayPath(WithTrailingSeparator(setFolder)) +
        (from == SAgreedState::EFrom::Chosen ? wxS("' was chosen, ") : wxS("' was read, "));
    const wxString copy = wxS("'") + DisplayPath(build.copy) + wxS("'");
    const wxString which = wxString::Format(
        wxS(" (save %llu)"), static_cast<unsigned long long>(build.marks.mark.number));
    const wxString left =
        build.marks.own
            ? wxS("a save that was interrupted left a complete copy of the TuneDeck in ") + copy +
                  which
            : wxS("the folder ") + copy +
                  wxS(" came to hold a complete copy of the TuneDeck that the marks of a save "
                      "name") +
                  which;
    return since + left +
           wxS(".\r\nSaving replaces the TuneDeck, and opening then no longer offers that copy: "
               "it is kept.\r\nDo you want to continue?");
}

// The highest save number the marks in the SET folder set hold (none held:
// no folder was there, and it held no build); none where that cannot be
// told.
std::optional<uint64_t> HighestSavesOf(ISetFolderIO& io, const CHeldFolder& set)
{
    if (!set.IsHeld()) return 0;
    const TIOResultOf<uint64_t> saves = HighestSaveNumber(io, set);
    if (!saves.result.Ok()) return std::nullopt;
    return saves.value;
}

// The exporter's lines name the folder being built: messages name the
// user's TuneDeck folder instead.
wxString ExporterLines(const std::wstring& errors, const wxString& building,
                       const wxString& tuneDeck)
{
    wxString text(errors);
    if (!building.empty()) text.Replace(building, tuneDeck);
    return text;
}

}  // namespace

// ---- Opening ----

void frmTDEdit::OnShow(wxShowEvent& event)
{
    event.Skip();
    // The start-up file is opened once: a later show (after a hide, or the
    // window manager's) must not open it again over the user's work.
    const wxString file = startupFile;
    startupFile.clear();
    if (file.empty()) {
        OpenFile(file);
        return;
    }
    // Its messages are centred over the window: they wait until the window
    // manager has placed it (it may put the window anywhere on the screen).
    placedStartupFile = file;
    startupWait.Start();
    Bind(wxEVT_IDLE, &frmTDEdit::OnStartupIdle, this);
}

void frmTDEdit::OnStartupIdle(wxIdleEvent& event)
{
    event.Skip();
    // A window manager that never reports the window where the program
    // holds it does not keep the file from opening.
    if (!IsPlaced()) {
        if (startupWait.Time() < kLongestPlacementWaitMs) {
            event.RequestMore();
            return;
        }
        startupWaitRanOut = true;
    }
    Unbind(wxEVT_IDLE, &frmTDEdit::OnStartupIdle, this);
    const wxString file = placedStartupFile;
    placedStartupFile.clear();
    // After what the window system reported with the map (the place among
    // it) has been taken in.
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
        // The chooser's window is gone before the SET is read: nothing of
        // it stays over the window, and the focus comes back to it.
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
        // Open opens it, with its own checks and messages.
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
    const wxString folder = path.empty() ? wxString() : WithTrailingSeparator(path);
    EOpenStop stop = CheckSetToOpen(path, folder);
    // Asked before any copy is offered: a restore changes the disk.
    if (stop == EOpenStop::None && !ClearAll()) stop = EOpenStop::Silent;
    if (stop == EOpenStop::None) stop = ReadSet(path, folder);
    EndOpening(*this, stop, path);
}

frmTDEdit::EOpenStop frmTDEdit::CheckSetToOpen(const wxString& path, const wxString& folder)
{
    if (path.empty()) return EOpenStop::Silent;
    const wxString appName = wxGetApp().GetAppName();
    // An examination that fails is no answer: its reason is shown, never
    // "not found".
    EEntryKind setKind = EEntryKind::Unknown;
    const int reason = ExamineEntry(GetSetFolderIO(), folder, true, setKind).Error();
    if (setKind == EEntryKind::Unknown) {
        ShowMessageBox(WithReason(UnreadableSetMessage(folder), reason), appName,
                       wxOK | wxICON_ERROR, this);
        return EOpenStop::Silent;
    }
    if (setKind != EEntryKind::Directory) {
        wxLogDebug(wxS("SET open: dir not found! Path='%s'"), path);
        return EOpenStop::NotFound;
    }
    if (!IsSetFolderName(wxFileName(WithoutTrailingSeparator(folder)).GetFullName())) {
        wxLogDebug(wxS("SET open: not a .SET dir! Path='%s'"), path);
        return EOpenStop::NotSet;
    }
    // Examined before the book is cleared, changing nothing: a folder that
    // cannot be read, or holds nothing to open, must not cost the book the
    // user holds. The folder is held as it is examined: each look goes to
    // the folder found here.
    CHeldFolder checked;
    const CIOResult held = checked.Hold(GetSetFolderIO(), folder);
    if (!held.Ok()) {
        ShowMessageBox(WithReason(UnreadableSetMessage(folder), held.Error()), appName,
                       wxOK | wxICON_ERROR, this);
        return EOpenStop::Silent;
    }
    // What the examination says is said once everything it held is let go
    // (the SET folder, a linked TuneDeck, the copy found): the medium is
    // free while the user reads it.
    wxString told;
    const EOpenStop stop = ExamineSetToOpen(checked, told);
    checked.Release();
    if (!told.empty()) ShowMessageBox(told, appName, wxOK | wxICON_ERROR, this);
    if (stop == EOpenStop::NoTuneDeck)
        wxLogDebug(wxS("SET open: tunedeck not found! Path='%s'"), path);
    return stop;
}

frmTDEdit::EOpenStop frmTDEdit::ExamineSetToOpen(const CHeldFolder& checked, wxString& told)
{
    const STuneDeckFound found = ExamineSetTuneDeck(GetSetFolderIO(), checked);
    const bool entries =
        found.entriesKind == EEntryKind::Directory || found.entriesKind == EEntryKind::RegularFile;
    if (!found.unreadable.empty()) {
        told = found.unreadable;
        return EOpenStop::Silent;
    }
    if (!found.tuneDeck.empty() && entries) return EOpenStop::None;
    // Only a copy could be opened: a whole build that cannot be told from a
    // running save's is said before the book is cleared.
    const STuneDeckOffer offer = FindTuneDeckOffer(GetSetFolderIO(), checked, found);
    if (offer.kind == STuneDeckOffer::EKind::Unexamined) {
        told = offer.text;
        return EOpenStop::Silent;
    }
    if (offer.kind == STuneDeckOffer::EKind::None) return EOpenStop::NoTuneDeck;
    return EOpenStop::None;
}

frmTDEdit::EOpenStop frmTDEdit::ReadSet(const wxString& path, const wxString& folder)
{
    // From here on the previous book is gone.
    Enable(false);
    SetCursor(wxCursor(wxCURSOR_WAIT));
    setPath.clear();
    readProblems.clear();
    openedFiles.clear();
    CSetLock lock;
    STuneDeckFound found;
    const EOpenStop stop = LockAndFindTuneDeck(path, folder, lock, found);
    if (stop != EOpenStop::None) return stop;
    // What the TuneDeck holds as it is read: a save checks that it is
    // still so before it replaces it.
    STuneDeckSnapshot opened;
    (void)RecordTuneDeckState(GetSetFolderIO(), lock.Set().Path(), opened, lock.Set().In());
    // And the highest save number the SET's marks hold: a whole build of a
    // higher one that a save finds was begun since, and is asked about.
    const TIOResultOf<uint64_t> saves = HighestSaveNumber(GetSetFolderIO(), lock.Set());
    const EListsFile lists = ReadTuneDeck(folder, found);
    // The file system the SET was read from, through the folder read.
    NoteSetMount(setPath, lock.Folder());
    // Everything read: saves may go on while the user reads the messages
    // below, and the folders are let go (a linked TuneDeck's too).
    found.through.reset();
    lock.Release();
    // The messages below show over the window: it names the SET and counts
    // what it shows by then.
    UpdateTitle();
    UpdateCounters();
    if (lists == EListsFile::Missing)
        ShowMessageBox(wxS("The Lists file LISTDB.TDL was not found."), wxGetApp().GetAppName(),
                       wxOK | wxICON_INFORMATION, this);
    RememberReadSet(found.tuneDeck, opened,
                    saves.result.Ok() ? std::optional<uint64_t>(saves.value) : std::nullopt);
    ReportReadProblems();
    ReadNames();
    DropUnsupportedEntries();
    return EOpenStop::None;
}

frmTDEdit::EOpenStop frmTDEdit::LockAndFindTuneDeck(const wxString& path, const wxString& folder,
                                                    CSetLock& lock, STuneDeckFound& found)
{
    // Copies are examined and restored, and the TuneDeck read, under the
    // lock of the SET: a running save's build is no copy, and no save
    // replaces the TuneDeck while it is read.
    if (!OfferTuneDeckCopy(*this, lock, folder)) return EOpenStop::Silent;
    found = ExamineSetTuneDeck(GetSetFolderIO(), lock.Set());
    if (!found.unreadable.empty()) {
        // Said with the SET free for others' saves, and let go.
        found.through.reset();
        lock.Release();
        ShowMessageBox(found.unreadable, wxGetApp().GetAppName(), wxOK | wxICON_ERROR, this);
        return EOpenStop::Silent;
    }
    if (!found.Readable()) {
        wxLogDebug(wxS("SET open: tunedeck not found! Path='%s'"), path);
        return EOpenStop::NoTuneDeck;
    }
    return EOpenStop::None;
}

frmTDEdit::EListsFile frmTDEdit::ReadTuneDeck(const wxString& folder, const STuneDeckFound& found)
{
    const std::vector<wxString> bankFiles = found.entriesKind == EEntryKind::Directory
                                                ? found.bankFiles
                                                : std::vector<wxString>{found.entries};
    // The busy cursor while the files are read, over a window painted first.
    wxBusyCursor busy;
    ShowReading(folder);
    // Every file is read below the SET folder the lock holds, the folder
    // examined: never one put under its name since.
    for (const wxString& file : bankFiles) OpenTDD(file, found.members);
    wxFileName full;
    full.AssignDir(folder);
    full.MakeAbsolute();
    setPath = full.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    lastFolder.AssignDir(setPath);

    // A lists file that cannot be examined is no missing one: it is data
    // that could not be read.
    wxString lists;
    EEntryKind listsKind = EEntryKind::Unknown;
    CIOResult examined =
        LookUpMember(GetSetFolderIO(), found.tuneDeck, kListsName, lists, found.members);
    if (examined.Ok())
        examined = ExamineEntryInSet(GetSetFolderIO(), found.members, lists, true, listsKind);
    const int reason = examined.Error();
    if (listsKind == EEntryKind::Unknown) {
        readProblems.push_back(wxString(kListsName) + wxS(": the file cannot be examined: ") +
                               SystemReason(reason));
        return EListsFile::Unknown;
    }
    if (listsKind != EEntryKind::RegularFile) return EListsFile::Missing;
    OpenTDL(lists, found.members);
    return EListsFile::Read;
}

void frmTDEdit::RememberReadSet(const wxString& tuneDeck, const STuneDeckSnapshot& state,
                                std::optional<uint64_t> saves)
{
    // What was read may be replaced by a save; every other member of the
    // TuneDeck folder is kept.
    readSet = setPath;
    readState = state;
    readSaves = saves;
    readMembers.clear();
    unconfirmedSet.clear();
    const wxString within = WithTrailingSeparator(tuneDeck);
    for (const wxString& file : openedFiles) {
        wxString relative = file.StartsWith(within) ? file.Mid(within.length()) : wxString();
        relative.Replace(wxString(wxFileName::GetPathSeparator()), wxS("/"));
        if (!relative.empty()) readMembers.insert(relative);
    }
}

void frmTDEdit::ReportReadProblems()
{
    // Data that could not be read would be missing from the next save: say
    // so now, and have that save ask first.
    if (readProblems.empty()) return;
    partlyReadSet = setPath;
    std::vector<std::wstring> lines;
    for (const wxString& line : readProblems) lines.push_back(line.ToStdWstring());
    ListMessageBox box(this, ListMessageBox::kDialogId, wxS("<Set Title>"), wxDefaultPosition,
                       wxSize(400, 300), wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER);
    box.SetContents(kListKindOk, wxGetApp().GetAppName(),
                    wxS("Some of the TuneDeck data could not be read and is missing:"), lines);
    box.ShowModal();
}

void frmTDEdit::ReadNames()
{
    CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    if (stylesNames) {
        stylesNames->ResetNames();
        const CBank* factory = version ? version->FindBank(kFactoryBank) : nullptr;
        const wxString styleFolder = FindMember(GetSetFolderIO(), setPath, wxS("STYLE"));
        for (unsigned index = 0; version && index < version->GetBankCount(); ++index) {
            CBank* bank = version->GetBank(index);
            if (!bank || bank->GetStyles().setPath.empty()) continue;
            if (LoadStyleNames(styleFolder, bank) == 0 && bank == factory) FillFactoryStyleNames();
        }
    }
    if (vpPresetsNames) {
        vpPresetsNames->ResetNames();
        FillFactoryVPPresetNames();
        const wxString presetsFolder = FindMember(GetSetFolderIO(), setPath, wxS("VOICEPRESET"));
        if (IsDirectory(GetSetFolderIO(), presetsFolder)) {
            for (unsigned index = 0; version && index < version->GetBankCount(); ++index)
                LoadVPPresetNames(presetsFolder, version->GetBank(index));
        } else {
            const wxString global =
                FindMember(GetSetFolderIO(), FindMember(GetSetFolderIO(), setPath, wxS("GLOBAL")),
                           wxS("VPPRESET.VOC"));
            // Best effort: a file that cannot be read gives no names.
            if (IsRegularFile(GetSetFolderIO(), global))
                (void)vpPresetsNames->LoadFromFile(global.ToStdWstring(), 0);
        }
    }
    if (songDialog) songDialog->SetVPPresetsNames(vpPresetsNames.get());
}

void frmTDEdit::DropUnsupportedEntries()
{
    if (!songsStore) return;
    std::vector<std::shared_ptr<SingleTDSongStorage>> marked;
    songsStore->GetMarkedSongs(marked);
    ShowEntriesMessage(marked, kListKindOk,
                       wxS("The following entries are not supported in the current Target\nand "
                           "will be discarded."));
    // The discarded entries are still in the SET: the next save into it
    // asks before it drops them.
    const size_t before = songsStore->GetCount();
    songsStore->RemoveMarkedSongs();
    songsStore->SetTargetBank(targetBank);
    NoteDroppedEntries(before - songsStore->GetCount());
    RememberSetEntries();
}

void frmTDEdit::OpenTDD(const wxString& path, const SInSet& in)
{
    if (!songsStore) return;
    wxLogDebug(wxS("Opening data file '%s'"), path);
    const wxString fileName = DisplayPath(wxFileName(path).GetFullName());
    songsStore->BeginUpdate();
    CMemberImporter member(GetSetFolderIO(), path, in);
    ResourceFileImporter& importer = member.Get();
    importer.EnableKind(kKindTuneDeckEntry);
    importer.SetTargetVersion(targetBank ? targetBank->GetOwner() : nullptr);
    const int read = member.Import();
    if (importer.GetReader().IsOpen()) openedFiles.push_back(path);
    wxLogDebug(wxS("%d resources read from Data file"), read);
    // A performance the target cannot read marks its entry, which the
    // unsupported-entries list reports: its importer line is not repeated.
    std::vector<std::wstring> unsupported;
    for (size_t n = 0; n < importer.GetCount(); ++n) {
        auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(n));
        if (entry && entry->IsMarked()) unsupported.push_back(PerformanceLineEnd(*entry));
    }
    CollectReadProblems(member, path, unsupported, readProblems);

    int added = 0;
    // The whole file is numbered once, after its last entry: before the
    // modified marks are cleared, since numbering may set them.
    songsStore->BeginBatch();
    for (size_t n = 0; n < importer.GetCount(); ++n) {
        auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(n));
        if (!entry) {
            readProblems.push_back(UnusedStorageLine(fileName, *importer.GetStorage(n)));
            continue;
        }
        if (!songsStore->Add(entry)) {
            ++partlyReadDropped;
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

void frmTDEdit::OpenTDL(const wxString& path, const SInSet& in)
{
    if (!listsList) return;
    wxLogDebug(wxS("Opening list file '%s'"), path);
    const wxString fileName = DisplayPath(wxFileName(path).GetFullName());
    listsList->Freeze();
    CMemberImporter member(GetSetFolderIO(), path, in);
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

int frmTDEdit::LoadStyleNames(const wxString& folder, CBank* bank)
{
    if (!bank || !stylesNames) return 0;
    return LoadNumberedNameFiles(
        GetSetFolderIO(), *stylesNames, folder, bank->GetStyles().baseName, wxS(".STY"),
        bank->GetStylesBankTo() - bank->GetStylesBankFrom() + 1, bank->GetStylesBankOffset());
}

int frmTDEdit::LoadVPPresetNames(const wxString& folder, CBank* bank)
{
    if (!bank || !vpPresetsNames) return 0;
    const auto& vocal = bank->GetVocalProc();
    if (!vocal.range.IsPresent()) return 0;
    return LoadNumberedNameFiles(GetSetFolderIO(), *vpPresetsNames, folder, vocal.baseName,
                                 wxS(".VOC"), vocal.range.last - vocal.range.first + 1, 0);
}

void frmTDEdit::FillFactoryStyleNames()
{
    const CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    const CBank* factory = version ? version->FindBank(kFactoryBank) : nullptr;
    if (!factory || !stylesNames) return;
    const int from = factory->GetStylesBankFrom();
    const int to = factory->GetStylesBankTo();
    const int last = factory->GetStylesLastPosition();
    if (from < 0) return;
    for (int bank = from; bank <= to; ++bank)
        for (int position = 0; position <= last; ++position)
            if (std::wstring* slot = NameSlot(*stylesNames, bank, position))
                *slot = factory->GetStyleName(bank - from, position);
            else
                break;
}

void frmTDEdit::FillFactoryVPPresetNames()
{
    const CProductVersion* version = targetBank ? targetBank->GetOwner() : nullptr;
    const CBank* factory = version ? version->FindBank(kFactoryBank) : nullptr;
    if (!factory || !vpPresetsNames) return;
    const auto& range = factory->GetVocalProc().range;
    if (range.first < 0 || range.last < 0 || range.lastPosition < 0 || range.first > range.last)
        return;
    for (int bank = range.first; bank <= range.last; ++bank)
        for (int position = 0; position <= range.lastPosition; ++position)
            if (std::wstring* slot = NameSlot(*vpPresetsNames, bank, position))
                *slot = factory->GetVPPresetName(bank - range.first, position);
            else
                break;
}

int frmTDEdit::ShowEntriesMessage(const std::vector<std::shared_ptr<SingleTDSongStorage>>& entries,
                                  int kind, const wxString& message, wxWindowID defaultButton)
{
    if (entries.empty()) return wxID_OK;
    std::vector<std::wstring> names;
    for (const auto& entry : entries)
        if (entry) names.push_back(entry->GetName(0));
    ListMessageBox box(this, ListMessageBox::kDialogId, wxS("<Set Title>"), wxDefaultPosition,
                       wxSize(400, 300), wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER);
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
    // Before anything else: a SET whose medium is gone is not saved into
    // the folder left where it was mounted.
    if (!MediumIsThere()) return ESaveResult::Failed;
    return SaveInto(setPath);
}

void frmTDEdit::NoteSetMount(const wxString& folder, int open)
{
    mountedSet.clear();
    SMountPlace place;
    const CIOResult found = open >= 0 ? GetSetFolderIO().StatMount(open, place)
                                      : MountHolding(GetSetFolderIO(), folder, place);
    // Where it cannot be told, nothing is compared later.
    if (!found.Ok()) return;
    mountedSet = folder;
    setMount = place;
}

void frmTDEdit::NoteSavedMount(const wxString& folder, const SMountPlace* before)
{
    // The SET noted already: the save compared its mount under the lock
    // before it wrote, and the note stays.
    if (!mountedSet.empty() && mountedSet == folder) return;
    mountedSet.clear();
    if (!before) return;
    mountedSet = folder;
    setMount = *before;
}

wxString frmTDEdit::MediumGoneMessage(const wxString& folder)
{
    if (mountedSet.empty() || mountedSet != folder) return wxString();
    SMountPlace now;
    const CIOResult found = MountHolding(GetSetFolderIO(), folder, now);
    if (found.Ok() && now == setMount) return wxString();
    if (!found.Ok())
        return SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(found.Error()));
    return wxS("The medium of the SET folder '") + DisplayPath(WithTrailingSeparator(folder)) +
           wxS("' is not there: it was removed or unmounted since the SET was opened or "
               "saved.\r\nNothing was saved, and the book keeps its changes. Please put the "
               "medium back and save again, or save the book into another SET (Save As).");
}

bool frmTDEdit::MediumIsThere()
{
    const wxString gone = MediumGoneMessage(setPath);
    if (gone.empty()) return true;
    ShowMessageBox(gone, wxGetApp().GetAppName(), wxOK | wxICON_EXCLAMATION, this);
    return false;
}

void frmTDEdit::NoteDroppedEntries(size_t count)
{
    if (count == 0 || setPath.empty()) return;
    if (partlyReadSet != setPath) partlyReadDropped = 0;
    partlyReadSet = setPath;
    partlyReadDropped += count;
}

void frmTDEdit::TakeUnconfirmedIfThere(const wxString& folder)
{
    if (unconfirmedSet.empty() || !SameFolder(GetSetFolderIO(), unconfirmedSet, folder)) return;
    // Looked at once, without the lock: the save compares again under it,
    // and asks when another program changed the TuneDeck meanwhile.
    STuneDeckSnapshot now;
    CHeldFolder set;
    (void)RecordSetTuneDeck(GetSetFolderIO(), folder, set, now);  // Unknown matches nothing
    if (!SameTuneDeck(now, unconfirmedState)) return;
    readSet = unconfirmedSet;
    readState = unconfirmedState;
    readSaves = unconfirmedSaves;
    readMembers = unconfirmedMembers;
}

frmTDEdit::ESaveResult frmTDEdit::LockIfUnchanged(const wxString& folder, SAgreedState& agreed,
                                                  CSetLock& lock)
{
    // Another editor (or the instrument) may have saved into the SET since
    // it was read here, or since the user agreed to overwrite it: replacing
    // its TuneDeck would drop that work. The check and the whole save hold
    // the lock of the SET, so that no other save comes in between; it is
    // not held while the user is asked. A SET folder the save must make has
    // nothing to lock before it exists: the save compares again once it
    // holds the lock (CTuneDeckSave::Begin).
    const bool lockable = EntryKind(GetSetFolderIO(), folder) == EEntryKind::Directory;
    // The TuneDeck the user was last asked about: a Yes holds for it as it
    // was then (the look runs again only after a Yes).
    std::optional<STuneDeckSnapshot> asked;
    const ESetAnswer answer =
        AskWithSetFree(this, GetSetFolderIO(), lock, folder, false, lockable, std::nullopt, [&] {
            if (asked) {
                agreed.state = *asked;
                agreed.from = SAgreedState::EFrom::Asked;
                agreed.askAnyway = false;
                asked.reset();
            }
            // The medium may have been removed while the user read a
            // question: nothing is written where it was mounted.
            if (const wxString gone = MediumGoneMessage(folder); !gone.empty())
                return SSetLook::Tell(gone, wxOK | wxICON_EXCLAMATION);
            STuneDeckSnapshot now;
            CHeldFolder set;
            const TIOResultOf<ETuneDeckState> recorded =
                RecordSetTuneDeck(GetSetFolderIO(), folder, set, now);
            if (recorded.value == ETuneDeckState::Unknown)
                return SSetLook::Tell(
                    SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(recorded.Error())),
                    wxOK | wxICON_EXCLAMATION);
            if (!agreed.askAnyway && SameTuneDeck(now, agreed.state)) {
                // A whole build that a save left since the SET was read or
                // chosen is what opening offers now: the save puts it out
                // of reach only once the user agreed, for that very build.
                // A SET without a TuneDeck too: opening offers its newest
                // whole copy.
                if (!agreed.saves || now.state == STuneDeckSnapshot::EState::Unknown)
                    return SSetLook::Settled();
                const SBuildSince build =
                    FindBuildSince(GetSetFolderIO(), set,
                                   now.state == STuneDeckSnapshot::EState::Present
                                       ? set.Member(FromNativeName(now.spelling))
                                       : wxString(),
                                   *agreed.saves);
                if (build.copy.empty()) return SSetLook::Settled();
                return SSetLook::Ask(PassedOverQuestion(folder, build, agreed.savesFrom),
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, build.situation);
            }
            // What the question says is known: whether the SET folder is
            // still there (its examination failing is no answer).
            EEntryKind setKind = EEntryKind::Unknown;
            const int setReason = ExamineEntry(GetSetFolderIO(), folder, true, setKind).Error();
            if (setKind == EEntryKind::Unknown)
                return SSetLook::Tell(
                    SaveFailedMessage(UnreadableSetMessage(folder), SystemReason(setReason)),
                    wxOK | wxICON_EXCLAMATION);
            ESetChange change =
                SetChangeOf(setKind == EEntryKind::Missing, recorded.value, agreed, now);
            // Something other than a folder under the TuneDeck's name (a
            // file) is no TuneDeck gone: the save cannot put one there.
            if (change == ESetChange::Missing &&
                SetTuneDeckKind(GetSetFolderIO(), set, recorded) != EEntryKind::Missing)
                change = ESetChange::Changed;
            // A TuneDeck that changed while it was recorded is no state to
            // agree to (its snapshot is Unknown, the same as none): asked
            // again, until it holds still.
            asked = now;
            return SSetLook::Ask(ChangedElsewhereQuestion(folder, change, agreed.from),
                                 wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, std::nullopt);
        });
    switch (answer) {
    case ESetAnswer::Settled:
    case ESetAnswer::Agreed: return ESaveResult::Saved;
    case ESetAnswer::Declined: return ESaveResult::Declined;
    default: return ESaveResult::Failed;
    }
}

frmTDEdit::ESaveResult frmTDEdit::SaveUnlessChanged(const wxString& folder, SAgreedState agreed,
                                                    Lumora::Ordivo::CTDSongsStore* store,
                                                    wxListCtrl* lists)
{
    for (;;) {
        CSetLock lock;
        const ESaveResult checked = LockIfUnchanged(folder, agreed, lock);
        if (checked != ESaveResult::Saved) return checked;
        const ESaveStep saved = SaveSET(folder, store, lists, lock, agreed.state);
        if (saved == ESaveStep::Done) return ESaveResult::Saved;
        if (saved == ESaveStep::Unconfirmed) return ESaveResult::Unconfirmed;
        if (saved != ESaveStep::Changed) return ESaveResult::Failed;
        // The TuneDeck changed after the check, where no lock kept other
        // saves out (a new SET folder, a file system that keeps no locks):
        // the user is asked about it as it is now, whatever it holds.
        agreed.askAnyway = true;
    }
}

frmTDEdit::ESaveResult frmTDEdit::SaveInto(const wxString& folder,
                                           const STuneDeckSnapshot* agreedState,
                                           std::optional<uint64_t> agreedSaves)
{
    const size_t empty = CountEmptyLists();
    if (empty > 0 && ShowMessageBox(EmptyListsQuestion(empty), wxGetApp().GetAppName(),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return ESaveResult::Declined;
    if (!partlyReadSet.empty() && SameFolder(GetSetFolderIO(), partlyReadSet, folder) &&
        ShowMessageBox(PartlyReadQuestion(partlyReadDropped), wxGetApp().GetAppName(),
                       wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return ESaveResult::Declined;
    // The file system of a SET this window has not noted yet, noted before
    // the save and its messages: a medium taken out while they show is not
    // taken for the SET's after it.
    SMountPlace mountBefore;
    const bool mountKnown =
        mountedSet != folder && MountHolding(GetSetFolderIO(), folder, mountBefore).Ok();
    // The state the user agreed to replace: the one read, or the one the
    // user was asked about; where this window neither read nor asked, the
    // one the SET holds as the save is asked for (the save compares it
    // again under the lock).
    if (!agreedState) TakeUnconfirmedIfThere(folder);
    SAgreedState agreed;
    if (agreedState)
        agreed = SAgreedState{*agreedState, SAgreedState::EFrom::Chosen, false, agreedSaves};
    else if (!readSet.empty() && SameFolder(GetSetFolderIO(), readSet, folder))
        agreed = SAgreedState{readState, SAgreedState::EFrom::Read, false, readSaves};
    else {
        CHeldFolder set;
        (void)RecordSetTuneDeck(GetSetFolderIO(), folder, set,
                                agreed.state);  // Unknown when it cannot be told
        agreed.from = SAgreedState::EFrom::Chosen;
        agreed.saves = HighestSavesOf(GetSetFolderIO(), set);
        agreed.savesFrom = agreed.from;
    }
    const ESaveResult saved = SaveUnlessChanged(folder, agreed, songsStore.get(), listsList);
    if (saved == ESaveResult::Unconfirmed) {
        // The book may be the SET's TuneDeck now, or not: it stays changed
        // (and a SET read in part is still asked about), and the next Save
        // goes there again.
        RememberSetEntries();
        setPath = folder;
        NoteSavedMount(folder, mountKnown ? &mountBefore : nullptr);
        lastFolder.AssignDir(folder);
        modified = true;
        UpdateTitle();
        return saved;
    }
    if (saved != ESaveResult::Saved) return saved;
    RememberSetEntries();
    if (!partlyReadSet.empty() && SameFolder(GetSetFolderIO(), partlyReadSet, folder)) {
        partlyReadSet.clear();
        partlyReadDropped = 0;
    }
    setPath = folder;
    NoteSavedMount(folder, mountKnown ? &mountBefore : nullptr);
    lastFolder.AssignDir(folder);
    // Lists beyond the target's limit were not written: the book still
    // holds unsaved changes.
    modified = listsPlan.leftUnsaved > 0;
    UpdateTitle();
    return ESaveResult::Saved;
}

frmTDEdit::ESaveResult frmTDEdit::SaveAs()
{
    ESaveResult result = ESaveResult::Declined;
    frmBrowseForSET chooser(this, frmBrowseForSET::kModeDestination,
                            lastFolder.GetPath(wxPATH_GET_VOLUME));
    while (chooser.ShowModal() == wxID_OK) {
        const wxString chosen = chooser.GetPath();
        // What the destination holds as the user is asked about it: the
        // save replaces it only while it is so (another editor may save
        // there meanwhile). The open SET is compared with what was read.
        // The destination is examined as one folder, held open.
        CHeldFolder destination;
        STuneDeckSnapshot asked;
        const TIOResultOf<ETuneDeckState> recorded =
            RecordSetTuneDeck(GetSetFolderIO(), chosen, destination, asked);
        const EEntryKind existing = SetTuneDeckKind(GetSetFolderIO(), destination, recorded);
        const bool readHere = !readSet.empty() && SameFolder(GetSetFolderIO(), readSet, chosen);
        // A complete copy that an interrupted save left is TuneDeck data
        // too: the save would otherwise go on as if the SET held none. So
        // is a TuneDeck that cannot be examined, and a SET folder that
        // cannot be listed (it may hold its TuneDeck under another
        // spelling).
        const bool holdsData =
            existing == EEntryKind::Directory || existing == EEntryKind::Unknown ||
            (destination.IsHeld() && !FindTuneDeckCopy(GetSetFolderIO(), destination).empty());
        // The builds of its saves as the user is asked: one begun since is
        // asked about before the save passes it over.
        const std::optional<uint64_t> saves = HighestSavesOf(GetSetFolderIO(), destination);
        // Only a folder there as the chooser closed can be one it made: a
        // folder under the name after a failed save may be another
        // program's, which is left as it is.
        const bool thereAsChosen = destination.IsHeld();
        // Let go before the save takes the folder's lock.
        destination.Release();
        if (holdsData) {
            const int answer = ShowMessageBox(
                wxS("The destination SET already contains TuneDeck data.\r\nDo you want to overwrite it?"),
                wxGetApp().GetAppName(), wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION,
                this);
            if (answer == wxCANCEL) return result;
            if (answer != wxYES) continue;
        }
        // The SET path follows only a save that succeeded: a declined or
        // failed one leaves the next Save where the user saved before.
        result = SaveInto(WithTrailingSeparator(chosen), readHere ? nullptr : &asked,
                          readHere ? std::nullopt : saves);
        if (result == ESaveResult::Saved || result == ESaveResult::Unconfirmed) return result;
        // Nothing was saved there: a folder the chooser made for this save
        // goes again while it is empty.
        if (thereAsChosen) chooser.RemoveIfMadeAndEmpty(chosen);
        if (result != ESaveResult::Failed) return result;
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

ESaveStep frmTDEdit::SaveSET(const wxString& setFolder, Lumora::Ordivo::CTDSongsStore* store,
                             wxListCtrl* lists, CSetLock& lock, const STuneDeckSnapshot& agreed)
{
    wxLogDebug(wxS("Saving SET '%s'"), setFolder);
    const wxString appName = wxGetApp().GetAppName();
    listsPlan = SListsPlan();
    CTuneDeckSave save(GetSetFolderIO(), setFolder, &lock);
    const wxString heldAt = save.GetSet();  // before the SET is held
    // What a save says is said once the SET is free for others: no other
    // save waits on the user reading it. The notices of the writing come
    // first, in their order.
    keptNotices.clear();
    keepingNotices = true;
    struct SStopKeeping {
        bool& keeping;
        ~SStopKeeping() { keeping = false; }
    } stopKeeping{keepingNotices};
    // The files go into the build as the save holds it: never through a
    // link, nor into another folder put under its name.
    CDescriptor buildFolder;
    CDescriptor entriesFolder;
    // Everything the save holds on the SET's medium is let go before a
    // word is said: the person may remove the medium meanwhile (as a
    // message that the disk did not confirm the save asks before it is
    // removed).
    const auto release = [&] {
        entriesFolder.Reset();
        buildFolder.Reset();
        save.ReleaseLocks();
        lock.Release();
        keepingNotices = false;
        std::vector<wxString> notices;
        notices.swap(keptNotices);
        for (const wxString& notice : notices) SaveNotice(notice);
    };
    const auto report = [&](const wxString& text) {
        release();
        ShowMessageBox(text, appName, wxOK | wxICON_EXCLAMATION, this);
    };
    // What a failed save could not clear away is said with its failure.
    const auto withLeftBehind = [&](const wxString& text) {
        return SaveFailedWithLeftBehind(text, save.GetLeftBehind());
    };
    const ESaveStep began = save.Begin(agreed);
    if (began == ESaveStep::Changed) {
        release();
        return began;
    }
    if (began != ESaveStep::Done) {
        report(withLeftBehind(save.GetError()));
        return ESaveStep::Failed;
    }
    const wxString building = save.GetBuilding();
    // The SET as the save holds it, where it is when the words are said:
    // as the user spelt it, unless it was moved away meanwhile.
    const auto where = [&] {
        const wxString now = save.GetSet();
        return wxS(" in the SET '") +
               DisplayPath(WithTrailingSeparator(now == heldAt ? WithoutTrailingSeparator(setFolder)
                                                               : now)) +
               wxS("'");
    };
    // A write that failed is said once: what failed, the system's reason
    // (else the exporter's lines), and that the SET was not changed.
    const auto failedWrite = [&](const wxString& what) {
        save.Abandon();
        report(withLeftBehind(SaveFailedMessage(
            what + where(), writeError != 0 ? WriteReason(writeError) : writeLines)));
        FinishListsPlan(false);
        return ESaveStep::Failed;
    };
    CIOResult opened = save.OpenBuilding(wxString(), buildFolder);
    if (opened.Ok()) opened = save.OpenBuilding(kEntriesName, entriesFolder);
    if (!opened.Ok()) {
        writeError = opened.Error();
        writeLines.clear();
        return failedWrite(wxS("Error saving Data file"));
    }
    if (!SaveData(building, store, entriesFolder.Get(), save.GetMadeListener()))
        return failedWrite(wxS("Error saving Data file"));
    if (lists && !SaveLists(building, lists, buildFolder.Get(), save.GetMadeListener()))
        return failedWrite(wxS("Error saving List file"));
    // Only the open SET's own TuneDeck was read: what it holds besides
    // goes into the new one. Another SET's TuneDeck is replaced whole, as
    // the user confirmed: keeping its members would bring the entries the
    // user overwrote back at the next open.
    // The same SET is the same folder on disk, whatever path spells it.
    const bool readHere = !readSet.empty() && SameFolder(GetSetFolderIO(), readSet, setFolder);
    if (readHere && !save.KeepUnread(readMembers)) {
        report(withLeftBehind(save.GetError()));
        FinishListsPlan(false);
        return ESaveStep::Failed;
    }
    const ESaveStep committed = save.Commit();
    if (committed == ESaveStep::Unconfirmed) {
        // The book stays changed, its lists as they were; the next save
        // into this SET compares with this one's TuneDeck or the one read
        // before, whichever the SET then holds.
        FinishListsPlan(false);
        if (lists == listsList && store == songsStore.get()) {
            unconfirmedSet = WithTrailingSeparator(setFolder);
            unconfirmedState = save.GetInstalled();
            unconfirmedSaves = save.GetNumber();
            unconfirmedMembers = save.GetWritten();
            // Whichever TuneDeck the medium holds once it is back, this
            // save's build is no build begun since the SET was read.
            if (readHere && readSaves) readSaves = std::max(*readSaves, unconfirmedSaves);
        }
        report(withLeftBehind(save.GetError()));
        return committed;
    }
    if (committed != ESaveStep::Done) {
        FinishListsPlan(false);
        if (committed == ESaveStep::Changed && save.GetLeftBehind().empty()) {
            release();
            return committed;
        }
        report(withLeftBehind(save.GetError()));
        return committed == ESaveStep::Changed ? committed : ESaveStep::Failed;
    }
    if (lists == listsList && store == songsStore.get()) {
        // The next save into this SET replaces what this one wrote and
        // keeps again what it kept.
        readSet = WithTrailingSeparator(setFolder);
        // What counts as read is what this save wrote, as it recorded
        // making it, never a listing: a file another program put into the
        // TuneDeck since the swap is unread, and the next save keeps it;
        // one it rewrote there since differs from what the user agreed
        // to replace, and the next save asks.
        readState = save.GetInstalled();
        readSaves = save.GetNumber();
        readMembers = save.GetWritten();
        unconfirmedSet.clear();
    }
    if (!save.GetLeftBehind().empty()) {
        wxString text = wxS("The TuneDeck was saved") + where() + wxS(", but:");
        for (const wxString& line : save.GetLeftBehind()) text += wxS("\r\n") + line;
        report(text);
    }
    release();
    if (store) store->ClearAllModified();
    FinishListsPlan(true);
    return ESaveStep::Done;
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
    const size_t groups = exporter.GetGroupCount();
    const TIOResultOf<int> written =
        groups > 0 ? GetSetFolderIO().WriteExport(exporter, made) : TIOResultOf<int>{};
    const bool complete = written.value >= 0 && static_cast<size_t>(written.value) == groups;
    // The reason of the first file that failed, as its writer kept it: no
    // later file or step overwrites it.
    writeError = complete ? 0 : written.Error();
    // A file another program replaced under its name is said by the
    // exporter's line, which names it.
    if (!complete && exporter.WasReplaced())
        writeError = 0;
    else if (!complete && writeError == 0)
        writeError = NoSpaceError(tuneDeckFolder);
    writeLines.clear();
    const std::wstring errors = exporter.GetErrors();
    if (!errors.empty()) {
        const wxString set =
            FindEnclosingSetFolder(WithTrailingSeparator(tuneDeckFolder) + wxS("x"));
        const wxString tuneDeck = set.empty() ? tuneDeckFolder : JoinPath(set, kTuneDeckFolder);
        const wxString text =
            ExporterLines(errors, WithoutTrailingSeparator(tuneDeckFolder), DisplayPath(tuneDeck));
        wxLogDebug(logLine, text);
        // A write that failed is said once, with the save's failure.
        if (complete)
            SaveNotice(text);
        else
            writeLines = text;
    }
    return complete;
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
