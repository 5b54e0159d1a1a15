// The lock of a ".SET" folder that saves and openings hold (when, as
// docs/SAVING.md says): flock on a descriptor of the folder itself, so
// nothing is written for it, and two saves of one program exclude each
// other too. No dialog shows while one is held, or another editor's save
// would wait on the user and fail: the file system it was taken through
// counts it (ISetFolderIO::HeldSetLocks) for the dialog seams (UiSeams.h).
#pragma once

#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/SetFolderIO.h"

#include <wx/string.h>

class CSetLock {
public:
    CSetLock() = default;
    ~CSetLock();
    CSetLock(const CSetLock&) = delete;
    CSetLock& operator=(const CSetLock&) = delete;
    // Taken; held by another all through io's LockWaitMs; or the folder
    // could not be opened or locked through io (with the reason). Where
    // looked (when given) holds the folder already, it takes that one over
    // (the path is not looked up again; looked holds nothing after).
    enum class ETake { Taken, Busy, Failed };
    TIOResultOf<ETake> Take(ISetFolderIO& io, const wxString& setFolder,
                            CHeldFolder* looked = nullptr);
    // The same for the SET folder held open at folder (shown by setFolder),
    // opened anew through the descriptor, never by its name.
    TIOResultOf<ETake> TakeHeld(ISetFolderIO& io, int folder, const wxString& setFolder);
    void Release();
    bool Held() const { return set.IsHeld(); }
    // The SET folder held (nothing while the lock is not), shown by the
    // path it was taken with: opening's offer, the restore and the save
    // work in this very folder, whatever its path names meanwhile.
    const CHeldFolder& Set() const { return set; }
    int Folder() const { return set.Fd(); }

private:
    // Locks folder (opened as opened says) and holds it.
    TIOResultOf<ETake> Lock(ISetFolderIO& io, CHeldFolder folder, const CIOResult& opened);
    CHeldFolder set;
    // The file system that counts the lock while it is held.
    ISetFolderIO* counted = nullptr;
};

// The message of a save (as SaveFailedMessage) or an opening that found the
// SET locked all through its wait.
CSetWords SaveRunningMessage(const wxString& setFolder, bool opening);
