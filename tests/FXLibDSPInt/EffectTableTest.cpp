// The table of effect types against the instruments' list of types, and the
// layout rules every descriptor keeps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "tests/FXLibDSPInt/EffectTypeRows.h"

using fxtest::kEffectTypeRows;

namespace {

// Builds the effect index before each test and frees it afterwards. FXEffectCount and the validity
// checks depend on that index, while FXEffectTable is read directly, so the tests can compare one
// with the other. Most of them walk kEffectTypeRows, the expected list, and look up each type's
// descriptor by number. One test frees the index itself, so FXFreeEffectIndex has to stand a
// second call from TearDown.
class EffectTableTest : public ::testing::Test {
protected:
    void SetUp() override { FXBuildEffectIndex(); }
    void TearDown() override { FXFreeEffectIndex(); }
};

std::string SourceName(const char* path)
{
    // A null path becomes an empty name, as std::string must not be built from a null pointer. The
    // folders go first, so a dot in a folder name cannot cut the result, and the rest ends at its
    // first dot: "a.b/Delay.cpp" gives "Delay".
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// Pairs of parameters of one effect that the modules let share bits:
// {type, first parameter, second parameter}.
struct SharedBits {
    // The two numbers are positions in the type's parameter list, not byte or bit offsets.
    int type;
    int first;
    int second;
};
// The layout test fails on each shared bit that has no entry here, so an overlap that is meant
// needs its pair in this table.
constexpr SharedBits kSharedBits[] = {
    {192, 0, 8},  // MEDBassEnhancer: Wet/Dry (signed byte 11) lies over the low byte of Gain
};

bool MayShare(int type, int a, int b)
{
    // The pair is accepted in either order, so an entry need not follow the order in which the
    // layout test meets the two parameters.
    for (const SharedBits& s : kSharedBits)
        if (s.type == type && ((s.first == a && s.second == b) || (s.first == b && s.second == a)))
            return true;
    return false;
}

}  // namespace

TEST_F(EffectTableTest, CountAndEnd)
{
    EXPECT_EQ(FXEffectCount, 199);
    // Types run from 0 to 198. Both the table and the index hold a null pointer at 199 as their
    // end mark, so code may walk them without the count.
    EXPECT_EQ(FXEffectTable[199], nullptr);
    ASSERT_NE(FXGetEffectIndex(), nullptr);
    EXPECT_EQ(FXGetEffectIndex()[199], nullptr);
    EXPECT_EQ(FXGetEffectIndex()[1], FXEffectTable[1]);
    EXPECT_FALSE(FXIsValidEffectType(199));
    EXPECT_FALSE(FXIsValidEffectType(-1));
    EXPECT_TRUE(FXIsValidEffectType(198));
    // Freed inside the test to see that the count returns to 0 and that even type 0 then stops
    // being valid.
    FXFreeEffectIndex();
    EXPECT_EQ(FXEffectCount, 0);
    EXPECT_FALSE(FXIsValidEffectType(0));
}

TEST_F(EffectTableTest, EveryTypeMatchesItsRow)
{
    // Checked first because the loop visits only the types that have a row; a shorter list would
    // leave types untested without any failure.
    ASSERT_EQ(std::size(kEffectTypeRows), 199u);
    for (const auto& row : kEffectTypeRows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.name);
        const FXEffectDesc* desc = FXEffectTable[row.type];
        // ASSERT ends the whole test here, since the lines after it read through the pointer. The
        // EXPECT checks below let the loop go on and report further types.
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->name, row.name);
        EXPECT_EQ(SourceName(desc->sourcePath), row.sourceName);
        EXPECT_NE(desc->modulation, nullptr);
        EXPECT_NE(desc->level, nullptr);
        // Every type has its module: a descriptor without parameters lost it.
        ASSERT_GT(desc->paramCount, 0);
        EXPECT_EQ(desc->paramCount, row.paramCount);
        EXPECT_EQ(desc->initialWordCount, row.initialWords);
        EXPECT_EQ(desc->wetDryParam, row.wetDry);
        EXPECT_EQ(desc->setup != nullptr, row.setup);
        // Type 156 is the one type with program words of its own; the others must have a size of 0
        // and a null pointer together.
        EXPECT_EQ(desc->programSize, row.type == 156 ? 248 : 0);
        EXPECT_EQ(desc->programWords != nullptr, row.type == 156);
        EXPECT_NE(desc->initialWords, nullptr);
        // A type counts as a real effect exactly when its module's source is not named "Bypass".
        EXPECT_EQ(FXIsRealEffect(row.type), std::string(row.sourceName) != "Bypass");
    }
}

TEST_F(EffectTableTest, ParameterLayoutRules)
{
    for (const auto& row : kEffectTypeRows) {
        const FXEffectDesc* desc = FXEffectTable[row.type];
        SCOPED_TRACE(std::to_string(row.type) + " " + row.name);
        ASSERT_GT(desc->paramCount, 0);
        ASSERT_NE(desc->params, nullptr);
        // Bit owners of the block: 64 bytes x 8 bits.
        std::vector<int> owner(64 * 8, -1);
        for (int i = 0; i < desc->paramCount; ++i) {
            SCOPED_TRACE("parameter " + std::to_string(i));
            const FXParamDesc* p = desc->params[i];
            ASSERT_NE(p, nullptr);
            ASSERT_NE(p->spec, nullptr);
            ASSERT_NE(p->label, nullptr);
            const FXValueSpec& s = *p->spec;
            // This has to stop the test, because the value type decides the size of the storage
            // unit worked out below.
            ASSERT_LT(s.valueType, FXValueTypeCount);
            EXPECT_LE(p->byteOffset, 26);
            EXPECT_NE(s.handler, nullptr);
            EXPECT_TRUE(s.flags == 0x8022 || s.flags == 0xC020 || s.flags == 0x8026 ||
                        s.flags == 0x8020)
                << std::hex << s.flags;
            // The default lies within the range (unsigned types compare unsigned).
            if (FXIsSignedType(s.valueType)) {
                EXPECT_GE(p->defaultValue, s.minimum);
                EXPECT_LE(p->defaultValue, s.maximum);
            } else {
                // The default is checked as a signed number first: in the unsigned comparison a -1
                // would turn into 4294967295 and pass the minimum.
                EXPECT_GE(p->defaultValue, 0);
                EXPECT_GE(static_cast<uint32_t>(p->defaultValue), static_cast<uint32_t>(s.minimum));
                EXPECT_LE(static_cast<uint32_t>(p->defaultValue), static_cast<uint32_t>(s.maximum));
            }
            EXPECT_LE(s.minimum, s.maximum);
            // Kind 0 without a format only for modulation sources; kind 1 has a function.
            EXPECT_LT(p->textKind, FXTextKindNone);
            if (p->textKind == FXTextKindFormat && p->format == nullptr) {
                EXPECT_TRUE(s.flags & FXFlagModSource);
            }
            if (p->textKind == FXTextKindFormatter) {
                EXPECT_NE(p->formatter, nullptr);
            }
            // The field lies inside its storage unit.
            const uint32_t unitBits = FXStorageBytes(s.valueType) * 8;
            uint32_t first = 0, width = unitBits;
            // A bit field of 0 means that the parameter takes its whole storage unit; otherwise
            // the shift and width are unpacked from it.
            if (s.bitField != 0) {
                first = FXBitShift(s.bitField);
                width = FXBitWidth(s.bitField);
                EXPECT_GT(width, 0u);
                EXPECT_LE(first + width, unitBits);
            } else {
                EXPECT_EQ(s.valueType, FXValueType_s8) << "only s8 parameters fill their unit";
            }
            // The second condition keeps a field that is too wide from claiming bits of the next
            // unit, since the EXPECT above reports it but does not stop. A parameter that fills
            // byte 11 claims bits 88 to 95.
            for (uint32_t b = 0; b < width && first + b < unitBits; ++b) {
                const uint32_t bit = p->byteOffset * 8 + first + b;
                // Guards the index into owner, so a wrong offset ends the test and does not read
                // past the 512 entries.
                ASSERT_LT(bit, owner.size());
                EXPECT_NE(bit, 0u) << "bit 0 of byte 0 is never used";
                if (owner[bit] >= 0 && !MayShare(row.type, owner[bit], i))
                    ADD_FAILURE() << "bit " << bit << " shared with parameter " << owner[bit];
                // The new owner replaces the old one even after a clash, so a third parameter on
                // the same bit is compared with the second.
                owner[bit] = i;
            }
        }
        // Every type needs a Wet/Dry parameter, and the descriptor's number must lead to the one
        // with that label.
        ASSERT_LT(desc->wetDryParam, desc->paramCount);
        EXPECT_STREQ(desc->params[desc->wetDryParam]->label, "Wet/Dry:");
    }
}

TEST_F(EffectTableTest, FlagTotalsOverAllTypes)
{
    std::map<uint16_t, int> totals;
    for (const auto& row : kEffectTypeRows) {
        const FXEffectDesc* desc = FXEffectTable[row.type];
        ASSERT_GT(desc->paramCount, 0) << "effect type " << row.type;
        // A parameter is counted once for each type that has it, so adding one to a type, or
        // changing its flags, moves these totals. They add up to 2630 parameters.
        for (int i = 0; i < desc->paramCount; ++i) ++totals[desc->params[i]->spec->flags];
    }
    const std::map<uint16_t, int> expected = {
        {0x8022, 1479}, {0xC020, 395}, {0x8026, 391}, {0x8020, 365}};
    EXPECT_EQ(totals, expected);
}

TEST_F(EffectTableTest, SetMemberships)
{
    // Each row carries its memberships as bits, and the comparison with 0 checks both directions:
    // a type missing from a set fails, and so does one too many.
    for (const auto& row : kEffectTypeRows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.name);
        EXPECT_EQ(FXIsReverbType(row.type), (row.sets & fxtest::kSetReverb) != 0);
        EXPECT_EQ(FXIsDelayOrReverb(row.type), (row.sets & fxtest::kSetDelay) != 0);
        EXPECT_EQ(FXIsRotaryType(row.type), (row.sets & fxtest::kSetRotary) != 0);
        EXPECT_EQ(FXIsRealEffect(row.type), std::string(row.sourceName) != "Bypass");
    }
    // "No Effect" is shared by 49 numbers: 0, 109 to 153, 181, 183, 191.
    int noEffect = 0;
    // The count comes from the index that SetUp built. The ranges give 1 + 45 + 3 = 49, with 109
    // to 153 making up the 45.
    for (int t = 0; t < FXEffectCount; ++t) noEffect += FXIsRealEffect(t) ? 0 : 1;
    EXPECT_EQ(noEffect, 49);
    EXPECT_FALSE(FXIsDelayOrReverb(166));
}

TEST_F(EffectTableTest, NoEffectDescriptor)
{
    // A sample of the shared numbers, with both ends of the range 109 to 153 and the single ones
    // outside it.
    for (int type : {0, 109, 130, 153, 181, 183, 191}) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        ASSERT_EQ(desc->paramCount, 1);
        const FXParamDesc* p = FXGetParamDesc(type, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->label, "Wet/Dry:");
        EXPECT_EQ(p->byteOffset, 11);
        EXPECT_EQ(p->spec->valueType, FXValueType_s8);
        EXPECT_EQ(p->spec->minimum, -100);
        EXPECT_EQ(p->spec->maximum, 100);
        EXPECT_EQ(p->defaultValue, -50);
        EXPECT_EQ(desc->initialWords[0], 0x7fffffff);
        // Parameter 0 is the only one, so the next number must give null and not a pointer past
        // the list.
        EXPECT_EQ(FXGetParamDesc(type, 1), nullptr);
    }
}

TEST_F(EffectTableTest, PitchShiftersTakeTheCoreWords)
{
    for (int type : {50, 51}) {
        EXPECT_EQ(FXEffectTable[type]->initialWordCount, 14);
        // Compares addresses, not contents: both types must point to the one shared array, and a
        // copy with equal words would fail.
        EXPECT_EQ(FXEffectTable[type]->initialWords, FXPitchShiftCoreWords);
    }
}

TEST_F(EffectTableTest, LookupsRefuseOutOfRange)
{
    const FXParamDesc* desc = nullptr;
    const FXValueSpec* spec = nullptr;
    EXPECT_TRUE(FXLookupParam(0, 0, desc, spec));
    EXPECT_FALSE(FXLookupParam(0, 1, desc, spec));
    EXPECT_FALSE(FXLookupParam(0, -1, desc, spec));
    EXPECT_FALSE(FXLookupParam(199, 0, desc, spec));
    EXPECT_FALSE(FXLookupParam(-1, 0, desc, spec));
    // The first lookup succeeded, so null here shows that a refused lookup leaves no earlier
    // descriptor behind for the caller to use.
    EXPECT_EQ(desc, nullptr);
    EXPECT_EQ(FXGetValueSpec(0, 1), nullptr);
}
