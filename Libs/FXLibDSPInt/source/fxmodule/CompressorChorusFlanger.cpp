// "Comp - Cho/Flng" (effect type 86): chained effect. Sections: [C] compressor and [F]
// chorus/flanger; Routing parameter 10.
// Parameters and coefficient words:
//   0-2: [C] compressor: Sensitivity 0, Attack 1, Output Level 2: A = 13: Attack word 13,
//   Sensitivity words 14, 15, Output Level word 16
//   14-16: pre-EQ of the [C] section: EQ Trim 14, Pre LEQ Gain 15, Pre HEQ Gain 16: T = 4: trim
//   word 4, low shelf words 5-7, high shelf words 8-10
//   3-9, 17, 18: [F] chorus/flanger: Delay Time 3, LFO Waveform 4, LFO Frequency 5, Depth 6,
//   Feedback 7, Cho/Flng Wet/Dry 8, Output Mode 9; Src 17, Amt 18: F = 17: LFO word 17, waveform
//   18, 19, Depth 20, Delay 21, Feedback 29, wet/dry 30, 32, Output Mode 31
//   10: Routing: words 2, 3
//   11-13: chain Wet/Dry 11, Src 12, Amt 13: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    11, 12, 13, 10, {"Comp -> Flanger", "Flanger -> Comp"}, "Wet Invert:",
    3, {
        {FXChainKind::Comp, 13, 0, 0, {0, 1, 2}},
        {FXChainKind::PreEQ, 4, 0, 0, {14, 15, 16}},
        {FXChainKind::Flanger, 17, 0, 0, {3, 4, 5, 6, 7, 8, 9, 17, 18}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 2}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                           byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kCompSensitivity,                                                             3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kCompAttack,                                                                  4,   4,    kHandler);
FX_CHAIN_PARAM(p2,  kCompOutputLevel,                                                             5,   3,    kHandler);
FX_CHAIN_PARAM(p3,  kFlangerDelay,                                                                8,   3,    kHandler);
FX_CHAIN_PARAM(p4,  kLfoWaveform,                                                                 9,   6,    kHandler);
FX_CHAIN_PARAM(p5,  kFlangerLfoFreq,                                                              9,   7,    kHandler);
FX_CHAIN_PARAM(p6,  kFlangerDepth,                                                                10,  7,    kHandler);
FX_CHAIN_PARAM(p7,  kFlangerFeedback,                                                             11,  6,    kHandler);
FX_CHAIN_PARAM(p8,  kFlangerWetDry,                                                               12,  6,    kHandler);
FX_CHAIN_PARAM(p9,  FXChainText(kFlangerOutputMode, FXTextFunc(FXChainFormatOutputMode<kChain>)), 15,  4,    kHandler);  // text own: 0 "Normal", 1 "Wet Invert:"
FX_CHAIN_PARAM(p10, FXChainText(kRouting, FXTextFunc(FXChainFormatRouting<kChain>)),              15,  5,    kHandler);  // text own: 0 "Comp -> Flanger", 1 "Flanger -> Comp"
FX_CHAIN_PARAM(p11, kWetDry,                                                                      0,   1,    kHandler);
FX_CHAIN_PARAM(p12, kSrc,                                                                         1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p13, kAmt,                                                                         1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p14, kCompEQTrim,                                                                  6,   2,    kHandler);
FX_CHAIN_PARAM(p15, kCompPreLEQGain,                                                              7,   1,    kHandler);
FX_CHAIN_PARAM(p16, kPreHEQGain,                                                                  7,   6,    kHandler);
FX_CHAIN_PARAM(p17, kSrc,                                                                         13,  6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p18, kAmt,                                                                         14,  4,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8, &p9,
                                          &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18};
constexpr int32_t kInitialWords[33] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(CompressorChorusFlanger, "Comp - Cho/Flng", kParams, kInitialWords, 11, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
