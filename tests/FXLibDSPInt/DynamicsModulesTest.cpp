// The dynamics modules: Stereo Limiter, the two multiband limiters,
// St.MasteringLimtr, Stereo Gate and Red Comp. Default blocks in DSP slots
// 0, 2, 5 and 6, the words after each edge-case change, the envelope
// routing batches, the side-chain bands, typed texts and own texts. Words
// are worked from the modules' formulas; the shared writers and curves
// (side-chain band, attack, release, ratio) are checked for their wiring.
#include <gtest/gtest.h>

#include <cmath>

#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXMasteringGainTable.h"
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

// Positive full scale of a 32-bit signed word. Percentages scale it with truncation, so 50 % is
// 1073741823 (0x3fffffff), while the fixed halves of an L/R mix are 0x40000000; the two must not
// be swapped in expectations.
constexpr int32_t FS = 0x7fffffff;

// The fixture adds nothing to the harness. The tests name modules by type number: 2 is the Stereo
// Limiter, 3 and 154 the multiband limiters, 4 St.MasteringLimtr, 5 the Stereo Gate and 171 Red
// Comp. Parameters are named by their index, which is also the position of their text in the
// default block's text list.
class DynamicsModules : public fxtest::ModuleHarness {};

// The ten words of a side-chain band.
std::vector<int32_t> SideBand(int32_t first, int32_t entry, int32_t grid, int32_t qx10,
                              int32_t gain)
{
    // The expected words come from the library's own band writer run on an image, so a band
    // comparison proves that a module passes the right first word, grid entry, grid, Q and gain,
    // but not that the filter coefficients themselves are right.
    return WriterWords(
        [&](FXCoefImage& image) {
            // The entry counts from 0 while the cutoff parameter counts from 1, so callers pass
            // the value less one: 200 becomes entry 199. Q is in tenths, the Q parameter plus 5,
            // so 10 becomes 15 (Q 1.5). Gain goes through unchanged in half dB steps.
            FXWritePEQBandCoefs(image, 0, first, entry, grid, qx10, gain, 3, 1);
        },
        first, 10);
}

// ---------------------------------------------------------------------------
// Stereo Limiter.

TEST_F(DynamicsModules, StereoLimiterDefaultBlock)
{
    // The ratio word divides by the ratio in tenths: parameter 25 is 10 + 25 = 35, or 3.5 : 1. The
    // gain word is measured down from +24 dB, where it would be 0x7fffff, so +5 dB lies 19 dB
    // below that and gives 941217. The band's ten words fill 18 to 27 and are joined to the list
    // at the end.
    const ModuleDefaults d =
        With({2,
              {
                  {30, 0},
                  {31, 0},
                  {3, FS},
                  {2, 0},
                  {28, 0x40000000},
                  {29, 0x40000000},    // input, L/R Mix
                  {8, 83886070 / 35},  // ratio 3.5 : 1
                  {7, 471726 * 256},   // -25 dB
                  {5, FXAttackWord(20)},
                  {6, FXReleaseWord(50)},
                  {9, 941217},  // +5 dB
                  {15, FS},
                  {14, 0},
                  {17, FS},
                  {16, 0},   // both switches off
                  {10, FS},  // wet 100
              },
              {{60, 0xfc00, 0}, {107, 0xfc00, 0}},
              // clang-format off
         {"L/R Mix", "3.5 : 1", "-25", "20", "50", "+5", "", "+0", "Off", "Off", "80", "5.0",
          "+0.0", "Wet", "", "+0", "Input", "100"}},
             // clang-format on
             Consecutive(18, SideBand(18, 3, 8, 50, 0)));  // 80 Hz, Q 5.0, 0 dB
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

// The order inside each row matters: the pair of the source not in use is cleared first, then
// words 2-3 are set, and the pair in use comes last. Input routing thus clears 30-31 and ends with
// 28-29; an FX control does the reverse. Only L/R Individually puts full scale in word 2 instead
// of word 3.
TEST_F(DynamicsModules, StereoLimiterEnvelopeRoutingBatches)
{
    // Each batch is one transfer: words 28-29, 2-3 and 30-31.
    // clang-format off
    const std::vector<SetCase> rows = {
        {"R Only from the input", 0, 2,
         {At(1, 30, {0, 0}), At(1, 2, {0, FS}), At(1, 28, {0, FS})}},
        {"trim 50 rewrites the input routing", 17, 50,
         {At(1, 30, {0, 0}), At(1, 2, {0, FS}), At(1, 28, {0, FS})}},
        {"FX Control1 with trim 50", 16, 1,
         {At(1, 28, {0, 0}), At(1, 2, {0, FS}), At(1, 30, {1073741823, 0})}},
        {"FX Control2", 16, 2, {At(1, 28, {0, 0}), At(1, 2, {0, FS}), At(1, 30, {0, 1073741823})}},
        {"select changes under an FX control keep the control", 0, 3,
         {At(1, 28, {0, 0}), At(1, 2, {0, FS}), At(1, 30, {0, 1073741823})}},
        {"L/R Individually from the input", 16, 0,
         {At(1, 30, {0, 0}), At(1, 2, {FS, 0}), At(1, 28, {0, 0})}},
        {"L Only", 0, 1, {At(1, 30, {0, 0}), At(1, 2, {0, FS}), At(1, 28, {FS, 0})}},
        {"L/R Mix", 0, 0,
         {At(1, 30, {0, 0}), At(1, 2, {0, FS}), At(1, 28, {0x40000000, 0x40000000})}},
    };
    // clang-format on
    Load(2, 1);
    // Rows run in order on one loaded unit and build on each other. The trim of 50 set in the
    // second row is what makes the later FX control words 1073741823, and the select of 3 stored
    // under FX Control2 only shows in words 2-3 once the source returns to the input. Moving a row
    // changes the results expected after it.
    ExpectSets(1, rows);
}

TEST_F(DynamicsModules, StereoLimiterWordsAndTexts)
{
    Load(2, 0);
    // State carries over here too: the gain row expects the Q of 1.5 set just before it, and the
    // cutoff row expects both that Q and the gain of -36. Threshold and gain use different scales,
    // with 0 dB giving 0x7fffff00 in word 7 but +24 dB giving 0x7fffff in word 9.
    const std::vector<SetCase> rows = {
        {"threshold 0", 2, 0, {At(0, 7, {0x7fffff00})}},
        {"threshold -40", 2, -40, {At(0, 7, {83886 * 256})}},
        {"gain adjust -39 is silence", 5, -39, {At(0, 9, {0})}},
        {"gain adjust 24 is full scale", 5, 24, {At(0, 9, {0x7fffff})}},
        {"ratio infinity", 1, 131, {At(0, 8, {0})}},
        {"side PEQ insert on", 8, 1, {At(0, 14, {FS, 0})}},
        {"trigger monitor on", 9, 1, {At(0, 16, {FS, 0})}},
        {"Q rewrites the band", 11, 10, {At(0, 18, SideBand(18, 3, 8, 15, 0))}},
        {"gain rewrites the band", 12, -36, {At(0, 18, SideBand(18, 3, 8, 15, -36))}},
        {"cutoff 200 is 12 kHz", 10, 200, {At(0, 18, SideBand(18, 199, 8, 15, -36))}},
        {"wet/dry 50", 13, 50, {At(0, 10, {0x3fffffff})}},
    };
    ExpectSets(0, rows);
    // These points pin down the step changes in grid 8. Entries rise by 20 Hz up to 1000 Hz at
    // entry 49, by 50 Hz up to 5000 Hz, then by 100 Hz, so entry 199 is 5000 + 70 x 100 = 12000
    // Hz.
    EXPECT_EQ(FXGridFrequency(8, 199), 12000);
    EXPECT_EQ(FXGridFrequency(8, 49), 1000);
    EXPECT_EQ(FXGridFrequency(8, 50), 1050);
    EXPECT_EQ(FXGridFrequency(8, 130), 5100);

    struct TextRow {
        int32_t param;
        int32_t value;
        const char* text;
    };
    // clang-format off
    const TextRow texts[] = {
        {10, 1, "20"},       {10, 49, "980"},       {10, 50, "1.00k"}, {10, 51, "1.05k"},
        {10, 130, "5.00k"},  {10, 131, "5.10k"},    {10, 200, "12.00k"}, {0, 1, "L Only"},
        {0, 2, "R Only"},    {0, 3, "L/R Individually"}, {5, -39, "-Inf"}, {16, 2, "FX Control2"},
    };
    // clang-format on
    for (const TextRow& t : texts) {
        // The chosen values sit on both sides of each format or step change: 49 prints as plain
        // hertz and 50 switches to two decimals with a k, while 130 and 131 straddle the change
        // from 50 Hz to 100 Hz steps.
        SCOPED_TRACE(t.text);
        EXPECT_EQ(Text(0, t.param, t.value), t.text);
    }
}

TEST_F(DynamicsModules, StereoLimiterTypedTexts)
{
    // clang-format off
    const std::vector<TypedCase> rows = {
        {"1", 10, 50},     {"1.05", 10, 51},   {"5", 10, 130},  {"12", 10, 200},
        {"1000", 10, 50},  {"12000", 10, 200}, {"0.01", 10, std::nullopt},
        {"20", 10, 1},     {"5100", 10, 131},  {"25", 2, -25},  {"-25", 2, -25},
        {"4.5", 11, 40},   {"0.5", 11, 0},     {"-6", 12, -12}, {"3.5", 1, 25},
        {"50", 17, 50},
    };
    // clang-format on
    Load(2, 0);
    // A small cutoff number is read as kHz and a larger one as Hz, so "12" and "12000" both give
    // 200, yet "20" is 20 Hz. "0.01" would be 10 Hz, below the grid, and gives no value. A
    // threshold may be typed without its minus sign. Q "4.5" gives 45 - 5 = 40.
    ExpectTyped(0, rows);
}

TEST_F(DynamicsModules, StereoLimiterModulation)
{
    Load(2, 0);
    // Parameter 6 picks the control source for the gain and parameter 7 its depth. At a control
    // value of 127 the whole depth is added to the stored gain of 5, and at -127 it is subtracted;
    // the sum is limited before it is turned into a word.
    ASSERT_TRUE(Set(0, 6, 2));
    ASSERT_TRUE(Set(0, 7, 63));
    Modulate(0, 2, 127);  // 5 + 63 = 68, limited to 24
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {0x7fffff})}));
    Modulate(0, 2, -127);  // 5 - 63 = -58, limited to -39
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {0})}));
    ASSERT_TRUE(Set(0, 14, 2));
    ASSERT_TRUE(Set(0, 15, -50));
    // Both targets now listen to source 2, and one modulation writes them as two transfers, gain
    // before wet. The comparison is by order, so swapping the writes would fail it.
    Modulate(0, 2, 127);  // gain, then wet 100 - 50
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {0x7fffff}), At(0, 10, {0x3fffffff})}));
    // Source 3 drives neither target, so nothing may be written. The disabled slot below must stay
    // silent even for source 2, which does have targets.
    Modulate(0, 3, 127);
    EXPECT_TRUE(Transfers().empty());
    Slot(0).enabled = 0;
    Modulate(0, 2, 127);
    EXPECT_TRUE(Transfers().empty());
    // The slot is still disabled here, yet a level change writes the wet word. It uses the stored
    // wet of 100 and not the 50 left by the last modulation; level 0 writes 0.
    Level(0, 1);
    EXPECT_EQ(Transfers(), (Log{At(0, 10, {FS})}));
    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 10, {0})}));
}

// The band follows all three values of a block, though Q and gain write
// nothing while loading; outside loading neither writes before the cutoff
// has.
TEST_F(DynamicsModules, SideBandsLoadFromTheCutoff)
{
    struct Row {
        const char* name;
        int32_t type;
        int32_t cutoff, q, gain;
        int32_t first, grid;
    };
    const Row rows[] = {
        {"limiter", 2, 10, 11, 12, 18, 8},
        {"gate", 5, 14, 15, 16, 32, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FXParamBlock block{};
        ASSERT_TRUE(lib->GetDefaultBlock(row.type, block));
        // All three values differ from the defaults, so a band built from any default would not
        // match. Cutoff 120 must arrive as entry 119, Q 20 as 25 tenths and gain 9 unchanged.
        ASSERT_TRUE(lib->SetBlockParam(row.type, row.cutoff, block, 120));
        ASSERT_TRUE(lib->SetBlockParam(row.type, row.q, block, 20));
        ASSERT_TRUE(lib->SetBlockParam(row.type, row.gain, block, 9));
        Load(row.type, 3, &block);
        EXPECT_EQ(std::vector<int32_t>(Image(3).coef + row.first, Image(3).coef + row.first + 10),
                  SideBand(row.first, 119, row.grid, 25, 9));

        // Q and gain handlers while loading: no word.
        for (int32_t param : {row.q, row.gain}) {
            // The handler is called directly on an image of its own, because a full load would
            // also run the cutoff handler, whose words would hide any written by Q or gain. A
            // dirtyFirst of -1 after the call means that no word was marked.
            FXCoefImage image;
            image.BeginBatch(true);
            FXParamHandlerArgs args;
            args.unit = 3;
            args.param = static_cast<int16_t>(param);
            args.value = 0;
            args.dspSlot = 3;
            args.image = &image;
            args.loading = 1;
            FXEffectTable[row.type]->params[param]->spec->handler(FXCmdApply, args);
            EXPECT_EQ(image.dirtyFirst, -1);
        }
    }
}

// ---------------------------------------------------------------------------
// Multiband limiters.

ModuleDefaults MultibandDefaults(int32_t type, std::vector<fxtest::EntryExpectation> entries)
{
    // Types 3 and 154 share every coefficient and text and differ only in their program entries,
    // which the caller supplies. Ratio index 25 is 3.5 : 1. Words 17 to 19 belong to the three
    // parameters shown as "0" and hold the same 0 dB word that a threshold of 0 gives.
    return {type,
            {
                {5, FXRatioWord(25)},
                {4, 471726 * 256},
                {2, FXAttackWord(20)},
                {3, FXReleaseWord(50)},
                {17, 0x7fffff00},
                {18, 0x7fffff00},
                {19, 0x7fffff00},
                {6, 941217},
                {7, FS},
            },
            std::move(entries),
            {"3.5 : 1", "-25", "20", "50", "0", "0", "0", "+5", "", "+0", "Wet", "", "+0"}};
}

// Program entries keep their patches from one load to the next, so each
// type loads into units of its own.
TEST_F(DynamicsModules, MultibandLimiterDefaultBlock)
{
    // Entry 105 up by 4096, 107 down by 4096, 104 down by 1024.
    const ModuleDefaults d =
        MultibandDefaults(3, {{104, 0xfc00, 0}, {105, 0x1000, 0}, {107, 0xf000, 0}});
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(DynamicsModules, StereoMultibandLimiterDefaultBlock)
{
    // Entry 103 only; its second entry lies past the image, where nothing is
    // written (the sanitizers watch the slots 5 and 6 loads).
    const ModuleDefaults d = MultibandDefaults(154, {{103, 0xfc00, 0}});
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(DynamicsModules, StereoMultibandLimiterInSlotsFiveAndSixTouchesOnlyItsImage)
{
    for (int16_t slot : {5, 6}) {
        SCOPED_TRACE(slot);
        Load(154, slot);
        const FXCoefImage& image = Image(slot);
        // Each program entry takes two words, so entry 103 starts at word 206, and every other
        // word must still be 0. A patch written to a wrong entry would show up here as a stray
        // nonzero word.
        for (int32_t w = 0; w < FXProgramWordCount; ++w)
            EXPECT_EQ(image.program[w], w == 2 * 103 ? 0xfc00 : 0);  // entry 103's upper part
        // The coefficient words that double as entries 124-203 keep the
        // module's own values; word 164 would be entry 206's, and the block
        // has 160.
        EXPECT_EQ(image.coef[7], FS);
    }
}

TEST_F(DynamicsModules, MultibandLimiterModulation)
{
    for (int32_t type : {3, 154}) {
        SCOPED_TRACE(type);
        Load(type, 0);
        // Parameters 8 and 9 are the source and depth for the gain, 11 and 12 those for wet. Both
        // follow source 6 here, so one modulation produces the gain word 6 and then the wet word
        // 7.
        ASSERT_TRUE(Set(0, 8, 6));
        ASSERT_TRUE(Set(0, 9, -63));
        ASSERT_TRUE(Set(0, 11, 6));
        ASSERT_TRUE(Set(0, 12, 100));
        Modulate(0, 6, 127);  // 5 - 63 limited to -39; wet 100 + 100 limited to 100
        EXPECT_EQ(Transfers(), (Log{At(0, 6, {0}), At(0, 7, {FS})}));
        // The offset starts from the stored gain of 5, not from the -39 just written. 32 x -63 /
        // 127 is -15.87 and is cut toward zero to -15, giving -10 dB. The table is indexed by dB
        // below +24, hence 24 + 10 = 34; rounding to -16 would pick entry 35.
        Modulate(0, 6, 32);  // 5 + 32 x -63 / 127 = 5 - 15; wet 100 + 25
        EXPECT_EQ(Transfers(), (Log{At(0, 6, {FXDecibelTable[34]}), At(0, 7, {FS})}));
        Level(0, 0);
        EXPECT_EQ(Transfers(), (Log{At(0, 7, {0})}));
    }
}

// ---------------------------------------------------------------------------
// St.MasteringLimtr.

// The release time in ms that the Release formatter shows.
double ReleaseMs(int32_t v)
{
    // The steps grow from 0.05 to 0.1, 1 and 10 ms, and the pieces join without a jump: 19 gives
    // 0.95 and 20 gives 1.0, 109 gives 9.9 and 110 gives 10, 199 gives 99 and 200 gives 100. Value
    // 290 is 2900 - 1900 = 1000 ms. Value 0 would be 0 ms and has no finite logarithm, so callers
    // that take the log must stay above it.
    if (v < 20) return 0.05 * v;
    if (v < 110) return (v - 10) / 10.0;
    if (v < 200) return v - 100.0;
    return 10.0 * v - 1900;
}

TEST_F(DynamicsModules, MasteringGainTable)
{
    // Gains: 0.1 dB steps, within two units of the formula, the stated
    // entries exact.
    for (int32_t i = 0; i <= 300; ++i)
        EXPECT_NEAR(FXMasteringGainTable[i], FS * std::pow(10.0, -i / 200.0), 2.0) << i;
    // The first part of the table is indexed by attenuation in tenths of a dB, so entry 10 is -1
    // dB and entry 300 is -30 dB. Entry 301 is 0 and does not follow the formula, which is why the
    // loop above stops at 300.
    EXPECT_EQ(FXMasteringGainTable[0], FS);
    EXPECT_EQ(FXMasteringGainTable[10], 1913946814);
    EXPECT_EQ(FXMasteringGainTable[100], 679093956);
    EXPECT_EQ(FXMasteringGainTable[200], 214748364);
    EXPECT_EQ(FXMasteringGainTable[300], 67909396);
    EXPECT_EQ(FXMasteringGainTable[301], 0);

    // Release: the stated rows, and between them log(FS - c) linear in the
    // log of the release time, multiples of 256, rising.
    const std::vector<std::pair<int32_t, int32_t>> known = {
        {302, 0},          {303, 0x310a0800}, {304, 0x4f3a4500}, {305, 0x5cf72000},
        {310, 0x7188bf00}, {400, 0x7f576800}, {500, 0x7ff73d00}, {582, 0x7ffe6c00}};
    // Each pair of neighbouring known rows bounds one stretch. The first three pairs are adjacent
    // entries with nothing between them, so interpolation starts with entries 306 to 309. A
    // release value v sits at entry 292 + v, which makes entry 302 the 0.5 ms row and keeps the
    // logarithm finite.
    for (size_t k = 0; k + 1 < known.size(); ++k) {
        const auto [e0, c0] = known[k];
        const auto [e1, c1] = known[k + 1];
        EXPECT_EQ(FXMasteringGainTable[e0], c0);
        EXPECT_EQ(FXMasteringGainTable[e1], c1);
        const double x0 = std::log(ReleaseMs(e0 - 292)), x1 = std::log(ReleaseMs(e1 - 292));
        const double y0 = std::log(static_cast<double>(FS) - c0),
                     y1 = std::log(static_cast<double>(FS) - c1);
        for (int32_t e = e0 + 1; e < e1; ++e) {
            const double y = y0 + (y1 - y0) * (std::log(ReleaseMs(e - 292)) - x0) / (x1 - x0);
            const double c = FS - std::exp(y);
            // Rounding goes to the nearest multiple of 256, not down, and the comparison is exact,
            // so a table rebuilt with truncation would fail.
            EXPECT_EQ(FXMasteringGainTable[e], static_cast<int32_t>(std::lround(c / 256)) * 256)
                << e;
        }
    }
    // The check starts at 303 because entries 301 and 302 are both 0; from there on every entry
    // must be strictly larger than the one before it.
    for (int32_t e = 303; e < FXMasteringGainCount; ++e)
        EXPECT_GT(FXMasteringGainTable[e], FXMasteringGainTable[e - 1]) << e;
}

TEST_F(DynamicsModules, MasteringLimiterDefaultBlock)
{
    // Threshold and ceiling are both 0.0 dB but their words differ: the threshold takes the table
    // entry as it is, FS, while the ceiling is scaled by 0x7ffffffe / FS and ends one lower. The
    // release default is value 20, shown as 1.0 ms, so it reads entry 292 + 20 = 312.
    const ModuleDefaults d{4,
                           {
                               {29, FS},
                               {28, FS},
                               {27, 0x7ffffffe},
                               {26, FXMasteringGainTable[312]},
                               {30, 0, true},
                               {31, 0x20000, true},
                               {32, 24, true},
                               {33, 0x20018, true},
                           },
                           {{108, 0, 9}, {110, 0, 9}, {112, 0, 9}, {113, 0, 9}},
                           {"Wet", "", "+0", "0.0", "0.0", "1.0"}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(DynamicsModules, MasteringLimiterWordsTextsAndTypedTexts)
{
    Load(4, 0);
    struct Row {
        const char* name;
        int32_t param;
        int32_t value;
        Log transfers;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {"threshold -300", 3, -300, {At(0, 28, {67909396})}, "-30.0"},
        {"threshold -5", 3, -5, {At(0, 28, {FXMasteringGainTable[5]})}, "-0.5"},
        {"ceiling 0", 4, 0, {At(0, 27, {0x7ffffffe})}, "0.0"},
        {"ceiling -100", 4, -100,
         {At(0, 27, {static_cast<int32_t>(int64_t{679093956} * 0x7ffffffe / FS)})}, "-10.0"},
        {"release 10", 5, 10, {At(0, 26, {0})}, "0.50"},
        {"release 19", 5, 19, {At(0, 26, {FXMasteringGainTable[311]})}, "0.95"},
        {"release 109", 5, 109, {At(0, 26, {FXMasteringGainTable[401]})}, "9.9"},
        {"release 110", 5, 110, {At(0, 26, {FXMasteringGainTable[402]})}, "10.0"},
        {"release 199", 5, 199, {At(0, 26, {FXMasteringGainTable[491]})}, "99.0"},
        {"release 200", 5, 200, {At(0, 26, {FXMasteringGainTable[492]})}, "100.0"},
        {"release 208", 5, 208, {At(0, 26, {0x7ff73d00})}, "180.0"},
        {"release 290", 5, 290, {At(0, 26, {0x7ffe6c00})}, "1000.0"},
        {"wet/dry 1", 0, 1, {At(0, 29, {21474836})}, "1: 99"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Threshold and ceiling count in tenths of a dB, so -5 reads table entry 5. The ceiling is
        // then scaled in 64 bits, since the product would overflow 32, and truncated: -100 turns
        // 679093956 into 679093955. Release rows sit on both sides of each step change, where the
        // text also moves from two decimals to one.
        ASSERT_TRUE(Set(0, row.param, row.value));
        EXPECT_EQ(Transfers(), row.transfers);
        EXPECT_EQ(Text(0, row.param, row.value), row.text);
    }

    // clang-format off
    const std::vector<TypedCase> typed = {
        {"100", 5, 200},   {"0.5", 5, 10},   {"0.95", 5, 19},  {"5", 5, 60},
        {"50", 5, 150},    {"1000", 5, 290}, {"0.4", 5, std::nullopt},
        {"3", 3, -30},     {"-3", 3, -30},   {"30", 4, -300},  {"-30.5", 4, std::nullopt},
    };
    // clang-format on
    ExpectTyped(0, typed);
}

// ---------------------------------------------------------------------------
// Stereo Gate.

TEST_F(DynamicsModules, StereoGateDefaultBlock)
{
    // Threshold falls in a straight line from FS by 21037570 per unit, so even 100 leaves a
    // positive word, 43726647. Polarity + puts full scale in word 7 and 0 in word 8, and polarity
    // - swaps them. With L/R Mix from the input, word 11 alone of the routing words 9 to 12 is at
    // full scale.
    const ModuleDefaults d = With({5,
                                   {
                                       {7, FS},
                                       {8, 0},                   // polarity +
                                       {1, FS - 21037570 * 50},  // threshold 50
                                       {5, FXAttackWord(10)},
                                       {6, FXReleaseWord(50)},
                                       {22, 0},
                                       {24, 0},
                                       {14, FS},
                                       {26, 0},
                                       {27, 0},
                                       {11, FS},
                                       {9, 0},
                                       {10, 0},
                                       {12, 0},  // input, L/R Mix
                                       {29, FS},
                                       {28, 0},
                                       {31, FS},
                                       {30, 0},
                                       {18, 0, true},
                                       {20, 0x8000, true},
                                   },
                                   {{76, 0, 9}, {77, 0, 9}, {79, 0, 9}},
                                   // clang-format off
         {"L/R Mix", "", "+", "50", "10", "50", "0", "Wet", "", "+0", "Input", "100", "Off", "Off",
          "80", "5.0", "+0.0"}},
                                  // clang-format on
                                  Consecutive(32, SideBand(32, 3, 9, 50, 0)));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(DynamicsModules, StereoGateWordsAndRouting)
{
    // The rows share one unit, so order counts: the R Only select survives D-mod and FX Control2
    // and returns with the input source. As in the limiter, the unused routing group is cleared
    // before the active one is written. The delay word is 48 per ms, so 100 ms gives 4800 in words
    // 22 and 24, and the single batch carries word 23 between them as 0.
    Load(5, 2);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"threshold 0", 3, 0, {At(2, 1, {FS})}},
        {"threshold 100", 3, 100, {At(2, 1, {FS - 2103757000})}},
        {"delay 100 ms, one batch over 22-24", 6, 100, {At(2, 22, {4800, 0, 4800})}},
        {"polarity -", 2, 1, {At(2, 7, {0, FS})}},
        {"R Only", 0, 3, {At(2, 26, {0, 0}), At(2, 9, {0, FS, 0, 0})}},
        {"D-mod takes row 0 whatever the select", 10, -1,
         {At(2, 26, {0, 0}), At(2, 9, {0, 0, 0, FS})}},
        {"FX Control2 at trim 100", 10, 2, {At(2, 9, {0, 0, 0, 0}), At(2, 26, {0, FS})}},
        {"trim 50", 11, 50, {At(2, 9, {0, 0, 0, 0}), At(2, 26, {0, 1073741823})}},
        {"back to the input, R Only", 10, 0, {At(2, 26, {0, 0}), At(2, 9, {0, FS, 0, 0})}},
        {"Q rewrites the band", 15, 0, {At(2, 32, SideBand(32, 3, 9, 5, 0))}},
        {"cutoff 600", 14, 600, {At(2, 32, SideBand(32, 599, 9, 5, 0))}},
    };
    // clang-format on
    ExpectSets(2, rows);
    EXPECT_EQ(Text(2, 2, 1), "-");
    // R Only is select value 3 here but 2 in the Stereo Limiter, so select values cannot be
    // carried from one module's tests to the other's.
    EXPECT_EQ(Text(2, 0, 3), "R Only");
    EXPECT_EQ(Text(2, 10, -1), "D-mod");
    EXPECT_EQ(Text(2, 14, 600), "12.00k");
    EXPECT_EQ(Text(2, 14, 49), "980");
    EXPECT_EQ(Text(2, 14, 50), "1.00k");
}

TEST_F(DynamicsModules, StereoGateTypedTexts)
{
    // clang-format off
    const std::vector<TypedCase> rows = {
        {"1", 14, 50},     {"12", 14, 600},   {"15", 14, std::nullopt},
        {"1000", 14, 50},  {"2000", 14, std::nullopt}, {"0.02", 14, 1},
        {"0.01", 14, std::nullopt}, {"100", 14, 5}, {"40.5", 6, 40},
        {"4.5", 15, 40},   {"-18", 16, -36},
    };
    // clang-format on
    Load(5, 0);
    // Cutoff typing differs from the limiter's: this grid keeps 20 Hz steps up to 600 at 12 kHz,
    // and "2000" gives no value although "1000" does. "15" would be 15 kHz, above the range. A
    // delay of "40.5" drops its fraction and gives 40.
    ExpectTyped(0, rows);
}

TEST_F(DynamicsModules, StereoGateTriggerAndWet)
{
    Load(5, 0);  // trigger source 1
    // The trigger is a switch at half of the control range: 63 writes 0 and 64 writes full scale.
    // Wet has no source yet, so word 13 is the only transfer.
    Modulate(0, 1, 63);
    EXPECT_EQ(Transfers(), (Log{At(0, 13, {0})}));
    Modulate(0, 1, 64);
    EXPECT_EQ(Transfers(), (Log{At(0, 13, {FS})}));
    ASSERT_TRUE(Set(0, 8, 1));
    ASSERT_TRUE(Set(0, 9, -100));
    // With wet on the same source at depth -100, one modulation writes the trigger word first and
    // then wet, 100 - 100 = 0. A source that neither uses, and a disabled slot, must write
    // nothing.
    Modulate(0, 1, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 13, {FS}), At(0, 14, {0})}));
    Modulate(0, 5, 127);
    EXPECT_TRUE(Transfers().empty());
    Slot(0).enabled = 0;
    Modulate(0, 1, 127);
    EXPECT_TRUE(Transfers().empty());
}

// ---------------------------------------------------------------------------
// Red Comp.

TEST_F(DynamicsModules, RedCompDefaultBlock)
{
    // Sensitivity 49: b = 50, 125000 x 2^30 / 970299 / 256; 49^3 x
    // 0x7cffffff / 970299 + 0x3000000. Attack 24: 0xc00000 - 24 x 0xb50000
    // / 99.
    const ModuleDefaults d{171,
                           {{5, 540336}, {7, 304611860}, {4, 9707272}, {10, 0x20000000}, {11, FS}},
                           {{51, 0xfc00, 0}, {52, 0x1000, 0}, {54, 0xf000, 0}},
                           {"50", "25", "50", "Wet", "", "+0", "", "+0"}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(DynamicsModules, RedCompWordsTextsAndModulation)
{
    Load(171, 0);
    // The ends of the range check both cubic curves. At sensitivity 0, b is 99 and word 5 is 2^30
    // / 256 = 4194304; at 99 it is 0 and word 7 reaches exactly 0x7fffffff without overflow. Words
    // 5 and 7 go out as two transfers, unlike the gate's delay batch. The level of 100 set here is
    // the base for the modulation below.
    const std::vector<SetCase> rows = {
        {"attack 0", 1, 0, {At(0, 4, {0xc00000})}},
        {"attack 99", 1, 99, {At(0, 4, {0xb0000})}},
        {"level 100", 2, 100, {At(0, 10, {0x40000000})}},
        {"sensitivity 0", 0, 0, {At(0, 5, {4194304}), At(0, 7, {0x3000000})}},
        {"sensitivity 99", 0, 99, {At(0, 5, {0}), At(0, 7, {0x7cffffff + 0x3000000})}},
    };
    ExpectSets(0, rows);
    EXPECT_EQ(Text(0, 0, 0), "1");
    EXPECT_EQ(Text(0, 1, 99), "100");
    // Typed numbers follow the shown text and not the stored value, so "1" is 0, "100" is 99, and
    // "0" lies below the range and gives no value.
    EXPECT_EQ(Type(0, 0, "1"), 0);
    EXPECT_EQ(Type(0, 1, "100"), 99);
    EXPECT_EQ(Type(0, 1, "0"), std::nullopt);

    // Wet first, then the level pair: 100 + 127 x -30 / 127 = 70.
    ASSERT_TRUE(Set(0, 4, 8));
    // Wet and level both end at 70 % but of different full scales: wet is 70 % of FS, 1503238552,
    // and level 70 % of 0x40000000, 751619276, both truncated.
    ASSERT_TRUE(Set(0, 5, -30));
    ASSERT_TRUE(Set(0, 6, 8));
    ASSERT_TRUE(Set(0, 7, -30));
    Modulate(0, 8, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {1503238552}), At(0, 10, {751619276})}));
    ASSERT_TRUE(Set(0, 7, 100));
    Modulate(0, 8, 127);  // level 100 + 100 limited to 100
    // Index 1 is the level transfer, since wet is written first; this relies on the modulation
    // producing both.
    EXPECT_EQ(Transfers()[1], At(0, 10, {0x40000000}));
}

}  // namespace
