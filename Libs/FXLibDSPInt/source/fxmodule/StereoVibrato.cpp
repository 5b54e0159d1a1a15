// "Stereo Vibrato", effect type 38: a vibrato whose LFO rate can fade in
// after a trigger (word 16 the fade of the rate). Parameter 10 is the hidden
// follow-host-tempo flag that the MIDI Sync and BPM handlers set.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXAutoFade.h"

namespace {

// Turns parameter edits, modulation events and level changes of a vibrato into coefficient words
// of one DSP slot. An edit reaches the handler named in its table row, which writes its words on
// FXCmdApply and hands the command on to a shared handler. Modulate rewrites some of the same
// words from a live source, so word numbers and scaling must agree in both places. The fade of the
// LFO rate draws on five parameters, and the handler of each one recomputes it. These constants
// are indices into kParams, except kFadeRateWord, which is a coefficient word.
constexpr int32_t kFreqMode = 2;
constexpr int32_t kFrequency = 3;
constexpr int32_t kAmount = 5;
constexpr int32_t kSync = 6;
constexpr int32_t kLfoTypeParam = 20;
constexpr int32_t kFadeRateWord = 16;

// The LFO in the full rate form at word 3.
constexpr FXLfoWiring kLfo = {
    3, kFrequency, kAmount, 4, kSync, 7, 8, 9, 10, &FXTempoStereoVibrato, false, -1, 0, true};

// The fade of the LFO rate: only for "AUTOFADE" on an individual LFO
// without MIDI Sync, the amount's rate (negated for a negative amount),
// raised so that the faded rate stays at least 7; else 0. The changed
// parameter's new value counts.
int32_t FadeRate(const FXParamHandlerArgs& args)
{
    // Under "D-mod" the same amount acts through Modulate instead, so the fade has to be 0 here.
    if (FXCurrentValue(args, kFreqMode) != 1 || FXCurrentValue(args, kLfoTypeParam) != 0 ||
        FXCurrentValue(args, kSync) != 0)
        return 0;
    const int64_t base = FXCalcRateCoef(FXLfoIndexToFreq(FXCurrentValue(args, kFrequency)));
    const int32_t a = FXCurrentValue(args, kAmount);
    // Amounts reach 115 either way, so doubling gives an index of at most 230, the top of the
    // frequency parameter. The sign is removed for the lookup and put back on the coefficient: -40
    // looks up index 80 and negates the result.
    int64_t e = a >= 0 ? FXCalcRateCoef(FXLfoIndexToFreq(2 * a))
                       : -int64_t{FXCalcRateCoef(FXLfoIndexToFreq(-2 * a))};
    // The sum is formed in 64 bits so that it cannot overflow. With base 1000 and e -1500 the sum
    // is -500, so e becomes -993 and the two add up to exactly 7.
    if (base + e < 7) e = 7 - base;
    return static_cast<int32_t>(e);
}

// May run before or after the edit is passed on, because FadeRate reads the new value through
// FXCurrentValue; HandleLfoType calls it last, the other handlers first.
void WriteFadeRate(const FXParamHandlerArgs& args)
{
    if (args.image != nullptr) args.image->SetCoef(args.dspSlot, kFadeRateWord, FadeRate(args));
}

int32_t HandleFadeRateParam(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteFadeRate(args);
    return FXDefaultParamHandler(command, args);
}

// The frequency feeds both the rate itself and the lower limit of the fade, so a new frequency can
// change word 16 even when the amount stays the same.
int32_t HandleLfoFrequency(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteFadeRate(args);
    return FXHandleLfoFreeRate(command, args, kLfo);
}

int32_t HandleLfoAmount(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteFadeRate(args);
    return FXHandleLfoRateAmount(command, args);
}

// Turning sync on clears the fade word, and turning it off brings the fade back from the current
// frequency and amount.
int32_t HandleSyncMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteFadeRate(args);
    return FXHandleLfoWiredSyncMode(command, args, kLfo);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    // Modulate halves the depth in the same way; change both together, or the depth will jump when
    // a source first moves.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 10, FXCalcModDepth(args.value) / 2);
    return FXDefaultParamHandler(command, args);
}

// Count entry 9, address entry 89 and selector entry 3, then rate word 3 as in kLfo and offset
// word 28 as in the row of p21.
constexpr FXLfoTypePatch kLfoType = {9, 89, 3, 3, 28, 25, 1, {0, 65, 66}, nullptr};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    const int32_t result = FXHandleLfoTypePatch(command, args, kLfoType);
    if (command == FXCmdApply) WriteFadeRate(args);
    return result;
}

// The trigger, the LFO (its free rate only under "D-mod"), the depth and the
// wet/dry pair.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    // These source tests are independent, not an else chain, since one source may be assigned to
    // the trigger, the depth and the mix at once.
    if (args.source == FXGetParamValue(args.unit, 17))
        image.SetCoef(args.dspSlot, 13, FXFadeTriggerWord(args.value));
    // Under "AUTOFADE" without sync the amount is already in word 16 as the fade, so the rate is
    // left alone here.
    if (FXGetParamValue(args.unit, kFreqMode) == 0 || FXGetParamValue(args.unit, kSync) != 0)
        FXModulateLfoWiredRate(args, kLfo);
    if (args.source == FXGetParamValue(args.unit, 12))
        image.SetCoef(args.dspSlot, 10, FXCalcModDepth(FXModulatedDepth(args, 11, 13)) / 2);
    FXModulateWet(args, {14, 15, 16, 11, 12, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    // The address pairs and words 1 and 2 depend on the slot, so they are set here and cannot come
    // from the constant initial words.
    FXShiftAddressPair(image, dspSlot, 65, 66);
    FXShiftAddressPair(image, dspSlot, 67, 68);
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 2, FXSlotAddress(dspSlot, 0x20000));
}

// Uses the same parameter and words, 14 and 11/12, as the p14 row and the last step of Modulate.
void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetDryLinear(image, dspSlot, unit, 14, 11, 12, on);
}

//       name label                    type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",         u8,  7,  2, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<4, 5>));
// Byte, shift and width place each value in the packed preset, and neighbours touch: 8 bits from
// byte 7, shift 3 end where p2 begins at byte 8, shift 3. Widening one field would overwrite the
// next.
FX_PARAM(p1,  "LFO Shape:",            s16, 7,  3, 8,  -100, 100,   -50,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<6>);
FX_PARAM(p2,  "LFO Frequency Mod:",    u8,  8,  3, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FXFormatFadeMode), HandleFadeRateParam);
FX_PARAM(p3,  "LFO Frequency [Hz]:",   u16, 8,  4, 8,  1,    230,   50,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), HandleLfoFrequency);
FX_PARAM(p4,  "Src:",                  u16, 9,  4, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",                  s16, 10, 2, 8,  -115, 115,   70,   5, 0x8026, FXTextFunc(FXFormatLfoAmount), HandleLfoAmount);
FX_PARAM(p6,  "MIDI Sync:",            u8,  11, 2, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), HandleSyncMode);
// Fifteen bits hold values up to 32767, enough for 30000; starting at shift 3 they reach into a
// third byte, hence the u32.
FX_PARAM(p7,  "BPM:",                  u32, 11, 3, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p8,  "Base Note:",            u16, 13, 2, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p9,  "Times:",                u16, 13, 6, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p10, "Src:",                  u8,  17, 1, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p11, "Depth:",                u16, 14, 4, 7,  0,    100,   40,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p12, "Src:",                  u16, 15, 3, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p13, "Amt:",                  s16, 16, 1, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p14, "Wet/Dry:",              u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDryLinear, 11, 12>));
FX_PARAM(p15, "Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p16, "Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p17, "AUTOFADE Src:",         u16, 3,  5, 6,  0,    37,    4,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p18, "Fade-In Rate:",         u16, 4,  3, 7,  1,    100,   20,   3, 0x8022, FXTextFormat("%d"), (FXWordHandler<FXHandleFadeInRate, 17>));
// The text format appends a zero, so the value counts steps of 10 msec: 50 shows as 500.
FX_PARAM(p19, "Fade-In Delay [msec]:", u16, 5,  2, 8,  0,    200,   50,   4, 0x8022, FXTextFormat("%d0"), (FXWordPairHandler<FXHandleFadeInDelay, 15, 14>));
FX_PARAM(p20, "LFO Type:",             u16, 6,  2, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p21, "CmnLFO Offset [deg]:",  s16, 6,  4, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 28>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21
};
// clang-format on
constexpr int32_t kInitialWords[29] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoVibrato, "Stereo Vibrato", kParams, kInitialWords, 14, Setup, Modulate, Level);
