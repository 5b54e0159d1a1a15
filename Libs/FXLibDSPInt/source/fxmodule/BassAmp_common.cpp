// The page of the two bass amp models.
#include "Libs/FXLibDSPInt/source/fxmodule/BassAmp_common.h"

#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kAmpType = 3;
constexpr int32_t kMiddle = 8;
constexpr int32_t kMiddleRange = 9;
constexpr int32_t kPresenceWord = 27;
constexpr int32_t kWetWord = 28;
constexpr int32_t kVolumeWord = 29;

int32_t AmpType(const FXParamHandlerArgs& args) { return FXGetParamValue(args.unit, kAmpType); }

int32_t HandleBass(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteBassAmpBass(*args.image, args.dspSlot, AmpType(args), args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleMiddle(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteBassAmpMiddle(*args.image, args.dspSlot, AmpType(args), args.value,
                             FXGetParamValue(args.unit, kMiddleRange));
    return FXDefaultParamHandler(command, args);
}

// The middle rows of the new range, then the range rows.
int32_t HandleMiddleRange(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXWriteBassAmpMiddle(*args.image, args.dspSlot, AmpType(args),
                             FXGetParamValue(args.unit, kMiddle), args.value);
        FXWriteBassAmpMiddleRange(*args.image, args.dspSlot, AmpType(args), args.value);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleTreble(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteBassAmpTreble(*args.image, args.dspSlot, AmpType(args), args.value);
    return FXDefaultParamHandler(command, args);
}

}  // namespace

// clang-format off
//              name               label            type  byte shift width min    max   def   len flags    text                             handler
FX_SHARED_PARAM(FXBassAmpParam0,   "Wet/Dry:",      u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),      FXWetQ31Handler<kWetWord>);
FX_SHARED_PARAM(FXBassAmpParam1,   "Src:",          u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_SHARED_PARAM(FXBassAmpParam2,   "Amt:",          s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),             FXDefaultParamHandler);
FX_SHARED_PARAM(FXBassAmpParam3,   "Amp Type:",     u16,  3,   5,    3,    0,     6,    4,    2,  0x8020,  FXTextFunc(FXFormatBassAmpType), FXHandleBassAmpType);
FX_SHARED_PARAM(FXBassAmpParam4,   "Volume:",       u16,  4,   0,    7,    0,     100,  35,   3,  0x8022,  FXTextFormat("%d"),              FXPercentQ31Handler<kVolumeWord>);
FX_SHARED_PARAM(FXBassAmpParam5,   "Src:",          u16,  4,   7,    6,    0,     37,   0,    2,  0xc020,  FXTextFormat("%d"),              FXDefaultParamHandler);
FX_SHARED_PARAM(FXBassAmpParam6,   "Amt:",          s16,  5,   5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),             FXDefaultParamHandler);
FX_SHARED_PARAM(FXBassAmpParam7,   "Bass:",         u16,  6,   5,    7,    0,     100,  60,   3,  0x8022,  FXTextFormat("%d"),              HandleBass);
FX_SHARED_PARAM(FXBassAmpParam8,   "Middle:",       u16,  7,   4,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),              HandleMiddle);
FX_SHARED_PARAM(FXBassAmpParam9,   "Middle Range:", u16,  8,   3,    3,    0,     4,    2,    1,  0x8022,  FXTextFormat("%d"),              HandleMiddleRange);
FX_SHARED_PARAM(FXBassAmpParam10,  "Treble:",       u16,  8,   6,    7,    0,     100,  70,   3,  0x8022,  FXTextFormat("%d"),              HandleTreble);
FX_SHARED_PARAM(FXBassAmpParam11,  "Presence:",     u16,  9,   5,    7,    0,     100,  80,   3,  0x8022,  FXTextFormat("%d"),              FXPercentQ31Handler<kPresenceWord>);
// clang-format on

void FXModulateBassAmp(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {4, 5, 6, kVolumeWord, -1, false});
    FXModulateWet(args, {0, 1, 2, kWetWord, -1, false});
}

void FXWriteBassAmpLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetLevelQ31(image, dspSlot, unit, 0, kWetWord, on);
}
