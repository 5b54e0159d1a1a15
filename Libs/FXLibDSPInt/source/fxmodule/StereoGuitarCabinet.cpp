// "St. Guitar Cabinet" (effect type 19): stereo guitar cabinet.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 0;
constexpr int32_t kWetWord = 51;
constexpr FXCabinetWords kCabinet = {1, {47, 48, 49, 50, 43, 44}, 0, 41, 42, {21, 26, 31, 36}};

// The two channels' delay memory: the slot's base and 0x20000 above it.
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 55, 57);
    FXShiftAddressPair(image, dspSlot, 111, 113);
    image.SetCoef(dspSlot, 45, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 46, FXSlotAddress(dspSlot, 0x20000));
}

// clang-format off
//        name label        type  byte shift width min    max   def   len flags    text                               handler
FX_PARAM(p0,  "Wet/Dry:",  u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),        FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,  "Src:",      u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_PARAM(p2,  "Amt:",      s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),               FXDefaultParamHandler);
FX_PARAM(p3,  "Trim:",     u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                FXCabinetTrimHandler<kCabinet>);
FX_PARAM(p4,  "Type:",     u16,  3,   5,    4,    0,     9,    0,    0,  0x8020,  FXTextFunc(FXFormatGuitarCabinet), FXCabinetTypeHandler<kCabinet>);
FX_PARAM(p5,  "Air:",      u16,  4,   1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXCabinetAirHandler<kCabinet>);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5};
// The initial words are the DSP program's own data.
constexpr int32_t kInitialWords[54] = {};

}  // namespace

FX_EFFECT(StereoGuitarCabinet, "St. Guitar Cabinet", kParams, kInitialWords, kWetDry, Setup,
          (FXWetModulationCallback<kWetDry, 1, 2, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
