// Dynamics helpers shared by the limiters, the gate and the limiter and
// compressor sections of the chained effects: the attack, release and ratio
// handlers, the ratio and make-up gain formatters, and the decibel table.
//
// FXDecibelTable holds 24-bit gains (0x7fffff = 0 dB) by attenuation in whole
// decibels: entry i = 0x7fffff x 10^(-i/20) rounded for i = 0..61, entry 62
// the gain of -63 dB and entry 63 silence. A threshold or band offset of
// -40..0 dB reads entry -v shifted into Q31 (x 256); a make-up gain of
// -39..24 dB reads entry 24 - v.
//
// The handlers take (command, args, word): on FXCmdApply they write one word
// of the arguments' image and DSP slot; every other command goes on to
// FXDefaultParamHandler (the ratio handler parses its own text).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

constexpr int32_t FXDecibelTableSize = 64;
extern const int32_t FXDecibelTable[FXDecibelTableSize];

// Word values of the three curves (v in the parameters' ranges).
int32_t FXReleaseWord(int32_t value);  // 1..100
int32_t FXAttackWord(int32_t value);   // 1..100
int32_t FXRatioWord(int32_t value);    // 0..131 (131 = infinity)
// Ratio step of a typed ratio (1.0 to 10.0 in tenths, 11 to 50, larger:
// infinity); a ratio below 1.0 gives a negative step, refused by the range.
int32_t FXRatioFromText(const char* text);

int32_t FXHandleRelease(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandleAttack(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandleRatio(int32_t command, FXParamHandlerArgs& args, int32_t word);

// "3.5 : 1", "11.0 : 1", "Inf : 1".
void FXFormatRatio(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "-Inf" for -39, else the signed value ("+5").
void FXFormatGainAdjust(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// Threshold and offset word (Q31) of -40..0 dB; make-up gain word of -39..24
// dB. Values outside those ranges are brought to the nearer end.
int32_t FXThresholdWord(int32_t decibels);
int32_t FXGainAdjustWord(int32_t decibels);
// Typed threshold: a positive number counts as its negative.
int32_t FXThresholdFromText(const char* text);
