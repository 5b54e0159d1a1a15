// Pitch-shift cores.
#include "Libs/FXLibDSPInt/FXPitch.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFixed.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// clang-format off
const int32_t FXPitchTable[52] = {
    1572863,  1541687,  1508657,  1473664,  1436589,  1397310,  1355696,  1311606,  1264896,
    1215407,  1162976,  1107427,  1048575,  986223,   920164,   850177,   776028,   697470,
    614241,   526062,   432641,   333664,   228801,   117704,   0,        -124703,  -256821,
    -396795,  -545093,  -702209,  -868668,  -1045025, -1231868, -1429822, -1639547, -1861742,
    -2097151, -2346557, -2610793, -2890742, -3187338, -3501570, -3834487, -4187201, -4560888,
    -4956796, -5376245, -5820636, -6268772,
    8192,     4096,     1024};
// clang-format on

namespace {

constexpr int32_t kFull = 0x7fffffff;
constexpr int32_t kHalf = 0x40000000;

// Stereo core words.
constexpr int32_t kStInput = 0, kStStepL = 1, kStWindowL = 2, kStFeedPre = 4, kStFeedPost = 5,
                  kStBypass = 9, kStAddr0 = 12, kStAddr1 = 13, kStStepR = 19, kStWindowR = 20,
                  kStUpDown = 23, kStAddr2 = 24, kStAddr3 = 25;
// Stereo core parameters.
constexpr int32_t kStSrc = 0, kStDmod = 1, kStMode = 2, kStLR = 3, kStPitch = 4, kStFine = 7,
                  kStFeedPos = 11, kStFeed = 12;
// Mono core words.
constexpr int32_t kMoWet = 1, kMoDry = 2, kMoFeedPre = 4, kMoBypass = 6, kMoStep = 7, kMoWindow = 9,
                  kMoInput = 10, kMoFeedPost = 12;
// Mono core parameters.
constexpr int32_t kMoMode = 0, kMoPitch = 1, kMoPitchSrc = 2, kMoPitchAmt = 3, kMoFine = 4,
                  kMoFineAmt = 5, kMoFeedPos = 7, kMoFeed = 8, kMoInSrc = 10, kMoDmod = 11,
                  kMoWetDry = 12, kMoWetSrc = 13, kMoWetAmt = 14;

int32_t Param(const FXParamHandlerArgs& args, int32_t param)
{
    return param == args.param ? args.value : FXGetParamValue(args.unit, param);
}

// The input level word: full when no source drives it or the depth is not
// above 0, else lowered by the depth.
int32_t InputLevel(int32_t source, int32_t depth, int64_t base)
{
    if (source == 0 || depth <= 0) return static_cast<int32_t>(base);
    return static_cast<int32_t>((100 - int64_t{depth}) * base / 100);
}

template <typename Apply>
int32_t OnApply(int32_t command, FXParamHandlerArgs& args, Apply apply)
{
    if (command == FXCmdApply && args.image != nullptr) apply(*args.image);
    return FXDefaultParamHandler(command, args);
}

void WriteStereoFromUnit(FXParamHandlerArgs& args)
{
    FXWritePitchShift(*args.image, args.dspSlot, Param(args, kStLR), Param(args, kStMode),
                      Param(args, kStPitch), Param(args, kStFine));
}

void WriteMonoFromUnit(FXParamHandlerArgs& args)
{
    FXWriteMonoPitch(*args.image, args.dspSlot, Param(args, kMoMode), Param(args, kMoPitch),
                     Param(args, kMoFine));
}

void WriteFeedback(FXCoefImage& image, int16_t slot, int32_t feedback, int32_t position,
                   int32_t preWord, int32_t postWord)
{
    const int32_t x = FXDoubleToS32(feedback * 2147483647.0 / 100);
    image.SetCoef(slot, preWord, position == 0 ? x : 0);
    image.SetCoef(slot, postWord, position == 0 ? 0 : x);
}

// Note frequencies 440 x 2^((i - 57)/12) and fine factors 2^((5 - j) / 120),
// as (integer, billionths).
struct Billionths {
    uint32_t integer, billionths;
};
// clang-format off
constexpr Billionths kNotes[108] = {
    {16, 351597831},   {17, 323914436},   {18, 354047994},   {19, 445436482},
    {20, 601722307},   {21, 826764464},   {23, 124651419},   {24, 499714748},
    {25, 956543598},   {27, 500000000},   {29, 135235094},   {30, 867706328},
    {32, 703195662},   {34, 647828872},   {36, 708095989},   {38, 890872965},
    {41, 203444614},   {43, 653528929},   {46, 249302838},   {48, 999429497},
    {51, 913087197},   {55, 0},           {58, 270470189},   {61, 735412657},
    {65, 406391325},   {69, 295657744},   {73, 416191979},   {77, 781745930},
    {82, 406889228},   {87, 307057858},   {92, 498605677},   {97, 998858995},
    {103, 826174394},  {110, 0},          {116, 540940379},  {123, 470825314},
    {130, 812782650},  {138, 591315488},  {146, 832383958},  {155, 563491861},
    {164, 813778456},  {174, 614115716},  {184, 997211355},  {195, 997717990},
    {207, 652348789},  {220, 0},          {233, 81880759},   {246, 941650628},
    {261, 625565300},  {277, 182630976},  {293, 664767917},  {311, 126983722},
    {329, 627556912},  {349, 228231433},  {369, 994422711},  {391, 995435981},
    {415, 304697579},  {440, 0},          {466, 163761518},  {493, 883301256},
    {523, 251130601},  {554, 365261953},  {587, 329535834},  {622, 253967444},
    {659, 255113825},  {698, 456462866},  {739, 988845423},  {783, 990871963},
    {830, 609395159},  {880, 0},          {932, 327523036},  {987, 766602512},
    {1046, 502261202}, {1108, 730523907}, {1174, 659071669}, {1244, 507934888},
    {1318, 510227651}, {1396, 912925732}, {1479, 977690846}, {1567, 981743926},
    {1661, 218790319}, {1760, 0},         {1864, 655046072}, {1975, 533205024},
    {2093, 4522404},   {2217, 461047814}, {2349, 318143339}, {2489, 15869776},
    {2637, 20455302},  {2793, 825851464}, {2959, 955381693}, {3135, 963487853},
    {3322, 437580639}, {3520, 0},         {3729, 310092144}, {3951, 66410048},
    {4186, 9044809},   {4434, 922095629}, {4698, 636286678}, {4978, 31739553},
    {5274, 40910605},  {5587, 651702928}, {5919, 910763386}, {6271, 926975707},
    {6644, 875161279}, {7040, 0},         {7458, 620184289}, {7902, 132820097}};
// clang-format on
constexpr Billionths kFine[11] = {{1, 29302237},  {1, 23373891},  {1, 17479692},  {1, 11619440},
                                  {1, 5792941},   {1, 0},         {0, 994240423}, {0, 988514020},
                                  {0, 982820598}, {0, 977159968}, {0, 971531941}};

}  // namespace

int32_t FXPitchEntry(int32_t semitones)
{
    return FXPitchTable[std::clamp(semitones, FXPitchSemitoneMin, FXPitchSemitoneMax) + 24];
}

int32_t FXPitchWindow(int32_t mode) { return FXPitchTable[49 + std::clamp(mode, 0, 2)]; }

int32_t FXPitchStepCoef(int32_t mode, int32_t semitones, int32_t cents)
{
    int64_t c = cents;
    int32_t neighbour = semitones + 1;
    if (c < 0) {
        neighbour = semitones - 1;
        c = -c;
    }
    // Slow mode has no 1-cent step: 1 counts as 2.
    if (mode == 0 && c == 1) c = 2;
    const int64_t v = (100 - c) * FXPitchEntry(semitones) / 100 + c * FXPitchEntry(neighbour) / 100;
    return static_cast<int32_t>(v * 256 / (FXPitchWindow(mode) / 4));
}

void FXFormatPitchMode(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    static const char* const names[3] = {"Slow", "Medium", "Fast"};
    out.SetText(value >= 0 && value < 3 ? names[value] : "?");
}

void FXFormatLRPitch(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Up/Down" : "Normal");
}

void FXFormatFeedbackPosition(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    out.SetText(value == 0 ? "Pre" : "Post");
}

void FXWritePitchShift(FXCoefImage& image, int16_t slot, int32_t lrFlag, int32_t mode,
                       int32_t semitones, int32_t cents)
{
    const int32_t window = FXPitchWindow(mode);
    const int32_t left = FXPitchStepCoef(mode, semitones, cents);
    const int32_t right = FXPitchStepCoef(mode, -semitones, -cents);
    image.SetCoef(slot, kStWindowL, window);
    image.SetCoef(slot, kStWindowR, window);
    image.SetCoef(slot, kStUpDown, lrFlag == 0 ? kHalf : 0);
    image.SetCoef(slot, kStStepL, static_cast<int32_t>(2 * int64_t{left}));
    image.SetCoef(slot, kStStepR, static_cast<int32_t>(2 * int64_t{right}));
    image.SetCoef(slot, kStBypass, left == 0 ? kFull : 0);
}

int32_t FXHandlePitchMode(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage&) { WriteStereoFromUnit(args); });
}

int32_t FXHandleLRPitch(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage&) { WriteStereoFromUnit(args); });
}

int32_t FXHandlePitchSemitones(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage&) { WriteStereoFromUnit(args); });
}

int32_t FXHandlePitchFine(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage&) { WriteStereoFromUnit(args); });
}

int32_t FXHandlePitchInputDmod(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        image.SetCoef(args.dspSlot, kStInput,
                      InputLevel(FXGetParamValue(args.unit, kStSrc), args.value, kFull));
    });
}

int32_t FXHandlePitchSrc(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        image.SetCoef(args.dspSlot, kStInput,
                      InputLevel(args.value, FXGetParamValue(args.unit, kStDmod), kFull));
    });
}

int32_t FXHandlePitchFeedback(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        WriteFeedback(image, args.dspSlot, args.value, FXGetParamValue(args.unit, kStFeedPos),
                      kStFeedPre, kStFeedPost);
    });
}

int32_t FXHandleFeedbackPosition(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        WriteFeedback(image, args.dspSlot, FXGetParamValue(args.unit, kStFeed), args.value,
                      kStFeedPre, kStFeedPost);
    });
}

void FXSetupStereoPitch(FXCoefImage& image, int16_t slot)
{
    if (slot < 0) return;  // no DSP slot: no addresses
    FXShiftAddressPair(image, slot, 177, 178);
    FXShiftAddressPair(image, slot, 179, 180);
    const int32_t base = slot << 18;
    image.SetCoef(slot, kStAddr0, base);
    image.SetCoef(slot, kStAddr1, base + 8192);
    image.SetCoef(slot, kStAddr2, base + 262144);
    image.SetCoef(slot, kStAddr3, base + 270336);
}

void FXWriteMonoPitch(FXCoefImage& image, int16_t slot, int32_t mode, int32_t semitones,
                      int32_t cents)
{
    const int32_t step = FXPitchStepCoef(mode, semitones, cents);
    image.SetCoef(slot, kMoWindow, 2 * FXPitchWindow(mode));
    image.SetCoef(slot, kMoStep, step);
    image.SetCoef(slot, kMoBypass, step == 0 ? kFull : 0);
}

int32_t FXHandleMonoPitchMode(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage&) { WriteMonoFromUnit(args); });
}

int32_t FXHandleMonoPitchSemitones(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage&) { WriteMonoFromUnit(args); });
}

int32_t FXHandleMonoPitchFine(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage&) { WriteMonoFromUnit(args); });
}

int32_t FXHandleMonoPitchInputDmod(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        image.SetCoef(args.dspSlot, kMoInput,
                      InputLevel(FXGetParamValue(args.unit, kMoInSrc), args.value, kHalf));
    });
}

int32_t FXHandleMonoPitchSrc(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        image.SetCoef(args.dspSlot, kMoInput,
                      InputLevel(args.value, FXGetParamValue(args.unit, kMoDmod), kHalf));
    });
}

int32_t FXHandleMonoPitchFeedback(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        WriteFeedback(image, args.dspSlot, args.value, FXGetParamValue(args.unit, kMoFeedPos),
                      kMoFeedPre, kMoFeedPost);
    });
}

int32_t FXHandleMonoFeedbackPosition(int32_t command, FXParamHandlerArgs& args)
{
    return OnApply(command, args, [&](FXCoefImage& image) {
        WriteFeedback(image, args.dspSlot, FXGetParamValue(args.unit, kMoFeed), args.value,
                      kMoFeedPre, kMoFeedPost);
    });
}

void FXModulatePitchShift(int16_t slot, FXCoefImage& image, int16_t unit, int32_t source,
                          int32_t sourceValue)
{
    auto param = [unit](int32_t p) { return int64_t{FXGetParamValue(unit, p)}; };
    if (source == param(kMoPitchSrc)) {
        const int64_t p = sourceValue * param(kMoPitchAmt) * 100 / 127 + param(kMoPitch) * 100;
        const int64_t q = param(kMoFine) + sourceValue * param(kMoFineAmt) / 127 + p % 100;
        int64_t m = p / 100 + q / 100;
        int64_t cents = q % 100;
        if (m <= -24) {
            m = -24;
            cents = 0;
        }
        if (m > 23) {
            m = 24;
            cents = 0;
        }
        FXWriteMonoPitch(image, slot, static_cast<int32_t>(param(kMoMode)), static_cast<int32_t>(m),
                         static_cast<int32_t>(cents));
    }
    FXModulateLevelCoef(image, slot, unit, source, sourceValue, kMoInSrc, kMoDmod, kMoInput, kHalf);
    if (source == param(kMoWetSrc)) {
        const int64_t v = param(kMoWetDry) + sourceValue * param(kMoWetAmt) / 127;
        const int32_t level = static_cast<int32_t>(std::clamp<int64_t>(v, 0, 100));
        image.SetCoef(slot, kMoWet, FXCalcWetGain(level));
        image.SetCoef(slot, kMoDry, FXCalcDryGain(level));
    }
}

void FXWritePitchCoefs(FXCoefImage& image, int16_t slot, int32_t note, int32_t fine, int32_t wordA,
                       int32_t wordB)
{
    const Billionths& n = kNotes[std::clamp(note, 0, 107)];
    const Billionths& f = kFine[std::clamp(fine, 0, 10)];
    const FXFixed noteHz = FXFixed::FromBillionths(1, n.integer, n.billionths);
    const FXFixed factor = FXFixed::FromBillionths(1, f.integer, f.billionths);
    // The note's period in samples, fine-tuned.
    const FXFixed period =
        FXFixed::Divide(FXFixed::Product(factor, FXFixed::FromInt(48000)), noteHz);
    FXFixed frac = period;
    frac.integer = 0;
    // First-order allpass (1 - f) / (1 + f): Q31 halved, kept to 16 bits at bit 8.
    const FXFixed c = FXFixed::Divide(FXFixed::OneMinus(frac), FXFixed::AddOne(frac));
    const int64_t q30 = static_cast<int64_t>(c.Magnitude() >> 2);
    int64_t b = (q30 >> 16) << 8;
    if (c.sign < 0) b = -b;
    image.SetCoef(slot, wordA, period.integer);
    image.SetCoef(slot, wordB, static_cast<int32_t>(b));
}
