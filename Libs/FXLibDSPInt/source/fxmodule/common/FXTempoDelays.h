// What the tempo delays share: the tempo a delay follows, the length of a
// tempo-derived delay, its cap, the cell update on a host tempo event, the
// "Time Over?" texts and the formatter tail that asks the host to make a
// "Time Over?" text again.
//
// A tempo delay's length is
//   d = times x 24000000 / (N[note] x t)              milliseconds, truncated
//   length = d x 48 + d x adjust x 48 / 10000          samples (adjust in 1/100 %)
// in 64-bit arithmetic, t the BPM parameter when it is 4000 or more, else
// the module's host-tempo cell. A host tempo of 0 (or 16384, whose x 100
// wraps to 0 in the 16-bit cell) leaves the cell at 0: every division by a
// tempo here divides by at least 1, so a length or a text never divides by
// zero. The word written is min(length, cap), the cap being the largest
// delay the module's memory holds.
//
// The formatters push parameter indices onto the value queue (FXValueQueue,
// beside the text buffer) after their text, in the order given: the host
// then makes those parameters' texts again.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXParamBlock.h"
#include "Libs/FXLibDSPInt/FXSlot.h"

// ---------------------------------------------------------------------------
// Tempo and length.

// The tempo a delay follows: the BPM value when it is 4000 or more, else the
// cell.
int32_t FXDelayTempo(int32_t bpm, const FXTempoCell& cell);
// The same from the unit's BPM parameter.
int32_t FXUnitDelayTempo(int16_t unit, int32_t bpmParam, const FXTempoCell& cell);

// times x 24000000 / (N[note] x t) x 48 plus the adjust share; the divisor
// at least 1.
int64_t FXTempoDelayLength(int32_t tempo, int32_t times, int32_t noteIndex, int32_t adjust = 0);
// min(length, cap).
int32_t FXCapDelayLength(int64_t length, int32_t cap);
// The capped length in one step.
int32_t FXTempoDelayWord(int32_t tempo, int32_t times, int32_t noteIndex, int32_t adjust,
                         int32_t cap);

// One delay line of a tempo module: the parameters its length comes from
// (adjustParam -1: no adjust) and the word it goes to.
struct FXTempoDelayLine {
    int32_t noteParam;
    int32_t timesParam;
    int32_t adjustParam;
    int32_t word;
};
// The line's length for a unit (or, for the unit one past the last, the
// block whose text is being made) at the tempo given; a changed parameter
// may be given with its new value (param -1: none).
int64_t FXUnitLineLength(int16_t unit, const FXTempoDelayLine& line, int32_t tempo,
                         int32_t changedParam = -1, int32_t changedValue = 0);

// A host tempo event: the cell takes (host tempo x 100) modulo 65536.
void FXTakeHostTempo(FXTempoCell& cell);

// ---------------------------------------------------------------------------
// Handlers of a module whose delay lines all follow one BPM parameter.

struct FXTempoDelayWiring {
    int32_t bpmParam;
    int32_t hostFlagParam;  // 1 while the host tempo is followed (BPM below 4000)
    FXTempoCell* cell;
    int32_t cap;
    int32_t lineCount;  // 1 to 3
    FXTempoDelayLine lines[3];
};

// Every line's word at the tempo, in line order.
void FXWriteTempoDelayLines(FXCoefImage& image, int16_t dspSlot, int16_t unit,
                            const FXTempoDelayWiring& wiring, int32_t tempo);
// BPM: the lines' words at the new value's tempo, then the host flag =
// (v < 4000) through FXSetParam. Typed text: FXParseBPMText.
int32_t FXHandleTempoDelayBPM(int32_t command, FXParamHandlerArgs& args,
                              const FXTempoDelayWiring& wiring);
// Base Note, Times or Adjust of one line: that line's word with the new
// value. Typed Times: FXParseFixed3 / 1000; typed Adjust: FXParseFixed3 / 10.
int32_t FXHandleTempoDelayLine(int32_t command, FXParamHandlerArgs& args,
                               const FXTempoDelayWiring& wiring, int32_t line);
// The Tempo source (37) at a unit whose host flag is 1: the cell takes the
// host tempo and every line is written again at the unit's tempo (the BPM
// when 4000 or more, else the new cell). Whatever the enabled flag; callers
// that wait for it test it first.
void FXFollowHostTempo(const FXModulationArgs& args, const FXTempoDelayWiring& wiring);
// The "Time Over?" text of the lines given (any of them above the cap).
void FXFormatTimeOver(FXTextBuffer& out, int16_t unit, const FXTempoDelayWiring& wiring,
                      std::initializer_list<int32_t> lines);

template <const FXTempoDelayWiring& Wiring>
int32_t FXTempoDelayBPMHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTempoDelayBPM(command, args, Wiring);
}
template <const FXTempoDelayWiring& Wiring, int32_t Line>
int32_t FXTempoDelayLineHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTempoDelayLine(command, args, Wiring, Line);
}
template <const FXTempoDelayWiring& Wiring, int32_t... Lines>
void FXTimeOverFormatter(FXTextBuffer& out, int32_t, const FXFormatContext& context)
{
    FXFormatTimeOver(out, context.unit, Wiring, {Lines...});
}

// ---------------------------------------------------------------------------
// Texts.

// "OVER!!" when over, else "----".
void FXFormatTimeOverText(FXTextBuffer& out, bool over);
// "OVER!!" when any line's length at the unit's tempo is above the cap.
void FXFormatTimeOverLines(FXTextBuffer& out, int16_t unit, int32_t bpmParam,
                           const FXTempoCell& cell, int32_t cap,
                           std::initializer_list<FXTempoDelayLine> lines);

// Pushes the indices onto the value queue, in order.
void FXQueueRefresh(FXTextBuffer& out, std::initializer_list<int32_t> indices);

// A formatter followed by the refresh of the "Time Over?" parameters it
// affects (FXFormatBPM, FXFormatBaseNote, FXFormatTimes or a module's own).
template <FXFormatter Formatter, int32_t... Refresh>
void FXRefreshingFormatter(FXTextBuffer& out, int32_t value, const FXFormatContext& context)
{
    Formatter(out, value, context);
    FXQueueRefresh(out, {Refresh...});
}
