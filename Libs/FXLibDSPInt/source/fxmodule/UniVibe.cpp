// "U-VIBE" (effect type 173): pedal-style speed, depth and mix of a photocell vibe.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Pedal_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Mix: the two paths' squared crossfade.
int32_t HandleMix(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t a = args.value;
        const int64_t b = 100 - args.value;
        args.image->SetCoef(args.dspSlot, 0,
                            static_cast<int32_t>(FXFullScale - a * a * FXFullScale / 10000));
        args.image->SetCoef(args.dspSlot, 1,
                            static_cast<int32_t>(FXFullScale - b * b * FXFullScale / 10000));
    }
    return FXDefaultParamHandler(command, args);
}

// The mix pair (10/11): m = Mix + value x amount / 127 in 0..100, the two
// words along the quadratic curves.
void ModulateMix(const FXModulationArgs& args)
{
    if (args.source != FXGetParamValue(args.unit, 10)) return;
    const int32_t m = FXModulatedValue(FXGetParamValue(args.unit, 2), args.value,
                                       FXGetParamValue(args.unit, 11), 0, 100);
    args.image->SetCoef(args.dspSlot, 0, FXQuadInterpDown(m, 100, 0x7fffffff, 0));
    args.image->SetCoef(args.dspSlot, 1, FXQuadInterpDown(m, 100, 0, 0x7fffffff));
}

// Speed, speed Src/Amt, Depth, depth Src/Amt, Wet/Dry, its Src/Amt, the
// words, setup entries and the module's own modulation steps.
constexpr FXPedalLayout kLayout = {0, 8, 6,  7,  1,        9,        8,       9,          3,
                                   4, 5, 10, -1, {81, -1}, {82, 84}, nullptr, ModulateMix};

// clang-format off
FX_PARAM(p0, "Speed [Hz]:", u16, 3, 5, 8, 50, 210, 114, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 8>));
FX_PARAM(p1, "Depth:", u16, 4, 5, 7, 0, 100, 50, 3, 0x8022, FXTextFormat("%d"), (FXPedalHandler<FXHandlePedalDepth, kLayout>));
FX_PARAM(p2, "Mix:", u16, 5, 4, 7, 0, 100, 50, 3, 0x8022, FXTextFormat("%d"), HandleMix);
FX_PARAM(p3, "Wet/Dry:", u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXPedalHandler<FXHandlePedalWetDry, kLayout>));
FX_PARAM(p4, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p6, "Src:", u16, 6, 3, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7, "Amt:", s16, 7, 1, 8, -105, 105, 0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandlePedalSpeedAmount);
FX_PARAM(p8, "Src:", u16, 8, 1, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p9, "Amt:", s16, 8, 7, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p10, "Src:", u16, 9, 7, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p11, "Amt:", s16, 10, 5, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4,  &p5,
                                          &p6, &p7, &p8, &p9, &p10, &p11};
constexpr int32_t kInitialWords[13] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(UniVibe, "U-VIBE", kParams, kInitialWords, 3, FXPedalSetup<kLayout>,
          FXPedalModulation<kLayout>, FXPedalLevel<kLayout>);
