// "Stereo Tremolo", effect type 44: a tremolo with five waveforms and a
// tempo-synced LFO (full rate form). Parameter 10 is the hidden
// follow-host-tempo flag that the MIDI Sync and BPM handlers set.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// The LFO in the full rate form at word 7.
constexpr FXLfoWiring kLfo = {7,     3,  5, 4,   6, 7, 8, 9, 10, &FXTempoStereoTremolo,
                              false, -1, 0, true};

const char* const kWaveforms[] = {"Triangle", "Sine", "Vintage", "Up", "Down"};

void FormatWaveform(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kWaveforms);
}

// Words 0-4, one per waveform.
int32_t HandleWaveform(int32_t command, FXParamHandlerArgs& args)
{
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) FXWriteOneHotWords(*args.image, args.dspSlot, 0, 5, args.value);
    return 0;
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 6, 10);
}

// Besides the three entries: the LFO count of entry 113 (1 for "Individual",
// 9 for the common LFOs) and the LFO address of entry 114.
void PatchTypeEntries(FXCoefImage& image, int16_t dspSlot, int32_t type)
{
    uint16_t upper;
    uint32_t lower;
    if (image.GetProgramEntry(113, upper, lower)) {
        constexpr uint32_t kField = 0x1fu << 8;
        // The entry was read above: it exists.
        (void)image.SetProgramEntry(113, upper, (lower & ~kField) | ((type == 0 ? 1u : 9u) << 8));
    }
    FXSetLfoTypeAddress(image, dspSlot, type != 0);
}

constexpr FXLfoTypePatch kLfoType = {-1, 2, 4, 7, 21, 25, 1, {0, 65, 66}, PatchTypeEntries};
constexpr int32_t kLfoTypeCountEntry = 7;

// The count sits in the lower part of its entry.
constexpr auto HandleLfoType = FXLowCountLfoTypeHandler<kLfoType, kLfoTypeCountEntry>;

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateLfoWiredRate(args, kLfo);
    FXModulateWet(args, {11, 12, 13, 8, -1, false});
    FXModulateWet(args, {14, 15, 16, 9, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {90, 98}); }

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",        u16, 3,  5, 3,  0,    4,     2,    0, 0x8020, FXTextFunc(FormatWaveform), HandleWaveform);
FX_PARAM(p1,  "LFO Shape:",           s16, 4,  0, 8,  -100, 100,   -50,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<5>);
FX_PARAM(p2,  "LFO Phase [degree]:",  s16, 5,  0, 6,  -18,  18,    9,    3, 0x8022, FXTextFunc(FXFormatDegrees), HandleLfoPhase);
FX_PARAM(p3,  "LFO Frequency [Hz]:",  u16, 6,  6, 8,  1,    230,   170,  5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p4,  "Src:",                 u16, 7,  6, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",                 s16, 8,  4, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p6,  "MIDI Sync:",           u16, 9,  4, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p7,  "BPM:",                 u32, 9,  5, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p8,  "Base Note:",           u16, 11, 4, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p9,  "Times:",               u16, 12, 0, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p10, "Src:",                 u8,  15, 3, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p11, "Depth:",               u16, 12, 6, 7,  0,    100,   40,   3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<8>);
FX_PARAM(p12, "Src:",                 u16, 13, 5, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p13, "Amt:",                 s16, 14, 3, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p14, "Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<9>);
FX_PARAM(p15, "Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p16, "Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p17, "LFO Type:",            u16, 5,  6, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p18, "CmnLFO Offset [deg]:", s16, 6,  0, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 21>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18
};
// clang-format on
constexpr int32_t kInitialWords[22] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoTremolo, "Stereo Tremolo", kParams, kInitialWords, 14, Setup, Modulate,
          (FXWetLevelCallback<14, 9>));
