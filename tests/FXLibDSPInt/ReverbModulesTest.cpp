// The six thin reverbs: hall, smooth hall, wet and dry plate on the hall
// page, room and bright room on the room page. Reverb-time and damping
// words are worked here from the decay rule and the modules' line lengths
// (an independent double-precision reference); the pages' other words
// belong to the shared page handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace {

using fxtest::At;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::WordExpectation;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;

struct Reverb {
    const char* name;
    int32_t type;
    bool hall;
    int32_t timeDefault;
    int32_t dampDefault;
    int32_t lines[4];      // damping
    int32_t timeLines[4];  // decay
};
constexpr Reverb kReverbs[] = {
    {"hall", 70, true, 30, 30, {5450, 5278, 4846, 4798}, {5450, 5278, 4846, 4798}},
    {"smooth hall", 71, true, 29, 15, {7102, 6622, 5950, 5518}, {7102, 6622, 5920, 5518}},
    {"wet plate", 72, true, 25, 30, {5450, 5278, 4846, 4798}, {5450, 5278, 4846, 4798}},
    {"dry plate", 73, true, 25, 30, {7198, 6478, 6094, 5038}, {7198, 6478, 6094, 5038}},
    {"room", 74, false, 8, 50, {4318, 3454, 2926, 2014}, {4318, 3454, 2926, 2014}},
    {"bright room", 75, false, 8, 30, {3118, 2638, 2494, 2110}, {3118, 2638, 2494, 2110}},
};

// trunc(32767 x 10^(-3 L / (RT x 48000))) x 65536, negated on lines 1 and 3.
std::vector<WordExpectation> TimeWords(const Reverb& r, int32_t tenths)
{
    const int32_t first = r.hall ? 47 : 44;
    std::vector<WordExpectation> out;
    for (int32_t j = 0; j < 4; ++j) {
        const double rt = tenths / 10.0;
        const auto gain = static_cast<int32_t>(32767 * std::pow(10.0, -3.0 * r.timeLines[j] / (rt * 48000)));
        out.push_back({first + 2 * j, (j % 2 == 0 ? 1 : -1) * gain * 65536});
    }
    return out;
}

// trunc(L_j x (v x FS / 100) / L0).
std::vector<WordExpectation> DampWords(const Reverb& r, int32_t v)
{
    const int32_t first = r.hall ? 48 : 45;
    std::vector<WordExpectation> out;
    for (int32_t j = 0; j < 4; ++j)
        out.push_back({first + 2 * j,
                       static_cast<int32_t>(r.lines[j] * (v * 2147483647.0 / 100) / r.lines[0])});
    return out;
}

class ReverbModules : public fxtest::ModuleHarness {};

TEST_F(ReverbModules, NoStandInLeft)
{
    for (const Reverb& r : kReverbs) {
        SCOPED_TRACE(r.name);
        const FXEffectDesc* desc = FXEffectTable[r.type];
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->setup, nullptr);  // no setup: the initial words are written one by one
        EXPECT_NE(desc->modulation, &FXModulationStandIn);
        EXPECT_NE(desc->level, &FXLevelStandIn);
        EXPECT_NE(desc->params[0]->spec->handler, &FXDefaultParamHandler);
        EXPECT_NE(desc->params[1]->spec->handler, &FXDefaultParamHandler);
    }
}

TEST_F(ReverbModules, DefaultBlocks)
{
    for (const Reverb& r : kReverbs) {
        SCOPED_TRACE(r.name);
        std::vector<WordExpectation> words = {{r.hall ? 27 : 23, 0x7f800000}};
        for (const WordExpectation& w : TimeWords(r, r.timeDefault)) words.push_back(w);
        for (const WordExpectation& w : DampWords(r, r.dampDefault)) words.push_back(w);
        char time[32];
        std::snprintf(time, sizeof time, "%d.%d", r.timeDefault / 10, r.timeDefault % 10);
        const std::vector<std::string> texts =
            r.hall ? std::vector<std::string>{time, std::to_string(r.dampDefault), "60", "20", "100",
                                              "+0.0", "+0.0", "20: 80", "", "+0", "Low", "High"}
                   : std::vector<std::string>{time, std::to_string(r.dampDefault), "10", "0", "50",
                                              "80", "100", "+0.0", "+0.0", "30: 70", "", "+0",
                                              "Low", "High"};
        for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock({r.type, words, {}, texts}, slot);
    }
}

TEST_F(ReverbModules, TimeAndDampAcrossTheRange)
{
    for (const Reverb& r : kReverbs) {
        SCOPED_TRACE(r.name);
        Load(r.type, 2);
        const int32_t maxTime = r.hall ? 100 : 30;
        for (int32_t v : {1, 10, 25, maxTime}) {
            SCOPED_TRACE(v);
            ASSERT_TRUE(Set(2, 0, v));
            for (const WordExpectation& w : TimeWords(r, v)) EXPECT_EQ(Word(2, w.word), w.value) << w.word;
        }
        EXPECT_FALSE(Set(2, 0, maxTime + 1));
        for (int32_t v : {0, 1, 50, 100}) {
            SCOPED_TRACE(v);
            ASSERT_TRUE(Set(2, 1, v));
            for (const WordExpectation& w : DampWords(r, v)) EXPECT_EQ(Word(2, w.word), w.value) << w.word;
        }
        EXPECT_EQ(Text(2, 0, 25), "2.5");
        EXPECT_EQ(Type(2, 0, "1.5"), 15);
        EXPECT_EQ(Type(2, 0, "3"), 30);
    }
}

TEST_F(ReverbModules, EdgeCases)
{
    // The room's longest time, 3.0 s.
    Load(74, 0);
    ASSERT_TRUE(Set(0, 0, 30));
    EXPECT_EQ(Word(0, 44), 26636 * 65536);
    // The smooth hall's third line decays with 5920 samples, is damped with
    // 5950 / 7102.
    Load(71, 0);
    ASSERT_TRUE(Set(0, 0, 10));
    EXPECT_EQ(Word(0, 51),
              static_cast<int32_t>(32767 * std::pow(10.0, -3.0 * 5920 / 48000)) * 65536);
    ASSERT_TRUE(Set(0, 1, 100));
    EXPECT_EQ(Word(0, 52), static_cast<int32_t>(5950 * 2147483647.0 / 7102));
    EXPECT_EQ(Text(0, 0, 100), "10.0");
    EXPECT_EQ(Type(0, 0, "10.1"), std::nullopt);
}

TEST_F(ReverbModules, WetPlateWritesTheHallsWords)
{
    for (int32_t v : {1, 17, 30, 64, 100}) {
        SCOPED_TRACE(v);
        Load(70, 0);
        Load(72, 2);
        ASSERT_TRUE(Set(0, 0, v));
        ASSERT_TRUE(Set(2, 0, v));
        ASSERT_TRUE(Set(0, 1, v));
        ASSERT_TRUE(Set(2, 1, v));
        for (int32_t w = 47; w < 55; ++w) EXPECT_EQ(Word(0, w), Word(2, w)) << w;
    }
}

TEST_F(ReverbModules, LevelAndModulation)
{
    for (const Reverb& r : kReverbs) {
        SCOPED_TRACE(r.name);
        const int32_t wetDry = r.hall ? 7 : 9;
        const int32_t wet = r.hall ? 26 : 22;
        const int32_t dry = r.hall ? 25 : 21;
        Load(r.type, 0);
        Slot(0).enabled = 1;
        Level(0, 0);
        EXPECT_EQ(Transfers(), (Log{At(0, wet, {FXCalcWetGain(0)}), At(0, dry, {FXCalcDryGain(0)})}));
        Level(0, 1);
        const int32_t d = r.hall ? 20 : 30;
        EXPECT_EQ(Transfers(), (Log{At(0, wet, {FXCalcWetGain(d)}), At(0, dry, {FXCalcDryGain(d)})}));
        ASSERT_TRUE(Set(0, wetDry + 1, 5));
        ASSERT_TRUE(Set(0, wetDry + 2, -100));
        Modulate(0, 5, 127);  // below 0: 0
        EXPECT_EQ(Transfers(), (Log{At(0, wet, {FXCalcWetGain(0)}), At(0, dry, {FXCalcDryGain(0)})}));
        Modulate(0, 4, 127);
        EXPECT_EQ(Transfers(), Log{});
        Slot(0).enabled = 0;
        Modulate(0, 5, 0);
        EXPECT_EQ(Transfers(), Log{});
    }
}

}  // namespace
