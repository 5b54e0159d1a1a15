// The last-host-tempo cells of the tempo-synced effect modules.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

// Defines the tempo cells as global objects that live as long as the program. There is one cell
// per module, not per slot or unit, so units running the same module share the last tempo kept in
// it.
FXTempoCell FXTempoMultiModeFilter;
FXTempoCell FXTempoStereoRandomFilter;
FXTempoCell FXTempoStereoWah;
FXTempoCell FXTempoStereoVintageWah;
FXTempoCell FXTempoTalkingModulator;
FXTempoCell FXTempoStereoDecimator;
FXTempoCell FXTempoTwoVoiceResonator;
FXTempoCell FXTempoDoppler;
FXTempoCell FXTempoGrainShifter;
FXTempoCell FXTempoStereoRingModulator;
FXTempoCell FXTempoStereoChorus;
FXTempoCell FXTempoStereoHarmonicChorus;
FXTempoCell FXTempoStereoFlanger;
FXTempoCell FXTempoStereoRandomFlanger;
FXTempoCell FXTempoStereoPhaser;
FXTempoCell FXTempoStereoRandomPhaser;
FXTempoCell FXTempoStereoVibrato;
FXTempoCell FXTempoStereoTremolo;
FXTempoCell FXTempoStereoAutoPan;
FXTempoCell FXTempoStereoPhaserTremolo;
