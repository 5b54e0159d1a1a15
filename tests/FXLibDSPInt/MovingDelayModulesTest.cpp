// The delays whose sound moves. St. Mod Delay and St.BPM Mod. Delay: their
// default blocks in DSP slots 0, 3, 5 and 6, the LFO restart, the D-mod depth,
// the Wet/Dry pair, the synced LFO and the tempo delays under tempo events
// (host flag 0 and 1, host tempo 0), the memory limit one below, at and one
// above, and the queued refreshes of their texts. The auto-panning delays
// alike, with their phase, damping and panning depth words. St. Dynamic Delay's
// default block, its envelope curves at their ends and steps, the control
// target batches, the damping curves and its texts.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/DelayModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;
constexpr int16_t kSlots[] = {0, 3, 5, 6};

const std::string kEighth = FXNoteLengthNames[4];
const std::string kQuarter = FXNoteLengthNames[6];

class MovingDelayModules : public fxtest::DelayModuleHarness {};

TEST_F(MovingDelayModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (int32_t type : {58, 59, 60, 67, 68})
        fxtest::ExpectOwnHandlers(type, {"Amt:", "LFO Dmod Sync:", "Time Over? L", "R"});
}

// ---------------------------------------------------------------------------
// The modulation delays.

// The words both modulation delays load with, worked from the modulation
// delay core: the free LFO at step 16, Sine (word 2), Shape -100, phases
// +90 and -90 degrees unshifted, LFO mode with both Depths 70 ((36 x 70 -
// 721) / 7 = 257 in words 9 and 11), feedbacks 30, polarity "L/R:+/-" (word
// 15), Response 5, Wet/Dry 50, the memory bases and the fixed words.
// clang-format off
const std::vector<fxtest::WordExpectation> kModDelayWords = {
    {0, fxtest::LfoRateWord(16)}, {1, 0}, {2, FS}, {3, -FS}, {4, 1073741823},
    {5, -1073741823}, {6, 644245094}, {7, 644245094}, {8, 0}, {9, 257}, {10, 0}, {11, 257},
    {14, 0}, {15, FS}, {16, 0}, {17, FXCalcWetGain(50)}, {18, FXCalcDryGain(50)},
    {19, (0x7fff - 5) * 65536}, {20, 0}, {21, FS}, {22, 0x7ff00000}, {23, 0, true},
    {24, 0x20000, true}, {25, 0x40000000}, {26, 0x7f800000}, {27, 0}, {28, 0}, {29, 0},
    {30, 0}, {31, 0}, {32, 0}, {33, 0}};
// clang-format on

// The program entries after loading: the address pairs shifted in DSP slots
// 5 and 6 and, from LFO Type "Individual", the select field 25 at bits 4-8
// of entry 19's upper part, the address fields of entries 13 and 14 at the
// unit's first word and entry 16's flags of an individual LFO (upper bit 0,
// lower bit 30).
std::vector<fxtest::EntryExpectation> ModDelayEntries()
{
    std::vector<fxtest::EntryExpectation> entries = fxtest::ShiftedAddressPair(93, 94);
    for (const auto& e : fxtest::ShiftedAddressPair(95, 96)) entries.push_back(e);
    entries.push_back({19, 25 << 4, 0, false});
    entries.push_back({13, 0, 0, false, 0});
    entries.push_back({14, 0, 0, false, 0});
    entries.push_back({16, 1, 1u << 30, false});
    return entries;
}

// The texts of parameters 0-11, shared by both.
const std::vector<std::string> kModDelayTexts = {"LFO", "", "5",   "Sine", "-100", "0.32",
                                                 "Off", "", "+90", "-90",  "70",   "70"};

std::vector<std::string> ModDelayTexts(const std::vector<std::string>& more)
{
    std::vector<std::string> texts = kModDelayTexts;
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

TEST_F(MovingDelayModules, ModDelayDefaultBlocks)
{
    const ModuleDefaults plain =
        fxtest::With({58, kModDelayWords, ModDelayEntries(),
                      // clang-format off
         ModDelayTexts({"333.3", "333.3", "+30", "+30", "50: 50", "", "+0", "L/R:+/-",
                        "Individual", "+0", "Off", "MIDI", kQuarter, "x1", ""})},
                     // clang-format on
                     {{12, 15998}, {13, 15998}});  // 333.3 ms
    // The delay BPM's "MIDI" raises the shared host flag after the LFO's
    // handlers cleared it.
    const ModuleDefaults bpm = fxtest::With(
        {67,
         kModDelayWords,
         ModDelayEntries(),
         // clang-format off
         ModDelayTexts({"----", "----", "+30", "+30", "50: 50", "", "+0", "L/R:+/-",
                        "Individual", "+0", "Off", "MIDI", kQuarter, "x1", "MIDI", kEighth,
                        kEighth, "x1", "x1", ""}),
         // clang-format on
         {{31, 1}}},
        {{12, 12000}, {13, 12000}});  // an eighth note at 120.00 BPM
    for (int16_t slot : kSlots) {
        CheckDefaultBlock(plain, slot);
        CheckDefaultBlock(bpm, slot);
        Load(0, slot);
    }
}

TEST_F(MovingDelayModules, ModDelayModulation)
{
    Load(58, 0);
    ExpectSets(0, {
                      {"feedback -100", 14, -100, {At(0, 6, {-FS})}},
                      {"feedback 100", 15, 100, {At(0, 7, {FS})}},
                      {"L delay 1000.0 ms", 12, 10000, {At(0, 12, {48000})}},
                      {"R delay 0.1 ms", 13, 1, {At(0, 13, {4})}},
                  });
    EXPECT_FALSE(Set(0, 12, 10001));
    ExpectTyped(0, {{"333.3", 12, 3333}, {"1000", 13, 10000}});
    // The LFO restart acts only with LFO Dmod Sync on (source 3 by default).
    Forget();
    Modulate(0, 3, 64);
    EXPECT_EQ(Transfers(), Log{});
    ASSERT_TRUE(Set(0, 6, 1));
    Forget();
    Modulate(0, 3, 64);
    EXPECT_EQ(Transfers(), (Log{At(0, 20, {FS})}));
    Modulate(0, 3, 63);
    EXPECT_EQ(Transfers(), (Log{At(0, 20, {0})}));
    // The D-mod depth (source 9 by default).
    struct Row {
        const char* name;
        int32_t value, word;
    };
    const Row rows[] = {
        {"127", 127, FS},
        {"64", 64, static_cast<int32_t>(64 * 2147483647.0 / 127)},
        {"negative", -10, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Forget();
        Modulate(0, 9, r.value);
        EXPECT_EQ(Transfers(), (Log{At(0, 16, {r.word})}));
    }
    // The Wet/Dry pair reaches -100..100: 50 - 100 = -50.
    ASSERT_TRUE(Set(0, 17, 20));
    ASSERT_TRUE(Set(0, 18, -100));
    Forget();
    Modulate(0, 20, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 17, {FXCalcWetGain(-50)}), At(0, 18, {FXCalcDryGain(-50)})}));
    // The synced LFO follows the host tempo only with MIDI Sync on.
    SendTempo(60);
    EXPECT_EQ(Transfers(), Log{});
    ASSERT_TRUE(Set(0, 22, 1));
    ASSERT_EQ(Value(0, 26), 1);
    SendTempo(60);
    const auto rate = fxtest::WriterWords(
        [](FXCoefImage& i) { FXWriteSyncRateCoef(i, 0, 3999, 6, 1, 6000, 0); }, 0, 1);
    EXPECT_EQ(Transfers(), (Log{At(0, 0, rate)}));
    EXPECT_EQ(FXTempoStereoModulationDelay.Get(), 6000);
    SendTempo(0);
    EXPECT_EQ(FXTempoStereoModulationDelay.Get(), 0);
    EXPECT_EQ(Word(0, 0), 0);
    ASSERT_TRUE(Set(0, 25, 3));
    EXPECT_EQ(Text(0, 23, 3999), "MIDI");
    Slot(0).enabled = 0;
    Forget();
    Modulate(0, 9, 127);
    EXPECT_EQ(Transfers(), Log{});
}

TEST_F(MovingDelayModules, BPMModDelayLengths)
{
    LoadDefaultBlock(67, 0);
    // 122431 samples of memory: whole notes (index 9) at 94.12 BPM are
    // 2549 ms = 122352 samples, at 94.11 BPM 2550 ms = 122400, at 94.08
    // 2551 ms = 122448 (lengths are multiples of 48).
    ExpectSets(0, {
                      {"L whole note", 27, 9, {At(0, 12, {96000})}},
                      {"R quarter note", 28, 6, {At(0, 13, {24000})}},
                      {"BPM 94.12", 26, 9412, {At(0, 12, {122352}), At(0, 13, {30576})}},
                      {"BPM 94.11", 26, 9411, {At(0, 12, {122400}), At(0, 13, {30576})}},
                      {"BPM 94.08", 26, 9408, {At(0, 12, {122431}), At(0, 13, {30576})}},
                      {"L times 32 at 40.00", 29, 32, {At(0, 12, {122431})}},
                      {"R times 2", 30, 2, {At(0, 13, {61200})}},
                  });
    EXPECT_EQ(Value(0, 31), 0);
    EXPECT_EQ(Text(0, 12, 0), "OVER!!");
    ASSERT_TRUE(Set(0, 29, 1));
    EXPECT_EQ(Text(0, 12, 0), "OVER!!");  // 122448 is above the memory
    ASSERT_TRUE(Set(0, 26, 9411));
    EXPECT_EQ(Text(0, 12, 0), "----");
    ExpectTyped(0, {{"39.99", 26, 4000}, {"120", 26, 12000}, {"7", 30, 7}});
    using Q = std::vector<int32_t>;
    EXPECT_EQ(Queued(0, 26, 12000), (Q{12, 13}));
    EXPECT_EQ(Queued(0, 27, 9), Q{12});
    EXPECT_EQ(Queued(0, 28, 9), Q{13});
    EXPECT_EQ(Queued(0, 29, 9), Q{12});
    EXPECT_EQ(Queued(0, 30, 9), Q{13});
    EXPECT_EQ(Queued(0, 12, 0), Q{});
}

TEST_F(MovingDelayModules, BPMModDelayTempoEvents)
{
    LoadDefaultBlock(67, 3);
    ASSERT_EQ(Value(3, 31), 1);
    struct Row {
        const char* name;
        int32_t bpm, word;
        const char* text;
    };
    const Row rows[] = {
        {"30 BPM: 1000 ms", 30, 48000, "----"},
        {"120 BPM: 250 ms", 120, 12000, "----"},
        {"0 BPM: divided by 1, capped", 0, 122431, "OVER!!"},
        {"12 BPM: 2500 ms", 12, 120000, "----"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SendTempo(r.bpm);
        EXPECT_EQ(Transfers(), (Log{At(3, 12, {r.word}), At(3, 13, {r.word})}));
        EXPECT_EQ(FXTempoStereoBPMModulationDelay.Get(), r.bpm * 100);
        EXPECT_EQ(Text(3, 13, 0), r.text);
    }
    SendTempo(0);
    ASSERT_TRUE(Set(3, 30, 3));
    EXPECT_EQ(Word(3, 13), 122431);
    EXPECT_EQ(Text(3, 13, 0), "OVER!!");
    // MIDI Sync on: the LFO follows as well, with a cell of its own.
    ASSERT_TRUE(Set(3, 22, 1));
    SendTempo(60);
    const auto rate = fxtest::WriterWords(
        [](FXCoefImage& i) { FXWriteSyncRateCoef(i, 3, 3999, 6, 1, 6000, 0); }, 0, 1);
    EXPECT_EQ(Transfers(), (Log{At(3, 0, rate), At(3, 12, {24000}), At(3, 13, {72000})}));
    EXPECT_EQ(FXTempoStereoBPMModulationDelayLfo.Get(), 6000);
    // A BPM of the delays' own clears the host flag: the tempo moves nothing.
    ASSERT_TRUE(Set(3, 22, 0));
    ASSERT_TRUE(Set(3, 26, 12000));
    ASSERT_EQ(Value(3, 31), 0);
    SendTempo(90);
    EXPECT_EQ(Transfers(), Log{});
}

TEST_F(MovingDelayModules, DynamicDelayDefaultBlock)
{
    std::vector<fxtest::EntryExpectation> entries = fxtest::ShiftedAddressPair(110, 111);
    for (const auto& e : fxtest::ShiftedAddressPair(112, 113)) entries.push_back(e);
    const ModuleDefaults d{59,
                           {{0, 0x40000000},
                            {1, 130975, true},
                            {2, 262047, true},
                            {3, FS - 50 * 21045339},
                            {4, 0x7ff70000},
                            {5, 0x6660000},
                            {6, 0xccc0000},
                            {7, (81 - 72) * 32768},
                            {8, 21 * 256},
                            {9, 0},
                            {10, FS},
                            {11, FS},
                            {12, 0},
                            {13, 0},
                            {14, FS},
                            {15, 858993458},
                            {16, 0, true},
                            {17, 21600},
                            {18, 0x20000, true},
                            {19, 19200},
                            {20, 0x60},
                            {21, FS - 1073741823},
                            {22, -8388607},
                            {23, FXCalcWetGain(50)},
                            {24, FXCalcDryGain(50)},
                            {25, FS},
                            {26, 429496729}},
                           entries,
                           // clang-format off
        {"Out", "-", "50", "20", "80", "450.0", "400.0", "50: 50", "", "+0", "+40", "50", "0",
         "+100", "20"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(MovingDelayModules, DynamicDelayCurvesAndTargets)
{
    Load(59, 0);
    ExpectSets(0, {
                      {"attack 1", 3, 1, {At(0, 7, {0x7fffff})}},
                      {"attack 2: b 99", 3, 2, {At(0, 7, {4 * 1048576})}},
                      {"attack 5: b 96", 3, 5, {At(0, 7, {16 * 65536})}},
                      {"attack 55: b 46", 3, 55, {At(0, 7, {48 * 256})}},
                      {"attack 54: b 47", 3, 54, {At(0, 7, {13 * 1024})}},
                      {"attack 100", 3, 100, {At(0, 7, {768})}},
                      {"release 1", 4, 1, {At(0, 8, {1048576})}},
                      {"release 2", 4, 2, {At(0, 8, {786432})}},
                      {"release 10: c 91", 4, 10, {At(0, 8, {16 * 16 * 256})}},
                      {"release 9: c 92", 4, 9, {At(0, 8, {2 * 256 * 256})}},
                      {"release 100", 4, 100, {At(0, 8, {256})}},
                      {"target None: one batch", 0, 0, {At(0, 11, {FS, 0, FS, 0})}},
                      {"target FB", 0, 2, {At(0, 11, {0, FS, FS, 0})}},
                      {"threshold 100", 2, 100, {At(0, 3, {FS - 2104533900})}},
                      {"low damp 50", 12, 50, {At(0, 22, {-7969176})}},
                      {"low damp 51", 12, 51, {At(0, 22, {-7893679})}},
                      {"low damp 100", 12, 100, {At(0, 22, {-4194303})}},
                      {"high damp 100", 11, 100, {At(0, 21, {0})}},
                      {"spread -100", 13, -100, {At(0, 25, {0})}},
                      {"feedback -100", 10, -100, {At(0, 15, {-FS})}},
                      {"L delay 1360.0 ms", 5, 13600, {At(0, 17, {65280})}},
                      {"polarity +", 1, 0, {At(0, 9, {FS, 0})}},
                  });
    EXPECT_FALSE(Set(0, 5, 13601));
    EXPECT_EQ(Text(0, 0, 2), "FB");
    EXPECT_EQ(Text(0, 0, 0), "None");
    EXPECT_EQ(Text(0, 1, 0), "+");
    ExpectTyped(0, {{"1360", 5, 13600}, {"12.34", 6, 123}});
    // The wet/dry pair (source 8, amount 9); nothing while disabled.
    ASSERT_TRUE(Set(0, 8, 20));
    ASSERT_TRUE(Set(0, 9, 100));
    Forget();
    Modulate(0, 20, 127);
    EXPECT_EQ(Word(0, 23), FXCalcWetGain(100));
    Slot(0).enabled = 0;
    Forget();
    Modulate(0, 20, 0);
    EXPECT_EQ(Transfers(), Log{});
}

// ---------------------------------------------------------------------------
// The auto-panning delays.

// The words both auto-panning delays load with: High Damp 50, Low Damp 0,
// feedbacks 30 and 40, Wet/Dry 50, the memory bases, Sine (word 11), Shape
// 0, phase +90 degrees (9 x 2147483647.0 / 18), the panning LFO at step 25,
// Panning Depth 100, the fixed words and no common-LFO offset.
// clang-format off
const std::vector<fxtest::WordExpectation> kAutoPanWords = {
    {2, 1073741824}, {3, -8388607}, {4, 644245094}, {5, 858993458}, {6, FXCalcWetGain(50)},
    {7, FXCalcDryGain(50)}, {8, 0, true}, {9, 0x20000, true}, {10, 0}, {11, FS}, {12, 0},
    {13, 1073741823}, {14, fxtest::LfoRateWord(25)}, {15, FS}, {16, FS}, {17, 0x7f800000},
    {18, 0}, {19, 0}, {20, 0}, {21, 0}};
// clang-format on

// The program entries after loading: entries 96 and 106 lowered by 1024 in
// DSP slots 5 and 6 and, from LFO Type "Individual", the select field 25 at
// bits 4-8 of entry 42's upper part, entry 37's address field at the panning
// LFO's rate word 14 and entry 39's selector 0.
const std::vector<fxtest::EntryExpectation> kAutoPanEntries = {
    {96, 0xfc00, 0}, {106, 0xfc00, 0}, {42, 25 << 4, 0, false}, {37, 0, 0, false, 14}};

// The texts of parameters 2-22, shared by both.
const std::vector<std::string> kAutoPanTexts = {
    // clang-format off
    "+30", "+40", "50", "0", "Sine", "+0", "+90", "0.50", "100", "", "+0", "50: 50", "", "+0",
    "Individual", "+0", "Off", "MIDI", kQuarter, "x1", ""};
// clang-format on

std::vector<std::string> AutoPanTexts(const std::vector<std::string>& first,
                                      const std::vector<std::string>& last)
{
    std::vector<std::string> texts = first;
    texts.insert(texts.end(), kAutoPanTexts.begin(), kAutoPanTexts.end());
    texts.insert(texts.end(), last.begin(), last.end());
    return texts;
}

TEST_F(MovingDelayModules, AutoPanDefaultBlocks)
{
    const ModuleDefaults plain =
        fxtest::With({60, kAutoPanWords, kAutoPanEntries, AutoPanTexts({"500.0", "400.0"}, {})},
                     {{0, 24000}, {1, 19200}});
    // The delay BPM's "MIDI" raises the shared host flag after the LFO's
    // handlers cleared it.
    const ModuleDefaults bpm = fxtest::With(
        {68,
         kAutoPanWords,
         kAutoPanEntries,
         AutoPanTexts({"----", "----"}, {"MIDI", FXNoteLengthNames[2], kEighth, "x3", "x1"}),
         {{22, 1}}},
        {{0, 18000}, {1, 12000}});  // three 16th notes and an eighth at 120.00 BPM
    for (int16_t slot : kSlots) {
        CheckDefaultBlock(plain, slot);
        CheckDefaultBlock(bpm, slot);
        Load(0, slot);
    }
}

TEST_F(MovingDelayModules, AutoPanWordsAndModulation)
{
    Load(60, 0);
    ExpectSets(0, {
                      {"phase 180 degrees", 8, 18, {At(0, 13, {FS})}},
                      {"phase -180 degrees", 8, -18, {At(0, 13, {-FS})}},
                      {"shape -100", 7, -100, {At(0, 12, {-FS})}},
                      {"low damp 100", 5, 100, {At(0, 3, {-4194303})}},
                      {"high damp 0", 4, 0, {At(0, 2, {FS})}},
                      {"waveform 0: one batch", 6, 0, {At(0, 10, {FS, 0})}},
                      {"depth 50", 10, 50, {At(0, 15, {1073741823})}},
                      {"L delay 1360.0 ms", 0, 13600, {At(0, 0, {65280})}},
                  });
    ExpectTyped(0, {{"180", 8, 18}, {"-90", 8, -9}, {"500", 1, 5000}});
    // The Panning Depth pair: 50 + 127 x 100 / 127, then 50 - 100 (raised to 0).
    ASSERT_TRUE(Set(0, 11, 20));
    ASSERT_TRUE(Set(0, 12, 100));
    Forget();
    Modulate(0, 20, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 15, {FS})}));
    ASSERT_TRUE(Set(0, 12, -100));
    Forget();
    Modulate(0, 20, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 15, {0})}));
    // The synced LFO: only with MIDI Sync on "MIDI".
    SendTempo(60);
    EXPECT_EQ(Transfers(), Log{});
    ASSERT_TRUE(Set(0, 18, 1));
    SendTempo(60);
    const auto rate = fxtest::WriterWords(
        [](FXCoefImage& i) { FXWriteSyncRateCoef(i, 0, 3999, 6, 1, 6000, 14); }, 14, 1);
    EXPECT_EQ(Transfers(), (Log{At(0, 14, rate)}));
    EXPECT_EQ(FXTempoStereoAutoPanningDelay.Get(), 6000);
    // A host tempo of 0: the rate stops (0), nothing divides by the tempo.
    SendTempo(0);
    EXPECT_EQ(FXTempoStereoAutoPanningDelay.Get(), 0);
    EXPECT_EQ(Word(0, 14), 0);
    ASSERT_TRUE(Set(0, 21, 4));
    EXPECT_EQ(Text(0, 19, 3999), "MIDI");
}

TEST_F(MovingDelayModules, BPMAutoPanLengthsAndTempo)
{
    LoadDefaultBlock(68, 5);
    // 0x1ffff samples of memory: whole notes at 87.91 BPM are 2730 ms =
    // 131040 samples, at 87.87 BPM 2731 ms = 131088; the R line holds an
    // eighth note.
    ExpectSets(5, {
                      {"L whole note x3", 24, 9, {At(5, 0, {0x1ffff})}},
                      {"L times 1", 26, 1, {At(5, 0, {96000})}},
                      {"BPM 87.91", 23, 8791, {At(5, 0, {131040}), At(5, 1, {16368})}},
                      {"BPM 87.87", 23, 8787, {At(5, 0, {0x1ffff}), At(5, 1, {16368})}},
                      {"R times 4", 27, 4, {At(5, 1, {65520})}},
                  });
    EXPECT_EQ(Value(5, 22), 0);
    EXPECT_EQ(Text(5, 0, 0), "OVER!!");
    EXPECT_EQ(Text(5, 1, 0), "----");
    ASSERT_TRUE(Set(5, 23, 8791));
    EXPECT_EQ(Text(5, 0, 0), "----");
    using Q = std::vector<int32_t>;
    EXPECT_EQ(Queued(5, 23, 8791), (Q{0, 1}));
    EXPECT_EQ(Queued(5, 24, 9), Q{0});
    EXPECT_EQ(Queued(5, 25, 9), Q{1});
    EXPECT_EQ(Queued(5, 26, 1), Q{0});
    EXPECT_EQ(Queued(5, 27, 1), Q{1});
    ExpectTyped(5, {{"20", 23, 4000}, {"3", 27, 3}});

    // Back to the host tempo: host flag 1, tempo events move both lines.
    ASSERT_TRUE(Set(5, 23, 3999));
    ASSERT_TRUE(Set(5, 27, 1));
    ASSERT_EQ(Value(5, 22), 1);
    struct Row {
        const char* name;
        int32_t bpm, left, right;
        const char* text;
    };
    const Row rows[] = {
        {"30 BPM", 30, 0x1ffff, 48000, "OVER!!"},
        {"120 BPM", 120, 96000, 12000, "----"},
        {"0 BPM: divided by 1", 0, 0x1ffff, 0x1ffff, "OVER!!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SendTempo(r.bpm);
        EXPECT_EQ(Transfers(), (Log{At(5, 0, {r.left}), At(5, 1, {r.right})}));
        EXPECT_EQ(FXTempoStereoBPMAutoPanningDelay.Get(), r.bpm * 100);
        EXPECT_EQ(Text(5, 0, 0), r.text);
    }
    ASSERT_TRUE(Set(5, 27, 2));
    EXPECT_EQ(Word(5, 1), 0x1ffff);
    EXPECT_EQ(Text(5, 1, 0), "OVER!!");
    // A BPM of its own: the tempo moves nothing.
    ASSERT_TRUE(Set(5, 23, 12000));
    SendTempo(60);
    EXPECT_EQ(Transfers(), Log{});
}

}  // namespace
