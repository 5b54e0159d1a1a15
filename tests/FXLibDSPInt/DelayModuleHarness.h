// The golden harness with what the delay and pitch-shifter module tests add:
// the parameter indices a text queued for the host to refresh.
#pragma once

#include <string>
#include <vector>

#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace fxtest {

class DelayModuleHarness : public ModuleHarness {
protected:
    // The text of a value and the indices it queued, in the order pushed.
    std::vector<int32_t> Queued(int16_t slot, int32_t param, int32_t value,
                                std::string* text = nullptr)
    {
        const std::string made = Text(slot, param, value);
        if (text != nullptr) *text = made;
        return QueuedRefreshes();
    }
};

}  // namespace fxtest
