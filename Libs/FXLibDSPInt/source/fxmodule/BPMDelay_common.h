// BPMDelay_common: the parameter descriptors that "Stereo BPM Delay" and "St. BPM Long Dly" share:
// wet/dry, feedbacks, damping and input level. Each is named by its index in "Stereo BPM Delay".
//
// Also the page of the two over a table of forms: a form gives the display
// name, the variant (cap, right-line memory offset, host-tempo cell) and the
// longest typed text of the left Times. Parameter 1 is the host flag;
// parameters 5 and 9 the "Time Over?" displays of the left and right line.
// A module's file defines its descriptor with FX_STEREO_BPM_DELAY.
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDelayModules.h"

extern const FXParamDesc FXBPMDelayCommon_p10;
extern const FXParamDesc FXBPMDelayCommon_p11;
extern const FXParamDesc FXBPMDelayCommon_p12;
extern const FXParamDesc FXBPMDelayCommon_p13;
extern const FXParamDesc FXBPMDelayCommon_p14;
extern const FXParamDesc FXBPMDelayCommon_p15;
extern const FXParamDesc FXBPMDelayCommon_p16;
extern const FXParamDesc FXBPMDelayCommon_p17;
extern const FXParamDesc FXBPMDelayCommon_p18;
extern const FXParamDesc FXBPMDelayCommon_p19;
extern const FXParamDesc FXBPMDelayCommon_p20;
extern const FXParamDesc FXBPMDelayCommon_p21;

struct FXStereoBPMDelayForm {
    const char* name;
    const FXDelayVariant& variant;
    const FXTempoDelayWiring& tempo;
    int timesLengthL;
};

enum : int { FXStereoBPMDelayNormal, FXStereoBPMDelayLong };

// clang-format off
inline constexpr FXStereoBPMDelayForm FXStereoBPMDelayForms[] = {
//   name                 variant                      tempo                       left Times length
    {"Stereo BPM Delay",  FXStereoBPMDelayVariant,     FXStereoBPMDelayTempo,      2},
    {"St. BPM Long Dly",  FXStereoBPMLongDelayVariant, FXStereoBPMLongDelayTempo,  4},
};
// clang-format on

template <int Form, const char* SourcePath>
struct FXStereoBPMDelayPage {
    static constexpr const char* kSourcePath = SourcePath;
    static constexpr const FXStereoBPMDelayForm& kForm = FXStereoBPMDelayForms[Form];
    static constexpr const FXDelayVariant& kVariant = kForm.variant;
    static constexpr const FXTempoDelayWiring& kTempo = kForm.tempo;
    static constexpr FXFormatter kFormatOverL = FXTimeOverFormatter<kTempo, 0>;
    static constexpr FXFormatter kFormatOverR = FXTimeOverFormatter<kTempo, 1>;

    // clang-format off
    //            name label                  type byte shift width min   max    def   len                 flags   text                              handler
    FX_PAGE_PARAM(p0, "BPM:",                u32, 3,  5, 15, 3999, 30000, 3999, 6,                  0x8026, FXTextFunc(FXFormatTwinLineBPM),  FXTwinDelayBPMHandler<kTempo>);
    FX_PAGE_PARAM(p1, "Src:",                u8,  18, 4, 1,  0,    1,     0,    0,                  0xc020, FXTextNoFormat(),                 FXDefaultParamHandler);
    FX_PAGE_PARAM(p2, "L Delay  Base Note:", u16, 5,  4, 4,  0,    9,     4,    3,                  0x8020, FXTextFunc(FXFormatLineNoteL),    (FXDelayBaseNoteHandler<kTempo, 0>));
    FX_PAGE_PARAM(p3, "Times:",              u16, 6,  0, 6,  1,    32,    1,    kForm.timesLengthL, 0x8022, FXTextFunc(FXFormatLineTimesL),   (FXDelayTimesHandler<kTempo, 0>));
    FX_PAGE_PARAM(p4, "Adjust [%]:",         s16, 6,  6, 9,  -250, 250,   0,    4,                  0x8026, FXTextFunc(FXFormatLineAdjustL),  (FXDelayAdjustHandler<kTempo, 0>));
    FX_PAGE_PARAM(p5, "Time Over? L",        u8,  18, 5, 1,  0,    1,     0,    0,                  0x8020, FXTextFunc(kFormatOverL),         FXDefaultParamHandler);
    FX_PAGE_PARAM(p6, "R Delay  Base Note:", u16, 7,  7, 4,  0,    9,     2,    3,                  0x8020, FXTextFunc(FXFormatLineNoteR),    (FXDelayBaseNoteHandler<kTempo, 1>));
    FX_PAGE_PARAM(p7, "Times:",              u16, 8,  3, 6,  1,    32,    3,    2,                  0x8022, FXTextFunc(FXFormatLineTimesR),   (FXDelayTimesHandler<kTempo, 1>));
    FX_PAGE_PARAM(p8, "Adjust [%]:",         s16, 9,  1, 9,  -250, 250,   0,    4,                  0x8026, FXTextFunc(FXFormatLineAdjustR),  (FXDelayAdjustHandler<kTempo, 1>));
    FX_PAGE_PARAM(p9, "R",                   u8,  18, 6, 1,  0,    1,     0,    0,                  0x8020, FXTextFunc(kFormatOverR),         FXDefaultParamHandler);
    // clang-format on

    // clang-format off
    static constexpr const FXParamDesc* kParams[] = {
        &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &FXBPMDelayCommon_p10,
        &FXBPMDelayCommon_p11, &FXBPMDelayCommon_p12, &FXBPMDelayCommon_p13, &FXBPMDelayCommon_p14,
        &FXBPMDelayCommon_p15, &FXBPMDelayCommon_p16, &FXBPMDelayCommon_p17, &FXBPMDelayCommon_p18,
        &FXBPMDelayCommon_p19, &FXBPMDelayCommon_p20, &FXBPMDelayCommon_p21};
    // clang-format on
    // Word 13 is the right line's memory offset.
    static constexpr int32_t kInitialWords[22] = {
        // clang-format off
        0,          0, 0x7fffffff, 0, 0, 0x7fffff, 0x800100, 0x7fffffff, 0x40000000, 0x40000000,
        0x40000000, 0, 0,          kVariant.rightLineOffset, 0x7fffff, 0x7f800000, 0x7ff80000};
    // clang-format on
};

constexpr int16_t FXStereoBPMDelayWetDry = 10;

// The descriptor FXDesc_<source> of a form.
#define FX_STEREO_BPM_DELAY(source, form)                                                          \
    FX_SOURCE_PATH(source)                                                                         \
    using FXPage_##source = FXStereoBPMDelayPage<form, FXSourcePath_##source>;                     \
    FX_EFFECT(source, FXPage_##source::kForm.name, FXPage_##source::kParams,                       \
              FXPage_##source::kInitialWords, FXStereoBPMDelayWetDry,                              \
              FXTwoLineDelaySetupOf<FXPage_##source::kVariant>,                                    \
              FXBPMDelayModulateOf<FXPage_##source::kTempo>, FXBPMDelayLevel)
