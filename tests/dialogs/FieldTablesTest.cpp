// The data behind the entry dialog's field editors: keys both ways, meter
// items, harmony levels, selection-number steps, the combo length limit, the
// placement in the configuration file and the QSP source rows.
#include "dialogs/FieldTables.h"

#include <gtest/gtest.h>

#include <map>

#include "songdb/SingleTDSongStorage.h"

using namespace TDFields;
using Lumora::Ordivo::SingleTDSongStorage;

// The tonic is the count of accidentals times seven semitones, modulo 12, plus 9 for mode 1. The
// second loop adds 12 before its last modulo because a C++ remainder keeps the sign: -5 gives -35,
// remainder -11, then 1.
TEST(FieldTablesTest, KeysRoundTripOverEveryModeAndPitchClass)
{
    for (int mode = 0; mode <= 1; ++mode)
        for (int pitch = 0; pitch < 12; ++pitch) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " pitch " << pitch);
            const int accidentals = AccidentalsOfTonic(mode, pitch);
            EXPECT_GE(accidentals, -6);
            EXPECT_LE(accidentals, 6);
            // Only the way from pitch to accidentals and back is exact. The other way cannot be,
            // since -6 and 6 name the same tonic: -42 and 42 both leave 6 modulo 12.
            EXPECT_EQ(TonicOfKey(mode, accidentals), pitch);
        }
    // Every accidental count names a tonic; -7, +7 and their enharmonic
    // partners meet in the same pitch class.
    for (int mode = 0; mode <= 1; ++mode)
        for (int accidentals = -7; accidentals <= 7; ++accidentals)
            EXPECT_EQ(TonicOfKey(mode, accidentals),
                      ((accidentals * 7 % 12 + 12) % 12 + 9 * mode) % 12);
}

TEST(FieldTablesTest, KeyWorkedExamples)
{
    struct SRow {
        const char* name;
        int mode;
        int accidentals;
        int pitch;
    };
    // The two rows with six accidentals fix which of the equal spellings is chosen: pitch 6 in
    // mode 0 gives 6, while pitch 3 in mode 1 gives -6.
    const SRow rows[] = {
        {"C# major is five flats", 0, -5, 1}, {"F# major six sharps", 0, 6, 6},
        {"Eb minor six flats", 1, -6, 3},     {"G# minor five sharps", 1, 5, 8},
        {"A minor no accidentals", 1, 0, 9},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AccidentalsOfTonic(row.mode, row.pitch), row.accidentals);
        EXPECT_EQ(TonicOfKey(row.mode, row.accidentals), row.pitch);
    }
    // Counts of seven are accepted here although AccidentalsOfTonic does not answer with them: 49
    // modulo 12 is 1, and pitch 1 goes back to five flats.
    EXPECT_EQ(TonicOfKey(0, 7), 1);   // seven sharps show as C#
    EXPECT_EQ(TonicOfKey(1, -7), 8);  // seven flats minor show as G#
    // An unknown mode or a count beyond seven gives -1, which cannot be mistaken for a pitch class
    // because those run from 0 to 11.
    EXPECT_EQ(TonicOfKey(2, 0), -1);
    EXPECT_EQ(TonicOfKey(0, 8), -1);
}

TEST(FieldTablesTest, MeterItemsAndCodes)
{
    EXPECT_EQ(MeterItemText(0), L"---");
    EXPECT_EQ(MeterItemText(1), L"1/4");
    EXPECT_EQ(MeterItemText(16), L"16/4");
    EXPECT_EQ(MeterItemText(17), L"1/8");
    EXPECT_EQ(MeterItemText(48), L"16/16");
    // Item 0 is the "---" entry and holds no meter, so the round trip starts at 1.
    for (int item = 1; item < kMeterItemCount; ++item) {
        int numerator = 0;
        int denominatorCode = 0;
        ASSERT_TRUE(MeterOfItem(item, numerator, denominatorCode));
        // Items run through 16 numerators for each denominator, whose code is its power of two: 2
        // for quarters, 3 for eighths, 4 for sixteenths. For 1/8, item 17, both sides are 48.
        EXPECT_EQ(denominatorCode * 16 + numerator - 1, 0x1F + item);
        EXPECT_EQ(MeterItemOf(numerator, denominatorCode), item);
    }
    int numerator = 0;
    int denominatorCode = 0;
    EXPECT_FALSE(MeterOfItem(0, numerator, denominatorCode));
    EXPECT_FALSE(MeterOfItem(49, numerator, denominatorCode));
    EXPECT_EQ(MeterItemOf(3, 1), 0);  // 3/2 lies outside the list
    // The numerator needs its own limit: by the formula alone 17/4 would come out as 32 + 17 - 32
    // = 17, the item of 1/8.
    EXPECT_EQ(MeterItemOf(17, 2), 0);
    EXPECT_EQ(MeterItemOf(16, 4), 48);
}

TEST(FieldTablesTest, HarmonyLevels)
{
    EXPECT_TRUE(HarmonyItems(0).empty());
    EXPECT_EQ(HarmonyItems(1), (std::vector<std::wstring>{L"Unchanged", L"Off", L"Global"}));
    const std::vector<std::wstring> full = HarmonyItems(2);
    // The size must hold before the fixed indexes up to 34 are read, so a failure ends the test
    // here.
    ASSERT_EQ(full.size(), 35u);
    EXPECT_EQ(full[2], L"Seq. track 1");
    EXPECT_EQ(full[18], L"Seq. 1+2 track 1");
    EXPECT_EQ(full[34], L"Global");
    // At level 2 item and code are the same number: 16 tracks from 2, 16 more from 18, then Global
    // at 34. At level 0 there is no item, so every code gives -1.
    for (int code = 0; code < 35; ++code) {
        EXPECT_EQ(HarmonyCodeToItem(0, code), -1);
        EXPECT_EQ(HarmonyCodeToItem(2, code), code);
        EXPECT_EQ(HarmonyItemToCode(2, code), code);
    }
    // The short list leaves out the tracks, so Global moves up to item 2 but keeps its code 34. A
    // track code such as 5 has no item there and gives -1.
    EXPECT_EQ(HarmonyCodeToItem(1, 34), 2);
    EXPECT_EQ(HarmonyCodeToItem(1, 5), -1);
    EXPECT_EQ(HarmonyItemToCode(1, 2), 34);
    EXPECT_EQ(HarmonyItemToCode(1, 3), -1);
    EXPECT_EQ(HarmonyCodeToItem(2, 35), -1);

    // The level of several types is the lowest that any of them allows, whatever their order: type
    // 1 allows 2, type 2 allows 1, types 3 and 0 allow 0.
    struct SRow {
        const char* name;
        std::vector<int> types;
        int level;
    };
    // clang-format off
    const SRow rows[] = {
        {"MIDI only", {1, 1}, 2},       {"MP3 then MIDI", {2, 1}, 1}, {"MIDI then MP3", {1, 2}, 1},
        {"a style among them", {1, 3}, 0}, {"untyped", {0}, 0},        {"MP3 then style", {2, 3}, 0},
    };
    // clang-format on
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HarmonyLevelOf(row.types), row.level);
    }
    EXPECT_EQ(HarmonyLevelOfNewType(Lumora::Ordivo::kSongMidi), 2);
    EXPECT_EQ(HarmonyLevelOfNewType(Lumora::Ordivo::kSongMp3), 1);
    EXPECT_EQ(HarmonyLevelOfNewType(Lumora::Ordivo::kSongStyle), 0);
}

TEST(FieldTablesTest, SelectionNumberSteps)
{
    // Store: entry 0 holds 4 (the edited one), entries 1 and 2 hold 5 and 6.
    const std::map<uint32_t, int> held{{4, 0}, {5, 1}, {6, 2}};
    // Answers with the index of the entry holding a number, or -1 when it is free.
    const NumberOwner owner = [&](uint32_t n) {
        auto found = held.find(n);
        return found == held.end() ? -1 : found->second;
    };
    struct SRow {
        const char* name;
        bool up;
        uint32_t from;
        int entry;
        bool withStore;
        uint32_t to;
    };
    // A step passes over numbers held by other entries but may land on the entry's own. From 7
    // downwards, entry 0 skips 6 and 5 and stops at its own 4; a new entry, given as -1, owns none
    // and goes on to 3. A result of 0 means no number.
    const SRow rows[] = {
        {"up skips others' numbers", true, 4, 0, true, 7},
        {"down reaches the entry's own", false, 7, 0, true, 4},
        {"new entry skips every held number", false, 7, -1, true, 3},
        {"new entry up from 3", true, 3, -1, true, 7},
        {"up from 9999 gives none", true, 9999, 0, true, 0},
        {"up from none starts at 1", true, 0, 0, true, 1},
        {"down from none stays", false, 0, 0, true, 0},
        {"without a store up from 9999 stays in range", true, 9999, -1, false, 0},
        {"without a store down", false, 6, -1, false, 5},
        {"without a store from beyond the range", false, 20000, -1, false, 9999},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A default NumberOwner stands for having no store: nothing counts as taken, and only the
        // range 1 to 9999 limits the step.
        const NumberOwner use = row.withStore ? owner : NumberOwner();
        const uint32_t got = row.up ? StepNumberUp(use, row.from, row.entry)
                                    : StepNumberDown(use, row.from, row.entry);
        EXPECT_EQ(got, row.to);
    }
    // All numbers above taken: "+" ends at none.
    const NumberOwner full = [](uint32_t n) { return n >= 9990 ? 7 : -1; };
    // Every number from 9990 to 9999 belongs to entry 7, so the search runs off the end of the
    // range and gives 0 instead of wrapping round to 1.
    EXPECT_EQ(StepNumberUp(full, 9989, 0), 0u);
    EXPECT_EQ(SelectionNumberText(0), L"--");
    EXPECT_EQ(SelectionNumberText(42), L"42");
}

TEST(FieldTablesTest, LimitTextTakesTheExcessFromWhatWasTypedOrPasted)
{
    struct SRow {
        const char* name;
        std::wstring text;
        long caret;
        std::wstring kept;
        long caretAfter;
    };
    // clang-format off
    const SRow rows[] = {
        {"a 20th character typed at the end", L"abcdefghijklmnopqrsX", 20, L"abcdefghijklmnopqrs", 19},
        {"a character typed in the middle", L"abcdeXfghijklmnopqrs", 6, L"abcdefghijklmnopqrs", 5},
        {"a paste in the middle keeps the text after the caret", L"abPASTEDcdefghijklmnopq", 8,
         L"abPAcdefghijklmnopq", 4},
        {"a caret before the excess", L"0123456789abcdefghijKLM", 3, L"456789abcdefghijKLM", 0},
        {"short text unchanged", L"short", 5, L"short", 5},
    };
    // clang-format on
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SLimitedText got = LimitText(row.text, row.caret, 19);
        EXPECT_EQ(got.text, row.kept);
        EXPECT_EQ(got.caret, row.caretAfter);
        EXPECT_LE(got.text.size(), 19u);
    }
}

TEST(FieldTablesTest, PlacementRoundTripsIncludingNegativeCoordinates)
{
    const SPlacement rects[] = {
        {100, 50, 800, 550}, {-300, -20, 640, 480}, {0, 0, 1, 1}, {-1, 1023, 200, 100}};
    for (const SPlacement& rect : rects) {
        long xy0 = 0;
        long xy1 = 0;
        // Each long packs two coordinates, the horizontal one times 65536 plus the vertical one.
        // The negative rectangles check that both halves come back with their signs.
        EncodePlacement(rect, xy0, xy1);
        const SPlacement back = DecodePlacement(xy0, xy1);
        EXPECT_EQ(back.x, rect.x);
        EXPECT_EQ(back.y, rect.y);
        EXPECT_EQ(back.width, rect.width);
        EXPECT_EQ(back.height, rect.height);
    }
    // The stored example: x 100, y 50, 800 by 550.
    const SPlacement example = DecodePlacement(100 * 65536 + 50, 899 * 65536 + 599);
    EXPECT_EQ(example.x, 100);
    EXPECT_EQ(example.y, 50);
    // The second corner is the last pixel inside, not one past it, so the width is 899 - 100 + 1 =
    // 800 and the height 599 - 50 + 1 = 550.
    EXPECT_EQ(example.width, 800);
    EXPECT_EQ(example.height, 550);
}

TEST(FieldTablesTest, PlacementIsKeptOnADisplay)
{
    const std::vector<SPlacement> displays{{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
    const SPlacement visible{1400, 100, 600, 400};
    EXPECT_EQ(KeepOnDisplays(visible, displays).x, 1400);
    // This rectangle ends at y -100, above both displays. Only y has to change, so x stays at 100.
    const SPlacement above = KeepOnDisplays({100, -500, 600, 400}, displays);
    EXPECT_EQ(above.x, 100);
    EXPECT_EQ(above.y, 0);
    const SPlacement far = KeepOnDisplays({9000, 9000, 600, 400}, displays);
    // The rectangle must land whole on the second display, which spans x 1280 to 2304 and ends at
    // y 768.
    EXPECT_GE(far.x, 1280);
    EXPECT_LE(far.x + far.width, 2304);
    EXPECT_LE(far.y + far.height, 768);

    // Edges read from the file in the wrong order give no size below one
    // pixel, on a display or without one.
    struct Row {
        const char* name;
        SPlacement rect;
        std::vector<SPlacement> displays;
        SPlacement placed;
    };
    // A width or height below one becomes 1 while x and y stay. Without displays there is nothing
    // to move the rectangle onto, so even x -300 is kept.
    const Row rows[] = {
        {"bottom above top, title bar on screen", {100, 50, 600, -30}, displays, {100, 50, 600, 1}},
        {"zero height", {100, 50, 600, 0}, displays, {100, 50, 600, 1}},
        {"right before left", {100, 50, -599, 400}, displays, {100, 50, 1, 400}},
        {"no displays", {100, 50, -5, -7}, {}, {100, 50, 1, 1}},
        {"no displays, sizes kept", {-300, 20, 640, 480}, {}, {-300, 20, 640, 480}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SPlacement placed = KeepOnDisplays(row.rect, row.displays);
        EXPECT_EQ(placed.x, row.placed.x);
        EXPECT_EQ(placed.y, row.placed.y);
        EXPECT_EQ(placed.width, row.placed.width);
        EXPECT_EQ(placed.height, row.placed.height);
    }
}

TEST(FieldTablesTest, TypeTexts)
{
    // Both -1 and -2 give the mixed-types text, and the flag chooses "Entries" over "Entry". Words
    // such as "Multiple" and "New" are put in front by the caller.
    EXPECT_EQ(L"Multiple " + TypeText(-1, true), L"Multiple mixed-types Entries");
    EXPECT_EQ(TypeText(-2, true), L"mixed-types Entries");
    EXPECT_EQ(TypeText(2, false), L"MP3 Entry");
    EXPECT_EQ(L"New " + TypeText(3, false), L"New Style Entry");
    EXPECT_EQ(TypeText(7, false), L"Unknown type Entry");
}

TEST(FieldTablesTest, SourceRowsKeepTheirEntries)
{
    auto b = std::make_shared<SingleTDSongStorage>(L"Bravo", 3, nullptr);
    auto a = std::make_shared<SingleTDSongStorage>(L"alpha", 3, nullptr);
    auto c = std::make_shared<SingleTDSongStorage>(L"Charlie", 3, nullptr);
    // An empty slot of the store gives no row and shifts none.
    const std::vector<std::shared_ptr<SingleTDSongStorage>> entries{b, nullptr, a, c};
    // Rows are sorted by name, so a row's index is not the index in the store: Charlie is at 3 in
    // the store but in row 1. Each row therefore carries its entry.
    const std::vector<SSourceRow> rows = SourceRows(entries);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].entry, b);  // case-sensitive: upper case first
    EXPECT_EQ(rows[1].entry, c);
    EXPECT_EQ(rows[2].entry, a);
    EXPECT_EQ(SourceRowOf(rows, a.get()), 2);
    // Without an entry the answer is row 0, the same as for Bravo, and not a negative number.
    EXPECT_EQ(SourceRowOf(rows, nullptr), 0);
}
