// The six thin reverbs (hall, smooth hall, wet plate, dry plate on the hall
// page; room, bright room on the room page) as one family: a module binds
// Reverb Time and High Damp to the shared handlers with its line lengths,
// and takes its level and modulation callbacks from its page's wet/dry
// pair.
//
// Reverb Time uses four tables built once from the module's time lengths
// (which may differ from the damping lengths: the smooth hall computes its
// third line's decay with 5920 samples and damps it with 5950).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXCrossfadeLevels.h"

// One page's words: Reverb Time and High Damp, and its wet/dry pair.
struct FXReverbPage {
    int32_t timeWord;     // first Reverb Time word
    int32_t dampWord;     // first High Damp word
    int32_t timeEntries;  // Reverb Time 1..entries tenths of a second
};
inline constexpr FXReverbPage FXReverbHallPage = {47, 48, 100};
inline constexpr FXReverbPage FXReverbRoomPage = {44, 45, 30};
inline constexpr FXWetDryPair FXReverbHallLevels = {7, 26, 25};
inline constexpr FXWetDryPair FXReverbRoomLevels = {9, 22, 21};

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
