// "O-Verb" and "Reverb - Gate": default blocks in DSP slots 0, 2, 5 and 6,
// the loop and the bass shelf against an independent double-precision
// reference (the loop-gain limit included), the switchable bands, typed and
// own texts, the gate's reverb-time interpolation, pre EQ and callbacks.
#include <gtest/gtest.h>

#include <cmath>

#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::WordExpectation;
using fxtest::With;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

// Checks the O-Verb and gate reverb modules by loading them into DSP slots, setting parameters and
// comparing coefficient words, transfers and texts. Expected words come from hand-worked formulas,
// from a floating-point model of the bass shelf, or from the library's own band writer and EQ
// tables. The transfer log compared after a Set, Modulate or Level covers that latest call, so the
// order of calls within a test decides what is seen. Settings also carry over from one step to the
// next inside a test.
constexpr int32_t FS = 0x7fffffff;
constexpr int32_t kOverb = 194;
constexpr int32_t kGate = 108;

class OverbGateModules : public fxtest::ModuleHarness {};

// The shelf as a plain double-precision model: reverb time r, gain g in
// half decibels, crossover step c; words 46, 47, 48.
std::vector<int32_t> ShelfReference(int32_t r, int32_t g, int32_t c)
{
    // Loop gain: 0.01 at time 0, 0.5 at 50 and 0.99 at 100.
    const double f = r * 0.98 / 100 + 0.01;
    double d = g / 2.0;
    // Loop gain times boost may not pass 0.99. At time 95 the loop gain is 0.941, which leaves
    // about 0.44 dB; at 100 it leaves 0 dB.
    const double limit = 20 * std::log10(0.99 / f);  // the highest gain the loop takes
    if (d > limit) d = limit;
    // Taken from the magnitude, so G never exceeds 1: the filter is designed as a cut, and a boost
    // is obtained further down by inverting it.
    const double G = std::pow(10.0, -std::fabs(d) / 20);
    // Steps of 20 Hz up to 1 kHz, then 50 Hz up to 10 kHz, then 100 Hz: 16 is 320 Hz, 51 is 1050,
    // 231 is 10100 and 370 is 24000.
    const double hz = c < 51 ? 20.0 * c : (c < 231 ? 50.0 * (c - 30) : 100.0 * (c - 130));
    const double w = 2 * M_PI * hz / 48000;
    // Close to -1 for a low crossover and 1 at 24 kHz, where the shelf covers the whole band and
    // becomes a plain gain G.
    const double l = (std::sin(w) - 1) / std::cos(w);
    const double m = (l + 1) * G;
    // With G = 1 this gives o = l and h = 1, so the two coefficients cancel and the shelf is flat.
    const double o = (m + l - 1) / (m - l + 1);
    const double h = (m - l + 1) / 2;
    double k = h, a = l, b = o;
    // A boost is the inverse of the cut of the same size: the gain is inverted and the two
    // coefficients trade places.
    if (d > 0) {
        k = 1 / h;
        a = o;
        b = l;
    }
    // The first two words carry the loop gain, the third does not. Truncating before the
    // multiplication by f matters, since the result is truncated once more and the words are
    // compared exactly.
    return {static_cast<int32_t>(std::trunc(k * 8388607) * f),
            static_cast<int32_t>(std::trunc(k * b * 8388607) * f),
            static_cast<int32_t>(-a * 8388607)};
}

// Pairs of word and factor. A word is size x factor / 100, so at size 100 it equals the factor.
constexpr int32_t kSizeFactors[][2] = {
    {28, 7199}, {29, 6817}, {30, 5999}, {31, 5087}, {32, 1084}, {33, 1464}, {34, 2904}, {35, 3999},
    {14, 429},  {15, 4797}, {16, 3219}, {17, 3210}, {18, 1719}, {19, 3085}, {20, 302},  {21, 569},
    {22, 5850}, {23, 4311}, {24, 3405}, {25, 195},  {26, 1981}, {27, 540}};

TEST_F(OverbGateModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (int32_t type : {kOverb, kGate}) fxtest::ExpectOwnHandlers(type);
}

// ---------------------------------------------------------------------------
// O-Verb.

TEST_F(OverbGateModules, OverbDefaultBlock)
{
    // Word 6 follows f + 0.15 held between 0.25 and 0.5: at the default time f is 0.5, and 0.65 is
    // held at 0.5. Damping 30 is scaled by 0.99, and diffusion 88 by 0.8 and negated.
    ModuleDefaults d = {kOverb,
                        {
                            {0, FS},
                            {1, 644245094},  // trim 100, rolloff 30
                            {2, static_cast<int32_t>(90 * 8388607.0 * 0.8 / 100)},
                            {3, static_cast<int32_t>(78 * 8388607.0 * 0.8 / 100)},
                            {4, 1073741823},
                            {6, 4194303},   // f = 0.5, d = 0.5
                            {5, -5905579},  // diffusion 88
                            {7, 2491416},   // damping 30
                            {9, 0},
                            {36, 0x7fffff},
                            {37, 0},
                            {38, 0},
                            {39, 0},
                            {40, 0},  // bands off
                            {41, 0x7fffff},
                            {42, 0},
                            {43, 0},
                            {44, 0},
                            {45, 0},
                            {49, FXCalcRateCoef(FXLfoIndexToFreq(50))},
                            {50, 1200},  // depth 60 x 20
                            {51, FXCalcWetGain(16)},
                            {52, FXCalcDryGain(16)},
                        },
                        {},
                        // clang-format off
                        {"100", "30", "200", "1.0", "+0.0", "Off", "12.00k", "1.0", "+0.0", "Off",
                         "0", "90", "78", "100", "50", "30", "88", "320", "+0.0", "1.00", "60",
                         "16: 84", "", "+0"}};
    // clang-format on
    for (const auto& [word, factor] : kSizeFactors) d.words.push_back({word, factor});  // size 100
    // The defaults are time 50, gain 0 and crossover step 16 (320 Hz).
    d = With(d, Consecutive(46, ShelfReference(50, 0, 16)));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(OverbGateModules, OverbLoopAndShelf)
{
    const int16_t s = 2;
    Load(kOverb, s);
    // Reverb Time 100: f = 0.99, the length word's 1.14 held at 0.5.
    ASSERT_TRUE(Set(s, 14, 100));
    EXPECT_EQ(Word(s, 4), static_cast<int32_t>(0.99 * 2147483647.0));
    EXPECT_EQ(Word(s, 6), 4194303);
    // Reverb Time 0: f = 0.01, d = 0.16 raised to 0.25.
    ASSERT_TRUE(Set(s, 14, 0));
    EXPECT_EQ(Word(s, 4), static_cast<int32_t>(0.01 * 2147483647.0));
    EXPECT_EQ(Word(s, 6), static_cast<int32_t>(0.25 * 0x7fffff));
    // The reverb time also rewrites the shelf, because the loop gain scales words 46 and 47 and
    // limits the boost.
    EXPECT_EQ(Transfers().size(), 2u);  // the loop pair, then the shelf

    struct Row {
        const char* name;
        int32_t time, gain, crossover;
    };
    // Gains are in half decibels, so -24 cuts 12 dB. At time 95 the 6 dB asked for is held near
    // 0.44 dB, while at times 30 and 10 the boost fits as it is.
    const Row rows[] = {
        {"cut at 320 Hz", 50, -24, 16},
        {"boost at 1 kHz", 30, 12, 50},
        {"boost at 2.5 kHz", 10, 6, 80},
        {"cut at 24 kHz", 80, -3, 370},
        {"boost at the loop limit: flat", 100, 12, 16},
        {"boost past the loop limit", 95, 12, 231},
        {"no boost", 70, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Set(s, 14, row.time));
        ASSERT_TRUE(Set(s, 18, row.gain));
        // Set last, and different in every row, so the log below shows the one batch it causes.
        ASSERT_TRUE(Set(s, 17, row.crossover));
        const std::vector<int32_t> ref = ShelfReference(row.time, row.gain, row.crossover);
        EXPECT_EQ((std::vector<int32_t>{Word(s, 46), Word(s, 47), Word(s, 48)}), ref);
        EXPECT_EQ(Transfers(), (Log{At(s, 46, ref)}));  // one batch
    }
    // The highest Bass Gain, 12 (+6 dB), at Reverb Time 100: limited to 0 dB,
    // the shelf flat (k = 1, b = l).
    ASSERT_TRUE(Set(s, 14, 100));
    ASSERT_TRUE(Set(s, 18, 12));
    // A gain above the top of 12 is refused, and the stored 12 stays in force for the next check.
    EXPECT_FALSE(Set(s, 18, 24));
    EXPECT_EQ(Word(s, 46), static_cast<int32_t>(8388607 * 0.99));

    // Pre delay steps count 1 ms up to 100 and 10 ms after that: 226 is 100 + 126 x 10 = 1360 ms,
    // and x 48 samples gives 65280.
    ExpectSets(s, {
                      {"pre delay 226", 10, 226, {At(s, 9, {65280})}},
                      {"pre delay 100", 10, 100, {At(s, 9, {4800})}},
                      {"mod depth 100", 20, 100, {At(s, 50, {2000})}},
                      {"damping 100", 15, 100, {At(s, 7, {8304720})}},
                      {"diffusion 100", 16, 100, {At(s, 5, {-6710885})}},
                      {"trim 0", 0, 0, {At(s, 0, {0})}},
                      {"rolloff 100", 1, 100, {At(s, 1, {FS})}},
                  });
    // A small size exposes the integer truncation: 5 x 195 / 100 is 9.
    ASSERT_TRUE(Set(s, 13, 5));
    for (const auto& [word, factor] : kSizeFactors)
        EXPECT_EQ(Word(s, word), 5 * factor / 100) << word;
}

TEST_F(OverbGateModules, OverbBandGridIsTheCutoffScale)
{
    EXPECT_EQ(FXGridSize(10), 321);
    // The points sit on both sides of each change of step width: 20 Hz up to step 40, 50 Hz up to
    // step 220, then 100 Hz.
    for (const auto& [step, hz] :
         {std::pair{0, 200}, {39, 980}, {40, 1000}, {219, 9950}, {220, 10000}, {320, 20000}}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(FXGridFrequency(10, step), hz);
    }
}

TEST_F(OverbGateModules, OverbBandsAfterALoad)
{
    Load(kOverb, 0);
    ASSERT_TRUE(Set(0, 5, 1));
    ASSERT_TRUE(Set(0, 2, 100));
    ASSERT_TRUE(Set(0, 3, 10));
    ASSERT_TRUE(Set(0, 4, 12));
    ASSERT_TRUE(Set(0, 9, 1));
    ASSERT_TRUE(Set(0, 6, 30));
    // The edited block is copied and loaded into another slot, so the band words there must come
    // from the load and not from single parameter writes.
    FXParamBlock block = *Slot(0).block;
    Load(kOverb, 2, &block);
    // Cutoff 100 (4 kHz, shift 2), Q 1.5, +6 dB; band 2 at 800 Hz (shift 1).
    EXPECT_EQ(
        (std::vector<int32_t>{Word(2, 36), Word(2, 37), Word(2, 38), Word(2, 39), Word(2, 40)}),
        WriterWords([](FXCoefImage& i) { FXWritePEQBandCoefs(i, 0, 36, 100, 10, 15, 12, 2, 0); },
                    36, 5));
    // Band 2 had its switch and cutoff changed; its Q of 1.0 and gain of 0 are the defaults.
    EXPECT_EQ(
        (std::vector<int32_t>{Word(2, 41), Word(2, 42), Word(2, 43), Word(2, 44), Word(2, 45)}),
        WriterWords([](FXCoefImage& i) { FXWritePEQBandCoefs(i, 0, 41, 30, 10, 10, 0, 1, 0); }, 41,
                    5));
    // Shifts by cutoff: 43 is 1, 44 is 2, 117 is 2, 118 is 4.
    for (const auto& [cutoff, shift] : {std::pair{43, 1}, {44, 2}, {117, 2}, {118, 4}}) {
        SCOPED_TRACE(cutoff);
        ASSERT_TRUE(Set(2, 2, cutoff));
        // The init captures are needed because a C++17 lambda cannot capture structured bindings
        // by name. Word 37 alone is compared for each cutoff.
        EXPECT_EQ(Word(2, 37), WriterWords(
                                   [&, c = cutoff, sh = shift](FXCoefImage& i) {
                                       FXWritePEQBandCoefs(i, 0, 36, c, 10, 15, 12, sh, 0);
                                   },
                                   37, 1)[0]);
    }
    // Switching off leaves the first word at 24-bit full scale and the other four at 0, which
    // passes the signal unchanged.
    ExpectSets(2, {{"band 1 off: flat, one batch", 5, 0, {At(2, 36, {0x7fffff, 0, 0, 0, 0})}}});
}

TEST_F(OverbGateModules, OverbTexts)
{
    Load(kOverb, 0);
    struct Row {
        int32_t param;
        int32_t value;
        const char* text;
    };
    // clang-format off
    for (const Row& r : {Row{10, 226, "1360"}, Row{10, 101, "110"}, Row{10, 100, "100"},
                         Row{2, 39, "980"}, Row{2, 40, "1.00k"}, Row{2, 219, "9.95k"},
                         Row{2, 320, "20.00k"}, Row{17, 1, "20"}, Row{17, 51, "1.05k"},
                         Row{17, 370, "24.00k"}, Row{5, 1, "On"}}) {
        // clang-format on
        SCOPED_TRACE(r.text);
        // From 1000 Hz on the text changes to kilohertz with two decimals, so step 39 reads "980"
        // and step 40 "1.00k".
        EXPECT_EQ(Text(0, r.param, r.value), r.text);
    }
    EXPECT_STREQ(FXEffectTable[kOverb]->params[1]->label, "Rolloff");
    // Typed text goes back to steps: Q 4.5 is (4.5 - 0.5) x 10 = 40, and 6 dB is 12 half decibels.
    // A cutoff below its scale lands on step 0, which parameter 2 accepts, while parameter 17
    // starts at 1 and refuses it.
    ExpectTyped(0, {
                       {"1360", 10, 226},
                       {"110", 10, 101},
                       {"50", 10, 50},
                       {"200", 2, 0},
                       {"1000", 2, 40},
                       {"10000", 2, 220},
                       {"20000", 2, 320},
                       {"199", 2, 0},  // below the scale: step 0
                       {"1000", 17, 50},
                       {"24000", 17, 370},
                       {"19", 17, std::nullopt},  // 0 lies below the range
                       {"6", 18, 12},
                       {"-12", 18, -24},
                       {"4.5", 3, 40},
                       {"-18", 4, -36},
                   });
}

TEST_F(OverbGateModules, OverbCallbacks)
{
    Load(kOverb, 0);
    Slot(0).enabled = 1;
    // Source 6 with amount 100 on top of the default mix of 16 asks for 116, which is held at 100.
    ASSERT_TRUE(Set(0, 22, 6));
    ASSERT_TRUE(Set(0, 23, 100));
    Modulate(0, 6, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 51, {FXCalcWetGain(100)}), At(0, 52, {FXCalcDryGain(100)})}));
    // Level 0 writes the pair for mix 0, whatever the stored or modulated mix was.
    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 51, {FXCalcWetGain(0)}), At(0, 52, {FXCalcDryGain(0)})}));
}

// ---------------------------------------------------------------------------
// Reverb - Gate.

TEST_F(OverbGateModules, GateDefaultBlock)
{
    // The tables are indexed by corner row, then gain + 30, then word, so the default gain of 0
    // reads index 30.
    const FXReverbPreEQTables& eq = FXGetReverbPreEQTables();
    ModuleDefaults d = {kGate,
                        {
                            {0, FS},
                            {1, 11250 * 256},  // 1.0 s
                            {2, 1503238553},   // FS - 30 % of FS
                            {7, 1921},         // 40 ms x 48 + 1
                            {39, FXCalcWetGain(30)},
                            {40, FXCalcDryGain(30)},
                            {19, FXCalcWetGain(0)},
                            {20, FXCalcDryGain(0)},
                            {30, 0},
                            {29, FS},  // envelope "Input"
                            {27, FS},
                            {28, 0},           // polarity "+"
                            {21, 1095605147},  // FS - 50 x 21037570
                            {25, FXAttackWord(10)},
                            {26, FXReleaseWord(30)},
                            {31, FS},
                            {36, FS},
                            {42, eq.row[2][30][0]},
                            {43, eq.row[2][30][1]},
                            {44, eq.row[2][30][2]},
                            {45, eq.row[0][30][0]},
                            {46, eq.row[0][30][1]},
                            {47, eq.row[0][30][2]},
                            {8, 14168, true},
                            {9, 22106, true},
                            {10, 30764, true},
                            {11, 38029, true},
                            {12, 46465, true},
                            {13, 0, true},
                            {14, 0x3000, true},
                            {15, 0x5000, true},
                            {16, 0x7000, true},
                            {17, 0x9000, true},
                            {18, 0xb000, true},
                            {38, 0, true},
                        },
                        {{110, 0xfc00, 0}, {111, 0x1000, 0}, {113, 0xf000, 0}},
                        {"1.0", "30", "40", "30: 70", "Input", "", "Dry", "+", "50", "10", "30",
                         "Wet", "", "+0", "100", "+0", "+0", "Low", "High"}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(OverbGateModules, GateHandlers)
{
    const int16_t s = 2;
    Load(kGate, s);
    // Between the points, the fourth above the fifth kept as it is.
    struct Row {
        int32_t time;
        int32_t point;
    };
    // Points lie 10 steps apart with straight lines between them: 35 is half way from 27750 to
    // 24750, and 1 is a tenth of the way from 3000 to 11250. The fall from 30 to 40 is expected,
    // so the points must not be sorted.
    for (const Row& r : {Row{35, 26250}, Row{1, (9 * 3000 + 11250) / 10}, Row{30, 27750},
                         Row{40, 24750}, Row{100, 30500}, Row{99, (1 * 30250 + 9 * 30500) / 10}}) {
        SCOPED_TRACE(r.time);
        ASSERT_TRUE(Set(s, 0, r.time));
        EXPECT_EQ(Word(s, 1), r.point * 256);
    }
    EXPECT_EQ(26250 * 256, 0x00668a00);
    // Polarity and envelope each drive a pair of words, and the other choice swaps full scale and
    // 0 in one batch. Threshold 100 subtracts 100 x 21037570 and so does not reach 0.
    ExpectSets(s, {
                      {"threshold 0", 8, 0, {At(s, 21, {FS})}},
                      {"threshold 100", 8, 100, {At(s, 21, {FS - 2103757000})}},
                      {"high damp 100", 1, 100, {At(s, 2, {0})}},
                      {"pre delay 200", 2, 200, {At(s, 7, {9601})}},
                      {"polarity -", 7, 1, {At(s, 27, {0, FS})}},
                      {"envelope D-mod", 4, 0, {At(s, 29, {0, FS})}},
                      {"EQ trim 50", 14, 50, {At(s, 0, {0x3fffffff})}},
                  });
    // The pre EQs: gain rows with the corner, and the corner with the gain.
    const FXReverbPreEQTables& eq = FXGetReverbPreEQTables();
    // Gain -15 reads index 15. The corner change that follows moves to the next row and must keep
    // this gain.
    ASSERT_TRUE(Set(s, 15, -15));
    EXPECT_EQ(Word(s, 42), eq.row[2][15][0]);
    ASSERT_TRUE(Set(s, 17, 1));
    EXPECT_EQ(Word(s, 42), eq.row[3][15][0]);
    EXPECT_EQ(Word(s, 44), eq.row[3][15][2]);
    ASSERT_TRUE(Set(s, 16, 15));
    ASSERT_TRUE(Set(s, 18, 1));
    // Parameters 16 and 18 work the same way on words 45 to 47: gain 15 is index 45, and corner 1
    // is row 1.
    EXPECT_EQ(Word(s, 45), eq.row[1][45][0]);
    EXPECT_EQ(Word(s, 47), eq.row[1][45][2]);

    EXPECT_EQ(Text(s, 7, 0), "+");
    EXPECT_EQ(Text(s, 7, 1), "-");
    EXPECT_EQ(Text(s, 4, 0), "D-mod");
    EXPECT_EQ(Text(s, 15, 10), "+10");
    // A typed gain is read in decibels / 500 while the value shows as "%+d".
    ExpectTyped(s, {
                       {"5", 15, 10},
                       {"-7", 16, -14},
                       {"8", 15, std::nullopt},
                       {"3.5", 0, 35},
                       {"10", 0, 100},
                   });
}

TEST_F(OverbGateModules, GateCallbacks)
{
    Load(kGate, 0);
    // Modulation needs the enabled flag; the end of the test clears it and expects silence.
    Slot(0).enabled = 1;
    // The trigger follows source 1 (p5), opening from 64.
    Modulate(0, 1, 63);
    EXPECT_EQ(Transfers(), (Log{At(0, 31, {0})}));
    Modulate(0, 1, 64);
    EXPECT_EQ(Transfers(), (Log{At(0, 31, {FS})}));
    // The wet pair on the same source: after the trigger.
    ASSERT_TRUE(Set(0, 12, 1));
    ASSERT_TRUE(Set(0, 13, -100));
    Modulate(0, 1, 127);
    // Amount -100 at the top value takes the wet word down to 0. The trigger is sent first
    // although it was already open.
    EXPECT_EQ(Transfers(), (Log{At(0, 31, {FS}), At(0, 36, {0})}));
    // Neither the trigger nor the wet level listens to source 2.
    Modulate(0, 2, 127);
    EXPECT_EQ(Transfers(), Log{});
    Level(0, 0);
    // Unlike O-Verb, the gate answers Level with the single word 36.
    EXPECT_EQ(Transfers(), (Log{At(0, 36, {0})}));
    Slot(0).enabled = 0;
    // Value 0 would close the trigger on an enabled unit.
    Modulate(0, 1, 0);
    EXPECT_EQ(Transfers(), Log{});
}

}  // namespace
