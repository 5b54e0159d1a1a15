// Fixed-point arithmetic of the designers.
#include "Libs/FXLibDSPInt/FXFixed.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Table entry in decimal form; the lookups below turn it into binary through FromBillionths on
// every call.
struct Billionths {
    uint16_t integer;
    uint32_t billionths;
};

// 10^(i/40), truncated to billionths.
// clang-format off
constexpr Billionths kGainFactor[37] = {
    {1, 0},         {1, 59253725},  {1, 122018454}, {1, 188502227}, {1, 258925411},
    {1, 333521432}, {1, 412537544}, {1, 496235656}, {1, 584893192}, {1, 678804018},
    {1, 778279410}, {1, 883649089}, {1, 995262314}, {2, 113489039}, {2, 238721138},
    {2, 371373705}, {2, 511886431}, {2, 660725059}, {2, 818382931}, {2, 985382618},
    {3, 162277660}, {3, 349654391}, {3, 548133892}, {3, 758374042}, {3, 981071705},
    {4, 216965034}, {4, 466835921}, {4, 731512589}, {5, 11872336},  {5, 308844442},
    {5, 623413251}, {5, 956621435}, {6, 309573444}, {6, 683439175}, {7, 79457843},
    {7, 498942093}, {7, 943282347}};
// clang-format on

// 10^(-i/80), truncated to billionths.
// clang-format off
constexpr Billionths kGainRootFactor[37] = {
    {1, 0},         {0, 971627951}, {0, 944060876}, {0, 917275935}, {0, 891250938},
    {0, 865964323}, {0, 841395141}, {0, 817523037}, {0, 794328234}, {0, 771791515},
    {0, 749894209}, {0, 728618174}, {0, 707945784}, {0, 687859912}, {0, 668343917},
    {0, 649381631}, {0, 630957344}, {0, 613055792}, {0, 595662143}, {0, 578761988},
    {0, 562341325}, {0, 546386549}, {0, 530884444}, {0, 515822165}, {0, 501187233},
    {0, 486967525}, {0, 473151258}, {0, 459726988}, {0, 446683592}, {0, 434010263},
    {0, 421696503}, {0, 409732109}, {0, 398107170}, {0, 386812054}, {0, 375837404},
    {0, 365174127}, {0, 354813389}};
// clang-format on

// 2^((k - 12)/12) for k = 13..36, in billionths as the instrument keeps them
// (the 11th and 23rd steps one billionth below the true values).
// clang-format off
constexpr Billionths kSemitoneAbove12[24] = {
    {1, 59463094},  {1, 122462048}, {1, 189207115}, {1, 259921049}, {1, 334839854},
    {1, 414213562}, {1, 498307076}, {1, 587401051}, {1, 681792830}, {1, 781797436},
    {1, 887748624}, {2, 0},         {2, 118926188}, {2, 244924096}, {2, 378414230},
    {2, 519842099}, {2, 669679708}, {2, 828427124}, {2, 996614153}, {3, 174802103},
    {3, 363585661}, {3, 563594872}, {3, 775497249}, {4, 0}};
// clang-format on

int32_t TableIndex(int32_t gain)
{
    // Widened to 64 bits first, because the absolute value of the smallest int32_t does not fit in
    // 32. 36 is the last index of the 37-entry gain tables.
    const int64_t m = std::llabs(static_cast<int64_t>(gain));
    return static_cast<int32_t>(std::min<int64_t>(m, 36));
}

// Overwriting the sign directly is allowed here because the magnitude is not zero.
FXFixed Maximum(int sign)
{
    FXFixed r = FXFixedConst::Maximum;
    r.sign = sign < 0 ? int16_t{-1} : int16_t{1};
    return r;
}

}  // namespace

FXFixed FXFixed::AddOne(const FXFixed& a) { return Add(a, FXFixedConst::One); }

FXFixed FXFixed::OneMinus(const FXFixed& a) { return Sub(FXFixedConst::One, a); }

FXFixed FXFixed::AddInt(const FXFixed& a, int32_t n) { return Add(a, FromInt(n)); }

// Rebuilding through FromMagnitude keeps zero positive; flipping the sign field alone would yield
// a negative zero.
FXFixed FXFixed::Negate(const FXFixed& a) { return FromMagnitude(-a.sign, a.Magnitude()); }

// The smaller magnitude is taken from the larger, so the unsigned subtraction cannot wrap. With a
// = 2 and m = 3 the second return gives -1; with a = -2 it gives +1.
FXFixed FXFixed::SubMagnitude(const FXFixed& a, uint16_t integerPart, uint32_t fractionPart)
{
    const uint64_t ma = a.Magnitude();
    const uint64_t m = (uint64_t{integerPart} << 32) | fractionPart;
    if (m <= ma) return FromMagnitude(a.sign, ma - m);
    return FromMagnitude(-a.sign, m - ma);
}

FXFixed FXFixed::AddMagnitude(const FXFixed& a, const FXFixed& b)
{
    // The sum may need 49 bits and FromMagnitude drops the top one, so 65535 + 1 wraps to 0
    // instead of saturating.
    if (a.sign == b.sign) return FromMagnitude(a.sign, a.Magnitude() + b.Magnitude());
    return SubMagnitude(a, b.integer, b.fraction);
}

FXFixed FXFixed::Add(const FXFixed& a, const FXFixed& b)
{
    if (a.sign == b.sign) return AddMagnitude(a, b);
    return SubMagnitude(a, b.integer, b.fraction);
}

FXFixed FXFixed::Sub(const FXFixed& a, const FXFixed& b) { return Add(a, Negate(b)); }

// Truncates toward zero and wraps on overflow: 256 x 256 gives 0. For 1.5 x 2.5, high is 2, cross
// 1.5 and low 0.25, together 3.75.
FXFixed FXFixed::Product(const FXFixed& a, const FXFixed& b)
{
    // (Ia 2^32 + Fa)(Ib 2^32 + Fb) / 2^32, bits above 48 dropped.
    const uint64_t ia = a.integer, fa = a.fraction, ib = b.integer, fb = b.fraction;
    const uint64_t high = (ia * ib) << 32;
    const uint64_t cross = ia * fb + fa * ib;
    const uint64_t low = (fa * fb) >> 32;
    return FromMagnitude(a.sign * b.sign, high + cross + low);
}

FXFixed FXFixed::Divide(const FXFixed& a, const FXFixed& b)
{
    const int sign = a.sign * b.sign;
    const uint64_t ma = a.Magnitude();
    if (b.integer == 0) {
        if (b.fraction == 0) return Maximum(sign);
        // Long division in two steps, since shifting ma left by 32 at once could overflow 64 bits.
        // The remainder is below 2^32, so its shift fits. For 1 / 0.75, whole is 1 and the rest of
        // 0.25 gives a fraction of 0.333.
        const uint64_t whole = ma / b.fraction;
        if (whole > 0xffff) return Maximum(sign);
        const uint64_t rest = ma % b.fraction;
        const uint64_t frac = (rest << 32) / b.fraction;
        return FromMagnitude(sign, (whole << 32) | (frac & 0xffffffffu));
    }
    // Keep these as float: wider arithmetic changes the low bits of the result. 1 / 3 gives the
    // fraction 1431655808, where exact truncation would give 1431655765.
    const float fa = static_cast<float>(ma);
    const float fb = static_cast<float>(b.Magnitude());
    const float q = fa / fb * 4294967296.0f;
    // The limit is 2^48. Rounding to float can reach it even with a divisor of 1:
    // FXFixedConst::Maximum / 1 rounds up to 2^48 and would be masked to 0 without this test.
    if (!(q < 281474976710656.0f)) return Maximum(sign);
    return FromMagnitude(sign, static_cast<uint64_t>(q));
}

FXFixed FXFixed::Shift(const FXFixed& a, int n)
{
    const uint64_t m = a.Magnitude();
    // C++ leaves a shift of a 64-bit value by 64 or more undefined, so such counts return zero
    // early.
    if (n >= 64 || n <= -64) return FromMagnitude(a.sign, 0);
    return FromMagnitude(a.sign, n >= 0 ? m >> n : m << -n);
}

FXFixed FXFixedTanCore(const FXFixed& x, int32_t& quadrant)
{
    using namespace FXFixedConst;
    // n = x x 2/pi rounded half away from zero.
    FXFixed scaled = FXFixed::Product(x, TwoOverPi);
    // The half takes the sign of x because the integer part is then cut off toward zero: x = 2
    // gives 1.273 + 0.5 and n = 1, x = -2 gives n = -1.
    scaled = FXFixed::Add(scaled, x.sign < 0 ? MinusHalf : Half);
    const int32_t n = scaled.sign * static_cast<int32_t>(scaled.integer);
    quadrant = n;
    const FXFixed fn = FXFixed::FromInt(n);
    // ReductionStep has only 11 fraction bits, so its product with n loses nothing to truncation.
    // For x = 2, r is 2 - 1.570800781 + 0.000000445 = 0.429199664.
    FXFixed r = FXFixed::Sub(x, FXFixed::Product(fn, ReductionStep));
    r = FXFixed::Add(r, FXFixed::Product(fn, ReductionCorrection));
    // tan r = r / (1 - r^2 / (3 - r^2 / (5 - r^2 / (7 - r^2 / 9)))).
    const FXFixed r2 = FXFixed::Product(r, r);
    FXFixed t = FXFixed::FromInt(9);
    // Evaluated from the innermost term outward. With r2 = 0.184212, t goes 9, 6.97953, 4.97361,
    // 2.96296, 0.93783. The loop's divisors all exceed 1 and so take the single-precision path of
    // Divide.
    for (int32_t odd = 7; odd >= 1; odd -= 2)
        t = FXFixed::Sub(FXFixed::FromInt(odd), FXFixed::Divide(r2, t));
    // Any nonzero r2 leaves t below 1, so this last division uses the integer path. The example
    // ends at 0.429200 / 0.937828 = 0.45765.
    return FXFixed::Divide(r, t);
}

FXFixed FXFixedTan(const FXFixed& x)
{
    int32_t n = 0;
    const FXFixed t = FXFixedTanCore(x, n);
    // An odd count means x lies a quarter turn from the reduced argument, where tan x = -1 / tan
    // r: x = 2 gives -1 / 0.45765 = -2.185. The remainder is -1 for negative odd n, hence the
    // comparison with 0.
    if (n % 2 == 0) return t;
    // At the pole the result is the positive maximum; the division and Negate below would make it
    // negative.
    if (t.IsZero()) return FXFixedConst::Maximum;
    return FXFixed::Negate(FXFixed::Divide(FXFixedConst::One, t));
}

// The sign of gain is ignored and the result is at least 1, so telling boost from cut is left to
// the caller. Both 6 and -6 (3 dB) give 1.412537544.
FXFixed FXGainFactor(int32_t gain)
{
    const Billionths& b = kGainFactor[TableIndex(gain)];
    return FXFixed::FromBillionths(1, b.integer, b.billionths);
}

// The reciprocal square root of FXGainFactor for the same gain: 6 gives 0.841395141, which is 1 /
// sqrt(1.412537544).
FXFixed FXGainRootFactor(int32_t gain)
{
    const Billionths& b = kGainRootFactor[TableIndex(gain)];
    return FXFixed::FromBillionths(1, b.integer, b.billionths);
}

FXFixed FXSemitoneFactor(int32_t semitones)
{
    const int32_t k = TableIndex(semitones);
    // This return also keeps k - 13 from going negative; the clamp to 36 bounds it at 23, the last
    // entry. 24 semitones, up or down, read entry 11 and give 2.0.
    if (k <= 12) return FXFixedConst::One;
    const Billionths& b = kSemitoneAbove12[k - 13];
    return FXFixed::FromBillionths(1, b.integer, b.billionths);
}
