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

bool RenumbersFolders(const wxString& path)
{
    return MediumNumbers(path) == EMediumNumbers::Renewed;
}

namespace {

// The generation of the folder of inode at native, where the file system
// gives one; false when it gives none or the folder cannot be opened.
bool ReadGeneration(const std::string& native, uint64_t inode, uint32_t& generation)
{
    const CDescriptor fd(
        ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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

bool FolderIdentity(const wxString& folder, SFolderIdentity& identity)
{
    if (const int injected = InjectedExaminationFault(folder)) {
        errno = injected;
        return false;
    }
    const std::string native = ToNativeName(WithoutTrailingSeparator(folder));
    SFolderIdentity read;
    struct statx status {};
    if (::statx(AT_FDCWD, native.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &status) ==
        0) {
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
        if (::lstat(native.c_str(), &plain) != 0) return false;
        read.inode = plain.st_ino;
    }
    read.renumbers = RenumbersFolders(WithoutTrailingSeparator(folder));
    // A medium that numbers anew proves nothing by any number: no
    // generation is asked for there.
    if (!read.renumbers) read.generated = ReadGeneration(native, read.inode, read.generation);
    identity = read;
    return true;
}

std::string FolderIdentityText(const wxString& folder)
{
    SFolderIdentity identity;
    return FolderIdentity(folder, identity) ? IdentityText(identity) : std::string();
}

bool LocksRefused(const wxString& folder)
{
    const CDescriptor fd(::open(ToNativeName(WithoutTrailingSeparator(folder)).c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return fd.IsOpen() && LockDescriptor(fd.Get(), LOCK_SH | LOCK_NB) != 0 &&
           LocksUnsupported(errno);
}
