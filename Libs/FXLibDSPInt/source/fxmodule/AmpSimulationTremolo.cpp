// "AmpSim - Tremolo" (effect type 105): chained effect. Sections: [A] amplifier simulation and [T]
// tremolo; no Routing parameter.
// Parameters and coefficient words:
//   0: [A] amplifier: Amplifier Type 0: L = 2: gain word 2, filter words 3-32
//   1-4: [T] tremolo: LFO Waveform 1, LFO Shape 2, LFO Frequency 3, Depth 4: words 34-41
//   5-7: chain Wet/Dry 5, Src 6, Amt 7: word 1
#include "Libs/FXLibDSPInt/source/fxmodule/ChainedSections.h"

namespace {

using namespace FXChain;

// The member: chain Wet/Dry, Src, Amt, Routing and its texts, the inverted
// Output Mode text; the sections (kind, base word, first band word, option,
// parameters in the kind's order); the modulation steps in order.
// clang-format off
constexpr FXChainMember kChain = {
    5, 6, 7, -1, {nullptr, nullptr}, nullptr,
    2, {
        {FXChainKind::Amp, 2, 0, 0, {0}},
        {FXChainKind::Tremolo, 34, 0, 0, {1, 2, 3, 4}},
    },
    1, {{FXChainStep::ChainWet, 0}},
};
// clang-format on
constexpr FXParamHandler kHandler = FXChainHandler<kChain>;

//             name row            byte shift handler
// clang-format off
FX_CHAIN_PARAM(p0,  kAmpType,      3,   5,    kHandler);  // text own: "SS", "EL84", "6L6"
FX_CHAIN_PARAM(p1,  kTremWaveform, 3,   7,    kHandler);  // text own: "Triangle", "Sine", "Vintage", "Up", "Down"
FX_CHAIN_PARAM(p2,  kTremShape,    4,   2,    kHandler);
FX_CHAIN_PARAM(p3,  kTremLfoFreq,  5,   2,    kHandler);
FX_CHAIN_PARAM(p4,  kTremDepth,    6,   2,    kHandler);
FX_CHAIN_PARAM(p5,  kWetDry,       0,   1,    kHandler);
FX_CHAIN_PARAM(p6,  kSrc,          1,   0,    FXDefaultParamHandler);
FX_CHAIN_PARAM(p7,  kAmt,          1,   6,    FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7};
constexpr int32_t kInitialWords[45] = {FXChainWord0};  // the rest 0

}  // namespace

FX_EFFECT(AmpSimulationTremolo, "AmpSim - Tremolo", kParams, kInitialWords, 5, FXChainSetup<105>,
          FXChainModulation<kChain>, FXChainLevel<kChain>);
