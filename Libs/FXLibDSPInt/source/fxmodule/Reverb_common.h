// The six thin reverbs (hall, smooth hall, wet plate, dry plate on the hall
// page; room, bright room on the room page) as one family: a module binds
// Reverb Time and High Damp to the shared handlers with its line lengths,
// and takes its level and modulation callbacks from its page.
//
// Reverb Time uses four tables built once from the module's time lengths
// (which may differ from the damping lengths: the smooth hall computes its
// third line's decay with 5920 samples and damps it with 5950).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXReverbCores.h"

// One page's words and parameters.
struct FXReverbPage {
    int32_t timeWord;     // first Reverb Time word
    int32_t dampWord;     // first High Damp word
    int32_t timeEntries;  // Reverb Time 1..entries tenths of a second
    int32_t wetDryParam;
    int32_t wetWord;
    int32_t dryWord;
};
inline constexpr FXReverbPage FXReverbHallPage = {47, 48, 100, 7, 26, 25};
inline constexpr FXReverbPage FXReverbRoomPage = {44, 45, 30, 9, 22, 21};

template <const FXReverbPage& Page, const FXReverbLineLengths& TimeLengths>
int32_t FXReverbTimeHandler(int32_t command, FXParamHandlerArgs& args)
{
    static const FXReverbTimeTables tables = FXMakeReverbTimeTables(TimeLengths, Page.timeEntries);
    return FXHandleReverbTime(command, args, Page.timeWord, tables);
}

template <const FXReverbPage& Page, const FXReverbLineLengths& Lengths>
int32_t FXReverbHighDampHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleHighDamp(command, args, Page.dampWord, Lengths);
}

// Wet and dry words from Wet/Dry when on, else the silent pair.
void FXWriteReverbLevel(const FXReverbPage& page, FXCoefImage& image, int16_t dspSlot,
                        int16_t unit, int32_t on);
// While the slot is enabled: the Wet/Dry pair (Src and Amt follow Wet/Dry)
// on the wet and dry words, negative levels to 0.
void FXModulateReverb(const FXReverbPage& page, const FXModulationArgs& args);

template <const FXReverbPage& Page>
void FXReverbLevelCallback(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteReverbLevel(Page, image, dspSlot, unit, on);
}
template <const FXReverbPage& Page>
void FXReverbModulationCallback(const FXModulationArgs& args)
{
    FXModulateReverb(Page, args);
}
