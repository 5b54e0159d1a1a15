#include "songdb/FolderDeleter.h"

#include "platform/Unicode.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A descriptor closed when it goes out of scope.
class CDescriptor {
public:
    explicit CDescriptor(int value = -1) : handle(value) {}
    ~CDescriptor() { Reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return handle; }
    bool IsOpen() const { return handle >= 0; }
    void Reset(int value = -1)
    {
        if (handle >= 0) (void)::close(handle);
        handle = value;
    }

private:
    int handle;
};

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

// The walk of RemoveFolderMembers.
class CRemovalWalk {
public:
    CRemovalWalk(const SFolderRemoval& how, SFolderRemovalResult& out) : options(how), result(out)
    {}

    // Opens the folder name in parent for listing, never through a link and
    // never onto another file system than the first folder opened (whose
    // device it then takes); with toOwner its owner gets every permission
    // first. -1 with errno at the reason.
    int OpenFolder(int parent, const char* name, bool toOwner)
    {
        CDescriptor handle(::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!handle.IsOpen()) return -1;
        struct stat status {};
        if (::fstat(handle.Get(), &status) != 0) return -1;
        if (haveDevice && status.st_dev != device) {
            errno = EBUSY;
            return -1;
        }
        device = status.st_dev;
        haveDevice = true;
        // Best effort: what still stands in the way shows when the members
        // or the folder itself are removed.
        if (toOwner && (status.st_mode & kOwnerAll) != kOwnerAll)
            (void)ChangeModeOf(handle.Get(), (status.st_mode & 07777) | kOwnerAll);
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
            if (status.st_dev != device) {
                // A mount point, or a file bound over one: another file
                // system's, never ours to empty.
                Fail(EBUSY);
                continue;
            }
            if (!S_ISDIR(status.st_mode)) {
                // Files and links of any kind: a link goes as a link.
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
    dev_t device = 0;
    bool haveDevice = false;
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
    CDescriptor top(walk.OpenFolder(parent.Get(), base.c_str(), removeTop && options.openToOwner));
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
