// Wah helpers and the overdrive core: golden words through the recording
// DSP, the wah switch and sweep modulation, the mended pedal and short-Q
// cases, texts and typed texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/FXWah.h"

namespace {

using fxtest::CoreWordsTest;
using fxtest::FormatText;
using fxtest::WordLog;

// Tests the shared wah writers and the overdrive handlers one call at a time, without a loaded
// effect, and then two effects loaded as a whole. Parameters are placed in a plain unit, a handler
// or modulation call turns them into words in an image, and a recording DSP keeps what was sent,
// so both the values and the number of writes can be checked. Expected band words come from the
// same filter writers run with the DSP detached, which keeps them out of the record. The loaded
// tests then confirm that typed text and defaults reach the same words.
constexpr int32_t FS = 0x7fffffff;

class WahWords : public CoreWordsTest {};

TEST_F(WahWords, RangeGoesToTheWordOfTheSweepMode)
{
    struct Case {
        int32_t mode;
        std::vector<int32_t> words;  // w0..w3 at 4, 5, 6, 7
    };
    // The span is (35 - 5) * 2147483647 / 100 = 644245094. Mode 0, 1 or 2 places it in word 5, 6
    // or 7 and clears the other two, so a span from an earlier mode cannot keep acting.
    const Case cases[] = {
        {0, {2039984947, 644245094, 0, 0}},
        {1, {2039984947, 0, 644245094, 0}},
        {2, {2039984947, 0, 0, 644245094}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mode);
        FXWriteWahRange(image, kSlot, 5, 35, row.mode, 4, 5, 6, 7);
        EXPECT_EQ(Words(4, 4), row.words);
    }
    // A top below the bottom gives a negative span.
    FXWriteWahRange(image, kSlot, 60, 10, 0, 4, 5, 6, 7);
    // 10 - 60 is -50; half of FS is truncated toward zero, hence -1073741823 and not ...824.
    EXPECT_EQ(image.coef[5], -1073741823);
    FXWriteWahRange(image, kSlot, 100, 100, 0, 4, 5, 6, 7);
    // A bottom of 100 makes the start word 0, and equal ends make the span 0.
    EXPECT_EQ(Words(4, 2), (std::vector<int32_t>{0, 0}));
}

TEST_F(WahWords, Response)
{
    // With response 0 the three modes agree; they part only for larger values.
    for (int32_t mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(mode);
        FXWriteWahResponse(image, kSlot, mode, 0, 8, 9);
        EXPECT_EQ(Words(8, 2), (std::vector<int32_t>{0x7fff0000, 0x7ffd0000}));
    }
    FXWriteWahResponse(image, kSlot, 0, 100, 8, 9);
    EXPECT_EQ(image.coef[8], 0x7fcd0000);
    // The second word drops with the square of the response above 49: 51 * 51 / 200 is 13 in
    // integers, so 32765 becomes 32752.
    EXPECT_EQ(image.coef[9], (32765 - 51 * 51 / 200) * 65536);
    // In mode 1 the first word falls by one step per unit, 32767 - 49 = 32718 and then 32717 at
    // 50.
    FXWriteWahResponse(image, kSlot, 1, 49, 8, 9);
    EXPECT_EQ(image.coef[8], 32718 * 65536);
    FXWriteWahResponse(image, kSlot, 1, 50, 8, 9);
    EXPECT_EQ(image.coef[8], 32717 * 65536);
    // At 50 the excess is 1, and 1 / 200 truncates to 0, so the second word has not moved yet.
    EXPECT_EQ(image.coef[9], 32765 * 65536);
}

TEST_F(WahWords, PedalStaysInsideTheRange)
{
    struct Case {
        const char* name;
        int32_t bottom, top, value, expected;
    };
    // The word is the pedal's share of full scale and does not shrink with the range: 64 gives 64
    // * 2147483647 / 127 = 1082196483 even for 50 to 100. Values above 127 count as 127, and
    // results that would leave the range end at 0. Equal ends give 0 at 100, but at 40 the pedal
    // still passes through.
    const Case cases[] = {
        {"rising, top", 0, 100, 127, FS},
        {"rising, below the bottom", 0, 100, -127, 0},
        {"falling, top", 100, 0, 127, FS},
        {"falling, past 100", 100, 0, -127, 0},
        {"value limited to 127", 0, 100, 500, FS},
        {"half range at the limit", 50, 100, 127, FS},
        {"half range inside", 50, 100, 64, 1082196483},
        {"zero range at 100", 100, 100, 77, 0},
        {"zero range at 100, negative", 100, 100, -127, 0},
        {"zero range inside keeps the pedal", 40, 40, 127, FS},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears the record for each row, so the comparison also proves that one call makes
        // exactly one write.
        dsp.Forget();
        FXModulateWahPedal(image, kSlot, row.value, row.bottom, row.top, 3);
        EXPECT_EQ(Log(), (WordLog{{3, {row.expected}}}));
    }
}

TEST(WahTexts, SweepMode)
{
    // These codes are the same modes that the range and response writers take.
    EXPECT_EQ(FormatText(FXFormatSweepMode, 0), "Auto");
    EXPECT_EQ(FormatText(FXFormatSweepMode, 1), "D-mod");
    EXPECT_EQ(FormatText(FXFormatSweepMode, 2), "LFO");
}

// ---------------------------------------------------------------------------
// Overdrive core. The plain unit stands for the wah page (parameter numbers
// as the page's).

class OverdriveWords : public CoreWordsTest {
protected:
    void SetUp() override
    {
        // The base must be set up first, because the parameters go into what it prepares. The four
        // sources differ, so a single Modulate call can reach only one of the targets.
        CoreWordsTest::SetUp();
        SetP(1, 5);   // Wah Src
        SetP(4, 6);   // Wah Sweep Src
        SetP(9, 7);   // output level Src
        SetP(22, 8);  // wet Src
    }
    void Modulate(int32_t source, int32_t value, int32_t enabled = 1, int16_t slot = kSlot)
    {
        // Fills the arguments by hand for unit 0. The defaults describe an enabled effect in a
        // valid slot; tests override them to show what must be ignored.
        FXModulationArgs m;
        m.image = &image;
        m.dspSlot = slot;
        m.enabled = enabled;
        m.unit = 0;
        m.source = source;
        m.value = value;
        FXModulateODWah(m);
    }
    // The five words of a band as the writer makes them on its own.
    std::vector<int32_t> Band(int32_t step, int32_t grid, int32_t qx10, int32_t halfDB)
    {
        FXCoefImage reference;
        // With the recorder attached, the reference words would be counted among the writes under
        // test. It is attached again before returning, since later handler calls must be recorded.
        FXSetDSPAccess(nullptr);  // the reference is computed in its image only
        FXWritePEQBandCoefs(reference, kSlot, 0, step, grid, qx10, halfDB, 3, 0);
        FXSetDSPAccess(&dsp);
        // Band 0 and word 0 are fixed, so the five words are the first in the reference image,
        // wherever the handler under test puts its own.
        return std::vector<int32_t>(reference.coef, reference.coef + 5);
    }
};

TEST_F(OverdriveWords, WahSwitchSequences)
{
    struct Case {
        const char* name;
        int32_t mode;  // p2: 0 Toggle, 1 Moment
        std::vector<int32_t> after;
    };
    const int32_t on = 0x1fffffff;
    // The values cross the switching point upwards at 70 and again at 90. Toggle flips only at
    // those two crossings, so it is on from 70 through 20 and off at 90. Moment follows the value,
    // so 20 switches it off.
    const int32_t values[] = {10, 70, 80, 20, 90};
    const Case cases[] = {
        {"toggle", 0, {0, on, on, on, 0}},
        {"moment", 1, {0, on, on, 0, on}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Starts each row with a last value of 0; the previous row leaves 90 behind.
        FXResetModuleState();
        SetP(2, row.mode);
        image.coef[11] = 0;
        dsp.Forget();
        std::vector<int32_t> seen;
        for (int32_t v : values) {
            Modulate(5, v);
            seen.push_back(image.coef[11]);
        }
        EXPECT_EQ(seen, row.after);
        // The last value is kept in both modes, as Toggle needs it to tell a crossing from a value
        // that stays high.
        EXPECT_EQ(FXWahLastValue(kSlot), 90);
        // Toggle writes only when it flips, Moment for each of the five values.
        EXPECT_EQ(dsp.writes.size(), row.mode == 0 ? 2u : 5u);
    }
}

TEST_F(OverdriveWords, SweepOutputAndWetModulation)
{
    struct Case {
        const char* name;
        int32_t range, value, expected;
    };
    // clang-format off
    const Case cases[] = {
        {"up from 0", 10, 0, 0},        {"up to the top", 10, 127, FS},
        {"value over 127", 10, 200, FS}, {"up, middle", 10, 64, 1619034109},
        {"down from the top", -10, 0, FS}, {"down to 0", -10, 127, 0},
        {"down half, middle", -5, 64, 1874804219}, {"negative value", 10, -20, 0},
    };
    // clang-format on
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetP(3, row.range);
        dsp.Forget();
        Modulate(6, row.value);
        // The middle words fit a square curve. Range 10 at 64 gives full scale times 1 -
        // (63/127)^2, which is 1619034109. Range -5 at 64 takes half of (64/127)^2, 272679428, off
        // full scale and leaves 1874804219. Negative source values count as 0.
        EXPECT_EQ(Log(), (WordLog{{6, {row.expected}}}));
    }

    // 40 with +50 does not go to 90 percent: the word is 0x3fffffff, the same one the output
    // handler writes for 50. With -50 the result stops at 0.
    SetP(8, 40);
    SetP(10, 50);
    dsp.Forget();
    Modulate(7, 127);
    EXPECT_EQ(Log(), (WordLog{{19, {0x3fffffff}}}));
    SetP(10, -50);
    Modulate(7, 127);
    EXPECT_EQ(image.coef[19], 0);

    // 80 + 20 reaches exactly 100 and so FS.
    SetP(21, 80);
    SetP(23, 20);
    dsp.Forget();
    Modulate(8, 127);
    EXPECT_EQ(Log(), (WordLog{{20, {FS}}}));

    // Disabled, a foreign source, or no DSP slot: nothing.
    dsp.Forget();
    Modulate(6, 64, 0);
    Modulate(30, 64);
    Modulate(5, 100, 1, -1);
    // The empty record covers all three calls; the value sent without a slot must not be
    // remembered either.
    EXPECT_TRUE(dsp.writes.empty());
    EXPECT_EQ(FXWahLastValue(-1), 0);
}

TEST_F(OverdriveWords, LevelCallback)
{
    SetP(21, 50);
    // The last argument tells whether the effect is enabled. Enabled, word 20 comes from the wet
    // parameter, 50 * FS / 100; disabled, it is 0 whatever the parameter holds.
    FXWriteODLevel(image, kSlot, 0, 1);
    EXPECT_EQ(image.coef[20], 0x3fffffff);
    FXWriteODLevel(image, kSlot, 0, 0);
    EXPECT_EQ(image.coef[20], 0);
}

TEST_F(OverdriveWords, PageHandlersAtTheirEdges)
{
    // Pre low-cut follows (c * 767 / 10 - 32767) * 256, so 0 gives 0xff800100 and 10 gives -32000
    // * 256, or 0xff830000. Direct mix reaches its full word at 50, while output 50 is only half
    // of FS. Switches write complementary pairs, so one path is opened as the other is closed.
    CheckHandlerLogs({
        {"wah on", FXHandleWahOnOff, 1, {{11, {0x1fffffff}}}},
        {"wah off", FXHandleWahOnOff, 0, {{11, {0}}}},
        {"pre low-cut 0", FXHandleODPreLowCut, 0, {{5, {static_cast<int32_t>(0xff800100)}}}},
        {"pre low-cut 10", FXHandleODPreLowCut, 10, {{5, {static_cast<int32_t>(0xff830000)}}}},
        {"output 50", FXHandleODOutputLevel, 50, {{19, {0x3fffffff}}}},
        {"direct mix 50", FXHandleODDirectMix, 50, {{17, {0x7fffff}}}},
        {"direct mix 25", FXHandleODDirectMix, 25, {{17, {0x3fffff}}}},
        {"wet 100", FXHandleODWetDry, 100, {{20, {FS}}}},
        {"speaker sim off", FXHandleODSpeakerSim, 0, {{15, {0, FS}}}},
        {"speaker sim on", FXHandleODSpeakerSim, 1, {{15, {FS, 0}}}},
        {"drive mode 1",
         FXHandleODDriveModeWah,
         1,
         {{13, {0}},
          {14, {FS}},
          {2, {0x2e140000}},
          {44, std::vector<int32_t>(FXODDriveTables[1], FXODDriveTables[1] + 10)}}},
        {"drive mode 0",
         FXHandleODDriveModeWah,
         0,
         {{13, {FS}},
          {14, {0}},
          {2, {0x1ccc0000}},
          {44, std::vector<int32_t>(FXODDriveTables[0], FXODDriveTables[0] + 10)}}},
    });
    // The drive rows compare the table with itself; these two entries, the first of mode 1 and the
    // last of mode 0, tie it to fixed numbers.
    EXPECT_EQ(FXODDriveTables[1][0], 0x009e5400);
    EXPECT_EQ(FXODDriveTables[0][9], 0x003fc800);

    // A disabled effect gets 0 even for wet 100.
    args.enabled = 0;
    Apply(FXHandleODWetDry, 100);
    EXPECT_EQ(image.coef[20], 0);

    // Pre LPF against the Sampling Freq in parameter 1.
    SetP(1, 120);
    // The handler takes the target word as an extra argument, so a lambda binds it to 4 to fit the
    // common handler signature.
    auto lpf = [](int32_t c, FXParamHandlerArgs& a) { return FXHandlePreLPF(c, a, 4); };
    Apply(lpf, 1);
    EXPECT_EQ(image.coef[4], 1610612735);
    Apply(lpf, 0);
    EXPECT_EQ(image.coef[4], 0);
    SetP(1, 480);
    // At 480 the filter stays at 0 although it is switched on, the same word as when it is off.
    Apply(lpf, 1);
    EXPECT_EQ(image.coef[4], 0);
}

TEST_F(OverdriveWords, BandsWrittenOnceWhileLoading)
{
    // The values stand in page order: low cutoff and gain, then cutoff, Q and gain for each mid
    // band. The handlers read their siblings from here.
    SetP(11, 4);
    SetP(12, 6);
    SetP(13, 28);
    SetP(14, 30);  // wide Q code 40
    SetP(15, 3);
    SetP(16, 20);
    SetP(17, 5);  // wide Q code 10
    SetP(18, -13);

    dsp.Forget();
    Apply(FXHandleODMid1Cutoff, 28);
    // Mid1 uses cutoff 28 as step 27 on grid 6; Q is passed times ten, so 40 means 4.0, and gain 3
    // dB becomes 6 half-dB.
    EXPECT_EQ(Words(24, 5), Band(27, 6, 40, 6));
    Apply(FXHandleODMid2Cutoff, 20);
    // Mid2 takes its cutoff value unchanged as the step, on grid 7. Gain -13 becomes -26.
    EXPECT_EQ(Words(29, 5), Band(20, 7, 10, -26));
    EXPECT_EQ(dsp.writes.size(), 2u);

    args.loading = 1;
    dsp.Forget();
    // While an effect loads, a band would otherwise be sent again for each of its parameters. Q
    // and gain handlers therefore hold back; the cutoff handlers are not part of this loop.
    for (FXParamHandler h : {FXHandleODMid1Q, FXHandleODMid1Gain, FXHandleODMid2Q,
                             FXHandleODMid2Gain, FXHandleODLowGain})
        Apply(h, 2);
    EXPECT_TRUE(dsp.writes.empty());

    args.loading = 0;
    // Q value 0 is code 5, a Q of 0.5, and is taken from the argument, not from the unit.
    Apply(FXHandleODMid1Q, 0);
    EXPECT_EQ(Words(24, 5), Band(27, 6, 5, 6));
    // Each handler reads its siblings from the unit (Q still 30 there).
    Apply(FXHandleODMid1Gain, -18);
    EXPECT_EQ(Words(24, 5), Band(27, 6, 40, -36));
    Apply(FXHandleODMid2Q, 60);
    EXPECT_EQ(Words(29, 5), Band(20, 7, 100, -26));
    Apply(FXHandleODMid2Gain, 18);
    EXPECT_EQ(Words(29, 5), Band(20, 7, 10, 36));

    // The low band: cutoff with the gain parameter, gain with the cutoff.
    FXCoefImage reference;
    // The reference gets the stored gain of 6 dB as 12 half-dB. The recorder is detached only
    // while the reference is made.
    FXSetDSPAccess(nullptr);
    FXWriteODLowEQCoefs(reference, kSlot, 21, 4, 12);
    FXSetDSPAccess(&dsp);
    Apply(FXHandleODLowCutoffWah, 4);
    EXPECT_EQ(Words(21, 3), std::vector<int32_t>(reference.coef + 21, reference.coef + 24));
    FXSetDSPAccess(nullptr);
    // Now the stored cutoff 4 is combined with the new gain, -10 dB as -20 half-dB.
    FXWriteODLowEQCoefs(reference, kSlot, 21, 4, -20);
    FXSetDSPAccess(&dsp);
    Apply(FXHandleODLowGain, -10);
    EXPECT_EQ(Words(21, 3), std::vector<int32_t>(reference.coef + 21, reference.coef + 24));
}

TEST_F(OverdriveWords, GenericMidBandsUseTheShortQ)
{
    // Mid1 (band 0): cutoff in parameter 2, Q in 3, gain in 4, words from 40.
    SetP(2, 10);
    SetP(3, 9);  // short Q code 40
    SetP(4, -6);
    // The extra arguments are the band, the parameters of the two siblings, and the first word of
    // the band. Which siblings are named depends on the handler, since the changed value itself
    // comes as the argument.
    auto cutoff = [](int32_t c, FXParamHandlerArgs& a) {
        return FXHandleODMidCutoff(c, a, 0, 3, 4, 40);
    };
    // Uses band 1, unlike the other two lambdas, so the same stored cutoff 10 must give step 10 on
    // grid 7 where band 0 gives step 9 on grid 6.
    auto q = [](int32_t c, FXParamHandlerArgs& a) { return FXHandleODMidQ(c, a, 1, 2, 4, 40); };
    auto gain = [](int32_t c, FXParamHandlerArgs& a) {
        return FXHandleODMidGain(c, a, 0, 2, 3, 40);
    };
    Apply(cutoff, 10);
    EXPECT_EQ(Words(40, 5), Band(9, 6, 40, -12));
    // 15 is the last short Q step, code 100 or a Q of 10.
    Apply(q, 15);
    EXPECT_EQ(Words(40, 5), Band(10, 7, 100, -12));
    Apply(gain, 4);
    EXPECT_EQ(Words(40, 5), Band(9, 6, 40, 8));
    args.loading = 1;
    dsp.Forget();
    Apply(q, 1);
    Apply(gain, 1);
    EXPECT_TRUE(dsp.writes.empty());

    // Drive mode with the caller's words.
    auto drive = [](int32_t c, FXParamHandlerArgs& a) {
        return FXHandleDriveMode(c, a, 30, 31, 32);
    };
    // The first two words are opposites that change places with the mode, as in the page's own
    // handler; the third holds the mode's level.
    Apply(drive, 1);
    EXPECT_EQ(Words(30, 3), (std::vector<int32_t>{0, FS, 0x2e140000}));
}

TEST_F(OverdriveWords, TypedTexts)
{
    struct Case {
        const char* name;
        FXParamHandler handler;
        const char* text;
        int32_t expected;
    };
    auto shortQ = [](int32_t c, FXParamHandlerArgs& a) {
        return FXHandleODMidQ(c, a, 0, 2, 4, 40);
    };
    auto midCutoff = [](int32_t c, FXParamHandlerArgs& a) {
        return FXHandleODMidCutoff(c, a, 1, 3, 4, 40);
    };
    // A low cutoff may be typed in Hz or kHz: "100" and "0.1" both give 4, while "1" means 1 kHz
    // and "20" means 20 Hz. The mid cutoff rows take their expectation from the parser, so they
    // check only that the handler uses it. -1 marks refused text.
    const Case cases[] = {
        {"low cutoff 100 Hz", FXHandleODLowCutoffWah, "100", 4},
        {"low cutoff 0.1 kHz", FXHandleODLowCutoffWah, "0.1", 4},
        {"low cutoff 1 kHz", FXHandleODLowCutoffWah, "1", 49},
        {"low cutoff 20 Hz", FXHandleODLowCutoffWah, "20", 0},
        {"wide Q 0.7", FXHandleODMid1Q, "0.7", 2},
        {"wide Q 3", FXHandleODMid2Q, "3", 25},
        {"wide Q 10", FXHandleODMid1Q, "10", 60},
        {"mid1 cutoff 3 kHz", FXHandleODMid1Cutoff, "3", FXParseMid1Cutoff("3")},
        {"mid2 cutoff 1000", FXHandleODMid2Cutoff, "1000", FXParseMid2Cutoff("1000")},
        {"generic mid2 cutoff", midCutoff, "2", FXParseMid2Cutoff("2")},
        // A typed short Q picks the step of the highest Q not above it.
        {"short Q 0.5", shortQ, "0.5", 0},
        {"short Q 0.7", shortQ, "0.7", 1},
        {"short Q 1", shortQ, "1", 3},
        {"short Q 4.2", shortQ, "4.2", 9},
        {"short Q 10", shortQ, "10", 15},
        {"short Q 99", shortQ, "99", 15},
        {"short Q 0.4 is refused", shortQ, "0.4", -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Parse(row.handler, row.text), row.expected);
    }
}

TEST(OverdriveTexts, CutoffsAndDriveMode)
{
    // Low cutoffs run in steps of 20 Hz, so 4 shows 100 and 49 shows 1.00k, where the display
    // changes to k. The mid rows sit on both sides of a change in step width, such as 4.80k to
    // 5.00k.
    fxtest::CheckFormats({
        // clang-format off
        {FXFormatODLowCutoff, 0, "20"},      {FXFormatODLowCutoff, 4, "100"},
        {FXFormatODLowCutoff, 49, "1.00k"},  {FXFormatODMid1Cutoff, 1, "300"},
        {FXFormatODMid1Cutoff, 27, "2.90k"}, {FXFormatODMid1Cutoff, 28, "3.00k"},
        {FXFormatODMid1Cutoff, 63, "10.00k"}, {FXFormatODMid2Cutoff, 0, "500"},
        {FXFormatODMid2Cutoff, 5, "1.00k"},  {FXFormatODMid2Cutoff, 6, "1.20k"},
        {FXFormatODMid2Cutoff, 24, "4.80k"}, {FXFormatODMid2Cutoff, 25, "5.00k"},
        {FXFormatODMid2Cutoff, 55, "20.00k"}, {FXFormatDriveModeHiGain, 0, "Overdrive"},
        {FXFormatDriveModeHiGain, 1, "Hi-Gain"},
        // clang-format on
    });
}

TEST(OverdriveState, LastValuesPerSlotAndReset)
{
    FXSetWahLastValue(3, 99);
    // High slot numbers are accepted as well; a negative slot is ignored and reads back as 0.
    FXSetWahLastValue(200, 7);
    FXSetWahLastValue(-1, 5);
    EXPECT_EQ(FXWahLastValue(3), 99);
    EXPECT_EQ(FXWahLastValue(200), 7);
    // A slot that was not written stays at 0, so the values are kept apart.
    EXPECT_EQ(FXWahLastValue(4), 0);
    EXPECT_EQ(FXWahLastValue(-1), 0);
    FXResetModuleState();
    EXPECT_EQ(FXWahLastValue(3), 0);
    EXPECT_EQ(FXWahLastValue(200), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The shared pages wired into loaded effects.

class LoadedPages : public fxtest::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        InitUnits();
    }
    void Load(int32_t type)
    {
        // A failed ASSERT here leaves only this helper, and the calling test goes on. Running to
        // idle lets the load finish before the words are read.
        ASSERT_TRUE(lib->SetEffect(0, type, nullptr));
        RunToIdle();
    }
    // Points into the unit's current image, so a fresh call after SetParam shows the new words.
    const int32_t* Words() { return lib->GetUnitRecord(0)->slot->Image().coef; }
    int32_t Param(int32_t p) { return FXGetParamValue(0, p); }
};

TEST_F(LoadedPages, OverdriveWahLoadsItsDefaultsAndTakesTypedText)
{
    Load(18);  // "OD/Hi.Gain Wah"
    EXPECT_EQ(std::vector<int32_t>(Words() + 44, Words() + 54),
              std::vector<int32_t>(FXODDriveTables[0], FXODDriveTables[0] + 10));
    EXPECT_EQ(Words()[2], 0x1ccc0000);
    // 5 * 767 / 10 is 383 in integers, so the word is -32384 * 256 = -8290304.
    EXPECT_EQ(Words()[5], (5 * 767 / 10 - 32767) * 256);
    EXPECT_EQ(Words()[19], static_cast<int32_t>(int64_t{10} * FS / 100));
    EXPECT_EQ(Words()[16], 0);  // speaker simulation on (default 1)
    EXPECT_EQ(Words()[15], FS);

    std::strcpy(FXParamTextIn, "3");
    // With true as the last argument the value is read from FXParamTextIn, and the 0 passed as
    // number plays no part. The text "3" is a Q of 3 and stores step 25.
    ASSERT_TRUE(lib->SetParam(0, 14, 0, true));
    EXPECT_EQ(Param(14), 25);
    std::strcpy(FXParamTextIn, "0.1");
    ASSERT_TRUE(lib->SetParam(0, 11, 0, true));
    EXPECT_EQ(Param(11), 4);
    // Here the number itself is used: drive mode 1 replaces the table at word 44.
    ASSERT_TRUE(lib->SetParam(0, 5, 1, false));
    EXPECT_EQ(Words()[44], FXODDriveTables[1][0]);
}

TEST_F(LoadedPages, MultibandLimiterTypedThresholdAndRatio)
{
    Load(3);                              // "Multiband Limiter"
    // The threshold is a linear level of 8388607: 10^(-25/20) of it is 471726, moved up by eight
    // bits.
    EXPECT_EQ(Words()[4], 471726 * 256);  // default threshold -25
    EXPECT_EQ(Words()[6], 941217);        // default gain adjust 5
    std::strcpy(FXParamTextIn, "6");
    ASSERT_TRUE(lib->SetParam(0, 1, 0, true));
    // A threshold typed without a sign is taken as negative. At -6 dB the level is 8388607 *
    // 10^(-6/20), rounded to 4204263.
    EXPECT_EQ(Param(1), -6);
    EXPECT_EQ(Words()[4], 4204263 * 256);
    std::strcpy(FXParamTextIn, "0.5");  // a ratio below 1 is refused
    EXPECT_FALSE(lib->SetParam(0, 0, 0, true));
    // The refused text leaves the stored value as it was.
    EXPECT_EQ(Param(0), 25);
}
