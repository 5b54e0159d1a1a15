// "Multitap Cho/Delay", effect type 29: the module's descriptor and parameters as data.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code is written.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"

namespace {

//       name label                   type byte shift width min   max  def  len flags   text                                handler
FX_PARAM(p0,  "LFO Frequency [Hz]:",  u16, 4,  5, 6, 1,    63,  42,  5, 0x8026, FXTextFunc(FXFormatChorusLfoFreq), FXHandleChorusLfoFreq);
FX_PARAM(p1,  "Tap1(000) [msec]:",    u16, 5,  3, 8, 0,    190, 120, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 7)
FX_PARAM(p2,  "Depth:",               u16, 6,  3, 5, 0,    30,  5,   2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 11)
FX_PARAM(p3,  "Level:",               u16, 7,  0, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapLevel (pan 4, words 15, 19)
FX_PARAM(p4,  "Pan:",                 s16, 7,  5, 4, -6,   6,   -6,  1, 0x8022, FXTextFunc(FXFormatTapPan), FXDefaultParamHandler);  // handler FXHandleTapPan (level 3, words 15, 19)
FX_PARAM(p5,  "Tap2(180) [msec]:",    u16, 8,  1, 8, 0,    190, 110, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 9)
FX_PARAM(p6,  "Depth:",               u16, 9,  1, 5, 0,    30,  5,   2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 13)
FX_PARAM(p7,  "Level:",               u16, 9,  6, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapLevel (pan 8, words 17, 21)
FX_PARAM(p8,  "Pan:",                 s16, 10, 3, 4, -6,   6,   6,   1, 0x8022, FXTextFunc(FXFormatTapPan), FXDefaultParamHandler);  // handler FXHandleTapPan (level 7, words 17, 21)
FX_PARAM(p9,  "Tap3(090) [msec]:",    u16, 10, 7, 8, 0,    190, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 8)
FX_PARAM(p10, "Depth:",               u16, 11, 7, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 12)
FX_PARAM(p11, "Level:",               u16, 12, 4, 5, 0,    30,  30,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapLevel (pan 12, words 16, 20)
FX_PARAM(p12, "Pan:",                 s16, 13, 1, 4, -6,   6,   -3,  1, 0x8022, FXTextFunc(FXFormatTapPan), FXDefaultParamHandler);  // handler FXHandleTapPan (level 11, words 16, 20)
FX_PARAM(p13, "Tap4(270) [msec]:",    u16, 13, 5, 8, 0,    190, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXDefaultParamHandler);  // handler FXHandleTapTime (word 6)
FX_PARAM(p14, "Depth:",               u16, 14, 5, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapDepth (word 10)
FX_PARAM(p15, "Level:",               u16, 15, 2, 5, 0,    30,  30,  2, 0x8022, FXTextFormat("%d"),                 FXDefaultParamHandler);  // handler FXHandleTapLevel (pan 16, words 14, 18)
FX_PARAM(p16, "Pan:",                 s16, 15, 7, 4, -6,   6,   3,   1, 0x8022, FXTextFunc(FXFormatTapPan), FXDefaultParamHandler);  // handler FXHandleTapPan (level 15, words 14, 18)
FX_PARAM(p17, "Tap1 Feedback:",       s16, 16, 3, 8, -100, 100, 20,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p18, "Amt:",                 s16, 18, 1, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p19, "Wet/Dry:",             u16, 0,  1, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatWetDry), FXDefaultParamHandler);
FX_PARAM(p20, "Src:",                 u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p21, "Amt:",                 s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p22, "Src:",                 u16, 17, 3, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p23, "LFO1 Type",            u16, 3,  5, 2, 0,    2,   0,   0, 0x8020, FXTextFunc(FXFormatLfoType), FXDefaultParamHandler);
FX_PARAM(p24, "CmnLFO Offset [deg]:", s16, 3,  7, 6, -18,  18,  0,   3, 0x8022, FXTextFunc(FXFormatDegrees), FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24
};
constexpr int32_t kInitialWords[48] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(MultitapChorusDelay, "Multitap Cho/Delay", kParams, kInitialWords, 19,
          FXSetupStandIn, FXModulationStandIn, FXLevelStandIn);
