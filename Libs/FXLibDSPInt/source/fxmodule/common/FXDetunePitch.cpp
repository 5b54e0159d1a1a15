// The pitch value of a small cent offset.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDetunePitch.h"

#include <algorithm>

// clang-format off
const int16_t FXDetunePitchTable[FXDetunePitchSteps] = {
    1787,  1704,  1618,  1535,  1447,  1359,  1274,  1185,  1099,  1010,  919,
    832,   740,   652,   559,   466,   376,   282,   191,   95,    0,     -92,
    -189,  -283,  -381,  -480,  -575,  -675,  -771,  -872,  -974,  -1072, -1175,
    -1274, -1378, -1482, -1583, -1689, -1791, -1898, -2002, 0};
// clang-format on

int32_t FXDetunePitch(int32_t cents)
{
    // The sum is taken in 64 bits so that cents near INT32_MAX cannot overflow before the clamp.
    const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{cents} + 200, 0, 400));
    const int32_t i = x / 10;
    const int32_t f = x % 10;
    // At +200 cents x is 400, so i is 40 and f is 0, and i + 1 still lies inside the table. For 5
    // cents x is 205: (5 x 0 + 5 x -92) / 40 = -11.5, which truncates to -11.
    return ((10 - f) * FXDetunePitchTable[i] + f * FXDetunePitchTable[i + 1]) / 40;
}

int32_t FXPitchModCents(int32_t cents)
{
    constexpr double kScale = 65536.0;
    const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{cents} + 200, 0, 400));
    const int32_t i = x / 10;
    const int32_t f = x % 10;
    const double sum =
        (10 - f) * (FXDetunePitchTable[i] * kScale) + f * (FXDetunePitchTable[i + 1] * kScale);
    // The same 5 cents give -460 x 65536 / 20 = -1507328.
    return static_cast<int32_t>(sum / 20);
}
