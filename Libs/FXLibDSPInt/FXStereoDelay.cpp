// The stereo two-line delay cores.
#include "Libs/FXLibDSPInt/FXStereoDelay.h"

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

constexpr int32_t kInputWord = 2, kFeedbackWordL = 3, kFeedbackWordR = 4;
constexpr int32_t kHighDampWord = 5, kLowDampWord = 6, kSpreadWord = 7;
constexpr int32_t kWetWord = 8, kDryWord = 9, kStereoWord = 10, kCrossWord = 11;
constexpr int32_t kRouteOn = 0x40000000;

// Parameters of the cross delays.
constexpr int32_t kWetDry = 2, kWetDrySrc = 3, kWetDryAmt = 4;
constexpr int32_t kFeedbackL = 5, kFeedbackR = 6, kFeedbackSrc = 7, kAmtL = 8, kAmtR = 9;
constexpr int32_t kCrossInputSrc = 12, kCrossInputDmod = 13;
// The input-level pair of the tempo delays.
constexpr int32_t kBPMInputSrc = 20, kBPMInputDmod = 21;

}  // namespace

// clang-format off
int32_t FXHandleCrossDelayWetDry(int32_t c, FXParamHandlerArgs& a)    { return FXHandleWetDry(c, a, kWetWord, kDryWord); }
int32_t FXHandleCrossDelayFeedbackL(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kFeedbackWordL, FXCalcDelayFeedback); }
int32_t FXHandleCrossDelayFeedbackR(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kFeedbackWordR, FXCalcDelayFeedback); }
int32_t FXHandleCrossDelayHighDamp(int32_t c, FXParamHandlerArgs& a)  { return FXHandleDelayWord(c, a, kHighDampWord, FXCalcDelayHighDamp); }
int32_t FXHandleCrossDelayLowDamp(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLowDampWord, FXCalcDelayLowDamp); }
int32_t FXHandleCrossDelayDmodSrc(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayInput(c, a, kInputWord, true, kCrossInputDmod); }
int32_t FXHandleCrossDelayInputDmod(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayInput(c, a, kInputWord, false, kCrossInputSrc); }
int32_t FXHandleCrossDelaySpread(int32_t c, FXParamHandlerArgs& a)    { return FXHandleDelayWord(c, a, kSpreadWord, FXCalcDelaySpread); }

int32_t FXHandleBPMDelayWetDry(int32_t c, FXParamHandlerArgs& a)    { return FXHandleWetDry(c, a, kWetWord, kDryWord); }
int32_t FXHandleBPMDelayFeedbackL(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kFeedbackWordL, FXCalcDelayFeedback); }
int32_t FXHandleBPMDelayFeedbackR(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kFeedbackWordR, FXCalcDelayFeedback); }
int32_t FXHandleBPMDelayHighDamp(int32_t c, FXParamHandlerArgs& a)  { return FXHandleDelayWord(c, a, kHighDampWord, FXCalcDelayHighDamp); }
int32_t FXHandleBPMDelayLowDamp(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLowDampWord, FXCalcDelayLowDamp); }
int32_t FXHandleBPMDelayDmodSrc(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayInput(c, a, kInputWord, true, kBPMInputDmod); }
int32_t FXHandleBPMDelayInputDmod(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayInput(c, a, kInputWord, false, kBPMInputSrc); }
// clang-format on

int32_t FXHandleStereoCross(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        image.BeginBatch(false);
        image.SetCoef(args.dspSlot, kStereoWord, args.value == 0 ? kRouteOn : 0);
        image.SetCoef(args.dspSlot, kCrossWord, args.value != 0 ? kRouteOn : 0);
        image.EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

void FXCrossDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

void FXCrossDelayModulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    FXModulateLevelCoef(image, args.dspSlot, args.unit, args.source, args.value, kCrossInputSrc,
                        kCrossInputDmod, kInputWord, FXFullScale);
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, kFeedbackL,
                       kFeedbackSrc, kAmtL, kFeedbackWordL, 0, true, false);
    FXModulateWetLevel(image, args.dspSlot, args.unit, args.source, args.value, kFeedbackR,
                       kFeedbackSrc, kAmtR, kFeedbackWordR, 0, true, false);
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, kWetDrySrc,
                     kWetDryAmt, kWetWord, kDryWord, false);
}

void FXFormatStereoCross(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%s", value == 0 ? "Stereo" : "Cross");
}
