// "Limiter-Cho/Flng" (effect type 90): chained effect. Sections: [L] limiter and [F]
// chorus/flanger; Routing parameter 12.
// Parameters and coefficient words:
//   0-4: [L] limiter: Ratio 0, Threshold 1, Attack 2, Release 3, Gain Adjust 4: G = 7: Release word
//   7, Attack 8, Ratio 9, Threshold 10, Gain Adjust 11
//   5-11, 19, 20: [F] chorus/flanger: Delay Time 5, LFO Waveform 6, LFO Frequency 7, Depth 8,
//   Feedback 9, Cho/Flng Wet/Dry 10, Output Mode 11; Src 19, Amt 20: F = 12: LFO word 12, waveform
//   13, 14, Depth 15, Delay 16, Feedback 24, wet/dry 25, 27, Output Mode 26
//   16-18: pre-EQ of the [F] section: EQ Trim 16, Pre LEQ Gain 17, Pre HEQ Gain 18: T = 17: trim
//   word 17, low shelf words 18-20, high shelf words 21-23
//   12: Routing: words 2, 3
//   13-15: chain Wet/Dry 13, Src 14, Amt 15: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    13, 14, 15, 12, {"Limiter -> Flanger", "Flanger -> Limiter"}, "Wet Inv.",
    3, {
        {FXChainKind::Limiter, 7, 0, 0, {0, 1, 2, 3, 4}},
        {FXChainKind::Flanger, 12, 0, 0, {5, 6, 7, 8, 9, 10, 11, 19, 20}},
        {FXChainKind::PreEQ, 17, 0, 0, {16, 17, 18}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                           byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kLimRatio,                                                                    3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kLimThreshold,                                                                4,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kLimAttack,                                                                   5,   4,    kHandler);
FX_CHAIN_PARAM(p3,  kLimRelease,                                                                  6,   3,    kHandler);
FX_CHAIN_PARAM(p4,  kLimGainAdjust,                                                               7,   2,    kHandler);
FX_CHAIN_PARAM(p5,  kFlangerDelay,                                                                8,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kLfoWaveform,                                                                 9,   4,    kHandler);
FX_CHAIN_PARAM(p7,  kFlangerLfoFreq,                                                              9,   5,    kHandler);
FX_CHAIN_PARAM(p8,  kFlangerDepth,                                                                10,  5,    kHandler);
FX_CHAIN_PARAM(p9,  kFlangerFeedback,                                                             11,  4,    kHandler);
FX_CHAIN_PARAM(p10, kFlangerWetDry,                                                               14,  5,    kHandler);
FX_CHAIN_PARAM(p11, FXChainText(kFlangerOutputMode, FXTextFunc(FXChainFormatOutputMode<kChain>)), 17,  3,    kHandler);  // text own: 0 "Normal", 1 "Wet Inv."
FX_CHAIN_PARAM(p12, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)),              17,  4,    kHandler);  // text own: 0 "Limiter -> Flanger", 1 "Flanger -> Limiter"
FX_CHAIN_PARAM(p13, kWetDry,                                                                      0,   1,    kHandler);
FX_CHAIN_PARAM(p14, kSrc,                                                                         1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p15, kAmt,                                                                         1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p16, kFlangerEQTrim,                                                               12,  4,    kHandler);
FX_CHAIN_PARAM(p17, kFlangerPreLEQGain,                                                           13,  3,    kHandler);
FX_CHAIN_PARAM(p18, kPreHEQGain,                                                                  14,  0,    kHandler);
FX_CHAIN_PARAM(p19, kSrc,                                                                         15,  5,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p20, kAmt,                                                                         16,  3,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,
                                          &p7,  &p8,  &p9,  &p10, &p11, &p12, &p13,
                                          &p14, &p15, &p16, &p17, &p18, &p19, &p20};
constexpr int32_t kInitialWords[28] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(LimiterChorusFlanger, "Limiter-Cho/Flng", kParams, kInitialWords, 13, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
