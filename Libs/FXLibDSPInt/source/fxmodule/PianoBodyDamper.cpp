// "PianoBody/Damper" (effect type 155): the resonance of a piano's sound
// board, and of its strings with the damper pedal down, the damper source
// switching between the two body settings.
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleCommon.h"

namespace {

constexpr int32_t kSoundBoardDepth = 0;
constexpr int32_t kDamperDepth = 1;
constexpr int32_t kDamperSource = 2;
constexpr int32_t kWetDry = 5;
constexpr int32_t kWetWord = 9;
constexpr int32_t kDryWord = 8;
constexpr int32_t kLines = 12;
constexpr int32_t kLineStep = 1024;
constexpr int32_t kSecondLines = 0x8000;

// The twelve resonator lengths by Tune -5..5. The rows -5, 0 and 5 are the
// instrument's; the rows between them are interpolated linearly and
// truncated.
constexpr int32_t kTune[11][kLines] = {
    {377, 868, 1360, 1853, 2348, 2843, 3339, 3836, 4334, 4832, 5332, 5832},  // -5
    {375, 866, 1358, 1851, 2346, 2841, 3337, 3834, 4332, 4830, 5330, 5830},  // -4
    {373, 864, 1356, 1849, 2344, 2839, 3335, 3833, 4331, 4829, 5329, 5829},  // -3
    {371, 862, 1354, 1847, 2342, 2838, 3334, 3831, 4329, 4828, 5328, 5828},  // -2
    {369, 860, 1352, 1845, 2340, 2836, 3332, 3830, 4328, 4827, 5327, 5827},  // -1
    {367, 858, 1351, 1844, 2339, 2835, 3331, 3829, 4327, 4826, 5326, 5826},  // 0
    {365, 856, 1349, 1843, 2338, 2834, 3330, 3828, 4326, 4825, 5325, 5825},  // +1
    {363, 854, 1347, 1841, 2336, 2832, 3329, 3827, 4325, 4824, 5324, 5824},  // +2
    {361, 852, 1345, 1840, 2335, 2831, 3327, 3825, 4323, 4823, 5323, 5823},  // +3
    {359, 850, 1343, 1838, 2333, 2829, 3326, 3824, 4322, 4822, 5322, 5822},  // +4
    {356, 848, 1341, 1836, 2331, 2827, 3324, 3822, 4320, 4820, 5320, 5821},  // +5
};

void WriteSoundBoard(FXCoefImage& image, int16_t dspSlot, int32_t s)
{
    image.SetCoef(dspSlot, 0, (s * 9800 / 100 + 20315) * 65536);
    image.SetCoef(dspSlot, 1, (32764 - s * 126469 / 500) * 65536);
}

void WriteDamper(FXCoefImage& image, int16_t dspSlot, int32_t d)
{
    image.SetCoef(dspSlot, 0, (d * 1300 / 100 + 31128) * 65536);
    image.SetCoef(dspSlot, 1, (4855 - d * 33553 / 1000) * 65536);
}

int32_t HandleSoundBoard(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        WriteSoundBoard(*args.image, args.dspSlot, args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t HandleTone(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        args.image->SetCoef(args.dspSlot, 2, FXFullScale - FXPercentQ31(args.value));
    return FXDefaultParamHandler(command, args);
}

// A cut of v half-decibels at cutoff step 6 of grid 7, Q 2.0.
int32_t HandleMidShape(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePEQBandCoefs(*args.image, args.dspSlot, 3, 6, 7, 20, -args.value, 2, 0);
    return FXDefaultParamHandler(command, args);
}

// Words 10-21 and 22-33 the two line sets' read offsets, in one batch.
int32_t HandleTune(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseScaled(args, 10000);
    if (command == FXCmdApply && args.image != nullptr && args.value >= -5 && args.value <= 5) {
        const int32_t* row = kTune[args.value + 5];
        args.image->BeginBatch(false);
        for (int32_t k = 0; k < kLines; ++k) {
            const int32_t offset = 2 * row[k] - kLineStep * k;
            args.image->SetCoef(args.dspSlot, 10 + k, offset);
            args.image->SetCoef(args.dspSlot, 22 + k, offset + kSecondLines);
        }
        args.image->EndBatch();
    }
    return FXDefaultParamHandler(command, args);
}

void FormatTune(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%+d", 10 * value);
}

void Modulate(const FXModulationArgs& args)
{
    if (args.enabled == 0 || args.image == nullptr) return;
    if (args.source == FXGetParamValue(args.unit, kDamperSource)) {
        if (args.value > 63)
            WriteDamper(*args.image, args.dspSlot, FXGetParamValue(args.unit, kDamperDepth));
        else
            WriteSoundBoard(*args.image, args.dspSlot,
                            FXGetParamValue(args.unit, kSoundBoardDepth));
    }
    FXModulateWetDry(*args.image, args.dspSlot, args.unit, args.source, args.value, kWetDry, 6, 7,
                     kWetWord, kDryWord, false);
}

// The low 16 bits of a word moved by a step, modulo 65536, the upper half
// kept; in the image only (the words hold program addresses that the
// program load brings).
void MoveLowHalf(FXCoefImage& image, int32_t word, int32_t step)
{
    const auto held = static_cast<uint32_t>(image.coef[word]);
    const uint32_t low = (held + static_cast<uint32_t>(step)) & 0xffffu;
    image.coef[word] = static_cast<int32_t>((held & 0xffff0000u) | low);
}

void Setup(FXCoefImage& image, int16_t dspSlot)
{
    for (int32_t k = 0; k < kLines; ++k) {
        image.SetCoef(dspSlot, 34 + k, FXSlotAddress(dspSlot, kLineStep * k));
        image.SetCoef(dspSlot, 46 + k, FXSlotAddress(dspSlot, kSecondLines + kLineStep * k));
    }
    if (!FXIsLoweredSlot(dspSlot)) return;
    MoveLowHalf(image, 108, 4096);
    MoveLowHalf(image, 112, 4096);
    MoveLowHalf(image, 110, -4096);
    MoveLowHalf(image, 116, -4096);
}

// clang-format off
//        name label                  type  byte shift width min    max   def   len flags    text                            handler
FX_PARAM(p0,  "Sound Board Depth:",  u16,  3,   5,    7,    0,     100,  50,   3,  0x8022,  FXTextFormat("%d"),             HandleSoundBoard);
FX_PARAM(p1,  "Damper Depth:",       u16,  4,   4,    7,    0,     100,  30,   3,  0x8022,  FXTextFormat("%d"),             FXDefaultParamHandler);
FX_PARAM(p2,  "Src:",                u16,  5,   3,    6,    0,     37,   25,   0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p3,  "Tone:",               u16,  6,   1,    7,    1,     100,  90,   3,  0x8022,  FXTextFormat("%d"),             HandleTone);
FX_PARAM(p4,  "Mid Shape:",          u16,  7,   0,    6,    0,     36,   20,   2,  0x8022,  FXTextFormat("%d"),             HandleMidShape);
FX_PARAM(p5,  "Wet/Dry:",            u16,  0,   1,    7,    0,     100,  40,   3,  0x8022,  FXTextFunc(FXFormatWetDry),     (FXWordPairHandler<FXHandleWetDry, kWetWord, kDryWord>));
FX_PARAM(p6,  "Src:",                u16,  1,   0,    6,    0,     37,   25,   0,  0xc020,  FXTextFunc(FXFormatModSource),  FXDefaultParamHandler);
FX_PARAM(p7,  "Amt:",                s16,  1,   6,    8,    -100,  100,  -10,  3,  0x8022,  FXTextFormat("%+d"),            FXDefaultParamHandler);
FX_PARAM(p8,  "Tune:",               s16,  7,   6,    4,    -5,    5,    0,    2,  0x8022,  FXTextFunc(FormatTune),         HandleTune);
// clang-format on

constexpr const FXParamDesc* kParams[] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8};
// The body's DSP program supplies no initial values of its own.
constexpr int32_t kInitialWords[66] = {};

}  // namespace

FX_EFFECT(PianoBodyDamper, "PianoBody/Damper", kParams, kInitialWords, kWetDry, Setup, Modulate,
          (FXLevelCoefsCallback<kWetDry, kWetWord, kDryWord>));
