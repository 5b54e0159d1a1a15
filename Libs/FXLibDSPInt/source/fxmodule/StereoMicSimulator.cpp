// "St. Mic + PreAmp" (effect type 160): stereo mic model with one tube
// stage.
#include "Libs/FXLibDSPInt/source/fxmodule/MicSimulator_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// The program's second lowered entry would be 233, which lies beyond the
// image (entries end with the coefficient words at 203): only entry 117 is
// lowered, and nothing is written in place of the other.
void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {117}); }

// Word 19 (wet) starts as the DSP program has it.
constexpr auto kInitialWords = FXSparseWords<25>({{19, 0x7fffffff}});

}  // namespace

FX_EFFECT(StereoMicSimulator, "St. Mic + PreAmp", FXMicSimulatorParams, kInitialWords, 0, Setup,
          FXModulateMicSimulator, FXWriteMicSimulatorLevel);
