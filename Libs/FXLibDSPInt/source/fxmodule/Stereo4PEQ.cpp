// "St.Parametric4EQ" (effect type 6): four-band parametric EQ with a dynamic gain on band 2.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name  label                       type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Trim:",                    u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p1,   "Band1 Type:",              u8,   3,   5,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // own text (band 1 type); handler own
FX_PARAM(p2,   "Band4 Type:",              u8,   3,   6,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // own text (band 4 type); handler own
FX_PARAM(p3,   "Band2 Dynamic Gain Src:",  u16,  9,   4,    6,    0,     37,   6,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p4,   "Amt [dB]:",                s16,  10,  2,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler own
FX_PARAM(p5,   "Band1 Cutoff [Hz]:",       u16,  3,   7,    7,    0,     98,   6,    4,  0x8026,  FXTextFunc(FXFormatBand1Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p6,   "Q:",                       u16,  4,   6,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p7,   "Gain [dB]:",               s16,  5,   5,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler own
FX_PARAM(p8,   "Band2 Cutoff [Hz]:",       u16,  6,   4,    10,   0,     995,  95,   5,  0x8026,  FXTextFunc(FXFormatBand2Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p9,   "Q:",                       u16,  7,   6,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p10,  "Gain [dB]:",               s16,  8,   5,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler own
FX_PARAM(p11,  "Band3 Cutoff [Hz]:",       u16,  11,  1,    7,    0,     97,   60,   5,  0x8026,  FXTextFunc(FXFormatBand3Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p12,  "Q:",                       u16,  12,  0,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p13,  "Gain [dB]:",               s16,  12,  7,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler own
FX_PARAM(p14,  "Band4 Cutoff [Hz]:",       u16,  13,  6,    8,    0,     195,  95,   5,  0x8026,  FXTextFunc(FXFormatBand4Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p15,  "Q:",                       u16,  14,  6,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p16,  "Gain [dB]:",               s16,  15,  5,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXDefaultParamHandler);  // handler own
FX_PARAM(p17,  "Wet/Dry:",                 u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler own
FX_PARAM(p18,  "Src:",                     u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p19,  "Amt:",                     s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19
};
constexpr int32_t kInitialWords[50] = {};

}  // namespace

FX_EFFECT(Stereo4PEQ, "St.Parametric4EQ", kParams, kInitialWords, 17,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
