// The phaser modules: Stereo Phaser, St. Random Phaser and St. Env. Phaser.
// Default blocks in DSP slots 0, 1, 2, 3, 5 and 6, the LFO Type patches, the
// synced and random LFOs, the three waveform words written one at a time,
// the manual pairs, the sweep correction (with a channel that has no range),
// typed texts and own texts. Words of the modules' own formulas are worked
// by hand; shared curves are checked for their wiring.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

// Full scale of a 32-bit word. Percentages are scaled by it and truncated toward zero, so shape
// -50 gives -1073741823 and -100 gives -FS rather than the lowest int32 value.
constexpr int32_t FS = 0x7fffffff;
// Word w of slot s sits at address 160 x s + w. Slot 0 has offset 0, so only the other slots can
// reveal a missing offset.
constexpr int16_t kSlots[] = {0, 1, 2, 3, 5, 6};
// The division keeps its fraction: 20 x 32768 / 9375 = 69.905, plus 1, times 65536, truncated. A
// whole-number division would give 70 x 65536 = 4587520 instead.
constexpr int32_t kRate020Hz = 4646834;    // (20 x 32768 / 9375 + 1) x 65536
constexpr int32_t kRate070Hz = 16100080;   // (70 x 32768 / 9375 + 1) x 65536
constexpr int32_t kRate500Hz = 114597997;  // (500 x 32768 / 9375 + 1) x 65536
constexpr int32_t kDepth30 = 230087533;    // 30 x FS / 280

class PhaserModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(PhaserModules, StereoPhaserDefaultBlock)
{
    // The four parts are the effect type, the coefficient words, the program entries and the
    // texts. A text's position is its parameter number, so "90" at position 11 is Manual and "30"
    // at 12 is the depth. An empty text still holds a place; removing one would shift all that
    // follow.
    const ModuleDefaults d{35,
                           {
                               {0, 1932735282},  // manual 90
                               {1, FS},
                               {2, 0},
                               {3, -1073741823},  // shape -50
                               {4, 1073741823},   // 90 degrees: 90 x FS / 180
                               {5, kRate070Hz},
                               {6, kDepth30},
                               {7, 858993458},  // resonance +40
                               {8, 0},
                               {10, 1610612735},
                               {11, 1610612735},
                               {20, 0},
                           },
                           {
                               {90, 0x1000, 0},
                               {91, 0xf000, 0},
                               {92, 0x1000, 0},
                               {93, 0xf000, 0},
                               {0, 0, 25 << 8, false},
                               {1, 0, 0, false, 5},
                           },
                           // clang-format off
        {"Triangle", "-50", "+90", "0.70", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1",
         "", "90", "30", "", "+0", "+40", "0", "50: 50", "", "+0", FXLfoTypeNames[0], "+0", "",
                            // clang-format on
                            "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(PhaserModules, RandomPhaserDefaultBlock)
{
    // Words 1, 2 and 3 are one flag per waveform, and just the chosen one is at full scale: word 2
    // for "Step-Sin". Parameter numbers differ from the Stereo Phaser: Manual is 14 here and the
    // depth 15.
    const ModuleDefaults d{36,
                           {
                               {0, 1932735282},
                               {1, 0},
                               {2, FS},
                               {3, 0},  // "Step-Sin"
                               {4, FS},
                               {5, kRate020Hz},
                               {6, kRate500Hz},  // step 100: 10 x 100 - 500 = 5.00 Hz
                               {7, kDepth30},
                               {8, -1610612735},  // resonance -75
                               {9, 0},
                               {10, FXCalcWetGain(-50)},
                               {11, FXCalcDryGain(-50)},
                               {22, 0},
                           },
                           {
                               {103, 0xfc00, 0},
                               {104, 0x1000, 0},
                               {105, 0xf000, 0},
                               {15, 25 << 4, 0, false},
                               {12, 0, 0, false, 6},
                           },
                           // clang-format off
        {"Step-Sin", "+180", "0.20", "", "+0.00", "5.00", "+0.00", "Off", "MIDI",
         FXNoteLengthNames[8], "x1", FXNoteLengthNames[2], "x1", "", "90", "30", "-75", "0",
         "-50: 50", "", "+0", FXLfoTypeNames[0], "+0", "", "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(PhaserModules, EnvPhaserDefaultBlock)
{
    // A side's base word maps its bottom of 0..100 to both signs: 95 becomes 2 x 95 - 100 = 90
    // percent. Its range word is bottom minus top, 95 - 50 = 45 percent. In "EG" mode the ranges
    // go to words 7 and 8, while 9 and 10 stay 0. Attack and decay are stored one lower than
    // shown: 89 reads "90".
    const ModuleDefaults d{
        37,
        {
            {11, 1932735279},  // (190 - 100) x 2147483645.0 / 100 - 1
            {7, 966367641},    // 45 x 2147483647.0 / 100
            {9, 0},
            {12, 1803886260},  // (184 - 100) x 2147483645.0 / 100 - 1
            {8, 944892804},    // 44 x 2147483647.0 / 100
            {10, 0},
            {22, 5274 << 16},  // attack 89
            {2, FS - 208000},  // decay 19
            {13, -644245094},  // resonance -30
            {14, 0},
            {16, FXCalcWetGain(-50)},
            {17, FXCalcDryGain(-50)},
        },
        {{88, 0x1000, 0}, {89, 0xf000, 0}, {90, 0x1000, 0}, {91, 0xf000, 0}},
        {"95", "50", "92", "48", "EG", "", "90", "20", "-30", "0", "-50: 50", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

// ---------------------------------------------------------------------------
// LFO Type patches.

// ---------------------------------------------------------------------------
// Stereo Phaser.

TEST_F(PhaserModules, StereoPhaserWordsAndModulation)
{
    Load(35, 1);
    // The depth curve is made of pieces. Values 39 and 40 lie on either side of a joint: 40 / 280
    // and 20 / 140 are both 1/7, so the curve has no jump there. The rows run in order on one
    // loaded module, so the depth stays at 100 for the modulation below.
    const std::vector<SetCase> rows = {
        {"manual 0", 11, 0, {At(1, 0, {0})}},
        {"depth 39: 39 x FS / 280", 12, 39, {At(1, 6, {299113793})}},
        {"depth 40: 20 x FS / 140", 12, 40, {At(1, 6, {306783378})}},
        {"depth 100: 35 x FS / 35", 12, 100, {At(1, 6, {FS})}},
        {"resonance -100", 15, -100, {At(1, 7, {-FS})}},
        {"high damp 100", 16, 100, {At(1, 8, {FS})}},
        {"LFO 0.20 Hz", 3, 10, {At(1, 5, {kRate020Hz})}},
    };
    ExpectSets(1, rows);
    // Typed texts are turned into stored steps: the phase moves in tens of degrees, so "-90" is
    // stored as -9, and "0.7" Hz is step 35.
    ExpectTyped(1, {{"0.7", 3, 35}, {"1", 5, 25}, {"-90", 2, -9}});

    // Depth limited to 0..100 before the curve; the wet/dry pair; Manual.
    ASSERT_TRUE(Set(1, 13, 2));
    // Depth, wet/dry and Manual all get source 2, so one modulation event has to update the three
    // of them.
    ASSERT_TRUE(Set(1, 14, 100));
    ASSERT_TRUE(Set(1, 18, 2));
    ASSERT_TRUE(Set(1, 19, -100));
    ASSERT_TRUE(Set(1, 22, 2));
    ASSERT_TRUE(Set(1, 23, 50));
    ASSERT_TRUE(Set(1, 11, 80));
    // Drops the transfers made by the Set calls, since the next check compares the whole log.
    Forget();
    // The order of the transfers is part of the check: depth, the wet and dry words, then Manual.
    // Depth 200 and Manual 130 are both limited to 100, which gives FS.
    Modulate(1, 2, 127);  // depth 100 + 100; wet/dry 50 - 100; manual 80 + 50
    EXPECT_EQ(Transfers(), (Log{At(1, 6, {FS}), At(1, 10, {FXCalcWetGain(-50)}),
                                At(1, 11, {FXCalcDryGain(-50)}), At(1, 0, {FS})}));
    // The opposite limit: depth 100 - 100 is exactly 0, while Manual 80 - 100 = -20 has to be
    // raised to 0.
    ASSERT_TRUE(Set(1, 14, -100));
    ASSERT_TRUE(Set(1, 23, -100));
    Forget();
    Modulate(1, 2, 127);  // depth 0; manual below 0 becomes 0
    const Log log = Transfers();
    // The size is asserted before the log is indexed, because a shorter log would be read past its
    // end.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], At(1, 6, {0}));
    EXPECT_EQ(log[3], At(1, 0, {0}));

    // Turning the sync on while the BPM stands at "MIDI" raises parameter 10, the flag for
    // following the host tempo. Without it the tempo event below would send nothing.
    ASSERT_TRUE(Set(1, 6, 1));  // MIDI Sync on, BPM "MIDI"
    EXPECT_EQ(Value(1, 10), 1);
    Forget();
    SendTempo(80);
    ASSERT_EQ(Transfers().size(), 1u);
    // Only the LFO rate in word 5 may react to the tempo. The cell keeps the tempo in hundredths
    // of a BPM, so 80 is read back as 8000.
    EXPECT_EQ(Transfers()[0].address, 160 + 5);
    EXPECT_EQ(FXTempoStereoPhaser.Get(), 8000);
}

// ---------------------------------------------------------------------------
// St. Random Phaser.

TEST_F(PhaserModules, RandomPhaserWaveformsOneAtATime)
{
    Load(36, 2);
    // A waveform change is expected as three transfers of one word each, in the order 1, 2, 3, and
    // not as one block of three words. The flags that become 0 are sent too.
    const std::vector<SetCase> rows = {
        {"random", 0, 2, {At(2, 1, {0}), At(2, 2, {0}), At(2, 3, {FS})}},
        {"step-tri", 0, 0, {At(2, 1, {FS}), At(2, 2, {0}), At(2, 3, {0})}},
        {"step 1.00 Hz", 5, 20, {At(2, 6, {22972028})}},
        {"manual 100", 14, 100, {At(2, 0, {FS})}},
        {"high damp 100", 17, 100, {At(2, 9, {FS})}},
    };
    ExpectSets(2, rows);
    EXPECT_EQ(Text(2, 0, 0), "Step-Tri");
    EXPECT_EQ(Text(2, 0, 1), "Step-Sin");
    EXPECT_EQ(Text(2, 0, 2), "Random");
    // The same text gives different steps, because the step rate and its modulation amount have
    // different scales: 1.00 Hz is step 20 in parameter 5 and step 10 in parameter 6.
    EXPECT_EQ(Type(2, 5, "1"), 20);
    EXPECT_EQ(Type(2, 6, "1"), 10);

    // Parameter 3 is the source for both rates, with the amounts in 4 and 6. Amount 25 adds 1.00
    // Hz to the LFO at 127, so 0.20 Hz becomes 1.20 Hz, or 120 in hundredths.
    ASSERT_TRUE(Set(2, 3, 4));
    ASSERT_TRUE(Set(2, 4, 25));
    ASSERT_TRUE(Set(2, 6, 10));
    ASSERT_TRUE(Set(2, 19, 4));
    ASSERT_TRUE(Set(2, 23, 4));
    ASSERT_TRUE(Set(2, 24, -100));
    Forget();
    // The wet/dry amount is still 0, yet its two words are sent again with the unchanged value
    // -50. Manual falls from the 100 set by the rows to 0.
    Modulate(2, 4, 127);  // LFO 0.20 + 1.00 Hz, step 1.00 + 1.00 Hz, wet/dry, manual 0
    EXPECT_EQ(Transfers(), (Log{At(2, 5, {FXCalcRateCoef(120)}), At(2, 6, {FXCalcRateCoef(200)}),
                                At(2, 10, {FXCalcWetGain(-50)}), At(2, 11, {FXCalcDryGain(-50)}),
                                At(2, 0, {0})}));

    ASSERT_TRUE(Set(2, 7, 1));
    EXPECT_EQ(Value(2, 13), 1);
    Forget();
    // While the module follows the host, its own rate and step rate are stored without a transfer.
    // The next tempo event then sends both words.
    ASSERT_TRUE(Set(2, 2, 50));
    ASSERT_TRUE(Set(2, 5, 50));
    EXPECT_TRUE(Transfers().empty());
    SendTempo(140);
    const Log tempo = Transfers();
    ASSERT_EQ(tempo.size(), 2u);
    EXPECT_EQ(tempo[0].address, 2 * 160 + 5);
    EXPECT_EQ(tempo[1].address, 2 * 160 + 6);
    EXPECT_EQ(FXTempoStereoRandomPhaser.Get(), 14000);
    // Each module type has its own tempo cell. The Stereo Phaser's stays at 120.00 BPM while this
    // module receives 140.
    EXPECT_EQ(FXTempoStereoPhaser.Get(), 12000);
}

// ---------------------------------------------------------------------------
// St. Env. Phaser.

TEST_F(PhaserModules, EnvPhaserPairs)
{
    // The rows build on each other. After "D-mod" the ranges go to words 9 and 10, and words 7 and
    // 8 are sent as 0. A top above the bottom gives a negative range: right 92 - 100 = -8 percent
    // is -171798691.
    Load(37, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"D-mod", 4, 1,
         {At(0, 11, {1932735279}), At(0, 7, {0}), At(0, 9, {966367641}), At(0, 12, {1803886260}),
          At(0, 8, {0}), At(0, 10, {944892804})}},
        {"left bottom 0", 0, 0, {At(0, 11, {-2147483646}), At(0, 7, {0}), At(0, 9, {-1073741823})}},
        {"right top 100", 3, 100,
         {At(0, 12, {1803886260}), At(0, 8, {0}), At(0, 10, {-171798691})}},
        {"EG attack 99", 6, 99, {At(0, 22, {10100 << 16})}},
        {"EG decay 0", 7, 0, {At(0, 2, {FS - 10001})}},
        {"resonance +100", 8, 100, {At(0, 13, {FS})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    EXPECT_EQ(Text(0, 4, 1), "D-mod");
    // The shown number is the stored one plus 1, and typing takes the 1 off again: "100" is stored
    // as 99 and "1" as 0.
    EXPECT_EQ(Text(0, 7, 99), "100");
    ExpectTyped(0, {{"100", 6, 99}, {"1", 7, 0}});
}

TEST_F(PhaserModules, EnvPhaserSweepStaysInside)
{
    struct Row {
        const char* name;
        int32_t values[4];  // L bottom, L top, R bottom, R top
        int32_t value;
        // The modulation value after the correction, which applies to both sides together.
        int32_t m;
    };
    // A side moves to bottom - value x (bottom - top) / 127 and has to stay within 0..100. In the
    // last row the right side would reach 10 - 50 = -40, so m = 10 x 127 / -50 = -25.4, truncated
    // to -25. With the defaults at -127 both sides overshoot, and the tighter left limit of -14
    // wins over the right's -23. A side with bottom equal to top would divide by 0 and is skipped.
    const Row rows[] = {
        {"defaults, up: inside", {95, 50, 92, 48}, 127, 127},
        // 95 + 127 x 45 / 127 = 140: m = (100 - 95) x 127 / -45 = -14.
        {"defaults, down: the left corrects", {95, 50, 92, 48}, -127, -14},
        {"left 100/100 has no range", {100, 100, 92, 48}, 127, 127},
        // Left skipped; right 92 + 44 = 136: m = 8 x 127 / -44 = -23.
        {"left 100/100, right corrects", {100, 100, 92, 48}, -127, -23},
        {"right 100/100 has no range", {95, 50, 100, 100}, -127, -14},
        {"both 100/100", {100, 100, 100, 100}, -127, -127},
        {"below 0 on the right", {50, 60, 10, 60}, -127, -25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new load for each row keeps the settings of the row before from leaking in.
        Load(37, 5);
        for (int32_t p = 0; p < 4; ++p) ASSERT_TRUE(Set(5, p, row.values[p]));
        ASSERT_TRUE(Set(5, 5, 9));
        Forget();
        Modulate(5, 9, row.value);
        // Word 5 carries the corrected value, with 127 as full scale. Word 0 is a switch that the
        // expectation takes from the uncorrected value, with its threshold at 64.
        EXPECT_EQ(Transfers(), (Log{At(5, 5, {static_cast<int32_t>(row.m * 2147483647.0 / 127.0)}),
                                    At(5, 0, {row.value < 64 ? 0 : 0x40000000})}));
    }
    // Goes on with the module from the last row. The wet/dry pair now shares source 9, so its
    // words follow the two sweep words: -50 + 100 = 50.
    ASSERT_TRUE(Set(5, 11, 9));
    ASSERT_TRUE(Set(5, 12, 100));
    Forget();
    Modulate(5, 9, 127);
    const Log log = Transfers();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], At(5, 16, {FXCalcWetGain(50)}));
    EXPECT_EQ(log[3], At(5, 17, {FXCalcDryGain(50)}));
    // Level 0 silences the wet word and puts the dry word at full scale, whatever the wet/dry
    // setting was.
    Level(5, 0);
    EXPECT_EQ(Transfers(), (Log{At(5, 16, {0}), At(5, 17, {FS})}));
}

}  // namespace
