// "Comp - Amp Sim" (effect type 83): chained effect. Sections: [C] compressor and [A] amplifier
// simulation; Routing parameter 4.
// Parameters and coefficient words:
//   0-2: [C] compressor: Sensitivity 0, Attack 1, Output Level 2: A = 13: Attack word 13,
//   Sensitivity words 14, 15, Output Level word 16
//   8-10: pre-EQ of the [C] section: EQ Trim 8, Pre LEQ Gain 9, Pre HEQ Gain 10: T = 4: trim word
//   4, low shelf words 5-7, high shelf words 8-10
//   3: [A] amplifier: Amplifier Type 3: L = 17: gain word 17, filter words 18-47
//   4: Routing: words 2, 3
//   5-7: chain Wet/Dry 5, Src 6, Amt 7: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    5, 6, 7, 4, {"Comp -> Amp", "Amp -> Comp"}, nullptr,
    3, {
        {FXChainKind::Comp, 13, 0, 0, {0, 1, 2}},
        {FXChainKind::PreEQ, 4, 0, 0, {8, 9, 10}},
        {FXChainKind::Amp, 17, 0, 0, {3}},
    },
    1, {{FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kCompSensitivity,                                                3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kCompAttack,                                                     4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kCompOutputLevel,                                                5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  FXChainLabel(kAmpType, "[A]AmplifierType:"),                     8,   3,    kHandler);  // text own: "SS", "EL84", "6L6"
FX_CHAIN_PARAM(p4,  FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 8,   5,    kHandler);  // text own: 0 "Comp -> Amp", 1 "Amp -> Comp"
FX_CHAIN_PARAM(p5,  kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p7,  kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p8,  kCompEQTrim,                                                     6,   2,    kHandler);
FX_CHAIN_PARAM(p9,  kCompPreLEQGain,                                                 7,   1,    kHandler);
FX_CHAIN_PARAM(p10, kPreHEQGain,                                                     7,   6,    kHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10};
constexpr int32_t kInitialWords[48] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(CompressorAmpSimulation, "Comp - Amp Sim", kParams, kInitialWords, 5, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
