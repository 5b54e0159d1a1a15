// The seven pedal-style modulation effects: default blocks in DSP slots 0,
// 2, 5 and 6, the words after each edge-case change, the speed modulation
// with its floor, the inverted depth, the linear and crossfaded wet words,
// typed texts that read one less than shown, own texts, and the module
// steps of the modulation callbacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::WordExpectation;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;

int32_t Rate(int32_t step) { return FXCalcRateCoef(FXLfoIndexToFreq(step)); }

// The modulated speed word, worked in double precision from its formula.
int32_t SpeedWord(int32_t speed, int32_t amount, int32_t value)
{
    const double f =
        value * static_cast<double>(FXLfoIndexToFreq(2 * amount)) / 127 + FXLfoIndexToFreq(speed);
    const double x = std::min((f * 32768.0 / 9375 + 1) * 65536, 2147483647.0);
    return std::max(static_cast<int32_t>(x), 8960);
}

struct Pedal {
    const char* name;
    int32_t type;
    int32_t speedParam, speedSource, speedAmount, speedWord;
    int32_t depthParam, depthSource, depthAmount, depthWord;
    int32_t wetDry, wetSource, wetAmount, wetWord, dryWord;
};
constexpr Pedal kPedals[] = {
    {"U-VIBE", 173, 0, 6, 7, 8, 1, 8, 9, 9, 3, 4, 5, 10, -1},
    {"Orange Phaser", 174, 0, 7, 8, 8, 1, 9, 10, 9, 4, 5, 6, 10, -1},
    {"Small Phaser", 175, 0, 5, 6, 7, -1, -1, -1, -1, 2, 3, 4, 12, -1},
    {"Vintage Chorus", 176, 0, 7, 8, 17, 1, 9, 10, 19, 4, 5, 6, 22, 21},
    {"Vintage Flanger", 177, 0, 9, 10, 17, 1, 11, 12, 19, 6, 7, 8, 22, 21},
    {"TEX Tremolo", 178, 0, 7, 8, 4, 1, 9, 10, 5, 4, 5, 6, 6, -1},
    {"Black Chorus", 189, 0, 9, 10, 14, -1, -1, -1, -1, 6, 7, 8, 17, 16},
};

class PedalModules : public fxtest::ModuleHarness {};

TEST_F(PedalModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (const Pedal& p : kPedals) {
        SCOPED_TRACE(p.name);
        fxtest::ExpectOwnHandlers(p.type);
        // The speed's Amt has a handler for its typed text.
        EXPECT_NE(FXEffectTable[p.type]->params[p.speedAmount]->spec->handler,
                  &FXDefaultParamHandler);
    }
}

// Default words of each module, worked from its formulas (F x a / b in 64
// bits, truncated); each type in a fresh set of units.
class PedalDefaults : public PedalModules, public testing::WithParamInterface<int32_t> {};

ModuleDefaults PedalDefaultBlock(int32_t type, std::vector<std::string> texts)
{
    switch (type) {
    case 173:
        return {173,
                {{8, Rate(114)},
                 {9, FS - 1073741823},  // depth 50
                 {0, FS - 536870911},
                 {1, FS - 536870911},  // mix 50
                 {10, FS}},
                {{81, 0xfc00, 0}, {82, 0x1000, 0}, {84, 0xf000, 0}},
                texts};
    case 174:
        return {174,
                {{8, Rate(50)}, {9, 0}, {6, -777217236}, {7, 954437176}, {10, FS}},
                {{81, 0xfc00, 0}, {82, 0x1000, 0}, {84, 0xf000, 0}},
                texts};
    case 175:
        return {175,
                {{7, Rate(50)},
                 {1, 0x5a9d0000},
                 {2, 0x7df00000},
                 {3, 0x11e00000},
                 {4, 0xe0000},
                 {5, 0},
                 {10, static_cast<int32_t>(0xe8ba0000u)},
                 {13, 0},
                 {12, FS}},
                {{66, 0xfc00, 0}, {67, 0x1000, 0}, {69, 0xf000, 0}},
                texts};
    case 176:
        return {176,
                {{17, Rate(24)},
                 {19, 901943132},
                 {18, FS},
                 {12, 0},
                 {13, 0x40000000},
                 {14, 0},
                 {15, 0x40000000},
                 {22, FXCalcWetGain(50)},
                 {21, FXCalcDryGain(50)}},
                {{86, 0xfc00, 0}, {88, 0xfc00, 0}},
                texts};
    case 177:
        return {177,
                {{17, Rate(7)},
                 {19, 622770258},
                 {16, 1240171807},
                 {18, 136942891},
                 {9, 0},
                 {22, FXCalcWetGain(57)},
                 {21, FXCalcDryGain(57)}},
                {{86, 0xfc00, 0}, {88, 0xfc00, 0}},
                texts};
    case 178:
        return {
            178,
            {{4, Rate(194)}, {5, 1245540516}, {1, 0}, {2, 0x14000000}, {3, 1272184831}, {6, FS}},
            {{51, 0xfc00, 0}, {52, 0x1000, 0}, {54, 0xf000, 0}},
            texts};
    default:
        return {189,
                {{14, Rate(40)},
                 {19, 1631219901},
                 {20, 0},
                 {21, FS},
                 {25, 1245540515},
                 {15, 723962290},
                 {37, -0x40000000},
                 {17, FXCalcWetGain(100)},
                 {16, FXCalcDryGain(100)}},
                {{107, 0xfc00, 0}, {110, 0xfc00, 0}},
                texts};
    }
}

TEST_P(PedalDefaults, DefaultBlock)
{
    const int32_t type = GetParam();
    // Texts as the unit shows them (the own texts are pinned in OwnTexts).
    std::vector<std::string> texts;
    Load(type, 0);
    const FXEffectDesc* desc = FXEffectTable[type];
    for (int32_t p = 0; p < desc->paramCount; ++p) texts.push_back(Text(0, p, Value(0, p)));
    for (int16_t slot : fxtest::kGoldenSlots)
        CheckDefaultBlock(PedalDefaultBlock(type, texts), slot);
}

INSTANTIATE_TEST_SUITE_P(PedalModules, PedalDefaults,
                         testing::Values(173, 174, 175, 176, 177, 178, 189));

TEST_F(PedalModules, OwnTexts)
{
    struct Row {
        int32_t type, param, value;
        const char* text;
    };
    const Row rows[] = {
        {175, 1, 0, "Off"},     {175, 1, 1, "On"},
        {176, 3, 0, "Mono"},    {176, 3, 1, "Stereo (L-Dry&R-Wet)"},
        {189, 5, 0, "Mono"},    {189, 5, 1, "Stereo"},
        {189, 2, 0, "Chorus"},  {189, 2, 1, "Pitch Modulation"},
        {189, 2, 2, "Flanger"}, {189, 1, 65, "66"},
        {189, 4, 0, "1"},       {189, 4, 99, "100"},
        {174, 3, 44, "44"},     {178, 3, 0, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Load(r.type, 0);
        EXPECT_EQ(Text(0, r.param, r.value), r.text);
    }
    // Outside their values the switches show nothing.
    FXTextBuffer out;
    FXEffectTable[175]->params[1]->formatter(out, 2, {});
    EXPECT_STREQ(out.Text(), "");
    FXEffectTable[189]->params[2]->formatter(out, 3, {});
    EXPECT_STREQ(out.Text(), "");
}

TEST_F(PedalModules, TypedTexts)
{
    struct Row {
        int32_t type, param;
        const char* text;
        std::optional<int32_t> value;
    };
    // clang-format off
    const Row rows[] = {
        // Manual and Level Adjust read one less than the shown number.
        {174, 3, "44", 43},  {176, 2, "1", 0},   {177, 3, "99", 98}, {178, 3, "50", 49},
        {174, 3, "0", std::nullopt},
        // Intensity and Input Gain show value + 1 and read it back.
        {189, 1, "66", 65},  {189, 4, "100", 99},
        // The speed's Amt: the step of the typed Hz, halved.
        {174, 8, "1", FXLfoFreqToIndex(1000) / 2},
        {176, 8, "-2", FXLfoFreqToIndex(-2000) / 2},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Load(r.type, 0);
        EXPECT_EQ(Type(0, r.param, r.text), r.value);
    }
}

TEST_F(PedalModules, HandlerEdgeCases)
{
    Load(173, 0);
    ExpectSets(0, {
                      {"mix 0", 2, 0, {At(0, 0, {FS}), At(0, 1, {0})}},
                      {"mix 100", 2, 100, {At(0, 0, {0}), At(0, 1, {FS})}},
                      {"depth 0", 1, 0, {At(0, 9, {FS})}},
                      {"depth 100", 1, 100, {At(0, 9, {0})}},
                      {"linear wet 30", 3, 30, {At(0, 10, {644245094})}},
                  });
    Load(176, 2);
    ExpectSets(
        2, {
               {"manual 99", 2, 99, {At(2, 18, {0})}},
               {"manual 0", 2, 0, {At(2, 18, {FS})}},
               {"stereo output",
                3,
                1,
                {At(2, 12, {0x40000000}), At(2, 13, {0}), At(2, 14, {0}), At(2, 15, {0x40000000})}},
           });
    Load(189, 0);
    ASSERT_TRUE(Set(0, 1, 99));
    ExpectSets(0, {
                      {"pitch modulation at intensity 99",
                       2,
                       1,
                       {At(0, 19, {FS}), At(0, 20, {0}), At(0, 21, {0x0ccccccc})}},
                      {"flanger",
                       2,
                       2,
                       {At(0, 19, {0x3fffffff}), At(0, 20, {0x4ccccccc + 0x20000000}),
                        At(0, 21, {0x3fffffff})}},
                      {"mono", 5, 0, {At(0, 37, {0x40000000})}},
                      {"width 100", 3, 100, {At(0, 25, {FS})}},
                  });
    Load(175, 0);
    ASSERT_TRUE(Set(0, 1, 1));
    EXPECT_EQ(Word(0, 1), 0x4bedbc00);
    EXPECT_EQ(Word(0, 5), static_cast<int32_t>(0xffbb0000u));
    EXPECT_EQ(Word(0, 10), static_cast<int32_t>(0xc6ca0000u));
    EXPECT_EQ(Word(0, 13), FS);
    Load(178, 0);
    ExpectSets(0, {{"spread 100", 2, 100, {At(0, 1, {FS}), At(0, 2, {0x2c000000 + 0x14000000})}},
                   {"level adjust 99", 3, 99, {At(0, 3, {0x1a9d0001 + 0x3fffffff})}}});
    Load(174, 0);
    ExpectSets(0, {{"resonance 100", 2, 100, {At(0, 6, {-0x66666600})}},
                   {"resonance 0", 2, 0, {At(0, 6, {0})}},
                   {"manual 99", 3, 99, {At(0, 7, {FS})}}});
    Load(177, 0);
    ExpectSets(0, {{"reset offset 100", 5, 100, {At(0, 9, {FS})}},
                   {"resonance 100", 2, 100, {At(0, 16, {FS})}}});
}

TEST_F(PedalModules, ModulationSteps)
{
    for (const Pedal& p : kPedals) {
        SCOPED_TRACE(p.name);
        Load(p.type, 2);
        Slot(2).enabled = 1;
        // One source for all three pairs: the wet step, then depth, then speed.
        ASSERT_TRUE(Set(2, p.wetSource, 4));
        ASSERT_TRUE(Set(2, p.wetAmount, -100));
        if (p.depthParam >= 0) {
            ASSERT_TRUE(Set(2, p.depthSource, 4));
            ASSERT_TRUE(Set(2, p.depthAmount, 100));
        }
        ASSERT_TRUE(Set(2, p.speedSource, 4));
        ASSERT_TRUE(Set(2, p.speedAmount, 20));
        const int32_t speed = Value(2, p.speedParam);
        Modulate(2, 4, 64);
        Log expected;
        const int32_t wet = std::max(0, Value(2, p.wetDry) - 50);  // 64 x 100 / 127 = 50
        if (p.dryWord >= 0) {
            expected.push_back(At(2, p.wetWord, {FXCalcWetGain(wet)}));
            expected.push_back(At(2, p.dryWord, {FXCalcDryGain(wet)}));
        } else {
            expected.push_back(At(2, p.wetWord, {static_cast<int32_t>(int64_t{wet} * FS / 100)}));
        }
        if (p.depthParam >= 0) {
            const int32_t d = std::min(100, Value(2, p.depthParam) + 50);
            expected.push_back(
                At(2, p.depthWord, {static_cast<int32_t>(2147483647.0 - d * 2147483647.0 / 100)}));
        }
        expected.push_back(At(2, p.speedWord, {SpeedWord(speed, 20, 64)}));
        EXPECT_EQ(Transfers(), expected);

        // Driven below the floor: 8960.
        ASSERT_TRUE(Set(2, p.speedAmount, -105));
        Modulate(2, 4, 127);
        EXPECT_EQ(Transfers().back(), At(2, p.speedWord, {8960}));

        Modulate(2, 5, 127);
        EXPECT_EQ(Transfers(), Log{});
        Slot(2).enabled = 0;
        Modulate(2, 4, 127);
        EXPECT_EQ(Transfers(), Log{});
        Level(2, 0);
        EXPECT_EQ(Transfers().front(), At(2, p.wetWord, {p.dryWord >= 0 ? FXCalcWetGain(0) : 0}));
    }
}

TEST_F(PedalModules, ModuleSteps)
{
    // U-VIBE's mix pair comes last.
    Load(173, 0);
    Slot(0).enabled = 1;
    ASSERT_TRUE(Set(0, 10, 3));
    ASSERT_TRUE(Set(0, 11, 100));
    Modulate(0, 3, 64);  // mix 50 + 50
    EXPECT_EQ(Transfers(), (Log{At(0, 0, {FXQuadInterpDown(100, 100, FS, 0)}),
                                At(0, 1, {FXQuadInterpDown(100, 100, 0, FS)})}));
    // The flanger's LFO reset comes first: held below 64.
    Load(177, 0);
    Slot(0).enabled = 1;
    ASSERT_TRUE(Set(0, 4, 3));
    ASSERT_TRUE(Set(0, 7, 3));
    ASSERT_TRUE(Set(0, 8, 100));
    Modulate(0, 3, 63);
    Log log = Transfers();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], At(0, 24, {FS}));
    Modulate(0, 3, 64);
    EXPECT_EQ(Transfers()[0], At(0, 24, {0}));
}

}  // namespace
