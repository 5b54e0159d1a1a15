// Level, wet/dry and modulation functions shared by the effect modules.
//
// Words are Q31 (full scale 0x7fffffff, a gain of 1.0) or 24-bit (0x7fffff).
// Wet/dry values run -100..100 (a negative value inverts the wet signal).
// The wet and dry curves keep the sum of the two near full scale:
//   wet(m) = 3 x (m x FS / 200) below 50, (m + 100) x FS / 200 from 50;
//   dry(m) = (200 - m) x FS / 200 below 50, (100 - m) x 3 x FS / 200 from 50;
// with m = abs(v), FS = 0x7fffffff, 64-bit products, quotients truncated
// toward zero; the wet word carries the sign of v.
//
// Handlers take (command, args) and then the caller's word indices; they act
// on FXCmdApply (and FXCmdParseText where they have a text scale) and pass
// every command on to FXDefaultParamHandler. "On" is the arguments' enabled
// flag. Modulation functions take the incoming source and its value (0-127)
// from the module's modulation callback; sibling values are read with
// FXGetParamValue.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

constexpr int32_t FXFullScale = 0x7fffffff;
constexpr int32_t FXFullScale24 = 0x7fffff;

// Curves.
int32_t FXCalcWetGain(int32_t wetDry);
int32_t FXCalcDryGain(int32_t wetDry);
int32_t FXCalcPanGain(int32_t wetDry);
// A position a in 0..b mapped between c and d along a parabola, and its
// mirror; b = 0 gives the curve's start value.
int32_t FXQuadInterpDown(int32_t a, int32_t b, int32_t c, int32_t d);
int32_t FXQuadInterpUp(int32_t a, int32_t b, int32_t c, int32_t d);

// Level callback functions.
void FXWriteLevelCoefs(FXCoefImage& image, int16_t slot, int16_t unit, int32_t wetDryParam,
                       int32_t wetWord, int32_t dryWord, int32_t on);
void FXWriteWetDryLinear(FXCoefImage& image, int16_t slot, int16_t unit, int32_t wetDryParam,
                         int32_t wetWord, int32_t dryWord, int32_t on);

// Parameter handlers.
int32_t FXHandleWetDry(int32_t command, FXParamHandlerArgs& args, int32_t wetWord, int32_t dryWord);
int32_t FXHandleWetDryLinear(int32_t command, FXParamHandlerArgs& args, int32_t wetWord,
                             int32_t dryWord);
int32_t FXHandleWetDryPair(int32_t command, FXParamHandlerArgs& args, int32_t wetWord,
                           int32_t dryWord);
// Word A full scale for 0, word B for any other value, as one batch.
int32_t FXHandleSwitchPair(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB);
int32_t FXHandlePercentCoef(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandleSensitivity(int32_t command, FXParamHandlerArgs& args, int32_t wordA,
                            int32_t wordB);
// The harmonic chorus's fixed words (10; 12 and 13; 8 and 13).
int32_t FXHandleSplitPoint(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHighLevel(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHarmonicFeedback(int32_t command, FXParamHandlerArgs& args);

// Modulation.
void FXModulateWetLevel(FXCoefImage& image, int16_t slot, int16_t unit, int32_t source,
                        int32_t sourceValue, int32_t wetDryParam, int32_t sourceParam,
                        int32_t amountParam, int32_t wetWord, int32_t dryWord, bool allowNegative,
                        bool writeDry);
void FXModulateWetDry(FXCoefImage& image, int16_t slot, int16_t unit, int32_t source,
                      int32_t sourceValue, int32_t wetDryParam, int32_t sourceParam,
                      int32_t amountParam, int32_t wetWord, int32_t dryWord, bool allowNegative);
// The caller has matched the source.
void FXModulateOutputLevel(FXCoefImage& image, int16_t slot, int16_t unit, int32_t sourceValue,
                           int32_t levelParam, int32_t amountParam, int32_t word,
                           bool allowNegative);
void FXModulateLevelCoef(FXCoefImage& image, int16_t slot, int16_t unit, int32_t source,
                         int32_t sourceValue, int32_t sourceParam, int32_t amountParam,
                         int32_t word, int32_t base);
// Words 10, 11, 18 and 19 of the auto-fade modulation; mode 26 is the fade
// switch on.
void FXWriteFadeWetDryCoefs(FXCoefImage& image, int16_t slot, int32_t wetDry, int32_t mode,
                            int32_t amount);
