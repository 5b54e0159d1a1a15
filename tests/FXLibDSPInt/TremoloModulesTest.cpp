// The vibrato, auto-fade, tremolo and auto-pan modules: Stereo Vibrato, St.
// Auto Fade Mod., Stereo Tremolo, St. Env. Tremolo, Stereo Auto Pan and St.
// Phaser + Trml. Default blocks in DSP slots 0, 1, 2, 3, 5 and 6, the LFO
// Type patches with their extras, the fade-rate and fade writers, one-hot
// waveform words, the auto-pan phase word, the phaser-tremolo's type/phase
// batch, doubled texts and their parses. Words of the modules' own formulas
// are worked by hand; shared curves are checked for their wiring.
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

constexpr int32_t FS = 0x7fffffff;
// Slots are varied because patched entries and coefficient addresses depend on them: word 7 of
// slot 6 is at 6 x 160 + 7.
constexpr int16_t kSlots[] = {0, 1, 2, 3, 5, 6};
constexpr int32_t kRate010Hz = 2356185;  // (10 x 32768 / 9375 + 1) x 65536
// The other rates follow the same formula from hundredths of a Hz: 50 x 32768 / 9375 + 1 is about
// 175.76, and times 65536 that is 11518782. The added 1 means that a rate of 0 still gives 65536,
// not 0.
constexpr int32_t kRate050Hz = 11518782;
constexpr int32_t kRate1Hz = 22972028;
constexpr int32_t kRate240Hz = 55041117;
constexpr int32_t kRate400Hz = 91691504;
constexpr int32_t kRate600Hz = 137504489;
constexpr int32_t kRate800Hz = 183317473;

// The tests load a module by type number and slot, then change parameters, send modulation or set
// the level, and compare the transfers that result. Word indices are relative to the slot.
class TremoloModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(TremoloModules, VibratoDefaultBlock)
{
    // The braces hold the type number, the coefficient words, the patched program entries and the
    // parameter texts in parameter order. One delay step is 10 ms and adds 0x1e000, so 500 ms is
    // 50 steps. The fade-in rate is squared: 20 x 20 x 2504 / 10000 + 12 = 112, placed in the
    // upper 16 bits. Wet/dry is linear here, so 100 leaves the dry word at 0.
    const ModuleDefaults d{38,
                           {
                               {1, 0, true},
                               {2, 0x20000, true},
                               {3, kRate1Hz},
                               {4, 0},
                               {5, FS},           // sine
                               {6, -1073741823},  // shape -50
                               {10, 34},          // depth 40: 480 / 7 / 2
                               {11, FS},
                               {12, 0},  // linear wet/dry 100
                               {13, 0},  // no trigger yet
                               {14, 0},
                               {15, 50 * 0x1e000},  // fade-in delay 500 ms
                               {16, kRate400Hz},    // AUTOFADE: amount 70 = 4.00 Hz
                               {17, 112 << 16},     // fade-in rate 20: 400 x 2504 / 10000 + 12
                               {28, 0},
                           },
                           {
                               {65, 0x1000, 0},
                               {66, 0xf000, 0},
                               {67, 0x1000, 0},
                               {68, 0xf000, 0},
                               {9, 25 << 4, 0, false},
                               {89, 0, 0, false, 3},
                           },
                           // clang-format off
        {"Sine", "-50", "AUTOFADE", "1.00", "", "+4.00", "Off", "MIDI", FXNoteLengthNames[6],
         "x1", "", "40", "", "+0", "Wet", "", "+0", "", "20", "500", FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(TremoloModules, AutoFadeModulationDefaultBlock)
{
    // The block is built inside the loop because entry 10 carries an address that depends on the
    // slot: in slot 2 it is 2 x 80 + 3 = 163, shifted up by 8.
    for (int16_t slot : kSlots) {
        // Words 18 and 19 hold differences, not gains: the wet and dry values at 50 minus those at
        // 5, so adding them to words 10 and 11 reaches the faded mix. Word 17 is likewise an
        // offset on the rate in word 6. The two 400.0 ms delays are 400 x 48 = 19200.
        const ModuleDefaults d{
            39,
            {
                {0, 19200},
                {1, 19200},  // 400.0 ms
                {2, 0},
                {3, FS},  // sine
                {4, -1073741823},
                {5, FS},           // 4 x 45 = 180 degrees
                {6, kRate010Hz},   // 0.10 Hz
                {17, kRate240Hz},  // AUTOFADE: 2 x 54 = 2.40 Hz
                {7, 38},           // depth 15: 18 x 15 / 7
                {8, 1073741823},
                {9, 0},
                {10, FXCalcWetGain(5)},
                {11, FXCalcDryGain(5)},
                {18, FXCalcWetGain(50) - FXCalcWetGain(5)},
                {19, FXCalcDryGain(50) - FXCalcDryGain(5)},
                {12, 0, true},
                {13, 0x20000, true},
                {15, 0},
                {16, 50 * 0x1e000},
                {20, 112 << 16},
                {23, 0},
                {30, 0},
            },
            {
                {73, 0x1000, 0},
                {74, 0xf000, 0},
                {75, 0x1000, 0},
                {76, 0xf000, 0},
                {17, 25 << 4, 0, false},
                {105, 0, 0, false, 6},
                {10, 0, static_cast<uint32_t>(slot * 80 + 3) << 8, false},
            },
            // clang-format off
            {"Sine", "-50", "+180", "AUTOFADE", "0.10", "", "+2.40", "400.0", "400.0", "15", "+50",
             "0", "AUTOFADE", "5: 95", "", "+45", "", "20", "500", "+0", FXLfoTypeNames[0]}};
        // clang-format on
        CheckDefaultBlock(d, slot);
    }
}

TEST_F(TremoloModules, TremoloDefaultBlock)
{
    // Words 0 to 4 are one per waveform and a single one of them is full, here word 2 for Vintage.
    // Phase uses full scale for 180 degrees, so +90 is half of it, and depth 40 is 0.4 of full
    // scale.
    const ModuleDefaults d{44,
                           {
                               {0, 0},
                               {1, 0},
                               {2, FS},
                               {3, 0},
                               {4, 0},  // "Vintage"
                               {5, -1073741823},
                               {6, 1073741823},  // 90 degrees
                               {7, kRate600Hz},  // step 170
                               {8, 858993458},   // depth 40
                               {9, FS},
                               {21, 0},
                           },
                           {
                               {90, 0xfc00, 0},
                               {98, 0xfc00, 0},
                               {7, 0, 25 << 8, false},
                               {2, 0, 0, false, 7},
                               {113, 0, 1 << 8, false},  // one LFO
                               {114, 0, 0, false, 7},    // the LFO's own address
                           },
                           // clang-format off
        {"Vintage", "-50", "+90", "6.00", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1",
         "", "40", "", "+0", "Wet", "", "+0", FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(TremoloModules, EnvTremoloDefaultBlock)
{
    // The negative envelope rate goes through the rate formula with its sign, so the added 1 stays
    // positive: (-600 x 32768 / 9375 + 1) x 65536 = -137373417. That differs from negating the
    // word for +6.00 Hz, which would give -137504489.
    const ModuleDefaults d{
        45,
        {
            {0, FS},
            {1, 0},
            {2, 0},  // triangle
            {3, -1073741823},
            {4, 0},
            {5, kRate800Hz},  // step 190
            {6, -137373417},  // -6.00 Hz
            {7, 1288490188},  // depth 60
            {8, 644245094},   // envelope amount 30
            {9, FS},
            {10, 0},
            {11, FS},
        },
        {{97, 0xfc00, 0}, {105, 0xfc00, 0}},
        // clang-format off
                           {"100", "+0", "Triangle", "-50", "+0", "8.00", "-6.00", "60", "+30",
                            "Wet", "", "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(TremoloModules, AutoPanDefaultBlock)
{
    // The phase word runs from INT32_MIN at 0 degrees up to -1 at +180, in steps of 10 degrees;
    // +90 is step 9 and lands halfway, at 0xbfffffff. Unlike in the tremolo, a dry word (8) goes
    // with the wet word (7).
    const ModuleDefaults d{46,
                           {
                               {0, FS},
                               {1, 0},  // sine: words 1/0
                               {2, 0},
                               {3, static_cast<int32_t>(0xbfffffffu)},  // 9 x FS / 18 - 0x80000000
                               {4, kRate1Hz},
                               {5, FS},
                               {7, FS},
                               {8, 0},
                               {15, 0},
                           },
                           {
                               {74, 0xfc00, 0},
                               {87, 0xfc00, 0},
                               {12, 0, 25 << 8, false},
                               {13, 0, 0, false, 4},
                           },
                           // clang-format off
        {"Sine", "+0", "+90", "1.00", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1", "",
         "100", "", "+0", "Wet", "", "+0", FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(TremoloModules, PhaserTremoloDefaultBlock)
{
    // Several parameters are stored at half their displayed value and doubled on the way out:
    // depth 15 shows as 30 and gives 30 x FS / 280 = 230087533. Resonance, tremolo shape and
    // tremolo depth instead divide the stored value by 50, so a resonance of 20 is 0.4 of full
    // scale.
    const ModuleDefaults d{47,
                           {
                               {0, kRate050Hz},
                               {1, 0},           // type 1: phaser not L/R
                               {2, INT32_MIN},   // 3 x 90 - 45 = 225 degrees
                               {3, 1073741824},  // spin: 90 degrees
                               {4, 1932735282},  // manual 90
                               {5, 230087533},   // depth 2 x 15: 30 x FS / 280
                               {6, 858993458},   // resonance 20 / 50
                               {7, 1610612735},
                               {8, 1610612735},  // phaser wet/dry 2 x 25
                               {9, 1073741823},  // tremolo shape 25 / 50
                               {10, FS},         // tremolo depth 50 / 50
                               {11, FS},
                               {22, 0},
                           },
                           {
                               {84, 0, 9},
                               {87, 0, 9},
                               {85, 0, 9},
                               {88, 0, 9},
                               {0, 0, 25 << 8, false},
                               {1, 0, 0, false, 0},
                           },
                           // clang-format off
        {"Phs - Trml Spin", "+180", "0.50", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1",
         "", "90", "30", "", "+0", "+40", "50: 50", "+50", "100", "", "+0", "Wet", "", "+0",
         FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

// ---------------------------------------------------------------------------
// LFO Type patches and their extras.

TEST_F(TremoloModules, LfoTypeExtras)
{
    // Auto fade: entry 10 takes slot x 80 + 3 or + 33 at bit 8; the fade LFO
    // follows (no fade of the rate on a common LFO).
    Load(39, 2);
    // Type 1 is a common LFO: the entry moves from + 3 to + 33, here 2 x 80 + 33 = 193. The base
    // rate is sent again unchanged, and the fade word is cleared until the individual LFO returns.
    ASSERT_TRUE(Set(2, 20, 1));
    EXPECT_EQ(EntryLower(2, 10), static_cast<uint32_t>(2 * 80 + 33) << 8);
    EXPECT_EQ(Transfers(), (Log{At(2, 6, {kRate010Hz}), At(2, 17, {0})}));
    ASSERT_TRUE(Set(2, 20, 0));
    EXPECT_EQ(EntryLower(2, 10), static_cast<uint32_t>(2 * 80 + 3) << 8);
    EXPECT_EQ(Transfers(), (Log{At(2, 6, {kRate010Hz}), At(2, 17, {kRate240Hz})}));

    // Tremolo: entry 113 counts 9 LFOs for the common types; entry 114 takes
    // the common LFO's address.
    Load(44, 3);
    // This switch patches program entries without sending a coefficient, so the entries have to be
    // read directly.
    ASSERT_TRUE(Set(3, 17, 2));
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(EntryLower(3, 113), 9u << 8);
    // The address sits from bit 19 up and counts 160 words per slot: 3 x 160 + 20 = 500 for the
    // common LFO. Type 0 points back to word 7, the module's own rate word, at 487.
    EXPECT_EQ(EntryLower(3, 114) >> 19, 3u * 160 + 20);
    ASSERT_TRUE(Set(3, 17, 0));
    EXPECT_EQ(EntryLower(3, 113), 1u << 8);
    EXPECT_EQ(EntryLower(3, 114) >> 19, 3u * 160 + 7);
}

// ---------------------------------------------------------------------------
// Stereo Vibrato.

TEST_F(TremoloModules, VibratoFadeRate)
{
    Load(38, 0);
    // The rows build on each other: the AUTOFADE row brings back the -5 amount set three rows
    // earlier. The fade word is added to the base rate, so a strongly negative amount is limited
    // to 7 - base, which keeps the sum at 7. Amount -5 stays above that limit and is the negated
    // word of 0.20 Hz. Under D-mod the fade is 0, but a frequency change still sends it, ahead of
    // the rate.
    const std::vector<SetCase> rows = {
        {"common LFO: no fade", 20, 1, {At(0, 16, {0})}},
        {"individual again", 20, 0, {At(0, 16, {kRate400Hz})}},
        // -70: -(4.00 Hz) is below 7 - base: raised to 7 - base.
        {"negative amount", 5, -70, {At(0, 16, {7 - kRate1Hz})}},
        {"amount -5: -0.20 Hz", 5, -5, {At(0, 16, {-4646834})}},
        {"D-mod: no fade", 2, 0, {At(0, 16, {0})}},
        {"frequency under D-mod", 3, 25, {At(0, 16, {0}), At(0, 3, {kRate050Hz})}},
        {"AUTOFADE", 2, 1, {At(0, 16, {-4646834})}},
        {"fade-in rate 100", 18, 100, {At(0, 17, {2516 << 16})}},
        {"fade-in rate 1", 18, 1, {At(0, 17, {12 << 16})}},
        {"fade-in delay 200", 19, 200, {At(0, 15, {24576000}), At(0, 14, {0})}},
        {"depth 100", 11, 100, {At(0, 10, {240})}},
        {"wet/dry 30", 14, 30, {At(0, 11, {644245094}), At(0, 12, {1503238552})}},
    };
    ExpectSets(0, rows);
    // MIDI Sync on: no fade; the frequency writes only the fade word.
    ASSERT_TRUE(Set(0, 6, 1));
    // The amount parameter still holds -5 in AUTOFADE mode, so the 0 here comes from sync alone.
    EXPECT_EQ(Word(0, 16), 0);
    EXPECT_EQ(Value(0, 10), 1);
    Forget();
    ASSERT_TRUE(Set(0, 3, 50));
    // Word 3 is absent on purpose: with sync on, the frequency parameter no longer sets the rate.
    EXPECT_EQ(Transfers(), (Log{At(0, 16, {0})}));

    EXPECT_EQ(Text(0, 2, 0), "D-mod");
    EXPECT_EQ(Text(0, 2, 1), "AUTOFADE");
    EXPECT_EQ(Text(0, 19, 200), "2000");
    // Typed text is in displayed units and the result is the stored step: 90 ms is step 9, and 1
    // Hz of fade amount is step 25.
    ExpectTyped(0, {{"2000", 19, 200}, {"90", 19, 9}, {"1", 5, 25}});
}

TEST_F(TremoloModules, VibratoModulation)
{
    Load(38, 1);
    // Three targets share source 8, so one controller move shows which of them respond, and in
    // what order.
    ASSERT_TRUE(Set(1, 4, 8));   // LFO source
    ASSERT_TRUE(Set(1, 12, 8));  // depth source
    ASSERT_TRUE(Set(1, 13, 100));
    ASSERT_TRUE(Set(1, 15, 8));  // wet source
    ASSERT_TRUE(Set(1, 16, -50));
    Forget();
    // AUTOFADE: the trigger (source 4), no free-rate modulation.
    Modulate(1, 4, 64);
    // The trigger is a switch with its threshold at 64: this value turns the word on, and 63 turns
    // it off.
    EXPECT_EQ(Transfers(), (Log{At(1, 13, {0x40000000})}));
    Modulate(1, 4, 63);
    EXPECT_EQ(Transfers(), (Log{At(1, 13, {0})}));
    Modulate(1, 8, 127);  // depth 40 + 100 (/ 2); wet 100 - 50, dry written
    // The depth sum 40 + 100 = 140 is passed on without a limit of 100. No rate word appears
    // although source 8 also drives the LFO, because AUTOFADE keeps the rate for the fade.
    EXPECT_EQ(Transfers(), (Log{At(1, 10, {FXCalcModDepth(140) / 2}), At(1, 11, {1073741823}),
                                At(1, 12, {1073741823})}));
    ASSERT_TRUE(Set(1, 2, 0));  // D-mod: the rate follows
    Forget();
    Modulate(1, 8, 127);
    ASSERT_EQ(Transfers().size(), 4u);
    // In hundredths of a Hz: the base of 1.00 plus the full amount of 4.00. The rate goes first,
    // ahead of the depth, wet and dry words.
    EXPECT_EQ(Transfers()[0], At(1, 3, {FXCalcRateCoef(100 + 400)}));
    // Level 0 does not mute the signal: the wet word goes to 0 and the dry word to full scale.
    Level(1, 0);
    EXPECT_EQ(Transfers(), (Log{At(1, 11, {0}), At(1, 12, {FS})}));
}

// ---------------------------------------------------------------------------
// St. Auto Fade Mod.

TEST_F(TremoloModules, AutoFadeWordsAndModulation)
{
    Load(39, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"frequency D-mod: no fade", 3, 0, {At(0, 6, {kRate010Hz}), At(0, 17, {0})}},
        {"frequency 1.00 Hz", 4, 50, {At(0, 6, {kRate1Hz}), At(0, 17, {0})}},
        {"phase -4", 2, -4, {At(0, 5, {-FS})}},
        {"depth 200", 9, 200, {At(0, 7, {FXCalcChorusDepth(200)})}},
        {"wet/dry mod D-mod", 12, 0,
         {At(0, 10, {FXCalcWetGain(5)}), At(0, 11, {FXCalcDryGain(5)}), At(0, 18, {0}),
          At(0, 19, {0})}},
        {"rate 100", 17, 100, {At(0, 20, {2516 << 16})}},
        {"fade-in delay 0", 18, 0, {At(0, 16, {0}), At(0, 15, {0})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    EXPECT_EQ(Text(0, 2, -4), "-180");
    EXPECT_EQ(Text(0, 2, 1), "+45");
    EXPECT_EQ(Text(0, 12, 0), "D-mod");
    // The frequency has 50 steps to 1 Hz but its amount has 25, so the same text gives different
    // steps. The last row types a delay in ms for a parameter that counts tenths.
    ExpectTyped(0, {{"1", 4, 50},
                    {"1", 6, 25},
                    {"-1", 6, -25},
                    {"-2.4", 6, -54},
                    {"90", 2, 2},
                    {"100", 7, 1000}});

    // Off: Wet/Dry writes the silent fade words; its mode and amount nothing.
    Slot(0).enabled = 0;
    // While the slot is off, a wet/dry change sends the bypass words in place of gains, but the
    // value is still stored: the 50 is the base of the sums further down.
    ASSERT_TRUE(Set(0, 13, 50));
    EXPECT_EQ(Transfers(), (Log{At(0, 10, {0}), At(0, 11, {FS}), At(0, 18, {0}), At(0, 19, {0})}));
    // The amount of 10 is stored without a transfer and becomes audible later, as 50 + 10 = 60.
    ASSERT_TRUE(Set(0, 15, 10));
    EXPECT_TRUE(Transfers().empty());
    Slot(0).enabled = 1;

    // Parameters 5, 14 and 16 choose the sources for rate, wet/dry and trigger; all take source 3,
    // so one move must reach all three targets.
    ASSERT_TRUE(Set(0, 5, 3));
    ASSERT_TRUE(Set(0, 6, 25));
    ASSERT_TRUE(Set(0, 14, 3));
    ASSERT_TRUE(Set(0, 16, 3));
    Forget();
    // Trigger; rate under D-mod on an individual LFO; wet/dry under D-mod,
    // negative values kept: 50 + 127 x 10 / 127.
    Modulate(0, 3, 127);
    // The order is trigger, rate, wet, dry. The rate is 1.00 Hz plus step 25 of the amount,
    // another 1.00 Hz, hence 200.
    EXPECT_EQ(Transfers(), (Log{At(0, 23, {0x40000000}), At(0, 6, {FXCalcRateCoef(200)}),
                                At(0, 10, {FXCalcWetGain(60)}), At(0, 11, {FXCalcDryGain(60)})}));
    // The two settings block different targets: AUTOFADE takes wet/dry away from the controller,
    // and a common LFO takes the rate. The trigger alone is left.
    ASSERT_TRUE(Set(0, 12, 1));  // AUTOFADE wet/dry: no wet/dry modulation
    ASSERT_TRUE(Set(0, 20, 1));  // common LFO: no rate modulation
    Forget();
    Modulate(0, 3, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 23, {0})}));

    // Turning the level back on rebuilds the mix from stored values: base 50 in words 10 and 11,
    // and the distance to 50 + 10 in the fade words.
    Level(0, 1);
    EXPECT_EQ(Transfers(), (Log{At(0, 10, {FXCalcWetGain(50)}), At(0, 11, {FXCalcDryGain(50)}),
                                At(0, 18, {FXCalcWetGain(60) - FXCalcWetGain(50)}),
                                At(0, 19, {FXCalcDryGain(60) - FXCalcDryGain(50)})}));
    // The fade words must go to 0 as well; a leftover difference would be added to the silent mix
    // and bring the effect back.
    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 10, {0}), At(0, 11, {FS}), At(0, 18, {0}), At(0, 19, {0})}));
}

// ---------------------------------------------------------------------------
// Stereo Tremolo and St. Env. Tremolo.

TEST_F(TremoloModules, TremoloWaveformsAndModulation)
{
    Load(44, 6);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"up", 0, 3, {At(6, 0, {0}), At(6, 1, {0}), At(6, 2, {0}), At(6, 3, {FS}), At(6, 4, {0})}},
        {"down", 0, 4, {At(6, 0, {0}), At(6, 1, {0}), At(6, 2, {0}), At(6, 3, {0}), At(6, 4, {FS})}},
        {"shape +100", 1, 100, {At(6, 5, {FS})}},
        {"LFO 0.50 Hz", 3, 25, {At(6, 7, {kRate050Hz})}},
        {"wet 50", 14, 50, {At(6, 9, {1073741823})}},
    };
    // clang-format on
    ExpectSets(6, rows);
    const char* const names[] = {"Triangle", "Sine", "Vintage", "Up", "Down"};
    for (int32_t v = 0; v < 5; ++v) EXPECT_EQ(Text(6, 0, v), names[v]);

    ASSERT_TRUE(Set(6, 12, 2));
    ASSERT_TRUE(Set(6, 13, -100));
    ASSERT_TRUE(Set(6, 15, 2));
    ASSERT_TRUE(Set(6, 16, 30));
    Forget();
    // The depth sum of -60 is raised to 0. Wet reaches 80, which is 0.8 of full scale, and no dry
    // word follows it in this module.
    Modulate(6, 2, 127);  // depth 40 - 100 raised to 0; wet 50 + 30
    EXPECT_EQ(Transfers(), (Log{At(6, 8, {0}), At(6, 9, {1717986917})}));

    ASSERT_TRUE(Set(6, 6, 1));  // MIDI Sync on, BPM "MIDI"
    EXPECT_EQ(Value(6, 10), 1);
    Forget();
    // The BPM parameter stands at "MIDI", so a host tempo event reaches the rate at once, with no
    // parameter change. The cell keeps the tempo in hundredths, 110 as 11000.
    SendTempo(110);
    ASSERT_EQ(Transfers().size(), 1u);
    EXPECT_EQ(Transfers()[0].address, 6 * 160 + 7);
    EXPECT_EQ(FXTempoStereoTremolo.Get(), 11000);
}

TEST_F(TremoloModules, EnvTremoloWords)
{
    Load(45, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"vintage: the waveform words one at a time", 2, 2,
         {At(0, 0, {0}), At(0, 1, {0}), At(0, 2, {FS})}},
        {"envelope rate 0", 6, 0, {At(0, 6, {65536})}},
        {"envelope rate +115: 2 x 115 = 20.00 Hz", 6, 115, {At(0, 6, {FXCalcRateCoef(2000)})}},
        {"envelope rate -1: -0.04 Hz", 6, -1, {At(0, 6, {FXCalcRateCoef(-4)})}},
        {"LFO 1.00 Hz", 5, 50, {At(0, 5, {kRate1Hz})}},
        {"envelope shape -100", 1, -100, {At(0, 10, {-FS})}},
        {"wet 0", 9, 0, {At(0, 11, {0})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    EXPECT_EQ(Text(0, 2, 1), "Sine");
    ExpectTyped(0, {{"-6", 6, -85}, {"1", 6, 25}});
    // The last table row left wet at 0; it goes back to 100 so that the amount of -100 has
    // something to take away.
    ASSERT_TRUE(Set(0, 9, 100));
    ASSERT_TRUE(Set(0, 10, 1));
    ASSERT_TRUE(Set(0, 11, -100));
    Forget();
    Modulate(0, 1, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {0})}));
}

// ---------------------------------------------------------------------------
// Stereo Auto Pan.

TEST_F(TremoloModules, AutoPanPhaseAndModulation)
{
    Load(46, 2);
    // The phase is phase x FS / 18 - 0x80000000, kept modulo 2^32: +18 gives -1, and -18 wraps
    // round to 1, so the two ends lie two units apart. The waveform pair goes out as one transfer
    // of two words, where the tremolo sends one word at a time.
    const std::vector<SetCase> rows = {
        {"phase 0", 2, 0, {At(2, 3, {INT32_MIN})}},
        {"phase 18", 2, 18, {At(2, 3, {-1})}},
        {"phase -18", 2, -18, {At(2, 3, {1})}},
        {"waveform triangle: word 1 full, one batch", 0, 0, {At(2, 0, {0, FS})}},
        {"depth 0", 11, 0, {At(2, 5, {0})}},
    };
    ExpectSets(2, rows);
    ExpectTyped(2, {{"90", 2, 9}, {"-180", 2, -18}});

    ASSERT_TRUE(Set(2, 12, 5));
    ASSERT_TRUE(Set(2, 13, 100));
    ASSERT_TRUE(Set(2, 15, 5));
    ASSERT_TRUE(Set(2, 16, -100));
    Forget();
    // Wet starts from its default of 100 and falls to 0, while the dry word rises to full scale to
    // match. Depth starts from the 0 set in the last table row.
    Modulate(2, 5, 127);  // depth 0 + 100; wet 100 - 100, the dry word full
    EXPECT_EQ(Transfers(), (Log{At(2, 5, {FS}), At(2, 7, {0}), At(2, 8, {FS})}));
    Level(2, 0);
    EXPECT_EQ(Transfers(), (Log{At(2, 7, {0}), At(2, 8, {FS})}));
}

// ---------------------------------------------------------------------------
// St. Phaser + Trml.

TEST_F(TremoloModules, PhaserTremoloTypePhase)
{
    // w1 to w3 are the values expected in words 1 to 3, which depend on type and phase together.
    struct Row {
        const char* name;
        int32_t type, phase;
        int32_t w1, w2, w3;
    };
    // Word 2 is the angle / 180 x 2^31. Types 1 and 4 start at 45 degrees and the other types
    // shown at 90, with 90 more per phase step: type 4 at phase -1 is 45 - 90 = -45, or
    // -536870912. At 180 degrees the value no longer fits as a positive number and becomes
    // INT32_MIN, and 225 gives the same. Word 1 is full for types 4 and 5.
    const Row rows[] = {
        {"type 1, phase 0: 45 degrees", 1, 0, 0, 536870912, 1073741824},
        {"type 1, phase 2: 225 degrees is out of range", 1, 2, 0, INT32_MIN, 1073741824},
        {"type 0, phase 1: 180 degrees", 0, 1, 0, INT32_MIN, 0},
        {"type 0, phase 0: 90 degrees", 0, 0, 0, 1073741824, 0},
        {"type 2, phase -2: -90 degrees", 2, -2, 0, -1073741824, INT32_MIN},
        {"type 4, phase -1: -45 degrees", 4, -1, FS, -536870912, 1073741824},
        {"type 5, phase -1: 0 degrees", 5, -1, FS, 0, INT32_MIN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reloading restores the defaults, so no row depends on the type or phase of the row
        // before it.
        Load(47, 3);
        ASSERT_TRUE(Set(3, 1, row.phase));
        // Setting the phase also belongs to the preparation; only the transfer caused by the type
        // change is compared.
        Forget();
        ASSERT_TRUE(Set(3, 0, row.type));
        // One batch: words 1-3 in one transfer.
        EXPECT_EQ(Transfers(), (Log{At(3, 1, {row.w1, row.w2, row.w3})}));
    }
}

TEST_F(TremoloModules, PhaserTremoloWordsAndTexts)
{
    Load(47, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"depth 50: 2 x 50", 11, 50, {At(0, 5, {FXCalcDepthCoef(100)})}},
        {"resonance -50", 14, -50, {At(0, 6, {-FS})}},
        {"resonance 1", 14, 1, {At(0, 6, {42949672})}},
        {"phaser wet/dry -25", 15, -25,
         {At(0, 7, {FXCalcWetGain(-50)}), At(0, 8, {FXCalcDryGain(-50)})}},
        {"tremolo shape -25", 16, -25, {At(0, 9, {-1073741823})}},
        {"tremolo depth 0", 17, 0, {At(0, 10, {0})}},
        {"manual 100", 10, 100, {At(0, 4, {FS})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    // The texts show doubled values. In the wet/dry text the second number is 100 minus the size
    // of the first, so -40 reads "-80: 20"; 0 and both ends have words instead of numbers.
    struct TextRow {
        int32_t param, value;
        const char* text;
    };
    // clang-format off
    const TextRow texts[] = {
        {15, -25, "-50: 50"}, {15, 0, "Dry"},    {15, 50, "Wet"},   {15, -50, "-Wet"},
        {15, 10, "20: 80"},   {15, -40, "-80: 20"}, {11, 15, "30"},  {17, 50, "100"},
        {13, -50, "-100"},    {19, 3, "+6"},     {14, 0, "+0"},     {16, -1, "-2"},
        {1, -2, "-180"},      {1, 1, "+90"},     {0, 0, "Phs - Trml"}, {0, 5, "Phs LR - Trml LR"},
        {0, 3, "Phs LR - Trml"}, {0, 4, "Phs LR - Trml Spin"}, {0, 2, "Phs - Trml LR"},
    };
    // clang-format on
    for (const TextRow& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(Text(0, t.param, t.value), t.text);
    }
    // Parsing halves the typed number and drops the remainder, so "7" becomes 3, which would show
    // as 6. Phase is the exception, with 90 degrees to a step.
    ExpectTyped(0, {{"30", 11, 15},
                    {"-100", 13, -50},
                    {"40", 14, 20},
                    {"-50", 15, -25},
                    {"7", 16, 3},
                    {"100", 17, 50},
                    {"-20", 19, -10},
                    {"-90", 1, -1},
                    {"180", 1, 2},
                    {"0.5", 2, 25}});

    // Bases and amounts are picked so that the sums pass both limits: depth goes over 50 at the
    // top and tremolo depth falls below 0.
    ASSERT_TRUE(Set(0, 11, 40));
    ASSERT_TRUE(Set(0, 12, 4));
    ASSERT_TRUE(Set(0, 13, 50));
    ASSERT_TRUE(Set(0, 17, 10));
    ASSERT_TRUE(Set(0, 18, 4));
    ASSERT_TRUE(Set(0, 19, -20));
    ASSERT_TRUE(Set(0, 21, 4));
    ASSERT_TRUE(Set(0, 22, -40));
    Forget();
    // Limits apply to the stored half values, before doubling: depth stops at 50 and is sent as
    // 100. Wet starts from its default 100, and 100 - 40 = 60 is 0.6 of full scale.
    Modulate(0, 4, 127);  // depth 40 + 50 limited to 50; tremolo 10 - 20 raised to 0; wet 60
    EXPECT_EQ(Transfers(),
              (Log{At(0, 5, {FXCalcDepthCoef(100)}), At(0, 10, {0}), At(0, 11, {1288490188})}));
    // Half travel still reaches the depth limit: 50 x 64 / 127 is 25, and 40 + 25 = 65 is cut to
    // 50, so the depth word is the same as at full travel.
    Modulate(0, 4, 64);  // depth 40 + 25; tremolo 10 - 10
    const Log log = Transfers();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], At(0, 5, {FXCalcDepthCoef(100)}));
    Level(0, 0);
    // This module sends no dry word with its overall wet level, so level 0 takes a single
    // transfer.
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {0})}));
}

}  // namespace
