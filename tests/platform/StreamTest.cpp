// Shared stream behaviour: seek targets, open steps and the string helpers,
// exercised through the memory streams.
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Copies the bytes written so far, so later writes to the stream do not change the result.
std::vector<uint8_t> Written(const CMemOut& out)
{
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetSize());
}

// ------------------------------------------------------------ seek targets

struct SeekCase {
    // Becomes part of the test's name, so it must be unique in the suite and consist of letters,
    // digits and underscores.
    const char* name;
    bool reading;   // a reading stream is cut at its size
    int32_t start;  // position before the seek
    int32_t offset;
    // 0 counts from the start, 1 from the current position and 2 from the end. Other values set
    // the error and leave the position alone.
    int whence;
    int32_t expected;  // position after the seek
    int32_t error;
};

class SeekTargetTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekTargetTest, ResolvesTarget)
{
    const SeekCase& c = GetParam();
    std::vector<uint8_t> data(100, 0xAA);
    CMemIn in(data.data(), 100);
    uint8_t buffer[100];
    CMemOut out(buffer, sizeof buffer);
    // Gives both streams a size of 100, so the same numbers apply to reading and writing.
    out.Write(data.data(), 100);  // size 100 as well
    CStream& stream = c.reading ? static_cast<CStream&>(in) : static_cast<CStream&>(out);
    stream.Seek(c.start, 0);
    // Stops the case here if the start is wrong, because the relative targets are computed from
    // it.
    ASSERT_EQ(stream.GetPosition(), c.start);
    stream.Seek(c.offset, c.whence);
    EXPECT_EQ(stream.GetPosition(), c.expected);
    EXPECT_EQ(stream.GetError(), c.error);
}

// Targets below zero become 0. Ten past the end is 110, which reading cuts to 100 and writing
// keeps. Adding INT32_MAX to position 100 would overflow, so the target stays at INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Stream, SeekTargetTest,
    ::testing::Values(SeekCase{"NegativeFromStart", true, 50, -5, 0, 0, 0},
                      SeekCase{"FromStart", true, 0, 40, 0, 40, 0},
                      SeekCase{"Relative", true, 50, -20, 1, 30, 0},
                      SeekCase{"RelativeBelowZero", true, 10, -20, 1, 0, 0},
                      SeekCase{"ReadingPastEndStopsAtSize", true, 0, 10, 2, 100, 0},
                      SeekCase{"ReadingFromEndBack", true, 0, -30, 2, 70, 0},
                      SeekCase{"WritingPastEndIsNotCut", false, 0, 10, 2, 110, 0},
                      SeekCase{"UnknownOriginDoesNotMove", true, 50, 10, 3, 50, 1},
                      SeekCase{"NegativeOriginDoesNotMove", false, 20, 10, -1, 20, 1},
                      SeekCase{"HugeRelativeSaturates", false, 100, INT32_MAX, 1, INT32_MAX, 0}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

// SeekTarget replaces the offset with the absolute position it stands for and returns true when
// the stream is already there. An offset of 1 relative to position 4 becomes 5, which differs.
TEST(Stream, SeekTargetAnswersWhetherThePositionAlreadyMatches)
{
    const uint8_t data[10] = {};
    CMemIn in(data, sizeof data);
    in.Seek(4, 0);
    int32_t target = 4;
    EXPECT_TRUE(in.SeekTarget(target, 0));
    target = 1;
    EXPECT_FALSE(in.SeekTarget(target, 1));
    EXPECT_EQ(target, 5);
}

TEST(Stream, AtEndComparesPositionWithSize)
{
    const uint8_t data[3] = {1, 2, 3};
    CMemIn in(data, sizeof data);
    EXPECT_FALSE(in.AtEnd());
    uint8_t sink[3];
    in.Read(sink, 3);
    EXPECT_TRUE(in.AtEnd());
    // With no data, position and size are both 0, so the stream is at its end before the first
    // read.
    const CMemIn empty(nullptr, 0);
    EXPECT_TRUE(empty.AtEnd());
}

// ------------------------------------------------------------ open steps

TEST(Stream, OpenStepsResetStateAndClearTheError)
{
    CMemory memory(16);
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    memory.Write("abc", 3);
    memory.Seek(0, 7);  // unknown origin
    // Without an error at this point, the check that opening clears it would prove nothing.
    ASSERT_EQ(memory.GetError(), STREAM_ERR_FAILED);
    memory.OpenW(L"", STREAM_MODE_READ);
    EXPECT_EQ(memory.GetError(), STREAM_ERR_NONE);
    EXPECT_EQ(memory.GetPosition(), 0);
    EXPECT_EQ(memory.GetLastCount(), 0u);
    EXPECT_EQ(memory.GetMode(), STREAM_MODE_READ);
    EXPECT_EQ(memory.GetStatus(), STREAM_READING);
}

TEST(Stream, UnknownModeSetsErrorAndChangesNothingElse)
{
    const uint8_t data[8] = {};
    auto memory = CMemory::ReadOnly(data, sizeof data);
    memory->Open(L"", STREAM_MODE_READ, nullptr);
    // A position other than 0 shows that the refused open did not reset it.
    memory->Seek(5, 0);
    memory->Open(L"", 9, nullptr);
    EXPECT_EQ(memory->GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(memory->GetMode(), STREAM_MODE_READ);
    EXPECT_EQ(memory->GetStatus(), STREAM_READING);
    EXPECT_EQ(memory->GetPosition(), 5);
}

TEST(Stream, NarrowOpenTakesNullAndUtf8Paths)
{
    CMemory memory(8);
    // The cast gives the null pointer the type of a narrow path. Null is accepted and opens the
    // stream.
    memory.Open(static_cast<const char*>(nullptr), STREAM_MODE_WRITE);
    EXPECT_EQ(memory.GetStatus(), STREAM_WRITING);
    memory.Open("caf\xC3\xA9.bin", STREAM_MODE_READ);
    EXPECT_EQ(memory.GetStatus(), STREAM_READING);
    EXPECT_EQ(memory.GetError(), STREAM_ERR_NONE);
}

// The path is converted from UTF-8 before the stream is opened, so a path that cannot be converted
// sets the error and leaves the stream closed.
TEST(Stream, NarrowOpenOfIllegalUtf8FailsWithoutOpening)
{
    CMemory memory(8);
    memory.Open("bad\xC0\xAF", STREAM_MODE_WRITE);  // overlong form
    EXPECT_EQ(memory.GetError(), STREAM_ERR_FAILED);
    EXPECT_EQ(memory.GetStatus(), STREAM_CLOSED);
}

// ------------------------------------------------------------ string helpers

TEST(StreamHelpers, ReadStringZStopsAtZeroOrEnd)
{
    const auto data = Bytes({'a', 'b', 'c', 0, 'd', 'e'});
    CMemIn in(data.data(), static_cast<uint32_t>(data.size()));
    std::string text = "old";
    ReadStringZ(in, text);
    EXPECT_EQ(text, "abc");
    // Three letters and the terminator: the zero is consumed but not stored, so the next read
    // starts at 'd'.
    EXPECT_EQ(in.GetPosition(), 4);
    ReadStringZ(in, text);
    EXPECT_EQ(text, "de");
    EXPECT_TRUE(in.AtEnd());
    ReadStringZ(in, text);
    EXPECT_EQ(text, "");
}

TEST(StreamHelpers, ReadWStringZReadsBigEndianUnits)
{
    // Each unit has its high byte first: 0x20 0xAC is U+20AC. The zero unit is consumed as well,
    // which puts the position at 6, before the 'x'.
    const auto data = Bytes({0x00, 'H', 0x20, 0xAC, 0x00, 0x00, 0x00, 'x'});
    CMemIn in(data.data(), static_cast<uint32_t>(data.size()));
    std::wstring text;
    ReadWStringZ(in, text);
    EXPECT_EQ(text, std::wstring(L"H\u20AC"));
    EXPECT_EQ(in.GetPosition(), 6);
}

TEST(StreamHelpers, StringHelpersDoNothingWhileTheErrorIsSet)
{
    const auto data = Bytes({'a', 0});
    CMemIn in(data.data(), 2);
    // An unknown origin is a simple way to set the error without moving the position.
    in.Seek(0, 9);
    ASSERT_NE(in.GetError(), STREAM_ERR_NONE);
    std::string text = "kept";
    std::wstring wide = L"kept";
    ReadStringZ(in, text);
    ReadWStringZ(in, wide);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(wide, L"kept");
    EXPECT_EQ(in.GetPosition(), 0);

    CMemOut out;
    out.Seek(0, 9);
    WriteStringZ(out, "abc");
    WriteWStringZ(out, L"abc");
    EXPECT_EQ(out.GetSize(), 0u);
    // The 16-bit helpers transfer regardless.
    WriteU16BE(out, 0x1234);
    EXPECT_EQ(Written(out), Bytes({0x12, 0x34}));
}

TEST(StreamHelpers, WritersProduceExactBytes)
{
    CMemOut out;
    WriteStringZ(out, "Hi");
    WriteWStringZ(out, L"A\u00E9");
    WriteU16BE(out, 0xBEEF);
    // A narrow string ends with one zero byte, a wide one with a zero unit of two bytes.
    EXPECT_EQ(Written(out), Bytes({'H', 'i', 0, 0x00, 'A', 0x00, 0xE9, 0x00, 0x00, 0xBE, 0xEF}));
}

TEST(StreamHelpers, WrittenStringsReadBack)
{
    // The writes total 23 bytes, 6 + 16 + 1, against the 4 passed here, so the memory has to take
    // more than that.
    CMemory memory(4);
    memory.Open(L"", STREAM_MODE_WRITE, nullptr);
    const std::wstring wide = L"Gr\u00FC\u00DFe \u20AC";
    WriteStringZ(memory, "first");
    WriteWStringZ(memory, wide);
    WriteStringZ(memory, "");
    // Opening for reading goes back to position 0 and keeps the bytes written. The check for the
    // end below relies on the size staying at 23.
    memory.Open(L"", STREAM_MODE_READ, nullptr);
    std::string text;
    std::wstring readWide;
    ReadStringZ(memory, text);
    EXPECT_EQ(text, "first");
    ReadWStringZ(memory, readWide);
    EXPECT_EQ(readWide, wide);
    ReadStringZ(memory, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(memory.AtEnd());
}

TEST(StreamHelpers, ReadU16BEKeepsTheValueWhenBytesAreMissing)
{
    const auto data = Bytes({0xAB, 0xCD, 0xEF});
    CMemIn in(data.data(), 3);
    uint16_t value = 7;
    ReadU16BE(in, value);
    EXPECT_EQ(value, 0xABCD);
    // Only one byte is left. It is consumed, as the last count of 1 shows, but the value changes
    // only when both bytes arrive.
    ReadU16BE(in, value);
    EXPECT_EQ(value, 0xABCD);
    EXPECT_EQ(in.GetLastCount(), 1u);
}

struct LimitedReadCase {
    const char* name;
    std::vector<uint8_t> data;
    uint32_t maxCount;
    std::string expected;
    // Includes a consumed zero: 'a' and the terminator give 2 although the text has one character.
    int32_t endPosition;
};

class ReadStringTest : public ::testing::TestWithParam<LimitedReadCase> {};

TEST_P(ReadStringTest, ReadsUpToTheLimit)
{
    const LimitedReadCase& c = GetParam();
    CMemIn in(c.data.data(), static_cast<uint32_t>(c.data.size()));
    std::string text = "old";
    in.ReadString(text, c.maxCount);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(in.GetPosition(), c.endPosition);
}

// A limit of 2 stops behind "ab" and leaves the next byte unread. A limit of 0 reads nothing, yet
// still clears the old text.
INSTANTIATE_TEST_SUITE_P(
    Stream, ReadStringTest,
    ::testing::Values(LimitedReadCase{"StopsAtLimit", Bytes({'a', 'b', 'c', 'd'}), 2, "ab", 2},
                      LimitedReadCase{"StopsAtZero", Bytes({'a', 0, 'c'}), 3, "a", 2},
                      LimitedReadCase{"StopsAtEnd", Bytes({'a', 'b'}), 5, "ab", 2},
                      LimitedReadCase{"ZeroLimit", Bytes({'a'}), 0, "", 0}),
    [](const ::testing::TestParamInfo<LimitedReadCase>& info) {
        return std::string(info.param.name);
    });

TEST(StreamHelpers, ReadWStringSwapsLittleEndianUnits)
{
    const auto data = Bytes({0xAC, 0x20, 'B', 0x00, 0x00, 0x00, 'C', 0x00});
    CMemIn in(data.data(), static_cast<uint32_t>(data.size()));
    std::wstring text;
    // With false the low byte comes first, so 0xAC 0x20 is U+20AC. The zero unit ends the text
    // before the limit of 10 and is consumed.
    in.ReadWString(text, 10, false);
    EXPECT_EQ(text, std::wstring(L"\u20ACB"));
    EXPECT_EQ(in.GetPosition(), 6);

    const auto big = Bytes({0x20, 0xAC, 0x00, 'B', 0x00, 'C'});
    CMemIn bigIn(big.data(), static_cast<uint32_t>(big.size()));
    // The limit counts units, not bytes: two units are four bytes, and the 'C' stays unread.
    bigIn.ReadWString(text, 2, true);
    EXPECT_EQ(text, std::wstring(L"\u20ACB"));
}

// The single byte left after 'A' cannot form a unit, so it adds no character to the text.
TEST(StreamHelpers, ReadWStringStopsAtAnOddTrailingByte)
{
    const auto data = Bytes({0x00, 'A', 0x00});
    CMemIn in(data.data(), 3);
    std::wstring text;
    in.ReadWString(text, 5, true);
    EXPECT_EQ(text, L"A");
}

TEST(StreamHelpers, WriteStringStopsAtCountOrZeroWithoutTerminator)
{
    CMemOut out;
    out.WriteString("abcdef", 3);
    // The string has four characters, but writing ends at the zero at index 2, before the count of
    // 10 is reached. Neither the zero nor the 'z' is written.
    out.WriteString(std::string("xy\0z", 4), 10);
    // The count is in units, so 2 writes four bytes. False puts the low byte first, true in the
    // next call the high byte.
    out.WriteWString(L"\u20ACAB", 2, false);
    out.WriteWString(L"\u20ACAB", 2, true);
    EXPECT_EQ(Written(out),
              Bytes({'a', 'b', 'c', 'x', 'y', 0xAC, 0x20, 'A', 0x00, 0x20, 0xAC, 0x00, 'A'}));
}

}  // namespace
