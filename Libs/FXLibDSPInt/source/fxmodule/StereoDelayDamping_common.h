// The damping curves that "St. Dynamic Delay" and the two auto-panning delays
// share: high damping 0x7fffffff - v x 0x7fffffff / 100 (full at 0), low
// damping x x 0x7fffff / 1000 with x = v - 1000 up to 50 and 9v - 1400
// above (a 24-bit coefficient, negative over the whole range).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

int32_t FXDelayHighDampWord(int32_t v);
int32_t FXDelayLowDampWord(int32_t v);

int32_t FXHandleDelayHighDamp(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandleDelayLowDamp(int32_t command, FXParamHandlerArgs& args, int32_t word);
