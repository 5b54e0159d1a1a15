// "St. Vintage Wah" (effect type 11): a vintage wah with preset or custom
// frequency and resonance ranges, swept by envelope, pedal or LFO.
// Parameter 27 (no label) is the hidden follow-host-tempo flag; the MIDI Sync
// and BPM handlers set it and clear it again unless the sweep is the LFO.
#include <cmath>
#include <utility>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXTempoSync.h"
#include "Libs/FXLibDSPInt/FXWah.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// Maps the settings of a wah onto coefficient words: a start and a span for frequency and
// resonance, a one-of-three sweep selector, and the response, LFO and level words. Handlers write
// these on FXCmdApply, then pass the command to a shared handler. Words that depend on several
// parameters are rebuilt as a whole whenever one of those changes, reading the others through
// FXCurrentValue. Modulate later overwrites the pedal, rate, mix and output words from live
// sources, choosing pedal or LFO by the sweep mode. The constants up to kFollowHost are indices
// into kParams.
constexpr int32_t kMode = 0;
constexpr int32_t kFreqBottom = 1;
constexpr int32_t kFreqTop = 2;
constexpr int32_t kResoBottom = 3;
constexpr int32_t kResoTop = 4;
constexpr int32_t kInvert = 6;
constexpr int32_t kSweepMode = 7;
constexpr int32_t kPedalSource = 9;
constexpr int32_t kResponse = 10;
constexpr int32_t kFrequency = 14;
constexpr int32_t kLfoSource = 15;
constexpr int32_t kAmount = 16;
constexpr int32_t kSync = 17;
constexpr int32_t kBPM = 18;
constexpr int32_t kBaseNote = 19;
constexpr int32_t kTimes = 20;
constexpr int32_t kOutputLevel = 21;
constexpr int32_t kWetDry = 24;
constexpr int32_t kFollowHost = 27;
// A value of the sweep mode parameter, not an index; it must match the position of "LFO" in
// kSweepModeNames.
constexpr int32_t kSweepLfo = 2;

// From here on the numbers are coefficient words, a separate numbering from the parameters:
// kRateWord and kAmount are both 16 but unrelated.
constexpr int32_t kWetWord = 1;
constexpr int32_t kDryWord = 2;
constexpr int32_t kOutputWord = 3;
constexpr int32_t kResponseWord = 13;
constexpr int32_t kPedalWord = 15;
constexpr int32_t kRateWord = 16;
constexpr int32_t kHalfScale = 0x40000000;

// The LFO sweep's rate in the short form; it follows the host tempo only
// while the sweep is the LFO.
constexpr FXLfoWiring kLfo = {
    kRateWord, kFrequency, kAmount,   kLfoSource,  kSync,
    kBPM,      kBaseNote,  kTimes,    kFollowHost, &FXTempoStereoVintageWah,
    true,      kSweepMode, kSweepLfo, false};

// The preset ranges: frequency bottom and top, resonance bottom and top.
constexpr int32_t kPresetL = 2142114937;
constexpr int32_t kPresetH = 2091649072;
constexpr int32_t kPresetF = 2128156294;
constexpr int32_t kPresetG = 1873679482;
constexpr int64_t kRangeScale = 0x7ffffaf6;

// The product needs 64 bits, since 20000 times the scale is far beyond 32. Callers keep a between
// 0 and c, so the quotient never exceeds kRangeScale and fits the cast.
int32_t K(int64_t a, int64_t c) { return static_cast<int32_t>(a * kRangeScale / c); }

// Words 4 and 6 the frequency start and span, 5 and 7 the resonance start
// and span; inverted, the sweep runs from the top down.
int32_t HandleRange(int32_t command, FXParamHandlerArgs& args)
{
    // Serves the mode, the four custom values and the invert switch. Each of them can affect every
    // one of the four words, so all are recomputed on any edit.
    if (command == FXCmdApply && args.image != nullptr) {
        int32_t l = kPresetL, h = kPresetH, f = kPresetF, g = kPresetG;
        if (FXCurrentValue(args, kMode) == 1) {
            const int64_t b = FXCurrentValue(args, kFreqBottom);
            const int64_t t = FXCurrentValue(args, kFreqTop);
            const int64_t rb = FXCurrentValue(args, kResoBottom);
            const int64_t rt = FXCurrentValue(args, kResoTop);
            // The frequency coefficient falls as the setting rises: 0 gives the full scale, 100
            // gives half of it, and the default top of 36 gives 18704/20000 of it, 2008325501.
            l = K(20000 - b * b, 20000);
            h = K(20000 - t * t, 20000);
            // Resonance rises along a curve that flattens towards 100: the default 90 gives 90 *
            // 110 = 9900, or 0.99 of the scale, and 67 gives 67 * 133 = 8911, or 0.8911.
            f = K(rb * (200 - rb), 10000);
            g = K(rt * (200 - rt), 10000);
        }
        // The ends must be swapped before the spans are taken, so that start and span both turn
        // round. The preset frequency span is -50465865 from kPresetL; inverted it is +50465865
        // from kPresetH.
        if (FXCurrentValue(args, kInvert) != 0) {
            std::swap(l, h);
            std::swap(f, g);
        }
        FXCoefImage& image = *args.image;
        image.SetCoef(args.dspSlot, 4, l);
        // Both ends are zero or positive, so neither difference can overflow.
        image.SetCoef(args.dspSlot, 6, h - l);
        image.SetCoef(args.dspSlot, 5, f);
        image.SetCoef(args.dspSlot, 7, g - f);
    }
    return FXDefaultParamHandler(command, args);
}

// The response word R(r, m) in double precision.
int32_t ResponseWord(int32_t r, int32_t mode)
{
    // The sum is truncated before it is subtracted from the full scale. In Auto, r = 75 gives
    // about 2457600 after the division, plus 65536, so the word lies 2523136 below full scale; r =
    // 0 leaves it 65536 below.
    double x;
    if (mode == 0)
        x = r * 3276799.998474121;
    else
        x = r < 50 ? r * 6553600.668036882 : (r - 40) * 3276799.998474121;
    return FXFullScale - static_cast<int32_t>(std::trunc(x / 100 + 65536.00668036882));
}

int32_t HandleShape(int32_t command, FXParamHandlerArgs& args)
{
    // The floating-point literal makes the product a double; as an integer product, 100 times full
    // scale would overflow. The range -100 to 100 maps to minus and plus full scale.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 12, FXDoubleToS32(args.value * 2147483647.0 / 100));
    return FXDefaultParamHandler(command, args);
}

// Words 8, 9, 10 select Auto, D-mod or LFO.
int32_t HandleSweepMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // Writing all three words in one pass clears the previous choice, so exactly one stays at
        // half scale for modes 0 to 2.
        for (int32_t m = 0; m < 3; ++m)
            args.image->SetCoef(args.dspSlot, 8 + m, m == args.value ? kHalfScale : 0);
        // The response curve depends on the mode, so its word has to follow a mode change. Word 14
        // depends on the response value alone and is left as it is.
        args.image->SetCoef(args.dspSlot, kResponseWord,
                            ResponseWord(FXCurrentValue(args, kResponse), args.value));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleResponse(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        args.image->SetCoef(args.dspSlot, kResponseWord,
                            ResponseWord(v, FXCurrentValue(args, kSweepMode)));
        // Flat below 50, then falling with the square of the distance from 49, so the drop starts
        // gently: 327 at 50, 221052 at the default 75 and 850527 at 100.
        args.image->SetCoef(args.dspSlot, 14,
                            v < 50 ? 0x7ffcffff : 0x7ffcffff - (v - 49) * (v - 49) * 327);
    }
    return FXDefaultParamHandler(command, args);
}

// Count at bits 4-8 of entry 13's upper part, address entry 9, selector
// entry 12.
constexpr FXLfoTypePatch kLfoType = {13, 9, 12, kRateWord, 27, 25, 1, {0, 65, 66}, nullptr};

// Supplies this effect's patch table; the offset word 27 in it has to stay the one the p13 row
// writes.
int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfoType);
}

// Treats anything but 0 as "Custom" while HandleRange tests for 1; the two agree because the
// parameter is limited to 0 and 1.
void FormatMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Preset" : "Custom");
}

void FormatInvert(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Off" : "On");
}

// The order is the stored value: Modulate tests 1 for the pedal and kSweepLfo, 2, for the LFO, and
// HandleSweepMode uses it to pick word 8, 9 or 10.
const char* const kSweepModeNames[] = {"Auto", "D-mod", "LFO"};

void FormatSweepMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kSweepModeNames);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const int32_t mode = FXGetParamValue(args.unit, kSweepMode);
    // The pedal word follows a source only in "D-mod", and the rate only in "LFO"; in "Auto"
    // neither is touched.
    if (mode == 1 && args.source == FXGetParamValue(args.unit, kPedalSource)) {
        FXModulateWahPedal(image, args.dspSlot, args.value, FXGetParamValue(args.unit, kFreqBottom),
                           FXGetParamValue(args.unit, kFreqTop), kPedalWord);
    } else if (mode == kSweepLfo) {
        FXModulateLfoWiredRate(args, kLfo);
    }
    // The mix and the output level are modulated in every sweep mode, after the sweep itself. The
    // -1 stands where a dry word would go, as the output level has just one word.
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 25, 26,
                     kWetWord, kDryWord, false);
    FXModulateWet(args, {kOutputLevel, 22, 23, kOutputWord, -1, false});
}

// Moves the two address pairs to this slot; no coefficient word is written here.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 83, 84);
    FXShiftAddressPair(image, dspSlot, 85, 86);
}

// clang-format off
//        name  label                    type  byte shift width min    max     def    len flags    text                            handler
FX_PARAM(p0,   "Mode:",                 u8,   3,   5,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FormatMode),         HandleRange);
FX_PARAM(p1,   "Custom Freq Bottom:",   u16,  3,   6,    7,    0,     100,    7,     3,  0x8022,  FXTextFormat("%d"),             HandleRange);
FX_PARAM(p2,   "Custom Freq Top:",      u16,  4,   5,    7,    0,     100,    36,    3,  0x8022,  FXTextFormat("%d"),             HandleRange);
FX_PARAM(p3,   "Custom Reso Bottom:",   u16,  5,   4,    7,    0,     100,    90,    3,  0x8022,  FXTextFormat("%d"),             HandleRange);
FX_PARAM(p4,   "Custom Reso Top:",      u16,  6,   3,    7,    0,     100,    67,    3,  0x8022,  FXTextFormat("%d"),             HandleRange);
FX_PARAM(p5,   "Shape:",                s16,  7,   2,    8,    -100,  100,    -100,  3,  0x8022,  FXTextFormat("%+d"),            HandleShape);
FX_PARAM(p6,   "Invert:",               u8,   8,   2,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FormatInvert),       HandleRange);
FX_PARAM(p7,   "Sweep Mode:",           u16,  8,   3,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FormatSweepMode),    HandleSweepMode);
// Writes the same word as the pedal in Modulate, so in "D-mod" the latest of the two writes
// decides the position.
FX_PARAM(p8,   "Manual:",               u16,  8,   5,    7,    0,     100,    20,    3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<kPedalWord>);
FX_PARAM(p9,   "Src:",                  u16,  9,   4,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p10,  "Response:",             u16,  10,  2,    7,    0,     100,    75,    3,  0x8022,  FXTextFormat("%d"),             HandleResponse);
FX_PARAM(p11,  "Envelope Sens:",        u16,  11,  1,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<11>);
FX_PARAM(p12,  "LFO Type:",             u16,  12,  0,    2,    0,     2,      0,     0,  0x8020,  FXTextFunc(FXFormatLfoType),    HandleLfoType);
FX_PARAM(p13,  "CmnLFO Offset [deg]:",  s16,  12,  2,    6,    -18,   18,     0,     3,  0x8022,  FXTextFunc(FXFormatDegrees),    (FXWordHandler<FXHandleLfoOffset, 27>));
FX_PARAM(p14,  "LFO Frequency [Hz]:",   u16,  13,  0,    8,    1,     230,    25,    5,  0x8026,  FXTextFunc(FXFormatLfoFreq),    FXLfoFreeRateHandler<kLfo>);
FX_PARAM(p15,  "Src:",                  u16,  14,  0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p16,  "Amt:",                  s16,  14,  6,    8,    -115,  115,    0,     5,  0x8026,  FXTextFunc(FXFormatLfoAmount),  FXHandleLfoRateAmount);
FX_PARAM(p17,  "MIDI Sync:",            u8,   15,  6,    1,    0,     1,      0,     0,  0x8020,  FXTextFunc(FXFormatOnOff),      FXLfoSyncModeHandler<kLfo>);
// Starts at the last bit of byte 15, so its 15 bits run through byte 17 and need the u32.
FX_PARAM(p18,  "BPM:",                  u32,  15,  7,    15,   3999,  30000,  3999,  6,  0x8026,  FXTextFunc(FXFormatBPM),        FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p19,  "Base Note:",            u16,  17,  6,    4,    0,     9,      6,     3,  0x8020,  FXTextFunc(FXFormatBaseNote),   FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p20,  "Times:",                u16,  18,  2,    6,    1,     32,     1,     2,  0x8022,  FXTextFunc(FXFormatTimes),      FXLfoTimesHandler<kLfo>);
FX_PARAM(p21,  "Output Level:",         u16,  19,  0,    7,    0,     100,    100,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<kOutputWord>);
FX_PARAM(p22,  "Src:",                  u16,  19,  7,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p23,  "Amt:",                  s16,  20,  5,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// Stored at the front, from byte 0, although it is listed late. The table order fixes the indices
// used by the constants above, while byte and shift alone fix the preset layout.
FX_PARAM(p24,  "Wet/Dry:",              u16,  0,   1,    7,    0,     100,    100,   3,  0x8022,  FXTextFunc(FXFormatWetDry),     (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p25,  "Src:",                  u16,  1,   0,    6,    0,     37,     0,     0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p26,  "Amt:",                  s16,  1,   6,    8,    -100,  100,    0,     3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// The flag takes the bit right after p23 and only the default handler; kLfo refers to it by index
// 27, so it has to stay at that place in kParams.
FX_PARAM(p27,  "",                      u8,   21,  5,    1,    0,     1,      0,     0,  0xc020,  FXTextNoFormat(),               FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26, &p27
};
// clang-format on
// The wah's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[28] = {};

}  // namespace

// The level callback gets the same parameter and word pair as the p24 row and Modulate. The 28
// initial words reach up to word 27, the LFO offset.
FX_EFFECT(StereoVintageWah, "St. Vintage Wah", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
