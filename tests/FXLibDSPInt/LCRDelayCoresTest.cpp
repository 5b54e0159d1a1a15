// The L/C/R delay cores: golden words of both handler sets at their edges,
// the two sets word for word over every value of every shared parameter
// (through loaded units), and the input-level pairs of both layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreWordsFixture.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"

namespace {

using fxtest::CoreWords;
using fxtest::kFS;
using fxtest::Transfer;

class LCRDelayWords : public CoreWords {};

TEST_F(LCRDelayWords, BothSetsAtTheirEdges)
{
    const struct {
        const char* name;
        FXParamHandler exact, twin;
        int32_t value;
        int32_t word;
        int32_t expected;
    } cases[] = {
        {"level L 0", FXHandleLCRLevelL, FXHandleLCRLongLevelL, 0, 3, 0},
        {"level C 25", FXHandleLCRLevelC, FXHandleLCRLongLevelC, 25, 4, 1073741823},
        {"level R 50", FXHandleLCRLevelR, FXHandleLCRLongLevelR, 50, 5, kFS},
        {"feedback -100", FXHandleLCRFeedback, FXHandleLCRLongFeedback, -100, 10, -kFS},
        {"feedback -1", FXHandleLCRFeedback, FXHandleLCRLongFeedback, -1, 10, -21474836},
        {"feedback 100", FXHandleLCRFeedback, FXHandleLCRLongFeedback, 100, 10, kFS},
        {"high damp 0", FXHandleLCRHighDamp, FXHandleLCRLongHighDamp, 0, 6, kFS},
        {"high damp 1", FXHandleLCRHighDamp, FXHandleLCRLongHighDamp, 1, 6, 2126008811},
        {"high damp 100", FXHandleLCRHighDamp, FXHandleLCRLongHighDamp, 100, 6, 0},
        {"low damp 0", FXHandleLCRLowDamp, FXHandleLCRLongLowDamp, 0, 7, -8388607},
        {"low damp 50 (x -950)", FXHandleLCRLowDamp, FXHandleLCRLongLowDamp, 50, 7, -7969176},
        {"low damp 51 (x -941)", FXHandleLCRLowDamp, FXHandleLCRLongLowDamp, 51, 7, -7893679},
        {"low damp 100", FXHandleLCRLowDamp, FXHandleLCRLongLowDamp, 100, 7, -4194303},
        {"spread 0", FXHandleLCRSpread, FXHandleLCRLongSpread, 0, 8, 1073741823},
        {"spread 50", FXHandleLCRSpread, FXHandleLCRLongSpread, 50, 8, kFS},
    };
    for (const auto& row : cases) {
        for (const FXParamHandler handler : {row.exact, row.twin}) {
            SCOPED_TRACE(std::string(row.name) +
                         (handler == row.exact ? " (64-bit)" : " (double)"));
            dsp.Forget();
            EXPECT_EQ(Apply(handler, row.value), 0);
            EXPECT_EQ(Log(), (std::vector<Transfer>{{row.word, {row.expected}}}));
        }
    }
    dsp.Forget();
    Apply(FXHandleLCRWetDry, 100);
    EXPECT_EQ(Log(), (std::vector<Transfer>{{11, {kFS}}, {12, {0}}}));
    args.enabled = 0;
    dsp.Forget();
    Apply(FXHandleLCRWetDry, 100);
    EXPECT_EQ(Log(), (std::vector<Transfer>{{11, {0}}, {12, {kFS}}}));
}

TEST_F(LCRDelayWords, TypedTextIsThePlainNumber)
{
    args.valueType = FXValueType_s16;
    for (const FXParamHandler h : {FXHandleLCRFeedback, FXHandleLCRLongFeedback,
                                   FXHandleLCRInputDmod, FXHandleLCRLongBPMInputDmod})
        EXPECT_EQ(Parse(h, "-30"), -30);
}

// Units 0 and 1 run the 64-bit and the double-precision core.
class LCRCorePair : public CoreWords {
protected:
    void Load(int32_t exactType, int32_t twinType)
    {
        InitUnits();
        ASSERT_TRUE(lib->SetEffect(0, exactType, nullptr));
        ASSERT_TRUE(lib->SetEffect(1, twinType, nullptr));
        RunToIdle();
    }
    const int32_t* Words(int32_t unit) const
    {
        return lib->GetUnitRecord(unit)->slot->Image().coef;
    }
    void SetBoth(int32_t param, int32_t value)
    {
        ASSERT_TRUE(lib->SetParam(0, param, value, false));
        ASSERT_TRUE(lib->SetParam(1, param, value, false));
    }
    // Every value of every shared single-word parameter gives the same word
    // in both units; then the input-level pair over all its combinations.
    void CheckAgree(const std::vector<std::pair<int32_t, int32_t>>& params, int32_t src,
                    int32_t dmod)
    {
        for (const auto& [param, word] : params) {
            const FXValueSpec* spec =
                FXEffectTable[lib->GetUnitRecord(0)->slot->effectType]->params[param]->spec;
            for (int32_t v = spec->minimum; v <= spec->maximum; ++v) {
                SetBoth(param, v);
                ASSERT_EQ(Words(0)[word], Words(1)[word])
                    << "parameter " << param << " value " << v;
            }
        }
        for (int32_t s = 0; s <= 37; ++s) {
            SetBoth(src, s);
            for (int32_t d = -100; d <= 100; ++d) {
                SetBoth(dmod, d);
                const int32_t expected =
                    s != 0 && d > 0 ? static_cast<int32_t>((100 - d) * 2147483647LL / 100) : kFS;
                ASSERT_EQ(Words(0)[9], expected) << "source " << s << " amount " << d;
                ASSERT_EQ(Words(1)[9], expected) << "source " << s << " amount " << d;
            }
        }
        // The Src handler reads the amount as well.
        SetBoth(src, 0);
        SetBoth(dmod, 30);
        SetBoth(src, 4);
        EXPECT_EQ(Words(0)[9], 1503238552);
        EXPECT_EQ(Words(1)[9], 1503238552);
        SetBoth(src, 0);  // back to "Off": full level whatever the amount
        EXPECT_EQ(Words(0)[9], kFS);
        EXPECT_EQ(Words(1)[9], kFS);
    }
};

TEST_F(LCRCorePair, PlainFormsAgreeWordForWord)
{
    Load(55, 165);  // "L/C/R Delay" and "L/C/R Long Delay"
    CheckAgree({{1, 3}, {3, 4}, {5, 5}, {6, 10}, {9, 6}, {10, 7}, {13, 8}, {14, 11}, {14, 12}}, 11,
               12);
}

TEST_F(LCRCorePair, TempoFormsAgreeWordForWord)
{
    Load(64, 168);  // "L/C/R BPM Delay" and "LCR BPM Long Dly"
    CheckAgree({{12, 10}, {15, 6}, {16, 7}, {19, 8}, {20, 11}, {20, 12}}, 17, 18);
}

TEST_F(LCRCorePair, TempoFormReadsOnlyItsOwnPair)
{
    Load(64, 168);
    // Parameters 11 (Time Over?) and 12 (Feedback) of the tempo form lie
    // where the plain form keeps its pair; they play no part.
    SetBoth(11, 1);
    SetBoth(12, 50);
    SetBoth(18, 0);
    SetBoth(17, 3);
    EXPECT_EQ(Words(0)[9], kFS);
    EXPECT_EQ(Words(1)[9], kFS);
    SetBoth(18, 30);
    EXPECT_EQ(Words(0)[9], 1503238552);
    EXPECT_EQ(Words(1)[9], 1503238552);
    SetBoth(18, -30);
    EXPECT_EQ(Words(0)[9], kFS);
}

TEST_F(LCRCorePair, LoadedDefaults)
{
    Load(55, 165);
    for (const int32_t unit : {0, 1}) {
        SCOPED_TRACE(unit);
        const int32_t* w = Words(unit);
        EXPECT_EQ(w[3], kFS);          // levels 50
        EXPECT_EQ(w[10], 214748364);   // feedback 10
        EXPECT_EQ(w[6], kFS);          // high damp 0
        EXPECT_EQ(w[7], -8388607);     // low damp 0
        EXPECT_EQ(w[8], kFS);          // spread 50
        EXPECT_EQ(w[9], kFS);          // no source
        EXPECT_EQ(w[11], 1610612735);  // wet/dry 50
        EXPECT_EQ(w[12], 1610612735);
    }
}

}  // namespace
