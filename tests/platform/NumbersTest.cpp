/*
 * Runs the digit, decimal and hexadecimal text functions through tables of inputs and checks
 * results and output arguments. A narrow row is widened by Widen, so that the char and wchar_t
 * overloads, and often the pointer and string overloads, must agree on the same expectation.
 * Output variables start with a marker value, which shows whether a failing call wrote to them:
 * ParseDecimal and HexDigitChar leave the output alone, while HexDigitValue and ParseHex set it to
 * 0. SCOPED_TRACE names the row when a check in a loop fails.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The wide form of ASCII test text.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Table marker that selects the overloads without a count or length argument; it is not itself
// passed to them.
constexpr uint32_t kAll = 0xFFFFFFFFu;

// ---------------------------------------------------------------------------
// Digit tests

struct DigitCase {
    // Built with an explicit length where it holds a 0 byte, since construction from a plain
    // literal would stop there.
    std::string text;  // may hold a 0 byte: the pointer forms stop there
    uint32_t count;    // kAll: the forms without a count
    // Differs from digitsViaString just in rows with an embedded 0: for the characters 1, 2, 0, 3,
    // 4 the pointer forms see 2 digits and the string forms 4.
    uint32_t digitsViaPointer;
    uint32_t digitsViaString;
    // True for empty text as well, because no character breaks the rule.
    bool allViaPointer;
    bool allViaString;
};

// A count is an upper limit, not a promise about the length: 10 on "12" still gives 2. With count
// 4 on the characters 1, 2, 0, 3, 4 the string form looks at 1, 2, 0, 3 and finds 3 digits, while
// the pointer form stops after 2.
TEST(Digits, CountAndAllDigitsInEveryForm)
{
    // clang-format off
    const DigitCase cases[] = {
        {"", kAll, 0, 0, true, true},
        {"123", kAll, 3, 3, true, true},
        {"a1b2", kAll, 2, 2, false, false},
        {"12345", 3, 3, 3, true, true},
        {"12ab", 2, 2, 2, true, true},
        {"12", 10, 2, 2, true, true},
        {"12ab", 0, 0, 0, true, true},
        {std::string("12\0" "34", 5), kAll, 2, 4, true, false},
        {std::string("12\0" "34", 5), 4, 2, 3, true, false},
        // Code page 1252 superscript two and a byte with the sign bit set.
        {"\xB2\xB9" "1", kAll, 1, 1, false, false},
    };
    // clang-format on
    for (const DigitCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\" count " + std::to_string(c.count));
        // Where char is signed, Widen sign-extends bytes such as 0xB2, so the wide text then holds
        // a value far from 0xB2. Neither form may pass as a digit.
        const std::wstring wide = Widen(c.text);
        if (c.count == kAll) {
            EXPECT_EQ(CountDigits(c.text.c_str()), c.digitsViaPointer);
            EXPECT_EQ(CountDigits(wide.c_str()), c.digitsViaPointer);
            EXPECT_EQ(CountDigits(c.text), c.digitsViaString);
            EXPECT_EQ(CountDigits(wide), c.digitsViaString);
            EXPECT_EQ(IsAllDigits(c.text.c_str()), c.allViaPointer);
            EXPECT_EQ(IsAllDigits(wide.c_str()), c.allViaPointer);
            EXPECT_EQ(IsAllDigits(c.text), c.allViaString);
            EXPECT_EQ(IsAllDigits(wide), c.allViaString);
            // The expectation follows from the digit count, so empty text has no digits and is all
            // digits at once.
            EXPECT_EQ(HasNoDigits(c.text.c_str()), c.digitsViaPointer == 0);
            EXPECT_EQ(HasNoDigits(wide.c_str()), c.digitsViaPointer == 0);
            EXPECT_EQ(HasNoDigits(c.text), c.digitsViaString == 0);
            EXPECT_EQ(HasNoDigits(wide), c.digitsViaString == 0);
        } else {
            EXPECT_EQ(CountDigits(c.text.c_str(), c.count), c.digitsViaPointer);
            EXPECT_EQ(CountDigits(wide.c_str(), c.count), c.digitsViaPointer);
            EXPECT_EQ(CountDigits(c.text, c.count), c.digitsViaString);
            EXPECT_EQ(CountDigits(wide, c.count), c.digitsViaString);
            EXPECT_EQ(IsAllDigits(c.text.c_str(), c.count), c.allViaPointer);
            EXPECT_EQ(IsAllDigits(wide.c_str(), c.count), c.allViaPointer);
            EXPECT_EQ(IsAllDigits(c.text, c.count), c.allViaString);
            EXPECT_EQ(IsAllDigits(wide, c.count), c.allViaString);
            EXPECT_EQ(HasNoDigits(c.text.c_str(), c.count), c.digitsViaPointer == 0);
            EXPECT_EQ(HasNoDigits(wide, c.count), c.digitsViaString == 0);
        }
    }
}

// The casts pick the overload, since a bare nullptr does not say which character type is meant.
// Null behaves like "" in the table: zero digits, and both predicates true.
TEST(Digits, NullTextIsEmpty)
{
    EXPECT_EQ(CountDigits(static_cast<const char*>(nullptr)), 0u);
    // A non-zero count must not lead to a read through the null pointer.
    EXPECT_EQ(CountDigits(static_cast<const wchar_t*>(nullptr), 5), 0u);
    EXPECT_TRUE(IsAllDigits(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(HasNoDigits(static_cast<const wchar_t*>(nullptr)));
}

// Of the three characters only the last, an ASCII 3, counts, so a locale-style digit test would
// break this.
TEST(Digits, WideDigitsOfOtherScriptsDoNotCount)
{
    // Arabic-Indic and full-width digits are not decimal digits here.
    EXPECT_EQ(CountDigits(L"\u0661\uFF12"
                          L"3"),
              1u);
    EXPECT_FALSE(IsAllDigits(std::wstring(L"\u0661")));
}

// ---------------------------------------------------------------------------
// Decimal numbers

struct DecimalCase {
    const char* text;
    uint32_t length;  // kAll: the forms without a length
    bool ok;
    // Compared only when ok is true. The 0 in failing rows is a filler, because a failed parse
    // must keep the old output.
    int32_t value;
};

// The limit is on the value, not on the number of characters: a long run of zeros before 42
// parses, while 2147483648 fails and -2147483648 passes. A length counts the sign too, so "-05"
// with 2 reads "-0" and gives 0. "99999999999" with 9 gives 999999999, but with 10 it gives
// 9999999999, which is out of range.
TEST(ParseDecimal, Table)
{
    // clang-format off
    const DecimalCase cases[] = {
        {"0", kAll, true, 0},
        {"-0", kAll, true, 0},
        {"007", kAll, true, 7},
        {"00", kAll, true, 0},
        {"42", kAll, true, 42},
        {"-42", kAll, true, -42},
        {"2147483647", kAll, true, 2147483647},
        {"-2147483648", kAll, true, INT32_MIN},
        {"0000000000000000000000000000000000000000042", kAll, true, 42},
        {"12a", kAll, false, 0},
        {"", kAll, false, 0},
        {"-", kAll, false, 0},          // a lone sign is no number
        {"2147483648", kAll, false, 0},  // past the signed 32-bit range
        {"-2147483649", kAll, false, 0},
        {"4294967295", kAll, false, 0},
        {"4294967296", kAll, false, 0},
        {"99999999999999999999999999999999", kAll, false, 0},
        {"+5", kAll, false, 0},
        {" 5", kAll, false, 0},
        {"5 ", kAll, false, 0},
        {"5-", kAll, false, 0},
        {"--5", kAll, false, 0},
        // With a length: the value comes from the first characters, but the
        // whole text must still be digits.
        {"12345", 3, true, 123},
        {"12345", 0, false, 0},
        {"12", 10, true, 12},
        {"123ab", 3, false, 0},
        {"-5", 1, false, 0},  // only the sign lies within the length
        {"-05", 2, true, 0},
        {"00012", 3, true, 0},
        {"99999999999", 10, false, 0},
        {"99999999999", 9, true, 999999999},
    };
    // clang-format on
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" length " + std::to_string(c.length));
        const std::wstring wide = Widen(c.text);
        // Matches no value in the table, so a successful call that forgot to write would also be
        // caught.
        const int32_t untouched = 0x5A5A5A5A;
        const int32_t expected = c.ok ? c.value : untouched;
        int32_t narrowOut = untouched, wideOut = untouched;
        if (c.length == kAll) {
            EXPECT_EQ(ParseDecimal(c.text, narrowOut), c.ok);
            EXPECT_EQ(ParseDecimal(wide.c_str(), wideOut), c.ok);
            EXPECT_EQ(narrowOut, expected);
            EXPECT_EQ(wideOut, expected);
            // Each overload gets its own variable, so a write by one cannot hide a missing write
            // by another.
            int32_t stringOut = untouched, wstringOut = untouched;
            EXPECT_EQ(ParseDecimal(std::string(c.text), stringOut), c.ok);
            EXPECT_EQ(ParseDecimal(wide, wstringOut), c.ok);
            EXPECT_EQ(stringOut, expected);
            EXPECT_EQ(wstringOut, expected);
        } else {
            EXPECT_EQ(ParseDecimal(c.text, c.length, narrowOut), c.ok);
            EXPECT_EQ(ParseDecimal(wide.c_str(), c.length, wideOut), c.ok);
            EXPECT_EQ(narrowOut, expected);
            EXPECT_EQ(wideOut, expected);
        }
    }
}

// Unlike CountDigits and ParseHex, whose string forms go on past a 0 character, the string form
// here ends at it, so "12", 0, "x" parses as 12.
TEST(ParseDecimal, NullTextAndEmbeddedZero)
{
    // Stays 9 through both null calls, which shows that a null text fails without writing, with or
    // without a length.
    int32_t out = 9;
    EXPECT_FALSE(ParseDecimal(static_cast<const char*>(nullptr), out));
    EXPECT_FALSE(ParseDecimal(static_cast<const wchar_t*>(nullptr), 3, out));
    EXPECT_EQ(out, 9);
    // A string form stops at a 0 character like the pointer forms.
    EXPECT_TRUE(ParseDecimal(std::string("12\0"
                                         "x",
                                         4),
                             out));
    EXPECT_EQ(out, 12);
}

TEST(FormatDecimal, Table)
{
    // INT32_MIN is the hard row: its magnitude, 2147483648, does not fit in int32_t, so negating
    // the value first would overflow.
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {1000, "1000"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The old content must vanish, as the default is to replace the string; passing true as
        // the third argument appends instead.
        std::string narrow = "old";
        std::wstring wide = L"old";
        FormatDecimal(c.value, narrow);
        FormatDecimal(c.value, wide);
        EXPECT_EQ(narrow, c.text);
        EXPECT_EQ(wide, Widen(c.text));

        std::string appended = "n=";
        FormatDecimal(c.value, appended, true);
        EXPECT_EQ(appended, std::string("n=") + c.text);

        // Starts at 1, which no row uses, so the round trip passes only if ParseDecimal really
        // wrote the value.
        int32_t back = 1;
        EXPECT_TRUE(ParseDecimal(narrow, back));
        EXPECT_EQ(back, c.value);
    }
}

// ---------------------------------------------------------------------------
// Hexadecimal numbers

TEST(HexDigits, ValueOfEachCharacter)
{
    // The rejected characters include the direct neighbours of the three accepted ranges, such as
    // '/' and ':' around the digits. 0xC1 is 'A' with the top bit set, so code that masked to 7
    // bits would wrongly accept it.
    const struct {
        char c;
        bool ok;
        int32_t value;
    } cases[] = {
        {'0', true, 0},  {'9', true, 9},  {'A', true, 10}, {'F', true, 15},  {'a', true, 10},
        {'f', true, 15}, {'/', false, 0}, {':', false, 0}, {'@', false, 0},  {'G', false, 0},
        {'`', false, 0}, {'g', false, 0}, {' ', false, 0}, {'\0', false, 0}, {'\xC1', false, 0},
    };
    for (const auto& c : cases) {
        // The cast keeps the number positive, so 0xC1 is reported as 193.
        SCOPED_TRACE(std::string("char ") + std::to_string(static_cast<unsigned char>(c.c)));
        int32_t narrow = 77, wide = 77;
        EXPECT_EQ(HexDigitValue(c.c, narrow), c.ok);
        // Going through unsigned char gives 0x00C1; a direct cast could sign-extend it.
        EXPECT_EQ(HexDigitValue(static_cast<wchar_t>(static_cast<unsigned char>(c.c)), wide), c.ok);
        EXPECT_EQ(narrow, c.value);
        EXPECT_EQ(wide, c.value);
    }
    int32_t v = 77;
    EXPECT_FALSE(HexDigitValue(L'\uFF21', v));  // full-width A
    EXPECT_EQ(v, 0);
}

// Digits above 9 come out in upper case, whereas HexDigitValue accepts both cases.
TEST(HexDigits, CharOfEachValue)
{
    const char expected[] = "0123456789ABCDEF";
    for (uint32_t v = 0; v < 16; ++v) {
        char narrow = '?';
        wchar_t wide = L'?';
        EXPECT_TRUE(HexDigitChar(v, narrow));
        EXPECT_TRUE(HexDigitChar(v, wide));
        EXPECT_EQ(narrow, expected[v]);
        EXPECT_EQ(wide, static_cast<wchar_t>(expected[v]));
    }
    // 16 is the first value past the range. The '?' must survive, so a caller can rely on its old
    // character after a failure.
    char narrow = '?';
    wchar_t wide = L'?';
    EXPECT_FALSE(HexDigitChar(16, narrow));
    EXPECT_FALSE(HexDigitChar(0xFFFFFFFFu, wide));
    EXPECT_EQ(narrow, '?');
    EXPECT_EQ(wide, L'?');
}

// Before the digits the parser accepts an optional 0, a run of x and then a run of X, which is why
// "0xx10" gives 16 and "Xx5" fails. A prefix without digits fails. Leading zeros do not use up the
// eight digits a 32-bit value can have, but "123456789" has nine and fails.
TEST(ParseHex, Table)
{
    const struct {
        std::string text;
        bool ok;
        // Checked in failing rows too, where the output must have become 0.
        uint32_t value;
    } cases[] = {
        {"0x1F", true, 31},
        {"0X00FF", true, 255},
        {"0", true, 0},
        {"0x", false, 0},
        {"123456789", false, 0},
        {"12345678", true, 0x12345678u},
        {"ffffffff", true, 0xFFFFFFFFu},
        {"0x0", true, 0},
        {"0000000000000", true, 0},
        {"00000000000001", true, 1},
        {"", false, 0},
        {"x", false, 0},
        {"X", false, 0},
        {"xX5", true, 5},
        {"0xx10", true, 16},
        {"Xx5", false, 0},  // the x run comes before the X run
        {"0x1G", false, 0},
        {"0x 1", false, 0},
        {"-1", false, 0},
        {std::string("1\0"
                     "2",
                     3),
         false, 0},  // the string's own characters count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        const std::wstring wide = Widen(c.text);
        uint32_t a = 99, b = 99;
        EXPECT_EQ(ParseHex(c.text, a), c.ok);
        EXPECT_EQ(ParseHex(wide, b), c.ok);
        EXPECT_EQ(a, c.value);
        EXPECT_EQ(b, c.value);
        // A pointer form would end at the 0 byte and see just "1", so the row's expectation holds
        // for the string forms alone.
        if (c.text.find('\0') == std::string::npos) {
            uint32_t p = 99, q = 99;
            EXPECT_EQ(ParseHex(c.text.c_str(), p), c.ok);
            EXPECT_EQ(ParseHex(wide.c_str(), q), c.ok);
            EXPECT_EQ(p, c.value);
            EXPECT_EQ(q, c.value);
        }
    }
    uint32_t out = 99;
    EXPECT_FALSE(ParseHex(static_cast<const char*>(nullptr), out));
    EXPECT_EQ(out, 0u);
}

// Text is read in pairs from offset, and bytes are written as they are decoded. A bad pair
// therefore returns false but leaves earlier bytes in place: "0A1G" has already stored 0x0A. An
// offset at or past the end is a success with nothing written.
TEST(HexTextToBytes, Table)
{
    const struct {
        std::string text;
        uint32_t offset;
        uint32_t maxBytes;
        bool ok;
        std::vector<uint8_t> written;
    } cases[] = {
        {"0A1b", 0, 4, true, {0x0A, 0x1B}},
        {"0A1b", 0, 1, true, {0x0A}},
        {"0AZZ", 0, 1, true, {0x0A}},  // characters past maxBytes are not looked at
        {"x0A1B", 1, 4, true, {0x0A, 0x1B}},
        {"0A1", 0, 4, true, {0x0A}},  // an odd character is not a pair
        {"0A1G", 0, 4, false, {0x0A}},
        {"G0", 0, 4, false, {}},
        {"0A", 2, 4, true, {}},
        {"0A", 99, 4, true, {}},
        {"", 0, 4, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\" offset " + std::to_string(c.offset));
        for (int form = 0; form < 2; ++form) {
            uint8_t out[6];
            // No row expects 0xEE, so the fill exposes a write behind the expected bytes,
            // including the two bytes beyond the largest maxBytes.
            std::memset(out, 0xEE, sizeof out);
            const bool ok = form == 0 ? HexTextToBytes(c.text, c.offset, out, c.maxBytes)
                                      : HexTextToBytes(Widen(c.text), c.offset, out, c.maxBytes);
            EXPECT_EQ(ok, c.ok);
            for (size_t i = 0; i < c.written.size(); ++i) EXPECT_EQ(out[i], c.written[i]);
            for (size_t i = c.written.size(); i < sizeof out; ++i)
                EXPECT_EQ(out[i], 0xEE) << "byte " << i;
        }
    }
}

TEST(FormatHex, Table)
{
    const struct {
        uint32_t value;
        // 0 picks the shortest even number of digits, at least two, so 0x123 becomes "0123". Other
        // values fix the width: 3 keeps the lowest digits of 0xABCDEF, "DEF", and 8 pads 1 with
        // zeros. Widths above 8 act as 8.
        uint32_t digits;
        const char* text;
    } cases[] = {
        {0x123, 0, "0123"},
        {0, 0, "00"},
        {0xABCDEF, 3, "DEF"},
        {0xFF, 0, "FF"},
        {0x100, 0, "0100"},
        {0x10000, 0, "010000"},
        {0x12345678, 0, "12345678"},
        {0xABC, 1, "C"},
        {0x1, 8, "00000001"},
        {0x1, 9, "00000001"},
        {0xDEADBEEF, 100, "DEADBEEF"},
        {0xabcdef, 6, "ABCDEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string narrow = "old";
        std::wstring wide = L"old";
        FormatHex(c.value, narrow, c.digits);
        FormatHex(c.value, wide, c.digits);
        EXPECT_EQ(narrow, c.text);
        EXPECT_EQ(wide, Widen(c.text));
    }
    // With the append flag the text before it stays, and the width of 4 covers just the new
    // digits, not the "0x".
    std::string appended = "0x";
    FormatHex(0x1F, appended, 4, true);
    EXPECT_EQ(appended, "0x001F");
}

}  // namespace
