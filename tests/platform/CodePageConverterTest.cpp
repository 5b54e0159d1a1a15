/*
 * Checks the code page converter one path at a time: single characters, strings to and from wide
 * text, fixed buffers, page to page, and UTF-8 in both directions. Table-driven tests start the
 * output at a marker such as "x" and compare both the returned flag and the output, so a failing
 * call must still leave the exact partial or cleared result of its row. One table of UTF-8 cases
 * drives both the pointer form and the vector form, which holds the two to the same results. The
 * tests share only the converter's single instance, reached through a const reference, and each
 * brings its own output objects.
 */
#include "platform/CodePageConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const CCodePageConverter& Cv() { return CCodePageConverter::GetInstance(); }

// Takes units as numbers, so the tables do not depend on the encoding of the source. Each value is
// cast to wchar_t: 0x1F600 stays whole where wchar_t has 32 bits and becomes 0xF600 where it has
// 16.
std::wstring Wide(std::initializer_list<uint32_t> units)
{
    std::wstring text;
    for (uint32_t u : units) text.push_back(static_cast<wchar_t>(u));
    return text;
}

TEST(CodePageConverter, IsOneInstance)
{
    EXPECT_EQ(&CCodePageConverter::GetInstance(), &CCodePageConverter::GetInstance());
}

TEST(CodePageConverter, FindsTablesAndNames)
{
    // Both 0xFFFF and -1 select the default page, 1252. Zero does not: like 437 it has no table
    // and gives -1.
    EXPECT_EQ(Cv().FindTable(0xFFFF), Cv().FindTable(1252));
    EXPECT_EQ(Cv().FindTable(-1), Cv().FindTable(1252));
    EXPECT_EQ(Cv().FindTable(437), -1);
    EXPECT_EQ(Cv().FindTable(0), -1);
    EXPECT_EQ(Cv().FindCodePageByName("ANSI Baltic"), 1257);
    // Names must match exactly, in case and in trailing spaces. The not-found result 0xFFFF is
    // also the value that selects the default page, so a caller has to test it before passing it
    // on.
    EXPECT_EQ(Cv().FindCodePageByName("ansi baltic"), 0xFFFF);
    EXPECT_EQ(Cv().FindCodePageByName("ANSI Baltic "), 0xFFFF);
    EXPECT_EQ(Cv().FindCodePageByName(nullptr), 0xFFFF);
}

// Single characters in both directions: code page, byte, character, and
// whether each direction succeeds.
TEST(CodePageConverter, SingleCharacters)
{
    const struct {
        int codePage;
        uint8_t byte;
        uint32_t ch;
        bool toWide;
        bool toByte;
    } cases[] = {
        {1252, 0x80, 0x20AC, true, true},
        {1252, 0x81, 0xFFFD, false, false},  // undefined: never written back
        {0xFFFF, 0x80, 0x20AC, true, true},
        {-1, 0xE9, 0x00E9, true, true},
        {1251, 0x88, 0x20AC, true, true},
        {1253, 0xC1, 0x0391, true, true},
        {850, 0x82, 0x00E9, true, true},
        {850, 0xFF, 0x00A0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.codePage << " byte " << int(c.byte));
        wchar_t ch = 0;
        EXPECT_EQ(Cv().CodePageCharToWide(c.byte, c.codePage, ch), c.toWide);
        // Compared on failing rows too: byte 0x81 of 1252 returns false but still writes U+FFFD,
        // replacing the 0 set above.
        EXPECT_EQ(static_cast<uint32_t>(ch), c.ch);
        uint8_t byte = 0;
        EXPECT_EQ(Cv().WideCharToCodePage(static_cast<wchar_t>(c.ch), c.codePage, byte), c.toByte);
        // A character without a byte writes '?' along with the false result. For the 0x81 row the
        // character sent back is U+FFFD, which must give '?' and not 0x81.
        EXPECT_EQ(byte, c.toByte ? c.byte : '?');
    }
}

TEST(CodePageConverter, MissingCharacterGivesDefaultByte)
{
    uint8_t byte = 0;
    EXPECT_FALSE(Cv().WideCharToCodePage(0x4E00, 1252, byte));
    EXPECT_EQ(byte, '?');
    // With a 16-bit wchar_t this unit is 0xF600, which must have no byte in 1252 either, so the
    // expectation holds for both widths.
    EXPECT_FALSE(Cv().WideCharToCodePage(static_cast<wchar_t>(0x1F600), 1252, byte));
    EXPECT_EQ(byte, '?');
}

// An unknown page is a different failure from a missing character: nothing is written, not even
// the '?' default.
TEST(CodePageConverter, UnknownCodePageLeavesOutputUntouched)
{
    wchar_t ch = L'z';
    EXPECT_FALSE(Cv().CodePageCharToWide(0x41, 437, ch));
    EXPECT_EQ(ch, L'z');
    uint8_t byte = 'z';
    EXPECT_FALSE(Cv().WideCharToCodePage(L'A', 437, byte));
    EXPECT_EQ(byte, 'z');
    std::string narrow = "kept";
    const std::wstring text = L"abc";
    // Clearing is requested, yet "kept" survives, so the page has to be checked before the output
    // is cleared.
    EXPECT_FALSE(Cv().WideToCodePage(text.data(), 3, 437, narrow, true));
    EXPECT_EQ(narrow, "kept");
}

// The length is separate from the size of bytes, so that a row can ask for less than it holds:
// "stops at length" passes 2 of 3 bytes. The expected text is the whole string after the call,
// including the leading "x" when clear is false.
struct ToWideCase {
    const char* what;
    Bytes bytes;
    uint32_t length;
    int codePage;
    bool clear;
    bool ok;
    std::wstring out;  // starting from "x"
};

TEST(CodePageConverter, CodePageToWide)
{
    // An undefined byte in a known page is no failure here: it becomes U+FFFD and the call returns
    // true. An unknown page fails only at the first byte that needs a table: {0x61, 0x80, 0x62} in
    // 437 converts 0x61, stops at 0x80 and returns false with "a", never reaching 0x62.
    const ToWideCase cases[] = {
        {"euro", {0x80}, 1, 1252, true, true, Wide({0x20AC})},
        {"undefined byte", {0x81}, 1, 1252, true, true, Wide({0xFFFD})},
        {"appends", {0x61}, 1, 1252, false, true, L"xa"},
        {"stops at 0 byte", {0x61, 0x00, 0x62}, 3, 1252, true, true, L"a"},
        {"stops at length", {0x61, 0x62, 0x63}, 2, 1252, true, true, L"ab"},
        {"cyrillic", {0xC6, 0x41}, 2, 1251, true, true, Wide({0x0416, 0x41})},
        {"default code page", {0x9C}, 1, 0xFFFF, true, true, Wide({0x0153})},
        {"ASCII needs no table", {0x61, 0x62}, 2, 437, true, true, L"ab"},
        {"unknown code page stops", {0x61, 0x80, 0x62}, 3, 437, true, false, L"a"},
        {"unknown code page appends", {0x61, 0x80}, 2, 437, false, false, L"xa"},
    };
    for (const auto& c : cases) {
        std::wstring out = L"x";
        EXPECT_EQ(Cv().CodePageToWide(c.bytes.data(), c.length, c.codePage, out, c.clear), c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    std::wstring out = L"x";
    // A null source fails even though the length is 3, and leaves the output as it was.
    EXPECT_FALSE(Cv().CodePageToWide(nullptr, 3, 1252, out, false));
    EXPECT_EQ(out, L"x");
}

TEST(CodePageConverter, CodePageToWideZUsesTheDefaultCodePage)
{
    std::wstring out = L"x";
    // This form takes neither length nor page: the terminator ends the text, and 0x80 becomes
    // U+20AC as in 1252.
    EXPECT_TRUE(Cv().CodePageToWideZ("caf\xE9 \x80", out, false));
    EXPECT_EQ(out, Wide({'x', 'c', 'a', 'f', 0xE9, ' ', 0x20AC}));
    // Null counts as empty text here, so the call succeeds and clears the output, whereas
    // CodePageToWide reports failure for a null source.
    EXPECT_TRUE(Cv().CodePageToWideZ(nullptr, out, true));
    EXPECT_TRUE(out.empty());
}

TEST(CodePageConverter, CodePageToWideFixed)
{
    const uint8_t abcd[] = {0x61, 0x62, 0x63, 0x64};
    // One unit more than the largest size passed below, so the sixth '#' reveals a write past the
    // given size.
    wchar_t out[6];

    std::fill(out, out + 6, L'#');
    // The size counts the terminator. Four characters in four units leave room for three, so the
    // result is "abc" plus the terminator, and the lost character makes the call return false.
    EXPECT_FALSE(Cv().CodePageToWideFixed(abcd, 4, 1252, out, 4, true));
    // The strings are built with explicit lengths because the compared units include zeros, at
    // which a plain pointer constructor would stop.
    EXPECT_EQ(std::wstring(out, 5), std::wstring(L"abc\0#", 5));

    std::fill(out, out + 6, L'#');
    EXPECT_TRUE(Cv().CodePageToWideFixed(abcd, 4, 1252, out, 5, true));
    EXPECT_EQ(std::wstring(out, 6), std::wstring(L"abcd\0#", 6));

    // Without clear the units after the terminator stay.
    std::fill(out, out + 6, L'#');
    EXPECT_TRUE(Cv().CodePageToWideFixed(abcd, 1, 1252, out, 5, false));
    EXPECT_EQ(std::wstring(out, 6), std::wstring(L"a\0####", 6));
    std::fill(out, out + 6, L'#');
    // With clear, each unit up to the given size is zeroed: size 5 gives 'a' and four zeros, and
    // the sixth unit keeps its '#'.
    EXPECT_TRUE(Cv().CodePageToWideFixed(abcd, 1, 1252, out, 5, true));
    EXPECT_EQ(std::wstring(out, 6), std::wstring(L"a\0\0\0\0#", 6));

    // The zero byte ends the input before 0x62, and the undefined 0x81 becomes U+FFFD without
    // making the call fail.
    const uint8_t stop[] = {0x80, 0x81, 0x00, 0x62};
    EXPECT_TRUE(Cv().CodePageToWideFixed(stop, 4, 1252, out, 5, true));
    EXPECT_EQ(std::wstring(out), Wide({0x20AC, 0xFFFD}));

    std::fill(out, out + 6, L'#');
    // Size 0 leaves no room even for a terminator, so nothing is written, yet the call returns
    // true.
    EXPECT_TRUE(Cv().CodePageToWideFixed(abcd, 4, 1252, out, 0, true));
    EXPECT_EQ(out[0], L'#');
    // The input is plain ASCII, which CodePageToWide accepts without a table, but the fixed form
    // rejects an unknown page at once and does not clear the buffer.
    EXPECT_FALSE(Cv().CodePageToWideFixed(abcd, 4, 437, out, 5, true));
    EXPECT_EQ(out[0], L'#');
}

struct ToCodePageCase {
    const char* what;
    std::wstring text;
    int codePage;
    bool ok;
    std::string out;
};

TEST(CodePageConverter, WideToCodePage)
{
    // Only the length ends wide input: {'a', 0, 'b'} gives three bytes, while the opposite
    // direction stops at a zero. A character missing from the page does not stop the conversion
    // either: {'a', 0x4E00, 'b'} gives "a?b", and only the false result tells that something was
    // replaced.
    const ToCodePageCase cases[] = {
        {"euro in 1251", Wide({0x20AC}), 1251, true, "\x88"},
        {"CJK has no byte", Wide({'a', 0x4E00, 'b'}), 1251, false, "a?b"},
        {"latin in 1252", Wide({'c', 0xE9, 0x0153}), 1252, true, "c\xE9\x9C"},
        {"default code page", Wide({0xE9}), 0xFFFF, true, "\xE9"},
        {"greek", Wide({0x03A9}), 1253, true, "\xD9"},
        {"zero unit kept", Wide({'a', 0, 'b'}), 1252, true, std::string("a\0b", 3)},
        // U+FFFD is an unmappable character, not the page's first undefined byte.
        {"replacement in 1252", Wide({0xFFFD}), 1252, false, "?"},
        {"replacement in 850", Wide({0xFFFD}), 850, false, "?"},
        {"beyond UCS-2", Wide({0x1F600}), 1252, false, "?"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        EXPECT_EQ(Cv().WideToCodePage(c.text.data(), static_cast<uint32_t>(c.text.size()),
                                      c.codePage, out, true),
                  c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    std::string out = "x";
    EXPECT_TRUE(Cv().WideToCodePage(L"ab", 2, 1252, out, false));
    EXPECT_EQ(out, "xab");
    // A null source is rejected before clearing, so the text from the previous call is still
    // there.
    EXPECT_FALSE(Cv().WideToCodePage(nullptr, 2, 1252, out, true));
    EXPECT_EQ(out, "xab");
}

TEST(CodePageConverter, WideToCodePageZ)
{
    std::string out = "x";
    EXPECT_TRUE(Cv().WideToCodePageZ(L"\u20ACa", out, false));
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
    // 'a' would become part of the escape.
    EXPECT_EQ(out, "x\x80"
                   "a");
    EXPECT_FALSE(Cv().WideToCodePageZ(L"\u4E00", out, true));
    EXPECT_EQ(out, "?");
}

TEST(CodePageConverter, WideToCodePageFixedIsNotSupported)
{
    uint8_t out[4] = {1, 2, 3, 4};
    // Two characters would fit into four bytes, but the call returns false and leaves the first
    // byte alone in spite of clear.
    EXPECT_FALSE(Cv().WideToCodePageFixed(L"ab", 2, 1252, out, 4, true));
    EXPECT_EQ(out[0], 1);
}

struct ConvertCase {
    const char* what;
    int from;
    Bytes bytes;
    int to;
    bool ok;
    std::string out;
};

TEST(CodePageConverter, ConvertCodePage)
{
    // The expected bytes follow the character, not the byte value: 0xE9 in 1252 is U+00E9, which
    // is 0x82 in 850. Byte 0x81 is undefined in 1252, so it ends as '?' with a false result, and
    // 'b' still follows. An unknown page on either side converts nothing, not even ASCII, but
    // unlike in WideToCodePage the output has been cleared.
    const ConvertCase cases[] = {
        {"1252 to 850", 1252, {'c', 0xE9, 0xFC}, 850, true, "c\x82\x81"},
        {"850 to 1252", 850, {0x82, 0x81}, 1252, true, "\xE9\xFC"},
        {"1251 to 1251", 1251, {0xC6, 0x88}, 1251, true, "\xC6\x88"},
        {"euro missing in 850", 1252, {'a', 0x80, 'b'}, 850, false, "a?b"},
        {"undefined source byte", 1252, {0x81, 'b'}, 1250, false, "?b"},
        {"stops at 0 byte", 1252, {'a', 0, 'b'}, 1252, true, "a"},
        {"unknown source", 437, {'a', 'b'}, 1252, false, ""},
        {"unknown target", 1252, {'a', 'b'}, 437, false, ""},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        EXPECT_EQ(Cv().ConvertCodePage(c.from, c.bytes.data(),
                                       static_cast<uint32_t>(c.bytes.size()), c.to, out, true),
                  c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

// The flag tells whether the UTF-8 was well formed, not whether each character had a byte: an
// unmapped character gives '?' and still returns true. Malformed input stops the conversion,
// returns false and keeps what came before it. The limit counts characters, so two 2-byte
// sequences use up a limit of 2, and reaching it is a success.
struct Utf8Case {
    const char* what;
    std::string utf8;
    int maxChars;
    int codePage;
    bool ok;
    std::string out;
};

// clang-format off
const Utf8Case kUtf8Cases[] = {
    {"latin", "caf\xC3\xA9", 10, 1252, true, "caf\xE9"},
    {"euro", "\xE2\x82\xAC", 10, 1252, true, "\x80"},
    {"limited", "caf\xC3\xA9", 2, 1252, true, "ca"},
    {"limit counts characters", "\xC3\xA9\xC3\xA9x", 2, 1252, true, "\xE9\xE9"},
    {"no room", "abc", 0, 1252, true, ""},
    {"cyrillic", "\xD0\x96", 10, 1251, true, "\xC6"},
    {"unmapped", "a\xE4\xB8\x80" "b", 10, 1252, true, "a?b"},
    {"above BMP", "\xF0\x9F\x98\x80", 10, 1252, true, "?"},
    {"overlong", "a\xC0\xAF" "b", 10, 1252, false, "a"},
    {"lone encoded high", "\xED\xA0\x80", 10, 1252, false, ""},
    {"lone encoded low", "a\xED\xB8\x80", 10, 1252, false, "a"},
    // A surrogate pair written unit by unit is one character.
    {"encoded pair", "a\xED\xA0\xBD\xED\xB8\x80" "b", 10, 1252, true, "a?b"},
    {"encoded pair counts once", "\xED\xA0\xBD\xED\xB8\x80" "bc", 2, 1252, true, "?b"},
    {"encoded high before another character", "\xED\xA0\xBD" "b", 10, 1252, false, ""},
    {"five-byte form", "\xF8\x88\x80\x80\x80", 10, 1252, false, ""},
};
// clang-format on

TEST(CodePageConverter, Utf8ToCodePage)
{
    for (const auto& c : kUtf8Cases) {
        std::string out = "x";
        EXPECT_EQ(Cv().Utf8ToCodePage(reinterpret_cast<const uint8_t*>(c.utf8.c_str()), out,
                                      c.maxChars, true, c.codePage),
                  c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    // Cut short by the terminator: nothing beyond it is read.
    std::string out;
    // 0xE2 opens a three-byte sequence whose last place holds the terminator. The 0xAC behind it
    // would complete the sequence for a reader that skipped the zero.
    const uint8_t cut[] = {'a', 0xE2, 0x82, 0x00, 0xAC};
    EXPECT_FALSE(Cv().Utf8ToCodePage(cut, out, 10, true));
    EXPECT_EQ(out, "a");
    // The first half of the pair is complete here, and the terminator stands where the second half
    // should begin.
    const uint8_t cutPair[] = {'a', 0xED, 0xA0, 0xBD, 0x00, 0xB8, 0x80};
    EXPECT_FALSE(Cv().Utf8ToCodePage(cutPair, out, 10, true));
    EXPECT_EQ(out, "a");
    // Without a page argument U+00E9 becomes 0xE9. The expected 'a' is left over from the call
    // above, so the order of these calls matters.
    EXPECT_TRUE(Cv().Utf8ToCodePage(reinterpret_cast<const uint8_t*>("\xC3\xA9"), out, 5, false));
    EXPECT_EQ(out, "a\xE9");
}

TEST(CodePageConverter, Utf8VectorToCodePage)
{
    for (const auto& c : kUtf8Cases) {
        std::string out = "x";
        // The vector holds no terminator, so the end of the input has to come from its size.
        const Bytes bytes(c.utf8.begin(), c.utf8.end());
        EXPECT_EQ(Cv().Utf8VectorToCodePage(bytes, out, c.maxChars, true, c.codePage), c.ok)
            << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
    std::string out;
    EXPECT_FALSE(Cv().Utf8VectorToCodePage({'a', 0xE2, 0x82}, out, 10, true));
    EXPECT_EQ(out, "a");
    // An encoded pair cut by the end of the vector.
    EXPECT_FALSE(Cv().Utf8VectorToCodePage({'a', 0xED, 0xA0, 0xBD, 0xED, 0xB8}, out, 10, true));
    EXPECT_EQ(out, "a");
    // An empty vector is valid input: the call succeeds and clears the 'a' left by the previous
    // one.
    EXPECT_TRUE(Cv().Utf8VectorToCodePage({}, out, 10, true));
    EXPECT_EQ(out, "");
}

TEST(CodePageConverter, CodePageToUtf8)
{
    // The stray first byte shows whether clear really empties the vector.
    std::vector<uint8_t> out{0x99};
    // The undefined 0x81 is written as EF BF BD, the UTF-8 form of U+FFFD, and the call still
    // succeeds.
    EXPECT_TRUE(Cv().CodePageToUtf8("a\x80\x81", out, true));
    EXPECT_EQ(out, (Bytes{'a', 0xE2, 0x82, 0xAC, 0xEF, 0xBF, 0xBD}));
    EXPECT_TRUE(Cv().CodePageToUtf8("\xC6", out, false, 1251));
    EXPECT_EQ(out, (Bytes{'a', 0xE2, 0x82, 0xAC, 0xEF, 0xBF, 0xBD, 0xD0, 0x96}));
    // clang-format off
    EXPECT_FALSE(Cv().CodePageToUtf8("a\x80" "b", out, true, 437));
    // With an unknown page the byte 0x80 is left out and the conversion goes on to 'b', whereas
    // CodePageToWide stops at such a byte.
    EXPECT_EQ(out, (Bytes{'a', 'b'}));
    // clang-format on
}

TEST(CodePageConverter, StringHelpers)
{
    EXPECT_EQ(CodePageToUtf8String("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(CodePageToUtf8String("\xC6", 1251), "\xD0\x96");
    // The result is the string itself, with no success flag, so null and empty text look the same
    // to the caller.
    EXPECT_EQ(CodePageToUtf8String(nullptr), "");
    std::string out = "x";
    EXPECT_TRUE(Utf8ToCodePageString("caf\xC3\xA9", out));
    EXPECT_EQ(out, "caf\xE9");
    EXPECT_TRUE(Utf8ToCodePageString("\xD0\x96", out, 1251));
    EXPECT_EQ(out, "\xC6");
    // The output is replaced, not appended to, and on malformed input it keeps the part before the
    // bad sequence.
    EXPECT_FALSE(Utf8ToCodePageString("a\xC0\xAF", out));
    EXPECT_EQ(out, "a");
}

}  // namespace
