// Conversion of legacy effect records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Libs/FXLibDSPInt/FXLegacy.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "tests/FXLibDSPInt/FXTestSupport.h"

using namespace fxtest;

namespace {

// Checks the conversion of 16-byte legacy effect records into current parameter blocks, from
// single value formulas up to whole records. The fixture builds the legacy type map before each
// test, because both the library calls and the helpers Target and FindRule look up the current
// type through that map. Some tests run against a small test descriptor, others against the
// descriptors in the effect table. Later tests compare the rule table with hand-kept rows, then
// write values into records with PutField, convert them and read them back with Param.
class LegacyTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        lib->BuildLegacyTypeMap();
    }
    // Reads one parameter out of a converted block. The start value -12345 lies outside the values
    // these tests expect, so a read that fails without writing shows up in the caller's comparison
    // as well as in the EXPECT here.
    int32_t Param(int32_t type, int32_t param, const FXParamBlock& block)
    {
        int32_t value = -12345;
        EXPECT_TRUE(lib->GetBlockParam(type, param, block, value, false));
        return value;
    }
};

// Builds a rule for the formula tests only. The byte offset, shift, width and target stay
// value-initialized, which is enough because FXConvertLegacyValue is handed the already extracted
// value and the target range as arguments.
FXLegacyField KindRule(int32_t kind, int32_t minimum = 0, int32_t maximum = 0, int32_t constant = 0)
{
    FXLegacyField rule{};
    rule.kind = kind;
    rule.minimum = minimum;
    rule.maximum = maximum;
    rule.constant = constant;
    return rule;
}

}  // namespace

// Entry 90 is the one legacy type without a target, so loops that dereference a target must stop
// at 89. The bound of 24 is reached, for example by legacy types 6 and 59.
TEST_F(LegacyTest, TableShape)
{
    EXPECT_EQ(FXLegacyTable[90].target, nullptr);
    EXPECT_EQ(FXLegacyTable[90].ruleCount, 0u);
    for (int32_t legacy = 0; legacy < 90; ++legacy) {
        SCOPED_TRACE(legacy);
        EXPECT_NE(FXLegacyTable[legacy].target, nullptr);
        EXPECT_LE(FXLegacyTable[legacy].ruleCount, 24u);
    }
}

// Two legacy types may share one target, as 1 and 86 both give 105, so the map cannot be inverted.
// Legacy 90 gives 0, the same as legacy 0.
TEST_F(LegacyTest, TypeMap)
{
    struct Row {
        int32_t legacy;
        int32_t type;
    };
    for (const Row& row : {Row{0, 0}, Row{1, 105}, Row{86, 105}, Row{2, 1}, Row{41, 76},
                           Row{49, 64}, Row{58, 77}, Row{89, 108}, Row{90, 0}}) {
        SCOPED_TRACE(row.legacy);
        EXPECT_EQ(FXLegacyTypeMap[row.legacy], row.type);
    }
    // A temporary interface uses the same map and frees nothing of it.
    {
        CFXLibInterface temporary;
        int32_t type = -1;
        FXParamBlock block;
        ASSERT_TRUE(temporary.ConvertLegacyFX(1, nullptr, type, block));
        EXPECT_EQ(type, 105);
    }
    // Entry 1 is used to observe the reset because its mapped value is not 0. Entry 0 or 90 would
    // read 0 before and after and prove nothing.
    EXPECT_EQ(FXLegacyTypeMap[1], 105);
    FXResetLibrary();
    EXPECT_EQ(FXLegacyTypeMap[1], 0);
}

// Each of the first twelve bytes feeds the parameter of the same index: 0x32 is 50, 0x64 is 100
// and 0x23 is 35. Parameters 12 and 13 have no rule, so they must come from the defaults. The byte
// comparison at the end also covers bits that no parameter read would show.
TEST_F(LegacyTest, StereoCompressorWorkedExample)
{
    ScopedEffect compressor(1, &kTestCompressor);
    const uint8_t legacy[16] = {0x00, 0x32, 0x32, 0x64, 0x00, 0x00, 0x23, 0x00,
                                0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    int32_t type = -1;
    FXParamBlock block;
    ASSERT_TRUE(lib->ConvertLegacyFX(2, legacy, type, block));
    EXPECT_EQ(type, 1);
    const int32_t expect[14] = {0, 50, 50, 100, 0, 0, 35, 0, 0, 100, 0, 0, 0, 0};
    for (int32_t p = 0; p < 14; ++p) EXPECT_EQ(Param(1, p, block), expect[p]) << p;
    FXParamBlock defaults;
    ASSERT_TRUE(lib->GetDefaultBlock(1, defaults));
    EXPECT_EQ(0, std::memcmp(block.bytes, defaults.bytes, sizeof block.bytes));
}

// Source 27 is the last entry of the source map and becomes 37, while 28 and 255 lie beyond it and
// become 0. Sensitivity 200 tells clamping from masking: its low seven bits are 72, so a result of
// 100 can only come from a clamp done before packing. Attack is set to 1 to reveal a carry into
// the next parameter.
TEST_F(LegacyTest, SourcesAndOverwideValues)
{
    ScopedEffect compressor(1, &kTestCompressor);
    uint8_t legacy[16] = {};
    legacy[7] = 27;   // Src: the tempo
    legacy[10] = 28;  // Src: beyond the legacy sources
    legacy[1] = 200;  // Sensitivity: wider than its 7-bit field
    legacy[2] = 1;    // Attack
    int32_t type = -1;
    FXParamBlock block;
    ASSERT_TRUE(lib->ConvertLegacyFX(2, legacy, type, block));
    EXPECT_EQ(Param(1, 7, block), 37);
    EXPECT_EQ(Param(1, 10, block), 0);
    EXPECT_EQ(Param(1, 1, block), 100) << "clamped, not cut";
    EXPECT_EQ(Param(1, 2, block), 1) << "the neighbour keeps its value";
    legacy[7] = 255;
    ASSERT_TRUE(lib->ConvertLegacyFX(2, legacy, type, block));
    EXPECT_EQ(Param(1, 7, block), 0);
}

TEST_F(LegacyTest, FailuresAndDefaults)
{
    // The 77 and the 0x5A fill are markers: a legacy type outside 0 to 90 has to return false and
    // leave both outputs as they were.
    int32_t type = 77;
    FXParamBlock block;
    std::memset(block.bytes, 0x5A, sizeof block.bytes);
    const uint8_t legacy[16] = {};
    EXPECT_FALSE(lib->ConvertLegacyFX(91, legacy, type, block));
    EXPECT_FALSE(lib->ConvertLegacyFX(-1, legacy, type, block));
    EXPECT_EQ(type, 77);
    EXPECT_EQ(block.bytes[0], 0x5A);

    // No target: "No Effect" with its defaults.
    ASSERT_TRUE(lib->ConvertLegacyFX(90, legacy, type, block));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(block.bytes[11], 0xCE);

    // Without a legacy block: the defaults of the mapped type.
    ScopedEffect compressor(1, &kTestCompressor);
    ASSERT_TRUE(FXConvertLegacyFX(2, nullptr, type, block));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(Param(1, 6, block), 35);
}

// The type map still leads to type 1, but the first rule finds no parameter to write to. Unlike
// the out-of-range case, the output type has already been set to 1 when the call fails, so callers
// must go by the return value and not by a changed type.
TEST_F(LegacyTest, RuleWithoutItsTargetParameterFails)
{
    // The compressor's descriptor without parameters: none to convert into.
    const FXEffectDesc pending =
        FXMakeEffectDesc("Stereo Compressor", "StereoCompressor.cpp", nullptr, 0, nullptr, 0, 0,
                         nullptr, NoModulation, NoLevel);
    ScopedEffect compressor(1, &pending);
    const uint8_t legacy[16] = {};
    int32_t type = -1;
    FXParamBlock block;
    EXPECT_FALSE(lib->ConvertLegacyFX(2, legacy, type, block));
    EXPECT_EQ(type, 1);
}

// Feeds single values through each rule kind, with rows on both sides of the points where a
// formula changes. The kinds from 4 upwards are given an empty target range of 0 to 0 and still
// return values such as 3999, so this function does not limit its result; the clamp seen in the
// record tests belongs to the conversion around it.
TEST(LegacyKindTest, Formulas)
{
    struct Row {
        const char* name;
        FXLegacyField rule;
        int64_t v;
        int32_t targetMin, targetMax;
        int64_t expect;
    };
    // For kind 2 the factor is a whole-number quotient of the two spans. A source of 0..50 into
    // 0..100 gives 2, so 20 becomes 40; a source of 0..127 into 0..100 gives 127 / 100 = 1, so 20
    // stays 20. A span of 0 on either side leaves the value unchanged. For kind 4 the minimum
    // itself, 39, selects 3999; values outside 39..240 use the constant, 120 x 100 = 12000, and
    // 100 gives 10000.
    const Row rows[] = {
        {"0 unchanged", KindRule(0), 17, 0, 100, 17},
        {"1 constant", KindRule(1, 0, 0, 42), 17, 0, 100, 42},
        {"2 equal ranges", KindRule(2, 0, 100), 55, 0, 100, 55},
        {"2 wider target", KindRule(2, 0, 50), 20, 0, 100, 40},
        {"2 narrower target, quotient 1", KindRule(2, 0, 127), 20, 0, 100, 20},
        {"2 fixed source 5..5", KindRule(2, 5, 5), 5, 0, 37, 5},
        {"2 empty target span", KindRule(2, 0, 10), 7, 3, 3, 7},
        {"3 tempo source", KindRule(3), 27, 0, 37, 37},
        {"3 gate", KindRule(3), 4, 0, 37, 4},
        {"3 after touch", KindRule(3), 7, 0, 37, 8},
        {"3 damper", KindRule(3), 20, 0, 37, 25},
        {"3 switch", KindRule(3), 23, 0, 37, 29},
        {"3 beyond", KindRule(3), 28, 0, 37, 0},
        {"3 negative", KindRule(3), -1, 0, 37, 0},
        {"4 MIDI", KindRule(4, 39, 240, 120), 39, 0, 0, 3999},
        {"4 below", KindRule(4, 39, 240, 120), 38, 0, 0, 12000},
        {"4 above", KindRule(4, 39, 240, 120), 241, 0, 0, 12000},
        {"4 in range", KindRule(4, 39, 240, 120), 100, 0, 0, 10000},
        {"5", KindRule(5), 3, 0, 0, 5},
        {"6 low", KindRule(6), 50, 0, 0, 500},
        {"6 middle", KindRule(6), 60, 0, 0, 1000},
        {"6 high", KindRule(6), 70, 0, 0, 1500},
        {"7 low", KindRule(7), 50, 0, 0, 50},
        {"7 middle", KindRule(7), 80, 0, 0, 110},
        {"7 high", KindRule(7), 120, 0, 0, 140},
        {"8 low", KindRule(8), 50, 0, 0, 500},
        {"8 middle", KindRule(8), 100, 0, 0, 3000},
        {"8 high", KindRule(8), 101, 0, 0, 3100},
        {"9 low", KindRule(9), 18, 0, 0, 90},
        {"9 high", KindRule(9), 19, 0, 0, 95},
        {"10 low", KindRule(10), 27, 0, 0, 26},
        {"10 high", KindRule(10), 28, 0, 0, 27},
        {"11 low", KindRule(11), 5, 0, 0, 5},
        {"11 middle", KindRule(11), 24, 0, 0, 43},
        {"11 high", KindRule(11), 25, 0, 0, 45},
        {"12 zero", KindRule(12), 0, 0, 0, 0},
        {"12 two", KindRule(12), 2, 0, 0, 3},
        {"12 eight", KindRule(12), 8, 0, 0, 30},
        {"12 nine", KindRule(12), 9, 0, 0, 35},
        {"13", KindRule(13), 3, 0, 0, 4},
        {"14", KindRule(14), 3, 0, 0, 2},
        {"unknown kind", KindRule(15), 3, 0, 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FXConvertLegacyValue(row.rule, row.v, row.targetMin, row.targetMax), row.expect);
    }
}

// The current source numbering has gaps that the legacy one lacks, so the map is not a fixed
// offset: 6 stays 6, 7 becomes 8, 20 becomes 25, 23 becomes 29 and the last one, 27, jumps to 37.
TEST(LegacyKindTest, SourceMap)
{
    const int32_t expect[28] = {0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14,
                                15, 16, 17, 18, 19, 20, 25, 26, 27, 29, 30, 31, 32, 37};
    for (int i = 0; i < 28; ++i) EXPECT_EQ(FXLegacySourceMap[i], expect[i]) << i;
}

namespace {

// Per legacy type: target effect, rule count and the kinds with their counts.
struct TableRow {
    int32_t legacy;
    int32_t type;
    // Equals the sum of the counts in `kinds`; when a rule is added or removed, both have to
    // change, and so does the grand total checked in RuleAndKindCountsPerLegacyType.
    uint32_t rules;
    const char* kinds;  // "2 x10, 3 x2"
};
// clang-format off
const TableRow kTableRows[] = {
    {0, 0, 1, "2"},
    {1, 105, 4, "1 x3, 2"},
    {2, 1, 12, "2 x10, 3 x2"},
    {3, 2, 16, "0, 2 x13, 3 x2"},
    {4, 3, 13, "2 x11, 3 x2"},
    {5, 5, 10, "0, 2 x7, 3 x2"},
    {6, 18, 24, "2 x20, 3 x4"},
    {7, 6, 20, "2 x18, 3 x2"},
    {8, 7, 12, "2 x11, 3"},
    {9, 10, 20, "2 x13, 3 x4, 4, 5, 13"},
    {10, 12, 22, "0, 2 x15, 3 x4, 4, 5"},
    {11, 8, 17, "2 x13, 3 x4"},
    {12, 14, 13, "2 x10, 3 x3"},
    {13, 15, 19, "2 x12, 3 x4, 4, 5, 13"},
    {14, 16, 18, "2 x13, 3 x5"},
    {15, 17, 17, "2 x14, 3 x3"},
    {16, 26, 21, "2 x14, 3 x4, 4, 5, 13"},
    {17, 27, 22, "2 x15, 3 x4, 4, 5, 13"},
    {18, 29, 22, "2 x17, 3, 7 x4"},
    {19, 30, 10, "2 x7, 3 x3"},
    {20, 32, 18, "0, 2 x11, 3 x3, 4, 5, 13"},
    {21, 33, 21, "0 x4, 2 x11, 3 x3, 4, 5, 13"},
    {22, 34, 13, "2 x9, 3 x2, 14 x2"},
    {23, 35, 20, "2 x13, 3 x4, 4, 5, 13"},
    {24, 36, 21, "0, 2 x14, 3 x3, 4, 5, 13"},
    {25, 37, 13, "2 x9, 3 x2, 14 x2"},
    {26, 28, 20, "2 x17, 3 x3"},
    {27, 38, 20, "2 x12, 3 x5, 4, 5, 13"},
    {28, 39, 19, "0 x2, 2 x14, 3 x3"},
    {29, 40, 21, "2 x19, 3 x2"},
    {30, 41, 20, "2 x11, 3 x6, 4, 5, 13"},
    {31, 42, 10, "2 x7, 3 x3"},
    {32, 44, 17, "2 x10, 3 x4, 4, 5, 13"},
    {33, 45, 12, "2 x11, 3"},
    {34, 46, 17, "2 x10, 3 x4, 4, 5, 13"},
    {35, 47, 23, "2 x15, 3 x5, 4, 5, 13"},
    {36, 48, 22, "2 x13, 3 x6, 4, 5, 13"},
    {37, 49, 11, "0, 2 x7, 3 x3"},
    {38, 50, 15, "0, 2 x11, 3 x3"},
    {39, 52, 17, "2 x10, 3 x4, 4, 5, 13"},
    {40, 54, 17, "2 x13, 3 x4"},
    {41, 76, 9, "2 x7, 3, 7"},
    {42, 62, 10, "0, 2 x7, 3 x2"},
    {43, 55, 17, "0 x3, 2 x11, 3 x3"},
    {44, 56, 16, "0 x2, 2 x11, 3 x3"},
    {45, 57, 17, "0 x2, 2 x11, 3 x4"},
    {46, 58, 20, "0 x2, 2 x15, 3 x3"},
    {47, 59, 15, "0 x2, 2 x12, 3"},
    {48, 60, 16, "0 x2, 2 x12, 3 x2"},
    {49, 64, 23, "2 x12, 3 x4, 4, 5 x3, 13 x3"},
    {50, 65, 22, "2 x13, 3 x4, 4, 5 x2, 13 x2"},
    {51, 63, 17, "2 x12, 3 x4, 4"},
    {52, 70, 10, "2 x9, 3"},
    {53, 71, 10, "2 x9, 3"},
    {54, 72, 10, "2 x9, 3"},
    {55, 73, 10, "2 x9, 3"},
    {56, 74, 12, "2 x11, 3"},
    {57, 75, 12, "2 x11, 3"},
    {58, 77, 18, "2 x10, 3, 9, 10, 11, 12 x4"},
    {59, 78, 24, "2 x15, 3 x2, 9, 10, 11, 12 x4"},
    {60, 79, 23, "0, 2 x14, 3, 9, 10, 11, 12 x4"},
    {61, 80, 23, "2 x15, 3, 9, 10, 11, 12 x4"},
    {62, 81, 22, "2 x12, 3, 6 x2, 9, 10, 11, 12 x4"},
    {63, 82, 17, "2 x15, 3 x2"},
    {64, 83, 11, "2 x10, 3"},
    {65, 84, 20, "2 x18, 3 x2"},
    {66, 85, 20, "2 x12, 3, 9, 10, 11, 12 x4"},
    {67, 86, 17, "0, 2 x15, 3"},
    {68, 87, 17, "2 x16, 3"},
    {69, 88, 16, "2 x13, 3, 8 x2"},
    {70, 89, 22, "2 x14, 3, 9, 10, 11, 12 x4"},
    {71, 90, 19, "0, 2 x17, 3"},
    {72, 91, 16, "2 x15, 3"},
    {73, 92, 15, "2 x12, 3, 8 x2"},
    {74, 93, 12, "2 x11, 3"},
    {75, 94, 14, "2 x13, 3"},
    {76, 95, 15, "0, 2 x13, 3"},
    {77, 96, 15, "2 x14, 3"},
    {78, 97, 14, "2 x11, 3, 8 x2"},
    {79, 98, 18, "2 x16, 3 x2"},
    {80, 99, 24, "0, 2 x21, 3 x2"},
    {81, 100, 24, "2 x22, 3 x2"},
    {82, 101, 22, "2 x18, 3 x2, 6 x2"},
    {83, 102, 12, "2 x10, 3 x2"},
    {84, 103, 10, "2 x9, 3"},
    {85, 104, 12, "2 x11, 3"},
    {86, 105, 8, "2 x7, 3"},
    {87, 106, 18, "0, 2 x14, 3, 8 x2"},
    {88, 107, 19, "0, 2 x17, 3"},
    {89, 108, 17, "2 x15, 3 x2"},
    {90, 0, 0, ""},
};
// clang-format on

std::map<int32_t, uint32_t> ParseKinds(const std::string& text)
{
    // Turns a text such as "0, 2 x13, 3 x2" into {0: 1, 2: 13, 3: 2}, the same form as the
    // histogram counted from the rule table, so that the two maps can be compared directly. A text
    // without items gives an empty map.
    std::map<int32_t, uint32_t> kinds;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int kind = 0;
        // An item without "x" stands for one rule. The scan then stops after the kind and returns
        // 1, and the count keeps this start value, so it has to be set again for each item.
        unsigned count = 1;
        if (std::sscanf(item.c_str(), " %d x%u", &kind, &count) >= 1) kinds[kind] += count;
    }
    return kinds;
}

// The cast keeps only the low eight bits, so a negative or large type would silently turn into
// another one. EveryRuleReadsInsideTheRecordAndNamesAParameter checks the range of valueType
// before it calls this.
uint32_t UnitBytes(int32_t type) { return FXStorageBytes(static_cast<uint8_t>(type)); }

// The bits of the 16-byte record that a rule reads, as byte * 8 + bit.
std::set<int32_t> RuleBits(const FXLegacyField& rule)
{
    const int32_t bytes = static_cast<int32_t>(UnitBytes(rule.valueType));
    // A width of 0 means that the field is the whole storage unit, and the shift is then ignored.
    // PutField follows the same convention.
    const int32_t width = rule.width == 0 ? bytes * 8 : rule.width;
    const int32_t shift = rule.width == 0 ? 0 : rule.shift;
    std::set<int32_t> bits;
    // Bit 0 of a big-endian unit lies in its last byte, so the byte index runs backwards. For the
    // BPM of legacy type 49, a 4-byte unit at byte 4 with shift 16 and width 8, bit 16 falls into
    // byte 4 + 4 - 1 - 2 = 5, and the set holds 40 to 47.
    for (int32_t b = shift; b < shift + width; ++b)
        bits.insert((rule.byteOffset + bytes - 1 - b / 8) * 8 + b % 8);
    return bits;
}

// Writes a value into a rule's field of a legacy record, big-endian.
void PutField(uint8_t* record, const FXLegacyField& rule, int32_t value)
{
    // Several fields can share one unit, so the unit is read first, only the field's own bits are
    // replaced, and the whole unit is written back. Fields may therefore be put in any order as
    // long as their bits do not overlap.
    const uint32_t bytes = UnitBytes(rule.valueType);
    uint32_t unit = 0;
    for (uint32_t i = 0; i < bytes; ++i) unit = unit << 8 | record[rule.byteOffset + i];
    const uint32_t width = rule.width == 0 ? bytes * 8 : static_cast<uint32_t>(rule.width);
    const uint32_t shift = rule.width == 0 ? 0 : static_cast<uint32_t>(rule.shift);
    // A full 32-bit field needs its own case because shifting a 32-bit value by 32 is undefined.
    // The mask also cuts the sign extension off negative values, which would otherwise overwrite
    // the fields above.
    const uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1) << shift;
    unit = (unit & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
    // Writes the lowest byte at the highest address. A BPM of 100 at shift 16 makes the unit
    // 0x00640000, so 0x64 ends up in the second of its four bytes.
    for (uint32_t i = bytes; i-- > 0; unit >>= 8) record[rule.byteOffset + i] = unit & 0xFF;
}

// Finds the current parameter that a rule fills. The type map must be built and rule.target must
// be below the descriptor's parameter count, since nothing is checked here. Legacy type 90 has no
// rules, so it never supplies one to pass in.
const FXParamDesc& Target(int32_t legacy, const FXLegacyField& rule)
{
    return *FXEffectTable[FXLegacyTypeMap[legacy]]->params[rule.target];
}

}  // namespace

// Compares the rule table with the hand-kept rows by type, rule count and number of rules per
// kind. A rule whose kind was changed by mistake shows up here even if the count still fits.
TEST_F(LegacyTest, RuleAndKindCountsPerLegacyType)
{
    // One row per legacy type, including 90; without this check a forgotten row would simply go
    // untested.
    ASSERT_EQ(std::size(kTableRows), size_t{FXLegacyTypeCount});
    uint32_t total = 0;
    for (const TableRow& row : kTableRows) {
        SCOPED_TRACE(row.legacy);
        const FXLegacyConversion& entry = FXLegacyTable[row.legacy];
        EXPECT_EQ(FXLegacyTypeMap[row.legacy], row.type);
        EXPECT_EQ(entry.ruleCount, row.rules);
        std::map<int32_t, uint32_t> kinds;
        // The second bound keeps the loop inside the rule array even if ruleCount itself is wrong,
        // so the test reports a mismatch instead of reading past the end.
        for (uint32_t r = 0; r < entry.ruleCount && r < FXLegacyMaxRules; ++r)
            ++kinds[entry.rules[r].kind];
        EXPECT_EQ(kinds, ParseKinds(row.kinds));
        total += entry.ruleCount;
    }
    EXPECT_EQ(total, 1480u);
}

// Checks the structure that the other table tests build on: each field lies within 16 bytes, each
// target index exists, no parameter is filled twice, and kind 3 is used exactly for parameters
// flagged as modulation sources.
TEST_F(LegacyTest, EveryRuleReadsInsideTheRecordAndNamesAParameter)
{
    for (int32_t legacy = 0; legacy < 90; ++legacy) {
        const FXLegacyConversion& entry = FXLegacyTable[legacy];
        const FXEffectDesc& target = *FXEffectTable[FXLegacyTypeMap[legacy]];
        // The target reached through the type map and the pointer stored in the table must be the
        // same descriptor. Otherwise rule targets would be indices into the wrong parameter list.
        ASSERT_EQ(&target, entry.target);
        std::set<int32_t> used;
        std::set<int32_t> targets;
        for (uint32_t r = 0; r < entry.ruleCount; ++r) {
            SCOPED_TRACE(testing::Message() << "legacy " << legacy << " rule " << r);
            const FXLegacyField& rule = entry.rules[r];
            // These are assertions rather than expectations because the type is used right after
            // them to look up a storage size; the same holds for the target index below, which
            // Target uses to index the parameter array.
            ASSERT_GE(rule.valueType, 0);
            ASSERT_LT(rule.valueType, FXValueTypeCount);
            const int32_t bytes = static_cast<int32_t>(UnitBytes(rule.valueType));
            EXPECT_GE(rule.byteOffset, 0);
            EXPECT_LE(rule.byteOffset + bytes, 16);
            EXPECT_GE(rule.width, 0);
            EXPECT_GE(rule.shift, 0);
            EXPECT_LE(rule.shift + rule.width, bytes * 8);
            ASSERT_GE(rule.target, 0);
            ASSERT_LT(rule.target, target.paramCount);
            EXPECT_TRUE(targets.insert(rule.target).second) << "one rule per parameter";
            EXPECT_EQ(rule.sourceFlag, rule.kind == 3 ? 1 : 0);
            EXPECT_EQ(rule.kind == 3, (Target(legacy, rule).spec->flags & FXFlagModSource) != 0);
            // Kind 1 yields its constant whatever the record holds, so its position claims no bits
            // and must not count as an overlap.
            if (rule.kind == 1) continue;
            // The derivation never lets two fields of one record share a bit.
            for (int32_t bit : RuleBits(rule)) EXPECT_TRUE(used.insert(bit).second) << bit;
        }
    }
}

// Looks at the kind 2 rules only. Where the legacy span s is wider than the target span t, the
// whole quotient s / t has to be 1, which leaves the value as it is; a quotient of 2 would halve
// it.
TEST_F(LegacyTest, RangeRescaleNeverShrinksAValue)
{
    for (int32_t legacy = 0; legacy < 90; ++legacy) {
        const FXLegacyConversion& entry = FXLegacyTable[legacy];
        for (uint32_t r = 0; r < entry.ruleCount; ++r) {
            const FXLegacyField& rule = entry.rules[r];
            if (rule.kind != 2) continue;
            SCOPED_TRACE(testing::Message() << "legacy " << legacy << " rule " << r);
            const FXValueSpec& spec = *Target(legacy, rule).spec;
            // Widened to 64 bits before subtracting, so that a range close to the 32-bit limits
            // cannot overflow.
            const int64_t s = int64_t{rule.maximum} - rule.minimum;
            const int64_t t = int64_t{spec.maximum} - spec.minimum;
            EXPECT_GT(s, 0);
            if (s > t) {
                EXPECT_EQ(s / t, 1);
            }
            // The legacy field holds its whole range.
            const uint32_t bytes = UnitBytes(rule.valueType);
            const uint32_t width = rule.width == 0 ? bytes * 8 : static_cast<uint32_t>(rule.width);
            // A signed field of width w holds -2^(w-1) to 2^(w-1) - 1, an unsigned one 0 to 2^w -
            // 1. With 7 bits that is -64 to 63 or 0 to 127, so a -100 to 100 amount needs 8 bits.
            if (FXIsSignedType(static_cast<uint8_t>(rule.valueType))) {
                EXPECT_GE(rule.minimum, -(int64_t{1} << (width - 1)));
                EXPECT_LE(rule.maximum, (int64_t{1} << (width - 1)) - 1);
            } else {
                EXPECT_GE(rule.minimum, 0);
                EXPECT_LE(rule.maximum, (int64_t{1} << width) - 1);
            }
        }
    }
}

// A value written into each field of a record comes out in its own parameter
// and nowhere else: the layout and the byte order hold for every legacy type.
TEST_F(LegacyTest, EveryFieldCarriesItsValueIntoItsParameter)
{
    for (int32_t legacy = 0; legacy < 90; ++legacy) {
        const FXLegacyConversion& entry = FXLegacyTable[legacy];
        const int32_t type = FXLegacyTypeMap[legacy];
        // One pass puts all copied fields at their minimum and one at their maximum, so wrong
        // offsets, shifts or sign handling have two opposite patterns to show up in.
        for (bool high : {false, true}) {
            uint8_t record[16] = {};
            std::map<int32_t, int32_t> expect;
            for (uint32_t r = 0; r < entry.ruleCount; ++r) {
                const FXLegacyField& rule = entry.rules[r];
                const FXValueSpec& spec = *Target(legacy, rule).spec;
                // Only rules that pass a value through unchanged take part: kind 0, and kind 2
                // with identical ranges on both sides. Their expected result is the written value
                // itself, so the test needs no copy of the conversion formulas. Fields of other
                // rules stay zero in the record and are not compared.
                const bool copied =
                    rule.kind == 0 || (rule.kind == 2 && rule.minimum == spec.minimum &&
                                       rule.maximum == spec.maximum);
                if (!copied) continue;
                const int32_t value = high ? spec.maximum : spec.minimum;
                PutField(record, rule, value);
                expect[rule.target] = value;
            }
            int32_t outType = -1;
            FXParamBlock block;
            ASSERT_TRUE(lib->ConvertLegacyFX(legacy, record, outType, block)) << legacy;
            ASSERT_EQ(outType, type);
            for (const auto& [param, value] : expect)
                EXPECT_EQ(Param(type, param, block), value)
                    << "legacy " << legacy << " parameter " << param;
        }
    }
}

// Pins each column of the twelve rules of legacy type 2. The rules are whole bytes in parameter
// order, so the row index serves as byte offset and as target, and shift and width are 0.
TEST_F(LegacyTest, StereoCompressorRulesAsTheRecordLaysThemOut)
{
    struct Row {
        int32_t type, byte, minimum, maximum, constant, kind;
    };
    // The source rules end at 27, the last index of the source map. The constants 50, 50, 100, 35
    // and 100 are also the values that the worked example holds in the same places.
    const Row rows[12] = {
        {FXValueType_u8, 0, 0, 1, 0, 2},      {FXValueType_u8, 1, 1, 100, 50, 2},
        {FXValueType_u8, 2, 1, 100, 50, 2},   {FXValueType_u8, 3, 0, 100, 100, 2},
        {FXValueType_s8, 4, -30, 30, 0, 2},   {FXValueType_s8, 5, -30, 30, 0, 2},
        {FXValueType_u8, 6, 0, 100, 35, 2},   {FXValueType_u8, 7, 0, 27, 0, 3},
        {FXValueType_s8, 8, -100, 100, 0, 2}, {FXValueType_u8, 9, 0, 100, 100, 2},
        {FXValueType_u8, 10, 0, 27, 0, 3},    {FXValueType_s8, 11, -100, 100, 0, 2},
    };
    ASSERT_EQ(FXLegacyTable[2].ruleCount, 12u);
    for (int32_t r = 0; r < 12; ++r) {
        SCOPED_TRACE(r);
        const FXLegacyField& rule = FXLegacyTable[2].rules[r];
        const Row& row = rows[r];
        EXPECT_EQ(rule.valueType, row.type);
        EXPECT_EQ(rule.byteOffset, row.byte);
        EXPECT_EQ(rule.shift, 0);
        EXPECT_EQ(rule.width, 0);
        EXPECT_EQ(rule.minimum, row.minimum);
        EXPECT_EQ(rule.maximum, row.maximum);
        EXPECT_EQ(rule.constant, row.constant);
        EXPECT_EQ(rule.sourceFlag, row.kind == 3 ? 1 : 0);
        EXPECT_EQ(rule.target, r);
        EXPECT_EQ(rule.kind, row.kind);
    }
}

namespace {

// The rule of a legacy type that fills the parameter with the given label
// (the n-th of that label).
const FXLegacyField* FindRule(int32_t legacy, const char* label, int n = 0)
{
    // Needs the type map, since labels are read through Target. Repeated labels such as "Times:"
    // are counted in rule order from 0, and a missing one gives nullptr, which callers have to
    // check.
    const FXLegacyConversion& entry = FXLegacyTable[legacy];
    for (uint32_t r = 0; r < entry.ruleCount; ++r) {
        const FXLegacyField& rule = entry.rules[r];
        // The order of the two conditions matters: n is lowered only when the label matches, so
        // with n = 2 two matches are passed over and the third is returned.
        if (std::string(Target(legacy, rule).label) == label && n-- == 0) return &rule;
    }
    return nullptr;
}

// The expected place and kind of one field. `n` picks among parameters with the same label, as in
// FindRule; shift and width count bits within the unit, starting at its lowest bit.
struct FieldRow {
    const char* name;
    int32_t legacy;
    const char* label;
    int n;
    int32_t type, byte, shift, width, kind;
};

}  // namespace

TEST_F(LegacyTest, FieldsThatTheRecordsFix)
{
    // The rows show how tightly fields are packed. In legacy type 49 the unit at byte 0 holds the
    // three notes in bits 0-2, 3-5 and 6-8, then the C times in 9-12 and the R times in 13-16,
    // while the L times and the BPM sit in the next unit. In type 58 each band has its own 16-bit
    // unit, with the cutoff in bits 0-5 and Q in 6-9.
    const FieldRow rows[] = {
        {"49 BPM", 49, "BPM:", 0, FXValueType_u32, 4, 16, 8, 4},
        {"49 L note", 49, "L Delay  Base Note:", 0, FXValueType_u32, 0, 0, 3, 5},
        {"49 L times", 49, "Times:", 0, FXValueType_u32, 4, 12, 4, 13},
        {"49 C note", 49, "C Delay  Base Note:", 0, FXValueType_u32, 0, 3, 3, 5},
        {"49 C times", 49, "Times:", 1, FXValueType_u32, 0, 9, 4, 13},
        {"49 R note", 49, "R Delay  Base Note:", 0, FXValueType_u32, 0, 6, 3, 5},
        {"49 R times", 49, "Times:", 2, FXValueType_u32, 0, 13, 4, 13},
        {"58 band 1 cutoff", 58, "[E]B1 Cutoff [Hz]:", 0, FXValueType_u16, 0, 0, 6, 2},
        {"58 band 1 Q", 58, "Q:", 0, FXValueType_u16, 0, 6, 4, 12},
        {"58 band 2 cutoff", 58, "[E]B2 Cutoff [Hz]:", 0, FXValueType_u16, 2, 0, 6, 9},
        {"58 band 2 Q", 58, "Q:", 1, FXValueType_u16, 2, 6, 4, 12},
        {"58 band 3 cutoff", 58, "[E]B3 Cutoff [Hz]:", 0, FXValueType_u16, 4, 0, 6, 10},
        {"58 band 3 Q", 58, "Q:", 2, FXValueType_u16, 4, 6, 4, 12},
        {"58 band 4 cutoff", 58, "[E]B4 Cutoff [Hz]:", 0, FXValueType_u16, 6, 0, 6, 11},
        {"58 band 4 Q", 58, "Q:", 3, FXValueType_u16, 6, 6, 4, 12},
        {"18 tap 1", 18, "Tap1(000) [msec]:", 0, FXValueType_u32, 8, 20, 7, 7},
        {"18 tap 2", 18, "Tap2(180) [msec]:", 0, FXValueType_u32, 12, 7, 7, 7},
        {"18 tap 3", 18, "Tap3(090) [msec]:", 0, FXValueType_u32, 12, 14, 7, 7},
        {"18 tap 4", 18, "Tap4(270) [msec]:", 0, FXValueType_u32, 12, 0, 7, 7},
    };
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(row.name);
        const FXLegacyField* rule = FindRule(row.legacy, row.label, row.n);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->valueType, row.type);
        EXPECT_EQ(rule->byteOffset, row.byte);
        EXPECT_EQ(rule->shift, row.shift);
        EXPECT_EQ(rule->width, row.width);
        EXPECT_EQ(rule->kind, row.kind);
    }
    // These bounds carry meaning for kind 4 beyond limiting the value: the minimum selects 3999,
    // and the constant replaces anything outside the range.
    const FXLegacyField* bpm = FindRule(49, "BPM:");
    ASSERT_NE(bpm, nullptr);
    EXPECT_EQ(bpm->minimum, 39);
    EXPECT_EQ(bpm->maximum, 240);
    EXPECT_EQ(bpm->constant, 120);
}

// Runs the formulas end to end: a value is written into a zeroed record at its rule's position,
// the record is converted with the descriptors of the effect table, and the parameter is read
// back. This ties together field extraction, rule kind and packing, which LegacyKindTest does not
// touch.
TEST_F(LegacyTest, ConversionsThroughTheRealDescriptors)
{
    struct Put {
        const char* label;
        int n;
        int32_t value;
    };
    struct Row {
        const char* name;
        int32_t legacy;
        std::vector<Put> fields;
        const char* label;  // the parameter read back (the first of its label)
        int n;
        int32_t expect;
    };
    // Some rows traced: BPM 100 gives 100 x 100 = 10000; BPM 38 is below 39 and gives the constant
    // 120 x 100 = 12000; base note 3 gives 3 + 2 = 5; times 7 gives 8. An amount of -50 comes back
    // as -100. The fixed source reads 5 although 27 was written.
    const Row rows[] = {
        {"BPM 39 is MIDI", 49, {{"BPM:", 0, 39}}, "BPM:", 0, 3999},
        {"BPM below the range", 49, {{"BPM:", 0, 38}}, "BPM:", 0, 12000},
        {"BPM in range", 49, {{"BPM:", 0, 100}}, "BPM:", 0, 10000},
        {"base note + 2", 49, {{"C Delay  Base Note:", 0, 3}}, "C Delay  Base Note:", 0, 5},
        {"times + 1", 49, {{"Times:", 2, 7}}, "Times:", 2, 8},
        {"Q 9", 58, {{"Q:", 0, 9}}, "Q:", 0, 35},
        {"Q 2", 58, {{"Q:", 3, 2}}, "Q:", 3, 3},
        {"band 2 cutoff", 58, {{"[E]B2 Cutoff [Hz]:", 0, 19}}, "[E]B2 Cutoff [Hz]:", 0, 95},
        {"tap 120", 18, {{"Tap3(090) [msec]:", 0, 120}}, "Tap3(090) [msec]:", 0, 140},
        {"tempo source", 2, {{"Src:", 0, 27}}, "Src:", 0, 37},
        {"source beyond", 2, {{"Src:", 1, 28}}, "Src:", 1, 0},
        {"EG attack - 1", 22, {{"EG Attack:", 0, 100}}, "EG Attack:", 0, 99},
        {"narrowed amount doubles", 18, {{"Amt:", 0, -50}}, "Amt:", 0, -100},
        {"fixed source stays fixed", 12, {{"Src (fixed):", 0, 27}}, "Src (fixed):", 0, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint8_t record[16] = {};
        for (const Put& put : row.fields) {
            const FXLegacyField* rule = FindRule(row.legacy, put.label, put.n);
            ASSERT_NE(rule, nullptr);
            PutField(record, *rule, put.value);
        }
        // Looked up separately from the written fields, since a row names the parameter it reads
        // independently of those it fills.
        const FXLegacyField* read = FindRule(row.legacy, row.label, row.n);
        ASSERT_NE(read, nullptr);
        int32_t type = -1;
        FXParamBlock block;
        ASSERT_TRUE(lib->ConvertLegacyFX(row.legacy, record, type, block));
        EXPECT_EQ(Param(type, read->target, block), row.expect);
    }
}

// The same record as in the earlier worked example, now without a ScopedEffect, so the effect
// table's own compressor descriptor has to give the same result.
TEST_F(LegacyTest, StereoCompressorWorkedExampleWithItsOwnDescriptor)
{
    const uint8_t legacy[16] = {0x00, 0x32, 0x32, 0x64, 0x00, 0x00, 0x23, 0x00,
                                0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    int32_t type = -1;
    FXParamBlock block;
    ASSERT_TRUE(lib->ConvertLegacyFX(2, legacy, type, block));
    ASSERT_EQ(type, 1);
    const int32_t expect[12] = {0, 50, 50, 100, 0, 0, 35, 0, 0, 100, 0, 0};
    for (int32_t p = 0; p < 12; ++p) EXPECT_EQ(Param(1, p, block), expect[p]) << p;
    FXParamBlock defaults;
    ASSERT_TRUE(lib->GetDefaultBlock(1, defaults));
    EXPECT_EQ(0, std::memcmp(block.bytes, defaults.bytes, sizeof block.bytes))
        << "the example's values are the defaults, parameters 12 and 13 included";
}

// Legacy type 1 has one rule that reads the record and three that yield constants. Only byte 0 is
// set here, so the wet/dry of 100 cannot have come from the record.
TEST_F(LegacyTest, AmplifierModelBecomesTheAmpWithItsTremoloOff)
{
    uint8_t legacy[16] = {};
    legacy[0] = 2;
    int32_t type = -1;
    FXParamBlock block;
    ASSERT_TRUE(lib->ConvertLegacyFX(1, legacy, type, block));
    ASSERT_EQ(type, 105);
    EXPECT_EQ(Param(105, 0, block), 2);    // amplifier type
    EXPECT_EQ(Param(105, 4, block), 0);    // tremolo depth
    EXPECT_EQ(Param(105, 5, block), 100);  // wet/dry
}

// Feeds records that no rule was designed for, legacy type 90 included. The conversion must
// succeed for all of them, and each parameter of the result must read the same with and without
// the library's access path, so no out-of-range value may reach the block.
TEST_F(LegacyTest, EveryLegacyTypeConvertsAnyRecord)
{
    for (int32_t legacy = 0; legacy < FXLegacyTypeCount; ++legacy) {
        SCOPED_TRACE(legacy);
        // All bits clear, all bits set, and a mixed pattern: 0xFF gives 255 in a whole unsigned
        // byte, above a maximum such as 100, and -1 in a signed field.
        for (uint8_t fill : {0x00, 0xFF, 0x5A}) {
            uint8_t record[16];
            std::memset(record, fill, sizeof record);
            int32_t type = -1;
            FXParamBlock block;
            ASSERT_TRUE(lib->ConvertLegacyFX(legacy, record, type, block));
            const FXEffectDesc& desc = *FXEffectTable[type];
            for (int32_t p = 0; p < desc.paramCount; ++p) {
                int32_t value = 0;
                ASSERT_TRUE(lib->GetBlockParam(type, p, block, value, false));
                const FXValueSpec& spec = *desc.params[p]->spec;
                // Values were clamped before packing, so the raw field reads in range too.
                const int32_t raw = FXUnpackValue(block, spec.valueType, desc.params[p]->byteOffset,
                                                  spec.bitField, false);
                EXPECT_EQ(raw, value) << "parameter " << p;
            }
        }
    }
}
