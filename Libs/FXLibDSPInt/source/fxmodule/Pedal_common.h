// The seven pedal-style modulation effects ("U-VIBE", "Orange Phaser",
// "Small Phaser", "Vintage Chorus", "Vintage Flanger", "TEX Tremolo",
// "Black Chorus") as one helper plus a table per module: a Speed knob on an
// LFO rate word with a modulation floored at 8960, a Depth written
// inverted, and a linear wet word or a crossfaded wet/dry pair.
//
// Modulation order: the module's first step (the flanger's LFO reset), the
// wet/dry pair, depth, speed, then the module's last step (U-VIBE's mix);
// nothing while the slot is disabled.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

struct FXPedalLayout {
    int32_t speedParam;  // Speed (its word through FXHandleLfoFreq)
    int32_t speedWord;
    int32_t speedSource;
    int32_t speedAmount;
    int32_t depthParam;  // -1: none
    int32_t depthWord;
    int32_t depthSource;
    int32_t depthAmount;
    int32_t wetDryParam;
    int32_t wetSource;
    int32_t wetAmount;
    int32_t wetWord;
    int32_t dryWord;            // -1: a linear wet word; else a crossfaded pair
    int32_t loweredEntries[2];  // -1: unused
    int32_t shiftPair[2];       // -1: none
    void (*firstStep)(const FXModulationArgs& args);
    void (*lastStep)(const FXModulationArgs& args);
};

// The speed rate word of a modulated Speed: ((value x f(2 x amount) / 127 +
// f(speed)) x 32768 / 9375 + 1) x 65536 in double precision, limited to the
// full scale, truncated, at least 8960 (f = FXLfoIndexToFreq).
int32_t FXPedalSpeedWord(int32_t speed, int32_t amount, int32_t sourceValue);
// The depth word: full scale less v % of it (double precision, truncated).
int32_t FXPedalDepthWord(int32_t depth);

// Depth: word = F - v x F / 100.
int32_t FXHandlePedalDepth(int32_t command, FXParamHandlerArgs& args, const FXPedalLayout& layout);
// Wet/Dry: linear (v x F / 100 while enabled) or FXHandleWetDry on the pair.
int32_t FXHandlePedalWetDry(int32_t command, FXParamHandlerArgs& args, const FXPedalLayout& layout);
// The Speed's Amt: only a typed text, FXLfoFreqToIndex(FXParseFixed3) / 2.
int32_t FXHandlePedalSpeedAmount(int32_t command, FXParamHandlerArgs& args);
// A knob shown as its value whose typed text reads one less
// (FXParseFixed3 / 1000 - 1), as the instrument does.
int32_t FXParseOneLess(const FXParamHandlerArgs& args);

// A 0..99 knob shown as its value: word = v x scale / 99 + offset (64-bit);
// typed text one less.
int32_t FXHandlePedalKnob99(int32_t command, FXParamHandlerArgs& args, int32_t word, int64_t scale,
                            int32_t offset);
template <int32_t Word, int64_t Scale, int32_t Offset>
int32_t FXPedalKnob99Handler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePedalKnob99(command, args, Word, Scale, Offset);
}
// The chorus and flanger Manual: a = 99 - v, word = a x a x F / 9801; typed
// text one less.
int32_t FXHandlePedalManual(int32_t command, FXParamHandlerArgs& args, int32_t word);

void FXSetupPedal(FXCoefImage& image, int16_t dspSlot, const FXPedalLayout& layout);
void FXModulatePedal(const FXModulationArgs& args, const FXPedalLayout& layout);
void FXWritePedalLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on,
                       const FXPedalLayout& layout);

template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, const FXPedalLayout&),
          const FXPedalLayout& Layout>
int32_t FXPedalHandler(int32_t command, FXParamHandlerArgs& args)
{
    return Handler(command, args, Layout);
}
template <const FXPedalLayout& Layout>
void FXPedalSetup(FXCoefImage& image, int16_t dspSlot)
{
    FXSetupPedal(image, dspSlot, Layout);
}
template <const FXPedalLayout& Layout>
void FXPedalModulation(const FXModulationArgs& args)
{
    FXModulatePedal(args, Layout);
}
template <const FXPedalLayout& Layout>
void FXPedalLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWritePedalLevel(image, dspSlot, unit, on, Layout);
}
// A switch that writes a row of words for the values 0 and 1 only.
void FXWriteSwitchRow(FXParamHandlerArgs& args, int32_t firstWord,
                      std::initializer_list<int32_t> off, std::initializer_list<int32_t> on);
