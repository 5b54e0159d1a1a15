// Helpers of the two rotary speaker modules.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXRotaryModules.h"

#include "Libs/FXLibDSPInt/FXRotary.h"

// Computes the speed and acceleration words of a rotary speaker from the slot's stop and fast
// flags and the two acceleration parameters. The switch handler must store its flag before it
// calls the writer, because the writer reads the flags back from the slot's state. The
// acceleration handler reruns the same writer with the flags unchanged. The modulation of a switch
// leaves the flag to FXCalcRotorSpeed and writes no words itself.
void FXWriteRotarySpeed(FXCoefImage& image, int16_t dspSlot, int32_t h, int32_t r,
                        const FXRotarySpeedWords& words)
{
    const bool stopped = FXRotarySwitchState::IsSet(FXRotarySwitchStop, dspSlot);
    const bool fast = FXRotarySwitchState::IsSet(FXRotarySwitchFast, dspSlot);
    if (words.modeWord >= 0)
        image.SetCoef(dspSlot, words.modeWord, stopped || fast ? 0x2300 : 0x3800);
    // Stop wins over fast: with both flags set the speeds are 0, and the fast flag stays set for
    // when the stop ends.
    if (stopped) {
        // Multiplying before dividing keeps the fraction's effect in integers: r = 50 gives 20 +
        // 32 = 52, written as 13312.
        image.SetCoef(dspSlot, words.rotorAccelWord, (r * 40 / 100 + 32) << 8);
        image.SetCoef(dspSlot, words.hornAccelWord, (h * 192 / 100 + 96) << 8);
        image.SetCoef(dspSlot, words.rotorSpeedWord, 0);
        image.SetCoef(dspSlot, words.hornSpeedWord, 0);
        return;
    }
    // For 50 and 50 the rotor gets 60 + 64 = 124 and the horn 240 + 416 = 656, both before the
    // shift.
    image.SetCoef(dspSlot, words.rotorAccelWord, (r * 120 / 100 + 64) << 8);
    image.SetCoef(dspSlot, words.hornAccelWord, (h * 480 / 100 + 416) << 8);
    // 32767 is the largest value that can be shifted by 16 and still fit a positive 32-bit word.
    image.SetCoef(dspSlot, words.rotorSpeedWord, (fast ? 32767 : 3720) << 16);
    image.SetCoef(dspSlot, words.hornSpeedWord, (fast ? 32767 : 3675) << 16);
}

void FXWriteRotarySpeedFor(const FXParamHandlerArgs& args, const FXRotarySpeedWords& words)
{
    if (args.image == nullptr) return;
    FXWriteRotarySpeed(*args.image, args.dspSlot, FXCurrentValue(args, words.hornParam),
                       FXCurrentValue(args, words.rotorParam), words);
}

void FXWriteRotarySpeedOf(const FXModulationArgs& args, const FXRotarySpeedWords& words)
{
    if (args.image == nullptr) return;
    FXWriteRotarySpeed(*args.image, args.dspSlot, FXGetParamValue(args.unit, words.hornParam),
                       FXGetParamValue(args.unit, words.rotorParam), words);
}

int32_t FXHandleRotarySwitch(int32_t command, FXParamHandlerArgs& args, int32_t set,
                             const FXRotarySpeedWords& words)
{
    if (command == FXCmdApply) {
        // The flag is set even without an image; only the word writes depend on one.
        FXRotarySwitchState::Set(set, args.dspSlot, args.value != 0);
        FXWriteRotarySpeedFor(args, words);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRotaryAcceleration(int32_t command, FXParamHandlerArgs& args,
                                   const FXRotarySpeedWords& words)
{
    if (command == FXCmdApply) FXWriteRotarySpeedFor(args, words);
    return FXDefaultParamHandler(command, args);
}

bool FXModulateRotarySwitch(const FXModulationArgs& args, int32_t sourceParam, int32_t modeParam,
                            int32_t set)
{
    if (args.source != FXGetParamValue(args.unit, sourceParam)) return false;
    FXCalcRotorSpeed(args.dspSlot, args.value, FXGetParamValue(args.unit, modeParam), set,
                     args.source);
    return true;
}

void FXFormatRotaryMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Rotate" : "Stop");
}
