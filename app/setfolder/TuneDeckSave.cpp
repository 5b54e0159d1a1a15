#include "app/setfolder/TuneDeckSave.h"

#include "app/setfolder/FolderSwap.h"
#include "app/setfolder/MediumIdentity.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

namespace {

// Free names a kept member, and the build's folder, try while other
// programs take them first.
constexpr int kKeepNameTries = 8;
constexpr int kMakeTries = 8;

const wxChar* const kAsNamed = wxS("as the save named it");

std::pair<uint64_t, uint64_t> FolderKey(const struct stat& status)
{
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// Whether the entry name of folder (with below: the entry below of it) is,
// right then, the entry open at held; the name is looked at last, since the
// swap that follows goes by it. False also with the reason of a failed look.
TIOResultOf<bool> IsHeldEntry(ISetFolderIO& io, const CDescriptor& held, const CHeldFolder& folder,
                              const wxString& name, const wxString& below = wxString())
{
    if (!held.IsOpen()) return {false};
    struct stat open {};
    const CIOResult openStated = io.StatAt(held.Get(), std::string(), open);
    if (!openStated.Ok()) return {false, openStated};
    struct stat named {};
    CHeldFolder inside;
    CIOResult namedStated =
        below.empty() ? folder.Stat(io, name, named) : folder.Open(io, name, inside);
    if (namedStated.Ok() && !below.empty()) namedStated = inside.Stat(io, below, named);
    if (!namedStated.Ok()) return {false, namedStated};
    return {FolderKey(open) == FolderKey(named)};
}

// A free name in to for a member under a mark's name: under a mark's own
// name it would make the build look marked, so it takes the first numbered
// one (".TDEditDone2", ...). Earlier versions' removal folder is written by
// no save: a member of that name keeps it if free.
CIOResult FreeNameBesideMarks(ISetFolderIO& io, const CHeldFolder& to, const wxString& name,
                              wxString& target)
{
    if (SameNameIgnoringCase(name, kRemovedName)) return to.FreeName(io, name, target);
    for (int number = 2;; ++number) {
        const wxString numbered = name + wxString::Format(wxS("%d"), number);
        const CIOResult named = to.FreeName(io, numbered, target);
        if (!named.Ok() || target == numbered) return named;
    }
}

// Whether name in folder is, right then, the file open at descriptor: else
// the look's reason, or kSafeSaveReplacedError for another entry or none.
CIOResult HoldsFile(ISetFolderIO& io, int folder, const std::string& name, int descriptor)
{
    const TIOResultOf<bool> holds = NameHolds(io, folder, name, descriptor);
    if (holds.result.Ok() && holds.value) return CIOResult();
    if (holds.result.Ok() || holds.Error() == ENOENT)
        return CIOResult::Failure(kSafeSaveReplacedError);
    return holds.result;
}

// The words of a save the disk did not confirm: why, where, what to do.
CSetWords UnconfirmedSave(const wxString& set, const wxString& why, int reason,
                          const CSetWords& where)
{
    return WithReason(wxS("The disk did not confirm the save in the SET '") +
                          CSetWords::Path(WithTrailingSeparator(set)) + wxS("': ") + why,
                      reason) +
           where + wxS(".\r\nPlease save again before you remove the medium.");
}

}  // namespace

// ---- What a save made in its build

void CBuildRecord::Begin(const std::string& head)
{
    Stop();
    folders.clear();
    entries.clear();
    text = head;
}

void CBuildRecord::Start(CDescriptor buildFolder, CDescriptor recordFile, bool keepsChangeTimes)
{
    build = std::move(buildFolder);
    file = std::move(recordFile);
    changeTimes = keepsChangeTimes;
    struct stat status {};
    if (io.StatAt(build.Get(), std::string(), status).Ok())
        folders[FolderKey(status)] = std::string();
}

void CBuildRecord::Stop()
{
    build.Reset();
    file.Reset();
    held.clear();
}

bool CBuildRecord::Names(const std::string& name) const
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const STuneDeckEntry& entry) { return entry.name == name; });
}

void CBuildRecord::Record(int folder, const std::string& name, int descriptor,
                          const SWrittenFile* written, bool begun)
{
    if (!build.IsOpen()) return;
    const int reason = errno;
    struct stat in {};
    struct stat status {};
    // A folder is held open (up to kHeldFolders): on a medium that numbers
    // what the kernel forgot anew (FUSE), its number then still tells it.
    CDescriptor made;
    if (descriptor >= 0) {
        made.Reset(::dup(descriptor));
    } else if (io.StatAt(folder, name, status).Ok() && S_ISDIR(status.st_mode)) {
        (void)io.OpenAt(folder, name, O_DIRECTORY | O_NOFOLLOW, made);
    }
    // As its writer left it: another program may have rewritten it since.
    if (written) status = written->status;
    const bool stated = io.StatAt(folder, std::string(), in).Ok() &&
                        (written || (made.IsOpen() ? io.StatAt(made.Get(), std::string(), status)
                                                   : io.StatAt(folder, name, status))
                                        .Ok()) &&
                        (made.IsOpen() || !S_ISDIR(status.st_mode));
    const auto where = folders.find(FolderKey(in));
    // Only what is in the build is its own.
    if (!stated || where == folders.end()) {
        errno = reason;
        return;
    }
    STuneDeckEntry entry =
        EntryOf(where->second.empty() ? name : where->second + '/' + name, status, changeTimes);
    entry.begun = begun && entry.kind == EEntryKind::RegularFile;
    if (entry.kind == EEntryKind::Directory) {
        folders[FolderKey(status)] = entry.name;
        if (held.size() < kHeldFolders) held.push_back(std::move(made));
    }
    // Without change times a file is told by the digest of the bytes the
    // step wrote (never read back); one whose bytes are unknown is not the
    // save's.
    if (!changeTimes && entry.kind == EEntryKind::RegularFile && !entry.begun) {
        if (!written || !written->digestKnown) {
            errno = reason;
            return;
        }
        entry.digestKept = true;
        entry.digest = written->digest;
    }
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const STuneDeckEntry& e) { return e.name == entry.name; });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
    const std::string line = WrittenRecordLine(entry);
    text += line;
    // A record cut short names nothing, and the build is then kept.
    if (file.IsOpen() && !io.AppendToMark(file.Get(), line).Ok()) file.Reset();
    errno = reason;
}

// ---- The folder steps of a save

CTuneDeckSave::CTuneDeckSave(ISetFolderIO& setIO, const wxString& setFolder, CSetLock* held,
                             CHeldFolder parent)
    // A SET held already is named where it is, with no look at its path; one
    // to be made, where the look found the folder held to make it in.
    : io(setIO), set(held && held->Held()                        ? HeldFolderPath(held->Folder())
                     : parent.IsHeld() && !parent.Path().empty() ? parent.Path()
                                                                 : HeldFolderPath(parent.Fd())),
      setLock(held ? *held : ownLock), setParent(std::move(parent)), record(io),
      leftovers(io, set, leftBehind, setLock)
{
    set = set.empty()      ? CHeldFolder::Resolved(io, setFolder)
          : setLock.Held() ? set
                           : JoinPath(set, LastName(setFolder));
}

CTuneDeckSave::~CTuneDeckSave() { LetGo(); }

wxString CTuneDeckSave::Place()
{
    if (setLock.Folder() >= 0) place = Held().Shown(io);
    return place.empty() ? set : place;
}

wxString CTuneDeckSave::HeldInSet(int folder) const
{
    const wxString path = HeldFolderPath(folder);
    const wxString now = setLock.Folder() >= 0 ? Held().Shown(io) : wxString();
    return now.empty() ? path : MovedPath(path, now, set);
}

wxString CTuneDeckSave::GetError() { return error.Said(set, Place()); }

std::vector<wxString> CTuneDeckSave::GetLeftBehind()
{
    const wxString now = Place();
    std::vector<wxString> said;
    for (const CSetWords& line : leftBehind) said.push_back(line.Said(set, now));
    return said;
}

wxString CTuneDeckSave::SayFailed(const CSetWords& failure)
{
    const wxString now = Place();
    wxString said = failure.Said(set, now, !leftBehind.empty());
    for (const CSetWords& line : leftBehind) said += wxS("\r\n") + line.Said(set, now);
    return said;
}

void CTuneDeckSave::ReleaseLocks()
{
    (void)Place();
    LetGo();
}

void CTuneDeckSave::LetGo()
{
    record.Stop();
    lock.Reset();
    pinned.Reset();
    entriesFolder.Reset();
    madeFolder.Reset();
    madeSet.Reset();
    setParent.Release();
    ownLock.Release();
}

wxString CTuneDeckSave::GetTuneDeck() const
{
    return previous.empty() ? JoinPath(set, kTuneDeckName) : previous;
}

bool CTuneDeckSave::Fail(int reason, const CSetWords& text)
{
    error = SaveFailedMessage(text, WriteReason(reason));
    return false;
}

ESaveStep CTuneDeckSave::FailAndAbandon(int reason, const CSetWords& text)
{
    (void)Fail(reason, text);
    Abandon();
    return ESaveStep::Failed;
}

ESaveStep CTuneDeckSave::Ended(ESaveStep step, const CSetWords& text)
{
    error = text;
    Abandon();
    return step;
}

ESaveStep CTuneDeckSave::Begin(const STuneDeckSnapshot& agreed, TReplaced replaces)
{
    replaced = std::move(replaces);
    ESaveStep step = MakeSetFolder();
    if (step == ESaveStep::Done) step = LockSet();
    // The new SET's entry in its folder reaches the disk too: after a power
    // cut the saved TuneDeck must not go with the SET.
    const CIOResult synced =
        step == ESaveStep::Done && createdSet ? setParent.Sync(io, false) : CIOResult();
    if (!synced.Ok())
        step = FailAndAbandon(synced.Error(),
                              wxS("Error creating SET directory '") + SetPath() + wxS("'"));
    if (step == ESaveStep::Done) step = PinTuneDeck();
    if (step == ESaveStep::Done) step = CompareWithAgreed(agreed);
    if (step == ESaveStep::Done) step = NumberSave();
    if (step == ESaveStep::Done) step = MakeBuild();
    return step;
}

ESaveStep CTuneDeckSave::MakeSetFolder()
{
    const CSetWords creating = wxS("Error creating SET directory '") + SetPath() + wxS("'");
    if (set.empty()) return FailAndAbandon(0, creating);
    if (setLock.Held()) return ESaveStep::Done;  // held wherever it went, never looked up again
    // Made in its parent, both held open (the parent as the caller's look at
    // the SET's path held it, else as the user spelt it): a save that gives
    // up removes it there, only while its name is still this one.
    CIOResult made;
    if (!setParent.IsHeld()) {
        EEntryKind setKind = EEntryKind::Unknown;
        const int examined = ExamineEntry(io, set, true, setKind).Error();
        // A SET folder that cannot be examined is not missing.
        if (setKind == EEntryKind::Unknown) return FailAndAbandon(examined, Unreadable());
        if (setKind == EEntryKind::Directory) return ESaveStep::Done;
        made = setParent.Hold(io, CHeldFolder::BorrowHolding(kNoFolder, set).Path());
    }
    if (made.Ok()) made = setParent.MakeFolder(io, LastName(set), &madeSet);
    createdSet = madeSet.IsOpen();
    if (made.Ok()) return ESaveStep::Done;
    const int reason = made.Error();
    const bool folder = reason == kSafeSaveReplacedError;
    if (folder || (setParent.IsHeld() && (reason == ENOTDIR || reason == ELOOP))) {
        setParent.Release();
        return FailAndAbandon(
            0, wxS("The folder '") + SetPath() +
                   wxS("' is not the SET folder the save made: another program moved that one "
                       "away and put ") +
                   (folder ? wxS("a folder") : wxS("a file or link")) +
                   wxS(" of its own under its name, so the save left ") +
                   (folder ? wxS("that folder") : wxS("it")) +
                   wxS(" as it is and wrote nothing into it"));
    }
    // Another editor's save made it first: it is the SET now, held as found.
    if (reason == EEXIST &&
        io.OpenAt(setParent.Fd(), LastPart(set), O_DIRECTORY | O_NOFOLLOW, madeSet).Ok())
        return ESaveStep::Done;
    return FailAndAbandon(reason, creating);
}

ESaveStep CTuneDeckSave::LockSet()
{
    if (setLock.Held()) return ESaveStep::Done;
    // A SET folder this save made or found is locked as held, whatever its name holds.
    const TIOResultOf<CSetLock::ETake> taken =
        madeSet.IsOpen() ? setLock.TakeHeld(io, madeSet.Get(), set) : setLock.Take(io, set);
    switch (taken.value) {
    case CSetLock::ETake::Taken: return ESaveStep::Done;
    case CSetLock::ETake::Busy: return Ended(ESaveStep::Busy, SaveRunningMessage(set, false));
    case CSetLock::ETake::Failed: break;
    }
    return FailAndAbandon(taken.Error(), Unreadable());
}

ESaveStep CTuneDeckSave::PinTuneDeck()
{
    // A SET that cannot be listed, or a TuneDeck that cannot be examined,
    // is no missing TuneDeck: a second one beside it would lose its members.
    wxString name;
    const TIOResultOf<EEntryKind> found = FindTuneDeck(name);
    const EEntryKind kind = found.value;
    previous = name.empty() ? wxString() : Held().Member(name);
    if (kind == EEntryKind::Unknown)
        return FailAndAbandon(found.Error(),
                              name.empty() ? Unreadable() : UnreadableTuneDeckMessage(previous));
    // The user's link (and where it points) is no folder of the save's.
    if (kind == EEntryKind::Link)
        return Ended(ESaveStep::Failed,
                     SaveFailedMessage(wxS("The TuneDeck folder '") + CSetWords::Path(previous) +
                                           wxS("' is a symbolic link, which a save does not "
                                               "replace"),
                                       wxString()));
    if (kind != EEntryKind::Directory) {
        previous.clear();
        return ESaveStep::Done;
    }
    // Held: an unreferenced folder's inode number may change on some file
    // systems, and only this folder is swapped out and removed.
    const CIOResult opened = Held().OpenFile(io, name, O_DIRECTORY, pinned);
    if (!opened.Ok()) return FailAndAbandon(opened.Error(), UnreadableTuneDeckMessage(previous));
    return ESaveStep::Done;
}

ESaveStep CTuneDeckSave::CompareWithAgreed(const STuneDeckSnapshot& agreed)
{
    // Through the folder pinned, which the save copies from, swaps out and removes. Where no lock
    // could be taken this is what keeps another save's work.
    STuneDeckSnapshot now = STuneDeckSnapshot::None();
    const TIOResultOf<ETuneDeckState> recorded =
        previous.empty() ? TIOResultOf<ETuneDeckState>{ETuneDeckState::Recorded}
                         : RecordTuneDeckFolder(io, CHeldFolder::Borrow(pinned.Get(), previous),
                                                wxString(), now, EContentDigests::ByMedium);
    if (recorded.value == ETuneDeckState::Unknown)
        return FailAndAbandon(recorded.Error(), UnreadableTuneDeckMessage(previous));
    const TIOResultOf<bool> still = StillPinned();
    if (still.Error() != 0) return FailAndAbandon(still.Error(), Unreadable());
    if (recorded.value == ETuneDeckState::Recorded && still.value &&
        SameTuneDeck(now, agreed, replaced)) {
        compared = std::move(now);
        return ESaveStep::Done;
    }
    return Ended(ESaveStep::Changed,
                 wxS("The TuneDeck of the SET '") + SetPath() +
                     wxS("' was changed by another program since it was read, so it was not "
                         "replaced"));
}

ESaveStep CTuneDeckSave::NumberSave()
{
    uint64_t highest = 0;
    if (!previous.empty()) {
        // Read from the folder pinned, which the save compared: never what
        // the TuneDeck's name holds by then.
        const SFolderMarks marks =
            ReadFolderMarks(io, Held(), CHeldFolder::Borrow(pinned.Get(), previous));
        if (marks.state == ESaveMarks::Unknown)
            return FailAndAbandon(marks.error, UnreadableTuneDeckMessage(previous));
        if (marks.state != ESaveMarks::None) highest = marks.mark.number;
        // The record speaks for the TuneDeck only while it is the TuneDeck.
        replacedMarks = marks;
    }
    // So that opening tells the build newer whatever marks the TuneDeck
    // carries (by numbers alone where it was not recorded whole).
    mark.replaces = SnapshotFingerprint(compared);
    if (mark.replaces.empty()) mark.replaces = kUnknownFingerprint;
    // A window that took the highest number as it read the SET tells this
    // build one begun since.
    const TIOResultOf<uint64_t> beside = HighestSaveBeside(io, Held());
    if (!beside.result.Ok()) return FailAndAbandon(beside.Error(), Unreadable());
    highest = std::max(highest, beside.value);
    // Past what a mark holds, saves keep it (fingerprints still order).
    mark.number = highest >= kMaxSaveNumber ? kMaxSaveNumber : highest + 1;
    mark.saved = static_cast<int64_t>(std::time(nullptr));
    return ESaveStep::Done;
}

ESaveStep CTuneDeckSave::MakeBuild()
{
    const CSetWords failed =
        wxS("The new TuneDeck folder could not be made in the SET '") + SetPath() + wxS("'");
    const auto failedHere = [&](const CIOResult& step) {
        return FailAndAbandon(step.Error(), failed);
    };
    // Marked under a name of its own before it takes the build's name, so
    // no build is without its mark. Another program's folder under the name
    // is left as it is, and the next free name tried.
    wxString temporary;
    CIOResult made;
    for (int tries = 1;; ++tries) {
        const CIOResult temporaryNamed = Held().FreeName(io, kTemporaryName, temporary);
        if (!temporaryNamed.Ok()) return FailAndAbandon(temporaryNamed.Error(), Unreadable());
        made = Held().MakeFolder(io, temporary, &madeFolder);
        if (made.Error() == kSafeSaveReplacedError) {
            const wxString taken = JoinPath(set, temporary);
            leftBehind.push_back(wxS("The folder '") + CSetWords::Path(taken) +
                                 wxS("' is not the one the save made there: another program put "
                                     "it under that name, so the save left it as it is and made "
                                     "the new TuneDeck under another name."));
            leftovers.Said(taken);
        }
        if ((made.Error() != kSafeSaveReplacedError && made.Error() != EEXIST) ||
            tries >= kMakeTries)
            break;
    }
    if (!made.Ok()) return failedHere(made);
    building = JoinPath(set, temporary);
    SFolderIdentity identity;
    const CIOResult identified = FolderIdentity(io, Build(), identity);
    if (!identified.Ok()) return FailAndAbandon(identified.Error(), failed);
    // The mark's lock keeps other saves from taking it for a leftover;
    // where no lock can be taken, the mark says so.
    SSaveMark marking = mark;
    marking.folder = identity;
    marking.locksRefused = LocksRefused(io, Build());
    begunMark = SaveMarkText(marking);
    const CIOResult marked = Build().MakeFile(io, kBuildMarkName, begunMark, &lock);
    if (!marked.Ok()) return failedHere(marked);
    mark = marking;
    // The names its renames take are claimed before either is made.
    wxString name;
    const CIOResult named = Held().FreeName(io, kBuildingName, name);
    if (!named.Ok()) return FailAndAbandon(named.Error(), Unreadable());
    std::vector<std::string> claimed = {ToNativeName(name)};
    wxString aside;
    if (!previous.empty() && Held().FreeName(io, kBackupName, aside).Ok())
        claimed.push_back(ToNativeName(aside));
    RecordBuilding(claimed);
    record.Begin(WrittenRecordHead(identity));
    CDescriptor written;
    const CIOResult recorded = Build().MakeFile(io, kWrittenMarkName, record.Text(), &written);
    if (!recorded.Ok()) return failedHere(recorded);
    CDescriptor buildFolder(::dup(madeFolder.Get()));
    if (!buildFolder.IsOpen()) return failedHere(CIOResult::Failure(errno));
    const CIOResult stillMarked =
        HoldsFile(io, buildFolder.Get(), ToNativeName(kBuildMarkName), lock.Get());
    if (!stillMarked.Ok()) return failedHere(stillMarked);
    const bool changeTimes =
        MediumNumbersOf(io, buildFolder.Get(), building) == EMediumNumbers::Kept;
    record.Start(std::move(buildFolder), std::move(written), changeTimes);
    const wxString madeAs = building;
    const TIOResultOf<ERenamedHeld> renamed =
        RenameChecked(io, setLock.Folder(), building, JoinPath(set, name), madeFolder.Get());
    if (renamed.value == ERenamedHeld::Failed) return failedHere(renamed.result);
    // Unconfirmed goes on: the rename that installs it looks again.
    if (!RenameDone(renamed.value))
        return AnotherUnderBuildsName(renamed, madeAs, JoinPath(set, name), kAsNamed);
    building = JoinPath(set, name);
    built = building;
    // Held: the exporter writes into this very folder (OpenBuilding).
    const CIOResult entriesMade = Build().MakeFolder(io, kEntriesName, &entriesFolder);
    if (!entriesMade.Ok()) return failedHere(entriesMade);
    record.Made(madeFolder.Get(), ToNativeName(kEntriesName), entriesFolder.Get(), nullptr);
    return ESaveStep::Done;
}

CIOResult CTuneDeckSave::OpenBuilding(const wxString& member, CDescriptor& folder) const
{
    folder.Reset();
    if (building.empty() || !madeFolder.IsOpen()) return CIOResult::Failure(ENOENT);
    if (member.empty() || (member == kEntriesName && entriesFolder.IsOpen())) {
        folder.Reset(::dup(member.empty() ? madeFolder.Get() : entriesFolder.Get()));
        return CIOResult::OfCall(folder.IsOpen());
    }
    return io.OpenAt(madeFolder.Get(), ToNativeName(member), O_DIRECTORY | O_NOFOLLOW, folder);
}

TIOResultOf<EEntryKind> CTuneDeckSave::FindTuneDeck(wxString& name) const
{
    const CIOResult looked = Held().Find(io, kTuneDeckName, name);
    if (!looked.Ok() || name.empty())
        return {looked.Ok() ? EEntryKind::Missing : EEntryKind::Unknown, looked};
    struct stat status {};
    const CIOResult examined = Held().Stat(io, name, status);
    return {KindFound(examined, status), examined};
}

TIOResultOf<bool> CTuneDeckSave::StillPinned() const
{
    wxString name;
    const TIOResultOf<EEntryKind> found = FindTuneDeck(name);
    const EEntryKind kind = found.value;
    if (kind == EEntryKind::Unknown) return {false, found.result};
    if (previous.empty()) return {kind != EEntryKind::Directory && kind != EEntryKind::Link};
    const wxString now = Held().Member(name);
    if (now != previous) return {false};
    const TIOResultOf<bool> still = IsHeldEntry(io, pinned, Held(), LastName(now));
    // What is gone is not the folder pinned.
    if (still.Error() == ENOENT || still.Error() == ENOTDIR) return {false};
    return still;
}

bool CTuneDeckSave::KeepUnreplaced()
{
    kept.clear();
    renamedMarks.clear();
    if (previous.empty() || building.empty()) return true;
    if (KeepFolder(CHeldFolder::Borrow(pinned.Get(), previous), Build(), wxString())) return true;
    // A save that fails leaves nothing of its own in the SET.
    Abandon();
    return false;
}

bool CTuneDeckSave::KeepFolder(const CHeldFolder& from, const CHeldFolder& to,
                               const wxString& relative)
{
    std::vector<wxString> names;
    const CIOResult listed = from.List(io, names);
    // What cannot be listed cannot be kept: the old folder stays.
    if (!listed.Ok()) return Fail(listed.Error(), UnreadableTuneDeckMessage(from.Path()));
    for (const wxString& name : names) {
        const wxString member = relative.empty() ? name : relative + wxS("/") + name;
        const CSetWords failed = wxS("Error keeping '") + CSetWords::Path(member) +
                                 wxS("' of the TuneDeck folder '") +
                                 CSetWords::Path(GetTuneDeck()) + wxS("'");
        // The old marks stay behind (the build has its own; any case, as a medium may ignore it); a
        // file no mark by its bytes is a member.
        const bool markName = relative.empty() && IsMarkName(name);
        if (markName) {
            std::string bytes;
            const TIOResultOf<EMarkFile> mark =
                ReadMarkBytes(io, from, name, bytes, MarkFileLimit(name));
            if (mark.value == EMarkFile::Unknown) return Fail(mark.Error(), failed);
            if (mark.value == EMarkFile::Present && IsEditorMarkFile(name, bytes)) continue;
        }
        struct stat status {};
        const CIOResult kindExamined = from.Stat(io, name, status);
        const EEntryKind kind = KindFound(kindExamined, status);
        // What cannot be examined cannot be kept as what it is.
        if (kind == EEntryKind::Unknown) return Fail(kindExamined.Error(), failed);
        if (!replaced || replaced(ToNativeName(member), kind)) continue;
        wxString match;
        const CIOResult matched = to.Find(io, name, match);
        if (!matched.Ok()) return Fail(matched.Error(), failed);
        // Nor a build's folder told from a file: the old one would be copied whole beside it.
        const CIOResult matchKindExamined = to.Stat(io, match, status);
        const EEntryKind matchKind =
            match.empty() ? EEntryKind::Missing : KindFound(matchKindExamined, status);
        if (matchKind == EEntryKind::Unknown) return Fail(matchKindExamined.Error(), failed);
        if (kind == EEntryKind::Directory && matchKind == EEntryKind::Directory) {
            CHeldFolder fromFolder;
            CHeldFolder toFolder;
            CIOResult opened = from.Open(io, name, fromFolder);
            if (opened.Ok()) opened = to.Open(io, match, toFolder);
            if (!opened.Ok()) return Fail(opened.Error(), failed);
            if (!KeepFolder(fromFolder, toFolder, member)) return false;
            continue;
        }
        wxString target;
        const wxString within = to.Path().Mid(building.length());
        const auto keptAs = [&](const wxString& as) {
            wxString path = within.empty() ? as : within.Mid(1) + wxS("/") + as;
            path.Replace(wxString(wxFileName::GetPathSeparator()), wxS("/"));
            return path;
        };
        // Another program's entry that took the free name first stays.
        CIOResult copied;
        for (int tries = 1;; ++tries) {
            const CIOResult named = markName ? FreeNameBesideMarks(io, to, name, target)
                                             : to.FreeName(io, name, target);
            if (!named.Ok()) return Fail(named.Error(), failed);
            copied = from.CopyTo(io, name, to, target, &record);
            if (copied.Error() != EEXIST || tries >= kKeepNameTries ||
                record.Names(ToNativeName(keptAs(target))))
                break;
        }
        if (!copied.Ok()) return Fail(copied.Error(), failed);
        kept.push_back(keptAs(target));
        if (markName && target != name) renamedMarks.emplace_back(member, kept.back());
    }
    return true;
}

std::set<wxString> CTuneDeckSave::GetWritten() const
{
    std::set<wxString> written;
    for (const STuneDeckEntry& entry : record.Entries()) {
        if (entry.kind == EEntryKind::Directory) continue;
        const wxString name = FromNativeName(entry.name);
        if (!InKept(name)) written.insert(name);
    }
    return written;
}

bool CTuneDeckSave::InKept(const wxString& name) const
{
    return std::any_of(kept.begin(), kept.end(), [&](const wxString& member) {
        return name == member || name.StartsWith(member + wxS("/"));
    });
}

STuneDeckSnapshot CTuneDeckSave::Written() const
{
    STuneDeckSnapshot installed;
    installed.state = STuneDeckSnapshot::EState::Present;
    installed.spelling =
        ToNativeName(wxFileName(WithoutTrailingSeparator(GetTuneDeck())).GetFullName());
    installed.entries = record.Entries();
    // A member under a mark's name is examined with its bytes, which the
    // record does not hold.
    const bool markNamed = std::any_of(installed.entries.begin(), installed.entries.end(),
                                       [](const STuneDeckEntry& entry) {
                                           return entry.kind != EEntryKind::Directory &&
                                                  entry.name.find('/') == std::string::npos &&
                                                  IsMarkName(FromNativeName(entry.name));
                                       });
    if (markNamed) return STuneDeckSnapshot();
    SortAsRecorded(installed.entries);
    return installed;
}

ESaveStep CTuneDeckSave::Commit()
{
    entriesFolder.Reset();
    ESaveStep step = MakeBuildWhole();
    if (step == ESaveStep::Done) step = CheckStillPinned();
    wxString old;
    if (step == ESaveStep::Done) step = previous.empty() ? TakeTuneDeckName() : SwapIn(old);
    if (step != ESaveStep::Done && step != ESaveStep::Unconfirmed) return step;
    // The build is the TuneDeck, and the SET no longer this save's to remove.
    building.clear();
    createdSet = false;
    if (!recordUnwritten.empty()) leftBehind.push_back(recordUnwritten);
    for (const auto& [member, keptAs] : renamedMarks)
        leftBehind.push_back(wxS("'") + CSetWords::Path(member) + wxS("' in the TuneDeck '") +
                             CSetWords::Path(GetTuneDeck()) +
                             wxS("' has the name of a mark of the editor's, so the save kept it "
                                 "as '") +
                             CSetWords::Path(JoinPath(GetTuneDeck(), keptAs)) + wxS("'"));
    // The SET's entries reach the disk before the old copy goes, so that a
    // power cut leaves one or the other; where they cannot, the swap stays
    // (putting it back could fail as well) and nothing goes.
    const CIOResult synced = step == ESaveStep::Done ? Held().Sync(io, false) : CIOResult();
    if (!synced.Ok())
        error = UnconfirmedSave(
            set, wxS("the changes of the SET folder could not be forced to the disk"),
            synced.Error(),
            wxS("\r\nThe new TuneDeck is in '") + CSetWords::Path(GetTuneDeck()) + wxS("'") +
                (old.empty()
                     ? CSetWords()
                     : wxS(", the previous one is kept in '") + CSetWords::Path(old) +
                           wxS("'; a medium removed before the changes reach it may hold the "
                               "previous one as the TuneDeck again")));
    const bool confirmed = step == ESaveStep::Done && synced.Ok();
    if (confirmed) {
        if (!old.empty()) RemoveOld(old);
        leftovers.Clear(old, {mark.replaces, replacedMarks}, GetTuneDeck());
    }
    // Either way the record beside the TuneDeck speaks for it, not marks.
    TakeMarksOut();
    if (!confirmed) return ESaveStep::Unconfirmed;
    lock.Reset();
    pinned.Reset();
    return ESaveStep::Done;
}

ESaveStep CTuneDeckSave::MakeBuildWhole()
{
    if (building.empty() || !madeFolder.IsOpen())
        return FailAndAbandon(0, wxS("The new TuneDeck folder could not be made in the SET '") +
                                     SetPath() + wxS("'"));
    // All on the disk before it is marked whole, the mark before the swap.
    const int build = madeFolder.Get();
    CIOResult step = Build().Sync(io, true);
    if (step.Ok()) step = Build().MakeFile(io, kDoneMarkName, SaveMarkText(mark));
    if (step.Ok()) step = Build().Sync(io, false);
    if (!step.Ok())
        return FailAndAbandon(
            step.Error(), wxS("The new TuneDeck could not be written to the disk in the SET '") +
                              SetPath() + wxS("'"));
    // The swap goes by the name: another folder under it ends the save.
    const TIOResultOf<bool> named = NameHolds(io, setLock.Folder(), LastPart(building), build);
    if (named.value) return ESaveStep::Done;
    if (named.Error() != 0 && named.Error() != ENOENT)
        return FailAndAbandon(named.Error(), Unreadable());
    return AnotherUnderBuildsName({ERenamedHeld::NotHeld}, building, building,
                                  wxS("while the save wrote it"));
}

ESaveStep CTuneDeckSave::CheckStillPinned()
{
    const TIOResultOf<bool> still = StillPinned();
    if (still.Error() != 0) return FailAndAbandon(still.Error(), Unreadable());
    return still.value ? ESaveStep::Done : Ended(ESaveStep::Changed, ChangedWhileSaved());
}

ESaveStep CTuneDeckSave::TakeTuneDeckName()
{
    const wxString tuneDeck = JoinPath(set, kTuneDeckName);
    const TIOResultOf<ERenamedHeld> renamed =
        RenameChecked(io, setLock.Folder(), building, tuneDeck, madeFolder.Get());
    if (RenameDone(renamed.value)) previous = tuneDeck;
    if (renamed.value == ERenamedHeld::Renamed) return ESaveStep::Done;
    if (renamed.value == ERenamedHeld::Unconfirmed) {
        // What the name holds is not known: said where the system says.
        const wxString now = HeldInSet(madeFolder.Get());
        error = UnconfirmedSave(
            set,
            wxS("the new TuneDeck folder was renamed to '") + wxString(kTuneDeckName) +
                wxS("', but it could not be examined after"),
            renamed.Error(),
            now.empty() ? CSetWords(wxS("\r\nWhere the new TuneDeck is now is not known"))
                        : wxS("\r\nThe new TuneDeck is in '") + CSetWords::Path(now) + wxS("'"));
        return ESaveStep::Unconfirmed;
    }
    if (renamed.value != ERenamedHeld::Failed)
        return AnotherUnderBuildsName(renamed, building, tuneDeck, kAsNamed);
    const int reason = renamed.Error();
    // Another save's TuneDeck put there since the check (where no lock kept
    // it out) stays, as does another program's entry, said as what to move.
    const EEntryKind holder = TuneDeckKind(io, Held());
    const bool another =
        (reason == ENOTEMPTY || reason == EEXIST) && holder == EEntryKind::Directory;
    const wxString moved = building;
    Abandon();
    if (another)
        error =
            SaveFailedMessage(wxS("Another editor saved a TuneDeck into the SET '") + SetPath() +
                                  wxS("' while this save ran, so this save did not "
                                      "replace it"),
                              wxString());
    else if (IsNoFolder(holder))
        error = SaveFailedMessage(NotAFolderLine(), wxString());
    else
        error = RenameMessage(io, Held().Fd(), wxS("Cannot rename the new TuneDeck folder '"),
                              moved, tuneDeck, reason, true);
    NameWhatStays({});
    return ESaveStep::Failed;
}

CSetWords CTuneDeckSave::NotAFolderLine() const
{
    return wxS("'") + CSetWords::Path(JoinPath(set, kTuneDeckName)) +
           wxS("' in the SET is not a folder: another program put it under the name of the "
               "TuneDeck folder, so the save did not replace it. Please move or rename it, then "
               "save again");
}

void CTuneDeckSave::NameWhatStays(const std::vector<wxString>& said)
{
    // A SET folder this save made goes with its build: nothing stays.
    if (!removedSet) leftovers.NameWhatStays(said, JoinPath(set, kTuneDeckName));
}

ESaveStep CTuneDeckSave::SwapIn(wxString& old)
{
    // One step where the system can: the SET never lacks its TuneDeck folder.
    const TIOResultOf<EReplaced> outcome =
        ReplaceFolder(io, Held(), building, previous, old, {madeFolder.Get(), pinned.Get()});
    if (outcome.value == EReplaced::Another) return Ended(ESaveStep::Changed, ChangedWhileSaved());
    if (outcome.value != EReplaced::Done) {
        const wxString moved = building;
        // Stuck keeps both folders; the words follow the build's removal.
        if (outcome.value != EReplaced::Stuck) Abandon();
        error = ReplaceFailureMessage(io, Held().Fd(), outcome.value, false, set, moved, previous,
                                      old, outcome.Error());
        // An entry put in the TuneDeck's place between two renames is said.
        if (IsNoFolder(TuneDeckKind(io, Held()))) leftBehind.push_back(NotAFolderLine());
        std::vector<wxString> said;
        if (outcome.value == EReplaced::Stuck) said = {moved, old};
        NameWhatStays(said);
        return ESaveStep::Failed;
    }
    // Where no lock kept another save out: in the TuneDeck's place must be
    // this build (its mark the one held), aside the folder pinned as
    // compared. A look that fails (but for a missing entry) tells nothing.
    const auto notSwapped = [&](const CIOResult& examined) {
        const int reason = examined.Error();
        return PutBack(old,
                       reason == 0 || reason == ENOENT || reason == ENOTDIR ? ESwapped::Otherwise
                                                                            : ESwapped::Unknown,
                       reason);
    };
    const TIOResultOf<bool> built =
        IsHeldEntry(io, lock, Held(), LastName(previous), kBuildMarkName);
    if (!built.value) return notSwapped(built.result);
    const TIOResultOf<bool> aside = IsHeldEntry(io, pinned, Held(), LastName(old));
    if (!aside.value) return notSwapped(aside.result);
    const TIOResultOf<ESwapped> held = HoldsCompared(old);
    if (held.value != ESwapped::AsCompared) return PutBack(old, held.value, held.Error());
    return ESaveStep::Done;
}

void CTuneDeckSave::TakeMarksOut()
{
    // Only out of this save's build, under the TuneDeck's name.
    if (!mark.folder || !madeFolder.IsOpen() ||
        !NameHolds(io, setLock.Folder(), LastPart(previous), madeFolder.Get()).value ||
        !HoldsFile(io, madeFolder.Get(), ToNativeName(kBuildMarkName), lock.Get()).Ok())
        return;
    // Left in, the next save, which replaces the TuneDeck, takes them out.
    const auto notTakenOut = [&](int reason) {
        leftBehind.push_back(WithReason(wxS("The marks of this save could not be taken out of "
                                            "the TuneDeck '") +
                                            CSetWords::Path(previous) +
                                            wxS("'; the next save takes them out"),
                                        reason == kSafeSaveReplacedError ? 0 : reason));
    };
    // The record first (a kill on the way leaves marks it repeats), written
    // whole; one that cannot be read is not written over.
    CSetRecord setRecord;
    bool earlierLeft = false;
    const TIOResultOf<EMarkFile> read = setRecord.ReadWithEarlier(io, Held(), earlierLeft);
    CIOResult recorded = read.result;
    if (read.value != EMarkFile::Unknown) {
        // Its folders made as copies, told from those a user puts there.
        std::vector<std::string> made;
        for (const STuneDeckEntry& entry : record.Entries())
            if (entry.kind == EEntryKind::Directory && InKept(FromNativeName(entry.name)))
                made.push_back(entry.name);
        setRecord.Install(mark, made, SnapshotFingerprint(Written()));
        DropGoneBuilds(setRecord);
        recorded = setRecord.Write(io, Held());
    }
    if (!recorded.Ok()) {
        CSetRecord held;
        if (held.Read(io, Held()).value == EMarkFile::NotAMark)
            leftBehind.push_back(wxS("The marks of this save stay in the TuneDeck '") +
                                 CSetWords::Path(previous) + wxS("' until '") +
                                 CSetWords::Path(JoinPath(set, kRecordName)) +
                                 wxS("' is moved or removed: another program's entry is under "
                                     "the name of the record of the SET folder, which speaks for "
                                     "the TuneDeck once they are out, so the record could not be "
                                     "written"));
        else
            notTakenOut(recorded.Error());
        return;
    }
    // Each only while it is the mark this save wrote. The build mark is let
    // go of first (FUSE keeps a removed file still open under a hidden
    // name) and goes first: a TuneDeck with its done mark alone is no
    // unfinished build.
    const int tuneDeck = madeFolder.Get();
    CIOResult out = HoldsFile(io, tuneDeck, ToNativeName(kBuildMarkName), lock.Get());
    lock.Reset();
    const std::string writtenRecord = record.Text();
    record.Stop();
    const auto written = WrittenOrBegun(SaveMarkText(mark));
    if (out.Ok())
        out = RemoveMark(io, tuneDeck, ToNativeName(kBuildMarkName), kMaxMarkSize, written);
    if (out.Ok())
        out = RemoveMark(io, tuneDeck, ToNativeName(kDoneMarkName), kMaxMarkSize, written);
    if (out.Ok())
        out = RemoveMark(io, tuneDeck, ToNativeName(kWrittenMarkName), kMaxRemovalMarkSize,
                         WrittenOrBegun(writtenRecord));
    marksOut = out.Ok();
    if (!out.Ok()) notTakenOut(out.Error());
}

void CTuneDeckSave::DropGoneBuilds(CSetRecord& record) const
{
    if (record.building.empty() && record.declined.empty()) return;
    // Gone only where every folder was examined and proven another (a
    // failed look proves nothing, nor do media that renumber folders), or
    // no folder carries its marks and no entry holds a name it claimed.
    const CHeldFolder setFolder = Held();
    std::vector<wxString> names;
    if (!setFolder.List(io, names).Ok()) return;
    std::vector<SFolderIdentity> present;
    std::set<uint64_t> marked;
    std::set<std::string> held;
    for (const wxString& name : names) {
        held.insert(ToNativeName(name));
        struct stat status {};
        if (!setFolder.Stat(io, name, status).Ok()) return;
        if (!S_ISDIR(status.st_mode)) continue;
        CHeldFolder folder;
        SFolderIdentity identity;
        if (!setFolder.Open(io, name, folder).Ok() || !FolderIdentity(io, folder, identity).Ok())
            return;
        present.push_back(identity);
        const SFolderMarks marks = ReadFolderMarks(io, setFolder, folder);
        if (marks.state == ESaveMarks::Unknown) return;
        if (marks.state != ESaveMarks::None) marked.insert(marks.mark.number);
    }
    // The TuneDeck just installed is one of them.
    if (present.empty()) return;
    const auto gone = [&](const SRecordedBuild& build) {
        bool disproven = true;
        for (const SFolderIdentity& identity : present) {
            const EFolderOwnership ownership = CompareIdentity(build.folder, identity);
            if (ownership == EFolderOwnership::Proven) return false;
            disproven = disproven && ownership == EFolderOwnership::Disproven;
        }
        return disproven ||
               (marked.count(build.number) == 0 &&
                std::none_of(build.claimed.begin(), build.claimed.end(),
                             [&](const std::string& name) { return held.count(name) != 0; }));
    };
    for (std::vector<SRecordedBuild>* builds : {&record.building, &record.declined})
        builds->erase(std::remove_if(builds->begin(), builds->end(), gone), builds->end());
}

void CTuneDeckSave::RecordBuilding(const std::vector<std::string>& claimed)
{
    // The record alone (not an earlier version's), so that a save that
    // gives up leaves the SET as it found it.
    const wxString unnamed =
        wxS(", so it did not name the new TuneDeck as a build in progress while it was built; "
            "the build's own marks named it all the same");
    CSetRecord now;
    const TIOResultOf<EMarkFile> read = now.Read(io, Held());
    if (read.value == EMarkFile::Unknown)
        recordUnwritten = WithReason(RecordLine(wxS("could not be read") + unnamed), read.Error());
    else if (read.value == EMarkFile::NotAMark)
        recordUnwritten = RecordLine(
            wxS("holds nothing the editor can read, so it was not written over") + unnamed);
    else if (!now.AddBuilding(mark, claimed))
        recordUnwritten = BuildUnheldLine(set);
    if (!recordUnwritten.empty()) return;
    const CIOResult written = now.Write(io, Held());
    // A failed write may have named the record all the same (its flush
    // failed): a save that gives up takes the build out of it.
    buildRecorded = true;
    recordFound = read.value == EMarkFile::Present;
    recordWritten = now.Text();
    if (!written.Ok())
        recordUnwritten = WithReason(
            RecordLine(wxS("could not be written, so it may not have named the new TuneDeck as a "
                           "build in progress while it was built; the build's own marks named it "
                           "all the same")),
            written.Error());
}

void CTuneDeckSave::ForgetBuilding()
{
    if (!buildRecorded) return;
    buildRecorded = false;
    const CSetWords stays =
        RecordLine(wxS("still names the unfinished new TuneDeck that the save removed as a build "
                       "in progress; the next save takes it out"));
    // Where the SET had none, the one written goes while it is exactly that.
    if (!recordFound) {
        const CIOResult removed = RemoveSetRecordAsWritten(io, Held(), recordWritten);
        if (removed.Ok()) return;
        if (removed.Error() != kNotRecordedError) {
            leftBehind.push_back(WithReason(stays, removed.Error()));
            return;
        }
    }
    // Else the record without this build, byte for byte as the save found it.
    CSetRecord now;
    const TIOResultOf<EMarkFile> read = now.Read(io, Held());
    if (read.value == EMarkFile::Unknown) {
        leftBehind.push_back(WithReason(stays, read.Error()));
        return;
    }
    if (read.value != EMarkFile::Present || !now.DropBuild({mark.number, *mark.folder})) return;
    const CIOResult written = now.Write(io, Held());
    if (!written.Ok()) leftBehind.push_back(WithReason(stays, written.Error()));
}

CSetWords CTuneDeckSave::ChangedWhileSaved() const
{
    return wxS("The TuneDeck of the SET '") + SetPath() +
           wxS("' was changed by another program while it was saved, so it was not replaced");
}

TIOResultOf<CTuneDeckSave::ESwapped> CTuneDeckSave::HoldsCompared(const wxString& folder) const
{
    STuneDeckSnapshot now;
    const TIOResultOf<ETuneDeckState> recorded = RecordTuneDeckFolder(
        io, CHeldFolder::Borrow(pinned.Get(), folder), wxString(), now, EContentDigests::ByMedium);
    if (recorded.value == ETuneDeckState::Unknown) return {ESwapped::Unknown, recorded.result};
    return {recorded.value == ETuneDeckState::Recorded && SameTuneDeckContent(now, compared)
                ? ESwapped::AsCompared
                : ESwapped::Otherwise};
}

ESaveStep CTuneDeckSave::PutBack(const wxString& old, ESwapped swapped, int reason)
{
    // What was moved aside takes the TuneDeck's name again. Where the build
    // took it, that is the folder pinned, only while its name still holds
    // it; else the two names go back as the swap left them.
    wxString aside;
    wxString from = old;
    const bool built = IsHeldEntry(io, lock, Held(), LastName(previous), kBuildMarkName).value;
    const bool named = !built || IsHeldEntry(io, pinned, Held(), LastName(old)).value;
    const TIOResultOf<EReplaced> back =
        !built  ? ReplaceFolder(io, Held(), from, previous, aside)
        : named ? ReplaceFolder(io, Held(), from, previous, aside, {pinned.Get(), madeFolder.Get()})
                : TIOResultOf<EReplaced>{EReplaced::Another};
    if (!named && !HeldFolderPath(pinned.Get()).empty()) from = HeldInSet(pinned.Get());
    if (back.value != EReplaced::Done) {
        CSetWords text = wxS("The save replaced the TuneDeck of the SET '") + SetPath() +
                         wxS("' while it was changed by another program, and could not put it "
                             "back.\r\nThe folder it moved aside is in '") +
                         CSetWords::Path(from) + wxS("'");
        if (back.value == EReplaced::Stuck)
            text += wxS(", the new TuneDeck in '") + CSetWords::Path(aside) + wxS("'");
        building.clear();
        lock.Reset();
        error = WithReason(text, back.Error());
        return ESaveStep::Failed;
    }
    building = aside;
    // What cannot be examined proves nothing: the SET stays as it was.
    if (swapped == ESwapped::Unknown)
        return Ended(ESaveStep::Failed,
                     SaveFailedMessage(UnreadableTuneDeckMessage(previous), SystemReason(reason)));
    return Ended(ESaveStep::Changed, ChangedWhileSaved());
}

void CTuneDeckSave::RemoveOld(const wxString& old)
{
    // Leftovers are judged against the replaced TuneDeck while it is there.
    leftovers.Survey(old, {mark.replaces, replacedMarks}, GetTuneDeck());
    if (!IsHeldEntry(io, pinned, Held(), LastName(old)).value) {
        const wxString now = HeldInSet(pinned.Get());
        leftBehind.push_back(wxS("The folder '") + CSetWords::Path(old) +
                             wxS("' is not the TuneDeck that the save replaced, so it was kept") +
                             (now.empty()
                                  ? CSetWords()
                                  : wxS("; the previous TuneDeck is now in '") +
                                        CSetWords::Path(now) + wxS("', where it was kept too")) +
                             wxS("."));
        return;
    }
    // Named where it stays: a removal cut short renamed it.
    const auto line = [](const wxString& where) {
        return wxS("The previous TuneDeck, now in '") + CSetWords::Path(where) +
               wxS("', could not be removed");
    };
    const TIOResultOf<ESwapped> held = HoldsCompared(old);
    switch (held.value) {
    case ESwapped::AsCompared: break;
    case ESwapped::Otherwise:
        leftBehind.push_back(wxS("The previous TuneDeck, now in '") + CSetWords::Path(old) +
                             wxS("', was changed by another program while it was saved, so it "
                                 "was kept."));
        return;
    case ESwapped::Unknown: leftBehind.push_back(WithReason(line(old), held.Error())); return;
    }
    SFolderIdentity identity;
    const CIOResult identified =
        FolderIdentity(io, CHeldFolder::Borrow(pinned.Get(), old), identity);
    if (!identified.Ok()) {
        leftBehind.push_back(WithReason(line(old), identified.Error()));
        return;
    }
    // The snapshot compared, for a save that takes the removal up again.
    SRemovalMark removal;
    removal.folder = identity;
    removal.holds = SnapshotFingerprint(compared);
    removal.replaces =
        replacedMarks.state == ESaveMarks::Complete ? replacedMarks.mark.replaces : std::string();
    removal.recorded = true;
    removal.entries = compared.entries;
    // Folders an earlier save made may be given the write bit ("Modes" in
    // docs/SAVING.md). Where the medium renumbers folders, the TuneDeck the
    // record names holding exactly what its save installed stands for it:
    // else its copy of a read-only folder would stay, one more each save.
    const bool unprovable = replacedMarks.state == ESaveMarks::Complete && replacedMarks.recorded &&
                            replacedMarks.ownership == EFolderOwnership::Unprovable;
    if (replacedMarks.own || unprovable) {
        CSetRecord installed;
        const bool named = installed.Read(io, Held()).value == EMarkFile::Present &&
                           installed.tuneDeck == replacedMarks.mark;
        if (replacedMarks.own ||
            (named && !installed.holds.empty() && installed.holds == removal.holds))
            removal.editorsFolders = {std::string()};
        if (named && !removal.editorsFolders.empty())
            removal.editorsFolders.insert(installed.made.begin(), installed.made.end());
    }
    (void)leftovers.Remove(old, pinned.Get(), removal, true, line, wxS("The previous TuneDeck"));
}

bool CTuneDeckSave::Clear(const wxString& folder, const SFolderIdentity* identity,
                          const std::function<CSetWords(const wxString& where)>& line)
{
    STuneDeckSnapshot made;
    made.state = STuneDeckSnapshot::EState::Present;
    made.entries = record.Entries();
    const int fd = madeFolder.Get();
    // Mark and record are let go of first: FUSE keeps a removed file still
    // open under a hidden name, and so the folder.
    lock.Reset();
    const std::string text = SaveMarkText(mark);
    const std::pair<const wxChar*, std::string> marks[] = {
        {kBuildMarkName, text}, {kDoneMarkName, text}, {kWrittenMarkName, record.Text()}};
    for (const auto& [name, whole] : marks) {
        STuneDeckEntry entry;
        if (MarkEntry(io, fd, ToNativeName(name), whole.size(), WrittenOrBegun(whole), entry)
                .Ok()) {
            made.entries.push_back(entry);
            made.markFiles.insert(entry.name);
        }
    }
    record.Stop();
    SRemovalMark removal;
    removal.folder = *identity;
    removal.holds = SnapshotFingerprint(made);
    removal.recorded = true;
    removal.entries = made.entries;
    removal.editorsFolders = FoldersMade(made.entries);  // this save made every folder of it
    return leftovers.Remove(folder, fd, removal, true, line, wxS("The unfinished new TuneDeck"));
}

CSetWords CTuneDeckSave::BuildGoneLine() const
{
    // The build mark held open tells gone (no name left) from moved.
    struct stat held {};
    const CIOResult examined =
        lock.IsOpen() ? io.StatAt(lock.Get(), std::string(), held) : CIOResult::Failure(ENOENT);
    const wxString movedTo = madeFolder.IsOpen() ? HeldInSet(madeFolder.Get()) : wxString();
    if (!examined.Ok() && examined.Error() != ENOENT)
        return WithReason(wxS("The new TuneDeck that this save wrote") +
                              (movedTo.empty()
                                   ? CSetWords(wxS(" could not be examined, and where it is now "
                                                   "is not known"))
                                   : wxS(" in '") + CSetWords::Path(movedTo) +
                                         wxS("' could not be examined, so it was kept")),
                          examined.Error());
    const bool marked = examined.Ok();
    CSetWords text = wxS("The new TuneDeck that this save wrote in '") +
                     CSetWords::Path(built.empty() ? building : built) +
                     (!marked              ? wxS("' is no longer there")
                      : held.st_nlink == 0 ? wxS("' was removed meanwhile by another program")
                                           : wxS("' was moved meanwhile by another program"));
    if (marked && held.st_nlink != 0 && !movedTo.empty())
        text += wxS(" to '") + CSetWords::Path(movedTo) + wxS("'");
    const EEntryKind now = Held().Kind(io, LastName(building));
    if (now == EEntryKind::Missing || now == EEntryKind::Unknown) return text;
    return text + wxS("; the folder now in '") + CSetWords::Path(building) +
           wxS("' is not this save's, so it was left as it is");
}

ESaveStep CTuneDeckSave::AnotherUnderBuildsName(const TIOResultOf<ERenamedHeld>& renamed,
                                                const wxString& from, const wxString& to,
                                                const wxString& when)
{
    if (renamed.value == ERenamedHeld::NotPutBack)
        leftBehind.push_back(WithReason(wxS("That folder is now in '") + CSetWords::Path(to) +
                                            wxS("': it could not be given back its name '") +
                                            DisplayPath(wxFileName(from).GetFullName()) + wxS("'"),
                                        renamed.Error()));
    building = from;
    return FailAndAbandon(0, wxS("Another program put a folder in the place of the new "
                                 "TuneDeck folder in the SET '") +
                                 SetPath() + wxS("' ") + when + wxS(", so the save did not go on"));
}

void CTuneDeckSave::Abandon()
{
    bool cleared = true;
    if (!building.empty()) {
        const auto line = [](const wxString& where) {
            return wxS("The unfinished new TuneDeck in '") + CSetWords::Path(where) +
                   wxS("' could not be removed");
        };
        const std::string name = LastPart(building);
        if (!mark.folder) {
            // Not marked: the folder goes while empty once its mark, cut
            // short, is out (only while its bytes are what was begun).
            if (!begunMark.empty() && NameHolds(io, setLock.Folder(), name, madeFolder.Get()).value)
                (void)RemoveMark(io, madeFolder.Get(), ToNativeName(kBuildMarkName), kMaxMarkSize,
                                 WrittenOrBegun(begunMark));
            const CIOResult removed = io.RemoveHeldFolder(setLock.Folder(), name, madeFolder.Get());
            cleared = removed.Ok();
            if (removed.Error() == kNotRecordedError)
                leftBehind.push_back(BuildGoneLine());
            else if (!cleared)
                leftBehind.push_back(WithReason(line(building), removed.Error()));
        } else if (!madeFolder.IsOpen() ||
                   !NameHolds(io, setLock.Folder(), name, madeFolder.Get()).value) {
            leftBehind.push_back(BuildGoneLine());
            cleared = false;
        } else {
            cleared = Clear(building, &*mark.folder, line);
            if (cleared) ForgetBuilding();
        }
        if (!cleared && !recordUnwritten.empty()) leftBehind.push_back(recordUnwritten);
    }
    building.clear();
    lock.Reset();
    record.Stop();
    entriesFolder.Reset();
    madeFolder.Reset();
    // The SET folder this save made goes too, while empty and still
    // under its name, so that the next save makes and flushes it anew.
    if (createdSet && cleared) {
        const CIOResult removed = io.RemoveHeldFolder(setParent.Fd(), LastPart(set), madeSet.Get());
        removedSet = removed.Ok();
        const int failure = removed.Error();
        if (!removed.Ok() && failure != ENOTEMPTY && failure != EEXIST &&
            failure != kNotRecordedError)
            leftBehind.push_back(WithReason(
                wxS("The new SET folder '") + SetPath() + wxS("' could not be removed"), failure));
    }
    createdSet = false;
    setParent.Release();
    madeSet.Reset();
}
