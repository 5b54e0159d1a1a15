#include "mididata/ChordNames.h"

#include "mididata/MidiEvent.h"

#include <cstring>

// ---- Tables -------------------------------------------------------------------

// clang-format off
const SChordTypeRecord kChordTypeTable[kChordTypeRecordCount] = {
    {"susb9", 0x04000001u, 4},
    {"sus9", 0x0E000002u, 3},
    {"sus7", 0x0E000000u, 3},
    {"sus6/9", 0x0E000022u, 5},
    {"sus5", 0x11000008u, 3},
    {"sus4_7", 0x0E000000u, 5},
    {"sus4/7", 0x0E000000u, 5},
    {"sus4", 0x04000000u, 3},
    {"sus2/4", 0x04000002u, 5},
    {"sus2", 0x05000000u, 3},
    {"sus13#", 0x08000008u, 5},
    {"sus", 0x04000000u, 2},
    {"su7/9", 0x0E000002u, 4},
    {"su4_7", 0x0E000000u, 4},
    {"su4/7", 0x0E000000u, 4},
    {"su4", 0x04000000u, 2},
    {"s4", 0x04000000u, 1},
    {"o", 0x0F000000u, 0},
    {"nochd", 0xFF000000u, 4},
    {"msus4", 0x07000008u, 4},
    {"mmaj7(11)", 0x0B000000u, 8},
    {"mmaj7", 0x0B000000u, 4},
    {"mj7/9", 0x02000002u, 4},
    {"mj7/5b", 0x03000000u, 5},
    {"mj7/13", 0x02000020u, 5},
    {"mj7", 0x02000000u, 2},
    {"minb5", 0x0F000000u, 4},
    {"minadd9", 0x07000002u, 6},
    {"min_ad9", 0x07000002u, 6},
    {"min_7th", 0x09000000u, 6},
    {"min_7#", 0x0B000000u, 5},
    {"min_7", 0x09000000u, 4},
    {"min9", 0x09000002u, 3},
    {"min7_9b", 0x09000001u, 6},
    {"min7_9", 0x09000002u, 5},
    {"min7_5b", 0x0A000000u, 6},
    {"min7_4", 0x09000008u, 5},
    {"min79", 0x09000002u, 4},
    {"min75b", 0x0A000000u, 5},
    {"min7/9", 0x09000002u, 5},
    {"min7+", 0x0B000000u, 4},
    {"min7 9", 0x09000002u, 5},
    {"min7 5b", 0x0A000000u, 6},
    {"min7", 0x09000000u, 3},
    {"min6/9", 0x08000002u, 5},
    {"min6", 0x08000000u, 3},
    {"min5b/7", 0x0A000000u, 6},
    {"min5b", 0x0F000000u, 4},
    {"min4/9", 0x0700000Au, 5},
    {"min4/7", 0x09000008u, 5},
    {"min/9", 0x09000002u, 4},
    {"min/7", 0x09000000u, 4},
    {"min/11", 0x07000008u, 5},
    {"min#5", 0x07000000u, 4},
    {"min", 0x07000000u, 2},
    {"mi7/b5", 0x0A000000u, 5},
    {"mb7", 0x08000000u, 2},
    {"mb5", 0x0F000000u, 2},
    {"may7/9", 0x02000002u, 5},
    {"may7", 0x02000000u, 3},
    {"majalt7", 0x12000000u, 6},
    {"majalt", 0x11000000u, 5},
    {"maj9", 0x00000002u, 3},
    {"maj7sus4", 0x06000000u, 7},
    {"maj7b5", 0x03000000u, 5},
    {"maj7alt7", 0x13000000u, 7},
    {"maj7alt", 0x13000000u, 6},
    {"maj7_9", 0x02000002u, 5},
    {"maj7_5b", 0x03000000u, 6},
    {"maj79", 0x02000002u, 4},
    {"maj7/9", 0x02000002u, 5},
    {"maj7/6", 0x02000000u, 5},
    {"maj7+", 0x02000000u, 4},
    {"maj7(b5)(no3)", 0x03000000u, 12},
    {"maj7(b5)", 0x03000000u, 7},
    {"maj7(13)", 0x02000022u, 7},
    {"maj7 9", 0x02000002u, 5},
    {"maj7", 0x02000000u, 3},
    {"maj6", 0x01000000u, 3},
    {"maj13", 0x02000022u, 4},
    {"maj11", 0x0E000002u, 4},
    {"maj", 0x00000000u, 2},
    {"madd9", 0x07000002u, 4},
    {"madd2", 0x07000002u, 4},
    {"maJ7", 0x02000000u, 3},
    {"ma7_9", 0x02000002u, 4},
    {"ma7/9", 0x02000002u, 4},
    {"ma7", 0x02000000u, 2},
    {"ma", 0x00000000u, 1},
    {"m_maj7", 0x0B000000u, 5},
    {"mMaj7", 0x0B000000u, 4},
    {"mM7b5", 0x10000000u, 4},
    {"mM7_9", 0x0B000002u, 4},
    {"mM7(b5", 0x10000000u, 5},
    {"mM7", 0x0B000000u, 2},
    {"m9/11", 0x0900000Au, 4},
    {"m9", 0x07000002u, 1},
    {"m7maj7", 0x0B000000u, 5},
    {"m7b5", 0x0A000000u, 3},
    {"m7_b5", 0x0A000000u, 4},
    {"m7_9", 0x09000002u, 3},
    {"m7_5b", 0x0A000000u, 4},
    {"m7_4", 0x09000008u, 3},
    {"m7_11", 0x09000008u, 4},
    {"m7M", 0x0B000000u, 2},
    {"m79", 0x09000002u, 2},
    {"m75b", 0x0A000000u, 3},
    {"m7/b5", 0x0A000000u, 4},
    {"m7/9", 0x09000002u, 3},
    {"m7/5b", 0x0A000000u, 4},
    {"m7/4", 0x09000008u, 3},
    {"m7/13", 0x09000020u, 4},
    {"m7/11", 0x09000008u, 4},
    {"m7/#5", 0x09000000u, 4},
    {"m7+", 0x0B000000u, 2},
    {"m7(b5)", 0x0A000000u, 5},
    {"m7(b5", 0x0A000000u, 4},
    {"m7(9)", 0x09000002u, 4},
    {"m7(11)", 0x09000008u, 5},
    {"m7(#5)", 0x09000000u, 5},
    {"m7(#5", 0x09000000u, 4},
    {"m7#", 0x0B000000u, 2},
    {"m7", 0x09000000u, 1},
    {"m6b", 0x07000000u, 2},
    {"m6/9", 0x08000002u, 3},
    {"m6/7", 0x08000000u, 3},
    {"m6/5#", 0x08000000u, 4},
    {"m6(9)", 0x08000002u, 4},
    {"m6#/9", 0x08000002u, 4},
    {"m6#", 0x08000000u, 2},
    {"m6", 0x08000000u, 1},
    {"m5b/7", 0x0A000000u, 4},
    {"m5b", 0x0F000000u, 2},
    {"m5#", 0x07000000u, 2},
    {"m4_7_9", 0x0900000Au, 5},
    {"m4_7", 0x09000008u, 3},
    {"m49", 0x0700000Au, 2},
    {"m4/7", 0x09000008u, 3},
    {"m4", 0x07000008u, 1},
    {"m13", 0x0900002Au, 2},
    {"m11", 0x07000008u, 2},
    {"m/no5", 0x07000000u, 4},
    {"m/mj7", 0x0B000000u, 4},
    {"m/maj7", 0x0B000000u, 5},
    {"m/j7", 0x0B000000u, 3},
    {"m/b5", 0x0F000000u, 3},
    {"m/Maj7", 0x0B000000u, 5},
    {"m/9", 0x07000002u, 2},
    {"m/7", 0x09000000u, 2},
    {"m/6", 0x08000000u, 2},
    {"m/5b", 0x0F000000u, 3},
    {"m(b9)", 0x09000001u, 4},
    {"m(b5/7", 0x0A000000u, 5},
    {"m(b5)", 0x0F000000u, 4},
    {"m(b5", 0x0F000000u, 3},
    {"m(add11)", 0x07000008u, 7},
    {"m(9)", 0x07000002u, 3},
    {"m(11)", 0x07000008u, 4},
    {"m(#5)", 0x07000000u, 4},
    {"m#7", 0x0B000000u, 2},
    {"m", 0x07000000u, 0},
    {"jalt7", 0x12000000u, 4},
    {"jalt", 0x11000000u, 3},
    {"j7alt7", 0x13000000u, 5},
    {"j7alt", 0x13000000u, 4},
    {"j7", 0x02000000u, 1},
    {"dm", 0x0F000000u, 1},
    {"dim_7", 0x17000000u, 4},
    {"dim9", 0x17000002u, 3},
    {"dim7", 0x17000000u, 3},
    {"dim6", 0x17000000u, 3},
    {"dim", 0x0F000000u, 2},
    {"b9", 0x00000001u, 1},
    {"b5/b9", 0x0D000001u, 4},
    {"b5", 0x16000000u, 1},
    {"augb9", 0x11000001u, 4},
    {"aug7", 0x12000000u, 3},
    {"aug/b9", 0x12000001u, 5},
    {"aug/7", 0x12000000u, 4},
    {"aug", 0x11000000u, 2},
    {"alt7", 0x0A000000u, 3},
    {"alt", 0x0A000000u, 2},
    {"add9", 0x00000002u, 3},
    {"add6", 0x01000000u, 3},
    {"add5", 0x11000000u, 3},
    {"add2", 0x00000002u, 3},
    {"add#4", 0x0000000Cu, 4},
    {"ad6", 0x01000000u, 2},
    {"ad2", 0x05000000u, 2},
    {"_sus4", 0x04000000u, 4},
    {"_add4", 0x04000000u, 4},
    {"_7", 0x0C000000u, 1},
    {"[N.C.]", 0xFF000000u, 5},
    {"O", 0x0F000000u, 0},
    {"NoChord", 0xFF000000u, 6},
    {"Malt7", 0x12000000u, 4},
    {"Malt", 0x11000000u, 3},
    {"Maj_7th", 0x0C000000u, 6},
    {"Maj_7", 0x02000000u, 4},
    {"Maj9", 0x0C000002u, 3},
    {"Maj7", 0x02000000u, 3},
    {"Maj", 0x00000000u, 2},
    {"M7b5", 0x03000000u, 3},
    {"M7aug", 0x13000000u, 4},
    {"M7alt7", 0x13000000u, 5},
    {"M7alt", 0x13000000u, 4},
    {"M7/9", 0x02000002u, 3},
    {"M7(9)", 0x02000002u, 4},
    {"M7(#5", 0x13000000u, 4},
    {"M7#11", 0x0200000Cu, 4},
    {"M7", 0x02000000u, 1},
    {"Aug(5+)", 0x11000000u, 6},
    {"<5b>9", 0x0D000002u, 4},
    {"9sus", 0x0E000002u, 3},
    {"9b/13", 0x0C000021u, 4},
    {"9b", 0x00000001u, 1},
    {"9_11", 0x00000002u, 3},
    {"9/b5", 0x0D000002u, 3},
    {"9/5#", 0x12000002u, 3},
    {"9/11#", 0x0000000Eu, 4},
    {"9+", 0x00000003u, 1},
    {"9(b5)", 0x0D000002u, 4},
    {"9#/11", 0x0000000Bu, 4},
    {"9", 0x00000002u, 0},
    {"7th_sus4", 0x0E000000u, 7},
    {"7th_b9", 0x0C000001u, 5},
    {"7th_9", 0x0C000002u, 4},
    {"7th", 0x0C000000u, 2},
    {"7sus9", 0x0E000002u, 4},
    {"7sus4", 0x0E000000u, 4},
    {"7sus2", 0x0C000002u, 4},
    {"7sus/9", 0x0E000002u, 5},
    {"7sus#9", 0x0E000003u, 5},
    {"7sus", 0x0E000000u, 3},
    {"7su4", 0x0E000000u, 3},
    {"7maj7", 0x02000000u, 4},
    {"7dim", 0x17000000u, 3},
    {"7b9#5", 0x12000001u, 4},
    {"7b9", 0x0C000001u, 2},
    {"7b5b9", 0x0D000001u, 4},
    {"7b5", 0x0D000000u, 2},
    {"7b13", 0x0C000010u, 3},
    {"7aug", 0x12000000u, 3},
    {"7add6", 0x0C000020u, 4},
    {"7add13", 0x0C000020u, 5},
    {"7ad13", 0x0E000022u, 4},
    {"7_b9", 0x0C000001u, 3},
    {"7_b5", 0x0D000000u, 3},
    {"7_9b", 0x0C000001u, 3},
    {"7_9#", 0x0C000003u, 3},
    {"7_9", 0x0C000002u, 2},
    {"7_5b", 0x0D000000u, 3},
    {"7_5#", 0x12000000u, 3},
    {"79b", 0x0C000001u, 2},
    {"79+", 0x0C000003u, 2},
    {"79", 0x0C000002u, 1},
    {"711#", 0x0C00000Cu, 3},
    {"7/sus4", 0x0E000000u, 5},
    {"7/b9", 0x0C000001u, 3},
    {"7/b5", 0x0D000000u, 3},
    {"7/add6", 0x0C000020u, 5},
    {"7/9b", 0x0C000001u, 3},
    {"7/9/13", 0x0C000022u, 5},
    {"7/9+", 0x0C000003u, 3},
    {"7/9#", 0x0C000003u, 3},
    {"7/9", 0x0C000002u, 2},
    {"7/6", 0x0C000022u, 2},
    {"7/5b", 0x0D000000u, 3},
    {"7/5#", 0x12000000u, 3},
    {"7/5", 0x0C000000u, 2},
    {"7/4", 0x0E000000u, 2},
    {"7/13b", 0x12000000u, 4},
    {"7/13#", 0x0C000000u, 4},
    {"7/13", 0x0C000020u, 3},
    {"7/11#", 0x0C00000Cu, 4},
    {"7/11", 0x0E000000u, 3},
    {"7/10b", 0x0C000003u, 4},
    {"7/#9", 0x0C000003u, 3},
    {"7/#5", 0x12000000u, 3},
    {"7/#11", 0x0C00000Cu, 4},
    {"7-5", 0x0C000000u, 2},
    {"7+b9", 0x02000001u, 3},
    {"7+_9", 0x02000002u, 3},
    {"7+9+", 0x02000003u, 3},
    {"7+6_9", 0x02000020u, 4},
    {"7+5", 0x12000000u, 2},
    {"7+/b5", 0x03000000u, 4},
    {"7+/9", 0x02000002u, 3},
    {"7+-9", 0x02000001u, 3},
    {"7+ 9", 0x02000002u, 3},
    {"7+", 0x02000000u, 1},
    {"7(no3)", 0x0C000000u, 5},
    {"7(b9)", 0x0C000001u, 4},
    {"7(b5)(no3)", 0x0D000000u, 9},
    {"7(b5)", 0x0D000000u, 4},
    {"7(add 13)", 0x0C000020u, 8},
    {"7(9)", 0x0C000002u, 3},
    {"7(13)", 0x0C000020u, 4},
    {"7(11)", 0x0E000000u, 4},
    {"7(#9)", 0x0C000003u, 4},
    {"7(#9", 0x0C000003u, 3},
    {"7(#5)", 0x12000000u, 4},
    {"7(#5#9", 0x12000003u, 5},
    {"7(#11", 0x0C00000Cu, 4},
    {"7#9", 0x0C000003u, 2},
    {"7#5b9", 0x12000001u, 4},
    {"7#5", 0x12000000u, 2},
    {"7#11", 0x0C00000Cu, 3},
    {"7#", 0x02000000u, 1},
    {"7", 0x0C000000u, 0},
    {"6sus4", 0x04000020u, 4},
    {"6sus/9", 0x0E000022u, 5},
    {"6_add2", 0x01000002u, 5},
    {"6_ad2", 0x01000002u, 4},
    {"6_9", 0x01000002u, 2},
    {"6_7_9", 0x0C000020u, 4},
    {"6_7", 0x0C000022u, 2},
    {"6/b5", 0x0100000Cu, 3},
    {"6/9", 0x01000002u, 2},
    {"6/7/b9", 0x0C000021u, 5},
    {"6/7/9", 0x0C000022u, 4},
    {"6/7", 0x0C000020u, 2},
    {"6/4", 0x04000020u, 2},
    {"6(b5)", 0x0100000Cu, 4},
    {"6(9)", 0x01000002u, 3},
    {"6", 0x01000000u, 0},
    {"5b7", 0x0D000000u, 2},
    {"5b/7", 0x0D000000u, 3},
    {"5b", 0x16000000u, 1},
    {"5+9b", 0x11000001u, 3},
    {"5+/7", 0x12000000u, 3},
    {"5+", 0x11000000u, 1},
    {"5#_7", 0x12000000u, 3},
    {"5#/9b", 0x11000001u, 4},
    {"5#/7", 0x12000000u, 3},
    {"5#", 0x11000000u, 1},
    {"5", 0x14000000u, 0},
    {"4sus", 0x04000000u, 3},
    {"4_add2", 0x04000002u, 5},
    {"4_7", 0x0E000000u, 2},
    {"49", 0x04000002u, 1},
    {"47", 0x0E000000u, 1},
    {"4/9", 0x04000002u, 2},
    {"4/7/b9", 0x0E000001u, 5},
    {"4/7/9", 0x0E000002u, 4},
    {"4/7", 0x0E000000u, 2},
    {"4", 0x04000000u, 0},
    {"2/4", 0x04000000u, 2},
    {"2", 0x05000000u, 0},
    {"13/11b", 0x0C000022u, 5},
    {"13/11#", 0x0C00002Eu, 5},
    {"13(b5)", 0x0D000020u, 5},
    {"13", 0x00000020u, 1},
    {"11#", 0x0000000Cu, 2},
    {"11", 0x0E000002u, 1},
    {"1+8", 0x15000000u, 2},
    {"1+5", 0x14000000u, 2},
    {"1+2+5", 0x05000000u, 4},
    {"0", 0x0F000000u, 0},
    {"/b9", 0x0C000001u, 2},
    {"/9", 0x00000002u, 1},
    {"/7b9", 0x0C000001u, 3},
    {"/7", 0x0C000000u, 1},
    {"/5b", 0x16000000u, 2},
    {"/13", 0x0C000022u, 2},
    {"/#5", 0x11000000u, 2},
    {"-9", 0x00000001u, 1},
    {"-5", 0x0000000Cu, 1},
    {"+79+", 0x02000003u, 3},
    {"+7+9", 0x02000003u, 3},
    {"+7", 0x02000000u, 1},
    {"+5b9", 0x11000001u, 3},
    {"+5", 0x11000000u, 1},
    {"+", 0x11000000u, 0},
    {"(no3)", 0x14000000u, 4},
    {"(b5/7)", 0x0D000000u, 5},
    {"(b5)6", 0x0100000Cu, 4},
    {"(b5)", 0x16000000u, 3},
    {"(b13)", 0x00000010u, 4},
    {"(addb13)", 0x00000010u, 7},
    {"(add 9)", 0x00000002u, 6},
    {"(add 11)", 0x00000008u, 7},
    {"(B5/7)", 0x0D000000u, 5},
    {"(9)", 0x00000002u, 2},
    {"(9", 0x00000002u, 1},
    {"(11#)", 0x0000000Cu, 4},
    {"(#5)", 0x11000000u, 3},
    {"(#5#9)", 0x11000003u, 5},
    {"(#5#9", 0x11000003u, 4},
    {"#7", 0x02000000u, 1},
    {"#5/7", 0x12000000u, 3},
    {"#5", 0x11000000u, 1},
    {"#11", 0xFF00000Cu, 2},
    {" bass", 0x15000000u, 4},
};
// clang-format on

// clang-format off
const uint16_t kChordTypeIndex[kChordTypeIndexCount] = {
    0, 0xFFFF, 0xFFFF, 0xFFFF, 17, 18, 19, 0xFFFF, 0xFFFF,
    161, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 166, 0xFFFF, 172,
    175, 0xFFFF, 189, 0xFFFF, 0xFFFF, 0xFFFF, 192, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    193, 194, 195, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 211, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 212, 0xFFFF, 0xFFFF, 213, 0xFFFF, 224, 310, 326,
    337, 0xFFFF, 347, 349, 358, 359, 0xFFFF, 366, 0xFFFF,
    368, 0xFFFF, 0xFFFF, 374, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 389,
};
// clang-format on

// clang-format off
const char* const kChordTypeNames[kChordTypeCount] = {
    "",    "6",    "M7",  "M7b5", "sus4", "sus2", "M7sus4", "m",   "m6",    "m7",  "m7b5", "mM7",
    "7",   "7b5",  "7sus4", "mb5", "mM7b5", "aug", "7aug",  "M7aug", "1+5", "1+8", "b5",  "7dim",
};
// clang-format on

const char* const kChordRootNames[24] = {
    "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B",
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
};

namespace {

// Tension names by group value; "" names nothing.
const char* const kTensionA[4] = {"", "b9", "9", "#9"};
const char* const kTensionBFirst[4] = {"", "", "11", "#11"};
const char* const kTensionBLater[4] = {"", "", "/11", "/#11"};
const char* const kTensionCFirst[4] = {"", "b13", "13", ""};
const char* const kTensionCLater[4] = {"", "/b13", "/13", ""};

constexpr int kRootSharpTable = 12;
constexpr uint32_t kPitchCount = 12;
constexpr char kNoChordText[] = "[N.C.]";
constexpr int kNoChordTextLength = 6;
// Room for the longest chord text with a safe margin.
constexpr int kFormatScratch = 64;

struct SLookupArrays {
    // 24 roots or types, 3 or 2 tensions, each plus the closing empty entry.
    SChordLookup arrays[kLookupCount][25];

    SLookupArrays()
    {
        Fill(kLookupRoots, kChordRootNames, 24);
        Fill(kLookupTypes, kChordTypeNames, kChordTypeCount);
        Fill(kLookupTensionA, kTensionA, 4);
        Fill(kLookupTensionBFirst, kTensionBFirst, 4);
        Fill(kLookupTensionBLater, kTensionBLater, 4);
        Fill(kLookupTensionCFirst, kTensionCFirst, 4);
        Fill(kLookupTensionCLater, kTensionCLater, 4);
    }

    // The non-empty names in table order, then ordered by decreasing length:
    // each position in turn takes every later entry with a longer name.
    void Fill(int which, const char* const* names, int count)
    {
        SChordLookup* a = arrays[which];
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (names[i][0] != '\0') a[n++] = {names[i], uint8_t(i)};
        a[n] = {"", 0};
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (std::strlen(a[j].name) > std::strlen(a[i].name)) {
                    const SChordLookup t = a[i];
                    a[i] = a[j];
                    a[j] = t;
                }
    }
};

const SLookupArrays& LookupArrays()
{
    static const SLookupArrays arrays;
    return arrays;
}

// A small append-only text with a fixed capacity.
struct SText {
    char text[kFormatScratch];
    int length = 0;

    void Add(const char* s)
    {
        while (*s && length < kFormatScratch - 1) text[length++] = *s++;
        text[length] = '\0';
    }
    void Add(char c)
    {
        const char s[2] = {c, '\0'};
        Add(s);
    }
    char Last() const { return length ? text[length - 1] : '\0'; }
};

const char* RootName(uint32_t pitch, bool sharps)
{
    return kChordRootNames[(sharps ? kRootSharpTable : 0) + pitch % kPitchCount];
}

}  // namespace

// ---- Lookup -------------------------------------------------------------------

void BuildChordLookupArrays() { LookupArrays(); }

const SChordLookup* GetChordLookupArray(EChordLookup which)
{
    if (which < 0 || which >= kLookupCount) return nullptr;
    return LookupArrays().arrays[which];
}

uint8_t MatchLongestName(const SChordLookup* array, const char*& text, const char* end)
{
    if (!array || !text || end < text) return kNoNameMatch;
    const size_t remaining = size_t(end - text);
    for (const SChordLookup* e = array; e->name[0] != '\0'; ++e) {
        const size_t n = std::strlen(e->name);
        if (n <= remaining && std::memcmp(e->name, text, n) == 0) {
            text += n;
            return e->index;
        }
    }
    return kNoNameMatch;
}

// ---- Format -------------------------------------------------------------------

int FormatChordName(uint32_t code, char* buffer, int capacity)
{
    if (!buffer || capacity < 1) return 0;
    SText out;
    const uint32_t type = code >> kChordTypeShift;
    if (type >= uint32_t(kChordTypeCount)) {
        // 0xFF and every other type without a name: no chord.
        out.Add(kNoChordText);
    } else {
        const uint32_t root = ((code >> kChordRootShift) & 0xF) % kPitchCount;
        const uint32_t bass = ((code >> kChordBassShift) & 0xF) % kPitchCount;
        // C sharp and F sharp are written with sharps, every other pitch flat.
        const bool sharps = root == 1 || root == 6;
        out.Add(RootName(root, sharps));
        out.Add(' ');
        out.Add(kChordTypeNames[type]);

        const char* parts[3];
        int count = 0;
        const uint32_t a = code & 3, b = (code >> 2) & 3, c = (code >> 4) & 3;
        if (kTensionA[a][0]) parts[count++] = kTensionA[a];
        if (kTensionBFirst[b][0]) {
            parts[count] = count ? kTensionBLater[b] : kTensionBFirst[b];
            ++count;
        }
        if (kTensionCFirst[c][0]) {
            parts[count] = count ? kTensionCLater[c] : kTensionCFirst[c];
            ++count;
        }
        if (count) {
            const char last = out.Last();
            const bool brackets = count > 1 || parts[0][0] == '#' || parts[0][0] == 'b' ||
                                  (last >= '1' && last <= '9');
            if (brackets) out.Add('(');
            for (int i = 0; i < count; ++i) out.Add(parts[i]);
            if (brackets) out.Add(')');
        }
        if (bass != root) {
            out.Add('/');
            out.Add(RootName(bass, sharps));
        }
    }
    const int n = out.length < capacity - 1 ? out.length : capacity - 1;
    std::memcpy(buffer, out.text, size_t(n));
    buffer[n] = '\0';
    return n;
}

// ---- Parse --------------------------------------------------------------------

bool ParseChordName(const char* text, int length, uint32_t& code)
{
    code = kNoChord;
    if (length < 0 || (!text && length > 0)) return false;
    if (length <= kNoChordTextLength &&
        (length == 0 || std::memcmp(text, kNoChordText, size_t(length)) == 0))
        return true;

    const SLookupArrays& lk = LookupArrays();
    const char* p = text;
    const char* const end = text + length;

    const uint8_t root = MatchLongestName(lk.arrays[kLookupRoots], p, end);
    if (root == kNoNameMatch) return false;
    const uint32_t pitch = root % kPitchCount;
    uint32_t result = pitch << kChordRootShift | pitch << kChordBassShift;

    while (p < end && *p == ' ') ++p;
    const uint8_t type = MatchLongestName(lk.arrays[kLookupTypes], p, end);
    if (type != kNoNameMatch) result |= uint32_t(type) << kChordTypeShift;

    bool open = false;
    if (p < end && *p == '(') {
        open = true;
        ++p;
    }
    const uint8_t a = MatchLongestName(lk.arrays[kLookupTensionA], p, end);
    if (a != kNoNameMatch) result |= a;
    const uint8_t b = MatchLongestName(
        lk.arrays[a != kNoNameMatch ? kLookupTensionBLater : kLookupTensionBFirst], p, end);
    if (b != kNoNameMatch) result |= uint32_t(b) << 2;
    const bool earlier = a != kNoNameMatch || b != kNoNameMatch;
    const uint8_t c =
        MatchLongestName(lk.arrays[earlier ? kLookupTensionCLater : kLookupTensionCFirst], p, end);
    if (c != kNoNameMatch) result |= uint32_t(c) << 4;

    if (open) {
        if (p >= end || *p != ')') return false;
        ++p;
    }
    if (p < end) {
        if (end - p < 2 || *p != '/') return false;
        ++p;
        const uint8_t bass = MatchLongestName(lk.arrays[kLookupRoots], p, end);
        if (bass == kNoNameMatch || p != end) return false;
        result = (result & ~(0xFu << kChordBassShift)) | (uint32_t(bass) % kPitchCount)
                                                             << kChordBassShift;
    }
    code = result;
    return true;
}
