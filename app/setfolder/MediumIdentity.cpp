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

EMediumNumbers MediumNumbers(const wxString& path)
{
    struct statfs medium {};
    if (::statfs(ToNativeName(path).c_str(), &medium) != 0) return EMediumNumbers::Unknown;
    return MediumNumbersOfType(static_cast<unsigned long>(medium.f_type));
}

EMediumNumbers MediumNumbersOf(int fd)
{
    struct statfs medium {};
    if (::fstatfs(fd, &medium) != 0) return EMediumNumbers::Unknown;
    return MediumNumbersOfType(static_cast<unsigned long>(medium.f_type));
}

bool RenumbersFolders(const wxString& path)
{
    return MediumNumbers(path) == EMediumNumbers::Renewed;
}

namespace {

// The generation of the folder of inode at folder, where the file system
// gives one; false when it gives none or the folder cannot be opened.
bool ReadGeneration(const wxString& folder, const SInSet& in, uint64_t inode, uint32_t& generation)
{
    const CDescriptor fd(OpenInSet(in, folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK));
    if (!fd.IsOpen()) return false;
    // The ioctl is declared for a long and answered with an int by ext2/3/4
    // and btrfs: the low 32 bits hold it.
    long value = 0;
    struct stat status {};
    const bool read = ::ioctl(fd.Get(), FS_IOC_GETVERSION, &value) == 0 &&
                      ::fstat(fd.Get(), &status) == 0 && status.st_ino == inode;
    if (read) generation = static_cast<uint32_t>(static_cast<unsigned long>(value) & 0xFFFFFFFFu);
    return read;
}

}  // namespace

bool FolderIdentity(const wxString& folder, SFolderIdentity& identity, const SInSet& in)
{
    // The entry itself, not through a link, wherever the folder it is in
    // may be by then (O_PATH: a folder its owner may not read is examined).
    const CDescriptor entry(OpenInSet(in, folder, O_PATH));
    if (!entry.IsOpen()) return false;
    SFolderIdentity read;
    struct statx status {};
    if (::statx(entry.Get(), "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME,
                &status) == 0) {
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
        if (errno != ENOSYS && errno != EPERM) return false;
        struct stat plain {};
        if (::fstat(entry.Get(), &plain) != 0) return false;
        read.inode = plain.st_ino;
    }
    struct statfs medium {};
    read.renumbers =
        ::fstatfs(entry.Get(), &medium) == 0 &&
        MediumNumbersOfType(static_cast<unsigned long>(medium.f_type)) == EMediumNumbers::Renewed;
    // A medium that numbers anew proves nothing by any number: no
    // generation is asked for there.
    if (!read.renumbers) read.generated = ReadGeneration(folder, in, read.inode, read.generation);
    identity = read;
    return true;
}

std::string FolderIdentityText(const wxString& folder)
{
    SFolderIdentity identity;
    return FolderIdentity(folder, identity) ? IdentityText(identity) : std::string();
}

bool LocksRefused(const wxString& folder, const SInSet& in)
{
    const CDescriptor fd(OpenInSet(in, folder, O_RDONLY | O_DIRECTORY));
    return fd.IsOpen() && LockDescriptor(fd.Get(), LOCK_SH | LOCK_NB) != 0 &&
           LocksUnsupported(errno);
}
