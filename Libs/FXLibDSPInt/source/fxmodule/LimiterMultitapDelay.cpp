// "Limiter - Mt.Delay" (effect type 92): chained effect. Sections: [L] limiter and [D] multitap
// delay; Routing parameter 11.
// Parameters and coefficient words:
//   0-4: [L] limiter: Ratio 0, Threshold 1, Attack 2, Release 3, Gain Adjust 4: G = 7: Release word
//   7, Attack 8, Ratio 9, Threshold 10, Gain Adjust 11
//   5-10, 15, 16: [D] multitap delay: Tap1 Time 5, Tap2 Time 6, Tap1 Level 7, Feedback (Tap2) 8,
//   High Damp 9, Mt.Delay Wet/Dry 10; Src 15, Amt 16: M = 12: wet/dry 12, 13; Feedback 15; High
//   Damp 16; Tap1 Time 17; Tap2 Time 18; Tap1 Level 19
//   11: Routing: words 2, 3
//   12-14: chain Wet/Dry 12, Src 13, Amt 14: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    12, 13, 14, 11, {"Limiter -> Mt.Delay", "Mt.Delay -> Limiter"}, nullptr,
    2, {
        {FXChainKind::Limiter, 7, 0, 0, {0, 1, 2, 3, 4}},
        {FXChainKind::Multitap, 12, 0, 0, {5, 6, 7, 8, 9, 10, 15, 16}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kLimRatio,                                                       3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kLimThreshold,                                                   4,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kLimAttack,                                                      5,   4,    kHandler);
FX_CHAIN_PARAM(p3,  kLimRelease,                                                     6,   3,    kHandler);
FX_CHAIN_PARAM(p4,  kLimGainAdjust,                                                  7,   2,    kHandler);
FX_CHAIN_PARAM(p5,  kTap1Time,                                                       8,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kTap2Time,                                                       9,   7,    kHandler);
FX_CHAIN_PARAM(p7,  kTap1Level,                                                      11,  5,    kHandler);
FX_CHAIN_PARAM(p8,  kTap2Feedback,                                                   12,  4,    kHandler);
FX_CHAIN_PARAM(p9,  FXChainLabel(kMtHighDamp, "[D]High Damp [%]"),                   13,  4,    kHandler);
FX_CHAIN_PARAM(p10, kMtDelayWetDry,                                                  14,  3,    kHandler);
FX_CHAIN_PARAM(p11, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 17,  0,    kHandler);  // text own: 0 "Limiter -> Mt.Delay", 1 "Mt.Delay -> Limiter"
FX_CHAIN_PARAM(p12, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p13, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p14, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p15, kSrc,                                                            15,  2,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p16, kAmt,                                                            16,  0,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
constexpr int32_t kInitialWords[21] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(LimiterMultitapDelay, "Limiter - Mt.Delay", kParams, kInitialWords, 12, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
