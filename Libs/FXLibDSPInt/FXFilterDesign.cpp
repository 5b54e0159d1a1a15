// EQ and filter coefficient designers.
#include "Libs/FXLibDSPInt/FXFilterDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Frequency grids.

// The graphic EQ's twelve band sets (Hz), as their labels read.
// clang-format off
constexpr uint16_t kGEQBands[12][7] = {
    {80, 220, 500, 1000, 2500, 6300, 16000},   {120, 320, 630, 1200, 3200, 8000, 18000},
    {63, 180, 550, 1200, 3200, 7500, 18000},   {80, 120, 420, 1500, 3000, 6500, 10000},
    {160, 320, 750, 1500, 3000, 6000, 12000},  {120, 250, 500, 1000, 2000, 4000, 8000},
    {80, 120, 160, 250, 320, 500, 630},        {63, 120, 250, 500, 1000, 2000, 4000},
    {800, 1000, 1200, 1600, 2500, 3200, 4000}, {320, 500, 800, 1200, 2000, 3200, 5000},
    {5000, 6300, 8000, 10000, 12500, 16000, 18000},
    {1000, 2000, 4000, 6300, 8000, 12500, 16000}};
// clang-format on

struct GridData {
    std::vector<FXGridEntry> entries;
    std::vector<FXFixed> tangent;
    std::vector<FXFixed> cosine;
};

// A double in (-65536, 65536) as an FXFixed, rounded to 2^-32.
FXFixed FromDouble(double v)
{
    const double m = std::fabs(v) * 4294967296.0 + 0.5;
    return FXFixed::FromMagnitude(v < 0 ? -1 : 1, static_cast<uint64_t>(m));
}

void AddEntry(GridData& grid, uint32_t hz)
{
    FXGridEntry e{};
    const bool high = hz > FXFilterSampleRate / 4;
    e.frequency = static_cast<uint16_t>(hz | (high ? FXGridAboveQuarter : 0));
    e.tangentIndex = static_cast<uint16_t>(high ? 0 : hz / 10);
    e.highIndex = static_cast<uint16_t>(high ? (hz - FXFilterSampleRate / 4) / 100 : 0);
    grid.entries.push_back(e);
    // The tangent and cosine tables hold the grids' frequencies; they are
    // made once from the frequencies themselves.
    grid.tangent.push_back(FromDouble(std::tan(kPi * hz / FXFilterSampleRate)));
    grid.cosine.push_back(FromDouble(std::cos(2.0 * kPi * hz / FXFilterSampleRate)));
}

std::array<GridData, FXGridCount> BuildGrids()
{
    std::array<GridData, FXGridCount> g;
    for (uint32_t v = 0; v <= 98; ++v) AddEntry(g[0], (v + 2) * 10);
    for (uint32_t v = 0; v <= 995; ++v) AddEntry(g[1], (v + 5) * 10);
    for (uint32_t v = 0; v <= 97; ++v) AddEntry(g[2], (v + 3) * 100);
    for (uint32_t v = 0; v <= 195; ++v) AddEntry(g[3], (v + 5) * 100);
    // Overdrive mid 1: steps 1..63, entry = step - 1.
    for (uint32_t v = 1; v <= 63; ++v) AddEntry(g[6], v <= 27 ? v * 100 + 200 : v * 200 - 2600);
    // Overdrive mid 2: steps 0..55.
    for (uint32_t v = 0; v <= 55; ++v)
        AddEntry(g[7], v < 6 ? v * 100 + 500 : (v <= 24 ? v * 200 : v * 500 - 7500));
    // Side-chain band of the limiter: steps 1..200, entry = step - 1 (20 Hz
    // steps up to 1 kHz, then 50 Hz up to 5 kHz, then 100 Hz up to 12 kHz).
    for (uint32_t v = 1; v <= 200; ++v)
        AddEntry(g[8], v <= 50 ? v * 20 : (v <= 130 ? (v - 30) * 50 : (v - 80) * 100));
    // Side-chain band of the gate: steps 1..600 of 20 Hz, entry = step - 1.
    for (uint32_t v = 1; v <= 600; ++v) AddEntry(g[9], v * 20);
    // O-Verb bands: steps 0..320 (20 Hz steps from 200 Hz, 50 Hz from 1 kHz,
    // 100 Hz from 10 kHz).
    for (uint32_t v = 0; v <= 320; ++v)
        AddEntry(g[10], v < 40 ? v * 20 + 200 : (v < 220 ? (v - 20) * 50 : (v - 120) * 100));
    for (int set = 0; set < 12; ++set)
        for (uint16_t hz : kGEQBands[set]) AddEntry(g[11 + set], hz);
    return g;
}

const std::array<GridData, FXGridCount>& Grids()
{
    static const std::array<GridData, FXGridCount> grids = BuildGrids();
    return grids;
}

const GridData* FindGrid(int32_t grid, int32_t index)
{
    if (grid < 0 || grid >= FXGridCount) return nullptr;
    const GridData& g = Grids()[static_cast<size_t>(grid)];
    if (index < 0 || static_cast<size_t>(index) >= g.entries.size()) return nullptr;
    return &g;
}

// ---------------------------------------------------------------------------
// Coefficient words.

// The writes of one writer: one batch, closed and sent unless held.
class WordBatch {
public:
    explicit WordBatch(FXCoefImage& image) : m_image(image)
    {
        if (!m_image.batch) m_image.BeginBatch(false);
    }
    ~WordBatch() { m_image.EndBatch(); }
    WordBatch(const WordBatch&) = delete;
    WordBatch& operator=(const WordBatch&) = delete;

private:
    FXCoefImage& m_image;
};

// Writes inside the caller's batch.
void SetPairs(FXCoefImage& image, int16_t slot, int32_t firstWord, const FXCoefPair (&pairs)[5],
              int32_t shift, bool tenWords)
{
    int32_t w = firstWord;
    for (const FXCoefPair& p : pairs) {
        image.SetCoef(slot, w++, FXPairWord(p.main, shift));
        if (tenWords) image.SetCoef(slot, w++, FXPairWord(p.extension, shift));
    }
}

void WritePairs(FXCoefImage& image, int16_t slot, int32_t firstWord, const FXCoefPair (&pairs)[5],
                int32_t shift, bool tenWords)
{
    WordBatch batch(image);
    SetPairs(image, slot, firstWord, pairs, shift, tenWords);
}

// Rounds a double to the nearest integer (ties away from zero).
int32_t RoundToInt(double v) { return static_cast<int32_t>(std::lround(v)); }

// A first-order shelf at fc for g half-dB steps: y = b0 x + b1 x[-1] + a1 y[-1].
struct Shelf1 {
    double b0, b1, a1;
};

Shelf1 FirstOrderShelf(int32_t g, double fc, bool high)
{
    const double K = std::tan(kPi * fc / FXFilterSampleRate);
    const double V = std::pow(10.0, g / 40.0);
    double z = 0, a1 = 0;
    if (high) {
        if (g < 0) {
            a1 = (1 - K) / (1 + K);
            z = (1 - K / V) / (1 + K / V);
        } else {
            z = (1 - K) / (1 + K);
            a1 = (1 - V * K) / (1 + V * K);
        }
        const double b0 = (1 - a1) / (1 - z);  // unity gain at 0 Hz
        return {b0, -b0 * z, a1};
    }
    if (g < 0) {
        a1 = (1 - K) / (1 + K);
        z = (1 - V * K) / (1 + V * K);
    } else {
        z = (1 - K) / (1 + K);
        a1 = (1 - K / V) / (1 + K / V);
    }
    const double b0 = (1 + a1) / (1 + z);  // unity gain at fs/2
    return {b0, -b0 * z, a1};
}

constexpr int32_t kPreEQRows = 61;

// The pre-EQ tables: the low shelf kept in Q22 and doubled, the high shelf in
// Q20 and shifted left by 3 (both Q23 as written).
struct PreEQTables {
    FXPreEQRow low[2][kPreEQRows];   // [0] "Mid-Low" 1000 Hz, [1] "Low" 500 Hz
    FXPreEQRow high[2][kPreEQRows];  // [0] "Mid-High" 750 Hz, [1] "High" 1500 Hz
};

FXPreEQRow MakeRow(const Shelf1& s, int32_t bits, int32_t shift)
{
    const double scale = std::ldexp(1.0, bits);
    const int32_t factor = 1 << shift;
    return {RoundToInt(s.b0 * scale) * factor, RoundToInt(s.b1 * scale) * factor,
            RoundToInt(s.a1 * scale) * factor};
}

const PreEQTables& PreEQ()
{
    static const PreEQTables tables = [] {
        PreEQTables t{};
        for (int32_t row = 0; row < kPreEQRows; ++row) {
            const int32_t g = row - 30;
            t.low[0][row] = MakeRow(FirstOrderShelf(g, 1000, false), 22, 1);
            t.low[1][row] = MakeRow(FirstOrderShelf(g, 500, false), 22, 1);
            t.high[0][row] = MakeRow(FirstOrderShelf(g, 750, true), 20, 3);
            t.high[1][row] = MakeRow(FirstOrderShelf(g, 1500, true), 20, 3);
        }
        return t;
    }();
    return tables;
}

void WritePreEQ(FXCoefImage& image, int16_t slot, int32_t firstWord, const FXPreEQRow& row)
{
    WordBatch batch(image);
    image.SetCoef(slot, firstWord, row.b0);
    image.SetCoef(slot, firstWord + 1, row.b1);
    image.SetCoef(slot, firstWord + 2, row.c4);
}

int32_t HandlePreEQGain(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                        int32_t cornerParam, bool high)
{
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t corner = FXGetParamValue(args.unit, cornerParam) == 0 ? 1 : 0;
        if (high)
            FXWritePreHighEQCoefs(*args.image, args.dspSlot, firstWord, args.value, corner);
        else
            FXWritePreLowEQCoefs(*args.image, args.dspSlot, firstWord, args.value, corner);
        return 0;
    }
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 500;
    return FXDefaultParamHandler(command, args);
}

}  // namespace

// ---------------------------------------------------------------------------

int32_t FXGridSize(int32_t grid)
{
    if (grid < 0 || grid >= FXGridCount) return 0;
    return static_cast<int32_t>(Grids()[static_cast<size_t>(grid)].entries.size());
}

bool FXGridLookup(int32_t grid, int32_t index, FXGridEntry& entry)
{
    const GridData* g = FindGrid(grid, index);
    if (g == nullptr) return false;
    entry = g->entries[static_cast<size_t>(index)];
    return true;
}

int32_t FXGridFrequency(int32_t grid, int32_t index)
{
    FXGridEntry e{};
    if (!FXGridLookup(grid, index, e)) return 0;
    return e.frequency & ~FXGridAboveQuarter;
}

FXFixed FXGridTangent(int32_t grid, int32_t index)
{
    const GridData* g = FindGrid(grid, index);
    return g ? g->tangent[static_cast<size_t>(index)] : FXFixed{};
}

FXFixed FXGridCosine(int32_t grid, int32_t index)
{
    const GridData* g = FindGrid(grid, index);
    return g ? g->cosine[static_cast<size_t>(index)] : FXFixed{};
}

FXCoefPair FXCoefToPair(const FXFixed& c, int32_t shift)
{
    const FXFixed scaled = FXFixed::Shift(c, shift);
    // The Q31 fraction of the sign and the fractional part.
    const int64_t magnitude = scaled.fraction >> 1;
    const int64_t q31 = scaled.sign < 0 ? -magnitude : magnitude;
    FXCoefPair pair;
    // Arithmetic shift of the two's complement value, kept to 24 bits.
    pair.main = static_cast<int32_t>((q31 >> 8) & 0xffffff);
    pair.extension = static_cast<int32_t>((q31 & 0xff) << 15);
    return pair;
}

int32_t FXPairWord(int32_t word24, int32_t shift)
{
    int64_t v = word24 & 0xffffff;
    if (v > 0x7fffff) v -= 0x1000000;
    return static_cast<int32_t>(static_cast<uint32_t>(v * (int64_t{1} << std::clamp(shift, 0, 8))));
}

// ---------------------------------------------------------------------------

bool FXFilterDesign::Setup(int32_t g, int32_t f, int32_t gr, int32_t q, int32_t s)
{
    gain = g;
    frequency = f;
    grid = gr;
    qx10 = q;
    shift = s;
    spare = 0;
    if (!PrepareQ()) return false;
    DesignPeak();
    return true;
}

bool FXFilterDesign::SetupGrid(int32_t g, int32_t f, int32_t gr, int32_t s)
{
    gain = g;
    frequency = f;
    grid = gr;
    qx10 = 0;
    shift = s;
    spare = 0;
    if (!PrepareGrid()) return false;
    DesignPeak();
    return true;
}

bool FXFilterDesign::SetupDual(int32_t gain1, int32_t gain2, int32_t f, int32_t q)
{
    gain = gain1;
    frequency = f;
    grid = 1;
    qx10 = q;
    shift = 3;
    spare = 0;
    if (!PrepareQ()) return false;
    DesignPeak(out);
    gain = gain2;
    DesignPeak(second);
    return true;
}

bool FXFilterDesign::PrepareQ()
{
    const GridData* g = FindGrid(grid, frequency);
    if (g == nullptr) return false;
    K = C = onePlusK = oneMinusK = invOnePlusK = FXFixedConst::One;
    const int32_t fc = FXGridFrequency(grid, frequency);
    // x = (5 fc) x 2 pi / fs / (Q x 10) = pi (fc / Q) / fs. 5 fc overflows the
    // 16-bit integer part above 13107 Hz, so fc x 2 pi / fs is formed first.
    FXFixed x = FXFixed::Product(FXFixed::Product(FXFixed::FromInt(fc), FXFixedConst::TwoPiOverFs),
                                 FXFixed::FromInt(5));
    // A Q of 0 (never passed by the modules) counts as the widest band.
    x = qx10 > 0 ? FXFixed::Divide(x, FXFixed::FromInt(qx10)) : FXFixedConst::HalfPi;
    const bool limit = x.Magnitude() >= FXFixedConst::HalfPi.Magnitude();
    K = limit ? FXFixedConst::TanLimit : FXFixedTan(x);
    C = g->cosine[static_cast<size_t>(frequency)];
    onePlusK = FXFixed::AddOne(K);
    oneMinusK = FXFixed::OneMinus(K);
    invOnePlusK = FXFixed::Divide(FXFixedConst::One, onePlusK);
    return true;
}

bool FXFilterDesign::PrepareGrid()
{
    const GridData* g = FindGrid(grid, frequency);
    if (g == nullptr) return false;
    K = C = onePlusK = oneMinusK = invOnePlusK = FXFixedConst::One;
    K = g->tangent[static_cast<size_t>(frequency)];
    C = g->cosine[static_cast<size_t>(frequency)];
    onePlusK = FXFixed::AddOne(K);
    oneMinusK = FXFixed::OneMinus(K);
    invOnePlusK = FXFixed::Divide(FXFixedConst::One, onePlusK);
    return true;
}

void FXFilterDesign::DesignPeak(FXCoefPair (&target)[5])
{
    using F = FXFixed;
    const F one = FXFixedConst::One;
    const F V = FXGainFactor(gain);
    const bool boost = gain > 0;
    // H = V - 1 for a boost, 1/V - 1 for a cut (flat at gain 0).
    const F H = boost ? F::SubMagnitude(V, 1, 0) : F::Sub(F::Divide(one, V), one);
    const F d = F::Negate(C);
    F a;
    if (boost) {
        a = F::Negate(F::Product(oneMinusK, invOnePlusK));  // (K - 1) / (K + 1)
    } else {
        const F VK = F::Product(V, K);
        a = F::Divide(F::Sub(VK, one), F::AddOne(VK));  // (VK - 1) / (VK + 1)
    }
    const F halfTerm = F::Shift(F::Product(F::AddOne(a), H), 1);  // (1 + a) H / 2
    const F b0 = F::AddOne(halfTerm);
    const F b1 = F::Product(d, F::OneMinus(a));
    const F b2 = F::Sub(F::Negate(a), halfTerm);
    const F a1 = b1;
    const F a2 = F::Negate(a);
    const F c[5] = {b0, b1, b2, F::Negate(a1), F::Negate(a2)};
    for (int i = 0; i < 5; ++i) target[i] = FXCoefToPair(c[i], shift);
}

void FXShelfDesign::SetupLow(int32_t g, const FXFixed& f, int32_t sectionFlag)
{
    gain = g;
    corner = &f;
    mode = ModeLow;
    section = sectionFlag;
    Design();
}

void FXShelfDesign::SetupHigh(int32_t g, const FXFixed& f)
{
    gain = g;
    corner = &f;
    mode = ModeHigh;
    section = 0;
    Design();
}

void FXShelfDesign::Design()
{
    using F = FXFixed;
    K = r = Kz = Kp = invOnePlusKp = FXFixedConst::One;
    // K = tan(pi f / fs) = tan(f x (2 pi / fs) / 2).
    const F x = F::Shift(F::Product(*corner, FXFixedConst::TwoPiOverFs), 1);
    K = FXFixedTan(x);
    r = FXGainRootFactor(gain);
    if (section < 0) r = F::Product(r, r);  // one section carries the full gain
    const bool boost = gain >= 0;
    if (mode == ModeHigh) {
        const F Kr = F::Divide(K, r);
        Kz = boost ? K : Kr;
        Kp = boost ? Kr : K;
    } else {
        const F Kr = F::Product(K, r);
        Kz = boost ? K : Kr;
        Kp = boost ? Kr : K;
    }
    const F onePlusKp = F::AddOne(Kp);
    invOnePlusKp = F::Divide(FXFixedConst::One, onePlusKp);
    // High shelf: s = Kp / Kz (unity gain at 0 Hz); low shelf: s = 1.
    const F s = mode == ModeHigh ? F::Divide(Kp, Kz) : FXFixedConst::One;
    const F b0 = F::Product(s, F::Product(F::AddOne(Kz), invOnePlusKp));
    const F b1 = F::Negate(F::Product(s, F::Product(F::OneMinus(Kz), invOnePlusKp)));
    const F a1 = F::Negate(F::Product(F::OneMinus(Kp), invOnePlusKp));
    F c[5];
    if (section < 0) {
        c[0] = b0;
        c[1] = b1;
        c[2] = F{};
        c[3] = F::Negate(a1);
        c[4] = F{};
    } else {
        c[0] = F::Product(b0, b0);
        c[1] = F::Shift(F::Product(b0, b1), -1);
        c[2] = F::Product(b1, b1);
        c[3] = F::Negate(F::Shift(a1, -1));
        c[4] = F::Negate(F::Product(a1, a1));
    }
    for (int i = 0; i < 5; ++i) out[i] = FXCoefToPair(c[i], shift);
}

// ---------------------------------------------------------------------------

void FXWritePEQBandCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t frequency,
                         int32_t grid, int32_t qx10, int32_t gain, int32_t shift, int32_t tenWords)
{
    FXFilterDesign d;
    if (!d.Setup(gain, frequency, grid, qx10, shift)) return;
    WritePairs(image, slot, firstWord, d.out, shift, tenWords == 1);
}

void FXWriteGEQBandCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t frequency,
                         int32_t grid, int32_t gain, int32_t shift, int32_t tenWords)
{
    FXFilterDesign d;
    if (!d.SetupGrid(gain, frequency, grid, shift)) return;
    WritePairs(image, slot, firstWord, d.out, shift, tenWords == 1);
}

void FXWrite4PEQMidBandCoefs(FXCoefImage& image, int16_t slot, int32_t frequency, int32_t qValue,
                             int32_t gain, int32_t dynamicGain)
{
    FXFilterDesign d;
    if (!d.SetupDual(gain, dynamicGain, frequency, qValue + 5)) return;
    WordBatch batch(image);
    SetPairs(image, slot, 12, d.out, d.shift, true);
    SetPairs(image, slot, 22, d.second, d.shift, true);
}

void FXWrite4PEQLowBandCoefs(FXCoefImage& image, int16_t slot, int32_t cutoffStep, int32_t gain)
{
    const FXFixed corner =
        FXFixed::Product(FXFixed::FromInt(cutoffStep * 20 + 20), FXSemitoneFactor(gain));
    FXShelfDesign d;
    d.shift = 1;
    d.SetupLow(gain, corner, 0);
    WritePairs(image, slot, 2, d.out, d.shift, true);
}

void FXWrite4PEQHighBandCoefs(FXCoefImage& image, int16_t slot, int32_t cutoffStep, int32_t gain)
{
    const FXFixed corner =
        FXFixed::Divide(FXFixed::FromInt(cutoffStep * 100 + 500), FXSemitoneFactor(gain));
    FXShelfDesign d;
    d.shift = 4;
    d.SetupHigh(gain, corner);
    WritePairs(image, slot, 37, d.out, d.shift, false);
}

void FXWriteODLowEQCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t cutoffStep,
                         int32_t gain)
{
    const FXFixed corner =
        FXFixed::Product(FXFixed::FromInt(2 * (cutoffStep * 20 + 20)), FXSemitoneFactor(gain));
    FXShelfDesign d;
    d.shift = 1;
    d.SetupLow(gain, corner, -1);
    WordBatch batch(image);
    image.SetCoef(slot, firstWord, FXPairWord(d.out[0].main, d.shift));
    image.SetCoef(slot, firstWord + 1, FXPairWord(d.out[1].main, d.shift));
    image.SetCoef(slot, firstWord + 2, FXPairWord(d.out[3].main, d.shift));
}

FXPreEQRow FXPreLowEQRow(int32_t gain, bool lowCorner)
{
    const int32_t row = std::clamp(gain, -30, 30) + 30;
    return PreEQ().low[lowCorner ? 1 : 0][row];
}

FXPreEQRow FXPreHighEQRow(int32_t gain, bool highCorner)
{
    const int32_t row = std::clamp(gain, -30, 30) + 30;
    return PreEQ().high[highCorner ? 1 : 0][row];
}

void FXWritePreLowEQCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t gain,
                          int32_t lowCorner)
{
    WritePreEQ(image, slot, firstWord, FXPreLowEQRow(gain, lowCorner != 0));
}

void FXWritePreHighEQCoefs(FXCoefImage& image, int16_t slot, int32_t firstWord, int32_t gain,
                           int32_t highCorner)
{
    WritePreEQ(image, slot, firstWord, FXPreHighEQRow(gain, highCorner != 0));
}

int32_t FXHandlePreLowEQGain(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                             int32_t cornerParam)
{
    return HandlePreEQGain(command, args, firstWord, cornerParam, false);
}

int32_t FXHandlePreHighEQGain(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                              int32_t cornerParam)
{
    return HandlePreEQGain(command, args, firstWord, cornerParam, true);
}
