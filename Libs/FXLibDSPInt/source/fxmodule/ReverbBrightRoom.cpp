// "ReverbBrightRoom" (effect type 75): bright room reverb on the room page.
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/ReverbRoom_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Reverb_common.h"

namespace {

// Line lengths in samples at 48 kHz.
constexpr FXReverbLineLengths kLines = {{3118, 2638, 2494, 2110}};

// clang-format off
//        name label                  type  byte shift width min max   def  len flags    text                             handler
FX_PARAM(p0,  "Reverb Time [sec]:",  u16,  3,   5,    5,    1,  30,   8,   3,  0x8026,  FXTextFunc(FXFormatReverbTime),  (FXReverbTimeHandler<FXReverbRoomPage, kLines>));
FX_PARAM(p1,  "High Damp [%]:",      u16,  4,   2,    7,    0,  100,  30,  3,  0x8022,  FXTextFormat("%d"),              (FXReverbHighDampHandler<FXReverbRoomPage, kLines>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &FXReverbRoomParam2, &FXReverbRoomParam3, &FXReverbRoomParam4, &FXReverbRoomParam5,
    &FXReverbRoomParam6, &FXReverbRoomParam7, &FXReverbRoomParam8, &FXReverbRoomParam9, &FXReverbRoomParam10,
    &FXReverbRoomParam11, &FXReverbRoomParam12, &FXReverbRoomParam13
};
// clang-format on
// Word 23 starts as the DSP program has it; the words no handler writes
// are the program's own data.
constexpr auto kInitialWords = FXSparseWords<59>({{23, 0x7f800000}});

}  // namespace

FX_EFFECT(ReverbBrightRoom, "ReverbBrightRoom", kParams, kInitialWords, 9, nullptr,
          FXCrossfadeModulationCallback<FXReverbRoomLevels>,
          FXCrossfadeLevelCallback<FXReverbRoomLevels>);
