// "L/C/R BPM Delay", effect type 64: a three-tap delay whose tap times are
// note lengths of a tempo (each capped at 0x3ffff samples). Parameter 1 is
// the host flag, parameter 11 the "Time Over?" display that the BPM, note
// and times texts ask the host to refresh.
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"

namespace {

constexpr const FXTempoDelayWiring& kTempo = FXLCRBPMDelayTempo;
constexpr auto FormatTimeOver = FXTimeOverFormatter<kTempo, 0, 1, 2>;

//       name label                    type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0,  "BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatLCRBPM), FXLCRBPMHandler<kTempo>);
FX_PARAM(p1,  "Src:",                  u8,  18, 4, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
FX_PARAM(p2,  "L Delay  Base Note:",   u16, 5,  4, 4,  0,    9,     2,    3, 0x8020, FXTextFunc(FXFormatLCRNote), (FXLCRBaseNoteHandler<kTempo, 0>));
FX_PARAM(p3,  "Times:",                u16, 6,  0, 6,  1,    32,    3,    2, 0x8022, FXTextFunc(FXFormatLCRTimes), (FXLCRTimesHandler<kTempo, 0>));
FX_PARAM(p4,  "Level:",                u16, 6,  6, 6,  0,    50,    20,   2, 0x8022, FXTextFormat("%d"),                 FXLCRTapLevelHandler<3>);
FX_PARAM(p5,  "C Delay  Base Note:",   u16, 7,  4, 4,  0,    9,     8,    3, 0x8020, FXTextFunc(FXFormatLCRNote), (FXLCRBaseNoteHandler<kTempo, 1>));
FX_PARAM(p6,  "Times:",                u16, 8,  0, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatLCRTimes), (FXLCRTimesHandler<kTempo, 1>));
FX_PARAM(p7,  "Level:",                u16, 8,  6, 6,  0,    50,    20,   2, 0x8022, FXTextFormat("%d"),                 FXLCRTapLevelHandler<4>);
FX_PARAM(p8,  "R Delay  Base Note:",   u16, 9,  4, 4,  0,    9,     4,    3, 0x8020, FXTextFunc(FXFormatLCRNote), (FXLCRBaseNoteHandler<kTempo, 2>));
FX_PARAM(p9,  "Times:",                u16, 10, 0, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatLCRTimes), (FXLCRTimesHandler<kTempo, 2>));
FX_PARAM(p10, "Level:",                u16, 10, 6, 6,  0,    50,    20,   2, 0x8022, FXTextFormat("%d"),                 FXLCRTapLevelHandler<5>);
FX_PARAM(p11, "Time Over?",            u8,  18, 5, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatTimeOver), FXDefaultParamHandler);
FX_PARAM(p12, "Feedback (C Delay):",   s16, 11, 4, 8,  -100, 100,   10,   3, 0x8022, FXTextFormat("%+d"),                FXHandleLCRFeedback);
FX_PARAM(p13, "Src:",                  u16, 12, 4, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p14, "Amt:",                  s16, 13, 2, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p15, "High Damp [%]:",        u16, 14, 2, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleLCRHighDamp);
FX_PARAM(p16, "Low Damp [%]:",         u16, 15, 1, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),                 FXHandleLCRLowDamp);
FX_PARAM(p17, "Src:",                  u16, 16, 0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXHandleLCRBPMDmodSrc);
FX_PARAM(p18, "Input Level Dmod [%]:", s16, 16, 6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXHandleLCRBPMInputDmod);
FX_PARAM(p19, "Spread:",               u16, 17, 6, 6,  0,    50,    50,   2, 0x8022, FXTextFormat("%d"),                 FXHandleLCRSpread);
FX_PARAM(p20, "Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatWetDry), FXHandleLCRWetDry);
FX_PARAM(p21, "Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p22, "Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);

constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22
};
constexpr int32_t kInitialWords[17] = {
    0xc000, 0xe000, 0xf000, 0x40000000, 0x60000000, 0x40000000, 0x7fffffff, int32_t(0xff800001),
    0x7fffffff, 0x7fffffff, 0x40000000, 0x60000000, 0x40000000, 0, 0x7fffffff, 0x7f800000,
    0x7ff80000
};

}  // namespace

FX_EFFECT(LCRBPMDelay, "L/C/R BPM Delay", kParams, kInitialWords, 20,
          FXLCRDelaySetup, FXLCRBPMDelayModulateOf<kTempo>, FXLCRBPMDelayLevel);
