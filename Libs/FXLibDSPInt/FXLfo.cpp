// LFO rate, phase and depth functions.
#include "Libs/FXLibDSPInt/FXLfo.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

constexpr int64_t kFullScale = 0x7fffffff;

// Applies `curve` to abs(value) and gives the result the value's sign.
template <typename Curve>
int32_t Signed(int32_t value, Curve curve)
{
    const int64_t m = value < 0 ? -static_cast<int64_t>(value) : value;
    const int64_t r = curve(m);
    return FXSaturateS32(value < 0 ? -r : r);
}

// A modulated frequency: base + source value x amount frequency / 127.
template <typename ToFreq>
int32_t ModulatedFreq(int16_t unit, int32_t sourceValue, int32_t step, int32_t amountParam,
                      ToFreq toFreq)
{
    const int32_t amount = FXGetParamValue(unit, amountParam);
    const int64_t a = toFreq(FXSaturateS32(
        2 * (amount < 0 ? -static_cast<int64_t>(amount) : static_cast<int64_t>(amount))));
    const int64_t signedA = amount < 0 ? -a : a;
    return FXSaturateS32(toFreq(step) + sourceValue * signedA / 127);
}

void Write(FXCoefImage* image, int16_t slot, int32_t word, int32_t value)
{
    if (image != nullptr) image->SetCoef(slot, word, value);
}

}  // namespace

int32_t FXLfoIndexToFreq(int32_t step)
{
    return Signed(step, [](int64_t m) {
        if (m <= 99) return 2 * m;
        if (m <= 159) return 5 * m - 300;
        if (m <= 209) return 10 * m - 1100;
        return 50 * m - 9500;
    });
}

int32_t FXLfoFreqToIndex(int32_t milliHz)
{
    return Signed(milliHz, [](int64_t m) -> int64_t {
        if (m == 0) return 0;
        if (m < 2000) return (m - 20) / 20 + 1;
        if (m < 5000) return (m - 2000) / 50 + 100;
        if (m < 10000) return (m - 5000) / 100 + 160;
        return (m - 10000) / 500 + 210;
    });
}

int32_t FXStepIndexToFreq(int32_t step)
{
    return Signed(step, [](int64_t m) {
        if (m <= 99) return 5 * m;
        if (m <= 149) return 10 * m - 500;
        if (m <= 169) return 50 * m - 6500;
        return 100 * m - 15000;
    });
}

int32_t FXStepFreqToIndex(int32_t milliHz)
{
    return Signed(milliHz, [](int64_t m) -> int64_t {
        if (m == 0) return 0;
        if (m < 5000) return (m - 50) / 50 + 1;
        if (m < 10000) return (m - 5000) / 100 + 100;
        if (m < 20000) return (m - 10000) / 500 + 150;
        return (m - 20000) / 1000 + 170;
    });
}

int32_t FXCalcRateCoef(int32_t freq)
{
    return FXDoubleToS32((freq * 32768.0 / 9375.0 + 1.0) * 65536.0);
}

int32_t FXCalcRateCoefQ8(int32_t freq)
{
    const int64_t f = freq;
    return static_cast<int32_t>(static_cast<uint32_t>((f * 32768 / 9375 + 1) * 256));
}

void FXWriteLfoFreqCoef(FXCoefImage& image, int16_t slot, int32_t step, int32_t word)
{
    image.SetCoef(slot, word, FXCalcRateCoef(FXLfoIndexToFreq(step)));
}

void FXWriteLfoFreqCoefQ8(FXCoefImage& image, int16_t slot, int32_t step, int32_t word)
{
    image.SetCoef(slot, word, FXCalcRateCoefQ8(FXLfoIndexToFreq(step)));
}

void FXWriteStepFreqCoef(FXCoefImage& image, int16_t slot, int32_t step, int32_t word)
{
    image.SetCoef(slot, word, FXCalcRateCoef(FXStepIndexToFreq(step)));
}

void FXModulateLfoRate(FXCoefImage& image, int16_t slot, int16_t unit, int32_t sourceValue,
                       int32_t freqParam, int32_t amountParam, int32_t word)
{
    const int32_t f = ModulatedFreq(unit, sourceValue, FXGetParamValue(unit, freqParam),
                                    amountParam, FXLfoIndexToFreq);
    image.SetCoef(slot, word, std::max(FXCalcRateCoef(f), 0x70000));
}

void FXModulateRateCoef(FXCoefImage& image, int16_t slot, int16_t unit, int32_t sourceValue,
                        int32_t freqParam, int32_t amountParam, int32_t word)
{
    const int32_t f = ModulatedFreq(unit, sourceValue, FXGetParamValue(unit, freqParam),
                                    amountParam, FXLfoIndexToFreq);
    image.SetCoef(slot, word, std::max(FXCalcRateCoefQ8(f), 1792));
}

void FXModulateRandomLfoRate(FXCoefImage& image, int16_t slot, int16_t unit, int32_t source,
                             int32_t sourceValue, int32_t stepParam, int32_t sourceParam,
                             int32_t amountParam, int32_t word)
{
    if (source != FXGetParamValue(unit, sourceParam)) return;
    const int32_t f = ModulatedFreq(unit, sourceValue, FXGetParamValue(unit, stepParam),
                                    amountParam, FXStepIndexToFreq);
    image.SetCoef(slot, word, std::clamp(FXCalcRateCoef(f), 0x120000, 0x7fff0000));
}

void FXWriteFadeLfoCoefs(FXCoefImage& image, int16_t slot, int32_t freqStep, int32_t mode,
                         int32_t amountStep)
{
    const int32_t rate = FXCalcRateCoef(FXLfoIndexToFreq(freqStep));
    image.SetCoef(slot, 6, rate);
    if (mode != 26) {
        image.SetCoef(slot, 17, 0);
        return;
    }
    int64_t g = FXCalcRateCoef(FXLfoIndexToFreq(amountStep));
    if (rate + g < 7) g = 7 - static_cast<int64_t>(rate);
    image.SetCoef(slot, 17, FXSaturateS32(g));
}

// ---------------------------------------------------------------------------

int32_t FXHandleLfoFreq(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text));
    if (command == FXCmdApply)
        Write(args.image, args.dspSlot, word, FXCalcRateCoef(FXLfoIndexToFreq(args.value)));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLfoPhase(int32_t command, FXParamHandlerArgs& args, int32_t word, int32_t step)
{
    if (command == FXCmdParseText) return step == 0 ? 0 : FXParseFixed3(args.text) / (step * 1000);
    if (command == FXCmdApply) {
        const int64_t v = static_cast<int64_t>(step) * args.value;
        Write(args.image, args.dspSlot, word,
              static_cast<int32_t>(static_cast<uint32_t>(v * kFullScale / 180)));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLfoPhaseShift(int32_t command, FXParamHandlerArgs& args, int32_t word,
                              bool unshifted)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 10000;
    if (command == FXCmdApply) {
        const int64_t v = args.value;
        // Moved by +90 degrees and wrapped into -180..170 degrees.
        const int64_t x = unshifted ? v : (v < 9 ? v + 9 : v - 27);
        Write(args.image, args.dspSlot, word,
              static_cast<int32_t>(static_cast<uint32_t>(x * 10 * kFullScale / 180)));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleLfoOffset(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 10000;
    if (command == FXCmdApply) {
        // Minus the offset as a 24-bit fraction of 180 degrees (-83886070 =
        // -10 x 0x7fffff).
        const int64_t v = args.value;
        Write(args.image, args.dspSlot, word,
              static_cast<int32_t>(static_cast<uint32_t>(v * -83886070 / 180)));
    }
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------

int32_t FXCalcDepthCoef(int32_t depth)
{
    const int64_t a = depth;
    int64_t r;
    if (a <= 39)
        r = a * kFullScale / 280;
    else if (a <= 79)
        r = (a - 20) * kFullScale / 140;
    else
        r = (a - 65) * kFullScale / 35;
    return static_cast<int32_t>(static_cast<uint32_t>(r));
}

int32_t FXCalcModDepth(int32_t depth)
{
    const int64_t a = depth;
    const int64_t x = a < 40 ? 12 * a : a < 80 ? 24 * a - 480 : 96 * a - 6240;
    return FXSaturateS32(x / 7);
}

int32_t FXCalcEnsembleDepth(int32_t depth)
{
    const int64_t a = depth;
    const int64_t x = a < 40 ? 30 * a : a < 80 ? 60 * a - 1200 : 240 * a - 15600;
    return FXSaturateS32(x / 7);
}

int32_t FXCalcChorusDepth(int32_t depth)
{
    const int64_t a = depth;
    int64_t r;
    if (a < 40)
        r = 18 * a / 7;
    else if (a < 80)
        r = (36 * a - 721) / 7;
    else if (a <= 100)
        r = (144 * a - 9359) / 7;
    else
        r = (792 * a - 72000) / 10;
    return FXSaturateS32(r);
}

void FXModulateEnsembleDepth(FXCoefImage& image, int16_t slot, int16_t unit, int32_t sourceValue)
{
    const int64_t d = FXGetParamValue(unit, 3) +
                      static_cast<int64_t>(sourceValue) * FXGetParamValue(unit, 5) / 127;
    image.SetCoef(slot, 12, FXCalcEnsembleDepth(FXSaturateS32(std::max<int64_t>(d, 0))));
}

void FXModulateHarmonicDepth(FXCoefImage& image, int16_t slot, int16_t unit, int32_t sourceValue)
{
    const int64_t d = FXGetParamValue(unit, 11) +
                      static_cast<int64_t>(sourceValue) * FXGetParamValue(unit, 13) / 127;
    image.SetCoef(slot, 14, FXCalcModDepth(FXSaturateS32(std::max<int64_t>(d, 0))));
}

// ---------------------------------------------------------------------------

namespace {

constexpr uint32_t kAddressMask = 0xe007ffffu;  // clears bits 19-28
constexpr uint32_t kAddressShift = 19;
constexpr uint32_t kAddressBits = 0x3ffu;
constexpr uint32_t kSelectorMask = 0xffu;

}  // namespace

void FXSetLfoTypeAddress(FXCoefImage& image, int16_t slot, bool common)
{
    uint16_t upper;
    uint32_t lower;
    if (!image.GetProgramEntry(FXLfoTypeEntry, upper, lower)) return;
    const uint32_t address = static_cast<uint32_t>(slot * FXCoefWordCount + (common ? 20 : 7));
    lower = (lower & kAddressMask) | ((address & kAddressBits) << kAddressShift);
    // The entry was read above: it exists.
    (void)image.SetProgramEntry(FXLfoTypeEntry, upper, lower);
}

void FXSetLfoWaveAddress(FXCoefImage& image, int32_t type)
{
    uint16_t upper;
    uint32_t lower;
    if (!image.GetProgramEntry(FXLfoWaveAddressEntry, upper, lower)) return;
    const uint32_t selector = type == 0 ? 5 : type == 1 ? 65 : type == 2 ? 66 : 0;
    lower = (lower & ~kSelectorMask) | selector;
    // The entry was read above: it exists.
    (void)image.SetProgramEntry(FXLfoWaveAddressEntry, upper, lower);
}

void FXSetLfoWaveFlags(FXCoefImage& image, int32_t type)
{
    uint16_t upper;
    uint32_t lower;
    if (!image.GetProgramEntry(FXLfoWaveFlagsEntry, upper, lower)) return;
    upper = static_cast<uint16_t>(upper & ~7u);
    lower &= ~0xc0000000u;
    if (type == 0) {
        upper |= 1;
        lower |= 1u << 30;
    } else if (type == 1 || type == 2) {
        upper |= 2;
    }
    // The entry was read above: it exists.
    (void)image.SetProgramEntry(FXLfoWaveFlagsEntry, upper, lower);
}
