// Guitar amplifier cores: amp model, amp simulation, tone stack, cabinet.
#include "Libs/FXLibDSPInt/FXAmpCabinet.h"

#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "platform/System.h"

namespace {

// Turns amp, tone and cabinet settings into coefficient words in an FXCoefImage, for the slot that
// the caller names. The amp and cabinet paths look up table rows by type, while the tone stack
// computes its words from component values. On FXCmdApply a type handler writes the type's own
// words and also re-derives the words of neighbouring controls, since their curves or scales
// depend on the type. Handlers end in FXDefaultParamHandler whatever the command. An FXCoefBatch
// groups the words set during its lifetime, so where its scope closes decides what goes out
// together.
constexpr int64_t kFS = FXFullScale;
constexpr int64_t kFS24 = FXFullScale24;

// Parameters of the amp model's users.
constexpr int32_t kParamAmpType = 3;
constexpr int32_t kParamBass = 8;
constexpr int32_t kParamMiddle = 9;
constexpr int32_t kParamTreble = 10;
constexpr int32_t kParamPresence = 11;

// Amp model words.
constexpr int32_t kAmpFilterWords[FXAmpFilterSections] = {1, 6, 37, 42, 47, 52};
constexpr int32_t kWordSwitchOff = 35;
constexpr int32_t kWordSwitchOn = 36;
constexpr int32_t kWordPair11 = 11;
constexpr int32_t kWordBass = 13;
constexpr int32_t kWordPair15 = 15;
constexpr int32_t kWord17 = 17;
constexpr int32_t kWord34 = 34;
constexpr int32_t kWordTriple = 57;
constexpr int32_t kWordPresence = 60;
constexpr int32_t kWordMiddle = 96;
constexpr int32_t kWordTreble = 97;
constexpr int32_t kWord98 = 98;

// The amp simulation's wait between silence and the new filter words.
constexpr unsigned kAmpSimSettleUs = 43;
// Shared by all callers of the amp simulation. Null means OsWaitUs, so nothing has to be installed
// before first use.
FXWaitFunction gWait = nullptr;

const FXAmpModelRow& AmpRow(int32_t type)
{
    // Clamping keeps the row lookup in bounds: type -1 reads row 0 and type 16 reads row 15.
    return FXAmpModelTables.row[std::clamp(type, 0, FXAmpTypeCount - 1)];
}

int32_t ClampedAmpType(int32_t type) { return std::clamp(type, 0, FXAmpTypeCount - 1); }
int32_t ClampedCabinet(int32_t cabinet) { return std::clamp(cabinet, 0, FXGuitarCabinetCount - 1); }

// Percent curves in 64-bit arithmetic, because v * v * scale passes 32 bits well before the
// division. With v = 50 and a scale of 0x7fffff, Squared gives 2097151, a quarter of full scale,
// and Linear gives 4194303, half of it; both truncate.
int32_t Squared(int64_t v, int64_t scale) { return FXLow32(v * v * scale / 10000); }
int32_t Linear(int64_t v, int64_t scale) { return FXLow32(v * scale / 100); }

// x and (x + 0x7fffff) / 2 as one batch.
void WriteHalfwayPair(FXCoefImage& image, int16_t slot, int32_t word, int32_t x)
{
    FXCoefBatch batch(image);
    // The second word lies midway between x and 24-bit full scale: type 0's word11 0x7daced gives
    // 0x7ed676. The sum is widened to 64 bits before halving. Both words share a batch because the
    // second is only right for this x.
    image.SetCoef(slot, word, x);
    image.SetCoef(slot, word + 1, FXLow32((int64_t{x} + kFS24) / 2));
}

// A tone-stack value in Q23: negative values scale by 2^23, others by
// 2^23 - 1; truncated toward zero.
int32_t ToneWord(double x) { return FXDoubleToS32(x < 0 ? x * 8388608.0 : x * 8388607.0); }

// A tone control's curve word for the amp type in parameter 3.
int32_t HandleCurve(int32_t command, FXParamHandlerArgs& args, int32_t word,
                    int32_t (*curve)(int32_t ampType, int32_t value))
{
    // Reads the amp type afresh on every apply, since the same control position maps to different
    // words for different types. This is why FXHandleAmpType has to rewrite these words when the
    // type itself changes.
    if (command == FXCmdApply)
        FXSetArgsCoef(args, word, curve(FXGetParamValue(args.unit, kParamAmpType), args.value));
    return FXDefaultParamHandler(command, args);
}

}  // namespace

// ---------------------------------------------------------------------------
// Amp model.

int32_t FXAmpMiddleCurve(int32_t ampType, int32_t value)
{
    // Modes 1 and 2 both make Middle linear, whereas FXAmpTrebleCurve is linear in mode 2 only.
    // Type 3, the one row with mode 1, therefore has a linear Middle and a squared Treble.
    return AmpRow(ampType).midTrebleMode != 0 ? Linear(value, kFS24) : Squared(value, kFS24);
}

int32_t FXAmpTrebleCurve(int32_t ampType, int32_t value)
{
    return AmpRow(ampType).midTrebleMode == 2 ? Linear(value, kFS24) : Squared(value, kFS24);
}

int32_t FXAmpPresenceCurve(int32_t ampType, int32_t value)
{
    // Both curves run from 0 at value 0 to full scale at 100 but bend in opposite ways. The cut
    // curve rises early: at 50 it gives (10000 - 2500) / 10000, or 75 percent, where the squared
    // curve gives 25 percent. The scale here is kFS, not the 24-bit one of Middle and Treble.
    if (AmpRow(ampType).presenceCut) {
        const int64_t rest = 100 - int64_t{value};
        return FXLow32((10000 - rest * rest) * kFS / 10000);
    }
    return Squared(value, kFS);
}

void FXWriteAmpFilters(FXCoefImage& image, int16_t slot, int32_t ampType)
{
    const int32_t t = ClampedAmpType(ampType);
    // One batch covers the thirty words of the six sections, so they go out as a set. Section
    // starts come from kAmpFilterWords because they are not evenly spaced.
    FXCoefBatch batch(image);
    for (int32_t s = 0; s < FXAmpFilterSections; ++s)
        for (int32_t i = 0; i < 5; ++i)
            image.SetCoef(slot, kAmpFilterWords[s] + i, FXAmpModelTables.filters[t][s][i]);
}

void FXWriteAmpSwitch(FXCoefImage& image, int16_t slot, int32_t ampType, int32_t wordA,
                      int32_t wordB)
{
    // Words 35 and 36 are complementary: one is full scale, the other 0. The gain follows the same
    // choice, going to wordA when the switch is off and to wordB when it is on, with 0 in the
    // other. Types 6 to 10 are the ones with the switch on, so moving from type 5 to 6 moves the
    // gain from wordA to wordB.
    const FXAmpModelRow& row = AmpRow(ampType);
    const bool on = row.switchOn != 0;
    image.SetCoef(slot, kWordSwitchOff, on ? 0 : FXFullScale24);
    image.SetCoef(slot, kWordSwitchOn, on ? FXFullScale24 : 0);
    image.SetCoef(slot, wordA, on ? 0 : row.gainWord);
    image.SetCoef(slot, wordB, on ? row.gainWord : 0);
}

void FXWriteAmpPair11(FXCoefImage& image, int16_t slot, int32_t ampType)
{
    WriteHalfwayPair(image, slot, kWordPair11, AmpRow(ampType).word11);
}

void FXWriteAmpPair15(FXCoefImage& image, int16_t slot, int32_t ampType)
{
    WriteHalfwayPair(image, slot, kWordPair15, AmpRow(ampType).word15);
}

void FXWriteAmpTriple(FXCoefImage& image, int16_t slot, int32_t ampType)
{
    const FXAmpModelRow& row = AmpRow(ampType);
    FXCoefBatch batch(image);
    // The row stores its values in the order 58, 59, 57, so the last element goes to the first
    // word. Copying the array straight through would rotate the three.
    image.SetCoef(slot, kWordTriple, row.triple[2]);
    image.SetCoef(slot, kWordTriple + 1, row.triple[0]);
    image.SetCoef(slot, kWordTriple + 2, row.triple[1]);
}

void FXWriteAmpBassCoefs(FXCoefImage& image, int16_t slot, int32_t ampType, int32_t bass)
{
    // Columns are Bass values 0 to 100, one per step, and several types share a row through
    // bassRow. The clamp keeps an out-of-range Bass inside the row.
    const int32_t column = std::clamp(bass, 0, FXAmpBassColumns - 1);
    WriteHalfwayPair(image, slot, kWordBass,
                     FXAmpModelTables.bass[AmpRow(ampType).bassRow][column]);
}

int32_t FXHandleAmpType(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        const int16_t slot = args.dspSlot;
        const int32_t t = args.value;
        const FXAmpModelRow& row = AmpRow(t);
        // The four tone controls are read back from the unit because their words depend on the new
        // type. Without rewriting them here they would keep the old type's curve until the user
        // next moved each control.
        const int32_t bass = FXGetParamValue(args.unit, kParamBass);
        const int32_t middle = FXGetParamValue(args.unit, kParamMiddle);
        const int32_t treble = FXGetParamValue(args.unit, kParamTreble);
        const int32_t presence = FXGetParamValue(args.unit, kParamPresence);
        // The type is passed on as it came, because the writers and curves clamp it themselves,
        // just as AmpRow did for row. The writers batch separately, so the change goes out in
        // several groups, not as one.
        FXWriteAmpFilters(image, slot, t);
        FXWriteAmpSwitch(image, slot, t, wordA, wordB);
        FXWriteAmpPair11(image, slot, t);
        FXWriteAmpBassCoefs(image, slot, t, bass);
        image.SetCoef(slot, kWord98, row.word98);
        image.SetCoef(slot, kWord17, row.word17);
        image.SetCoef(slot, kWordMiddle, FXAmpMiddleCurve(t, middle));
        FXWriteAmpPair15(image, slot, t);
        image.SetCoef(slot, kWordTreble, FXAmpTrebleCurve(t, treble));
        image.SetCoef(slot, kWord34, row.word34);
        image.SetCoef(slot, kWordPresence, FXAmpPresenceCurve(t, presence));
        FXWriteAmpTriple(image, slot, t);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleAmpMiddle(int32_t command, FXParamHandlerArgs& args)
{
    return HandleCurve(command, args, kWordMiddle, FXAmpMiddleCurve);
}

int32_t FXHandleAmpTreble(int32_t command, FXParamHandlerArgs& args)
{
    return HandleCurve(command, args, kWordTreble, FXAmpTrebleCurve);
}

int32_t FXHandleAmpPresence(int32_t command, FXParamHandlerArgs& args)
{
    return HandleCurve(command, args, kWordPresence, FXAmpPresenceCurve);
}

// ---------------------------------------------------------------------------
// Amp simulation.

void FXSetWaitFunction(FXWaitFunction wait) { gWait = wait; }

int32_t FXAmpSimFilterWord(int32_t stored)
{
    // The shift is done unsigned, then bit 23 of the stored value, now bit 24, is spread over bits
    // 25 to 31. So 0x003a1000 becomes 0x00742000, and 0x00943d00 becomes 0x01287a00 and then
    // 0xff287a00, a negative word.
    uint32_t word = static_cast<uint32_t>(stored) << 1;
    if (stored & 0x00800000) word |= 0xfe000000u;
    return static_cast<int32_t>(word);
}

int32_t FXHandleAmplifierType(int32_t command, FXParamHandlerArgs& args, int32_t gainWord,
                              int32_t firstFilterWord)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        const int16_t slot = args.dspSlot;
        // Element 0 of the row is the gain and elements 1 to 30 are the filter words, which is why
        // the loops below run to FXAmpSimWordCount - 1 or start at 1.
        const int32_t(&table)[FXAmpSimWordCount] =
            FXAmpSimTables[std::clamp(args.value, 0, FXAmpSimTypeCount - 1)];
        {
            // The inner scope matters: it ends the batch before the wait begins. With the batch
            // still open, the wait would not separate the zeros from the new words.
            FXCoefBatch silence(image);
            image.SetCoef(slot, gainWord, 0);
            for (int32_t i = 0; i < FXAmpSimWordCount - 1; ++i)
                image.SetCoef(slot, firstFilterWord + i, 0);
        }
        (gWait != nullptr ? gWait : OsWaitUs)(kAmpSimSettleUs);
        {
            // Table element i lands on firstFilterWord + i - 1, because element 0 is the gain and
            // is held back. The gain word is still 0 while these go out.
            FXCoefBatch filters(image);
            for (int32_t i = 1; i < FXAmpSimWordCount; ++i)
                image.SetCoef(slot, firstFilterWord + i - 1, FXAmpSimFilterWord(table[i]));
        }
        // Written last, after the filter batch has closed, so the section is opened only once its
        // new filters are in place. The gain is scaled differently from the filters: shifted up
        // eight bits, 0x001fff00 becoming 0x1fff0000.
        image.SetCoef(slot, gainWord, static_cast<int32_t>(static_cast<uint32_t>(table[0]) << 8));
    }
    return FXDefaultParamHandler(command, args);
}

// ---------------------------------------------------------------------------
// Tone stack.

void FXWriteToneStack(int32_t type, int32_t bass, int32_t middle, int32_t treble,
                      FXParamHandlerArgs& args)
{
    // An unknown type is refused, not clamped as in the amp and cabinet writers, and the words
    // already in the image stay as they are.
    if (type < 0 || type >= FXToneStackTypeCount || args.image == nullptr) return;
    const FXToneStackModel& m = FXToneStackModels[type];
    auto fraction = [](int32_t x, int32_t linear) {
        // A control marked linear gives x / 100, any other gives its square: 50 becomes 0.5 or
        // 0.25.
        return linear == 1 ? x / 100.0 : static_cast<double>(x) * x / 10000.0;
    };
    // Maps 0 to 0.000248 and 1 to exactly 1. The small floor matters for Bass: with b at 0,
    // topology 0 would make a and then p zero, and the 1 / p below would divide by zero. Topology
    // 1 needs it too when Middle is at its top.
    auto taper = [](double x) { return 0.999752 * x * x + 0.000248; };
    double b = fraction(bass, m.bassLinear);
    double mid = fraction(middle, m.middleLinear);
    double tr = fraction(treble, m.trebleLinear);
    switch (m.topology) {
    case 0:
        b = taper(b);
        mid = taper(mid);
        tr = taper(tr);
        break;
    case 1: b = taper(b); break;
    case 2:
        b = taper(b);
        tr = taper(tr);
        break;
    default: break;
    }

    // These two values fit topology 0 as they are; the branches below replace one or both for the
    // other circuits.
    double a = m.R3 * b;
    double x = m.R4 * mid;
    if (m.topology == 1) {
        // The unused part of the Middle control, (1 - mid) * R4, is in series with the Bass
        // resistance, so raising Middle lowers a. x keeps its value from above.
        a = (1 - mid) * m.R4 + m.R3 * b;
    } else if (m.topology == 2) {
        const double r3 = (1 - b) * m.R3;
        // Parallel combination of the Middle resistance and the rest of the Bass control.
        x = (m.R4 * mid) * r3 / ((m.R4 * mid) + r3);
    } else if (m.topology != 0) {
        a = m.R3;
        x = 0;
    }

    constexpr double kRate = 48000.0;
    const double a2 = a * m.C2;
    // p and s are the coefficients of a second-order network p * s^2 + s * s + 1 in the Laplace
    // variable. From them k0 is its Q, sqrt(p) / s, and w its centre frequency in radians per
    // sample at 48 kHz.
    const double p = a2 * m.R1 * m.C3;
    const double s = m.R1 * m.C2 + m.R1 * m.C3 + a2;
    const double k0 = std::sqrt(p) / s;
    const double w = std::sqrt(1 / p) / kRate;
    const double k = 2 * k0;
    // Standard digital band-pass form multiplied through by 2Q: l is 2Q + sin(w), and mPole is the
    // negated second feedback coefficient, (sin(w) - 2Q) / (2Q + sin(w)).
    const double l = k + std::sin(w);
    const double mPole = -(k - std::sin(w)) / l;
    // One-pole decay factors exp(-1 / (RC * rate)). Type 0 has (82 nF + 47 nF) * 100 kOhm = 12.9
    // ms, giving g of about 0.9984; h uses R2 in parallel with R5 and comes to about 0.499.
    const double g = std::exp(-1 / ((m.C2 + m.C3) * m.R1 * kRate));
    const double h = std::exp(-1 / (m.C1 * (m.R2 * m.R5 / (m.R2 + m.R5)) * kRate));
    // Loading of the tone and middle paths by the Treble control: near 1 with Treble down, and 0.8
    // for type 0 with Treble at full.
    const double tt = m.R5 / (m.R2 * tr + m.R5);

    // n, j and q are divided by 4 because j can approach 2 before the division, beyond what a Q23
    // word holds. The factor is put back on the integers when they are written.
    const double n = mPole / 4;
    const double j = std::cos(w) * 4 * k0 / l / 4;
    const double q = (a2 / s) * (mPole + 1) / 2 * tt / 4;
    // The (g + 1) / 2 factor, like (h + 1) / 2 in r, is the gain that brings a first-order
    // high-pass to unity at the top of the band. x / (x + R1) is the resistive divider of the
    // Middle path.
    const double pw = x / (x + m.R1) * (g + 1) / 2 * tt;
    const double r = (h + 1) / 2 * tr;

    FXCoefImage& image = *args.image;
    const int16_t slot = args.dspSlot;
    FXCoefBatch batch(image);
    // Multiplying after conversion restores the factor of 4 in 64-bit arithmetic: 0.5 converts to
    // 4194303 and is written as 16777212. The feedback words sit at the higher indices and the
    // input gain q at word 40.
    image.SetCoef(slot, 42, FXLow32(int64_t{ToneWord(n)} * 4));
    image.SetCoef(slot, 41, FXLow32(int64_t{ToneWord(j)} * 4));
    image.SetCoef(slot, 40, FXLow32(int64_t{ToneWord(q)} * 4));
    image.SetCoef(slot, 45, ToneWord(g));
    image.SetCoef(slot, 44, ToneWord(-pw));
    image.SetCoef(slot, 43, ToneWord(pw));
    image.SetCoef(slot, 48, ToneWord(h));
    image.SetCoef(slot, 47, ToneWord(-r));
    image.SetCoef(slot, 46, ToneWord(r));
}

// ---------------------------------------------------------------------------
// Guitar cabinet.

void FXWriteCabinetIR(FXCoefImage& image, int16_t slot, int32_t cabinet, int32_t firstWord)
{
    const int32_t c = ClampedCabinet(cabinet);
    FXCoefBatch batch(image);
    for (int32_t i = 0; i < FXCabinetResponseWords; ++i)
        image.SetCoef(slot, firstWord + i, FXGuitarCabinetTables.response[c][i]);
}

void FXWriteCabinetPair(FXCoefImage& image, int16_t slot, int32_t cabinet, int32_t word1,
                        int32_t word2)
{
    // Same halfway rule as WriteHalfwayPair, done with an unsigned shift: 0x7e0147 gives 0x7f00a3.
    const int32_t pair = FXGuitarCabinetTables.row[ClampedCabinet(cabinet)].pairWord;
    FXCoefBatch batch(image);
    image.SetCoef(slot, word1, pair);
    image.SetCoef(slot, word2,
                  static_cast<int32_t>((static_cast<uint32_t>(pair) + 0x7fffffu) >> 1));
}

void FXWriteCabinetFilters(FXCoefImage& image, int16_t slot, int32_t cabinet,
                           const int32_t (&firstWords)[FXCabinetFilterSections])
{
    const int32_t c = ClampedCabinet(cabinet);
    FXCoefBatch batch(image);
    for (int32_t s = 0; s < FXCabinetFilterSections; ++s)
        for (int32_t i = 0; i < 5; ++i)
            image.SetCoef(slot, firstWords[s] + i, FXGuitarCabinetTables.filters[c][s][i]);
}

void FXWriteCabinetAir(FXCoefImage& image, int16_t slot, int32_t air, int32_t cabinet,
                       const int32_t (&airWords)[6])
{
    // Air 0 leaves the six words at zero, which turns the effect off instead of scaling it down.
    int32_t words[6] = {};
    if (air != 0) {
        const FXGuitarCabinetRow& row = FXGuitarCabinetTables.row[ClampedCabinet(cabinet)];
        // The table values hold at Air 50, where y is 100. Air 1 already gives about half of them:
        // airA 38 becomes 51 * 38 / 100 = 19. The first four words are capped at 127; the last two
        // are not, and keep the sign of the table value.
        const int64_t y = int64_t{air} + 50;
        const auto a = static_cast<int32_t>(std::min<int64_t>(y * row.airA / 100, 127));
        const auto b = static_cast<int32_t>(std::min<int64_t>(y * row.airB / 100, 127));
        words[0] = a;
        words[1] = b;
        words[2] = a;
        words[3] = b;
        words[4] = FXLow32(y * row.airE / 100);
        words[5] = FXLow32(y * row.airD / 100);
    }
    for (int32_t i = 0; i < 6; ++i) image.SetCoef(slot, airWords[i], words[i]);
}

int32_t FXHandleCabinetType(int32_t command, FXParamHandlerArgs& args, const FXCabinetWords& words)
{
    if (command == FXCmdApply && args.image != nullptr) {
        FXCoefImage& image = *args.image;
        const int16_t slot = args.dspSlot;
        const int32_t c = ClampedCabinet(args.value);
        FXWriteCabinetIR(image, slot, c, words.response);
        // Trim and Air are found by position next to the Type parameter, so a module must keep the
        // order Trim, Type, Air. Both are applied again here because their words scale with the
        // cabinet's row. The product needs 64 bits: trimGain alone is already near 2^29 for some
        // cabinets.
        const int64_t trim = FXGetParamValue(args.unit, args.param - 1);
        image.SetCoef(slot, words.trim,
                      FXLow32(trim * FXGuitarCabinetTables.row[c].trimGain / 100));
        FXWriteCabinetAir(image, slot, FXGetParamValue(args.unit, args.param + 1), c, words.air);
        FXWriteCabinetPair(image, slot, c, words.pair1, words.pair2);
        FXWriteCabinetFilters(image, slot, c, words.filters);
    }
    return FXDefaultParamHandler(command, args);
}

void FXFormatGuitarCabinet(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    // An out-of-range value prints "?", although the writers would clamp it to the nearest
    // cabinet.
    FXSprintf(out, "%s",
              value >= 0 && value < FXGuitarCabinetCount ? FXGuitarCabinetNames[value] : "?");
}
