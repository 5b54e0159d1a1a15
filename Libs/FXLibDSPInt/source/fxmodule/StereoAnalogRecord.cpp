// "St. Analog Record" (effect type 17): an analog record's turntable speed,
// flutter, surface noise and clicks, with a pre EQ band.
#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// These constants are positions in kParams, and WriteBand, Modulate and FX_EFFECT find their
// parameters through them. Inserting or reordering a parameter means changing them together with
// the literal indexes in Modulate.
constexpr int32_t kCutoff = 11;
constexpr int32_t kQ = 12;
constexpr int32_t kGain = 13;
constexpr int32_t kWetDry = 14;
constexpr int32_t kBandWord = 11;  // words 11-15
// The coefficient writer takes this grid index while FXBandCutoffHz takes band number 3. Both must
// describe the same cutoff steps, or WriteBand would choose the band type for a different
// frequency than the one it writes.
constexpr int32_t kBand3Grid = 2;
constexpr int32_t kWetWord = 0;

// The words are proportional to the turntable speed, at about 745.6 per RPM: 33 1/3 gives 24855,
// 45 gives 33554 and 78 gives 58161.
constexpr int32_t kSpeedWords[3] = {24855, 33554, 58161};

// The clamp keeps the index inside the three-entry table, so a value above 2 gets the 78 RPM word.
int32_t HandleSpeed(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 5, kSpeedWords[std::clamp(args.value, 0, 2)]);
    return FXDefaultParamHandler(command, args);
}

// Word 6 the flutter depth; words 16 and 17 the mix of the steady and the
// fluttering signal.
int32_t HandleFlutter(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        // d falls from 100 at no flutter to 65 at full flutter. The fraction is cut off, so a
        // flutter of 1 gives 99.65 and already lowers d to 99, while the default 40 gives 86.
        const auto d = static_cast<int64_t>(std::trunc(100 - v * 35 / 100.0));
        FXCoefImage& image = *args.image;
        image.SetCoef(args.dspSlot, 6, static_cast<int32_t>(std::trunc(v * 10737418.24)));
        // The two mix words do not add up to a constant. 0x17ffffd is three times 0x7fffff, so
        // each step of d takes 1/200 of 0x7fffff from word 16 and adds 3/200 to word 17. At
        // flutter 0 they are 0x7fffff and 0; at 40, with d = 86, they are 7801404 and 1761607.
        image.SetCoef(args.dspSlot, 16, static_cast<int32_t>((d + 100) * 0x7fffff / 200));
        image.SetCoef(args.dspSlot, 17, static_cast<int32_t>((100 - d) * 0x17ffffd / 200));
    }
    return FXDefaultParamHandler(command, args);
}

// The word runs against the parameter: density 0 writes 2147483647, 50 writes 1879048191 and 100
// writes 1610612735, so the whole range covers only the top quarter of the positive scale.
int32_t HandleNoiseDensity(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(
            args.dspSlot, 2,
            static_cast<int32_t>(std::trunc(2147483647.0 - args.value / 100.0 * 536870912.0)));
    return FXDefaultParamHandler(command, args);
}

// The percentage is subtracted from full scale, so a higher tone setting writes a smaller word.
int32_t HandleNoiseTone(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 3, FXFullScale - FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

// The product is formed in double, because the value times 2147483647 would overflow 32 bits from
// 2 upwards. A trim of 100 gives exactly 2147483647.
int32_t HandleTrim(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 10, FXDoubleToS32(args.value * 2147483647.0 / 100));
    return FXDefaultParamHandler(command, args);
}

// The pre EQ band: a peaking band at (c + 3) x 100 Hz, Q x 10 = step + 5,
// the gain in half-decibel steps as stored.
void WriteBand(FXParamHandlerArgs& args)
{
    // Each of the three parameters rewrites the whole band, since its five words depend on all of
    // them together. The image is dereferenced without a test, so callers must check it first.
    // With the defaults, c = 9 means 1200 Hz, Q step 20 is passed as 25 (Q 2.5) and gain 30 means
    // +15 dB.
    const int32_t c = FXCurrentValue(args, kCutoff);
    FXWritePEQBandCoefs(*args.image, args.dspSlot, kBandWord, c, kBand3Grid,
                        FXCurrentValue(args, kQ) + 5, FXCurrentValue(args, kGain),
                        FXPEQBandType(FXBandCutoffHz(3, c)), 0);
}

// Typed kilohertz (0.3 to 19.999) or hertz.
int32_t HandleCutoff(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        // In 64 bits: a large negative text saturates to the most negative value.
        const int64_t a = FXParseFixed3(args.text);
        // The parsed number is in thousandths. "1.2" arrives as 1200, lies in the kilohertz window
        // and gives (1200 - 300) / 100 = 9; "1200" arrives as 1200000 and gives (1200000 - 300000)
        // / 100000 = 9 as well. "20" falls just outside the window, counts as 20 Hz and gives -2,
        // which is not limited here.
        return static_cast<int32_t>(a >= 300 && a <= 19999 ? (a - 300) / 100
                                                           : (a - 300000) / 100000);
    }
    if (command == FXCmdApply && args.image != nullptr) WriteBand(args);
    return FXDefaultParamHandler(command, args);
}

// Q and Gain leave the band to the cutoff while the effect loads.
int32_t HandleQ(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseQStep(args);
    if (command == FXCmdApply && args.image != nullptr && args.loading == 0) WriteBand(args);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseHalfDB(args);
    if (command == FXCmdApply && args.image != nullptr && args.loading == 0) WriteBand(args);
    return FXDefaultParamHandler(command, args);
}

void FormatSpeed(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "33 1/3" : value == 1 ? "45" : "78");
}

void FormatCutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatBand3Cutoff(out, value, context);
}

void Modulate(const FXModulationArgs& args)
{
    // A unit that is off must not have its level words rewritten by a moving modulation source.
    if (args.enabled == 0 || args.image == nullptr) return;
    // Each list names the level parameter, its Src, its Amt and the DSP word, with -1 where there
    // is no second word. The word must be the one the parameter's own handler writes: 4 for Noise
    // Level, 9 for Click Level.
    FXModulateWet(args, {4, 5, 6, 4, -1, false});
    FXModulateWet(args, {7, 8, 9, 9, -1, false});
    FXModulateWet(args, {kWetDry, 15, 16, kWetWord, -1, false});
}

// clang-format off
//        name  label                   type  byte shift width min    max   def   len flags    text                            handler
FX_PARAM(p0,   "Speed [RPM]:",         u16,  3,   5,    2,    0,     2,    0,    0,  0x8020,  FXTextFunc(FormatSpeed),        HandleSpeed);
// Counting byte x 8 + shift, the stored fields join up in an order different from the table's:
// Wet/Dry has bits 1-7, its Src 8-13, its Amt 14-21, EQ Trim 22-28, Speed 29-30 and Flutter 31-37.
// Widening a field would make it overlap the next.
FX_PARAM(p1,   "Flutter:",             u16,  3,   7,    7,    0,     100,  40,   3,  0x8022,  FXTextFormat("%d"),             HandleFlutter);
FX_PARAM(p2,   "Noise Density:",       u16,  4,   6,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),             HandleNoiseDensity);
FX_PARAM(p3,   "Noise Tone:",          u16,  5,   5,    7,    0,     100,  80,   3,  0x8022,  FXTextFormat("%d"),             HandleNoiseTone);
FX_PARAM(p4,   "Noise Level:",         u16,  6,   4,    7,    0,     100,  10,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<4>);
FX_PARAM(p5,   "Src:",                 u16,  7,   3,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p6,   "Amt:",                 s16,  8,   1,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
FX_PARAM(p7,   "Click Level:",         u16,  9,   1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<9>);
FX_PARAM(p8,   "Src:",                 u16,  10,  0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p9,   "Amt:",                 s16,  10,  6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
FX_PARAM(p10,  "EQ Trim:",             u16,  2,   6,    7,    0,     100,  80,   3,  0x8022,  FXTextFormat("%d"),             HandleTrim);
// The range 0 to 97 covers 300 Hz to 10 kHz.
FX_PARAM(p11,  "Pre EQ Cutoff [Hz]:",  u16,  11,  6,    7,    0,     97,   9,    5,  0x8026,  FXTextFunc(FormatCutoff),       HandleCutoff);
FX_PARAM(p12,  "Q:",                   u16,  12,  5,    7,    0,     95,   20,   4,  0x8026,  FXTextFunc(FXFormatQ),          HandleQ);
// Seven signed bits hold -64 to 63, enough for -36 to 36, which is -18 to +18 dB.
FX_PARAM(p13,  "Gain [dB]:",           s16,  13,  4,    7,    -36,   36,   30,   4,  0x8026,  FXTextFunc(FXFormatHalfDB),     HandleGain);
FX_PARAM(p14,  "Wet/Dry:",             u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),     FXWetQ31Handler<kWetWord>);
FX_PARAM(p15,  "Src:",                 u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p16,  "Amt:",                 s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
// The record's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[18] = {};

}  // namespace

FX_EFFECT(StereoAnalogRecord, "St. Analog Record", kParams, kInitialWords, kWetDry, nullptr,
          Modulate, (FXWetLevelCallback<kWetDry, kWetWord>));
