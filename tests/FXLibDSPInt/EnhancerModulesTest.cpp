// The enhancer modules: St.Exciter/Enhncr, Treble Booster, MEDBassEnhancer
// and PianoBody/Damper. Default blocks in DSP slots 0, 2, 5 and 6, words
// after each change, the MED filters against an independent Butterworth
// reference (a generic bilinear transform of the analog sections) and its
// single-precision words against a float reference, the shared block byte
// of Wet/Dry and Gain, the body settings and damper switching, the Tune
// rows, typed texts and own texts.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "tests/FXLibDSPInt/FXModuleHarness.h"
#include "tests/FXLibDSPInt/ModuleWordsSupport.h"

namespace {

using fxtest::At;
using fxtest::Consecutive;
using fxtest::EntryExpectation;
using fxtest::ModuleDefaults;
using fxtest::Transfer;
using fxtest::With;
using fxtest::WordExpectation;
using fxtest::WriterWords;
using Log = std::vector<Transfer>;

// Full scale of the signed 32-bit words. A level in percent becomes v * FS / 100 cut to an
// integer: 1 gives 21474836, and 50 gives 0x3fffffff rather than 0x40000000.
constexpr int32_t FS = 0x7fffffff;

class EnhancerModules : public fxtest::ModuleHarness {};

// ---------------------------------------------------------------------------
// St.Exciter/Enhncr.

std::vector<int32_t> PreLow(int32_t gain, int32_t corner)
{
    // Expected words come from the shared writer itself, so a test using them checks that the
    // effect passes the right gain, corner and position, not the writer's own arithmetic.
    return WriterWords([&](FXCoefImage& i) { FXWritePreLowEQCoefs(i, 0, 0, gain, corner); }, 0, 3);
}
std::vector<int32_t> PreHigh(int32_t gain, int32_t corner)
{
    // The start word 3 appears twice, as the writer's argument and as the start of the range
    // copied back. The two must agree, or the copy would miss words that were written.
    return WriterWords([&](FXCoefImage& i) { FXWritePreHighEQCoefs(i, 0, 3, gain, corner); }, 3, 3);
}

TEST_F(EnhancerModules, ExciterDefaultBlock)
{
    // Entries 83 and 91 keep loweredSlotsOnly at its default of true, so they must read 0 in slots
    // 0 and 2 and hold 0xfc00 in slots 5 and 6. Words marked true move with the slot: word 7 is 64
    // in slot 0 and 2 * 2^18 + 64 = 524352 in slot 2.
    ModuleDefaults d{8,
                     {{16, 0x3fffffff},
                      {11, 768},
                      {15, 394},
                      {13, 481},
                      {17, 0},
                      {20, FS},
                      {18, FS},
                      {6, 0, true},
                      {7, 64, true},
                      {8, 128, true},
                      {9, 192, true},
                      {12, 4096, true},
                      {14, 0x20000, true}},
                     {{83, 0xfc00, 0}, {91, 0xfc00, 0}},
                     {"+50", "", "+0", "20", "", "+0", "8.2", "10.0", "0", "", "+0", "100", "+0.0",
                      "+0.0", "Wet", "", "+0", "Low", "High"}};
    // Corner setting and writer argument run in opposite directions: the default text Low goes
    // with argument 1, while setting 1 (Mid-Low) goes with argument 0, as the rows of the next
    // test show.
    d = With(d, Consecutive(0, PreLow(0, 1)));
    d = With(d, Consecutive(3, PreHigh(0, 1)));
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(EnhancerModules, ExciterWordsAndTexts)
{
    Load(8, 2);
    // Delay words are whole samples at 48 kHz plus one: 9.9 ms is 475.2 samples, cut to 475, so
    // the word is 476. Settings up to 100 count tenths of a millisecond and those above it whole
    // milliseconds, so 140 means 10 + 40 = 50 ms. The rows act on one loaded effect in order,
    // which is why the Mid-Low row still expects the pre low gain of 10 set just before it.
    const std::vector<SetCase> rows = {
        {"delay 9.9 ms", 6, 99, {At(2, 15, {476})}},
        {"delay 10 ms", 6, 100, {At(2, 15, {481})}},
        {"delay 50 ms", 7, 140, {At(2, 13, {2401})}},
        {"delay 0", 7, 0, {At(2, 13, {1})}},
        {"emphasis 70", 3, 70, {At(2, 11, {2048})}},
        {"negative blend", 0, -100, {At(2, 16, {-FS})}},
        {"depth", 8, 1, {At(2, 17, {21474836})}},
        {"trim", 11, 0, {At(2, 20, {0})}},
        {"wet", 14, 50, {At(2, 18, {0x3fffffff})}},
        {"pre low gain", 12, 10, {At(2, 0, PreLow(10, 1))}},
        {"pre low corner Mid-Low", 17, 1, {At(2, 0, PreLow(10, 0))}},
        {"pre high corner Mid-High", 18, 1, {At(2, 3, PreHigh(0, 0))}},
    };
    ExpectSets(2, rows);
    // Typed delays go through the same two ranges: 12 ms is 100 + (12 - 10) = 102, and 9.9 ms is
    // 99. Parameter 12 counts in halves, so 2.5 is stored as 5.
    const std::vector<TypedCase> typed = {
        {"12", 6, 102}, {"9.9", 6, 99}, {"0.5", 7, 5}, {"50", 7, 140}, {"2.5", 12, 5},
    };
    ExpectTyped(2, typed);
}

TEST_F(EnhancerModules, ExciterModulation)
{
    Load(8, 0);
    // Parameters 1 and 2 are the source and depth for the blend, 4 and 5 those for the emphasis.
    // Two different sources keep the modulations apart, so each call below writes a single word.
    ASSERT_TRUE(Set(0, 1, 3));
    ASSERT_TRUE(Set(0, 2, -100));
    ASSERT_TRUE(Set(0, 4, 5));
    ASSERT_TRUE(Set(0, 5, 70));
    Forget();
    // The blend keeps its negative level: 50 - 100.
    Modulate(0, 3, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 16, {-0x3fffffff})}));
    // The emphasis is held at 70.
    Modulate(0, 5, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {2048})}));
    // Full negative modulation asks for 20 - 70 = -50, which is held at 0. The word for 0 is 256
    // and not 0: the values seen here and in the default block (0, 20 and 70 giving 256, 768 and
    // 2048) fit 256 * (v / 10 + 1).
    Modulate(0, 5, -127);
    EXPECT_EQ(Transfers(), (Log{At(0, 11, {256})}));
    // Switching the level off clears word 18, the same word the Wet setting writes.
    Level(0, 0);
    EXPECT_EQ(Transfers(), (Log{At(0, 18, {0})}));
}

// ---------------------------------------------------------------------------
// Treble Booster.

TEST_F(EnhancerModules, TrebleBoosterDefaultBlock)
{
    std::vector<EntryExpectation> entries = {{119, 0xfc00, 0}};
    for (const auto& e : fxtest::ShiftedAddressPair(120, 122)) entries.push_back(e);
    const ModuleDefaults d{184,
                           {{17, 1073741823}, {18, 507563212}, {16, 1484680053}, {35, FS}},
                           entries,
                           {"66", "60", "55", "Wet", "", "+0"}};
    for (int16_t slot : fxtest::kGoldenSlots) CheckDefaultBlock(d, slot);
}

TEST_F(EnhancerModules, TrebleBoosterWordsAndTexts)
{
    Load(184, 0);
    // Drive does not start from silence: 0 still gives a tenth of full scale, 214748364. Tone runs
    // backwards, from full scale at 0 down to 0 at 99.
    const std::vector<SetCase> rows = {
        {"drive 0", 0, 0, {At(0, 17, {214748364})}},
        {"drive 99", 0, 99, {At(0, 17, {FS})}},
        {"tone 0", 2, 0, {At(0, 16, {FS})}},
        {"tone 99", 2, 99, {At(0, 16, {0})}},
        {"level 100", 1, 100, {At(0, 18, {0x326c0000})}},
        {"wet 1", 3, 1, {At(0, 35, {21474836})}},
    };
    ExpectSets(0, rows);
    // Drive and Tone read a typed number as one less than shown.
    const std::vector<TypedCase> typed = {
        {"67", 0, 66}, {"100", 0, 99}, {"1", 2, 0}, {"0", 2, std::nullopt}, {"50", 1, 50},
    };
    ExpectTyped(0, typed);
    // Source 7 with a depth of -100 pulls the default Wet of 100 down to 0 when the modulation
    // reaches 127.
    ASSERT_TRUE(Set(0, 4, 7));
    ASSERT_TRUE(Set(0, 5, -100));
    Forget();
    Modulate(0, 7, 127);
    EXPECT_EQ(Transfers(), (Log{At(0, 35, {0})}));
}

// ---------------------------------------------------------------------------
// MEDBassEnhancer.

// An independent reference: each Butterworth section as an analog biquad
// (or first-order) section with the prewarped corner, through the generic
// bilinear transform s = 2 (1 - z^-1) / (1 + z^-1), then normalised and
// scaled as the DSP takes it.
std::vector<int32_t> ReferenceFilter(bool highPass, int32_t order, int32_t frequency)
{
    const double pi = std::acos(-1.0);
    // The bilinear transform bends the frequency axis, taking a digital frequency f to the analog
    // 2 * tan(pi * f / 48000). Designing the analog section for that value puts the digital corner
    // exactly at `frequency`.
    const double w = 2 * std::tan(pi * frequency / 48000.0);
    // Room for four sections of six words each (b0, b1, b2, a1, a2, shift), enough for order 8.
    // Sections an order doesn't need stay 0: order 5 takes one first-order and two second-order
    // sections, 18 words.
    std::vector<int32_t> words(24, 0);
    size_t at = 0;
    const auto emit = [&](double b0, double b1, double b2, double a1, double a2) {
        int32_t shift = 0;
        // Small numerators are doubled until b0 reaches 0.25, so that they keep their precision in
        // 32 bits, and the count goes into the shift word. An order 2 low-pass at 50 Hz has b0 of
        // about 0.0000107 and needs 15 doublings, ending near 0.35. The frequency must be above 0:
        // a low-pass b0 of 0 would never end the loop.
        while (std::fabs(b0) < 0.25) {
            b0 *= 2, b1 *= 2, b2 *= 2;
            ++shift;
        }
        // The scale 2^30 leaves a range of -2 to just under 2, needed because a1 comes close to -2
        // at low corners. The result is cut toward zero, not rounded; the tests compare for
        // equality, so one unit of difference would fail.
        for (double x : {b0, b1, b2, a1, a2})
            words[at++] = static_cast<int32_t>(std::trunc(x * 1073741824.0));
        words[at++] = shift;
    };
    // An odd order has one real pole, and its first-order section comes before the pairs. The
    // words are compared in place, so this order of sections is part of what is checked.
    if (order % 2 == 1) {
        // (B s + C) / (s + w)
        const double B = highPass ? 1 : 0, C = highPass ? 0 : w;
        const double d0 = 2 + w, d1 = w - 2;
        emit((2 * B + C) / d0, (C - 2 * B) / d0, 0, d1 / d0, 0);
    }
    // Each k stands for one conjugate pole pair on the circle of radius w. For order 5 the angles
    // are 108 and 144 degrees; their cosines are negative, which makes E positive and the section
    // stable.
    for (int32_t k = 1; k <= order / 2; ++k) {
        // (A s^2 + C) / (s^2 - 2 w cos(t) s + w^2), the pole at w e^(jt).
        const double t = (order - 1 + 2 * k) * pi / (2 * order);
        const double A = highPass ? 1 : 0, C = highPass ? 0 : w * w;
        const double E = -2 * w * std::cos(t), F = w * w;
        const double d0 = 4 + 2 * E + F, d1 = 2 * F - 8, d2 = 4 - 2 * E + F;
        // These are the coefficients after putting in s and multiplying above and below by (1 +
        // z^-1)^2, then dividing by d0 so that the denominator starts with 1.
        emit((4 * A + C) / d0, (2 * C - 8 * A) / d0, (4 * A + C) / d0, d1 / d0, d2 / d0);
    }
    return words;
}

// The magnitude of the cascade written in the words at f Hz.
double Magnitude(const std::vector<int32_t>& words, int32_t sections, double f)
{
    const double pi = std::acos(-1.0);
    const std::complex<double> z1 = std::polar(1.0, -2 * pi * f / 48000.0);
    double m = 1;
    // Only the sections in use may be counted: an unused one is all zeros, so its numerator would
    // turn the whole product into 0.
    for (int32_t s = 0; s < sections; ++s) {
        const auto c = [&](int32_t k) {
            return words[static_cast<size_t>(6 * s + k)] / 1073741824.0;
        };
        // Undoes the doublings recorded in the section's shift word. They touched the numerator
        // only, so the denominator below is not scaled.
        const double scale = std::ldexp(1.0, -words[static_cast<size_t>(6 * s + 5)]);
        const auto num = (c(0) + c(1) * z1 + c(2) * z1 * z1) * scale;
        const auto den = 1.0 + c(3) * z1 + c(4) * z1 * z1;
        m *= std::abs(num / den);
    }
    return m;
}

std::vector<int32_t> Words(const FXCoefImage& image, int32_t first, int32_t count)
{
    return std::vector<int32_t>(image.coef + first, image.coef + first + count);
}

int32_t FloatAttack(int32_t v)
{
    // Every step stays in single precision, because the lost bits show in the word: v = 200 gives
    // 85899344 here, where doubles would give 85899345.
    const float x = static_cast<float>(v) / 200.0f * 0.02f * 4294967296.0f;
    return static_cast<int32_t>(x);
}
int32_t FloatRelease(int32_t v)
{
    // The same steps as for the attack with 0.1 in place of 0.02. At v = 200 the word is
    // 429496736, well inside the signed range.
    const float x = static_cast<float>(v) / 200.0f * 0.1f * 4294967296.0f;
    return static_cast<int32_t>(x);
}
int32_t FloatGain(int32_t v)
{
    // v counts tenths of a dB, so v / 100 is dB / 10. Only the power is worked out in double; it
    // is cut to float before the scaling by 2^27. Gain 0 gives 134217728, and 120 gives about
    // 15.85 times that, just below 2^31.
    const float p = static_cast<float>(std::pow(10.0, v / 100.0));
    return static_cast<int32_t>(p * 134217728.0f);
}

TEST_F(EnhancerModules, MEDDefaultBlock)
{
    // Word 0 is the sum of both filter orders, 5 + 5, and words 6 and 7 are the section counts, (5
    // + 1) / 2 = 3. Each order adds 6 dB per octave, so 30 dB/oct is order 5.
    ModuleDefaults d{192,
                     {{0, 10},
                      {1, 0},
                      {2, 0},
                      {3, FloatAttack(25)},
                      {4, FloatRelease(25)},
                      {5, FloatGain(70)},
                      {6, 3},
                      {7, 3}},
                     {},
                     {"-50", "Stereo", "50 Hz", "200 Hz", "30 dB/oct", "30 dB/oct", "25", "25",
                      "7.0 dB", "Normal"}};
    // Four filters of 24 words each follow. The start frequency of 50 Hz shapes the first three,
    // high-pass at words 8 and 56 and low-pass at 32; only the low-pass at word 80 uses the end
    // frequency of 200 Hz.
    d = With(d, Consecutive(8, ReferenceFilter(true, 5, 50)));
    d = With(d, Consecutive(32, ReferenceFilter(false, 5, 50)));
    d = With(d, Consecutive(56, ReferenceFilter(true, 5, 50)));
    d = With(d, Consecutive(80, ReferenceFilter(false, 5, 200)));
    // The default block's Wet/Dry byte is Gain's low byte, so the block
    // reads Wet/Dry 70, not its default -50: the words and the other
    // parameters are checked here, the shared byte below.
    for (int16_t slot : fxtest::kGoldenSlots) {
        SCOPED_TRACE(slot);
        LoadDefaultBlock(192, slot);
        ASSERT_EQ(loadTransfers.size(), 1u);
        for (const WordExpectation& w : d.words) {
            SCOPED_TRACE(w.word);
            EXPECT_EQ(Word(slot, w.word), w.value);
        }
        // Gain 70 is stored as 0x0046, and its low byte 0x46 is 70 again.
        EXPECT_EQ(Value(slot, 0), 70);
        EXPECT_EQ(Text(slot, 0, 70), "70: 30");
        for (int32_t p = 1; p < 10; ++p)
            EXPECT_EQ(Text(slot, p, Value(slot, p)), d.texts[static_cast<size_t>(p)]);
    }
}

TEST_F(EnhancerModules, MEDFiltersMatchTheReferenceSectionBySection)
{
    Load(192, 0);
    struct Row {
        const char* name;
        int32_t startSlope, endSlope, start, end;
    };
    // With order 5 from the default block, these rows reach each order from 2 to 8. A slope
    // setting s stands for order s + 2.
    const Row rows[] = {
        {"order 2 and 8", 0, 6, 10, 2000},
        {"order 3 and 7", 1, 5, 37, 440},
        {"order 8 and 2", 6, 0, 2000, 15},
        {"order 4 and 6", 2, 4, 120, 999},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(Set(0, 4, r.startSlope));
        ASSERT_TRUE(Set(0, 5, r.endSlope));
        ASSERT_TRUE(Set(0, 2, r.start));
        Forget();
        // The end frequency goes last, since the log checked below belongs to this one change. It
        // sends all four filters again, 4 * 24 = 96 words, although only the last one depends on
        // it.
        ASSERT_TRUE(Set(0, 3, r.end));
        const int32_t n1 = r.startSlope + 2, n2 = r.endSlope + 2;
        const FXCoefImage& image = Image(0);
        EXPECT_EQ(Words(image, 8, 24), ReferenceFilter(true, n1, r.start));
        EXPECT_EQ(Words(image, 32, 24), ReferenceFilter(false, n1, r.start));
        EXPECT_EQ(Words(image, 56, 24), ReferenceFilter(true, n1, r.start));
        EXPECT_EQ(Words(image, 80, 24), ReferenceFilter(false, n2, r.end));
        EXPECT_EQ(image.coef[0], n1 + n2);
        EXPECT_EQ(image.coef[6], (n1 + 1) / 2);
        EXPECT_EQ(image.coef[7], (n2 + 1) / 2);
        // One batch: words 8-103 in one transfer.
        const auto log = Transfers();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].address, 8);
        EXPECT_EQ(log[0].words.size(), 96u);
        // The responses are Butterworth: -3 dB at the corner.
        const auto lp = Words(image, 80, 24);
        EXPECT_NEAR(Magnitude(lp, (n2 + 1) / 2, r.end), std::sqrt(0.5), 1e-4);
        // Two octaves below the corner an order 2 low-pass is still slightly down: 1 / sqrt(1 + 1
        // / 256) is about 0.99805, so the tolerance of 2e-3 has little to spare.
        EXPECT_NEAR(Magnitude(lp, (n2 + 1) / 2, r.end / 4.0), 1.0, 2e-3);
        const auto hp = Words(image, 8, 24);
        EXPECT_NEAR(Magnitude(hp, (n1 + 1) / 2, r.start), std::sqrt(0.5), 1e-3);
    }
}

TEST_F(EnhancerModules, MEDSlopeAndSingleWords)
{
    Load(192, 1);
    ASSERT_TRUE(Set(1, 4, 6));  // 48 dB/oct: order 8, four sections
    EXPECT_EQ(Word(1, 6), 4);
    EXPECT_EQ(Word(1, 0), 8 + 5);
    const auto log = Transfers();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].address, 160);  // words 0-103 of slot 1
    EXPECT_EQ(log[0].words.size(), 104u);
    ASSERT_TRUE(Set(1, 5, 0));  // 12 dB/oct: order 2, one section
    EXPECT_EQ(Word(1, 7), 1);
    EXPECT_EQ(Word(1, 0), 8 + 2);
    // Order 2 uses only words 80-85 of this filter. The three sections after it must return to 0,
    // so that nothing of the former order 5 filter remains.
    EXPECT_EQ(Words(Image(1), 86, 18), std::vector<int32_t>(18, 0));
    // The two mode parameters cross over: parameter 1 goes to word 2 and parameter 9 to word 1. A
    // gain of -600 is 10^-6 of 2^27, which leaves a word of only 134.
    const std::vector<SetCase> rows = {
        {"gain 0", 8, 0, {At(1, 5, {134217728})}},
        {"gain 12 dB", 8, 120, {At(1, 5, {FloatGain(120)})}},
        {"gain -60 dB", 8, -600, {At(1, 5, {FloatGain(-600)})}},
        {"attack 200", 6, 200, {At(1, 3, {FloatAttack(200)})}},
        {"attack 1", 6, 1, {At(1, 3, {FloatAttack(1)})}},
        {"release 199", 7, 199, {At(1, 4, {FloatRelease(199)})}},
        {"processing mode", 1, 1, {At(1, 2, {1})}},
        {"output mode", 9, 1, {At(1, 1, {1})}},
        {"wet/dry writes nothing", 0, 30, {}},
    };
    ExpectSets(1, rows);
    // Near 2^31 a float can only hold multiples of 128, so the product lands on 2127207680, where
    // doubles would give 2127207634.
    EXPECT_EQ(FloatGain(120), 2127207680);  // the float product, not the double one
}

TEST_F(EnhancerModules, MEDSharedBlockBitsAsStored)
{
    FXParamBlock block{};
    ASSERT_TRUE(lib->GetDefaultBlock(192, block));
    // Output mode has one bit: 2 reads back as 0.
    ASSERT_TRUE(lib->SetBlockParam(192, 9, block, 2));
    int32_t value = -1;
    ASSERT_TRUE(lib->GetBlockParam(192, 9, block, value, false));
    EXPECT_EQ(value, 0);
    // Wet/Dry is Gain's low byte.
    ASSERT_TRUE(lib->SetBlockParam(192, 8, block, -600));  // 0xfda8
    ASSERT_TRUE(lib->GetBlockParam(192, 0, block, value, false));
    // As a signed byte 0xa8 is 168 - 256 = -88.
    EXPECT_EQ(value, static_cast<int8_t>(0xa8));
    ASSERT_TRUE(lib->SetBlockParam(192, 0, block, 100));
    // Gain's field now holds 0xfd64 (-668, below its range).
    EXPECT_EQ(block.bytes[11], 0x64);
    EXPECT_EQ(block.bytes[12], 0xfd);
    Load(192, 0);
    EXPECT_EQ(Text(0, 1, 1), "Dual Mono");
    // A text is made for the value handed in, so mode 2 has one even though the block's single bit
    // cannot hold it.
    EXPECT_EQ(Text(0, 9, 2), "HP filtered input");
    EXPECT_EQ(Text(0, 4, 6), "48 dB/oct");
    EXPECT_EQ(Text(0, 8, -600), "-60.0 dB");
    EXPECT_EQ(Text(0, 2, 2000), "2000 Hz");
}

// ---------------------------------------------------------------------------
// PianoBody/Damper.

constexpr int32_t kTuneRows[3][12] = {
    {377, 868, 1360, 1853, 2348, 2843, 3339, 3836, 4334, 4832, 5332, 5832},  // -5
    {367, 858, 1351, 1844, 2339, 2835, 3331, 3829, 4327, 4826, 5326, 5826},  // 0
    {356, 848, 1341, 1836, 2331, 2827, 3324, 3822, 4320, 4820, 5320, 5821},  // +5
};

std::vector<int32_t> TuneWords(const int32_t (&row)[12])
{
    std::vector<int32_t> words(24);
    for (int32_t k = 0; k < 12; ++k) {
        // The row entry is doubled and 1024 * k taken off, the same step that the address words 34
        // + k of the default block carry. In row 0, k = 1 gives 2 * 858 - 1024 = 692. The second
        // twelve add 0x8000, matching the addresses in words 46 + k.
        words[static_cast<size_t>(k)] = 2 * row[k] - 1024 * k;
        words[static_cast<size_t>(12 + k)] = 2 * row[k] - 1024 * k + 0x8000;
    }
    return words;
}

TEST_F(EnhancerModules, PianoBodyDefaultBlock)
{
    // Word 2 is full scale minus the cut product for the tone: 90 percent of FS is cut to
    // 1932735282, which leaves 214748365. Taking 10 percent directly would give 214748364.
    ModuleDefaults d{155,
                     {{0, 25215 * 65536},
                      {1, 20118 * 65536},
                      {2, 214748365},
                      {9, FXCalcWetGain(40)},
                      {8, FXCalcDryGain(40)}},
                     {},
                     {"50", "30", "", "90", "20", "40: 60", "", "-10", "+0"}};
    d = With(d, Consecutive(3, WriterWords(
                                   [](FXCoefImage& i) {
                                       FXWritePEQBandCoefs(i, 0, 3, 6, 7, 20, -20, 2, 0);
                                   },
                                   3, 5)));
    d = With(d, Consecutive(10, TuneWords(kTuneRows[1])));
    // Two sets of twelve addresses, 1024 words apart and 0x8000 between the sets. As addresses
    // they also take the slot's memory base.
    for (int32_t k = 0; k < 12; ++k) {
        d.words.push_back({34 + k, 1024 * k, true});
        d.words.push_back({46 + k, 0x8000 + 1024 * k, true});
    }
    for (int16_t slot : fxtest::kGoldenSlots) {
        CheckDefaultBlock(d, slot);
        // Slots 5 and 6: the low halves of words 108 and 112 raised, of 110
        // and 116 lowered, by 4096 (modulo 65536).
        const bool lowered = slot == 5 || slot == 6;
        EXPECT_EQ(Word(slot, 108), lowered ? 4096 : 0);
        EXPECT_EQ(Word(slot, 112), lowered ? 4096 : 0);
        EXPECT_EQ(Word(slot, 110), lowered ? 0xf000 : 0);
        EXPECT_EQ(Word(slot, 116), lowered ? 0xf000 : 0);
    }
}

TEST_F(EnhancerModules, PianoBodyWordsAndDamper)
{
    Load(155, 0);
    // The first and last rows leave sound board and damper depth at 100, and the pedal steps below
    // rely on both. The damper depth writes nothing here, as it only takes effect once the pedal
    // is down.
    const std::vector<SetCase> rows = {
        {"sound board 100", 0, 100, {At(0, 0, {30115 * 65536}), At(0, 1, {7471 * 65536})}},
        {"tone 1", 3, 1, {At(0, 2, {FS - 21474836})}},
        {"tune -5", 8, -5, {At(0, 10, TuneWords(kTuneRows[0]))}},
        {"tune +5", 8, 5, {At(0, 10, TuneWords(kTuneRows[2]))}},
        {"damper depth: no words", 1, 100, {}},
    };
    ExpectSets(0, rows);
    // The damper pedal (source 25) down: the damper setting; up: the board.
    Modulate(0, 25, 100);
    auto log = Transfers();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], At(0, 0, {32428 * 65536}));
    EXPECT_EQ(log[1], At(0, 1, {1500 * 65536}));
    // 63 already counts as pedal up, while 100 above counted as down.
    Modulate(0, 25, 63);
    log = Transfers();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], At(0, 0, {30115 * 65536}));
    EXPECT_EQ(log[1], At(0, 1, {7471 * 65536}));
    // Parameters 2 and 6 hold modulation sources. Once both name others, the pedal source 25 no
    // longer writes anything.
    ASSERT_TRUE(Set(0, 2, 26));
    ASSERT_TRUE(Set(0, 6, 27));
    Forget();
    Modulate(0, 25, 127);
    EXPECT_TRUE(Transfers().empty());

    // Tune is shown and typed in tens but stored in ones: -50 is -5 and +30 is 3.
    const std::vector<TypedCase> typed = {{"-50", 8, -5}, {"20", 8, 2}, {"50", 8, 5}};
    ExpectTyped(0, typed);
    EXPECT_EQ(Text(0, 8, -5), "-50");
    EXPECT_EQ(Text(0, 8, 3), "+30");
}

}  // namespace
