// Guitar amplifier cores: the table-driven amp model (16 amp types), the
// amp simulation of the chained effects (3 amplifier types), the passive
// tone stack computed in floating point (4 circuit models), and the guitar
// cabinet (10 cabinet types with trim and air). Modules call them with
// their own word and parameter indices.
//
// Amp model words: filter sections 1-5, 6-10, 37-41, 42-46, 47-51, 52-56;
// 11/12 and 15/16 pairs (x, (x + 0x7fffff) / 2); 13/14 bass pair; 17, 98,
// 34 per-type values; 35/36 switch; 57-59 the output triple; 96 middle, 97
// treble, 60 presence curve. Its users keep Amp Type in parameter 3, Bass
// 8, Middle 9, Treble 10, Presence 11.
//
// Amp simulation: a gain word and 30 filter words; the table's 24-bit
// values are written doubled and sign-extended from 25 bits.
//
// Tone stack words: 40-42 the tone filter (x 4), 43-45 the middle path,
// 46-48 the treble path; Q23 (negative values x 8388608, positive x
// 8388607).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

// ---------------------------------------------------------------------------
// Tables.

constexpr int32_t FXAmpTypeCount = 16;
constexpr int32_t FXAmpFilterSections = 6;
constexpr int32_t FXAmpBassRows = 8;
constexpr int32_t FXAmpBassColumns = 101;

struct FXAmpModelRow {
    bool presenceCut;       // types 0-3: "Cut(ZEB)" curve
    int32_t midTrebleMode;  // 0 both squared, 1 Middle linear, 2 both linear
    int32_t bassRow;
    int32_t switchOn;
    int32_t gainWord;
    int32_t word11;
    int32_t word15;
    int32_t word17;
    int32_t word98;
    int32_t word34;
    int32_t triple[3];  // words 58, 59, 57
};
struct FXAmpModelData {
    FXAmpModelRow row[FXAmpTypeCount];
    int32_t filters[FXAmpTypeCount][FXAmpFilterSections][5];
    int32_t bass[FXAmpBassRows][FXAmpBassColumns];
};
extern const FXAmpModelData FXAmpModelTables;
extern const char* const FXAmpTypeNames[FXAmpTypeCount];

constexpr int32_t FXAmpSimTypeCount = 3;
constexpr int32_t FXAmpSimWordCount = 31;
extern const int32_t FXAmpSimTables[FXAmpSimTypeCount][FXAmpSimWordCount];

struct FXToneStackModel {
    int32_t topology;
    int32_t bassLinear, middleLinear, trebleLinear;
    double C1, C2, C3;
    double R1, R2, R3, R4, R5;
};
constexpr int32_t FXToneStackTypeCount = 4;
extern const FXToneStackModel FXToneStackModels[FXToneStackTypeCount];

constexpr int32_t FXGuitarCabinetCount = 10;
constexpr int32_t FXCabinetResponseWords = 20;
constexpr int32_t FXCabinetFilterSections = 4;
struct FXGuitarCabinetRow {
    int32_t trimGain;
    int32_t pairWord;
    uint8_t airA, airB;
    int32_t airE, airD;
};
struct FXGuitarCabinetData {
    FXGuitarCabinetRow row[FXGuitarCabinetCount];
    int32_t response[FXGuitarCabinetCount][FXCabinetResponseWords];
    int32_t filters[FXGuitarCabinetCount][FXCabinetFilterSections][5];
};
extern const FXGuitarCabinetData FXGuitarCabinetTables;
extern const char* const FXGuitarCabinetNames[FXGuitarCabinetCount];

// ---------------------------------------------------------------------------
// Amp model.

// Amp Type handler; wordA, wordB the module's two gain words.
int32_t FXHandleAmpType(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB);
void FXWriteAmpBassCoefs(FXCoefImage& image, int16_t slot, int32_t ampType, int32_t bass);
int32_t FXHandleAmpMiddle(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleAmpTreble(int32_t command, FXParamHandlerArgs& args);
int32_t FXHandleAmpPresence(int32_t command, FXParamHandlerArgs& args);
// Inner writers of FXHandleAmpType.
void FXWriteAmpFilters(FXCoefImage& image, int16_t slot, int32_t ampType);
void FXWriteAmpSwitch(FXCoefImage& image, int16_t slot, int32_t ampType, int32_t wordA,
                      int32_t wordB);
void FXWriteAmpPair11(FXCoefImage& image, int16_t slot, int32_t ampType);
void FXWriteAmpPair15(FXCoefImage& image, int16_t slot, int32_t ampType);
void FXWriteAmpTriple(FXCoefImage& image, int16_t slot, int32_t ampType);
// Curve words (types outside 0..15 count as the nearer end).
int32_t FXAmpMiddleCurve(int32_t ampType, int32_t value);
int32_t FXAmpTrebleCurve(int32_t ampType, int32_t value);
int32_t FXAmpPresenceCurve(int32_t ampType, int32_t value);

// ---------------------------------------------------------------------------
// Amp simulation.

// Silences the section (gain word g, filter words f..f+29) in one transfer,
// waits 43 microseconds, writes the type's filter words in one transfer,
// then the gain word.
int32_t FXHandleAmplifierType(int32_t command, FXParamHandlerArgs& args, int32_t gainWord,
                              int32_t firstFilterWord);
// The wait between the silence and the new words: OsWaitUs unless a test
// puts another function in (null restores OsWaitUs).
using FXWaitFunction = void (*)(unsigned microseconds);
void FXSetWaitFunction(FXWaitFunction wait);
// A 24-bit table value as written: doubled, sign-extended from 25 bits.
int32_t FXAmpSimFilterWord(int32_t stored);

// ---------------------------------------------------------------------------
// Tone stack: bass, middle, treble 0..100; another type writes nothing.
void FXWriteToneStack(int32_t type, int32_t bass, int32_t middle, int32_t treble,
                      FXParamHandlerArgs& args);

// ---------------------------------------------------------------------------
// Guitar cabinet.

// The words a cabinet user passes: response start, six air words, trim
// word, pair words and the four filter-section starts.
struct FXCabinetWords {
    int32_t response;
    int32_t air[6];
    int32_t trim;
    int32_t pair1, pair2;
    int32_t filters[FXCabinetFilterSections];
};
// Handler of the cabinet Type parameter; Trim is the parameter before it,
// Air the one after it.
int32_t FXHandleCabinetType(int32_t command, FXParamHandlerArgs& args, const FXCabinetWords& words);
void FXWriteCabinetAir(FXCoefImage& image, int16_t slot, int32_t air, int32_t cabinet,
                       const int32_t (&airWords)[6]);
void FXWriteCabinetIR(FXCoefImage& image, int16_t slot, int32_t cabinet, int32_t firstWord);
void FXWriteCabinetPair(FXCoefImage& image, int16_t slot, int32_t cabinet, int32_t word1,
                        int32_t word2);
void FXWriteCabinetFilters(FXCoefImage& image, int16_t slot, int32_t cabinet,
                           const int32_t (&firstWords)[FXCabinetFilterSections]);
void FXFormatGuitarCabinet(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
