// The page of the two mic models with one tube stage ("MicModel+PreAmp",
// "St. Mic + PreAmp"). Words: 1 high cut, 2-4 low cut, 7-14 mic position,
// 15 gain, 16/17 saturation and bias, 18 output level, 19 wet level, 24-76
// the mic response.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc* const FXMicSimulatorParams[11];

// Word 19 from Wet/Dry when on, else 0; the wet pair (0, 1, 2) on word 19.
void FXWriteMicSimulatorLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
void FXModulateMicSimulator(const FXModulationArgs& args);
