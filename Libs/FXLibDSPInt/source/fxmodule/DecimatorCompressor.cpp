// "Decimator - Comp" (effect type 104): chained effect. Sections: [D] decimator and [C] compressor;
// Routing parameter 8.
// Parameters and coefficient words:
//   0-4: [D] decimator: Pre LPF 0, Sampling Freq 1, High Damp 2, Resolution 3, Output Level 4:
//   words 4-8
//   5-7: [C] compressor: Sensitivity 5, Attack 6, Output Level 7: A = 19: Attack word 19,
//   Sensitivity words 20, 21, Output Level word 22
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
    9, 10, 11, 8, {"Decimator -> Comp", "Comp -> Decimator"}, nullptr,
    2, {
        {FXChainKind::Decimator, 4, 0, 0, {0, 1, 2, 3, 4}},
        {FXChainKind::Comp, 19, 0, 0, {5, 6, 7}},
    },
    1, {{FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kDecPreLPF,                                                      3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kDecSamplingFreq,                                                3,   6,    kHandler);  // text own: sampling frequency
FX_CHAIN_PARAM(p2,  kDecHighDamp,                                                    4,   7,    kHandler);
FX_CHAIN_PARAM(p3,  kDecResolution,                                                  5,   6,    kHandler);
FX_CHAIN_PARAM(p4,  kDecOutputLevel,                                                 6,   3,    kHandler);
FX_CHAIN_PARAM(p5,  kCompSensitivity,                                                7,   2,    kHandler);
FX_CHAIN_PARAM(p6,  kCompAttack,                                                     8,   1,    kHandler);
FX_CHAIN_PARAM(p7,  kCompOutputLevel,                                                9,   0,    kHandler);
FX_CHAIN_PARAM(p8,  FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 9,   7,    kHandler);  // text own: 0 "Decimator -> Comp", 1 "Comp -> Decimator"
FX_CHAIN_PARAM(p9,  kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p10, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p11, kAmt,                                                            1,   6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4,  &p5,
                                          &p6, &p7, &p8, &p9, &p10, &p11};
constexpr int32_t kInitialWords[23] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(DecimatorCompressor, "Decimator - Comp", kParams, kInitialWords, 9, FXChainSetup<91>,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
