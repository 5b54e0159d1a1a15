// "P4EQ - Exciter" (effect type 77): chained effect. Sections: [E] four-band EQ and [X] exciter; no
// Routing parameter.
// Parameters and coefficient words:
//   0-12: [E] four-band EQ: Trim 0; bands 1 to 4 at 1-3, 4-6, 7-9, 10-12 (Cutoff, Q, Gain): Trim
//   word 2 (v x FS / 200); band words 4, 9, 14, 19
//   13, 14: [X] exciter: Exciter Blend 13, Emphasis Freq 14: E = 31: Emphasis word 31, Blend word
//   32
//   15-17: chain Wet/Dry 15, Src 16, Amt 17: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    15, 16, 17, -1, {nullptr, nullptr}, nullptr,
    2, {
        {FXChainKind::EQ, 2, 4, 200, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {FXChainKind::Exciter, 31, 0, 0, {13, 14}},
    },
    1, {{FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row               byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kEQTrim,          3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kEQB1Cutoff,      4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kEQQ,             5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  kEQGain,          6,   2,    kHandler);
FX_CHAIN_PARAM(p4,  kEQB2Cutoff,      7,   0,    kHandler);
FX_CHAIN_PARAM(p5,  kEQQ,             8,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kEQGain,          9,   0,    kHandler);
FX_CHAIN_PARAM(p7,  kEQB3Cutoff,      9,   6,    kHandler);
FX_CHAIN_PARAM(p8,  kEQQ,             10,  5,    kHandler);
FX_CHAIN_PARAM(p9,  kEQGain,          11,  4,    kHandler);
FX_CHAIN_PARAM(p10, kEQB4Cutoff,      12,  2,    kHandler);
FX_CHAIN_PARAM(p11, kEQQ,             13,  2,    kHandler);
FX_CHAIN_PARAM(p12, kEQGain,          14,  1,    kHandler);
FX_CHAIN_PARAM(p13, kExciterBlend,    14,  7,    kHandler);
FX_CHAIN_PARAM(p14, kExciterEmphasis, 15,  7,    kHandler);
FX_CHAIN_PARAM(p15, kWetDry,          0,   1,    kHandler);
FX_CHAIN_PARAM(p16, kSrc,             1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p17, kAmt,             1,   6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17};
constexpr int32_t kInitialWords[33] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(P4EQExciter, "P4EQ - Exciter", kParams, kInitialWords, 15, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
