/*
 * Tests CStrBuf, a character string that either owns its storage and grows on demand, or writes
 * into an external buffer of the caller and cuts what does not fit. Many tests are tables: a loop
 * names the row with SCOPED_TRACE, builds the strings the row needs, runs the operation and
 * compares text, return value or capacity. ExpectText is the common end of these paths and checks
 * the content together with the length and capacity rules. The tests share only helpers and
 * constants, no mutable state, so they can run in any order.
 */
#include "platform/StrBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Plays several parts in the tables below: the "not found" answer, a position beyond the end, a
// count meaning "all the rest", and in InsertTable a marker that picks the method.
constexpr uint32_t npos = CStrBuf::npos;

// Takes the length from the string and not from a terminator, so a stray zero byte inside the
// counted text shows up as a difference.
std::string Text(const CStrBuf& s) { return std::string(s.GetBuffer(), s.GetLength()); }

// The content is what the terminator says it is.
void ExpectText(const CStrBuf& s, const std::string& expected)
{
    EXPECT_EQ(Text(s), expected);
    EXPECT_EQ(std::strlen(s.GetBuffer()), s.GetLength());
    // The capacity counts the terminator, so the length must stay strictly below it: "hello" has
    // length 5 and needs a capacity of at least 6.
    EXPECT_LT(s.GetLength(), s.GetCapacity());
}

// ---------------------------------------------------------------------------
// Construction

TEST(StrBuf, OwnedConstructorsAllocateExactly)
{
    const CStrBuf hello("hello", 0);
    // The capacity is the text length plus the terminator plus the spare passed last: "abc" with 2
    // spare gives 3 + 1 + 2 = 6. A counted text reserves for the count even when the text is
    // shorter, so "ab" counted as 5 with 1 spare gives 5 + 1 + 1 = 7. Null counts as an empty
    // text, and a requested capacity of 0 still yields 1 for the terminator.
    const struct {
        const char* name;
        CStrBuf s;
        const char* text;
        uint32_t capacity;
    } cases[] = {
        {"capacity 0", CStrBuf(0u), "", 1},
        {"capacity 10", CStrBuf(10u), "", 10},
        {"char", CStrBuf('x', 3), "x", 5},
        {"text", CStrBuf("abc", 2), "abc", 6},
        {"null text", CStrBuf(static_cast<const char*>(nullptr), 2), "", 3},
        {"copy", CStrBuf(hello, 4), "hello", 10},
        {"copy without spare", CStrBuf(hello), "hello", 6},
        {"counted", CStrBuf("abcdef", 3, 2), "abc", 6},
        {"counted past the text", CStrBuf("ab", 5, 1), "ab", 7},
        {"counted null", CStrBuf(static_cast<const char*>(nullptr), 4, 0), "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectText(c.s, c.text);
        EXPECT_EQ(c.s.GetCapacity(), c.capacity);
        EXPECT_FALSE(c.s.IsExternal());
    }
}

// Records holding strings can be value-initialised like any aggregate.
struct NamedRecord {
    int id;
    CStrBuf name;
};

TEST(StrBuf, DefaultIsEmptyOwnedOfCapacityOne)
{
    // Empty braces initialise name from an empty list, so this compiles only while CStrBuf has a
    // default constructor that is not explicit.
    NamedRecord record{};
    EXPECT_EQ(record.name.GetLength(), 0u);
    EXPECT_EQ(record.name.GetCapacity(), 1u);
    EXPECT_FALSE(record.name.IsExternal());
    EXPECT_STREQ(record.name.GetBuffer(), "");
}

TEST(StrBuf, ExternalConstructorsCutToTheBuffer)
{
    // One array for each row: all four strings are alive at once, and a shared buffer would hold
    // only the text written last.
    char a[8], b[4], c[3], d[8];
    const CStrBuf hello("hello", 0);
    const struct {
        const char* name;
        // Must be constructed in place from the row's initialiser. Copying an external string
        // gives an owned one, as CopyAndAssignment checks, and then the buffer and IsExternal
        // checks below would fail.
        CStrBuf s;
        const char* buffer;
        const char* text;
        uint32_t capacity;
    } cases[] = {
        {"text cut", CStrBuf(a, 8, "0123456789"), a, "0123456", 8},
        {"char", CStrBuf(b, 4, 'q'), b, "q", 4},
        {"copy cut", CStrBuf(c, 3, hello), c, "he", 3},
        {"null text", CStrBuf(d, 8, static_cast<const char*>(nullptr)), d, "", 8},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        ExpectText(x.s, x.text);
        // Comparing addresses proves that the string works in the caller's array and not in a copy
        // with equal text.
        EXPECT_EQ(x.s.GetBuffer(), x.buffer);
        EXPECT_EQ(x.s.GetCapacity(), x.capacity);
        EXPECT_TRUE(x.s.IsExternal());
    }
}

TEST(StrBuf, ExternalOverTextMeasuresOnlyInsideTheBuffer)
{
    char fits[10] = "hello";
    // With the size first, the constructor adopts the text already in the buffer; with the buffer
    // first, as in the test above, it writes a new text into it.
    CStrBuf a(10, fits);
    ExpectText(a, "hello");
    EXPECT_TRUE(a.IsExternal());

    char exact[8] = "hello";
    CStrBuf b(5, exact);  // five characters in five bytes: cut in place
    ExpectText(b, "hell");
    // The size of 5 includes the terminator, so only four characters can stay and the 'o' at index
    // 4 is overwritten with zero. Index 5 lies outside the stated size and keeps the zero of the
    // literal.
    EXPECT_EQ(exact[4], '\0');
    EXPECT_EQ(exact[5], '\0');

    // No terminator anywhere in the buffer: the scan must stop at its end.
    char* raw = new char[4]{'a', 'b', 'c', 'd'};
    {
        // The inner scope ends the string before raw is freed, because c refers to the array
        // without owning it. The array has exactly four bytes, so a scan that looked for a fifth
        // would leave the allocation.
        CStrBuf c(4, raw);
        ExpectText(c, "abc");
        EXPECT_EQ(raw[3], '\0');
    }
    // The test still owns the array here. If the destructor of an external string released its
    // buffer, this would be a second delete.
    delete[] raw;
}

TEST(StrBuf, ExternalWithoutUsableBufferHoldsNothing)
{
    char buf[4] = "abc";
    // Three ways to end up without room: no buffer at all, a size of 0 with a text to store, and a
    // size of 0 over a text that is already there.
    CStrBuf nullBuffer(static_cast<char*>(nullptr), 10, "text");
    CStrBuf zeroSize(buf, 0, "text");
    CStrBuf zeroOverText(0, buf);
    for (CStrBuf* s : {&nullBuffer, &zeroSize, &zeroOverText}) {
        // ExpectText also wants the length below the capacity and a readable terminator, so even
        // these strings must report a capacity of at least 1 and return a valid pointer to an
        // empty text.
        ExpectText(*s, "");
        EXPECT_TRUE(s->IsExternal());
        s->Assign("more");
        EXPECT_EQ(s->Insert("x", 0), 0u);
        EXPECT_EQ(s->InsertChar('y', 0), 0u);
        s->AppendHex32(0x1234);
        // There is no room for the error text that a failed Format otherwise leaves, so the string
        // stays empty and only the return value tells of the failure.
        EXPECT_EQ(s->Format(50, "%d", 12345), -1);
        ExpectText(*s, "");
    }
    EXPECT_STREQ(buf, "abc");  // the caller's bytes were never touched
}

TEST(StrBuf, CopyAndAssignment)
{
    char buf[6];
    CStrBuf external(buf, 6, "abc");
    // Copy construction does not inherit the external buffer: the copy gets its own storage, so it
    // can later grow for the longer text while the original is cut to five characters.
    CStrBuf copy(external);
    EXPECT_FALSE(copy.IsExternal());
    ExpectText(copy, "abc");

    CStrBuf longer("a much longer text", 0);
    external = longer;  // an external string keeps its buffer and cuts
    EXPECT_EQ(external.GetBuffer(), buf);
    ExpectText(external, "a muc");

    copy = longer;
    ExpectText(copy, "a much longer text");
    CStrBuf& same = copy;
    // Self-assignment must leave the text intact. An implementation that dropped the old storage
    // before reading the source would lose it here.
    copy = same;
    ExpectText(copy, "a much longer text");
}

// ---------------------------------------------------------------------------
// Growth

TEST(StrBuf, ReserveAddsTwentyWhenShortByLess)
{
    // The extra 20 are added to the size needed, not to the old capacity: 7 characters need 8, and
    // 8 + 20 = 28. The third and fourth rows sit on either side of the limit. Needing 25 with 5 is
    // 20 short and gives exactly 25, whereas needing 24 is 19 short and gives 44, so the shorter
    // text ends up with the larger buffer.
    const struct {
        uint32_t capacity;
        const char* assigned;
        uint32_t grownTo;
    } cases[] = {
        // clang-format off
        {5, "1234567", 28},                    // needs 8: 3 short, 20 are added
        {5, "1234", 5},                        // fits
        {5, "123456789012345678901234", 25},   // 20 short: exactly what is needed
        {5, "12345678901234567890123", 44},    // 19 short: 20 more
        {1, "", 1},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assigned);
        CStrBuf s(c.capacity);
        s.Assign(c.assigned);
        ExpectText(s, c.assigned);
        EXPECT_EQ(s.GetCapacity(), c.grownTo);
    }
}

TEST(StrBuf, ReserveKeepsTextOnlyWhenAsked)
{
    CStrBuf kept("abc", 0);
    // The capacity was 4, so 100 is 96 short and is taken exactly, without the extra 20.
    kept.Reserve(100, true);
    EXPECT_EQ(kept.GetCapacity(), 100u);
    ExpectText(kept, "abc");

    CStrBuf dropped("abc", 0);
    // Needing 10 with a capacity of 4 is 6 short, hence 10 + 20 = 30. With false, growing also
    // empties the string, so callers that still need the text must pass true.
    dropped.Reserve(10, false);
    EXPECT_EQ(dropped.GetCapacity(), 30u);
    ExpectText(dropped, "");

    CStrBuf roomy(50u);
    roomy.Assign("xyz");
    roomy.Reserve(10, false);  // already large enough: nothing happens
    EXPECT_EQ(roomy.GetCapacity(), 50u);
    ExpectText(roomy, "xyz");

    char buf[4];
    CStrBuf external(buf, 4, "ab");
    // An external string cannot grow. Reserve leaves it as it is and reports nothing, so the
    // capacity has to be read afterwards to learn the real room.
    external.Reserve(100, true);
    EXPECT_EQ(external.GetCapacity(), 4u);
    EXPECT_EQ(external.GetBuffer(), buf);
}

TEST(StrBuf, ExternalAssignmentIsCut)
{
    char buf[8];
    CStrBuf s(buf, 8, "");
    s.Assign("0123456789");
    ExpectText(s, "0123456");
    s.Assign('z');
    ExpectText(s, "z");
    // Assigning the zero character gives an empty string, not a string of length 1 that holds a
    // zero.
    s.Assign('\0');
    ExpectText(s, "");
}

// ---------------------------------------------------------------------------
// Editing

TEST(StrBuf, InsertTable)
{
    // The return value is the index just behind the inserted text, ready to be the position of a
    // following insertion: "XY" at 1 returns 3. A position past the end is clamped to the length,
    // so null text at 9 in "abc" returns 3. InsertN takes at most the characters the text has,
    // which is why a count of 9 on "XYZ" inserts three and returns 4.
    const struct {
        const char* initial;
        const char* text;
        uint32_t count;  // npos: Insert, else InsertN
        uint32_t at;
        const char* result;
        uint32_t returned;
    } cases[] = {
        // clang-format off
        {"abc", "XY", npos, 0, "XYabc", 2},
        {"abc", "XY", npos, 1, "aXYbc", 3},
        {"abc", "XY", npos, 3, "abcXY", 5},
        {"abc", "XY", npos, npos, "abcXY", 5},
        {"abc", "XY", npos, 99, "abcXY", 5},
        {"abc", "", npos, 1, "abc", 1},
        {"abc", nullptr, npos, 9, "abc", 3},
        {"", "XY", npos, 5, "XY", 2},
        {"abc", "XYZ", 2, 1, "aXYbc", 3},
        {"abc", "XYZ", 9, 1, "aXYZbc", 4},
        {"abc", "XYZ", 0, 1, "abc", 1},
        // clang-format on
    };
    for (const auto& c : cases) {
        // Null is replaced for the trace because appending a null pointer to a std::string is
        // undefined.
        SCOPED_TRACE(std::string(c.initial) + " + " + (c.text ? c.text : "(null)") + " at " +
                     std::to_string(c.at));
        // No spare room, so the rows that insert something also go through a reallocation that
        // must keep the old text.
        CStrBuf s(c.initial, 0);
        const uint32_t returned =
            c.count == npos ? s.Insert(c.text, c.at) : s.InsertN(c.text, c.count, c.at);
        ExpectText(s, c.result);
        EXPECT_EQ(returned, c.returned);
    }
}

TEST(StrBuf, InsertCharTable)
{
    // As with Insert, the result is the index behind the new character. Zero is not inserted but
    // ends the string at the position, which is then returned. At npos the position is clamped to
    // the length 3, where the text ends anyway, so nothing is lost.
    const struct {
        char c;
        uint32_t at;
        const char* result;
        uint32_t returned;
    } cases[] = {
        // clang-format off
        {'X', 0, "Xabc", 1},
        {'X', 1, "aXbc", 2},
        {'X', npos, "abcX", 4},
        {'\0', 1, "a", 1},  // 0 cuts the string
        {'\0', 0, "", 0},
        {'\0', npos, "abc", 3},
        // clang-format on
    };
    for (const auto& c : cases) {
        // Built with a count so that the zero character also becomes a string of length 1.
        SCOPED_TRACE(std::string(1, c.c) + " at " + std::to_string(c.at));
        CStrBuf s("abc", 0);
        EXPECT_EQ(s.InsertChar(c.c, c.at), c.returned);
        ExpectText(s, c.result);
    }
}

TEST(StrBuf, InsertIntoExternalIsCutToTheRoomLeft)
{
    char buf[6];
    CStrBuf s(buf, 6, "abc");
    // Six bytes hold five characters and "abc" uses three, so only "XY" goes in. The new text is
    // cut, not the tail "bc", and the return value 1 + 2 = 3 counts what was really inserted.
    EXPECT_EQ(s.Insert("XYZ", 1), 3u);
    ExpectText(s, "aXYbc");
    // The buffer is full now. Insertions change nothing and return their own position, with 99
    // clamped to the length 5.
    EXPECT_EQ(s.Insert("more", 0), 0u);
    EXPECT_EQ(s.InsertChar('Q', 2), 2u);
    EXPECT_EQ(s.InsertChar('Q', 99), 5u);
    ExpectText(s, "aXYbc");
    EXPECT_EQ(s.GetBuffer(), buf);
}

TEST(StrBuf, InsertingItsOwnTextWorksOnACopy)
{
    CStrBuf s("abc", 0);  // no spare room: the insertion reallocates
    // The argument points into the string's own storage, which this insertion replaces. The source
    // has to survive until it is copied: "a" + "abc" + "bc".
    EXPECT_EQ(s.Insert(s.GetBuffer(), 1), 4u);
    ExpectText(s, "aabcbc");

    CStrBuf t("hello", 0);
    // Making room at the front moves the very characters that are to be inserted. Reading them
    // after the move would pick up the wrong ones instead of "lo".
    t.InsertN(t.GetBuffer() + 3, 2, 0);
    ExpectText(t, "lohello");

    CStrBuf u("abcdef", 0);
    // Source and destination overlap here, with the text moving two places towards the front.
    u.Assign(u.GetBuffer() + 2);
    ExpectText(u, "cdef");
}

TEST(StrBuf, DeleteTable)
{
    // A count that runs past the end is cut to what is there, so 10 from index 4 removes only
    // "ef". A position at or behind the length, such as 6 or 99, removes nothing.
    const struct {
        uint32_t at, count;
        const char* result;
    } cases[] = {
        {2, 2, "abef"},   {0, 1, "bcdef"},   {4, 10, "abcd"},  {0, npos, ""},
        {6, 1, "abcdef"}, {99, 1, "abcdef"}, {3, 0, "abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + "," + std::to_string(c.count));
        CStrBuf s("abcdef", 0);
        s.Delete(c.at, c.count);
        ExpectText(s, c.result);
    }
}

TEST(StrBuf, CaseAndTrim)
{
    // Only ASCII letters change case. Bytes above 0x7F are left alone whatever letter a code page
    // would assign to them.
    CStrBuf upper("aBc1z\xE4", 0);  // a-umlaut stays as it is
    upper.ToUpper();
    ExpectText(upper, "ABC1Z\xE4");
    CStrBuf lower("AbC1Z\xC4", 0);
    lower.ToLower();
    ExpectText(lower, "abc1z\xC4");

    const struct {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"ab", "ab", "ab", "ab"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},  // only the blank is trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // The trims edit in place, so each of the three gets a fresh string of its own.
        CStrBuf l(c.text, 0), r(c.text, 0), b(c.text, 0);
        l.TrimLeft();
        r.TrimRight();
        b.Trim();
        ExpectText(l, c.left);
        ExpectText(r, c.right);
        ExpectText(b, c.both);
    }
}

// ---------------------------------------------------------------------------
// Searching and extracting

TEST(StrBuf, FindCharTable)
{
    const CStrBuf s("abcabc", 0);
    // The start index itself takes part in the search in both directions: 'b' from 1 is found at
    // 1. Searching backwards clamps a start behind the end, so 'a' from 100 is found at 3, while
    // searching forwards from the length or beyond finds nothing. The terminator does not count as
    // content, so '\0' is not found.
    const struct {
        bool reverse;
        char c;
        uint32_t from;
        uint32_t found;
    } cases[] = {
        // clang-format off
        {false, 'b', 0, 1}, {false, 'b', 1, 1}, {false, 'b', 2, 4}, {false, 'z', 0, npos}, {false, 'a', 6, npos},
        {false, 'a', npos, npos}, {false, '\0', 0, npos},
        {true, 'b', npos, 4}, {true, 'b', 3, 1}, {true, 'a', 100, 3}, {true, 'c', 1, npos}, {true, 'a', 0, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reverse ? "reverse " : "") + c.c + " from " +
                     std::to_string(c.from));
        EXPECT_EQ(c.reverse ? s.ReverseFind(c.c, c.from) : s.Find(c.c, c.from), c.found);
    }
    const CStrBuf empty("", 0);
    EXPECT_EQ(empty.Find('a'), npos);
    EXPECT_EQ(empty.ReverseFind('a'), npos);
}

TEST(StrBuf, FindStrTable)
{
    // Empty and null text match everywhere, so the first match is at 0 and the last at the length,
    // 3 for "abc". Matches may overlap: "aa" in "aaa" is found at 0 and, from the back, at 1.
    // Without ignoreCase the capital H hides the first word, leaving 6 for both searches.
    const struct {
        const char* s;
        const char* text;
        bool ignoreCase;
        uint32_t first;
        uint32_t last;
    } cases[] = {
        {"Hello hello", "hello", false, 6, 6},
        {"Hello hello", "hello", true, 0, 6},
        {"Hello hello", "HELLO", false, npos, npos},
        {"hello hello", "ll", false, 2, 8},
        {"abc", "abc", false, 0, 0},  // the whole string
        {"abc", "abcd", false, npos, npos},
        {"abc", "", false, 0, 3},
        {"abc", nullptr, false, 0, 3},
        {"", "", false, 0, 0},
        {"", "a", false, npos, npos},
        {"x\xC4y", "\xE4", true, npos, npos},  // case folding is ASCII only
        {"aaa", "aa", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + (c.text ? c.text : "(null)"));
        const CStrBuf s(c.s, 0);
        EXPECT_EQ(s.FindStr(c.text, c.ignoreCase), c.first);
        EXPECT_EQ(s.ReverseFindStr(c.text, c.ignoreCase), c.last);
    }
}

TEST(StrBuf, MidTable)
{
    const CStrBuf s("abcdef", 0);
    const struct {
        uint32_t start, count;
        const char* result;
    } cases[] = {
        {1, 3, "bcd"}, {4, 10, "ef"}, {0, npos, "abcdef"}, {6, 1, ""}, {npos, 5, ""}, {2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.count));
        // Starts with other text so that an empty result must really clear the target and not
        // merely leave it alone.
        CStrBuf out("old", 0);
        s.Mid(out, c.start, c.count);
        ExpectText(out, c.result);
        ExpectText(s.Mid(c.start, c.count), c.result);
    }
}

TEST(StrBuf, MidIntoItselfAndIntoExternal)
{
    CStrBuf s("abcdef", 0);
    // Source and target are the same object, so the part has to be taken out before the target is
    // overwritten.
    s.Mid(s, 2, 3);
    ExpectText(s, "cde");

    char buf[3];
    CStrBuf out(buf, 3, "");
    // The temporary source lives until the end of this statement, which is long enough. Four
    // characters are asked for, but three bytes keep only "bc" and the terminator.
    CStrBuf("abcdef", 0).Mid(out, 1, 4);
    ExpectText(out, "bc");
}

TEST(StrBuf, BetweenTable)
{
    // A zero for open starts at the beginning of the string and a zero for close runs to its end.
    // The two failures differ: a missing open gives an empty result, a missing close gives
    // everything after the open. The search for close begins behind the open, so in "a]b[c]" the
    // first bracket is passed over.
    const struct {
        const char* s;
        char open, close;
        const char* result;
    } cases[] = {
        // clang-format off
        {"key=[value]", '[', ']', "value"},
        {"key=[value]", 0, '=', "key"},
        {"key=[value]", '=', 0, "[value]"},
        {"key=[value]", '(', ')', ""},      // open missing
        {"key=[value]", '[', ')', "value]"},  // close missing: to the end
        {"a]b[c]", '[', ']', "c"},           // a close before the open does not count
        {"[]", '[', ']', ""},
        {"ab", 'b', 0, ""},
        {"abc", 0, 0, "abc"},
        {"abc", 0, 'a', ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " " + (c.open ? c.open : '0') + (c.close ? c.close : '0'));
        const CStrBuf s(c.s, 0);
        CStrBuf out("old", 0);
        s.Between(out, c.open, c.close);
        ExpectText(out, c.result);
        ExpectText(s.Between(c.open, c.close), c.result);
    }
}

TEST(StrBuf, CopyOutTable)
{
    const CStrBuf s("abcdef", 0);
    const struct {
        uint32_t start, count;
        // Built with explicit lengths because the expected bytes contain zeros, which would
        // otherwise end the string early.
        std::string written;  // count + 1 bytes
    } cases[] = {
        {2, 3, std::string("cde\0", 4)},
        {4, 5, std::string("ef\0\0\0\0", 6)},
        {10, 3, std::string("\0\0\0\0", 4)},
        {0, 0, std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.count));
        char out[12];
        // The filler makes each byte beyond the promised range visible. CopyOut pads with zeros up
        // to count and then adds the terminator: 5 from index 4 writes "ef" and four zeros, six
        // bytes in all. The target therefore needs count + 1 bytes even when the source has fewer
        // characters left.
        std::memset(out, '#', sizeof out);
        s.CopyOut(out, c.start, c.count);
        EXPECT_EQ(std::string(out, c.written.size()), c.written);
        EXPECT_EQ(out[c.written.size()], '#');
    }
}

// ---------------------------------------------------------------------------
// Formatting

TEST(StrBuf, FormatFitsOrReportsError)
{
    const std::string long150(150, 'x');
    const std::string long99(99, 'y');

    CStrBuf tooLong(1u);
    // Capacity 1 is 99 short of 100, so exactly 100 is reserved. The 150 characters do not fit and
    // there is no second attempt with a larger buffer; the text is replaced by the error marker.
    // The next case, 99 characters and the terminator, is the longest that fits.
    EXPECT_EQ(tooLong.Format(100, "%s", long150.c_str()), -1);
    EXPECT_EQ(tooLong.GetCapacity(), 100u);
    ExpectText(tooLong, "E-R-R-O-R");

    CStrBuf fits(1u);
    EXPECT_EQ(fits.Format(100, "%s", long99.c_str()), 99);
    EXPECT_EQ(fits.GetCapacity(), 100u);
    ExpectText(fits, long99);

    // The capacity decides, not the size asked for.
    CStrBuf roomy(300u);
    EXPECT_EQ(roomy.Format(100, "%s", long150.c_str()), 150);
    ExpectText(roomy, long150);

    // Asking for 4 bytes on a capacity of 1 takes 20 more, so 5 digits fit.
    CStrBuf small(1u);
    EXPECT_EQ(small.Format(4, "%d", 12345), 5);
    // The growth rule of Reserve applies here too: 4 + 20 = 24.
    EXPECT_EQ(small.GetCapacity(), 24u);
    ExpectText(small, "12345");

    // A conversion that fails (a wide character the C locale cannot write).
    CStrBuf failed("old", 0);
    EXPECT_EQ(failed.Format(50, "%ls", L"\u20AC"), -1);
    ExpectText(failed, "E-R-R-O-R");

    CStrBuf plain(1u);
    // This overload takes no size, reserves 100 and yields a string instead of a count, so a
    // failure would show only in the text.
    ExpectText(plain.Format("%s-%03d", "ab", 7), "ab-007");
    EXPECT_EQ(plain.GetCapacity(), 100u);
}

TEST(StrBuf, FormatIntoExternalBuffer)
{
    char buf[6];
    CStrBuf s(buf, 6, "old");
    EXPECT_EQ(s.Format(100, "%d", 12345), 5);
    ExpectText(s, "12345");
    // Six digits and the terminator need seven bytes and the buffer has six, so the call fails
    // where the five digits before it just fitted.
    EXPECT_EQ(s.Format(100, "%d", 123456), -1);
    ExpectText(s, "E-R-R");  // the error text is cut as well
    EXPECT_EQ(s.GetBuffer(), buf);
}

TEST(StrBuf, AppendHexTable)
{
    const uint8_t bytes[] = {0x01, 0xAB, 0xFF};
    CStrBuf s("ID:", 0);
    s.AppendHex(bytes, 3);
    ExpectText(s, "ID:01ABFF");
    // The last argument is a character index: the string is cut there and the digits follow, so
    // index 0 replaces everything and 99 is clamped to the end.
    s.AppendHex(bytes, 1, 2);  // drops what followed index 2
    ExpectText(s, "ID01");
    s.AppendHex16(0xBEEF, 0);
    ExpectText(s, "BEEF");
    s.AppendHex32(0x0012AB00u, 99);
    ExpectText(s, "BEEF0012AB00");
    // Null bytes add no digits, but the cut at index 4 still takes place.
    s.AppendHex(nullptr, 5, 4);
    ExpectText(s, "BEEF");

    char buf[6];
    CStrBuf external(buf, 6, "");
    // The cut ignores byte boundaries: five of the eight digits fit, and the last one is half a
    // byte.
    external.AppendHex32(0x12345678u);
    ExpectText(external, "12345");
}

TEST(StrBuf, HexToBytesTable)
{
    // The start counts characters, not bytes, so 1 in "01aBfF" pairs up "1a" and "Bf" and leaves
    // the last digit unused. An unpaired digit at the end is ignored, but a pair with a wrong
    // character makes the count 0. Bytes decoded before the bad pair have been written by then:
    // "01G2" returns 0 with 0x01 in the output.
    const struct {
        const char* text;
        uint32_t maxBytes, start;
        uint32_t count;
        uint8_t first, second;
    } cases[] = {
        {"01aBfF", 3, 0, 3, 0x01, 0xAB},
        {"01aBfF", 2, 0, 2, 0x01, 0xAB},
        {"01aBfF", 3, 2, 2, 0xAB, 0xFF},
        {"01aBfF", 3, 1, 2, 0x1A, 0xBF},
        {"01A", 4, 0, 1, 0x01, 0xEE},
        {"01aB", 0, 0, 0, 0xEE, 0xEE},
        {"01aB", 4, 4, 0, 0xEE, 0xEE},
        {"01aB", 4, npos, 0, 0xEE, 0xEE},
        // Characters that are not hexadecimal digits fail the read.
        {"01G2", 4, 0, 0, 0x01, 0xEE},
        {"0x12", 4, 0, 0, 0xEE, 0xEE},
        {" 1", 4, 0, 0, 0xEE, 0xEE},
        {"01G2", 1, 0, 1, 0x01, 0xEE},  // the bad pair lies beyond maxBytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " max " + std::to_string(c.maxBytes) + " from " +
                     std::to_string(c.start));
        // The filler shows which output bytes were not written.
        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(CStrBuf(c.text, 0).HexToBytes(out, c.maxBytes, c.start), c.count);
        EXPECT_EQ(out[0], c.first);
        EXPECT_EQ(out[1], c.second);
    }
    EXPECT_EQ(CStrBuf("0102", 0).HexToBytes(nullptr, 2), 0u);
}

TEST(StrBuf, ParseHex16And32)
{
    // The return value counts the bytes decoded, at most 2 or 4. Fewer bytes fill the low end, so
    // "12" gives 0x12 in both widths. In "DEADBEEG" the 16-bit read stops before the bad pair and
    // succeeds, while the 32-bit read reaches it and gives 0.
    const struct {
        const char* text;
        uint32_t start;
        uint32_t count16;
        uint16_t value16;
        uint32_t count32;
        uint32_t value32;
    } cases[] = {
        {"BEEF", 0, 2, 0xBEEF, 2, 0xBEEF},
        {"deadBEEF", 0, 2, 0xDEAD, 4, 0xDEADBEEFu},
        {"xxDEADBEEF", 2, 2, 0xDEAD, 4, 0xDEADBEEFu},
        {"12", 0, 1, 0x12, 1, 0x12},
        {"", 0, 0, 0, 0, 0},
        {"12ZZ", 0, 0, 0, 0, 0},
        {"DEADBEEG", 0, 2, 0xDEAD, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CStrBuf s(c.text, 0);
        // Starting from a pattern that is not zero proves that the value is overwritten even when
        // nothing could be read.
        uint16_t v16 = 0x5555;
        uint32_t v32 = 0x55555555u;
        EXPECT_EQ(s.ParseHex16(v16, c.start), c.count16);
        EXPECT_EQ(v16, c.value16);
        EXPECT_EQ(s.ParseHex32(v32, c.start), c.count32);
        EXPECT_EQ(v32, c.value32);
    }
}

TEST(StrBuf, AppendHexThenParseRoundTrips)
{
    // Small values show that leading zeros are written: 0 must become eight digits, or fewer than
    // four bytes would be read back.
    const uint32_t values[] = {0u, 1u, 0x80u, 0xFFFFFFFFu, 0x01020304u, 0xCAFEBABEu};
    for (uint32_t v : values) {
        CStrBuf s(1u);
        s.AppendHex32(v);
        uint32_t back = 0;
        EXPECT_EQ(s.ParseHex32(back), 4u);
        EXPECT_EQ(back, v);
    }
}

// ---------------------------------------------------------------------------
// Concatenation

TEST(StrBuf, ConcatenationMakesOwnedStrings)
{
    // The buffer is already full with "abc", so each longer result needs storage of its own, and
    // the left operand must come out unchanged at the end.
    char buf[4];
    const CStrBuf external(buf, 4, "abc");
    const CStrBuf tail("defg", 0);
    const struct {
        const char* name;
        CStrBuf result;
        const char* text;
    } cases[] = {
        {"char", external + 'd', "abcd"},
        {"zero char", external + '\0', "abc"},
        {"text", external + "defg", "abcdefg"},
        {"null text", external + static_cast<const char*>(nullptr), "abc"},
        {"string", external + tail, "abcdefg"},
        {"chained", CStrBuf("a", 0) + 'b' + "cd" + tail, "abcddefg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectText(c.result, c.text);
        EXPECT_FALSE(c.result.IsExternal());
    }
    ExpectText(external, "abc");
}

}  // namespace
