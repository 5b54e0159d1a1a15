// The overdrive core's parameter page of the two overdrive wahs ("OD/Hi.Gain
// Wah", "OD/HyperGain Wah"): every parameter the two share. Drive, and the
// HyperGain wah's Drive Mode and Output Level, belong to the modules.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXOverdriveWahParam0;   // Wah:
extern const FXParamDesc FXOverdriveWahParam1;   // Src:
extern const FXParamDesc FXOverdriveWahParam2;   // Sw:
extern const FXParamDesc FXOverdriveWahParam3;   // Wah Sweep Range:
extern const FXParamDesc FXOverdriveWahParam4;   // Wah Sweep Src:
extern const FXParamDesc FXOverdriveWahParam5;   // Drive Mode:
extern const FXParamDesc FXOverdriveWahParam7;   // Pre Low-cut:
extern const FXParamDesc FXOverdriveWahParam8;   // Output Level:
extern const FXParamDesc FXOverdriveWahParam9;   // Src:
extern const FXParamDesc FXOverdriveWahParam10;  // Amt:
extern const FXParamDesc FXOverdriveWahParam11;  // Low Cutoff [Hz]:
extern const FXParamDesc FXOverdriveWahParam12;  // Gain [dB]:
extern const FXParamDesc FXOverdriveWahParam13;  // Mid1 Cutoff [Hz]:
extern const FXParamDesc FXOverdriveWahParam14;  // Q:
extern const FXParamDesc FXOverdriveWahParam15;  // Gain [dB]:
extern const FXParamDesc FXOverdriveWahParam16;  // Mid2 Cutoff [Hz]:
extern const FXParamDesc FXOverdriveWahParam17;  // Q:
extern const FXParamDesc FXOverdriveWahParam18;  // Gain [dB]:
extern const FXParamDesc FXOverdriveWahParam19;  // Direct Mix:
extern const FXParamDesc FXOverdriveWahParam20;  // Speaker Simulation:
extern const FXParamDesc FXOverdriveWahParam21;  // Wet/Dry:
extern const FXParamDesc FXOverdriveWahParam22;  // Src:
extern const FXParamDesc FXOverdriveWahParam23;  // Amt:
