#include "app/setfolder/Leftovers.h"

#include "app/setfolder/TuneDeckCopies.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <fcntl.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// --- The removal

// Where the folder open at fd is now: by its name in the folder open at
// parent (named parentPath), else by its path, else (out of reach) known.
wxString WhereHeld(int parent, const wxString& parentPath, int fd, const wxString& known)
{
    const wxString now = HeldFolderPath(fd);
    if (now.empty()) return known;
    const fs::path held = ToPath(now);
    const wxString parentNow = HeldFolderPath(parent);
    if (!parentNow.empty() && held.parent_path() == ToPath(parentNow))
        return JoinPath(parentPath, FromNativeName(held.filename().native()));
    return now;
}

// The walk of a removal: each file goes only while it is the one recorded,
// each folder only once empty; what stays is noted, with its top names.
class CProvingWalk {
public:
    CProvingWalk(ISetFolderIO& setIO, const SRemovalMark& removal, bool doneFirst, int markIn)
        : io(setIO), doneMarkFirst(doneFirst), mark(markIn), editorsFolders(removal.editorsFolders),
          opened(removal.opened.begin(), removal.opened.end())
    {
        for (const STuneDeckEntry& entry : removal.entries) recorded.emplace(entry.name, &entry);
    }
    // Empties the folder open at fd, relative below the folder removed ("":
    // that folder itself, whose removal mark stays).
    void Walk(int fd, const std::string& relative)
    {
        std::vector<std::string> names;
        const CIOResult listed = io.ListAt(fd, FromNativeName(relative), names);
        if (!listed.Ok()) {
            Note(listed.Error());
            return;
        }
        // The marks at the top go last, the removal mark after the walk: a
        // removal cut short leaves a folder still marked as the save's.
        if (relative.empty()) {
            std::stable_partition(names.begin(), names.end(), [](const std::string& name) {
                return !IsMarkName(FromNativeName(name));
            });
            if (doneMarkFirst)
                std::stable_partition(names.begin(), names.end(), [](const std::string& name) {
                    return SameNameIgnoringCase(FromNativeName(name), kDoneMarkName);
                });
        }
        const size_t notedBefore = notes;
        if (opened.count(relative) != 0) openedToOwner.insert(fd);  // by a removal killed since
        for (const std::string& name : names) {
            if (relative.empty() && IsRemovalMark(name)) continue;
            const size_t before = notes;
            Take(fd, relative, name);
            if (relative.empty() && notes != before) staying.push_back(name);
        }
        if (notes != notedBefore) GiveModeBack(fd, true);
    }
    // A folder given its owner's write bit that stays gets its mode back.
    void GiveModeBack(int fd, bool stays)
    {
        const bool given = openedToOwner.erase(fd) != 0 && stays;
        const CIOResult denied = given ? io.SetOwnerWrite(fd, false) : CIOResult();
        if (!denied.Ok()) Note(denied.Error());
    }
    // The names at the top that stay where something else recorded is gone
    // (by this walk or one before); nothing where all it held stays.
    std::vector<std::string> Staying() const
    {
        for (const auto& [name, entry] : recorded)
            if (name.find('/') == std::string::npos && !IsRemovalMark(name) &&
                std::find(staying.begin(), staying.end(), name) == staying.end())
                return staying;
        return {};
    }
    bool changed = false;  // something not recorded stays
    int failure = 0;       // the first reason a step failed

private:
    static bool IsRemovalMark(const std::string& name)
    {
        return SameNameIgnoringCase(FromNativeName(name), kRemovalMarkName);
    }
    // Takes the entry name of the folder open at fd while it is recorded.
    void Take(int fd, const std::string& relative, const std::string& name)
    {
        const std::string path = relative.empty() ? name : relative + '/' + name;
        struct stat status {};
        const CIOResult stated = io.StatAt(fd, name, status);
        if (!stated.Ok()) {
            if (stated.Error() != ENOENT) Note(stated.Error());  // ENOENT: a removal took it
            return;
        }
        const auto found = recorded.find(path);
        if (found == recorded.end()) {
            Note(0);  // not recorded: added since
            return;
        }
        if (!S_ISDIR(status.st_mode)) {
            CIOResult removed = io.RemoveRecordedFile(fd, name, *found->second);
            if (!removed.Ok() && OpenedToOwner(fd, relative, removed.Error()))
                removed = io.RemoveRecordedFile(fd, name, *found->second);
            // Another file in its place stays: the folder was changed.
            if (!removed.Ok() && removed.Error() != ENOENT)
                Note(removed.Error() == kNotRecordedError ? 0 : removed.Error());
            return;
        }
        if (found->second->kind != EEntryKind::Directory) {
            Note(0);
            return;
        }
        CDescriptor folder;
        const CIOResult opened = io.OpenAt(fd, name, O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK, folder);
        if (!opened.Ok()) {
            Note(opened.Error() == ELOOP || opened.Error() == ENOTDIR ? 0 : opened.Error());
            return;
        }
        // A medium, or a folder bound there, is nobody's to empty.
        const TIOResultOf<bool> mounted = IsMountPointAt(io, fd, folder.Get());
        if (mounted.Error() != 0 || mounted.value) {
            Note(mounted.Error() != 0 ? mounted.Error() : EBUSY);
            return;
        }
        const size_t before = notes;
        Walk(folder.Get(), path);
        if (notes != before) return;
        // Only the folder walked goes, while its name is still it.
        CIOResult removed = io.RemoveHeldFolder(fd, name, folder.Get());
        if (!removed.Ok() && OpenedToOwner(fd, relative, removed.Error()))
            removed = io.RemoveHeldFolder(fd, name, folder.Get());
        GiveModeBack(folder.Get(), !removed.Ok());  // what came in after its walk shows here
        const int why = removed.Error();
        if (!removed.Ok())
            Note(why == ENOTEMPTY || why == EEXIST || why == kNotRecordedError ? 0 : why);
    }
    // Whether the folder open at fd, which refused (error) an entry just
    // proven, was given its owner's write bit: only a folder a save is
    // recorded making (the user's keeps its mode, and what it holds), only
    // where that bit was what it lacked, on that very descriptor, once its
    // removal mark records it.
    bool OpenedToOwner(int fd, const std::string& relative, int error)
    {
        if (editorsFolders.count(relative) == 0 || error != EACCES || mark < 0) return false;
        struct stat status {};
        CDescriptor file;
        const bool recorded = io.StatAt(fd, std::string(), status).Ok() &&
                              S_ISDIR(status.st_mode) && (status.st_mode & S_IWUSR) == 0 &&
                              (opened.count(relative) != 0 ||
                               (io.OpenAt(mark, ToNativeName(kRemovalMarkName),
                                          O_WRONLY | O_APPEND | O_NOFOLLOW, file)
                                    .Ok() &&
                                io.AppendToMark(file.Get(), OpenedLine(relative)).Ok() &&
                                CHeldFolder::Borrow(file.Get(), wxString()).Sync(io, false).Ok()));
        if (!recorded || !io.SetOwnerWrite(fd, true).Ok()) return false;
        opened.insert(relative);
        openedToOwner.insert(fd);
        return true;
    }
    void Note(int reason)
    {
        ++notes;
        if (reason == 0)
            changed = true;
        else if (failure == 0)
            failure = reason;
    }
    ISetFolderIO& io;
    bool doneMarkFirst;
    int mark;  // the folder removed, where its removal mark is this one's (-1: none)
    const std::set<std::string>& editorsFolders;
    std::set<std::string> opened;  // recorded in the removal mark
    std::map<std::string, const STuneDeckEntry*> recorded;
    size_t notes = 0;  // what stays, counted as noted
    std::vector<std::string> staying;
    std::set<int> openedToOwner;  // the folders walked that this walk gave the write bit
};

// What stays in a folder a removal could not take whole: a few top names
// and how many more (a failing medium makes no line of thousands).
wxString StayingWords(const std::vector<wxString>& names)
{
    constexpr size_t kNamed = 3;
    const size_t named = std::min(names.size(), kNamed);
    wxString words;
    for (size_t k = 0; k < named; ++k) {
        if (k > 0) words += k + 1 == named && names.size() == named ? wxS(" and ") : wxS(", ");
        words += wxS("'") + DisplayPath(names[k]) + wxS("'");
    }
    if (names.size() > named)
        words += wxS(" and ") + wxString(std::to_string(names.size() - named)) + wxS(" more");
    return wxS("only ") + words + (names.size() == 1 ? wxS(" stays") : wxS(" stay")) +
           wxS(" in it, the rest was removed");
}

// Records into entries what the folder open at fd holds below relative, as
// a snapshot does, into no mount point. Failed when anything cannot be.
CIOResult RecordOpenFolder(ISetFolderIO& io, int fd, const std::string& relative, bool changeTimes,
                           bool digests, std::vector<STuneDeckEntry>& entries)
{
    std::vector<std::string> names;
    const CIOResult listed = io.ListAt(fd, FromNativeName(relative), names);
    if (!listed.Ok()) return listed;
    for (const std::string& name : names) {
        struct stat status {};
        const CIOResult stated = io.StatAt(fd, name, status);
        if (!stated.Ok()) return stated;
        STuneDeckEntry entry =
            EntryOf(relative.empty() ? name : relative + '/' + name, status, changeTimes);
        if (entry.kind == EEntryKind::Directory) {
            entries.push_back(entry);
            CDescriptor folder;
            const CIOResult opened =
                io.OpenAt(fd, name, O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK, folder);
            if (!opened.Ok()) return opened;
            const TIOResultOf<bool> mounted = IsMountPointAt(io, fd, folder.Get());
            if (mounted.Error() != 0) return mounted.result;
            if (mounted.value) continue;
            const CIOResult below =
                RecordOpenFolder(io, folder.Get(), entry.name, changeTimes, digests, entries);
            if (!below.Ok()) return below;
            continue;
        }
        if (digests && entry.kind == EEntryKind::RegularFile) {
            CDescriptor file;
            const CIOResult opened = io.OpenAt(fd, name, O_NOFOLLOW | O_NONBLOCK, file);
            if (!opened.Ok()) return opened;
            if (!ReadOpenFile(file.Get(), SIZE_MAX, nullptr, &entry.digest))
                return CIOResult::Failure(errno);
            entry.digestKept = true;
        }
        entries.push_back(entry);
    }
    return CIOResult();
}

// How a step ends the removal (the folder stays), or nothing: it goes on.
using TRemovalEnd = std::optional<TIOResultOf<ERemoval>>;

TIOResultOf<ERemoval> RemovalFailed(const CIOResult& reason) { return {ERemoval::Failed, reason}; }

const TIOResultOf<ERemoval> kRemovalChanged{ERemoval::Changed};
const TIOResultOf<ERemoval> kRemovalMoved{ERemoval::Moved};

// A folder being removed, held open in its parent (held too) under its last name.
struct SRemovedFolder {
    int parent = -1;
    wxString set;  // the path of the folder that holds it
    CDescriptor fd;
    wxString last;  // its path as this removal last named it
    std::string lastName;
};

// The removal mark: a cut one a killed save left goes (cutGone); then it is
// made in the folder held and reaches the disk before anything goes. Too
// wide, or not written: marked false, and the removal goes on without it.
TRemovalEnd WriteRemovalMark(ISetFolderIO& io, const SRemovedFolder& folder, const wxString& path,
                             const SRemovalMark& removal, bool& marked, bool& cutGone)
{
    const std::string markName = ToNativeName(kRemovalMarkName);
    STuneDeckEntry cut;
    const CIOResult found = MarkEntry(
        io, folder.fd.Get(), markName, kMaxRemovalMarkSize,
        [](const std::string& bytes) {
            SRemovalMark whole;
            return IsMarkBeginning(bytes, true) && !ParseRemovalMark(bytes, whole);
        },
        cut);
    if (found.Ok()) {
        cutGone = true;
        const CIOResult gone = io.RemoveRecordedFile(folder.fd.Get(), markName, cut);
        if (!gone.Ok() && gone.Error() != ENOENT && gone.Error() != kNotRecordedError)
            return RemovalFailed(gone);
    } else if (found.Error() != ENOENT && found.Error() != kNotRecordedError) {
        return RemovalFailed(found);
    }
    const std::string text = RemovalMarkText(removal);
    const CHeldFolder held = CHeldFolder::Borrow(folder.fd.Get(), path);
    marked = !text.empty() && held.MakeFile(io, kRemovalMarkName, text).Ok();
    if (marked) {
        const CIOResult synced = held.Sync(io, false);
        if (!synced.Ok()) return RemovalFailed(synced);
    }
    return std::nullopt;
}

// Empties the folder of what was recorded (without a removal mark, the
// done mark first); what came in meanwhile stays, with the folder.
TRemovalEnd EmptyRecorded(ISetFolderIO& io, const SRemovedFolder& folder, const wxString& path,
                          CProvingWalk& walk, std::vector<wxString>* staying)
{
    walk.Walk(folder.fd.Get(), std::string());
    if (staying)
        for (const std::string& name : walk.Staying()) staying->push_back(FromNativeName(name));
    if (walk.changed) return kRemovalChanged;
    if (walk.failure != 0) return RemovalFailed(CIOResult::Failure(walk.failure));
    std::vector<std::string> names;
    const CIOResult listed = io.ListAt(folder.fd.Get(), path, names);
    if (!listed.Ok()) return RemovalFailed(listed);
    for (const std::string& name : names)
        if (!SameNameIgnoringCase(FromNativeName(name), kRemovalMarkName)) return kRemovalChanged;
    return std::nullopt;
}

// Emptied but for its mark, the folder takes a name of the editor's, so
// that none is left unmarked under a name a user may have chosen. A folder
// the rename moved instead goes back (another: where), and this one stays.
TRemovalEnd TakeEditorsName(ISetFolderIO& io, SRemovedFolder& folder, SFolderMovedInstead* another)
{
    if (IsNumbered(FromNativeName(folder.lastName), kTemporaryName)) return std::nullopt;
    wxString temporary;
    if (!CHeldFolder::Borrow(folder.parent, folder.set)
             .FreeName(io, kTemporaryName, temporary)
             .Ok())
        return std::nullopt;
    const wxString to = JoinPath(folder.set, temporary);
    const TIOResultOf<ERenamedHeld> renamed =
        RenameChecked(io, folder.parent, folder.last, to, folder.fd.Get());
    switch (renamed.value) {
    // Unconfirmed, it is where the rename put it all the same; a rename that
    // failed leaves it under its name: either way its rmdir is checked.
    case ERenamedHeld::Renamed:
    case ERenamedHeld::Unconfirmed:
        folder.last = to;
        folder.lastName = ToNativeName(temporary);
        return std::nullopt;
    case ERenamedHeld::NotHeld: return kRemovalMoved;  // stays where it went, marked
    case ERenamedHeld::Failed: return std::nullopt;
    case ERenamedHeld::PutBack:
    case ERenamedHeld::NotPutBack: break;
    }
    if (another) {
        another->path = renamed.value == ERenamedHeld::PutBack ? folder.last : to;
        another->reason = renamed.Error();
    }
    return kRemovalChanged;
}

// The mark: the file recorded under its name where what was compared held
// one this removal did not replace (ownMark false), else a removal mark
// while it is one; anything else stays, with the folder. Then the folder,
// while its name is still it.
TIOResultOf<ERemoval> RemoveMarkAndFolder(ISetFolderIO& io, const SRemovedFolder& folder,
                                          const SRemovalMark& removal, bool ownMark)
{
    const std::string markName = ToNativeName(kRemovalMarkName);
    const auto compared =
        std::find_if(removal.entries.begin(), removal.entries.end(),
                     [&](const STuneDeckEntry& entry) { return entry.name == markName; });
    const auto removalMark = [](const std::string& bytes) { return IsMarkBeginning(bytes, true); };
    CIOResult markGone =
        compared != removal.entries.end() && !ownMark
            ? io.RemoveRecordedFile(folder.fd.Get(), markName, *compared)
            : RemoveMark(io, folder.fd.Get(), markName, kMaxRemovalMarkSize, removalMark);
    if (!markGone.Ok() && markGone.Error() == ENOENT) markGone = CIOResult();
    if (!markGone.Ok())
        return markGone.Error() == kNotRecordedError ? kRemovalChanged : RemovalFailed(markGone);
    const CIOResult gone = io.RemoveHeldFolder(folder.parent, folder.lastName, folder.fd.Get());
    if (gone.Ok()) return {ERemoval::Removed};
    // Something came in since the walk, or another folder took its name.
    return gone.Error() == ENOTEMPTY || gone.Error() == EEXIST || gone.Error() == kNotRecordedError
               ? kRemovalChanged
               : RemovalFailed(gone);
}

// --- The facts

// A snapshot's entries as a removal takes them: the folder's own.
SRemovalMark RemovalOf(const SFolderIdentity& identity, const STuneDeckSnapshot& snapshot,
                       const std::string& replaces)
{
    SRemovalMark removal;
    removal.folder = identity;
    removal.holds = SnapshotFingerprint(snapshot);
    removal.replaces = replaces;
    removal.recorded = true;
    removal.entries = snapshot.entries;
    return removal;
}

// What the folder holds, recorded as a snapshot records it through its
// own descriptor, each file with its digest where digests is set or change
// times prove nothing there. Failed when anything cannot be examined.
CIOResult RecordHeld(ISetFolderIO& io, const CHeldFolder& folder, bool digests,
                     STuneDeckSnapshot& held)
{
    held = STuneDeckSnapshot();
    CHeldFolder fd;
    struct statfs medium {};
    const CIOResult opened = fd.HoldSame(io, folder.Fd(), folder.Path());
    if (!opened.Ok()) return opened;
    const CIOResult stated = io.StatMedium(fd.Fd(), folder.Path(), medium);
    if (!stated.Ok()) return stated;
    const bool changeTimes =
        MediumNumbersOfType(static_cast<unsigned long>(medium.f_type)) == EMediumNumbers::Kept;
    held.state = STuneDeckSnapshot::EState::Present;
    const CIOResult recorded = RecordOpenFolder(io, fd.Fd(), std::string(), changeTimes,
                                                digests || !changeTimes, held.entries);
    // The fingerprint leaves out only what is a mark by its bytes.
    if (recorded.Ok())
        NoteMarkFiles(io, fd.Fd(), held);
    else
        held = STuneDeckSnapshot();
    return recorded;
}

// The marks at the top of an unfinished build (open at fd), each only
// while its bytes are that mark: the build and done marks its save's mark
// (whole or begun), the record the very record read (written), a removal
// mark one. Any other file under a mark's name is not the save's.
CIOResult GatherBuildMarks(ISetFolderIO& io, int fd, const STuneDeckSnapshot& build,
                           const SSaveMark& mark, const SWrittenRecord& written,
                           std::vector<STuneDeckEntry>& marks)
{
    using TIsMark = std::function<bool(const std::string&)>;
    const TIsMark saveMark = [&, begun =
                                     WrittenOrBegun(SaveMarkText(mark))](const std::string& bytes) {
        SSaveMark read;
        return begun(bytes) || (ParseSaveMark(bytes, read) && read == mark);
    };
    const TIsMark record = [&](const std::string& bytes) {
        SWrittenRecord read;
        return ParseWrittenRecord(bytes, read) && read == written;
    };
    const TIsMark removal = [](const std::string& bytes) { return IsMarkBeginning(bytes, true); };
    for (const STuneDeckEntry& entry : build.entries) {
        const wxString name = FromNativeName(entry.name);
        if (entry.kind != EEntryKind::RegularFile || entry.name.find('/') != std::string::npos)
            continue;
        const bool isRecord = SameNameIgnoringCase(name, kWrittenMarkName);
        const bool isRemoval = SameNameIgnoringCase(name, kRemovalMarkName);
        if (!isRecord && !isRemoval && !SameNameIgnoringCase(name, kBuildMarkName) &&
            !SameNameIgnoringCase(name, kDoneMarkName))
            continue;
        STuneDeckEntry read;
        const CIOResult gathered = MarkEntry(
            io, fd, entry.name, isRecord || isRemoval ? kMaxRemovalMarkSize : kMaxMarkSize,
            isRecord    ? record
            : isRemoval ? removal
                        : saveMark,
            read);
        if (gathered.Ok())
            marks.push_back(read);
        else if (gathered.Error() != ENOENT && gathered.Error() != kNotRecordedError)
            return gathered;
    }
    return CIOResult();
}

// A whole build, or a removal begun, an earlier save left under a copy's name.
struct SReplacedCandidate {
    wxString path;
    SFolderMarks marks;
    std::string fingerprint;
    bool removing = false;  // its removal was begun: no copy to offer
    SRemovalMark removal;   // what its removal takes
};

// The folders that may be TuneDecks earlier saves replaced.
std::vector<SReplacedCandidate> FindCandidates(ISetFolderIO& io, const CHeldFolder& held,
                                               const wxString& old)
{
    std::vector<wxString> names;
    if (!held.List(io, names).Ok()) return {};  // said as the leftovers are cleared
    std::sort(names.begin(), names.end());
    std::vector<SReplacedCandidate> found;
    for (const wxString& name : names) {
        const wxString path = held.Member(name);
        if (path == old || !IsLeftoverName(name) || held.Kind(io, name) != EEntryKind::Directory)
            continue;
        SRemovalMark removing;
        SFolderIdentity identity;
        const CHeldFolder folder = held.Below(io, name);
        if (!FolderIdentity(io, folder, identity).Ok()) continue;
        // A removal begun of the editor's own (renamed "TuneDeck.tmp*" once
        // emptied) still tells what the folder held and replaced, though its
        // build marks may be gone.
        if (ReadRemovalMark(io, folder, removing).value == EMarkFile::Present) {
            if (!IsSameFolder(removing.folder, identity) || removing.holds.empty()) continue;
            // Member by member: GCC 12 takes the marks of an aggregate
            // initialiser for unset on its way out (-Wmaybe-uninitialized).
            SReplacedCandidate candidate;
            candidate.path = path;
            candidate.fingerprint = removing.holds;
            candidate.removing = true;
            candidate.removal = removing;
            candidate.marks.state = ESaveMarks::Complete;
            candidate.marks.mark.folder = removing.folder;
            // An earlier version's removal mark does not say what the build
            // replaced, nor its number; its build marks do, until they go.
            const SFolderMarks built = ReadFolderMarks(io, held, folder);
            const bool whole = built.state == ESaveMarks::Complete;
            candidate.marks.mark.replaces = !removing.replaces.empty() ? removing.replaces
                                            : whole                    ? built.mark.replaces
                                                                       : std::string();
            candidate.marks.mark.number = whole ? built.mark.number : 0;
            candidate.marks.ownership = EFolderOwnership::Proven;
            candidate.marks.own = true;
            found.push_back(candidate);
            continue;
        }
        if (!IsCopyName(name)) continue;
        const SFolderMarks marks = ReadFolderMarks(io, held, folder);
        if (marks.state != ESaveMarks::Complete) continue;
        // Recorded once: compared with what its successor replaced, and removed.
        STuneDeckSnapshot snapshot;
        if (!RecordHeld(io, folder, false, snapshot).Ok()) continue;
        // A removal mark cut short as it was written: the folder is whole.
        found.push_back({path, marks, SnapshotFingerprint(snapshot),
                         HoldsCutRemovalMark(io, folder),
                         RemovalOf(identity, snapshot, marks.mark.replaces)});
    }
    return found;
}

bool Contains(const std::vector<wxString>& paths, const wxString& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}
SLeftoverDecision Keep(EKeptBecause because, int reason = 0)
{
    return {ELeftoverAction::KeepAndName, because, reason};
}
SLeftoverDecision Act(ELeftoverAction action) { return {action, EKeptBecause::Unexamined, 0}; }

// What a save says of a whole build it passed over (marks: the build's).
CSetWords PassedOverLine(const wxString& path, const SFolderMarks& marks)
{
    const wxString after =
        wxString::Format(wxS(" (save %llu); this save came after it, so opening does not offer "
                             "it: it is kept."),
                         static_cast<unsigned long long>(marks.mark.number));
    if (marks.own && marks.recorded)
        return wxS("The folder '") + CSetWords::Path(path) +
               wxS("' is the TuneDeck that a save installed, since moved away from the name '") +
               kTuneDeckName + wxS("'") + after;
    if (marks.own)
        return wxS("A save that was interrupted left a complete copy of the TuneDeck in '") +
               CSetWords::Path(path) + wxS("'") + after;
    return wxS("The folder '") + CSetWords::Path(path) +
           wxS("' holds a complete copy of the TuneDeck that the marks of a save name") + after;
}

// The line of a folder kept for that reason; file: for CutWhileWriting.
CSetWords KeptLine(const wxString& path, EKeptBecause because, const wxString& file = wxString())
{
    const CSetWords shown = wxS("The folder '") + CSetWords::Path(path) + wxS("'");
    const wxString unproven = wxS(": nothing on this medium proves that the editor made it there "
                                  "(it may be a copy), so it was kept");
    switch (because) {
    case EKeptBecause::Unexamined:
        return shown + wxS(" has the name of a folder that a save leaves, but could not be "
                           "examined, so it was kept");
    case EKeptBecause::RunUnexamined:
        return shown + wxS(" holds a TuneDeck that a save wrote; whether that save still runs "
                           "could not be examined, so it was kept");
    case EKeptBecause::Filled:
        return shown + wxS(" holds an unfinished TuneDeck of a save's and files that the save did "
                           "not put there, so it was kept");
    case EKeptBecause::WritesUnrecorded:
        return shown + wxS(" holds an unfinished TuneDeck whose save left no record of the files "
                           "it wrote there, so it was kept");
    case EKeptBecause::RemovalUnrecorded:
        return shown + wxS(" holds what is left of a TuneDeck whose removal an earlier version "
                           "of the editor began without recording what it held, so it was kept");
    case EKeptBecause::SupersededUnproven:
        return shown + wxS(" holds a TuneDeck that a later save replaced") + unproven;
    case EKeptBecause::BuildingUntold:
        return shown + wxS(" holds a TuneDeck that a save was building; no lock tells whether "
                           "that save still runs, so it was kept");
    case EKeptBecause::RemovalUnproven:
        return shown + wxS(" holds what is left of a TuneDeck whose removal was cut short") +
               unproven;
    case EKeptBecause::UnfinishedUntold:
        return shown + wxS(" holds an unfinished TuneDeck; no lock tells whether its save still "
                           "runs, and nothing on this medium proves that the editor made it "
                           "there, so it was kept");
    case EKeptBecause::UnfinishedUnproven:
        return shown + wxS(" holds an unfinished TuneDeck that an interrupted save left") +
               unproven;
    case EKeptBecause::RestoredAside:
        return shown + wxS(" holds the TuneDeck that was in use when a copy was restored in its "
                           "place, so it was kept");
    case EKeptBecause::AsideName:
        return shown + wxS(" has the name a restore gives the TuneDeck it puts aside, so it was "
                           "kept");
    case EKeptBecause::WithoutMarks:
        return shown + wxS(" has the name of a folder that a save leaves, but carries no mark of "
                           "the editor's (it may be a copy, or a TuneDeck in use before), so it "
                           "was kept");
    case EKeptBecause::CopyOfAnother:
        return shown + wxS(" carries the marks of a folder that a save made elsewhere (it is a "
                           "copy): nothing proves it this SET's, so it was kept");
    case EKeptBecause::Building:
        return shown + wxS(" holds a TuneDeck that another save is building, so it was left to "
                           "that save");
    case EKeptBecause::Whole:
        return shown + wxS(" holds a complete TuneDeck that an interrupted save left, so it was "
                           "kept");
    case EKeptBecause::CutWhileWriting:
        return shown +
               wxS(" holds an unfinished TuneDeck whose save stopped while it was "
                   "putting the file '") +
               file +
               wxS("' there (or another program put or changed that file there since), "
                   "so it was kept");
    }
    return shown;
}

// A folder kept, as a sentence (the system's reason, if any, on a line).
CSetWords KeptSentence(const SLeftoverJudgement& judgement)
{
    return SystemReason(judgement.reason).empty() ? judgement.line + wxS(".")
                                                  : WithReason(judgement.line, judgement.reason);
}

// What a leftover removed is, as judged, for the words that say it stays;
// none an interrupted save's (a swap the disk did not confirm is none).
wxString LeftoverWords(ELeftoverAction action)
{
    switch (action) {
    case ELeftoverAction::RemoveSuperseded:
        return wxS("holds a TuneDeck that a later save replaced");
    case ELeftoverAction::RemoveUnfinished: return wxS("holds an unfinished TuneDeck of a save's");
    case ELeftoverAction::RemoveTemporary:
        return wxS("is empty or holds nothing but the marks of a save");
    case ELeftoverAction::Leave:
    case ELeftoverAction::KeepAndName:
    case ELeftoverAction::ResumeRemoval: break;
    }
    return wxS("has the name of a folder that a save leaves");
}

// The chain of "replaces" from the TuneDeck a save replaced to the candidates.
struct SReplacedChain {
    std::vector<STuneDeckMarks> links;  // the TuneDeck replaced (if any), then each found
    std::vector<bool> replaced;         // per candidate: found a link
    // The candidates found, each with: it and its successor proven the editor's.
    std::vector<std::pair<size_t, bool>> found;
};

// The chain from old (oldMarks; empty for none): each exactly what its
// successor was made to replace, not proven a copy, not put aside.
SReplacedChain FollowReplaces(ISetFolderIO& io, const CHeldFolder& set,
                              const std::vector<SReplacedCandidate>& candidates,
                              const wxString& old, const STuneDeckMarks& oldMarks)
{
    // A TuneDeck a restore put aside beside the build successor (the SET's
    // record, or an earlier version's mark, says so) is the user's, whatever
    // replaced it; so is one where that cannot be read.
    const auto putAside = [&](const SReplacedCandidate& leftover, const SFolderMarks& successor) {
        SFolderIdentity beside;
        const CHeldFolder folder = set.Below(io, LastName(leftover.path));
        const EMarkFile kept = ReadKeptMark(io, folder, beside).value;
        return kept == EMarkFile::Unknown ||
               (kept == EMarkFile::Present &&
                (!successor.mark.folder || beside == *successor.mark.folder)) ||
               RecordedAside(io, set, folder).value != EMarkFile::Absent;
    };
    SReplacedChain chain;
    if (!old.empty()) chain.links.push_back(oldMarks);
    chain.replaced.assign(candidates.size(), false);
    for (size_t link = 0; link < chain.links.size(); ++link) {
        const SFolderMarks successor = chain.links[link].marks;
        if (successor.state != ESaveMarks::Complete ||
            successor.ownership == EFolderOwnership::Disproven)
            continue;
        for (size_t k = 0; k < candidates.size(); ++k) {
            const SReplacedCandidate& leftover = candidates[k];
            if (chain.replaced[k] || leftover.marks.ownership == EFolderOwnership::Disproven ||
                leftover.fingerprint.empty() || leftover.fingerprint != successor.mark.replaces ||
                putAside(leftover, successor))
                continue;
            chain.replaced[k] = true;
            chain.found.emplace_back(k, successor.own && leftover.marks.own);
            chain.links.push_back({leftover.fingerprint, leftover.marks});
        }
    }
    return chain;
}

// Whether a save names build, not in the chain (replaced), as a whole build
// an interrupted save left: not a removal begun, not put aside, not one a
// save may still write (the judgement names that), not a copy unless
// opening offered it beside old (the chain's first link).
bool PassedOver(ISetFolderIO& io, const CHeldFolder& set, const SReplacedCandidate& build,
                bool replaced, const wxString& old, const SReplacedChain& chain)
{
    const CHeldFolder folder = set.Below(io, LastName(build.path));
    const bool offered = !old.empty() && OffersBeside(io, set, build.path, build.marks,
                                                      build.fingerprint, chain.links.front());
    if (replaced || build.removing ||
        (build.marks.ownership == EFolderOwnership::Disproven && !offered) ||
        ReadPutAside(io, set, folder).value != EMarkFile::Absent)
        return false;
    const EBuildRunning run = BuildRunning(io, folder).value;
    return run != EBuildRunning::Running && run != EBuildRunning::Unknown;
}

// --- The facts of one folder (named name in the SET), gathered step by step
struct SGathering {
    explicit SGathering(const wxString& name)
    {
        // A folder under the name a restore gives is named, never removed
        // (the record of folders put aside may have lost it).
        asideName = IsAsideName(name);
        facts.leftoverName = IsLeftoverName(name) || asideName;
        facts.temporaryName = IsNumbered(name, kTemporaryName);
    }
    SLeftoverFacts facts;
    SLeftoverJudgement judgement;
    bool asideName = false;
    wxString cutFile;                      // the one file its save's record does not name
    SFolderMarks marks;                    // its build marks
    STuneDeckSnapshot held;                // what it holds
    SWrittenRecord written;                // what its save recorded making there
    std::vector<STuneDeckEntry> ownMarks;  // the marks that save wrote there
};

// The marks of the folder held, through its descriptor, never by its name
// again (the SET's records read in set). Failed with the reason of the
// first that cannot be read.
CIOResult ReadLeftoverMarks(ISetFolderIO& io, const CHeldFolder& set, const CHeldFolder& held,
                            SGathering& gathering)
{
    SLeftoverFacts& facts = gathering.facts;
    SLeftoverJudgement& judgement = gathering.judgement;
    const CIOResult identified = FolderIdentity(io, held, judgement.identity);
    if (!identified.Ok()) return identified;
    SRemovalMark removing;
    const TIOResultOf<EMarkFile> removal = ReadRemovalMark(io, held, removing);
    facts.removal = removal.value;
    if (facts.removal == EMarkFile::Unknown) return CIOResult::Failure(removal.Error());
    if (facts.removal == EMarkFile::Present) {
        facts.removalOwnership = CompareIdentity(removing.folder, judgement.identity);
        facts.markedElsewhere = facts.removalOwnership == EFolderOwnership::Disproven;
        facts.removalRecorded = removing.recorded;
        if (facts.removalOwnership == EFolderOwnership::Proven && removing.recorded)
            judgement.removal = removing;
    }
    // Where there are no build marks, the SET's record may speak for them.
    SFolderMarks& marks = gathering.marks;
    marks = ReadFolderMarks(io, set, held);
    if (marks.state == ESaveMarks::Unknown) return CIOResult::Failure(marks.error);
    // Whose they prove the folder held is: its name may hold another by now.
    if (marks.state != ESaveMarks::None && marks.mark.folder) {
        marks.ownership = CompareIdentity(*marks.mark.folder, judgement.identity);
        marks.own = marks.ownership == EFolderOwnership::Proven;
        if (marks.ownership == EFolderOwnership::Disproven) facts.markedElsewhere = true;
    }
    facts.marks = marks.state;
    facts.ownership = marks.ownership;
    facts.cutRemoval = HoldsCutRemovalMark(io, held);
    const TIOResultOf<EMarkFile> kept = ReadPutAside(io, set, held);
    facts.kept = kept.value;
    if (facts.kept == EMarkFile::Unknown) return CIOResult::Failure(kept.Error());
    // An earlier version's mark of a folder put aside: what goes is what was read.
    const auto keptMark = [](const std::string& bytes) {
        SFolderIdentity beside;
        return ParseKeptMark(bytes, beside);
    };
    judgement.keptMark = MarkEntry(io, held.Fd(), ToNativeName(kKeptMarkName), kMaxMarkSize,
                                   keptMark, judgement.keptMarkEntry)
                             .Ok();
    const TIOResultOf<EBuildRunning> run = BuildRunning(io, held);
    facts.running = run.value;
    facts.runUnexamined = run.Error();
    return CIOResult();
}

// What its save made, as the record in the folder held says when it is of
// this folder: whether it holds that alone, or one file besides that the
// save was writing last. Failed where its save's marks cannot be told.
CIOResult ReadWhatItsSaveMade(ISetFolderIO& io, const CHeldFolder& folder, SGathering& gathering)
{
    SLeftoverFacts& facts = gathering.facts;
    const STuneDeckSnapshot& held = gathering.held;
    CHeldFolder fd;
    STuneDeckEntry record;
    CIOResult read = fd.HoldSame(io, folder.Fd(), folder.Path());
    if (read.Ok())
        read = MarkEntry(
            io, fd.Fd(), ToNativeName(kWrittenMarkName), kMaxRemovalMarkSize,
            [&](const std::string& bytes) {
                return ParseWrittenRecord(bytes, gathering.written) &&
                       CompareIdentity(gathering.written.folder, gathering.judgement.identity) ==
                           EFolderOwnership::Proven;
            },
            record);
    // Only marks by their names, and by their bytes too: a file under a
    // mark's name whose bytes are not a mark's keeps the folder.
    const auto isMark = [&](const STuneDeckEntry& entry) {
        STuneDeckEntry mark;
        return entry.kind != EEntryKind::RegularFile ||
               MarkEntry(io, fd.Fd(), entry.name, kMaxRemovalMarkSize, &BeginsAsAMark, mark).Ok();
    };
    if (facts.onlyMarks)
        facts.onlyMarks =
            fd.IsHeld() && std::all_of(held.entries.begin(), held.entries.end(), isMark);
    facts.writesRecorded = read.Ok();
    if (!read.Ok() && read.Error() != ENOENT && read.Error() != kNotRecordedError)
        facts.writesUnexamined = read.Error();
    if (!facts.writesRecorded || gathering.marks.state == ESaveMarks::None) return CIOResult();
    const CIOResult gathered = GatherBuildMarks(io, fd.Fd(), held, gathering.marks.mark,
                                                gathering.written, gathering.ownMarks);
    if (!gathered.Ok()) return gathered;
    // The files besides what its save made (each as made) and its marks.
    const std::vector<STuneDeckEntry>& written = gathering.written.entries;
    std::map<std::string, const STuneDeckEntry*> made;
    for (const STuneDeckEntry& entry : written) made.emplace(entry.name, &entry);
    std::vector<const STuneDeckEntry*> others;
    for (const STuneDeckEntry& entry : held.entries) {
        if (entry.kind == EEntryKind::Directory ||
            std::any_of(gathering.ownMarks.begin(), gathering.ownMarks.end(),
                        [&](const STuneDeckEntry& mark) { return mark.name == entry.name; }))
            continue;
        const auto found = made.find(entry.name);
        if (found == made.end() || !(*found->second == entry)) others.push_back(&entry);
    }
    facts.onlyWhatASaveWrites = others.empty();
    if (others.size() != 1) return CIOResult();
    // One file its save was writing last: not named in the record (its line
    // was still to come), or named last (its bytes were). Empty and not
    // named: the one its save had just made (O_EXCL) in its proven build.
    const STuneDeckEntry& file = *others.front();
    const bool named = made.count(file.name) != 0;
    if (!named && gathering.marks.own && file.kind == EEntryKind::RegularFile && file.size == 0) {
        gathering.written.entries.push_back(file);
        facts.onlyWhatASaveWrites = true;
        return CIOResult();
    }
    facts.cutWhileWriting = !named || written.back().name == file.name;
    if (facts.cutWhileWriting) gathering.cutFile = FromNativeName(file.name);
    return CIOResult();
}

// What a removal takes where nothing else said so: what it holds; of an
// unfinished build, only what its save made, its marks and its folders.
void TakeAsHeld(SGathering& gathering)
{
    SLeftoverJudgement& judgement = gathering.judgement;
    if (gathering.facts.superseded || !judgement.removal.entries.empty()) return;
    const std::string replaces = gathering.marks.state == ESaveMarks::Complete
                                     ? gathering.marks.mark.replaces
                                     : std::string();
    judgement.removal = RemovalOf(judgement.identity, gathering.held, replaces);
    if (!gathering.facts.onlyWhatASaveWrites) return;
    std::vector<STuneDeckEntry>& entries = judgement.removal.entries;
    entries = gathering.written.entries;
    entries.insert(entries.end(), gathering.ownMarks.begin(), gathering.ownMarks.end());
    for (const STuneDeckEntry& entry : gathering.held.entries)
        if (entry.kind == EEntryKind::Directory) entries.push_back(entry);
}

}  // namespace

std::set<std::string> FoldersMade(const std::vector<STuneDeckEntry>& entries)
{
    std::set<std::string> folders = {std::string()};
    for (const STuneDeckEntry& entry : entries)
        if (entry.kind == EEntryKind::Directory) folders.insert(entry.name);
    return folders;
}

CIOResult MarkEntry(ISetFolderIO& io, int folder, const std::string& name, size_t limit,
                    const std::function<bool(const std::string& bytes)>& isMark,
                    STuneDeckEntry& entry)
{
    const CIOResult another = CIOResult::Failure(kNotRecordedError);
    // Never waiting on a pipe; closed on return (FUSE keeps a removed file
    // that is open under another name).
    CDescriptor mark;
    const CIOResult opened = io.OpenAt(folder, name, O_NOFOLLOW | O_NONBLOCK, mark);
    if (!opened.Ok()) return opened.Error() == ELOOP ? another : opened;  // a link is no mark
    struct stat status {};
    std::string bytes;
    const CIOResult stated = io.StatAt(mark.Get(), std::string(), status);
    if (!stated.Ok()) return stated;
    if (!S_ISREG(status.st_mode)) return another;
    if (!ReadOpenFile(mark.Get(), limit, &bytes, nullptr)) return CIOResult::Failure(errno);
    if (bytes.size() > limit || !isMark(bytes)) return another;
    // The digest of the bytes read proves it again on any medium.
    entry = EntryOf(name, status, false);
    entry.digestKept = true;
    entry.digest = ContentDigest(kEmptyDigest, bytes);
    return CIOResult();
}

CIOResult RemoveMark(ISetFolderIO& io, int folder, const std::string& name, size_t limit,
                     const std::function<bool(const std::string& bytes)>& isMark)
{
    STuneDeckEntry entry;
    const CIOResult found = MarkEntry(io, folder, name, limit, isMark, entry);
    if (!found.Ok()) return found.Error() == ENOENT ? CIOResult() : found;
    const CIOResult removed = io.RemoveRecordedFile(folder, name, entry);
    return removed.Ok() || removed.Error() == ENOENT ? CIOResult() : removed;
}

std::function<bool(const std::string&)> WrittenOrBegun(const std::string& whole)
{
    return [whole](const std::string& bytes) {
        return bytes.size() <= whole.size() && whole.compare(0, bytes.size(), bytes) == 0;
    };
}

TIOResultOf<ERemoval> RemoveRecordedFolder(ISetFolderIO& io, const CHeldFolder& set,
                                           const wxString& folder, int held,
                                           const SRemovalMark& removal, bool write,
                                           wxString* keptIn, SFolderMovedInstead* another,
                                           std::vector<wxString>* staying)
{
    if (keptIn) *keptIn = folder;
    if (another) *another = SFolderMovedInstead();
    if (staying) staying->clear();
    SRemovedFolder removed;
    removed.set = wxFileName(WithoutTrailingSeparator(folder)).GetPath();
    removed.parent = set.Fd();
    removed.fd.Reset(::dup(held));
    if (!removed.fd.IsOpen()) return RemovalFailed(CIOResult::Failure(errno));
    removed.last = folder;
    removed.lastName = LastPart(folder);
    const auto stays = [&](const TIOResultOf<ERemoval>& how) {
        if (keptIn)
            *keptIn = WhereHeld(removed.parent, removed.set, removed.fd.Get(),
                                how.value == ERemoval::Moved ? wxString() : removed.last);
        return how;
    };
    // Moved away (another may stand under its name), it stays untouched.
    const TIOResultOf<bool> named = NameHolds(io, removed.parent, removed.lastName, held);
    if (!named.value && named.Error() != 0 && named.Error() != ENOENT)
        return RemovalFailed(named.result);
    if (!named.value) return stays(kRemovalMoved);
    bool marked = !write;
    bool cutGone = false;  // a cut mark went: the file under the name is this removal's
    TRemovalEnd end;
    if (write) end = WriteRemovalMark(io, removed, folder, removal, marked, cutGone);
    // Taken up again, the removal mark there is one the judge read as the editor's.
    CProvingWalk walk(io, removal, !marked, !write || marked ? removed.fd.Get() : -1);
    if (!end) end = EmptyRecorded(io, removed, folder, walk, staying);
    if (!end) end = TakeEditorsName(io, removed, another);
    const TIOResultOf<ERemoval> done =
        end ? *end : RemoveMarkAndFolder(io, removed, removal, write && (marked || cutGone));
    walk.GiveModeBack(removed.fd.Get(), done.value != ERemoval::Removed);
    return done.value == ERemoval::Removed ? done : stays(done);
}

CIOResult RecordRemoved(ISetFolderIO& io, const CHeldFolder& set, const wxString& folder,
                        std::vector<STuneDeckEntry>& entries)
{
    STuneDeckSnapshot held;
    CHeldFolder opened;
    CIOResult recorded = set.Open(io, LastName(folder), opened);
    if (recorded.Ok()) recorded = RecordHeld(io, opened, false, held);
    entries = held.entries;
    return recorded;
}

// The rules in order: the first that applies decides.
SLeftoverDecision Judge(const SLeftoverFacts& facts)
{
    const bool removalPresent = facts.removal == EMarkFile::Present;  // whoever wrote it
    const bool removalBegun = removalPresent || facts.cutRemoval;     // whole or cut short
    // Made for a build (it holds only a mark until it takes the build's
    // name), or to rename onto under a claimed name, by a save killed since.
    const bool madeForABuild = (facts.temporaryName || facts.claimedName) && facts.onlyMarks;
    // Whose it is: as its removal mark proves, where there is one.
    const EFolderOwnership ownership = removalPresent ? facts.removalOwnership : facts.ownership;
    // Named until the user moves it; the TuneDeck a restore put aside as such.
    const auto alone = [&facts](EKeptBecause because) {
        return Keep(facts.kept == EMarkFile::Present ? EKeptBecause::RestoredAside : because);
    };
    if (!facts.leftoverName) return {};
    // What cannot be examined may be a complete copy, or anything.
    if (facts.kind == EEntryKind::Unknown) return Keep(EKeptBecause::Unexamined, facts.unexamined);
    if (facts.kind != EEntryKind::Directory) return {};
    if (facts.unexamined != 0 || facts.removal == EMarkFile::Unknown ||
        facts.marks == ESaveMarks::Unknown || facts.kept == EMarkFile::Unknown)
        return Keep(EKeptBecause::Unexamined, facts.unexamined);
    // A removal of the editor's own goes on only over what it recorded.
    if (removalPresent && facts.removalOwnership == EFolderOwnership::Proven) {
        if (facts.removalRecorded) return Act(ELeftoverAction::ResumeRemoval);
        if (facts.onlyMarks) return Act(ELeftoverAction::RemoveTemporary);
        return Keep(EKeptBecause::RemovalUnrecorded);
    }
    if (facts.superseded) return Act(ELeftoverAction::RemoveSuperseded);
    if (facts.marks == ESaveMarks::None && !removalBegun && !madeForABuild)
        return alone(EKeptBecause::WithoutMarks);
    // A build whose run cannot be examined may be written still.
    if (facts.running == EBuildRunning::Running) return Keep(EKeptBecause::Building);
    if (facts.running == EBuildRunning::Unknown)
        return Keep(EKeptBecause::RunUnexamined, facts.runUnexamined);
    // Unless its marks tell a copy (another program's folder).
    if (madeForABuild && !facts.markedElsewhere) return Act(ELeftoverAction::RemoveTemporary);
    if (ownership == EFolderOwnership::Disproven) return alone(EKeptBecause::CopyOfAnother);
    // Nothing but marks: nothing is lost with it, whoever made it. (Equal
    // bytes are no proof: a user's backup holds exactly those.)
    if (facts.onlyMarks) return Act(ELeftoverAction::RemoveTemporary);
    if (facts.marks == ESaveMarks::Complete && !removalBegun)
        return facts.earlier ? Keep(EKeptBecause::SupersededUnproven) : alone(EKeptBecause::Whole);
    // The editor's own unfinished build goes as made, once a lock tells.
    if (ownership == EFolderOwnership::Proven) {
        if (facts.running == EBuildRunning::Untold) return Keep(EKeptBecause::BuildingUntold);
        if (!facts.writesRecorded)
            return Keep(EKeptBecause::WritesUnrecorded, facts.writesUnexamined);
        if (facts.onlyWhatASaveWrites) return Act(ELeftoverAction::RemoveUnfinished);
        return Keep(facts.cutWhileWriting ? EKeptBecause::CutWhileWriting : EKeptBecause::Filled);
    }
    // A removal begun or an unfinished build nothing proves the editor's.
    if (removalBegun) return Keep(EKeptBecause::RemovalUnproven);
    return Keep(facts.running == EBuildRunning::Untold ? EKeptBecause::UnfinishedUntold
                                                       : EKeptBecause::UnfinishedUnproven);
}

CLeftovers::CLeftovers(ISetFolderIO& setIO, const wxString& setFolder,
                       std::vector<CSetWords>& lines, const CSetLock& lock)
    : io(setIO), set(setFolder), leftBehind(lines), setLock(lock)
{}

void CLeftovers::Survey(const wxString& old, const STuneDeckMarks& oldMarks,
                        const wxString& tuneDeck)
{
    if (surveyed) return;
    surveyed = true;
    const std::vector<SReplacedCandidate> candidates = FindCandidates(io, Held(), old);
    // Those proven the editor's own, with a successor proven so, go.
    const SReplacedChain chain = FollowReplaces(io, Held(), candidates, old, oldMarks);
    for (const auto& [k, own] : chain.found) {
        if (own)
            superseded.emplace_back(candidates[k].path, candidates[k].removal);
        else
            earlier.push_back(candidates[k].path);
    }
    // The oldest first: each stays until every TuneDeck before it is gone,
    // so that a save killed at any step leaves whole the chain from the
    // TuneDeck to each that is left.
    for (auto it = superseded.rbegin(); it != superseded.rend(); ++it) {
        Carry(it->first, Judge(it->first, wxFileName(it->first).GetFullName(), tuneDeck));
        carried.push_back(it->first);
    }
    // Every other whole build an interrupted save left, out of reach of
    // opening from now on, is named (here only); nothing is written into it.
    for (size_t k = 0; k < candidates.size(); ++k) {
        const SReplacedCandidate& build = candidates[k];
        if (!PassedOver(io, Held(), build, chain.replaced[k], old, chain)) continue;
        carried.push_back(build.path);
        leftBehind.push_back(PassedOverLine(build.path, build.marks));
    }
    NameFoldersPutAside(old, tuneDeck);
}

void CLeftovers::NameFoldersPutAside(const wxString& old, const wxString& tuneDeck)
{
    // A folder with an earlier version's mark is left to Judge (Carry moves it).
    std::vector<wxString> names;
    std::vector<SAsideFolder> aside;
    if (!Held().List(io, names).Ok()) return;
    if (ReadAsideRecord(io, Held(), aside).value != EMarkFile::Present) aside.clear();
    const bool full = aside.size() >= kMaxAsideFolders;
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        const wxString path = JoinPath(set, name);
        if (path == old || path == tuneDeck || Contains(carried, path) ||
            (!IsLeftoverName(name) && !IsAsideName(name)) ||
            Held().Kind(io, name) != EEntryKind::Directory)
            continue;
        SFolderIdentity identity;
        SFolderIdentity beside;
        const CHeldFolder folder = Held().Below(io, name);
        if (!FolderIdentity(io, folder, identity).Ok() ||
            ReadKeptMark(io, folder, beside).value != EMarkFile::Absent)
            continue;
        std::string fingerprint;
        const bool recorded =
            std::any_of(aside.begin(), aside.end(), [&](const SAsideFolder& each) {
                return IsFolderAside(io, each, folder, identity, fingerprint);
            });
        if (recorded)
            leftBehind.push_back(KeptLine(path, EKeptBecause::RestoredAside) + wxS("."));
        else if (full && IsAsideName(name))
            leftBehind.push_back(wxS("The folder '") + CSetWords::Path(path) +
                                 wxS("' has the name a restore gives the TuneDeck it puts aside, "
                                     "and the record of those folders is full, so it was kept."));
        else
            continue;
        carried.push_back(path);
    }
}

SLeftoverJudgement CLeftovers::Judge(const wxString& path, const wxString& name, const wxString&)
{
    SGathering gathering(name);
    SLeftoverFacts& facts = gathering.facts;
    SLeftoverJudgement& judgement = gathering.judgement;
    const auto judged = [&] {
        SLeftoverDecision decision = ::Judge(facts);
        if (gathering.asideName && decision.action != ELeftoverAction::Leave &&
            decision.action != ELeftoverAction::KeepAndName)
            decision = Keep(facts.kept == EMarkFile::Present ? EKeptBecause::RestoredAside
                                                             : EKeptBecause::AsideName);
        judgement.action = decision.action;
        // Its folders are the editor's where its build marks prove it its
        // save's and its record names them, not on a removal mark alone (the
        // TuneDeck a save replaced may be the user's, or hold the user's).
        if (gathering.marks.own && facts.writesRecorded)
            judgement.removal.editorsFolders = FoldersMade(gathering.written.entries);
        if (decision.action == ELeftoverAction::KeepAndName) {
            judgement.line = KeptLine(path, decision.because, gathering.cutFile);
            judgement.reason = decision.reason;
        }
        judgement.keptMark = judgement.keptMark &&
                             decision.action == ELeftoverAction::KeepAndName &&
                             decision.because == EKeptBecause::RestoredAside;
        return judgement;
    };
    const auto unexamined = [&](int reason) {
        facts.unexamined = reason != 0 ? reason : EIO;
        return judged();
    };
    // Every fact is looked at in the SET folder the save holds.
    if (!facts.leftoverName || name.empty()) return judged();
    struct stat status {};
    const CIOResult stated = Held().Stat(io, name, status);
    facts.kind = KindFound(stated, status);
    facts.unexamined = stated.Error();
    if (facts.kind != EEntryKind::Directory) return judged();
    // Opened once: its facts are gathered, and its removal acts, through it.
    auto folder = std::make_shared<CDescriptor>();
    const CIOResult opened =
        Held().OpenFile(io, name, O_RDONLY | O_DIRECTORY | O_NONBLOCK, *folder);
    if (!opened.Ok()) return unexamined(opened.Error());
    judgement.folder = folder;
    const CHeldFolder held = CHeldFolder::Borrow(folder->Get(), path);
    const CIOResult marksRead = ReadLeftoverMarks(io, Held(), held, gathering);
    if (!marksRead.Ok()) return unexamined(marksRead.Error());
    // Superseded only where the folder opened is the very one the survey
    // followed: another put under its name since is judged as it is.
    for (const auto& replaced : superseded)
        if (replaced.first == path && IsSameFolder(replaced.second.folder, judgement.identity)) {
            facts.superseded = true;
            judgement.removal = replaced.second;
        }
    facts.earlier = Contains(earlier, path);
    CSetRecord record;  // one that cannot be read claims nothing
    facts.claimedName =
        record.Read(io, Held()).value == EMarkFile::Present && record.Claims(ToNativeName(name));
    // Unmarked, what it holds matters only to a folder made for a build.
    const bool marked =
        facts.marks != ESaveMarks::None || facts.removal == EMarkFile::Present || facts.cutRemoval;
    if (!marked && !facts.temporaryName && !facts.claimedName) return judged();
    // Digests but in a whole build (only ever left, named or offered).
    const bool whole = facts.marks == ESaveMarks::Complete && !facts.cutRemoval &&
                       facts.removal != EMarkFile::Present;
    const CIOResult recorded = RecordHeld(io, held, !whole, gathering.held);
    if (!recorded.Ok()) return marked ? unexamined(recorded.Error()) : judged();
    // No file but marks at its top: made for a build, or a removal emptied it.
    facts.onlyMarks = std::all_of(gathering.held.entries.begin(), gathering.held.entries.end(),
                                  [](const STuneDeckEntry& entry) {
                                      return entry.kind == EEntryKind::Directory ||
                                             (entry.kind == EEntryKind::RegularFile &&
                                              entry.name.find('/') == std::string::npos &&
                                              IsMarkName(FromNativeName(entry.name)));
                                  });
    const CIOResult made = ReadWhatItsSaveMade(io, held, gathering);
    facts.unexamined = made.Error();
    if (made.Ok()) TakeAsHeld(gathering);
    return judged();
}

void CLeftovers::Clear(const wxString& old, const STuneDeckMarks& oldMarks,
                       const wxString& tuneDeck)
{
    Survey(old, oldMarks, tuneDeck);
    std::vector<wxString> names;
    if (!ListSet(names)) return;
    std::sort(names.begin(), names.end());
    // A temporary of a record of the SET folder, named as a file saved safely.
    const auto temporaryOf = [](const wxString& name, const wxChar* record) {
        return CSafeFileSave::IsTemporaryNameOf(name.utf8_string(), wxString(record).utf8_string());
    };
    for (const wxString& name : names) {
        const bool aside = temporaryOf(name, kAsideRecordName);
        if (!aside && !temporaryOf(name, kRecordName)) {
            const wxString path = JoinPath(set, name);
            if (path != old && path != tuneDeck && !Contains(carried, path))
                Carry(path, Judge(path, name, tuneDeck));
            continue;
        }
        // A killed save's temporary of a record: flushed before its rename,
        // so its bytes are the record or it is not one (empty: killed before
        // it was written).
        const auto isRecord = [aside](const std::string& bytes) {
            if (bytes.empty()) return true;
            if (aside) {
                std::vector<SAsideFolder> folders;
                return ParseAsideRecord(bytes, folders);
            }
            CSetRecord record;
            return record.Parse(bytes);
        };
        const CIOResult gone =
            RemoveMark(io, Held().Fd(), ToNativeName(name),
                       aside ? kMaxAsideRecordSize : kMaxSetRecordSize, isRecord);
        if (gone.Ok()) continue;
        const CSetWords shown = wxS("'") + CSetWords::Path(JoinPath(set, name)) + wxS("'");
        leftBehind.push_back(
            gone.Error() == kNotRecordedError
                ? shown + wxS(" has the name of a temporary of a record that the editor keeps in "
                              "the SET folder, but is not one, so it was kept.")
                : WithReason(shown + wxS(", a temporary of a record that the editor keeps in the "
                                         "SET folder, could not be examined, so it was kept"),
                             gone.Error()));
    }
}

bool CLeftovers::ListSet(std::vector<wxString>& names)
{
    const CIOResult listed = Held().List(io, names);
    if (listed.Ok()) return true;
    leftBehind.push_back(WithReason(wxS("The SET folder '") +
                                        CSetWords::Path(WithTrailingSeparator(set)) +
                                        wxS("' could not be searched for folders that "
                                            "earlier saves left"),
                                    listed.Error()));
    return false;
}

void CLeftovers::NameWhatStays(const std::vector<wxString>& said, const wxString& tuneDeck)
{
    std::vector<wxString> names;
    if (!ListSet(names)) return;
    carried.insert(carried.end(), said.begin(), said.end());
    // The folders restores put aside first, as a save that succeeds does.
    NameFoldersPutAside(wxString(), tuneDeck);
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        const wxString path = JoinPath(set, name);
        if (path == tuneDeck || Contains(carried, path)) continue;
        const SLeftoverJudgement judgement = Judge(path, name, tuneDeck);
        switch (judgement.action) {
        case ELeftoverAction::Leave: break;
        case ELeftoverAction::KeepAndName: leftBehind.push_back(KeptSentence(judgement)); break;
        case ELeftoverAction::ResumeRemoval:
            leftBehind.push_back(wxS("The folder '") + CSetWords::Path(path) +
                                 wxS("' whose removal a save began stays until a save puts its "
                                     "TuneDeck in place"));
            break;
        case ELeftoverAction::RemoveTemporary:
        case ELeftoverAction::RemoveSuperseded:
        case ELeftoverAction::RemoveUnfinished:
            leftBehind.push_back(wxS("The folder '") + CSetWords::Path(path) + wxS("', which ") +
                                 LeftoverWords(judgement.action) +
                                 wxS(", stays until a save puts its TuneDeck in place"));
            break;
        }
        carried.push_back(path);
    }
}

void CLeftovers::Carry(const wxString& path, const SLeftoverJudgement& judgement)
{
    const int held = judgement.folder ? judgement.folder->Get() : -1;
    if (judgement.action == ELeftoverAction::Leave) return;
    if (judgement.action == ELeftoverAction::KeepAndName) {
        leftBehind.push_back(KeptSentence(judgement));
        if (!judgement.keptMark) return;
        // An earlier version's mark in a folder put aside moves into the
        // SET's record: named there first (killed between, it is said twice,
        // never lost; a full record leaves the mark), then only the file read
        // goes, from the folder judged, while its name is still it.
        CSetRecord before;
        bool recorded = false;
        if (!RecordPutAside(io, Held(), path, path, wxString(), false, before, recorded).Ok())
            return;
        if (!recorded)
            leftBehind.push_back(AsideUnheldLine(set, path) + wxS("."));
        else if (NameHolds(io, Held().Fd(), LastPart(path), held).value)
            (void)io.RemoveRecordedFile(held, judgement.keptMarkEntry.name,
                                        judgement.keptMarkEntry);
        return;
    }
    // A removal begun is one a save made, interrupted or not: one that went
    // to its end keeps (and its mark names) what it could not empty.
    const bool begun = judgement.action == ELeftoverAction::ResumeRemoval;
    const wxString what = begun ? wxString() : LeftoverWords(judgement.action);
    const auto stays = [begun, what](const wxString& where) {
        return wxS("The folder '") + CSetWords::Path(where) +
               (begun ? wxS("' whose removal a save began could not be removed")
                      : wxS("', which ") + what + wxS(", could not be removed"));
    };
    // The line of a removal that stops names the folder where it is then
    // (its removal may have renamed it): here by the name it was found by.
    const wxString name = DisplayPath(wxFileName(path).GetFullName());
    const wxString changed = begun
                                 ? wxS("The folder '") + name + wxS("' whose removal a save began")
                                 : wxS("The folder '") + name + wxS("', which ") + what + wxS(",");
    // On the folder as judged, held open since. A removal resumed has its
    // mark, and a folder of marks alone needs none: neither writes one.
    const bool write = judgement.action == ELeftoverAction::RemoveSuperseded ||
                       judgement.action == ELeftoverAction::RemoveUnfinished;
    (void)Remove(path, held, judgement.removal, write, stays, changed);
}

bool CLeftovers::Remove(const wxString& folder, int held, const SRemovalMark& removal, bool write,
                        const std::function<CSetWords(const wxString& where)>& line,
                        const wxString& changed)
{
    wxString keptIn;
    SFolderMovedInstead another;
    std::vector<wxString> staying;
    const TIOResultOf<ERemoval> removed =
        RemoveRecordedFolder(io, Held(), folder, held, removal, write, &keptIn, &another, &staying);
    if (removed.value == ERemoval::Removed) return true;
    // Another folder put under its name meanwhile is back there (or named).
    if (!another.path.empty()) {
        const CSetWords name = wxS("'") + CSetWords::Path(folder) + wxS("'");
        leftBehind.push_back(
            another.reason == 0
                ? wxS("Another folder was put under the name ") + name +
                      wxS(" while the folder there was removed: it was left there")
                : WithReason(wxS("Another folder that was put under the name ") + name +
                                 wxS(" while the folder there was removed is now in '") +
                                 CSetWords::Path(another.path) + wxS("': it could not be put back"),
                             another.reason));
        carried.push_back(another.path);
    }
    // Moved away: kept where it went; a folder under its name now is not it.
    if (removed.value == ERemoval::Moved) {
        CSetWords text = changed + wxS(" was moved away by another program while it was removed");
        text += keptIn.empty() ? CSetWords(wxS(", so it was kept"))
                               : wxS(", so it was kept in '") + CSetWords::Path(keptIn) + wxS("'");
        if (Held().Kind(io, LastName(folder)) != EEntryKind::Missing)
            text += wxS("; the folder now in '") + CSetWords::Path(folder) +
                    wxS("' is not it, so it was left as it is");
        leftBehind.push_back(text + wxS("."));
        if (!keptIn.empty()) carried.push_back(keptIn);
        return false;
    }
    const wxString stays = staying.empty() ? wxString() : StayingWords(staying);
    if (removed.value == ERemoval::Changed)
        leftBehind.push_back(changed +
                             wxS(" was changed while it was removed, so it was kept in '") +
                             CSetWords::Path(keptIn) + wxS("'") +
                             (stays.empty() ? wxString() : wxS(": ") + stays) + wxS("."));
    else
        leftBehind.push_back(
            WithReason(line(keptIn) + (stays.empty() ? wxString() : wxS(" whole: ") + stays),
                       removed.Error()));
    carried.push_back(keptIn);  // not judged again under the name it has now
    return false;
}

CHeldFolder CLeftovers::Held() const { return CHeldFolder::Borrow(setLock.Folder(), set); }
