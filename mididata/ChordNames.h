// Chord names: the 32-bit chord code, its text form in MIDI files and the
// table of chord-suffix spellings found in karaoke files.
//
// Chord code (unsigned 32-bit):
//   bits 0-1    tension group A: 0 none, 1 "b9", 2 "9", 3 "#9"
//   bits 2-3    tension group B: 0 none, 2 "11", 3 "#11" (1 names nothing)
//   bits 4-5    tension group C: 0 none, 1 "b13", 2 "13" (3 names nothing)
//   bits 8-11   root pitch, 0 = C to 11 = B
//   bits 12-14  root spelling: 0 not given, 1 sharp, 2 flat
//   bits 16-19  bass pitch (equal to the root without a separate bass)
//   bits 20-22  bass spelling, as for the root
//   bits 24-31  chord type 0-23 (kChordTypeNames); every code from
//               0xFF000000 (kNoChord) up means no chord
//
// Text form (FormatChordName): root, a blank, the type name, the tensions
// (in brackets when more than one, when the one starts with "#" or "b", or
// when the text so far ends with a digit), then "/" and the bass when it
// differs from the root. ParseChordName reads that form and its variants
// without the blank; a type above 23 writes and reads as "[N.C.]".
//
// kChordTypeTable: the chord suffixes as written after a root, in decreasing
// byte order of the names, so a name comes after every longer name that
// begins with it; kChordTypeIndex gives, for each character from "s" down
// to "#", the first record whose name begins with it (0xFFFF for none).
#pragma once

#include <cstdint>

inline constexpr int kChordTypeCount = 24;
inline constexpr int kChordTypeRecordCount = 394;
inline constexpr int kChordTypeNameMax = 20;
inline constexpr int kChordTypeIndexCount = 81;
inline constexpr char kChordTypeIndexFirst = 's';
inline constexpr char kChordTypeIndexLast = '#';
inline constexpr uint16_t kChordTypeIndexNone = 0xFFFF;
// MatchLongestName's answer when no name matches.
inline constexpr uint8_t kNoNameMatch = 255;

// Chord code fields.
inline constexpr uint32_t kChordTensionMask = 0x3F;
inline constexpr int kChordRootShift = 8;
inline constexpr int kChordRootSpellingShift = 12;
inline constexpr int kChordBassShift = 16;
inline constexpr int kChordBassSpellingShift = 20;
inline constexpr int kChordTypeShift = 24;
inline constexpr uint32_t kChordSpellingSharp = 1;
inline constexpr uint32_t kChordSpellingFlat = 2;

struct SChordTypeRecord {
    const char* name;     // the suffix, at most 20 characters
    uint32_t code;        // only the type byte and the tension bits are used
    uint8_t lengthLess1;  // the name's length minus 1
};

extern const SChordTypeRecord kChordTypeTable[kChordTypeRecordCount];
extern const uint16_t kChordTypeIndex[kChordTypeIndexCount];

// Names by index: type names (0 is the empty name of major), root names
// (flats 0-11, sharps 12-23), tension groups in their first and later forms.
extern const char* const kChordTypeNames[kChordTypeCount];
extern const char* const kChordRootNames[24];

// One entry of a lookup array; an array ends with an empty name.
struct SChordLookup {
    const char* name;
    uint8_t index;
};

// The seven lookup arrays, built on first use (BuildChordLookupArrays makes
// sure they are).
enum EChordLookup : int {
    kLookupRoots = 0,
    kLookupTypes,
    kLookupTensionA,
    kLookupTensionBFirst,
    kLookupTensionBLater,
    kLookupTensionCFirst,
    kLookupTensionCLater,
    kLookupCount,
};
void BuildChordLookupArrays();
const SChordLookup* GetChordLookupArray(EChordLookup which);

// Takes the first name of the array that begins the text between text and
// end, moves text past it and answers its index; kNoNameMatch otherwise.
uint8_t MatchLongestName(const SChordLookup* array, const char*& text, const char* end);

// Writes the text of the code into buffer (at most capacity - 1 characters
// and a NUL) and answers the characters written; 0, writing nothing, for a
// null buffer or a capacity below 1.
int FormatChordName(uint32_t code, char* buffer, int capacity);

// Reads a chord name of length characters (no NUL needed); false when it is
// none. The text "[N.C.]", any beginning of it and the empty text give
// kNoChord.
[[nodiscard]] bool ParseChordName(const char* text, int length, uint32_t& code);
