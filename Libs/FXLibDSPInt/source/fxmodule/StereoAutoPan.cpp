// "Stereo Auto Pan", effect type 46: an auto-panner with a tempo-synced LFO
// (full rate form). Parameter 10 is the hidden follow-host-tempo flag that
// the MIDI Sync and BPM handlers set.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// The LFO in the full rate form at word 4.
constexpr FXLfoWiring kLfo = {4,     3,  5, 4,   6, 7, 8, 9, 10, &FXTempoStereoAutoPan,
                              false, -1, 0, true};

// The phase (-18..18, 10-degree steps) as a Q31 fraction of 180 degrees,
// offset by half a turn.
int32_t HandlePhase(int32_t command, FXParamHandlerArgs& args)
{
    // Typed degrees arrive in thousandths, so "90" becomes 90000 and gives step 9; a partial step
    // is cut off, and "95" gives 9 too.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 10000;
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) {
        // The product needs 64 bits, and so does the result for negative phases. Step 18 ends just
        // below zero, step 0 at -2^31 and the default step 9 near -2^30.
        const int64_t w = int64_t{args.value} * FXFullScale / 18 - 0x80000000LL;
        // Going through uint32_t wraps the phase round the circle instead of saturating it: step
        // -9 comes to about -3 x 2^30, below the 32-bit range, and wraps to about +2^30.
        args.image->SetCoef(args.dspSlot, 3, static_cast<int32_t>(static_cast<uint32_t>(w)));
    }
    return 0;
}

// The 4 is the LFO word also given in kLfo, and the 15 is the word that CmnLFO Offset writes, so
// these must change together. The count entry is not part of this patch: it goes to the handler
// separately, and the final nullptr means that no extra entry is patched.
constexpr FXLfoTypePatch kLfoType = {-1, 13, 14, 4, 15, 25, 1, {0, 65, 66}, nullptr};
constexpr int32_t kLfoTypeCountEntry = 12;

// The count sits in the lower part of its entry.
constexpr auto HandleLfoType = FXLowCountLfoTypeHandler<kLfoType, kLfoTypeCountEntry>;

// Modulation covers three targets: the LFO rate through the kLfo wiring, the depth in word 5, and
// the wet/dry balance in words 7 and 8. Nothing is written while the unit is off.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateLfoWiredRate(args, kLfo);
    FXModulateWet(args, {11, 12, 13, 5, -1, false});
    // Wet/dry takes two words here, unlike the depth with its -1. The pair 7 and 8 must match the
    // handler of p14 and the call in Level, or the three would drive different words.
    FXModulateWet(args, {14, 15, 16, 7, 8, false});
}

// The entry numbers 74 and 87 are positions in this effect's DSP program and hold only for that
// program.
void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {74, 87}); }

// The callback receives no parameter value, so the helper is given the unit and parameter number
// 14, along with the on/off state.
void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetDryLinear(image, dspSlot, unit, 14, 7, 8, on);
}

//       name label                   type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Waveform:",        u8,  3,  5, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<1, 0>));
FX_PARAM(p1,  "LFO Shape:",           s16, 3,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<2>);
FX_PARAM(p2,  "LFO Phase [degree]:",  s16, 4,  6, 6,  -18,  18,    9,    3, 0x8022, FXTextFunc(FXFormatDegrees), HandlePhase);
// The stored layout does not follow the table: LFO Type and CmnLFO Offset, listed last, occupy
// byte 5, between the phase and this frequency. The position of a field therefore cannot be worked
// out from its row.
FX_PARAM(p3,  "LFO Frequency [Hz]:",  u16, 6,  4, 8,  1,    230,   50,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p4,  "Src:",                 u16, 7,  4, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",                 s16, 8,  2, 8,  -115, 115,   0,    5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p6,  "MIDI Sync:",           u16, 9,  2, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
// Fifteen bits starting at shift 3 reach across 18 bits, which is why this field is read as u32
// where its neighbours manage with u16.
FX_PARAM(p7,  "BPM:",                 u32, 9,  3, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p8,  "Base Note:",           u16, 11, 2, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p9,  "Times:",               u16, 11, 6, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
// This row has no text format, and kLfo refers to it by its index 10, so it must keep its place in
// kParams even though it is not a real Src.
FX_PARAM(p10, "Src:",                 u8,  15, 1, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p11, "Depth:",               u16, 12, 4, 7,  0,    100,   100,  3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<5>);
FX_PARAM(p12, "Src:",                 u16, 13, 3, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p13, "Amt:",                 s16, 14, 1, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p14, "Wet/Dry:",             u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDryLinear, 7, 8>));
FX_PARAM(p15, "Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p16, "Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p17, "LFO Type:",            u16, 5,  4, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
// Word 15 is the last of the sixteen in kInitialWords, so a handler using a higher word would need
// that array to grow.
FX_PARAM(p18, "CmnLFO Offset [deg]:", s16, 5,  6, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 15>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18
};
// clang-format on
constexpr int32_t kInitialWords[16] = {};  // the DSP program's own values

}  // namespace

// The 14 is the position of Wet/Dry in kParams, the same number that Modulate and Level use.
FX_EFFECT(StereoAutoPan, "Stereo Auto Pan", kParams, kInitialWords, 14, Setup, Modulate, Level);
