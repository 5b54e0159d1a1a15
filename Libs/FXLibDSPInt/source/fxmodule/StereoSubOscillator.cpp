// "St. Sub Oscillator" (effect type 14): adds a tone an interval below the
// played key, or at a fixed low frequency that a modulation source moves.
// Parameter 2 is the fixed, hidden source of the played note (5, "Note
// Numbr").
#include <algorithm>

#include "Libs/FXLibDSPInt/FXLfo.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXKeyFollow.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Drives the rate of an added low tone, together with envelope filter, sensitivity, shape and mix
// words. Mode 0 derives the rate from the played note plus a downward interval, mode 1 from a
// frequency parameter in half hertz with a modulation offset in whole hertz. Parameter handlers
// write coefficient words when a setting is applied; Modulate recomputes the rate from the stored
// settings whenever the matching source moves. Both paths use the same rate word and must scale it
// alike.
constexpr int32_t kMode = 0;
constexpr int32_t kInterval = 1;
constexpr int32_t kNoteSource = 2;
constexpr int32_t kFine = 3;
constexpr int32_t kFixedFrequency = 4;
constexpr int32_t kFrequencySource = 5;
constexpr int32_t kFrequencyAmount = 6;
constexpr int32_t kWetDry = 10;
constexpr int32_t kRateWord = 2;
constexpr int32_t kWetWord = 8;
constexpr int32_t kDryWord = 9;
constexpr int64_t kLowestRate = 229113856;    // 10 Hz
// Both limits are in the scale of FXCalcRateCoef, before the division by 256, and match the
// frequency parameter's range of 20 to 160 half hertz.
constexpr int64_t kHighestRate = 1832583168;  // 80 Hz

// The rate word of a fixed frequency in half hertz.
int32_t FixedRate(int32_t halfHz) { return FXCalcRateCoef(50 * halfHz) / 256; }

int32_t HandleMode(int32_t command, FXParamHandlerArgs& args)
{
    // Entering the fixed mode replaces a rate left over from the last note. Entering note mode
    // writes nothing; the rate follows when Modulate receives the note source.
    if (command == FXCmdApply && args.image != nullptr && args.value == 1)
        args.image->SetCoef(args.dspSlot, kRateWord,
                            FixedRate(FXCurrentValue(args, kFixedFrequency)));
    return FXDefaultParamHandler(command, args);
}

// The interval is always downward: a typed 12 is -12.
int32_t HandleInterval(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) {
        // The parser yields thousandths, so the division drops decimals: "12.7" is 12700, then 12,
        // and is returned as -12.
        const int32_t n = FXParseFixed3(args.text) / 1000;
        return n > 0 ? -n : n;
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleFixedFrequency(int32_t command, FXParamHandlerArgs& args)
{
    // One step is half a hertz, 500 thousandths, so a typed 50 becomes 100.
    if (command == FXCmdParseText) return FXParseScaled(args, 500);
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kRateWord, FixedRate(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePreLpf(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // 64 bits are needed: the product below reaches about 3.3e10 before it is divided.
        const int64_t v = args.value;
        // A falling cubic curve, flat at low settings and steep near the top: the default 15 gives
        // 32641, 50 gives 28658 and 100 gives 0. The peak of 0x7ff0 still fits an int32_t after
        // the shift by 65536.
        const int64_t k = (1000000 - v * v * v) * 0x7ff0 / 1000000;
        args.image->SetCoef(args.dspSlot, 1, static_cast<int32_t>(k * 65536));
    }
    return FXDefaultParamHandler(command, args);
}

void FormatMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // The mode numbers are the reverse of the ring modulator's: here 0 is the note mode and 1 the
    // fixed one.
    out.SetText(value == 0 ? "Note (Key Follow)" : "Fixed");
}

void FormatHalfHertz(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // The remainder is 0 or 1, so the decimal is 0 or 5: 101 reads "50.5".
    FXSprintf(out, "%d.%d", value / 2, value % 2 * 5);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    const int32_t mode = FXGetParamValue(args.unit, kMode);
    if (mode == 0 && args.source == FXGetParamValue(args.unit, kNoteSource)) {
        // Only the lower end needs a bound, as the interval is never positive: with the default of
        // -24, key 60 becomes 36 and key 10 is held at 0.
        const int32_t note = std::max(args.value + FXGetParamValue(args.unit, kInterval), 0);
        args.image->SetCoef(args.dspSlot, kRateWord,
                            FXKeyFollowRate(note, FXGetParamValue(args.unit, kFine)));
    } else if (mode == 1 && args.source == FXGetParamValue(args.unit, kFrequencySource)) {
        // The offset is in whole hertz: the default amount of 30 gives 30 at a value of 127 and 15
        // at 64.
        const int32_t o = args.value * FXGetParamValue(args.unit, kFrequencyAmount) / 127;
        // Hundredths of a hertz go into FXCalcRateCoef: 50 per half hertz here, 100 per hertz for
        // the offset below. The default 100 is therefore 5000, or 50 Hz.
        const int64_t base = FXCalcRateCoef(50 * FXGetParamValue(args.unit, kFixedFrequency));
        // The conversion gets the offset's magnitude, and its sign decides between adding and
        // subtracting. The sum is formed in 64 bits because two coefficients near the 80 Hz limit
        // exceed an int32_t.
        int64_t r = o > 0 ? FXCalcRateCoef(100 * o) + base : base - FXCalcRateCoef(-100 * o);
        // Has to come before the division by 256, in whose scale the limits are not. 50 Hz with an
        // offset of -80 would fall below zero and is held at 10 Hz.
        r = std::clamp(r, kLowestRate, kHighestRate);
        args.image->SetCoef(args.dspSlot, kRateWord, static_cast<int32_t>(r / 256));
    }
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 11, 12,
                     kWetWord, kDryWord, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {77, 79}); }

// clang-format off
//        name  label                     type  byte shift width min    max   def   len flags    text                            handler
FX_PARAM(p0,   "OSC Mode:",              u8,   3,   5,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FormatMode),         HandleMode);
// The maximum of 0 keeps the tone at or below the played key, down to 48 semitones or four
// octaves; HandleInterval turns typed text to the same side.
FX_PARAM(p1,   "Note Interval:",         s16,  3,   6,    7,    -48,   0,    -24,  2,  0x8022,  FXTextFormat("%d"),             HandleInterval);
FX_PARAM(p2,   "Src (fixed):",           u16,  12,  0,    5,    5,     5,    5,    0,  0xc020,  FXTextNoFormat(),               FXDefaultParamHandler);
FX_PARAM(p3,   "Note Fine:",             s16,  4,   5,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
FX_PARAM(p4,   "Fixed Frequency [Hz]:",  u16,  5,   5,    8,    20,    160,  100,  4,  0x8026,  FXTextFunc(FormatHalfHertz),    HandleFixedFrequency);
FX_PARAM(p5,   "Src:",                   u16,  6,   5,    6,    0,     37,   9,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
// Whole hertz, while the frequency it shifts is stored in half hertz; Modulate brings both to
// hundredths.
FX_PARAM(p6,   "Amt:",                   s16,  7,   3,    8,    -80,   80,   30,   2,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
FX_PARAM(p7,   "Envelope Pre LPF:",      u16,  8,   3,    7,    1,     100,  15,   3,  0x8022,  FXTextFormat("%d"),             HandlePreLpf);
FX_PARAM(p8,   "Envelope Sens:",         u16,  9,   2,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<3>);
FX_PARAM(p9,   "Envelope Shape:",        s16,  10,  1,    8,    -100,  100,  -50,  3,  0x8022,  FXTextFormat("%+d"),            FXPercentQ31Handler<6>);
FX_PARAM(p10,  "Wet/Dry:",               u16,  0,   1,    7,    0,     100,  20,   3,  0x8022,  FXTextFunc(FXFormatWetDry),     (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p11,  "Src:",                   u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p12,  "Amt:",                   s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5, &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12};
// The oscillator's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[12] = {};

}  // namespace

// The level callback is bound to the same parameter and words as the Wet/Dry row, so the three
// writers of the mix stay in step.
FX_EFFECT(StereoSubOscillator, "St. Sub Oscillator", kParams, kInitialWords, kWetDry, Setup,
          Modulate, (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
