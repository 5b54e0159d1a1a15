// The code of the L/C/R, two-line and multitap delay modules. The normal
// and "Long" variants of a family run one code path; what differs (the cap
// of a tempo-derived length, where the right line's memory starts, the
// host-tempo cell) comes from the variant's row.
//
// L/C/R program: words 0-2 the L, C, R tap lengths, 3-5 levels, 9 input
// level, 10 centre feedback, 11 and 12 wet and dry, 13 the memory base
// (FXLCRDelay.h). Two-line program: words 0 and 1 the L and R lengths,
// 2 input level, 3 and 4 feedbacks, 8 and 9 wet and dry, 12 and 13 the two
// memory bases (FXStereoDelay.h). Multitap program: words 0 and 2 the tap 2
// and tap 1 lengths, 3 tap 1 level, 5 feedback, 6 and 7 damping, 8 spread
// (FXMultitapDelay.h).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDelayTime.h"
#include "Libs/FXLibDSPInt/FXDescriptors.h"
#include "Libs/FXLibDSPInt/FXFormatters.h"
#include "Libs/FXLibDSPInt/FXModuleState.h"
#include "Libs/FXLibDSPInt/FXSlot.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXModuleTempoCells.h"
#include "Libs/FXLibDSPInt/source/fxmodule/common/FXTempoDelays.h"

// What a normal or "Long" variant of a delay family changes.
struct FXDelayVariant {
    int32_t cap;              // largest tempo-derived length (0: lengths limited by range)
    int32_t rightLineOffset;  // memory offset of the right line (two-line delays)
    FXTempoCell* cell;        // host-tempo cell (null: no tempo)
};

// ---------------------------------------------------------------------------
// L/C/R delays.

// The millisecond variants are limited by their parameters' ranges (2730 and
// 5460 ms); the tempo variants cap every length.
inline constexpr FXDelayVariant FXLCRBPMDelayVariant = {0x3ffff, 0, &FXTempoLCRBPMDelay};
inline constexpr FXDelayVariant FXLCRBPMLongDelayVariant = {0x7ffff, 0, &FXTempoLCRBPMLongDelay};

// A tap time in milliseconds: word = v x 48. Typed text: FXParseFixed3 / 1000.
int32_t FXHandleLCRDelayTime(int32_t command, FXParamHandlerArgs& args, int32_t word);
template <int32_t Word>
int32_t FXLCRDelayTimeHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLCRDelayTime(command, args, Word);
}
// A tap level of the tempo variants: word = v x 0x7fffffff / 50.
int32_t FXHandleLCRTapLevel(int32_t command, FXParamHandlerArgs& args, int32_t word);
template <int32_t Word>
int32_t FXLCRTapLevelHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLCRTapLevel(command, args, Word);
}

// Program entries 62 and 64 lowered for DSP slots 5 and 6; word 13 = the
// slot's memory base.
void FXLCRDelaySetup(FXCoefImage& image, int16_t dspSlot);
// Wet/Dry 14 (millisecond variants) with words 11 and 12.
void FXLCRDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
// Input level (11, 12, word 9), feedback (6, 7, 8, word 10), wet/dry
// (14, 15, 16); nothing while disabled.
void FXLCRDelayModulate(const FXModulationArgs& args);

// The tempo variants: the BPM 0, host flag 1, the three lines (note, times)
// (2, 3), (5, 6), (8, 9) on words 0-2.
constexpr FXTempoDelayWiring FXLCRTempoWiring(const FXDelayVariant& variant)
{
    return {0, 1, variant.cell, variant.cap, 3, {{2, 3, -1, 0}, {5, 6, -1, 1}, {8, 9, -1, 2}}};
}
inline constexpr FXTempoDelayWiring FXLCRBPMDelayTempo = FXLCRTempoWiring(FXLCRBPMDelayVariant);
inline constexpr FXTempoDelayWiring FXLCRBPMLongDelayTempo =
    FXLCRTempoWiring(FXLCRBPMLongDelayVariant);
// The "Time Over?" parameter the tempo variants' texts refresh.
constexpr int32_t FXLCRTimeOverParam = 11;
// BPM, note and times texts, each followed by that refresh.
inline constexpr FXFormatter FXFormatLCRBPM =
    FXRefreshingFormatter<FXFormatBPM, FXLCRTimeOverParam>;
inline constexpr FXFormatter FXFormatLCRNote =
    FXRefreshingFormatter<FXFormatBaseNote, FXLCRTimeOverParam>;
inline constexpr FXFormatter FXFormatLCRTimes =
    FXRefreshingFormatter<FXFormatTimes, FXLCRTimeOverParam>;

// The tempo handlers of the delay cores with the variant's cell and cap.
template <const FXTempoDelayWiring& Wiring>
int32_t FXLCRBPMHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleLCRDelayBPM(command, args, *Wiring.cell, Wiring.cap);
}
template <const FXTempoDelayWiring& Wiring, int32_t Line>
int32_t FXLCRBaseNoteHandler(int32_t command, FXParamHandlerArgs& args)
{
    const FXTempoDelayLine& line = Wiring.lines[Line];
    return FXHandleLCRDelayBaseNote(command, args, line.word, line.timesParam, *Wiring.cell,
                                    Wiring.cap);
}
template <const FXTempoDelayWiring& Wiring, int32_t Line>
int32_t FXLCRTimesHandler(int32_t command, FXParamHandlerArgs& args)
{
    const FXTempoDelayLine& line = Wiring.lines[Line];
    return FXHandleLCRDelayTimes(command, args, line.word, line.noteParam, *Wiring.cell,
                                 Wiring.cap);
}
// Wet/Dry 20 with words 11 and 12.
void FXLCRBPMDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
// Nothing while disabled. The Tempo source at host flag 1 takes the host
// tempo into the cell and rewrites words 0-2; then input level (17, 18,
// word 9), feedback (12, 13, 14, word 10) and wet/dry (20, 21, 22).
void FXLCRBPMDelayModulate(const FXModulationArgs& args, const FXTempoDelayWiring& wiring);
template <const FXTempoDelayWiring& Wiring>
void FXLCRBPMDelayModulateOf(const FXModulationArgs& args)
{
    FXLCRBPMDelayModulate(args, Wiring);
}

// ---------------------------------------------------------------------------
// Two-line delays.

inline constexpr FXDelayVariant FXStereoCrossDelayVariant = {0, 0x20000, nullptr};
inline constexpr FXDelayVariant FXStereoCrossLongDelayVariant = {0, 0x40000, nullptr};
inline constexpr FXDelayVariant FXStereoBPMDelayVariant = {0x1ffff, 0x20000,
                                                           &FXTempoStereoBPMDelay};
inline constexpr FXDelayVariant FXStereoBPMLongDelayVariant = {0x3ffff, 0x40000,
                                                               &FXTempoStereoBPMLongDelay};

// Program entries 84 and 86 lowered for DSP slots 5 and 6; word 12 = the
// slot's memory base, word 13 = base + the variant's right-line offset.
void FXTwoLineDelaySetup(FXCoefImage& image, int16_t dspSlot, const FXDelayVariant& variant);
template <const FXDelayVariant& Variant>
void FXTwoLineDelaySetupOf(FXCoefImage& image, int16_t dspSlot)
{
    FXTwoLineDelaySetup(image, dspSlot, Variant);
}

// The tempo variants: BPM 0, host flag 1, lines (note, times, adjust)
// (2, 3, 4) on word 0 and (6, 7, 8) on word 1.
constexpr FXTempoDelayWiring FXTwoLineTempoWiring(const FXDelayVariant& variant)
{
    return {0, 1, variant.cell, variant.cap, 2, {{2, 3, 4, 0}, {6, 7, 8, 1}, {-1, -1, -1, -1}}};
}
inline constexpr FXTempoDelayWiring FXStereoBPMDelayTempo =
    FXTwoLineTempoWiring(FXStereoBPMDelayVariant);
inline constexpr FXTempoDelayWiring FXStereoBPMLongDelayTempo =
    FXTwoLineTempoWiring(FXStereoBPMLongDelayVariant);
// The "Time Over?" parameters of the left and right line.
constexpr int32_t FXTwoLineTimeOverL = 5;
constexpr int32_t FXTwoLineTimeOverR = 9;
// Wet/Dry 10 with words 8 and 9.
void FXBPMDelayLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
// Nothing while disabled. The Tempo source at host flag 1 takes the host
// tempo and rewrites words 0 and 1; then input level (20, 21, word 2), the
// L and R feedbacks (13 and 14 under Src 15 with Amt 16 and 17, words 3 and
// 4) and wet/dry (10, 11, 12).
void FXBPMDelayModulate(const FXModulationArgs& args, const FXTempoDelayWiring& wiring);
template <const FXTempoDelayWiring& Wiring>
void FXBPMDelayModulateOf(const FXModulationArgs& args)
{
    FXBPMDelayModulate(args, Wiring);
}
// The tempo handlers of the delay cores with the variant's cell and cap.
template <const FXTempoDelayWiring& Wiring>
int32_t FXTwinDelayBPMHandler(int32_t command, FXParamHandlerArgs& args)
{
    return FXHandleTwinDelayBPM(command, args, *Wiring.cell, Wiring.cap);
}
template <const FXTempoDelayWiring& Wiring, int32_t Line>
int32_t FXDelayBaseNoteHandler(int32_t command, FXParamHandlerArgs& args)
{
    const FXTempoDelayLine& line = Wiring.lines[Line];
    return FXHandleDelayBaseNote(command, args, line.word, line.timesParam, line.adjustParam,
                                 *Wiring.cell, Wiring.cap);
}
template <const FXTempoDelayWiring& Wiring, int32_t Line>
int32_t FXDelayTimesHandler(int32_t command, FXParamHandlerArgs& args)
{
    const FXTempoDelayLine& line = Wiring.lines[Line];
    return FXHandleDelayTimes(command, args, line.word, line.noteParam, line.adjustParam,
                              *Wiring.cell, Wiring.cap);
}
template <const FXTempoDelayWiring& Wiring, int32_t Line>
int32_t FXDelayAdjustHandler(int32_t command, FXParamHandlerArgs& args)
{
    const FXTempoDelayLine& line = Wiring.lines[Line];
    return FXHandleDelayAdjust(command, args, line.word, line.noteParam, line.timesParam,
                               *Wiring.cell, Wiring.cap);
}
// Adjust: "%c%d.%02d" of the sign, abs(v) / 100 and abs(v) % 100.
void FXFormatDelayAdjust(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// The tempo variants' texts, each followed by the refresh of the "Time Over?"
// display of its line (both lines for the BPM, left first).
inline constexpr FXFormatter FXFormatTwinLineBPM =
    FXRefreshingFormatter<FXFormatBPM, FXTwoLineTimeOverL, FXTwoLineTimeOverR>;
inline constexpr FXFormatter FXFormatLineNoteL =
    FXRefreshingFormatter<FXFormatBaseNote, FXTwoLineTimeOverL>;
inline constexpr FXFormatter FXFormatLineTimesL =
    FXRefreshingFormatter<FXFormatTimes, FXTwoLineTimeOverL>;
inline constexpr FXFormatter FXFormatLineAdjustL =
    FXRefreshingFormatter<FXFormatDelayAdjust, FXTwoLineTimeOverL>;
inline constexpr FXFormatter FXFormatLineNoteR =
    FXRefreshingFormatter<FXFormatBaseNote, FXTwoLineTimeOverR>;
inline constexpr FXFormatter FXFormatLineTimesR =
    FXRefreshingFormatter<FXFormatTimes, FXTwoLineTimeOverR>;
inline constexpr FXFormatter FXFormatLineAdjustR =
    FXRefreshingFormatter<FXFormatDelayAdjust, FXTwoLineTimeOverR>;

// ---------------------------------------------------------------------------
// Multitap delays.

// Word 5 = v x 0x7fffffff / 100.
int32_t FXHandleMultitapFeedback(int32_t command, FXParamHandlerArgs& args);
// Word 6 = 0x7fffffff - v x 0x7fffffff / 100.
int32_t FXHandleMultitapHighDamp(int32_t command, FXParamHandlerArgs& args);
// Word 7: the L/C/R low-damping formula.
int32_t FXHandleMultitapLowDamp(int32_t command, FXParamHandlerArgs& args);
// Word 8 = (v + 100) x 2147483647.0 / 200, double precision, truncated.
int32_t FXHandleMultitapSpread(int32_t command, FXParamHandlerArgs& args);
// Word 3 = v x 0x7fffffff / 100.
int32_t FXHandleMultitapTap1Level(int32_t command, FXParamHandlerArgs& args);
// Wet/Dry 2 with words 9 and 10.
void FXMultitapLevel(FXCoefImage& image, int16_t dspSlot, int16_t unit, int32_t on);
// "Normal", "Cross Feedback", "Cross Pan1", "Cross Pan2".
void FXFormatMultitapMode(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
