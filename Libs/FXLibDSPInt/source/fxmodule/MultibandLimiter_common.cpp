// The multiband limiter core's parameter page, shared whole by "Multiband
// Limiter" and "St.Mltband Limiter", with its handlers; the modules add only
// their callbacks.
#include "Libs/FXLibDSPInt/source/fxmodule/MultibandLimiter_common.h"

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

int32_t HandleRatio(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleRatio(command, args, 5);
}

int32_t HandleAttack(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleAttack(command, args, 2);
}

int32_t HandleRelease(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleRelease(command, args, 3);
}

// Threshold and the three band offsets: one decibel-table word each.
int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply) FXSetArgsCoef(args, word, FXThresholdWord(args.value));
    if (command == FXCmdParseText) return FXThresholdFromText(args.text);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleThresholdWord4(int32_t command, FXParamHandlerArgs& args)
{
    return HandleThreshold(command, args, 4);
}

int32_t HandleLowOffset(int32_t command, FXParamHandlerArgs& args)
{
    return HandleThreshold(command, args, 17);
}

int32_t HandleMidOffset(int32_t command, FXParamHandlerArgs& args)
{
    return HandleThreshold(command, args, 18);
}

int32_t HandleHighOffset(int32_t command, FXParamHandlerArgs& args)
{
    return HandleThreshold(command, args, 19);
}

int32_t HandleGainAdjust(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) FXSetArgsCoef(args, 6, FXGainAdjustWord(args.value));
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    return FXDefaultParamHandler(command, args);
}

int32_t HandleWet(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, 7, args.enabled ? FXLow32(int64_t{args.value} * FXFullScale / 100) : 0);
    return FXDefaultParamHandler(command, args);
}

}  // namespace

//               name                        label                 type  byte shift width min    max   def   len flags    text                                 handler
// clang-format off
FX_SHARED_PARAM(FXMultibandLimiterParam0,   "Ratio:",             u16,  3,   5,    8,    0,     131,  25,   4,  0x8026,  FXTextFunc(FXFormatRatio),  HandleRatio);
FX_SHARED_PARAM(FXMultibandLimiterParam1,   "Threshold [dB]:",    s16,  4,   5,    7,    -40,   0,    -25,  2,  0x8022,  FXTextFormat("%d"),                  HandleThresholdWord4);
FX_SHARED_PARAM(FXMultibandLimiterParam2,   "Attack:",            u16,  5,   4,    7,    1,     100,  20,   3,  0x8022,  FXTextFormat("%d"),                  HandleAttack);
FX_SHARED_PARAM(FXMultibandLimiterParam3,   "Release:",           u16,  6,   3,    7,    1,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  HandleRelease);
FX_SHARED_PARAM(FXMultibandLimiterParam4,   "Low Offset [dB]:",   s16,  7,   2,    7,    -40,   0,    0,    2,  0x8022,  FXTextFormat("%d"),                  HandleLowOffset);
FX_SHARED_PARAM(FXMultibandLimiterParam5,   "Mid Offset [dB]:",   s16,  8,   1,    7,    -40,   0,    0,    2,  0x8022,  FXTextFormat("%d"),                  HandleMidOffset);
FX_SHARED_PARAM(FXMultibandLimiterParam6,   "High Offset [dB]:",  s16,  9,   0,    7,    -40,   0,    0,    2,  0x8022,  FXTextFormat("%d"),                  HandleHighOffset);
FX_SHARED_PARAM(FXMultibandLimiterParam7,   "Gain Adjust [dB]:",  s16,  9,   7,    7,    -39,   24,   5,    2,  0x8022,  FXTextFunc(FXFormatGainAdjust),  HandleGainAdjust);
FX_SHARED_PARAM(FXMultibandLimiterParam8,   "Src:",               u16,  10,  6,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXMultibandLimiterParam9,   "Amt:",               s16,  11,  4,    7,    -63,   63,   0,    2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_SHARED_PARAM(FXMultibandLimiterParam10,  "Wet/Dry:",           u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  HandleWet);
FX_SHARED_PARAM(FXMultibandLimiterParam11,  "Src:",               u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXMultibandLimiterParam12,  "Amt:",               s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on
