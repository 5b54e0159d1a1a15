// Emptying folders: files (read-only ones too), subfolders with and without
// the recursive flag, dot-folders kept, links removed as links and never
// followed (also a link swapped in for a folder while the walk runs), mount
// points inside left whole (a medium, a bind mount of the same file system),
// an overlay's files removed whatever devices they report, patterns that
// name nothing, and the result when something stays.
#include "songdb/FolderDeleter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>

#include "tests/songdb/support/PrivateMounts.h"
#include "tests/songdb/support/TempFolder.h"

namespace {

using Lumora::Ordivo::CFolderDeleter;
using Lumora::Ordivo::RemoveFolderMembers;
using Lumora::Ordivo::SFolderRemoval;
using Lumora::Ordivo::SFolderRemovalResult;
namespace fs = std::filesystem;

void Touch(const fs::path& path) { filetest::WriteBytes(path.string(), {1, 2, 3}); }

// Every path below root, relative, with "/" for folders.
std::set<std::string> Tree(const fs::path& root)
{
    std::set<std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        std::string name = fs::relative(it->path(), root).string();
        if (it->is_directory() && !it->is_symlink()) name += "/";
        out.insert(name);
    }
    return out;
}

std::wstring Wide(const fs::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

// work/ is emptied; outside/ lies beside it and must never change.
struct Fixture {
    Fixture() : temp("deleter"), work(temp.Path() / "work"), outside(temp.Path() / "outside")
    {
        fs::create_directories(work / "sub" / "deep");
        fs::create_directories(work / ".hidden");
        fs::create_directories(work / "sub" / ".keep");
        fs::create_directories(outside / "inner");
        Touch(work / "a.tdd");
        Touch(work / "noext");
        Touch(work / "readonly.tdd");
        fs::permissions(work / "readonly.tdd", fs::perms::owner_read);
        Touch(work / "sub" / "b.txt");
        Touch(work / "sub" / "deep" / "c.txt");
        Touch(work / ".hidden" / "d.txt");
        Touch(outside / "keep.txt");
        Touch(outside / "inner" / "keep2.txt");
        fs::create_symlink(outside / "keep.txt", work / "file-link");
        fs::create_directory_symlink(outside, work / "folder-link");
        fs::create_symlink(work / "missing", work / "dangling-link");
        outsideTree = Tree(outside);
    }
    filetest::TempFolder temp;
    fs::path work;
    fs::path outside;
    std::set<std::string> outsideTree;
};

TEST(FolderDeleterTest, EmptiesTheFolder)
{
    struct Row {
        const char* name;
        bool recursive;
        std::set<std::string> left;
        int result;
    };
    // clang-format off
    const Row rows[] = {
        {"recursive clear: subfolders and their content stay", false,
         {".hidden/", ".hidden/d.txt", "sub/", "sub/b.txt", "sub/deep/", "sub/deep/c.txt", "sub/.keep/"}, 0},
        // "sub" holds a dot-folder, so it cannot be removed: something stayed.
        {"recursive: dot-folders stay, anything else goes", true,
         {".hidden/", ".hidden/d.txt", "sub/", "sub/.keep/"}, -1},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        CFolderDeleter deleter(Wide(fixture.work / "*.*"));
        EXPECT_EQ(deleter.DeleteContents(row.recursive), row.result);
        EXPECT_EQ(Tree(fixture.work), row.left);
        EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
        EXPECT_TRUE(fs::exists(fixture.work));
        EXPECT_EQ(deleter.GetLastError(), row.result == 0 ? 0u : uint32_t(ENOTEMPTY));
    }
}

TEST(FolderDeleterTest, FullyClearedFolderAnswersZero)
{
    Fixture fixture;
    fs::remove_all(fixture.work / "sub" / ".keep");
    // A "\" in the pattern is a separator.
    std::wstring pattern = Wide(fixture.work) + L"\\*.*";
    CFolderDeleter deleter(pattern);
    EXPECT_EQ(deleter.DeleteContents(true), 0);
    EXPECT_EQ(Tree(fixture.work), (std::set<std::string>{".hidden/", ".hidden/d.txt"}));
    EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
    EXPECT_EQ(deleter.GetLastError(), 0u);
    // Again over what is left: nothing to delete, and no error.
    EXPECT_EQ(deleter.DeleteContents(true), 0);
}

TEST(FolderDeleterTest, PatternsThatFindNothing)
{
    Fixture fixture;
    fs::create_directory_symlink(fixture.outside, fixture.temp.Path() / "linked");
    struct Row {
        const char* name;
        fs::path pattern;
    };
    const Row rows[] = {
        {"missing folder", fixture.temp.Path() / "missing" / "*.*"},
        {"a file, not a folder", fixture.work / "a.tdd" / "*.*"},
        {"the folder is a link", fixture.temp.Path() / "linked" / "*.*"},
        {"a link to a folder inside it", fixture.work / "folder-link" / "*.*"},
        {"the folder names ..", fixture.work / "sub" / ".." / ".." / "outside" / "*.*"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFolderDeleter deleter(Wide(row.pattern));
        EXPECT_EQ(deleter.DeleteContents(true), -1);
        EXPECT_NE(deleter.GetLastError(), 0u);
        EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
    }
    EXPECT_TRUE(fs::exists(fixture.work / "a.tdd"));
}

// A name holding "\" is a name: the walk never reads it as a path again.
TEST(FolderDeleterTest, BackslashesInListedNamesAreNoSeparators)
{
    Fixture fixture;
    const fs::path tricky = fixture.work / "x\\..\\..\\outside";
    fs::create_directory(tricky);
    Touch(tricky / "x.txt");
    Touch(fixture.work / "a\\b.txt");
    CFolderDeleter deleter(Wide(fixture.work / "*.*"));
    EXPECT_EQ(deleter.DeleteContents(true), -1);  // sub/.keep stays
    EXPECT_FALSE(fs::exists(tricky));
    EXPECT_FALSE(fs::exists(fixture.work / "a\\b.txt"));
    EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
}

TEST(FolderDeleterTest, NamePatterns)
{
    Fixture fixture;
    CFolderDeleter deleter(Wide(fixture.work / "*.tdd"));
    EXPECT_EQ(deleter.DeleteContents(false), 0);
    EXPECT_FALSE(fs::exists(fixture.work / "a.tdd"));
    EXPECT_FALSE(fs::exists(fixture.work / "readonly.tdd"));
    EXPECT_TRUE(fs::exists(fixture.work / "noext"));

    struct Row {
        const char* pattern;
        const char* name;
        bool match;
    };
    // clang-format off
    const Row rows[] = {
        {"*.*", "noext", true},     {"*.*", ".hidden", true}, {"*", "a.b", true},
        {"*.tdd", "a.tdd", true},   {"*.tdd", "a.tdl", false}, {"BANK??.TDD", "BANK01.TDD", true},
        {"BANK??.TDD", "BANK1.TDD", false}, {"a*b*c", "aXbYbc", true}, {"", "a", false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " " + row.name);
        EXPECT_EQ(CFolderDeleter::MatchName(row.pattern, row.name), row.match);
    }
}

// A deleter that swaps a folder for a link to another folder after the walk
// found it to be a folder and before it opens it: the window in which a
// racing program could do the same.
class SwappingDeleter : public CFolderDeleter {
public:
    SwappingDeleter(const std::wstring& pattern, fs::path victim, fs::path target)
        : CFolderDeleter(pattern), victim(std::move(victim)), target(std::move(target))
    {}
    bool swapped = false;

protected:
    void BeforeOpenFolder(const std::string& path) override
    {
        if (fs::path(path) != victim) return;
        fs::rename(victim, victim.string() + ".moved");
        fs::create_directory_symlink(target, victim);
        swapped = true;
    }

private:
    fs::path victim;
    fs::path target;
};

struct stat StatusOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

mode_t ModeOf(const fs::path& path) { return StatusOf(path).st_mode & 07777; }

TEST(FolderDeleterTest, FolderSwappedForALinkIsNeitherWalkedNorChanged)
{
    struct Row {
        const char* name;
        const char* victim;  // relative to work/
    };
    const Row rows[] = {
        {"a folder of the folder itself", "sub"},
        {"a folder deeper down", "sub/deep"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        // A folder closed to its owner's writing: a walk that followed the
        // link would open it up and empty it.
        fs::permissions(fixture.outside, fs::perms::owner_read | fs::perms::owner_exec);
        const mode_t outsideMode = ModeOf(fixture.outside);
        SwappingDeleter deleter(Wide(fixture.work / "*.*"), fixture.work / row.victim,
                                fixture.outside);
        EXPECT_EQ(deleter.DeleteContents(true), -1);
        EXPECT_TRUE(deleter.swapped);
        EXPECT_NE(deleter.GetLastError(), 0u);
        EXPECT_EQ(ModeOf(fixture.outside), outsideMode);
        fs::permissions(fixture.outside, fs::perms::owner_all);
        EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
        // The link is left where it was put, as a link.
        EXPECT_TRUE(fs::is_symlink(fixture.work / row.victim));
    }
}

// A mount point anywhere in the tree is never entered: a medium (a tmpfs),
// a folder of the same file system bound there (whose files report the
// same device as the folder's own) and a file bound over a member keep
// everything; the walk fails as busy.
TEST(FolderDeleterTest, MountPointsAreLeftWhole)
{
    enum class EMount { Medium, BoundFolder, BoundFile };
    struct Row {
        const char* name;
        EMount mount;
        const char* mountPoint;  // relative to work/
        std::set<std::string> left;
    };
    // clang-format off
    const Row rows[] = {
        {"a medium mounted on a folder of the folder itself", EMount::Medium, "media",
         {".hidden/", ".hidden/d.txt", "media/", "media/song.mid", "media/inner/",
          "media/inner/b.mid", "sub/", "sub/.keep/"}},
        {"a medium mounted deeper down", EMount::Medium, "sub/deep/media",
         {".hidden/", ".hidden/d.txt", "sub/", "sub/.keep/", "sub/deep/", "sub/deep/media/",
          "sub/deep/media/song.mid", "sub/deep/media/inner/", "sub/deep/media/inner/b.mid"}},
        {"a folder of the same file system bound on a folder", EMount::BoundFolder, "BIND",
         {".hidden/", ".hidden/d.txt", "BIND/", "BIND/keep.txt", "BIND/inner/",
          "BIND/inner/keep2.txt", "sub/", "sub/.keep/"}},
        {"a folder of the same file system bound deeper down", EMount::BoundFolder, "sub/deep/BIND",
         {".hidden/", ".hidden/d.txt", "sub/", "sub/.keep/", "sub/deep/", "sub/deep/BIND/",
          "sub/deep/BIND/keep.txt", "sub/deep/BIND/inner/", "sub/deep/BIND/inner/keep2.txt"}},
        {"a file bound over a member", EMount::BoundFile, "a.tdd",
         {".hidden/", ".hidden/d.txt", "a.tdd", "sub/", "sub/.keep/"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        const fs::path point = fixture.work / row.mountPoint;
        if (row.mount != EMount::BoundFile) fs::create_directories(point);
        const std::string refused = filetest::PrivateMounts::Run([&] {
            using filetest::PrivateMounts;
            if (row.mount == EMount::Medium) {
                PrivateMounts::Mount("tdtest", point, "tmpfs", 0, "size=1m,mode=0755");
                fs::create_directories(point / "inner");
                Touch(point / "song.mid");
                Touch(point / "inner" / "b.mid");
            } else {
                const fs::path source =
                    row.mount == EMount::BoundFile ? fixture.outside / "keep.txt" : fixture.outside;
                PrivateMounts::Mount(source.string(), point, nullptr, MS_BIND);
                // The precondition of the case: the device tells nothing.
                ASSERT_EQ(StatusOf(point).st_dev, StatusOf(fixture.work).st_dev);
            }
            CFolderDeleter deleter(Wide(fixture.work / "*.*"));
            EXPECT_EQ(deleter.DeleteContents(true), -1);
            EXPECT_EQ(Tree(fixture.work), row.left);
            EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
        });
        if (!refused.empty()) GTEST_SKIP() << refused;
        EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
    }
}

// A folder that is to go and is a mount point itself is not entered: what
// is mounted there keeps everything.
TEST(FolderDeleterTest, FolderThatIsAMountPointIsNotEmptied)
{
    Fixture fixture;
    const std::string refused = filetest::PrivateMounts::Run([&] {
        filetest::PrivateMounts::Mount(fixture.outside.string(), fixture.work, nullptr, MS_BIND);
        SFolderRemoval removal;
        removal.removeFolder = true;
        removal.openToOwner = true;
        const SFolderRemovalResult result = RemoveFolderMembers(fixture.work.string(), removal);
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.firstError, EBUSY);
        EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
    EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
}

// On an overlay whose layers are file systems of their own, each file
// reports the device of its layer, not that of its folder: the folder is
// removed whole all the same, files of both layers and read-only ones.
TEST(FolderDeleterTest, OverlayFilesAreRemoved)
{
    filetest::TempFolder temp("overlay");
    const fs::path lower = temp.Path() / "lower";
    const fs::path upper = temp.Path() / "upper";
    const fs::path merged = temp.Path() / "merged";
    for (const fs::path& folder : {lower, upper, merged}) fs::create_directories(folder);
    const std::string refused = filetest::PrivateMounts::Run([&] {
        using filetest::PrivateMounts;
        PrivateMounts::Mount("tdlower", lower, "tmpfs", 0, "size=1m");
        PrivateMounts::Mount("tdupper", upper, "tmpfs", 0, "size=1m");
        fs::create_directories(lower / "work" / "sub" / "deep");
        Touch(lower / "work" / "a.tdd");
        Touch(lower / "work" / "sub" / "b.txt");
        Touch(lower / "work" / "sub" / "deep" / "c.txt");
        fs::permissions(lower / "work" / "sub" / "b.txt", fs::perms::owner_read);
        fs::create_directories(upper / "layer");
        fs::create_directories(upper / "scratch");
        PrivateMounts::Mount("tdoverlay", merged, "overlay", 0,
                             "lowerdir=" + lower.string() +
                                 ",upperdir=" + (upper / "layer").string() +
                                 ",workdir=" + (upper / "scratch").string() + ",xino=off" +
                                 (PrivateMounts::InUserNamespace() ? ",userxattr" : ""));
        const fs::path work = merged / "work";
        Touch(work / "sub" / "new.txt");  // in the upper layer
        // The precondition of the case: files report their layers' devices.
        ASSERT_NE(StatusOf(work / "a.tdd").st_dev, StatusOf(work).st_dev);
        ASSERT_NE(StatusOf(work / "sub" / "new.txt").st_dev, StatusOf(work).st_dev);
        SFolderRemoval removal;
        removal.removeFolder = true;
        removal.openToOwner = true;
        const SFolderRemovalResult result = RemoveFolderMembers(work.string(), removal);
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.firstError, 0) << std::strerror(result.firstError);
        EXPECT_FALSE(fs::exists(work));
        // The lower layer is only covered, never changed.
        EXPECT_TRUE(fs::exists(lower / "work" / "sub" / "deep" / "c.txt"));
    });
    if (!refused.empty()) GTEST_SKIP() << refused;
}

TEST(FolderDeleterTest, SingleOperations)
{
    Fixture fixture;
    CFolderDeleter deleter(L"");
    EXPECT_TRUE(deleter.DeleteOneFile((fixture.work / "readonly.tdd").string()));
    EXPECT_EQ(deleter.GetLastError(), 0u);
    EXPECT_FALSE(deleter.DeleteOneFile((fixture.work / "gone").string()));
    EXPECT_EQ(deleter.GetLastError(), uint32_t(ENOENT));
    // A link is removed as a link.
    EXPECT_TRUE(deleter.DeleteOneFile((fixture.work / "folder-link").string()));
    EXPECT_EQ(Tree(fixture.outside), fixture.outsideTree);
    // Only an empty real folder is removed.
    EXPECT_FALSE(deleter.RemoveFolder((fixture.work / "sub").string()));
    EXPECT_EQ(deleter.GetLastError(), uint32_t(ENOTEMPTY));
    EXPECT_FALSE(deleter.RemoveFolder((fixture.work / "file-link").string()));
    EXPECT_TRUE(fs::exists(fixture.work / "file-link"));
    EXPECT_TRUE(deleter.RemoveFolder((fixture.work / "sub" / ".keep").string()));
}

}  // namespace
