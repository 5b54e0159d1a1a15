#include "platform/SafeFileSave.h"

#include "platform/Descriptor.h"
#include "platform/Unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

// Characters of the temporary's random suffix.
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;
// Names that already exist are skipped; this many tries find a free one.
constexpr int kNameTries = 100;
// The target's name is cut to this many bytes (at a character's start) in
// the temporary's name, so that the dot, the separator and the suffix still
// fit in a 255-byte name.
constexpr size_t kMaxNameBytes = 240;

// The UTF-8 form of a path; false when it cannot name a file.
bool NarrowPath(const std::wstring& path, std::string& out)
{
    std::vector<uint8_t> utf8;
    if (path.empty() || !WideToUtf8(path, utf8)) return false;
    // A 0 byte would cut the name short and name another file.
    if (std::memchr(utf8.data(), 0, utf8.size()) != nullptr) return false;
    out.assign(utf8.begin(), utf8.end());
    return true;
}

// Whether name can be an entry of a folder: not empty, no "/" nor 0 byte,
// not "." or "..".
bool IsEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The name cut to at most kMaxNameBytes, never inside a UTF-8 sequence.
std::string CutName(const std::string& name)
{
    if (name.size() <= kMaxNameBytes) return name;
    size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// Forces a folder's entries to the disk. The files are already in place, so
// a failure here changes nothing the caller could undo.
void SyncFolder(int folder)
{
    (void)::fsync(folder);  // a folder's sync is a best effort: the files themselves are synced
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    SyncFolder(fd);
    ::close(fd);
}

// The folder part of a file's 8-bit path, "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

int RenameInFolder(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
#if defined(__linux__) && defined(SYS_renameat2)
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
#else
    if (flags == 0) return ::renameat(fromFolder, from, toFolder, to);
    errno = ENOSYS;
    return -1;
#endif
}

bool RenameFlagsUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

CSafeFileSave::CSafeFileSave(const std::wstring& target) : m_target(target) {}

CSafeFileSave::CSafeFileSave(int folder, const std::string& name, const std::wstring& shown)
    : m_target(shown), m_name(name), m_givenFolder(folder)
{}

CSafeFileSave::~CSafeFileSave() { Abandon(); }

bool CSafeFileSave::Fail(int platformError)
{
    m_platformError = platformError != 0 ? platformError : EIO;
    Abandon();
    errno = m_platformError;
    return false;
}

void ISafeFileSaveListener::OnSafeSaveBegun(int, const std::string&, int) {}

void ISafeFileSaveListener::OnSafeSaveWritten(int, const std::string&, int, const SWrittenFile&) {}

void CSafeFileSave::Tell(ESafeSaveStep step, const std::string& name)
{
    if (m_listener) m_listener->OnSafeSaveStep(step, Folder(), name);
}

bool EntryHoldsFile(int folder, const std::string& name, int descriptor)
{
    struct stat written {};
    struct stat named {};
    if (::fstat(descriptor, &written) != 0) return false;
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        // Nothing under the name: the file written is not there either.
        if (errno == ENOENT) errno = kSafeSaveReplacedError;
        return false;
    }
    if (named.st_dev == written.st_dev && named.st_ino == written.st_ino) return true;
    errno = kSafeSaveReplacedError;
    return false;
}

bool CSafeFileSave::Begin()
{
    Abandon();
    m_platformError = 0;
    m_saved = SSavedFile();
    m_digest = kEmptyDigest;
    m_writtenSize = 0;
    if (m_givenFolder < 0) {
        std::string path;
        if (!NarrowPath(m_target, path)) return Fail(EINVAL);
        const size_t slash = path.rfind('/');
        m_name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!IsEntryName(m_name)) return Fail(EINVAL);
        // The folder is opened once, here; its last part is not taken
        // through a link. Everything later is relative to it.
        std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        if (folder.empty()) folder = "/";
        m_ownFolder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_ownFolder < 0) return Fail(errno);
    } else if (!IsEntryName(m_name)) {
        return Fail(EINVAL);
    }
    return m_place == ESafeSavePlace::InPlace ? BeginInPlace() : BeginTemporary();
}

bool CSafeFileSave::BeginInPlace()
{
    Tell(ESafeSaveStep::Naming, m_name);
    // O_EXCL and O_NOFOLLOW: whatever holds the name already (another
    // program's file, a link) stays as it is, and the save fails.
    const int fd = ::openat(Folder(), m_name.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(errno);
    m_fd = fd;
    m_ownName = m_name;
    // Heard of before anything else happens to it: a save killed from here
    // on leaves a file its record names as begun.
    if (m_listener) m_listener->OnSafeSaveBegun(Folder(), m_name, m_fd);
    Tell(ESafeSaveStep::Created, m_name);
    return true;
}

bool CSafeFileSave::IsTemporaryNameOf(const std::string& name, const std::string& target)
{
    const std::string stem = "." + CutName(target) + ".";
    if (name.size() != stem.size() + kSuffixLength || name.compare(0, stem.size(), stem) != 0)
        return false;
    return name.find_first_not_of(kSuffixChars, stem.size()) == std::string::npos;
}

bool CSafeFileSave::BeginTemporary()
{
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kSuffixChars - 2);
    const std::string stem = "." + CutName(m_name) + ".";
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::string temp = stem;
        for (size_t k = 0; k < kSuffixLength; ++k) temp += kSuffixChars[pick(random)];
        // O_EXCL and O_NOFOLLOW: never reuse or follow anything that is
        // already there.
        const int fd = ::openat(Folder(), temp.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fail(errno);
        }
        m_fd = fd;
        m_ownName = temp;
        Tell(ESafeSaveStep::Created, m_ownName);
        return true;
    }
    return Fail(EEXIST);
}

bool CSafeFileSave::Commit()
{
    if (m_fd < 0) return Fail(EBADF);
    const bool inPlace = m_place == ESafeSavePlace::InPlace;
    // The successor keeps the permissions of the file it replaces; set only
    // now, so that a read-only target does not keep the writer out.
    struct stat current {};
    if (m_place == ESafeSavePlace::Replace &&
        ::fstatat(Folder(), m_name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(current.st_mode))
        (void)::fchmod(m_fd, current.st_mode & 07777);  // the temporary file keeps its default mode
    // The data must be on the disk before the name points at it (or, when
    // deferred, before the folder holding it takes its place).
    if (!m_syncDeferred && ::fsync(m_fd) != 0) return Fail(errno);
    // Closing a copy of the descriptor runs the file system's flush, where
    // some (NFS, FUSE) report late write errors, while the descriptor
    // itself stays open for the checks below.
    const int copy = ::dup(m_fd);
    if (copy < 0) return Fail(errno);
    if (::close(copy) != 0) return Fail(errno);
    struct stat written {};
    if (::fstat(m_fd, &written) != 0) return Fail(errno);
    // What takes the target's name is the file written, not what another
    // program put under the temporary's name.
    if (!NameHoldsFile(m_ownName)) return Fail(errno);
    if (!inPlace) {
        Tell(ESafeSaveStep::Naming, m_name);
        if (!RenameToTarget()) return Fail(errno);
        m_ownName.clear();  // renamed: nothing of the save's is left to remove
        Tell(ESafeSaveStep::Renamed, m_name);
        if (!NameHoldsFile(m_name)) return Fail(errno);
    }
    m_ownName.clear();  // in place: it stays
    Written(written);
    if (!m_syncDeferred) SyncFolder(Folder());
    Abandon();
    return true;
}

bool CSafeFileSave::Write(const void* data, size_t size)
{
    if (m_fd < 0) return Fail(EBADF);
    if (!WriteAll(m_fd, data, size)) return Fail(errno);
    m_digest = ContentDigest(m_digest, static_cast<const unsigned char*>(data), size);
    m_writtenSize += size;
    return true;
}

void CSafeFileSave::Written(const struct stat& written)
{
    if (m_listener) {
        // Taken now, with nothing of the caller's run since its last write.
        SWrittenFile file;
        if (::fstat(m_fd, &file.status) != 0) file.status = written;
        // The digest stands for the file only where Write wrote all it holds.
        file.digestKnown =
            file.status.st_size >= 0 && static_cast<uint64_t>(file.status.st_size) == m_writtenSize;
        if (file.digestKnown) file.digest = m_digest;
        m_listener->OnSafeSaveWritten(Folder(), m_name, m_fd, file);
    }
    m_saved.path = m_target;
    m_saved.folder = m_givenFolder;
    m_saved.name = m_name;
    m_saved.device = static_cast<uint64_t>(written.st_dev);
    m_saved.inode = static_cast<uint64_t>(written.st_ino);
    m_saved.known = true;
}

int CSafeFileSave::Rename(const std::string& from, const std::string& to, unsigned flags) const
{
    return m_rename ? m_rename(Folder(), from.c_str(), Folder(), to.c_str(), flags)
                    : RenameInFolder(Folder(), from.c_str(), Folder(), to.c_str(), flags);
}

bool CSafeFileSave::RenameToTarget()
{
    // Never the plain rename: it would replace whatever another program put
    // under the target's name meanwhile.
    if (Rename(m_ownName, m_name, kRenameNoReplace) == 0) return true;
    const int reason = errno;
    if (m_place != ESafeSavePlace::Replace) {
        errno = RenameFlagsUnsupported(reason) ? kSafeSaveUnsupportedError : reason;
        return false;
    }
    // A file system that cannot rename without replacing may still swap.
    if (reason == EEXIST || RenameFlagsUnsupported(reason)) return ExchangeWithTarget();
    errno = reason;
    return false;
}

bool CSafeFileSave::ExchangeWithTarget()
{
    if (Rename(m_ownName, m_name, kRenameExchange) != 0) {
        // Nothing to swap with (ENOENT) where no rename without replacing
        // exists: the file cannot take the name safely.
        if (RenameFlagsUnsupported(errno) || errno == ENOENT) errno = kSafeSaveUnsupportedError;
        return false;
    }
    // The file that held the target's name is now under the temporary's:
    // it goes only as a regular file the caller may replace, right then
    // the very file examined.
    const std::string previous = m_ownName;
    m_ownName.clear();
    bool replaceable = false;
    {
        const int old =
            ::openat(Folder(), previous.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat status {};
        if (old >= 0) {
            replaceable = ::fstat(old, &status) == 0 && S_ISREG(status.st_mode) &&
                          EntryHoldsFile(Folder(), previous, old) &&
                          (!m_replaceCheck || m_replaceCheck(old)) &&
                          EntryHoldsFile(Folder(), previous, old);
            if (replaceable) replaceable = ::unlinkat(Folder(), previous.c_str(), 0) == 0;
            ::close(old);
        }
    }
    if (replaceable) return true;
    // Swapped back: what held the name stays there, the save's file goes.
    if (Rename(previous, m_name, kRenameExchange) == 0) {
        m_ownName = previous;
        errno = EEXIST;
        return false;
    }
    // Another's file stays under the temporary's name; the save's own is
    // under the target's, which the check below refuses to count as done.
    errno = kSafeSaveReplacedError;
    return false;
}

void CSafeFileSave::Abandon()
{
    if (m_fd >= 0) {
        // Only the save's own file goes: whatever another program put
        // under its name stays.
        if (!m_ownName.empty() && NameHoldsFile(m_ownName))
            (void)::unlinkat(Folder(), m_ownName.c_str(), 0);  // a file left is harmless
        ::close(m_fd);
        m_fd = -1;
    }
    m_ownName.clear();
    if (m_ownFolder >= 0) {
        ::close(m_ownFolder);
        m_ownFolder = -1;
    }
}

bool SyncSavedFiles(const std::vector<SSavedFile>& saved, int& platformError,
                    std::wstring* failedPath)
{
    platformError = 0;
    const SSavedFile* current = nullptr;
    const auto failed = [&](int error) {
        if (platformError != 0) return;
        platformError = error != 0 ? error : EIO;
        if (failedPath && current) *failedPath = current->path;
    };
    std::vector<std::pair<int, const SSavedFile*>> files;
    std::vector<std::string> folders;
    std::vector<int> heldFolders;
    for (const SSavedFile& file : saved) {
        current = &file;
        const bool held = file.folder >= 0;
        std::string name = file.name;
        if (!held && !NarrowPath(file.path, name)) {
            failed(EINVAL);
            continue;
        }
        // Not through a link, and without waiting for a writer should a
        // pipe stand under the name.
        const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        const int fd =
            held ? ::openat(file.folder, name.c_str(), flags) : ::open(name.c_str(), flags);
        if (fd < 0) {
            failed(errno);
            continue;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            failed(errno);
            ::close(fd);
            continue;
        }
        if (file.known && (static_cast<uint64_t>(status.st_dev) != file.device ||
                           static_cast<uint64_t>(status.st_ino) != file.inode)) {
            // Flushing another file would say nothing of the one written.
            failed(kSafeSaveReplacedError);
            ::close(fd);
            continue;
        }
#ifdef __linux__
        // Starts the writing out without waiting for it.
        (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        files.emplace_back(fd, &file);
        if (held &&
            std::find(heldFolders.begin(), heldFolders.end(), file.folder) == heldFolders.end())
            heldFolders.push_back(file.folder);
        const std::string folder = FolderOf(name);
        if (!held && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const auto& [fd, file] : files) {
        current = file;
        if (::fsync(fd) != 0) failed(errno);
        ::close(fd);
    }
    for (const std::string& folder : folders) SyncFolder(folder);
    for (const int folder : heldFolders) SyncFolder(folder);
    return platformError == 0;
}

bool SyncSavedFiles(const std::vector<std::wstring>& paths, int& platformError)
{
    std::vector<SSavedFile> files(paths.size());
    for (size_t k = 0; k < paths.size(); ++k) files[k].path = paths[k];
    return SyncSavedFiles(files, platformError);
}
