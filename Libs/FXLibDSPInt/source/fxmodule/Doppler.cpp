// "Doppler" (effect type 41): sweeps pitch and pan with an LFO that loops or
// runs once ("1-Shot"). Parameter 9 is the hidden follow-host-tempo flag,
// set by the MIDI Sync and BPM handlers.
#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

//       name label                   type byte shift width min   max    def   len flags   text                                handler
constexpr int32_t kLfoMode = 0;
constexpr int32_t kTriggerSource = 1;
constexpr int32_t kFrequency = 2;
constexpr int32_t kLfoSource = 3;
constexpr int32_t kLfoAmount = 4;
constexpr int32_t kSync = 5;
constexpr int32_t kBPM = 6;
constexpr int32_t kBaseNote = 7;
constexpr int32_t kTimes = 8;
constexpr int32_t kFollowHost = 9;
constexpr int32_t kPitchDepth = 10;
constexpr int32_t kPitchSource = 11;
constexpr int32_t kPitchAmount = 12;
constexpr int32_t kPanDepth = 13;
constexpr int32_t kPanSource = 14;
constexpr int32_t kPanAmount = 15;
constexpr int32_t kWetDry = 16;
constexpr int32_t kDmodSync = 19;
constexpr int32_t kLfoType = 20;
constexpr int32_t kRateWord = 0;
constexpr int32_t kWetWord = 5;
constexpr int32_t kDryWord = 6;
constexpr int32_t kArmWord = 15;
constexpr int32_t kTriggerWord = 16;
constexpr int32_t kArmed = 0x40000000;

constexpr FXLfoWiring kLfo = {kRateWord, kFrequency, kLfoAmount, kLfoSource,  kSync,
                              kBPM,      kBaseNote,  kTimes,     kFollowHost, &FXTempoDoppler,
                              false,     -1,         0,          true};

// Word 15 arms the one-shot LFO: the individual LFO in "1-Shot" mode only.
int32_t ArmWord(int32_t type, int32_t mode) { return type == 0 && mode == 1 ? kArmed : 0; }

int32_t HandleLfoMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kArmWord,
                            ArmWord(FXCurrentValue(args, kLfoType), args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t PitchWord(int32_t d) { return FXCalcModDepth(d) * 65; }

int32_t HandlePitchDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 3, PitchWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t PanWord(int32_t h) { return FXDoubleToS32((h + 100) * 2147483647.0 / 200); }

int32_t HandlePanDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 4, PanWord(args.value));
    return FXDefaultParamHandler(command, args);
}

// Count at bits 8-12 of entry 27's lower part, address entry 24 (the LFO at
// word 0, the offset at 23), selector entry 25; then the one-shot words.
constexpr FXLfoTypePatch kLfoTypePatch = {-1, 24, 25, kRateWord, 23, 25, 1, {0, 65, 66}, nullptr};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && args.dspSlot != -1) {
        FXCoefImage& image = *args.image;
        const int32_t type = args.value;
        const int32_t mode = FXCurrentValue(args, kLfoMode);
        FXSetLfoCountLow(image, 27,
                         type == 0 ? kLfoTypePatch.individualCount : kLfoTypePatch.commonCount);
        FXApplyLfoTypePatch(image, args.dspSlot, kLfoTypePatch, type);
        image.SetCoef(args.dspSlot, kArmWord, ArmWord(type, mode));
        if (type != 0 || mode == 1) image.SetCoef(args.dspSlot, kTriggerWord, 0);
    }
    return FXDefaultParamHandler(command, args);
}

void FormatLfoMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Loop" : "1-Shot");
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    const int32_t type = param(kLfoType);
    if (args.source == param(kTriggerSource) &&
        (type != 0 || param(kLfoMode) == 1 || param(kDmodSync) == 1))
        image.SetCoef(args.dspSlot, kTriggerWord, type != 0 || args.value < 64 ? 0 : kArmed);
    FXModulateLfoWiredRate(args, kLfo);
    if (args.source == param(kPitchSource))
        image.SetCoef(args.dspSlot, 3,
                      PitchWord(FXModulatedValue(param(kPitchDepth), args.value,
                                                 param(kPitchAmount), 0, 100)));
    if (args.source == param(kPanSource)) {
        const int32_t h = param(kPanDepth) + param(kPanAmount) * args.value / 127;
        image.SetCoef(args.dspSlot, 4, h < -100 ? 0 : h > 100 ? FXFullScale : PanWord(h));
    }
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 17, 18,
                       kWetWord, kDryWord, false, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {71, 73});
    image.SetCoef(dspSlot, 11, FXSlotAddress(dspSlot, 0));
}

// clang-format off
FX_PARAM(p0, "LFO Mode:", u8, 4, 5, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FormatLfoMode), HandleLfoMode);
FX_PARAM(p1, "Src:", u16, 4, 7, 6, 0, 37, 1, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2, "LFO Frequency [Hz]:", u16, 5, 5, 8, 1, 230, 10, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p3, "Src:", u16, 6, 5, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4, "Amt:", s16, 7, 3, 8, -115, 115, 0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p5, "MIDI Sync:", u8, 8, 3, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p6, "BPM:", u32, 8, 4, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p7, "Base Note:", u16, 10, 3, 4, 0, 9, 9, 3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p8, "Times:", u16, 10, 7, 6, 1, 32, 2, 2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p9, "Src:", u8, 17, 0, 1, 0, 1, 0, 0, 0xc020, FXTextNoFormat(), FXDefaultParamHandler);
FX_PARAM(p10, "Pitch Depth:", u16, 11, 5, 7, 0, 100, 40, 3, 0x8022, FXTextFormat("%d"), HandlePitchDepth);
FX_PARAM(p11, "Src:", u16, 12, 4, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:", s16, 13, 2, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p13, "Pan Depth:", s16, 14, 2, 8, -100, 100, 100, 3, 0x8022, FXTextFormat("%+d"), HandlePanDepth);
FX_PARAM(p14, "Src:", u16, 15, 2, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p15, "Amt:", s16, 16, 0, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p16, "Wet/Dry:", u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDryLinear, kWetWord, kDryWord>));
FX_PARAM(p17, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p18, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p19, "LFO Dmod Sync:", u8, 4, 6, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FXFormatOnOff), FXDefaultParamHandler);
FX_PARAM(p20, "LFO Type:", u16, 3, 5, 2, 0, 2, 0, 0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p21, "CmnLFO Offset [deg]:", s16, 3, 7, 6, -18, 18, 0, 3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 23>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[24] = {
    0x300000, int32_t(0xf0000000), 0x23ffff00, 0x3cff, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff,
    0x7fffffff, 0, 0x27ff0000, 0, 0x7f800000, 0x7ff80000, 0x7f000000, 0, 0, 0, 0, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(Doppler, "Doppler", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetDryLinearCallback<kWetDry, kWetWord, kDryWord>));
