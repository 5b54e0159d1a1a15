// A level control on a squared curve: word = v x v x full scale / 10000
// (0..100, 64-bit products), as the amp models' presence and drive gain
// use it.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

int32_t FXHandleSquaredPercent(int32_t command, FXParamHandlerArgs& args, int32_t word,
                               int32_t fullScale);
template <int32_t Word, int32_t FullScale>
int32_t FXSquaredPercentHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSquaredPercent(command, args, Word, FullScale);
}
