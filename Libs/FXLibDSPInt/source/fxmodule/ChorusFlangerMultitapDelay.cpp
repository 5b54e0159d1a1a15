// "Cho/Flng - Mt.Dly" (effect type 106): chained effect. Sections: [F] chorus/flanger and [D]
// multitap delay; no Routing parameter.
// Parameters and coefficient words:
//   0-5: [F] chorus/flanger: Delay Time 0, LFO Waveform 1, LFO Frequency 2, Depth 3, Feedback 4,
//   Cho/Flng Wet/Dry 5: F = 3: LFO word 3, waveform 4, 5, Depth 6, Delay 7, Feedback 15, wet/dry
//   16, 18
//   15-17: pre-EQ of the [F] section: EQ Trim 15, Pre LEQ Gain 16, Pre HEQ Gain 17: T = 8: trim
//   word 8, low shelf words 9-11, high shelf words 12-14
//   6-11, 18, 19: [D] multitap delay: Tap1 Time 6, Tap2 Time 7, Tap1 Level 8, Feedback (Tap2) 9,
//   High Damp 10, Mt.Delay Wet/Dry 11; Src 18, Amt 19: M = 19: wet/dry 19, 20; Feedback 22; High
//   Damp 23; Tap1 Time 24; Tap2 Time 25; Tap1 Level 26
//   12-14: chain Wet/Dry 12, Src 13, Amt 14: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    12, 13, 14, -1, {nullptr, nullptr}, nullptr,
    3, {
        {FXChainKind::Flanger, 3, 0, 0, {0, 1, 2, 3, 4, 5, -1, -1, -1}},
        {FXChainKind::PreEQ, 8, 0, 0, {15, 16, 17}},
        {FXChainKind::Multitap, 19, 0, 0, {6, 7, 8, 9, 10, 11, 18, 19}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 2}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                             byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kFlangerDelay,                  3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kLfoWaveform,                   5,   0,    kHandler);
FX_CHAIN_PARAM(p2,  kFlangerLfoFreq,                5,   1,    kHandler);
FX_CHAIN_PARAM(p3,  kFlangerDepth,                  6,   1,    kHandler);
FX_CHAIN_PARAM(p4,  kFlangerFeedback,               7,   0,    kHandler);
FX_CHAIN_PARAM(p5,  kFlangerWetDry,                 10,  1,    kHandler);
FX_CHAIN_PARAM(p6,  kTap1Time,                      11,  1,    kHandler);
FX_CHAIN_PARAM(p7,  kTap2Time,                      12,  7,    kHandler);
FX_CHAIN_PARAM(p8,  FXChainDefault(kTap1Level, 30), 14,  5,    kHandler);
FX_CHAIN_PARAM(p9,  kTap2Feedback,                  15,  4,    kHandler);
FX_CHAIN_PARAM(p10, kMtHighDamp,                    16,  4,    kHandler);
FX_CHAIN_PARAM(p11, kMtDelayWetDry,                 17,  3,    kHandler);
FX_CHAIN_PARAM(p12, kWetDry,                        0,   1,    kHandler);
FX_CHAIN_PARAM(p13, kSrc,                           1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p14, kAmt,                           1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p15, kFlangerEQTrim,                 8,   0,    kHandler);
FX_CHAIN_PARAM(p16, kFlangerPreLEQGain,             8,   7,    kHandler);
FX_CHAIN_PARAM(p17, kPreHEQGain,                    9,   4,    kHandler);
FX_CHAIN_PARAM(p18, kSrc,                           18,  2,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p19, kAmt,                           19,  0,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,
                                          &p7,  &p8,  &p9,  &p10, &p11, &p12, &p13,
                                          &p14, &p15, &p16, &p17, &p18, &p19};
constexpr int32_t kInitialWords[28] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(ChorusFlangerMultitapDelay, "Cho/Flng - Mt.Dly", kParams, kInitialWords, 12, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
