// The multiband limiter core's parameter page, shared whole by "Multiband
// Limiter" and "St.Mltband Limiter"; the modules add only their callbacks.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXMultibandLimiterParam0;   // Ratio:
extern const FXParamDesc FXMultibandLimiterParam1;   // Threshold [dB]:
extern const FXParamDesc FXMultibandLimiterParam2;   // Attack:
extern const FXParamDesc FXMultibandLimiterParam3;   // Release:
extern const FXParamDesc FXMultibandLimiterParam4;   // Low Offset [dB]:
extern const FXParamDesc FXMultibandLimiterParam5;   // Mid Offset [dB]:
extern const FXParamDesc FXMultibandLimiterParam6;   // High Offset [dB]:
extern const FXParamDesc FXMultibandLimiterParam7;   // Gain Adjust [dB]:
extern const FXParamDesc FXMultibandLimiterParam8;   // Src:
extern const FXParamDesc FXMultibandLimiterParam9;   // Amt:
extern const FXParamDesc FXMultibandLimiterParam10;  // Wet/Dry:
extern const FXParamDesc FXMultibandLimiterParam11;  // Src:
extern const FXParamDesc FXMultibandLimiterParam12;  // Amt:
