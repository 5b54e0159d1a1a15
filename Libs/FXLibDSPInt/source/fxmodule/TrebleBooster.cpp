// "Treble Booster" (effect type 184): a treble booster pedal with drive,
// level and tone. Drive and Tone show the stored 0..99 and read a typed
// number as one less, as the instrument does.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 3;
constexpr int32_t kWetWord = 35;
constexpr int64_t kSquares = 9801;  // 99^2

int32_t ParseOneLess(const FXParamHandlerArgs& args) { return FXParseFixed3(args.text) / 1000 - 1; }

// From 0.1 to 1.0 of full scale along a parabola.
int32_t HandleDrive(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ParseOneLess(args);
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        args.image->SetCoef(args.dspSlot, 17,
                            static_cast<int32_t>(v * v * 1932735283 / kSquares + 214748364));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLevel(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 18,
                            static_cast<int32_t>(int64_t{args.value} * 0x326c0000 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleTone(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ParseOneLess(args);
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        args.image->SetCoef(args.dspSlot, 16,
                            FXFullScale - static_cast<int32_t>(v * v * FXFullScale / kSquares));
    }
    return FXDefaultParamHandler(command, args);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {119});
    FXShiftAddressPair(image, dspSlot, 120, 122);
}

// clang-format off
//        name label       type  byte shift width min    max   def   len flags    text                            handler
FX_PARAM(p0,  "Drive:",    u16,  3,   5,    7,    0,     99,   66,   3,  0x8022,  FXTextFormat("%d"),             HandleDrive);
FX_PARAM(p1,  "Level:",    u16,  4,   4,    7,    0,     100,  60,   3,  0x8022,  FXTextFormat("%d"),             HandleLevel);
FX_PARAM(p2,  "Tone:",     u16,  5,   3,    7,    0,     99,   55,   3,  0x8022,  FXTextFormat("%d"),             HandleTone);
FX_PARAM(p3,  "Wet/Dry:",  u8,   0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),     FXWetQ31Handler<kWetWord>);
FX_PARAM(p4,  "Src:",      u8,   1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",      s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5};
// The booster's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[38] = {};

}  // namespace

FX_EFFECT(TrebleBooster, "Treble Booster", kParams, kInitialWords, kWetDry, Setup,
          (FXWetModulationCallback<kWetDry, 4, 5, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
