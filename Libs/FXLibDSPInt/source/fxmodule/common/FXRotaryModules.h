// Helpers of the two rotary speaker modules: the speed writer over the
// slot's stop and fast switches, the switch parameters and the
// accelerations that rewrite the speed words.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXRotary.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

// The speed words of one module: the optional mode word (-1: none), the
// rotor and horn acceleration words, the rotor and horn speed words, and
// the horn and rotor acceleration parameters.
struct FXRotarySpeedWords {
    int32_t modeWord;
    int32_t rotorAccelWord;
    int32_t hornAccelWord;
    int32_t rotorSpeedWord;
    int32_t hornSpeedWord;
    int32_t hornParam;
    int32_t rotorParam;
};

// From the slot's switches and the accelerations h (horn) and r (rotor):
//   stopped   rotor (r x 40 / 100 + 32) << 8, horn (h x 192 / 100 + 96) << 8,
//             speeds 0;
//   rotating  rotor (r x 120 / 100 + 64) << 8, horn (h x 480 / 100 + 416) << 8,
//             speeds 3720 << 16 and 3675 << 16 slow, 32767 << 16 fast;
// the mode word first (0x2300 stopped or fast, 0x3800 slow), then rotor
// acceleration, horn acceleration, rotor speed, horn speed.
void FXWriteRotarySpeed(FXCoefImage& image, int16_t dspSlot, int32_t h, int32_t r,
                        const FXRotarySpeedWords& words);
// The speed words with both accelerations' current values (the changed
// parameter's new value counts).
void FXWriteRotarySpeedFor(const FXParamHandlerArgs& args, const FXRotarySpeedWords& words);
// The speed words with both accelerations' stored values.
void FXWriteRotarySpeedOf(const FXModulationArgs& args, const FXRotarySpeedWords& words);

// A switch parameter (Mode Switch: set FXRotarySwitchStop, Speed Switch:
// FXRotarySwitchFast): the slot's flag from the value, then the speed words.
int32_t FXHandleRotarySwitch(int32_t command, FXParamHandlerArgs& args, int32_t set,
                             const FXRotarySpeedWords& words);
// An acceleration: the speed words.
int32_t FXHandleRotaryAcceleration(int32_t command, FXParamHandlerArgs& args,
                                   const FXRotarySpeedWords& words);
// A switch modulation: when the source is the switch's Src, the slot's flag
// through FXCalcRotorSpeed with the switch's Sw mode; true when it acted.
bool FXModulateRotarySwitch(const FXModulationArgs& args, int32_t sourceParam, int32_t modeParam,
                            int32_t set);

template <const FXRotarySpeedWords& Words, int32_t Set>
int32_t FXRotarySwitchHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleRotarySwitch(command, args, Set, Words);
}
template <const FXRotarySpeedWords& Words>
int32_t FXRotaryAccelerationHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleRotaryAcceleration(command, args, Words);
}
// Horn and Rotor Ratio bound to a word and its constant.
template <int16_t Word, int32_t K>
int32_t FXRotorRatioHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleRotorRatio(command, args, Word, K);
}

// "Rotate" for 0, "Stop" for 1.
void FXFormatRotaryMode(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
