// "G.Amp California" (effect type 196): guitar amp model, California tone stack, with a
// cabinet.
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmp_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kToneStack = 1;

// clang-format off
//        name  label         type  byte shift width min    max   def   len flags    text                               handler
FX_PARAM(p0,   "Gain:",      u16,  3,   5,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXGuitarAmpGainHandler<false>);
FX_PARAM(p2,   "Bass:",      u16,  5,   3,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXGuitarAmpToneHandler<kToneStack>);
FX_PARAM(p3,   "Middle:",    u16,  6,   2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXGuitarAmpToneHandler<kToneStack>);
FX_PARAM(p4,   "Treble:",    u8,   7,   1,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                FXGuitarAmpToneHandler<kToneStack>);
// clang-format on

constexpr const FXParamDesc* kParams[] = {
    &p0, &FXGuitarAmpParam1, &p2, &p3, &p4, &FXGuitarAmpParam5, &FXGuitarAmpParam6,
    &FXGuitarAmpParam7, &FXGuitarAmpParam8, &FXGuitarAmpParam9, &FXGuitarAmpParam10,
    &FXGuitarAmpCabinetParam11, &FXGuitarAmpCabinetParam12, &FXGuitarAmpCabinetParam13
};
// Words 51-53 (gain, volume, presence) and 86 (wet) start as the DSP
// program has them; 111 (trim) and 152/153 (pair) as the cabinet has
// them.
constexpr int32_t kInitialWords[160] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0-7
    0, 0, 0, 0, 0, 0, 0, 0,  // 8-15
    0, 0, 0, 0, 0, 0, 0, 0,  // 16-23
    0, 0, 0, 0, 0, 0, 0, 0,  // 24-31
    0, 0, 0, 0, 0, 0, 0, 0,  // 32-39
    0, 0, 0, 0, 0, 0, 0, 0,  // 40-47
    0, 0, 0, 0x04000000, 0x7fffffff, 0, 0, 0,  // 48-55
    0, 0, 0, 0, 0, 0, 0, 0,  // 56-63
    0, 0, 0, 0, 0, 0, 0, 0,  // 64-71
    0, 0, 0, 0, 0, 0, 0, 0,  // 72-79
    0, 0, 0, 0, 0, 0, 0x7fffffff, 0,  // 80-87
    0, 0, 0, 0, 0, 0, 0, 0,  // 88-95
    0, 0, 0, 0, 0, 0, 0, 0,  // 96-103
    0, 0, 0, 0, 0, 0, 0, 0x20000000,  // 104-111
    0, 0, 0, 0, 0, 0, 0, 0,  // 112-119
    0, 0, 0, 0, 0, 0, 0, 0,  // 120-127
    0, 0, 0, 0, 0, 0, 0, 0,  // 128-135
    0, 0, 0, 0, 0, 0, 0, 0,  // 136-143
    0, 0, 0, 0, 0, 0, 0, 0,  // 144-151
    0x007fffff, 0x00800001,  // 152-153
};

}  // namespace

FX_EFFECT(GuitarAmpCaliforniaCabinet, "G.Amp California", kParams, kInitialWords, 6,
          FXSetupGuitarAmp, FXModulateGuitarAmp, FXWriteGuitarAmpLevel);
