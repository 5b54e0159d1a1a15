// What the medium of a ".SET" folder keeps of a folder's identity (inode
// numbers, birth times, inode generations) and of locks, the identity
// of a folder on disk as the marks hold it (FolderIdentity.h), and the
// mounted file system a SET folder lies on.
#pragma once

#include "app/setfolder/FolderIdentity.h"
#include "app/setfolder/SetFolderIO.h"

#include <string>

#include <wx/string.h>

class CHeldFolder;
class ISetFolderIO;

// The identity of the folder held (HeldFolder.h); failed with the reason
// when it cannot be examined: the folder (one that could not be held
// answers with its reason), its medium (whose type says what its numbers
// prove) or, where the file system keeps one, its generation. An
// examination that fails proves nothing, so nothing is taken for the
// editor's own by it. Where the system refuses statx, the inode number
// alone; the generation where the file system gives it (FS_IOC_GETVERSION:
// ext2/3/4, btrfs).
CIOResult FolderIdentity(ISetFolderIO& io, const CHeldFolder& folder, SFolderIdentity& identity);
// The text of that identity, empty when it cannot be examined.
std::string FolderIdentityText(ISetFolderIO& io, const CHeldFolder& folder);
// Whether the file system of the entry open at fd (path as the caller
// knows it) hands out its inode numbers, and makes up its
// change times, anew at each mount (FAT, exFAT, FUSE): Renewed; Kept on any
// other; Unknown when that cannot be told.
EMediumNumbers MediumNumbersOf(ISetFolderIO& io, int fd, const wxString& path);
// The same for the entry name of the folder held in (not through a link;
// in itself for an empty name).
EMediumNumbers MediumNumbersIn(ISetFolderIO& io, const CHeldFolder& in, const wxString& name);
// Whether the file system of the folder held refuses locks (a share
// mounted without them, some FUSE file systems): a save there cannot be
// told by its lock. False when a lock is taken, or refused for another
// reason.
bool LocksRefused(ISetFolderIO& io, const CHeldFolder& folder);

// Whether the folder open at inner, entered from the one open at outer, is
// a mount point (a medium, or a folder bound there); failed with the
// reason when either cannot be examined.
TIOResultOf<bool> IsMountPointAt(ISetFolderIO& io, int outer, int inner);
// Whether the entry name of the folder open at parent is, right then, the
// entry open at held (not through a link); failed with the reason when
// either cannot be examined.
TIOResultOf<bool> NameHolds(ISetFolderIO& io, int parent, const std::string& name, int held);

// How a checked rename of a folder ended: the folder held took the new
// name; the old name did not hold it (nothing was renamed); the rename
// moved another folder, which went back under the old name (PutBack), or
// could not and is under the new name (NotPutBack, with the reason of the
// way back); the rename was done but the look after it failed, so what
// the new name holds is not known (Unconfirmed, with the reason of the
// look: HeldFolderPath tells where the folder held is); or a step before
// the rename, or the rename itself, failed (Failed, with the reason):
// nothing was renamed.
enum class ERenamedHeld { Renamed, NotHeld, PutBack, NotPutBack, Unconfirmed, Failed };
// The one rename of a folder: from to to, both in the folder open at parent
// (paths as the caller knows them, renamed by their last parts through
// ISetFolderIO::Rename), only once from is checked to hold, right then, the
// folder open at held, and checked after to have moved that folder: another
// one that took from's name in between goes back under it. Every rmdir goes
// the same way: ISetFolderIO::RemoveHeldFolder.
TIOResultOf<ERenamedHeld> RenameChecked(ISetFolderIO& io, int parent, const wxString& from,
                                        const wxString& to, int held);
// Whether the rename was done, confirmed or not (a step after it looks
// again before it moves anything).
inline bool RenameDone(ERenamedHeld renamed)
{
    return renamed == ERenamedHeld::Renamed || renamed == ERenamedHeld::Unconfirmed;
}

// The mounted file system an entry lies on, as the system's table of this
// process's mounts (/proc/self/mountinfo) names it: where it is mounted,
// which folder of the file system is mounted there (not "/" for a folder
// bound there), what it mounts (the device or the name given to the mount)
// and its type. No number the system hands out anew at each mount (the
// mount's id, the device number of a FUSE or exFAT medium) is part of it:
// the same stick mounted again at the same place is the same place, while
// a stick unmounted leaves its folder's path on the file system below.
// Nor is what it mounts compared: a stick plugged in again may come back
// from another device name (/dev/sdb1, then /dev/sdc1), and is still the
// same place; another medium mounted there is told by what its TuneDeck
// holds, as any change of it.
struct SMountPlace {
    std::string point;
    std::string root;
    std::string source;
    std::string type;
    bool operator==(const SMountPlace& other) const
    {
        return point == other.point && root == other.root && type == other.type;
    }
    bool operator!=(const SMountPlace& other) const { return !(*this == other); }
};
// The mount place of the line of a mount table (mountinfo's layout) whose
// mount id is id; false when the line is not that mount's, or is not a
// line of that layout.
bool ParseMountLine(const std::string& line, uint64_t id, SMountPlace& place);
// The mount that holds path as it is now: the nearest folder of it that
// exists (path itself, else the folder that holds it, and so on), looked
// up as the user spelt it. A SET folder whose medium was unmounted lies,
// by its path, on the file system of the folder it was mounted on. Failed
// with the reason when a folder on the way cannot be examined (nothing
// else than its not being there) or the mount cannot be told.
CIOResult MountHolding(ISetFolderIO& io, const wxString& path, SMountPlace& place);
