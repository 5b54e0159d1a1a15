// "St. Biphase Mod.", effect type 28: two modulated delays, each with an LFO
// of its own.
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"

namespace {

constexpr int32_t kWetWord = 17;
constexpr int32_t kDryWord = 18;
constexpr int32_t kWetDry = 17;

void FormatPhaseSwitch(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "0 deg" : "180 deg");
}

template <int32_t Word>
int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, Word, FXCalcChorusDepth(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleHighDamp(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 15, FXFullScale - FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

// Each LFO's count in the upper part of its count entry.
constexpr FXLfoTypePatch kLfo1Type = {12, 6, 7, 3, 27, 25, 1, {0, 65, 66}, nullptr};
constexpr FXLfoTypePatch kLfo2Type = {14, 10, 11, 4, 28, 25, 1, {0, 65, 66}, nullptr};

int32_t HandleLfo1Type(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfo1Type);
}

int32_t HandleLfo2Type(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfo2Type);
}

// Source 4 moves both LFO rates, source 9 both depths.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    if (args.source == FXGetParamValue(args.unit, 4)) {
        FXModulateLfoRate(image, args.dspSlot, args.unit, args.value, 3, 5, 3);
        FXModulateLfoRate(image, args.dspSlot, args.unit, args.value, 6, 7, 4);
    }
    if (args.source == FXGetParamValue(args.unit, 9)) {
        image.SetCoef(args.dspSlot, 13, FXCalcChorusDepth(FXModulatedDepth(args, 8, 10)));
        image.SetCoef(args.dspSlot, 14, FXCalcChorusDepth(FXModulatedDepth(args, 11, 12)));
    }
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 18, 19,
                     kWetWord, kDryWord, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 74, 75);
    FXShiftAddressPair(image, dspSlot, 76, 77);
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 2, FXSlotAddress(dspSlot, 0x20000));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                   type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO1 Waveform:",       u8,  5,  6, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<5, 6>));
FX_PARAM(p1,  "LFO2:",                u8,  5,  7, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<7, 8>));
FX_PARAM(p2,  "Phase Sw:",            u8,  6,  0, 1, 0,    1,   1,   3, 0x8020, FXTextFunc(FormatPhaseSwitch), (FXSwitchPairHandler<9, 10>));
FX_PARAM(p3,  "LFO1 Frequency [Hz]:", u16, 6,  1, 8, 1,    250, 50,  5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 3>));
FX_PARAM(p4,  "Src:",                 u16, 7,  1, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",                 s16, 7,  7, 8, -125, 125, 0,   5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p6,  "LFO2 Frequency [Hz]:", u16, 8,  7, 8, 1,    250, 190, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 4>));
FX_PARAM(p7,  "Amt:",                 s16, 9,  7, 8, -125, 125, 0,   5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p8,  "Depth1:",              u16, 10, 7, 7, 0,    100, 30,  3, 0x8022, FXTextFormat("%d"), HandleDepth<13>);
FX_PARAM(p9,  "Src:",                 u16, 11, 6, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:",                 s16, 12, 4, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p11, "Depth2:",              u16, 13, 4, 7, 0,    100, 5,   3, 0x8022, FXTextFormat("%d"), HandleDepth<14>);
FX_PARAM(p12, "Amt:",                 s16, 14, 3, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p13, "L Pre Delay [msec]:",  u16, 15, 3, 8, 0,    140, 10,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXWordHandler<FXHandlePreDelay, 11>));
FX_PARAM(p14, "R Pre Delay [msec]:",  u16, 16, 3, 8, 0,    140, 10,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXWordHandler<FXHandlePreDelay, 12>));
FX_PARAM(p15, "Feedback:",            s16, 17, 3, 8, -100, 100, -60, 3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<16>);
FX_PARAM(p16, "High Damp [%]:",       u16, 18, 3, 7, 0,    100, 40,  3, 0x8022, FXTextFormat("%d"), HandleHighDamp);
FX_PARAM(p17, "Wet/Dry:",             s16, 0,  1, 8, -100, 100, -30, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p18, "Src:",                 u16, 1,  1, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p19, "Amt:",                 s16, 1,  7, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p20, "LFO1 Type:",           u16, 3,  6, 2, 0,    2,   0,   0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfo1Type);
FX_PARAM(p21, "CmnLFO Offset [deg]:", s16, 4,  0, 6, -18,  18,  0,   3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 27>));
FX_PARAM(p22, "LFO2 Type:",           u16, 4,  6, 2, 0,    2,   0,   0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfo2Type);
FX_PARAM(p23, "CmnLFO Offset [deg]:", s16, 5,  0, 6, -18,  18,  0,   3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 28>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23
};
// clang-format on
constexpr int32_t kInitialWords[29] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoBiphaseMod, "St. Biphase Mod.", kParams, kInitialWords, 17, Setup, Modulate, Level);
