// The own tables of "BassTubeAmp+Cab." (effect type 159), by its amp type
// t = 0..2 ("BOOTH CUBE", "ZEB RT90", "ISLE REGAL").
//
// Type 0 takes its tone words from two rows per control (below 50, and 50
// or more); types 1 and 2 from a bass curve of 101 words, a middle pair and
// one treble row. Rows of three are written in the order r[2], r[0], r[1].
#pragma once

#include <cstdint>

constexpr int32_t FXBassTubeAmpTypeCount = 3;
constexpr int32_t FXBassTubeFilterWords = 20;

struct FXBassTubeData {
    int32_t driveShift[FXBassTubeAmpTypeCount];
    int32_t word1[FXBassTubeAmpTypeCount];
    int32_t word16[FXBassTubeAmpTypeCount];
    int32_t filters[FXBassTubeAmpTypeCount][FXBassTubeFilterWords];
    // Type 0: row 0 below 50, row 1 from 50.
    int32_t bass0[2][3];
    int32_t middle0[2][5];
    int32_t treble0[2][3];
    // Types 1 and 2 (index t - 1).
    int32_t bassCurve[2][101];
    int32_t middlePair[2][2];
    int32_t treble[2][3];
};
extern const FXBassTubeData FXBassTubeTables;
extern const char* const FXBassTubeAmpNames[FXBassTubeAmpTypeCount];
