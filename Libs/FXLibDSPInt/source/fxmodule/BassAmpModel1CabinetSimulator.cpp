// "Bass Amp+Cabinet" (effect type 22): the bass amp model followed by a bass
// cabinet that can be switched out.
#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/source/fxmodule/BassAmp_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/BassCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kCabinetGainWord = 36;
constexpr FXBassCabinetSections kCabinetSections = {37, 42, 47, 52, 57, 62};
constexpr int32_t kCabinetOffWord = 67;
constexpr int32_t kCabinetOnWord = 68;

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {103});
    FXShiftAddressPair(image, dspSlot, 105, 107);
}

// clang-format off
//        name  label                  type  byte shift width min  max  def  len flags    text                                  handler
FX_PARAM(p12,  "Cabinet Simulator:",  u8,   10,  4,    1,    0,   1,   1,   1,  0x8020,  FXTextFunc(FXFormatCabinetSimulator),  (FXCabinetSimulatorHandler<kCabinetOnWord, kCabinetOffWord>));
FX_PARAM(p13,  "Cabinet Type:",       u16,  10,  5,    4,    0,   11,  5,   0,  0x8020,  FXTextFunc(FXFormatBassCabinet),       (FXBassCabinetTypeHandler<kCabinetGainWord, kCabinetSections>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &FXBassAmpParam0, &FXBassAmpParam1, &FXBassAmpParam2, &FXBassAmpParam3, &FXBassAmpParam4,
    &FXBassAmpParam5, &FXBassAmpParam6, &FXBassAmpParam7, &FXBassAmpParam8, &FXBassAmpParam9,
    &FXBassAmpParam10, &FXBassAmpParam11, &p12, &p13
};
// clang-format on
// Word 1 (the amp type's value), words 27-29 (presence, wet, volume), 36
// (cabinet gain) and 67/68 (cabinet switch) start as the DSP program has
// them.
constexpr auto kInitialWords = FXSparseWords<69>({{1, 0x1fffffff},
                                                  {27, 0x7fffffff},
                                                  {28, 0x7fffffff},
                                                  {29, 0x7fffffff},
                                                  {36, 0x3fffffff},
                                                  {68, 0x7fffffff}});

}  // namespace

FX_EFFECT(BassAmpModel1CabinetSimulator, "Bass Amp+Cabinet", kParams, kInitialWords, 0, Setup,
          FXModulateBassAmp, FXWriteBassAmpLevel);
