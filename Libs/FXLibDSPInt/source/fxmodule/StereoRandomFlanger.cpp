// "St. Random Flanger", effect type 33: a flanger whose LFO can be a stepped
// random wave with a step generator of its own. Parameter 14 is the hidden
// follow-host-tempo flag that the MIDI Sync and BPM handlers set.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXSweepEffects.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Sets up a flanger whose LFO and step generator are described by two constants: kRandom for the
// frequency handlers and the modulation, and kSync for the MIDI Sync, BPM and note handlers. The
// two repeat the same numbers, such as LFO word 4, step word 5, sync parameter 8 and follow flag
// 14, and must be changed together. Modulate lets the shared random-LFO code deal with the rates
// and then applies the Wet/Dry modulation. Setup prepares the address words for the slot, and
// Level recomputes the wet and dry words.
constexpr int32_t kWetWord = 9;
constexpr int32_t kDryWord = 10;
constexpr int32_t kWetDry = 18;

// The LFO (word 4) and its step generator (word 5).
constexpr FXRandomLfo kRandom = {
    {4, 3, 5, 4, 8, 9, 10, 11, 14, &FXTempoStereoRandomFlanger, false, -1, 0, true},
    5,
    6,
    7,
    12,
    13};
// words 4, 5; MIDI Sync 8, BPM 9, Base Note 10, Times 11, Step Base Note 12,
// Times 13, follow flag 14, frequencies 3 and 6.
constexpr FXRandomSyncWiring kSync = {4, 5, 8, 9, 10, 11, 12, 13, 14, 3, 6};

void FormatWaveform(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Zero is Step-Tri and any other value reads as Random; the row's default of 1 therefore
    // starts as Random.
    out.SetText(value == 0 ? "Step-Tri" : "Random");
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 3, 10);
}

// Depth goes to word 6 on an edit and has no Src/Amt pair, so Modulate leaves that word alone. The
// default handler is still called after the write and also serves the other commands.
int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 6, FXCalcModDepth(args.value));
    return FXDefaultParamHandler(command, args);
}

// The 5 is the step generator's word, as in kRandom and kSync, and the 22 is the common LFO word
// that the CmnLFO Offset row writes. These numbers have to stay in step with each other.
constexpr FXLfoTypePatch kLfoType = {30, 27, 29, 5, 22, 25, 1, {0, 65, 66}, nullptr};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfoType);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    // Receives the whole wiring, so the choice between free rates and host tempo, which the random
    // filter spells out in its own Modulate, is left to the shared code here.
    FXModulateRandomLfo(args, kRandom);
    // Parameters 19 and 20 are the Src and Amt of Wet/Dry. The last argument is true here, where
    // Wet/Dry runs from -100 to 100; the stereo pitch shifters pass false for their 0 to 100
    // range.
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 19, 20,
                     kWetWord, kDryWord, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 90, 91);
    FXShiftAddressPair(image, dspSlot, 92, 93);
    // Words 11 and 12 receive addresses computed for this slot from offsets 0 and 0x20000
    // (131072), so they have to be set again if the effect is loaded into another slot.
    image.SetCoef(dspSlot, 11, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 12, FXSlotAddress(dspSlot, 0x20000));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Delay Time [msec]:",   u16, 3,  6, 8,  0,    140,   0,    4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXWordHandler<FXHandlePreDelay, 0>));
FX_PARAM(p1,  "LFO Waveform:",        u8,  4,  6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatWaveform), (FXSwitchPairHandler<1, 2>));
FX_PARAM(p2,  "LFO Phase [degree]:",  s16, 4,  7, 6,  -18,  18,    18,   3, 0x8022, FXTextFunc(FXFormatDegrees), HandleLfoPhase);
// Takes kRandom as a template argument, as the step frequency row does, so both free-rate handlers
// know the sync parameter and the words without a local wrapper.
FX_PARAM(p3,  "LFO Frequency [Hz]:",  u16, 5,  5, 8,  1,    230,   10,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXRandomLfoFreqHandler<kRandom>);
FX_PARAM(p4,  "Src:",                 u16, 6,  5, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",                 s16, 7,  3, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p6,  "LFO Step Freq [Hz]:",  u16, 9,  3, 8,  1,    200,   100,  5, 0x8026, FXTextFunc(FXFormatStepFreq), FXRandomStepFreqHandler<kRandom>);
FX_PARAM(p7,  "Amt:",                 s16, 10, 3, 8,  -100, 100,   0,    5, 0x8026, FXTextFunc(FXFormatStepAmount), FXHandleStepAmountText);
// The five sync rows below and this one share kSync and the flanger's tempo cell and differ only
// in the handler they name. Passing another wiring in one row would make it write a different set
// of words from its neighbours.
FX_PARAM(p8,  "MIDI Sync:",           u8,  11, 3, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), (FXRandomSyncHandler<FXHandleRandomSyncMode, kSync, FXTempoStereoRandomFlanger>));
FX_PARAM(p9,  "BPM:",                 u32, 11, 4, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), (FXRandomSyncHandler<FXHandleRandomSyncBPM, kSync, FXTempoStereoRandomFlanger>));
FX_PARAM(p10, "Base Note:",           u16, 13, 3, 4,  0,    9,     8,    3, 0x8020, FXTextFunc(FXFormatBaseNote), (FXRandomSyncHandler<FXHandleRandomSyncBaseNote, kSync, FXTempoStereoRandomFlanger>));
FX_PARAM(p11, "Times:",               u16, 13, 7, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), (FXRandomSyncHandler<FXHandleRandomSyncTimes, kSync, FXTempoStereoRandomFlanger>));
FX_PARAM(p12, "Step Base Note:",      u16, 14, 5, 4,  0,    9,     2,    3, 0x8020, FXTextFunc(FXFormatStepBaseNote), (FXRandomSyncHandler<FXHandleRandomStepBaseNote, kSync, FXTempoStereoRandomFlanger>));
FX_PARAM(p13, "Times:",               u16, 15, 1, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), (FXRandomSyncHandler<FXHandleRandomStepTimes, kSync, FXTempoStereoRandomFlanger>));
// Kept in the last used bit, 149 (byte 18, shift 5), right after High Damp, but numbered 14
// because kRandom and kSync refer to it by that number.
FX_PARAM(p14, "Src:",                 u8,  18, 5, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p15, "Depth:",               u16, 15, 7, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p16, "Feedback:",            s16, 16, 6, 8,  -100, 100,   50,   3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<7>);
FX_PARAM(p17, "High Damp [%]:",       u16, 17, 6, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<8>);
// Uses the named word constants, so an edit, a modulation step and a level change all write words
// 9 and 10.
FX_PARAM(p18, "Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p19, "Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p20, "Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// Sits in byte 8 with CmnLFO Offset, between the LFO amount and the step frequency, though the two
// are numbered 21 and 22.
FX_PARAM(p21, "LFO Type (Step):",     u16, 8,  3, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p22, "CmnLFO Offset [deg]:", s16, 8,  5, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 22>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22
};
// clang-format on
constexpr int32_t kInitialWords[23] = {};  // the DSP program's own values

}  // namespace

// The 18 repeats kWetDry and must change with it if the rows are ever renumbered.
FX_EFFECT(StereoRandomFlanger, "St. Random Flanger", kParams, kInitialWords, 18, Setup, Modulate,
          Level);
