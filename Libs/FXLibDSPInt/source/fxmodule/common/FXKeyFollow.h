// The key-following oscillators of the sub oscillator and the ring
// modulator: a DSP oscillator whose rate word is its phase increment per
// sample at 48 kHz as a fraction of 2^32, tuned to the played note (from
// modulation source 5, "Note Numbr").
#pragma once

#include <cstdint>

// The increments of notes 120 to 131 (note 69 = 440 Hz, equal temperament),
// each truncated to a multiple of 65536.
extern const int32_t FXNoteIncrementTable[12];
// 1024 >> k for k = 0..10: the octave divisors of notes 0 to 131.
extern const int32_t FXOctaveDivisorTable[11];

// The rate of note n (0..128, held there) moved by a fine value h
// (-100..100, hundredths of the way to the next note up, or down for
// negative values; note 0 has no note below and stays), in double
// precision, truncated.
int32_t FXKeyFollowRate(int32_t note, int32_t fine);
