// "Quorvel Ensemble", effect type 31: a single-depth ensemble.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// kWetWord is a coefficient word, while kWetDry is a position in kParams.
constexpr int32_t kWetWord = 1;
constexpr int32_t kWetDry = 3;

// Maps 0 to 100 onto 0 to 307, multiplying first and dropping the fraction: 50 gives 15350 / 100 =
// 153. The handler and Modulate share it, so an edit and a modulation event use one scale.
constexpr int32_t DepthWord(int32_t depth) { return depth * 307 / 100; }

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 2, DepthWord(args.value));
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    // Depth is the base, parameter 2 the amount, and 0 and 100 are the ends of Depth's range. Only
    // word 2 is rewritten here, so the stored Depth remains the base for the next event.
    if (args.source == FXGetParamValue(args.unit, 1))
        args.image->SetCoef(args.dspSlot, 2,
                            DepthWord(FXModulatedValue(FXGetParamValue(args.unit, 0), args.value,
                                                       FXGetParamValue(args.unit, 2), 0, 100)));
    // Stands outside the depth test because Wet/Dry has its own source and amount, parameters 4
    // and 5.
    FXModulateWet(args, {kWetDry, 4, 5, kWetWord, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    // The address depends on the slot, so it cannot come from the constant initial words.
    image.SetCoef(dspSlot, 15, FXSlotAddress(dspSlot, 0));
    FXLowerProgramEntries(image, dspSlot, {99});
    FXShiftAddressPair(image, dspSlot, 100, 102);
}

//       name label       type byte shift width min   max  def len flags   text                                handler
// clang-format off
FX_PARAM(p0, "Depth:",   u16, 3, 5, 7, 0,    100, 50, 3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p1, "Src:",     u16, 4, 4, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2, "Amt:",     s16, 5, 2, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p3, "Wet/Dry:", u16, 0, 1, 7, 0,    100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<kWetWord>);
FX_PARAM(p4, "Src:",     u16, 1, 0, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5, "Amt:",     s16, 1, 6, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5};
constexpr int32_t kInitialWords[18] = {};  // the DSP program's own values

}  // namespace

// The literal 3 is the position of Wet/Dry and has to agree with kWetDry.
FX_EFFECT(QuorvelEnsemble, "Quorvel Ensemble", kParams, kInitialWords, 3, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
