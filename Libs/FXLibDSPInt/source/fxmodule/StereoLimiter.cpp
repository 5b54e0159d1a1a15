// "Stereo Limiter" (effect type 2): stereo limiter with a side-chain EQ band and envelope routing.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name  label                     type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Envelope Select:",       u16,  4,   6,    2,    0,     3,    0,    0,  0x8020,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // own text (envelope select); handler own
FX_PARAM(p1,   "Ratio:",                 u16,  5,   0,    8,    0,     131,  25,   4,  0x8026,  FXTextFunc(FXFormatRatio),  FXDefaultParamHandler);  // handler FXHandleRatio (word 8)
FX_PARAM(p2,   "Threshold [dB]:",        s16,  6,   0,    7,    -40,   0,    -25,  2,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p3,   "Attack:",                u16,  6,   7,    7,    1,     100,  20,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler FXHandleAttack (word 5)
FX_PARAM(p4,   "Release:",               u16,  7,   6,    7,    1,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler FXHandleRelease (word 6)
FX_PARAM(p5,   "Gain Adjust [dB]:",      s16,  11,  5,    7,    -39,   24,   5,    2,  0x8022,  FXTextFunc(FXFormatGainAdjust),  FXDefaultParamHandler);  // handler own
FX_PARAM(p6,   "Src:",                   u16,  12,  4,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p7,   "Amt:",                   s16,  13,  2,    7,    -63,   63,   0,    2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p8,   "Side PEQ Insert:",       u8,   8,   5,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),  FXDefaultParamHandler);  // handler FXHandleSwitchPair (words 15, 14)
FX_PARAM(p9,   "Trigger Monitor:",       u8,   8,   6,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),  FXDefaultParamHandler);  // handler FXHandleSwitchPair (words 17, 16)
FX_PARAM(p10,  "Side PEQ Cutoff [Hz]:",  u16,  8,   7,    8,    1,     200,  4,    5,  0x8026,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // own text (limiter cutoff); handler own
FX_PARAM(p11,  "Q:",                     u16,  9,   7,    7,    0,     95,   45,   4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p12,  "Gain [dB]:",             s16,  10,  6,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler own
FX_PARAM(p13,  "Wet/Dry:",               u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler own
FX_PARAM(p14,  "Src:",                   u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p15,  "Amt:",                   s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p16,  "Envelope Source:",       u16,  3,   5,    2,    0,     2,    0,    0,  0x8020,  FXTextFunc(FXFormatEnvelopeSource),  FXDefaultParamHandler);  // handler own
FX_PARAM(p17,  "FX Ctrl Trim:",          u16,  3,   7,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17
};
constexpr int32_t kInitialWords[32] = {};

}  // namespace

FX_EFFECT(StereoLimiter, "Stereo Limiter", kParams, kInitialWords, 13,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
