// "Stereo Isolator" (effect type 9): three-band isolator with modulated band
// gains.
// Wet/Dry is an unsigned 7-bit field (bits 1-7 of byte 0): an 8-bit signed field
// would run into bit 0 of the Src at byte 1, and every value 0..100 fits in 7 bits.
#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 0;
constexpr int32_t kWetWord = 1;
constexpr int32_t kTrimWord = 0;
constexpr int32_t kMinGain = -60;
constexpr int32_t kMaxGain = 12;

// G(k) = 0x20000000 x 10^(k/20) for k = -59..12 dB, rounded (0x20000000 at 0
// dB, the instrument's 0x7f64f07c at +12 dB); -60 dB is silence.
// clang-format off
const int32_t kGainTable[kMaxGain - kMinGain + 1] = {
    0x00000000, 0x0009310b, 0x000a5028, 0x000b924e, 0x000cfbc3, 0x000e9152,
    0x0010585e, 0x001256f0, 0x001493cf, 0x00171694, 0x0019e7c7, 0x001d10fa,
    0x00209cea, 0x002497a2, 0x00290ea8, 0x002e1127, 0x0033b022, 0x0039feb3,
    0x00411245, 0x004902e3, 0x0051eb85, 0x005bea6f, 0x00672194, 0x0073b70f,
    0x0081d59f, 0x0091ad39, 0x00a373af, 0x00b76563, 0x00cdc614, 0x00e6e1c6,
    0x01030dc5, 0x0122a9c3, 0x01462120, 0x016dec57, 0x019a9295, 0x01ccab86,
    0x0204e158, 0x0243f2fe, 0x028ab6b4, 0x02da1cde, 0x03333333, 0x03972853,
    0x04074fcb, 0x04852698, 0x05125831, 0x05b0c439, 0x066284d6, 0x0729f5da,
    0x0809bcc4, 0x0904d1bd, 0x0a1e89b1, 0x0b5aa19c, 0x0cbd4b40, 0x0e4b3b63,
    0x1009b9cf, 0x11feb33c, 0x1430cd75, 0x16a77deb, 0x196b230c, 0x1c8520b0,
    0x20000000, 0x23e7933f, 0x28491df2, 0x2d3381f0, 0x32b771ee, 0x38e7aa39,
    0x3fd9305b, 0x47a39a83, 0x50615fa7, 0x5a303167, 0x653160eb, 0x718a5017,
    0x7f64f07c,
};
// clang-format on

int32_t Gain(int32_t decibels)
{
    return kGainTable[std::clamp(decibels, kMinGain, kMaxGain) - kMinGain];
}

// One band of a crossover: a second-order Butterworth section (Q = 1/sqrt 2)
// at 48 kHz by the bilinear transform, in double precision; the five words
// b0, b1, b2, -a1, -a2 in Q23, rounded to nearest.
struct Crossover {
    int32_t lowPass[5];
    int32_t highPass[5];
};

int32_t Q23(double c) { return static_cast<int32_t>(std::llround(c * 8388608.0)); }

Crossover DesignCrossover(int32_t hz)
{
    constexpr double kPi = 3.14159265358979323846;
    const double k = std::tan(kPi * hz / 48000.0);
    const double kk = k * k;
    const double norm = 1.0 / (1.0 + std::sqrt(2.0) * k + kk);
    const double a1 = 2.0 * (kk - 1.0) * norm;
    const double a2 = (1.0 - std::sqrt(2.0) * k + kk) * norm;
    const double lp = kk * norm;
    Crossover c{};
    const double low[5] = {lp, 2.0 * lp, lp, -a1, -a2};
    const double high[5] = {norm, -2.0 * norm, norm, -a1, -a2};
    for (int i = 0; i < 5; ++i) {
        c.lowPass[i] = Q23(low[i]);
        c.highPass[i] = Q23(high[i]);
    }
    return c;
}

// The low-pass words from `first`, the high-pass words after them, in one
// batch.
void WriteCrossover(FXParamHandlerArgs& args, int32_t first, int32_t hz)
{
    if (args.image == nullptr) return;
    const Crossover c = DesignCrossover(hz);
    FXCoefImage& image = *args.image;
    image.BeginBatch(false);
    for (int32_t i = 0; i < 5; ++i) {
        image.SetCoef(args.dspSlot, first + i, c.lowPass[i]);
        image.SetCoef(args.dspSlot, first + 5 + i, c.highPass[i]);
    }
    image.EndBatch();
}

int32_t LowMidHz(int32_t step) { return (step + 1) * 100; }
int32_t MidHighHz(int32_t step) { return (step + 2) * 1000; }

int32_t HandleLowMid(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return std::clamp(FXParseScaled(args, 100000) - 1, 0, 4);
    if (command == FXCmdApply) WriteCrossover(args, 5, LowMidHz(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleMidHigh(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return std::clamp(FXParseScaled(args, 1000000) - 2, 0, 4);
    if (command == FXCmdApply) WriteCrossover(args, 15, MidHighHz(args.value));
    return FXDefaultParamHandler(command, args);
}

// The three bands: gain parameter, Src, Amt and gain word.
struct Band {
    int32_t gainParam;
    int32_t sourceParam;
    int32_t amountParam;
    int32_t word;
};
constexpr Band kBands[] = {{6, 7, 8, 2}, {9, 10, 11, 3}, {12, 13, 14, 4}};

int32_t HandleBandGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        for (const Band& band : kBands)
            if (band.gainParam == args.param)
                args.image->SetCoef(args.dspSlot, band.word, Gain(args.value));
    return FXDefaultParamHandler(command, args);
}

void FormatBandGain(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value <= kMinGain)
        out.SetText("-Inf");
    else
        out.Printf("%+d", static_cast<int>(value));
}

void FormatLowMid(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%d", static_cast<int>(LowMidHz(value)));
}

void FormatMidHigh(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%d", static_cast<int>(MidHighHz(value)));
}

// A band's gain moves toward its gain plus the amount in 127 equal steps
// (the step truncated first); below 0 it stops at 0.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    for (const Band& band : kBands) {
        if (args.source != FXGetParamValue(args.unit, band.sourceParam)) continue;
        const int32_t g = FXGetParamValue(args.unit, band.gainParam);
        const int32_t a = FXGetParamValue(args.unit, band.amountParam);
        const int64_t base = Gain(g);
        const int64_t step = (Gain(g + a) - base) / 127;
        const int64_t word = base + args.value * step;
        args.image->SetCoef(args.dspSlot, band.word,
                            static_cast<int32_t>(std::max<int64_t>(word, 0)));
    }
    FXModulateWet(args, {kWetDry, 1, 2, kWetWord, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {51, 101});
}

// clang-format off
//        name  label               type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Wet/Dry:",         u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,   "Src:",             u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",             s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p3,   "Trim:",            u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<kTrimWord>);
FX_PARAM(p4,   "Low/Mid [Hz]:",    u16,  3,   5,    3,    0,     4,    1,    3,  0x8022,  FXTextFunc(FormatLowMid),  HandleLowMid);
FX_PARAM(p5,   "Mid/High [Hz]:",   u16,  4,   0,    3,    0,     4,    1,    4,  0x8022,  FXTextFunc(FormatMidHigh),  HandleMidHigh);
FX_PARAM(p6,   "Low Gain [dB]:",   s16,  4,   3,    7,    -60,   12,   0,    2,  0x8022,  FXTextFunc(FormatBandGain),  HandleBandGain);
FX_PARAM(p7,   "Src:",             u16,  5,   2,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p8,   "Amt:",             s16,  6,   0,    8,    -72,   72,   0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p9,   "Mid Gain [dB]:",   s16,  7,   0,    7,    -60,   12,   0,    2,  0x8022,  FXTextFunc(FormatBandGain),  HandleBandGain);
FX_PARAM(p10,  "Src:",             u16,  7,   7,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p11,  "Amt:",             s16,  8,   5,    8,    -72,   72,   0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p12,  "High Gain [dB]:",  s16,  9,   5,    7,    -60,   12,   0,    2,  0x8022,  FXTextFunc(FormatBandGain),  HandleBandGain);
FX_PARAM(p13,  "Src:",             u16,  10,  4,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p14,  "Amt:",             s16,  11,  2,    8,    -72,   72,   0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2,  &p3,  &p4,  &p5,  &p6, &p7,
                                          &p8, &p9, &p10, &p11, &p12, &p13, &p14};
// The isolator's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[32] = {};

}  // namespace

FX_EFFECT(StereoIsolator, "Stereo Isolator", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
