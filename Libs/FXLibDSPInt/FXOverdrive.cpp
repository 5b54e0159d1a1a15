// The overdrive core.
#include "Libs/FXLibDSPInt/FXOverdrive.h"

#include <algorithm>
#include <vector>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"
#include "Libs/FXLibDSPInt/FXPEQBands.h"

const int32_t FXODDriveTables[2][10] = {
    {0x00909800, static_cast<int32_t>(0xff4f5c00), 0x004e0800, 0x00b0a000,
     static_cast<int32_t>(0xffa15c00), 0x00383000, static_cast<int32_t>(0xfffe5000), 0x00080000,
     0x0001a800, 0x003fc800},
    {0x009e5400, static_cast<int32_t>(0xff4f5c00), 0x00404c00, 0x00b0a000,
     static_cast<int32_t>(0xffa15c00), 0x00426800, static_cast<int32_t>(0xfffe0000), 0x00097800,
     0x0001f800, 0x00341000},
};

namespace {

constexpr int64_t kFS = FXFullScale;
constexpr int32_t kWahOn = 0x1fffffff;
constexpr int32_t kBandShift = 3;

// Words and parameters of the wah page.
enum : int32_t {
    kWordDriveGain = 2,
    kWordPreLowCut = 5,
    kWordSweep = 6,
    kWordWahSwitch = 11,
    kWordDriveA = 13,
    kWordDriveB = 14,
    kWordSpeakerOff = 15,
    kWordSpeakerOn = 16,
    kWordDirectMix = 17,
    kWordOutput = 19,
    kWordWet = 20,
    kWordLowEQ = 21,
    kWordMid1 = 24,
    kWordMid2 = 29,
    kWordDriveFilter = 44,
};
enum : int32_t {
    kParamWahSrc = 1,
    kParamWahSw = 2,
    kParamSweepRange = 3,
    kParamSweepSrc = 4,
    kParamOutput = 8,
    kParamOutputSrc = 9,
    kParamOutputAmt = 10,
    kParamLowCutoff = 11,
    kParamLowGain = 12,
    kParamMid1Cutoff = 13,
    kParamMid1Q = 14,
    kParamMid1Gain = 15,
    kParamMid2Cutoff = 16,
    kParamMid2Q = 17,
    kParamMid2Gain = 18,
    kParamWetDry = 21,
    kParamWetSrc = 22,
    kParamWetAmt = 23,
};

// The two mid bands of the generic handlers.
struct MidBand {
    int32_t grid;
    int32_t offset;
    int32_t (*parse)(const char*);
};
constexpr MidBand kMidBands[2] = {{6, 1, FXParseMid1Cutoff}, {7, 0, FXParseMid2Cutoff}};
const MidBand& Band(int32_t band) { return kMidBands[band == 0 ? 0 : 1]; }

std::vector<int32_t>& WahLastValues()
{
    static std::vector<int32_t> values;
    return values;
}

int32_t Param(const FXParamHandlerArgs& args, int32_t param)
{
    return FXGetParamValue(args.unit, param);
}

int32_t Percent(int64_t value) { return FXLow32(value * kFS / 100); }

void WriteBand(FXParamHandlerArgs& args, int32_t firstWord, int32_t step, int32_t grid,
               int32_t qx10, int32_t gainDB)
{
    if (args.image == nullptr) return;
    FXWritePEQBandCoefs(*args.image, args.dspSlot, firstWord, step, grid, qx10, 2 * gainDB,
                        kBandShift, 0);
}

void WriteDriveMode(FXParamHandlerArgs& args, int32_t wordA, int32_t wordB, int32_t wordC)
{
    const bool on = args.value != 0;
    FXSetArgsCoef(args, wordA, on ? 0 : FXFullScale);
    FXSetArgsCoef(args, wordB, on ? FXFullScale : 0);
    FXSetArgsCoef(args, wordC, on ? 0x2e140000 : 0x1ccc0000);
}

// Typed Q of the wahs' wide scale: tenths below 3.0, fifths from there.
int32_t WideQFromText(const char* text)
{
    const int64_t t = FXParseFixed3(text);
    return static_cast<int32_t>(t < 3000 ? (t - 500) / 100 : (t + 2000) / 200);
}

// A peaking band and the parameters of its three controls (-1: the
// handler's own value); the wahs use the wide Q scale, the chained effects
// the short one.
struct BandParams {
    int32_t firstWord;
    int32_t band;
    int32_t cutoffParam, qParam, gainParam;
    bool wideQ;
};
constexpr BandParams kWahMid1 = {kWordMid1, 0, kParamMid1Cutoff, kParamMid1Q, kParamMid1Gain, true};
constexpr BandParams kWahMid2 = {kWordMid2, 1, kParamMid2Cutoff, kParamMid2Q, kParamMid2Gain, true};

enum class BandControl { Cutoff, Q, Gain };

// The handler of one control of a band: the cutoff writes the band always,
// Q and gain not while loading (the cutoff, applied first, has written it).
int32_t HandleBand(int32_t command, FXParamHandlerArgs& args, const BandParams& p,
                   BandControl control)
{
    const MidBand& b = Band(p.band);
    if (command == FXCmdApply && (control == BandControl::Cutoff || !args.loading)) {
        const int32_t cutoff =
            control == BandControl::Cutoff ? args.value : Param(args, p.cutoffParam);
        const int32_t q = control == BandControl::Q ? args.value : Param(args, p.qParam);
        const int32_t gain = control == BandControl::Gain ? args.value : Param(args, p.gainParam);
        WriteBand(args, p.firstWord, cutoff - b.offset, b.grid,
                  p.wideQ ? FXODWideQCode(q) : FXODMidQCode(q), gain);
    }
    if (command == FXCmdParseText && control == BandControl::Cutoff) return b.parse(args.text);
    if (command == FXCmdParseText && control == BandControl::Q) {
        if (p.wideQ) return WideQFromText(args.text);
        // The typed number is a Q; its tenths pick the step.
        return FXODMidQStep(FXParseFixed3(args.text) / 100);
    }
    return FXDefaultParamHandler(command, args);
}

}  // namespace

int32_t FXODWideQCode(int32_t step) { return step < 25 ? step + 5 : 2 * step - 20; }

int32_t FXWahLastValue(int16_t slot)
{
    const std::vector<int32_t>& values = WahLastValues();
    return slot >= 0 && static_cast<size_t>(slot) < values.size() ? values[slot] : 0;
}

void FXSetWahLastValue(int16_t slot, int32_t value)
{
    if (slot < 0) return;
    std::vector<int32_t>& values = WahLastValues();
    if (static_cast<size_t>(slot) >= values.size()) values.resize(static_cast<size_t>(slot) + 1, 0);
    values[slot] = value;
}

void FXResetWahLastValues() { WahLastValues().clear(); }

int32_t FXHandleODMidCutoff(int32_t command, FXParamHandlerArgs& args, int32_t band, int32_t qParam,
                            int32_t gainParam, int32_t firstWord)
{
    return HandleBand(command, args, {firstWord, band, -1, qParam, gainParam, false},
                      BandControl::Cutoff);
}

int32_t FXHandleODMidQ(int32_t command, FXParamHandlerArgs& args, int32_t band, int32_t cutoffParam,
                       int32_t gainParam, int32_t firstWord)
{
    return HandleBand(command, args, {firstWord, band, cutoffParam, -1, gainParam, false},
                      BandControl::Q);
}

int32_t FXHandleODMidGain(int32_t command, FXParamHandlerArgs& args, int32_t band,
                          int32_t cutoffParam, int32_t qParam, int32_t firstWord)
{
    return HandleBand(command, args, {firstWord, band, cutoffParam, qParam, -1, false},
                      BandControl::Gain);
}

int32_t FXHandleODLowCutoff(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                            int32_t gainParam)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWriteODLowEQCoefs(*args.image, args.dspSlot, firstWord, args.value,
                            2 * Param(args, gainParam));
    if (command == FXCmdParseText) {
        const int64_t t = FXParseFixed3(args.text);
        return static_cast<int32_t>(t >= 20 && t <= 9999 ? (t - 20) / 20 : (t - 20000) / 20000);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleDriveMode(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB,
                          int32_t wordC)
{
    if (command == FXCmdApply) WriteDriveMode(args, wordA, wordB, wordC);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandlePreLPF(int32_t command, FXParamHandlerArgs& args, int32_t word)
{
    constexpr int64_t kTopRate = 480;
    if (command == FXCmdApply)
        FXSetArgsCoef(args, word,
                      FXLow32((kTopRate - Param(args, 1)) * args.value * kFS / kTopRate));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleWahOnOff(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, kWordWahSwitch, FXLow32(int64_t{args.value} * kWahOn));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleODDriveModeWah(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) {
        WriteDriveMode(args, kWordDriveA, kWordDriveB, kWordDriveGain);
        if (args.image != nullptr) {
            FXCoefBatch batch(*args.image);
            const int32_t(&row)[10] = FXODDriveTables[args.value == 0 ? 0 : 1];
            for (int32_t i = 0; i < 10; ++i) FXSetArgsCoef(args, kWordDriveFilter + i, row[i]);
        }
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleODPreLowCut(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, kWordPreLowCut,
                      FXLow32((int64_t{args.value} * 767 / 10 - 32767) * 256));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleODOutputLevel(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply) FXSetArgsCoef(args, kWordOutput, Percent(args.value));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleODLowCutoffWah(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleODLowCutoff(command, args, kWordLowEQ, kParamLowGain);
}

int32_t FXHandleODLowGain(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && !args.loading && args.image != nullptr)
        FXWriteODLowEQCoefs(*args.image, args.dspSlot, kWordLowEQ, Param(args, kParamLowCutoff),
                            2 * args.value);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleODMid1Cutoff(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, kWahMid1, BandControl::Cutoff);
}

int32_t FXHandleODMid1Q(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, kWahMid1, BandControl::Q);
}

int32_t FXHandleODMid1Gain(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, kWahMid1, BandControl::Gain);
}

int32_t FXHandleODMid2Cutoff(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, kWahMid2, BandControl::Cutoff);
}

int32_t FXHandleODMid2Q(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, kWahMid2, BandControl::Q);
}

int32_t FXHandleODMid2Gain(int32_t command, FXParamHandlerArgs& args)
{
    return HandleBand(command, args, kWahMid2, BandControl::Gain);
}

int32_t FXHandleODDirectMix(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, kWordDirectMix, FXLow32(int64_t{args.value} * FXFullScale24 / 50));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleODSpeakerSim(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleSwitchPair(command, args, kWordSpeakerOn, kWordSpeakerOff);
}

int32_t FXHandleODWetDry(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, kWordWet, args.enabled ? Percent(args.value) : 0);
    return FXDefaultParamHandler(command, args);
}

void FXModulateODWah(const FXModulationArgs& args)
{
    if (!args.enabled || args.image == nullptr) return;
    FXCoefImage& image = *args.image;
    const int16_t slot = args.dspSlot;
    const int16_t unit = args.unit;
    const int32_t source = args.source;
    const int32_t c = args.value;

    if (source == FXGetParamValue(unit, kParamWahSrc)) {
        if (FXGetParamValue(unit, kParamWahSw) == 1) {
            image.SetCoef(slot, kWordWahSwitch, c < 64 ? 0 : kWahOn);
        } else if (FXWahLastValue(slot) < 64 && c >= 64) {
            image.SetCoef(slot, kWordWahSwitch, image.coef[kWordWahSwitch] == 0 ? kWahOn : 0);
        }
        FXSetWahLastValue(slot, c);
    }
    if (source == FXGetParamValue(unit, kParamSweepSrc)) {
        const int64_t e = std::clamp(c, 0, 127);
        const int64_t range = FXGetParamValue(unit, kParamSweepRange);
        constexpr int64_t kSquare = 127 * 127;
        const int64_t w = range >= 0 ? ((254 - e) * e * kFS / kSquare) * range / 10
                                     : (e * e * kFS / kSquare) * range / 10 + kFS;
        image.SetCoef(slot, kWordSweep, static_cast<int32_t>(std::clamp<int64_t>(w, 0, kFS)));
    }
    if (source == FXGetParamValue(unit, kParamOutputSrc)) {
        const int64_t u = FXGetParamValue(unit, kParamOutput) +
                          int64_t{c} * FXGetParamValue(unit, kParamOutputAmt) / 127;
        image.SetCoef(slot, kWordOutput, Percent(std::clamp<int64_t>(u, 0, 50)));
    }
    FXModulateWetLevel(image, slot, unit, source, c, kParamWetDry, kParamWetSrc, kParamWetAmt,
                       kWordWet, -1, false, false);
}

void FXWriteODLevel(FXCoefImage& image, int16_t slot, int16_t unit, int32_t on)
{
    image.SetCoef(slot, kWordWet, on ? Percent(FXGetParamValue(unit, kParamWetDry)) : 0);
}

void FXFormatODLowCutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatFreqHz(out, (value + 1) * 20, context);
}

void FXFormatODMid1Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    FXFormatFreqHz(out, value <= 27 ? value * 100 + 200 : value * 200 - 2600, context);
}

void FXFormatODMid2Cutoff(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    int32_t hz = value * 500 - 7500;
    if (value < 6)
        hz = value * 100 + 500;
    else if (value <= 24)
        hz = value * 200;
    FXFormatFreqHz(out, hz, context);
}

void FXFormatDriveModeHiGain(FXTextBuffer& out, int32_t value, const FXFormatContext&)
{
    FXSprintf(out, "%s", value == 0 ? "Overdrive" : "Hi-Gain");
}
