// The L/C/R delay cores: 64-bit handlers and their double-precision twins.
#include "Libs/FXLibDSPInt/FXLCRDelay.h"

#include <cmath>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

constexpr int64_t kFS = FXFullScale;
constexpr double kFSd = 2147483647.0;

// Words of the L/C/R programs.
constexpr int32_t kLevelWordL = 3, kLevelWordC = 4, kLevelWordR = 5;
constexpr int32_t kHighDampWord = 6, kLowDampWord = 7, kSpreadWord = 8;
constexpr int32_t kInputWord = 9, kFeedbackWord = 10, kWetWord = 11, kDryWord = 12;
// The input-level pairs {Src, Input Level Dmod} of the two layouts.
constexpr int32_t kPlainSrc = 11, kPlainDmod = 12, kTempoSrc = 17, kTempoDmod = 18;

int64_t LowDampX(int64_t v) { return v <= 50 ? v - 1000 : 9 * v - 1400; }

// The double-precision forms of the xgp_lcdly_2 twins.
int32_t Trunc(double value) { return FXDoubleToS32(value); }
int32_t LongLevel(int32_t v) { return Trunc(v * kFSd / 50); }
int32_t LongFeedback(int32_t v) { return Trunc(v * kFSd / 100); }
int32_t LongHighDamp(int32_t v) { return Trunc(kFSd - std::trunc(v * kFSd / 100)); }
int32_t LongLowDamp(int32_t v)
{
    return Trunc(static_cast<double>(LowDampX(v)) * 8388607.0 / 1000);
}
int32_t LongSpread(int32_t v) { return Trunc((v + 50.0) * kFSd / 100); }
int32_t LongInputLevel(int32_t source, int32_t amount)
{
    return source != 0 && amount > 0 ? Trunc((100.0 - amount) * kFSd / 100) : FXFullScale;
}

int32_t Level(int32_t v) { return FXSaturateS32(v * kFS / 50); }

}  // namespace

int32_t FXHandleDelayWord(int32_t command, FXParamHandlerArgs& args, int32_t word,
                          FXDelayWordFunction calc)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, calc(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleDelayInput(int32_t command, FXParamHandlerArgs& args, int32_t word, bool isSource,
                           int32_t otherParam, FXDelayInputFunction calc)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t other = FXGetParamValue(args.unit, otherParam);
        args.image->SetCoef(args.dspSlot, word,
                            isSource ? calc(args.value, other) : calc(other, args.value));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXCalcDelayFeedback(int32_t value) { return FXSaturateS32(value * kFS / 100); }

int32_t FXCalcDelayHighDamp(int32_t value) { return FXSaturateS32(kFS - value * kFS / 100); }

int32_t FXCalcDelayLowDamp(int32_t value)
{
    return FXSaturateS32(LowDampX(value) * FXFullScale24 / 1000);
}

int32_t FXCalcDelaySpread(int32_t value)
{
    return FXSaturateS32((value + int64_t{50}) * kFS / 100);
}

int32_t FXCalcDelayInputLevel(int32_t source, int32_t amount)
{
    return source != 0 && amount > 0 ? FXSaturateS32((100 - int64_t{amount}) * kFS / 100)
                                     : FXFullScale;
}

// clang-format off
int32_t FXHandleLCRLevelL(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLevelWordL, Level); }
int32_t FXHandleLCRLevelC(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLevelWordC, Level); }
int32_t FXHandleLCRLevelR(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLevelWordR, Level); }
int32_t FXHandleLCRFeedback(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kFeedbackWord, FXCalcDelayFeedback); }
int32_t FXHandleLCRHighDamp(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kHighDampWord, FXCalcDelayHighDamp); }
int32_t FXHandleLCRLowDamp(int32_t c, FXParamHandlerArgs& a)  { return FXHandleDelayWord(c, a, kLowDampWord, FXCalcDelayLowDamp); }
int32_t FXHandleLCRSpread(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kSpreadWord, FXCalcDelaySpread); }
int32_t FXHandleLCRDmodSrc(int32_t c, FXParamHandlerArgs& a)      { return FXHandleDelayInput(c, a, kInputWord, true, kPlainDmod, FXCalcDelayInputLevel); }
int32_t FXHandleLCRInputDmod(int32_t c, FXParamHandlerArgs& a)    { return FXHandleDelayInput(c, a, kInputWord, false, kPlainSrc, FXCalcDelayInputLevel); }
int32_t FXHandleLCRBPMDmodSrc(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayInput(c, a, kInputWord, true, kTempoDmod, FXCalcDelayInputLevel); }
int32_t FXHandleLCRBPMInputDmod(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayInput(c, a, kInputWord, false, kTempoSrc, FXCalcDelayInputLevel); }
int32_t FXHandleLCRWetDry(int32_t c, FXParamHandlerArgs& a)   { return FXHandleWetDry(c, a, kWetWord, kDryWord); }

int32_t FXHandleLCRLongLevelL(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLevelWordL, LongLevel); }
int32_t FXHandleLCRLongLevelC(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLevelWordC, LongLevel); }
int32_t FXHandleLCRLongLevelR(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kLevelWordR, LongLevel); }
int32_t FXHandleLCRLongFeedback(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kFeedbackWord, LongFeedback); }
int32_t FXHandleLCRLongHighDamp(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayWord(c, a, kHighDampWord, LongHighDamp); }
int32_t FXHandleLCRLongLowDamp(int32_t c, FXParamHandlerArgs& a)  { return FXHandleDelayWord(c, a, kLowDampWord, LongLowDamp); }
int32_t FXHandleLCRLongSpread(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayWord(c, a, kSpreadWord, LongSpread); }
int32_t FXHandleLCRLongDmodSrc(int32_t c, FXParamHandlerArgs& a)      { return FXHandleDelayInput(c, a, kInputWord, true, kPlainDmod, LongInputLevel); }
int32_t FXHandleLCRLongInputDmod(int32_t c, FXParamHandlerArgs& a)    { return FXHandleDelayInput(c, a, kInputWord, false, kPlainSrc, LongInputLevel); }
int32_t FXHandleLCRLongBPMDmodSrc(int32_t c, FXParamHandlerArgs& a)   { return FXHandleDelayInput(c, a, kInputWord, true, kTempoDmod, LongInputLevel); }
int32_t FXHandleLCRLongBPMInputDmod(int32_t c, FXParamHandlerArgs& a) { return FXHandleDelayInput(c, a, kInputWord, false, kTempoSrc, LongInputLevel); }
// clang-format on
