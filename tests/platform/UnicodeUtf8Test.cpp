#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Units = std::vector<uint32_t>;

std::wstring Wide(const Units& units)
{
    std::wstring text;
    for (uint32_t u : units) text.push_back(static_cast<wchar_t>(u));
    return text;
}

Units UnitsOf(const std::wstring& text)
{
    Units units;
    for (wchar_t ch : text) units.push_back(static_cast<uint32_t>(ch));
    return units;
}

// Test names from the cases' descriptions.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

struct Utf8ToWideCase {
    const char* what;
    Bytes bytes;
    bool ok;
    Units units;  // appended to the existing "x"
};

class Utf8ToWideTest : public ::testing::TestWithParam<Utf8ToWideCase> {};

TEST_P(Utf8ToWideTest, DecodesOrRefuses)
{
    const Utf8ToWideCase& c = GetParam();
    const uint8_t none = 0;
    const uint8_t* text = c.bytes.empty() ? &none : c.bytes.data();
    std::wstring out = L"x";
    EXPECT_EQ(Utf8ToWide(text, static_cast<uint32_t>(c.bytes.size()), out), c.ok);
    Units expected{'x'};
    expected.insert(expected.end(), c.units.begin(), c.units.end());
    EXPECT_EQ(UnitsOf(out), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToWideTest,
    ::testing::Values(
        Utf8ToWideCase{"two-byte e acute", {0xC3, 0xA9}, true, {0xE9}},
        Utf8ToWideCase{"euro sign", {0xE2, 0x82, 0xAC}, true, {0x20AC}},
        Utf8ToWideCase{"highest BMP unit", {0xEF, 0xBF, 0xBF}, true, {0xFFFF}},
        Utf8ToWideCase{"above BMP becomes FFFD", {0xF0, 0x9F, 0x98, 0x80}, true, {0xFFFD}},
        Utf8ToWideCase{"highest code point becomes FFFD", {0xF4, 0x8F, 0xBF, 0xBF}, true, {0xFFFD}},
        Utf8ToWideCase{"zero byte becomes FFFD", {0x41, 0x00, 0x42}, true, {0x41, 0xFFFD, 0x42}},
        Utf8ToWideCase{"empty", {}, true, {}},
        // A surrogate pair written unit by unit (as WideToUtf8 writes it)
        // reads back as its two units; a lone encoded surrogate stays illegal.
        Utf8ToWideCase{"encoded pair gives back its units",
                       {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80},
                       true,
                       {0xD83D, 0xDE00}},
        Utf8ToWideCase{"lowest and highest encoded pairs",
                       {0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80, 0xED, 0xAF, 0xBF, 0xED, 0xBF, 0xBF},
                       true,
                       {0xD800, 0xDC00, 0xDBFF, 0xDFFF}},
        Utf8ToWideCase{"lone encoded high is illegal", {0xED, 0xA0, 0x80}, false, {}},
        Utf8ToWideCase{"lone encoded low is illegal", {0x61, 0xED, 0xB8, 0x80}, false, {0x61}},
        Utf8ToWideCase{
            "encoded high before another character", {0xED, 0xA0, 0xBD, 0x41}, false, {}},
        Utf8ToWideCase{
            "encoded pair in the wrong order", {0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}, false, {}},
        Utf8ToWideCase{"encoded pair cut in its low half",
                       {0x61, 0xED, 0xA0, 0xBD, 0xED, 0xB8},
                       false,
                       {0x61}},
        Utf8ToWideCase{"overlong two-byte", {0xC0, 0xAF}, false, {}},
        Utf8ToWideCase{"overlong three-byte", {0xE0, 0x9F, 0xBF}, false, {}},
        Utf8ToWideCase{"overlong four-byte", {0xF0, 0x8F, 0xBF, 0xBF}, false, {}},
        Utf8ToWideCase{"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, false, {}},
        Utf8ToWideCase{"five-byte form", {0xF8, 0x88, 0x80, 0x80, 0x80}, false, {}},
        Utf8ToWideCase{"cut sequence", {0xE2, 0x82}, false, {}},
        Utf8ToWideCase{"lone continuation keeps earlier text", {0x61, 0x80, 0x62}, false, {0x61}},
        Utf8ToWideCase{"bad trailing byte", {0xE2, 0x28, 0xA1}, false, {}}),
    CaseName<Utf8ToWideCase>);

TEST(Utf8ToWide, NullTextFails)
{
    std::wstring out;
    EXPECT_FALSE(Utf8ToWide(nullptr, 3, out));
    EXPECT_TRUE(out.empty());
}

TEST(Utf8ToWide, LengthLimitsTheBytesRead)
{
    const uint8_t bytes[] = {0x61, 0xC3, 0xA9};
    std::wstring out;
    EXPECT_FALSE(Utf8ToWide(bytes, 2, out));  // C3 cut by the length
    EXPECT_EQ(out, L"a");
}

struct WideToUtf8Case {
    Units units;
    Bytes bytes;
};

class WideToUtf8Test : public ::testing::TestWithParam<WideToUtf8Case> {};

TEST_P(WideToUtf8Test, EncodesAndReadsBack)
{
    const WideToUtf8Case& c = GetParam();
    std::vector<uint8_t> out{0x99};  // cleared first
    const std::wstring text = Wide(c.units);
    EXPECT_TRUE(WideToUtf8(text, out));
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(Utf8SizeOfWide(text.data(), static_cast<uint32_t>(text.size())), c.bytes.size());
    // Whatever the writer wrote, the readers take back: the same units, but
    // for a unit beyond UCS-2, which was written as U+FFFD.
    Units expected;
    for (uint32_t u : c.units) expected.push_back(u > 0xFFFF ? 0xFFFD : u);
    std::wstring back;
    EXPECT_TRUE(Utf8ToWide(out.data(), static_cast<uint32_t>(out.size()), back));
    EXPECT_EQ(UnitsOf(back), expected);
    EXPECT_TRUE(Utf8IsValid(out.data(), static_cast<uint32_t>(out.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideToUtf8Test,
    ::testing::Values(WideToUtf8Case{{}, {}}, WideToUtf8Case{{0x41}, {0x41}},
                      WideToUtf8Case{{0x7F, 0x80}, {0x7F, 0xC2, 0x80}},
                      WideToUtf8Case{{0x7FF, 0x800}, {0xDF, 0xBF, 0xE0, 0xA0, 0x80}},
                      WideToUtf8Case{{0x20AC}, {0xE2, 0x82, 0xAC}},
                      WideToUtf8Case{{0xFFFF}, {0xEF, 0xBF, 0xBF}},
                      // Surrogate units are written one by one.
                      WideToUtf8Case{{0xD83D, 0xDE00}, {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
                      // A unit beyond UCS-2 is written as U+FFFD.
                      WideToUtf8Case{{0x1F600}, {0xEF, 0xBF, 0xBD}}));

TEST(WideToUtf8, EveryBmpCharacterRoundTrips)
{
    std::wstring text;
    for (uint32_t u = 1; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF) text.push_back(static_cast<wchar_t>(u));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WideToUtf8(text, bytes));
    EXPECT_TRUE(Utf8IsValid(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::wstring back;
    ASSERT_TRUE(Utf8ToWide(bytes.data(), static_cast<uint32_t>(bytes.size()), back));
    EXPECT_EQ(back, text);
}

struct LegalCase {
    Bytes bytes;
    bool legal;
};

class Utf8IsLegalTest : public ::testing::TestWithParam<LegalCase> {};

TEST_P(Utf8IsLegalTest, FollowsWellFormednessRules)
{
    const LegalCase& c = GetParam();
    EXPECT_EQ(Utf8IsLegal(c.bytes.data(), static_cast<int>(c.bytes.size())), c.legal);
    EXPECT_EQ(Utf8IsLegalAt(c.bytes, 0, static_cast<int>(c.bytes.size())), c.legal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8IsLegalTest,
    ::testing::Values(
        LegalCase{{0x00}, true}, LegalCase{{0x7F}, true}, LegalCase{{0x80}, false},
        LegalCase{{0xC1}, false}, LegalCase{{0xC2, 0x80}, true}, LegalCase{{0xC2, 0x7F}, false},
        LegalCase{{0xC2, 0xC0}, false}, LegalCase{{0xE0, 0xA0, 0x80}, true},
        LegalCase{{0xE0, 0x9F, 0x80}, false}, LegalCase{{0xED, 0x9F, 0xBF}, true},
        LegalCase{{0xED, 0xA0, 0x80}, false}, LegalCase{{0xE1, 0x80, 0x7F}, false},
        LegalCase{{0xF0, 0x90, 0x80, 0x80}, true}, LegalCase{{0xF0, 0x8F, 0x80, 0x80}, false},
        LegalCase{{0xF4, 0x8F, 0xBF, 0xBF}, true}, LegalCase{{0xF4, 0x90, 0x80, 0x80}, false},
        LegalCase{{0xF1, 0x80, 0xC0, 0x80}, false}, LegalCase{{0xF1, 0x80, 0x80, 0xC0}, false},
        LegalCase{{0xF5, 0x80, 0x80, 0x80}, false},
        LegalCase{{0xF8, 0x88, 0x80, 0x80, 0x80}, false}, LegalCase{{}, false}));

TEST(WideToUtf8, SurrogatePairsRoundTrip)
{
    // An emoji that arrived as UTF-16 in a file, inside a longer name.
    const std::wstring name =
        std::wstring(L"Song ") + wchar_t(0xD83D) + wchar_t(0xDE00) + L" with a long title";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WideToUtf8(name, bytes));
    std::wstring back;
    EXPECT_TRUE(Utf8ToWide(bytes.data(), static_cast<uint32_t>(bytes.size()), back));
    EXPECT_EQ(back, name);
    back.clear();
    EXPECT_TRUE(Utf8VectorToWide(bytes, 0, static_cast<uint32_t>(bytes.size()), back));
    EXPECT_EQ(back, name);

    // Every high half with a few low halves, written and read back.
    std::wstring pairs;
    for (uint32_t high = 0xD800; high <= 0xDBFF; ++high)
        for (uint32_t low : {0xDC00u, 0xDE00u, 0xDFFFu}) {
            pairs.push_back(static_cast<wchar_t>(high));
            pairs.push_back(static_cast<wchar_t>(low));
        }
    ASSERT_TRUE(WideToUtf8(pairs, bytes));
    EXPECT_TRUE(Utf8IsValid(bytes.data(), static_cast<uint32_t>(bytes.size())));
    back.clear();
    EXPECT_TRUE(Utf8ToWide(bytes.data(), static_cast<uint32_t>(bytes.size()), back));
    EXPECT_EQ(back, pairs);
}

TEST(Utf8StringHelpers, ConvertWholeTexts)
{
    const std::wstring name = std::wstring(L"Caf\u00E9 ") + wchar_t(0xD83D) + wchar_t(0xDE00);
    const std::string utf8 = WideToUtf8String(name);
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xED\xA0\xBD\xED\xB8\x80");
    std::wstring back = L"old";
    EXPECT_TRUE(Utf8ToWideString(utf8.data(), utf8.size(), back));
    EXPECT_EQ(back, name);
    // Stops at an illegal sequence and keeps what came before it.
    EXPECT_FALSE(Utf8ToWideString("ab\xC0\xAF"
                                  "cd",
                                  6, back));
    EXPECT_EQ(back, L"ab");
    EXPECT_TRUE(Utf8ToWideString(nullptr, 4, back));
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(WideToUtf8String(L""), "");
}

TEST(Utf8IsLegal, RangeChecksStayInsideTheirBytes)
{
    const std::vector<uint8_t> text{0x61, 0xC3, 0xA9};
    EXPECT_TRUE(Utf8IsLegalAt(text, 1, 2));
    EXPECT_FALSE(Utf8IsLegalAt(text, 2, 2));
    EXPECT_FALSE(Utf8IsLegalAt(text, 0xFFFFFFFFu, 2));
    EXPECT_TRUE(Utf8IsLegalSequence(text.data() + 1, text.data() + 3));
    EXPECT_FALSE(Utf8IsLegalSequence(text.data() + 1, text.data() + 2));
    EXPECT_FALSE(Utf8IsLegalSequence(text.data() + 3, text.data() + 3));
}

TEST(Utf8IsValid, NeedsLegalSequencesEndingAtTheLength)
{
    const uint8_t text[] = {0xC3, 0xA9, 0x41, 0xE2, 0x82, 0xAC};
    EXPECT_TRUE(Utf8IsValid(text, 6));
    EXPECT_TRUE(Utf8IsValid(text, 3));
    EXPECT_TRUE(Utf8IsValid(text, 0));
    EXPECT_FALSE(Utf8IsValid(text, 1));
    EXPECT_FALSE(Utf8IsValid(text, 5));
    EXPECT_FALSE(Utf8IsValid(nullptr, 0));
    const uint8_t overlong[] = {0xC0, 0x80};
    EXPECT_FALSE(Utf8IsValid(overlong, 2));
    // An encoded surrogate pair counts as valid, a lone half does not.
    const uint8_t pair[] = {0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};
    EXPECT_TRUE(Utf8IsValid(pair, 7));
    EXPECT_FALSE(Utf8IsValid(pair, 4));
    EXPECT_FALSE(Utf8IsValid(pair, 6));
    EXPECT_FALSE(Utf8IsValid(pair + 4, 3));
}

TEST(Utf8CountChars, CountsSequencesUpToTheTerminator)
{
    const struct {
        const char* text;
        uint32_t count;
    } cases[] = {
        {"", 0},          {"abc", 3}, {"h\xC3\xA9", 2}, {"\xF0\x9F\x98\x80!", 2},
        {"a\xE2\x82", 2},  // cut by the terminator: one character
        {"\x80\x80", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8CountChars(c.text), c.count) << c.text;
    EXPECT_EQ(Utf8CountChars(nullptr), 0u);
}

TEST(Utf8SizeOfWide, NullTextIsZero) { EXPECT_EQ(Utf8SizeOfWide(nullptr, 5), 0u); }

TEST(Utf8VectorToWide, ConvertsAWindowOfTheVector)
{
    const std::vector<uint8_t> text{0x61, 0xC3, 0xA9, 0x62};
    std::wstring out;
    EXPECT_TRUE(Utf8VectorToWide(text, 1, 2, out));
    EXPECT_EQ(UnitsOf(out), (Units{0xE9}));
    out.clear();
    EXPECT_FALSE(Utf8VectorToWide(text, 2, 2, out));  // starts inside a sequence
    out.clear();
    EXPECT_FALSE(Utf8VectorToWide(text, 3, 2, out));  // passes the end
    EXPECT_FALSE(Utf8VectorToWide(text, 0xFFFFFFFFu, 2, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Utf8VectorToWide({}, 5, 5, out));
}

TEST(AsciiToWide, AppendsBytesAndReportsAscii)
{
    std::wstring out = L"x";
    EXPECT_TRUE(AsciiToWide("ab", out));
    EXPECT_EQ(out, L"xab");
    EXPECT_FALSE(AsciiToWide("c\xE9", out));
    EXPECT_EQ(UnitsOf(out), (Units{'x', 'a', 'b', 'c', 0xE9}));
    EXPECT_FALSE(AsciiToWide(nullptr, out));
}

TEST(IsAscii, LooksOnlyBeforeTheTerminator)
{
    EXPECT_TRUE(IsAscii("plain \x7F"));
    EXPECT_FALSE(IsAscii("caf\xC3\xA9"));
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAsciiWide(L"plain"));
    EXPECT_FALSE(IsAsciiWide(L"caf\u00E9"));
    const wchar_t stop[] = {L'a', 0, 0xE9, 0};
    EXPECT_TRUE(IsAsciiWide(stop));
}

// The byte decoders of UTF-16 and UTF-32 text.
using BytesDecoder = bool (*)(const uint8_t*, uint32_t, std::wstring&);

struct BytesToWideCase {
    BytesDecoder decode;
    const char* what;
    Bytes bytes;
    bool ok;
    Units units;
};

class BytesToWideTest : public ::testing::TestWithParam<BytesToWideCase> {};

TEST_P(BytesToWideTest, Decodes)
{
    const BytesToWideCase& c = GetParam();
    std::wstring out;
    EXPECT_EQ(c.decode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), out), c.ok);
    EXPECT_EQ(UnitsOf(out), c.units);
    EXPECT_FALSE(c.decode(nullptr, 8, out));
}

BytesToWideCase U16(const char* what, Bytes bytes, bool ok, Units units)
{
    return {Utf16BytesToWide, what, std::move(bytes), ok, std::move(units)};
}

BytesToWideCase U32(const char* what, Bytes bytes, bool ok, Units units)
{
    return {Utf32BytesToWide, what, std::move(bytes), ok, std::move(units)};
}

INSTANTIATE_TEST_SUITE_P(
    Utf16, BytesToWideTest,
    ::testing::Values(
        U16("big-endian mark", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}, true, {0x41, 0x42}),
        U16("no mark", {0x41, 0x00, 0x42, 0x00}, true, {0x41, 0x42}),
        U16("little-endian mark", {0xFF, 0xFE, 0xAC, 0x20}, true, {0x20AC}),
        U16("mark only", {0xFE, 0xFF}, true, {}),
        U16("odd byte ignored", {0x41, 0x00, 0x42}, true, {0x41}),
        U16("single byte", {0x41}, false, {}),
        U16("pair", {0x3D, 0xD8, 0x00, 0xDE, 0x41, 0x00}, false, {0xFFFD, 0x41}),
        U16("high keeps the next unit", {0x3D, 0xD8, 0x41, 0x00, 0x42, 0x00}, false,
            {0xFFFD, 0x41, 0x42}),
        U16("high before a pair", {0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}, false, {0xFFFD, 0xFFFD}),
        U16("high in last unit", {0x41, 0x00, 0x3D, 0xD8}, false, {0x41, 0xFFFD}),
        U16("lone low", {0x00, 0xDC, 0x41, 0x00}, false, {0xFFFD, 0x41}),
        U16("big-endian high at end", {0xFE, 0xFF, 0xD8, 0x3D, 0x00}, false, {0xFFFD})),
    CaseName<BytesToWideCase>);

INSTANTIATE_TEST_SUITE_P(
    Utf32, BytesToWideTest,
    ::testing::Values(U32("little-endian mark", {0xFF, 0xFE, 0, 0, 0x41, 0, 0, 0}, true, {0x41}),
                      U32("big-endian mark", {0, 0, 0xFE, 0xFF, 0, 0, 0x20, 0xAC}, true, {0x20AC}),
                      U32("no mark", {0x41, 0, 0, 0, 0x42, 0, 0, 0}, true, {0x41, 0x42}),
                      U32("partial unit ignored", {0x41, 0, 0, 0, 0x42}, true, {0x41}),
                      U32("above BMP", {0x00, 0xF6, 0x01, 0x00, 0x41, 0, 0, 0}, false,
                          {0xFFFD, 0x41}),
                      U32("too short", {0x41, 0, 0}, false, {})),
    CaseName<BytesToWideCase>);

TEST(AppendHelpers, AppendBytes)
{
    std::string s = "a";
    AppendBytesToString({0x62, 0x00, 0xFF}, s);
    EXPECT_EQ(s, std::string("ab\0\xFF", 4));
    std::vector<uint8_t> v{1};
    AppendCStringToVector("xy", v);
    AppendCStringToVector(nullptr, v);
    EXPECT_EQ(v, (Bytes{1, 'x', 'y'}));
}

}  // namespace
