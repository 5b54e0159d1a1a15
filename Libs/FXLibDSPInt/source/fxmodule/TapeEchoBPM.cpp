// "Tape Echo BPM", effect type 69: the tape echo with its tap 1 delay from a
// tempo; a D-mod source crossfades tap 1 between two note lengths.
// Parameter 31 is its host-tempo flag.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXTapeEcho.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

namespace {

constexpr int32_t kBPM = 1;
constexpr int32_t kNote = 2;
constexpr int32_t kTimes = 3;
constexpr int32_t kDmodSource = 4;
constexpr int32_t kDmodNote = 5;
constexpr int32_t kDmodTimes = 6;
constexpr int32_t kTimeOver = 30;
constexpr int32_t kHostFlag = 31;
constexpr int32_t kDelayWord = 15;
constexpr int32_t kDelayMax = 261663;
// The tape runs no slower than at 30 BPM.
constexpr int32_t kSlowestTempo = 3000;

FXTempoCell& cell = FXTempoTapeEchoBPM;

// The tempo of a BPM value, raised to 30.00 BPM.
int32_t TapeTempo(int32_t bpm) { return std::max(FXDelayTempo(bpm, cell), kSlowestTempo); }

int64_t Length(int32_t bpm, int32_t note, int32_t times)
{
    return FXTempoDelayLength(TapeTempo(bpm), times, note);
}

int32_t HandleDelay(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        if (args.param == kBPM) return FXParseBPMText(args.text);
        if (args.param == kTimes) return FXParseFixed3(args.text) / 1000;
    }
    if (command == FXCmdApply) {
        if (args.image != nullptr)
            args.image->SetCoef(
                args.dspSlot, kDelayWord,
                FXCapDelayLength(Length(FXCurrentValue(args, kBPM), FXCurrentValue(args, kNote),
                                        FXCurrentValue(args, kTimes)),
                                 kDelayMax));
        if (args.param == kBPM)
            // The flag is a parameter of the unit's own effect.
            (void)FXSetParam(args.unit, kHostFlag, args.value < FXMinBPM ? 1 : 0);
    }
    return FXDefaultParamHandler(command, args);
}

// The D-mod note's Times: no word of its own.
int32_t HandleDmodTimes(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000;
    return FXDefaultParamHandler(command, args);
}

// "Time Over?": the length at the tempo not raised to 30 BPM.
constexpr FXTempoDelayLine kLine = {kNote, kTimes, -1, kDelayWord};
void FormatTimeOver(FXTextBuffer& out, int32_t, const FXFormatContext& context)
{
    FXFormatTimeOverLines(out, context.unit, kBPM, cell, kDelayMax, {kLine});
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    if (args.source == param(kDmodSource)) {
        const int64_t a = Length(param(kBPM), param(kNote), param(kTimes));
        const int64_t b = Length(param(kBPM), param(kDmodNote), param(kDmodTimes));
        const int64_t mixed = ((127 - int64_t{args.value}) * a + int64_t{args.value} * b) / 127;
        image.SetCoef(args.dspSlot, kDelayWord,
                      static_cast<int32_t>(std::clamp<int64_t>(mixed, 0, kDelayMax)));
    }
    if (param(kHostFlag) == 1 && args.source == FXSourceTempo) {
        FXTakeHostTempo(cell);
        image.SetCoef(
            args.dspSlot, kDelayWord,
            FXCapDelayLength(Length(param(kBPM), param(kNote), param(kTimes)), kDelayMax));
    }
    if (args.source == param(20))
        FXModulateTapeEchoB(image, args.dspSlot, args.unit, 19, 21, args.value);
    if (args.source == param(28))
        FXModulateTapeEchoA(image, args.dspSlot, args.unit, 27, 29, args.value);
}

// clang-format off
//       name label                 type byte shift width min   max    def   len flags   text                                handler
FX_PARAM(p0,  "Pre Tone:",          u16, 3,  5, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapePreTone);
FX_PARAM(p1,  "BPM (Delay):",       u32, 4,  4, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc((FXRefreshingFormatter<FXFormatBPM, kTimeOver>)), HandleDelay);
FX_PARAM(p2,  "Tap1 Delay Note:",   u16, 6,  3, 4,  0,    9,     8,    3, 0x8020, FXTextFunc((FXRefreshingFormatter<FXFormatBaseNote, kTimeOver>)), HandleDelay);
FX_PARAM(p3,  "Times:",             u16, 6,  7, 6,  1,    32,    1,    2, 0x8022, FXTextFunc((FXRefreshingFormatter<FXFormatTimes, kTimeOver>)), HandleDelay);
FX_PARAM(p4,  "Tap1 Dmod Src:",     u16, 7,  5, 6,  0,    37,    9,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Tap1 Dmod Note:",    u16, 8,  3, 4,  0,    9,     2,    3, 0x8020, FXTextFunc(FXFormatBaseNote), FXDefaultParamHandler);
FX_PARAM(p6,  "Times:",             u16, 8,  7, 6,  1,    32,    1,    2, 0x8022, FXTextFunc(FXFormatTimes), HandleDmodTimes);
FX_PARAM(p7,  "Input Trim:",        u16, 2,  6, 7,  0,    100,   100,  3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeInputTrim);
FX_PARAM(p8,  "Tap2 Position [%]:", u16, 9,  5, 7,  0,    100,   66,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap2Position);
FX_PARAM(p9,  "Tap3 Position [%]:", u16, 10, 4, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap3Position);
FX_PARAM(p10, "Tap1 Level:",        u16, 11, 3, 7,  0,    100,   75,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap1Level);
FX_PARAM(p11, "Pan:",               u16, 12, 2, 7,  0,    100,   50,   3, 0x8022, FXTextFunc(FXFormatTapePan), FXHandleTapeTap1Pan);
FX_PARAM(p12, "FB Amt:",            s16, 13, 1, 8,  -100, 100,   80,   3, 0x8022, FXTextFormat("%+d"),                FXHandleTapeTap1FBAmt);
FX_PARAM(p13, "Tap2 Level:",        u16, 14, 1, 7,  0,    100,   20,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap2Level);
FX_PARAM(p14, "Pan:",               u16, 15, 0, 7,  0,    100,   25,   3, 0x8022, FXTextFunc(FXFormatTapePan), FXHandleTapeTap2Pan);
FX_PARAM(p15, "FB Amt:",            s16, 15, 7, 8,  -100, 100,   15,   3, 0x8022, FXTextFormat("%+d"),                FXHandleTapeTap2FBAmt);
FX_PARAM(p16, "Tap3 Level:",        u16, 16, 7, 7,  0,    100,   20,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap3Level);
FX_PARAM(p17, "Pan:",               u16, 17, 6, 7,  0,    100,   75,   3, 0x8022, FXTextFunc(FXFormatTapePan), FXHandleTapeTap3Pan);
FX_PARAM(p18, "FB Amt:",            s16, 18, 5, 8,  -100, 100,   20,   3, 0x8022, FXTextFormat("%+d"),                FXHandleTapeTap3FBAmt);
FX_PARAM(p19, "Feedback:",          u16, 19, 5, 7,  0,    100,   35,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeFeedback);
FX_PARAM(p20, "Src:",               u16, 20, 4, 6,  0,    37,    10,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p21, "Amt:",               s16, 21, 2, 8,  -100, 100,   35,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p22, "High Damp [%]:",     u16, 22, 2, 7,  0,    100,   45,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeHighDamp);
FX_PARAM(p23, "Low Damp [%]:",      u16, 23, 1, 7,  0,    100,   25,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeLowDamp);
FX_PARAM(p24, "Saturation:",        u16, 24, 0, 7,  0,    100,   50,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeSaturation);
FX_PARAM(p25, "Wow Flutter [Hz]:",  u16, 24, 7, 7,  2,    100,   20,   3, 0x8022, FXTextFunc(FXFormatWowFreq), FXHandleTapeWowFreq);
FX_PARAM(p26, "Wow Flutter Depth:", u16, 25, 6, 7,  0,    100,   25,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeWowDepth);
FX_PARAM(p27, "Wet/Dry:",           u16, 0,  1, 7,  0,    100,   35,   3, 0x8022, FXTextFunc(FXFormatWetDry), FXHandleTapeWetDry);
FX_PARAM(p28, "Src:",               u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p29, "Amt:",               s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p30, "Time Over?",         u8,  26, 6, 1,  0,    1,     0,    0, 0x8020, FXTextFunc(FormatTimeOver), FXDefaultParamHandler);
FX_PARAM(p31, "Src:",               u8,  26, 5, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),                   FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26, &p27, &p28, &p29, &p30, &p31
};
// clang-format on
// clang-format off
constexpr int32_t kInitialWords[32] = {
    0x7fffffff, 0x40000000, 0x40000000, 0, 0, 0x7fffff, int32_t(0xff800100), 0x100000, 0x100000,
    0x100000, 0x20000000, 0x33333333, 0x33333, 0x1e0, 0, 0x6666, 0x7ffbb9, 0x400000, 0x600000,
    0x400000, 0x400000, 0x600000, 0x200000, 0x200000, 0x600000, 0x7f800000, 0, 0, 0, 0, 0, 0
};
// clang-format on

}  // namespace

FX_EFFECT(TapeEchoBPM, "Tape Echo BPM", kParams, kInitialWords, 27, FXTapeEchoSetup, Modulate,
          (FXLevelCoefsCallback<27, 1, 2>));
