// "St. Env. Tremolo", effect type 45: a tremolo that follows the input
// envelope.
#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

const char* const kWaveforms[] = {"Triangle", "Sine", "Vintage"};

void FormatWaveform(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kWaveforms);
}

// Words 0-2, one per waveform.
int32_t HandleWaveform(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteOneHotWords(*args.image, args.dspSlot, 0, 3, args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLfoPhase(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLfoPhase(command, args, 4, 10);
}

// The envelope's reach on the LFO rate: the rate of twice the step's
// frequency, with the step's sign.
int32_t HandleEnvelopeRate(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXLfoFreqToIndex(FXParseFixed3(args.text)) / 2;
    if (command != FXCmdApply) return FXDefaultParamHandler(command, args);
    if (args.image != nullptr) {
        const int32_t f = FXLfoIndexToFreq(2 * (args.value < 0 ? -args.value : args.value));
        args.image->SetCoef(args.dspSlot, 6, FXCalcRateCoef(args.value < 0 ? -f : f));
    }
    return 0;
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {97, 105});
}

//       name label                   type byte shift width min   max  def  len flags   text                                handler
// clang-format off
FX_PARAM(p0,  "Envelope Sens:",       u16, 3,  5, 7, 0,    100, 100, 3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<9>);
FX_PARAM(p1,  "Envelope Shape:",      s16, 4,  4, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<10>);
FX_PARAM(p2,  "LFO Waveform:",        u16, 5,  4, 2, 0,    2,   0,   0, 0x8020, FXTextFunc(FormatWaveform), HandleWaveform);
FX_PARAM(p3,  "LFO Shape:",           s16, 5,  6, 8, -100, 100, -50, 3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<3>);
FX_PARAM(p4,  "LFO Phase [degree]:",  s16, 6,  6, 6, -18,  18,  0,   3, 0x8022, FXTextFunc(FXFormatDegrees), HandleLfoPhase);
FX_PARAM(p5,  "LFO Frequency [Hz]:",  u16, 7,  4, 8, 1,    230, 190, 5, 0x8026, FXTextFunc(FXFormatLfoFreq), (FXWordHandler<FXHandleLfoFreq, 5>));
FX_PARAM(p6,  "Envelope Amount[Hz]:", s16, 8,  4, 8, -115, 115, -85, 5, 0x8026, FXTextFunc(FXFormatLfoAmount), HandleEnvelopeRate);
FX_PARAM(p7,  "Depth:",               u16, 9,  4, 7, 0,    100, 60,  3, 0x8022, FXTextFormat("%d"), FXPercentQ31Handler<7>);
FX_PARAM(p8,  "Envelope Amount:",     s16, 10, 3, 8, -100, 100, 30,  3, 0x8022, FXTextFormat("%+d"), FXPercentQ31Handler<8>);
FX_PARAM(p9,  "Wet/Dry:",             u16, 0,  1, 7, 0,    100, 100, 3, 0x8022, FXTextFunc(FXFormatWetDry), FXWetQ31Handler<11>);
FX_PARAM(p10, "Src:",                 u16, 1,  0, 6, 0,    37,  0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p11, "Amt:",                 s16, 1,  6, 8, -100, 100, 0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4,  &p5,
                                          &p6, &p7, &p8, &p9, &p10, &p11};
constexpr int32_t kInitialWords[19] = {};  // the DSP program's own values

}  // namespace

FX_EFFECT(StereoEnvTremolo, "St. Env. Tremolo", kParams, kInitialWords, 9, Setup,
          (FXWetModulationCallback<9, 10, 11, 11>), (FXWetLevelCallback<9, 11>));
