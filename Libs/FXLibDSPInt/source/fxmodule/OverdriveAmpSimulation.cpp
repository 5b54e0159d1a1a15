// "OD/HG - Amp Sim" (effect type 98): chained effect. Sections: [O] overdrive and [A] amplifier
// simulation; Routing parameter 12.
// Parameters and coefficient words:
//   0-10, 16, 17: [O] overdrive: Drive Mode 0, Drive 1, Output Level 2, Low Cutoff 3, Gain 4, Mid1
//   5-7, Mid2 8-10; Src 16, Amt 17: D = 10: Output Level word 4, Drive 10, Drive Mode 11-13, low EQ
//   14, Mid1 17, Mid2 22
//   11: [A] amplifier: Amplifier Type 11: L = 27: gain word 27, filter words 28-57
//   12: Routing: words 2, 3
//   13-15: chain Wet/Dry 13, Src 14, Amt 15: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    13, 14, 15, 12, {"OD/HG -> Amp", "Amp -> OD/HG"}, nullptr,
    2, {
        {FXChainKind::Overdrive, 10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17}},
        {FXChainKind::Amp, 27, 0, 0, {11}},
    },
    2, {{FXChainStep::Lead, 0}, {FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                              byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kODDriveMode,                                                    3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kODDrive,                                                        3,   6,    kHandler);
FX_CHAIN_PARAM(p2,  kODOutputLevel,                                                  4,   5,    kHandler);
FX_CHAIN_PARAM(p3,  kODLowCutoff,                                                    7,   0,    kHandler);
FX_CHAIN_PARAM(p4,  kODLowGain,                                                      7,   6,    kHandler);
FX_CHAIN_PARAM(p5,  kODMid1Cutoff,                                                   8,   4,    kHandler);
FX_CHAIN_PARAM(p6,  kODMid1Q,                                                        9,   2,    kHandler);
FX_CHAIN_PARAM(p7,  kODMid1Gain,                                                     9,   6,    kHandler);
FX_CHAIN_PARAM(p8,  kODMid2Cutoff,                                                   10,  4,    kHandler);
FX_CHAIN_PARAM(p9,  kODMid2Q,                                                        11,  2,    kHandler);
FX_CHAIN_PARAM(p10, kODMid2Gain,                                                     11,  6,    kHandler);
FX_CHAIN_PARAM(p11, kAmpType,                                                        12,  4,    kHandler);  // text own: "SS", "EL84", "6L6"
FX_CHAIN_PARAM(p12, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)), 12,  6,    kHandler);  // text own: 0 "OD/HG -> Amp", 1 "Amp -> OD/HG"
FX_CHAIN_PARAM(p13, kWetDry,                                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p14, kSrc,                                                            1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p15, kAmt,                                                            1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p16, kSrc,                                                            5,   3,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p17, kODAmt,                                                          6,   1,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17};
constexpr int32_t kInitialWords[58] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(OverdriveAmpSimulation, "OD/HG - Amp Sim", kParams, kInitialWords, 13, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
