// "St. Env. Flanger", effect type 34: a flanger whose delay sweeps between a
// bottom and a top time per channel, driven by its envelope generator
// ("EG") or directly by a modulation source ("D-mod").
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXSweepEffects.h"

namespace {

constexpr int32_t kWetWord = 18;
constexpr int32_t kDryWord = 19;
constexpr int32_t kWetDry = 10;
constexpr int32_t kMode = 4;

// The channels' delays parse typed text as the pre-delay does.
constexpr FXSweepPair kPair = {
    FXWriteDelayPair, kMode, {{0, 1, {13, 7, 9}}, {2, 3, {14, 8, 10}}}, FXHandlePreDelay};

// The sweep keeps both delays inside 0-99 ms.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, 5)) {
        const auto ms = [&args](int32_t param) {
            return FXSweepDelayMs(FXGetParamValue(args.unit, param));
        };
        FXWriteSweep(args, {ms(0), ms(1)}, {ms(2), ms(3)});
    }
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 11, 12,
                     kWetWord, kDryWord, true);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXShiftAddressPair(image, dspSlot, 84, 85);
    FXShiftAddressPair(image, dspSlot, 86, 87);
    image.SetCoef(dspSlot, 11, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 12, FXSlotAddress(dspSlot, 0x20000));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                   type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "L Dly Bottom [msec]:", u16, 3,  6, 8, 0,    140, 5,   4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXSweepChannelHandler<kPair, 0>));
FX_PARAM(p1,  "L Dly Top [msec]:",    u16, 4,  6, 8, 0,    140, 80,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXSweepChannelHandler<kPair, 0>));
FX_PARAM(p2,  "R Dly Bottom [msec]:", u16, 5,  6, 8, 0,    140, 10,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXSweepChannelHandler<kPair, 1>));
FX_PARAM(p3,  "R Dly Top [msec]:",    u16, 6,  6, 8, 0,    140, 70,  4, 0x8026, FXTextFunc(FXFormatPreDelay), (FXSweepChannelHandler<kPair, 1>));
FX_PARAM(p4,  "Sweep Mode:",          u8,  7,  6, 1, 0,    1,   0,   0, 0x8020, FXTextFunc(FXFormatEGSweepMode), FXSweepModeHandler<kPair>);
FX_PARAM(p5,  "Src:",                 u16, 7,  7, 6, 0,    37,  3,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p6,  "EG Attack:",           u16, 8,  5, 7, 0,    99,  89,  3, 0x8022, FXTextFunc(FXFormatOneBased), (FXWordHandler<FXHandleEGAttack, 24>));
FX_PARAM(p7,  "EG Decay:",            u16, 9,  4, 7, 0,    99,  19,  3, 0x8022, FXTextFunc(FXFormatOneBased), (FXWordHandler<FXHandleEGDecay, 2>));
FX_PARAM(p8,  "Feedback:",            s16, 10, 3, 8, -100, 100, -30, 3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<15>);
FX_PARAM(p9,  "High Damp [%]:",       u16, 11, 3, 7, 0,    100, 0,   3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<16>);
FX_PARAM(p10, "Wet/Dry:",             s16, 0,  1, 8, -100, 100, -50, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p11, "Src:",                 u16, 1,  1, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:",                 s16, 1,  7, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5, &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12};
constexpr int32_t kInitialWords[25] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoEnvFlanger, "St. Env. Flanger", kParams, kInitialWords, 10, Setup, Modulate, Level);
