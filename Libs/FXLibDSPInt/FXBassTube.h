// Bass amp, bass cabinet, tube preamp and mic cores, called by the bass
// amp, bass cabinet, tube preamp and mic modeling effects with their word
// indices.
//
// Bass amp model (7 amp types; users keep Amp Type in parameter 3, Bass 7,
// Middle 8, Middle Range 9, Treble 10): word 1 per type; bass 2-4 and 13,
// middle 5-9 and 14, treble 10-12 and 15, middle range 16-26. Words 13-15
// are |Control x FS / 50 - FS|: full scale at 0 and 100, 0 at 50.
//
// Bass cabinet (12 types): a gain word and six 5-word filter sections,
// written by one of five writers (A-E) chosen by the type.
//
// Tube stage: low cut (steps 0 "Thru", 1..104 = 21 Hz .. 8 kHz), high cut
// (0..100 = 53 Hz .. 20 kHz, 101 "Thru"), gain -48..48 and output level
// -96..0 in half decibels, saturation and bias (neighbouring parameters
// whose product is one word).
//
// Mic model: 9 mic types of 53 response words (words 24-76) and 4 mic
// positions of 8 words per type (words 12-14 and 7-11).
#pragma once

#include <cstdint>

#include "Libs/FXLibDSPInt/FXDescriptors.h"

// ---------------------------------------------------------------------------
// Bass amp.

constexpr int32_t FXBassAmpTypeCount = 7;
constexpr int32_t FXBassAmpRanges = 5;
struct FXBassAmpData {
    int32_t word1[FXBassAmpTypeCount];
    int32_t word16[FXBassAmpTypeCount];
    int32_t bass[FXBassAmpTypeCount][2][3];  // row 0 below 50, row 1 from 50
    int32_t treble[FXBassAmpTypeCount][2][3];
    int32_t middle[FXBassAmpTypeCount][2][FXBassAmpRanges][5];
    int32_t middleRange[FXBassAmpTypeCount][10];
    int32_t classicRange[FXBassAmpRanges][5];  // type 6: words 17-21 by range
};
extern const FXBassAmpData FXBassAmpTables;
extern const char* const FXBassAmpNames[FXBassAmpTypeCount];

int32_t FXHandleBassAmpType(int32_t command, FXParamHandlerArgs& args);
void FXWriteBassAmpBass(FXCoefImage& image, int16_t slot, int32_t type, int32_t bass);
void FXWriteBassAmpMiddle(FXCoefImage& image, int16_t slot, int32_t type, int32_t middle,
                          int32_t range);
void FXWriteBassAmpTreble(FXCoefImage& image, int16_t slot, int32_t type, int32_t treble);
void FXWriteBassAmpMiddleRange(FXCoefImage& image, int16_t slot, int32_t type, int32_t range);
void FXFormatBassAmpType(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// ---------------------------------------------------------------------------
// Bass cabinet.

constexpr int32_t FXBassCabinetCount = 12;
using FXBassCabinetSections = int32_t[6];  // first words of s1..s6
using FXBassCabinetWriter = void (*)(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                     const FXBassCabinetSections& sections);
struct FXBassCabinetData {
    int32_t gainWord[FXBassCabinetCount];
    FXBassCabinetWriter writer[FXBassCabinetCount];
    int32_t writerA[2][FXBassCabinetCount][5];  // s1, s2 of types 0-2
    int32_t shared[3][FXBassCabinetCount][5];   // s4, s5, s6 of every type
};
extern const FXBassCabinetData FXBassCabinetTables;
extern const char* const FXBassCabinetNames[FXBassCabinetCount];

void FXWriteBassCabinetFiltersA(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections);
void FXWriteBassCabinetFiltersB(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections);
void FXWriteBassCabinetFiltersC(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections);
void FXWriteBassCabinetFiltersD(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections);
void FXWriteBassCabinetFiltersE(FXCoefImage& image, int16_t slot, int32_t cabinet,
                                const FXBassCabinetSections& sections);
// The cabinet as its users write it: the type clamped to 0..11, its gain
// word, then its writer's six sections in one batch.
void FXWriteBassCabinet(FXCoefImage& image, int16_t slot, int32_t cabinet, int32_t gainWord,
                        const FXBassCabinetSections& sections);
void FXFormatBassCabinet(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "Off" for 0, "On" otherwise.
void FXFormatCabinetSimulator(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// ---------------------------------------------------------------------------
// Tube stage.

constexpr int32_t FXTubeLowCutSteps = 105;                 // 0..104
constexpr int32_t FXTubeHighCutSteps = 102;                // 0..101
extern const int32_t FXTubeLowCutHz[FXTubeLowCutSteps];    // 0 for "Thru"
extern const int32_t FXTubeHighCutHz[FXTubeHighCutSteps];  // 0 for "Thru"
struct FXTubeData {
    int32_t lowCut[FXTubeLowCutSteps];    // 0x7fffff x exp(-2 pi f / 48000)
    int32_t highCut[FXTubeHighCutSteps];  // FS x (1 - exp(-2 pi f / 48000)); 101 FS
    int32_t gain[97];                     // -48..48: 2^23 x 10^(v / 40)
    int32_t outLevel[97];                 // -96..0: FS x 10^(v / 40)
};
const FXTubeData& FXTubeTables();

int32_t FXHandleTubeLowCut(int32_t command, FXParamHandlerArgs& args, int32_t wordA, int32_t wordB,
                           int32_t wordC);
int32_t FXHandleTubeGain(int32_t command, FXParamHandlerArgs& args, int32_t word);
int32_t FXHandleTubeSaturation(int32_t command, FXParamHandlerArgs& args, int32_t wordS,
                               int32_t wordP);
int32_t FXHandleTubeBias(int32_t command, FXParamHandlerArgs& args, int32_t wordP);
int32_t FXHandleTubeOutLevel(int32_t command, FXParamHandlerArgs& args, int32_t word);
// The high-cut word of a step (the modules' own high-cut handlers).
int32_t FXTubeHighCutWord(int32_t step);

int32_t FXTubeLowCutFromText(const char* text);
int32_t FXHighCutFromText(const char* text);
// "Thru" at the parameter's minimum (low cut) or maximum (high cut), else
// the step's frequency.
void FXFormatTubeLowCut(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatHighCut(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
// "Normal" for an even value, "Wet Invert:" for an odd one.
void FXFormatTubePhase(FXTextBuffer& out, int32_t value, const FXFormatContext& context);

// ---------------------------------------------------------------------------
// Mic model.

constexpr int32_t FXMicTypeCount = 9;
constexpr int32_t FXMicPositionCount = 4;
constexpr int32_t FXMicResponseWords = 53;
struct FXMicData {
    int32_t response[FXMicTypeCount][FXMicResponseWords];
    int32_t position[FXMicTypeCount][FXMicPositionCount][8];
};
extern const FXMicData FXMicTables;
extern const char* const FXMicTypeNames[FXMicTypeCount];
extern const char* const FXMicPositionNames[FXMicPositionCount];

void FXWriteMicTypeCoefs(FXCoefImage& image, int16_t slot, int32_t micType);
void FXWriteMicCoefs(FXCoefImage& image, int16_t slot, int32_t micType, int32_t position);
void FXFormatMicType(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
void FXFormatMicPosition(FXTextBuffer& out, int32_t value, const FXFormatContext& context);
