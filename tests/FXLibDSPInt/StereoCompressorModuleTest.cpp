// The Stereo Compressor, the pattern module: its default block in every DSP
// slot that a module treats differently, each handler's words and transfers,
// typed texts, own texts and the three callbacks. Expected words are worked
// from the module's formulas (64-bit products, truncation toward zero).
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::Transfer;

constexpr int32_t kType = 1;
constexpr int32_t FS = 0x7fffffff;

class StereoCompressorModule : public fxtest::ModuleHarness {};

fxtest::ModuleDefaults Defaults()
{
    const FXPreEQRow low = FXPreLowEQRow(0, true);
    const FXPreEQRow high = FXPreHighEQRow(0, true);
    return {kType,
            {
                {0, FS},                                          // EQ Trim 100
                {1, low.b0},     {2, low.b1},      {3, low.c4},   // Pre LEQ 0 dB, "Low"
                {4, high.b0},    {5, high.b1},     {6, high.c4},  // Pre HEQ 0 dB, "High"
                {7, 0x7fffffff}, {10, 0x7ff80000}, {15, 0x7fffffff}, {16, 0x7f800000},
                {18, 0},         {20, 0},          {22, 0},          {24, 0},  // kept initial words
                {9, FS},         {8, 0},                                       // L/R Mix
                {11, 48318382},                                                // Attack 50
                {12, 128849018}, {25, 386547056},                              // Sensitivity 50
                {13, 2936012},                                                 // Output Level 35
                {14, FS},                                                      // Wet/Dry 100
                {17, 0, true},   {19, 1024, true}, {21, 28, true},   {23, 1052, true},
                {26, 0},         {159, 0},
            },
            {{66, 0xfc00, 0}, {98, 0xfc00, 0}},
            // clang-format off
            {"L/R Mix", "50", "50", "100", "+0.0", "+0.0", "35", "", "+0", "Wet", "", "+0",
             "Low", "High"}};
    // clang-format on
}

TEST_F(StereoCompressorModule, DefaultBlockInEveryKindOfSlot)
{
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(Defaults(), slot);
}

TEST_F(StereoCompressorModule, ReloadingLowersTheProgramEntriesOnce)
{
    // Each load starts from the effect's own program words, so the slot-5
    // and slot-6 lowering never piles up over reloads of the same unit.
    for (int16_t slot : {int16_t{5}, int16_t{6}}) {
        SCOPED_TRACE(slot);
        for (int load = 0; load < 3; ++load) {
            Load(kType, slot);
            EXPECT_EQ(EntryUpper(slot, 66), 0xfc00);
            EXPECT_EQ(EntryUpper(slot, 98), 0xfc00);
        }
        Load(0, slot);  // an effect without setup leaves the entries at 0
        EXPECT_EQ(EntryUpper(slot, 66), 0);
        EXPECT_EQ(EntryUpper(slot, 98), 0);
    }
}

TEST_F(StereoCompressorModule, HandlersWriteTheirWords)
{
    const int16_t s = 2;
    const FXPreEQRow lowMid = FXPreLowEQRow(0, false);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"attack 1", 2, 1, {At(s, 11, {91461328})}},
        {"attack 100", 2, 100, {At(s, 11, {4294967})}},
        {"envelope select 1 is one batch", 0, 1, {At(s, 8, {FS, 0})}},
        {"envelope select 0 is one batch", 0, 0, {At(s, 8, {0, FS})}},
        {"output level 100", 6, 100, {At(s, 13, {0x7fffff})}},
        {"output level 0", 6, 0, {At(s, 13, {0})}},
        {"wet/dry 50", 9, 50, {At(s, 14, {0x3fffffff})}},
        {"wet/dry 1", 9, 1, {At(s, 14, {21474836})}},
        {"EQ trim 50", 3, 50, {At(s, 0, {1073741823})}},
        {"pre LEQ Fc Mid-Low rewrites the low words", 12, 1,
         {At(s, 1, {lowMid.b0, lowMid.b1, lowMid.c4})}},
        {"a source is only stored", 7, 5, {}},
        {"an amount is only stored", 11, -40, {}},
    };
    // clang-format on
    Load(kType, s);
    ExpectSets(s, rows);
}

TEST_F(StereoCompressorModule, PreEQGainAndCornerAgree)
{
    Load(kType, 0);
    // Gain first, then the corner, and the reverse: the words follow both.
    ASSERT_TRUE(Set(0, 4, 12));
    FXPreEQRow row = FXPreLowEQRow(12, true);
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 1, {row.b0, row.b1, row.c4})}));
    ASSERT_TRUE(Set(0, 12, 1));
    row = FXPreLowEQRow(12, false);
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 1, {row.b0, row.b1, row.c4})}));
    ASSERT_TRUE(Set(0, 4, -30));
    row = FXPreLowEQRow(-30, false);
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 1, {row.b0, row.b1, row.c4})}));

    ASSERT_TRUE(Set(0, 13, 1));
    row = FXPreHighEQRow(0, false);
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 4, {row.b0, row.b1, row.c4})}));
    ASSERT_TRUE(Set(0, 5, 7));
    row = FXPreHighEQRow(7, false);
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 4, {row.b0, row.b1, row.c4})}));
}

TEST_F(StereoCompressorModule, WetDryFollowsTheEnabledFlag)
{
    Load(kType, 0);
    Slot(0).enabled = 0;
    ASSERT_TRUE(Set(0, 9, 80));
    EXPECT_EQ(Word(0, 14), 0);
    Level(0, 1);
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 14, {1717986917})}));
    Level(0, 0);
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 14, {0})}));
}

TEST_F(StereoCompressorModule, TypedTextsAndOwnTexts)
{
    struct Row {
        const char* name;
        int32_t param;
        const char* text;
        std::optional<int32_t> value;
    };
    const Row rows[] = {
        {"half-dB gain", 4, "2.5", 5},
        {"negative half-dB gain", 5, "-15", -30},
        {"gain past the range", 4, "15.5", std::nullopt},
        {"attack by default", 2, "37", 37},
        {"attack 0 is below the range", 2, "0", std::nullopt},
        {"sensitivity", 1, "100", 100},
        {"signed amount", 8, "-100", -100},
        {"unsigned refuses a sign", 6, "-5", std::nullopt},
        {"too long", 6, "1000", std::nullopt},
    };
    Load(kType, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Type(0, row.param, row.text), row.value);
    }
    EXPECT_EQ(Text(0, 4, 5), "+2.5");
    EXPECT_EQ(Text(0, 0, 0), "L/R Mix");
    EXPECT_EQ(Text(0, 0, 1), "L/R Individually");
    EXPECT_EQ(Text(0, 12, 1), "Mid-Low");
    EXPECT_EQ(Text(0, 13, 1), "Mid-High");
}

TEST_F(StereoCompressorModule, Modulation)
{
    Load(kType, 2);
    ASSERT_TRUE(Set(2, 7, 3));   // output level source
    ASSERT_TRUE(Set(2, 8, 50));  // + 50 at 127
    ASSERT_TRUE(Set(2, 10, 3));  // wet source
    ASSERT_TRUE(Set(2, 11, -100));

    Modulate(2, 3, 127);
    // Output level 35 + 50 = 85; the wet level 100 - 100 = 0.
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(2, 13, {7130315}), At(2, 14, {0})}));

    Modulate(2, 3, 64);  // wet 100 + 64 x -100 / 127 = 100 - 50
    EXPECT_EQ(Transfers()[1], At(2, 14, {0x3fffffff}));

    Modulate(2, 4, 127);
    EXPECT_TRUE(Transfers().empty());

    ASSERT_TRUE(Set(2, 10, 4));
    Modulate(2, 4, 127);  // only the wet pair listens to source 4: 100 - 100
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(2, 14, {0})}));

    Slot(2).enabled = 0;
    Modulate(2, 3, 127);
    Modulate(2, 4, 127);
    EXPECT_TRUE(Transfers().empty());
}

TEST_F(StereoCompressorModule, NegativeModulatedLevelsBecomeZero)
{
    Load(kType, 0);
    ASSERT_TRUE(Set(0, 7, 9));
    ASSERT_TRUE(Set(0, 8, -100));
    Modulate(0, 9, 127);  // 35 - 100 is below 0
    EXPECT_EQ(Transfers(), (std::vector<Transfer>{At(0, 13, {0})}));
}

}  // namespace
