// EQ and filter coefficient designers: frequency grids, the peaking and
// shelving designs in FXFixed arithmetic, and the writers that put their
// coefficients into a unit's coefficient image.
//
// A design yields five coefficients of one biquad section
//   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)
// in the order c1 = b0, c2 = b1, c3 = b2, c4 = -a1, c5 = -a2. Each is divided
// by 2^shift and kept as a pair: the main word, a 24-bit Q23 value (bits 8-31
// of the Q31 fraction, held in 24 bits), and the extension word, the low 8
// bits of the Q31 fraction moved to bits 15-22. A writer sign-extends both
// from 24 bits and shifts them left by the output shift again, so a written
// main word equals c x 2^23 to 24 bits.
//
// Frequency grids: grid 0-3 are the parametric EQ's band scales (band 1:
// (v + 2) x 10 Hz, 0..98; band 2: (v + 5) x 10 Hz, 0..995; band 3: (v + 3) x
// 100 Hz, 0..97; band 4: (v + 5) x 100 Hz, 0..195), grid 6 the overdrive's
// mid-1 scale (entry = step - 1: 300 Hz .. 10 kHz), grid 7 its mid-2 scale
// (500 Hz .. 20 kHz), grid 10 the O-Verb's band scale (0..320: 200 Hz ..
// 20 kHz), grids 11-22 the graphic EQ's twelve band sets. Other
// grid numbers (0-24) are not defined here yet: a writer given one, or an
// entry outside its grid, writes nothing.
//
// Grids 8 and 9 are the side-chain band scales of the limiter and the gate
// (entry = step - 1; see BuildGrids).
//
// Every writer's words form one batch of the image: a batch is opened when
// none is open, and unless the image holds its batch it is closed and the
// dirty range sent in one transfer.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXFixed.h"

constexpr int32_t FXFilterSampleRate = 48000;
constexpr int32_t FXGridCount = 25;

// Entry of a frequency grid: the frequency in Hz in bits 0-14 (bit 15 set
// above fs/4), the tangent-table index (frequency / 10) and, above fs/4, the
// index past 1200 of the 100-Hz steps from 12 kHz.
struct FXGridEntry {
    uint16_t frequency;
    uint16_t tangentIndex;
    uint16_t highIndex;
};
constexpr uint16_t FXGridAboveQuarter = 0x8000;

// Number of entries of a grid (0 for a grid not defined).
int32_t FXGridSize(int32_t grid);
// False for an unknown grid or an entry outside it.
[[nodiscard]] bool FXGridLookup(int32_t grid, int32_t index, FXGridEntry& entry);
// The frequency in Hz of an entry (0 when there is none).
int32_t FXGridFrequency(int32_t grid, int32_t index);
// tan(pi f / fs) of the entry's frequency.
FXFixed FXGridTangent(int32_t grid, int32_t index);
// cos(2 pi f / fs), negative above fs/4.
FXFixed FXGridCosine(int32_t grid, int32_t index);

// One coefficient as the DSP takes it.
struct FXCoefPair {
    int32_t extension = 0;
    int32_t main = 0;
};

// A peaking band design.
struct FXFilterDesign {
    int32_t gain = 0;       // half-dB steps
    int32_t frequency = 0;  // grid entry index
    int32_t grid = 0;
    int32_t qx10 = 0;  // Q x 10 (unused by the graphic EQ)
    int32_t shift = 0;
    int32_t spare = 0;
    FXCoefPair out[5];
    FXFixed K, C, onePlusK, oneMinusK, invOnePlusK;
    FXCoefPair second[5];  // the second gain of SetupDual

    // false (no output) for an unknown grid or entry.
    [[nodiscard]] bool Setup(int32_t gain, int32_t frequency, int32_t grid, int32_t qx10,
                             int32_t shift);
    [[nodiscard]] bool SetupGrid(int32_t gain, int32_t frequency, int32_t grid, int32_t shift);
    // Grid 1, shift 3: the band at gain 1 into `out`, at gain 2 into `second`.
    [[nodiscard]] bool SetupDual(int32_t gain1, int32_t gain2, int32_t frequency, int32_t qx10);
    [[nodiscard]] bool PrepareQ();
    [[nodiscard]] bool PrepareGrid();
    void DesignPeak(FXCoefPair (&target)[5]);
    void DesignPeak() { DesignPeak(out); }
};

// A shelving design: one section with the full gain, or two equal sections
// with half the gain each (the square of one).
struct FXShelfDesign {
    static constexpr int32_t ModeLow = 1;
    static constexpr int32_t ModeHigh = 4;

    int32_t gain = 0;
    const FXFixed* corner = nullptr;  // Hz
    int32_t mode = ModeLow;
    int32_t section = -1;  // -1 one full-gain section; 0 or 1 two half-gain sections
    int32_t shift = 1;     // output shift of the pairs
    FXFixed K, r, Kz, Kp, invOnePlusKp;
    FXCoefPair out[5];

    void SetupLow(int32_t gain, const FXFixed& corner, int32_t section);
    void SetupHigh(int32_t gain, const FXFixed& corner);

private:
    void Design();
};

// Converts a coefficient into its pair at an output shift.
FXCoefPair FXCoefToPair(const FXFixed& c, int32_t shift);
// A word of a pair as written: sign-extended from 24 bits, shifted left.
int32_t FXPairWord(int32_t word24, int32_t shift);

// Word writers.
void FXWritePEQBandCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t frequency,
                         int32_t grid, int32_t qx10, int32_t gain, int32_t shift, int32_t tenWords);
void FXWriteGEQBandCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t frequency,
                         int32_t grid, int32_t gain, int32_t shift, int32_t tenWords);
void FXWrite4PEQMidBandCoefs(FXCoefImage& image, int16_t slot, int32_t frequency, int32_t qValue,
                             int32_t gain, int32_t dynamicGain);
void FXWrite4PEQLowBandCoefs(FXCoefImage& image, int16_t slot, int32_t cutoffStep, int32_t gain);
void FXWrite4PEQHighBandCoefs(FXCoefImage& image, int16_t slot, int32_t cutoffStep, int32_t gain);
void FXWriteODLowEQCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t cutoffStep,
                         int32_t gain);
// Gain -30..30 (clamped); lowCorner set: the "Low" corner (500 Hz), else
// "Mid-Low" (1000 Hz). Words: b0, b1, c4 of a first-order shelf in Q23.
void FXWritePreLowEQCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t gain,
                          int32_t lowCorner);
// highCorner set: the "High" corner (1500 Hz), else "Mid-High" (750 Hz).
void FXWritePreHighEQCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t gain,
                           int32_t highCorner);

// The three words of a pre-EQ row as written (tests, and the writers above).
struct FXPreEQRow {
    int32_t b0, b1, c4;
};
FXPreEQRow FXPreLowEQRow(int32_t gain, bool lowCorner);
FXPreEQRow FXPreHighEQRow(int32_t gain, bool highCorner);

// Pre-EQ gain handlers: a module calls them with the first word and the
// index of its corner parameter ("Pre LEQ Fc:", "Pre HEQ Fc:"; value 0 is
// the "Low" / "High" corner). Typed text: FXParseFixed3 / 500.
int32_t FXHandlePreLowEQGain(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                             int32_t cornerParam);
int32_t FXHandlePreHighEQGain(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                              int32_t cornerParam);
