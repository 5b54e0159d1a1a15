// Tempo-synced LFO and random-modulation handlers.
#include "Libs/FXLibDSPInt/FXTempoSync.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

// Turns tempo, note length and note count into LFO rate words in the coefficient image and keeps
// them current as parameters change. The LFO handlers are thin fronts that choose the full or
// short word form and call one shared helper per parameter kind. On FXCmdApply a helper combines
// the new value with the stored sibling parameters, writes the rate if sync is on, and then runs
// FXDefaultParamHandler. A BPM below FXMinBPM gives way to the tempo cell, which the
// FXWriteLfoSyncRate family fills. The random handlers take the same path but write two words from
// one BPM.
constexpr int64_t kSyncDivisor = 562500;
// Tempo in hundredths of a BPM times notes per whole note, divided by 24000, gives Hz. Scaling
// that by 2^40 / 48000 and taking 2^11 out of both sides leaves this shift and the divisor 562500.
constexpr int32_t kFullShift = 29;
// Eight bits less than the full form: 2 Hz is 45812984 there and 178956 here.
constexpr int32_t kShortShift = 21;

// Multiplies first and divides once, so there is a single truncation. 120 BPM in quarter notes
// gives 12000 x 4 x 2^29 / 562500 = 45812984; with times 4 the cycle is four times as long and the
// word is 11453246. The tempo is 64-bit from the start because this product does not fit in 32
// bits.
int32_t SyncRate(int64_t tempo, int32_t noteIndex, int32_t times, int32_t shift)
{
    // A count of 0 or less is taken as 1, which keeps the divisor above zero.
    const int64_t divisor = std::max<int64_t>(1, times) * kSyncDivisor;
    const int64_t word = tempo * FXNotesPerWhole(noteIndex) * (int64_t{1} << shift) / divisor;
    // Keeps the low 32 bits. In the full form a rate of 93.75 Hz reaches 2^31, so from there the
    // returned value reads as negative although the bit pattern is the intended one.
    return static_cast<int32_t>(static_cast<uint32_t>(word));
}

int32_t Param(int16_t unit, int32_t param) { return FXGetParamValue(unit, param); }

void SetHostFlag(int16_t unit, int32_t param, bool hostTempo)
{
    // Re-enters the handler dispatch for the flag parameter.
    (void)FXSetParam(unit, param, hostTempo ? 1 : 0);
}

// rate(b, n, t) of the handlers, full or short form.
void WriteRate(FXParamHandlerArgs& args, bool shortForm, int32_t bpm, int32_t note, int32_t times,
               const FXTempoCell& hostTempo, int32_t word)
{
    // Without an image only the word is skipped; the callers still set the host flag and run the
    // default handler.
    if (args.image == nullptr) return;
    if (shortForm)
        FXWriteSyncRateCoefQ8(*args.image, args.dspSlot, bpm, note, times, hostTempo.Get(), word);
    else
        FXWriteSyncRateCoef(*args.image, args.dspSlot, bpm, note, times, hostTempo.Get(), word);
}

// Handles the note count. The new count comes from args.value, while BPM and note length are read
// from their stored parameters.
int32_t SyncTimes(int32_t command, FXParamHandlerArgs& args, bool shortForm, int32_t word,
                  int32_t syncParam, int32_t bpmParam, int32_t noteParam,
                  const FXTempoCell& hostTempo)
{
    // Text parsing returns here and does not reach the default handler. The division drops the
    // remainder, so a parsed 2900 becomes 2.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    // While sync is off the word holds the free rate, so it must not be overwritten. SyncMode
    // reads the siblings again when sync is switched on.
    if (command == FXCmdApply && Param(args.unit, syncParam) != 0)
        WriteRate(args, shortForm, Param(args.unit, bpmParam), Param(args.unit, noteParam),
                  args.value, hostTempo, word);
    return FXDefaultParamHandler(command, args);
}

int32_t SyncBaseNote(int32_t command, FXParamHandlerArgs& args, bool shortForm, int32_t word,
                     int32_t syncParam, int32_t bpmParam, int32_t timesParam,
                     const FXTempoCell& hostTempo)
{
    // Same rule as in SyncTimes, with args.value standing in for the note length.
    if (command == FXCmdApply && Param(args.unit, syncParam) != 0)
        WriteRate(args, shortForm, Param(args.unit, bpmParam), args.value,
                  Param(args.unit, timesParam), hostTempo, word);
    return FXDefaultParamHandler(command, args);
}

// Handles the BPM value. Besides the rate it decides whether the host flag is on, since this
// parameter selects between its own tempo and the host's.
int32_t SyncBPM(int32_t command, FXParamHandlerArgs& args, bool shortForm, int32_t word,
                int32_t syncParam, int32_t noteParam, int32_t timesParam, int32_t hostFlagParam,
                const FXTempoCell& hostTempo)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        const bool synced = Param(args.unit, syncParam) != 0;
        if (synced)
            WriteRate(args, shortForm, args.value, Param(args.unit, noteParam),
                      Param(args.unit, timesParam), hostTempo, word);
        // Runs with sync off as well, which clears the flag. With sync on, 12000 gives 0, while 0
        // gives 1 and the rate above came from the tempo cell. The comparison must match the one
        // in FXWriteSyncRateCoef, or the flag and the tempo in use would disagree.
        SetHostFlag(args.unit, hostFlagParam, synced && args.value < FXMinBPM);
    }
    return FXDefaultParamHandler(command, args);
}

// Switches one coefficient word between its two sources, the synced rate and the free rate. Both
// go to the same index, so the last change of mode decides what the word holds.
int32_t SyncMode(int32_t command, FXParamHandlerArgs& args, bool shortForm, int32_t word,
                 int32_t freqParam, int32_t bpmParam, int32_t noteParam, int32_t timesParam,
                 int32_t hostFlagParam, const FXTempoCell& hostTempo)
{
    if (command == FXCmdApply) {
        if (args.value != 0) {
            const int32_t bpm = Param(args.unit, bpmParam);
            // All inputs are read afresh, because changes made while sync was off did not touch
            // the word.
            WriteRate(args, shortForm, bpm, Param(args.unit, noteParam),
                      Param(args.unit, timesParam), hostTempo, word);
            SetHostFlag(args.unit, hostFlagParam, bpm < FXMinBPM);
        } else {
            if (args.image != nullptr) {
                // The free rate must be written in the same word form as the synced one, so
                // shortForm selects the writer here too.
                const int32_t step = Param(args.unit, freqParam);
                if (shortForm)
                    FXWriteLfoFreqCoefQ8(*args.image, args.dspSlot, step, word);
                else
                    FXWriteLfoFreqCoef(*args.image, args.dspSlot, step, word);
            }
            // A free-running LFO does not follow the host, whatever the BPM parameter holds.
            SetHostFlag(args.unit, hostFlagParam, false);
        }
    }
    return FXDefaultParamHandler(command, args);
}

// Both random LFO rates from one BPM and the given note lengths.
void WriteRandomRates(FXParamHandlerArgs& args, const FXRandomSyncWiring& w, int32_t bpm,
                      int32_t note, int32_t times, int32_t stepNote, int32_t stepTimes,
                      const FXTempoCell& hostTempo)
{
    // Both words use the full form and the same tempo, but each has its own note length and count.
    // They are written together even if just one of the lengths changed.
    WriteRate(args, false, bpm, note, times, hostTempo, w.wordA);
    WriteRate(args, false, bpm, stepNote, stepTimes, hostTempo, w.wordB);
}

}  // namespace

void FXWriteSyncRateCoef(FXCoefImage& image, int16_t slot, int32_t bpm, int32_t noteIndex,
                         int32_t times, int32_t hostTempo, int32_t word)
{
    // Any BPM from FXMinBPM up is used as it is; anything lower selects the host tempo passed in.
    const int32_t t = bpm > FXMinBPM - 1 ? bpm : hostTempo;
    image.SetCoef(slot, word, SyncRate(t, noteIndex, times, kFullShift));
}

void FXWriteSyncRateCoefQ8(FXCoefImage& image, int16_t slot, int32_t bpm, int32_t noteIndex,
                           int32_t times, int32_t hostTempo, int32_t word)
{
    // Same substitution as in the full form; keep the two limits equal.
    const int32_t t = bpm > FXMinBPM - 1 ? bpm : hostTempo;
    image.SetCoef(slot, word, SyncRate(t, noteIndex, times, kShortShift));
}

// Takes the tempo as given, without the BPM substitution, and does not look at the sync mode. A
// caller must therefore decide beforehand that the word should follow this tempo.
void FXWriteLfoSyncRate(FXCoefImage& image, int16_t slot, int16_t unit, int32_t tempo,
                        int32_t noteParam, int32_t timesParam, int32_t word, FXTempoCell& cell)
{
    image.SetCoef(slot, word,
                  SyncRate(tempo, Param(unit, noteParam), Param(unit, timesParam), kFullShift));
    // Later handler calls that are given this cell and a BPM below FXMinBPM compute their rate
    // from the stored tempo, so leaving it out would bring the old tempo back at the next edit.
    cell.Set(tempo);
}

// Short-form twin of FXWriteLfoSyncRate; it has to be paired with words that the "2" handlers
// write, since a full-form word is 256 times as large.
void FXWriteLfoSyncRate2(FXCoefImage& image, int16_t slot, int16_t unit, int32_t tempo,
                         int32_t noteParam, int32_t timesParam, int32_t word, FXTempoCell& cell)
{
    image.SetCoef(slot, word,
                  SyncRate(tempo, Param(unit, noteParam), Param(unit, timesParam), kShortShift));
    cell.Set(tempo);
}

// Covers one word per call, in the full form that WriteRandomRates also uses.
void FXWriteRandomSyncRate(FXCoefImage& image, int16_t slot, int16_t unit, int32_t tempo,
                           int32_t noteParam, int32_t timesParam, int32_t word, FXTempoCell& cell)
{
    FXWriteLfoSyncRate(image, slot, unit, tempo, noteParam, timesParam, word, cell);
}

// ---------------------------------------------------------------------------

int32_t FXHandleLfoSyncTimes(int32_t command, FXParamHandlerArgs& args, int32_t word,
                             int32_t syncParam, int32_t bpmParam, int32_t noteParam,
                             const FXTempoCell& hostTempo)
{
    return SyncTimes(command, args, false, word, syncParam, bpmParam, noteParam, hostTempo);
}

int32_t FXHandleLfoSyncBaseNote(int32_t command, FXParamHandlerArgs& args, int32_t word,
                                int32_t syncParam, int32_t bpmParam, int32_t timesParam,
                                const FXTempoCell& hostTempo)
{
    return SyncBaseNote(command, args, false, word, syncParam, bpmParam, timesParam, hostTempo);
}

int32_t FXHandleLfoSyncBPM(int32_t command, FXParamHandlerArgs& args, int32_t word,
                           int32_t syncParam, int32_t noteParam, int32_t timesParam,
                           int32_t hostFlagParam, const FXTempoCell& hostTempo)
{
    return SyncBPM(command, args, false, word, syncParam, noteParam, timesParam, hostFlagParam,
                   hostTempo);
}

int32_t FXHandleLfoSyncMode(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t freqParam, int32_t bpmParam, int32_t noteParam,
                            int32_t timesParam, int32_t hostFlagParam, const FXTempoCell& hostTempo)
{
    return SyncMode(command, args, false, word, freqParam, bpmParam, noteParam, timesParam,
                    hostFlagParam, hostTempo);
}

// From here on the handlers pass true for the short form; otherwise they match the four above.
int32_t FXHandleLfoSyncTimes2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                              int32_t syncParam, int32_t bpmParam, int32_t noteParam,
                              const FXTempoCell& hostTempo)
{
    return SyncTimes(command, args, true, word, syncParam, bpmParam, noteParam, hostTempo);
}

int32_t FXHandleLfoSyncBaseNote2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                                 int32_t syncParam, int32_t bpmParam, int32_t timesParam,
                                 const FXTempoCell& hostTempo)
{
    return SyncBaseNote(command, args, true, word, syncParam, bpmParam, timesParam, hostTempo);
}

int32_t FXHandleLfoSyncBPM2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t syncParam, int32_t noteParam, int32_t timesParam,
                            int32_t hostFlagParam, const FXTempoCell& hostTempo)
{
    return SyncBPM(command, args, true, word, syncParam, noteParam, timesParam, hostFlagParam,
                   hostTempo);
}

int32_t FXHandleLfoSyncMode2(int32_t command, FXParamHandlerArgs& args, int32_t word,
                             int32_t freqParam, int32_t bpmParam, int32_t noteParam,
                             int32_t timesParam, int32_t hostFlagParam,
                             const FXTempoCell& hostTempo)
{
    return SyncMode(command, args, true, word, freqParam, bpmParam, noteParam, timesParam,
                    hostFlagParam, hostTempo);
}

// ---------------------------------------------------------------------------

int32_t FXHandleRandomSyncTimes(int32_t command, FXParamHandlerArgs& args,
                                const FXRandomSyncWiring& w, const FXTempoCell& hostTempo)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    const int16_t u = args.unit;
    // Each random handler puts args.value in the place of its own parameter and reads the other
    // four inputs from the unit. The argument order of WriteRandomRates is BPM, then note and
    // times of word A, then note and times of word B.
    if (command == FXCmdApply && Param(u, w.syncParam) != 0)
        WriteRandomRates(args, w, Param(u, w.bpmParam), Param(u, w.noteParam), args.value,
                         Param(u, w.stepNoteParam), Param(u, w.stepTimesParam), hostTempo);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRandomSyncBaseNote(int32_t command, FXParamHandlerArgs& args,
                                   const FXRandomSyncWiring& w, const FXTempoCell& hostTempo)
{
    const int16_t u = args.unit;
    if (command == FXCmdApply && Param(u, w.syncParam) != 0)
        WriteRandomRates(args, w, Param(u, w.bpmParam), args.value, Param(u, w.timesParam),
                         Param(u, w.stepNoteParam), Param(u, w.stepTimesParam), hostTempo);
    return FXDefaultParamHandler(command, args);
}

// Changes only the note length of word B; word A is rewritten from its stored settings.
int32_t FXHandleRandomStepBaseNote(int32_t command, FXParamHandlerArgs& args,
                                   const FXRandomSyncWiring& w, const FXTempoCell& hostTempo)
{
    const int16_t u = args.unit;
    if (command == FXCmdApply && Param(u, w.syncParam) != 0)
        WriteRandomRates(args, w, Param(u, w.bpmParam), Param(u, w.noteParam),
                         Param(u, w.timesParam), args.value, Param(u, w.stepTimesParam), hostTempo);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRandomStepTimes(int32_t command, FXParamHandlerArgs& args,
                                const FXRandomSyncWiring& w, const FXTempoCell& hostTempo)
{
    // Whole counts only, as for the smooth LFO: the remainder of the division by 1000 is dropped.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    const int16_t u = args.unit;
    if (command == FXCmdApply && Param(u, w.syncParam) != 0)
        WriteRandomRates(args, w, Param(u, w.bpmParam), Param(u, w.noteParam),
                         Param(u, w.timesParam), Param(u, w.stepNoteParam), args.value, hostTempo);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRandomSyncBPM(int32_t command, FXParamHandlerArgs& args,
                              const FXRandomSyncWiring& w, const FXTempoCell& hostTempo)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        const int16_t u = args.unit;
        const bool synced = Param(u, w.syncParam) != 0;
        if (synced)
            WriteRandomRates(args, w, args.value, Param(u, w.noteParam), Param(u, w.timesParam),
                             Param(u, w.stepNoteParam), Param(u, w.stepTimesParam), hostTempo);
        // One flag serves both LFOs because they share the BPM; it is cleared when sync is off.
        SetHostFlag(u, w.hostFlagParam, synced && args.value < FXMinBPM);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRandomSyncMode(int32_t command, FXParamHandlerArgs& args,
                               const FXRandomSyncWiring& w, const FXTempoCell& hostTempo)
{
    if (command == FXCmdApply) {
        const int16_t u = args.unit;
        if (args.value != 0) {
            // Read once, so that the rates and the flag are based on the same BPM.
            const int32_t bpm = Param(u, w.bpmParam);
            WriteRandomRates(args, w, bpm, Param(u, w.noteParam), Param(u, w.timesParam),
                             Param(u, w.stepNoteParam), Param(u, w.stepTimesParam), hostTempo);
            SetHostFlag(u, w.hostFlagParam, bpm < FXMinBPM);
        } else {
            // Each word returns to its own free-rate parameter, and the step LFO has its own
            // conversion, so the two writers are not interchangeable.
            if (args.image != nullptr) {
                FXWriteLfoFreqCoef(*args.image, args.dspSlot, Param(u, w.freqParam), w.wordA);
                FXWriteStepFreqCoef(*args.image, args.dspSlot, Param(u, w.stepFreqParam), w.wordB);
            }
            // Set outside the image check, so the flag is cleared even when no words can be
            // written.
            SetHostFlag(u, w.hostFlagParam, false);
        }
    }
    return FXDefaultParamHandler(command, args);
}
