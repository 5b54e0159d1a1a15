// Parses arbitrary typed text with the fixed-point and cutoff parsers and
// hands it to the FXCmdParseText branch of every parameter handler of every
// effect type. Nothing may read past the text or overflow; a text of plain
// digits that fits parses to its value times 1000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"
#include "Libs/FXLibDSPInt/FXRotary.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void BuildOnce()
{
    static const bool built = [] {
        (void)FXGetLibInterface();
        FXBuildEffectIndex();
        return true;
    }();
    (void)built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BuildOnce();
    // The host's typed text is at most 255 bytes and zero-terminated.
    const size_t length = size < 255 ? size : 255;
    std::string text(reinterpret_cast<const char*>(data), length);
    text.resize(std::strlen(text.c_str()));

    (void)FXParseFixed3(text.c_str());
    (void)FXParseFixed5(text.c_str());
    (void)FXParseMid1Cutoff(text.c_str());
    (void)FXParseMid2Cutoff(text.c_str());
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
