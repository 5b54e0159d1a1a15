// The pedal-style modulation effects' shared handlers and callbacks.
#include "Libs/FXLibDSPInt/source/fxmodule/Pedal_common.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Only a negative modulation reaches this floor: a rate of 0 already gives 65536, and the sum has
// to fall below about -0.247 before the word would drop under 8960.
constexpr int32_t kSpeedFloor = 8960;

}  // namespace

// A combined rate of 1.0 gives (1 x 3.49525 + 1) x 65536, truncated to 294600.
int32_t FXPedalSpeedWord(int32_t speed, int32_t amount, int32_t sourceValue)
{
    // Dividing by 127 makes a source value of 127 add the whole amount. The amount is doubled
    // because it counts in steps of two frequency indices.
    const double f = sourceValue * static_cast<double>(FXLfoIndexToFreq(2 * amount)) / 127 +
                     FXLfoIndexToFreq(speed);
    // The upper limit is applied while the value is still a double, so what gets converted fits 32
    // bits.
    const double x = std::min((f * 32768.0 / 9375 + 1) * 65536, 2147483647.0);
    return std::max(FXDoubleToS32(x), kSpeedFloor);
}

int32_t FXPedalDepthWord(int32_t depth)
{
    // Depth 0 gives 2147483647, 50 gives 1073741823 and 100 gives 0. FXHandlePedalDepth scales
    // through FXPercentQ31 instead, so a change of scaling belongs in both.
    return FXDoubleToS32(2147483647.0 - depth * 2147483647.0 / 100);
}

int32_t FXHandlePedalDepth(int32_t command, FXParamHandlerArgs& args, const FXPedalLayout& layout)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, layout.depthWord, FXFullScale - FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandlePedalWetDry(int32_t command, FXParamHandlerArgs& args, const FXPedalLayout& layout)
{
    if (layout.dryWord >= 0) return FXHandleWetDry(command, args, layout.wetWord, layout.dryWord);
    return FXHandleWetQ31(command, args, layout.wetWord);
}

int32_t FXHandlePedalSpeedAmount(int32_t command, FXParamHandlerArgs& args)
{
    // Halving undoes the doubling in FXPedalSpeedWord; an odd index loses its last step, so 7
    // becomes 3 and plays as 6.
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text)) / 2;
    return FXDefaultParamHandler(command, args);
}

int32_t FXParseOneLess(const FXParamHandlerArgs& args)
{
    // The division drops the fraction before the subtraction: 50999 gives 49, just as 50000 does.
    return FXParseFixed3(args.text) / 1000 - 1;
}

int32_t FXHandlePedalKnob99(int32_t command, FXParamHandlerArgs& args, int32_t word, int64_t scale,
                            int32_t offset)
{
    // The 64-bit scale widens the product, but the final sum must still fit 32 bits. With scale
    // 990 and offset 10, value 50 gives 510.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word,
                            static_cast<int32_t>(args.value * scale / 99 + offset));
    if (command == FXCmdParseText) return FXParseOneLess(args);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandlePedalManual(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t a = 99 - args.value;
        // 9801 is 99 squared, so value 0 gives full scale, 99 gives 0, and 50 gives 2401 / 9801,
        // about a quarter.
        args.image->SetCoef(args.dspSlot, word, static_cast<int32_t>(a * a * FXFullScale / 9801));
    }
    if (command == FXCmdParseText) return FXParseOneLess(args);
    return FXDefaultParamHandler(command, args);
}

void FXSetupPedal(FXCoefImage& image, int16_t dspSlot, const FXPedalLayout& layout)
{
    for (int32_t entry : layout.loweredEntries)
        if (entry >= 0) FXLowerProgramEntries(image, dspSlot, {entry});
    // Only the first entry is tested, so a layout that sets it must set the second too.
    if (layout.shiftPair[0] >= 0)
        FXShiftAddressPair(image, dspSlot, layout.shiftPair[0], layout.shiftPair[1]);
}

void FXModulatePedal(const FXModulationArgs& args, const FXPedalLayout& layout)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    if (layout.firstStep != nullptr) layout.firstStep(args);
    if (layout.dryWord >= 0)
        FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value,
                         layout.wetDryParam, layout.wetSource, layout.wetAmount, layout.wetWord,
                         layout.dryWord, false);
    else
        FXModulateWet(args, {layout.wetDryParam, layout.wetSource, layout.wetAmount, layout.wetWord,
                             -1, false});
    // A depthParam of -1 skips the lookup of depthSource. Speed has no such guard, so a layout
    // must always fill its speed fields.
    if (layout.depthParam >= 0 && args.source == param(layout.depthSource)) {
        // Starting from the stored parameter keeps repeated calls from accumulating, and the 0 to
        // 100 limit keeps the word from going negative.
        const int32_t d = FXModulatedValue(param(layout.depthParam), args.value,
                                           param(layout.depthAmount), 0, 100);
        args.image->SetCoef(args.dspSlot, layout.depthWord, FXPedalDepthWord(d));
    }
    if (args.source == param(layout.speedSource))
        args.image->SetCoef(
            args.dspSlot, layout.speedWord,
            FXPedalSpeedWord(param(layout.speedParam), param(layout.speedAmount), args.value));
    // Runs for every source, matched or not, and can replace words written above.
    if (layout.lastStep != nullptr) layout.lastStep(args);
}

void FXWritePedalLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on,
                       const FXPedalLayout& layout)
{
    if (layout.dryWord >= 0)
        FXWriteLevelCoefs(image, dspSlot, unit, layout.wetDryParam, layout.wetWord, layout.dryWord,
                          on);
    else
        FXWriteWetLevelQ31(image, dspSlot, unit, layout.wetDryParam, layout.wetWord, on);
}

void FXWriteSwitchRow(FXParamHandlerArgs& args, int32_t firstWord,
                      std::initializer_list<int32_t> off, std::initializer_list<int32_t> on)
{
    // The command is not checked here, so the caller must call this only when applying.
    if (args.image == nullptr || (args.value != 0 && args.value != 1)) return;
    int32_t w = firstWord;
    // Both lists should have equal length, or switching leaves words of the longer one behind.
    for (int32_t value : args.value == 0 ? off : on) args.image->SetCoef(args.dspSlot, w++, value);
}
