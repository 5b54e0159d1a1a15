// LCRDelay_common: the parameter descriptors of "L/C/R Delay" that its delay core handles (levels,
// feedback, damping, input level, spread) and its Wet/Dry with Src and Amt, which "L/C/R Long
// Delay" shares. Each is named by its index in "L/C/R Delay".
//
// Also the page of the two tempo variants ("L/C/R BPM Delay", "LCR BPM Long
// Dly") over a table of forms: a form gives the display name, the tempo
// wiring (cap and host-tempo cell), the default base notes of the three taps
// and the core handlers of parameters 12 and 15-19 (the Long variant's are
// the xgp_lcdly_2 twins). Parameter 1 is the host flag, parameter 11 the
// "Time Over?" display that the BPM, note and times texts ask the host to
// refresh. A module's file defines its descriptor with FX_LCR_BPM_DELAY.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"

extern const FXParamDesc FXLCRDelayCommon_p1;
extern const FXParamDesc FXLCRDelayCommon_p3;
extern const FXParamDesc FXLCRDelayCommon_p5;
extern const FXParamDesc FXLCRDelayCommon_p6;
extern const FXParamDesc FXLCRDelayCommon_p7;
extern const FXParamDesc FXLCRDelayCommon_p8;
extern const FXParamDesc FXLCRDelayCommon_p9;
extern const FXParamDesc FXLCRDelayCommon_p10;
extern const FXParamDesc FXLCRDelayCommon_p11;
extern const FXParamDesc FXLCRDelayCommon_p12;
extern const FXParamDesc FXLCRDelayCommon_p13;
extern const FXParamDesc FXLCRDelayCommon_p14;
extern const FXParamDesc FXLCRDelayCommon_p15;
extern const FXParamDesc FXLCRDelayCommon_p16;

// The initial words of all four L/C/R delays.
// clang-format off
inline constexpr int32_t FXLCRDelayWords[17] = {
    0xc000, 0xe000, 0xf000, 0x40000000, 0x60000000, 0x40000000, 0x7fffffff, int32_t(0xff800001),
    0x7fffffff, 0x7fffffff, 0x40000000, 0x60000000, 0x40000000, 0, 0x7fffffff, 0x7f800000,
    0x7ff80000
};
// clang-format on

// ---------------------------------------------------------------------------
// The tempo variants.

struct FXLCRBPMDelayForm {
    const char* name;
    const FXTempoDelayWiring& tempo;
    int16_t noteL, noteC, noteR;
    FXParamHandler feedback, highDamp, lowDamp, dmodSrc, inputDmod, spread;
};

enum : int { FXLCRBPMDelayNormal, FXLCRBPMDelayLong };

// clang-format off
inline constexpr FXLCRBPMDelayForm FXLCRBPMDelayForms[] = {
//   name                 tempo                   notes L C R  handlers of 12, 15-19
    {"L/C/R BPM Delay",   FXLCRBPMDelayTempo,     2, 8, 4,     FXHandleLCRFeedback, FXHandleLCRHighDamp, FXHandleLCRLowDamp,
                                                               FXHandleLCRBPMDmodSrc, FXHandleLCRBPMInputDmod, FXHandleLCRSpread},
    {"LCR BPM Long Dly",  FXLCRBPMLongDelayTempo, 4, 9, 6,     FXHandleLCRLongFeedback, FXHandleLCRLongHighDamp, FXHandleLCRLongLowDamp,
                                                               FXHandleLCRLongBPMDmodSrc, FXHandleLCRLongBPMInputDmod, FXHandleLCRLongSpread},
};
// clang-format on

template <int Form, const char* SourcePath>
struct FXLCRBPMDelayPage {
    static constexpr const char* kSourcePath = SourcePath;
    static constexpr const FXLCRBPMDelayForm& kForm = FXLCRBPMDelayForms[Form];
    static constexpr const FXTempoDelayWiring& kTempo = kForm.tempo;
    static constexpr FXFormatter kFormatTimeOver = FXTimeOverFormatter<kTempo, 0, 1, 2>;

    // clang-format off
    //            name label                    type byte shift width min   max    def          len flags   text                          handler
    FX_PAGE_PARAM(p0,  "BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999,        6, 0x8026, FXTextFunc(FXFormatLCRBPM),   FXLCRBPMHandler<kTempo>);
    FX_PAGE_PARAM(p1,  "Src:",                  u8,  18, 4, 1,  0,    1,     0,           0, 0xc020, FXTextNoFormat(),             FXDefaultParamHandler);
    FX_PAGE_PARAM(p2,  "L Delay  Base Note:",   u16, 5,  4, 4,  0,    9,     kForm.noteL, 3, 0x8020, FXTextFunc(FXFormatLCRNote),  (FXLCRBaseNoteHandler<kTempo, 0>));
    FX_PAGE_PARAM(p3,  "Times:",                u16, 6,  0, 6,  1,    32,    3,           2, 0x8022, FXTextFunc(FXFormatLCRTimes), (FXLCRTimesHandler<kTempo, 0>));
    FX_PAGE_PARAM(p4,  "Level:",                u16, 6,  6, 6,  0,    50,    20,          2, 0x8022, FXTextFormat("%d"),           FXLCRTapLevelHandler<3>);
    FX_PAGE_PARAM(p5,  "C Delay  Base Note:",   u16, 7,  4, 4,  0,    9,     kForm.noteC, 3, 0x8020, FXTextFunc(FXFormatLCRNote),  (FXLCRBaseNoteHandler<kTempo, 1>));
    FX_PAGE_PARAM(p6,  "Times:",                u16, 8,  0, 6,  1,    32,    1,           2, 0x8022, FXTextFunc(FXFormatLCRTimes), (FXLCRTimesHandler<kTempo, 1>));
    FX_PAGE_PARAM(p7,  "Level:",                u16, 8,  6, 6,  0,    50,    20,          2, 0x8022, FXTextFormat("%d"),           FXLCRTapLevelHandler<4>);
    FX_PAGE_PARAM(p8,  "R Delay  Base Note:",   u16, 9,  4, 4,  0,    9,     kForm.noteR, 3, 0x8020, FXTextFunc(FXFormatLCRNote),  (FXLCRBaseNoteHandler<kTempo, 2>));
    FX_PAGE_PARAM(p9,  "Times:",                u16, 10, 0, 6,  1,    32,    1,           2, 0x8022, FXTextFunc(FXFormatLCRTimes), (FXLCRTimesHandler<kTempo, 2>));
    FX_PAGE_PARAM(p10, "Level:",                u16, 10, 6, 6,  0,    50,    20,          2, 0x8022, FXTextFormat("%d"),           FXLCRTapLevelHandler<5>);
    FX_PAGE_PARAM(p11, "Time Over?",            u8,  18, 5, 1,  0,    1,     0,           0, 0x8020, FXTextFunc(kFormatTimeOver),  FXDefaultParamHandler);
    FX_PAGE_PARAM(p12, "Feedback (C Delay):",   s16, 11, 4, 8,  -100, 100,   10,          3, 0x8022, FXTextFormat("%+d"),          kForm.feedback);
    FX_PAGE_PARAM(p13, "Src:",                  u16, 12, 4, 6,  0,    37,    0,           0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
    FX_PAGE_PARAM(p14, "Amt:",                  s16, 13, 2, 8,  -100, 100,   0,           3, 0x8022, FXTextFormat("%+d"),          FXDefaultParamHandler);
    FX_PAGE_PARAM(p15, "High Damp [%]:",        u16, 14, 2, 7,  0,    100,   0,           3, 0x8022, FXTextFormat("%d"),           kForm.highDamp);
    FX_PAGE_PARAM(p16, "Low Damp [%]:",         u16, 15, 1, 7,  0,    100,   0,           3, 0x8022, FXTextFormat("%d"),           kForm.lowDamp);
    FX_PAGE_PARAM(p17, "Src:",                  u16, 16, 0, 6,  0,    37,    0,           0, 0xc020, FXTextFunc(FXFormatModSource), kForm.dmodSrc);
    FX_PAGE_PARAM(p18, "Input Level Dmod [%]:", s16, 16, 6, 8,  -100, 100,   0,           3, 0x8022, FXTextFormat("%+d"),          kForm.inputDmod);
    FX_PAGE_PARAM(p19, "Spread:",               u16, 17, 6, 6,  0,    50,    50,          2, 0x8022, FXTextFormat("%d"),           kForm.spread);
    FX_PAGE_PARAM(p20, "Wet/Dry:",              u16, 0,  1, 7,  0,    100,   50,          3, 0x8022, FXTextFunc(FXFormatWetDry),   FXHandleLCRWetDry);
    FX_PAGE_PARAM(p21, "Src:",                  u16, 1,  0, 6,  0,    37,    0,           0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
    FX_PAGE_PARAM(p22, "Amt:",                  s16, 1,  6, 8,  -100, 100,   0,           3, 0x8022, FXTextFormat("%+d"),          FXDefaultParamHandler);
    // clang-format on

    static constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,
                                                     &p8,  &p9,  &p10, &p11, &p12, &p13, &p14, &p15,
                                                     &p16, &p17, &p18, &p19, &p20, &p21, &p22};
};

constexpr int16_t FXLCRBPMDelayWetDry = 20;

// The descriptor FXDesc_<source> of a tempo variant.
#define FX_LCR_BPM_DELAY(source, form)                                                             \
    FX_SOURCE_PATH(source)                                                                         \
    using FXPage_##source = FXLCRBPMDelayPage<form, FXSourcePath_##source>;                        \
    FX_EFFECT(source, FXPage_##source::kForm.name, FXPage_##source::kParams, FXLCRDelayWords,      \
              FXLCRBPMDelayWetDry, FXLCRDelaySetup,                                                \
              FXLCRBPMDelayModulateOf<FXPage_##source::kTempo>, FXLCRBPMDelayLevel)
