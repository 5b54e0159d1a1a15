// The overdrive core's parameter page of the two overdrive wahs ("OD/Hi.Gain
// Wah", "OD/HyperGain Wah"): every parameter the two share. Drive, and the
// HyperGain wah's Drive Mode and Output Level, belong to the modules. The
// handlers and formatters are the overdrive core's.
#include "Libs/FXLibDSPInt/source/fxmodule/Overdrive_common.h"

#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

//               name                    label                   type  byte shift width min    max   def   len flags    text                                 handler
// clang-format off
FX_SHARED_PARAM(FXOverdriveWahParam0,   "Wah:",                 u8,   3,   5,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),  FXHandleWahOnOff);
FX_SHARED_PARAM(FXOverdriveWahParam1,   "Src:",                 u16,  3,   6,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXOverdriveWahParam2,   "Sw:",                  u8,   4,   4,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FXFormatSwitchMode),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXOverdriveWahParam3,   "Wah Sweep Range:",     s16,  4,   5,    5,    -10,   10,   -10,  2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_SHARED_PARAM(FXOverdriveWahParam4,   "Wah Sweep Src:",       u16,  5,   2,    6,    0,     37,   10,   0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXOverdriveWahParam5,   "Drive Mode:",          u8,   6,   0,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatDriveModeHiGain),  FXHandleODDriveModeWah);
FX_SHARED_PARAM(FXOverdriveWahParam7,   "Pre Low-cut:",         u16,  7,   0,    4,    0,     10,   5,    2,  0x8022,  FXTextFormat("%d"),                  FXHandleODPreLowCut);
FX_SHARED_PARAM(FXOverdriveWahParam8,   "Output Level:",        u16,  7,   4,    6,    0,     50,   10,   2,  0x8022,  FXTextFormat("%d"),                  FXHandleODOutputLevel);
FX_SHARED_PARAM(FXOverdriveWahParam9,   "Src:",                 u16,  8,   2,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXOverdriveWahParam10,  "Amt:",                 s16,  9,   0,    7,    -50,   50,   0,    2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_SHARED_PARAM(FXOverdriveWahParam11,  "Low Cutoff [Hz]:",     u16,  9,   7,    6,    0,     49,   4,    4,  0x8026,  FXTextFunc(FXFormatODLowCutoff),  FXHandleODLowCutoffWah);
FX_SHARED_PARAM(FXOverdriveWahParam12,  "Gain [dB]:",           s16,  10,  5,    6,    -18,   18,   12,   2,  0x8022,  FXTextFormat("%+d"),                 FXHandleODLowGain);
FX_SHARED_PARAM(FXOverdriveWahParam13,  "Mid1 Cutoff [Hz]:",    u16,  11,  3,    6,    1,     63,   30,   5,  0x8026,  FXTextFunc(FXFormatODMid1Cutoff),  FXHandleODMid1Cutoff);
FX_SHARED_PARAM(FXOverdriveWahParam14,  "Q:",                   u16,  12,  1,    6,    0,     60,   5,    4,  0x8026,  FXTextFunc(FXFormatQWide),  FXHandleODMid1Q);
FX_SHARED_PARAM(FXOverdriveWahParam15,  "Gain [dB]:",           s16,  12,  7,    6,    -18,   18,   3,    2,  0x8022,  FXTextFormat("%+d"),                 FXHandleODMid1Gain);
FX_SHARED_PARAM(FXOverdriveWahParam16,  "Mid2 Cutoff [Hz]:",    u16,  13,  5,    6,    0,     55,   37,   5,  0x8026,  FXTextFunc(FXFormatODMid2Cutoff),  FXHandleODMid2Cutoff);
FX_SHARED_PARAM(FXOverdriveWahParam17,  "Q:",                   u16,  14,  3,    6,    0,     60,   35,   4,  0x8026,  FXTextFunc(FXFormatQWide),  FXHandleODMid2Q);
FX_SHARED_PARAM(FXOverdriveWahParam18,  "Gain [dB]:",           s16,  15,  1,    6,    -18,   18,   -13,  2,  0x8022,  FXTextFormat("%+d"),                 FXHandleODMid2Gain);
FX_SHARED_PARAM(FXOverdriveWahParam19,  "Direct Mix:",          u16,  15,  7,    6,    0,     50,   0,    2,  0x8022,  FXTextFormat("%d"),                  FXHandleODDirectMix);
FX_SHARED_PARAM(FXOverdriveWahParam20,  "Speaker Simulation:",  u8,   16,  5,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FXFormatOnOff),  FXHandleODSpeakerSim);
FX_SHARED_PARAM(FXOverdriveWahParam21,  "Wet/Dry:",             u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXHandleODWetDry);
FX_SHARED_PARAM(FXOverdriveWahParam22,  "Src:",                 u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXOverdriveWahParam23,  "Amt:",                 s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on
