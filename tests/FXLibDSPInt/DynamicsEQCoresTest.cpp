// The dynamics helpers, the multiband limiter core's page and the
// parametric EQ band helpers: golden words through the recording DSP, texts
// and typed-text conversions at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/source/fxmodule/MultibandLimiter_common.h"

namespace {

using fxtest::CoreWordsTest;
using fxtest::FormatText;
using fxtest::WordLog;

// Entry i is full scale 0x7fffff lowered by i decibels and rounded to the nearest integer: for 20
// dB, 838860.7 becomes 838861. The loop stops at 61 because the last two entries do not follow the
// rule. At 62 it would give 6663, but the table holds 5939, its result for 63 dB, and entry 63 is
// 0.
TEST(DecibelTable, FollowsTheRuleAndTheQuotedEntries)
{
    for (int i = 0; i < 62; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FXDecibelTable[i],
                  static_cast<int32_t>(std::floor(0x7fffff * std::pow(10.0, -i / 20.0) + 0.5)));
    }
    EXPECT_EQ(FXDecibelTable[0], 8388607);
    EXPECT_EQ(FXDecibelTable[1], 7476354);
    EXPECT_EQ(FXDecibelTable[6], 4204263);
    EXPECT_EQ(FXDecibelTable[20], 838861);
    EXPECT_EQ(FXDecibelTable[40], 83886);
    EXPECT_EQ(FXDecibelTable[61], 7476);
    EXPECT_EQ(FXDecibelTable[62], 5939);
    EXPECT_EQ(FXDecibelTable[63], 0);
}

class DynamicsWords : public CoreWordsTest {};

// These three adapt the shared helpers to the handler signature by fixing their last argument, the
// coefficient word they write, at 9.
int32_t Release9(int32_t c, FXParamHandlerArgs& a) { return FXHandleRelease(c, a, 9); }
int32_t Attack9(int32_t c, FXParamHandlerArgs& a) { return FXHandleAttack(c, a, 9); }
int32_t Ratio9(int32_t c, FXParamHandlerArgs& a) { return FXHandleRatio(c, a, 9); }

// Many rows sit on both sides of a point where a curve changes its rule. Release follows (101 -
// value) x 256 at 100, 50 and 21, but 20 gives 24576 where that rule would give 20736. Ratio is
// 0x7fffff divided by the ratio with the fraction dropped: value 25 means 3.5, 90 means 10, 91
// means 11, 130 means 50, and 131 stands for infinity and gives 0.
TEST_F(DynamicsWords, CurvesAtTheirEdgesOneWordEach)
{
    struct Case {
        const char* name;
        FXParamHandler handler;
        int32_t value;
        int32_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {"release 100", Release9, 100, 256},       {"release 50", Release9, 50, 13056},
        {"release 21", Release9, 21, 20480},       {"release 20", Release9, 20, 24576},
        {"release 10", Release9, 10, 65536},       {"release 9", Release9, 9, 131072},
        {"release 3", Release9, 3, 524288},        {"release 2", Release9, 2, 786432},
        {"release 1", Release9, 1, 1048576},       {"attack 100", Attack9, 100, 768},
        {"attack 55", Attack9, 55, 12288},         {"attack 54", Attack9, 54, 13312},
        {"attack 20", Attack9, 20, 294912},        {"attack 2", Attack9, 2, 4194304},
        {"attack 1", Attack9, 1, 0x7fffff},        {"ratio 0", Ratio9, 0, 8388607},
        {"ratio 25", Ratio9, 25, 83886070 / 35},   {"ratio 90", Ratio9, 90, 838860},
        {"ratio 91", Ratio9, 91, 762600},          {"ratio 130", Ratio9, 130, 167772},
        {"ratio 131", Ratio9, 131, 0},
    };
    // clang-format on
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        dsp.Forget();
        EXPECT_EQ(Apply(row.handler, row.value), 0);
        // Compares the whole log, so a second transfer or an extra word fails as well as a wrong
        // value.
        EXPECT_EQ(Log(), (WordLog{{9, {row.expected}}}));
    }
}

// The way back from text to value. Up to 10 the value counts tenths above 1, so "3.5" gives 25;
// above 10 it is the whole number plus 80, so "11" gives 91 and "12.7" loses its fraction and
// gives 92. "60" is past the last finite ratio of 50 and becomes 131. The lower end is not
// clamped: "0.5" gives -5.
TEST_F(DynamicsWords, TypedRatios)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {{"3.5", 25}, {"1", 0},    {"10", 90},  {"11", 91},
                          {"50", 130}, {"60", 131}, {"0.5", -5}, {"12.7", 92}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Parse(Ratio9, row.text), row.expected);
    }
    // Release and attack read plain integers.
    args.valueType = FXValueType_u16;
    EXPECT_EQ(Parse(Release9, "37"), 37);
    EXPECT_EQ(Parse(Attack9, "12"), 12);
}

// The edges are where the ratio goes from tenths to whole steps, between 90 and 91, and where the
// scale ends in infinity. The gain text has "-Inf" one step below -38 and writes a plus sign even
// for 0.
TEST(DynamicsTexts, RatioAndGainAdjust)
{
    fxtest::CheckFormats({
        // clang-format off
        {FXFormatRatio, 0, "1.0 : 1"},     {FXFormatRatio, 25, "3.5 : 1"},
        {FXFormatRatio, 90, "10.0 : 1"},   {FXFormatRatio, 91, "11.0 : 1"},
        {FXFormatRatio, 130, "50.0 : 1"},  {FXFormatRatio, 131, "Inf : 1"},
        {FXFormatGainAdjust, -39, "-Inf"}, {FXFormatGainAdjust, -38, "-38"},
        {FXFormatGainAdjust, 0, "+0"},     {FXFormatGainAdjust, 24, "+24"},
        // clang-format on
    });
}

class MultibandPage : public CoreWordsTest {
protected:
    // Takes the handler from the descriptor instead of naming it, so the tests also cover which
    // handler each parameter is wired to.
    static FXParamHandler Handler(const FXParamDesc& desc) { return desc.spec->handler; }
};

TEST_F(MultibandPage, WordsOfTheCore)
{
    struct Case {
        const char* name;
        const FXParamDesc* param;
        int32_t value;
        int32_t word;
        int32_t expected;
    };
    // Threshold and offsets take the decibel table entry of their size times 256: -6 uses entry 6,
    // 4204263. Gain adjust counts down from +24 without the factor, matching entry 24 - value: 5
    // gives entry 19, 0 gives entry 24, and -39 gives entry 63, which is 0.
    const Case cases[] = {
        {"ratio 0", &FXMultibandLimiterParam0, 0, 5, 0x7fffff},
        {"threshold -25", &FXMultibandLimiterParam1, -25, 4, 471726 * 256},
        {"threshold 0", &FXMultibandLimiterParam1, 0, 4, 0x7fffff00},
        {"threshold -40", &FXMultibandLimiterParam1, -40, 4, 83886 * 256},
        {"attack 100", &FXMultibandLimiterParam2, 100, 2, 768},
        {"release 1", &FXMultibandLimiterParam3, 1, 3, 1048576},
        {"low offset -6", &FXMultibandLimiterParam4, -6, 17, 4204263 * 256},
        {"mid offset -1", &FXMultibandLimiterParam5, -1, 18, 7476354 * 256},
        {"high offset -20", &FXMultibandLimiterParam6, -20, 19, 838861 * 256},
        {"gain adjust 24", &FXMultibandLimiterParam7, 24, 6, 0x7fffff},
        {"gain adjust 5", &FXMultibandLimiterParam7, 5, 6, 941217},
        {"gain adjust 0", &FXMultibandLimiterParam7, 0, 6, 529285},
        {"gain adjust -39", &FXMultibandLimiterParam7, -39, 6, 0},
        {"wet 100", &FXMultibandLimiterParam10, 100, 7, FS},
        {"wet 50", &FXMultibandLimiterParam10, 50, 7, 0x3fffffff},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        dsp.Forget();
        Apply(Handler(*row.param), row.value);
        EXPECT_EQ(Log(), (WordLog{{row.word, {row.expected}}}));
    }
    // Wet without the enabled flag, Src and Amt write nothing.
    args.enabled = 0;
    dsp.Forget();
    Apply(Handler(FXMultibandLimiterParam10), 100);
    // With the enabled flag clear, the wet handler still makes its transfer, but the word sent is
    // 0 whatever the value of 100 asks for.
    EXPECT_EQ(Log(), (WordLog{{7, {0}}}));
    dsp.Forget();
    Apply(Handler(FXMultibandLimiterParam8), 3);
    Apply(Handler(FXMultibandLimiterParam9), 30);
    EXPECT_TRUE(dsp.writes.empty());
}

// Threshold and offset texts lose their sign, so "25" and "-25" both give -25, and a fraction is
// cut towards zero: "3.9" gives -3. Gain adjust keeps the typed sign, since its range lies on both
// sides of 0.
TEST_F(MultibandPage, TypedTextsAndPageTexts)
{
    EXPECT_EQ(Parse(Handler(FXMultibandLimiterParam1), "25"), -25);
    EXPECT_EQ(Parse(Handler(FXMultibandLimiterParam1), "-25"), -25);
    EXPECT_EQ(Parse(Handler(FXMultibandLimiterParam4), "3.9"), -3);
    EXPECT_EQ(Parse(Handler(FXMultibandLimiterParam7), "-12"), -12);
    EXPECT_EQ(Parse(Handler(FXMultibandLimiterParam7), "+7"), 7);
    EXPECT_EQ(Parse(Handler(FXMultibandLimiterParam0), "3.5"), 25);
    EXPECT_EQ(FXMultibandLimiterParam0.formatter, &FXFormatRatio);
    EXPECT_EQ(FXMultibandLimiterParam7.formatter, &FXFormatGainAdjust);
}

// ---------------------------------------------------------------------------
// Parametric EQ band helpers.

TEST(PEQBandTexts, CutoffFormattersAtTheirEnds)
{
    // The cutoff scales are linear: band 1 is 20 + 10 x step, band 2 is 50 + 10 x step, band 3 is
    // 300 + 100 x step and band 4 is 500 + 100 x step, in Hz. From 1000 Hz on the text changes to
    // kHz. The Q scale is uneven, so its rows cover the places where the spacing changes.
    fxtest::CheckFormats({
        // clang-format off
        {FXFormatBand1Cutoff, 0, "20"},      {FXFormatBand1Cutoff, 97, "990"},
        {FXFormatBand1Cutoff, 98, "1.00k"},  {FXFormatBand2Cutoff, 0, "50"},
        {FXFormatBand2Cutoff, 995, "10.00k"}, {FXFormatBand2Cutoff, 120, "1.25k"},
        {FXFormatBand3Cutoff, 0, "300"},     {FXFormatBand3Cutoff, 97, "10.00k"},
        {FXFormatBand4Cutoff, 0, "500"},     {FXFormatBand4Cutoff, 195, "20.00k"},
        {FXFormatODMidQ, 0, "0.5"},          {FXFormatODMidQ, 1, "0.6"},
        {FXFormatODMidQ, 2, "0.8"},          {FXFormatODMidQ, 3, "1.0"},
        {FXFormatODMidQ, 4, "1.5"},          {FXFormatODMidQ, 8, "3.5"},
        {FXFormatODMidQ, 9, "4.0"},          {FXFormatODMidQ, 10, "5.0"},
        {FXFormatODMidQ, 15, "10.0"},
        // clang-format on
    });
}

TEST(PEQBandTexts, TypedCutoffsPerBand)
{
    // Small numbers are read as kHz and larger ones as Hz, then turned into steps: "0.5" in band 1
    // is 500 Hz, and (500 - 20) / 10 = 48. Fractions of a step are dropped, so 9999.9 Hz in band 2
    // gives 994. Below its scale band 1 returns -1, while the rows for the other bands return 0.
    fxtest::CheckConversions({
        {"band 1 0.5 kHz", FXBand1CutoffFromText, "0.5", 48},
        {"band 1 1 kHz", FXBand1CutoffFromText, "1", 98},
        {"band 1 20 Hz", FXBand1CutoffFromText, "20", 0},
        {"band 1 500 Hz", FXBand1CutoffFromText, "500", 48},
        {"band 1 10 is Hz below the scale", FXBand1CutoffFromText, "10", -1},
        {"band 1 0.01 kHz", FXBand1CutoffFromText, "0.01", -1},
        {"band 2 1 kHz", FXBand2CutoffFromText, "1", 95},
        {"band 2 10 kHz", FXBand2CutoffFromText, "10", 995},
        {"band 2 50 Hz", FXBand2CutoffFromText, "50", 0},
        {"band 2 1000 Hz", FXBand2CutoffFromText, "1000", 95},
        {"band 2 0.5", FXBand2CutoffFromText, "0.5", 0},
        {"band 2 9999.9 Hz", FXBand2CutoffFromText, "9999.9", 994},
        {"band 3 1 kHz", FXBand3CutoffFromText, "1", 7},
        {"band 3 10 kHz", FXBand3CutoffFromText, "10", 97},
        {"band 3 300 Hz", FXBand3CutoffFromText, "300", 0},
        {"band 3 1000 Hz", FXBand3CutoffFromText, "1000", 7},
        {"band 3 20000", FXBand3CutoffFromText, "20000", 0},
        {"band 3 0.5", FXBand3CutoffFromText, "0.5", 0},
        {"band 3 30", FXBand3CutoffFromText, "30", 0},
        {"band 4 1 kHz", FXBand4CutoffFromText, "1", 5},
        {"band 4 20 kHz", FXBand4CutoffFromText, "20", 195},
        {"band 4 500 Hz", FXBand4CutoffFromText, "500", 0},
        {"band 4 1000 Hz", FXBand4CutoffFromText, "1000", 5},
        {"band 4 12000 Hz", FXBand4CutoffFromText, "12000", 115},
        {"band 4 20000 Hz", FXBand4CutoffFromText, "20000", 195},
        {"band 4 300", FXBand4CutoffFromText, "300", 0},
        {"band 4 text", FXBand4CutoffFromText, "abc", 0},
    });
}

TEST(PEQBandTexts, BandTypesAndShortQSteps)
{
    EXPECT_EQ(FXPEQBandType(1199), 1);
    EXPECT_EQ(FXPEQBandType(1200), 2);
    EXPECT_EQ(FXPEQBandType(4899), 2);
    EXPECT_EQ(FXPEQBandType(4900), 3);
    for (int32_t step = 0; step <= 15; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(FXODMidQStep(FXODMidQCode(step)), step);
        if (step > 0) {
            // One below the code of a step belongs to the step before it, so the lookup rounds
            // down. Step 0 has none before it and is left out.
            EXPECT_EQ(FXODMidQStep(FXODMidQCode(step) - 1), step - 1);
        }
    }
    // A code below the first step gives -1, while one far above the last stays at step 15.
    EXPECT_EQ(FXODMidQStep(4), -1);
    EXPECT_EQ(FXODMidQStep(1000), 15);
}

class PEQQHandler : public CoreWordsTest {
protected:
    // Cutoff in parameter 2, gain in parameter 3, words from 10.
    static int32_t Kind(int32_t kind, int32_t c, FXParamHandlerArgs& a)
    {
        // Kinds 1 and 2 use grid 2, the others grid 3. The test below repeats this choice for its
        // expected words, so the two must be changed together.
        return FXHandlePEQQ(c, a, kind <= 2 ? 2 : 3, 2, 3, 10, kind);
    }
    // The words the band writer gives on its own for the same band.
    std::vector<int32_t> Expected(int32_t grid, int32_t step, int32_t qx10, int32_t gain,
                                  int32_t shift)
    {
        // Writes into an image of its own, so the words under test are compared with a separate
        // run of the band writer and not with themselves.
        FXCoefImage reference;
        FXWritePEQBandCoefs(reference, kSlot, 10, step, grid, qx10, gain, shift, 0);
        return std::vector<int32_t>(reference.coef + 10, reference.coef + 20);
    }
};

// Kind 3 reads its step as 300 + 100 x step, so step 9 is 1200 Hz, and kind 4 as 500 + 100 x step,
// so step 44 is 4900 Hz; both are the first frequency of the next band type. Kinds 1 and 2 keep
// their type whatever the cutoff.
TEST_F(PEQQHandler, BandTypeFollowsTheCentreFrequency)
{
    struct Case {
        const char* name;
        int32_t kind;
        int32_t cutoff;
        int32_t shift;
    };
    // clang-format off
    const Case cases[] = {
        {"kind 3, 1200 Hz", 3, 9, 2},  {"kind 4, 4900 Hz", 4, 44, 3},
        {"kind 3, 1100 Hz", 3, 8, 1},  {"kind 4, 1100 Hz", 4, 6, 1},
        {"kind 1 always type 1", 1, 50, 1}, {"kind 2 always type 3", 2, 5, 3},
    };
    // clang-format on
    SetP(3, 6);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetP(2, row.cutoff);
        // A fresh image for each row, so that words left by the row before cannot pass for this
        // one's.
        image = FXCoefImage();
        dsp.Forget();
        args.value = 20;
        EXPECT_EQ(Kind(row.kind, FXCmdApply, args), 0);
        // Checked before Expected runs the band writer again, so that only what the handler sent
        // is counted.
        ASSERT_EQ(dsp.writes.size(), 1u) << "one transfer";
        const int32_t grid = row.kind <= 2 ? 2 : 3;
        // The arguments are the handler's inputs converted: Q value 20 is 2.5, passed as 25
        // tenths, and gain value 6 is passed as 12.
        EXPECT_EQ(Words(10, 10), Expected(grid, row.cutoff, 25, 12, row.shift));
    }
}

// While a unit is loading, the handler accepts the value but sends nothing. Typed Q values are
// tenths above 0.5: "0.7" gives 7 - 5 = 2 and "10" gives 100 - 5 = 95.
TEST_F(PEQQHandler, LoadingWritesNothingAndTextIsTenths)
{
    SetP(2, 9);
    args.loading = 1;
    args.value = 20;
    EXPECT_EQ(Kind(3, FXCmdApply, args), 0);
    EXPECT_TRUE(dsp.writes.empty());
    args.text = "0.7";
    EXPECT_EQ(Kind(3, FXCmdParseText, args), 2);
    args.text = "10";
    EXPECT_EQ(Kind(3, FXCmdParseText, args), 95);
    args.text = "-99999999999";
    // The typed number does not fit in 32 bits; the test asks only that the result stays negative,
    // not for a certain value.
    EXPECT_LT(Kind(3, FXCmdParseText, args), 0);
}

}  // namespace
