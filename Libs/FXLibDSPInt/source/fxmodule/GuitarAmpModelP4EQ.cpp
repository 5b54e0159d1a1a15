// "GuitarAmp + P4EQ" (effect type 158): the table-driven guitar amp model
// followed by a four-band parametric EQ that can be switched out.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/source/fxmodule/GuitarAmpModel_common.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kPostThruWord = 110;
constexpr int32_t kPostOnWord = 111;

// One EQ band: its parameters, first word, frequency grid and output shift
// (0: chosen from the centre frequency base + 100 x step).
struct Band {
    int32_t cutoff;
    int32_t q;
    int32_t gain;
    int32_t firstWord;
    int32_t grid;
    int32_t shift;
    int32_t shiftBaseHz;
    int32_t tenWords;
    int32_t (*cutoffFromText)(const char* text);
};
constexpr Band kBand1 = {12, 13, 14, 61, 0, 1, 0, 1, FXBand1CutoffFromText};
constexpr Band kBand2 = {15, 16, 17, 71, 1, 3, 0, 1, FXBand2CutoffFromText};
constexpr Band kBand3 = {18, 19, 20, 81, 2, 0, 300, 0, FXBand3CutoffFromText};
constexpr Band kBand4 = {21, 22, 23, 86, 3, 0, 500, 0, FXBand4CutoffFromText};

// The cutoff writes its band always; Q and gain only outside loading (the
// cutoff, applied before them, wrote the band with their values). Q x 10 =
// Q + 5, the gain in half decibels.
int32_t HandleBand(int32_t command, FXParamHandlerArgs& args, const Band& band)
{
    if (command == FXCmdParseText) {
        if (args.param == band.cutoff) return band.cutoffFromText(args.text);
        if (args.param == band.q) return FXParseQStep(args);
    }
    if (command == FXCmdApply && args.image != nullptr &&
        (args.param == band.cutoff || args.loading == 0)) {
        const int32_t step = FXCurrentValue(args, band.cutoff);
        const int32_t shift =
            band.shift != 0 ? band.shift : FXPEQBandType(100 * step + band.shiftBaseHz);
        FXWritePEQBandCoefs(*args.image, args.dspSlot, band.firstWord, step, band.grid,
                            FXCurrentValue(args, band.q) + 5, 2 * FXCurrentValue(args, band.gain),
                            shift, band.tenWords);
    }
    return FXDefaultParamHandler(command, args);
}

template <const Band& B>
int32_t BandHandler(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, B);
}

int32_t HandleAmpType(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleAmpType(command, args, 108, 109);
}

// On: the EQ's output (word 111); "Thru": the path around it (word 110).
int32_t HandlePostP4EQ(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        args.image->SetCoef(args.dspSlot, kPostThruWord, args.value == 1 ? 0 : FXFullScale);
        args.image->SetCoef(args.dspSlot, kPostOnWord, args.value == 1 ? FXFullScale : 0);
    }
    return FXDefaultParamHandler(command, args);
}

void FXFormatPostP4EQ(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Thru" : "On");
}

// clang-format off
//        name  label                  type  byte shift width min    max   def   len flags    text                             handler
FX_PARAM(p3,   "Amp Type:",           u16,  3,   5,    4,    0,     15,   3,    2,  0x8020,  FXTextFunc(FXFormatAmpType),     HandleAmpType);
FX_PARAM(p12,  "Band1 Cutoff [Hz]:",  u16,  11,  1,    7,    0,     98,   2,    4,  0x8026,  FXTextFunc(FXFormatBand1Cutoff), BandHandler<kBand1>);
FX_PARAM(p13,  "Q:",                  u16,  12,  0,    7,    0,     95,   0,    4,  0x8026,  FXTextFunc(FXFormatQ),           BandHandler<kBand1>);
FX_PARAM(p14,  "Gain [dB]:",          s16,  12,  7,    6,    -18,   18,   12,   2,  0x8022,  FXTextFormat("%+d"),             BandHandler<kBand1>);
FX_PARAM(p15,  "Band2 Cutoff [Hz]:",  u16,  13,  5,    9,    0,     495,  95,   5,  0x8026,  FXTextFunc(FXFormatBand2Cutoff), BandHandler<kBand2>);
FX_PARAM(p16,  "Q:",                  u16,  14,  6,    7,    0,     95,   20,   4,  0x8026,  FXTextFunc(FXFormatQ),           BandHandler<kBand2>);
FX_PARAM(p17,  "Gain [dB]:",          s16,  15,  5,    6,    -18,   18,   0,    2,  0x8022,  FXTextFormat("%+d"),             BandHandler<kBand2>);
FX_PARAM(p18,  "Band3 Cutoff [Hz]:",  u16,  16,  3,    7,    0,     97,   31,   5,  0x8026,  FXTextFunc(FXFormatBand3Cutoff), BandHandler<kBand3>);
FX_PARAM(p19,  "Q:",                  u16,  17,  2,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),           BandHandler<kBand3>);
FX_PARAM(p20,  "Gain [dB]:",          s16,  18,  1,    6,    -18,   18,   3,    2,  0x8022,  FXTextFormat("%+d"),             BandHandler<kBand3>);
FX_PARAM(p21,  "Band4 Cutoff [Hz]:",  u16,  18,  7,    8,    0,     195,  105,  5,  0x8026,  FXTextFunc(FXFormatBand4Cutoff), BandHandler<kBand4>);
FX_PARAM(p22,  "Q:",                  u16,  19,  7,    7,    0,     95,   45,   4,  0x8026,  FXTextFunc(FXFormatQ),           BandHandler<kBand4>);
FX_PARAM(p23,  "Gain [dB]:",          s16,  20,  6,    6,    -18,   18,   -13,  2,  0x8022,  FXTextFormat("%+d"),             BandHandler<kBand4>);
FX_PARAM(p24,  "Post P4EQ:",          u8,   21,  4,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FXFormatPostP4EQ),      HandlePostP4EQ);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &FXGuitarAmpModelParam0, &FXGuitarAmpModelParam1, &FXGuitarAmpModelParam2, &p3,
    &FXGuitarAmpModelParam4, &FXGuitarAmpModelParam5, &FXGuitarAmpModelParam6,
    &FXGuitarAmpModelParam7, &FXGuitarAmpModelParam8, &FXGuitarAmpModelParam9,
    &FXGuitarAmpModelParam10, &FXGuitarAmpModelParam11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19, &p20, &p21, &p22, &p23, &p24
};
// clang-format on
// Words 100 (wet), 101 (volume) and 111 (EQ on) start as the DSP program
// has them; the rest is the program's own data.
constexpr auto kInitialWords = FXSparseWords<112>({{100, 0x7fffffff}, {111, 0x7fffffff}});

}  // namespace

FX_EFFECT(GuitarAmpModelP4EQ, "GuitarAmp + P4EQ", kParams, kInitialWords, 0, FXSetupGuitarAmpModel,
          FXModulateGuitarAmpModel, FXWriteGuitarAmpModelLevel);
