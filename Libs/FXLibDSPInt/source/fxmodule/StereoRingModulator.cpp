// "St. Ring Modulator" (effect type 48): a ring modulator whose oscillator
// runs at a fixed frequency or follows the played key, with an LFO.
// Parameter 6 is the fixed, hidden source of the played note (5, "Note
// Numbr"); parameter 15 the hidden follow-host-tempo flag, set by the MIDI
// Sync and BPM handlers.
#include <algorithm>
#include <cstdlib>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXKeyFollow.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Sets the pitch of a ring modulator's oscillator from one of two origins and keeps its LFO, depth
// and mix words up to date. In mode 0 the pitch comes from a stepped frequency parameter, which a
// modulation source can shift; in mode 1 it comes from the played note. HandleMode,
// HandleFixedFrequency and Modulate share one oscillator word, so each looks at the mode before
// writing it. Frequencies travel as steps: text is parsed to a step, StepHz turns it into hertz,
// and OscWord turns hertz into the coefficient.
constexpr int32_t kMode = 1;
// These constants are positions in kParams. Moving a row means changing its constant too, since
// Modulate and the handlers look up values by these numbers.
constexpr int32_t kFixedFrequency = 2;
constexpr int32_t kFrequencySource = 3;
constexpr int32_t kFrequencyAmount = 4;
constexpr int32_t kNoteOffset = 5;
constexpr int32_t kNoteSource = 6;
constexpr int32_t kFine = 7;
constexpr int32_t kFrequency = 8;
constexpr int32_t kLfoSource = 9;
constexpr int32_t kLfoAmount = 10;
constexpr int32_t kSync = 11;
constexpr int32_t kBPM = 12;
constexpr int32_t kBaseNote = 13;
constexpr int32_t kTimes = 14;
constexpr int32_t kFollowHost = 15;
constexpr int32_t kDepth = 16;
constexpr int32_t kDepthSource = 17;
constexpr int32_t kDepthAmount = 18;
constexpr int32_t kWetDry = 19;
// From here on the constants number coefficient words of the slot, not parameters.
constexpr int32_t kOscWord = 1;
constexpr int32_t kRateWord = 4;
constexpr int32_t kDepthWord = 5;
constexpr int32_t kWetWord = 7;
constexpr int32_t kDryWord = 8;
// Largest value that still fits the upper 16 bits of a positive word: 0x7fff * 65536 stays within
// int32_t, one more would not. It corresponds to just under 24 kHz.
constexpr int32_t kHighestOsc = 0x7fff;

constexpr FXLfoWiring kLfo = {
    kRateWord, kFrequency, kLfoAmount, kLfoSource,  kSync,
    kBPM,      kBaseNote,  kTimes,     kFollowHost, &FXTempoStereoRingModulator,
    false,     -1,         0,          false};

// The hertz of a frequency step: 1 Hz steps to 19, 10 Hz steps to 990 Hz,
// 100 Hz steps to 12 kHz; a negative step the negated frequency.
int32_t StepHz(int32_t v)
{
    // Mirrors the positive scale, so a modulation amount may be converted with its sign.
    if (v < 0) return -StepHz(-v);
    if (v < 20) return v;
    // The pieces join without a gap: step 20 gives 20 Hz, 117 gives 990 Hz, 118 gives 1000 Hz and
    // the parameter's maximum of 228 gives 12000 Hz.
    if (v <= 117) return 10 * v - 180;
    return 100 * v - 10800;
}

// The division truncates before the shift into the upper half, so the lower 16 bits stay zero:
// 1200 Hz gives 1638, then 1638 * 65536. The parameter's top of 12000 Hz gives exactly 16384. From
// 24000 Hz on the product would overflow, which is why Modulate does its own 64-bit sum and clamp.
int32_t OscWord(int32_t hz) { return hz * 512 / 375 * 65536; }

// A typed frequency (thousandths of a hertz) as a step, with its sign.
int32_t StepFromText(const char* text)
{
    const int32_t a = FXParseFixed3(text);
    // A saturated negative text has no positive twin: take the largest.
    const int32_t m = a == INT32_MIN ? INT32_MAX : std::abs(a);
    int32_t step;
    // Inverse of StepHz, rounding down to the next lower step. A typed 440 is 440000 here and
    // becomes 420000 / 10000 + 20 = 62, which StepHz turns back into 440; a typed 1200 becomes
    // 200000 / 100000 + 118 = 120.
    if (m < 20000)
        step = m / 1000;
    else if (m > 999999)
        step = (m - 1000000) / 100000 + 118;
    else
        step = (m - 20000) / 10000 + 20;
    return a < 0 ? -step : step;
}

int32_t HandleMode(int32_t command, FXParamHandlerArgs& args)
{
    // Switching to the fixed mode must restore the pitch at once, since the word may still hold a
    // note's rate. Switching to note mode writes nothing here; the word changes when Modulate next
    // gets the note source. The new mode is in args.value, the frequency has to be looked up.
    if (command == FXCmdApply && args.image != nullptr && args.value == 0)
        args.image->SetCoef(args.dspSlot, kOscWord,
                            OscWord(StepHz(FXCurrentValue(args, kFixedFrequency))));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleFixedFrequency(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return StepFromText(args.text);
    // In note mode the oscillator word belongs to the played key, so an edit of the fixed
    // frequency leaves it alone. HandleMode picks up the edited value when the mode returns to 0.
    if (command == FXCmdApply && args.image != nullptr && FXCurrentValue(args, kMode) == 0)
        args.image->SetCoef(args.dspSlot, kOscWord, OscWord(StepHz(args.value)));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleFrequencyAmount(int32_t command, FXParamHandlerArgs& args)
{
    // The amount is stored in half steps, so that its 8-bit field with limits of 114 reaches the
    // whole scale of 228. A typed 1200 is step 120 and is stored as 60. An odd step loses its
    // half: 5 Hz is stored as 2 and shown as +4.
    if (command == FXCmdParseText) return StepFromText(args.text) / 2;
    return FXDefaultParamHandler(command, args);
}

// Integer steps again: 100 gives 655 in the upper half of the word, 50 gives 327.
int32_t DepthWord(int32_t d) { return d * 655 / 100 * 65536; }

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDepthWord, DepthWord(args.value));
    return FXDefaultParamHandler(command, args);
}

// Count at bits 8-12 of entry 12's lower part, address entry 13 (the LFO
// at word 4, the common LFOs' offset at 16), selector entry 14.
constexpr FXLfoTypePatch kLfoType = {-1, 13, 14, kRateWord, 16, 25, 1, {0, 65, 66}, nullptr};

void FormatMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Fixed" : "Note (Key Follow)");
}

void FormatFrequency(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int32_t f = StepHz(value);
    // From 1000 Hz on the text is in kilohertz with two decimals: 1200 becomes "1.20k". The lowest
    // step above the limit is 100 Hz wide, so no digit is lost.
    if (f < 1000)
        FXSprintf(out, "%d", f);
    else
        FXSprintf(out, "%d.%02dk", f / 1000, f % 1000 / 10);
}

void FormatFrequencyAmount(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Doubling undoes the halving of HandleFrequencyAmount: the default 55 is step 110 and reads
    // "+920".
    const int32_t f = StepHz(2 * value);
    // In this range the whole kilohertz would be 0 and a minus sign would vanish, so plain hertz
    // are printed. Beyond it the sign comes from f / 1000, and the remainder, which is negative
    // too, needs std::abs: -1200 gives "-1.20k".
    if (f >= -999 && f <= 999)
        FXSprintf(out, "%+d", f);
    else
        FXSprintf(out, "%+d.%02dk", f / 1000, std::abs(f % 1000 / 10));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    const int32_t mode = param(kMode);
    // The blocks below are independent tests, not a chain, because one source may be assigned to
    // frequency, LFO rate, depth and mix at the same time.
    if (args.source == param(kFrequencySource) && mode == 0) {
        const int32_t amount = param(kFrequencyAmount);
        const int32_t sign = amount < 0 ? -1 : 1;
        // The shift is linear in hertz, not in steps: the amount is converted to hertz first and
        // then scaled by value / 127. With the defaults of 1200 Hz and +920 Hz, a value of 127
        // gives 2120 Hz and 64 gives 1200 + 463 = 1663 Hz.
        const int64_t f = StepHz(param(kFixedFrequency)) +
                          int64_t{sign} * StepHz(2 * std::abs(amount)) * args.value / 127;
        // The largest sum, 12000 + 12000 Hz, gives 32768, one too many for the multiplication by
        // 65536, and is held at 32767. A sum below zero is held at 0.
        const int64_t r = std::clamp<int64_t>(f * 512 / 375, 0, kHighestOsc);
        image.SetCoef(args.dspSlot, kOscWord, static_cast<int32_t>(r * 65536));
    }
    if (args.source == param(kNoteSource) && mode == 1) {
        // Keeps the shifted key a valid note number: with the default offset of 12, key 60 becomes
        // 72, while key 120 would be 132 and is held at 127.
        const int32_t note = std::clamp(param(kNoteOffset) + args.value, 0, 127);
        image.SetCoef(args.dspSlot, kOscWord, FXKeyFollowRate(note, param(kFine)));
    }
    FXModulateLfoWiredRate(args, kLfo);
    if (args.source == param(kDepthSource)) {
        // The base depth is always the stored parameter, so repeated calls do not add up. Only a
        // negative result is cut off, which a negative amount can produce.
        const int32_t d = std::max(param(kDepth) + param(kDepthAmount) * args.value / 127, 0);
        image.SetCoef(args.dspSlot, kDepthWord, DepthWord(d));
    }
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 20, 21,
                     kWetWord, kDryWord, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {49, 51}); }

// clang-format off
//        name  label                     type  byte shift width min    max     def    len flags    text                                handler
FX_PARAM(p0,   "Pre LPF:",               u16,  3,   5,    7,    0,     100,    70,    3,  0x8022,  FXTextFormat("%d"),                 FXPercentQ31Handler<0>);
FX_PARAM(p1,   "OSC Mode:",              u8,   4,   4,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FormatMode),             HandleMode);
// In steps of StepHz: the default 120 is 1200 Hz and the maximum 228 is 12 kHz.
FX_PARAM(p2,   "Fixed Frequency [Hz]:",  u16,  4,   5,    8,    0,     228,    120,   5,  0x8026,  FXTextFunc(FormatFrequency),        HandleFixedFrequency);
FX_PARAM(p3,   "Src:",                   u16,  5,   5,    6,    0,     37,     9,     0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p4,   "Amt:",                   s16,  6,   3,    8,    -114,  114,    55,    5,  0x8026,  FXTextFunc(FormatFrequencyAmount),  HandleFrequencyAmount);
FX_PARAM(p5,   "Note Offset:",           s16,  7,   3,    7,    -48,   48,     12,    2,  0x8022,  FXTextFormat("%+d"),                FXDefaultParamHandler);
// Minimum, maximum and default are all 5, so the comparison in Modulate can treat this source like
// the selectable ones.
FX_PARAM(p6,   "Src (fixed):",           u16,  19,  0,    5,    5,     5,      5,     0,  0xc020,  FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p7,   "Note Fine:",             s16,  8,   2,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p8,   "LFO Frequency [Hz]:",    u16,  10,  2,    8,    1,     230,    25,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),        FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p9,   "Src:",                   u16,  11,  2,    6,    0,     37,     10,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p10,  "Amt:",                   s16,  12,  0,    8,    -115,  115,    80,    5,  0x8026,  FXTextFunc(FXFormatLfoAmount),      FXHandleLfoRateAmount);
FX_PARAM(p11,  "MIDI Sync:",             u8,   13,  0,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),          FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p12,  "BPM:",                   u32,  13,  1,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),            FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p13,  "Base Note:",             u16,  15,  0,    4,    0,     9,      6,     3,  0x8020,  FXTextFunc(FXFormatBaseNote),       FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p14,  "Times:",                 u16,  15,  4,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),          FXLfoTimesHandler<kLfo>);
FX_PARAM(p15,  "Src:",                   u16,  18,  7,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),                   FXDefaultParamHandler);
// The default is 0 because, by default, depth comes wholly from modulation: the +100 amount of
// parameter 18 takes it from 0 to 100 as the source rises to 127.
FX_PARAM(p16,  "LFO Depth:",             u16,  16,  2,    7,    0,     100,    0,     3,  0x8022,  FXTextFormat("%d"),                 HandleDepth);
FX_PARAM(p17,  "Src:",                   u16,  17,  1,    6,    0,     37,     10,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p18,  "Amt:",                   s16,  17,  7,    8,    -100,  100,    100,   3,  0x8022,  FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p19,  "Wet/Dry:",               u16,  0,   1,    7,    0,     100,    100,   3,  0x8022,  FXTextFunc(FXFormatWetDry),         (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p20,  "Src:",                   u16,  1,   0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p21,  "Amt:",                   s16,  1,   6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                FXDefaultParamHandler);
// The 12 is the program entry that holds the LFO count in its lower part; kLfoType has -1 as its
// first value instead of an entry number.
FX_PARAM(p22,  "LFO Type:",              u16,  9,   2,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),        (FXLowCountLfoTypeHandler<kLfoType, 12>));
// Word 16 is the same offset word that kLfoType names; the two must change together.
FX_PARAM(p23,  "CmnLFO Offset [deg]:",   s16,  9,   4,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),        (FXWordHandler<FXHandleLfoOffset, 16>));
FX_PARAM(p24,  "Direct Mix:",            u16,  19,  5,    7,    0,     100,    0,     3,  0x8022,  FXTextFormat("%d"),                 FXPercentQ31Handler<17>);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
// The modulator's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[18] = {};

}  // namespace

// The callback takes the same parameter and word pair as the Wet/Dry row and Modulate, so that
// level changes act on the words those two write.
FX_EFFECT(StereoRingModulator, "St. Ring Modulator", kParams, kInitialWords, kWetDry, Setup,
          Modulate, (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
