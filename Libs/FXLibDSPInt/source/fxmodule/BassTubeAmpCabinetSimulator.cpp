// "BassTubeAmp+Cab." (effect type 159): bass tube amp of three types with a cabinet.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name  label                  type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Wet/Dry:",            u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler own
FX_PARAM(p1,   "Src:",                u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p3,   "Amp Type:",           u16,  3,   5,    2,    0,     2,    1,    2,  0x8020,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // own text bass tube amp name; handler own
FX_PARAM(p4,   "Drive Gain:",         u16,  3,   7,    7,    0,     100,  75,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p5,   "Volume:",             u16,  4,   6,    7,    0,     100,  35,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p6,   "Src:",                u16,  5,   5,    6,    0,     37,   0,    2,  0xc020,  FXTextFormat("%d"),                  FXDefaultParamHandler);
FX_PARAM(p7,   "Amt:",                s16,  6,   3,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p8,   "Bass:",               u16,  7,   3,    7,    0,     100,  75,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p9,   "Middle:",             u16,  8,   2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p10,  "Treble:",             u16,  9,   1,    7,    0,     100,  65,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p11,  "Presence:",           u16,  10,  0,    7,    0,     100,  60,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p12,  "Cabinet Simulator:",  u8,   10,  7,    1,    0,     1,    1,    1,  0x8020,  FXTextFunc(FXFormatCabinetSimulator),  FXDefaultParamHandler);  // handler own
FX_PARAM(p13,  "Cabinet Type:",       u16,  11,  0,    4,    0,     11,   7,    0,  0x8020,  FXTextFunc(FXFormatBassCabinet),  FXDefaultParamHandler);  // handler own

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13
};
constexpr int32_t kInitialWords[113] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0-7
    0, 0, 0, 0, 0, 0, 0, 0,  // 8-15
    0, 0, 0, 0, 0, 0, 0, 0,  // 16-23
    0, 0, 0, 0, 0, 0, 0, 0,  // 24-31
    0, 0, 0, 0, 0, 0, 0, 0,  // 32-39
    0, 0, 0, 0, 0, 0, 0, 0,  // 40-47
    0x007fffff, 0x007fffff, 0, 0, 0, 0, 0, 0,  // 48-55
    0x3fffffff, 0, 0, 0, 0, 0, 0, 0,  // 56-63
    0, 0, 0, 0, 0, 0, 0, 0,  // 64-71
    0, 0, 0, 0, 0, 0, 0, 0,  // 72-79
    0, 0, 0, 0, 0, 0, 0, 0,  // 80-87
    0x7fffffff, 0, 0, 0, 0, 0, 0, 0,  // 88-95
    0, 0, 0, 0, 0, 0, 0, 0,  // 96-103
    0, 0, 0x00400000,  // 104-106
};

}  // namespace

FX_EFFECT(BassTubeAmpCabinetSimulator, "BassTubeAmp+Cab.", kParams, kInitialWords, 0,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
