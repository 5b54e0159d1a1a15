// Bass amp, bass cabinet, tube preamp and mic cores.
#include "Libs/FXLibDSPInt/FXBassTube.h"

#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

// Supplies the coefficient words, value texts and text parsing for a bass amp, a bass cabinet, a
// tube stage and a mic model. The amp, cabinet and mic writers copy table rows chosen by clamped
// indices, while the tube stage uses tables computed once, on first use. Handlers write their
// words on FXCmdApply and pass commands they do not answer themselves to FXDefaultParamHandler.
// Words that depend on two parameters are rewritten from either side, so related handlers must
// keep using the same formula and parameter positions.
constexpr int64_t kFS24 = FXFullScale24;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSampleRate = 48000.0;

// Bass amp users' parameters.
constexpr int32_t kParamBass = 7;
constexpr int32_t kParamMiddle = 8;
constexpr int32_t kParamRange = 9;
constexpr int32_t kParamTreble = 10;
// The one type whose first middle-range section is chosen by the Range parameter; see
// FXWriteBassAmpMiddleRange.
constexpr int32_t kClassicType = 6;

// The sections s1-s3 that writers B-E fix (decimal unless hexadecimal).
constexpr int32_t S32(uint32_t word) { return static_cast<int32_t>(word); }
using Section = int32_t[5];
// A pass-through section: full scale in the first word and nothing else. It fills the third
// section for the writers that have only two of their own, so stale words from another cabinet
// cannot remain there.
constexpr Section kFlat = {0x7fffff, 0, 0, 0, 0};
// Values stand in write order: element i goes to the section's start plus i. Negative words are
// spelled as unsigned hexadecimal and converted by S32.
constexpr Section kB1 = {523716, 261856, 261856, 12866216, S32(0xffa5130c)};
constexpr Section kB2 = {869360, 434680, 434680, 10679056, S32(0xffca4a48)};
constexpr Section kC1 = {1392308, 1392308, 0, 5603980, 0};
constexpr Section kC2 = {487980, 243988, 243988, 11833668, S32(0xffbc8a58)};
constexpr Section kC3 = {571512, 285756, 285756, 13859292, S32(0xff9b1530)};
constexpr Section kD1 = {280616, 140308, 140308, 14144880, S32(0xff9c0e24)};
constexpr Section kD2 = {485920, 242960, 242960, 12246812, S32(0xffbaa47c)};
constexpr Section kE1 = {417044, 208520, 208520, 13257088, S32(0xff99bbbc)};
constexpr Section kE2 = {1263204, 1263204, 0, 7239392, 0};
constexpr Section kE3 = {2234048, 1117024, 1117024, 11676892, S32(0xff89a5a0)};

// These clamps stand before the table lookups, so an index below zero reads the first entry and
// one past the end reads the last.
int32_t BassType(int32_t type) { return std::clamp(type, 0, FXBassAmpTypeCount - 1); }
int32_t BassRange(int32_t range) { return std::clamp(range, 0, FXBassAmpRanges - 1); }
int32_t Cabinet(int32_t cabinet) { return std::clamp(cabinet, 0, FXBassCabinetCount - 1); }

// |trunc(v x FS / 50 - FS)|: full scale at 0 and 100, 0 at 50.
int32_t ToneDepth(int32_t value)
{
    // Worked in double, so the product cannot overflow. Values 25 and 75 both give 1073741823: the
    // depth says how far the control is from the middle, not in which direction. The callers carry
    // the direction by choosing a different table row below 50 and from 50 up.
    const double x = std::trunc(value * 2147483647.0 / 50 - 2147483647.0);
    return FXDoubleToS32(std::fabs(x));
}

// Words r[2], r[0], r[1] of a three-word row from `first`, then the depth.
void WriteShelf(FXCoefImage& image, int16_t slot, const int32_t (&row)[3], int32_t first,
                int32_t depthWord, int32_t value)
{
    {
        // The scope ends the batch before the depth is set, so the three filter words go out as a
        // group ahead of it.
        FXCoefBatch batch(image);
        image.SetCoef(slot, first, row[2]);
        image.SetCoef(slot, first + 1, row[0]);
        image.SetCoef(slot, first + 2, row[1]);
    }
    image.SetCoef(slot, depthWord, ToneDepth(value));
}

void WriteSections(FXCoefImage& image, int16_t slot, int32_t cabinet,
                   const FXBassCabinetSections& sections, const Section& s1, const Section& s2,
                   const Section& s3)
{
    const int32_t c = Cabinet(cabinet);
    // The first three sections belong to the calling writer, the last three come from the shared
    // tables by cabinet. Pointers are enough, as the sections are used only within this call.
    const Section* rows[6] = {&s1,
                              &s2,
                              &s3,
                              &FXBassCabinetTables.shared[0][c],
                              &FXBassCabinetTables.shared[1][c],
                              &FXBassCabinetTables.shared[2][c]};
    // All thirty words go out in one batch; sections[s] is the start word of section s, so the
    // sections need not be adjacent.
    FXCoefBatch batch(image);
    for (int32_t s = 0; s < 6; ++s)
        for (int32_t i = 0; i < 5; ++i) image.SetCoef(slot, sections[s] + i, (*rows[s])[i]);
}

FXTubeData BuildTubeTables()
{
    // Built at run time because it needs exp and pow.
    FXTubeData data{};
    data.lowCut[0] = 0;
    // A one-pole coefficient, exp(-2 pi f / 48000), in 24-bit scale: 1000 Hz gives about 0.877 of
    // full scale. Step 0 is set apart above, as it stands for no cut and its Hz entry is not used.
    for (int32_t s = 1; s < FXTubeLowCutSteps; ++s)
        data.lowCut[s] =
            FXDoubleToS32(std::trunc(kFS24 * std::exp(-2 * kPi * FXTubeLowCutHz[s] / kSampleRate)));
    // The complement, 1 - exp(-2 pi f / 48000), in 32-bit scale: about 0.123 of full scale at 1000
    // Hz. The loop stops before the last step, which stands for no cut and gets full scale
    // instead.
    for (int32_t s = 0; s < FXTubeHighCutSteps - 1; ++s)
        data.highCut[s] = FXDoubleToS32(
            2147483647.0 * (1 - std::exp(-2 * kPi * FXTubeHighCutHz[s] / kSampleRate)));
    data.highCut[FXTubeHighCutSteps - 1] = FXFullScale;
    // One step is half a dB, since 10^(v / 40) equals 10^((v / 2) / 20). Unity is 8388608, and the
    // top step, +24 dB, is about 15.8 times that, which still fits 32 bits. The index is offset by
    // 48.
    for (int32_t v = -48; v <= 48; ++v)
        data.gain[v + 48] = FXDoubleToS32(8388608.0 * std::pow(10.0, v / 40.0));
    // The same half-dB steps from -48 to 0 dB, but scaled to 32-bit full scale, as the level never
    // exceeds unity. The single correction to index 84 (v = -12) has to follow this loop, or the
    // loop would overwrite it.
    for (int32_t v = -96; v <= 0; ++v)
        data.outLevel[v + 96] = FXDoubleToS32(2147483647.0 * std::pow(10.0, v / 40.0));
    // The stored -6 dB level lies one unit above the formula.
    data.outLevel[96 - 12] = 0x4026e73d;
    return data;
}

// The step s of `first`..`last` with f(s) <= t < f(s + 1) (f in Hz x
// scale), or `none`.
int32_t StepOf(const int32_t* hz, int32_t first, int32_t last, int64_t t, int64_t scale,
               int32_t none)
{
    // Each step covers the range from its own frequency up to, but not including, the next one.
    // The test reads hz[s + 1], so last must be at least one below the table's final index. The
    // 64-bit scale also widens the products.
    for (int32_t s = first; s <= last; ++s)
        if (hz[s] * scale <= t && t < hz[s + 1] * scale) return s;
    return none;
}

int32_t HalfDBText(int32_t command, FXParamHandlerArgs& args)
{
    // The parser yields thousandths, so one half-dB step is 500: a text of 6 becomes 6000 / 500 =
    // 12. Values between steps truncate toward zero, 3.7 giving step 7, or 3.5 dB.
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 500;
    return FXDefaultParamHandler(command, args);
}

void FormatName(FXTextBuffer& out, int32_t value, const char* const* names, int32_t count)
{
    FXSprintf(out, "%s", value >= 0 && value < count ? names[value] : "?");
}

}  // namespace

// ---------------------------------------------------------------------------
// Bass amp.

void FXWriteBassAmpBass(FXCoefImage& image, int16_t slot, int32_t type, int32_t bass)
{
    // Uses words 2 to 4 and depth word 13. Row 1 serves 50 and above; at exactly 50 the depth is
    // 0.
    WriteShelf(image, slot, FXBassAmpTables.bass[BassType(type)][bass >= 50 ? 1 : 0], 2, 13, bass);
}

void FXWriteBassAmpTreble(FXCoefImage& image, int16_t slot, int32_t type, int32_t treble)
{
    // The Treble counterpart, on words 10 to 12 and depth word 15.
    WriteShelf(image, slot, FXBassAmpTables.treble[BassType(type)][treble >= 50 ? 1 : 0], 10, 15,
               treble);
}

void FXWriteBassAmpMiddle(FXCoefImage& image, int16_t slot, int32_t type, int32_t middle,
                          int32_t range)
{
    // The row depends on type, on the side of 50 and on Range, so a change in any of the three
    // means writing words 5 to 9 again.
    const int32_t(&row)[5] =
        FXBassAmpTables.middle[BassType(type)][middle >= 50 ? 1 : 0][BassRange(range)];
    {
        FXCoefBatch batch(image);
        for (int32_t i = 0; i < 5; ++i) image.SetCoef(slot, 5 + i, row[i]);
    }
    // Separate from the batch, as in WriteShelf, so the depth follows the section it applies to.
    image.SetCoef(slot, 14, ToneDepth(middle));
}

void FXWriteBassAmpMiddleRange(FXCoefImage& image, int16_t slot, int32_t type, int32_t range)
{
    const int32_t t = BassType(type);
    const int32_t(&row)[10] = FXBassAmpTables.middleRange[t];
    // The type's row holds two sections of five words. For the classic type the first is replaced
    // by one picked by Range; for other types Range has no effect here. The second section always
    // comes from the type's row.
    const int32_t* first = t == kClassicType ? FXBassAmpTables.classicRange[BassRange(range)] : row;
    FXCoefBatch batch(image);
    image.SetCoef(slot, 16, FXBassAmpTables.word16[t]);
    for (int32_t i = 0; i < 5; ++i) image.SetCoef(slot, 17 + i, first[i]);
    for (int32_t i = 0; i < 5; ++i) image.SetCoef(slot, 22 + i, row[5 + i]);
}

int32_t FXHandleBassAmpType(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        const int16_t slot = args.dspSlot;
        const int32_t t = BassType(args.value);
        // Range and the three tone controls are read back because their table rows are per type.
        // Keeping the old words would leave the previous type's filters in place.
        const int32_t range = FXGetParamValue(args.unit, kParamRange);
        image.SetCoef(slot, 1, FXBassAmpTables.word1[t]);
        FXWriteBassAmpBass(image, slot, t, FXGetParamValue(args.unit, kParamBass));
        FXWriteBassAmpMiddle(image, slot, t, FXGetParamValue(args.unit, kParamMiddle), range);
        FXWriteBassAmpTreble(image, slot, t, FXGetParamValue(args.unit, kParamTreble));
        // Range is used twice: by the Middle writer above for words 5 to 9 and here for words 17
        // to 21.
        FXWriteBassAmpMiddleRange(image, slot, t, range);
    }
    return FXDefaultParamHandler(command, args);
}

void FXFormatBassAmpType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FormatName(out, value, FXBassAmpNames, FXBassAmpTypeCount);
}

// ---------------------------------------------------------------------------
// Bass cabinet.

void FXWriteBassCabinetFiltersA(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections)
{
    const int32_t c = Cabinet(cabinet);
    // The only writer whose own sections vary with the cabinet; B to E use fixed ones.
    WriteSections(image, slot, c, sections, FXBassCabinetTables.writerA[0][c],
                  FXBassCabinetTables.writerA[1][c], kFlat);
}

void FXWriteBassCabinetFiltersB(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections)
{
    // The cabinet matters here only for the last three sections, which WriteSections takes from
    // the shared tables.
    WriteSections(image, slot, cabinet, sections, kB1, kB2, kFlat);
}

void FXWriteBassCabinetFiltersC(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections)
{
    WriteSections(image, slot, cabinet, sections, kC1, kC2, kC3);
}

void FXWriteBassCabinetFiltersD(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections)
{
    WriteSections(image, slot, cabinet, sections, kD1, kD2, kFlat);
}

void FXWriteBassCabinetFiltersE(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections)
{
    WriteSections(image, slot, cabinet, sections, kE1, kE2, kE3);
}

void FXWriteBassCabinet(FXCoefImage& image, int16_t slot, int32_t cabinet, int32_t gainWord,
                        const FXBassCabinetSections& sections)
{
    const int32_t c = Cabinet(cabinet);
    // The gain goes out before the filter batch, as a write of its own.
    image.SetCoef(slot, gainWord, FXBassCabinetTables.gainWord[c]);
    // The table holds one writer function per cabinet, which decides the first three sections. A
    // replacement writer must fill all six, or words of the previously chosen cabinet would
    // remain.
    FXBassCabinetTables.writer[c](image, slot, c, sections);
}

void FXFormatBassCabinet(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FormatName(out, value, FXBassCabinetNames, FXBassCabinetCount);
}

void FXFormatCabinetSimulator(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Any non-zero value counts as on.
    FXSprintf(out, "%s", value == 0 ? "Off" : "On");
}

// ---------------------------------------------------------------------------
// Tube stage.

const FXTubeData& FXTubeTables()
{
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together. That first call bears the cost of the exponentials; later ones return the
    // same constant object.
    static const FXTubeData data = BuildTubeTables();
    return data;
}

int32_t FXHandleTubeLowCut(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB,
                           int32_t wordC)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t step = std::clamp(args.value, 0, FXTubeLowCutSteps - 1);
        const int32_t x = FXTubeTables().lowCut[step];
        // Step 0 writes 0, full scale, 0, so only the middle word is active and the cut is out of
        // the path. Other steps write the coefficient x and twice the value midway between x and
        // full scale: about 0.877 and 0.939 at 1000 Hz.
        const int32_t y = step == 0 ? FXFullScale24 : FXLow32((int64_t{x} + kFS24) / 2);
        const int32_t z = step == 0 ? 0 : y;
        // The three words belong to one filter setting, so they are batched; the null check above
        // has to come before the image is dereferenced.
        FXCoefBatch batch(*args.image);
        FXSetArgsCoef(args, wordA, x);
        FXSetArgsCoef(args, wordB, y);
        FXSetArgsCoef(args, wordC, z);
    }
    if (command == FXCmdParseText) return FXTubeLowCutFromText(args.text);
    return FXDefaultParamHandler(command, args);
}

int32_t FXTubeHighCutWord(int32_t step)
{
    // The top step returns full scale, which is no cut.
    return FXTubeTables().highCut[std::clamp(step, 0, FXTubeHighCutSteps - 1)];
}

int32_t FXHandleTubeGain(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, word, FXTubeTables().gain[std::clamp(args.value, -48, 48) + 48]);
    // Runs after the apply step and answers text entry in half-dB units; other commands reach the
    // default handler through it.
    return HalfDBText(command, args);
}

int32_t FXHandleTubeSaturation(int32_t command, FXParamHandlerArgs& args, int32_t wordS,
                               int32_t wordP)
{
    if (command == FXCmdApply) {
        const int32_t s = FXLow32(int64_t{args.value} * kFS24 / 100);
        // Bias must be the parameter directly after Saturation, since it is found by position.
        // wordP holds the product of both, so it has to follow either control: Saturation 100 with
        // Bias 50 gives 50 * 8388607 / 200 = 2097151.
        const int64_t bias = FXGetParamValue(args.unit, args.param + 1);
        FXSetArgsCoef(args, wordS, s);
        FXSetArgsCoef(args, wordP, FXLow32(bias * s / 200));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleTubeBias(int32_t command, FXParamHandlerArgs& args, int32_t wordP)
{
    if (command == FXCmdApply) {
        // Repeats the truncating division that FXHandleTubeSaturation uses for wordS. With the
        // same two settings, wordP then comes out the same whichever control moved last. Only
        // wordP is written, as wordS does not depend on Bias.
        const int64_t s = int64_t{FXGetParamValue(args.unit, args.param - 1)} * kFS24 / 100;
        FXSetArgsCoef(args, wordP, FXLow32(s * args.value / 200));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleTubeOutLevel(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, word, FXTubeTables().outLevel[std::clamp(args.value, -96, 0) + 96]);
    return HalfDBText(command, args);
}

int32_t FXTubeLowCutFromText(const char* text)
{
    constexpr int32_t kFirstKHz = 68;  // 1000 Hz
    constexpr int32_t kLast = FXTubeLowCutSteps - 1;
    // The value is in thousandths of the typed number, and small numbers are taken as kHz: a text
    // of 5 means 5 kHz, while 63 means 63 Hz.
    const int64_t t = FXParseFixed3(text);
    if (t == 0) return 0;
    // In the kHz reading thousandths of a kHz are already Hz, so the scale is 1. The search starts
    // at the 1000 Hz step, and kLast - 1 leaves room for the look-ahead in StepOf.
    if (t >= 1000 && t < 8000) {
        if (t == 1000) return kFirstKHz;
        return StepOf(FXTubeLowCutHz, kFirstKHz, kLast - 1, t, 1, 1);
    }
    if (t == 8000) return kLast;
    // Numbers that are neither in the kHz range nor at least 21 Hz go to the lowest real cut, step
    // 1, not to step 0, which means no cut.
    if (t < 21000) return 1;
    // In the Hz reading the table is scaled by 1000 to match the parsed thousandths. From 8000 Hz
    // up the last step is returned.
    if (t < 8000000) return StepOf(FXTubeLowCutHz, 1, kLast - 1, t, 1000, 1);
    return kLast;
}

int32_t FXHighCutFromText(const char* text)
{
    constexpr int32_t kFirstKHz = 51;  // 1000 Hz
    constexpr int32_t kTop = 100;      // 20 kHz
    const int64_t t = FXParseFixed3(text);
    // Zero selects the step past 20 kHz, which is no cut. Typing 20 or 20000 stops at kTop, a real
    // cut.
    if (t == 0) return FXTubeHighCutSteps - 1;
    // As with the low cut, numbers from 1 to 20 are read as kHz and larger ones as Hz. What fits
    // neither reading, below 53 Hz, goes to step 0.
    if (t >= 1000 && t < 20000) {
        if (t == 1000) return kFirstKHz;
        return StepOf(FXTubeHighCutHz, kFirstKHz, kTop - 1, t, 1, 0);
    }
    if (t == 20000) return kTop;
    if (t < 53000) return 0;
    if (t < 20000000) return StepOf(FXTubeHighCutHz, 0, kTop - 1, t, 1000, 0);
    return kTop;
}

void FXFormatTubeLowCut(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    // The range test comes first, as it guards the table read in the last branch. The lowest value
    // of the parameter's own range also reads "Thru", even where that range starts above step 0.
    if (value < 0 || value >= FXTubeLowCutSteps)
        FXSprintf(out, "?");
    else if (value == context.minimum || value == 0)
        FXSprintf(out, "Thru");
    else
        FXFormatFreqHz(out, FXTubeLowCutHz[value], context);
}

void FXFormatHighCut(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    // Mirror image of the low cut: here the top of the parameter's range, or the last step, reads
    // "Thru".
    if (value < 0 || value >= FXTubeHighCutSteps)
        FXSprintf(out, "?");
    else if (value == context.maximum || value == FXTubeHighCutSteps - 1)
        FXSprintf(out, "Thru");
    else
        FXFormatFreqHz(out, FXTubeHighCutHz[value], context);
}

void FXFormatTubePhase(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%s", value % 2 == 0 ? "Normal" : "Wet Invert:");
}

// ---------------------------------------------------------------------------
// Mic model.

void FXWriteMicTypeCoefs(FXCoefImage& image, int16_t slot, int32_t micType)
{
    const int32_t(&row)[FXMicResponseWords] =
        FXMicTables.response[std::clamp(micType, 0, FXMicTypeCount - 1)];
    // The response fills consecutive words from 24 on, in one batch; only the mic type selects it.
    FXCoefBatch batch(image);
    for (int32_t i = 0; i < FXMicResponseWords; ++i) image.SetCoef(slot, 24 + i, row[i]);
}

void FXWriteMicCoefs(FXCoefImage& image, int16_t slot, int32_t micType, int32_t position)
{
    // The row is chosen by type and position together, so a change of either one needs this writer
    // again.
    const int32_t(&row)[8] = FXMicTables.position[std::clamp(micType, 0, FXMicTypeCount - 1)]
                                                 [std::clamp(position, 0, FXMicPositionCount - 1)];
    FXCoefBatch batch(image);
    // The first three values of the row go to words 12 to 14 and the other five to words 7 to 11,
    // so the row is not in word order.
    for (int32_t i = 0; i < 3; ++i) image.SetCoef(slot, 12 + i, row[i]);
    for (int32_t i = 0; i < 5; ++i) image.SetCoef(slot, 7 + i, row[3 + i]);
}

void FXFormatMicType(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FormatName(out, value, FXMicTypeNames, FXMicTypeCount);
}

void FXFormatMicPosition(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // Positions outside the table print "?", while FXWriteMicCoefs clamps them.
    FormatName(out, value, FXMicPositionNames, FXMicPositionCount);
}
