// The equalizer and filter modules: St.Parametric4EQ, St. Graphic 7EQ,
// Stereo Isolator, St. MultiModeFiltr and St. Random Filter. Default blocks
// in DSP slots 0, 2, 5 and 6, the type-word ordering in the transfer log,
// band records and precisions, the isolator's gains and crossovers, the
// LFO Type patches, tempo-sync wiring with the hidden follow-host flags,
// typed texts and own texts. Words are worked from the modules' formulas;
// the shared band writers and curves are checked for their wiring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::WordExpectation;
using fxtest::With;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

// The largest positive 32-bit word, used for a level of 100 percent and for a switch that is on.
// Percentages are truncated fractions of it: 5 percent is 107374182.
constexpr int32_t FS = 0x7fffffff;

class FilterModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// St.Parametric4EQ.

std::vector<int32_t> Band1Shelf(int32_t cutoff, int32_t gain)
{
    // The two numbers after the lambda are the first word and the word count. Band 1 owns words 2
    // to 11, band 2 words 12 to 31, band 3 words 32 to 36 and band 4 words 37 to 41.
    return WriterWords([&](FXCoefImage& i) { FXWrite4PEQLowBandCoefs(i, 0, cutoff, gain); }, 2, 10);
}
std::vector<int32_t> Band1Peak(int32_t cutoff, int32_t qx10, int32_t gain)
{
    // The last argument asks for main and extension words, so the peaking form fills the same ten
    // words as the shelf and one can replace the other.
    return WriterWords(
        [&](FXCoefImage& i) { FXWritePEQBandCoefs(i, 0, 2, cutoff, 0, qx10, gain, 1, 1); }, 2, 10);
}
std::vector<int32_t> Band2(int32_t cutoff, int32_t q, int32_t gain, int32_t second)
{
    // Here q is the raw parameter value, where 5 means Q 1.0, unlike the helpers with qx10. The
    // second gain is the band's gain plus the dynamic amount, already limited by the caller.
    return WriterWords(
        [&](FXCoefImage& i) { FXWrite4PEQMidBandCoefs(i, 0, cutoff, q, gain, second); }, 12, 20);
}
std::vector<int32_t> Band3(int32_t cutoff, int32_t qx10, int32_t gain, int32_t type)
{
    // The type is passed on as the writer's shift, and the same number is expected in the type
    // word 44. The two have to agree for the DSP to scale the band correctly.
    return WriterWords(
        [&](FXCoefImage& i) { FXWritePEQBandCoefs(i, 0, 32, cutoff, 2, qx10, gain, type, 0); }, 32,
        5);
}
std::vector<int32_t> Band4Peak(int32_t cutoff, int32_t qx10, int32_t gain, int32_t type)
{
    return WriterWords(
        [&](FXCoefImage& i) { FXWritePEQBandCoefs(i, 0, 37, cutoff, 3, qx10, gain, type, 0); }, 37,
        5);
}
std::vector<int32_t> Band4Shelf(int32_t cutoff, int32_t gain)
{
    return WriterWords([&](FXCoefImage& i) { FXWrite4PEQHighBandCoefs(i, 0, cutoff, gain); }, 37,
                       5);
}

TEST_F(FilterModules, Parametric4EQDefaultBlock)
{
    // Word 44 is band 3's type and word 45 band 4's. The latter starts at 4 because the band
    // starts as a shelf, whose writer shifts by 4.
    ModuleDefaults d{6,
                     {{0, FS}, {1, FS}, {44, 3}, {45, 4}, {46, 0}},
                     {{55, 0xfc00, 0}, {106, 0xfc00, 0}},
                     // clang-format off
                     {"100", "Shelving-Low", "Shelving-High", "", "+0.0", "80", "1.0", "+0.0",
                      "1.00k", "1.0", "+0.0", "6.30k", "1.0", "+0.0", "10.00k", "1.0", "+0.0",
                      "Wet", "", "+0"}};
    // clang-format on
    d = With(d, Consecutive(2, Band1Shelf(6, 0)));
    // 95 is 1 kHz on this band's grid, and with no dynamic amount both designs use a gain of 0.
    d = With(d, Consecutive(12, Band2(95, 5, 0, 0)));
    d = With(d, Consecutive(32, Band3(60, 10, 0, 3)));  // 6300 Hz: type 3
    d = With(d, Consecutive(37, Band4Shelf(95, 0)));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

// The order keeps one rule: the type word on the DSP is never higher than the type its band was
// written with. A falling type therefore sends the word first, and a rising type sends the band
// first.
TEST_F(FilterModules, Parametric4EQTypeWordOrdering)
{
    // The rows run in sequence on one loaded effect and build on each other. The band 3 Q row, for
    // instance, expects cutoff 55 from the row before it, so inserting or moving a row changes
    // later expectations.
    Load(6, 1);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"band 3 at 5300 Hz keeps type 3", 11, 50, {At(1, 32, Band3(50, 10, 0, 3))}},
        {"800 Hz lowers the type: its word first", 11, 5,
         {At(1, 44, {1}), At(1, 32, Band3(5, 10, 0, 1))}},
        {"back to 5300 Hz: the band first", 11, 50,
         {At(1, 32, Band3(50, 10, 0, 3)), At(1, 44, {3})}},
        {"a change within the type leaves the word", 11, 55, {At(1, 32, Band3(55, 10, 0, 3))}},
        {"band 3 Q", 12, 20, {At(1, 32, Band3(55, 25, 0, 3))}},
        {"band 3 gain", 13, -7, {At(1, 32, Band3(55, 25, -7, 3))}},
        {"band 4 peaking at 10 kHz lowers 4 to 3 first", 2, 0,
         {At(1, 45, {3}), At(1, 37, Band4Peak(95, 10, 0, 3))}},
        {"band 4 at 500 Hz", 14, 0, {At(1, 45, {1}), At(1, 37, Band4Peak(0, 10, 0, 1))}},
        {"band 4 at 1 kHz", 14, 5, {At(1, 37, Band4Peak(5, 10, 0, 1))}},
        {"band 4 at 5 kHz", 14, 45, {At(1, 37, Band4Peak(45, 10, 0, 3)), At(1, 45, {3})}},
        {"band 4 shelving writes 4 after the band", 2, 1,
         {At(1, 37, Band4Shelf(45, 0)), At(1, 45, {4})}},
        {"band 4 shelf gain", 16, 12, {At(1, 37, Band4Shelf(45, 12))}},
        {"band 1 peaking", 1, 0, {At(1, 2, Band1Peak(6, 10, 0))}},
        {"band 1 Q", 6, 95, {At(1, 2, Band1Peak(6, 100, 0))}},
        {"band 1 shelving", 1, 1, {At(1, 2, Band1Shelf(6, 0))}},
        {"band 1 shelf cutoff", 5, 98, {At(1, 2, Band1Shelf(98, 0))}},
        {"band 2 gain", 10, 20, {At(1, 12, Band2(95, 5, 20, 20))}},
        {"band 2 dynamic amount, limited to 18 dB", 4, 36, {At(1, 12, Band2(95, 5, 20, 36))}},
        {"band 2 cutoff", 8, 0, {At(1, 12, Band2(0, 5, 20, 36))}},
        {"trim 1", 0, 1, {At(1, 0, {21474836})}},
    };
    // clang-format on
    ExpectSets(1, rows);
}

TEST_F(FilterModules, Parametric4EQLoadsEveryBandFromItsBlock)
{
    FXParamBlock block{};
    // Starts from valid defaults, so the parameters that the list leaves out still have sensible
    // values.
    ASSERT_TRUE(lib->GetDefaultBlock(6, block));
    // clang-format off
    const std::pair<int32_t, int32_t> values[] = {
        {1, 0},  {5, 40}, {6, 30}, {7, -10}, {8, 500}, {9, 50}, {10, 8}, {4, -20},
        {11, 5}, {12, 0}, {13, 36}, {2, 0},  {14, 150}, {15, 95}, {16, -36},
    };
    // clang-format on
    for (auto [param, value] : values) ASSERT_TRUE(lib->SetBlockParam(6, param, block, value));
    Load(6, 0, &block);
    const FXCoefImage& image = Image(0);
    const auto words = [&](int32_t first, size_t count) {
        return std::vector<int32_t>(image.coef + first, image.coef + first + count);
    };
    // Q parameters count tenths from 0.5, so the stored 30 is Q 3.5, passed as 35.
    EXPECT_EQ(words(2, 10), Band1Peak(40, 35, -10));
    // The second gain is 8 - 20 = -12, the band's gain plus the dynamic amount from parameter 4.
    EXPECT_EQ(words(12, 20), Band2(500, 50, 8, -12));
    EXPECT_EQ(words(32, 5), Band3(5, 5, 36, 1));
    EXPECT_EQ(words(37, 5), Band4Peak(150, 100, -36, 3));  // 15.5 kHz
    // The type words must come from the loaded block, not from the defaults: 800 Hz gives type 1,
    // and band 4 as a peaking band at 15.5 kHz gives 3 where the shelf had 4.
    EXPECT_EQ(image.coef[44], 1);
    EXPECT_EQ(image.coef[45], 3);
}

TEST_F(FilterModules, Parametric4EQModulationAndTexts)
{
    Load(6, 0);
    Modulate(0, 6, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 46, {FS})}));
    // Negative source values are held at 0 and do not invert the control.
    Modulate(0, 6, -5);
    EXPECT_EQ(Transfers(), (Log{At(0, 46, {0})}));
    Modulate(0, 6, 64);
    // The product 64 x 0x7fffffff does not fit 32 bits, so it is formed in 64 bits before the
    // division by 127.
    EXPECT_EQ(Transfers(), (Log{At(0, 46, {static_cast<int32_t>(int64_t{64} * FS / 127)})}));
    ASSERT_TRUE(Set(0, 18, 6));
    ASSERT_TRUE(Set(0, 19, -100));
    Modulate(0, 6, 127);
    // One source can drive two targets. The wet level is 100 - 100 = 0, and its word follows the
    // dynamic one.
    EXPECT_EQ(Transfers(), (Log{At(0, 46, {FS}), At(0, 1, {0})}));
    Modulate(0, 7, 127);
    EXPECT_TRUE(Transfers().empty());

    // The typed cases below accept kilohertz as well as hertz, so 0.5 and 500 both give index 48,
    // 20 + 48 x 10 = 500 Hz. A text with no match in the range yields no value.
    EXPECT_EQ(Text(0, 1, 0), "Peaking");
    EXPECT_EQ(Text(0, 2, 0), "Peaking");
    // clang-format off
    const std::vector<TypedCase> rows = {
        {"0.5", 5, 48},  {"500", 5, 48},    {"10", 5, std::nullopt}, {"1", 8, 95},
        {"4.5", 9, 40},  {"-18", 10, -36},  {"9", 4, 18},            {"1.5", 11, 12},
        {"20", 14, 195}, {"3", 13, 6},
    };
    // clang-format on
    ExpectTyped(0, rows);
}

// ---------------------------------------------------------------------------
// St. Graphic 7EQ.

struct GEQBand {
    // firstWord is where the band's coefficients begin, and tenWords tells whether extension words
    // are stored with the main ones.
    int32_t precisionWord, firstWord, tenWords;
};
// The two lowest bands take ten words each and the other five take five, so the coefficients run
// from word 2 to word 46 without a gap and the precision words follow from 47.
constexpr GEQBand kGEQ[7] = {{47, 2, 1},  {48, 12, 1}, {49, 22, 0}, {50, 27, 0},
                             {51, 32, 0}, {52, 37, 0}, {53, 42, 0}};
// Rows are the twelve types and columns the seven bands. An entry is both the shift given to the
// band writer and the value expected in the band's precision word.
constexpr int32_t kGEQPrecision[12][7] = {
    {1, 1, 1, 1, 1, 2, 3}, {1, 1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 2, 2, 3},
    {1, 1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 1, 2, 3}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 3},
    {1, 1, 1, 1, 1, 2, 3}, {1, 1, 1, 1, 1, 2, 3}, {2, 2, 2, 4, 4, 4, 4}, {1, 1, 2, 2, 2, 4, 4},
};

std::vector<int32_t> GEQWords(int32_t type, int32_t b, int32_t gain)
{
    const GEQBand& band = kGEQ[b];
    return WriterWords(
        [&](FXCoefImage& i) {
            // Graphic sets start at grid 11, so type 0 reads grid 11 and type 11 reads grid 22.
            FXWriteGEQBandCoefs(i, 0, band.firstWord, b, type + 11, gain, kGEQPrecision[type][b],
                                band.tenWords);
        },
        band.firstWord, band.tenWords ? 10 : 5);
}

std::string GEQText(int32_t type, int32_t b, int32_t gain)
{
    char bar[FXGEQBarColumns + 1];
    FXFormatGEQBar(bar, gain);
    char text[200];
    // The sign is printed apart from the digits, because half a decibel below zero has no whole
    // part to carry it: -1 becomes -00.5, and -9 becomes -04.5.
    std::snprintf(text, sizeof text, "%c%02d.%d  %s (%sHz)", gain < 0 ? '-' : '+',
                  std::abs(gain) / 2, std::abs(gain) % 2 * 5, bar, FXGEQBandLabels[type][b]);
    return text;
}

TEST_F(FilterModules, Graphic7EQDefaultBlock)
{
    ModuleDefaults d{
        7, {{0, FS}, {1, FS}}, {{60, 0xfc00, 0}, {116, 0xfc00, 0}}, {"1:Wide 1", "100"}};
    // Band texts are appended in band order after the type and trim texts, and the three wet/dry
    // texts have to come last, since a text's position is its parameter index.
    for (int32_t b = 0; b < 7; ++b) {
        d = With(d, Consecutive(kGEQ[b].firstWord, GEQWords(0, b, 0)));
        d.words.push_back({kGEQ[b].precisionWord, kGEQPrecision[0][b]});
        d.texts.push_back(GEQText(0, b, 0));
    }
    d.texts.insert(d.texts.end(), {"Wet", "", "+0"});
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(FilterModules, Graphic7EQTypeAndBands)
{
    Load(7, 0);
    // Band b is parameter b + 2. The raised band also proves, in the type changes that follow,
    // that gains survive a change of type.
    ASSERT_TRUE(Set(0, 5, 10));  // band 3 at +5 dB
    EXPECT_EQ(Transfers(), (Log{At(0, 27, GEQWords(0, 3, 10))}));

    // "11:High": every precision rises or stays; a risen word follows its band.
    ASSERT_TRUE(Set(0, 0, 10));
    Log expected;
    for (int32_t b = 0; b < 7; ++b) {
        expected.push_back(At(0, kGEQ[b].firstWord, GEQWords(10, b, b == 3 ? 10 : 0)));
        // From the first type to the eleventh all seven bands rise, band 3 from 1 to 4 for
        // example, so the expected log has 14 transfers with each band ahead of its word.
        if (kGEQPrecision[10][b] != kGEQPrecision[0][b])
            expected.push_back(At(0, kGEQ[b].precisionWord, {kGEQPrecision[10][b]}));
    }
    EXPECT_EQ(Transfers(), expected);
    for (int32_t b = 3; b < 7; ++b) EXPECT_EQ(Word(0, kGEQ[b].precisionWord), 4);

    // "7:Low": every precision falls to 1; a lowered word goes first.
    ASSERT_TRUE(Set(0, 0, 6));
    expected.clear();
    for (int32_t b = 0; b < 7; ++b) {
        expected.push_back(At(0, kGEQ[b].precisionWord, {1}));
        expected.push_back(At(0, kGEQ[b].firstWord, GEQWords(6, b, b == 3 ? 10 : 0)));
    }
    EXPECT_EQ(Transfers(), expected);
    // The band labels depend on the type in force, so the same gain now shows the frequency of the
    // low set.
    EXPECT_EQ(Text(0, 5, 10), GEQText(6, 3, 10));
    EXPECT_EQ(Text(0, 0, 10), "11:High");
    EXPECT_EQ(Text(0, 0, 11), "12:Wide High");

    // The typed number is the one shown in the list, counted from 1, so 11 selects value 10 and 0
    // selects nothing.
    EXPECT_EQ(Type(0, 0, "11"), 10);
    EXPECT_EQ(Type(0, 0, "0"), std::nullopt);
    EXPECT_EQ(Type(0, 8, "-4.5"), -9);
}

// ---------------------------------------------------------------------------
// Stereo Isolator.

TEST_F(FilterModules, IsolatorGainTable)
{
    Load(9, 0);
    struct Row {
        int32_t gain;
        int32_t word;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {-60, 0, "-Inf"}, {0, 0x20000000, "+0"}, {12, 0x7f64f07c, "+12"}, {-59, -1, "-59"},
        {-6, -1, "-6"},   {6, -1, "+6"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gain);
        ASSERT_TRUE(Set(0, 9, row.gain));
        ASSERT_EQ(Transfers().size(), 1u);
        EXPECT_EQ(Transfers()[0].address, 3);
        const int32_t word = Transfers()[0].words[0];
        // A negative word in the table means that the expectation is calculated. Unity is
        // 0x20000000, a quarter of full scale, which leaves room for +12 dB, a factor of about
        // 3.98.
        if (row.word >= 0)
            EXPECT_EQ(word, row.word);
        else
            EXPECT_NEAR(word, 0x20000000 * std::pow(10.0, row.gain / 20.0), 2.0);
        EXPECT_EQ(Text(0, 9, row.gain), row.text);
    }
    // Starts at -59 because -60 is off the curve: it is a full mute with the word 0, where the
    // formula would give about 536871.
    for (int32_t k = -59; k <= 12; ++k) {
        ASSERT_TRUE(Set(0, 12, k));
        EXPECT_NEAR(Word(0, 4), 0x20000000 * std::pow(10.0, k / 20.0), 2.0) << k;
    }
}

// Second-order Butterworth at 48 kHz, worked outside the code: b0 b1 b2 -a1
// -a2 in Q23 of the low-pass and the high-pass.
const std::vector<int32_t> k200Hz = {1411,    2822,      1411,    16466670, -8083707,
                                     8234746, -16469493, 8234746, 16466670, -8083707};
// The first five values are the low-pass and the last five the high-pass, which share their
// feedback terms. As a check, the low-pass inputs add up to 34333, and 8388608 - 16001283 +
// 7647009 is 34334, so its gain at 0 Hz is 1 within rounding.
const std::vector<int32_t> k500Hz = {8583,    17167,     8583,    16001283, -7647009,
                                     8009225, -16018450, 8009225, 16001283, -7647009};
const std::vector<int32_t> k3kHz = {251277,  502554,    251277,  12199079, -4815580,
                                    6350817, -12701634, 6350817, 12199079, -4815580};
// The high-pass inputs cancel at 0 Hz up to one rounding unit: 2 x 4773417 - 9546833 = 1.
const std::vector<int32_t> k6kHz = {818989,  1637978,  818989,  7908855, -2796203,
                                    4773417, -9546833, 4773417, 7908855, -2796203};

TEST_F(FilterModules, IsolatorDefaultBlock)
{
    ModuleDefaults d{
        9,
        {{0, FS}, {1, FS}, {2, 0x20000000}, {3, 0x20000000}, {4, 0x20000000}},
        {{51, 0xfc00, 0}, {101, 0xfc00, 0}},
        {"Wet", "", "+0", "100", "200", "3000", "+0", "", "+0", "+0", "", "+0", "+0", "", "+0"}};
    // The lower crossover owns words 5 to 14 and the upper one words 15 to 24, after the three
    // band gains in words 2 to 4.
    d = With(d, Consecutive(5, k200Hz));
    d = With(d, Consecutive(15, k3kHz));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(FilterModules, IsolatorCrossoversTextsAndModulation)
{
    Load(9, 0);
    ASSERT_TRUE(Set(0, 4, 4));
    EXPECT_EQ(Transfers(), (Log{At(0, 5, k500Hz)}));
    ASSERT_TRUE(Set(0, 5, 4));
    EXPECT_EQ(Transfers(), (Log{At(0, 15, k6kHz)}));
    // The typed cases below show two policies. Crossovers go to the end of their list, so 700
    // gives the last entry, 500 Hz, and 50 the first; a gain of 13 is refused instead of limited.
    EXPECT_EQ(Text(0, 4, 4), "500");
    EXPECT_EQ(Text(0, 5, 4), "6000");

    // clang-format off
    const std::vector<TypedCase> rows = {
        {"300", 4, 2}, {"700", 4, 4}, {"50", 4, 0}, {"3000", 5, 1}, {"9000", 5, 4},
        {"-12", 6, -12}, {"13", 6, std::nullopt},
    };
    // clang-format on
    ExpectTyped(0, rows);

    // Low and high gain both listen to source 5. The high amount of -72 goes past the bottom of
    // the range, so its target is the mute at -60.
    ASSERT_TRUE(Set(0, 6, 0));
    ASSERT_TRUE(Set(0, 7, 5));
    ASSERT_TRUE(Set(0, 8, 12));
    ASSERT_TRUE(Set(0, 13, 5));
    ASSERT_TRUE(Set(0, 14, -72));
    ASSERT_TRUE(Set(0, 12, 0));
    Modulate(0, 5, 127);
    // Low: 0x20000000 + 127 x ((G(12) - G(0)) / 127); High: G(-60) = 0 moves
    // down by 127 x trunc(-0x20000000 / 127) and stops 2 above 0.
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {0x20000000 + 127 * 12601973}), At(0, 4, {2})}));
    Modulate(0, 6, 127);
    EXPECT_TRUE(Transfers().empty());
    ASSERT_TRUE(Set(0, 1, 5));
    ASSERT_TRUE(Set(0, 2, -100));
    // A source value of 0 brings both gains back to their unmodulated words, and the wet/dry
    // amount of -100 contributes nothing either.
    Modulate(0, 5, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {0x20000000}), At(0, 4, {0x20000000}), At(0, 1, {FS})}));
}

// ---------------------------------------------------------------------------
// St. MultiModeFiltr.

TEST_F(FilterModules, MultiModeFilterDefaultBlock)
{
    // Words 4 to 7 select the filter type and words 12 and 13 the waveform, with a single word of
    // each group at full scale. The rate formula truncates its division: 50 x 32768 / 9375 is 174,
    // plus 1 is 175, times 256 is 44800.
    const ModuleDefaults d{13,
                           {
                               {0, FS},      {1, FS},        {4, FS},         {5, 0},
                               {6, 0},       {7, 0},         {2, 107374182},  {3, 1610612735},
                               {9, 44800},  // 0.50 Hz: (50 x 32768 / 9375 + 1) x 256
                               {10, FS},     {31, 0},        {12, FS},        {13, 0},
                               {8, 3355442}, {14, 1677721},  {15, 858993459}, {16, 3321888},
                               {17, 0},      {18, 0x7fffff},
                           },
                           {
                               {103, 0xfc00, 0},
                               {107, 0xfc00, 0},
                               {4, 25 << 4, 0, false},  // 25 LFO words
                               {0, 0, 0, false, 9},     // "Individual": the LFO at word 9
                           },
                           // clang-format off
        {"Wet", "", "+0", "100", "LPF", "5", "", "+0", "75", "", "+0", FXLfoTypeNames[0], "+0",
         "Triangle", "+180", "0.50", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1", "40",
         "20", "40", "Off", "100", ""}};
    // clang-format on
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(FilterModules, MultiModeFilterWords)
{
    // Word 14 takes the drive gain in percent of 0x7fffff, and word 15 takes what remains of 60
    // percent. Gain 20 leaves 40 percent, and gain 61 would go below zero and is held at 0.
    Load(13, 3);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"drive gain 61 leaves nothing of 60 %", 23, 61,
         {At(3, 14, {5117050}), At(3, 15, {0})}},
        {"drive gain 0", 23, 0, {At(3, 14, {0}), At(3, 15, {1288490188})}},
        {"LFO 1 Hz", 15, 50, {At(3, 9, {89600})}},
        {"type BRF", 4, 3,
         {At(3, 4, {0}), At(3, 5, {0}), At(3, 6, {0}), At(3, 7, {FS})}},
        {"LFO sine", 13, 1, {At(3, 12, {0}), At(3, 13, {FS})}},
        {"drive switch on", 25, 0, {At(3, 17, {FS})}},
        {"low boost 100", 24, 100, {At(3, 16, {8304720})}},
        {"depth 100", 22, 100, {At(3, 8, {0x7fffff})}},
        {"LFO Type edits program entries only", 11, 1, {}},
    };
    // clang-format on
    ExpectSets(3, rows);
    EXPECT_EQ(Text(3, 4, 3), "BRF");
    // The switch is inverted: value 0 is on and writes full scale.
    EXPECT_EQ(Text(3, 25, 0), "On");
    EXPECT_EQ(Type(3, 15, "1"), 50);
    // The amount scale is not linear: 1 is 25 steps from zero, while -20 is only 115 steps away on
    // the other side.
    EXPECT_EQ(Type(3, 17, "1"), 25);
    EXPECT_EQ(Type(3, 17, "-20"), -115);
}

TEST_F(FilterModules, LfoTypePatches)
{
    struct Row {
        const char* name;
        int32_t type;
        int32_t param;
        // Indices of the program entries that hold the transfer length, the address of the LFO
        // words and the selector of the common LFO.
        int32_t countEntry, addressEntry, selectorEntry;
        int32_t individual, common;
    };
    const Row rows[] = {
        {"multimode filter", 13, 11, 4, 0, 1, 9, 31},
        {"random filter", 12, 22, 27, 24, 26, 2, 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.type, 3);
        const struct {
            int32_t value;
            uint16_t count;
            int32_t word;
            uint32_t selector;
        } steps[] = {{1, 1, row.common, 65}, {2, 1, row.common, 66}, {0, 25, row.individual, 0}};
        // The common LFOs move one word and select 64 plus the parameter value. The last step
        // returns to Individual, so the patch is shown to be reversible, with 25 words and
        // selector 0 restored.
        for (const auto& step : steps) {
            SCOPED_TRACE(step.value);
            ASSERT_TRUE(Set(3, row.param, step.value));
            EXPECT_TRUE(Transfers().empty());
            EXPECT_EQ(EntryUpper(3, row.countEntry), step.count << 4);
            // Slots lie 160 words apart and the address starts at bit 19. In slot 3 the multimode
            // filter's word 9 is address 489, and its common word 31 is address 511.
            EXPECT_EQ(EntryLower(3, row.addressEntry), static_cast<uint32_t>(3 * 160 + step.word)
                                                           << 19);
            EXPECT_EQ(EntryLower(3, row.selectorEntry), step.selector);
        }
    }
}

TEST_F(FilterModules, MultiModeFilterModulationAndTempo)
{
    Load(13, 0);
    ASSERT_TRUE(Set(0, 6, 4));  // cutoff source
    ASSERT_TRUE(Set(0, 7, 50));
    ASSERT_TRUE(Set(0, 9, 4));  // resonance source
    ASSERT_TRUE(Set(0, 10, 100));
    Modulate(0, 4, 127);  // cutoff 5 + 50; resonance 75 + 100 limited to 100
    // Cutoff is 55 percent of full scale, truncated to 1181116005, and resonance stops at full
    // scale.
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {1181116005}), At(0, 3, {FS})}));

    // Sync off: the tempo source writes no rate.
    Modulate(0, FXSourceTempo, 100);
    EXPECT_TRUE(Transfers().empty());
    // MIDI Sync on at BPM "MIDI" sets the hidden follow flag; the LFO
    // Frequency then writes nothing, and the tempo source writes the rate of
    // the host's tempo, whatever offset from 120 BPM the source carries.
    ASSERT_TRUE(Set(0, 18, 1));
    // Parameter 27 is derived, not set by the test: it turns to 1 when sync is on and the BPM is
    // left at MIDI.
    EXPECT_EQ(Value(0, 27), 1);
    ASSERT_TRUE(Set(0, 15, 100));
    EXPECT_TRUE(Transfers().empty());
    // Quarter notes, times 1: t x 4 x 2^21 / 562500.
    SendTempo(100);
    // Tempo is kept in hundredths of a BPM, so 100 BPM is 10000: 10000 x 4 x 2^21 / 562500 =
    // 149130, truncated.
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {149130})}));
    EXPECT_EQ(FXTempoMultiModeFilter.Get(), 10000);
    SendTempo(120);  // the source's value is 0 here
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {178956})}));
    EXPECT_EQ(FXTempoMultiModeFilter.Get(), 12000);
    // A fixed BPM clears the flag: the tempo source is ignored again.
    ASSERT_TRUE(Set(0, 19, 12000));
    EXPECT_EQ(Value(0, 27), 0);
    SendTempo(90);
    Modulate(0, FXSourceTempo, -63);
    EXPECT_TRUE(Transfers().empty());
    // The cell still holds 12000, not 9000, so the ignored tempo did not reach it either.
    EXPECT_EQ(FXTempoMultiModeFilter.Get(), 12000);

    // A disabled slot must ignore a source that moved two words earlier in this test.
    Slot(0).enabled = 0;
    Modulate(0, 4, 127);
    EXPECT_TRUE(Transfers().empty());
}

// ---------------------------------------------------------------------------
// St. Random Filter.

TEST_F(FilterModules, RandomFilterDefaultBlock)
{
    // Resonance runs backwards in word 4: 90 leaves a tenth of 0x7fffff. Words 13 and 14 select
    // the waveform, and Random uses the second.
    const ModuleDefaults d{12,
                           {
                               {13, 0},
                               {14, FS},
                               {1, FS},
                               {15, 4646834},   // 0.20 Hz, full rate form
                               {2, 114597997},  // 5.00 Hz
                               {0, 214748364},
                               {3, 460175067},
                               {4, 838861},
                               {6, FXCalcWetGain(-50)},
                               {7, FXCalcDryGain(-50)},
                               {24, 0},
                           },
                           {
                               {84, 0x1000, 0},
                               {85, 0xf000, 0},
                               {86, 0x1000, 0},
                               {87, 0xf000, 0},
                               {27, 25 << 4, 0, false},
                               {24, 0, 0, false, 2},
                           },
                           // clang-format off
        {"Random", "+180", "0.20", "", "+0.00", "5.00", "+0.00", "Off", "MIDI",
         FXNoteLengthNames[8], "x1", FXNoteLengthNames[2], "x1", "", "10", "50", "", "+0", "90",
         "-50: 50", "", "+0", FXLfoTypeNames[0], "+0", "", "+0"}};
    // clang-format on
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(FilterModules, RandomFilterWordsSyncAndModulation)
{
    Load(12, 0);
    // The values set here stay in force and matter at the end of the test, where Manual and depth
    // are modulated from 100 and not from their defaults.
    const std::vector<SetCase> rows = {
        {"resonance 0", 18, 0, {At(0, 4, {0x7fffff})}},
        {"resonance 100", 18, 100, {At(0, 4, {0})}},
        {"waveform step-tri, one batch", 0, 0, {At(0, 13, {FS, 0})}},
        {"manual 100", 14, 100, {At(0, 0, {FS})}},
        {"depth 100", 15, 100, {At(0, 3, {FS})}},
    };
    ExpectSets(0, rows);
    EXPECT_EQ(Text(0, 0, 0), "Step-Tri");
    // The frequency steps differ between the two rates: 0.5 Hz is 25 steps of 0.02 for the first,
    // and 5 Hz is 100 steps of 0.05 for the second.
    EXPECT_EQ(Type(0, 2, "0.5"), 25);
    EXPECT_EQ(Type(0, 5, "5"), 100);
    EXPECT_EQ(Type(0, 6, "5"), 50);
    EXPECT_EQ(Type(0, 4, "1"), 25);

    ASSERT_TRUE(Set(0, 7, 1));  // MIDI Sync on, BPM "MIDI"
    EXPECT_EQ(Value(0, 13), 1);
    ASSERT_TRUE(Set(0, 2, 100));
    EXPECT_TRUE(Transfers().empty());
    // Both rates follow the host once sync is on, so setting this second frequency must not reach
    // the DSP either.
    ASSERT_TRUE(Set(0, 5, 50));
    EXPECT_TRUE(Transfers().empty());
    SendTempo(90);
    // Copies the log, so its entries stay valid while the checks below go through them.
    const Log tempo = Transfers();
    ASSERT_EQ(tempo.size(), 2u);
    EXPECT_EQ(tempo[0].address, 15);
    EXPECT_EQ(tempo[1].address, 2);
    FXCoefImage expected;
    expected.BeginBatch(true);  // a scratch image: nothing reaches the DSP
    // The expected rate comes from the shared sync writer, fed with 90 BPM as 9000 and the
    // module's own note length and multiplier, so this checks the wiring and not the formula.
    FXWriteSyncRateCoef(expected, 0, 9000, Value(0, 9), Value(0, 10), 0, 15);
    EXPECT_EQ(tempo[0].words, std::vector<int32_t>{expected.coef[15]});
    EXPECT_EQ(FXTempoStereoRandomFilter.Get(), 9000);
    EXPECT_EQ(FXTempoMultiModeFilter.Get(), 12000);  // each module its own cell

    // Depth and wet/dry pairs, then the Manual pair.
    ASSERT_TRUE(Set(0, 16, 9));
    ASSERT_TRUE(Set(0, 17, -100));
    ASSERT_TRUE(Set(0, 20, 9));
    ASSERT_TRUE(Set(0, 21, 100));
    ASSERT_TRUE(Set(0, 24, 9));
    ASSERT_TRUE(Set(0, 25, -50));
    Modulate(0, 9, 127);
    // Depth is 100 - 100 = 0, wet/dry is -50 + 100 = 50, and Manual is 100 - 50 = 50 percent.
    // Depth and Manual start from 100 because of the rows above; the default Manual of 10 would
    // end elsewhere.
    EXPECT_EQ(Transfers(), (Log{At(0, 3, {0}), At(0, 6, {FXCalcWetGain(50)}),
                                At(0, 7, {FXCalcDryGain(50)}), At(0, 0, {1073741823})}));
    // Switching the level off mutes the wet path and opens the dry path fully, whatever the
    // modulated wet/dry balance was.
    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 6, {0}), At(0, 7, {FS})}));
}

}  // namespace
