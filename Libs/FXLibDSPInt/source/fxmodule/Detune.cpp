// "Detune", effect type 49: a pitch-shifted double of the input, a few
// cents away, with its own delay and feedback. It has no setup: the initial
// words are written as they stand.
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXDetunePitch.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetWord = 1;
constexpr int32_t kDryWord = 2;
constexpr int32_t kWetDry = 8;
constexpr int32_t kInputSource = 6;
constexpr int32_t kInputDmod = 7;
constexpr int32_t kInputLevelWord = 3;
constexpr int32_t kInputLevelFull = 0x40000000;

// Word 7 the pitch value in its upper 24 bits; word 6 full scale when the
// pitch is unchanged (the dry path of the shifter), else 0.
void WritePitch(FXCoefImage& image, int16_t dspSlot, int32_t cents)
{
    const int32_t p = FXDetunePitch(cents);
    image.SetCoef(dspSlot, 7, static_cast<int32_t>(static_cast<uint32_t>(p) << 8));
    image.SetCoef(dspSlot, 6, p == 0 ? FXFullScale : 0);
}

int32_t HandlePitchShift(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        WritePitch(*args.image, args.dspSlot, args.value);
    return FXDefaultParamHandler(command, args);
}

// 1-ms steps below 100, 10-ms steps above (value 190 is 1000 ms).
int32_t HandleDelayTime(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        const int32_t a = FXParseFixed3(args.text);
        return a > 99999 ? (a - 100000) / 10000 + 100 : a / 1000;
    }
    if (command == FXCmdApply) {
        const int32_t ms = args.value < 100 ? args.value : args.value * 10 - 900;
        if (args.image != nullptr) args.image->SetCoef(args.dspSlot, 11, ms * 48);
        return 0;
    }
    return FXDefaultParamHandler(command, args);
}

template <int32_t Word>
int32_t HandleDoublePercent(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, Word,
                            static_cast<int32_t>(args.value * 2147483647.0 / 100));
    return FXDefaultParamHandler(command, args);
}

// The input level: lowered by the D-mod percentage while a source is set,
// else half scale.
int32_t InputLevel(int32_t source, int32_t dmod)
{
    if (source == 0 || dmod <= 0) return kInputLevelFull;
    return static_cast<int32_t>((static_cast<int64_t>(100 - dmod) << 30) / 100);
}

int32_t HandleInputLevel(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(
            args.dspSlot, kInputLevelWord,
            InputLevel(FXCurrentValue(args, kInputSource), FXCurrentValue(args, kInputDmod)));
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    if (args.source == FXGetParamValue(args.unit, 1)) {
        const int64_t cents = FXGetParamValue(args.unit, 0) + static_cast<int64_t>(args.value) *
                                                                  FXGetParamValue(args.unit, 2) /
                                                                  127;
        WritePitch(image, args.dspSlot, static_cast<int32_t>(cents));
    }
    FXModulateLevelCoef(image, args.dspSlot, args.unit, args.source, args.value, kInputSource,
                        kInputDmod, kInputLevelWord, kInputLevelFull);
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 9, 10,
                     kWetWord, kDryWord, false);
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                    type byte shift width min   max  def len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Pitch Shift [cents]:",  s16, 3,  5, 8, -100, 100, 20, 3, 0x8022, FXTextFormat("%+d"), HandlePitchShift);
FX_PARAM(p1,  "Src:",                  u16, 4,  5, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p2,  "Amt:",                  s16, 5,  3, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p3,  "Delay Time [msec]:",    u16, 6,  3, 8, 0,    190, 0,  4, 0x8022, FXTextFunc(FXFormatTapTime), HandleDelayTime);
FX_PARAM(p4,  "Feedback:",             s16, 7,  3, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"), HandleDoublePercent<12>);
FX_PARAM(p5,  "High Damp [%]:",        u16, 8,  3, 7, 0,    100, 0,  3, 0x8022, FXTextFormat("%d"), HandleDoublePercent<13>);
FX_PARAM(p6,  "Src:",                  u16, 9,  2, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), HandleInputLevel);
FX_PARAM(p7,  "Input Level Dmod [%]:", s16, 10, 0, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"), HandleInputLevel);
FX_PARAM(p8,  "Wet/Dry:",              u16, 0,  1, 7, 0,    100, 50, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p9,  "Src:",                  u16, 1,  0, 6, 0,    37,  0,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:",                  s16, 1,  6, 8, -100, 100, 0,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10};
constexpr int32_t kInitialWords[14] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(Detune, "Detune", kParams, kInitialWords, 8, nullptr, Modulate, Level);
