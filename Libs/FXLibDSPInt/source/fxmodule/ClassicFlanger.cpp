// "Vintage Flanger" (effect type 177): pedal-style flanger with resonance, manual and LFO reset.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Pedal_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Resonance: r = 100 - v, word 16 = F - r x r x F / 10000.
int32_t HandleResonance(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t r = 100 - args.value;
        args.image->SetCoef(args.dspSlot, 16,
                            static_cast<int32_t>(FXFullScale - r * r * FXFullScale / 10000));
    }
    return FXDefaultParamHandler(command, args);
}

// The LFO reset (LFO Reset Source, 4): held at full scale below 64.
void ResetStep(const FXModulationArgs& args)
{
    if (args.source == FXGetParamValue(args.unit, 4))
        args.image->SetCoef(args.dspSlot, 24, args.value < 64 ? FXFullScale : 0);
}

// Speed, speed Src/Amt, Depth, depth Src/Amt, Wet/Dry, its Src/Amt, the
// words, setup entries and the module's own modulation steps.
constexpr FXPedalLayout kLayout = {0, 17, 9,  10, 1,        19,       11,        12,     6,
                                   7, 8,  22, 21, {86, 88}, {-1, -1}, ResetStep, nullptr};

// clang-format off
FX_PARAM(p0, "Speed [Hz]:", u16, 3, 5, 8, 5, 210, 7, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 17>));
FX_PARAM(p1, "Depth:", u16, 4, 5, 7, 0, 100, 71, 3, 0x8022, FXTextFormat("%d"), (FXPedalHandler<FXHandlePedalDepth, kLayout>));
FX_PARAM(p2, "Resonance:", u16, 5, 4, 7, 0, 100, 35, 3, 0x8022, FXTextFormat("%d"), HandleResonance);
FX_PARAM(p3, "Manual:", u16, 6, 3, 7, 0, 99, 74, 3, 0x8022, FXTextFormat("%d"), (FXWordHandler<FXHandlePedalManual, 18>));
FX_PARAM(p4, "LFO Reset Source:", u16, 7, 2, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5, "Reset Offset:", u16, 8, 0, 7, 0, 100, 0, 3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<9>);
FX_PARAM(p6, "Wet/Dry:", u8, 0, 1, 7, 0, 100, 57, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXPedalHandler<FXHandlePedalWetDry, kLayout>));
FX_PARAM(p7, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p8, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p9, "Src:", u16, 8, 7, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:", s16, 9, 5, 8, -105, 105, 0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandlePedalSpeedAmount);
FX_PARAM(p11, "Src:", u16, 10, 5, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:", s16, 11, 3, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5, &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12};
constexpr int32_t kInitialWords[25] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(ClassicFlanger, "Vintage Flanger", kParams, kInitialWords, 6, FXPedalSetup<kLayout>,
          FXPedalModulation<kLayout>, FXPedalLevel<kLayout>);
