// The special-effect modules: St. Sub Oscillator, Stereo Decimator, St.
// Analog Record, St. Ring Modulator and No Effect. Default blocks in DSP
// slots 0, 2, 5 and 6, key-follow rates with fine tuning, the fixed-rate
// limits, sampling words and masks, the analog record's band while loading,
// the ring modulator's frequency steps, typed texts both ways (kHz and Hz,
// negative steps, rejected texts) and own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXKeyFollow.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::EntryExpectation;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::With;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

constexpr int32_t FS = 0x7fffffff;

class SpecialModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// Key follow.

TEST(KeyFollow, RatesWithFineTuning)
{
    EXPECT_EQ(FXNoteIncrementTable[9] / FXOctaveDivisorTable[3], 9842176);
    struct Row {
        const char* name;
        int32_t note, fine, rate;
    };
    // clang-format off
    const Row rows[] = {
        {"note 45", 45, 0, 9842176},
        {"halfway to 46", 45, 50, 10134784},  // (T9 + T10) / 256
        {"halfway down to 44", 45, -50, 9565952},  // (T9 + T8) / 256
        {"note 0", 0, 0, 731520},
        {"note 0 cannot go down", 0, -100, 731520},
        {"note 127", 127, 0, 1122369536},
        {"note 128 up by a note", 128, 100, 1259798528},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FXKeyFollowRate(r.note, r.fine), r.rate);
    }
}

// ---------------------------------------------------------------------------
// St. Sub Oscillator.

TEST_F(SpecialModules, SubOscillatorDefaultBlock)
{
    const ModuleDefaults d{14,
                           {{1, 32641 * 65536},
                            {2, 4474180},
                            {3, 0x3fffffff},
                            {6, -0x3fffffff},
                            {8, FXCalcWetGain(20)},
                            {9, FXCalcDryGain(20)}},
                           {{77, 0xfc00, 0}, {79, 0xfc00, 0}},
                           {"Note (Key Follow)", "-24", "", "+0", "50.0", "", "+30", "15", "50",
                            "-50", "20: 80", "", "+0"}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(SpecialModules, SubOscillatorKeyFollowAndFixedRates)
{
    Load(14, 0);
    Modulate(0, 5, 69);  // note 69, interval -24: note 45
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {9842176})}));
    ASSERT_TRUE(Set(0, 3, 50));
    Forget();
    Modulate(0, 5, 69);
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {10134784})}));
    Modulate(0, 5, 10);  // below note 0: note 0
    EXPECT_EQ(Transfers(), (Log{At(0, 2, {FXKeyFollowRate(0, 50)})}));
    // Fixed mode: the note source no longer moves the rate; source 9 does.
    ASSERT_TRUE(Set(0, 0, 1));
    Forget();
    Modulate(0, 5, 69);
    EXPECT_TRUE(Transfers().empty());
    struct Row {
        const char* name;
        int32_t amount, value, word;
    };
    const Row rows[] = {
        {"above 80 Hz: the 80 Hz word", 30, 127, 1832583168 / 256},
        {"down by 30 Hz", 30, -127, 1789569},
        {"below 10 Hz: the 10 Hz word", -80, 127, 229113856 / 256},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Set(0, 6, r.amount));
        Forget();
        Modulate(0, 9, r.value);
        EXPECT_EQ(Transfers(), (Log{At(0, 2, {r.word})}));
    }
    const std::vector<SetCase> sets = {
        {"pre LPF 100", 7, 100, {At(0, 1, {0})}},
        {"fixed 10 Hz", 4, 20, {At(0, 2, {FXCalcRateCoef(1000) / 256})}},
    };
    ExpectSets(0, sets);
    // clang-format off
    const std::vector<TypedCase> typed = {
        {"12", 1, -12}, {"-5", 1, -5}, {"0", 1, 0}, {"49", 1, std::nullopt},
        {"50.5", 4, 101}, {"10", 4, 20}, {"9.5", 4, std::nullopt},
    };
    // clang-format on
    ExpectTyped(0, typed);
    EXPECT_EQ(Text(0, 4, 101), "50.5");
    EXPECT_EQ(Text(0, 0, 1), "Fixed");
}

// ---------------------------------------------------------------------------
// Stereo Decimator.

TEST_F(SpecialModules, DecimatorDefaultBlock)
{
    std::vector<EntryExpectation> entries = {{0, 0, 25 << 8, false}, {1, 0, 0, false, 14}};
    for (auto pair : {fxtest::ShiftedAddressPair(79, 80), fxtest::ShiftedAddressPair(81, 82)})
        entries.insert(entries.end(), pair.begin(), pair.end());
    const ModuleDefaults d{16,
                           {{0, 268435456},
                            {4, 1610612735},
                            {5, 1245540515},
                            {1, static_cast<int32_t>(0xffffff00)},
                            {6, FS},
                            {7, FXCalcWetGain(100)},
                            {8, FXCalcDryGain(100)},
                            {14, FXCalcRateCoef(FXLfoIndexToFreq(10))},
                            {15, 0}},
                           entries,
                           // clang-format off
        {"On", "12.00k", "", "+0", "58", "24", "100", "", "+0", "Wet", "", "+0", "0.20", "",
         "+0.00", "0", "", "+0", FXLfoTypeNames[0], "+0", "Off", "MIDI", FXNoteLengthNames[9],
         "x1", ""}};
    // clang-format on
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(SpecialModules, DecimatorWordsAndTexts)
{
    Load(16, 2);
    const std::vector<SetCase> rows = {
        {"resolution 4", 5, 4, {At(2, 1, {static_cast<int32_t>(0xf0000000)})}},
        {"resolution 24", 5, 24, {At(2, 1, {static_cast<int32_t>(0xffffff00)})}},
        {"48 kHz: no pre low-pass", 1, 480, {At(2, 0, {1 << 30}), At(2, 4, {0})}},
        {"1 kHz", 1, 10, {At(2, 0, {22369621}), At(2, 4, {2102744404})}},
        {"pre LPF off", 0, 0, {At(2, 4, {0})}},
        {"depth 100", 15, 100, {At(2, 15, {FXCalcDepthCoef(100)})}},
    };
    ExpectSets(2, rows);
    // clang-format off
    const std::vector<TypedCase> typed = {
        {"12", 1, 120},  {"12000", 1, 120}, {"1", 1, 10},       {"48", 1, 480},
        {"1.2", 3, 6},   {"1200", 3, 6},    {"-1.2", 3, -6},    {"-48", 3, -240},
        {"-48000", 3, -240}, {"0.5", 1, std::nullopt},
    };
    // clang-format on
    ExpectTyped(2, typed);
    EXPECT_EQ(Text(2, 1, 120), "12.00k");
    EXPECT_EQ(Text(2, 1, 9), "900");
    EXPECT_EQ(Text(2, 3, 4), "+800");
    EXPECT_EQ(Text(2, 3, 5), "+1.00k");
    EXPECT_EQ(Text(2, 3, -240), "-48.00k");
    EXPECT_EQ(Text(2, 3, -6), "-1.20k");
    EXPECT_EQ(Text(2, 3, -4), "-800");
}

TEST_F(SpecialModules, DecimatorModulation)
{
    Load(16, 0);
    ASSERT_TRUE(Set(0, 2, 3));
    ASSERT_TRUE(Set(0, 3, 240));
    Forget();
    // Held within 1 kHz .. 48 kHz.
    Modulate(0, 3, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 0, {1 << 30}), At(0, 4, {0})}));
    Modulate(0, 3, -127);
    EXPECT_EQ(Transfers(), (Log{At(0, 0, {22369621}), At(0, 4, {2102744404})}));
    Modulate(0, 3, 20);  // 120 + 75
    EXPECT_EQ(Transfers(), (Log{At(0, 0, {static_cast<int32_t>(int64_t{195} * (1 << 30) / 480)}),
                                At(0, 4, {static_cast<int32_t>(int64_t{285} * FS / 480)})}));
    ASSERT_TRUE(Set(0, 16, 4));
    ASSERT_TRUE(Set(0, 17, 100));
    Forget();
    Modulate(0, 4, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 15, {FXCalcDepthCoef(100)})}));
    // Synced to the host tempo.
    ASSERT_TRUE(Set(0, 20, 1));
    ASSERT_EQ(Value(0, 24), 1);
    SendTempo(90);
    const auto synced =
        WriterWords([](FXCoefImage& i) { FXWriteSyncRateCoef(i, 0, 3999, 9, 1, 9000, 14); }, 14, 1);
    EXPECT_EQ(Transfers(), (Log{At(0, 14, synced)}));
    EXPECT_EQ(FXTempoStereoDecimator.Get(), 9000);
    ASSERT_TRUE(Set(0, 18, 2));
    EXPECT_EQ(EntryLower(0, 0), 1u << 8);
    EXPECT_EQ(EntryLower(0, 1), 21u << 19);
    EXPECT_EQ(EntryLower(0, 3), 66u);
}

// ---------------------------------------------------------------------------
// St. Analog Record.

std::vector<int32_t> PreBand(int32_t c, int32_t q, int32_t gain, int32_t type)
{
    return WriterWords(
        [&](FXCoefImage& i) { FXWritePEQBandCoefs(i, 0, 11, c, 2, q + 5, gain, type, 0); }, 11, 5);
}

TEST_F(SpecialModules, AnalogRecordDefaultBlock)
{
    ModuleDefaults d{17,
                     {{5, 24855},
                      {6, 429496729},
                      {16, 7801404},
                      {17, 1761607},
                      {2, 1879048191},
                      {3, 429496730},
                      {4, 214748364},
                      {9, 0x3fffffff},
                      {10, 1717986917},
                      {0, FS}},
                     {},
                     {"33 1/3", "40", "50", "80", "10", "", "+0", "50", "", "+0", "80", "1.20k",
                      "2.5", "+15.0", "Wet", "", "+0"}};
    d = With(d, Consecutive(11, PreBand(9, 20, 30, 2)));  // 1200 Hz: type 2
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(SpecialModules, AnalogRecordWords)
{
    Load(17, 0);
    // clang-format off
    const std::vector<SetCase> rows = {
        {"flutter 0", 1, 0, {At(0, 6, {0}), At(0, 16, {0x7fffff}), At(0, 17, {0})}},
        {"flutter 20", 1, 20,
         {At(0, 6, {214748364}), At(0, 16, {193 * 0x7fffff / 200}),
          At(0, 17, {7 * 0x17ffffd / 200})}},
        {"flutter 100", 1, 100,
         {At(0, 6, {1073741824}), At(0, 16, {165 * 0x7fffff / 200}),
          At(0, 17, {35 * 0x17ffffd / 200})}},
        {"speed 45", 0, 1, {At(0, 5, {33554})}},
        {"speed 78", 0, 2, {At(0, 5, {58161})}},
        {"noise density 100", 2, 100, {At(0, 2, {FS - 536870912})}},
        {"noise tone 0", 3, 0, {At(0, 3, {FS})}},
        {"click level 0", 7, 0, {At(0, 9, {0})}},
        {"Q after loading rewrites the band", 12, 50, {At(0, 11, PreBand(9, 50, 30, 2))}},
        {"gain", 13, -36, {At(0, 11, PreBand(9, 50, -36, 2))}},
        {"cutoff 800 Hz: type 1", 11, 5, {At(0, 11, PreBand(5, 50, -36, 1))}},
        {"cutoff 4.9 kHz: type 3", 11, 46, {At(0, 11, PreBand(46, 50, -36, 3))}},
    };
    // clang-format on
    ExpectSets(0, rows);
    // clang-format off
    const std::vector<TypedCase> typed = {
        {"1.2", 11, 9}, {"1200", 11, 9}, {"0.3", 11, 0}, {"10", 11, 97}, {"10000", 11, 97},
        {"4.5", 12, 40}, {"-18", 13, -36}, {"0.2", 11, std::nullopt},
    };
    // clang-format on
    ExpectTyped(0, typed);
    EXPECT_EQ(Text(0, 0, 2), "78");
    EXPECT_EQ(Text(0, 0, 1), "45");
    EXPECT_EQ(Text(0, 11, 0), "300");
}

TEST_F(SpecialModules, AnalogRecordBandWhileLoading)
{
    FXParamBlock block{};
    ASSERT_TRUE(lib->GetDefaultBlock(17, block));
    ASSERT_TRUE(lib->SetBlockParam(17, 11, block, 20));
    ASSERT_TRUE(lib->SetBlockParam(17, 12, block, 50));
    ASSERT_TRUE(lib->SetBlockParam(17, 13, block, -10));
    Load(17, 3, &block);
    const FXCoefImage& image = Image(3);
    EXPECT_EQ(std::vector<int32_t>(image.coef + 11, image.coef + 16), PreBand(20, 50, -10, 2));
    // The modulation pairs: noise and click levels, then the wet level.
    ASSERT_TRUE(Set(3, 5, 6));
    ASSERT_TRUE(Set(3, 6, 100));
    ASSERT_TRUE(Set(3, 15, 6));
    ASSERT_TRUE(Set(3, 16, -100));
    Forget();
    Modulate(3, 6, 127);
    EXPECT_EQ(Transfers(), (Log{At(3, 4, {FS}), At(3, 0, {0})}));
}

// ---------------------------------------------------------------------------
// St. Ring Modulator.

TEST_F(SpecialModules, RingModulatorDefaultBlock)
{
    const ModuleDefaults d{
        48,
        {{0, 1503238552},
         {1, 107347968},
         {4, fxtest::LfoRateWord(25)},
         {5, 0},
         {7, FXCalcWetGain(100)},
         {8, FXCalcDryGain(100)},
         {17, 0}},
        {{49, 0xfc00, 0}, {51, 0xfc00, 0}, {12, 0, 25 << 8, false}, {13, 0, 0, false, 4}},
        // clang-format off
        {"70", "Fixed", "1.20k", "", "+920", "+12", "", "+0", "0.50", "", "+5.00", "Off", "MIDI",
         FXNoteLengthNames[6], "x1", "", "0", "", "+100", "Wet", "", "+0", FXLfoTypeNames[0],
         "+0", "0"}};
    // clang-format on
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(SpecialModules, RingModulatorFrequencies)
{
    Load(48, 0);
    const std::vector<SetCase> rows = {
        {"19 Hz", 2, 19, {At(0, 1, {19 * 512 / 375 * 65536})}},
        {"20 Hz", 2, 20, {At(0, 1, {20 * 512 / 375 * 65536})}},
        {"990 Hz", 2, 117, {At(0, 1, {990 * 512 / 375 * 65536})}},
        {"12 kHz", 2, 228, {At(0, 1, {12000 * 512 / 375 * 65536})}},
        {"1200 Hz", 2, 120, {At(0, 1, {107347968})}},
        {"depth", 16, 50, {At(0, 5, {327 * 65536})}},
        {"direct mix", 24, 100, {At(0, 17, {FS})}},
        {"key follow writes nothing", 1, 1, {}},
        {"fixed again", 1, 0, {At(0, 1, {107347968})}},
    };
    ExpectSets(0, rows);
    // clang-format off
    const std::vector<TypedCase> typed = {
        {"1200", 2, 120},  {"12000", 2, 228}, {"1.2", 2, 1},    {"19", 2, 19},
        {"20", 2, 20},     {"990", 2, 117},   {"920", 4, 55},   {"-920", 4, -55},
        {"-12000", 4, -114}, {"13000", 2, std::nullopt},
    };
    // clang-format on
    ExpectTyped(0, typed);
    EXPECT_EQ(Text(0, 2, 228), "12.00k");
    EXPECT_EQ(Text(0, 2, 19), "19");
    EXPECT_EQ(Text(0, 4, -114), "-12.00k");
    EXPECT_EQ(Text(0, 4, 55), "+920");
    EXPECT_EQ(Text(0, 4, -5), "-10");
    EXPECT_EQ(Text(0, 1, 1), "Note (Key Follow)");
}

TEST_F(SpecialModules, RingModulatorModulation)
{
    Load(48, 0);
    struct Row {
        const char* name;
        int32_t fixed, amount, value, r;
    };
    const Row rows[] = {
        {"up by 920 Hz", 120, 55, 127, 2894},
        {"down by 920 Hz", 120, 55, -127, 382},
        {"below 0 Hz: 0", 120, -114, 127, 0},
        {"24 kHz, the largest reachable", 228, 114, 127, 0x7fff},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Set(0, 2, r.fixed));
        ASSERT_TRUE(Set(0, 4, r.amount));
        Forget();
        Modulate(0, 9, r.value);
        const auto log = Transfers();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], At(0, 1, {r.r * 65536}));
    }
    // Key follow: the note held within 0..127.
    ASSERT_TRUE(Set(0, 1, 1));
    Forget();
    Modulate(0, 5, 120);  // 120 + 12
    EXPECT_EQ(Transfers(), (Log{At(0, 1, {FXKeyFollowRate(127, 0)})}));
    Modulate(0, 5, -60);
    EXPECT_EQ(Transfers(), (Log{At(0, 1, {FXKeyFollowRate(0, 0)})}));
    // The depth pair (source 10 also moves the LFO rate first).
    ASSERT_TRUE(Set(0, 9, 11));
    Forget();
    Modulate(0, 10, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 5, {655 * 65536})}));
    Modulate(0, 10, -127);
    EXPECT_EQ(Transfers(), (Log{At(0, 5, {0})}));
}

// ---------------------------------------------------------------------------
// No Effect.

TEST_F(SpecialModules, NoEffectEverywhere)
{
    for (int32_t type : {0, 109, 130, 153, 181, 183, 191}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(FXEffectTable[type], FXEffectTable[0]);
        const ModuleDefaults d{type, {{0, FS}}, {}, {"-50"}};
        Load(type, 0);
        EXPECT_EQ(Value(0, 0), -50);
        for (int32_t w = 1; w < FXCoefWordCount; ++w) ASSERT_EQ(Word(0, w), 0) << w;
        EXPECT_EQ(Word(0, 0), FS);
    }
    const ModuleDefaults d{0, {{0, FS}}, {}, {Text(0, 0, -50)}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
    Load(0, 1);
    EXPECT_TRUE(Set(1, 0, 20));
    EXPECT_TRUE(Transfers().empty());
    EXPECT_EQ(Type(1, 0, "30"), 30);
    Modulate(1, 0, 127);
    Level(1, 0);
    EXPECT_TRUE(Transfers().empty());
}

}  // namespace

namespace {

// The wah, enhancer, voice, special-effect, scratch, grain, Doppler and
// resonator modules have every callback and kind-1 formatter, and a
// parameter keeps the bare default handler only where it is a stored value
// (modulation sources, amounts and the values their modulation callbacks
// read).
TEST(OwnCodeModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    struct Row {
        int32_t type;
        std::vector<std::string> storedLabels;
    };
    // clang-format off
    const Row rows[] = {
        {0, {}},  {8, {}},   {10, {}},  {11, {}}, {14, {"Note Fine:"}}, {15, {}}, {16, {}},
        {17, {}}, {40, {}},  {41, {"LFO Dmod Sync:"}}, {42, {}}, {43, {}},
        {48, {"Note Offset:", "Note Fine:"}}, {155, {"Damper Depth:"}}, {156, {}}, {172, {}},
        {184, {}}, {192, {}},
    };
    // clang-format on
    FXBuildEffectIndex();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const FXEffectDesc* desc = FXEffectTable[row.type];
        ASSERT_NE(desc, nullptr);
        EXPECT_NE(desc->modulation, nullptr);
        EXPECT_NE(desc->level, nullptr);
        for (int32_t p = 0; p < desc->paramCount; ++p) {
            const FXParamDesc* param = desc->params[p];
            SCOPED_TRACE(param->label);
            EXPECT_TRUE(param->textKind != FXTextKindFormatter || param->formatter != nullptr);
            ASSERT_NE(param->spec->handler, nullptr);
            if (param->spec->handler != &FXDefaultParamHandler) continue;
            const std::string label = param->label;
            const bool stored = (param->spec->flags & FXFlagModSource) != 0 || label == "Amt:" ||
                                std::find(row.storedLabels.begin(), row.storedLabels.end(),
                                          label) != row.storedLabels.end();
            EXPECT_TRUE(stored);
        }
    }
    FXFreeEffectIndex();
}

}  // namespace
