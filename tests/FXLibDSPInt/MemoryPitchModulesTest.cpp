// Scratch, Grain Shifter, Doppler and 2Voice Resonator. Default blocks in
// DSP slots 0, 2, 5 and 6, the scratch position from bipolar and one-sided
// sources, the grain length bounded by the LFO cycle of the image's current
// rate word (also with a rate word of 0 and 255, which sets no bound), the
// Doppler's one-shot arm and LFO Type entries, the resonator's depth,
// pitch, pan and fine words, typed texts and own texts.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::With;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

// The largest positive 32-bit value, used as the full-scale word. Expressions such as FS - 50 *
// 21045339 stay within int32_t: the product is 1052266950 and the result 1095216697.
constexpr int32_t FS = 0x7fffffff;

class MemoryPitchModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// Scratch.

TEST_F(MemoryPitchModules, ScratchDefaultBlock)
{
    // The texts follow parameter order, so "50" is the first Response and "10" the second.
    // Response 50 gives word 7 as (32767 - 16) x 65536 and word 16 as (32767 - 128) x 65536, half
    // the steps that response 100 takes in the next test. Response 10 gives word 9 as (0x7ff7 -
    // 10) x 65536 = 32749 x 65536.
    const ModuleDefaults d{42,
                           {{0, 0x40000000},
                            {1, 0},
                            {2, 0},
                            {3, 0x100},
                            {4, 0},
                            {5, 0x43ff0000},
                            {6, FS},
                            {7, 32751 * 65536},
                            {8, FS - 50 * 21045339},
                            {9, 32749 * 65536},
                            {10, 0xccc0000},
                            {11, 0x6660000},
                            {12, FS},
                            {13, 0},
                            {14, 0},
                            {15, 0x7fc00000},
                            {16, 32639 * 65536},
                            {17, 0},
                            {18, FS},
                            {19, FXCalcWetGain(100)},
                            {20, FXCalcDryGain(100)},
                            {21, 0x7f800000},
                            {22, 0xffff, true},
                            {23, 0, true},
                            {24, 0xffff00}},
                           {{69, 0xfc00, 0}, {71, 0xfc00, 0}},
                           {"", "50", "Input", "", "50", "10", "Always On", "Wet", "", "+0"}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(MemoryPitchModules, ScratchWordsAndPositions)
{
    // The rows below run in order on this one loaded slot, so each starts from the values that the
    // rows before it left.
    Load(42, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"response 100", 1, 100, {At(0, 7, {(32767 - 32) * 65536}), At(0, 16, {(32767 - 256) * 65536})}},
        {"response 0", 1, 0, {At(0, 7, {0x7fff0000}), At(0, 16, {0x7fff0000})}},
        {"envelope D-mod: one batch", 2, 0, {At(0, 12, {0, FS})}},
        {"threshold 100", 4, 100, {At(0, 8, {FS - 2104533900})}},
        {"envelope response 39", 5, 39, {At(0, 9, {(0x7ff7 - 39) * 65536})}},
        {"envelope response 40", 5, 40, {At(0, 9, {(0x7fcf - 120) * 65536})}},
        {"direct mix always off", 6, 1, {At(0, 18, {0}), At(0, 17, {0})}},
        {"cross fade", 6, 2, {At(0, 18, {0}), At(0, 17, {FS})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    struct Row {
        const char* name;
        int32_t source, value, word;
    };
    // The joystick moves away from the centre word 1073741824 on both sides, with divisor 128
    // below zero and 127 above it. For the knob the fraction is dropped after the subtraction:
    // 532643581.98 becomes 532643581, while an integer division first would give 532643582.
    const Row positions[] = {
        {"JS X at -64", 9, -64, 1610612735},  // 64 x 1073741823 / 128, truncated
        {"JS X at +127", 9, 127, 0},
        {"JS X at 0", 9, 0, 1073741824},
        {"JS X at -128", 9, -128, 2147483647},
        {"knob M1 at 64", 17, 64, 532643581},  // 1073741824 - 64 x 1073741824 / 127
        {"velocity at 127", 2, 127, 0},
        {"velocity at 0", 2, 0, FS},
    };
    for (const Row& r : positions) {
        SCOPED_TRACE(r.name);
        // The source has to be chosen before Forget, so that transfers caused by the choice do not
        // count as results of the modulation.
        ASSERT_TRUE(Set(0, 0, r.source));
        Forget();
        Modulate(0, r.source, r.value);
        // Comparing the whole log also proves that no word besides 5 was sent. The test counts on
        // Transfers() leaving the log empty, because the next Modulate follows without a Forget.
        EXPECT_EQ(Transfers(), (Log{At(0, 5, {r.word})}));
    }
    // The trigger source (1 by default).
    Modulate(0, 1, 63);
    // 63 and 64 are the two sides of the switching point: 63 still gives 0 and 64 gives full
    // scale. The loop left the scratch position on source 2, so source 1 moves the trigger word
    // alone.
    EXPECT_EQ(Transfers(), (Log{At(0, 14, {0})}));
    Modulate(0, 1, 64);
    EXPECT_EQ(Transfers(), (Log{At(0, 14, {FS})}));
    EXPECT_EQ(Text(0, 6, 2), "Cross Fade");
    EXPECT_EQ(Text(0, 2, 0), "D-mod");
}

// ---------------------------------------------------------------------------
// Grain Shifter.

// The grain of duration d at the rate word w, worked by hand.
int32_t GrainAt(int32_t w, int32_t d)
{
    // The product is built in 64 bits and the division truncates. Duration 35 gives (1225 + 10) x
    // 9600 / 10000 = 1185, and duration 0 still gives 9 because of the added 10.
    const int64_t g = (int64_t{d} * d + 10) * 9600 / 10000;
    // The low eight bits of the rate word are dropped, so every word from 0 to 255 ends as divisor
    // 0 and must leave before the division below.
    const int64_t divisor = w >> 8;
    if (divisor == 0) return static_cast<int32_t>(g);
    // The bound is 2^32 / divisor. Word 0x10000000 has divisor 0x100000, giving 4096, less than
    // the 9609 of duration 100. Word 256 has divisor 1, and the bound of 2^32 is out of reach. The
    // cast fits because the smaller value is taken first.
    return static_cast<int32_t>(std::min<int64_t>(g, (int64_t{1} << 32) / divisor));
}

TEST_F(MemoryPitchModules, GrainShifterDefaultBlock)
{
    // 190 is the default of the LFO rate parameter. The word serves twice below, as word 4 itself
    // and as the bound on the grain in word 3.
    const int32_t rate = FXCalcRateCoef(FXLfoIndexToFreq(190));
    const ModuleDefaults d{43,
                           {{0, FS},
                            {1, FXCalcWetGain(100)},
                            {2, FXCalcDryGain(100)},
                            {3, GrainAt(rate, 35)},
                            {4, rate},
                            {5, 0},
                            {6, 0, true},
                            {7, 0x8000, true},
                            {8, 0x7eb85100},
                            {9, 0x40003200},
                            {10, 1},
                            {11, 0x7f800000}},
                           {{74, 0xfc00, 0},
                            {76, 0xfc00, 0},
                            {25, 0, 1 << 8, false},
                            {21, 0, 0, false, 4},
                            {24, 0, 5, false},
                            {20, 1, 1u << 30, false}},
                           // clang-format off
        {"Wet", "", "+0", FXLfoTypeNames[0], "+0", "8.00", "", "+4.00", "Off",
         "MIDI", FXNoteLengthNames[4], "x1", "", "35", "", "-20", ""}};
    // clang-format on
    EXPECT_EQ(GrainAt(rate, 35), 1185);
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(MemoryPitchModules, GrainLengthBoundByTheLfoCycle)
{
    Load(43, 0);
    // A reference to the live image lets the test plant rate words directly, including values such
    // as 0 and 255, without going through the rate parameter.
    FXCoefImage& image = Slot(0).Image();
    struct Row {
        const char* name;
        int32_t rateWord, duration, grain;
    };
    // The first two rows copy coef[4] while it still holds the loaded default. The loop overwrites
    // that word, so reading it there instead would give the previous row's rate.
    const Row rows[] = {
        {"duration 100 at the default rate", image.coef[4], 100, GrainAt(image.coef[4], 100)},
        {"duration 0", image.coef[4], 0, 9},
        {"a rate word of 0 sets no bound", 0, 100, 9609},
        {"a rate word of 255 sets no bound", 255, 100, 9609},
        {"a rate word of 256: a cycle of 2^32", 256, 100, 9609},
        {"a fast LFO bounds the grain", 0x10000000, 100, 4096},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rate must be planted before the duration is set, since setting the duration is what
        // recomputes word 3. Several rows repeat duration 100 with another rate, so an unchanged
        // value has to be applied again too.
        image.coef[4] = r.rateWord;
        ASSERT_TRUE(Set(0, 13, r.duration));
        EXPECT_EQ(Word(0, 3), r.grain);
    }
    // The duration pair (source 9, -20) and the restart trigger.
    image.coef[4] = 0;
    ASSERT_TRUE(Set(0, 13, 50));
    // The LFO rate listens to source 9 by default, like the duration. Moving it to source 30 keeps
    // rate words out of the log that follows.
    ASSERT_TRUE(Set(0, 6, 30));  // the LFO pair elsewhere
    Forget();
    Modulate(0, 9, 127);  // 50 - 20
    // Two writes of word 3 are expected, first the plain length for 50, which is 2409, then the
    // modulated one for 30, which is 873. Rate word 0 leaves both unbounded.
    EXPECT_EQ(Transfers(), (Log{At(0, 3, {GrainAt(0, 50)}), At(0, 3, {GrainAt(0, 30)})}));
    ASSERT_TRUE(Set(0, 12, 4));
    Forget();
    Modulate(0, 4, 100);
    // The restart trigger raises word 5 and then writes the length for the plain duration 50, not
    // the modulated 30.
    EXPECT_EQ(Transfers(), (Log{At(0, 5, {FS}), At(0, 3, {GrainAt(0, 50)})}));
    // Synced to the host tempo: the rate, then the grain.
    ASSERT_TRUE(Set(0, 8, 1));
    // Parameter 16 starts at 0 and the test does not set it, so switching the sync on must have
    // selected the host tempo by itself.
    ASSERT_EQ(Value(0, 16), 1);
    SendTempo(100);
    // The expected rate word comes from the library's own writer, run on a separate image. 3999, 4
    // and 1 are the defaults of BPM, Base Note and Times, and 10000 is the sent tempo of 100 in
    // hundredths.
    const auto synced =
        WriterWords([](FXCoefImage& i) { FXWriteSyncRateCoef(i, 0, 3999, 4, 1, 10000, 4); }, 4, 1);
    const auto log = Transfers();
    // Both the count and the order matter: the grain is bounded by the new rate word, so it has to
    // follow the rate.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], At(0, 4, synced));
    EXPECT_EQ(log[1], At(0, 3, {GrainAt(synced[0], 50)}));
    EXPECT_EQ(FXTempoGrainShifter.Get(), 10000);
}

// ---------------------------------------------------------------------------
// Doppler.

TEST_F(MemoryPitchModules, DopplerDefaultBlock)
{
    // Word 3 is 68 x 65 = 4420 for pitch depth 40, and word 4 is full scale for pan depth +100.
    const ModuleDefaults d{
        41,
        {{0, fxtest::LfoRateWord(10)},
         {1, static_cast<int32_t>(0xf0000000)},
         {2, 0x23ffff00},
         {3, 68 * 65},
         {4, FS},
         {5, FS},
         {6, 0},
         {7, FS},
         {8, FS},
         {10, 0x27ff0000},
         {11, 0, true},
         {12, 0x7f800000},
         {13, 0x7ff80000},
         {14, 0x7f000000},
         {15, 0},
         {16, 0}},
        {{71, 0xfc00, 0}, {73, 0xfc00, 0}, {27, 0, 25 << 8, false}, {24, 0, 0, false, 0}},
        // clang-format off
        {"Loop", "", "0.20", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[9], "x2", "", "40", "",
         "+0", "+100", "", "+0", "Wet", "", "+0", "Off", FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(MemoryPitchModules, DopplerOneShotAndLfoType)
{
    Load(41, 2);
    // The rows form one sequence. The arm in word 15 needs both 1-shot mode and the individual
    // LFO, so the rows approach that state from either side. For pitch depth 100 the word is (9600
    // - 6240) / 7 x 65 = 480 x 65 = 31200.
    const std::vector<SetCase> rows = {
        {"1-shot arms the individual LFO", 0, 1, {At(2, 15, {0x40000000})}},
        {"a common LFO clears the arm and the trigger", 20, 1, {At(2, 15, {0}), At(2, 16, {0})}},
        {"1-shot under a common LFO stays unarmed", 0, 1, {At(2, 15, {0})}},
        {"back to the individual LFO in 1-shot", 20, 0, {At(2, 15, {0x40000000}), At(2, 16, {0})}},
        {"loop", 0, 0, {At(2, 15, {0})}},
        {"individual LFO in loop mode keeps the trigger", 20, 0, {At(2, 15, {0})}},
        {"pitch depth 100", 10, 100, {At(2, 3, {(96 * 100 - 6240) / 7 * 65})}},
        {"pan depth -100", 13, -100, {At(2, 4, {0})}},
    };
    ExpectSets(2, rows);
    ASSERT_TRUE(Set(2, 20, 1));
    // The shift binds tighter than the mask, so this reads the ten bits from bit 19 upwards of the
    // entry's lower word.
    EXPECT_EQ(EntryLower(2, 24) >> 19 & 0x3ff, 343u);
    EXPECT_EQ(EntryLower(2, 27), 1u << 8);
    EXPECT_EQ(EntryLower(2, 25), 65u);
    EXPECT_EQ(Text(2, 0, 1), "1-Shot");
}

TEST_F(MemoryPitchModules, DopplerModulation)
{
    Load(41, 0);
    // Loop mode, individual LFO, no D-mod sync: the trigger source does nothing.
    Modulate(0, 1, 100);
    EXPECT_TRUE(Transfers().empty());
    // 1-shot mode is what makes the trigger source count: the same value 100 that sent nothing in
    // loop mode now writes word 16.
    ASSERT_TRUE(Set(0, 0, 1));
    Forget();
    Modulate(0, 1, 100);
    EXPECT_EQ(Transfers(), (Log{At(0, 16, {0x40000000})}));
    Modulate(0, 1, 10);
    EXPECT_EQ(Transfers(), (Log{At(0, 16, {0})}));
    // Pan depth modulation held at the ends.
    ASSERT_TRUE(Set(0, 14, 3));
    ASSERT_TRUE(Set(0, 15, 50));
    Forget();
    Modulate(0, 3, 127);  // 100 + 50
    // 150 is held at 100, which is full scale. The word follows (depth + 100) / 200 of full scale,
    // so -150 held at -100 gives 0, and -50 gives a quarter, 536870911 after truncation.
    EXPECT_EQ(Transfers(), (Log{At(0, 4, {FS})}));
    ASSERT_TRUE(Set(0, 13, -100));
    Forget();
    Modulate(0, 3, -127);  // -150
    EXPECT_EQ(Transfers(), (Log{At(0, 4, {0})}));
    Modulate(0, 3, 127);  // -50
    EXPECT_EQ(Transfers(), (Log{At(0, 4, {536870911})}));
}

// ---------------------------------------------------------------------------
// 2Voice Resonator.

std::vector<int32_t> Pitch(int32_t note, int32_t fine, int32_t a, int32_t b)
{
    // Runs the library's pitch writer on a separate image and picks the two words it left at a and
    // b. Both indexes must be below 8, the number of words captured.
    const auto words =
        WriterWords([&](FXCoefImage& i) { FXWritePitchCoefs(i, 0, note, fine, a, b); }, 0, 8);
    return {words[static_cast<size_t>(a)], words[static_cast<size_t>(b)]};
}

std::string PitchNote(int32_t v)
{
    FXTextBuffer out;
    FXFormatPitchNote(out, v, {});
    return out.Text();
}

TEST_F(MemoryPitchModules, ResonatorDefaultBlock)
{
    // Voice 1 uses words 3 and 5, voice 2 words 4 and 6. The fine argument is the parameter plus
    // 5, so the default fine of 0 is passed as 5.
    const auto v1 = Pitch(79, 5, 3, 5);
    const auto v2 = Pitch(84, 5, 4, 6);
    // Depth and resonance of 90 give 0.9 of full scale truncated, 1932735282. High damp 10 ends
    // one higher, at FS - 214748364 = 1932735283, because there the truncated tenth is subtracted.
    const ModuleDefaults d{
        40,
        {{0, FS},
         {1, 0, true},
         {2, 0x20000, true},
         {3, v1[0]},
         {5, v1[1]},
         {4, v2[0]},
         {6, v2[1]},
         {7, FXCalcRateCoef(FXLfoIndexToFreq(10))},
         {8, 0},
         {9, FS},
         {10, FS},
         {11, 0},
         {12, 1932735282},
         {13, 1932735282},
         {14, 1932735283},
         {15, 1932735283},
         {16, 0},
         {17, -1932735282},
         {18, 1932735282},
         {19, FS},
         {20, FS},
         {21, 0},
         {22, 0},
         {23, FXCalcWetGain(50)},
         {24, FXCalcDryGain(50)},
         {25, FS},
         {26, 0x7f800000},
         {27, 0x7f800000}},
        {{80, 0xfc00, 0}, {82, 0xfc00, 0}, {12, 0, 25 << 8, false}, {8, 0, 0, false, 7}},
        // clang-format off
        {"LFO", "Off", "", "100", "0.20", "+90", PitchNote(79), PitchNote(84), "-90", "+90", "10",
         "10", "100", "100", "L6", "R6", "50: 50", "", "+0", "+0", "+0", FXLfoTypeNames[0], "+0",
         "Off", "MIDI", FXNoteLengthNames[9], "x1", ""}};
    // clang-format on
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(MemoryPitchModules, ResonatorWordsAndTexts)
{
    // Rows build on each other: the pitch row expects fine 10 because the row before it left voice
    // 1 at +50 cents, and depth -50 is expected with the signs already inverted. The pans run in
    // opposite directions, so voice 1 at L6 and voice 2 at R6 both hold 0.
    Load(40, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"invert", 1, 1, {At(0, 12, {1932735282}), At(0, 13, {-1932735282})}},
        {"depth -50 inverted", 5, -50, {At(0, 12, {-1073741823}), At(0, 13, {1073741823})}},
        {"manual", 0, 0, {At(0, 10, {0}), At(0, 11, {FS})}},
        {"D-mod", 0, 2, {At(0, 8, {FS}), At(0, 9, {0}), At(0, 10, {FS}), At(0, 11, {0})}},
        {"voice 1 fine +50 cents", 19, 5, {At(0, 3, {Pitch(79, 10, 3, 5)[0]}), At(0, 5, {Pitch(79, 10, 3, 5)[1]})}},
        {"voice 1 pitch", 6, 57, {At(0, 3, {Pitch(57, 10, 3, 5)[0]}), At(0, 5, {Pitch(57, 10, 3, 5)[1]})}},
        {"voice 2 fine -50 cents", 20, -5, {At(0, 4, {Pitch(84, 0, 4, 6)[0]}), At(0, 6, {Pitch(84, 0, 4, 6)[1]})}},
        {"pan 1 centre", 14, 0, {At(0, 21, {1073741823})}},
        {"pan 2 left", 15, -6, {At(0, 22, {FS})}},
        {"damp 100", 11, 100, {At(0, 15, {0})}},
        {"level 0", 12, 0, {At(0, 19, {0})}},
    };
    // clang-format on
    ExpectSets(0, rows);
    // Typed cents are divided by ten, so "-50" becomes -5. "60" would be 6, beyond the limit of 5,
    // and is refused.
    const std::vector<TypedCase> typed = {{"-50", 19, -5}, {"20", 20, 2}, {"60", 19, std::nullopt}};
    ExpectTyped(0, typed);
    EXPECT_EQ(Text(0, 14, 0), "C");
    EXPECT_EQ(Text(0, 14, -6), "L6");
    EXPECT_EQ(Text(0, 15, 3), "R3");
    EXPECT_EQ(Text(0, 19, -5), "-50");
    EXPECT_EQ(Text(0, 0, 2), "D-mod");
    // The D-mod input.
    ASSERT_TRUE(Set(0, 2, 4));
    Forget();
    Modulate(0, 4, -127);
    EXPECT_EQ(Transfers(), (Log{At(0, 16, {-FS})}));
    Modulate(0, 4, 64);
    // 64 x FS / 127 truncated is 1082196483.
    EXPECT_EQ(Transfers(), (Log{At(0, 16, {1082196483})}));
}

}  // namespace
