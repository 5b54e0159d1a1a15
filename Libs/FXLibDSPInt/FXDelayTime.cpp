// Delay-time and BPM functions.
#include "Libs/FXLibDSPInt/FXDelayTime.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

// At 120.00 BPM the tempo is 12000, and 24000000 / 12000 gives a whole note of 2000 ms.
constexpr int64_t kWholeNoteMs = 24000000;  // ms x hundredths of a BPM in a whole note
constexpr int32_t kHostFlagParam = 1;

void Write(FXCoefImage* image, int16_t slot, int32_t word, int32_t value)
{
    if (image != nullptr) image->SetCoef(slot, word, value);
}

// The minimum is taken in 64 bits, before narrowing, so a very long delay ends at maxSamples
// rather than wrapping. This caps the upper end only.
int32_t Capped(int64_t samples, int32_t maxSamples)
{
    return FXSaturateS32(std::min<int64_t>(samples, maxSamples));
}

// The tempo that delays follow: the BPM parameter, or the host tempo for
// "MIDI".
int32_t Tempo(int16_t unit, const FXTempoCell& hostTempo)
{
    // Reads the stored BPM parameter, for handlers of the other tempo parameters. The BPM handlers
    // take the tempo from args.value instead, because that is the value being applied.
    const int32_t bpm = FXGetParamValue(unit, 0);
    return bpm >= FXMinBPM ? bpm : hostTempo.Get();
}

// Milliseconds of `times` notes; divisors at least 1.
int64_t NoteMs(int32_t tempo, int32_t times, int32_t noteIndex)
{
    // The product is 64-bit, and the floor of 1 keeps a host tempo of 0 from dividing by zero.
    const int64_t divisor = std::max<int64_t>(1, int64_t{FXNotesPerWhole(noteIndex)} * tempo);
    // The multiplication comes before the division, so the fraction is lost once, at the end. With
    // tempo 12000, 4 notes per whole and times 3, this is 72000000 / 48000 = 1500 ms.
    return times * kWholeNoteMs / divisor;
}

int64_t LCRSamples(int32_t tempo, int32_t times, int32_t noteIndex)
{
    return NoteMs(tempo, times, noteIndex) * FXSamplesPerMs;
}

void SetHostFlag(int16_t unit, bool hostTempo)
{
    // Re-enters the handler dispatch for parameter 1.
    (void)FXSetParam(unit, kHostFlagParam, hostTempo ? 1 : 0);
}

}  // namespace

int64_t FXCalcBPMDelaySamples(int32_t tempo, int32_t times, int32_t noteIndex, int32_t adjust)
{
    // The time is cut to whole milliseconds first, and the adjustment then works on that cut
    // value.
    const int64_t d = NoteMs(tempo, times, noteIndex);
    // For d = 500 and adjust = 250 (2.5 %), the first term is 600 and the second 24000, together
    // 24600 samples. A negative adjust shortens the delay.
    return d * adjust * FXSamplesPerMs / 10000 + d * FXSamplesPerMs;
}

int32_t FXParseMsecStep(int32_t milliMs)
{
    // The two ranges meet without a gap: 99999 gives step 99, 100000 gives step 100, and 250000
    // gives step 115.
    if (milliMs <= 99999) return milliMs / 1000;
    return (milliMs - 100000) / 10000 + 100;
}

int32_t FXParseBPMText(const char* text)
{
    int32_t a = FXParseFixed5(text);
    // Zero and negative results are not raised, so they stay below FXMinBPM and select the host
    // tempo. A small positive tempo becomes 4000, the lowest value that counts as a tempo of its
    // own.
    if (a >= 1 && a <= 3999999) a = 4000000;
    return a / 1000;
}

// ---------------------------------------------------------------------------

int32_t FXHandleDelayTime(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    // The value counts 0.1-ms steps: a parse result of 12300 becomes 123, which is applied as 123
    // x 48 / 10 = 590 samples.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 100;
    if (command == FXCmdApply)
        Write(args.image, args.dspSlot, word,
              FXSaturateS32(int64_t{args.value} * FXSamplesPerMs / 10));
    // Applying continues into the default handler after the word is written, and its result is
    // returned; parsing has already left above. The other handlers here end the same way.
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandlePreDelay(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdParseText) {
        const int32_t a = FXParseFixed3(args.text);
        // Mirrors the two step sizes used when applying: 9900 gives 99, 10000 gives 100 and 12000
        // gives 102.
        return a <= 9999 ? a / 100 : (a - 10000) / 1000 + 100;
    }
    if (command == FXCmdApply) {
        // 0.1-ms steps up to 9.9 ms, then whole milliseconds from 10 ms.
        const int64_t v = args.value;
        // Step 100 stands for 10 ms, hence the offset of 90 x 48 = 4320: v = 100 gives 480 samples
        // and v = 102 gives 576. One sample is added below, so a delay of zero writes 1.
        const int64_t samples = v < 100 ? 48 * v / 10 : 48 * v - 4320;
        Write(args.image, args.dspSlot, word, FXSaturateS32(samples + 1));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleFlangerDelay(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdParseText) {
        const int32_t a = FXParseFixed3(args.text);
        // The limits match the three ranges used when applying: 5000 gives step 50, 9800 gives 74
        // and 10000 gives 75.
        if (a < 5000) return a / 100;
        if (a < 10000) return (a - 5000) / 200 + 50;
        return (a - 10000) / 1000 + 75;
    }
    if (command == FXCmdApply) {
        // 0.1-ms steps to 4.9 ms, 0.2-ms steps to 9.8 ms, then whole ms.
        const int64_t v = args.value;
        // Each branch already includes one extra sample, which keeps the ranges continuous: v = 49
        // gives 236, v = 50 gives 241 (5 ms), v = 74 gives 471 and v = 75 gives 481 (10 ms).
        int64_t samples;
        if (v < 50)
            samples = 48 * v / 10 + 1;
        else if (v < 75)
            samples = 241 + (v - 50) * 48 / 5;
        else
            samples = 48 * v - 3119;
        Write(args.image, args.dspSlot, word, FXSaturateS32(samples));
    }
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------

int32_t FXHandleDelayTimes(int32_t command, FXParamHandlerArgs& args, int32_t word,
                           int32_t noteParam, int32_t adjustParam, const FXTempoCell& hostTempo,
                           int32_t maxSamples)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    if (command == FXCmdApply) {
        // Times, note and adjust feed the same word, so each of their handlers recomputes it
        // whole, using args.value for its own parameter and the stored values for the others.
        const int64_t samples = FXCalcBPMDelaySamples(Tempo(args.unit, hostTempo), args.value,
                                                      FXGetParamValue(args.unit, noteParam),
                                                      FXGetParamValue(args.unit, adjustParam));
        Write(args.image, args.dspSlot, word, Capped(samples, maxSamples));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleDelayBaseNote(int32_t command, FXParamHandlerArgs& args, int32_t word,
                              int32_t timesParam, int32_t adjustParam, const FXTempoCell& hostTempo,
                              int32_t maxSamples)
{
    if (command == FXCmdApply) {
        const int64_t samples = FXCalcBPMDelaySamples(
            Tempo(args.unit, hostTempo), FXGetParamValue(args.unit, timesParam), args.value,
            FXGetParamValue(args.unit, adjustParam));
        Write(args.image, args.dspSlot, word, Capped(samples, maxSamples));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleDelayAdjust(int32_t command, FXParamHandlerArgs& args, int32_t word,
                            int32_t noteParam, int32_t timesParam, const FXTempoCell& hostTempo,
                            int32_t maxSamples)
{
    // Gives hundredths of a percent: a parse result of 2500 becomes 250, or 2.5 %.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 10;
    if (command == FXCmdApply) {
        const int64_t samples = FXCalcBPMDelaySamples(
            Tempo(args.unit, hostTempo), FXGetParamValue(args.unit, timesParam),
            FXGetParamValue(args.unit, noteParam), args.value);
        Write(args.image, args.dspSlot, word, Capped(samples, maxSamples));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleTwinDelayBPM(int32_t command, FXParamHandlerArgs& args,
                             const FXTempoCell& hostTempo, int32_t maxSamples)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        // A tempo change affects both sides, so both words are rewritten from the stored note,
        // times and adjust parameters.
        const int32_t t = args.value >= FXMinBPM ? args.value : hostTempo.Get();
        const int16_t unit = args.unit;
        for (int32_t side = 0; side < 2; ++side) {
            // Side 0 starts at parameter 2 and side 1 at parameter 6; the side is also the word
            // index.
            const int32_t first = 2 + 4 * side;  // note, times, adjust
            const int64_t samples = FXCalcBPMDelaySamples(t, FXGetParamValue(unit, first + 1),
                                                          FXGetParamValue(unit, first),
                                                          FXGetParamValue(unit, first + 2));
            Write(args.image, args.dspSlot, side, Capped(samples, maxSamples));
        }
        // Exactly 4000 still counts as the parameter's own tempo and clears the flag.
        SetHostFlag(unit, args.value < FXMinBPM);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLCRDelayTimes(int32_t command, FXParamHandlerArgs& args, int32_t word,
                              int32_t noteParam, const FXTempoCell& hostTempo, int32_t maxSamples)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    if (command == FXCmdApply) {
        // These delays have no adjust parameter: 500 ms is simply 24000 samples.
        const int64_t samples = LCRSamples(Tempo(args.unit, hostTempo), args.value,
                                           FXGetParamValue(args.unit, noteParam));
        Write(args.image, args.dspSlot, word, Capped(samples, maxSamples));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLCRDelayBaseNote(int32_t command, FXParamHandlerArgs& args, int32_t word,
                                 int32_t timesParam, const FXTempoCell& hostTempo,
                                 int32_t maxSamples)
{
    if (command == FXCmdApply) {
        const int64_t samples = LCRSamples(Tempo(args.unit, hostTempo),
                                           FXGetParamValue(args.unit, timesParam), args.value);
        Write(args.image, args.dspSlot, word, Capped(samples, maxSamples));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLCRDelayBPM(int32_t command, FXParamHandlerArgs& args, const FXTempoCell& hostTempo,
                            int32_t maxSamples)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        const int32_t t = args.value >= FXMinBPM ? args.value : hostTempo.Get();
        const int16_t unit = args.unit;
        for (int32_t i = 0; i < 3; ++i) {
            // The note and times pairs lie three parameters apart: i = 2 reads times from 9 and
            // note from 8, and writes word 2.
            const int64_t samples =
                LCRSamples(t, FXGetParamValue(unit, 3 * i + 3), FXGetParamValue(unit, 3 * i + 2));
            Write(args.image, args.dspSlot, i, Capped(samples, maxSamples));
        }
        SetHostFlag(unit, args.value < FXMinBPM);
    }
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------

namespace {

bool IsShiftedSlot(int16_t slot) { return slot == 5 || slot == 6; }

bool InImage(int32_t entry) { return entry >= 0 && entry < FXProgramEntryCount; }

}  // namespace

// Moves the upper halves of two program entries in opposite directions by 4096, leaving the lower
// halves alone. The change is relative to what the entries hold, so a repeated call moves them
// again.
void FXShiftAddressPair(FXCoefImage& image, int16_t slot, int32_t first, int32_t second)
{
    // Both indices are checked before either entry is touched, so a bad second index cannot leave
    // the first one shifted alone.
    if (!IsShiftedSlot(slot) || !InImage(first) || !InImage(second)) return;
    uint16_t upper;
    uint32_t lower;
    // The sum is cut back to 16 bits and wraps: 0xf800 becomes 0x0800.
    if (image.GetProgramEntry(first, upper, lower))
        // The entry was read above: it exists.
        (void)image.SetProgramEntry(first, static_cast<uint16_t>(upper + 4096), lower);
    if (image.GetProgramEntry(second, upper, lower))
        // The entry was read above: it exists.
        (void)image.SetProgramEntry(second, static_cast<uint16_t>(upper - 4096), lower);
}

// Replaces the low byte of both lower halves with 9 and keeps the rest, so 0x12345678 becomes
// 0x12345609. Unlike the shift, repeating it changes nothing further.
void FXMarkAddressPair(FXCoefImage& image, int16_t slot, int32_t first, int32_t second)
{
    if (!IsShiftedSlot(slot) || !InImage(first) || !InImage(second)) return;
    for (const int32_t entry : {first, second}) {
        uint16_t upper;
        uint32_t lower;
        if (image.GetProgramEntry(entry, upper, lower))
            // The entry was read above: it exists.
            (void)image.SetProgramEntry(entry, upper, (lower & ~0xffu) | 9u);
    }
}
