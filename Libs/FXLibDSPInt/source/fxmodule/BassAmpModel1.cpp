// "Bass Amp Model" (effect type 21): bass amp model of seven amp types.
#include "Libs/FXLibDSPInt/source/fxmodule/BassAmp_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {67});
    FXShiftAddressPair(image, dspSlot, 69, 71);
}

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &FXBassAmpParam0, &FXBassAmpParam1, &FXBassAmpParam2, &FXBassAmpParam3, &FXBassAmpParam4,
    &FXBassAmpParam5, &FXBassAmpParam6, &FXBassAmpParam7, &FXBassAmpParam8, &FXBassAmpParam9,
    &FXBassAmpParam10, &FXBassAmpParam11
};
// clang-format on
// Word 1 (the amp type's value) and words 27-29 (presence, wet, volume)
// start as the DSP program has them.
constexpr auto kInitialWords =
    FXSparseWords<36>({{1, 0x1fffffff}, {27, 0x7fffffff}, {28, 0x7fffffff}, {29, 0x7fffffff}});

}  // namespace

FX_EFFECT(BassAmpModel1, "Bass Amp Model", kParams, kInitialWords, 0, Setup, FXModulateBassAmp,
          FXWriteBassAmpLevel);
