// "OD/Hi.Gain Wah" (effect type 18): overdrive wah; every parameter but
// Drive comes from the overdrive core's page.
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Overdrive_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kDriveWord = 12;

// Drive 1..100 over the Q31 scale, in double precision (1 gives 0x0147ae14).
int32_t HandleDrive(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDriveWord,
                            FXDoubleToS32(args.value * 2147483647.0 / 100));
    return FXDefaultParamHandler(command, args);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {93});
    FXShiftAddressPair(image, dspSlot, 94, 96);
}

// clang-format off
//        name label      type  byte shift width min max   def  len flags    text                 handler
FX_PARAM(p6,  "Drive:",  u16,  6,   1,    7,    1,  100,  50,  3,  0x8022,  FXTextFormat("%d"),  HandleDrive);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &FXOverdriveWahParam0, &FXOverdriveWahParam1, &FXOverdriveWahParam2, &FXOverdriveWahParam3,
    &FXOverdriveWahParam4, &FXOverdriveWahParam5, &p6, &FXOverdriveWahParam7, &FXOverdriveWahParam8,
    &FXOverdriveWahParam9, &FXOverdriveWahParam10, &FXOverdriveWahParam11, &FXOverdriveWahParam12,
    &FXOverdriveWahParam13, &FXOverdriveWahParam14, &FXOverdriveWahParam15, &FXOverdriveWahParam16,
    &FXOverdriveWahParam17, &FXOverdriveWahParam18, &FXOverdriveWahParam19, &FXOverdriveWahParam20,
    &FXOverdriveWahParam21, &FXOverdriveWahParam22, &FXOverdriveWahParam23
};
// clang-format on
// Word 2 is the drive-mode gain of "Overdrive", word 20 the wet level.
constexpr auto kInitialWords = FXSparseWords<64>({{2, 0x2e140000}, {20, 0x7fffffff}});

}  // namespace

FX_EFFECT(ODHiGainWah, "OD/Hi.Gain Wah", kParams, kInitialWords, 21, Setup, FXModulateODWah,
          FXWriteODLevel);
