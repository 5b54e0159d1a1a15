// Expected words and entries that several module test files work out alike:
// LFO rate words of the shared writers, the program entries the address-pair
// shift leaves in the lowered DSP slots, word-by-word transfers, and the
// step tables of the follow-host-tempo flags.
#pragma once

#include <functional>
#include <vector>

#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace fxtest {

// The free LFO rate word of a frequency step (full and short form).
int32_t LfoRateWord(int32_t step);
int32_t LfoRateWordQ8(int32_t step);

// The two entries FXShiftAddressPair leaves in DSP slot 5 (and 6).
std::vector<EntryExpectation> ShiftedAddressPair(int32_t first, int32_t second);

// Words written one by one, one transfer each.
std::vector<Transfer> EachWord(int16_t slot, int32_t first, const std::vector<int32_t>& words);

// One step of a follow-flag sequence: a value set and the flag after it.
struct FollowStep {
    const char* name;
    int32_t param;
    int32_t value;
    int32_t flag;
};
// Sets each step's value (set returns false when refused) and compares the
// flag that `flag` reads.
void ExpectFollowSteps(const std::vector<FollowStep>& steps,
                       const std::function<bool(int32_t, int32_t)>& set,
                       const std::function<int32_t()>& flag);

// Empties the value queue and returns the indices formatters pushed onto it,
// in the order they were pushed.
std::vector<int32_t> QueuedRefreshes();

}  // namespace fxtest
