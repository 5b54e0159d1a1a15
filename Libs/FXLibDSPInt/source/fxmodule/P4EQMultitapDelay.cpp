// "P4EQ - Mt. Delay" (effect type 81): chained effect. Sections: [E] four-band EQ and [D] multitap
// delay; no Routing parameter.
// Parameters and coefficient words:
//   0-12: [E] four-band EQ: Trim 0; bands 1 to 4 at 1-3, 4-6, 7-9, 10-12 (Cutoff, Q, Gain): Trim
//   word 3 (v x FS / 100); band words 4, 9, 14, 19
//   13-18, 22, 23: [D] multitap delay: Tap1 Time 13, Tap2 Time 14, Tap1 Level 15, Feedback (Tap2)
//   16, High Damp 17, Mt.Delay Wet/Dry 18; Src 22, Amt 23: M = 24: wet/dry 24, 25; Feedback 27;
//   High Damp 28; Tap1 Time 29; Tap2 Time 30; Tap1 Level 31
//   19-21: chain Wet/Dry 19, Src 20, Amt 21: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    19, 20, 21, -1, {nullptr, nullptr}, nullptr,
    2, {
        {FXChainKind::EQ, 3, 4, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {FXChainKind::Multitap, 24, 0, 1000, {13, 14, 15, 16, 17, 18, 22, 23}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                         byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kEQTrim,                    2,   6,    kHandler);
FX_CHAIN_PARAM(p1,  kEQB1Cutoff,                3,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kEQQ,                       4,   4,    kHandler);
FX_CHAIN_PARAM(p3,  kEQGain,                    5,   3,    kHandler);
FX_CHAIN_PARAM(p4,  FXChainLen(kEQB2Cutoff, 5), 6,   1,    kHandler);
FX_CHAIN_PARAM(p5,  kEQQ,                       7,   2,    kHandler);
FX_CHAIN_PARAM(p6,  kEQGain,                    8,   1,    kHandler);
FX_CHAIN_PARAM(p7,  kEQB3Cutoff,                8,   7,    kHandler);
FX_CHAIN_PARAM(p8,  kEQQ,                       9,   6,    kHandler);
FX_CHAIN_PARAM(p9,  kEQGain,                    10,  5,    kHandler);
FX_CHAIN_PARAM(p10, kEQB4Cutoff,                11,  3,    kHandler);
FX_CHAIN_PARAM(p11, kEQQ,                       12,  3,    kHandler);
FX_CHAIN_PARAM(p12, kEQGain,                    13,  2,    kHandler);
FX_CHAIN_PARAM(p13, kTap1Time,                  14,  0,    kHandler);
FX_CHAIN_PARAM(p14, kTap2Time,                  15,  6,    kHandler);
FX_CHAIN_PARAM(p15, kTap1Level,                 17,  4,    kHandler);
FX_CHAIN_PARAM(p16, kTap2Feedback,              18,  3,    kHandler);
FX_CHAIN_PARAM(p17, kMtHighDamp,                19,  3,    kHandler);
FX_CHAIN_PARAM(p18, kMtDelayWetDry,             20,  2,    kHandler);
FX_CHAIN_PARAM(p19, kWetDry,                    0,   1,    kHandler);
FX_CHAIN_PARAM(p20, kSrc,                       1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p21, kAmt,                       1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p22, kSrc,                       21,  1,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p23, kAmt,                       21,  7,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,
                                          &p8,  &p9,  &p10, &p11, &p12, &p13, &p14, &p15,
                                          &p16, &p17, &p18, &p19, &p20, &p21, &p22, &p23};
constexpr int32_t kInitialWords[33] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(P4EQMultitapDelay, "P4EQ - Mt. Delay", kParams, kInitialWords, 19, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
