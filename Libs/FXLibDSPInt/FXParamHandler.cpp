// The default parameter handler.
#include <cstdio>

#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

int32_t FXDefaultParamHandler(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        if (args.text == nullptr) return 0;
        if (FXIsSignedType(static_cast<uint8_t>(args.valueType))) {
            long value = 0;
            return std::sscanf(args.text, "%ld", &value) == 1 ? static_cast<int32_t>(value) : 0;
        }
        unsigned long value = 0;
        return std::sscanf(args.text, "%lu", &value) == 1 ? static_cast<int32_t>(value) : 0;
    }
    if (command == FXCmdStore)
        // A unit without this parameter or block stores nothing.
        (void)FXGetLibInterface()->StoreParam(args.unit, args.param, args.value);
    return 0;
}
