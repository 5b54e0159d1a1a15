// The pre-EQ parameters shared by both early-reflection effects (4, 5, 9
// and 10 of their pages), their type tables, texts and tap writers.
#include "Libs/FXLibDSPInt/source/fxmodule/EarlyReflections_common.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXReverbCores.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

//               name                        label                  type  byte shift width min   max  def len flags    text                                 handler
// clang-format off
FX_SHARED_PARAM(FXEarlyReflectionsParam4,   "Pre LEQ Gain [dB]:",  s16,  5,   7,    6,    -30,  30,  0,  4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleERPreLEQGain);
FX_SHARED_PARAM(FXEarlyReflectionsParam5,   "Pre HEQ Gain [dB]:",  s16,  6,   5,    6,    -30,  30,  0,  4,  0x8026,  FXTextFunc(FXFormatHalfDB),  FXHandleERPreHEQGain);
FX_SHARED_PARAM(FXEarlyReflectionsParam9,   "Pre LEQ Fc:",         u8,   7,   3,    1,    0,    1,   0,  1,  0x8020,  FXTextFunc(FXFormatPreLowEQFc),  FXHandleERPreLEQFc);
FX_SHARED_PARAM(FXEarlyReflectionsParam10,  "Pre HEQ Fc:",         u8,   7,   4,    1,    0,    1,   0,  1,  0x8020,  FXTextFunc(FXFormatPreHighEQFc),  FXHandleERPreHEQFc);
// clang-format on

// ---------------------------------------------------------------------------
// Type tables, texts, taps and the rest of the page.

namespace {

constexpr int16_t kGains16[FXERTypeCount][16] = {
    {29268, 29268, 29268, -29427, 29427, -29586, -29586, 29586, -29745, 29745, -29745, 30222,
     -30222, -30541, -31336, -32767},
    {23010, 28539, 31304, -32442, 32767, -32767, -32767, 31954, -30816, -28865, -26751, 23498,
     19107, 12440, -8690, -4511},
    {32767, -31654, -28950, 24655, -19724, 15111, -12884, 12089, -12407, -14157, 17815, 24019,
     28632, 31336, 32449, 32608},
    {1066, 1981, 3048, -4419, 6248, -8230, -10668, 14021, -18289, 23775, 29110, 31851, -32735,
     -32767, -32005, -26671},
};

// The 32 gain words are quoted only for the start of "Sharp" (0x261c0000,
// 0x261c0000, 0xd9e40000, 0x261c0000: a third of the 16-tap gain 29268 in
// the upper half). Placeholder rule for the rest: word k takes the type's
// 16-tap gain k / 2, divided by 3, in the upper half; the quoted words stand
// over it.
constexpr FXERTypeData MakeTables()
{
    FXERTypeData d{{"Sharp", "Loose", "Modulated", "Reverse"},
                   {},
                   {1300, 2614, 3866, 5429, 7746, 10410, 13323, 16010, 18838, 21430, 24218, 26682,
                    28914, 30513, 31729, 32767},
                   {},
                   {665,   1300,  1930,  2614,  3178,  3866,  4685,  5429,  6507,  7746,  9053,
                    10410, 11858, 13323, 14644, 16010, 17334, 18838, 20181, 21430, 22980, 24218,
                    25470, 26682, 27790, 28914, 29864, 30513, 31100, 31729, 32296, 32767}};
    for (int32_t t = 0; t < FXERTypeCount; ++t) {
        for (int32_t k = 0; k < 16; ++k) d.gains16[t][k] = kGains16[t][k];
        for (int32_t k = 0; k < 32; ++k) d.gains32[t][k] = kGains16[t][k / 2] / 3 * 65536;
    }
    d.gains32[0][0] = 0x261c0000;
    d.gains32[0][1] = 0x261c0000;
    d.gains32[0][2] = static_cast<int32_t>(0xd9e40000u);
    d.gains32[0][3] = 0x261c0000;
    return d;
}

void WriteLengths(FXCoefImage& image, int16_t slot, int32_t b, int32_t lengthWord)
{
    image.SetCoef(slot, lengthWord, b * 53 / 2000 + 1);
    image.SetCoef(slot, lengthWord + 1, b * 69 / 5000 + 1);
    image.SetCoef(slot, lengthWord + 2, b * 27 / 5000 + 1);
    image.SetCoef(slot, lengthWord + 3, b * 29 / 5000 + 1);
}

}  // namespace

const FXERTypeData FXERTypeTables = MakeTables();

int32_t FXERSamples(int32_t erTime) { return (erTime < 100 ? erTime : 10 * erTime - 900) * 48; }

void FXWriteERTaps(FXCoefImage& image, int16_t slot, int32_t erTime, int32_t preDelay,
                   int32_t firstTap, int32_t lengthWord)
{
    const int32_t b = FXERSamples(erTime);
    FXCoefBatch batch(image);
    for (int32_t k = 0; k < 16; ++k) {
        const uint32_t product =
            static_cast<uint32_t>(FXERTypeTables.taps16[k]) * static_cast<uint32_t>(b);
        image.SetCoef(slot, firstTap + k, static_cast<int32_t>(product >> 15) + preDelay * 48 + 1);
    }
    WriteLengths(image, slot, b, lengthWord);
}

void FXWriteERDoubleTaps(FXCoefImage& image, int16_t slot, int32_t erTime, int32_t preDelay,
                         int32_t firstTap, int32_t lengthWord)
{
    const int32_t b = FXERSamples(erTime);
    FXCoefBatch batch(image);
    for (int32_t k = 0; k < 32; ++k)
        image.SetCoef(slot, firstTap + k,
                      FXLow32(int64_t{FXERTypeTables.taps32[k]} * b / 32768 + preDelay * 48 + 1));
    WriteLengths(image, slot, b, lengthWord);
}

void FXFormatERTime(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%d", value <= 99 ? value : (value - 90) * 10);
}

void FXFormatERType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXFormatListText(out, value, FXERTypeTables.names);
}

void FXFormatERTypeDouble(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(FXERTypeTables.names[value >= 0 && value < FXERTypeCount ? value : 0]);
}

int32_t FXHandleERType(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t t = std::clamp(args.value, 0, FXERTypeCount - 1);
        FXCoefBatch batch(*args.image);
        for (int32_t k = 0; k < layout.taps; ++k) {
            const int32_t word = layout.taps == 16 ? FXERTypeTables.gains16[t][k] * 256 / 3
                                                   : FXERTypeTables.gains32[t][k];
            args.image->SetCoef(args.dspSlot, 6 + k, word);
        }
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleERTaps(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t erTime = FXCurrentValue(args, 1);
        const int32_t preDelay = FXCurrentValue(args, 2);
        if (layout.taps == 16)
            FXWriteERTaps(*args.image, args.dspSlot, erTime, preDelay, layout.firstTap,
                          layout.lengthWord);
        else
            FXWriteERDoubleTaps(*args.image, args.dspSlot, erTime, preDelay, layout.firstTap,
                                layout.lengthWord);
    }
    if (command == FXCmdParseText && args.param == 1) {
        const int64_t t = FXParseFixed3(args.text);
        return static_cast<int32_t>(t <= 99999 ? t / 1000 : (t - 100000) / 10000 + 100);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleEREQTrim(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, layout.trimWord,
                            FXDoubleToS32(args.value * 1073741823.0 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleERWetDry(int32_t command, FXParamHandlerArgs& args, const FXERLayout& layout)
{
    return FXHandleWetDry(command, args, layout.wetWord, layout.dryWord);
}

void FXSetupER(FXCoefImage& image, int16_t dspSlot, const FXERLayout& layout)
{
    FXLowerProgramEntries(image, dspSlot, {layout.loweredEntries[0], layout.loweredEntries[1]});
    image.SetCoef(dspSlot, layout.addressWord,
                  FXSlotAddress(dspSlot, layout.initialWords[layout.addressWord]));
    for (int32_t w = layout.addressRun; w < layout.addressRun + 4; ++w)
        image.SetCoef(dspSlot, w, FXSlotAddress(dspSlot, layout.initialWords[w]));
}
