// The data behind the entry dialog's field editors, as pure functions: the
// key tables (accidentals and mode against tonic pitch class), the meter
// items, the harmony-track levels, the selection-number steps, the length
// limit of the artist and genre combos and the dialog's placement in the
// configuration file. Nothing here needs a window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "songdb/SongType.h"

namespace Lumora {
namespace Ordivo {
class SingleTDSongStorage;
}  // namespace Ordivo
}  // namespace Lumora

namespace TDFields {

// Keys. The tonic combo holds "---" then the twelve pitch classes; the mode
// combo "---", "maj", "min".
extern const wchar_t* const kTonicItems[13];
extern const wchar_t* const kModeItems[3];
// Tonic pitch class (0..11) of a key; mode 0 major, 1 minor; accidentals
// -7..+7. -1 outside the tables.
int TonicOfKey(int mode, int accidentals);
// Accidentals of a tonic pitch class (0..11) in a mode; 0 outside the tables.
int AccidentalsOfTonic(int mode, int pitchClass);

// Meters. Item 0 is "---"; item i (1..48) stands for the meter code 0x1F + i,
// the code being denominator code x 16 + numerator - 1.
constexpr int kMeterItemCount = 49;
constexpr int kFirstMeterCode = 0x20;
constexpr int kLastMeterCode = 0x4F;
std::wstring MeterItemText(int item);
// The item of a meter; 0 ("---") when it lies outside the list.
int MeterItemOf(int numerator, int denominatorCode);
// The numerator and denominator code of an item 1..48; false for others.
[[nodiscard]] bool MeterOfItem(int item, int& numerator, int& denominatorCode);

// Harmony track. Codes 0 unchanged, 1 off, 2..17 sequencer track, 18..33
// both sequencers, 34 global. Level 0 offers nothing, 1 (MP3) unchanged, off
// and global, 2 (MIDI) every code.
constexpr int kHarmonyCodeCount = 35;
constexpr int kHarmonyLevels = 3;
// The item texts of a level, in order.
std::vector<std::wstring> HarmonyItems(int level);
// -1 where the level has no such item or code.
int HarmonyItemToCode(int level, int item);
int HarmonyCodeToItem(int level, int code);
// The edit level of a selection of entry types: 0 when any is a style or has
// no type, 1 when any is an MP3 entry, else 2.
int HarmonyLevelOf(const std::vector<int>& types);
// The level of a new entry of that type.
int HarmonyLevelOfNewType(Lumora::Ordivo::ESongType type);

// Selection numbers: 1..9999, 0 for none (shown "--").
constexpr uint32_t kMaxSelectionNumber = 9999;
std::wstring SelectionNumberText(uint32_t number);
// The store's answer: the index of the entry holding a number, -1 for none.
using NumberOwner = std::function<int(uint32_t number)>;
// A number the edited entry (store index, -1 for a new entry) may take.
bool IsNumberAcceptable(const NumberOwner& owner, uint32_t number, int entryIndex);
// One step up or down from a number, skipping taken numbers when a store is
// given (owner not empty). Up from 9999 (or past the last free number) gives
// 0; down from 0 stays 0. The result always lies in 0..9999.
uint32_t StepNumberUp(const NumberOwner& owner, uint32_t number, int entryIndex);
uint32_t StepNumberDown(const NumberOwner& owner, uint32_t number, int entryIndex);

// The artist and genre combos keep at most `max` characters. Given the text
// after a change and the caret behind the typed or pasted characters, the
// text to keep and the caret: the excess is taken from just before the
// caret, that is from what was typed or pasted, never from the text after it.
struct SLimitedText {
    std::wstring text;
    long caret = 0;
    bool changed = false;
};
SLimitedText LimitText(const std::wstring& text, long caret, size_t max);

// The entry dialog's rectangle as the configuration stores it: "XY0" holds
// x in the high and y in the low 16 bits, "XY1" the right and bottom edges.
// Both halves are signed, so a dialog above or left of the screen comes back
// where it was.
struct SPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
void EncodePlacement(const SPlacement& rect, long& xy0, long& xy1);
SPlacement DecodePlacement(long xy0, long xy1);
// Moves the rectangle onto the nearest of the displays' work areas (sizes
// kept where they fit) when less than its title bar would be visible, or
// when its width or height is below one pixel; sizes come back at least one
// pixel each, also without displays.
SPlacement KeepOnDisplays(const SPlacement& rect, const std::vector<SPlacement>& displays);

// The type word of a common entry type, "Entry" or "Entries" after it.
std::wstring TypeText(int type, bool plural);

// The rows of the QSP source chooser: the store's entries sorted by name
// (ascending, case-sensitive), each row keeping its entry so that a name
// the store does not hold shifts no row.
struct SSourceRow {
    std::wstring name;
    std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage> entry;
};
std::vector<SSourceRow>
SourceRows(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& entries);
// The row holding that entry's name; 0 when none.
int SourceRowOf(const std::vector<SSourceRow>& rows,
                const Lumora::Ordivo::SingleTDSongStorage* entry);

}  // namespace TDFields
