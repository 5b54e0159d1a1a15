// "NR + Guitar Cabinet" (effect type 190): guitar cabinet with a noise
// reduction. Its cabinet pair goes in reverse order: the pair word to word
// 42, the derived word to 41.
#include <cstdint>

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 4;
constexpr int32_t kWetWord = 49;
constexpr int32_t kThresholdWord = 52;
constexpr int32_t kGateWord = 55;
constexpr int32_t kThresholdFloor = 0x03330000;
constexpr int64_t kThresholdSpan = 0x7cccffff;  // up to the full scale with the floor
constexpr FXCabinetWords kCabinet = {1, {45, 46, 47, 48, 43, 44}, 0, 42, 41, {21, 26, 31, 36}};

// b = (100 - v)^2: the threshold falls to its floor and the gate word to 0
// as the sensitivity rises.
int32_t HandleNRSens(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t b = int64_t{100 - args.value} * (100 - args.value);
        args.image->SetCoef(args.dspSlot, kThresholdWord,
                            static_cast<int32_t>(b * kThresholdSpan / 10000 + kThresholdFloor));
        args.image->SetCoef(args.dspSlot, kGateWord, static_cast<int32_t>(b * FXFullScale / 10000));
    }
    return FXDefaultParamHandler(command, args);
}

void FormatNRSens(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value == 0)
        out.SetText("Off");
    else
        FXSprintf(out, "%d", value);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 83, 85);
    FXShiftAddressPair(image, dspSlot, 86, 88);
}

// clang-format off
//        name label             type  byte shift width min    max   def   len flags    text                               handler
FX_PARAM(p0,  "NR Sens:",       u8,   5,   0,    7,    0,     100,  0,    3,  0x8022,  FXTextFunc(FormatNRSens),          HandleNRSens);
FX_PARAM(p1,  "Cabinet Trim:",  u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                FXCabinetTrimHandler<kCabinet>);
FX_PARAM(p2,  "Cabinet Type:",  u16,  3,   5,    4,    0,     9,    0,    0,  0x8020,  FXTextFunc(FXFormatGuitarCabinet), FXCabinetTypeHandler<kCabinet>);
FX_PARAM(p3,  "Cabinet Air:",   u16,  4,   1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXCabinetAirHandler<kCabinet>);
FX_PARAM(p4,  "Wet/Dry:",       u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),        FXWetQ31Handler<kWetWord>);
FX_PARAM(p5,  "Src:",           u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_PARAM(p6,  "Amt:",           s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),               FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6};
// The initial words are the DSP program's own data.
constexpr int32_t kInitialWords[58] = {};

}  // namespace

FX_EFFECT(GuitarCabinetNR, "NR + Guitar Cabinet", kParams, kInitialWords, kWetDry, Setup,
          (FXWetModulationCallback<kWetDry, 5, 6, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
