// The fixture of the delay module tests: the golden harness with the DSP
// slots every default block is checked in.
#pragma once

#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace fxtest {

// A plain slot, one whose memory base lies in the next unit's range of a
// "Long" delay, and the two whose programs sit lower.
constexpr int16_t kDelaySlots[] = {0, 3, 5, 6};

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
};

}  // namespace fxtest
