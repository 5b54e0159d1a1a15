// "Stereo Phaser", effect type 35: a stereo phaser with a tempo-synced LFO
// (full rate form). Parameter 10 is the hidden follow-host-tempo flag that
// the MIDI Sync and BPM handlers set; parameters 22 and 23 modulate Manual.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Builds a stereo phaser from a parameter table, a few handlers of its own and the shared LFO
// code. A parameter change runs its handler, which writes coefficient words; a controller change
// runs Modulate, which recomputes the same words from the stored parameters. Both paths must
// therefore agree on word numbers: 0 for Manual, 6 for Depth, 10 and 11 for the wet/dry pair, and
// the LFO rate at the word named in kLfo.
constexpr int32_t kWetWord = 10;
constexpr int32_t kDryWord = 11;
// A parameter index, unlike the two word numbers above. Parameters 10 and 11 exist too, so the two
// kinds of number are easily confused.
constexpr int32_t kWetDry = 17;

// The LFO in the full rate form at word 5.
constexpr FXLfoWiring kLfo = {5, 3, 5, 4, 6, 7, 8, 9, 10, &FXTempoStereoPhaser, false, -1, 0, true};

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 4, 10);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    // A null image skips only the write; the default handler still runs for every command, the
    // apply command included.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 6, FXCalcDepthCoef(args.value));
    return FXDefaultParamHandler(command, args);
}

// The 5 equals the rate word in kLfo and the 20 equals the word that p21 writes, so a change to
// either word has to be made here as well.
constexpr FXLfoTypePatch kLfoType = {-1, 1, 2, 5, 20, 25, 1, {0, 65, 66}, nullptr};
constexpr int32_t kLfoTypeCountEntry = 0;

// The count sits in the lower part of its entry.
constexpr auto HandleLfoType = FXLowCountLfoTypeHandler<kLfoType, kLfoTypeCountEntry>;

// The LFO, the depth (limited to 0..100), the wet/dry pair and the Manual
// pair (parameters 22 and 23), in this order.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateLfoWiredRate(args, kLfo);
    // Parameter 13 is the depth source and 14 its amount. The base is read from parameter 12 at
    // each call, not from the last modulated result, so repeated controller moves do not add up.
    // The result goes to word 6, the one HandleDepth writes.
    if (args.source == FXGetParamValue(args.unit, 13))
        args.image->SetCoef(
            args.dspSlot, 6,
            FXCalcDepthCoef(FXModulatedValue(FXGetParamValue(args.unit, 12), args.value,
                                             FXGetParamValue(args.unit, 14), 0, 100)));
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 18, 19,
                     kWetWord, kDryWord, true);
    // Despite its name the helper serves Manual here: parameter 11 with source 22 and amount 23,
    // written to word 0, the word of p11's handler.
    FXModulateWet(args, {11, 22, 23, 0, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 90, 91);
    FXShiftAddressPair(image, dspSlot, 92, 93);
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    // Uses the same parameter and words as the Wet/Dry handler and the modulation step.
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",        u8,  4,  6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<1, 2>));
FX_PARAM(p1,  "LFO Shape:",           s16, 4,  7, 8,  -100, 100,   -50,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<3>);
FX_PARAM(p2,  "LFO Phase [degree]:",  s16, 5,  7, 6,  -18,  18,    9,    3, 0x8022, FXTextFunc(FXFormatDegrees), HandleLfoPhase);
FX_PARAM(p3,  "LFO Frequency [Hz]:",  u16, 6,  5, 8,  1,    230,   35,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p4,  "Src:",                 u16, 7,  5, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// The range of -115 to 115 still fits a signed eight-bit field, which holds -128 to 127.
FX_PARAM(p5,  "Amt:",                 s16, 8,  3, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p6,  "MIDI Sync:",           u8,  9,  3, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p7,  "BPM:",                 u32, 9,  4, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p8,  "Base Note:",           u16, 11, 3, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
// Six bits are needed because 32 itself is a legal value and five bits end at 31.
FX_PARAM(p9,  "Times:",               u16, 11, 7, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
// Stored at bit 144, after p16, although its index lies between Times and Manual.
FX_PARAM(p10, "Src:",                 u8,  18, 0, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p11, "Manual:",              u16, 12, 5, 7,  0,    100,   90,   3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<0>);
FX_PARAM(p12, "Depth:",               u16, 13, 4, 7,  0,    100,   30,   3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p13, "Src:",                 u16, 14, 3, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p14, "Amt:",                 s16, 15, 1, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// Signed, so word 7 goes negative for negative resonance; the default 40 is 40 percent of full
// scale.
FX_PARAM(p15, "Resonance:",           s16, 16, 1, 8,  -100, 100,   40,   3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<7>);
FX_PARAM(p16, "High Damp [%]:",       u16, 17, 1, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<8>);
FX_PARAM(p17, "Wet/Dry:",             s16, 0,  1, 8,  -100, 100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p18, "Src:",                 u16, 1,  1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p19, "Amt:",                 s16, 1,  7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p20, "LFO Type:",            u16, 3,  6, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
// Writes word 20, the last of the 21 initial words.
FX_PARAM(p21, "CmnLFO Offset [deg]:", s16, 4,  0, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 20>));
// Belongs to Manual (p11) in spite of the distance between their indices: Modulate pairs them by
// number.
FX_PARAM(p22, "Src:",                 u16, 18, 1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p23, "Amt:",                 s16, 18, 7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23
};
// clang-format on
constexpr int32_t kInitialWords[21] = {};  // the DSP program's own values

}  // namespace

// The 17 repeats kWetDry and has to follow it if the parameter moves.
FX_EFFECT(StereoPhaser, "Stereo Phaser", kParams, kInitialWords, 17, Setup, Modulate, Level);
