// The LFO Type patches of the chorus, flanger, phaser, vibrato, tremolo,
// auto-pan and multitap chorus modules: per LFO type and DSP slot, the LFO
// count of the count entry (in its upper part or, for the programs that
// keep it there, in its lower part), the LFO address and the selector byte.
// The patches write no coefficient word.
#include <gtest/gtest.h>

#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

class LfoTypeModules : public fxtest::ModuleHarness {};

TEST_F(LfoTypeModules, PatchesPerTypeAndSlot)
{
    struct Row {
        const char* name;
        int32_t type;
        int32_t param;
        int32_t countEntry;
        bool countInLower;
        int32_t addressEntry, numberEntry;
        int32_t own, common;
    };
    const Row rows[] = {
        {"stereo chorus", 26, 21, 0, true, 1, 2, 3, 26},
        {"harmonic chorus", 27, 22, 0, true, 1, 2, 3, 22},
        {"biphase LFO1", 28, 20, 12, false, 6, 7, 3, 27},
        {"biphase LFO2", 28, 22, 14, false, 10, 11, 4, 28},
        {"four-tap chorus", 29, 23, 5, false, 0, 1, 2, 47},
        {"stereo flanger", 32, 18, 15, true, 12, 13, 5, 20},
        {"random flanger", 33, 21, 30, false, 27, 29, 5, 22},
        {"stereo phaser", 35, 20, 0, true, 1, 2, 5, 20},
        {"random phaser", 36, 21, 15, false, 12, 14, 6, 22},
        {"vibrato", 38, 20, 9, false, 89, 3, 3, 28},
        {"auto fade", 39, 20, 17, false, 105, 13, 6, 30},
        {"tremolo", 44, 17, 7, true, 2, 4, 7, 21},
        {"auto pan", 46, 17, 12, true, 13, 14, 4, 15},
        {"phaser tremolo", 47, 23, 0, true, 1, 2, 0, 22},
    };
    for (const Row& row : rows) {
        for (int16_t slot : {int16_t{0}, int16_t{2}, int16_t{5}, int16_t{6}}) {
            SCOPED_TRACE(std::string(row.name) + " in slot " + std::to_string(slot));
            Load(row.type, slot);
            const struct {
                int32_t value;
                uint32_t count;
                int32_t word;
                uint32_t number;
            } steps[] = {{1, 1, row.common, 65}, {2, 1, row.common, 66}, {0, 25, row.own, 0}};
            for (const auto& step : steps) {
                SCOPED_TRACE(step.value);
                ASSERT_TRUE(Set(slot, row.param, step.value));
                // The vibrato and the auto fade rewrite their fade words.
                if (row.type != 38 && row.type != 39) {
                    EXPECT_TRUE(Transfers().empty());
                }
                if (row.countInLower) {
                    EXPECT_EQ((EntryLower(slot, row.countEntry) >> 8) & 0x1f, step.count);
                } else {
                    EXPECT_EQ(EntryUpper(slot, row.countEntry) & 0x1f0, step.count << 4);
                }
                EXPECT_EQ((EntryLower(slot, row.addressEntry) >> 19) & 0x3ff,
                          static_cast<uint32_t>(slot * 160 + step.word));
                EXPECT_EQ(EntryLower(slot, row.numberEntry) & 0xff, step.number);
            }
        }
    }
}

}  // namespace
