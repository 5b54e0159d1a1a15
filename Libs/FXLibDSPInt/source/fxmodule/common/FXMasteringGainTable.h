// The gains and release coefficients of the mastering limiter.
//
// Entries 0..300: the Q31 gains of 0.0 to -30.0 dB in 0.1 dB steps, entry i
// = 0x7fffffff x 10^(-i/200) rounded to nearest (0, 10, 100, 200 and 300
// hold the instrument's own values). Entry 301: 0. Entries 302..582: the
// release coefficients of the Release values 10..290 (entry v + 292).
#pragma once

#include <cstdint>

constexpr int32_t FXMasteringGainCount = 583;
constexpr int32_t FXMasteringReleaseBase = 292;  // entry of Release value v: v + 292
extern const int32_t FXMasteringGainTable[FXMasteringGainCount];
