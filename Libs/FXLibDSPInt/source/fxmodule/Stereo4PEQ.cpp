// "St.Parametric4EQ" (effect type 6): four-band parametric EQ with a dynamic
// gain on band 2.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Turns twenty parameters into the coefficient words of a four-band equaliser for one DSP slot.
// The parameters of a band share one handler, which goes through HandleBand to that band's write
// function, and this recomputes the whole band from its current values. Bands 3 and 4 also keep a
// type number in a word of their own. Modulation leaves the band coefficients alone: it moves the
// dynamic word of band 2 and the wet level.
constexpr int32_t kWetDry = 17;
constexpr int32_t kWetWord = 1;
constexpr int32_t kTrimWord = 0;
constexpr int32_t kBand3TypeWord = 44;
constexpr int32_t kBand4TypeWord = 45;
constexpr int32_t kDynamicWord = 46;
constexpr int32_t kShelfHighNumber = 4;  // band 4's number when shelving

// Each band's parameters (type -1: the band has none) and the handler rule:
// the parameter named `always` writes the band even while the effect loads,
// the others only outside loading.
struct BandParams {
    int32_t type;
    int32_t cutoff;
    int32_t q;
    int32_t gain;
    // One write covers the whole band, so a single parameter per band is enough during loading;
    // the others would repeat the same work.
    int32_t always;
    // Each band has its own parser because the cutoff steps run over different ranges, such as
    // 0-98 for band 1 and 0-995 for band 2.
    int32_t (*cutoffFromText)(const char* text);
};
constexpr BandParams kBand1 = {1, 5, 6, 7, 1, FXBand1CutoffFromText};
constexpr BandParams kBand2 = {-1, 8, 9, 10, 8, FXBand2CutoffFromText};
constexpr BandParams kBand3 = {-1, 11, 12, 13, 11, FXBand3CutoffFromText};
constexpr BandParams kBand4 = {2, 14, 15, 16, 2, FXBand4CutoffFromText};
// Kept outside BandParams because band 2 alone has it; HandleBand reaches it through its
// fall-through cases.
constexpr int32_t kDynamicAmount = 4;

// The current values, the changed parameter's new value in its place.
struct Values {
    // A reference, so a Values object must not outlive the handler call it was built in.
    const FXParamHandlerArgs& args;
    int32_t operator()(int32_t param) const { return FXCurrentValue(args, param); }
};

void WriteBand1(FXCoefImage& image, int16_t slot, const Values& v)
{
    // The shelf takes no Q, so parameter 6 has no effect on the sound while the type is 1. For
    // peaking, the stored Q 0-95 is passed as 5-100.
    if (v(kBand1.type) == 1)
        FXWrite4PEQLowBandCoefs(image, slot, v(kBand1.cutoff), v(kBand1.gain));
    else
        FXWritePEQBandCoefs(image, slot, 2, v(kBand1.cutoff), 0, v(kBand1.q) + 5, v(kBand1.gain), 1,
                            1);
}

// The DSP moves between the gain and the gain plus the dynamic amount by
// the value in word 46.
void WriteBand2(FXCoefImage& image, int16_t slot, const Values& v)
{
    // The limit applies to the sum, in half-dB steps: gain 30 with amount 20 gives 50 and is cut
    // to 36, so the dynamic end never passes 18 dB either way.
    const int32_t gain = v(kBand2.gain);
    FXWrite4PEQMidBandCoefs(image, slot, v(kBand2.cutoff), v(kBand2.q), gain,
                            std::clamp(gain + v(kDynamicAmount), -36, 36));
}

void WriteBand3(FXCoefImage& image, int16_t slot, const Values& v)
{
    const int32_t c = v(kBand3.cutoff);
    // The type follows from the cutoff, where step c stands for (c + 3) * 100 Hz: 0 is 300, the
    // default 60 is 6300 and 97 is 10000. Moving the cutoff can therefore change the number in
    // word 44 as well as the coefficients.
    const int32_t type = FXPEQBandType((c + 3) * 100);
    FXWriteNumberedBand(image, slot, kBand3TypeWord, type, [&] {
        FXWritePEQBandCoefs(image, slot, 32, c, 2, v(kBand3.q) + 5, v(kBand3.gain), type, 0);
    });
}

void WriteBand4(FXCoefImage& image, int16_t slot, const Values& v)
{
    const int32_t c = v(kBand4.cutoff);
    // The shelf has one fixed number, while peaking takes its number from the cutoff, here (c + 5)
    // * 100: 0 is 500 and 195 is 20000. Both paths go through FXWriteNumberedBand so that word 45
    // matches the coefficients in use.
    if (v(kBand4.type) == 1) {
        FXWriteNumberedBand(image, slot, kBand4TypeWord, kShelfHighNumber,
                            [&] { FXWrite4PEQHighBandCoefs(image, slot, c, v(kBand4.gain)); });
    } else {
        const int32_t type = FXPEQBandType((c + 5) * 100);
        FXWriteNumberedBand(image, slot, kBand4TypeWord, type, [&] {
            FXWritePEQBandCoefs(image, slot, 37, c, 3, v(kBand4.q) + 5, v(kBand4.gain), type, 0);
        });
    }
}

// Text parsing returns at once, without the default handler; an apply writes the band first and
// then goes on to it. Values already supplies the new value, so the write does not depend on that
// order.
int32_t HandleBand(int32_t command, FXParamHandlerArgs& args, const BandParams& band,
                   void (*write)(FXCoefImage&, int16_t, const Values&))
{
    // The type parameter is left to the default handler. Bands 2 and 3 have type -1, which matches
    // no parameter, so all of theirs are parsed here.
    if (command == FXCmdParseText && args.param != band.type) {
        if (args.param == band.cutoff) return band.cutoffFromText(args.text);
        if (args.param == band.q) return FXParseQStep(args);
        return FXParseHalfDB(args);  // the gains and the dynamic amount
    }
    // For band 1, parameter 1 writes at any time, while 5, 6 and 7 write once loading is over.
    if (command == FXCmdApply && args.image != nullptr &&
        (args.param == band.always || args.loading == 0))
        write(*args.image, args.dspSlot, Values{args});
    return FXDefaultParamHandler(command, args);
}

// Gives each band a plain function with the handler signature. Band is a reference argument, so
// the BandParams constants must stay at namespace scope.
template <const BandParams& Band, void (*Write)(FXCoefImage&, int16_t, const Values&)>
int32_t BandHandler(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, Band, Write);
}

void FormatBand1Type(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Peaking" : "Shelving-Low");
}

void FormatBand4Type(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Peaking" : "Shelving-High");
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, 3)) {
        // Source value 127 gives FXFullScale and 64 about half of it. The product needs 64 bits,
        // and the clamp turns negative source values into 0, which leaves band 2 at its set gain.
        const int64_t d = int64_t{args.value} * FXFullScale / 127;
        args.image->SetCoef(args.dspSlot, kDynamicWord,
                            static_cast<int32_t>(std::clamp<int64_t>(d, 0, FXFullScale)));
    }
    FXModulateWet(args, {kWetDry, 18, 19, kWetWord, -1, false});
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {55, 106});
}

// clang-format off
//        name  label                       type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Trim:",                    u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<kTrimWord>);
FX_PARAM(p1,   "Band1 Type:",              u8,   3,   5,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FormatBand1Type),  (BandHandler<kBand1, WriteBand1>));
FX_PARAM(p2,   "Band4 Type:",              u8,   3,   6,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FormatBand4Type),  (BandHandler<kBand4, WriteBand4>));
FX_PARAM(p3,   "Band2 Dynamic Gain Src:",  u16,  9,   4,    6,    0,     37,   6,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
// Uses band 2's handler because the amount is built into that band's second gain, so a change must
// recompute the band.
FX_PARAM(p4,   "Amt [dB]:",                s16,  10,  2,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  (BandHandler<kBand2, WriteBand2>));
FX_PARAM(p5,   "Band1 Cutoff [Hz]:",       u16,  3,   7,    7,    0,     98,   6,    4,  0x8026,  FXTextFunc(FXFormatBand1Cutoff),  (BandHandler<kBand1, WriteBand1>));
FX_PARAM(p6,   "Q:",                       u16,  4,   6,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  (BandHandler<kBand1, WriteBand1>));
FX_PARAM(p7,   "Gain [dB]:",               s16,  5,   5,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  (BandHandler<kBand1, WriteBand1>));
// The 996 cutoff steps need 10 bits. The fields are packed end to end, this one ending where p9
// begins, so widening it would overlap its neighbour.
FX_PARAM(p8,   "Band2 Cutoff [Hz]:",       u16,  6,   4,    10,   0,     995,  95,   5,  0x8026,  FXTextFunc(FXFormatBand2Cutoff),  (BandHandler<kBand2, WriteBand2>));
FX_PARAM(p9,   "Q:",                       u16,  7,   6,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  (BandHandler<kBand2, WriteBand2>));
FX_PARAM(p10,  "Gain [dB]:",               s16,  8,   5,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  (BandHandler<kBand2, WriteBand2>));
FX_PARAM(p11,  "Band3 Cutoff [Hz]:",       u16,  11,  1,    7,    0,     97,   60,   5,  0x8026,  FXTextFunc(FXFormatBand3Cutoff),  (BandHandler<kBand3, WriteBand3>));
FX_PARAM(p12,  "Q:",                       u16,  12,  0,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  (BandHandler<kBand3, WriteBand3>));
FX_PARAM(p13,  "Gain [dB]:",               s16,  12,  7,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  (BandHandler<kBand3, WriteBand3>));
FX_PARAM(p14,  "Band4 Cutoff [Hz]:",       u16,  13,  6,    8,    0,     195,  95,   5,  0x8026,  FXTextFunc(FXFormatBand4Cutoff),  (BandHandler<kBand4, WriteBand4>));
FX_PARAM(p15,  "Q:",                       u16,  14,  6,    7,    0,     95,   5,    4,  0x8026,  FXTextFunc(FXFormatQ),  (BandHandler<kBand4, WriteBand4>));
FX_PARAM(p16,  "Gain [dB]:",               s16,  15,  5,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatHalfDB),  (BandHandler<kBand4, WriteBand4>));
// The wet level is a single word here, with no dry word beside it; Modulate and the level callback
// write the same one.
FX_PARAM(p17,  "Wet/Dry:",                 u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXWetQ31Handler<kWetWord>);
FX_PARAM(p18,  "Src:",                     u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p19,  "Amt:",                     s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on

// clang-format off
constexpr const FXParamDesc* kParams[] = {
    &p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18,
    &p19
};
// clang-format on
// The parametric EQ's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[50] = {};

}  // namespace

FX_EFFECT(Stereo4PEQ, "St.Parametric4EQ", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXWetLevelCallback<kWetDry, kWetWord>));
