// "G.Amp Modded OD" (effect type 198): guitar amp model, modded overdrive tone stack, with a
// cabinet.
// The Volume modulation acts even while the slot is disabled (its wet word
// stays 0 meanwhile).
// Its cabinet parameters lie at bytes 22-24, where the other cabinet
// variants have them at bytes 11-13.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

FX_SOURCE_PATH(GuitarAmpModdedODCabinet)

namespace {

using Page = FXGuitarAmpPage<FXGuitarAmpModdedOD, FXSourcePath_GuitarAmpModdedODCabinet>;

// clang-format off
//        name  label         type  byte shift width min    max   def   len flags    text                               handler
FX_PARAM(p11,  "Trim:",      u16,  22,  6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                FXCabinetTrimHandler<FXAmpCabinetWords>);
FX_PARAM(p12,  "Type:",      u16,  23,  5,    4,    0,     9,    0,    0,  0x8020,  FXTextFunc(FXFormatGuitarCabinet), FXCabinetTypeHandler<FXAmpCabinetWords>);
FX_PARAM(p13,  "Air:",       u16,  24,  1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXCabinetAirHandler<FXAmpCabinetWords>);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &Page::p0, &FXGuitarAmpParam1, &Page::p2, &Page::p3, &Page::p4, &FXGuitarAmpParam5,
    &FXGuitarAmpParam6, &FXGuitarAmpParam7, &FXGuitarAmpParam8, &FXGuitarAmpParam9,
    &FXGuitarAmpParam10, &p11, &p12, &p13
};
// clang-format on

}  // namespace

FX_EFFECT(GuitarAmpModdedODCabinet, Page::kModel.name, kParams, FXGuitarAmpCabinetWords,
          FXGuitarAmpWetDry, FXSetupGuitarAmp, Page::kModel.modulation, FXWriteGuitarAmpLevel);
