// Replacing a file that holds the user's data only once its successor is
// complete, without ever writing through a name.
//
// The new contents go to a temporary file beside the target, in the same
// folder so that the final rename stays on one file system and replaces the
// target in one step:
//
//   <folder>/<name>                 the target, untouched until Commit
//   <folder>/.<name>.<6 characters> the temporary, created by Begin
//
//   CSafeFileSave save(path);          // or (folder descriptor, name)
//   if (!save.Begin()) fail;           // nothing exists yet
//   write through save.GetDescriptor() (a stream over a copy of it may be
//   closed before Commit);
//   if (!save.Commit()) fail;          // fsync, rename, check
//
// No name is ever opened again once it exists. Begin opens the folder once
// (its last part not through a link) and creates the temporary in it with
// O_CREAT|O_EXCL|O_NOFOLLOW; the file is written only through the
// descriptor that created it; Commit renames it relative to the folder's
// descriptor (renameat) and then checks, not through a link (fstatat with
// AT_SYMLINK_NOFOLLOW), that the target's name holds the file written.
// Another program that puts a link or another file under the temporary's
// name before the rename, or under the target's name right after it, makes
// Commit fail (WasReplaced): nothing is written through what it put there,
// and what it put there is not removed.
//
// Commit forces the temporary's data to the disk (fsync) before the rename, so
// a crash leaves either the whole old file or the whole new one. Any failure,
// and a save that is dropped or destroyed before Commit, removes the
// temporary (while its name still holds it) and leaves the previous file
// byte for byte as it was. A file that replaces an existing one keeps that
// file's permission bits; a new one gets the usual 0666 less the umask.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

// The error of a save whose file's name held another file than the one
// written, once it was to be renamed or once it was (another program
// replaced it): the system's "stale file handle", the nearest of its own
// reasons. Callers say it in their own words.
constexpr int kSafeSaveReplacedError = ESTALE;

// The points of a save at which a listener hears of it, so that a test can
// hold the save there and change what lies under its names.
enum class ESafeSaveStep {
    Created,  // the file (the temporary) exists; nothing is written yet
    Renamed,  // the file took the target's name; not yet checked
};

class ISafeFileSaveListener {
public:
    // folder: the descriptor of the folder the save writes in; name: the
    // entry's name in it at that step (the temporary's, then the target's).
    virtual void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) = 0;
    // Hears of the file once its name was checked to hold it (Commit):
    // descriptor is the file written, open for reading too until this
    // returns. Nothing by default.
    virtual void OnSafeSaveWritten(int folder, const std::string& name, int descriptor);

protected:
    ~ISafeFileSaveListener() = default;
};

// Whether the entry name of a folder (not through a link) is the file that
// descriptor holds open; false with errno at the reason, or at
// kSafeSaveReplacedError when the name holds another entry or none.
[[nodiscard]] bool EntryHoldsFile(int folder, const std::string& name, int descriptor);

// A file a save put in place: its path and the file it is on disk.
struct SSavedFile {
    std::wstring path;
    uint64_t device = 0;
    uint64_t inode = 0;
    bool known = false;  // device and inode were taken from the file written
};

class CSafeFileSave {
public:
    // The target by its path; its folder is opened by Begin, or is folder
    // when given: a descriptor the caller holds open (not owned; open until
    // the save ends), in which the path's last part is the target's name
    // and the rest of the path only names it.
    explicit CSafeFileSave(const std::wstring& target, int folder = -1);
    // The target by its name (bytes, no "/") in a folder the caller holds
    // open; the descriptor is not owned and must stay open until the save
    // ends.
    CSafeFileSave(int folder, const std::string& name);
    // Removes the temporary unless the save was committed.
    ~CSafeFileSave();

    CSafeFileSave(const CSafeFileSave&) = delete;
    CSafeFileSave& operator=(const CSafeFileSave&) = delete;

    // Creates the empty temporary beside the target. False (and nothing
    // created) when the target's name is unusable or the folder refuses.
    [[nodiscard]] bool Begin();
    // The temporary's descriptor, open from Begin to Commit or Abandon, -1
    // otherwise: the one way to write the file.
    int GetDescriptor() const { return m_fd; }
    // Flushes the temporary to the disk, renames it over the target and
    // checks that the target's name holds it. Streams over copies of the
    // descriptor must be closed first. False when the flush, the rename or
    // the check fails; the temporary is then removed (while its name holds
    // it) and the target is untouched, unless the check after the rename
    // failed: then whatever another program put under the target's name is
    // left there.
    [[nodiscard]] bool Commit();
    // Removes the temporary; the target stays as it was.
    void Abandon();

    // The platform error number (errno) of the last failure, 0 when none;
    // kSafeSaveReplacedError when a name held another file than the one
    // written.
    int GetPlatformError() const { return m_platformError; }
    bool WasReplaced() const { return m_platformError == kSafeSaveReplacedError; }
    // After Commit: the file put in place.
    const SSavedFile& GetSaved() const { return m_saved; }

    // With deferred sync, Commit renames without forcing the data to the
    // disk first: for a file saved into a folder that only takes its final
    // place after the whole save, whose caller passes every file it wrote
    // to SyncSavedFiles (or flushes the folder whole) before that. Off by
    // default.
    void SetSyncDeferred(bool deferred) { m_syncDeferred = deferred; }
    // Hears of the steps (not owned; null: none).
    void SetListener(ISafeFileSaveListener* listener) { m_listener = listener; }
    // With no replace, Commit never replaces an entry under the target's
    // name (a file that must be new, such as a copy under a free name):
    // one that appeared meanwhile fails it with EEXIST. Off by default.
    void SetNoReplace(bool noReplace) { m_noReplace = noReplace; }

private:
    [[nodiscard]] bool Fail(int platformError);
    [[nodiscard]] bool NameHoldsFile(const std::string& name) const
    {
        return EntryHoldsFile(Folder(), name, m_fd);
    }
    // renameat of the temporary to the target, without replacing an entry
    // there when asked.
    [[nodiscard]] bool RenameToTarget();
    void Tell(ESafeSaveStep step, const std::string& name);

    std::wstring m_target;   // the path given, empty with a folder given
    std::string m_name;      // the target's name in its folder
    int m_givenFolder = -1;  // the caller's folder descriptor, not owned
    int m_ownFolder = -1;    // the folder Begin opened from the path
    std::string m_tempName;  // the temporary's name in the folder
    int m_fd = -1;           // the temporary, open from Begin to Commit
    int m_platformError = 0;
    bool m_syncDeferred = false;
    bool m_noReplace = false;
    ISafeFileSaveListener* m_listener = nullptr;
    SSavedFile m_saved;

    int Folder() const { return m_givenFolder >= 0 ? m_givenFolder : m_ownFolder; }
};

// Forces saved files and the folders holding them to the disk: the writing
// out of all of them is started first, then each is waited for, so the disk
// flushes them together instead of one file per round trip. Each is opened
// not through a link, and a file whose identity is known must still be the
// one written (else kSafeSaveReplacedError). False when any file cannot be
// opened or flushed (every file is still tried); the errno of the first
// failure goes to platformError, and the file's path to failedPath (when
// given).
[[nodiscard]] bool SyncSavedFiles(const std::vector<SSavedFile>& files, int& platformError,
                                  std::wstring* failedPath = nullptr);
// The same for files known only by their paths.
[[nodiscard]] bool SyncSavedFiles(const std::vector<std::wstring>& paths, int& platformError);
