// Helpers that every effect module shares.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

#include <algorithm>
#include <cstdint>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"

namespace {

constexpr uint32_t kCountShift = 4;
constexpr uint32_t kCountMask = 0x1f;
constexpr uint32_t kAddressShift = 19;
// Kept in 64 bits so that its complement preserves the entry's upper 16 bits; a 32-bit complement
// would widen with zeros and clear them.
constexpr uint64_t kAddressField = uint64_t{0x3ff} << kAddressShift;
constexpr uint32_t kSelectorMask = 0xff;

}  // namespace

// Each call subtracts another step from what the image holds, so a freshly loaded program must
// pass through here just once. The cast wraps: an upper part of 0x0100 becomes 0xfd00.
void FXLowerProgramEntries(FXCoefImage& image, int16_t dspSlot,
                           std::initializer_list<int32_t> entries)
{
    if (!FXIsLoweredSlot(dspSlot)) return;
    for (int32_t entry : entries) {
        uint16_t upper;
        uint32_t lower;
        if (!image.GetProgramEntry(entry, upper, lower)) continue;
        // The entry was read above: it exists.
        (void)image.SetProgramEntry(entry, static_cast<uint16_t>(upper - FXLoweredSlotStep), lower);
    }
}

// Each of the three entries is read, changed and written back on its own, so an index outside the
// image skips that patch and leaves the others working.
void FXApplyLfoTypePatch(FXCoefImage& image, int16_t dspSlot, const FXLfoTypePatch& patch,
                         int32_t type)
{
    // Both common types share one count and one address word; among the three entries only the
    // selector tells them apart.
    const bool individual = type == 0;
    uint16_t upper;
    uint32_t lower;
    if (image.GetProgramEntry(patch.countEntry, upper, lower)) {
        const uint32_t count =
            static_cast<uint32_t>(individual ? patch.individualCount : patch.commonCount);
        // A count of 5 becomes 0x50. Masking before the shift keeps a larger count from spilling
        // into the neighbouring bits.
        const uint32_t field = (count & kCountMask) << kCountShift;
        upper = static_cast<uint16_t>((upper & ~(kCountMask << kCountShift)) | field);
        // The entry was read above: it exists.
        (void)image.SetProgramEntry(patch.countEntry, upper, lower);
    }
    if (image.GetProgramEntry(patch.addressEntry, upper, lower)) {
        const int32_t word = individual ? patch.individualWord : patch.commonWord;
        // Slot 2 with word 10 gives address 330. A negative result is raised to 0, since its
        // unsigned form would set high bits across the entry.
        const auto address = static_cast<uint64_t>(
            static_cast<uint32_t>(std::max(0, dspSlot * FXCoefWordCount + word)));
        uint64_t entry = (uint64_t{upper} << 32) | lower;
        entry = (entry & ~kAddressField) | (address << kAddressShift);
        // The entry was read above: it exists.
        (void)image.SetProgramEntry(patch.addressEntry, static_cast<uint16_t>(entry >> 32),
                                    static_cast<uint32_t>(entry));
    }
    if (image.GetProgramEntry(patch.selectorEntry, upper, lower)) {
        // A type outside 0..2 selects 0 instead of reading past the array.
        const uint32_t selector = type >= 0 && type <= 2 ? patch.selectors[type] : 0;
        // The entry was read above: it exists.
        (void)image.SetProgramEntry(patch.selectorEntry, upper,
                                    (lower & ~kSelectorMask) | selector);
    }
    // Runs last, so the module's own changes see the entries already patched, and it runs even
    // when some of them were skipped.
    if (patch.extra != nullptr) patch.extra(image, dspSlot, type);
}

// A read-modify-write of one field: a count of 3 sets 0x300 and the other bits of the lower part
// stay as they were.
void FXSetLfoCountLow(FXCoefImage& image, int32_t entry, int32_t count)
{
    constexpr uint32_t kLowCountShift = 8;
    uint16_t upper;
    uint32_t lower;
    if (!image.GetProgramEntry(entry, upper, lower)) return;
    lower = (lower & ~(kCountMask << kLowCountShift)) |
            ((static_cast<uint32_t>(count) & kCountMask) << kLowCountShift);
    (void)image.SetProgramEntry(entry, upper, lower);  // the entry was read above: it exists
}

int32_t FXHandleLfoTypePatch(int32_t command, FXParamHandlerArgs& args, const FXLfoTypePatch& patch)
{
    // Program entries are indexed without the slot, so the patch has to be held back here when
    // there is no slot.
    if (command == FXCmdApply && args.image != nullptr && args.dspSlot != -1)
        FXApplyLfoTypePatch(*args.image, args.dspSlot, patch, args.value);
    return FXDefaultParamHandler(command, args);
}

// The new corner comes from args.value, while the gain is read from the unit. The corner flag is
// inverted on the way: value 0 passes 1, any other value passes 0.
int32_t FXHandlePreLowEQFc(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                           int32_t gainParam)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreLowEQCoefs(*args.image, args.dspSlot, firstWord,
                             FXGetParamValue(args.unit, gainParam), args.value == 0 ? 1 : 0);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandlePreHighEQFc(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                            int32_t gainParam)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreHighEQCoefs(*args.image, args.dspSlot, firstWord,
                              FXGetParamValue(args.unit, gainParam), args.value == 0 ? 1 : 0);
    return FXDefaultParamHandler(command, args);
}

// Handlers that combine several parameters read them through this, so the result does not depend
// on whether the new value has been stored yet.
int32_t FXCurrentValue(const FXParamHandlerArgs& args, int32_t param)
{
    return param == args.param ? args.value : FXGetParamValue(args.unit, param);
}

// The division truncates toward zero: at a scale of 500 a parsed 1300 gives 2.
int32_t FXParseScaled(const FXParamHandlerArgs& args, int32_t scale)
{
    return FXParseFixed3(args.text) / scale;
}

int32_t FXParseQStep(const FXParamHandlerArgs& args)
{
    // Widened to 64 bits so that subtracting 500 from a very negative parsed number cannot
    // overflow.
    return static_cast<int32_t>((static_cast<int64_t>(FXParseFixed3(args.text)) - 500) / 100);
}

namespace {

// Without an image the word is skipped, and the calling handler still passes the command on to the
// default handler.
void Write(FXParamHandlerArgs& args, int32_t word, int32_t value)
{
    if (args.image != nullptr) args.image->SetCoef(args.dspSlot, word, value);
}

}  // namespace

// The word is written before the default handler runs and uses the new value in args. A value of
// 50 gives 1073741823.
int32_t FXHandlePercentQ31(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply) Write(args, word, FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandlePercent24(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply) Write(args, word, FXPercent24(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleWetQ31(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply) Write(args, word, args.enabled ? FXPercentQ31(args.value) : 0);
    return FXDefaultParamHandler(command, args);
}

// Takes the level from the unit's current Wet/Dry, since no changed value is passed in here;
// switching back on therefore restores the wet level.
void FXWriteWetLevelQ31(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t wetDryParam,
                        int32_t wetWord, int32_t on)
{
    image.SetCoef(dspSlot, wetWord, on ? FXPercentQ31(FXGetParamValue(unit, wetDryParam)) : 0);
}

void FXModulateWet(const FXModulationArgs& args, const FXWetModulation& pair)
{
    if (args.image == nullptr) return;
    // The last argument is true only when the pair has a dry word, so -1 is never meant as a word
    // to write.
    FXModulateWetLevel(*args.image, args.dspSlot, args.unit, args.source, args.value,
                       pair.wetDryParam, pair.sourceParam, pair.amountParam, pair.wetWord,
                       pair.dryWord, pair.keepNegative, pair.dryWord >= 0);
}

void FXModulateGainAdjust(const FXModulationArgs& args, int32_t sourceParam, int32_t gainParam,
                          int32_t amountParam, int32_t word)
{
    if (args.image == nullptr || args.source != FXGetParamValue(args.unit, sourceParam)) return;
    // With gain 0, amount 50 and source value 64 the sum is 3200 / 127 = 25, which the limit holds
    // at 24.
    const int32_t g = FXModulatedValue(FXGetParamValue(args.unit, gainParam), args.value,
                                       FXGetParamValue(args.unit, amountParam), -39, 24);
    args.image->SetCoef(args.dspSlot, word, FXGainAdjustWord(g));
}

int32_t FXModulatedValue(int32_t base, int32_t sourceValue, int32_t amount, int32_t minimum,
                         int32_t maximum)
{
    // The product is formed in 64 bits and its quotient truncates toward zero: base 60, source
    // value 64 and amount -100 give 60 - 50 = 10.
    const int64_t v = base + static_cast<int64_t>(sourceValue) * amount / 127;
    return static_cast<int32_t>(std::clamp<int64_t>(v, minimum, maximum));
}

int32_t FXModulatedDepth(const FXModulationArgs& args, int32_t baseParam, int32_t amountParam)
{
    const int64_t d =
        FXGetParamValue(args.unit, baseParam) +
        static_cast<int64_t>(args.value) * FXGetParamValue(args.unit, amountParam) / 127;
    // The upper bound only keeps the narrowing to 32 bits in range.
    return static_cast<int32_t>(std::clamp<int64_t>(d, 0, INT32_MAX));
}

void FXWriteOneHotWords(FXCoefImage& image, int16_t dspSlot, int32_t first, int32_t count,
                        int32_t value)
{
    // A value outside 0..count - 1 matches no word and leaves all of them at 0.
    for (int32_t i = 0; i < count; ++i)
        image.SetCoef(dspSlot, first + i, value == i ? FXFullScale : 0);
}

void FXFormatListText(FXTextBuffer& out, int32_t value, const char* const* names, int32_t count)
{
    // The range is tested before indexing, so a negative or too large value never reaches the
    // list.
    out.SetText(value >= 0 && value < count ? names[value] : "?");
}

void FXFormatOneBased(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.Printf("%d", static_cast<int>(value + 1));
}

void FXWriteBatches(FXCoefImage& image, int16_t dspSlot,
                    std::initializer_list<std::initializer_list<FXWordValue>> groups)
{
    for (const auto& group : groups) {
        // The batch lives for one pass of the loop and ends before the next group starts. Declared
        // outside the loop, it would join the groups into one.
        FXCoefBatch batch(image);
        for (const FXWordValue& w : group) image.SetCoef(dspSlot, w.word, w.value);
    }
}

namespace {

// One group of select words as one batch, from word `first` of the list.
void WriteSelectGroup(FXCoefImage& image, int16_t slot, const FXEnvelopeRouting& r, int32_t group,
                      const int32_t (&values)[4])
{
    // The second group starts where the first ends. The index i runs over the whole list, so the
    // values follow the same order as selectWords, not a count from each group's start.
    const int32_t first = group == 0 ? 0 : r.groupSizes[0];
    FXCoefBatch batch(image);
    for (int32_t i = first; i < first + r.groupSizes[group]; ++i)
        image.SetCoef(slot, r.selectWords[i], values[i]);
}

}  // namespace

// Source, select and trim can share this handler, because all three are read through
// FXCurrentValue and every apply rewrites the whole routing.
int32_t FXHandleEnvelopeRouting(int32_t command, FXParamHandlerArgs& args,
                                const FXEnvelopeRouting& routing)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        const int32_t s = FXCurrentValue(args, routing.sourceParam);
        // Held to 1 or 2 because groupSizes has two elements.
        const int32_t groups = std::clamp(routing.groupCount, 1, 2);
        if (s == 1 || s == 2) {
            const int32_t c = FXPercentQ31(FXCurrentValue(args, routing.trimParam));
            // The select words change first and the trim pair follows, so the new trim level
            // arrives only once the selects hold the control values.
            for (int32_t g = groups - 1; g >= 0; --g)
                WriteSelectGroup(image, args.dspSlot, routing, g, routing.controlValues);
            FXWriteBatches(
                image, args.dspSlot,
                {{{routing.trimWords[0], s == 1 ? c : 0}, {routing.trimWords[1], s == 2 ? c : 0}}});
        } else {
            // Sources other than 1 and 2 end up here. The D-mod ignores Envelope Select, and the
            // clamp keeps e inside the four rows.
            const int32_t e =
                s == -1 ? 0 : std::clamp(FXCurrentValue(args, routing.selectParam), 0, 3);
            // Both control trims go to 0 before the selects change, the opposite order to the
            // branch above.
            FXWriteBatches(image, args.dspSlot,
                           {{{routing.trimWords[0], 0}, {routing.trimWords[1], 0}}});
            for (int32_t g = 0; g < groups; ++g)
                WriteSelectGroup(image, args.dspSlot, routing, g, routing.rows[e]);
        }
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleSideBand(int32_t command, FXParamHandlerArgs& args, const FXSideBand& band)
{
    // The three parameters share one handler, so args.param decides which text rule applies; other
    // parameters fall through to the default handler.
    if (command == FXCmdParseText) {
        if (args.param == band.cutoffParam) return band.cutoffFromText(args.text);
        if (args.param == band.qParam) return FXParseQStep(args);
        if (args.param == band.gainParam) return FXParseHalfDB(args);
    }
    // The cutoff's apply during loading reads Q and gain from the unit, so they must already hold
    // their loaded values by then. Outside loading, a change to any of the three rewrites the
    // whole band.
    if (command == FXCmdApply && args.image != nullptr &&
        (args.param == band.cutoffParam || args.loading == 0)) {
        // Cutoff steps count from 1 and grid entries from 0. A Q step of 40 passes 45, which
        // reverses the offset taken off in FXParseQStep.
        FXWritePEQBandCoefs(*args.image, args.dspSlot, band.firstWord,
                            FXCurrentValue(args, band.cutoffParam) - 1, band.grid,
                            FXCurrentValue(args, band.qParam) + 5,
                            FXCurrentValue(args, band.gainParam), 3, 1);
    }
    return FXDefaultParamHandler(command, args);
}
