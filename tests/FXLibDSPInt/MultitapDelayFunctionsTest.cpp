// The multitap and auto-panning delay functions: the mode batch, the input
// level pair, the shared modulation body with and without the enabled flag,
// both setups, the LFO type patches and the tenths text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CoreWordsFixture.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXMultitapDelay.h"

namespace {

using fxtest::CoreWords;
using fxtest::kFS;
using fxtest::Text;
using fxtest::Transfer;

// Checks the DSP words that the multitap and auto-pan delay functions write, against values worked
// out by hand. Parameter tests change one setting on a loaded unit and compare the transfers it
// causes. The modulation and setup tests call the functions directly with a coefficient image, so
// the log has to be cleared before a modulation call or it would still hold the earlier parameter
// writes. The last tests read the effect table to see which effects share a setup or a formatter.
class MultitapDelay : public fxtest::LoadedUnit<57> {};  // "St. Multitap Delay"

TEST_F(MultitapDelay, ModeIsOneBatch)
{
    constexpr int32_t R = 0x40000000;
    const struct {
        int32_t mode;
        std::vector<int32_t> words;  // words 11 to 14
    } cases[] = {
        {1, {0, R, 0, kFS}},
        {2, {R, 0, kFS, 0}},
        {3, {0, R, kFS, 0}},
        {0, {R, 0, 0, kFS}},
    };
    // Mode 0 comes last, so every row changes the stored mode. The four words must arrive as one
    // transfer starting at word 11.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(SetLog(15, row.mode), (std::vector<Transfer>{{11, row.words}}));
    }
    EXPECT_EQ(UnitImage().batch, 0);
}

TEST_F(MultitapDelay, InputLevelPair)
{
    // Rows build on each other. With source 2 the level drops by the amount: 100 - 30 leaves 70 %
    // of full scale, 1503238552. A negative amount cannot raise it above full scale, and source 0
    // restores full scale although the amount is still 100.
    const struct {
        const char* name;
        int32_t param, value, word;
    } cases[] = {
        {"dmod 30, no source", 11, 30, kFS}, {"source 2", 10, 2, 1503238552},
        {"dmod -30", 11, -30, kFS},          {"dmod 100", 11, 100, 0},
        {"source back to Off", 10, 0, kFS},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SetLog(row.param, row.value), (std::vector<Transfer>{{4, {row.word}}}));
    }
}

TEST_F(MultitapDelay, ModulationBody)
{
    // Every pair listens to source 5.
    for (const auto& [param, value] :
         std::vector<std::pair<int32_t, int32_t>>{{12, 100},
                                                  {13, 5},
                                                  {14, 100},  // spread
                                                  {5, 20},
                                                  {6, 5},
                                                  {7, 100},  // feedback
                                                  {2, 50},
                                                  {3, 5},
                                                  {4, -100},  // wet/dry
                                                  {10, 5},
                                                  {11, 50}}) {  // input level
        Set(param, value);
    }
    // The input level is (100 - 50) % of full scale plus 50 x (value - 1) x full scale / 12600.
    // Value 127 gives 1073741823 twice, one short of full scale because both halves truncate;
    // value 0 gives 1073741823 - 8521760 = 1065220063. Wet/dry 50 - 100 is held at 0, and feedback
    // 20 + 100 at 100.
    const struct {
        const char* name;
        int32_t enabled, source, value;
        std::vector<Transfer> log;
    } cases[] = {
        {"enabled: spread limited, feedback limited, wet/dry below 0",
         1,
         5,
         127,
         {{8, {kFS}}, {4, {2147483646}}, {5, {kFS}}, {9, {0}}, {10, {kFS}}}},
        {"enabled flag clear: nothing moves", 0, 5, 127, {}},
        {"value 0",
         1,
         5,
         0,
         {{8, {kFS}}, {4, {1065220063}}, {5, {429496729}}, {9, {1610612735}}, {10, {1610612735}}}},
        {"a source nobody listens to", 1, 6, 127, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Drops the transfers of the parameter writes and of the previous row, leaving those of
        // the call below.
        dsp.Forget();
        FXModulateMultitap(0, UnitImage(), row.enabled, 0, row.source, row.value);
        EXPECT_EQ(Log(0), row.log);
    }
    // The spread stops at 0 below.
    Set(12, -100);
    dsp.Forget();
    // Spread -100 with amount 100 at value -127 asks for -200; it is held at -100, which is word
    // 0.
    FXModulateMultitap(0, UnitImage(), 1, 0, 5, -127);
    // Stops the test before the log is indexed if nothing was sent.
    ASSERT_FALSE(Log(0).empty());
    EXPECT_EQ(Log(0)[0], (Transfer{8, {0}}));
    // Spread 0 unmoved is the middle.
    Set(12, 0);
    // Without clearing the amount, value 127 would push the spread back up to 100.
    Set(14, 0);
    dsp.Forget();
    FXModulateMultitap(0, UnitImage(), 1, 0, 5, 127);
    EXPECT_EQ(Log(0)[0], (Transfer{8, {1073741823}}));
}

TEST(MultitapSetups, EntriesOnlyInSlotsFiveAndSix)
{
    const struct {
        const char* name;
        FXSetupCallback setup;
        int32_t first, second, wordA;
    } setups[] = {
        {"multitap", FXMultitapSetup, 108, 110, 15},
        {"auto-pan", FXAutoPanSetup, 96, 106, 8},
    };
    for (const auto& s : setups) {
        for (const int16_t slot : {0, 1, 5, 6}) {
            SCOPED_TRACE(std::string(s.name) + " slot " + std::to_string(slot));
            FXCoefImage image;
            // A program entry takes two words, at twice its index. The upper half 0x5555 is a
            // marker: lowering the low 16 bits by 0x0400 must leave it alone.
            image.program[2 * s.first] = 0x55550400;
            image.program[2 * s.first + 1] = 0x12345678;
            image.program[2 * s.second] = 0x00000000;
            // The entry right after the first patched one holds the same 0x0400 and must keep it.
            image.program[2 * (s.first + 1)] = 0x0400;
            // Copied after seeding, so the comparison below covers the whole program whatever the
            // other words hold.
            FXCoefImage before = image;
            // Slots lie 0x40000 apart and the second line starts half way: slot 1 gives 262144 and
            // 393216.
            const int32_t base = slot * 0x40000;
            EXPECT_EQ(fxtest::SetupLog(s.setup, image, slot),
                      (std::vector<Transfer>{{s.wordA, {base}}, {s.wordA + 1, {base + 0x20000}}}));
            if (slot == 5 || slot == 6) {
                before.program[2 * s.first] = 0x55550000;
                before.program[2 * s.second] = 0x0000fc00;  // 0 - 1024, modulo 65536
            }
            EXPECT_EQ(std::memcmp(before.program, image.program, sizeof image.program), 0);
        }
    }
    FXCoefImage image;
    FXMultitapSetup(image, 1);
    EXPECT_EQ(image.coef[15], 262144);
    EXPECT_EQ(image.coef[16], 393216);
}

class AutoPanDelay : public CoreWords {
protected:
    void SetUp() override
    {
        CoreWords::SetUp();
        InitUnits();
        ASSERT_TRUE(lib->SetEffect(0, 60, nullptr));  // "St. AutoPanningDly", DSP slot 0
        ASSERT_TRUE(lib->SetEffect(3, 68, nullptr));  // "St.BPMAutoPanDly", DSP slot 3
        // Lets both loads finish before a test reads the program images.
        RunToIdle();
    }
    // Returned unsigned so that words with the top bit set compare with the hexadecimal masks.
    uint32_t Program(int32_t unit, int32_t index)
    {
        return static_cast<uint32_t>(lib->GetUnitRecord(unit)->slot->Image().program[index]);
    }
};

TEST_F(AutoPanDelay, LfoTypePatchesOnlyTheirFields)
{
    const struct {
        const char* name;
        int32_t unit, type;
        uint32_t select, address, selector;
    } cases[] = {
        {"Individual in slot 0", 0, 0, 0xff9f, 14, 0},
        {"Common 2 in slot 0", 0, 2, 0xfe1f, 21, 66},
        {"Common 1 in slot 3", 3, 1, 0xfe1f, 501, 65},
        {"Individual in slot 3", 3, 0, 0xff9f, 494, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        FXCoefImage& image = lib->GetUnitRecord(row.unit)->slot->Image();
        // Filling the entries with ones makes every bit the patch clears visible, inside its field
        // or outside.
        for (const int32_t e : {37, 39, 42}) {
            image.program[2 * e] = 0x7777ffff;
            image.program[2 * e + 1] = -1;
        }
        dsp.Forget();
        ASSERT_TRUE(lib->SetParam(row.unit, 16, row.type, false));
        // The type change sends nothing at this point; its effect is looked up in the image.
        EXPECT_TRUE(dsp.writes.empty());
        EXPECT_EQ(Program(row.unit, 2 * 42), 0x77770000u | row.select);
        EXPECT_EQ(Program(row.unit, 2 * 42 + 1), 0xffffffffu);
        EXPECT_EQ(Program(row.unit, 2 * 37), 0x7777ffffu);
        // The address fills bits 19 to 28. Slot 3 adds 480, so 14 becomes 494 and 21 becomes 501.
        EXPECT_EQ(Program(row.unit, 2 * 37 + 1), 0xe007ffffu | (row.address << 19));
        EXPECT_EQ(Program(row.unit, 2 * 39), 0x7777ffffu);
        // The low byte is 0 for Individual and 64 plus the type for the two Common types.
        EXPECT_EQ(Program(row.unit, 2 * 39 + 1), 0xffffff00u | row.selector);
    }
}

TEST_F(AutoPanDelay, OffsetAndDescriptors)
{
    dsp.Forget();
    Set(17, -18);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{21, {8388607}}}));
    // The tempo versions, 66 and 68, share the setup of their millisecond counterparts.
    for (const int32_t type : {57, 66}) EXPECT_EQ(FXEffectTable[type]->setup, FXMultitapSetup);
    for (const int32_t type : {60, 68}) EXPECT_EQ(FXEffectTable[type]->setup, FXAutoPanSetup);
}

class TenthsMsTable : public fxtest::LibraryTest {};

TEST_F(TenthsMsTable, TextAndTheChainedSections)
{
    EXPECT_EQ(Text(FXFormatTenthsMs, 0), "0.0");
    EXPECT_EQ(Text(FXFormatTenthsMs, 5), "0.5");
    EXPECT_EQ(Text(FXFormatTenthsMs, 3500), "350.0");
    EXPECT_EQ(Text(FXFormatTenthsMs, 13600), "1360.0");
    // Counting the matches keeps the loop from passing when no label matches.
    int count = 0;
    for (int32_t type = 0; type < FXEffectCount; ++type) {
        const FXEffectDesc* desc = FXEffectTable[type];
        // The table may have empty places.
        if (desc == nullptr) continue;
        for (int32_t p = 0; p < desc->paramCount; ++p) {
            const std::string label = desc->params[p]->label;
            if (label == "[D]Tap1 Time [msec]:" || label == "[D]Tap2 Time [msec]:") {
                SCOPED_TRACE(std::string(desc->name) + " " + label);
                EXPECT_EQ(desc->params[p]->formatter, FXFormatTenthsMs);
                ++count;
            }
        }
    }
    EXPECT_EQ(count, 12);  // six chained multitap delays
}

}  // namespace
