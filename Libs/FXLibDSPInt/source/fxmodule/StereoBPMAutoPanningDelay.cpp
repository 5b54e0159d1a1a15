// "St.BPMAutoPanDly", effect type 68: "St. AutoPanningDly" with its delay
// lengths from a tempo (parameters 23-27) and two "Time Over?" displays (0,
// 1). Parameter 22 is the host-tempo flag of both the panning LFO and the
// delays; each keeps a host-tempo cell of its own.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXMultitapDelay.h"
#include "Libs/FXLibDSPInt/source/fxmodule/StereoAutoPanningDelay_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

namespace {

constexpr int32_t kTimeOverL = 0;
constexpr int32_t kTimeOverR = 1;
constexpr int32_t kHostFlag = 22;
constexpr int32_t kDelayMax = 0x1ffff;

constexpr FXLfoWiring kLfo = {14,    9,  -1, -1,        18,
                              19,    20, 21, kHostFlag, &FXTempoStereoBPMAutoPanningDelayLfo,
                              false, -1, 0,  true};
// Line 0: L Delay Base Note 24 and Times 26 give word 0; line 1: R Delay
// Base Note 25 and Times 27 give word 1.
constexpr FXTempoDelayWiring kDelays = {23,        kHostFlag, &FXTempoStereoBPMAutoPanningDelay,
                                        kDelayMax, 2,         {{24, 26, -1, 0}, {25, 27, -1, 1}}};

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXFollowHostTempo(args, kDelays);
    FXModulateLfoWiredRate(args, kLfo);
    FXModulateAutoPanLevels(args);
}

// clang-format off
//       name label                   type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0,  "Time Over? L",         u8,  21, 5, 1,  0,    1,     0,    0, 0x8020, FXTextFunc((FXTimeOverFormatter<kDelays, 0>)), FXDefaultParamHandler);
FX_PARAM(p1,  "R",                    u8,  21, 6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc((FXTimeOverFormatter<kDelays, 1>)), FXDefaultParamHandler);
FX_PARAM(p2,  "Feedback:",            s16, 8,  0, 8,  -100, 100,   30,   3, 0x8022, FXTextFormat("%+d"),                FXPercentQ31Handler<4>);
FX_PARAM(p3,  "Feedback:",            s16, 9,  0, 8,  -100, 100,   40,   3, 0x8022, FXTextFormat("%+d"),                FXPercentQ31Handler<5>);
FX_PARAM(p4,  "High Damp [%]:",       u16, 10, 0, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"),                 (FXDelayWordHandler<2, FXCalcDelayHighDamp>));
FX_PARAM(p5,  "Low Damp [%]:",        u16, 10, 7, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 (FXDelayWordHandler<3, FXCalcDelayLowDamp>));
FX_PARAM(p6,  "LFO Waveform:",        u8,  11, 6, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<10, 11>));
FX_PARAM(p7,  "Shape:",               s16, 11, 7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXPercentQ31Handler<12>);
FX_PARAM(p8,  "LFO Phase [degree]:",  s16, 12, 7, 6,  -18,  18,    9,    3, 0x8022, FXTextFunc(FXFormatDegrees), FXHandleAutoPanPhase);
FX_PARAM(p9,  "Panning Freq [Hz]:",   u16, 14, 5, 8,  1,    230,   25,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 14>));
FX_PARAM(p10, "Panning Depth:",       u16, 18, 7, 7,  0,    100,   100,  3, 0x8022, FXTextFormat("%d"),                 FXPercentQ31Handler<15>);
FX_PARAM(p11, "Src:",                 u16, 19, 6, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:",                 s16, 20, 4, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p13, "Wet/Dry:",             u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 6, 7>));
FX_PARAM(p14, "Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p15, "Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p16, "LFO Type:",            u16, 13, 5, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), FXHandleAutoPanLfoType);
FX_PARAM(p17, "CmnLFO Offset [deg]:", s16, 13, 7, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), FXHandleAutoPanLfoOffset);
FX_PARAM(p18, "MIDI Sync:",           u8,  15, 5, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p19, "BPM:",                 u32, 15, 6, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p20, "Base Note:",           u16, 17, 5, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p21, "Times:",               u16, 18, 1, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p22, "Src:",                 u8,  21, 4, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p23, "BPM:",                 u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc((FXRefreshingFormatter<FXFormatBPM, kTimeOverL, kTimeOverR>)), FXTempoDelayBPMHandler<kDelays>);
FX_PARAM(p24, "L Delay  Base Note:",  u16, 5,  4, 4,  0,    9,     2,    3, 0x8020, FXTextFunc((FXRefreshingFormatter<FXFormatBaseNote, kTimeOverL>)), (FXTempoDelayLineHandler<kDelays, 0>));
FX_PARAM(p25, "R Delay  Base Note:",  u16, 6,  0, 4,  0,    9,     4,    3, 0x8020, FXTextFunc((FXRefreshingFormatter<FXFormatBaseNote, kTimeOverR>)), (FXTempoDelayLineHandler<kDelays, 1>));
FX_PARAM(p26, "Times:",               u16, 6,  4, 6,  1,    32,    3,    2, 0x8022, FXTextFunc((FXRefreshingFormatter<FXFormatTimes, kTimeOverL>)), (FXTempoDelayLineHandler<kDelays, 0>));
FX_PARAM(p27, "Times:",               u16, 7,  2, 6,  1,    32,    1,    2, 0x8022, FXTextFunc((FXRefreshingFormatter<FXFormatTimes, kTimeOverR>)), (FXTempoDelayLineHandler<kDelays, 1>));
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26, &p27
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[22] = {
    0, 0, 0x7fffffff, 0x800001, 0, 0, 0, 0, 0, 0x4000000, 0x7fffffff, 0, 0, 0, 0, 0x7fffffff,
    0x7fffffff, 0x7f800000, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(StereoBPMAutoPanningDelay, "St.BPMAutoPanDly", kParams, kInitialWords, 13, FXAutoPanSetup,
          Modulate, FXAutoPanLevel);
