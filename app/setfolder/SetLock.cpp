#include "app/setfolder/SetLock.h"

#include "app/setfolder/SetFolderIO.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// A lock not held gives kByPath as its folder.
static_assert(kByPath == -1, "a closed descriptor is -1");

namespace {

int& LockWait()
{
    static int wait = kSetLockWaitMs;
    return wait;
}

// The SET locks this process holds.
int& HeldCount()
{
    static int held = 0;
    return held;
}

}  // namespace

void SetSetLockWaitForTest(int ms) { LockWait() = ms < 0 ? kSetLockWaitMs : ms; }

CSetLock::~CSetLock() { Release(); }

void CSetLock::Release()
{
    if (!fd.IsOpen()) return;
    fd.Reset();
    --HeldCount();
}

int HeldSetLocks() { return HeldCount(); }

CSetLocksOfAnotherProcessForTest::CSetLocksOfAnotherProcessForTest() : setAside(HeldCount())
{
    HeldCount() = 0;
}

CSetLocksOfAnotherProcessForTest::~CSetLocksOfAnotherProcessForTest() { HeldCount() += setAside; }

CSetLock::ETake CSetLock::Take(const wxString& setFolder)
{
    Release();
    if (const int injected = InjectedExaminationFault(setFolder)) {
        errno = injected;
        return ETake::Failed;
    }
    CDescriptor folder(::open(ToNativeName(WithoutTrailingSeparator(setFolder)).c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) return ETake::Failed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWait());
    for (;;) {
        if (LockDescriptor(folder.Get(), LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        // A file system that keeps no locks cannot tell of other saves:
        // saving there goes on as before locks.
        if (LocksUnsupported(errno)) break;
        if (errno != EWOULDBLOCK) return ETake::Failed;
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return ETake::Busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    fd = std::move(folder);
    ++HeldCount();
    return ETake::Taken;
}

wxString SaveRunningMessage(const wxString& setFolder, bool opening)
{
    // The lock tells that another save or opening holds the SET, not which.
    const wxString held = wxS("The SET '") + DisplayPath(WithTrailingSeparator(setFolder)) +
                          wxS("' is being saved or opened by another editor");
    // A save that cannot begin fails as every failed save does.
    if (!opening) return SaveFailedMessage(held, wxString());
    return held + wxS(", so it was not opened.\r\nPlease try again when it has finished.");
}
