// The multitap chorus helpers: tap gains, depths, times and the chorus LFO
// rate through the recording DSP, a level/pan pair that reads its partner,
// typed text and texts at their edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreWordsFixture.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"

namespace {

using fxtest::CheckTexts;
using fxtest::CoreWords;
using fxtest::ScopedEffect;
using fxtest::Text;
using fxtest::Transfer;

// Checks the tap gain, depth, time and LFO rate helpers by comparing the exact coefficient words
// they send, the steps they parse from text and the texts they format. The table tests drive
// single handlers on the fixture's image and clear the recorded transfers before each row that
// compares them. A small two-parameter effect then runs the level and pan handlers as a loaded
// unit, where each must pick up the other's current value. The last test ties the helpers to the
// descriptors of types 29 and 161.
class MultitapChorusWords : public CoreWords {};

TEST_F(MultitapChorusWords, PanLevelGains)
{
    // Each division truncates, so the order of operations shows in the last digit. For level 15
    // and pan 3: 15 x 8388607 / 30 = 4194303, the left share 3 x 4194303 / 12 = 1048575, and 75 /
    // 100 of that is 786431. The right side takes 9 twelfths instead and ends at 2359295.
    const struct {
        const char* name;
        int32_t level, pan, left, right;
    } cases[] = {
        {"full level, centre", 30, 0, 3145727, 3145727},
        {"full level, right", 30, 6, 0, 6291455},
        {"full level, left", 30, -6, 6291455, 0},
        {"half level, R3", 15, 3, 786431, 2359295},
        {"level 0, right", 0, 6, 0, 0},
        {"level 0, left", 0, -6, 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Without this the log would still hold the previous row's transfers and the exact
        // comparison would fail.
        dsp.Forget();
        FXWritePanLevel(image, kSlot, row.level, row.pan, 15, 19);
        EXPECT_EQ(Log(), (std::vector<Transfer>{{15, {row.left}}, {19, {row.right}}}));
    }
}

// The helpers take a target word as an extra argument, so these wrappers fix it (11 and 7) to fit
// the FXParamHandler pointers in the tables.
int32_t Depth(int32_t c, FXParamHandlerArgs& a) { return FXHandleTapDepth(c, a, 11); }
int32_t TapTime(int32_t c, FXParamHandlerArgs& a) { return FXHandleTapTime(c, a, 7); }

TEST_F(MultitapChorusWords, DepthTimeAndRateWords)
{
    // Time words are milliseconds x 48 + 1. Steps up to 99 are 1 ms each and later ones 10 ms, so
    // step 190 is 10 x 190 - 900 = 1000 ms, giving 48001. The LFO rows sit on both sides of the
    // changes in step size, after 0.80 Hz and after 2.00 Hz.
    const struct {
        const char* name;
        FXParamHandler handler;
        int32_t value;
        int32_t word;
        int32_t expected;
    } cases[] = {
        {"depth 0", Depth, 0, 11, 0},
        {"depth 13 (43 of 100)", Depth, 13, 11, 78},
        {"depth 15 (50 of 100)", Depth, 15, 11, 102},
        {"depth 30 (100)", Depth, 30, 11, 480},
        {"tap step 0", TapTime, 0, 7, 1},
        {"tap step 99 (99 ms)", TapTime, 99, 7, 4753},
        {"tap step 100 (100 ms)", TapTime, 100, 7, 4801},
        {"tap step 190 (1000 ms)", TapTime, 190, 7, 48001},
        {"tap step 290 (2000 ms)", TapTime, 290, 7, 96001},
        {"lfo step 1 (0.02 Hz)", FXHandleChorusLfoFreq, 1, 2, 523665},
        {"lfo step 40 (0.80 Hz)", FXHandleChorusLfoFreq, 40, 2, 18390729},
        {"lfo step 41 (0.90 Hz)", FXHandleChorusLfoFreq, 41, 2, 20681379},
        {"lfo step 52 (2.00 Hz)", FXHandleChorusLfoFreq, 52, 2, 45878520},
        {"lfo step 53 (3.00 Hz)", FXHandleChorusLfoFreq, 53, 2, 68785012},
        {"lfo step 63 (13.00 Hz)", FXHandleChorusLfoFreq, 63, 2, 297849935},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        dsp.Forget();
        EXPECT_EQ(Apply(row.handler, row.value), 0);
        EXPECT_EQ(Log(), (std::vector<Transfer>{{row.word, {row.expected}}}));
    }
}

TEST_F(MultitapChorusWords, TypedText)
{
    // Parsing inverts the step scales: 150 ms becomes (150 + 900) / 10 = 105, and 99.9 drops its
    // fraction. In the -1 row the expected step equals -1000 thousandths taken as unsigned 32
    // bits, 4294966296, divided by 1000 and raised by the 50 that also maps 3 Hz to step 53.
    const struct {
        const char* name;
        FXParamHandler handler;
        const char* text;
        int32_t step;
    } cases[] = {
        {"time 0", TapTime, "0", 0},
        {"time 99.9", TapTime, "99.9", 99},
        {"time 100", TapTime, "100", 100},
        {"time 150", TapTime, "150", 105},
        {"time 1000", TapTime, "1000", 190},
        {"time 2000", TapTime, "2000", 290},
        {"freq 0", FXHandleChorusLfoFreq, "0", 0},
        {"freq 0.02", FXHandleChorusLfoFreq, "0.02", 1},
        {"freq 0.8", FXHandleChorusLfoFreq, "0.8", 40},
        {"freq 0.9", FXHandleChorusLfoFreq, "0.9", 41},
        {"freq 2", FXHandleChorusLfoFreq, "2", 52},
        {"freq 3", FXHandleChorusLfoFreq, "3", 53},
        {"freq 13", FXHandleChorusLfoFreq, "13", 63},
        {"freq -1 read as unsigned", FXHandleChorusLfoFreq, "-1", 4294966 + 50},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Parse(row.handler, row.text), row.step);
    }
    args.valueType = FXValueType_u16;
    EXPECT_EQ(Parse(Depth, "12"), 12);
}

TEST(MultitapChorusTexts, FormattersAtTheirEdges)
{
    // The steps are chosen where the scale changes, so a shifted boundary shows up as a wrong
    // text. Pan takes its letter from the sign and its digit from the magnitude, with C for zero.
    CheckTexts({
        {"time 0", FXFormatTapTime, 0, "0"},
        {"time 99", FXFormatTapTime, 99, "99"},
        {"time 100", FXFormatTapTime, 100, "100"},
        {"time 190", FXFormatTapTime, 190, "1000"},
        {"time 290", FXFormatTapTime, 290, "2000"},
        {"pan 0", FXFormatTapPan, 0, "C"},
        {"pan -6", FXFormatTapPan, -6, "L6"},
        {"pan -1", FXFormatTapPan, -1, "L1"},
        {"pan 6", FXFormatTapPan, 6, "R6"},
        {"freq 1", FXFormatChorusLfoFreq, 1, "0.02"},
        {"freq 40", FXFormatChorusLfoFreq, 40, "0.80"},
        {"freq 41", FXFormatChorusLfoFreq, 41, "0.90"},
        {"freq 52", FXFormatChorusLfoFreq, 52, "2.00"},
        {"freq 53", FXFormatChorusLfoFreq, 53, "3.00"},
        {"freq 63", FXFormatChorusLfoFreq, 63, "13.00"},
    });
}

// A tap's Level (parameter 0) and Pan (parameter 1) wired to words 15 and 19.
int32_t TapLevel(int32_t c, FXParamHandlerArgs& a) { return FXHandleTapLevel(c, a, 1, 15, 19); }
// The third argument is the partner's parameter index: pan names 0 and level names 1, so it must
// follow the order of kTapParams.
int32_t TapPan(int32_t c, FXParamHandlerArgs& a) { return FXHandleTapPan(c, a, 0, 15, 19); }
// clang-format off
FX_PARAM(tLevel, "Level:", u16, 3, 0, 5, 0,  30, 10, 2, 0x8022, FXTextFormat("%d"), TapLevel);
// Loading starts from level 10 and pan -6, and the first expectations of the pair test depend on
// both.
FX_PARAM(tPan,   "Pan:",   s16, 3, 5, 4, -6, 6,  -6, 1, 0x8022, FXTextFunc(FXFormatTapPan), TapPan);
// clang-format on
constexpr const FXParamDesc* kTapParams[] = {&tLevel, &tPan};
constexpr int32_t kTapWords[24] = {};
const FXEffectDesc kTapEffect =
    FXMakeEffectDesc("Test Tap", __FILE__, kTapParams, std::size(kTapParams), kTapWords,
                     std::size(kTapWords), 0, nullptr, fxtest::NoModulation, fxtest::NoLevel);

class TapPair : public CoreWords {
protected:
    static constexpr int32_t kType = 64;
    // GoogleTest builds a new fixture for each test, so the effect is held under this type only
    // for the duration of one test.
    ScopedEffect effect{kType, &kTapEffect};
};

TEST_F(TapPair, LevelAndPanReadEachOther)
{
    LoadUnit(kType);
    // Loaded with level 10 and pan -6 (fully left).
    EXPECT_EQ(UnitWords()[15], 2097151);
    EXPECT_EQ(UnitWords()[19], 0);

    Set(1, 6);  // the pan re-reads the level
    EXPECT_EQ(UnitWords()[15], 0);
    EXPECT_EQ(UnitWords()[19], 2097151);
    Set(0, 30);  // the level re-reads the pan
    EXPECT_EQ(UnitWords()[15], 0);
    EXPECT_EQ(UnitWords()[19], 6291455);
    // Both calls are logged in order, and each sends both words: word 15 is sent again although it
    // is already 0.
    EXPECT_EQ(Log(0),
              (std::vector<Transfer>{{15, {0}}, {19, {2097151}}, {15, {0}}, {19, {6291455}}}));
    Set(1, 0);
    EXPECT_EQ(UnitWords()[15], 3145727);
    EXPECT_EQ(UnitWords()[19], 3145727);
    // Level 0 silences both sides whatever the pan is.
    Set(0, 0);
    EXPECT_EQ(UnitWords()[15], 0);
    EXPECT_EQ(UnitWords()[19], 0);
}

TEST_F(MultitapChorusWords, DescriptorsUseTheHelpers)
{
    for (const int32_t type : {29, 161}) {
        SCOPED_TRACE(type);
        const FXEffectDesc* desc = FXEffectTable[type];
        // Comparing function pointers also catches a descriptor that uses another function with
        // the same results.
        EXPECT_EQ(desc->params[0]->spec->handler, FXHandleChorusLfoFreq);
        EXPECT_EQ(desc->params[0]->formatter, FXFormatChorusLfoFreq);
    }
    // In type 29 the taps repeat every four parameters as time, depth, level and pan, hence the
    // stride of 4 here and for the pans below.
    for (const int32_t p : {1, 5, 9, 13})
        EXPECT_EQ(FXEffectTable[29]->params[p]->formatter, FXFormatTapTime);
    for (const int32_t p : {4, 8, 12, 16})
        EXPECT_EQ(FXEffectTable[29]->params[p]->formatter, FXFormatTapPan);
    // Type 161 keeps its six tap times side by side instead.
    for (int32_t p = 4; p <= 9; ++p)
        EXPECT_EQ(FXEffectTable[161]->params[p]->formatter, FXFormatTapTime);

    // Through the library: the LFO frequency of a loaded type 29 reaches word 2.
    LoadUnit(29);
    EXPECT_EQ(UnitWords()[2], 22972028);  // default step 42 (1.00 Hz)
    Set(0, 63);
    EXPECT_EQ(Log(0), (std::vector<Transfer>{{2, {297849935}}}));
}

}  // namespace
