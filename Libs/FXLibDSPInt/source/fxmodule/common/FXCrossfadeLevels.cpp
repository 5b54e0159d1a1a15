// The crossfaded wet/dry callbacks.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXCrossfadeLevels.h"

#include "Libs/FXLibDSPInt/FXLevels.h"

// Binds the shared level and wet/dry modulation routines to one pair of output words, so both
// callbacks of a module address the same parameter and words.
void FXWriteCrossfadeLevel(const FXWetDryPair& pair, FXCoefImage& image, int16_t dspSlot,
                           int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, pair.wetDryParam, pair.wetWord, pair.dryWord, on);
}

void FXModulateCrossfade(const FXWetDryPair& pair, const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    // Src and Amt are found by position: wetDryParam 14 makes 15 and 16 the other two parameters.
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value,
                     pair.wetDryParam, pair.wetDryParam + 1, pair.wetDryParam + 2, pair.wetWord,
                     pair.dryWord, false);
}
