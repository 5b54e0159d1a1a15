// "St. Dynamic Delay", effect type 59: a stereo delay whose envelope control
// (threshold, attack, release, polarity, offset) acts on nothing, the output
// or the feedback.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/StereoAutoPanningDelay_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 7;
constexpr int32_t kWetWord = 23;
constexpr int32_t kDryWord = 24;
constexpr int32_t kThresholdStep = 21045339;
constexpr int32_t kMemoryBase = 0x40000;

// Words 11-14 of None, Out and FB.
int32_t HandleControlTarget(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        FXWriteBatches(*args.image, args.dspSlot,
                       {{{11, v == 2 ? 0 : FXFullScale},
                         {12, v == 2 ? FXFullScale : 0},
                         {13, v == 1 ? 0 : FXFullScale},
                         {14, v == 1 ? FXFullScale : 0}}});
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 3, FXFullScale - args.value * kThresholdStep);
    return FXDefaultParamHandler(command, args);
}

// The envelope's attack step from b = 101 - v, coarser as it grows.
int32_t AttackWord(int32_t v)
{
    const int32_t b = 101 - v;
    if (b <= 46) return (b + 2) * 256;
    if (b <= 66) return (b - 34) * 1024;
    if (b <= 74) return (b - 58) * 4096;
    if (b <= 88) return (b - 72) * 32768;
    if (b <= 96) return (b - 80) * 65536;
    if (b <= 99) return (b - 95) * 1048576;
    return FXFullScale24;
}

int32_t ReleaseWord(int32_t v)
{
    const int32_t c = 101 - v;
    int32_t x = 4096;
    if (c <= 80)
        x = c;
    else if (c <= 91)
        x = (c - 75) * 16;
    else if (c <= 98)
        x = (c - 90) * 256;
    else if (c == 99)
        x = 3072;
    return x * 256;
}

template <int32_t Word, int32_t (*Curve)(int32_t)>
int32_t HandleCurve(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, Word, Curve(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t SpreadWord(int32_t v) { return FXDoubleToS32((v + 100) * 2147483647.0 / 200); }

void FormatControlTarget(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    static const char* const kNames[] = {"None", "Out", "FB"};
    FXFormatListText(out, value, kNames);
}

void FormatPolarity(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "+" : "-");
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 8, 9,
                     kWetWord, kDryWord, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 110, 111);
    FXShiftAddressPair(image, dspSlot, 112, 113);
    const int32_t base = dspSlot * kMemoryBase;
    image.SetCoef(dspSlot, 1, base + 130975);
    image.SetCoef(dspSlot, 2, base + 262047);
    image.SetCoef(dspSlot, 16, base);
    image.SetCoef(dspSlot, 18, base + 0x20000);
}

// clang-format off
//       name label                   type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0,  "Control Target:",      u16, 3,  5, 2,  0,    2,     1,    1, 0x8020, FXTextFunc(FormatControlTarget), HandleControlTarget);
FX_PARAM(p1,  "Polarity:",            u8,  3,  7, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FormatPolarity), (FXSwitchPairHandler<9, 10>));
FX_PARAM(p2,  "Threshold:",           u16, 4,  0, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"),                 HandleThreshold);
FX_PARAM(p3,  "Attack:",              u16, 5,  6, 7,  1,    100,   20,   3, 0x8022, FXTextFormat("%d"),                 (HandleCurve<7, AttackWord>));
FX_PARAM(p4,  "Release:",             u16, 6,  5, 7,  1,    100,   80,   3, 0x8022, FXTextFormat("%d"),                 (HandleCurve<8, ReleaseWord>));
FX_PARAM(p5,  "L Delay Time [msec]:", u32, 7,  4, 14, 0,    13600, 4500, 6, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 17>));
FX_PARAM(p6,  "R Delay Time [msec]:", u32, 9,  2, 14, 0,    13600, 4000, 5, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 19>));
FX_PARAM(p7,  "Wet/Dry:",             u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p8,  "Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p9,  "Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p10, "Feedback:",            s16, 11, 0, 8,  -100, 100,   40,   3, 0x8022, FXTextFormat("%+d"),                FXPercentQ31Handler<15>);
FX_PARAM(p11, "High Damp [%]:",       u16, 12, 0, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"),                 (FXDelayWordHandler<21, FXCalcDelayHighDamp>));
FX_PARAM(p12, "Low Damp [%]:",        u16, 12, 7, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 (FXDelayWordHandler<22, FXCalcDelayLowDamp>));
FX_PARAM(p13, "Spread:",              s16, 13, 6, 8,  -100, 100,   100,  3, 0x8022, FXTextFormat("%+d"),                (HandleCurve<25, SpreadWord>));
FX_PARAM(p14, "Offset:",              u16, 4,  7, 7,  0,    100,   20,   3, 0x8022, FXTextFormat("%d"),                 FXPercentQ31Handler<26>);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2,  &p3,  &p4,  &p5,  &p6, &p7,
                                          &p8, &p9, &p10, &p11, &p12, &p13, &p14};
// clang-format off
constexpr int32_t kInitialWords[34] = {
    0x40000000, 0x7f9f, 0xff9f, 0x7fffffff, 0x7ff70000, 0x6660000, 0xccc0000, 0x7fff00, 0x10000, 0,
    0x7fffffff, 0x7fffffff, 0, 0x7fffffff, 0, 0x40000000, 0, 0, 0x40000, 0, 0x60, 0x7fffffff,
    int32_t(0x80000001), 0x40000000, 0x40000000, 0x7fffffff, 0, 0, 0x7fffffff, 0x7f800000, 0, 0, 0,
    0
};
// clang-format on

}  // namespace

FX_EFFECT(StereoDynamicDelay, "St. Dynamic Delay", kParams, kInitialWords, 7, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
