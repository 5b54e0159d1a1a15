// "OD/Hi.Gain Wah" (effect type 18): overdrive wah; every parameter but Drive comes from the overdrive core's page.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Overdrive_common.h"

namespace {

//        name label      type  byte shift width min max   def  len flags    text                 handler
FX_PARAM(p6,  "Drive:",  u16,  6,   1,    7,    1,  100,  50,  3,  0x8022,  FXTextFormat("%d"),  FXDefaultParamHandler);  // handler own

constexpr const FXParamDesc* kParams[] = {
    &FXOverdriveWahParam0, &FXOverdriveWahParam1, &FXOverdriveWahParam2, &FXOverdriveWahParam3,
    &FXOverdriveWahParam4, &FXOverdriveWahParam5, &p6, &FXOverdriveWahParam7, &FXOverdriveWahParam8,
    &FXOverdriveWahParam9, &FXOverdriveWahParam10, &FXOverdriveWahParam11, &FXOverdriveWahParam12,
    &FXOverdriveWahParam13, &FXOverdriveWahParam14, &FXOverdriveWahParam15, &FXOverdriveWahParam16,
    &FXOverdriveWahParam17, &FXOverdriveWahParam18, &FXOverdriveWahParam19, &FXOverdriveWahParam20,
    &FXOverdriveWahParam21, &FXOverdriveWahParam22, &FXOverdriveWahParam23
};
constexpr int32_t kInitialWords[64] = {
    0, 0, 0x2e140000, 0, 0, 0, 0, 0,  // 0-7
    0, 0, 0, 0, 0, 0, 0, 0,  // 8-15
    0, 0, 0, 0, 0x7fffffff,  // 16-20
};

}  // namespace

FX_EFFECT(ODHiGainWah, "OD/Hi.Gain Wah", kParams, kInitialWords, 21,
          FXSetupStandIn, FXModulateODWah, FXWriteODLevel);
