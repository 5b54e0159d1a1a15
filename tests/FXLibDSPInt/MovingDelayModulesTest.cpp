// The delays whose sound moves: St. Dynamic Delay's default block in DSP
// slots 0, 3, 5 and 6, its envelope curves at their ends and steps, the
// control target batches, the damping curves and its texts.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleStandInCheck.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;
constexpr int16_t kSlots[] = {0, 3, 5, 6};

class MovingDelayModules : public fxtest::ModuleHarness {};

TEST_F(MovingDelayModules, NoHandlerOrFormatterIsAStandIn)
{
    fxtest::ExpectNoStandIn(59);
}

TEST_F(MovingDelayModules, DynamicDelayDefaultBlock)
{
    std::vector<fxtest::EntryExpectation> entries = fxtest::ShiftedAddressPair(110, 111);
    for (const auto& e : fxtest::ShiftedAddressPair(112, 113)) entries.push_back(e);
    const ModuleDefaults d{
        59,
        {{0, 0x40000000}, {1, 130975, true}, {2, 262047, true}, {3, FS - 50 * 21045339},
         {4, 0x7ff70000}, {5, 0x6660000}, {6, 0xccc0000},
         {7, (81 - 72) * 32768}, {8, 21 * 256}, {9, 0}, {10, FS}, {11, FS}, {12, 0}, {13, 0},
         {14, FS}, {15, 858993458}, {16, 0, true}, {17, 21600}, {18, 0x20000, true},
         {19, 19200}, {20, 0x60}, {21, FS - 1073741823}, {22, -8388607},
         {23, FXCalcWetGain(50)}, {24, FXCalcDryGain(50)}, {25, FS}, {26, 429496729}},
        entries,
        {"Out", "-", "50", "20", "80", "450.0", "400.0", "50: 50", "", "+0", "+40", "50", "0",
         "+100", "20"}};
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

}  // namespace
