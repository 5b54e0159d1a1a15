// Empties a folder of the local file system: every entry that a search
// pattern finds, and with the recursive flag every subfolder with its whole
// content. The window layer clears "TuneDeck.bak" with it before a save
// renames the current "TuneDeck" folder to that name, and a new folder after
// a failed save.
//
// The pattern is a folder and a name pattern, "folder/*.*" in practice ("\"
// is read as "/"); "*.*" and "*" match every entry, "?" any one character.
// Only entries listed in that folder are touched: a symbolic link is removed
// as a link and never followed (a link to a folder is not walked), subfolders
// whose names begin with "." are kept, and a pattern whose folder is itself
// a link or names ".." finds nothing. The folder itself is never removed.
//
// The walk goes by descriptor (RemoveFolderMembers below): each folder is
// opened relative to the one that holds it, never through a link, and what
// is removed is named relative to that open folder, so a folder swapped for
// a link while the walk runs leads nowhere. A mount point (a medium mounted
// inside the folder, or a folder of the same file system bound there) is
// left whole and counts as a member that stayed (EBUSY). Mount points are
// recognised where the walk enters a folder, by the mount the folder
// belongs to (by its device only where the system cannot tell the mount),
// never by the device of each file: an overlay's files report the devices
// of its layers.
//
// The thin wrappers keep the error code of the last operation (an errno
// value) as the last error. Setting the attributes to "normal" (0x80) or
// "directory" (0x10) adds the owner's write permission to the entry itself,
// never to what a link names.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumora {
namespace Ordivo {

// How RemoveFolderMembers walks a folder.
struct SFolderRemoval {
    // The members of the folder itself to take ("*.*": all); the members of
    // its subfolders are always taken whole.
    std::string names = "*.*";
    // Subfolders are emptied and removed; without it they stay.
    bool recursive = true;
    // Subfolders whose names begin with "." stay, with their content.
    bool keepDotFolders = false;
    // The folder itself goes too once it is empty.
    bool removeFolder = false;
    // Each subfolder opened (and the folder itself when it is to go) gets
    // its owner's read, write and search permission first, so that a
    // read-only folder cannot keep its members. Only a folder that the walk
    // opened, on the folder's own file system, is changed.
    bool openToOwner = false;
    // Runs after a member was found to be a subfolder and before the walk
    // opens it, with the member's path: tests change the tree there.
    std::function<void(const std::string& path)> beforeOpen;
};

struct SFolderRemovalResult {
    bool started = false;  // the folder could be opened (a real folder, no link)
    int firstError = 0;    // errno of the first member (or step) that failed, 0 when none
    int lastError = 0;     // errno of the last one
};

// Removes what the options ask for from the folder (UTF-8 path; its last
// part must not be a link). Every member is tried; a mount point (and with
// removeFolder a folder that is one itself), and a folder that is a link by
// the time it is opened, are left alone and count as failures.
SFolderRemovalResult RemoveFolderMembers(const std::string& folder, const SFolderRemoval& options);

class CFolderDeleter {
public:
    // Attribute values of the wrappers.
    static constexpr uint32_t kAttributeNormal = 0x80;
    static constexpr uint32_t kAttributeDirectory = 0x10;

    // One entry of a search.
    struct SFindEntry {
        std::string name;       // UTF-8
        bool isFolder = false;  // a real folder, not a link to one
        bool isLink = false;
    };
    // A search in progress: the folder's listing taken when it started.
    struct SSearch {
        std::vector<SFindEntry> entries;
        size_t next = 0;
    };

    explicit CFolderDeleter(const std::wstring& pattern);
    virtual ~CFolderDeleter() = default;

    // Deletes what the pattern finds (Algorithms in the header comment).
    // -1 when the search cannot start (the folder is missing, is not a
    // folder, is a link or names "..") and when anything it tried to delete
    // stayed; 0 when everything it tried to delete is gone.
    [[nodiscard]] int DeleteContents(bool recursive);
    // Adds the owner's write permission (not through a link), then removes
    // the file or link; true when it is gone.
    [[nodiscard]] bool DeleteOneFile(const std::string& path);
    // Adds the owner's write permission and removes the folder, which must
    // be empty; true when it is gone.
    [[nodiscard]] bool RemoveFolder(const std::string& path);

    [[nodiscard]] bool SetAttributes(const std::string& path, uint32_t attributes);
    // Starts a search over the pattern; null when it cannot start. An empty
    // folder starts a search that finds nothing.
    std::unique_ptr<SSearch> FindFirst(const std::wstring& pattern, SFindEntry& out, bool& found);
    // The same over a folder and a name pattern in UTF-8, taken as they are.
    std::unique_ptr<SSearch> FindFirstIn(const std::string& folder, const std::string& names,
                                         SFindEntry& out, bool& found);
    // The next entry; false (and the search closed) when there is none.
    [[nodiscard]] bool FindNext(std::unique_ptr<SSearch>& search, SFindEntry& out);

    uint32_t GetLastError() const { return lastError; }
    const std::wstring& GetPattern() const { return pattern; }

    // Whether a name pattern ("*", "?" and literal characters) matches a
    // name; "*.*" matches every name.
    static bool MatchName(const std::string& namePattern, const std::string& name);

protected:
    // Runs between finding a subfolder and opening it (nothing by default):
    // tests change the tree there.
    virtual void BeforeOpenFolder(const std::string& path) { (void)path; }

private:
    void Keep(int code) { lastError = static_cast<uint32_t>(code); }
    // The walk over a folder (UTF-8, as listed: a subfolder's name is never
    // read as a pattern again).
    int DeleteIn(const std::string& folder, const std::string& names, bool recursive);

    std::wstring pattern;
    uint32_t lastError = 0;
};

}  // namespace Ordivo
}  // namespace Lumora
