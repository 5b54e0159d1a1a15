/*
 * Takes an exclusive flock on a SET folder, waiting a limited time for another holder, and words
 * the message for when that wait runs out. Take and TakeHeld differ only in how they come by an
 * open folder; both drop what this object held and pass the folder to Lock. A folder is kept, and
 * counted in the file system object, only on success, so Release undoes both together.
 */
#include "app/setfolder/SetLock.h"

#include "app/setfolder/SetFolderIO.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include <sys/file.h>
#include <unistd.h>

CSetLock::~CSetLock() { Release(); }

void CSetLock::Release()
{
    if (!set.IsHeld()) return;
    set.Release();
    if (counted) counted->CountSetLock(-1);
    counted = nullptr;
}

TIOResultOf<CSetLock::ETake> CSetLock::Take(ISetFolderIO& io, const wxString& setFolder,
                                            CHeldFolder* looked)
{
    // Must come first: flock treats a second open of the same folder as a rival, so retaking a SET
    // still locked here would wait on itself and end as Busy.
    Release();
    CHeldFolder folder;
    if (looked && looked->IsHeld()) return Lock(io, std::move(*looked), CIOResult());
    const CIOResult opened = folder.Hold(io, setFolder);
    return Lock(io, std::move(folder), opened);
}

TIOResultOf<CSetLock::ETake> CSetLock::TakeHeld(ISetFolderIO& io, int held,
                                                const wxString& setFolder)
{
    Release();
    // A descriptor of its own: a lock belongs to the open folder, and the
    // holder's descriptor may be let go before the lock.
    CHeldFolder folder;
    const CIOResult opened = folder.HoldSame(io, held, setFolder);
    return Lock(io, std::move(folder), opened);
}

TIOResultOf<CSetLock::ETake> CSetLock::Lock(ISetFolderIO& io, CHeldFolder folder,
                                            const CIOResult& opened)
{
    if (!opened.Ok()) return {ETake::Failed, opened};
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(io.LockWaitMs());
    for (;;) {
        // Non-blocking, because a blocking flock has no time limit. With a wait of 3000 ms and
        // pauses of 50 ms, that is about 60 tries, and at least one even for a wait of 0.
        const CIOResult locked = io.Lock(folder.Fd(), LOCK_EX | LOCK_NB);
        if (locked.Ok()) break;
        if (locked.Error() == EINTR) continue;
        // A file system that keeps no locks cannot tell of other saves:
        // saving there goes on as before locks.
        if (LocksUnsupported(locked.Error())) break;
        if (locked.Error() != EWOULDBLOCK) return {ETake::Failed, locked};
        if (std::chrono::steady_clock::now() >= deadline)
            return {ETake::Busy, CIOResult::Failure(EWOULDBLOCK)};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Reached also where the file system keeps no locks: the folder then counts as held like any
    // other.
    set = std::move(folder);
    // Release calls through this pointer, so io must outlive the held lock.
    counted = &io;
    io.CountSetLock(1);
    return {ETake::Taken};
}

CSetWords SaveRunningMessage(const wxString& setFolder, bool opening)
{
    const CSetWords held = wxS("The SET '") + CSetWords::Path(WithTrailingSeparator(setFolder)) +
                           wxS("' is being saved or opened by another editor");
    if (!opening) return SaveFailedMessage(held, wxString());
    return held + wxS(", so it was not opened.\r\nPlease try again when it has finished.");
}
