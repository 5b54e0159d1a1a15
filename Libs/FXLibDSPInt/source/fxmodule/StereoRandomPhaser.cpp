// "St. Random Phaser", effect type 36: a phaser with three waveforms, two
// of them stepped random ones with a step generator of their own. Parameter
// 13 is the hidden follow-host-tempo flag that the MIDI Sync and BPM
// handlers set; parameters 23 and 24 modulate Manual.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXSweepEffects.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Couples a table of packed parameters to callbacks that write coefficient words into one DSP
// slot's image. Each parameter row names the bit field, its limits, a text formatter and a
// handler; the handler turns a new value into words. Modulate writes some of the same words when a
// modulation source moves, and Level the wet/dry pair, so word and parameter numbers have to agree
// across rows, wiring constants and callbacks. Setup adjusts entries of the DSP program, and the
// registration at the end binds all of this together.
constexpr int32_t kWetWord = 10;
constexpr int32_t kDryWord = 11;
constexpr int32_t kWetDry = 18;

// The LFO (word 5) and its step generator (word 6).
constexpr FXRandomLfo kRandom = {
    {5, 2, 4, 3, 7, 8, 9, 10, 13, &FXTempoStereoRandomPhaser, false, -1, 0, true}, 6, 5, 6, 11, 12};
// words 5, 6; MIDI Sync 7, BPM 8, Base Note 9, Times 10, Step Base Note 11,
// Times 12, follow flag 13, frequencies 2 and 5.
constexpr FXRandomSyncWiring kSync = {5, 6, 7, 8, 9, 10, 11, 12, 13, 2, 5};

// The list position is the stored parameter value, so the order is tied to saved settings and to
// the waveform words: the default 1 shows "Step-Sin".
const char* const kWaveforms[] = {"Step-Tri", "Step-Sin", "Random"};

void FormatWaveform(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kWaveforms);
}

// One word per waveform (words 1-3): full scale for the chosen one, each
// written on its own.
int32_t HandleWaveform(int32_t command, FXParamHandlerArgs& args)
{
    // Commands other than apply, such as text parsing, take the default path. Apply ends in this
    // handler, unlike in HandleDepth, where it goes on to the default handler as well.
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) FXWriteOneHotWords(*args.image, args.dspSlot, 1, 3, args.value);
    return 0;
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 4, 10);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    // The word is written first and the command then still reaches the default handler, whose
    // result is returned. Without an image only the default handling takes place.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 7, FXCalcDepthCoef(args.value));
    return FXDefaultParamHandler(command, args);
}

// Aimed at word 6, the step generator, and not at the main LFO in word 5, which is why the
// parameter is labelled "LFO Type (Step)". The 22 is the offset word that parameter 22 writes, and
// the braces hold one value for each of the three types.
constexpr FXLfoTypePatch kLfoType = {15, 12, 14, 6, 22, 25, 1, {0, 65, 66}, nullptr};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfoType);
}

void Modulate(const FXModulationArgs& args)
{
    // The helpers below work on the image, which is dereferenced for the wet/dry call, so a
    // missing image has to end the call here.
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateRandomLfo(args, kRandom);
    // 19 and 20 are the source and amount parameters of Wet/Dry. The final true goes with this
    // effect's signed range of -100 to 100; the effects whose Wet/Dry runs from 0 to 100 pass
    // false.
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 19, 20,
                     kWetWord, kDryWord, true);
    // Despite the helper's name this moves Manual: parameter 14 with source 23 and amount 24,
    // written to word 0, the same word that the handler of parameter 14 fills.
    FXModulateWet(args, {14, 23, 24, 0, -1, false});
}

// The numbers are entry positions in this effect's own DSP program, so they hold only for that
// program.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {103});
    FXShiftAddressPair(image, dspSlot, 104, 105);
}

// Gets the unit and the index of Wet/Dry instead of a value, and writes the same two words as the
// handler of parameter 18 and Modulate. All three must keep naming the same pair.
void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",        u16, 3,  6, 2,  0,    2,     1,    0, 0x8020, FXTextFunc(FormatWaveform), HandleWaveform);
FX_PARAM(p1,  "LFO Phase [degree]:",  s16, 4,  0, 6,  -18,  18,    18,   3, 0x8022, FXTextFunc(FXFormatDegrees), HandleLfoPhase);
FX_PARAM(p2,  "LFO Frequency [Hz]:",  u16, 4,  6, 8,  1,    230,   10,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXRandomLfoFreqHandler<kRandom>);
FX_PARAM(p3,  "Src:",                 u16, 5,  6, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4,  "Amt:",                 s16, 6,  4, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
// Rows follow parameter numbers, not bit positions. The bits between the previous row's field,
// which ends at bit 59, and this one, which starts at 8 * 8 + 4 = 68, belong to parameters 21 and
// 22.
FX_PARAM(p5,  "LFO Step Freq [Hz]:",  u16, 8,  4, 8,  1,    200,   100,  5, 0x8026, FXTextFunc(FXFormatStepFreq), FXRandomStepFreqHandler<kRandom>);
FX_PARAM(p6,  "Amt:",                 s16, 9,  4, 8,  -100, 100,   0,    5, 0x8026, FXTextFunc(FXFormatStepAmount), FXHandleStepAmountText);
FX_PARAM(p7,  "MIDI Sync:",           u16, 10, 4, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), (FXRandomSyncHandler<FXHandleRandomSyncMode, kSync, FXTempoStereoRandomPhaser>));
// Shift 5 plus width 15 reaches over 20 bits, more than a 16-bit type holds, hence u32. The 15
// bits go up to 32767 and so cover the maximum of 30000.
FX_PARAM(p8,  "BPM:",                 u32, 10, 5, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), (FXRandomSyncHandler<FXHandleRandomSyncBPM, kSync, FXTempoStereoRandomPhaser>));
FX_PARAM(p9,  "Base Note:",           u16, 12, 4, 4,  0,    9,     8,    3, 0x8020, FXTextFunc(FXFormatBaseNote), (FXRandomSyncHandler<FXHandleRandomSyncBaseNote, kSync, FXTempoStereoRandomPhaser>));
FX_PARAM(p10, "Times:",               u16, 13, 0, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), (FXRandomSyncHandler<FXHandleRandomSyncTimes, kSync, FXTempoStereoRandomPhaser>));
FX_PARAM(p11, "Step Base Note:",      u16, 13, 6, 4,  0,    9,     2,    3, 0x8020, FXTextFunc(FXFormatStepBaseNote), (FXRandomSyncHandler<FXHandleRandomStepBaseNote, kSync, FXTempoStereoRandomPhaser>));
FX_PARAM(p12, "Times:",               u16, 14, 2, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), (FXRandomSyncHandler<FXHandleRandomStepTimes, kSync, FXTempoStereoRandomPhaser>));
FX_PARAM(p13, "Src:",                 u8,  18, 5, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p14, "Manual:",              u16, 15, 0, 7,  0,    100,   90,   3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<0>);
FX_PARAM(p15, "Depth:",               u16, 15, 7, 7,  0,    100,   30,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p16, "Resonance:",           s16, 16, 6, 8,  -100, 100,   -75,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<8>);
FX_PARAM(p17, "High Damp [%]:",       u16, 17, 6, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<9>);
// Signed, so the field needs 8 bits where a plain 0 to 100 would fit in 7. It lies at the very
// front of the packed block although its parameter number is 18.
FX_PARAM(p18, "Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   -50,  3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p19, "Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p20, "Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p21, "LFO Type (Step):",     u16, 7,  4, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
// Word 22 is the highest word used here, which is why the initial word array has 23 elements.
FX_PARAM(p22, "CmnLFO Offset [deg]:", s16, 7,  6, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 22>));
FX_PARAM(p23, "Src:",                 u16, 18, 6, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p24, "Amt:",                 s16, 19, 4, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
constexpr int32_t kInitialWords[23] = {};  // the DSP program's own values

}  // namespace

// The literal 18 is the Wet/Dry parameter and has to stay equal to kWetDry.
FX_EFFECT(StereoRandomPhaser, "St. Random Phaser", kParams, kInitialWords, 18, Setup, Modulate,
          Level);
