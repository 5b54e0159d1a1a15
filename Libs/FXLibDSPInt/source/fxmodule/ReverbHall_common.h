// The hall page of the hall and plate reverbs: parameters 2-11. Each module
// defines Reverb Time and High Damp (0 and 1) itself, with its own defaults.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXReverbHallParam2;   // Pre Delay [msec]:
extern const FXParamDesc FXReverbHallParam3;   // Pre Delay Thru [%]:
extern const FXParamDesc FXReverbHallParam4;   // EQ Trim:
extern const FXParamDesc FXReverbHallParam5;   // Pre LEQ Gain [dB]:
extern const FXParamDesc FXReverbHallParam6;   // Pre HEQ Gain [dB]:
extern const FXParamDesc FXReverbHallParam7;   // Wet/Dry:
extern const FXParamDesc FXReverbHallParam8;   // Src:
extern const FXParamDesc FXReverbHallParam9;   // Amt:
extern const FXParamDesc FXReverbHallParam10;  // Pre LEQ Fc:
extern const FXParamDesc FXReverbHallParam11;  // Pre HEQ Fc:
