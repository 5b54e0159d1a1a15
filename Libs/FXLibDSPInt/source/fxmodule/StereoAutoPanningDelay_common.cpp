// What the two auto-panning delays share beyond the multitap core.
#include "Libs/FXLibDSPInt/source/fxmodule/StereoAutoPanningDelay_common.h"

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

namespace {

constexpr int32_t kWetDry = 13;
constexpr int32_t kWetWord = 6;
constexpr int32_t kDryWord = 7;

}  // namespace

int32_t FXHandleAutoPanPhase(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 10000;
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 13, FXDoubleToS32(args.value * 2147483647.0 / 18));
    return FXDefaultParamHandler(command, args);
}

void FXAutoPanLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

void FXModulateAutoPanLevels(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, 10, 11, 12, 15, -1,
                       false, false);
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 14, 15,
                     kWetWord, kDryWord, false);
}
