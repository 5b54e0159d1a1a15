// The file-system side of opening and saving a ".SET" folder (its layout:
// docs/SAVING.md; names are read from STYLE/<base>NN.STY and
// VOICEPRESET/<base>NN.VOC, else GLOBAL/VPPRESET.VOC). The instrument
// writes upper-case names on a file system that ignores case; Linux's do
// not, so a member is looked up by its exact name, then by one differing
// only in ASCII case, and bank files are listed here in name order. Names
// are taken byte for byte: one that is not UTF-8 is still found, read and
// kept, stray bytes carried as U+DC80 ... U+DCFF.
//
// Every step on the file system goes through one replaceable interface
// (ISetFolderIO), so that a test can hold or fail any single step; each
// answers with a CIOResult. The save's steps are in TuneDeckSave.h.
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
class SingleTDListStorage;
}  // namespace Ordivo
}  // namespace Lumora

class ISetFolderIO;
struct SMountPlace;

// What one step on the file system came to: done, or failed with the
// system's reason (an errno value, never 0), carried here, not in errno.
class [[nodiscard]] CIOResult {
public:
    CIOResult() = default;
    // A failure for error (EIO for 0: a failure never reads as done).
    static CIOResult Failure(int error)
    {
        CIOResult failed;
        failed.reason = error != 0 ? error : EIO;
        return failed;
    }
    // The result of a system call: ok, else its reason in errno.
    static CIOResult OfCall(bool ok) { return ok ? CIOResult() : Failure(errno); }
    bool Ok() const { return reason == 0; }
    int Error() const { return reason; }

private:
    int reason = 0;
};

// The outcome of a step with several, and its result (the system's reason
// where it failed or could not tell): no caller reads errno after the step,
// and no reason is lost to a step taken in between.
template <typename Outcome>
struct [[nodiscard]] TIOResultOf {
    Outcome value{};
    CIOResult result{};
    int Error() const { return result.Error(); }
};

// --- Names as the file system holds them

// The text of a name's bytes (each UTF-8 sequence as its character, any
// other byte b as U+DC00 + b), and the inverse.
wxString FromNativeName(const std::string& bytes);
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
// text, and the paths they quote kept as paths, so that a SET moved away
// after the words were made is named where it went, never another folder
// put under its old name.
class CSetWords {
public:
    CSetWords() = default;
    // Text that quotes no path.
    CSetWords(const wxString& text) { Add(text); }                // NOLINT
    CSetWords(const wxChar* text) : CSetWords(wxString(text)) {}  // NOLINT
    // path, quoted as messages show it (DisplayPath).
    static CSetWords Path(const wxString& path) { return CSetWords(EPart::Path, path); }
    // The sentence that closes a failed save's message: the SET (or, where
    // the save left something behind in it, its TuneDeck) was not changed.
    static CSetWords SetUnchanged() { return CSetWords(EPart::SetUnchanged, wxString()); }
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
    // The words with a path at or below set said in now (the SET folder
    // held as set, where it is now); without them, as made (so where a
    // text is wanted). leftBehind: the save left something in the SET.
    wxString Said(const wxString& set = wxString(), const wxString& now = wxString(),
                  bool leftBehind = false) const;
    operator wxString() const { return Said(); }  // NOLINT

private:
    enum class EPart { Text, Path, SetUnchanged };
    struct SPart {
        wxString text;
        EPart kind = EPart::Text;
    };
    CSetWords(EPart kind, const wxString& text) : parts{{text, kind}} {}
    void Add(const wxString& text);
    std::vector<SPart> parts;
};
// words, then ":\r\n" and the system's reason when error is one.
CSetWords WithReason(const CSetWords& words, int error);

// The one way saves read a file: fd to its end into bytes (at most
// limit + 1) and digest, each when given; false (errno set) on failure.
[[nodiscard]] bool ReadOpenFile(int fd, size_t limit, std::string* bytes, uint64_t* digest);
// Whether name in folder is, right now and not through a link, the file
// recorded (kind, size, modification time, and inode and change time or
// else digest, as recorded). kNotRecordedError when another.
CIOResult ProvesRecorded(ISetFolderIO& io, int folder, const std::string& name,
                         const STuneDeckEntry& recorded);
// ENOSPC when the file system of the folder held open has no block left for
// the user, else 0: the reason of a failed write that kept none.
int NoSpaceError(int folder);

// --- Pure helpers on names and paths

// The entries of a TuneDeck (a file, or a folder of bank files), its lists.
extern const wxChar* const kEntriesName;
extern const wxChar* const kListsName;
// A SET folder's name: something before a final ".set" in any case.
bool IsSetFolderName(const wxString& name);
// The extension of a file name is "tdd" in any case.
bool HasTddExtension(const wxString& path);
// Whether two names are the same but for the case of ASCII letters.
bool SameNameIgnoringCase(const wxString& a, const wxString& b);
// Whether a name ends in ".tdd" in any case (with something before it).
bool IsBankFileName(const wxString& name);
// The first of names (in name order) differing from name only in ASCII
// case, else empty.
wxString NameByCase(std::vector<wxString> names, const wxString& name);
// The bank file names among names, by name (ASCII case ignored, then bytes).
std::vector<wxString> SelectBankFiles(const std::vector<wxString>& names);
// The deepest folder of a file's path (its text alone) named as a SET
// folder, with a trailing separator; empty when there is none.
wxString FindEnclosingSetFolder(const wxString& filePath);
// folder + separator + name, with exactly one separator between them.
wxString JoinPath(const wxString& folder, const wxString& name);
// The path without a trailing separator (the root stays "/").
wxString WithoutTrailingSeparator(const wxString& path);
// Whether path is the folder folder or below it (up to a separator).
bool IsAtOrBelow(const wxString& path, const wxString& folder);
// path at or below from said in to instead; any other path as it is.
wxString MovedPath(const wxString& path, const wxString& from, const wxString& to);
// The last part of a path, as the file system holds it (the name looked up
// in the folder held that holds it); LastName: the same as text.
std::string LastPart(const wxString& path);
wxString LastName(const wxString& path);
// The path with a trailing separator.
wxString WithTrailingSeparator(const wxString& path);
// The message of a SET folder that cannot be listed (without the reason).
CSetWords UnreadableSetMessage(const wxString& setFolder);
// A failed save's message: what failed, the reason (may be empty), that
// the SET was not changed, and what the user can do.
CSetWords SaveFailedMessage(const CSetWords& what, const CSetWords& reason);
// The question before a save deletes count empty lists, and their number
// (null lists not counted).
wxString EmptyListsQuestion(size_t count);
size_t
CountEmptyLists(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>>& lists);

// No descriptor (a CHeldFolder that holds none): a look given it fails
// (EBADF), never looking by a path instead.
constexpr int kNoFolder = -1;
// The reason of a removal that found another entry under the name than
// the one recorded, as the safe save answers for one.
constexpr int kNotRecordedError = kSafeSaveReplacedError;

// --- Reading the file system: every examination goes through io, and a
// path that cannot be examined is never taken as absent or empty.

// What a path names, through links (follow) or not; Unknown (errno at the
// reason) when it cannot be examined.
EEntryKind EntryKind(ISetFolderIO& io, const wxString& path, bool follow = true);
// Whether a lock was refused because the file system keeps none (not
// because another holds it): there the saves go on without them.
bool LocksUnsupported(int error);
// Whether two paths name the same folder on disk (device and inode),
// however spelt; paths that do not both exist are compared as text,
// trailing separators aside (so are two spelt alike, without a look).
bool SameFolder(ISetFolderIO& io, const wxString& a, const wxString& b);

// The kind a stat into status found (stated: its result).
EEntryKind KindFound(const CIOResult& stated, const struct stat& status);
// What path names, as EntryKind tells it; failed (Unknown) when it cannot
// be examined (Missing is no failure). status (when given): what was found.
CIOResult ExamineEntry(ISetFolderIO& io, const wxString& path, bool follow, EEntryKind& kind,
                       struct stat* status = nullptr);
// The path the folder open at folder has now; empty when it cannot be told
// (removed, or out of this process's reach).
wxString HeldFolderPath(int folder);

// The message of a TuneDeck folder that cannot be read (no reason).
CSetWords UnreadableTuneDeckMessage(const wxString& tuneDeck);

// --- The file system's steps

constexpr int kSetLockWaitMs = 3000;

// Hears of every entry a save made in its build (in folder, held, as name)
// once in place: a file once checked to be the one written (descriptor:
// it, open; written: as left), a folder once made (descriptor: it), a link
// once read back (descriptor -1). Begun hears of a file first, once created
// under its final name and before anything is written into it.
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

    // Examinations: none changes anything, each fails with the reason.

    // fstatat, not through a link, of the entry name of the folder open at
    // folder (that folder itself for an empty name).
    virtual CIOResult StatAt(int folder, const std::string& name, struct stat& status) = 0;
    // statx of the entry open at fd (O_PATH will do) for mask.
    virtual CIOResult StatIdentity(int fd, unsigned mask, struct statx& status) = 0;
    // statfs of the medium of the entry open at fd (path: as the caller
    // knows it).
    virtual CIOResult StatMedium(int fd, const wxString& path, struct statfs& medium) = 0;
    // The inode generation of the folder open at fd (FS_IOC_GETVERSION);
    // failed (ENOTTY, EOPNOTSUPP) where the file system keeps none.
    virtual CIOResult StatGeneration(int fd, uint32_t& generation) = 0;
    // The mount that holds the entry open at fd (MediumIdentity.h).
    virtual CIOResult StatMount(int fd, SMountPlace& mount) = 0;
    // The entries (no "." or "..") of the folder open at folder, in byte
    // order; path is the folder as the caller knows it.
    virtual CIOResult ListAt(int folder, const wxString& path, std::vector<std::string>& names) = 0;
    // Opens the entry name of the folder open at folder (as Open does).
    virtual CIOResult OpenAt(int folder, const std::string& name, int flags,
                             CDescriptor& opened) = 0;
    // flock(fd, operation).
    virtual CIOResult Lock(int fd, int operation) = 0;
    // How long (ms) taking a SET lock waits while another save holds it.
    virtual int LockWaitMs() const = 0;
    // The SET locks taken through it and held (CSetLock counts them, +1 or
    // -1): whoever works through it shows no dialog while it holds one.
    virtual void CountSetLock(int change) = 0;
    virtual int HeldSetLocks() const = 0;

    // Changes: each is done, or failed with the reason. Each acts on names
    // in a folder held open: a name that is no single entry's (empty, ".",
    // "..", with a "/") fails with EINVAL, so no path is walked below it.

    // Lets the exporter write its files into a build under their final
    // names (never over another's entry: that file fails, as its line says)
    // and forces them to the disk together. Value: the files written, -1
    // where they could not be flushed; result: the first reason of a file
    // that failed so (none for items or another's entry). made: may be null.
    virtual TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter,
                                         IMadeListener* made) = 0;
    // Appends text to the mark WriteMarkIn left held at file, as the record
    // of a build grows with each file made there.
    virtual CIOResult AppendToMark(int file, const std::string& text) = 0;
    // Removes the file name of the folder open at folder only when, right
    // then (ProvesRecorded, not through a link), it is the file recorded;
    // else failed with kNotRecordedError (what stands there stays).
    virtual CIOResult RemoveRecordedFile(int folder, const std::string& name,
                                         const STuneDeckEntry& recorded) = 0;
    // Removes the folder name of the folder open at parent only when it is
    // empty (rmdir) and, right then (not through a link), the folder open
    // at held; else failed with kNotRecordedError (it stays).
    virtual CIOResult RemoveHeldFolder(int parent, const std::string& name, int held) = 0;
    // Gives (allow) or takes away the owner's write bit of the folder open
    // at folder, the rest of its mode as it is (fchmod on the descriptor):
    // a removal opens a read-only folder the editor made to empty it, and
    // closes it again when something else stays there.
    virtual CIOResult SetOwnerWrite(int folder, bool allow) = 0;
    // Makes the folder name in the folder open at within; EEXIST where
    // something has the name. made (when given): it, opened in the same step
    // (not through a link) for every later act; failed where it cannot be
    // opened (it stays, empty), and with kSafeSaveReplacedError for
    // another's folder swapped in (it stays).
    virtual CIOResult MakeFolder(int within, const std::string& name,
                                 CDescriptor* made = nullptr) = 0;
    // Moves a file or folder to a name that holds nothing (else EEXIST, an
    // empty folder there too), both in the folder open at within.
    virtual CIOResult Rename(int within, const std::string& from, const std::string& to) = 0;
    // Swaps two folders in one step; failed (nothing changed) where the
    // system cannot.
    virtual CIOResult Exchange(int within, const std::string& a, const std::string& b) = 0;
    // Copies a file or folder, with all in it, from the folder open at
    // fromFolder to that at toFolder; made (may be null) hears of each entry
    // of the copy.
    virtual CIOResult Copy(int fromFolder, const std::string& from, int toFolder,
                           const std::string& to, IMadeListener* made) = 0;
    // Forces the entries of the folder open at held to the disk; with
    // whole, all below it first, walked by descriptors. A folder whose file
    // system cannot flush one (FolderFlushUnsupported) counts as flushed; a
    // file does not.
    virtual CIOResult Sync(int held, bool whole) = 0;
    // Writes a new small file (a save's mark) name in the folder open at
    // folder, forced to the disk; with held, it is instead locked (flock,
    // where the file system keeps locks) before anything is written and
    // kept open in *held, flushed later with the folder it marks (the first
    // mark of a build).
    virtual CIOResult WriteMarkIn(int folder, const std::string& name, const std::string& text,
                                  CDescriptor* held = nullptr) = 0;
    // Puts a record name in the SET folder open at within in place of the
    // one there, whole or not at all (CSafeFileSave: a flushed temporary
    // renamed without replacing, or swapped with an old record, removed
    // only while its bytes begin as text's do, else swapped back: EEXIST),
    // then flushes the folder. Where neither can be done (FUSE, exFAT), it
    // is created, or such an old one rewritten in place (a kill may leave
    // it cut short, which reads as none).
    virtual CIOResult WriteRecord(int within, const std::string& name, const std::string& text) = 0;

protected:
    // The looks by a path: only at the path the user named (a SET, the
    // folder that holds it), through a held folder (Hold) or ExamineEntry.
    friend class CHeldFolder;
    friend CIOResult ExamineEntry(ISetFolderIO& io, const wxString& path, bool follow,
                                  EEntryKind& kind, struct stat* status);

    // stat (follow) or lstat of path.
    virtual CIOResult Stat(const wxString& path, bool follow, struct stat& status) = 0;
    // The path that path names on disk, through links and "..", without a
    // trailing separator (parts not there yet as spelt).
    virtual CIOResult ResolvePath(const wxString& path, wxString& resolved) = 0;
    // Opens path O_RDONLY | O_CLOEXEC | flags (O_DIRECTORY, O_PATH ...).
    virtual CIOResult Open(const wxString& path, int flags, CDescriptor& opened) = 0;
};

// Whether a folder's fsync failed only because the file system cannot
// flush a folder (EINVAL, ENOTSUP, EOPNOTSUPP), not for a fault of the disk.
bool FolderFlushUnsupported(int error);

// The local file system. It never removes a folder whole: a save removes
// file by file what it proves its own (Leftovers.h), then the folder.
// Rename is renameat2 with RENAME_NOREPLACE, Exchange with RENAME_EXCHANGE;
// where the file system cannot rename without replacing (FUSE, some network
// shares), a folder is renamed onto an empty folder made for it under the
// new name (all such a rename can replace), anything else not at all
// (kSafeSaveUnsupportedError).
//
// Every file it writes is created O_CREAT|O_EXCL|O_NOFOLLOW in a folder it
// holds, written through that descriptor (in a build under its final name:
// the swap installs the build whole) and checked, not through a link, to
// be the file under its name, else kSafeSaveReplacedError.
//
// Copy walks both trees by descriptors, keeping links as links and the
// permission bits, but a folder gets its own bits only once all in it was
// copied, so a copy cut short can be removed (a whole read-only copy is
// opened to its owner by the removal, SetOwnerWrite). The copies are
// flushed with their folder (Sync).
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
    void SetLockWaitMs(int ms) { lockWait = ms; }
    void CountSetLock(int change) override { setLocks += change; }
    int HeldSetLocks() const override { return setLocks; }

    TIOResultOf<int> WriteExport(Lumora::Ordivo::ResourceFileExporter& exporter,
                                 IMadeListener* made) override;
    CIOResult AppendToMark(int file, const std::string& text) override;
    CIOResult RemoveRecordedFile(int folder, const std::string& name,
                                 const STuneDeckEntry& recorded) override;
    CIOResult RemoveHeldFolder(int parent, const std::string& name, int held) override;
    CIOResult SetOwnerWrite(int folder, bool allow) override;
    CIOResult MakeFolder(int within, const std::string& name, CDescriptor* made = nullptr) override;
    CIOResult Rename(int within, const std::string& from, const std::string& to) override;
    CIOResult Exchange(int within, const std::string& a, const std::string& b) override;
    CIOResult Copy(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                   IMadeListener* made) override;
    CIOResult Sync(int held, bool whole) override;
    CIOResult WriteMarkIn(int folder, const std::string& name, const std::string& text,
                          CDescriptor* held = nullptr) override;
    CIOResult WriteRecord(int within, const std::string& name, const std::string& text) override;

protected:
    // The looks by a path (ISetFolderIO).
    CIOResult Stat(const wxString& path, bool follow, struct stat& status) override;
    CIOResult ResolvePath(const wxString& path, wxString& resolved) override;
    CIOResult Open(const wxString& path, int flags, CDescriptor& opened) override;

    // The system calls tests replace to answer as other file systems do:
    // fsync of a file (folder false) or folder, and renameat2
    // (RenameInFolder) of every rename and swap; 0, else -1 with errno.
    virtual int Flush(int descriptor, bool folder);
    virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags);
    // Where tests change what lies under a name (nothing by default): a
    // folder made (by MakeFolder, or to claim a rename's new name) before
    // it is opened by its name in within; a file written as it is about to
    // take its name, once created, and once a temporary took its name.
    virtual void OnFolderMade(int within, const std::string& name);
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override;

private:
    // Flushes the file or folder open at fd (as Sync counts a folder).
    [[nodiscard]] bool FlushOpen(int fd, bool folder);
    [[nodiscard]] bool SyncHeld(int folder, bool whole);
    // Copies the entry name of the folder held at from into that at to.
    [[nodiscard]] bool CopyEntry(int from, const std::string& name, int to,
                                 const std::string& toName, IMadeListener* made);
    [[nodiscard]] bool CopyFile(int from, const std::string& name, int to,
                                const std::string& toName, IMadeListener* made);
    // Opens (OpenAt) the folder name just made in within and checks it is
    // the one made: empty, on the medium of within. False with errno at the
    // reason, or kSafeSaveReplacedError for another entry under the name.
    [[nodiscard]] bool OpenFolderMade(int within, const std::string& name, CDescriptor& made);
    // A record written in place where nothing renames without replacing
    // (WriteRecord); false with errno (EEXIST: another's entry there).
    [[nodiscard]] bool RewriteRecord(int folder, const std::string& name, const std::string& text,
                                     const std::function<bool(int)>& isRecord);

    int lockWait = kSetLockWaitMs;
    int setLocks = 0;
};

// The reason of a step that wrote a file, for a message: SystemReason, or
// what kSafeSaveReplacedError and kSafeSaveUnsupportedError mean.
wxString WriteReason(int error);
