// The thin reverbs' level and modulation callbacks.
#include "Libs/FXLibDSPInt/source/fxmodule/Reverb_common.h"

#include "Libs/FXLibDSPInt/FXLevels.h"

void FXWriteReverbLevel(const FXReverbPage& page, FXCoefImage& image, int16_t dspSlot,
                        int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, page.wetDryParam, page.wetWord, page.dryWord, on);
}

void FXModulateReverb(const FXReverbPage& page, const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value,
                     page.wetDryParam, page.wetDryParam + 1, page.wetDryParam + 2, page.wetWord,
                     page.dryWord, false);
}
