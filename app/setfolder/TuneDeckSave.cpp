#include "app/setfolder/TuneDeckSave.h"

#include "app/setfolder/FolderSwap.h"
#include "app/setfolder/MediumIdentity.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// How many free names a kept member tries while other programs take them
// first.
constexpr int kKeepNameTries = 8;

// How many free names the build's folder tries while other programs take
// them first.
constexpr int kMakeTries = 8;

// The folder of the entries in a build.

// When another program's folder took the build's name: as the save renamed
// the build.
const wxChar* const kAsNamed = wxS("as the save named it");

// The folder that holds path ("." for a name alone).
wxString ParentFolder(const wxString& path)
{
    const fs::path parent = ToPath(WithoutTrailingSeparator(path)).parent_path();
    return parent.empty() ? wxString(wxS(".")) : FromNativeName(parent.native());
}

// Whether the entry name of the folder held (with below: the entry below of
// the folder name there, opened not through a link) is, right then, the
// entry open at held (not through a link). The entry held is examined
// first and the name last: the swap that follows goes by the name, so what
// the name holds is the last thing looked at before it. False also when
// either cannot be examined, with the reason (none when it is another).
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
    return {open.st_dev == named.st_dev && open.st_ino == named.st_ino};
}

// A free name in the folder to for a member of the old
// TuneDeck under a mark's name: a name the build writes its own marks
// under, or a removal its mark, would make the build look marked, so the
// member takes the first numbered name (".TDEditDone2", ...) nothing there
// uses. The hidden folder of earlier versions' removals is written by no
// save: a member of that name keeps it where it is free.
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

// Whether the entry name in the folder open at folder is, right then, the
// file open at descriptor: failed with the examination's reason, or with
// kSafeSaveReplacedError where the name holds another entry or none.
CIOResult HoldsFile(ISetFolderIO& io, int folder, const std::string& name, int descriptor)
{
    const TIOResultOf<bool> holds = NameHolds(io, folder, name, descriptor);
    if (holds.result.Ok() && holds.value) return CIOResult();
    if (holds.result.Ok() || holds.Error() == ENOENT)
        return CIOResult::Failure(kSafeSaveReplacedError);
    return holds.result;
}

// The words of a save the disk did not confirm in the SET folder set:
// why, with the reason, then where the new TuneDeck (and the old one) are,
// as where says, and what to do.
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
        folders[{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)}] =
            std::string();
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

void CBuildRecord::Begun(int folder, const std::string& name, int descriptor)
{
    Record(folder, name, descriptor, nullptr, true);
}

void CBuildRecord::Made(int folder, const std::string& name, int descriptor,
                        const SWrittenFile* written)
{
    Record(folder, name, descriptor, written, false);
}

void CBuildRecord::Record(int folder, const std::string& name, int descriptor,
                          const SWrittenFile* written, bool begun)
{
    if (!build.IsOpen()) return;
    const int reason = errno;
    struct stat in {};
    struct stat status {};
    // A folder is held open from now on (up to kHeldFolders of them): on a
    // medium that numbers what the kernel forgot anew (FUSE), its number
    // then still tells it.
    CDescriptor made;
    if (descriptor >= 0) {
        made.Reset(::dup(descriptor));
    } else if (io.StatAt(folder, name, status).Ok() && S_ISDIR(status.st_mode)) {
        (void)io.OpenAt(folder, name, O_DIRECTORY | O_NOFOLLOW, made);
    }
    // A file written is taken as its writer left it, not as it is by now:
    // another program may have rewritten it since.
    if (written) status = written->status;
    const bool stated = io.StatAt(folder, std::string(), in).Ok() &&
                        (written || (made.IsOpen() ? io.StatAt(made.Get(), std::string(), status)
                                                   : io.StatAt(folder, name, status))
                                        .Ok()) &&
                        (made.IsOpen() || !S_ISDIR(status.st_mode));
    const auto where =
        folders.find({static_cast<uint64_t>(in.st_dev), static_cast<uint64_t>(in.st_ino)});
    // Only what is in the build is its own.
    if (!stated || where == folders.end()) {
        errno = reason;
        return;
    }
    STuneDeckEntry entry =
        EntryOf(where->second.empty() ? name : where->second + '/' + name, status, changeTimes);
    entry.begun = begun && entry.kind == EEntryKind::RegularFile;
    if (entry.kind == EEntryKind::Directory) {
        folders[{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)}] =
            entry.name;
        if (held.size() < kHeldFolders) held.push_back(std::move(made));
    }
    // Where the medium keeps no change time, the bytes written tell the
    // file: their digest as the step wrote them, never as read back, since
    // another program may have rewritten the file since (its size and
    // times kept). A file whose bytes are not known so is not the save's.
    if (!changeTimes && entry.kind == EEntryKind::RegularFile && !entry.begun) {
        if (!written || !written->digestKnown) {
            errno = reason;
            return;
        }
        entry.digestKept = true;
        entry.digest = written->digest;
    }
    // The line of a file written takes the place of the one of its begun.
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const STuneDeckEntry& e) { return e.name == entry.name; });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
    const std::string line = WrittenRecordLine(entry);
    text += line;
    // Appended where the record was created; a record cut short names
    // nothing, and the build is then kept.
    if (file.IsOpen() && !io.AppendToMark(file.Get(), line).Ok()) file.Reset();
    errno = reason;
}

// ---- The folder steps of a save

CTuneDeckSave::CTuneDeckSave(ISetFolderIO& setIO, const wxString& setFolder, CSetLock* held)
    : io(setIO), set(CHeldFolder::Resolved(setIO, setFolder)), setLock(held ? *held : ownLock),
      record(io), leftovers(io, set, leftBehind, setLock)
{}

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

wxString CTuneDeckSave::GetSet() { return Place(); }

wxString CTuneDeckSave::GetTuneDeck() const
{
    return previous.empty() ? JoinPath(set, kTuneDeckName) : previous;
}

bool CTuneDeckSave::Fail(int reason, const CSetWords& text)
{
    // A file the save wrote (a mark, a kept member) that another program
    // replaced under its name is said as that.
    error = SaveFailedMessage(text, WriteReason(reason));
    return false;
}

ESaveStep CTuneDeckSave::FailAndAbandon(int reason, const CSetWords& text)
{
    (void)Fail(reason, text);
    Abandon();
    return ESaveStep::Failed;
}

CSetWords CTuneDeckSave::Unreadable() const { return UnreadableSetMessage(set); }

CSetWords CTuneDeckSave::AnothersFolderUnderSetsName() const
{
    return wxS("The folder '") + CSetWords::Path(WithTrailingSeparator(set)) +
           wxS("' is not the SET folder the save made: another program moved that one away and "
               "put a folder of its own under its name, so the save left that folder as it is "
               "and wrote nothing into it");
}

ESaveStep CTuneDeckSave::Begin(const STuneDeckSnapshot& agreed)
{
    ESaveStep step = MakeSetFolder();
    if (step == ESaveStep::Done) step = LockSet();
    // The new SET's entry in its folder reaches the disk too: after a power
    // cut the saved TuneDeck must not go with the SET.
    const CIOResult synced =
        step == ESaveStep::Done && createdSet ? setParent.Sync(io, false) : CIOResult();
    if (!synced.Ok()) {
        step = FailAndAbandon(synced.Error(), wxS("Error creating SET directory '") +
                                                  CSetWords::Path(WithTrailingSeparator(set)) +
                                                  wxS("'"));
    }
    if (step == ESaveStep::Done) step = PinTuneDeck();
    if (step == ESaveStep::Done) step = CompareWithAgreed(agreed);
    if (step == ESaveStep::Done) step = NumberSave();
    if (step == ESaveStep::Done) step = MakeBuild();
    return step;
}

ESaveStep CTuneDeckSave::MakeSetFolder()
{
    const CSetWords creating = wxS("Error creating SET directory '") +
                               CSetWords::Path(WithTrailingSeparator(set)) + wxS("'");
    if (set.empty()) return FailAndAbandon(0, creating);
    EEntryKind setKind = EEntryKind::Unknown;
    const int examined = ExamineEntry(io, set, true, setKind).Error();
    // A SET folder that cannot be examined is not missing.
    if (setKind == EEntryKind::Unknown) return FailAndAbandon(examined, Unreadable());
    if (setKind == EEntryKind::Directory) return ESaveStep::Done;
    // Made in the folder that holds it as the user spelt it (through
    // links), held open with the folder made: should the save give up, the
    // SET goes from there, and only while its name there is still this one.
    CIOResult made = setParent.Hold(io, ParentFolder(set));
    if (made.Ok()) made = setParent.MakeFolder(io, LastName(set), &madeSet);
    createdSet = madeSet.IsOpen();
    if (made.Ok()) return ESaveStep::Done;
    // Another program moved the folder made away and put a folder of its
    // own under the name before the save opened it: that folder is not the
    // SET the save made, and nothing is written into it.
    const int reason = made.Error();
    if (reason == kSafeSaveReplacedError) {
        setParent.Release();
        return FailAndAbandon(0, AnothersFolderUnderSetsName());
    }
    // Another program (another editor's save) made it before this save
    // did: it is the SET now, whose TuneDeck is compared like any other.
    if (reason == EEXIST && EntryKind(io, set) == EEntryKind::Directory) {
        setParent.Release();
        return ESaveStep::Done;
    }
    return FailAndAbandon(reason, creating);
}

ESaveStep CTuneDeckSave::LockSet()
{
    if (setLock.Held()) return ESaveStep::Done;
    // The SET folder this save made is held since it was made: the lock
    // goes on that very folder, whatever its name holds by then.
    const TIOResultOf<CSetLock::ETake> taken =
        madeSet.IsOpen() ? setLock.TakeHeld(io, madeSet.Get(), set) : setLock.Take(io, set);
    switch (taken.value) {
    case CSetLock::ETake::Taken: return ESaveStep::Done;
    case CSetLock::ETake::Busy:
        error = SaveRunningMessage(set, false);
        Abandon();
        return ESaveStep::Busy;
    case CSetLock::ETake::Failed: break;
    }
    return FailAndAbandon(taken.Error(), Unreadable());
}

ESaveStep CTuneDeckSave::PinTuneDeck()
{
    // A SET whose listing fails may hold its TuneDeck under another
    // spelling: saving beside it would leave two.
    // A TuneDeck that cannot be examined is not absent: a second one beside
    // it would lose its members.
    wxString name;
    const TIOResultOf<EEntryKind> found = FindTuneDeck(name);
    const EEntryKind kind = found.value;
    previous = name.empty() ? wxString() : Held().Member(name);
    if (kind == EEntryKind::Unknown)
        return FailAndAbandon(found.Error(),
                              name.empty() ? Unreadable() : UnreadableTuneDeckMessage(previous));
    if (kind == EEntryKind::Link) {
        // The swap would put a folder in the link's place: the user's link
        // (and where it points) is no folder of the save's to replace.
        error = SaveFailedMessage(wxS("The TuneDeck folder '") + CSetWords::Path(previous) +
                                      wxS("' is a symbolic link, which a save does not replace"),
                                  wxString());
        Abandon();
        return ESaveStep::Failed;
    }
    if (kind != EEntryKind::Directory) {
        previous.clear();
        return ESaveStep::Done;
    }
    // Which folder the TuneDeck is: the swap replaces it only while it is
    // that one, and only that one is removed once it was moved aside. The
    // descriptor keeps its identity (an unreferenced folder's inode number
    // may change on some file systems).
    const CIOResult opened = Held().OpenFile(io, name, O_DIRECTORY, pinned);
    if (!opened.Ok()) return FailAndAbandon(opened.Error(), UnreadableTuneDeckMessage(previous));
    return ESaveStep::Done;
}

ESaveStep CTuneDeckSave::CompareWithAgreed(const STuneDeckSnapshot& agreed)
{
    // The TuneDeck pinned, as it is now: what the save replaces. It is
    // compared under the lock where one is kept; where none could be taken
    // (a SET folder this save or another just made, a file system that
    // keeps no locks) this comparison is what keeps another save's work.
    // Recorded through the folder pinned: what is compared is what the
    // save copies from, swaps out and removes.
    STuneDeckSnapshot now = STuneDeckSnapshot::None();
    const TIOResultOf<ETuneDeckState> recorded =
        previous.empty() ? TIOResultOf<ETuneDeckState>{ETuneDeckState::Recorded}
                         : RecordTuneDeckFolder(io, CHeldFolder::Borrow(pinned.Get(), previous),
                                                wxString(), now, EContentDigests::ByMedium);
    if (recorded.value == ETuneDeckState::Unknown)
        return FailAndAbandon(recorded.Error(), UnreadableTuneDeckMessage(previous));
    const TIOResultOf<bool> still = StillPinned();
    if (still.Error() != 0) return FailAndAbandon(still.Error(), Unreadable());
    if (recorded.value == ETuneDeckState::Recorded && still.value && SameTuneDeck(now, agreed)) {
        // What the swap may move aside, and the removal take.
        compared = std::move(now);
        return ESaveStep::Done;
    }
    error = wxS("The TuneDeck of the SET '") + CSetWords::Path(WithTrailingSeparator(set)) +
            wxS("' was changed by another program since it was read, so it was not replaced");
    Abandon();
    return ESaveStep::Changed;
}

ESaveStep CTuneDeckSave::NumberSave()
{
    // This save's number follows every number that the marks in the SET
    // hold.
    uint64_t highest = 0;
    if (!previous.empty()) {
        // Read from the folder pinned, which the save compared: never what
        // the TuneDeck's name holds by then.
        const SFolderMarks marks =
            ReadFolderMarks(io, Held(), CHeldFolder::Borrow(pinned.Get(), previous));
        if (marks.state == ESaveMarks::Unknown)
            return FailAndAbandon(marks.error, UnreadableTuneDeckMessage(previous));
        if (marks.state != ESaveMarks::None) highest = marks.mark.number;
        // Where the chain of the TuneDecks saves replaced starts: the
        // record speaks for the TuneDeck only while it is the TuneDeck.
        replacedMarks = marks;
    }
    // What the build replaces, for opening to tell it newer whatever marks
    // the TuneDeck carries: the fingerprint of what the save compared, the
    // one notion of "unchanged" every later survey uses. A TuneDeck that
    // was not recorded whole is replaced all the same, as before there
    // were fingerprints: its build is then told newer by numbers alone.
    mark.replaces = SnapshotFingerprint(compared);
    if (mark.replaces.empty()) mark.replaces = kUnknownFingerprint;
    // Past the SET's record of its TuneDeck and every build beside it: a
    // window that took the highest number as it read the SET tells this
    // build one begun since.
    const TIOResultOf<uint64_t> beside = HighestSaveBeside(io, Held());
    if (!beside.result.Ok()) return FailAndAbandon(beside.Error(), Unreadable());
    highest = std::max(highest, beside.value);
    // The numbers stay within what a mark can hold: past the highest, saves
    // keep it (the fingerprints still tell a build newer).
    mark.number = highest >= kMaxSaveNumber ? kMaxSaveNumber : highest + 1;
    // When it began, for opening to show: the numbers alone order saves.
    mark.saved = static_cast<int64_t>(std::time(nullptr));
    return ESaveStep::Done;
}

ESaveStep CTuneDeckSave::MakeBuild()
{
    // The new TuneDeck is built beside the old one, under a name nothing
    // uses, and takes the old one's place only once it is complete. Its
    // folder is made under a name of its own and marked before it takes
    // the build's name: no build is ever without its mark.
    const CSetWords failed = wxS("The new TuneDeck folder could not be made in the SET '") +
                             CSetWords::Path(WithTrailingSeparator(set)) + wxS("'");
    const auto failedHere = [&](const CIOResult& step) {
        return FailAndAbandon(step.Error(), failed);
    };
    // Made, and looked at, in the SET folder the lock holds, whatever its
    // path names by then.
    // Held from here, opened as it is made: every later step acts on the
    // folder made, and what a save that gives up removes is that folder
    // while its name holds it. A folder another program put under the name
    // (before the folder made was opened, or before it was made) is no
    // build: it is left as it is, and the build is made under the next free
    // name.
    wxString temporary;
    CIOResult made;
    for (int tries = 1;; ++tries) {
        const CIOResult temporaryNamed = Held().FreeName(io, kTemporaryName, temporary);
        if (!temporaryNamed.Ok()) return FailAndAbandon(temporaryNamed.Error(), Unreadable());
        made = Held().MakeFolder(io, temporary, &madeFolder);
        if (made.Error() == kSafeSaveReplacedError) TakenBeforeOpened(JoinPath(set, temporary));
        if ((made.Error() != kSafeSaveReplacedError && made.Error() != EEXIST) ||
            tries >= kMakeTries)
            break;
    }
    if (!made.Ok()) return failedHere(made);
    building = JoinPath(set, temporary);
    SFolderIdentity identity;
    const CIOResult identified =
        FolderIdentity(io, CHeldFolder::Borrow(madeFolder.Get(), building), identity);
    if (!identified.Ok()) return FailAndAbandon(identified.Error(), failed);
    // The mark's lock keeps other saves from taking the folder for a
    // leftover; where no lock can be taken, the mark says so. The folder
    // is this save's marked build only once its mark is written whole: a
    // file or folder another program put under the mark's name first is
    // theirs, and the folder that holds it is no build of the save's.
    SSaveMark marking = mark;
    marking.folder = identity;
    marking.locksRefused = LocksRefused(io, CHeldFolder::Borrow(madeFolder.Get(), building));
    begunMark = SaveMarkText(marking);
    const CIOResult marked = Build().MakeFile(io, kBuildMarkName, begunMark, &lock);
    if (!marked.Ok()) return failedHere(marked);
    mark = marking;
    // The name the build takes once marked, and the one the TuneDeck it
    // replaces steps aside to where the file system cannot swap in one
    // step, are claimed in the record before either is made.
    wxString name;
    const CIOResult named = Held().FreeName(io, kBuildingName, name);
    if (!named.Ok()) return FailAndAbandon(named.Error(), Unreadable());
    std::vector<std::string> claimed = {ToNativeName(name)};
    wxString aside;
    if (!previous.empty() && Held().FreeName(io, kBackupName, aside).Ok())
        claimed.push_back(ToNativeName(aside));
    RecordBuilding(claimed);
    // What the save makes in it is recorded from now on, in the build
    // itself, so that a save removes it only as it was made.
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
    // Where the look after could not confirm it, the build goes on under its
    // new name: the rename that installs it looks again.
    if (!RenameDone(renamed.value))
        return AnotherUnderBuildsName(renamed, madeAs, JoinPath(set, name), kAsNamed);
    building = JoinPath(set, name);
    built = building;
    // Held as it is made too: the exporter writes the bank files into this
    // very folder (OpenBuilding), never into another put under its name.
    const CIOResult entriesMade = Build().MakeFolder(io, kEntriesName, &entriesFolder);
    if (!entriesMade.Ok()) return failedHere(entriesMade);
    record.Made(madeFolder.Get(), ToNativeName(kEntriesName), entriesFolder.Get(), nullptr);
    return ESaveStep::Done;
}

void CTuneDeckSave::TakenBeforeOpened(const wxString& folder)
{
    leftBehind.push_back(wxS("The folder '") + CSetWords::Path(folder) +
                         wxS("' is not the one the save made there: another program put it "
                             "under that name, so the save left it as it is and made the new "
                             "TuneDeck under another name."));
    leftovers.Said(folder);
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
    // Looked up where the swap renames: in the SET folder the lock holds.
    const wxString now = Held().Member(name);
    if (now != previous) return {false};
    const TIOResultOf<bool> still = IsHeldEntry(io, pinned, Held(), LastName(now));
    // What is gone is not the folder pinned.
    if (still.Error() == ENOENT || still.Error() == ENOTDIR) return {false};
    return still;
}

bool CTuneDeckSave::KeepUnread(const std::set<wxString>& read)
{
    kept.clear();
    renamedMarks.clear();
    if (previous.empty() || building.empty()) return true;
    // The TuneDeck copied from is the folder pinned, which the save
    // compared and the swap and the removal check: never what its name
    // holds by then.
    if (KeepFolder(Pinned(previous), Build(), wxString(), read)) return true;
    // A save that fails leaves nothing of its own in the SET.
    Abandon();
    return false;
}

bool CTuneDeckSave::KeepFolder(const CHeldFolder& from, const CHeldFolder& to,
                               const wxString& relative, const std::set<wxString>& read)
{
    // The old folder and the folder of the build are each held open: every
    // member is looked at, opened and copied below those descriptors, never
    // by a path walked again from the SET.
    std::vector<wxString> names;
    const CIOResult listed = from.List(io, names);
    // What cannot be listed cannot be kept: the old folder stays.
    if (!listed.Ok()) return Fail(listed.Error(), UnreadableTuneDeckMessage(from.Path()));
    for (const wxString& name : names) {
        const wxString member = relative.empty() ? name : relative + wxS("/") + name;
        if (read.count(member) != 0) continue;
        const CSetWords failed = wxS("Error keeping '") + CSetWords::Path(member) +
                                 wxS("' of the TuneDeck folder '") +
                                 CSetWords::Path(GetTuneDeck()) + wxS("'");
        // The old TuneDeck's marks are of the save that wrote it: the new
        // one has its own (in any case: a medium that ignores case holds
        // one name for both). A mark is one by its bytes: another's file
        // under a mark's name is a member like any other.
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
        const bool folder = kind == EEntryKind::Directory;
        wxString match;
        const CIOResult matched = to.Find(io, name, match);
        if (!matched.Ok()) return Fail(matched.Error(), failed);
        // Nor can a folder of the new TuneDeck that cannot be examined be
        // told from a file: the old folder would be copied whole beside it.
        const CIOResult matchKindExamined = to.Stat(io, match, status);
        const EEntryKind matchKind =
            match.empty() ? EEntryKind::Missing : KindFound(matchKindExamined, status);
        if (matchKind == EEntryKind::Unknown) return Fail(matchKindExamined.Error(), failed);
        if (folder && matchKind == EEntryKind::Directory) {
            // Both held open from here, each opened below the folder held.
            CHeldFolder fromFolder;
            CHeldFolder toFolder;
            CIOResult opened = from.Open(io, name, fromFolder);
            if (opened.Ok()) opened = to.Open(io, match, toFolder);
            if (!opened.Ok()) return Fail(opened.Error(), failed);
            if (!KeepFolder(fromFolder, toFolder, member, read)) return false;
            continue;
        }
        wxString target;
        const wxString within = to.Path().Mid(building.length());
        const auto keptAs = [&](const wxString& as) {
            wxString path = within.empty() ? as : within.Mid(1) + wxS("/") + as;
            path.Replace(wxString(wxFileName::GetPathSeparator()), wxS("/"));
            return path;
        };
        // The copy never takes a name that holds something: where another
        // program's entry took the free name first (the copy made nothing
        // there), it stays, and the member goes under the next free name.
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
        const wxString keptPath = keptAs(target);
        kept.push_back(keptPath);
        if (markName && target != name) renamedMarks.emplace_back(member, keptPath);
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

STuneDeckSnapshot CTuneDeckSave::GetInstalled() const
{
    // A mark left in it is in the TuneDeck, whatever the record says: the
    // next save asks rather than take it for what the user agreed to.
    if (!marksOut) return STuneDeckSnapshot();
    return Written();
}

STuneDeckSnapshot CTuneDeckSave::Written() const
{
    STuneDeckSnapshot installed;
    installed.state = STuneDeckSnapshot::EState::Present;
    installed.spelling =
        ToNativeName(wxFileName(WithoutTrailingSeparator(GetTuneDeck())).GetFullName());
    installed.entries = record.Entries();
    // A member kept under a mark's name is recorded with its bytes when the
    // TuneDeck is examined, which the record of what was made does not hold.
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

void CTuneDeckSave::SayRenamedMarks()
{
    for (const auto& [member, keptAs] : renamedMarks)
        leftBehind.push_back(wxS("'") + CSetWords::Path(member) + wxS("' in the TuneDeck '") +
                             CSetWords::Path(GetTuneDeck()) +
                             wxS("' has the name of a mark of the editor's, so the save kept it "
                                 "as '") +
                             CSetWords::Path(JoinPath(GetTuneDeck(), keptAs)) + wxS("'"));
}

ESaveStep CTuneDeckSave::Commit()
{
    // Everything is written into the build by now.
    entriesFolder.Reset();
    ESaveStep step = MakeBuildWhole();
    if (step == ESaveStep::Done) step = CheckStillPinned();
    wxString old;
    if (step == ESaveStep::Done) step = previous.empty() ? TakeTuneDeckName() : SwapIn(old);
    if (step != ESaveStep::Done && step != ESaveStep::Unconfirmed) return step;
    RecordInstalled();
    if (step == ESaveStep::Unconfirmed || !FlushSetFolder(old)) {
        // The swap stays (putting the old one back could fail as well) and
        // nothing goes. The TuneDeck installed keeps no mark all the same:
        // the record beside it, forced to the disk with the SET folder's
        // entries, speaks for it.
        TakeMarksOut();
        return ESaveStep::Unconfirmed;
    }
    RemoveReplaced(old);
    // Whether what it replaced went or stays (kept and named), the TuneDeck
    // installed keeps no mark.
    TakeMarksOut();
    lock.Reset();
    pinned.Reset();
    return ESaveStep::Done;
}

ESaveStep CTuneDeckSave::MakeBuildWhole()
{
    if (building.empty() || !madeFolder.IsOpen())
        return FailAndAbandon(0, wxS("The new TuneDeck folder could not be made in the SET '") +
                                     CSetWords::Path(WithTrailingSeparator(set)) + wxS("'"));
    // Everything in the new folder, kept members included, is on the disk
    // before the folder takes the old one's place.
    // Only then is it marked whole, and that mark reaches the disk too:
    // the build held open, wherever it is named by then.
    const int build = madeFolder.Get();
    CIOResult step = Build().Sync(io, true);
    if (step.Ok()) step = Build().MakeFile(io, kDoneMarkName, SaveMarkText(mark));
    if (step.Ok()) step = Build().Sync(io, false);
    if (!step.Ok())
        return FailAndAbandon(
            step.Error(), wxS("The new TuneDeck could not be written to the disk in the SET '") +
                              CSetWords::Path(WithTrailingSeparator(set)) + wxS("'"));
    // The swap finds the build by its name: another program's folder under
    // that name by now (the build moved away) ends the save before it.
    const TIOResultOf<bool> named = NameHolds(io, setLock.Folder(), LastPart(building), build);
    if (named.value) return ESaveStep::Done;
    if (named.Error() != 0 && named.Error() != ENOENT)
        return FailAndAbandon(named.Error(), Unreadable());
    return AnotherUnderBuildsName({ERenamedHeld::NotHeld}, building, building,
                                  wxS("while the save wrote it"));
}

ESaveStep CTuneDeckSave::CheckStillPinned()
{
    // A program that put another TuneDeck in place while this save built
    // keeps its work: this save replaces nothing, and the caller asks.
    const TIOResultOf<bool> still = StillPinned();
    if (still.Error() != 0) return FailAndAbandon(still.Error(), Unreadable());
    if (still.value) return ESaveStep::Done;
    error = ChangedWhileSaved();
    Abandon();
    return ESaveStep::Changed;
}

ESaveStep CTuneDeckSave::TakeTuneDeckName()
{
    // The rename goes in the SET folder the lock holds open: the folder
    // just checked.
    const wxString tuneDeck = JoinPath(set, kTuneDeckName);
    const TIOResultOf<ERenamedHeld> renamed =
        RenameChecked(io, setLock.Folder(), building, tuneDeck, madeFolder.Get());
    if (RenameDone(renamed.value)) previous = tuneDeck;
    if (renamed.value == ERenamedHeld::Renamed) return ESaveStep::Done;
    if (renamed.value == ERenamedHeld::Unconfirmed) {
        // Renamed, but the look after it failed: what the name holds is not
        // known, so the save is not confirmed; the build is named where the
        // system says the folder held is.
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
    // Another save put its TuneDeck there since the check (where no lock
    // kept it out): it stays, and so does the SET. Another program's entry
    // that is no folder stays too, said as what the user is to move.
    const EEntryKind holder = TuneDeckKind(io, Held());
    const bool another =
        (reason == ENOTEMPTY || reason == EEXIST) && holder == EEntryKind::Directory;
    const wxString moved = building;
    Abandon();
    if (another)
        error = SaveFailedMessage(wxS("Another editor saved a TuneDeck into the SET '") +
                                      CSetWords::Path(WithTrailingSeparator(set)) +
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

bool CTuneDeckSave::IsNoFolder(EEntryKind kind)
{
    return kind == EEntryKind::RegularFile || kind == EEntryKind::Link || kind == EEntryKind::Other;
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
    // A SET folder this save made goes with its build: nothing stays. What
    // stays elsewhere is looked for in the SET folder the lock holds.
    if (removedSet) return;
    leftovers.NameWhatStays(said, JoinPath(set, kTuneDeckName));
}

ESaveStep CTuneDeckSave::SwapIn(wxString& old)
{
    // One step where the system can: the SET never lacks its TuneDeck
    // folder. The swap renames in the SET folder the lock holds open: the
    // folder just checked.
    // Where it cannot, each rename moves only the folder it held since it
    // was checked: the build, and the TuneDeck pinned.
    const TIOResultOf<EReplaced> outcome =
        ReplaceFolder(io, Held(), building, previous, old, {madeFolder.Get(), pinned.Get()});
    // The SET the lock holds may have been moved meanwhile (another put
    // under its name): what the swap did is looked at, and said, there.
    if (outcome.value == EReplaced::Another) {
        // Another program's folder under either name stays where it is:
        // nothing was replaced, and the caller asks.
        error = ChangedWhileSaved();
        Abandon();
        return ESaveStep::Changed;
    }
    if (outcome.value != EReplaced::Done) {
        const wxString moved = building;
        // Neither folder could take the name: both are kept.
        if (outcome.value != EReplaced::Stuck) Abandon();
        // What is left is known once the build was cleared.
        error = ReplaceFailureMessage(io, Held().Fd(), outcome.value, false, set, moved, previous,
                                      old, outcome.Error());
        // Another program's entry that is no folder in the TuneDeck's place
        // (put there between the two renames) is said as what to move; the
        // folders beside the TuneDeck are named, the two the message names
        // aside.
        if (IsNoFolder(TuneDeckKind(io, Held()))) leftBehind.push_back(NotAFolderLine());
        std::vector<wxString> said;
        if (outcome.value == EReplaced::Stuck) said = {moved, old};
        NameWhatStays(said);
        return ESaveStep::Failed;
    }
    // The swap may have met another save's work, where no lock kept it
    // out: nothing but the folder pinned, as compared, is moved aside.
    const TIOResultOf<ESwapped> swapped = CheckSwap(old);
    if (swapped.value != ESwapped::AsCompared) return PutBack(old, swapped.value, swapped.Error());
    return ESaveStep::Done;
}

void CTuneDeckSave::RecordInstalled()
{
    building.clear();
    createdSet = false;  // it holds the TuneDeck now
    SayRenamedMarks();
}

bool CTuneDeckSave::FlushSetFolder(const wxString& old)
{
    // The SET folder's changed entries reach the disk before the old copy
    // goes: after a power cut the SET holds the one or the other.
    const CIOResult synced = Held().Sync(io, false);
    if (synced.Ok()) return true;
    // A medium removed before they reach it (a stick pulled out) may come
    // back with the old TuneDeck in place: the save is not done, and the
    // user is told where both are.
    error = UnconfirmedSave(
        set, wxS("the changes of the SET folder could not be forced to the disk"), synced.Error(),
        wxS("\r\nThe new TuneDeck is in '") + CSetWords::Path(GetTuneDeck()) + wxS("'") +
            (old.empty() ? CSetWords()
                         : wxS(", the previous one is kept in '") + CSetWords::Path(old) +
                               wxS("'; a medium removed before the changes reach it may hold the "
                                   "previous one as the TuneDeck again")));
    return false;
}

void CTuneDeckSave::RemoveReplaced(const wxString& old)
{
    if (!old.empty()) RemoveOld(old);
    leftovers.Clear(old, {mark.replaces, replacedMarks}, GetTuneDeck());
}

void CTuneDeckSave::TakeMarksOut()
{
    // Only out of the build this save put in place: the TuneDeck's name
    // holds the folder it made, and the build mark it holds open is in it.
    if (!mark.folder || !madeFolder.IsOpen() ||
        !NameHolds(io, setLock.Folder(), LastPart(previous), madeFolder.Get()).value ||
        !HoldsFile(io, madeFolder.Get(), ToNativeName(kBuildMarkName), lock.Get()).Ok())
        return;
    const auto notTakenOut = [&](int reason) {
        // Left in, they are the TuneDeck's as the record beside it (or, where
        // that could not be written, the marks themselves) says: the next
        // save, which replaces the TuneDeck, takes them out with it.
        leftBehind.push_back(WithReason(wxS("The marks of this save could not be taken out of "
                                            "the TuneDeck '") +
                                            CSetWords::Path(previous) +
                                            wxS("'; the next save takes them out"),
                                        reason == kSafeSaveReplacedError ? 0 : reason));
    };
    // What the next save must know of the TuneDeck is on the disk beside it
    // before its marks go; a save killed on the way leaves marks that the
    // record repeats, and the next save replaces the TuneDeck with them.
    const CIOResult recorded = WriteInstalledRecord();
    if (!recorded.Ok()) {
        // Another program's entry under the record's name is not written
        // over: no save can write the record, and so none takes its marks
        // out, while it stays.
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
    // The marks go from the build this save made and held since, wherever
    // it is named by then (never from what the TuneDeck's name holds), each
    // only while, right then, it is the mark this save wrote. The build
    // mark is let go of first: a file system that keeps a removed file
    // that is still open under a hidden name (FUSE) would keep it in the
    // TuneDeck.
    const int tuneDeck = madeFolder.Get();
    CIOResult out = HoldsFile(io, tuneDeck, ToNativeName(kBuildMarkName), lock.Get());
    lock.Reset();
    const std::string writtenRecord = record.Text();
    record.Stop();
    const auto written = WrittenOrBegun(SaveMarkText(mark));
    // The build mark first: a TuneDeck left with its done mark alone is no
    // unfinished build.
    if (out.Ok())
        out = RemoveMark(io, tuneDeck, ToNativeName(kBuildMarkName), kMaxMarkSize, written);
    if (out.Ok())
        out = RemoveMark(io, tuneDeck, ToNativeName(kDoneMarkName), kMaxMarkSize, written);
    if (out.Ok())
        out = RemoveMark(io, tuneDeck, ToNativeName(kWrittenMarkName), kMaxRemovalMarkSize,
                         WrittenOrBegun(writtenRecord));
    marksOut = out.Ok();
    if (out.Ok()) return;
    notTakenOut(out.Error());
}

CIOResult CTuneDeckSave::WriteInstalledRecord()
{
    // The record is written whole: what it holds besides (the folders put
    // aside, other saves' builds, builds declined) stays as it is, and a
    // record that cannot be read is not written over.
    CSetRecord record;
    bool earlierLeft = false;
    const TIOResultOf<EMarkFile> read = record.ReadWithEarlier(io, Held(), earlierLeft);
    if (read.value == EMarkFile::Unknown) return read.result;
    // The folders it made as copies of those it kept, for the save that
    // replaces this TuneDeck to tell from folders the user puts there.
    std::vector<std::string> made;
    for (const STuneDeckEntry& entry : this->record.Entries())
        if (entry.kind == EEntryKind::Directory && InKept(FromNativeName(entry.name)))
            made.push_back(entry.name);
    // What it holds as this save wrote it, the marks aside: as the save
    // that replaces it records it, where nothing proves which folder it is.
    record.Install(mark, made, SnapshotFingerprint(Written()));
    DropGoneBuilds(record);
    return record.Write(io, Held());
}

void CTuneDeckSave::DropGoneBuilds(CSetRecord& record) const
{
    if (record.building.empty() && record.declined.empty()) return;
    // A build is gone only where every folder of the SET was examined and
    // proven another one: a listing or an examination that fails proves
    // nothing, and neither does a medium that numbers its folders anew
    // (CompareIdentity never disproves there).
    // Where identities prove nothing (no folder proven the build), a build
    // is gone where no folder carries its marks (a build is marked before
    // the record names it) and no entry holds a name it claimed.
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
    // The TuneDeck just installed is one of them: a SET without a folder
    // was not examined as it is.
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

CSetWords CTuneDeckSave::RecordLine(const wxString& text) const { return SetRecordLine(set, text); }

void CTuneDeckSave::RecordBuilding(const std::vector<std::string>& claimed)
{
    // Only the record itself is read and written (the earlier versions'
    // record of folders put aside stays as it is), so that a save that
    // gives up can leave the SET as it found it. A record that cannot be
    // read is not written over, and a full one drops none of its builds:
    // the build's own marks name it all the same, and the save goes on.
    const wxString unnamed =
        wxS(", so it did not name the new TuneDeck as a build in progress while it was built; "
            "the build's own marks named it all the same");
    CSetRecord now;
    const TIOResultOf<EMarkFile> read = now.Read(io, Held());
    switch (read.value) {
    case EMarkFile::Unknown:
        leftBehind.push_back(
            WithReason(RecordLine(wxS("could not be read") + unnamed), read.Error()));
        return;
    case EMarkFile::NotAMark:
        leftBehind.push_back(RecordLine(
            wxS("holds nothing the editor can read, so it was not written over") + unnamed));
        return;
    case EMarkFile::Absent:
    case EMarkFile::Present: break;
    }
    if (!now.AddBuilding(mark, claimed)) {
        leftBehind.push_back(BuildUnheldLine(set));
        return;
    }
    const CIOResult written = now.Write(io, Held());
    // A write that failed may have named the record all the same (a flush
    // of the SET folder that fails once it took its name): a save that
    // gives up takes this build out of it as out of one written whole.
    buildRecorded = true;
    recordFound = read.value == EMarkFile::Present;
    recordWritten = now.Text();
    if (!written.Ok())
        leftBehind.push_back(WithReason(
            RecordLine(wxS("could not be written, so it may not have named the new TuneDeck as a "
                           "build in progress while it was built; the build's own marks named it "
                           "all the same")),
            written.Error()));
}

void CTuneDeckSave::ForgetBuilding()
{
    if (!buildRecorded) return;
    buildRecorded = false;
    const CSetWords stays =
        RecordLine(wxS("still names the unfinished new TuneDeck that the save removed as a build "
                       "in progress; the next save takes it out"));
    // Where the SET had no record, the one this save wrote goes, only while
    // it is, right then, exactly that one.
    if (!recordFound) {
        const CIOResult removed = RemoveSetRecordAsWritten(io, Held(), recordWritten);
        if (removed.Ok()) return;
        if (removed.Error() != kNotRecordedError) {
            leftBehind.push_back(WithReason(stays, removed.Error()));
            return;
        }
    }
    // Else the record as it is now, without this build: a record has one
    // spelling, so the one the save found is written back byte for byte.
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
    return wxS("The TuneDeck of the SET '") + CSetWords::Path(WithTrailingSeparator(set)) +
           wxS("' was changed by another program while it was saved, so it was not replaced");
}

TIOResultOf<CTuneDeckSave::ESwapped> CTuneDeckSave::HoldsCompared(const wxString& folder) const
{
    // Through the folder pinned, whatever its name holds by then.
    STuneDeckSnapshot now;
    const TIOResultOf<ETuneDeckState> recorded = RecordTuneDeckFolder(
        io, CHeldFolder::Borrow(pinned.Get(), folder), wxString(), now, EContentDigests::ByMedium);
    if (recorded.value == ETuneDeckState::Unknown) return {ESwapped::Unknown, recorded.result};
    return {recorded.value == ETuneDeckState::Recorded && SameTuneDeckContent(now, compared)
                ? ESwapped::AsCompared
                : ESwapped::Otherwise};
}

TIOResultOf<CTuneDeckSave::ESwapped> CTuneDeckSave::CheckSwap(const wxString& old) const
{
    // Another entry, or none, is no swap of this save's; one that cannot be
    // examined tells nothing.
    const auto notSwapped = [](const CIOResult& examined) -> TIOResultOf<ESwapped> {
        const int reason = examined.Error();
        return {reason == 0 || reason == ENOENT || reason == ENOTDIR ? ESwapped::Otherwise
                                                                     : ESwapped::Unknown,
                examined};
    };
    // In the TuneDeck's place: this save's build, its mark the one it holds.
    const TIOResultOf<bool> built =
        IsHeldEntry(io, lock, Held(), LastName(previous), kBuildMarkName);
    if (!built.value) return notSwapped(built.result);
    // Moved aside: the folder pinned, holding what was compared.
    const TIOResultOf<bool> aside = IsHeldEntry(io, pinned, Held(), LastName(old));
    if (!aside.value) return notSwapped(aside.result);
    return HoldsCompared(old);
}

ESaveStep CTuneDeckSave::PutBack(const wxString& old, ESwapped swapped, int reason)
{
    // What the swap moved aside takes the TuneDeck's name again, and the
    // build goes where that was (by the same two renames where the system
    // cannot swap). Where the build took the TuneDeck's name, that is the
    // folder pinned, only while its name still holds it, each rename moving
    // only the folder it holds: another program's folder put under that
    // name stays where it was put. Where the swap met another save's work,
    // the two names go back as the swap left them.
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
        // The build stays where it is now (the TuneDeck, unless neither
        // folder could take that name); what it moved aside is named.
        CSetWords text = wxS("The save replaced the TuneDeck of the SET '") +
                         CSetWords::Path(WithTrailingSeparator(set)) +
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
    if (swapped == ESwapped::Unknown) {
        // What cannot be examined proves nothing: the SET stays as it was.
        error = SaveFailedMessage(UnreadableTuneDeckMessage(previous), SystemReason(reason));
        Abandon();
        return ESaveStep::Failed;
    }
    error = ChangedWhileSaved();
    Abandon();
    return ESaveStep::Changed;
}

void CTuneDeckSave::RemoveOld(const wxString& old)
{
    // What an interrupted save left is judged against the TuneDeck this
    // one replaced while that one is still there to tell.
    leftovers.Survey(old, {mark.replaces, replacedMarks}, GetTuneDeck());
    // Only the folder this save compared goes, and only while it holds
    // what the save compared: another program may have put files into it,
    // or rewritten one, since the swap.
    const CSetWords changed = wxS("The previous TuneDeck, now in '") + CSetWords::Path(old) +
                              wxS("', was changed by another program while it was saved, so it "
                                  "was kept.");
    if (!IsHeldEntry(io, pinned, Held(), LastName(old)).value) {
        // Where the folder pinned went, as the system tells: nothing is
        // written into, or removed from, either.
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
    // Named where it is when it stays: a removal cut short has renamed it.
    const auto line = [](const wxString& where) {
        return wxS("The previous TuneDeck, now in '") + CSetWords::Path(where) +
               wxS("', could not be removed");
    };
    const TIOResultOf<ESwapped> held = HoldsCompared(old);
    switch (held.value) {
    case ESwapped::AsCompared: break;
    case ESwapped::Otherwise: leftBehind.push_back(changed); return;
    case ESwapped::Unknown: leftBehind.push_back(WithReason(line(old), held.Error())); return;
    }
    SFolderIdentity identity;
    const CIOResult identified =
        FolderIdentity(io, CHeldFolder::Borrow(pinned.Get(), old), identity);
    if (!identified.Ok()) {
        leftBehind.push_back(WithReason(line(old), identified.Error()));
        return;
    }
    // The removal takes, file by file, only what the save compared: its
    // mark carries that snapshot, so that a save that goes on with it after
    // an interruption proves each file against the same one. Said in
    // leftBehind when it stays; the leftovers are cleared either way. What
    // it replaced is as Begin found the TuneDeck's marks: the record beside
    // it spoke for it then.
    SRemovalMark removal;
    removal.folder = identity;
    removal.holds = SnapshotFingerprint(compared);
    removal.replaces =
        replacedMarks.state == ESaveMarks::Complete ? replacedMarks.mark.replaces : std::string();
    removal.recorded = true;
    removal.entries = compared.entries;
    // The TuneDeck an earlier save of the editor built and installed holds
    // the folders that save made, as the SET's record of it names them: one
    // it copied read-only from the user's is opened to the editor again to
    // be emptied. The user's own TuneDeck (no save made it), and a folder
    // the user put into the editor's, keep every mode.
    // Where the medium numbers its folders anew, nothing proves which
    // folder the TuneDeck is; the one the record names, holding exactly
    // what its save installed (the fingerprint the record keeps, of what
    // this save compared), has the folders that save made: its copy of a
    // user's read-only folder would otherwise stay, one more each save.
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
    // The removal takes what this save made there, file by file as it made
    // it, and its marks only while, right then, they are the ones it wrote:
    // nothing another program put in or changed meanwhile.
    STuneDeckSnapshot made;
    made.state = STuneDeckSnapshot::EState::Present;
    made.entries = record.Entries();
    const int fd = madeFolder.Get();
    // Its mark, held open and locked, goes before the folder: a file system
    // that keeps a removed file that is still open under a hidden name
    // (FUSE) would keep the folder too.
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
    // The record is let go of before it goes: a file system that keeps a
    // removed file that is still open under a hidden name (FUSE) would keep
    // the folder too.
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
    // The build mark held open tells whether the build is gone (its mark
    // has no name left) or only moved (another editor restored it as the
    // TuneDeck, or moved it aside).
    struct stat held {};
    const CIOResult examined =
        lock.IsOpen() ? io.StatAt(lock.Get(), std::string(), held) : CIOResult::Failure(ENOENT);
    // Where it is, as the build held open tells (no look at the medium).
    const wxString movedTo = madeFolder.IsOpen() ? HeldInSet(madeFolder.Get()) : wxString();
    // A mark that cannot be examined tells nothing: the build is kept where
    // the system says it is.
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
    // Nothing is said of a name that cannot be examined.
    const EEntryKind now = Held().Kind(io, LastName(building));
    if (now == EEntryKind::Missing || now == EEntryKind::Unknown) return text;
    return text + wxS("; the folder now in '") + CSetWords::Path(building) +
           wxS("' is not this save's, so it was left as it is");
}

ESaveStep CTuneDeckSave::AnotherUnderBuildsName(const TIOResultOf<ERenamedHeld>& renamed,
                                                const wxString& from, const wxString& to,
                                                const wxString& when)
{
    // The folder this save built is not under its name (another program
    // moved it away and put a folder of its own there): the checked rename
    // moved nothing of the other program's, or put it back, and the save
    // ends; its build is named where it is.
    if (renamed.value == ERenamedHeld::NotPutBack)
        leftBehind.push_back(WithReason(wxS("That folder is now in '") + CSetWords::Path(to) +
                                            wxS("': it could not be given back its name '") +
                                            DisplayPath(wxFileName(from).GetFullName()) + wxS("'"),
                                        renamed.Error()));
    building = from;
    return FailAndAbandon(0, wxS("Another program put a folder in the place of the new "
                                 "TuneDeck folder in the SET '") +
                                 CSetWords::Path(WithTrailingSeparator(set)) + wxS("' ") + when +
                                 wxS(", so the save did not go on"));
}

CHeldFolder CTuneDeckSave::Pinned(const wxString& folder) const
{
    return CHeldFolder::Borrow(pinned.Get(), folder);
}

CHeldFolder CTuneDeckSave::Build() const { return CHeldFolder::Borrow(madeFolder.Get(), building); }

bool CTuneDeckSave::IsOwnBuild() const
{
    // The build held is the folder under its name, right then.
    return madeFolder.IsOpen() &&
           NameHolds(io, setLock.Folder(), LastPart(building), madeFolder.Get()).value;
}

void CTuneDeckSave::Abandon()
{
    bool cleared = true;
    if (!building.empty()) {
        const auto line = [](const wxString& where) {
            return wxS("The unfinished new TuneDeck in '") + CSetWords::Path(where) +
                   wxS("' could not be removed");
        };
        if (!mark.folder) {
            // Made a moment ago and not marked: nothing but its mark was
            // written into it, and it goes only while it is empty once that
            // mark, cut short, is out.
            TakeOutUnfinishedMark();
            // The folder made, while its name holds it: another folder put
            // under its name stays.
            const CIOResult removed =
                io.RemoveHeldFolder(setLock.Folder(), LastPart(building), madeFolder.Get());
            cleared = removed.Ok();
            if (removed.Error() == kNotRecordedError)
                leftBehind.push_back(BuildGoneLine());
            else if (!cleared)
                leftBehind.push_back(WithReason(line(building), removed.Error()));
        } else if (!IsOwnBuild()) {
            // Whatever stands under its name now is not what this save built.
            leftBehind.push_back(BuildGoneLine());
            cleared = false;
        } else {
            cleared = Clear(building, &*mark.folder, line);
            // Removed, it is no longer in progress; kept, the record goes on
            // naming it.
            if (cleared) ForgetBuilding();
        }
    }
    building.clear();
    lock.Reset();
    record.Stop();
    entriesFolder.Reset();
    madeFolder.Reset();
    // A SET folder this save made goes too, so that the next save makes it,
    // and forces its entry to the disk, anew; but only when it is empty
    // (what another program put there meanwhile is not the save's), and only
    // while the name in the folder that holds it is still the SET this save
    // made: another folder put under its name is not the save's.
    if (createdSet && cleared) RemoveMadeSet();
    createdSet = false;
    setParent.Release();
    madeSet.Reset();
}

void CTuneDeckSave::TakeOutUnfinishedMark()
{
    // Only in the folder this save made, and only while the file under the
    // mark's name holds what this save began to write there: another
    // program's file or folder under that name stays, and so does the
    // folder that holds it.
    const std::string name = LastPart(building);
    if (begunMark.empty() || !NameHolds(io, setLock.Folder(), name, madeFolder.Get()).value) return;
    (void)RemoveMark(io, madeFolder.Get(), ToNativeName(kBuildMarkName), kMaxMarkSize,
                     WrittenOrBegun(begunMark));
}

void CTuneDeckSave::RemoveMadeSet()
{
    // The SET folder made, while its name still holds it.
    const CIOResult removed = io.RemoveHeldFolder(setParent.Fd(), LastPart(set), madeSet.Get());
    removedSet = removed.Ok();
    if (removed.Ok() || removed.Error() == ENOTEMPTY || removed.Error() == EEXIST ||
        removed.Error() == kNotRecordedError)
        return;
    const int failure = removed.Error();
    leftBehind.push_back(WithReason(wxS("The new SET folder '") +
                                        CSetWords::Path(WithTrailingSeparator(set)) +
                                        wxS("' could not be removed"),
                                    failure));
}

CHeldFolder CTuneDeckSave::Held() const { return CHeldFolder::Borrow(setLock.Folder(), set); }
