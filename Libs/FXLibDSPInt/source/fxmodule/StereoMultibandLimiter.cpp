// "St.Mltband Limiter" (effect type 154): stereo three-band limiter on the multiband limiter core's page.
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
    // The instrument also lowers entry 206, which lies past the image's
    // program entries; the image's accessor refuses it, so nothing is written
    // there.
    FXLowerProgramEntries(image, dspSlot, {103, 206});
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
    0, 0, 0, 0, 0, 0x00400000,  // 0-5
};

}  // namespace

FX_EFFECT(StereoMultibandLimiter, "St.Mltband Limiter", kParams, kInitialWords, kWetDry, Setup,
          (FXGainAndWetModulationCallback<8, 7, 9, 6, kWetDry, 11, 12, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
