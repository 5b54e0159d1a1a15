// The rotary speaker helpers: switch sequences per DSP slot, speed words,
// balance, mic spread and ratio words through the recording DSP, and texts.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CoreWordsFixture.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

using fxtest::CheckTexts;
using fxtest::CoreWords;
using fxtest::kFS;
using fxtest::Text;
using fxtest::Transfer;

// The switch flags and last-level cells are static state shared by the whole test program, so they
// are cleared before a test, where an earlier one may have left a flag set, and again afterwards.
class RotarySwitches : public ::testing::Test {
protected:
    void SetUp() override { FXResetModuleState(); }
    void TearDown() override { FXResetModuleState(); }
};

struct SwitchCase {
    const char* name;
    int32_t mode;
    int32_t source;
    std::vector<int32_t> values;
    std::vector<int> flags;  // the flag after each value
};

// Mode 0 flips the flag when the level rises through 64; mode 1 sets it from 64 and clears it
// below. The toggle rows fit a stored cell of value - 63: 0 stores -63, 100 stores 37, and the
// change from negative to positive flips the flag. A reset leaves the cell at 0, which is not
// negative, so the first rise flips nothing.
TEST_F(RotarySwitches, SequencesOfModulationValues)
{
    const SwitchCase cases[] = {
        {"toggle 0 100 0 100 flips twice", 0, 3, {0, 100, 0, 100}, {0, 1, 1, 0}},
        {"toggle: the first rise after start-up flips nothing", 0, 3, {100, 100}, {0, 0}},
        {"toggle 63 then 64 flips", 0, 3, {63, 64}, {0, 1}},
        {"toggle 63 64 63 64", 0, 3, {63, 64, 63, 64}, {0, 1, 1, 0}},
        {"toggle stays while the value stays high", 0, 3, {0, 100, 127, 64}, {0, 1, 1, 1}},
        {"toggle 62 is below the threshold", 0, 3, {62, 64}, {0, 1}},
        {"moment 64 sets, 63 clears", 1, 3, {64, 63, 127, 0}, {1, 0, 1, 0}},
        {"JS X: -100 acts as 100 (moment)", 1, 9, {-100, 0}, {1, 0}},
        {"JS X: toggle up through the negative side", 0, 9, {0, -100, -10, -64}, {0, 1, 1, 0}},
        {"another source keeps its sign", 1, 3, {-100}, {0}},
        {"any other mode does nothing", 2, 3, {0, 100, 0, 100}, {0, 0, 0, 0}},
    };
    for (const SwitchCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share slot 2. Without the reset, the flag left set by "toggle 63 then 64 flips"
        // would invert the expectations of the next row.
        FXResetModuleState();
        ASSERT_EQ(row.values.size(), row.flags.size());
        for (size_t i = 0; i < row.values.size(); ++i) {
            FXCalcRotorSpeed(2, row.values[i], row.mode, FXRotarySwitchFast, row.source);
            // Checked inside the loop and not just at the end: 0 100 0 100 ends with the flag
            // clear, which a switch that never flips would also give.
            EXPECT_EQ(FXRotarySwitchState::IsSet(FXRotarySwitchFast, 2), row.flags[i] != 0)
                << "after value " << row.values[i];
        }
        // The other sets are untouched.
        EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 2));
        EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchOverdrive, 2));
    }
}

// The cell keeps value - 63, so its sign tells whether the level was below 64: 10 gives -53 and
// 127 gives 64.
TEST_F(RotarySwitches, LastLevelCells)
{
    FXCalcRotorSpeed(0, 10, 0, FXRotarySwitchStop, 3);
    EXPECT_EQ(FXRotarySwitchState::LastLevel(FXRotarySwitchStop, 0), -53);
    FXCalcRotorSpeed(0, 63, 0, FXRotarySwitchStop, 3);
    // 63 - 63 would be 0, the state after a reset, from which a rise flips nothing. -1 is stored
    // instead, so a step from 63 to 64 still flips.
    EXPECT_EQ(FXRotarySwitchState::LastLevel(FXRotarySwitchStop, 0), -1);
    FXCalcRotorSpeed(0, 127, 0, FXRotarySwitchStop, 3);
    EXPECT_EQ(FXRotarySwitchState::LastLevel(FXRotarySwitchStop, 0), 64);
    // Momentary switching leaves the cell alone.
    FXCalcRotorSpeed(0, 0, 1, FXRotarySwitchStop, 3);
    EXPECT_EQ(FXRotarySwitchState::LastLevel(FXRotarySwitchStop, 0), 64);
    // A set number other than 0 and 1 is the overdrive set.
    FXCalcRotorSpeed(0, 100, 1, 7, 3);
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchOverdrive, 0));
}

TEST_F(RotarySwitches, SlotsZeroEightAndFortyAreIndependent)
{
    // Slot 8 lies past eight cells and slot 40 on slot 8's bit modulo 32:
    // each keeps its own flag and cell.
    FXCalcRotorSpeed(8, 0, 0, FXRotarySwitchStop, 3);
    FXCalcRotorSpeed(8, 100, 0, FXRotarySwitchStop, 3);
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 8));
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 40));
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 0));

    FXCalcRotorSpeed(40, 100, 0, FXRotarySwitchStop, 3);  // first rise of slot 40
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 40));
    FXCalcRotorSpeed(40, 0, 0, FXRotarySwitchStop, 3);
    FXCalcRotorSpeed(40, 100, 0, FXRotarySwitchStop, 3);
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 40));
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 8));

    // Moment mode writes the flag directly: slot 0 is set, then slot 8 is cleared, and neither
    // write may disturb slot 40.
    FXCalcRotorSpeed(0, 64, 1, FXRotarySwitchStop, 3);
    FXCalcRotorSpeed(8, 0, 1, FXRotarySwitchStop, 3);
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 0));
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 8));
    EXPECT_TRUE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 40));
}

// Slot -1 stands for a unit without a DSP slot: writes to it are dropped, and reads give false and
// 0.
TEST_F(RotarySwitches, SlotMinusOneChangesNothing)
{
    FXCalcRotorSpeed(-1, 0, 0, FXRotarySwitchStop, 3);
    FXCalcRotorSpeed(-1, 100, 1, FXRotarySwitchStop, 3);
    FXRotarySwitchState::Set(FXRotarySwitchStop, -1, true);
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, -1));
    EXPECT_EQ(FXRotarySwitchState::LastLevel(FXRotarySwitchStop, -1), 0);
    // The scan would catch a write for -1 that landed on another slot, such as 31 through a
    // modulo-32 mask.
    for (int16_t slot = 0; slot < 64; ++slot)
        EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, slot));
}

TEST_F(RotarySwitches, ResetClearsFlagsAndCells)
{
    // This stores -63 in the cell, so the 100 sent after the reset would flip the flag if the cell
    // were not cleared.
    FXCalcRotorSpeed(8, 0, 0, FXRotarySwitchFast, 3);
    FXRotarySwitchState::Set(FXRotarySwitchOverdrive, 3, true);
    FXResetModuleState();
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchOverdrive, 3));
    // The cell is back at 0: the first rise after the reset flips nothing.
    FXCalcRotorSpeed(8, 100, 0, FXRotarySwitchFast, 3);
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchFast, 8));

    FXRotarySwitchState::Set(FXRotarySwitchStop, 1, true);
    FXResetLibrary();
    EXPECT_FALSE(FXRotarySwitchState::IsSet(FXRotarySwitchStop, 1));
}

// ---------------------------------------------------------------------------

class RotaryWords : public CoreWords {};

// These wrappers fix the coefficient word numbers, which leaves the two-argument signature that
// the FXParamHandler pointer in a table row needs.
int32_t Balance(int32_t c, FXParamHandlerArgs& a) { return FXHandleHornRotorBalance(c, a, 54, 55); }
int32_t Spread(int32_t c, FXParamHandlerArgs& a) { return FXHandleMicSpread(c, a, 29, 49); }
int32_t RotorRatio(int32_t c, FXParamHandlerArgs& a)
{
    return FXHandleRotorRatio(c, a, 30, FXRotorRatioK);
}
int32_t HornRatio(int32_t c, FXParamHandlerArgs& a)
{
    return FXHandleRotorRatio(c, a, 28, FXHornRatioK);
}

struct LogCase {
    const char* name;
    FXParamHandler handler;
    int32_t value;
    std::vector<Transfer> log;
};

// Balance moves one word at a time: up to 50 word 54 rises to full scale, above 50 word 55 falls
// to 0. At 25 the first is 0x7fffffff x 25 / 50, cut to 1073741823. A ratio below 50 writes 0,
// which is the stop.
TEST_F(RotaryWords, HandlerWordsInOrder)
{
    // Words 49 to 52 start here at spread 0. Up to spread 50, words 49 and 52 climb to full scale
    // while 50 and 51 fall to 0. At 25 they are halfway: 0x55000000 + 721420287 / 2 = 1786773503
    // and 0x55000000 / 2 = 713031680.
    constexpr int32_t k55 = 0x55000000;
    const LogCase cases[] = {
        {"balance 0 (Rotor)", Balance, 0, {{54, {0}}, {55, {kFS}}}},
        {"balance 25", Balance, 25, {{54, {1073741823}}, {55, {kFS}}}},
        {"balance 50", Balance, 50, {{54, {kFS}}, {55, {kFS}}}},
        {"balance 75", Balance, 75, {{54, {kFS}}, {55, {1073741824}}}},
        {"balance 100 (Horn)", Balance, 100, {{54, {kFS}}, {55, {0}}}},
        {"spread 0", Spread, 0, {{29, {0}}, {49, {k55}}, {50, {k55}}, {51, {k55}}, {52, {k55}}}},
        {"spread 25",
         Spread,
         25,
         {{29, {536870911}},
          {49, {1786773503}},
          {50, {713031680}},
          {51, {713031680}},
          {52, {1786773503}}}},
        {"spread 50",
         Spread,
         50,
         {{29, {1073741823}}, {49, {kFS}}, {50, {0}}, {51, {0}}, {52, {kFS}}}},
        {"spread 100", Spread, 100, {{29, {kFS}}, {49, {kFS}}, {50, {0}}, {51, {0}}, {52, {kFS}}}},
        {"rotor ratio 49 (Stop)", RotorRatio, 49, {{30, {0}}}},
        {"rotor ratio 50", RotorRatio, 50, {{30, {1157 << 8}}}},
        {"rotor ratio 100", RotorRatio, 100, {{30, {2314 << 8}}}},
        {"horn ratio 200", HornRatio, 200, {{28, {4922 << 8}}}},
    };
    for (const LogCase& row : cases) {
        SCOPED_TRACE(row.name);
        dsp.Forget();
        EXPECT_EQ(Apply(row.handler, row.value), 0);
        EXPECT_EQ(Log(), row.log);
        for (const Transfer& t : row.log) EXPECT_EQ(image.coef[t.first], t.second[0]);
    }
}

TEST_F(RotaryWords, SpeedControllerWords)
{
    const struct {
        const char* name;
        int32_t value;
        int32_t a, b;
    } cases[] = {
        {"0 is the slow speed", 0, 3720 << 16, 3675 << 16},
        {"64", 64, 1203044352, 1201602560},
        {"127 is full speed", 127, 0x7fff0000, 0x7fff0000},
        {"a joystick's negative side clamps at 0", -127, 0, 0},
        {"far beyond 127 clamps at 32767", 1000, 0x7fff0000, 0x7fff0000},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        dsp.Forget();
        FXWriteRotarySpeedCoefs(image, kSlot, row.value, 26, 24);
        EXPECT_EQ(Log(), (std::vector<Transfer>{{26, {row.a}}, {24, {row.b}}}));
    }
}

// Typed ratios are stored in hundredths and cut, not rounded: 1.999 becomes 199.
TEST_F(RotaryWords, RatioTextAndOtherCommands)
{
    EXPECT_EQ(Parse(RotorRatio, "1.00"), 100);
    EXPECT_EQ(Parse(RotorRatio, "0.49"), 49);
    EXPECT_EQ(Parse(RotorRatio, "2"), 200);
    EXPECT_EQ(Parse(RotorRatio, "1.999"), 199);
    // Typed text of the other handlers is a plain number.
    args.valueType = FXValueType_u16;
    EXPECT_EQ(Parse(Balance, "37"), 37);
    EXPECT_EQ(Parse(Spread, "12"), 12);
    // Without a slot nothing reaches the DSP.
    args.dspSlot = -1;
    dsp.Forget();
    Apply(Balance, 10);
    Apply(Spread, 10);
    Apply(RotorRatio, 100);
    EXPECT_TRUE(dsp.writes.empty());
}

// A ratio needs two digits after the point, so 105 must give 1.05 and not 1.5. "Stop" ends at 49,
// the same limit at which the ratio handler writes 0.
TEST(RotaryTexts, FormattersAtTheirEdges)
{
    CheckTexts({
        {"speed 0", FXFormatRotarySpeed, 0, "Slow"},
        {"speed 1", FXFormatRotarySpeed, 1, "Fast"},
        {"ratio 49", FXFormatRotorRatio, 49, "Stop"},
        {"ratio 50", FXFormatRotorRatio, 50, "0.50"},
        {"ratio 100", FXFormatRotorRatio, 100, "1.00"},
        {"ratio 105", FXFormatRotorRatio, 105, "1.05"},
        {"ratio 200", FXFormatRotorRatio, 200, "2.00"},
        {"balance 0", FXFormatHornRotorBalance, 0, "Rotor"},
        {"balance 1", FXFormatHornRotorBalance, 1, "1"},
        {"balance 99", FXFormatHornRotorBalance, 99, "99"},
        {"balance 100", FXFormatHornRotorBalance, 100, "Horn"},
    });
}

class RotaryTextsTable : public fxtest::LibraryTest {};

// Each tuple holds an effect type and its indexes of the speed, rotor ratio, horn ratio and
// balance parameters. In type 164 these indexes are 7 higher than in type 54.
TEST_F(RotaryTextsTable, DescriptorsNameTheFormatters)
{
    for (const auto& [type, speed, rotor, horn, balance] :
         {std::tuple{54, 3, 8, 10, 11}, std::tuple{164, 10, 15, 17, 18}}) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        EXPECT_EQ(desc->params[speed]->formatter, FXFormatRotarySpeed);
        EXPECT_EQ(desc->params[rotor]->formatter, FXFormatRotorRatio);
        EXPECT_EQ(desc->params[horn]->formatter, FXFormatRotorRatio);
        EXPECT_EQ(desc->params[balance]->formatter, FXFormatHornRotorBalance);
    }
}

}  // namespace
