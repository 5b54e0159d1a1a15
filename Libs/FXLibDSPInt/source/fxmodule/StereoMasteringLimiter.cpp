// "St.MasteringLimtr" (effect type 4): a mastering limiter with threshold
// and output ceiling in tenths of a decibel and a release time.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXMasteringGainTable.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 0;
constexpr int32_t kWetWord = 29;
constexpr int32_t kMinTenths = -300;
constexpr int32_t kBelowRange = 2147483;  // the gain below -30 dB
constexpr int32_t kMinRelease = 10;
constexpr int32_t kMaxRelease = 290;

// The gain of a level in tenths of a decibel.
int32_t GainWord(int32_t tenths)
{
    if (tenths >= 1) return FXFullScale;
    if (tenths < kMinTenths) return kBelowRange;
    return FXMasteringGainTable[-tenths];
}

// Tenths of a decibel; a positive number counts as its negative.
int32_t TenthsFromText(const FXParamHandlerArgs& args)
{
    const int32_t t = FXParseScaled(args, 100);
    return t > 0 ? -t : t;
}

void FormatTenths(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value < 0)
        out.Printf("-%d.%d", static_cast<int>(-value / 10), static_cast<int>(-value % 10));
    else
        out.Printf("%d.%d", static_cast<int>(value / 10), static_cast<int>(value % 10));
}

// 0.50 to 0.95 ms in 0.05 steps, 1.0 to 9.9 in tenths, 10.0 to 99.0 and
// 100.0 to 1000.0 in whole and ten milliseconds.
void FormatRelease(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int v = static_cast<int>(value);
    if (v < 20)
        out.Printf("0.%02d", 5 * v);
    else if (v < 110)
        out.Printf("%d.%d", (v - 10) / 10, (v - 10) % 10);
    else if (v < 200)
        out.Printf("%d.0", v - 100);
    else
        out.Printf("%d.0", 10 * v - 1900);
}

int32_t ReleaseFromText(const char* text)
{
    const int32_t a = FXParseFixed3(text);
    if (a < 1000) return a / 50;
    if (a < 10000) return a / 100 + 10;
    if (a < 100000) return a / 1000 + 100;
    return a / 10000 + 190;
}

int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return TenthsFromText(args);
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 28, GainWord(args.value));
    return FXDefaultParamHandler(command, args);
}

// The ceiling just below full scale: g x 0x7ffffffe / 0x7fffffff.
int32_t HandleCeiling(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return TenthsFromText(args);
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(
            args.dspSlot, 27,
            static_cast<int32_t>(int64_t{GainWord(args.value)} * (FXFullScale - 1) / FXFullScale));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleRelease(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ReleaseFromText(args.text);
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        const int32_t word = v < kMinRelease   ? 0
                             : v > kMaxRelease ? FXFullScale
                                               : FXMasteringGainTable[v + FXMasteringReleaseBase];
        args.image->SetCoef(args.dspSlot, 26, word);
    }
    return FXDefaultParamHandler(command, args);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXMarkAddressPair(image, dspSlot, 108, 112);
    FXMarkAddressPair(image, dspSlot, 110, 113);
    image.SetCoef(dspSlot, 30, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 31, FXSlotAddress(dspSlot, 0x20000));
    image.SetCoef(dspSlot, 32, FXSlotAddress(dspSlot, 24));
    image.SetCoef(dspSlot, 33, FXSlotAddress(dspSlot, 0x20018));
}

// clang-format off
//        name  label                type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,  "Wet/Dry:",           u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),         FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,  "Src:",               u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p2,  "Amt:",               s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p3,  "Threshold [dB]:",    s16,  3,   5,    10,   -300,  0,    0,    4,  0x8026,  FXTextFunc(FormatTenths),           HandleThreshold);
FX_PARAM(p4,  "Out Ceiling [dB]:",  s32,  4,   7,    10,   -300,  0,    0,    4,  0x8026,  FXTextFunc(FormatTenths),           HandleCeiling);
FX_PARAM(p5,  "Release [msec]:",    u16,  6,   1,    9,    10,    290,  20,   6,  0x8026,  FXTextFunc(FormatRelease),          HandleRelease);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5};
// The mastering limiter's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[37] = {};

}  // namespace

FX_EFFECT(StereoMasteringLimiter, "St.MasteringLimtr", kParams, kInitialWords, kWetDry, Setup,
          (FXWetModulationCallback<kWetDry, 1, 2, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
