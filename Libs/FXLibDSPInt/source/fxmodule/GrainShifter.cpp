// "Grain Shifter" (effect type 43): cuts the input into grains whose length
// follows Duration and whose rate follows an LFO. Parameter 16 is the hidden
// follow-host-tempo flag, set by the MIDI Sync and BPM handlers.
#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

//       name label                   type byte shift width min   max    def   len flags   text                                handler
constexpr int32_t kWetDry = 0;
constexpr int32_t kFrequency = 5;
constexpr int32_t kLfoSource = 6;
constexpr int32_t kLfoAmount = 7;
constexpr int32_t kSync = 8;
constexpr int32_t kBPM = 9;
constexpr int32_t kBaseNote = 10;
constexpr int32_t kTimes = 11;
constexpr int32_t kRestartSource = 12;
constexpr int32_t kDuration = 13;
constexpr int32_t kDurationSource = 14;
constexpr int32_t kDurationAmount = 15;
constexpr int32_t kFollowHost = 16;
constexpr int32_t kWetWord = 1;
constexpr int32_t kDryWord = 2;
constexpr int32_t kGrainWord = 3;
constexpr int32_t kRateWord = 4;

constexpr FXLfoWiring kLfo = {kRateWord, kFrequency, kLfoAmount, kLfoSource,  kSync,
                              kBPM,      kBaseNote,  kTimes,     kFollowHost, &FXTempoGrainShifter,
                              false,     -1,         0,          true};

// The grain length of a duration d in samples, never longer than one cycle
// of the LFO whose rate word the image holds. A rate word below 256 (a
// zeroed image, a tiny rate) sets no bound.
int32_t Grain(const FXCoefImage& image, int32_t d)
{
    const int64_t g = (int64_t{d} * d + 10) * 200 * 48 / 10000;
    const int64_t divisor = image.coef[kRateWord] >> 8;
    if (divisor == 0) return static_cast<int32_t>(g);
    const uint64_t cycle = (uint64_t{1} << 32) / static_cast<uint64_t>(divisor);
    return static_cast<int32_t>(std::min<uint64_t>(cycle, static_cast<uint64_t>(g)));
}

void WriteGrain(FXCoefImage& image, int16_t dspSlot, int32_t d)
{
    image.SetCoef(dspSlot, kGrainWord, Grain(image, d));
}

int32_t HandleLfoFrequency(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text));
    if (command == FXCmdApply && args.image != nullptr && FXGetParamValue(args.unit, kSync) == 0) {
        args.image->SetCoef(args.dspSlot, kRateWord, FXCalcRateCoef(FXLfoIndexToFreq(args.value)));
        WriteGrain(*args.image, args.dspSlot, FXCurrentValue(args, kDuration));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDuration(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        WriteGrain(*args.image, args.dspSlot, args.value);
    return FXDefaultParamHandler(command, args);
}

// Count at bits 8-12 of entry 25's lower part (1 for "Individual", 9 for
// the common LFOs), address entry 21 (the LFO at word 4, the offset at 21),
// then the wave address and flags.
constexpr FXLfoTypePatch kLfoType = {-1, 21, -1, kRateWord, 21, 1, 9, {0, 0, 0}, nullptr};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && args.dspSlot != -1) {
        FXSetLfoCountLow(*args.image, 25,
                         args.value == 0 ? kLfoType.individualCount : kLfoType.commonCount);
        FXApplyLfoTypePatch(*args.image, args.dspSlot, kLfoType, args.value);
        FXSetLfoWaveAddress(*args.image, args.value);
        FXSetLfoWaveFlags(*args.image, args.value);
    }
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    if (args.source == param(kRestartSource))
        image.SetCoef(args.dspSlot, 5, args.value < 64 ? 0 : FXFullScale);
    // The rate, then the grain that its cycle bounds (not while a synced
    // LFO waits for the host's tempo).
    FXModulateLfoWiredRate(args, kLfo);
    if (param(kSync) == 0 || param(kFollowHost) == 1)
        WriteGrain(image, args.dspSlot, param(kDuration));
    if (args.source == param(kDurationSource))
        WriteGrain(image, args.dspSlot,
                   FXModulatedValue(param(kDuration), args.value, param(kDurationAmount), 0, 100));
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 1, 2,
                     kWetWord, kDryWord, false);
}

// Words 6 and 7 the two grain buffers in the slot's memory.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    image.SetCoef(dspSlot, 6, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 7, FXSlotAddress(dspSlot, 0x8000));
    FXLowerProgramEntries(image, dspSlot, {74, 76});
}

// clang-format off
FX_PARAM(p0, "Wet/Dry:", u16, 0, 1, 7, 0, 100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p1, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p3, "LFO Type:", u16, 3, 5, 2, 0, 2, 0, 0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p4, "CmnLFO Offset [deg]:", s16, 3, 7, 6, -18, 18, 0, 3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 21>));
FX_PARAM(p5, "LFO SampleCycle[Hz]:", u16, 4, 5, 8, 1, 230, 190, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), HandleLfoFrequency);
FX_PARAM(p6, "Src:", u16, 5, 5, 6, 0, 37, 9, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7, "Amt:", s16, 6, 3, 8, -115, 115, 70, 5, 0x8022, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p8, "MIDI Sync:", u8, 7, 3, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p9, "BPM:", u32, 7, 4, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p10, "Base Note:", u16, 9, 3, 4, 0, 9, 4, 3, 0x8022, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p11, "Times:", u16, 9, 7, 6, 1, 32, 1, 2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p12, "LFO Sync Src:", u16, 10, 5, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p13, "Duration:", u16, 11, 3, 7, 0, 100, 35, 3, 0x8022, FXTextFormat("%d"), HandleDuration);
FX_PARAM(p14, "Src:", u16, 12, 2, 6, 0, 37, 9, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p15, "Amt:", s16, 13, 0, 8, -100, 100, -20, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p16, "Src:", u8, 14, 0, 1, 0, 1, 0, 0, 0xc020, FXTextNoFormat(), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
// clang-format off
constexpr int32_t kInitialWords[22] = {
    0x7fffffff, 0x7fffffff, 0, 0x300, 0x3333300, 0, 0, 0x8000, 0x7eb85100, 0x40003200, 0x1,
    0x7f800000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(GrainShifter, "Grain Shifter", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
