// "Rotary SpeakerOD", effect type 164: the module's descriptor and parameters as data.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code is written.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

//       name label                  type byte shift width min   max  def  len flags   text                                handler
FX_PARAM(p0,  "Overdrive:",          u8,  3,  5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p1,  "Src:",                u16, 3,  6, 6, 0,    37,  11,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2,  "Sw:",                 u8,  4,  4, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p3,  "Overdrive Gain:",     u16, 4,  5, 7, 0,    100, 30,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p4,  "Overdrive Level:",    u16, 5,  4, 7, 0,    100, 30,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p5,  "Overdrive Tone:",     u16, 6,  3, 4, 0,    15,  5,   2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p6,  "Speaker Simulator:",  u8,  6,  7, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatOnOff), FXDefaultParamHandler);
FX_PARAM(p7,  "Mode Switch:",        u8,  7,  0, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p8,  "Src:",                u16, 7,  1, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p9,  "Sw:",                 u8,  7,  7, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p10, "Speed Switch:",       u8,  8,  0, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatRotarySpeed), FXDefaultParamHandler);
FX_PARAM(p11, "Src:",                u16, 8,  1, 6, 0,    37,  10,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Sw:",                 u8,  8,  7, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p13, "ManualSpeedCtrl:",    u16, 9,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p14, "Rotor Acceleration:", u16, 11, 5, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p15, "Rotor Ratio:",        u16, 12, 4, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), FXDefaultParamHandler);  // handler FXHandleRotorRatio (word 44, K 2314)
FX_PARAM(p16, "Horn Acceleration:",  u16, 9,  6, 7, 0,    100, 52,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p17, "Horn Ratio:",         u16, 10, 5, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), FXDefaultParamHandler);  // handler FXHandleRotorRatio (word 42, K 2461)
FX_PARAM(p18, "Horn/Rotor Balance:", u16, 13, 4, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatHornRotorBalance), FXDefaultParamHandler);  // handler FXHandleHornRotorBalance (words 77, 78)
FX_PARAM(p19, "Mic Distance:",       u16, 14, 3, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);
FX_PARAM(p20, "Mic Spread:",         u16, 15, 2, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleMicSpread (words 43 and 73-76)
FX_PARAM(p21, "Wet/Dry:",            u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXDefaultParamHandler);
FX_PARAM(p22, "Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p23, "Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23
};
constexpr int32_t kInitialWords[96] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(RotarySpeakerOD, "Rotary SpeakerOD", kParams, kInitialWords, 21,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
