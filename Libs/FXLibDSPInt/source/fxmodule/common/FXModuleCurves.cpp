// A level control on a squared curve.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCurves.h"

#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// Writes the squared level to a coefficient word on an apply with an image, then hands the command
// to the default handler; a value of 50 gives a quarter of full scale.
int32_t FXHandleSquaredPercent(int32_t command, FXParamHandlerArgs& args, int32_t word,
                               int32_t fullScale)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        args.image->SetCoef(args.dspSlot, word, static_cast<int32_t>(v * v * fullScale / 10000));
    }
    return FXDefaultParamHandler(command, args);
}
