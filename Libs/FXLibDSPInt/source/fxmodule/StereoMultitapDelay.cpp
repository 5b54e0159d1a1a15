// "St. Multitap Delay", effect type 57: a two-tap delay (tap 2 feeds back)
// with the tap times in tenths of a millisecond (up to 1360.0 ms), four
// routing modes and the multitap program's shared setup and modulation.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXMultitapDelay.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Defines the two-tap delay through its table of parameters and hands the work to the shared
// multitap functions. Each descriptor ties a packed bit field to its range, default, text and
// handler, and the handlers write the coefficient words. Controller changes arrive here and go on
// to FXModulateMultitap, which also receives the enabled flag, as only the image is tested at this
// point.
void Modulate(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    FXModulateMultitap(args.dspSlot, *args.image, args.enabled, args.unit, args.source, args.value);
}

//       name label                    type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Tap1 Time [msec]:",     u32, 3,  7, 14, 0,    13600, 3500, 6, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 2>));
// Tap 2 is written to word 0 and tap 1 to word 2, so word order is the reverse of parameter order.
// The default 5000 is 500.0 ms; 14 bits hold up to 16383, above the limit of 13600.
FX_PARAM(p1,  "Tap2 Time [msec]:",     u32, 5,  5, 14, 0,    13600, 5000, 6, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 0>));
// Unsigned, 0 to 100 in seven bits, so there is no negative wet side here. One value sets both
// words, 9 and 10.
FX_PARAM(p2,  "Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 9, 10>));
FX_PARAM(p3,  "Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4,  "Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p5,  "Feedback (Tap2):",      s16, 8,  2, 8,  -100, 100,   20,   3, 0x8022, FXTextFormat("%+d"),                FXHandleMultitapFeedback);
FX_PARAM(p6,  "Src:",                  u16, 9,  2, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7,  "Amt:",                  s16, 10, 0, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p8,  "High Damp [%]:",        u16, 11, 0, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleMultitapHighDamp);
FX_PARAM(p9,  "Low Damp [%]:",         u16, 11, 7, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleMultitapLowDamp);
// Unlike the other sources in this table, this one has a handler of its own instead of the default
// one.
FX_PARAM(p10, "Src:",                  u16, 12, 6, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXHandleMultitapSrc);
FX_PARAM(p11, "Input Level Dmod [%]:", s16, 13, 4, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXHandleInputDmod);
FX_PARAM(p12, "Spread:",               s16, 14, 4, 8,  -100, 100,   100,  3, 0x8022, FXTextFormat("%+d"),                FXHandleMultitapSpread);
FX_PARAM(p13, "Src:",                  u16, 15, 4, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p14, "Amt:",                  s16, 16, 2, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// Two bits are filled by the four modes. The field takes bits 29 and 30 and p0 starts at 31, so a
// fifth mode would need the layout changed.
FX_PARAM(p15, "Mode:",                 u16, 3,  5, 2,  0,    3,     0,    0, 0x8020, FXTextFunc(FXFormatMultitapMode), FXHandleMultitapMode);
// Last in index order but stored between p1 and p5, from bit 59 up to bit 66, where Feedback
// starts.
FX_PARAM(p16, "Tap1 Level:",           u16, 7,  3, 7,  0,    100,   30,   3, 0x8022, FXTextFormat("%d"),                 FXHandleMultitapTap1Level);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
// clang-format off
constexpr int32_t kInitialWords[25] = {
    0x3fff, 0x7fffffff, 0x2bff, 0x7fffffff, 0x7fffffff, 0x3fffffff, 0x7fffffff,
    int32_t(0xff800001), 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0, 0, 0x7fffffff, 0,
    0x4000000, 0x7fffffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

// The 2 is the index of Wet/Dry in kParams.
FX_EFFECT(StereoMultitapDelay, "St. Multitap Delay", kParams, kInitialWords, 2, FXMultitapSetup,
          Modulate, FXMultitapLevel);
