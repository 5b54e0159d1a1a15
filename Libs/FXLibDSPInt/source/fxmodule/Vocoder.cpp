// "Vocoder" (effect type 156): a vocoder with carrier and modulator inputs,
// formant shift and a low and high band EQ. The only module whose program
// carries words of its own (a block of 248).
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kNoiseLevel = 4;
constexpr int32_t kNoiseSource = 5;
constexpr int32_t kNoiseAmount = 6;
constexpr int32_t kWetDry = 10;
constexpr int32_t kModulatorSource = 13;
constexpr int32_t kModulatorSelect = 14;
constexpr int32_t kWetWord = 49;
constexpr int32_t kNoiseWord = 62;
constexpr int32_t kFormantWord = 64;  // words 64-99
constexpr int32_t kBands = 12;
constexpr int32_t kHalf24 = 0x400000;

// The formant filters by Formant Shift -2..2: twelve bands of three
// coefficients. Row 0 and the first bands of rows -1 and +1 are the
// instrument's; the other rows are row 0 moved by one or two bands, a band
// missing at an end repeating its neighbour.
// clang-format off
constexpr int16_t kFormants[5][3 * kBands] = {
    {62, -32637, 16259, 62, -32637, 16259, 62, -32637, 16259, 87, -32582, 16211, 120, -32504, 16143, 167, -32390, 16051, 231, -32220, 15923, 318, -31965, 15747, 438, -31573, 15508, 600, -30962, 15184, 815, -29993, 14753, 1094, -28445, 14195},  // -2
    {44, -32677, 16296, 62, -32637, 16259, 87, -32582, 16211, 120, -32504, 16143, 167, -32390, 16051, 231, -32220, 15923, 318, -31965, 15747, 438, -31573, 15508, 600, -30962, 15184, 815, -29993, 14753, 1094, -28445, 14195, 1440, -25984, 13504},  // -1
    {62, -32637, 16259, 87, -32582, 16211, 120, -32504, 16143, 167, -32390, 16051, 231, -32220, 15923, 318, -31965, 15747, 438, -31573, 15508, 600, -30962, 15184, 815, -29993, 14753, 1094, -28445, 14195, 1440, -25984, 13504, 1837, -22174, 12711},  // 0
    {89, -32577, 16206, 120, -32504, 16143, 167, -32390, 16051, 231, -32220, 15923, 318, -31965, 15747, 438, -31573, 15508, 600, -30962, 15184, 815, -29993, 14753, 1094, -28445, 14195, 1440, -25984, 13504, 1837, -22174, 12711, 1837, -22174, 12711},  // +1
    {120, -32504, 16143, 167, -32390, 16051, 231, -32220, 15923, 318, -31965, 15747, 438, -31573, 15508, 600, -30962, 15184, 815, -29993, 14753, 1094, -28445, 14195, 1440, -25984, 13504, 1837, -22174, 12711, 1837, -22174, 12711, 1837, -22174, 12711},  // +2
};
// clang-format on

int32_t HandleFormantShift(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && args.value >= -2 && args.value <= 2) {
        const int16_t* row = kFormants[args.value + 2];
        args.image->BeginBatch(false);
        for (int32_t k = 0; k < 3 * kBands; ++k)
            args.image->SetCoef(args.dspSlot, kFormantWord + k, row[k] * 256);
        args.image->EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleResponse(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        const int32_t r = v < 10 ? v + 4 : (v - 10) * (v - 10) / 70 + 14;
        args.image->SetCoef(args.dspSlot, 56, r * 65536);
    }
    return FXDefaultParamHandler(command, args);
}

// A band's gain g decibels above -12 dB from the decibel table, in the
// 32-bit form.
int32_t BandGain(int32_t g) { return FXDecibelTable[12 - g] * 256; }

// The five low bands ramp from v (band 36) down to v / 5 decibels.
int32_t HandleLowGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->BeginBatch(false);
        for (int32_t i = 0; i < 5; ++i)
            args.image->SetCoef(args.dspSlot, 36 + i, BandGain(args.value * (5 - i) / 5));
        args.image->EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

// The six high bands ramp from v / 6 (band 42) up to v decibels.
int32_t HandleHighGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->BeginBatch(false);
        for (int32_t i = 0; i < 6; ++i)
            args.image->SetCoef(args.dspSlot, 42 + i, BandGain(args.value * (i + 1) / 6));
        args.image->EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

// The modulator from an FX control input (1, 2): the input words cleared
// first, then the control's word; from the input (0): the control words
// cleared first, then the input words of the select row.
int32_t HandleModulatorRouting(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t s = FXCurrentValue(args, kModulatorSource);
        const int32_t e = FXCurrentValue(args, kModulatorSelect);
        FXCoefImage& image = *args.image;
        if (s == 1 || s == 2) {
            FXWriteBatches(image, args.dspSlot,
                           {{{100, 0}, {101, 0}},
                            {{102, s == 1 ? FXFullScale : 0}, {103, s == 2 ? FXFullScale : 0}}});
        } else {
            const int32_t left = e == 0 ? kHalf24 : e == 1 ? FXFullScale24 : 0;
            const int32_t right = e == 0 ? kHalf24 : e == 2 ? FXFullScale24 : 0;
            FXWriteBatches(image, args.dspSlot,
                           {{{102, 0}, {103, 0}}, {{100, left}, {101, right}}});
        }
    }
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, kNoiseSource))
        FXModulateOutputLevel(*args.image, args.dspSlot, args.unit, args.value, kNoiseLevel,
                              kNoiseAmount, kNoiseWord, false);
    FXModulateWet(args, {kWetDry, 11, 12, kWetWord, -1, false});
}

// The program entries the DSP slots 5 and 6 would move (224, 225 and 227)
// lie beyond the image: the entry accessors refuse them and nothing is
// written.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {224});
    FXShiftAddressPair(image, dspSlot, 225, 227);
}

// clang-format off
//        name  label                   type  byte shift width min    max   def   len flags    text                                   handler
FX_PARAM(p0,   "Carrier Trim:",         u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                    FXPercent24Handler<54>);
FX_PARAM(p1,   "Modulator Trim:",       u16,  4,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                    FXPercentQ31Handler<53>);
FX_PARAM(p2,   "Formant Shift:",        s16,  5,   0,    3,    -2,    2,    0,    1,  0x8022,  FXTextFormat("%+d"),                   HandleFormantShift);
FX_PARAM(p3,   "Response:",             u32,  5,   3,    7,    0,     100,  60,   3,  0x8022,  FXTextFormat("%d"),                    HandleResponse);
FX_PARAM(p4,   "Carrier Noise Level:",  u16,  6,   2,    7,    0,     100,  0,    3,  0x8022,  FXTextFormat("%d"),                    FXPercent24Handler<kNoiseWord>);
FX_PARAM(p5,   "Src:",                  u16,  7,   1,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),         FXDefaultParamHandler);
FX_PARAM(p6,   "Amt:",                  s16,  7,   7,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                   FXDefaultParamHandler);
FX_PARAM(p7,   "Low Gain [dB]:",        s16,  8,   7,    5,    -12,   12,   0,    2,  0x8022,  FXTextFormat("%+d"),                   HandleLowGain);
FX_PARAM(p8,   "High Gain [dB]:",       s16,  9,   4,    5,    -12,   12,   0,    2,  0x8022,  FXTextFormat("%+d"),                   HandleHighGain);
FX_PARAM(p9,   "Modulator High Mix:",   u16,  10,  1,    7,    0,     100,  0,    3,  0x8022,  FXTextFormat("%d"),                    FXPercentQ31Handler<52>);
FX_PARAM(p10,  "Wet/Dry:",              u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),            FXWetQ31Handler<kWetWord>);
FX_PARAM(p11,  "Src:",                  u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),         FXDefaultParamHandler);
FX_PARAM(p12,  "Amt:",                  s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                   FXDefaultParamHandler);
FX_PARAM(p13,  "Modulator Source:",     u16,  3,   5,    2,    0,     2,    1,    0,  0x8020,  FXTextFunc(FXFormatEnvelopeSource),    HandleModulatorRouting);
FX_PARAM(p14,  "Modulator Select:",     u16,  3,   7,    2,    0,     2,    0,    0,  0x8020,  FXTextFunc(FXFormatModulatorSelect),   HandleModulatorRouting);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2,  &p3,  &p4,  &p5,  &p6, &p7,
                                          &p8, &p9, &p10, &p11, &p12, &p13, &p14};
// The vocoder's DSP program supplies no initial coefficient or program
// values of its own.
constexpr int32_t kInitialWords[104] = {};
constexpr int32_t kProgramWords[248] = {};

}  // namespace

FX_EFFECT_WITH_PROGRAM(Vocoder, "Vocoder", kParams, kInitialWords, kWetDry, Setup, Modulate,
                       (FXWetLevelCallback<kWetDry, kWetWord>), kProgramWords);
