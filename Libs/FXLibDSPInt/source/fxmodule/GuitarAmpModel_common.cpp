// The shared page of the two table-driven guitar amp models.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmpModel_common.h"

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCurves.h"

namespace {

constexpr int32_t kWetDry = 0;
constexpr int32_t kAmpType = 3;
constexpr int32_t kVolume = 5;
constexpr int32_t kDriveWord = 99;
constexpr int32_t kWetWord = 100;
constexpr int32_t kVolumeWord = 101;

int32_t HandleBass(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteAmpBassCoefs(*args.image, args.dspSlot, FXGetParamValue(args.unit, kAmpType),
                            args.value);
    return FXDefaultParamHandler(command, args);
}

}  // namespace

// clang-format off
//              name                      label                  type  byte shift width min    max   def   len flags    text                             handler
FX_SHARED_PARAM(FXGuitarAmpModelParam0,  "Wet/Dry:",            u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),      FXWetQ31Handler<kWetWord>);
FX_SHARED_PARAM(FXGuitarAmpModelParam1,  "Src:",                u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpModelParam2,  "Amt:",                s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),             FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpModelParam4,  "Drive Gain:",         u16,  4,   1,    7,    0,     100,  75,   3,  0x8022,  FXTextFormat("%d"),              (FXSquaredPercentHandler<kDriveWord, FXFullScale24>));
FX_SHARED_PARAM(FXGuitarAmpModelParam5,  "Volume:",             u16,  5,   0,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),              FXPercentQ31Handler<kVolumeWord>);
FX_SHARED_PARAM(FXGuitarAmpModelParam6,  "Src:",                u16,  5,   7,    6,    0,     37,   0,    2,  0xc020,  FXTextFormat("%d"),              FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpModelParam7,  "Amt:",                s16,  6,   5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),             FXDefaultParamHandler);
FX_SHARED_PARAM(FXGuitarAmpModelParam8,  "Bass:",               u16,  7,   5,    7,    0,     100,  70,   3,  0x8022,  FXTextFormat("%d"),              HandleBass);
FX_SHARED_PARAM(FXGuitarAmpModelParam9,  "Middle:",             u16,  8,   4,    7,    0,     100,  80,   3,  0x8022,  FXTextFormat("%d"),              FXHandleAmpMiddle);
FX_SHARED_PARAM(FXGuitarAmpModelParam10, "Treble:",             u16,  9,   3,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),              FXHandleAmpTreble);
FX_SHARED_PARAM(FXGuitarAmpModelParam11, "Cut(ZEB)/Presence:",  u16,  10,  2,    7,    0,     100,  40,   3,  0x8022,  FXTextFunc(FXFormatPlainNumber), FXHandleAmpPresence);
// clang-format on

void FXFormatAmpType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, FXAmpTypeNames);
}

void FXFormatPlainNumber(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%d", value);
}

void FXSetupGuitarAmpModel(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {188});
    FXShiftAddressPair(image, dspSlot, 190, 192);
}

void FXModulateGuitarAmpModel(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {kVolume, 6, 7, kVolumeWord, -1, false});
    FXModulateWet(args, {kWetDry, 1, 2, kWetWord, -1, false});
}

void FXWriteGuitarAmpModelLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetLevelQ31(image, dspSlot, unit, kWetDry, kWetWord, on);
}
