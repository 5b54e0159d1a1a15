// "Reverb2 Room" (effect type 182): compact room reverb with four controls.
#include "Libs/FXLibDSPInt/source/fxmodule/Reverb2_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr FXReverb2Model kModel = {0x40000000, 0x7ffbb5, 1028136};

// clang-format off
//        name label                 type  byte shift width min    max   def   len flags    text                           handler
FX_PARAM(p0,  "Time:",              u16,  3,   5,    7,    0,     99,   38,   3,  0x8022,  FXTextFormat("%d"),            FXReverb2TimeHandler<kModel>);
FX_PARAM(p1,  "High Damp [%]:",     u16,  4,   4,    7,    0,     100,  25,   3,  0x8022,  FXTextFormat("%d"),            FXHandleReverb2HighDamp);
FX_PARAM(p2,  "Low Damp [%]:",      u16,  5,   3,    7,    0,     100,  46,   3,  0x8022,  FXTextFormat("%d"),            FXReverb2LowDampHandler<kModel>);
FX_PARAM(p3,  "Pre Delay [msec]:",  u16,  6,   2,    7,    0,     70,   0,    3,  0x8022,  FXTextFormat("%d"),            FXHandleReverb2PreDelay);
FX_PARAM(p4,  "Wet/Dry:",           u8,   0,   1,    7,    0,     100,  16,   3,  0x8022,  FXTextFunc(FXFormatWetDry),    FXHandleReverb2WetDry);
FX_PARAM(p5,  "Src:",               u8,   1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6,  "Amt:",               s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),           FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6};
// Words 7 (pre delay) and 22/23 (dry, wet) start as the DSP program has them.
constexpr auto kInitialWords = FXSparseWords<25>({{22, 0x5fffffff}, {23, 0x5fffffff}});

}  // namespace

FX_EFFECT(AmbiarcReverbRoom, "Reverb2 Room", kParams, kInitialWords, 4, FXSetupReverb2,
          FXCrossfadeModulationCallback<FXReverb2Levels>,
          FXCrossfadeLevelCallback<FXReverb2Levels>);
