// "St. Random Filter" (effect type 12): filter swept by a random or stepped
// LFO. Parameter 13 is the hidden follow-host-tempo flag: no control, no
// text; the BPM and MIDI Sync handlers set it. The filter position is the
// Manual parameter, modulated by the Src/Amt pair 24/25.
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Drives a filter sweep from two rates, the LFO in word 15 and the step generator in word 2. With
// MIDI Sync off the rates come from the frequency parameters and can be modulated; with it on they
// come from the note values and the tempo. Handlers and Modulate write the same words, so both
// consult the sync parameter before touching a rate. Depth, Wet/Dry and the Manual position are
// modulated regardless of sync, each by its own source. Parameter numbers are positions in kParams
// and are used as plain numbers throughout.
constexpr int32_t kWetDry = 19;
constexpr int32_t kWetWord = 6;
constexpr int32_t kDryWord = 7;
constexpr int32_t kLfoWord = 15;
constexpr int32_t kStepWord = 2;
constexpr int32_t kDepthWord = 3;
constexpr int32_t kSync = 7;
constexpr int32_t kFollowHost = 13;

// Starts with two DSP words, then lists parameters: MIDI Sync 7, BPM 8, Base Note 9, Times 10,
// Step Base Note 11, its Times 12, the follow flag 13, and the free frequencies 2 and 5. Words and
// parameters are numbered separately, so the word 2 at the front and the parameter 2 near the end
// are unrelated.
constexpr FXRandomSyncWiring kWiring = {
    kLfoWord, kStepWord, kSync, 8, 9, 10, 11, 12, kFollowHost, 2, 5,
};

void FormatWaveform(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Step-Tri" : "Random");
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 1, 10);
}

// The free rates; nothing while MIDI Sync is on.
int32_t HandleLfoFrequency(int32_t command, FXParamHandlerArgs& args)
{
    // The parameter stores a table index from 1 to 230, not a frequency, so typed text is parsed
    // as a fixed-point number and then converted to an index.
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text));
    if (command == FXCmdApply) {
        // The synced rate lives in the same word 15, so writing the free rate while MIDI Sync is
        // on would overwrite it. The new index is not written to the DSP in that case, and the
        // command still returns 0.
        if (args.image != nullptr && FXGetParamValue(args.unit, kSync) == 0)
            FXWriteLfoFreqCoef(*args.image, args.dspSlot, args.value, kLfoWord);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleStepFrequency(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXStepFreqToIndex(FXParseFixed3(args.text));
    if (command == FXCmdApply) {
        // Same rule as for the LFO frequency, here protecting the synced step rate in word 2.
        if (args.image != nullptr && FXGetParamValue(args.unit, kSync) == 0)
            FXWriteStepFreqCoef(*args.image, args.dspSlot, args.value, kStepWord);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

// One unit of Amt stands for two steps of the frequency index, hence the halving: the index runs
// to 230 and the amount to 115. An odd index loses its half, so 231 / 2 would give 115.
int32_t HandleLfoAmount(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text)) / 2;
    return FXDefaultParamHandler(command, args);
}

// Halved for the same reason as the LFO amount, with the step table's own size: the index runs to
// 200 and the amount to 100.
int32_t HandleStepAmount(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXStepFreqToIndex(FXParseFixed3(args.text)) / 2;
    return FXDefaultParamHandler(command, args);
}

// The random-sync handlers with the module's wiring and tempo cell.
template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, const FXRandomSyncWiring&,
                             const FXTempoCell&)>
int32_t Sync(int32_t command, FXParamHandlerArgs& args)
{
    // A parameter row can only name a handler taking the command and the args, so this wrapper
    // supplies the two extra arguments the random-sync handlers need.
    return Handler(command, args, kWiring, FXTempoStereoRandomFilter);
}

// Writes the unmodulated depth to word 3, the word Modulate overwrites when the depth source
// moves. Both go through FXCalcDepthCoef, so an unmodulated value gives the same word on either
// path.
int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDepthWord, FXCalcDepthCoef(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleResonance(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 4, FXPercent24Inverted(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleWetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleWetDry(command, args, kWetWord, kDryWord);
}

// The step LFO's type: 25 LFO words from word 2 for "Individual", one
// common LFO word (24) for "Common 1" and "Common 2".
constexpr FXLfoTypePatch kLfoType = {27, 24, 26, 2, 24, 25, 1, {0, 65, 66}, nullptr};

// In the patch, 2 is the step generator's word and 24 is the common LFO word that the CmnLFO
// Offset row also writes. Changing either number here means changing it there too.
int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfoType);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const int16_t unit = args.unit;
    // With sync off the free rates are modulated; with sync on they move only if the follow flag
    // is 1 and the tempo source triggered the call. A fixed BPM therefore leaves both rate words
    // alone here.
    if (FXGetParamValue(unit, kSync) == 0) {
        // Parameter 3 is the source for both rates. The LFO call needs the test in front of it,
        // whereas the step call below is given the source and the Src parameter number as
        // arguments.
        if (args.source == FXGetParamValue(unit, 3))
            FXModulateLfoRate(image, args.dspSlot, unit, args.value, 2, 4, kLfoWord);
        FXModulateRandomLfoRate(image, args.dspSlot, unit, args.source, args.value, 5, 3, 6,
                                kStepWord);
    } else if (FXGetParamValue(unit, kFollowHost) == 1 && args.source == FXSourceTempo) {
        // The source's value is only the tempo's offset from 120 BPM; the
        // rates follow the tempo itself.
        const int32_t tempo = FXGetTempoX100();
        // Both rates are rewritten from the same tempo reading, so the LFO and the step generator
        // stay on one tempo within a call.
        FXWriteLfoSyncRate(image, args.dspSlot, unit, tempo, 9, 10, kLfoWord,
                           FXTempoStereoRandomFilter);
        FXWriteRandomSyncRate(image, args.dspSlot, unit, tempo, 11, 12, kStepWord,
                              FXTempoStereoRandomFilter);
    }
    // A separate test, not an else branch, because one source may be selected for depth, Wet/Dry
    // and position at once. The result is bounded to 0..100, the range of the Depth parameter.
    if (args.source == FXGetParamValue(unit, 16)) {
        const int32_t d = FXModulatedValue(FXGetParamValue(unit, 15), args.value,
                                           FXGetParamValue(unit, 17), 0, 100);
        image.SetCoef(args.dspSlot, kDepthWord, FXCalcDepthCoef(d));
    }
    // Wet and dry gains are both derived from the single modulated value, so they must be written
    // together. The bounds -100 and 100 are those of the Wet/Dry row.
    if (args.source == FXGetParamValue(unit, 20)) {
        const int32_t w = FXModulatedValue(FXGetParamValue(unit, kWetDry), args.value,
                                           FXGetParamValue(unit, 21), -100, 100);
        image.SetCoef(args.dspSlot, kWetWord, FXCalcWetGain(w));
        image.SetCoef(args.dspSlot, kDryWord, FXCalcDryGain(w));
    }
    // The filter position: Manual, moved by the pair 24/25.
    FXModulateWet(args, {14, 24, 25, 0, -1, false});
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

// Adjusts two pairs of address words, 84/85 and 86/87, for the slot the effect is loaded into. It
// depends on the slot alone and reads no parameters.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 84, 85);
    FXShiftAddressPair(image, dspSlot, 86, 87);
}

// clang-format off
//        name  label                    type  byte shift width min    max     def    len flags    text                                 handler
FX_PARAM(p0,   "LFO Waveform:",         u8,   3,   6,    1,    0,     1,      1,     0,  0x8020,  FXTextFunc(FormatWaveform),  (FXSwitchPairHandler<13, 14>));
FX_PARAM(p1,   "LFO Phase [degree]:",   s16,  3,   7,    6,    -18,   18,     18,    3,  0x8022,  FXTextFunc(FXFormatDegrees),  HandleLfoPhase);
FX_PARAM(p2,   "LFO Frequency [Hz]:",   u16,  4,   5,    8,    1,     230,    10,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),  HandleLfoFrequency);
FX_PARAM(p3,   "Src:",                  u16,  5,   5,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p4,   "Amt:",                  s16,  6,   3,    8,    -115,  115,    0,     5,  0x8026,  FXTextFunc(FXFormatLfoAmount),  HandleLfoAmount);
FX_PARAM(p5,   "LFO Step Freq [Hz]:",   u16,  8,   3,    8,    1,     200,    100,   5,  0x8026,  FXTextFunc(FXFormatStepFreq),  HandleStepFrequency);
FX_PARAM(p6,   "Amt:",                  s16,  9,   3,    8,    -100,  100,    0,     5,  0x8026,  FXTextFunc(FXFormatStepAmount),  HandleStepAmount);
FX_PARAM(p7,   "MIDI Sync:",            u16,  10,  3,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),  Sync<FXHandleRandomSyncMode>);
FX_PARAM(p8,   "BPM:",                  u32,  10,  4,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),  Sync<FXHandleRandomSyncBPM>);
FX_PARAM(p9,   "Base Note:",            u16,  12,  3,    4,    0,     9,      8,     3,  0x8020,  FXTextFunc(FXFormatBaseNote),  Sync<FXHandleRandomSyncBaseNote>);
FX_PARAM(p10,  "Times:",                u16,  12,  7,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),  Sync<FXHandleRandomSyncTimes>);
FX_PARAM(p11,  "Step Base Note:",       u16,  13,  5,    4,    0,     9,      2,     3,  0x8020,  FXTextFunc(FXFormatStepBaseNote),  Sync<FXHandleRandomStepBaseNote>);
FX_PARAM(p12,  "Times:",                u16,  14,  1,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),  Sync<FXHandleRandomStepTimes>);
// Stored at bit 154 (byte 19, shift 2), after Resonance, although it is parameter 13. The wiring
// refers to it by that number, so its place in kParams matters and its place in the block does
// not.
FX_PARAM(p13,  "Src:",                  u8,   19,  2,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),                    FXDefaultParamHandler);
// Its handler writes word 0, and the FXModulateWet call at the end of Modulate passes parameter 14
// together with this row's Src/Amt pair, 24 and 25.
FX_PARAM(p14,  "Manual:",               u16,  14,  7,    7,    0,     100,    10,    3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<0>);
FX_PARAM(p15,  "Depth:",                u16,  15,  6,    7,    0,     100,    50,    3,  0x8022,  FXTextFormat("%d"),                  HandleDepth);
FX_PARAM(p16,  "Src:",                  u16,  16,  5,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p17,  "Amt:",                  s16,  17,  3,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p18,  "Resonance:",            u16,  18,  3,    7,    0,     100,    90,    3,  0x8022,  FXTextFormat("%d"),                  HandleResonance);
FX_PARAM(p19,  "Wet/Dry:",              s16,  0,   1,    8,    -100,  100,    -50,   3,  0x8022,  FXTextFunc(FXFormatWetDry),  HandleWetDry);
FX_PARAM(p20,  "Src:",                  u16,  1,   1,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p21,  "Amt:",                  s16,  1,   7,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// LFO Type and CmnLFO Offset take bits 59 to 66, between the LFO amount and the step frequency,
// while their numbers are 22 and 23. Follow the byte and shift columns when looking for free
// space, not the row order.
FX_PARAM(p22,  "LFO Type (Step):",      u16,  7,   3,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),  HandleLfoType);
FX_PARAM(p23,  "CmnLFO Offset [deg]:",  s16,  7,   5,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),  (FXWordHandler<FXHandleLfoOffset, 24>));
FX_PARAM(p24,  "Src:",                  u16,  19,  3,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p25,  "Amt:",                  s16,  20,  1,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24, &p25
};
// clang-format on
// The filter's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[25] = {};

}  // namespace

// kWetDry is passed as the position of the Wet/Dry row, the same constant that Level and Modulate
// use.
FX_EFFECT(StereoRandomFilter, "St. Random Filter", kParams, kInitialWords, kWetDry, Setup, Modulate,
          Level);
