// Parses arbitrary typed text with the fixed-point and cutoff parsers and
// hands it to the FXCmdParseText branch of every parameter handler of every
// effect type. Nothing may read past the text or overflow; a text of plain
// digits that fits parses to its value times 1000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Libs/FXLibDSPInt/FXBassTube.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"
#include "Libs/FXLibDSPInt/FXOverdrive.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void BuildOnce()
{
    [[maybe_unused]] static const bool built = [] {
        (void)FXGetLibInterface();  // makes the library; the pointer is not needed
        FXBuildEffectIndex();
        return true;
    }();
}

// The shared cores' handlers that modules bind with their own indices.
int32_t Ratio(int32_t c, FXParamHandlerArgs& a) { return FXHandleRatio(c, a, 5); }
int32_t PEQQ(int32_t c, FXParamHandlerArgs& a) { return FXHandlePEQQ(c, a, 3, 2, 3, 10, 3); }
int32_t MidCutoff(int32_t c, FXParamHandlerArgs& a)
{
    return FXHandleODMidCutoff(c, a, 1, 3, 4, 24);
}
int32_t MidQ(int32_t c, FXParamHandlerArgs& a) { return FXHandleODMidQ(c, a, 0, 2, 4, 24); }
int32_t LowCutoff(int32_t c, FXParamHandlerArgs& a) { return FXHandleODLowCutoff(c, a, 21, 12); }
int32_t ReverbTime(int32_t c, FXParamHandlerArgs& a)
{
    static const FXReverbTimeTables tables =
        FXMakeReverbTimeTables({{5450, 5278, 4846, 4798}}, 100);
    return FXHandleReverbTime(c, a, 47, tables);
}
int32_t TubeLowCut(int32_t c, FXParamHandlerArgs& a) { return FXHandleTubeLowCut(c, a, 4, 2, 3); }
int32_t TubeGain(int32_t c, FXParamHandlerArgs& a) { return FXHandleTubeGain(c, a, 9); }
int32_t TubeOut(int32_t c, FXParamHandlerArgs& a) { return FXHandleTubeOutLevel(c, a, 16); }
// clang-format off
constexpr FXParamHandler kCoreHandlers[] = {Ratio,     PEQQ,       MidCutoff,  MidQ,    LowCutoff,
                                            ReverbTime, TubeLowCut, TubeGain,  TubeOut};
// clang-format on

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Answers cast away below are not checked: those calls run only for a fault to show.
    BuildOnce();
    // The host's typed text is at most 255 bytes and zero-terminated.
    const size_t length = size < 255 ? size : 255;
    std::string text(reinterpret_cast<const char*>(data), length);
    text.resize(std::strlen(text.c_str()));

    (void)FXParseFixed3(text.c_str());
    (void)FXParseFixed5(text.c_str());
    (void)FXParseMid1Cutoff(text.c_str());
    (void)FXParseMid2Cutoff(text.c_str());
    for (auto convert : {FXBand1CutoffFromText, FXBand2CutoffFromText, FXBand3CutoffFromText,
                         FXBand4CutoffFromText, FXTubeLowCutFromText, FXHighCutFromText,
                         FXRatioFromText, FXThresholdFromText})
        (void)convert(text.c_str());
    Check(FXTubeLowCutFromText(text.c_str()) >= 0 && FXTubeLowCutFromText(text.c_str()) <= 104);
    Check(FXHighCutFromText(text.c_str()) >= 0 && FXHighCutFromText(text.c_str()) <= 101);
    for (FXParamHandler handler : kCoreHandlers) {
        FXParamHandlerArgs args;
        args.valueType = FXValueType_u16;
        args.text = text.c_str();
        (void)handler(FXCmdParseText, args);
    }
    if (!text.empty() && text.size() <= 6 &&
        text.find_first_not_of("0123456789") == std::string::npos)
        Check(FXParseFixed3(text.c_str()) == std::atoi(text.c_str()) * 1000);

    // Shared handlers that modules reach through wrappers with their own
    // word indices; the typed-text branch uses none of them.
    FXParamHandlerArgs shared;
    shared.valueType = FXValueType_u16;
    shared.text = text.c_str();
    (void)FXHandleRotorRatio(FXCmdParseText, shared, 0, FXRotorRatioK);
    (void)FXHandleHornRotorBalance(FXCmdParseText, shared, 0, 1);
    (void)FXHandleMicSpread(FXCmdParseText, shared, 0, 1);
    (void)FXHandleTapPan(FXCmdParseText, shared, 0, 0, 1);
    (void)FXHandleTapLevel(FXCmdParseText, shared, 0, 0, 1);
    (void)FXHandleTapDepth(FXCmdParseText, shared, 0);
    const int32_t tapStep = FXHandleTapTime(FXCmdParseText, shared, 0);
    if (!text.empty() && text.size() <= 6 &&
        text.find_first_not_of("0123456789") == std::string::npos) {
        const int32_t ms = std::atoi(text.c_str());
        Check(tapStep == (ms <= 100 ? ms : ms / 10 + 90));
    }

    for (int32_t type = 0; type < FXEffectCount; ++type) {
        const FXEffectDesc* desc = FXEffectTable[type];
        if (desc == nullptr) continue;
        for (int32_t p = 0; p < desc->paramCount; ++p) {
            const FXParamDesc* param = desc->params[p];
            if (param == nullptr || param->spec == nullptr || param->spec->handler == nullptr)
                continue;
            FXParamHandlerArgs args;
            args.unit = 0;
            args.param = static_cast<int16_t>(p);
            args.valueType = param->spec->valueType;
            args.text = text.c_str();
            (void)param->spec->handler(FXCmdParseText, args);
        }
    }
    return 0;
}
