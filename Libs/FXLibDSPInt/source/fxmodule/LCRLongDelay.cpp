// "L/C/R Long Delay", effect type 165: a three-tap delay with the tap
// times in whole milliseconds (up to 5460 ms). The delay cores write
// everything but the tap times and the callbacks.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"
#include "Libs/FXLibDSPInt/source/fxmodule/LCRDelay_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/xgp_lcdly_2.h"

namespace {

//       name label                   type byte shift width min max   def   len flags   text                handler
// clang-format off
FX_PARAM(p0, "L Delay Time [msec]:", u32, 3, 5, 13, 0, 5460, 1600, 4, 0x8022, FXTextFormat("%d"), FXLCRDelayTimeHandler<0>);
FX_PARAM(p2, "C Delay Time [msec]:", u32, 6, 0, 13, 0, 5460, 2000, 4, 0x8022, FXTextFormat("%d"), FXLCRDelayTimeHandler<1>);
FX_PARAM(p4, "R Delay Time [msec]:", u32, 8, 3, 13, 0, 5460, 1400, 4, 0x8022, FXTextFormat("%d"), FXLCRDelayTimeHandler<2>);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &FXLCRLongDelayCommon_p1, &p2, &FXLCRLongDelayCommon_p3, &p4, &FXLCRLongDelayCommon_p5,
    &FXLCRLongDelayCommon_p6, &FXLCRLongDelayCommon_p7, &FXLCRLongDelayCommon_p8,
    &FXLCRLongDelayCommon_p9, &FXLCRLongDelayCommon_p10, &FXLCRLongDelayCommon_p11,
    &FXLCRLongDelayCommon_p12, &FXLCRLongDelayCommon_p13, &FXLCRDelayCommon_p14,
    &FXLCRDelayCommon_p15, &FXLCRDelayCommon_p16
};
// clang-format on

}  // namespace

FX_EFFECT(LCRLongDelay, "L/C/R Long Delay", kParams, FXLCRDelayWords, 14, FXLCRDelaySetup,
          FXLCRDelayModulate, FXLCRDelayLevel);
