// The book's filter criteria: the decision table of IsFilteredOut over
// entries of every type, and the ASCII-only case fold of Contains.
#include "platform/AsciiCase.h"
#include "app/SongFilter.h"
#include "songdb/SingleTDSongStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Lumora::Ordivo::SingleTDSongStorage;

namespace {

using Entry = std::shared_ptr<SingleTDSongStorage>;

// Plain values for one entry, so that the table below can be read row by row. The denominator is
// given as its power of two: 2 stands for quarters and 3 for eighths, so 6/8 is written 6, 3.
struct SEntrySpec {
    const wchar_t* name;
    uint8_t type;
    const wchar_t* genre;
    const wchar_t* artist;
    int tempo;      // 0: none
    int numerator;  // 0: no meter
    int denominatorCode;
};

// Builds an entry without a target bank. A numerator of 0 takes the branch that clears the meter,
// so "no meter" does not depend on what a new entry starts with.
Entry MakeEntry(const SEntrySpec& spec)
{
    auto entry = std::make_shared<SingleTDSongStorage>(spec.name, spec.type, nullptr);
    entry->SetGenre(spec.genre);
    entry->SetArtist(spec.artist);
    entry->SetTempo(spec.tempo);
    if (spec.numerator)
        entry->SetMeter(static_cast<uint8_t>(spec.numerator),
                        static_cast<uint8_t>(spec.denominatorCode));
    else
        entry->ClearMeter();
    return entry;
}

// A filter without any switch set passes an entry with no genre, artist, tempo or meter. The range
// and code defaults still matter, because a test or caller may turn on a switch without setting
// its value. A null entry is filtered out even then.
TEST(SongFilterTest, DefaultsAreDefinedAndPassEverything)
{
    const CSongFilter filter;
    EXPECT_FALSE(filter.typeOn || filter.nameOn || filter.genreOn || filter.artistOn ||
                 filter.meterOn || filter.tempoOn);
    EXPECT_EQ(filter.type, 0);
    EXPECT_EQ(filter.meterCode, 0xFF);
    EXPECT_EQ(filter.tempoFrom, 30);
    EXPECT_EQ(filter.tempoTo, 250);
    EXPECT_FALSE(filter.IsFilteredOut(MakeEntry({L"Any", 1, L"", L"", 0, 0, 0})));
    EXPECT_TRUE(filter.IsFilteredOut(nullptr));
}

// Applies each filter to all five entries and compares the result with one expected flag per
// entry. The setters for name, genre and artist also switch their criterion on, while the plain
// fields need their switch set by hand. Meter codes hold the denominator's power in the high digit
// and the numerator less one in the low digit: 6/8 is 3 and 5, hence 0x35.
TEST(SongFilterTest, DecisionTable)
{
    // clang-format off
    const std::vector<SEntrySpec> entries = {
        {L"Ballad", 3, L"Pop", L"Abba", 120, 4, 2},       // 0: style, 4/4
        {L"FOOTBALL", 1, L"Rock", L"Queen", 0, 3, 3},     // 1: MIDI, 3/8, no tempo
        {L"Caf\u00e9 Ball", 2, L"", L"Caf\u00c9", 90, 0, 0},  // 2: MP3, no meter, no genre
        {L"Waltz", 3, L"Rock Pop", L"abba", 250, 3, 2},   // 3: style, 3/4
        {L"Slow", 1, L"jazz", L"Miles", 30, 6, 3},        // 4: MIDI, 6/8
    };
    // clang-format on
    struct Row {
        const char* name;
        // Changes a fresh default filter, so rows do not affect one another.
        std::function<void(CSongFilter&)> set;
        std::vector<bool> passes;  // per entry
    };
    // clang-format off
    const std::vector<Row> rows = {
        {"name ball: case-blind containment", [](CSongFilter& f) { f.SetName(wxS("ball")); },
         {true, true, true, false, false}},
        {"name with an empty text passes only empty names",
         [](CSongFilter& f) { f.SetName(wxString()); }, {false, false, false, false, false}},
        {"genre with an empty text passes only an empty genre",
         [](CSongFilter& f) { f.SetGenre(wxString()); }, {false, false, true, false, false}},
        {"genre pop", [](CSongFilter& f) { f.SetGenre(wxS("POP")); }, {true, false, false, true, false}},
        {"artist: an accented letter matches only itself",
         [](CSongFilter& f) { f.SetArtist(wxString(L"caf\u00e9")); }, {false, false, false, false, false}},
        {"artist: the ASCII letters around it in either case",
         [](CSongFilter& f) { f.SetArtist(wxString(L"CAF\u00c9")); }, {false, false, true, false, false}},
        {"type style", [](CSongFilter& f) { f.typeOn = true; f.type = 3; },
         {true, false, false, true, false}},
        {"type style and genre rock",
         [](CSongFilter& f) { f.typeOn = true; f.type = 3; f.SetGenre(wxS("rock")); },
         {false, false, false, true, false}},
        {"meter none", [](CSongFilter& f) { f.meterOn = true; f.meterCode = 0xFF; },
         {false, false, true, false, false}},
        {"meter 4/4 takes entries without a meter",
         [](CSongFilter& f) { f.meterOn = true; f.meterCode = 0x23; }, {true, false, true, false, false}},
        {"meter 6/8", [](CSongFilter& f) { f.meterOn = true; f.meterCode = 0x35; },
         {false, false, false, false, true}},
        {"meter 3/4", [](CSongFilter& f) { f.meterOn = true; f.meterCode = 0x22; },
         {false, false, false, true, false}},
        {"tempo 30 to 250 drops tempo 0", [](CSongFilter& f) { f.tempoOn = true; },
         {true, false, true, true, true}},
        {"tempo bounds included",
         [](CSongFilter& f) { f.tempoOn = true; f.tempoFrom = 90; f.tempoTo = 120; },
         {true, false, true, false, false}},
        {"switched-off criteria are ignored",
         [](CSongFilter& f) { f.name = wxS("zzz"); f.type = 2; f.tempoFrom = 500; },
         {true, true, true, true, true}},
    };
    // clang-format on
    std::vector<Entry> made;
    // The order of made must stay that of entries, as the expected flags are matched by index.
    for (const SEntrySpec& spec : entries) made.push_back(MakeEntry(spec));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CSongFilter filter;
        row.set(filter);
        const CSongFilter copy = filter;  // the data view holds a copy
        // The flags say what passes, the method says what is dropped, hence the negation. The
        // entry number in the message tells which of the five was wrong.
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(!copy.IsFilteredOut(made[i]), row.passes[i]) << "entry " << i;
    }
}

TEST(SongFilterTest, Contains)
{
    struct Row {
        const wchar_t* text;
        const wchar_t* part;
        bool contains;
    };
    // clang-format off
    const Row rows[] = {
        {L"Ballad", L"ball", true},   {L"FOOTBALL", L"ball", true}, {L"ball", L"Ballad", false},
        {L"", L"a", false},           {L"abc", L"", false},         {L"\u00e9t\u00e9", L"\u00c9T\u00c9", false},
        {L"x\u00e9Y", L"\u00e9y", true}, {L"[_]", L"[_]", true},    {L"a_b", L"A_B", true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(wxString(row.text).ToStdString() + " / " + wxString(row.part).ToStdString());
        EXPECT_EQ(CSongFilter::Contains(row.text, row.part), row.contains);
    }
}

TEST(AsciiCaseTest, CompareFoldsOnlyAsciiLetters)
{
    struct Row {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    };
    // clang-format off
    const Row rows[] = {
        {L"abc", L"ABC", 0},     {L"abc", L"abd", -1},   {L"ab", L"abc", -1},
        {L"B", L"a", 1},         {L"_", L"a", -1},       {L"_", L"A", -1},
        {L"\u00e9", L"\u00c9", 1}, {L"", L"", 0},        {L"Z", L"[", 1},  // Z folds to z, after [
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(wxString(row.a).ToStdString() + " / " + wxString(row.b).ToStdString());
        const int result = CompareAsciiNoCase(row.a, row.b);
        // Reduces the result to -1, 0 or 1, since only its sign is compared and not its size.
        EXPECT_EQ((result > 0) - (result < 0), row.sign);
        const int reverse = CompareAsciiNoCase(row.b, row.a);
        // Swapping the arguments must flip the sign; a comparison without this property would
        // break sorting.
        EXPECT_EQ((reverse > 0) - (reverse < 0), -row.sign);
    }
}

}  // namespace
