// Handlers of the bass cabinet's two parameters, bound to a module's words:
// Cabinet Simulator switches between the cabinet's output (on word) and the
// path around it (off word); Cabinet Type writes the cabinet (its gain word
// and six sections) through FXWriteBassCabinet.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/FXDescriptors.h"

// v = 1: on word = FS, off word = 0; else the reverse (on word first).
int32_t FXHandleCabinetSimulator(int32_t command, FXParamHandlerArgs& args, int32_t onWord,
                                 int32_t offWord);
int32_t FXHandleBassCabinetType(int32_t command, FXParamHandlerArgs& args, int32_t gainWord,
                                const FXBassCabinetSections& sections);

template <int32_t OnWord, int32_t OffWord>
int32_t FXCabinetSimulatorHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleCabinetSimulator(command, args, OnWord, OffWord);
}
template <int32_t GainWord, const FXBassCabinetSections& Sections>
int32_t FXBassCabinetTypeHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleBassCabinetType(command, args, GainWord, Sections);
}
