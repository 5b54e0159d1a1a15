// "Stereo Limiter" (effect type 2): a stereo limiter with a side-chain
// peaking EQ and envelope routing from the input or an FX control input.
#include "Libs/FXLibDSPInt/FXDynamics.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Builds a limiter effect from a table of bit-packed parameters, whose handlers turn applied
// values into coefficient words for one DSP slot. Threshold and gain adjust each write a single
// word here, while the envelope settings share one routing table and the side-chain EQ settings
// share one band descriptor. Cutoff is stored as a step number, with one function turning steps
// into hertz and another turning typed text back into steps. A live controller can act on the gain
// adjust and wet words through the callback given to FX_EFFECT, which finds its parameters by
// their positions in kParams.
constexpr int32_t kWetDry = 13;
constexpr int32_t kWetWord = 10;
constexpr int32_t kGainAdjustWord = 9;
constexpr int32_t kEnvelopeSelect = 0;
constexpr int32_t kEnvelopeSource = 16;
constexpr int32_t kCtrlTrim = 17;

// The order must match the parameter values 0 to 3 and the rows of kRouting, since the same value
// picks both the text and the row.
const char* const kEnvelopeSelectNames[] = {"L/R Mix", "L Only", "R Only", "L/R Individually"};
void FormatEnvelopeSelect(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kEnvelopeSelectNames);
}

// Step 1..200: 20 Hz steps up to 1 kHz, 50 Hz up to 5 kHz, 100 Hz up to 12
// kHz.
int32_t CutoffHz(int32_t step)
{
    // The offsets make the three ranges join without a jump: step 50 gives 1000 Hz and 51 gives
    // 1050, step 130 gives 5000 and 131 gives 5100, and the last step, 200, gives 12000.
    return step <= 50 ? step * 20 : (step <= 130 ? (step - 30) * 50 : (step - 80) * 100);
}

void FormatCutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatFreqHz(out, CutoffHz(value), context);
}

// Typed numbers below 20 are kHz (thousandths of a kHz from FXParseFixed3),
// the others Hz; anything else gives 0, which the range refuses.
int32_t CutoffFromText(const char* text)
{
    const int64_t a = FXParseFixed3(text);
    // The first three ranges take kHz input and undo CutoffHz piece by piece. Typing 1.05 parses
    // to 1050, and (1050 + 1500) / 50 is step 51. Division truncates, so an entry between two
    // steps takes the lower one.
    if (a >= 20 && a <= 1000) return static_cast<int32_t>(a / 20);
    if (a >= 1001 && a <= 5000) return static_cast<int32_t>((a + 1500) / 50);
    // The result is not clamped here: typing 15 gives (15000 + 8000) / 100 = 230, above the
    // parameter's maximum of 200.
    if (a >= 5001 && a <= 19999) return static_cast<int32_t>((a + 8000) / 100);
    // From here the number was typed in hertz, so the divisors and offsets are a thousand times
    // larger. Typing 80 parses to 80000 and gives step 4, the default; typing 90 also gives 4.
    if (a >= 20000 && a <= 1000000) return static_cast<int32_t>(a / 20000);
    if (a >= 1000001 && a <= 5000000) return static_cast<int32_t>((a + 1500000) / 50000);
    if (a >= 5000001 && a <= 99999000) return static_cast<int32_t>((a + 8000000) / 100000);
    return 0;
}

// The first three numbers are the positions of cutoff, Q and gain in kParams. All three parameters
// use this one descriptor, so it must follow them if they move.
constexpr FXSideBand kSideBand = {10, 11, 12, 18, 8, CutoffFromText};

// The detector input: select words 3 and 2, then 28 and 29; the FX
// control inputs on words 30 and 31.
// clang-format off
constexpr FXEnvelopeRouting kRouting = {
    kEnvelopeSource, kEnvelopeSelect, kCtrlTrim, {30, 31}, 2, {2, 2}, {3, 2, 28, 29},
    {FXFullScale, 0, 0, 0},
    {
        {FXFullScale, 0, 0x40000000, 0x40000000},  // "L/R Mix"
        {FXFullScale, 0, FXFullScale, 0},          // "L Only"
        {FXFullScale, 0, 0, FXFullScale},          // "R Only"
        {0, FXFullScale, 0, 0},                    // "L/R Individually"
    },
};
// clang-format on

int32_t HandleThreshold(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 7, FXThresholdWord(args.value));
    // Parsing returns the converted text directly; the other commands, including an Apply that has
    // just written its word, go on to the default handler.
    if (command == FXCmdParseText) return FXThresholdFromText(args.text);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleGainAdjust(int32_t command, FXParamHandlerArgs& args)
{
    // This word is also the one named in the modulation callback at the end, so both must keep
    // using kGainAdjustWord.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kGainAdjustWord, FXGainAdjustWord(args.value));
    return FXDefaultParamHandler(command, args);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {60, 107});
}

// clang-format off
//        name  label                     type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Envelope Select:",       u16,  4,   6,    2,    0,     3,    0,    0,  0x8020,  FXTextFunc(FormatEnvelopeSelect),    FXEnvelopeRoutingHandler<kRouting>);
FX_PARAM(p1,   "Ratio:",                 u16,  5,   0,    8,    0,     131,  25,   4,  0x8026,  FXTextFunc(FXFormatRatio),          (FXWordHandler<FXHandleRatio, 8>));
// Seven signed bits are needed, because six would stop at -32 and the range goes down to -40.
FX_PARAM(p2,   "Threshold [dB]:",        s16,  6,   0,    7,    -40,   0,    -25,  2,  0x8022,  FXTextFormat("%d"),                  HandleThreshold);
FX_PARAM(p3,   "Attack:",                u16,  6,   7,    7,    1,     100,  20,   3,  0x8022,  FXTextFormat("%d"),                  (FXWordHandler<FXHandleAttack, 5>));
FX_PARAM(p4,   "Release:",               u16,  7,   6,    7,    1,     100,  50,   3,  0x8022,  FXTextFormat("%d"),                  (FXWordHandler<FXHandleRelease, 6>));
FX_PARAM(p5,   "Gain Adjust [dB]:",      s16,  11,  5,    7,    -39,   24,   5,    2,  0x8022,  FXTextFunc(FXFormatGainAdjust),     HandleGainAdjust);
FX_PARAM(p6,   "Src:",                   u16,  12,  4,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p7,   "Amt:",                   s16,  13,  2,    7,    -63,   63,   0,    2,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
FX_PARAM(p8,   "Side PEQ Insert:",       u8,   8,   5,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),          (FXSwitchPairHandler<15, 14>));
FX_PARAM(p9,   "Trigger Monitor:",       u8,   8,   6,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FXFormatOnOff),          (FXSwitchPairHandler<17, 16>));
// The minimum of 1 keeps 0 free as the result for text that CutoffFromText cannot convert.
FX_PARAM(p10,  "Side PEQ Cutoff [Hz]:",  u16,  8,   7,    8,    1,     200,  4,    5,  0x8026,  FXTextFunc(FormatCutoff),           FXSideBandHandler<kSideBand>);
FX_PARAM(p11,  "Q:",                     u16,  9,   7,    7,    0,     95,   45,   4,  0x8026,  FXTextFunc(FXFormatQ),              FXSideBandHandler<kSideBand>);
FX_PARAM(p12,  "Gain [dB]:",             s16,  10,  6,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),         FXSideBandHandler<kSideBand>);
FX_PARAM(p13,  "Wet/Dry:",               u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),         FXWetQ31Handler<kWetWord>);
FX_PARAM(p14,  "Src:",                   u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),      FXDefaultParamHandler);
FX_PARAM(p15,  "Amt:",                   s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// Source, select and trim share one handler and one routing table, which holds the positions of
// all three parameters.
FX_PARAM(p16,  "Envelope Source:",       u16,  3,   5,    2,    0,     2,    0,    0,  0x8020,  FXTextFunc(FXFormatEnvelopeSource), FXEnvelopeRoutingHandler<kRouting>);
FX_PARAM(p17,  "FX Ctrl Trim:",          u16,  3,   7,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXEnvelopeRoutingHandler<kRouting>);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17};
// The limiter's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[32] = {};

}  // namespace

// The first three numbers are the gain's Src, the gain itself and its Amt, in that order, while
// the wet group starts with the parameter and then gives Src and Amt. Mixing up the two orders
// would still compile, since they are plain integers.
FX_EFFECT(StereoLimiter, "Stereo Limiter", kParams, kInitialWords, kWetDry, Setup,
          (FXGainAndWetModulationCallback<6, 5, 7, kGainAdjustWord, kWetDry, 14, 15, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
