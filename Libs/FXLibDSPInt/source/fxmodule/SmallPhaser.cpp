// "Small Phaser" (effect type 175): pedal-style phaser with a colour switch.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Pedal_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Colour table: words 1-5, word 10 and word 13 for "Off" and "On".
constexpr int32_t kColor[2][7] = {
    {0x5a9d0000, 0x7df00000, 0x11e00000, 0xe0000, 0, static_cast<int32_t>(0xe8ba0000u), 0},
    {0x4bedbc00, 0x7e800000, 0x19580000, 0x45c000, static_cast<int32_t>(0xffbb0000u),
     static_cast<int32_t>(0xc6ca0000u), 0x7fffffff}};
constexpr int32_t kColorWords[7] = {1, 2, 3, 4, 5, 10, 13};

int32_t HandleColor(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && (args.value == 0 || args.value == 1))
        for (int32_t i = 0; i < 7; ++i)
            args.image->SetCoef(args.dspSlot, kColorWords[i], kColor[args.value][i]);
    return FXDefaultParamHandler(command, args);
}

void FormatColor(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Off" : (value == 1 ? "On" : ""));
}

// Speed, speed Src/Amt, Depth, depth Src/Amt, Wet/Dry, its Src/Amt, the
// words, setup entries and the module's own modulation steps.
constexpr FXPedalLayout kLayout = {0, 7, 5,  6,  -1,       -1,       -1,      -1,     2,
                                   3, 4, 12, -1, {66, -1}, {67, 69}, nullptr, nullptr};

// clang-format off
FX_PARAM(p0, "Speed [Hz]:", u16, 3, 5, 8, 5, 210, 50, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 7>));
FX_PARAM(p1, "Color:", u8, 4, 5, 1, 0, 1, 0, 0, 0x8020, FXTextFunc(FormatColor), HandleColor);
FX_PARAM(p2, "Wet/Dry:", u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXPedalHandler<FXHandlePedalWetDry, kLayout>));
FX_PARAM(p3, "Src:", u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p5, "Src:", u16, 4, 6, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6, "Amt:", s16, 5, 4, 8, -105, 105, 0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandlePedalSpeedAmount);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6};
constexpr int32_t kInitialWords[19] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(SmallPhaser, "Small Phaser", kParams, kInitialWords, 2, FXPedalSetup<kLayout>,
          FXPedalModulation<kLayout>, FXPedalLevel<kLayout>);
