// The module family's shared helpers, and the rule that every handler,
// formatter and callback of the types listed is present and only stored
// values keep the default handler.
#include <gtest/gtest.h>

#include <string>

#include "Libs/FXLibDSPInt/FXEffectTable.h"

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/FXTestSupport.h"

namespace {

// The types checked.
constexpr int32_t kModuleTypes[] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 154, 171};

TEST(ModuleFamily, OnlyStoredValuesKeepTheDefaultHandler)
{
    FXBuildEffectIndex();
    for (int32_t type : kModuleTypes) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        ASSERT_NE(desc, nullptr);
        EXPECT_NE(desc->setup, nullptr);
        EXPECT_NE(desc->modulation, nullptr);
        EXPECT_NE(desc->level, nullptr);
        for (int32_t p = 0; p < desc->paramCount; ++p) {
            SCOPED_TRACE(p);
            const FXParamDesc* param = desc->params[p];
            EXPECT_TRUE(param->textKind != FXTextKindFormatter || param->formatter != nullptr);
            ASSERT_NE(param->spec->handler, nullptr);
            // Only the stored values keep the default handler: modulation
            // sources and amounts without a text scale of their own.
            if (param->spec->handler == &FXDefaultParamHandler) {
                EXPECT_TRUE((param->spec->flags & FXFlagModSource) ||
                            std::string(param->label) == "Amt:")
                    << param->label;
            }
        }
    }
    FXFreeEffectIndex();
}

TEST(ModuleFamily, PercentScalesAndAddresses)
{
    EXPECT_EQ(FXPercentQ31(100), 0x7fffffff);
    EXPECT_EQ(FXPercentQ31(50), 0x3fffffff);
    EXPECT_EQ(FXPercentQ31(1), 21474836);
    EXPECT_EQ(FXPercent24(35), 2936012);
    EXPECT_EQ(FXPercent24(100), 0x7fffff);
    EXPECT_EQ(FXPercent24Inverted(0), 0x7fffff);
    EXPECT_EQ(FXPercent24Inverted(100), 0);
    EXPECT_EQ(FXSlotAddress(0, 1024), 1024);
    EXPECT_EQ(FXSlotAddress(2, 28), 524316);
    EXPECT_EQ(FXModulatedValue(5, 127, 63, -39, 24), 24);
    EXPECT_EQ(FXModulatedValue(5, 32, -63, -39, 24), -10);  // -15.87 toward zero
    EXPECT_EQ(FXModulatedValue(5, -127, 63, -39, 24), -39);
}

TEST(ModuleFamily, LoweredEntriesOnlyInSlotsFiveAndSixAndInsideTheImage)
{
    for (int16_t slot : {0, 4, 5, 6, 7}) {
        SCOPED_TRACE(slot);
        FXCoefImage image;
        ASSERT_TRUE(image.SetProgramEntry(10, 0x0100, 0x12345678));
        ASSERT_TRUE(image.SetProgramEntry(203, 0x8000, 7));
        FXLowerProgramEntries(image, slot, {10, 203, 204, 206, -1});
        const bool lowered = slot == 5 || slot == 6;
        uint16_t upper;
        uint32_t lower;
        ASSERT_TRUE(image.GetProgramEntry(10, upper, lower));
        EXPECT_EQ(upper, lowered ? 0xfd00 : 0x0100);  // 0x100 - 0x400, modulo 65536
        EXPECT_EQ(lower, 0x12345678u);
        ASSERT_TRUE(image.GetProgramEntry(203, upper, lower));
        EXPECT_EQ(upper, lowered ? 0x7c00 : 0x8000);
        EXPECT_EQ(lower, 7u);
    }
}

TEST(ModuleFamily, LfoTypePatchKeepsTheOtherBits)
{
    constexpr FXLfoTypePatch patch = {4, 0, 1, 9, 31, 25, 1, {0, 65, 66}, nullptr};
    FXCoefImage image;
    ASSERT_TRUE(image.SetProgramEntry(4, 0xfe0f, 0xffffffff));
    ASSERT_TRUE(image.SetProgramEntry(0, 0x0003, 0xffffffff));
    ASSERT_TRUE(image.SetProgramEntry(1, 0x1234, 0xabcdef00));
    FXApplyLfoTypePatch(image, 7, patch, 2);
    uint16_t upper;
    uint32_t lower;
    ASSERT_TRUE(image.GetProgramEntry(4, upper, lower));
    EXPECT_EQ(upper, 0xfe1f);  // bits 4-8 = 1
    EXPECT_EQ(lower, 0xffffffffu);
    // Slot 7: address 1151 needs 11 bits; the bit past the field lands on
    // bit 29 of the lower part, which was already set.
    ASSERT_TRUE(image.GetProgramEntry(0, upper, lower));
    EXPECT_EQ(upper, 0x0003);
    EXPECT_EQ(lower, 0xe007ffffu | (1151u << 19));
    ASSERT_TRUE(image.GetProgramEntry(1, upper, lower));
    EXPECT_EQ(upper, 0x1234);
    EXPECT_EQ(lower, 0xabcdef42u);
}

TEST(ModuleFamily, NumberedBandOrdering)
{
    fxtest::RecordingDSP dsp;
    FXSetDSPAccess(&dsp);
    FXCoefImage image;
    const auto band = [&] {
        image.BeginBatch(false);
        image.SetCoef(0, 20, 1);
        image.SetCoef(0, 21, 2);
        image.EndBatch();
    };
    struct Row {
        const char* name;
        int32_t held;
        int32_t number;
        std::vector<int32_t> offsets;
    };
    const Row rows[] = {
        {"lower: the number first", 3, 1, {10, 20}},
        {"higher: the band first", 1, 3, {20, 10}},
        {"equal: the band alone", 2, 2, {20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        image.coef[10] = row.held;
        dsp.Forget();
        FXWriteNumberedBand(image, 0, 10, row.number, band);
        std::vector<int32_t> offsets;
        for (const auto& w : dsp.writes) offsets.push_back(w.offset);
        EXPECT_EQ(offsets, row.offsets);
        EXPECT_EQ(image.coef[10], row.number);
    }
    FXSetDSPAccess(nullptr);
}

TEST(ModuleFamily, TempoCellsResetWithTheModuleState)
{
    FXTempoMultiModeFilter.Set(9000);
    FXTempoStereoRandomFilter.Set(15000);
    FXResetModuleState();
    EXPECT_EQ(FXTempoMultiModeFilter.Get(), 12000);
    EXPECT_EQ(FXTempoStereoRandomFilter.Get(), 12000);
}

TEST(ModuleFamily, OneBasedAndListTexts)
{
    FXTextBuffer out;
    FXFormatOneBased(out, 0, {});
    EXPECT_STREQ(out.Text(), "1");
    FXFormatOneBased(out, 99, {});
    EXPECT_STREQ(out.Text(), "100");
    const char* const names[] = {"A", "B"};
    FXFormatListText(out, 1, names);
    EXPECT_STREQ(out.Text(), "B");
    FXFormatListText(out, 2, names);
    EXPECT_STREQ(out.Text(), "?");
    FXFormatListText(out, -1, names);
    EXPECT_STREQ(out.Text(), "?");
}

}  // namespace

namespace {

// The wet-modulation template with and without a dry word and with
// negative levels kept or cut (the forms later modules use).
TEST(ModuleFamily, WetModulationCallbackForms)
{
    FXResetLibrary();
    fxtest::RecordingDSP dsp;
    dsp.units = 1;
    FXSetDSPAccess(&dsp);
    CFXLibInterface* lib = FXGetLibInterface();
    lib->Init();
    ASSERT_TRUE(lib->SetEffect(0, 1, nullptr));  // the compressor: Wet/Dry 9, Src 10, Amt 11
    ASSERT_TRUE(FXSetParam(0, 9, 20));
    ASSERT_TRUE(FXSetParam(0, 10, 3));
    ASSERT_TRUE(FXSetParam(0, 11, -100));
    FXCoefImage image;
    image.BeginBatch(true);
    FXModulationArgs args;
    args.image = &image;
    args.dspSlot = 0;
    args.enabled = 1;
    args.unit = 0;
    args.source = 3;
    args.value = 127;  // 20 - 100 = -80
    FXWetModulationCallback<9, 10, 11, 40>(args);
    EXPECT_EQ(image.coef[40], 0);
    FXWetModulationCallback<9, 10, 11, 41, -1, true>(args);
    EXPECT_EQ(image.coef[41], -1717986917);  // -80 % kept
    args.value = 10;                         // 20 - 7
    FXWetModulationCallback<9, 10, 11, 44, 45>(args);
    EXPECT_EQ(image.coef[44], static_cast<int32_t>(int64_t{13} * 0x7fffffff / 100));
    EXPECT_EQ(image.coef[45], static_cast<int32_t>(int64_t{87} * 0x7fffffff / 100));
    args.enabled = 0;
    FXWetModulationCallback<9, 10, 11, 43>(args);
    EXPECT_EQ(image.coef[43], 0);
    image.coef[43] = 5;
    FXWetModulationCallback<9, 10, 11, 43>(args);
    EXPECT_EQ(image.coef[43], 5);
    FXResetLibrary();
}

}  // namespace

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXBipolarSource.h"

namespace {

TEST(ModuleFamily, BipolarSources)
{
    for (int32_t source = 0; source < 38; ++source) {
        SCOPED_TRACE(source);
        const bool bipolar = source == 9 || source == 15 || source == 17 || source == 18 ||
                             source == 19 || source == 20;
        EXPECT_EQ(FXIsBipolarSource(source), bipolar);
    }
    EXPECT_FALSE(FXIsBipolarSource(-1));
    EXPECT_FALSE(FXIsBipolarSource(16));
    EXPECT_FALSE(FXIsBipolarSource(21));
}

}  // namespace

namespace {

class ModuleTexts : public fxtest::ModuleHarness {};

// What a "Times:" parameter shows ("x12") is what typing stores: the typed
// number itself, over the whole range 1..32, in every module.
TEST_F(ModuleTexts, TypedTimesStoreTheNumberShown)
{
    int checked = 0;
    for (int32_t type = 0; type < FXEffectCount; ++type) {
        const FXEffectDesc* desc = FXEffectTable[type];
        ASSERT_NE(desc, nullptr);
        for (int32_t p = 0; p < desc->paramCount; ++p) {
            const FXParamDesc& param = *desc->params[p];
            // clang-format off
            if (std::string(param.label) != "Times:") continue;
            SCOPED_TRACE(std::to_string(type) + " " + desc->name + ", parameter " + std::to_string(p));
            // clang-format on
            Load(type, 0);
            ++checked;
            for (int32_t times : {1, 4, 12, 32}) {
                const std::string typed = std::to_string(times);
                EXPECT_EQ(Type(0, p, typed.c_str()), times) << typed;
                EXPECT_NE(Text(0, p, times).find(typed), std::string::npos) << Text(0, p, times);
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// Typed texts reach a parse handler also without the text-length check
// (directly through the descriptor): texts that saturate the fixed-point
// parse must give a step, never overflow (the sanitizers would stop here).
// The step lies in the parameter's range, or outside it, where the library
// refuses it and the unit keeps its value: the handlers whose scale reaches
// past the range leave that refusal to the range check.
class SaturatedTexts : public fxtest::NoWaitHarness {};

TEST_F(SaturatedTexts, EveryParseHandlerGivesAStepInItsRangeOrOneTheRangeRefuses)
{
    for (int32_t type = 0; type < FXEffectCount; ++type) {
        const FXEffectDesc* desc = FXEffectTable[type];
        ASSERT_NE(desc, nullptr);
        Load(type, 0);
        for (int32_t p = 0; p < desc->paramCount; ++p) {
            const FXParamDesc& param = *desc->params[p];
            if (param.spec == nullptr || param.spec->handler == nullptr) continue;
            int32_t minimum = 0, maximum = 0;
            ASSERT_TRUE(lib->GetParamMin(type, p, minimum) && lib->GetParamMax(type, p, maximum));
            // clang-format off
            for (const char* text : {"-99999999999", "99999999999", "-2147483.648", "-0.3"}) {
                SCOPED_TRACE(std::to_string(type) + " " + desc->name + ", parameter " + std::to_string(p) +
                             " " + param.label + " typed " + text);
                // clang-format on
                FXParamHandlerArgs args;
                args.unit = 0;
                args.param = static_cast<int16_t>(p);
                args.valueType = param.spec->valueType;
                args.text = text;
                const int32_t step = param.spec->handler(FXCmdParseText, args);
                const bool inRange = step >= minimum && step <= maximum;
                const int32_t before = Value(0, p);
                EXPECT_EQ(Set(0, p, step), inRange) << step;
                EXPECT_EQ(Value(0, p), inRange ? step : before) << step;
            }
        }
    }
}

}  // namespace
