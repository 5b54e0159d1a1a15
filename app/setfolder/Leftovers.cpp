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

// Where the folder open at fd is now, as a save names it: in the folder
// open at parent (which the save names parentPath), by its name there;
// elsewhere, by its path; otherwise (gone, or out of reach) as known.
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
// each folder only once it is empty; what stays is noted, and so are the
// names at the top of the folder that stay.
class CProvingWalk {
public:
    CProvingWalk(ISetFolderIO& setIO, const SRemovalMark& removal, bool doneFirst)
        : io(setIO), doneMarkFirst(doneFirst), editorsFolders(removal.editorsFolders)
    {
        for (const STuneDeckEntry& entry : removal.entries) recorded.emplace(entry.name, &entry);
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
        const size_t notedBefore = notes;
        for (const std::string& name : names) {
            if (relative.empty() && IsRemovalMark(name)) continue;
            const size_t before = notes;
            Take(fd, relative, name);
            if (relative.empty() && notes != before) staying.push_back(name);
        }
        // A folder given its owner's write bit to be emptied, that stays
        // because something else stays in it, gets its mode back: a
        // read-only folder is never left writable by a removal cut short.
        if (openedToOwner.erase(fd) != 0 && notes != notedBefore) {
            const CIOResult denied = io.SetOwnerWrite(fd, false);
            if (!denied.Ok()) Note(denied.Error());
        }
    }
    // The names at the top that stay, where something else the folder held
    // as recorded is gone (by this walk or by a removal before it);
    // nothing where all it held stays.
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
    // Takes the entry name of the folder open at fd (relative below the
    // folder removed) while it is the one recorded.
    void Take(int fd, const std::string& relative, const std::string& name)
    {
        const std::string path = relative.empty() ? name : relative + '/' + name;
        struct stat status {};
        const CIOResult stated = io.StatAt(fd, name, status);
        if (!stated.Ok()) {
            // Gone already (a removal cut short took it).
            if (stated.Error() != ENOENT) Note(stated.Error());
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
        if (!removed.Ok())
            Note(removed.Error() == ENOTEMPTY || removed.Error() == EEXIST ||
                         removed.Error() == kNotRecordedError
                     ? 0
                     : removed.Error());
    }
    // Whether the folder open at fd (relative below the folder removed),
    // which refused (error) to let go of an entry just proven the one
    // recorded, was given its owner's write bit back to let it go: only a
    // folder a save is recorded making (a folder the user made keeps its
    // mode, and what it holds), only where that bit was what it lacked,
    // and on that very descriptor.
    bool OpenedToOwner(int fd, const std::string& relative, int error)
    {
        if (editorsFolders.count(relative) == 0 || error != EACCES) return false;
        struct stat status {};
        if (!io.StatAt(fd, std::string(), status).Ok() || !S_ISDIR(status.st_mode) ||
            (status.st_mode & S_IWUSR) != 0 || !io.SetOwnerWrite(fd, true).Ok())
            return false;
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
    const std::set<std::string>& editorsFolders;
    std::map<std::string, const STuneDeckEntry*> recorded;
    size_t notes = 0;  // what stays, counted as noted
    std::vector<std::string> staying;
    // The folders being walked (by descriptor) that this walk gave their
    // owner's write bit.
    std::set<int> openedToOwner;
};

// The words of what stays in a folder a removal could not take whole:
// names, at its top, where the rest of it went.
wxString StayingWords(const std::vector<wxString>& names)
{
    // A few names, and how many more: a folder a failing medium kept whole
    // makes no line of thousands.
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
// a snapshot does (with digests, where asked: always where change times
// prove nothing), through descriptors; no mount point is entered. Failed,
// with the reason, when anything cannot be examined.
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

namespace {

// How a step of a removal ends it (the folder staying where it is), or
// nothing where the removal goes on.
using TRemovalEnd = std::optional<TIOResultOf<ERemoval>>;

TIOResultOf<ERemoval> RemovalFailed(const CIOResult& reason) { return {ERemoval::Failed, reason}; }

const TIOResultOf<ERemoval> kRemovalChanged{ERemoval::Changed};
const TIOResultOf<ERemoval> kRemovalMoved{ERemoval::Moved};

// A folder being removed: held open, in the folder that holds it (held
// too), under the name this removal last gave it there.
struct SRemovedFolder {
    int parent = -1;
    wxString set;  // the path of the folder that holds it
    CDescriptor fd;
    wxString last;  // its path as this removal last named it
    std::string lastName;
};

// The removal mark: a mark a killed save cut short is of no use and goes
// (cutGone); then the mark is created in the folder held, whatever its
// name holds by now, and its entry reaches the disk before anything goes
// (a folder whose file system cannot flush it counts as flushed). A mark
// that is too wide, or whose write failed, leaves marked false: the
// removal goes on without it.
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

// Empties the folder of what was recorded (the done mark first, so that a
// folder cut short is never taken for a whole build; without a removal
// mark, proven file by file); what came in while it was walked stays, and
// so does the folder (the names at its top that stay in staying, where
// the rest of it went).
TRemovalEnd EmptyRecorded(ISetFolderIO& io, const SRemovedFolder& folder, const wxString& path,
                          const SRemovalMark& removal, bool marked, std::vector<wxString>* staying)
{
    CProvingWalk walk(io, removal, !marked);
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

// Emptied but for its mark, the folder takes a name of the editor's own
// before the mark goes: no folder of the editor's is ever left unmarked
// under a name a user may have chosen. The name is checked to be the
// folder walked just before, and the rename to have moved it just after;
// where another folder took its name in between and the rename moved that
// one, it goes back (where it went is told in another), and the folder
// walked stays where it is.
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
    // Where the look after could not confirm it, it is where the rename put
    // it all the same: its rmdir is checked.
    case ERenamedHeld::Renamed:
    case ERenamedHeld::Unconfirmed:
        folder.last = to;
        folder.lastName = ToNativeName(temporary);
        return std::nullopt;
    // Moved away (another folder may stand under its name): it stays where
    // it is, marked as it is.
    case ERenamedHeld::NotHeld: return kRemovalMoved;
    // A rename that failed leaves it under its name: its rmdir is checked.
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

// The mark, in the folder walked (wherever it is named now): the file
// recorded under its name where what was compared held one that this
// removal did not replace (ownMark false), else a removal mark, only while
// right then it is one (whole or begun); anything else under its name
// stays, and so does the folder. Then the folder, while its name is still
// it.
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
    // Something came in since the walk, or another folder stands under its
    // name: it stays, where it is now.
    return gone.Error() == ENOTEMPTY || gone.Error() == EEXIST || gone.Error() == kNotRecordedError
               ? kRemovalChanged
               : RemovalFailed(gone);
}

}  // namespace

TIOResultOf<ERemoval> RemoveRecordedFolder(ISetFolderIO& io, const CHeldFolder& set,
                                           const wxString& folder, int held,
                                           const SRemovalMark& removal, bool write,
                                           wxString* keptIn, SFolderMovedInstead* another,
                                           std::vector<wxString>* staying)
{
    const int within = set.Fd();
    if (keptIn) *keptIn = folder;
    if (another) *another = SFolderMovedInstead();
    if (staying) staying->clear();
    // Every act goes on what was checked: the folder held open, and the
    // folder that holds it (the SET the save holds) for its renames and its
    // rmdir.
    SRemovedFolder removed;
    removed.set = wxFileName(WithoutTrailingSeparator(folder)).GetPath();
    removed.parent = within;
    removed.fd.Reset(::dup(held));
    if (!removed.fd.IsOpen()) return RemovalFailed(CIOResult::Failure(errno));
    removed.last = folder;
    removed.lastName = LastPart(folder);
    // Where it stays: the folder held, where it is now.
    const auto stays = [&](const TIOResultOf<ERemoval>& how) {
        if (keptIn)
            *keptIn = WhereHeld(removed.parent, removed.set, removed.fd.Get(),
                                how.value == ERemoval::Moved ? wxString() : removed.last);
        return how;
    };
    // Nothing is written into, or removed from, a folder that its name no
    // longer holds: the folder held was moved away (another may stand
    // under its name), and it stays where it went.
    const TIOResultOf<bool> named = NameHolds(io, removed.parent, removed.lastName, held);
    if (!named.value && named.Error() != 0 && named.Error() != ENOENT)
        return RemovalFailed(named.result);
    if (!named.value) return stays(kRemovalMoved);
    bool marked = !write;
    bool cutGone = false;  // a cut mark went: the file under the name is this removal's
    TRemovalEnd end;
    if (write) end = WriteRemovalMark(io, removed, folder, removal, marked, cutGone);
    if (!end) end = EmptyRecorded(io, removed, folder, removal, marked, staying);
    if (!end) end = TakeEditorsName(io, removed, another);
    if (end) return stays(*end);
    const TIOResultOf<ERemoval> done =
        RemoveMarkAndFolder(io, removed, removal, write && (marked || cutGone));
    return done.value == ERemoval::Removed ? done : stays(done);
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

// What the folder holds, recorded through descriptors (its own opened anew
// through the one held) as a snapshot records it, each file with its
// digest where digests is set or change times prove nothing there. Failed
// when anything cannot be examined.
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

// What an unfinished build (its snapshot) holds besides what its save
// made there as the save's record names it (written), each file as it was
// made, and its marks at its top as gathered (marks): the names of those
// entries. Folders go only once empty. Nothing under a mark's name is a
// save's unless it is that mark or the record names it. None: the build
// holds nothing but what its save wrote.
std::vector<std::string> NotWrittenByItsSave(const STuneDeckSnapshot& build,
                                             const std::vector<STuneDeckEntry>& written,
                                             const std::vector<STuneDeckEntry>& marks)
{
    std::map<std::string, const STuneDeckEntry*> made;
    for (const STuneDeckEntry& entry : written) made.emplace(entry.name, &entry);
    std::vector<std::string> others;
    for (const STuneDeckEntry& entry : build.entries) {
        if (entry.kind == EEntryKind::Directory) continue;
        if (std::any_of(marks.begin(), marks.end(),
                        [&](const STuneDeckEntry& mark) { return mark.name == entry.name; }))
            continue;
        const auto found = made.find(entry.name);
        if (found == made.end() || !(*found->second == entry)) others.push_back(entry.name);
    }
    return others;
}

// Whether the file name of a build is the one its save was writing last,
// as the record of what it made there (written) tells: not named in it (its
// line was still to come), or named last (its bytes were still to come).
bool WrittenLast(const std::vector<STuneDeckEntry>& written, const std::string& name)
{
    const auto named =
        std::find_if(written.begin(), written.end(),
                     [&](const STuneDeckEntry& entry) { return entry.name == name; });
    return named == written.end() || named + 1 == written.end();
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
    SRemovalMark removal;   // what its removal takes
};

// The folders that may be TuneDecks earlier saves replaced, in the SET
// folder held.
std::vector<SReplacedCandidate> FindCandidates(ISetFolderIO& io, const CHeldFolder& held,
                                               const wxString& old)
{
    std::vector<wxString> names;
    // What cannot be listed is said when the leftovers are cleared.
    if (!held.List(io, names).Ok()) return {};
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
        // A removal renames the folder it emptied to "TuneDeck.tmp*" before
        // its mark goes.
        if (ReadRemovalMark(io, folder, removing).value == EMarkFile::Present) {
            // A removal begun of the editor's own still tells what the
            // folder held and replaced, though its build marks may be gone.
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
            // (A removal mark of an earlier version does not say what the
            // build replaced; its build marks do until they go.)
            const SFolderMarks built = ReadFolderMarks(io, held, folder);
            const bool whole = built.state == ESaveMarks::Complete;
            candidate.marks.mark.replaces = !removing.replaces.empty() ? removing.replaces
                                            : whole                    ? built.mark.replaces
                                                                       : std::string();
            // Its save's number, while its build marks tell it.
            candidate.marks.mark.number = whole ? built.mark.number : 0;
            candidate.marks.ownership = EFolderOwnership::Proven;
            candidate.marks.own = true;
            found.push_back(candidate);
            continue;
        }
        if (!IsCopyName(name)) continue;
        const SFolderMarks marks = ReadFolderMarks(io, held, folder);
        if (marks.state != ESaveMarks::Complete) continue;
        // What it holds now, recorded once: its fingerprint is compared with
        // what its successor replaced, and its removal takes exactly that.
        STuneDeckSnapshot snapshot;
        if (!RecordHeld(io, folder, false, snapshot).Ok()) continue;
        // A removal mark being written when a save was killed: nothing was
        // removed yet, the folder is whole.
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

SLeftoverDecision Keep(EKeptBecause because, int reason)
{
    return {ELeftoverAction::KeepAndName, because, reason};
}

SLeftoverDecision Act(ELeftoverAction action) { return {action, EKeptBecause::Unexamined, 0}; }

// What a save says of a whole build that it passed over (marks: the
// build's): a save of the editor's that was interrupted left it where its
// mark proves it, the TuneDeck a save installed was moved there where the
// record of the SET names it (it carries no mark), else it holds what that
// save's marks say.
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

// A folder no rule removes: kept, and named until the user moves it; the
// TuneDeck a restore put aside as that, any other as because says.
SLeftoverDecision KeptAlone(const SLeftoverFacts& facts, EKeptBecause because)
{
    return Keep(facts.kept == EMarkFile::Present ? EKeptBecause::RestoredAside : because, 0);
}

// --- The decision: one question per function, asked in the order of
// kLeftoverQuestions; each is asked only when none before it answered.

// Its removal mark is there (whoever wrote it).
bool RemovalPresent(const SLeftoverFacts& facts) { return facts.removal == EMarkFile::Present; }

// A removal was begun in it: its mark is there, whole or cut short.
bool RemovalBegun(const SLeftoverFacts& facts) { return RemovalPresent(facts) || facts.cutRemoval; }

// A folder made for a build holds nothing but a mark (or nothing yet)
// until it takes the build's name; so does one a save made under a name
// it claimed, to rename a folder onto, where it was killed before the
// rename.
bool MadeForABuild(const SLeftoverFacts& facts)
{
    return (facts.temporaryName || facts.claimedName) && facts.onlyMarks;
}

// Whose it is: as its removal mark proves, where there is one, else as its
// build marks prove.
EFolderOwnership Ownership(const SLeftoverFacts& facts)
{
    return RemovalPresent(facts) ? facts.removalOwnership : facts.ownership;
}

// Not under a name of the editor's folders: not a leftover.
std::optional<SLeftoverDecision> OtherName(const SLeftoverFacts& facts)
{
    if (!facts.leftoverName) return SLeftoverDecision();
    return std::nullopt;
}

// What cannot be examined may be a complete copy.
std::optional<SLeftoverDecision> EntryUnexamined(const SLeftoverFacts& facts)
{
    if (facts.kind == EEntryKind::Unknown) return Keep(EKeptBecause::Unexamined, facts.unexamined);
    return std::nullopt;
}

// Only a folder is a leftover.
std::optional<SLeftoverDecision> NotAFolder(const SLeftoverFacts& facts)
{
    if (facts.kind != EEntryKind::Directory) return SLeftoverDecision();
    return std::nullopt;
}

// A folder whose marks, or the record of folders put aside, cannot be read
// may be anything.
std::optional<SLeftoverDecision> MarksUnexamined(const SLeftoverFacts& facts)
{
    if (facts.unexamined != 0 || facts.removal == EMarkFile::Unknown ||
        facts.marks == ESaveMarks::Unknown || facts.kept == EMarkFile::Unknown)
        return Keep(EKeptBecause::Unexamined, facts.unexamined);
    return std::nullopt;
}

// A removal of the editor's own goes on only over what it recorded, file
// by file.
std::optional<SLeftoverDecision> OwnRemovalBegun(const SLeftoverFacts& facts)
{
    if (!RemovalPresent(facts) || facts.removalOwnership != EFolderOwnership::Proven)
        return std::nullopt;
    if (facts.removalRecorded) return Act(ELeftoverAction::ResumeRemoval);
    if (facts.onlyMarks) return Act(ELeftoverAction::RemoveTemporary);
    return Keep(EKeptBecause::RemovalUnrecorded, 0);
}

// A TuneDeck a later save replaced, proven so.
std::optional<SLeftoverDecision> Superseded(const SLeftoverFacts& facts)
{
    if (facts.superseded) return Act(ELeftoverAction::RemoveSuperseded);
    return std::nullopt;
}

// No folder of the editor's saves.
std::optional<SLeftoverDecision> WithoutMarks(const SLeftoverFacts& facts)
{
    if (facts.marks == ESaveMarks::None && !RemovalBegun(facts) && !MadeForABuild(facts))
        return KeptAlone(facts, EKeptBecause::WithoutMarks);
    return std::nullopt;
}

// A save builds it still; a build whose run cannot be examined may be
// written still, so it is not taken for stopped.
std::optional<SLeftoverDecision> StillBuilt(const SLeftoverFacts& facts)
{
    if (facts.running == EBuildRunning::Running) return Keep(EKeptBecause::Building, 0);
    if (facts.running == EBuildRunning::Unknown)
        return Keep(EKeptBecause::RunUnexamined, facts.runUnexamined);
    return std::nullopt;
}

// A folder made for a build that no save builds any more; not a copy of
// one, which its marks tell where the medium keeps identities (it is
// another program's, put under that name).
std::optional<SLeftoverDecision> LeftEmptyForABuild(const SLeftoverFacts& facts)
{
    if (MadeForABuild(facts) && !facts.markedElsewhere)
        return Act(ELeftoverAction::RemoveTemporary);
    return std::nullopt;
}

// A copy the user made of a marked folder, where the medium tells.
std::optional<SLeftoverDecision> CopyOfAnother(const SLeftoverFacts& facts)
{
    if (Ownership(facts) == EFolderOwnership::Disproven)
        return KeptAlone(facts, EKeptBecause::CopyOfAnother);
    return std::nullopt;
}

// Nothing but marks: nothing is lost with it, whoever made it. (Equal
// bytes are no proof: a user's backup holds exactly those.)
std::optional<SLeftoverDecision> OnlyMarks(const SLeftoverFacts& facts)
{
    if (facts.onlyMarks) return Act(ELeftoverAction::RemoveTemporary);
    return std::nullopt;
}

// A whole build: a TuneDeck a save replaced where nothing proves it the
// editor's own, or one for opening to offer.
std::optional<SLeftoverDecision> WholeBuild(const SLeftoverFacts& facts)
{
    if (facts.marks != ESaveMarks::Complete || RemovalBegun(facts)) return std::nullopt;
    if (facts.earlier) return Keep(EKeptBecause::SupersededUnproven, 0);
    return KeptAlone(facts, EKeptBecause::Whole);
}

// An unfinished build of the editor's own goes only as its save made it,
// and only once a lock tells that its save no longer runs. One file it
// does not name as made is what a save killed as it wrote that file leaves
// (or one put there since): kept all the same.
std::optional<SLeftoverDecision> OwnUnfinished(const SLeftoverFacts& facts)
{
    if (Ownership(facts) != EFolderOwnership::Proven) return std::nullopt;
    if (facts.running == EBuildRunning::Untold) return Keep(EKeptBecause::BuildingUntold, 0);
    if (!facts.writesRecorded) return Keep(EKeptBecause::WritesUnrecorded, facts.writesUnexamined);
    if (facts.onlyWhatASaveWrites) return Act(ELeftoverAction::RemoveUnfinished);
    return Keep(facts.cutWhileWriting ? EKeptBecause::CutWhileWriting : EKeptBecause::Filled, 0);
}

// What is left: a removal begun or an unfinished build that nothing
// proves the editor's own.
SLeftoverDecision Unproven(const SLeftoverFacts& facts)
{
    if (RemovalBegun(facts)) return Keep(EKeptBecause::RemovalUnproven, 0);
    if (facts.running == EBuildRunning::Untold) return Keep(EKeptBecause::UnfinishedUntold, 0);
    return Keep(EKeptBecause::UnfinishedUnproven, 0);
}

using LeftoverQuestion = std::optional<SLeftoverDecision> (*)(const SLeftoverFacts&);
constexpr LeftoverQuestion kLeftoverQuestions[] = {
    OtherName,  EntryUnexamined, NotAFolder,    MarksUnexamined,    OwnRemovalBegun,
    Superseded, WithoutMarks,    StillBuilt,    LeftEmptyForABuild, CopyOfAnother,
    OnlyMarks,  WholeBuild,      OwnUnfinished,
};

}  // namespace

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

SLeftoverDecision Judge(const SLeftoverFacts& facts)
{
    for (const LeftoverQuestion question : kLeftoverQuestions)
        if (const std::optional<SLeftoverDecision> decision = question(facts)) return *decision;
    return Unproven(facts);
}

CSetWords KeptLine(const wxString& path, EKeptBecause because, const wxString& file)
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

namespace {

// The line of a folder kept, said as a sentence of its own: the system's
// reason, where there is one, follows it on the next line instead.
CSetWords KeptSentence(const SLeftoverJudgement& judgement)
{
    return SystemReason(judgement.reason).empty() ? judgement.line + wxS(".")
                                                  : WithReason(judgement.line, judgement.reason);
}

// Whether name is that of a temporary the writing of the record recordName
// of the SET folder makes beside it: a dot, the record's name, a dot and
// six letters or digits (the form of a file saved safely).
bool IsTemporaryOfRecord(const wxString& name, const wxChar* recordName)
{
    return CSafeFileSave::IsTemporaryNameOf(name.utf8_string(), wxString(recordName).utf8_string());
}

// The TuneDecks the SET held before a save, as a survey follows them: the
// chain of "replaces" from the TuneDeck the save replaced back through the
// candidates each link was made to replace.
struct SReplacedChain {
    // The fingerprint and marks of each link: the TuneDeck replaced first
    // (none when the save replaced none), then each candidate found.
    std::vector<STuneDeckMarks> links;
    // Per candidate: found a link of the chain.
    std::vector<bool> replaced;
    // The candidates found, in the order found, each with whether it and
    // the link it was replaced by are both proven the editor's own.
    std::vector<std::pair<size_t, bool>> found;
};

// Whether leftover is a TuneDeck a restore put aside beside the build
// whose marks are successor: the user's, whatever was made to replace it
// (the record of the SET names it, or the mark an earlier version wrote
// into it beside that build). True also when that cannot be read.
bool PutAsideBeside(ISetFolderIO& io, const CHeldFolder& set, const SReplacedCandidate& leftover,
                    const SFolderMarks& successor)
{
    SFolderIdentity beside;
    const CHeldFolder folder = set.Below(io, LastName(leftover.path));
    const EMarkFile kept = ReadKeptMark(io, folder, beside).value;
    return kept == EMarkFile::Unknown ||
           (kept == EMarkFile::Present &&
            (!successor.mark.folder || beside == *successor.mark.folder)) ||
           RecordedAside(io, set, folder).value != EMarkFile::Absent;
}

// The chain of TuneDecks before a save (old, with oldMarks, the one it
// replaced; empty for none) among candidates: each exactly what its
// successor was made to replace, not proven a copy, not one a restore put
// aside beside it.
SReplacedChain FollowReplaces(ISetFolderIO& io, const CHeldFolder& set,
                              const std::vector<SReplacedCandidate>& candidates,
                              const wxString& old, const STuneDeckMarks& oldMarks)
{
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
                PutAsideBeside(io, set, leftover, successor))
                continue;
            chain.replaced[k] = true;
            chain.found.emplace_back(k, successor.own && leftover.marks.own);
            chain.links.push_back({leftover.fingerprint, leftover.marks});
        }
    }
    return chain;
}

// Whether a save names build, a candidate not in the chain (replaced: it
// is), as a whole build an interrupted save left: not a removal begun, not
// one a restore put aside, not one a save still writes or whose run cannot
// be examined (the leftovers' judgement names that), and not a copy of a
// build (where the medium tells: a user's, or one of a SET copied whole)
// unless opening offered it beside the TuneDeck the save replaced (old;
// chain's first link), else it is a folder of the user's like any other.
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

// --- The facts of one folder, gathered step by step as a save judges it

// What a save gathers about one folder of its SET (named name there): the
// facts and the judgement made of them, and what the steps pass on.
struct SGathering {
    explicit SGathering(const wxString& name)
    {
        // The name a restore gives the TuneDeck it puts aside is one of the
        // editor's too: a folder under it is named, but never removed (the
        // record of folders put aside may have lost it).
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

// What the facts decide: a folder under the name a restore gives is never
// removed, but kept as one put aside.
SLeftoverDecision Decide(const SGathering& gathering)
{
    SLeftoverDecision decision = Judge(gathering.facts);
    if (gathering.asideName && decision.action != ELeftoverAction::Leave &&
        decision.action != ELeftoverAction::KeepAndName) {
        decision.action = ELeftoverAction::KeepAndName;
        decision.because = EKeptBecause::RestoredAside;
    }
    return decision;
}

// Whether the entry name of the folder held is a folder: the kind found in
// facts, and the reason where it cannot be examined.
bool IsFolderIn(ISetFolderIO& io, const CHeldFolder& set, const wxString& name,
                SLeftoverFacts& facts)
{
    struct stat status {};
    const CIOResult stated = name.empty() ? CIOResult() : set.Stat(io, name, status);
    facts.kind = name.empty() ? EEntryKind::Missing : KindFound(stated, status);
    facts.unexamined = facts.kind == EEntryKind::Directory ? 0 : stated.Error();
    return facts.kind == EEntryKind::Directory;
}

// The marks of the folder held, looked at through its descriptor, never by
// its name again: its identity, its removal mark, a removal mark cut
// short, the mark an earlier version wrote into a folder a restore put
// aside, whether its save still runs, its build marks and whether it was
// put aside, the records of the SET read in set (the SET's record may
// speak for them). Failed with the reason of the first that cannot be read.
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
    // Build marks, where there are none, are the record's of the SET.
    gathering.marks = ReadFolderMarks(io, set, held);
    if (gathering.marks.state == ESaveMarks::Unknown)
        return CIOResult::Failure(gathering.marks.error);
    // Whose they prove it is, of the folder held: its name may hold
    // another by now.
    if (gathering.marks.state != ESaveMarks::None && gathering.marks.mark.folder) {
        gathering.marks.ownership =
            CompareIdentity(*gathering.marks.mark.folder, judgement.identity);
        gathering.marks.own = gathering.marks.ownership == EFolderOwnership::Proven;
        if (gathering.marks.ownership == EFolderOwnership::Disproven) facts.markedElsewhere = true;
    }
    facts.marks = gathering.marks.state;
    facts.ownership = gathering.marks.ownership;
    facts.cutRemoval = HoldsCutRemovalMark(io, held);
    const TIOResultOf<EMarkFile> kept = ReadPutAside(io, set, held);
    facts.kept = kept.value;
    if (facts.kept == EMarkFile::Unknown) return CIOResult::Failure(kept.Error());
    // The mark an earlier version wrote into a TuneDeck a restore put aside,
    // as it is read now: what goes is what was read, or nothing.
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

// Whether the folder carries a mark of the editor's: without one, what it
// holds matters to nothing but a folder made for a build.
bool CarriesMarks(const SLeftoverFacts& facts)
{
    return facts.marks != ESaveMarks::None || facts.removal == EMarkFile::Present ||
           facts.cutRemoval;
}

// What the folder holds: what a removal of it may take, and what
// is told of it; each file with its digest but in a whole build (which is
// only ever left, named or offered), to tell the members a build kept from
// the TuneDeck.
CIOResult RecordLeftover(ISetFolderIO& io, const CHeldFolder& folder, SGathering& gathering)
{
    SLeftoverFacts& facts = gathering.facts;
    const bool whole = facts.marks == ESaveMarks::Complete && !facts.cutRemoval &&
                       facts.removal != EMarkFile::Present;
    const CIOResult recorded = RecordHeld(io, folder, !whole, gathering.held);
    if (recorded.Ok()) facts.onlyMarks = OnlyMarks(gathering.held);
    return recorded;
}

// What its save made in the folder, as the record in it says, when
// the record is of this very folder; read, as its marks are, in the folder
// held open in the SET the save holds: whether the folder holds that alone,
// or one file besides that the save was writing last. Failed with the
// reason where the marks the save wrote cannot be told.
CIOResult ReadWhatItsSaveMade(ISetFolderIO& io, const CHeldFolder& folder, SGathering& gathering)
{
    SLeftoverFacts& facts = gathering.facts;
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
    // Only marks by their names, and by their bytes too.
    if (facts.onlyMarks)
        facts.onlyMarks = fd.IsHeld() && MarksAreMarks(io, fd.Fd(), gathering.held);
    facts.writesRecorded = read.Ok();
    if (!read.Ok() && read.Error() != ENOENT && read.Error() != kNotRecordedError)
        facts.writesUnexamined = read.Error();
    if (!facts.writesRecorded || gathering.marks.state == ESaveMarks::None) return CIOResult();
    const CIOResult gathered = GatherBuildMarks(io, fd.Fd(), gathering.held, gathering.marks.mark,
                                                gathering.written, gathering.ownMarks);
    if (!gathered.Ok()) return gathered;
    const std::vector<std::string> others =
        NotWrittenByItsSave(gathering.held, gathering.written.entries, gathering.ownMarks);
    facts.onlyWhatASaveWrites = others.empty();
    facts.cutWhileWriting =
        others.size() == 1 && WrittenLast(gathering.written.entries, others.front());
    if (facts.cutWhileWriting) gathering.cutFile = FromNativeName(others.front());
    return CIOResult();
}

// Whether the record of the SET folder held names name among those a
// build in progress claimed for its renames; a record that cannot be read
// claims nothing.
bool ClaimedByABuild(ISetFolderIO& io, const CHeldFolder& set, const wxString& name)
{
    CSetRecord record;
    return record.Read(io, set).value == EMarkFile::Present && record.Claims(ToNativeName(name));
}

// What a removal of the folder takes where nothing else said so: what it
// holds, an unfinished build only as its save made it.
void TakeAsHeld(SGathering& gathering)
{
    SLeftoverJudgement& judgement = gathering.judgement;
    if (gathering.facts.superseded || !judgement.removal.entries.empty()) return;
    const std::string replaces = gathering.marks.state == ESaveMarks::Complete
                                     ? gathering.marks.mark.replaces
                                     : std::string();
    judgement.removal = RemovalOf(judgement.identity, gathering.held, replaces);
    if (gathering.facts.onlyWhatASaveWrites)
        judgement.removal.entries =
            MadeByItsSave(gathering.held, gathering.written.entries, gathering.ownMarks);
}

}  // namespace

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
    // The TuneDecks the SET held before this save, newest first: the one it
    // replaced, and those that earlier saves replaced but were interrupted
    // before they removed them. Those proven the editor's own, with a
    // successor proven so, go with this save; the others are named.
    const SReplacedChain chain = FollowReplaces(io, Held(), candidates, old, oldMarks);
    for (const auto& [k, own] : chain.found) {
        if (own)
            superseded.emplace_back(candidates[k].path, candidates[k].removal);
        else
            earlier.push_back(candidates[k].path);
    }
    // Those proven the editor's own go now, the oldest first: each stays
    // until every TuneDeck before it is gone, so that a save killed at any
    // step leaves whole the chain from the TuneDeck to each that is left.
    for (auto it = superseded.rbegin(); it != superseded.rend(); ++it) {
        Carry(it->first, Judge(it->first, wxFileName(it->first).GetFullName(), tuneDeck));
        carried.push_back(it->first);
    }
    // Every other whole build an interrupted save left is not put out of
    // reach without a word: each save names it. This save's number is above
    // its, so opening no longer offers it; nothing is written into it.
    // Named here, it is not named again as the leftovers are cleared.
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
    // The folders restores put aside, as the SET's record holds them, are
    // named where they are and judged no further in this save: none is
    // removed. Where the record is full, so are the folders under the name
    // a restore gives (it may not hold them). A folder of the mark an
    // earlier version wrote is left to Judge, which moves that mark into
    // the record.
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
    const auto judged = [&] {
        const SLeftoverDecision decision = Decide(gathering);
        SLeftoverJudgement& judgement = gathering.judgement;
        judgement.action = decision.action;
        // Its folders are the editor's where its build marks prove the
        // folder its save's and its record names them: not where a removal
        // mark alone speaks for it (the TuneDeck a save replaced may be the
        // user's, or hold a folder the user put there).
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
    // Every fact is looked at in the SET folder the save holds, where its
    // renames go, whatever the SET's path names by then.
    if (!facts.leftoverName || !IsFolderIn(io, Held(), name, facts)) return judged();
    // Opened once, here: every fact of what it holds is gathered through
    // that descriptor (the folder itself is the view's root), and a removal
    // acts on it.
    auto folder = std::make_shared<CDescriptor>();
    const CIOResult opened =
        Held().OpenFile(io, name, O_RDONLY | O_DIRECTORY | O_NONBLOCK, *folder);
    if (!opened.Ok()) return unexamined(opened.Error());
    gathering.judgement.folder = folder;
    const CHeldFolder held = CHeldFolder::Borrow(folder->Get(), path);
    const CIOResult marksRead = ReadLeftoverMarks(io, Held(), held, gathering);
    if (!marksRead.Ok()) return unexamined(marksRead.Error());
    // Superseded only where the folder opened is the very one the survey
    // followed: another put under its name since is judged as it is.
    for (const auto& replaced : superseded)
        if (replaced.first == path &&
            IsSameFolder(replaced.second.folder, gathering.judgement.identity)) {
            facts.superseded = true;
            gathering.judgement.removal = replaced.second;
        }
    facts.earlier = Contains(earlier, path);
    facts.claimedName = ClaimedByABuild(io, Held(), name);
    const bool marked = CarriesMarks(facts);
    if (!marked && !facts.temporaryName && !facts.claimedName) return judged();
    const CIOResult recorded = RecordLeftover(io, held, gathering);
    if (!recorded.Ok()) return marked ? unexamined(recorded.Error()) : judged();
    const CIOResult made = ReadWhatItsSaveMade(io, held, gathering);
    if (!made.Ok()) {
        facts.unexamined = made.Error();
        return judged();
    }
    TakeAsHeld(gathering);
    return judged();
}

void CLeftovers::Clear(const wxString& old, const STuneDeckMarks& oldMarks,
                       const wxString& tuneDeck)
{
    Survey(old, oldMarks, tuneDeck);
    std::vector<wxString> names;
    if (!ListSet(names)) return;
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        if (IsTemporaryOfRecord(name, kRecordName) || IsTemporaryOfRecord(name, kAsideRecordName)) {
            ClearRecordTemporary(name);
            continue;
        }
        const wxString path = JoinPath(set, name);
        if (path == old || path == tuneDeck) continue;
        if (!Contains(carried, path)) Carry(path, Judge(path, name, tuneDeck));
    }
}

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

bool CLeftovers::ListSet(std::vector<wxString>& names)
{
    // The SET folder the save holds, where its renames go.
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
    // The folders restores put aside first, by the record of them (read
    // only): as a save that succeeds names them.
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
    // A removal begun is one a save made, interrupted or not: one that
    // went to its end keeps (and its mark names) what it could not empty.
    const bool begun = judgement.action == ELeftoverAction::ResumeRemoval;
    // What it is, as it was judged.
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
    const int held = judgement.folder ? judgement.folder->Get() : -1;
    switch (judgement.action) {
    case ELeftoverAction::Leave: break;
    case ELeftoverAction::KeepAndName:
        leftBehind.push_back(KeptSentence(judgement));
        if (judgement.keptMark) MoveKeptMark(path, held, judgement.keptMarkEntry);
        break;
    // Each removal acts on the folder as it was judged, held open since.
    case ELeftoverAction::ResumeRemoval:
        // Over the entries its own mark records.
        (void)Remove(path, held, judgement.removal, false, stays, changed);
        break;
    case ELeftoverAction::RemoveTemporary:
        // Nothing but marks: no removal mark is needed to tell it.
        (void)Remove(path, held, judgement.removal, false, stays, changed);
        break;
    case ELeftoverAction::RemoveSuperseded:
    case ELeftoverAction::RemoveUnfinished:
        (void)Remove(path, held, judgement.removal, true, stays, changed);
        break;
    }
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
    // Another folder, put under its name while it was removed, is where it
    // was again (else where the rename meant for the folder moved it).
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
    // Moved away before anything was done to it, or while it was: kept
    // where it went.
    if (removed.value == ERemoval::Moved) {
        leftBehind.push_back(MovedLine(changed, keptIn, folder) + wxS("."));
        if (!keptIn.empty()) carried.push_back(keptIn);
        return false;
    }
    // Said where the SET folder the save holds is now, with what stays in
    // it where the rest of it went.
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
    // Named as it is now, it is not judged again under that name.
    carried.push_back(keptIn);
    return false;
}

CSetWords CLeftovers::MovedLine(const wxString& changed, const wxString& keptIn,
                                const wxString& folder) const
{
    // Where the folder held went, when the system tells; the folder under
    // its name now is another's, and nothing was done to it.
    CSetWords text = changed + wxS(" was moved away by another program while it was removed");
    text += keptIn.empty() ? CSetWords(wxS(", so it was kept"))
                           : wxS(", so it was kept in '") + CSetWords::Path(keptIn) + wxS("'");
    if (Held().Kind(io, LastName(folder)) != EEntryKind::Missing)
        text += wxS("; the folder now in '") + CSetWords::Path(folder) +
                wxS("' is not it, so it was left as it is");
    return text;
}

void CLeftovers::MoveKeptMark(const wxString& folder, int judged, const STuneDeckEntry& mark)
{
    // The fact goes into the SET's record first: a save killed between the
    // two steps leaves it said twice, never lost.
    CSetRecord before;
    bool held = false;
    if (!RecordPutAside(io, Held(), folder, folder, wxString(), false, before, held).Ok()) return;
    // A full record cannot hold it: its mark goes on naming it.
    if (!held) {
        leftBehind.push_back(AsideUnheldLine(set, folder) + wxS("."));
        return;
    }
    // Only the file read goes, from the folder judged, while its name is
    // still that folder: anything put under either name since stays.
    const std::string name = LastPart(folder);
    if (NameHolds(io, Held().Fd(), name, judged).value)
        (void)io.RemoveRecordedFile(judged, mark.name, mark);
}

void CLeftovers::ClearRecordTemporary(const wxString& name)
{
    const bool aside = IsTemporaryOfRecord(name, kAsideRecordName);
    // Whole, it was forced to the disk before it was to take the record's
    // name: its bytes are a record of the editor's, or it is not this. An
    // empty one is what a run killed between its creation and its writing
    // leaves (nothing is lost with it).
    const auto isRecord = [aside](const std::string& bytes) {
        if (bytes.empty()) return true;
        if (aside) {
            std::vector<SAsideFolder> folders;
            return ParseAsideRecord(bytes, folders);
        }
        CSetRecord record;
        return record.Parse(bytes);
    };
    const CIOResult gone = RemoveMark(io, Held().Fd(), ToNativeName(name),
                                      aside ? kMaxAsideRecordSize : kMaxSetRecordSize, isRecord);
    if (gone.Ok()) return;
    const CSetWords shown = wxS("'") + CSetWords::Path(JoinPath(set, name)) + wxS("'");
    const bool another = gone.Error() == kNotRecordedError;
    leftBehind.push_back(
        another ? shown + wxS(" has the name of a temporary of a record that the editor keeps in "
                              "the SET folder, but is not one, so it was kept.")
                : WithReason(shown + wxS(", a temporary of a record that the editor keeps in the "
                                         "SET folder, could not be examined, so it was kept"),
                             gone.Error()));
}

CHeldFolder CLeftovers::Held() const { return CHeldFolder::Borrow(setLock.Folder(), set); }
