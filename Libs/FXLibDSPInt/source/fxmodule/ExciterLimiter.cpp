// "Exciter - Limiter" (effect type 94): chained effect. Sections: [X] exciter and [L] limiter;
// Routing parameter 7.
// Parameters and coefficient words:
//   0, 1: [X] exciter: Exciter Blend 0, Emphasis Freq 1: E = 11: Emphasis word 11, Blend word 12
//   11-13: pre-EQ of the [X] section: EQ Trim 11, Pre LEQ Gain 12, Pre HEQ Gain 13: T = 4: trim
//   word 4, low shelf words 5-7, high shelf words 8-10
//   2-6: [L] limiter: Ratio 2, Threshold 3, Attack 4, Release 5, Gain Adjust 6: G = 16: Release
//   word 16, Attack 17, Ratio 18, Threshold 19, Gain Adjust 20
//   7: Routing: words 2, 3
//   8-10: chain Wet/Dry 8, Src 9, Amt 10: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    8, 9, 10, 7, {"Exciter -> Limiter", "Limiter -> Exciter"}, nullptr,
    3, {
        {FXChainKind::Exciter, 11, 0, 0, {0, 1}},
        {FXChainKind::PreEQ, 4, 0, 0, {11, 12, 13}},
        {FXChainKind::Limiter, 16, 0, 0, {2, 3, 4, 5, 6}},
    },
    1, {{FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kExciterBlend,                                                   3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kExciterEmphasis,                                                4,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kLimRatio,                                                       7,   5,    kHandler);
FX_CHAIN_PARAM(p3,  FXChainLabel(kLimThreshold, "[L]Threshold [dB]:"),               8,   5,    kHandler);
FX_CHAIN_PARAM(p4,  kLimAttack,                                                      9,   4,    kHandler);
FX_CHAIN_PARAM(p5,  kLimRelease,                                                     10,  3,    kHandler);
FX_CHAIN_PARAM(p6,  kLimGainAdjust,                                                  11,  2,    kHandler);
FX_CHAIN_PARAM(p7,  FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 12,  1,    kHandler);  // text own: 0 "Exciter -> Limiter", 1 "Limiter -> Exciter"
FX_CHAIN_PARAM(p8,  kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p9,  kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p10, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p11, kExciterEQTrim,                                                  5,   4,    kHandler);
FX_CHAIN_PARAM(p12, kExciterPreLEQGain,                                              6,   3,    kHandler);
FX_CHAIN_PARAM(p13, kPreHEQGain,                                                     7,   0,    kHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5,  &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12, &p13};
constexpr int32_t kInitialWords[21] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(ExciterLimiter, "Exciter - Limiter", kParams, kInitialWords, 8, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
