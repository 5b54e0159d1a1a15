// Helpers that every effect module shares: the percent scales of its level
// words, DSP memory addresses, the program-entry patches that depend on the
// DSP slot, the LFO Type patch, small handlers bound to a module's word
// indices, and the level and wet-modulation callbacks most modules use.
//
// Arithmetic follows the modules' coefficient maps: exact integers,
// truncation toward zero, 64-bit products wherever a product with the Q31
// full scale is formed; the 24-bit scale stays in 32 bits (100 x 0x7fffff
// fits).
//
// DSP memory addresses are the DSP slot shifted left by 18 plus an offset.
// Program entries (FXCoefImage::GetProgramEntry) carry a 16-bit upper part
// and a 32-bit lower part; the patches here change the image only and go
// through the image's entry accessors, which refuse an entry outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// ---------------------------------------------------------------------------
// Percent scales of a 0..100 value.

// v x 0x7fffffff / 100 in 64 bits.
constexpr int32_t FXPercentQ31(int32_t v)
{
    return static_cast<int32_t>(static_cast<int64_t>(v) * FXFullScale / 100);
}
// v x 0x7fffff / 100 in 32 bits.
constexpr int32_t FXPercent24(int32_t v) { return v * FXFullScale24 / 100; }
// 0x7fffff - v x 0x7fffff / 100: full at 0, silent at 100.
constexpr int32_t FXPercent24Inverted(int32_t v) { return FXFullScale24 - FXPercent24(v); }

// ---------------------------------------------------------------------------
// DSP memory and program entries.

constexpr int32_t FXSlotAddressShift = 18;
// The DSP memory address of an offset in the slot's memory (slot << 18 +
// offset; written as a product so that slot -1, which writes nothing, stays
// defined).
constexpr int32_t FXSlotAddress(int16_t dspSlot, int32_t offset)
{
    return dspSlot * (int32_t{1} << FXSlotAddressShift) + offset;
}

// The DSP slots whose programs sit 1024 words lower in program memory.
constexpr bool FXIsLoweredSlot(int16_t dspSlot) { return dspSlot == 5 || dspSlot == 6; }
constexpr uint16_t FXLoweredSlotStep = 1024;

// For DSP slots 5 and 6: the upper part of each entry lowered by 1024,
// modulo 65536, the lower part unchanged. An entry outside the image is
// skipped (nothing is written there).
void FXLowerProgramEntries(FXCoefImage& image, int16_t dspSlot,
                           std::initializer_list<int32_t> entries);

// The LFO Type parameter of the filter effects ("Individual", "Common 1",
// "Common 2") patches three program entries of the image:
//   count entry     the 5-bit field at bits 4-8 of the upper part
//   address entry   the DSP address field at bits 19-28 of the lower part
//                   (the entry taken as one 48-bit word: address bits
//                   beyond the field's 10 continue upward, past bit 31 into
//                   the upper part)
//   selector entry  the operation selector, the low 8 bits of the lower part
struct FXLfoTypePatch {
    int32_t countEntry;
    int32_t addressEntry;
    int32_t selectorEntry;
    int32_t individualWord;  // address word for "Individual": slot x 160 + word
    int32_t commonWord;      // address word for the common LFOs
    int32_t individualCount;
    int32_t commonCount;
    uint8_t selectors[3];  // by LFO type
    // A module's further changes for the type (null: none).
    void (*extra)(FXCoefImage& image, int16_t dspSlot, int32_t type);
};
void FXApplyLfoTypePatch(FXCoefImage& image, int16_t dspSlot, const FXLfoTypePatch& patch,
                         int32_t type);
// The handler form: on FXCmdApply the patch for the value; no coefficient
// words.
int32_t FXHandleLfoTypePatch(int32_t command, FXParamHandlerArgs& args,
                             const FXLfoTypePatch& patch);

// The count field that the wah, voice and special-effect programs keep at
// bits 8-12 of an entry's lower part (in place of the upper part's bits
// 4-8); an entry outside the image is skipped. With the patch's count entry
// set to -1 these modules add it after FXApplyLfoTypePatch.
void FXSetLfoCountLow(FXCoefImage& image, int32_t entry, int32_t count);
// The LFO Type handler of those modules: the low count field of the entry,
// then the patch.
template <const FXLfoTypePatch& Patch, int32_t CountEntry>
int32_t FXLowCountLfoTypeHandler(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && args.dspSlot != -1)
        FXSetLfoCountLow(*args.image, CountEntry,
                         args.value == 0 ? Patch.individualCount : Patch.commonCount);
    return FXHandleLfoTypePatch(command, args, Patch);
}

// A parameter's value as a handler sees it: the changed parameter's new
// value in place of its stored one, every other parameter's current value.
int32_t FXCurrentValue(const FXParamHandlerArgs& args, int32_t param);

// ---------------------------------------------------------------------------
// Text scales.

// The typed text through FXParseFixed3, divided by the handler's scale.
int32_t FXParseScaled(const FXParamHandlerArgs& args, int32_t scale);
// The half-decibel gain rule: FXParseFixed3 / 500.
inline int32_t FXParseHalfDB(const FXParamHandlerArgs& args) { return FXParseScaled(args, 500); }
// The Q-step rule: (FXParseFixed3 - 500) / 100 (a typed 4.5 gives 40).
int32_t FXParseQStep(const FXParamHandlerArgs& args);

// ---------------------------------------------------------------------------
// Handlers bound to a module's word indices.

// Word = v x 0x7fffffff / 100.
int32_t FXHandlePercentQ31(int32_t command, FXParamHandlerArgs& args, int32_t word);
// Word = v x 0x7fffff / 100.
int32_t FXHandlePercent24(int32_t command, FXParamHandlerArgs& args, int32_t word);
// The wet word of a module's own Wet/Dry: v x 0x7fffffff / 100 while the
// slot is enabled, else 0.
int32_t FXHandleWetQ31(int32_t command, FXParamHandlerArgs& args, int32_t word);

template <int32_t Word>
int32_t FXPercentQ31Handler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePercentQ31(command, args, Word);
}
template <int32_t Word>
int32_t FXPercent24Handler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePercent24(command, args, Word);
}
template <int32_t Word>
int32_t FXWetQ31Handler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleWetQ31(command, args, Word);
}
// A shared handler of one word, bound to the module's word.
template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, int32_t), int32_t Word>
int32_t FXWordHandler(int32_t command, FXParamHandlerArgs& args)
{
    return Handler(command, args, Word);
}
// A shared handler of two words (wet and dry, ...), bound to the module's
// words.
template <int32_t (*Handler)(int32_t, FXParamHandlerArgs&, int32_t, int32_t), int32_t WordA,
          int32_t WordB>
int32_t FXWordPairHandler(int32_t command, FXParamHandlerArgs& args)
{
    return Handler(command, args, WordA, WordB);
}
// The corner choice of a pre low or high EQ ("Pre LEQ Fc:", "Pre HEQ Fc:";
// value 0 is the "Low" / "High" corner): the EQ's words rewritten from the
// first word with the gain parameter's current value and the new corner.
int32_t FXHandlePreLowEQFc(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                           int32_t gainParam);
int32_t FXHandlePreHighEQFc(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                            int32_t gainParam);
template <int32_t WordA, int32_t WordB>
int32_t FXSwitchPairHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSwitchPair(command, args, WordA, WordB);
}

// ---------------------------------------------------------------------------
// Level and modulation callbacks.

// The wet word from the unit's Wet/Dry in the Q31 percent scale when on,
// else 0.
void FXWriteWetLevelQ31(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t wetDryParam,
                        int32_t wetWord, int32_t on);
template <int32_t WetDryParam, int32_t WetWord>
void FXWetLevelCallback(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetLevelQ31(image, dspSlot, unit, WetDryParam, WetWord, on);
}

// FXWriteLevelCoefs (or FXWriteWetDryLinear) with the module's Wet/Dry and
// its wet and dry words.
template <int32_t WetDryParam, int32_t WetWord, int32_t DryWord>
void FXLevelCoefsCallback(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, WetDryParam, WetWord, DryWord, on);
}
template <int32_t WetDryParam, int32_t WetWord, int32_t DryWord>
void FXWetDryLinearCallback(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteWetDryLinear(image, dspSlot, unit, WetDryParam, WetWord, DryWord, on);
}

// One Src/Amt pair that modulates a module's wet level.
struct FXWetModulation {
    int32_t wetDryParam;
    int32_t sourceParam;
    int32_t amountParam;
    int32_t wetWord;
    int32_t dryWord;    // -1: no dry word
    bool keepNegative;  // false: negative levels become 0
};
// FXModulateWetLevel with the pair's wiring (acts only when the source is
// the pair's).
void FXModulateWet(const FXModulationArgs& args, const FXWetModulation& pair);
// A modulation callback that only modulates the wet level (and the dry
// word, when one is given); nothing while the slot is disabled.
template <int32_t WetDryParam, int32_t SourceParam, int32_t AmountParam, int32_t WetWord,
          int32_t DryWord = -1, bool KeepNegative = false>
void FXWetModulationCallback(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {WetDryParam, SourceParam, AmountParam, WetWord, DryWord, KeepNegative});
}

// The make-up gain of the limiters under a Src/Amt pair: when the source is
// the pair's, gain + value x amount / 127 limited to -39..24 dB, through the
// decibel table into the word.
void FXModulateGainAdjust(const FXModulationArgs& args, int32_t sourceParam, int32_t gainParam,
                          int32_t amountParam, int32_t word);
// A modulation callback of the make-up gain pair and then the wet pair;
// nothing while the slot is disabled.
template <int32_t GainSource, int32_t Gain, int32_t GainAmount, int32_t GainWord,
          int32_t WetDryParam, int32_t WetSource, int32_t WetAmount, int32_t WetWord>
void FXGainAndWetModulationCallback(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateGainAdjust(args, GainSource, Gain, GainAmount, GainWord);
    FXModulateWet(args, {WetDryParam, WetSource, WetAmount, WetWord, -1, false});
}

// A Src/Amt modulation of a parameter value: base + value x amount / 127
// (integer division), clamped to minimum..maximum.
int32_t FXModulatedValue(int32_t base, int32_t sourceValue, int32_t amount, int32_t minimum,
                         int32_t maximum);

// A Src/Amt modulation of a depth: base + value x amount / 127 (integer
// division), raised to 0 when negative and not limited above.
int32_t FXModulatedDepth(const FXModulationArgs& args, int32_t baseParam, int32_t amountParam);

// Words first..first + count - 1: full scale on the one of the value, 0 on
// the others, each written on its own (a waveform choice).
void FXWriteOneHotWords(FXCoefImage& image, int16_t dspSlot, int32_t first, int32_t count,
                        int32_t value);

// ---------------------------------------------------------------------------
// Formatters.

// The name of a value from a module's list; "?" outside it.
void FXFormatListText(FXTextBuffer& out, int32_t value, const char* const* names, int32_t count);
template <size_t N>
void FXFormatListText(FXTextBuffer& out, int32_t value, const char* const (&names)[N])
{
    FXFormatListText(out, value, names, static_cast<int32_t>(N));
}

// "%d" of the value plus 1 (0..99 shown as 1..100).
void FXFormatOneBased(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// ---------------------------------------------------------------------------
// Word groups and side-chain bands.

struct FXWordValue {
    int32_t word;
    int32_t value;
};
// Writes the words of each group as one batch of the image (one transfer),
// the groups in order. Inside a batch the caller holds, the words only join
// it.
void FXWriteBatches(FXCoefImage& image, int16_t dspSlot,
                    std::initializer_list<std::initializer_list<FXWordValue>> groups);

// The detector input of the limiter and the gate, from Envelope Source s
// (-1 the D-mod, 0 the input, 1 and 2 the FX control inputs), Envelope
// Select e and FX Ctrl Trim t; the changed parameter's new value counts.
// From an FX control: the select words' groups in reverse order with the
// control values, then the two trim words (t x 0x7fffffff / 100 on the
// chosen control's word, 0 on the other). From the input or the D-mod: the
// trim words 0, then the groups in order with the row of e (the D-mod: row
// 0). Each group and the trim pair is one batch.
struct FXEnvelopeRouting {
    int32_t sourceParam;
    int32_t selectParam;
    int32_t trimParam;
    int32_t trimWords[2];
    int32_t groupCount;  // 1 or 2
    int32_t groupSizes[2];
    int32_t selectWords[4];  // in group order
    int32_t controlValues[4];
    int32_t rows[4][4];
};
int32_t FXHandleEnvelopeRouting(int32_t command, FXParamHandlerArgs& args,
                                const FXEnvelopeRouting& routing);
template <const FXEnvelopeRouting& Routing>
int32_t FXEnvelopeRoutingHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleEnvelopeRouting(command, args, Routing);
}

// A peaking side-chain band of three parameters (cutoff step 1.., Q step,
// half-dB gain), written by FXWritePEQBandCoefs from the first word with
// entry cutoff - 1 of the grid, Q x 10 = Q step + 5, output shift 3 and ten
// words. The cutoff handler always writes the band; the Q and gain handlers
// write nothing while the effect loads (the cutoff, applied before them,
// wrote the band with their values). Typed texts: the cutoff through the
// module's converter, Q and gain by the Q-step and half-dB rules.
struct FXSideBand {
    int32_t cutoffParam;
    int32_t qParam;
    int32_t gainParam;
    int32_t firstWord;
    int32_t grid;
    int32_t (*cutoffFromText)(const char* text);
};
int32_t FXHandleSideBand(int32_t command, FXParamHandlerArgs& args, const FXSideBand& band);
template <const FXSideBand& Band>
int32_t FXSideBandHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSideBand(command, args, Band);
}

// Writes a band that keeps a type or precision number in a word of its own,
// so that the DSP never combines a larger number with the coefficients of a
// smaller one: the number word before the band's words when the new number
// is lower than the word holds, after them when it is higher, not at all
// when it is equal.
template <class WriteBand>
void FXWriteNumberedBand(FXCoefImage& image, int16_t dspSlot, int32_t numberWord, int32_t number,
                         WriteBand writeBand)
{
    const int32_t held = image.coef[numberWord];
    if (number < held) image.SetCoef(dspSlot, numberWord, number);
    writeBand();
    if (number > held) image.SetCoef(dspSlot, numberWord, number);
}
