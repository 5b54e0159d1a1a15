// The flanger modules: Stereo Flanger, St. Random Flanger and St. Env.
// Flanger. Default blocks in DSP slots 0, 1, 2, 3, 5 and 6, the LFO Type
// patches, the synced and random LFOs, the swept delay pairs and the sweep
// correction, the envelope curves, typed texts and own texts. Words of the
// modules' own formulas are worked by hand; shared curves are checked for
// their wiring.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXSweepEffects.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

// Full scale, the largest positive 32-bit word. Percentages are expected as truncated fractions of
// it: 50 gives 1073741823, -30 gives -644245094, and -100 gives -FS.
constexpr int32_t FS = 0x7fffffff;
constexpr int16_t kSlots[] = {0, 1, 2, 3, 5, 6};
// The rate formula takes hundredths of a hertz, and the fraction survives until after the
// multiplication by 65536. For 0.20 Hz, 20 x 32768 / 9375 = 69.905, plus 1 is 70.905, times 65536
// truncates to 4646834. Rounding the quotient first would give a different word.
constexpr int32_t kRate020Hz = 4646834;    // (20 x 32768 / 9375 + 1) x 65536
constexpr int32_t kRate050Hz = 11518782;   // (50 x 32768 / 9375 + 1) x 65536
constexpr int32_t kRate500Hz = 114597997;  // (500 x 32768 / 9375 + 1) x 65536

class FlangerModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(FlangerModules, StereoFlangerDefaultBlock)
{
    // Word offsets are relative to the module, so one table serves every slot in kSlots. The depth
    // formula in the table does not extend to the top of the range: at depth 100 it would give
    // 274, while the random flanger test expects 480, so the curve has more than one segment.
    const ModuleDefaults d{32,
                           {
                               {0, 1},  // delay 0.0 ms: 0 samples + 1
                               {1, FS},
                               {2, 0},
                               {3, -1073741823},  // shape -50
                               {4, FS},           // 180 degrees
                               {5, kRate050Hz},
                               {6, 102},          // depth 50: (24 x 50 - 480) / 7
                               {7, -1073741823},  // feedback -50
                               {8, 0},
                               {10, FXCalcWetGain(-50)},
                               {11, FXCalcDryGain(-50)},
                               {12, 0, true},
                               {13, 0x20000, true},
                               {20, 0},
                           },
                           {
                               {85, 0x1000, 0},
                               {86, 0xf000, 0},
                               {87, 0x1000, 0},
                               {88, 0xf000, 0},
                               {15, 0, 25 << 8, false},
                               {12, 0, 0, false, 5},
                           },
                           // clang-format off
        {"0.0", "Triangle", "-50", "+180", "0.50", "", "+0.00", "Off", "MIDI",
         FXNoteLengthNames[6], "x1", "", "50", "-50", "0", "-50: 50", "", "+0",
         FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(FlangerModules, RandomFlangerDefaultBlock)
{
    // At wet/dry +50 both gains are three quarters of full scale, 1610612735. The frequencies use
    // different step sizes: 0.20 Hz is stored with a 0.02 Hz step, the step rate with a 0.05 Hz
    // step.
    const ModuleDefaults d{33,
                           {
                               {0, 1},
                               {1, FS},
                               {2, 0},
                               {3, FS},
                               {4, kRate020Hz},  // LFO 0.20 Hz
                               {5, kRate500Hz},  // step 5.00 Hz
                               {6, 102},
                               {7, 1073741823},  // feedback 50
                               {8, 0},
                               {9, 1610612735},
                               {10, 1610612735},
                               {11, 0, true},
                               {12, 0x20000, true},
                               {22, 0},
                           },
                           {
                               {90, 0x1000, 0},
                               {91, 0xf000, 0},
                               {92, 0x1000, 0},
                               {93, 0xf000, 0},
                               {30, 25 << 4, 0, false},
                               {27, 0, 0, false, 5},
                           },
                           // clang-format off
        {"0.0", "Step-Tri", "+180", "0.20", "", "+0.00", "5.00", "+0.00", "Off", "MIDI",
         FXNoteLengthNames[8], "x1", FXNoteLengthNames[2], "x1", "", "50", "+50", "0", "50: 50",
         "", "+0", FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(FlangerModules, EnvFlangerDefaultBlock)
{
    // Each channel is described by two numbers: a bottom word of 48 samples per ms plus 1, and a
    // signed span of top minus bottom. On the left, 0.5 ms gives 24 + 1 = 25 and 8.0 ms gives 384,
    // so the span is 384 - 24 = 360. The extra 1 belongs to the bottom word only, not to the span.
    const ModuleDefaults d{
        34,
        {
            {13, 25},
            {7, 384 - 24},
            {9, 0},  // left 0.5 .. 8.0 ms, "EG"
            {14, 49},
            {8, 336 - 48},
            {10, 0},           // right 1.0 .. 7.0 ms
            {24, 5274 << 16},  // attack 89: a = 90, b = 72, 72^2 + 90
            {2, FS - 208000},  // decay 19: a = 20, 20 x (400 + 10000)
            {15, -644245094},  // feedback -30
            {16, 0},
            {18, FXCalcWetGain(-50)},
            {19, FXCalcDryGain(-50)},
            {11, 0, true},
            {12, 0x20000, true},
        },
        {{84, 0x1000, 0}, {85, 0xf000, 0}, {86, 0x1000, 0}, {87, 0xf000, 0}},
        {"0.5", "8.0", "1.0", "7.0", "EG", "", "90", "20", "-30", "0", "-50: 50", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

// ---------------------------------------------------------------------------
// LFO Type patches.

TEST_F(FlangerModules, StereoFlangerIndividualInSlot1)
{
    Load(32, 1);
    // 165 is the absolute address of the LFO rate word in slot 1: a slot takes 160 words and the
    // rate sits at offset 5. A patch that left out the slot base would give 5.
    EXPECT_EQ(EntryLower(1, 12) >> 19, 165u);
    EXPECT_EQ((EntryLower(1, 15) >> 8) & 0x1f, 25u);
}

// ---------------------------------------------------------------------------
// Stereo Flanger.

TEST_F(FlangerModules, StereoFlangerWordsSyncAndModulation)
{
    Load(32, 2);
    // Delay steps are 0.1 ms up to step 100 and 1 ms above it, so step 104 is 14 ms and 48 x 104 -
    // 4320 = 672 samples. Choosing sine swaps the two waveform words, and both go out in one
    // two-word transfer.
    const std::vector<SetCase> rows = {
        {"delay 14.0 ms", 0, 104, {At(2, 0, {48 * 104 - 4320 + 1})}},
        {"shape +100", 2, 100, {At(2, 3, {FS})}},
        {"depth 0", 12, 0, {At(2, 6, {0})}},
        {"feedback +100", 13, 100, {At(2, 7, {FS})}},
        {"high damp 50", 14, 50, {At(2, 8, {1073741823})}},
        {"waveform sine", 1, 1, {At(2, 1, {0, FS})}},
        {"LFO 1.00 Hz", 4, 50, {At(2, 5, {22972028})}},
    };
    ExpectSets(2, rows);
    ExpectTyped(2, {{"0.5", 4, 25}, {"1", 6, 25}, {"9.9", 0, 99}, {"50", 0, 140}});

    // The LFO rate and the wet/dry balance share source 3, so one modulation must write both, rate
    // first. The rate amount moves in steps of 0.04 Hz, which makes -25 equal to -1.00 Hz.
    ASSERT_TRUE(Set(2, 5, 3));
    ASSERT_TRUE(Set(2, 6, -25));
    ASSERT_TRUE(Set(2, 16, 3));
    ASSERT_TRUE(Set(2, 17, 100));
    // Drops the transfers made by the setup, so that the exact comparison below sees only what the
    // modulation writes.
    Forget();
    Modulate(2, 3, 127);  // 0.50 - 1.00 Hz: the rate at its floor; wet/dry -50 + 100
    EXPECT_EQ(Transfers(), (Log{At(2, 5, {0x70000}), At(2, 10, {FXCalcWetGain(50)}),
                                At(2, 11, {FXCalcDryGain(50)})}));

    // Turning sync on also changes parameter 11, which the test never sets itself.
    ASSERT_TRUE(Set(2, 7, 1));  // MIDI Sync on, BPM "MIDI"
    EXPECT_EQ(Value(2, 11), 1);
    Forget();
    // While synced, a new frequency must not reach the DSP, or it would overwrite the rate derived
    // from the tempo.
    ASSERT_TRUE(Set(2, 4, 100));
    EXPECT_TRUE(Transfers().empty());
    SendTempo(120);
    ASSERT_EQ(Transfers().size(), 1u);
    EXPECT_EQ(Transfers()[0].address, 2 * 160 + 5);
    // The tempo cell holds BPM times 100, so 120 becomes 12000.
    EXPECT_EQ(FXTempoStereoFlanger.Get(), 12000);
    SendTempo(150);
    EXPECT_EQ(FXTempoStereoFlanger.Get(), 15000);
    // Each of the two flangers has its own tempo cell. The 150 BPM sent to the stereo flanger must
    // leave the random flanger's cell at 12000.
    EXPECT_EQ(FXTempoStereoRandomFlanger.Get(), 12000);

    // Level 0 takes the wet gain to zero and the dry gain to full scale, so the unprocessed signal
    // still passes. The modulated balance set earlier does not matter here.
    Level(2, 0);
    EXPECT_EQ(Transfers(), (Log{At(2, 10, {0}), At(2, 11, {FS})}));
}

// ---------------------------------------------------------------------------
// St. Random Flanger.

TEST_F(FlangerModules, RandomFlangerWordsSyncAndModulation)
{
    Load(33, 0);
    // The rows build on each other and their values stay set: the 0.50 Hz written here is the base
    // for the modulation further down.
    const std::vector<SetCase> rows = {
        {"waveform random", 1, 1, {At(0, 1, {0, FS})}},
        {"phase 0", 2, 0, {At(0, 3, {0})}},
        {"LFO 0.50 Hz", 3, 25, {At(0, 4, {kRate050Hz})}},
        {"feedback -100", 16, -100, {At(0, 7, {-FS})}},
        {"depth 100", 15, 100, {At(0, 6, {480})}},
    };
    ExpectSets(0, rows);
    EXPECT_EQ(Text(0, 1, 0), "Step-Tri");
    EXPECT_EQ(Text(0, 1, 1), "Random");
    // The same typed number lands on different steps because each parameter has its own scale: 5
    // Hz is step 100 for the step rate (0.05 Hz each) but step 50 for its modulation amount (0.10
    // Hz each).
    EXPECT_EQ(Type(0, 6, "5"), 100);
    EXPECT_EQ(Type(0, 7, "5"), 50);
    EXPECT_EQ(Type(0, 5, "1"), 25);

    // Sync off: the LFO pair on source 4, then the step rate (same source).
    ASSERT_TRUE(Set(0, 4, 6));
    ASSERT_TRUE(Set(0, 5, 25));
    ASSERT_TRUE(Set(0, 7, 0));
    Forget();
    Modulate(0, 6, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 4, {FXCalcRateCoef(150)}), At(0, 5, {kRate500Hz})}));

    // Sync on: the frequencies write nothing; the tempo writes both rates.
    ASSERT_TRUE(Set(0, 8, 1));
    EXPECT_EQ(Value(0, 14), 1);
    Forget();
    ASSERT_TRUE(Set(0, 3, 50));
    ASSERT_TRUE(Set(0, 6, 50));
    EXPECT_TRUE(Transfers().empty());
    SendTempo(100);
    const Log tempo = Transfers();
    ASSERT_EQ(tempo.size(), 2u);
    // Slot 0 starts at address 0, so the absolute addresses equal the offsets of the LFO rate and
    // the step rate.
    EXPECT_EQ(tempo[0].address, 4);
    EXPECT_EQ(tempo[1].address, 5);
    EXPECT_EQ(FXTempoStereoRandomFlanger.Get(), 10000);

    // This module starts at wet/dry +50, so full modulation by -100 ends at -50.
    ASSERT_TRUE(Set(0, 19, 9));
    ASSERT_TRUE(Set(0, 20, -100));
    Forget();
    Modulate(0, 9, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {FXCalcWetGain(-50)}), At(0, 10, {FXCalcDryGain(-50)})}));
}

// ---------------------------------------------------------------------------
// St. Env. Flanger.

TEST_F(FlangerModules, EnvFlangerPairsAndCurves)
{
    Load(34, 3);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"D-mod moves both ranges to the D-mod words", 4, 1,
         {At(3, 13, {25}), At(3, 7, {0}), At(3, 9, {360}), At(3, 14, {49}), At(3, 8, {0}),
          At(3, 10, {288})}},
        {"left top 50 ms", 1, 140, {At(3, 13, {25}), At(3, 7, {0}), At(3, 9, {2400 - 24})}},
        {"right bottom above top", 2, 100, {At(3, 14, {481}), At(3, 8, {0}), At(3, 10, {336 - 480})}},
        {"EG again", 4, 0,
         {At(3, 13, {25}), At(3, 7, {2376}), At(3, 9, {0}), At(3, 14, {481}), At(3, 8, {-144}),
          At(3, 10, {0})}},
        {"EG attack 99", 6, 99, {At(3, 24, {10100 << 16})}},
        {"EG attack 0", 6, 0, {At(3, 24, {1 << 16})}},
        {"EG decay 0", 7, 0, {At(3, 2, {FS - 10001})}},
        {"EG decay 99", 7, 99, {At(3, 2, {FS - 2000000})}},
        {"feedback +100", 8, 100, {At(3, 15, {FS})}},
        {"high damp 100", 9, 100, {At(3, 16, {FS})}},
    };
    // clang-format on
    ExpectSets(3, rows);
    // The envelope times are shown one higher than their stored step, so 0 to 99 reads as 1 to
    // 100. Typing must undo that shift: "100" stores 99 and "1" stores 0.
    EXPECT_EQ(Text(3, 4, 0), "EG");
    EXPECT_EQ(Text(3, 4, 1), "D-mod");
    EXPECT_EQ(Text(3, 6, 99), "100");
    EXPECT_EQ(Text(3, 7, 0), "1");
    ExpectTyped(3, {{"100", 6, 99},
                    {"1", 7, 0},
                    {"0.5", 0, 5},
                    {"9.9", 1, 99},
                    {"10", 2, 100},
                    {"50", 3, 140}});
}

TEST_F(FlangerModules, EnvFlangerSweep)
{
    struct Row {
        const char* name;
        int32_t steps[4];  // L bottom, L top, R bottom, R top
        int32_t value;
        int32_t m;
    };
    // One sweep value m drives both channels. It is corrected for the left range first, and the
    // result is then corrected for the right. In the second row the left range starts at 0, so
    // there is no room for a downward sweep and m becomes 0 for the right channel too.
    const Row rows[] = {
        {"left sweeps down to 0: kept", {100, 0, 10, 70}, 127, 127},
        {"left would go below 0: corrected to 0", {0, 100, 10, 70}, -127, 0},
        // Left 10 .. 10 ms has no range and stays; right 1 ms - 127 x 6 / 127 =
        // -5: m = 1 x -127 / 6 = -21.
        {"right corrected after the left", {100, 100, 10, 70}, -127, -21},
        {"inside: value as it is", {5, 80, 10, 70}, 40, 40},
        {"value limited to 127", {5, 80, 10, 70}, 200, 127},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(34, 0);
        for (int32_t p = 0; p < 4; ++p) ASSERT_TRUE(Set(0, p, row.steps[p]));
        ASSERT_TRUE(Set(0, 5, 7));
        Forget();
        Modulate(0, 7, row.value);
        // The first word is the corrected m scaled so that 127 gives full scale. The second is a
        // switch that turns on at 64 and is expected from the incoming value, not from m.
        EXPECT_EQ(Transfers(), (Log{At(0, 5, {static_cast<int32_t>(row.m * 2147483647.0 / 127.0)}),
                                    At(0, 0, {row.value < 64 ? 0 : 0x40000000})}));
    }
    // The wet/dry pair follows.
    ASSERT_TRUE(Set(0, 11, 7));
    ASSERT_TRUE(Set(0, 12, 100));
    Forget();
    Modulate(0, 7, 63);
    const Log log = Transfers();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], At(0, 0, {0}));
    EXPECT_EQ(log[2], At(0, 18, {FXCalcWetGain(-1)}));  // -50 + 63 x 100 / 127
    EXPECT_EQ(log[3], At(0, 19, {FXCalcDryGain(-1)}));
}

TEST(SweepCorrection, KeepsBothChannelsInsideTheSpan)
{
    struct Row {
        const char* name;
        int32_t m, bottom, top;
        int32_t expected;
    };
    // The end point is bottom + m x (top - bottom) / 127 and has to stay within 0 to 100. When it
    // would leave, m is shortened to just reach the limit and truncated toward zero: 63.5 becomes
    // 63 and -31.75 becomes -31. Equal bottom and top would mean dividing by zero, so m comes back
    // unchanged.
    const Row rows[] = {
        {"inside", 50, 20, 80, 50},
        {"to 100 or beyond: (100 - 50) x 127 / 100", 127, 50, 150, 63},
        {"below 0: 10 x -127 / 40", -127, 10, 50, -31},
        {"no range: left as it is", 127, 100, 100, 127},
        {"no range at 0", -127, 0, 0, -127},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FXCorrectSweep(row.m, row.bottom, row.top), row.expected);
    }
}

}  // namespace
