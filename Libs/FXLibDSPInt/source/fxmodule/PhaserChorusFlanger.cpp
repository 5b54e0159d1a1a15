// "Phaser - Cho/Flng" (effect type 107): chained effect. Sections: [P] phaser and [F]
// chorus/flanger; no Routing parameter.
// Parameters and coefficient words:
//   0-5: [P] phaser: LFO Waveform 0, LFO Frequency 1, Manual 2, Depth 3, Resonance 4, Phaser
//   Wet/Dry 5: F = 2: LFO word 2, waveform 3, 4, Manual 5, Depth 6, Resonance 8, wet/dry 9, 11
//   6-12, 19, 20: [F] chorus/flanger: Delay Time 6, LFO Waveform 7, LFO Frequency 8, Depth 9,
//   Feedback 10, Cho/Flng Wet/Dry 11, Output Mode 12; Src 19, Amt 20: F = 12: LFO word 12, waveform
//   13, 14, Depth 15, Delay 16, Feedback 24, wet/dry 25, 27, Output Mode 26
//   16-18: pre-EQ of the [F] section: EQ Trim 16, Pre LEQ Gain 17, Pre HEQ Gain 18: T = 17: trim
//   word 17, low shelf words 18-20, high shelf words 21-23
//   13-15: chain Wet/Dry 13, Src 14, Amt 15: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    13, 14, 15, -1, {nullptr, nullptr}, "Wet Invert",
    3, {
        {FXChainKind::Phaser, 2, 0, 0, {0, 1, 2, 3, 4, 5, -1, -1, -1}},
        {FXChainKind::Flanger, 12, 0, 0, {6, 7, 8, 9, 10, 11, 12, 19, 20}},
        {FXChainKind::PreEQ, 17, 0, 0, {16, 17, 18}},
    },
    2, {{FXChainStep::ChainWet, 0}, {FXChainStep::SectionWet, 1}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row                                                                           byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kLfoWaveform,                                                                 3,   5,    kHandler);
FX_CHAIN_PARAM(p1,  kPhaserLfoFreq,                                                               3,   6,    kHandler);
FX_CHAIN_PARAM(p2,  kPhaserManual,                                                                4,   6,    kHandler);
FX_CHAIN_PARAM(p3,  kPhaserDepth,                                                                 5,   5,    kHandler);
FX_CHAIN_PARAM(p4,  kPhaserResonance,                                                             6,   4,    kHandler);
FX_CHAIN_PARAM(p5,  kPhaserWetDry,                                                                7,   4,    kHandler);
FX_CHAIN_PARAM(p6,  kFlangerDelay,                                                                8,   4,    kHandler);
FX_CHAIN_PARAM(p7,  kLfoWaveform,                                                                 9,   7,    kHandler);
FX_CHAIN_PARAM(p8,  kFlangerLfoFreq,                                                              10,  0,    kHandler);
FX_CHAIN_PARAM(p9,  kFlangerDepth,                                                                11,  0,    kHandler);
FX_CHAIN_PARAM(p10, kFlangerFeedback,                                                             11,  7,    kHandler);
FX_CHAIN_PARAM(p11, kFlangerWetDry,                                                               15,  0,    kHandler);
FX_CHAIN_PARAM(p12, FXChainText(kFlangerOutputMode, FXTextFunc(FXChainFormatOutputMode<kChain>)), 17,  6,    kHandler);  // text own: 0 "Normal", 1 "Wet Invert"
FX_CHAIN_PARAM(p13, kWetDry,                                                                      0,   1,    kHandler);
FX_CHAIN_PARAM(p14, kSrc,                                                                         1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p15, kAmt,                                                                         1,   6,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p16, kFlangerEQTrim,                                                               12,  7,    kHandler);
FX_CHAIN_PARAM(p17, kFlangerPreLEQGain,                                                           13,  6,    kHandler);
FX_CHAIN_PARAM(p18, kPreHEQGain,                                                                  14,  3,    kHandler);
FX_CHAIN_PARAM(p19, kSrc,                                                                         16,  0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p20, kAmt,                                                                         16,  6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0,  &p1,  &p2,  &p3,  &p4,  &p5,  &p6,
                                          &p7,  &p8,  &p9,  &p10, &p11, &p12, &p13,
                                          &p14, &p15, &p16, &p17, &p18, &p19, &p20};
constexpr int32_t kInitialWords[28] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(PhaserChorusFlanger, "Phaser - Cho/Flng", kParams, kInitialWords, 13, nullptr,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
