// Descriptor data of the dynamics, EQ, wah, enhancer, voice, special, amp,
// cabinet and reverb modules: every parameter against its expected row, the
// counts against the list of effect types, the block layout rules, the shared
// pages and the initial words that have a meaning of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "tests/FXLibDSPInt/DynamicsToReverbModuleRows.h"
#include "tests/FXLibDSPInt/EffectTypeRows.h"

using fxtest::ExpectedModule;
using fxtest::ExpectedParam;
using fxtest::kEffectTypeRows;
using fxtest::kExpectedModules;

namespace {

// SetUp runs before each test and TearDown after it, even when an ASSERT has ended the body early,
// so every test works on an index it built itself and leaves none behind for the next.
class DynamicsToReverbModules : public ::testing::Test {
protected:
    void SetUp() override { FXBuildEffectIndex(); }
    void TearDown() override { FXFreeEffectIndex(); }
};

// Linear search by type number. A missing type records a non-fatal failure and still returns the
// first row, so the reference stays valid and the caller carries on; mismatches reported after "no
// row for type" are then only a consequence of it.
const fxtest::EffectTypeRow& TypeRow(int type)
{
    for (const auto& row : kEffectTypeRows)
        if (row.type == type) return row;
    ADD_FAILURE() << "no row for type " << type;
    return kEffectTypeRows[0];
}

std::string Trace(const ExpectedModule& m)
{
    return std::to_string(m.type) + " " + TypeRow(m.type).sourceName;
}

// Keeps what follows the last forward slash: "a/b/Overdrive_common.cpp" gives
// "Overdrive_common.cpp". A path without a slash comes back whole, and a null pointer gives an
// empty string, so a descriptor with no path fails the comparison instead of crashing.
std::string FileName(const char* path)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

// Parameters that share block bits as the stored layout has them:
// {type, first, second}.
struct SharedBits {
    int type;
    int first;
    int second;
};
// For type 192, parameter 0 fills byte 11, block bits 88 to 95, while parameter 8 is 16 bits wide
// from the same byte, bits 88 to 103. The overlap is therefore bits 88 to 95. A pair missing from
// this list makes BlockLayoutRules fail.
constexpr SharedBits kSharedBits[] = {
    {192, 0, 8},  // MEDBassEnhancer: Wet/Dry (signed byte 11) over the low byte of Gain
};

// Parameters whose range needs more bits than their field holds: {type, param}.
struct NarrowField {
    int type;
    int param;
};
// One bit holds 0 and 1, so a maximum of 2 would fail the range check. An entry here lifts only
// that check; the limits of the storage unit and the overlap rules still apply to the parameter.
constexpr NarrowField kNarrowFields[] = {
    {192, 9},  // MEDBassEnhancer: Output mode 0..2 in one bit
};

// The pair matches in either order, so a table entry does not depend on which parameter the layout
// walk meets first.
bool MayShare(int type, int a, int b)
{
    for (const SharedBits& s : kSharedBits)
        if (s.type == type && ((s.first == a && s.second == b) || (s.first == b && s.second == a)))
            return true;
    return false;
}

bool MayBeNarrow(int type, int param)
{
    for (const NarrowField& n : kNarrowFields)
        if (n.type == type && n.param == param) return true;
    return false;
}

}  // namespace

TEST_F(DynamicsToReverbModules, CountsMatchTheTypeList)
{
    // The loops below visit only the rows that exist, so a dropped row would silently shrink the
    // coverage. The fixed count catches that.
    EXPECT_EQ(std::size(kExpectedModules),
              59u);  // the Stereo Compressor and the 58 modules of its family
    for (const ExpectedModule& m : kExpectedModules) {
        SCOPED_TRACE(Trace(m));
        const auto& row = TypeRow(m.type);
        const FXEffectDesc* desc = FXEffectTable[m.type];
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->name, row.name);
        EXPECT_EQ(FileName(desc->sourcePath), std::string(row.sourceName) + ".cpp");
        EXPECT_EQ(desc->paramCount, row.paramCount);
        // Ties the expected parameter rows to the type list as well, so the two expectation tables
        // cannot drift apart while the descriptor agrees with just one of them.
        EXPECT_EQ(m.count, row.paramCount);
        EXPECT_EQ(desc->initialWordCount, row.initialWords);
        EXPECT_EQ(desc->wetDryParam, row.wetDry);
        EXPECT_EQ(desc->setup != nullptr, row.setup);
        EXPECT_NE(desc->modulation, nullptr);
        EXPECT_NE(desc->level, nullptr);
        EXPECT_NE(desc->initialWords, nullptr);
        // Has to be fatal: the next line uses wetDryParam as an index into params.
        ASSERT_LT(desc->wetDryParam, desc->paramCount);
        EXPECT_STREQ(desc->params[desc->wetDryParam]->label, "Wet/Dry:");
    }
}

TEST_F(DynamicsToReverbModules, EveryParameterMatchesItsRow)
{
    for (const ExpectedModule& m : kExpectedModules) {
        SCOPED_TRACE(Trace(m));
        const FXEffectDesc* desc = FXEffectTable[m.type];
        // The loop indexes the expected rows and the descriptor's parameters with the same i.
        // Stopping on unequal counts keeps it from reading past the end of the shorter one.
        ASSERT_EQ(desc->paramCount, m.count);
        for (int i = 0; i < m.count; ++i) {
            SCOPED_TRACE("parameter " + std::to_string(i));
            const ExpectedParam& e = m.params[i];
            const FXParamDesc* p = desc->params[i];
            ASSERT_NE(p, nullptr);
            ASSERT_NE(p->spec, nullptr);
            const FXValueSpec& s = *p->spec;
            EXPECT_STREQ(p->label, e.label);
            EXPECT_EQ(s.valueType, e.type);
            EXPECT_EQ(p->byteOffset, e.byte);
            EXPECT_EQ(FXBitShift(s.bitField), static_cast<uint32_t>(e.shift));
            // A parameter that fills its whole unit has bitField 0 and is expected with shift 0
            // and width 0, as in the type 192 Wet/Dry row further down. BlockLayoutRules turns
            // that into the real width.
            EXPECT_EQ(FXBitWidth(s.bitField), static_cast<uint32_t>(e.width));
            EXPECT_EQ(s.minimum, e.min);
            EXPECT_EQ(s.maximum, e.max);
            EXPECT_EQ(p->defaultValue, e.defaultValue);
            EXPECT_EQ(s.maxTextLength, e.len);
            EXPECT_EQ(s.flags, e.flags);
            // Modulation sources are only stored; every other parameter has
            // the handler its module gives it.
            if (s.flags & FXFlagModSource)
                EXPECT_EQ(s.handler, &FXDefaultParamHandler);
            else
                EXPECT_NE(s.handler, nullptr);
            if (e.formatter) {
                EXPECT_EQ(p->textKind, FXTextKindFormatter);
                // The module's own formatter or the shared one it names
                // (checked by the formatter sweep).
                EXPECT_NE(p->formatter, nullptr);
            } else {
                EXPECT_EQ(p->textKind, FXTextKindFormat);
                // A row without a format string still expects the format text kind, but with a
                // null pattern in the descriptor.
                if (e.format)
                    EXPECT_STREQ(p->format, e.format);
                else
                    EXPECT_EQ(p->format, nullptr);
            }
        }
    }
}

TEST_F(DynamicsToReverbModules, BlockLayoutRules)
{
    for (const ExpectedModule& m : kExpectedModules) {
        SCOPED_TRACE(Trace(m));
        const FXEffectDesc* desc = FXEffectTable[m.type];
        // One entry per bit of the parameter block, holding the index of the parameter that last
        // claimed it, or -1 while free. It is rebuilt for each module because every module has its
        // own layout.
        std::vector<int> owner(FXParamBlockSize * 8, -1);
        for (int i = 0; i < desc->paramCount; ++i) {
            SCOPED_TRACE("parameter " + std::to_string(i));
            const FXParamDesc* p = desc->params[i];
            const FXValueSpec& s = *p->spec;
            const bool isSigned = FXIsSignedType(s.valueType);
            EXPECT_LE(p->byteOffset, 26);
            EXPECT_LE(s.minimum, s.maximum);
            EXPECT_GE(p->defaultValue, s.minimum);
            EXPECT_LE(p->defaultValue, s.maximum);
            // Also covers parameters on the narrow list, which skip the range check against the
            // field below.
            if (!isSigned) {
                EXPECT_GE(s.minimum, 0);
            }

            const uint32_t unitBits = FXStorageBytes(s.valueType) * 8;
            // A zero bitField means the value takes its whole storage unit: a signed byte becomes
            // shift 0, width 8.
            const uint32_t shift = s.bitField == 0 ? 0 : FXBitShift(s.bitField);
            const uint32_t width = s.bitField == 0 ? unitBits : FXBitWidth(s.bitField);
            if (s.bitField == 0) {
                EXPECT_EQ(s.valueType, FXValueType_s8) << "only signed bytes fill their unit";
            }
            // A zero width would make width - 1 wrap around in the shifts below, so the test stops
            // here.
            ASSERT_GT(width, 0u);
            ASSERT_LE(shift + width, unitBits) << "field runs past its storage unit";

            // The range fits the field.
            const int64_t lowest = isSigned ? -(int64_t{1} << (width - 1)) : 0;
            // Computed in 64 bits so that a 32-bit wide field does not overflow. An unsigned 7-bit
            // field gives 0 to 127; a signed 16-bit field gives -32768 to 32767, which holds a
            // Gain of -600 to 120.
            const int64_t highest =
                isSigned ? (int64_t{1} << (width - 1)) - 1 : (int64_t{1} << width) - 1;
            if (!MayBeNarrow(m.type, i)) {
                EXPECT_GE(s.minimum, lowest);
                EXPECT_LE(s.maximum, highest);
            }

            for (uint32_t b = 0; b < width; ++b) {
                // Position within the whole block, counted from the low bit of byte 0. The gate
                // cutoff at byte 9, shift 6, width 10 claims bits 78 to 87.
                const uint32_t bit = p->byteOffset * 8 + shift + b;
                ASSERT_LT(bit, owner.size());
                EXPECT_NE(bit, 0u) << "bit 0 of byte 0 is never used";
                if (owner[bit] >= 0 && !MayShare(m.type, owner[bit], i))
                    ADD_FAILURE() << "bit " << bit << " shared with parameter " << owner[bit];
                // The later parameter takes the bit over even when sharing is allowed, so a third
                // claimant would be compared with the second one only.
                owner[bit] = i;
            }
        }
    }
}

TEST_F(DynamicsToReverbModules, InitialWordsWithAMeaning)
{
    for (const auto& w : fxtest::kExpectedWords) {
        SCOPED_TRACE(std::to_string(w.type) + " word " + std::to_string(w.word));
        const FXEffectDesc* desc = FXEffectTable[w.type];
        ASSERT_LT(w.word, desc->initialWordCount);
        // The cast compares bit patterns, so a stored word with its top bit set still matches an
        // unsigned expected value.
        EXPECT_EQ(static_cast<uint32_t>(desc->initialWords[w.word]), w.value);
    }
    // The multiband limiters differ only in word 5.
    const FXEffectDesc* mb = FXEffectTable[3];
    const FXEffectDesc* st = FXEffectTable[154];
    for (int i = 0; i < mb->initialWordCount; ++i) {
        if (i != 5) {
            EXPECT_EQ(mb->initialWords[i], st->initialWords[i]) << "word " << i;
        }
    }
    EXPECT_EQ(mb->initialWords[5], 0x40000000);
    EXPECT_EQ(st->initialWords[5], 0x400000);
    // Only the Vocoder carries program words.
    EXPECT_EQ(FXEffectTable[156]->programSize, 248);
    EXPECT_NE(FXEffectTable[156]->programWords, nullptr);
}

// Modules that reuse a shared page point at the page's own descriptors.
TEST_F(DynamicsToReverbModules, SharedPagesAreShared)
{
    struct Case {
        const char* name;
        int typeA;
        int typeB;
        // Parameter indices for which both types must return the same descriptor. Indices left out
        // are not checked by the loop; some of them are compared as different after it.
        std::vector<int> params;
        const char* pageFile;
    };
    // clang-format off
    const Case cases[] = {
        {"multiband limiters", 3, 154, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "MultibandLimiter_common.cpp"},
        {"overdrive wahs", 18, 157, {0, 1, 2, 3, 4, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
         "Overdrive_common.cpp"},
        {"halls and plates", 70, 73, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "ReverbHall_common.cpp"},
        {"hall and smooth hall", 70, 71, {2, 11}, "ReverbHall_common.cpp"},
        {"rooms", 74, 75, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "ReverbRoom_common.cpp"},
        {"early reflections", 76, 170, {4, 5, 9, 10}, "EarlyReflections_common.cpp"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i : c.params) {
            SCOPED_TRACE("parameter " + std::to_string(i));
            const FXParamDesc* a = FXGetParamDesc(c.typeA, i);
            ASSERT_NE(a, nullptr);
            // Compares addresses, not contents: an identical copy in the second module would fail,
            // since a change to the page would no longer reach it.
            EXPECT_EQ(a, FXGetParamDesc(c.typeB, i));
            EXPECT_EQ(FileName(a->sourcePath), c.pageFile);
        }
    }
    // What the modules keep for themselves: their own defaults and handlers.
    EXPECT_NE(FXGetParamDesc(70, 0), FXGetParamDesc(71, 0));
    // Index 6 is missing from the overdrive list above because each of the two modules has its own
    // descriptor for it.
    EXPECT_NE(FXGetParamDesc(18, 6), FXGetParamDesc(157, 6));
    EXPECT_NE(FXGetParamDesc(76, 1), FXGetParamDesc(170, 1));
    EXPECT_EQ(FileName(FXGetParamDesc(18, 6)->sourcePath), "ODHiGainWah.cpp");
}

// A few rows typed by hand, the irregular ones among them.
TEST_F(DynamicsToReverbModules, IrregularRows)
{
    // Positions and ranges are literal here, independent of the generated-style row tables used by
    // the other tests. Neighbours can be checked by eye: in type 157, Drive Mode takes bit 0 of
    // byte 6 and Drive bits 1 to 7.
    struct Row {
        const char* name;
        int type;
        int param;
        const char* label;
        int byte;
        int shift;
        int width;
        int32_t min;
        int32_t max;
        int defaultValue;
    };
    // clang-format off
    const Row rows[] = {
        {"gate cutoff is a 32-bit unit", 5, 14, "Side PEQ Cutoff [Hz]:", 9, 6, 10, 1, 600, 4},
        {"gate trigger source", 5, 1, "Src:", 5, 1, 6, 0, 37, 1},
        {"vintage wah hidden flag has no label", 11, 27, "", 21, 5, 1, 0, 1, 0},
        {"O-Verb Rolloff has no colon", 194, 1, "Rolloff", 4, 4, 7, 0, 100, 30},
        {"reverb gate tags its labels", 108, 0, "[R]Reverb Time [sec]:", 3, 5, 7, 1, 100, 10},
        {"MED gain", 192, 8, "Gain:", 11, 0, 16, -600, 120, 70},
        {"MED wet/dry fills byte 11", 192, 0, "Wet/Dry:", 11, 0, 0, -100, 100, -50},
        {"modded OD cabinet sits higher", 198, 11, "Trim:", 22, 6, 7, 0, 100, 100},
        {"tweed cabinet", 197, 13, "Air:", 13, 1, 7, 0, 100, 50},
        {"hyper-gain drive", 157, 6, "Drive:", 6, 1, 7, 1, 120, 40},
        {"hyper-gain drive mode", 157, 5, "Drive Mode:", 6, 0, 1, 0, 1, 1},
        {"smooth hall reverb time", 71, 0, "Reverb Time [sec]:", 3, 5, 7, 1, 100, 29},
        {"smooth hall high damp", 71, 1, "High Damp [%]:", 4, 4, 7, 0, 100, 15},
        {"bright room high damp", 75, 1, "High Damp [%]:", 4, 2, 7, 0, 100, 30},
        {"32 reflections ER time", 170, 1, "ER Time [msec]:", 3, 7, 8, 10, 250, 120},
        {"Reverb2 Room time", 182, 0, "Time:", 3, 5, 7, 0, 99, 38},
        {"Reverb2 Spring wet/dry", 180, 4, "Wet/Dry:", 0, 1, 7, 0, 100, 10},
        {"sub oscillator fixed source", 14, 2, "Src (fixed):", 12, 0, 5, 5, 5, 5},
        {"isolator wet/dry stays clear of its Src", 9, 0, "Wet/Dry:", 0, 1, 7, 0, 100, 100},
        {"decimator resolution stays clear of Output Level", 16, 5, "Resolution:", 7, 5, 5, 4, 24, 24},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const FXParamDesc* p = FXGetParamDesc(r.type, r.param);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->label, r.label);
        EXPECT_EQ(p->byteOffset, r.byte);
        EXPECT_EQ(FXBitShift(p->spec->bitField), static_cast<uint32_t>(r.shift));
        EXPECT_EQ(FXBitWidth(p->spec->bitField), static_cast<uint32_t>(r.width));
        EXPECT_EQ(p->spec->minimum, r.min);
        EXPECT_EQ(p->spec->maximum, r.max);
        EXPECT_EQ(p->defaultValue, r.defaultValue);
    }
    // Row has no value type, so the two cases where the unit size matters are checked separately.
    // The cutoff ends at bit 16 of its unit, and the Wet/Dry field uses only bits 1 to 7 of a
    // 16-bit one.
    EXPECT_EQ(FXGetParamDesc(5, 14)->spec->valueType, FXValueType_u32);
    EXPECT_EQ(FXGetParamDesc(9, 0)->spec->valueType, FXValueType_u16);
}
