// "Reverb - Gate" (effect type 108): a reverb followed by a gate whose
// envelope comes from the input level or from a modulation source.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 11;
constexpr int32_t kWetWord = 36;
constexpr int32_t kTriggerSource = 5;
constexpr int32_t kTriggerWord = 31;
constexpr int32_t kPreLowGain = 15;
constexpr int32_t kPreHighGain = 16;
constexpr int32_t kPreLowFc = 17;
constexpr int32_t kPreHighFc = 18;
constexpr int32_t kPreLowWord = 42;
constexpr int32_t kPreHighWord = 45;

// Reverb-time points, one per second from 0 s; the fourth lies above the
// fifth, as the instrument has them.
constexpr int16_t FXGateReverbTimeTable[12] = {3000,  11250, 17750, 27750, 24750, 26750,
                                               28000, 29000, 29750, 30250, 30500, 30500};

// Linear between the points: ((10 - r) R[q] + r R[q + 1]) / 10, then x 256.
int32_t HandleReverbTime(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = std::clamp(args.value, 0, 100);
        const int32_t q = v / 10;
        const int32_t r = v % 10;
        const int32_t point =
            ((10 - r) * FXGateReverbTimeTable[q] + r * FXGateReverbTimeTable[q + 1]) / 10;
        args.image->SetCoef(args.dspSlot, 1, point * 256);
    }
    if (command == FXCmdParseText) return FXParseScaled(args, 100);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleHighDamp(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 2, FXFullScale - FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreDelay(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 7, args.value * 48 + 1);
    return FXDefaultParamHandler(command, args);
}

// A wet/dry balance on a pair of words.
template <int32_t WetWord, int32_t DryWord>
int32_t BalanceHandler(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, WetWord, FXCalcWetGain(args.value));
        args.image->SetCoef(args.dspSlot, DryWord, FXCalcDryGain(args.value));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 21, FXFullScale - args.value * 21037570);
    return FXDefaultParamHandler(command, args);
}

// The pre EQs take their gains (-15..15, shown with "%+d") as half-decibel
// rows, while a typed gain is read in decibels / 500, as the instrument
// does.
int32_t HandlePreLowGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXWritePreLowEQGain(args, FXGetParamValue(args.unit, kPreLowFc), args.value, kPreLowWord);
    if (command == FXCmdParseText) return FXParseHalfDB(args);
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreHighGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXWritePreHighEQGain(args, FXGetParamValue(args.unit, kPreHighFc), args.value,
                             kPreHighWord);
    if (command == FXCmdParseText) return FXParseHalfDB(args);
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreLowFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXWritePreLowEQGain(args, args.value, FXGetParamValue(args.unit, kPreLowGain), kPreLowWord);
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreHighFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXWritePreHighEQGain(args, args.value, FXGetParamValue(args.unit, kPreHighGain),
                             kPreHighWord);
    return FXDefaultParamHandler(command, args);
}

// The Part names no texts for the gate's envelope select; they follow the
// other effects whose envelope comes from the D-mod or the input.
void FXFormatGateEnvelope(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "D-mod" : "Input");
}

void FXFormatGatePolarity(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "+" : "-");
}

// The gate's delay lines and the reverb's taps in the slot's memory.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {110});
    FXShiftAddressPair(image, dspSlot, 111, 113);
    constexpr int32_t kTaps[] = {14168, 22106, 30764, 38029, 46465};
    for (int32_t i = 0; i < 5; ++i) image.SetCoef(dspSlot, 8 + i, FXSlotAddress(dspSlot, kTaps[i]));
    image.SetCoef(dspSlot, 13, FXSlotAddress(dspSlot, 0));
    for (int32_t i = 0; i < 5; ++i)
        image.SetCoef(dspSlot, 14 + i, FXSlotAddress(dspSlot, 0x3000 + 0x2000 * i));
    image.SetCoef(dspSlot, 38, FXSlotAddress(dspSlot, 0));
}

// The gate trigger follows its source (open from 64), then the wet pair.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, kTriggerSource))
        args.image->SetCoef(args.dspSlot, kTriggerWord, args.value < 64 ? 0 : FXFullScale);
    FXModulateWet(args, {kWetDry, 12, 13, kWetWord, -1, false});
}

// clang-format off
//        name  label                     type  byte shift width min    max   def   len flags    text                              handler
FX_PARAM(p0,   "[R]Reverb Time [sec]:",  u16,  3,   5,    7,    1,     100,  10,   4,  0x8026,  FXTextFunc(FXFormatReverbTime),   HandleReverbTime);
FX_PARAM(p1,   "High Damp [%]:",         u16,  4,   4,    7,    0,     100,  30,   3,  0x8022,  FXTextFormat("%d"),               HandleHighDamp);
FX_PARAM(p2,   "[R]Pre Delay [msec]:",   u16,  5,   3,    8,    0,     200,  40,   3,  0x8022,  FXTextFormat("%d"),               HandlePreDelay);
FX_PARAM(p3,   "[R]Reverb Balance:",     u16,  8,   4,    7,    0,     100,  30,   3,  0x8022,  FXTextFunc(FXFormatWetDry),       (BalanceHandler<39, 40>));
FX_PARAM(p4,   "[G]Envelope Select:",    u8,   9,   3,    1,    0,     1,    1,    1,  0x8020,  FXTextFunc(FXFormatGateEnvelope),   (FXSwitchPairHandler<30, 29>));
FX_PARAM(p5,   "Src:",                   u16,  9,   4,    6,    0,     37,   1,    1,  0xc020,  FXTextFunc(FXFormatModSource),    FXDefaultParamHandler);
FX_PARAM(p6,   "[G]Input Reverb Mix:",   u16,  10,  2,    7,    0,     100,  0,    3,  0x8022,  FXTextFunc(FXFormatWetDry),       (BalanceHandler<19, 20>));
FX_PARAM(p7,   "[G]Polarity:",           u8,   11,  1,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FXFormatGatePolarity),   (FXSwitchPairHandler<27, 28>));
FX_PARAM(p8,   "Threshold:",             u16,  11,  2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),               HandleThreshold);
FX_PARAM(p9,   "[G]Attack:",             u16,  12,  1,    7,    1,     100,  10,   3,  0x8022,  FXTextFormat("%d"),               (FXWordHandler<FXHandleAttack, 25>));
FX_PARAM(p10,  "Release:",               u16,  13,  0,    7,    1,     100,  30,   3,  0x8022,  FXTextFormat("%d"),               (FXWordHandler<FXHandleRelease, 26>));
FX_PARAM(p11,  "Wet/Dry:",               u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),       FXWetQ31Handler<kWetWord>);
FX_PARAM(p12,  "Src:",                   u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),    FXDefaultParamHandler);
FX_PARAM(p13,  "Amt:",                   s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),              FXDefaultParamHandler);
FX_PARAM(p14,  "[R]EQ Trim:",            u16,  6,   3,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),               FXPercentQ31Handler<0>);
FX_PARAM(p15,  "[R]Pre LEQ Gain [dB]:",  s16,  7,   2,    5,    -15,   15,   0,    2,  0x8022,  FXTextFormat("%+d"),              HandlePreLowGain);
FX_PARAM(p16,  "Pre HEQ Gain [dB]:",     s16,  7,   7,    5,    -15,   15,   0,    2,  0x8022,  FXTextFormat("%+d"),              HandlePreHighGain);
FX_PARAM(p17,  "[R]Pre LEQ Fc:",         u8,   13,  7,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FXFormatPreLowEQFc),   HandlePreLowFc);
FX_PARAM(p18,  "Pre HEQ Fc:",            u8,   14,  0,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FXFormatPreHighEQFc),  HandlePreHighFc);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8, &p9,
                                          &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18};
// Word 0 (trim), 27-31 (polarity, envelope and trigger switches) and 36
// (wet) start as the DSP program has them.
constexpr auto kInitialWords = FXSparseWords<48>(
    {{0, 0x7fffffff}, {27, 0x7fffffff}, {29, 0x7fffffff}, {31, 0x7fffffff}, {36, 0x7fffffff}});

}  // namespace

FX_EFFECT(ReverbGate, "Reverb - Gate", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
