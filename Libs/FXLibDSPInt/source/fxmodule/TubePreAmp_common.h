// The page of the two tube preamps ("Tube PreAmp Model", "St. Tube PreAmp"):
// two tube stages on the tube core. Words: 1 and 5 the stages' high cuts,
// 2-4 and 6-8 their low cuts, 9 and 10 their gains, 11-14 saturation and
// bias, 15 the first stage's phase, 16 the output level, 17 the wet level.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc* const FXTubePreAmpParams[15];

// Word 17 from Wet/Dry when on, else 0; the wet pair (0, 1, 2) on word 17.
void FXWriteTubePreAmpLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
void FXModulateTubePreAmp(const FXModulationArgs& args);

// The high cut of a tube stage: FS at 101 ("Thru"), else the step's
// coefficient. Typed text: FXHighCutFromText.
int32_t FXHandleTubeHighCut(int32_t command, FXParamHandlerArgs& args, int32_t word);
template <int32_t Word>
int32_t FXTubeHighCutHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTubeHighCut(command, args, Word);
}
// A tube core handler bound to the module's words.
template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, int32_t, int32_t), int32_t A, int32_t B>
int32_t FXTubeHandler2(int32_t command, FXParamHandlerArgs& args)
{
    return Handler(command, args, A, B);
}
template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, int32_t, int32_t, int32_t), int32_t A,
          int32_t B, int32_t C>
int32_t FXTubeHandler3(int32_t command, FXParamHandlerArgs& args)
{
    return Handler(command, args, A, B, C);
}
