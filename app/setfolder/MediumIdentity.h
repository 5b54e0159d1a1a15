// A folder's identity on disk (FolderIdentity.h), what its medium keeps of
// numbers and locks, the checked rename, and the mount a SET lies on.
#pragma once

#include "app/setfolder/FolderIdentity.h"
#include "app/setfolder/SetFolderIO.h"

#include <string>

#include <wx/string.h>

class CHeldFolder;
class ISetFolderIO;

// The identity of the folder held; failed with the reason when the folder,
// its medium (whose type says what numbers prove) or a generation the file
// system keeps cannot be examined: that proves nothing. Without statx, the
// inode alone; the generation by FS_IOC_GETVERSION (ext2/3/4, btrfs).
CIOResult FolderIdentity(ISetFolderIO& io, const CHeldFolder& folder, SFolderIdentity& identity);
// The text of that identity, empty when it cannot be examined.
std::string FolderIdentityText(ISetFolderIO& io, const CHeldFolder& folder);
// MediumNumbersOfType of the entry open at fd (path as the caller knows
// it), or of name in in (not through a link; itself for an empty name).
EMediumNumbers MediumNumbersOf(ISetFolderIO& io, int fd, const wxString& path);
EMediumNumbers MediumNumbersIn(ISetFolderIO& io, const CHeldFolder& in, const wxString& name);
// Whether folder's file system refuses locks (a share without them, some
// FUSE): a save there is not told by its lock. False for other refusals.
bool LocksRefused(ISetFolderIO& io, const CHeldFolder& folder);

// Whether inner, entered from outer, is a mount point (a bind mount too).
TIOResultOf<bool> IsMountPointAt(ISetFolderIO& io, int outer, int inner);
// Whether name in parent is, right then, held (not through a link).
TIOResultOf<bool> NameHolds(ISetFolderIO& io, int parent, const std::string& name, int held);

// How a checked rename ended: Renamed; NotHeld (the old name did not hold
// it, nothing renamed); it moved another folder, which went back
// (PutBack) or could not (NotPutBack, the way back's reason); Unconfirmed
// (done, the look after failed: HeldFolderPath tells where it is); Failed
// (nothing renamed).
enum class ERenamedHeld { Renamed, NotHeld, PutBack, NotPutBack, Unconfirmed, Failed };
// The one rename of a folder, from to to in parent (by last parts), only
// once from holds held right then, checked after to have moved it (another
// put there in between goes back). Every rmdir goes the same way
// (ISetFolderIO::RemoveHeldFolder).
TIOResultOf<ERenamedHeld> RenameChecked(ISetFolderIO& io, int parent, const wxString& from,
                                        const wxString& to, int held);
// Whether the rename was done, confirmed or not.
inline bool RenameDone(ERenamedHeld renamed)
{
    return renamed == ERenamedHeld::Renamed || renamed == ERenamedHeld::Unconfirmed;
}

// The mount an entry lies on as /proc/self/mountinfo names it: mount
// point, the file system's folder mounted there ("/" unless bound), source
// and type. No number handed out anew at each mount is part of it, and the
// source is not compared (a stick may come back as /dev/sdc1): another
// medium mounted there is told by what its TuneDeck holds.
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
// The mount place of a mountinfo line of mount id; false when it is not.
bool ParseMountLine(const std::string& line, uint64_t id, SMountPlace& place);
// The mount holding path now: of its nearest folder that exists (an
// unmounted SET lies on the file system it was mounted on). Failed when a
// folder on the way cannot be examined or the mount not told.
CIOResult MountHolding(ISetFolderIO& io, const wxString& path, SMountPlace& place);
