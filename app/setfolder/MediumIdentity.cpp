/*
 * Tells folders, media and mounts apart by what the system reports of open descriptors, so that a
 * path that has come to name something else is noticed. An identity is read from the inode, the
 * birth time and, where the medium's numbers last, the generation. The mount test falls back step
 * by step to weaker evidence where the system says less. The checked rename compares the name with
 * the held descriptor before and after it acts, since a rename works on names alone. Mount places
 * come from matching a descriptor's mount id against the lines of mountinfo.
 */
#include "app/setfolder/MediumIdentity.h"

#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/SetFolderIO.h"
#include "platform/Descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

EMediumNumbers MediumNumbersIn(ISetFolderIO& io, const CHeldFolder& in, const wxString& name)
{
    CDescriptor entry;
    // O_PATH needs no read permission on the entry itself, so an unreadable one can still be told.
    if (!in.OpenFile(io, name.empty() ? wxString(wxS(".")) : name, O_PATH, entry).Ok())
        return EMediumNumbers::Unknown;
    return MediumNumbersOf(io, entry.Get(), in.Member(name));
}

EMediumNumbers MediumNumbersOf(ISetFolderIO& io, int fd, const wxString& path)
{
    struct statfs medium {};
    if (!io.StatMedium(fd, path, medium).Ok()) return EMediumNumbers::Unknown;
    return MediumNumbersOfType(static_cast<unsigned long>(medium.f_type));
}

namespace {

constexpr unsigned kMountId = 0x00001000U;  // STATX_MNT_ID

// Whether a generation not read is one the file system does not keep.
bool KeepsNoGeneration(int error)
{
    // FolderIdentity goes on without a generation for these errors; with another error it fails,
    // so that an unread generation is not taken for one the medium lacks.
    return error == ENOTTY || error == ENOTSUP || error == EOPNOTSUPP || error == EINVAL ||
           error == ENOSYS;
}

// A mountinfo field: blank, tab, new line, backslash written as "\ooo".
std::string UnescapedField(const std::string& field)
{
    std::string out;
    for (size_t at = 0; at < field.size(); ++at) {
        const auto octal = [&](size_t n) { return field[n] >= '0' && field[n] <= '7'; };
        // The bound comes first, so a backslash near the end is copied as it stands. "\040" gives
        // 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[at] == '\\' && at + 3 < field.size() && octal(at + 1) && octal(at + 2) &&
            octal(at + 3)) {
            out += static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 +
                                     (field[at + 3] - '0'));
            // Three digits are skipped here, the backslash by the loop's own step.
            at += 3;
        } else {
            out += field[at];
        }
    }
    return out;
}

}  // namespace

CIOResult FolderIdentity(ISetFolderIO& io, const CHeldFolder& folder, SFolderIdentity& identity)
{
    if (!folder.IsHeld()) return folder.Holding();
    const int fd = folder.Fd();
    // Filled apart and copied out at the end: a failure midway leaves the caller's identity as it
    // was.
    SFolderIdentity read;
    struct statx status {};
    const CIOResult stated = io.StatIdentity(fd, STATX_INO | STATX_BTIME, status);
    if (stated.Ok()) {
        read.inode = status.stx_ino;
        // statx may succeed without a birth time; only the returned mask tells whether the field
        // was filled.
        read.born = (status.stx_mask & STATX_BTIME) != 0;
        if (read.born) {
            read.birthSeconds = status.stx_btime.tv_sec;
            read.birthNanoseconds = status.stx_btime.tv_nsec;
        }
    } else {
        // No statx (or a sandbox forbids it): the inode number alone, which a
        // copy never shares on a medium that keeps its numbers.
        if (stated.Error() != ENOSYS && stated.Error() != EPERM) return stated;
        struct stat plain {};
        const CIOResult plainStated = io.StatAt(fd, std::string(), plain);
        if (!plainStated.Ok()) return plainStated;
        read.inode = plain.st_ino;
    }
    struct statfs medium {};
    const CIOResult mediumStated = io.StatMedium(fd, folder.Path(), medium);
    if (!mediumStated.Ok()) return mediumStated;
    read.renumbers =
        MediumNumbersOfType(static_cast<unsigned long>(medium.f_type)) == EMediumNumbers::Renewed;
    if (!read.renumbers) {  // else no generation proves anything
        uint32_t generation = 0;
        const CIOResult generated = io.StatGeneration(fd, generation);
        if (generated.Ok()) {
            read.generated = true;
            read.generation = generation;
        } else if (!KeepsNoGeneration(generated.Error())) {
            return generated;
        }
    }
    identity = read;
    return CIOResult();
}

std::string FolderIdentityText(ISetFolderIO& io, const CHeldFolder& folder)
{
    SFolderIdentity identity;
    return FolderIdentity(io, folder, identity).Ok() ? IdentityText(identity) : std::string();
}

// Tries a shared lock on a descriptor opened for it, as flock does not work on an O_PATH one.
// LOCK_NB keeps it from waiting for a holder of an exclusive lock.
bool LocksRefused(ISetFolderIO& io, const CHeldFolder& folder)
{
    CDescriptor fd;
    if (!folder.OpenFile(io, wxS("."), O_RDONLY | O_DIRECTORY, fd).Ok()) return false;
    const CIOResult locked = io.Lock(fd.Get(), LOCK_SH | LOCK_NB);
    return !locked.Ok() && LocksUnsupported(locked.Error());
}

// Failures carry the value true, so a caller that looks at the value alone takes the folder for a
// mount point.
TIOResultOf<bool> IsMountPointAt(ISetFolderIO& io, int outer, int inner)
{
    struct statx out {};
    struct statx in {};
    // Where the system does not tell mounts, by the devices alone.
    constexpr unsigned kMountRoot = 0x00002000;  // STATX_ATTR_MOUNT_ROOT
    const CIOResult outStated = io.StatIdentity(outer, kMountId, out);
    // Carries a failure of the outer look along, so one check below covers both.
    const CIOResult inStated = outStated.Ok() ? io.StatIdentity(inner, kMountId, in) : outStated;
    if (inStated.Ok()) {
        // The attribute counts only where the attributes mask says the file system or kernel
        // reports it.
        if ((in.stx_attributes_mask & kMountRoot) != 0 && (in.stx_attributes & kMountRoot) != 0)
            return {true};
        // Mount ids also tell a bind mount of the same file system, whose device number is the
        // same on both sides.
        if ((out.stx_mask & kMountId) != 0 && (in.stx_mask & kMountId) != 0)
            return {out.stx_mnt_id != in.stx_mnt_id};
    } else if (inStated.Error() != ENOSYS && inStated.Error() != EPERM) {
        return {true, inStated};
    }
    struct stat outStatus {};
    struct stat inStatus {};
    CIOResult stated = io.StatAt(outer, std::string(), outStatus);
    if (stated.Ok()) stated = io.StatAt(inner, std::string(), inStatus);
    if (!stated.Ok()) return {true, stated};
    return {outStatus.st_dev != inStatus.st_dev};
}

TIOResultOf<bool> NameHolds(ISetFolderIO& io, int parent, const std::string& name, int held)
{
    struct stat named {};
    struct stat open {};
    CIOResult stated = io.StatAt(parent, name, named);
    if (stated.Ok()) stated = io.StatAt(held, std::string(), open);
    if (!stated.Ok()) return {false, stated};
    return {named.st_dev == open.st_dev && named.st_ino == open.st_ino};
}

TIOResultOf<ERenamedHeld> RenameChecked(ISetFolderIO& io, int parent, const wxString& from,
                                        const wxString& to, int held)
{
    const TIOResultOf<bool> before = NameHolds(io, parent, LastPart(from), held);
    // A false value without an error means that another entry has the name, ENOENT that none has:
    // both are NotHeld. Other errors leave it unknown, and nothing is renamed.
    if (!before.value)
        return before.Error() == 0 || before.Error() == ENOENT
                   ? TIOResultOf<ERenamedHeld>{ERenamedHeld::NotHeld}
                   : TIOResultOf<ERenamedHeld>{ERenamedHeld::Failed, before.result};
    const CHeldFolder in = CHeldFolder::BorrowHolding(parent, from);
    const CIOResult renamed = in.Rename(io, LastName(from), LastName(to));
    if (!renamed.Ok()) return {ERenamedHeld::Failed, renamed};
    // Another folder may have taken the old name between the first look and the rename, so the new
    // name is compared with held too.
    const TIOResultOf<bool> after = NameHolds(io, parent, LastPart(to), held);
    if (after.value) return {ERenamedHeld::Renamed};
    // What was moved is not known here, so nothing is moved back: it may well be the right folder.
    if (after.Error() != 0 && after.Error() != ENOENT)
        return {ERenamedHeld::Unconfirmed, after.result};
    const CIOResult back = in.Rename(io, LastName(to), LastName(from));
    return {back.Ok() ? ERenamedHeld::PutBack : ERenamedHeld::NotPutBack, back};
}

bool ParseMountLine(const std::string& line, uint64_t id, SMountPlace& place)
{
    // mount id, parent id, major:minor, root, mount point, options,
    // optional fields up to "-", type, source, options of the file system.
    std::istringstream fields(line);
    std::vector<std::string> parts;
    for (std::string part; fields >> part;) parts.push_back(part);
    // Six fixed fields, the "-" and three after it make ten, the least a line without optional
    // fields has.
    if (parts.size() < 10) return false;
    char* end = nullptr;
    const unsigned long long read = std::strtoull(parts[0].c_str(), &end, 10);
    if (end == parts[0].c_str() || *end != '\0' || read != id) return false;
    // Starts after the fixed fields, so a root or mount point named "-" is not taken for the
    // separator. In "25 1 8:2 / /home rw shared:3 - ext4 /dev/sda2 rw" it stops at 7, with the
    // type at 8 and the source at 9.
    size_t separator = 6;
    while (separator < parts.size() && parts[separator] != "-") ++separator;
    if (separator + 2 >= parts.size()) return false;
    // Unescaped only after the split: a blank within a path would otherwise have cut it in two.
    place.root = UnescapedField(parts[3]);
    place.point = UnescapedField(parts[4]);
    place.type = UnescapedField(parts[separator + 1]);
    place.source = UnescapedField(parts[separator + 2]);
    return true;
}

// By the mount id (statx), which names one mount however mounts overlie.
CIOResult CLocalSetFolderIO::StatMount(int fd, SMountPlace& mount)
{
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, kMountId, &status) != 0)
        return CIOResult::Failure(errno);
    // A kernel that knows statx but not mount ids succeeds with the bit unset; the id would then
    // be meaningless.
    if ((status.stx_mask & kMountId) == 0) return CIOResult::Failure(ENOSYS);
    std::ifstream table("/proc/self/mountinfo");
    if (!table) return CIOResult::Failure(errno != 0 ? errno : ENOENT);
    for (std::string line; std::getline(table, line);)
        if (ParseMountLine(line, status.stx_mnt_id, mount)) return CIOResult();
    // Unmounted between the two looks.
    return CIOResult::Failure(ENOENT);
}

CIOResult MountHolding(ISetFolderIO& io, const wxString& path, SMountPlace& place)
{
    wxString folder = WithoutTrailingSeparator(path);
    for (;;) {
        CHeldFolder held;
        const CIOResult opened = held.Hold(io, folder, O_PATH);
        if (opened.Ok()) return io.StatMount(held.Fd(), place);
        // Only a missing folder sends the search upwards. Past one that cannot be opened for
        // another reason, a parent might lie on a different mount.
        if (opened.Error() != ENOENT) return opened;
        const int last = folder.Find('/', true);
        if (last == wxNOT_FOUND || folder == wxS("/")) return opened;
        // "/media/stick" becomes "/media", then "/", where the slash found is the first character
        // and has to be kept.
        folder = last == 0 ? wxString(wxS("/")) : folder.Left(static_cast<size_t>(last));
    }
}
