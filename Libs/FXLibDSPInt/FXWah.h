// Wah helpers shared by the wah effect and the chained effects' wah
// sections: the sweep-mode text, the sweep range and response words, and
// the pedal modulation. Callers pass their image, DSP slot and word indices;
// words go through FXCoefImage::SetCoef.
//
// Sweep modes: 0 "Auto" (input envelope), 1 "D-mod" (a modulation source as
// a pedal), 2 "LFO".
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

void FXFormatSweepMode(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// bottom, top 0..100: w0 = (100 - bottom) x 0x7ffe0000 / 100; the span
// (top - bottom) x FS / 100 goes to w1, w2 or w3 by the sweep mode (0, 1,
// other), the other two get 0.
void FXWriteWahRange(FXCoefImage& image, int16_t slot, int32_t bottom, int32_t top, int32_t mode,
                     int32_t w0, int32_t w1, int32_t w2, int32_t w3);
// response 0..100: word a = (mode 0 ? x : y) << 16, word b = z << 16.
void FXWriteWahResponse(FXCoefImage& image, int16_t slot, int32_t mode, int32_t response,
                        int32_t wordA, int32_t wordB);
// The pedal position of a source value (limited to -127..127) kept inside
// 0..99 of the range scale between bottom and top; word = e x FS / 127. A
// range of zero that would have to be limited gives position 0.
void FXModulateWahPedal(FXCoefImage& image, int16_t slot, int32_t sourceValue, int32_t bottom,
                        int32_t top, int32_t word);
