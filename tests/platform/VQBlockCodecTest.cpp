// "VQ" blocks: headers, the codec's inspect/expand/build cycle, version 1
// blocks through LZO1X, and the check byte of version 3.
#include "platform/VQBlockCodec.h"

#include <gtest/gtest.h>

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The seed is fixed, so equal counts give equal bytes and a shorter sample is a prefix of a longer
// one. GrowingOutputFollowsWhatTheStreamYields relies on this: it calls Sample(100000) once for
// the expected data and again for the block. The random byte after each word breaks up the
// repeats, so the data compresses only partly.
Bytes Sample(size_t count)
{
    std::mt19937 gen(5);
    const char* words[] = {"TuneDeck ", "style ", "bank ", "tempo "};
    Bytes out;
    while (out.size() < count) {
        const char* w = words[gen() % 4];
        out.insert(out.end(), w, w + std::strlen(w));
        out.push_back(static_cast<uint8_t>(gen()));
    }
    out.resize(count);
    return out;
}

// The length goes in low byte first: 65536 becomes 00 00 01 00. The magic must have at least four
// characters, as four are read whatever it holds.
Bytes Header(const char* magic, uint32_t length)
{
    Bytes b(magic, magic + 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(length >> (8 * i)));
    return b;
}

// A block from a header and a stream (and, for version 3, a check byte).
Bytes Block(const char* magic, uint32_t length, const Bytes& rest)
{
    Bytes b = Header(magic, length);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// Version 1 blocks have to come from the LZO library itself, since the codec's Compress builds
// none. The result has no byte after the stream, so nothing in it vouches for the expanded data.
Bytes LzoBlock(const Bytes& data)
{
    // The library must be initialised before its first use; the static does this once, however
    // many blocks are built.
    static const bool ready = lzo_init() == LZO_E_OK;
    EXPECT_TRUE(ready);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    // LZO's worst case for data that does not compress. The compressor is not told how much room
    // it has, so a smaller buffer could be overrun. For 5000 bytes this is 5000 + 312 + 67 = 5379.
    Bytes stream(data.size() + data.size() / 16 + 64 + 3);
    lzo_uint n = stream.size();
    EXPECT_EQ(lzo1x_1_compress(data.data(), data.size(), stream.data(), &n, work.data()), LZO_E_OK);
    stream.resize(n);
    return Block("VQ10", static_cast<uint32_t>(data.size()), stream);
}

// ---------------------------------------------------------------------------
// Headers.

struct SHeaderCase {
    const char* name;
    Bytes block;
    bool valid;
    // A refused method still leaves the version readable, as in "VQ23", which gives 2 and 3. An
    // unknown version, a wrong magic or too short a block gives 0 for both.
    uint8_t version;
    // The digit's value is taken before it is judged: '/' is one below '0', so "VQ2/" wraps round
    // to 0xFF.
    uint8_t method;
};

// "VQ", digits, length 4 and a 7-byte stream that expands to "abcd".
const Bytes kStream = {0x02, 'a', 'b', 'c', 'd', 0x01, 0x00, 0x00};

Bytes With(const char* magic) { return Block(magic, 4, kStream); }

// The block is taken by value, so the caller's copy keeps its length. Fourteen bytes is one less
// than the shortest block that Inspect accepts.
Bytes Cut(Bytes b, size_t length)
{
    b.resize(length);
    return b;
}

const SHeaderCase kHeaderCases[] = {
    {"Version1", With("VQ10"), true, 1, 0},
    {"Version2Method2", With("VQ22"), true, 2, 2},
    {"Version3Method0", With("VQ30"), true, 3, 0},
    {"Version1Method1", With("VQ11"), false, 1, 1},
    {"Version2Method3", With("VQ23"), false, 2, 3},
    {"MethodBelowDigits", With("VQ2/"), false, 2, 0xFF},
    {"Version0", With("VQ00"), false, 0, 0},
    {"Version4", With("VQ40"), false, 0, 0},
    {"OtherMagic", With("VX20"), false, 0, 0},
    {"FourteenBytes", Cut(With("VQ20"), 14), false, 0, 0},
};

class VQHeader : public ::testing::TestWithParam<SHeaderCase> {};

// Only the header and the lengths are judged here; the stream is not decoded. The getters are read
// straight after ParseHeader because they report what that call left in the codec.
TEST_P(VQHeader, ParseAndInspect)
{
    const SHeaderCase& c = GetParam();
    CVQBlockCodec codec;
    EXPECT_EQ(codec.ParseHeader(c.block.data(), c.block.size()), c.valid);
    EXPECT_EQ(codec.IsValid(), c.valid);
    EXPECT_EQ(codec.GetVersion(), c.version);
    EXPECT_EQ(codec.GetMethod(), c.method);
    EXPECT_EQ(codec.Inspect(c.block.data(), c.block.size()), c.valid ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Blocks, VQHeader, ::testing::ValuesIn(kHeaderCases),
                         [](const ::testing::TestParamInfo<SHeaderCase>& info) {
                             // The names become part of the test names, so they must be unique and
                             // hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(VQBlockCodec, WriteHeaderAcceptsOnlyKnownVersionsAndMethods)
{
    struct {
        uint8_t version, method;
        bool ok;
    } const cases[] = {{1, 0, true},  {2, 2, true},  {3, 2, true}, {1, 1, false},
                       {2, 3, false}, {0, 0, false}, {4, 0, false}};
    for (const auto& c : cases) {
        uint8_t out[4] = {0, 0, 0, 0};
        EXPECT_EQ(CVQBlockCodec::WriteHeader(out, c.version, c.method), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string(out, out + 4),
                      "VQ" + std::to_string(c.version) + std::to_string(c.method));
        }
    }
}

// Sizes are in bytes, and 0 stands both for a combination that needs no memory (version 1) and for
// one that does not exist. The sizes are multiples of 4, which lets callers allocate them as
// 32-bit words.
TEST(VQBlockCodec, WorkMemorySizes)
{
    EXPECT_EQ(CVQBlockCodec::GetWorkMemSize(1, 0), 0u);
    for (uint8_t v : {2, 3}) {
        EXPECT_EQ(CVQBlockCodec::GetWorkMemSize(v, 0), 65536u);
        EXPECT_EQ(CVQBlockCodec::GetWorkMemSize(v, 1), 131072u);
        EXPECT_EQ(CVQBlockCodec::GetWorkMemSize(v, 2), 524280u);
        EXPECT_EQ(CVQBlockCodec::GetWorkMemSize(v, 3), 0u);
    }
    EXPECT_EQ(CVQBlockCodec::GetWorkMemSize(4, 0), 0u);
}

// ---------------------------------------------------------------------------
// Expanding.

TEST(VQBlockCodec, RawLengthBeyondWhatTheStreamCanHoldIsRefused)
{
    // One literal, then 65535 copies of it: the densest a stream gets.
    const Bytes dense = {0x01, 0x00, 0x01, 'z', 0x21, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00};
    CVQBlockCodec codec;
    const Bytes ok = Block("VQ21", 65536, dense);
    ASSERT_EQ(codec.Inspect(ok.data(), ok.size()), 65536u);
    Bytes out(65536);
    EXPECT_EQ(codec.Decompress(out.data(), true), 65536u);
    EXPECT_EQ(out, Bytes(65536, 'z'));

    // A match token of 5 bytes yields at most 65535 bytes, so 65535 / 5 = 13107 for each stream
    // byte. The stream above has 12 bytes, which puts the limit at 157284. Inspect accepts that
    // claim although the stream really yields 65536, because it only rules out the impossible.
    const uint32_t most = 12 * 13107;
    const Bytes edge = Block("VQ21", most, dense);
    EXPECT_EQ(codec.Inspect(edge.data(), edge.size()), most);
    for (uint32_t claimed : {most + 1, 0xFFFFFFFFu}) {
        const Bytes big = Block("VQ21", claimed, dense);
        EXPECT_EQ(codec.Inspect(big.data(), big.size()), 0u);
        // The edge block was accepted but never expanded, so a refused Inspect must also drop the
        // block that was waiting.
        EXPECT_EQ(codec.Decompress(out.data(), true), 0u);
    }
    // Version 1: LZO1X streams grow by at most 255 bytes a byte.
    const Bytes lzo = Block("VQ10", 0x7FFFFFFF, Bytes(7, 0));
    // Seven stream bytes could give at most 7 * 255 = 1785 bytes, far below the claim.
    EXPECT_EQ(codec.Inspect(lzo.data(), lzo.size()), 0u);
}

// Decompress takes no input of its own: it works on the block last accepted by Inspect, and uses
// that up. Each successful Inspect therefore pays for one Decompress.
TEST(VQBlockCodec, DecompressNeedsAFreshInspect)
{
    const Bytes block = With("VQ20");
    CVQBlockCodec codec;
    Bytes out(4);
    EXPECT_EQ(codec.Decompress(out.data(), false), 0u);  // nothing inspected

    ASSERT_EQ(codec.Inspect(block.data(), block.size()), 4u);
    EXPECT_EQ(codec.Decompress(out.data(), false), 4u);
    EXPECT_EQ(out, (Bytes{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(codec.GetUncompressedLength(), 0u);
    EXPECT_EQ(codec.Decompress(out.data(), false), 0u);  // second time

    // A good block is left waiting on purpose, so that the failed Inspect after it has something
    // to cancel.
    ASSERT_EQ(codec.Inspect(block.data(), block.size()), 4u);
    const Bytes bad = With("VQ50");
    EXPECT_EQ(codec.Inspect(bad.data(), bad.size()), 0u);
    EXPECT_EQ(codec.Decompress(out.data(), false), 0u);  // after a failed Inspect
}

struct SExpandCase {
    const char* name;
    Bytes block;
    // Switching the check off skips only the comparison. Version 3 still takes the last byte away
    // from the stream, so a block without a check byte loses part of its end token and fails even
    // then.
    bool check;
    uint32_t result;
};

class VQExpand : public ::testing::TestWithParam<SExpandCase> {};

// Each case runs through both forms of Decompress, the caller's fixed buffer and the growing
// vector, and they must agree. Inspect is called again in between because the first Decompress
// used up the block.
TEST_P(VQExpand, Result)
{
    const SExpandCase& c = GetParam();
    CVQBlockCodec codec;
    const uint32_t length = codec.Inspect(c.block.data(), c.block.size());
    // Every case must get past Inspect, so that a result of 0 can only come from the expansion.
    ASSERT_NE(length, 0u);
    // The 16 bytes after the claimed length are a fence: a write past the end changes them, even
    // when the expansion fails.
    Bytes out(length + 16, 0xEE);
    EXPECT_EQ(codec.Decompress(out.data(), c.check), c.result);
    EXPECT_EQ(Bytes(out.begin() + length, out.end()), Bytes(16, 0xEE));

    // A growing output gives the same result and bytes.
    ASSERT_EQ(codec.Inspect(c.block.data(), c.block.size()), length);
    // Old contents must be replaced, not appended to, and a failure must leave the vector empty.
    Bytes grown = {1, 2, 3};
    EXPECT_EQ(codec.Decompress(grown, c.check), c.result);
    EXPECT_EQ(grown, c.result ? Bytes(out.begin(), out.begin() + length) : Bytes());
}

Bytes Checked(uint8_t check)
{
    Bytes rest = kStream;
    rest.push_back(check);
    return Block("VQ31", 4, rest);
}

// The check is the XOR of the expanded bytes: 61 ^ 62 = 03, ^ 63 = 60, ^ 64 = 04, all in hex. The
// wrong-check cases flip its lowest bit and store 05.
const uint8_t kAbcdCheck = 'a' ^ 'b' ^ 'c' ^ 'd';

// clang-format off
const SExpandCase kExpandCases[] = {
    {"Version2", With("VQ22"), true, 4},
    {"Version3CheckOn", Checked(kAbcdCheck), true, 4},
    {"Version3CheckOff", Checked(kAbcdCheck), false, 4},
    {"WrongCheckByteCheckOff", Checked(kAbcdCheck ^ 1), false, 4},
    {"WrongCheckByteCheckOn", Checked(kAbcdCheck ^ 1), true, 0},
    {"StreamShorterThanHeaderSays", Block("VQ20", 5, kStream), true, 0},
    {"StreamLongerThanHeaderSays", Block("VQ20", 3, kStream), true, 0},
    {"MalformedStream", Block("VQ20", 4, {0x02, 'a', 'b', 'c', 'd', 0x40, 0x40, 0x01, 0x00, 0x00}), true, 0},
    {"BytesAfterEndToken", Block("VQ20", 4, {0x02, 'a', 'b', 'c', 'd', 0x01, 0x00, 0x00, 0x00}), true, 0},
    {"Version3ReadsItsLastByteAsCheck", Block("VQ30", 4, {0x02, 'a', 'b', 'c', 'd', 0x01, 0x00, 0x00}), false, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Blocks, VQExpand, ::testing::ValuesIn(kExpandCases),
                         [](const ::testing::TestParamInfo<SExpandCase>& info) {
                             return info.param.name;
                         });

TEST(VQBlockCodec, Version1BlocksExpandThroughLzo)
{
    for (size_t size : {20u, 100u, 5000u, 100000u}) {
        SCOPED_TRACE(size);
        const Bytes data = Sample(size);
        Bytes block = LzoBlock(data);
        CVQBlockCodec codec;
        ASSERT_EQ(codec.Inspect(block.data(), block.size()), data.size());
        Bytes out(data.size());
        EXPECT_EQ(codec.Decompress(out.data(), true), data.size());
        EXPECT_EQ(out, data);
    }
}

TEST(VQBlockCodec, GrowingOutputFollowsWhatTheStreamYields)
{
    // Blocks that expand far beyond their own size, so the output grows
    // several times, and one whose data barely compresses.
    const Bytes zeros(1000000, 0);
    Bytes pattern(300000);
    // A ramp with a period of 251 whose values are XORed with a number that changes every 4096
    // bytes: repeats are plentiful within a stretch but differ from one stretch to the next.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i % 251 ^ i / 4096);
    // The buffer starts at the worst-case size and is then cut to what Compress returns, so a
    // refusal shows up as an empty block.
    const auto vq = [](const Bytes& data, uint8_t version, uint8_t method) {
        Bytes block(CVQBlockCodec::GetBlockBound(data.size()));
        CVQBlockCodec codec;
        block.resize(codec.Compress(data.data(), static_cast<uint32_t>(data.size()), block.data(),
                                    version, method));
        EXPECT_GT(block.size(), 0u);
        return block;
    };
    const struct {
        const char* name;
        Bytes data;
        Bytes block;
    } rows[] = {
        {"version 1, zeros", zeros, LzoBlock(zeros)},
        {"version 1, pattern", pattern, LzoBlock(pattern)},
        {"version 1, little to gain", Sample(100000), LzoBlock(Sample(100000))},
        {"version 2, zeros", zeros, vq(zeros, 2, 0)},
        {"version 3, pattern", pattern, vq(pattern, 3, 1)},
        {"version 3, little to gain", Sample(100000), vq(Sample(100000), 3, 2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CVQBlockCodec codec;
        Bytes out;
        ASSERT_EQ(codec.Inspect(row.block.data(), row.block.size()), row.data.size());
        ASSERT_EQ(codec.Decompress(out, true), row.data.size());
        EXPECT_TRUE(out == row.data);
        // Claims of a byte more or less than the stream yields fail, and
        // leave nothing behind.
        for (const int64_t delta : {-1, 1}) {
            Bytes block = row.block;
            // The sum is done in signed 64 bits so that a delta of -1 is applied as such before
            // narrowing.
            const uint32_t claimed = static_cast<uint32_t>(int64_t(row.data.size()) + delta);
            // Only the length field in bytes 4 to 7 changes; the stream stays intact. Inspect
            // cannot notice, so the mismatch has to be found while expanding.
            for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(claimed >> (8 * i));
            ASSERT_EQ(codec.Inspect(block.data(), block.size()), claimed);
            out.assign(5, 5);
            EXPECT_EQ(codec.Decompress(out, true), 0u);
            EXPECT_TRUE(out.empty());
        }
    }
    // The largest claim a stream of 164 KB could back, of a stream that
    // yields only its literals: it fails once those are decoded.
    Bytes literals;
    for (int run = 0; run < 4; ++run) {
        // The token 01 A0 00 announces 0xA000 = 40960 literals, high byte first.
        literals.insert(literals.end(), {0x01, 0xA0, 0x00});
        literals.insert(literals.end(), 0xA000, static_cast<uint8_t>(run));
    }
    literals.insert(literals.end(), {0x01, 0x00, 0x00});
    // The stream is 4 * (3 + 40960) + 3 = 163855 bytes long, so the claim is 2147647485, which
    // still fits in 32 bits. The stream yields only 163840 bytes. The vector form is used below
    // because the other would need a buffer of the claimed size.
    const uint32_t claim = static_cast<uint32_t>(literals.size() * 13107);
    const Bytes bomb = Block("VQ21", claim, literals);
    CVQBlockCodec codec;
    ASSERT_EQ(codec.Inspect(bomb.data(), bomb.size()), claim);
    Bytes out;
    EXPECT_EQ(codec.Decompress(out, false), 0u);
    EXPECT_TRUE(out.empty());
}

TEST(VQBlockCodec, BrokenVersion1BlocksFailInsideTheirOutput)
{
    const Bytes data = Sample(5000);
    const Bytes good = LzoBlock(data);
    const auto expand = [](const Bytes& block, uint32_t length) {
        CVQBlockCodec codec;
        // This value is neither 0 nor one of the lengths used here, so a block refused by Inspect
        // fails the test instead of passing as a failed expansion.
        if (codec.Inspect(block.data(), block.size()) != length) return uint32_t(0xDEAD);
        Bytes out(length + 16, 0xEE);
        const uint32_t r = codec.Decompress(out.data(), true);
        EXPECT_EQ(Bytes(out.begin() + length, out.end()), Bytes(16, 0xEE));
        return r;
    };
    const uint32_t n = static_cast<uint32_t>(data.size());
    // The header claims a byte less or more than the stream holds.
    Bytes shorter = good;
    // One byte is enough: 5000 is 0x1388, so its neighbours 0x1387 and 0x1389 differ only in the
    // low byte.
    shorter[4] = static_cast<uint8_t>(n - 1);
    EXPECT_EQ(expand(shorter, n - 1), 0u);
    Bytes longer = good;
    longer[4] = static_cast<uint8_t>(n + 1);
    EXPECT_EQ(expand(longer, n + 1), 0u);
    // A cut stream.
    const Bytes cut(good.begin(), good.begin() + good.size() / 2);
    EXPECT_EQ(expand(cut, n), 0u);
    // Garbage after the stream's end.
    Bytes padded = good;
    padded.push_back(0);
    EXPECT_EQ(expand(padded, n), 0u);
    // Damaged bytes in the stream.
    std::mt19937 gen(1);
    for (int i = 0; i < 200; ++i) {
        Bytes damaged = good;
        // The offset starts at 8 to spare the header, and the XOR value is 1 to 255, never 0, so
        // the byte always changes.
        damaged[8 + gen() % (damaged.size() - 8)] ^= static_cast<uint8_t>(1 + gen() % 255);
        const uint32_t r = expand(damaged, n);
        // Damage to a literal can leave a stream that still expands to the full length with wrong
        // contents, and version 1 has no check byte to tell. Success is therefore allowed, but a
        // partial length is not.
        EXPECT_TRUE(r == 0 || r == n);
    }
}

// ---------------------------------------------------------------------------
// Building.

TEST(VQBlockCodec, CompressRefusesWhatCannotBeBuilt)
{
    const Bytes data = Sample(100);
    Bytes out(CVQBlockCodec::GetBlockBound(data.size()), 0);
    CVQBlockCodec codec;
    // Version 1: the header is written, but no LZO1X stream is built.
    EXPECT_EQ(codec.Compress(data.data(), 100, out.data(), 1, 0), 0u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "VQ10");
    EXPECT_EQ(codec.Compress(data.data(), 100, out.data(), 4, 0), 0u);
    EXPECT_EQ(codec.Compress(data.data(), 100, out.data(), 2, 3), 0u);
    EXPECT_EQ(codec.Compress(data.data(), 100, out.data(), 1, 1), 0u);
}

TEST(VQBlockCodec, NoBlockShorterThanInspectAccepts)
{
    // No input gives no block at all: its expansion would read as a failure.
    for (uint8_t version : {2, 3}) {
        for (uint8_t method = 0; method < 3; ++method) {
            Bytes out(CVQBlockCodec::GetBlockBound(0));
            CVQBlockCodec codec;
            EXPECT_EQ(codec.Compress(nullptr, 0, out.data(), version, method), 0u);
            const uint8_t one = 'q';
            Bytes block(CVQBlockCodec::GetBlockBound(1));
            const size_t n = codec.Compress(&one, 1, block.data(), version, method);
            // The header takes 8 bytes and the shortest stream 7, for instance 01 00 01 'q' 01 00
            // 00, which makes 15. Version 3 adds its check byte.
            EXPECT_EQ(n, version == 2 ? 15u : 16u);
            EXPECT_EQ(codec.Inspect(block.data(), n), 1u);
        }
    }
}

TEST(VQBlockCodec, CompressWritesHeaderLengthAndCheckByte)
{
    const Bytes data = Sample(3000);
    Bytes block(CVQBlockCodec::GetBlockBound(data.size()));
    CVQBlockCodec codec;
    const size_t n = codec.Compress(data.data(), 3000, block.data(), 3, 1);
    // This must stop the test on failure, as the checks below index back from n.
    ASSERT_GT(n, 15u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "VQ31");
    EXPECT_EQ(ReadLE32(block.data() + 4), 3000u);
    // The check byte covers the raw data, not the compressed stream.
    EXPECT_EQ(block[n - 1], VQChecksum(data.data(), data.size()));
    EXPECT_EQ(block[n - 2], 0x00);  // the end token precedes it
    EXPECT_EQ(block[n - 3], 0x00);
    EXPECT_EQ(block[n - 4], 0x01);
}

TEST(VQBlockCodec, WorkMemoryServesOneCompressOnly)
{
    const Bytes data = Sample(20000);
    for (uint8_t method = 0; method < 3; ++method) {
        SCOPED_TRACE(method);
        CVQBlockCodec codec;
        Bytes first(CVQBlockCodec::GetBlockBound(data.size()));
        Bytes second(first.size());
        auto memory = std::make_unique<uint32_t[]>(CVQBlockCodec::GetWorkMemSize(3, method) / 4);
        // The codec only borrows this memory; the caller keeps ownership and must keep it alive
        // until the next Compress returns.
        codec.SetWorkMem(memory.get());
        const size_t n1 = codec.Compress(data.data(), 20000, first.data(), 3, method);
        // The memory is gone; the next Compress must not touch it (the
        // address sanitizer reports it if it does).
        memory.reset();
        const size_t n2 = codec.Compress(data.data(), 20000, second.data(), 3, method);
        ASSERT_NE(n1, 0u);
        EXPECT_EQ(n1, n2);
        // Whole buffers are compared, so the bytes beyond the block must agree as well, and the
        // result may not depend on whose work memory was used.
        EXPECT_EQ(first, second);
    }
}

}  // namespace
