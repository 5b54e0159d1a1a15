// "Rotary Speaker", effect type 54: the module's descriptor and parameters as data.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code is written.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

//       name label                  type byte shift width min   max  def  len flags   text                                handler
FX_PARAM(p0,  "Mode Switch:",        u8,  3,  5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p1,  "Src:",                u16, 3,  6, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2,  "Sw:",                 u8,  4,  4, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p3,  "Speed Switch:",       u8,  4,  5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatRotarySpeed), FXDefaultParamHandler);
FX_PARAM(p4,  "Src:",                u16, 4,  6, 6, 0,    37,  10,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Sw:",                 u8,  5,  4, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p6,  "Manual Speed Ctrl:",  u16, 5,  5, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7,  "Rotor Acceleration:", u16, 8,  2, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p8,  "Rotor Ratio:",        u16, 9,  1, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), FXDefaultParamHandler);  // handler FXHandleRotorRatio (word 30, K 2314)
FX_PARAM(p9,  "Horn Acceleration:",  u16, 6,  3, 7, 0,    100, 52,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p10, "Horn Ratio:",         u16, 7,  2, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), FXDefaultParamHandler);  // handler FXHandleRotorRatio (word 28, K 2461)
FX_PARAM(p11, "Horn/Rotor Balance:", u16, 10, 1, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatHornRotorBalance), FXDefaultParamHandler);  // handler FXHandleHornRotorBalance (words 54, 55)
FX_PARAM(p12, "Mic Distance:",       u16, 11, 0, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p13, "Mic Spread:",         u16, 11, 7, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleMicSpread (words 29 and 49-52)
FX_PARAM(p14, "Wet/Dry:",            u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXDefaultParamHandler);
FX_PARAM(p15, "Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p16, "Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16
};
constexpr int32_t kInitialWords[61] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(RotarySpeaker, "Rotary Speaker", kParams, kInitialWords, 14,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
