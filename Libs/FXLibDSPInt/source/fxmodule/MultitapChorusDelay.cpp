// "Multitap Cho/Delay", effect type 29: four chorus taps with a level and a
// pan of their own, one chorus LFO and feedback on the first tap.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXMultitapTaps.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"

namespace {

// The count in the upper part of entry 5; the LFO address in entry 0 (the
// unit's own rate word 2, or the common word 47); the selector in entry 1.
constexpr FXLfoTypePatch kLfoType = {5, 0, 1, FXChorusLfoRateWord, 47, 25, 1, {0, 65, 66}, nullptr};

int32_t HandleLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, kLfoType);
}

// The feedback pair (negative levels kept), then the wet/dry pair.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {17, 22, 18, 22, -1, true});
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, 19, 20, 21, 23,
                     24, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {86, 88});
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
}

//       name label                   type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Frequency [Hz]:",  u16, 4,  5, 6, 1,    63,  42,  5, 0x8026, FXTextFunc(FXFormatChorusLfoFreq), FXHandleChorusLfoFreq);
FX_PARAM(p1,  "Tap1(000) [msec]:",    u16, 5,  3, 8, 0,    190, 120, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<7>);
FX_PARAM(p2,  "Depth:",               u16, 6,  3, 5, 0,    30,  5,   2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<11>);
FX_PARAM(p3,  "Level:",               u16, 7,  0, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"), (FXTapLevelHandler<4, 15, 19>));
FX_PARAM(p4,  "Pan:",                 s16, 7,  5, 4, -6,   6,   -6,  1, 0x8022, FXTextFunc(FXFormatTapPan), (FXTapPanHandler<3, 15, 19>));
FX_PARAM(p5,  "Tap2(180) [msec]:",    u16, 8,  1, 8, 0,    190, 110, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<9>);
FX_PARAM(p6,  "Depth:",               u16, 9,  1, 5, 0,    30,  5,   2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<13>);
FX_PARAM(p7,  "Level:",               u16, 9,  6, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"), (FXTapLevelHandler<8, 17, 21>));
FX_PARAM(p8,  "Pan:",                 s16, 10, 3, 4, -6,   6,   6,   1, 0x8022, FXTextFunc(FXFormatTapPan), (FXTapPanHandler<7, 17, 21>));
FX_PARAM(p9,  "Tap3(090) [msec]:",    u16, 10, 7, 8, 0,    190, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<8>);
FX_PARAM(p10, "Depth:",               u16, 11, 7, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<12>);
FX_PARAM(p11, "Level:",               u16, 12, 4, 5, 0,    30,  30,  2, 0x8022, FXTextFormat("%d"), (FXTapLevelHandler<12, 16, 20>));
FX_PARAM(p12, "Pan:",                 s16, 13, 1, 4, -6,   6,   -3,  1, 0x8022, FXTextFunc(FXFormatTapPan), (FXTapPanHandler<11, 16, 20>));
FX_PARAM(p13, "Tap4(270) [msec]:",    u16, 13, 5, 8, 0,    190, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<6>);
FX_PARAM(p14, "Depth:",               u16, 14, 5, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<10>);
FX_PARAM(p15, "Level:",               u16, 15, 2, 5, 0,    30,  30,  2, 0x8022, FXTextFormat("%d"), (FXTapLevelHandler<16, 14, 18>));
FX_PARAM(p16, "Pan:",                 s16, 15, 7, 4, -6,   6,   3,   1, 0x8022, FXTextFunc(FXFormatTapPan), (FXTapPanHandler<15, 14, 18>));
FX_PARAM(p17, "Tap1 Feedback:",       s16, 16, 3, 8, -100, 100, 20,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<22>);
FX_PARAM(p18, "Amt:",                 s16, 18, 1, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p19, "Wet/Dry:",             u16, 0,  1, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 23, 24>));
FX_PARAM(p20, "Src:",                 u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p21, "Amt:",                 s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p22, "Src:",                 u16, 17, 3, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p23, "LFO1 Type",            u16, 3,  5, 2, 0,    2,   0,   0, 0x8020, FXTextFunc(FXFormatLfoType), HandleLfoType);
FX_PARAM(p24, "CmnLFO Offset [deg]:", s16, 3,  7, 6, -18,  18,  0,   3, 0x8022, FXTextFunc(FXFormatDegrees), (FXWordHandler<FXHandleLfoOffset, 47>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
constexpr int32_t kInitialWords[48] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(MultitapChorusDelay, "Multitap Cho/Delay", kParams, kInitialWords, 19, Setup, Modulate,
          (FXLevelCoefsCallback<19, 23, 24>));
