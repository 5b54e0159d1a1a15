// "Sequence BPM Dly", effect type 63: four taps at sixteenth-note or triplet
// positions of one beat of a tempo, switched by one of 21 rhythm patterns,
// each tap panned on its own. Tempos below 40.00 BPM are raised to 40.00, so
// one beat never passes 72000 samples. Parameter 1 is the host flag.
#include <algorithm>
#include <cstdint>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLCRDelay.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

namespace {

constexpr int32_t kBPM = 0;
constexpr int32_t kHostFlag = 1;
constexpr int32_t kPattern = 2;
constexpr int32_t kFeedback = 3;
constexpr int32_t kFeedbackSource = 4;
constexpr int32_t kFeedbackAmount = 5;
constexpr int32_t kInputSource = 8;
constexpr int32_t kInputAmount = 9;
constexpr int32_t kWetDry = 10;
constexpr int32_t kWetDrySource = 11;
constexpr int32_t kWetDryAmount = 12;
constexpr int32_t kFirstTapWord = 0;   // words 0-3: tap times
constexpr int32_t kFirstFlagWord = 4;  // words 4-7: taps on or off
constexpr int32_t kHighDampWord = 9;
constexpr int32_t kLowDampWord = 10;
constexpr int32_t kInputWord = 11;
constexpr int32_t kFeedbackWord = 12;
constexpr int32_t kWetWord = 13;
constexpr int32_t kDryWord = 14;
constexpr int32_t kBaseWord = 15;

FXTempoCell& gCell = FXTempoSequenceDelay;

// Slower tempos are raised to this one, so a beat fits the delay memory.
constexpr int32_t kSlowestTempo = 4000;
constexpr int64_t kBeatSamples = 288000000;  // samples x hundredths of a BPM in a beat
constexpr int32_t kPatternCount = 21;
constexpr int32_t kFirstTriplet = 15;  // patterns 15-20 divide the beat by 3

// The taps of each pattern that sound, tap 1 in bit 0.
constexpr uint8_t kPatternTaps[kPatternCount] = {
    0b0001, 0b0010, 0b0100, 0b1000, 0b0011, 0b0101, 0b1001, 0b0110,  // sixteenths
    0b1010, 0b1100, 0b0111, 0b1011, 0b1101, 0b1110, 0b1111,          //
    0b0010, 0b0100, 0b0011, 0b0101, 0b0110, 0b0111,                  // triplets
};

bool IsTriplet(int32_t pattern) { return pattern >= kFirstTriplet; }

// Words 0-3 as one batch: a quarter, half and three quarters of the beat
// (thirds for the triplet patterns), then the whole beat.
void WriteTapTimes(FXCoefImage& image, int16_t dspSlot, int32_t bpm, int32_t pattern)
{
    const int32_t t = std::max(FXDelayTempo(bpm, gCell), kSlowestTempo);
    const int64_t q = kBeatSamples / t;
    const int64_t k = IsTriplet(pattern) ? 3 : 4;
    FXWriteBatches(image, dspSlot,
                   {{{kFirstTapWord, static_cast<int32_t>(q / k)},
                     {kFirstTapWord + 1, static_cast<int32_t>(2 * q / k)},
                     {kFirstTapWord + 2, static_cast<int32_t>(3 * q / k)},
                     {kFirstTapWord + 3, static_cast<int32_t>(q)}}});
}

int32_t HandleBPM(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        if (args.image != nullptr)
            WriteTapTimes(*args.image, args.dspSlot, args.value,
                          FXGetParamValue(args.unit, kPattern));
        // Re-enters the handler dispatch for the flag.
        (void)FXSetParam(args.unit, kHostFlag, args.value < FXMinBPM ? 1 : 0);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePattern(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t pattern = std::clamp(args.value, 0, kPatternCount - 1);
        const auto flag = [&](int32_t tap) {
            return ((kPatternTaps[pattern] >> tap) & 1) != 0 ? FXFullScale : 0;
        };
        FXWriteBatches(*args.image, args.dspSlot,
                       {{{kFirstFlagWord, flag(0)},
                         {kFirstFlagWord + 1, flag(1)},
                         {kFirstFlagWord + 2, flag(2)},
                         {kFirstFlagWord + 3, flag(3)}}});
        WriteTapTimes(*args.image, args.dspSlot, FXGetParamValue(args.unit, kBPM), pattern);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleHighDamp(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayWord(command, args, kHighDampWord, FXCalcDelayHighDamp);
}

int32_t HandleLowDamp(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayWord(command, args, kLowDampWord, FXCalcDelayLowDamp);
}

// Word 11 in the 24-bit scale: (100 - d) x 0x7fffff / 100 while the Src is
// set and the amount d is above 0, else full.
int32_t InputLevel(int32_t source, int32_t amount)
{
    return source != 0 && amount > 0 ? (100 - amount) * FXFullScale24 / 100 : FXFullScale24;
}

int32_t HandleInputSource(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayInput(command, args, kInputWord, true, kInputAmount, InputLevel);
}

int32_t HandleInputAmount(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleDelayInput(command, args, kInputWord, false, kInputSource, InputLevel);
}

// A tap's left and right words (24-bit scale) from c = 100 - v.
int32_t HandlePan(int32_t command, FXParamHandlerArgs& args, int32_t leftWord, int32_t rightWord)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t c = 100 - args.value;
        const int32_t left = c > 49 ? (c + 100) * FXFullScale24 / 200 : c * 3 * FXFullScale24 / 200;
        const int32_t right =
            c > 49 ? (100 - c) * 3 * FXFullScale24 / 200 : (200 - c) * FXFullScale24 / 200;
        args.image->SetCoef(args.dspSlot, leftWord, left);
        args.image->SetCoef(args.dspSlot, rightWord, right);
    }
    return FXDefaultParamHandler(command, args);
}
template <int32_t LeftWord, int32_t RightWord>
int32_t PanHandler(int32_t command, FXParamHandlerArgs& args)
{
    return HandlePan(command, args, LeftWord, RightWord);
}

// One cell per tap: the sixteenth (0x85) or eighth-triplet (0x84) glyph of
// the instrument's display font for a sounding tap, " -" for a silent one;
// the triplet patterns have three taps and end in " 3".
void FormatPattern(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value < 0 || value >= kPatternCount) {
        out.SetText("?");
        return;
    }
    const bool triplet = IsTriplet(value);
    char text[16] = {};
    size_t n = 0;
    for (int32_t tap = 0; tap < (triplet ? 3 : 4); ++tap) {
        if (((kPatternTaps[value] >> tap) & 1) != 0) {
            text[n++] = static_cast<char>(triplet ? 0x84 : 0x85);
        } else {
            text[n++] = ' ';
            text[n++] = '-';
        }
    }
    if (triplet) {
        text[n++] = ' ';
        text[n++] = '3';
    }
    out.SetText(text);
}

void FormatPan(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    if (value == 0)
        out.SetText("L");
    else if (value == 100)
        out.SetText("R");
    else
        out.Printf("%d", static_cast<int>(value));
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const int16_t unit = args.unit;
    if (args.source == FXSourceTempo && FXGetParamValue(unit, kHostFlag) == 1) {
        FXTakeHostTempo(gCell);
        WriteTapTimes(image, args.dspSlot, FXGetParamValue(unit, kBPM),
                      FXGetParamValue(unit, kPattern));
    }
    FXModulateLevelCoef(image, args.dspSlot, unit, args.source, args.value, kInputSource,
                        kInputAmount, kInputWord, FXFullScale24);
    if (args.source == FXGetParamValue(unit, kFeedbackSource))
        FXModulateOutputLevel(image, args.dspSlot, unit, args.value, kFeedback, kFeedbackAmount,
                              kFeedbackWord, true);
    FXModulateWetDry(image, args.dspSlot, unit, args.source, args.value, kWetDry, kWetDrySource,
                     kWetDryAmount, kWetWord, kDryWord, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {68, 70});
    image.SetCoef(dspSlot, kBaseWord, FXSlotAddress(dspSlot, 0));
}

void Level(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on)
{
    FXWriteLevelCoefs(image, dspSlot, unit, kWetDry, kWetWord, kDryWord, on);
}

//       name label                    type byte shift width min   max    def   len flags   text                       handler
// clang-format off
FX_PARAM(p0,  "BPM:",                  u32, 3,  5, 15, 3999, 30000, 3999, 6, 0x8026, FXTextFunc(FXFormatBPM),     HandleBPM);
FX_PARAM(p1,  "Src:",                  u8,  15, 7, 1,  0,    1,     0,    0, 0xc020, FXTextNoFormat(),            FXDefaultParamHandler);
FX_PARAM(p2,  "Rhythm Pattern:",       u16, 5,  4, 5,  0,    20,    12,   0, 0x8020, FXTextFunc(FormatPattern),   HandlePattern);
FX_PARAM(p3,  "Feedback:",             s16, 9,  5, 8,  -100, 100,   30,   3, 0x8022, FXTextFormat("%+d"),         FXPercent24Handler<kFeedbackWord>);
FX_PARAM(p4,  "Src:",                  u16, 10, 5, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p5,  "Amt:",                  s16, 11, 3, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),         FXDefaultParamHandler);
FX_PARAM(p6,  "High Damp [%]:",        u16, 12, 3, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),          HandleHighDamp);
FX_PARAM(p7,  "Low Damp [%]:",         u16, 13, 2, 7,  0,    100,   0,    3, 0x8022, FXTextFormat("%d"),          HandleLowDamp);
FX_PARAM(p8,  "Src:",                  u16, 14, 1, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), HandleInputSource);
FX_PARAM(p9,  "Input Level Dmod [%]:", s16, 14, 7, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),         HandleInputAmount);
FX_PARAM(p10, "Wet/Dry:",              u16, 0,  1, 7,  0,    100,   100,  3, 0x8022, FXTextFunc(FXFormatWetDry),  (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p11, "Src:",                  u16, 1,  0, 6,  0,    37,    0,    0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:",                  s16, 1,  6, 8,  -100, 100,   0,    3, 0x8022, FXTextFormat("%+d"),         FXDefaultParamHandler);
FX_PARAM(p13, "Tap1 Pan:",             u16, 6,  1, 7,  0,    100,   0,    3, 0x8022, FXTextFunc(FormatPan),       (PanHandler<22, 26>));
FX_PARAM(p14, "Tap2 Pan:",             u16, 7,  0, 7,  0,    100,   25,   3, 0x8022, FXTextFunc(FormatPan),       (PanHandler<19, 23>));
FX_PARAM(p15, "Tap3 Pan:",             u16, 7,  7, 7,  0,    100,   75,   3, 0x8022, FXTextFunc(FormatPan),       (PanHandler<20, 24>));
FX_PARAM(p16, "Tap4 Pan:",             u16, 8,  6, 7,  0,    100,   100,  3, 0x8022, FXTextFunc(FormatPan),       (PanHandler<21, 25>));
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7, &p8,
                                          &p9, &p10, &p11, &p12, &p13, &p14, &p15, &p16};
// clang-format off
constexpr int32_t kInitialWords[27] = {
    0x1800, 0x3000, 0x4800, 0x6000, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff,
    int32_t(0xff800001), 0x7fffff, 0x41ffff, 0x5fffffff, 0x5fffffff, 0, 0x7fffffff, 0x7f800000,
    0x7ff80000, 0x7fffff, 0, 0x7fffff, 0, 0, 0x7fffff, 0, 0x7fffff
};
// clang-format on

}  // namespace

FX_EFFECT(SequenceDelay, "Sequence BPM Dly", kParams, kInitialWords, 10, Setup, Modulate, Level);
