// "Stereo Chorus", effect type 26: a stereo chorus with a tempo-synced LFO
// (short rate form) and pre EQs. Parameter 9 is the hidden follow-host-tempo
// flag that the MIDI Sync and BPM handlers set.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

constexpr int32_t kRateWord = 3;
constexpr int32_t kDepthWord = 9;
constexpr int32_t kWetWord = 11;
constexpr int32_t kDryWord = 12;
constexpr int32_t kFrequency = 2;
constexpr int32_t kRateSource = 3;
constexpr int32_t kRateAmount = 4;
constexpr int32_t kSync = 5;
constexpr int32_t kBPM = 6;
constexpr int32_t kBaseNote = 7;
constexpr int32_t kTimes = 8;
constexpr int32_t kFollowHost = 9;
constexpr int32_t kDepth = 12;
constexpr int32_t kWetDry = 18;

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 6, 10);
}

// The LFO in the short rate form.
constexpr FXLfoWiring kLfo = {kRateWord, kFrequency, kRateAmount, kRateSource, kSync,
                              kBPM,      kBaseNote,  kTimes,      kFollowHost, &FXTempoStereoChorus,
                              true,      -1,         0,           true};

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDepthWord, FXCalcChorusDepth(args.value));
    return FXDefaultParamHandler(command, args);
}

// 25 LFO words from the rate word for "Individual"; the common LFO's offset
// word for "Common 1" and "Common 2".
constexpr FXLfoTypePatch kLfoType = {-1, 1, 2, kRateWord, 26, 25, 1, {0, 65, 66}, nullptr};
constexpr int32_t kLfoTypeCountEntry = 0;

// The count sits in the lower part of its entry.
constexpr auto HandleLfoType = FXLowCountLfoTypeHandler<kLfoType, kLfoTypeCountEntry>;

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    FXModulateLfoWiredRate(args, kLfo);
    if (args.source == FXGetParamValue(args.unit, 13))
        image.SetCoef(args.dspSlot, kDepthWord,
                      FXCalcChorusDepth(FXModulatedDepth(args, kDepth, 14)));
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 19, 20,
                     kWetWord, kDryWord, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 59, 60);
    FXShiftAddressPair(image, dspSlot, 61, 62);
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 2, FXSlotAddress(dspSlot, 0x20000));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",        u8,  3,  6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<4, 5>));
FX_PARAM(p1,  "LFO Phase [degree]:",  s16, 3,  7, 6,  -18,  18,    18,   3, 0x8022, FXTextFunc(FXFormatDegrees), HandleLfoPhase);
FX_PARAM(p2,  "LFO Frequency [Hz]:",  u16, 5,  5, 8,  1,    230,   50,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p3,  "Src:",                 u16, 6,  5, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4,  "Amt:",                 s16, 7,  3, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p5,  "MIDI Sync:",           u8,  8,  3, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p6,  "BPM:",                 u32, 8,  4, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p7,  "Base Note:",           u16, 10, 3, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p8,  "Times:",               u16, 10, 7, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p9,  "Src:",                 u16, 18, 0, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p10, "L Pre Delay [msec]:",  u16, 11, 5, 8,  0,    140,   115,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXWordHandler<FXHandlePreDelay, 7>));
FX_PARAM(p11, "R Pre Delay [msec]:",  u16, 12, 5, 8,  0,    140,   110,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXWordHandler<FXHandlePreDelay, 8>));
FX_PARAM(p12, "Depth:",               u16, 13, 5, 7,  0,    100,   40,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p13, "Src:",                 u16, 14, 4, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p14, "Amt:",                 s16, 15, 2, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p15, "EQ Trim:",             u16, 2,  7, 7,  0,    100,   100,  3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<0>);
FX_PARAM(p16, "Pre LEQ Gain [dB]:",   s16, 16, 2, 6,  -30,  30,    0,    4, 0x8026, FXTextFunc(FXFormatHalfDB), (FXWordPairHandler<FXHandlePreLowEQGain, 13, 23>));
FX_PARAM(p17, "Pre HEQ Gain [dB]:",   s16, 17, 0, 6,  -30,  30,    0,    4, 0x8026, FXTextFunc(FXFormatHalfDB), (FXWordPairHandler<FXHandlePreHighEQGain, 16, 24>));
FX_PARAM(p18, "Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p19, "Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p20, "Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p21, "LFO Type:",            u16, 4,  5, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p22, "CmnLFO Offset [deg]:", s16, 4,  7, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 26>));
FX_PARAM(p23, "Pre LEQ Fc:",          u8,  17, 6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatPreLowEQFc), (FXWordPairHandler<FXHandlePreLowEQFc, 13, 16>));
FX_PARAM(p24, "Pre HEQ Fc:",          u8,  17, 7, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatPreHighEQFc), (FXWordPairHandler<FXHandlePreHighEQFc, 16, 17>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
constexpr int32_t kInitialWords[27] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoChorus, "Stereo Chorus", kParams, kInitialWords, 18, Setup, Modulate, Level);
