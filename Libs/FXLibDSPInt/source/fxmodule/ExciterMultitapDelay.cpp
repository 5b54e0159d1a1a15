// "Exciter - Mt.Delay" (effect type 97): chained effect. Sections: [X] exciter and [D] multitap
// delay; no Routing parameter.
// Parameters and coefficient words:
//   0, 1: [X] exciter: Exciter Blend 0, Emphasis Freq 1: E = 10: Emphasis word 10, Blend word 11
//   11-13: pre-EQ of the [X] section: EQ Trim 11, Pre LEQ Gain 12, Pre HEQ Gain 13: T = 3: trim
//   word 3, low shelf words 4-6, high shelf words 7-9
//   2-7, 14, 15: [D] multitap delay: Tap1 Time 2, Tap2 Time 3, Tap1 Level 4, Feedback (Tap2) 5,
//   High Damp 6, Mt.Delay Wet/Dry 7; Src 14, Amt 15: M = 12: wet/dry 12, 13; Feedback 15; High Damp
//   16; Tap1 Time 17; Tap2 Time 18; Tap1 Level 19
//   8-10: chain Wet/Dry 8, Src 9, Amt 10: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    8, 9, 10, -1, {nullptr, nullptr}, nullptr,
    3, {
        {FXChainKind::Exciter, 10, 0, 0, {0, 1}},
        {FXChainKind::PreEQ, 3, 0, 0, {11, 12, 13}},
        {FXChainKind::Multitap, 12, 0, 0, {2, 3, 4, 5, 6, 7, 14, 15}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 2}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                             byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kExciterBlend,                  3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kExciterEmphasis,               4,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kTap1Time,                      7,   5,    kHandler);
FX_CHAIN_PARAM(p3,  kTap2Time,                      9,   3,    kHandler);
FX_CHAIN_PARAM(p4,  FXChainDefault(kTap1Level, 30), 11,  1,    kHandler);
FX_CHAIN_PARAM(p5,  kTap2Feedback,                  12,  0,    kHandler);
FX_CHAIN_PARAM(p6,  kMtHighDamp,                    13,  0,    kHandler);
FX_CHAIN_PARAM(p7,  kMtDelayWetDry,                 13,  7,    kHandler);
FX_CHAIN_PARAM(p8,  kWetDry,                        0,   1,    kHandler);
FX_CHAIN_PARAM(p9,  kSrc,                           1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p10, kAmt,                           1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p11, kExciterEQTrim,                 5,   4,    kHandler);
FX_CHAIN_PARAM(p12, kExciterPreLEQGain,             6,   3,    kHandler);
FX_CHAIN_PARAM(p13, kPreHEQGain,                    7,   0,    kHandler);
FX_CHAIN_PARAM(p14, kSrc,                           14,  6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p15, kAmt,                           15,  4,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2,  &p3,  &p4,  &p5,  &p6,  &p7,
                                          &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15};
constexpr int32_t kInitialWords[21] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(ExciterMultitapDelay, "Exciter - Mt.Delay", kParams, kInitialWords, 8, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
