// Constant tables of the bass amp, bass cabinet, tube and mic cores.
//
// Values the effect programs fix are written out as given. The filter rows
// that are not known beyond their shape (the bass amp's bass, treble,
// middle and middle-range rows, the bass cabinets' per-type sections s1 and
// s2 of writer A and s4-s6 of every type, and the mic responses and
// position rows) are filled by one rule: every section is flat, a
// pass-through whose first word is 0x7fffff and whose other words are 0 (a
// mic response is a unit impulse), so that a unit sounds unfiltered rather
// than wrong. The tube stage's coefficient tables follow their formulas
// (see FXBassTube.cpp).
#include "Libs/FXLibDSPInt/FXBassTube.h"

namespace {

constexpr int32_t kUnity24 = 0x7fffff;

template <size_t N>
constexpr void FlatSection(int32_t (&section)[N])
{
    section[0] = kUnity24;
    for (size_t i = 1; i < N; ++i) section[i] = 0;
}

constexpr FXBassAmpData BuildBassAmp()
{
    FXBassAmpData data{
        {0x41f083e1, 0x20004001, 0x20004001, 0x20004001, 0x20004001, 0x20004001, 0x20004001},
        {0x5fffbffd, 0x40007fff, 0x7fffffff, 0x7fffffff, 0x40007fff, 0x68b9d173, 0x7554eaa9},
        {},
        {},
        {},
        {},
        {},
    };
    for (int32_t t = 0; t < FXBassAmpTypeCount; ++t) {
        for (int32_t half = 0; half < 2; ++half) {
            FlatSection(data.bass[t][half]);
            FlatSection(data.treble[t][half]);
            for (int32_t r = 0; r < FXBassAmpRanges; ++r) FlatSection(data.middle[t][half][r]);
        }
        data.middleRange[t][0] = kUnity24;
        data.middleRange[t][5] = kUnity24;
    }
    for (int32_t r = 0; r < FXBassAmpRanges; ++r) FlatSection(data.classicRange[r]);
    return data;
}

constexpr FXBassCabinetData BuildBassCabinets()
{
    FXBassCabinetData data{
        {0x2d935b26, 0x1b6536d0, 0x336466c6, 0x25d14ba1, 0x2e8b5d15, 0x25d14ba1, 0x307c60f9,
         0x26c94d91, 0x40008002, 0x26c94d91, 0x20004001, 0x20004001},
        {FXWriteBassCabinetFiltersA, FXWriteBassCabinetFiltersA, FXWriteBassCabinetFiltersA,
         FXWriteBassCabinetFiltersB, FXWriteBassCabinetFiltersC, FXWriteBassCabinetFiltersC,
         FXWriteBassCabinetFiltersC, FXWriteBassCabinetFiltersD, FXWriteBassCabinetFiltersE,
         FXWriteBassCabinetFiltersD, FXWriteBassCabinetFiltersD, FXWriteBassCabinetFiltersC},
        {},
        {},
    };
    for (int32_t c = 0; c < FXBassCabinetCount; ++c) {
        for (auto& table : data.writerA) FlatSection(table[c]);
        for (auto& table : data.shared) FlatSection(table[c]);
    }
    return data;
}

constexpr FXMicData BuildMics()
{
    FXMicData data{};
    for (int32_t t = 0; t < FXMicTypeCount; ++t) {
        FlatSection(data.response[t]);
        for (int32_t p = 0; p < FXMicPositionCount; ++p) {
            data.position[t][p][0] = kUnity24;  // words 0-2: a flat first-order section
            data.position[t][p][3] = kUnity24;  // words 3-7: a flat biquad
        }
    }
    return data;
}

}  // namespace

extern constexpr FXBassAmpData FXBassAmpTables = BuildBassAmp();
const char* const FXBassAmpNames[FXBassAmpTypeCount] = {
    "LA STUDIO", "JAZZ COMBO", "GOLD PANEL", "SCOOPED", "VALVE2", "VALVE", "CLASSIC",
};

extern constexpr FXBassCabinetData FXBassCabinetTables = BuildBassCabinets();
// clang-format off
const char* const FXBassCabinetNames[FXBassCabinetCount] = {
    "COAST - 4x10",  "NOVA - 4x10",     "FORGE - 4x10", "ELDER - 8x10",
    "ISLE - 4x12",   "BOOTH - 1x15",    "SWING - 1x15", "ZEB RT90 - 2x15",
    "WEST - 2x15",   "ISLE - 4x15",     "COAST - 1x18", "DUO - 1x12 & 1x18",
};
// clang-format on

const int32_t FXTubeLowCutHz[FXTubeLowCutSteps] = {
    0,    21,   22,   23,   25,   26,   28,   29,   31,   33,   35,   37,   39,   42,   44,
    47,   50,   53,   56,   59,   63,   66,   70,   74,   79,   83,   88,   94,   99,   105,
    111,  118,  125,  132,  140,  149,  157,  167,  177,  187,  198,  210,  223,  236,  250,
    265,  281,  297,  315,  334,  354,  375,  397,  420,  445,  472,  500,  530,  561,  595,
    630,  667,  707,  749,  794,  841,  891,  944,  1000, 1050, 1120, 1180, 1260, 1330, 1410,
    1490, 1580, 1680, 1780, 1880, 2000, 2110, 2240, 2370, 2520, 2670, 2820, 2990, 3170, 3360,
    3560, 3770, 4000, 4230, 4490, 4750, 5040, 5330, 5650, 5990, 6350, 6720, 7120, 7550, 8000,
};

// clang-format off
const int32_t FXTubeHighCutHz[FXTubeHighCutSteps] = {
    53,    56,    59,    63,    66,    70,    74,    79,    83,    88,    94,    99,
    105,   111,   118,   125,   132,   140,   149,   157,   167,   177,   187,   198,
    210,   223,   236,   250,   265,   281,   297,   315,   334,   354,   375,   397,
    420,   445,   472,   500,   530,   561,   595,   630,   667,   707,   749,   794,
    841,   891,   944,   1000,  1100,  1200,  1300,  1400,  1500,  1600,  1700,  1800,
    2000,  2100,  2200,  2300,  2500,  2600,  2800,  2900,  3100,  3300,  3500,  3700,
    4000,  4200,  4400,  4700,  5000,  5300,  5600,  5900,  6300,  6700,  7100,  7500,
    8000,  8400,  8900,  9500,  10000, 10600, 11300, 11900, 12600, 13400, 14200, 15100,
    16000, 17000, 18000, 19000, 20000, 0,
};
// clang-format on

extern constexpr FXMicData FXMicTables = BuildMics();
// clang-format off
const char* const FXMicTypeNames[FXMicTypeCount] = {
    "Vintage Dynamic", "Multi Condenser", "Percussion Condenser",
    "Drums Dynamic",   "Vocal Dynamic",   "Multi Dynamic",
    "Vocal Condenser", "Vocal Tube",      "Kick Dynamic",
};
// clang-format on
const char* const FXMicPositionNames[FXMicPositionCount] = {"Close", "On", "Off", "Far"};
