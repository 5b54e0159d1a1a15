// The free and tempo-synced LFO of the modulation modules.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"

namespace {

// Turns the commands and modulation of an LFO's parameters into writes of its rate word, in the
// long or the short form as the wiring's shortForm selects. While sync is 0 the word comes from
// the free frequency and its Src/Amt pair; otherwise it is left to the shared sync handlers and,
// under the follow flag, to tempo events. The wiring itself is only read: what the handlers share
// lies in the unit's parameters and in the tempo cell.
constexpr int32_t kBPMHost = 4000;  // below: "MIDI", the host tempo

// Only the LFO sweep follows the host tempo.
void ClearFollowUnlessLfo(int32_t command, const FXParamHandlerArgs& args, const FXLfoWiring& lfo)
{
    // The sweepParam test comes first so that -1, for an LFO that always runs, is not used as a
    // parameter number.
    if (command == FXCmdApply && lfo.sweepParam >= 0 &&
        FXGetParamValue(args.unit, lfo.sweepParam) != lfo.sweepLfo)
        // The flag is a parameter of the unit's own effect.
        (void)FXSetParam(args.unit, lfo.followParam, 0);
}

}  // namespace

int32_t FXHandleLfoFreeRate(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo)
{
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text));
    // Any sync value other than 0 skips the write, so a new free frequency is handled by the
    // default handler but does not overwrite the synced rate.
    if (command == FXCmdApply && args.image != nullptr &&
        FXGetParamValue(args.unit, lfo.syncParam) == 0) {
        if (lfo.shortForm)
            FXWriteLfoFreqCoefQ8(*args.image, args.dspSlot, args.value, lfo.rateWord);
        else
            FXWriteLfoFreqCoef(*args.image, args.dspSlot, args.value, lfo.rateWord);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLfoRateAmount(int32_t command, FXParamHandlerArgs& args)
{
    // The halving is an integer division, so an odd index rounds down: 25 gives 12.
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text)) / 2;
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLfoWiredSyncMode(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo)
{
    const int32_t result =
        lfo.shortForm
            ? FXHandleLfoSyncMode2(command, args, lfo.rateWord, lfo.freqParam, lfo.bpmParam,
                                   lfo.noteParam, lfo.timesParam, lfo.followParam, *lfo.cell)
            : FXHandleLfoSyncMode(command, args, lfo.rateWord, lfo.freqParam, lfo.bpmParam,
                                  lfo.noteParam, lfo.timesParam, lfo.followParam, *lfo.cell);
    // Comes after the shared handler, which is handed the flag's parameter, so that under another
    // sweep the flag ends at 0 whatever that handler stored.
    ClearFollowUnlessLfo(command, args, lfo);
    return result;
}

int32_t FXHandleLfoWiredSyncBPM(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo)
{
    const int32_t result =
        lfo.shortForm
            ? FXHandleLfoSyncBPM2(command, args, lfo.rateWord, lfo.syncParam, lfo.noteParam,
                                  lfo.timesParam, lfo.followParam, *lfo.cell)
            : FXHandleLfoSyncBPM(command, args, lfo.rateWord, lfo.syncParam, lfo.noteParam,
                                 lfo.timesParam, lfo.followParam, *lfo.cell);
    // The same order as for the sync mode: the clear has the last word on the flag, and the shared
    // handler's result is still what is returned.
    ClearFollowUnlessLfo(command, args, lfo);
    return result;
}

int32_t FXHandleLfoWiredBaseNote(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo)
{
    // No followParam is passed and no clear follows, since the flag depends on sync, BPM and sweep
    // but not on the note.
    return lfo.shortForm ? FXHandleLfoSyncBaseNote2(command, args, lfo.rateWord, lfo.syncParam,
                                                    lfo.bpmParam, lfo.timesParam, *lfo.cell)
                         : FXHandleLfoSyncBaseNote(command, args, lfo.rateWord, lfo.syncParam,
                                                   lfo.bpmParam, lfo.timesParam, *lfo.cell);
}

int32_t FXHandleLfoWiredTimes(int32_t command, FXParamHandlerArgs& args, const FXLfoWiring& lfo)
{
    return lfo.shortForm ? FXHandleLfoSyncTimes2(command, args, lfo.rateWord, lfo.syncParam,
                                                 lfo.bpmParam, lfo.noteParam, *lfo.cell)
                         : FXHandleLfoSyncTimes(command, args, lfo.rateWord, lfo.syncParam,
                                                lfo.bpmParam, lfo.noteParam, *lfo.cell);
}

void FXSetFollowForSweep(const FXParamHandlerArgs& args, const FXLfoWiring& lfo, int32_t sweep)
{
    // The new sweep comes in as an argument, so the test does not depend on the sweep parameter
    // being stored already. A BPM of 3999 can follow the host, 4000 cannot.
    const bool follow = sweep == lfo.sweepLfo && FXGetParamValue(args.unit, lfo.syncParam) == 1 &&
                        FXGetParamValue(args.unit, lfo.bpmParam) < kBPMHost;
    // The flag is a parameter of the unit's own effect.
    (void)FXSetParam(args.unit, lfo.followParam,
                     follow ? 1 : FXGetParamValue(args.unit, lfo.followParam));
}

void FXModulateLfoWiredRate(const FXModulationArgs& args, const FXLfoWiring& lfo)
{
    if (args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    // With sync on and the flag not 1, neither branch acts and the rate word keeps what the sync
    // handlers wrote.
    if (FXGetParamValue(args.unit, lfo.syncParam) == 0) {
        // A sourceParam of -1 returns before it could be read as a parameter number; a source
        // other than the chosen one leaves the rate as it is.
        if (lfo.sourceParam < 0 || args.source != FXGetParamValue(args.unit, lfo.sourceParam))
            return;
        if (lfo.shortForm)
            FXModulateRateCoef(image, args.dspSlot, args.unit, args.value, lfo.freqParam,
                               lfo.amountParam, lfo.rateWord);
        else
            FXModulateLfoRate(image, args.dspSlot, args.unit, args.value, lfo.freqParam,
                              lfo.amountParam, lfo.rateWord);
    } else if (FXGetParamValue(args.unit, lfo.followParam) == 1 && args.source == FXSourceTempo) {
        // The source's value is only the tempo's offset from 120 BPM; the
        // rate follows the host's tempo itself.
        const int32_t tempo =
            lfo.wrapTempo ? static_cast<uint16_t>(FXGetTempoX100()) : FXGetTempoX100();
        // The tempo is in hundredths of a BPM; with wrapTempo only its low 16 bits count, so 70000
        // (700.00 BPM) arrives here as 4464.
        if (lfo.shortForm)
            FXWriteLfoSyncRate2(image, args.dspSlot, args.unit, tempo, lfo.noteParam,
                                lfo.timesParam, lfo.rateWord, *lfo.cell);
        else
            FXWriteLfoSyncRate(image, args.dspSlot, args.unit, tempo, lfo.noteParam, lfo.timesParam,
                               lfo.rateWord, *lfo.cell);
    }
}
