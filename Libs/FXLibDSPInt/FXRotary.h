// Rotary speaker helpers shared by "Rotary Speaker" and "Rotary SpeakerOD".
//
// FXRotarySwitchState holds three switch sets, each with one flag and one
// last-level cell per DSP slot:
//   FXRotarySwitchStop       the rotor of the slot is stopped
//   FXRotarySwitchFast       fast speed is selected
//   FXRotarySwitchOverdrive  the overdrive of "Rotary SpeakerOD" is on
// The flags are keyed by the DSP slot in the handler arguments, so two
// rotary effects in different slots switch independently. The switch
// parameters' handlers set a flag from the stored value; modulation sources
// change the same flags through FXCalcRotorSpeed, toggling ("Toggle": the
// flag flips each time the value rises from 63 or below to 64 or above) or
// holding ("Moment": set from 64, clear up to 63). A last-level cell holds
// the last value received minus 63 (-1 for exactly 63); every cell starts at
// 0, so the first rise after start-up flips nothing unless a value of 63 or
// below came first. Cells exist for every DSP slot the host has; slot -1 (a
// unit without a DSP slot) has none and changes nothing. The state is
// process-wide; FXResetModuleState() returns it to its start.
//
// Speed words: a continuous controller value c (0..127) gives
//   A = c x 29047 / 127 + 3720,  B = c x 29092 / 127 + 3675,
// each clamped to 0..32767 and written shifted left by 16 (value 0 gives the
// slow speeds 3720 and 3675, value 127 gives 32767 for both).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// Switch sets.
constexpr int32_t FXRotarySwitchStop = 0;
constexpr int32_t FXRotarySwitchFast = 1;
constexpr int32_t FXRotarySwitchOverdrive = 2;
constexpr int32_t FXRotarySwitchSetCount = 3;

// How a modulation source acts on a switch (the "Sw:" parameters).
constexpr int32_t FXRotarySwitchToggle = 0;
constexpr int32_t FXRotarySwitchMoment = 1;

// The ratio constants the modules pass to FXHandleRotorRatio.
constexpr int32_t FXRotorRatioK = 2314;
constexpr int32_t FXHornRatioK = 2461;

class FXRotarySwitchState {
public:
    // Flag of a slot in a set (a set other than 0 or 1 means the overdrive
    // set); false for slot -1 and for a slot never switched.
    static bool IsSet(int32_t set, int16_t dspSlot);
    // Sets or clears the flag (nothing for slot -1).
    static void Set(int32_t set, int16_t dspSlot, bool on);
    // The last-level cell of a slot (0 for a slot never switched).
    static int32_t LastLevel(int32_t set, int16_t dspSlot);
    static void SetLastLevel(int32_t set, int16_t dspSlot, int32_t level);
    // Every flag clear and every cell 0.
    static void Reset();
};

// Updates the slot's flag in the chosen set from a modulation value:
// source 9 ("JS X") counts a negative value as its magnitude; mode 1 holds,
// mode 0 toggles, any other mode does nothing.
void FXCalcRotorSpeed(int16_t dspSlot, int32_t value, int32_t mode, int32_t set, int32_t source);
// The two speed words of a continuous speed controller, word A first.
void FXWriteRotarySpeedCoefs(FXCoefImage& image, int16_t dspSlot, int32_t value, int16_t wordA,
                             int16_t wordB);

// Horn/Rotor Balance (0 "Rotor" .. 100 "Horn"): below 50 word A rises from 0
// and word B is full scale; from 50 word A is full scale and word B falls to
// 0 at 100.
int32_t FXHandleHornRotorBalance(int32_t command, FXParamHandlerArgs& args, int16_t wordA,
                                 int16_t wordB);
// Mic Spread (0..100): word W = v x FS / 100, then the cross-feed matrix
// (g, f, f, g) into words M to M + 3.
int32_t FXHandleMicSpread(int32_t command, FXParamHandlerArgs& args, int16_t wordW,
                          int16_t firstWordM);
// Horn and Rotor Ratio (49 "Stop" .. 200): the word is (v x K / 100) << 8,
// 0 for 49; typed text in whole ratios (1.00 gives 100).
int32_t FXHandleRotorRatio(int32_t command, FXParamHandlerArgs& args, int16_t word, int32_t k);

// Names for the two ends of a 0..100 range, "%d" between (the balance and
// the tape echo's pan texts).
void FXFormatNamedEnds(FXTextBuffer& out, int32_t value, const char* atZero, const char* atHundred);

void FXFormatRotarySpeed(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatRotorRatio(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatHornRotorBalance(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
