// "Red Comp" (effect type 171): a vintage-style compressor with sensitivity,
// attack and level, the level modulated by a second source.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 3;
constexpr int32_t kWetWord = 11;
constexpr int32_t kLevelWord = 10;
// Divisor that brings the cube of a 0 to 99 value to the range 0 to 1.
constexpr int64_t kCube99 = 970299;  // 99^3
constexpr int64_t kQ30 = int64_t{1} << 30;

// Sensitivity and Attack are typed as shown, one above their values.
int32_t OneBasedFromText(const FXParamHandlerArgs& args) { return FXParseScaled(args, 1000) - 1; }

// Sets two words from one value along opposite cubic curves: word 5 falls to 0 as the sensitivity
// rises, while word 7 climbs to its maximum.
int32_t HandleSensitivity(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return OneBasedFromText(args);
    // The values are widened to 64 bits because the cube times the scale reaches about 10^15
    // before the division.
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        const int64_t b = 99 - v;
        // Value 0 gives 2^30 / 256 = 4194304 and value 99 gives 0. The default 49 makes b = 50 and
        // the word 540336.
        args.image->SetCoef(args.dspSlot, 5,
                            static_cast<int32_t>(b * b * b * kQ30 / kCube99 / 256));
        // Runs from 0x3000000 at value 0 to 0x7cffffff + 0x3000000 = 0x7fffffff at 99. That is the
        // largest 32-bit value, so neither constant can grow alone.
        args.image->SetCoef(args.dspSlot, 7,
                            static_cast<int32_t>(v * v * v * 0x7cffffff / kCube99 + 0x3000000));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleAttack(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return OneBasedFromText(args);
    // Falls in a straight line from 0xc00000 at value 0 to 0x0b0000 at 99; the default 24 gives
    // 12582912 - 2875640 = 9707272. The largest product, 99 * 0xb50000, still fits in 32 bits, but
    // a wider range or scale might not.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 4, 0xc00000 - args.value * 0xb50000 / 99);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLevel(int32_t command, FXParamHandlerArgs& args)
{
    // Level 100 is 2^30 and level 50 is 536870912. kQ30 is 64 bits wide, which keeps the product
    // from overflowing.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kLevelWord,
                            static_cast<int32_t>(args.value * kQ30 / 100));
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXModulateWet(args, {kWetDry, 4, 5, kWetWord, -1, false});
    // A plain test after the wet part, so one source can drive both Wet/Dry and Level.
    if (args.source == FXGetParamValue(args.unit, 6)) {
        const int32_t l = FXModulatedValue(FXGetParamValue(args.unit, 2), args.value,
                                           FXGetParamValue(args.unit, 7), 0, 100);
        // The same 2^30 scale as HandleLevel, computed in double. The stored Level is left alone
        // and stays the base for the next event.
        args.image->SetCoef(args.dspSlot, kLevelWord, FXDoubleToS32(l * 1073741824.0 / 100));
    }
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {51});
    FXShiftAddressPair(image, dspSlot, 52, 54);
}

// clang-format off
//        name label           type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,  "Sensitivity:",  u16,  3,   5,    7,    0,     99,   49,   3,  0x8022,  FXTextFunc(FXFormatOneBased),        HandleSensitivity);
FX_PARAM(p1,  "Attack:",       u16,  4,   4,    7,    0,     99,   24,   3,  0x8022,  FXTextFunc(FXFormatOneBased),        HandleAttack);
FX_PARAM(p2,  "Level:",        u16,  5,   3,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  HandleLevel);
FX_PARAM(p3,  "Wet/Dry:",      u8,   0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),         FXWetQ31Handler<kWetWord>);
FX_PARAM(p4,  "Src:",          u8,   1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",          s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// This field takes bits 50 to 55 of the block, right after Level's bits 43 to 49, and the amount
// follows from bit 56.
FX_PARAM(p6,  "Src:",          u8,   6,   2,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p7,  "Amt:",          s16,  7,   0,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7};
// The compressor's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[18] = {};

}  // namespace

// kWetDry and kWetWord must match the row and handler of p3, which set the same level.
FX_EFFECT(RedComp, "Red Comp", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
