/*
 * Runs CSynStdio, a stream over stdio files, against real files, most of them in a temporary
 * folder made for each test. Opening sets the status, size and position; transfers move the
 * position and leave a byte count and an error. A set error blocks further transfers until Close
 * clears it, and Close itself can leave a new one. Opens of the same file in the same mode are
 * counted, and the last Close releases the file. Listeners receive an error and an operation code
 * for each operation that is carried out or refused at opening.
 */
#include "platform/FileStream.h"

#include "platform/ChunkRoot.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keeps the calls in order, so a missing, doubled or misplaced notification shows in the
// comparison.
struct RecordingListener : IStreamListener {
    std::vector<std::pair<int32_t, int>> calls;
    void OnComplete(int32_t error, int operation) override { calls.emplace_back(error, operation); }
};

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process number and random number together keep test programs that run at the same time
        // out of each other's folders.
        std::random_device random;
        m_dir = fs::temp_directory_path() /
                ("td_filestream_" + std::to_string(::getpid()) + "_" + std::to_string(random()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // With an error code the removal does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path Path(const std::string& name) const { return m_dir / name; }
    // The wide form of a path below the test folder (ASCII names only).
    std::wstring Wide(const std::string& name) const
    {
        // Byte by byte is right only while the path of the temporary folder is ASCII as well.
        const std::string text = Path(name).string();
        return std::wstring(text.begin(), text.end());
    }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        // The file is closed when this returns, so its bytes are complete on disk before a stream
        // opens it.
        std::ofstream file(Path(name), std::ios::binary);
        file << bytes;
    }
    std::string ReadFile(const std::string& name) const
    {
        // Reads through a handle of its own and so sees just what has left the stream's buffer.
        // That is why the tests close or flush before they call it.
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

TEST_F(FileStreamTest, WrittenBytesReadBack)
{
    CSynStdio file;
    file.Open(Wide("a.bin"), STREAM_MODE_WRITE, nullptr);
    ASSERT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(file.GetStatus(), STREAM_WRITING);
    EXPECT_EQ(file.GetOpenCount(), 1);
    // Write returns the stream, so calls can be chained. Size and position count the bytes at
    // once, before the file is closed.
    file.Write("hello ", 6).Write("world", 5);
    EXPECT_EQ(file.GetSize(), 11u);
    EXPECT_EQ(file.GetPosition(), 11);
    file.Close();
    EXPECT_EQ(ReadFile("a.bin"), "hello world");

    file.Open(Wide("a.bin"), STREAM_MODE_READ, nullptr);
    EXPECT_EQ(file.GetStatus(), STREAM_READING);
    EXPECT_EQ(file.GetSize(), 11u);
    EXPECT_EQ(file.GetPosition(), 0);
    std::string text(11, '\0');
    file.Read(&text[0], 11);
    EXPECT_EQ(text, "hello world");
    EXPECT_EQ(file.GetLastCount(), 11u);
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    // Reading exactly to the end, 11 of 11 bytes, reaches it without an error; asking for more
    // would set one.
    EXPECT_TRUE(file.AtEnd());
}

// A stream over a descriptor writes into the file the descriptor holds,
// whatever its name holds by then (here a link to another file, which keeps
// its bytes); closing the stream leaves the descriptor open. A stream that
// is open already, or a descriptor that is not, is refused.
TEST_F(FileStreamTest, StreamOverADescriptorWritesTheFileItHolds)
{
    const int fd = ::open(Path("made").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    fs::rename(Path("made"), Path("moved"));
    WriteFile("other", "other bytes");
    fs::create_symlink(Path("other"), Path("made"));
    CSynStdio file;
    // The name now leads through the link to "other". Had the stream opened the file by name, the
    // bytes would have landed there.
    file.OpenDescriptor(fd, Wide("made"), nullptr);
    ASSERT_EQ(file.GetStatus(), STREAM_WRITING);
    file.Write("written", 7);
    file.OpenDescriptor(fd, Wide("made"), nullptr);  // open already: no change
    file.Close();
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(ReadFile("moved"), "written");
    EXPECT_EQ(ReadFile("other"), "other bytes");
    // fcntl gives -1 for a closed descriptor. The caller still owns this one and closes it.
    EXPECT_NE(::fcntl(fd, F_GETFD), -1);  // still open
    ::close(fd);
    CSynStdio closed;
    closed.OpenDescriptor(-1, Wide("none"), nullptr);
    EXPECT_EQ(closed.GetStatus(), STREAM_CLOSED);
    EXPECT_NE(closed.GetError(), STREAM_ERR_NONE);
}

TEST_F(FileStreamTest, WriteModeCutsTheFileAndAppendStartsAtItsEnd)
{
    WriteFile("cut.bin", std::string(100, 'x'));
    CSynStdio file;
    file.Open(Wide("cut.bin"), STREAM_MODE_WRITE, nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
    file.Close();
    // Opening alone cuts the file; nothing was written.
    EXPECT_EQ(fs::file_size(Path("cut.bin")), 0u);

    WriteFile("app.bin", "abc");
    file.Open(Wide("app.bin"), STREAM_MODE_APPEND, nullptr);
    EXPECT_EQ(file.GetStatus(), STREAM_WRITING);
    // Appending starts with size and position at the 3 bytes already there, and two more make 5.
    EXPECT_EQ(file.GetSize(), 3u);
    EXPECT_EQ(file.GetPosition(), 3);
    file.Write("de", 2);
    EXPECT_EQ(file.GetSize(), 5u);
    file.Close();
    EXPECT_EQ(ReadFile("app.bin"), "abcde");
}

TEST_F(FileStreamTest, ReadPastTheEndDeliversTheRestAndSticks)
{
    WriteFile("r.bin", "0123456789ABCDEFGHIJ");
    CSynStdio file;
    file.Open(Wide("r.bin"), STREAM_MODE_READ, nullptr);
    file.Seek(17, 0);
    char buffer[10] = {};
    // From 17 of 20 bytes three are left. Read delivers them, sets the count to 3 and the position
    // to 20, and then reports the short read as an error, so a caller must look at the count to
    // know how much of the buffer is good.
    file.Read(buffer, 10);
    EXPECT_EQ(file.GetLastCount(), 3u);
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(std::string(buffer, 3), "HIJ");
    EXPECT_EQ(file.GetPosition(), 20);

    // While the error is set every transfer is refused, without notification.
    RecordingListener listener;
    file.Seek(0, 0, &listener);
    file.ReadEx(buffer, 2, &listener);
    file.WriteEx("z", 1, &listener);
    file.Flush(&listener);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(file.GetPosition(), 20);
    EXPECT_EQ(file.GetLastCount(), 3u);

    // Close is still carried out with an error set. It clears error and count and reports 0, not
    // the earlier read error.
    file.Close(&listener);
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(file.GetLastCount(), 0u);
    EXPECT_EQ(listener.calls, (std::vector<std::pair<int32_t, int>>{{0, STREAM_OP_CLOSE}}));
}

// whence is 0 for the start, 1 for the current position and 2 for the end.
struct FileSeekCase {
    const char* name;
    int mode;
    int32_t offset;
    int whence;
    int32_t expected;
    int32_t error;
};

class FileSeekTest : public FileStreamTest, public ::testing::WithParamInterface<FileSeekCase> {};

TEST_P(FileSeekTest, MovesToTheResolvedTarget)
{
    const FileSeekCase& c = GetParam();
    WriteFile("s.bin", std::string(40, 's'));
    CSynStdio file;
    file.Open(Wide("s.bin"), c.mode, nullptr);
    // Write mode has cut the file to nothing, so 40 bytes are written again to give both modes the
    // same size.
    if (c.mode == STREAM_MODE_WRITE) file.Write(std::string(40, 'w').data(), 40);
    file.Seek(20, 0);
    file.Seek(c.offset, c.whence);
    EXPECT_EQ(file.GetPosition(), c.expected);
    EXPECT_EQ(file.GetError(), c.error);
}

// Every case starts at 20 of 40 bytes. An offset of 5 from there gives 25. 10 past the end is 50:
// a reader is held at 40, a writer may go there. A target below zero becomes 0 without an error,
// while an unknown origin sets the error and leaves the position at 20.
INSTANTIATE_TEST_SUITE_P(
    File, FileSeekTest,
    ::testing::Values(FileSeekCase{"NegativeGoesToZero", STREAM_MODE_READ, -5, 0, 0, 0},
                      FileSeekCase{"Relative", STREAM_MODE_READ, 5, 1, 25, 0},
                      FileSeekCase{"ReadingStopsAtSize", STREAM_MODE_READ, 10, 2, 40, 0},
                      FileSeekCase{"WritingGoesPastSize", STREAM_MODE_WRITE, 10, 2, 50, 0},
                      FileSeekCase{"SamePosition", STREAM_MODE_READ, 0, 1, 20, 0},
                      FileSeekCase{"UnknownOrigin", STREAM_MODE_READ, 3, 3, 20, 1}),
    [](const ::testing::TestParamInfo<FileSeekCase>& info) {
        // This becomes part of the test's name, where googletest takes letters, digits and
        // underscores, so the names have no spaces.
        return std::string(info.param.name);
    });

TEST_F(FileStreamTest, WritePastTheEndLeavesAZeroGap)
{
    CSynStdio file;
    file.Open(Wide("gap.bin"), STREAM_MODE_WRITE, nullptr);
    file.Write("ab", 2);
    // Three past the end of 2 bytes is position 5. The seek does not lengthen the file; the one
    // byte written there makes the size 6 and the three bytes between read as zero.
    file.Seek(3, 2);
    file.Write("c", 1);
    EXPECT_EQ(file.GetSize(), 6u);
    file.Close();
    // The length is given because the text holds zero bytes and would otherwise end at the first.
    EXPECT_EQ(ReadFile("gap.bin"), std::string("ab\0\0\0c", 6));
}

TEST_F(FileStreamTest, NestedOpensCloseOnTheLastClose)
{
    WriteFile("n.bin", "nested");
    CSynStdio file;
    file.Open(Wide("n.bin"), STREAM_MODE_READ, nullptr);
    file.Seek(2, 0);
    // Same path and same mode, so this raises the count and keeps the position at 2.
    file.Open(Wide("n.bin"), STREAM_MODE_READ, nullptr);
    EXPECT_EQ(file.GetOpenCount(), 2);
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(file.GetPosition(), 2);  // a nested open changes nothing else

    // Lowers the count and no more; the file stays open and the next read goes on at position 2.
    file.Close();
    EXPECT_EQ(file.GetOpenCount(), 1);
    EXPECT_EQ(file.GetStatus(), STREAM_READING);
    char buffer[4] = {};
    file.Read(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "sted");

    file.Close();
    EXPECT_EQ(file.GetOpenCount(), 0);
    EXPECT_EQ(file.GetStatus(), STREAM_CLOSED);
    // The last close also resets size, position and name, so nothing of the old file shows on a
    // closed stream.
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetPosition(), 0);
    std::wstring name = L"x";
    file.GetName(name);
    EXPECT_TRUE(name.empty());
}

struct NestedCase {
    const char* name;
    int firstMode;  // how the first user opened "first.bin"
    const char* otherFile;
    int otherMode;
};

class NestedOpenRefusedTest : public FileStreamTest,
                              public ::testing::WithParamInterface<NestedCase> {};

// A refused nested open changes nothing: the first user's stream keeps
// working, and its one Close is the one that closes the file.
TEST_P(NestedOpenRefusedTest, ChangesNothingAndTellsOnlyTheListener)
{
    const NestedCase& c = GetParam();
    WriteFile("first.bin", "first");
    WriteFile("second.bin", "second");
    CSynStdio file;
    file.Open(Wide("first.bin"), c.firstMode, nullptr);
    ASSERT_EQ(file.GetOpenCount(), 1);
    RecordingListener listener;
    // Wide("") would give the test folder itself, so the empty path is made apart.
    const std::wstring other = *c.otherFile != '\0' ? Wide(c.otherFile) : std::wstring();
    file.Open(other, c.otherMode, &listener);
    EXPECT_EQ(listener.calls, (std::vector<std::pair<int32_t, int>>{{1, STREAM_OP_OPEN}}));
    // The refusal reaches the listener and not the stream's own error. Stored there, it would
    // block the first user's transfers until a Close.
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(file.GetOpenCount(), 1);
    EXPECT_EQ(file.GetMode(), c.firstMode);
    std::wstring name;
    file.GetName(name);
    EXPECT_EQ(name, Wide("first.bin"));

    // The first user goes on as if nothing had happened.
    std::string expectedFirst = "first";
    // A reader must still get "first", which also shows that a refused open for writing did not
    // cut the file. A writer had already cut it on its own open, so just "after" remains.
    if (c.firstMode == STREAM_MODE_READ) {
        char buffer[5] = {};
        file.Read(buffer, 5);
        EXPECT_EQ(std::string(buffer, 5), "first");
    } else {
        file.Write("after", 5);
        expectedFirst = "after";
    }
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);

    file.Close();
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(file.GetOpenCount(), 0);
    EXPECT_EQ(file.GetStatus(), STREAM_CLOSED);
    EXPECT_EQ(ReadFile("first.bin"), expectedFirst);
    // Cases that ask for the second file in write mode must not have touched it.
    EXPECT_EQ(ReadFile("second.bin"), "second");
}

// Path and mode must both match for a nested open. The same file in another mode is refused in
// either direction, and so is another file in the same mode.
INSTANTIATE_TEST_SUITE_P(
    File, NestedOpenRefusedTest,
    // clang-format off
    ::testing::Values(NestedCase{"OtherPath", STREAM_MODE_READ, "second.bin", STREAM_MODE_READ},
                      NestedCase{"OtherPathAndMode", STREAM_MODE_READ, "second.bin", STREAM_MODE_WRITE},
                      NestedCase{"SamePathWriting", STREAM_MODE_READ, "first.bin", STREAM_MODE_WRITE},
                      NestedCase{"SamePathAppending", STREAM_MODE_READ, "first.bin", STREAM_MODE_APPEND},
                      NestedCase{"EmptyPath", STREAM_MODE_READ, "", STREAM_MODE_READ},
                      NestedCase{"WriterAskedToRead", STREAM_MODE_WRITE, "first.bin", STREAM_MODE_READ},
                      NestedCase{"WriterAskedForAnother", STREAM_MODE_WRITE, "second.bin", STREAM_MODE_WRITE}),
    // clang-format on
    [](const ::testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

// /dev/full takes every byte into stdio's buffer and refuses them when the
// buffer is written out, which here is the close.
TEST_F(FileStreamTest, AFailedCloseIsAFailedWrite)
{
    CSynStdio file;
    file.Open(L"/dev/full", STREAM_MODE_WRITE, nullptr);
    // The test needs the device to open; without it there is no late failure to see.
    if (file.GetStatus() != STREAM_WRITING) GTEST_SKIP() << "no /dev/full here";
    file.Write("lost", 4);
    ASSERT_EQ(file.GetError(), STREAM_ERR_NONE);  // still in the buffer
    RecordingListener listener;
    // The failure is known only here, when the buffer is written out. The stream still ends up
    // closed with a count of 0, so the caller has nothing left to release.
    file.Close(&listener);
    EXPECT_EQ(file.GetError(), STREAM_ERR_NO_SPACE);
    EXPECT_EQ(listener.calls,
              (std::vector<std::pair<int32_t, int>>{{STREAM_ERR_NO_SPACE, STREAM_OP_CLOSE}}));
    EXPECT_EQ(file.GetStatus(), STREAM_CLOSED);
    EXPECT_EQ(file.GetOpenCount(), 0);
    // The error stays for whoever looks next.
    file.Flush();
    // A flush on a closed stream would set STREAM_ERR_FAILED, but with an error already set it is
    // refused and the first cause stays.
    EXPECT_EQ(file.GetError(), STREAM_ERR_NO_SPACE);
}

// A file stream whose last close fails after everything else succeeded.
class CloseFailingFile : public CSynStdio {
public:
    using CSynStdio::Close;
    // Overriding this form hides the base class's other Close, which the using line above brings
    // back.
    void Close(IStreamListener* listener) override
    {
        CSynStdio::Close(listener);
        // The base Close clears the error, so it is set afterwards, and just for the close that
        // brings the count to 0.
        if (GetOpenCount() == 0) m_error = STREAM_ERR_NO_SPACE;
    }
};

TEST_F(FileStreamTest, AFileRootFailsWhenItsFileFailsToClose)
{
    // Both rounds pass the same values apart from the path and differ in the stream class, so a
    // false result from Finish can be put down to the close.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing close" : "good close");
        const std::wstring path = Wide(failing ? "failing.tdd" : "good.tdd");
        bool finished = false;
        if (failing) {
            // The root takes over the stream, so the test can learn of the failed close only
            // through the result of Finish.
            TFileChunk<CloseFailingFile> root(std::make_unique<CloseFailingFile>(), path.c_str(), 0,
                                              0, 0, 0, "LUMF", 0);
            finished = root.Finish();
        } else {
            TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), path.c_str(), 0, 0, 0, 0,
                                       "LUMF", 0);
            finished = root.Finish();
        }
        EXPECT_EQ(finished, !failing);
    }
}

TEST_F(FileStreamTest, CloseWithoutOpenOnlyClearsErrorAndCount)
{
    CSynStdio file;
    file.Open(Wide("missing.bin"), STREAM_MODE_READ, nullptr);
    ASSERT_EQ(file.GetError(), STREAM_ERR_FAILED);
    RecordingListener listener;
    // Nothing is open, yet Close still notifies and clears the error. The count stays at 0 and
    // does not go below, so the next Open brings it to 1.
    file.Close(&listener);
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(file.GetLastCount(), 0u);
    EXPECT_EQ(file.GetOpenCount(), 0);
    EXPECT_EQ(listener.calls, (std::vector<std::pair<int32_t, int>>{{0, STREAM_OP_CLOSE}}));
    // The stream can be used again afterwards.
    WriteFile("later.bin", "ok");
    file.Open(Wide("later.bin"), STREAM_MODE_READ, nullptr);
    EXPECT_EQ(file.GetStatus(), STREAM_READING);
    EXPECT_EQ(file.GetOpenCount(), 1);
}

struct FailedOpenCase {
    const char* name;
    std::string file;  // below the test folder
    int mode;
};

class FailedOpenTest : public FileStreamTest,
                       public ::testing::WithParamInterface<FailedOpenCase> {};

TEST_P(FailedOpenTest, ReportsErrorAndStaysClosed)
{
    const FailedOpenCase& c = GetParam();
    // This folder is the target of one case. The folder "no" is left out on purpose: opening for
    // writing creates a file but not its folder.
    fs::create_directories(Path("folder"));
    CSynStdio file;
    RecordingListener listener;
    file.Open(Wide(c.file), c.mode, &listener);
    // Unlike a refused nested open, a failed first open sets the stream's error as well as telling
    // the listener.
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(file.GetStatus(), STREAM_CLOSED);
    EXPECT_EQ(file.GetOpenCount(), 0);
    EXPECT_EQ(listener.calls, (std::vector<std::pair<int32_t, int>>{{1, STREAM_OP_OPEN}}));
}

INSTANTIATE_TEST_SUITE_P(
    File, FailedOpenTest,
    ::testing::Values(FailedOpenCase{"MissingFile", "missing.bin", STREAM_MODE_READ},
                      FailedOpenCase{"MissingFolder", "no/such.bin", STREAM_MODE_WRITE},
                      FailedOpenCase{"FolderForWriting", "folder", STREAM_MODE_WRITE}),
    [](const ::testing::TestParamInfo<FailedOpenCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(FileStreamTest, PathWithAZeroUnitIsRefused)
{
    CSynStdio file;
    std::wstring path = Wide("cut");
    // C file functions stop at a zero, so this path would have created "cut". It is refused before
    // anything appears on disk.
    path += L'\0';
    path += L"rest.bin";
    file.Open(path, STREAM_MODE_WRITE, nullptr);
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(file.GetStatus(), STREAM_CLOSED);
    EXPECT_FALSE(fs::exists(Path("cut")));
}

TEST_F(FileStreamTest, UnknownModeOpensForReadingWithTheErrorSet)
{
    WriteFile("m.bin", "mode");
    CSynStdio file;
    // The error and the open file exist side by side: the count is 1, so Close is still needed,
    // and reads are refused until then. The unknown mode does not cut the file.
    file.Open(Wide("m.bin"), 7, nullptr);
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(file.GetStatus(), STREAM_READING);
    EXPECT_EQ(file.GetOpenCount(), 1);
    EXPECT_EQ(file.GetSize(), 4u);
    char byte = 0;
    file.Read(&byte, 1);
    EXPECT_EQ(file.GetPosition(), 0);  // refused while the error is set
    file.Close();
    EXPECT_EQ(file.GetOpenCount(), 0);
    EXPECT_EQ(ReadFile("m.bin"), "mode");
}

struct ErrnoCase {
    int platformError;
    int32_t expected;
};

class FileErrorMappingTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(FileErrorMappingTest, MapsPlatformErrors)
{
    EXPECT_EQ(CSynStdio::ErrorFromPlatform(GetParam().platformError), GetParam().expected);
}

// Two platform errors may share a result, as ENOMEM and ENOSPC do. Those without a match, such as
// ENOENT and EIO, and 0 too, become STREAM_ERR_FAILED.
INSTANTIATE_TEST_SUITE_P(
    File, FileErrorMappingTest,
    ::testing::Values(ErrnoCase{EPERM, STREAM_ERR_ACCESS}, ErrnoCase{EACCES, STREAM_ERR_ACCESS},
                      ErrnoCase{ENXIO, STREAM_ERR_NO_DEVICE},
                      ErrnoCase{ENOMEM, STREAM_ERR_NO_SPACE},
                      ErrnoCase{ENOSPC, STREAM_ERR_NO_SPACE}, ErrnoCase{EBUSY, STREAM_ERR_BUSY},
                      ErrnoCase{EROFS, STREAM_ERR_READ_ONLY}, ErrnoCase{ENOENT, STREAM_ERR_FAILED},
                      ErrnoCase{EIO, STREAM_ERR_FAILED}, ErrnoCase{0, STREAM_ERR_FAILED}));

TEST_F(FileStreamTest, ReadOnlyFileOpenedForWritingIsAccessDenied)
{
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    WriteFile("ro.bin", "keep");
    // Leaves the owner nothing but reading. TearDown can still delete the file, since that depends
    // on the rights of the folder.
    fs::permissions(Path("ro.bin"), fs::perms::owner_read);
    CSynStdio file;
    file.Open(Wide("ro.bin"), STREAM_MODE_WRITE, nullptr);
    EXPECT_EQ(file.GetError(), STREAM_ERR_ACCESS);
    EXPECT_EQ(file.GetStatus(), STREAM_CLOSED);
    // The refusal comes before the cut, so the contents are whole.
    EXPECT_EQ(ReadFile("ro.bin"), "keep");
}

TEST_F(FileStreamTest, TellsTheListenerOfEveryOperation)
{
    // One listener follows two sessions of the same stream, and every operation must give exactly
    // one call with error 0. Reading and writing report through the Ex forms, which take a
    // listener.
    RecordingListener listener;
    CSynStdio file;
    file.Open(Wide("l.bin"), STREAM_MODE_WRITE, &listener);
    file.WriteEx("ab", 2, &listener);
    file.Flush(&listener);
    file.Seek(0, 0, &listener);
    file.Close(&listener);
    file.Open(Wide("l.bin"), STREAM_MODE_READ, &listener);
    char buffer[2];
    file.ReadEx(buffer, 2, &listener);
    file.Close(&listener);
    const std::vector<std::pair<int32_t, int>> expected = {
        {0, STREAM_OP_OPEN},  {0, STREAM_OP_WRITE}, {0, STREAM_OP_FLUSH}, {0, STREAM_OP_SEEK},
        {0, STREAM_OP_CLOSE}, {0, STREAM_OP_OPEN},  {0, STREAM_OP_READ},  {0, STREAM_OP_CLOSE}};
    EXPECT_EQ(listener.calls, expected);
}

TEST_F(FileStreamTest, FlushMakesWrittenBytesVisible)
{
    CSynStdio file;
    file.Open(Wide("f.bin"), STREAM_MODE_WRITE, nullptr);
    file.Write("flushed", 7);
    // The file is still open, and without this the seven bytes could wait in stdio's buffer where
    // ReadFile does not see them.
    file.Flush();
    EXPECT_EQ(ReadFile("f.bin"), "flushed");
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
}

TEST_F(FileStreamTest, DestroyingAnOpenStreamClosesTheFile)
{
    {
        CSynStdio file;
        file.Open(Wide("d.bin"), STREAM_MODE_WRITE, nullptr);
        // The count is now 2 and nobody calls Close. The destructor must release the file whatever
        // the count, and the inner block ends the stream's life before the file is read.
        file.Open(Wide("d.bin"), STREAM_MODE_WRITE, nullptr);
        file.Write("kept", 4);
    }
    EXPECT_EQ(ReadFile("d.bin"), "kept");
}

TEST_F(FileStreamTest, CheckTellAsksTheOpenFile)
{
    CSynStdio file;
    // -1 is neither answer, so a call that leaves the variable alone is noticed.
    int failed = -1;
    file.CheckTell(failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    // No file is open; this just clears the error before the second half.
    file.Close();

    WriteFile("t.bin", "tell");
    file.Open(Wide("t.bin"), STREAM_MODE_READ, nullptr);
    file.CheckTell(failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(file.GetError(), STREAM_ERR_NONE);
    EXPECT_TRUE(file.IsReady());
    EXPECT_FALSE(file.WouldBlock(100));
    // The answer is 0 although all four bytes are still unread, so it does not tell how much of
    // the file is left.
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST_F(FileStreamTest, TransfersOnAClosedStreamFailWithoutCrashing)
{
    // Each operation is tried on a stream without an error. The Close between them clears the last
    // one, so every failure seen is the operation's own.
    CSynStdio file;
    file.Write("x", 1);
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    file.Close();
    file.Flush();
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    file.Close();
    file.Seek(0, 0);
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    file.Close();
    char byte;
    file.Read(&byte, 1);
    EXPECT_EQ(file.GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(file.GetLastCount(), 0u);
}

TEST_F(FileStreamTest, NonAsciiNamesAreUtf8OnDisk)
{
    const std::string utf8Name = "caf\xC3\xA9 \xE2\x82\xAC.bin";
    const std::wstring wideName = L"caf\u00E9 \u20AC.bin";
    const std::string dir = m_dir.string();
    const std::wstring wideDir(dir.begin(), dir.end());

    CSynStdio file;
    file.Open(wideDir + L"/" + wideName, STREAM_MODE_WRITE, nullptr);
    ASSERT_EQ(file.GetError(), STREAM_ERR_NONE);
    std::string narrow;
    // The 8-bit name comes back as UTF-8, the bytes used on disk, and not in a code page.
    file.GetName(narrow);
    EXPECT_EQ(narrow, dir + "/" + utf8Name);
    file.Write("w", 1);
    file.Close();
    EXPECT_EQ(ReadFile(utf8Name), "w");

    // The 8-bit form takes UTF-8 and reaches the same file.
    file.Open((dir + "/" + utf8Name).c_str(), STREAM_MODE_APPEND);
    ASSERT_EQ(file.GetError(), STREAM_ERR_NONE);
    // Appended to the "w" from the wide open, this gives "wn", which proves that both forms of the
    // name reached one file.
    file.Write("n", 1);
    std::wstring wide;
    file.GetName(wide);
    EXPECT_EQ(wide, wideDir + L"/" + wideName);
    file.Close();
    EXPECT_EQ(ReadFile(utf8Name), "wn");
}

}  // namespace
