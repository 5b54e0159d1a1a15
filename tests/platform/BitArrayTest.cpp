/*
 * Checks CDynBitArray, a resizable array of bits kept in 32-bit words, together with helpers that
 * find the outermost set bit of a word and swap bytes. Many tests change an array and then list
 * its bits through SetBits, which relies on FindNextSet. Sizes, ranges, shifts and bit positions
 * come from parameter tables. Serialization goes through WordBytes, which keeps written words in
 * memory and can read them back. A recurring rule is that bits beyond the size must not show in
 * results, even where the last word has room for them.
 */
#include "platform/BitArray.h"

#include "platform/Serializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Bits that are set, in ascending order.
std::vector<int> SetBits(const CDynBitArray& bits)
{
    std::vector<int> result;
    // The search includes its start, so it resumes one past the last hit. After the highest bit
    // this may ask for the size itself, such as 70 in an array of 70, which answers -1 and ends
    // the loop.
    for (int i = bits.FindNextSet(0); i >= 0; i = bits.FindNextSet(i + 1)) result.push_back(i);
    return result;
}

// The caller owns the returned array; the tests here put it into a unique_ptr at once.
CDynBitArray* Make(int size, std::initializer_list<int> set)
{
    auto* bits = new CDynBitArray(size);
    for (int i : set) bits->Set(i);
    return bits;
}

// The word count is the size divided by 32, rounded up. The two masks differ only for whole words:
// size 40 leaves 8 bits and gives 0xFF for both, while size 64 leaves none and gives a partial
// mask of 0 but a last word mask of all ones.
struct SizeCase {
    int size;
    int wordCount;
    uint32_t partialMask;
    uint32_t lastWordMask;
};

class BitArraySize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BitArraySize, WordsAndMasksFollowTheSize)
{
    const SizeCase& c = GetParam();
    CDynBitArray bits;
    bits.SetSize(c.size);
    EXPECT_EQ(bits.GetSize(), c.size);
    EXPECT_EQ(bits.GetWordCount(), c.wordCount);
    EXPECT_EQ(bits.GetPartialMask(), c.partialMask);
    EXPECT_EQ(bits.GetLastWordMask(), c.lastWordMask);
    EXPECT_FALSE(bits.Any());
    bits.SetAll();
    // SetAll must count as the size and not as whole words: 40, not 64, for an array of 40. Invert
    // must then not bring the 24 spare bits into the count.
    EXPECT_EQ(bits.CountBits(), c.size);
    bits.Invert();
    EXPECT_EQ(bits.CountBits(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitArraySize,
                         ::testing::Values(SizeCase{40, 2, 0xFFu, 0xFFu},
                                           SizeCase{64, 2, 0u, 0xFFFFFFFFu}, SizeCase{1, 1, 1u, 1u},
                                           SizeCase{32, 1, 0u, 0xFFFFFFFFu},
                                           SizeCase{33, 2, 1u, 1u}));

TEST(BitArray, NewArrayIsEmpty)
{
    CDynBitArray bits;
    EXPECT_EQ(bits.GetSize(), 0);
    EXPECT_EQ(bits.GetWordCount(), 0);
    EXPECT_EQ(bits.GetWords(), nullptr);
    EXPECT_FALSE(bits.IsSizeSet());
    EXPECT_FALSE(bits.Any());
    EXPECT_EQ(bits.CountBits(), 0);
    EXPECT_EQ(bits.FindNextSet(0), -1);
}

TEST(BitArray, ResizingZeroesNewWordsAndDropsBitsBeyondTheSize)
{
    CDynBitArray bits(40);
    EXPECT_TRUE(bits.IsSizeSet());
    bits.SetAll();
    bits.SetSize(36);  // same word count: bits 36..39 are cleared
    EXPECT_EQ(bits.GetWordCount(), 2);
    // Of 36 bits, 32 fill the first word and 4 remain, which gives 0xF.
    EXPECT_EQ(bits.GetWords()[1], 0xFu);
    EXPECT_EQ(bits.GetLastWordMask(), 0xFu);

    // 100 bits need four words. The first keeps its old content and the added ones must start at
    // zero.
    bits.SetSize(100);
    ASSERT_EQ(bits.GetWordCount(), 4);
    EXPECT_EQ(bits.GetWords()[0], 0xFFFFFFFFu);
    EXPECT_EQ(bits.GetWords()[2], 0u);
    EXPECT_EQ(bits.GetWords()[3], 0u);

    // Size 0 gives up the words, so the pointer is null again as in a new array.
    bits.SetSize(0);
    EXPECT_EQ(bits.GetWords(), nullptr);
    EXPECT_EQ(bits.GetWordCount(), 0);
    EXPECT_EQ(bits.GetSize(), 0);
}

// Bits that fell off a shrinking array stay gone for every operation that
// looks at whole words, and do not come back when the array grows again.
TEST(BitArray, ShrinkingForgetsTheBitsBeyondTheNewSize)
{
    struct Case {
        const char* name;
        int from;
        int to;
    };
    const Case cases[] = {
        {"within the last word", 40, 36},
        {"to fewer words", 70, 36},
        {"to a whole word", 40, 32},
        {"to one bit", 64, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CDynBitArray bits(row.from);
        bits.SetAll();
        bits.SetSize(row.to);
        EXPECT_EQ(bits.CountBits(), row.to);
        // Looks at the raw word, because a count that masks the last word would hide leftover
        // bits.
        EXPECT_EQ(bits.GetWords()[bits.GetWordCount() - 1] & ~bits.GetLastWordMask(), 0u);

        CDynBitArray full(row.to);
        full.SetAll();
        // Equals is checked from both sides because it compares over the words of the array it is
        // called on.
        EXPECT_TRUE(bits.Equals(full));
        EXPECT_TRUE(full.Equals(bits));

        // Growing again uncovers the positions that were dropped. From 40 to 36 and back, 36 bits
        // stay set, and inverting leaves the 4 regained ones.
        bits.SetSize(row.from);
        EXPECT_EQ(bits.CountBits(), row.to);
        EXPECT_EQ(bits.FindNextSet(row.to), -1);
        bits.Invert();
        EXPECT_EQ(bits.CountBits(), row.from - row.to);
    }
}

TEST(BitArray, NegativeSizeIsRefused)
{
    CDynBitArray bits(10);
    // A refused size leaves both the size and the words as they were.
    bits.SetSize(-1);
    EXPECT_EQ(bits.GetSize(), 10);
    EXPECT_EQ(bits.GetWordCount(), 1);
}

TEST(BitArray, SingleBitOperations)
{
    CDynBitArray bits(70);
    bits.Set(0);
    // Bits 31 and 32 lie on either side of a word border.
    bits.Set(31);
    bits.Set(32);
    bits.Set(69);
    EXPECT_EQ(SetBits(bits), (std::vector<int>{0, 31, 32, 69}));
    // Bit n is counted from the low end of its word, so bits 0 and 31 give 0x80000001.
    EXPECT_EQ(bits.GetWords()[0], 0x80000001u);
    bits.Clear(31);
    bits.Toggle(32);
    bits.Toggle(33);
    bits.SetTo(5, true);
    bits.SetTo(0, false);
    EXPECT_EQ(SetBits(bits), (std::vector<int>{5, 33, 69}));
    EXPECT_TRUE(bits.Test(33));
    EXPECT_FALSE(bits.Test(32));
}

// Bit numbers read from outside data may lie anywhere.
TEST(BitArray, BitsOutsideTheArrayAreIgnored)
{
    CDynBitArray bits(40);
    // 40 and 63 are outside the size but inside the second word, and 64 is the first bit past the
    // storage. The extremes of int catch index arithmetic that overflows.
    for (int bit : {-1, 40, 63, 64, INT_MAX, INT_MIN}) {
        bits.Set(bit);
        bits.Toggle(bit);
        bits.SetTo(bit, true);
        EXPECT_FALSE(bits.Test(bit)) << bit;
    }
    // The raw word shows whether bits 40 or 63 were stored after all.
    EXPECT_EQ(bits.GetWords()[1], 0u);
    EXPECT_FALSE(bits.Any());

    // An array without a size has no words, so these calls must return before touching storage.
    CDynBitArray empty;
    empty.Set(0);
    empty.SetRange(0, 10);
    EXPECT_FALSE(empty.Test(0));
}

// The ends a and b may come in either order and both belong to the range. The expected bits are
// what remains after cutting the range to the array.
struct RangeCase {
    int size;
    int a;
    int b;
    std::vector<int> expected;
};

class BitArrayRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BitArrayRange, SetsBothEndsIncludedWithinTheArray)
{
    const RangeCase& c = GetParam();
    CDynBitArray bits(c.size);
    bits.SetRange(c.a, c.b);
    EXPECT_EQ(SetBits(bits), c.expected);

    // The other range forms over the same bits.
    CDynBitArray other(c.size);
    // From here each call builds on the state left by the one before. Toggling the range just set
    // must empty the array again.
    other.SetRangeTo(c.a, c.b, true);
    EXPECT_TRUE(other.Equals(bits));
    other.ToggleRange(c.a, c.b);
    EXPECT_FALSE(other.Any());
    other.SetAll();
    // The ends are swapped on purpose, which must make no difference. Clearing the same range once
    // more through SetRangeTo then changes nothing, so 7 to 3 in an array of 40 leaves 35 bits.
    other.ClearRange(c.b, c.a);
    other.SetRangeTo(c.a, c.b, false);
    EXPECT_EQ(other.CountBits(), c.size - static_cast<int>(c.expected.size()));
}

// The rows cover swapped ends, a single bit, a range across a word border, ranges cut at either
// end and ranges wholly outside the array.
INSTANTIATE_TEST_SUITE_P(Ranges, BitArrayRange,
                         ::testing::Values(RangeCase{40, 7, 3, {3, 4, 5, 6, 7}},
                                           RangeCase{40, 5, 5, {5}},
                                           RangeCase{70, 30, 33, {30, 31, 32, 33}},
                                           RangeCase{40, 38, 100, {38, 39}},
                                           RangeCase{40, -5, 1, {0, 1}}, RangeCase{40, 40, 50, {}},
                                           RangeCase{40, INT_MIN, INT_MIN + 1, {}}));

TEST(BitArray, FindNextSet)
{
    CDynBitArray bits(40);
    bits.Set(33);
    EXPECT_EQ(bits.FindNextSet(0), 33);
    // The start position itself is part of the search.
    EXPECT_EQ(bits.FindNextSet(33), 33);
    EXPECT_EQ(bits.FindNextSet(34), -1);
    EXPECT_EQ(bits.FindNextSet(40), -1);
    // A negative start answers -1 and is not treated as 0, although bit 33 is set.
    EXPECT_EQ(bits.FindNextSet(-1), -1);
}

TEST(BitArray, CountBitsCountsEveryNibble)
{
    CDynBitArray bits(64);
    // Steps of 3 against groups of 4 bits give the nibble patterns 9, 4 and 2 in turn. Six nibbles
    // with two bits and ten with one make 22.
    for (int i = 0; i < 64; i += 3) bits.Set(i);
    EXPECT_EQ(bits.CountBits(), 22);
    EXPECT_TRUE(bits.Any());
}

struct ShiftCase {
    int size;
    std::vector<int> set;
    int up;  // ShiftUp by this; ShiftDown by its negative gives the same
    std::vector<int> expected;
};

class BitArrayShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(BitArrayShift, MovesBitsAndDropsWhatLeaves)
{
    const ShiftCase& c = GetParam();
    CDynBitArray up(c.size), down(c.size);
    for (int i : c.set) {
        up.Set(i);
        down.Set(i);
    }
    // Bits pushed past either end are lost, not wrapped round. In the array of 100, shifting by 60
    // moves 5 to 65, while 40 and 99 would land on 100 and 159 and vanish.
    up.ShiftUp(c.up);
    EXPECT_EQ(SetBits(up), c.expected);
    // INT_MIN has no positive counterpart in int, so negating it would overflow. That row tests
    // ShiftUp alone.
    if (c.up != INT_MIN) {
        down.ShiftDown(-c.up);
        EXPECT_EQ(SetBits(down), c.expected);
    }
}

// Distances of 32 and 64 matter because shifting a 32-bit value by its full width is undefined in
// C++; such moves have to be made by whole words.
INSTANTIATE_TEST_SUITE_P(
    Shifts, BitArrayShift,
    ::testing::Values(ShiftCase{64, {0}, 33, {33}}, ShiftCase{64, {0, 1, 31}, 1, {1, 2, 32}},
                      ShiftCase{64, {0, 32}, 32, {32}}, ShiftCase{100, {5, 40, 99}, 60, {65}},
                      ShiftCase{64, {33, 40}, -33, {0, 7}},
                      ShiftCase{64, {31, 32, 63}, -1, {30, 31, 62}}, ShiftCase{64, {0, 63}, 64, {}},
                      ShiftCase{64, {0, 63}, -200, {}}, ShiftCase{64, {0, 63}, INT_MIN, {}},
                      ShiftCase{64, {3}, 0, {3}}));

TEST(BitArray, ShiftUpMasksTheLastWord)
{
    CDynBitArray bits(40);
    bits.Set(39);
    bits.Set(10);
    // Bit 39 moves to 40, which still fits the second word but lies beyond the size, so it must be
    // masked away.
    bits.ShiftUp(1);
    EXPECT_EQ(bits.GetWords()[1], 0u);
    EXPECT_EQ(SetBits(bits), (std::vector<int>{11}));
}

TEST(BitArray, WordOperationsCountMissingWordsAsZero)
{
    std::unique_ptr<CDynBitArray> a(Make(70, {1, 40, 65})), b(Make(70, {1, 41, 65}));
    std::unique_ptr<CDynBitArray> small(Make(8, {1}));

    EXPECT_FALSE(a->Equals(*b));
    CDynBitArray copy;
    copy.Assign(*a);
    EXPECT_EQ(copy.GetSize(), 70);
    EXPECT_TRUE(copy.Equals(*a));

    // The steps build on each other: And leaves {1, 65}, Or adds 41, and Xor with {1, 40, 65}
    // cancels 1 and 65 and leaves {40, 41}.
    copy.And(*b);
    EXPECT_EQ(SetBits(copy), (std::vector<int>{1, 65}));
    copy.Or(*b);
    EXPECT_EQ(SetBits(copy), (std::vector<int>{1, 41, 65}));
    copy.Xor(*a);
    EXPECT_EQ(SetBits(copy), (std::vector<int>{40, 41}));

    // A shorter other array lacks the higher words.
    copy.Assign(*a);
    // Or with {1} changes nothing because bit 1 is already set, and Xor then removes it. Bits 40
    // and 65 lie in words the small array lacks and stay as they are.
    copy.Or(*small);
    copy.Xor(*small);
    EXPECT_EQ(SetBits(copy), (std::vector<int>{40, 65}));
    // Missing words count as zero, so And clears bits 40 and 65 as well.
    copy.And(*small);
    EXPECT_FALSE(copy.Any());
    EXPECT_FALSE(a->Equals(*small));
    EXPECT_TRUE(small->Equals(*a));  // over the small array's single word

    // Assigning an array to itself must not release or resize its own words first.
    copy.Assign(copy);
    EXPECT_EQ(copy.GetSize(), 70);
}

TEST(BitArray, AssignOfAnEmptyArrayEmpties)
{
    std::unique_ptr<CDynBitArray> a(Make(70, {1}));
    CDynBitArray empty;
    a->Assign(empty);
    EXPECT_EQ(a->GetSize(), 0);
    EXPECT_EQ(a->GetWords(), nullptr);
}

// Big-endian bytes in memory, reading stops quietly at the end like a chunk.
class WordBytes : public ISerializer, public IDeserializer {
public:
    // Writes append here while reads advance pos, so one object can be written and then read from
    // its beginning.
    std::vector<uint8_t> bytes;
    size_t pos = 0;

    uint32_t HasFailed() const override { return 0; }
    // CDynBitArray data travels as 32-bit words in these tests. The overloads for other types
    // satisfy the interfaces but store and deliver nothing.
    ISerializer& Write(const std::wstring&) override { return *this; }
    ISerializer& Write(const std::string&) override { return *this; }
    ISerializer& Write(wchar_t) override { return *this; }
    ISerializer& Write(int32_t v) override { return Write(static_cast<uint32_t>(v)); }
    ISerializer& Write(uint32_t v) override
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(v >> shift));
        return *this;
    }
    ISerializer& Write(int16_t) override { return *this; }
    ISerializer& Write(uint16_t) override { return *this; }
    ISerializer& Write(char) override { return *this; }
    ISerializer& Write(int8_t) override { return *this; }
    ISerializer& Write(uint8_t) override { return *this; }
    ISerializer& Write(bool) override { return *this; }
    uint32_t WriteBuffer(const void*, uint32_t) override { return 0; }

    IDeserializer& Read(std::wstring&) override { return *this; }
    IDeserializer& Read(std::string&) override { return *this; }
    IDeserializer& Read(wchar_t&) override { return *this; }
    IDeserializer& Read(int32_t& v) override
    {
        // Starts from the caller's value so that a read that runs out of data hands the same value
        // back.
        uint32_t u = static_cast<uint32_t>(v);
        Read(u);
        v = static_cast<int32_t>(u);
        return *this;
    }
    IDeserializer& Read(uint32_t& v) override
    {
        // With fewer than four bytes left, neither the value nor the position changes, so a
        // partial word at the end is not consumed. ReadingShortDataKeepsTheMissingWords depends on
        // this.
        if (bytes.size() - pos < 4) return *this;
        v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | bytes[pos++];
        return *this;
    }
    IDeserializer& Read(int16_t&) override { return *this; }
    IDeserializer& Read(uint16_t&) override { return *this; }
    IDeserializer& Read(char&) override { return *this; }
    IDeserializer& Read(int8_t&) override { return *this; }
    IDeserializer& Read(uint8_t&) override { return *this; }
    IDeserializer& Read(bool&) override { return *this; }
    uint32_t ReadBuffer(void*, uint32_t) override { return 0; }
    uint32_t Skip(uint32_t) override { return 0; }
};

TEST(BitArray, WritesAndReadsEveryWordBigEndian)
{
    std::unique_ptr<CDynBitArray> bits(Make(40, {0, 9, 32, 39}));
    WordBytes data;
    bits->Write(data);
    // Bits 0 and 9 make the first word 0x00000201, and bits 32 and 39 make the second 0x00000081.
    // The words go out in ascending order without a size in front.
    EXPECT_EQ(data.bytes, (std::vector<uint8_t>{0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x81}));

    // The data carries no size, so the array must have its size before Read fills its words.
    CDynBitArray back(40);
    back.Read(data);
    EXPECT_TRUE(back.Equals(*bits));
    EXPECT_EQ(back.GetWords()[1], 0x81u);
}

TEST(BitArray, ReadingShortDataKeepsTheMissingWords)
{
    WordBytes data;
    // One full word, whose top bit is bit 31, and a single stray byte. The second word cannot be
    // read and keeps bit 33.
    data.bytes = {0x80, 0x00, 0x00, 0x00, 0x12};
    CDynBitArray bits(64);
    bits.Set(33);
    bits.Read(data);
    EXPECT_EQ(SetBits(bits), (std::vector<int>{31, 33}));
}

// Words read from a chunk may carry bits beyond the size; the search never
// answers one of them.
TEST(BitArray, FindNextSetStopsAtTheSize)
{
    WordBytes data;
    // The second word has bits 35 to 63 set, of which an array of 36 may report only 35.
    data.bytes = {0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xF8};
    CDynBitArray bits(36);
    bits.Read(data);
    EXPECT_EQ(bits.FindNextSet(0), 0);
    EXPECT_EQ(bits.FindNextSet(1), 35);
    // Bits 36 and up are still set in the raw word, so the search has to check the size and not
    // just find a set bit.
    bits.Clear(35);
    EXPECT_EQ(bits.FindNextSet(1), -1);
}

// Positions count from 1 at the low end, and a word of zero gives -1 from both functions. In
// 0x00F0F000 the lowest set bit is number 12 counted from 0, hence 13, and the highest is 23,
// hence 24.
struct BitPositionCase {
    unsigned word;
    int lowest;
    int highest;
};

class BitPositions : public ::testing::TestWithParam<BitPositionCase> {};

TEST_P(BitPositions, OneBasedFromEitherEnd)
{
    const BitPositionCase& c = GetParam();
    EXPECT_EQ(LowestSetBit32(&c.word), c.lowest);
    EXPECT_EQ(HighestSetBit32(&c.word), c.highest);
}

INSTANTIATE_TEST_SUITE_P(Words, BitPositions,
                         ::testing::Values(BitPositionCase{0x80u, 8, 8},
                                           BitPositionCase{0x100u, 9, 9}, BitPositionCase{1u, 1, 1},
                                           BitPositionCase{0u, -1, -1},
                                           BitPositionCase{0x80000000u, 32, 32},
                                           BitPositionCase{0xFFFFFFFFu, 1, 32},
                                           BitPositionCase{0x00F0F000u, 13, 24}));

TEST(ByteOrder, SwapsSixteenBitValues)
{
    short s[] = {0x1234, static_cast<short>(0xABCD)};
    SwapBytes16(s, 2);
    EXPECT_EQ(static_cast<unsigned short>(s[0]), 0x3412);
    EXPECT_EQ(static_cast<unsigned short>(s[1]), 0xCDAB);

    unsigned short u[] = {0x1234, 0xABCD, 0x00FF};
    // The count is in elements, not bytes: with 2, the third value must keep its order.
    SwapBytes16(u, 2);
    EXPECT_EQ(u[0], 0x3412);
    EXPECT_EQ(u[1], 0xCDAB);
    EXPECT_EQ(u[2], 0x00FF);  // beyond the count
}

TEST(ByteOrder, SwapsThirtyTwoBitValues)
{
    int s[] = {0x12345678, static_cast<int>(0x89ABCDEFu)};
    SwapBytes32(s, 2);
    EXPECT_EQ(static_cast<unsigned>(s[0]), 0x78563412u);
    EXPECT_EQ(static_cast<unsigned>(s[1]), 0xEFCDAB89u);

    unsigned u[] = {0x12345678u, 0x89ABCDEFu};
    SwapBytes32(u, 2);
    EXPECT_EQ(u[0], 0x78563412u);
    EXPECT_EQ(u[1], 0xEFCDAB89u);

    // The top bit makes this int negative. A right shift that copies the sign would spill ones
    // into the other bytes of the result.
    EXPECT_EQ(static_cast<unsigned>(ByteSwap32(static_cast<int>(0x80000001u))), 0x01000080u);
}

TEST(ByteOrder, NullOrEmptyDoesNothing)
{
    // A null pointer must be caught even though the count of 4 asks for work.
    SwapBytes16(static_cast<short*>(nullptr), 4);
    SwapBytes16(static_cast<unsigned short*>(nullptr), 4);
    SwapBytes32(static_cast<int*>(nullptr), 4);
    SwapBytes32(static_cast<unsigned*>(nullptr), 4);
    int v = 0x01020304;
    SwapBytes32(&v, 0);
    // A negative count must end the call at once; taken as unsigned it would run far past the
    // single value.
    SwapBytes32(&v, -3);
    EXPECT_EQ(v, 0x01020304);
}

}  // namespace
