// Descriptor data of the chained effects and the pitch shifters: every
// parameter against its expected row, the counts against the list of effect
// types, the block layout rules, the section rows the chained effects share,
// the shared pitch pages and the initial words that have a meaning of their
// own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "tests/FXLibDSPInt/ChainedAndPitchModuleRows.h"
#include "tests/FXLibDSPInt/EffectTypeRows.h"

using fxtest::ExpectedModule;
using fxtest::ExpectedParam;
using fxtest::kChainedAndPitchModules;
using fxtest::kEffectTypeRows;

namespace {

class ChainedAndPitchModules : public ::testing::Test {
protected:
    void SetUp() override { FXBuildEffectIndex(); }
    void TearDown() override { FXFreeEffectIndex(); }
};

const fxtest::EffectTypeRow& TypeRow(int type)
{
    for (const auto& row : kEffectTypeRows)
        if (row.type == type) return row;
    ADD_FAILURE() << "no row for type " << type;
    return kEffectTypeRows[0];
}

// The shared handlers that the pitch shifters' tables name directly; every
// other parameter of theirs has the module's own handler or, when it only
// stores, the default one (the modules' own tests check which).
FXParamHandler ExpectedHandler(int type, int param)
{
    struct Row {
        int type, param;
        FXParamHandler handler;
    };
    // clang-format off
    static const Row rows[] = {
        {50, 0, FXHandleMonoPitchMode},       {50, 1, FXHandleMonoPitchSemitones},
        {50, 4, FXHandleMonoPitchFine},       {50, 7, FXHandleMonoFeedbackPosition},
        {50, 8, FXHandleMonoPitchFeedback},   {50, 10, FXHandleMonoPitchSrc},
        {50, 11, FXHandleMonoPitchInputDmod}, {51, 0, FXHandleMonoPitchMode},
        {51, 1, FXHandleMonoPitchSemitones},  {51, 4, FXHandleMonoPitchFine},
        {51, 7, FXHandleMonoFeedbackPosition}, {51, 8, FXHandleMonoPitchFeedback},
        {51, 10, FXHandleMonoPitchSrc},       {51, 11, FXHandleMonoPitchInputDmod},
        {162, 0, FXHandlePitchSrc},           {162, 1, FXHandlePitchInputDmod},
        {162, 2, FXHandlePitchMode},          {162, 3, FXHandleLRPitch},
        {162, 4, FXHandlePitchSemitones},     {162, 7, FXHandlePitchFine},
        {162, 11, FXHandleFeedbackPosition},  {162, 12, FXHandlePitchFeedback},
        {163, 0, FXHandlePitchSrc},           {163, 1, FXHandlePitchInputDmod},
        {163, 2, FXHandlePitchMode},          {163, 3, FXHandleLRPitch},
        {163, 4, FXHandlePitchSemitones},     {163, 7, FXHandlePitchFine},
        {163, 11, FXHandleFeedbackPosition},  {163, 12, FXHandlePitchFeedback},
    };
    // clang-format on
    for (const Row& r : rows)
        if (r.type == type && r.param == param) return r.handler;
    return FXDefaultParamHandler;
}

std::string Trace(const ExpectedModule& m)
{
    return std::to_string(m.type) + " " + TypeRow(m.type).sourceName;
}

std::string FileName(const char* path)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

bool IsChained(int type) { return type >= 77 && type <= 107; }

}  // namespace

TEST_F(ChainedAndPitchModules, CountsMatchTheTypeList)
{
    for (const ExpectedModule& m : kChainedAndPitchModules) {
        SCOPED_TRACE(Trace(m));
        const auto& row = TypeRow(m.type);
        const FXEffectDesc* desc = FXEffectTable[m.type];
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->name, row.name);
        EXPECT_EQ(FileName(desc->sourcePath), std::string(row.sourceName) + ".cpp");
        EXPECT_EQ(desc->paramCount, row.paramCount);
        EXPECT_EQ(m.count, row.paramCount);
        EXPECT_EQ(desc->initialWordCount, row.initialWords);
        EXPECT_EQ(desc->wetDryParam, row.wetDry);
        EXPECT_EQ(desc->setup != nullptr, row.setup);
        EXPECT_NE(desc->modulation, nullptr);
        EXPECT_NE(desc->level, nullptr);
        EXPECT_NE(desc->initialWords, nullptr);
        EXPECT_EQ(desc->programSize, 0);
        EXPECT_EQ(desc->programWords, nullptr);
        ASSERT_LT(desc->wetDryParam, desc->paramCount);
        EXPECT_STREQ(desc->params[desc->wetDryParam]->label, "Wet/Dry:");
    }
}

TEST_F(ChainedAndPitchModules, EveryParameterMatchesItsRow)
{
    for (const ExpectedModule& m : kChainedAndPitchModules) {
        SCOPED_TRACE(Trace(m));
        const FXEffectDesc* desc = FXEffectTable[m.type];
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
            EXPECT_EQ(FXBitWidth(s.bitField), static_cast<uint32_t>(e.width));
            EXPECT_EQ(s.minimum, e.min);
            EXPECT_EQ(s.maximum, e.max);
            EXPECT_EQ(p->defaultValue, e.defaultValue);
            EXPECT_EQ(s.maxTextLength, e.len);
            EXPECT_EQ(s.flags, e.flags);
            if (IsChained(m.type)) {
                // The Src/Amt pairs only store; every other parameter has
                // the member's one handler, the chain Wet/Dry's.
                const bool pair =
                    std::strcmp(e.label, "Src:") == 0 || std::strcmp(e.label, "Amt:") == 0;
                EXPECT_EQ(s.handler, pair ? FXDefaultParamHandler
                                          : desc->params[desc->wetDryParam]->spec->handler);
                EXPECT_NE(desc->params[desc->wetDryParam]->spec->handler, FXDefaultParamHandler);
            } else if (ExpectedHandler(m.type, i) != FXDefaultParamHandler) {
                EXPECT_EQ(s.handler, ExpectedHandler(m.type, i));
            }
            if (e.formatter) {
                EXPECT_EQ(p->textKind, FXTextKindFormatter);
                // The module's own formatter or the shared one it names
                // (checked by the formatter sweep).
                EXPECT_NE(p->formatter, nullptr);
            } else {
                EXPECT_EQ(p->textKind, FXTextKindFormat);
                EXPECT_EQ(p->formatter, nullptr);
                if (e.format)
                    EXPECT_STREQ(p->format, e.format);
                else
                    EXPECT_EQ(p->format, nullptr);
            }
        }
    }
}

// Within one effect no two parameters share bits; every field lies inside its
// storage unit, within the first 27 bytes and clear of bit 0 of byte 0.
TEST_F(ChainedAndPitchModules, BlockLayoutRules)
{
    for (const ExpectedModule& m : kChainedAndPitchModules) {
        SCOPED_TRACE(Trace(m));
        const FXEffectDesc* desc = FXEffectTable[m.type];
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
            if (!isSigned) {
                EXPECT_GE(s.minimum, 0);
            }

            // Every parameter of these modules uses a bit field.
            ASSERT_NE(s.bitField, 0);
            const uint32_t unitBits = FXStorageBytes(s.valueType) * 8;
            const uint32_t shift = FXBitShift(s.bitField);
            const uint32_t width = FXBitWidth(s.bitField);
            ASSERT_GT(width, 0u);
            ASSERT_LE(shift + width, unitBits) << "field runs past its storage unit";

            const int64_t lowest = isSigned ? -(int64_t{1} << (width - 1)) : 0;
            const int64_t highest =
                isSigned ? (int64_t{1} << (width - 1)) - 1 : (int64_t{1} << width) - 1;
            EXPECT_GE(s.minimum, lowest);
            EXPECT_LE(s.maximum, highest);

            for (uint32_t b = 0; b < width; ++b) {
                const uint32_t bit = p->byteOffset * 8 + shift + b;
                ASSERT_LT(bit, owner.size());
                EXPECT_NE(bit, 0u) << "bit 0 of byte 0 is never used";
                if (owner[bit] >= 0)
                    ADD_FAILURE() << "bit " << bit << " shared with parameter " << owner[bit];
                owner[bit] = i;
            }
        }
    }
}

// The chained effects: their own descriptors (no shared page), the chain's
// Wet/Dry with its Src and Amt at the head of the block, and coefficient word 0
// at its fixed initial value.
TEST_F(ChainedAndPitchModules, ChainedEffectsShareTheirShape)
{
    int chained = 0;
    for (const ExpectedModule& m : kChainedAndPitchModules) {
        if (!IsChained(m.type)) continue;
        ++chained;
        SCOPED_TRACE(Trace(m));
        const FXEffectDesc* desc = FXEffectTable[m.type];
        for (int i = 0; i < desc->paramCount; ++i) {
            EXPECT_EQ(FileName(desc->params[i]->sourcePath), FileName(desc->sourcePath))
                << "parameter " << i;
        }
        const int wd = desc->wetDryParam;
        ASSERT_LE(wd + 2, desc->paramCount - 1);
        const FXParamDesc* wetDry = desc->params[wd];
        const FXParamDesc* src = desc->params[wd + 1];
        const FXParamDesc* amt = desc->params[wd + 2];
        EXPECT_EQ(wetDry->byteOffset, 0);
        EXPECT_EQ(wetDry->spec->bitField, (7 << 8) | 1);
        EXPECT_EQ(wetDry->defaultValue, 100);
        EXPECT_STREQ(src->label, "Src:");
        EXPECT_EQ(src->byteOffset, 1);
        EXPECT_EQ(src->spec->bitField, (6 << 8) | 0);
        EXPECT_EQ(src->spec->flags, FXFlagValid | FXFlagModSource | FXFlagAlways);
        EXPECT_STREQ(amt->label, "Amt:");
        EXPECT_EQ(amt->byteOffset, 1);
        EXPECT_EQ(amt->spec->bitField, (8 << 8) | 6);

        ASSERT_GE(desc->initialWordCount, 1);
        EXPECT_EQ(desc->initialWords[0], 0x7f800000);
        for (int w = 1; w < desc->initialWordCount; ++w) {
            EXPECT_EQ(desc->initialWords[w], 0) << "word " << w;
        }
    }
    EXPECT_EQ(chained, 31);
}

// Every Routing switch is one bit, 0..1 from 0; the members with one are those
// whose two sections may run in either order.
TEST_F(ChainedAndPitchModules, RoutingSwitches)
{
    const std::vector<int> withRouting = {78, 82, 83, 84, 85, 86, 87,  88,  89,  90,
                                          91, 92, 93, 94, 98, 99, 100, 102, 103, 104};
    for (int type = 77; type <= 107; ++type) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        int routing = -1;
        for (int i = 0; i < desc->paramCount; ++i) {
            if (std::strcmp(desc->params[i]->label, "Routing:") == 0) {
                EXPECT_EQ(routing, -1) << "a second Routing parameter";
                routing = i;
            }
        }
        const bool expected =
            std::find(withRouting.begin(), withRouting.end(), type) != withRouting.end();
        ASSERT_EQ(routing >= 0, expected);
        if (routing < 0) continue;
        // The Routing switch sits just before the chain's Wet/Dry.
        EXPECT_EQ(routing + 1, desc->wetDryParam);
        const FXValueSpec* s = desc->params[routing]->spec;
        EXPECT_EQ(FXBitWidth(s->bitField), 1u);
        EXPECT_EQ(s->minimum, 0);
        EXPECT_EQ(s->maximum, 1);
        EXPECT_EQ(desc->params[routing]->defaultValue, 0);
        EXPECT_EQ(desc->params[routing]->textKind, FXTextKindFormatter);
    }
}

// The pitch shifters reuse the pitch-shift cores' pages; the rows each module
// keeps for itself come from its own source.
TEST_F(ChainedAndPitchModules, SharedPitchPages)
{
    struct Case {
        const char* name;
        int typeA;
        int typeB;
        std::vector<int> shared;
        std::vector<int> own;
        const char* pageFile;
    };
    // clang-format off
    const Case cases[] = {
        {"mono pitch shifters", 50, 51, {0, 1, 2, 3, 4, 5, 12, 13, 14}, {6, 7, 8, 9, 10, 11}, "PitchShifter_common.cpp"},
        {"stereo pitch shifters", 162, 163, {2, 3, 4, 5, 6, 7, 8, 15, 16, 17}, {0, 1, 9, 10, 11, 12, 13, 14},
         "StereoPitchShifter_common.cpp"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i : c.shared) {
            SCOPED_TRACE("parameter " + std::to_string(i));
            const FXParamDesc* a = FXGetParamDesc(c.typeA, i);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a, FXGetParamDesc(c.typeB, i));
            EXPECT_EQ(FileName(a->sourcePath), c.pageFile);
        }
        for (int i : c.own) {
            SCOPED_TRACE("own parameter " + std::to_string(i));
            const FXParamDesc* a = FXGetParamDesc(c.typeA, i);
            const FXParamDesc* b = FXGetParamDesc(c.typeB, i);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_NE(a, b);
            EXPECT_EQ(FileName(a->sourcePath), FileName(FXEffectTable[c.typeA]->sourcePath));
            EXPECT_EQ(FileName(b->sourcePath), FileName(FXEffectTable[c.typeB]->sourcePath));
        }
    }
    // Pitch Shift Mod. keeps every row for itself.
    const FXEffectDesc* mod = FXEffectTable[52];
    for (int i = 0; i < mod->paramCount; ++i) {
        EXPECT_EQ(FileName(mod->params[i]->sourcePath), "PitchShiftMod.cpp") << "parameter " << i;
    }
}

// The two mono pitch shifters carry no initial words of their own: the index
// build gives both the pitch-shift core's array, and freeing the index leaves
// it with them.
TEST_F(ChainedAndPitchModules, MonoPitchShiftersTakeTheCoreWords)
{
    for (int type : {50, 51}) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        EXPECT_EQ(desc->initialWords, FXPitchShiftCoreWords);
        EXPECT_EQ(desc->initialWordCount, FXPitchShiftCoreWordCount);
        EXPECT_EQ(desc->setup, nullptr);
    }
    EXPECT_EQ(&FXDesc_PitchShifter, FXEffectTable[50]);
    EXPECT_EQ(&FXDesc_PitchShifterBPM, FXEffectTable[51]);
}

// A few rows typed by hand, the irregular ones among them.
TEST_F(ChainedAndPitchModules, IrregularRows)
{
    struct Row {
        const char* name;
        int type;
        int param;
        const char* label;
        uint8_t valueType;
        int byte;
        int shift;
        int width;
        int32_t min;
        int32_t max;
        int defaultValue;
        int len;
    };
    // clang-format off
    const Row rows[] = {
        {"amplifier type without a blank", 83, 3, "[A]AmplifierType:", FXValueType_u16, 8, 3, 2, 0, 2, 0, 1},
        {"amplifier type", 98, 11, "[A]Amplifier Type:", FXValueType_u16, 12, 4, 2, 0, 2, 0, 1},
        {"overdrive wet/dry with a blank", 84, 20, "[O] Wet/Dry:", FXValueType_u16, 15, 1, 7, 0, 100, 100, 3},
        {"high damp without a colon", 92, 9, "[D]High Damp [%]", FXValueType_u16, 13, 4, 7, 0, 100, 0, 3},
        {"high damp with a blank, 32-bit", 101, 15, "[D] High Damp [%]:", FXValueType_u32, 17, 7, 7, 0, 100, 0, 3},
        {"tap1 level 32-bit", 101, 13, "Tap1 Level:", FXValueType_u32, 16, 0, 7, 0, 100, 32, 3},
        {"tap2 feedback typed to four places", 101, 14, "Feedback (Tap2):", FXValueType_s16, 16, 7, 8, -100, 100, 20, 4},
        {"chain wet/dry 32-bit", 101, 17, "Wet/Dry:", FXValueType_u32, 0, 1, 7, 0, 100, 100, 3},
        {"overdrive amount 32-bit", 101, 21, "Amt:", FXValueType_s32, 6, 1, 7, -50, 50, 0, 2},
        {"exciter tap1 level starts at 30", 97, 4, "Tap1 Level:", FXValueType_u16, 11, 1, 7, 0, 100, 30, 3},
        {"flanger tap1 level starts at 30", 106, 8, "Tap1 Level:", FXValueType_u16, 14, 5, 7, 0, 100, 30, 3},
        {"limiter threshold tagged", 94, 3, "[L]Threshold [dB]:", FXValueType_s16, 8, 5, 7, -40, 0, -25, 2},
        {"limiter threshold untagged", 89, 1, "Threshold [dB]:", FXValueType_s16, 4, 5, 7, -40, 0, -25, 2},
        {"band 2 cutoff typed to four places", 77, 4, "[E]B2 Cutoff [Hz]:", FXValueType_u16, 7, 0, 9, 0, 495, 95, 4},
        {"band 2 cutoff typed to five places", 79, 4, "[E]B2 Cutoff [Hz]:", FXValueType_u16, 6, 1, 9, 0, 495, 95, 5},
        {"wah LPF 16-bit", 102, 6, "LPF:", FXValueType_u16, 8, 2, 1, 0, 1, 1, 0},
        {"wah LPF 8-bit", 82, 9, "LPF:", FXValueType_u8, 13, 0, 1, 0, 1, 1, 0},
        {"decimator pre LPF 16-bit", 103, 0, "[D]Pre LPF:", FXValueType_u16, 3, 5, 1, 0, 1, 1, 0},
        {"decimator routing 16-bit", 103, 6, "Routing:", FXValueType_u16, 7, 4, 1, 0, 1, 0, 0},
        {"decimator sampling frequency", 104, 1, "[D]Sampling Freq[Hz]:", FXValueType_u16, 3, 6, 9, 10, 480, 120, 5},
        {"tremolo waveform", 105, 1, "[T]LFO Waveform:", FXValueType_u16, 3, 7, 3, 0, 4, 2, 0},
        {"wah pedal source starts at 10", 102, 3, "Src:", FXValueType_u16, 5, 5, 6, 0, 37, 10, 0},
        {"chorus delay time 32-bit", 107, 6, "[F]Delay Time [msec]:", FXValueType_u32, 8, 4, 11, 0, 1415, 0, 4},
        {"phaser wet/dry", 107, 5, "[P]Phaser Wet/Dry:", FXValueType_s16, 7, 4, 8, -100, 100, 50, 3},
        {"pitch shifter host flag", 51, 6, "Src:", FXValueType_u8, 15, 0, 1, 0, 1, 0, 0},
        {"pitch shifter time over without a colon", 51, 18, "Time Over?", FXValueType_u8, 15, 1, 1, 0, 1, 0, 0},
        {"pitch shifter BPM", 51, 15, "BPM (Delay):", FXValueType_u32, 8, 1, 15, 3999, 30000, 3999, 6},
        {"mono feedback lies higher in the BPM block", 51, 8, "Feedback:", FXValueType_s16, 11, 3, 8, -100, 100, 0, 3},
        {"stereo time over L", 163, 9, "Time Over? L", FXValueType_u8, 17, 4, 1, 0, 1, 0, 0},
        {"stereo time over R is labelled R", 163, 10, "R", FXValueType_u8, 17, 5, 1, 0, 1, 0, 0},
        {"left base note with two blanks", 163, 19, "L Delay  Base Note:", FXValueType_u16, 10, 1, 4, 0, 9, 6, 3},
        {"right base note with two blanks", 163, 20, "R Delay  Base Note:", FXValueType_u16, 10, 5, 4, 0, 9, 6, 3},
        // The input-level Src of the BPM shifter lies between High Damp (bits 110-116)
        // and Input Level Dmod (from bit 123), clear of both.
        {"stereo BPM input-level source", 163, 0, "Src:", FXValueType_u16, 14, 5, 6, 0, 37, 0, 0},
        {"stereo BPM high damp", 163, 13, "High Damp [%]:", FXValueType_u16, 13, 6, 7, 0, 100, 0, 3},
        {"stereo delay", 162, 10, "R Delay [msec]:", FXValueType_u16, 9, 3, 9, 0, 290, 0, 4},
        {"pitch modulation amount", 52, 4, "Amt:", FXValueType_s16, 7, 4, 8, -115, 115, 0, 5},
        {"pitch modulation BPM", 52, 6, "BPM:", FXValueType_u32, 8, 5, 15, 3999, 30000, 3999, 6},
        {"pitch modulation offset", 52, 18, "CmnLFO Offset [deg]:", FXValueType_s16, 5, 0, 6, -18, 18, 0, 3},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const FXParamDesc* p = FXGetParamDesc(r.type, r.param);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->label, r.label);
        EXPECT_EQ(p->spec->valueType, r.valueType);
        EXPECT_EQ(p->byteOffset, r.byte);
        EXPECT_EQ(FXBitShift(p->spec->bitField), static_cast<uint32_t>(r.shift));
        EXPECT_EQ(FXBitWidth(p->spec->bitField), static_cast<uint32_t>(r.width));
        EXPECT_EQ(p->spec->minimum, r.min);
        EXPECT_EQ(p->spec->maximum, r.max);
        EXPECT_EQ(p->defaultValue, r.defaultValue);
        EXPECT_EQ(p->spec->maxTextLength, r.len);
    }
}
