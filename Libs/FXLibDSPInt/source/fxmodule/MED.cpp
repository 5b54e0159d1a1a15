// "MEDBassEnhancer" (effect type 192): a bass enhancer whose high-pass and
// low-pass filters are Butterworth designs of order 2 to 8, computed in
// double precision, and whose attack, release and gain words are computed in
// single precision.
//
// The block layout is kept as stored blocks have it: Wet/Dry (the signed
// byte 11) shares its byte with the low byte of Gain, and Output mode has a
// one-bit field, so its value 2 reads back as 0. Wet/Dry writes no word.
#include <cmath>
#include <cstring>

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kFrequencyStart = 2;
constexpr int32_t kFrequencyEnd = 3;
constexpr int32_t kStartSlope = 4;
constexpr int32_t kEndSlope = 5;
constexpr int32_t kFilterWords = 24;  // up to four sections of six words
constexpr int32_t kSectionWords = 6;
constexpr double kSampleRate = 48000.0;
constexpr double kScale = 1073741824.0;  // 2^30
constexpr double kPi = 3.14159265358979323846;

// Doubles a section's numerator while below 0.25; returns the doublings.
int32_t Normalise(double& g)
{
    int32_t shift = 0;
    while (g > 0 && g < 0.25) {
        g *= 2;
        ++shift;
    }
    return shift;
}

int32_t Scaled(double x) { return FXDoubleToS32(x * kScale); }

// The 24 words of a Butterworth high-pass or low-pass of the order at f Hz:
// b0, b1, b2, a1, a2, shift per section; the words past the order's
// sections are 0.
void DesignFilter(bool highPass, int32_t order, int32_t frequency, int32_t (&words)[kFilterWords])
{
    std::memset(words, 0, sizeof words);
    const double w = 2 * std::tan(kPi * frequency / kSampleRate);
    int32_t* out = words;
    if (order % 2 != 0) {
        double g = highPass ? 2 / (w + 2) : w / (w + 2);
        const int32_t shift = Normalise(g);
        out[0] = Scaled(g);
        out[1] = Scaled(highPass ? -g : g);
        out[2] = 0;
        out[3] = Scaled((w - 2) / (w + 2));
        out[4] = 0;
        out[5] = shift;
        out += kSectionWords;
    }
    for (int32_t k = 1; k <= order / 2; ++k) {
        const double t = (order - 1 + 2 * k) * kPi / (2 * order);
        const double c = -4 * w * std::cos(t);
        const double g = 4 + c + w * w;
        double h = highPass ? 4 / g : w * w / g;
        const int32_t shift = Normalise(h);
        out[0] = Scaled(h);
        out[1] = Scaled(highPass ? -2 * h : 2 * h);
        out[2] = Scaled(h);
        out[3] = Scaled((2 * w * w - 8) / g);
        out[4] = Scaled((4 - c + w * w) / g);
        out[5] = shift;
        out += kSectionWords;
    }
}

void WriteFilter(FXCoefImage& image, int16_t dspSlot, int32_t firstWord, bool highPass,
                 int32_t order, int32_t frequency)
{
    int32_t words[kFilterWords];
    DesignFilter(highPass, order, frequency, words);
    for (int32_t k = 0; k < kFilterWords; ++k) image.SetCoef(dspSlot, firstWord + k, words[k]);
}

// The four filters: the start high-pass (words 8-31), the start low-pass
// (32-55), the start high-pass again (56-79) and the end low-pass (80-103).
void WriteFilters(FXParamHandlerArgs& args)
{
    const int32_t n1 = FXCurrentValue(args, kStartSlope) + 2;
    const int32_t n2 = FXCurrentValue(args, kEndSlope) + 2;
    const int32_t fs = FXCurrentValue(args, kFrequencyStart);
    const int32_t fe = FXCurrentValue(args, kFrequencyEnd);
    WriteFilter(*args.image, args.dspSlot, 8, true, n1, fs);
    WriteFilter(*args.image, args.dspSlot, 32, false, n1, fs);
    WriteFilter(*args.image, args.dspSlot, 56, true, n1, fs);
    WriteFilter(*args.image, args.dspSlot, 80, false, n2, fe);
}

int32_t HandleFrequency(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->BeginBatch(false);
        WriteFilters(args);
        args.image->EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

// Word 6 or 7 the section count of the changed filter, the filters, word 0
// the two orders' sum.
int32_t HandleSlope(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t order = args.value + 2;
        args.image->BeginBatch(false);
        args.image->SetCoef(args.dspSlot, args.param == kStartSlope ? 6 : 7, (order + 1) / 2);
        WriteFilters(args);
        args.image->SetCoef(args.dspSlot, 0,
                            FXCurrentValue(args, kStartSlope) + FXCurrentValue(args, kEndSlope) +
                                4);
        args.image->EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

template <int32_t Word>
int32_t HandleValueWord(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, Word, args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleWetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXDefaultParamHandler(command, args);
}

// Single precision, as the DSP's host computes them.
int32_t AttackWord(int32_t v)
{
    return static_cast<int32_t>(static_cast<float>(v) / 200.0f * 0.02f * 4294967296.0f);
}
int32_t ReleaseWord(int32_t v)
{
    return static_cast<int32_t>(static_cast<float>(v) / 200.0f * 0.1f * 4294967296.0f);
}
int32_t GainWord(int32_t v)
{
    const auto power = static_cast<float>(std::pow(10.0, v / 100.0));
    return static_cast<int32_t>(power * 134217728.0f);
}

int32_t HandleAttack(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 3, AttackWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleRelease(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 4, ReleaseWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 5, GainWord(args.value));
    return FXDefaultParamHandler(command, args);
}

const char* const kProcessingModes[] = {"Stereo", "Dual Mono"};
const char* const kOutputModes[] = {"Normal", "Enhanced Bass only", "HP filtered input"};
const char* const kSlopes[] = {"12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct",
                               "36 dB/oct", "42 dB/oct", "48 dB/oct"};

void FormatProcessingMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kProcessingModes);
}
void FormatOutputMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kOutputModes);
}
void FormatSlope(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kSlopes);
}
void FormatFrequency(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%d Hz", value);
}
void FormatNumber(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%d", value);
}
void FormatGain(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%.1f dB", value / 10.0);
}

// The effect has no modulation and no level words of its own.
void Modulate(const FXModulationArgs&) {}
void Level(FXCoefImage&, int16_t, int16_t, int32_t) {}

// clang-format off
//        name label                      type  byte shift width min    max    def   len flags    text                               handler
FX_PARAM(p0,  "Wet/Dry:",                s8,   11,  0,    0,    -100,  100,   -50,  3,  0x8022,  FXTextFunc(FXFormatWetDry),        HandleWetDry);
FX_PARAM(p1,  "Processing Mode:",        u16,  2,   0,    1,    0,     1,     0,    0,  0x8020,  FXTextFunc(FormatProcessingMode),  HandleValueWord<2>);
FX_PARAM(p2,  "Frequency Start:",        u16,  3,   0,    16,   10,    2000,  50,   4,  0x8020,  FXTextFunc(FormatFrequency),       HandleFrequency);
FX_PARAM(p3,  "Frequency End:",          u16,  5,   0,    16,   15,    2000,  200,  4,  0x8020,  FXTextFunc(FormatFrequency),       HandleFrequency);
FX_PARAM(p4,  "Frequency Start Slope:",  u16,  7,   0,    3,    0,     6,     3,    2,  0x8020,  FXTextFunc(FormatSlope),           HandleSlope);
FX_PARAM(p5,  "Frequency End Slope:",    u16,  8,   0,    3,    0,     6,     3,    2,  0x8020,  FXTextFunc(FormatSlope),           HandleSlope);
FX_PARAM(p6,  "Attack:",                 u16,  9,   0,    8,    0,     200,   25,   3,  0x8020,  FXTextFunc(FormatNumber),          HandleAttack);
FX_PARAM(p7,  "Release:",                u16,  10,  0,    8,    0,     200,   25,   3,  0x8020,  FXTextFunc(FormatNumber),          HandleRelease);
FX_PARAM(p8,  "Gain:",                   s16,  11,  0,    16,   -600,  120,   70,   3,  0x8020,  FXTextFunc(FormatGain),            HandleGain);
FX_PARAM(p9,  "Output mode:",            u16,  2,   1,    1,    0,     2,     0,    0,  0x8020,  FXTextFunc(FormatOutputMode),      HandleValueWord<1>);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9};
// The enhancer's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[104] = {};

}  // namespace

FX_EFFECT(MED, "MEDBassEnhancer", kParams, kInitialWords, 0, nullptr, Modulate, Level);
