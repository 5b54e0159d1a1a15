#include "app/setfolder/Leftovers.h"

#include "app/setfolder/TuneDeckCopies.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include <fcntl.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

// --- The removal

// Whether the folder open at inner, entered from the one open at outer, is
// a mount point: the root of a mount, or of another mount than outer's (a
// medium, or a folder bound there); by the devices alone where the system
// does not tell mounts.
bool IsMountPoint(int outer, int inner)
{
    struct statx out {};
    struct statx in {};
    constexpr unsigned kMountRoot = 0x00002000;  // STATX_ATTR_MOUNT_ROOT
    constexpr unsigned kMountId = 0x00001000U;   // STATX_MNT_ID
    if (::statx(outer, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, kMountId, &out) == 0 &&
        ::statx(inner, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, kMountId, &in) == 0) {
        if ((in.stx_attributes_mask & kMountRoot) != 0 && (in.stx_attributes & kMountRoot) != 0)
            return true;
        if ((out.stx_mask & kMountId) != 0 && (in.stx_mask & kMountId) != 0)
            return out.stx_mnt_id != in.stx_mnt_id;
    }
    struct stat outStatus {};
    struct stat inStatus {};
    return ::fstat(outer, &outStatus) != 0 || ::fstat(inner, &inStatus) != 0 ||
           outStatus.st_dev != inStatus.st_dev;
}

// The walk of a removal: each file goes only while it is the one recorded,
// each folder only once it is empty; what stays is noted.
class CProvingWalk {
public:
    CProvingWalk(ISetFolderIO& setIO, const std::vector<STuneDeckEntry>& entries, bool doneFirst)
        : io(setIO), doneMarkFirst(doneFirst)
    {
        for (const STuneDeckEntry& entry : entries) recorded.emplace(entry.name, &entry);
    }
    // Empties the folder open at fd, relative its path below the folder
    // removed ("" for that folder itself, whose removal mark stays).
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
        for (const std::string& name : names) {
            if (relative.empty() && SameNameIgnoringCase(FromNativeName(name), kRemovalMarkName))
                continue;
            const std::string path = relative.empty() ? name : relative + '/' + name;
            struct stat status {};
            const CIOResult stated = io.StatAt(fd, name, status);
            if (!stated.Ok()) {
                // Gone already (a removal cut short took it).
                if (stated.Error() != ENOENT) Note(stated.Error());
                continue;
            }
            const auto found = recorded.find(path);
            if (found == recorded.end()) {
                Note(0);  // not recorded: added since
                continue;
            }
            if (!S_ISDIR(status.st_mode)) {
                const CIOResult removed = io.RemoveRecordedFile(fd, name, *found->second);
                // Another file in its place stays: the folder was changed.
                if (!removed.Ok() && removed.Error() != ENOENT)
                    Note(removed.Error() == kNotRecordedError ? 0 : removed.Error());
                continue;
            }
            if (found->second->kind != EEntryKind::Directory) {
                Note(0);
                continue;
            }
            CDescriptor folder;
            const CIOResult opened =
                io.OpenAt(fd, name, O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK, folder);
            if (!opened.Ok()) {
                Note(opened.Error() == ELOOP || opened.Error() == ENOTDIR ? 0 : opened.Error());
                continue;
            }
            // A medium, or a folder bound there, is nobody's to empty.
            if (IsMountPoint(fd, folder.Get())) {
                Note(EBUSY);
                continue;
            }
            // A read-only folder (kept from a TuneDeck) lets its members go
            // only once its owner may write it.
            if ((status.st_mode & S_IWUSR) == 0)
                (void)::fchmod(folder.Get(), (status.st_mode & 07777) | S_IRWXU);
            const bool before = changed || failure != 0;
            Walk(folder.Get(), path);
            if (!before && (changed || failure != 0)) continue;
            const CIOResult removed = io.RemoveEmptyFolderAt(fd, name);
            if (!removed.Ok())
                Note(removed.Error() == ENOTEMPTY || removed.Error() == EEXIST ? 0
                                                                               : removed.Error());
        }
    }
    bool changed = false;  // something not recorded stays
    int failure = 0;       // the first reason a step failed

private:
    void Note(int reason)
    {
        if (reason == 0)
            changed = true;
        else if (failure == 0)
            failure = reason;
    }
    ISetFolderIO& io;
    bool doneMarkFirst;
    std::map<std::string, const STuneDeckEntry*> recorded;
};

// Opens the folder at folder as a removal does: in the SET folder open at
// within (kByPath: by its path), never through a link.
CIOResult OpenRemoved(ISetFolderIO& io, const wxString& folder, int within, CDescriptor& opened)
{
    const std::string name = ToPath(WithoutTrailingSeparator(folder)).filename().string();
    constexpr int kFlags = O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK;
    return within == kByPath ? io.Open(WithoutTrailingSeparator(folder), kFlags, opened)
                             : io.OpenAt(within, name, kFlags, opened);
}

// Records into entries what the folder open at fd holds below relative, as
// a snapshot does (with digests, where asked: always where change times
// prove nothing), through descriptors; no mount point is entered. False
// (errno at the reason) when anything cannot be examined.
bool RecordOpenFolder(ISetFolderIO& io, int fd, const std::string& relative, bool changeTimes,
                      bool digests, std::vector<STuneDeckEntry>& entries)
{
    std::vector<std::string> names;
    if (!io.ListAt(fd, FromNativeName(relative), names).Ok()) return false;
    for (const std::string& name : names) {
        struct stat status {};
        if (!io.StatAt(fd, name, status).Ok()) return false;
        STuneDeckEntry entry =
            EntryOf(relative.empty() ? name : relative + '/' + name, status, changeTimes);
        if (entry.kind == EEntryKind::Directory) {
            entries.push_back(entry);
            CDescriptor folder;
            if (!io.OpenAt(fd, name, O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK, folder).Ok())
                return false;
            if (IsMountPoint(fd, folder.Get())) continue;
            if (!RecordOpenFolder(io, folder.Get(), entry.name, changeTimes, digests, entries))
                return false;
            continue;
        }
        if (digests && entry.kind == EEntryKind::RegularFile) {
            CDescriptor file;
            if (!io.OpenAt(fd, name, O_NOFOLLOW | O_NONBLOCK, file).Ok() ||
                !ReadOpenFile(file.Get(), SIZE_MAX, nullptr, &entry.digest))
                return false;
            entry.digestKept = true;
        }
        entries.push_back(entry);
    }
    return true;
}

}  // namespace

bool RecordRemoved(ISetFolderIO& io, const wxString& folder, int within,
                   std::vector<STuneDeckEntry>& entries)
{
    entries.clear();
    CDescriptor fd;
    if (!OpenRemoved(io, folder, within, fd).Ok()) return false;
    struct statfs medium {};
    if (!io.StatMedium(fd.Get(), folder, medium).Ok()) return false;
    const bool changeTimes =
        MediumNumbersOfType(static_cast<unsigned long>(medium.f_type)) == EMediumNumbers::Kept;
    if (RecordOpenFolder(io, fd.Get(), std::string(), changeTimes, !changeTimes, entries))
        return true;
    entries.clear();
    return false;
}

CIOResult MarkEntry(ISetFolderIO& io, int folder, const std::string& name, size_t limit,
                    const std::function<bool(const std::string& bytes)>& isMark,
                    STuneDeckEntry& entry)
{
    const CIOResult another = CIOResult::Failure(kNotRecordedError);
    // Not through a link, and never waiting on a pipe; closed on return
    // (FUSE keeps a removed file that is open under another name).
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
    // Its entry as read, with the digest of those bytes: proven again right
    // before it is unlinked, on any medium.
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
    // Nothing there is gone already.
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

CIOResult OpenInSet(ISetFolderIO& io, const wxString& folder, int within, CDescriptor& opened)
{
    return OpenRemoved(io, folder, within, opened);
}

ERemoval RemoveRecordedFolder(ISetFolderIO& io, const wxString& folder, int within,
                              const SRemovalMark& removal, bool write, wxString* keptIn)
{
    if (keptIn) *keptIn = folder;
    const wxString mark = JoinPath(folder, kRemovalMarkName);
    const std::string markName = ToNativeName(kRemovalMarkName);
    const auto failed = [](int reason) {
        errno = reason;
        return ERemoval::Failed;
    };
    CDescriptor fd;
    const CIOResult opened = OpenRemoved(io, folder, within, fd);
    if (!opened.Ok()) return failed(opened.Error());
    // The removal mark goes only while, right then, it is one (whole or
    // begun); anything else under its name stays, and so does the folder.
    const auto removalMark = [](const std::string& bytes) { return IsMarkBeginning(bytes, true); };
    bool marked = !write;
    bool cutGone = false;  // a cut mark went: the file under the name is this removal's
    if (write) {
        // A mark that was being written when a save was killed is of no use.
        cutGone = HoldsCutRemovalMark(io, folder);
        if (cutGone) {
            const CIOResult cut = RemoveMark(
                io, fd.Get(), markName, kMaxRemovalMarkSize, [](const std::string& bytes) {
                    SRemovalMark whole;
                    return IsMarkBeginning(bytes, true) && !ParseRemovalMark(bytes, whole);
                });
            // Another file under its name stays, and the removal goes on.
            if (!cut.Ok() && cut.Error() != kNotRecordedError) return failed(cut.Error());
        }
        const std::string text = RemovalMarkText(removal);
        marked = !text.empty() && io.WriteMark(mark, text, nullptr, within).Ok();
        // The mark's entry reaches the disk before anything goes (a folder
        // whose file system cannot flush it counts as flushed): a removal
        // whose mark may be lost is not begun.
        if (marked) {
            const CIOResult synced = io.Sync(folder, false, fd.Get());
            if (!synced.Ok()) return failed(synced.Error());
        }
    }
    struct stat status {};
    if (io.StatAt(fd.Get(), std::string(), status).Ok() && (status.st_mode & S_IWUSR) == 0)
        (void)::fchmod(fd.Get(), (status.st_mode & 07777) | S_IRWXU);
    // Without its mark (too wide, or its write failed) the removal still
    // takes only what was recorded, the done mark first: cut short, the
    // folder is never taken for a whole build.
    CProvingWalk walk(io, removal.entries, !marked);
    walk.Walk(fd.Get(), std::string());
    if (walk.changed) return ERemoval::Changed;
    if (walk.failure != 0) return failed(walk.failure);
    // What came in while it was walked stays, marked as it is.
    std::vector<std::string> names;
    const CIOResult listed = io.ListAt(fd.Get(), folder, names);
    if (!listed.Ok()) return failed(listed.Error());
    for (const std::string& name : names)
        if (!SameNameIgnoringCase(FromNativeName(name), kRemovalMarkName)) return ERemoval::Changed;
    // Emptied but for its mark, it takes a name of the editor's own before
    // the mark goes: no folder of the editor's is ever left unmarked under
    // a name a user may have chosen.
    wxString last = folder;
    const wxString set = wxFileName(WithoutTrailingSeparator(folder)).GetPath();
    if (!IsNumbered(wxFileName(WithoutTrailingSeparator(folder)).GetFullName(), kTemporaryName)) {
        wxString temporary;
        if (FreeMemberName(io, set, kTemporaryName, temporary, within).Ok() &&
            io.Rename(folder, JoinPath(set, temporary), within).Ok())
            last = JoinPath(set, temporary);
    }
    // A step that fails from here on leaves it under the name it took.
    if (keptIn) *keptIn = last;
    // The mark, in the folder walked (wherever it is named now): the file
    // recorded under its name where what was compared held one that this
    // removal did not replace, else a removal mark.
    const auto compared =
        std::find_if(removal.entries.begin(), removal.entries.end(),
                     [&](const STuneDeckEntry& entry) { return entry.name == markName; });
    const bool ownMark = write && (marked || cutGone);
    CIOResult markGone = compared != removal.entries.end() && !ownMark
                             ? io.RemoveRecordedFile(fd.Get(), markName, *compared)
                             : RemoveMark(io, fd.Get(), markName, kMaxRemovalMarkSize, removalMark);
    if (!markGone.Ok() && markGone.Error() == ENOENT) markGone = CIOResult();
    if (!markGone.Ok())
        return markGone.Error() == kNotRecordedError ? ERemoval::Changed : failed(markGone.Error());
    const fs::path lastPath = ToPath(WithoutTrailingSeparator(last));
    const CIOResult gone = io.RemoveEmptyFolderAt(within == kByPath ? AT_FDCWD : within,
                                                  within == kByPath ? lastPath.string()
                                                                    : lastPath.filename().string());
    if (gone.Ok()) return ERemoval::Removed;
    // Something came in since the walk: it stays, where it is now.
    return gone.Error() == ENOTEMPTY || gone.Error() == EEXIST ? ERemoval::Changed
                                                               : failed(gone.Error());
}

namespace {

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

// What the folder at path (looked up as in says) holds, recorded through
// descriptors as a snapshot records it, each file with its digest where
// digests is set or change times prove nothing there. Failed when anything
// cannot be examined.
CIOResult RecordHeld(ISetFolderIO& io, const wxString& path, const SInSet& in, bool digests,
                     STuneDeckSnapshot& held)
{
    held = STuneDeckSnapshot();
    CDescriptor fd;
    struct statfs medium {};
    const CIOResult opened = io.OpenInSet(in, path, O_DIRECTORY | O_NONBLOCK, fd);
    if (!opened.Ok()) return opened;
    const CIOResult stated = io.StatMedium(fd.Get(), path, medium);
    if (!stated.Ok()) return stated;
    const bool changeTimes =
        MediumNumbersOfType(static_cast<unsigned long>(medium.f_type)) == EMediumNumbers::Kept;
    held.state = STuneDeckSnapshot::EState::Present;
    const CIOResult recorded = CIOResult::OfCall(RecordOpenFolder(
        io, fd.Get(), std::string(), changeTimes, digests || !changeTimes, held.entries));
    if (!recorded.Ok()) held = STuneDeckSnapshot();
    return recorded;
}

// Whether a snapshot holds no file but marks at its top (and folders):
// what a folder made for a build holds, or one a removal emptied.
bool OnlyMarks(const STuneDeckSnapshot& snapshot)
{
    return std::all_of(snapshot.entries.begin(), snapshot.entries.end(),
                       [](const STuneDeckEntry& entry) {
                           return entry.kind == EEntryKind::Directory ||
                                  (entry.kind == EEntryKind::RegularFile &&
                                   entry.name.find('/') == std::string::npos &&
                                   IsMarkName(FromNativeName(entry.name)));
                       });
}

// Whether each file of a snapshot that holds no file but marks (OnlyMarks)
// is one as read now through the folder open at fd: a file under a mark's
// name whose bytes are not a mark's is another's, and keeps the folder. A
// removal then proves each file is still the one read.
bool MarksAreMarks(ISetFolderIO& io, int fd, const STuneDeckSnapshot& snapshot)
{
    return std::all_of(
        snapshot.entries.begin(), snapshot.entries.end(), [&](const STuneDeckEntry& entry) {
            if (entry.kind != EEntryKind::RegularFile) return true;
            STuneDeckEntry read;
            return MarkEntry(io, fd, entry.name, kMaxRemovalMarkSize, &BeginsAsAMark, read).Ok();
        });
}

// Whether name is that of a mark a build holds at its top: its build and
// done marks, the record of what its save made, a removal mark.
bool IsBuildMarkName(const wxString& name)
{
    return SameNameIgnoringCase(name, kBuildMarkName) ||
           SameNameIgnoringCase(name, kDoneMarkName) ||
           SameNameIgnoringCase(name, kWrittenMarkName) ||
           SameNameIgnoringCase(name, kRemovalMarkName);
}

// The marks at the top of an unfinished build (its snapshot build, open at
// fd), each as it is read now and only while its bytes are that mark: the
// build and done marks the build's own save mark (mark), whole or as a
// write of it cut short leaves it; the record of what its save made the
// very record read (written); a removal mark one, whole or cut short. A
// file under a mark's name that is no such mark is not gathered: it is not
// the save's. Failed when one cannot be read.
CIOResult GatherBuildMarks(ISetFolderIO& io, int fd, const STuneDeckSnapshot& build,
                           const SSaveMark& mark, const SWrittenRecord& written,
                           std::vector<STuneDeckEntry>& marks)
{
    const auto saveMark = [&,
                           begun = WrittenOrBegun(SaveMarkText(mark))](const std::string& bytes) {
        SSaveMark read;
        return begun(bytes) || (ParseSaveMark(bytes, read) && read == mark);
    };
    const auto record = [&](const std::string& bytes) {
        SWrittenRecord read;
        return ParseWrittenRecord(bytes, read) && read == written;
    };
    const auto removal = [](const std::string& bytes) { return IsMarkBeginning(bytes, true); };
    for (const STuneDeckEntry& entry : build.entries) {
        const wxString name = FromNativeName(entry.name);
        if (entry.kind != EEntryKind::RegularFile || entry.name.find('/') != std::string::npos ||
            !IsBuildMarkName(name))
            continue;
        const bool isRecord = SameNameIgnoringCase(name, kWrittenMarkName);
        const bool isRemoval = SameNameIgnoringCase(name, kRemovalMarkName);
        STuneDeckEntry read;
        const CIOResult gathered = MarkEntry(
            io, fd, entry.name, isRecord || isRemoval ? kMaxRemovalMarkSize : kMaxMarkSize,
            isRecord    ? std::function<bool(const std::string&)>(record)
            : isRemoval ? std::function<bool(const std::string&)>(removal)
                        : std::function<bool(const std::string&)>(saveMark),
            read);
        if (gathered.Ok())
            marks.push_back(read);
        else if (gathered.Error() != ENOENT && gathered.Error() != kNotRecordedError)
            return gathered;
    }
    return CIOResult();
}

// Whether an unfinished build (its snapshot) holds nothing but what its
// save made there as the save's record names it (written), each file as
// it was made, and its marks at its top as gathered (marks); folders go
// only once empty. Nothing under a mark's name is a save's unless it is
// that mark or the record names it.
bool HoldsOnlyWhatASaveWrote(const STuneDeckSnapshot& build,
                             const std::vector<STuneDeckEntry>& written,
                             const std::vector<STuneDeckEntry>& marks)
{
    std::map<std::string, const STuneDeckEntry*> made;
    for (const STuneDeckEntry& entry : written) made.emplace(entry.name, &entry);
    return std::all_of(
        build.entries.begin(), build.entries.end(), [&](const STuneDeckEntry& entry) {
            if (entry.kind == EEntryKind::Directory) return true;
            if (std::any_of(marks.begin(), marks.end(),
                            [&](const STuneDeckEntry& mark) { return mark.name == entry.name; }))
                return true;
            const auto found = made.find(entry.name);
            return found != made.end() && *found->second == entry;
        });
}

// What a removal of an unfinished build takes: what its save made there as
// the record names it, its marks as gathered (each proven again as it
// goes), and its folders.
std::vector<STuneDeckEntry> MadeByItsSave(const STuneDeckSnapshot& build,
                                          const std::vector<STuneDeckEntry>& written,
                                          const std::vector<STuneDeckEntry>& marks)
{
    std::vector<STuneDeckEntry> entries = written;
    entries.insert(entries.end(), marks.begin(), marks.end());
    for (const STuneDeckEntry& entry : build.entries)
        if (entry.kind == EEntryKind::Directory) entries.push_back(entry);
    return entries;
}

// A folder of a copy's name that an earlier save left: a whole build, or a
// removal of the editor's own begun, with what it held (its fingerprint,
// and what a removal would take) and what its marks say.
struct SReplacedCandidate {
    wxString path;
    SFolderMarks marks;
    std::string fingerprint;
    bool removing = false;  // its removal was begun: no copy to offer
    bool numbered = true;   // its marks tell the number of its save
    SRemovalMark removal;   // what its removal takes
};

// The folders that may be TuneDecks earlier saves replaced, in the SET as
// in says.
std::vector<SReplacedCandidate> FindCandidates(ISetFolderIO& io, const SInSet& in,
                                               const wxString& old)
{
    std::vector<wxString> names;
    // What cannot be listed is said when the leftovers are cleared.
    if (!ListFolderInSet(io, in, names).Ok()) return {};
    std::sort(names.begin(), names.end());
    std::vector<SReplacedCandidate> found;
    for (const wxString& name : names) {
        const wxString path = JoinPath(in.set, name);
        if (path == old || !IsLeftoverName(name) ||
            EntryKindInSet(io, in.set, path, in.within) != EEntryKind::Directory)
            continue;
        SRemovalMark removing;
        SFolderIdentity identity;
        if (!FolderIdentity(io, path, identity, in).Ok()) continue;
        // A removal renames the folder it emptied to "TuneDeck.tmp*" before
        // its mark goes.
        if (ReadRemovalMark(io, path, removing, in) == EMarkFile::Present) {
            // A removal begun of the editor's own still tells what the
            // folder held and replaced, though its build marks may be gone.
            if (!IsSameFolder(removing.folder, identity) || removing.holds.empty()) continue;
            // Member by member: GCC 12 takes the marks of an aggregate
            // initialiser for unset on its way out (-Wmaybe-uninitialized).
            SReplacedCandidate candidate;
            candidate.path = path;
            candidate.fingerprint = removing.holds;
            candidate.removing = true;
            candidate.numbered = false;
            candidate.removal = removing;
            candidate.marks.state = ESaveMarks::Complete;
            candidate.marks.mark.folder = removing.folder;
            // (A removal mark of an earlier version does not say what the
            // build replaced; its build marks do until they go.)
            const SFolderMarks built = ReadFolderMarks(io, path, in);
            const bool whole = built.state == ESaveMarks::Complete;
            candidate.marks.mark.replaces = !removing.replaces.empty() ? removing.replaces
                                            : whole                    ? built.mark.replaces
                                                                       : std::string();
            // Its save's number, while its build marks tell it.
            candidate.marks.mark.number = whole ? built.mark.number : 0;
            candidate.numbered = whole;
            candidate.marks.ownership = EFolderOwnership::Proven;
            candidate.marks.own = true;
            found.push_back(candidate);
            continue;
        }
        if (!IsCopyName(name)) continue;
        const SFolderMarks marks = ReadFolderMarks(io, path, in);
        if (marks.state != ESaveMarks::Complete) continue;
        // What it holds now, recorded once: its fingerprint is compared with
        // what its successor replaced, and its removal takes exactly that.
        STuneDeckSnapshot snapshot;
        if (!RecordHeld(io, path, in, false, snapshot).Ok()) continue;
        // A removal mark being written when a save was killed: nothing was
        // removed yet, the folder is whole.
        found.push_back({path, marks, SnapshotFingerprint(snapshot),
                         HoldsCutRemovalMark(io, path, in), true,
                         RemovalOf(identity, snapshot, marks.mark.replaces)});
    }
    return found;
}

bool Contains(const std::vector<wxString>& paths, const wxString& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

SLeftoverDecision Keep(EKeptBecause because, int reason)
{
    return {ELeftoverAction::KeepAndName, because, reason};
}

SLeftoverDecision Act(ELeftoverAction action) { return {action, EKeptBecause::Unexamined, 0}; }

// The mark an earlier version wrote into the folder at folder (looked up
// as in says), a TuneDeck a restore put aside, as it is now (what a removal
// records of a file): false when there is none, or it cannot be examined.
bool ReadKeptMarkEntry(ISetFolderIO& io, const wxString& folder, const SInSet& in,
                       STuneDeckEntry& entry)
{
    SFolderIdentity beside;
    CDescriptor mark;
    struct stat status {};
    struct statfs medium {};
    if (!io.OpenInSet(in, JoinPath(folder, kKeptMarkName), O_NONBLOCK, mark).Ok() ||
        !io.StatAt(mark.Get(), std::string(), status).Ok() || !S_ISREG(status.st_mode) ||
        !io.StatMedium(mark.Get(), folder, medium).Ok())
        return false;
    const bool changeTimes =
        MediumNumbersOfType(static_cast<unsigned long>(medium.f_type)) == EMediumNumbers::Kept;
    entry = EntryOf(ToNativeName(kKeptMarkName), status, changeTimes);
    if (!changeTimes) {
        if (!ReadOpenFile(mark.Get(), SIZE_MAX, nullptr, &entry.digest)) return false;
        entry.digestKept = true;
    }
    // Read after it was recorded: what goes is what was read, or nothing.
    return ReadKeptMark(io, folder, beside, in) == EMarkFile::Present;
}

// A folder no rule removes or names: left alone, but for the TuneDeck a
// restore put aside, which is the user's to move and named until then.
SLeftoverDecision LeftAlone(const SLeftoverFacts& facts)
{
    if (facts.kept == EMarkFile::Present) return Keep(EKeptBecause::RestoredAside, 0);
    return {};
}

}  // namespace

SLeftoverDecision Judge(const SLeftoverFacts& facts)
{
    if (!facts.leftoverName) return {};
    // What cannot be examined may be a complete copy.
    if (facts.kind == EEntryKind::Unknown) return Keep(EKeptBecause::Unexamined, facts.unexamined);
    if (facts.kind != EEntryKind::Directory) return {};
    if (facts.unexamined != 0 || facts.removal == EMarkFile::Unknown ||
        facts.marks == ESaveMarks::Unknown || facts.kept == EMarkFile::Unknown)
        return Keep(EKeptBecause::Unexamined, facts.unexamined);
    const bool removalPresent = facts.removal == EMarkFile::Present;
    if (removalPresent && facts.removalOwnership == EFolderOwnership::Proven) {
        // A removal goes on only over what it recorded, file by file.
        if (facts.removalRecorded) return Act(ELeftoverAction::ResumeRemoval);
        if (facts.onlyMarks) return Act(ELeftoverAction::RemoveTemporary);
        return Keep(EKeptBecause::RemovalUnrecorded, 0);
    }
    if (facts.superseded) return Act(ELeftoverAction::RemoveSuperseded);
    // A folder made for a build holds nothing but a mark (or nothing yet)
    // until it takes the build's name.
    const bool madeForABuild = facts.temporaryName && facts.onlyMarks;
    if (facts.marks == ESaveMarks::None && !removalPresent && !facts.cutRemoval && !madeForABuild)
        return LeftAlone(facts);  // no folder of the editor's saves
    // A save builds it still.
    if (facts.running == EBuildRunning::Running) return {};
    // A build whose run cannot be examined may be written still: it is not
    // taken for stopped.
    if (facts.running == EBuildRunning::Unknown)
        return Keep(EKeptBecause::RunUnexamined, facts.runUnexamined);
    if (madeForABuild) return Act(ELeftoverAction::RemoveTemporary);
    const bool removalBegun = removalPresent || facts.cutRemoval;
    const EFolderOwnership ownership = removalPresent ? facts.removalOwnership : facts.ownership;
    // A copy the user made of a marked folder, where the medium tells.
    if (ownership == EFolderOwnership::Disproven) return LeftAlone(facts);
    // Nothing but marks: nothing is lost with it, whoever made it. (Equal
    // bytes are no proof: a user's backup holds exactly those.)
    if (facts.onlyMarks) return Act(ELeftoverAction::RemoveTemporary);
    if (facts.marks == ESaveMarks::Complete && !removalBegun) {
        // A TuneDeck a save replaced, where nothing proves it the editor's
        // own; any other whole build is for opening to offer.
        if (facts.earlier) return Keep(EKeptBecause::SupersededUnproven, 0);
        return LeftAlone(facts);
    }
    if (ownership == EFolderOwnership::Proven) {
        // Where no lock tells, the save that built it may run still.
        if (facts.running == EBuildRunning::Untold) return Keep(EKeptBecause::BuildingUntold, 0);
        // Only what its save recorded making there is the save's.
        if (!facts.writesRecorded)
            return Keep(EKeptBecause::WritesUnrecorded, facts.writesUnexamined);
        if (!facts.onlyWhatASaveWrites) return Keep(EKeptBecause::Filled, 0);
        return Act(ELeftoverAction::RemoveUnfinished);
    }
    if (removalBegun) return Keep(EKeptBecause::RemovalUnproven, 0);
    if (facts.running == EBuildRunning::Untold) return Keep(EKeptBecause::UnfinishedUntold, 0);
    return Keep(EKeptBecause::UnfinishedUnproven, 0);
}

wxString KeptLine(const wxString& path, EKeptBecause because)
{
    const wxString shown = wxS("The folder '") + DisplayPath(path) + wxS("'");
    const wxString unproven = wxS(": nothing on this medium proves that the editor made it there "
                                  "(it may be a copy), so it was kept");
    switch (because) {
    case EKeptBecause::Unexamined:
        return shown + wxS(" that an interrupted save left could not be examined, so it was kept");
    case EKeptBecause::RunUnexamined:
        return shown + wxS(" holds a TuneDeck that a save wrote; whether that save still runs "
                           "could not be examined, so it was kept");
    case EKeptBecause::Filled:
        return shown + wxS(" that an interrupted save left holds files that the save did not put "
                           "there, so it was kept");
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
    }
    return shown;
}

CLeftovers::CLeftovers(ISetFolderIO& setIO, const wxString& setFolder, std::vector<wxString>& lines,
                       const CSetLock* lock)
    : io(setIO), set(setFolder), leftBehind(lines), setLock(lock)
{}

void CLeftovers::Survey(const wxString& old, const STuneDeckMarks& oldMarks,
                        const wxString& tuneDeck)
{
    if (surveyed) return;
    surveyed = true;
    const SInSet in{set, setLock ? setLock->Folder() : kByPath};
    const std::vector<SReplacedCandidate> candidates = FindCandidates(io, in, old);
    // The TuneDecks the SET held before this save, newest first: the one it
    // replaced, and those that earlier saves replaced but were interrupted
    // before they removed them (each exactly what its successor was made
    // to replace, not proven a copy, not one a restore put aside beside
    // it). Those proven the editor's own, with a successor proven so, go
    // with this save; the others are named.
    std::vector<STuneDeckMarks> chain;
    // Whether a build is offered beside each can be told (not beside a
    // removal begun whose build marks went).
    std::vector<bool> told;
    if (!old.empty()) {
        chain.push_back(oldMarks);
        told.push_back(true);
    }
    std::vector<bool> replaced(candidates.size(), false);
    for (size_t link = 0; link < chain.size(); ++link) {
        const SFolderMarks successor = chain[link].marks;
        if (successor.state != ESaveMarks::Complete ||
            successor.ownership == EFolderOwnership::Disproven)
            continue;
        for (size_t k = 0; k < candidates.size(); ++k) {
            const SReplacedCandidate& leftover = candidates[k];
            if (replaced[k] || leftover.marks.ownership == EFolderOwnership::Disproven ||
                leftover.fingerprint.empty() || leftover.fingerprint != successor.mark.replaces)
                continue;
            // A TuneDeck a restore put aside is the user's, whatever was
            // made to replace it: the record of the SET names it (or the
            // mark an earlier version wrote into it, beside that build).
            SFolderIdentity beside;
            const EMarkFile kept = ReadKeptMark(io, leftover.path, beside, in);
            if (kept == EMarkFile::Unknown ||
                (kept == EMarkFile::Present &&
                 (!successor.mark.folder || beside == *successor.mark.folder)) ||
                RecordedAside(io, leftover.path, in) != EMarkFile::Absent)
                continue;
            replaced[k] = true;
            if (successor.own && leftover.marks.own)
                superseded.emplace_back(leftover.path, leftover.removal);
            else
                earlier.push_back(leftover.path);
            chain.push_back({leftover.fingerprint, leftover.marks});
            told.push_back(leftover.numbered);
        }
    }
    // Those proven the editor's own go now, the oldest first: each stays
    // until every TuneDeck before it is gone, so that a save killed at any
    // step leaves whole the chain from the TuneDeck to each that is left.
    for (auto it = superseded.rbegin(); it != superseded.rend(); ++it) {
        Carry(it->first, Judge(it->first, wxFileName(it->first).GetFullName(), tuneDeck));
        carried.push_back(it->first);
    }
    // A whole build that opening offered beside one of those TuneDecks is
    // not put out of reach without a word: it is named, and, unless it is
    // proven a copy, marked to be offered on.
    for (size_t k = 0; k < candidates.size(); ++k) {
        const SReplacedCandidate& build = candidates[k];
        if (replaced[k] || build.removing ||
            ReadOfferedMark(io, build.path, in) != EMarkFile::Absent)
            continue;
        bool offered = false;
        for (size_t link = 0; link < chain.size() && !offered; ++link)
            offered = told[link] &&
                      OffersBeside(io, build.path, build.marks, build.fingerprint, chain[link]);
        if (!offered) continue;
        // Nor is a build a save still writes, or one whose run cannot be
        // examined: opening does not offer it (Judge names the latter).
        const EBuildRunning run = BuildRunning(io, build.path, in).value;
        if (run == EBuildRunning::Running || run == EBuildRunning::Unknown) continue;
        const wxString line = wxS("A save that was interrupted left a complete copy of the "
                                  "TuneDeck in '") +
                              DisplayPath(build.path) + wxS("', which this save did not replace");
        // A copy of a build (the user's) is written into by no save.
        int reason = 0;
        if (build.marks.ownership != EFolderOwnership::Disproven) {
            const CIOResult offered =
                io.WriteMark(JoinPath(build.path, kOfferedMarkName), OfferedMarkText(), nullptr,
                             setLock ? setLock->Folder() : kByPath);
            if (offered.Ok()) {
                leftBehind.push_back(line + wxS(": it is kept, and opening offers it again."));
                continue;
            }
            reason = offered.Error();
        }
        leftBehind.push_back(WithReason(line + wxS(": it is kept"), reason));
    }
}

SLeftoverJudgement CLeftovers::Judge(const wxString& path, const wxString& name, const wxString&)
{
    SLeftoverFacts facts;
    SLeftoverJudgement judgement;
    facts.leftoverName = IsLeftoverName(name);
    facts.temporaryName = IsNumbered(name, kTemporaryName);
    const auto judged = [&] {
        const SLeftoverDecision decision = ::Judge(facts);
        judgement.action = decision.action;
        if (decision.action == ELeftoverAction::KeepAndName) {
            judgement.line = KeptLine(path, decision.because);
            judgement.reason = decision.reason;
        }
        judgement.keptMark = judgement.keptMark &&
                             decision.action == ELeftoverAction::KeepAndName &&
                             decision.because == EKeptBecause::RestoredAside;
        return judgement;
    };
    if (!facts.leftoverName) return judged();
    // Every fact is looked at in the SET folder the save holds, where its
    // renames go, whatever the SET's path names by then.
    const SInSet in{set, setLock ? setLock->Folder() : kByPath};
    struct stat status {};
    const CIOResult stated =
        path.empty() ? CIOResult() : io.StatInSet(in.set, path, in.within, status);
    facts.kind = path.empty() ? EEntryKind::Missing : KindFound(stated, status);
    facts.unexamined = stated.Error();
    if (facts.kind != EEntryKind::Directory) return judged();
    facts.unexamined = 0;
    const auto unexamined = [&](int reason) {
        facts.unexamined = reason != 0 ? reason : EIO;
        return judged();
    };
    const CIOResult identified = FolderIdentity(io, path, judgement.identity, in);
    if (!identified.Ok()) return unexamined(identified.Error());
    SRemovalMark removing;
    errno = 0;
    facts.removal = ReadRemovalMark(io, path, removing, in);
    if (facts.removal == EMarkFile::Unknown) return unexamined(errno);
    if (facts.removal == EMarkFile::Present) {
        facts.removalOwnership = CompareIdentity(removing.folder, judgement.identity);
        facts.removalRecorded = removing.recorded;
        if (facts.removalOwnership == EFolderOwnership::Proven && removing.recorded)
            judgement.removal = removing;
    }
    for (const auto& replaced : superseded)
        if (replaced.first == path) {
            facts.superseded = true;
            judgement.removal = replaced.second;
        }
    facts.earlier = Contains(earlier, path);
    const SFolderMarks marks = ReadFolderMarks(io, path, in);
    if (marks.state == ESaveMarks::Unknown) return unexamined(marks.error);
    facts.marks = marks.state;
    facts.ownership = marks.ownership;
    facts.cutRemoval = HoldsCutRemovalMark(io, path, in);
    errno = 0;
    facts.kept = ReadPutAside(io, path, in);
    if (facts.kept == EMarkFile::Unknown) return unexamined(errno);
    judgement.keptMark = ReadKeptMarkEntry(io, path, in, judgement.keptMarkEntry);
    const TIOAnswer<EBuildRunning> run = BuildRunning(io, path, in);
    facts.running = run.value;
    facts.runUnexamined = run.error;
    // A folder without a mark of the editor's is left alone unless it was
    // made for a build: what it holds matters to nothing else.
    const bool marked =
        facts.marks != ESaveMarks::None || facts.removal == EMarkFile::Present || facts.cutRemoval;
    if (!marked && !facts.temporaryName) return judged();
    // What it holds: what a removal of it may take, and what is told of
    // it; each file with its digest but in a whole build (which is only
    // ever left, named or offered), to tell the members a build kept from
    // the TuneDeck.
    const bool whole = facts.marks == ESaveMarks::Complete && !facts.cutRemoval &&
                       facts.removal != EMarkFile::Present;
    STuneDeckSnapshot held;
    const CIOResult recorded = RecordHeld(io, path, in, !whole, held);
    if (!recorded.Ok()) return marked ? unexamined(recorded.Error()) : judged();
    facts.onlyMarks = OnlyMarks(held);
    // What its save made there, as the record in it says, when the record
    // is of this very folder; read, as its marks are, in the folder held
    // open in the SET the save holds.
    SWrittenRecord written;
    std::vector<STuneDeckEntry> ownMarks;
    CDescriptor fd;
    STuneDeckEntry record;
    CIOResult read = io.OpenInSet(in, path, O_RDONLY | O_DIRECTORY | O_NONBLOCK, fd);
    if (read.Ok())
        read = MarkEntry(
            io, fd.Get(), ToNativeName(kWrittenMarkName), kMaxRemovalMarkSize,
            [&](const std::string& bytes) {
                return ParseWrittenRecord(bytes, written) &&
                       CompareIdentity(written.folder, judgement.identity) ==
                           EFolderOwnership::Proven;
            },
            record);
    // Only marks by their names, and by their bytes too.
    if (facts.onlyMarks) facts.onlyMarks = fd.IsOpen() && MarksAreMarks(io, fd.Get(), held);
    facts.writesRecorded = read.Ok();
    if (!read.Ok() && read.Error() != ENOENT && read.Error() != kNotRecordedError)
        facts.writesUnexamined = read.Error();
    if (facts.writesRecorded && marks.state != ESaveMarks::None) {
        const CIOResult gathered =
            GatherBuildMarks(io, fd.Get(), held, marks.mark, written, ownMarks);
        if (!gathered.Ok()) {
            facts.unexamined = gathered.Error();
            return judged();
        }
        facts.onlyWhatASaveWrites = HoldsOnlyWhatASaveWrote(held, written.entries, ownMarks);
    }
    const std::string replaces =
        marks.state == ESaveMarks::Complete ? marks.mark.replaces : std::string();
    if (!facts.superseded && judgement.removal.entries.empty()) {
        judgement.removal = RemovalOf(judgement.identity, held, replaces);
        // An unfinished build goes only as its save made it.
        if (facts.onlyWhatASaveWrites)
            judgement.removal.entries = MadeByItsSave(held, written.entries, ownMarks);
    }
    return judged();
}

void CLeftovers::Clear(const wxString& old, const STuneDeckMarks& oldMarks,
                       const wxString& tuneDeck)
{
    Survey(old, oldMarks, tuneDeck);
    std::vector<wxString> names;
    // The SET folder the save holds, where its renames go.
    if (!ListFolderInSet(io, {set, setLock ? setLock->Folder() : kByPath}, names).Ok()) {
        const int reason = errno;
        leftBehind.push_back(WithReason(wxS("The SET folder '") +
                                            DisplayPath(WithTrailingSeparator(set)) +
                                            wxS("' could not be searched for folders that "
                                                "interrupted saves left"),
                                        reason));
        return;
    }
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        const wxString path = JoinPath(set, name);
        if (path == old || path == tuneDeck) continue;
        if (!Contains(carried, path)) Carry(path, Judge(path, name, tuneDeck));
    }
}

void CLeftovers::Carry(const wxString& path, const SLeftoverJudgement& judgement)
{
    const auto stays = [](const wxString& where) {
        return wxS("The folder '") + DisplayPath(where) +
               wxS("' that an interrupted save left could not be removed");
    };
    const wxString changed =
        wxS("The folder '") + DisplayPath(path) + wxS("' that an interrupted save left");
    switch (judgement.action) {
    case ELeftoverAction::Leave: break;
    case ELeftoverAction::KeepAndName:
        leftBehind.push_back(WithReason(judgement.line, judgement.reason));
        if (judgement.keptMark) MoveKeptMark(path, judgement.keptMarkEntry);
        break;
    case ELeftoverAction::ResumeRemoval:
        // Over the entries its own mark records.
        (void)Remove(path, judgement.removal, false, stays, changed);
        break;
    case ELeftoverAction::RemoveTemporary:
        // Nothing but marks: no removal mark is needed to tell it.
        (void)Remove(path, judgement.removal, false, stays, changed);
        break;
    case ELeftoverAction::RemoveSuperseded:
    case ELeftoverAction::RemoveUnfinished:
        (void)Remove(path, judgement.removal, true, stays, changed);
        break;
    }
}

bool CLeftovers::Remove(const wxString& folder, const SRemovalMark& removal, bool write,
                        const std::function<wxString(const wxString& where)>& line,
                        const wxString& changed)
{
    errno = 0;
    wxString keptIn;
    const ERemoval removed = RemoveRecordedFolder(io, folder, setLock ? setLock->Folder() : kByPath,
                                                  removal, write, &keptIn);
    const int reason = errno;
    if (removed == ERemoval::Removed) return true;
    if (removed == ERemoval::Changed)
        leftBehind.push_back(changed +
                             wxS(" was changed while it was removed, so it was kept in '") +
                             DisplayPath(keptIn) + wxS("'"));
    else
        leftBehind.push_back(WithReason(line(keptIn), reason));
    // Named as it is now, it is not judged again under that name.
    carried.push_back(keptIn);
    return false;
}

void CLeftovers::MoveKeptMark(const wxString& folder, const STuneDeckEntry& mark)
{
    // The fact goes into the SET's record first: a save killed between the
    // two steps leaves it said twice, never lost.
    const int within = setLock ? setLock->Folder() : kByPath;
    std::vector<SAsideFolder> before;
    std::vector<wxString> dropped;
    if (!RecordPutAside(io, set, within, folder, folder, before, dropped)) return;
    for (const wxString& each : dropped) leftBehind.push_back(AsideDroppedLine(set, each));
    CDescriptor fd;
    // Only the file read goes: anything put under its name since stays.
    if (OpenRemoved(io, folder, within, fd).Ok())
        (void)io.RemoveRecordedFile(fd.Get(), mark.name, mark);
}
