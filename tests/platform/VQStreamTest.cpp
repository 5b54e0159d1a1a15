// The "VQ" stream: exact output of the three compressors, round trips of a
// varied corpus, and the decoder's handling of malformed streams.
#include "platform/VQBlockCodec.h"
#include "platform/VQCompress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Nested braces in a call become separate parts, and a part such as {0x00} is one byte of value 0,
// not a length. Token bytes and payloads can therefore be mixed freely, in the order they stand in
// the stream.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Takes the bytes up to the first zero and leaves the terminator out, so it can't carry a string
// with a zero inside.
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// High byte first, the order in which the stream holds its 16-bit lengths: 272 gives 01 10. Bits
// above the low 16 are dropped.
Bytes BE16(uint32_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

// Checks no range: from + count must not pass the end of b.
Bytes Slice(const Bytes& b, size_t from, size_t count)
{
    return Bytes(b.begin() + from, b.begin() + from + count);
}

// The generator's sequence for a seed is fixed by the C++ standard, so the inputs are the same on
// every platform and a failing case can be repeated. A library distribution would not promise
// that, hence the plain cast to the low 8 bits.
Bytes Random(size_t count, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out(count);
    for (uint8_t& b : out) b = static_cast<uint8_t>(gen());
    return out;
}

// Appends a de Bruijn sequence of order 3 over all byte values (FKM
// algorithm) until out holds count bytes.
void DeBruijn(int t, int p, int (&a)[4], Bytes& out, size_t count)
{
    // The whole sequence would have 256 * 256 * 256 bytes, so the recursion is cut off here. Words
    // are appended whole, so out may end up to two bytes past count.
    if (out.size() >= count) return;
    if (t > 3) {
        // p is the length of the word that a[1..3] repeats. It is written only if it divides 3: p
        // = 1 gives one byte, p = 3 all three, and p = 2 nothing. The output starts 00, then 00 00
        // 01, then 00 00 02.
        if (3 % p == 0)
            for (int j = 1; j <= p; ++j) out.push_back(static_cast<uint8_t>(a[j]));
        return;
    }
    // Repeating the value p places back keeps the period, so p is passed on unchanged. For t = 1
    // this reads a[0], which the caller must have set to 0.
    a[t] = a[t - p];
    DeBruijn(t + 1, p, a, out, count);
    // A value larger than the repeated one breaks the period: the word now has length t, which is
    // passed on as the new p. Values are tried in rising order, which the algorithm needs for its
    // words to join without a repeated triple.
    for (int j = a[t - p] + 1; j < 256 && out.size() < count; ++j) {
        a[t] = j;
        DeBruijn(t + 1, t, a, out, count);
    }
}

// A prefix of that sequence: no three bytes occur twice, so no compressor
// finds a match in it.
Bytes UniqueTriples(size_t count)
{
    // Built once, on the first call, and shared by all later ones. count must not pass the 150000
    // bytes asked for here, which is also the longest prefix the tests take.
    static const Bytes sequence = [] {
        Bytes out;
        int a[4] = {0, 0, 0, 0};
        DeBruijn(1, 1, a, out, 150000);
        return out;
    }();
    return Bytes(sequence.begin(), sequence.begin() + count);
}

// 14 bytes that match nothing in the inputs below.
Bytes Tail()
{
    // The model in VQModelTest.cpp searches positions below n - 13, so 14 bytes at the end keep
    // the matches before them within the searched part. As a literal run of their own they cost
    // the token 0x0C (14 - 2), seen near the end of many expected streams.
    Bytes t;
    for (uint8_t b = 0x80; b < 0x8E; ++b) t.push_back(b);
    return t;
}

// The 16-bit literal form with a count of zero. An empty input compresses to just these three
// bytes.
const Bytes kEnd = {0x01, 0x00, 0x00};

using Compressor = size_t (*)(const uint8_t*, uint32_t, uint8_t*, size_t, void*);
// Indexed by method number, the same number that CVQBlockCodec::Compress takes.
const Compressor kCompressors[3] = {VQCompress0, VQCompress1, VQCompress2};

// Gives no work memory (nullptr), so its result serves as the reference for the tests that pass
// their own.
Bytes CompressStream(int method, const Bytes& in)
{
    // Room for slight growth: 70000 input bytes get 71157. A compressor that runs out of room
    // returns 0, which would leave an empty stream here, so inputs that grow more, like those of
    // Expanding, need a larger buffer of their own.
    Bytes out(in.size() + in.size() / 64 + 64);
    const size_t n = kCompressors[method](in.data(), static_cast<uint32_t>(in.size()), out.data(),
                                          out.size(), nullptr);
    out.resize(n);
    return out;
}

// ---------------------------------------------------------------------------
// Exact streams.

struct SExactCase {
    std::string name;
    Bytes input;
    // The index is the method number. The three differ only where the search strategy shows, as in
    // LazyStep and NineByteMatch.
    Bytes expected[3];  // per method
};

// For inputs on which the three methods must agree to the byte.
SExactCase Same(std::string name, Bytes input, Bytes expected)
{
    return {std::move(name), std::move(input), {expected, expected, expected}};
}

// S, zeros up to position r, S again at distance r, then the tail: the
// second S is one match whose form depends on r.
SExactCase DistanceCase(uint32_t r, Bytes token)
{
    // The first zero is a literal, as nothing before it matches, so the first run has 9 bytes
    // (0x07 = 9 - 2). The other r - 9 zeros are one match at distance 1 in the form with a 16-bit
    // length, which the model uses above 289 bytes, so r must be above 298. For r = 2048 that
    // length is 2039, or 07 F7.
    const Bytes s = Text("ABCDEFGH");
    Bytes input = Cat({s, Bytes(r - 8, 0), s, Tail()});
    const Bytes zeros = Cat({{0x21}, BE16(r - 9), {0x00, 0x00}});
    // An empty token means that no match is expected. The second S and the tail then join into one
    // run of 22 literals, written as 00 04 because the byte form stores the count less 18.
    Bytes expected = token.empty() ? Cat({{0x07}, s, {0x00}, zeros, {0x00, 0x04}, s, Tail(), kEnd})
                                   : Cat({{0x07}, s, {0x00}, zeros, token, {0x0C}, Tail(), kEnd});
    return Same("Distance" + std::to_string(r), std::move(input), std::move(expected));
}

// Literal runs of count bytes without any match.
SExactCase RunCase(uint32_t count, Bytes expected)
{
    // count must stay within what UniqueTriples can supply.
    return Same("Literals" + std::to_string(count), UniqueTriples(count), std::move(expected));
}

std::vector<SExactCase> BuildExactCases()
{
    std::vector<SExactCase> cases;
    const Bytes zeros20(20, 0);
    // Searching starts at position 4, so four zeros are literals (02 and the bytes). The other 16
    // are a match at distance 1: 0x2E is 0x20 plus 16 - 2, and the two zero bytes hold distance
    // less 1 and no trailing literals.
    const Bytes zeroRun = {0x02, 0x00, 0x00, 0x00, 0x00, 0x2E, 0x00, 0x00};
    cases.push_back(Same("Empty", {}, kEnd));
    // The one-byte run token stores the count less 2, and its values 0 and 1 are taken by the
    // longer forms. A final run of 1 to 3 bytes thus needs the 16-bit form, while FourBytes below
    // is the shortest that fits one byte.
    cases.push_back(Same("OneByte", {0x41}, {0x01, 0x00, 0x01, 0x41, 0x01, 0x00, 0x00}));
    cases.push_back(Same("ThreeBytes", Text("abc"), Cat({{0x01, 0x00, 0x03}, Text("abc"), kEnd})));
    cases.push_back(Same("FourBytes", Text("abcd"), Cat({{0x02}, Text("abcd"), kEnd})));
    // Up to 17 bytes nothing is searched, however repetitive.
    cases.push_back(Same("SeventeenZeros", Bytes(17, 0), Cat({{0x0F}, Bytes(17, 0), kEnd})));
    cases.push_back(Same("TwentyZeros", zeros20, Cat({zeroRun, kEnd})));
    // 1 to 3 literals at the end are a run of their own, not trailing bits.
    cases.push_back(Same("TwentyZerosThenTwoBytes", Cat({zeros20, Text("xy")}),
                         Cat({zeroRun, {0x01, 0x00, 0x02}, Text("xy"), kEnd})));
    // After four literals, 69996 zeros remain. A match holds at most 65535 (FF FF), so a second
    // one takes the last 4461 (11 6D), again at distance 1.
    cases.push_back(Same("MatchLongerThanLengthField", Bytes(70000, 0),
                         {0x02, 0x00, 0x00, 0x00, 0x00, 0x21, 0xFF, 0xFF, 0x00, 0x00, 0x21, 0x11,
                          0x6D, 0x00, 0x00, 0x01, 0x00, 0x00}));
    // Two literals between the matches ride in the first match's last byte.
    cases.push_back(Same("TrailingLiterals", Cat({Text("ABCDEFGHABCDEFGHxyABCDEFGH"), Tail()}),
                         Cat({{0x06},
                              Text("ABCDEFGH"),
                              {0xE0, 0x1E},
                              Text("xy"),
                              {0xE0, 0x24, 0x0C},
                              Tail(),
                              kEnd})));
    {
        // A 3-byte match at p, a 12-byte one at p + 1: greedy takes the
        // first, the lazy step the second.
        const Bytes in = Cat({Text("ABCQBCDEFGHIJKLMRSABCDEFGHIJKLM"), Tail()});
        // ABC at 18 matches position 0: length 3 at distance 18 is 40 44. DEFGHIJKLM then matches
        // 10 bytes at distance 15: 28 00 38. With the 18 literals and their token this takes 25
        // bytes before the tail.
        const Bytes greedy = Cat(
            {{0x00, 0x00}, Slice(in, 0, 18), {0x40, 0x44, 0x28, 0x00, 0x38, 0x0C}, Tail(), kEnd});
        // Leaving A as a 19th literal lets the match begin at B: 12 bytes at distance 15, or 2A 00
        // 38. That takes 24 bytes before the tail, one less than greedy.
        const Bytes lazy =
            Cat({{0x00, 0x01}, Slice(in, 0, 19), {0x2A, 0x00, 0x38, 0x0C}, Tail(), kEnd});
        cases.push_back({"LazyStep", in, {greedy, lazy, lazy}});
    }
    {
        // A 9-byte match at distance 10: a middle match, except for method 2,
        // which cuts it to the near form's 8 bytes.
        const Bytes in = Cat({Text("ABCDEFGHIxABCDEFGHI"), Tail()});
        // 0x27 is 0x20 plus 9 - 2, and 00 24 is distance 10 less 1, shifted left by 2.
        const Bytes middle =
            Cat({{0x08}, Text("ABCDEFGHIx"), {0x27, 0x00, 0x24, 0x0C}, Tail(), kEnd});
        // The near form takes two bytes for 8 bytes at distance 10. The ninth byte, I, joins the
        // tail as a literal, making a run of 15 (0x0D). Both ways cost the same number of bytes,
        // so only an exact comparison can tell them apart.
        const Bytes near =
            Cat({{0x08}, Text("ABCDEFGHIx"), {0xE0, 0x24, 0x0D}, Text("I"), Tail(), kEnd});
        cases.push_back({"NineByteMatch", in, {middle, middle, near}});
    }
    // The edges of the literal forms: 18 is the first count in the byte form (count less 18), 271
    // the last (0xFD), and 272 goes to the 16-bit form as 01 10.
    cases.push_back(RunCase(18, Cat({{0x00, 0x00}, UniqueTriples(18), kEnd})));
    cases.push_back(RunCase(271, Cat({{0x00, 0xFD}, UniqueTriples(271), kEnd})));
    cases.push_back(RunCase(272, Cat({{0x01, 0x01, 0x10}, UniqueTriples(272), kEnd})));
    cases.push_back(RunCase(65535, Cat({{0x01, 0xFF, 0xFF}, UniqueTriples(65535), kEnd})));
    {
        // Runs above 65535 are cut into pieces of 65532 (FF FC). What is left after a cut keeps
        // the 16-bit form however short it is: 65536 leaves 4, written 01 00 04 and not 02.
        const Bytes in = UniqueTriples(131070);
        cases.push_back(RunCase(65536, Cat({{0x01, 0xFF, 0xFC},
                                            Slice(in, 0, 65532),
                                            {0x01, 0x00, 0x04},
                                            Slice(in, 65532, 4),
                                            kEnd})));
        cases.push_back(RunCase(70000, Cat({{0x01, 0xFF, 0xFC},
                                            Slice(in, 0, 65532),
                                            {0x01, 0x11, 0x74},
                                            Slice(in, 65532, 4468),
                                            kEnd})));
        // After the first piece 65538 bytes remain, still above 65535, so a second full piece
        // follows and 6 bytes are left.
        cases.push_back(RunCase(131070, Cat({{0x01, 0xFF, 0xFC},
                                             Slice(in, 0, 65532),
                                             {0x01, 0xFF, 0xFC},
                                             Slice(in, 65532, 65532),
                                             {0x01, 0x00, 0x06},
                                             Slice(in, 131064, 6),
                                             kEnd})));
    }
    // S is 8 bytes long, and each pair of cases sits on the last distance of one form and the
    // first of the next. At 2048 the near form is full: FF FC. At 2049 the middle form stores 2048
    // shifted left by 2, or 20 00. The two far forms count from 16385 and 32769, so those
    // distances are stored as 00 00.
    cases.push_back(DistanceCase(2048, {0xFF, 0xFC}));
    cases.push_back(DistanceCase(2049, {0x26, 0x20, 0x00}));
    cases.push_back(DistanceCase(16384, {0x26, 0xFF, 0xFC}));
    cases.push_back(DistanceCase(16385, {0x16, 0x00, 0x00}));
    cases.push_back(DistanceCase(32768, {0x16, 0xFF, 0xFC}));
    cases.push_back(DistanceCase(32769, {0x1E, 0x00, 0x00}));
    cases.push_back(DistanceCase(49152, {0x1E, 0xFF, 0xFC}));
    cases.push_back(DistanceCase(49153, {}));  // too far: literals
    return cases;
}

// Built on first use and then kept, so the indices given out as test parameters, the test names
// and the test body all refer to one list.
const std::vector<SExactCase>& ExactCases()
{
    static const std::vector<SExactCase> cases = BuildExactCases();
    return cases;
}

// The parameters are an index into ExactCases() and the method number.
class VQExactStream : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(VQExactStream, CompressorWritesTheExpectedTokens)
{
    const SExactCase& c = ExactCases()[std::get<0>(GetParam())];
    const int method = std::get<1>(GetParam());
    const Bytes stream = CompressStream(method, c.input);
    EXPECT_EQ(stream, c.expected[method]);

    // A right stream must also expand again, which ties the expected tokens to the decoder as well
    // as to the compressors.
    Bytes back(c.input.size());
    EXPECT_EQ(VQDecompress(stream.data(), stream.size(), back.data(), back.size()),
              int64_t(c.input.size()));
    EXPECT_EQ(back, c.input);
}

INSTANTIATE_TEST_SUITE_P(Cases, VQExactStream,
                         ::testing::Combine(::testing::Range<size_t>(0, ExactCases().size()),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // so case names must keep to these. An example is
                             // Distance2048_Method1.
                             return ExactCases()[std::get<0>(info.param)].name + "_Method" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Round trips through blocks of both versions.

// Byte image of chunk-like records: 8-byte headers with big-endian sizes,
// names and small numbers.
Bytes Records(size_t count)
{
    std::mt19937 gen(7);
    Bytes out;
    const char* names[] = {"Rock Ballad", "Slow Waltz", "Bossa Nova", "Disco Fever", "Polka"};
    for (size_t i = 0; i < count; ++i) {
        const std::string name = names[gen() % 5] + std::string(" ") + std::to_string(i);
        // Elements of a braced list are evaluated left to right, so the draws from gen come in a
        // fixed order and the records never vary between runs.
        const Bytes body = Cat({{0x01, static_cast<uint8_t>(gen() % 4)},
                                Text(name.c_str()),
                                {0x00},
                                {static_cast<uint8_t>(60 + gen() % 140), 0x14, 0x23, 0x00},
                                BE16(uint32_t(i))});
        out.insert(out.end(), {0x08, 0x00, 0x02, 0x10});
        // The size covers the body only, not the 8 header bytes. A name of 7 characters gives 2 +
        // 7 + 1 + 4 + 2 = 16. Bodies are far below 65536 bytes, so the upper two size bytes are
        // plain zeros.
        const uint32_t size = static_cast<uint32_t>(body.size());
        out.insert(out.end(),
                   {0x00, 0x00, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// Random data in which a block repeats at the given distance.
Bytes RepeatAt(uint32_t distance, uint32_t length, size_t total)
{
    // distance is also the seed. length must not pass distance, as std::copy may not write into
    // its own source range, and distance + length must stay within total.
    Bytes out = Random(total, distance);
    std::copy(out.begin(), out.begin() + length, out.begin() + distance);
    return out;
}

// A random period repeated: matches longer than 65535 bytes at that distance.
Bytes Periodic(uint32_t period, size_t total)
{
    // period is also the seed. With a period of 20000 and 150000 bytes in all, the repeat runs for
    // 130000 bytes, so it can't fit one match token.
    const Bytes unit = Random(period, period);
    Bytes out;
    while (out.size() < total) out.insert(out.end(), unit.begin(), unit.end());
    out.resize(total);
    return out;
}

Bytes Prose(size_t total)
{
    // clang-format off
    const char* words[] = {"the ", "style ", "song ", "tempo ", "keyboard ", "arranger ", "bank ", "list ",
                           "entry ", "with ", "and ", "of ", "voice ", "pad ", "intro ", "ending "};
    // clang-format on
    std::mt19937 gen(11);
    Bytes out;
    while (out.size() < total) {
        const Bytes w = Text(words[gen() % 16]);
        out.insert(out.end(), w.begin(), w.end());
    }
    // Cuts the last word where needed, so that the length is exact.
    out.resize(total);
    return out;
}

struct SCorpusCase {
    std::string name;
    // A function rather than the bytes, so that building the list is cheap and large inputs are
    // made only by the test that uses them.
    std::function<Bytes()> make;
};

std::vector<SCorpusCase> Corpus()
{
    std::vector<SCorpusCase> cases;
    // Covers the change from 17 bytes, where nothing is searched, to 18, where searching begins. n
    // is captured by value because the lambda outlives the loop.
    for (uint32_t n = 0; n <= 18; ++n)
        cases.push_back({"Size" + std::to_string(n), [n] { return Random(n, 100 + n); }});
    cases.push_back({"Zeros", [] { return Bytes(200000, 0); }});
    cases.push_back({"LongLiteralRun", [] { return UniqueTriples(150000); }});
    cases.push_back({"RandomData", [] { return Random(100000, 3); }});
    cases.push_back({"Prose", [] { return Prose(60000); }});
    cases.push_back({"Records", [] { return Records(2000); }});
    // 20000 and 40000 fall into the two far distance ranges. The 3000 repeated bytes need the
    // longest length form there, and the LongRepeat cases below add repeats longer than one match
    // can hold.
    cases.push_back({"RepeatBeyond16384", [] { return RepeatAt(20000, 3000, 40000); }});
    cases.push_back({"RepeatBeyond32768", [] { return RepeatAt(40000, 3000, 60000); }});
    cases.push_back({"LongRepeatAt20000", [] { return Periodic(20000, 150000); }});
    cases.push_back({"LongRepeatAt40000", [] { return Periodic(40000, 150000); }});
    cases.push_back({"MixedRecordsAndNoise", [] {
                         return Cat({Records(300), Random(5000, 9), Records(300), Prose(3000)});
                     }});
    return cases;
}

// The parameters are an index into Corpus() and the method number.
class VQRoundTrip : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(VQRoundTrip, BlocksExpandToTheInputWithinTheBound)
{
    static const std::vector<SCorpusCase> cases = Corpus();
    const Bytes input = cases[std::get<0>(GetParam())].make();
    const uint8_t method = static_cast<uint8_t>(std::get<1>(GetParam()));
    const uint32_t count = static_cast<uint32_t>(input.size());

    // The stream alone, also for no input at all.
    const Bytes stream = CompressStream(method, input);
    Bytes back(input.size());
    ASSERT_EQ(VQDecompress(stream.data(), stream.size(), back.data(), back.size()), int64_t(count));
    EXPECT_EQ(back, input);
    // The block part below runs for non-empty inputs only.
    if (count == 0) return;

    for (uint8_t version : {2, 3}) {
        SCOPED_TRACE(version);
        // Exactly the bound, so any write beyond it is caught.
        Bytes block(CVQBlockCodec::GetBlockBound(count));
        CVQBlockCodec codec;
        const size_t length = codec.Compress(input.data(), count, block.data(), version, method);
        ASSERT_GE(length, CVQBlockCodec::kMinBlockSize);
        ASSERT_LE(length, block.size());
        // A block is 8 bytes, then the bare stream, then one more byte in version 3. The next
        // check pins the stream to offset 8, so that extra byte lies at the end.
        EXPECT_EQ(length, stream.size() + 8 + (version == 3 ? 1 : 0));
        EXPECT_TRUE(std::equal(stream.begin(), stream.end(), block.begin() + 8));

        // Inspect must come first: Decompress is handed only the output, so the codec has to know
        // the block already, and block must stay alive until then.
        ASSERT_EQ(codec.Inspect(block.data(), length), count);
        Bytes out(count);
        ASSERT_EQ(codec.Decompress(out.data(), true), count);
        EXPECT_EQ(out, input);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, VQRoundTrip,
                         ::testing::Combine(::testing::Range<size_t>(0, Corpus().size()),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             // A second list, apart from the one in the test body. Corpus() gives
                             // the same order each time, so an index names the same case in both.
                             static const std::vector<SCorpusCase> cases = Corpus();
                             return cases[std::get<0>(info.param)].name + "_Method" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Runs of 18 literals, each followed by a 4-byte match beyond 2048 bytes:
// every 22 input bytes cost 23, more than the bound allows.
Bytes Expanding(size_t segments)
{
    // These bytes come first so that reaching back 3000 is valid from the first segment on.
    Bytes out = Random(4000, 21);
    std::mt19937 gen(22);
    for (size_t i = 0; i < segments; ++i) {
        for (int j = 0; j < 18; ++j) out.push_back(static_cast<uint8_t>(gen()));
        // Fixed before the copy, so all four bytes repeat at distance 3000. That needs a
        // three-byte match token, and 18 literals need a two-byte one: 2 + 18 + 3 = 23.
        const size_t from = out.size() - 3000;
        for (int j = 0; j < 4; ++j) out.push_back(out[from + j]);
    }
    return out;
}

TEST(VQCompress, OutputThatWouldPassTheBoundIsRefused)
{
    // 4000 + 3000 * 22 = 70000 bytes, enough segments for the extra byte in each to add up past
    // the bound.
    const Bytes input = Expanding(3000);
    const uint32_t count = static_cast<uint32_t>(input.size());
    const uint64_t bound = CVQBlockCodec::GetBlockBound(count);
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(method);
        // Given room, the stream is longer than a block may be, yet valid.
        Bytes roomy(2 * count);
        const size_t n =
            kCompressors[method](input.data(), count, roomy.data(), roomy.size(), nullptr);
        // The premise of the test: with the 8 bytes before the stream, a block would be too long.
        // Without this the refusals below would prove nothing.
        ASSERT_GT(n + 8, bound);
        Bytes back(count);
        EXPECT_EQ(VQDecompress(roomy.data(), n, back.data(), back.size()), int64_t(count));
        EXPECT_EQ(back, input);
        // Within the bound the compressor stops instead of writing past it.
        Bytes tight(n - 1);
        // One byte less than the stream needs is the tightest case. A return of 0 can't be
        // mistaken for a stream, since even an empty input gives three bytes.
        EXPECT_EQ(kCompressors[method](input.data(), count, tight.data(), tight.size(), nullptr),
                  0u);
        // Exactly the bound, so the codec must give up by itself and report 0.
        Bytes block(bound);
        CVQBlockCodec codec;
        EXPECT_EQ(
            codec.Compress(input.data(), count, block.data(), 3, static_cast<uint8_t>(method)), 0u);
    }
}

TEST(VQCompress, GivenWorkMemoryGivesTheSameStream)
{
    const Bytes input = Cat({Records(500), Prose(5000)});
    for (uint8_t method = 0; method < 3; ++method) {
        SCOPED_TRACE(method);
        // The size is in bytes, hence the division by 4. The non-zero fill shows that a compressor
        // may not count on cleared memory.
        std::vector<uint32_t> memory(CVQBlockCodec::GetWorkMemSize(2, method) / 4, 0xA5A5A5A5u);
        Bytes out(input.size() * 2);
        const size_t n = kCompressors[method](input.data(), static_cast<uint32_t>(input.size()),
                                              out.data(), out.size(), memory.data());
        out.resize(n);
        EXPECT_EQ(out, CompressStream(method, input));
    }
}

// One work memory for a run of inputs, as a resource file's writer gives it:
// large ones (past the 16380-position sweeps) and short ones that reach only
// a few hash buckets. Each gets the stream of a memory of its own: nothing
// left by an earlier input is ever taken for a candidate.
TEST(VQCompress, ReusedWorkMemoryGivesTheSameStream)
{
    const std::vector<Bytes> inputs = {Cat({Records(500), Prose(5000)}), Records(1), Prose(40),
                                       // clang-format off
                                       Random(70000, 7),  Prose(70000), Records(2),
                                       Cat({Prose(30), Prose(30)}),     Random(300, 8)};
    // clang-format on
    for (uint8_t method = 0; method < 3; ++method) {
        SCOPED_TRACE(method);
        // Filled once per method, outside the loop over the inputs: each later input must meet
        // what the one before it left behind.
        std::vector<uint32_t> memory(CVQBlockCodec::GetWorkMemSize(2, method) / 4, 0xA5A5A5A5u);
        for (size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE(i);
            const Bytes& input = inputs[i];
            Bytes out(input.size() * 2 + 64);
            out.resize(kCompressors[method](input.data(), static_cast<uint32_t>(input.size()),
                                            out.data(), out.size(), memory.data()));
            EXPECT_EQ(out, CompressStream(method, input));
        }
    }
}

// ---------------------------------------------------------------------------
// Decoder.

struct SDecodeCase {
    const char* name;
    // An example is OverlappingMatch: 02 and abcd are four literals, then 60 00 is a match of
    // length 4 at distance 1. It reads bytes it has just written, so d is repeated and the output
    // is abcddddd.
    Bytes stream;
    // The room the decoder is told of, which may be less than the stream would fill.
    size_t capacity;
    // The length written, or an error. kVQOverrun is expected when output would pass the capacity,
    // kVQMalformed when a token is cut short, a match reaches back before the output's start or
    // bytes follow the end token. A stream that stops between tokens without an end token is
    // accepted.
    int64_t result;
    Bytes output;  // expected bytes when the result is a length
};

class VQDecode : public ::testing::TestWithParam<SDecodeCase> {};

TEST_P(VQDecode, ResultAndOutput)
{
    const SDecodeCase& c = GetParam();
    // The output buffer is followed by guard bytes that must stay untouched.
    Bytes out(c.capacity + 16, 0xEE);
    EXPECT_EQ(VQDecompress(c.stream.data(), c.stream.size(), out.data(), c.capacity), c.result);
    // Checked for failing streams too: an error must not come after a write past the capacity.
    EXPECT_EQ(Bytes(out.begin() + c.capacity, out.end()), Bytes(16, 0xEE));
    // On an error the bytes already written are left unchecked.
    if (c.result >= 0) {
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.result), c.output);
    }
}

// clang-format off
const SDecodeCase kDecodeCases[] = {
    {"Empty", {}, 8, 0, {}},
    {"EndTokenOnly", {0x01, 0x00, 0x00}, 8, 0, {}},
    {"RunWithoutEndToken", {0x02, 'a', 'b', 'c', 'd'}, 8, 4, Text("abcd")},
    {"OverlappingMatch", {0x02, 'a', 'b', 'c', 'd', 0x60, 0x00, 0x01, 0x00, 0x00}, 8, 8, Text("abcdddd" "d")},
    {"NearTrailingLiterals", {0x02, 'a', 'b', 'c', 'd', 0x40, 0x0E, 'x', 'y', 0x01, 0x00, 0x00}, 16, 9,
     Text("abcdabcxy")},
    {"MiddleByteLength", {0x02, 'a', 'b', 'c', 'd', 0x20, 0x00, 0x00, 0x00}, 64, 38, Cat({Text("abcd"), Bytes(34, 'd')})},
    {"Middle16BitLength", {0x02, 'a', 'b', 'c', 'd', 0x21, 0x00, 0x05, 0x00, 0x0C}, 16, 9, Text("abcdabcda")},
    {"LongLiteralByteForm", Cat({{0x00, 0x00}, Bytes(18, 'q')}), 18, 18, Bytes(18, 'q')},
    {"LiteralsPassCapacity", {0x02, 'a', 'b', 'c', 'd'}, 3, kVQOverrun, {}},
    {"MatchPassesCapacity", {0x02, 'a', 'b', 'c', 'd', 0x40, 0x00}, 6, kVQOverrun, {}},
    {"TrailingPassCapacity", {0x02, 'a', 'b', 'c', 'd', 0x40, 0x01, 'x'}, 7, kVQOverrun, {}},
    {"Huge16BitLengthPassesCapacity", {0x02, 'a', 'b', 'c', 'd', 0x21, 0xFF, 0xFF, 0x00, 0x00}, 100, kVQOverrun, {}},
    {"DistanceBeyondOutput", {0x02, 'a', 'b', 'c', 'd', 0x40, 0x10}, 16, kVQMalformed, {}},
    {"MatchFirst", {0x40, 0x00}, 16, kVQMalformed, {}},
    {"FarDistanceBeyondOutput", {0x02, 'a', 'b', 'c', 'd', 0x12, 0x00, 0x00}, 64, kVQMalformed, {}},
    {"BytesAfterEndToken", {0x02, 'a', 'b', 'c', 'd', 0x01, 0x00, 0x00, 0x00}, 16, kVQMalformed, {}},
    {"TruncatedLiteralCount", {0x00}, 16, kVQMalformed, {}},
    {"Truncated16BitCount", {0x01, 0x00}, 16, kVQMalformed, {}},
    {"TruncatedLiterals", {0x02, 'a', 'b'}, 16, kVQMalformed, {}},
    {"TruncatedNearMatch", {0x02, 'a', 'b', 'c', 'd', 0x40}, 16, kVQMalformed, {}},
    {"TruncatedMiddleDistance", {0x02, 'a', 'b', 'c', 'd', 0x22, 0x00}, 16, kVQMalformed, {}},
    {"TruncatedFarLength", {0x02, 'a', 'b', 'c', 'd', 0x11, 0x00}, 16, kVQMalformed, {}},
    {"TruncatedTrailingLiterals", {0x02, 'a', 'b', 'c', 'd', 0x40, 0x03, 'x'}, 16, kVQMalformed, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Streams, VQDecode, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<SDecodeCase>& info) {
                             return info.param.name;
                         });

TEST(VQDecompress, FarMatchesReachTheirWholeRange)
{
    // 49152 literals, then far matches of 4 bytes at the four ends of the
    // two far ranges.
    const Bytes lit = UniqueTriples(49152);
    // C0 00 is 49152 literals. In 12 and 1A the low bits hold length less 2, so each match gives 4
    // bytes. 00 00 and FF FC are the lowest and highest stored distances: 16385 and 32768 for 12,
    // 32769 and 49152 for 1A.
    const Bytes stream =
        Cat({{0x01, 0xC0, 0x00},
             lit,
             {0x12, 0x00, 0x00, 0x12, 0xFF, 0xFC, 0x1A, 0x00, 0x00, 0x1A, 0xFF, 0xFC},
             kEnd});
    // Exactly the literals and four matches of 4 bytes, so the last match ends at the capacity.
    Bytes out(49152 + 16);
    ASSERT_EQ(VQDecompress(stream.data(), stream.size(), out.data(), out.size()),
              int64_t(out.size()));
    const size_t end = 49152;
    // Each match starts 4 bytes after the one before, so its source is counted from its own start.
    // The last begins at 49164 and reads from position 12.
    EXPECT_EQ(Slice(out, end, 4), Slice(lit, end - 16385, 4));
    EXPECT_EQ(Slice(out, end + 4, 4), Slice(lit, end + 4 - 32768, 4));
    EXPECT_EQ(Slice(out, end + 8, 4), Slice(lit, end + 8 - 32769, 4));
    EXPECT_EQ(Slice(out, end + 12, 4), Slice(out, end + 12 - 49152, 4));
}

TEST(VQChecksum, XorOfAllBytes)
{
    const Bytes b = {0x01, 0x02, 0x04, 0xF0};
    // No bytes give 0, the neutral value of xor. For all four, 01 ^ 02 ^ 04 is 07, and with F0 it
    // is F7.
    EXPECT_EQ(VQChecksum(b.data(), 0), 0);
    EXPECT_EQ(VQChecksum(b.data(), b.size()), 0xF7);
    // The lowest byte comes first here, unlike the big-endian lengths inside the stream.
    EXPECT_EQ(ReadLE32(Bytes{0x78, 0x56, 0x34, 0x12}.data()), 0x12345678u);
}

}  // namespace
