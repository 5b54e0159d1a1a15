// BPMDelay_common: the parameter descriptors that "Stereo BPM Delay" and "St. BPM Long Dly" share:
// wet/dry, feedbacks, damping and input level. Each is named by its index in "Stereo BPM Delay".
// The handlers are the delay core's (FXStereoDelay.h).
#include "Libs/FXLibDSPInt/source/fxmodule/BPMDelay_common.h"

#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXStereoDelay.h"

//              name                  label                    type byte shift width min   max  def len flags   text                                handler
// clang-format off
FX_SHARED_PARAM(FXBPMDelayCommon_p10, "Wet/Dry:",              u16, 0,  1, 7, 0,    100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXHandleBPMDelayWetDry);
FX_SHARED_PARAM(FXBPMDelayCommon_p11, "Src:",                  u16, 1,  0, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_SHARED_PARAM(FXBPMDelayCommon_p12, "Amt:",                  s16, 1,  6, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_SHARED_PARAM(FXBPMDelayCommon_p13, "L Feedback:",           s16, 10, 2, 8, -100, 100, 30, 3, 0x8022, FXTextFormat("%+d"),                FXHandleBPMDelayFeedbackL);
FX_SHARED_PARAM(FXBPMDelayCommon_p14, "R Feedback:",           s16, 13, 0, 8, -100, 100, 15, 3, 0x8022, FXTextFormat("%+d"),                FXHandleBPMDelayFeedbackR);
FX_SHARED_PARAM(FXBPMDelayCommon_p15, "Src:",                  u16, 11, 2, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_SHARED_PARAM(FXBPMDelayCommon_p16, "Amt L:",                s16, 12, 0, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_SHARED_PARAM(FXBPMDelayCommon_p17, "Amt R:",                s16, 14, 0, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_SHARED_PARAM(FXBPMDelayCommon_p18, "High Damp [%]:",        u16, 15, 0, 7, 0,    100, 0,  3, 0x8022, FXTextFormat("%d"),                 FXHandleBPMDelayHighDamp);
FX_SHARED_PARAM(FXBPMDelayCommon_p19, "Low Damp [%]:",         u16, 15, 7, 7, 0,    100, 0,  3, 0x8022, FXTextFormat("%d"),                 FXHandleBPMDelayLowDamp);
FX_SHARED_PARAM(FXBPMDelayCommon_p20, "Src:",                  u16, 16, 6, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXHandleBPMDelayDmodSrc);
FX_SHARED_PARAM(FXBPMDelayCommon_p21, "Input Level Dmod [%]:", s16, 17, 4, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXHandleBPMDelayInputDmod);
// clang-format on
