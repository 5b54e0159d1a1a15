// "Pitch Shift Mod." (effect type 52): pitch modulated by a free or tempo-synced
// LFO; parameter 9 is its host-tempo flag. The pitch and its depth are cent
// coefficients of the detune table; Pan spreads the shifted signal over
// three pairs of wet and direct words.
#include <cstdlib>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDetunePitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Names ending in Word are coefficient words of the slot; kPitch, kDepth, kDepthSource,
// kDepthAmount and kWetDry are positions in kParams. The two number ranges overlap: 14 is both the
// Wet/Dry parameter and the wet word, so they must not be swapped. Reordering kParams means
// changing the positions here too.
constexpr int32_t kPitch = 0;
constexpr int32_t kDepth = 10;
constexpr int32_t kDepthSource = 11;
constexpr int32_t kDepthAmount = 12;
constexpr int32_t kWetDry = 14;
constexpr int32_t kPitchWord = 1;
constexpr int32_t kPitchStepWord = 2;
constexpr int32_t kPitchStep = 1024;
constexpr int32_t kDepthWord = 4;
constexpr int32_t kWetWord = 14;
constexpr int32_t kDryWord = 15;
constexpr int32_t kHalf24 = 0x3fffff;

// One wiring serves the free-rate, sync, BPM, note and times handlers as well as Modulate, so an
// edit and a modulation event work on the same LFO description.
constexpr FXLfoWiring kLfo = {3, 2, 4, 3, 5, 6, 7, 8, 9, &FXTempoPitchShiftMod, false, -1, 0, true};

// Count at bits 8-12 of entry 0's lower part, address entry 1 (the LFO at
// word 3, the common offset at 31), selector entry 2.
constexpr FXLfoTypePatch kLfoTypePatch = {-1, 1, 2, 3, 31, 0x19, 0x01, {0, 65, 66}, nullptr};

// Takes the absolute target in cents, not the depth alone, and returns the distance between two
// table coefficients. When the target equals the pitch the lookups cancel and the word is 0.
int32_t DepthWord(int32_t cents, int32_t pitch)
{
    return FXPitchModCents(cents) - FXPitchModCents(pitch);
}

int32_t HandlePitch(int32_t command, FXParamHandlerArgs& args)
{
    // Two separate batches: the pitch coefficient first, then the fixed step. Without an image
    // nothing is written, yet the default handler still runs.
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteBatches(
            *args.image, args.dspSlot,
            {{{kPitchWord, FXPitchModCents(args.value)}}, {{kPitchStepWord, kPitchStep}}});
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    // The edited depth is relative, so the current pitch is added to form the target: pitch -5 and
    // depth -5 give the coefficient of -10 minus that of -5. With both parameters at the same end
    // the target reaches -200 or 200 cents.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(
            args.dspSlot, kDepthWord,
            DepthWord(args.value + FXCurrentValue(args, kPitch), FXCurrentValue(args, kPitch)));
    return FXDefaultParamHandler(command, args);
}

// The wet curve of a pan position x (-200..200) in the 24-bit scale.
int32_t PanWet(int32_t x)
{
    // The sign is set aside here and put back on return, so the curve is odd about 0. HandlePan
    // itself uses only 0 to 100.
    const int64_t m = std::abs(x);
    // Steep up to 49, flatter from 50: 49 gives 147/200 of full scale, 50 gives 150/200 and 100
    // gives all of it. Multiplying in 64 bits before dividing keeps the precision and leaves room
    // for the product.
    const int64_t w = (m <= 49 ? 3 * m * FXFullScale24 : (m + 100) * FXFullScale24) / 200;
    return static_cast<int32_t>(x < 0 ? -w : w);
}

int32_t HandlePan(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        // The two ranges overlap at v = 50, where both curves are computed. There word 10 comes
        // out as 0 and word 12 as half of full scale, matching the constants used beyond the
        // middle, so neither wet word jumps.
        const bool right = v > 49;
        const bool left = v < 51;
        // All six words go out in one batch. For v = 25, word 8 is PanWet(75), or 175/200 of full
        // scale, words 10 and 11 rest at 0 and kHalf24, and word 12 is PanWet(50) / 2, or 75/200.
        FXWriteBatches(*args.image, args.dspSlot,
                       {{{8, PanWet(100 - v)},
                         {9, FXCalcPanGain(100 - v)},
                         {10, right ? PanWet(2 * v - 100) / 2 : 0},
                         {11, right ? FXCalcPanGain(2 * v - 100) / 2 : kHalf24},
                         {12, left ? PanWet(2 * v) / 2 : kHalf24},
                         {13, left ? FXCalcPanGain(2 * v) / 2 : 0}}});
    }
    return FXDefaultParamHandler(command, args);
}

void FormatPan(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Only the ends get letters. Between them the value comes first and its complement to 100
    // second, padded to three places, so 25 reads "25: 75".
    if (value == 0)
        out.SetText("L");
    else if (value == 100)
        out.SetText("R");
    else
        out.Printf("%d:%3d", static_cast<int>(value), static_cast<int>(100 - value));
}

void FormatWaveform(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Triangle" : "Square");
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {92, 94});
    // This address depends on the slot, so it is worked out here and cannot be one of the constant
    // initial words.
    image.SetCoef(dspSlot, 19, FXSlotAddress(dspSlot, 0));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    // Rate and Wet/Dry are served before the depth, because the depth part returns early when the
    // event's source is not its own. One source may drive all three.
    FXModulateLfoWiredRate(args, kLfo);
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 15, 16,
                     kWetWord, kDryWord, false);
    if (args.source != FXGetParamValue(args.unit, kDepthSource)) return;
    // The amount is scaled by the event value in hundredths, truncated toward zero, then added to
    // depth and pitch: amount 50, value 64, depth 20 and pitch -5 give 32 + 20 - 5 = 47 cents. The
    // word is then the coefficient of 47 minus that of -5.
    const int32_t pitch = FXGetParamValue(args.unit, kPitch);
    const int32_t cents = FXGetParamValue(args.unit, kDepthAmount) * args.value / 100 +
                          FXGetParamValue(args.unit, kDepth) + pitch;
    args.image->SetCoef(args.dspSlot, kDepthWord, DepthWord(cents, pitch));
}

// clang-format off
//       name  label                      type byte sh wd    min    max    def  ln flags text                                  handler
FX_PARAM(p0,   "Pitch Shift [cents]:",    s16, 3,  5, 8,   -100,   100,    -5, 3, 0x8022, FXTextFormat("%+d"),                 HandlePitch);
FX_PARAM(p1,   "LFO Waveform:",           u8,  4,  5, 1,      0,     1,     1, 0, 0x8020, FXTextFunc(FormatWaveform),          (FXSwitchPairHandler<5, 6>));
FX_PARAM(p2,   "LFO Frequency [Hz]:",     u16, 5,  6, 8,      1,   230,    50, 5, 0x8026, FXTextFunc(FXFormatLfoFreq),         FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p3,   "Src:",                    u16, 6,  6, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),       FXDefaultParamHandler);
FX_PARAM(p4,   "Amt:",                    s16, 7,  4, 8,   -115,   115,     0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount),       FXHandleLfoRateAmount);
FX_PARAM(p5,   "MIDI Sync:",              u8,  8,  4, 1,      0,     1,     0, 0, 0x8020, FXTextFunc(FXFormatOnOff),           FXLfoSyncModeHandler<kLfo>);
// Fifteen bits reach 32767, enough for the maximum of 30000.
FX_PARAM(p6,   "BPM:",                    u32, 8,  5, 15,   3999, 30000,  3999, 6, 0x8026, FXTextFunc(FXFormatBPM),             FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p7,   "Base Note:",              u16, 10, 4, 4,      0,     9,     6, 3, 0x8020, FXTextFunc(FXFormatBaseNote),        FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p8,   "Times:",                  u16, 11, 0, 6,      1,    32,     1, 2, 0x8022, FXTextFunc(FXFormatTimes),           FXLfoTimesHandler<kLfo>);
FX_PARAM(p9,   "Src:",                    u8,  15, 3, 1,      0,     1,     0, 0, 0xc020, FXTextNoFormat(),                    FXDefaultParamHandler);
FX_PARAM(p10,  "Depth:",                  s16, 11, 6, 8,   -100,   100,    -5, 3, 0x8022, FXTextFormat("%+d"),                 HandleDepth);
FX_PARAM(p11,  "Src:",                    u16, 12, 6, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),       FXDefaultParamHandler);
FX_PARAM(p12,  "Amt:",                    s16, 13, 4, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p13,  "Pan:",                    u16, 14, 4, 7,      0,   100,     0, 3, 0x8022, FXTextFunc(FormatPan),               HandlePan);
// Modulate and the effect's level callback name the same two words, so all three places must
// change together.
FX_PARAM(p14,  "Wet/Dry:",                u16, 0,  1, 7,      0,   100,   100, 3, 0x8022, FXTextFunc(FXFormatWetDry),          (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p15,  "Src:",                    u16, 1,  0, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),       FXDefaultParamHandler);
FX_PARAM(p16,  "Amt:",                    s16, 1,  6, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
// This row and the next fill the gap between waveform and frequency: the type takes bits 38 and 39
// of the block, the offset bits 40 to 45, and p2 begins at bit 46. Widening either would overlap a
// neighbour.
FX_PARAM(p17,  "LFO Type:",               u16, 4,  6, 2,      0,     2,     0, 0, 0x8020, FXTextFunc(FXFormatLfoType),         (FXLowCountLfoTypeHandler<kLfoTypePatch, 0>));
FX_PARAM(p18,  "CmnLFO Offset [deg]:",    s16, 5,  0, 6,    -18,    18,     0, 3, 0x8022, FXTextFunc(FXFormatDegrees),         (FXWordHandler<FXHandleLfoOffset, 31>));
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8, &p9,
                                          &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18};
// The highest index is 31, the word that p18 writes.
constexpr int32_t kInitialWords[32] = {};  // the DSP program's own values

}  // namespace

// The literal 14 is the position of Wet/Dry in kParams and has to agree with kWetDry.
FX_EFFECT(PitchShiftMod, "Pitch Shift Mod.", kParams, kInitialWords, 14, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
