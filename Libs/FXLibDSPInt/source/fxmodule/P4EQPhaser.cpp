// "P4EQ - Phaser" (effect type 80): chained effect. Sections: [E] four-band EQ and [P] phaser; no
// Routing parameter.
// Parameters and coefficient words:
//   0-12: [E] four-band EQ: Trim 0; bands 1 to 4 at 1-3, 4-6, 7-9, 10-12 (Cutoff, Q, Gain): Trim
//   word 2 (v x FS / 100); band words 3, 8, 13, 18
//   13-19, 23, 24: [P] phaser: LFO Waveform 13, LFO Frequency 14, Manual 15, Depth 16, Resonance
//   17, Phaser Wet/Dry 18, Output Mode 19; Src 23, Amt 24: F = 23: LFO word 23, waveform 24, 25,
//   Manual 26, Depth 27, Resonance 29, wet/dry 30, 32, Output Mode 31
//   20-22: chain Wet/Dry 20, Src 21, Amt 22: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    20, 21, 22, -1, {nullptr, nullptr}, "Wet Invert:",
    2, {
        {FXChainKind::EQ, 2, 3, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {FXChainKind::Phaser, 23, 0, 0, {13, 14, 15, 16, 17, 18, 19, 23, 24}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                          byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kEQTrim,                                                                     2,   6,    kHandler);
FX_CHAIN_PARAM(p1,  kEQB1Cutoff,                                                                 3,   5,    kHandler);
FX_CHAIN_PARAM(p2,  kEQQ,                                                                        4,   4,    kHandler);
FX_CHAIN_PARAM(p3,  kEQGain,                                                                     5,   3,    kHandler);
FX_CHAIN_PARAM(p4,  kEQB2Cutoff,                                                                 6,   1,    kHandler);
FX_CHAIN_PARAM(p5,  kEQQ,                                                                        7,   2,    kHandler);
FX_CHAIN_PARAM(p6,  kEQGain,                                                                     8,   1,    kHandler);
FX_CHAIN_PARAM(p7,  kEQB3Cutoff,                                                                 8,   7,    kHandler);
FX_CHAIN_PARAM(p8,  kEQQ,                                                                        9,   6,    kHandler);
FX_CHAIN_PARAM(p9,  kEQGain,                                                                     10,  5,    kHandler);
FX_CHAIN_PARAM(p10, kEQB4Cutoff,                                                                 11,  3,    kHandler);
FX_CHAIN_PARAM(p11, kEQQ,                                                                        12,  3,    kHandler);
FX_CHAIN_PARAM(p12, kEQGain,                                                                     13,  2,    kHandler);
FX_CHAIN_PARAM(p13, kLfoWaveform,                                                                14,  0,    kHandler);
FX_CHAIN_PARAM(p14, kPhaserLfoFreq,                                                              14,  1,    kHandler);
FX_CHAIN_PARAM(p15, kPhaserManual,                                                               15,  1,    kHandler);
FX_CHAIN_PARAM(p16, kPhaserDepth,                                                                16,  0,    kHandler);
FX_CHAIN_PARAM(p17, kPhaserResonance,                                                            16,  7,    kHandler);
FX_CHAIN_PARAM(p18, kPhaserWetDry,                                                               17,  7,    kHandler);
FX_CHAIN_PARAM(p19, FXChainText(kPhaserOutputMode, FXTextFunc(FXChainFormatOutputMode<kChain>)), 20,  5,    kHandler);  // text own: 0 "Normal", 1 "Wet Invert:"
FX_CHAIN_PARAM(p20, kWetDry,                                                                     0,   1,    kHandler);
FX_CHAIN_PARAM(p21, kSrc,                                                                        1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p22, kAmt,                                                                        1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p23, kSrc,                                                                        18,  7,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p24, kAmt,                                                                        19,  5,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9,  &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17,
                                          &p18, &p19, &p20, &p21, &p22, &p23, &p24};
constexpr int32_t kInitialWords[33] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(P4EQPhaser, "P4EQ - Phaser", kParams, kInitialWords, 20, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
