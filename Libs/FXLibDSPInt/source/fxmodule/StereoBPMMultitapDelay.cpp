// "St.BPM Mtap Delay", effect type 66: "St. Multitap Delay" with the tap
// times as note lengths of a tempo (each capped at 0x1ffff samples).
// Parameter 22 is the host flag; parameters 0 and 1 the "Time Over?"
// displays of tap 1 and tap 2. The tap times follow a host tempo even while
// the unit is disabled.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXMultitapDelay.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Tap 1 (note 18, times 20) on word 2, tap 2 (note 19, times 21) on word 0.
constexpr FXTempoDelayWiring kTempo = {
    17,      22, &FXTempoStereoBPMMultitapDelay,
    0x1ffff, 2,  {{18, 20, -1, 2}, {19, 21, -1, 0}, {-1, -1, -1, -1}}};

constexpr auto FormatBPM = FXRefreshingFormatter<FXFormatBPM, 0, 1>;
constexpr auto FormatNote1 = FXRefreshingFormatter<FXFormatBaseNote, 0>;
constexpr auto FormatNote2 = FXRefreshingFormatter<FXFormatBaseNote, 1>;
constexpr auto FormatTimes1 = FXRefreshingFormatter<FXFormatTimes, 0>;
constexpr auto FormatTimes2 = FXRefreshingFormatter<FXFormatTimes, 1>;
constexpr auto FormatOver1 = FXTimeOverFormatter<kTempo, 0>;
constexpr auto FormatOver2 = FXTimeOverFormatter<kTempo, 1>;

void Modulate(const FXModulationArgs& args)
{
    if (args.image == nullptr) return;
    FXModulateMultitap(args.dspSlot, *args.image, args.enabled, args.unit, args.source, args.value);
    FXFollowHostTempo(args, kTempo);
}

//       name label                    type byte shift width min   max    def   len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Time Over? 1",          u8,  18, 2, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatOver1), FXDefaultParamHandler);
FX_PARAM(p1,  "2",                     u8,  18, 3, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatOver2), FXDefaultParamHandler);
FX_PARAM(p2,  "Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 9, 10>));
FX_PARAM(p3,  "Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p4,  "Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p5,  "Feedback (Tap2):",      s16, 9,  1, 8,  -100, 100,   20,   3, 0x8022, FXTextFormat("%+d"),                FXHandleMultitapFeedback);
FX_PARAM(p6,  "Src:",                  u16, 10, 1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p7,  "Amt:",                  s16, 10, 7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p8,  "High Damp [%]:",        u16, 11, 7, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleMultitapHighDamp);
FX_PARAM(p9,  "Low Damp [%]:",         u16, 12, 6, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleMultitapLowDamp);
FX_PARAM(p10, "Src:",                  u16, 13, 5, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXHandleMultitapSrc);
FX_PARAM(p11, "Input Level Dmod [%]:", s16, 14, 3, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXHandleInputDmod);
FX_PARAM(p12, "Spread:",               s16, 15, 3, 8,  -100, 100,   100,  3, 0x8022, FXTextFormat("%+d"),                FXHandleMultitapSpread);
FX_PARAM(p13, "Src:",                  u16, 16, 3, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p14, "Amt:",                  s16, 17, 1, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p15, "Mode:",                 u16, 3,  5, 2,  0,    3,     0,    0, 0x8020, FXTextFunc(FXFormatMultitapMode), FXHandleMultitapMode);
FX_PARAM(p16, "Tap1 Level:",           u16, 8,  2, 7,  0,    100,   30,   3, 0x8022, FXTextFormat("%d"),                 FXHandleMultitapTap1Level);
FX_PARAM(p17, "BPM:",                  u32, 3,  7, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FormatBPM), FXTempoDelayBPMHandler<kTempo>);
FX_PARAM(p18, "Tap1 Base Note:",       u16, 5,  6, 4,  0,    9,     2,    3, 0x8020, FXTextFunc(FormatNote1), (FXTempoDelayLineHandler<kTempo, 0>));
FX_PARAM(p19, "Tap2 Base Note:",       u16, 7,  0, 4,  0,    9,     4,    3, 0x8020, FXTextFunc(FormatNote2), (FXTempoDelayLineHandler<kTempo, 1>));
FX_PARAM(p20, "Times:",                u16, 6,  2, 6,  1,    32,    3,    2, 0x8022, FXTextFunc(FormatTimes1), (FXTempoDelayLineHandler<kTempo, 0>));
FX_PARAM(p21, "Times:",                u16, 7,  4, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FormatTimes2), (FXTempoDelayLineHandler<kTempo, 1>));
FX_PARAM(p22, "Src:",                  u8,  18, 1, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[25] = {
    0x3fff, 0x7fffffff, 0x2bff, 0x7fffffff, 0x7fffffff, 0x3fffffff, 0x7fffffff,
    int32_t(0xff800001), 0x7fffffff, 0x40000000, 0x40000000, 0x40000000, 0, 0, 0x7fffffff, 0,
    0x4000000, 0x7fffffff, 0x7f800000, 0x7ff80000, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(StereoBPMMultitapDelay, "St.BPM Mtap Delay", kParams, kInitialWords, 2, FXMultitapSetup,
          Modulate, FXMultitapLevel);
