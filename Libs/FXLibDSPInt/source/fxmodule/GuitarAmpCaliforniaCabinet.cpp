// "G.Amp California" (effect type 196): guitar amp model, California tone stack, with a cabinet.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

//        name  label         type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Gain:",      u16,  3,   5,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p1,   "Volume:",    u16,  4,   4,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p2,   "Bass:",      u16,  5,   3,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p3,   "Middle:",    u16,  6,   2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p4,   "Treble:",    u8,   7,   1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p5,   "Presence:",  u8,   8,   0,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p6,   "Wet/Dry:",   u8,   0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXDefaultParamHandler);  // handler own
FX_PARAM(p7,   "Src:",       u8,   1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p8,   "Amt:",       s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p9,   "Src:",       u16,  8,   7,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p10,  "Amt:",       s16,  9,   5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p11,  "Trim:",      u16,  11,  6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p12,  "Type:",      u16,  12,  5,    4,    0,     9,    0,    0,  0x8020,  FXTextFunc(FXFormatGuitarCabinet),  FXDefaultParamHandler);  // handler own (FXHandleCabinetType)
FX_PARAM(p13,  "Air:",       u16,  13,  1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13
};
constexpr int32_t kInitialWords[160] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0-7
    0, 0, 0, 0, 0, 0, 0, 0,  // 8-15
    0, 0, 0, 0, 0, 0, 0, 0,  // 16-23
    0, 0, 0, 0, 0, 0, 0, 0,  // 24-31
    0, 0, 0, 0, 0, 0, 0, 0,  // 32-39
    0, 0, 0, 0, 0, 0, 0, 0,  // 40-47
    0, 0, 0, 0x04000000, 0x7fffffff, 0, 0, 0,  // 48-55
    0, 0, 0, 0, 0, 0, 0, 0,  // 56-63
    0, 0, 0, 0, 0, 0, 0, 0,  // 64-71
    0, 0, 0, 0, 0, 0, 0, 0,  // 72-79
    0, 0, 0, 0, 0, 0, 0x7fffffff, 0,  // 80-87
    0, 0, 0, 0, 0, 0, 0, 0,  // 88-95
    0, 0, 0, 0, 0, 0, 0, 0,  // 96-103
    0, 0, 0, 0, 0, 0, 0, 0x20000000,  // 104-111
    0, 0, 0, 0, 0, 0, 0, 0,  // 112-119
    0, 0, 0, 0, 0, 0, 0, 0,  // 120-127
    0, 0, 0, 0, 0, 0, 0, 0,  // 128-135
    0, 0, 0, 0, 0, 0, 0, 0,  // 136-143
    0, 0, 0, 0, 0, 0, 0, 0,  // 144-151
    0x007fffff, 0x00800001,  // 152-153
};

}  // namespace

FX_EFFECT(GuitarAmpCaliforniaCabinet, "G.Amp California", kParams, kInitialWords, 6,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
