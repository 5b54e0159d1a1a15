#include "songdb/FolderDeleter.h"

#include "platform/Descriptor.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Older headers lack the mount facts of statx (kernel 5.8): the kernel then
// answers without them, and the device decides.
#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x00001000U
#endif
#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace Lumora {
namespace Ordivo {

namespace fs = std::filesystem;

namespace {

const char kSeparator = '/';
const wchar_t kWindowsSeparator = L'\\';
const char* const kEveryEntry = "*.*";

// The pattern with "\" read as "/", in UTF-8; split into folder and name
// pattern at the last separator (no separator: the whole pattern is both,
// as a search of the current folder would take it).
void SplitPattern(const std::wstring& pattern, std::string& folder, std::string& names)
{
    std::wstring slashed = pattern;
    for (wchar_t& c : slashed)
        if (c == kWindowsSeparator) c = L'/';
    const std::string text = WideToUtf8String(slashed);
    const size_t last = text.rfind(kSeparator);
    if (last == std::string::npos) {
        folder = text;
        names = text;
        return;
    }
    folder = text.substr(0, last);
    names = text.substr(last + 1);
    if (folder.empty()) folder = std::string(1, kSeparator);  // the root
}

bool NamesParent(const std::string& folder)
{
    for (const fs::path& part : fs::path(folder))
        if (part == "..") return true;
    return false;
}

const mode_t kOwnerAll = S_IRWXU;

// Changes the mode of what the descriptor (opened with O_PATH) holds: the
// descriptor names that very entry, so no link met on the way is followed.
int ChangeModeOf(int handle, mode_t mode)
{
    char name[40];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", handle);
    return ::chmod(name, mode);
}

// Adds bits to the mode of the entry name in the folder parent, never
// through a link: a link is left as it is.
int AddModeBits(int parent, const char* name, mode_t bits)
{
    CDescriptor handle(::openat(parent, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.IsOpen()) return -1;
    struct stat status {};
    if (::fstat(handle.Get(), &status) != 0) return -1;
    if (S_ISLNK(status.st_mode) || (status.st_mode & bits) == bits) return 0;
    return ChangeModeOf(handle.Get(), (status.st_mode & 07777) | bits);
}

// Where a folder lies: the mount it belongs to (its mount id) and whether
// it is the root of a mount, where the system tells (statx, kernel 5.8);
// its device always.
struct SPlace {
    bool haveMount = false;
    uint64_t mount = 0;
    bool mountRoot = false;
    dev_t device = 0;
    mode_t mode = 0;
};

// The place of what the descriptor holds (opened with O_PATH: never what a
// link names). 0, else -1 with errno at the reason.
int PlaceOf(int handle, SPlace& place)
{
    struct statx facts {};
    if (::statx(handle, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MODE | STATX_MNT_ID, &facts) == 0) {
        place.haveMount = (facts.stx_mask & STATX_MNT_ID) != 0;
        place.mount = facts.stx_mnt_id;
        place.mountRoot = (facts.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                          (facts.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        place.device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
        place.mode = facts.stx_mode;
        return 0;
    }
    // A kernel without statx (or a sandbox that forbids it) leaves the
    // device alone to tell one file system from another.
    if (errno != ENOSYS && errno != EPERM) return -1;
    struct stat plain {};
    if (::fstat(handle, &plain) != 0) return -1;
    place = SPlace();
    place.device = plain.st_dev;
    place.mode = plain.st_mode;
    return 0;
}

// Whether a folder at inner, found in a folder at outer, is a mount point:
// the root of a mount, or of another mount than outer's (a medium, or a
// bind mount of a folder of the same file system); by the devices alone
// where the mounts are not told.
bool IsMountPoint(const SPlace& outer, const SPlace& inner)
{
    if (inner.mountRoot) return true;
    if (outer.haveMount && inner.haveMount) return inner.mount != outer.mount;
    return inner.device != outer.device;
}

// The walk of RemoveFolderMembers.
class CRemovalWalk {
public:
    CRemovalWalk(const SFolderRemoval& how, SFolderRemovalResult& out) : options(how), result(out)
    {}

    // Opens the folder name in parent for listing, never through a link.
    // The first folder opened sets the mount of the walk (with topFrom, a
    // descriptor of its parent, it must not be a mount point itself); every
    // later one must be no mount point, so the walk never leaves that mount.
    // The check is made on the folder as opened, so a mount made after it
    // was listed is seen too. With toOwner its owner gets every permission
    // first. -1 with errno at the reason (EBUSY for a mount point).
    int OpenFolder(int parent, const char* name, bool toOwner, int topFrom = -1)
    {
        CDescriptor handle(::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!handle.IsOpen()) return -1;
        SPlace place;
        if (PlaceOf(handle.Get(), place) != 0) return -1;
        if (havePlace) {
            if (IsMountPoint(walkPlace, place)) {
                errno = EBUSY;
                return -1;
            }
        } else {
            SPlace outer;
            if (topFrom >= 0 && PlaceOf(topFrom, outer) != 0) return -1;
            if (topFrom >= 0 && IsMountPoint(outer, place)) {
                errno = EBUSY;
                return -1;
            }
            walkPlace = place;
            havePlace = true;
        }
        // Best effort: what still stands in the way shows when the members
        // or the folder itself are removed.
        if (toOwner && (place.mode & kOwnerAll) != kOwnerAll)
            (void)ChangeModeOf(handle.Get(), (place.mode & 07777) | kOwnerAll);
        return ::openat(handle.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }

    // Removes the members of the open folder (at the path shown to the
    // hook) that names admits.
    void Empty(int folder, const std::string& path, const std::string& names)
    {
        std::vector<std::string> members;
        if (!List(folder, members)) return;
        const std::string prefix = path.empty() || path.back() == '/' ? path : path + '/';
        for (const std::string& name : members) {
            if (!CFolderDeleter::MatchName(names, name)) continue;
            struct stat status {};
            if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) Fail(errno);
                continue;
            }
            if (!S_ISDIR(status.st_mode)) {
                // Files and links of any kind: a link goes as a link. The
                // device of a file tells nothing (an overlay's files report
                // their layers'); a file mounted over one stays, as the
                // system refuses to remove a mount point (EBUSY).
                if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) Fail(errno);
                continue;
            }
            if (!options.recursive || (options.keepDotFolders && name[0] == '.')) continue;
            if (options.beforeOpen) options.beforeOpen(prefix + name);
            CDescriptor inner(OpenFolder(folder, name.c_str(), options.openToOwner));
            if (!inner.IsOpen()) {
                Fail(errno);
                continue;
            }
            Empty(inner.Get(), prefix + name, kEveryEntry);
            inner.Reset();
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) Fail(errno);
        }
    }

    void Fail(int error)
    {
        if (error == 0) error = EIO;
        if (result.firstError == 0) result.firstError = error;
        result.lastError = error;
    }

private:
    // The names in the open folder ("." and ".." left out).
    bool List(int folder, std::vector<std::string>& members)
    {
        const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (!listing) {
            Fail(errno);
            if (copy >= 0) (void)::close(copy);
            return false;
        }
        errno = 0;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") members.push_back(name);
            errno = 0;
        }
        const int error = errno;
        (void)::closedir(listing);
        if (error != 0) Fail(error);
        return error == 0;
    }

    const SFolderRemoval& options;
    SFolderRemovalResult& result;
    SPlace walkPlace;  // of the first folder opened
    bool havePlace = false;
};

}  // namespace

SFolderRemovalResult RemoveFolderMembers(const std::string& folder, const SFolderRemoval& options)
{
    SFolderRemovalResult result;
    CRemovalWalk walk(options, result);
    const fs::path path(folder);
    // The folder is opened from the one that holds it, so that it can be
    // removed by name from there; the root (or a path ending in "/") is
    // opened as it is.
    std::string base = path.filename().string();
    std::string parentPath = path.parent_path().string();
    if (base.empty() || base == "." || base == "..") {
        base = folder;
        parentPath.clear();
    } else if (parentPath.empty()) {
        parentPath = ".";
    }
    CDescriptor parent(parentPath.empty()
                           ? AT_FDCWD
                           : ::open(parentPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (parent.Get() == -1) {
        walk.Fail(errno);
        return result;
    }
    const bool removeTop = options.removeFolder && !parentPath.empty();
    // A folder that is to go must not be a mount point itself: the walk
    // would empty what is mounted there and then fail to remove it.
    CDescriptor top(walk.OpenFolder(parent.Get(), base.c_str(), removeTop && options.openToOwner,
                                    removeTop ? parent.Get() : -1));
    if (!top.IsOpen()) {
        walk.Fail(errno);
        return result;
    }
    result.started = true;
    walk.Empty(top.Get(), folder, options.names);
    top.Reset();
    if (removeTop && ::unlinkat(parent.Get(), base.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        walk.Fail(errno);
    return result;
}

CFolderDeleter::CFolderDeleter(const std::wstring& text) : pattern(text) {}

bool CFolderDeleter::MatchName(const std::string& namePattern, const std::string& name)
{
    if (namePattern == kEveryEntry) return true;
    // Wildcard match with backtracking over the last "*".
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < namePattern.size() && (namePattern[p] == '?' || namePattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < namePattern.size() && namePattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < namePattern.size() && namePattern[p] == '*') ++p;
    return p == namePattern.size();
}

bool CFolderDeleter::SetAttributes(const std::string& path, uint32_t)
{
    // A link has no permissions of its own to change, and its target is not
    // ours to touch: AddModeBits leaves it as it is.
    const int result = AddModeBits(AT_FDCWD, path.c_str(), S_IWUSR);
    Keep(result == 0 ? 0 : errno);
    return result == 0;
}

bool CFolderDeleter::DeleteOneFile(const std::string& path)
{
    (void)SetAttributes(path, kAttributeNormal);  // best effort: the removal reports the failure
    std::error_code error;
    const bool removed = fs::remove(path, error);
    Keep(error ? error.value() : (removed ? 0 : ENOENT));
    return removed && !error;
}

bool CFolderDeleter::RemoveFolder(const std::string& path)
{
    (void)SetAttributes(path, kAttributeDirectory);  // best effort: the removal reports the failure
    // rmdir removes an empty real folder only: never a link, never content.
    const bool removed = ::rmdir(path.c_str()) == 0;
    Keep(removed ? 0 : errno);
    return removed;
}

std::unique_ptr<CFolderDeleter::SSearch> CFolderDeleter::FindFirst(const std::wstring& text,
                                                                   SFindEntry& out, bool& found)
{
    std::string folder;
    std::string names;
    SplitPattern(text, folder, names);
    return FindFirstIn(folder, names, out, found);
}

std::unique_ptr<CFolderDeleter::SSearch> CFolderDeleter::FindFirstIn(const std::string& folder,
                                                                     const std::string& names,
                                                                     SFindEntry& out, bool& found)
{
    found = false;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::is_directory(status) || NamesParent(folder)) {
        Keep(error ? error.value() : ENOTDIR);
        return nullptr;
    }
    auto search = std::make_unique<SSearch>();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        SFindEntry entry;
        entry.name = it->path().filename().string();
        if (!MatchName(names, entry.name)) continue;
        std::error_code entryError;
        const fs::file_status entryStatus = it->symlink_status(entryError);
        entry.isLink = !entryError && fs::is_symlink(entryStatus);
        entry.isFolder = !entryError && fs::is_directory(entryStatus);
        search->entries.push_back(std::move(entry));
    }
    Keep(error.value());
    if (error) return nullptr;
    found = FindNext(search, out);
    return search;
}

bool CFolderDeleter::FindNext(std::unique_ptr<SSearch>& search, SFindEntry& out)
{
    if (!search || search->next >= search->entries.size()) {
        Keep(ENOENT);
        return false;
    }
    out = search->entries[search->next++];
    return true;
}

int CFolderDeleter::DeleteContents(bool recursive)
{
    std::string folder;
    std::string names;
    SplitPattern(pattern, folder, names);
    return DeleteIn(folder, names, recursive);
}

int CFolderDeleter::DeleteIn(const std::string& folder, const std::string& names, bool recursive)
{
    if (NamesParent(folder)) {
        Keep(ENOTDIR);
        return -1;
    }
    SFolderRemoval removal;
    removal.names = names;
    removal.recursive = recursive;
    removal.keepDotFolders = true;
    removal.openToOwner = true;
    removal.beforeOpen = [this](const std::string& path) { BeforeOpenFolder(path); };
    const SFolderRemovalResult result = RemoveFolderMembers(folder, removal);
    // What survives is the error of the last entry that stayed, or 0.
    Keep(result.lastError);
    return result.started && result.lastError == 0 ? 0 : -1;
}

}  // namespace Ordivo
}  // namespace Lumora
