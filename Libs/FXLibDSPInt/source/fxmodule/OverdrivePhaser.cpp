// "OD/HG - Phaser" (effect type 100): chained effect. Sections: [O] overdrive and [P] phaser;
// Routing parameter 18.
// Parameters and coefficient words:
//   0-10, 22, 23: [O] overdrive: Drive Mode 0, Drive 1, Output Level 2, Low Cutoff 3, Gain 4, Mid1
//   5-7, Mid2 8-10; Src 22, Amt 23: D = 10: Output Level word 4, Drive 10, Drive Mode 11-13, low EQ
//   14, Mid1 17, Mid2 22
//   11-17, 24, 25: [P] phaser: LFO Waveform 11, LFO Frequency 12, Manual 13, Depth 14, Resonance
//   15, Phaser Wet/Dry 16, Output Mode 17; Src 24, Amt 25: F = 27: LFO word 27, waveform 28, 29,
//   Manual 30, Depth 31, Resonance 33, wet/dry 34, 36, Output Mode 35
//   18: Routing: words 2, 3
//   19-21: chain Wet/Dry 19, Src 20, Amt 21: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    19, 20, 21, 18, {"OD/HG -> Phaser", "Phaser -> OD/HG"}, "Wet Inv.",
    2, {
        {FXChainKind::Overdrive, 10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22, 23}},
        {FXChainKind::Phaser, 27, 0, 0, {11, 12, 13, 14, 15, 16, 17, 24, 25}},
    },
    3, {{FXChainStep::Lead, 0}, {FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                          byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kODDriveMode,                                                                3,   5,    kHandler);  // text own: 0 "Overdrive", 1 "Hi-Gain"
FX_CHAIN_PARAM(p1,  kODDrive,                                                                    3,   6,    kHandler);
FX_CHAIN_PARAM(p2,  kODOutputLevel,                                                              4,   5,    kHandler);
FX_CHAIN_PARAM(p3,  kODLowCutoff,                                                                7,   0,    kHandler);
FX_CHAIN_PARAM(p4,  kODLowGain,                                                                  7,   6,    kHandler);
FX_CHAIN_PARAM(p5,  kODMid1Cutoff,                                                               8,   4,    kHandler);
FX_CHAIN_PARAM(p6,  kODMid1Q,                                                                    9,   2,    kHandler);
FX_CHAIN_PARAM(p7,  kODMid1Gain,                                                                 9,   6,    kHandler);
FX_CHAIN_PARAM(p8,  kODMid2Cutoff,                                                               10,  4,    kHandler);
FX_CHAIN_PARAM(p9,  kODMid2Q,                                                                    11,  2,    kHandler);
FX_CHAIN_PARAM(p10, kODMid2Gain,                                                                 11,  6,    kHandler);
FX_CHAIN_PARAM(p11, kLfoWaveform,                                                                12,  4,    kHandler);
FX_CHAIN_PARAM(p12, kPhaserLfoFreq,                                                              12,  5,    kHandler);
FX_CHAIN_PARAM(p13, kPhaserManual,                                                               13,  5,    kHandler);
FX_CHAIN_PARAM(p14, kPhaserDepth,                                                                14,  4,    kHandler);
FX_CHAIN_PARAM(p15, kPhaserResonance,                                                            15,  3,    kHandler);
FX_CHAIN_PARAM(p16, kPhaserWetDry,                                                               16,  3,    kHandler);
FX_CHAIN_PARAM(p17, FXChainText(kPhaserOutputMode, FXTextFunc(FXChainFormatOutputMode<kChain>)), 19,  1,    kHandler);  // text own: 0 "Normal", 1 "Wet Inv."
FX_CHAIN_PARAM(p18, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)),             19,  2,    kHandler);  // text own: 0 "OD/HG -> Phaser", 1 "Phaser -> OD/HG"
FX_CHAIN_PARAM(p19, kWetDry,                                                                     0,   1,    kHandler);
FX_CHAIN_PARAM(p20, kSrc,                                                                        1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p21, kAmt,                                                                        1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p22, kSrc,                                                                        5,   3,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p23, kODAmt,                                                                      6,   1,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p24, kSrc,                                                                        17,  3,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p25, kAmt,                                                                        18,  1,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9,  &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17,
                                          &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25};
constexpr int32_t kInitialWords[37] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(OverdrivePhaser, "OD/HG - Phaser", kParams, kInitialWords, 19, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
