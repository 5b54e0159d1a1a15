// "Auto Reverse", effect type 62: plays the input backwards in chunks of a
// fixed length, triggered by a source or by its own envelope. In Multi mode
// the chunk is at most 1320 ms.
#include <algorithm>
#include <cstdint>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kRecMode = 0;
constexpr int32_t kTriggerSource = 2;
constexpr int32_t kWetDry = 5;
constexpr int32_t kReverseTime = 8;
constexpr int32_t kReverseWord = 3;
constexpr int32_t kMultiMode = 1;
constexpr int32_t kMultiMax = 63360;
constexpr int32_t kThresholdStep = 21045339;
constexpr int32_t kMemoryBase = 0x40000;
constexpr int32_t kGateOn = 64;
// The host's query of a Reverse Time limit; the library never sends it.
constexpr int32_t kCmdLimitQuery = 7;

// The reverse chunk in samples: 1-ms steps below 100, then 10-ms steps.
int32_t ReverseSamples(int32_t step, int32_t mode)
{
    const int32_t ms = step < 100 ? step : (step - 90) * 10;
    const int32_t samples = ms * 48;
    return mode == kMultiMode ? std::min(samples, kMultiMax) : samples;
}

int32_t HandleRecMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, 19, args.value == 0 ? 0x40000000 : 0);
        args.image->SetCoef(args.dspSlot, kReverseWord,
                            FXFullScale -
                                ReverseSamples(FXCurrentValue(args, kReverseTime), args.value));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleReverseTime(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseMsecStep(FXParseFixed3(args.text));
    if (command == FXCmdApply) {
        if (args.image != nullptr)
            args.image->SetCoef(args.dspSlot, kReverseWord,
                                FXFullScale -
                                    ReverseSamples(args.value, FXCurrentValue(args, kRecMode)));
        return 0;
    }
    if (command == kCmdLimitQuery) {
        // In Multi mode a limit above 222 steps becomes 221 when the field
        // after the image reference holds 2, else 222.
        int32_t result = FXDefaultParamHandler(command, args);
        if (FXGetParamValue(args.unit, kRecMode) == kMultiMode && result > 222)
            result = reinterpret_cast<uintptr_t>(args.spec) == 2 ? 221 : 222;
        return result;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 12, FXFullScale - args.value * kThresholdStep);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDirectMix(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, 10, args.value == 0 ? FXFullScale : 0);
        args.image->SetCoef(args.dspSlot, 20, args.value == 2 ? FXFullScale : 0);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleResponse(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t v = args.value;
        args.image->SetCoef(args.dspSlot, 13, (v < 40 ? 0x7ff7 - v : 0x7fcf - 3 * v) * 65536);
    }
    return FXDefaultParamHandler(command, args);
}

void FormatRecMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Single" : "Multi");
    out.PushValue(kReverseTime);
}

void FormatEnvelope(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "D-mod" : "Input");
}

void FormatDirectMix(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    static const char* const kNames[] = {"Always On", "Always Off", "Cross Fade"};
    FXFormatListText(out, value, kNames);
}

// The milliseconds actually used.
void FormatReverseTime(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    out.Printf("%d", static_cast<int>(
                         ReverseSamples(value, FXGetParamValue(context.unit, kRecMode)) / 48));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, kTriggerSource))
        args.image->SetCoef(args.dspSlot, 18, args.value < kGateOn ? 0 : FXFullScale);
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 6, 7,
                     8, 9, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {65, 67});
    const int32_t base = dspSlot * kMemoryBase;
    image.SetCoef(dspSlot, 1, base);
    image.SetCoef(dspSlot, 22, base + 0x3ffff);
}

// clang-format off
//       name label                   type byte shift width min   max  def  len flags   text                                handler
FX_PARAM(p0, "Rec Mode:",            u8,  3, 5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FormatRecMode), HandleRecMode);
FX_PARAM(p1, "Envelope Select:",     u8,  4, 7, 1, 0,    1,   1,   1, 0x8020, FXTextFunc(FormatEnvelope), (FXSwitchPairHandler<17, 16>));
FX_PARAM(p2, "Src:",                 u16, 5, 0, 6, 0,    37,  1,   1, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p3, "Threshold:",           u16, 5, 6, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), HandleThreshold);
FX_PARAM(p4, "Direct Mix:",          u16, 7, 4, 2, 0,    2,   0,   0, 0x8020, FXTextFunc(FormatDirectMix), HandleDirectMix);
FX_PARAM(p5, "Wet/Dry:",             u16, 0, 1, 7, 0,    100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 8, 9>));
FX_PARAM(p6, "Src:",                 u16, 1, 0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7, "Amt:",                 s16, 1, 6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p8, "Reverse Time [msec]:", u16, 3, 6, 9, 20,   354, 354, 4, 0x8022, FXTextFunc(FormatReverseTime), HandleReverseTime);
FX_PARAM(p9, "Response:",            u16, 6, 5, 7, 0,    100, 10,  3, 0x8022, FXTextFormat("%d"), HandleResponse);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9};
// clang-format off
constexpr int32_t kInitialWords[24] = {
    0x40000000, 0, 0x40000000, 0x7fffffff, 0, 0x1, 0x7fffffff, 0x7f000000, 0x7fffffff, 0, 0,
    0x7f800000, 0x40000000, 0x7ff70000, 0xccc0000, 0x6660000, 0x7fffffff, 0, 0, 0x40000000, 0,
    0xaa0, 0x3ffff, 0x3ffff
};
// clang-format on

}  // namespace

FX_EFFECT(AutoReverse, "Auto Reverse", kParams, kInitialWords, 5, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, 8, 9>));
