// What the tempo delays share.
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

#include <algorithm>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "Libs/FXLibDSPInt/FXModuleDescs.h"

int32_t FXDelayTempo(int32_t bpm, const FXTempoCell& cell)
{
    return bpm >= FXMinBPM ? bpm : cell.Get();
}

int32_t FXUnitDelayTempo(int16_t unit, int32_t bpmParam, const FXTempoCell& cell)
{
    return FXDelayTempo(FXGetParamValue(unit, bpmParam), cell);
}

int64_t FXTempoDelayLength(int32_t tempo, int32_t times, int32_t noteIndex, int32_t adjust)
{
    // FXCalcBPMDelaySamples divides by at least 1.
    return FXCalcBPMDelaySamples(tempo, times, noteIndex, adjust);
}

int32_t FXCapDelayLength(int64_t length, int32_t cap)
{
    return static_cast<int32_t>(std::clamp<int64_t>(length, INT32_MIN, cap));
}

int32_t FXTempoDelayWord(int32_t tempo, int32_t times, int32_t noteIndex, int32_t adjust,
                         int32_t cap)
{
    return FXCapDelayLength(FXTempoDelayLength(tempo, times, noteIndex, adjust), cap);
}

int64_t FXUnitLineLength(int16_t unit, const FXTempoDelayLine& line, int32_t tempo,
                         int32_t changedParam, int32_t changedValue)
{
    const auto value = [&](int32_t param) {
        if (param < 0) return 0;
        return param == changedParam ? changedValue : FXGetParamValue(unit, param);
    };
    return FXTempoDelayLength(tempo, value(line.timesParam), value(line.noteParam),
                              value(line.adjustParam));
}

void FXTakeHostTempo(FXTempoCell& cell) { cell.Set(static_cast<uint16_t>(FXGetTempoX100())); }

void FXWriteTempoDelayLines(FXCoefImage& image, int16_t dspSlot, int16_t unit,
                            const FXTempoDelayWiring& wiring, int32_t tempo)
{
    for (int32_t i = 0; i < wiring.lineCount; ++i) {
        const FXTempoDelayLine& line = wiring.lines[i];
        image.SetCoef(dspSlot, line.word,
                      FXCapDelayLength(FXUnitLineLength(unit, line, tempo), wiring.cap));
    }
}

int32_t FXHandleTempoDelayBPM(int32_t command, FXParamHandlerArgs& args,
                              const FXTempoDelayWiring& wiring)
{
    if (command == FXCmdParseText) return FXParseBPMText(args.text);
    if (command == FXCmdApply) {
        if (args.image != nullptr)
            FXWriteTempoDelayLines(*args.image, args.dspSlot, args.unit, wiring,
                                   FXDelayTempo(args.value, *wiring.cell));
        // Re-enters the handler dispatch for the flag.
        (void)FXSetParam(args.unit, wiring.hostFlagParam, args.value < FXMinBPM ? 1 : 0);
    }
    return FXDefaultParamHandler(command, args);
}

int32_t FXHandleTempoDelayLine(int32_t command, FXParamHandlerArgs& args,
                               const FXTempoDelayWiring& wiring, int32_t line)
{
    if (line < 0 || line >= wiring.lineCount) return FXDefaultParamHandler(command, args);
    const FXTempoDelayLine& l = wiring.lines[line];
    if (command == FXCmdParseText) {
        if (args.param == l.timesParam) return FXParseFixed3(args.text) / 1000;
        if (args.param == l.adjustParam) return FXParseFixed3(args.text) / 10;
    }
    if (command == FXCmdApply && args.image != nullptr) {
        const int32_t tempo = FXUnitDelayTempo(args.unit, wiring.bpmParam, *wiring.cell);
        args.image->SetCoef(
            args.dspSlot, l.word,
            FXCapDelayLength(FXUnitLineLength(args.unit, l, tempo, args.param, args.value),
                             wiring.cap));
    }
    return FXDefaultParamHandler(command, args);
}

void FXFollowHostTempo(const FXModulationArgs& args, const FXTempoDelayWiring& wiring)
{
    if (args.image == nullptr || args.source != FXSourceTempo) return;
    if (FXGetParamValue(args.unit, wiring.hostFlagParam) != 1) return;
    FXTakeHostTempo(*wiring.cell);
    FXWriteTempoDelayLines(*args.image, args.dspSlot, args.unit, wiring,
                           FXUnitDelayTempo(args.unit, wiring.bpmParam, *wiring.cell));
}

void FXFormatTimeOver(FXTextBuffer& out, int16_t unit, const FXTempoDelayWiring& wiring,
                      std::initializer_list<int32_t> lines)
{
    const int32_t tempo = FXUnitDelayTempo(unit, wiring.bpmParam, *wiring.cell);
    bool over = false;
    for (const int32_t i : lines)
        if (i >= 0 && i < wiring.lineCount)
            over = over || FXUnitLineLength(unit, wiring.lines[i], tempo) > wiring.cap;
    FXFormatTimeOverText(out, over);
}

void FXFormatTimeOverText(FXTextBuffer& out, bool over) { out.SetText(over ? "OVER!!" : "----"); }

void FXFormatTimeOverLines(FXTextBuffer& out, int16_t unit, int32_t bpmParam,
                           const FXTempoCell& cell, int32_t cap,
                           std::initializer_list<FXTempoDelayLine> lines)
{
    const int32_t tempo = FXUnitDelayTempo(unit, bpmParam, cell);
    bool over = false;
    for (const FXTempoDelayLine& line : lines)
        over = over || FXUnitLineLength(unit, line, tempo) > cap;
    FXFormatTimeOverText(out, over);
}

void FXQueueRefresh(FXTextBuffer& out, std::initializer_list<int32_t> indices)
{
    for (const int32_t index : indices) out.PushValue(index);
}
