// The tape echo core: handlers, tap gains, modulation and setup.
#include "Libs/FXLibDSPInt/FXTapeEcho.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

constexpr int64_t kFS = FXFullScale;
constexpr int64_t kF = FXFullScale24;
constexpr double kFSd = 2147483647.0;

constexpr int32_t kTrimWord = 0, kWetWord = 1, kDryWord = 2, kPreToneWord = 3;
constexpr int32_t kHighDampWord = 4, kLowDampWordA = 5, kLowDampWordB = 6;
constexpr int32_t kFBAmtWord1 = 7, kFBAmtWord2 = 8, kFBAmtWord3 = 9, kFeedbackWord = 10;
constexpr int32_t kSaturationWord = 11, kWowRateWord = 12, kWowDepthWord = 13, kBaseWord = 14;
constexpr int32_t kPositionWord2 = 17, kPositionWord3 = 18;
constexpr int32_t kTapWords[3][2] = {{19, 20}, {21, 22}, {23, 24}};

int32_t Percent(int32_t v) { return FXSaturateS32(v * kFS / 100); }
int32_t Percent24(int32_t v) { return FXSaturateS32(v * kF / 100); }
int32_t PreTone(int32_t v) { return FXDoubleToS32(kFSd - v * kFSd / 100); }
int32_t HighDamp(int32_t v) { return FXDoubleToS32(v * kFSd / 100); }
int32_t WowRate(int32_t v) { return FXSaturateS32(int64_t{v} * 894); }
int32_t WowDepth(int32_t v) { return FXSaturateS32(int64_t{v} * 480 / 100); }

// A tap's Level (the Pan is the next parameter) or Pan (the Level is the
// one before).
int32_t HandleTap(int32_t command, FXParamHandlerArgs& args, int32_t tap, bool isLevel)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t partner = FXGetParamValue(args.unit, args.param + (isLevel ? 1 : -1));
        FXWriteTapPanLevel(*args.image, args.dspSlot, isLevel ? partner : args.value,
                           isLevel ? args.value : partner, static_cast<int16_t>(kTapWords[tap][0]),
                           static_cast<int16_t>(kTapWords[tap][1]));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t Modulated(int16_t unit, int32_t param, int32_t amountParam, int32_t sourceValue)
{
    return FXSaturateS32(FXGetParamValue(unit, param) +
                         int64_t{sourceValue} * FXGetParamValue(unit, amountParam) / 127);
}

}  // namespace

// clang-format off
int32_t FXHandleTapeInputTrim(int32_t c, FXParamHandlerArgs& a)    { return FXHandleDelayWord(c, a, kTrimWord, Percent); }
int32_t FXHandleTapeWetDry(int32_t c, FXParamHandlerArgs& a)       { return FXHandleWetDry(c, a, kWetWord, kDryWord); }
int32_t FXHandleTapePreTone(int32_t c, FXParamHandlerArgs& a)      { return FXHandleDelayWord(c, a, kPreToneWord, PreTone); }
int32_t FXHandleTapeHighDamp(int32_t c, FXParamHandlerArgs& a)     { return FXHandleDelayWord(c, a, kHighDampWord, HighDamp); }
int32_t FXHandleTapeTap1FBAmt(int32_t c, FXParamHandlerArgs& a)    { return FXHandleDelayWord(c, a, kFBAmtWord1, Percent24); }
int32_t FXHandleTapeTap2FBAmt(int32_t c, FXParamHandlerArgs& a)    { return FXHandleDelayWord(c, a, kFBAmtWord2, Percent24); }
int32_t FXHandleTapeTap3FBAmt(int32_t c, FXParamHandlerArgs& a)    { return FXHandleDelayWord(c, a, kFBAmtWord3, Percent24); }
int32_t FXHandleTapeFeedback(int32_t c, FXParamHandlerArgs& a)     { return FXHandleDelayWord(c, a, kFeedbackWord, Percent); }
int32_t FXHandleTapeSaturation(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kSaturationWord, Percent); }
int32_t FXHandleTapeWowFreq(int32_t c, FXParamHandlerArgs& a)      { return FXHandleDelayWord(c, a, kWowRateWord, WowRate); }
int32_t FXHandleTapeWowDepth(int32_t c, FXParamHandlerArgs& a)     { return FXHandleDelayWord(c, a, kWowDepthWord, WowDepth); }
int32_t FXHandleTapeTap2Position(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kPositionWord2, Percent24); }
int32_t FXHandleTapeTap3Position(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kPositionWord3, Percent24); }
int32_t FXHandleTapeTap1Level(int32_t c, FXParamHandlerArgs& a)    { return HandleTap(c, a, 0, true); }
int32_t FXHandleTapeTap2Level(int32_t c, FXParamHandlerArgs& a)    { return HandleTap(c, a, 1, true); }
int32_t FXHandleTapeTap3Level(int32_t c, FXParamHandlerArgs& a)    { return HandleTap(c, a, 2, true); }
int32_t FXHandleTapeTap1Pan(int32_t c, FXParamHandlerArgs& a)      { return HandleTap(c, a, 0, false); }
int32_t FXHandleTapeTap2Pan(int32_t c, FXParamHandlerArgs& a)      { return HandleTap(c, a, 1, false); }
int32_t FXHandleTapeTap3Pan(int32_t c, FXParamHandlerArgs& a)      { return HandleTap(c, a, 2, false); }
// clang-format on

int32_t FXHandleTapeLowDamp(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        const int64_t c = v <= 50 ? v * kF / 1000 - kF : 9 * (v * kF / 1000) - 11744049;
        FXCoefImage& image = *args.image;
        image.BeginBatch(false);
        image.SetCoef(args.dspSlot, kLowDampWordA, FXSaturateS32((kF - c) / 2));
        image.SetCoef(args.dspSlot, kLowDampWordB, FXSaturateS32(c));
        image.EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

void FXWriteTapPanLevel(FXCoefImage& image, int16_t dspSlot, int32_t pan, int32_t level,
                        int16_t leftWord, int16_t rightWord)
{
    const int64_t p = pan;
    const int64_t l = level;
    image.SetCoef(dspSlot, leftWord, FXSaturateS32((100 - p) * l * kF / 10000));
    image.SetCoef(dspSlot, rightWord, FXSaturateS32(p * l * kF / 10000));
}

void FXModulateTapeEchoA(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t wetDryParam,
                         int32_t amountParam, int32_t sourceValue)
{
    const int32_t g = Modulated(unit, wetDryParam, amountParam, sourceValue);
    double wet;
    double dry;
    if (g < 0) {
        wet = 0;
        dry = kFSd;
    } else if (g > 100) {
        wet = kFSd;
        dry = 0;
    } else if (g >= 50) {
        wet = (g + 100) * kFSd / 200;
        dry = (100 - g) * kFSd * 3 / 200;
    } else {
        wet = g * kFSd * 3 / 200;
        dry = (200 - g) * kFSd / 200;
    }
    image.SetCoef(dspSlot, kWetWord, FXDoubleToS32(wet));
    image.SetCoef(dspSlot, kDryWord, FXDoubleToS32(dry));
}

void FXModulateTapeEchoB(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t feedbackParam,
                         int32_t amountParam, int32_t sourceValue)
{
    const int32_t g = std::clamp(Modulated(unit, feedbackParam, amountParam, sourceValue), 0, 100);
    image.SetCoef(dspSlot, kFeedbackWord, Percent(g));
}

void FXTapeEchoSetup(FXCoefImage& image, int16_t dspSlot)
{
    image.SetCoef(dspSlot, kBaseWord, static_cast<int32_t>(int64_t{dspSlot} * 0x40000));
    FXMarkAddressPair(image, dspSlot, 79, 81);
}

void FXFormatTapePan(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatNamedEnds(out, value, "L", "R");
}

void FXFormatWowFreq(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%d.%02d", static_cast<int>(value / 100), static_cast<int>(value % 100));
}
