// Delay-time and BPM functions shared by the delay, chorus, flanger and
// pitch modules.
//
// The DSP takes every delay as a number of samples at 48 kHz (48 per
// millisecond). Tempo delays: t = the BPM parameter (parameter 0, hundredths
// of a BPM) when it is 4000 or more, else the module's host-tempo cell;
//   d = times x 24000000 / (N[note] x t)        milliseconds, truncated
//   samples = d x 48 + d x adjust x 48 / 10000  (adjust in 1/100 %)
// in 64-bit arithmetic, every tempo divisor at least 1, and the word gets
// min(max, samples) with max the largest delay the module's memory holds.
// The BPM handlers also set the host-flag parameter 1 through FXSetParam:
// 1 while the host tempo is in use (BPM below 4000), else 0.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// The "MIDI" setting of a BPM parameter: below this the host tempo is used.
constexpr int32_t FXMinBPM = 4000;
constexpr int32_t FXSamplesPerMs = 48;

int64_t FXCalcBPMDelaySamples(int32_t tempo, int32_t times, int32_t noteIndex, int32_t adjust);
// Step of a typed time in thousandths of a millisecond (1-ms steps below
// 100 ms, then 10-ms steps).
int32_t FXParseMsecStep(int32_t milliMs);

// Millisecond handlers.
int32_t FXHandleDelayTime(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandlePreDelay(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandleFlangerDelay(int32_t command, FXParamHandlerArgs& args, int32_t word);

// Tempo-delay handlers.
int32_t FXHandleDelayTimes(int32_t command, FXParamHandlerArgs& args, int32_t word,
                           int32_t noteParam, int32_t adjustParam, const FXTempoCell& hostTempo,
                           int32_t maxSamples);
int32_t FXHandleDelayBaseNote(int32_t command, FXParamHandlerArgs& args, int32_t word,
                              int32_t timesParam, int32_t adjustParam, const FXTempoCell& hostTempo,
                              int32_t maxSamples);
int32_t FXHandleDelayAdjust(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t noteParam, int32_t timesParam, const FXTempoCell& hostTempo,
                            int32_t maxSamples);
// Words 0 (parameters 2 note, 3 times, 4 adjust) and 1 (6, 7, 8).
int32_t FXHandleTwinDelayBPM(int32_t command, FXParamHandlerArgs& args,
                             const FXTempoCell& hostTempo, int32_t maxSamples);
int32_t FXHandleLCRDelayTimes(int32_t command, FXParamHandlerArgs& args, int32_t word,
                              int32_t noteParam, const FXTempoCell& hostTempo, int32_t maxSamples);
int32_t FXHandleLCRDelayBaseNote(int32_t command, FXParamHandlerArgs& args, int32_t word,
                                 int32_t timesParam, const FXTempoCell& hostTempo,
                                 int32_t maxSamples);
// Words 0, 1, 2 from the note and times parameters 2/3, 5/6, 8/9.
int32_t FXHandleLCRDelayBPM(int32_t command, FXParamHandlerArgs& args, const FXTempoCell& hostTempo,
                            int32_t maxSamples);
// A typed BPM: FXParseFixed5, 1 to 3999999 raised to 4000000, / 1000.
int32_t FXParseBPMText(const char* text);

// Set-up functions for DSP slots 5 and 6 (nothing for other slots, nor for
// a pair with an entry outside the image).
void FXShiftAddressPair(FXCoefImage& image, int16_t slot, int32_t first, int32_t second);
void FXMarkAddressPair(FXCoefImage& image, int16_t slot, int32_t first, int32_t second);
