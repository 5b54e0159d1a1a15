// The four guitar amplifier models over the tone-stack core ("G.Amp Clean
// Combo", "G.Amp California", "G.Amp Tweed", "G.Amp Modded OD") and their
// cabinet variants, as one template: a module passes its tone-stack type
// and Gain curve; the cabinet variants add Trim, Type and Air after
// parameter 10.
//
// Words: 40-48 tone stack, 51 gain, 52 volume, 53 presence, 86 wet level;
// the cabinet variants' cabinet words are FXAmpCabinetWords.
//
// The modules define Gain (0) and the tone controls Bass, Middle, Treble
// (2-4) with these handlers; every other parameter is shared.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

extern const FXParamDesc FXGuitarAmpParam1;   // Volume:
extern const FXParamDesc FXGuitarAmpParam5;   // Presence:
extern const FXParamDesc FXGuitarAmpParam6;   // Wet/Dry:
extern const FXParamDesc FXGuitarAmpParam7;   // Src:
extern const FXParamDesc FXGuitarAmpParam8;   // Amt:
extern const FXParamDesc FXGuitarAmpParam9;   // Src:
extern const FXParamDesc FXGuitarAmpParam10;  // Amt:
// The cabinet at bytes 11-13 (every cabinet variant but the Modded OD's).
extern const FXParamDesc FXGuitarAmpCabinetParam11;  // Trim:
extern const FXParamDesc FXGuitarAmpCabinetParam12;  // Type:
extern const FXParamDesc FXGuitarAmpCabinetParam13;  // Air:

// Gain: word 51 = v x v x FS / 10000 (squared) or v x FS / 100.
int32_t FXHandleGuitarAmpGain(int32_t command, FXParamHandlerArgs& args, bool squared);
// Bass, Middle, Treble: the nine tone-stack words of the type from the
// three current values (the changed one new).
int32_t FXHandleGuitarAmpTone(int32_t command, FXParamHandlerArgs& args, int32_t toneStackType);

template <bool Squared>
int32_t FXGuitarAmpGainHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleGuitarAmpGain(command, args, Squared);
}
template <int32_t ToneStackType>
int32_t FXGuitarAmpToneHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleGuitarAmpTone(command, args, ToneStackType);
}

// For DSP slots 5 and 6: entry 190 lowered, entries 191 and 193 moved.
void FXSetupGuitarAmp(FXCoefImage& image, int16_t dspSlot);
// The wet pair (6, 7, 8 on word 86) while the slot is enabled, then the
// Volume pair: when the source is p9, u = p1 + value x p10 / 127 limited
// to 0..100, word 52 = u x FS / 100. The plain models do nothing while the
// slot is disabled; the Modded OD models still apply the Volume pair then.
void FXModulateGuitarAmp(const FXModulationArgs& args);
void FXModulateGuitarAmpModdedOD(const FXModulationArgs& args);
// Word 86 from Wet/Dry when on, else 0.
void FXWriteGuitarAmpLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
