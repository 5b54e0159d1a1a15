// The room page of the room reverbs: parameters 2-13. Each module defines
// Reverb Time and High Damp (0 and 1) itself, with its own defaults.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXReverbRoomParam2;   // Pre Delay [msec]:
extern const FXParamDesc FXReverbRoomParam3;   // Pre Delay Thru [%]:
extern const FXParamDesc FXReverbRoomParam4;   // ER Level:
extern const FXParamDesc FXReverbRoomParam5;   // Reverb Level:
extern const FXParamDesc FXReverbRoomParam6;   // EQ Trim:
extern const FXParamDesc FXReverbRoomParam7;   // Pre LEQ Gain [dB]:
extern const FXParamDesc FXReverbRoomParam8;   // Pre HEQ Gain [dB]:
extern const FXParamDesc FXReverbRoomParam9;   // Wet/Dry:
extern const FXParamDesc FXReverbRoomParam10;  // Src:
extern const FXParamDesc FXReverbRoomParam11;  // Amt:
extern const FXParamDesc FXReverbRoomParam12;  // Pre LEQ Fc:
extern const FXParamDesc FXReverbRoomParam13;  // Pre HEQ Fc:
