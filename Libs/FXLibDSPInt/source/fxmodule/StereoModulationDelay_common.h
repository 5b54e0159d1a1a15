// What "St. Mod Delay" and "St.BPM Mod. Delay" share beyond the modulation
// delay core: the feedback words, the level callback (Wet/Dry 16, wet word
// 17, dry word 18) and the steps of their modulation callbacks around the
// tempo: the LFO restart, the D-mod depth and the Wet/Dry pair.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

constexpr int32_t FXModDelayWetDryParam = 16;
constexpr int32_t FXModDelayWetWord = 17;
constexpr int32_t FXModDelayDryWord = 18;

// Feedback: word = v x 0x7fffffff / 100 (word 6 left, 7 right).
int32_t FXHandleModDelayFeedbackL(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayFeedbackR(int32_t command, FXParamHandlerArgs& args);
void FXModDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
// With LFO Dmod Sync (6) on, the source of parameter 7 restarts the LFO
// (word 20 full scale from the value 64, else 0); the source of parameter 1
// sets the D-mod depth word 16 = value x 2147483647.0 / 127, negative
// values 0, at most full scale.
void FXModulateModDelaySources(const FXModulationArgs& args);
// The Wet/Dry pair (source 17, amount 18), -100..100.
void FXModulateModDelayWetDry(const FXModulationArgs& args);
