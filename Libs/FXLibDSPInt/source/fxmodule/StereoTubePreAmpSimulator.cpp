// "St. Tube PreAmp" (effect type 24): stereo preamp of two tube stages.
#include "Libs/FXLibDSPInt/source/fxmodule/TubePreAmp_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {56, 114});
}

// Words 15 (phase) and 17 (wet) start as the DSP program has them.
constexpr auto kInitialWords = FXSparseWords<23>({{15, 0x7fffffff}, {17, 0x7fffffff}});

}  // namespace

FX_EFFECT(StereoTubePreAmpSimulator, "St. Tube PreAmp", FXTubePreAmpParams, kInitialWords, 0, Setup,
          FXModulateTubePreAmp, FXWriteTubePreAmpLevel);
