// The lock of a ".SET" folder that saves and openings of the editor hold.
//
// Every save holds one exclusive lock on the SET folder (flock on a
// descriptor of the folder itself: nothing is written on the medium for
// it) from its check that the TuneDeck is still what was read, through the
// swap, to the removal of the old TuneDeck; opening holds it while it
// examines and restores copies and reads the TuneDeck. The lock belongs to
// the descriptor, so two saves of one program exclude each other too.
#pragma once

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
    ETake Take(const wxString& setFolder);
    void Release();
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

// The message of a save (opening false) or an opening that found the SET
// held by another save all through its wait.
wxString SaveRunningMessage(const wxString& setFolder, bool opening);
