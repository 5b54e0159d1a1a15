// The chained effects (types 77 to 107) as their coefficient maps give them:
// each member's chain Wet/Dry, Src, Amt and Routing with its texts, the text
// of Output Mode 1, the program entry its setup moves, its sections (kind,
// base word, first band word, option, the member's parameters in the recipe's
// order) and the words its modulation callback writes, in order, when every
// Src of the member follows one source.
//
// Kinds: E four-band EQ (base: trim word; option: trim divisor), C
// compressor, Q pre-EQ, L limiter, X exciter, W wah, A amplifier simulation,
// O overdrive, F chorus/flanger, P phaser, M multitap delay (option: typed
// text scale), D decimator, T tremolo, V a section's own wet level. A
// parameter the member lacks is -1.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/FXLibDSPInt/FXModuleHarness.h"

namespace fxtest {

// v x 0x7fffffff / 100.
inline int32_t ChainPercent(int64_t v) { return static_cast<int32_t>(v * 0x7fffffff / 100); }

// Band type (output shift) of EQ band k (0..3) at cutoff step c: bands 1 and
// 2 fixed, bands 3 and 4 by their frequency.
inline int32_t ChainBandType(int32_t band, int32_t c)
{
    if (band == 0) return 1;
    if (band == 1) return 3;
    const int32_t hz = (c + (band == 2 ? 3 : 5)) * 100;
    return hz < 1200 ? 1 : hz < 4900 ? 2 : 3;
}

struct ChainSection {
    char kind;
    int32_t base;
    int32_t bandWord;
    int32_t option;
    std::vector<int32_t> params;
};

struct ChainMember {
    int32_t type;
    int32_t wetDry, src, amt, routing;
    const char* routing0;
    const char* routing1;
    const char* inverted;
    int32_t setupEntry;
    std::vector<ChainSection> sections;
    std::vector<int32_t> modulationWords;
};

inline const std::vector<ChainMember>& ChainMembers()
{
    // clang-format off
    static const std::vector<ChainMember> members = {
    {77, 15, 16, 17, -1, nullptr, nullptr, nullptr, -1,
     {{'E', 2, 4, 200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {'X', 31, 0, 0, {13, 14}}},
     {1}},
    {78, 21, 22, 23, 20, "P4EQ -> Wah", "Wah -> P4EQ", nullptr, -1,
     {{'E', 4, 5, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {'W', 28, 0, 0, {13, 14, 15, 16, 17, 18, 19, 24, 25, 26}}},
     {29, 1, 37}},
    {79, 20, 21, 22, -1, nullptr, nullptr, "Wet Invert:", -1,
     {{'E', 2, 3, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {'F', 23, 0, 0, {13, 14, 15, 16, 17, 18, 19, 23, 24}}},
     {1, 36, 38}},
    {80, 20, 21, 22, -1, nullptr, nullptr, "Wet Invert:", -1,
     {{'E', 2, 3, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {'P', 23, 0, 0, {13, 14, 15, 16, 17, 18, 19, 23, 24}}},
     {1, 30, 32}},
    {81, 19, 20, 21, -1, nullptr, nullptr, nullptr, -1,
     {{'E', 3, 4, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {'M', 24, 0, 1000, {13, 14, 15, 16, 17, 18, 22, 23}}},
     {1, 24, 25}},
    {82, 11, 12, 13, 10, "Comp -> Wah", "Wah -> Comp", nullptr, -1,
     {{'C', 13, 0, 0, {0, 1, 2}}, {'Q', 4, 0, 0, {14, 15, 16}}, {'W', 20, 0, 0, {3, 4, 5, 6, 7, 8, 9, 17, 18, 19}}},
     {21, 1, 29}},
    {83, 5, 6, 7, 4, "Comp -> Amp", "Amp -> Comp", nullptr, -1,
     {{'C', 13, 0, 0, {0, 1, 2}}, {'Q', 4, 0, 0, {8, 9, 10}}, {'A', 17, 0, 0, {3}}},
     {1}},
    {84, 15, 16, 17, 14, "Comp -> OD/HG", "OD/HG -> Comp", nullptr, -1,
     {{'C', 13, 0, 0, {0, 1, 2}}, {'O', 23, 0, 0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19}}, {'V', 18, 0, 0, {20, 21, 22}}},
     {17, 1, 18}},
    {85, 17, 18, 19, 16, "Comp -> P4EQ", "P4EQ -> Comp", nullptr, -1,
     {{'C', 13, 0, 0, {0, 1, 2}}, {'E', 17, 18, 100, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}},
     {1}},
    {86, 11, 12, 13, 10, "Comp -> Flanger", "Flanger -> Comp", "Wet Invert:", -1,
     {{'C', 13, 0, 0, {0, 1, 2}}, {'Q', 4, 0, 0, {14, 15, 16}}, {'F', 17, 0, 0, {3, 4, 5, 6, 7, 8, 9, 17, 18}}},
     {1, 30, 32}},
    {87, 11, 12, 13, 10, "Comp -> Phaser", "Phaser -> Comp", "Wet Invert:", -1,
     {{'C', 13, 0, 0, {0, 1, 2}}, {'Q', 4, 0, 0, {14, 15, 16}}, {'P', 17, 0, 0, {3, 4, 5, 6, 7, 8, 9, 17, 18}}},
     {1, 24, 26}},
    {88, 10, 11, 12, 9, "Comp -> Mt.Delay", "Mt.Delay -> Comp", nullptr, -1,
     {{'C', 13, 0, 0, {0, 1, 2}}, {'Q', 4, 0, 0, {13, 14, 15}}, {'M', 17, 0, 0, {3, 4, 5, 6, 7, 8, 16, 17}}},
     {1, 17, 18}},
    {89, 19, 20, 21, 18, "Limiter -> P4EQ", "P4EQ -> Limiter", nullptr, -1,
     {{'L', 7, 0, 0, {0, 1, 2, 3, 4}}, {'E', 12, 13, 100, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}},
     {1}},
    {90, 13, 14, 15, 12, "Limiter -> Flanger", "Flanger -> Limiter", "Wet Inv.", -1,
     {{'L', 7, 0, 0, {0, 1, 2, 3, 4}}, {'F', 12, 0, 0, {5, 6, 7, 8, 9, 10, 11, 19, 20}}, {'Q', 17, 0, 0, {16, 17, 18}}},
     {1, 25, 27}},
    {91, 13, 14, 15, 12, "Limiter -> Phaser", "Phaser -> Limiter", "Wet Invert:", -1,
     {{'L', 7, 0, 0, {0, 1, 2, 3, 4}}, {'P', 12, 0, 0, {5, 6, 7, 8, 9, 10, 11, 16, 17}}},
     {1, 19, 21}},
    {92, 12, 13, 14, 11, "Limiter -> Mt.Delay", "Mt.Delay -> Limiter", nullptr, -1,
     {{'L', 7, 0, 0, {0, 1, 2, 3, 4}}, {'M', 12, 0, 0, {5, 6, 7, 8, 9, 10, 15, 16}}},
     {1, 12, 13}},
    {93, 6, 7, 8, 5, "Exciter -> Comp", "Comp -> Exciter", nullptr, -1,
     {{'X', 11, 0, 0, {0, 1}}, {'Q', 4, 0, 0, {9, 10, 11}}, {'C', 22, 0, 0, {2, 3, 4}}},
     {1}},
    {94, 8, 9, 10, 7, "Exciter -> Limiter", "Limiter -> Exciter", nullptr, -1,
     {{'X', 11, 0, 0, {0, 1}}, {'Q', 4, 0, 0, {11, 12, 13}}, {'L', 16, 0, 0, {2, 3, 4, 5, 6}}},
     {1}},
    {95, 9, 10, 11, -1, nullptr, nullptr, "Wet Invert", -1,
     {{'X', 9, 0, 0, {0, 1}}, {'Q', 2, 0, 0, {12, 13, 14}}, {'F', 11, 0, 0, {2, 3, 4, 5, 6, 7, 8, 15, 16}}},
     {1, 24, 26}},
    {96, 9, 10, 11, -1, nullptr, nullptr, "Wet Invert", -1,
     {{'X', 9, 0, 0, {0, 1}}, {'Q', 2, 0, 0, {12, 13, 14}}, {'P', 11, 0, 0, {2, 3, 4, 5, 6, 7, 8, 15, 16}}},
     {1, 18, 20}},
    {97, 8, 9, 10, -1, nullptr, nullptr, nullptr, -1,
     {{'X', 10, 0, 0, {0, 1}}, {'Q', 3, 0, 0, {11, 12, 13}}, {'M', 12, 0, 0, {2, 3, 4, 5, 6, 7, 14, 15}}},
     {1, 12, 13}},
    {98, 13, 14, 15, 12, "OD/HG -> Amp", "Amp -> OD/HG", nullptr, -1,
     {{'O', 10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17}}, {'A', 27, 0, 0, {11}}},
     {4, 1}},
    {99, 19, 20, 21, 18, "OD/HG -> Flanger", "Flanger -> OD/HG", "Wet Inv.", -1,
     {{'O', 10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22, 23}}, {'F', 27, 0, 0, {11, 12, 13, 14, 15, 16, 17, 24, 25}}},
     {4, 1, 40, 42}},
    {100, 19, 20, 21, 18, "OD/HG -> Phaser", "Phaser -> OD/HG", "Wet Inv.", -1,
     {{'O', 10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22, 23}}, {'P', 27, 0, 0, {11, 12, 13, 14, 15, 16, 17, 24, 25}}},
     {4, 1, 34, 36}},
    {101, 17, 18, 19, -1, nullptr, nullptr, nullptr, -1,
     {{'O', 9, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21}}, {'M', 26, 0, 0, {11, 12, 13, 14, 15, 16, 22, 23}}},
     {3, 1, 26, 27}},
    {102, 9, 10, 11, 8, "Wah -> Amp", "Amp -> Wah", nullptr, -1,
     {{'W', 7, 0, 0, {0, 1, 2, 3, 4, 5, 6, 12, 13, 14}}, {'A', 17, 0, 0, {7}}},
     {8, 1, 16}},
    {103, 7, 8, 9, 6, "Decimator -> Amp", "Amp -> Decimator", nullptr, 92,
     {{'D', 4, 0, 0, {0, 1, 2, 3, 4}}, {'A', 10, 0, 0, {5}}},
     {1}},
    {104, 9, 10, 11, 8, "Decimator -> Comp", "Comp -> Decimator", nullptr, 91,
     {{'D', 4, 0, 0, {0, 1, 2, 3, 4}}, {'C', 19, 0, 0, {5, 6, 7}}},
     {1}},
    {105, 5, 6, 7, -1, nullptr, nullptr, nullptr, 105,
     {{'A', 2, 0, 0, {0}}, {'T', 34, 0, 0, {1, 2, 3, 4}}},
     {1}},
    {106, 12, 13, 14, -1, nullptr, nullptr, nullptr, -1,
     {{'F', 3, 0, 0, {0, 1, 2, 3, 4, 5, -1, -1, -1}}, {'Q', 8, 0, 0, {15, 16, 17}}, {'M', 19, 0, 0, {6, 7, 8, 9, 10, 11, 18, 19}}},
     {1, 19, 20}},
    {107, 13, 14, 15, -1, nullptr, nullptr, "Wet Invert", -1,
     {{'P', 2, 0, 0, {0, 1, 2, 3, 4, 5, -1, -1, -1}}, {'F', 12, 0, 0, {6, 7, 8, 9, 10, 11, 12, 19, 20}}, {'Q', 17, 0, 0, {16, 17, 18}}},
     {1, 25, 27}},
    };
    // clang-format on
    return members;
}

}  // namespace fxtest
