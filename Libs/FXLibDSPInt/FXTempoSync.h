// Tempo-synced LFO and random-modulation handlers.
//
// A synced LFO cycle lasts `times` notes of the note length N (notes per
// whole note, FXNotesPerWhole) at t hundredths of a BPM, so its rate word is
//   (t x N) x 2^29 / (times x 562500)   (the full rate form, f x 2^40 / 48000)
//   (t x N) x 2^21 / (times x 562500)   (the short form, "Q8", f x 2^32 / 48000)
// in 64-bit arithmetic, truncated, low 32 bits; times counts at least 1.
// t is the BPM parameter when above 3999, else the module's host-tempo cell.
// 120 BPM, quarter notes, times 1: f = 2 Hz.
//
// The handlers read sibling parameters with FXGetParamValue and set the
// module's host-flag parameter through FXSetParam: 1 while the LFO is synced
// and follows the host tempo (BPM below 4000), else 0. The "2" handlers use
// the short form and FXWriteLfoFreqCoefQ8 for the free rate.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// Rate words.
void FXWriteSyncRateCoef(FXCoefImage& image, int16_t slot, int32_t bpm, int32_t noteIndex,
                         int32_t times, int32_t hostTempo, int32_t word);
void FXWriteSyncRateCoefQ8(FXCoefImage& image, int16_t slot, int32_t bpm, int32_t noteIndex,
                           int32_t times, int32_t hostTempo, int32_t word);
// The rate at `tempo` (no substitution), which is then stored in the cell.
void FXWriteLfoSyncRate(FXCoefImage& image, int16_t slot, int16_t unit, int32_t tempo,
                        int32_t noteParam, int32_t timesParam, int32_t word, FXTempoCell& cell);
void FXWriteLfoSyncRate2(FXCoefImage& image, int16_t slot, int16_t unit, int32_t tempo,
                         int32_t noteParam, int32_t timesParam, int32_t word, FXTempoCell& cell);
void FXWriteRandomSyncRate(FXCoefImage& image, int16_t slot, int16_t unit, int32_t tempo,
                           int32_t noteParam, int32_t timesParam, int32_t word, FXTempoCell& cell);

// One synced LFO.
int32_t FXHandleLfoSyncTimes(int32_t command, FXParamHandlerArgs& args, int32_t word,
                             int32_t syncParam, int32_t bpmParam, int32_t noteParam,
                             const FXTempoCell& hostTempo);
int32_t FXHandleLfoSyncBaseNote(int32_t command, FXParamHandlerArgs& args, int32_t word,
                                int32_t syncParam, int32_t bpmParam, int32_t timesParam,
                                const FXTempoCell& hostTempo);
int32_t FXHandleLfoSyncBPM(int32_t command, FXParamHandlerArgs& args, int32_t word,
                           int32_t syncParam, int32_t noteParam, int32_t timesParam,
                           int32_t hostFlagParam, const FXTempoCell& hostTempo);
int32_t FXHandleLfoSyncMode(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t freqParam, int32_t bpmParam, int32_t noteParam,
                            int32_t timesParam, int32_t hostFlagParam,
                            const FXTempoCell& hostTempo);
int32_t FXHandleLfoSyncTimes2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                              int32_t syncParam, int32_t bpmParam, int32_t noteParam,
                              const FXTempoCell& hostTempo);
int32_t FXHandleLfoSyncBaseNote2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                                 int32_t syncParam, int32_t bpmParam, int32_t timesParam,
                                 const FXTempoCell& hostTempo);
int32_t FXHandleLfoSyncBPM2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t syncParam, int32_t noteParam, int32_t timesParam,
                            int32_t hostFlagParam, const FXTempoCell& hostTempo);
int32_t FXHandleLfoSyncMode2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                             int32_t freqParam, int32_t bpmParam, int32_t noteParam,
                             int32_t timesParam, int32_t hostFlagParam,
                             const FXTempoCell& hostTempo);

// The random-modulation effects: word A the smooth LFO, word B the step LFO.
struct FXRandomSyncWiring {
    int32_t wordA;
    int32_t wordB;
    int32_t syncParam;
    int32_t bpmParam;
    int32_t noteParam;
    int32_t timesParam;
    int32_t stepNoteParam;
    int32_t stepTimesParam;
    int32_t hostFlagParam;
    int32_t freqParam;      // free rate of LFO A (sync mode off)
    int32_t stepFreqParam;  // free rate of LFO B (sync mode off)
};
int32_t FXHandleRandomSyncTimes(int32_t command, FXParamHandlerArgs& args,
                                const FXRandomSyncWiring& wiring, const FXTempoCell& hostTempo);
int32_t FXHandleRandomSyncBaseNote(int32_t command, FXParamHandlerArgs& args,
                                   const FXRandomSyncWiring& wiring, const FXTempoCell& hostTempo);
int32_t FXHandleRandomStepBaseNote(int32_t command, FXParamHandlerArgs& args,
                                   const FXRandomSyncWiring& wiring, const FXTempoCell& hostTempo);
// Typed times are stored as typed: the formatter shows the stored value.
int32_t FXHandleRandomStepTimes(int32_t command, FXParamHandlerArgs& args,
                                const FXRandomSyncWiring& wiring, const FXTempoCell& hostTempo);
int32_t FXHandleRandomSyncBPM(int32_t command, FXParamHandlerArgs& args,
                              const FXRandomSyncWiring& wiring, const FXTempoCell& hostTempo);
int32_t FXHandleRandomSyncMode(int32_t command, FXParamHandlerArgs& args,
                               const FXRandomSyncWiring& wiring, const FXTempoCell& hostTempo);
