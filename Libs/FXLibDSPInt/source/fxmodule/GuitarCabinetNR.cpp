// "NR + Guitar Cabinet" (effect type 190): guitar cabinet with a noise reduction.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name label             type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,  "NR Sens:",       u8,   5,   0,    7,    0,     100,  0,    3,  0x8022,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // own text NR sensitivity; handler own
FX_PARAM(p1,  "Cabinet Trim:",  u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p2,  "Cabinet Type:",  u16,  3,   5,    4,    0,     9,    0,    0,  0x8020,  FXTextFunc(FXFormatGuitarCabinet),  FXDefaultParamHandler);  // handler own (FXHandleCabinetType)
FX_PARAM(p3,  "Cabinet Air:",   u16,  4,   1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p4,  "Wet/Dry:",       u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler own
FX_PARAM(p5,  "Src:",           u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p6,  "Amt:",           s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6
};
constexpr int32_t kInitialWords[58] = {};

}  // namespace

FX_EFFECT(GuitarCabinetNR, "NR + Guitar Cabinet", kParams, kInitialWords, 4,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
