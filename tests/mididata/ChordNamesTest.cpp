/*
 * Checks the conversion between packed 32-bit chord codes and chord text in both directions,
 * together with the tables behind it. The table tests fix the order and the first-character index
 * of the type names; the lookup arrays have to be built before they are fetched. Fixed rows then
 * cover formatting and parsing, with odd field values, short buffers and malformed text. A closing
 * loop formats and parses back the codes whose fields all have a text form.
 */
#include "mididata/ChordNames.h"
#include "mididata/MidiEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Also checks that the reported count leaves out the terminator. The capacity must not exceed the
// 64 bytes of the local buffer.
std::string Format(uint32_t code, int capacity = 64)
{
    char buffer[64] = {};
    const int n = FormatChordName(code, buffer, capacity);
    EXPECT_EQ(size_t(n), std::strlen(buffer));
    return buffer;
}

// The tensions byte holds three 2-bit groups: A in bits 0-1, B in bits 2-3, C in bits 4-5. So 0x21
// is A = 1 and C = 2, which prints as (b9/13).
uint32_t Code(uint32_t type, uint32_t root, uint32_t bass, uint32_t tensions)
{
    return type << 24 | bass << 16 | root << 8 | tensions;
}

TEST(ChordTypeTable, CountOrderNamesAndIndex)
{
    std::set<std::string> names;
    for (int i = 0; i < kChordTypeRecordCount; ++i) {
        const SChordTypeRecord& r = kChordTypeTable[i];
        SCOPED_TRACE(r.name);
        const size_t n = std::strlen(r.name);
        ASSERT_GE(n, 1u);
        ASSERT_LE(n, size_t(kChordTypeNameMax));
        EXPECT_EQ(size_t(r.lengthLess1) + 1, n);
        EXPECT_TRUE(names.insert(r.name).second) << "repeated name";
        // Names descend, so a longer name stands before its own prefix, as "m7" does before "m".
        if (i > 0) {
            EXPECT_GT(std::strcmp(kChordTypeTable[i - 1].name, r.name), 0) << "order";
        }
        const uint32_t type = r.code >> 24;
        EXPECT_TRUE(type < 24 || type == 0xFF);
        // Bits 6 to 23 stay clear: a record carries a type and tensions, but no root or bass.
        EXPECT_EQ(r.code & 0x00FFFFC0u, 0u);
    }
    EXPECT_EQ(names.size(), 394u);

    // Entry i belongs to the character kChordTypeIndexFirst - i, running downward like the table.
    // It holds the first record starting with that character, or kChordTypeIndexNone.
    for (int i = 0; i < kChordTypeIndexCount; ++i) {
        const char c = char(kChordTypeIndexFirst - i);
        SCOPED_TRACE(std::string(1, c));
        int first = kChordTypeIndexNone;
        for (int k = 0; k < kChordTypeRecordCount; ++k)
            if (kChordTypeTable[k].name[0] == c) {
                first = k;
                break;
            }
        EXPECT_EQ(kChordTypeIndex[i], first);
    }
    EXPECT_EQ(kChordTypeIndexFirst - kChordTypeIndexLast + 1, kChordTypeIndexCount);
}

TEST(ChordTypeTable, BlankBassIsBelowTheIndex)
{
    const SChordTypeRecord& last = kChordTypeTable[kChordTypeRecordCount - 1];
    EXPECT_STREQ(last.name, " bass");
    // A blank sorts below the last indexed character, so no index entry leads to this record.
    EXPECT_LT(last.name[0], kChordTypeIndexLast);
}

TEST(ChordLookup, ArraysByDecreasingLengthEndEmpty)
{
    BuildChordLookupArrays();
    const struct {
        EChordLookup which;
        int count;
    } rows[] = {{kLookupRoots, 24},        {kLookupTypes, 23},        {kLookupTensionA, 3},
                {kLookupTensionBFirst, 2}, {kLookupTensionBLater, 2}, {kLookupTensionCFirst, 2},
                {kLookupTensionCLater, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.which);
        const SChordLookup* a = GetChordLookupArray(row.which);
        ASSERT_NE(a, nullptr);
        // An empty name ends each array, so an entry without text cannot be listed. Type 0 prints
        // no name, which leaves 23 of the 24 types.
        int n = 0;
        for (; a[n].name[0]; ++n)
            if (n) {
                // With lengths never rising, the first match found is also the longest.
                EXPECT_GE(std::strlen(a[n - 1].name), std::strlen(a[n].name));
            }
        EXPECT_EQ(n, row.count);
    }
    const char text[] = "C#m7";
    const char* p = text;
    // Both C and C# match here and the longer one wins. The list has 24 root names; 13 modulo 12
    // gives semitone 1, C#.
    EXPECT_EQ(MatchLongestName(GetChordLookupArray(kLookupRoots), p, text + 4), 13);
    EXPECT_EQ(p, text + 2);
    // A name longer than the rest of the text is no match.
    p = text;
    EXPECT_EQ(MatchLongestName(GetChordLookupArray(kLookupRoots), p, text + 1) % 12, 0);
    p = text + 3;
    EXPECT_EQ(MatchLongestName(GetChordLookupArray(kLookupRoots), p, text + 4), kNoNameMatch);
}

TEST(FormatChordName, Examples)
{
    // A bass equal to the root prints no slash. Roots and basses wrap modulo 12, so bass 15
    // becomes 3, Eb. Tensions 0x34 are B = 1 and C = 3, which add no text; 0x06 prints only its A
    // = 2, the 9.
    const struct {
        const char* name;
        uint32_t code;
        const char* text;
    } rows[] = {
        {"C M7", Code(2, 0, 0, 0), "C M7"},
        {"C 7(b9/13)", Code(12, 0, 0, 0x21), "C 7(b9/13)"},
        {"A m9", Code(7, 9, 9, 2), "A m9"},
        {"D bass F#", Code(0, 2, 6, 0), "D /Gb"},
        {"C# 7 bass F", Code(12, 1, 5, 0), "C# 7/F"},
        {"no chord", kNoChord, "[N.C.]"},
        {"no chord with #11", 0xFF00000Cu, "[N.C.]"},
        {"single sharp tension in brackets", Code(0, 0, 0, 0xC), "C (#11)"},
        {"later form of B and C", Code(0, 0, 0, 0x2A), "C (9/11/13)"},
        // Fields that come from files but name nothing.
        {"type 24 is no chord", Code(24, 0, 0, 0), "[N.C.]"},
        {"type 254 is no chord", Code(254, 0, 0, 0), "[N.C.]"},
        {"root 13 wraps to C#", Code(0, 13, 13, 0), "C# "},
        {"bass 15 wraps to Eb", Code(0, 0, 15, 0), "C /Eb"},
        {"B = 1 and C = 3 name nothing", Code(12, 0, 0, 0x34), "C 7"},
        {"B = 1 beside A", Code(0, 0, 0, 0x06), "C 9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Format(row.code), row.text);
    }
}

TEST(FormatChordName, CapacityBoundsTheText)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // The capacity counts the terminator: 5 leaves four characters of text, and the byte behind
    // them stays as it was.
    EXPECT_EQ(FormatChordName(Code(12, 0, 0, 0x21), buffer, 5), 4);
    EXPECT_STREQ(buffer, "C 7(");
    EXPECT_EQ(buffer[5], 'x');
    EXPECT_EQ(FormatChordName(0, buffer, 0), 0);
    EXPECT_EQ(FormatChordName(0, nullptr, 8), 0);
    EXPECT_EQ(FormatChordName(0, buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST(ParseChordName, Cases)
{
    // Without a slash the bass equals the root, as in Db7 with 1 and 1. The longest type name
    // wins, so m7b5 gives type 10 and not type 9, m7. Text left over fails the whole parse.
    const struct {
        const char* name;
        const char* text;
        int length;  // -1: the whole text
        bool ok;
        uint32_t code;
    } rows[] = {
        {"empty is no chord", "", 0, true, kNoChord},
        {"first five of [N.C.]", "[N.C.]", 5, true, kNoChord},
        {"[N.C.]", "[N.C.]", -1, true, kNoChord},
        {"Db7", "Db7", -1, true, Code(12, 1, 1, 0)},
        {"C#m7b5/E", "C#m7b5/E", -1, true, Code(10, 1, 4, 0)},
        {"CM7", "CM7", -1, true, Code(2, 0, 0, 0)},
        {"C M7", "C M7", -1, true, Code(2, 0, 0, 0)},
        {"Am", "Am", -1, true, Code(7, 9, 9, 0)},
        {"length bounds the text", "Am7xyz", 3, true, Code(9, 9, 9, 0)},
        {"C7(b9/13)", "C7(b9/13)", -1, true, Code(12, 0, 0, 0x21)},
        {"A m 7 fails after the type", "A m 7", -1, false, kNoChord},
        {"C7(9 unclosed", "C7(9", -1, false, kNoChord},
        {"C/ fails", "C/", -1, false, kNoChord},
        {"H fails", "H", -1, false, kNoChord},
        {"Hello fails", "Hello", -1, false, kNoChord},
        {"trailing after bass fails", "C/Ex", -1, false, kNoChord},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uint32_t code = 0;
        const int length = row.length < 0 ? int(std::strlen(row.text)) : row.length;
        EXPECT_EQ(ParseChordName(row.text, length, code), row.ok);
        if (row.ok) {
            EXPECT_EQ(code, row.code);
        }
    }
}

TEST(ParseChordName, RoundTripOfEveryNamedCode)
{
    // B = 1 and C = 3 are left out: they print nothing and could not come back. That makes 24 * 12
    // * 12 * 4 * 3 * 3 = 124416 codes.
    const uint32_t groupA[] = {0, 1, 2, 3}, groupB[] = {0, 2, 3}, groupC[] = {0, 1, 2};
    int failures = 0;
    for (uint32_t type = 0; type < 24; ++type)
        for (uint32_t root = 0; root < 12; ++root)
            for (uint32_t bass = 0; bass < 12; ++bass)
                for (uint32_t a : groupA)
                    for (uint32_t b : groupB)
                        for (uint32_t c : groupC) {
                            const uint32_t code = Code(type, root, bass, a | b << 2 | c << 4);
                            char text[64];
                            const int n = FormatChordName(code, text, sizeof text);
                            uint32_t back = 0;
                            if (!ParseChordName(text, n, back) || back != code) {
                                if (++failures < 10)
                                    ADD_FAILURE() << text << " -> " << std::hex << back;
                            }
                        }
    EXPECT_EQ(failures, 0);
}

}  // namespace
