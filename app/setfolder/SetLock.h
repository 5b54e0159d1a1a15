// The lock of a ".SET" folder that saves and openings of the editor hold.
//
// Every save holds one exclusive lock on the SET folder (flock on a
// descriptor of the folder itself: nothing is written on the medium for
// it) from its check that the TuneDeck is still what was read, through the
// swap, to the removal of the old TuneDeck; opening holds it while it
// examines and restores copies and reads the TuneDeck. The lock belongs to
// the descriptor, so two saves of one program exclude each other too.
//
// No dialog shows while a SET lock is held: another editor's save or
// opening of the SET would wait on the user and fail. The lock is counted
// by the file system it was taken through (ISetFolderIO::HeldSetLocks),
// which the dialog seams (app/UiSeams.h) ask through the window that works
// with it.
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
    // Taken; held by another save all through the wait (io's
    // LockWaitMs); or the folder could not be opened or locked (with the
    // reason). The folder is opened and locked through io.
    enum class ETake { Taken, Busy, Failed };
    TIOResultOf<ETake> Take(ISetFolderIO& io, const wxString& setFolder);
    // The same for the SET folder already held open at folder (shown by
    // setFolder): the lock is taken on that very folder, opened anew through
    // the descriptor, never by its name again.
    TIOResultOf<ETake> TakeHeld(ISetFolderIO& io, int folder, const wxString& setFolder);
    void Release();
    bool Held() const { return set.IsHeld(); }
    // The SET folder the lock holds open (holding nothing while the lock is
    // not held), shown by the path it was taken with: every step of
    // opening's offer, the restore and the save takes it, so that they all
    // work in this very folder, whatever its path names meanwhile.
    const CHeldFolder& Set() const { return set; }
    // Its descriptor, else kNoFolder.
    int Folder() const { return set.Fd(); }

private:
    // Locks folder (opened as opened says) and holds it.
    TIOResultOf<ETake> Lock(ISetFolderIO& io, CHeldFolder folder, const CIOResult& opened);
    CHeldFolder set;
    // The file system that counts the lock while it is held.
    ISetFolderIO* counted = nullptr;
};

// The message of a save (opening false; as every failed save's,
// SaveFailedMessage) or an opening that found the SET held by another save
// or opening all through its wait.
CSetWords SaveRunningMessage(const wxString& setFolder, bool opening);
