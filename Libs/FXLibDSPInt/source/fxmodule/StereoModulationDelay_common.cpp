// What the two modulation delays share beyond the modulation delay core.
#include "Libs/FXLibDSPInt/source/fxmodule/StereoModulationDelay_common.h"

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Gives the two modulation delays their common feedback, level and controller steps. Handlers
// write words when a parameter is applied, while the modulation functions compare the incoming
// source with the stored source parameters and write words only on a match. The constants mix
// parameter indices (1, 6, 7) with word numbers (16, 20).
constexpr int32_t kDmodSource = 1;
constexpr int32_t kDmodSync = 6;
constexpr int32_t kRestartSource = 7;
constexpr int32_t kDmodWord = 16;
constexpr int32_t kRestartWord = 20;
constexpr int32_t kGateOn = 64;

}  // namespace

int32_t FXHandleModDelayFeedbackL(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePercentQ31(command, args, 6);
}

int32_t FXHandleModDelayFeedbackR(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePercentQ31(command, args, 7);
}

void FXModDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, FXModDelayWetDryParam, FXModDelayWetWord,
                      FXModDelayDryWord, on);
}

void FXModulateModDelaySources(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    if (FXGetParamValue(args.unit, kDmodSync) != 0 &&
        args.source == FXGetParamValue(args.unit, kRestartSource))
        args.image->SetCoef(args.dspSlot, kRestartWord, args.value < kGateOn ? 0 : FXFullScale);
    if (args.source == FXGetParamValue(args.unit, kDmodSource)) {
        const double depth = args.value * 2147483647.0 / 127;
        // Value 64 gives about 1082196483 and 127 gives exactly 2147483647.
        args.image->SetCoef(args.dspSlot, kDmodWord, depth < 0 ? 0 : FXDoubleToS32(depth));
    }
}

void FXModulateModDelayWetDry(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    // The literals 17 and 18 are the source and amount parameters; the wet and dry words merely
    // have the same numbers.
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value,
                     FXModDelayWetDryParam, 17, 18, FXModDelayWetWord, FXModDelayDryWord, true);
}
