// The pitch value of a small cent offset, as the detune and pitch-shift
// programs take it: a 42-entry table of 10-cent steps from -200 to +200
// cents (the last entry pads the interpolation at +200 and is only ever
// multiplied by 0), linearly interpolated between steps and scaled by 1/40.
#pragma once

#include <cstdint>

constexpr int32_t FXDetunePitchSteps = 42;
extern const int16_t FXDetunePitchTable[FXDetunePitchSteps];

// p(c): x = c + 200 limited to 0..400, i = x / 10, f = x % 10,
// p = ((10 - f) x T[i] + f x T[i + 1]) / 40, truncated toward zero.
int32_t FXDetunePitch(int32_t cents);

// The cent coefficient of the pitch modulator (Pitch Shift Mod.): the same
// table in 65536ths, x = c + 200 limited to 0..400, i = x / 10, f = x % 10,
// ((10 - f) x T[i] x 65536 + f x T[i + 1] x 65536) / 20 in double precision,
// truncated toward zero. The padding entry keeps +200 cents inside the table.
int32_t FXPitchModCents(int32_t cents);
