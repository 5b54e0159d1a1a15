// What "St. AutoPanningDly" and "St.BPMAutoPanDly" share beyond the
// auto-panning functions of the multitap core: the LFO Phase word, the level
// callback (Wet/Dry 13, wet word 6, dry word 7) and the end of their
// modulation callbacks (the Panning Depth pair on word 15, the Wet/Dry pair).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"

// Word 13 = v x 2147483647.0 / 18 (v in 10-degree steps); typed degrees:
// FXParseFixed3 / 10000.
int32_t FXHandleAutoPanPhase(int32_t command, FXParamHandlerArgs& args);
void FXAutoPanLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
void FXModulateAutoPanLevels(const FXModulationArgs& args);

// A word of the delay cores' arithmetic (damping curves), bound to the
// module's word; also used by "St. Dynamic Delay".
template <int32_t Word, FXDelayWordFunction Calc>
int32_t FXDelayWordHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayWord(command, args, Word, Calc);
}
