// The file-system side of opening and saving a ".SET" folder.
//
// Layout of a SET folder as the editor reads and writes it:
//
//   <name>.SET/TuneDeck/SONGDB.TDD            a file, or a folder of bank
//                                             files "*.tdd" (BANK01.TDD ...)
//   <name>.SET/TuneDeck/LISTDB.TDL            the custom lists (optional)
//   <name>.SET/.TDEditTuneDeck                the record of the SET
//                                             (SaveMarks.h): the marks of
//                                             the save that installed the
//                                             TuneDeck (which the TuneDeck
//                                             itself no longer holds), builds
//                                             in progress and declined, and
//                                             the folders restores put aside
//   <name>.SET/.TDEditAside                   the folders put aside, as
//                                             earlier versions recorded them
//   <name>.SET/TuneDeck.old*                  the TuneDeck in use that a
//                                             restore put aside (never
//                                             removed by a save)
//   <name>.SET/TuneDeck.new*, TuneDeck.bak*,  a save's build (marked with
//   <name>.SET/TuneDeck.tmp*                  ".TDEditBuild", ".TDEditDone",
//                                             with ".TDEditWritten", what
//                                             its save made there),
//                                             or the TuneDeck it moved aside,
//                                             while it runs
//   <name>.SET/STYLE/<base>NN.STY             style names per bank group
//   <name>.SET/VOICEPRESET/<base>NN.VOC       voice-preset names
//   <name>.SET/GLOBAL/VPPRESET.VOC            read when VOICEPRESET is absent
//
// The instrument writes these names in upper case on a file system that
// ignores case; Linux file systems do not, so every member of a SET is
// looked up by its exact name first and then by a name that differs only in
// the case of ASCII letters, and the bank files of a "SONGDB.TDD" folder are
// enumerated here (not through a case-sensitive pattern) in name order.
//
// Names are taken byte for byte from the file system: a name that is not
// UTF-8 (copied from another system) is still found, read and kept, its
// stray bytes carried in the text as U+DC80 ... U+DCFF.
//
// Every step on the file system goes through one replaceable interface
// (ISetFolderIO), the examinations as the changes: a stat, a listing, the
// opening of a file or a folder to read it, a medium's type, a lock, and
// folder creation, renames, removals, copies and the writing of the
// exporter's files. The program passes the local file system to whatever
// opens or saves; a test passes its own, to hold or fail any single step.
// A step answers with a CIOResult: done, or the system's reason. The steps
// of a save that use it (the lock, the marks, the build, the swap and the
// removal) are in TuneDeckSave.h.
#pragma once

#include "app/setfolder/TuneDeckEntry.h"
#include "platform/Descriptor.h"
#include "platform/SafeFileSave.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/string.h>

struct stat;
struct statfs;
struct statx;

namespace Lumora {
namespace Ordivo {
class ResourceFileExporter;
class ResourceFileImporter;
class SingleTDListStorage;
}  // namespace Ordivo
}  // namespace Lumora

class ISetFolderIO;
class CHeldFolder;
struct SMountPlace;

// What one step on the file system came to: done, or failed with the
// system's reason (an errno value, never 0). The reason travels in the
// result alone: errno is left as the step left it.
class [[nodiscard]] CIOResult {
public:
    CIOResult() = default;
    // A failure for error (EIO where error is 0: a failure never reads as
    // done).
    static CIOResult Failure(int error)
    {
        CIOResult failed;
        failed.reason = error != 0 ? error : EIO;
        return failed;
    }
    // The result of a system call that answered ok, else left its reason
    // in errno.
    static CIOResult OfCall(bool ok) { return ok ? CIOResult() : Failure(errno); }
    bool Ok() const { return reason == 0; }
    int Error() const { return reason; }

private:
    int reason = 0;
};

// What a step that answers with one of several outcomes came to: the
// outcome, and the step's result: done, or the system's reason where the
// outcome is that it failed or could not tell. The reason travels with the
// outcome, so that no caller reads errno after the step, and none is lost
// to a step taken in between.
template <typename Outcome>
struct [[nodiscard]] TIOResultOf {
    Outcome value{};
    CIOResult result{};
    int Error() const { return result.Error(); }
};

// --- Names as the file system holds them

// The text of a name's bytes: each UTF-8 sequence as its character, any
// other byte b as the character U+DC00 + b.
wxString FromNativeName(const std::string& bytes);
// The bytes of such a text (FromNativeName's inverse).
std::string ToNativeName(const wxString& text);
// A path of the file system's bytes (never converted through the locale).
std::filesystem::path ToPath(const wxString& text);
// A path as messages show it: stray bytes as U+FFFD.
wxString DisplayPath(const wxString& path);
// The system's reason for errno ("" for 0).
wxString SystemReason(int error);
// text, then ":\r\n" and the system's reason when error is one (not 0).
wxString WithReason(const wxString& text, int error);

// Words about a SET made from what happened and said when they are read:
// text, and the paths they quote, kept as paths. Said with the SET where
// it is at that reading, a path of the SET folder as the save or restore
// holds it (or below it) names the folder where it is then: a SET moved
// away after the words were made is named where it went, never another
// folder put under its old name.
class CSetWords {
public:
    CSetWords() = default;
    // Text that quotes no path.
    CSetWords(const wxString& text) { Add(text); }                // NOLINT
    CSetWords(const wxChar* text) : CSetWords(wxString(text)) {}  // NOLINT
    // path, quoted as messages show it (DisplayPath).
    static CSetWords Path(const wxString& path);
    // The sentence that closes a failed save's message: the SET on disk was
    // not changed, or, said where the save left something behind in it,
    // only its TuneDeck.
    static CSetWords SetUnchanged();
    CSetWords& operator+=(const CSetWords& more);
    friend CSetWords operator+(CSetWords words, const CSetWords& more) { return words += more; }
    friend CSetWords operator+(CSetWords words, const wxString& more) { return words += more; }
    friend CSetWords operator+(CSetWords words, const wxChar* more) { return words += more; }
    friend CSetWords operator+(const wxString& text, const CSetWords& more)
    {
        return CSetWords(text) += more;
    }
    friend CSetWords operator+(const wxChar* text, const CSetWords& more)
    {
        return CSetWords(text) += more;
    }
    bool empty() const { return parts.empty(); }
    // The words with the SET folder held as set where it is now (now): a
    // path that is set, or below it up to a separator, is said in now;
    // without them, each path as it was made (so where a text is wanted).
    // leftBehind: the save left something in the SET.
    wxString Said(const wxString& set = wxString(), const wxString& now = wxString(),
                  bool leftBehind = false) const;
    operator wxString() const { return Said(); }  // NOLINT

private:
    enum class EPart { Text, Path, SetUnchanged };
    struct SPart {
        wxString text;
        EPart kind = EPart::Text;
    };
    void Add(const wxString& text);
    std::vector<SPart> parts;
};
// words, then ":\r\n" and the system's reason when error is one.
CSetWords WithReason(const CSetWords& words, int error);

// ENOSPC when the file system of path has no block left for the user, else
// 0: the reason of a failed write whose own error was not kept.
int NoSpaceError(const wxString& path);

// --- Pure helpers on names and paths

// The entries of a TuneDeck: a file, or a folder of bank files.
extern const wxChar* const kEntriesName;

// A SET folder's name: at least one character before a final ".set" in any
// case (".set" alone is none).
bool IsSetFolderName(const wxString& name);
// The extension of a file name is "tdd" in any case.
bool HasTddExtension(const wxString& path);
// Whether two names are the same but for the case of ASCII letters.
bool SameNameIgnoringCase(const wxString& a, const wxString& b);
// Whether a name ends in ".tdd" in any case (with something before it).
bool IsBankFileName(const wxString& name);
// The first of names (in name order) that differs from name only in ASCII
// case; empty when none does.
wxString NameByCase(std::vector<wxString> names, const wxString& name);
// The bank file names among names, in name order (case of ASCII letters
// ignored, then byte order).
std::vector<wxString> SelectBankFiles(const std::vector<wxString>& names);
// The deepest folder of a file's path whose name is a SET folder name, as a
// path ending with the separator; empty when there is none. Only the text
// is examined.
wxString FindEnclosingSetFolder(const wxString& filePath);
// folder + separator + name, with exactly one separator between them.
wxString JoinPath(const wxString& folder, const wxString& name);
// The path without a trailing separator (the root stays "/").
wxString WithoutTrailingSeparator(const wxString& path);
// Whether path is the folder folder or below it (up to a separator).
bool IsAtOrBelow(const wxString& path, const wxString& folder);
// path with the folder from it is at or below (IsAtOrBelow) said as to
// instead; any other path as it is.
wxString MovedPath(const wxString& path, const wxString& from, const wxString& to);
// The last part of a path, as the file system holds it: the name by which
// an entry is looked up in the folder held open that holds it.
std::string LastPart(const wxString& path);
// The same as text.
wxString LastName(const wxString& path);
// The path with a trailing separator.
wxString WithTrailingSeparator(const wxString& path);
// The message of a SET folder that cannot be listed (without the reason).
CSetWords UnreadableSetMessage(const wxString& setFolder);
// The one message of a save that failed before it replaced anything: what
// failed, the reason (the system's, or lines that say it; may be empty),
// that the SET on disk was not changed, and what the user can do.
CSetWords SaveFailedMessage(const CSetWords& what, const CSetWords& reason);
// The question asked before empty lists are deleted by a save.
wxString EmptyListsQuestion(size_t count);
// The number of lists without entries; null lists are not counted.
size_t
CountEmptyLists(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>>& lists);

// No descriptor: the folder of a CHeldFolder that holds none. A look given
// it fails (EBADF), never looking by a path instead.
constexpr int kNoFolder = -1;

// The reason of a removal that found another entry than the one recorded
// under the name (RemoveRecordedFile): what the safe save answers for a
// name that holds another entry.
constexpr int kNotRecordedError = kSafeSaveReplacedError;

// --- Reading the file system
//
// Every examination (a stat, a listing) goes through the interface io and
// tells a failure from an answer: a path that cannot be examined is never
// taken as absent or empty.

// What a path names (EEntryKind, TuneDeckEntry.h), through links (follow)
// or not; Unknown (errno at the system's reason) when it cannot be examined.
EEntryKind EntryKind(ISetFolderIO& io, const wxString& path, bool follow = true);
// Whether path names a folder (a regular file): false also when it cannot
// be examined; callers that must tell the two apart use EntryKind.
bool IsDirectory(ISetFolderIO& io, const wxString& path);
bool IsRegularFile(ISetFolderIO& io, const wxString& path);
// Whether a lock refused with error was refused because the file system
// keeps no locks (rather than because another holds one): there the
// saves go on without them.
bool LocksUnsupported(int error);
// Whether two paths name the same folder on disk (device and inode),
// however each is spelt: through a link, with ".." or "." parts, with
// trailing separators. Paths that do not both exist are compared as text,
// trailing separators aside.
bool SameFolder(ISetFolderIO& io, const wxString& a, const wxString& b);
// The member name of folder as CHeldFolder::Find spells it, as its path
// (folder.Member); empty when there is none. Failed as Find fails.
CIOResult LookUpMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                       wxString& path);
// The same in the folder at the path folder, held for the look, for the
// folders opening reads names from (no step of a save): empty also when
// the folder cannot be opened or listed or the member examined.
wxString FindMember(ISetFolderIO& io, const wxString& folder, const wxString& name);
// What the member name of folder is, as ExamineEntry tells it, looked at
// in the folder held; where it is a link and follow is asked, what the
// link points to, opened through it there. status (when given): what the
// look found.
CIOResult ExamineMember(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
                        bool follow, EEntryKind& kind, struct stat* status = nullptr);
// The names of the bank files of a "SONGDB.TDD" folder held, in name
// order; failed when the folder or one of its bank files cannot be
// examined. Only regular files count (a link to one too). unexamined
// (when given) is set, on a failure, to what could not be examined: the
// folder (with a trailing separator) or that bank file.
CIOResult ListBankFiles(ISetFolderIO& io, const CHeldFolder& entries, std::vector<wxString>& names,
                        wxString* unexamined = nullptr);
// What a folder held holds: a TuneDeck that opening can read (a
// "SONGDB.TDD" file, or a "SONGDB.TDD" folder with at least one bank
// file), none, or unknown when the folder or its "SONGDB.TDD" cannot be
// listed or examined.
enum class ETuneDeckContent { Complete, None, Unknown };
ETuneDeckContent ExamineTuneDeck(ISetFolderIO& io, const CHeldFolder& tuneDeck);
// What the TuneDeck folder of the SET folder held is (through a link,
// where it points), whatever the case of its name: Unknown also when the
// SET folder cannot be listed, since it may then hold its TuneDeck under
// another spelling.
EEntryKind TuneDeckKind(ISetFolderIO& io, const CHeldFolder& set);

// The kind an examination found: stated, the result of a stat into status.
EEntryKind KindFound(const CIOResult& stated, const struct stat& status);
// What path names, as EntryKind tells it, into kind; failed (kind Unknown)
// when it cannot be examined (a path that is not there is Missing, no
// failure). status (when given): what the look found.
CIOResult ExamineEntry(ISetFolderIO& io, const wxString& path, bool follow, EEntryKind& kind,
                       struct stat* status = nullptr);
// The path of the folder a descriptor holds open, as it is named now;
// empty when it cannot be told (the folder was removed, or is out of this
// process's reach).
wxString HeldFolderPath(int folder);
// Calls visit for the member name of folder (the folder itself for an
// empty name), as relative, and then for everything below it, in name
// order, relative paths with "/" between parts; links are entries, never
// followed. It goes down by descriptor, each folder opened below the one
// before. Failed when anything cannot be examined or listed.
CIOResult
VisitTree(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name,
          const wxString& relative,
          const std::function<void(const wxString& relative, const struct stat& status)>& visit);

// What opening finds of a SET's TuneDeck, by examination alone: the
// TuneDeck folder (empty when the SET has none as a folder), held, the name
// of its entries ("SONGDB.TDD" as it spells it) with their kind and, for a
// folder, that folder held and its bank files; and the message (with the
// system's reason) of an examination that failed, empty when none did.
struct STuneDeckFound {
    wxString tuneDeck;
    // The TuneDeck folder, where its members are read: opened below the SET
    // folder held, or, where the TuneDeck is a link the user made, through
    // the link there.
    std::shared_ptr<CHeldFolder> members;
    wxString entries;
    EEntryKind entriesKind = EEntryKind::Missing;
    // A "SONGDB.TDD" folder, opened below members, and its bank files' names.
    std::shared_ptr<CHeldFolder> banks;
    std::vector<wxString> bankFiles;
    wxString unreadable;
    // Whether there is something that opening can read.
    bool Readable() const
    {
        return unreadable.empty() && (entriesKind == EEntryKind::RegularFile ||
                                      (entriesKind == EEntryKind::Directory && !bankFiles.empty()));
    }
    // Lets go of the folders held (once everything was read).
    void Release()
    {
        members.reset();
        banks.reset();
    }
};
// The SET folder set is the one held open: everything in it is looked up
// below its descriptor, never by its path again.
STuneDeckFound ExamineSetTuneDeck(ISetFolderIO& io, const CHeldFolder& set);
// The message of a TuneDeck folder that cannot be listed or examined
// (without the reason).
CSetWords UnreadableTuneDeckMessage(const wxString& tuneDeck);

// An importer over the member name of a folder held, whatever the bytes of
// its name: opened there (a member that is itself a link is read where it
// points, as the user made it), the bytes read here. The folder outlives
// the importer.
class CMemberImporter {
public:
    CMemberImporter(ISetFolderIO& io, const CHeldFolder& folder, const wxString& name);
    ~CMemberImporter();
    CMemberImporter(const CMemberImporter&) = delete;
    CMemberImporter& operator=(const CMemberImporter&) = delete;
    Lumora::Ordivo::ResourceFileImporter& Get() { return *importer; }
    const Lumora::Ordivo::ResourceFileImporter& Get() const { return *importer; }
    // The importer's Import: the number of storages created.
    int Import();
    // The system's reason why the member could not be opened or read (0:
    // none, or none given).
    int OpenError() const;

private:
    ISetFolderIO& io;
    const CHeldFolder& folder;
    wxString name;
    std::vector<uint8_t> bytes;
    int readError = 0;
    std::unique_ptr<Lumora::Ordivo::ResourceFileImporter> importer;
};

// --- The file system's steps

// How long taking a SET lock waits while another save holds it.
constexpr int kSetLockWaitMs = 3000;

// Hears of every entry a step of a save made in its build, once it is in
// place: a file once its name was checked to hold the file written
// (descriptor: that file, open for reading; written: the file as the step
// left it, null for a folder or a link), a
// folder once made
// (descriptor: that folder, open), a link once made and read back to be
// the link written (descriptor -1). folder: the folder it is in, held
// open; name: its name there. A file is created under its final name in
// the build, so Begun hears of it first, as soon as it was created and
// before anything is written into it (descriptor: that file, open).
class IMadeListener {
public:
    virtual void Begun(int folder, const std::string& name, int descriptor);
    virtual void Made(int folder, const std::string& name, int descriptor,
                      const SWrittenFile* written) = 0;

protected:
    ~IMadeListener() = default;
};

class ISetFolderIO {
public:
    virtual ~ISetFolderIO() = default;

    // Examinations. None changes anything; each fails with the system's
    // reason, never taking what it could not examine as absent or empty.

    // fstatat, not through a link, of the entry name of the folder open at
    // folder; an empty name examines that folder itself.
    virtual CIOResult StatAt(int folder, const std::string& name, struct stat& status) = 0;
    // statx of the entry open at fd (O_PATH will do) for what mask asks
    // (the inode number, the birth time).
    virtual CIOResult StatIdentity(int fd, unsigned mask, struct statx& status) = 0;
    // statfs of the medium of the entry open at fd (path: it as the caller
    // knows it).
    virtual CIOResult StatMedium(int fd, const wxString& path, struct statfs& medium) = 0;
    // The inode generation of the folder open at fd (FS_IOC_GETVERSION);
    // failed with the system's answer (ENOTTY, EOPNOTSUPP) where the file
    // system keeps none.
    virtual CIOResult StatGeneration(int fd, uint32_t& generation) = 0;
    // The mount that holds the entry open at fd (MediumIdentity.h), from
    // the system's table of this process's mounts.
    virtual CIOResult StatMount(int fd, SMountPlace& mount) = 0;
    // The names of the entries (no "." or "..") of the folder open at
    // folder, in byte order; path is the folder as the caller knows it.
    virtual CIOResult ListAt(int folder, const wxString& path, std::vector<std::string>& names) = 0;
    // The same for the entry name of the folder open at folder.
    virtual CIOResult OpenAt(int folder, const std::string& name, int flags,
                             CDescriptor& opened) = 0;
    // flock(fd, operation).
    virtual CIOResult Lock(int fd, int operation) = 0;
    // How long (ms) taking a SET lock waits while another save holds it.
    virtual int LockWaitMs() const = 0;
    // The SET locks taken through this file system and not let go yet
    // (CSetLock counts them, change +1 or -1): whoever works through it
    // shows no dialog while it holds one.
    virtual void CountSetLock(int change) = 0;
    virtual int HeldSetLocks() const = 0;

    // Changes. Each is done, or failed with the system's reason.

    // Lets the exporter write its files into a save's build, each created
    // under its final name (never over an entry there: another program's
    // file under it fails that file, and the exporter's line names it), and
    // forces them to the disk together. Its value: the number of files
    // written, -1 when they could not be forced to the disk; its result:
    // failed with the system's reason of the first file that failed so (done
    // where files failed only on their items or on another program's entry,
    // which the exporter's lines say). made (may be null) hears of each file.
    virtual TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter,
                                         IMadeListener* made) = 0;
    // Appends text to the mark open at file (one WriteMarkIn left held), as
    // the record of what a build holds grows with each file made there.
    virtual CIOResult AppendToMark(int file, const std::string& text) = 0;
    // Removes the entry name (no folder) of the folder open at folder only
    // when, right then, it is the file recorded (ProvesRecorded: examined
    // without following a link just before it is unlinked); failed with
    // kNotRecordedError when another entry stands there (it stays).
    virtual CIOResult RemoveRecordedFile(int folder, const std::string& name,
                                         const STuneDeckEntry& recorded) = 0;
    // Removes the folder name of the folder open at folder (AT_FDCWD: name
    // is a path) only when it is empty (rmdir).
    virtual CIOResult RemoveEmptyFolderAt(int folder, const std::string& name) = 0;
    // Removes the folder name of the folder open at parent only when it is
    // empty (rmdir) and, right then (examined without following a link
    // just before it is removed), the folder open at held; failed with
    // kNotRecordedError when another entry stands there (it stays).
    virtual CIOResult RemoveHeldFolder(int parent, const std::string& name, int held) = 0;
    // Gives the folder open at folder its owner's write bit, the rest of
    // its mode as it is (fchmod on that descriptor, never by a name): how a
    // removal empties a read-only folder the editor made itself.
    virtual CIOResult AllowOwnerWrite(int folder) = 0;
    // Takes that bit away again from the folder open at folder, the rest of
    // its mode as it is: a removal that gave it and then stopped in the
    // folder (something else stays there) leaves it as read-only as it was.
    virtual CIOResult DenyOwnerWrite(int folder) = 0;

protected:
    // The steps by a path (the folder they act in given by its descriptor
    // where they take one). A held folder (CHeldFolder) alone takes them:
    // whatever is in a SET is reached through the folder that holds it,
    // looked up there by one name, never by a path walked again. The look
    // at a path the user named (ExamineEntry: the SET folder itself) is
    // the one other; the tests of a file system's own steps take them too.
    friend class CHeldFolder;
    friend CIOResult ExamineEntry(ISetFolderIO& io, const wxString& path, bool follow,
                                  EEntryKind& kind, struct stat* status);
    friend class CSetFolderIOSteps;

    // stat (follow) or lstat of path.
    virtual CIOResult Stat(const wxString& path, bool follow, struct stat& status) = 0;
    // The path that path names on disk, through links and ".." parts,
    // without a trailing separator (parts that do not exist yet as spelt).
    virtual CIOResult ResolvePath(const wxString& path, wxString& resolved) = 0;
    // Opens path to read it or to hold it: O_RDONLY | O_CLOEXEC with flags
    // (O_DIRECTORY, O_NOFOLLOW, O_NONBLOCK, O_PATH).
    virtual CIOResult Open(const wxString& path, int flags, CDescriptor& opened) = 0;
    // One folder level (the parent must exist); EEXIST where something has
    // the name already.
    // within: the descriptor of the folder that holds path, held open,
    // where it is made by the last part of its path: the folder the save
    // checked, whatever its path names by then. made (when given): the
    // folder made, opened (never through a link) in the same step, so that
    // every later act on it goes through that descriptor; failed when it
    // cannot be opened (it then stays, empty), and with
    // kSafeSaveReplacedError when the folder opened under the name is not
    // the empty one made (another program moved that away and put a folder
    // of its own there): that folder is left as it is.
    virtual CIOResult MakeFolder(const wxString& path, int within, CDescriptor* made = nullptr) = 0;
    // Moves a file or folder to a name that holds nothing: never onto an
    // entry there (EEXIST; a folder there that is empty counts too).
    // within: the descriptor of the folder that holds both, held open.
    virtual CIOResult Rename(const wxString& from, const wxString& to, int within) = 0;
    // Swaps two folders in one step; failed (nothing changed) where the
    // system cannot. within as for Rename.
    virtual CIOResult Exchange(const wxString& a, const wxString& b, int within) = 0;
    // Copies a file or a folder with everything in it to a new name; made
    // (may be null) hears of each entry of the copy. fromFolder, toFolder:
    // the descriptors of the folders that hold from and to, held open,
    // where each is looked up by the last part of its path.
    virtual CIOResult Copy(const wxString& from, const wxString& to, IMadeListener* made,
                           int fromFolder, int toFolder) = 0;
    // Forces the entries of the folder held open at held (path: the folder
    // as the caller knows it) to the disk, whatever path names by then;
    // with whole, also everything below it first, walked by descriptors. A
    // folder whose file system cannot flush folders
    // (FolderFlushUnsupported) counts as flushed: nothing more can be done
    // for it. A file has no such exception.
    virtual CIOResult Sync(const wxString& path, bool whole, int held) = 0;
    // Writes a new small file (a save's mark) that must not exist yet, in
    // the folder open at folder under the last part of path (the mark as
    // the caller knows it): the folder held, whatever its path names by
    // then. Without held, it is forced to the disk; with held, the file is
    // locked (flock, exclusive; not on a file system that keeps no locks)
    // before anything is written and stays open and locked in *held; such
    // a mark (the first of a build) is not flushed here but with the folder
    // it marks.
    virtual CIOResult WriteMarkIn(int folder, const wxString& path, const std::string& text,
                                  CDescriptor* held = nullptr) = 0;
    // Puts a small file (a record the saves keep in the SET folder) in
    // place of the one at path, if any, whole or not at all (CSafeFileSave:
    // written under a temporary name through the descriptor that created
    // it, forced to the disk, and renamed to path without replacing
    // anything: where path holds a record, the two are swapped in one step
    // and the old one removed only while its bytes begin as text does (a
    // record of the same kind, or one cut short as far as it goes: an empty
    // file too); anything else under path is swapped back
    // and stays, EEXIST), then forces the folder's entries to the disk.
    // Where the file system can neither rename without replacing nor swap
    // (FUSE, exFAT), nothing is renamed: the record is created under its
    // name, or the old record (only one whose bytes begin as text does)
    // rewritten in place, through the descriptor checked; a kill then may
    // leave a record cut short, which reads as none. within: the folder the
    // save holds open, where the names are looked up.
    virtual CIOResult WriteRecord(const wxString& path, const std::string& text, int within) = 0;
};

// Whether a folder flush (fsync on a folder) that failed with error failed
// only because the file system cannot flush a folder (EINVAL, ENOTSUP,
// EOPNOTSUPP), not for a fault of the disk.
bool FolderFlushUnsupported(int error);

// The local file system. It never removes a folder whole: a save removes
// file by file what it proves its own (Leftovers.h), and a folder only once
// it is empty. Exchange is Linux's renameat2 with RENAME_EXCHANGE, Rename
// the same with RENAME_NOREPLACE. Where the file system cannot rename
// without replacing (FUSE, some network shares), a folder is renamed onto
// an empty folder made for it under the new name, which is all a rename
// of a folder can replace; anything else is not renamed
// (kSafeSaveUnsupportedError).
//
// Nothing is written through a name, and nothing is renamed onto a name
// that holds something. Every file it writes (the exporter's files, the
// copies, the marks, the records) is created with O_CREAT|O_EXCL|O_NOFOLLOW
// in a folder it holds open and written only through the descriptor that
// created it. In a save's build (the exporter's files, the copies) it is
// created under its final name: the build is put in place whole by the
// swap. A record in the SET folder is written under a temporary name and
// renamed as WriteRecord says. Each is then checked, not through a link, to
// be the file written under its name; where it is not, the step fails with
// errno at kSafeSaveReplacedError (WriteReason says it).
//
// Copy walks both trees by descriptors, never through a link: it keeps
// links as links and each file's and folder's permission bits, but a
// folder gets its own bits only once everything in it was copied: until
// then it stays open to its owner, so a copy cut short can be removed (a
// whole copy of a read-only folder is opened to its owner again by the
// removal that empties it, AllowOwnerWrite). Each
// file is created under its name in the folder of the copy (never over an
// entry there: EEXIST); the copies are flushed with the folder they are in
// (Sync).
class CLocalSetFolderIO : public ISetFolderIO, protected ISafeFileSaveListener {
public:
    CIOResult StatAt(int folder, const std::string& name, struct stat& status) override;
    CIOResult StatIdentity(int fd, unsigned mask, struct statx& status) override;
    CIOResult StatMedium(int fd, const wxString& path, struct statfs& medium) override;
    CIOResult StatGeneration(int fd, uint32_t& generation) override;
    CIOResult StatMount(int fd, SMountPlace& mount) override;
    CIOResult ListAt(int folder, const wxString& path, std::vector<std::string>& names) override;
    CIOResult OpenAt(int folder, const std::string& name, int flags, CDescriptor& opened) override;
    CIOResult Lock(int fd, int operation) override;
    int LockWaitMs() const override { return lockWait; }
    // Makes taking a SET lock wait ms instead of kSetLockWaitMs.
    void SetLockWaitMs(int ms) { lockWait = ms; }
    void CountSetLock(int change) override { setLocks += change; }
    int HeldSetLocks() const override { return setLocks; }

    TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter,
                                 IMadeListener* made) override;
    CIOResult AppendToMark(int file, const std::string& text) override;
    CIOResult RemoveRecordedFile(int folder, const std::string& name,
                                 const STuneDeckEntry& recorded) override;
    CIOResult RemoveEmptyFolderAt(int folder, const std::string& name) override;
    CIOResult RemoveHeldFolder(int parent, const std::string& name, int held) override;
    CIOResult AllowOwnerWrite(int folder) override;
    CIOResult DenyOwnerWrite(int folder) override;

protected:
    // The steps by a path, which a held folder takes (ISetFolderIO).
    CIOResult Stat(const wxString& path, bool follow, struct stat& status) override;
    CIOResult ResolvePath(const wxString& path, wxString& resolved) override;
    CIOResult Open(const wxString& path, int flags, CDescriptor& opened) override;
    CIOResult MakeFolder(const wxString& path, int within, CDescriptor* made = nullptr) override;
    CIOResult Rename(const wxString& from, const wxString& to, int within) override;
    CIOResult Exchange(const wxString& a, const wxString& b, int within) override;
    CIOResult Copy(const wxString& from, const wxString& to, IMadeListener* made, int fromFolder,
                   int toFolder) override;
    CIOResult Sync(const wxString& path, bool whole, int held) override;
    CIOResult WriteMarkIn(int folder, const wxString& path, const std::string& text,
                          CDescriptor* held = nullptr) override;
    CIOResult WriteRecord(const wxString& path, const std::string& text, int within) override;

    // fsync of an open file (folder false) or folder: 0, else -1 with errno
    // at the reason. Tests replace it to answer as other file systems do.
    virtual int Flush(int descriptor, bool folder);
    // renameat2 (RenameInFolder) of every rename and swap: 0, else -1 with
    // errno at the reason. Tests replace it to answer as file systems that
    // cannot rename without replacing do.
    virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags);
    // Hears of a folder MakeFolder made (or a rename made to claim its new
    // name), right after it was made and before it is opened by its name
    // (within: the folder it was made in): tests change what lies under
    // that name there. Nothing by default.
    virtual void OnFolderMade(int within, const std::string& name);
    // Hears of every file written: as it is about to take its name, once it
    // was created (nothing written yet) and once a temporary took its name
    // (not yet checked): tests hold the write there to change what lies
    // under its names. Nothing by default.
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override;

private:
    // Flushes the file or folder open at fd (a folder that cannot be
    // flushed counts as flushed).
    [[nodiscard]] bool FlushOpen(int fd, bool folder);
    // Flushes the folder open at folder; with whole, everything below it
    // first, walked by descriptors, never through a link.
    [[nodiscard]] bool SyncHeld(int folder, bool whole);
    // Copies the entry name of the folder from holds open into the folder
    // to holds open, under toName.
    [[nodiscard]] bool CopyEntry(int from, const std::string& name, int to,
                                 const std::string& toName, IMadeListener* made);
    [[nodiscard]] bool CopyFile(int from, const std::string& name, int to,
                                const std::string& toName, IMadeListener* made);
    // Opens (through OpenAt) the folder name just made in the folder open
    // at within, and checks that it is the one made: empty, and on the
    // medium of within. False with errno at the reason, or at
    // kSafeSaveReplacedError for another folder (or entry) under the name.
    [[nodiscard]] bool OpenFolderMade(int within, const std::string& name, CDescriptor& made);
    // A record written in place where the file system cannot rename
    // without replacing: created under its name, or rewritten through the
    // descriptor of a file isRecord accepts. False with errno at the reason
    // (EEXIST: another program's entry under the name).
    [[nodiscard]] bool RewriteRecord(int folder, const std::string& name, const std::string& text,
                                     const std::function<bool(int)>& isRecord);
    // A folder renamed where the file system cannot rename without
    // replacing: onto an empty folder made for it under the new name.
    [[nodiscard]] bool RenameOntoClaimedName(int folder, const std::string& from,
                                             const std::string& to);

    int lockWait = kSetLockWaitMs;
    int setLocks = 0;
};

// The reason of a step that wrote a file, for a message: the system's
// (SystemReason), or for kSafeSaveReplacedError that another program
// replaced the file under its name, for kSafeSaveUnsupportedError that the
// file system cannot put a file in place without replacing.
wxString WriteReason(int error);
