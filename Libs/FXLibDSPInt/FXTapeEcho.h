// The tape echo core shared by "Tape Echo" and "Tape Echo BPM": input trim,
// pre tone, three heads with level, pan and feedback each, overall feedback,
// damping, saturation, wow and flutter, wet/dry.
//
// Coefficient words (FS = 0x7fffffff, F = 0x7fffff; quotients truncate):
//   0        input trim           v x FS / 100
//   1, 2     wet and dry gain     FXHandleWetDry, FXModulateTapeEchoA
//   3        pre tone             FS - v x FS / 100 (double precision)
//   4        high damping         v x FS / 100 (double precision)
//   5, 6     low damping          c = v x F / 1000 - F up to 50,
//                                 9 x (v x F / 1000) - 11744049 above;
//                                 word 5 = (F - c) / 2, word 6 = c, one batch
//   7, 8, 9  tap 1-3 feedback     v x F / 100
//   10       overall feedback     v x FS / 100, FXModulateTapeEchoB
//   11       saturation           v x FS / 100
//   12, 13   wow/flutter rate and depth   v x 894, v x 480 / 100
//   14       base address of the delay memory (FXTapeEchoSetup)
//   17, 18   tap 2 and 3 position v x F / 100
//   19-24    left and right level of taps 1, 2, 3 (FXWriteTapPanLevel)
// A tap's Pan parameter directly follows its Level parameter in both
// modules: the Level handler reads the next parameter, the Pan handler the
// one before. Handlers write on FXCmdApply and pass every command to
// FXDefaultParamHandler.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

int32_t FXHandleTapeInputTrim(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeWetDry(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapePreTone(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeHighDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeLowDamp(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap1FBAmt(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap2FBAmt(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap3FBAmt(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeFeedback(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeSaturation(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeWowFreq(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeWowDepth(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap2Position(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap3Position(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap1Level(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap2Level(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap3Level(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap1Pan(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap2Pan(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleTapeTap3Pan(int32_t command, FXParamHandlerArgs& args);

// A tap's words from its pan (0 left .. 100 right) and level (0..100):
// left = (100 - pan) x level x F / 10000, right = pan x level x F / 10000,
// left first.
void FXWriteTapPanLevel(FXCoefImage& image, int16_t dspSlot, int32_t pan, int32_t level,
                        int16_t leftWord, int16_t rightWord);
// Wet/dry modulation (the caller has matched the source): g = wet/dry +
// value x amount / 127, then words 1 and 2 in double precision.
void FXModulateTapeEchoA(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t wetDryParam,
                         int32_t amountParam, int32_t sourceValue);
// Feedback modulation (the caller has matched the source): g = feedback +
// value x amount / 127, clamped to 0..100, into word 10.
void FXModulateTapeEchoB(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t feedbackParam,
                         int32_t amountParam, int32_t sourceValue);
// Setup callback: word 14 = slot x 0x40000, then the address marks of
// program entries 79 and 81 (DSP slots 5 and 6 only).
void FXTapeEchoSetup(FXCoefImage& image, int16_t dspSlot);

// "L" for 0, "R" for 100, else "%d".
void FXFormatTapePan(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "%d.%02d" Hz of hundredths.
void FXFormatWowFreq(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
