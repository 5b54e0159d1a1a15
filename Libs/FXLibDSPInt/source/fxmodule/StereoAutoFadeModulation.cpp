// "St. Auto Fade Mod.", effect type 39: a chorus-like modulation whose LFO
// rate and wet/dry balance can fade in after a trigger.
#include <cstdint>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXAutoFade.h"

namespace {

constexpr int32_t kFreqMode = 3;
constexpr int32_t kFrequency = 4;
constexpr int32_t kAmount = 6;
constexpr int32_t kWetDryMode = 12;
constexpr int32_t kWetDry = 13;
constexpr int32_t kWetAmount = 15;
constexpr int32_t kLfoTypeParam = 20;
constexpr int32_t kFadeOn = 26;

// The phase in 45-degree steps.
void FormatPhase(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%+d", static_cast<int>(value * 45));
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 5, 45);
}

// The fade LFO: the rate from the frequency and, for "AUTOFADE" on an
// individual LFO, the fade of the rate by the doubled amount. The changed
// parameter's new value counts.
void WriteFadeLfo(const FXParamHandlerArgs& args)
{
    if (args.image == nullptr) return;
    const int32_t fade =
        FXCurrentValue(args, kLfoTypeParam) == 0 ? FXCurrentValue(args, kFreqMode) : 0;
    FXWriteFadeLfoCoefs(*args.image, args.dspSlot, FXCurrentValue(args, kFrequency), fade * kFadeOn,
                        FXCurrentValue(args, kAmount) * 2);
}

// LFO Frequency Mod passes on to the default handler; LFO Frequency and its
// Amt return 0 themselves and parse their own texts.
int32_t HandleFadeLfoParam(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        const int32_t a = FXParseFixed3(args.text);
        if (args.param == kFrequency) return FXLfoFreqToIndex(a);
        // A saturated negative text has no positive twin: take the largest.
        const int32_t magnitude = a == INT32_MIN ? INT32_MAX : (a < 0 ? -a : a);
        if (args.param == kAmount)
            return a < 0 ? FXLfoFreqToIndex(magnitude) / -2 : FXLfoFreqToIndex(a) / 2;
    }
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    WriteFadeLfo(args);
    return args.param == kFreqMode ? FXDefaultParamHandler(command, args) : 0;
}

// The fade of the wet/dry balance by the amount, "AUTOFADE" only; silent
// while the unit is off.
void WriteFadeWetDry(const FXParamHandlerArgs& args, bool on)
{
    if (args.image == nullptr) return;
    if (on)
        FXWriteFadeWetDryCoefs(*args.image, args.dspSlot, FXCurrentValue(args, kWetDry),
                               FXCurrentValue(args, kWetDryMode) * kFadeOn,
                               FXCurrentValue(args, kWetAmount));
    else
        FXWriteFadeWetDryCoefs(*args.image, args.dspSlot, 0, 0, 0);
}

// Wet/Dry Mod and its Amt write only while the unit is on.
int32_t HandleFadeWetDryParam(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.enabled != 0) WriteFadeWetDry(args, true);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleWetDry(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteFadeWetDry(args, args.enabled != 0);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 7, FXCalcChorusDepth(args.value));
    return FXDefaultParamHandler(command, args);
}

// The LFO's entry 10 takes the LFO address (slot x 80 + 3 for "Individual",
// slot x 80 + 33 for the common LFOs) in bits 8-18 of its lower part.
void SetLfoEntry10(FXCoefImage& image, int16_t dspSlot, int32_t type)
{
    uint16_t upper;
    uint32_t lower;
    if (!image.GetProgramEntry(10, upper, lower)) return;
    const auto address = static_cast<uint32_t>(dspSlot * 80 + (type == 0 ? 3 : 33));
    constexpr uint32_t kField = 0x7ffu << 8;
    // The entry was read above: it exists.
    (void)image.SetProgramEntry(10, upper, (lower & ~kField) | ((address << 8) & kField));
}

constexpr FXLfoTypePatch kLfoType = {17, 105, 13, 6, 30, 25, 1, {0, 65, 66}, SetLfoEntry10};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    const int32_t result = FXHandleLfoTypePatch(command, args, kLfoType);
    if (command == FXCmdApply) WriteFadeLfo(args);
    return result;
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    if (args.source == FXGetParamValue(args.unit, 16))
        image.SetCoef(args.dspSlot, 23, FXFadeTriggerWord(args.value));
    if (FXGetParamValue(args.unit, kLfoTypeParam) == 0 &&
        FXGetParamValue(args.unit, kFreqMode) == 0 && args.source == FXGetParamValue(args.unit, 5))
        FXModulateLfoRate(image, args.dspSlot, args.unit, args.value, kFrequency, kAmount, 6);
    if (FXGetParamValue(args.unit, kWetDryMode) == 0)
        FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 14,
                         kWetAmount, 10, 11, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 73, 74);
    FXShiftAddressPair(image, dspSlot, 75, 76);
    image.SetCoef(dspSlot, 12, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 13, FXSlotAddress(dspSlot, 0x20000));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    if (on)
        FXWriteFadeWetDryCoefs(image, dspSlot, FXGetParamValue(unit, kWetDry),
                               FXGetParamValue(unit, kWetDryMode) * kFadeOn,
                               FXGetParamValue(unit, kWetAmount));
    else
        FXWriteFadeWetDryCoefs(image, dspSlot, 0, 0, 0);
}

// Src (5) takes 6 bits like every Src: at 7 its top bit would be the lowest bit of Amt (6).
//       name label                   type byte shift width min   max   def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",        u8,  7,  3, 1,  0,    1,    1,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<2, 3>));
FX_PARAM(p1,  "LFO Shape:",           s16, 7,  4, 8,  -100, 100,  -50,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<4>);
FX_PARAM(p2,  "LFO Phase [degree]:",  s16, 8,  4, 4,  -4,   4,    4,    3, 0x8022, FXTextFunc(FormatPhase), HandleLfoPhase);
FX_PARAM(p3,  "LFO Frequency Mod:",   u8,  9,  0, 1,  0,    1,    1,    0, 0x8020, FXTextFunc(FXFormatFadeMode), HandleFadeLfoParam);
FX_PARAM(p4,  "LFO Frequency [Hz]:",  u16, 9,  1, 8,  1,    230,  5,    5, 0x8026, FXTextFunc(FXFormatLfoFreq), HandleFadeLfoParam);
FX_PARAM(p5,  "Src:",                 u16, 10, 1, 6,  0,    37,   0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6,  "Amt:",                 s16, 10, 7, 8,  -115, 115,  54,   5, 0x8026, FXTextFunc(FXFormatLfoAmount), HandleFadeLfoParam);
FX_PARAM(p7,  "L Delay Time [msec]:", u32, 11, 7, 13, 0,    5000, 4000, 5, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 0>));
FX_PARAM(p8,  "R Delay Time [msec]:", u32, 13, 4, 13, 0,    5000, 4000, 5, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 1>));
FX_PARAM(p9,  "Depth:",               u16, 15, 1, 8,  0,    200,  15,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p10, "Feedback:",            s16, 16, 1, 8,  -100, 100,  50,   3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<8>);
FX_PARAM(p11, "High Damp [%]:",       u16, 17, 1, 7,  0,    100,  0,    3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<9>);
FX_PARAM(p12, "Wet/Dry Mod:",         u8,  18, 0, 1,  0,    1,    1,    0, 0x8020, FXTextFunc(FXFormatFadeMode), HandleFadeWetDryParam);
FX_PARAM(p13, "Wet/Dry:",             s16, 0,  1, 8,  -100, 100,  5,    3, 0x8022, FXTextFunc(FXFormatWetDry), HandleWetDry);
FX_PARAM(p14, "Src:",                 u16, 1,  1, 6,  0,    37,   0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p15, "Amt:",                 s16, 1,  7, 8,  -100, 100,  45,   3, 0x8022, FXTextFormat("%+d"), HandleFadeWetDryParam);
FX_PARAM(p16, "AUTOFADE Src:",        u16, 3,  6, 6,  0,    37,   4,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p17, "Rate:",                u16, 4,  4, 7,  1,    100,  20,   3, 0x8022, FXTextFormat("%d"), (FXWordHandler<FXHandleFadeInRate, 20>));
FX_PARAM(p18, "Fade-In Dly[ms]:",     u16, 5,  3, 8,  0,    200,  50,   4, 0x8022, FXTextFormat("%d0"), (FXWordPairHandler<FXHandleFadeInDelay, 16, 15>));
FX_PARAM(p19, "CmnLFO Offset [deg]:", s16, 6,  5, 6,  -18,  18,   0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 30>));
FX_PARAM(p20, "LFO Type:",            u16, 6,  3, 2,  0,    2,    0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20
};
// clang-format on
constexpr int32_t kInitialWords[31] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoAutoFadeModulation, "St. Auto Fade Mod.", kParams, kInitialWords, 13, Setup,
          Modulate, Level);
