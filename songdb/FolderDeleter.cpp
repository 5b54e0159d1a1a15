#include "songdb/FolderDeleter.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/Unicode.h"

namespace Lumora {
namespace Ordivo {

namespace fs = std::filesystem;

namespace {

const char kSeparator = '/';
const wchar_t kWindowsSeparator = L'\\';
const char* const kEveryEntry = "*.*";
const char kDot = '.';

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

}  // namespace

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
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!error && fs::is_symlink(status)) {
        // A link has no permissions of its own to change; its target is not
        // ours to touch.
        Keep(0);
        return true;
    }
    if (!error) fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
    Keep(error.value());
    return !error;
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
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::is_directory(status)) {
        Keep(error ? error.value() : ENOTDIR);
        return false;
    }
    // remove() removes an empty folder only, never its content.
    const bool removed = fs::remove(path, error);
    Keep(error ? error.value() : (removed ? 0 : ENOENT));
    return removed && !error;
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
    SFindEntry entry;
    bool found = false;
    std::unique_ptr<SSearch> search = FindFirstIn(folder, names, entry, found);
    if (!search) return -1;
    const std::string prefix = folder.back() == kSeparator ? folder : folder + kSeparator;
    bool stayed = false;
    uint32_t failure = 0;
    while (found) {
        const std::string path = prefix + entry.name;
        if (!entry.isFolder) {
            // Files and links of any kind: a link goes as a link.
            if (!DeleteOneFile(path)) {
                stayed = true;
                failure = lastError;
            }
        } else if (recursive && entry.name[0] != kDot) {
            CFolderDeleter inner{std::wstring()};  // walks the folder as listed
            if (inner.DeleteIn(path, kEveryEntry, true) != 0) {
                stayed = true;
                failure = inner.GetLastError();
            }
            if (!RemoveFolder(path)) {
                stayed = true;
                failure = lastError;
            }
        }
        found = FindNext(search, entry);
    }
    // The end of the search is no error: what survives is the error of the
    // last entry that stayed, or 0.
    Keep(static_cast<int>(stayed ? failure : 0));
    return stayed ? -1 : 0;
}

}  // namespace Ordivo
}  // namespace Lumora
