// "Limiter - Phaser" (effect type 91): chained effect. Sections: [L] limiter and [P] phaser;
// Routing parameter 12.
// Parameters and coefficient words:
//   0-4: [L] limiter: Ratio 0, Threshold 1, Attack 2, Release 3, Gain Adjust 4: G = 7: Release word
//   7, Attack 8, Ratio 9, Threshold 10, Gain Adjust 11
//   5-11, 16, 17: [P] phaser: LFO Waveform 5, LFO Frequency 6, Manual 7, Depth 8, Resonance 9,
//   Phaser Wet/Dry 10, Output Mode 11; Src 16, Amt 17: F = 12: LFO word 12, waveform 13, 14, Manual
//   15, Depth 16, Resonance 18, wet/dry 19, 21, Output Mode 20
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
    13, 14, 15, 12, {"Limiter -> Phaser", "Phaser -> Limiter"}, "Wet Invert:",
    2, {
        {FXChainKind::Limiter, 7, 0, 0, {0, 1, 2, 3, 4}},
        {FXChainKind::Phaser, 12, 0, 0, {5, 6, 7, 8, 9, 10, 11, 16, 17}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                          byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kLimRatio,                                                                   3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kLimThreshold,                                                               4,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kLimAttack,                                                                  5,   4,    kHandler);
FX_CHAIN_PARAM(p3,  kLimRelease,                                                                 6,   3,    kHandler);
FX_CHAIN_PARAM(p4,  kLimGainAdjust,                                                              7,   2,    kHandler);
FX_CHAIN_PARAM(p5,  kLfoWaveform,                                                                8,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kPhaserLfoFreq,                                                              8,   2,    kHandler);
FX_CHAIN_PARAM(p7,  kPhaserManual,                                                               9,   2,    kHandler);
FX_CHAIN_PARAM(p8,  kPhaserDepth,                                                                10,  1,    kHandler);
FX_CHAIN_PARAM(p9,  kPhaserResonance,                                                            11,  0,    kHandler);
FX_CHAIN_PARAM(p10, kPhaserWetDry,                                                               12,  0,    kHandler);
FX_CHAIN_PARAM(p11, FXChainText(kPhaserOutputMode, FXTextFunc(FXChainFormatOutputMode<kChain>)), 14,  6,    kHandler);  // text own: 0 "Normal", 1 "Wet Invert:"
FX_CHAIN_PARAM(p12, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)),             14,  7,    kHandler);  // text own: 0 "Limiter -> Phaser", 1 "Phaser -> Limiter"
FX_CHAIN_PARAM(p13, kWetDry,                                                                     0,   1,    kHandler);
FX_CHAIN_PARAM(p14, kSrc,                                                                        1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p15, kAmt,                                                                        1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p16, kSrc,                                                                        13,  0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p17, kAmt,                                                                        13,  6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17};
constexpr int32_t kInitialWords[22] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(LimiterPhaser, "Limiter - Phaser", kParams, kInitialWords, 13, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
