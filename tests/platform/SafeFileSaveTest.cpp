// Putting a file in place through a temporary beside it, or in place in a
// folder being built: the target changes only on Commit, nothing is ever
// renamed onto a name that holds something, and every other end leaves the
// target as it was with nothing of the save behind.
#include "platform/SafeFileSave.h"

#include "platform/ContentDigest.h"
#include "platform/FileStream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // over its descriptor, closed before Commit.
    static bool WriteTemp(const CSafeFileSave& save, const std::string& bytes)
    {
        CSynStdio file;
        file.OpenDescriptor(save.GetDescriptor(), L"temporary", nullptr);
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
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    const std::string temp = entries[0];
    const std::string prefix = ".bank.tdd.";
    ASSERT_EQ(temp.size(), prefix.size() + 6);
    EXPECT_EQ(temp.compare(0, prefix.size(), prefix), 0);
    ASSERT_TRUE(WriteTemp(save, "new"));
    EXPECT_EQ(ReadFile("bank.tdd"), "old contents");  // untouched until Commit

    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(ReadFile("bank.tdd"), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"bank.tdd"});
    EXPECT_EQ(save.GetDescriptor(), -1);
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
    EXPECT_EQ(missing.GetDescriptor(), -1);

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
    EXPECT_TRUE(SyncSavedFiles(std::vector<std::wstring>{}, error));

    saved.insert(saved.begin(), Wide("missing.tdd"));
    EXPECT_FALSE(SyncSavedFiles(saved, error));
    EXPECT_EQ(error, ENOENT);
}

namespace {

// Runs a test's change of the folder at one step of a save.
class StepListener : public ISafeFileSaveListener {
public:
    ESafeSaveStep at = ESafeSaveStep::Created;
    std::function<void(int folder, const std::string& name)> change;
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
    {
        if (step == at && change) change(folder, name);
    }
};

}  // namespace

// Another program that puts a link (or a file of its own) under the
// temporary's name before it is written, or under the target's name right
// after the rename, gets nothing written through it: the file outside keeps
// its bytes, Commit fails and says the name was replaced, and what that
// program put there is left as it is. Before the rename, the target also
// keeps its previous bytes.
TEST_F(SafeFileSaveTest, ANameReplacedMeanwhileIsNeitherWrittenThroughNorKept)
{
    struct Case {
        const char* name;
        ESafeSaveStep at;
        bool link;  // a link to the outside file, else a file of its own
    } cases[] = {
        {"link in place of the temporary", ESafeSaveStep::Created, true},
        {"file in place of the temporary", ESafeSaveStep::Created, false},
        {"link in place of the target after the rename", ESafeSaveStep::Renamed, true},
        {"file in place of the target after the rename", ESafeSaveStep::Renamed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Entries()) fs::remove(Path(name));
        WriteFile("outside", "outside bytes");
        WriteFile("bank.tdd", "previous");
        const std::string outside = Path("outside").string();
        StepListener listener;
        listener.at = c.at;
        std::string planted;
        listener.change = [&](int folder, const std::string& name) {
            planted = name;
            ASSERT_EQ(::unlinkat(folder, name.c_str(), 0), 0);
            if (c.link) {
                ASSERT_EQ(::symlinkat(outside.c_str(), folder, name.c_str()), 0);
            } else {
                const int other = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                ASSERT_GE(other, 0);
                ASSERT_EQ(::write(other, "theirs", 6), 6);
                ::close(other);
            }
        };
        CSafeFileSave save(Wide("bank.tdd"));
        save.SetListener(&listener);
        ASSERT_TRUE(save.Begin());
        ASSERT_TRUE(WriteTemp(save, "new bytes"));
        EXPECT_FALSE(save.Commit());
        EXPECT_TRUE(save.WasReplaced());
        EXPECT_EQ(save.GetPlatformError(), kSafeSaveReplacedError);
        EXPECT_EQ(ReadFile("outside"), "outside bytes");
        if (c.at == ESafeSaveStep::Created) {
            EXPECT_EQ(ReadFile("bank.tdd"), "previous");
        }
        ASSERT_FALSE(planted.empty());
        // What the other program put there stays as it put it.
        EXPECT_EQ(fs::is_symlink(Path(planted)), c.link);
        if (!c.link) {
            EXPECT_EQ(ReadFile(planted), "theirs");
        }
        // outside, bank.tdd and, before the rename, the planted name.
        EXPECT_EQ(Entries().size(), c.at == ESafeSaveStep::Created ? 3u : 2u);
    }
}

// The listener hears of the file once its name was checked to hold it, and
// only then: with the file written, open for reading, under its name; a
// save whose name was replaced after the rename tells of nothing.
TEST_F(SafeFileSaveTest, TheFileWrittenIsToldOnceItsNameHoldsIt)
{
    class Heard : public ISafeFileSaveListener {
    public:
        std::function<void(int folder, const std::string& name)> atRename;
        std::vector<std::string> names;
        std::string bytes;
        bool same = false;
        void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
        {
            if (step == ESafeSaveStep::Renamed && atRename) atRename(folder, name);
        }
        void OnSafeSaveWritten(int folder, const std::string& name, int descriptor,
                               const SWrittenFile&) override
        {
            names.push_back(name);
            struct stat named {};
            struct stat written {};
            same = ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                   ::fstat(descriptor, &written) == 0 && named.st_ino == written.st_ino;
            char read[16] = {};
            const ssize_t got = ::pread(descriptor, read, sizeof read, 0);
            bytes = got > 0 ? std::string(read, static_cast<size_t>(got)) : std::string();
        }
    };
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "the name replaced after the rename" : "kept");
        fs::remove(Path("bank.tdd"));
        Heard heard;
        if (replaced)
            heard.atRename = [](int folder, const std::string& name) {
                ASSERT_EQ(::unlinkat(folder, name.c_str(), 0), 0);
                ASSERT_EQ(::symlinkat("elsewhere", folder, name.c_str()), 0);
            };
        CSafeFileSave save(Wide("bank.tdd"));
        save.SetListener(&heard);
        ASSERT_TRUE(save.Begin());
        ASSERT_TRUE(WriteTemp(save, "new bytes"));
        EXPECT_EQ(save.Commit(), !replaced);
        if (replaced) {
            EXPECT_TRUE(heard.names.empty());
            continue;
        }
        EXPECT_EQ(heard.names, std::vector<std::string>{"bank.tdd"});
        EXPECT_TRUE(heard.same);
        EXPECT_EQ(heard.bytes, "new bytes");
    }
}

// The listener hears the digest of the bytes written through Write, as
// written: another program's rewrite of the file before the save ends (its
// size kept) does not make them its own, and a file that holds other bytes
// than Write wrote gets no digest at all.
TEST_F(SafeFileSaveTest, TheDigestToldIsOfTheBytesWrittenNotOfTheFileAsItIsNow)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;  // through Write
        std::string throughDescriptor;    // besides, through the descriptor
        std::string rewrite;              // another program's bytes over the start
        std::string append;               // another program's bytes at the end
        bool digest;
        bool begunTwice = false;  // a first file written, then begun again
    } cases[] = {
        {"written in pieces", {"new ", "bytes"}, "", "", "", true},
        {"nothing written", {}, "", "", "", true},
        {"rewritten by another program, size kept", {"new bytes"}, "", "old", "", true},
        {"written through the descriptor", {}, "new bytes", "", "", false},
        {"added to by another program", {"new bytes"}, "", "", " more", false},
        {"begun again after a first file", {"new bytes"}, "", "", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Path("bank.tdd"));
        struct Heard : ISafeFileSaveListener {
            void OnSafeSaveStep(ESafeSaveStep, int, const std::string&) override {}
            void OnSafeSaveWritten(int, const std::string&, int,
                                   const SWrittenFile& written) override
            {
                ++times;
                digest = written.digest;
                known = written.digestKnown;
                inode = written.status.st_ino;
                size = written.status.st_size;
            }
            int times = 0;
            ino_t inode = 0;
            off_t size = -1;
            bool known = false;
            uint64_t digest = 0;
        } heard;
        CSafeFileSave save(Wide("bank.tdd"));
        save.SetListener(&heard);
        ASSERT_TRUE(save.Begin());
        if (c.begunTwice) {
            ASSERT_TRUE(save.Write("a first file", 12));
            ASSERT_TRUE(save.Begin());
        }
        std::string written;
        for (const std::string& piece : c.pieces) {
            ASSERT_TRUE(save.Write(piece.data(), piece.size()));
            written += piece;
        }
        if (!c.throughDescriptor.empty()) {
            ASSERT_EQ(::write(save.GetDescriptor(), c.throughDescriptor.data(),
                              c.throughDescriptor.size()),
                      static_cast<ssize_t>(c.throughDescriptor.size()));
        }
        // Another program's own descriptor on the same file.
        const std::string other = "/proc/self/fd/" + std::to_string(save.GetDescriptor());
        if (!c.rewrite.empty()) {
            const int fd = ::open(other.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::pwrite(fd, c.rewrite.data(), c.rewrite.size(), 0),
                      static_cast<ssize_t>(c.rewrite.size()));
            ::close(fd);
        }
        if (!c.append.empty()) {
            const int fd = ::open(other.c_str(), O_WRONLY | O_APPEND);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, c.append.data(), c.append.size()),
                      static_cast<ssize_t>(c.append.size()));
            ::close(fd);
        }
        ASSERT_TRUE(save.Commit());
        EXPECT_EQ(heard.times, 1);
        EXPECT_EQ(heard.known, c.digest);
        // The status told is the file's, once written.
        struct stat now {};
        ASSERT_EQ(::stat(Path("bank.tdd").c_str(), &now), 0);
        EXPECT_EQ(heard.inode, now.st_ino);
        EXPECT_EQ(heard.size, now.st_size);
        if (c.digest) {
            EXPECT_EQ(heard.digest, ContentDigest(kEmptyDigest, written));
        }
    }
}

// A save that must not replace anything (a copy under a free name) fails
// when an entry appeared under the target's name, which keeps its bytes;
// the temporary goes.
TEST_F(SafeFileSaveTest, ANewFileNeverReplacesWhatAppearedUnderItsName)
{
    CSafeFileSave save(Wide("copy.txt"));
    save.SetPlace(ESafeSavePlace::New);
    ASSERT_TRUE(save.Begin());
    ASSERT_TRUE(WriteTemp(save, "copied"));
    WriteFile("copy.txt", "another program's");
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(save.GetPlatformError(), EEXIST);
    EXPECT_EQ(ReadFile("copy.txt"), "another program's");
    EXPECT_EQ(Entries(), std::vector<std::string>{"copy.txt"});
}

// The files a deferred save put in place are flushed only while their
// names still hold them: one replaced meanwhile fails the flush with the
// error that says so.
TEST_F(SafeFileSaveTest, DeferredSyncChecksEachNameStillHoldsTheFileWritten)
{
    std::vector<SSavedFile> saved;
    for (const char* name : {"bank01.tdd", "bank02.tdd"}) {
        CSafeFileSave save(Wide(name));
        save.SetSyncDeferred(true);
        ASSERT_TRUE(save.Begin());
        ASSERT_TRUE(WriteTemp(save, name));
        ASSERT_TRUE(save.Commit());
        saved.push_back(save.GetSaved());
        EXPECT_TRUE(saved.back().known);
    }
    int error = -1;
    EXPECT_TRUE(SyncSavedFiles(saved, error));
    EXPECT_EQ(error, 0);
    // Moved aside, not removed: its inode number stays taken.
    fs::rename(Path("bank02.tdd"), Path("moved"));
    WriteFile("outside", "outside bytes");
    fs::create_symlink(Path("outside"), Path("bank02.tdd"));
    EXPECT_FALSE(SyncSavedFiles(saved, error));
    EXPECT_EQ(error, ELOOP);  // not opened through the link
    fs::remove(Path("bank02.tdd"));
    WriteFile("bank02.tdd", "another file");
    EXPECT_FALSE(SyncSavedFiles(saved, error));
    EXPECT_EQ(error, kSafeSaveReplacedError);
}

// Files saved into a folder held open are flushed through that folder by
// their names: a folder renamed (or another put under its old name) after
// they were written is still the one flushed, and a replaced file is still
// told.
TEST_F(SafeFileSaveTest, DeferredSyncGoesThroughTheFolderHeld)
{
    fs::create_directories(Path("build"));
    const int folder = ::open(Path("build").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    std::vector<SSavedFile> saved;
    for (const char* name : {"bank01.tdd", "bank02.tdd"}) {
        CSafeFileSave save(folder, name, Wide(std::string("build/") + name));
        save.SetSyncDeferred(true);
        save.SetPlace(ESafeSavePlace::InPlace);
        ASSERT_TRUE(save.Begin());
        ASSERT_TRUE(WriteTemp(save, name));
        ASSERT_TRUE(save.Commit());
        saved.push_back(save.GetSaved());
    }
    fs::rename(Path("build"), Path("moved"));
    fs::create_directories(Path("build"));
    int error = -1;
    EXPECT_TRUE(SyncSavedFiles(saved, error));
    EXPECT_EQ(error, 0);
    // Moved aside, not removed, so the new file cannot reuse its inode.
    fs::rename(Path("moved/bank02.tdd"), Path("moved/aside"));
    WriteFile("moved/bank02.tdd", "another file");
    std::wstring failed;
    EXPECT_FALSE(SyncSavedFiles(saved, error, &failed));
    EXPECT_EQ(error, kSafeSaveReplacedError);
    EXPECT_EQ(failed, Wide("build/bank02.tdd"));
    ::close(folder);
}

namespace {

// Hears of every step and of the file begun and written, and runs a test's
// change of the folder at one step.
class Recorder : public ISafeFileSaveListener {
public:
    struct SHeard {
        std::string what;  // "naming", "created", "renamed", "begun", "written"
        std::string name;
        bool open = false;  // a descriptor came with it
    };
    std::vector<SHeard> heard;
    ESafeSaveStep at = ESafeSaveStep::Naming;
    std::function<void(int folder, const std::string& name)> change;
    void OnSafeSaveStep(ESafeSaveStep step, int folder, const std::string& name) override
    {
        heard.push_back({step == ESafeSaveStep::Naming    ? "naming"
                         : step == ESafeSaveStep::Created ? "created"
                                                          : "renamed",
                         name, false});
        if (step == at && change) change(folder, name);
    }
    void OnSafeSaveBegun(int, const std::string& name, int descriptor) override
    {
        heard.push_back({"begun", name, descriptor >= 0});
    }
    void OnSafeSaveWritten(int, const std::string& name, int descriptor,
                           const SWrittenFile&) override
    {
        heard.push_back({"written", name, descriptor >= 0});
    }
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const SHeard& one : heard) steps.push_back(one.what + " " + one.name);
        return steps;
    }
};

// Another program's file of its own under name in folder.
void PlantFile(int folder, const std::string& name, const std::string& bytes)
{
    const int other = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::write(other, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(other);
}

}  // namespace

// In a folder being built a file is created under its final name and
// written through the descriptor that created it: no temporary, no rename.
// The listener hears of it as soon as it exists, and once it is written;
// any end but Commit takes out the file the save made, and only that.
TEST_F(SafeFileSaveTest, InPlaceFileIsCreatedUnderItsNameAndNeverRenamed)
{
    Recorder recorder;
    CSafeFileSave save(Wide("BANK01.TDD"));
    save.SetPlace(ESafeSavePlace::InPlace);
    save.SetListener(&recorder);
    ASSERT_TRUE(save.Begin());
    EXPECT_EQ(Entries(), std::vector<std::string>{"BANK01.TDD"});
    ASSERT_TRUE(WriteTemp(save, "bank bytes"));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(ReadFile("BANK01.TDD"), "bank bytes");
    EXPECT_EQ(Entries(), std::vector<std::string>{"BANK01.TDD"});
    EXPECT_TRUE(save.GetSaved().known);
    EXPECT_EQ(recorder.Steps(),
              (std::vector<std::string>{"naming BANK01.TDD", "begun BANK01.TDD",
                                        "created BANK01.TDD", "written BANK01.TDD"}));
    EXPECT_TRUE(recorder.heard[1].open);
    EXPECT_TRUE(recorder.heard[3].open);

    for (const bool replacedMeanwhile : {false, true}) {
        SCOPED_TRACE(replacedMeanwhile ? "another file under its name" : "its own file");
        CSafeFileSave dropped(Wide("LISTDB.TDL"));
        dropped.SetPlace(ESafeSavePlace::InPlace);
        ASSERT_TRUE(dropped.Begin());
        ASSERT_TRUE(WriteTemp(dropped, "half"));
        if (replacedMeanwhile) {
            fs::remove(Path("LISTDB.TDL"));
            WriteFile("LISTDB.TDL", "theirs");
        }
        dropped.Abandon();
        if (replacedMeanwhile) {
            EXPECT_EQ(ReadFile("LISTDB.TDL"), "theirs");
            fs::remove(Path("LISTDB.TDL"));
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"BANK01.TDD"});
    }
}

// Another program's file, or a link, under the name right before the file
// is to take it: nothing is written over or through it, and it stays as it
// was. In place the name is never taken; a new file's temporary is not
// renamed onto it.
TEST_F(SafeFileSaveTest, AnotherProgramsEntryUnderTheNameIsNeverReplaced)
{
    struct Case {
        const char* name;
        ESafeSavePlace place;
        bool link;
    } cases[] = {
        {"in place, a file", ESafeSavePlace::InPlace, false},
        {"in place, a link", ESafeSavePlace::InPlace, true},
        {"new, a file", ESafeSavePlace::New, false},
        {"new, a link", ESafeSavePlace::New, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Entries()) fs::remove(Path(name));
        WriteFile("outside", "outside bytes");
        const std::string outside = Path("outside").string();
        Recorder recorder;
        recorder.change = [&](int folder, const std::string& name) {
            if (c.link)
                ASSERT_EQ(::symlinkat(outside.c_str(), folder, name.c_str()), 0);
            else
                PlantFile(folder, name, "theirs");
        };
        CSafeFileSave save(Wide("BANK01.TDD"));
        save.SetPlace(c.place);
        save.SetListener(&recorder);
        const bool begun = save.Begin();
        EXPECT_EQ(begun, c.place != ESafeSavePlace::InPlace);
        if (begun) {
            ASSERT_TRUE(WriteTemp(save, "the save's bytes"));
            EXPECT_FALSE(save.Commit());
        }
        EXPECT_TRUE(save.WasTaken());
        EXPECT_EQ(ReadFile("outside"), "outside bytes");
        EXPECT_EQ(fs::is_symlink(Path("BANK01.TDD")), c.link);
        if (!c.link) {
            EXPECT_EQ(ReadFile("BANK01.TDD"), "theirs");
        }
        EXPECT_EQ(Entries(), (std::vector<std::string>{"BANK01.TDD", "outside"}));
        for (const Recorder::SHeard& one : recorder.heard) EXPECT_NE(one.what, "written");
    }
}

// A file replaced is swapped with its successor in one step and removed
// only once the check allows it; one the check refuses is swapped back and
// keeps its name and bytes, and the save fails with nothing of it left.
TEST_F(SafeFileSaveTest, ReplacedFileGoesOnlyWhenTheCheckAllowsIt)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        for (const std::string& name : Entries()) fs::remove(Path(name));
        WriteFile(".TDEditTuneDeck", allowed ? "TDEdit tunedeck\nold\n" : "notes of the user");
        std::vector<unsigned> asked;
        CSafeFileSave save(Wide(".TDEditTuneDeck"));
        save.SetRenameCall([&](int from, const char* a, int to, const char* b, unsigned flags) {
            asked.push_back(flags);
            return RenameInFolder(from, a, to, b, flags);
        });
        save.SetReplaceCheck([](int old) {
            char head[16] = {};
            return ::pread(old, head, 15, 0) == 15 && std::string(head) == "TDEdit tunedeck";
        });
        ASSERT_TRUE(save.Begin());
        ASSERT_TRUE(WriteTemp(save, "TDEdit tunedeck\nnew\n"));
        EXPECT_EQ(save.Commit(), allowed);
        EXPECT_EQ(ReadFile(".TDEditTuneDeck"),
                  allowed ? "TDEdit tunedeck\nnew\n" : "notes of the user");
        EXPECT_EQ(Entries(), std::vector<std::string>{".TDEditTuneDeck"});
        if (!allowed) {
            EXPECT_TRUE(save.WasTaken());
        }
        // Never the plain rename.
        EXPECT_EQ(std::count(asked.begin(), asked.end(), 0u), 0);
    }
}

// A file system that cannot rename without replacing (renameat2 answers
// EINVAL for RENAME_NOREPLACE, and for RENAME_EXCHANGE) is never asked to
// rename the plain way: the save fails with the reason that says so, and
// whatever holds the target's name, or nothing, stays as it was.
TEST_F(SafeFileSaveTest, WithoutARenameThatCannotReplaceNothingIsRenamed)
{
    struct Case {
        const char* name;
        ESafeSavePlace place;
        unsigned refused;
        bool targetThere;
        bool done;
    } cases[] = {
        {"new, free name", ESafeSavePlace::New, kRenameNoReplace, false, false},
        {"new, taken name", ESafeSavePlace::New, kRenameNoReplace, true, false},
        {"replace, no swap either", ESafeSavePlace::Replace, kRenameNoReplace | kRenameExchange,
         true, false},
        {"replace, free name, no swap either", ESafeSavePlace::Replace,
         kRenameNoReplace | kRenameExchange, false, false},
        {"replace by a swap alone", ESafeSavePlace::Replace, kRenameNoReplace, true, true},
        {"replace, free name, by a swap alone", ESafeSavePlace::Replace, kRenameNoReplace, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Entries()) fs::remove(Path(name));
        if (c.targetThere) WriteFile("target", "previous");
        std::vector<unsigned> asked;
        CSafeFileSave save(Wide("target"));
        save.SetPlace(c.place);
        save.SetRenameCall([&](int from, const char* a, int to, const char* b, unsigned flags) {
            asked.push_back(flags);
            if ((flags & c.refused) != 0) {
                errno = EINVAL;
                return -1;
            }
            return RenameInFolder(from, a, to, b, flags);
        });
        ASSERT_TRUE(save.Begin());
        ASSERT_TRUE(WriteTemp(save, "new"));
        EXPECT_EQ(save.Commit(), c.done);
        if (c.done) {
            EXPECT_EQ(ReadFile("target"), "new");
        } else {
            EXPECT_EQ(save.GetPlatformError(), kSafeSaveUnsupportedError);
        }
        if (!c.done && c.targetThere) {
            EXPECT_EQ(ReadFile("target"), "previous");
        }
        EXPECT_EQ(Entries(), c.targetThere || c.done ? std::vector<std::string>{"target"}
                                                     : std::vector<std::string>{});
        EXPECT_FALSE(asked.empty());
        EXPECT_EQ(std::count(asked.begin(), asked.end(), 0u), 0);
    }
}
