// Remap tables read from text (the three line forms, comments, failing
// lines, line lengths) and remapper runs over a songs store: style and pad
// references rewritten, entries taken out into the deleted store, and the
// progress display's calls and log lines.
#include "songdb/TuneDeckRemapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "songdb/ProductVersion.h"
#include "songdb/SingleStylePerfStorage.h"
#include "tests/songdb/support/EntryTestSupport.h"
#include "tests/songdb/support/RecordingProgressListener.h"
#include "tests/songdb/support/TempFolder.h"

namespace {

using namespace Lumora::Ordivo;
using Entry = std::shared_ptr<SingleTDSongStorage>;
using progresstest::RecordingProgressListener;

// ---- table lines -------------------------------------------------------------------

TEST(RemapTableTest, LineForms)
{
    // The references hold the kind first, then bank and position, each a file number less the
    // offset 1 that the loop passes to ParseLine. So "1 1 5 3" gives {2, 0, 0} and {2, 4, 2}. 255
    // stands for none, and it is reached three ways in the rows: by 0, which wraps when 1 is taken
    // off, by 256, and by leaving out the target numbers. In the "257 1" row the four-number form
    // wins over the two-number form: the digits split into 2, 5, 7, 1, which less 1 are 1, 4, 6,
    // 0.
    struct Row {
        const char* name;
        std::string line;
        bool ok;
        SResourceRef source, target;
        std::string label;
    };
    // clang-format off
    const Row rows[] = {
        {"four numbers count from 1", "1 1 5 3", true, {2, 0, 0}, {2, 4, 2}, ""},
        {"four numbers and a name", "1, 1, 5, 3, \"Club\"", true, {2, 0, 0}, {2, 4, 2}, "Club"},
        {"name right after the numbers", "1 1 5 3\"Club Mix\"", true, {2, 0, 0}, {2, 4, 2}, "Club Mix"},
        {"two numbers map to no style", "1 1", true, {2, 0, 0}, {2, 255, 255}, ""},
        {"empty separator", "12", true, {2, 0, 1}, {2, 255, 255}, ""},
        {"leading blanks", "  3,4", true, {2, 2, 3}, {2, 255, 255}, ""},
        {"tabs and commas", "2\t,3,,4 ,5", true, {2, 1, 2}, {2, 3, 4}, ""},
        {"0 becomes none", "0 0 0 0", true, {2, 255, 255}, {2, 255, 255}, ""},
        {"256 is the last number", "256 256 1 1", true, {2, 255, 255}, {2, 0, 0}, ""},
        {"257 does not fit a byte", "257 1 1 1", false, {}, {}, ""},
        // Separators may be empty: digits split into as many numbers as a
        // form needs, the first match found counting.
        {"digits split to fill a form", "257 1", true, {2, 1, 4}, {2, 6, 0}, ""},
        {"huge number", "99999999999999999999 1", false, {}, {}, ""},
        {"trailing blank", "1 1 5 3 ", false, {}, {}, ""},
        {"empty line", "", false, {}, {}, ""},
        {"comment after blanks", "  # no", false, {}, {}, ""},
        {"empty name", "1 1 5 3 \"\"", false, {}, {}, ""},
        {"three numbers", "1 1 5", false, {}, {}, ""},
        {"letters", "a b", false, {}, {}, ""},
        {"minus sign", "-1 1", false, {}, {}, ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SRemapEntry entry;
        // An ASSERT leaves the whole test, not just the row, so the rows after a wrong result are
        // not run. SCOPED_TRACE puts the row's name in the failure message.
        ASSERT_EQ(CRemapTable::ParseLine(row.line, 2, 1, entry), row.ok);
        // For a line that fails, only the result is checked; the rows make no promise about what
        // is left in the entry.
        if (!row.ok) continue;
        EXPECT_EQ(entry.source, row.source);
        EXPECT_EQ(entry.target, row.target);
        EXPECT_EQ(entry.name, row.label);
    }
}

// The kind and the offset are the caller's.
TEST(RemapTableTest, KindAndOffsetOfTheCaller)
{
    SRemapEntry entry;
    // With offset 0 the numbers are stored as they stand, so 7 8 9 10 comes back unchanged behind
    // the kind 9.
    ASSERT_TRUE(CRemapTable::ParseLine("7 8 9 10", 9, 0, entry));
    EXPECT_EQ(entry.source, (SResourceRef{9, 7, 8}));
    EXPECT_EQ(entry.target, (SResourceRef{9, 9, 10}));
    // The offset comes off before the byte check: 256 fits with offset 1, as 255, but not with
    // offset 0.
    EXPECT_FALSE(CRemapTable::ParseLine("256 1 1 1", 9, 0, entry));
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

TEST(RemapTableTest, LoadingText)
{
    // The line feed counts towards the limit, which is 2047 bytes in all: 1 + 2044 + 1 = 2046
    // bytes of text plus LF. A last line that has no LF can therefore hold 2047 bytes of text
    // itself, as a later row checks.
    const std::string fits = "1" + Repeat(' ', 2044) + "2";     // 2046 bytes and LF: fits
    const std::string tooLong = "1" + Repeat(' ', 2045) + "2";  // 2047 bytes and LF: does not
    // failedLine counts from 1 and stays 0 when the whole text loads. Reading stops at the failing
    // line: entries read before it are kept, and good lines after it, such as the "3 3" in the
    // failing row, are not added.
    struct Row {
        const char* name;
        std::string text;
        bool ok;
        size_t count;
        int failedLine;
    };
    // clang-format off
    const Row rows[] = {
        {"empty file", "", true, 0, 0},
        {"only comments", "#a\n#b\n", true, 0, 0},
        {"lines with LF and CR LF", "#t\n1 1 5 3\r\n2 2\n", true, 2, 0},
        {"last line without line end", "1 1 5 3\n2 2", true, 2, 0},
        {"failing line keeps what came before", "1 1 5 3\n2 2\n1 1 5 3 \n3 3\n", false, 2, 3},
        {"empty line fails", "1 1\n\n2 2\n", false, 1, 2},
        {"comment after blanks fails", "1 1\n  #x\n", false, 1, 2},
        {"a CR alone still fails", "1 1\n\r\n", false, 1, 2},
        {"line of 3000 bytes fails at its line", "1 1\n" + Repeat('1', 3000) + "\n2 2\n", false, 1, 2},
        {"longest line that fits", fits + "\n3 3\n", true, 2, 0},
        {"one byte more does not", tooLong + "\n3 3\n", false, 0, 1},
        {"longest last line without line end", "1" + Repeat(' ', 2045) + "2", true, 1, 0},
        {"number out of range fails its line", "1 1\n300 1 1 1\n", false, 1, 2},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRemapTable table;
        // An entry put in beforehand shows that loading replaces the table's contents instead of
        // adding to them. If it survived, the count in each row would be one too high, even where
        // the text is empty or its first line fails.
        table.Add({{2, 9, 9}, {2, 9, 9}, "old"});
        EXPECT_EQ(table.LoadFromText(row.text, 2, 1), row.ok);
        EXPECT_EQ(table.GetCount(), row.count);
        EXPECT_EQ(table.GetFailedLine(), row.failedLine);
    }
}

TEST(RemapTableTest, LoadingFiles)
{
    filetest::TempFolder folder("remap");
    // clang-format off
    filetest::WriteBytes(folder / "styles.txt",
                         {'1', ' ', '1', ' ', '5', ' ', '3', '\n', '1', ' ', '1', ' ', '6', ' ', '6', '\n'});
    // clang-format on
    CRemapTable table;
    ASSERT_TRUE(table.LoadFromFile(folder / "styles.txt", 2, 1));
    // Loading keeps both entries of the duplicate source; the choice between them is made at
    // lookup.
    ASSERT_EQ(table.GetCount(), 2u);
    // The first entry of a source wins.
    const SRemapEntry* found = table.Lookup({2, 0, 0});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->target, (SResourceRef{2, 4, 2}));
    // The kind is part of the key: bank 0, position 0 is in the table for kind 2, but not for kind
    // 9.
    EXPECT_EQ(table.Lookup({9, 0, 0}), nullptr);

    // A file that cannot be opened also empties the table, so the two entries loaded above are
    // gone. kCannotOpen takes the place of a line number, which lets a caller tell this case from
    // a bad line.
    EXPECT_FALSE(table.LoadFromFile(folder / "missing.txt", 2, 1));
    EXPECT_EQ(table.GetFailedLine(), CRemapTable::kCannotOpen);
    EXPECT_EQ(table.GetCount(), 0u);
}

// ---- remapper runs -------------------------------------------------------------------

// A target of the third generation: TuneDeck songs in banks 0-9 of 10
// positions; styles bank 0-3 in a fixed SET folder, bank 4 an external SET
// bank (no SET folder).
class RemapperTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not in the order of this list.
    // FirstBank needs a finished product, so product has to stay declared before bank. Destruction
    // runs the other way round, so the store goes while the product and its bank still exist.
    RemapperTest()
        : codecs({3}),
          product(entrytest::EntryProduct(
              3, "Q7M3C",
              "<BANK name='B'><TUNEDECK use='yes'><SONGS bankFrom='0' bankTo='9' posCount='10'/></TUNEDECK></BANK>"
              "<BANK name='Fixed'><STYLES1 bankFrom='0' bankTo='3' posCount='10'><FILE baseName='F' SET='C:\\S.SET'/>"
              "</STYLES1></BANK>"
              "<BANK name='Ext'><STYLES1 bankFrom='4' bankTo='4' posCount='10'><FILE baseName='E'/></STYLES1></BANK>")),
          bank(entrytest::FirstBank(product)), store(kNumberingAutomatic, nullptr),
          folder("remapper")
    {
        // A run on a store without a target bank fails, as the last row of ErrorsStopTheRun shows,
        // so the fixture sets one for every test.
        store.SetTargetBank(bank);
    }

    // Bank and position are the stored values, counting from 0, while the tables in these tests
    // count from 1: AddStyle(name, 0, 2) is matched by a table line starting with "1 3".
    Entry AddStyle(const std::wstring& name, uint8_t styleBank, uint8_t stylePosition)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, kSongStyle, bank);
        entry->SetStyleBank(styleBank);
        entry->SetStylePosition(stylePosition);
        // The setters may leave the entry marked as modified. Clearing the mark here means that a
        // later IsModified tells about the remapper run and not about this setup.
        entry->ClearModified();
        // EXPECT is used because googletest's ASSERT macros return without a value, which does not
        // compile in a function that returns an Entry.
        EXPECT_TRUE(store.Add(entry));
        return entry;
    }

    Entry AddSong(const std::wstring& name)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, kSongMidi, bank);
        entry->ClearModified();
        EXPECT_TRUE(store.Add(entry));
        return entry;
    }

    // The text goes to the file byte by byte, so a trailing blank or a missing line end in a
    // test's table is part of what is tested. The returned path is what the remapper's path
    // setters take.
    std::string Table(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        filetest::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }

    entrytest::FakeCodecs codecs;
    std::unique_ptr<CProduct> product;
    CBank* bank;
    CTDSongsStore store;
    filetest::TempFolder folder;
};

TEST_F(RemapperTest, StyleRemappingAndTakingOut)
{
    // The entries are held here as shared pointers, so they can still be inspected after a run has
    // moved them out of the store. Against the table below, Remapped (0, 0) matches "1 1", None
    // (0, 1) matches "1 2", which has no target, External (0, 2) matches "1 3", and Missing (1, 1)
    // matches no line.
    Entry remapped = AddStyle(L"Remapped", 0, 0);
    Entry missing = AddStyle(L"Missing", 1, 1);
    Entry none = AddStyle(L"None", 0, 1);
    Entry song = AddSong(L"Song");
    Entry external = AddStyle(L"External", 0, 2);

    // kept and deleted are compared by index, so they give the expected order as well as the
    // contents.
    struct Row {
        const char* name;
        bool deleteWithoutRemap, deleteWhenNoStyle;
        std::vector<std::string> log;
        std::vector<Entry> kept, deleted;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {"both options off: unmatched styles stay, not logged",
         false,
         false,
         {"Starting...", "'Remapped': style remapped.\n", "'External': style remapped.\n", "Operation completed."},
         {remapped, missing, none, song, external},
         {}},
        {"both options on",
         true,
         true,
         {"Starting...", "'Remapped': style remapped.\n", "'Missing' has no style remap and has been deleted.\n",
          "'None' remaps to no style and has been deleted.\n", "'External': style remapped.\n",
          "Operation completed."},
         {remapped, song, external},
         {missing, none}},
    };
    // clang-format on
    const std::string styles = Table("styles.txt", "# styles\n1 1 1 5\n1 2\n1 3 5 2 \"Club\"\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh references for each run.
        remapped->SetStyleBank(0);
        remapped->SetStylePosition(0);
        external->SetStyleBank(0);
        external->SetStylePosition(2);
        for (const Entry& e : {remapped, missing, none, song, external}) {
            e->ClearModified();
            // The rows share one store. An entry taken out by an earlier row has to be put back,
            // or the next row would start with fewer entries and its range and step counts would
            // be off.
            if (store.IndexOf(e.get()) < 0) {
                ASSERT_TRUE(store.Add(e));
            }
        }
        // Each row gets its own remapper, so its counters and its deleted store start empty.
        CTuneDeckRemapper remapper(&store);
        remapper.SetStyleTablePath(styles);
        remapper.SetDeleteWithoutRemap(row.deleteWithoutRemap);
        remapper.SetDeleteWhenNoStyle(row.deleteWhenNoStyle);
        RecordingProgressListener progress;
        EXPECT_TRUE(remapper.Remap(&progress));

        // Only the log calls are compared here; the prefix "Log:" is 4 characters long and is cut
        // off. The range, position and step calls are checked further down.
        std::vector<std::string> logged;
        for (const std::string& call : progress.Calls())
            if (call.compare(0, 4, "Log:") == 0) logged.push_back(call.substr(4));
        EXPECT_EQ(logged, row.log);
        // A style that maps to none does not count as remapped, whether it stays or is taken out:
        // in both rows only Remapped and External count.
        EXPECT_EQ(remapper.GetStylesRemapped(), 2u);
        EXPECT_EQ(remapper.GetDeletedCount(), row.deleted.size());
        // The size is asserted first because the loop below indexes the store by the expected
        // list.
        ASSERT_EQ(store.GetCount(), row.kept.size());
        for (size_t i = 0; i < row.kept.size(); ++i) EXPECT_EQ(store.GetAt(int(i)), row.kept[i]);
        ASSERT_EQ(remapper.GetDeletedStore()->GetCount(), row.deleted.size());
        for (size_t i = 0; i < row.deleted.size(); ++i)
            EXPECT_EQ(remapper.GetDeletedStore()->GetAt(int(i)), row.deleted[i]);

        EXPECT_EQ(remapped->GetStyleBank(), 0);
        // The line "1 1 1 5" gives bank 0, position 4, so only the position changes.
        EXPECT_EQ(remapped->GetStylePosition(), 4);
        EXPECT_TRUE(remapped->IsModified());
        EXPECT_EQ(missing->GetStyleBank(), 1);
        EXPECT_FALSE(missing->IsModified());
        // The target none is not written into the entry: with the options off it keeps its old
        // reference, and it is also taken out unchanged.
        EXPECT_EQ(none->GetStylePosition(), 1);
        EXPECT_FALSE(none->IsModified());
        EXPECT_FALSE(song->IsModified());
        // Bank 5 of the file is bank 4, an external SET bank: the name
        // becomes the Direct Set name.
        EXPECT_EQ(external->GetStyleBank(), 4);
        EXPECT_EQ(external->GetStylePosition(), 1);
        // static_cast does no check at run time. It holds only while the entry's performance comes
        // from the fake codecs, whose image is a FakeImage.
        const auto* image =
            static_cast<const entrytest::FakeImage*>(external->GetPerformance()->GetImage());
        EXPECT_EQ(image->link, L"Club");

        // Frame: begin, range of entries + 2, position 0, one step for the
        // table and one per entry, the final position, an empty end.
        EXPECT_EQ(progress.Calls().front(), "OnBegin");
        EXPECT_EQ(progress.Calls()[2], "SetRange:0,7");
        EXPECT_EQ(progress.Calls()[3], "SetPosition:0");
        EXPECT_EQ(progress.Count("Step:"),
                  1 + 1 + 5);  // the empty store's clear, the table, the entries
        // The steps add up to 0 + 1 + 5 = 6, one short of the range, so the final SetPosition is
        // what fills the display. Only the completion log line and OnEnd follow it.
        EXPECT_EQ(progress.Calls()[progress.Calls().size() - 3], "SetPosition:7");
        EXPECT_EQ(progress.Calls().back(), "OnEnd:");
    }
}

TEST_F(RemapperTest, PadRemappingCountsPadsFound)
{
    Entry a = AddStyle(L"A", 1, 1);
    Entry song = AddSong(L"S");  // no performance, no pads
    Entry b = AddStyle(L"B", 0, 0);
    // The fake performance's pads: {9,0,0} {9,0,1} {9,1,0} {9,1,1}.
    const std::string pads = Table("pads.txt", "1 1 3 3\n1 2 1 2\n2 1 4 4\n");
    CTuneDeckRemapper remapper(&store);
    remapper.SetPadTablePath(pads);
    RecordingProgressListener progress;
    ASSERT_TRUE(remapper.Remap(&progress));
    // The remapper's line for an entry ends in a line feed of its own, and the recorded text has
    // another after each log call, which gives the blank lines. The song, having no pads, gets no
    // line.
    EXPECT_EQ(
        progress.logText,
        "Starting...\n'A': 3 pads remapped.\n\n'B': 3 pads remapped.\n\nOperation completed.\n");
    // This counts entries whose pads were remapped, not pads: A and B make 2, although 3 pads were
    // found in each.
    EXPECT_EQ(remapper.GetPadsRemapped(), 2u);
    SResourceRef pad;
    ASSERT_TRUE(a->GetPerformance()->GetPad(0, pad));
    EXPECT_EQ(pad, (SResourceRef{9, 2, 2}));
    ASSERT_TRUE(a->GetPerformance()->GetPad(2, pad));
    EXPECT_EQ(pad, (SResourceRef{9, 3, 3}));
    // {9,0,1} maps onto itself: found, unchanged.
    ASSERT_TRUE(a->GetPerformance()->GetPad(1, pad));
    EXPECT_EQ(pad, (SResourceRef{9, 0, 1}));
    EXPECT_TRUE(a->IsModified());
    EXPECT_FALSE(song->IsModified());

    // A table holding one pad only: " pad", singular.
    const std::string one = Table("one.txt", "2 2 5 5\n");
    CTuneDeckRemapper single(&store);
    single.SetPadTablePath(one);
    // Without clearing, logText would still begin with the first run's lines.
    progress.Clear();
    ASSERT_TRUE(single.Remap(&progress));
    EXPECT_EQ(
        progress.logText,
        "Starting...\n'A': 1 pad remapped.\n\n'B': 1 pad remapped.\n\nOperation completed.\n");
}

TEST_F(RemapperTest, EmptyPathsWalkEveryEntry)
{
    AddStyle(L"A", 0, 0);
    AddSong(L"B");
    CTuneDeckRemapper remapper(&store);
    RecordingProgressListener progress;
    EXPECT_TRUE(remapper.Remap(&progress));
    // With no table path there is no table step: Step:0 is for the empty deleted store, and the
    // two Step:1 are for the entries. The range is still entries + 2 = 4, so the last SetPosition
    // jumps from 2 to 4.
    EXPECT_EQ(progress.Calls(),
              // clang-format off
              (std::vector<std::string>{"OnBegin", "Log:Starting...", "SetRange:0,4", "SetPosition:0", "Step:0",
                                        "Step:1", "Step:1", "SetPosition:4", "Log:Operation completed.", "OnEnd:"}));
    // clang-format on
    // Without a display the run is the same, silently.
    EXPECT_TRUE(remapper.Remap(nullptr));
}

TEST_F(RemapperTest, ErrorsStopTheRun)
{
    AddStyle(L"A", 0, 0);
    const std::string bad = Table("bad.txt", "1 1 1 2\n1 1 1 2 \n");
    const std::string good = Table("good.txt", "1 1 1 2\n");
    const std::string missing = folder / "missing.txt";
    // A failed run has no final SetPosition and no entry steps, but it still ends with OnEnd. A
    // table's step is taken even when its loading fails, after the error line. Both tables are
    // read before any entry is visited, so a bad pad table stops the run although the style table
    // was good. Without a target bank the run ends before either table.
    struct Row {
        const char* name;
        std::string styles, pads;
        bool noTarget;
        std::vector<std::string> calls;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {"style table cannot be opened", missing, "", false,
         {"OnBegin", "Log:Starting...", "SetRange:0,3", "SetPosition:0", "Step:0",
          "Log:Error: cannot open table file '" + missing + "'", "Step:1", "Log:Errors occured.", "OnEnd:"}},
        {"pad table line fails", good, bad, false,
         {"OnBegin", "Log:Starting...", "SetRange:0,3", "SetPosition:0", "Step:0", "Step:1",
          "Log:Error in line 2 while reading table file '" + bad + "'", "Step:1", "Log:Errors occured.",
          "OnEnd:"}},
        {"no target bank", "", "", true,
         {"OnBegin", "Log:Starting...", "SetRange:0,3", "SetPosition:0", "Step:0", "Log:Errors occured.",
          "OnEnd:"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // This store also holds one entry, so its range is 1 + 2 = 3, the same as for the
        // fixture's store in the other rows.
        CTDSongsStore untargeted(kNumberingAutomatic, nullptr);
        ASSERT_TRUE(
            untargeted.Add(std::make_shared<SingleTDSongStorage>(L"U", kSongStyle, nullptr)));
        CTuneDeckRemapper remapper(row.noTarget ? &untargeted : &store);
        remapper.SetStyleTablePath(row.styles);
        remapper.SetPadTablePath(row.pads);
        RecordingProgressListener progress;
        EXPECT_FALSE(remapper.Remap(&progress));
        EXPECT_EQ(progress.Calls(), row.calls);
    }
}

TEST_F(RemapperTest, DeletedStoreHoldsOnlyTheLastRun)
{
    Entry a = AddStyle(L"A", 0, 0);
    Entry b = AddStyle(L"B", 0, 1);
    AddStyle(L"C", 0, 2);
    // The line moves C from (0, 2) to (0, 0).
    const std::string first = Table("first.txt", "1 3 1 1\n");  // A and B have no remap
    CTuneDeckRemapper remapper(&store);
    remapper.SetStyleTablePath(first);
    remapper.SetDeleteWithoutRemap(true);
    ASSERT_TRUE(remapper.Remap(nullptr));
    ASSERT_EQ(remapper.GetDeletedStore()->GetCount(), 2u);
    // The deleted store takes over the target bank of the store being remapped.
    EXPECT_EQ(remapper.GetDeletedStore()->GetTargetBank(), bank);
    EXPECT_EQ(store.GetCount(), 1u);

    // The second run clears the deleted store first, stepping by what it
    // held; C (now at 1 1) has no remap in the new table.
    const std::string second = Table("second.txt", "9 9 1 1\n");
    remapper.SetStyleTablePath(second);
    RecordingProgressListener progress;
    ASSERT_TRUE(remapper.Remap(&progress));
    // The range is 1 entry left + 2 held by the deleted store + 2 = 5.
    EXPECT_EQ(progress.Calls()[2], "SetRange:0,5");
    // Index 4 is the clearing step, after OnBegin, the starting log line, SetRange and
    // SetPosition. It advances by the two entries dropped, A and B.
    EXPECT_EQ(progress.Calls()[4], "Step:2");
    ASSERT_EQ(remapper.GetDeletedStore()->GetCount(), 1u);
    EXPECT_EQ(remapper.GetDeletedStore()->GetAt(0)->GetName(0), L"C");
    EXPECT_EQ(store.GetCount(), 0u);
}

}  // namespace
