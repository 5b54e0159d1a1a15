// Handlers of the guitar cabinet's Trim and Air parameters.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarCabinet_common.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

namespace {

// The cabinet type a handler of Trim or Air reads; a type outside the
// tables counts as the nearer end.
int32_t CabinetType(const FXParamHandlerArgs& args, int32_t param)
{
    return std::clamp(FXGetParamValue(args.unit, param), 0, FXGuitarCabinetCount - 1);
}

}  // namespace

int32_t FXHandleCabinetTrim(int32_t command, FXParamHandlerArgs& args, const FXCabinetWords& words)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t gain = FXGuitarCabinetTables.row[CabinetType(args, args.param + 1)].trimGain;
        args.image->SetCoef(args.dspSlot, words.trim, FXLow32(args.value * gain / 100));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleCabinetAir(int32_t command, FXParamHandlerArgs& args, const FXCabinetWords& words)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteCabinetAir(*args.image, args.dspSlot, args.value, CabinetType(args, args.param - 1),
                          words.air);
    return FXDefaultParamHandler(command, args);
}
