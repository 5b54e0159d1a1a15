// The two compact reverbs' handlers and callbacks.
#include "Libs/FXLibDSPInt/source/fxmodule/Reverb2_common.h"

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kPreDelayWord = 7;
constexpr int32_t kTimeWord = 16;
constexpr int32_t kHighDampWord = 17;
constexpr int32_t kLowDampWord = 19;
constexpr int32_t kDryWord = 22;
constexpr int32_t kWetWord = 23;

}  // namespace

int32_t FXHandleReverb2Time(int32_t command, FXParamHandlerArgs& args, const FXReverb2Model& model)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // The distance from 99 is squared, so the word changes fastest at short times. Value 99
        // gives model.timeBase itself, 0 gives timeBase - 0x30000000, and 49 makes a = 50 and
        // subtracts 205414337.
        const int64_t a = 99 - args.value;
        args.image->SetCoef(args.dspSlot, kTimeWord,
                            static_cast<int32_t>(model.timeBase - a * a * 0x30000000 / 9801));
    }
    // Typed times are one above the stored value: 50 is stored as 49.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000 - 1;
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleReverb2HighDamp(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // Value 0 gives 2011432191 + 136051456 = 2147483647, the 32-bit maximum, and 100 leaves
        // 136051456. At 50 a quarter of the span remains, giving 638909503.
        const int64_t b = 100 - args.value;
        args.image->SetCoef(args.dspSlot, kHighDampWord,
                            static_cast<int32_t>(b * b * 2011432191 / 10000 + 136051456));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleReverb2LowDamp(int32_t command, FXParamHandlerArgs& args,
                               const FXReverb2Model& model)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // Starts at lowDampBase for 0 and ends at lowDampBase - lowDampSpan for 100. The square
        // makes 50 subtract only a quarter of the span.
        const int64_t v = args.value;
        args.image->SetCoef(
            args.dspSlot, kLowDampWord,
            static_cast<int32_t>(model.lowDampBase - v * v * model.lowDampSpan / 10000));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleReverb2PreDelay(int32_t command, FXParamHandlerArgs& args)
{
    // Each unit of the value is 48 samples, so 10 writes 480.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kPreDelayWord, args.value * 48);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleReverb2WetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleWetDry(command, args, kWetWord, kDryWord);
}

void FXSetupReverb2(FXCoefImage& image, int16_t dspSlot)
{
    // Takes no model, so both reverbs have the same entries lowered.
    FXLowerProgramEntries(image, dspSlot, {91, 93});
}
