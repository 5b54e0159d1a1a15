// The damping curves of the dynamic and auto-panning delays.
#include "Libs/FXLibDSPInt/source/fxmodule/StereoDelayDamping_common.h"

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

int32_t FXDelayHighDampWord(int32_t v) { return FXFullScale - FXPercentQ31(v); }

int32_t FXDelayLowDampWord(int32_t v)
{
    const int64_t x = v <= 50 ? v - 1000 : 9 * v - 1400;
    return static_cast<int32_t>(x * FXFullScale24 / 1000);
}

int32_t FXHandleDelayHighDamp(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, FXDelayHighDampWord(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleDelayLowDamp(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, FXDelayLowDampWord(args.value));
    return FXDefaultParamHandler(command, args);
}
