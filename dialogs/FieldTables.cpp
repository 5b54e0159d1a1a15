/*
 * Converts keys, meters and harmony-track codes to combo items and back, steps selection numbers,
 * trims text, packs window rectangles into two longs and lists entries by name. Nothing is
 * remembered between calls except constant tables, so the functions can be called in any order.
 * Input outside a table yields a neutral answer such as -1, 0 or "---" instead of an error.
 * Conversions in opposite directions rest on the same numbering and must be changed together.
 */
#include "dialogs/FieldTables.h"

#include <algorithm>

#include "songdb/SingleTDSongStorage.h"

namespace TDFields {

// Item 0 is no key, so pitch class p sits at item p + 1: G#, class 8, is item 9.
const wchar_t* const kTonicItems[13] = {L"---", L"C", L"C#", L"D", L"Eb", L"E", L"F",
                                        L"F#",  L"G", L"G#", L"A", L"Bb", L"B"};
const wchar_t* const kModeItems[3] = {L"---", L"maj", L"min"};

namespace {

// Tonic pitch class by mode and accidentals -7..+7.
const int kTonicByAccidentals[2][15] = {
    {11, 6, 1, 8, 3, 10, 5, 0, 7, 2, 9, 4, 11, 6, 1},
    {8, 3, 10, 5, 0, 7, 2, 9, 4, 11, 6, 1, 8, 3, 10},
};
// Accidentals by mode and pitch class C..B: "C#" major is written as five
// flats, "F#" major as six sharps.
const int kAccidentalsByTonic[2][12] = {
    {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5},
    {-3, 4, -1, -6, 1, -4, 3, -2, 5, 0, -5, 2},
};

// Harmony item to code and code to item, by level.
struct SHarmonyTables {
    // In both tables -1 marks an item or code that the level does not offer.
    int itemToCode[kHarmonyLevels][kHarmonyCodeCount];
    int codeToItem[kHarmonyLevels][kHarmonyCodeCount];
    SHarmonyTables()
    {
        for (int level = 0; level < kHarmonyLevels; ++level)
            for (int i = 0; i < kHarmonyCodeCount; ++i) {
                // Level 2 maps each item to the code of the same number; level 0 keeps -1
                // throughout.
                itemToCode[level][i] = level == 2 ? i : -1;
                codeToItem[level][i] = level == 2 ? i : -1;
            }
        // Level 1 has just three items, for codes 0, 1 and 34. Their order must match the texts
        // HarmonyItems returns for that level.
        itemToCode[1][0] = 0;
        itemToCode[1][1] = 1;
        itemToCode[1][2] = 34;
        codeToItem[1][0] = 0;
        codeToItem[1][1] = 1;
        codeToItem[1][34] = 2;
    }
};

const SHarmonyTables& Harmony()
{
    static const SHarmonyTables tables;
    return tables;
}

}  // namespace

int TonicOfKey(int mode, int accidentals)
{
    if (mode < 0 || mode > 1 || accidentals < -7 || accidentals > 7) return -1;
    // Adding 7 turns -7..+7 into an index 0..14. Each further sharp moves the tonic up a fifth:
    // major with 2 accidentals reads index 9 and gives 2, D.
    return kTonicByAccidentals[mode][accidentals + 7];
}

int AccidentalsOfTonic(int mode, int pitchClass)
{
    // 0 is also the true answer for C major and A minor, so a caller cannot recognize bad input by
    // it.
    if (mode < 0 || mode > 1 || pitchClass < 0 || pitchClass > 11) return 0;
    // Not a full inverse of TonicOfKey, since fifteen keys share twelve pitch classes: major with
    // +7 gives class 1, which comes back as -5.
    return kAccidentalsByTonic[mode][pitchClass];
}

std::wstring MeterItemText(int item)
{
    int numerator = 0;
    int denominatorCode = 0;
    if (!MeterOfItem(item, numerator, denominatorCode)) return L"---";
    return std::to_wstring(numerator) + L"/" + std::to_wstring(1 << denominatorCode);
}

int MeterItemOf(int numerator, int denominatorCode)
{
    // Checked before packing because a numerator of 17 would spill into the denominator: 2 * 16 +
    // 16 = 0x30, which reads as 1/8.
    if (numerator < 1 || numerator > 16 || denominatorCode < 0 || denominatorCode > 15) return 0;
    const int code = denominatorCode * 16 + numerator - 1;
    if (code < kFirstMeterCode || code > kLastMeterCode) return 0;
    // 6/8 has denominator code 3, so its code is 3 * 16 + 5 = 53 and its item 53 - 31 = 22.
    return code - (kFirstMeterCode - 1);
}

bool MeterOfItem(int item, int& numerator, int& denominatorCode)
{
    // On false the two outputs are left untouched.
    if (item < 1 || item >= kMeterItemCount) return false;
    const int code = kFirstMeterCode - 1 + item;
    // Item 22 gives code 53, or 0x35: low digit 5 plus 1 is the numerator 6, high digit 3 the
    // denominator code for 8.
    numerator = (code & 0x0F) + 1;
    denominatorCode = code >> 4;
    return true;
}

std::vector<std::wstring> HarmonyItems(int level)
{
    std::vector<std::wstring> items;
    if (level == 1) return {L"Unchanged", L"Off", L"Global"};
    if (level != 2) return items;
    items.push_back(L"Unchanged");
    items.push_back(L"Off");
    // Track t lands at item t + 1 here and at t + 17 in the next loop, with "Global" at 34. The
    // positions must equal the codes, as level 2 maps them one to one.
    for (int track = 1; track <= 16; ++track)
        items.push_back(L"Seq. track " + std::to_wstring(track));
    for (int track = 1; track <= 16; ++track)
        items.push_back(L"Seq. 1+2 track " + std::to_wstring(track));
    items.push_back(L"Global");
    return items;
}

int HarmonyItemToCode(int level, int item)
{
    if (level < 0 || level >= kHarmonyLevels || item < 0 || item >= kHarmonyCodeCount) return -1;
    return Harmony().itemToCode[level][item];
}

int HarmonyCodeToItem(int level, int code)
{
    if (level < 0 || level >= kHarmonyLevels || code < 0 || code >= kHarmonyCodeCount) return -1;
    return Harmony().codeToItem[level][code];
}

int HarmonyLevelOf(const std::vector<int>& types)
{
    // An empty selection keeps level 2. An MP3 entry only lowers the level and the loop goes on,
    // because a later style or untyped entry still forces 0.
    int level = 2;
    for (int type : types) {
        if (type == Lumora::Ordivo::kSongStyle || type == Lumora::Ordivo::kSongNone) return 0;
        if (type == Lumora::Ordivo::kSongMp3) level = 1;
    }
    return level;
}

int HarmonyLevelOfNewType(Lumora::Ordivo::ESongType type)
{
    if (type == Lumora::Ordivo::kSongMidi) return 2;
    if (type == Lumora::Ordivo::kSongMp3) return 1;
    return 0;
}

std::wstring SelectionNumberText(uint32_t number)
{
    return number == 0 ? std::wstring(L"--") : std::to_wstring(number);
}

bool IsNumberAcceptable(const NumberOwner& owner, uint32_t number, int entryIndex)
{
    // 0 means no number, so it is never looked up and any count of entries may have it. For other
    // numbers owner must hold a function; the step functions check that first.
    const int holder = number == 0 ? -1 : owner(number);
    // An entry may keep the number it already holds.
    return holder == -1 || (entryIndex != -1 && holder == entryIndex);
}

// With 6 and 7 taken by others, a step up from 5 tries 6, 7 and returns 8. If everything up to
// 9999 is taken, the search ends at 0 and does not start again from 1.
uint32_t StepNumberUp(const NumberOwner& owner, uint32_t number, int entryIndex)
{
    // Without a store the number still stays within 0..9999.
    uint32_t next = number >= kMaxSelectionNumber ? 0 : number + 1;
    if (!owner) return next;
    while (next != 0 && next <= kMaxSelectionNumber && !IsNumberAcceptable(owner, next, entryIndex))
        ++next;
    return next > kMaxSelectionNumber ? 0 : next;
}

uint32_t StepNumberDown(const NumberOwner& owner, uint32_t number, int entryIndex)
{
    if (number == 0) return 0;
    // The minimum brings a number beyond the range back in: 20000 steps down to 9999. It also
    // leaves next at 0 or more, as number is not 0 here.
    uint32_t next = std::min(number, kMaxSelectionNumber + 1) - 1;
    if (!owner) return next;
    while (next != 0 && !IsNumberAcceptable(owner, next, entryIndex)) --next;
    return next;
}

SLimitedText LimitText(const std::wstring& text, long caret, size_t max)
{
    SLimitedText result;
    result.text = text;
    result.caret = caret;
    if (text.size() <= max) return result;
    const size_t excess = text.size() - max;
    // A negative caret counts as the end of the text, and one past the end is pulled back to it.
    size_t end = caret < 0 ? text.size() : std::min(static_cast<size_t>(caret), text.size());
    // With fewer than excess characters before the caret, the cut starts at the beginning of the
    // text, so start cannot go below zero.
    if (end < excess) end = excess;
    const size_t start = end - excess;
    // "abcXYZdef" with the caret at 6 and max 7 has excess 2, so positions 4 and 5 go: "abcXdef"
    // remains, with the caret at 4.
    result.text.erase(start, excess);
    result.caret = static_cast<long>(start);
    result.changed = true;
    return result;
}

namespace {

// The narrowing to int16_t restores the sign: a half of 0xFFF6 comes back as -10.
int SignedHigh(long value)
{
    return static_cast<int16_t>(
        static_cast<uint16_t>((static_cast<unsigned long>(value) >> 16) & 0xFFFF));
}

int SignedLow(long value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFF));
}

// Each half passes through uint16_t, so a negative low half cannot spill into the high one. Values
// survive only within -32768..32767.
long Pack(int high, int low)
{
    const uint32_t packed =
        (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low);
    // Stored as the 32-bit value read as signed, as a long of the platform
    // the configuration comes from holds it.
    return static_cast<long>(static_cast<int32_t>(packed));
}

}  // namespace

void EncodePlacement(const SPlacement& rect, long& xy0, long& xy1)
{
    xy0 = Pack(rect.x, rect.y);
    // The edges are inclusive: x 100 and width 200 store 299, and DecodePlacement gets back 299 -
    // 100 + 1 = 200.
    xy1 = Pack(rect.x + rect.width - 1, rect.y + rect.height - 1);
}

SPlacement DecodePlacement(long xy0, long xy1)
{
    SPlacement rect;
    rect.x = SignedHigh(xy0);
    rect.y = SignedLow(xy0);
    rect.width = SignedHigh(xy1) - rect.x + 1;
    rect.height = SignedLow(xy1) - rect.y + 1;
    return rect;
}

SPlacement KeepOnDisplays(const SPlacement& rect, const std::vector<SPlacement>& displays)
{
    // A size read from the file below one pixel (a right or bottom edge
    // before the left or top one) is never given to the window system.
    if (displays.empty()) {
        SPlacement sized = rect;
        sized.width = std::max(rect.width, 1);
        sized.height = std::max(rect.height, 1);
        return sized;
    }
    // Visible enough: a 40-pixel strip of the top edge lies on a display.
    const int strip = 40;
    for (const SPlacement& d : displays) {
        // Such a rectangle is unusable on every display, so the search ends and it is resized and
        // placed below.
        if (rect.width < 1 || rect.height < 1) break;
        const int left = std::max(rect.x, d.x);
        const int right = std::min(rect.x + std::max(rect.width, 1), d.x + d.width);
        // On a display spanning x 0 to 1920, a rectangle at 1890 shows only 30 pixels and is
        // moved.
        if (rect.y >= d.y && rect.y + strip <= d.y + d.height && right - left >= strip) return rect;
    }
    // The nearest display by its centre's distance to the rectangle's.
    const SPlacement* best = &displays.front();
    long bestDistance = -1;
    for (const SPlacement& d : displays) {
        const long dx = (d.x + d.width / 2) - (rect.x + rect.width / 2);
        const long dy = (d.y + d.height / 2) - (rect.y + rect.height / 2);
        // Squared distances order the same way as real ones, so no root is needed. On a tie the
        // earlier display stays.
        const long distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = &d;
        }
    }
    SPlacement moved = rect;
    // The size is limited before the position, since std::clamp needs its upper bound not below
    // the lower. A width of 300 at x 1890 on a 1920-pixel display ends up at x 1620.
    moved.width = std::min(std::max(rect.width, 1), best->width);
    moved.height = std::min(std::max(rect.height, 1), best->height);
    moved.x = std::clamp(rect.x, best->x, best->x + best->width - moved.width);
    moved.y = std::clamp(rect.y, best->y, best->y + best->height - moved.height);
    return moved;
}

std::wstring TypeText(int type, bool plural)
{
    std::wstring word;
    switch (type) {
    case -2:
    case -1: word = L"mixed-types"; break;
    case 1: word = L"MIDI"; break;
    case 2: word = L"MP3"; break;
    case 3: word = L"Style"; break;
    default: word = L"Unknown type"; break;
    }
    return word + (plural ? L" Entries" : L" Entry");
}

std::vector<SSourceRow>
SourceRows(const std::vector<std::shared_ptr<Lumora::Ordivo::SingleTDSongStorage>>& entries)
{
    std::vector<SSourceRow> rows;
    // Null entries get no row, so a row index need not equal the index in entries.
    for (const auto& entry : entries)
        if (entry) rows.push_back({entry->GetName(0), entry});
    // Stable, so entries with equal names keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SSourceRow& a, const SSourceRow& b) { return a.name < b.name; });
    return rows;
}

int SourceRowOf(const std::vector<SSourceRow>& rows,
                const Lumora::Ordivo::SingleTDSongStorage* entry)
{
    // 0 is also the first row, so it does not prove a match, and with no rows it is not a valid
    // index.
    if (!entry) return 0;
    const std::wstring name = entry->GetName(0);
    // Matched by name and not by pointer; among equal names the first row is returned.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<int>(i);
    return 0;
}

}  // namespace TDFields
