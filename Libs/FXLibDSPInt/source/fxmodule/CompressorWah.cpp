// "Comp - Wah" (effect type 82): chained effect. Sections: [C] compressor and [W] wah; Routing
// parameter 10.
// Parameters and coefficient words:
//   0-2: [C] compressor: Sensitivity 0, Attack 1, Output Level 2: A = 13: Attack word 13,
//   Sensitivity words 14, 15, Output Level word 16
//   14-16: pre-EQ of the [C] section: EQ Trim 14, Pre LEQ Gain 15, Pre HEQ Gain 16: T = 4: trim
//   word 4, low shelf words 5-7, high shelf words 8-10
//   3-9, 17-19: [W] wah: Frequency Bottom 3, Frequency Top 4, Sweep Mode 5, wah Src 6, LFO
//   Frequency 7, Resonance 8, LPF 9; wah Wet/Dry 17 with Src 18, Amt 19: R = 20: range words 20,
//   23, 22, 24; response words 25, 19; pedal word 21; LFO word 26; Resonance 27; LPF 28; wah wet 29
//   10: Routing: words 2, 3
//   11-13: chain Wet/Dry 11, Src 12, Amt 13: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    11, 12, 13, 10, {"Comp -> Wah", "Wah -> Comp"}, nullptr,
    3, {
        {FXChainKind::Comp, 13, 0, 0, {0, 1, 2}},
        {FXChainKind::PreEQ, 4, 0, 0, {14, 15, 16}},
        {FXChainKind::Wah, 20, 0, 0, {3, 4, 5, 6, 7, 8, 9, 17, 18, 19}},
    },
    3, {{FXChainStep::Lead, 2}, {FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 2}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kCompSensitivity,                                                3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kCompAttack,                                                     4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kCompOutputLevel,                                                5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  kWahFreqBottom,                                                  8,   3,    kHandler);
FX_CHAIN_PARAM(p4,  kWahFreqTop,                                                     9,   2,    kHandler);
FX_CHAIN_PARAM(p5,  kWahSweepMode,                                                   10,  1,    kHandler);
FX_CHAIN_PARAM(p6,  kWahSrc,                                                         10,  3,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p7,  kWahLfoFreq,                                                     11,  1,    kHandler);
FX_CHAIN_PARAM(p8,  kWahResonance,                                                   12,  1,    kHandler);
FX_CHAIN_PARAM(p9,  kWahLPF,                                                         13,  0,    kHandler);
FX_CHAIN_PARAM(p10, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 15,  6,    kHandler);  // text own: 0 "Comp -> Wah", 1 "Wah -> Comp"
FX_CHAIN_PARAM(p11, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p12, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p13, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p14, kCompEQTrim,                                                     6,   2,    kHandler);
FX_CHAIN_PARAM(p15, kCompPreLEQGain,                                                 7,   1,    kHandler);
FX_CHAIN_PARAM(p16, kPreHEQGain,                                                     7,   6,    kHandler);
FX_CHAIN_PARAM(p17, kWahWetDry,                                                      13,  1,    kHandler);
FX_CHAIN_PARAM(p18, kSrc,                                                            14,  0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p19, kAmt,                                                            14,  6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,
                                          &p7,  &p8,  &p9,  &p10, &p11, &p12, &p13,
                                          &p14, &p15, &p16, &p17, &p18, &p19};
constexpr int32_t kInitialWords[30] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(CompressorWah, "Comp - Wah", kParams, kInitialWords, 11, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
