// "Black Chorus" (effect type 189): pedal-style chorus, pitch modulation or flanger with width and input gain.
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/Pedal_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// The mode writer: mode t and intensity a into words 19, 20, 21; another
// mode writes nothing.
void WriteMode(FXParamHandlerArgs& args, int32_t t, int64_t a)
{
    if (args.image == nullptr) return;
    int64_t w[3];
    if (t == 0) {
        w[0] = a * 0x59999999 / 99 + 0x26666666;
        w[1] = 0;
        w[2] = FXFullScale;
    } else if (t == 1) {
        w[0] = FXFullScale;
        w[1] = 0;
        w[2] = 0x4ccccccc - a * (int64_t{1} << 30) / 99;
    } else if (t == 2) {
        w[0] = 0x3fffffff;
        w[1] = a * 0x4ccccccc / 99 + 0x20000000;
        w[2] = 0x3fffffff;
    } else {
        return;
    }
    for (int32_t i = 0; i < 3; ++i)
        args.image->SetCoef(args.dspSlot, 19 + i, static_cast<int32_t>(w[i]));
}

// Intensity and Input Gain show value + 1, so a typed number reads one less.
int32_t HandleIntensity(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteMode(args, FXGetParamValue(args.unit, 2), args.value);
    if (command == FXCmdParseText) return FXParseOneLess(args);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) WriteMode(args, args.value, FXGetParamValue(args.unit, 1));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleOutputMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) FXWriteSwitchRow(args, 37, {0x40000000}, {-0x40000000});
    return FXDefaultParamHandler(command, args);
}

void FormatMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    static const char* const kNames[] = {"Chorus", "Pitch Modulation", "Flanger"};
    out.SetText(value >= 0 && value <= 2 ? kNames[value] : "");
}

void FormatOutputMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Mono" : (value == 1 ? "Stereo" : ""));
}

// Speed, speed Src/Amt, Depth, depth Src/Amt, Wet/Dry, its Src/Amt, the
// words, setup entries and the module's own modulation steps.
constexpr FXPedalLayout kLayout = {0, 14, 9,  10, -1,         -1,       -1,      -1,     6,
                                   7, 8,  17, 16, {107, 110}, {-1, -1}, nullptr, nullptr};

// clang-format off
FX_PARAM(p0, "Speed [Hz]:", u16, 3, 5, 8, 5, 210, 40, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 14>));
FX_PARAM(p1, "Intensity:", u16, 4, 5, 7, 0, 99, 65, 3, 0x8022, FXTextFunc(FXFormatOneBased), HandleIntensity);
FX_PARAM(p2, "Mode:", u8, 5, 4, 2, 0, 2, 0, 0, 0x8020, FXTextFunc(FormatMode), HandleMode);
FX_PARAM(p3, "Width:", u16, 5, 6, 7, 0, 100, 58, 3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<25>);
FX_PARAM(p4, "Input Gain:", u16, 6, 5, 7, 0, 99, 29, 3, 0x8022, FXTextFunc(FXFormatOneBased), (FXPedalKnob99Handler<15, 0x77ffffff, 0x8000000>));
FX_PARAM(p5, "Output Mode:", u8, 7, 4, 1, 0, 1, 1, 0, 0x8020, FXTextFunc(FormatOutputMode), HandleOutputMode);
FX_PARAM(p6, "Wet/Dry:", u8, 0, 1, 7, 0, 100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), (FXPedalHandler<FXHandlePedalWetDry, kLayout>));
FX_PARAM(p7, "Src:", u8, 1, 0, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p8, "Amt:", s16, 1, 6, 8, -100, 100, 0, 3, 0x8022, FXTextFormat("%+d"), FXDefaultParamHandler);
FX_PARAM(p9, "Src:", u16, 7, 5, 6, 0, 37, 0, 0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:", s16, 8, 3, 8, -105, 105, 0, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), FXHandlePedalSpeedAmount);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10};
constexpr int32_t kInitialWords[39] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(BlackChorus, "Black Chorus", kParams, kInitialWords, 6, FXPedalSetup<kLayout>,
          FXPedalModulation<kLayout>, FXPedalLevel<kLayout>);
