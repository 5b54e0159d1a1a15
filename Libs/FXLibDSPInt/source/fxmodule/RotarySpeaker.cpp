// "Rotary Speaker", effect type 54: a rotary speaker whose stop and speed
// switches live in the process-wide switch state of its DSP slot; parameters
// and modulation sources change them, the later one winning.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXRotary.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXRotaryModules.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

// Words 27, 25, 26, 24 from Horn Acceleration 9 and Rotor Acceleration 7.
constexpr FXRotarySpeedWords kSpeed = {-1, 27, 25, 26, 24, 9, 7};

int32_t HandleBalance(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleHornRotorBalance(command, args, 54, 55);
}

int32_t HandleMicSpread(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleMicSpread(command, args, 29, 49);
}

// Word 53 the distance gain; words 32/31 and 34/33 the two microphones'
// direct and room shares.
int32_t HandleMicDistance(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        const auto x = static_cast<int32_t>(0x1e000000 + v * 0x5d000000 / 100);
        const auto y = static_cast<int32_t>(0x28000000 + v * 0x1e000000 / 100);
        FXCoefImage& image = *args.image;
        image.SetCoef(args.dspSlot, 53, static_cast<int32_t>(0x4ccccccc - v * 0x33333333 / 100));
        image.SetCoef(args.dspSlot, 32, x);
        image.SetCoef(args.dspSlot, 31, FXFullScale - x);
        image.SetCoef(args.dspSlot, 34, y);
        image.SetCoef(args.dspSlot, 33, FXFullScale - y);
    }
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, 6))
        FXWriteRotarySpeedCoefs(*args.image, args.dspSlot, args.value, 26, 24);
    if (FXModulateRotarySwitch(args, 1, 2, FXRotarySwitchStop)) FXWriteRotarySpeedOf(args, kSpeed);
    if (FXModulateRotarySwitch(args, 4, 5, FXRotarySwitchFast)) FXWriteRotarySpeedOf(args, kSpeed);
    FXModulateWet(args, {14, 15, 16, 56, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXMarkAddressPair(image, dspSlot, 101, 104);
    FXMarkAddressPair(image, dspSlot, 102, 104);
    image.SetCoef(dspSlot, 36, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 37, FXSlotAddress(dspSlot, 0x8000));
    image.SetCoef(dspSlot, 44, 112);
    image.SetCoef(dspSlot, 45, 144);
    image.SetCoef(dspSlot, 47, 128);
}

//       name label                  type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Mode Switch:",        u8,  3,  5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatRotaryMode), (FXRotarySwitchHandler<kSpeed, FXRotarySwitchStop>));
FX_PARAM(p1,  "Src:",                u16, 3,  6, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2,  "Sw:",                 u8,  4,  4, 1, 0,    1,   1,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p3,  "Speed Switch:",       u8,  4,  5, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatRotarySpeed), (FXRotarySwitchHandler<kSpeed, FXRotarySwitchFast>));
FX_PARAM(p4,  "Src:",                u16, 4,  6, 6, 0,    37,  10,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Sw:",                 u8,  5,  4, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatSwitchMode), FXDefaultParamHandler);
FX_PARAM(p6,  "Manual Speed Ctrl:",  u16, 5,  5, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7,  "Rotor Acceleration:", u16, 8,  2, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), FXRotaryAccelerationHandler<kSpeed>);
FX_PARAM(p8,  "Rotor Ratio:",        u16, 9,  1, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), (FXRotorRatioHandler<30, FXRotorRatioK>));
FX_PARAM(p9,  "Horn Acceleration:",  u16, 6,  3, 7, 0,    100, 52,  3, 0x8022, FXTextFormat("%d"), FXRotaryAccelerationHandler<kSpeed>);
FX_PARAM(p10, "Horn Ratio:",         u16, 7,  2, 8, 49,   200, 100, 4, 0x8026, FXTextFunc(FXFormatRotorRatio), (FXRotorRatioHandler<28, FXHornRatioK>));
FX_PARAM(p11, "Horn/Rotor Balance:", u16, 10, 1, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatHornRotorBalance), HandleBalance);
FX_PARAM(p12, "Mic Distance:",       u16, 11, 0, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), HandleMicDistance);
FX_PARAM(p13, "Mic Spread:",         u16, 11, 7, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), HandleMicSpread);
FX_PARAM(p14, "Wet/Dry:",            u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<56>);
FX_PARAM(p15, "Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p16, "Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
constexpr int32_t kInitialWords[61] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(RotarySpeaker, "Rotary Speaker", kParams, kInitialWords, 14, Setup, Modulate,
          (FXWetLevelCallback<14, 56>));
