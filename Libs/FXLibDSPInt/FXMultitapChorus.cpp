// Multitap chorus helpers: tap gains, depths, times and the chorus LFO rate.
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

int32_t TapWord(int64_t share, int64_t fullLevel)
{
    return FXSaturateS32(share * fullLevel / 12 * 75 / 100);
}

}  // namespace

void FXWritePanLevel(FXCoefImage& image, int16_t dspSlot, int32_t level, int32_t pan,
                     int16_t leftWord, int16_t rightWord)
{
    const int64_t l = static_cast<int64_t>(level) * FXFullScale24 / 30;
    const int64_t p = pan;
    image.SetCoef(dspSlot, leftWord, TapWord(6 - p, l));
    image.SetCoef(dspSlot, rightWord, TapWord(p + 6, l));
}

int32_t FXHandleTapPan(int32_t command, FXParamHandlerArgs& args, int16_t levelParam,
                       int16_t leftWord, int16_t rightWord)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePanLevel(*args.image, args.dspSlot, FXGetParamValue(args.unit, levelParam),
                        args.value, leftWord, rightWord);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleTapLevel(int32_t command, FXParamHandlerArgs& args, int16_t panParam,
                         int16_t leftWord, int16_t rightWord)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePanLevel(*args.image, args.dspSlot, args.value, FXGetParamValue(args.unit, panParam),
                        leftWord, rightWord);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleTapDepth(int32_t command, FXParamHandlerArgs& args, int16_t word)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word,
                            FXCalcModDepth(FXSaturateS32(int64_t{args.value} * 100 / 30)));
    return FXDefaultParamHandler(command, args);
}

int32_t FXTapTimeMs(int32_t step)
{
    return step < 100 ? step : FXSaturateS32((int64_t{step} - 90) * 10);
}

int32_t FXHandleTapTime(int32_t command, FXParamHandlerArgs& args, int16_t word)
{
    if (command == FXCmdParseText) {
        const int32_t a = FXParseFixed3(args.text);  // thousandths of a millisecond
        return a <= 100000 ? a / 1000 : a / 10000 + 90;
    }
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word,
                            FXSaturateS32(int64_t{FXTapTimeMs(args.value)} * 48 + 1));
    return 0;
}

int32_t FXChorusLfoStepToFreq(int32_t step)
{
    const int64_t s = step;
    if (s <= 40) return FXSaturateS32(s * 2);
    if (s <= 52) return FXSaturateS32(s * 10 - 320);
    return FXSaturateS32((s - 50) * 100);
}

int32_t FXHandleChorusLfoFreq(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        // Thousandths of a Hz, read as unsigned.
        const auto a = static_cast<uint32_t>(FXParseFixed3(args.text));
        uint32_t step;
        if (a == 0)
            step = 0;
        else if (a <= 800)
            step = a / 20;
        else if (a <= 2000)
            step = a / 100 + 32;
        else
            step = a / 1000 + 50;
        return static_cast<int32_t>(step);
    }
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) {
        const double f = FXChorusLfoStepToFreq(args.value);
        args.image->SetCoef(args.dspSlot, FXChorusLfoRateWord,
                            FXDoubleToS32((f * 32768 / 9375 + 1) * 256 * 256));
    }
    return 0;
}

void FXFormatTapTime(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%d", static_cast<int>(FXTapTimeMs(value)));
}

void FXFormatTapPan(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value == 0)
        FXSprintf(out, "C");
    else if (value > 0)
        FXSprintf(out, "R%d", static_cast<int>(value));
    else
        FXSprintf(out, "L%lld", -static_cast<long long>(value));
}

void FXFormatChorusLfoFreq(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int32_t f = FXChorusLfoStepToFreq(value);
    FXSprintf(out, "%d.%02d", static_cast<int>(f / 100), static_cast<int>(f % 100));
}
