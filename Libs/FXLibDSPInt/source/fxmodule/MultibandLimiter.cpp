// "Multiband Limiter" (effect type 3): three-band limiter; its whole page is the multiband limiter core's.
// The module adds its level, modulation and setup callbacks.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/MultibandLimiter_common.h"

namespace {

constexpr int32_t kWetDry = 10;
constexpr int32_t kWetWord = 7;

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {104});
    FXShiftAddressPair(image, dspSlot, 105, 107);
}

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &FXMultibandLimiterParam0, &FXMultibandLimiterParam1, &FXMultibandLimiterParam2,
    &FXMultibandLimiterParam3, &FXMultibandLimiterParam4, &FXMultibandLimiterParam5,
    &FXMultibandLimiterParam6, &FXMultibandLimiterParam7, &FXMultibandLimiterParam8,
    &FXMultibandLimiterParam9, &FXMultibandLimiterParam10, &FXMultibandLimiterParam11,
    &FXMultibandLimiterParam12
};
// clang-format on
constexpr int32_t kInitialWords[25] = {
    0, 0, 0, 0, 0, 0x40000000,  // 0-5
};

}  // namespace

FX_EFFECT(MultibandLimiter, "Multiband Limiter", kParams, kInitialWords, kWetDry, Setup,
          (FXGainAndWetModulationCallback<8, 7, 9, 6, kWetDry, 11, 12, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
