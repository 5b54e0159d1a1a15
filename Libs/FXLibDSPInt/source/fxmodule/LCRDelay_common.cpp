// LCRDelay_common: the parameter descriptors of "L/C/R Delay" that its delay core handles (levels,
// feedback, damping, input level, spread) and its Wet/Dry with Src and Amt, which "L/C/R Long
// Delay" shares. Each is named by its index in "L/C/R Delay".
// The handlers are the delay core's (FXLCRDelay.h).
#include "Libs/FXLibDSPInt/source/fxmodule/LCRDelay_common.h"

#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"

//              name                  label                    type byte shift width min   max  def len flags   text                                handler
// clang-format off
FX_SHARED_PARAM(FXLCRDelayCommon_p1,  "Level:",                u16, 5,  1, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLevelL);
FX_SHARED_PARAM(FXLCRDelayCommon_p3,  "Level:",                u16, 7,  3, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLevelC);
FX_SHARED_PARAM(FXLCRDelayCommon_p5,  "Level:",                u16, 9,  5, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLevelR);
FX_SHARED_PARAM(FXLCRDelayCommon_p6,  "Feedback (C Delay):",   s16, 10, 3, 8, -100, 100, 10, 3, 0x8022, FXTextFormat("%+d"),                FXHandleLCRFeedback);
FX_SHARED_PARAM(FXLCRDelayCommon_p7,  "Src:",                  u16, 11, 3, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_SHARED_PARAM(FXLCRDelayCommon_p8,  "Amt:",                  s16, 12, 1, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_SHARED_PARAM(FXLCRDelayCommon_p9,  "High Damp [%]:",        u32, 13, 1, 7, 0,    100, 0,  3, 0x8022, FXTextFormat("%d"),                 FXHandleLCRHighDamp);
FX_SHARED_PARAM(FXLCRDelayCommon_p10, "Low Damp [%]:",         u16, 14, 0, 7, 0,    100, 0,  3, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLowDamp);
FX_SHARED_PARAM(FXLCRDelayCommon_p11, "Src:",                  u32, 14, 7, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXHandleLCRDmodSrc);
FX_SHARED_PARAM(FXLCRDelayCommon_p12, "Input Level Dmod [%]:", s16, 15, 5, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXHandleLCRInputDmod);
FX_SHARED_PARAM(FXLCRDelayCommon_p13, "Spread:",               u32, 16, 5, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRSpread);
FX_SHARED_PARAM(FXLCRDelayCommon_p14, "Wet/Dry:",              u32, 0,  1, 7, 0,    100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXHandleLCRWetDry);
FX_SHARED_PARAM(FXLCRDelayCommon_p15, "Src:",                  u32, 1,  0, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_SHARED_PARAM(FXLCRDelayCommon_p16, "Amt:",                  s16, 1,  6, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on
