// The hall page of the hall and plate reverbs: parameters 2-11. Each module
// defines Reverb Time and High Damp (0 and 1) itself, with its own defaults.
#include "Libs/FXLibDSPInt/source/fxmodule/ReverbHall_common.h"

#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

//               name                  label                   type  byte shift width min    max   def   len flags    text                                 handler
// clang-format off
FX_SHARED_PARAM(FXReverbHallParam2,   "Pre Delay [msec]:",    u16,  5,   3,    8,    0,     200,  60,   3,  0x8022,  FXTextFormat("%d"),                  FXHandleHallPreDelay);
FX_SHARED_PARAM(FXReverbHallParam3,   "Pre Delay Thru [%]:",  u16,  6,   3,    7,    0,     100,  20,   3,  0x8022,  FXTextFormat("%d"),                  FXHandleHallPreDelayThru);
FX_SHARED_PARAM(FXReverbHallParam4,   "EQ Trim:",             u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXHandleHallEQTrim);
FX_SHARED_PARAM(FXReverbHallParam5,   "Pre LEQ Gain [dB]:",   s16,  7,   2,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleHallPreLEQGain);
FX_SHARED_PARAM(FXReverbHallParam6,   "Pre HEQ Gain [dB]:",   s16,  8,   0,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleHallPreHEQGain);
FX_SHARED_PARAM(FXReverbHallParam7,   "Wet/Dry:",             u16,  0,   1,    7,    0,     100,  20,   3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXHandleHallWetDry);
FX_SHARED_PARAM(FXReverbHallParam8,   "Src:",                 u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXReverbHallParam9,   "Amt:",                 s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_SHARED_PARAM(FXReverbHallParam10,  "Pre LEQ Fc:",          u8,   8,   6,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FXFormatPreLowEQFc),  FXHandleHallPreLEQFc);
FX_SHARED_PARAM(FXReverbHallParam11,  "Pre HEQ Fc:",          u8,   8,   7,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FXFormatPreHighEQFc),  FXHandleHallPreHEQFc);
// clang-format on
