// Replacing a file that holds the user's data only once its successor is
// complete.
//
// The new contents go to a temporary file beside the target, in the same
// folder so that the final rename stays on one file system and replaces the
// target in one step:
//
//   <folder>/<name>                 the target, untouched until Commit
//   <folder>/.<name>.<6 characters> the temporary, created by Begin
//
//   CSafeFileSave save(path);
//   if (!save.Begin()) fail;                  // nothing exists yet
//   write the file at save.GetTempPath(), then close it (fclose flushes);
//   if (!save.Commit()) fail;                 // fsync, then rename over path
//
// Commit forces the temporary's data to the disk (fsync) before the rename, so
// a crash leaves either the whole old file or the whole new one. Any failure,
// and a save that is dropped or destroyed before Commit, removes the
// temporary and leaves the previous file byte for byte as it was. A file that
// replaces an existing one keeps that file's permission bits; a new one gets
// the usual 0666 less the umask.
#pragma once

#include <string>
#include <vector>

class CSafeFileSave {
public:
    explicit CSafeFileSave(const std::wstring& target);
    // Removes the temporary unless the save was committed.
    ~CSafeFileSave();

    CSafeFileSave(const CSafeFileSave&) = delete;
    CSafeFileSave& operator=(const CSafeFileSave&) = delete;

    // Creates the empty temporary beside the target. False (and nothing
    // created) when the target's name is unusable or the folder refuses.
    [[nodiscard]] bool Begin();
    // The temporary's path, empty before Begin and after Commit or Abandon.
    const std::wstring& GetTempPath() const { return m_tempPath; }
    // Flushes the temporary to the disk and renames it over the target. The
    // writer must have closed its own handle first. False when the flush or
    // the rename fails; the temporary is then removed and the target
    // untouched.
    [[nodiscard]] bool Commit();
    // Removes the temporary; the target stays as it was.
    void Abandon();

    // The platform error number (errno) of the last failure, 0 when none.
    int GetPlatformError() const { return m_platformError; }

    // With deferred sync, Commit renames without forcing the data to the
    // disk first: for a file saved into a folder that only takes its final
    // place after the whole save, whose caller passes every file it wrote
    // to SyncSavedFiles before that. Off by default.
    void SetSyncDeferred(bool deferred) { m_syncDeferred = deferred; }

private:
    [[nodiscard]] bool Fail(int platformError);

    std::wstring m_target;
    std::wstring m_tempPath;
    std::string m_targetName;  // 8-bit forms of the two paths
    std::string m_tempName;
    int m_fd = -1;  // the temporary, open from Begin to Commit
    int m_platformError = 0;
    bool m_syncDeferred = false;
};

// Forces saved files and the folders holding them to the disk: the writing
// out of all of them is started first, then each is waited for, so the disk
// flushes them together instead of one file per round trip. False when any
// file cannot be opened or flushed (every file is still tried); the errno
// of the first failure goes to platformError.
[[nodiscard]] bool SyncSavedFiles(const std::vector<std::wstring>& paths, int& platformError);
