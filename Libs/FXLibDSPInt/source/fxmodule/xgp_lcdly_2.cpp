// xgp_lcdly_2: the parameter descriptors of "L/C/R Long Delay" that its delay core handles:
// levels, feedback, damping, input level and spread. Each is named by its index in "L/C/R Long
// Delay".
// The handlers are the delay core's (FXLCRDelay.h).
#include "Libs/FXLibDSPInt/source/fxmodule/xgp_lcdly_2.h"

#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"

//              name                      label                    type byte shift width min   max  def len flags   text                                handler
// clang-format off
FX_SHARED_PARAM(FXLCRLongDelayCommon_p1,  "Level:",                u16, 5,  2, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLongLevelL);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p3,  "Level:",                u16, 7,  5, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLongLevelC);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p5,  "Level:",                u16, 10, 0, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLongLevelR);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p6,  "Feedback (C Delay):",   s16, 10, 6, 8, -100, 100, 10, 3, 0x8022, FXTextFormat("%+d"),                FXHandleLCRLongFeedback);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p7,  "Src:",                  u16, 11, 6, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p8,  "Amt:",                  s16, 12, 4, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p9,  "High Damp [%]:",        u32, 13, 4, 7, 0,    100, 0,  3, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLongHighDamp);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p10, "Low Damp [%]:",         u16, 14, 3, 7, 0,    100, 0,  3, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLongLowDamp);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p11, "Src:",                  u32, 15, 2, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXHandleLCRLongDmodSrc);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p12, "Input Level Dmod [%]:", s16, 16, 0, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXHandleLCRLongInputDmod);
FX_SHARED_PARAM(FXLCRLongDelayCommon_p13, "Spread:",               u32, 17, 0, 6, 0,    50,  50, 2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLongSpread);
// clang-format on
