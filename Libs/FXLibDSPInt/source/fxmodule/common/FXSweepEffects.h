// Helpers of the flangers and phasers: the random LFO with its step
// generator, the envelope-generator curves, the swept delay and manual pairs
// of the envelope effects and the sweep value that keeps both channels of
// such a pair inside their span.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"

// ---------------------------------------------------------------------------
// A random LFO: the LFO proper (full rate form) and its step generator, which
// shares the LFO's Src parameter, MIDI Sync, BPM and follow-host-tempo flag.
struct FXRandomLfo {
    FXLfoWiring lfo;
    int32_t stepWord;
    int32_t stepFreqParam;
    int32_t stepAmountParam;
    int32_t stepNoteParam;
    int32_t stepTimesParam;
};
// The LFO Step Freq: the step word from the step only while MIDI Sync is
// off; the apply returns 0 itself. Typed text: FXStepFreqToIndex of the Hz.
int32_t FXHandleSyncedStepFreq(int32_t command, FXParamHandlerArgs& args,
                               const FXRandomLfo& random);
// The step rate's Amt: only its typed text is its own (FXStepFreqToIndex / 2).
int32_t FXHandleStepAmountText(int32_t command, FXParamHandlerArgs& args);
// The LFO Frequency and LFO Step Freq of a random LFO.
template <const FXRandomLfo& Random>
int32_t FXRandomLfoFreqHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoFreeRate(command, args, Random.lfo);
}
template <const FXRandomLfo& Random>
int32_t FXRandomStepFreqHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSyncedStepFreq(command, args, Random);
}
// A random-sync handler of the tempo-sync helpers bound to the module's
// wiring and last-tempo cell.
template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, const FXRandomSyncWiring&,
                             const FXTempoCell&),
          const FXRandomSyncWiring& Wiring, const FXTempoCell& Cell>
int32_t FXRandomSyncHandler(int32_t command, FXParamHandlerArgs& args)
{
    return Handler(command, args, Wiring, Cell);
}
// The LFO part of a modulation callback: with MIDI Sync off, the LFO rate
// when the source is the LFO's, then the step rate (which tests the source
// itself); with MIDI Sync on and the follow flag set, both synced rates from
// the host tempo on the Tempo source.
void FXModulateRandomLfo(const FXModulationArgs& args, const FXRandomLfo& random);

// ---------------------------------------------------------------------------
// Envelope generator of the envelope effects (EG Attack and EG Decay 0..99,
// shown one-based; typed text FXParseFixed3 / 1000 - 1).
// Attack: a = v + 1, b = a^3 / 10000, word (b^2 + a) shifted left by 16.
int32_t FXEGAttackWord(int32_t v);
// Decay: a = v + 1, word 0x7fffffff - a (a^2 + 10000).
int32_t FXEGDecayWord(int32_t v);
int32_t FXHandleEGAttack(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandleEGDecay(int32_t command, FXParamHandlerArgs& args, int32_t word);
// "EG" for 0, "D-mod" for 1.
void FXFormatEGSweepMode(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// ---------------------------------------------------------------------------
// Swept pairs. The words of one channel: its start word and the range words
// of the two sweep modes ("EG" uses the first, "D-mod" the second; the other
// is 0); written start, EG, D-mod.
struct FXSweepWords {
    int32_t start;
    int32_t eg;
    int32_t dmod;
};
// One channel's bottom, top, the Sweep Mode parameter and its words.
struct FXSweepChannel {
    int32_t bottomParam;
    int32_t topParam;
    FXSweepWords words;
};

// The flanger's delay steps (0..140) in samples: 0.1-ms steps to 9.9 ms,
// then whole milliseconds; and in whole milliseconds.
constexpr int32_t FXSweepDelaySamples(int32_t s) { return s <= 99 ? s * 48 / 10 : s * 48 - 4320; }
constexpr int32_t FXSweepDelayMs(int32_t s) { return FXSweepDelaySamples(s) / 48; }
// Delay pair: start S(b) + 1, range S(t) - S(b).
void FXWriteDelayPair(FXCoefImage& image, int16_t dspSlot, int32_t bottom, int32_t top,
                      int32_t mode, const FXSweepWords& words);
// Manual pair (0..100), in double precision: start (2b - 100) x 2147483645 /
// 100 - 1, range (b - t) x 2147483647 / 100.
void FXWriteManualPair(FXCoefImage& image, int16_t dspSlot, int32_t bottom, int32_t top,
                       int32_t mode, const FXSweepWords& words);

// Both channels of an envelope effect: the pair writer, the Sweep Mode
// parameter and the channels, and the typed-text rule of the bottoms and
// tops (null: plain numbers).
struct FXSweepPair {
    void (*write)(FXCoefImage& image, int16_t dspSlot, int32_t bottom, int32_t top, int32_t mode,
                  const FXSweepWords& words);
    int32_t modeParam;
    FXSweepChannel channels[2];
    int32_t (*parse)(int32_t command, FXParamHandlerArgs& args, int32_t word);
};
// A channel's bottom or top: the channel's pair with the new value in its
// place.
int32_t FXHandleSweepChannel(int32_t command, FXParamHandlerArgs& args, const FXSweepPair& pair,
                             int32_t channel);
// Sweep Mode: the left pair, then the right pair, with the new mode.
int32_t FXHandleSweepMode(int32_t command, FXParamHandlerArgs& args, const FXSweepPair& pair);
template <const FXSweepPair& Pair, int32_t Channel>
int32_t FXSweepChannelHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSweepChannel(command, args, Pair, Channel);
}
template <const FXSweepPair& Pair>
int32_t FXSweepModeHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSweepMode(command, args, Pair);
}

// The sweep value m (-127..127) scaled back so that bottom + m x (top -
// bottom) / 127 stays inside 0..99; a channel with no range never leaves its
// place and is left as it is.
int32_t FXCorrectSweep(int32_t m, int32_t bottom, int32_t top);

// The envelope effects' sweep by a modulation source: both channels'
// bottoms and tops (already in the span's units) correct the clamped source
// value in turn; word 5 the sweep as a Q31 fraction of 127, word 0 the
// trigger (0 below 64, else 0x40000000).
void FXWriteSweep(const FXModulationArgs& args, const int32_t (&left)[2],
                  const int32_t (&right)[2]);
