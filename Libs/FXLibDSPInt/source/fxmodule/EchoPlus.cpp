// "Echo Plus", effect type 179: a single echo whose feedback, tone and low
// damping follow squared curves, with D-mod pairs for the input level, the
// delay time and the feedback.
#include <algorithm>

#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Two kinds of index are mixed here. The plain names are positions in kParams, while the names
// ending in Word are coefficient words of the image. Reordering the parameters also means changing
// the bare numbers 7 to 12 in Modulate.
constexpr int32_t kTime = 0;
constexpr int32_t kFeedback = 1;
constexpr int32_t kInputSource = 4;
constexpr int32_t kInputDmod = 5;
constexpr int32_t kWetDry = 6;
constexpr int32_t kWetWord = 14;
constexpr int32_t kDryWord = 13;
constexpr int32_t kDelayWord = 10;
constexpr int32_t kFeedbackWord = 11;
constexpr int32_t kInputWord = 15;
// Longest delay in samples, 131071. The panel's maximum of 2700 x 48 = 129600 stays below it, so
// only the modulated time has to be clamped.
constexpr int64_t kDelayMax = 0x1ffff;

// Squared curve from percent to level: 50 gives a quarter of FXFullScale and 100 gives exactly
// FXFullScale. The argument is 64-bit so that the product is formed before the division without
// overflowing. Squaring drops the sign, so v must not be negative.
int32_t FeedbackWord(int64_t v) { return static_cast<int32_t>(v * v * FXFullScale / 10000); }

int32_t HandleTime(int32_t command, FXParamHandlerArgs& args)
{
    // Without an image only the coefficient write is skipped; the default handler still receives
    // the command. At 48 samples per millisecond the default of 315 gives 15120, which is the
    // 0x3b10 already in word 10 of kInitialWords.
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kDelayWord, args.value * 48);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleFeedback(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, kFeedbackWord, FeedbackWord(args.value));
    return FXDefaultParamHandler(command, args);
}

// Tone 0..99 from 0x90000 to 0x7fffff. A typed tone reads one less than the
// number typed, as the instrument takes it.
int32_t HandleTone(int32_t command, FXParamHandlerArgs& args)
{
    // Answered before the image check because parsing needs no image, and returned directly so
    // that the default handler does not parse the text again.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 1000 - 1;
    if (command == FXCmdApply && args.image != nullptr) {
        // 64 bits are needed: at 64 the product 4096 x 0x76ffff is about 31.9 billion. Divided by
        // 9801 (99 squared) it gives 3259240, and adding 0x90000 makes the word 3849064.
        const int64_t v = args.value;
        args.image->SetCoef(args.dspSlot, 4,
                            static_cast<int32_t>(v * v * 0x76ffff / 9801 + 0x90000));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleLowDamp(int32_t command, FXParamHandlerArgs& args)
{
    // The word falls as the square of the percentage: 0 leaves 0x7ffbb5 (8387509), 19 takes off
    // 37115 and 100 takes off the whole 1028136. The product passes 32 bits at high settings,
    // hence the 64-bit v.
    if (command == FXCmdApply && args.image != nullptr) {
        const int64_t v = args.value;
        args.image->SetCoef(args.dspSlot, 1,
                            static_cast<int32_t>(0x7ffbb5 - v * v * 1028136 / 10000));
    }
    return FXDefaultParamHandler(command, args);
}

// The input level: lowered by the D-mod percentage while a source is set.
int32_t HandleInputLevel(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // This handler serves both the source and the percentage, so args.value may be either one.
        // Both are therefore looked up by index. With a source set, 40 gives FXPercentQ31(60); a
        // zero or negative percentage keeps full scale.
        const int32_t d = FXCurrentValue(args, kInputDmod);
        const bool lowered = FXCurrentValue(args, kInputSource) != 0 && d > 0;
        args.image->SetCoef(args.dspSlot, kInputWord,
                            lowered ? FXPercentQ31(100 - d) : FXFullScale);
    }
    return FXDefaultParamHandler(command, args);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    // Base values and amounts are read afresh from the unit on every call, so modulation starts
    // from the parameter and does not accumulate on the last written word.
    const auto param = [&](int32_t p) { return FXGetParamValue(args.unit, p); };
    FXModulateLevelCoef(image, args.dspSlot, args.unit, args.source, args.value, kInputSource,
                        kInputDmod, kInputWord, FXFullScale);
    // 7 and 8 are the Src and Amt parameters that belong to Wet/Dry. The blocks in this function
    // are independent, so one source can move several targets in the same call.
    FXModulateWetDry(image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 7, 8,
                     kWetWord, kDryWord, false);
    if (args.source == param(9)) {
        // A controller value of 127 adds the full amount. With Time 315, amount 100 and value 64
        // the offset is 307200 / 127 = 2418 samples, giving 17538. Amounts reach 2700 either way,
        // so the sum can fall below zero or pass kDelayMax, and the clamp is needed.
        const int64_t samples =
            int64_t{param(10)} * args.value * 48 / 127 + int64_t{param(kTime)} * 48;
        image.SetCoef(args.dspSlot, kDelayWord,
                      static_cast<int32_t>(std::clamp<int64_t>(samples, 0, kDelayMax)));
    }
    // The modulation is applied to the percentage, with 0 and 100 passed as its limits, and the
    // result then goes through the same squared curve as the panel value.
    if (args.source == param(11))
        image.SetCoef(
            args.dspSlot, kFeedbackWord,
            FeedbackWord(FXModulatedValue(param(kFeedback), args.value, param(12), 0, 100)));
}

void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {56, 58}); }

// clang-format off
//       name label                    type byte shift width min    max   def  len flags   text                                handler
FX_PARAM(p0,  "Time [ms]:",            u32, 3,  5, 12, 0,     2700, 315, 4, 0x8022, FXTextFormat("%d"), HandleTime);
// Byte and shift pack the fields back to back: Time starts at bit 3 x 8 + 5 = 29 and is 12 bits
// wide, so Feedback starts at bit 41, which is byte 5, shift 1. Changing a width moves the fields
// after it.
FX_PARAM(p1,  "Feedback:",             u8,  5,  1, 7,  0,     100,  38,  3, 0x8022, FXTextFormat("%d"), HandleFeedback);
FX_PARAM(p2,  "Tone:",                 u16, 6,  0, 7,  0,     99,   64,  3, 0x8022, FXTextFormat("%d"), HandleTone);
FX_PARAM(p3,  "Low Damp [%]:",         u16, 6,  7, 7,  0,     100,  19,  3, 0x8022, FXTextFormat("%d"), HandleLowDamp);
FX_PARAM(p4,  "Src:",                  u16, 7,  6, 6,  0,     37,   0,   0, 0xc020, FXTextFunc(FXFormatModSource), HandleInputLevel);
FX_PARAM(p5,  "Input Level Dmod [%]:", s16, 8,  4, 8,  -100,  100,  0,   3, 0x8022, FXTextFormat("%+d"), HandleInputLevel);
// The parentheses around the handler keep the commas of its template arguments from splitting the
// macro argument.
FX_PARAM(p6,  "Wet/Dry:",              u8,  0,  1, 7,  0,     100,  25,  3, 0x8022, FXTextFunc(FXFormatWetDry), (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p7,  "Src:",                  u16, 1,  0, 6,  0,     37,   0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p8,  "Amt:",                  s16, 1,  6, 8,  -100,  100,  0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p9,  "Src:",                  u16, 9,  4, 6,  0,     37,   0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p10, "Amt:",                  s32, 10, 2, 13, -2700, 2700, 0,   4, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
FX_PARAM(p11, "Src:",                  u16, 11, 7, 6,  0,     37,   0,   0, 0xc020, FXTextFunc(FXFormatModSource), FXDefaultParamHandler);
FX_PARAM(p12, "Amt:",                  s16, 12, 5, 8,  -100,  100,  0,   3, 0x8022, FXTextFormat("%+d"),                FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3,  &p4,  &p5, &p6,
                                          &p7, &p8, &p9, &p10, &p11, &p12};
// clang-format off
constexpr int32_t kInitialWords[17] = {
    0x7ffbb5, 0, 0x7fffff, 0x700000, 0x400000, 0x7ffb2600, 0x7f8000, 0, 0, 0x101400, 0x3b10,
    0x40000000, 0x7fffffff, 0x5fffffff, 0x5fffffff, 0x7fffffff, 0x7f800000
};
// clang-format on

}  // namespace

// The 6 is the position of Wet/Dry in kParams and must stay equal to kWetDry.
FX_EFFECT(EchoPlus, "Echo Plus", kParams, kInitialWords, 6, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
