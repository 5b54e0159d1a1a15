// "ZEB Wah" (effect type 172): the wah pedal of the maker's amplifier brand,
// with two pedal models, worked by a pedal source or by the input envelope.
// Open, Close, Pedal Manual and Auto Attack show the stored 0..99 and read a
// typed number as one less, as the instrument does.
#include <algorithm>

#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

// Turns the wah's parameters into coefficient words for one DSP slot. On an apply with an image
// present, the handlers here write their words and then pass the command on to the default
// handler. Mode and Polarity both derive word 19 from the pair of settings, so whichever changes
// last leaves it right for both. Pedal Manual and the live pedal source share one pedal word,
// where the later write holds. The parameter table at the end links each setting to its handler,
// and FX_EFFECT joins table, start words, setup and modulation.
constexpr int32_t kMode = 3;
constexpr int32_t kPedalSource = 4;
constexpr int32_t kPolarity = 7;
constexpr int32_t kWetDry = 9;
constexpr int32_t kWetWord = 11;
constexpr int32_t kDryWord = 12;
// This 9 is a coefficient word, as are the wet and dry words, while kWetDry's 9 is a position in
// kParams; the two are unrelated.
constexpr int32_t kPedalWord = 9;
constexpr int32_t kHalfScale = 0x40000000;

// Words 0-7 of the two pedal models, "W236" and "W237".
constexpr int32_t kModelWords[2][8] = {
    {0x6f132500, 0x7f316800, 0x0080aea8, static_cast<int32_t>(0xff03544c), 0x007c0294, 0x00fcabb4,
     static_cast<int32_t>(0xff834ec0), 0x1e0f0000},
    {0x7707e400, 0x7f615900, 0x00814980, static_cast<int32_t>(0xff03544c), 0x007b67bc, 0x00fcabb4,
     static_cast<int32_t>(0xff834ec0), 0x22e80000},
};

// A typed 1..100 is the stored 0..99.
int32_t ParseOneLess(const FXParamHandlerArgs& args) { return FXParseFixed3(args.text) / 1000 - 1; }

// Uses args.image without a test, so a caller has to check it for null first.
void Write(FXParamHandlerArgs& args, int32_t word, int32_t value)
{
    args.image->SetCoef(args.dspSlot, word, value);
}

int32_t HandleType(int32_t command, FXParamHandlerArgs& args)
{
    // The eight words are replaced as one set, and a value other than 0 picks the second row, so
    // the row index stays within the table.
    if (command == FXCmdApply && args.image != nullptr)
        for (int32_t w = 0; w < 8; ++w) Write(args, w, kModelWords[args.value != 0][w]);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleOpen(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ParseOneLess(args);
    // Word 8 falls as Open rises: 0 gives 2127707392 and 99 gives 1982707712. The product is taken
    // in 64 bits because 99 x 144999680 does not fit in 32.
    if (command == FXCmdApply && args.image != nullptr)
        Write(args, 8, static_cast<int32_t>(2127707392 - int64_t{args.value} * 144999680 / 99));
    return FXDefaultParamHandler(command, args);
}

int32_t HandleClose(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ParseOneLess(args);
    // Falls from 2145821440 at 0 to 2142878976 at 99. Here 99 x 2942464 is 291303936, so 32-bit
    // arithmetic is enough.
    if (command == FXCmdApply && args.image != nullptr)
        Write(args, 10, 2145821440 - args.value * 2942464 / 99);
    return FXDefaultParamHandler(command, args);
}

// Word 19 the envelope's direction in Auto mode, 0 for the pedal.
int32_t EnvelopeWord(int32_t mode, int32_t polarity)
{
    if (mode != 1) return 0;
    // Polarity 0 gives 0x40000000 and 1 gives the same size with the sign turned, 0xc0000000 as a
    // word.
    return polarity == 0 ? kHalfScale : -kHalfScale;
}

int32_t HandleMode(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        // The envelope word needs the polarity too, which is read as a current value because
        // args.value holds the mode here.
        Write(args, 19, EnvelopeWord(args.value, FXCurrentValue(args, kPolarity)));
        // Counterpart of word 19: Pedal mode sets 19 to 0 and 20 to half scale, Auto mode sets 20
        // to 0 and 19 to plus or minus half scale.
        Write(args, 20, args.value == 1 ? 0 : kHalfScale);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePedalManual(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ParseOneLess(args);
    // Scales 0..99 so that 99 gives exactly FXFullScale; the multiplication comes before the
    // division, in 64 bits, to keep the precision.
    if (command == FXCmdApply && args.image != nullptr)
        Write(args, kPedalWord, static_cast<int32_t>(int64_t{args.value} * FXFullScale / 99));
    return FXDefaultParamHandler(command, args);
}

int32_t HandlePolarity(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t mode = FXCurrentValue(args, kMode);
        // Here args.value is the new polarity and the mode is looked up, the reverse of
        // HandleMode.
        Write(args, 19, EnvelopeWord(mode, args.value));
        // Full scale for Auto with Down; the other three combinations give 0.
        Write(args, 21, mode == 1 && args.value == 1 ? FXFullScale : 0);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t HandleAttack(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return ParseOneLess(args);
    if (command == FXCmdApply && args.image != nullptr) {
        // The setting is turned round and squared, so the word falls steeply at first and flattens
        // towards 99. Stored 0 gives 3088128, 9 gives a = 90 and 2565545, and 99 gives the floor
        // of 77056. The 64-bit type is needed because 9801 x 3011072 exceeds 32 bits.
        const int64_t a = 99 - args.value;
        Write(args, 18, static_cast<int32_t>(a * a * 3011072 / 9801 + 77056));
    }
    return FXDefaultParamHandler(command, args);
}

void FormatType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "W236" : "W237");
}

void FormatMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Pedal" : "Auto");
}

void FormatPolarity(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Up" : "Down");
}

// The pedal source moves the pedal only in Pedal mode.
void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    // A negative source value counts as 0, and 127 reaches the top of the Q31 range. In Auto mode
    // the pedal word is left alone.
    if (args.source == FXGetParamValue(args.unit, kPedalSource) &&
        FXGetParamValue(args.unit, kMode) == 0)
        args.image->SetCoef(args.dspSlot, kPedalWord,
                            FXDoubleToS32(std::max(args.value, 0) * 2147483647.0 / 127));
    // Runs whether or not the pedal matched, since one source may drive both the pedal and the
    // mix. 10 and 11 are the positions of Src and Amt in kParams.
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 10, 11,
                     kWetWord, kDryWord, false);
}

void Setup(FXCoefImage& image, int16_t dspSlot) { FXLowerProgramEntries(image, dspSlot, {88, 90}); }

// clang-format off
//        name  label                type  byte shift width min    max   def   len flags    text                            handler
FX_PARAM(p0,   "Type:",              u8,   3,   5,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FormatType),         HandleType);
// The fields lie back to back: Type is bit 5 of byte 3, Open takes the next seven bits and runs
// into byte 4, and Close follows at bit 5 there. Changing a width or shift would make neighbours
// overlap.
FX_PARAM(p1,   "Open:",              u16,  3,   6,    7,    0,     99,   35,   3,  0x8022,  FXTextFormat("%d"),             HandleOpen);
FX_PARAM(p2,   "Close:",             u16,  4,   5,    7,    0,     99,   39,   3,  0x8022,  FXTextFormat("%d"),             HandleClose);
FX_PARAM(p3,   "Mode:",              u8,   5,   4,    1,    0,     1,    1,    0,  0x8020,  FXTextFunc(FormatMode),         HandleMode);
// Needs no word of its own, because Modulate reads the chosen source afresh on each call.
FX_PARAM(p4,   "Pedal Source:",      u16,  5,   5,    6,    0,     37,   10,   0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p5,   "Pedal Manual:",      u16,  6,   3,    7,    0,     99,   83,   3,  0x8022,  FXTextFormat("%d"),             HandlePedalManual);
FX_PARAM(p6,   "Auto Sensitivity:",  u16,  7,   2,    7,    0,     100,  18,   3,  0x8022,  FXTextFormat("%d"),             FXPercentQ31Handler<16>);
FX_PARAM(p7,   "Auto Polarity:",     u8,   8,   1,    1,    0,     1,    0,    0,  0x8020,  FXTextFunc(FormatPolarity),     HandlePolarity);
FX_PARAM(p8,   "Auto Attack:",       u16,  8,   2,    7,    0,     99,   9,    3,  0x8022,  FXTextFormat("%d"),             HandleAttack);
FX_PARAM(p9,   "Wet/Dry:",           u8,   0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),     (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p10,  "Src:",               u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p11,  "Amt:",               s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4,  &p5,
                                          &p6, &p7, &p8, &p9, &p10, &p11};
// Words 0-7 start as the default pedal model "W237"; the program gives the
// others no values of their own.
// clang-format off
constexpr int32_t kInitialWords[24] = {
    0x7707e400, 0x7f615900, 0x00814980, static_cast<int32_t>(0xff03544c), 0x007b67bc, 0x00fcabb4,
    static_cast<int32_t>(0xff834ec0), 0x22e80000,
};
// clang-format on

}  // namespace

// The level callback takes the same parameter and word pair as the Wet/Dry row and Modulate, so a
// change of these words has to reach all three.
FX_EFFECT(ZebWah, "ZEB Wah", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
