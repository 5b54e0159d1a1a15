// "Limiter - P4EQ" (effect type 89): chained effect. Sections: [L] limiter and [E] four-band EQ;
// Routing parameter 18.
// Parameters and coefficient words:
//   0-4: [L] limiter: Ratio 0, Threshold 1, Attack 2, Release 3, Gain Adjust 4: G = 7: Release word
//   7, Attack 8, Ratio 9, Threshold 10, Gain Adjust 11
//   5-17: [E] four-band EQ: Trim 5; bands 1 to 4 at 6-8, 9-11, 12-14, 15-17 (Cutoff, Q, Gain): Trim
//   word 12 (v x FS / 100); band words 13, 18, 23, 28
//   18: Routing: words 2, 3
//   19-21: chain Wet/Dry 19, Src 20, Amt 21: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    19, 20, 21, 18, {"Limiter -> P4EQ", "P4EQ -> Limiter"}, nullptr,
    2, {
        {FXChainKind::Limiter, 7, 0, 0, {0, 1, 2, 3, 4}},
        {FXChainKind::EQ, 12, 13, 100, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    },
    1, {{FXChainStep::ChainWet, 0}},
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
FX_CHAIN_PARAM(p5,  kEQTrim,                                                         8,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kEQB1Cutoff,                                                     9,   0,    kHandler);
FX_CHAIN_PARAM(p7,  kEQQ,                                                            9,   7,    kHandler);
FX_CHAIN_PARAM(p8,  kEQGain,                                                         10,  6,    kHandler);
FX_CHAIN_PARAM(p9,  kEQB2Cutoff,                                                     11,  4,    kHandler);
FX_CHAIN_PARAM(p10, kEQQ,                                                            12,  5,    kHandler);
FX_CHAIN_PARAM(p11, kEQGain,                                                         13,  4,    kHandler);
FX_CHAIN_PARAM(p12, kEQB3Cutoff,                                                     14,  2,    kHandler);
FX_CHAIN_PARAM(p13, kEQQ,                                                            15,  1,    kHandler);
FX_CHAIN_PARAM(p14, kEQGain,                                                         16,  0,    kHandler);
FX_CHAIN_PARAM(p15, kEQB4Cutoff,                                                     16,  6,    kHandler);
FX_CHAIN_PARAM(p16, kEQQ,                                                            17,  6,    kHandler);
FX_CHAIN_PARAM(p17, kEQGain,                                                         18,  5,    kHandler);
FX_CHAIN_PARAM(p18, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 19,  3,    kHandler);  // text own: 0 "Limiter -> P4EQ", 1 "P4EQ -> Limiter"
FX_CHAIN_PARAM(p19, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p20, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p21, kAmt,                                                            1,   6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,
                                          &p8,  &p9,  &p10, &p11, &p12, &p13, &p14, &p15,
                                          &p16, &p17, &p18, &p19, &p20, &p21};
constexpr int32_t kInitialWords[33] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(LimiterP4EQ, "Limiter - P4EQ", kParams, kInitialWords, 19, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
