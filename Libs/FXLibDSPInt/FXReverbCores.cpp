// Shared code of the algorithmic reverbs.
#include "Libs/FXLibDSPInt/FXReverbCores.h"

#include <algorithm>
#include <cmath>

#include "Libs/FXLibDSPInt/FXCoreWords.h"
#include "Libs/FXLibDSPInt/FXFilterDesign.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLevels.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

const int32_t FXRoomERGains[4] = {0x600000, 0x7fffff, 0x300000, 0x480000};

namespace {

constexpr double kSampleRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kQ23 = 8388608.0;
constexpr int32_t kGainRange = 30;

// Room and hall page words and parameters.
struct PageWords {
    int32_t lowEQ, highEQ, eqTrim, preDelay, preDelayThru, wet, dry;
    int32_t lowGainParam, highGainParam, lowCornerParam, highCornerParam;
};
constexpr PageWords kRoom = {30, 33, 24, 36, 37, 22, 21, 7, 8, 12, 13};
constexpr PageWords kHall = {37, 40, 28, 44, 43, 26, 25, 5, 6, 10, 11};
constexpr int32_t kRoomReverbLevel = 54;
constexpr int32_t kRoomERGains = 55;

// One row of a first-order shelf by the bilinear rule: the cut keeps the
// pole at the corner and moves the zero, the boost the reverse; unity gain
// at 0 Hz (high shelf) or at half the sample rate (low shelf).
void ShelfRow(bool high, double corner, int32_t gain, int32_t step, int32_t (&row)[3])
{
    const double k = std::tan(kPi * corner / kSampleRate);
    const double v = std::pow(10.0, gain / 40.0);
    const double atCorner = (1 - k) / (1 + k);
    double pole = atCorner;
    double zero = atCorner;
    const bool cut = gain < 0;
    if (high) {
        if (cut)
            zero = (1 - k / v) / (1 + k / v);
        else
            pole = (1 - v * k) / (1 + v * k);
    } else {
        if (cut)
            zero = (1 - v * k) / (1 + v * k);
        else
            pole = (1 - k / v) / (1 + k / v);
    }
    const double b0 = high ? (1 - pole) / (1 - zero) : (1 + pole) / (1 + zero);
    const double words[3] = {b0, -b0 * zero, pole};
    for (int i = 0; i < 3; ++i)
        row[i] = static_cast<int32_t>(std::floor(words[i] * kQ23 / step)) * step;
}

FXReverbPreEQTables BuildPreEQTables()
{
    struct Kind {
        bool high;
        double corner;
        int32_t step;
    };
    constexpr Kind kKinds[4] = {{true, 1500, 8}, {true, 750, 8}, {false, 500, 2}, {false, 1000, 2}};
    FXReverbPreEQTables tables{};
    for (int t = 0; t < 4; ++t)
        for (int32_t g = -kGainRange; g <= kGainRange; ++g)
            ShelfRow(kKinds[t].high, kKinds[t].corner, g, kKinds[t].step,
                     tables.row[t][g + kGainRange]);
    return tables;
}

void WritePreEQRow(FXParamHandlerArgs& args, int32_t table, int32_t gain, int32_t firstWord)
{
    if (args.image == nullptr) return;
    const int32_t index = std::clamp(gain, -kGainRange, kGainRange) + kGainRange;
    const int32_t(&row)[3] = FXGetReverbPreEQTables().row[table][index];
    FXCoefBatch batch(*args.image);
    for (int32_t i = 0; i < 3; ++i) FXSetArgsCoef(args, firstWord + i, row[i]);
}

int32_t Param(const FXParamHandlerArgs& args, int32_t param)
{
    return FXGetParamValue(args.unit, param);
}

int32_t HalfDBText(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 500;
    return FXDefaultParamHandler(command, args);
}

int32_t PreDelay(int32_t command, FXParamHandlerArgs& args, const PageWords& page)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, page.preDelay, FXLow32(int64_t{args.value} * 48 + 1));
    return FXDefaultParamHandler(command, args);
}

int32_t PreDelayThru(int32_t command, FXParamHandlerArgs& args, const PageWords& page)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, page.preDelayThru, FXDoubleToS32(args.value * 8388607.0 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t EQTrim(int32_t command, FXParamHandlerArgs& args, const PageWords& page)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, page.eqTrim, FXDoubleToS32(args.value * 2147483647.0 / 200));
    return FXDefaultParamHandler(command, args);
}

int32_t PreLowGain(int32_t command, FXParamHandlerArgs& args, const PageWords& page)
{
    if (command == FXCmdApply)
        FXWritePreLowEQGain(args, Param(args, page.lowCornerParam), args.value, page.lowEQ);
    return HalfDBText(command, args);
}

int32_t PreHighGain(int32_t command, FXParamHandlerArgs& args, const PageWords& page)
{
    if (command == FXCmdApply)
        FXWritePreHighEQGain(args, Param(args, page.highCornerParam), args.value, page.highEQ);
    return HalfDBText(command, args);
}

int32_t PreLowCorner(int32_t command, FXParamHandlerArgs& args, const PageWords& page)
{
    if (command == FXCmdApply)
        FXWritePreLowEQGain(args, args.value, Param(args, page.lowGainParam), page.lowEQ);
    return FXDefaultParamHandler(command, args);
}

int32_t PreHighCorner(int32_t command, FXParamHandlerArgs& args, const PageWords& page)
{
    if (command == FXCmdApply)
        FXWritePreHighEQGain(args, args.value, Param(args, page.highGainParam), page.highEQ);
    return FXDefaultParamHandler(command, args);
}

}  // namespace

FXReverbTimeTables FXMakeReverbTimeTables(const FXReverbLineLengths& lengths, int32_t entries)
{
    FXReverbTimeTables tables;
    tables.entries = std::clamp(entries, 1, FXReverbTimeMaxEntries);
    for (int32_t j = 0; j < FXReverbLineCount; ++j)
        for (int32_t i = 0; i < tables.entries; ++i) {
            const double seconds = (i + 1) / 10.0;
            const double gain =
                32767.0 * std::pow(10.0, -3.0 * lengths.length[j] / (seconds * kSampleRate));
            tables.table[j][i] = static_cast<int16_t>(std::trunc(gain));
        }
    return tables;
}

const FXReverbPreEQTables& FXGetReverbPreEQTables()
{
    static const FXReverbPreEQTables tables = BuildPreEQTables();
    return tables;
}

void FXWritePreHighEQGain(FXParamHandlerArgs& args, int32_t corner, int32_t gain, int32_t firstWord)
{
    WritePreEQRow(args, corner & 1, gain, firstWord);
}

void FXWritePreLowEQGain(FXParamHandlerArgs& args, int32_t corner, int32_t gain, int32_t firstWord)
{
    WritePreEQRow(args, 2 + (corner & 1), gain, firstWord);
}

int32_t FXHandleReverbTime(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                           const FXReverbTimeTables& tables)
{
    if (command == FXCmdApply && tables.entries > 0) {
        const int32_t i = std::clamp(args.value - 1, 0, tables.entries - 1);
        for (int32_t j = 0; j < FXReverbLineCount; ++j) {
            const int32_t word = tables.table[j][i] * 65536;  // |entry| < 2^15
            FXSetArgsCoef(args, firstWord + 2 * j, j % 2 == 0 ? word : -word);
        }
    }
    if (command == FXCmdParseText) return FXParseFixed3(args.text) / 100;
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleHighDamp(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                         const FXReverbLineLengths& lengths)
{
    if (command == FXCmdApply && lengths.length[0] != 0) {
        const double b = args.value * 2147483647.0 / 100;
        for (int32_t j = 0; j < FXReverbLineCount; ++j)
            FXSetArgsCoef(args, firstWord + 2 * j,
                          FXDoubleToS32(lengths.length[j] * b / lengths.length[0]));
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRoomPreDelay(int32_t command, FXParamHandlerArgs& args)
{
    return PreDelay(command, args, kRoom);
}

int32_t FXHandleRoomPreDelayThru(int32_t command, FXParamHandlerArgs& args)
{
    return PreDelayThru(command, args, kRoom);
}

int32_t FXHandleRoomERLevel(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        for (int32_t j = 0; j < 4; ++j)
            FXSetArgsCoef(args, kRoomERGains + j,
                          FXLow32(int64_t{args.value} * FXRoomERGains[j] / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRoomReverbLevel(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply)
        FXSetArgsCoef(args, kRoomReverbLevel, FXLow32(int64_t{args.value} * FXFullScale24 / 100));
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleRoomEQTrim(int32_t command, FXParamHandlerArgs& args)
{
    return EQTrim(command, args, kRoom);
}

int32_t FXHandleRoomPreLEQGain(int32_t command, FXParamHandlerArgs& args)
{
    return PreLowGain(command, args, kRoom);
}

int32_t FXHandleRoomPreHEQGain(int32_t command, FXParamHandlerArgs& args)
{
    return PreHighGain(command, args, kRoom);
}

int32_t FXHandleRoomWetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleWetDry(command, args, kRoom.wet, kRoom.dry);
}

int32_t FXHandleRoomPreLEQFc(int32_t command, FXParamHandlerArgs& args)
{
    return PreLowCorner(command, args, kRoom);
}

int32_t FXHandleRoomPreHEQFc(int32_t command, FXParamHandlerArgs& args)
{
    return PreHighCorner(command, args, kRoom);
}

int32_t FXHandleHallPreDelay(int32_t command, FXParamHandlerArgs& args)
{
    return PreDelay(command, args, kHall);
}

int32_t FXHandleHallPreDelayThru(int32_t command, FXParamHandlerArgs& args)
{
    return PreDelayThru(command, args, kHall);
}

int32_t FXHandleHallEQTrim(int32_t command, FXParamHandlerArgs& args)
{
    return EQTrim(command, args, kHall);
}

int32_t FXHandleHallPreLEQGain(int32_t command, FXParamHandlerArgs& args)
{
    return PreLowGain(command, args, kHall);
}

int32_t FXHandleHallPreHEQGain(int32_t command, FXParamHandlerArgs& args)
{
    return PreHighGain(command, args, kHall);
}

int32_t FXHandleHallWetDry(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleWetDry(command, args, kHall.wet, kHall.dry);
}

int32_t FXHandleHallPreLEQFc(int32_t command, FXParamHandlerArgs& args)
{
    return PreLowCorner(command, args, kHall);
}

int32_t FXHandleHallPreHEQFc(int32_t command, FXParamHandlerArgs& args)
{
    return PreHighCorner(command, args, kHall);
}

int32_t FXHandleERPreLEQGain(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePreLowEQGain(command, args, 0, 9);
}

int32_t FXHandleERPreHEQGain(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandlePreHighEQGain(command, args, 3, 10);
}

int32_t FXHandleERPreLEQFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreLowEQCoefs(*args.image, args.dspSlot, 0, Param(args, 4), args.value == 0);
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleERPreHEQFc(int32_t command, FXParamHandlerArgs& args)
{
    if (command == FXCmdApply && args.image != nullptr)
        FXWritePreHighEQCoefs(*args.image, args.dspSlot, 3, Param(args, 5), args.value == 0);
    return FXDefaultParamHandler(command, args);
}
