// The modulation delay core through a loaded "St. Mod Delay": depth words
// in both modes, phase and waveform words, switch pairs, the LFO type
// patches of the program entries and the setup callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreWordsFixture.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXModDelay.h"

namespace {

using fxtest::CoreWords;
using fxtest::kFS;
using fxtest::Text;
using fxtest::Transfer;

// Loading the effect is left to the fixture base, so each test starts from the default parameter
// values of type 58.
class ModDelayCore : public fxtest::LoadedUnit<58> {};  // "St. Mod Delay" in unit 0, DSP slot 0

TEST_F(ModDelayCore, ModulationModeMovesBothDepthsInOneBatch)
{
    Set(10, 100);
    Set(11, 100);
    // Four words go out as one transfer starting at word 8. Words 8 and 10 carry the left and
    // right depth in D-mod mode, words 9 and 11 in LFO mode, and the unused pair is zeroed in the
    // same transfer.
    EXPECT_EQ(SetLog(0, 1), (std::vector<Transfer>{{8, {720, 0, 720, 0}}}));
    EXPECT_EQ(SetLog(0, 0), (std::vector<Transfer>{{8, {0, 720, 0, 720}}}));
    // The batch counter must be back at 0, or later words would still be held as part of this
    // batch.
    EXPECT_EQ(UnitImage().batch, 0);
}

TEST_F(ModDelayCore, DepthFollowsTheMode)
{
    // A depth change writes the word of the current mode first and then clears its partner, as two
    // transfers. Depth is not linear: 50 gives 154, 100 gives 720 and 200 gives 8640.
    const struct {
        const char* name;
        int32_t mode, param, value;
        std::vector<Transfer> log;
    } cases[] = {
        {"L depth 50, LFO mode", 0, 10, 50, {{9, {154}}, {8, {0}}}},
        {"L depth 50, D-mod mode", 1, 10, 50, {{8, {154}}, {9, {0}}}},
        {"R depth 200, LFO mode", 0, 11, 200, {{11, {8640}}, {10, {0}}}},
        {"R depth 0, D-mod mode", 1, 11, 0, {{10, {0}}, {11, {0}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The mode is set outside SetLog, so the log compared below holds the depth change alone.
        Set(0, row.mode);
        EXPECT_EQ(SetLog(row.param, row.value), row.log);
    }
}

TEST_F(ModDelayCore, SingleWordsAndSwitchPairs)
{
    // Each response step takes 65536 off 0x7fff0000, so 30 gives 2147418112 - 1966080 =
    // 2145452032.
    const struct {
        const char* name;
        int32_t param, value;
        std::vector<Transfer> log;
    } cases[] = {
        {"response 0", 2, 0, {{19, {0x7fff0000}}}},
        {"response 30", 2, 30, {{19, {2145452032}}}},
        {"shape -100", 4, -100, {{3, {-kFS}}}},
        {"shape 100", 4, 100, {{3, {kFS}}}},
        {"lfo frequency step 100", 5, 100, {{0, {45878520}}}},
        {"offset 18", 21, 18, {{33, {-8388607}}}},
        {"wet/dry -100", 16, -100, {{17, {-kFS}}, {18, {0}}}},
        {"polarity +/+", 19, 0, {{14, {kFS, 0}}}},
        {"polarity +/-", 19, 1, {{14, {0, kFS}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SetLog(row.param, row.value), row.log);
    }
}

TEST_F(ModDelayCore, WaveformAndPhasesGiveTheSameWords)
{
    Set(8, 9);
    Set(9, -9);
    // Triangle: 90 degrees moved to 180 and wrapped to -180; -90 to 0.
    EXPECT_EQ(SetLog(3, 0), (std::vector<Transfer>{{4, {-kFS}}, {5, {0}}, {1, {kFS, 0}}}));
    // Waveform 1 uses the phase without the shift: 90 of 180 degrees is half of full scale,
    // 1073741823, and -90 is its negative.
    EXPECT_EQ(SetLog(3, 1),
              (std::vector<Transfer>{{4, {1073741823}}, {5, {-1073741823}}, {1, {0, kFS}}}));

    for (const int32_t wave : {0, 1}) {
        for (int32_t phase = -18; phase <= 18; ++phase) {
            SCOPED_TRACE("waveform " + std::to_string(wave) + " phase " + std::to_string(phase));
            Set(3, wave);
            Set(8, phase);
            Set(9, phase);
            // This word was written by the phase handler. Setting the waveform again below makes
            // the waveform handler compute it once more, and both must agree for all 37 phases in
            // both waveforms.
            const int32_t byPhase = UnitWords()[4];
            ASSERT_EQ(UnitWords()[5], byPhase);
            Set(3, wave);
            ASSERT_EQ(UnitWords()[4], byPhase);
            ASSERT_EQ(UnitWords()[5], byPhase);
        }
    }
    // The phase's typed text is in degrees.
    args.text = "-90";
    // One phase step is ten degrees, so the typed -90 is stored as -9.
    EXPECT_EQ(FXHandleModDelayPhaseL(FXCmdParseText, args), -9);
}

class ModDelayLfoType : public CoreWords {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the units are created through the library object it
        // provides, and an effect can be loaded only into units that exist.
        CoreWords::SetUp();
        InitUnits();
        ASSERT_TRUE(lib->SetEffect(2, 58, nullptr));  // DSP slot 2
        RunToIdle();
    }
    FXCoefImage& Image2() { return lib->GetUnitRecord(2)->slot->Image(); }
    void Fill()
    {
        // All bits are set beforehand, so any bit a patch clears outside its own field shows up.
        // An entry e takes two words, 2e for the upper and 2e + 1 for the lower.
        for (const int32_t e : {13, 14, 16, 19}) {
            Image2().program[2 * e] = -1;
            Image2().program[2 * e + 1] = -1;
        }
    }
    uint32_t Word(int32_t index) { return static_cast<uint32_t>(Image2().program[index]); }
};

TEST_F(ModDelayLfoType, PatchesOnlyTheirFields)
{
    // The select field is bits 4 to 8: 25 there turns all ones into 0xffffff9f, and 1 gives
    // 0xfffffe1f. The address is the ten bits from bit 19, where 320 gives 0xea07ffff and 353
    // gives 0xeb0fffff. The mode patch crosses from the low bits of the upper word into the top
    // bits of the lower word.
    const struct {
        const char* name;
        int32_t type;
        uint32_t select, address, modeUpper, modeLower;
    } cases[] = {
        {"Individual", 0, 0xffffff9f, 0xea07ffff, 0xfffffff9, 0x7fffffff},
        {"Common 1", 1, 0xfffffe1f, 0xeb0fffff, 0xfffffffa, 0x3fffffff},
        {"Common 2", 2, 0xfffffe1f, 0xeb0fffff, 0xfffffffa, 0x3fffffff},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The entries are refilled for each row, since the expected words assume that all bits
        // were set before the patch.
        Fill();
        dsp.Forget();
        ASSERT_TRUE(lib->SetParam(2, 20, row.type, false));
        EXPECT_TRUE(Log(2).empty()) << "no coefficient word";
        EXPECT_EQ(Word(2 * 19), row.select);  // bits 4-8: 25 or 1
        EXPECT_EQ(Word(2 * 19 + 1), 0xffffffffu);
        EXPECT_EQ(Word(2 * 13), 0xffffffffu);
        EXPECT_EQ(Word(2 * 13 + 1), row.address);  // 320 or 353
        EXPECT_EQ(Word(2 * 14 + 1), row.address);
        EXPECT_EQ(Word(2 * 16), row.modeUpper);
        EXPECT_EQ(Word(2 * 16 + 1), row.modeLower);
    }
    // The handler is also called directly, with just an image, a slot and a value, to check that
    // applying a type returns 0.
    FXParamHandlerArgs a;
    a.image = &Image2();
    a.dspSlot = 2;
    a.value = 1;
    EXPECT_EQ(FXHandleModDelayLfoType(FXCmdApply, a), 0);
}

TEST(ModDelaySetup, AddressPairsOnlyInSlotsFiveAndSix)
{
    for (const int16_t slot : {0, 2, 5, 6}) {
        SCOPED_TRACE(slot);
        FXCoefImage image;
        for (int32_t e = 93; e <= 96; ++e) image.program[2 * e] = 0x12340800;
        // Each slot owns a stretch of 0x40000, split in two halves of 0x20000. Slot 5 therefore
        // expects 0x140000 and 0x160000.
        const int32_t base = slot * 0x40000;
        EXPECT_EQ(fxtest::SetupLog(FXModDelaySetup, image, slot),
                  (std::vector<Transfer>{{23, {base}}, {24, {base + 0x20000}}}));
        // In slots 5 and 6 entries 93 and 95 move up by 0x1000 and entries 94 and 96 down by
        // 0x1000. The change stays in the low 16 bits: 0x0800 - 0x1000 wraps to 0xf800 and the
        // upper half 0x1234 is kept.
        const bool shifted = slot == 5 || slot == 6;
        EXPECT_EQ(image.program[2 * 93], shifted ? 0x12341800 : 0x12340800);
        EXPECT_EQ(image.program[2 * 94], shifted ? 0x1234f800 : 0x12340800);
        EXPECT_EQ(image.program[2 * 95], shifted ? 0x12341800 : 0x12340800);
        EXPECT_EQ(image.program[2 * 96], shifted ? 0x1234f800 : 0x12340800);
    }
}

class ModDelayTextsTable : public fxtest::LibraryTest {};

TEST_F(ModDelayTextsTable, FormattersAndDescriptors)
{
    EXPECT_EQ(Text(FXFormatModDelayMode, 0), "LFO");
    EXPECT_EQ(Text(FXFormatModDelayMode, 1), "D-mod");
    EXPECT_EQ(Text(FXFormatModDelayPolarity, 0), "L/R:+/+");
    EXPECT_EQ(Text(FXFormatModDelayPolarity, 1), "L/R:+/-");
    // Type 67 is the tempo variant of 58. Both must point at the same setup, formatters and
    // handlers, which is why the other tests load type 58 alone.
    for (const int32_t type : {58, 67}) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        EXPECT_EQ(desc->setup, FXModDelaySetup);
        EXPECT_EQ(desc->params[0]->formatter, FXFormatModDelayMode);
        EXPECT_EQ(desc->params[19]->formatter, FXFormatModDelayPolarity);
        EXPECT_EQ(desc->params[20]->spec->handler, FXHandleModDelayLfoType);
        EXPECT_EQ(desc->params[3]->spec->handler, FXHandleModDelayWaveform);
    }
}

}  // namespace
