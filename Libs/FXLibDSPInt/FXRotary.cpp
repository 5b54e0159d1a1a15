// Rotary speaker helpers: switch state, speed words, balance, mic spread,
// ratios and their texts.
#include "Libs/FXLibDSPInt/FXRotary.h"

#include <algorithm>
#include <vector>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

constexpr int64_t kFS = FXFullScale;
constexpr int32_t kJoystickX = 9;  // "JS X": both directions act alike
constexpr int32_t kMaxSpeed = 0x7fff;

// One switch set: a flag and a last-level cell per DSP slot, grown to the
// highest slot that was switched.
struct SwitchSet {
    std::vector<uint8_t> flags;
    std::vector<int32_t> levels;

    void Grow(int16_t slot)
    {
        const auto size = static_cast<size_t>(slot) + 1;
        if (flags.size() < size) {
            flags.resize(size, 0);
            levels.resize(size, 0);
        }
    }
};

SwitchSet& SetOf(int32_t set)
{
    static SwitchSet sets[FXRotarySwitchSetCount];
    return sets[set == FXRotarySwitchStop ? 0 : set == FXRotarySwitchFast ? 1 : 2];
}

bool Known(const SwitchSet& s, int16_t slot)
{
    return slot >= 0 && static_cast<size_t>(slot) < s.flags.size();
}

int32_t SpeedWord(int64_t value, int64_t scale, int64_t base)
{
    const int64_t speed = std::clamp<int64_t>(value * scale / 127 + base, 0, kMaxSpeed);
    return static_cast<int32_t>(speed << 16);
}

}  // namespace

bool FXRotarySwitchState::IsSet(int32_t set, int16_t dspSlot)
{
    const SwitchSet& s = SetOf(set);
    return Known(s, dspSlot) && s.flags[static_cast<size_t>(dspSlot)] != 0;
}

void FXRotarySwitchState::Set(int32_t set, int16_t dspSlot, bool on)
{
    if (dspSlot < 0) return;
    SwitchSet& s = SetOf(set);
    s.Grow(dspSlot);
    s.flags[static_cast<size_t>(dspSlot)] = on ? 1 : 0;
}

int32_t FXRotarySwitchState::LastLevel(int32_t set, int16_t dspSlot)
{
    const SwitchSet& s = SetOf(set);
    return Known(s, dspSlot) ? s.levels[static_cast<size_t>(dspSlot)] : 0;
}

void FXRotarySwitchState::SetLastLevel(int32_t set, int16_t dspSlot, int32_t level)
{
    if (dspSlot < 0) return;
    SwitchSet& s = SetOf(set);
    s.Grow(dspSlot);
    s.levels[static_cast<size_t>(dspSlot)] = level;
}

void FXRotarySwitchState::Reset()
{
    for (int32_t set = 0; set < FXRotarySwitchSetCount; ++set) {
        SwitchSet& s = SetOf(set);
        s.flags.clear();
        s.levels.clear();
    }
}

void FXCalcRotorSpeed(int16_t dspSlot, int32_t value, int32_t mode, int32_t set, int32_t source)
{
    if (dspSlot < 0) return;
    int64_t v = value;
    if (source == kJoystickX && v < 0) v = -v;
    if (mode == FXRotarySwitchMoment) {
        FXRotarySwitchState::Set(set, dspSlot, v >= 64);
        return;
    }
    if (mode != FXRotarySwitchToggle) return;
    const int32_t previous = FXRotarySwitchState::LastLevel(set, dspSlot);
    if (v == 63) {
        FXRotarySwitchState::SetLastLevel(set, dspSlot, -1);
        return;
    }
    FXRotarySwitchState::SetLastLevel(set, dspSlot, FXSaturateS32(v - 63));
    if (v - 63 > 0 && previous < 0)
        FXRotarySwitchState::Set(set, dspSlot, !FXRotarySwitchState::IsSet(set, dspSlot));
}

void FXWriteRotarySpeedCoefs(FXCoefImage& image, int16_t dspSlot, int32_t value, int16_t wordA,
                             int16_t wordB)
{
    image.SetCoef(dspSlot, wordA, SpeedWord(value, 29047, 3720));
    image.SetCoef(dspSlot, wordB, SpeedWord(value, 29092, 3675));
}

int32_t FXHandleHornRotorBalance(int32_t command, FXParamHandlerArgs& args, int16_t wordA,
                                 int16_t wordB)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        const int64_t a = v < 50 ? v * kFS / 50 : kFS;
        const int64_t b = v < 50 ? kFS : kFS - (v - 50) * kFS / 50;
        args.image->SetCoef(args.dspSlot, wordA, FXSaturateS32(a));
        args.image->SetCoef(args.dspSlot, wordB, FXSaturateS32(b));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleMicSpread(int32_t command, FXParamHandlerArgs& args, int16_t wordW,
                          int16_t firstWordM)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        FXCoefImage& image = *args.image;
        image.SetCoef(args.dspSlot, wordW, FXSaturateS32(v * kFS / 100));
        // Same-side gain g and cross gain f of the two microphones.
        constexpr int64_t kBase = 0x55000000;
        const int64_t g = v < 50 ? kBase + v * 0x2affffff / 50 : kFS;
        const int64_t f = v < 50 ? kBase - v * kBase / 50 : 0;
        const int64_t matrix[4] = {g, f, f, g};
        for (int32_t i = 0; i < 4; ++i)
            image.SetCoef(args.dspSlot, firstWordM + i, FXSaturateS32(matrix[i]));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRotorRatio(int32_t command, FXParamHandlerArgs& args, int16_t word, int32_t k)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 10;
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) {
        const int64_t v = args.value;
        const int64_t ratio = v >= 50 ? v * k / 100 : 0;  // 49 is "Stop"
        args.image->SetCoef(args.dspSlot, word, FXSaturateS32(ratio * 256));
    }
    return 0;
}

void FXFormatRotarySpeed(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%s", value != 0 ? "Fast" : "Slow");
}

void FXFormatRotorRatio(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value < 50) {
        FXSprintf(out, "Stop");
        return;
    }
    FXSprintf(out, "%d.%02d", static_cast<int>(value / 100), static_cast<int>(value % 100));
}

void FXFormatNamedEnds(FXTextBuffer& out, int32_t value, const char* atZero, const char* atHundred)
{
    if (value == 0)
        FXSprintf(out, "%s", atZero);
    else if (value == 100)
        FXSprintf(out, "%s", atHundred);
    else
        FXSprintf(out, "%d", static_cast<int>(value));
}

void FXFormatHornRotorBalance(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatNamedEnds(out, value, "Rotor", "Horn");
}
