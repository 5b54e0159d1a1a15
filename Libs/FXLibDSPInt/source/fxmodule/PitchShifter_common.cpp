// The mono pitch-shift core's parameter page of "Pitch Shifter" and "Pitch Shifter
// BPM", and the delay pieces of the four pitch shifters.
#include "Libs/FXLibDSPInt/source/fxmodule/PitchShifter_common.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXPitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

//              name                         label                      type byte sh wd    min    max    def  ln flags text                                  handler
// clang-format off
FX_SHARED_PARAM(FXPitchShifterParam0,        "Mode:",                   u16, 3,  5, 2,      0,     2,     0, 0, 0x8020, FXTextFunc(FXFormatPitchMode),  FXHandleMonoPitchMode);
// A signed field of 6 bits holds -32 to 31, so 24 semitones either way fit.
FX_SHARED_PARAM(FXPitchShifterParam1,        "Pitch Shift [1/2tone]:",  s16, 3,  7, 6,    -24,    24,   -12, 2, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchSemitones);
FX_SHARED_PARAM(FXPitchShifterParam2,        "Src:",                    u16, 4,  5, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXPitchShifterParam3,        "Amt:",                    s16, 5,  3, 6,    -24,    24,     0, 2, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_SHARED_PARAM(FXPitchShifterParam4,        "Fine [cents]:",           s16, 6,  1, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXHandleMonoPitchFine);
// This field ends at bit 64 of the block. Both modules put a field of their own at byte 8, shift
// 1, which is bit 65, so a wider row here would run into it.
FX_SHARED_PARAM(FXPitchShifterParam5,        "Amt:",                    s16, 7,  1, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
// Both modules name parameter 12 and words 1 and 2 in their level callbacks, so this row's
// position and words are tied to theirs.
FX_SHARED_PARAM(FXPitchShifterParam12,       "Wet/Dry:",                u16, 0,  1, 7,      0,   100,    50, 3, 0x8022, FXTextFunc(FXFormatWetDry),  (FXWordPairHandler<FXHandleWetDry, 1, 2>));
FX_SHARED_PARAM(FXPitchShifterParam13,       "Src:",                    u16, 1,  0, 6,      0,    37,     0, 0, 0xc020, FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_SHARED_PARAM(FXPitchShifterParam14,       "Amt:",                    s16, 1,  6, 8,   -100,   100,     0, 3, 0x8022, FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on

// No initial values are known for these words; they start at zero.
const int32_t FXPitchShiftCoreWords[FXPitchShiftCoreWordCount] = {};

namespace {

// Lengths from here up are shown to the memory's end by the handlers.
constexpr int32_t kHandlerRaise = 253937;

}  // namespace

// The two pieces meet at 100: 99 gives 99, 100 gives (100 - 90) * 10 = 100, and 101 gives 110. The
// highest step of "Pitch Shifter", 290, gives 2000 ms.
int32_t FXPitchDelayStepMs(int32_t step) { return step < 100 ? step : (step - 90) * 10; }

int32_t FXHandlePitchDelayStep(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    // Parsing returns a step, not milliseconds, because the parameter's value is a step.
    if (command == FXCmdParseText) return FXParseMsecStep(FXParseFixed3(args.text));
    // Step 290 becomes 2000 ms and so 96000 samples, well below FXPitchDelayMax.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, FXPitchDelayStepMs(args.value) * FXSamplesPerMs);
    return FXDefaultParamHandler(command, args);
}

void FXFormatPitchDelayStep(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Uses the same conversion as the handler, so the text agrees with the delay written.
    out.Printf("%d", FXPitchDelayStepMs(value));
}

int32_t FXHandlePitchDamp(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    // The double constant avoids the overflow that 100 * 2147483647 would cause in 32-bit
    // integers. At 100 the quotient is 2147483647, the largest value the word can hold.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, word, FXDoubleToS32(args.value * 2147483647.0 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t FXPitchHandlerDelay(int64_t samples)
{
    // The comparison is made in 64 bits, so an overlong delay is replaced before the cast could
    // cut it. 253936 passes unchanged, while 253937 already becomes 253952.
    return samples >= kHandlerRaise ? FXPitchDelayMax : static_cast<int32_t>(samples);
}

void FXWritePitchTempoLines(const FXParamHandlerArgs& args, const FXTempoDelayWiring& wiring,
                            std::initializer_list<int32_t> lines)
{
    if (args.image == nullptr) return;
    // The tempo is found once and shared by all the requested lines.
    const int32_t tempo = FXDelayTempo(FXCurrentValue(args, wiring.bpmParam), *wiring.cell);
    // These numbers index wiring.lines and are not parameter numbers; "Pitch Shifter BPM" passes 0
    // for its single line. Each must exist in the wiring.
    for (const int32_t i : lines) {
        const FXTempoDelayLine& line = wiring.lines[i];
        // The parameter being edited and its new value go along, so the length follows the edit
        // and not the value it replaces.
        args.image->SetCoef(
            args.dspSlot, line.word,
            FXPitchHandlerDelay(FXUnitLineLength(args.unit, line, tempo, args.param, args.value)));
    }
}
