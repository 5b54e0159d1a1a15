// "St. AutoPanningDly", effect type 60: a stereo delay in tenths of a
// millisecond whose delayed signal an LFO (free or tempo-synced) pans.
// Parameter 22 is the synced LFO's host-tempo flag.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXMultitapDelay.h"
#include "Libs/FXLibDSPInt/source/fxmodule/StereoAutoPanningDelay_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleLfoSync.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"

namespace {

// The panning LFO on word 14: frequency 9, MIDI Sync 18, BPM 19, Base Note
// 20, Times 21, host flag 22; the tempo reaches it modulo 65536.
constexpr FXLfoWiring kLfo = {
    14, 9, -1, -1, 18, 19, 20, 21, 22, &FXTempoStereoAutoPanningDelay, false, -1, 0, true};

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateLfoWiredRate(args, kLfo);
    FXModulateAutoPanLevels(args);
}

// clang-format off
//       name label                   type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0,  "L Delay Time [msec]:", u32, 3,  5, 14, 0,    13600, 5000, 6, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 0>));
FX_PARAM(p1,  "R Delay Time [msec]:", u32, 5,  3, 14, 0,    13600, 4000, 6, 0x8026, FXTextFunc(FXFormatTenths), (FXWordHandler<FXHandleDelayTime, 1>));
FX_PARAM(p2,  "L Feedback:",          s16, 7,  1, 8,  -100, 100,   30,   3, 0x8022, FXTextFormat("%+d"),                FXPercentQ31Handler<4>);
FX_PARAM(p3,  "R Feedback:",          s16, 8,  1, 8,  -100, 100,   40,   3, 0x8022, FXTextFormat("%+d"),                FXPercentQ31Handler<5>);
FX_PARAM(p4,  "High Damp [%]:",       u16, 9,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"),                 (FXDelayWordHandler<2, FXCalcDelayHighDamp>));
FX_PARAM(p5,  "Low Damp [%]:",        u16, 10, 0, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 (FXDelayWordHandler<3, FXCalcDelayLowDamp>));
FX_PARAM(p6,  "LFO Waveform:",        u8,  10, 7, 1,  0,    1,     1,    0, 0x8020, FXTextFunc(FXFormatLfoWave), (FXSwitchPairHandler<10, 11>));
FX_PARAM(p7,  "LFO Shape:",           s16, 11, 0, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXPercentQ31Handler<12>);
FX_PARAM(p8,  "LFO Phase [degree]:",  s16, 12, 0, 6,  -18,  18,    9,    3, 0x8022, FXTextFunc(FXFormatDegrees), FXHandleAutoPanPhase);
FX_PARAM(p9,  "Panning Freq [Hz]:",   u16, 13, 6, 8,  1,    230,   25,   5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 14>));
FX_PARAM(p10, "Panning Depth:",       u16, 18, 0, 7,  0,    100,   100,  3, 0x8022, FXTextFormat("%d"),                 FXPercentQ31Handler<15>);
FX_PARAM(p11, "Src:",                 u16, 18, 7, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:",                 s16, 19, 5, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p13, "Wet/Dry:",             u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 6, 7>));
FX_PARAM(p14, "Src:",                 u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p15, "Amt:",                 s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p16, "LFO Type:",            u16, 12, 6, 2,  0,    2,     0,    0, 0x8020, FXTextFunc(FXFormatLfoType), FXHandleAutoPanLfoType);
FX_PARAM(p17, "CmnLFO Offset [deg]:", s16, 13, 0, 6,  -18,  18,    0,    3, 0x8022, FXTextFunc(FXFormatDegrees), FXHandleAutoPanLfoOffset);
FX_PARAM(p18, "MIDI Sync:",           u8,  14, 6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FXFormatOnOff), FXLfoSyncModeHandler<kLfo>);
FX_PARAM(p19, "BPM:",                 u32, 14, 7, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM), FXLfoSyncBPMHandler<kLfo>);
FX_PARAM(p20, "Base Note:",           u16, 16, 6, 4,  0,    9,     6,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXLfoBaseNoteHandler<kLfo>);
FX_PARAM(p21, "Times:",               u16, 17, 2, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), FXLfoTimesHandler<kLfo>);
FX_PARAM(p22, "",                     u8,  20, 5, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[22] = {
    0, 0, 0x7fffffff, 0x800001, 0, 0, 0, 0, 0, 0x4000000, 0x7fffffff, 0, 0, 0, 0, 0x7fffffff,
    0x7fffffff, 0x7f800000, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(StereoAutoPanningDelay, "St. AutoPanningDly", kParams, kInitialWords, 13, FXAutoPanSetup,
          Modulate, FXAutoPanLevel);
