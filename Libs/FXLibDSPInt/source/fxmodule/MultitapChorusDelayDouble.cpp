// "Multitap Cho/Delay", effect type 161: six chorus taps placed in the
// stereo field by one of four panning presets and switched by a status
// each. Tap words follow the positions Tap6, Tap1, Tap3, Tap5, Tap2, Tap4.
#include <cstdint>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXMultitapTaps.h"
#include "Libs/FXLibDSPInt/FXMultitapChorus.h"

namespace {

const char* const kStatusNames[] = {"Always On", "Always Off", "On->Off(dm)", "Off->On(dm)"};
// Words A and B of a status.
constexpr int32_t kStatusWords[4][2] = {
    {FXFullScale, 0},
    {0, 0},
    {FXFullScale, INT32_MIN + 1},
    {0, FXFullScale},
};

void FormatStatus(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kStatusNames);
}

template <int32_t WordA, int32_t WordB>
int32_t HandleStatus(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr && args.value >= 0 && args.value < 4) {
        args.image->SetCoef(args.dspSlot, WordA, kStatusWords[args.value][0]);
        args.image->SetCoef(args.dspSlot, WordB, kStatusWords[args.value][1]);
    }
    return FXDefaultParamHandler(command, args);
}

// The preset names keep their blanks: they draw the taps' places between L
// and R.
const char* const kPresetNames[] = {"1 : L 1 2 3 4 5 6 R", "2 : L 135     246 R",
                                    "3 : L 1 3 5 2 4 6 R", "4 : L 1 4 5 6 3 2 R"};

void FormatPanningPreset(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kPresetNames);
}

constexpr int32_t F = FXFullScale24;
// Left and right gains of the tap positions Tap6, Tap1, Tap3, Tap5, Tap2,
// Tap4 per preset.
// clang-format off
constexpr int32_t kPanning[4][6][2] = {
    {{0, F}, {F, 0}, {0x4ccccc, 0x333333}, {0x199999, 0x666666}, {0x666666, 0x199999},
     {0x333333, 0x4ccccc}},
    {{0, F}, {F, 0}, {F, 0}, {F, 0}, {0, F}, {0, F}},
    {{0, F}, {F, 0}, {0x666666, 0x199999}, {0x4ccccc, 0x333333}, {0x333333, 0x4ccccc},
     {0x199999, 0x666666}},
    {{0x333333, 0x4ccccc}, {F, 0}, {0x199999, 0x666666}, {0x4ccccc, 0x333333}, {0, F},
     {0x666666, 0x199999}},
};
// clang-format on

// Words 20-25 (left) and 26-31 (right) in one batch.
int32_t HandlePanningPreset(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000 - 1;
    if (command == FXCmdApply && args.image != nullptr && args.value >= 0 && args.value < 4) {
        FXCoefBatch batch(*args.image);
        for (int32_t i = 0; i < 6; ++i) {
            args.image->SetCoef(args.dspSlot, 20 + i, kPanning[args.value][i][0]);
            args.image->SetCoef(args.dspSlot, 26 + i, kPanning[args.value][i][1]);
        }
    }
    return FXDefaultParamHandler(command, args);
}

// The status modulation (word 51), the feedback pair (negative levels
// kept) and the wet/dry pair.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, 25)) {
        // A bipolar source reaches -128: the word saturates at the bottom as
        // it does at the top.
        const double w = args.value * 2147483647.0 / 127;
        args.image->SetCoef(args.dspSlot, 51,
                            w >= 2147483647.0    ? FXFullScale
                            : w <= -2147483648.0 ? INT32_MIN
                                                 : static_cast<int32_t>(w));
    }
    FXModulateWet(args, {22, 25, 23, 32, -1, true});
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, 1, 2, 3, 33, 34,
                     false);
}

// For DSP slots 5 and 6 the low 16 bits of words 40 and 44 are lowered by
// 1024 (the Status handlers write these words again when the parameters
// are applied).
void Setup(FXCoefImage& image, int16_t dspSlot)
{
    image.SetCoef(dspSlot, 1, FXSlotAddress(dspSlot, 0));
    if (!FXIsLoweredSlot(dspSlot)) return;
    for (int32_t word : {40, 44}) {
        const auto w = static_cast<uint32_t>(image.coef[word]);
        const uint32_t low = (w - FXLoweredSlotStep) & 0xffffu;
        image.SetCoef(dspSlot, word, static_cast<int32_t>((w & 0xffff0000u) | low));
    }
}

//       name label                  type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "LFO Frequency [Hz]:", u16, 3,  5, 6, 1,    63,  42,  5, 0x8026, FXTextFunc(FXFormatChorusLfoFreq), FXHandleChorusLfoFreq);
FX_PARAM(p1,  "Wet/Dry:",            u16, 0,  1, 7, 0,    100, 50,  3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, 33, 34>));
FX_PARAM(p2,  "Src:",                u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p3,  "Amt:",                s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p4,  "Tap6(300) [msec]:",   u16, 14, 3, 9, 0,    290, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<8>);
FX_PARAM(p5,  "Tap1(000) [msec]:",   u16, 4,  3, 9, 0,    290, 130, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<9>);
FX_PARAM(p6,  "Tap3(060) [msec]:",   u16, 8,  3, 9, 0,    290, 30,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<10>);
FX_PARAM(p7,  "Tap5(120) [msec]:",   u16, 12, 3, 9, 0,    290, 20,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<11>);
FX_PARAM(p8,  "Tap2(180) [msec]:",   u16, 6,  3, 9, 0,    290, 120, 4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<12>);
FX_PARAM(p9,  "Tap4(240) [msec]:",   u16, 10, 3, 9, 0,    290, 30,  4, 0x8022, FXTextFunc(FXFormatTapTime), FXTapTimeHandler<13>);
FX_PARAM(p10, "Depth:",              u16, 15, 4, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<14>);
FX_PARAM(p11, "Depth:",              u16, 5,  4, 5, 0,    30,  0,   2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<15>);
FX_PARAM(p12, "Depth:",              u16, 9,  4, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<16>);
FX_PARAM(p13, "Depth:",              u32, 13, 4, 5, 0,    30,  10,  2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<17>);
FX_PARAM(p14, "Depth:",              u32, 7,  4, 5, 0,    30,  0,   2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<18>);
FX_PARAM(p15, "Depth:",              u16, 11, 4, 5, 0,    30,  15,  2, 0x8022, FXTextFormat("%d"), FXTapDepthHandler<19>);
FX_PARAM(p16, "Status:",             u16, 16, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FormatStatus), (HandleStatus<39, 45>));
FX_PARAM(p17, "Status:",             u16, 6,  1, 2, 0,    3,   3,   0, 0x8020, FXTextFunc(FormatStatus), (HandleStatus<40, 46>));
FX_PARAM(p18, "Status:",             u16, 10, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FormatStatus), (HandleStatus<41, 47>));
FX_PARAM(p19, "Status:",             u16, 14, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FormatStatus), (HandleStatus<42, 48>));
FX_PARAM(p20, "Status:",             u16, 8,  1, 2, 0,    3,   3,   0, 0x8020, FXTextFunc(FormatStatus), (HandleStatus<43, 49>));
FX_PARAM(p21, "Status:",             u16, 12, 1, 2, 0,    3,   0,   0, 0x8020, FXTextFunc(FormatStatus), (HandleStatus<44, 50>));
FX_PARAM(p22, "Tap1 Feedback:",      s16, 16, 5, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<32>);
FX_PARAM(p23, "Amt:",                s16, 18, 3, 8, -100, 100, 25,  3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p24, "Panning Preset:",     u16, 16, 3, 2, 0,    3,   3,   1, 0x8022, FXTextFunc(FormatPanningPreset), HandlePanningPreset);
FX_PARAM(p25, "Src:",                u16, 17, 5, 6, 0,    37,  10,  0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16,
    &p17, &p18, &p19, &p20, &p21, &p22, &p23, &p24, &p25
};
// clang-format on
constexpr int32_t kInitialWords[52] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(MultitapChorusDelayDouble, "Multitap Cho/Delay", kParams, kInitialWords, 1, Setup,
          Modulate, (FXLevelCoefsCallback<1, 33, 34>));
