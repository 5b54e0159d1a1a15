// Pitch Shifter, Pitch Shifter BPM, Pitch Shift Mod., St. Pitch Shifter and
// St. PitchShift BPM: default blocks in DSP slots 0, 3, 5 and 6, the
// millisecond steps, the tempo delays with their memory limit at its edges
// (handlers, tempo events and "Time Over?" texts), tempo events with the
// host flag 0 and 1 and a host tempo of 0, the queued refresh indices of the
// tempo texts, the stereo modulation of the pitch, the pitch modulator's
// cent coefficients up to and past +200 cents, its Pan batch and LFO Type
// entries, and typed texts.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDetunePitch.h"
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
constexpr int32_t kMemory = 253952;
const std::string kQuarter = FXNoteLengthNames[6];

class PitchShifterModules : public fxtest::DelayModuleHarness {
protected:
    std::pair<std::string, std::vector<int32_t>> TextAndQueue(int16_t slot, int32_t param,
                                                              int32_t value)
    {
        std::string text;
        std::vector<int32_t> queued = Queued(slot, param, value, &text);
        return {text, queued};
    }
};

TEST_F(PitchShifterModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (int32_t type : {50, 51, 52, 162, 163})
        fxtest::ExpectOwnHandlers(type, {"Amt:", "Time Over?", "Time Over? L", "R"});
}

// ---------------------------------------------------------------------------
// The mono pitch shifters.

TEST_F(PitchShifterModules, PitchShifterDefaultBlock)
{
    // Slow, -12 semitones: (1048575 x 256) / (8192 / 4), truncated.
    const ModuleDefaults d{
        50,
        {{1, FXCalcWetGain(50)},
         {2, FXCalcDryGain(50)},
         {4, 0},
         {6, 0},
         {7, 131071},
         {9, 16384},
         {10, 0x40000000},
         {11, 0},
         {12, 0},
         {13, 0}},
        {},
        {"Slow", "-12", "", "+0", "+0", "+0", "0", "Pre", "+0", "0", "", "+0", "50: 50", "", "+0"}};
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(PitchShifterModules, PitchShifterDelayStepsAndDamping)
{
    Load(50, 0);
    ExpectSets(0, {
                      {"99 ms", 6, 99, {At(0, 11, {99 * 48})}},
                      {"step 100 is 100 ms", 6, 100, {At(0, 11, {4800})}},
                      {"step 290 is 2000 ms", 6, 290, {At(0, 11, {96000})}},
                      {"damp 100", 9, 100, {At(0, 13, {FS})}},
                      {"damp 1", 9, 1, {At(0, 13, {21474836})}},
                      {"wet/dry 100",
                       12,
                       100,
                       {At(0, 1, {FXCalcWetGain(100)}), At(0, 2, {FXCalcDryGain(100)})}},
                  });
    EXPECT_FALSE(Set(0, 6, 291));
    EXPECT_EQ(Text(0, 6, 150), "600");
    ExpectTyped(0, {{"99", 6, 99}, {"100", 6, 100}, {"2000", 6, 290}, {"345", 6, 124}});
    Level(0, 0);
    EXPECT_EQ(Word(0, 1), 0);
}

TEST_F(PitchShifterModules, PitchShifterBPMDefaultBlock)
{
    ModuleDefaults d{51,
                     {{1, FXCalcWetGain(50)},
                      {2, FXCalcDryGain(50)},
                      {4, 0},
                      {6, 0},
                      {7, 131071},
                      {9, 16384},
                      {10, 0x40000000},
                      {11, 24000},
                      {12, 0},
                      {13, 0}},
                     {},
                     // clang-format off
        {"Slow", "-12", "", "+0", "+0", "+0", "", "Pre", "+0", "0", "", "+0", "50: 50", "", "+0",
         "MIDI", kQuarter, "x1", "----"}};
    // clang-format on
    d.loadedValues = {{6, 1}};
    for (int16_t slot : kSlots) {
        CheckDefaultBlock(d, slot);
        Load(0, slot);
    }
}

TEST_F(PitchShifterModules, PitchShifterBPMDelays)
{
    LoadDefaultBlock(51, 0);
    // "MIDI" before any tempo: 120.00 BPM, a quarter note: 500 ms.
    EXPECT_EQ(Word(0, 11), 24000);
    EXPECT_EQ(Value(0, 6), 1);
    // Whole notes (index 9) at a BPM: 24000000 / 4537 = 5289 ms fits the
    // memory, 24000000 / 4536 = 5291 ms does not (lengths are multiples of
    // 48, so 253920 and 253968 straddle the edge at 253937).
    ExpectSets(0,
               {
                   {"a whole note", 16, 9, {At(0, 11, {96000})}},
                   {"BPM 45.37: 5289 ms", 15, 4537, {At(0, 11, {5289 * 48})}},
                   {"BPM 45.36: 5291 ms, raised to the memory", 15, 4536, {At(0, 11, {kMemory})}},
                   {"times 32", 17, 32, {At(0, 11, {kMemory})}},
                   {"back to the host tempo: 64000 ms", 15, 3999, {At(0, 11, {kMemory})}},
               });
    ASSERT_TRUE(Set(0, 17, 1));
    ASSERT_TRUE(Set(0, 15, 4537));
    EXPECT_EQ(Value(0, 6), 0);
    EXPECT_EQ(Text(0, 18, 0), "----");
    ASSERT_TRUE(Set(0, 15, 4536));
    EXPECT_EQ(Text(0, 18, 0), "OVER!!");
    ASSERT_TRUE(Set(0, 17, 32));
    ASSERT_TRUE(Set(0, 15, 4000));
    EXPECT_EQ(Word(0, 11), kMemory);
    EXPECT_EQ(Text(0, 18, 0), "OVER!!");
    ExpectTyped(0, {{"12", 15, 4000}, {"123.45", 15, 12345}, {"7", 17, 7}});
}

TEST_F(PitchShifterModules, PitchShifterBPMTempoEvents)
{
    LoadDefaultBlock(51, 0);
    ASSERT_TRUE(Set(0, 16, 9));  // whole notes
    struct Row {
        const char* name;
        int32_t bpm;
        int32_t word;
        const char* text;
    };
    const Row rows[] = {
        {"30 BPM: 8000 ms, capped", 30, kMemory, "OVER!!"},
        {"120 BPM: 2000 ms", 120, 96000, "----"},
        // A host tempo of 0 leaves the cell at 0: the length divides by 1.
        {"0 BPM", 0, kMemory, "OVER!!"},
        {"45 BPM: 5333 ms, capped", 45, kMemory, "OVER!!"},
        {"46 BPM: 5217 ms", 46, 5217 * 48, "----"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SendTempo(r.bpm);
        EXPECT_EQ(Transfers(), (Log{At(0, 11, {r.word})}));
        EXPECT_EQ(FXTempoPitchShifterBPM.Get(), r.bpm * 100);
        EXPECT_EQ(Text(0, 18, 0), r.text);
    }
    // With a host tempo of 0 the cell is 0; a parameter change and a text
    // still divide by at least 1.
    SendTempo(0);
    ASSERT_TRUE(Set(0, 17, 2));
    EXPECT_EQ(Word(0, 11), kMemory);
    EXPECT_EQ(Text(0, 18, 0), "OVER!!");
    // Host flag 0 (a BPM of its own): the tempo leaves the delay alone.
    ASSERT_TRUE(Set(0, 15, 12000));
    ASSERT_EQ(Value(0, 6), 0);
    SendTempo(60);
    EXPECT_EQ(Transfers(), Log{});
}

TEST_F(PitchShifterModules, TempoTextsQueueTheirTimeOver)
{
    Load(51, 0);
    EXPECT_EQ(TextAndQueue(0, 15, 3999),
              (std::pair<std::string, std::vector<int32_t>>{"MIDI", {18}}));
    EXPECT_EQ(TextAndQueue(0, 15, 12345).first, "123.45");
    EXPECT_EQ(TextAndQueue(0, 16, 6),
              (std::pair<std::string, std::vector<int32_t>>{kQuarter, {18}}));
    EXPECT_EQ(TextAndQueue(0, 17, 3), (std::pair<std::string, std::vector<int32_t>>{"x3", {18}}));
    EXPECT_EQ(TextAndQueue(0, 18, 0).second, std::vector<int32_t>{});
    Load(163, 0);
    using Q = std::vector<int32_t>;
    EXPECT_EQ(TextAndQueue(0, 18, 4000).second, (Q{9, 10}));
    EXPECT_EQ(TextAndQueue(0, 19, 6).second, Q{9});
    EXPECT_EQ(TextAndQueue(0, 20, 6).second, Q{10});
    EXPECT_EQ(TextAndQueue(0, 21, 1).second, Q{9});
    EXPECT_EQ(TextAndQueue(0, 22, 1).second, Q{10});
}

// ---------------------------------------------------------------------------
// The stereo pitch shifters.

ModuleDefaults StereoDefaults(int32_t type, const std::vector<std::string>& texts)
{
    const int32_t left = FXPitchStepCoef(0, 7, 0);
    const int32_t right = FXPitchStepCoef(0, -7, 0);
    std::vector<fxtest::EntryExpectation> entries = fxtest::ShiftedAddressPair(177, 178);
    for (const auto& e : fxtest::ShiftedAddressPair(179, 180)) entries.push_back(e);
    return {type,
            {{0, FS},
             {1, 2 * left},
             {2, 8192},
             {4, 0},
             {5, 0},
             {6, 0},
             {7, FXCalcWetGain(50)},
             {8, FXCalcDryGain(50)},
             {9, 0},
             {12, 0, true},
             {13, 8192, true},
             {19, 2 * right},
             {20, 8192},
             {22, static_cast<int32_t>(160 * 2147483647.0 / 200)},
             {23, 0},
             {24, 262144, true},
             {25, 270336, true}},
            entries,
            texts};
}

TEST_F(PitchShifterModules, StereoDefaultBlocks)
{
    const ModuleDefaults plain = fxtest::With(
        // clang-format off
        StereoDefaults(162, {"", "+0", "Slow", "Normal", "+7", "", "+0", "+0", "+0", "0", "0",
                             "Pre", "+0", "0", "+60", "50: 50", "", "+0"}),
        // clang-format on
        {{3, 0}, {21, 0}});
    ModuleDefaults bpm = fxtest::With(
        // clang-format off
        StereoDefaults(163, {"", "+0", "Slow", "Normal", "+7", "", "+0", "+0", "+0", "----",
                             "----", "Pre", "+0", "0", "+60", "50: 50", "", "+0",
                             "MIDI", kQuarter, kQuarter, "x1", "x1", ""}),
        // clang-format on
        {{3, 24000}, {21, 24000}});
    // The BPM's "MIDI" raises the host flag while the block loads.
    bpm.loadedValues = {{23, 1}};
    for (int16_t slot : kSlots) {
        CheckDefaultBlock(plain, slot);
        CheckDefaultBlock(bpm, slot);
        // A unit that follows the host tempo is sent it again when another
        // starts to use it: each slot is checked alone.
        Load(0, slot);
    }
}

TEST_F(PitchShifterModules, StereoWordsAndModulation)
{
    Load(162, 0);
    ExpectSets(0, {
                      {"L delay 120 ms", 9, 102, {At(0, 3, {120 * 48})}},
                      {"R delay 5 ms", 10, 5, {At(0, 21, {240})}},
                      {"damp 50", 13, 50, {At(0, 6, {1073741823})}},
                      {"spread -100", 14, -100, {At(0, 22, {0})}},
                      {"spread +100", 14, 100, {At(0, 22, {FS})}},
                  });
    // Up/Down puts the right channel's mirror into word 23.
    ASSERT_TRUE(Set(0, 3, 0));
    EXPECT_EQ(Word(0, 23), 0x40000000);
    EXPECT_EQ(Word(0, 19), 2 * FXPitchStepCoef(0, -7, 0));

    // Pitch modulation: Src 5 with Amt 6 (semitones) and Amt 8 (cents).
    ASSERT_TRUE(Set(0, 5, 20));
    ASSERT_TRUE(Set(0, 6, 24));
    ASSERT_TRUE(Set(0, 8, -50));
    ASSERT_TRUE(Set(0, 3, 1));
    struct Row {
        const char* name;
        int32_t value;
        int32_t semitones, cents;
    };
    const Row rows[] = {
        // p = 64 x 24 x 100 / 127 + 700 = 1909; q = 0 - 25 + 9 = -16.
        {"value 64", 64, 19, -16},
        // p = 2400 + 700: beyond +24 semitones.
        {"value 127", 127, 24, 0},
        {"value 0", 0, 7, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Forget();
        Modulate(0, 20, r.value);
        EXPECT_EQ(Word(0, 1), 2 * FXPitchStepCoef(0, r.semitones, r.cents));
        EXPECT_EQ(Word(0, 19), 2 * FXPitchStepCoef(0, -r.semitones, -r.cents));
    }
    ASSERT_TRUE(Set(0, 6, -24));
    ASSERT_TRUE(Set(0, 4, -7));
    Modulate(0, 20, 127);  // -3100 cents: beyond -24 semitones
    EXPECT_EQ(Word(0, 1), 2 * FXPitchStepCoef(0, -24, 0));
    // Disabled: nothing.
    Slot(0).enabled = 0;
    Forget();
    Modulate(0, 20, 64);
    EXPECT_EQ(Transfers(), Log{});
}

TEST_F(PitchShifterModules, StereoBPMDelaysAndTempo)
{
    LoadDefaultBlock(163, 3);
    ExpectSets(3, {
                      {"L whole note", 19, 9, {At(3, 3, {96000})}},
                      {"R eighth note", 20, 4, {At(3, 21, {12000})}},
                      {"L times 3: 6000 ms, capped", 21, 3, {At(3, 3, {kMemory})}},
                      {"R times 2", 22, 2, {At(3, 21, {24000})}},
                      {"BPM 240.00", 18, 24000, {At(3, 3, {144000}), At(3, 21, {12000})}},
                  });
    EXPECT_EQ(Value(3, 23), 0);
    EXPECT_EQ(Text(3, 9, 0), "----");
    ASSERT_TRUE(Set(3, 18, 3999));
    ASSERT_TRUE(Set(3, 21, 1));
    EXPECT_EQ(Value(3, 23), 1);
    EXPECT_EQ(Text(3, 9, 0), "----");
    SendTempo(30);
    EXPECT_EQ(Transfers(), (Log{At(3, 3, {kMemory}), At(3, 21, {96000})}));
    EXPECT_EQ(Text(3, 9, 0), "OVER!!");
    EXPECT_EQ(Text(3, 10, 0), "----");
    SendTempo(0);
    EXPECT_EQ(Transfers(), (Log{At(3, 3, {kMemory}), At(3, 21, {kMemory})}));
    EXPECT_EQ(Text(3, 10, 0), "OVER!!");
    ASSERT_TRUE(Set(3, 22, 1));
    EXPECT_EQ(Word(3, 21), kMemory);
    SendTempo(120);
    EXPECT_EQ(Transfers(), (Log{At(3, 3, {96000}), At(3, 21, {12000})}));
    ExpectTyped(3, {{"39.99", 18, 4000}, {"32", 22, 32}});
}

// ---------------------------------------------------------------------------
// Pitch Shift Mod.

// The cent coefficient worked from the detune table's entries x 65536.
constexpr int32_t Cents(int32_t tableLow, int32_t tableHigh, int32_t f)
{
    return static_cast<int32_t>(((10 - f) * (tableLow * 65536.0) + f * (tableHigh * 65536.0)) / 20);
}

TEST_F(PitchShifterModules, PitchModDefaultBlock)
{
    const int32_t minus5 = Cents(95, 0, 5);  // between -10 and 0 cents
    const int32_t minus10 = Cents(95, 0, 0);
    const ModuleDefaults d{
        52,
        {{1, minus5},
         {2, 1024},
         {3, fxtest::LfoRateWord(50)},
         {4, minus10 - minus5},
         {5, 0},
         {6, FS},
         {8, 0x7fffff},
         {9, 0},
         {10, 0},
         {11, 0x3fffff},
         {12, 0},
         {13, 0x3fffff},
         {14, FXCalcWetGain(100)},
         {15, FXCalcDryGain(100)},
         {19, 0, true}},
        {{92, 0xfc00, 0}, {94, 0xfc00, 0}, {0, 0, 0x19 << 8, false}, {1, 0, 0, false, 3}},
        // clang-format off
        {"-5", "Square", "1.00", "", "+0.00", "Off", "MIDI", kQuarter, "x1", "", "-5", "", "+0", "L",
         "Wet", "", "+0", "Individual", "+0"}};
    // clang-format on
    EXPECT_EQ(minus5, 1556480);
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(PitchShifterModules, PitchModCentsToTheEndOfTheTable)
{
    Load(52, 0);
    const int32_t plus100 = Cents(-974, -1072, 0);
    const int32_t plus200 = Cents(-2002, 0, 0);
    ASSERT_TRUE(Set(0, 0, 100));
    EXPECT_EQ(Word(0, 1), plus100);
    struct Row {
        const char* name;
        int32_t depth, word;
    };
    const Row rows[] = {
        {"+195 cents", 95, Cents(-1898, -2002, 5) - plus100},
        {"+200 cents: the last entry", 100, plus200 - plus100},
        {"-100 cents: 0 cents in all", -100, -plus100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Set(0, 10, r.depth));
        EXPECT_EQ(Word(0, 4), r.word);
    }
    // Modulated to 100 + 100 + 127 = +327 cents: limited to +200.
    ASSERT_TRUE(Set(0, 10, 100));
    ASSERT_TRUE(Set(0, 11, 21));
    ASSERT_TRUE(Set(0, 12, 100));
    Forget();
    Modulate(0, 21, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 4, {plus200 - plus100})}));
    ASSERT_TRUE(Set(0, 12, -100));
    Modulate(0, 21, 127);  // 100 + 100 - 127 = +73 cents
    EXPECT_EQ(Word(0, 4), Cents(-675, -771, 3) - plus100);
    // Past either end the coefficient stays at the table's ends.
    EXPECT_EQ(FXPitchModCents(400), plus200);
    EXPECT_EQ(FXPitchModCents(201), plus200);
    EXPECT_EQ(FXPitchModCents(-400), Cents(1787, 1704, 0));
    EXPECT_EQ(FXPitchModCents(5), Cents(0, -92, 5));
}

TEST_F(PitchShifterModules, PitchModPanAndTexts)
{
    Load(52, 5);
    const auto wet = [](int32_t x) {
        const int64_t m = x < 0 ? -x : x;
        const int64_t w = (m <= 49 ? 3 * m * 0x7fffff : (m + 100) * 0x7fffff) / 200;
        return static_cast<int32_t>(x < 0 ? -w : w);
    };
    ExpectSets(
        5,
        {
            {"pan 100",
             13,
             100,
             {At(5, 8, {0, FXCalcPanGain(0), wet(100) / 2, FXCalcPanGain(100) / 2, 0x3fffff, 0})}},
            {"pan 50: both halves",
             13,
             50,
             {At(5, 8,
                 {wet(50), FXCalcPanGain(50), 0, FXCalcPanGain(0) / 2, wet(100) / 2,
                  FXCalcPanGain(100) / 2})}},
            {"pan 30",
             13,
             30,
             {At(5, 8,
                 {wet(70), FXCalcPanGain(70), 0, 0x3fffff, wet(60) / 2, FXCalcPanGain(60) / 2})}},
        });
    EXPECT_EQ(Text(5, 13, 0), "L");
    EXPECT_EQ(Text(5, 13, 100), "R");
    EXPECT_EQ(Text(5, 13, 30), "30: 70");
    EXPECT_EQ(Text(5, 1, 0), "Triangle");
    // LFO Type: count, address and selector entries.
    ASSERT_TRUE(Set(5, 17, 2));
    EXPECT_EQ(EntryLower(5, 0), 0x01u << 8);
    EXPECT_EQ(EntryLower(5, 1), static_cast<uint32_t>(5 * 160 + 31) << 19);
    EXPECT_EQ(EntryLower(5, 2), 66u);
    ASSERT_TRUE(Set(5, 17, 1));
    EXPECT_EQ(EntryLower(5, 2), 65u);
    // MIDI Sync on "MIDI": the LFO follows the host tempo.
    ASSERT_TRUE(Set(5, 5, 1));
    ASSERT_EQ(Value(5, 9), 1);
    SendTempo(60);
    EXPECT_EQ(FXTempoPitchShiftMod.Get(), 6000);
    // A host tempo of 0: the rate stops (0), nothing divides by the tempo.
    SendTempo(0);
    EXPECT_EQ(FXTempoPitchShiftMod.Get(), 0);
    EXPECT_EQ(Word(5, 3), 0);
    ASSERT_TRUE(Set(5, 8, 2));
    EXPECT_EQ(Text(5, 6, 3999), "MIDI");
    ExpectTyped(5, {{"2.5", 2, FXLfoFreqToIndex(2500)}, {"2", 4, FXLfoFreqToIndex(2000) / 2}});
}

}  // namespace
