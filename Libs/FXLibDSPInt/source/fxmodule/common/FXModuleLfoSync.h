// The free and tempo-synced LFO of the modulation modules, bound to a
// module's words and parameters: the LFO Frequency and Amt handlers, the four
// MIDI Sync, BPM, Base Note and Times handlers over the shared tempo-sync
// core, the follow-host-tempo flag of the modules whose LFO is one of
// several sweep modes, and the modulation of the rate.
//
// The follow flag (a hidden parameter) is 1 while MIDI Sync is on and the
// BPM shows "MIDI": the rate then follows the host tempo that the Tempo
// source brings. A module with a sweep mode follows the host only while the
// sweep is its LFO: its MIDI Sync and BPM handlers clear the flag under any
// other sweep, and its sweep handler sets the flag with FXSetFollowForSweep.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"

struct FXLfoWiring {
    int32_t rateWord;
    int32_t freqParam;
    int32_t amountParam;
    int32_t sourceParam;  // the Src of the rate's Src/Amt pair; -1: none
    int32_t syncParam;
    int32_t bpmParam;
    int32_t noteParam;
    int32_t timesParam;
    int32_t followParam;
    FXTempoCell* cell;
    bool shortForm;      // the "Q8" rate form
    int32_t sweepParam;  // -1: the LFO always runs
    int32_t sweepLfo;    // the sweep value of the LFO
    bool wrapTempo;      // the tempo reaches the rate modulo 65536
};

// LFO Frequency: the free rate while MIDI Sync is off; typed hertz.
int32_t FXHandleLfoFreeRate(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo);
// The Amt of the rate's pair: stored only; typed hertz, halved.
int32_t FXHandleLfoRateAmount(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleLfoWiredSyncMode(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo);
int32_t FXHandleLfoWiredSyncBPM(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo);
int32_t FXHandleLfoWiredBaseNote(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo);
int32_t FXHandleLfoWiredTimes(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo);

// After a sweep change: the flag set when the new sweep is the LFO with MIDI
// Sync on and the BPM at "MIDI", otherwise stored and applied again as it is.
void FXSetFollowForSweep(const FXParamHandlerArgs& args, const FXLfoWiring& lfo, int32_t sweep);

// The rate's modulation: with MIDI Sync off the Src/Amt pair moves the free
// rate; with MIDI Sync on and the flag set, the Tempo source writes the
// synced rate and keeps the tempo in the module's cell.
void FXModulateLfoWiredRate(const FXModulationArgs& args, const FXLfoWiring& lfo);

template <const FXLfoWiring& Lfo>
int32_t FXLfoFreeRateHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoFreeRate(command, args, Lfo);
}
template <const FXLfoWiring& Lfo>
int32_t FXLfoSyncModeHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoWiredSyncMode(command, args, Lfo);
}
template <const FXLfoWiring& Lfo>
int32_t FXLfoSyncBPMHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoWiredSyncBPM(command, args, Lfo);
}
template <const FXLfoWiring& Lfo>
int32_t FXLfoBaseNoteHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoWiredBaseNote(command, args, Lfo);
}
template <const FXLfoWiring& Lfo>
int32_t FXLfoTimesHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoWiredTimes(command, args, Lfo);
}
