// Bass amp, bass cabinet, tube preamp and mic cores: quoted table entries
// and rules, golden words and write order through the recording DSP, typed
// cutoffs and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoreTestSupport.h"
#include "Libs/FXLibDSPInt/FXBassTube.h"

namespace {

using fxtest::CoreWordsTest;
using fxtest::FormatText;
using fxtest::WordLog;

// Full scale, the largest positive int32_t. High cut and output level words reach it, while low
// cut and saturation words top out at 0x7fffff, so an expected word has to use the right one of
// the two.
constexpr int32_t FS = 0x7fffffff;
constexpr double kPi = 3.14159265358979323846;

// Quoted entries pin exact words at the ends and at a few steps, and the loops then hold the
// tables to their formulas. Both are needed: a formula with a tolerance would miss a small shift
// in a word, and single entries would miss a bad step between them.
TEST(TubeTables, QuotedEntriesAndFormulas)
{
    const FXTubeData& t = FXTubeTables();
    EXPECT_EQ(t.lowCut[0], 0);
    EXPECT_EQ(t.lowCut[1], 0x007fa60b);
    EXPECT_EQ(t.gain[48], 0x00800000);
    // Levels are stored in half-decibel steps around an offset. Entry 48 is 0 dB, so 48 + 12 is +6
    // dB: 10^(12/40) = 1.99526, times 0x800000 gives 0x00ff64c1.
    EXPECT_EQ(t.gain[48 + 12], 0x00ff64c1);
    EXPECT_EQ(t.outLevel[96], FS);
    EXPECT_EQ(t.outLevel[96 - 12], 0x4026e73d);
    // Entry 101 is the "Thru" step. It lies past the last real cutoff at 100, and so the formula
    // loop below stops before it.
    EXPECT_EQ(t.highCut[101], FS);
    EXPECT_EQ(FXTubeLowCutHz[68], 1000);
    EXPECT_EQ(FXTubeLowCutHz[104], 8000);
    EXPECT_EQ(FXTubeHighCutHz[51], 1000);
    EXPECT_EQ(FXTubeHighCutHz[100], 20000);
    // Step 0 is "Thru" with word 0 and does not follow the formula, so the loop starts at 1, which
    // also keeps s - 1 in range.
    for (int s = 1; s < FXTubeLowCutSteps; ++s) {
        SCOPED_TRACE(s);
        EXPECT_GT(FXTubeLowCutHz[s], FXTubeLowCutHz[s - 1]);
        // The match is exact, with truncation towards zero. Step 1 at 21 Hz gives 0x7fffff x
        // exp(-0.0027489) = 8365579.3, hence 0x007fa60b.
        EXPECT_EQ(t.lowCut[s], static_cast<int32_t>(std::trunc(
                                   0x7fffff * std::exp(-2 * kPi * FXTubeLowCutHz[s] / 48000.0))));
    }
    for (int s = 0; s <= 100; ++s) {
        SCOPED_TRACE(s);
        // Here the word is one minus the exponential, so it grows with the frequency. A difference
        // of up to 2 is accepted because of rounding at 32-bit scale.
        const double rule = 2147483647.0 * (1 - std::exp(-2 * kPi * FXTubeHighCutHz[s] / 48000.0));
        EXPECT_LE(std::abs(t.highCut[s] - rule), 2.0);
        if (s > 0) {
            EXPECT_GT(FXTubeHighCutHz[s], FXTubeHighCutHz[s - 1]);
        }
    }
    // Dividing by 40 rather than 20 turns half-decibel steps into a factor. The table index is v +
    // 48, which maps -24 dB to entry 0 and +24 dB to entry 96.
    for (int v = -48; v <= 48; ++v)
        EXPECT_LE(std::abs(t.gain[v + 48] - 8388608.0 * std::pow(10.0, v / 40.0)), 1.0) << v;
    for (int v = -96; v <= 0; ++v)
        EXPECT_LE(std::abs(t.outLevel[v + 96] - 2147483647.0 * std::pow(10.0, v / 40.0)), 2.0) << v;
}

class TubeWords : public CoreWordsTest {};

// Each lambda binds a shared handler to fixed word numbers, as a module would. Apply then runs it
// with a value, and the log shows which words went out, in what order and in how many transfers.
TEST_F(TubeWords, StageHandlers)
{
    auto lowCut = [](int32_t c, FXParamHandlerArgs& a) {
        // Word 4 takes the table value x, and words 2 and 3 take the mean of x and 0x7fffff. Step
        // 0 is an exception: it sends 0x7fffff, 0, 0 and not the mean 0x3fffff.
        return FXHandleTubeLowCut(c, a, 4, 2, 3);
    };
    auto gain = [](int32_t c, FXParamHandlerArgs& a) { return FXHandleTubeGain(c, a, 9); };
    auto out = [](int32_t c, FXParamHandlerArgs& a) { return FXHandleTubeOutLevel(c, a, 16); };
    auto sat = [](int32_t c, FXParamHandlerArgs& a) {
        return FXHandleTubeSaturation(c, a, 11, 13);
    };
    auto bias = [](int32_t c, FXParamHandlerArgs& a) { return FXHandleTubeBias(c, a, 13); };

    Apply(lowCut, 0);
    EXPECT_EQ(Log(), (WordLog{{2, {0x7fffff, 0, 0}}}));  // words 2, 3, 4 in one transfer
    // The log keeps growing until it is dropped, so it is cleared before each new comparison.
    dsp.Forget();
    Apply(lowCut, 1);
    const int32_t y = (0x007fa60b + 0x7fffff) / 2;
    EXPECT_EQ(Log(), (WordLog{{2, {y, y, 0x007fa60b}}}));

    dsp.Forget();
    Apply(gain, 0);
    Apply(gain, 12);
    Apply(out, 0);
    Apply(out, -12);
    EXPECT_EQ(Log(),
              (WordLog{{9, {0x00800000}}, {9, {0x00ff64c1}}, {16, {FS}}, {16, {0x4026e73d}}}));

    // Saturation (parameter 4) and Bias (5) keep word p = saturation x bias.
    SetP(4, 50);
    SetP(5, 30);
    // Both parameters are set before the log is cleared, because each of the two handlers below
    // needs the other's stored value for word 13.
    dsp.Forget();
    args.param = 4;
    Apply(sat, 50);
    // Saturation 50 gives 0x7fffff x 50 / 100 = 4194303. Bias counts at half weight, so word 13 is
    // 4194303 x 30 / 200 = 629145, truncated.
    EXPECT_EQ(Log(), (WordLog{{11, {0x3fffff}}, {13, {629145}}}));
    args.param = 5;
    Apply(bias, 30);
    EXPECT_EQ(image.coef[13], 30 * 0x3fffff / 200);
    Apply(bias, 100);
    EXPECT_EQ(image.coef[13], 0x3fffff / 2);

    // Typed levels are in decibels and come back in half-decibel steps, so "6" parses to 12 and
    // "-48" to the lowest output step, -96.
    args.text = "6";
    EXPECT_EQ(gain(FXCmdParseText, args), 12);
    args.text = "-48";
    EXPECT_EQ(out(FXCmdParseText, args), -96);
    EXPECT_EQ(FXTubeHighCutWord(101), FS);
}

// The size of a typed number decides its unit. For the low cut, 1 to 8 count as kHz and 20 as Hz;
// for the high cut, 20 is still kHz while 52 and 53 are Hz. Frequencies outside the range land on
// the nearest end, as 99999 does on step 104, and 0 selects "Thru", which is step 0 for the low
// cut but step 101 for the high cut.
TEST(TubeTexts, TypedCutoffs)
{
    fxtest::CheckConversions({
        {"low 0 is Thru", FXTubeLowCutFromText, "0", 0},
        {"low 2 kHz", FXTubeLowCutFromText, "2", 80},
        {"low 1 kHz", FXTubeLowCutFromText, "1", 68},
        {"low 1000 Hz", FXTubeLowCutFromText, "1000", 68},
        {"low 1.05 kHz", FXTubeLowCutFromText, "1.05", 69},
        {"low 7.9 kHz", FXTubeLowCutFromText, "7.9", 103},
        {"low 8 kHz", FXTubeLowCutFromText, "8", 104},
        {"low 8000 Hz", FXTubeLowCutFromText, "8000", 104},
        {"low 20 Hz", FXTubeLowCutFromText, "20", 1},
        {"low 21 Hz", FXTubeLowCutFromText, "21", 1},
        {"low 22.5 Hz", FXTubeLowCutFromText, "22.5", 2},
        {"low 0.5 counts as Hz", FXTubeLowCutFromText, "0.5", 1},
        {"low 99999", FXTubeLowCutFromText, "99999", 104},
        {"high 0 is Thru", FXHighCutFromText, "0", 101},
        {"high 1 kHz", FXHighCutFromText, "1", 51},
        {"high 2 kHz", FXHighCutFromText, "2", 60},
        {"high 19.5 kHz", FXHighCutFromText, "19.5", 99},
        {"high 20 kHz", FXHighCutFromText, "20", 100},
        {"high 53 Hz", FXHighCutFromText, "53", 0},
        {"high 52 Hz", FXHighCutFromText, "52", 0},
        {"high 10000 Hz", FXHighCutFromText, "10000", 88},
        {"high 20000 Hz", FXHighCutFromText, "20000", 100},
        {"high 0.5", FXHighCutFromText, "0.5", 0},
    });
}

TEST(TubeTexts, Formatters)
{
    // The last member matches the top step of each control: 104 for the low cut, and 101, the
    // "Thru" step, for the high cut.
    const FXFormatContext lowCut{0, 0, 0, 104};
    const FXFormatContext highCut{0, 0, 0, 101};
    EXPECT_EQ(FormatText(FXFormatTubeLowCut, 0, lowCut), "Thru");
    EXPECT_EQ(FormatText(FXFormatTubeLowCut, 1, lowCut), "21");
    EXPECT_EQ(FormatText(FXFormatTubeLowCut, 68, lowCut), "1.00k");
    EXPECT_EQ(FormatText(FXFormatTubeLowCut, 104, lowCut), "8.00k");
    EXPECT_EQ(FormatText(FXFormatHighCut, 101, highCut), "Thru");
    EXPECT_EQ(FormatText(FXFormatHighCut, 0, highCut), "53");
    EXPECT_EQ(FormatText(FXFormatHighCut, 100, highCut), "20.00k");
    EXPECT_EQ(FormatText(FXFormatTubePhase, 0), "Normal");
    EXPECT_EQ(FormatText(FXFormatTubePhase, 1), "Wet Invert:");
    EXPECT_EQ(FormatText(FXFormatCabinetSimulator, 0), "Off");
    EXPECT_EQ(FormatText(FXFormatCabinetSimulator, 1), "On");
    EXPECT_EQ(FormatText(FXFormatBassAmpType, 6), "CLASSIC");
    EXPECT_EQ(FormatText(FXFormatBassCabinet, 11), "DUO - 1x12 & 1x18");
    EXPECT_EQ(FormatText(FXFormatMicType, 2), "Percussion Condenser");
    EXPECT_EQ(FormatText(FXFormatMicPosition, 3), "Far");
    // A position past the last name gives "?" and does not read beyond the name table.
    EXPECT_EQ(FormatText(FXFormatMicPosition, 4), "?");
}

class BassAmpWords : public CoreWordsTest {};

// First the three tone controls are written directly to check their depth words, then an amp type
// change is applied to show that it rebuilds the whole block from the stored controls.
TEST_F(BassAmpWords, ControlsAndAmpTypeOrder)
{
    struct Case {
        int32_t value;
        int32_t depth;
    };
    // Depth is the distance from the centre value 50, scaled to full: 50 gives 0, both ends give
    // FS, and 75 gives 25/50 of FS, truncated to 1073741823.
    for (const Case& row : {Case{50, 0}, Case{0, FS}, Case{100, FS}, Case{75, 1073741823}}) {
        SCOPED_TRACE(row.value);
        FXWriteBassAmpBass(image, kSlot, 0, row.value);
        FXWriteBassAmpMiddle(image, kSlot, 0, row.value, 2);
        FXWriteBassAmpTreble(image, kSlot, 0, row.value);
        EXPECT_EQ(Words(13, 3), (std::vector<int32_t>{row.depth, row.depth, row.depth}));
    }

    // Bass 20, Middle 60, Middle Range 3 and Treble 80 are stored before the type changes. The
    // first two lie on opposite sides of 50, so the checks below cover the cut row for Bass and
    // the boost row for Middle.
    SetP(7, 20);
    SetP(8, 60);
    SetP(9, 3);
    SetP(10, 80);
    dsp.Forget();
    Apply(FXHandleBassAmpType, 6);
    const std::vector<std::pair<int32_t, size_t>> shape = Shape();
    // Pairs of first word and length. Each tone control sends its filter words and then its depth
    // word, 13, 14 or 15; the eleven range words from 16 come last.
    const std::vector<std::pair<int32_t, size_t>> expected = {
        {1, 1}, {2, 3}, {13, 1}, {5, 5}, {14, 1}, {10, 3}, {15, 1}, {16, 11},
    };
    EXPECT_EQ(shape, expected);
    const FXBassAmpData& t = FXBassAmpTables;
    EXPECT_EQ(image.coef[1], 0x20004001);
    EXPECT_EQ(image.coef[16], 0x7554eaa9);
    // For type 6, words 17 to 21 follow the Middle Range setting, here row 3. For type 0 further
    // down, they come from the type's own row although the range is still 3.
    EXPECT_EQ(Words(17, 5), std::vector<int32_t>(t.classicRange[3], t.classicRange[3] + 5));
    EXPECT_EQ(Words(22, 5), std::vector<int32_t>(t.middleRange[6] + 5, t.middleRange[6] + 10));
    EXPECT_EQ(Words(2, 3),
              (std::vector<int32_t>{t.bass[6][0][2], t.bass[6][0][0], t.bass[6][0][1]}));
    EXPECT_EQ(Words(5, 5), std::vector<int32_t>(t.middle[6][1][3], t.middle[6][1][3] + 5));

    Apply(FXHandleBassAmpType, 0);
    EXPECT_EQ(image.coef[1], 0x41f083e1);
    EXPECT_EQ(image.coef[16], 0x5fffbffd);
    EXPECT_EQ(Words(17, 5), std::vector<int32_t>(t.middleRange[0], t.middleRange[0] + 5));
}

TEST_F(BassAmpWords, CabinetWritersByType)
{
    // First words of the six filter sections. They are five words apart and adjoin, which lets all
    // thirty words go out as one transfer.
    const FXBassCabinetSections sections = {30, 35, 40, 45, 50, 55};
    struct Case {
        int32_t cabinet;
        int32_t gain;
        std::vector<int32_t> s1, s3;
    };
    // A section that passes the signal unchanged: the leading coefficient is full and the other
    // four are 0.
    const int32_t flat[] = {0x7fffff, 0, 0, 0, 0};
    const std::vector<int32_t> flatRow(flat, flat + 5);
    // clang-format off
    const Case cases[] = {
        {0, 0x2d935b26, flatRow, flatRow},
        {3, 0x25d14ba1, {523716, 261856, 261856, 12866216, static_cast<int32_t>(0xffa5130c)}, flatRow},
        {5, 0x25d14ba1, {1392308, 1392308, 0, 5603980, 0},
         {571512, 285756, 285756, 13859292, static_cast<int32_t>(0xff9b1530)}},
        {10, 0x20004001, {280616, 140308, 140308, 14144880, static_cast<int32_t>(0xff9c0e24)}, flatRow},
        {8, 0x40008002, {417044, 208520, 208520, 13257088, static_cast<int32_t>(0xff99bbbc)},
         {2234048, 1117024, 1117024, 11676892, static_cast<int32_t>(0xff89a5a0)}},
        {99, 0x20004001, {1392308, 1392308, 0, 5603980, 0},
         {571512, 285756, 285756, 13859292, static_cast<int32_t>(0xff9b1530)}},  // clamped to 11
    };
    // clang-format on
    for (const Case& row : cases) {
        SCOPED_TRACE(row.cabinet);
        dsp.Forget();
        FXWriteBassCabinet(image, kSlot, row.cabinet, 20, sections);
        const WordLog log = Log();
        // This has to be an ASSERT, since the next lines index both log entries. The gain word
        // goes first, then the block of six sections.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], (std::pair<int32_t, std::vector<int32_t>>{20, {row.gain}}));
        EXPECT_EQ(log[1].first, 30);
        EXPECT_EQ(log[1].second.size(), 30u);
        EXPECT_EQ(Words(30, 5), row.s1);
        EXPECT_EQ(Words(40, 5), row.s3);
        EXPECT_EQ(Words(45, 5), flatRow);
    }
}

// The response fills 53 words from word 24. The position row is stored in another order than it is
// sent: entries 3 to 7 go to words 7 to 11, then entries 0 to 2 to words 12 to 14.
TEST_F(BassAmpWords, MicWords)
{
    FXWriteMicTypeCoefs(image, kSlot, 4);
    FXWriteMicCoefs(image, kSlot, 4, 2);
    const WordLog log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, 24);
    EXPECT_EQ(log[0].second,
              std::vector<int32_t>(FXMicTables.response[4], FXMicTables.response[4] + 53));
    EXPECT_EQ(log[1].first, 7);
    const int32_t* row = FXMicTables.position[4][2];
    EXPECT_EQ(log[1].second, (std::vector<int32_t>{row[3], row[4], row[5], row[6], row[7], row[0],
                                                   row[1], row[2]}));
}

}  // namespace
