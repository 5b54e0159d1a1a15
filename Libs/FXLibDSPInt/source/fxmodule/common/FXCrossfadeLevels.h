// The level and modulation callbacks of the modules whose output is a
// crossfade of a wet and a dry word (the reverbs, the chorus and flanger
// pedals): FXWriteLevelCoefs and FXModulateWetDry on the Wet/Dry parameter,
// its Src and Amt (the two parameters after it) and the two words.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

struct FXWetDryPair {
    int32_t wetDryParam;  // Src and Amt follow it
    int32_t wetWord;
    int32_t dryWord;
};

// Wet and dry words from Wet/Dry when on, else the silent pair.
void FXWriteCrossfadeLevel(const FXWetDryPair& pair, FXCoefImage& image, int16_t dspSlot,
                           int16_t unit, int32_t on);
// The Wet/Dry pair on the two words (negative levels to 0); nothing while
// the slot is disabled.
void FXModulateCrossfade(const FXWetDryPair& pair, const FXModulationArgs& args);

template <const FXWetDryPair& Pair>
void FXCrossfadeLevelCallback(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteCrossfadeLevel(Pair, image, dspSlot, unit, on);
}
template <const FXWetDryPair& Pair>
void FXCrossfadeModulationCallback(const FXModulationArgs& args)
{
    FXModulateCrossfade(Pair, args);
}
