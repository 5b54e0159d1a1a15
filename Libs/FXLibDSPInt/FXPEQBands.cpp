// Band helpers of the parametric EQ and the chained effects' EQ sections.
#include "Libs/FXLibDSPInt/FXPEQBands.h"

#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

namespace {

// One cutoff scale: f = (v + offset) x unit Hz; typed numbers of
// [kHzLow, kHzHigh] thousandths are kHz, of [hzLow, hzHigh] Hz.
struct CutoffScale {
    int32_t offset;
    int32_t unit;
    int64_t kHzLow, kHzHigh;
    int64_t hzLow, hzHigh;
};

constexpr CutoffScale kScales[4] = {
    {2, 10, 20, 9999, 0, 0},  // band 1: every other number is Hz
    {5, 10, 1000, 10000, 50000, 9999900},
    {3, 100, 1000, 10000, 300000, 9999900},
    {5, 100, 1000, 20000, 500000, 20000000},
};

int32_t ScaleFromText(const CutoffScale& s, const char* text)
{
    const int64_t a = FXParseFixed3(text);
    const int64_t lowHz = static_cast<int64_t>(s.offset) * s.unit;  // frequency of step 0
    if (a >= s.kHzLow && a <= s.kHzHigh) return static_cast<int32_t>((a - lowHz) / s.unit);
    const bool anyHz = s.hzHigh == 0;
    if (anyHz || (a >= s.hzLow && a <= s.hzHigh))
        return static_cast<int32_t>((a - lowHz * 1000) / (int64_t{s.unit} * 1000));
    return 0;
}

void FormatBand(FXTextBuffer& out, int32_t band, int32_t value, const FXFormatContext& context)
{
    FXFormatFreqHz(out, FXBandCutoffHz(band, value), context);
}

}  // namespace

int32_t FXBandCutoffHz(int32_t band, int32_t step)
{
    if (band < 1 || band > 4) return 0;
    const CutoffScale& s = kScales[band - 1];
    return (step + s.offset) * s.unit;
}

void FXFormatBand1Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FormatBand(out, 1, value, context);
}

void FXFormatBand2Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FormatBand(out, 2, value, context);
}

void FXFormatBand3Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FormatBand(out, 3, value, context);
}

void FXFormatBand4Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FormatBand(out, 4, value, context);
}

int32_t FXBand1CutoffFromText(const char* text) { return ScaleFromText(kScales[0], text); }
int32_t FXBand2CutoffFromText(const char* text) { return ScaleFromText(kScales[1], text); }
int32_t FXBand3CutoffFromText(const char* text) { return ScaleFromText(kScales[2], text); }
int32_t FXBand4CutoffFromText(const char* text) { return ScaleFromText(kScales[3], text); }

int32_t FXPEQBandType(int32_t hz)
{
    if (hz < 1200) return 1;
    if (hz < 4900) return 2;
    return 3;
}

int32_t FXHandlePEQQ(int32_t command, FXParamHandlerArgs& args, int32_t grid, int32_t cutoffParam,
                     int32_t gainParam, int32_t firstWord, int32_t kind)
{
    if (command == FXCmdApply) {
        if (!args.loading && args.image != nullptr) {
            const int32_t cutoff = FXGetParamValue(args.unit, cutoffParam);
            int32_t type = 1;
            if (kind == 2)
                type = 3;
            else if (kind != 1)
                type = FXPEQBandType(100 * cutoff + (kind == 3 ? 300 : 500));
            const int32_t gain = FXGetParamValue(args.unit, gainParam);
            FXWritePEQBandCoefs(*args.image, args.dspSlot, firstWord, cutoff, grid, args.value + 5,
                                2 * gain, type, 0);
        }
    } else if (command == FXCmdParseText) {
        return static_cast<int32_t>((int64_t{FXParseFixed3(args.text)} - 500) / 100);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXODMidQCode(int32_t step)
{
    if (step <= 0) return 5;
    if (step <= 2) return 2 * step + 4;
    if (step <= 8) return 5 * step - 5;
    return 10 * step - 50;
}

int32_t FXODMidQStep(int32_t qx10)
{
    constexpr int32_t kLastStep = 15;
    for (int32_t step = kLastStep; step >= 0; --step)
        if (FXODMidQCode(step) <= qx10) return step;
    return -1;
}

void FXFormatODMidQ(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    const int32_t x = FXODMidQCode(value);
    FXSprintf(out, "%d.%d", static_cast<int>(x / 10), static_cast<int>(x % 10));
}
