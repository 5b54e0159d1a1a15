/*
 * Exercises the in-memory streams: the general CMemory, CImageStr as a window placed inside a
 * larger image, and the two streams that need no opening, CMemIn for reading and CMemOut for
 * writing. A test typically builds a stream over a byte pattern, opens it in a mode, seeks and
 * transfers, then compares count, size, capacity and position. Short transfers are judged by
 * GetLastCount, because running out of room or data leaves the error at none. The recurring
 * distinction is who owns the buffer: an own buffer can grow, while a caller's block must stop at
 * its end. Tests share no streams, so they can run in any order.
 */
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

// Byte i holds the low eight bits of first + i, so with the default start offset 6 holds 7. Longer
// patterns wrap: offset 255 holds 0 and offset 999 holds 232 (1000 - 3 * 256).
std::vector<uint8_t> Pattern(size_t count, uint8_t first = 1)
{
    std::vector<uint8_t> out(count);
    std::iota(out.begin(), out.end(), first);
    return out;
}

// Keeps the calls in arrival order, so comparing the whole vector catches a missing, doubled or
// misplaced notification as well as a wrong error code.
struct RecordingListener : IStreamListener {
    std::vector<std::pair<int32_t, int>> calls;
    void OnComplete(int32_t error, int operation) override { calls.emplace_back(error, operation); }
};

// ------------------------------------------------------------ CMemory

TEST(Memory, GrowsByAtLeastAQuarterOfTheInitialCapacity)
{
    // The growth step is a quarter of 1000, that is 250. The write below lacks only 200 bytes, so
    // the step wins and the capacity becomes 1250.
    CMemory memory(1000);
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    const auto data = Pattern(1200);
    memory.Write(data.data(), 1200);
    EXPECT_EQ(memory.GetLastCount(), 1200u);
    EXPECT_EQ(memory.GetCapacity(), 1250u);
    EXPECT_EQ(memory.GetSize(), 1200u);
    memory.Write(data.data(), 50);  // fills the step exactly
    EXPECT_EQ(memory.GetCapacity(), 1250u);
    memory.WriteByte(0);  // one more grows by the step
    EXPECT_EQ(memory.GetCapacity(), 1500u);
    // The position is 1251 after the single byte, so 2251 bytes are needed. The 751 missing from
    // 1500 exceed the step of 250, and the capacity lands exactly on the need.
    memory.Write(data.data(), 1000);  // a larger need grows by the need
    EXPECT_EQ(memory.GetCapacity(), 2251u);
    // Three growths have happened by now; the first 1200 bytes must have survived each of them.
    EXPECT_EQ(std::memcmp(memory.GetBuffer(), data.data(), 1200), 0);
}

// The flag grows says whether 1200 bytes written into a 1000-byte buffer are all kept or cut at
// 1000.
struct OwnershipCase {
    const char* name;
    int ownership;
    bool grows;
};

class MemoryOwnershipTest : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(MemoryOwnershipTest, GrowsOnlyWhenTheOwnershipAllows)
{
    const OwnershipCase& c = GetParam();
    const auto data = Pattern(1200);
    // The filler 0xEE differs from the last pattern byte that fits, 232 (0xE8), so the checks at
    // the end can tell a written buffer from an untouched one.
    std::vector<uint8_t> callers(1000, 0xEE);
    void* buffer = callers.data();
    // The two taken ownerships get a heap block from the allocator they name, since a block from
    // new[] and one from calloc must be released in different ways. The test does not free either
    // block after handing it over.
    if (c.ownership == MEMORY_TAKEN_NEW) buffer = new uint8_t[1000]();
    if (c.ownership == MEMORY_TAKEN_MALLOC) buffer = std::calloc(1000, 1);
    {
        // The inner scope ends the stream's life before the caller's bytes are examined, so the
        // result also covers whatever happens on destruction.
        auto memory = CMemory::Adopt(buffer, 1000, c.ownership);
        EXPECT_EQ(memory->GetOwnership(), c.ownership);
        memory->Open(L"", STREAM_MODE_WRITE, nullptr);
        memory->Write(data.data(), 1200);
        // A buffer that cannot grow takes the first 1000 of the 1200 bytes. The caller learns of
        // the cut only from the count, as the error stays at none.
        EXPECT_EQ(memory->GetLastCount(), c.grows ? 1200u : 1000u);
        EXPECT_EQ(memory->GetCapacity(), c.grows ? 1250u : 1000u);
        EXPECT_EQ(memory->GetSize(), memory->GetLastCount());
        EXPECT_EQ(memory->GetError(), STREAM_ERR_NONE);  // a memory stream never fails a write
        EXPECT_EQ(std::memcmp(memory->GetBuffer(), data.data(), memory->GetLastCount()), 0);
    }
    // Ownership 3 wrote into its own copy; the caller's bytes stay as they were.
    if (c.ownership == MEMORY_OWN) {
        EXPECT_EQ(callers, std::vector<uint8_t>(1000, 0xEE));
    } else if (c.ownership == MEMORY_CALLERS) {
        EXPECT_EQ(callers[999], data[999]);
    }
}

// Being taken over is not enough to grow: the new[] block stays at 1000 bytes while the calloc
// block is extended. The case name becomes part of the test name, so it must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Memory, MemoryOwnershipTest,
                         ::testing::Values(OwnershipCase{"Callers", MEMORY_CALLERS, false},
                                           OwnershipCase{"TakenNew", MEMORY_TAKEN_NEW, false},
                                           OwnershipCase{"TakenMalloc", MEMORY_TAKEN_MALLOC, true},
                                           OwnershipCase{"OwnCopy", MEMORY_OWN, true}),
                         [](const ::testing::TestParamInfo<OwnershipCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Memory, NamedFactoriesChooseCopyOrReadOnlyView)
{
    const auto data = Pattern(8);
    auto copy = CMemory::CopyOf(data.data(), 8);
    auto inPlace = CMemory::ReadOnly(data.data(), 8);
    EXPECT_EQ(copy->GetOwnership(), MEMORY_OWN);
    // Different addresses prove the copy; the view below must return the very address it was
    // given.
    EXPECT_NE(copy->GetData(), data.data());
    EXPECT_FALSE(copy->IsReadOnly());
    EXPECT_EQ(inPlace->GetOwnership(), MEMORY_CALLERS);
    EXPECT_EQ(inPlace->GetData(), data.data());
    EXPECT_TRUE(inPlace->IsReadOnly());
    EXPECT_EQ(inPlace->GetBuffer(), nullptr);  // no writable pointer to const bytes
    // Whichever way the bytes are held, reading must deliver the same data.
    for (CMemory* memory : {copy.get(), inPlace.get()}) {
        memory->Open(L"", STREAM_MODE_READ, nullptr);
        std::vector<uint8_t> read(8);
        memory->Read(read.data(), 8);
        EXPECT_EQ(read, data);
    }
}

TEST(Memory, ReadOnlyViewNeverWritesTheCallersBytes)
{
    const auto data = Pattern(8);
    auto memory = CMemory::ReadOnly(data.data(), 8);
    // The same stream is refused twice and then opened for reading, which shows that a refused
    // open does no lasting harm and that the next good open clears the error.
    for (int mode : {STREAM_MODE_WRITE, STREAM_MODE_APPEND}) {
        SCOPED_TRACE(mode);
        RecordingListener listener;
        memory->Open(L"", mode, &listener);
        EXPECT_EQ(memory->GetStatus(), STREAM_CLOSED);
        EXPECT_EQ(memory->GetError(), STREAM_ERR_READ_ONLY);
        // A refused open still notifies the listener, exactly once, so code waiting for completion
        // is not left hanging.
        ASSERT_EQ(listener.calls.size(), 1u);
        EXPECT_EQ(listener.calls[0],
                  std::make_pair(int32_t(STREAM_ERR_READ_ONLY), int(STREAM_OP_OPEN)));
    }
    memory->Open(L"", STREAM_MODE_READ, nullptr);
    EXPECT_EQ(memory->GetError(), STREAM_ERR_NONE);
    memory->Write("xyz", 3);  // even a direct write moves nothing
    EXPECT_EQ(memory->GetLastCount(), 0u);
    EXPECT_FALSE(memory->Grow(100));
    EXPECT_EQ(memory->GetCapacity(), 8u);
    EXPECT_EQ(data, Pattern(8));
}

TEST(Memory, OverBufferWritesTheCallersBytesWithoutGrowing)
{
    std::vector<uint8_t> block(4, 0);
    auto memory = CMemory::OverBuffer(block.data(), 4);
    EXPECT_FALSE(memory->IsReadOnly());
    memory->Open(L"", STREAM_MODE_WRITE, nullptr);
    memory->Write("abcdef", 6);
    EXPECT_EQ(memory->GetLastCount(), 4u);
    EXPECT_EQ(std::string(block.begin(), block.end()), "abcd");
}

// A stream built from existing bytes treats all of them as data. Writing ten over the start does
// not shorten it: reading still sees 1000, unlike a stream that began with an empty buffer, where
// reading ends at the last byte written.
TEST(Memory, ReadingCallerDataSeesTheWholeBuffer)
{
    const auto data = Pattern(1000);
    auto memory = CMemory::CopyOf(data.data(), 1000);
    memory->Open(L"", STREAM_MODE_WRITE, nullptr);
    memory->Write("abcdefghij", 10);
    memory->Open(L"", STREAM_MODE_READ, nullptr);
    EXPECT_EQ(memory->GetSize(), 1000u);
    EXPECT_EQ(memory->GetPosition(), 0);
}

TEST(Memory, ReadingEndsAtWhatWasWritten)
{
    // Growth slack and the unwritten rest of an own buffer are not data.
    const auto data = Pattern(1200);
    CMemory grown(1000);
    grown.Open(L"", STREAM_MODE_WRITE, nullptr);
    grown.Write(data.data(), 1200);
    ASSERT_EQ(grown.GetCapacity(), 1250u);
    grown.Open(L"", STREAM_MODE_READ, nullptr);
    EXPECT_EQ(grown.GetSize(), 1200u);
    std::vector<uint8_t> read(1250);
    // Asks for the full capacity of 1250; the 50 bytes of slack must not be delivered.
    grown.Read(read.data(), 1250);
    EXPECT_EQ(grown.GetLastCount(), 1200u);

    CMemory partial(100);
    partial.Open(L"", STREAM_MODE_WRITE, nullptr);
    partial.Write(data.data(), 10);
    partial.Open(L"", STREAM_MODE_READ, nullptr);
    EXPECT_EQ(partial.GetSize(), 10u);
}

TEST(Memory, AppendStartsAtTheEndOfTheDataAndWriteKeepsTheSize)
{
    CMemory memory(100);
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    memory.Write("abcd", 4);
    memory.Close();
    EXPECT_EQ(memory.GetPosition(), 0);
    EXPECT_EQ(memory.GetStatus(), STREAM_CLOSED);
    EXPECT_EQ(memory.GetSize(), 4u);  // close keeps size and buffer

    memory.Open(L"", STREAM_MODE_APPEND, nullptr);
    EXPECT_EQ(memory.GetPosition(), 4);
    EXPECT_EQ(memory.GetSize(), 4u);
    memory.Write("ef", 2);

    // Opening for writing rewinds but does not truncate. One byte written over "abcdef" therefore
    // replaces only the 'a' and leaves the five bytes behind it readable.
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    EXPECT_EQ(memory.GetPosition(), 0);
    EXPECT_EQ(memory.GetSize(), 6u);
    memory.Write("X", 1);

    memory.Open(L"", STREAM_MODE_READ, nullptr);
    std::string text(6, '\0');
    memory.Read(&text[0], 6);
    EXPECT_EQ(text, "Xbcdef");
}

TEST(Memory, ReadStopsAtTheSizeAndBeyondIt)
{
    const auto data = Pattern(10);
    auto memory = CMemory::ReadOnly(data.data(), 10);
    memory->Open(L"", STREAM_MODE_READ, nullptr);
    // Three of the ten bytes remain from offset 7, and the first of them has the value 8. A short
    // read is no error, and neither is the empty one after it.
    memory->Seek(7, 0);
    uint8_t read[10] = {};
    memory->Read(read, 10);
    EXPECT_EQ(memory->GetLastCount(), 3u);
    EXPECT_EQ(read[0], 8);
    EXPECT_EQ(memory->GetError(), STREAM_ERR_NONE);
    memory->Read(read, 1);
    EXPECT_EQ(memory->GetLastCount(), 0u);

    // A writing stream may stand past its size; a read there moves nothing.
    CMemory writing(16);
    writing.Open(L"", STREAM_MODE_WRITE, nullptr);
    // Offset 12 lies inside the capacity of 16 but past the size of 0, so this shows that reads
    // are limited by the size and not by the buffer.
    writing.Seek(12, 0);
    writing.Read(read, 4);
    EXPECT_EQ(writing.GetLastCount(), 0u);
    EXPECT_EQ(writing.GetPosition(), 12);
}

TEST(Memory, WriteAfterSeekingPastTheCapacityGrowsOverTheGap)
{
    CMemory memory(16);
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    memory.Write("ab", 2);
    // Seeking only moves the position and allocates nothing. The remaining count stops at 0 here
    // instead of wrapping below zero as an unsigned 16 - 100 would.
    memory.Seek(100, 0);
    EXPECT_EQ(memory.GetPosition(), 100);
    EXPECT_EQ(memory.GetRemaining(), 0u);
    // The write must reach offset 103, far more than one growth step of 4 could give. Offsets 2 to
    // 99 were never written, and those 98 bytes must read as zeros, both in the first buffer and
    // in the added part.
    memory.Write("xyz", 3);
    EXPECT_EQ(memory.GetLastCount(), 3u);
    EXPECT_GE(memory.GetCapacity(), 103u);
    EXPECT_EQ(memory.GetSize(), 103u);

    memory.Open(L"", STREAM_MODE_READ, nullptr);
    std::vector<uint8_t> read(103);
    memory.Read(read.data(), 103);
    ASSERT_EQ(memory.GetLastCount(), 103u);
    EXPECT_EQ(read[0], 'a');
    EXPECT_EQ(std::vector<uint8_t>(read.begin() + 2, read.begin() + 100),
              std::vector<uint8_t>(98, 0));  // the gap reads as zeros
    EXPECT_EQ(read[100], 'x');
}

TEST(Memory, WriteAfterSeekingPastAFixedBufferIsRefused)
{
    uint8_t block[32];
    std::memset(block, 0x55, sizeof block);
    // The stream sees the first 16 bytes; the rest guards against overruns.
    auto memory = CMemory::OverBuffer(block, 16);
    memory->Open(L"", STREAM_MODE_WRITE, nullptr);
    // Tries the first offset past the end, the next one and a distant one. The write is refused
    // but the position stays where the seek put it.
    for (int32_t target : {16, 17, 1000}) {
        memory->Seek(target, 0);
        memory->Write("zz", 2);
        EXPECT_EQ(memory->GetLastCount(), 0u) << target;
        EXPECT_EQ(memory->GetPosition(), target);
    }
    // The last valid offset has room for one of the two bytes, so the write is cut and not
    // refused.
    memory->Seek(15, 0);
    memory->Write("zz", 2);
    EXPECT_EQ(memory->GetLastCount(), 1u);
    EXPECT_EQ(block[15], 'z');
    for (size_t i = 16; i < sizeof block; ++i) EXPECT_EQ(block[i], 0x55) << i;
}

TEST(Memory, WriteNearTheLargestPositionIsRefused)
{
    CMemory memory(16);
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    // Four bytes from here would end at 2147483650, above the largest int32_t, 2147483647. The
    // write has to be turned down before any growth, hence the unchanged capacity.
    memory.Seek(INT32_MAX - 1, 0);
    memory.Write("abcd", 4);
    EXPECT_EQ(memory.GetLastCount(), 0u);
    EXPECT_EQ(memory.GetCapacity(), 16u);
}

TEST(Memory, CopyOutChecksTheRangeAgainstTheCapacity)
{
    const auto data = Pattern(10);
    auto memory = CMemory::CopyOf(data.data(), 10);
    uint8_t out[10] = {};
    // The arguments are destination, count and offset: 4 bytes from offset 6 end exactly at 10,
    // the last range that fits. The stream need not be opened for this.
    EXPECT_TRUE(memory->CopyOut(out, 4, 6));
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[3], 10);
    std::memset(out, 0, sizeof out);
    EXPECT_FALSE(memory->CopyOut(out, 5, 6));
    // In 32 bits, 2 + 0xFFFFFFFF wraps to 1 and would look like a valid end, so the range check
    // must not rely on that sum. A refused copy leaves the destination untouched.
    EXPECT_FALSE(memory->CopyOut(out, 2, 0xFFFFFFFFu));
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(memory->CopyOut(out, 0, 10));
}

TEST(Memory, RemainingIsCapacityMinusPosition)
{
    CMemory memory(40);
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    // Nothing has been written, so the size is 0; the 25 comes from the capacity, 40 - 15. A
    // request far above that still does not count as blocking.
    memory.Seek(15, 0);
    EXPECT_EQ(memory.GetRemaining(), 25u);
    EXPECT_TRUE(memory.IsReady());
    EXPECT_FALSE(memory.WouldBlock(1000));
}

TEST(Memory, TellsTheListenerOfEveryOperation)
{
    RecordingListener listener;
    CMemory memory(8);
    uint8_t byte = 0;
    memory.Open(L"", STREAM_MODE_WRITE, &listener);
    memory.WriteEx("a", 1, &listener);
    memory.Flush(&listener);
    memory.Seek(0, 0, &listener);
    // 4 is not a valid origin, so this seek fails with error 1 and leaves the position at 0. The
    // error then sticks: the read and the close that follow report 1 as well, although the read
    // delivers its byte.
    memory.Seek(0, 4, &listener);
    memory.ReadEx(&byte, 1, &listener);
    memory.Close(&listener);
    const std::vector<std::pair<int32_t, int>> expected = {
        {0, STREAM_OP_OPEN}, {0, STREAM_OP_WRITE}, {0, STREAM_OP_FLUSH}, {0, STREAM_OP_SEEK},
        {1, STREAM_OP_SEEK}, {1, STREAM_OP_READ},  {1, STREAM_OP_CLOSE}};
    EXPECT_EQ(listener.calls, expected);
    EXPECT_EQ(byte, 'a');  // a memory stream transfers even while its error is set
}

TEST(Memory, NullDataGivesAnEmptyStream)
{
    // The length of 50 is ignored when the pointer is null. If it were kept as capacity, the write
    // below would go through a null pointer.
    auto memory = CMemory::OverBuffer(nullptr, 50);
    EXPECT_EQ(memory->GetCapacity(), 0u);
    memory->Open(L"", STREAM_MODE_WRITE, nullptr);
    memory->Write("abc", 3);
    EXPECT_EQ(memory->GetLastCount(), 0u);
    auto copied = CMemory::CopyOf(nullptr, 50);
    copied->Open(L"", STREAM_MODE_READ, nullptr);
    EXPECT_EQ(copied->GetSize(), 0u);
    auto view = CMemory::ReadOnly(nullptr, 50);
    EXPECT_EQ(view->GetCapacity(), 0u);
}

// ------------------------------------------------------------ CImageStr

TEST(ImageStr, ReadingWindowCountsPositionsInTheImage)
{
    auto data = Pattern(1000);
    // An image of 5000 bytes whose last 1000, from image position 4000 on, are held in the buffer.
    // Image position is base offset plus window position, so 4500 means window offset 500.
    CImageStr image(5000, data.data(), 4000, 1000);
    image.Open(L"", STREAM_MODE_READ, nullptr);
    EXPECT_EQ(image.GetSize(), 5000u);
    EXPECT_EQ(image.GetPosition(), 4000);
    image.Seek(4500, 0);
    EXPECT_EQ(image.GetWindowPosition(), 500);
    EXPECT_EQ(image.GetPosition(), 4500);
    uint8_t byte = 0;
    image.ReadByte(byte);
    EXPECT_EQ(byte, data[500]);

    // The byte read moved the position to 4501, so one step back gives 4500. Seeking from the end
    // counts from the image size: 5000 - 10 is 4990, window offset 990.
    image.Seek(-1, 1);
    EXPECT_EQ(image.GetPosition(), 4500);
    image.Seek(-10, 2);
    EXPECT_EQ(image.GetWindowPosition(), 990);
    image.Seek(100, 2);  // reading: cut at the image size
    EXPECT_EQ(image.GetPosition(), 5000);
    EXPECT_TRUE(image.AtEnd());
    EXPECT_EQ(image.GetError(), STREAM_ERR_NONE);
}

// Each case is a seek made from image position 4200 that resolves to a place before the window's
// start at 4000.
struct BeforeWindowCase {
    const char* name;
    int32_t offset;
    int whence;
};

class ImageStrBeforeWindowTest : public ::testing::TestWithParam<BeforeWindowCase> {};

TEST_P(ImageStrBeforeWindowTest, FailsWithoutMoving)
{
    const BeforeWindowCase& c = GetParam();
    auto data = Pattern(1000);
    CImageStr image(5000, data.data(), 4000, 1000);
    image.Open(L"", STREAM_MODE_READ, nullptr);
    image.Seek(4200, 0);
    // A target before the window has no bytes behind it, so the seek fails and keeps the old
    // position. It is not pulled up to 4000, in contrast to a target past the end, which is cut
    // silently when reading.
    image.Seek(c.offset, c.whence);
    EXPECT_EQ(image.GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(image.GetWindowPosition(), 200);
    EXPECT_EQ(image.GetPosition(), 4200);
    image.Open(L"", STREAM_MODE_READ, nullptr);  // reopening clears the error
    EXPECT_EQ(image.GetError(), STREAM_ERR_NONE);
}

// The last two cases reach 3999 by arithmetic: 4200 - 201 and 5000 - 1001. Together with the
// absolute 3999 they test the boundary one byte before the window for all three origins.
INSTANTIATE_TEST_SUITE_P(ImageStr, ImageStrBeforeWindowTest,
                         ::testing::Values(BeforeWindowCase{"JustBefore", 3999, 0},
                                           BeforeWindowCase{"ImageStart", 0, 0},
                                           BeforeWindowCase{"Negative", -10, 0},
                                           BeforeWindowCase{"Relative", -201, 1},
                                           BeforeWindowCase{"FromEnd", -1001, 2}),
                         [](const ::testing::TestParamInfo<BeforeWindowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ImageStr, WritingWindowReportsBaseOffsetPlusSize)
{
    // Without a caller's block the stream has its own buffer: first capacity 100, base offset
    // 4000. While writing, the size is the base offset plus the bytes written, so it starts at
    // 4000 and becomes 4150.
    CImageStr image(100, 4000);
    EXPECT_EQ(image.GetImageSize(), 100u);
    EXPECT_EQ(image.GetSize(), 0u);  // not opened yet
    image.Open(L"", STREAM_MODE_WRITE, nullptr);
    EXPECT_EQ(image.GetSize(), 4000u);
    EXPECT_EQ(image.GetPosition(), 4000);
    const auto data = Pattern(150);
    image.Write(data.data(), 150);  // grows past the first capacity
    EXPECT_EQ(image.GetSize(), 4150u);
    EXPECT_EQ(image.GetPosition(), 4150);
    image.Seek(4010, 0);
    EXPECT_EQ(image.GetWindowPosition(), 10);
    // Ends 20 bytes past the end, 4150 + 20, because a writer may leave a gap to be filled later.
    image.Seek(20, 2);  // writing: not cut at the size
    EXPECT_EQ(image.GetPosition(), 4170);

    uint8_t out[150];
    // CopyOut takes an offset within the window, not an image position, so the first written byte
    // is at 0 and not at 4000.
    ASSERT_TRUE(image.CopyOut(out, 150, 0));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 150), data);
}

TEST(ImageStr, ReadingAnOwnBufferEndsAtWhatWasWritten)
{
    CImageStr image(64, 100);
    image.Open(L"", STREAM_MODE_WRITE, nullptr);
    image.Write("abc", 3);
    image.Open(L"", STREAM_MODE_READ, nullptr);
    // The reported size does not tell how much can be read here: it is 64, yet the read below ends
    // after the three bytes written.
    EXPECT_EQ(image.GetSize(), 64u);  // the image size
    uint8_t read[8] = {};
    image.Read(read, 8);
    EXPECT_EQ(image.GetLastCount(), 3u);
}

// Writes land at the window position (image position minus base offset);
// past the window's capacity an own buffer grows over the gap and a caller's
// buffer takes only what fits.
struct WindowWriteCase {
    const char* name;
    bool ownBuffer;
    int32_t target;            // image position of the write
    uint32_t expectedCount;    // bytes written of 4
    uint32_t minCapacity;      // capacity afterwards at least
    int32_t expectedPosition;  // image position afterwards
};

class ImageStrWriteTest : public ::testing::TestWithParam<WindowWriteCase> {};

TEST_P(ImageStrWriteTest, WritesInsideTheWindowBuffer)
{
    const WindowWriteCase& c = GetParam();
    uint8_t block[24];
    std::memset(block, 0x55, sizeof block);
    // The caller's window sees the first 16 bytes; the rest guards against overruns.
    CImageStr own(16, 1000);
    CImageStr callers(5000, block, 1000, 16);
    // Both streams are built for every case but only the chosen one is used. With the own buffer
    // the guard check at the end therefore holds trivially.
    CImageStr& image = c.ownBuffer ? own : callers;
    image.Open(L"", STREAM_MODE_WRITE, nullptr);
    image.Seek(c.target, 0);
    ASSERT_EQ(image.GetWindowPosition(), c.target - 1000);
    image.Write("wxyz", 4);
    EXPECT_EQ(image.GetLastCount(), c.expectedCount);
    EXPECT_GE(image.GetCapacity(), c.minCapacity);
    EXPECT_EQ(image.GetPosition(), c.expectedPosition);
    EXPECT_EQ(image.GetError(), STREAM_ERR_NONE);
    // With nothing written, the window offset of 100 lies outside the 16-byte buffer and there is
    // nothing to compare.
    if (c.expectedCount > 0) {
        uint8_t out[4] = {};
        ASSERT_TRUE(image.CopyOut(out, c.expectedCount, static_cast<uint32_t>(c.target - 1000)));
        EXPECT_EQ(std::memcmp(out, "wxyz", c.expectedCount), 0);
    }
    for (size_t i = 16; i < sizeof block; ++i) EXPECT_EQ(block[i], 0x55) << i;
}

// For the write at 1100 the window offset is 100, so an own buffer needs at least 104 bytes. At
// 1014 a caller's block has room for offsets 14 and 15 only, giving a count of 2 and a final
// position of 1016.
INSTANTIATE_TEST_SUITE_P(
    ImageStr, ImageStrWriteTest,
    ::testing::Values(WindowWriteCase{"OwnInside", true, 1004, 4, 16, 1008},
                      WindowWriteCase{"OwnPastCapacity", true, 1100, 4, 104, 1104},
                      WindowWriteCase{"CallersInside", false, 1004, 4, 16, 1008},
                      WindowWriteCase{"CallersAcrossTheEnd", false, 1014, 2, 16, 1016},
                      WindowWriteCase{"CallersPastTheEnd", false, 1100, 0, 16, 1100}),
    [](const ::testing::TestParamInfo<WindowWriteCase>& info) {
        return std::string(info.param.name);
    });

// ------------------------------------------------------------ CMemIn

TEST(MemIn, IsOpenForReadingFromConstruction)
{
    const auto data = Pattern(6);
    CMemIn in(data.data(), 6);
    EXPECT_EQ(in.GetMode(), STREAM_MODE_READ);
    EXPECT_EQ(in.GetStatus(), STREAM_READING);
    EXPECT_EQ(in.GetSize(), 6u);
    EXPECT_TRUE(in.IsReady());
    uint8_t read[10] = {};
    in.Read(read, 4);
    EXPECT_EQ(in.GetLastCount(), 4u);
    // Two bytes are left after the first four, so read[1] receives the sixth and last one. Seeking
    // to 100 further down is cut to the size of 6.
    in.Read(read, 10);
    EXPECT_EQ(in.GetLastCount(), 2u);
    EXPECT_EQ(read[1], 6);
    in.Read(read, 10);
    EXPECT_EQ(in.GetLastCount(), 0u);
    in.Seek(100, 0);
    EXPECT_EQ(in.GetPosition(), 6);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(MemIn, OpenAndCloseDoNothingOpenWRestarts)
{
    const auto data = Pattern(6);
    CMemIn in(data.data(), 6);
    in.Seek(3, 0);
    // Open is ignored entirely, even with a write mode: position and status stay as they were.
    // OpenW does act: it rewinds and sets the status to STREAM_OPENING, yet the stream counts as
    // ready and reads at once.
    in.Open("other", STREAM_MODE_WRITE);
    in.Close();
    EXPECT_EQ(in.GetPosition(), 3);
    EXPECT_EQ(in.GetStatus(), STREAM_READING);
    in.OpenW(L"", STREAM_MODE_READ);
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_EQ(in.GetStatus(), STREAM_OPENING);
    EXPECT_TRUE(in.IsReady());
    uint8_t byte = 0;
    in.ReadByte(byte);
    EXPECT_EQ(byte, 1);
}

// ------------------------------------------------------------ CMemOut

TEST(MemOut, OwnBufferGrowsByTheMissingBytesPlus2000)
{
    CMemOut out;
    EXPECT_EQ(out.GetMode(), STREAM_MODE_WRITE);
    EXPECT_EQ(out.GetStatus(), STREAM_WRITING);
    EXPECT_EQ(out.GetCapacity(), 2000u);
    const auto data = Pattern(2500);
    out.Write(data.data(), 10);
    out.Write(data.data(), 2500);
    // The result is the old capacity plus the whole write plus 2000: 2000 + 2500 + 2000. The
    // shortfall of 510 bytes does not enter into it, which is why the fresh stream below, short by
    // only 500, reaches the same 6500.
    EXPECT_EQ(out.GetCapacity(), 6500u);
    EXPECT_EQ(out.GetSize(), 2510u);
    EXPECT_EQ(out.GetLastCount(), 2500u);
    EXPECT_EQ(std::memcmp(out.GetBuffer(), data.data(), 10), 0);
    EXPECT_EQ(std::memcmp(out.GetBuffer() + 10, data.data(), 2500), 0);

    CMemOut single;
    single.Write(data.data(), 2500);
    EXPECT_EQ(single.GetCapacity(), 6500u);
    EXPECT_EQ(single.GetSize(), 2500u);
}

TEST(MemOut, CallersBufferCutsTheWrite)
{
    uint8_t block[16];
    std::memset(block, 0x55, sizeof block);
    // The stream is told of 8 of the 16 bytes; the others keep 0x55 to reveal an overrun. The
    // second write has room for "gh" only.
    CMemOut out(block, 8);
    EXPECT_FALSE(out.IsOwned());
    out.Write("abcdef", 6);
    out.Write("ghijkl", 6);
    EXPECT_EQ(out.GetLastCount(), 2u);
    EXPECT_EQ(out.GetSize(), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 8), "abcdefgh");
    out.Seek(50, 0);  // past the caller's buffer
    out.Write("xy", 2);
    EXPECT_EQ(out.GetLastCount(), 0u);
    for (size_t i = 8; i < sizeof block; ++i) EXPECT_EQ(block[i], 0x55) << i;
}

TEST(MemOut, SeekPastTheOwnBufferGrowsOverTheGap)
{
    CMemOut out;
    out.Write("ab", 2);
    out.Seek(5000, 0);
    // Growing by the write and the 2000 extra alone would give 4004 bytes, too few for offset
    // 5001, so the growth must take the position into account. The buffer pointer is fetched again
    // afterwards because growing may move the block.
    out.Write("cd", 2);
    EXPECT_EQ(out.GetLastCount(), 2u);
    EXPECT_GE(out.GetCapacity(), 5002u);
    EXPECT_EQ(out.GetSize(), 5002u);
    EXPECT_EQ(out.GetBuffer()[0], 'a');
    EXPECT_EQ(out.GetBuffer()[2500], 0);
    EXPECT_EQ(out.GetBuffer()[5001], 'd');
}

TEST(MemOut, OverwritesAndBlocksOnlyWhereWrittenBytesLie)
{
    CMemOut out;
    out.Write("abcdef", 6);
    EXPECT_FALSE(out.WouldBlock(1));  // appending at the end
    out.Seek(2, 0);
    // From offset 2, four bytes end exactly at the written size of 6, while five would reach past
    // it. Only a range lying wholly within written bytes counts as blocking.
    EXPECT_TRUE(out.WouldBlock(4));
    EXPECT_FALSE(out.WouldBlock(5));
    out.Write("XY", 2);
    out.Seek(0, 2);
    EXPECT_EQ(out.GetPosition(), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.GetBuffer()), 6), "abXYef");
    out.Open("x", STREAM_MODE_READ);
    out.Close();
    EXPECT_EQ(out.GetStatus(), STREAM_WRITING);
    EXPECT_TRUE(out.IsReady());
    // Zero although about 1994 bytes of the first 2000 are still unused, so this is not the free
    // room that CMemory reports.
    EXPECT_EQ(out.GetRemaining(), 0u);
}

}  // namespace
