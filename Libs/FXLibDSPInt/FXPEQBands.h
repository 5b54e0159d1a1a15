// Band helpers of the four-band parametric EQ and of the chained effects'
// EQ sections: the four cutoff scales with their formatters and typed-text
// converters, the band type of a peaking band, the Q handler that rewrites a
// peaking band, and the Q formatter of the overdrive core's mid bands.
//
// Cutoff scales (step v, frequency f; the frequency grids 0-3):
//   band 1  0..98   (v + 2) x 10 Hz    20 Hz .. 1 kHz
//   band 2  0..995  (v + 5) x 10 Hz    50 Hz .. 10 kHz
//   band 3  0..97   (v + 3) x 100 Hz   300 Hz .. 10 kHz
//   band 4  0..195  (v + 5) x 100 Hz   500 Hz .. 20 kHz
// A cutoff shows as "%d" below 1000 Hz, else "%d.%02dk". Typed numbers in
// the scale's lower range are kHz, larger ones Hz; a text outside both
// gives step 0 (band 1: a negative step, refused by the range).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

int32_t FXBandCutoffHz(int32_t band, int32_t step);  // band 1..4

void FXFormatBand1Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatBand2Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatBand3Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatBand4Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

int32_t FXBand1CutoffFromText(const char* text);
int32_t FXBand2CutoffFromText(const char* text);
int32_t FXBand3CutoffFromText(const char* text);
int32_t FXBand4CutoffFromText(const char* text);

// Output shift of a peaking band at a centre frequency: 1 below 1200 Hz, 2
// below 4900 Hz, 3 from there up.
int32_t FXPEQBandType(int32_t hz);

// Q handler of a peaking band. kind 1: band type 1; kind 2: type 3; kind 3:
// the type of 100c + 300 Hz, any other kind of 100c + 500 Hz (c = the cutoff
// parameter's value). FXCmdApply, unless loading, writes the band from the
// cutoff step, Q x 10 = v + 5 and twice the gain parameter's decibels.
// Typed text: (FXParseFixed3 - 500) / 100.
int32_t FXHandlePEQQ(int32_t command, FXParamHandlerArgs& args, int32_t grid, int32_t cutoffParam,
                     int32_t gainParam, int32_t firstWord, int32_t kind);

// Q x 10 of the short Q steps 0..15 (the overdrive core's mid bands): 5,
// 6, 8, 10, 15, ..., 35, 40, 50, ..., 100; steps below 0 count as 0.
int32_t FXODMidQCode(int32_t step);
// The highest step whose code does not pass `qx10`; -1 below 5 (Q 0.5).
int32_t FXODMidQStep(int32_t qx10);
// "0.5" .. "10.0".
void FXFormatODMidQ(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
