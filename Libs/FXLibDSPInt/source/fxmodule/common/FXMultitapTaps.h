// The multitap chorus modules' tap handlers, bound to their words and
// parameters.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXMultitapChorus.h"

// Makes each tap's words and parameters template arguments, so that every binding is a function
// with the plain two-argument handler signature. Level is given the pan's parameter and pan the
// level's, each with a left and a right word.
template <int16_t Word>
int32_t FXTapTimeHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTapTime(command, args, Word);
}
template <int16_t Word>
int32_t FXTapDepthHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTapDepth(command, args, Word);
}
template <int16_t PanParam, int16_t LeftWord, int16_t RightWord>
int32_t FXTapLevelHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTapLevel(command, args, PanParam, LeftWord, RightWord);
}
template <int16_t LevelParam, int16_t LeftWord, int16_t RightWord>
int32_t FXTapPanHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTapPan(command, args, LevelParam, LeftWord, RightWord);
}
