// The mono pitch-shift core's parameter page of "Pitch Shifter" and "Pitch Shifter
// BPM": the pitch, its modulation pairs and the Wet/Dry that the two keep in
// the same place. The feedback, damping and input-level rows lie elsewhere in
// the BPM block and belong to the modules.
//
// Also the delay pieces that all four pitch shifters share:
//   millisecond delay step v: 0-99 = v ms, 100 and above = (v - 90) x 10 ms;
//   tempo delay: the tempo delay length of FXTempoDelays.h. The delay memory
//   holds 253952 samples: a handler raises a length of 253937 or more to
//   253952, a tempo event caps a length above 253952, and "Time Over?" shows
//   "OVER!!" from 253953.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

extern const FXParamDesc FXPitchShifterParam0;   // Mode:
extern const FXParamDesc FXPitchShifterParam1;   // Pitch Shift [1/2tone]:
extern const FXParamDesc FXPitchShifterParam2;   // Src:
extern const FXParamDesc FXPitchShifterParam3;   // Amt:
extern const FXParamDesc FXPitchShifterParam4;   // Fine [cents]:
extern const FXParamDesc FXPitchShifterParam5;   // Amt:
extern const FXParamDesc FXPitchShifterParam12;  // Wet/Dry:
extern const FXParamDesc FXPitchShifterParam13;  // Src:
extern const FXParamDesc FXPitchShifterParam14;  // Amt:

// Milliseconds of a delay step.
int32_t FXPitchDelayStepMs(int32_t step);
// A millisecond delay step: word = ms x 48; typed milliseconds by the step
// rule.
int32_t FXHandlePitchDelayStep(int32_t command, FXParamHandlerArgs& args, int32_t word);
template <int32_t Word>
int32_t FXPitchDelayStepHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePitchDelayStep(command, args, Word);
}
// "%d" of the step's milliseconds.
void FXFormatPitchDelayStep(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// Word = v x 2147483647.0 / 100 in double precision (High Damp).
int32_t FXHandlePitchDamp(int32_t command, FXParamHandlerArgs& args, int32_t word);
template <int32_t Word>
int32_t FXPitchDampHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePitchDamp(command, args, Word);
}

constexpr int32_t FXPitchDelayMax = 253952;
// The word a handler writes for a tempo delay: 253937 and more become 253952.
int32_t FXPitchHandlerDelay(int64_t samples);
// A handler's tempo delays: the lines given at the unit's tempo, the value
// being applied counted for its parameter (the BPM included), each word by
// the handler rule.
void FXWritePitchTempoLines(const FXParamHandlerArgs& args, const FXTempoDelayWiring& wiring,
                            std::initializer_list<int32_t> lines);
