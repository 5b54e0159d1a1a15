// The lock of a ".SET" folder that saves and openings of the editor hold.
//
// Every save holds one exclusive lock on the SET folder (flock on a
// descriptor of the folder itself: nothing is written on the medium for
// it) from its check that the TuneDeck is still what was read, through the
// swap, to the removal of the old TuneDeck; opening holds it while it
// examines and restores copies and reads the TuneDeck. The lock belongs to
// the descriptor, so two saves of one program exclude each other too.
//
// No dialog shows while this process holds a SET lock: another editor's
// save or opening of the SET would wait on the user and fail. The lock
// counts the locks held, and the dialog seams (app/UiSeams.h) check it.
#pragma once

#include "platform/Descriptor.h"

#include <wx/string.h>

// How long taking the lock waits while another save holds it.
constexpr int kSetLockWaitMs = 3000;
// Makes every wait last ms instead (negative: kSetLockWaitMs again).
void SetSetLockWaitForTest(int ms);

class CSetLock {
public:
    CSetLock() = default;
    ~CSetLock();
    CSetLock(const CSetLock&) = delete;
    CSetLock& operator=(const CSetLock&) = delete;
    // Taken; held by another save all through the wait; or the folder could
    // not be opened or locked (errno at the reason).
    enum class ETake { Taken, Busy, Failed };
    [[nodiscard]] ETake Take(const wxString& setFolder);
    void Release();
    bool Held() const { return fd.IsOpen(); }
    // The descriptor of the SET folder while the lock is held, else
    // kByPath: what a save renames in it (ISetFolderIO::Rename), it renames
    // in this very folder.
    int Folder() const { return fd.Get(); }

private:
    CDescriptor fd;
};

// How many SET locks this process holds now (taken, not let go).
int HeldSetLocks();

// While it lives, the locks held before it do not count: a test that runs
// a second editor inside the first one's save (as another process would
// run beside it) lets the second show its dialogs.
class CSetLocksOfAnotherProcessForTest {
public:
    CSetLocksOfAnotherProcessForTest();
    ~CSetLocksOfAnotherProcessForTest();
    CSetLocksOfAnotherProcessForTest(const CSetLocksOfAnotherProcessForTest&) = delete;
    CSetLocksOfAnotherProcessForTest& operator=(const CSetLocksOfAnotherProcessForTest&) = delete;

private:
    int setAside;
};

// The message of a save (opening false; as every failed save's,
// SaveFailedMessage) or an opening that found the SET held by another save
// or opening all through its wait.
wxString SaveRunningMessage(const wxString& setFolder, bool opening);
