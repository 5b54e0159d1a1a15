// "St. MultiModeFiltr" (effect type 13): multimode filter with LFO and drive.
// Parameter 27 is the hidden follow-host-tempo flag: no control, no text;
// the BPM and MIDI Sync handlers set it.
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

constexpr int32_t kWetDry = 0;
constexpr int32_t kWetWord = 1;
constexpr int32_t kRateWord = 9;
constexpr int32_t kCutoff = 5;
constexpr int32_t kResonance = 8;
constexpr int32_t kFrequency = 15;
constexpr int32_t kAmount = 17;
constexpr int32_t kSync = 18;
constexpr int32_t kBPM = 19;
constexpr int32_t kBaseNote = 20;
constexpr int32_t kTimes = 21;
constexpr int32_t kFollowHost = 27;
constexpr int32_t kDriveBase = 1288490188;  // 60 % of full scale
constexpr int32_t kLowBoostScale = 8304720;

const char* const kTypeNames[] = {"LPF", "HPF", "BPF", "BRF"};

void FormatType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kTypeNames);
}

// The switch is on at 0.
void FormatDriveSwitch(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "On" : "Off");
}

// Words 4-7 (LPF, HPF, BPF, BRF): full scale for the chosen type, 0 for the
// others.
int32_t HandleType(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        for (int32_t t = 0; t < 4; ++t)
            args.image->SetCoef(args.dspSlot, 4 + t, t == args.value ? FXFullScale : 0);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLfoWaveform(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, 12, args.value == 0 ? FXFullScale : 0);
        args.image->SetCoef(args.dspSlot, 13, args.value == 0 ? 0 : FXFullScale);
    }
    return FXDefaultParamHandler(command, args);
}

// The free rate, in the short form; nothing while MIDI Sync is on.
int32_t HandleLfoFrequency(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text));
    if (command == FXCmdApply && args.image != nullptr && FXGetParamValue(args.unit, kSync) == 0)
        FXWriteLfoFreqCoefQ8(*args.image, args.dspSlot, args.value, kRateWord);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLfoAmount(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text)) / 2;
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 10, 10);
}

int32_t HandleSyncMode(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoSyncMode2(command, args, kRateWord, kFrequency, kBPM, kBaseNote, kTimes,
                                kFollowHost, FXTempoMultiModeFilter);
}

int32_t HandleSyncBPM(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoSyncBPM2(command, args, kRateWord, kSync, kBaseNote, kTimes, kFollowHost,
                               FXTempoMultiModeFilter);
}

int32_t HandleSyncBaseNote(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoSyncBaseNote2(command, args, kRateWord, kSync, kBPM, kTimes,
                                    FXTempoMultiModeFilter);
}

int32_t HandleSyncTimes(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoSyncTimes2(command, args, kRateWord, kSync, kBPM, kBaseNote,
                                 FXTempoMultiModeFilter);
}

// The LFO Type patch: 25 LFO words from word 9 for "Individual", one common
// LFO word (31) for "Common 1" and "Common 2".
constexpr FXLfoTypePatch kLfoType = {4, 0, 1, 9, 31, 25, 1, {0, 65, 66}, nullptr};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfoType);
}

// Word 14 the drive in the 24-bit scale; word 15 what is left of 60 % of
// full scale, 0 from 61 up.
int32_t HandleDriveGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, 14, FXPercent24(args.value));
        const int32_t rest = kDriveBase - FXPercentQ31(args.value);
        args.image->SetCoef(args.dspSlot, 15, rest < 0 ? 0 : rest);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLowBoost(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 16, args.value * kLowBoostScale / 100);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDriveSwitch(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 17, args.value == 0 ? FXFullScale : 0);
    return FXDefaultParamHandler(command, args);
}

// A Src/Amt pair that moves a 0..100 percentage word.
void ModulatePercent(const FXModulationArgs& args, int32_t sourceParam, int32_t baseParam,
                     int32_t amountParam, int32_t word)
{
    if (args.source != FXGetParamValue(args.unit, sourceParam)) return;
    const int32_t c = FXModulatedValue(FXGetParamValue(args.unit, baseParam), args.value,
                                       FXGetParamValue(args.unit, amountParam), 0, 100);
    args.image->SetCoef(args.dspSlot, word, FXPercentQ31(c));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (FXGetParamValue(args.unit, kSync) == 0) {
        if (args.source == FXGetParamValue(args.unit, 16))
            FXModulateRateCoef(*args.image, args.dspSlot, args.unit, args.value, kFrequency,
                               kAmount, kRateWord);
    } else if (FXGetParamValue(args.unit, kFollowHost) == 1 && args.source == FXSourceTempo) {
        // The source's value is only the tempo's offset from 120 BPM; the
        // rate follows the tempo itself.
        FXWriteLfoSyncRate2(*args.image, args.dspSlot, args.unit, FXGetTempoX100(), kBaseNote,
                            kTimes, kRateWord, FXTempoMultiModeFilter);
    }
    ModulatePercent(args, 6, kCutoff, 7, 2);
    ModulatePercent(args, 9, kResonance, 10, 3);
    FXModulateWet(args, {kWetDry, 1, 2, kWetWord, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {103, 107});
}

// clang-format off
//        name  label                    type  byte shift width min    max     def    len flags    text                                 handler
FX_PARAM(p0,   "Wet/Dry:",              u16,  0,   1,    7,    0,     100,    100,   3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,   "Src:",                  u16,  1,   0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                  s16,  1,   6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p3,   "Trim:",                 u16,  3,   5,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<0>);
FX_PARAM(p4,   "Type:",                 u16,  4,   4,    2,    0,     3,      0,     3,  0x8022,  FXTextFunc(FormatType),  HandleType);
FX_PARAM(p5,   "Cutoff:",               u16,  4,   6,    7,    0,     100,    5,     3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<2>);
FX_PARAM(p6,   "Src:",                  u16,  5,   5,    6,    0,     37,     0,     0,  0xc020,  FXTextFormat("%d"),                  FXDefaultParamHandler);
FX_PARAM(p7,   "Amt:",                  s16,  6,   3,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p8,   "Resonance:",            u16,  7,   3,    7,    0,     100,    75,    3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<3>);
FX_PARAM(p9,   "Src:",                  u16,  8,   2,    6,    0,     37,     0,     0,  0xc020,  FXTextFormat("%d"),                  FXDefaultParamHandler);
FX_PARAM(p10,  "Amt:",                  s16,  9,   0,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p11,  "LFO Type:",             u16,  10,  0,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),  HandleLfoType);
FX_PARAM(p12,  "CmnLFO Offset [deg]:",  s16,  10,  2,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),  (FXWordHandler<FXHandleLfoOffset, 31>));
FX_PARAM(p13,  "LFO Waveform:",         u8,   11,  0,    1,    0,     1,      0,     3,  0x8022,  FXTextFunc(FXFormatLfoWave),  HandleLfoWaveform);
FX_PARAM(p14,  "Phase [degree]:",       s16,  12,  1,    6,    -18,   18,     18,    3,  0x8022,  FXTextFunc(FXFormatDegrees),  HandleLfoPhase);
FX_PARAM(p15,  "LFO Frequency [Hz]:",   u16,  12,  7,    8,    1,     230,    25,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),  HandleLfoFrequency);
FX_PARAM(p16,  "Src:",                  u16,  13,  7,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p17,  "Amt:",                  s16,  14,  5,    8,    -115,  115,    0,     5,  0x8026,  FXTextFunc(FXFormatLfoAmount),  HandleLfoAmount);
FX_PARAM(p18,  "MIDI Sync:",            u8,   15,  5,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),  HandleSyncMode);
FX_PARAM(p19,  "BPM:",                  u32,  15,  6,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),  HandleSyncBPM);
FX_PARAM(p20,  "Base Note:",            u16,  17,  5,    4,    0,     9,      6,     3,  0x8022,  FXTextFunc(FXFormatBaseNote),  HandleSyncBaseNote);
FX_PARAM(p21,  "Times:",                u16,  18,  1,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),  HandleSyncTimes);
FX_PARAM(p22,  "Depth:",                u16,  18,  7,    7,    0,     100,    40,    3,  0x8022,  FXTextFormat("%d"),                  FXPercent24Handler<8>);
FX_PARAM(p23,  "Drive Gain:",           u16,  19,  6,    7,    0,     100,    20,    3,  0x8022,  FXTextFormat("%d"),                  HandleDriveGain);
FX_PARAM(p24,  "Low Boost:",            u16,  20,  5,    7,    0,     100,    40,    3,  0x8022,  FXTextFormat("%d"),                  HandleLowBoost);
FX_PARAM(p25,  "Drive Sw:",             u8,   21,  4,    1,    0,     1,      1,     0,  0x8020,  FXTextFunc(FormatDriveSwitch),  HandleDriveSwitch);
FX_PARAM(p26,  "Output Level:",         u16,  21,  5,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),                  FXPercent24Handler<18>);
FX_PARAM(p27,  "Src:",                  u8,   22,  4,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),                    FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26, &p27
};
// clang-format on
// The filter's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[32] = {};

}  // namespace

FX_EFFECT(MultiModeFilter, "St. MultiModeFiltr", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
