/*
 * Keeps a folder open by descriptor and looks up, lists, opens and creates its entries below that
 * descriptor, so a rename of the folder's path between two steps does not redirect the later one.
 * The opening methods first let go of what was held, set the path, then pass the result through
 * Keep, which records why nothing is held. Lookups on an unheld folder answer with that reason.
 * Shown and ShownPath compare the kept path with where the descriptor is now.
 */
#include "app/setfolder/HeldFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

CIOResult CHeldFolder::Hold(ISetFolderIO& io, const wxString& folder, int flags)
{
    Release();
    path = WithoutTrailingSeparator(folder);
    // Opened as it is named (a trailing separator is no other folder).
    return Keep(io.Open(folder, O_DIRECTORY | flags, owned));
}

CIOResult CHeldFolder::HoldOrParent(ISetFolderIO& io, const wxString& folder)
{
    // The answer stays ENOENT even when the parent could be opened: IsHeld is false then, and the
    // parent is reached through Parent or TakeParent.
    const CIOResult held = Hold(io, folder);
    if (held.Error() == ENOENT && io.Open(Parent().Path(), O_DIRECTORY, parent).Ok())
        parentAt = HeldFolderPath(parent.Get());
    return held;
}

CIOResult CHeldFolder::HoldSame(ISetFolderIO& io, int fd, const wxString& named)
{
    // fd must not be this object's own descriptor, which is let go here before "." is opened
    // through it.
    Release();
    path = WithoutTrailingSeparator(named);
    return Keep(io.OpenAt(fd, ".", O_DIRECTORY, owned));
}

CHeldFolder CHeldFolder::Borrow(int fd, const wxString& folder)
{
    CHeldFolder held;
    held.borrowed = fd;
    held.path = WithoutTrailingSeparator(folder);
    return held;
}

CHeldFolder CHeldFolder::BorrowHolding(int fd, const wxString& member)
{
    const std::filesystem::path parent = ToPath(WithoutTrailingSeparator(member)).parent_path();
    // "/music/Live.SET" is shown by "/music"; a bare "Live.SET" has an empty parent path, so "."
    // stands for the current folder.
    return Borrow(fd, parent.empty() ? wxString(wxS(".")) : FromNativeName(parent.native()));
}

wxString CHeldFolder::Resolved(ISetFolderIO& io, const wxString& folder)
{
    wxString resolved;
    return io.ResolvePath(folder, resolved).Ok() ? resolved : WithoutTrailingSeparator(folder);
}

// The path stays, so a released object can still be named; the opening methods overwrite it.
void CHeldFolder::Release()
{
    owned.Reset();
    parent.Reset();
    borrowed = kNoFolder;
    unheld = EBADF;
}

CIOResult CHeldFolder::Keep(const CIOResult& opened)
{
    if (!opened.Ok()) owned.Reset();
    unheld = opened.Ok() ? EBADF : opened.Error();
    return opened;
}

wxString CHeldFolder::Shown(ISetFolderIO& io) const
{
    if (!IsHeld()) return path;
    const wxString now = HeldFolderPath(Fd());
    if (now.empty() || now == path) return path;
    struct stat open {};
    struct stat named {};
    if (!io.StatAt(Fd(), std::string(), open).Ok()) return path;
    // Device and inode together identify the folder. Equal path text would not do, since another
    // folder may stand under the old name.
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
    if (!IsAtOrBelow(shown, path)) return shown;
    const wxString now = Shown(io);
    if (now == path) return shown;
    if (moved) *moved = true;
    // With path "/a/X.SET" now at "/b/Y.SET", "/a/X.SET/Song" is said as "/b/Y.SET/Song".
    return MovedPath(shown, path, now);
}

CIOResult CHeldFolder::Stat(ISetFolderIO& io, const wxString& name, struct stat& status) const
{
    if (!IsHeld()) return Holding();
    return io.StatAt(Fd(), ToNativeName(name), status);
}

EEntryKind CHeldFolder::Kind(ISetFolderIO& io, const wxString& name) const
{
    struct stat status {};
    return KindFound(Stat(io, name, status), status);
}

CIOResult CHeldFolder::Find(ISetFolderIO& io, const wxString& name, wxString& found) const
{
    found.clear();
    struct stat status {};
    const CIOResult stated = Stat(io, name, status);
    const EEntryKind kind = KindFound(stated, status);
    std::vector<wxString> names;
    // Listed even when the lookup succeeded, since that alone does not tell how the folder spells
    // the name.
    const CIOResult listed = kind == EEntryKind::Unknown ? stated : List(io, names);
    if (kind != EEntryKind::Missing) {
        // A medium that ignores case finds the member under any spelling:
        // it is named as the folder spells it. Where the folder cannot be
        // listed, the name that was found stands.
        if (kind == EEntryKind::Unknown) return stated;
        found = name;
        if (!listed.Ok() || std::find(names.begin(), names.end(), name) != names.end())
            return CIOResult();
    } else if (!listed.Ok()) {
        return listed;
    }
    // Asked for "tunedeck" where "TuneDeck" is listed, found becomes "TuneDeck". With no match, a
    // missing name leaves found empty and still succeeds, so callers must test found as well as
    // the result.
    const wxString spelt = NameByCase(names, name);
    if (!spelt.empty()) found = spelt;
    return CIOResult();
}

CIOResult CHeldFolder::List(ISetFolderIO& io, std::vector<wxString>& names) const
{
    names.clear();
    if (!IsHeld()) return Holding();
    std::vector<std::string> native;
    const CIOResult listed = io.ListAt(Fd(), path, native);
    for (const std::string& name : native) names.push_back(FromNativeName(name));
    return listed;
}

// The name is free only as of this listing and is not reserved. When listing fails, name is left
// untouched.
CIOResult CHeldFolder::FreeName(ISetFolderIO& io, const wxString& base, wxString& name) const
{
    std::vector<wxString> names;
    const CIOResult listed = List(io, names);
    if (!listed.Ok()) return listed;
    wxString free = base;
    for (int number = 2;; ++number) {
        const bool used = std::any_of(names.begin(), names.end(), [&](const wxString& other) {
            // With "Old" and "old2" listed, base "Old" gives "Old3": on a medium that ignores
            // case, "old2" would already occupy "Old2".
            return SameNameIgnoringCase(other, free);
        });
        if (!used) {
            name = free;
            return CIOResult();
        }
        free = base + wxString::Format(wxS("%d"), number);
    }
}

CIOResult CHeldFolder::Open(ISetFolderIO& io, const wxString& name, CHeldFolder& below,
                            bool follow) const
{
    // below must be another object than this one, whose descriptor is still needed. Its path is
    // set before the attempt, so a failed opening can be named too.
    below.Release();
    below.path = Member(name);
    if (!IsHeld()) return below.Keep(Holding());
    const int flags = O_DIRECTORY | (follow ? 0 : O_NOFOLLOW);
    return below.Keep(io.OpenAt(Fd(), ToNativeName(name), flags, below.owned));
}

CHeldFolder CHeldFolder::Below(ISetFolderIO& io, const wxString& name) const
{
    // Open's result can be dropped because below keeps the reason, which Holding gives later.
    CHeldFolder below;
    (void)Open(io, name, below);
    return below;
}

CIOResult CHeldFolder::OpenFile(ISetFolderIO& io, const wxString& name, int flags,
                                CDescriptor& opened) const
{
    opened.Reset();
    if (!IsHeld()) return Holding();
    return io.OpenAt(Fd(), ToNativeName(name), flags | O_NOFOLLOW, opened);
}

CIOResult CHeldFolder::MakeFolder(ISetFolderIO& io, const wxString& name, CHeldFolder& made) const
{
    // As in Open, made must not be this object.
    made.Release();
    made.path = Member(name);
    return made.Keep(io.MakeFolder(Fd(), ToNativeName(name), &made.owned));
}
