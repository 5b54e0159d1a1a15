// "GuitarAmp + Cabinet" (effect type 193): the table-driven guitar amp model
// followed by a guitar cabinet with trim and air.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmpModel_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

int32_t HandleAmpType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleAmpType(command, args, 107, 108);
}

// clang-format off
//        name  label         type  byte shift width min    max   def   len flags    text                               handler
FX_PARAM(p3,   "Amp Type:",  u16,  3,   5,    4,    0,     15,   3,    2,  0x8020,  FXTextFunc(FXFormatAmpType),       HandleAmpType);
FX_PARAM(p12,  "Trim:",      u16,  22,  6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                FXCabinetTrimHandler<FXAmpCabinetWords>);
FX_PARAM(p13,  "Type:",      u16,  23,  5,    4,    0,     9,    0,    0,  0x8020,  FXTextFunc(FXFormatGuitarCabinet), FXCabinetTypeHandler<FXAmpCabinetWords>);
FX_PARAM(p14,  "Air:",       u16,  24,  1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXCabinetAirHandler<FXAmpCabinetWords>);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &FXGuitarAmpModelParam0, &FXGuitarAmpModelParam1, &FXGuitarAmpModelParam2, &p3,
    &FXGuitarAmpModelParam4, &FXGuitarAmpModelParam5, &FXGuitarAmpModelParam6,
    &FXGuitarAmpModelParam7, &FXGuitarAmpModelParam8, &FXGuitarAmpModelParam9,
    &FXGuitarAmpModelParam10, &FXGuitarAmpModelParam11, &p12, &p13, &p14
};
// clang-format on
// Words 100 (wet), 110 and 111 (cabinet trim) start as the DSP program has
// them; the rest is the program's own data.
constexpr auto kInitialWords =
    FXSparseWords<160>({{100, 0x7fffffff}, {110, 0x7fffffff}, {111, 0x20000000}});

}  // namespace

FX_EFFECT(GuitarAmpModelCabinet, "GuitarAmp + Cabinet", kParams, kInitialWords, 0,
          FXSetupGuitarAmpModel, FXModulateGuitarAmpModel, FXWriteGuitarAmpModelLevel);
