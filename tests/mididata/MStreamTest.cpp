/*
 * Exercises streams that read and write typed values, strings and raw bytes in a memory block,
 * either one the test attaches or one that grows on demand. Most tests write through a stream and
 * compare the bytes between its start and its position with a vector built by hand; others read
 * from prepared bytes. A refused write or a short read leaves a state that HasFailed returns, and
 * a refused write blocks later ones until ClearState removes it, so the order of failing, checking
 * and clearing matters. Failed growth is forced in two ways: by the test subclass's Realloc
 * override, and by a switch in the growing stream itself.
 */
#include "mididata/MStream.h"
#include "platform/support/SerializerWidths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A growing stream that frees its block, and whose reallocation can be made
// to fail.
class CTestDMStream : public CDMStream {
public:
    // The margin is the spare room that growth adds beyond what a write needs. Tests that want the
    // next write past the end to reallocate at once pass 0.
    explicit CTestDMStream(uint32_t margin = 16) : CDMStream(margin) {}
    // Only the block owned at the end is freed here. A test that moves the stream to another owned
    // block has to free the earlier one itself.
    ~CTestDMStream() override { std::free(GetOwnedBlock()); }

    uint8_t* Realloc(uint8_t* block, uint32_t size) override
    {
        // Counted before the failure check, so refused attempts count as well.
        ++reallocs;
        // Returning null without calling the base class leaves the old block allocated and
        // unchanged, just as a failing realloc does.
        return failRealloc ? nullptr : CDMStream::Realloc(block, size);
    }

    bool failRealloc = false;
    int reallocs = 0;
};

// Takes only the bytes before the current position, so call it before moving the position back for
// reading.
Bytes Written(const CMStream& s) { return Bytes(s.GetStart(), s.GetPosition()); }

// Copies the value's bytes straight from memory, so the expected bytes follow the host's byte
// order and no test has to spell out one order.
template <typename T>
Bytes HostBytes(T value)
{
    Bytes b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

}  // namespace

// A value whose width follows the host (long and the like) has no overload,
// so no caller stores one without naming its width.
static_assert(serializertest::TakesFixedWidthsOnly<CMStream>(),
              "a stream takes fixed-width values only");

// The written bytes carry no type tags or lengths, so the reads further down must use the same
// types in the same order as the writes.
TEST(MStream, ValuesRoundTripInHostOrder)
{
    CTestDMStream out;
    out.Write(int32_t(-2))
        .Write(uint32_t(0xDEADBEEF))
        .Write(int32_t(-3))
        .Write(uint32_t(0x89ABCDEF));
    out.Write(short(-4)).Write(static_cast<unsigned short>(0xBEEF));
    out.Write('c').Write(static_cast<signed char>(-5)).Write(static_cast<unsigned char>(0xFE));
    // A wide character takes one 16-bit unit in the stream, whatever the width of wchar_t on the
    // host.
    out.Write(true).Write(false).Write(L'\u00E9');
    // Strings are stored with a zero terminator and no length in front: "abc" takes 4 bytes, and
    // the wide string takes three units, or 6 bytes.
    out.Write(std::string("abc")).Write(std::wstring(L"x\u20AC"));
    ASSERT_EQ(out.HasFailed(), 0u);

    Bytes expected;
    auto add = [&](const Bytes& b) { expected.insert(expected.end(), b.begin(), b.end()); };
    add(HostBytes(int32_t(-2)));
    add(HostBytes(uint32_t(0xDEADBEEF)));
    add(HostBytes(int32_t(-3)));
    add(HostBytes(uint32_t(0x89ABCDEF)));
    add(HostBytes(int16_t(-4)));
    add(HostBytes(uint16_t(0xBEEF)));
    // 0xFB is -5 as a byte, and each bool takes one byte, 1 for true and 0 for false.
    add({'c', 0xFB, 0xFE, 1, 0});
    add(HostBytes(char16_t(0x00E9)));
    add({'a', 'b', 'c', 0});
    add(HostBytes(char16_t('x')));
    add(HostBytes(char16_t(0x20AC)));
    add(HostBytes(char16_t(0)));
    EXPECT_EQ(Written(out), expected);

    const Bytes bytes = Written(out);
    CBufStream in;
    // The false argument attaches the block as read-only.
    in.Attach(false, bytes.data(), uint32_t(bytes.size()));
    int i = 0;
    unsigned int u = 0;
    int32_t l = 0;
    uint32_t ul = 0;
    short s = 0;
    unsigned short us = 0;
    char c = 0;
    signed char sc = 0;
    unsigned char uc = 0;
    // Each flag starts as the opposite of the value expected, so a read that stored nothing would
    // show.
    bool t = false, f = true;
    wchar_t w = 0;
    std::string narrow;
    std::wstring wide;
    in.Read(i).Read(u).Read(l).Read(ul).Read(s).Read(us).Read(c).Read(sc).Read(uc);
    in.Read(t).Read(f).Read(w).Read(narrow).Read(wide);
    EXPECT_EQ(in.HasFailed(), 0u);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0xDEADBEEFu);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(ul, 0x89ABCDEFu);
    EXPECT_EQ(s, -4);
    EXPECT_EQ(us, 0xBEEF);
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(sc, -5);
    EXPECT_EQ(uc, 0xFE);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(w, L'\u00E9');
    EXPECT_EQ(narrow, "abc");
    EXPECT_EQ(wide, L"x\u20AC");
    // Nothing may be left over: a read of the wrong width would leave bytes here or run past the
    // end.
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(MStream, WideTextIsSixteenBitUnits)
{
    const struct {
        const char* name;
        std::wstring text;
        std::u16string units;
        // Differs from the text where a character does not fit one 16-bit unit. Such a character
        // is stored as the single unit 0xFFFD, not as a surrogate pair, so the original value
        // cannot be read back.
        std::wstring readBack;
    } rows[] = {
        {"empty", L"", u"", L""},
        {"basic plane", L"A\uFFFF", u"A\uFFFF", L"A\uFFFF"},
        {"above 0xFFFF", std::wstring(1, wchar_t(0x1F600)), u"\uFFFD", L"\uFFFD"},
        {"negative wchar_t", std::wstring(1, wchar_t(-1)), u"\uFFFD", L"\uFFFD"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CTestDMStream out;
        out.Write(row.text);
        // Two bytes for each unit plus a zero unit as terminator: the "basic plane" row has 2
        // units and gives 2 * 2 + 2 = 6 bytes, the empty row just 2.
        Bytes expected(row.units.size() * 2 + 2, 0);
        std::memcpy(expected.data(), row.units.data(), row.units.size() * 2);
        EXPECT_EQ(Written(out), expected);

        // Going back to the start lets the same stream read what it has just written.
        out.SetOffset(0);
        std::wstring text;
        out.Read(text);
        EXPECT_EQ(text, row.readBack);
    }

    CTestDMStream out;
    // 0x10000 is the first value above the 16-bit range, so a single character follows the same
    // replacement rule as a string.
    out.Write(wchar_t(0x10000));
    EXPECT_EQ(Written(out), HostBytes(char16_t(0xFFFD)));
}

TEST(MStream, StringsEndAtTheBlockEnd)
{
    // No terminator: reading stops at the end of the block without failing.
    const Bytes narrowBytes = {'a', 'b'};
    CBufStream in;
    in.Attach(false, narrowBytes.data(), 2);
    // The old content shows that the read replaces the string and does not append to it.
    std::string narrow = "old";
    in.Read(narrow);
    EXPECT_EQ(narrow, "ab");
    EXPECT_EQ(in.HasFailed(), 0u);

    // Half a unit left: the read fails.
    const Bytes wideBytes = {'a', 0, 'b'};
    // Three bytes hold one whole unit and half of another. The whole unit is still delivered,
    // although the read ends in the failed state.
    in.Attach(false, wideBytes.data(), 3);
    std::wstring wide;
    in.Read(wide);
    EXPECT_EQ(wide, L"a");
    EXPECT_EQ(in.HasFailed(), CMStream::kStateReadPastEnd);
}

TEST(MStream, ShortReadDeliversWhatRemains)
{
    const Bytes bytes = {1, 2, 3, 4, 5, 6};
    CBufStream in;
    in.Attach(false, bytes.data(), 6);
    // Skip returns the number of bytes it moved over, which can be less than was asked for.
    ASSERT_EQ(in.Skip(2), 2u);

    uint8_t dest[10] = {};
    // Six bytes less the two skipped leave four, so a request for ten copies four and reports the
    // shortfall through the state.
    EXPECT_EQ(in.ReadBuffer(dest, 10), 4u);
    EXPECT_EQ(in.HasFailed(), CMStream::kStateReadPastEnd);
    EXPECT_EQ(Bytes(dest, dest + 4), (Bytes{3, 4, 5, 6}));
    EXPECT_EQ(in.GetRemaining(), 0u);

    // Without clearing, the state left by the read above would satisfy the check after Skip,
    // whatever Skip did.
    in.ClearState(CMStream::kStateReadPastEnd);
    in.SetOffset(5);
    // From offset 5 of 6 only one byte is left, so the skip stops at the end.
    EXPECT_EQ(in.Skip(3), 1u);
    EXPECT_EQ(in.HasFailed(), CMStream::kStateReadPastEnd);

    // A short typed read delivers the bytes there, the rest zero.
    in.Attach(false, bytes.data(), 2);
    in.ClearState(CMStream::kStateReadPastEnd);
    // Starting with all bits set proves that the bytes missing from the block are zeroed by the
    // read, not left as they were.
    uint32_t value = 0xFFFFFFFF;
    in.Read(value);
    uint32_t expected = 0;
    // Copying into a zeroed value puts the two bytes at its lowest addresses, which gives the
    // right expectation on either byte order.
    std::memcpy(&expected, bytes.data(), 2);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(in.HasFailed(), CMStream::kStateReadPastEnd);
}

TEST(MStream, FullBufStreamRefusesWritesAndKeepsItsContent)
{
    uint8_t block[6] = {};
    CBufStream out;
    out.Attach(true, block, sizeof block);
    EXPECT_EQ(out.GetMode(), CMStream::kModeWritable);
    EXPECT_EQ(out.WriteBuffer("abcd", 4), 4u);
    // Only two bytes are free, and a write that does not fit stores nothing at all, unlike a read,
    // which delivers what it can.
    EXPECT_EQ(out.WriteBuffer("xyz", 3), 0u);
    EXPECT_EQ(out.HasFailed(), CMStream::kStateCannotGrow);
    EXPECT_EQ(out.GetOffset(), 4u);
    EXPECT_EQ(std::memcmp(block, "abcd\0\0", 6), 0);

    // Writes stay dropped while the state holds, even ones that would fit.
    EXPECT_EQ(out.WriteBuffer("x", 1), 0u);
    EXPECT_EQ(out.Reserve(1), nullptr);
    out.Write(std::string("q"));
    EXPECT_EQ(out.GetOffset(), 4u);

    out.ClearState(CMStream::kStateCannotGrow);
    // Reserve returns the write position but does not advance it, which is why Peek gives the same
    // address on the next line.
    EXPECT_EQ(out.Reserve(2), block + 4);
    EXPECT_EQ(out.Peek(2), block + 4);
    // One byte more than the two that are left gives null, and the last check of this test shows
    // that asking sets no state.
    EXPECT_EQ(out.Peek(3), nullptr);
    out.PutByte('e');
    EXPECT_EQ(block[4], 'e');
    EXPECT_EQ(out.HasFailed(), 0u);
}

TEST(MStream, ReadOnlyBufStreamIsNeverWritten)
{
    // The block is const, so a write that got through would be undefined behaviour as well as a
    // wrong result.
    const uint8_t block[4] = {1, 2, 3, 4};
    CBufStream in;
    in.Attach(false, block, sizeof block);
    EXPECT_EQ(in.GetMode(), CMStream::kModeReadOnly);
    EXPECT_EQ(in.WriteBuffer("ab", 2), 0u);
    EXPECT_EQ(in.HasFailed(), CMStream::kStateCannotGrow);
    EXPECT_EQ(in.Reserve(1), nullptr);
    EXPECT_EQ(block[0], 1);
    in.Detach();
    EXPECT_EQ(in.GetMode(), CMStream::kModeNone);

    // Detaching keeps the block: it stays unwritable.
    in.ClearState(CMStream::kStateCannotGrow);
    // The state was cleared just before, so this refusal comes from the block itself and not from
    // the earlier failure.
    EXPECT_EQ(in.WriteBuffer("ab", 2), 0u);
    in.PutByte(9);
    EXPECT_EQ(in.Reserve(1), nullptr);
    EXPECT_EQ(in.HasFailed(), CMStream::kStateCannotGrow);
    EXPECT_EQ(Bytes(block, block + 4), (Bytes{1, 2, 3, 4}));

    // A writable block attached afterwards takes writes again.
    uint8_t other[2] = {};
    in.Attach(true, other, sizeof other);
    // Attaching a new block is not relied on to clear the state, and a state left over would
    // refuse the write below.
    in.ClearState(CMStream::kStateCannotGrow);
    EXPECT_EQ(in.WriteBuffer("ab", 2), 2u);
    EXPECT_EQ(other[1], 'b');
}

TEST(MStream, AttachOwnedMeasuresTheHeapBlock)
{
    void* block = std::malloc(24);
    ASSERT_NE(block, nullptr);
    CBufStream s;
    // No size is passed: the stream asks the heap, which may report more than the 24 bytes
    // requested.
    s.AttachOwned(true, block);
    EXPECT_EQ(s.GetOwnedBlock(), block);
    EXPECT_GE(s.GetSize(), 24u);
    EXPECT_EQ(s.GetSize(), HeapBlockSize(block));
    EXPECT_EQ(s.WriteBuffer("0123456789", 10), 10u);
    // The block is still the test's to free, even though it was attached as owned.
    std::free(block);
    EXPECT_EQ(HeapBlockSize(nullptr), 0u);
}

TEST(MStream, DMStreamGrowsByTheMargin)
{
    CTestDMStream out(16);
    EXPECT_EQ(out.GetSize(), 0u);
    EXPECT_EQ(out.WriteBuffer("abcd", 4), 4u);
    EXPECT_EQ(out.GetSize(), 4u + 16u);
    // The heap block may be larger than the size the stream uses, so the two need not be equal.
    EXPECT_GE(out.GetOwnedSize(), out.GetSize());

    Bytes big(100, 0x5A);
    EXPECT_EQ(out.WriteBuffer(big.data(), 100), 100u);
    // The new size is the position plus the write plus the margin, 4 + 100 + 16 = 120. The earlier
    // margin is not added a second time.
    EXPECT_EQ(out.GetSize(), 4u + 100u + 16u);
    EXPECT_EQ(out.GetOffset(), 104u);
    EXPECT_EQ(std::memcmp(out.GetStart(), "abcd", 4), 0);
    EXPECT_EQ(out.GetStart(), out.GetOwnedBlock());
    EXPECT_EQ(out.HasFailed(), 0u);

    // Room enough: no reallocation.
    const int reallocs = out.reallocs;
    // With the position at 104 and the size at 120, exactly 16 bytes are left, the largest request
    // that needs no growth.
    EXPECT_NE(out.Reserve(16), nullptr);
    EXPECT_EQ(out.reallocs, reallocs);
}

TEST(MStream, FailedGrowthKeepsTheOldBlock)
{
    // With no margin the first write fills the stream exactly, so the next one has to grow it.
    CTestDMStream out(0);
    ASSERT_EQ(out.WriteBuffer("abcdef", 6), 6u);
    uint8_t* const block = out.GetStart();

    out.failRealloc = true;
    EXPECT_EQ(out.WriteBuffer("gh", 2), 0u);
    EXPECT_EQ(out.HasFailed(), CMStream::kStateCannotGrow);
    EXPECT_EQ(out.GetStart(), block);
    EXPECT_EQ(out.GetOwnedBlock(), block);
    EXPECT_EQ(out.GetOffset(), 6u);
    EXPECT_EQ(Written(out), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(out.Reserve(1), nullptr);
    // While the state holds, growth asked for directly is refused too.
    EXPECT_FALSE(out.Grow(64));

    // Both steps are needed: the reallocation has to work again, and the state has to be cleared
    // before writes are taken.
    out.failRealloc = false;
    out.ClearState(CMStream::kStateCannotGrow);
    EXPECT_EQ(out.WriteBuffer("gh", 2), 2u);
    EXPECT_EQ(Written(out), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
}

// The stream's own reallocation failing: the old block stays owned and in
// use, and the stream reports state 4.
TEST(MStream, DMStreamReallocationFailureKeepsItsBlock)
{
    // The switch is static and so affects every growing stream. Resetting it in a destructor keeps
    // it from staying on for later tests, even if a block is left early.
    struct SFailGuard {
        SFailGuard() { CDMStream::SetReallocFailureForTest(true); }
        ~SFailGuard() { CDMStream::SetReallocFailureForTest(false); }
    };
    CTestDMStream out(0);
    ASSERT_EQ(out.WriteBuffer("abcd", 4), 4u);
    uint8_t* const block = out.GetStart();
    ASSERT_EQ(out.GetOwnedBlock(), block);
    {
        SFailGuard failing;
        EXPECT_EQ(out.WriteBuffer("efgh", 4), 0u);
        EXPECT_EQ(out.HasFailed(), CMStream::kStateCannotGrow);
        EXPECT_EQ(out.GetOwnedBlock(), block);
        EXPECT_EQ(out.GetStart(), block);
        EXPECT_EQ(out.GetSize(), 4u);
        EXPECT_EQ(Written(out), (Bytes{'a', 'b', 'c', 'd'}));
    }
    out.ClearState(CMStream::kStateCannotGrow);
    EXPECT_EQ(out.WriteBuffer("ef", 2), 2u);
    EXPECT_EQ(Written(out), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(out.GetOwnedBlock(), out.GetStart());
}

// Growth after a rebase onto a block that is not the stream's own copies the
// content into a new block: the foreign block is never reallocated.
TEST(MStream, DMStreamGrowsAForeignBlockIntoANewOne)
{
    CTestDMStream out(0);
    ASSERT_EQ(out.WriteBuffer("ab", 2), 2u);
    // Kept because the stream will own a different block after it grows, and its destructor then
    // no longer reaches this one.
    void* const first = out.GetOwnedBlock();
    ASSERT_NE(first, nullptr);
    uint8_t foreign[4] = {'w', 'x', 'y', 'z'};
    // The rebase keeps the offset of 2, so the next write follows 'w' and 'x'.
    out.Rebase(foreign, sizeof foreign);
    // Offset 2 plus 4 bytes needs 6, more than the 4 bytes of the foreign block, which forces
    // growth.
    ASSERT_EQ(out.WriteBuffer("cdef", 4), 4u);
    EXPECT_NE(out.GetStart(), foreign);
    EXPECT_EQ(out.GetOwnedBlock(), out.GetStart());
    // clang-format off
    EXPECT_EQ(Written(out), (Bytes{'w', 'x', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(Bytes(foreign, foreign + 4), (Bytes{'w', 'x', 'y', 'z'})) << "the foreign block is untouched";
    // clang-format on
    std::free(first);  // the block owned before the rebase stays the caller's

    // Back on its own block, the stream reallocates it as before.
    uint8_t* const own = out.GetStart();
    // The rebase below claims 6 bytes, so the block must really have that many.
    ASSERT_GE(HeapBlockSize(own), 6u);
    // Cutting the size down to the 6 bytes in use makes the next write grow, whatever the heap
    // block's real size is.
    out.Rebase(own, 6);
    out.SetOffset(6);
    ASSERT_EQ(out.WriteBuffer("gh", 2), 2u);
    EXPECT_EQ(Written(out), (Bytes{'w', 'x', 'c', 'd', 'e', 'f', 'g', 'h'}));
    EXPECT_EQ(out.GetOwnedBlock(), out.GetStart());
}

TEST(MStream, RebaseKeepsThePositionOffset)
{
    uint8_t first[8] = {};
    uint8_t second[4] = {};
    CBufStream s;
    s.Attach(true, first, sizeof first);
    ASSERT_EQ(s.Skip(3), 3u);
    s.Rebase(second, sizeof second);
    EXPECT_EQ(s.GetPosition(), second + 3);
    // Offset 4 lies beyond the two bytes of the next block, so the rebase has to pull the position
    // back to the end.
    s.SetOffset(4);
    s.Rebase(first, 2);
    EXPECT_EQ(s.GetPosition(), first + 2);
    EXPECT_EQ(s.GetEnd(), first + 2);
}
