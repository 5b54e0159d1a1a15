// "MicModel+PreAmp" (effect type 25): mic model with one tube stage.
#include "Libs/FXLibDSPInt/source/fxmodule/MicSimulator_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {118});
    FXShiftAddressPair(image, dspSlot, 120, 122);
}

// Word 19 (wet) starts as the DSP program has it.
constexpr auto kInitialWords = FXSparseWords<25>({{19, 0x7fffffff}});

}  // namespace

FX_EFFECT(MonoMicSimulator, "MicModel+PreAmp", FXMicSimulatorParams, kInitialWords, 0, Setup,
          FXModulateMicSimulator, FXWriteMicSimulatorLevel);
