// The multitap chorus modules: the two "Multitap Cho/Delay" types 29 and
// 161. Default blocks in DSP slots 0, 1, 2, 3, 5 and 6, the tap wiring, the
// level/pan pairs, the status table, the panning presets in one batch (with
// the blanks of their names), the status modulation word, the LFO1 Type
// patch and the setup of type 161 whose lowered words the Status handlers
// overwrite.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;
constexpr int32_t F24 = 0x7fffff;
constexpr int16_t kSlots[] = {0, 1, 2, 3, 5, 6};
constexpr int32_t kRate1Hz = 22972028;  // chorus step 42: 10 x 42 - 320 = 1.00 Hz

class MultitapChorusModules : public fxtest::ModuleHarness {};

// Tap gains: L = level x F24 / 30, left ((6 - pan) x L / 12) x 75 / 100.
constexpr int32_t kFull10 = 2097151;  // level 10 at one side
constexpr int32_t kNear30 = 4718591;  // level 30, pan 3 to the near side
constexpr int32_t kFar30 = 1572863;   // level 30, pan 3 to the far side

TEST_F(MultitapChorusModules, FourTapDefaultBlock)
{
    const ModuleDefaults d{
        29,
        {
            {2, kRate1Hz},    {7, 300 * 48 + 1}, {9, 200 * 48 + 1}, {8, 20 * 48 + 1},
            {6, 20 * 48 + 1}, {11, 27},          {13, 27},  // depth 5: FXCalcModDepth(16) = 192 / 7
            {12, 102},        {10, 102},                    // depth 15: FXCalcModDepth(50)
            {15, kFull10},    {19, 0},                      // tap 1: L6
            {17, 0},          {21, kFull10},                // tap 2: R6
            {16, kNear30},    {20, kFar30},                 // tap 3: L3
            {14, kFar30},     {18, kNear30},                // tap 4: R3
            {22, 429496729},                                // feedback +20
            {23, 1610612735}, {24, 1610612735},  {47, 0},           {1, 0, true},
        },
        {
            {86, 0xfc00, 0},
            {88, 0xfc00, 0},
            {5, 25 << 4, 0, false},
            {0, 0, 0, false, 2},
        },
        // clang-format off
        {"1.00", "300", "5", "10", "L6", "200", "5", "10", "R6", "20", "15", "30", "L3", "20",
         "15", "30", "R3", "+20", "+0", "50: 50", "", "+0", "", FXLfoTypeNames[0], "+0"}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
    EXPECT_STREQ(FXEffectTable[29]->params[23]->label, "LFO1 Type");
}

TEST_F(MultitapChorusModules, SixTapDefaultBlock)
{
    const ModuleDefaults d{161,
                           {
                               {2, kRate1Hz},    {8, 961},       {9, 400 * 48 + 1},
                               {10, 1441},       {11, 961},      {12, 300 * 48 + 1},
                               {13, 1441},       {14, 56},       {15, 0},
                               {16, 102},        {17, 56},       {18, 0},
                               {19, 102},        {39, FS},       {45, 0},
                               {40, 0},          {46, FS},       {41, FS},
                               {47, 0},          {42, FS},       {48, 0},
                               {43, 0},          {49, FS},       {44, FS},
                               {50, 0},          {32, 0},        {20, 0x333333},
                               {21, F24},        {22, 0x199999}, {23, 0x4ccccc},
                               {24, 0},          {25, 0x666666}, {26, 0x4ccccc},
                               {27, 0},          {28, 0x666666}, {29, 0x333333},
                               {30, F24},        {31, 0x199999}, {33, 1610612735},
                               {34, 1610612735}, {51, 0},        {1, 0, true},
                           },
                           {},
                           // clang-format off
        {"1.00", "50: 50", "", "+0", "20", "400", "30", "20", "300", "30", "10", "0", "15", "10",
         "0", "15", "Always On", "Off->On(dm)", "Always On", "Always On", "Off->On(dm)",
         "Always On", "+0", "+25", "4 : L 1 4 5 6 3 2 R", ""}};
    // clang-format on
    for (int16_t slot : kSlots) CheckDefaultBlock(d, slot);
}

TEST_F(MultitapChorusModules, FourTapLevelAndPanPairs)
{
    Load(29, 1);
    const std::vector<SetCase> rows = {
        {"tap 3 level 10 keeps pan L3", 11, 10, {At(1, 16, {1572863}), At(1, 20, {524287})}},
        {"tap 3 pan C keeps level 10", 12, 0, {At(1, 16, {1048575}), At(1, 20, {1048575})}},
        {"tap 1 time 1000 ms", 1, 190, {At(1, 7, {48001})}},
        {"tap 4 depth 30", 14, 30, {At(1, 10, {480})}},
        {"feedback -100", 17, -100, {At(1, 22, {-FS})}},
    };
    ExpectSets(1, rows);

    // The feedback pair keeps negative levels; then the wet/dry pair.
    ASSERT_TRUE(Set(1, 22, 6));
    ASSERT_TRUE(Set(1, 18, 50));
    ASSERT_TRUE(Set(1, 20, 6));
    ASSERT_TRUE(Set(1, 21, -100));
    Forget();
    Modulate(1, 6, 127);  // -100 + 50; 50 - 100 raised to 0
    EXPECT_EQ(Transfers(), (Log{At(1, 22, {-1073741823}), At(1, 23, {FXCalcWetGain(0)}),
                                At(1, 24, {FXCalcDryGain(0)})}));
    Level(1, 0);
    EXPECT_EQ(Transfers(), (Log{At(1, 23, {0}), At(1, 24, {FS})}));

    // LFO1 Type "Common 1" in slot 3.
    Load(29, 3);
    ASSERT_TRUE(Set(3, 23, 1));
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(EntryLower(3, 0) >> 19, 527u);
    EXPECT_EQ(EntryLower(3, 1), 65u);
    EXPECT_EQ(EntryUpper(3, 5), 0x10);
}

TEST_F(MultitapChorusModules, SixTapStatusPresetsAndModulation)
{
    Load(161, 2);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"status on->off", 16, 2, {At(2, 39, {FS}), At(2, 45, {INT32_MIN + 1})}},
        {"status always off", 21, 1, {At(2, 44, {0}), At(2, 50, {0})}},
        {"tap 1 at 2000 ms", 5, 290, {At(2, 9, {96001})}},
        {"preset 0 in one batch", 24, 0,
         {At(2, 20, {0, F24, 0x4ccccc, 0x199999, 0x666666, 0x333333, F24, 0, 0x333333, 0x666666,
                     0x199999, 0x4ccccc})}},
        {"preset 1 in one batch", 24, 1,
         {At(2, 20, {0, F24, F24, F24, 0, 0, F24, 0, 0, 0, F24, F24})}},
        {"preset 2 in one batch", 24, 2,
         {At(2, 20, {0, F24, 0x666666, 0x4ccccc, 0x333333, 0x199999, F24, 0, 0x199999, 0x333333,
                     0x4ccccc, 0x666666})}},
        {"preset 3 in one batch", 24, 3,
         {At(2, 20, {0x333333, F24, 0x199999, 0x4ccccc, 0, 0x666666, 0x4ccccc, 0, 0x666666,
                     0x333333, F24, 0x199999})}},
        {"feedback +100", 22, 100, {At(2, 32, {FS})}},
    };
    // clang-format on
    ExpectSets(2, rows);
    const char* const presets[] = {"1 : L 1 2 3 4 5 6 R", "2 : L 135     246 R",
                                   "3 : L 1 3 5 2 4 6 R", "4 : L 1 4 5 6 3 2 R"};
    for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(Text(2, 24, v), presets[v]);
    const char* const statuses[] = {"Always On", "Always Off", "On->Off(dm)", "Off->On(dm)"};
    for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(Text(2, 20, v), statuses[v]);
    ExpectTyped(2, {{"1", 24, 0}, {"4", 24, 3}, {"2000", 4, 290}});

    // Source 10 (parameter 25): the status word, then the feedback pair
    // (amount +25 of +100, negatives kept); the wet/dry pair has no source.
    Modulate(2, 10, 127);
    EXPECT_EQ(Transfers(), (Log{At(2, 51, {FS}), At(2, 32, {FS})}));
    Modulate(2, 10, -127);
    EXPECT_EQ(Transfers(), (Log{At(2, 51, {-FS}), At(2, 32, {1610612735})}));
    Modulate(2, 10, 0);
    EXPECT_EQ(Transfers()[0], At(2, 51, {0}));
    // A bipolar source at -128 saturates the status word.
    Modulate(2, 10, -128);
    EXPECT_EQ(Transfers()[0], At(2, 51, {INT32_MIN}));
    Level(2, 0);
    EXPECT_EQ(Transfers(), (Log{At(2, 33, {0}), At(2, 34, {FS})}));
}

TEST(MultitapChorusSetup, SixTapLowersWordsThatTheStatusesOverwrite)
{
    // The setup alone: words 40 and 44 lowered in their low 16 bits for
    // slots 5 and 6 only, the upper bits kept.
    for (int16_t slot : {int16_t{0}, int16_t{5}, int16_t{6}}) {
        SCOPED_TRACE(slot);
        FXCoefImage image;
        image.BeginBatch(true);
        image.coef[40] = 0x12340400;
        image.coef[44] = 0;
        FXEffectTable[161]->setup(image, slot);
        const bool lowered = slot == 5 || slot == 6;
        EXPECT_EQ(image.coef[40], lowered ? 0x12340000 : 0x12340400);
        EXPECT_EQ(image.coef[44], lowered ? 0xfc00 : 0);
        EXPECT_EQ(image.coef[1], slot << 18);
    }
}

}  // namespace
