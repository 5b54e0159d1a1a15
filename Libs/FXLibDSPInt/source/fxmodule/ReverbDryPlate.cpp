// "Reverb Dry Plate" (effect type 73): dry plate reverb on the hall page.
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/ReverbHall_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Reverb_common.h"

namespace {

// Line lengths in samples at 48 kHz.
constexpr FXReverbLineLengths kLines = {{7198, 6478, 6094, 5038}};

// clang-format off
//        name label                  type  byte shift width min max   def  len flags    text                             handler
FX_PARAM(p0,  "Reverb Time [sec]:",  u16,  3,   5,    7,    1,  100,  25,  4,  0x8026,  FXTextFunc(FXFormatReverbTime),  (FXReverbTimeHandler<FXReverbHallPage, kLines>));
FX_PARAM(p1,  "High Damp [%]:",      u16,  4,   4,    7,    0,  100,  30,  3,  0x8022,  FXTextFormat("%d"),              (FXReverbHighDampHandler<FXReverbHallPage, kLines>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &FXReverbHallParam2, &FXReverbHallParam3, &FXReverbHallParam4, &FXReverbHallParam5,
    &FXReverbHallParam6, &FXReverbHallParam7, &FXReverbHallParam8, &FXReverbHallParam9, &FXReverbHallParam10,
    &FXReverbHallParam11
};
// clang-format on
// Word 27 starts as the DSP program has it; the words no handler writes
// are the program's own data.
constexpr auto kInitialWords = FXSparseWords<57>({{27, 0x7f800000}});

}  // namespace

FX_EFFECT(ReverbDryPlate, "Reverb Dry Plate", kParams, kInitialWords, 7, nullptr,
          FXCrossfadeModulationCallback<FXReverbHallLevels>,
          FXCrossfadeLevelCallback<FXReverbHallLevels>);
