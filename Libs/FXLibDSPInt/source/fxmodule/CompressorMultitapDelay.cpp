// "Comp - Mt. Delay" (effect type 88): chained effect. Sections: [C] compressor and [D] multitap
// delay; Routing parameter 9.
// Parameters and coefficient words:
//   0-2: [C] compressor: Sensitivity 0, Attack 1, Output Level 2: A = 13: Attack word 13,
//   Sensitivity words 14, 15, Output Level word 16
//   13-15: pre-EQ of the [C] section: EQ Trim 13, Pre LEQ Gain 14, Pre HEQ Gain 15: T = 4: trim
//   word 4, low shelf words 5-7, high shelf words 8-10
//   3-8, 16, 17: [D] multitap delay: Tap1 Time 3, Tap2 Time 4, Tap1 Level 5, Feedback (Tap2) 6,
//   High Damp 7, Mt.Delay Wet/Dry 8; Src 16, Amt 17: M = 17: wet/dry 17, 18; Feedback 20; High Damp
//   21; Tap1 Time 22; Tap2 Time 23; Tap1 Level 24
//   9: Routing: words 2, 3
//   10-12: chain Wet/Dry 10, Src 11, Amt 12: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    10, 11, 12, 9, {"Comp -> Mt.Delay", "Mt.Delay -> Comp"}, nullptr,
    3, {
        {FXChainKind::Comp, 13, 0, 0, {0, 1, 2}},
        {FXChainKind::PreEQ, 4, 0, 0, {13, 14, 15}},
        {FXChainKind::Multitap, 17, 0, 0, {3, 4, 5, 6, 7, 8, 16, 17}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 2}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kCompSensitivity,                                                3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kCompAttack,                                                     4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kCompOutputLevel,                                                5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  kTap1Time,                                                       8,   3,    kHandler);
FX_CHAIN_PARAM(p4,  kTap2Time,                                                       10,  1,    kHandler);
FX_CHAIN_PARAM(p5,  kTap1Level,                                                      11,  7,    kHandler);
FX_CHAIN_PARAM(p6,  kTap2Feedback,                                                   12,  6,    kHandler);
FX_CHAIN_PARAM(p7,  kMtHighDamp,                                                     13,  6,    kHandler);
FX_CHAIN_PARAM(p8,  kMtDelayWetDry,                                                  14,  5,    kHandler);
FX_CHAIN_PARAM(p9,  FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 17,  2,    kHandler);  // text own: 0 "Comp -> Mt.Delay", 1 "Mt.Delay -> Comp"
FX_CHAIN_PARAM(p10, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p11, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p12, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p13, kCompEQTrim,                                                     6,   2,    kHandler);
FX_CHAIN_PARAM(p14, kCompPreLEQGain,                                                 7,   1,    kHandler);
FX_CHAIN_PARAM(p15, kPreHEQGain,                                                     7,   6,    kHandler);
FX_CHAIN_PARAM(p16, kSrc,                                                            15,  4,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p17, kAmt,                                                            16,  2,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17};
constexpr int32_t kInitialWords[26] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(CompressorMultitapDelay, "Comp - Mt. Delay", kParams, kInitialWords, 10, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
