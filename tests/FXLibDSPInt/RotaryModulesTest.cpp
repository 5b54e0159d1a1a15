// The rotary speaker and organ vibrato/chorus modules: Rotary Speaker,
// Rotary SpeakerOD and Organ Vib/Chorus. Default blocks in DSP slots 0, 1,
// 2, 3, 5 and 6, the speed writers' word orders, the per-slot switches
// under parameters and modulation (the later one winning), the overdrive
// tone with its 24-bit sign fold, the speaker-simulator batches, and the
// organ's mix, depth and preset writers with the preset step of unipolar
// and bipolar sources.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXRotary.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

// Full scale. Where two words cross-fade, the tables give the second as FS minus the first, so the
// pair adds up to exactly full scale.
constexpr int32_t FS = 0x7fffffff;
// The shared address-pair functions change program entries for DSP slots 5 and 6 but not for slot
// 4, so the list has slots on both sides of that choice.
constexpr int16_t kSlots[] = {0, 1, 2, 3, 5, 6};

class RotaryModules : public fxtest::ModuleHarness {};

// The speaker simulator's tables as the words take them (value x 4).
std::vector<int32_t> Times4(std::vector<uint32_t> values)
{
    std::vector<int32_t> out;
    // Shifting the unsigned value drops its two top bits, and the cast turns the result into the
    // signed word: 0xfff78300 becomes 0xffde0c00, a negative number.
    for (uint32_t v : values) out.push_back(static_cast<int32_t>(v << 2));
    return out;
}
// Table A goes to words 1 to 16 and table B to words 18 to 33, with the gains in words 0 and 17 in
// front of them.
const std::vector<int32_t> kTableAOn =
    Times4({0x87c00, 0, 0xfff78300, 0x377b00, 0xffe48000, 0x4a100, 0, 0xfffb5e00, 0x3e0000,
            0xffe18d00, 0x200000, 0, 0, 0, 0, 0x5da00000});
const std::vector<int32_t> kTableBOn =
    Times4({0x17b600, 0xffd11e00, 0x17b600, 0x3e1400, 0xffe1cb00, 0x1c800, 0x1c800, 0, 0x1dd400, 0,
            0x200000, 0, 0, 0, 0, 0x2d5c0000});
const std::vector<int32_t> kTableAOff =
    Times4({0x105e00, 0, 0xffefa100, 0x2d3e00, 0xfff0bf00, 0xb2900, 0, 0xfff4d600, 0x248800,
            0xffedcd00, 0x86b00, 0, 0xfff79400, 0x3cf400, 0xffe2ae00, 0xb4560000});
const std::vector<int32_t> kTableBOff =
    Times4({0x6c00, 0xd900, 0x6c00, 0x3b4400, 0xffe46800, 0x1a00, 0x3500, 0x1a00, 0x39cf00,
            0xffe5df00, 0x1100, 0x2200, 0x1100, 0x3df800, 0xffe1af00, 0x3a140000});

// The overdrive tone's words 88-92: the band's coefficients 3, 4, 5, 1, 2,
// each a signed 24-bit value doubled.
std::vector<int32_t> ToneWords(int32_t tone)
{
    FXFilterDesign design;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(design.Setup(2 * tone, 10, 7, 15, 1));
    std::vector<int32_t> out;
    for (int32_t n : {3, 4, 5, 1, 2}) {
        // The list counts the coefficients from 1, hence n - 1. The mask keeps 24 bits, and values
        // above 0x7fffff are negative: 0xffffff folds to -1 and gives the word -2.
        int32_t v = design.out[n - 1].main & 0xffffff;
        if (v > 0x7fffff) v -= 0x1000000;
        out.push_back(2 * v);
    }
    return out;
}

// Slow speeds with horn acceleration 52 and rotor acceleration 50.
constexpr int32_t kRotorSlowAccel = 124 << 8;  // 50 x 120 / 100 + 64
constexpr int32_t kHornSlowAccel = 665 << 8;   // 52 x 480 / 100 + 416
// Speed words carry a 16-bit speed in the upper half. 3720 and 3675 are also the speeds from which
// the continuous speed controller starts.
constexpr int32_t kRotorSlow = 3720 << 16;
constexpr int32_t kHornSlow = 3675 << 16;
constexpr int32_t kFast = 32767 << 16;

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(RotaryModules, RotarySpeakerDefaultBlock)
{
    // Words 32 and 34 lie in the middle of their ranges because the mic distance starts at 50:
    // (0x1e000000 + 0x7b000000) / 2 = 1283457024 and (0x28000000 + 0x46000000) / 2 = 922746880.
    const ModuleDefaults d{54,
                           {
                               {27, kRotorSlowAccel},
                               {25, kHornSlowAccel},
                               {26, kRotorSlow},
                               {24, kHornSlow},
                               {30, 2314 << 8},
                               {28, 2461 << 8},
                               {54, FS},
                               {55, FS},         // balance 50
                               {53, 858993459},  // 0x4ccccccc - 50 x 0x33333333 / 100
                               {32, 1283457024},
                               {31, FS - 1283457024},
                               {34, 922746880},
                               {33, FS - 922746880},
                               {29, 1073741823},  // spread 50
                               {56, FS},
                               {36, 0, true},
                               {37, 0x8000, true},
                               {44, 112},
                               {45, 144},
                               {47, 128},
                           },
                           {{101, 0, 9}, {102, 0, 9}, {104, 0, 9}},
                           // clang-format off
        {"Rotate", "", "Moment", "Slow", "", "Toggle", "", "50", "1.00", "52", "1.00", "50", "50",
         "50", "Wet", "", "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

// The speeds, ratios and mic spread match the Rotary Speaker's at other word numbers. Word 47 has
// half the value of word 32 there: 1283457024 / 2 = 641728512. Gain and level follow a square, so
// 30 gives 9 % of the value at 100.
TEST_F(RotaryModules, RotarySpeakerODDefaultBlock)
{
    // clang-format off
    std::vector<fxtest::WordExpectation> words = {
        {93, 0},
        {86, 48318382},                        // 30 x 30 x 2^29 / 10000
        {87, 193273528},                       // 30 x 30 x FS / 10000
        {0, 0x6660000}, {17, 0x4090000},       // simulator on
        {39, 0x3800}, {38, kRotorSlowAccel}, {36, kHornSlowAccel}, {37, kRotorSlow},
        {35, kHornSlow},
        {44, 2314 << 8}, {42, 2461 << 8},
        {77, FS}, {78, FS},
        {47, 641728512}, {46, FS - 641728512},  // (50 x 1560281088 / 100 + 503316480) / 2
        {55, 922746880}, {54, FS - 922746880},
        {45, -528482304},                      // 50 x 0x3effffff / 100 - 0x3effffff
        {43, 1073741823}, {73, FS}, {74, 0}, {75, 0}, {76, FS},
        {79, FXCalcWetGain(100)}, {80, FXCalcDryGain(100)},
        {57, 0, true}, {58, 0x8000, true},
    };
    // clang-format on
    const std::vector<int32_t> tone = ToneWords(5);
    for (int32_t i = 0; i < 5; ++i) words.push_back({88 + i, tone[static_cast<size_t>(i)]});
    for (int32_t i = 0; i < 16; ++i) {
        words.push_back({1 + i, kTableAOn[static_cast<size_t>(i)]});
        words.push_back({18 + i, kTableBOn[static_cast<size_t>(i)]});
    }
    // Entries 228-231 lie beyond the image: no program entry changes, even
    // in DSP slots 5 and 6.
    const ModuleDefaults d{164,
                           words,
                           {},
                           // clang-format off
                           {"Off", "", "Moment", "30", "30", "5", "On", "Rotate", "", "Moment",
                            "Slow", "", "Toggle", "", "50", "1.00", "52", "1.00", "50", "50", "50",
                            "Wet", "", "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(RotaryModules, OrganDefaultBlock)
{
    // Preset "V1" is pure vibrato, so word 2 is full scale and word 3 is 0. The custom speed 7.00
    // is shown as text but not used: it would give 2447 << 8 = 626432, while word 4 holds the
    // preset speed.
    const ModuleDefaults d{53,
                           {
                               {0, FS},
                               {4, 627048},  // preset speed
                               {2, FS},
                               {3, 0},  // "V1": vibrato
                               {6, -503316},
                               {7, -251658},
                               {5, 10},  // depth 25
                               {1, FS},
                               {20, 0, true},
                           },
                           {{68, 0xfc00, 0}, {69, 0x1000, 0}, {71, 0xf000, 0}},
                           {"100", "Preset", "V1", "", "+0", "Vibrato", "", "+0", "25", "", "+0",
                            "7.00", "", "+0.00", "Wet", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

// ---------------------------------------------------------------------------
// Rotary Speaker.

TEST_F(RotaryModules, RotarySpeakerSpeedWordsInOrder)
{
    // The rows run in order on one unit and build on each other: "fast" still carries acceleration
    // 100 for rotor and horn. A change of switch, speed or acceleration sends four words again,
    // accelerations before speeds. While stopped, the rotor acceleration has a smaller scale: 50
    // gives 52 and 100 gives 72, which fits 32 + 40 x value / 100.
    Load(54, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"stop: the stop scales, speeds 0", 0, 1,
         {At(0, 27, {52 << 8}), At(0, 25, {195 << 8}), At(0, 26, {0}), At(0, 24, {0})}},
        {"rotor acceleration 100 while stopped", 7, 100,
         {At(0, 27, {72 << 8}), At(0, 25, {195 << 8}), At(0, 26, {0}), At(0, 24, {0})}},
        {"rotate", 0, 0,
         {At(0, 27, {184 << 8}), At(0, 25, {kHornSlowAccel}), At(0, 26, {kRotorSlow}),
          At(0, 24, {kHornSlow})}},
        {"horn acceleration 100", 9, 100,
         {At(0, 27, {184 << 8}), At(0, 25, {896 << 8}), At(0, 26, {kRotorSlow}),
          At(0, 24, {kHornSlow})}},
        {"fast", 3, 1,
         {At(0, 27, {184 << 8}), At(0, 25, {896 << 8}), At(0, 26, {kFast}), At(0, 24, {kFast})}},
        {"mic distance 0", 12, 0,
         {At(0, 53, {0x4ccccccc}), At(0, 32, {0x1e000000}), At(0, 31, {FS - 0x1e000000}),
          At(0, 34, {0x28000000}), At(0, 33, {FS - 0x28000000})}},
        {"mic distance 100", 12, 100,
         {At(0, 53, {0x4ccccccc - 0x33333333}), At(0, 32, {0x7b000000}),
          At(0, 31, {FS - 0x7b000000}), At(0, 34, {0x46000000}), At(0, 33, {FS - 0x46000000})}},
        {"wet 50", 14, 50, {At(0, 56, {1073741823})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    EXPECT_EQ(Text(0, 0, 1), "Stop");
    EXPECT_EQ(Text(0, 3, 1), "Fast");
}

TEST_F(RotaryModules, SwitchesFollowTheLaterChangePerSlot)
{
    Load(54, 0);
    Load(54, 1);
    ASSERT_TRUE(Set(0, 1, 5));  // mode source, "Moment"
    ASSERT_TRUE(Set(1, 1, 5));
    // A modulation event stops slot 0 only.
    Modulate(0, 5, 127);
    EXPECT_EQ(Transfers(),
              (Log{At(0, 27, {52 << 8}), At(0, 25, {195 << 8}), At(0, 26, {0}), At(0, 24, {0})}));
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 0));
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 1));
    // Parameter 7 is set to the value it already has, just to make slot 1 send its speed words
    // again; the third of them, word 26, must still be the slow speed and not 0.
    ASSERT_TRUE(Set(1, 7, 50));  // slot 1 still rotates
    EXPECT_EQ(Transfers()[2], At(1, 26, {kRotorSlow}));
    // The later parameter change wins over the event.
    ASSERT_TRUE(Set(0, 0, 0));
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 0));
    // And a later event wins over the parameter: "Moment" holds from 64.
    Modulate(0, 5, 64);
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 0));
    Modulate(0, 5, 63);
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 0));

    // "Toggle" on the speed switch: each rise through 64 flips it.
    ASSERT_TRUE(Set(0, 4, 6));
    ASSERT_TRUE(Set(0, 5, 0));
    // The 0 comes first to store a low level. Without it the following 127 would be the first rise
    // after loading, which flips nothing.
    Modulate(0, 6, 0);
    Modulate(0, 6, 127);
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchFast, 0));
    EXPECT_EQ(Word(0, 26), kFast);
    Modulate(0, 6, 100);  // no new rise
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchFast, 0));
    Modulate(0, 6, 10);
    Modulate(0, 6, 90);
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchFast, 0));
    EXPECT_EQ(Word(0, 26), kRotorSlow);

    // The continuous speed controller writes words 26 and 24, then the wet
    // pair follows.
    ASSERT_TRUE(Set(0, 6, 7));
    // Source 7 now drives both the speed and the wet level. Amount -100 at 127 takes away the
    // whole wet level of 100, hence 0 in word 56.
    ASSERT_TRUE(Set(0, 15, 7));
    ASSERT_TRUE(Set(0, 16, -100));
    Modulate(0, 7, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 26, {kFast}), At(0, 24, {kFast}), At(0, 56, {0})}));
    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 56, {0})}));
}

// Units beyond the eight of the harness (DSP slot 8) keep a switch state of
// their own; a unit without a DSP slot (-1) changes no state and no word.
TEST(RotarySwitchSlots, SlotEightAndNoSlot)
{
    // This test has no fixture, so it resets the shared switch state itself, here and at the end.
    FXResetModuleState();
    const FXEffectDesc* desc = FXEffectTable[54];
    ASSERT_NE(desc, nullptr);
    for (int16_t slot : {int16_t{8}, int16_t{-1}}) {
        SCOPED_TRACE(slot);
        FXCoefImage image;
        // In a held batch the words are marked but not sent, so the test needs no DSP.
        image.BeginBatch(true);
        FXParamHandlerArgs args;
        args.unit = 0;
        args.dspSlot = slot;
        args.image = &image;
        args.param = 0;
        args.value = 1;  // "Stop"
        EXPECT_EQ(desc->params[0]->spec->handler(FXCmdApply, args), 0);
        EXPECT_EQ(FXRotarySwitchState::IsSet(FXRotarySwitchStop, slot), slot == 8);
        EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 0));
        FXModulationArgs mod;
        mod.image = &image;
        mod.dspSlot = slot;
        mod.enabled = 1;
        // A unit without a block reads Src 0 and "Toggle": a rise through 64
        // flips the switch of slot 8 back.
        mod.source = 0;
        // 0 then 127 makes one rise through 64, which clears the stop flag that the parameter set.
        // For slot -1 there is no flag, so the check stays false throughout.
        mod.value = 0;
        desc->modulation(mod);
        mod.value = 127;
        desc->modulation(mod);
        EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, slot));
    }
    FXResetModuleState();
}

// ---------------------------------------------------------------------------
// Rotary SpeakerOD.

TEST_F(RotaryModules, RotarySpeakerODWords)
{
    // Word 39 goes out before the speeds: 0x3800 for slow rotation, 0x2300 when fast or stopped.
    // When the simulator is switched, the gains in words 0 and 17 are zeroed first and set again
    // after both tables. The mic distance rows are the ends of the default block's formula:
    // 503316480 / 2 = 251658240 and (1560281088 + 503316480) / 2 = 1031798784.
    Load(164, 2);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"fast: mode word 0x2300 first", 10, 1,
         {At(2, 39, {0x2300}), At(2, 38, {kRotorSlowAccel}), At(2, 36, {kHornSlowAccel}),
          At(2, 37, {kFast}), At(2, 35, {kFast})}},
        {"slow again: 0x3800", 10, 0,
         {At(2, 39, {0x3800}), At(2, 38, {kRotorSlowAccel}), At(2, 36, {kHornSlowAccel}),
          At(2, 37, {kRotorSlow}), At(2, 35, {kHornSlow})}},
        {"stop: 0x2300", 7, 1,
         {At(2, 39, {0x2300}), At(2, 38, {52 << 8}), At(2, 36, {195 << 8}), At(2, 37, {0}),
          At(2, 35, {0})}},
        {"overdrive on", 0, 1, {At(2, 93, {FS})}},
        {"gain 100: 2^29", 3, 100, {At(2, 86, {0x20000000})}},
        {"level 100", 4, 100, {At(2, 87, {FS})}},
        {"tone 0, one batch", 5, 0, {At(2, 88, ToneWords(0))}},
        {"tone 15, one batch", 5, 15, {At(2, 88, ToneWords(15))}},
        {"speaker simulator off: gains cleared, two table batches, gains", 6, 0,
         {At(2, 0, {0}), At(2, 17, {0}), At(2, 1, kTableAOff), At(2, 18, kTableBOff),
          At(2, 0, {0x8120000}), At(2, 17, {0x4090000})}},
        {"mic distance 0", 19, 0,
         {At(2, 47, {251658240}), At(2, 46, {FS - 251658240}), At(2, 55, {671088640}),
          At(2, 54, {FS - 671088640}), At(2, 45, {-0x3effffff})}},
        {"mic distance 100", 19, 100,
         {At(2, 47, {1031798784}), At(2, 46, {FS - 1031798784}), At(2, 55, {1174405120}),
          At(2, 54, {FS - 1174405120}), At(2, 45, {0})}},
    };
    // clang-format on
    ExpectSets(2, rows);
    EXPECT_EQ(Text(2, 0, 1), "On");
    EXPECT_EQ(Text(2, 0, 0), "Off");

    // The overdrive switch under its source ("Moment"), then the wet/dry pair.
    ASSERT_TRUE(Set(2, 22, 11));
    // Amount -50 at value 10 gives -50 x 10 / 127 = -3, cut towards 0, so the wet level is 97.
    // Value 10 also lies under 64 and clears the overdrive that the table above had switched on.
    ASSERT_TRUE(Set(2, 23, -50));
    Modulate(2, 11, 10);
    EXPECT_EQ(Transfers(), (Log{At(2, 93, {0}), At(2, 79, {FXCalcWetGain(97)}),
                                At(2, 80, {FXCalcDryGain(97)})}));
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchOverdrive, 2));
    Level(2, 0);
    EXPECT_EQ(Transfers(), (Log{At(2, 79, {0}), At(2, 80, {FS})}));
}

TEST(OverdriveTone, SignFoldOfTheTopBit)
{
    // A 24-bit coefficient of 0x800000 is -0x800000 before doubling.
    for (int32_t tone = 0; tone <= 15; ++tone) {
        SCOPED_TRACE(tone);
        FXFilterDesign design;
        ASSERT_TRUE(design.Setup(2 * tone, 10, 7, 15, 1));
        const std::vector<int32_t> words = ToneWords(tone);
        // Doubling a signed 24-bit value gives an even number from -0x1000000 to 0xfffffe. A top
        // bit left unfolded would break the upper bound, since 2 x 0x800000 is 0x1000000.
        for (int32_t w : words) {
            EXPECT_EQ(w % 2, 0);
            EXPECT_GE(w, -0x1000000);
            EXPECT_LT(w, 0x1000000);
        }
    }
    // ToneWords folds with its own arithmetic; these two lines check the library's function on
    // both sides of the sign change.
    EXPECT_EQ(FXPairWord(0x800000, 1), -0x1000000);
    EXPECT_EQ(FXPairWord(0x7fffff, 1), 0xfffffe);
}

// ---------------------------------------------------------------------------
// Organ Vib/Chorus.

TEST_F(RotaryModules, OrganCustomWriters)
{
    // The rows build on each other. The stored mix 50 first shows when custom mode is switched on:
    // word 2 is halfway from FS to 0x63333332, which is 1905891736, and word 3 is half of FS. The
    // custom speed is (f x 32768 / 9375 + 1) << 8 with f in hundredths of a hertz: 100 gives 349 +
    // 1, and 350 << 8 = 89600. Preset 3 is stored in custom mode without a transfer and takes
    // effect when preset mode returns.
    Load(53, 3);
    ASSERT_TRUE(Set(3, 5, 50));  // preset mode: custom mix stored only
    EXPECT_TRUE(Transfers().empty());
    // clang-format off
    const std::vector<SetCase> rows = {
        {"custom mode: mix, depth, speed", 1, 1,
         {At(3, 2, {1905891736}), At(3, 3, {0x3fffffff}), At(3, 6, {-503316}),
          At(3, 7, {-251658}), At(3, 5, {10}), At(3, 4, {((700 * 32768) / 9375 + 1) << 8})}},
        {"custom depth 30: rows 1 and 2 with f = 5", 8, 30,
         {At(3, 6, {-536870}), At(3, 7, {-276823}), At(3, 5, {12})}},
        {"custom depth 100: the last row", 8, 100,
         {At(3, 6, {-1342177}), At(3, 7, {-1258291}), At(3, 5, {60})}},
        {"custom depth 0", 8, 0, {At(3, 6, {0}), At(3, 7, {0}), At(3, 5, {0})}},
        {"custom mix 100", 5, 100, {At(3, 2, {0x63333332}), At(3, 3, {FS})}},
        {"custom speed 1.00 Hz", 11, 50, {At(3, 4, {89600})}},
        {"preset type stored only", 2, 3, {}},
        {"preset mode: speed, then the preset", 1, 0,
         {At(3, 4, {627048}), At(3, 2, {0x63333332}), At(3, 3, {FS}), At(3, 6, {-671088}),
          At(3, 7, {-377487}), At(3, 5, {20})}},
        {"custom depth stored only", 8, 75, {}},
    };
    // clang-format on
    ExpectSets(3, rows);
    const char* const presets[] = {"V1", "C1", "V2", "C2", "V3", "C3"};
    for (int32_t v = 0; v < 6; ++v) EXPECT_EQ(Text(3, 2, v), presets[v]);
    EXPECT_EQ(Text(3, 1, 1), "Custom");
    EXPECT_EQ(Text(3, 5, 100), "Chorus");
    EXPECT_EQ(Text(3, 5, 30), "30: 70");
    // Typed 7 Hz becomes step 180: steps 160 to 210 run from 5.00 to 10.00 Hz by 0.10 each, and
    // 160 + 20 = 180.
    ExpectTyped(3, {{"7", 11, 180}, {"1", 13, 25}});
}

TEST_F(RotaryModules, OrganPresetStep)
{
    struct Row {
        const char* name;
        int32_t source, amount, value, preset;
        int32_t result;
    };
    // A unipolar source gives value x (|amount| + 1) / 127 steps, a bipolar one (value + 127) x (2
    // x |amount| + 1) / 254 - |amount|. The step is limited to the size of the amount and negated
    // for a negative amount. The sum wraps modulo 6, with 6 added first so that it is not
    // negative: JS X +2 at -128 gives -2, and (1 - 2 + 6) mod 6 = 5.
    const Row rows[] = {
        {"unipolar +5 at 127: (2 + 5 + 6) mod 6", 4, 5, 127, 2, 1},
        {"unipolar +5 at 0", 4, 5, 0, 2, 2},
        {"unipolar -2 at 127: 127 x 3 / 127 = 3, limited to 2, negated", 4, -2, 127, 0, 4},
        {"unipolar +1 at 64: 64 x 2 / 127 = 1", 4, 1, 64, 5, 0},
        {"JS X +2 at 127: 254 x 5 / 254 - 2 = 3, limited to 2", 9, 2, 127, 1, 3},
        {"JS X +2 at 0: 127 x 5 / 254 - 2 = 0", 9, 2, 0, 1, 1},
        {"JS X +2 at -128", 9, 2, -128, 1, 5},
        {"ribbon -1 at 127: 254 x 3 / 254 - 1 = 2, limited, negated", 15, -1, 127, 0, 5},
        {"knob M4 +3 at 127", 20, 3, 127, 4, 1},
        {"knob M1 +3 at 40: 167 x 7 / 254 - 3 = 1", 17, 3, 40, 4, 5},
    };
    // The stepped preset is not stored, so it is checked through the words: result % 2 picks the
    // mix and result / 2 the depth. Result 5 gives 0x63333332 and -1006632.
    const int32_t mixFor[2] = {FS, 0x63333332};
    const int32_t depthFor[3] = {-503316, -671088, -1006632};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(53, 0);
        ASSERT_TRUE(Set(0, 2, row.preset));
        ASSERT_TRUE(Set(0, 3, row.source));
        ASSERT_TRUE(Set(0, 4, row.amount));
        Forget();
        Modulate(0, row.source, row.value);
        const Log log = Transfers();
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log[0], At(0, 2, {mixFor[row.result % 2]}));
        EXPECT_EQ(log[2], At(0, 6, {depthFor[row.result / 2]}));
        EXPECT_EQ(Value(0, 2), row.preset);  // the stored preset stays
    }
    // Custom mode: the source of the preset step does nothing; the custom
    // pairs act, limited to 0..100; the wet pair follows.
    Load(53, 0);
    ASSERT_TRUE(Set(0, 1, 1));
    ASSERT_TRUE(Set(0, 3, 4));
    // One event on source 4 drives three pairs: the mix goes from 0 to 100, the depth from 25 -
    // 100 to the limit 0, and the wet level from 100 to 50, which makes word 1 half of full scale.
    ASSERT_TRUE(Set(0, 6, 4));
    ASSERT_TRUE(Set(0, 7, 100));
    ASSERT_TRUE(Set(0, 9, 4));
    ASSERT_TRUE(Set(0, 10, -100));
    ASSERT_TRUE(Set(0, 15, 4));
    ASSERT_TRUE(Set(0, 16, -50));
    Forget();
    Modulate(0, 4, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {0x63333332}), At(0, 3, {FS}), At(0, 6, {0}),
                                At(0, 7, {0}), At(0, 5, {0}), At(0, 1, {1073741823})}));
}

}  // namespace
