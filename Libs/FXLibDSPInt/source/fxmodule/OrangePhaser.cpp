// "Orange Phaser" (effect type 174): pedal-style four-stage phaser with resonance and manual.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Pedal_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Resonance: r = 100 - v, word 6 = r x r x 0x66666600 / 10000 - 0x66666600.
int32_t HandleResonance(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t r = 100 - args.value;
        args.image->SetCoef(args.dspSlot, 6,
                            static_cast<int32_t>(r * r * 0x66666600 / 10000 - 0x66666600));
    }
    return FXDefaultParamHandler(command, args);
}

// Speed, speed Src/Amt, Depth, depth Src/Amt, Wet/Dry, its Src/Amt, the
// words, setup entries and the module's own modulation steps.
constexpr FXPedalLayout kLayout = {0, 8, 7,  8,  1,        9,        9,       10,     4,
                                   5, 6, 10, -1, {81, -1}, {82, 84}, nullptr, nullptr};

// clang-format off
FX_PARAM(p0, "Speed [Hz]:", u16, 3, 5, 8, 5, 210, 50, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 8>));
FX_PARAM(p1, "Depth:", u16, 4, 5, 7, 0, 100, 100, 3, 0x8022, FXTextFormat("%d"), (FXPedalHandler<FXHandlePedalDepth, kLayout>));
FX_PARAM(p2, "Resonance:", u16, 5, 4, 7, 0, 100, 26, 3, 0x8022, FXTextFormat("%d"), HandleResonance);
FX_PARAM(p3, "Manual:", u16, 6, 3, 7, 0, 99, 44, 3, 0x8022, FXTextFormat("%d"), (FXPedalKnob99Handler<7, FXFullScale, 0>));
FX_PARAM(p4, "Wet/Dry:", u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXPedalHandler<FXHandlePedalWetDry, kLayout>));
FX_PARAM(p5, "Src:", u16, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p7, "Src:", u16, 7, 2, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p8, "Amt:", s16, 8, 0, 8, -105, 105, 0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandlePedalSpeedAmount);
FX_PARAM(p9, "Src:", u16, 9, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:", s16, 9, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10};
constexpr int32_t kInitialWords[13] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(OrangePhaser, "Orange Phaser", kParams, kInitialWords, 4, FXPedalSetup<kLayout>,
          FXPedalModulation<kLayout>, FXPedalLevel<kLayout>);
