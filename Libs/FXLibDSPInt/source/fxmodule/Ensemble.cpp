// "Ensemble", effect type 30: a three-phase ensemble with a shimmer.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Wet comes before dry here, the reverse of Echo Plus, so these numbers cannot be copied between
// the two effects.
constexpr int32_t kWetWord = 13;
constexpr int32_t kDryWord = 14;
constexpr int32_t kWetDry = 7;

// The rate pair of speed s: word 2 the rate of s, word 3 of s x 70 / 3, in
// the full rate form; negative rates (a modulated speed) become 0.
void WriteRatePair(FXCoefImage& image, int16_t dspSlot, int32_t s)
{
    // Multiplying before dividing keeps the precision: s = 25 gives 1750 / 3 = 583. Both words
    // come from the same s, so they have to be written together.
    const int32_t t = s * 70 / 3;
    image.SetCoef(dspSlot, 2, std::max(0, FXCalcRateCoef(s)));
    image.SetCoef(dspSlot, 3, std::max(0, FXCalcRateCoef(t)));
}

int32_t HandleSpeed(int32_t command, FXParamHandlerArgs& args)
{
    // Halving drops the odd step: 50 and 51 both give s = 25, and the minimum of 1 gives s = 0.
    if (command == FXCmdApply && args.image != nullptr)
        WriteRatePair(*args.image, args.dspSlot, args.value / 2);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleDepth(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 12, FXCalcEnsembleDepth(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleShimmer(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // The added constant gives the curve an offset: 1 gives step 163, 50 gives 645 and 100
        // gives 1137. The step goes into the upper 16 bits of the word.
        const uint32_t step = static_cast<uint32_t>((args.value * 98301 + 1540049) / 10000);
        // Zero needs its own case, since the offset alone would still give a step of 154 and the
        // shimmer word would not reach 0.
        args.image->SetCoef(args.dspSlot, 7,
                            args.value == 0 ? 0 : static_cast<int32_t>(step << 16));
    }
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, 1)) {
        // Speed 50 with amount 100 and value 64 gives 50 + 6400 / 127 = 100, so s = 50. The sum is
        // not held to the panel's 1 to 100: it can reach 200, and on the low side WriteRatePair
        // stops negative rates at 0.
        const int64_t speed = FXGetParamValue(args.unit, 0) + static_cast<int64_t>(args.value) *
                                                                  FXGetParamValue(args.unit, 2) /
                                                                  127;
        WriteRatePair(*args.image, args.dspSlot, static_cast<int32_t>(speed / 2));
    }
    // The helper is given neither parameter indexes nor a word number, unlike the wet/dry call
    // below, so check it before moving Depth, its Src and Amt, or word 12.
    if (args.source == FXGetParamValue(args.unit, 4))
        FXModulateEnsembleDepth(*args.image, args.dspSlot, args.unit, args.value);
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 8, 9,
                     kWetWord, kDryWord, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    // These addresses depend on the slot the effect is loaded into, so they are set here and
    // cannot come from the constant kInitialWords.
    FXShiftAddressPair(image, dspSlot, 82, 83);
    FXShiftAddressPair(image, dspSlot, 84, 85);
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    // Uses the same parameter and word pair as the Wet/Dry handler and Modulate; all three must
    // agree on which word is wet.
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label       type byte shift width min   max  def len flags   text                                handler
// clang-format off
FX_PARAM(p0, "Speed:",   u16, 3, 5, 7, 1,    100, 50, 3, 0x8022, FXTextFormat("%d"), HandleSpeed);
// Fields are packed without gaps from Speed on: bit 29 plus 7 bits leads to bit 36, which is byte
// 4, shift 4. Wet/Dry and its Src and Amt sit in the first three bytes.
FX_PARAM(p1, "Src:",     u16, 4, 4, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2, "Amt:",     s16, 5, 2, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p3, "Depth:",   u16, 6, 2, 7, 0,    100, 50, 3, 0x8022, FXTextFormat("%d"), HandleDepth);
FX_PARAM(p4, "Src:",     u16, 7, 1, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5, "Amt:",     s16, 7, 7, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p6, "Shimmer:", u16, 8, 7, 7, 0,    100, 50, 3, 0x8022, FXTextFormat("%d"), HandleShimmer);
FX_PARAM(p7, "Wet/Dry:", u16, 0, 1, 7, 0,    100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p8, "Src:",     u16, 1, 0, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p9, "Amt:",     s16, 1, 6, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9};
constexpr int32_t kInitialWords[18] = {};  // the DSP program's own values

}  // namespace

// The 7 is the position of Wet/Dry in kParams and must match kWetDry.
FX_EFFECT(Ensemble, "Ensemble", kParams, kInitialWords, 7, Setup, Modulate, Level);
