// The bass amp models, the bass tube amp with its own tables, the stereo
// bass cabinet, the two tube preamps and the two mic models. Default blocks
// in DSP slots 0, 2, 5 and 6, the words after each edge-case change, typed
// and own texts, and the callbacks. Words of the modules' own formulas are
// worked by hand; the shared cores' words (bass amp rows, cabinets, tube and
// mic tables) are checked for their wiring. Of the bass tube amp's tables
// only the quoted values are checked.
#include <gtest/gtest.h>

#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/BassTubeAmpCabinetSimulator.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::WordExpectation;
using fxtest::With;
using Log = std::vector<Transfer>;

// Full scale for 32-bit words. Percentages of it are truncated, which is why 50 appears below as
// 0x3fffffff and not 0x40000000.
constexpr int32_t FS = 0x7fffffff;

// Base for all tests here. They load an effect type into a DSP slot, change parameters by index,
// and compare the resulting coefficient words, transfers and texts with what is expected.
class BassTubeMicModules : public fxtest::ModuleHarness {};

// The words `first`..`first + count - 1` of a fresh image after a writer.
std::vector<WordExpectation> Written(const std::function<void(FXCoefImage&)>& write,
                                     std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    // The expected words come from the same shared writers the modules are meant to use. A match
    // therefore proves that a module picks the right writer, arguments and word numbers, but says
    // nothing about the table contents themselves.
    FXCoefImage image;
    image.BeginBatch(true);
    write(image);
    std::vector<WordExpectation> out;
    // Each range is a first word and a count, not a first and a last word: {2, 25} covers words 2
    // to 26.
    for (const auto& [first, count] : ranges)
        for (int32_t w = first; w < first + count; ++w) out.push_back({w, image.coef[w]});
    return out;
}

// Lowered and moved entries that lie in the coefficient words: upper parts
// in slots 5 and 6, 0 elsewhere.
std::vector<WordExpectation> EntryWords(int16_t slot,
                                        std::initializer_list<std::pair<int32_t, int32_t>> words)
{
    const bool lowered = slot == 5 || slot == 6;
    std::vector<WordExpectation> out;
    for (const auto& [word, upper] : words) out.push_back({word, lowered ? upper : 0});
    return out;
}

TEST_F(BassTubeMicModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    // Types 21 and 22 are the bass amp without and with cabinet, 159 is the bass tube amp, 20 the
    // stereo cabinet, 23 and 24 the tube preamps, 25 and 160 the mic models.
    for (int32_t type : {21, 22, 159, 20, 23, 24, 25, 160}) fxtest::ExpectOwnHandlers(type);
}

// ---------------------------------------------------------------------------
// Bass amp models.

constexpr FXBassCabinetSections kBassAmpCabinet = {37, 42, 47, 52, 57, 62};

// Expected words 1 to 26 of a bass amp for one set of controls. It is used for the default block
// and again after changes, so that a handler which leaves a dependent word stale shows up as a
// mismatch.
std::vector<WordExpectation> BassAmpWords(int32_t type, int32_t bass, int32_t middle, int32_t range,
                                          int32_t treble)
{
    std::vector<WordExpectation> out = Written(
        [&](FXCoefImage& i) {
            FXWriteBassAmpBass(i, 0, type, bass);
            FXWriteBassAmpMiddle(i, 0, type, middle, range);
            FXWriteBassAmpTreble(i, 0, type, treble);
            // The middle range takes part twice: it selects the middle filter row above, and here
            // it goes to the writer of the range words.
            FXWriteBassAmpMiddleRange(i, 0, type, range);
        },
        {{2, 25}});
    // Word 1 depends on the amp type alone and lies outside the range copied above, so it is taken
    // straight from the table.
    out.push_back({1, FXBassAmpTables.word1[type]});
    return out;
}

// clang-format off
const std::vector<std::string> kBassAmpTexts = {"Wet", "", "+0", FXBassAmpNames[4], "35", "",
                                                "+0",  "60", "50", "2", "70", "80"};
// clang-format on

TEST_F(BassTubeMicModules, BassAmpModelDefaultBlock)
{
    // The words given directly are linear percentages of FS: 80 gives 1717986917 and 35 gives
    // 751619276. The remaining words come from the shared writers, using the same control values
    // that the texts show.
    ModuleDefaults d = {21,
                        {{27, 1717986917}, {28, FS}, {29, 751619276}},  // presence 80, volume 35
                        {{67, 0xfc00, 0}, {69, 0x1000, 0}, {71, 0xf000, 0}},
                        kBassAmpTexts};
    d = With(d, BassAmpWords(4, 60, 50, 2, 70));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(BassTubeMicModules, BassAmpCabinetDefaultBlock)
{
    // Type 22 has the parameters of type 21 followed by the cabinet switch and the cabinet type,
    // so two texts are added at the end.
    std::vector<std::string> texts = kBassAmpTexts;
    texts.insert(texts.end(), {"On", FXBassCabinetNames[5]});
    // Words 68 and 67 are an opposed pair: with the cabinet on, 68 is full and 67 is 0. The moved
    // entries sit 36 higher than in type 21.
    ModuleDefaults d = {22,
                        {{27, 1717986917}, {28, FS}, {29, 751619276}, {68, FS}, {67, 0}},
                        {{103, 0xfc00, 0}, {105, 0x1000, 0}, {107, 0xf000, 0}},
                        texts};
    d = With(d, BassAmpWords(4, 60, 50, 2, 70));
    // The 31 words are the cabinet gain in word 36 and the six five-word sections in words 37 to
    // 66.
    d = With(d, Written([](FXCoefImage& i) { FXWriteBassCabinet(i, 0, 5, 36, kBassAmpCabinet); },
                        {{36, 31}}));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

// Changes are applied one after another without reloading, so each comparison also shows that
// earlier settings survive. Type 22 must come last in the loop, because the cabinet checks after
// it use the slot as the loop leaves it.
TEST_F(BassTubeMicModules, BassAmpHandlers)
{
    for (int32_t type : {21, 22}) {
        SCOPED_TRACE(type);
        const int16_t s = 2;
        Load(type, s);
        // Middle Range 3 rewrites the middle rows of range 3 and the range
        // rows.
        ASSERT_TRUE(Set(s, 9, 3));
        for (const WordExpectation& w : BassAmpWords(4, 60, 50, 3, 70))
            EXPECT_EQ(Word(s, w.word), w.value) << w.word;
        // Type, bass, middle and treble change while the range stays at 3. The full comparison
        // afterwards catches a handler that overwrites another control's words or falls back to a
        // default.
        ASSERT_TRUE(Set(s, 3, 6));
        ASSERT_TRUE(Set(s, 7, 10));
        ASSERT_TRUE(Set(s, 8, 90));
        ASSERT_TRUE(Set(s, 10, 0));
        for (const WordExpectation& w : BassAmpWords(6, 10, 90, 3, 0))
            EXPECT_EQ(Word(s, w.word), w.value) << w.word;
        ExpectSets(s, {
                          {"volume 100", 4, 100, {At(s, 29, {FS})}},
                          {"presence 0", 11, 0, {At(s, 27, {0})}},
                          {"wet 50", 0, 50, {At(s, 28, {0x3fffffff})}},
                      });
        // A typed Middle Range above the top value 4 is refused, not limited to it.
        EXPECT_EQ(Type(s, 9, "4"), 4);
        EXPECT_EQ(Type(s, 9, "5"), std::nullopt);
    }
    // Switching the cabinet writes both words of the pair, 68 first and then 67. Leaving one out
    // would put both paths on, or both off.
    ExpectSets(2, {
                      {"cabinet off", 12, 0, {At(2, 68, {0}), At(2, 67, {FS})}},
                      {"cabinet on", 12, 1, {At(2, 68, {FS}), At(2, 67, {0})}},
                  });
    // A new cabinet has to replace the gain word and all thirty filter words; the two checks below
    // cover them separately.
    ASSERT_TRUE(Set(2, 13, 8));
    EXPECT_EQ(Word(2, 36), 0x40008002);  // "WEST - 2x15"
    for (const WordExpectation& w :
         Written([](FXCoefImage& i) { FXWriteBassCabinetFiltersE(i, 0, 8, kBassAmpCabinet); },
                 {{37, 30}}))
        EXPECT_EQ(Word(2, w.word), w.value) << w.word;
}

// Parameters 5 and 6 are the source and depth for the volume, 1 and 2 those for the wet level.
// Both use source 3, so one Modulate call has to move both words, volume first.
TEST_F(BassTubeMicModules, BassAmpCallbacks)
{
    Load(21, 0);
    Slot(0).enabled = 1;
    ASSERT_TRUE(Set(0, 5, 3));
    ASSERT_TRUE(Set(0, 6, 100));
    ASSERT_TRUE(Set(0, 1, 3));
    ASSERT_TRUE(Set(0, 2, -100));
    Modulate(0, 3, 127);
    // Volume 35 + 100 limited to 100; wet 100 - 100.
    EXPECT_EQ(Transfers(), (Log{At(0, 29, {FS}), At(0, 28, {0})}));
    // A disabled slot sends nothing on modulation, although its sources and depths are still set.
    Slot(0).enabled = 0;
    Modulate(0, 3, 127);
    EXPECT_EQ(Transfers(), Log{});
    // A level change is not held back by the disabled state: level 0 still sends wet 0.
    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 28, {0})}));
}

// ---------------------------------------------------------------------------
// BassTubeAmp+Cab.

constexpr FXBassCabinetSections kTubeCabinet = {57, 62, 67, 72, 77, 82};

// Drive Gain and Presence enter as squares. Drive 75 gives 0.75 x 0.75 x 0x7fffff = 4718591, then
// shifted up by 8 bits for this type; Presence 60 gives 0.36 of FS = 773094112. Volume, Middle and
// Treble are linear here, so Treble 65 is 1395864370. Word 8 is whatever word 5 leaves of
// 0x7fffff.
TEST_F(BassTubeMicModules, BassTubeAmpDefaultBlock)
{
    // Amp type 1 ("ZEB RT90"), Drive Gain 75, Volume 35, Bass 75, Middle 50,
    // Treble 65, Presence 60, cabinet on, type 7.
    ModuleDefaults d = {159,
                        {
                            {48, FS},
                            {49, 751619276},
                            {1, 0x1fffffff},
                            {109, 0},
                            {110, FS},
                            {107, 0x7eaaa2},
                            {112, 0x7f5550},
                            {108, 0x7f5550},
                            {13, FS},  // bass on type 1
                            {5, 0x000134d7},
                            {6, 0},
                            {7, 0},
                            {8, 0x7fffff - 0x000134d7},
                            {9, 0},
                            {14, 0x0b53bf6d},
                            {111, 1073741823},     // middle 50
                            {15, 1395864370},      // treble 65
                            {106, 4718591 * 256},  // 75 x 75 << 8
                            {16, 0x10002000},
                            {47, 773094112},  // presence 60
                            {88, FS},
                            {87, 0},
                        },
                        {},
                        {"Wet", "", "+0", "ZEB RT90", "75", "35", "", "+0", "75", "50", "65", "60",
                         "On", FXBassCabinetNames[7]}};
    // The cabinet gain is in word 56 and the sections follow in words 57 to 86, which leaves the
    // switch pair 87 and 88 just behind them.
    d = With(d, Written([](FXCoefImage& i) { FXWriteBassCabinet(i, 0, 7, 56, kTubeCabinet); },
                        {{56, 31}}));
    for (int16_t slot : fxtest::kGoldenSlots)
        // Entries 197, 199, 201: words 146, 150, 154.
        CheckDefaultBlock(With(d, EntryWords(slot, {{146, 0xfc00}, {150, 0x1000}, {154, 0xf000}})),
                          slot);
}

// The meaning of several words depends on the amp type, so the same controls are checked on types
// 1, 0 and 2. Values set in one step stay stored and feed the words of the next type, so the order
// of the steps matters.
TEST_F(BassTubeMicModules, BassTubeAmpTypesAndControls)
{
    const int16_t s = 0;
    Load(159, s);
    // On type 1, Bass moves the filter in words 2 to 4 and leaves word 13 full, and Treble scales
    // word 15 linearly from 0 to FS.
    ExpectSets(s, {
                      {"drive 100 on type 1: shift 8", 4, 100, {At(s, 106, {0x7fffff00})}},
                      {"bass on type 1 keeps word 13 full",
                       8,
                       50,
                       {At(s, 2,
                           {FXBassTubeTables.bassCurve[0][50],
                            (FXBassTubeTables.bassCurve[0][50] + 0x7fffff) / 2,
                            -((FXBassTubeTables.bassCurve[0][50] + 0x7fffff) / 2)}),
                        At(s, 13, {FS})}},
                      {"treble 0 on type 1",
                       10,
                       0,
                       {At(s, 10,
                           {FXBassTubeTables.treble[0][2], FXBassTubeTables.treble[0][0],
                            FXBassTubeTables.treble[0][1]}),
                        At(s, 15, {0})}},
                      {"cabinet off", 12, 0, {At(s, 88, {0}), At(s, 87, {FS})}},
                      {"presence 100", 11, 100, {At(s, 47, {FS})}},
                  });
    // The new type has to recompute its words from the values left by the steps above: drive 100,
    // bass 50, middle 50 and treble 0.
    ASSERT_TRUE(Set(s, 3, 0));
    EXPECT_EQ(Word(s, 1), 0x08001000);
    EXPECT_EQ(Word(s, 109), FS);
    EXPECT_EQ(Word(s, 110), 0);
    EXPECT_EQ(Word(s, 107), 0);
    EXPECT_EQ(Word(s, 112), 0x7fffff);
    EXPECT_EQ(Word(s, 108), 0);
    EXPECT_EQ(Word(s, 16), 0x0c0017ff);
    EXPECT_EQ(Word(s, 106), 0x3fffff80);  // drive 100 << 7
    // On type 0, words 13, 14 and 15 hold the distance of a tone control from 50. Bass and Middle
    // at 50 therefore give 0, and Treble at 0 gives full scale.
    EXPECT_EQ(Word(s, 13), 0);            // bass 50 on type 0
    EXPECT_EQ(Word(s, 14), 0);            // middle 50
    EXPECT_EQ(Word(s, 111), FS);
    EXPECT_EQ(Word(s, 15), FS);  // treble 0: |0 - FS|
    // On type 0, the side of the centre selects the table row: Bass 0 uses the cut row, Middle 75
    // the boost row. Drive 10 shows the square again: 0.01 x 0x7fffff = 83886, shifted by 7 bits
    // here and not by 8.
    ExpectSets(s, {
                      {"bass 0 on type 0",
                       8,
                       0,
                       {At(s, 2,
                           {FXBassTubeTables.bass0[0][2], FXBassTubeTables.bass0[0][0],
                            FXBassTubeTables.bass0[0][1]}),
                        At(s, 13, {FS})}},
                      // |75 x FS / 50 - FS| = FS / 2, truncated
                      {"middle 75 on type 0",
                       9,
                       75,
                       {At(s, 5,
                           std::vector<int32_t>(FXBassTubeTables.middle0[1],
                                                FXBassTubeTables.middle0[1] + 5)),
                        At(s, 14, {1073741823}), At(s, 111, {FS})}},
                      {"drive 10 on type 0", 4, 10, {At(s, 106, {83886 << 7})}},
                  });
    // Type 2 treats Middle as type 1 does: the stored 75 now scales word 111 linearly, while word
    // 14 takes a value fixed by the type.
    ASSERT_TRUE(Set(s, 3, 2));
    EXPECT_EQ(Word(s, 5), 0x00025bec);
    EXPECT_EQ(Word(s, 8), 0x7fffff - 0x00025bec);
    EXPECT_EQ(Word(s, 14), 0x2781948a);
    EXPECT_EQ(Word(s, 111), 1610612735);  // middle 75: trunc(75 x FS / 100)
    EXPECT_EQ(Text(s, 3, 0), "BOOTH CUBE");
    EXPECT_EQ(Text(s, 3, 2), "ISLE REGAL");
    // The amp type cannot be entered as a number, so typing one gives no value.
    EXPECT_EQ(Type(s, 3, "1"), std::nullopt);
}

TEST_F(BassTubeMicModules, BassTubeAmpFilterWordsSplit)
{
    // The split of a filter word, checked on the table the module carries.
    const int16_t s = 2;
    Load(159, s);
    // The types are switched within one loaded slot, so a filter word that a type change fails to
    // rewrite would keep the previous type's value and be caught.
    for (int32_t t : {0, 1, 2}) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(Set(s, 3, t));
        // The first ten table entries take two words each, filling words 17 to 36.
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t d = FXBassTubeTables.filters[t][i];
            EXPECT_EQ(Word(s, 17 + 2 * i), d >> 7);
            EXPECT_EQ(Word(s, 18 + 2 * i), (d & 0xff) << 16);
        }
        // The last ten entries take one word each and go in unchanged. With i starting at 10, they
        // land in words 37 to 46, right behind the pairs.
        for (int32_t i = 10; i < 20; ++i)
            EXPECT_EQ(Word(s, 27 + i), FXBassTubeTables.filters[t][i]);
    }
}

// The volume source and depth are parameters 6 and 7 here, one higher than in the bass amp models,
// because Drive Gain comes before Volume. Volume 35 + 100 is limited to 100, and wet 100 - 50
// gives half scale.
TEST_F(BassTubeMicModules, BassTubeAmpModulation)
{
    Load(159, 0);
    Slot(0).enabled = 1;
    ASSERT_TRUE(Set(0, 6, 9));
    ASSERT_TRUE(Set(0, 7, 100));
    ASSERT_TRUE(Set(0, 1, 9));
    ASSERT_TRUE(Set(0, 2, -50));
    Modulate(0, 9, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 49, {FS}), At(0, 48, {0x3fffffff})}));
}

// ---------------------------------------------------------------------------
// St. Bass Cabinet.

TEST_F(BassTubeMicModules, StereoBassCabinet)
{
    // Word 0 is the trim and word 32 the wet level. The cabinet lies between them, with its gain
    // in word 1 and its sections in words 2 to 31.
    ModuleDefaults d = {20,
                        {{0, FS}, {32, FS}},
                        {{39, 0xfc00, 0}, {80, 0xfc00, 0}},
                        {"Wet", "", "+0", "100", FXBassCabinetNames[0]}};
    d = With(d, Written(
                    [](FXCoefImage& i) {
                        FXWriteBassCabinet(i, 0, 0, 1, FXBassCabinetSections{2, 7, 12, 17, 22, 27});
                    },
                    {{1, 31}}));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);

    Load(20, 0);
    Slot(0).enabled = 1;
    // Trim is a linear percentage, truncated: 50 gives 0x3fffffff.
    ExpectSets(0, {{"trim 50", 3, 50, {At(0, 0, {0x3fffffff})}}});
    ASSERT_TRUE(Set(0, 4, 8));
    EXPECT_EQ(Word(0, 1), 0x40008002);
    ASSERT_TRUE(Set(0, 1, 4));
    ASSERT_TRUE(Set(0, 2, -100));
    // Modulation reaches the wet level alone, so a single transfer is expected: 100 - 100 gives 0.
    Modulate(0, 4, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 32, {0})}));
}

// ---------------------------------------------------------------------------
// Tube preamps and mic models.

// Each type in a fresh set of units: a load keeps the program entries of
// the effect before it.
class TubePreAmpDefaults : public BassTubeMicModules,
                           public testing::WithParamInterface<int32_t> {};
class MicModelDefaults : public BassTubeMicModules, public testing::WithParamInterface<int32_t> {};

// Both preamp types share every word and text listed here and differ in their moved entries, so
// one body serves both.
TEST_P(TubePreAmpDefaults, DefaultBlock)
{
    const FXTubeData& tube = FXTubeTables();
    // Expected low cut words: the table value x goes to the third word, and its mean with 0x7fffff
    // to the first two. This holds for real cutoffs; step 0, "Thru", uses other words and must not
    // be built this way.
    auto lowCut = [&](int32_t first, int32_t step) {
        const int32_t x = tube.lowCut[step];
        const int32_t y = (x + 0x7fffff) / 2;
        return std::vector<WordExpectation>{{first + 2, x}, {first, y}, {first + 1, y}};
    };
    {
        const int32_t type = GetParam();
        // Each of the two stages has a saturation word and a product word. Saturation 50 with bias
        // 30 gives 4194303 x 30 / 200 = 629145, and saturation 11 with bias 40 gives 922746 x 40 /
        // 200 = 184549. The output level -0.5 dB is one half-decibel step below the top, hence
        // entry 95 and not 96.
        ModuleDefaults d = {
            type,
            {
                {1, FXTubeHighCutWord(96)},
                {5, FXTubeHighCutWord(100)},
                {9, tube.gain[48]},
                {10, tube.gain[48]},
                {11, 4194303},
                {13, 629145},  // saturation 50, bias 30
                {12, 922746},
                {14, 184549},                             // saturation 11, bias 40
                {15, static_cast<int32_t>(0x80000001u)},  // phase inverted
                {16, tube.outLevel[95]},                  // -0.5 dB
                {17, FS},
            },
            type == 23 ? std::vector<fxtest::EntryExpectation>{{59, 0xfc00, 0},
                                                               {60, 0x1000, 0},
                                                               {62, 0xf000, 0}}
                       : std::vector<fxtest::EntryExpectation>{{56, 0xfc00, 0}, {114, 0xfc00, 0}},
            // clang-format off
                            {"Wet", "", "+0", "23", "16.00k", "+0.0", "50", "30", "Wet Invert:",
                             "23", "20.00k", "+0.0", "11", "40", "-0.5"}};
        // clang-format on
        d = With(d, lowCut(2, 3));
        // The second stage has its own low cut in words 6 to 8, at the same default step as the
        // first.
        d = With(d, lowCut(6, 3));
        for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
    }
}

INSTANTIATE_TEST_SUITE_P(BassTubeMicModules, TubePreAmpDefaults, testing::Values(23, 24));

TEST_F(BassTubeMicModules, TubePreAmpHandlers)
{
    const int16_t s = 2;
    Load(23, s);
    // The inverted phase is 0x80000001, the exact negative of FS, and not the lowest int32_t value
    // 0x80000000.
    ExpectSets(s, {
                      {"high cut 101 is Thru", 4, 101, {At(s, 1, {FS})}},
                      {"second high cut 0", 10, 0, {At(s, 5, {FXTubeHighCutWord(0)})}},
                      {"phase normal", 8, 0, {At(s, 15, {FS})}},
                      {"phase inverted", 8, 1, {At(s, 15, {static_cast<int32_t>(0x80000001u)})}},
                      {"wet 0", 0, 0, {At(s, 17, {0})}},
                  });
    EXPECT_EQ(Text(s, 4, 101), "Thru");
    EXPECT_EQ(Text(s, 8, 1), "Wet Invert:");
    EXPECT_EQ(Text(s, 8, 0), "Normal");
    // "Thru" lies at opposite ends of the two controls: a typed 0 gives step 101 for the high cut
    // but step 0 for the low cut. A "k" suffix is accepted, and "-3" decibels becomes -6.
    ExpectTyped(s, {
                       {"0", 4, 101},  // no number: "Thru"
                       {"20k", 4, 100},
                       {"1k", 10, 51},
                       {"-3", 5, -6},  // half-decibel steps
                       {"0", 3, 0},
                   });
}

TEST_P(MicModelDefaults, DefaultBlock)
{
    const FXTubeData& tube = FXTubeTables();
    {
        const int32_t type = GetParam();
        // Both cuts start at "Thru". The low cut then has 0x7fffff, 0, 0 in words 2 to 4, not the
        // mean used for real cutoffs. The product word is 922746 x 30 / 200 = 138411.
        ModuleDefaults d = {type,
                            {
                                {1, FS},  // high cut "Thru"
                                {4, tube.lowCut[0]},
                                {2, 0x7fffff},
                                {3, 0},  // low cut "Thru"
                                {15, tube.gain[48]},
                                {16, 922746},
                                {17, 138411},  // saturation 11, bias 30
                                {18, tube.outLevel[96]},
                                {19, FS},
                            },
                            type == 25 ? std::vector<fxtest::EntryExpectation>{{118, 0xfc00, 0},
                                                                               {120, 0x1000, 0},
                                                                               {122, 0xf000, 0}}
                                       : std::vector<fxtest::EntryExpectation>{{117, 0xfc00, 0}},
                            {"Wet", "", "+0", FXMicTypeNames[0], FXMicPositionNames[0], "Thru",
                             "Thru", "+0.0", "11", "30", "+0.0"}};
        // Mic type and position fill two separate ranges, eight position words from word 7 and 53
        // response words from word 24. The single words listed above lie outside both.
        d = With(d, Written(
                        [](FXCoefImage& i) {
                            FXWriteMicTypeCoefs(i, 0, 0);
                            FXWriteMicCoefs(i, 0, 0, 0);
                        },
                        {{7, 8}, {24, 53}}));
        // The stereo model's second entry, 233, lies beyond the image: the
        // words past the response stay 0 in every slot.
        for (int32_t w = 77; w < FXCoefWordCount; ++w) d.words.push_back({w, 0});
        for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
    }
}

INSTANTIATE_TEST_SUITE_P(BassTubeMicModules, MicModelDefaults, testing::Values(25, 160));

TEST_F(BassTubeMicModules, MicTypeAndPosition)
{
    const int16_t s = 5;
    Load(160, s);
    // A position change touches just words 7 to 14 of these two ranges, so those eight are
    // compared for mic type 0 at position 2.
    ASSERT_TRUE(Set(s, 4, 2));
    for (const WordExpectation& w :
         Written([](FXCoefImage& i) { FXWriteMicCoefs(i, 0, 0, 2); }, {{7, 8}}))
        EXPECT_EQ(Word(s, w.word), w.value) << w.word;
    // Position rows are stored per mic type, so a new type has to rewrite the position words as
    // well as the response, and must use the stored position 2, not the default.
    ASSERT_TRUE(Set(s, 3, 8));
    for (const WordExpectation& w : Written(
             [](FXCoefImage& i) {
                 FXWriteMicTypeCoefs(i, 0, 8);
                 FXWriteMicCoefs(i, 0, 8, 2);
             },
             {{7, 8}, {24, 53}}))
        EXPECT_EQ(Word(s, w.word), w.value) << w.word;
    ExpectSets(s, {{"high cut 50", 6, 50, {At(s, 1, {FXTubeHighCutWord(50)})}}});
    Slot(s).enabled = 1;
    ASSERT_TRUE(Set(s, 1, 2));
    ASSERT_TRUE(Set(s, 2, -100));
    Modulate(s, 2, 127);
    EXPECT_EQ(Transfers(), (Log{At(s, 19, {0})}));
    // The level callback starts from the stored wet value of 100, so the earlier modulation to 0
    // leaves no trace and full scale is sent.
    Level(s, 1);
    EXPECT_EQ(Transfers(), (Log{At(s, 19, {FS})}));
}

}  // namespace
