// "Wah - Amp Sim" (effect type 102): chained effect. Sections: [W] wah and [A] amplifier
// simulation; Routing parameter 8.
// Parameters and coefficient words:
//   0-6, 12-14: [W] wah: Frequency Bottom 0, Frequency Top 1, Sweep Mode 2, wah Src 3, LFO
//   Frequency 4, Resonance 5, LPF 6; wah Wet/Dry 12 with Src 13, Amt 14: R = 7: range words 7, 10,
//   9, 11; response words 12, 6; pedal word 8; LFO word 13; Resonance 14; LPF 15; wah wet 16
//   7: [A] amplifier: Amplifier Type 7: L = 17: gain word 17, filter words 18-47
//   8: Routing: words 2, 3
//   9-11: chain Wet/Dry 9, Src 10, Amt 11: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    9, 10, 11, 8, {"Wah -> Amp", "Amp -> Wah"}, nullptr,
    2, {
        {FXChainKind::Wah, 7, 0, 0, {0, 1, 2, 3, 4, 5, 6, 12, 13, 14}},
        {FXChainKind::Amp, 17, 0, 0, {7}},
    },
    3, {{FXChainStep::Lead, 0}, {FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kWahFreqBottom,                                                  3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kWahFreqTop,                                                     4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kWahSweepMode,                                                   5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  kWahSrc,                                                         5,   5,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p4,  kWahLfoFreq,                                                     6,   3,    kHandler);
FX_CHAIN_PARAM(p5,  kWahResonance,                                                   7,   3,    kHandler);
FX_CHAIN_PARAM(p6,  FXChainType(kWahLPF, FXValueType_u16),                           8,   2,    kHandler);
FX_CHAIN_PARAM(p7,  kAmpType,                                                        11,  0,    kHandler);  // text own: "SS", "EL84", "6L6"
FX_CHAIN_PARAM(p8,  FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 11,  2,    kHandler);  // text own: 0 "Wah -> Amp", 1 "Amp -> Wah"
FX_CHAIN_PARAM(p9,  kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p10, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p11, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p12, kWahWetDry,                                                      8,   3,    kHandler);
FX_CHAIN_PARAM(p13, kSrc,                                                            9,   2,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p14, kAmt,                                                            10,  0,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2,  &p3,  &p4,  &p5,  &p6, &p7,
                                          &p8, &p9, &p10, &p11, &p12, &p13, &p14};
constexpr int32_t kInitialWords[48] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(WahAmpSimulation, "Wah - Amp Sim", kParams, kInitialWords, 9, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
