// The stereo pitch-shift core's parameter page of "St. Pitch Shifter" and "St.
// PitchShift BPM": mode, L/R pitch, the pitch with its modulation pairs and
// the Wet/Dry that the two keep in the same place. The input-level, feedback,
// damping and spread rows lie elsewhere in the BPM block and belong to the
// modules.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXStereoPitchShifterParam2;   // Mode:
extern const FXParamDesc FXStereoPitchShifterParam3;   // L/R Pitch:
extern const FXParamDesc FXStereoPitchShifterParam4;   // Pitch Shift [1/2tone]:
extern const FXParamDesc FXStereoPitchShifterParam5;   // Src:
extern const FXParamDesc FXStereoPitchShifterParam6;   // Amt:
extern const FXParamDesc FXStereoPitchShifterParam7;   // Fine [cents]:
extern const FXParamDesc FXStereoPitchShifterParam8;   // Amt:
extern const FXParamDesc FXStereoPitchShifterParam15;  // Wet/Dry:
extern const FXParamDesc FXStereoPitchShifterParam16;  // Src:
extern const FXParamDesc FXStereoPitchShifterParam17;  // Amt:

// Word 22 = (v + 100) x 2147483647.0 / 200 in double precision.
int32_t FXHandleStereoPitchSpread(int32_t command, FXParamHandlerArgs& args);
void FXStereoPitchLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
// The input level and the pitch steps of the modulation (the caller checks
// the enabled flag).
void FXModulateStereoPitch(const FXModulationArgs& args);
// The Wet/Dry step that ends the modulation.
void FXModulateStereoPitchWetDry(const FXModulationArgs& args);
