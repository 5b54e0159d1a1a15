// Shared code of the algorithmic reverbs: the reverb-time and high-damp
// handlers every hall, plate and room reverb binds with its own line lengths
// and tables, the pre-EQ gain rows, and the handlers of the room page
// (types 74, 75), the hall page (types 70-73) and the early-reflection
// pre-EQ (types 76, 170).
//
// Reverb-time tables: four tables T0..T3 per module, entry i (Reverb Time
// i + 1 tenths of a second) of table j the feedback gain that lets line j
// decay by 60 dB in that time: trunc(32767 x 10^(-3 L_j / (RT x 48000))).
//
// Pre-EQ rows: first-order shelves in Q23, row g + 30 for a gain of g half
// decibels (-30..30), words b0, b1, a1 (y = b0 x + b1 x' + a1 y'). High
// shelf: corner value 0 at 1500 Hz, 1 at 750 Hz; low shelf: 0 at 500 Hz, 1
// at 1000 Hz. High-shelf words are kept to multiples of 8, low-shelf words
// to multiples of 2 (rounded down).
//
// Words of the two pages:
//                       rooms            halls and plates
//   pre low-EQ          30, 31, 32       37, 38, 39
//   pre high-EQ         33, 34, 35       40, 41, 42
//   EQ trim             24               28
//   pre delay           36               44
//   pre delay thru      37               43
//   reverb level        54               -
//   ER gains            55-58            -
//   wet, dry            22, 21           26, 25
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

constexpr int32_t FXReverbLineCount = 4;
constexpr int32_t FXReverbTimeMaxEntries = 100;

// A module's four line lengths in samples at 48 kHz.
struct FXReverbLineLengths {
    int32_t length[FXReverbLineCount];
};

// A module's four reverb-time tables (100 entries for halls and plates, 30
// for rooms).
struct FXReverbTimeTables {
    int32_t entries = 0;
    int16_t table[FXReverbLineCount][FXReverbTimeMaxEntries] = {};
};
// The tables of four lengths by the decay rule (entries clamped to 1..100).
FXReverbTimeTables FXMakeReverbTimeTables(const FXReverbLineLengths& lengths, int32_t entries);

// The four early-reflection gains of the room reverbs.
extern const int32_t FXRoomERGains[4];

// Pre-EQ rows: table 0 high shelf corner 0, 1 high corner 1, 2 low corner
// 0, 3 low corner 1.
constexpr int32_t FXReverbPreEQRowCount = 61;
struct FXReverbPreEQTables {
    int32_t row[4][FXReverbPreEQRowCount][3];
};
const FXReverbPreEQTables& FXGetReverbPreEQTables();

// Writes row gain + 30 of the corner's table (corner AND 1) to three words
// from `firstWord`, as one batch. A gain below -30 takes row 0, above 30
// row 60.
void FXWritePreHighEQGain(FXParamHandlerArgs& args, int32_t corner, int32_t gain,
                          int32_t firstWord);
void FXWritePreLowEQGain(FXParamHandlerArgs& args, int32_t corner, int32_t gain, int32_t firstWord);

// Reverb Time (parameter 0): words first, first + 2, first + 4, first + 6 =
// T0, -T1, T2, -T3 of entry v - 1, shifted up by 16. Text: seconds.
int32_t FXHandleReverbTime(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                           const FXReverbTimeTables& tables);
// High Damp [%] (parameter 1): word first + 2j = v % of full scale x L_j /
// L0.
int32_t FXHandleHighDamp(int32_t command, FXParamHandlerArgs& args, int32_t firstWord,
                         const FXReverbLineLengths& lengths);

// Room page (parameters 2-9, 12, 13).
int32_t FXHandleRoomPreDelay(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomPreDelayThru(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomERLevel(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomReverbLevel(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomEQTrim(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomPreLEQGain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomPreHEQGain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomWetDry(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomPreLEQFc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleRoomPreHEQFc(int32_t command, FXParamHandlerArgs& args);

// Hall page (parameters 2-7, 10, 11).
int32_t FXHandleHallPreDelay(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHallPreDelayThru(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHallEQTrim(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHallPreLEQGain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHallPreHEQGain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHallWetDry(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHallPreLEQFc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleHallPreHEQFc(int32_t command, FXParamHandlerArgs& args);

// Early-reflection pre-EQ (parameters 4, 5, 9, 10; words 0-2 and 3-5).
int32_t FXHandleERPreLEQGain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleERPreHEQGain(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleERPreLEQFc(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleERPreHEQFc(int32_t command, FXParamHandlerArgs& args);
