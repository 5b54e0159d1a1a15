// "OD/HG - Mt.Delay" (effect type 101): chained effect. Sections: [O] overdrive and [D] multitap
// delay; no Routing parameter.
// Parameters and coefficient words:
//   0-10, 20, 21: [O] overdrive: Drive Mode 0, Drive 1, Output Level 2, Low Cutoff 3, Gain 4, Mid1
//   5-7, Mid2 8-10; Src 20, Amt 21: D = 9: Output Level word 3, Drive 9, Drive Mode 10-12, low EQ
//   13, Mid1 16, Mid2 21
//   11-16, 22, 23: [D] multitap delay: Tap1 Time 11, Tap2 Time 12, Tap1 Level 13, Feedback (Tap2)
//   14, High Damp 15, Mt.Delay Wet/Dry 16; Src 22, Amt 23: M = 26: wet/dry 26, 27; Feedback 29;
//   High Damp 30; Tap1 Time 31; Tap2 Time 32; Tap1 Level 33
//   17-19: chain Wet/Dry 17, Src 18, Amt 19: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    17, 18, 19, -1, {nullptr, nullptr}, nullptr,
    2, {
        {FXChainKind::Overdrive, 9, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21}},
        {FXChainKind::Multitap, 26, 0, 0, {11, 12, 13, 14, 15, 16, 22, 23}},
    },
    3, {{FXChainStep::Lead, 0}, {FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                            byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kODDriveMode,                                                                  3,   5,    kHandler);  // text own: 0 "Overdrive", 1 "Hi-Gain"
FX_CHAIN_PARAM(p1,  kODDrive,                                                                      3,   6,    kHandler);
FX_CHAIN_PARAM(p2,  kODOutputLevel,                                                                4,   5,    kHandler);
FX_CHAIN_PARAM(p3,  kODLowCutoff,                                                                  7,   0,    kHandler);
FX_CHAIN_PARAM(p4,  kODLowGain,                                                                    7,   6,    kHandler);
FX_CHAIN_PARAM(p5,  kODMid1Cutoff,                                                                 8,   4,    kHandler);
FX_CHAIN_PARAM(p6,  kODMid1Q,                                                                      9,   2,    kHandler);
FX_CHAIN_PARAM(p7,  kODMid1Gain,                                                                   9,   6,    kHandler);
FX_CHAIN_PARAM(p8,  kODMid2Cutoff,                                                                 10,  4,    kHandler);
FX_CHAIN_PARAM(p9,  kODMid2Q,                                                                      11,  2,    kHandler);
FX_CHAIN_PARAM(p10, kODMid2Gain,                                                                   11,  6,    kHandler);
FX_CHAIN_PARAM(p11, kTap1Time,                                                                     12,  4,    kHandler);
FX_CHAIN_PARAM(p12, kTap2Time,                                                                     14,  2,    kHandler);
FX_CHAIN_PARAM(p13, FXChainType(kTap1Level, FXValueType_u32),                                      16,  0,    kHandler);
FX_CHAIN_PARAM(p14, FXChainLen(kTap2Feedback, 4),                                                  16,  7,    kHandler);
FX_CHAIN_PARAM(p15, FXChainType(FXChainLabel(kMtHighDamp, "[D] High Damp [%]:"), FXValueType_u32), 17,  7,    kHandler);
FX_CHAIN_PARAM(p16, kMtDelayWetDry,                                                                18,  6,    kHandler);
FX_CHAIN_PARAM(p17, FXChainType(kWetDry, FXValueType_u32),                                         0,   1,    kHandler);
FX_CHAIN_PARAM(p18, kSrc,                                                                          1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p19, kAmt,                                                                          1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p20, kSrc,                                                                          5,   3,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p21, FXChainType(kODAmt, FXValueType_s32),                                          6,   1,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p22, kSrc,                                                                          19,  5,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p23, kAmt,                                                                          20,  3,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,
                                          &p8,  &p9,  &p10, &p11, &p12, &p13, &p14, &p15,
                                          &p16, &p17, &p18, &p19, &p20, &p21, &p22, &p23};
constexpr int32_t kInitialWords[35] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(OverdriveMultitapDelay, "OD/HG - Mt.Delay", kParams, kInitialWords, 17, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
