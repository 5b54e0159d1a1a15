// The fixed-point number of the filter designers and the pitch-coefficient
// function, its operations, constants and value tables.
//
// FXFixed holds a sign (+1 or -1; zero is +1), a 16-bit integer part and a
// 32-bit fraction in units of 2^-32: value = sign x (integer + fraction / 2^32),
// a 48-bit unsigned magnitude. Products keep bits 32-79 of the 96-bit product
// of the magnitudes; a division by a number below 1 is exact in 64-bit
// integers, a division by a number of 1 or more runs in single precision, as
// on the instrument. Constants are written as (integer, billionths): the
// fraction is billionths x 2^32 / 10^9, truncated.
#pragma once

#include <cstdint>

struct FXFixed {
    int16_t sign = 1;
    uint16_t integer = 0;
    uint32_t fraction = 0;

    static constexpr uint64_t MagnitudeMask = (uint64_t{1} << 48) - 1;

    // The 48-bit magnitude in units of 2^-32.
    constexpr uint64_t Magnitude() const { return (uint64_t{integer} << 32) | fraction; }
    // A number from a sign and a magnitude (bits beyond 48 are lost); zero is
    // always positive.
    static constexpr FXFixed FromMagnitude(int sign, uint64_t magnitude)
    {
        magnitude &= MagnitudeMask;
        FXFixed r;
        r.sign = (magnitude == 0 || sign >= 0) ? int16_t{1} : int16_t{-1};
        r.integer = static_cast<uint16_t>(magnitude >> 32);
        r.fraction = static_cast<uint32_t>(magnitude);
        return r;
    }
    // integer + billionths / 10^9 (the fraction truncated).
    static constexpr FXFixed FromBillionths(int sign, uint32_t integerPart, uint32_t billionths)
    {
        return FromMagnitude(sign, (uint64_t{integerPart} << 32) |
                                       ((uint64_t{billionths} << 32) / 1000000000u));
    }
    static constexpr FXFixed FromInt(int32_t n)
    {
        const uint64_t m = n < 0 ? uint64_t(-int64_t{n}) : uint64_t(n);
        return FromMagnitude(n < 0 ? -1 : 1, m << 32);
    }
    bool IsZero() const { return integer == 0 && fraction == 0; }
    // The value as a double (tests and diagnostics only).
    double ToDouble() const { return sign * (static_cast<double>(Magnitude()) / 4294967296.0); }

    static FXFixed AddOne(const FXFixed& a);
    static FXFixed OneMinus(const FXFixed& a);
    static FXFixed AddInt(const FXFixed& a, int32_t n);
    static FXFixed Negate(const FXFixed& a);
    // sign(a) x (abs(a) - m): moves a toward zero; past zero the sign flips.
    static FXFixed SubMagnitude(const FXFixed& a, uint16_t integerPart, uint32_t fractionPart);
    // sign(a) x abs(a) + sign(b) x abs(b) (meant for numbers of like signs).
    static FXFixed AddMagnitude(const FXFixed& a, const FXFixed& b);
    // a + b and a - b, through AddMagnitude or SubMagnitude by the signs.
    static FXFixed Add(const FXFixed& a, const FXFixed& b);
    static FXFixed Sub(const FXFixed& a, const FXFixed& b);
    static FXFixed Product(const FXFixed& a, const FXFixed& b);
    // a / b. A divisor of zero (never formed by the designers) gives the
    // maximum with the sign of a; an integer part beyond 16 bits saturates.
    static FXFixed Divide(const FXFixed& a, const FXFixed& b);
    static FXFixed Quotient(const FXFixed& a, const FXFixed& b) { return Divide(a, b); }
    // Magnitude shifted right by n bits (left by -n); bits beyond 48 are lost.
    static FXFixed Shift(const FXFixed& a, int n);
};

// Constants of the designers.
namespace FXFixedConst {
constexpr FXFixed SampleRate = FXFixed::FromInt(48000);
constexpr FXFixed OneOverFs = FXFixed::FromBillionths(1, 0, 20833);
constexpr FXFixed TwoOverFs = FXFixed::FromBillionths(1, 0, 41667);
constexpr FXFixed TwoPiOverFs = FXFixed::FromBillionths(1, 0, 130900);
constexpr FXFixed HalfPi = FXFixed::FromBillionths(1, 1, 570796327);
constexpr FXFixed TanLimit = FXFixed::FromBillionths(1, 76, 390008680);
constexpr FXFixed Pi = FXFixed::FromBillionths(1, 3, 141592654);
constexpr FXFixed TwoOverPi = FXFixed::FromBillionths(1, 0, 636619772);
constexpr FXFixed Half = FXFixed::FromBillionths(1, 0, 500000000);
constexpr FXFixed MinusHalf = FXFixed::FromBillionths(-1, 0, 500000000);
// 3217/2048, exact: the first part of pi/2 in the tangent's range reduction.
constexpr FXFixed ReductionStep = FXFixed::FromMagnitude(1, (uint64_t{3217} << 32) / 2048);
// The second part, added back per quadrant: 445 billionths, the instrument's
// value. The exact remainder 3217/2048 - pi/2 is about 4.4544e-6, so each
// quadrant leaves about 4.01e-6 in the reduced argument and the tangent's pole
// lies at 3217/2048 - 0.000000445 = 1.570800336 instead of pi/2. Kept as it
// is: the coefficient words the instrument expects are computed with it.
constexpr FXFixed ReductionCorrection = FXFixed::FromBillionths(1, 0, 445);
constexpr FXFixed Maximum = FXFixed::FromBillionths(1, 65535, 999999999);
constexpr FXFixed One = FXFixed::FromInt(1);
}  // namespace FXFixedConst

// tan(x) by range reduction and a Lambert continued fraction.
FXFixed FXFixedTan(const FXFixed& x);
// Steps 1-3 of the tangent: the continued-fraction value of the reduced
// argument and the quadrant count.
FXFixed FXFixedTanCore(const FXFixed& x, int32_t& quadrant);

// 10^(i/40), i = abs(gain in half-dB steps) clamped to 36.
FXFixed FXGainFactor(int32_t gain);
// 10^(-i/80), the same index.
FXFixed FXGainRootFactor(int32_t gain);
// 1.0 for abs(k) <= 12, else 2^((abs(k) - 12) / 12); abs(k) clamped to 36.
FXFixed FXSemitoneFactor(int32_t semitones);
