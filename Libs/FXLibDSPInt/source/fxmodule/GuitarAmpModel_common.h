// The shared page of the two table-driven guitar amp models ("GuitarAmp +
// P4EQ", "GuitarAmp + Cabinet"): parameters 0-2 and 4-11 (Amp Type, 3,
// differs in its gain words), their formatters and the three callbacks.
//
// Words: 99 drive gain (24-bit, squared), 100 wet level, 101 volume, 13/14
// bass pair, 96 middle, 97 treble, 60 presence.
#pragma once

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXGuitarAmpModelParam0;   // Wet/Dry:
extern const FXParamDesc FXGuitarAmpModelParam1;   // Src:
extern const FXParamDesc FXGuitarAmpModelParam2;   // Amt:
extern const FXParamDesc FXGuitarAmpModelParam4;   // Drive Gain:
extern const FXParamDesc FXGuitarAmpModelParam5;   // Volume:
extern const FXParamDesc FXGuitarAmpModelParam6;   // Src: (shown as a number)
extern const FXParamDesc FXGuitarAmpModelParam7;   // Amt:
extern const FXParamDesc FXGuitarAmpModelParam8;   // Bass:
extern const FXParamDesc FXGuitarAmpModelParam9;   // Middle:
extern const FXParamDesc FXGuitarAmpModelParam10;  // Treble:
extern const FXParamDesc FXGuitarAmpModelParam11;  // Cut(ZEB)/Presence:

// The amp type's name from FXAmpTypeNames ("?" outside 0..15).
void FXFormatAmpType(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "%d" of the value.
void FXFormatPlainNumber(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// For DSP slots 5 and 6: entry 188 lowered, entries 190 and 192 moved.
void FXSetupGuitarAmpModel(FXCoefImage& image, int16_t dspSlot);
// The Volume pair (5, 6, 7 on word 101), then the wet pair (0, 1, 2 on word
// 100); nothing while the slot is disabled.
void FXModulateGuitarAmpModel(const FXModulationArgs& args);
// Word 100 from Wet/Dry when on, else 0.
void FXWriteGuitarAmpModelLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
