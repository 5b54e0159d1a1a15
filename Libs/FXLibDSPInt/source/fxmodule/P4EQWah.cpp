// "P4EQ - Wah" (effect type 78): chained effect. Sections: [E] four-band EQ and [W] wah; Routing
// parameter 20.
// Parameters and coefficient words:
//   0-12: [E] four-band EQ: Trim 0; bands 1 to 4 at 1-3, 4-6, 7-9, 10-12 (Cutoff, Q, Gain): Trim
//   word 4 (v x FS / 100); band words 5, 10, 15, 20
//   13-19, 24-26: [W] wah: Frequency Bottom 13, Frequency Top 14, Sweep Mode 15, wah Src 16, LFO
//   Frequency 17, Resonance 18, LPF 19; wah Wet/Dry 24 with Src 25, Amt 26: R = 28: range words 28,
//   31, 30, 32; response words 33, 27; pedal word 29; LFO word 34; Resonance 35; LPF 36; wah wet 37
//   20: Routing: words 2, 3
//   21-23: chain Wet/Dry 21, Src 22, Amt 23: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    21, 22, 23, 20, {"P4EQ -> Wah", "Wah -> P4EQ"}, nullptr,
    2, {
        {FXChainKind::EQ, 4, 5, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {FXChainKind::Wah, 28, 0, 0, {13, 14, 15, 16, 17, 18, 19, 24, 25, 26}},
    },
    3, {{FXChainStep::Lead, 1}, {FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kEQTrim,                                                         3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kEQB1Cutoff,                                                     4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kEQQ,                                                            5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  kEQGain,                                                         6,   2,    kHandler);
FX_CHAIN_PARAM(p4,  kEQB2Cutoff,                                                     7,   0,    kHandler);
FX_CHAIN_PARAM(p5,  kEQQ,                                                            8,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kEQGain,                                                         9,   0,    kHandler);
FX_CHAIN_PARAM(p7,  kEQB3Cutoff,                                                     9,   6,    kHandler);
FX_CHAIN_PARAM(p8,  kEQQ,                                                            10,  5,    kHandler);
FX_CHAIN_PARAM(p9,  kEQGain,                                                         11,  4,    kHandler);
FX_CHAIN_PARAM(p10, kEQB4Cutoff,                                                     12,  2,    kHandler);
FX_CHAIN_PARAM(p11, kEQQ,                                                            13,  2,    kHandler);
FX_CHAIN_PARAM(p12, kEQGain,                                                         14,  1,    kHandler);
FX_CHAIN_PARAM(p13, FXChainOwnText(kWahFreqBottom),                                  14,  7,    kHandler);  // text own: "%d" of the value
FX_CHAIN_PARAM(p14, FXChainOwnText(kWahFreqTop),                                     15,  6,    kHandler);  // text own: "%d" of the value
FX_CHAIN_PARAM(p15, kWahSweepMode,                                                   16,  5,    kHandler);
FX_CHAIN_PARAM(p16, kWahSrc,                                                         16,  7,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p17, kWahLfoFreq,                                                     17,  5,    kHandler);
FX_CHAIN_PARAM(p18, kWahResonance,                                                   18,  5,    kHandler);
FX_CHAIN_PARAM(p19, kWahLPF,                                                         19,  4,    kHandler);
FX_CHAIN_PARAM(p20, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 22,  2,    kHandler);  // text own: 0 "P4EQ -> Wah", 1 "Wah -> P4EQ"
FX_CHAIN_PARAM(p21, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p22, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p23, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p24, kWahWetDry,                                                      19,  5,    kHandler);
FX_CHAIN_PARAM(p25, kSrc,                                                            20,  4,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p26, kAmt,                                                            21,  2,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9,  &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17,
                                          &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26};
constexpr int32_t kInitialWords[38] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(P4EQWah, "P4EQ - Wah", kParams, kInitialWords, 21, nullptr, FXChainModulation<kChain>,
          FXChainLevel<kChain>);
