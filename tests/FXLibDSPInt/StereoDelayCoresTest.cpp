// The stereo two-line delay cores through loaded cross and tempo delays:
// handler words and transfers, the stereo/cross batch, the callbacks and
// the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreWordsFixture.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXStereoDelay.h"

namespace {

using fxtest::kFS;
using fxtest::SetCase;
using fxtest::Text;
using fxtest::Transfer;

// Drives a loaded two-line delay through its parameter handlers and callbacks and compares the
// words sent to the DSP with values worked by hand. Handlers store a parameter and write the
// coefficient words it affects, so later steps in a test build on what earlier ones set.
// Modulation and level changes go straight to the callbacks, which recompute words from those
// stored parameters.
class CrossDelay : public fxtest::LoadedUnit<56> {  // "Stereo/CrossDelay"
protected:
    void Modulate(int32_t enabled, int32_t source, int32_t value)
    {
        FXModulationArgs m;
        m.image = &UnitImage();
        m.dspSlot = 0;
        m.enabled = enabled;
        m.unit = 0;
        m.source = source;
        m.value = value;
        // Clearing the log first means the expectations after a call see only that call's
        // transfers, not those of earlier Set calls.
        dsp.Forget();
        FXCrossDelayModulate(m);
    }
};

TEST_F(CrossDelay, HandlerWords)
{
    // Row order matters: the input level rows share state. Word 2 stays at full scale until a
    // source is chosen, then follows 100 minus the amount: 30 gives 70 % of full scale,
    // 1503238552, while -30 would give 130 % and is limited to full scale.
    const std::vector<SetCase> cases = {
        {"wet/dry 100", 2, 100, {{8, {kFS}}, {9, {0}}}},
        {"L feedback -100", 5, -100, {{3, {-kFS}}}},
        {"R feedback 100", 6, 100, {{4, {kFS}}}},
        {"high damp 100", 10, 100, {{5, {0}}}},
        {"high damp 0", 10, 0, {{5, {kFS}}}},
        {"low damp 50", 11, 50, {{6, {-7969176}}}},
        {"low damp 51", 11, 51, {{6, {-7893679}}}},
        {"spread -50", 14, -50, {{7, {0}}}},
        {"spread 0", 14, 0, {{7, {1073741823}}}},
        {"spread 50", 14, 50, {{7, {kFS}}}},
        {"input dmod 100 without a source", 13, 100, {{2, {kFS}}}},
        {"a source chosen: dmod 100 silences the input", 12, 3, {{2, {0}}}},
        {"input dmod 30 with the source", 13, 30, {{2, {1503238552}}}},
        {"input dmod -30", 13, -30, {{2, {kFS}}}},
        {"input dmod 100 again", 13, 100, {{2, {0}}}},
        {"source back to Off", 12, 0, {{2, {kFS}}}},
        {"cross: one transfer", 15, 1, {{10, {0, 0x40000000}}}},
        {"stereo: one transfer", 15, 0, {{10, {0x40000000, 0}}}},
    };
    CheckSets(cases);
    EXPECT_EQ(Text(FXFormatStereoCross, 0), "Stereo");
    EXPECT_EQ(Text(FXFormatStereoCross, 1), "Cross");
}

// While the caller holds a batch, the handler must leave it open and only widen the dirty range.
// Words 10 and 11 then go out together at the flush, so the DSP gets both routing words in one
// transfer.
TEST_F(CrossDelay, StereoCrossInsideAHeldBatch)
{
    FXCoefImage& image = UnitImage();
    image.BeginBatch(true);
    dsp.Forget();
    Set(15, 1);
    EXPECT_TRUE(dsp.writes.empty());
    EXPECT_EQ(image.batch, 1);
    EXPECT_EQ(image.dirtyFirst, 10);
    EXPECT_EQ(image.dirtyLast, 11);
    image.Flush();
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{10, {0, 0x40000000}}}));
}

TEST_F(CrossDelay, ModulationCallback)
{
    Set(12, 5);   // input-level source
    Set(13, 50);  // its amount
    Set(7, 5);    // feedback source
    Set(5, 50);
    Set(6, 20);
    Set(8, 100);   // Amt L
    Set(9, -100);  // Amt R
    Set(3, 5);     // wet/dry source
    Set(4, 0);

    Modulate(0, 5, 127);
    EXPECT_TRUE(dsp.writes.empty()) << "nothing while the enabled flag is clear";
    Modulate(1, 6, 127);
    EXPECT_TRUE(dsp.writes.empty()) << "a source no parameter names";

    // Word 2 is the sum of two separately truncated halves, 1073741823 + 1073741823, hence one
    // below full scale.
    Modulate(1, 5, 127);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{2, {2147483646}},
                                             {3, {kFS}},          // 50 + 100, limited to 100
                                             {4, {-1717986917}},  // 20 - 100, negative allowed
                                             {8, {1610612735}},
                                             {9, {1610612735}}}));
    // With value 0 counted as -1, the input term is 50 x -1 / 12600 of full scale, -8521760, added
    // to 1073741823. The feedbacks fall back to their stored 50 and 20, and wet/dry repeats its
    // words because its amount is 0.
    Modulate(1, 5, 0);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{2, {1065220063}},  // value 0 counts as -1
                                             {3, {1073741823}},
                                             {4, {429496729}},
                                             {8, {1610612735}},
                                             {9, {1610612735}}}));
}

TEST_F(CrossDelay, LevelCallbackAndDescriptors)
{
    // At 100 the wet and dry words are full scale and 0, so clearing the flag must swap them
    // exactly: wet muted, dry passed in full.
    Set(2, 100);
    dsp.Forget();
    FXCrossDelayLevel(UnitImage(), 0, 0, 1);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{8, {kFS}}, {9, {0}}}));
    dsp.Forget();
    FXCrossDelayLevel(UnitImage(), 0, 0, 0);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{8, {0}}, {9, {kFS}}}));
    // Both cross delay types must share these callbacks and the formatter.
    for (const int32_t type : {56, 166}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(FXEffectTable[type]->modulation, FXCrossDelayModulate);
        EXPECT_EQ(FXEffectTable[type]->level, FXCrossDelayLevel);
        EXPECT_EQ(FXEffectTable[type]->params[15]->formatter, FXFormatStereoCross);
    }
}

class TempoDelay : public fxtest::LoadedUnit<65> {};  // "Stereo BPM Delay"

// High damp 50 expects 1073741824, not 1073741823: it fits full scale minus the truncated half.
// The last three rows depend on their order, as choosing a source is what makes the stored amount
// of 100 pull word 2 to 0.
TEST_F(TempoDelay, HandlerWordsAndTheFixedRouting)
{
    const std::vector<SetCase> cases = {
        {"wet/dry 0", 10, 0, {{8, {0}}, {9, {kFS}}}},
        {"L feedback 30", 13, 30, {{3, {644245094}}}},
        {"R feedback -15", 14, -15, {{4, {-322122547}}}},
        {"high damp 50", 18, 50, {{5, {1073741824}}}},
        {"low damp 100", 19, 100, {{6, {-4194303}}}},
        {"input dmod 100, no source", 21, 100, {{2, {kFS}}}},
        {"source 1", 20, 1, {{2, {0}}}},
        {"input dmod 0", 21, 0, {{2, {kFS}}}},
    };
    CheckSets(cases);
    // No spread and no routing handlers: the initial words stay.
    EXPECT_EQ(UnitWords()[7], kFS);
    // The same pair that the cross delay writes for "Stereo".
    EXPECT_EQ(UnitWords()[10], 0x40000000);
    EXPECT_EQ(UnitWords()[11], 0);
}

}  // namespace
