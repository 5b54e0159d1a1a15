// "Exciter-Cho/Flng" (effect type 95): chained effect. Sections: [X] exciter and [F]
// chorus/flanger; no Routing parameter.
// Parameters and coefficient words:
//   0, 1: [X] exciter: Exciter Blend 0, Emphasis Freq 1: E = 9: Emphasis word 9, Blend word 10
//   12-14: pre-EQ of the [X] section: EQ Trim 12, Pre LEQ Gain 13, Pre HEQ Gain 14: T = 2: trim
//   word 2, low shelf words 3-5, high shelf words 6-8
//   2-8, 15, 16: [F] chorus/flanger: Delay Time 2, LFO Waveform 3, LFO Frequency 4, Depth 5,
//   Feedback 6, Cho/Flng Wet/Dry 7, Output Mode 8; Src 15, Amt 16: F = 11: LFO word 11, waveform
//   12, 13, Depth 14, Delay 15, Feedback 23, wet/dry 24, 26, Output Mode 25
//   9-11: chain Wet/Dry 9, Src 10, Amt 11: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    9, 10, 11, -1, {nullptr, nullptr}, "Wet Invert",
    3, {
        {FXChainKind::Exciter, 9, 0, 0, {0, 1}},
        {FXChainKind::PreEQ, 2, 0, 0, {12, 13, 14}},
        {FXChainKind::Flanger, 11, 0, 0, {2, 3, 4, 5, 6, 7, 8, 15, 16}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 2}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                           byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kExciterBlend,                                                                3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kExciterEmphasis,                                                             4,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kFlangerDelay,                                                                7,   5,    kHandler);
FX_CHAIN_PARAM(p3,  kLfoWaveform,                                                                 9,   0,    kHandler);
FX_CHAIN_PARAM(p4,  kFlangerLfoFreq,                                                              9,   1,    kHandler);
FX_CHAIN_PARAM(p5,  kFlangerDepth,                                                                10,  1,    kHandler);
FX_CHAIN_PARAM(p6,  kFlangerFeedback,                                                             11,  0,    kHandler);
FX_CHAIN_PARAM(p7,  kFlangerWetDry,                                                               12,  0,    kHandler);
FX_CHAIN_PARAM(p8,  FXChainText(kFlangerOutputMode, FXTextFunc(FXChainFormatOutputMode<kChain>)), 14,  6,    kHandler);  // text own: 0 "Normal", 1 "Wet Invert"
FX_CHAIN_PARAM(p9,  kWetDry,                                                                      0,   1,    kHandler);
FX_CHAIN_PARAM(p10, kSrc,                                                                         1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p11, kAmt,                                                                         1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p12, kExciterEQTrim,                                                               5,   4,    kHandler);
FX_CHAIN_PARAM(p13, kExciterPreLEQGain,                                                           6,   3,    kHandler);
FX_CHAIN_PARAM(p14, kPreHEQGain,                                                                  7,   0,    kHandler);
FX_CHAIN_PARAM(p15, kSrc,                                                                         13,  0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p16, kAmt,                                                                         13,  6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
constexpr int32_t kInitialWords[27] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(ExciterChorusFlanger, "Exciter-Cho/Flng", kParams, kInitialWords, 9, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
