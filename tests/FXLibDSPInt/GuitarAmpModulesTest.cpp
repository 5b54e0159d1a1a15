// The overdrive wahs, the table-driven guitar amp models, the eight
// tone-stack amplifier models with and without a cabinet, the stereo guitar
// cabinet and the cabinet with a noise reduction. Default blocks in DSP
// slots 0, 2, 5 and 6, the words after each change, typed texts, own texts
// and the callbacks. Words of the modules' own formulas are worked by hand;
// the shared cores' words (drive rows, amp tables, tone stack, cabinet,
// EQ bands) are checked for their wiring.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleHandlerCheck.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::WordExpectation;
using fxtest::With;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

// Loads the wah, amplifier and cabinet effect types into DSP slots and compares their coefficient
// words, parameter texts and transfers with expected ones. Scalar levels are literals worked out
// from FS, the largest positive 32-bit value. Filter and cabinet words come from helpers that run
// the shared writers into a separate FXCoefImage, so those checks cover which word gets which
// result, not the writers' arithmetic. With lays such word lists over a module's defaults. Within
// a test the slot keeps its parameters from step to step, so later expectations include the
// earlier Set calls.
constexpr int32_t FS = 0x7fffffff;

class GuitarAmpModules : public fxtest::ModuleHarness {};

// Every handler, formatter and callback of these types is the module's own
// or a shared one.
TEST_F(GuitarAmpModules, OnlyStoredValuesKeepTheDefaultHandler)
{
    // The names passed here are the wah parameters that are merely stored and so may keep the
    // default handler.
    for (int32_t type : {18, 157})
        fxtest::ExpectOwnHandlers(type, {"Amt:", "Sw:", "Wah Sweep Range:"});
    // No names are passed for these types, so none of their parameters is excepted by name.
    for (int32_t type : {158, 193, 185, 186, 187, 188, 195, 196, 197, 198, 19, 190})
        fxtest::ExpectOwnHandlers(type);
}

// The amplifier models share one page, yet each model's own parameters
// (Gain and the tone controls) name the model's file, as its descriptor does.
TEST_F(GuitarAmpModules, OwnParametersNameTheModulesFile)
{
    // Reduces a path to its bare file name: "a/b/GuitarAmpTweed.cpp" becomes "GuitarAmpTweed".
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so nothing is erased;
    // without a dot, substr keeps the whole name.
    const auto stem = [](const char* path) {
        std::string name = path;
        name.erase(0, name.find_last_of('/') + 1);
        return name.substr(0, name.find('.'));
    };
    // clang-format off
    const std::pair<int32_t, const char*> kModels[] = {
        {185, "GuitarAmpCleanCombo"},        {186, "GuitarAmpCalifornia"},
        {187, "GuitarAmpTweed"},             {188, "GuitarAmpModdedOD"},
        {195, "GuitarAmpCleanComboCabinet"}, {196, "GuitarAmpCaliforniaCabinet"},
        {197, "GuitarAmpTweedCabinet"},      {198, "GuitarAmpModdedODCabinet"},
    };
    // clang-format on
    for (const auto& [type, source] : kModels) {
        SCOPED_TRACE(type);
        const FXEffectDesc& desc = *FXEffectTable[type];
        EXPECT_EQ(stem(desc.sourcePath), source);
        for (int32_t p : {0, 2, 3, 4}) EXPECT_EQ(stem(desc.params[p]->sourcePath), source) << p;
        // Parameter 1, the Volume, is the exception among the first five: its descriptor comes
        // from the common file in all eight models.
        EXPECT_EQ(stem(desc.params[1]->sourcePath), "GuitarAmp_common");
    }
}

// ---------------------------------------------------------------------------
// Overdrive wahs.

std::vector<WordExpectation> DriveRow(int32_t row)
{
    // The drive tables hold ten words per row, placed at words 44 to 53. Row 0 belongs to the
    // drive mode "Overdrive" and row 1 to "Hyper-Gain".
    return Consecutive(44, std::vector<int32_t>(FXODDriveTables[row], FXODDriveTables[row] + 10));
}

ModuleDefaults HiGainWahDefaults()
{
    // Drive and Output Level are linear here: 50 x FS / 100 = 1073741823 and 10 x FS / 100 =
    // 214748364, both cut to whole numbers. The drive table row is laid over the result last.
    return With({18,
                 {
                     {12, 1073741823},  // Drive 50
                     {13, FS},
                     {14, 0},
                     {2, 0x1ccc0000},  // Drive Mode "Overdrive"
                     {19, 214748364},  // Output Level 10
                     {20, FS},         // Wet/Dry 100
                 },
                 {{93, 0xfc00, 0}, {94, 0x1000, 0}, {96, 0xf000, 0}},
                 // clang-format off
                 {"Off", "", "Moment", "-10", "", "Overdrive", "50", "5", "10", "", "+0", "100",
                  "+12", "3.40k", "1.0", "+3", "11.00k", "5.0", "-13", "0", "On", "Wet", "", "+0"}},
                // clang-format on
                DriveRow(0));
}

TEST_F(GuitarAmpModules, HiGainWahDefaultBlock)
{
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(HiGainWahDefaults(), slot);
}

TEST_F(GuitarAmpModules, HyperGainWahDefaultBlock)
{
    // Drive runs to 120 and its full scale is 0x7fffff, not FS: 40 x 0x7fffff / 120 = 0x2aaaaa.
    // Words 13 and 14 hold the opposite pair from the Hi.Gain type. The third list is empty
    // because the slot-dependent words are added per slot below.
    ModuleDefaults d = With({157,
                             {
                                 {12, 0x002aaaaa},  // Drive 40
                                 {13, 0},
                                 {14, FS},
                                 {2, 0x2e140000},  // Drive Mode "Hyper-Gain"
                                 {19, 171798691},  // Output Level 8
                                 {20, FS},
                             },
                             {},
                             // clang-format off
                             {"Off", "", "Moment", "-10", "", "Hyper-Gain", "40", "5", "8", "",
                              "+0", "100", "+12", "3.40k", "1.0", "+3", "11.00k", "5.0", "-13",
                              "0", "On", "Wet", "", "+0"}},
                            // clang-format on
                            DriveRow(1));
    for (int16_t slot : fxtest::kGoldenSlots) {
        // Entries 187, 188 and 190 lie in the coefficient words 126, 128 and
        // 132 (the upper part is the first word's low half).
        const bool lowered = slot == 5 || slot == 6;
        // These three words depend on the slot, so the expectation is rebuilt for each one from
        // the common defaults, and d itself stays unchanged.
        CheckDefaultBlock(With(d, {{126, lowered ? 0xfc00 : 0},
                                   {128, lowered ? 0x1000 : 0},
                                   {132, lowered ? 0xf000 : 0}}),
                          slot);
    }
}

TEST_F(GuitarAmpModules, WahDriveScales)
{
    // Both wahs have the Drive at parameter 6 but scale it differently: 1 gives FS / 100 =
    // 0x0147ae14 here and 0x7fffff / 120 = 69905 in type 157, which is loaded into the same slot
    // afterwards.
    Load(18, 2);
    ExpectSets(2, {
                      {"Hi.Gain drive 1", 6, 1, {At(2, 12, {0x0147ae14})}},
                      {"Hi.Gain drive 100", 6, 100, {At(2, 12, {FS})}},
                  });
    Load(157, 2);
    ExpectSets(2, {
                      {"HyperGain drive 1", 6, 1, {At(2, 12, {69905})}},
                      {"HyperGain drive 120", 6, 120, {At(2, 12, {0x7fffff})}},
                      {"HyperGain output level 50", 8, 50, {At(2, 19, {0x3fffffff})}},
                      {"HyperGain output level 0", 8, 0, {At(2, 19, {0})}},
                  });
    // One above the largest drive: the value is refused, not limited to 120.
    EXPECT_FALSE(Set(2, 6, 121));
    EXPECT_EQ(Text(2, 5, 0), "Overdrive");
    EXPECT_EQ(Text(2, 5, 1), "Hyper-Gain");
    // The drive mode is more than a label. Changing it must replace the ten table words and word 2
    // together, and Hyper-Gain switched to Overdrive ends up with the same values as the Hi.Gain
    // default.
    ASSERT_TRUE(Set(2, 5, 0));
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(Word(2, 44 + i), FXODDriveTables[0][i]);
    EXPECT_EQ(Word(2, 2), 0x1ccc0000);
    EXPECT_EQ(Type(2, 6, "120"), 120);
    EXPECT_EQ(Type(2, 6, "0"), std::nullopt);
}

// ---------------------------------------------------------------------------
// GuitarAmp + P4EQ and GuitarAmp + Cabinet.

std::vector<WordExpectation> Band(int32_t first, int32_t step, int32_t grid, int32_t qx10,
                                  int32_t gain, int32_t shift, int32_t tenWords)
{
    // Computes one EQ band on its own. The start word goes both to the writer and to the
    // collector, so the two cannot drift apart. A band takes ten words or five, which makes the
    // four bands of type 158 adjoin: 61 to 70, 71 to 80, 81 to 85 and 86 to 90.
    return Consecutive(first, WriterWords(
                                  [&](FXCoefImage& i) {
                                      FXWritePEQBandCoefs(i, 0, first, step, grid, qx10, gain,
                                                          shift, tenWords);
                                  },
                                  first, tenWords ? 10 : 5));
}

// The amp words of Amp Type 3 with Bass 70, Middle 80, Treble 50, Presence
// 40, the gain words at wordA and wordB.
std::vector<WordExpectation> AmpWords(int32_t wordA, int32_t wordB)
{
    // The gain words are arguments because the two modules that share this amplifier place them
    // differently: 108 and 109 with the EQ, 107 and 108 with the cabinet. The other amp words have
    // the same numbers in both.
    FXCoefImage image;
    image.BeginBatch(true);
    FXWriteAmpFilters(image, 0, 3);
    FXWriteAmpSwitch(image, 0, 3, wordA, wordB);
    FXWriteAmpPair11(image, 0, 3);
    FXWriteAmpPair15(image, 0, 3);
    FXWriteAmpTriple(image, 0, 3);
    FXWriteAmpBassCoefs(image, 0, 3, 70);
    std::vector<WordExpectation> out;
    // A selection of the written words, read back by their word number; 1 and 5 are compared, for
    // example, but 2 to 4 are not.
    for (int32_t w : {1,  5,  6,  10, 11, 12, 15, 16, 13, 14,    37,   41,
                      42, 46, 47, 51, 52, 56, 57, 58, 59, wordA, wordB})
        out.push_back({w, image.coef[w]});
    // These three are taken straight from the model's table row, while the Middle, Treble and
    // Presence words below depend on both the amp type and the knob value.
    out.push_back({17, FXAmpModelTables.row[3].word17});
    out.push_back({98, FXAmpModelTables.row[3].word98});
    out.push_back({34, FXAmpModelTables.row[3].word34});
    out.push_back({96, FXAmpMiddleCurve(3, 80)});
    out.push_back({97, FXAmpTrebleCurve(3, 50)});
    out.push_back({60, FXAmpPresenceCurve(3, 40)});
    return out;
}

// Texts of parameters 0 to 11, which types 158 and 193 have in common. Position is the parameter
// number, so each test must append its own texts in parameter order: the EQ adds 12 to 24, the
// cabinet 12 to 14.
const std::vector<std::string> kAmpModelTexts = {"Wet", "",   "+0", "ZEB RT22HX", "75", "50",
                                                 "",    "+0", "70", "80",         "50", "40"};

TEST_F(GuitarAmpModules, AmpP4EQDefaultBlock)
{
    std::vector<std::string> texts = kAmpModelTexts;
    // clang-format off
    for (const char* t : {"40", "0.5", "+12", "1.00k", "2.5", "+0", "3.40k", "1.0", "+3",
                          "11.00k", "5.0", "-13", "On"})
        // clang-format on
        texts.push_back(t);
    ModuleDefaults d = {158,
                        {
                            {100, FS},          // Wet/Dry 100
                            {99, 4718591},      // Drive Gain 75: 5625 x 0x7fffff / 10000
                            {101, 0x3fffffff},  // Volume 50
                            {110, 0},
                            {111, FS},  // Post P4EQ on
                        },
                        {},
                        texts};
    d = With(d, AmpWords(108, 109));
    // Band takes the frequency as a step, Q times ten and the gain in half decibels. For the four
    // grids the steps work out as 20 + 10 x 2 = 40 Hz, 50 + 10 x 95 = 1000 Hz, 300 + 100 x 31 =
    // 3400 Hz and 500 + 100 x 105 = 11000 Hz; -13 dB becomes -26.
    d = With(d, Band(61, 2, 0, 5, 24, 1, 1));      // 40 Hz, Q 0.5, +12 dB
    d = With(d, Band(71, 95, 1, 25, 0, 3, 1));     // 1 kHz
    d = With(d, Band(81, 31, 2, 10, 6, 2, 0));     // 3.4 kHz: shift 2
    d = With(d, Band(86, 105, 3, 50, -26, 3, 0));  // 11 kHz: shift 3
    for (int16_t slot : fxtest::kGoldenSlots) {
        // Entries 188, 190, 192 are the coefficient words 128, 132, 136.
        const bool lowered = slot == 5 || slot == 6;
        CheckDefaultBlock(With(d, {{128, lowered ? 0xfc00 : 0},
                                   {132, lowered ? 0x1000 : 0},
                                   {136, lowered ? 0xf000 : 0}}),
                          slot);
    }
}

TEST_F(GuitarAmpModules, AmpP4EQBandsAndSwitch)
{
    const int16_t s = 2;
    Load(158, s);
    // Band 3's shift follows its centre frequency: 1100 Hz 1, 1200 Hz 2,
    // 4900 Hz 3.
    struct Row {
        const char* name;
        int32_t step;
        int32_t shift;
    };
    // The steps come in neighbouring pairs, 8 and 9, then 45 and 46, so each pair sits on the two
    // sides of a change of shift. A wrong shift would scale the coefficients wrongly even with the
    // right frequency.
    for (const Row& row : {Row{"1100 Hz", 8, 1}, Row{"1200 Hz", 9, 2}, Row{"4800 Hz", 45, 2},
                           Row{"4900 Hz", 46, 3}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Set(s, 18, row.step));
        for (const WordExpectation& w : Band(81, row.step, 2, 10, 6, row.shift, 0))
            EXPECT_EQ(Word(s, w.word), w.value) << w.word;
    }
    // Q and gain rewrite their band outside loading.
    ASSERT_TRUE(Set(s, 13, 40));
    // Q step 40 stands for 0.5 + 40 x 0.1 = 4.5, hence 45 in tenths. Frequency and gain keep their
    // defaults, so the handler has to read them back from the block.
    for (const WordExpectation& w : Band(61, 2, 0, 45, 24, 1, 1))
        EXPECT_EQ(Word(s, w.word), w.value);
    ASSERT_TRUE(Set(s, 23, 18));
    // The parameter counts whole decibels but the writer takes half ones: +18 dB is passed as 36.
    for (const WordExpectation& w : Band(86, 105, 3, 50, 36, 3, 0))
        EXPECT_EQ(Word(s, w.word), w.value);

    // The EQ switch must move words 110 and 111 together, since they are always opposite here.
    // Drive Gain is squared, so 10 gives 100 x 0x7fffff / 10000 = 83886, while Volume and Wet/Dry
    // stay linear. The empty list means that storing a source sends no words at all.
    ExpectSets(s, {
                      {"post P4EQ thru", 24, 0, {At(s, 110, {FS}), At(s, 111, {0})}},
                      {"post P4EQ on", 24, 1, {At(s, 110, {0}), At(s, 111, {FS})}},
                      {"drive gain 100", 4, 100, {At(s, 99, {0x7fffff})}},
                      {"drive gain 10", 4, 10, {At(s, 99, {83886})}},
                      {"volume 100", 5, 100, {At(s, 101, {FS})}},
                      {"wet 50", 0, 50, {At(s, 100, {0x3fffffff})}},
                      {"a source is only stored", 6, 9, {}},
                  });
    EXPECT_EQ(Text(s, 24, 0), "Thru");
    EXPECT_EQ(Text(s, 3, 0), "ZEB RT11");
    EXPECT_EQ(Text(s, 3, 15), "LINEN - 4x10");
    EXPECT_EQ(Text(s, 12, 98), "1.00k");
    EXPECT_EQ(Text(s, 15, 495), "5.00k");
    EXPECT_EQ(Text(s, 21, 195), "20.00k");

    // Typed text is turned into the stored step, not the shown value: Q "10" gives (10000 - 500) /
    // 100 = 95, the last step. "10.5" would be step 100 and is refused, not limited.
    ExpectTyped(s, {
                       {"4.5", 13, 40},  // Q 4.5: (4500 - 500) / 100
                       {"0.5", 16, 0},
                       {"10", 19, 95},
                       {"10.5", 19, std::nullopt},
                       {"-18", 14, -18},
                       {"7", 3, std::nullopt},  // the amp type cannot be typed
                   });
}

TEST_F(GuitarAmpModules, AmpTypeRewritesTheAmpWords)
{
    Load(158, 0);
    ASSERT_TRUE(Set(0, 3, 12));
    FXCoefImage image;
    image.BeginBatch(true);
    FXWriteAmpSwitch(image, 0, 12, 108, 109);
    EXPECT_EQ(Word(0, 108), image.coef[108]);
    EXPECT_EQ(Word(0, 109), image.coef[109]);
    // The amp type changed but the Middle knob did not. The word must follow anyway, because the
    // curve is chosen by the type and the knob value 80 is taken from the block.
    EXPECT_EQ(Word(0, 96), FXAmpMiddleCurve(12, 80));
    ASSERT_TRUE(Set(0, 8, 20));
    // The bass words must come from type 12, set above; a handler that used the default type 3
    // would pass the transfer but write the wrong filter.
    FXWriteAmpBassCoefs(image, 0, 12, 20);
    EXPECT_EQ(Word(0, 13), image.coef[13]);
    EXPECT_EQ(Word(0, 14), image.coef[14]);
}

// The cabinet's words of a cabinet type with trim and air at the module's
// words.
std::vector<WordExpectation> CabinetWords(const FXCabinetWords& w, int32_t cabinet, int32_t trim,
                                          int32_t air)
{
    // Collects what a cabinet writes: the response, six air words, the pair, four filters of five
    // words and the trim. The positions come from w, so one helper serves modules with different
    // layouts.
    FXCoefImage image;
    image.BeginBatch(true);
    FXWriteCabinetIR(image, 0, cabinet, w.response);
    FXWriteCabinetAir(image, 0, air, cabinet, w.air);
    FXWriteCabinetPair(image, 0, cabinet, w.pair1, w.pair2);
    FXWriteCabinetFilters(image, 0, cabinet, w.filters);
    std::vector<WordExpectation> out;
    for (int32_t i = 0; i < FXCabinetResponseWords; ++i)
        out.push_back({w.response + i, image.coef[w.response + i]});
    for (int32_t a : w.air) out.push_back({a, image.coef[a]});
    out.push_back({w.pair1, image.coef[w.pair1]});
    out.push_back({w.pair2, image.coef[w.pair2]});
    for (int32_t f : w.filters)
        for (int32_t i = 0; i < 5; ++i) out.push_back({f + i, image.coef[f + i]});
    // The product is formed in 64 bits, since up to 100 times a 32-bit gain may not fit in 32, and
    // is divided last so that it is cut just once. Trim 100 gives the table gain itself. The gain
    // belongs to the cabinet row, so a new cabinet type changes this word too.
    out.push_back({w.trim, static_cast<int32_t>(
                               int64_t{trim} * FXGuitarCabinetTables.row[cabinet].trimGain / 100)});
    return out;
}

// In order: the response start, the air words, the trim, the pair and the filter starts. The
// filters are five words each and fill 132 to 151, right up to the pair at 152. Type 193 and the
// four tone-stack models with a cabinet share this layout.
constexpr FXCabinetWords kAmpCabinet = {
    112, {156, 157, 158, 159, 154, 155}, 111, 152, 153, {132, 137, 142, 147}};

TEST_F(GuitarAmpModules, AmpCabinetDefaultBlock)
{
    std::vector<std::string> texts = kAmpModelTexts;
    for (const char* t : {"100", FXGuitarCabinetNames[0], "50"}) texts.push_back(t);
    // Word 110 is FS here although it is 0 in the EQ module: there it belongs to the EQ switch,
    // which this module does not have.
    ModuleDefaults d = {193, {{100, FS}, {99, 4718591}, {101, 0x3fffffff}, {110, FS}}, {}, texts};
    d = With(d, AmpWords(107, 108));
    // The cabinet's words stand over the entries 188-193 (words 128-139)
    // that the setup moves in slots 5 and 6.
    d = With(d, CabinetWords(kAmpCabinet, 0, 100, 50));
    // The same expectation serves each slot, unlike in the EQ module, because the cabinet's words
    // replace the slot-dependent ones. That holds as long as the cabinet is written after the
    // setup.
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(GuitarAmpModules, AmpCabinetTrimTypeAndAir)
{
    // Slot 6 is one of those whose setup moves entries under the cabinet's words, so later changes
    // are checked on top of that case.
    const int16_t s = 6;
    Load(193, s);
    ASSERT_TRUE(Set(s, 12, 40));
    EXPECT_EQ(Word(s, 111),
              static_cast<int32_t>(int64_t{40} * FXGuitarCabinetTables.row[0].trimGain / 100));
    ASSERT_TRUE(Set(s, 13, 7));
    // The trim is still 40 from the step above, so the type change has to rescale it with the gain
    // of cabinet 7 and not return to 100.
    for (const WordExpectation& w : CabinetWords(kAmpCabinet, 7, 40, 50))
        EXPECT_EQ(Word(s, w.word), w.value) << w.word;
    ASSERT_TRUE(Set(s, 14, 0));
    for (const WordExpectation& w : CabinetWords(kAmpCabinet, 7, 40, 0))
        EXPECT_EQ(Word(s, w.word), w.value) << w.word;
    EXPECT_EQ(Text(s, 13, 9), FXGuitarCabinetNames[9]);
}

TEST_F(GuitarAmpModules, AmpModelCallbacks)
{
    for (int32_t type : {158, 193}) {
        SCOPED_TRACE(type);
        Load(type, 0);
        // Modulation reaches these models while the slot is enabled; the second half of the test
        // clears the flag to show the difference.
        Slot(0).enabled = 1;
        ASSERT_TRUE(Set(0, 6, 4));  // Volume source
        ASSERT_TRUE(Set(0, 7, -100));
        ASSERT_TRUE(Set(0, 1, 4));  // wet source
        ASSERT_TRUE(Set(0, 2, -50));
        // Both parameters listen to source 4, so one event moves both. The log is compared in
        // order, Volume before Wet/Dry, and the Volume result of -50 is limited to 0.
        Modulate(0, 4, 127);
        // Volume 50 - 100 gives 0; the wet level 100 - 50.
        EXPECT_EQ(Transfers(), (Log{At(0, 101, {0}), At(0, 100, {0x3fffffff})}));
        // Neither parameter uses source 5, so nothing may be sent, not even an unchanged value.
        Modulate(0, 5, 127);
        EXPECT_EQ(Transfers(), Log{});
        Slot(0).enabled = 0;
        Modulate(0, 4, 0);
        EXPECT_EQ(Transfers(), Log{});
        // Level still works in a disabled slot. With 1 it restores the stored Wet/Dry of 100, not
        // the 50 that the last modulation had produced.
        Level(0, 0);
        EXPECT_EQ(Transfers(), (Log{At(0, 100, {0})}));
        Level(0, 1);
        EXPECT_EQ(Transfers(), (Log{At(0, 100, {FS})}));
    }
}

// ---------------------------------------------------------------------------
// The eight tone-stack amplifier models: one template.

struct AmpModel {
    int32_t type;
    // Index of the tone stack, 0 to 3, as FXWriteToneStack takes it. A model with a cabinet uses
    // the same index as its counterpart without one.
    int32_t toneStack;
    // Gain follows the square of the knob if set: 50 gives 2500 x FS / 10000 = 0x1fffffff, where
    // the linear models give 0x3fffffff.
    bool squaredGain;
    bool cabinet;
    // Marks the models whose Volume keeps following its modulation source while the slot is
    // disabled.
    bool moddedOD;
    // Byte offset in the block of the first cabinet parameter, number 11. It is read just for
    // models with a cabinet, so the 0 in the other rows has no meaning.
    uint8_t cabinetByte;
};
// The cabinet variant of a model has a type number ten higher and differs in the cabinet fields
// alone: 185 and 195 share tone stack 0 and the squared gain.
constexpr AmpModel kAmpModels[] = {
    {185, 0, true, false, false, 0},  {186, 1, false, false, false, 0},
    {187, 2, false, false, false, 0}, {188, 3, false, false, true, 0},
    {195, 0, true, true, false, 11},  {196, 1, false, true, false, 11},
    {197, 2, false, true, false, 11}, {198, 3, false, true, true, 22},
};

std::vector<WordExpectation> ToneStack(int32_t type, int32_t bass, int32_t middle, int32_t treble)
{
    // The type argument is the tone-stack index, not the effect type. The writer takes handler
    // arguments, so a private image and slot 0 stand in for a loaded module, and the nine words 40
    // to 48 are copied out.
    FXCoefImage image;
    image.BeginBatch(true);
    FXParamHandlerArgs args;
    args.image = &image;
    args.dspSlot = 0;
    FXWriteToneStack(type, bass, middle, treble, args);
    return Consecutive(40, std::vector<int32_t>(image.coef + 40, image.coef + 49));
}

TEST_F(GuitarAmpModules, AmpModelsDefaultBlocks)
{
    for (const AmpModel& m : kAmpModels) {
        SCOPED_TRACE(m.type);
        // In parameter order: Gain, Volume, Bass, Middle, Treble and Presence at 50, then Wet/Dry
        // and the two source and amount pairs. The cabinet's three texts must follow as parameters
        // 11 to 13.
        std::vector<std::string> texts = {"50",  "50", "50", "50", "50", "50",
                                          "Wet", "",   "+0", "",   "+0"};
        ModuleDefaults d = {m.type,
                            {
                                {51, m.squaredGain ? 0x1fffffff : 0x3fffffff},  // Gain 50
                                {52, 0x3fffffff},                               // Volume 50
                                {53, 536870911},  // Presence 50: 2500 x FS / 10000
                                {86, FS},
                            },
                            {},
                            texts};
        d = With(d, ToneStack(m.toneStack, 50, 50, 50));
        if (m.cabinet) {
            d.texts.insert(d.texts.end(), {"100", FXGuitarCabinetNames[0], "50"});
            d = With(d, CabinetWords(kAmpCabinet, 0, 100, 50));
            // Pins where the cabinet parameters lie in the stored block. The last one, the air,
            // must be two bytes after the first; a shift here would make stored blocks read
            // differently.
            EXPECT_EQ(FXEffectTable[m.type]->params[11]->byteOffset, m.cabinetByte);
            EXPECT_EQ(FXEffectTable[m.type]->params[13]->byteOffset, m.cabinetByte + 2);
        }
        for (int16_t slot : fxtest::kGoldenSlots) {
            // Entries 190, 191, 193: words 132, 134, 138, rewritten by the
            // cabinet where there is one.
            const bool lowered = slot == 5 || slot == 6;
            // Without a cabinet the three slot-dependent words stay visible and are added for each
            // slot; with one, d already holds the cabinet's values for them.
            CheckDefaultBlock(m.cabinet ? d
                                        : With(d, {{132, lowered ? 0xfc00 : 0},
                                                   {134, lowered ? 0x1000 : 0},
                                                   {138, lowered ? 0xf000 : 0}}),
                              slot);
        }
    }
}

TEST_F(GuitarAmpModules, AmpModelsHandlers)
{
    for (const AmpModel& m : kAmpModels) {
        SCOPED_TRACE(m.type);
        const int16_t s = 2;
        Load(m.type, s);
        // Presence is squared in all eight models, so 10 gives 100 x FS / 10000 = 21474836. Gain
        // 10 gives that number in the squared models and ten times as much, 214748364, in the
        // linear ones.
        ExpectSets(s, {
                          {"gain 100", 0, 100, {At(s, 51, {FS})}},
                          {"gain 10", 0, 10, {At(s, 51, {m.squaredGain ? 21474836 : 214748364})}},
                          {"volume 1", 1, 1, {At(s, 52, {21474836})}},
                          {"presence 10", 5, 10, {At(s, 53, {21474836})}},
                          {"wet 0", 6, 0, {At(s, 86, {0})}},
                      });
        // Each tone control rewrites the nine words with the other two.
        ASSERT_TRUE(Set(s, 3, 80));
        for (const WordExpectation& w : ToneStack(m.toneStack, 50, 80, 50))
            EXPECT_EQ(Word(s, w.word), w.value) << w.word;
        // Bass and Treble change one after the other while Middle stays at 80 from above. The
        // final nine words match only if each handler reads the other two controls from the block.
        ASSERT_TRUE(Set(s, 2, 0));
        ASSERT_TRUE(Set(s, 4, 100));
        for (const WordExpectation& w : ToneStack(m.toneStack, 0, 80, 100))
            EXPECT_EQ(Word(s, w.word), w.value) << w.word;
        if (m.cabinet) {
            // The cabinet type is set before the trim here, the other way round from the type 193
            // test; the words must depend on the final values and not on the order.
            ASSERT_TRUE(Set(s, 12, 3));
            ASSERT_TRUE(Set(s, 11, 60));
            for (const WordExpectation& w : CabinetWords(kAmpCabinet, 3, 60, 50))
                EXPECT_EQ(Word(s, w.word), w.value) << w.word;
        }
    }
}

TEST_F(GuitarAmpModules, AmpModelsVolumeModulation)
{
    for (const AmpModel& m : kAmpModels) {
        SCOPED_TRACE(m.type);
        Load(m.type, 0);
        Slot(0).enabled = 1;
        ASSERT_TRUE(Set(0, 9, 2));  // Volume source
        ASSERT_TRUE(Set(0, 10, 100));
        ASSERT_TRUE(Set(0, 7, 2));  // wet source
        ASSERT_TRUE(Set(0, 8, -100));
        // Source 2 drives both pairs in opposite directions, and in these models Wet/Dry is sent
        // before Volume.
        Modulate(0, 2, 64);
        // Wet 100 - 50; Volume 50 + 50 (64 x 100 / 127 = 50).
        EXPECT_EQ(Transfers(), (Log{At(0, 86, {0x3fffffff}), At(0, 52, {FS})}));
        // The negative amount times a negative value would raise Wet/Dry to 200, so this event
        // tests the upper limit for it and the lower limit for Volume.
        Modulate(0, 2, -127);  // Volume 50 - 100 limited to 0
        EXPECT_EQ(Transfers(), (Log{At(0, 86, {FS}), At(0, 52, {0})}));
        // Disabled: the Modded OD models still follow the Volume pair.
        Slot(0).enabled = 0;
        // 25 x 100 / 127 is 19 after cutting, so Volume becomes 69 and its word 69 x FS / 100 =
        // 1481763716. Wet/Dry is not sent in a disabled slot, even by the Modded OD models.
        Modulate(0, 2, 25);  // 50 + 19
        EXPECT_EQ(Transfers(), m.moddedOD ? Log{At(0, 52, {1481763716})} : Log{});
    }
}

// ---------------------------------------------------------------------------
// St. Guitar Cabinet and NR + Guitar Cabinet.

constexpr FXCabinetWords kStereoCabinet = {1,  {47, 48, 49, 50, 43, 44}, 0, 41,
                                           42, {21, 26, 31, 36}};
// The pair in reverse order: the pair word to 42, the derived word to 41.
constexpr FXCabinetWords kNRCabinet = {1, {45, 46, 47, 48, 43, 44}, 0, 42, 41, {21, 26, 31, 36}};

TEST_F(GuitarAmpModules, StereoGuitarCabinetDefaultBlock)
{
    // The entries marked true depend on the slot: their value rises by 0x40000 per slot from the
    // base given here. The plain entries are the same in each slot.
    ModuleDefaults d = {19,
                        {{51, FS}, {45, 0, true}, {46, 0x20000, true}},
                        {{55, 0x1000, 0}, {57, 0xf000, 0}, {111, 0x1000, 0}, {113, 0xf000, 0}},
                        {"Wet", "", "+0", "100", FXGuitarCabinetNames[0], "50"}};
    d = With(d, CabinetWords(kStereoCabinet, 0, 100, 50));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
    // Slot 3 is not among the default slots, so it checks the slot step separately: 3 x 0x40000 =
    // 0x000c0000 for word 45, and 0x20000 more for word 46.
    Load(19, 3);
    EXPECT_EQ(Word(3, 45), 0x000c0000);
    EXPECT_EQ(Word(3, 46), 0x000e0000);
}

TEST_F(GuitarAmpModules, GuitarCabinetNRDefaultBlock)
{
    ModuleDefaults d = {190,
                        {{52, FS}, {55, FS}, {49, FS}},  // NR Sens 0: 0x7cccffff + 0x03330000
                        {{83, 0x1000, 0}, {85, 0xf000, 0}, {86, 0x1000, 0}, {88, 0xf000, 0}},
                        {"Off", "100", FXGuitarCabinetNames[0], "50", "Wet", "", "+0"}};
    // The pair positions are swapped against the stereo cabinet, so a module that used the stereo
    // layout would fail on words 41 and 42.
    d = With(d, CabinetWords(kNRCabinet, 0, 100, 50));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(GuitarAmpModules, GuitarCabinetNRSensitivity)
{
    const int16_t s = 0;
    Load(190, s);
    // Both words fall as the sensitivity rises, following b = (100 - sens) squared. Word 52 has a
    // floor of 0x03330000 that remains at 100, while word 55 goes down to 0.
    ExpectSets(s, {
                      {"sens 100", 0, 100, {At(s, 52, {0x03330000}), At(s, 55, {0})}},
                      // b = 2500: 2500 x 0x7cccffff / 10000 + 0x03330000; FS / 4
                      {"sens 50", 0, 50, {At(s, 52, {577126399}), At(s, 55, {536870911})}},
                      {"sens 0", 0, 0, {At(s, 52, {FS}), At(s, 55, {FS})}},
                      {"wet 50", 4, 50, {At(s, 49, {0x3fffffff})}},
                  });
    // Zero is shown as a word and not a number, though its words are ordinary ones: both are at
    // FS.
    EXPECT_EQ(Text(s, 0, 0), "Off");
    EXPECT_EQ(Text(s, 0, 1), "1");
    EXPECT_EQ(Text(s, 0, 100), "100");
    // Type first, then trim, with the air left at its default 50. The trim handler must take its
    // gain from cabinet 5 and not from the default one.
    ASSERT_TRUE(Set(s, 2, 5));
    ASSERT_TRUE(Set(s, 1, 70));
    for (const WordExpectation& w : CabinetWords(kNRCabinet, 5, 70, 50))
        EXPECT_EQ(Word(s, w.word), w.value) << w.word;
}

TEST_F(GuitarAmpModules, CabinetModulesCallbacks)
{
    struct Row {
        int32_t type;
        // Parameter numbers of Wet/Dry with its source and amount, and the word that carries the
        // level. The two modules differ just in these positions, so one body tests both.
        int32_t wetDry, source, amount, wetWord;
    };
    for (const Row& r : {Row{19, 0, 1, 2, 51}, Row{190, 4, 5, 6, 49}}) {
        SCOPED_TRACE(r.type);
        Load(r.type, 2);
        Slot(2).enabled = 1;
        ASSERT_TRUE(Set(2, r.source, 7));
        ASSERT_TRUE(Set(2, r.amount, -100));
        // The full amount of -100 takes Wet/Dry from 100 to exactly 0, so this step does not rely
        // on limiting.
        Modulate(2, 7, 127);
        EXPECT_EQ(Transfers(), (Log{At(2, r.wetWord, {0})}));
        Modulate(2, 6, 127);
        EXPECT_EQ(Transfers(), Log{});
        // The level comes back from the stored Wet/Dry of 100, although the last value sent was
        // the modulated 0.
        Level(2, 1);
        EXPECT_EQ(Transfers(), (Log{At(2, r.wetWord, {FS})}));
        // Once disabled, a matching source must send nothing; value 0 would otherwise bring the
        // level back to full.
        Slot(2).enabled = 0;
        Modulate(2, 7, 0);
        EXPECT_EQ(Transfers(), Log{});
    }
}

}  // namespace
