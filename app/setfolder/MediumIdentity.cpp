#include "app/setfolder/MediumIdentity.h"

#include "app/setfolder/SetFolderIO.h"
#include "platform/Descriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

EMediumNumbers MediumNumbers(ISetFolderIO& io, const wxString& path)
{
    struct statfs medium {};
    if (!io.StatMedium(kByPath, path, medium).Ok()) return EMediumNumbers::Unknown;
    return MediumNumbersOfType(static_cast<unsigned long>(medium.f_type));
}

EMediumNumbers MediumNumbersOf(ISetFolderIO& io, int fd, const wxString& path)
{
    struct statfs medium {};
    if (!io.StatMedium(fd, path, medium).Ok()) return EMediumNumbers::Unknown;
    return MediumNumbersOfType(static_cast<unsigned long>(medium.f_type));
}

bool RenumbersFolders(ISetFolderIO& io, const wxString& path)
{
    return MediumNumbers(io, path) == EMediumNumbers::Renewed;
}

namespace {

// The generation of the folder of inode at folder, where the file system
// gives one; false when it gives none or the folder cannot be opened.
bool ReadGeneration(ISetFolderIO& io, const wxString& folder, const SInSet& in, uint64_t inode,
                    uint32_t& generation)
{
    CDescriptor fd;
    if (!io.OpenInSet(in, folder, O_DIRECTORY | O_NONBLOCK, fd).Ok()) return false;
    // The ioctl is declared for a long and answered with an int by ext2/3/4
    // and btrfs: the low 32 bits hold it.
    long value = 0;
    struct stat status {};
    const bool read = ::ioctl(fd.Get(), FS_IOC_GETVERSION, &value) == 0 &&
                      io.StatAt(fd.Get(), std::string(), status).Ok() && status.st_ino == inode;
    if (read) generation = static_cast<uint32_t>(static_cast<unsigned long>(value) & 0xFFFFFFFFu);
    return read;
}

}  // namespace

CIOResult FolderIdentity(ISetFolderIO& io, const wxString& folder, SFolderIdentity& identity,
                         const SInSet& in)
{
    // The entry itself, not through a link, wherever the folder it is in
    // may be by then (O_PATH: a folder its owner may not read is examined).
    CDescriptor entry;
    const CIOResult opened = io.OpenInSet(in, folder, O_PATH, entry);
    if (!opened.Ok()) return opened;
    SFolderIdentity read;
    struct statx status {};
    const CIOResult stated = io.StatIdentity(entry.Get(), STATX_INO | STATX_BTIME, status);
    if (stated.Ok()) {
        read.inode = status.stx_ino;
        read.born = (status.stx_mask & STATX_BTIME) != 0;
        if (read.born) {
            read.birthSeconds = status.stx_btime.tv_sec;
            read.birthNanoseconds = status.stx_btime.tv_nsec;
        }
    } else {
        // A kernel without statx (or a sandbox that forbids it): the inode
        // number alone, which a copy never shares on a medium that keeps
        // its numbers.
        if (stated.Error() != ENOSYS && stated.Error() != EPERM) return stated;
        struct stat plain {};
        const CIOResult plainStated = io.StatAt(entry.Get(), std::string(), plain);
        if (!plainStated.Ok()) return plainStated;
        read.inode = plain.st_ino;
    }
    struct statfs medium {};
    read.renumbers =
        io.StatMedium(entry.Get(), folder, medium).Ok() &&
        MediumNumbersOfType(static_cast<unsigned long>(medium.f_type)) == EMediumNumbers::Renewed;
    // A medium that numbers anew proves nothing by any number: no
    // generation is asked for there.
    if (!read.renumbers)
        read.generated = ReadGeneration(io, folder, in, read.inode, read.generation);
    identity = read;
    return CIOResult();
}

std::string FolderIdentityText(ISetFolderIO& io, const wxString& folder)
{
    SFolderIdentity identity;
    return FolderIdentity(io, folder, identity).Ok() ? IdentityText(identity) : std::string();
}

bool LocksRefused(ISetFolderIO& io, const wxString& folder, const SInSet& in)
{
    CDescriptor fd;
    if (!io.OpenInSet(in, WithoutTrailingSeparator(folder), O_RDONLY | O_DIRECTORY, fd).Ok())
        return false;
    const CIOResult locked = io.Lock(fd.Get(), LOCK_SH | LOCK_NB);
    return !locked.Ok() && LocksUnsupported(locked.Error());
}
