// The chorus, ensemble and detune modules: Stereo Chorus, St.HarmonicChorus,
// St. Biphase Mod., Ensemble, Quorvel Ensemble and Detune. Default blocks in
// DSP slots 0, 1, 2, 3, 5 and 6, the LFO Type patches per type and slot, the
// tempo-synced LFO block, depth curves, the ensemble's rate pair and shimmer,
// the detune pitch table, typed texts and own texts. Words of the modules' own
// formulas are worked by hand; shared curves are checked for their wiring.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDetunePitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;
constexpr int16_t kSlots[] = {0, 1, 2, 3, 5, 6};

// Rate words of the full form at 1.00 Hz and of the short form.
constexpr int32_t kRate1Hz = 22972028;  // (100 x 32768 / 9375 + 1) x 65536
constexpr int32_t kRate1HzQ8 = 89600;   // ((100 x 32768) / 9375 + 1) x 256

class ChorusModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(ChorusModules, StereoChorusDefaultBlock)
{
    const FXPreEQRow low = FXPreLowEQRow(0, true);
    const FXPreEQRow high = FXPreHighEQRow(0, true);
    const ModuleDefaults d{26,
                           {
                               {0, FS},  // EQ Trim 100
                               {1, 0, true},
                               {2, 0x20000, true},
                               {3, kRate1HzQ8},  // 1.00 Hz, short form
                               {4, FS},
                               {5, 0},                    // triangle
                               {6, FS},                   // 180 degrees
                               {7, 48 * 115 - 4320 + 1},  // 25 ms
                               {8, 48 * 110 - 4320 + 1},  // 20 ms
                               {9, 102},                  // depth 40: (36 x 40 - 721) / 7
                               {11, 1610612735},
                               {12, 1610612735},  // wet/dry 50
                               {13, low.b0},
                               {14, low.b1},
                               {15, low.c4},
                               {16, high.b0},
                               {17, high.b1},
                               {18, high.c4},
                               {26, 0},
                           },
                           {
                               {59, 0x1000, 0},
                               {60, 0xf000, 0},
                               {61, 0x1000, 0},
                               {62, 0xf000, 0},
                               {0, 0, 25 << 8, false},  // 25 LFO words, count in the lower part
                               {1, 0, 0, false, 3},     // "Individual": the LFO at word 3
                           },
                           // clang-format off
        {"Triangle", "+180", "1.00", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1", "",
         "25.0", "20.0", "40", "", "+0", "100", "+0.0", "+0.0", "50: 50", "", "+0",
         FXLfoTypeNames[0], "+0", "Low", "High"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(ChorusModules, HarmonicChorusDefaultBlock)
{
    const ModuleDefaults d{27,
                           {
                               {1, 0, true},
                               {2, 0x20000, true},
                               {3, kRate1Hz},  // 1.00 Hz, full form
                               {4, FS},
                               {5, 0},
                               {6, 954437176},      // 80 degrees: 80 x FS / 180
                               {7, 481},            // 10 ms
                               {8, 0},              // feedback 0
                               {9, FS},             // high damp 0
                               {10, -26207 * 256},  // split 40: (164 x 40 - 32767) x 256
                               {11, 6710885},       // low level 80, 24-bit
                               {12, 6710885},
                               {13, 6710885},  // high level 80, feedback not negative
                               {14, 102},      // depth 50: (24 x 50 - 480) / 7
                               {15, FS},       // wet 100
                               {22, 0},
                           },
                           {
                               {88, 0, 9},
                               {91, 0, 9},
                               {0, 0, 25 << 8, false},
                               {1, 0, 0, false, 3},
                           },
                           // clang-format off
        {"Triangle", "+80", "1.00", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1", "",
         "10.0", "50", "", "+0", "40", "+0", "0", "80", "80", "Wet", "", "+0",
         FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(ChorusModules, BiphaseModDefaultBlock)
{
    const ModuleDefaults d{28,
                           {
                               {1, 0, true},
                               {2, 0x20000, true},
                               {3, kRate1Hz},
                               {4, 183317473},  // 8.00 Hz: (800 x 32768 / 9375 + 1) x 65536
                               {5, FS},
                               {6, 0},  // LFO1 triangle
                               {7, 0},
                               {8, FS},  // LFO2 sine
                               {9, 0},
                               {10, FS},  // 180 degrees
                               {11, 49},
                               {12, 49},  // 1.0 ms: 48 x 10 / 10 + 1
                               {13, 77},
                               {14, 12},           // depths 30 and 5: 18 d / 7
                               {15, 1288490189},   // high damp 40: FS - 40 FS / 100
                               {16, -1288490188},  // feedback -60
                               {17, FXCalcWetGain(-30)},
                               {18, FXCalcDryGain(-30)},
                               {27, 0},
                               {28, 0},
                           },
                           {
                               {74, 0x1000, 0},
                               {75, 0xf000, 0},
                               {76, 0x1000, 0},
                               {77, 0xf000, 0},
                               {12, 25 << 4, 0, false},
                               {6, 0, 0, false, 3},
                               {14, 25 << 4, 0, false},
                               {10, 0, 0, false, 4},
                           },
                           // clang-format off
        {"Triangle", "Sine", "180 deg", "1.00", "", "+0.00", "8.00", "+0.00", "30", "", "+0",
         "5", "+0", "1.0", "1.0", "-60", "40", "-30: 70", "", "+0", FXLfoTypeNames[0], "+0",
         FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(ChorusModules, EnsembleDefaultBlock)
{
    const ModuleDefaults d{30,
                           {
                               {1, 0, true},
                               {2, 5792159},    // s = 25
                               {3, 133610385},  // t = 25 x 70 / 3 = 583
                               {7, 645 << 16},  // shimmer 50: (50 x 98301 + 1540049) / 10000
                               {12, 257},       // depth 50: (60 x 50 - 1200) / 7
                               {13, 1610612735},
                               {14, 1610612735},
                           },
                           {{82, 0x1000, 0}, {83, 0xf000, 0}, {84, 0x1000, 0}, {85, 0xf000, 0}},
                           {"50", "", "+0", "50", "", "+0", "50", "50: 50", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(ChorusModules, QuorvelEnsembleDefaultBlock)
{
    const ModuleDefaults d{31,
                           {{1, 1073741823}, {2, 153}, {15, 0, true}},
                           {{99, 0xfc00, 0}, {100, 0x1000, 0}, {102, 0xf000, 0}},
                           {"50", "", "+0", "50: 50", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(ChorusModules, DetuneDefaultBlock)
{
    const ModuleDefaults d{49,
                           {
                               {1, FXCalcWetGain(50)},
                               {2, FXCalcDryGain(50)},
                               {3, 0x40000000},  // no input-level source
                               {6, 0},
                               {7, -47 * 256},  // +20 cents: 10 x T[22] / 40
                               {11, 0},
                               {12, 0},
                               {13, 0},
                           },
                           {},
                           {"+20", "", "+0", "0", "+0", "0", "", "+0", "50: 50", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

// ---------------------------------------------------------------------------
// LFO Type patches.

TEST_F(ChorusModules, BiphaseLfo2Common2InSlot2)
{
    Load(28, 2);
    ASSERT_TRUE(Set(2, 22, 2));
    EXPECT_EQ(EntryLower(2, 10) >> 19, 348u);
    EXPECT_EQ(EntryLower(2, 11) & 0xff, 66u);
}

// ---------------------------------------------------------------------------
// Stereo Chorus and St.HarmonicChorus: the tempo-synced LFO block.

TEST_F(ChorusModules, StereoChorusWordsAndTexts)
{
    Load(26, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"waveform sine, one batch", 0, 1, {At(0, 4, {0, FS})}},
        {"phase -90", 1, -9, {At(0, 6, {static_cast<int32_t>(0xc0000001u)})}},
        {"LFO 0.50 Hz", 2, 25, {At(0, 3, {44800})}},
        {"depth 100: (144 x 100 - 9359) / 7", 12, 100, {At(0, 9, {720})}},
        {"depth 0", 12, 0, {At(0, 9, {0})}},
        {"EQ trim 50", 15, 50, {At(0, 0, {1073741823})}},
        {"pre delay 5.0 ms", 10, 50, {At(0, 7, {241})}},
        {"wet/dry -100", 18, -100, {At(0, 11, {FXCalcWetGain(-100)}), At(0, 12, {FXCalcDryGain(-100)})}},
        {"LFO offset -90", 22, -9, {At(0, 26, {static_cast<int32_t>(-9 * int64_t{-83886070} / 180)})}},
    };
    // clang-format on
    ExpectSets(0, rows);

    // The corners: value 0 is "Low" / "High", whose flag is set.
    ASSERT_TRUE(Set(0, 16, 12));
    const FXPreEQRow low = FXPreLowEQRow(12, false);
    Forget();
    ASSERT_TRUE(Set(0, 23, 1));
    EXPECT_EQ(Word(0, 13), low.b0);
    EXPECT_EQ(Word(0, 14), low.b1);
    EXPECT_EQ(Word(0, 15), low.c4);
    ASSERT_TRUE(Set(0, 24, 1));
    const FXPreEQRow high = FXPreHighEQRow(0, false);
    EXPECT_EQ(Word(0, 16), high.b0);
    EXPECT_EQ(Word(0, 18), high.c4);

    ExpectTyped(0, {{"1", 2, 50}, {"1", 4, 25}, {"-20", 4, -115}, {"2.5", 16, 5}, {"-90", 1, -9}});
}

TEST_F(ChorusModules, StereoChorusSyncAndModulation)
{
    Load(26, 0);
    ASSERT_TRUE(Set(0, 3, 5));   // LFO source
    ASSERT_TRUE(Set(0, 4, 25));  // +1.00 Hz
    Modulate(0, 5, 127);         // 1.00 + 1.00 Hz in the short form
    EXPECT_EQ(Transfers(), (Log{At(0, 3, {((200 * 32768) / 9375 + 1) * 256})}));

    // MIDI Sync on at BPM "MIDI" sets the hidden follow flag; the frequency
    // then writes nothing and the tempo source rewrites the rate and the cell.
    ASSERT_TRUE(Set(0, 5, 1));
    EXPECT_EQ(Value(0, 9), 1);
    Forget();
    ASSERT_TRUE(Set(0, 2, 100));
    EXPECT_TRUE(Transfers().empty());
    Modulate(0, 5, 127);
    EXPECT_TRUE(Transfers().empty());
    SendTempo(90);
    ASSERT_EQ(Transfers().size(), 1u);
    EXPECT_EQ(Transfers()[0].address, 3);
    EXPECT_EQ(FXTempoStereoChorus.Get(), 9000);
    EXPECT_EQ(FXTempoStereoHarmonicChorus.Get(), 12000);  // each module its own cell
    // A fixed BPM clears the flag: the tempo source is then ignored.
    ASSERT_TRUE(Set(0, 6, 12000));
    EXPECT_EQ(Value(0, 9), 0);
    Forget();
    SendTempo(100);
    EXPECT_TRUE(Transfers().empty());

    // Depth modulation continues above 100: 50 + 100 = 150.
    ASSERT_TRUE(Set(0, 12, 50));
    ASSERT_TRUE(Set(0, 13, 7));
    ASSERT_TRUE(Set(0, 14, 100));
    Forget();
    Modulate(0, 7, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {4680})}));
    ASSERT_TRUE(Set(0, 14, -100));
    Forget();
    Modulate(0, 7, 127);  // 50 - 100 raised to 0
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {0})}));

    // Wet/dry pair: -100..100, negative values kept.
    ASSERT_TRUE(Set(0, 19, 8));
    ASSERT_TRUE(Set(0, 20, -100));
    Forget();
    Modulate(0, 8, 127);  // 50 - 100 = -50
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {FXCalcWetGain(-50)}), At(0, 12, {FXCalcDryGain(-50)})}));

    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {FXCalcWetGain(0)}), At(0, 12, {FXCalcDryGain(0)})}));
    Slot(0).enabled = 0;
    Modulate(0, 8, 127);
    EXPECT_TRUE(Transfers().empty());
}

TEST_F(ChorusModules, HarmonicChorusWordsAndModulation)
{
    Load(27, 1);
    const std::vector<SetCase> rows = {
        {"phase -180", 1, -9, {At(1, 6, {static_cast<int32_t>(0x80000001u)})}},
        {"LFO 0.50 Hz, full form", 2, 25, {At(1, 3, {11518782})}},
        {"depth 100: (96 x 100 - 6240) / 7", 11, 100, {At(1, 14, {480})}},
        {"high damp 100", 16, 100, {At(1, 9, {0})}},
        {"low level 100", 17, 100, {At(1, 11, {0x7fffff})}},
        {"wet 1", 19, 1, {At(1, 15, {21474836})}},
    };
    ExpectSets(1, rows);
    EXPECT_EQ(Text(1, 1, -9), "-180");
    EXPECT_EQ(Text(1, 1, 9), "+180");
    ExpectTyped(1, {{"60", 1, 3}, {"2", 2, 100}, {"1", 4, 25}});

    ASSERT_TRUE(Set(1, 12, 4));  // depth source
    ASSERT_TRUE(Set(1, 13, 50));
    ASSERT_TRUE(Set(1, 20, 4));  // wet source
    ASSERT_TRUE(Set(1, 21, -100));
    Forget();
    Modulate(1, 4, 127);  // depth 100 + 50 = 150; wet 1 - 100 raised to 0
    EXPECT_EQ(Transfers(), (Log{At(1, 14, {FXCalcModDepth(150)}), At(1, 15, {0})}));

    ASSERT_TRUE(Set(1, 3, 6));
    ASSERT_TRUE(Set(1, 4, 25));
    Forget();
    Modulate(1, 6, 127);
    EXPECT_EQ(Transfers(), (Log{At(1, 3, {FXCalcRateCoef(300)})}));  // typed 2.00 + 1.00 Hz

    ASSERT_TRUE(Set(1, 5, 1));  // MIDI Sync on, BPM "MIDI"
    EXPECT_EQ(Value(1, 9), 1);
    Forget();
    SendTempo(60);
    ASSERT_EQ(Transfers().size(), 1u);
    EXPECT_EQ(Transfers()[0].address, 160 + 3);
    EXPECT_EQ(FXTempoStereoHarmonicChorus.Get(), 6000);

    Level(1, 0);
    EXPECT_EQ(Transfers(), (Log{At(1, 15, {0})}));
    Level(1, 1);
    EXPECT_EQ(Transfers(), (Log{At(1, 15, {21474836})}));
}

// ---------------------------------------------------------------------------
// St. Biphase Mod.

TEST_F(ChorusModules, BiphaseModWordsAndModulation)
{
    Load(28, 3);
    const std::vector<SetCase> rows = {
        {"phase switch 0 deg", 2, 0, {At(3, 9, {FS, 0})}},
        {"LFO1 1.00 Hz", 3, 50, {At(3, 3, {kRate1Hz})}},
        {"depth2 100", 11, 100, {At(3, 14, {720})}},
        {"feedback +100", 15, 100, {At(3, 16, {FS})}},
        {"high damp 0", 16, 0, {At(3, 15, {FS})}},
        {"R pre delay 0", 14, 0, {At(3, 12, {1})}},
    };
    ExpectSets(3, rows);
    EXPECT_EQ(Text(3, 2, 0), "0 deg");
    EXPECT_EQ(Text(3, 2, 1), "180 deg");
    ExpectTyped(3, {{"1", 5, 25}, {"1", 7, 25}, {"5", 6, 160}});

    // Source 4 moves both rates, source 9 both depths, in this order.
    ASSERT_TRUE(Set(3, 4, 2));
    ASSERT_TRUE(Set(3, 9, 2));
    ASSERT_TRUE(Set(3, 5, 25));
    ASSERT_TRUE(Set(3, 7, -25));
    ASSERT_TRUE(Set(3, 10, 100));
    ASSERT_TRUE(Set(3, 12, -100));
    ASSERT_TRUE(Set(3, 18, 2));
    ASSERT_TRUE(Set(3, 19, 100));
    Forget();
    Modulate(3, 2, 127);
    EXPECT_EQ(Transfers(), (Log{At(3, 3, {FXCalcRateCoef(200)}),  // 1.00 + 1.00 Hz
                                At(3, 4, {FXCalcRateCoef(400)}),  // typed 5.00 - 1.00 Hz
                                At(3, 13, {FXCalcChorusDepth(130)}), At(3, 14, {0}),  // 100 - 100
                                At(3, 17, {FXCalcWetGain(70)}), At(3, 18, {FXCalcDryGain(70)})}));
    Level(3, 0);
    EXPECT_EQ(Transfers(), (Log{At(3, 17, {FXCalcWetGain(0)}), At(3, 18, {FXCalcDryGain(0)})}));
}

// ---------------------------------------------------------------------------
// Ensemble and Quorvel Ensemble.

TEST_F(ChorusModules, EnsembleRatePairShimmerAndModulation)
{
    Load(30, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"speed 1: s = 0", 0, 1, {At(0, 2, {65536}), At(0, 3, {65536})}},
        {"speed 100: s = 50, t = 1166", 0, 100,
         {At(0, 2, {11518782}), At(0, 3, {267155235})}},
        {"shimmer 0", 6, 0, {At(0, 7, {0})}},
        {"shimmer 100", 6, 100, {At(0, 7, {1137 << 16})}},
        {"shimmer 1: (98301 + 1540049) / 10000 = 163", 6, 1, {At(0, 7, {163 << 16})}},
        {"depth 100: (240 x 100 - 15600) / 7", 3, 100, {At(0, 12, {1200})}},
    };
    // clang-format on
    ExpectSets(0, rows);

    ASSERT_TRUE(Set(0, 0, 50));
    ASSERT_TRUE(Set(0, 1, 3));
    ASSERT_TRUE(Set(0, 2, 100));
    Forget();
    Modulate(0, 3, 127);  // (50 + 100) / 2 = 75, t = 1750
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {17245405}), At(0, 3, {400929150})}));
    ASSERT_TRUE(Set(0, 0, 1));
    ASSERT_TRUE(Set(0, 2, -100));
    Forget();
    Modulate(0, 3, 127);  // (1 - 100) / 2 = -49: both rates raised to 0
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {0}), At(0, 3, {0})}));

    ASSERT_TRUE(Set(0, 4, 5));
    ASSERT_TRUE(Set(0, 5, -100));
    ASSERT_TRUE(Set(0, 8, 5));
    ASSERT_TRUE(Set(0, 9, -100));
    Forget();
    Modulate(0, 5, 127);  // depth 100 - 100; wet/dry 50 - 100 raised to 0
    EXPECT_EQ(Transfers(),
              (Log{At(0, 12, {0}), At(0, 13, {FXCalcWetGain(0)}), At(0, 14, {FXCalcDryGain(0)})}));
}

TEST_F(ChorusModules, QuorvelEnsembleWordsAndModulation)
{
    Load(31, 2);
    ExpectSets(2, {{"depth 100", 0, 100, {At(2, 2, {307})}},
                   {"depth 1", 0, 1, {At(2, 2, {3})}},
                   {"wet 100", 3, 100, {At(2, 1, {FS})}}});
    ASSERT_TRUE(Set(2, 1, 9));
    ASSERT_TRUE(Set(2, 2, 100));
    ASSERT_TRUE(Set(2, 4, 9));
    ASSERT_TRUE(Set(2, 5, -50));
    Forget();
    Modulate(2, 9, 127);  // depth 1 + 100 limited to 100; wet 100 - 50
    EXPECT_EQ(Transfers(), (Log{At(2, 2, {307}), At(2, 1, {1073741823})}));
    Level(2, 0);
    EXPECT_EQ(Transfers(), (Log{At(2, 1, {0})}));
    Slot(2).enabled = 0;
    ASSERT_TRUE(Set(2, 3, 80));
    EXPECT_EQ(Transfers(), (Log{At(2, 1, {0})}));
}

// ---------------------------------------------------------------------------
// Detune.

TEST_F(ChorusModules, DetunePitchTable)
{
    struct Row {
        int32_t cents;
        int32_t pitch;
    };
    // clang-format off
    const Row rows[] = {
        {0, 0},        {100, -243},     // 10 x -974 / 40
        {-100, 229},   // 10 x 919 / 40
        {-200, 446},   {200, -500},     // the padding entry times 0
        {-300, 446},   {300, -500},     // limited to -200..200
        {5, (5 * 0 + 5 * -92) / 40},    // between steps
        {-3, (3 * 95 + 7 * 0) / 40},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cents);
        EXPECT_EQ(FXDetunePitch(row.cents), row.pitch);
    }
    EXPECT_EQ(FXDetunePitchTable[41], 0);
}

TEST_F(ChorusModules, DetuneWordsTextsAndModulation)
{
    Load(49, 5);
    const std::vector<SetCase> rows = {
        {"pitch 0: dry word full", 0, 0, {At(5, 7, {0}), At(5, 6, {FS})}},
        {"pitch +100", 0, 100, {At(5, 7, {-243 * 256}), At(5, 6, {0})}},
        {"delay 99 ms", 3, 99, {At(5, 11, {99 * 48})}},
        {"delay 190: 1000 ms", 3, 190, {At(5, 11, {48000})}},
        {"feedback -100", 4, -100, {At(5, 12, {-FS})}},
        {"feedback 33", 4, 33, {At(5, 12, {708669603})}},
        {"high damp 100", 5, 100, {At(5, 13, {FS})}},
        {"input D-mod 40 without a source", 7, 40, {At(5, 3, {0x40000000})}},
        {"source set", 6, 4, {At(5, 3, {0x26666666})}},
        {"D-mod -40 with a source", 7, -40, {At(5, 3, {0x40000000})}},
        {"D-mod 100", 7, 100, {At(5, 3, {0})}},
    };
    ExpectSets(5, rows);
    EXPECT_EQ(Text(5, 3, 99), "99");
    EXPECT_EQ(Text(5, 3, 105), "150");
    EXPECT_EQ(Text(5, 3, 190), "1000");
    ExpectTyped(5, {{"50", 3, 50}, {"99", 3, 99}, {"150", 3, 105}, {"1000", 3, 190}});

    ASSERT_TRUE(Set(5, 0, 20));
    ASSERT_TRUE(Set(5, 1, 4));  // pitch source, as the input-level source
    ASSERT_TRUE(Set(5, 2, 100));
    ASSERT_TRUE(Set(5, 7, 40));
    ASSERT_TRUE(Set(5, 9, 4));
    ASSERT_TRUE(Set(5, 10, 50));
    Forget();
    // +120 cents: 10 x T[32] / 40; the level 60 % + 40 % x 126 / 126 of the
    // base, each part truncated; wet/dry 100.
    Modulate(5, 4, 127);
    EXPECT_EQ(Transfers(),
              (Log{At(5, 7, {-293 * 256}), At(5, 6, {0}), At(5, 3, {644245094 + 429496729}),
                   At(5, 1, {FXCalcWetGain(100)}), At(5, 2, {FXCalcDryGain(100)})}));
    Level(5, 0);
    EXPECT_EQ(Transfers(), (Log{At(5, 1, {FXCalcWetGain(0)}), At(5, 2, {FXCalcDryGain(0)})}));
}

}  // namespace
