/*
 * Gets expected rate words and program entries by running the library's shared writers on an
 * image, and holds the helpers that build transfer lists, step through flag sequences and drain
 * the value queue.
 */
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLfo.h"

namespace fxtest {

int32_t LfoRateWord(int32_t step)
{
    return WriterWords([&](FXCoefImage& i) { FXWriteLfoFreqCoef(i, 0, step, 0); }, 0, 1)[0];
}

int32_t LfoRateWordQ8(int32_t step)
{
    return WriterWords([&](FXCoefImage& i) { FXWriteLfoFreqCoefQ8(i, 0, step, 0); }, 0, 1)[0];
}

std::vector<EntryExpectation> ShiftedAddressPair(int32_t first, int32_t second)
{
    FXCoefImage image;
    FXShiftAddressPair(image, 5, first, second);
    std::vector<EntryExpectation> out;
    for (int32_t e : {first, second}) {
        uint16_t upper = 0;
        uint32_t lower = 0;
        EXPECT_TRUE(image.GetProgramEntry(e, upper, lower));
        out.push_back({e, upper, lower});
    }
    return out;
}

std::vector<Transfer> EachWord(int16_t slot, int32_t first, const std::vector<int32_t>& words)
{
    std::vector<Transfer> out;
    // Words {7, 8} from offset 5 become two transfers, {7} at 5 and {8} at 6, not one batch.
    for (size_t k = 0; k < words.size(); ++k)
        out.push_back(At(slot, first + static_cast<int32_t>(k), {words[k]}));
    return out;
}

void ExpectFollowSteps(const std::vector<FollowStep>& steps,
                       const std::function<bool(int32_t, int32_t)>& set,
                       const std::function<int32_t()>& flag)
{
    for (const FollowStep& s : steps) {
        SCOPED_TRACE(s.name);
        // A refused value ends only this helper; the calling test goes on.
        ASSERT_TRUE(set(s.param, s.value));
        EXPECT_EQ(flag(), s.flag);
    }
}

std::vector<int32_t> QueuedRefreshes()
{
    std::vector<int32_t> pushed;
    // Pops come newest first until -1 marks the queue empty, so front insertion restores push
    // order: 13, 12 popped gives {12, 13}.
    for (int32_t v = FXQueuePop(); v != -1; v = FXQueuePop()) pushed.insert(pushed.begin(), v);
    return pushed;
}

}  // namespace fxtest
