// Golden coefficient words of the shared level, LFO, delay and tempo-sync
// functions: through a coefficient image whose writes a recording DSP logs,
// and through a test effect whose handlers wire the shared ones.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CoreWordsFixture.h"
#include "CoreTestSupport.h"
#include "FXTestSupport.h"
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"

namespace {

using fxtest::LibraryTest;
using fxtest::RecordingDSP;
using fxtest::ScopedEffect;

constexpr int32_t FS = 0x7fffffff;

// ---------------------------------------------------------------------------
// Pure functions.

struct IntCase {
    // got is computed while the table is built; Check then compares it, with the name in the
    // failure message.
    const char* name;
    int32_t got;
    int32_t expected;
};

void Check(const IntCase* begin, const IntCase* end)
{
    for (const IntCase* row = begin; row != end; ++row) {
        SCOPED_TRACE(row->name);
        EXPECT_EQ(row->got, row->expected);
    }
}

// At 50 wet and dry both have three quarters of full scale, not half: FS x 3 / 4 = 1610612735. At
// -100 the wet gain keeps the sign and gives -FS, while dry is 0 as at 100. The quad curves have
// covered 3/4 (down) or 1/4 (up) of the way at the middle, and an empty span returns the end value
// instead of dividing by 0.
TEST(SharedCurves, LevelCurves)
{
    const IntCase cases[] = {
        {"wet 0", FXCalcWetGain(0), 0},
        {"wet 49", FXCalcWetGain(49), 1578400479},
        {"wet 50", FXCalcWetGain(50), 1610612735},
        {"wet 100", FXCalcWetGain(100), FS},
        {"wet -100", FXCalcWetGain(-100), -FS},
        {"dry 0", FXCalcDryGain(0), FS},
        {"dry 50", FXCalcDryGain(50), 1610612735},
        {"dry 100", FXCalcDryGain(100), 0},
        {"dry -100", FXCalcDryGain(-100), 0},
        {"pan 0", FXCalcPanGain(0), 0x7fffff},
        {"pan 100", FXCalcPanGain(100), 0},
        {"quad down start", FXQuadInterpDown(0, 10, 0, 100), 0},
        {"quad down middle", FXQuadInterpDown(5, 10, 0, 100), 75},
        {"quad down end", FXQuadInterpDown(10, 10, 0, 100), 100},
        {"quad up middle", FXQuadInterpUp(5, 10, 0, 100), 25},
        {"quad down falling", FXQuadInterpDown(5, 10, 100, 0), 75},
        {"quad up falling", FXQuadInterpUp(5, 10, 100, 0), 25},
        {"quad empty span", FXQuadInterpDown(3, 0, 0, 100), 100},
    };
    Check(std::begin(cases), std::end(cases));
}

// Index-to-frequency results are in hundredths of a hertz, while the reverse takes thousandths:
// 500 is 0.5 Hz and index 25, which reads back as 50. The LFO step grows by range: 0.02 Hz up to
// index 100, 0.05 to 160, 0.10 to 210 and 0.50 to 230. Depth is index / 280 of full scale up to 40
// and steeper above: FS x 40 / 280 = 306783378.
TEST(SharedCurves, LfoConversionsAndRates)
{
    const IntCase cases[] = {
        {"index 1", FXLfoIndexToFreq(1), 2},
        {"index 99", FXLfoIndexToFreq(99), 198},
        {"index 100", FXLfoIndexToFreq(100), 200},
        {"index 160", FXLfoIndexToFreq(160), 500},
        {"index 210", FXLfoIndexToFreq(210), 1000},
        {"index 230", FXLfoIndexToFreq(230), 2000},
        {"index -100", FXLfoIndexToFreq(-100), -200},
        {"freq -2000", FXLfoFreqToIndex(-2000), -100},
        {"freq 0.5 Hz", FXLfoFreqToIndex(500), 25},
        {"freq 0", FXLfoFreqToIndex(0), 0},
        {"freq 20 Hz", FXLfoFreqToIndex(20000), 230},
        {"round trip 25", FXLfoIndexToFreq(FXLfoFreqToIndex(500)), 50},
        {"step 1", FXStepIndexToFreq(1), 5},
        {"step 100", FXStepIndexToFreq(100), 500},
        {"step 150", FXStepIndexToFreq(150), 1000},
        {"step 170", FXStepIndexToFreq(170), 2000},
        {"step 200", FXStepIndexToFreq(200), 5000},
        {"step freq 50 Hz", FXStepFreqToIndex(50000), 200},
        {"step freq -5 Hz", FXStepFreqToIndex(-5000), -100},
        {"rate 2 Hz", FXCalcRateCoef(200), 45878520},
        {"rate saturates", FXCalcRateCoef(1000000), FS},
        {"short rate 2 Hz", FXCalcRateCoefQ8(200), 179200},
        {"depth 39", FXCalcDepthCoef(39), 299113793},
        {"depth 40", FXCalcDepthCoef(40), 306783378},
        {"depth 100", FXCalcDepthCoef(100), FS},
        {"mod depth 100", FXCalcModDepth(100), 480},
        {"ensemble depth 100", FXCalcEnsembleDepth(100), 1200},
        {"chorus depth 100", FXCalcChorusDepth(100), 720},
        {"chorus depth 39", FXCalcChorusDepth(39), 100},
        {"chorus depth 101", FXCalcChorusDepth(101), 799},
    };
    Check(std::begin(cases), std::end(cases));
}

// The tempo is in hundredths of a BPM and the adjustment in hundredths of a percent, so 250 turns
// 24000 samples into 24600. For note 9, the whole note, the length is 24000000 x 48 / tempo: 96000
// samples at 120.00 BPM.
TEST(SharedCurves, DelayConversions)
{
    EXPECT_EQ(FXCalcBPMDelaySamples(12000, 1, 6, 0), 24000);  // quarter note at 120 BPM
    EXPECT_EQ(FXCalcBPMDelaySamples(30000, 1, 1, 0), 1584);   // sixteenth triplet at 300 BPM
    EXPECT_EQ(FXCalcBPMDelaySamples(12000, 1, 6, 250), 24600);
    EXPECT_EQ(FXCalcBPMDelaySamples(12000, 1, 6, -250), 23400);
    // 32 whole notes at 40 BPM lengthened by 2.5 %: far past 32 bits in the
    // middle of the formula, exact in 64.
    EXPECT_EQ(FXCalcBPMDelaySamples(4000, 32, 9, 250), 9446400);
    // A tempo of 0 divides by 1.
    EXPECT_EQ(FXCalcBPMDelaySamples(0, 1, 9, 0), 24000000LL * 48);
    // The input is in ten-thousandths of a millisecond. Steps are 0.1 ms up to 10 ms and 1 ms
    // after that, so 29 ms is 100 + 19 = 119.
    EXPECT_EQ(FXParseMsecStep(99999), 99);
    EXPECT_EQ(FXParseMsecStep(100000), 100);
    EXPECT_EQ(FXParseMsecStep(290000), 119);
    // A typed tempo under 40 is raised to 40.00, but 0 stays 0.
    EXPECT_EQ(FXParseBPMText("30"), 4000);
    EXPECT_EQ(FXParseBPMText("0"), 0);
    EXPECT_EQ(FXParseBPMText("120.5"), 12050);
    EXPECT_EQ(FXNotesPerWhole(0), 32);
    EXPECT_EQ(FXNotesPerWhole(9), 1);
    EXPECT_EQ(FXNotesPerWhole(15), 1);
}

// The conversion cuts towards 0, saturates at the 32-bit limits and turns NaN into 0; a plain C++
// cast of a NaN or an out-of-range value is undefined.
TEST(SharedCurves, DoubleToS32)
{
    EXPECT_EQ(FXDoubleToS32(1.9), 1);
    EXPECT_EQ(FXDoubleToS32(-1.9), -1);
    EXPECT_EQ(FXDoubleToS32(3e9), INT32_MAX);
    EXPECT_EQ(FXDoubleToS32(-3e9), INT32_MIN);
    EXPECT_EQ(FXDoubleToS32(0.0 / 0.0 * 0 + __builtin_nan("")), 0);
}

// ---------------------------------------------------------------------------
// Handlers through an image and the recording DSP (DSP slot 1, no unit).

class SharedHandlerWords : public fxtest::CoreWords {};

struct WordCase {
    const char* name;
    FXParamHandler handler;
    int32_t value;
    int32_t word;
    int32_t expected;
};

int32_t PreDelay(int32_t c, FXParamHandlerArgs& a) { return FXHandlePreDelay(c, a, 7); }
int32_t Flanger(int32_t c, FXParamHandlerArgs& a) { return FXHandleFlangerDelay(c, a, 7); }
int32_t DelayTime(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayTime(c, a, 7); }
int32_t PhaseShift(int32_t c, FXParamHandlerArgs& a)
{
    return FXHandleLfoPhaseShift(c, a, 3, false);
}
int32_t Phase10(int32_t c, FXParamHandlerArgs& a) { return FXHandleLfoPhase(c, a, 6, 10); }
int32_t Offset(int32_t c, FXParamHandlerArgs& a) { return FXHandleLfoOffset(c, a, 26); }
int32_t LfoFreq(int32_t c, FXParamHandlerArgs& a) { return FXHandleLfoFreq(c, a, 5); }
int32_t Percent(int32_t c, FXParamHandlerArgs& a) { return FXHandlePercentCoef(c, a, 4); }
int32_t SensA(int32_t c, FXParamHandlerArgs& a) { return FXHandleSensitivity(c, a, 12, 25); }
int32_t WetDry(int32_t c, FXParamHandlerArgs& a) { return FXHandleWetDry(c, a, 11, 12); }
int32_t WetDryLinear(int32_t c, FXParamHandlerArgs& a)
{
    return FXHandleWetDryLinear(c, a, 11, 12);
}
int32_t WetDryPair(int32_t c, FXParamHandlerArgs& a) { return FXHandleWetDryPair(c, a, 11, 12); }

// Delays count 48 samples per millisecond, and pre-delay and flanger add 1: step 99 is 9.9 ms, 475
// + 1 = 476. Flanger steps are 0.1 ms up to 5 ms, then 0.2 ms up to 10 ms, so 74 is 9.8 ms and
// gives 471. The delay time adds nothing: 333.3 x 48 gives 15998. The phase shift starts at 90
// degrees, rises by 10 and wraps at 180: step 35 is 90 + 350 - 360 = 80 degrees, FS x 80 / 180.
TEST_F(SharedHandlerWords, HandlerWordsAtTheirEdges)
{
    const WordCase cases[] = {
        {"pre-delay 99", PreDelay, 99, 7, 476},
        {"pre-delay 100", PreDelay, 100, 7, 481},
        {"pre-delay 140", PreDelay, 140, 7, 2401},
        {"pre-delay 0", PreDelay, 0, 7, 1},
        {"flanger 49", Flanger, 49, 7, 236},
        {"flanger 50", Flanger, 50, 7, 241},
        {"flanger 74", Flanger, 74, 7, 471},
        {"flanger 75", Flanger, 75, 7, 481},
        {"delay time 3333", DelayTime, 3333, 7, 15998},
        {"phase shift 0 is 90 degrees", PhaseShift, 0, 3, 1073741823},
        {"phase shift 9 is -180 degrees", PhaseShift, 9, 3, -FS},
        {"phase shift 35 is 80 degrees", PhaseShift, 35, 3, 954437176},
        {"phase 18 steps of 10", Phase10, 18, 6, FS},
        {"phase -18", Phase10, -18, 6, -FS},
        {"offset 18", Offset, 18, 26, -8388607},
        {"offset -18", Offset, -18, 26, 8388607},
        {"lfo freq 100", LfoFreq, 100, 5, 45878520},
        {"percent 37", Percent, 37, 4, 794568949},
        {"sensitivity 50 A", SensA, 50, 12, 128849018},
        {"sensitivity 50 B", SensA, 50, 25, 386547056},
        {"sensitivity 60 B", SensA, 60, 25, 429496729},
        {"sensitivity 100 B", SensA, 100, 25, FS},
        {"split 40", FXHandleSplitPoint, 40, 10, -6708992},
        {"split 101", FXHandleSplitPoint, 101, 10, 0},
        {"split 100", FXHandleSplitPoint, 100, 10, 0},
        {"wet/dry 100 wet", WetDry, 100, 11, FS},
        {"wet/dry 100 dry", WetDry, 100, 12, 0},
        {"linear 50 wet", WetDryLinear, 50, 11, 0x3fffffff},
        {"pair -100 wet", WetDryPair, -100, 11, -FS},
    };
    for (const WordCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The pattern is none of the expected values, so a handler that writes nothing fails even
        // where 0 is expected.
        image.coef[row.word] = 0x5a5a5a5a;
        dsp.Forget();
        EXPECT_EQ(Apply(row.handler, row.value), 0);
        EXPECT_EQ(image.coef[row.word], row.expected);
        ASSERT_FALSE(dsp.writes.empty());
        bool logged = false;
        // A handler may send several transfers, so the log is searched for one that goes to this
        // slot and word and carries exactly the expected word.
        for (const RecordingDSP::Write& w : dsp.writes)
            logged = logged || (w.block == kSlot && w.offset == row.word &&
                                w.words == std::vector<int32_t>{row.expected});
        EXPECT_TRUE(logged);
    }
}

TEST_F(SharedHandlerWords, TextScales)
{
    EXPECT_EQ(Parse(PreDelay, "9.9"), 99);
    EXPECT_EQ(Parse(PreDelay, "50"), 140);
    EXPECT_EQ(Parse(Flanger, "4.9"), 49);
    EXPECT_EQ(Parse(Flanger, "9.8"), 74);
    EXPECT_EQ(Parse(Flanger, "10"), 75);
    EXPECT_EQ(Parse(DelayTime, "333.3"), 3333);
    EXPECT_EQ(Parse(LfoFreq, "0.5"), 25);
    EXPECT_EQ(Parse(Phase10, "-180"), -18);
    EXPECT_EQ(Parse(Offset, "90"), 9);
    EXPECT_EQ(Parse(WetDryPair, "-30"), -30);
    EXPECT_EQ(Parse(Percent, "37"), 37);
    // The number saturates while it is counted in thousandths, and the division to whole percent
    // follows, hence INT32_MAX / 1000.
    EXPECT_EQ(Parse(Percent, "99999999999999999999"), INT32_MAX / 1000);
}

TEST_F(SharedHandlerWords, WetDryFollowsTheUnitAndTheReverbOffset)
{
    // A unit that is switched off gets wet 0 and dry full scale although the parameter says 80, so
    // the input passes through.
    args.enabled = 0;
    Apply(WetDry, 80);
    EXPECT_EQ(image.coef[11], 0);
    EXPECT_EQ(image.coef[12], FS);

    static constexpr FXValueSpec spec =
        FXMakeValueSpec(FXValueType_u16, 3, 1, 7, 0x8022, 0, 100, FXDefaultParamHandler);
    args.enabled = 1;
    args.reverb = 1;
    args.spec = &spec;
    // The offset counts in 1/32 of the level: 8 adds a quarter of 80, and -32 takes the whole 80
    // away.
    lib->SetReverbLevelOffset(8);
    Apply(WetDry, 80);  // 80 + (640 >> 5) = 100
    EXPECT_EQ(image.coef[11], FS);
    EXPECT_EQ(image.coef[12], 0);
    lib->SetReverbLevelOffset(-32);
    Apply(WetDry, 80);  // 80 - 80 = 0
    EXPECT_EQ(image.coef[11], 0);
    EXPECT_EQ(image.coef[12], FS);
}

// The linear wet level under its Src/Amt pair: wet/dry parameter 0, source
// parameter 1, amount parameter 2 of the plain unit; wet word 5, dry word 6.
class WetLevelModulation : public fxtest::CoreWordsTest {};

// The level is the parameter plus amount x value / 127, clamped to 0..100, or to -100..100 when
// negative levels are kept. Wet is FS x level / 100 and dry uses 100 - |level|: 20 - 100 = -80
// inverts the wet and leaves FS x 20 / 100 = 429496729 dry.
TEST_F(WetLevelModulation, WetAndDryWordsStayInsideFullScale)
{
    struct Row {
        const char* name;
        int32_t wetDry;
        int32_t amount;
        int32_t sourceValue;
        bool keepNegative;
        int32_t wet;
        int32_t dry;
    };
    const Row rows[] = {
        {"no modulation", 60, 0, 127, false, 1288490188, 858993458},
        {"amount 100 at 127 adds 100 before the clamp", 60, 100, 127, false, FS, 0},
        {"a negative level becomes 0", 20, -100, 127, false, 0, FS},
        {"kept: -80 inverts the wet, the dry falls to 20", 20, -100, 127, true, -1717986917,
         429496729},
        {"kept: the clamp at -100 leaves no dry", -100, -100, 127, true, -FS, 0},
        {"kept: -50 half each", -50, 0, 0, true, -1073741823, 1073741823},
    };
    SetP(1, 7);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetP(0, row.wetDry);
        SetP(2, row.amount);
        FXModulateWetLevel(image, kSlot, 0, 7, row.sourceValue, 0, 1, 2, 5, 6, row.keepNegative,
                           true);
        EXPECT_EQ(image.coef[5], row.wet);
        EXPECT_EQ(image.coef[6], row.dry);
    }
    // Another source writes nothing.
    dsp.Forget();
    FXModulateWetLevel(image, kSlot, 0, 8, 127, 0, 1, 2, 5, 6, true, true);
    EXPECT_TRUE(dsp.writes.empty());
}

// Values 0 and 1 swap full scale between words 8 and 9. Both go out in one transfer from the lower
// word, so the DSP does not get one without the other. The batch count must be back at 0, or later
// writes would stay held.
TEST_F(SharedHandlerWords, SwitchPairIsOneTransfer)
{
    auto pair = [](int32_t c, FXParamHandlerArgs& a) { return FXHandleSwitchPair(c, a, 9, 8); };
    Apply(pair, 0);
    ASSERT_EQ(dsp.writes.size(), 1u);
    EXPECT_EQ(dsp.writes[0].offset, 8);
    EXPECT_EQ(dsp.writes[0].words, (std::vector<int32_t>{0, FS}));
    dsp.Forget();
    Apply(pair, 1);
    ASSERT_EQ(dsp.writes.size(), 1u);
    EXPECT_EQ(dsp.writes[0].words, (std::vector<int32_t>{FS, 0}));
    EXPECT_EQ(image.batch, 0);

    // Inside a held batch the words are only marked.
    dsp.Forget();
    // This outer batch is still open when the handler has finished, so nothing is sent; the dirty
    // range spans words 8 to 9 for the later transfer.
    image.BeginBatch(true);
    Apply(pair, 0);
    EXPECT_TRUE(dsp.writes.empty());
    EXPECT_EQ(image.dirtyFirst, 8);
    EXPECT_EQ(image.dirtyLast, 9);
}

// Words 18 and 19 hold the distance from the current pair to fully wet: FS - 1610612735 for the
// wet and 0 - 1610612735 for the dry. With 0 in place of 26 both are 0.
TEST_F(SharedHandlerWords, FadeWords)
{
    FXWriteFadeWetDryCoefs(image, kSlot, 50, 26, 100);
    EXPECT_EQ(image.coef[10], 1610612735);
    EXPECT_EQ(image.coef[11], 1610612735);
    EXPECT_EQ(image.coef[18], FS - 1610612735);
    EXPECT_EQ(image.coef[19], -1610612735);
    FXWriteFadeWetDryCoefs(image, kSlot, 50, 0, 100);
    EXPECT_EQ(image.coef[18], 0);
    EXPECT_EQ(image.coef[19], 0);

    FXWriteFadeLfoCoefs(image, kSlot, 1, 26, 1);
    EXPECT_EQ(image.coef[6], 523665);
    EXPECT_EQ(image.coef[17], 523665);
    FXWriteFadeLfoCoefs(image, kSlot, 1, 0, 1);
    EXPECT_EQ(image.coef[17], 0);
}

// 3999 is the "MIDI" tempo value, so the rate comes from the host tempo argument 12000. 240.00 BPM
// with eighth notes, times 2, is 4 Hz and doubles the word. The calls with host tempo 0 pass a
// tempo of their own, so that 0 is not used.
TEST_F(SharedHandlerWords, SyncRateWords)
{
    // 120 BPM through the host cell, quarter notes, times 1: 2 Hz.
    FXWriteSyncRateCoef(image, kSlot, 3999, 6, 1, 12000, 0);
    EXPECT_EQ(image.coef[0], 45812984);
    FXWriteSyncRateCoef(image, kSlot, 24000, 4, 2, 12000, 0);
    EXPECT_EQ(image.coef[0], 91625968);
    FXWriteSyncRateCoefQ8(image, kSlot, 12000, 6, 1, 0, 1);
    EXPECT_EQ(image.coef[1], 178956);
    // Times 0 counts as 1 rather than dividing by zero.
    FXWriteSyncRateCoef(image, kSlot, 12000, 6, 0, 0, 2);
    EXPECT_EQ(image.coef[2], 45812984);
}

TEST_F(SharedHandlerWords, ProgramEntriesAndSelectors)
{
    uint16_t upper;
    uint32_t lower;
    // Entry n sits in program[2n] and program[2n + 1]. Its upper part is 16 bits wide, so the top
    // half of program[40] has to survive: 0xabcd1234 becomes 0xabcd0007.
    image.program[40] = static_cast<int32_t>(0xabcd1234);
    ASSERT_TRUE(image.SetProgramEntry(20, 0x0007, 0xc0000000u));
    EXPECT_EQ(static_cast<uint32_t>(image.program[40]), 0xabcd0007u);
    // The wave flags lie in both parts of entry 20, and old bits are cleared before new ones are
    // set: upper 7 becomes 1, and lower 0xc0000000 becomes 0x40000000.
    FXSetLfoWaveFlags(image, 0);
    ASSERT_TRUE(image.GetProgramEntry(20, upper, lower));
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0x40000000u);
    FXSetLfoWaveFlags(image, 2);
    ASSERT_TRUE(image.GetProgramEntry(20, upper, lower));
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(lower, 0u);
    EXPECT_EQ(static_cast<uint32_t>(image.program[40]) >> 16, 0xabcdu);

    image.program[49] = static_cast<int32_t>(0x123456ffu);
    // Just the low byte is replaced: wave 1 puts in 0x41 and wave 7 puts in 0.
    FXSetLfoWaveAddress(image, 1);
    EXPECT_EQ(static_cast<uint32_t>(image.program[49]), 0x12345641u);
    FXSetLfoWaveAddress(image, 7);
    EXPECT_EQ(static_cast<uint32_t>(image.program[49]), 0x12345600u);

    // Starting from all ones shows which bits are kept: the address is the 10-bit field from bit
    // 19, and 0xe007ffff masks the rest.
    image.program[229] = -1;
    FXSetLfoTypeAddress(image, 3, true);  // 3 x 160 + 20 = 500
    EXPECT_EQ(static_cast<uint32_t>(image.program[229]), 0xe007ffffu | (500u << 19));
    FXSetLfoTypeAddress(image, 0, false);
    EXPECT_EQ(static_cast<uint32_t>(image.program[229]), 0xe007ffffu | (7u << 19));

    // Entries 124 to 203 lie over the coefficient words; 204 is outside.
    ASSERT_TRUE(image.SetProgramEntry(124, 0x1111, 0x22222222u));
    EXPECT_EQ(image.coef[0] & 0xffff, 0x1111);
    EXPECT_EQ(image.coef[1], 0x22222222);
    ASSERT_TRUE(image.SetProgramEntry(203, 1, 2));
    EXPECT_EQ(image.coef[159], 2);
    EXPECT_FALSE(image.SetProgramEntry(204, 1, 2));
    EXPECT_FALSE(image.GetProgramEntry(-1, upper, lower));
}

// The expected values fit adding 0x1000 to the first entry and taking it from the second: 0x0800 -
// 0x1000 is negative, and its low 16 bits are 0xf800. Marking puts 9 in the low byte of both lower
// words and keeps their other bits.
TEST_F(SharedHandlerWords, AddressPairsOnlyForSlotsFiveAndSix)
{
    image.program[2 * 10] = 0x1000;
    image.program[2 * 11] = 0x0800;
    image.program[2 * 11 + 1] = 0x12345678;
    FXShiftAddressPair(image, 4, 10, 11);
    EXPECT_EQ(image.program[20], 0x1000);
    FXShiftAddressPair(image, 5, 10, 11);
    EXPECT_EQ(image.program[20], 0x2000);
    EXPECT_EQ(image.program[22], 0xf800);  // kept to 16 bits
    EXPECT_EQ(image.program[23], 0x12345678);
    FXMarkAddressPair(image, 6, 10, 11);
    EXPECT_EQ(image.program[23], 0x12345609);
    EXPECT_EQ(image.program[21] & 0xff, 9);

    // A pair reaching past the image changes nothing.
    const FXCoefImage before = image;
    FXShiftAddressPair(image, 5, 10, 227);
    // In both calls one entry is inside the image and the other is not, so the two have to be
    // checked before the first write.
    FXMarkAddressPair(image, 5, 204, 11);
    EXPECT_EQ(std::memcmp(before.program, image.program, sizeof image.program), 0);
    EXPECT_EQ(std::memcmp(before.coef, image.coef, sizeof image.coef), 0);
}

// ---------------------------------------------------------------------------
// Handlers that read sibling parameters and set the host flag, wired in a
// test effect: 0 BPM, 1 host flag, 2/3/4 left note/times/adjust, 5 MIDI
// Sync, 6/7/8 right note/times/adjust, 9 LFO frequency.

FXTempoCell gTestTempo;
constexpr int32_t kMaxSamples = 261663;

// These wrappers bind the tempo cell and the parameter numbers of kTempoEffect. The numbers are
// positions in kTempoParams, so reordering that array would break them.
int32_t TwinBPM(int32_t c, FXParamHandlerArgs& a)
{
    return FXHandleTwinDelayBPM(c, a, gTestTempo, kMaxSamples);
}
int32_t LeftTimes(int32_t c, FXParamHandlerArgs& a)
{
    return FXHandleDelayTimes(c, a, 0, 2, 4, gTestTempo, kMaxSamples);
}
int32_t SyncMode(int32_t c, FXParamHandlerArgs& a)
{
    // 20 is the word for the rate, 9 the free frequency, 0, 2 and 3 the tempo, note and times, and
    // 1 the host flag.
    return FXHandleLfoSyncMode(c, a, 20, 9, 0, 2, 3, 1, gTestTempo);
}

// clang-format off
FX_PARAM(tBpm,   "BPM:",        u32, 1,  0, 15, 3999, 30000, 12000, 6, 0x8026, FXTextFunc(FXFormatBPM), TwinBPM);
// The host flag has the default handler; the BPM and MIDI Sync handlers set it to 1 while the host
// tempo is in use and back to 0 otherwise.
FX_PARAM(tHost,  "Host:",       u8,  18, 4, 1,  0,    1,     0,     0, 0x8020, FXTextFunc(FXFormatOnOff), FXDefaultParamHandler);
FX_PARAM(tNoteL, "Base Note:",  u16, 5,  0, 4,  0,    9,     6,     3, 0x8020, FXTextFunc(FXFormatBaseNote), FXDefaultParamHandler);
FX_PARAM(tTimeL, "Times:",      u16, 5,  4, 6,  1,    32,    1,     2, 0x8022, FXTextFunc(FXFormatTimes), LeftTimes);
FX_PARAM(tAdjL,  "Adjust [%]:", s16, 6,  2, 10, -250, 250,   0,     4, 0x8026, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(tSync,  "MIDI Sync:",  u8,  8,  0, 1,  0,    1,     0,     0, 0x8020, FXTextFunc(FXFormatOnOff), SyncMode);
FX_PARAM(tNoteR, "Base Note:",  u16, 9,  0, 4,  0,    9,     4,     3, 0x8020, FXTextFunc(FXFormatBaseNote), FXDefaultParamHandler);
FX_PARAM(tTimeR, "Times:",      u16, 9,  4, 6,  1,    32,    1,     2, 0x8022, FXTextFunc(FXFormatTimes), FXDefaultParamHandler);
FX_PARAM(tAdjR,  "Adjust [%]:", s16, 10, 2, 10, -250, 250,   0,     4, 0x8026, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(tFreq,  "LFO Frequency [Hz]:", u16, 12, 0, 8, 1, 230, 100, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXDefaultParamHandler);
// clang-format on
// clang-format off
constexpr const FXParamDesc* kTempoParams[] = {&tBpm,   &tHost, &tNoteL, &tTimeL, &tAdjL,
                                               &tSync,  &tNoteR, &tTimeR, &tAdjR, &tFreq};
// clang-format on
constexpr int32_t kTempoWords[24] = {};
const FXEffectDesc kTempoEffect =
    FXMakeEffectDesc("Test Tempo", __FILE__, kTempoParams, std::size(kTempoParams), kTempoWords,
                     std::size(kTempoWords), 0, nullptr, fxtest::NoModulation, fxtest::NoLevel);

class TempoHandlers : public LibraryTest {
protected:
    static constexpr int32_t kType = 64;
    // The order matters: the units must exist before SetEffect, RunToIdle lets the load finish
    // before a test reads words, and Forget drops the transfers of the load.
    void SetUp() override
    {
        LibraryTest::SetUp();
        InitUnits();
        ASSERT_TRUE(lib->SetEffect(0, kType, nullptr));
        RunToIdle();
        dsp.Forget();
    }
    int32_t Param(int32_t p) { return FXGetParamValue(0, p); }
    const int32_t* Words() { return lib->GetUnitRecord(0)->slot->Image().coef; }
    // As a member it is built before SetUp runs, so type 64 is in place when SetEffect asks for
    // it.
    ScopedEffect effect{kType, &kTempoEffect};
};

TEST_F(TempoHandlers, TwinBPMFollowsTheHostTempoAndSetsTheFlag)
{
    // Loaded with BPM 120.00: quarter note left, eighth right.
    EXPECT_EQ(Words()[0], 24000);
    EXPECT_EQ(Words()[1], 12000);
    EXPECT_EQ(Param(1), 0);

    // "MIDI": the host-tempo cell (12000 at start); the flag is set through
    // the handler dispatch from inside the BPM's own handler.
    ASSERT_TRUE(lib->SetParam(0, 0, 3999, false));
    EXPECT_EQ(Words()[0], 24000);
    EXPECT_EQ(Param(1), 1);

    // 60.00 BPM, half the tempo and twice the delay. The BPM parameter is applied again below so
    // that its handler reads the new cell.
    gTestTempo.Set(6000);
    ASSERT_TRUE(lib->SetParam(0, 0, 3999, false));
    EXPECT_EQ(Words()[0], 48000);
    EXPECT_EQ(Words()[1], 24000);

    // A host tempo of 0 divides by 1 and the words stop at the maximum.
    gTestTempo.Set(0);
    ASSERT_TRUE(lib->SetParam(0, 0, 3999, false));
    EXPECT_EQ(Words()[0], kMaxSamples);
    EXPECT_EQ(Words()[1], kMaxSamples);

    // Typed BPM below 40 becomes 40.00.
    std::strcpy(FXParamTextIn, "30");
    // The last argument makes SetParam parse the text buffer, so the value 0 before it does not
    // count. 24000000 x 12 / 4000 = 72000, and the flag falls because the tempo is no longer the
    // host's.
    ASSERT_TRUE(lib->SetParam(0, 0, 0, true));
    EXPECT_EQ(Param(0), 4000);
    EXPECT_EQ(Words()[0], 72000);
    EXPECT_EQ(Param(1), 0);
}

TEST_F(TempoHandlers, LongDelaysStopAtTheMaximum)
{
    // 32 whole notes at 40.00 BPM lengthened by 2.5 %: 9446400 samples,
    // which 32-bit arithmetic would have turned negative.
    ASSERT_TRUE(lib->SetParam(0, 0, 4000, false));
    ASSERT_TRUE(lib->SetParam(0, 2, 9, false));
    ASSERT_TRUE(lib->SetParam(0, 4, 250, false));
    // The times come last because their handler writes word 0 from the note and adjustment already
    // stored.
    ASSERT_TRUE(lib->SetParam(0, 3, 32, false));
    EXPECT_EQ(Words()[0], kMaxSamples);
    ASSERT_TRUE(lib->SetParam(0, 3, 1, false));
    EXPECT_EQ(Words()[0], kMaxSamples);  // one whole note plus 2.5 % = 295200: still over
    ASSERT_TRUE(lib->SetParam(0, 2, 6, false));
    // The times value is already 1; it is set again so that the new note reaches the word: 72000 x
    // 1.025 = 73800.
    ASSERT_TRUE(lib->SetParam(0, 3, 1, false));
    EXPECT_EQ(Words()[0], 73800);
}

TEST_F(TempoHandlers, SyncModeSwitchesBetweenTempoAndFreeRate)
{
    ASSERT_TRUE(lib->SetParam(0, 5, 1, false));
    EXPECT_EQ(Words()[20], 45812984);  // 2 Hz from 120.00 BPM quarter notes
    EXPECT_EQ(Param(1), 0);
    ASSERT_TRUE(lib->SetParam(0, 0, 3999, false));
    ASSERT_TRUE(lib->SetParam(0, 5, 1, false));
    EXPECT_EQ(Param(1), 1);
    ASSERT_TRUE(lib->SetParam(0, 5, 0, false));
    // 45812984 from the tempo and 45878520 from the free rate both stand for 2 Hz; the small
    // difference shows which path wrote the word.
    EXPECT_EQ(Words()[20], 45878520);  // the free rate of step 100
    EXPECT_EQ(Param(1), 0);
}

TEST_F(TempoHandlers, ResetReturnsTheCellsToTheirStart)
{
    // 7 differs from the start value, so the check sees a real change. Both resets must also reach
    // a cell defined outside the library, like this one.
    gTestTempo.Set(7);
    FXResetModuleState();
    EXPECT_EQ(gTestTempo.Get(), FXTempoCell::Initial);
    gTestTempo.Set(7);
    FXResetLibrary();
    EXPECT_EQ(gTestTempo.Get(), 12000);
}

TEST(TempoSyncTexts, TypedTimesAndStepTimes)
{
    // Parsing text needs neither parameter numbers nor a loaded unit, so an empty wiring and
    // default arguments are enough.
    FXRandomSyncWiring wiring{};
    FXTempoCell cell;
    FXParamHandlerArgs args;
    // Both times store the number typed, the number their text shows.
    for (const char* text : {"1", "4", "12", "32"}) {
        SCOPED_TRACE(text);
        args.text = text;
        EXPECT_EQ(FXHandleRandomSyncTimes(FXCmdParseText, args, wiring, cell), std::atoi(text));
        EXPECT_EQ(FXHandleRandomStepTimes(FXCmdParseText, args, wiring, cell), std::atoi(text));
    }
    args.text = "30";
    EXPECT_EQ(FXHandleRandomSyncBPM(FXCmdParseText, args, wiring, cell), 4000);
    EXPECT_EQ(FXHandleLfoSyncBPM2(FXCmdParseText, args, 0, 1, 2, 3, 4, cell), 4000);
    args.text = "0";
    EXPECT_EQ(FXHandleLfoSyncBPM(FXCmdParseText, args, 0, 1, 2, 3, 4, cell), 0);
    args.text = "2";
    EXPECT_EQ(FXHandleLfoSyncTimes2(FXCmdParseText, args, 0, 1, 2, 3, cell), 2);
}

}  // namespace
