// The L/C/R delays: "L/C/R Delay", "L/C/R Long Delay", "L/C/R BPM Delay" and
// "LCR BPM Long Dly". Default blocks in DSP slots 0, 3, 5 and 6, tap times in
// milliseconds and from a tempo with their caps, the host flag and tempo
// events (a host tempo of 0 included), typed texts, the "Time Over?" text and
// the refresh index the BPM, note and times texts queue. Words of the
// modules' own formulas are worked by hand.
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
constexpr int32_t kLowDamp0 = fxtest::kDelayLowDamp0;
const std::string& kWetDry50 = fxtest::kDelayWetDry50;

class LCRDelayModules : public fxtest::DelayModules {};

// The two millisecond variants and the two tempo variants: one row each.
struct MsVariant {
    const char* name;
    int32_t type;
    int32_t maxMs;
    int32_t defaults[3];
};
const MsVariant kMsVariants[] = {
    {"L/C/R Delay", 55, 2730, {600, 1000, 400}},
    {"L/C/R Long Delay", 165, 5460, {1600, 2000, 1400}},
};

struct TempoVariant {
    const char* name;
    int32_t type;
    int32_t cap;
    FXTempoCell* cell;
    int32_t defaultWords[3];  // at the cell's 120.00 BPM
    const char* notes[3];
    // A whole note x times at `belowTempo` just fits, at `belowTempo` - 1
    // it does not (lengths are whole milliseconds x 48, so the cap itself is
    // reached only by capping).
    int32_t times;
    int32_t belowTempo;
    int32_t belowWord;
};
// clang-format off
const TempoVariant kTempoVariants[] = {
    // Sixteenth x3 = 375 ms, half = 1000 ms, eighth = 250 ms.
    {"L/C/R BPM Delay", 64, 0x3ffff, &FXTempoLCRBPMDelay, {18000, 48000, 12000},
     {FXNoteLengthNames[2], FXNoteLengthNames[8], FXNoteLengthNames[4]}, 1, 4394, 262128},
    // Eighth x3 = 750 ms, whole = 2000 ms, quarter = 500 ms.
    {"LCR BPM Long Dly", 168, 0x7ffff, &FXTempoLCRBPMLongDelay, {36000, 96000, 24000},
     {FXNoteLengthNames[4], FXNoteLengthNames[9], FXNoteLengthNames[6]}, 2, 4395, 524208},
};
// clang-format on

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(LCRDelayModules, MillisecondDefaultBlocks)
{
    for (const MsVariant& v : kMsVariants) {
        SCOPED_TRACE(v.name);
        const ModuleDefaults d{v.type,
                               {
                                   {0, v.defaults[0] * 48},
                                   {1, v.defaults[1] * 48},
                                   {2, v.defaults[2] * 48},
                                   {3, FS},
                                   {4, FS},
                                   {5, FS},  // levels 50
                                   {6, FS},  // high damp 0
                                   {7, kLowDamp0},
                                   {8, FS},          // spread 50: (50 + 50) x FS / 100
                                   {9, FS},          // no input level source
                                   {10, 214748364},  // feedback 10
                                   {11, FXCalcWetGain(50)},
                                   {12, FXCalcDryGain(50)},
                                   {13, 0, true},
                                   {14, FS},
                                   {15, 0x7f800000},
                                   {16, 0x7ff80000},
                               },
                               {{62, 0xfc00, 0}, {64, 0xfc00, 0}},
                               // clang-format off
            {std::to_string(v.defaults[0]), "50", std::to_string(v.defaults[1]), "50",
             std::to_string(v.defaults[2]), "50", "+10", "", "+0", "0", "0", "", "+0", "50",
             kWetDry50, "", "+0"}};
        // clang-format on
        CheckDefaultBlocks(d);
    }
}

TEST_F(LCRDelayModules, TempoDefaultBlocks)
{
    for (const TempoVariant& v : kTempoVariants) {
        SCOPED_TRACE(v.name);
        const ModuleDefaults d{v.type,
                               {
                                   {0, v.defaultWords[0]},
                                   {1, v.defaultWords[1]},
                                   {2, v.defaultWords[2]},
                                   {3, 858993458},
                                   {4, 858993458},
                                   {5, 858993458},  // levels 20: 20 x FS / 50
                                   {6, FS},
                                   {7, kLowDamp0},
                                   {8, FS},
                                   {9, FS},
                                   {10, 214748364},
                                   {11, FXCalcWetGain(50)},
                                   {12, FXCalcDryGain(50)},
                                   {13, 0, true},
                                   {14, FS},
                                   {15, 0x7f800000},
                                   {16, 0x7ff80000},
                               },
                               {{62, 0xfc00, 0}, {64, 0xfc00, 0}},
                               // clang-format off
            {"MIDI", "", v.notes[0], "x3", "20", v.notes[1], "x1", "20", v.notes[2], "x1", "20",
             "----", "+10", "", "+0", "0", "0", "", "+0", "50", kWetDry50, "", "+0"},
                               // clang-format on
                               {{1, 1}}};  // BPM "MIDI" raises the host flag
        CheckDefaultBlocks(d);
    }
}

TEST_F(LCRDelayModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (int32_t type : {55, 165, 64, 168}) fxtest::ExpectOwnHandlers(type, {"Amt:", "Time Over?"});
}

// ---------------------------------------------------------------------------
// Millisecond variants.

TEST_F(LCRDelayModules, MillisecondTapTimesAndCaps)
{
    for (const MsVariant& v : kMsVariants) {
        SCOPED_TRACE(v.name);
        Load(v.type, 3);
        ExpectSets(3, {
                          {"L one below the top", 0, v.maxMs - 1, {At(3, 0, {(v.maxMs - 1) * 48})}},
                          {"L at the top", 0, v.maxMs, {At(3, 0, {v.maxMs * 48})}},
                          {"C 0", 2, 0, {At(3, 1, {0})}},
                          {"R 1 ms", 4, 1, {At(3, 2, {48})}},
                      });
        Forget();
        EXPECT_FALSE(Set(3, 0, v.maxMs + 1));  // one above: refused, nothing written
        EXPECT_TRUE(Transfers().empty());
        EXPECT_EQ(Word(3, 0), v.maxMs * 48);
        ExpectTyped(3, {{"600.9", 0, 600}, {"1", 2, 1}, {"2730", 4, 2730}});
    }
    Load(55, 0);
    EXPECT_EQ(Type(0, 0, "2731"), std::nullopt);  // beyond the short variant's range
}

TEST_F(LCRDelayModules, MillisecondModulationLevelAndSetup)
{
    Load(55, 2);
    ASSERT_TRUE(Set(2, 11, 4));   // input level source
    ASSERT_TRUE(Set(2, 12, 50));  // (100 - 50) x FS / 100
    EXPECT_EQ(Word(2, 9), 1073741823);
    ASSERT_TRUE(Set(2, 7, 5));  // feedback source
    ASSERT_TRUE(Set(2, 8, -100));
    ASSERT_TRUE(Set(2, 15, 6));  // wet/dry source
    ASSERT_TRUE(Set(2, 16, 100));

    // Source 4 at 127: 50 x (127 - 1) x FS / 12600 + 50 x FS / 100, each
    // quotient truncated: 1073741823 + 1073741823.
    Forget();
    Modulate(2, 4, 127);
    EXPECT_EQ(Transfers(), (Log{At(2, 9, {2147483646})}));
    // Feedback 10 - 100 = -90, negative kept.
    Modulate(2, 5, 127);
    EXPECT_EQ(Transfers(), (Log{At(2, 10, {-1932735282})}));
    // Wet/dry 50 + 100 limited to 100.
    Modulate(2, 6, 127);
    EXPECT_EQ(Transfers(), (Log{At(2, 11, {FXCalcWetGain(100)}), At(2, 12, {FXCalcDryGain(100)})}));
    Modulate(2, 9, 127);  // no pair's source
    EXPECT_TRUE(Transfers().empty());
    Slot(2).enabled = 0;
    Modulate(2, 4, 0);
    EXPECT_TRUE(Transfers().empty());

    Level(2, 0);
    EXPECT_EQ(Transfers(), (Log{At(2, 11, {FXCalcWetGain(0)}), At(2, 12, {FXCalcDryGain(0)})}));
    Level(2, 1);
    EXPECT_EQ(Transfers(), (Log{At(2, 11, {FXCalcWetGain(50)}), At(2, 12, {FXCalcDryGain(50)})}));
}

// ---------------------------------------------------------------------------
// Tempo variants.

TEST_F(LCRDelayModules, TempoWordsAndCaps)
{
    for (const TempoVariant& v : kTempoVariants) {
        SCOPED_TRACE(v.name);
        Load(v.type, 3);
        ExpectSets(3, {
                          // 3 x 24000000 / (16 x 12000) = 375 ms.
                          {"L sixteenth", 2, 2, {At(3, 0, {18000})}},
                          {"L sixteenth x3", 3, 3, {At(3, 0, {18000})}},
                          {"C quarter = 500 ms", 5, 6, {At(3, 1, {24000})}},
                          {"C quarter x2 = 1000 ms", 6, 2, {At(3, 1, {48000})}},
                          {"level 50", 4, 50, {At(3, 3, {FS})}},
                          {"level 1", 7, 1, {At(3, 4, {42949672})}},
                          {"level 0", 10, 0, {At(3, 5, {0})}},
                      });
        // Whole notes at 40.00 BPM: 32 x 6000 ms, capped.
        ASSERT_TRUE(Set(3, 2, 9));
        ASSERT_TRUE(Set(3, 3, 32));
        Forget();
        ASSERT_TRUE(Set(3, 0, 4000));
        EXPECT_EQ(Value(3, 1), 0);  // a fixed BPM clears the host flag
        EXPECT_EQ(Word(3, 0), v.cap);
        EXPECT_EQ(Text(3, 11, 0), "OVER!!");

        // One below the cap, then one step above it.
        ASSERT_TRUE(Set(3, 3, v.times));
        ASSERT_TRUE(Set(3, 0, v.belowTempo));
        EXPECT_EQ(Word(3, 0), v.belowWord);
        EXPECT_LT(Word(3, 0), v.cap);
        EXPECT_EQ(Text(3, 11, 0), "----");
        ASSERT_TRUE(Set(3, 0, v.belowTempo - 1));
        EXPECT_EQ(Word(3, 0), v.cap);
        EXPECT_EQ(Text(3, 11, 0), "OVER!!");

        ASSERT_TRUE(Set(3, 0, 3999));
        EXPECT_EQ(Value(3, 1), 1);
    }
}

TEST_F(LCRDelayModules, TempoEventsFollowTheHostOnlyWithTheFlag)
{
    for (const TempoVariant& v : kTempoVariants) {
        SCOPED_TRACE(v.name);
        FXResetModuleState();
        LoadDefaultBlock(v.type, 0);
        ASSERT_EQ(Value(0, 1), 1);
        ASSERT_TRUE(Set(0, 2, 6));  // L quarter x3
        ASSERT_TRUE(Set(0, 5, 6));  // C quarter x1
        ASSERT_TRUE(Set(0, 8, 4));  // R eighth x1
        // 140 BPM: quarter = 428 ms.
        SendTempo(140);
        EXPECT_EQ(v.cell->Get(), 14000);
        EXPECT_EQ(Transfers(),
                  (Log{At(0, 0, {1285 * 48}), At(0, 1, {428 * 48}), At(0, 2, {214 * 48})}));
        // 30 BPM: cell 3000, quarter = 2000 ms.
        SendTempo(30);
        EXPECT_EQ(v.cell->Get(), 3000);
        EXPECT_EQ(Transfers(), (Log{At(0, 0, {std::min(6000 * 48, v.cap)}), At(0, 1, {96000}),
                                    At(0, 2, {48000})}));
        SendTempo(120);
        EXPECT_EQ(v.cell->Get(), 12000);
        EXPECT_EQ(Transfers(), (Log{At(0, 0, {72000}), At(0, 1, {24000}), At(0, 2, {12000})}));

        // A fixed BPM clears the flag: the tempo no longer reaches the unit,
        // and a Tempo modulation at flag 0 changes neither cell nor words.
        ASSERT_TRUE(Set(0, 0, 12000));
        SendTempo(90);
        EXPECT_TRUE(Transfers().empty());
        Modulate(0, 37, 0);
        EXPECT_TRUE(Transfers().empty());
        EXPECT_EQ(v.cell->Get(), 12000);
    }
    // Each module its own cell.
    FXResetModuleState();
    LoadDefaultBlock(64, 0);
    SendTempo(100);
    EXPECT_EQ(FXTempoLCRBPMDelay.Get(), 10000);
    EXPECT_EQ(FXTempoLCRBPMLongDelay.Get(), 12000);
}

TEST_F(LCRDelayModules, HostTempoZeroNeverDividesByZero)
{
    for (const TempoVariant& v : kTempoVariants) {
        SCOPED_TRACE(v.name);
        FXResetModuleState();
        LoadDefaultBlock(v.type, 5);
        for (int32_t bpm : {0, 16384}) {
            SCOPED_TRACE(bpm);
            SendTempo(bpm);  // the cell wraps to 0
            EXPECT_EQ(v.cell->Get(), 0);
            // Every length divides by at least 1: far above every cap.
            EXPECT_EQ(Transfers(), (Log{At(5, 0, {v.cap}), At(5, 1, {v.cap}), At(5, 2, {v.cap})}));
            EXPECT_EQ(Text(5, 11, 0), "OVER!!");
            ASSERT_TRUE(Set(5, 3, 1));
            EXPECT_EQ(Word(5, 0), v.cap);
            ASSERT_TRUE(Set(5, 5, 0));
            EXPECT_EQ(Word(5, 1), v.cap);
        }
    }
}

TEST_F(LCRDelayModules, TextsQueueTheTimeOverRefresh)
{
    Load(64, 0);
    ExpectTexts(0, {
                       // clang-format off
        {"BPM MIDI", 0, 3999, "MIDI", {11}},
        {"BPM 40.00", 0, 4000, " 40.00", {11}},
        {"BPM 300.00", 0, 30000, "300.00", {11}},
                       // clang-format on
                       {"L note", 2, 9, FXNoteLengthNames[9], {11}},
                       {"C note", 5, 0, FXNoteLengthNames[0], {11}},
                       // clang-format off
        {"R times", 9, 32, "x32", {11}},
        {"L times", 3, 1, "x1", {11}},
        {"level", 4, 20, "20", {}},
        {"time over", 11, 0, "----", {}},
                       // clang-format on
                   });
    ExpectTyped(0, {{"140", 0, 14000},
                    {"39.99", 0, 4000},
                    {"0", 0, std::nullopt},
                    {"12.5", 3, 12},
                    {"32", 6, 32}});
}

TEST_F(LCRDelayModules, TimeOverOfABlockWithoutAUnit)
{
    // The host asks for the text of a block that no unit runs: the unit one
    // past the last, with the block beside it.
    const auto text = [&](const FXParamBlock& block) {
        const auto unit = static_cast<int32_t>(lib->GetUnitCount());
        EXPECT_TRUE(lib->MakeParamText(unit, 64, 11, 0, &block));
        return std::string(FXParamTextOut);
    };
    FXParamBlock block{};
    ASSERT_TRUE(lib->GetDefaultBlock(64, block));
    EXPECT_EQ(text(block), "----");
    FXTempoLCRBPMDelay.Set(0);  // a host tempo of 0 reached the cell
    EXPECT_EQ(text(block), "OVER!!");
    FXTempoLCRBPMDelay.Reset();
    ASSERT_TRUE(lib->SetBlockParam(64, 0, block, 4000));
    ASSERT_TRUE(lib->SetBlockParam(64, 8, block, 9));
    ASSERT_TRUE(lib->SetBlockParam(64, 9, block, 32));
    EXPECT_EQ(text(block), "OVER!!");
    ASSERT_TRUE(lib->SetBlockParam(64, 8, block, 4));  // eighth x1 at 40.00: 750 ms
    ASSERT_TRUE(lib->SetBlockParam(64, 9, block, 1));
    EXPECT_EQ(text(block), "----");
}

TEST_F(LCRDelayModules, TempoModulationOfLevelsAndSetup)
{
    Load(168, 6);
    ASSERT_TRUE(Set(6, 17, 4));
    ASSERT_TRUE(Set(6, 18, 100));
    EXPECT_EQ(Word(6, 9), 0);  // (100 - 100) x FS / 100
    ASSERT_TRUE(Set(6, 13, 5));
    ASSERT_TRUE(Set(6, 14, 100));
    ASSERT_TRUE(Set(6, 21, 7));
    ASSERT_TRUE(Set(6, 22, -100));
    Forget();
    Modulate(6, 4, 1);  // 100 x 0 / 12600 + 0
    EXPECT_EQ(Transfers(), (Log{At(6, 9, {0})}));
    Modulate(6, 5, 127);  // feedback 10 + 100 limited to 100
    EXPECT_EQ(Transfers(), (Log{At(6, 10, {FS})}));
    Modulate(6, 7, 127);  // wet/dry 50 - 100 raised to 0
    EXPECT_EQ(Transfers(), (Log{At(6, 11, {FXCalcWetGain(0)}), At(6, 12, {FXCalcDryGain(0)})}));
    Level(6, 0);
    EXPECT_EQ(Transfers(), (Log{At(6, 11, {FXCalcWetGain(0)}), At(6, 12, {FXCalcDryGain(0)})}));
    EXPECT_EQ(Word(6, 13), 6 << 18);
}

}  // namespace
