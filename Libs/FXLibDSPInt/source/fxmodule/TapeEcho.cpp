// "Tape Echo", effect type 61: a three-head tape echo on the tape echo core,
// its tap 1 delay in milliseconds, moved by a D-mod source.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXTapeEcho.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kDelay = 1;
constexpr int32_t kDelaySource = 2;
constexpr int32_t kDelayAmount = 3;
constexpr int32_t kDelayWord = 15;
// The tape memory: tap 1 moved by its source stays within it.
constexpr int64_t kDelayMax = 261663;

int32_t HandleDelay(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDelayWord, args.value * 48);
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    if (args.source == param(kDelaySource)) {
        const int64_t samples =
            int64_t{param(kDelayAmount)} * args.value * 48 / 127 + int64_t{param(kDelay)} * 48;
        image.SetCoef(args.dspSlot, kDelayWord,
                      static_cast<int32_t>(std::clamp<int64_t>(samples, 0, kDelayMax)));
    }
    if (args.source == param(17))
        FXModulateTapeEchoB(image, args.dspSlot, args.unit, 16, 18, args.value);
    if (args.source == param(25))
        FXModulateTapeEchoA(image, args.dspSlot, args.unit, 24, 26, args.value);
}

// clang-format off
//       name label                  type byte shift width min    max   def    len flags   text                                handler
FX_PARAM(p0,  "Pre Tone:",           u16, 3,  5, 7,  0,     100,  50,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapePreTone);
FX_PARAM(p1,  "Delay(Tap1) [msec]:", u32, 4,  4, 12, 0,     2700, 1200,  4, 0x8022, FXTextFormat("%d"), HandleDelay);
FX_PARAM(p2,  "Src:",                u16, 6,  0, 6,  0,     37,   9,     0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p3,  "Amt:",                s32, 6,  6, 13, -2700, 2700, -1050, 4, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p4,  "Input Trim:",         u16, 2,  6, 7,  0,     100,  100,   3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeInputTrim);
FX_PARAM(p5,  "Tap2 Position [%]:",  u16, 8,  3, 7,  0,     100,  66,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap2Position);
FX_PARAM(p6,  "Tap3 Position [%]:",  u16, 9,  2, 7,  0,     100,  50,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap3Position);
FX_PARAM(p7,  "Tap1 Level:",         u16, 10, 1, 7,  0,     100,  75,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap1Level);
FX_PARAM(p8,  "Pan:",                u16, 11, 0, 7,  0,     100,  50,    3, 0x8022, FXTextFunc(FXFormatTapePan), FXHandleTapeTap1Pan);
FX_PARAM(p9,  "FB Amt:",             s16, 11, 7, 8,  -100,  100,  80,    3, 0x8022, FXTextFormat("%+d"),                FXHandleTapeTap1FBAmt);
FX_PARAM(p10, "Tap2 Level:",         u16, 12, 7, 7,  0,     100,  20,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap2Level);
FX_PARAM(p11, "Pan:",                u16, 13, 6, 7,  0,     100,  25,    3, 0x8022, FXTextFunc(FXFormatTapePan), FXHandleTapeTap2Pan);
FX_PARAM(p12, "FB Amt:",             s16, 14, 5, 8,  -100,  100,  15,    3, 0x8022, FXTextFormat("%+d"),                FXHandleTapeTap2FBAmt);
FX_PARAM(p13, "Tap3 Level:",         u16, 15, 5, 7,  0,     100,  20,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeTap3Level);
FX_PARAM(p14, "Pan:",                u16, 16, 4, 7,  0,     100,  75,    3, 0x8022, FXTextFunc(FXFormatTapePan), FXHandleTapeTap3Pan);
FX_PARAM(p15, "FB Amt:",             s16, 17, 3, 8,  -100,  100,  20,    3, 0x8022, FXTextFormat("%+d"),                FXHandleTapeTap3FBAmt);
FX_PARAM(p16, "Feedback:",           u16, 18, 3, 7,  0,     100,  35,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeFeedback);
FX_PARAM(p17, "Src:",                u16, 19, 2, 6,  0,     37,   10,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p18, "Amt:",                s16, 20, 0, 8,  -100,  100,  35,    3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p19, "High Damp [%]:",      u16, 21, 0, 7,  0,     100,  45,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeHighDamp);
FX_PARAM(p20, "Low Damp [%]:",       u16, 21, 7, 7,  0,     100,  25,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeLowDamp);
FX_PARAM(p21, "Saturation:",         u16, 22, 6, 7,  0,     100,  50,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeSaturation);
FX_PARAM(p22, "Wow Flutter [Hz]:",   u16, 23, 5, 7,  2,     100,  20,    3, 0x8026, FXTextFunc(FXFormatWowFreq), FXHandleTapeWowFreq);
FX_PARAM(p23, "Wow Flutter Depth:",  u16, 24, 4, 7,  0,     100,  25,    3, 0x8022, FXTextFormat("%d"),                 FXHandleTapeWowDepth);
FX_PARAM(p24, "Wet/Dry:",            u16, 0,  1, 7,  0,     100,  35,    3, 0x8022, FXTextFunc(FXFormatWetDry), FXHandleTapeWetDry);
FX_PARAM(p25, "Src:",                u16, 1,  0, 6,  0,     37,   0,     0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p26, "Amt:",                s16, 1,  6, 8,  -100,  100,  0,     3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25, &p26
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

FX_EFFECT(TapeEcho, "Tape Echo", kParams, kInitialWords, 24, FXTapeEchoSetup, Modulate,
          (FXLevelCoefsCallback<24, 1, 2>));
