// Helpers of the flangers and phasers.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXSweepEffects.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"

// Computes the coefficient words of flangers and phasers: random LFO rates, envelope times, and
// the start and range of the sweep. With sync off the LFO and step rates are modulated separately;
// with sync on and the follow flag at 1, a tempo event rewrites both. The sweep handlers read
// bottom, top and mode and pass them to the pair's write function; the delay and manual writers
// turn them into a start and a range, and WritePair gives the range to the word the mode selects.
int32_t FXHandleSyncedStepFreq(int32_t command, FXParamHandlerArgs& args, const FXRandomLfo& random)
{
    if (command == FXCmdParseText) return FXStepFreqToIndex(FXParseFixed3(args.text));
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr && FXGetParamValue(args.unit, random.lfo.syncParam) == 0)
        FXWriteStepFreqCoef(*args.image, args.dspSlot, args.value, random.stepWord);
    // An apply ends here with 0 and does not reach the default handler, unlike in the envelope
    // handlers below.
    return 0;
}

int32_t FXHandleStepAmountText(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXStepFreqToIndex(FXParseFixed3(args.text)) / 2;
    return FXDefaultParamHandler(command, args);
}

void FXModulateRandomLfo(const FXModulationArgs& args, const FXRandomLfo& random)
{
    if (args.image == nullptr) return;
    const FXLfoWiring& lfo = random.lfo;
    FXCoefImage& image = *args.image;
    if (FXGetParamValue(args.unit, lfo.syncParam) == 0) {
        if (args.source == FXGetParamValue(args.unit, lfo.sourceParam))
            FXModulateLfoRate(image, args.dspSlot, args.unit, args.value, lfo.freqParam,
                              lfo.amountParam, lfo.rateWord);
        // Called for every source, not only the LFO's: the source and the parameter that selects
        // it are both passed on.
        FXModulateRandomLfoRate(image, args.dspSlot, args.unit, args.source, args.value,
                                random.stepFreqParam, lfo.sourceParam, random.stepAmountParam,
                                random.stepWord);
    } else if (FXGetParamValue(args.unit, lfo.followParam) == 1 && args.source == FXSourceTempo) {
        // The source's value is only the tempo's offset from 120 BPM; the
        // rates follow the host's tempo itself.
        const int32_t tempo = static_cast<uint16_t>(FXGetTempoX100());
        // Both rates are written from one reading of the tempo and share one cell, so they cannot
        // end up on different tempos.
        FXWriteLfoSyncRate(image, args.dspSlot, args.unit, tempo, lfo.noteParam, lfo.timesParam,
                           lfo.rateWord, *lfo.cell);
        FXWriteRandomSyncRate(image, args.dspSlot, args.unit, tempo, random.stepNoteParam,
                              random.stepTimesParam, random.stepWord, *lfo.cell);
    }
}

// The + 1 keeps the word above zero: v = 0 gives a = 1, b = 0 and 1 << 16, while v = 99 gives a =
// 100, b = 100 and 10100 << 16.
int32_t FXEGAttackWord(int32_t v)
{
    const auto a = static_cast<uint32_t>(v + 1);
    const uint32_t b = a * a * a / 10000;
    return static_cast<int32_t>((b * b + a) << 16);
}

// The word falls as v grows: 10001 below full scale at v = 0, 2000000 below it at v = 99.
int32_t FXEGDecayWord(int32_t v)
{
    const int32_t a = v + 1;
    return FXFullScale - a * (a * a + 10000);
}

namespace {

// Typed numbers count from 1 and stored values from 0, matching the + 1 in the word functions: 12
// is parsed as 12000 and gives 11.
int32_t ParseEG(const FXParamHandlerArgs& args) { return FXParseFixed3(args.text) / 1000 - 1; }

}  // namespace

int32_t FXHandleEGAttack(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdParseText) return ParseEG(args);
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, FXEGAttackWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleEGDecay(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdParseText) return ParseEG(args);
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, FXEGDecayWord(args.value));
    return FXDefaultParamHandler(command, args);
}

void FXFormatEGSweepMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "EG" : "D-mod");
}

namespace {

// The word not selected is set to 0, so that the range of the earlier mode does not go on acting.
// Any mode other than 0 counts as D-mod, as in the text above.
void WritePair(FXCoefImage& image, int16_t dspSlot, int32_t start, int32_t range, int32_t mode,
               const FXSweepWords& words)
{
    image.SetCoef(dspSlot, words.start, start);
    image.SetCoef(dspSlot, words.eg, mode == 0 ? range : 0);
    image.SetCoef(dspSlot, words.dmod, mode == 0 ? 0 : range);
}

}  // namespace

void FXWriteDelayPair(FXCoefImage& image, int16_t dspSlot, int32_t bottom, int32_t top,
                      int32_t mode, const FXSweepWords& words)
{
    // The range is taken from b, not from the start, so the sweep ends one sample above top: with
    // lengths of 100 and 400 the start is 101 and the range 300.
    const int32_t b = FXSweepDelaySamples(bottom);
    WritePair(image, dspSlot, b + 1, FXSweepDelaySamples(top) - b, mode, words);
}

void FXWriteManualPair(FXCoefImage& image, int16_t dspSlot, int32_t bottom, int32_t top,
                       int32_t mode, const FXSweepWords& words)
{
    // Maps 0..100 to nearly the full signed range: 0 gives -2147483646, 50 gives -1 and 100 gives
    // 2147483644. The product needs double, as it would not fit 32 bits.
    const auto start = static_cast<int32_t>((2 * bottom - 100) * 2147483645.0 / 100 - 1.0);
    // The sign is the reverse of the delay pair's: a top above the bottom gives a negative range.
    const auto range = static_cast<int32_t>((bottom - top) * 2147483647.0 / 100);
    WritePair(image, dspSlot, start, range, mode, words);
}

namespace {

// The caller must have checked the image. FXCurrentValue makes this work whichever of the three
// parameters is being changed.
void WriteChannel(const FXParamHandlerArgs& args, const FXSweepPair& pair, int32_t channel)
{
    const FXSweepChannel& c = pair.channels[channel];
    pair.write(*args.image, args.dspSlot, FXCurrentValue(args, c.bottomParam),
               FXCurrentValue(args, c.topParam), FXCurrentValue(args, pair.modeParam), c.words);
}

}  // namespace

int32_t FXHandleSweepChannel(int32_t command, FXParamHandlerArgs& args, const FXSweepPair& pair,
                             int32_t channel)
{
    // Without a parse function the text goes to the default handler.
    if (command == FXCmdParseText && pair.parse != nullptr) return pair.parse(command, args, 0);
    if (command == FXCmdApply && args.image != nullptr) WriteChannel(args, pair, channel);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleSweepMode(int32_t command, FXParamHandlerArgs& args, const FXSweepPair& pair)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // Both channels share the mode, so a change moves the range word in each; a bottom or top
        // change rewrites only its own channel.
        WriteChannel(args, pair, 0);
        WriteChannel(args, pair, 1);
    }
    return FXDefaultParamHandler(command, args);
}

// Limits m so that the sweep position stays within 0..100. Bottom 20, top 100 and m = -127 give
// position -60, so m becomes 20 * -127 / 80 = -31. A zero range returns early, as it would be a
// divisor.
int32_t FXCorrectSweep(int32_t m, int32_t bottom, int32_t top)
{
    const int32_t range = top - bottom;
    if (range == 0) return m;
    const int32_t position = bottom + m * range / 127;
    if (position >= 100) return (100 - bottom) * 127 / range;
    if (position < 0) return bottom * -127 / range;
    return m;
}

void FXWriteSweep(const FXModulationArgs& args, const int32_t (&left)[2], const int32_t (&right)[2])
{
    int32_t m = std::clamp(args.value, -127, 127);
    m = FXCorrectSweep(m, left[0], left[1]);
    // Starts from the m already corrected for the left channel, because one word drives both
    // sweeps.
    m = FXCorrectSweep(m, right[0], right[1]);
    // At m = 127 the product is exactly the largest 32-bit value, which is why the clamp to 127
    // comes first.
    args.image->SetCoef(args.dspSlot, 5, static_cast<int32_t>(m * 2147483647.0 / 127.0));
    // Tests the value as it came in, not the corrected m, so the sweep limits do not shift the
    // threshold: 63 writes 0, 64 writes 0x40000000.
    args.image->SetCoef(args.dspSlot, 0, args.value < 64 ? 0 : 0x40000000);
}
