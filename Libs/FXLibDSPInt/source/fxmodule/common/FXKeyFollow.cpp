// The key-following oscillator rate.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXKeyFollow.h"

#include <algorithm>
#include <cmath>

// Turns a note and a fine offset into an oscillator rate by scaling top-octave increments down by
// octave and blending two neighbouring notes linearly.
const int32_t FXNoteIncrementTable[12] = {
    749076480,  793640960,  840826880,  890830848,  943783936,  999948288,
    1059389440, 1122369536, 1189085184, 1259798528, 1334706176, 1414135808,
};

const int32_t FXOctaveDivisorTable[11] = {1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1};

int32_t FXKeyFollowRate(int32_t note, int32_t fine)
{
    const int32_t n = std::clamp(note, 0, 128);
    int32_t h = fine;
    int32_t m;
    if (h >= 1) {
        m = n + 1;
    } else {
        h = -h;
        m = std::max(n - 1, 0);
    }
    // Note 69 with fine 50 blends 1259798528 / 32 and 1334706176 / 32 half and half, giving
    // 40539136. Note 128 reaches up to 129, still octave index 10.
    const double rate =
        static_cast<double>(FXNoteIncrementTable[n % 12]) * (100 - h) / 100 /
            FXOctaveDivisorTable[n / 12] +
        static_cast<double>(FXNoteIncrementTable[m % 12]) * h / 100 / FXOctaveDivisorTable[m / 12];
    return static_cast<int32_t>(std::trunc(rate));
}
