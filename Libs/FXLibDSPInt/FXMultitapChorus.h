// Multitap chorus helpers shared by the two "Multitap Cho/Delay" modules.
//
// A tap's level (0..30) and pan (-6 left .. 6 right) become a left and a
// right gain word (24-bit scale, divisions truncating):
//   L = level x 0x7fffff / 30
//   left  = ((6 - pan) x L / 12) x 75 / 100
//   right = ((pan + 6) x L / 12) x 75 / 100
// A tap time step v is v milliseconds below 100, else (v - 90) x 10 ms
// (100 ms to 1000 ms at step 190, 2000 ms at 290); its word is the delay in
// samples at 48 kHz plus one. The chorus LFO frequency step (1..63) maps to
// hundredths of a Hz: step x 2 up to 40, step x 10 - 320 up to 52, then
// (step - 50) x 100; the rate word 2 is (f x 32768 / 9375 + 1) x 65536 in
// double precision, saturated and truncated.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// The chorus LFO's rate word.
constexpr int32_t FXChorusLfoRateWord = 2;

// The tap's gain words, left first.
void FXWritePanLevel(FXCoefImage& image, int16_t dspSlot, int32_t level, int32_t pan,
                     int16_t leftWord, int16_t rightWord);
// A tap's Pan and Level: each reads the other parameter of the pair.
int32_t FXHandleTapPan(int32_t command, FXParamHandlerArgs& args, int16_t levelParam,
                       int16_t leftWord, int16_t rightWord);
int32_t FXHandleTapLevel(int32_t command, FXParamHandlerArgs& args, int16_t panParam,
                         int16_t leftWord, int16_t rightWord);
// A tap's Depth (0..30): FXCalcModDepth(v x 100 / 30).
int32_t FXHandleTapDepth(int32_t command, FXParamHandlerArgs& args, int16_t word);
// A tap time step; typed text in milliseconds.
int32_t FXHandleTapTime(int32_t command, FXParamHandlerArgs& args, int16_t word);
// The tap time step's milliseconds.
int32_t FXTapTimeMs(int32_t step);
// The chorus LFO frequency step in hundredths of a Hz.
int32_t FXChorusLfoStepToFreq(int32_t step);
// LFO Frequency [Hz]: word 2; typed text in Hz.
int32_t FXHandleChorusLfoFreq(int32_t command, FXParamHandlerArgs& args);

// "%d" milliseconds of a tap time step.
void FXFormatTapTime(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "C", "R%d" or "L%d".
void FXFormatTapPan(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "%d.%02d" Hz of a chorus LFO step.
void FXFormatChorusLfoFreq(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
