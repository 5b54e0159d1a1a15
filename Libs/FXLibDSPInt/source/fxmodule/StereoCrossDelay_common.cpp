// StereoCrossDelay_common: the parameter descriptors that "Stereo/CrossDelay" and "St/Cross Long
// Dly" share: wet/dry with its source and amount. Each is named by its index in
// "Stereo/CrossDelay".
// The handlers are the delay core's (FXStereoDelay.h).
#include "Libs/FXLibDSPInt/source/fxmodule/StereoCrossDelay_common.h"

#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXStereoDelay.h"

//              name                         label       type byte shift width min   max  def len flags   text                                handler
// clang-format off
FX_SHARED_PARAM(FXStereoCrossDelayCommon_p2, "Wet/Dry:", u16, 0, 1, 7, 0,    100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXHandleCrossDelayWetDry);
FX_SHARED_PARAM(FXStereoCrossDelayCommon_p3, "Src:",     u16, 1, 0, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_SHARED_PARAM(FXStereoCrossDelayCommon_p4, "Amt:",     s16, 1, 6, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on
