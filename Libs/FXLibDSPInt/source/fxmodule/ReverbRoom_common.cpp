// The room page of the room reverbs: parameters 2-13. Each module defines
// Reverb Time and High Damp (0 and 1) itself, with its own defaults.
#include "Libs/FXLibDSPInt/source/fxmodule/ReverbRoom_common.h"

#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

//               name                  label                   type  byte shift width min    max   def   len flags    text                                 handler
// clang-format off
FX_SHARED_PARAM(FXReverbRoomParam2,   "Pre Delay [msec]:",    u16,  5,   1,    8,    0,     200,  10,   3,  0x8022,  FXTextFormat("%d"),                  FXHandleRoomPreDelay);
FX_SHARED_PARAM(FXReverbRoomParam3,   "Pre Delay Thru [%]:",  u16,  6,   1,    7,    0,     100,  0,    3,  0x8022,  FXTextFormat("%d"),                  FXHandleRoomPreDelayThru);
FX_SHARED_PARAM(FXReverbRoomParam4,   "ER Level:",            u16,  7,   0,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXHandleRoomERLevel);
FX_SHARED_PARAM(FXReverbRoomParam5,   "Reverb Level:",        u16,  7,   7,    7,    0,     100,  80,   3,  0x8022,  FXTextFormat("%d"),                  FXHandleRoomReverbLevel);
FX_SHARED_PARAM(FXReverbRoomParam6,   "EQ Trim:",             u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXHandleRoomEQTrim);
FX_SHARED_PARAM(FXReverbRoomParam7,   "Pre LEQ Gain [dB]:",   s16,  8,   6,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleRoomPreLEQGain);
FX_SHARED_PARAM(FXReverbRoomParam8,   "Pre HEQ Gain [dB]:",   s16,  9,   4,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleRoomPreHEQGain);
FX_SHARED_PARAM(FXReverbRoomParam9,   "Wet/Dry:",             u16,  0,   1,    7,    0,     100,  30,   3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXHandleRoomWetDry);
FX_SHARED_PARAM(FXReverbRoomParam10,  "Src:",                 u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXReverbRoomParam11,  "Amt:",                 s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_SHARED_PARAM(FXReverbRoomParam12,  "Pre LEQ Fc:",          u8,   10,  2,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FXFormatPreLowEQFc),  FXHandleRoomPreLEQFc);
FX_SHARED_PARAM(FXReverbRoomParam13,  "Pre HEQ Fc:",          u8,   10,  3,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FXFormatPreHighEQFc),  FXHandleRoomPreHEQFc);
// clang-format on
