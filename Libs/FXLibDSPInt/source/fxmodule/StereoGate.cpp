// "Stereo Gate" (effect type 5): a stereo gate with a trigger source, a
// side-chain peaking EQ and envelope routing from the input, the D-mod or an
// FX control input.
#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 7;
constexpr int32_t kWetWord = 14;
constexpr int32_t kEnvelopeSelect = 0;
constexpr int32_t kEnvelopeSource = 10;
constexpr int32_t kCtrlTrim = 11;
constexpr int32_t kThresholdStep = 21037570;

// Row 0 is the D-mod; the parameter's range 1..3 offers the other three.
const char* const kEnvelopeSelectNames[] = {"D-mod", "L/R Mix", "L Only", "R Only"};
void FormatEnvelopeSelect(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kEnvelopeSelectNames);
}

void FormatPolarity(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "+" : "-");
}

void FormatCutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatFreqHz(out, value * 20, context);
}

// Numbers up to 12 are kHz (thousandths from FXParseFixed3), from 20 on Hz;
// 1200 Hz and more must be typed in kHz. Anything else gives 0, refused by
// the range.
int32_t CutoffFromText(const char* text)
{
    const int64_t a = FXParseFixed3(text);
    if (a >= 0 && a <= 12000) return static_cast<int32_t>(a / 20);
    if (a >= 20000 && a <= 1199999) return static_cast<int32_t>(a / 20000);
    return 0;
}

constexpr FXSideBand kSideBand = {14, 15, 16, 32, 9, CutoffFromText};

// The detector input: select words 11, 9, 10 and 12 in one batch (row 0
// the D-mod); the FX control inputs on words 26 and 27.
// clang-format off
constexpr FXEnvelopeRouting kRouting = {
    kEnvelopeSource, kEnvelopeSelect, kCtrlTrim, {26, 27}, 1, {4, 0}, {11, 9, 10, 12},
    {0, 0, 0, 0},
    {
        {0, 0, 0, FXFullScale},  // "D-mod"
        {FXFullScale, 0, 0, 0},  // "L/R Mix"
        {0, FXFullScale, 0, 0},  // "L Only"
        {0, 0, FXFullScale, 0},  // "R Only"
    },
};
// clang-format on

int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 1, FXFullScale - kThresholdStep * args.value);
    return FXDefaultParamHandler(command, args);
}

// Samples at 48 kHz in words 22 and 24, one batch.
int32_t HandleDelay(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseScaled(args, 1000);
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t samples = args.value * FXSamplesPerMs;
        FXWriteBatches(*args.image, args.dspSlot, {{{22, samples}, {24, samples}}});
    }
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    // The trigger source opens the gate from the middle of its range up.
    if (args.source == FXGetParamValue(args.unit, 1))
        args.image->SetCoef(args.dspSlot, 13, args.value < 64 ? 0 : FXFullScale);
    FXModulateWet(args, {kWetDry, 8, 9, kWetWord, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXMarkAddressPair(image, dspSlot, 76, 79);
    FXMarkAddressPair(image, dspSlot, 77, 79);
    image.SetCoef(dspSlot, 18, FXSlotAddress(dspSlot, 0));
    image.SetCoef(dspSlot, 20, FXSlotAddress(dspSlot, 0x8000));
}

// clang-format off
//        name  label                     type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Envelope Select:",       u16,  4,   7,    2,    1,     3,    1,    1,  0x8020,  FXTextFunc(FormatEnvelopeSelect),    FXEnvelopeRoutingHandler<kRouting>);
FX_PARAM(p1,   "Src:",                   u16,  5,   1,    6,    0,     37,   1,    1,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p2,   "Polarity:",              u8,   5,   7,    1,    0,     1,    0,    1,  0x8020,  FXTextFunc(FormatPolarity),         (FXSwitchPairHandler<7, 8>));
FX_PARAM(p3,   "Threshold:",             u16,  6,   0,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  HandleThreshold);
FX_PARAM(p4,   "Attack:",                u16,  6,   7,    7,    1,     100,  10,   3,  0x8022,  FXTextFormat("%d"),                  (FXWordHandler<FXHandleAttack, 5>));
FX_PARAM(p5,   "Release:",               u16,  7,   6,    7,    1,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  (FXWordHandler<FXHandleRelease, 6>));
FX_PARAM(p6,   "Delay Time [msec]:",     u16,  8,   5,    7,    0,     100,  0,    3,  0x8022,  FXTextFormat("%d"),                  HandleDelay);
FX_PARAM(p7,   "Wet/Dry:",               u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),         FXWetQ31Handler<kWetWord>);
FX_PARAM(p8,   "Src:",                   u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p9,   "Amt:",                   s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p10,  "Envelope Source:",       s16,  3,   5,    3,    -1,    2,    0,    0,  0x8020,  FXTextFunc(FXFormatEnvelopeSource), FXEnvelopeRoutingHandler<kRouting>);
FX_PARAM(p11,  "FX Ctrl Trim:",          u16,  4,   0,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXEnvelopeRoutingHandler<kRouting>);
FX_PARAM(p12,  "Side PEQ Insert:",       u8,   9,   4,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),          (FXSwitchPairHandler<29, 28>));
FX_PARAM(p13,  "Trigger Monitor:",       u8,   9,   5,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),          (FXSwitchPairHandler<31, 30>));
FX_PARAM(p14,  "Side PEQ Cutoff [Hz]:",  u32,  9,   6,    10,   1,     600,  4,    5,  0x8026,  FXTextFunc(FormatCutoff),           FXSideBandHandler<kSideBand>);
FX_PARAM(p15,  "Q:",                     u16,  11,  0,    7,    0,     95,   45,   4,  0x8026,  FXTextFunc(FXFormatQ),              FXSideBandHandler<kSideBand>);
FX_PARAM(p16,  "Gain [dB]:",             s16,  11,  7,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),         FXSideBandHandler<kSideBand>);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
// The gate's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[43] = {};

}  // namespace

FX_EFFECT(StereoGate, "Stereo Gate", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
