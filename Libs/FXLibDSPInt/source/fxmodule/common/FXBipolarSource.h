// The bipolar-source test of the effect modules: the modulation sources
// whose values run from -128 to 127 around a centre ("JS X", "Ribbon: #16"
// and the four assignable knobs "KnobM1:#17" to "KnobM4:#21"), as opposed
// to the sources that start at 0 (velocity, controllers, pedals, ...).
// Modules that place a source value on a scale use it to pick the centred
// or the one-sided formula.
#pragma once

#include <cstdint>

constexpr bool FXIsBipolarSource(int32_t source)
{
    return source == 9 || source == 15 || (source >= 17 && source <= 20);
}
