// The two-line delays: "Stereo/CrossDelay", "St/Cross Long Dly", "Stereo BPM
// Delay" and "St. BPM Long Dly". Default blocks in DSP slots 0, 3, 5 and 6
// (the Long variants' right line in the next unit's memory), delay times in
// tenths of a millisecond and from a tempo with an adjustment, the caps, the
// host flag and tempo events (a host tempo of 0 included), typed texts, the
// "Time Over?" texts and the refresh indices the other texts queue. Words of
// the modules' own formulas are worked by hand.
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

class StereoDelayModules : public fxtest::DelayModules {};

struct CrossVariant {
    const char* name;
    int32_t type;
    int32_t maxTenths;
    int32_t defaultTenths;
    int32_t rightOffset;
};
const CrossVariant kCrossVariants[] = {
    {"Stereo/CrossDelay", 56, 13600, 3000, 0x20000},
    {"St/Cross Long Dly", 166, 27300, 8000, 0x40000},
};

struct TempoVariant {
    const char* name;
    int32_t type;
    int32_t cap;
    FXTempoCell* cell;
    int32_t rightOffset;
    // A whole note x times at `belowTempo` just fits, at `belowTempo` - 1 it
    // does not (lengths are whole milliseconds x 48).
    int32_t times;
    int32_t belowTempo;
    int32_t belowWord;
};
const TempoVariant kTempoVariants[] = {
    {"Stereo BPM Delay", 65, 0x1ffff, &FXTempoStereoBPMDelay, 0x20000, 1, 8788, 131040},
    {"St. BPM Long Dly", 169, 0x3ffff, &FXTempoStereoBPMLongDelay, 0x40000, 2, 8788, 262128},
};

// ---------------------------------------------------------------------------
// Default blocks.

TEST_F(StereoDelayModules, CrossDefaultBlocks)
{
    for (const CrossVariant& v : kCrossVariants) {
        SCOPED_TRACE(v.name);
        const int32_t samples = v.defaultTenths * 48 / 10;
        const std::string text = std::to_string(v.defaultTenths / 10) + ".0";
        const ModuleDefaults d{v.type,
                               {
                                   {0, samples},
                                   {1, samples},
                                   {2, FS},  // no input level source
                                   {3, 322122547},
                                   {4, 322122547},  // feedbacks 15
                                   {5, FS},
                                   {6, kLowDamp0},
                                   {7, FS},  // spread 50: (50 + 50) x FS / 100
                                   {8, FXCalcWetGain(50)},
                                   {9, FXCalcDryGain(50)},
                                   {10, 0x40000000},
                                   {11, 0},  // stereo
                                   {12, 0, true},
                                   {13, v.rightOffset, true},
                                   {14, 0x7fffff},
                                   {15, 0x7f800000},
                                   {16, 0x7ff80000},
                               },
                               {{84, 0xfc00, 0}, {86, 0xfc00, 0}},
                               // clang-format off
            {text, text, kWetDry50, "", "+0", "+15", "+15", "", "+0", "+0", "0", "0", "", "+0",
             "+50", "Stereo"}};
        // clang-format on
        CheckDefaultBlocks(d);
    }
}

TEST_F(StereoDelayModules, TempoDefaultBlocks)
{
    for (const TempoVariant& v : kTempoVariants) {
        SCOPED_TRACE(v.name);
        const ModuleDefaults d{v.type,
                               {
                                   {0, 12000},  // eighth x1 at 120.00: 250 ms
                                   {1, 18000},  // sixteenth x3: 375 ms
                                   {2, FS},
                                   {3, 644245094},
                                   {4, 322122547},  // feedbacks 30 and 15
                                   {5, FS},
                                   {6, kLowDamp0},
                                   {7, FS},
                                   {10, 0x40000000},
                                   {11, 0},  // not written
                                   {8, FXCalcWetGain(50)},
                                   {9, FXCalcDryGain(50)},
                                   {12, 0, true},
                                   {13, v.rightOffset, true},
                                   {14, 0x7fffff},
                                   {15, 0x7f800000},
                                   {16, 0x7ff80000},
                               },
                               {{84, 0xfc00, 0}, {86, 0xfc00, 0}},
                               // clang-format off
            {"MIDI", "", FXNoteLengthNames[4], "x1", "+0.00", "----", FXNoteLengthNames[2], "x3",
             "+0.00", "----", kWetDry50, "", "+0", "+30", "+15", "", "+0", "+0", "0", "0", "",
                                // clang-format on
                                "+0"},
                               {{1, 1}}};  // BPM "MIDI" raises the host flag
        CheckDefaultBlocks(d);
    }
}

TEST_F(StereoDelayModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (int32_t type : {56, 166, 65, 169})
        fxtest::ExpectOwnHandlers(type, {"Amt:", "Amt L:", "Amt R:", "Time Over? L", "R"});
}

// ---------------------------------------------------------------------------
// Cross delays.

TEST_F(StereoDelayModules, CrossDelayTimesCapsAndTexts)
{
    for (const CrossVariant& v : kCrossVariants) {
        SCOPED_TRACE(v.name);
        Load(v.type, 3);
        const int32_t top = v.maxTenths;
        ExpectSets(3, {
                          {"L one below the top", 0, top - 1, {At(3, 0, {(top - 1) * 48 / 10})}},
                          {"L at the top", 0, top, {At(3, 0, {top * 48 / 10})}},
                          {"R 0.1 ms", 1, 1, {At(3, 1, {4})}},  // 4.8 truncated
                          {"R 0", 1, 0, {At(3, 1, {0})}},
                      });
        Forget();
        EXPECT_FALSE(Set(3, 0, top + 1));
        EXPECT_TRUE(Transfers().empty());
        ExpectTyped(3, {{"1234.5", 0, 12345}, {"0.1", 1, 1}, {"0.05", 1, 0}});
        // The handler reads hundredths and drops them; the library refuses a
        // typed text longer than the parameter's six characters before that.
        FXParamHandlerArgs args;
        args.param = 0;
        args.text = "1234.56";
        EXPECT_EQ(FXEffectTable[v.type]->params[0]->spec->handler(FXCmdParseText, args), 12345);
        EXPECT_EQ(Type(3, 0, "1234.56"), std::nullopt);
        EXPECT_EQ(Text(3, 0, 12345), "1234.5");
        EXPECT_EQ(Text(3, 15, 1), "Cross");
    }
    // The short variant's range ends at 1360.0 ms.
    Load(56, 0);
    EXPECT_EQ(Type(0, 0, "1360.1"), std::nullopt);
    EXPECT_EQ(Word(0, 0), 14400);
}

TEST_F(StereoDelayModules, LongCrossDelayRightLineInTheNextUnit)
{
    // Slot 3's right line starts at slot 4's base address.
    Load(166, 3);
    EXPECT_EQ(Word(3, 12), 786432);
    EXPECT_EQ(Word(3, 13), 1048576);
    Load(56, 3);
    EXPECT_EQ(Word(3, 13), 786432 + 0x20000);
}

// ---------------------------------------------------------------------------
// Tempo delays.

TEST_F(StereoDelayModules, TempoWordsAdjustAndCaps)
{
    for (const TempoVariant& v : kTempoVariants) {
        SCOPED_TRACE(v.name);
        Load(v.type, 3);
        ASSERT_TRUE(Set(3, 0, 12000));
        ExpectSets(3, {
                          {"L quarter: 500 ms", 2, 6, {At(3, 0, {24000})}},
                          // 500 x 250 x 48 / 10000 + 24000
                          {"L adjust +2.50 %", 4, 250, {At(3, 0, {24600})}},
                          {"L adjust -2.50 %", 4, -250, {At(3, 0, {23400})}},
                          {"L adjust +0.01 %", 4, 1, {At(3, 0, {24002})}},  // 2.4 truncated
                          {"R eighth x3: 750 ms", 6, 4, {At(3, 1, {36000})}},
                          {"R times 1", 7, 1, {At(3, 1, {12000})}},
                          {"R adjust -1.00 %", 8, -100, {At(3, 1, {11880})}},
                      });
        // Whole notes x2 at 40.00 BPM: 2 x 6000 ms, capped; the left line's
        // "Time Over?" shows it, the right one not.
        ASSERT_TRUE(Set(3, 2, 9));
        ASSERT_TRUE(Set(3, 3, 2));
        ASSERT_TRUE(Set(3, 4, 0));
        ASSERT_TRUE(Set(3, 0, 4000));
        EXPECT_EQ(Value(3, 1), 0);
        EXPECT_EQ(Word(3, 0), v.cap);
        EXPECT_EQ(Text(3, 5, 0), "OVER!!");
        EXPECT_EQ(Text(3, 9, 0), "----");

        ASSERT_TRUE(Set(3, 3, v.times));
        ASSERT_TRUE(Set(3, 0, v.belowTempo));
        EXPECT_EQ(Word(3, 0), v.belowWord);
        EXPECT_EQ(Text(3, 5, 0), "----");
        ASSERT_TRUE(Set(3, 0, v.belowTempo - 1));
        EXPECT_EQ(Word(3, 0), v.cap);
        EXPECT_EQ(Text(3, 5, 0), "OVER!!");
        // +2.50 % at the last tempo that fits passes the cap as well.
        ASSERT_TRUE(Set(3, 0, v.belowTempo));
        ASSERT_TRUE(Set(3, 4, 250));
        EXPECT_EQ(Word(3, 0), v.cap);
        EXPECT_EQ(Text(3, 5, 0), "OVER!!");
    }
}

TEST_F(StereoDelayModules, TempoEventsAndAHostTempoOfZero)
{
    for (const TempoVariant& v : kTempoVariants) {
        SCOPED_TRACE(v.name);
        FXResetModuleState();
        LoadDefaultBlock(v.type, 0);
        ASSERT_EQ(Value(0, 1), 1);
        ASSERT_TRUE(Set(0, 4, 250));
        // 140 BPM: eighth = 214 ms + 2.5 %, sixteenth x3 = 321 ms.
        SendTempo(140);
        EXPECT_EQ(v.cell->Get(), 14000);
        EXPECT_EQ(Transfers(), (Log{At(0, 0, {10272 + 256}), At(0, 1, {15408})}));
        // 30 BPM: 1000 ms + 2.5 %, 1500 ms.
        SendTempo(30);
        EXPECT_EQ(v.cell->Get(), 3000);
        EXPECT_EQ(Transfers(), (Log{At(0, 0, {49200}), At(0, 1, {72000})}));
        SendTempo(120);
        EXPECT_EQ(Transfers(), (Log{At(0, 0, {12300}), At(0, 1, {18000})}));
        // Host tempo 0: the cell holds 0, every length divides by 1.
        SendTempo(0);
        EXPECT_EQ(v.cell->Get(), 0);
        EXPECT_EQ(Transfers(), (Log{At(0, 0, {v.cap}), At(0, 1, {v.cap})}));
        EXPECT_EQ(Text(0, 5, 0), "OVER!!");
        EXPECT_EQ(Text(0, 9, 0), "OVER!!");
        ASSERT_TRUE(Set(0, 7, 1));
        EXPECT_EQ(Word(0, 1), v.cap);
        ASSERT_TRUE(Set(0, 8, -250));
        EXPECT_EQ(Word(0, 1), v.cap);

        // A fixed BPM: no tempo reaches the unit, a Tempo modulation at flag
        // 0 changes nothing.
        ASSERT_TRUE(Set(0, 0, 12000));
        EXPECT_EQ(Value(0, 1), 0);
        SendTempo(100);
        EXPECT_TRUE(Transfers().empty());
        Modulate(0, 37, 10);
        EXPECT_TRUE(Transfers().empty());
        EXPECT_EQ(v.cell->Get(), 0);
    }
}

TEST_F(StereoDelayModules, TempoTextsQueueTheirLines)
{
    Load(65, 0);
    ExpectTexts(0, {
                       // clang-format off
        {"BPM refreshes both lines", 0, 12050, "120.50", {5, 9}},
        {"BPM MIDI", 0, 3999, "MIDI", {5, 9}},
                       // clang-format on
                       {"L note", 2, 6, FXNoteLengthNames[6], {5}},
                       // clang-format off
        {"L times", 3, 32, "x32", {5}},
        {"L adjust -2.50", 4, -250, "-2.50", {5}},
        {"L adjust +0.05", 4, 5, "+0.05", {5}},
                       // clang-format on
                       {"R note", 6, 1, FXNoteLengthNames[1], {9}},
                       // clang-format off
        {"R times", 7, 1, "x1", {9}},
        {"R adjust 0", 8, 0, "+0.00", {9}},
        {"R adjust +2.50", 8, 250, "+2.50", {9}},
        {"time over L", 5, 0, "----", {}},
        {"time over R", 9, 0, "----", {}},
        {"feedback", 13, -5, "-5", {}},
                       // clang-format on
                   });
    ExpectTyped(0, {{"-1.5", 4, -150},
                    {"2.5", 8, 250},
                    {"2.51", 8, std::nullopt},
                    {"7.9", 3, 7},
                    {"120", 0, 12000},
                    {"20", 0, 4000}});
}

TEST_F(StereoDelayModules, TempoModulationLevelAndSetup)
{
    Load(169, 5);
    ASSERT_TRUE(Set(5, 20, 3));  // input level source
    ASSERT_TRUE(Set(5, 21, 20));
    EXPECT_EQ(Word(5, 2), 1717986917);  // 80 x FS / 100
    ASSERT_TRUE(Set(5, 15, 4));         // feedback source
    ASSERT_TRUE(Set(5, 16, 100));
    ASSERT_TRUE(Set(5, 17, -100));
    ASSERT_TRUE(Set(5, 11, 6));  // wet/dry source
    ASSERT_TRUE(Set(5, 12, 50));
    Forget();
    Modulate(5, 4, 127);  // L 30 + 100 limited to 100, R 15 - 100 = -85 kept
    EXPECT_EQ(Transfers(), (Log{At(5, 3, {FS}), At(5, 4, {-1825361099})}));
    Modulate(5, 6, 127);  // 50 + 50
    EXPECT_EQ(Transfers(), (Log{At(5, 8, {FXCalcWetGain(100)}), At(5, 9, {FXCalcDryGain(100)})}));
    Modulate(5, 3, 1);  // 20 x 0 / 12600 + 80 x FS / 100
    EXPECT_EQ(Transfers(), (Log{At(5, 2, {1717986917})}));
    Slot(5).enabled = 0;
    Modulate(5, 4, 0);
    EXPECT_TRUE(Transfers().empty());
    Level(5, 0);
    EXPECT_EQ(Transfers(), (Log{At(5, 8, {FXCalcWetGain(0)}), At(5, 9, {FXCalcDryGain(0)})}));
    EXPECT_EQ(Word(5, 12), 5 << 18);
    EXPECT_EQ(Word(5, 13), (5 << 18) + 0x40000);
}

}  // namespace
