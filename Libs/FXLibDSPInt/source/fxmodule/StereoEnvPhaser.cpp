// "St. Env. Phaser", effect type 37: a phaser whose manual position sweeps
// between a bottom and a top value per channel, driven by its envelope
// generator ("EG") or directly by a modulation source ("D-mod").
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXSweepEffects.h"

namespace {

constexpr int32_t kWetWord = 16;
constexpr int32_t kDryWord = 17;
constexpr int32_t kWetDry = 10;
constexpr int32_t kMode = 4;

constexpr FXSweepPair kPair = {
    FXWriteManualPair, kMode, {{0, 1, {11, 7, 9}}, {2, 3, {12, 8, 10}}}, nullptr};

// The sweep keeps both manual positions inside 0..99; a channel whose bottom
// and top are equal has no range and needs no correction.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, 5)) {
        const auto value = [&args](int32_t param) { return FXGetParamValue(args.unit, param); };
        FXWriteSweep(args, {value(0), value(1)}, {value(2), value(3)});
    }
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 11, 12,
                     kWetWord, kDryWord, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 88, 89);
    FXShiftAddressPair(image, dspSlot, 90, 91);
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label             type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "L Manu Bottom:", u16, 3,  6, 7, 0,    100, 95,  3, 0x8022, FXTextFormat("%d"), (FXSweepChannelHandler<kPair, 0>));
FX_PARAM(p1,  "L Manu Top:",    u16, 4,  5, 7, 0,    100, 50,  3, 0x8022, FXTextFormat("%d"), (FXSweepChannelHandler<kPair, 0>));
FX_PARAM(p2,  "R Manu Bottom:", u16, 5,  4, 7, 0,    100, 92,  3, 0x8022, FXTextFormat("%d"), (FXSweepChannelHandler<kPair, 1>));
FX_PARAM(p3,  "R Manu Top:",    u16, 6,  3, 7, 0,    100, 48,  3, 0x8022, FXTextFormat("%d"), (FXSweepChannelHandler<kPair, 1>));
FX_PARAM(p4,  "Sweep Mode:",    u8,  7,  2, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatEGSweepMode), FXSweepModeHandler<kPair>);
FX_PARAM(p5,  "Src:",           u16, 7,  3, 6, 0,    37,  3,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6,  "EG Attack:",     u16, 8,  1, 7, 0,    99,  89,  3, 0x8022, FXTextFunc(FXFormatOneBased), (FXWordHandler<FXHandleEGAttack, 22>));
FX_PARAM(p7,  "EG Decay:",      u16, 9,  0, 7, 0,    99,  19,  3, 0x8022, FXTextFunc(FXFormatOneBased), (FXWordHandler<FXHandleEGDecay, 2>));
FX_PARAM(p8,  "Resonance:",     s16, 9,  7, 8, -100, 100, -30, 3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<13>);
FX_PARAM(p9,  "High Damp [%]:", u16, 10, 7, 7, 0,    100, 0,   3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<14>);
FX_PARAM(p10, "Wet/Dry:",       s16, 0,  1, 8, -100, 100, -50, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p11, "Src:",           u16, 1,  1, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:",           s16, 1,  7, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5, &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12};
constexpr int32_t kInitialWords[23] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoEnvPhaser, "St. Env. Phaser", kParams, kInitialWords, 10, Setup, Modulate, Level);
