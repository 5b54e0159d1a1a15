// The fixture of the delay module tests: the golden harness with the DSP
// slots every default block is checked in, the words the delay cores write
// alike from their defaults, and texts with the refresh indices they queue.
#pragma once

#include <string>
#include <vector>

#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace fxtest {

// A plain slot, one whose memory base lies in the next unit's range of a
// "Long" delay, and the two whose programs sit lower.
constexpr int16_t kDelaySlots[] = {0, 3, 5, 6};

constexpr int32_t kDelayFS = 0x7fffffff;
// Low damping 0: (0 - 1000) x 0x7fffff / 1000.
constexpr int32_t kDelayLowDamp0 = -8388607;
// The text of Wet/Dry 50.
inline const std::string kDelayWetDry50 = "50: 50";

class DelayModules : public ModuleHarness {
protected:
    // A unit that follows the host tempo is sent the tempo again whenever
    // another unit starts to use it: each slot is checked alone and then
    // given an effect without tempo.
    void CheckDefaultBlocks(const ModuleDefaults& d)
    {
        for (int16_t slot : kDelaySlots) {
            CheckDefaultBlock(d, slot);
            Load(0, slot);
        }
    }

    // A value's text and the indices its formatter queued, in push order.
    struct TextCase {
        const char* name;
        int32_t param;
        int32_t value;
        std::string text;
        std::vector<int32_t> queued;
    };
    void ExpectTexts(int16_t slot, const std::vector<TextCase>& cases)
    {
        for (const TextCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Text(slot, c.param, c.value), c.text);
            EXPECT_EQ(QueuedRefreshes(), c.queued);
        }
    }
};

}  // namespace fxtest
