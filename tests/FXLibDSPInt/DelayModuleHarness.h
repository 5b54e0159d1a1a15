// The golden harness with what the delay and pitch-shifter module tests add:
// the parameter indices a text queued for the host to refresh, and a check
// of the words a module sets itself after its default block loaded (for
// modules whose load is more than one transfer or whose other words belong
// to a shared core tested on its own).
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

    // Loads the default block and compares the words given and the texts of
    // the first parameters.
    void CheckOwnWords(int32_t type, int16_t slot, const std::vector<WordExpectation>& words,
                       const std::vector<std::string>& texts)
    {
        SCOPED_TRACE("type " + std::to_string(type) + " in DSP slot " + std::to_string(slot));
        LoadDefaultBlock(type, slot);
        for (const WordExpectation& w : words)
            EXPECT_EQ(Word(slot, w.word), w.address ? slot * (1 << 18) + w.value : w.value)
                << "word " << w.word;
        for (size_t p = 0; p < texts.size(); ++p)
            EXPECT_EQ(Text(slot, static_cast<int32_t>(p), Value(slot, static_cast<int32_t>(p))),
                      texts[p])
                << "parameter " << p;
    }
};

}  // namespace fxtest
