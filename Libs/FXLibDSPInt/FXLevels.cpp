// Level, wet/dry and modulation functions.
#include "Libs/FXLibDSPInt/FXLevels.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

constexpr int64_t kFS = FXFullScale;
constexpr int64_t kFS24 = FXFullScale24;

// The low 32 bits of a 64-bit result, as the DSP word takes it.
int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int64_t Abs64(int32_t value) { return value < 0 ? -static_cast<int64_t>(value) : value; }

void Write(FXCoefImage* image, int16_t slot, int32_t word, int32_t value)
{
    if (image != nullptr) image->SetCoef(slot, word, value);
}

// v + source value x amount / 127, clamped to -100..100, negative to 0
// unless allowed.
int64_t ModulatedLevel(int64_t level, int32_t sourceValue, int32_t amount, bool allowNegative)
{
    int64_t v = level + static_cast<int64_t>(sourceValue) * amount / 127;
    v = std::clamp<int64_t>(v, -100, 100);
    if (!allowNegative && v < 0) v = 0;
    return v;
}

int32_t Linear(int64_t percent) { return Low32(percent * kFS / 100); }

}  // namespace

int32_t FXCalcWetGain(int32_t wetDry)
{
    const int64_t m = Abs64(wetDry);
    const int64_t r = m < 50 ? 3 * (m * kFS / 200) : (m + 100) * kFS / 200;
    return Low32(wetDry < 0 ? -r : r);
}

int32_t FXCalcDryGain(int32_t wetDry)
{
    const int64_t m = Abs64(wetDry);
    return Low32(m < 50 ? (200 - m) * kFS / 200 : (100 - m) * 3 * kFS / 200);
}

int32_t FXCalcPanGain(int32_t wetDry)
{
    const int64_t m = Abs64(wetDry);
    return Low32(m < 50 ? (200 - m) * kFS24 / 200 : (100 - m) * 3 * kFS24 / 200);
}

int32_t FXQuadInterpDown(int32_t a, int32_t b, int32_t c, int32_t d)
{
    const int64_t e = static_cast<int64_t>(d) - c;
    const int64_t bb = static_cast<int64_t>(b) * b;
    if (c < d) {
        const int64_t r = static_cast<int64_t>(b) - a;
        return Low32(d - (bb == 0 ? 0 : e * r * r / bb));
    }
    return Low32(c + (bb == 0 ? 0 : e * a * a / bb));
}

int32_t FXQuadInterpUp(int32_t a, int32_t b, int32_t c, int32_t d)
{
    const int64_t e = static_cast<int64_t>(d) - c;
    const int64_t bb = static_cast<int64_t>(b) * b;
    if (c < d) return Low32(c + (bb == 0 ? 0 : e * a * a / bb));
    const int64_t r = static_cast<int64_t>(b) - a;
    return Low32(d - (bb == 0 ? 0 : e * r * r / bb));
}

void FXWriteLevelCoefs(FXCoefImage& image, int16_t slot, int16_t unit, int32_t wetDryParam,
                       int32_t wetWord, int32_t dryWord, int32_t on)
{
    const int32_t d = on ? FXGetParamValue(unit, wetDryParam) : 0;
    image.SetCoef(slot, wetWord, FXCalcWetGain(d));
    image.SetCoef(slot, dryWord, FXCalcDryGain(d));
}

void FXWriteWetDryLinear(FXCoefImage& image, int16_t slot, int16_t unit, int32_t wetDryParam,
                         int32_t wetWord, int32_t dryWord, int32_t on)
{
    const int64_t d = on ? FXGetParamValue(unit, wetDryParam) : 0;
    image.SetCoef(slot, wetWord, Linear(d));
    image.SetCoef(slot, dryWord, Linear(100 - d));
}

// ---------------------------------------------------------------------------

int32_t FXHandleWetDry(int32_t command, FXParamHandlerArgs& args, int32_t wetWord, int32_t dryWord)
{
    if (command == FXCmdApply) {
        int64_t b = args.enabled ? args.value : 0;
        if (args.reverb) {
            // The library-wide reverb offset, in 1/32 steps.
            b += (b * FXReverbLevelOffset) >> 5;
            if (args.spec != nullptr)
                b = std::clamp<int64_t>(b, args.spec->minimum,
                                        std::max(args.spec->minimum, args.spec->maximum));
        }
        const int32_t level = FXSaturateS32(b);
        Write(args.image, args.dspSlot, wetWord, FXCalcWetGain(level));
        Write(args.image, args.dspSlot, dryWord, FXCalcDryGain(level));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleWetDryLinear(int32_t command, FXParamHandlerArgs& args, int32_t wetWord,
                             int32_t dryWord)
{
    if (command == FXCmdApply) {
        const int64_t b = args.enabled ? args.value : 0;
        Write(args.image, args.dspSlot, wetWord, Linear(b));
        Write(args.image, args.dspSlot, dryWord, Linear(100 - b));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleWetDryPair(int32_t command, FXParamHandlerArgs& args, int32_t wetWord,
                           int32_t dryWord)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    if (command == FXCmdApply) {
        Write(args.image, args.dspSlot, wetWord, FXCalcWetGain(args.value));
        Write(args.image, args.dspSlot, dryWord, FXCalcDryGain(args.value));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleSwitchPair(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        image.BeginBatch(false);
        image.SetCoef(args.dspSlot, wordA, args.value == 0 ? FXFullScale : 0);
        image.SetCoef(args.dspSlot, wordB, args.value != 0 ? FXFullScale : 0);
        image.EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandlePercentCoef(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    if (command == FXCmdApply)
        Write(args.image, args.dspSlot, word, FXDoubleToS32(args.value * 2147483647.0 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleSensitivity(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB)
{
    if (command == FXCmdApply) {
        const double v = args.value;
        Write(args.image, args.dspSlot, wordA, FXDoubleToS32((110 - v) * 2147483647.0 / 1000));
        double b;
        if (args.value <= 59)
            b = (2 * v + 80) * 2147483647.0 / 1000;
        else if (args.value <= 89)
            b = (v - 40) * 2147483647.0 / 100;
        else
            b = (5 * v - 400) * 2147483647.0 / 100;
        Write(args.image, args.dspSlot, wordB, FXDoubleToS32(b));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleSplitPoint(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) {
        const int64_t v = args.value;
        int64_t x;
        if (v <= 40)
            x = 164 * v - 32767;
        else if (v <= 80)
            x = 328 * v - 39327;
        else if (v <= 100)
            x = 656 * v - 65600;
        else
            x = 0;
        Write(args.image, args.dspSlot, 10, Low32(x * 256));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleHighLevel(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) {
        const int32_t c = Low32(static_cast<int64_t>(args.value) * kFS24 / 100);
        Write(args.image, args.dspSlot, 12, c);
        // The high band follows the feedback's polarity.
        Write(args.image, args.dspSlot, 13,
              FXGetParamValue(args.unit, 15) < 0 ? Low32(-int64_t{c}) : c);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleHarmonicFeedback(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) {
        Write(args.image, args.dspSlot, 8, FXDoubleToS32(args.value * 2147483647.0 / 100));
        const int64_t h = static_cast<int64_t>(FXGetParamValue(args.unit, 18)) * kFS24 / 100;
        Write(args.image, args.dspSlot, 13, Low32(args.value < 0 ? -h : h));
    }
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------

void FXModulateWetLevel(FXCoefImage& image, int16_t slot, int16_t unit, int32_t source,
                        int32_t sourceValue, int32_t wetDryParam, int32_t sourceParam,
                        int32_t amountParam, int32_t wetWord, int32_t dryWord, bool allowNegative,
                        bool writeDry)
{
    if (source != FXGetParamValue(unit, sourceParam)) return;
    const int64_t v = ModulatedLevel(FXGetParamValue(unit, wetDryParam), sourceValue,
                                     FXGetParamValue(unit, amountParam), allowNegative);
    image.SetCoef(slot, wetWord, Linear(v));
    // A negative level inverts the wet signal; the dry level falls with its
    // size, as on the curves, and never passes full scale.
    if (writeDry) image.SetCoef(slot, dryWord, Linear(100 - (v < 0 ? -v : v)));
}

void FXModulateWetDry(FXCoefImage& image, int16_t slot, int16_t unit, int32_t source,
                      int32_t sourceValue, int32_t wetDryParam, int32_t sourceParam,
                      int32_t amountParam, int32_t wetWord, int32_t dryWord, bool allowNegative)
{
    if (source != FXGetParamValue(unit, sourceParam)) return;
    const auto v =
        static_cast<int32_t>(ModulatedLevel(FXGetParamValue(unit, wetDryParam), sourceValue,
                                            FXGetParamValue(unit, amountParam), allowNegative));
    image.SetCoef(slot, wetWord, FXCalcWetGain(v));
    image.SetCoef(slot, dryWord, FXCalcDryGain(v));
}

void FXModulateOutputLevel(FXCoefImage& image, int16_t slot, int16_t unit, int32_t sourceValue,
                           int32_t levelParam, int32_t amountParam, int32_t word,
                           bool allowNegative)
{
    const int64_t v = ModulatedLevel(FXGetParamValue(unit, levelParam), sourceValue,
                                     FXGetParamValue(unit, amountParam), allowNegative);
    image.SetCoef(slot, word, Low32(v * kFS24 / 100));
}

void FXModulateLevelCoef(FXCoefImage& image, int16_t slot, int16_t unit, int32_t source,
                         int32_t sourceValue, int32_t sourceParam, int32_t amountParam,
                         int32_t word, int32_t base)
{
    if (source != FXGetParamValue(unit, sourceParam)) return;
    const int64_t h = FXGetParamValue(unit, amountParam);
    const int64_t b = base;
    const int64_t r = h * (static_cast<int64_t>(sourceValue) - 1) * b / 12600;
    int64_t level = h < 1 ? b + r : (100 - h) * b / 100 + r;
    if (level > b) level = b;
    if (level < 0) level = 0;
    image.SetCoef(slot, word, Low32(level));
}

void FXWriteFadeWetDryCoefs(FXCoefImage& image, int16_t slot, int32_t wetDry, int32_t mode,
                            int32_t amount)
{
    const int32_t wet = FXCalcWetGain(wetDry);
    const int32_t dry = FXCalcDryGain(wetDry);
    image.SetCoef(slot, 10, wet);
    image.SetCoef(slot, 11, dry);
    if (mode != 26) {
        image.SetCoef(slot, 18, 0);
        image.SetCoef(slot, 19, 0);
        return;
    }
    const auto u =
        static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(wetDry) + amount, -100, 100));
    image.SetCoef(slot, 18, Low32(static_cast<int64_t>(FXCalcWetGain(u)) - wet));
    image.SetCoef(slot, 19, Low32(static_cast<int64_t>(FXCalcDryGain(u)) - dry));
}
