// The engine of the chained effects (effect types 77 to 107).
//
// A chained effect runs two effects of the stand-alone families one after the
// other. Its parameters form sections, each a reduced copy of a stand-alone
// effect with its own block of coefficient words; the section kinds below are
// written here once, and a member is data only: its descriptor rows, a table
// of its sections (kind, base words, the member's parameter indices in the
// kind's order) and the ordered steps of its modulation callback. Every
// parameter of a member except the Src and Amt of a modulation pair gets the
// member's one handler, FXChainHandler<member>, which finds the parameter's
// section and role and runs the kind's code with the section's words.
//
// Words shared by every member: word 0 keeps its initial value; word 1 is the
// chain's wet level (v x 0x7fffffff / 100 while the unit is enabled, else 0);
// words 2 and 3 the Routing pair (word 2 full scale for value 0, word 3 for
// value 1, one batch).
//
// Section kinds, their parameters in order, and their words from the base
// word B (FS = 0x7fffffff, v the new value, integer arithmetic truncated
// toward zero, 64-bit products):
//
//   EQ         Trim, then Cutoff, Q and Gain of bands 1 to 4. Trim word B =
//              v x FS / option (100, or 200 in one member); band k (0..3) owns
//              the five words from bandWord + 5k. Cutoff always writes the
//              band; Q and Gain write nothing while the effect loads (the
//              band's Cutoff, applied first, wrote it with their values).
//              Typed text: band cutoff scales, Q steps, integer gains.
//   Comp       Sensitivity (B + 1, B + 2), Attack (B), Output Level (B + 3).
//   PreEQ      EQ Trim (B), Pre LEQ Gain (the low shelf at B + 1..B + 3),
//              Pre HEQ Gain (the high shelf at B + 4..B + 6); gains in dB,
//              the shelves take half-dB steps.
//   Limiter    Ratio (B + 2), Threshold (B + 3), Attack (B + 1), Release (B),
//              Gain Adjust (B + 4). A typed threshold counts as negative.
//   Exciter    Exciter Blend (B + 1), Emphasis Freq (B = 256 + 256v / 10).
//   Wah        Frequency Bottom, Frequency Top, Sweep Mode, pedal Src, LFO
//              Frequency, Resonance, LPF, Wet/Dry, its Src, its Amt: range
//              words B, B + 3, B + 2, B + 4; response B + 5, B - 1; pedal
//              B + 1; LFO B + 6; Resonance B + 7; LPF B + 8; wet B + 9 (no
//              enabled test).
//   Amp        Amplifier Type: gain word B, filter words B + 1..B + 30.
//   Overdrive  Drive Mode (B + 1..B + 3), Drive (B), Output Level (B - 6),
//              Low Cutoff and its Gain (B + 4), Mid1 Cutoff, Q, Gain
//              (B + 7), Mid2 Cutoff, Q, Gain (B + 12), Src, Amt (-50..50).
//   Flanger    Delay Time (B + 4), LFO Waveform (B + 1, B + 2), LFO Frequency
//              (B), Depth (B + 3), Feedback (B + 12), Cho/Flng Wet/Dry (wet
//              B + 13, dry B + 15), Output Mode (B + 14), Src, Amt.
//   Phaser     LFO Waveform (B + 1, B + 2), LFO Frequency (B), Manual
//              (B + 3), Depth (B + 4), Resonance (B + 6), Phaser Wet/Dry (wet
//              B + 7, dry B + 9), Output Mode (B + 8), Src, Amt.
//   Multitap   Tap1 Time (B + 5), Tap2 Time (B + 6), Tap1 Level (B + 7),
//              Feedback (B + 3), High Damp (B + 4), Mt.Delay Wet/Dry (wet B,
//              dry B + 1), Src, Amt. option 1000: the four own handlers read
//              typed text as FXParseFixed3 / 1000, else as an integer.
//   Decimator  Pre LPF, Sampling Freq, High Damp, Resolution, Output Level:
//              always parameters 0 to 4 and words B = 4 to 8.
//   Tremolo    LFO Waveform (B..B + 4, one batch), LFO Shape (B + 5), LFO
//              Frequency (B + 6), Depth (B + 7); B = 34.
//   Level      a section's own Wet/Dry with its Src and Amt: word B =
//              v x FS / 100, no enabled test.
//
// A parameter a member does not have is -1 in its section's list (the
// Output Mode, Src and Amt of a section that lacks them).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

enum class FXChainKind : uint8_t {
    EQ,
    Comp,
    PreEQ,
    Limiter,
    Exciter,
    Wah,
    Amp,
    Overdrive,
    Flanger,
    Phaser,
    Multitap,
    Decimator,
    Tremolo,
    Level,
};

constexpr int32_t FXChainMaxSectionParams = 13;

struct FXChainSection {
    FXChainKind kind;
    int32_t base;      // the kind's base word (EQ: the trim word)
    int32_t bandWord;  // EQ: the first word of band 1; otherwise unused
    int32_t option;    // EQ: the trim divisor; Multitap: the typed-text scale (0: integer)
    int8_t params[FXChainMaxSectionParams];
};

// The steps of the modulation callback, in the member's order; none runs
// while the unit is disabled.
enum class FXChainStep : uint8_t {
    Lead,        // the section's lead modulation: the wah pedal (only in
                 // Sweep Mode 1 "D-mod") or the overdrive output level
    ChainWet,    // the chain's wet level on word 1 (no dry word)
    SectionWet,  // the section's wet level (wah, level, multitap: linear
                 // words; chorus/flanger, phaser: the crossfade curve)
};
struct FXChainModStep {
    FXChainStep step;
    int8_t section;  // index into the member's sections (ChainWet: unused)
};

constexpr int32_t FXChainMaxSections = 4;
constexpr int32_t FXChainMaxSteps = 4;

struct FXChainMember {
    int8_t wetDry, src, amt;
    int8_t routing;                  // -1: the sections always run in one order
    const char* routingTexts[2];     // value 0: the first section named first
    const char* outputModeInverted;  // the text of Output Mode 1 (null: none)
    int32_t sectionCount;
    FXChainSection sections[FXChainMaxSections];
    int32_t stepCount;
    FXChainModStep steps[FXChainMaxSteps];
};

// Word 1, the chain's wet level.
constexpr int32_t FXChainWetWord = 1;

// The handler of every parameter of a member but the Src/Amt pairs.
int32_t FXChainHandle(int32_t command, FXParamHandlerArgs& args, const FXChainMember& member);
template <const FXChainMember& Member>
int32_t FXChainHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXChainHandle(command, args, Member);
}

// The modulation callback: the member's steps in order.
void FXChainModulate(const FXModulationArgs& args, const FXChainMember& member);
template <const FXChainMember& Member>
void FXChainModulation(const FXModulationArgs& args)
{
    FXChainModulate(args, Member);
}

// The level callback: word 1 from the chain's Wet/Dry when on, else 0.
template <const FXChainMember& Member>
void FXChainLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetLevelQ31(image, dspSlot, unit, Member.wetDry, FXChainWetWord, on);
}

// The setup of the members whose program moves with the DSP slot: in DSP
// slots 5 and 6 the upper part of program entry `entry` is lowered by 1024
// and the address pair at entries entry + 1 and entry + 3 is shifted.
void FXChainShiftProgram(FXCoefImage& image, int16_t dspSlot, int32_t entry);
template <int32_t Entry>
void FXChainSetup(FXCoefImage& image, int16_t dspSlot)
{
    FXChainShiftProgram(image, dspSlot, Entry);
}

// Formatters: the member's Routing texts and Output Mode texts ("Normal" and
// the member's inverted text).
void FXChainFormatRoutingText(FXTextBuffer& out, int32_t value, const FXChainMember& member);
template <const FXChainMember& Member>
void FXChainFormatRouting(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXChainFormatRoutingText(out, value, Member);
}
void FXChainFormatOutputModeText(FXTextBuffer& out, int32_t value, const FXChainMember& member);
template <const FXChainMember& Member>
void FXChainFormatOutputMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXChainFormatOutputModeText(out, value, Member);
}
// "SS", "EL84", "6L6".
void FXChainFormatAmpType(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "Triangle", "Sine", "Vintage", "Up", "Down".
void FXChainFormatTremoloWave(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// The decimator's sampling frequency of v x 100 Hz: "%d" below 1000 Hz, else
// "%d.%02dk" ("500", "12.00k").
void FXChainFormatSamplingFreq(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "%d" of the value.
void FXChainFormatDecimal(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// A typed sampling frequency: kHz up to 99 (12 or 12.00k), else Hz (12000);
// the result in units of 100 Hz.
int32_t FXChainSamplingFreqFromText(const char* text);

// The pre-EQ shelves of the chained effects: 61 rows for gains of -30..30
// half-dB steps (clamped), first-order shelves in Q23 at 1500 Hz (high) and
// 500 Hz (low). The three words of the row go from `firstWord` on (b0, b1,
// a1) in one batch of the image, begun without hold (or joining the open
// one) and ended with one flush.
void FXWriteHighEQGain3(FXParamHandlerArgs& args, int32_t gain, int32_t firstWord);
void FXWriteLowEQGain3(FXParamHandlerArgs& args, int32_t gain, int32_t firstWord);

constexpr int32_t FXChainPreEQRows = 61;
struct FXChainShelfRow {
    uint32_t b0, b1, a1;
};
// The stored row of a gain (clamped to -30..30).
FXChainShelfRow FXChainHighShelfRow(int32_t gain);
FXChainShelfRow FXChainLowShelfRow(int32_t gain);
