// Fixed-point arithmetic, the filter designers and their word writers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXFixed.h"
#include "tests/FXLibDSPInt/FXTestSupport.h"

namespace {

using fxtest::RecordingDSP;

constexpr double kPi = 3.14159265358979323846;

// Splits the value into a sign and a magnitude in units of 2^-32, rounded to the nearest unit. For
// example, -0.25 becomes sign -1 with magnitude 0x40000000, and zero gets sign 1.
FXFixed FromDouble(double v)
{
    return FXFixed::FromMagnitude(v < 0 ? -1 : 1,
                                  static_cast<uint64_t>(std::fabs(v) * 4294967296.0 + 0.5));
}

// A written main word as a coefficient (c x 2^23).
double Coef(int32_t word) { return word / 8388608.0; }

TEST(FXFixedTest, RepresentationAndConstants)
{
    EXPECT_EQ(FXFixed::FromInt(0).sign, 1);
    // Zero has one representation, with sign 1, so negating it must not produce a negative zero.
    EXPECT_EQ(FXFixed::Negate(FXFixed::FromInt(0)).sign, 1);
    const FXFixed c = FXFixed::FromBillionths(1, 1, 570796327);
    EXPECT_EQ(c.integer, 1);
    // The billionths are scaled by 2^32 and then divided, which truncates. The product needs 64
    // bits.
    EXPECT_EQ(c.fraction, static_cast<uint32_t>((uint64_t{570796327} << 32) / 1000000000u));
    EXPECT_EQ(FXFixedConst::ReductionStep.integer, 1);
    EXPECT_EQ(FXFixedConst::ReductionStep.fraction, 0x92200000u);  // 1169/2048
    EXPECT_EQ(FXFixedConst::Maximum.integer, 65535);
}

TEST(FXFixedTest, OperationsAreExact)
{
    const FXFixed a = FXFixed::FromMagnitude(1, (uint64_t{3} << 32) | 0x80000000u);  // 3.5
    const FXFixed b = FXFixed::FromMagnitude(-1, 0x40000000u);                       // -0.25
    // 3.5 x 0.25 is 0.875, which is 0xe0000000 / 2^32, with nothing in the integer half.
    EXPECT_EQ(FXFixed::Product(a, b).Magnitude(), (uint64_t{0} << 32) | 0xe0000000u);
    EXPECT_EQ(FXFixed::Product(a, b).sign, -1);
    // Division by a number below 1 is exact: 3.5 / -0.25 = -14.
    const FXFixed q = FXFixed::Divide(a, b);
    EXPECT_EQ(q.sign, -1);
    EXPECT_EQ(q.Magnitude(), uint64_t{14} << 32);
    // Divisor of 1 or more: single precision.
    EXPECT_NEAR(FXFixed::Divide(FXFixed::FromInt(1), FXFixed::FromInt(3)).ToDouble(), 1.0 / 3,
                1e-7);
    EXPECT_EQ(FXFixed::AddOne(b).Magnitude(), 0xc0000000u);
    EXPECT_EQ(FXFixed::OneMinus(a).ToDouble(), -2.5);
    EXPECT_EQ(FXFixed::AddInt(b, -2).ToDouble(), -2.25);
    // Moving past zero flips the sign.
    const FXFixed s = FXFixed::SubMagnitude(b, 1, 0);
    // The magnitude 0.25 less 1 is -0.75; along the negative sign of b that is +0.75.
    EXPECT_EQ(s.sign, 1);
    EXPECT_EQ(s.ToDouble(), 0.75);
    EXPECT_EQ(FXFixed::SubMagnitude(b, 0, 0x40000000u).sign, 1);  // exact zero is positive
    EXPECT_EQ(FXFixed::AddMagnitude(a, FXFixed::FromInt(2)).ToDouble(), 5.5);
    // A positive count shifts right and a negative one left, so 1 halves 3.5 and -2 multiplies it
    // by four.
    EXPECT_EQ(FXFixed::Shift(a, 1).ToDouble(), 1.75);
    EXPECT_EQ(FXFixed::Shift(a, -2).ToDouble(), 14.0);
    // Bits shifted beyond 48 are lost.
    EXPECT_EQ(FXFixed::Shift(FXFixed::FromInt(0x8000), -1).Magnitude(), 0u);
    // A zero divisor (not formed by the designers) gives the maximum.
    EXPECT_EQ(FXFixed::Divide(a, FXFixed{}).integer, 65535);
}

TEST(FXFixedTest, TangentAgreesWithDouble)
{
    // 0.785 and 0.8 lie on either side of pi/4, and 2.0 and 3.0 lie beyond pi/2, so the reduced
    // quadrants are covered as well as the direct one.
    for (double x : {0.0, 0.01, 0.1, 0.2617993877991494, 0.5, 0.785, 0.8, 1.0, 1.309, 1.5, -0.3,
                     -1.2, 2.0, 3.0}) {
        SCOPED_TRACE(x);
        // The slope of the tangent is 1 + tan^2, so an error in the argument grows with the square
        // of the result. At 1.5 the tangent is about 14.1, which widens the tolerance to about
        // 0.004.
        const double expected = std::tan(x);
        const double got = FXFixedTan(FromDouble(x)).ToDouble();
        // The range reduction's correction leaves about 4e-6 of the argument
        // per quadrant.
        EXPECT_NEAR(got, expected, 2e-5 * std::max(1.0, expected * expected));
    }
}

// The range reduction adds back 445 billionths per quadrant, not the exact
// remainder 3217/2048 - pi/2 (about 4.4544e-6): near a quadrant boundary the
// tangent follows the shifted reduction, and its pole lies at
// 3217/2048 - 0.000000445 rather than at pi/2.
TEST(FXFixedTest, TangentReductionUsesTheInstrumentsCorrection)
{
    EXPECT_EQ(FXFixedConst::ReductionCorrection.integer, 0);
    EXPECT_EQ(FXFixedConst::ReductionCorrection.fraction, 1911u);  // 445e-9 x 2^32, truncated

    struct Row {
        const char* name;
        double x;
        double withCorrection;  // tan of the reduced argument, 445e-9 added back per quadrant
        double exact;           // tan(x)
        double tolerance;
    };
    // For 1.5707 the reduced argument is 1.5707 - 1.57080078125 + 0.000000445 = -0.000100336, and
    // the odd quadrant returns -1 divided by that, about 9966.49. 3.14159 takes two steps and two
    // corrections, which leaves -1.06725e-5 as the result itself.
    const Row rows[] = {
        {"just below the pole", 1.5707, 9966.487651711755, 10381.327417569786, 0.05},
        {"mirrored", -1.5707, -9966.487651711755, -10381.327417569786, 0.05},
        {"just above the pole", 1.57085, -20135.41061994382, -18631.270428366097, 0.2},
        {"second quadrant boundary", 3.14159, -1.0672500000522589e-05, -2.6535897933620727e-06,
         1e-9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double got = FXFixedTan(FromDouble(row.x)).ToDouble();
        EXPECT_NEAR(got, row.withCorrection, row.tolerance);
        // The second check proves that the correction is really in use. The first row's gap to the
        // exact tangent is about 415 against a required 5, so a more accurate reduction would fail
        // here.
        EXPECT_GT(std::fabs(got - row.exact), 100 * row.tolerance);
    }

    // The reduced argument is exactly zero at 3217/2048 - 445e-9 (1.570800336),
    // so the odd-quadrant tangent there is the maximum.
    const FXFixed pole = FXFixed::FromMagnitude(
        1, FXFixedConst::ReductionStep.Magnitude() - FXFixedConst::ReductionCorrection.Magnitude());
    // Receives the number of reduction steps taken; one step makes the quadrant odd.
    int32_t quadrant = 0;
    EXPECT_TRUE(FXFixedTanCore(pole, quadrant).IsZero());
    EXPECT_EQ(quadrant, 1);
    // An odd quadrant needs the reciprocal of the reduced tangent. With that at zero the result
    // saturates, and the sign stays positive.
    EXPECT_EQ(FXFixedTan(pole).Magnitude(), FXFixedConst::Maximum.Magnitude());
    EXPECT_EQ(FXFixedTan(pole).sign, 1);
}

TEST(FXFixedTest, ValueTables)
{
    // Gains count half decibels, hence the divisor 40: 12 is 6 dB, a factor of about 1.995.
    EXPECT_NEAR(FXGainFactor(12).ToDouble(), std::pow(10.0, 12 / 40.0), 2e-9);
    // The sign is dropped and the size is limited to 36, that is 18 dB, so -50 reads the same
    // entry as 36.
    EXPECT_EQ(FXGainFactor(-50).Magnitude(), FXGainFactor(36).Magnitude());
    // The root factor is the inverse square root of the gain factor, the share of one of two
    // cascaded sections: 12 gives about 0.708.
    EXPECT_NEAR(FXGainRootFactor(12).ToDouble(), std::pow(10.0, -12 / 80.0), 2e-9);
    // The first 12 semitones have no effect on the factor, so 20 counts as 8 and 24 as a full
    // octave. The sign is ignored.
    EXPECT_EQ(FXSemitoneFactor(7).Magnitude(), uint64_t{1} << 32);
    EXPECT_EQ(FXSemitoneFactor(-20).Magnitude(), FXSemitoneFactor(20).Magnitude());
    EXPECT_NEAR(FXSemitoneFactor(20).ToDouble(), std::pow(2.0, 8 / 12.0), 2e-9);
    EXPECT_EQ(FXSemitoneFactor(24).ToDouble(), 2.0);
    EXPECT_EQ(FXSemitoneFactor(36).ToDouble(), 4.0);
    // The exact powers 2^(11/12) and 2^(23/12) are between one and two billionths larger, so these
    // two lines pin the table's own entries, not the rounded mathematical values.
    EXPECT_EQ(FXSemitoneFactor(23).Magnitude(),
              FXFixed::FromBillionths(1, 1, 887748624).Magnitude());
    EXPECT_EQ(FXSemitoneFactor(35).Magnitude(),
              FXFixed::FromBillionths(1, 3, 775497249).Magnitude());
}

// ---------------------------------------------------------------------------

TEST(FXGridTest, GridsAndTables)
{
    struct Row {
        const char* name;
        int32_t grid, index, hz;
    };
    // clang-format off
    const Row rows[] = {
        {"band1 first", 0, 0, 20},        {"band1 last", 0, 98, 1000},
        {"band2 first", 1, 0, 50},        {"band2 last", 1, 995, 10000},
        {"band3", 2, 97, 10000},          {"band4 last", 3, 195, 20000},
        {"mid1 first (step 1)", 6, 0, 300}, {"mid1 step 28", 6, 27, 3000},
        {"mid1 last", 6, 62, 10000},      {"mid2 step 6", 7, 6, 1200},
        {"mid2 last", 7, 55, 20000},      {"geq set 0 band 3", 11, 2, 500},
        {"geq set 11 band 7", 22, 6, 16000}, {"unknown grid", 5, 0, 0},
        {"past the grid", 0, 99, 0},      {"negative", 1, -1, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An unknown grid and an index outside the grid both read as 0 Hz.
        EXPECT_EQ(FXGridFrequency(row.grid, row.index), row.hz);
    }
    FXGridEntry e{};
    ASSERT_TRUE(FXGridLookup(3, 195, e));
    // Bit 15 is a flag beside the frequency, which fits the lower 15 bits. The same entry reads as
    // plain 20000 through FXGridFrequency above, so the flag is stripped there.
    EXPECT_EQ(e.frequency, 0x8000 | 20000);
    EXPECT_EQ(e.highIndex, 80);
    ASSERT_TRUE(FXGridLookup(1, 395, e));  // 4000 Hz
    // The index counts steps of 10 Hz, so 4000 Hz is 400.
    EXPECT_EQ(e.tangentIndex, 400);
    // The tangent is that of pi x f / 48000: 4000 Hz is 15 degrees, and 12000 Hz is 45 degrees
    // with a tangent of 1.
    EXPECT_NEAR(FXGridTangent(1, 395).ToDouble(), 0.267949192, 1e-9);
    EXPECT_NEAR(FXGridTangent(3, 115).ToDouble(), 1.0, 1e-9);  // 12000 Hz
    // The cosine uses the full angle, 150 degrees at 20 kHz, so it is about -0.866 and the sign
    // has to be negative.
    EXPECT_NEAR(FXGridCosine(3, 195).ToDouble(), std::cos(2 * kPi * 20000 / 48000), 1e-9);
    EXPECT_LT(FXGridCosine(3, 195).sign, 0);
}

// ---------------------------------------------------------------------------

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FXResetLibrary();
        FXSetDSPAccess(&dsp);
    }
    // Runs before the fixture's members are destroyed, while the recorder whose address the
    // library was given still exists.
    void TearDown() override { FXResetLibrary(); }
    std::vector<int32_t> Words(int32_t first, int32_t count) const
    {
        return std::vector<int32_t>(image.coef + first, image.coef + first + count);
    }
    RecordingDSP dsp;
    FXCoefImage image;
};

// b0..a2 of the reference peaking section in double precision.
struct Biquad {
    // The last two values are the feedback terms with their signs already turned, as the DSP words
    // hold them. In a flat band c[3] is therefore -c[1] and c[4] is -c[2].
    double c[5];
};
// For 1000 Hz, Q 1 and g = 12, V is 1.99526 and K is 0.065543. That gives a = -0.87698 and b0 = 1
// + 0.12302 x 0.99526 / 2 = 1.06122, the first value of the worked example below.
Biquad PeakReference(double fc, double q, int32_t g)
{
    const double V = std::pow(10.0, std::abs(g) / 40.0);
    double x = kPi * (fc / q) / 48000;
    // From pi/2 on the tangent would turn negative, so the reference switches to the same limit
    // that the designer uses.
    const double K = x >= kPi / 2 ? 76.39000868 : std::tan(x);
    const double d = -std::cos(2 * kPi * fc / 48000);
    const bool boost = g > 0;
    const double H = boost ? V - 1 : 1 / V - 1;
    // A cut widens the pole term by V where a boost leaves it alone. A gain of 0 takes the cut
    // branch with V = 1 and H = 0, which is flat either way.
    const double a = boost ? (K - 1) / (K + 1) : (V * K - 1) / (V * K + 1);
    const double b0 = 1 + (1 + a) * H / 2, b1 = d * (1 - a), b2 = -a - (1 + a) * H / 2;
    return {{b0, b1, b2, -b1, a}};
}

TEST_F(WriterTest, PeakingBandMatchesTheWorkedExample)
{
    // 1000 Hz (grid 1 entry 95), Q 1.0, +6 dB, shift 3: five main words.
    FXWritePEQBandCoefs(image, 0, 10, 95, 1, 10, 12, 3, 0);
    const double expected[5] = {1.06122, -1.86092, 0.81576, 1.86092, -0.87698};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Coef(image.coef[10 + i]), expected[i], 2e-5);
        EXPECT_EQ(image.coef[10 + i] & 7, 0);  // 24 bits shifted left by 3
    }
    // One batch: one transfer of five words.
    ASSERT_EQ(dsp.writes.size(), 1u);
    EXPECT_EQ(dsp.writes[0].offset, 10);
    EXPECT_EQ(dsp.writes[0].words.size(), 5u);
}

TEST_F(WriterTest, PeakingBandsAgreeWithADoubleReference)
{
    struct Row {
        int32_t index, qx10, gain, shift;
    };
    // The rows reach both ends of the grid, 50 Hz and 10 kHz. The gain of 40 lies above the limit
    // of 36, and since the reference clamps it, the writer must do so too.
    const Row rows[] = {{0, 5, 36, 3},      {95, 10, -12, 3}, {395, 20, 24, 3},
                        {995, 100, -36, 3}, {150, 7, 40, 3},  {700, 5, 6, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index * 1000 + row.gain);
        // With 1 as the last argument the writer stores ten words, main and extension in turn, so
        // coefficient i is at 2i and 2i + 1. With 0 it stores the five main words side by side.
        FXWritePEQBandCoefs(image, 0, 0, row.index, 1, row.qx10, row.gain, row.shift, 1);
        const Biquad ref = PeakReference(FXGridFrequency(1, row.index), row.qx10 / 10.0,
                                         std::clamp(row.gain, -36, 36));
        for (int i = 0; i < 5; ++i) {
            // Main and extension words together carry the Q31 fraction.
            const double c = (image.coef[2 * i] + image.coef[2 * i + 1] / 8388608.0) / 8388608.0;
            EXPECT_NEAR(c, ref.c[i], 1e-4) << "coefficient " << i;
        }
    }
}

TEST_F(WriterTest, FlatBandIsExact)
{
    FXWritePEQBandCoefs(image, 0, 0, 300, 1, 14, 0, 3, 1);
    EXPECT_EQ(image.coef[0], 0x800000);  // b0 = 1
    EXPECT_EQ(image.coef[1], 0);
    // b1 = a1 and b2 = a2, word for word in the Q31 form (main x 256 + ext).
    auto q31 = [&](int i) {
        // Undoes the shift of 3 and then takes the extension's eight bits, which start at bit 15.
        // The comparison needs the joined value because the halves do not negate separately: 1 is
        // main 0 with extension 1, while -1 is main -1 with extension 255.
        return int64_t{image.coef[2 * i] >> 3} * 256 + (image.coef[2 * i + 1] >> 3 >> 15);
    };
    EXPECT_EQ(q31(1), -q31(3));
    EXPECT_EQ(q31(2), -q31(4));
}

TEST_F(WriterTest, WideBandUsesTheTangentLimit)
{
    // 20 kHz at Q 0.5: the bandwidth term passes pi/2.
    FXFilterDesign d;
    // The bandwidth is 20000 / 0.5 = 40000 Hz, and pi x 40000 / 48000 is about 2.62, past pi/2.
    ASSERT_TRUE(d.Setup(12, 195, 3, 5, 3));
    EXPECT_EQ(d.K.Magnitude(), FXFixedConst::TanLimit.Magnitude());
    // Above 13107 Hz the bandwidth term still holds (5 fc would not fit 16 bits).
    FXWritePEQBandCoefs(image, 0, 0, 150, 3, 20, 12, 3, 0);  // 15500 Hz, Q 2
    const Biquad ref = PeakReference(15500, 2.0, 12);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Coef(image.coef[i]), ref.c[i], 1e-4);
}

TEST_F(WriterTest, UnknownGridWritesNothing)
{
    // Three ways to miss the grid: grid 5 does not exist, a graphic set ends at band 6, and grid 1
    // ends at index 995. The image has to stay untouched as well as the DSP.
    FXWritePEQBandCoefs(image, 0, 0, 3, 5, 10, 12, 3, 0);
    FXWriteGEQBandCoefs(image, 0, 0, 7, 11, 12, 3, 0);
    FXWritePEQBandCoefs(image, 0, 0, 996, 1, 10, 12, 3, 0);
    EXPECT_TRUE(dsp.writes.empty());
    EXPECT_EQ(image.coef[0], 0);
}

TEST_F(WriterTest, GraphicBandAndMidBand)
{
    // Graphic band: bandwidth equals the centre (Q 1), 1 kHz of set 0.
    FXWriteGEQBandCoefs(image, 0, 40, 3, 11, -12, 2, 0);
    const Biquad ref = PeakReference(1000, 1.0, -12);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Coef(image.coef[40 + i]), ref.c[i], 1e-4);

    // Empties the log, so the transfer count below covers the mid band alone.
    dsp.Forget();
    FXWrite4PEQMidBandCoefs(image, 0, 95, 5, 12, 36);
    // The Q argument is a step count from 0.5 in tenths, so 5 means Q 1.0. The writer designs the
    // band twice, at its own gain and at the second one.
    const Biquad at = PeakReference(1000, 1.0, 12), dyn = PeakReference(1000, 1.0, 36);
    for (int i = 0; i < 5; ++i) {
        // The first design has its main words at 12, 14 up to 20 and the second at 22, 24 up to
        // 30; the words between them are the extensions.
        EXPECT_NEAR(Coef(image.coef[12 + 2 * i]), at.c[i], 1e-4);
        EXPECT_NEAR(Coef(image.coef[22 + 2 * i]), dyn.c[i], 1e-4);
    }
    ASSERT_EQ(dsp.writes.size(), 1u);  // twenty words in one transfer
    EXPECT_EQ(dsp.writes[0].offset, 12);
    EXPECT_EQ(dsp.writes[0].words.size(), 20u);
}

// Two half-gain first-order shelf sections, in double precision.
Biquad ShelfReference(double f, int32_t g, bool high, bool twoSections)
{
    const double K = std::tan(kPi * f / 48000);
    // Each of the two sections carries half the gain: for g = 12 r is 0.708, or 3 dB. A single
    // section has to carry it whole, so r is squared.
    double r = std::pow(10.0, -std::abs(g) / 80.0);
    if (!twoSections) r *= r;
    const bool boost = g >= 0;
    double Kz, Kp;
    // Only one of the zero and pole terms moves. A boost keeps the zero at K and shifts the pole,
    // and a cut does the reverse, so opposite gains cancel.
    if (high) {
        Kz = boost ? K : K / r;
        Kp = boost ? K / r : K;
    } else {
        Kz = boost ? K : K * r;
        Kp = boost ? K * r : K;
    }
    // Scales the high shelf so that its gain at 0 Hz is 1. The low shelf is already 1 at the top
    // of the band.
    const double s = high ? Kp / Kz : 1.0;
    const double b0 = s * (1 + Kz) / (1 + Kp), b1 = -s * (1 - Kz) / (1 + Kp),
                 a1 = -(1 - Kp) / (1 + Kp);
    if (!twoSections) return {{b0, b1, 0, -a1, 0}};
    // Cascading two equal sections squares numerator and denominator, so the last feedback term is
    // -a1^2.
    return {{b0 * b0, 2 * b0 * b1, b1 * b1, -2 * a1, -a1 * a1}};
}

TEST_F(WriterTest, ParametricLowShelfWorkedExample)
{
    FXWrite4PEQLowBandCoefs(image, 0, 5, 12);
    // With a corner of 120 Hz K is 0.007854 and Kp is 0.707946 x K = 0.005560, so b0 = (1.007854 /
    // 1.005560)^2 = 1.00457.
    const double expected[5] = {1.00457, -1.97782, 0.97350, 1.97788, -0.97800};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Coef(image.coef[2 + 2 * i]), expected[i], 2e-5);
}

TEST_F(WriterTest, ShelvesMoveTheirCornerWithLargeGains)
{
    struct Row {
        const char* name;
        int32_t step, gain;
        double lowHz, highHz;
    };
    // Large gains move the two corners in opposite directions: the low one rises from 120 to 240
    // and 480 Hz while the high one falls from 1000 to 500 and 250 Hz.
    const Row rows[] = {{"cut 12 keeps the corner", 5, -12, 120, 1000},
                        {"boost 24 doubles / halves", 5, 24, 240, 500},
                        {"cut 36 quadruples", 5, -36, 480, 250}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both writers can share the image, because the low shelf's words start at 2 and the high
        // shelf's at 37, and the ranges do not meet.
        FXWrite4PEQLowBandCoefs(image, 0, row.step, row.gain);
        FXWrite4PEQHighBandCoefs(image, 0, row.step, row.gain);
        const Biquad low = ShelfReference(row.lowHz, row.gain, false, true);
        const Biquad high = ShelfReference(row.highHz, row.gain, true, true);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(Coef(image.coef[2 + 2 * i]), low.c[i], 1e-4);
            EXPECT_NEAR(Coef(image.coef[37 + i]), high.c[i], 1e-4);
            EXPECT_EQ(image.coef[37 + i] & 15, 0);  // shifted left by 4
        }
    }
}

TEST_F(WriterTest, OverdriveLowShelfIsOneFullSection)
{
    FXWriteODLowEQCoefs(image, 0, 21, 4, 12);  // 2 x 100 Hz
    const Biquad ref = ShelfReference(200, 12, false, false);
    // One first-order section has no b2 or second feedback term, so just b0, b1 and the turned a1
    // are stored, in adjacent words.
    EXPECT_NEAR(Coef(image.coef[21]), ref.c[0], 1e-4);
    EXPECT_NEAR(Coef(image.coef[22]), ref.c[1], 1e-4);
    EXPECT_NEAR(Coef(image.coef[23]), ref.c[3], 1e-4);
    ASSERT_EQ(dsp.writes.size(), 1u);
    EXPECT_EQ(dsp.writes[0].words.size(), 3u);
}

TEST(FXPairTest, SignExtensionAndSplit)
{
    // Bit 23 is the sign of a 24-bit word: 0x803600 - 0x1000000 = -0x7fca00. A word that already
    // carries its sign in the upper byte gives the same result.
    EXPECT_EQ(FXPairWord(0x803600, 0), -0x7fca00);
    EXPECT_EQ(FXPairWord(int32_t(0xff803600u), 0), -0x7fca00);
    EXPECT_EQ(FXPairWord(0x7fffff, 1), 0xfffffe);
    // -0.5 at shift 0: Q31 = -2^30, main 0xc00000, extension 0.
    const FXCoefPair p = FXCoefToPair(FXFixed::FromMagnitude(-1, 0x80000000u), 0);
    EXPECT_EQ(p.main, 0xc00000);
    EXPECT_EQ(p.extension, 0);
    const FXCoefPair q = FXCoefToPair(FXFixed::FromMagnitude(1, 0x000001feu), 0);
    // The magnitude 0x1fe in units of 2^-32 is 0xff in Q31, below the 256 that one unit of the
    // main word is worth, so the extension holds the whole value.
    EXPECT_EQ(q.main, 0);
    EXPECT_EQ(q.extension, 0xff << 15);
}

// ---------------------------------------------------------------------------

TEST(FXPreEQTest, RowsFollowTheFirstOrderShelfRule)
{
    struct Row {
        int32_t g;
        FXPreEQRow high, low;
    };
    // Rows of the instrument's tables.
    const Row rows[] = {
        {-30,
         {0x00203298, int32_t(0xfff6c160), 0x00690c00},
         {0x007caa00, int32_t(0xff84c76a), 0x0077e294}},
        {-1,
         {0x00797b58, int32_t(0xff9d78a0), 0x00690c00},
         {0x007fc5e4, int32_t(0xff87e350), 0x0077e294}},
        {0,
         {0x00800000, int32_t(0xff96f3f8), 0x00690c00},
         {0x00800000, int32_t(0xff881d6a), 0x0077e294}},
        {1,
         {0x0086de30, int32_t(0xff915110), 0x0067d0b8},
         {0x00803a34, int32_t(0xff87e6e6), 0x0078534e}},
        {30,
         {0x01fcdb40, int32_t(0xfe5e6468), 0x0024c050},
         {0x00836cd8, int32_t(0xff84e828), 0x007e84b0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.g);
        const FXPreEQRow h = FXPreHighEQRow(row.g, true);
        const FXPreEQRow l = FXPreLowEQRow(row.g, true);
        // The tolerances follow the step of the tables: the high rows are multiples of 8 and the
        // low rows multiples of 2, as the two checks below confirm.
        EXPECT_NEAR(h.b0, row.high.b0, 11);
        EXPECT_NEAR(h.b1, row.high.b1, 11);
        EXPECT_NEAR(h.c4, row.high.c4, 11);
        EXPECT_NEAR(l.b0, row.low.b0, 2);
        EXPECT_NEAR(l.b1, row.low.b1, 2);
        EXPECT_NEAR(l.c4, row.low.c4, 2);
        EXPECT_EQ(h.b0 % 8, 0);
        EXPECT_EQ(l.b1 % 2, 0);
    }
    // Flat rows are exact on every corner, and the gain is clamped.
    for (bool corner : {false, true}) {
        const FXPreEQRow l = FXPreLowEQRow(0, corner), h = FXPreHighEQRow(0, corner);
        EXPECT_EQ(l.b0, 0x800000);
        // At 0 dB the zero cancels the pole, so b1 has to be the exact negative of the feedback
        // term c4.
        EXPECT_EQ(l.b1, -l.c4);
        EXPECT_EQ(h.b0, 0x800000);
        EXPECT_EQ(h.b1, -h.c4);
        EXPECT_EQ(FXPreLowEQRow(99, corner).b0, FXPreLowEQRow(30, corner).b0);
    }
    // The corners differ.
    EXPECT_NE(FXPreLowEQRow(0, true).c4, FXPreLowEQRow(0, false).c4);
    EXPECT_NE(FXPreHighEQRow(0, true).c4, FXPreHighEQRow(0, false).c4);
}

TEST_F(WriterTest, PreEQWritersUseOneTransferUnlessHeld)
{
    FXWritePreLowEQCoefs(image, 1, 1, -30, 1);
    ASSERT_EQ(dsp.writes.size(), 1u);
    EXPECT_EQ(dsp.writes[0].block, 1);
    EXPECT_EQ(dsp.writes[0].offset, 1);
    const FXPreEQRow row = FXPreLowEQRow(-30, true);
    // The three coefficients go to consecutive words from the given offset, in the order b0, b1,
    // c4.
    EXPECT_EQ(dsp.writes[0].words, (std::vector<int32_t>{row.b0, row.b1, row.c4}));

    dsp.Forget();
    // A held batch still updates the image but keeps its words from the DSP, which the next checks
    // show separately.
    image.BeginBatch(true);
    FXWritePreHighEQCoefs(image, 1, 4, 30, 0);
    EXPECT_TRUE(dsp.writes.empty());
    EXPECT_EQ(image.coef[4], FXPreHighEQRow(30, false).b0);
}

}  // namespace

namespace {

TEST(FXPreEQHandlerTest, ApplyAndParse)
{
    FXResetLibrary();
    FXCoefImage image;
    FXParamHandlerArgs args;
    args.image = &image;
    args.dspSlot = 0;
    args.value = -30;
    // Without a unit the corner parameter reads 0: the "Low" / "High" corner.
    EXPECT_EQ(FXHandlePreLowEQGain(FXCmdApply, args, 1, 12), 0);
    // The parameter value 0 selects the row with corner true, the reverse of what its number
    // suggests. The low gain fills words 1 to 3 and the high gain words 4 to 6.
    EXPECT_EQ(image.coef[1], FXPreLowEQRow(-30, true).b0);
    EXPECT_EQ(image.coef[3], FXPreLowEQRow(-30, true).c4);
    EXPECT_EQ(FXHandlePreHighEQGain(FXCmdApply, args, 4, 13), 0);
    EXPECT_EQ(image.coef[5], FXPreHighEQRow(-30, true).b1);

    struct Row {
        const char* text;
        int32_t value;
    };
    // Texts are in decibels and values in half decibels, with the rest cut off, so 0.2 gives 0.
    // The oversized number saturates at INT32_MAX thousandths before the division by 500, and the
    // parser does not apply the 30 step limit.
    for (const Row& row : {Row{"2.5", 5}, Row{"-15", -30}, Row{"0.2", 0}, Row{"-0.5", -1},
                           Row{"99999999999999999999", INT32_MAX / 500}}) {
        SCOPED_TRACE(row.text);
        args.text = row.text;
        EXPECT_EQ(FXHandlePreLowEQGain(FXCmdParseText, args, 1, 12), row.value);
        EXPECT_EQ(FXHandlePreHighEQGain(FXCmdParseText, args, 4, 13), row.value);
    }
    FXResetLibrary();
}

}  // namespace
