// Handlers of the bass cabinet's two parameters.
#include "Libs/FXLibDSPInt/source/fxmodule/BassCabinet_common.h"

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

int32_t FXHandleCabinetSimulator(int32_t command, FXParamHandlerArgs& args, int32_t onWord,
                                 int32_t offWord)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, onWord, args.value == 1 ? FXFullScale : 0);
        args.image->SetCoef(args.dspSlot, offWord, args.value == 1 ? 0 : FXFullScale);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleBassCabinetType(int32_t command, FXParamHandlerArgs& args, int32_t gainWord,
                                const FXBassCabinetSections& sections)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteBassCabinet(*args.image, args.dspSlot, args.value, gainWord, sections);
    return FXDefaultParamHandler(command, args);
}
