// The wah modules: St. Wah/Auto Wah, St. Vintage Wah and ZEB Wah. Default
// blocks in DSP slots 0, 2, 5 and 6, words after each change, the LFO Type
// patch entries, the follow-host flag's set and clear sequences, the tempo
// cells, typed texts (the ZEB Wah's one-less reading) and own texts. Words
// are worked from the modules' formulas; the shared wah, LFO and level
// writers are checked for their wiring.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/FXWah.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::EntryExpectation;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::With;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

// Drives three wah effects through the module harness and compares what they send with expected
// words. Small helpers run the library's shared writers on a separate image, so a changed range or
// response is checked for reaching the right words in the right order, while fixed numbers pin the
// modules' own formulas. Parameter changes accumulate within a test, because the effect is loaded
// once at its start. Sweep mode ties the tests together: it decides which source may move the
// pedal or LFO word and when the follow-host flag is set.
constexpr int32_t FS = 0x7fffffff;

class WahModules : public fxtest::ModuleHarness {};

// Joins two expected logs in order. The first log is taken by value, so the caller's copy stays
// unchanged.
Log Then(Log a, const Log& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int32_t> WahRange(int32_t bottom, int32_t top, int32_t mode)
{
    // Uses slot 0 and words 0 to 3 whatever slot the test loads; callers put the resulting values
    // at the addresses of their own slot.
    return WriterWords(
        [&](FXCoefImage& i) { FXWriteWahRange(i, 0, bottom, top, mode, 0, 1, 2, 3); }, 0, 4);
}
// Words 5 and 8 of the St. Wah response.
std::pair<int32_t, int32_t> WahResponse(int32_t mode, int32_t response)
{
    // The last two writer arguments are the target words, 8 first and then 5. Reading four words
    // from 5 therefore puts word 5 at index 0 and word 8 at index 3.
    const auto w =
        WriterWords([&](FXCoefImage& i) { FXWriteWahResponse(i, 0, mode, response, 8, 5); }, 5, 4);
    return {w[0], w[3]};
}
// ---------------------------------------------------------------------------
// St. Wah/Auto Wah.

TEST_F(WahModules, StereoWahDefaultBlock)
{
    // Mode 0 is Auto and 100 the default response. By the writer's formula word 8 is 0x7fcd0000
    // and word 5 is (32765 - 51 * 51 / 200) * 65536, which is 32752 * 65536.
    const auto [w5, w8] = WahResponse(0, 100);
    ModuleDefaults d{10,
                     {{4, FS},
                      {5, w5},
                      {6, 0},
                      {8, w8},
                      {9, -1503238552},
                      {10, FS},
                      {11, fxtest::LfoRateWord(25)},
                      {12, FXCalcWetGain(100)},
                      {13, FXCalcDryGain(100)},
                      {14, FS}},
                     {{67, 0xfc00, 0},
                      {69, 0xfc00, 0},
                      {0, 0, 25 << 8, false},  // 25 LFO words, bits 8-12 of the lower part
                      {1, 0, 0, false, 11}},   // "Individual": the LFO at word 11
                                               // clang-format off
                     {"5", "35", "Auto", "", "100", "100", "+0", "0.50", "", "+0.00", "Off",
                      "MIDI", FXNoteLengthNames[6], "x1", "", "70", "On", "Wet", "", "+0",
                      FXLfoTypeNames[0], "+0", "100", "", "+0"}};
                                               // clang-format on
    d = With(d, Consecutive(0, WahRange(5, 35, 0)));
    // The same block is checked in several slots because the patched entries carry addresses that
    // depend on the slot.
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(WahModules, StereoWahWords)
{
    Load(10, 1);
    // Both pairs are taken for mode 1, D-mod, because the third row switches the sweep and the
    // response row then runs in that mode.
    const auto [d5, d8] = WahResponse(1, 100);
    const auto [r5, r8] = WahResponse(1, 40);
    // The bottom of 20 stays in force for the later range rows. Percent levels are truncated: 50
    // gives 0x3fffffff and 1 gives 2147483647 / 100 = 21474836. Changing the sweep sends the range
    // words one by one and then word 8 before word 5, an order the log comparison holds fixed.
    const std::vector<SetCase> rows = {
        {"bottom", 0, 20, fxtest::EachWord(1, 0, WahRange(20, 35, 0))},
        {"top", 1, 90, fxtest::EachWord(1, 0, WahRange(20, 90, 0))},
        {"sweep D-mod: range, then response", 2, 1,
         Then(fxtest::EachWord(1, 0, WahRange(20, 90, 1)), {At(1, 8, {d8}), At(1, 5, {d5})})},
        {"response", 4, 40, {At(1, 8, {r8}), At(1, 5, {r5})}},
        {"envelope sens", 5, 50, {At(1, 4, {0x3fffffff})}},
        {"negative shape", 6, -50, {At(1, 6, {-0x3fffffff})}},
        {"resonance 0", 15, 0, {At(1, 9, {0})}},
        {"low pass off", 16, 0, {At(1, 10, {0})}},
        {"output level", 22, 1, {At(1, 14, {21474836})}},
        {"LFO 1 Hz", 7, 50, {At(1, 11, {fxtest::LfoRateWord(50)})}},
    };
    ExpectSets(1, rows);
}

TEST_F(WahModules, StereoWahFollowFlagSequence)
{
    Load(10, 1);
    // Choosing the LFO sweep sets the flag only with MIDI Sync on and BPM at 3999, the MIDI value.
    // Choosing Auto never clears it here, but writing MIDI Sync under Auto does, even when the
    // value stays 1, as in the fourth step.
    const std::vector<fxtest::FollowStep> steps = {
        {"MIDI Sync on with the Auto sweep clears it", 10, 1, 0},
        {"the LFO sweep with MIDI Sync and BPM MIDI sets it", 2, 2, 1},
        {"the Auto sweep leaves it as it is", 2, 0, 1},
        {"MIDI Sync switched while the sweep is Auto clears it", 10, 1, 0},
        {"LFO sweep again", 2, 2, 1},
        {"a BPM of its own clears it", 11, 12000, 0},
        {"BPM MIDI again, LFO sweep: set", 11, 3999, 1},
        {"MIDI Sync off clears it", 10, 0, 0},
        {"LFO sweep without MIDI Sync leaves it", 2, 2, 0},
    };
    fxtest::ExpectFollowSteps(
        steps, [&](int32_t p, int32_t v) { return Set(1, p, v); }, [&] { return Value(1, 14); });
}

TEST_F(WahModules, StereoWahModulation)
{
    Load(10, 0);
    // Auto sweep: a pedal source moves nothing; wet/dry and output pairs unset.
    Modulate(0, 5, 100);
    // In Auto the envelope drives the sweep, so source 5 finds no pedal word to move, and no other
    // pair listens to it yet.
    EXPECT_TRUE(Transfers().empty());
    // D-mod sweep: the pedal source moves word 7.
    ASSERT_TRUE(Set(0, 2, 1));
    // Selects source 4 for the sweep. The expected word is then made with the default range,
    // bottom 5 and top 35.
    ASSERT_TRUE(Set(0, 3, 4));
    Forget();
    const auto pedal =
        WriterWords([](FXCoefImage& i) { FXModulateWahPedal(i, 0, 64, 5, 35, 7); }, 7, 1);
    Modulate(0, 4, 64);
    EXPECT_EQ(Transfers(), (Log{At(0, 7, pedal)}));
    // LFO sweep, free rate: the LFO source moves word 11.
    ASSERT_TRUE(Set(0, 2, 2));
    // Source 6 with amount 50 now acts on the LFO rate, while the sweep pair keeps source 4, so a
    // value from source 6 can reach only the rate.
    ASSERT_TRUE(Set(0, 8, 6));
    ASSERT_TRUE(Set(0, 9, 50));
    Forget();
    Modulate(0, 6, 127);
    // Here only the count and the address are checked, not the word's value.
    ASSERT_EQ(Transfers().size(), 1u);
    EXPECT_EQ(Transfers()[0].address, 11);
    // Synced to the host: the tempo source writes the rate and keeps the tempo.
    ASSERT_TRUE(Set(0, 10, 1));
    // The flag is 1 because MIDI Sync was switched on under the LFO sweep with the default BPM,
    // MIDI. Without it the tempo source would not be expected to write the rate.
    ASSERT_EQ(Value(0, 14), 1);
    SendTempo(100);
    // 6 and 1 go with the default note length and the multiplier shown as x1, and a tempo of 100
    // is passed as 10000.
    const auto synced = WriterWords(
        [](FXCoefImage& i) { FXWriteSyncRateCoef(i, 0, 3999, 6, 1, 10000, 11); }, 11, 1);
    EXPECT_EQ(Transfers(), (Log{At(0, 11, synced)}));
    EXPECT_EQ(FXTempoStereoWah.Get(), 10000);
    // The output level pair.
    ASSERT_TRUE(Set(0, 23, 3));
    // Source 3 is used by no other pair in this test, so the log holds one transfer: level 100
    // with amount -100 ends at 0.
    ASSERT_TRUE(Set(0, 24, -100));
    Forget();
    Modulate(0, 3, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 14, {0})}));
}

TEST_F(WahModules, StereoWahLfoTypeEntries)
{
    Load(10, 2);
    ASSERT_TRUE(Set(2, 20, 1));
    // Entry 0 carries a count from bit 8 up, 1 here against 25 for the default type.
    EXPECT_EQ(EntryLower(2, 0), 1u << 8);
    // The address moves from word 11 to word 21: 2 * 160 + 21 = 341, shifted up by 19 bits.
    EXPECT_EQ(EntryLower(2, 1), static_cast<uint32_t>(2 * 160 + 21) << 19);
    EXPECT_EQ(EntryLower(2, 2), 65u);
    ASSERT_TRUE(Set(2, 20, 2));
    // Types 1 and 2 give 64 plus the type in entry 2, so 65 becomes 66.
    EXPECT_EQ(EntryLower(2, 2), 66u);
    ASSERT_TRUE(Set(2, 20, 0));
    // Going back to type 0 must restore all three entries to their default state, including 0 in
    // entry 2; a leftover value would mix the two LFO forms.
    EXPECT_EQ(EntryLower(2, 0), 25u << 8);
    EXPECT_EQ(EntryLower(2, 1), static_cast<uint32_t>(2 * 160 + 11) << 19);
    EXPECT_EQ(EntryLower(2, 2), 0u);
}

// ---------------------------------------------------------------------------
// St. Vintage Wah.

TEST_F(WahModules, VintageWahDefaultBlock)
{
    // Unlike the St. Wah, the count of 25 sits in the upper part of its entry, from bit 4, and the
    // LFO word is 16.
    std::vector<EntryExpectation> entries = {{13, 25 << 4, 0, false}, {9, 0, 0, false, 16}};
    for (auto pair : {fxtest::ShiftedAddressPair(83, 84), fxtest::ShiftedAddressPair(85, 86)})
        entries.insert(entries.end(), pair.begin(), pair.end());
    // Words 4 and 5 are the start values of the sweep, and 6 and 7 the signed distance to its end,
    // so 2142114937 and -50465865 meet at 2091649072. Word 14 falls with the square of the
    // response above 49: at the default 75 it is 0x7ffcffff - 26 * 26 * 327 = 2147065987.
    const ModuleDefaults d{11,
                           {{1, FXCalcWetGain(100)},
                            {2, FXCalcDryGain(100)},
                            {3, FS},
                            {4, 2142114937},
                            {6, 2091649072 - 2142114937},
                            {5, 2128156294},
                            {7, 1873679482 - 2128156294},
                            {8, 0x40000000},
                            {9, 0},
                            {10, 0},
                            {11, FS},
                            {12, -FS},
                            {13, 2144960511},
                            {14, 2147065987},
                            {15, 429496729},
                            {16, fxtest::LfoRateWordQ8(25)}},
                           entries,
                           // clang-format off
        {"Preset", "7", "36", "90", "67", "-100", "Off", "Auto", "20", "", "75", "100",
         FXLfoTypeNames[0], "+0", "0.50", "", "+0.00", "Off", "MIDI", FXNoteLengthNames[6], "x1",
         "100", "", "+0", "Wet", "", "+0", ""}};
    // clang-format on
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(WahModules, VintageWahWords)
{
    // From the first row on the custom range is active. Inverting swaps start and end, so the
    // distances change sign; moving the bottom to 0 afterwards changes only the distances, since
    // the bottom is then the end. D-mod moves 0x40000000 from word 8 to word 9. At response 49
    // word 14 is undiminished, and at 100 it loses 51 * 51 = 2601 times 327.
    Load(11, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"custom ranges", 0, 1,
         {At(0, 4, {2142221026}), At(0, 6, {2008325501 - 2142221026}), At(0, 5, {2126007534}),
          At(0, 7, {1913621529 - 2126007534})}},
        {"inverted: from the top down", 6, 1,
         {At(0, 4, {2008325501}), At(0, 6, {2142221026 - 2008325501}), At(0, 5, {1913621529}),
          At(0, 7, {2126007534 - 1913621529})}},
        {"custom bottom 0 is full scale of the range", 1, 0,
         {At(0, 4, {2008325501}), At(0, 6, {0x7ffffaf6 - 2008325501}), At(0, 5, {1913621529}),
          At(0, 7, {2126007534 - 1913621529})}},
        {"sweep D-mod", 7, 1,
         {At(0, 8, {0}), At(0, 9, {0x40000000}), At(0, 10, {0}), At(0, 13, {2146271231})}},
        {"response 49", 10, 49,
         {At(0, 13, {2144206847}), At(0, 14, {0x7ffcffff})}},
        {"response 100", 10, 100,
         {At(0, 13, {2145452031}), At(0, 14, {0x7ffcffff - 2601 * 327})}},
        {"shape +1", 5, 1, {At(0, 12, {21474836})}},
        {"output level 0", 21, 0, {At(0, 3, {0})}},
    };
    // clang-format on
    ExpectSets(0, rows);
}

TEST_F(WahModules, VintageWahFollowFlagAndSync)
{
    Load(11, 3);
    ASSERT_TRUE(Set(3, 17, 1));
    EXPECT_EQ(Value(3, 27), 0);  // the Auto sweep
    // The LFO sweep and BPM at MIDI are both in place before the flag is read, so this checks
    // their combined result.
    ASSERT_TRUE(Set(3, 7, 2));
    ASSERT_TRUE(Set(3, 18, 3999));
    EXPECT_EQ(Value(3, 27), 1);
    SendTempo(90);
    // This module stores the rate through the Q8 form of the writer, at word 16; a tempo of 90
    // becomes 9000.
    const auto synced = WriterWords(
        [](FXCoefImage& i) { FXWriteSyncRateCoefQ8(i, 0, 3999, 6, 1, 9000, 16); }, 16, 1);
    EXPECT_EQ(Transfers(), (Log{At(3, 16, synced)}));
    EXPECT_EQ(FXTempoStereoVintageWah.Get(), 9000);
    // Type 2 changes the count in the upper part of entry 13 to 1, the address in entry 9 to 3 *
    // 160 + 27 = 507, and entry 12 to 64 + 2.
    ASSERT_TRUE(Set(3, 12, 2));
    EXPECT_EQ(EntryUpper(3, 13), 1u << 4);
    EXPECT_EQ(EntryLower(3, 9), static_cast<uint32_t>(3 * 160 + 27) << 19);
    EXPECT_EQ(EntryLower(3, 12), 66u);
    EXPECT_EQ(Text(3, 0, 1), "Custom");
    EXPECT_EQ(Text(3, 6, 1), "On");
    EXPECT_EQ(Text(3, 7, 1), "D-mod");
    EXPECT_EQ(Text(3, 7, 2), "LFO");
}

// ---------------------------------------------------------------------------
// ZEB Wah.

TEST_F(WahModules, ZebWahDefaultBlock)
{
    // Values above 0x7fffffff need the cast, because braces do not accept a narrowing constant.
    // Word 9 follows the pedal setting over 99 steps: 83 * 2147483647 / 99 = 1800415582, fraction
    // dropped.
    const ModuleDefaults d{
        172,
        {{0, 0x7707e400},
         {1, 0x7f615900},
         {2, 0x00814980},
         {3, static_cast<int32_t>(0xff03544c)},
         {4, 0x007b67bc},
         {5, 0x00fcabb4},
         {6, static_cast<int32_t>(0xff834ec0)},
         {7, 0x22e80000},
         {8, 2076444879},
         {9, 1800415582},
         {10, 2144662288},
         {11, FXCalcWetGain(100)},
         {12, FXCalcDryGain(100)},
         {16, 386547056},
         {18, 2565545},
         {19, 0x40000000},
         {20, 0},
         {21, 0}},
        {{88, 0xfc00, 0}, {90, 0xfc00, 0}},
        {"W237", "35", "39", "Auto", "", "83", "18", "Up", "9", "Wet", "", "+0"}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(WahModules, ZebWahWordsAndTexts)
{
    // The last three rows depend on their order. Polarity down in Auto makes word 19 negative and
    // sets word 21 to FS; pedal mode clears word 19 and raises word 20; polarity up then resets
    // word 21 while word 19 must stay 0, because the Auto path is off.
    Load(172, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"model W236", 0, 0,
         {At(0, 0, {0x6f132500}), At(0, 1, {0x7f316800}), At(0, 2, {0x0080aea8}),
          At(0, 3, {static_cast<int32_t>(0xff03544c)}), At(0, 4, {0x007c0294}),
          At(0, 5, {0x00fcabb4}), At(0, 6, {static_cast<int32_t>(0xff834ec0)}),
          At(0, 7, {0x1e0f0000})}},
        {"auto attack 99", 8, 99, {At(0, 18, {77056})}},
        {"close 0", 2, 0, {At(0, 10, {2145821440})}},
        {"open 99", 1, 99, {At(0, 8, {2127707392 - 144999680})}},
        {"pedal manual 99", 5, 99, {At(0, 9, {FS})}},
        {"polarity down in Auto", 7, 1, {At(0, 19, {-0x40000000}), At(0, 21, {FS})}},
        {"pedal mode", 3, 0, {At(0, 19, {0}), At(0, 20, {0x40000000})}},
        {"polarity up in Pedal mode", 7, 0, {At(0, 19, {0}), At(0, 21, {0})}},
    };
    // clang-format on
    ExpectSets(0, rows);

    // Typed numbers are read one less, so "36" stores 35 and "1" stores 0. A typed "0" would fall
    // below the range and is refused.
    const std::vector<TypedCase> typed = {
        {"36", 1, 35}, {"1", 2, 0}, {"100", 5, 99}, {"10", 8, 9}, {"0", 1, std::nullopt},
    };
    ExpectTyped(0, typed);
    EXPECT_EQ(Text(0, 0, 0), "W236");
    EXPECT_EQ(Text(0, 3, 0), "Pedal");
    EXPECT_EQ(Text(0, 7, 1), "Down");
}

TEST_F(WahModules, ZebWahPedalOnlyInPedalMode)
{
    Load(172, 0);
    // Auto mode (the default): the pedal source leaves word 9.
    Modulate(0, 10, 100);
    EXPECT_TRUE(Transfers().empty());
    ASSERT_TRUE(Set(0, 3, 0));
    // Switching to pedal mode sends words 19 and 20 itself; they are dropped here so that the log
    // is about the pedal alone.
    Forget();
    Modulate(0, 10, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {FS})}));
    // A negative source value is held at 0 instead of giving a negative word.
    Modulate(0, 10, -20);
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {0})}));
    Modulate(0, 10, 64);
    EXPECT_EQ(Transfers(), (Log{At(0, 9, {1082196483})}));  // 64 x 2147483647.0 / 127
}

}  // namespace
