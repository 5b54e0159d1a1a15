// "O-Verb" (effect type 194): diffusion reverb with input diffusion, size,
// damping, a bass shelf inside the loop, two switchable parametric bands
// and a modulated tail. The loop and shelf are designed in double
// precision.
#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXCrossfadeLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 21;
constexpr int32_t kWetWord = 51;
constexpr int32_t kDryWord = 52;
constexpr int32_t kReverbTime = 14;
constexpr int32_t kCrossover = 17;
constexpr int32_t kBassGain = 18;
constexpr double kPi = 3.14159265358979323846;
constexpr double kFull24 = 8388607.0;
constexpr double kFull31 = 2147483647.0;

// Each word of the size group and its factor, in the order they are
// written (word = Size x factor / 100).
struct SizeFactor {
    int32_t word;
    int32_t factor;
};
// clang-format off
constexpr SizeFactor FXOverbSizeFactors[] = {
    {28, 7199}, {29, 6817}, {30, 5999}, {31, 5087}, {32, 1084}, {33, 1464}, {34, 2904},
    {35, 3999}, {14, 429},  {15, 4797}, {16, 3219}, {17, 3210}, {18, 1719}, {19, 3085},
    {20, 302},  {21, 569},  {22, 5850}, {23, 4311}, {24, 3405}, {25, 195},  {26, 1981},
    {27, 540}};
// clang-format on

// The loop feedback of a Reverb Time: 0.01 .. 0.99.
double LoopFeedback(int32_t reverbTime) { return reverbTime * 0.98 / 100 + 0.01; }

// Crossover steps: 20 Hz steps up to 1 kHz, 50 Hz steps up to 10 kHz, 100 Hz
// steps above.
int32_t CrossoverHz(int32_t c)
{
    if (c < 51) return 20 * c;
    if (c < 231) return 50 * (c - 30);
    return 100 * (c - 130);
}

// PEQ cutoff steps: 20 Hz steps from 200 Hz, 50 Hz steps from 1 kHz, 100 Hz
// steps from 10 kHz.
int32_t CutoffHz(int32_t s)
{
    if (s < 40) return 20 * s + 200;
    if (s < 220) return 50 * (s - 20);
    return 100 * (s - 120);
}

void FormatHz(FXTextBuffer& out, int32_t hz)
{
    if (hz < 1000)
        FXSprintf(out, "%d", hz);
    else
        FXSprintf(out, "%d.%02dk", hz / 1000, hz % 1000 / 10);
}

// The bass shelf inside the loop, from reverb time r, gain code g (half
// decibels) and crossover step c. The shelf gain is limited so that the
// loop gain stays at 0.99.
void FXWriteOverbBassShelf(FXCoefImage& image, int16_t slot, int32_t r, int32_t g, int32_t c)
{
    const double f = LoopFeedback(r);
    double d = g / 2.0;
    if (std::pow(10.0, d / 20) * f > 0.99) d = 20 * std::log10(0.99 / f);
    const double G = std::pow(10.0, -std::abs(d) / 20);
    const double w = 2 * kPi * CrossoverHz(c) / 48000;
    const double l = (std::sin(w) - 1) / std::cos(w);
    const double m = (l + 1) * G;
    const double o = (m + l - 1) / (m - l + 1);
    const double h = (m - l + 1) / 2;
    const double k = d > 0 ? 1 / h : h;
    const double a = d > 0 ? o : l;
    const double b = d > 0 ? l : o;
    FXWriteBatches(image, slot,
                   {{{46, FXDoubleToS32(std::trunc(k * kFull24) * f)},
                     {47, FXDoubleToS32(std::trunc(k * b * kFull24) * f)},
                     {48, FXDoubleToS32(-a * kFull24)}}});
}

void WriteShelf(FXParamHandlerArgs& args)
{
    FXWriteOverbBassShelf(*args.image, args.dspSlot, FXCurrentValue(args, kReverbTime),
                          FXCurrentValue(args, kBassGain), FXCurrentValue(args, kCrossover));
}

// A band: enabled, the peaking design at grid 10 with a shift by its
// cutoff; switched off, a flat band (unity and four zeros) in one batch.
void FXWriteOverbPEQ(FXCoefImage& image, int16_t slot, int32_t w, int32_t g, int32_t q, int32_t c,
                     int32_t e)
{
    if (e == 1) {
        const int32_t shift = c <= 43 ? 1 : (c <= 117 ? 2 : 4);
        FXWritePEQBandCoefs(image, slot, w, c, 10, q + 5, g, shift, 0);
    } else {
        FXWriteBatches(image, slot,
                       {{{w, FXFullScale24}, {w + 1, 0}, {w + 2, 0}, {w + 3, 0}, {w + 4, 0}}});
    }
}

// Parameters of a band: cutoff, Q, gain, enable; its first word.
struct Band {
    int32_t cutoff;
    int32_t firstWord;
};
constexpr Band kBand1 = {2, 36};
constexpr Band kBand2 = {6, 41};

int32_t CutoffFromText(const char* text)
{
    const int64_t t = FXParseFixed3(text);
    const int64_t hz = t / 1000;
    if (hz >= 200 && hz <= 1000) return static_cast<int32_t>((t - 200000) / 20000);
    if (hz > 1000 && hz <= 10000) return static_cast<int32_t>((t + 1000000) / 50000);
    if (hz > 10000 && hz <= 20000) return static_cast<int32_t>((t + 12000000) / 100000);
    return 0;
}

// The cutoff writes its band also while loading, so a loaded effect gets
// its bands from the stored values; Q, gain and enable only outside loading.
int32_t HandleBand(int32_t command, FXParamHandlerArgs& args, const Band& band)
{
    const int32_t part = args.param - band.cutoff;  // 0 cutoff, 1 Q, 2 gain, 3 enable
    if (command == FXCmdParseText) {
        if (part == 0) return CutoffFromText(args.text);
        if (part == 1) return FXParseQStep(args);
        if (part == 2) return FXParseHalfDB(args);
    }
    if (command == FXCmdApply && args.image != nullptr && (part == 0 || args.loading == 0))
        FXWriteOverbPEQ(*args.image, args.dspSlot, band.firstWord,
                        FXCurrentValue(args, band.cutoff + 2),
                        FXCurrentValue(args, band.cutoff + 1), FXCurrentValue(args, band.cutoff),
                        FXCurrentValue(args, band.cutoff + 3));
    return FXDefaultParamHandler(command, args);
}

template <const Band& B>
int32_t BandHandler(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, B);
}

// Input diffusion: v x 0.8 of the 24-bit scale.
template <int32_t Word>
int32_t InputDiffusionHandler(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, Word, FXDoubleToS32(args.value * kFull24 * 0.8 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleReverbTime(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const double f = LoopFeedback(args.value);
        const double d = std::clamp(f + 0.15, 0.25, 0.5);
        FXWriteBatches(*args.image, args.dspSlot,
                       {{{4, FXDoubleToS32(f * kFull31)}, {6, FXDoubleToS32(d * FXFullScale24)}}});
        WriteShelf(args);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDiffusion(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 5, FXDoubleToS32(args.value * -6710885.6 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDamping(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 7, FXDoubleToS32(args.value * 8304720.93 / 100));
    return FXDefaultParamHandler(command, args);
}

// Pre delay steps: 1 ms up to 100 ms, then 10 ms steps up to 1360 ms.
int32_t PreDelayMs(int32_t v) { return v <= 100 ? v : 10 * v - 900; }

int32_t HandlePreDelay(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 9, PreDelayMs(args.value) * 48);
    if (command == FXCmdParseText) {
        const int64_t t = FXParseFixed3(args.text);
        if (t >= 0 && t <= 100000) return static_cast<int32_t>(t / 1000);
        if (t > 100000 && t <= 1360000) return static_cast<int32_t>((t + 900000) / 10000);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleSize(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefBatch batch(*args.image);
        for (const SizeFactor& s : FXOverbSizeFactors)
            args.image->SetCoef(args.dspSlot, s.word, args.value * s.factor / 100);
    }
    return FXDefaultParamHandler(command, args);
}

// Crossover and bass gain rewrite the shelf outside loading (Reverb Time,
// applied before them, wrote it with their values).
int32_t HandleCrossover(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && args.loading == 0) WriteShelf(args);
    if (command == FXCmdParseText) {
        const int64_t t = FXParseFixed3(args.text);
        const int64_t hz = t / 1000;
        if (hz >= 20 && hz <= 1000) return static_cast<int32_t>(t / 20000);
        if (hz > 1000 && hz <= 10000) return static_cast<int32_t>((t + 1500000) / 50000);
        if (hz > 10000 && hz <= 24000) return static_cast<int32_t>((t + 13000000) / 100000);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleBassGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && args.loading == 0) WriteShelf(args);
    if (command == FXCmdParseText) return FXParseHalfDB(args);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleModDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 50, args.value * 20);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleWetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleWetDry(command, args, kWetWord, kDryWord);
}

void FXFormatOverbCutoff(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FormatHz(out, CutoffHz(value));
}

void FXFormatOverbCrossover(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FormatHz(out, CrossoverHz(value));
}

void FXFormatOverbPreDelay(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%d", PreDelayMs(value));
}

// The program needs no slot-dependent words.
void Setup(FXCoefImage&, int16_t) {}

constexpr FXWetDryPair kLevels = {kWetDry, kWetWord, kDryWord};

// "Rolloff" has no colon, as the instrument shows it.
// clang-format off
//        name  label                  type  byte shift width min    max   def   len flags    text                            handler
FX_PARAM(p0,   "[C]Trim:",            u16,  3,   5,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<0>);
FX_PARAM(p1,   "Rolloff",             u16,  4,   4,    7,    0,     100,  30,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<1>);
FX_PARAM(p2,   "PEQ Band1 Cutoff:",   u16,  5,   3,    9,    0,     320,  0,    5,  0x8026,  FXTextFunc(FXFormatOverbCutoff),       BandHandler<kBand1>);
FX_PARAM(p3,   "Q:",                  u16,  6,   4,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),          BandHandler<kBand1>);
FX_PARAM(p4,   "Gain [dB]:",          s16,  7,   3,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),     BandHandler<kBand1>);
FX_PARAM(p5,   "Enable:",             u8,   8,   2,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),      BandHandler<kBand1>);
FX_PARAM(p6,   "PEQ Band2 Cutoff:",   u16,  8,   3,    9,    0,     320,  240,  5,  0x8026,  FXTextFunc(FXFormatOverbCutoff),       BandHandler<kBand2>);
FX_PARAM(p7,   "Q:",                  u16,  9,   4,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),          BandHandler<kBand2>);
FX_PARAM(p8,   "Gain [dB]:",          s16,  10,  3,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),     BandHandler<kBand2>);
FX_PARAM(p9,   "Enable:",             u8,   11,  2,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),      BandHandler<kBand2>);
FX_PARAM(p10,  "Pre Delay [msec]:",   u16,  11,  3,    8,    0,     226,  0,    4,  0x8022,  FXTextFunc(FXFormatOverbPreDelay),     HandlePreDelay);
FX_PARAM(p11,  "Input Diffusion 1:",  u16,  12,  3,    7,    0,     100,  90,   3,  0x8022,  FXTextFormat("%d"),             InputDiffusionHandler<2>);
FX_PARAM(p12,  "Input Diffusion 2:",  u16,  13,  2,    7,    0,     100,  78,   3,  0x8022,  FXTextFormat("%d"),             InputDiffusionHandler<3>);
FX_PARAM(p13,  "Size:",               u16,  14,  1,    7,    5,     100,  100,  3,  0x8022,  FXTextFormat("%d"),             HandleSize);
FX_PARAM(p14,  "Reverb Time:",        u16,  15,  0,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),             HandleReverbTime);
FX_PARAM(p15,  "Damping:",            u16,  15,  7,    7,    0,     100,  30,   3,  0x8022,  FXTextFormat("%d"),             HandleDamping);
FX_PARAM(p16,  "Diffusion:",          u16,  16,  6,    7,    0,     100,  88,   3,  0x8022,  FXTextFormat("%d"),             HandleDiffusion);
FX_PARAM(p17,  "Bass Crossover:",     u16,  17,  5,    9,    1,     370,  16,   5,  0x8026,  FXTextFunc(FXFormatOverbCrossover),    HandleCrossover);
FX_PARAM(p18,  "Bass Gain [dB]:",     s16,  18,  6,    6,    -24,   12,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),     HandleBassGain);
FX_PARAM(p19,  "Mod Rate [Hz]:",      u16,  19,  4,    8,    5,     160,  50,   5,  0x8026,  FXTextFunc(FXFormatLfoFreq),    (FXWordHandler<FXHandleLfoFreq, 49>));
FX_PARAM(p20,  "Mod Depth:",          u16,  20,  4,    7,    0,     100,  60,   3,  0x8022,  FXTextFormat("%d"),             HandleModDepth);
FX_PARAM(p21,  "Wet/Dry:",            u8,   0,   1,    7,    0,     100,  16,   3,  0x8022,  FXTextFunc(FXFormatWetDry),     HandleWetDry);
FX_PARAM(p22,  "Src:",                u8,   1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p23,  "Amt:",                s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23
};
// clang-format on
// Word 0 (trim), 36 and 41 (flat bands), 46-48 (flat shelf) and 51/52 (wet,
// dry) start as the DSP program has them.
constexpr auto kInitialWords = FXSparseWords<55>({{0, 0x7fffffff},
                                                  {36, 0x007fffff},
                                                  {41, 0x007fffff},
                                                  {46, 0x007fffff},
                                                  {51, 0x5fffffff},
                                                  {52, 0x5fffffff}});

}  // namespace

FX_EFFECT(Overb, "O-Verb", kParams, kInitialWords, kWetDry, Setup,
          FXCrossfadeModulationCallback<kLevels>, FXCrossfadeLevelCallback<kLevels>);
