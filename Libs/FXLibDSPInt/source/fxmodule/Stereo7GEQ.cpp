// "St. Graphic 7EQ" (effect type 7): seven-band graphic EQ.
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kWetDry = 9;
constexpr int32_t kWetWord = 1;
constexpr int32_t kTrimWord = 0;
constexpr int32_t kType = 0;
constexpr int32_t kTypeCount = 12;
constexpr int32_t kBandCount = 7;
constexpr int32_t kFirstSet = 11;  // the filter set (frequency grid) of type 0

// Each band: its gain parameter, its precision word, its first filter word
// and the writer's ten-word flag.
struct Band {
    int32_t gainParam;
    int32_t precisionWord;
    int32_t firstWord;
    int32_t tenWords;
};
constexpr Band kBands[kBandCount] = {
    {2, 47, 2, 1},  {3, 48, 12, 1}, {4, 49, 22, 0}, {5, 50, 27, 0},
    {6, 51, 32, 0}, {7, 52, 37, 0}, {8, 53, 42, 0},
};

// Precision (output shift) of each band by EQ type.
constexpr int32_t kPrecision[kTypeCount][kBandCount] = {
    {1, 1, 1, 1, 1, 2, 3}, {1, 1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 2, 2, 3},
    {1, 1, 1, 1, 2, 2, 3}, {1, 1, 1, 1, 1, 2, 3}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 3},
    {1, 1, 1, 1, 1, 2, 3}, {1, 1, 1, 1, 1, 2, 3}, {2, 2, 2, 4, 4, 4, 4}, {1, 1, 2, 2, 2, 4, 4},
};

// clang-format off
const char* const kTypeNames[kTypeCount] = {
    "1:Wide 1", "2:Wide 2", "3:Wide 3", "4:Half Wide 1", "5:Half Wide 2", "6:Half Wide 3",
    "7:Low",    "8:Wide Low", "9:Mid",  "10:Wide Mid",  "11:High",       "12:Wide High",
};
// clang-format on

void FormatType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, kTypeNames);
}

void WriteBand(FXCoefImage& image, int16_t dspSlot, int32_t type, int32_t band, int32_t gain)
{
    const Band& b = kBands[band];
    FXWriteGEQBandCoefs(image, dspSlot, b.firstWord, band, type + kFirstSet, gain,
                        kPrecision[type][band], b.tenWords);
}

// A band's gain: the band alone, at its precision for the current type;
// nothing while loading (the Type, applied first, wrote every band).
int32_t HandleBand(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseHalfDB(args);
    if (command == FXCmdApply && args.image != nullptr && args.loading == 0) {
        const int32_t type = FXGetParamValue(args.unit, kType);
        if (type >= 0 && type < kTypeCount)
            WriteBand(*args.image, args.dspSlot, type, args.param - kBands[0].gainParam,
                      args.value);
    }
    return FXDefaultParamHandler(command, args);
}

// Every band again with the type's filter set, each precision word written
// around its band by the ordering rule.
int32_t HandleType(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseScaled(args, 1000) - 1;
    if (command == FXCmdApply && args.image != nullptr && args.value >= 0 &&
        args.value < kTypeCount) {
        FXCoefImage& image = *args.image;
        for (int32_t b = 0; b < kBandCount; ++b) {
            const int32_t gain = FXGetParamValue(args.unit, kBands[b].gainParam);
            FXWriteNumberedBand(image, args.dspSlot, kBands[b].precisionWord,
                                kPrecision[args.value][b],
                                [&] { WriteBand(image, args.dspSlot, args.value, b, gain); });
        }
    }
    return FXDefaultParamHandler(command, args);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    FXLowerProgramEntries(image, dspSlot, {60, 116});
}

// clang-format off
//        name  label           type  byte shift width min    max   def   len flags    text                                 handler
FX_PARAM(p0,   "Type:",        u16,  3,   5,    4,    0,     11,   0,    2,  0x8022,  FXTextFunc(FormatType),  HandleType);
FX_PARAM(p1,   "Trim:",        u16,  2,   6,    7,    0,     100,  100,  3,  0x8022,  FXTextFormat("%d"),                  FXPercentQ31Handler<kTrimWord>);
FX_PARAM(p2,   "Band1 [dB]:",  s16,  4,   1,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatGEQBand),  HandleBand);
FX_PARAM(p3,   "Band2 [dB]:",  s16,  5,   0,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatGEQBand),  HandleBand);
FX_PARAM(p4,   "Band3 [dB]:",  s16,  5,   7,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatGEQBand),  HandleBand);
FX_PARAM(p5,   "Band4 [dB]:",  s16,  6,   6,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatGEQBand),  HandleBand);
FX_PARAM(p6,   "Band5 [dB]:",  s16,  7,   5,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatGEQBand),  HandleBand);
FX_PARAM(p7,   "Band6 [dB]:",  s16,  8,   4,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatGEQBand),  HandleBand);
FX_PARAM(p8,   "Band7 [dB]:",  s16,  9,   3,    7,    -36,   36,   0,    4,  0x8026,  FXTextFunc(FXFormatGEQBand),  HandleBand);
FX_PARAM(p9,   "Wet/Dry:",     u16,  0,   1,    7,    0,     100,  100,  3,  0x8022,  FXTextFunc(FXFormatWetDry),  FXWetQ31Handler<kWetWord>);
FX_PARAM(p10,  "Src:",         u16,  1,   0,    6,    0,     37,   0,    0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p11,  "Amt:",         s16,  1,   6,    8,    -100,  100,  0,    3,  0x8022,  FXTextFormat("%+d"),                 FXDefaultParamHandler);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4,  &p5,
                                          &p6, &p7, &p8, &p9, &p10, &p11};
// The graphic EQ's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[56] = {};

}  // namespace

FX_EFFECT(Stereo7GEQ, "St. Graphic 7EQ", kParams, kInitialWords, kWetDry, Setup,
          (FXWetModulationCallback<kWetDry, 10, 11, kWetWord>),
          (FXWetLevelCallback<kWetDry, kWetWord>));
