// "L/C/R Delay", effect type 55: a three-tap delay with the tap
// times in whole milliseconds (up to 2730 ms). The delay cores write
// everything but the tap times and the callbacks.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"
#include "Libs/FXLibDSPInt/source/fxmodule/LCRDelay_common.h"

namespace {

//       name label                   type byte shift width min max   def   len flags   text                handler
// clang-format off
FX_PARAM(p0, "L Delay Time [msec]:", u32, 3, 5, 12, 0, 2730, 600,  4, 0x8022, FXTextFormat("%d"), FXLCRDelayTimeHandler<0>);
FX_PARAM(p2, "C Delay Time [msec]:", u32, 5, 7, 12, 0, 2730, 1000, 4, 0x8022, FXTextFormat("%d"), FXLCRDelayTimeHandler<1>);
FX_PARAM(p4, "R Delay Time [msec]:", u32, 8, 1, 12, 0, 2730, 400,  4, 0x8022, FXTextFormat("%d"), FXLCRDelayTimeHandler<2>);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &FXLCRDelayCommon_p1, &p2, &FXLCRDelayCommon_p3, &p4, &FXLCRDelayCommon_p5,
    &FXLCRDelayCommon_p6, &FXLCRDelayCommon_p7, &FXLCRDelayCommon_p8, &FXLCRDelayCommon_p9,
    &FXLCRDelayCommon_p10, &FXLCRDelayCommon_p11, &FXLCRDelayCommon_p12, &FXLCRDelayCommon_p13,
    &FXLCRDelayCommon_p14, &FXLCRDelayCommon_p15, &FXLCRDelayCommon_p16
};
// clang-format on

}  // namespace

FX_EFFECT(LCRDelay, "L/C/R Delay", kParams, FXLCRDelayWords, 14, FXLCRDelaySetup,
          FXLCRDelayModulate, FXLCRDelayLevel);
