// The guitar amplifier models' shared parameters, handlers and callbacks.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCurves.h"

namespace {

constexpr int32_t kVolume = 1;
constexpr int32_t kWetDry = 6;
constexpr int32_t kVolumeSource = 9;
constexpr int32_t kVolumeAmount = 10;
constexpr int32_t kGainWord = 51;
constexpr int32_t kVolumeWord = 52;
constexpr int32_t kPresenceWord = 53;
constexpr int32_t kWetWord = 86;

void ModulateVolume(const FXModulationArgs& args)
{
    if (args.source != FXGetParamValue(args.unit, kVolumeSource)) return;
    const int32_t u = FXModulatedValue(FXGetParamValue(args.unit, kVolume), args.value,
                                       FXGetParamValue(args.unit, kVolumeAmount), 0, 100);
    args.image->SetCoef(args.dspSlot, kVolumeWord, FXPercentQ31(u));
}

}  // namespace

// clang-format off
//              name                        label         type  byte shift width min    max   def   len flags    text                               handler
FX_SHARED_PARAM(FXGuitarAmpParam1,          "Volume:",    u16,  4,   4,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXPercentQ31Handler<kVolumeWord>);
FX_SHARED_PARAM(FXGuitarAmpParam5,          "Presence:",  u8,   8,   0,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                (FXSquaredPercentHandler<kPresenceWord, FXFullScale>));
FX_SHARED_PARAM(FXGuitarAmpParam6,          "Wet/Dry:",   u8,   0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),        FXWetQ31Handler<kWetWord>);
FX_SHARED_PARAM(FXGuitarAmpParam7,          "Src:",       u8,   1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpParam8,          "Amt:",       s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),               FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpParam9,          "Src:",       u16,  8,   7,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),     FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpParam10,         "Amt:",       s16,  9,   5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),               FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpCabinetParam11,  "Trim:",      u16,  11,  6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                FXCabinetTrimHandler<FXAmpCabinetWords>);
FX_SHARED_PARAM(FXGuitarAmpCabinetParam12,  "Type:",      u16,  12,  5,    4,    0,     9,    0,    0,  0x8020,  FXTextFunc(FXFormatGuitarCabinet), FXCabinetTypeHandler<FXAmpCabinetWords>);
FX_SHARED_PARAM(FXGuitarAmpCabinetParam13,  "Air:",       u16,  13,  1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXCabinetAirHandler<FXAmpCabinetWords>);
// clang-format on

int32_t FXHandleGuitarAmpGain(int32_t command, FXParamHandlerArgs& args, bool squared)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        const int64_t word = squared ? v * v * FXFullScale / 10000 : v * FXFullScale / 100;
        args.image->SetCoef(args.dspSlot, kGainWord, static_cast<int32_t>(word));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleGuitarAmpTone(int32_t command, FXParamHandlerArgs& args, int32_t toneStackType)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteToneStack(toneStackType, FXCurrentValue(args, 2), FXCurrentValue(args, 3),
                         FXCurrentValue(args, 4), args);
    return FXDefaultParamHandler(command, args);
}

void FXSetupGuitarAmp(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {190});
    FXShiftAddressPair(image, dspSlot, 191, 193);
}

void FXModulateGuitarAmp(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {kWetDry, 7, 8, kWetWord, -1, false});
    ModulateVolume(args);
}

void FXModulateGuitarAmpModdedOD(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    if (args.enabled != 0) FXModulateWet(args, {kWetDry, 7, 8, kWetWord, -1, false});
    ModulateVolume(args);
}

void FXWriteGuitarAmpLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetLevelQ31(image, dspSlot, unit, kWetDry, kWetWord, on);
}
