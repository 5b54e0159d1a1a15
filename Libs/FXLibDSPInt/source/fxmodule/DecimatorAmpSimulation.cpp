// "Decimator - Amp" (effect type 103): chained effect. Sections: [D] decimator and [A] amplifier
// simulation; Routing parameter 6.
// Parameters and coefficient words:
//   0-4: [D] decimator: Pre LPF 0, Sampling Freq 1, High Damp 2, Resolution 3, Output Level 4:
//   words 4-8
//   5: [A] amplifier: Amplifier Type 5: L = 10: gain word 10, filter words 11-40
//   6: Routing: words 2, 3
//   7-9: chain Wet/Dry 7, Src 8, Amt 9: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    7, 8, 9, 6, {"Decimator -> Amp", "Amp -> Decimator"}, nullptr,
    2, {
        {FXChainKind::Decimator, 4, 0, 0, {0, 1, 2, 3, 4}},
        {FXChainKind::Amp, 10, 0, 0, {5}},
    },
    1, {{FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                                            byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  FXChainType(kDecPreLPF, FXValueType_u16),                                                      3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kDecSamplingFreq,                                                                              3,   6,    kHandler);  // text own: sampling frequency
FX_CHAIN_PARAM(p2,  kDecHighDamp,                                                                                  4,   7,    kHandler);
FX_CHAIN_PARAM(p3,  kDecResolution,                                                                                5,   6,    kHandler);
FX_CHAIN_PARAM(p4,  kDecOutputLevel,                                                                               6,   3,    kHandler);
FX_CHAIN_PARAM(p5,  kAmpType,                                                                                      7,   2,    kHandler);  // text own: "SS", "EL84", "6L6"
FX_CHAIN_PARAM(p6,  FXChainType(FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), FXValueType_u16), 7,   4,    kHandler);  // text own: 0 "Decimator -> Amp", 1 "Amp -> Decimator"
FX_CHAIN_PARAM(p7,  kWetDry,                                                                                       0,   1,    kHandler);
FX_CHAIN_PARAM(p8,  kSrc,                                                                                          1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p9,  kAmt,                                                                                          1,   6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9};
constexpr int32_t kInitialWords[12] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(DecimatorAmpSimulation, "Decimator - Amp", kParams, kInitialWords, 7, FXChainSetup<92>,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
