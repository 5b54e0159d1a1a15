// "OD/HyperGain Wah" (effect type 157): hyper-gain overdrive wah on the
// overdrive core's page, with its own Drive scale (24-bit), Drive Mode texts
// and defaults.
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Overdrive_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kDriveWord = 12;

// Drive 1..120 over the 24-bit scale, in double precision (40 gives
// 0x002aaaaa).
int32_t HandleDrive(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDriveWord, FXDoubleToS32(args.value * 8388607.0 / 120));
    return FXDefaultParamHandler(command, args);
}

void FXFormatDriveModeHyperGain(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Overdrive" : "Hyper-Gain");
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {187});
    FXShiftAddressPair(image, dspSlot, 188, 190);
}

// Drive Mode and Output Level keep the page's words and formulas with their
// own defaults.
// clang-format off
//        name label             type  byte shift width min max   def  len flags    text                        handler
FX_PARAM(p5,  "Drive Mode:",    u8,   6,   0,    1,    0,  1,    1,   0,  0x8020,  FXTextFunc(FXFormatDriveModeHyperGain),  FXHandleODDriveModeWah);
FX_PARAM(p6,  "Drive:",         u16,  6,   1,    7,    1,  120,  40,  3,  0x8022,  FXTextFormat("%d"),         HandleDrive);
FX_PARAM(p8,  "Output Level:",  u16,  7,   4,    6,    0,  50,   8,   2,  0x8022,  FXTextFormat("%d"),         FXHandleODOutputLevel);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &FXOverdriveWahParam0, &FXOverdriveWahParam1, &FXOverdriveWahParam2, &FXOverdriveWahParam3,
    &FXOverdriveWahParam4, &p5, &p6, &FXOverdriveWahParam7, &p8, &FXOverdriveWahParam9,
    &FXOverdriveWahParam10, &FXOverdriveWahParam11, &FXOverdriveWahParam12, &FXOverdriveWahParam13,
    &FXOverdriveWahParam14, &FXOverdriveWahParam15, &FXOverdriveWahParam16, &FXOverdriveWahParam17,
    &FXOverdriveWahParam18, &FXOverdriveWahParam19, &FXOverdriveWahParam20, &FXOverdriveWahParam21,
    &FXOverdriveWahParam22, &FXOverdriveWahParam23
};
// clang-format on
// Word 2 is the drive-mode gain of "Overdrive", word 20 the wet level.
constexpr auto kInitialWords = FXSparseWords<96>({{2, 0x2e140000}, {20, 0x7fffffff}});

}  // namespace

FX_EFFECT(ODHyperGainWah, "OD/HyperGain Wah", kParams, kInitialWords, 21, Setup, FXModulateODWah,
          FXWriteODLevel);
