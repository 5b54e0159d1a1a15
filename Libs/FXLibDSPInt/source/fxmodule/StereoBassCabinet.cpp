// "St. Bass Cabinet" (effect type 20): stereo bass cabinet of twelve types.
#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/source/fxmodule/BassCabinet_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 0;
constexpr int32_t kWetWord = 32;
constexpr int32_t kTrimWord = 0;
constexpr int32_t kGainWord = 1;
constexpr FXBassCabinetSections kSections = {2, 7, 12, 17, 22, 27};

void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {39, 80}); }

// clang-format off
//        name label        type  byte shift width min    max   def   len flags    text                             handler
FX_PARAM(p0,  "Wet/Dry:",  u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),      FXWetQ31Handler<kWetWord>);
FX_PARAM(p1,  "Src:",      u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),   FXDefaultParamHandler);
FX_PARAM(p2,  "Amt:",      s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),             FXDefaultParamHandler);
FX_PARAM(p3,  "Trim:",     u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),              FXPercentQ31Handler<kTrimWord>);
FX_PARAM(p4,  "Type:",     u16,  3,   5,    4,    0,     11,   0,    0,  0x8020,  FXTextFunc(FXFormatBassCabinet), (FXBassCabinetTypeHandler<kGainWord, kSections>));
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4};
// Words 0 (trim), 1 (cabinet gain) and 32 (wet) start as the DSP program has
// them.
constexpr auto kInitialWords =
    FXSparseWords<37>({{0, 0x7fffffff}, {1, 0x3fffffff}, {32, 0x7fffffff}});

}  // namespace

FX_EFFECT(StereoBassCabinet, "St. Bass Cabinet", kParams, kInitialWords, kWetDry, Setup,
          (FXWetModulationCallback<kWetDry, 1, 2, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
