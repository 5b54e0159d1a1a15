// The six thin reverbs (hall, smooth hall, wet and dry plate on the hall
// page, room and bright room on the room page), both early-reflection
// effects and the two Reverb2 effects. Reverb-time and damping
// words are worked here from the decay rule and the modules' line lengths
// (an independent double-precision reference); the pages' other words
// belong to the shared page handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"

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
    // Chooses the page layout, and with it the first word addresses, the parameter numbers, the
    // longest reverb time and the list of default texts.
    bool hall;
    // Counted in tenths of a second, so 30 is shown as "3.0" and 8 as "0.8".
    int32_t timeDefault;
    int32_t dampDefault;
    int32_t lines[4];      // damping
    // Kept apart from the damping lengths because the smooth hall uses 5920 here and 5950 there
    // for its third line. In the other rows both lists are equal.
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
        // The cast must come before the factor 65536, so that the low 16 bits of the word stay
        // zero. The gain stays at or below 32767, which keeps the product inside 32 bits for
        // either sign.
        const auto gain =
            static_cast<int32_t>(32767 * std::pow(10.0, -3.0 * r.timeLines[j] / (rt * 48000)));
        out.push_back({first + 2 * j, (j % 2 == 0 ? 1 : -1) * gain * 65536});
    }
    return out;
}

// trunc(L_j x (v x FS / 100) / L0).
std::vector<WordExpectation> DampWords(const Reverb& r, int32_t v)
{
    // Damping words sit one above the reverb-time words of the same line: 48, 50, 52, 54 on the
    // hall page and 45, 47, 49, 51 on the room page.
    const int32_t first = r.hall ? 48 : 45;
    std::vector<WordExpectation> out;
    for (int32_t j = 0; j < 4; ++j)
        out.push_back({first + 2 * j,
                       static_cast<int32_t>(r.lines[j] * (v * 2147483647.0 / 100) / r.lines[0])});
    return out;
}

class ReverbModules : public fxtest::ModuleHarness {};

TEST_F(ReverbModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    for (const Reverb& r : kReverbs) {
        SCOPED_TRACE(r.name);
        // No setup: the initial words are written once more one by one.
        EXPECT_EQ(FXEffectTable[r.type]->setup, nullptr);
        fxtest::ExpectOwnHandlers(r.type);
    }
    // Types 76 and 170 are the early-reflection effects with 16 and 32 taps, 180 and 182 the
    // spring and room of Reverb2. They have no row in kReverbs, so they are listed here.
    for (int32_t type : {76, 170, 180, 182}) fxtest::ExpectOwnHandlers(type);
}

TEST_F(ReverbModules, DefaultBlocks)
{
    for (const Reverb& r : kReverbs) {
        SCOPED_TRACE(r.name);
        std::vector<WordExpectation> words = {{r.hall ? 27 : 23, 0x7f800000}};
        // Time and damping words are worked out from the module's own line lengths, so two modules
        // on the same page can expect different words at the same addresses.
        for (const WordExpectation& w : TimeWords(r, r.timeDefault)) words.push_back(w);
        for (const WordExpectation& w : DampWords(r, r.dampDefault)) words.push_back(w);
        char time[32];
        std::snprintf(time, sizeof time, "%d.%d", r.timeDefault / 10, r.timeDefault % 10);
        // The position in the list is the parameter number. The room page has two more entries
        // before its EQ gains than the hall page, which moves wet/dry from 7 to 9 and the two
        // corners from 10 and 11 to 12 and 13.
        const std::vector<std::string> texts =
            // clang-format off
            r.hall ? std::vector<std::string>{time, std::to_string(r.dampDefault), "60", "20", "100",
                                              "+0.0", "+0.0", "20: 80", "", "+0", "Low", "High"}
                   : std::vector<std::string>{time, std::to_string(r.dampDefault), "10", "0", "50",
                                              "80", "100", "+0.0", "+0.0", "30: 70", "", "+0",
                                              "Low", "High"};
        // clang-format on
        for (int16_t slot : fxtest::kGoldenSlots)
            CheckDefaultBlock({r.type, words, {}, texts}, slot);
    }
}

TEST_F(ReverbModules, TimeAndDampAcrossTheRange)
{
    for (const Reverb& r : kReverbs) {
        SCOPED_TRACE(r.name);
        Load(r.type, 2);
        // The two pages end at 10.0 s and 3.0 s. One step further must be refused, which the test
        // checks after the valid values.
        const int32_t maxTime = r.hall ? 100 : 30;
        for (int32_t v : {1, 10, 25, maxTime}) {
            SCOPED_TRACE(v);
            ASSERT_TRUE(Set(2, 0, v));
            for (const WordExpectation& w : TimeWords(r, v))
                EXPECT_EQ(Word(2, w.word), w.value) << w.word;
        }
        EXPECT_FALSE(Set(2, 0, maxTime + 1));
        for (int32_t v : {0, 1, 50, 100}) {
            SCOPED_TRACE(v);
            ASSERT_TRUE(Set(2, 1, v));
            // The word for 100 on the first line is exactly full scale. The first line is the
            // longest in each row of kReverbs, so the other lines stay below that and the
            // conversion to 32 bits cannot overflow.
            for (const WordExpectation& w : DampWords(r, v))
                EXPECT_EQ(Word(2, w.word), w.value) << w.word;
        }
        EXPECT_EQ(Text(2, 0, 25), "2.5");
        EXPECT_EQ(Type(2, 0, "1.5"), 15);
        // A typed number without a decimal point still means seconds, so "3" becomes 30 tenths.
        EXPECT_EQ(Type(2, 0, "3"), 30);
    }
}

TEST_F(ReverbModules, EdgeCases)
{
    // The room's longest time, 3.0 s.
    Load(74, 0);
    ASSERT_TRUE(Set(0, 0, 30));
    // 32767 x 10^(-3 x 4318 / 144000) is about 26636.6, and the fraction is dropped.
    EXPECT_EQ(Word(0, 44), 26636 * 65536);
    // The smooth hall's third line decays with 5920 samples, is damped with
    // 5950 / 7102.
    Load(71, 0);
    ASSERT_TRUE(Set(0, 0, 10));
    // At 1.0 s the gain is 13977 with 5920 samples but would be 13917 with 5950, so using the
    // damping length here would show up.
    EXPECT_EQ(Word(0, 51),
              static_cast<int32_t>(32767 * std::pow(10.0, -3.0 * 5920 / 48000)) * 65536);
    ASSERT_TRUE(Set(0, 1, 100));
    EXPECT_EQ(Word(0, 52), static_cast<int32_t>(5950 * 2147483647.0 / 7102));
    EXPECT_EQ(Text(0, 0, 100), "10.0");
    // The longest time is 10.0 s, and a typed value above it is refused rather than limited.
    EXPECT_EQ(Type(0, 0, "10.1"), std::nullopt);
}

TEST_F(ReverbModules, WetPlateWritesTheHallsWords)
{
    for (int32_t v : {1, 17, 30, 64, 100}) {
        SCOPED_TRACE(v);
        Load(70, 0);
        // The two modules go into different slots so that both sets of words exist at once. Their
        // line lengths are equal, so the four time words and four damping words from 47 to 54 must
        // agree at each value.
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
        // On these pages the dry word lies one below the wet word, yet the wet word is sent first.
        // The early-reflection effects place dry one above wet.
        const int32_t dry = r.hall ? 25 : 21;
        Load(r.type, 0);
        Slot(0).enabled = 1;
        // Level 0 gives the same two words as a wet/dry setting of 0, and level 1 brings back the
        // words of the stored default, 20 on the hall page and 30 on the room page.
        Level(0, 0);
        EXPECT_EQ(Transfers(),
                  (Log{At(0, wet, {FXCalcWetGain(0)}), At(0, dry, {FXCalcDryGain(0)})}));
        Level(0, 1);
        const int32_t d = r.hall ? 20 : 30;
        EXPECT_EQ(Transfers(),
                  (Log{At(0, wet, {FXCalcWetGain(d)}), At(0, dry, {FXCalcDryGain(d)})}));
        // The two parameters after wet/dry are the modulation source and its depth. Source 5 at
        // its top value 127 with depth -100 pulls the setting of 20 or 30 below zero, where it is
        // limited to 0.
        ASSERT_TRUE(Set(0, wetDry + 1, 5));
        ASSERT_TRUE(Set(0, wetDry + 2, -100));
        Modulate(0, 5, 127);  // below 0: 0
        EXPECT_EQ(Transfers(),
                  (Log{At(0, wet, {FXCalcWetGain(0)}), At(0, dry, {FXCalcDryGain(0)})}));
        // A source other than the selected one must send nothing at all, not even a repeat of the
        // current words.
        Modulate(0, 4, 127);
        EXPECT_EQ(Transfers(), Log{});
        // With the slot disabled even the selected source must leave the DSP alone.
        Slot(0).enabled = 0;
        Modulate(0, 5, 0);
        EXPECT_EQ(Transfers(), Log{});
    }
}

// ---------------------------------------------------------------------------
// Early reflections.

constexpr int32_t kTaps16[16] = {1300,  2614,  3866,  5429,  7746,  10410, 13323, 16010,
                                 18838, 21430, 24218, 26682, 28914, 30513, 31729, 32767};
// Tap times are fractions of the reflection time in 1/32768 units, in rising order. Each second
// entry equals an entry of kTaps16, so the 32-tap effect adds one tap ahead of each of the 16.
constexpr int32_t kTaps32[32] = {665,   1300,  1930,  2614,  3178,  3866,  4685,  5429,
                                 6507,  7746,  9053,  10410, 11858, 13323, 14644, 16010,
                                 17334, 18838, 20181, 21430, 22980, 24218, 25470, 26682,
                                 27790, 28914, 29864, 30513, 31100, 31729, 32296, 32767};
// clang-format off
constexpr int32_t kSharp[16] = {29268,  29268, 29268,  -29427, 29427, -29586, -29586, 29586,
                                -29745, 29745, -29745, 30222,  -30222, -30541, -31336, -32767};
// These are signed tap gains, written as gain x 256 / 3. Their size grows up to the fourteenth tap
// and then drops, while in kSharp it never falls from one tap to the next.
constexpr int32_t kReverse[16] = {1066,   1981,  3048,  -4419, 6248,   -8230,  -10668, 14021,
                                  // clang-format on
                                  -18289, 23775, 29110, 31851, -32735, -32767, -32005, -26671};

// The tap words from `first` and the four length words from `length` for
// ER samples b and a pre delay of p ms.
std::vector<WordExpectation> TapWords(const int32_t* taps, int32_t count, int32_t first,
                                      int32_t length, int32_t b, int32_t p)
{
    std::vector<WordExpectation> out;
    // The product needs 64 bits: 32767 x 76800 is about 2.5 billion, beyond a 32-bit integer. Each
    // tap then adds the pre delay at 48 samples per millisecond, plus one.
    for (int32_t k = 0; k < count; ++k)
        out.push_back({first + k, static_cast<int32_t>(int64_t{taps[k]} * b / 32768) + p * 48 + 1});
    // The four lengths depend only on the reflection time, not on the pre delay. With b = 9600 the
    // divisions truncate to 254, 132, 51 and 55, giving 255, 133, 52 and 56 after the added one.
    out.push_back({length, b * 53 / 2000 + 1});
    out.push_back({length + 1, b * 69 / 5000 + 1});
    out.push_back({length + 2, b * 27 / 5000 + 1});
    out.push_back({length + 3, b * 29 / 5000 + 1});
    return out;
}

TEST_F(ReverbModules, EarlyReflectionsDefaultBlock)
{
    // Words marked true are memory addresses, so the value listed is an offset to which the slot's
    // memory base is added. The remaining words are the same in each slot.
    ModuleDefaults d = {
        76,
        {
            {26, 0, true},
            {43, 0xf000, true},
            {44, 0xf400, true},
            {45, 0xf800, true},
            {46, 0xfa00, true},
            {53, 1073741823},  // EQ Trim 100
            {51, FXCalcWetGain(30)},
            {52, FXCalcDryGain(30)},
        },
        {{63, 0xfc00, 0}, {65, 0xfc00, 0}},
        {"Sharp", "200", "0", "100", "+0.0", "+0.0", "30: 70", "", "+0", "Low", "High"}};
    // Multiplying before dividing keeps the precision of the one-third factor, and integer
    // division truncates toward zero for both signs.
    for (int32_t k = 0; k < 16; ++k) d.words.push_back({6 + k, kSharp[k] * 256 / 3});
    // ER Time 110 (200 ms): b = 9600 samples.
    for (const WordExpectation& w : TapWords(kTaps16, 16, 27, 47, 9600, 0)) d.words.push_back(w);
    EXPECT_EQ(d.words.back().value, 56);  // 9600 x 29 / 5000 + 1
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
    // Slot 2's memory base.
    Load(76, 2);
    // Slot 2 starts at 0x80000, so offset 0 becomes the base itself and 0xf000 becomes 0x8f000.
    EXPECT_EQ(Word(2, 26), 0x80000);
    EXPECT_EQ(Word(2, 43), 0x8f000);
    EXPECT_EQ(Word(2, 46), 0x8fa00);
}

TEST_F(ReverbModules, EarlyReflectionsDoubleDefaultBlock)
{
    // With 32 taps the tap words run from 43 to 74, so the addresses that follow start at 75. In
    // the 16-tap effect the taps end at 42 and the addresses start at 43.
    ModuleDefaults d = {
        170,
        {
            {42, 0x4000, true},
            {75, 0, true},
            {76, 0x1000, true},
            {77, 0x2000, true},
            {78, 0x3000, true},
            {85, 1073741823},
            {83, FXCalcWetGain(30)},
            {84, FXCalcDryGain(30)},
            // The quoted start of "Sharp".
            {6, 0x261c0000},
            {7, 0x261c0000},
            {8, static_cast<int32_t>(0xd9e40000u)},
            {9, 0x261c0000},
        },
        {{74, 0xfc00, 0}, {76, 0xfc00, 0}},
        {"Sharp", "300", "0", "100", "+0.0", "+0.0", "30: 70", "", "+0", "Low", "High"}};
    // ER Time 120 (300 ms): b = 14400 samples.
    for (const WordExpectation& w : TapWords(kTaps32, 32, 43, 79, 14400, 0)) d.words.push_back(w);
    // The reflection time of 300 ms is 300 x 48 = 14400 samples, and the last tap lands at 14399 +
    // 1 = 14400.
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(ReverbModules, EarlyReflectionsTapsAndTexts)
{
    const int16_t s = 0;
    Load(76, s);
    ASSERT_TRUE(Set(s, 0, 3));
    EXPECT_EQ(Word(s, 6), 90965);  // 1066 x 256 / 3
    for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(Word(s, 6 + k), kReverse[k] * 256 / 3);
    // ER Time 170 is 800 ms: b = 38400; the last tap at (32767 x 38400) >> 15.
    ASSERT_TRUE(Set(s, 1, 170));
    // 32767 x 38400 / 32768 is 38398.8 and truncates to 38398. One is added even though the pre
    // delay is still 0.
    EXPECT_EQ(Word(s, 42), 38398 + 1);
    // The pre delay moves each tap by 200 x 48 = 9600, so the last one goes from 38399 to 47999,
    // while the four length words must not change.
    ASSERT_TRUE(Set(s, 2, 200));
    for (const WordExpectation& w : TapWords(kTaps16, 16, 27, 47, 38400, 200))
        EXPECT_EQ(Word(s, w.word), w.value) << w.word;
    ExpectSets(s, {{"EQ trim 50", 3, 50, {At(s, 53, {536870911})}}});
    // The time scale has two parts: up to 100 the value is the time in milliseconds, and above
    // that each step adds 10 ms. So 115 means 100 + 15 x 10 = 250 ms and 170 means 800 ms.
    EXPECT_EQ(Text(s, 1, 99), "99");
    EXPECT_EQ(Text(s, 1, 100), "100");
    EXPECT_EQ(Text(s, 1, 170), "800");
    EXPECT_EQ(Text(s, 0, 3), "Reverse");
    ExpectTyped(s, {
                       {"250", 1, 115},  // (250000 - 100000) / 10000 + 100, shown as 250
                       {"99", 1, 99},
                       {"800", 1, 170},
                       {"810", 1, std::nullopt},
                   });
    EXPECT_EQ(Text(s, 1, 115), "250");

    Load(170, 2);
    // The 32-tap effect accepts longer times than the 800 ms end of the 16-tap one: 100 + 150 x 10
    // = 1600 ms. This is also the case where the tap product no longer fits in 32 bits.
    ASSERT_TRUE(Set(2, 1, 250));  // 1600 ms: b = 76800
    ASSERT_TRUE(Set(2, 2, 100));
    for (const WordExpectation& w : TapWords(kTaps32, 32, 43, 79, 76800, 100))
        EXPECT_EQ(Word(2, w.word), w.value) << w.word;
    // The 32-reflection effect names "Sharp" for a type outside 0..3.
    FXTextBuffer out;
    // The formatter is called straight from the effect table, so it can be given the value 9
    // without first storing it as a parameter.
    FXEffectTable[170]->params[0]->formatter(out, 9, {});
    EXPECT_STREQ(out.Text(), "Sharp");
    FXEffectTable[76]->params[0]->formatter(out, 2, {});
    EXPECT_STREQ(out.Text(), "Modulated");
}

TEST_F(ReverbModules, EarlyReflectionsCallbacks)
{
    for (int32_t type : {76, 170}) {
        SCOPED_TRACE(type);
        // Both effects share parameter numbers and differ only in where the wet word lies, with
        // the dry word directly after it.
        const int32_t wet = type == 76 ? 51 : 83;
        Load(type, 0);
        Slot(0).enabled = 1;
        ASSERT_TRUE(Set(0, 7, 3));
        ASSERT_TRUE(Set(0, 8, 100));
        // Depth 100 at source value 127 adds the full 100 to the default of 30, which tests the
        // upper limit. The thin reverbs above test the lower one.
        Modulate(0, 3, 127);  // 30 + 100 limited to 100
        EXPECT_EQ(Transfers(),
                  (Log{At(0, wet, {FXCalcWetGain(100)}), At(0, wet + 1, {FXCalcDryGain(100)})}));
        // Level 0 overrides the modulated setting, so the words are those for wet/dry 0.
        Level(0, 0);
        EXPECT_EQ(Transfers(),
                  (Log{At(0, wet, {FXCalcWetGain(0)}), At(0, wet + 1, {FXCalcDryGain(0)})}));
    }
}

// ---------------------------------------------------------------------------
// Reverb2 Spring and Room.

struct Reverb2Row {
    int32_t type;
    int32_t time, highDamp, lowDamp, wetDry;
    // The low-damp word is a top value minus v x v x span / 10000, with the quotient truncated.
    // For the spring, 8214743 - 16 x 16 x 855370 / 10000 gives 8192846; for the room, 8387509 - 46
    // x 46 x 1028136 / 10000 gives 8169956.
    int32_t timeWord, highDampWord, lowDampWord;
};
// Each type in a fresh set of units: a load keeps the program entries of the
// effect before it.
class Reverb2Defaults : public ReverbModules, public testing::WithParamInterface<Reverb2Row> {};

// Worked: a = 99 - Time, base - a x a x 0x30000000 / 9801; b = 100 - High
// Damp, b x b x 2011432191 / 10000 + 136051456; the Low Damp curve.
INSTANTIATE_TEST_SUITE_P(
    ReverbModules, Reverb2Defaults,
    testing::Values(Reverb2Row{180, 66, 26, 16, 10, 1789569707, 1237511723, 8192846},
                    Reverb2Row{182, 38, 25, 46, 16, 768003125, 1267482063, 8169956}));

TEST_P(Reverb2Defaults, DefaultBlock)
{
    {
        // For the spring row a = 99 - 66 = 33, so the time word is 0x70000000 - 89478485 =
        // 1789569707. The room uses the base 0x40000000 with a = 61. High damp 26 gives b = 74 and
        // the word 1237511723.
        const Reverb2Row& r = GetParam();
        ModuleDefaults d = {r.type,
                            {{16, r.timeWord},
                             {17, r.highDampWord},
                             {19, r.lowDampWord},
                             {7, 0},
                             {23, FXCalcWetGain(r.wetDry)},
                             {22, FXCalcDryGain(r.wetDry)}},
                            {{91, 0xfc00, 0}, {93, 0xfc00, 0}},
                            {std::to_string(r.time), std::to_string(r.highDamp),
                             // clang-format off
                             std::to_string(r.lowDamp), "0",
                             std::to_string(r.wetDry) + ": " + std::to_string(100 - r.wetDry), "",
                             // clang-format on
                             "+0"}};
        for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
    }
}

TEST_F(ReverbModules, Reverb2Controls)
{
    Load(182, 2);
    // The ends of the curves are exact. Time 99 makes a = 0 and leaves the base, while time 0
    // subtracts the whole 0x30000000. High damp 0 adds 2011432191 and 136051456 to exactly full
    // scale. The pre delay is plainly 70 x 48 = 3360, without the extra one the other effects add.
    ExpectSets(2, {
                      {"room time 99", 0, 99, {At(2, 16, {0x40000000})}},
                      {"room time 0", 0, 0, {At(2, 16, {0x10000000})}},
                      {"high damp 100", 1, 100, {At(2, 17, {136051456})}},  // 0x081bfb00
                      {"high damp 0", 1, 0, {At(2, 17, {FS})}},
                      {"room low damp 100", 2, 100, {At(2, 19, {0x7ffbb5 - 1028136})}},
                      {"pre delay 70", 3, 70, {At(2, 7, {3360})}},
                  });
    Load(180, 0);
    // The spring uses the same time curve as the room from a base 0x30000000 higher, so its
    // shortest time gives the word that the room reaches at its longest.
    ExpectSets(0, {
                      {"spring time 99", 0, 99, {At(0, 16, {0x70000000})}},
                      {"spring time 0", 0, 0, {At(0, 16, {0x40000000})}},
                      {"spring low damp 100", 2, 100, {At(0, 19, {0x7d58d7 - 855370})}},
                      {"spring low damp 0", 2, 0, {At(0, 19, {0x7d58d7})}},
                  });
    // A typed Time is read as one less than the number shown.
    ExpectTyped(0, {
                       {"50", 0, 49},
                       {"1", 0, 0},
                       {"0", 0, std::nullopt},
                       {"100", 0, 99},
                   });
    Slot(0).enabled = 1;
    ASSERT_TRUE(Set(0, 5, 8));
    ASSERT_TRUE(Set(0, 6, -100));
    // Source 8 with depth -100 takes the default of 10 below zero, and both words are written for
    // 0.
    Modulate(0, 8, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 23, {FXCalcWetGain(0)}), At(0, 22, {FXCalcDryGain(0)})}));
    // Level 1 must write the stored wet/dry of 10 again, not the 0 that the modulation had just
    // produced.
    Level(0, 1);
    EXPECT_EQ(Transfers(), (Log{At(0, 23, {FXCalcWetGain(10)}), At(0, 22, {FXCalcDryGain(10)})}));
}

}  // namespace
