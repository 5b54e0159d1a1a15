// Handlers of the guitar cabinet's three parameters, bound to a module's
// cabinet words: Trim, Type and Air stand in this order in every module that
// has a guitar cabinet, so each finds the other two beside it.
//
// Trim: trim word = v x trim gain(cabinet type) / 100. Type: the whole
// cabinet through FXHandleCabinetType. Air: FXWriteCabinetAir with the
// cabinet type.
#pragma once

#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXDescriptors.h"

// The cabinet words of the amplifier models that carry a cabinet.
inline constexpr FXCabinetWords FXAmpCabinetWords = {
    112, {156, 157, 158, 159, 154, 155}, 111, 152, 153, {132, 137, 142, 147}};

int32_t FXHandleCabinetTrim(int32_t command, FXParamHandlerArgs& args, const FXCabinetWords& words);
int32_t FXHandleCabinetAir(int32_t command, FXParamHandlerArgs& args, const FXCabinetWords& words);

template <const FXCabinetWords& Words>
int32_t FXCabinetTrimHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleCabinetTrim(command, args, Words);
}
template <const FXCabinetWords& Words>
int32_t FXCabinetTypeHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleCabinetType(command, args, Words);
}
template <const FXCabinetWords& Words>
int32_t FXCabinetAirHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleCabinetAir(command, args, Words);
}
