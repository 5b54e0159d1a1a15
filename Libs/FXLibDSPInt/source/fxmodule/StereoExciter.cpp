// "St.Exciter/Enhncr" (effect type 8): stereo exciter with an emphasis
// filter, a two-line enhancer delay and pre low and high shelving EQs.
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kEmphasis = 3;
constexpr int32_t kEmphasisSource = 4;
constexpr int32_t kEmphasisAmount = 5;
constexpr int32_t kPreLowGain = 12;
constexpr int32_t kPreHighGain = 13;
constexpr int32_t kWetDry = 14;
constexpr int32_t kPreLowWord = 0;   // words 0-2
constexpr int32_t kPreHighWord = 3;  // words 3-5
constexpr int32_t kEmphasisWord = 11;
constexpr int32_t kWetWord = 18;

int32_t CornerFlag(int32_t fc) { return fc == 0 ? 1 : 0; }

int32_t EmphasisWord(int32_t e) { return 256 + e * 256 / 10; }

int32_t HandleEmphasis(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kEmphasisWord, EmphasisWord(args.value));
    return FXDefaultParamHandler(command, args);
}

// Samples at 48 kHz: tenths of a millisecond up to 9.9 ms, then whole
// milliseconds from 10 ms (step 100) for step - 90.
int32_t DelaySamples(int32_t v) { return (v < 100 ? 48 * v / 10 : 48 * v - 4320) + 1; }

// Typed milliseconds: below 10 ms in tenths, from 10 ms in whole ones.
int32_t ParseDelay(const char* text)
{
    const int32_t a = FXParseFixed3(text);
    return a > 9999 ? (a - 10000) / 1000 + 100 : a / 100;
}

template <int32_t Word>
int32_t HandleDelay(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ParseDelay(args.text);
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, Word, DelaySamples(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreLowGain(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePreLowEQGain(command, args, kPreLowWord, 17);
}

int32_t HandlePreHighGain(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePreHighEQGain(command, args, kPreHighWord, 18);
}

int32_t HandlePreLowFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreLowEQCoefs(*args.image, args.dspSlot, kPreLowWord,
                             FXGetParamValue(args.unit, kPreLowGain), CornerFlag(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreHighFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreHighEQCoefs(*args.image, args.dspSlot, kPreHighWord,
                              FXGetParamValue(args.unit, kPreHighGain), CornerFlag(args.value));
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {0, 1, 2, 16, -1, true});
    if (args.source == FXGetParamValue(args.unit, kEmphasisSource)) {
        const int32_t e = FXModulatedValue(FXGetParamValue(args.unit, kEmphasis), args.value,
                                           FXGetParamValue(args.unit, kEmphasisAmount), 0, 70);
        args.image->SetCoef(args.dspSlot, kEmphasisWord, EmphasisWord(e));
    }
    FXModulateWet(args, {8, 9, 10, 17, -1, false});
    FXModulateWet(args, {kWetDry, 15, 16, kWetWord, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    image.SetCoef(dspSlot, 6, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 7, FXSlotAddress(dspSlot, 64));
    image.SetCoef(dspSlot, 8, FXSlotAddress(dspSlot, 128));
    image.SetCoef(dspSlot, 9, FXSlotAddress(dspSlot, 192));
    image.SetCoef(dspSlot, 12, FXSlotAddress(dspSlot, 4096));
    image.SetCoef(dspSlot, 14, FXSlotAddress(dspSlot, 0x20000));
    FXLowerProgramEntries(image, dspSlot, {83, 91});
}

// clang-format off
//        name  label                     type  byte shift width min    max   def   len flags    text                              handler
FX_PARAM(p0,   "Exciter Blend:",         s16,  3,   5,    8,    -100,  100,  50,   3,  0x8022,  FXTextFormat("%+d"),              FXPercentQ31Handler<16>);
FX_PARAM(p1,   "Src:",                   u16,  4,   5,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_PARAM(p2,   "Amt:",                   s16,  5,   3,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),              FXDefaultParamHandler);
FX_PARAM(p3,   "Emphasis Frequency:",    u16,  6,   3,    7,    0,     70,   20,   2,  0x8022,  FXTextFormat("%d"),               HandleEmphasis);
FX_PARAM(p4,   "Src:",                   u16,  7,   2,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_PARAM(p5,   "Amt:",                   s16,  8,   0,    8,    -70,   70,   0,    2,  0x8022,  FXTextFormat("%+d"),              FXDefaultParamHandler);
FX_PARAM(p6,   "Enhancer Dly L[msec]:",  u16,  9,   0,    8,    0,     140,  82,   4,  0x8026,  FXTextFunc(FXFormatPreDelay),    HandleDelay<15>);
FX_PARAM(p7,   "Enhancer Dly R[msec]:",  u16,  10,  0,    8,    0,     140,  100,  4,  0x8026,  FXTextFunc(FXFormatPreDelay),    HandleDelay<13>);
FX_PARAM(p8,   "Enhancer Depth:",        u16,  11,  0,    7,    0,     100,  0,    3,  0x8022,  FXTextFormat("%d"),               FXPercentQ31Handler<17>);
FX_PARAM(p9,   "Src:",                   u32,  11,  7,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_PARAM(p10,  "Amt:",                   s16,  12,  5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),              FXDefaultParamHandler);
FX_PARAM(p11,  "EQ Trim:",               u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),               FXPercentQ31Handler<20>);
FX_PARAM(p12,  "Pre LEQ Gain [dB]:",     s16,  13,  5,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),      HandlePreLowGain);
FX_PARAM(p13,  "Pre HEQ Gain [dB]:",     s16,  14,  3,    6,    -30,   30,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),      HandlePreHighGain);
FX_PARAM(p14,  "Wet/Dry:",               u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),      FXWetQ31Handler<kWetWord>);
FX_PARAM(p15,  "Src:",                   u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_PARAM(p16,  "Amt:",                   s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),              FXDefaultParamHandler);
FX_PARAM(p17,  "Pre LEQ Fc:",            u8,   15,  1,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatPreLowEQFc),  HandlePreLowFc);
FX_PARAM(p18,  "Pre HEQ Fc:",            u8,   15,  2,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatPreHighEQFc), HandlePreHighFc);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8, &p9,
                                          &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18};
// The exciter's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[22] = {};

}  // namespace

FX_EFFECT(StereoExciter, "St.Exciter/Enhncr", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
