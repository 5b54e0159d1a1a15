// "MicModel+PreAmp" (effect type 25): mic model with one tube stage, mono.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name  label                    type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Wet/Dry:",              u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler own
FX_PARAM(p1,   "Src:",                  u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                  s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p3,   "Mic Type:",             u16,  3,   5,    4,    0,     8,    0,    0,  0x8020,  FXTextFunc(FXFormatMicType),  FXDefaultParamHandler);  // handler own
FX_PARAM(p4,   "Mic Position:",         u16,  4,   1,    2,    0,     3,    0,    0,  0x8020,  FXTextFunc(FXFormatMicPosition),  FXDefaultParamHandler);  // handler own
FX_PARAM(p5,   "Tube Low Cut [Hz]:",    u16,  4,   3,    7,    0,     104,  0,    4,  0x8026,  FXTextFunc(FXFormatTubeLowCut),  FXDefaultParamHandler);  // handler FXHandleTubeLowCut (4, 2, 3)
FX_PARAM(p6,   "High Cut [Hz]:",        u16,  5,   2,    7,    0,     101,  101,  5,  0x8026,  FXTextFunc(FXFormatHighCut),  FXDefaultParamHandler);  // handler own
FX_PARAM(p7,   "Tube Gain [dB]:",       s16,  6,   1,    7,    -48,   48,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler FXHandleTubeGain (15)
FX_PARAM(p8,   "Saturation [%]:",       u16,  7,   0,    7,    0,     100,  11,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler FXHandleTubeSaturation (16, 17)
FX_PARAM(p9,   "Tube Bias:",            u16,  7,   7,    7,    0,     100,  30,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler FXHandleTubeBias (17)
FX_PARAM(p10,  "Tube Out Level [dB]:",  s16,  8,   6,    8,    -96,   0,    0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler FXHandleTubeOutLevel (18)

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10
};
constexpr int32_t kInitialWords[25] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0-7
    0, 0, 0, 0, 0, 0, 0, 0,  // 8-15
    0, 0, 0, 0x7fffffff,  // 16-19
};

}  // namespace

FX_EFFECT(MonoMicSimulator, "MicModel+PreAmp", kParams, kInitialWords, 0,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
