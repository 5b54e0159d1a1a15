// "Comp - P4EQ" (effect type 85): chained effect. Sections: [C] compressor and [E] four-band EQ;
// Routing parameter 16.
// Parameters and coefficient words:
//   0-2: [C] compressor: Sensitivity 0, Attack 1, Output Level 2: A = 13: Attack word 13,
//   Sensitivity words 14, 15, Output Level word 16
//   3-15: [E] four-band EQ: Trim 3; bands 1 to 4 at 4-6, 7-9, 10-12, 13-15 (Cutoff, Q, Gain): Trim
//   word 17 (v x FS / 100); band words 18, 23, 28, 33
//   16: Routing: words 2, 3
//   17-19: chain Wet/Dry 17, Src 18, Amt 19: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    17, 18, 19, 16, {"Comp -> P4EQ", "P4EQ -> Comp"}, nullptr,
    2, {
        {FXChainKind::Comp, 13, 0, 0, {0, 1, 2}},
        {FXChainKind::EQ, 17, 18, 100, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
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
FX_CHAIN_PARAM(p3,  kEQTrim,                                                         6,   2,    kHandler);
FX_CHAIN_PARAM(p4,  kEQB1Cutoff,                                                     7,   1,    kHandler);
FX_CHAIN_PARAM(p5,  kEQQ,                                                            8,   0,    kHandler);
FX_CHAIN_PARAM(p6,  kEQGain,                                                         8,   7,    kHandler);
FX_CHAIN_PARAM(p7,  kEQB2Cutoff,                                                     9,   5,    kHandler);
FX_CHAIN_PARAM(p8,  kEQQ,                                                            10,  6,    kHandler);
FX_CHAIN_PARAM(p9,  kEQGain,                                                         11,  5,    kHandler);
FX_CHAIN_PARAM(p10, kEQB3Cutoff,                                                     12,  3,    kHandler);
FX_CHAIN_PARAM(p11, kEQQ,                                                            13,  2,    kHandler);
FX_CHAIN_PARAM(p12, kEQGain,                                                         14,  1,    kHandler);
FX_CHAIN_PARAM(p13, kEQB4Cutoff,                                                     14,  7,    kHandler);
FX_CHAIN_PARAM(p14, kEQQ,                                                            15,  7,    kHandler);
FX_CHAIN_PARAM(p15, kEQGain,                                                         16,  6,    kHandler);
FX_CHAIN_PARAM(p16, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 17,  4,    kHandler);  // text own: 0 "Comp -> P4EQ", 1 "P4EQ -> Comp"
FX_CHAIN_PARAM(p17, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p18, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p19, kAmt,                                                            1,   6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,
                                          &p7,  &p8,  &p9,  &p10, &p11, &p12, &p13,
                                          &p14, &p15, &p16, &p17, &p18, &p19};
constexpr int32_t kInitialWords[38] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(CompressorP4EQ, "Comp - P4EQ", kParams, kInitialWords, 17, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
