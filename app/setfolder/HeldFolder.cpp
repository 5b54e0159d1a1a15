#include "app/setfolder/HeldFolder.h"

#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

CIOResult CHeldFolder::Hold(ISetFolderIO& io, const wxString& folder)
{
    Release();
    path = WithoutTrailingSeparator(folder);
    // Opened as it is named (a trailing separator is no other folder).
    CDescriptor opened;
    const CIOResult held = io.Open(folder, O_DIRECTORY, opened);
    if (held.Ok()) owned = std::move(opened);
    return held;
}

CIOResult CHeldFolder::HoldAt(ISetFolderIO& io, int folder, const wxString& named)
{
    Release();
    path = WithoutTrailingSeparator(named);
    const CIOResult held = io.OpenAt(folder, LastPart(named), O_DIRECTORY, owned);
    if (!held.Ok()) owned.Reset();
    return held;
}

CIOResult CHeldFolder::HoldSame(ISetFolderIO& io, int fd, const wxString& named)
{
    Release();
    path = WithoutTrailingSeparator(named);
    const CIOResult held = io.OpenAt(fd, ".", O_DIRECTORY, owned);
    if (!held.Ok()) owned.Reset();
    return held;
}

CHeldFolder CHeldFolder::Borrow(int fd, const wxString& folder)
{
    CHeldFolder held;
    held.borrowed = fd;
    held.path = WithoutTrailingSeparator(folder);
    return held;
}

void CHeldFolder::Release()
{
    owned.Reset();
    borrowed = kNoFolder;
}

wxString CHeldFolder::Shown(ISetFolderIO& io) const
{
    if (!IsHeld()) return path;
    const wxString now = HeldFolderPath(Fd());
    if (now.empty() || now == path) return path;
    struct stat open {};
    struct stat named {};
    if (!io.StatAt(Fd(), std::string(), open).Ok()) return path;
    const auto names = [&](const wxString& folder) {
        return io.Stat(folder, true, named).Ok() && named.st_dev == open.st_dev &&
               named.st_ino == open.st_ino;
    };
    // Only a folder that its path no longer names (a path through a link is
    // the user's spelling, kept), and that is where the system says it is.
    if (names(path) || !names(now)) return path;
    return now;
}

wxString CHeldFolder::ShownPath(ISetFolderIO& io, const wxString& shown, bool* moved) const
{
    if (moved) *moved = false;
    const wxString from = WithTrailingSeparator(path);
    const bool below = shown.StartsWith(from) && shown.length() > from.length();
    if (!below && WithoutTrailingSeparator(shown) != path) return shown;
    const wxString now = Shown(io);
    if (now == path) return shown;
    if (moved) *moved = true;
    if (below) return JoinPath(now, shown.Mid(from.length()));
    return shown.length() > path.length() ? WithTrailingSeparator(now) : now;
}
