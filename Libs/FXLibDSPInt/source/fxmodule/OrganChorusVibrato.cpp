// "Organ Vib/Chorus", effect type 53: a scanner-style vibrato and chorus,
// either one of six presets (which a modulation source can step through) or
// a custom mix, depth and speed.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXBipolarSource.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"

namespace {

// Turns the parameters of one effect slot into coefficient words of its DSP image. Control Mode
// splits the work: in preset mode one number chooses mix and depth while the speed stays fixed,
// and in custom mode three knobs set them separately. The parameter handlers and the modulation
// callback share the same writers, WriteMix, WriteDepth and WritePreset, so a knob move and a
// modulation step write the same words. Handlers of the inactive mode write nothing to the image,
// and HandleControlMode catches up from the stored values when the mode changes.
constexpr int32_t kControlMode = 1;
// These indexes are positions in kParams, as are the bare numbers in Modulate, so inserting or
// reordering a parameter means changing both. kSpeedWord is different: it numbers a coefficient
// word.
constexpr int32_t kPresetType = 2;
constexpr int32_t kCustomMix = 5;
constexpr int32_t kCustomDepth = 8;
constexpr int32_t kCustomSpeed = 11;
constexpr int32_t kSpeedWord = 4;
constexpr int32_t kPresetSpeed = 627048;
constexpr int32_t kPresetCount = 6;

const char* const kPresetNames[kPresetCount] = {"V1", "C1", "V2", "C2", "V3", "C3"};

void FormatControlMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Preset" : "Custom");
}

void FormatPresetType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kPresetNames);
}

void FormatCustomMix(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // The ends get names and the values between show chorus share first, then vibrato share, so 30
    // reads "30: 70".
    if (value == 0)
        out.SetText("Vibrato");
    else if (value == 100)
        out.SetText("Chorus");
    else
        out.Printf("%d:%3d", static_cast<int>(value), static_cast<int>(100 - value));
}

// Mix m from 0 (vibrato) to 100 (chorus): words 2 and 3.
void WriteMix(FXCoefImage& image, int16_t dspSlot, int32_t m)
{
    // The 64-bit copy keeps the products from overflowing, since 100 x 0x63333332 does not fit in
    // 32 bits. Word 2 falls from FXFullScale at m = 0 to 0x63333332 at m = 100, while word 3
    // follows m as a percentage.
    const int64_t v = m;
    image.SetCoef(dspSlot, 2,
                  static_cast<int32_t>(((100 - v) * FXFullScale + v * 0x63333332) / 100));
    image.SetCoef(dspSlot, 3, FXPercentQ31(m));
}

// The depth rows at 0, 25, 50, 75 and 100 (words 6, 7, 5), interpolated.
constexpr int32_t kDepthRows[5][3] = {
    {0, 0, 0},
    {-503316, -251658, 10},
    {-671088, -377487, 20},
    {-1006632, -754974, 38},
    {-1342177, -1258291, 60},
};

// Columns 0, 1 and 2 of the table go to words 6, 7 and 5 in that order. Depths outside 0..100 take
// the end rows.
void WriteDepth(FXCoefImage& image, int16_t dspSlot, int32_t d)
{
    int32_t values[3];
    for (int32_t c = 0; c < 3; ++c) {
        if (d <= 0)
            values[c] = 0;
        else if (d >= 100)
            values[c] = kDepthRows[4][c];
        else {
            // Here d is 1..99, so i is at most 3 and row i + 1 exists. For d = 60, i = 2 and f =
            // 10: word 5 becomes 20 + 18 x 10 / 25 = 27 and word 6 becomes -671088 - 134217 =
            // -805305. Multiplying before dividing keeps the fraction.
            const int32_t i = d / 25;
            const int32_t f = d % 25;
            values[c] = kDepthRows[i][c] + (kDepthRows[i + 1][c] - kDepthRows[i][c]) * f / 25;
        }
    }
    image.SetCoef(dspSlot, 6, values[0]);
    image.SetCoef(dspSlot, 7, values[1]);
    image.SetCoef(dspSlot, 5, values[2]);
}

// Presets "V1" .. "C3": vibrato or chorus at depths 25, 50 and 75.
void WritePreset(FXCoefImage& image, int16_t dspSlot, int32_t preset)
{
    // A number outside the table falls back to "V1". Even numbers are vibrato and odd ones chorus,
    // and each pair shares a depth: 3 ("C2") gives mix 100 and depth (3 / 2 + 1) x 25 = 50.
    const int32_t p = preset < 0 || preset >= kPresetCount ? 0 : preset;
    WriteMix(image, dspSlot, p % 2 == 0 ? 0 : 100);
    WriteDepth(image, dspSlot, (p / 2 + 1) * 25);
}

bool IsCustom(const FXParamHandlerArgs& args) { return FXCurrentValue(args, kControlMode) == 1; }

int32_t HandleControlMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        // The new mode is taken from args.value. Both branches write mix, depth and speed, because
        // the knobs of the other mode may have moved without touching the image.
        if (args.value == 1) {
            WriteMix(image, args.dspSlot, FXGetParamValue(args.unit, kCustomMix));
            WriteDepth(image, args.dspSlot, FXGetParamValue(args.unit, kCustomDepth));
            FXWriteLfoFreqCoefQ8(image, args.dspSlot, FXGetParamValue(args.unit, kCustomSpeed),
                                 kSpeedWord);
        } else {
            image.SetCoef(args.dspSlot, kSpeedWord, kPresetSpeed);
            WritePreset(image, args.dspSlot, FXGetParamValue(args.unit, kPresetType));
        }
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePresetType(int32_t command, FXParamHandlerArgs& args)
{
    // The speed word needs no write here, as it was set on entering preset mode and only custom
    // mode changes it.
    if (command == FXCmdApply && args.image != nullptr && !IsCustom(args))
        WritePreset(*args.image, args.dspSlot, args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleCustomMix(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && IsCustom(args))
        WriteMix(*args.image, args.dspSlot, args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleCustomDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && IsCustom(args))
        WriteDepth(*args.image, args.dspSlot, args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleCustomSpeed(int32_t command, FXParamHandlerArgs& args)
{
    // Typed text is converted to a speed index in either mode and returns before the default
    // handler.
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text));
    if (command == FXCmdApply && args.image != nullptr && IsCustom(args))
        FXWriteLfoFreqCoefQ8(*args.image, args.dspSlot, args.value, kSpeedWord);
    return FXDefaultParamHandler(command, args);
}

// The preset step of a modulation value x with the amount a (-5..5): a
// bipolar source spreads its range over -n..n, another source over 0..n.
int32_t PresetStep(int32_t source, int32_t x, int32_t a)
{
    // For a = 2, a source that is not bipolar gives step 0 up to x = 42, 1 from 43 and 2 from 85.
    // A bipolar source at x = 0 gives 127 x 5 / 254 - 2 = 0, so its centre leaves the preset
    // alone.
    const int32_t n = a < 0 ? -a : a;
    int32_t step =
        FXIsBipolarSource(source) ? (x + 127) * (2 * n + 1) / 254 - n : x * (n + 1) / 127;
    if (a < 0) step = -step;
    // At x = 127 both formulas reach n + 1, which the clamp brings back to n. It also holds the
    // step at 0 when the amount is 0.
    return std::clamp(step, -n, n);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&args](int32_t p) { return FXGetParamValue(args.unit, p); };
    // The three custom tests are independent, so one source can drive mix, depth and speed at
    // once. Mix, depth and preset start from the stored knob value, so repeated calls do not add
    // up.
    if (param(kControlMode) == 1) {
        if (args.source == param(6))
            WriteMix(image, args.dspSlot,
                     FXModulatedValue(param(kCustomMix), args.value, param(7), 0, 100));
        if (args.source == param(9))
            WriteDepth(image, args.dspSlot,
                       FXModulatedValue(param(kCustomDepth), args.value, param(10), 0, 100));
        if (args.source == param(12))
            FXModulateRateCoef(image, args.dspSlot, args.unit, args.value, kCustomSpeed, 13,
                               kSpeedWord);
    } else if (args.source == param(3)) {
        const int32_t step = PresetStep(args.source, args.value, param(4));
        // Presets wrap around at both ends. Adding kPresetCount keeps the sum positive before the
        // remainder: preset 1 with step -3 gives 4, "V3".
        WritePreset(image, args.dspSlot, (param(kPresetType) + step + kPresetCount) % kPresetCount);
    }
    // Wet/Dry modulation runs in both modes, with parameters 14 to 16 and word 1.
    FXModulateWet(args, {14, 15, 16, 1, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    // This word depends on the slot, so it cannot come from the constant kInitialWords.
    image.SetCoef(dspSlot, 20, FXSlotAddress(dspSlot, 0));
    FXLowerProgramEntries(image, dspSlot, {68});
    FXShiftAddressPair(image, dspSlot, 69, 71);
}

//       name label            type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Input Trim:",   u16, 2,  6, 7, 0,    100, 100, 3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<0>);
// The packed fields adjoin without gaps, starting with Wet/Dry at byte 0. This one sits at bit 3 x
// 8 + 5 = 29, right after the trim, so widening a field moves those behind it.
FX_PARAM(p1,  "Control Mode:", u16, 3,  5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FormatControlMode), HandleControlMode);
FX_PARAM(p2,  "Preset Type:",  u16, 3,  6, 3, 0,    5,   0,   3, 0x8022, FXTextFunc(FormatPresetType), HandlePresetType);
FX_PARAM(p3,  "Src:",          u16, 4,  1, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// The limit of 5 stays below kPresetCount, which the wrap in Modulate relies on.
FX_PARAM(p4,  "Amt:",          s16, 4,  7, 4, -5,   5,   0,   1, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p5,  "Custom Mix:",   u16, 5,  3, 7, 0,    100, 0,   3, 0x8022, FXTextFunc(FormatCustomMix), HandleCustomMix);
FX_PARAM(p6,  "Src:",          u16, 6,  2, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7,  "Amt:",          s16, 7,  0, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// With the default mix of 0, the default depth of 25 gives the same mix and depth words as preset
// "V1".
FX_PARAM(p8,  "Custom Depth:", u16, 8,  0, 7, 0,    100, 25,  3, 0x8022, FXTextFormat("%d"), HandleCustomDepth);
FX_PARAM(p9,  "Src:",          u16, 8,  7, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:",          s16, 9,  5, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p11, "Custom Speed:", u16, 10, 5, 8, 1,    230, 180, 3, 0x8026, FXTextFunc(FXFormatLfoFreq), HandleCustomSpeed);
FX_PARAM(p12, "Src:",          u16, 11, 5, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p13, "Amt:",          s16, 12, 3, 8, -115, 115, 0,   5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandleLfoRateAmount);
FX_PARAM(p14, "Wet/Dry:",      u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<1>);
FX_PARAM(p15, "Src:",          u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p16, "Amt:",          s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
constexpr int32_t kInitialWords[28] = {};  // the DSP program's own values

}  // namespace

// Index 14 and word 1 of Wet/Dry recur in p14's handler, in Modulate and here, and must change
// together.
FX_EFFECT(OrganChorusVibrato, "Organ Vib/Chorus", kParams, kInitialWords, 14, Setup, Modulate,
          (FXWetLevelCallback<14, 1>));
