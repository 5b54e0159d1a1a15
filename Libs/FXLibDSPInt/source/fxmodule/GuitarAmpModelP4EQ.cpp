// "GuitarAmp + P4EQ" (effect type 158): guitar amp model followed by a four-band EQ.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name  label                  type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Wet/Dry:",            u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler own
FX_PARAM(p1,   "Src:",                u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p3,   "Amp Type:",           u16,  3,   5,    4,    0,     15,   3,    2,  0x8020,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // text FXFormatAmpType; handler FXHandleAmpType (words 108, 109)
FX_PARAM(p4,   "Drive Gain:",         u16,  4,   1,    7,    0,     100,  75,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p5,   "Volume:",             u16,  5,   0,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p6,   "Src:",                u16,  5,   7,    6,    0,     37,   0,    2,  0xc020,  FXTextFormat("%d"),                  FXDefaultParamHandler);
FX_PARAM(p7,   "Amt:",                s16,  6,   5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p8,   "Bass:",               u16,  7,   5,    7,    0,     100,  70,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p9,   "Middle:",             u16,  8,   4,    7,    0,     100,  80,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler FXHandleAmpMiddle
FX_PARAM(p10,  "Treble:",             u16,  9,   3,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler FXHandleAmpTreble
FX_PARAM(p11,  "Cut(ZEB)/Presence:",  u16,  10,  2,    7,    0,     100,  40,   3,  0x8022,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // text FXFormatPlainNumber; handler FXHandleAmpPresence
FX_PARAM(p12,  "Band1 Cutoff [Hz]:",  u16,  11,  1,    7,    0,     98,   2,    4,  0x8026,  FXTextFunc(FXFormatBand1Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p13,  "Q:",                  u16,  12,  0,    7,    0,     95,   0,    4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p14,  "Gain [dB]:",          s16,  12,  7,    6,    -18,   18,   12,   2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);  // handler own
FX_PARAM(p15,  "Band2 Cutoff [Hz]:",  u16,  13,  5,    9,    0,     495,  95,   5,  0x8026,  FXTextFunc(FXFormatBand2Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p16,  "Q:",                  u16,  14,  6,    7,    0,     95,   20,   4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p17,  "Gain [dB]:",          s16,  15,  5,    6,    -18,   18,   0,    2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);  // handler own
FX_PARAM(p18,  "Band3 Cutoff [Hz]:",  u16,  16,  3,    7,    0,     97,   31,   5,  0x8026,  FXTextFunc(FXFormatBand3Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p19,  "Q:",                  u16,  17,  2,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p20,  "Gain [dB]:",          s16,  18,  1,    6,    -18,   18,   3,    2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);  // handler own
FX_PARAM(p21,  "Band4 Cutoff [Hz]:",  u16,  18,  7,    8,    0,     195,  105,  5,  0x8026,  FXTextFunc(FXFormatBand4Cutoff),  FXDefaultParamHandler);  // handler own
FX_PARAM(p22,  "Q:",                  u16,  19,  7,    7,    0,     95,   45,   4,  0x8026,  FXTextFunc(FXFormatQ),  FXDefaultParamHandler);  // handler own
FX_PARAM(p23,  "Gain [dB]:",          s16,  20,  6,    6,    -18,   18,   -13,  2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);  // handler own
FX_PARAM(p24,  "Post P4EQ:",          u8,   21,  4,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // text FXFormatPostP4EQ; handler own

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24
};
constexpr int32_t kInitialWords[112] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0-7
    0, 0, 0, 0, 0, 0, 0, 0,  // 8-15
    0, 0, 0, 0, 0, 0, 0, 0,  // 16-23
    0, 0, 0, 0, 0, 0, 0, 0,  // 24-31
    0, 0, 0, 0, 0, 0, 0, 0,  // 32-39
    0, 0, 0, 0, 0, 0, 0, 0,  // 40-47
    0, 0, 0, 0, 0, 0, 0, 0,  // 48-55
    0, 0, 0, 0, 0, 0, 0, 0,  // 56-63
    0, 0, 0, 0, 0, 0, 0, 0,  // 64-71
    0, 0, 0, 0, 0, 0, 0, 0,  // 72-79
    0, 0, 0, 0, 0, 0, 0, 0,  // 80-87
    0, 0, 0, 0, 0, 0, 0, 0,  // 88-95
    0, 0, 0, 0, 0x7fffffff, 0, 0, 0,  // 96-103
    0, 0, 0, 0, 0, 0, 0, 0x7fffffff,  // 104-111
};

}  // namespace

FX_EFFECT(GuitarAmpModelP4EQ, "GuitarAmp + P4EQ", kParams, kInitialWords, 0,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
