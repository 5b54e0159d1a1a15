// The overdrive core: the handlers, callbacks and formatters of the two
// overdrive wahs' shared page, the generic mid-band, low-band and drive-mode
// handlers that the chained overdrive effects call with their own indices,
// and the Pre LPF handler of the decimators.
//
// Words of the overdrive section (fixed by the wahs' DSP programs): 2
// drive-mode gain, 5 pre low-cut, 6 wah sweep position, 11 wah on/off, 12
// drive, 13/14 drive-mode switch pair, 15/16 speaker-simulation pair, 17
// direct mix, 19 output level, 20 wet level, 21.. low EQ, 24.. mid1 band,
// 29.. mid2 band, 44-53 drive-mode filter.
//
// Parameters of the wah page: 0 Wah, 1 Src, 2 Sw, 3 Wah Sweep Range, 4 Wah
// Sweep Src, 5 Drive Mode, 6 Drive, 7 Pre Low-cut, 8 Output Level, 9 Src, 10
// Amt, 11 Low Cutoff, 12 Gain, 13 Mid1 Cutoff, 14 Q, 15 Gain, 16 Mid2
// Cutoff, 17 Q, 18 Gain, 19 Direct Mix, 20 Speaker Simulation, 21 Wet/Dry,
// 22 Src, 23 Amt.
//
// Q codes (Q x 10 for the band writer): wide Q (the wahs, 0..60) v + 5
// below 25, else 2v - 20; short Q (the chained effects, 0..15): see
// FXODMidQCode. Gains in decibels go to the writers as half decibels.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

// Words 44-53 of drive mode 0 ("Overdrive") and 1 ("Hi-Gain").
extern const int32_t FXODDriveTables[2][10];

int32_t FXODWideQCode(int32_t step);

// The last value of the source that drives the wah switch, per DSP slot
// (0 for a slot never seen); the toggle mode looks for a rising edge
// through 64. A slot of -1 keeps nothing.
int32_t FXWahLastValue(int16_t slot);
void FXSetWahLastValue(int16_t slot, int32_t value);
// Every slot back to 0 (part of FXResetModuleState).
void FXResetWahLastValues();

// Mid bands of the chained overdrive effects: band 0 (Mid1, grid 6, cutoff
// step = value - 1) or 1 (Mid2, grid 7, step = value).
int32_t FXHandleODMidCutoff(int32_t command, FXParamHandlerArgs& args, int32_t band, int32_t qParam,
                            int32_t gainParam, int32_t firstWord);
// Typed Q: the highest short-Q step whose Q does not pass the typed one.
int32_t FXHandleODMidQ(int32_t command, FXParamHandlerArgs& args, int32_t band, int32_t cutoffParam,
                       int32_t gainParam, int32_t firstWord);
int32_t FXHandleODMidGain(int32_t command, FXParamHandlerArgs& args, int32_t band,
                          int32_t cutoffParam, int32_t qParam, int32_t firstWord);
int32_t FXHandleODLowCutoff(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                            int32_t gainParam);
// Word a = 0 / FS, b = FS / 0, c = 0x2e140000 / 0x1ccc0000 for a nonzero /
// zero value.
int32_t FXHandleDriveMode(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB,
                          int32_t wordC);
// (480 - p1) x v x FS / 480, p1 the Sampling Freq.
int32_t FXHandlePreLPF(int32_t command, FXParamHandlerArgs& args, int32_t word);

// Handlers bound to the wah page.
int32_t FXHandleWahOnOff(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODDriveModeWah(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODPreLowCut(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODOutputLevel(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODLowCutoffWah(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODLowGain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODMid1Cutoff(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODMid1Q(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODMid1Gain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODMid2Cutoff(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODMid2Q(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODMid2Gain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODDirectMix(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODSpeakerSim(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleODWetDry(int32_t command, FXParamHandlerArgs& args);

// Callbacks of both wahs.
void FXModulateODWah(const FXModulationArgs& args);
void FXWriteODLevel(FXCoefImage& image, int16_t slot, int16_t unit, int32_t on);

// Formatters.
void FXFormatODLowCutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatODMid1Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatODMid2Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatDriveModeHiGain(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
