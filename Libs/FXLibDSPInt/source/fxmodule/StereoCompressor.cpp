// "Stereo Compressor" (effect type 1): the pattern module of the family, a
// stereo compressor with pre low and high shelving EQs and envelope routing.
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 9;
constexpr int32_t kPreLowWord = 1;   // words 1-3
constexpr int32_t kPreHighWord = 4;  // words 4-6
constexpr int32_t kAttackWord = 11;
constexpr int32_t kTrimWord = 0;
constexpr int32_t kOutputWord = 13;
constexpr int32_t kWetWord = 14;

// Value 0 of a Pre EQ Fc parameter is the "Low" / "High" corner, the one the
// writers take as their corner flag; the gain handlers choose it alike.
int32_t CornerFlag(int32_t fc) { return fc == 0 ? 1 : 0; }

void FormatEnvelopeSelect(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "L/R Mix" : "L/R Individually");
}

int32_t HandleEnvelopeSelect(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSwitchPair(command, args, 9, 8);
}

int32_t HandleSensitivity(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSensitivity(command, args, 12, 25);
}

int32_t HandleAttack(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kAttackWord,
                            FXDoubleToS32((4300 - 41 * args.value) * 2147483647.0 / 100000));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreLowGain(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePreLowEQGain(command, args, kPreLowWord, 12);
}

int32_t HandlePreHighGain(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePreHighEQGain(command, args, kPreHighWord, 13);
}

int32_t HandlePreLowFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreLowEQCoefs(*args.image, args.dspSlot, kPreLowWord, FXGetParamValue(args.unit, 4),
                             CornerFlag(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreHighFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreHighEQCoefs(*args.image, args.dspSlot, kPreHighWord,
                              FXGetParamValue(args.unit, 5), CornerFlag(args.value));
    return FXDefaultParamHandler(command, args);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {66, 98});
    image.SetCoef(dspSlot, 17, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 19, FXSlotAddress(dspSlot, 1024));
    image.SetCoef(dspSlot, 21, FXSlotAddress(dspSlot, 28));
    image.SetCoef(dspSlot, 23, FXSlotAddress(dspSlot, 1052));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, 7))
        FXModulateOutputLevel(*args.image, args.dspSlot, args.unit, args.value, 6, 8, kOutputWord,
                              false);
    FXModulateWet(args, {kWetDry, 10, 11, kWetWord, -1, false});
}

// clang-format off
//        name  label                  type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Envelope Select:",    u8,   3,   5,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FormatEnvelopeSelect),    HandleEnvelopeSelect);
FX_PARAM(p1,   "Sensitivity:",        u16,  3,   6,    7,    1,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  HandleSensitivity);
FX_PARAM(p2,   "Attack:",             u16,  4,   5,    7,    1,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  HandleAttack);
FX_PARAM(p3,   "EQ Trim:",            u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<kTrimWord>);
FX_PARAM(p4,   "Pre LEQ Gain [dB]:",  s16,  5,   4,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),          HandlePreLowGain);
FX_PARAM(p5,   "Pre HEQ Gain [dB]:",  s16,  6,   2,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),          HandlePreHighGain);
FX_PARAM(p6,   "Output Level:",       u16,  7,   0,    7,    0,     100,  35,   3,  0x8022,  FXTextFormat("%d"),                  FXPercent24Handler<kOutputWord>);
FX_PARAM(p7,   "Src:",                u16,  7,   7,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),       FXDefaultParamHandler);
FX_PARAM(p8,   "Amt:",                s16,  8,   5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p9,   "Wet/Dry:",            u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),          FXWetQ31Handler<kWetWord>);
FX_PARAM(p10,  "Src:",                u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),       FXDefaultParamHandler);
FX_PARAM(p11,  "Amt:",                s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p12,  "Pre LEQ Fc:",         u8,   9,   5,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatPreLowEQFc),      HandlePreLowFc);
FX_PARAM(p13,  "Pre HEQ Fc:",         u8,   9,   6,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatPreHighEQFc),     HandlePreHighFc);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5,  &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12, &p13};
// Words 7, 10, 15, 16, 18, 20, 22 and 24 are written by nothing else and keep
// these values.
// clang-format off
constexpr int32_t kInitialWords[26] = {
    0x7fffffff, 0x400000,   0,          0,          0x100000, 0,          0,       0x7fffffff, 0x7fffffff,
    0,          0x7ff80000, 0x1000,     0x1470000,  0x6dffff, 0x7fffffff, 0x7fffffff, 0x7f800000, 0,
    0,          0x40000,    0,          0x1c00,     0,        0x41c00,    0,       0x7fffffff
};
// clang-format on

}  // namespace

FX_EFFECT(StereoCompressor, "Stereo Compressor", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
