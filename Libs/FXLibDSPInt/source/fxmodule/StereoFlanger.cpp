// "Stereo Flanger", effect type 32: a stereo flanger with a tempo-synced LFO
// (full rate form). Parameter 11 is the hidden follow-host-tempo flag that
// the MIDI Sync and BPM handlers set.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

constexpr int32_t kWetWord = 10;
constexpr int32_t kDryWord = 11;
constexpr int32_t kWetDry = 15;

// The LFO in the full rate form at word 5.
constexpr FXLfoWiring kLfo = {5,     4,  6, 5,   7, 8, 9, 10, 11, &FXTempoStereoFlanger,
                              false, -1, 0, true};

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 4, 10);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 6, FXCalcModDepth(args.value));
    return FXDefaultParamHandler(command, args);
}

constexpr FXLfoTypePatch kLfoType = {-1, 12, 13, 5, 20, 25, 1, {0, 65, 66}, nullptr};
constexpr int32_t kLfoTypeCountEntry = 15;

// The count sits in the lower part of its entry.
constexpr auto HandleLfoType = FXLowCountLfoTypeHandler<kLfoType, kLfoTypeCountEntry>;

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateLfoWiredRate(args, kLfo);
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 16, 17,
                     kWetWord, kDryWord, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 85, 86);
    FXShiftAddressPair(image, dspSlot, 87, 88);
    image.SetCoef(dspSlot, 12, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 13, FXSlotAddress(dspSlot, 0x20000));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Delay Time [msec]:",   u16, 3,  6, 8,  0,    140,   0,    4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXWordHandler<FXHandlePreDelay, 0>));
FX_PARAM(p1,  "LFO Waveform:",        u8,  5,  6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<1, 2>));
FX_PARAM(p2,  "LFO Shape:",           s16, 5,  7, 8,  -100, 100,   -50,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<3>);
FX_PARAM(p3,  "LFO Phase [degree]:",  s16, 6,  7, 6,  -18,  18,    18,   3, 0x8022, FXTextFunc(FXFormatDegrees), HandleLfoPhase);
FX_PARAM(p4,  "LFO Frequency [Hz]:",  u16, 7,  5, 8,  1,    230,   25,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p5,  "Src:",                 u16, 8,  5, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6,  "Amt:",                 s16, 9,  3, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p7,  "MIDI Sync:",           u8,  10, 3, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p8,  "BPM:",                 u32, 10, 4, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p9,  "Base Note:",           u16, 12, 3, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p10, "Times:",               u16, 12, 7, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p11, "Src:",                 u8,  16, 3, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p12, "Depth:",               u16, 13, 5, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p13, "Feedback:",            s16, 14, 4, 8,  -100, 100,   -50,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<7>);
FX_PARAM(p14, "High Damp [%]:",       u16, 15, 4, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<8>);
FX_PARAM(p15, "Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   -50,  3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p16, "Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p17, "Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p18, "LFO Type:",            u16, 4,  6, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p19, "CmnLFO Offset [deg]:", s16, 5,  0, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 20>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19
};
// clang-format on
constexpr int32_t kInitialWords[21] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoFlanger, "Stereo Flanger", kParams, kInitialWords, 15, Setup, Modulate, Level);
