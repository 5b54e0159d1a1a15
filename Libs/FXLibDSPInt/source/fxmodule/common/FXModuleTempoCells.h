// The last-host-tempo cells of the tempo-synced effect modules, one per
// module. Each starts at 12000 (120.00 BPM), takes the host tempo (the
// library's tempo sent, FXGetTempoX100) when the module's modulation
// callback is told of a tempo change, and returns to 12000 with
// FXResetModuleState().
#pragma once

#include "Libs/FXLibDSPInt/FXModuleState.h"

extern FXTempoCell FXTempoMultiModeFilter;
extern FXTempoCell FXTempoStereoRandomFilter;
extern FXTempoCell FXTempoStereoWah;
extern FXTempoCell FXTempoStereoVintageWah;
extern FXTempoCell FXTempoTalkingModulator;
extern FXTempoCell FXTempoStereoDecimator;
extern FXTempoCell FXTempoTwoVoiceResonator;
extern FXTempoCell FXTempoDoppler;
extern FXTempoCell FXTempoGrainShifter;
extern FXTempoCell FXTempoStereoRingModulator;
extern FXTempoCell FXTempoStereoChorus;
extern FXTempoCell FXTempoStereoHarmonicChorus;
extern FXTempoCell FXTempoStereoFlanger;
extern FXTempoCell FXTempoStereoRandomFlanger;
extern FXTempoCell FXTempoStereoPhaser;
extern FXTempoCell FXTempoStereoRandomPhaser;
extern FXTempoCell FXTempoStereoVibrato;
extern FXTempoCell FXTempoStereoTremolo;
extern FXTempoCell FXTempoStereoAutoPan;
extern FXTempoCell FXTempoStereoPhaserTremolo;
// The delays and pitch shifters; the two delays with a synced LFO as well keep
// one cell for the LFO ("Lfo") and one for the delay lengths.
extern FXTempoCell FXTempoLCRBPMDelay;
extern FXTempoCell FXTempoLCRBPMLongDelay;
extern FXTempoCell FXTempoStereoBPMDelay;
extern FXTempoCell FXTempoStereoBPMLongDelay;
extern FXTempoCell FXTempoStereoBPMMultitapDelay;
extern FXTempoCell FXTempoSequenceDelay;
extern FXTempoCell FXTempoStereoModulationDelay;
extern FXTempoCell FXTempoStereoBPMModulationDelayLfo;
extern FXTempoCell FXTempoStereoBPMModulationDelay;
extern FXTempoCell FXTempoStereoAutoPanningDelay;
extern FXTempoCell FXTempoStereoBPMAutoPanningDelayLfo;
extern FXTempoCell FXTempoStereoBPMAutoPanningDelay;
extern FXTempoCell FXTempoTapeEchoBPM;
extern FXTempoCell FXTempoHoldDelay;
extern FXTempoCell FXTempoPitchShifterBPM;
extern FXTempoCell FXTempoPitchShiftMod;
extern FXTempoCell FXTempoStereoPitchShifterBPM;
