// "Stereo/CrossDelay", effect type 56: a two-line delay, straight or crossed,
// with the delays in tenths of a millisecond (up to 1360.0 ms per line, the right line
// 0x20000 words above the left).
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXStereoDelay.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/StereoCrossDelay_common.h"

namespace {

//       name label                    type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "L Delay Time [msec]:",  u32, 3,  6, 14, 0,    13600, 3000, 6, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 0>));
FX_PARAM(p1,  "R Delay Time [msec]:",  u32, 5,  4, 14, 0,    13600, 3000, 6, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 1>));
FX_PARAM(p5,  "L Feedback:",           s16, 7,  2, 8,  -100, 100,   15,   3, 0x8022, FXTextFormat("%+d"),                FXHandleCrossDelayFeedbackL);
FX_PARAM(p6,  "R Feedback:",           s16, 10, 0, 8,  -100, 100,   15,   3, 0x8022, FXTextFormat("%+d"),                FXHandleCrossDelayFeedbackR);
FX_PARAM(p7,  "Src:",                  u16, 8,  2, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p8,  "Amt L:",                s16, 9,  0, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p9,  "Amt R:",                s16, 11, 0, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p10, "High Damp [%]:",        u16, 12, 0, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleCrossDelayHighDamp);
FX_PARAM(p11, "Low Damp [%]:",         u16, 12, 7, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleCrossDelayLowDamp);
FX_PARAM(p12, "Src:",                  u16, 13, 6, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXHandleCrossDelayDmodSrc);
FX_PARAM(p13, "Input Level Dmod [%]:", s16, 14, 4, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXHandleCrossDelayInputDmod);
FX_PARAM(p14, "Spread:",               s16, 15, 4, 7,  -50,  50,    50,   2, 0x8022, FXTextFormat("%+d"),                FXHandleCrossDelaySpread);
FX_PARAM(p15, "Stereo/Cross:",         u32, 3,  5, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatStereoCross), FXHandleStereoCross);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &FXStereoCrossDelayCommon_p2, &FXStereoCrossDelayCommon_p3,
    &FXStereoCrossDelayCommon_p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[22] = {
    0, 0, 0x7fffffff, 0, 0, 0x7fffff, 0x800100, 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0,
    0, 0x20000, 0x7fffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(StereoCrossDelay, "Stereo/CrossDelay", kParams, kInitialWords, 2,
          FXTwoLineDelaySetupOf<FXStereoCrossDelayVariant>, FXCrossDelayModulate,
          FXCrossDelayLevel);
