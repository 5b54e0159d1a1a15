// Replacing a file through a temporary beside it: the target changes only on
// Commit, and every other end leaves it as it was with no temporary behind.
#include "platform/SafeFileSave.h"

#include "platform/FileStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SafeFileSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        dir = fs::temp_directory_path() /
              ("td_safesave_" + std::to_string(::getpid()) + "_" + std::to_string(random()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path Path(const std::string& name) const { return dir / name; }
    std::wstring Wide(const std::string& name) const
    {
        const std::string text = Path(name).string();
        return std::wstring(text.begin(), text.end());
    }
    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream file(Path(name), std::ios::binary);
        file << bytes;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The names in the test folder.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes the temporary the way the program's savers do: a file stream
    // opened by the temporary's path, closed before Commit.
    static bool WriteTemp(const CSafeFileSave& save, const std::string& bytes)
    {
        CSynStdio file;
        file.Open(save.GetTempPath(), STREAM_MODE_WRITE, nullptr);
        file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        const bool written = file.GetError() == STREAM_ERR_NONE;
        file.Close();
        return written && file.GetError() == STREAM_ERR_NONE;
    }

    fs::path dir;
};

TEST_F(SafeFileSaveTest, CommitReplacesTheTargetAndKeepsItsPermissions)
{
    WriteFile("bank.tdd", "old contents");
    fs::permissions(Path("bank.tdd"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    CSafeFileSave save(Wide("bank.tdd"));
    ASSERT_TRUE(save.Begin());
    // The temporary is a hidden file beside the target, named after it.
    const std::wstring temp = save.GetTempPath();
    const std::wstring prefix = Wide(".bank.tdd.");
    ASSERT_EQ(temp.size(), prefix.size() + 6);
    EXPECT_EQ(temp.compare(0, prefix.size(), prefix), 0);
    ASSERT_TRUE(WriteTemp(save, "new"));
    EXPECT_EQ(ReadFile("bank.tdd"), "old contents");  // untouched until Commit

    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(ReadFile("bank.tdd"), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"bank.tdd"});
    EXPECT_TRUE(save.GetTempPath().empty());
    EXPECT_EQ(fs::status(Path("bank.tdd")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SafeFileSaveTest, ANewFileIsCreatedOnCommitOnly)
{
    CSafeFileSave save(Wide("new.tdd"));
    ASSERT_TRUE(save.Begin());
    ASSERT_TRUE(WriteTemp(save, "fresh"));
    EXPECT_FALSE(fs::exists(Path("new.tdd")));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(ReadFile("new.tdd"), "fresh");
    EXPECT_EQ(Entries(), std::vector<std::string>{"new.tdd"});
}

TEST_F(SafeFileSaveTest, EveryEndButCommitLeavesTheTargetAndNoTemporary)
{
    struct Case {
        const char* name;
        int end;  // 0 Abandon, 1 destroyed, 2 Begin again and Abandon
    } cases[] = {{"abandoned", 0}, {"destroyed", 1}, {"begun twice", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("keep.tdd", "previous");
        {
            CSafeFileSave save(Wide("keep.tdd"));
            ASSERT_TRUE(save.Begin());
            ASSERT_TRUE(WriteTemp(save, "half a file"));
            if (c.end == 2) {
                ASSERT_TRUE(save.Begin());
                ASSERT_TRUE(WriteTemp(save, "another half"));
            }
            if (c.end != 1) {
                save.Abandon();
                EXPECT_FALSE(save.Commit());  // nothing left to commit
            }
        }
        EXPECT_EQ(ReadFile("keep.tdd"), "previous");
        EXPECT_EQ(Entries(), std::vector<std::string>{"keep.tdd"});
    }
}

TEST_F(SafeFileSaveTest, FailuresLeaveNothingBehind)
{
    // A missing folder: nothing can be created.
    CSafeFileSave missing(Wide("no/such/bank.tdd"));
    EXPECT_FALSE(missing.Begin());
    EXPECT_EQ(missing.GetPlatformError(), ENOENT);
    EXPECT_TRUE(missing.GetTempPath().empty());

    // Names that cannot be a file.
    for (const std::wstring& path :
         {std::wstring(), Wide("folder/"), Wide(std::string("a\0b", 3))}) {
        CSafeFileSave bad(path);
        EXPECT_FALSE(bad.Begin());
        EXPECT_EQ(bad.GetPlatformError(), EINVAL);
    }

    // A folder in the target's place: the rename at the end fails.
    fs::create_directories(Path("taken/inside"));
    CSafeFileSave taken(Wide("taken"));
    ASSERT_TRUE(taken.Begin());
    ASSERT_TRUE(WriteTemp(taken, "bytes"));
    EXPECT_FALSE(taken.Commit());
    EXPECT_NE(taken.GetPlatformError(), 0);
    EXPECT_TRUE(fs::is_directory(Path("taken/inside")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}

TEST_F(SafeFileSaveTest, ALongNameStillGetsATemporary)
{
    const std::string name = std::string(240, 'n') + ".tdd";
    CSafeFileSave save(Wide(name));
    ASSERT_TRUE(save.Begin());
    ASSERT_TRUE(WriteTemp(save, "long"));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(ReadFile(name), "long");
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

}  // namespace

// A save whose flush is left to its caller still replaces the target on
// Commit; the caller then forces all its files to the disk at once, and a
// file that is not there fails that (the others are still flushed).
TEST_F(SafeFileSaveTest, DeferredSyncCommitsAndSyncsLater)
{
    std::vector<std::wstring> saved;
    for (const char* name : {"bank01.tdd", "bank02.tdd"}) {
        WriteFile(name, "old");
        CSafeFileSave save(Wide(name));
        save.SetSyncDeferred(true);
        ASSERT_TRUE(save.Begin());
        ASSERT_TRUE(WriteTemp(save, name));
        ASSERT_TRUE(save.Commit());
        EXPECT_EQ(ReadFile(name), name);
        saved.push_back(Wide(name));
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"bank01.tdd", "bank02.tdd"}));
    int error = -1;
    EXPECT_TRUE(SyncSavedFiles(saved, error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(SyncSavedFiles({}, error));

    saved.insert(saved.begin(), Wide("missing.tdd"));
    EXPECT_FALSE(SyncSavedFiles(saved, error));
    EXPECT_EQ(error, ENOENT);
}
