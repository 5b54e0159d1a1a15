// Putting a file that holds the user's data in place only once it is
// complete, without ever writing through a name, and without ever renaming
// anything onto a name that holds something.
//
// Three ways, chosen by SetPlace:
//
//   Replace (default)  a temporary beside the target, renamed to the target's
//                      name; an existing target is swapped out in one step
//                      (RENAME_EXCHANGE) and removed only once proven to be
//                      a file the caller may replace (SetReplaceCheck); else
//                      it is swapped back and stays
//   New                a temporary renamed to the target's name only while
//                      that name holds nothing (RENAME_NOREPLACE)
//   InPlace            the file is created under its final name, in a folder
//                      the caller made and holds (a build that is put in
//                      place whole later): no temporary, no rename
//
//   <folder>/<name>                 the target
//   <folder>/.<name>.<6 characters> the temporary (Replace, New)
//
//   CSafeFileSave save(path);          // or (folder descriptor, name)
//   if (!save.Begin()) fail;           // InPlace: the name is taken now
//   save.Write(bytes, size) ...;      // or write through GetDescriptor()
//                                      // (a stream over a copy of it may be
//                                      // closed before Commit)
//   if (!save.Commit()) fail;          // fsync, rename (not InPlace), check
//
// No name is ever opened again once it exists. Begin opens the folder once
// (its last part not through a link) and creates the file in it with
// O_CREAT|O_EXCL|O_NOFOLLOW; the file is written only through the
// descriptor that created it; Commit renames it (not InPlace) relative to
// the folder's descriptor and then checks, not through a link (fstatat with
// AT_SYMLINK_NOFOLLOW), that the target's name holds the file written.
// Another program that puts a link or another file under the temporary's
// name before the rename, or under the target's name right after it, makes
// Commit fail (WasReplaced): nothing is written through what it put there,
// and what it put there is not removed. Where the target's name is taken
// before an InPlace file is created, or before a New one is renamed, Begin
// or Commit fail with EEXIST (WasTaken) and what holds the name stays.
//
// A file system that cannot rename without replacing (RENAME_NOREPLACE,
// and for Replace also RENAME_EXCHANGE: FUSE, some network shares) is never
// asked to rename the plain way: Commit fails with kSafeSaveUnsupportedError
// and the target stays as it was.
//
// Commit forces the data to the disk (fsync) before the rename, so a crash
// leaves either the whole old file or the whole new one. Any failure, and a
// save that is dropped or destroyed before Commit, removes the save's own
// file (while its name still holds it) and leaves the previous file byte for
// byte as it was. A file that replaces an existing one keeps that file's
// permission bits; a new one gets the usual 0666 less the umask.
#pragma once

#include "platform/ContentDigest.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The error of a save whose file's name held another file than the one
// written, once it was to be renamed or once it was (another program
// replaced it): the system's "stale file handle", the nearest of its own
// reasons. Callers say it in their own words.
constexpr int kSafeSaveReplacedError = ESTALE;
// The error of a save on a file system that cannot rename without the risk
// of replacing what is under the target's name (no RENAME_NOREPLACE, or no
// RENAME_EXCHANGE where a file is to be replaced): nothing was renamed.
constexpr int kSafeSaveUnsupportedError = EOPNOTSUPP;

// renameat2's flags, where the system headers may not name them.
constexpr unsigned kRenameNoReplace = 1u << 0;  // RENAME_NOREPLACE
constexpr unsigned kRenameExchange = 1u << 1;   // RENAME_EXCHANGE
// renameat2 of from to to, both in the folder open at folder, with flags:
// 0, else -1 with errno at the reason.
int RenameInFolder(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags);
// Whether a rename with flags failed with error only because the file
// system cannot rename so (EINVAL, ENOSYS, ENOTSUP, EOPNOTSUPP).
bool RenameFlagsUnsupported(int error);

// The points of a save at which a listener hears of it, so that a test can
// hold the save there and change what lies under its names.
enum class ESafeSaveStep {
    Naming,   // the file is about to take the target's name: to be created
              // under it (InPlace), or the temporary renamed to it
    Created,  // the file exists (the temporary, or InPlace the target);
              // nothing is written yet
    Renamed,  // the temporary took the target's name; not yet checked
};

// A file as the save that wrote it left it, taken before anyone is told of
// it: what the save wrote, even where another program rewrites the file
// since (its size and times kept), which no later look at the file tells.
struct SWrittenFile {
    struct stat status {};  // through the descriptor that wrote it
    // The digest (ContentDigest) of the bytes the save wrote through Write,
    // known when those are the whole file: not when it was written through
    // the descriptor, nor when it holds more or fewer bytes.
    bool digestKnown = false;
    uint64_t digest = 0;
};

class ISafeFileSaveListener {
public:
    // folder: the descriptor of the folder the save writes in; name: the
    // entry's name in it at that step (the target's, or the temporary's
    // once it was created).
    virtual void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) = 0;
    // InPlace: hears of the file as soon as it was created under its name,
    // nothing written yet (descriptor: it, open). Nothing by default.
    virtual void OnSafeSaveBegun(int folder, const std::string& name, int descriptor);
    // Hears of the file once its name was checked to hold it (Commit):
    // descriptor is the file written, open for reading too until this
    // returns; written tells it as the save left it. Nothing by default.
    virtual void OnSafeSaveWritten(int folder, const std::string& name, int descriptor,
                                   const SWrittenFile& written);

protected:
    ~ISafeFileSaveListener() = default;
};

// Whether the entry name of a folder (not through a link) is the file that
// descriptor holds open; false with errno at the reason, or at
// kSafeSaveReplacedError when the name holds another entry or none.
[[nodiscard]] bool EntryHoldsFile(int folder, const std::string& name, int descriptor);

// A file a save put in place: its path (for words, and the way to it where
// no folder is held), the folder held open it was written in (not owned;
// -1: none) and its name there, and the file it is on disk.
struct SSavedFile {
    std::wstring path;
    int folder = -1;
    std::string name;
    uint64_t device = 0;
    uint64_t inode = 0;
    bool known = false;  // device and inode were taken from the file written
};

// How a save puts its file in place (see above).
enum class ESafeSavePlace { Replace, New, InPlace };

class CSafeFileSave {
public:
    // renameat2 as the save calls it (RenameInFolder's form).
    using RenameCall = std::function<int(int fromFolder, const char* from, int toFolder,
                                         const char* to, unsigned flags)>;
    // Whether the file found under the target's name (descriptor: it,
    // open for reading, a regular file) may be replaced.
    using ReplaceCheck = std::function<bool(int descriptor)>;

    // The target by its path, where no folder is held: its folder is opened
    // by Begin (its last part not through a link).
    explicit CSafeFileSave(const std::wstring& target);
    // The target by its name (bytes, no "/") in a folder the caller holds
    // open; the descriptor is not owned and must stay open until the save
    // ends. shown: the path that names the file for words (GetSaved), never
    // opened.
    CSafeFileSave(int folder, const std::string& name, const std::wstring& shown = std::wstring());
    // Removes the save's own file unless the save was committed.
    ~CSafeFileSave();

    CSafeFileSave(const CSafeFileSave&) = delete;
    CSafeFileSave& operator=(const CSafeFileSave&) = delete;

    // Whether name has the form of a temporary this writer makes for a
    // target named target (a hidden name, the target's, a random suffix).
    // Only the form: whether such a file is one is for its bytes to say.
    static bool IsTemporaryNameOf(const std::string& name, const std::string& target);

    // Creates the empty file: the temporary beside the target, or InPlace
    // the target itself. False (and nothing created) when the target's
    // name is unusable, the folder refuses, or InPlace the name is taken
    // (EEXIST, WasTaken).
    [[nodiscard]] bool Begin();
    // Writes all of data at the descriptor's offset, which is the end of
    // what Write wrote so far for a caller that writes through Write alone
    // (retrying what the system cut short), and keeps the digest of every
    // byte written so, in order: the listener hears of it with the file. False
    // with the reason (GetPlatformError, errno) when the system refuses;
    // the save's own file is then removed.
    [[nodiscard]] bool Write(const void* data, size_t size);
    // The file's descriptor, open from Begin to Commit or Abandon, -1
    // otherwise: the way to write the file for a caller that seeks (a file
    // so written is told with no digest).
    int GetDescriptor() const { return m_fd; }
    // Flushes the file to the disk, puts it in place as SetPlace says and
    // checks that the target's name holds it. Streams over copies of the
    // descriptor must be closed first. False when the flush, the rename or
    // the check fails; the save's own file is then removed (while its name
    // holds it) and the target is untouched, unless the check after the
    // rename failed: then whatever another program put under the target's
    // name is left there.
    [[nodiscard]] bool Commit();
    // Removes the save's own file; the target stays as it was.
    void Abandon();

    // The platform error number (errno) of the last failure, 0 when none;
    // kSafeSaveReplacedError when a name held another file than the one
    // written, kSafeSaveUnsupportedError when the file system cannot
    // rename without replacing.
    int GetPlatformError() const { return m_platformError; }
    bool WasReplaced() const { return m_platformError == kSafeSaveReplacedError; }
    // Whether the target's name held something that a New or InPlace save
    // must not replace, or that a Replace save's check refused.
    bool WasTaken() const { return m_platformError == EEXIST; }
    // After Commit: the file put in place.
    const SSavedFile& GetSaved() const { return m_saved; }

    // With deferred sync, Commit does not force the data to the disk: for a
    // file saved into a folder that only takes its final place after the
    // whole save, whose caller passes every file it wrote to SyncSavedFiles
    // (or flushes the folder whole) before that. Off by default.
    void SetSyncDeferred(bool deferred) { m_syncDeferred = deferred; }
    // Hears of the steps (not owned; null: none).
    void SetListener(ISafeFileSaveListener* listener) { m_listener = listener; }
    // How the file is put in place; Replace by default.
    void SetPlace(ESafeSavePlace place) { m_place = place; }
    // Replace: which file under the target's name may go (empty: any
    // regular file). One refused is swapped back and stays; Commit then
    // fails with EEXIST.
    void SetReplaceCheck(ReplaceCheck check) { m_replaceCheck = std::move(check); }
    // The renameat2 Commit calls (empty: RenameInFolder): tests answer as
    // other file systems do.
    void SetRenameCall(RenameCall call) { m_rename = std::move(call); }

private:
    [[nodiscard]] bool Fail(int platformError);
    [[nodiscard]] bool NameHoldsFile(const std::string& name) const
    {
        return EntryHoldsFile(Folder(), name, m_fd);
    }
    [[nodiscard]] bool BeginInPlace();
    [[nodiscard]] bool BeginTemporary();
    // Renames the temporary to the target as the place says; false with
    // errno at the reason.
    [[nodiscard]] bool RenameToTarget();
    // Swaps the temporary with the file under the target's name and removes
    // that file once the check allows; else swaps them back.
    [[nodiscard]] bool ExchangeWithTarget();
    int Rename(const std::string& from, const std::string& to, unsigned flags) const;
    // Tells the listener the file was written and keeps what was put in
    // place.
    void Written(const struct stat& written);
    void Tell(ESafeSaveStep step, const std::string& name);

    std::wstring m_target;   // the path given (with a folder: for words only)
    std::string m_name;      // the target's name in its folder
    int m_givenFolder = -1;  // the caller's folder descriptor, not owned
    int m_ownFolder = -1;    // the folder Begin opened from the path
    std::string m_ownName;   // the name of the save's own file, until put in place
    int m_fd = -1;           // the file, open from Begin to Commit
    int m_platformError = 0;
    bool m_syncDeferred = false;
    ESafeSavePlace m_place = ESafeSavePlace::Replace;
    ReplaceCheck m_replaceCheck;
    RenameCall m_rename;
    ISafeFileSaveListener* m_listener = nullptr;
    SSavedFile m_saved;
    uint64_t m_digest = kEmptyDigest;  // of the bytes Write wrote, in order
    uint64_t m_writtenSize = 0;        // how many Write wrote

    int Folder() const { return m_givenFolder >= 0 ? m_givenFolder : m_ownFolder; }
};

// Forces saved files and the folders holding them to the disk: the writing
// out of all of them is started first, then each is waited for, so the disk
// flushes them together instead of one file per round trip. Each is opened
// not through a link, by its name in the folder it was written in where
// that is held (the folder flushed through that descriptor), else by its
// path; a file whose identity is known must still be the one written (else
// kSafeSaveReplacedError). False when any file cannot be
// opened or flushed (every file is still tried); the errno of the first
// failure goes to platformError, and the file's path to failedPath (when
// given).
[[nodiscard]] bool SyncSavedFiles(const std::vector<SSavedFile>& files, int& platformError,
                                  std::wstring* failedPath = nullptr);
// The same for files known only by their paths.
[[nodiscard]] bool SyncSavedFiles(const std::vector<std::wstring>& paths, int& platformError);
