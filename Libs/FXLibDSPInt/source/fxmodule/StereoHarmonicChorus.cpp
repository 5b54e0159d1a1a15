// "St.HarmonicChorus", effect type 27: a chorus on the high band only, split
// at a crossover, with a tempo-synced LFO (full rate form). Parameter 9 is
// the hidden follow-host-tempo flag that the MIDI Sync and BPM handlers set.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Builds a chorus effect from a table of bit-packed parameters, whose handlers turn applied values
// into coefficient words in the image of one DSP slot. FX_EFFECT ties that table to Setup, which
// places the two delay addresses, and to Modulate, which lets a live controller act on the LFO
// rate, depth and wet level. The constants are of two kinds, positions in kParams and coefficient
// word numbers. Handlers and callbacks refer to parameters by position, so reordering kParams
// means changing these constants and the literal positions further down as well.
constexpr int32_t kRateWord = 3;
constexpr int32_t kWetWord = 15;
constexpr int32_t kSync = 5;
constexpr int32_t kBPM = 6;
constexpr int32_t kBaseNote = 7;
constexpr int32_t kTimes = 8;
constexpr int32_t kFollowHost = 9;
constexpr int32_t kWetDry = 19;

// The phase in 20-degree steps.
void FormatPhase(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Steps -9 to 9 read as -180 to +180, and the default 4 reads as +80. The sign is printed for
    // zero too.
    out.Printf("%+d", static_cast<int>(value * 20));
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    // The 20 is the same number of degrees per step that FormatPhase uses; change both together,
    // or the displayed phase no longer matches the one handled here.
    return FXHandleLfoPhase(command, args, 6, 20);
}

// The LFO in the full rate form.
constexpr FXLfoWiring kLfo = {
    kRateWord, 2,         4,      3,           kSync,
    kBPM,      kBaseNote, kTimes, kFollowHost, &FXTempoStereoHarmonicChorus,
    false,     -1,        0,      true};

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    // Apply can arrive without an image, in which case the word is skipped but the default
    // handling below still runs.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 14, FXCalcModDepth(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleHighDamp(int32_t command, FXParamHandlerArgs& args)
{
    // The percentage is taken away from full scale, so the word shrinks as damping grows: 25
    // percent leaves about three quarters of full scale.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 9, FXFullScale - FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

constexpr FXLfoTypePatch kLfoType = {-1, 1, 2, kRateWord, 22, 25, 1, {0, 65, 66}, nullptr};
constexpr int32_t kLfoTypeCountEntry = 0;

// The count sits in the lower part of its entry.
constexpr auto HandleLfoType = FXLowCountLfoTypeHandler<kLfoType, kLfoTypeCountEntry>;

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateLfoWiredRate(args, kLfo);
    // Depth needs its own source test because its helper receives only the controller value,
    // whereas the rate and wet helpers get the whole args. The three steps are independent, so a
    // controller chosen in several Src parameters can act on each of them in one call.
    if (args.source == FXGetParamValue(args.unit, 12))
        FXModulateHarmonicDepth(*args.image, args.dspSlot, args.unit, args.value);
    FXModulateWet(args, {kWetDry, 20, 21, kWetWord, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXMarkAddressPair(image, dspSlot, 88, 91);
    // These two words depend on the slot, so they are computed here and cannot be constants in
    // kInitialWords.
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 2, FXSlotAddress(dspSlot, 0x20000));
}

//       name label                    type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",         u8,  3,  7, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<4, 5>));
// Five signed bits hold -16 to 15, enough for the nine steps either way.
FX_PARAM(p1,  "LFO Phase [degree]:",   s16, 4,  6, 5,  -9,   9,     4,    3, 0x8022, FXTextFunc(FormatPhase), HandleLfoPhase);
FX_PARAM(p2,  "LFO Frequency [Hz]:",   u16, 5,  4, 8,  1,    230,   50,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p3,  "Src:",                  u16, 6,  4, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4,  "Amt:",                  s16, 7,  2, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p5,  "MIDI Sync:",            u8,  8,  2, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
// This field needs u32: it starts at bit 3 and is 15 bits wide, so it reaches across 18 bits and
// touches bytes 8, 9 and 10.
FX_PARAM(p6,  "BPM:",                  u32, 8,  3, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p7,  "Base Note:",            u16, 10, 2, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p8,  "Times:",                u16, 10, 6, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
// kLfo refers to this entry as kFollowHost, so despite its label it is a one-bit flag and not a
// six-bit modulation source like the other Src entries.
FX_PARAM(p9,  "Src:",                  u8,  19, 5, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p10, "Pre Delay [msec]:",     u16, 11, 4, 8,  0,    140,   100,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXWordHandler<FXHandlePreDelay, 7>));
FX_PARAM(p11, "Depth:",                u16, 12, 4, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
// Modulate reads this entry by the literal position 12.
FX_PARAM(p12, "Src:",                  u16, 13, 3, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p13, "Amt:",                  s16, 14, 1, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p14, "High/Low Split Point:", u16, 15, 1, 7,  1,    100,   40,   3, 0x8022, FXTextFormat("%d"),                 FXHandleSplitPoint);
FX_PARAM(p15, "Feedback:",             s16, 16, 0, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXHandleHarmonicFeedback);
FX_PARAM(p16, "High Damp [%]:",        u16, 17, 0, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"), HandleHighDamp);
FX_PARAM(p17, "Low Level:",            u16, 17, 7, 7,  0,    100,   80,   3, 0x8022, FXTextFormat("%d"), FXPercent24Handler<11>);
FX_PARAM(p18, "High Level:",           u16, 18, 6, 7,  0,    100,   80,   3, 0x8022, FXTextFormat("%d"),                 FXHandleHighLevel);
// List position and storage position are separate: this is entry 19, yet it occupies bits 1 to 7
// of byte 0.
FX_PARAM(p19, "Wet/Dry:",              u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<kWetWord>);
FX_PARAM(p20, "Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p21, "Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p22, "LFO Type:",             u16, 3,  5, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
// Six signed bits cover -32 to 31, so -18 to 18 fits; the field ends at bit 5 of byte 4, directly
// below the LFO phase.
FX_PARAM(p23, "CmnLFO Offset [deg]:",  s16, 4,  0, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 22>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23
};
// clang-format on
constexpr int32_t kInitialWords[23] = {};  // the DSP program's own values

}  // namespace

// The literal 19 has to stay equal to kWetDry, which the wet level callback uses for the same
// parameter.
FX_EFFECT(StereoHarmonicChorus, "St.HarmonicChorus", kParams, kInitialWords, 19, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
