// Multitap and auto-panning delay functions.
#include "Libs/FXLibDSPInt/FXMultitapDelay.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModDelay.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

constexpr int64_t kFS = FXFullScale;
constexpr int32_t kRoute = 0x40000000;

// Multitap words and parameters.
constexpr int32_t kInputWord = 4, kFeedbackWord = 5, kSpreadWord = 8;
constexpr int32_t kWetWord = 9, kDryWord = 10, kRouteWordA = 11, kRouteWordB = 12;
constexpr int32_t kCrossWordA = 13, kCrossWordB = 14, kMemoryWordA = 15, kMemoryWordB = 16;
constexpr int32_t kWetDry = 2, kWetDrySrc = 3, kWetDryAmt = 4;
constexpr int32_t kFeedback = 5, kFeedbackSrc = 6, kFeedbackAmt = 7;
constexpr int32_t kInputSrc = 10, kInputDmod = 11, kSpread = 12, kSpreadSrc = 13, kSpreadAmt = 14;

// Auto-panning words and program entries.
constexpr int32_t kPanMemoryWordL = 8, kPanMemoryWordR = 9, kPanOffsetWord = 21;
constexpr int32_t kPanRateWord = 14;
constexpr int32_t kPanSelectEntry = 42, kPanAddressEntry = 37, kPanSelectorEntry = 39;

bool IsShiftedSlot(int16_t slot) { return slot == 5 || slot == 6; }

// For DSP slots 5 and 6: the upper parts of two entries lowered by 1024;
// then the two memory base addresses.
void SetupMemories(FXCoefImage& image, int16_t slot, int32_t firstEntry, int32_t secondEntry,
                   int32_t wordA, int32_t wordB)
{
    if (IsShiftedSlot(slot)) {
        for (const int32_t entry : {firstEntry, secondEntry}) {
            uint16_t upper;
            uint32_t lower;
            if (image.GetProgramEntry(entry, upper, lower))
                // The entry was read above: it exists.
                (void)image.SetProgramEntry(entry, static_cast<uint16_t>(upper - 1024), lower);
        }
    }
    const int64_t base = int64_t{slot} * 0x40000;
    image.SetCoef(slot, wordA, static_cast<int32_t>(base));
    image.SetCoef(slot, wordB, static_cast<int32_t>(base + 0x20000));
}

// A parameter moved by a source value: p + value x amount / 127.
int64_t Moved(int16_t unit, int32_t param, int32_t amountParam, int32_t value)
{
    return FXGetParamValue(unit, param) + int64_t{value} * FXGetParamValue(unit, amountParam) / 127;
}

}  // namespace

void FXMultitapSetup(FXCoefImage& image, int16_t dspSlot)
{
    SetupMemories(image, dspSlot, 108, 110, kMemoryWordA, kMemoryWordB);
}

int32_t FXHandleMultitapMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t mode = args.value;
        const bool cross = mode >= 2;
        const bool second = (mode & 1) != 0;
        FXCoefImage& image = *args.image;
        image.BeginBatch(false);
        image.SetCoef(args.dspSlot, kCrossWordA, cross ? FXFullScale : 0);
        image.SetCoef(args.dspSlot, kCrossWordB, cross ? 0 : FXFullScale);
        image.SetCoef(args.dspSlot, kRouteWordA, second ? 0 : kRoute);
        image.SetCoef(args.dspSlot, kRouteWordB, second ? kRoute : 0);
        image.EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleMultitapSrc(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayInput(command, args, kInputWord, true, kInputDmod);
}

int32_t FXHandleInputDmod(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayInput(command, args, kInputWord, false, kInputSrc);
}

void FXModulateMultitap(int16_t dspSlot, FXCoefImage& image, int32_t enabled, int16_t unit,
                        int32_t source, int32_t value)
{
    // A disabled effect ignores modulation, as every other modulator does.
    if (enabled == 0) return;
    if (source == FXGetParamValue(unit, kSpreadSrc)) {
        const int64_t x = Moved(unit, kSpread, kSpreadAmt, value) + 100;
        const double spread =
            std::clamp(static_cast<double>(x) * 2147483647.0 / 200, 0.0, 2147483647.0);
        image.SetCoef(dspSlot, kSpreadWord, FXDoubleToS32(spread));
    }
    FXModulateLevelCoef(image, dspSlot, unit, source, value, kInputSrc, kInputDmod, kInputWord,
                        FXFullScale);
    if (source == FXGetParamValue(unit, kFeedbackSrc)) {
        const int64_t f =
            std::clamp<int64_t>(Moved(unit, kFeedback, kFeedbackAmt, value), -100, 100);
        image.SetCoef(dspSlot, kFeedbackWord, FXSaturateS32(f * kFS / 100));
    }
    if (source == FXGetParamValue(unit, kWetDrySrc)) {
        const auto w = static_cast<int32_t>(
            std::clamp<int64_t>(Moved(unit, kWetDry, kWetDryAmt, value), 0, 100));
        image.SetCoef(dspSlot, kWetWord, FXCalcWetGain(w));
        image.SetCoef(dspSlot, kDryWord, FXCalcDryGain(w));
    }
}

void FXAutoPanSetup(FXCoefImage& image, int16_t dspSlot)
{
    SetupMemories(image, dspSlot, 96, 106, kPanMemoryWordL, kPanMemoryWordR);
}

int32_t FXHandleAutoPanLfoOffset(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoOffset(command, args, kPanOffsetWord);
}

int32_t FXHandleAutoPanLfoType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoTypePatch(command, args, [](FXCoefImage& image, int16_t slot, int32_t t) {
        FXSetLfoSelectField(image, kPanSelectEntry, t);
        FXSetEntryAddress(image, kPanAddressEntry,
                          slot * FXCoefWordCount + (t == 0 ? kPanRateWord : kPanOffsetWord));
        FXSetEntrySelector(image, kPanSelectorEntry, t == 1 ? 65 : t == 2 ? 66 : 0);
    });
}

void FXFormatTenthsMs(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatTenths(out, value, context);
}
