// "Early Reflections" (effect type 76): 16 early reflections of four
// types.
#include "Libs/FXLibDSPInt/source/fxmodule/EarlyReflections_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXCrossfadeLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Words 26 [42] and 43-46 [75-78] are memory offsets from the slot's base;
// 51-53 [83-85] wet, dry and trim.
constexpr auto kInitialWords = FXSparseWords<56>({{43, 0x0000f000},
                                                  {44, 0x0000f400},
                                                  {45, 0x0000f800},
                                                  {46, 0x0000fa00},
                                                  {51, 0x127f0000},
                                                  {52, 0x65ff0000},
                                                  {53, 0x40000000}});

constexpr FXERLayout kLayout = {16, 27, 47, 51, 52, 53, 26, 43, {63, 65}, kInitialWords.data()};

constexpr FXWetDryPair kLevels = {6, 51, 52};

// clang-format off
//        name label                 type  byte shift width min    max   def   len flags    text                          handler
FX_PARAM(p0,  "Type:",              u16,  3,   5,    2,    0,     3,    0,    0,  0x8020,  FXTextFunc(FXFormatERType),  (FXERHandler<FXHandleERType, kLayout>));
FX_PARAM(p1,  "ER Time [msec]:",    u16,  3,   7,    8,    10,    170,  110,  3,  0x8022,  FXTextFunc(FXFormatERTime),  (FXERHandler<FXHandleERTaps, kLayout>));
FX_PARAM(p2,  "Pre Delay [msec]:",  u16,  4,   7,    8,    0,     200,  0,    3,  0x8022,  FXTextFormat("%d"),           (FXERHandler<FXHandleERTaps, kLayout>));
FX_PARAM(p3,  "EQ Trim:",           u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),           (FXERHandler<FXHandleEREQTrim, kLayout>));
FX_PARAM(p6,  "Wet/Dry:",           u16,  0,   1,    7,    0,     100,  30,   3,  0x8022,  FXTextFunc(FXFormatWetDry),   (FXERHandler<FXHandleERWetDry, kLayout>));
FX_PARAM(p7,  "Src:",               u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p8,  "Amt:",               s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),          FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &FXEarlyReflectionsParam4, &FXEarlyReflectionsParam5, &p6, &p7, &p8,
    &FXEarlyReflectionsParam9, &FXEarlyReflectionsParam10
};
// clang-format on

}  // namespace

FX_EFFECT(EarlyReflections, "Early Reflections", kParams, kInitialWords, 6, FXERSetup<kLayout>,
          FXCrossfadeModulationCallback<kLevels>, FXCrossfadeLevelCallback<kLevels>);
