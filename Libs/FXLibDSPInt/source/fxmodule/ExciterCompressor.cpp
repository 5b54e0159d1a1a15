// "Exciter - Comp" (effect type 93): chained effect. Sections: [X] exciter and [C] compressor;
// Routing parameter 5.
// Parameters and coefficient words:
//   0, 1: [X] exciter: Exciter Blend 0, Emphasis Freq 1: E = 11: Emphasis word 11, Blend word 12
//   9-11: pre-EQ of the [X] section: EQ Trim 9, Pre LEQ Gain 10, Pre HEQ Gain 11: T = 4: trim word
//   4, low shelf words 5-7, high shelf words 8-10
//   2-4: [C] compressor: Sensitivity 2, Attack 3, Output Level 4: A = 22: Attack word 22,
//   Sensitivity words 23, 24, Output Level word 25
//   5: Routing: words 2, 3
//   6-8: chain Wet/Dry 6, Src 7, Amt 8: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    6, 7, 8, 5, {"Exciter -> Comp", "Comp -> Exciter"}, nullptr,
    3, {
        {FXChainKind::Exciter, 11, 0, 0, {0, 1}},
        {FXChainKind::PreEQ, 4, 0, 0, {9, 10, 11}},
        {FXChainKind::Comp, 22, 0, 0, {2, 3, 4}},
    },
    1, {{FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kExciterBlend,                                                   3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kExciterEmphasis,                                                4,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kCompSensitivity,                                                7,   5,    kHandler);
FX_CHAIN_PARAM(p3,  kCompAttack,                                                     8,   4,    kHandler);
FX_CHAIN_PARAM(p4,  kCompOutputLevel,                                                9,   3,    kHandler);
FX_CHAIN_PARAM(p5,  FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 10,  2,    kHandler);  // text own: 0 "Exciter -> Comp", 1 "Comp -> Exciter"
FX_CHAIN_PARAM(p6,  kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p7,  kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p8,  kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p9,  kExciterEQTrim,                                                  5,   4,    kHandler);
FX_CHAIN_PARAM(p10, kExciterPreLEQGain,                                              6,   3,    kHandler);
FX_CHAIN_PARAM(p11, kPreHEQGain,                                                     7,   0,    kHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4,  &p5,
                                          &p6, &p7, &p8, &p9, &p10, &p11};
constexpr int32_t kInitialWords[26] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(ExciterCompressor, "Exciter - Comp", kParams, kInitialWords, 6, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
