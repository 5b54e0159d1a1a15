#include "platform/SafeFileSave.h"

#include "platform/Unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Characters of the temporary's random suffix.
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;
// Names that already exist are skipped; this many tries find a free one.
constexpr int kNameTries = 100;
// The target's name is cut to this many units in the temporary's name, so
// that the dot, the separator and the suffix still fit in a 255-byte name
// (a unit takes at most 3 bytes of UTF-8).
constexpr size_t kMaxNameUnits = 80;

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

// Forces the folder's entry for the renamed file to the disk. The file is
// already in place, so a failure here changes nothing the caller could undo.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);  // a folder's sync is a best effort: the file itself is synced
    ::close(fd);
}

// The folder part of a file's 8-bit path, "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

CSafeFileSave::CSafeFileSave(const std::wstring& target) : m_target(target) {}

CSafeFileSave::~CSafeFileSave() { Abandon(); }

bool CSafeFileSave::Fail(int platformError)
{
    m_platformError = platformError != 0 ? platformError : EIO;
    Abandon();
    return false;
}

bool CSafeFileSave::Begin()
{
    Abandon();
    m_platformError = 0;
    const size_t slash = m_target.rfind(L'/');
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring() : m_target.substr(0, slash + 1);
    std::wstring name = slash == std::wstring::npos ? m_target : m_target.substr(slash + 1);
    if (name.empty() || name == L"." || name == L"..") return Fail(EINVAL);
    if (!NarrowPath(m_target, m_targetName)) return Fail(EINVAL);
    if (name.size() > kMaxNameUnits) name.resize(kMaxNameUnits);

    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kSuffixChars - 2);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        std::wstring temp = folder + L"." + name + L".";
        for (size_t k = 0; k < kSuffixLength; ++k)
            temp += static_cast<wchar_t>(kSuffixChars[pick(random)]);
        std::string narrow;
        if (!NarrowPath(temp, narrow)) return Fail(EINVAL);
        // O_EXCL: never reuse or follow a file that is already there.
        const int fd = ::open(narrow.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fail(errno);
        }
        m_fd = fd;
        m_tempPath = temp;
        m_tempName = narrow;
        return true;
    }
    return Fail(EEXIST);
}

bool CSafeFileSave::Commit()
{
    if (m_fd < 0) return Fail(EBADF);
    // The successor keeps the permissions of the file it replaces; set only
    // now, so that a read-only target does not keep the writer out.
    struct stat current;
    if (::stat(m_targetName.c_str(), &current) == 0 && S_ISREG(current.st_mode))
        (void)::fchmod(m_fd, current.st_mode & 07777);  // the temporary file keeps its default mode
    // The data must be on the disk before the name points at it (or, when
    // deferred, before the folder holding it takes its place).
    if (!m_syncDeferred && ::fsync(m_fd) != 0) return Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (std::rename(m_tempName.c_str(), m_targetName.c_str()) != 0) return Fail(errno);
    m_tempPath.clear();
    m_tempName.clear();
    if (!m_syncDeferred) SyncFolder(FolderOf(m_targetName));
    return true;
}

bool SyncSavedFiles(const std::vector<std::wstring>& paths, int& platformError)
{
    platformError = 0;
    const auto failed = [&](int error) {
        if (platformError == 0) platformError = error != 0 ? error : EIO;
    };
    std::vector<int> files;
    std::vector<std::string> folders;
    for (const std::wstring& path : paths) {
        std::string name;
        if (!NarrowPath(path, name)) {
            failed(EINVAL);
            continue;
        }
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            failed(errno);
            continue;
        }
#ifdef __linux__
        // Starts the writing out without waiting for it.
        (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        files.push_back(fd);
        const std::string folder = FolderOf(name);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const int fd : files) {
        if (::fsync(fd) != 0) failed(errno);
        ::close(fd);
    }
    for (const std::string& folder : folders) SyncFolder(folder);
    return platformError == 0;
}

void CSafeFileSave::Abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.empty()) ::unlink(m_tempName.c_str());
    m_tempName.clear();
    m_tempPath.clear();
}
