// "OD/HyperGain Wah" (effect type 157): hyper-gain overdrive wah on the overdrive core's page.
// Handlers, formatters and callbacks are the library's stand-ins until the
// module's own code arrives; the comment after a row names the text and
// handler it is meant to get.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Overdrive_common.h"

namespace {

//        name label             type  byte shift width min max   def  len flags    text                                 handler
FX_PARAM(p5,  "Drive Mode:",    u8,   6,   0,    1,    0,  1,    1,   0,  0x8020,  FXTextFunc(FXFormatDecimalStandIn),  FXDefaultParamHandler);  // text FXFormatDriveModeHyperGain; handler own (same body as FXHandleODDriveModeWah)
FX_PARAM(p6,  "Drive:",         u16,  6,   1,    7,    1,  120,  40,  3,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own
FX_PARAM(p8,  "Output Level:",  u16,  7,   4,    6,    0,  50,   8,   2,  0x8022,  FXTextFormat("%d"),                  FXDefaultParamHandler);  // handler own (same formula as FXHandleODOutputLevel)

constexpr const FXParamDesc* kParams[] = {
    &FXOverdriveWahParam0, &FXOverdriveWahParam1, &FXOverdriveWahParam2, &FXOverdriveWahParam3,
    &FXOverdriveWahParam4, &p5, &p6, &FXOverdriveWahParam7, &p8, &FXOverdriveWahParam9,
    &FXOverdriveWahParam10, &FXOverdriveWahParam11, &FXOverdriveWahParam12, &FXOverdriveWahParam13,
    &FXOverdriveWahParam14, &FXOverdriveWahParam15, &FXOverdriveWahParam16, &FXOverdriveWahParam17,
    &FXOverdriveWahParam18, &FXOverdriveWahParam19, &FXOverdriveWahParam20, &FXOverdriveWahParam21,
    &FXOverdriveWahParam22, &FXOverdriveWahParam23
};
constexpr int32_t kInitialWords[96] = {
    0, 0, 0x2e140000, 0, 0, 0, 0, 0,  // 0-7
    0, 0, 0, 0, 0, 0, 0, 0,  // 8-15
    0, 0, 0, 0, 0x7fffffff,  // 16-20
};

}  // namespace

FX_EFFECT(ODHyperGainWah, "OD/HyperGain Wah", kParams, kInitialWords, 21,
          FXSetupStandIn, FXModulateODWah, FXWriteODLevel);
