// "Comp - OD/HiGain" (effect type 84): chained effect. Sections: [C] compressor and [O] overdrive;
// Routing parameter 14.
// Parameters and coefficient words:
//   0-2: [C] compressor: Sensitivity 0, Attack 1, Output Level 2: A = 13: Attack word 13,
//   Sensitivity words 14, 15, Output Level word 16
//   3-13, 18, 19: [O] overdrive: Drive Mode 3, Drive 4, Output Level 5, Low Cutoff 6, Gain 7, Mid1
//   8-10, Mid2 11-13; Src 18, Amt 19: D = 23: Output Level word 17, Drive 23, Drive Mode 24-26, low
//   EQ 27, Mid1 30, Mid2 35
//   14: Routing: words 2, 3
//   15-17: chain Wet/Dry 15, Src 16, Amt 17: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    15, 16, 17, 14, {"Comp -> OD/HG", "OD/HG -> Comp"}, nullptr,
    3, {
        {FXChainKind::Comp, 13, 0, 0, {0, 1, 2}},
        {FXChainKind::Overdrive, 23, 0, 0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19}},
        {FXChainKind::Level, 18, 0, 0, {20, 21, 22}},
    },
    3, {{FXChainStep::Lead, 1}, {FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 2}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kCompSensitivity,                                                3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kCompAttack,                                                     4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kCompOutputLevel,                                                5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  kODDriveMode,                                                    6,   2,    kHandler);  // text own: 0 "Overdrive", 1 "Hi-Gain"
FX_CHAIN_PARAM(p4,  kODDrive,                                                        6,   3,    kHandler);
FX_CHAIN_PARAM(p5,  kODOutputLevel,                                                  7,   2,    kHandler);
FX_CHAIN_PARAM(p6,  kODLowCutoff,                                                    9,   5,    kHandler);
FX_CHAIN_PARAM(p7,  kODLowGain,                                                      10,  3,    kHandler);
FX_CHAIN_PARAM(p8,  kODMid1Cutoff,                                                   11,  1,    kHandler);
FX_CHAIN_PARAM(p9,  kODMid1Q,                                                        11,  7,    kHandler);
FX_CHAIN_PARAM(p10, kODMid1Gain,                                                     12,  3,    kHandler);
FX_CHAIN_PARAM(p11, kODMid2Cutoff,                                                   13,  1,    kHandler);
FX_CHAIN_PARAM(p12, kODMid2Q,                                                        13,  7,    kHandler);
FX_CHAIN_PARAM(p13, kODMid2Gain,                                                     14,  3,    kHandler);
FX_CHAIN_PARAM(p14, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 17,  6,    kHandler);  // text own: 0 "Comp -> OD/HG", 1 "OD/HG -> Comp"
FX_CHAIN_PARAM(p15, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p16, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p17, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p18, kSrc,                                                            8,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p19, kODAmt,                                                          8,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p20, FXChainLabel(kWetDry, "[O] Wet/Dry:"),                           15,  1,    kHandler);
FX_CHAIN_PARAM(p21, kSrc,                                                            16,  0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p22, kAmt,                                                            16,  6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,
                                          &p8,  &p9,  &p10, &p11, &p12, &p13, &p14, &p15,
                                          &p16, &p17, &p18, &p19, &p20, &p21, &p22};
constexpr int32_t kInitialWords[40] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(CompressorOverdrive, "Comp - OD/HiGain", kParams, kInitialWords, 15, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
