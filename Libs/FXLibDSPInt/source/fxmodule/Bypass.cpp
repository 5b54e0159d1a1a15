// "No Effect": the one descriptor behind every effect number without an
// effect. Its single parameter is the signed byte 11; it writes no words.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

int32_t HandleWetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXDefaultParamHandler(command, args);
}

// Without an effect nothing is modulated and no level word exists.
void Modulate(const FXModulationArgs&) {}
void Level(FXCoefImage&, int16_t, int16_t, int32_t) {}

// clang-format off
//       name     label       type byte shift width   min  max  def len flags   text                                handler
FX_PARAM(pWetDry, "Wet/Dry:", s8,  11,  0,    0,     -100, 100, -50, 3, 0x8022, FXTextFunc(FXFormatWetDry), HandleWetDry);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&pWetDry};
constexpr int32_t kInitialWords[] = {0x7fffffff};

}  // namespace

FX_EFFECT(Bypass, "No Effect", kParams, kInitialWords, 0, nullptr, Modulate, Level);
