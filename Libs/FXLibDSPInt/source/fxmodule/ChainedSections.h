// Row shapes of the chained effects (effect types 77 to 107).
//
// A chained effect runs two effects of the stand-alone families one after the
// other: its parameter list is made of sections, each a reduced copy of a
// stand-alone effect's parameters ([E] four-band EQ, [C] compressor, [L]
// limiter, [X] exciter, [W] wah, [A] amplifier simulation, [O] overdrive,
// [F] chorus/flanger, [P] phaser, [D] multitap delay or decimator, [T]
// tremolo), plus the chain's own Wet/Dry with its Src and Amt (bits 1-7 of
// byte 0, byte 1) and, in most members, a Routing switch that swaps the two
// sections. A row shape holds what a section parameter keeps in every member
// (label, value type, field width, range, default, text length, flags, text);
// each member states where the parameter lies in its block (byte and shift)
// and its handler:
//
//   FX_CHAIN_PARAM(p0, kEQTrim, 3, 5, FXDefaultParamHandler);
//
// The few members that store a parameter differently say so with a modifier:
// FXChainLabel (an irregular label, stored exactly), FXChainType,
// FXChainDefault, FXChainLen, FXChainText (the member's own formatter: its
// Routing and Output Mode texts), FXChainOwnText (an own "%d" formatter).
//
// Coefficient word 0 of every member keeps its initial value FXChainWord0;
// word 1 is the chain's wet level, words 2 and 3 the Routing pair.
//
// The handlers, callbacks and member-specific formatters come from the
// engine (common/FXChainedEffect.h): each member passes its own handler
// FXChainHandler<member> for every parameter but the Src/Amt pairs, which
// keep FXDefaultParamHandler. The comment after a shape names the handler the
// engine runs for it (section words relative to the section's base word,
// which each member's section table gives).
#pragma once

#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/FXWah.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXMultitapDelay.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXChainedEffect.h"

struct FXChainRow {
    const char* label;
    uint8_t type;
    unsigned width;
    int32_t minimum;
    int32_t maximum;
    int defaultValue;
    int maxTextLength;
    uint16_t flags;
    FXParamText text;
};

constexpr FXChainRow FXChainLabel(FXChainRow row, const char* label)
{
    row.label = label;
    return row;
}
constexpr FXChainRow FXChainType(FXChainRow row, uint8_t type)
{
    row.type = type;
    return row;
}
constexpr FXChainRow FXChainDefault(FXChainRow row, int defaultValue)
{
    row.defaultValue = defaultValue;
    return row;
}
constexpr FXChainRow FXChainLen(FXChainRow row, int maxTextLength)
{
    row.maxTextLength = maxTextLength;
    return row;
}
constexpr FXChainRow FXChainOwnText(FXChainRow row)
{
    row.text = FXTextFunc(FXChainFormatDecimal);
    return row;
}
constexpr FXChainRow FXChainText(FXChainRow row, FXParamText text)
{
    row.text = text;
    return row;
}

// Initial value of coefficient word 0 in every chained effect.
constexpr int32_t FXChainWord0 = 0x7f800000;

// One parameter of a chained effect from its row shape: the value spec
// `name_spec` and the descriptor `name`, local to the module's source.
#define FX_CHAIN_PARAM(name, row, byte, shift, handler)                                            \
    constexpr FXChainRow name##_row = row;                                                         \
    constexpr FXValueSpec name##_spec =                                                            \
        FXMakeValueSpec(name##_row.type, name##_row.maxTextLength, shift, name##_row.width,        \
                        name##_row.flags, name##_row.minimum, name##_row.maximum, handler);        \
    constexpr FXParamDesc name = FXMakeParamDesc(__FILE__, &name##_spec, name##_row.label, byte,   \
                                                 name##_row.defaultValue, name##_row.text)

namespace FXChain {

// The member's own texts (Routing, Output Mode) come with FXChainText; a row
// without them shows the value.
constexpr FXParamText kFunc = FXTextFunc(FXChainFormatDecimal);

// The chain's own Wet/Dry with its modulation pair, and the Routing switch.
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kWetDry             = {"Wet/Dry:",               FXValueType_u16,  7,     0,   100,  100, 3, 0x8022, FXTextFunc(FXFormatWetDry)};  // handler own (chain wet word 1)
constexpr FXChainRow kSrc                = {"Src:",                   FXValueType_u16,  6,     0,    37,    0, 0, 0xc020, FXTextFunc(FXFormatModSource)};
constexpr FXChainRow kAmt                = {"Amt:",                   FXValueType_s16,  8,  -100,   100,    0, 3, 0x8022, FXTextFormat("%+d")};
constexpr FXChainRow kRouting            = {"Routing:",               FXValueType_u8,   1,     0,     1,    0, 0, 0x8020, kFunc};  // text own (the two section orders); handler FXHandleSwitchPair (words 2, 3)
// clang-format on

// Four-band parametric EQ [E].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kEQTrim             = {"[E]Trim:",               FXValueType_u16,  7,     0,   100,  100, 3, 0x8022, FXTextFormat("%d")};  // handler own (trim word)
constexpr FXChainRow kEQB1Cutoff         = {"[E]B1 Cutoff [Hz]:",     FXValueType_u16,  7,     0,    98,    6, 4, 0x8026, FXTextFunc(FXFormatBand1Cutoff)};  // handler own (band words)
constexpr FXChainRow kEQB2Cutoff         = {"[E]B2 Cutoff [Hz]:",     FXValueType_u16,  9,     0,   495,   95, 4, 0x8026, FXTextFunc(FXFormatBand2Cutoff)};  // handler own (band words)
constexpr FXChainRow kEQB3Cutoff         = {"[E]B3 Cutoff [Hz]:",     FXValueType_u16,  7,     0,    97,   60, 5, 0x8026, FXTextFunc(FXFormatBand3Cutoff)};  // handler own (band words)
constexpr FXChainRow kEQB4Cutoff         = {"[E]B4 Cutoff [Hz]:",     FXValueType_u16,  8,     0,   195,   95, 5, 0x8026, FXTextFunc(FXFormatBand4Cutoff)};  // handler own (band words)
constexpr FXChainRow kEQQ                = {"Q:",                     FXValueType_u16,  7,     0,    95,    5, 4, 0x8026, FXTextFunc(FXFormatQ)};  // handler own (band words, not while loading)
constexpr FXChainRow kEQGain             = {"Gain [dB]:",             FXValueType_s16,  6,   -18,    18,    0, 2, 0x8022, FXTextFormat("%+d")};  // handler own (band words, not while loading)
// clang-format on

// Compressor [C].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kCompSensitivity    = {"[C]Sensitivity:",        FXValueType_u16,  7,     1,   100,   50, 3, 0x8022, FXTextFormat("%d")};  // handler FXHandleSensitivity (words A + 1, A + 2)
constexpr FXChainRow kCompAttack         = {"[C]Attack:",             FXValueType_u16,  7,     1,   100,   50, 3, 0x8022, FXTextFormat("%d")};  // handler own (word A)
constexpr FXChainRow kCompOutputLevel    = {"Output Level:",          FXValueType_u16,  7,     0,   100,   35, 3, 0x8022, FXTextFormat("%d")};  // handler own (word A + 3)
// clang-format on

// Pre-EQ of a compressor, exciter or chorus/flanger section.
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kCompEQTrim         = {"[C]EQ Trim:",            FXValueType_u16,  7,     0,   100,  100, 3, 0x8022, FXTextFormat("%d")};  // handler own (word T)
constexpr FXChainRow kCompPreLEQGain     = {"[C]Pre LEQ Gain [dB]:",  FXValueType_s16,  5,   -15,    15,    0, 2, 0x8022, FXTextFormat("%+d")};  // handler own (FXWriteLowEQGain3, words T + 1 to T + 3)
constexpr FXChainRow kExciterEQTrim      = {"[X]EQ Trim:",            FXValueType_u16,  7,     0,   100,  100, 3, 0x8022, FXTextFormat("%d")};  // handler own (word T)
constexpr FXChainRow kExciterPreLEQGain  = {"[X]Pre LEQ Gain [dB]:",  FXValueType_s16,  5,   -15,    15,    0, 2, 0x8022, FXTextFormat("%+d")};  // handler own (FXWriteLowEQGain3, words T + 1 to T + 3)
constexpr FXChainRow kFlangerEQTrim      = {"[F]EQ Trim:",            FXValueType_u16,  7,     0,   100,  100, 3, 0x8022, FXTextFormat("%d")};  // handler own (word T)
constexpr FXChainRow kFlangerPreLEQGain  = {"[F]Pre LEQ Gain [dB]:",  FXValueType_s16,  5,   -15,    15,    0, 2, 0x8022, FXTextFormat("%+d")};  // handler own (FXWriteLowEQGain3, words T + 1 to T + 3)
constexpr FXChainRow kPreHEQGain         = {"Pre HEQ Gain [dB]:",     FXValueType_s16,  5,   -15,    15,    0, 2, 0x8022, FXTextFormat("%+d")};  // handler own (FXWriteHighEQGain3, words T + 4 to T + 6)
// clang-format on

// Limiter [L].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kLimRatio           = {"[L]Ratio:",              FXValueType_u16,  8,     0,   131,   25, 4, 0x8026, FXTextFunc(FXFormatRatio)};  // handler FXHandleRatio (word G + 2)
constexpr FXChainRow kLimThreshold       = {"Threshold [dB]:",        FXValueType_s16,  7,   -40,     0,  -25, 2, 0x8022, FXTextFormat("%d")};  // handler own (word G + 3)
constexpr FXChainRow kLimAttack          = {"[L]Attack:",             FXValueType_u16,  7,     1,   100,   20, 3, 0x8022, FXTextFormat("%d")};  // handler FXHandleAttack (word G + 1)
constexpr FXChainRow kLimRelease         = {"Release:",               FXValueType_u16,  7,     1,   100,   50, 3, 0x8022, FXTextFormat("%d")};  // handler FXHandleRelease (word G)
constexpr FXChainRow kLimGainAdjust      = {"[L]Gain Adjust [dB]:",   FXValueType_s16,  7,   -39,    24,    5, 2, 0x8022, FXTextFunc(FXFormatGainAdjust)};  // handler own (word G + 4)
// clang-format on

// Exciter [X].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kExciterBlend       = {"[X]Exciter Blend:",      FXValueType_s16,  8,  -100,   100,   50, 3, 0x8022, FXTextFormat("%+d")};  // handler own (word E + 1)
constexpr FXChainRow kExciterEmphasis    = {"[X]Emphasis Freq:",      FXValueType_u16,  7,     0,    70,   20, 2, 0x8022, FXTextFormat("%d")};  // handler own (word E)
// clang-format on

// Wah [W].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kWahFreqBottom      = {"[W]Frequency Bottom:",   FXValueType_u16,  7,     0,   100,    5, 3, 0x8022, FXTextFormat("%d")};  // handler own (FXWriteWahRange)
constexpr FXChainRow kWahFreqTop         = {"Frequency Top:",         FXValueType_u16,  7,     0,   100,   35, 3, 0x8022, FXTextFormat("%d")};  // handler own (FXWriteWahRange)
constexpr FXChainRow kWahSweepMode       = {"[W]Sweep Mode:",         FXValueType_u16,  2,     0,     2,    0, 0, 0x8020, FXTextFunc(FXFormatSweepMode)};  // handler own (range and response words)
constexpr FXChainRow kWahSrc             = {"Src:",                   FXValueType_u16,  6,     0,    37,   10, 0, 0xc020, FXTextFunc(FXFormatModSource)};  // the wah pedal source
constexpr FXChainRow kWahLfoFreq         = {"[W]LFO Frequency[Hz]:",  FXValueType_u16,  8,     1,   230,   25, 5, 0x8026, FXTextFunc(FXFormatLfoFreq)};  // handler FXHandleLfoFreq (word R + 6)
constexpr FXChainRow kWahResonance       = {"Resonance:",             FXValueType_u16,  7,     0,   100,   70, 3, 0x8022, FXTextFormat("%d")};  // handler own (word R + 7)
constexpr FXChainRow kWahLPF             = {"LPF:",                   FXValueType_u8,   1,     0,     1,    1, 0, 0x8020, FXTextFunc(FXFormatOnOff)};  // handler own (word R + 8)
constexpr FXChainRow kWahWetDry          = {"[W]Wet/Dry:",            FXValueType_u16,  7,     0,   100,  100, 3, 0x8022, FXTextFunc(FXFormatWetDry)};  // handler own (word R + 9)
// clang-format on

// Amplifier simulation [A].
//                                          label                     type             wd  min    max    def   ln flags   text
constexpr FXChainRow kAmpType = {
    "[A]Amplifier Type:",
    FXValueType_u16,
    2,
    0,
    2,
    0,
    1,
    0x8020,
    FXTextFunc(
        FXChainFormatAmpType)};  // text "SS", "EL84", "6L6"; handler FXHandleAmplifierType (words L to L + 30)

// Overdrive/hi-gain [O].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kODDriveMode        = {"[O]Drive Mode:",         FXValueType_u8,   1,     0,     1,    0, 0, 0x8020, FXTextFunc(FXFormatDriveModeHiGain)};  // text "Overdrive", "Hi-Gain"; handler FXHandleDriveMode (words D + 1 to D + 3)
constexpr FXChainRow kODDrive            = {"Drive:",                 FXValueType_u16,  7,     1,   100,   50, 3, 0x8022, FXTextFormat("%d")};  // handler own (word D)
constexpr FXChainRow kODOutputLevel      = {"[O]Output Level:",       FXValueType_u16,  6,     0,    50,   10, 2, 0x8022, FXTextFormat("%d")};  // handler own (word D - 6)
constexpr FXChainRow kODLowCutoff        = {"[O]Low Cutoff [Hz]:",    FXValueType_u16,  6,     0,    49,    4, 4, 0x8026, FXTextFunc(FXFormatODLowCutoff)};  // handler FXHandleODLowCutoff (word D + 4)
constexpr FXChainRow kODLowGain          = {"Gain [dB]:",             FXValueType_s16,  6,   -18,    18,   12, 2, 0x8022, FXTextFormat("%+d")};  // handler own (FXWriteODLowEQCoefs, not while loading)
constexpr FXChainRow kODMid1Cutoff       = {"[O]Mid1 Cutoff [Hz]:",   FXValueType_u16,  6,     1,    63,   30, 5, 0x8026, FXTextFunc(FXFormatODMid1Cutoff)};  // handler FXHandleODMidCutoff (word D + 7)
constexpr FXChainRow kODMid1Q            = {"Q:",                     FXValueType_u16,  4,     0,    15,    3, 4, 0x8026, FXTextFunc(FXFormatODMidQ)};  // handler FXHandleODMidQ (word D + 7)
constexpr FXChainRow kODMid1Gain         = {"Gain [dB]:",             FXValueType_s16,  6,   -18,    18,    3, 2, 0x8022, FXTextFormat("%+d")};  // handler FXHandleODMidGain (word D + 7)
constexpr FXChainRow kODMid2Cutoff       = {"[O]Mid2 Cutoff [Hz]:",   FXValueType_u16,  6,     0,    55,   37, 5, 0x8026, FXTextFunc(FXFormatODMid2Cutoff)};  // handler FXHandleODMidCutoff (word D + 12)
constexpr FXChainRow kODMid2Q            = {"Q:",                     FXValueType_u16,  4,     0,    15,   10, 4, 0x8026, FXTextFunc(FXFormatODMidQ)};  // handler FXHandleODMidQ (word D + 12)
constexpr FXChainRow kODMid2Gain         = {"Gain [dB]:",             FXValueType_s16,  6,   -18,    18,  -13, 2, 0x8022, FXTextFormat("%+d")};  // handler FXHandleODMidGain (word D + 12)
constexpr FXChainRow kODAmt              = {"Amt:",                   FXValueType_s16,  7,   -50,    50,    0, 2, 0x8022, FXTextFormat("%+d")};  // amount of the output-level modulation
// clang-format on

// Chorus/flanger [F].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kFlangerDelay       = {"[F]Delay Time [msec]:",  FXValueType_u32, 11,     0,  1415,    0, 4, 0x8026, FXTextFunc(FXFormatFlangerDelay)};  // handler FXHandleFlangerDelay (word F + 4)
constexpr FXChainRow kLfoWaveform        = {"LFO Waveform:",          FXValueType_u8,   1,     0,     1,    0, 0, 0x8020, FXTextFunc(FXFormatLfoWave)};  // handler FXHandleSwitchPair (words F + 1, F + 2)
constexpr FXChainRow kFlangerLfoFreq     = {"[F]LFO Frequency[Hz]:",  FXValueType_u16,  8,     1,   230,   25, 5, 0x8026, FXTextFunc(FXFormatLfoFreq)};  // handler FXHandleLfoFreq (word F)
constexpr FXChainRow kFlangerDepth       = {"Depth:",                 FXValueType_u16,  7,     0,   100,   50, 3, 0x8022, FXTextFormat("%d")};  // handler own (word F + 3)
constexpr FXChainRow kFlangerFeedback    = {"Feedback:",              FXValueType_s16,  8,  -100,   100,  -50, 3, 0x8022, FXTextFormat("%+d")};  // handler FXHandlePercentCoef (word F + 12)
constexpr FXChainRow kFlangerWetDry      = {"[F]Cho/Flng Wet/Dry:",   FXValueType_s16,  8,  -100,   100,  -50, 3, 0x8022, FXTextFunc(FXFormatWetDry)};  // handler FXHandleWetDryPair (words F + 13, F + 15)
constexpr FXChainRow kFlangerOutputMode  = {"[F]Output Mode:",        FXValueType_u8,   1,     0,     1,    0, 0, 0x8020, kFunc};  // text own ("Normal" and the module's inverted text); handler own (word F + 14)
// clang-format on

// Phaser [P] (its LFO Waveform is the chorus/flanger's row).
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kPhaserLfoFreq      = {"[P]LFO Frequency[Hz]:",  FXValueType_u16,  8,     1,   230,   35, 5, 0x8026, FXTextFunc(FXFormatLfoFreq)};  // handler FXHandleLfoFreq (word F)
constexpr FXChainRow kPhaserManual       = {"[P]Manual:",             FXValueType_u16,  7,     0,   100,   90, 3, 0x8022, FXTextFormat("%d")};  // handler own (word F + 3)
constexpr FXChainRow kPhaserDepth        = {"Depth:",                 FXValueType_u16,  7,     0,   100,   30, 3, 0x8022, FXTextFormat("%d")};  // handler own (word F + 4)
constexpr FXChainRow kPhaserResonance    = {"Resonance:",             FXValueType_s16,  8,  -100,   100,   40, 3, 0x8022, FXTextFormat("%+d")};  // handler FXHandlePercentCoef (word F + 6)
constexpr FXChainRow kPhaserWetDry       = {"[P]Phaser Wet/Dry:",     FXValueType_s16,  8,  -100,   100,   50, 3, 0x8022, FXTextFunc(FXFormatWetDry)};  // handler FXHandleWetDryPair (words F + 7, F + 9)
constexpr FXChainRow kPhaserOutputMode   = {"[P]Output Mode:",        FXValueType_u8,   1,     0,     1,    0, 0, 0x8020, kFunc};  // text own ("Normal" and the module's inverted text); handler own (word F + 8)
// clang-format on

// Multitap delay [D].
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kTap1Time           = {"[D]Tap1 Time [msec]:",   FXValueType_u32, 14,     0, 13600, 3500, 6, 0x8026, FXTextFunc(FXFormatTenthsMs)};  // handler FXHandleDelayTime (word M + 5)
constexpr FXChainRow kTap2Time           = {"[D]Tap2 Time [msec]:",   FXValueType_u32, 14,     0, 13600, 5000, 6, 0x8026, FXTextFunc(FXFormatTenthsMs)};  // handler FXHandleDelayTime (word M + 6)
constexpr FXChainRow kTap1Level          = {"Tap1 Level:",            FXValueType_u16,  7,     0,   100,   32, 3, 0x8022, FXTextFormat("%d")};  // handler own (word M + 7)
constexpr FXChainRow kTap2Feedback       = {"Feedback (Tap2):",       FXValueType_s16,  8,  -100,   100,   20, 3, 0x8022, FXTextFormat("%+d")};  // handler own (word M + 3)
constexpr FXChainRow kMtHighDamp         = {"[D]High Damp [%]:",      FXValueType_u16,  7,     0,   100,    0, 3, 0x8022, FXTextFormat("%d")};  // handler own (word M + 4)
constexpr FXChainRow kMtDelayWetDry      = {"[D]Mt.Delay Wet/Dry:",   FXValueType_u16,  7,     0,   100,   50, 3, 0x8022, FXTextFunc(FXFormatWetDry)};  // handler own (words M, M + 1)
// clang-format on

// Decimator [D] (words 4 to 8).
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kDecPreLPF          = {"[D]Pre LPF:",            FXValueType_u8,   1,     0,     1,    1, 0, 0x8020, FXTextFunc(FXFormatOnOff)};  // handler FXHandlePreLPF (word 6)
constexpr FXChainRow kDecSamplingFreq    = {"[D]Sampling Freq[Hz]:",  FXValueType_u16,  9,    10,   480,  120, 5, 0x8026, FXTextFunc(FXChainFormatSamplingFreq)};  // text: the sampling frequency; handler own (words 4, 6)
constexpr FXChainRow kDecHighDamp        = {"High Damp [%]:",         FXValueType_u16,  7,     0,   100,   58, 3, 0x8022, FXTextFormat("%d")};  // handler own (word 7)
constexpr FXChainRow kDecResolution      = {"Resolution:",            FXValueType_u16,  5,     4,    24,   24, 2, 0x8022, FXTextFormat("%d")};  // handler own (word 5)
constexpr FXChainRow kDecOutputLevel     = {"[D]Output Level:",       FXValueType_u16,  7,     0,   100,  100, 3, 0x8022, FXTextFormat("%d")};  // handler own (word 8)
// clang-format on

// Tremolo [T] (words 34 to 41).
//                                          label                     type             wd  min    max    def   ln flags   text
// clang-format off
constexpr FXChainRow kTremWaveform       = {"[T]LFO Waveform:",       FXValueType_u16,  3,     0,     4,    2, 0, 0x8020, FXTextFunc(FXChainFormatTremoloWave)};  // text ("Triangle", "Sine", "Vintage", "Up", "Down"); handler own (words 34 to 38)
constexpr FXChainRow kTremShape          = {"LFO Shape:",             FXValueType_s16,  8,  -100,   100,  -50, 3, 0x8022, FXTextFormat("%+d")};  // handler own (word 39)
constexpr FXChainRow kTremLfoFreq        = {"[T]LFO Frequency[Hz]:",  FXValueType_u16,  8,     1,   230,  170, 5, 0x8026, FXTextFunc(FXFormatLfoFreq)};  // handler FXHandleLfoFreq (word 40)
constexpr FXChainRow kTremDepth          = {"[T]Depth:",              FXValueType_u16,  7,     0,   100,   40, 3, 0x8022, FXTextFormat("%d")};  // handler own (word 41)
// clang-format on

}  // namespace FXChain
