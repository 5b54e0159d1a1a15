// "Multitap Cho/Delay", effect type 161: the module's descriptor and parameters as data.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code is written.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"

namespace {

//       name label                  type byte shift width min   max  def  len flags   text                                handler
FX_PARAM(p0,  "LFO Frequency [Hz]:", u16, 3,  5, 6, 1,    63,  42,  5, 0x8026, FXTextFunc(FXFormatChorusLfoFreq), FXHandleChorusLfoFreq);
FX_PARAM(p1,  "Wet/Dry:",            u16, 0,  1, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatWetDry), FXDefaultParamHandler);
FX_PARAM(p2,  "Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p3,  "Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p4,  "Tap6(300) [msec]:",   u16, 14, 3, 9, 0,    290, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 8)
FX_PARAM(p5,  "Tap1(000) [msec]:",   u16, 4,  3, 9, 0,    290, 130, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 9)
FX_PARAM(p6,  "Tap3(060) [msec]:",   u16, 8,  3, 9, 0,    290, 30,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 10)
FX_PARAM(p7,  "Tap5(120) [msec]:",   u16, 12, 3, 9, 0,    290, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 11)
FX_PARAM(p8,  "Tap2(180) [msec]:",   u16, 6,  3, 9, 0,    290, 120, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 12)
FX_PARAM(p9,  "Tap4(240) [msec]:",   u16, 10, 3, 9, 0,    290, 30,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 13)
FX_PARAM(p10, "Depth:",              u16, 15, 4, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 14)
FX_PARAM(p11, "Depth:",              u16, 5,  4, 5, 0,    30,  0,   2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 15)
FX_PARAM(p12, "Depth:",              u16, 9,  4, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 16)
FX_PARAM(p13, "Depth:",              u32, 13, 4, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 17)
FX_PARAM(p14, "Depth:",              u32, 7,  4, 5, 0,    30,  0,   2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 18)
FX_PARAM(p15, "Depth:",              u16, 11, 4, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 19)
FX_PARAM(p16, "Status:",             u16, 16, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p17, "Status:",             u16, 6,  1, 2, 0,    3,   3,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p18, "Status:",             u16, 10, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p19, "Status:",             u16, 14, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p20, "Status:",             u16, 8,  1, 2, 0,    3,   3,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p21, "Status:",             u16, 12, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p22, "Tap1 Feedback:",      s16, 16, 5, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p23, "Amt:",                s16, 18, 3, 8, -100, 100, 25,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p24, "Panning Preset:",     u16, 16, 3, 2, 0,    3,   3,   1, 0x8022, FXTextFunc(FXFormatDecimalStandIn), FXDefaultParamHandler);
FX_PARAM(p25, "Src:",                u16, 17, 5, 6, 0,    37,  10,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25
};
constexpr int32_t kInitialWords[52] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(MultitapChorusDelayDouble, "Multitap Cho/Delay", kParams, kInitialWords, 1,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
