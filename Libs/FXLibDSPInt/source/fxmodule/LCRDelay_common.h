// LCRDelay_common: the parameter descriptors of "L/C/R Delay" that its delay core handles (levels,
// feedback, damping, input level, spread) and its Wet/Dry with Src and Amt, which "L/C/R Long
// Delay" shares. Each is named by its index in "L/C/R Delay".
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXLCRDelayCommon_p1;
extern const FXParamDesc FXLCRDelayCommon_p3;
extern const FXParamDesc FXLCRDelayCommon_p5;
extern const FXParamDesc FXLCRDelayCommon_p6;
extern const FXParamDesc FXLCRDelayCommon_p7;
extern const FXParamDesc FXLCRDelayCommon_p8;
extern const FXParamDesc FXLCRDelayCommon_p9;
extern const FXParamDesc FXLCRDelayCommon_p10;
extern const FXParamDesc FXLCRDelayCommon_p11;
extern const FXParamDesc FXLCRDelayCommon_p12;
extern const FXParamDesc FXLCRDelayCommon_p13;
extern const FXParamDesc FXLCRDelayCommon_p14;
extern const FXParamDesc FXLCRDelayCommon_p15;
extern const FXParamDesc FXLCRDelayCommon_p16;
