// The modulation delay core shared by "St. Mod Delay" and "St.BPM Mod.
// Delay": two delay lines whose lengths an LFO or a D-mod source moves.
//
// Coefficient words:
//   0        LFO rate                      FXHandleModDelayLfoFreq
//   1, 2     waveform switch (FS in word 1 for Triangle, word 2 for Sine)
//   3        LFO shape                     v x FS / 100
//   4, 5     L and R LFO phase             x x 10 x FS / 180 with the phase
//            x in 10-degree steps, moved by +90 degrees for Triangle (x + 9,
//            or x - 27 when x + 9 exceeds 17)
//   8, 9     L depth: word 8 in D-mod mode, word 9 in LFO mode, the other 0
//   10, 11   R depth: word 10 in D-mod mode, word 11 in LFO mode
//   14, 15   D-mod polarity (FS in word 14 for "L/R:+/+", 15 for "L/R:+/-")
//   17, 18   wet and dry gain              FXHandleWetDry
//   19       response                      (0x7fff - v) x 65536
//   23, 24   base addresses of the L and R delay memory (FXModDelaySetup)
//   33       common-LFO phase offset       FXHandleLfoOffset
// Depths are FXCalcChorusDepth of the Depth parameters (0..200).
// Parameters read: 0 Modulation Mode (0 LFO, 1 D-mod), 3 LFO Waveform
// (0 Triangle, 1 Sine), 8 and 9 L and R LFO Phase, 10 and 11 L and R Depth.
//
// LFO Type (0 Individual, 1 Common 1, 2 Common 2) patches fields of the
// image's program entries (FXCoefImage::GetProgramEntry): bits 4-8 of entry
// 19's upper part select the LFO (25 individual, 1 common), the address
// fields of entries 13 and 14 point at the unit's own rate word or at the
// common-LFO offset word 33, and entry 16 gets the LFO mode flags.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// Program-entry fields (each changes only its own bits; nothing for an entry
// outside the image).
// Bits 4-8 of the upper part: 25 for LFO type 0, 1 for the common types.
void FXSetLfoSelectField(FXCoefImage& image, int32_t entry, int32_t lfoType);
// Bits 19-28 of the lower part: a DSP word address (kept to 10 bits).
void FXSetEntryAddress(FXCoefImage& image, int32_t entry, int32_t address);
// The low 8 bits of the lower part: an operation selector.
void FXSetEntrySelector(FXCoefImage& image, int32_t entry, int32_t selector);
// The LFO mode flags of program entry 16 (the bit changes of
// FXSetLfoWaveFlags): upper bits 0-2 and lower bits 30-31 cleared, then type
// 0 sets upper bit 0 and lower bit 30, types 1 and 2 set upper bit 1.
void FXSetProgramWordMode(FXCoefImage& image, int32_t lfoType);

// The body of an LFO Type handler: on FXCmdApply `patch` changes the
// image's program entries for the DSP slot and the handler returns 0 without
// writing a word; other commands go to FXDefaultParamHandler.
using FXProgramPatch = void (*)(FXCoefImage& image, int16_t dspSlot, int32_t lfoType);
int32_t FXHandleLfoTypePatch(int32_t command, FXParamHandlerArgs& args, FXProgramPatch patch);

int32_t FXHandleModDelayModMode(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayDepthL(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayDepthR(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayResponse(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayLfoShape(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayLfoFreq(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayPhaseL(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayPhaseR(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayWaveform(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayDmodPolarity(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayLfoOffset(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayLfoType(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleModDelayWetDry(int32_t command, FXParamHandlerArgs& args);
// Setup callback: the address pairs of program entries 93/94 and 95/96 for
// DSP slots 5 and 6, then words 23 and 24.
void FXModDelaySetup(FXCoefImage& image, int16_t dspSlot);

// "LFO" for 0, "D-mod" otherwise; "L/R:+/+" for 0, "L/R:+/-" otherwise.
void FXFormatModDelayMode(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatModDelayPolarity(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
