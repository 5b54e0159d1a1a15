// The multitap and sequence delays: "St. Multitap Delay", "St.BPM Mtap
// Delay" and "Sequence BPM Dly". Default blocks in DSP slots 0, 3, 5 and 6,
// tap times in tenths of a millisecond and from a tempo with the cap, the
// tempo step that keeps the tap times in step while the unit is disabled,
// the 21 rhythm patterns with their names' raw glyph bytes, the 40.00 BPM
// floor, tap pans, a host tempo of 0, typed texts and the refresh indices the
// texts queue. Words of the modules' own formulas are worked by hand.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/DelayModulesFixture.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

constexpr int32_t FS = fxtest::kDelayFS;
constexpr int32_t FS24 = 0x7fffff;
constexpr int32_t kLowDamp0 = fxtest::kDelayLowDamp0;
const std::string& kWetDry50 = fxtest::kDelayWetDry50;

class MultitapDelayModules : public fxtest::DelayModules {};

// The words both multitap modules write alike from their defaults.
std::vector<fxtest::WordExpectation> MultitapWords()
{
    // clang-format off
    return {
        {1, FS},
        {3, 644245094},  // tap 1 level 30
        {4, FS},         // no input level source
        {5, 429496729},  // feedback 20
        {6, FS}, {7, kLowDamp0},
        {8, FS},         // spread 100: 200 x 2147483647.0 / 200
        {9, FXCalcWetGain(50)}, {10, FXCalcDryGain(50)},
        {11, 0x40000000}, {12, 0}, {13, 0}, {14, FS},  // mode "Normal"
        {15, 0, true}, {16, 0x20000, true},
        {17, FS}, {18, 0x7f800000}, {19, 0x7ff80000},
    };
    // clang-format on
}

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(MultitapDelayModules, MultitapDefaultBlocks)
{
    CheckDefaultBlocks(fxtest::With({57,
                                     {{0, 24000}, {2, 16800}},  // 500.0 and 350.0 ms
                                     {{108, 0xfc00, 0}, {110, 0xfc00, 0}},
                                     // clang-format off
         {"350.0", "500.0", kWetDry50, "", "+0", "+20", "", "+0", "0", "0", "", "+0", "+100", "",
          "+0", "Normal", "30"}},
                                    // clang-format on
                                    MultitapWords()));
    CheckDefaultBlocks(fxtest::With(
        {66,
         {{0, 12000}, {2, 18000}},  // eighth x1 and sixteenth x3 at 120.00
         {{108, 0xfc00, 0}, {110, 0xfc00, 0}},
         // clang-format off
         {"----", "----", kWetDry50, "", "+0", "+20", "", "+0", "0", "0", "", "+0", "+100", "",
          "+0", "Normal", "30", "MIDI", FXNoteLengthNames[2], FXNoteLengthNames[4], "x3", "x1",
          // clang-format on
          ""},
         {{22, 1}}},
        MultitapWords()));
}

TEST_F(MultitapDelayModules, SequenceDefaultBlock)
{
    const ModuleDefaults d{63,
                           {
                               {0, 6000},
                               {1, 12000},
                               {2, 18000},
                               {3, 24000},  // one beat at 120.00: 24000
                               {4, FS},
                               {5, 0},
                               {6, FS},
                               {7, FS},  // pattern 12: taps 1, 3, 4
                               {8, 0},
                               {9, FS},
                               {10, kLowDamp0},
                               {11, FS24},     // no input level source
                               {12, 2516582},  // feedback 30, 24-bit
                               {13, FXCalcWetGain(100)},
                               {14, FXCalcDryGain(100)},
                               {15, 0, true},
                               {16, FS},
                               {17, 0x7f800000},
                               {18, 0x7ff80000},
                               {22, FS24},
                               {26, 0},  // tap 1 pan 0
                               {19, 7340031},
                               {23, 3145727},  // tap 2 pan 25
                               {20, 3145727},
                               {24, 7340031},  // tap 3 pan 75
                               {21, 0},
                               {25, FS24},  // tap 4 pan 100
                           },
                           {{68, 0xfc00, 0}, {70, 0xfc00, 0}},
                           // clang-format off
        {"MIDI", "", "\x85 -\x85\x85", "+30", "", "+0", "0", "0", "", "+0", "Wet", "", "+0", "L",
         "25", "75", "R"},
                           // clang-format on
                           {{1, 1}}};
    CheckDefaultBlocks(d);
}

TEST_F(MultitapDelayModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (int32_t type : {57, 66, 63})
        fxtest::ExpectOwnHandlers(type, {"Amt:", "Time Over? 1", "2"});
}

// ---------------------------------------------------------------------------
// "St. Multitap Delay" and the words both share.

TEST_F(MultitapDelayModules, MultitapWordsCapsAndTexts)
{
    Load(57, 3);
    ExpectSets(3, {
                      {"tap 1 350.0 ms", 0, 3500, {At(3, 2, {16800})}},
                      {"tap 1 one below the top", 0, 13599, {At(3, 2, {65275})}},
                      {"tap 1 at the top", 0, 13600, {At(3, 2, {65280})}},
                      {"tap 2 0.1 ms", 1, 1, {At(3, 0, {4})}},
                      {"feedback -100", 5, -100, {At(3, 5, {-FS})}},
                      {"high damp 100", 8, 100, {At(3, 6, {0})}},
                      {"low damp 50: -950 x 0x7fffff / 1000", 9, 50, {At(3, 7, {-7969176})}},
                      {"low damp 51: 9 x 51 - 1400", 9, 51, {At(3, 7, {-7893679})}},
                      {"spread -100", 12, -100, {At(3, 8, {0})}},
                      {"spread 0", 12, 0, {At(3, 8, {1073741823})}},
                      {"spread 100", 12, 100, {At(3, 8, {2147483647})}},
                      {"tap 1 level 100", 16, 100, {At(3, 3, {FS})}},
                      {"mode Cross Pan1", 15, 2, {At(3, 11, {0x40000000, 0, FS, 0})}},
                      {"mode Cross Feedback", 15, 1, {At(3, 11, {0, 0x40000000, 0, FS})}},
                  });
    Forget();
    EXPECT_FALSE(Set(3, 1, 13601));
    EXPECT_TRUE(Transfers().empty());
    ExpectTyped(3, {{"350", 0, 3500}, {"1360", 1, 13600}, {"1360.1", 1, std::nullopt}});
    for (const auto& [value, text] : std::vector<std::pair<int32_t, std::string>>{
             {0, "Normal"}, {1, "Cross Feedback"}, {2, "Cross Pan1"}, {3, "Cross Pan2"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Text(3, 15, value), text);
    }

    Level(3, 0);
    EXPECT_EQ(Transfers(), (Log{At(3, 9, {FXCalcWetGain(0)}), At(3, 10, {FXCalcDryGain(0)})}));
    // The multitap modulation: nothing moves while disabled; enabled, the
    // spread and the feedback.
    ASSERT_TRUE(Set(3, 6, 4));
    ASSERT_TRUE(Set(3, 7, 50));
    ASSERT_TRUE(Set(3, 13, 4));
    ASSERT_TRUE(Set(3, 14, -100));
    Slot(3).enabled = 0;
    Forget();
    Modulate(3, 4, 127);
    EXPECT_EQ(Transfers(), Log{});
    Slot(3).enabled = 1;
    Modulate(3, 4, 127);  // spread 100 - 100 = 0: 100 x 2147483647.0 / 200; feedback -100 + 50
    EXPECT_EQ(Transfers(), (Log{At(3, 8, {1073741823}), At(3, 5, {-1073741823})}));
}

// ---------------------------------------------------------------------------
// "St.BPM Mtap Delay".

TEST_F(MultitapDelayModules, BPMMultitapWordsAndCap)
{
    Load(66, 0);
    ASSERT_TRUE(Set(0, 17, 12000));
    EXPECT_EQ(Value(0, 22), 0);
    ExpectSets(0, {
                      {"tap 1 quarter x3", 18, 6, {At(0, 2, {72000})}},
                      {"tap 1 times 1", 20, 1, {At(0, 2, {24000})}},
                      {"tap 2 half x1", 19, 8, {At(0, 0, {48000})}},
                      {"tap 2 times 2", 21, 2, {At(0, 0, {96000})}},
                      {"BPM 240.00 writes tap 1, then tap 2",
                       17,
                       24000,
                       {At(0, 2, {12000}), At(0, 0, {48000})}},
                  });
    // Whole x32 at 40.00: capped, the "Time Over? 1" text shows it.
    ASSERT_TRUE(Set(0, 18, 9));
    ASSERT_TRUE(Set(0, 20, 32));
    ASSERT_TRUE(Set(0, 17, 4000));
    EXPECT_EQ(Word(0, 2), 0x1ffff);
    EXPECT_EQ(Text(0, 0, 0), "OVER!!");
    EXPECT_EQ(Text(0, 1, 0), "OVER!!");  // tap 2: half x2 = 6000 ms as well
    // One below and one step above the cap.
    ASSERT_TRUE(Set(0, 20, 1));
    ASSERT_TRUE(Set(0, 17, 8788));
    EXPECT_EQ(Word(0, 2), 131040);
    EXPECT_EQ(Text(0, 0, 0), "----");
    ASSERT_TRUE(Set(0, 17, 8787));
    EXPECT_EQ(Word(0, 2), 0x1ffff);
    EXPECT_EQ(Text(0, 0, 0), "OVER!!");

    ASSERT_TRUE(Set(0, 17, 3999));
    EXPECT_EQ(Value(0, 22), 1);
}

TEST_F(MultitapDelayModules, BPMMultitapFollowsTheTempoEvenWhileDisabled)
{
    FXResetModuleState();
    LoadDefaultBlock(66, 5);
    ASSERT_EQ(Value(5, 22), 1);
    Slot(5).enabled = 0;
    // 140 BPM: sixteenth x3 = 321 ms on word 2, eighth = 214 ms on word 0;
    // nothing else moves.
    SendTempo(140);
    EXPECT_EQ(FXTempoStereoBPMMultitapDelay.Get(), 14000);
    EXPECT_EQ(Transfers(), (Log{At(5, 2, {15408}), At(5, 0, {10272})}));
    SendTempo(30);
    EXPECT_EQ(FXTempoStereoBPMMultitapDelay.Get(), 3000);
    EXPECT_EQ(Word(5, 2), 72000);
    EXPECT_EQ(Word(5, 0), 48000);
    // Host tempo 0: divides by 1, capped.
    SendTempo(0);
    EXPECT_EQ(FXTempoStereoBPMMultitapDelay.Get(), 0);
    EXPECT_EQ(Word(5, 2), 0x1ffff);
    EXPECT_EQ(Word(5, 0), 0x1ffff);
    EXPECT_EQ(Text(5, 0, 0), "OVER!!");
    EXPECT_EQ(Text(5, 1, 0), "OVER!!");
    ASSERT_TRUE(Set(5, 21, 2));
    EXPECT_EQ(Word(5, 0), 0x1ffff);

    // A fixed BPM clears the flag; a Tempo modulation then changes nothing.
    Slot(5).enabled = 1;
    ASSERT_TRUE(Set(5, 17, 12000));
    EXPECT_EQ(Value(5, 22), 0);
    Forget();
    Modulate(5, 37, 0);
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(FXTempoStereoBPMMultitapDelay.Get(), 0);
}

TEST_F(MultitapDelayModules, BPMMultitapTextsQueueTheirTaps)
{
    Load(66, 0);
    ExpectTexts(0, {
                       // clang-format off
        {"BPM", 17, 14000, "140.00", {0, 1}},
        {"BPM MIDI", 17, 3999, "MIDI", {0, 1}},
                       // clang-format on
                       {"tap 1 note", 18, 3, FXNoteLengthNames[3], {0}},
                       {"tap 2 note", 19, 7, FXNoteLengthNames[7], {1}},
                       // clang-format off
        {"tap 1 times", 20, 16, "x16", {0}},
        {"tap 2 times", 21, 2, "x2", {1}},
        {"time over 1", 0, 0, "----", {}},
        {"mode", 15, 3, "Cross Pan2", {}},
                       // clang-format on
                   });
    ExpectTyped(
        0, {{"120", 17, 12000}, {"39.99", 17, 4000}, {"2.9", 20, 2}, {"33", 21, std::nullopt}});
}

// ---------------------------------------------------------------------------
// "Sequence BPM Dly".

TEST_F(MultitapDelayModules, SequencePatterns)
{
    Load(63, 3);
    ASSERT_TRUE(Set(3, 0, 12000));
    struct Row {
        int32_t pattern;
        int32_t taps[4];
        const char* name;  // the raw bytes of the instrument's note glyphs
    };
    // clang-format off
    const Row rows[] = {
        {0, {1, 0, 0, 0}, "\x85 - - -"},   {1, {0, 1, 0, 0}, " -\x85 - -"},
        {2, {0, 0, 1, 0}, " - -\x85 -"},   {3, {0, 0, 0, 1}, " - - -\x85"},
        {4, {1, 1, 0, 0}, "\x85\x85 - -"}, {5, {1, 0, 1, 0}, "\x85 -\x85 -"},
        {6, {1, 0, 0, 1}, "\x85 - -\x85"}, {7, {0, 1, 1, 0}, " -\x85\x85 -"},
        {8, {0, 1, 0, 1}, " -\x85 -\x85"}, {9, {0, 0, 1, 1}, " - -\x85\x85"},
        {10, {1, 1, 1, 0}, "\x85\x85\x85 -"}, {11, {1, 1, 0, 1}, "\x85\x85 -\x85"},
        {12, {1, 0, 1, 1}, "\x85 -\x85\x85"}, {13, {0, 1, 1, 1}, " -\x85\x85\x85"},
        {14, {1, 1, 1, 1}, "\x85\x85\x85\x85"},
        {15, {0, 1, 0, 0}, " -\x84 - 3"},   {16, {0, 0, 1, 0}, " - -\x84 3"},
        {17, {1, 1, 0, 0}, "\x84\x84 - 3"}, {18, {1, 0, 1, 0}, "\x84 -\x84 3"},
        {19, {0, 1, 1, 0}, " -\x84\x84 3"}, {20, {1, 1, 1, 0}, "\x84\x84\x84 3"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        Forget();
        ASSERT_TRUE(Set(3, 2, row.pattern));
        // At 120.00 one beat is 24000 samples: sixteenths, or eighth triplets.
        const std::vector<int32_t> times = row.pattern < 15
                                               ? std::vector<int32_t>{6000, 12000, 18000, 24000}
                                               : std::vector<int32_t>{8000, 16000, 24000, 24000};
        EXPECT_EQ(
            Transfers(),
            (Log{At(3, 4, {row.taps[0] * FS, row.taps[1] * FS, row.taps[2] * FS, row.taps[3] * FS}),
                 At(3, 0, times)}));
        EXPECT_EQ(Text(3, 2, row.pattern), row.name);
    }
}

TEST_F(MultitapDelayModules, SequenceTempoFloorAndTempoEvents)
{
    FXResetModuleState();
    LoadDefaultBlock(63, 0);
    ASSERT_EQ(Value(0, 1), 1);
    struct Row {
        const char* name;
        int32_t bpm;  // host tempo
        int32_t cell;
        std::vector<int32_t> times;  // pattern 12
    };
    const Row rows[] = {
        {"140 BPM: one beat 20571", 140, 14000, {5142, 10285, 15428, 20571}},
        {"30 BPM raised to 40.00", 30, 3000, {18000, 36000, 54000, 72000}},
        {"120 BPM", 120, 12000, {6000, 12000, 18000, 24000}},
        {"0 BPM: the cell 0, raised to 40.00", 0, 0, {18000, 36000, 54000, 72000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SendTempo(row.bpm);
        EXPECT_EQ(FXTempoSequenceDelay.Get(), row.cell);
        EXPECT_EQ(Transfers(), (Log{At(0, 0, row.times)}));
    }
    // At a cell of 0 every change still places the taps at 40.00 BPM.
    ASSERT_TRUE(Set(0, 2, 15));
    EXPECT_EQ(Word(0, 0), 24000);
    EXPECT_EQ(Word(0, 3), 72000);

    // A fixed BPM below 40.00 cannot be set; 40.00 and above is used as it
    // is and clears the flag.
    ASSERT_TRUE(Set(0, 2, 12));
    Forget();
    ASSERT_TRUE(Set(0, 0, 4000));
    EXPECT_EQ(Transfers(), (Log{At(0, 0, {18000, 36000, 54000, 72000})}));
    EXPECT_EQ(Value(0, 1), 0);
    Modulate(0, 37, 0);
    EXPECT_TRUE(Transfers().empty());
    ExpectTyped(0, {{"39.99", 0, 4000}, {"120.5", 0, 12050}, {"300.01", 0, std::nullopt}});
    // The disabled unit ignores the tempo.
    ASSERT_TRUE(Set(0, 0, 3999));
    Slot(0).enabled = 0;
    SendTempo(90);
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(FXTempoSequenceDelay.Get(), 0);
}

TEST_F(MultitapDelayModules, SequenceWordsAndModulation)
{
    Load(63, 6);
    ExpectSets(6,
               {
                   {"feedback -100", 3, -100, {At(6, 12, {-FS24})}},
                   {"feedback 30", 3, 30, {At(6, 12, {2516582})}},
                   {"high damp 50", 6, 50, {At(6, 9, {1073741824})}},
                   {"low damp 100: 9 x 100 - 1400", 7, 100, {At(6, 10, {-4194303})}},
                   {"input amount 50 without a source", 9, 50, {At(6, 11, {FS24})}},
                   {"input source 3", 8, 3, {At(6, 11, {4194303})}},
                   {"input amount -10", 9, -10, {At(6, 11, {FS24})}},
                   {"tap 1 pan 50", 13, 50, {At(6, 22, {6291455}), At(6, 26, {6291455})}},
                   {"tap 2 pan 100", 14, 100, {At(6, 19, {0}), At(6, 23, {FS24})}},
                   {"tap 3 pan 0", 15, 0, {At(6, 20, {FS24}), At(6, 24, {0})}},
                   {"tap 4 pan 49: c = 51", 16, 49, {At(6, 21, {6333398}), At(6, 25, {6165626})}},
                   {"wet/dry 50",
                    10,
                    50,
                    {At(6, 13, {FXCalcWetGain(50)}), At(6, 14, {FXCalcDryGain(50)})}},
               });
    EXPECT_EQ(Text(6, 13, 0), "L");
    EXPECT_EQ(Text(6, 13, 1), "1");
    EXPECT_EQ(Text(6, 13, 99), "99");
    EXPECT_EQ(Text(6, 13, 100), "R");
    EXPECT_EQ(Text(6, 0, 4000), " 40.00");
    EXPECT_TRUE(fxtest::QueuedRefreshes().empty());

    // Src 0 leaves the input level at the 24-bit full scale.
    ASSERT_TRUE(Set(6, 9, 100));
    ASSERT_TRUE(Set(6, 8, 0));
    EXPECT_EQ(Word(6, 11), FS24);

    ASSERT_TRUE(Set(6, 8, 4));  // input level on source 4, amount 100
    ASSERT_TRUE(Set(6, 4, 5));  // feedback on source 5
    ASSERT_TRUE(Set(6, 5, -100));
    ASSERT_TRUE(Set(6, 11, 5));  // wet/dry on source 5 as well
    ASSERT_TRUE(Set(6, 12, 100));
    Forget();
    Modulate(6, 4, 64);  // 100 x 63 x 0x7fffff / 12600 + 0
    EXPECT_EQ(Transfers(), (Log{At(6, 11, {4194303})}));
    Modulate(6, 5, 127);  // feedback 30 - 100 = -70 kept; wet/dry 50 + 100 limited
    EXPECT_EQ(Transfers(), (Log{At(6, 12, {-5872024}), At(6, 13, {FXCalcWetGain(100)}),
                                At(6, 14, {FXCalcDryGain(100)})}));
    Slot(6).enabled = 0;
    Modulate(6, 5, 0);
    EXPECT_TRUE(Transfers().empty());
    Level(6, 0);
    EXPECT_EQ(Transfers(), (Log{At(6, 13, {FXCalcWetGain(0)}), At(6, 14, {FXCalcDryGain(0)})}));
    EXPECT_EQ(Word(6, 15), 6 << 18);
}

}  // namespace
