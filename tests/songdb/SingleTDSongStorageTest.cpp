/*
 * Pins down how a tune-deck entry renders, stores, copies, reads and exports its data, and how it
 * works with the performance that a style carries. Item 0 of an entry is its own chunk and item 1
 * the performance. Tests write them with WriteOne, or build items with MakeItem and feed them back
 * through CreateFromItem and AttachPerformance. Most tests walk a table of rows, and several share
 * one entry across the rows, so the row order there is part of the test. Products stand for models
 * of a release and generation, and passing nullptr instead of a bank builds an entry without one.
 */
#include <cstdint>
#include <cwchar>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/support/EntryTestSupport.h"

using namespace Lumora::Ordivo;
using namespace entrytest;

namespace {

// A tag reader answering from its fields and counting its calls.
class FakeTagReader final : public ITagReader {
public:
    // The comma runs the count first and the assignment second, so the call is counted even when
    // the text handed out is empty.
    void GetArtist(std::wstring& out) override { ++calls, out = artist; }
    void GetTitle(std::wstring& out) override { ++calls, out = title; }
    void GetGenre(std::wstring& out) override { ++calls, out = genre; }
    // The comma expression yields its right operand: the caller gets the tempo, not the count.
    int32_t GetTempo() override { return ++calls, tempo; }
    bool GetMeter(SMeter& out) override
    {
        ++calls;
        // Without a meter the output stays untouched, so a caller has to go by the returned flag
        // and not by what is in out.
        if (hasMeter) out = meter;
        return hasMeter;
    }
    bool GetKey(SKeySignature& out) override
    {
        ++calls;
        if (hasKey) out = key;
        return hasKey;
    }
    int32_t GetTranspose() override { return ++calls, transpose; }
    bool HasTranspose() override { return ++calls, hasTranspose; }

    std::wstring artist, title, genre;
    int32_t tempo = -1;
    bool hasMeter = false;
    SMeter meter;
    bool hasKey = false;
    SKeySignature key;
    // -1 is also a real transpose value, so hasTranspose and not this number says whether there is
    // one.
    int32_t transpose = -1;
    bool hasTranspose = false;
    int calls = 0;
};

// Renders one row to a string. The 3 comes back as Y3 in the SYLK cells, while the 99 appears in
// none of the texts expected below.
std::wstring Export(const SingleTDSongStorage& entry, EExportFormat format)
{
    std::wostringstream out;
    entry.WriteExportRow(format, 3, 99, out);
    return out.str();
}

}  // namespace

TEST(TDSongTexts, KeyTexts)
{
    SingleTDSongStorage entry(L"S", kSongMidi, nullptr);
    // Negative accidentals are flats and positive ones sharps, from -7 to 7, with mode 0 for major
    // and 1 for minor. The same count therefore names two keys: 7 is C#maj or A#min. A count of 8
    // or a mode of 2 gives the dashes.
    const struct {
        int8_t accidentals;
        int32_t mode;
        const wchar_t* text;
    } rows[] = {{-7, 0, L"Cbmaj"}, {5, 0, L"Bmaj"}, {0, 0, L"Cmaj"},  {7, 0, L"C#maj"},
                {-7, 1, L"Abmin"}, {0, 1, L"Amin"}, {7, 1, L"A#min"}, {8, 0, L"-----"},
                {-8, 1, L"-----"}, {0, 2, L"-----"}};
    for (const auto& row : rows) {
        // The entry is reused, so an invalid key has to replace the valid one before it: {8, 0}
        // follows A#min and must show dashes, not the old key.
        entry.SetKey(SKeySignature{row.accidentals, row.mode});
        EXPECT_EQ(entry.GetKeyText(), row.text) << int(row.accidentals) << "/" << row.mode;
    }
    entry.ClearKey();
    EXPECT_EQ(entry.GetKeyText(), L"-----");
    SKeySignature key;
    // Once cleared, the entry reports the missing key through the return value, not through a
    // special key in the output.
    EXPECT_FALSE(entry.GetKey(key));

    SKeySignature midi;
    // Both bytes fit a reading where the low three bits, less 8, give the flats: 0xFD has 5 there
    // and 5 - 8 = -3, 0x83 has 3 and 3 - 8 = -5. As a plain signed byte 0x83 would be -125, so a
    // simple cast is not enough.
    midi.SetFromMidi(1, 0xFD);
    EXPECT_EQ(midi.accidentals, -3);
    midi.SetFromMidi(0, 0x83);
    EXPECT_EQ(midi.accidentals, -5);
}

TEST(TDSongTexts, CodesAndTexts)
{
    SingleTDSongStorage entry(L"S", kSongMidi, nullptr);
    // A row pairs a setter with the text getter it affects. The setter is a member pointer and the
    // getter a plain function pointer, which the lambdas below convert to because they capture
    // nothing.
    struct Row {
        const char* name;
        void (SingleTDSongStorage::*set)(uint8_t);
        uint8_t code;
        const wchar_t* text;
        std::wstring (*get)(const SingleTDSongStorage&);
    };
    auto memory = [](const SingleTDSongStorage& e) { return e.GetMemoryText(); };
    auto harmony = [](const SingleTDSongStorage& e) { return e.GetHarmonyTrackText(); };
    auto type = [](const SingleTDSongStorage& e) { return e.GetTypeText(); };
    // Harmony codes 2 to 17 name tracks 1 to 16 of one sequence (code - 1), and 18 to 33 the same
    // tracks of both (code - 17), so 33 is track 16. These rows must run while the entry is a
    // song, since a style answers "n/a". The last row puts the type back to MIDI for the checks
    // after the loop.
    const Row rows[] = {
        {"memory on", &SingleTDSongStorage::SetMemory, 2, L"on", memory},
        {"memory off", &SingleTDSongStorage::SetMemory, 1, L"off", memory},
        {"memory invalid", &SingleTDSongStorage::SetMemory, 3, L"unchanged", memory},
        {"harmony off", &SingleTDSongStorage::SetHarmonyTrack, 1, L"off", harmony},
        {"harmony 2", &SingleTDSongStorage::SetHarmonyTrack, 2, L"seq. track 1", harmony},
        {"harmony 17", &SingleTDSongStorage::SetHarmonyTrack, 17, L"seq. track 16", harmony},
        {"harmony 18", &SingleTDSongStorage::SetHarmonyTrack, 18, L"seq. 1+2 track 1", harmony},
        {"harmony 33", &SingleTDSongStorage::SetHarmonyTrack, 33, L"seq. 1+2 track 16", harmony},
        {"harmony 34", &SingleTDSongStorage::SetHarmonyTrack, 34, L"global", harmony},
        {"harmony 35", &SingleTDSongStorage::SetHarmonyTrack, 35, L"unchanged", harmony},
        {"type mp3", &SingleTDSongStorage::SetType, 2, L"mp3", type},
        {"type style", &SingleTDSongStorage::SetType, 3, L"sty", type},
        {"type 4", &SingleTDSongStorage::SetType, 4, L"none", type},
        {"type midi", &SingleTDSongStorage::SetType, 1, L"midi", type},
    };
    for (const Row& row : rows) {
        // Adds the row's name to any failure inside the loop, where the line number alone would
        // not tell the rows apart.
        SCOPED_TRACE(row.name);
        (entry.*row.set)(row.code);
        EXPECT_EQ(row.get(entry), row.text);
    }
    EXPECT_EQ(entry.GetHarmonyTrack(), 0) << "an invalid code is stored as 0";
    // Harmony track and synchro start trade places with the type: a song has the first and answers
    // "n/a" for the second, a style the reverse.
    EXPECT_EQ(entry.GetSynchroStartText(), L"n/a");
    entry.SetType(kSongStyle);
    EXPECT_EQ(entry.GetHarmonyTrackText(), L"n/a");
    EXPECT_EQ(entry.GetSynchroStartText(), L"unchanged");

    struct MeterRow {
        uint8_t numerator;
        uint8_t code;
        const wchar_t* text;
    };
    // The code is the power of two of the denominator: 1 gives 2 and 4 gives 16. A code of 5 or a
    // numerator of 0 has no valid meter and shows dashes.
    for (const MeterRow& m :
         {MeterRow{1, 0, L"1/1"}, MeterRow{16, 4, L"16/16"}, MeterRow{3, 1, L"3/2"},
          MeterRow{1, 5, L"---"}, MeterRow{0, 2, L"---"}}) {
        entry.SetMeter(m.numerator, m.code);
        EXPECT_EQ(entry.GetMeterText(), m.text) << int(m.numerator) << "/" << int(m.code);
    }

    // 9999 is the highest number kept. 10000 is stored as 0, which means no number and is shown as
    // dashes.
    entry.SetSelectionNumber(10000);
    EXPECT_EQ(entry.GetSelectionNumber(), 0u);
    EXPECT_EQ(entry.GetSelNrText(), L"--");
    entry.SetSelectionNumber(42);
    EXPECT_EQ(entry.GetSelNrText(), L"42");
}

// Setters mark the entry only when the value really changes.
TEST(TDSongSetters, ModifiedOnlyOnChange)
{
    auto product = EntryProduct(2);
    SingleTDSongStorage entry(L"S", kSongMidi, FirstBank(product));
    EXPECT_FALSE(entry.IsModified());
    struct Row {
        const char* name;
        // Holds any callable, so a row can wrap a setter together with its arguments and, where it
        // returns a result, a check of that result.
        std::function<void(SingleTDSongStorage&)> apply;
        bool marks;
    };
    // clang-format off
    const Row rows[] = {
        {"same tempo", [](SingleTDSongStorage& e) { e.SetTempo(0); }, false},
        {"invalid tempo", [](SingleTDSongStorage& e) { e.SetTempo(251); }, false},
        {"tempo", [](SingleTDSongStorage& e) { e.SetTempo(250); }, true},
        {"same key", [](SingleTDSongStorage& e) { e.SetKey(SKeySignature{0, 0}); }, false},
        {"genre", [](SingleTDSongStorage& e) { e.SetGenre(L"Rock"); }, true},
        {"same genre", [](SingleTDSongStorage& e) { e.SetGenre(L"Rock"); }, false},
        {"same selection", [](SingleTDSongStorage& e) { e.SetSelectionNumber(0); }, false},
        {"selection past 9999 when 0", [](SingleTDSongStorage& e) { e.SetSelectionNumber(12345); }, false},
        {"bank", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetBank(4)); }, false},
        {"same meter code", [](SingleTDSongStorage& e) { e.SetMeter(4, 2); }, true},
        {"meter again", [](SingleTDSongStorage& e) { e.SetMeter(4, 2); }, false},
        {"resource path without unit", [](SingleTDSongStorage& e) { e.SetResourceFile(L"\\A.MID"); }, false},
        {"resource path", [](SingleTDSongStorage& e) { e.SetResourceFile(L"C:\\A.MID"); }, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears just the mark, not the values, so what is checked below comes from this row's
        // call alone.
        entry.ClearModified();
        row.apply(entry);
        EXPECT_EQ(entry.IsModified(), row.marks);
    }
    // A genre that is too long is cut, not refused: the first 19 characters remain, up to the end
    // of "far".
    entry.SetGenre(L"A genre that is far too long");
    EXPECT_EQ(entry.GetGenre(), L"A genre that is far");
}

TEST(TDSongNew, Defaults)
{
    // The product's release 3 shows up both as the source version, 0x0003, and as the target
    // release of item 0.
    auto product = EntryProduct(3);
    SingleTDSongStorage midi(L"Midi", kSongMidi, FirstBank(product));
    EXPECT_EQ(midi.GetKeyText(), L"Cmaj");
    EXPECT_EQ(midi.GetTempo(), 0);
    EXPECT_EQ(midi.GetSourceChunkType(), 8);
    EXPECT_EQ(midi.GetSourceVersionRelease(), 0x0003);
    EXPECT_EQ(midi.GetTargetRelease(0), 3);
    EXPECT_FALSE(midi.IsModified());
    EXPECT_FALSE(midi.IsMarked());
    EXPECT_EQ(midi.GetPerformance(), nullptr) << "only a style owns a performance";
    EXPECT_EQ(midi.GetItemCount(), 1);
    // Copies seven bytes through the raw pointer so that they can be compared as one value; the
    // entry must provide at least that many.
    const Bytes opaque(midi.GetOpaqueBytes(), midi.GetOpaqueBytes() + 7);
    EXPECT_EQ(opaque, Bytes(7, 0));

    // Without a bank the entry falls back to release 1. A style also starts from other defaults
    // than a song: tempo 120 instead of 0 and no key instead of C major.
    SingleTDSongStorage style(L"Style", kSongStyle, nullptr);
    EXPECT_EQ(style.GetTempo(), 120);
    EXPECT_EQ(style.GetKeyText(), L"-----");
    EXPECT_EQ(style.GetSourceVersionRelease(), 0x0001);
    EXPECT_EQ(style.GetTargetRelease(0), 1);
    EXPECT_EQ(style.GetStyleBank(), 0) << "the default legacy image's style";
    EXPECT_EQ(style.GetStylePosition(), 4);
    // The entry's chunk and its performance's chunk; the song above has just the first.
    EXPECT_EQ(style.GetItemCount(), 2);
    EXPECT_EQ(midi.GetStyleBank(), 255) << "only styles have a style";
}

// Items past 0 are the performance's; its bank is the entry's + 32.
TEST(TDSongItems, PerformanceItem)
{
    SingleTDSongStorage entry(L"S", kSongStyle, nullptr);
    // The sum wraps as an 8-bit value: 255 + 32 = 287, which leaves 31. Bank 223 gives 255, the
    // same number that a missing item answers, so a bank of 255 alone does not prove that the item
    // is absent.
    const struct {
        uint8_t bank;
        uint8_t perfBank;
    } rows[] = {{3, 35}, {255, 31}, {223, 255}, {0, 32}};
    for (const auto& row : rows) {
        EXPECT_TRUE(entry.SetBank(row.bank));
        EXPECT_EQ(entry.GetBank(0), row.bank);
        EXPECT_EQ(entry.GetBank(1), row.perfBank);
    }
    // Unlike the bank, the position is handed to the performance without an offset.
    EXPECT_TRUE(entry.SetPosition(9));
    EXPECT_EQ(entry.GetPosition(1), 9);
    EXPECT_EQ(entry.GetKind(1), kKindStylePerformance);
    // Item 2 does not exist. The getters answer 255 for it, its chunk id ends in 0x7F, and writing
    // it fails, so a wrong index is reported and does not reach other data.
    EXPECT_EQ(entry.GetKind(2), 255);
    EXPECT_EQ(entry.GetBank(2), 255);
    uint8_t id[4];
    // The first byte is the chunk type, 8 for the entry and 9 for the performance. The next two
    // hold the version and release, here 0 and 1 for the entry and 0 and 2 for the performance, in
    // line with the target release checked below.
    entry.GetChunkId(id, 0);
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{8, 0, 1, 0x10}));
    entry.GetChunkId(id, 1);
    EXPECT_EQ((Bytes(id, id + 4)), (Bytes{9, 0, 2, 0x10}));
    entry.GetChunkId(id, 2);
    EXPECT_EQ(id[3], 0x7F);
    EXPECT_EQ(entry.GetTargetRelease(1), 2);
    EXPECT_EQ(entry.GetTargetVersion(2), 255);

    const Written perf = WriteOne(entry, 1);
    // Fatal on purpose: comparing the data makes no sense when the write failed.
    ASSERT_TRUE(perf.ok);
    EXPECT_EQ(perf.data, DefaultLegacyPerformanceImage());
    EXPECT_FALSE(WriteOne(entry, 2).ok);

    // A rename goes through to the performance as well, and clearing the entry's mark also clears
    // the performance's.
    EXPECT_TRUE(entry.SetName(L"Renamed"));
    EXPECT_EQ(entry.GetName(1), L"Renamed");
    entry.ClearModified();
    EXPECT_FALSE(entry.GetPerformance()->IsModified());
}

TEST(TDSongItems, TargetBank)
{
    auto release3 = EntryProduct(3);
    // This version has a bank but no TDSONG element, so it says nothing about which release an
    // entry should be written in.
    auto noTDSong = ProductTest::ProductWithVersion("<BANK name='B'/>");
    SingleTDSongStorage entry(L"S", kSongStyle, FirstBank(release3));
    EXPECT_EQ(entry.GetTargetRelease(0), 3);
    // Entry and performance take the new target separately: the performance points at the new bank
    // even though the entry keeps release 3.
    entry.SetTargetBank(FirstBank(noTDSong));
    EXPECT_EQ(entry.GetTargetRelease(0), 3) << "a version without TDSONG leaves the target";
    EXPECT_EQ(entry.GetPerformance()->GetTargetBank(), FirstBank(noTDSong));
    entry.SetTargetBank(nullptr);
    EXPECT_EQ(entry.GetTargetRelease(0), 3) << "back to the source";
    EXPECT_EQ(entry.GetTargetChunkType(0), 8);
}

TEST(TDSongCopy, CopiesFieldsAndPerformance)
{
    // Declared first so that it is destroyed last, after the product and the entries that are used
    // with it.
    FakeCodecs codecs{3};
    auto product = EntryProduct(3, "Q7M3C");
    SingleTDSongStorage entry(L"S", kSongStyle, FirstBank(product));
    entry.SetGenre(L"G");
    EXPECT_TRUE(entry.SetMasterTranspose(4));
    EXPECT_TRUE(entry.SetQSPName(1, L"Q"));
    // Clears the original's mark, so the mark on the copy below comes from the cloning and is not
    // carried over.
    entry.ClearModified();
    // Clone returns a raw pointer that the caller owns; the unique_ptr takes it over at once.
    std::unique_ptr<SingleTDSongStorage> copy(entry.Clone());
    EXPECT_TRUE(copy->IsModified());
    EXPECT_EQ(copy->GetGenre(), L"G");
    EXPECT_EQ(copy->GetMasterTranspose(), 4);
    ASSERT_NE(copy->GetPerformance(), nullptr);
    // The copy has a performance object of its own. With a shared one, an edit in the copy would
    // change the original too.
    EXPECT_NE(copy->GetPerformance(), entry.GetPerformance());
    std::wstring name;
    EXPECT_TRUE(copy->GetQSPName(1, name));
    EXPECT_EQ(name, L"Q");
    EXPECT_EQ(WriteOne(*copy, 0).data, WriteOne(entry, 0).data);
}

TEST(TDSongPaths, PartsOfAPath)
{
    // The unit ends at the first backslash, the folder runs from there through the last one, and
    // the file name is what follows. A path without a unit has no parts at all: for "\A.MID" even
    // the file name is empty. A path ending in a backslash has a folder but no file.
    const struct {
        const wchar_t* path;
        const wchar_t* unit;
        const wchar_t* folder;
        const wchar_t* folderToEnd;
        const wchar_t* file;
    } rows[] = {
        {L"C:\\SONGS\\A.MID", L"C:", L"\\SONGS\\", L"\\SONGS\\A.MID", L"A.MID"},
        {L"[USB]\\A.MID", L"[USB]", L"\\", L"\\A.MID", L"A.MID"},
        {L"\\A.MID", L"", L"", L"", L""},
        {L"NOSEP", L"", L"", L"", L""},
        {L"C:\\DIR\\", L"C:", L"\\DIR\\", L"\\DIR\\", L""},
    };
    for (const auto& row : rows) {
        // Copies the wide characters one by one into narrow ones, which is enough for the ASCII
        // paths of the table.
        SCOPED_TRACE(std::string(row.path, row.path + std::wcslen(row.path)));
        EXPECT_EQ(SingleTDSongStorage::GetUnitFromPath(row.path), row.unit);
        EXPECT_EQ(SingleTDSongStorage::GetFolderFromPath(row.path, false), row.folder);
        EXPECT_EQ(SingleTDSongStorage::GetFolderFromPath(row.path, true), row.folderToEnd);
        EXPECT_EQ(SingleTDSongStorage::GetFileNameFromPath(row.path), row.file);
    }
    // A drive letter with a colon gives byte 0 and a name in brackets gives 1. Mixed or half-open
    // forms such as "[A:]" and "[A" are refused, as is a bare name.
    const struct {
        const wchar_t* unit;
        bool ok;
        uint8_t byte;
    } units[] = {{L"C:", true, 0},  {L"[MYSTICK]", true, 1}, {L"", false, 0},   {L"[A:]", false, 0},
                 {L"[A", false, 0}, {L"C:]", false, 0},      {L"USB", false, 0}};
    for (const auto& u : units) {
        // Starts at 9, a value no unit gives, so that a successful parse must really have written
        // the byte. After a refusal the byte is not looked at.
        uint8_t byte = 9;
        EXPECT_EQ(SingleTDSongStorage::ParseUnit(u.unit, byte), u.ok) << u.unit;
        if (u.ok) {
            EXPECT_EQ(byte, u.byte);
        }
    }
}

TEST(TDSongPaths, ComposingFromParts)
{
    struct Row {
        const char* name;
        const wchar_t* current;
        const wchar_t* unit;
        const wchar_t* folder;
        const wchar_t* file;
        const wchar_t* result;
        uint8_t unitByte;
    };
    // An empty part is taken from the current path: with "C:\S\A.MID" and just the unit "[USB]"
    // the result is "[USB]\S\A.MID". If there is no current path to fill the gap, no path is made.
    // A folder without its closing backslash gets one, and an invalid unit leaves the whole path
    // as it was.
    const Row rows[] = {
        {"all given", L"", L"[USB]", L"\\S", L"A.MID", L"[USB]\\S\\A.MID", 1},
        {"nothing current", L"", L"[USB]", L"", L"A.MID", L"", 0},
        {"nothing given", L"C:\\S\\A.MID", L"", L"", L"", L"C:\\S\\A.MID", 0},
        {"only unit", L"C:\\S\\A.MID", L"[USB]", L"", L"", L"[USB]\\S\\A.MID", 1},
        {"only file", L"C:\\S\\A.MID", L"", L"", L"B.MID", L"C:\\S\\B.MID", 0},
        {"only folder", L"C:\\S\\A.MID", L"", L"\\T\\", L"", L"C:\\T\\A.MID", 0},
        {"bad unit", L"C:\\S\\A.MID", L"USB", L"", L"", L"C:\\S\\A.MID", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new entry for each row, because the result depends on the path already stored.
        SingleTDSongStorage entry(L"S", kSongMidi, nullptr);
        entry.SetResourceFile(row.current);
        entry.SetTxtFile(row.current);
        // The resource file and the text file go through the same rules, so one expected result
        // serves both.
        entry.SetResourceFileParts(row.unit, row.folder, row.file);
        entry.SetTxtFileParts(row.unit, row.folder, row.file);
        EXPECT_EQ(entry.GetResourcePath(), row.result);
        EXPECT_EQ(entry.GetTxtPath(), row.result);
        EXPECT_EQ(entry.GetResourceUnitByte(), row.unitByte);
    }
    SingleTDSongStorage style(L"S", kSongStyle, nullptr);
    // A style does not keep a resource file, but it does keep a text file, and an empty path
    // removes that again.
    style.SetResourceFile(L"C:\\A.MID");
    EXPECT_TRUE(style.GetResourcePath().empty());
    style.SetTxtFile(L"C:\\A.TXT");
    EXPECT_EQ(style.GetTxtPath(), L"C:\\A.TXT");
    style.SetTxtFile(L"");
    EXPECT_TRUE(style.GetTxtPath().empty());
}

// Performance setters that mark nothing themselves mark the entry when they
// changed a value.
TEST(TDSongPerformance, DelegationMarksTheEntry)
{
    FakeCodecs codecs{2, 3};
    // clang-format off
    const std::string banks = "<BANK name='X'><STYLES1 bankFrom='0' bankTo='5' posCount='8'/></BANK>";
    // The style banks run from 0 to 5 with 8 positions each, so the bank 2 and position 5 set
    // below lie inside what the model has.
    auto product = EntryProduct(3, "Q7M3C", banks);
    // clang-format on
    SingleTDSongStorage entry(L"S", kSongStyle, FirstBank(product));
    // Fatal, since the rows below edit through this performance and would mean nothing without it.
    ASSERT_TRUE(entry.HasPerformance());
    ASSERT_TRUE(entry.HasStylePerformance());
    struct Row {
        const char* name;
        std::function<void(SingleTDSongStorage&)> apply;
        bool marks;
    };
    // clang-format off
    const Row rows[] = {
        {"style bank", [](SingleTDSongStorage& e) { e.SetStyleBank(2); }, true},
        {"same style bank", [](SingleTDSongStorage& e) { e.SetStyleBank(2); }, false},
        {"style position", [](SingleTDSongStorage& e) { e.SetStylePosition(5); }, true},
        {"transpose", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetMasterTranspose(-1)); }, true},
        {"same transpose", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetMasterTranspose(-1)); }, false},
        {"transpose 12", [](SingleTDSongStorage& e) { EXPECT_FALSE(e.SetMasterTranspose(12)); }, false},
        {"voice preset", [](SingleTDSongStorage& e) { e.SetVPPreset({15, 1, 2}); }, true},
        {"same voice preset", [](SingleTDSongStorage& e) { e.SetVPPreset({15, 1, 2}); }, false},
        {"global preset", [](SingleTDSongStorage& e) { e.SetUseGlobalVPPreset(1); }, true},
        {"direct set", [](SingleTDSongStorage& e) { e.SetDirectSETName(L"[USB]\\A\\B.SET"); }, true},
        {"same direct set", [](SingleTDSongStorage& e) { e.SetDirectSETName(L"[USB]\\A\\B.SET"); }, false},
        {"direct set folder", [](SingleTDSongStorage& e) { e.SetDirectSET(L"", L"\\C\\D.SET"); }, true},
        {"QSP name", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetQSPName(0, L"One")); }, true},
        {"same QSP name", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.SetQSPName(0, L"One")); }, false},
        {"copy QSP onto itself", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.CopyQSP(0, &e, 0)); }, false},
        {"copy QSP", [](SingleTDSongStorage& e) { EXPECT_TRUE(e.CopyQSP(1, &e, 0)); }, true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        entry.ClearModified();
        row.apply(entry);
        EXPECT_EQ(entry.IsModified(), row.marks);
    }
    // These values are the sum of all the rows. The direct SET has its unit from one row and its
    // path from a later one, and QSP 1 has the name copied from QSP 0.
    EXPECT_EQ(entry.GetStyleBank(), 2);
    EXPECT_EQ(entry.GetMasterTranspose(), -1);
    std::wstring text;
    EXPECT_TRUE(entry.GetDirectSET(text));
    EXPECT_EQ(text, L"[USB]\\C\\D.SET");
    EXPECT_TRUE(entry.GetDirectSETUnit(text));
    EXPECT_EQ(text, L"[USB]");
    EXPECT_TRUE(entry.GetDirectSETPath(text));
    EXPECT_EQ(text, L"\\C\\D.SET");
    EXPECT_TRUE(entry.GetQSPName(1, text));
    EXPECT_EQ(text, L"One");
    EXPECT_EQ(entry.GetUseGlobalVPPreset(), 1);
    SResourceRef ref;
    EXPECT_TRUE(entry.GetVPPreset(ref));
    // The voice preset is still there after the switch to the global preset, so the two are stored
    // apart.
    EXPECT_EQ(ref, (SResourceRef{15, 1, 2}));
}

// A QSP copy that the performance refuses is answered false and leaves the
// entry as it was: another generation's performance, numbers out of range,
// no source.
TEST(TDSongPerformance, RefusedQSPCopyChangesNothing)
{
    FakeCodecs codecs{2, 3};
    auto newer = EntryProduct(3, "Q7M3C");
    auto older = EntryProduct(3, "Q7M2C");
    SingleTDSongStorage entry(L"S", kSongStyle, FirstBank(newer));
    SingleTDSongStorage same(L"Same", kSongStyle, FirstBank(newer));
    SingleTDSongStorage other(L"Other", kSongStyle, FirstBank(older));
    // Three different names, so that a copy which went through by mistake would show in the
    // target's name, and also where it came from.
    ASSERT_TRUE(entry.SetQSPName(0, L"Mine"));
    ASSERT_TRUE(same.SetQSPName(1, L"Same"));
    ASSERT_TRUE(other.SetQSPName(1, L"Theirs"));
    struct Row {
        const char* name;
        const SingleTDSongStorage* source;
        int to;
        int from;
    };
    const Row rows[] = {
        {"another generation", &other, 0, 1},
        {"source QSP out of range", &same, 0, 7},
        {"target QSP out of range", &same, 9, 1},
        {"no source", nullptr, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The name is not set again between rows: it has to survive every refusal, or the next row
        // fails as well.
        entry.ClearModified();
        EXPECT_FALSE(entry.CopyQSP(row.to, row.source, row.from));
        EXPECT_FALSE(entry.IsModified());
        std::wstring name;
        EXPECT_TRUE(entry.GetQSPName(0, name));
        EXPECT_EQ(name, L"Mine");
    }
    // The same source and QSP numbers that are in range do copy, which shows that the out-of-range
    // rows were refused for their numbers and not for their source.
    EXPECT_TRUE(entry.CopyQSP(0, &same, 1));
    std::wstring name;
    EXPECT_TRUE(entry.GetQSPName(0, name));
    EXPECT_EQ(name, L"Same");
}

// A generation-0 performance: the tempo reaches it and changes nothing, a
// transpose cannot be kept.
TEST(TDSongPerformance, Generation0)
{
    SingleTDSongStorage entry(L"S", kSongStyle, nullptr);
    ASSERT_NE(entry.GetPerformance(), nullptr);
    // The performance object exists, as checked above, yet HasPerformance answers false for this
    // generation, so the two questions are not interchangeable.
    EXPECT_FALSE(entry.HasPerformance());
    EXPECT_FALSE(entry.SetMasterTranspose(3));
    EXPECT_EQ(entry.GetMasterTranspose(), 0);
    // The new tempo is kept by the entry alone; the performance is still unmarked and its image
    // byte for byte the default one.
    entry.SetTempo(140);
    EXPECT_EQ(entry.GetTempo(), 140);
    EXPECT_FALSE(entry.GetPerformance()->IsModified());
    EXPECT_EQ(WriteOne(entry, 1).data, DefaultLegacyPerformanceImage());
    // The style bank, by contrast, lives in the image, where it is written to byte 22.
    entry.SetStyleBank(6);
    EXPECT_EQ(entry.GetStyleBank(), 6);
    EXPECT_EQ(WriteOne(entry, 1).data[22], 6);
    std::wstring text;
    EXPECT_FALSE(entry.GetDirectSET(text));
    // With no version to compare against, the answer is no.
    EXPECT_TRUE(entry.IsPerformanceCompatible(nullptr) == false);
}

namespace {

// An entry of the type as read from a file: a new one's chunk read back,
// at bank 3, position 4, its modified mark clear.
std::unique_ptr<SingleTDSongStorage> ReadEntry(uint8_t type)
{
    SingleTDSongStorage made(L"Song", type, nullptr);
    // Writes just the entry's own chunk, so tests that need a given performance attach it
    // themselves.
    const Written written = WriteOne(made, 0);
    // The fatal assertions return without a value and cannot be used in a function that returns
    // one. A failure here therefore goes on, the pointer is tested before use, and callers assert
    // that the result is not null.
    EXPECT_TRUE(written.ok);
    auto entry = SingleTDSongStorage::CreateFromItem(
        *MakeItem(written.id, written.data, kKindTuneDeckEntry, 3, 4, L"Song"));
    EXPECT_NE(entry, nullptr);
    if (entry) entry->ClearModified();
    return entry;
}

// The four models of the tests of what a model takes: generations 0 to 3.
std::vector<std::unique_ptr<CProduct>> ProductsOfEveryGeneration()
{
    std::vector<std::unique_ptr<CProduct>> products;
    // The place in this list is the generation, and the tests use it as an index, so the order
    // must stay from 0 to 3.
    for (const char* loader : {"", "Q7M1C", "Q7M2C", "Q7M3C"})
        products.push_back(EntryProduct(3, loader));
    return products;
}

}  // namespace

TEST(TDSongPerformance, AttachPerformance)
{
    auto entry = ReadEntry(kSongStyle);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->GetType(), kSongStyle);

    const uint8_t perfId[4] = {9, 0, 2, 0x18};
    // Bank 35 is the entry's bank 3 plus 32, and the name differs from the entry's so that it
    // shows which of the two wins.
    auto perfItem = MakeItem(perfId, Bytes(40, 1), kKindStylePerformance, 35, 4, L"Other");
    EXPECT_TRUE(entry->AttachPerformance(*perfItem, nullptr));
    EXPECT_FALSE(entry->IsMarked());
    EXPECT_FALSE(entry->IsModified());
    EXPECT_EQ(entry->GetItemCount(), 2);
    EXPECT_EQ(entry->GetBank(1), 35);
    EXPECT_EQ(entry->GetPerformance()->GetName(0), L"Other")
        << "the name reaches it only when modified";

    auto product = EntryProduct(2);
    const uint8_t v1[4] = {9, 1, 0, 0x10};
    auto unreadable = MakeItem(v1, Bytes(40, 1), kKindStylePerformance);
    // A performance that cannot be read also displaces the one attached before: the item count
    // falls from 2 to 1. The entry is marked as having a problem, but this is not an edit, so it
    // stays unmodified.
    EXPECT_FALSE(entry->AttachPerformance(*unreadable, product->GetVersion(0)));
    EXPECT_TRUE(entry->IsMarked());
    EXPECT_EQ(entry->GetItemCount(), 1);
    EXPECT_FALSE(entry->IsModified());
    EXPECT_FALSE(entry->SetMasterTranspose(1)) << "a style's transpose is its performance's";

    // The rename makes the entry modified, so this time its name is passed on to the performance
    // attached next. A successful attach also takes the mark away again.
    EXPECT_TRUE(entry->SetName(L"Renamed"));
    auto again = MakeItem(perfId, Bytes(40, 1), kKindStylePerformance, 35, 4, L"Other");
    EXPECT_TRUE(entry->AttachPerformance(*again, nullptr));
    EXPECT_FALSE(entry->IsMarked());
    EXPECT_EQ(entry->GetPerformance()->GetName(0), L"Renamed");
}

// Only a style owns a performance, and only its performance decides what a
// model takes: a new song or empty entry goes to a model of any generation.
TEST(TDSongPerformance, OnlyAStylesPerformanceDecidesWhatAModelTakes)
{
    FakeCodecs codecs{1, 2, 3};
    const auto products = ProductsOfEveryGeneration();
    struct Row {
        const char* name;
        uint8_t type;
        int madeFor;      // the generation of the model it was made for
        bool takenBy[4];  // by the model of each generation
    };
    // A style is taken by models of its own generation and newer ones: made for 2, it goes to 2
    // and 3 but not to 0 and 1.
    const Row rows[] = {
        {"empty entry", kSongNone, 3, {true, true, true, true}},
        {"MIDI song", kSongMidi, 3, {true, true, true, true}},
        {"MP3 song", kSongMp3, 3, {true, true, true, true}},
        {"MIDI song of the oldest", kSongMidi, 0, {true, true, true, true}},
        {"style of the newest", kSongStyle, 3, {false, false, false, true}},
        {"style of the second", kSongStyle, 2, {false, false, true, true}},
        {"style of the first", kSongStyle, 1, {false, true, true, true}},
        {"style of the oldest", kSongStyle, 0, {true, true, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SingleTDSongStorage entry(L"E", row.type, FirstBank(products[size_t(row.madeFor)]));
        // Asking a song or an empty entry for a performance must create nothing, which the two
        // checks below confirm.
        entry.CreateStylePerf(false);  // as the new-entry command asks for one
        EXPECT_EQ(entry.GetPerformance() != nullptr, row.type == kSongStyle);
        EXPECT_EQ(entry.GetItemCount(), row.type == kSongStyle ? 2 : 1);
        for (int generation = 0; generation < 4; ++generation) {
            SCOPED_TRACE(generation);
            EXPECT_EQ(entry.IsPerformanceCompatible(products[size_t(generation)]->GetVersion(0)),
                      row.takenBy[generation]);
        }
    }
}

// A performance chunk of the newest generation read with an entry: a style's
// is read for the model (one that cannot read it marks the style); a song's
// or an empty entry's is carried as read, never marks it, decides nothing
// and is written back unchanged.
TEST(TDSongPerformance, ReadPerformanceDecidesOnlyForAStyle)
{
    FakeCodecs codecs{1, 2, 3};
    const auto products = ProductsOfEveryGeneration();
    const uint8_t newest[4] = {9, 2, 0, 0x10};
    // A short pattern that is enough here, since the chunk must come back from a song exactly as
    // it went in.
    const Bytes data{100, 7, 7, 7};
    for (uint8_t type : {kSongNone, kSongMidi, kSongMp3, kSongStyle}) {
        for (int readBy = 0; readBy < 4; ++readBy) {
            SCOPED_TRACE(std::to_string(type) + " read by generation " + std::to_string(readBy));
            auto entry = ReadEntry(type);
            ASSERT_NE(entry, nullptr);
            ASSERT_EQ(entry->GetType(), type);
            const bool style = type == kSongStyle;
            const bool read =
                entry->AttachPerformance(*MakeItem(newest, data, kKindStylePerformance, 35, 4),
                                         products[size_t(readBy)]->GetVersion(0));
            // Of the sixteen combinations, three are refused: a style read by generation 0, 1 or
            // 2.
            EXPECT_EQ(read, !style || readBy == 3);
            EXPECT_EQ(entry->IsMarked(), style && readBy != 3);
            EXPECT_FALSE(entry->IsModified());
            if (!style) {
                // Fatal, because the next line goes through the pointer.
                ASSERT_NE(entry->GetPerformance(), nullptr);
                EXPECT_FALSE(entry->GetPerformance()->HasImage()) << "kept as read";
                const Written written = WriteOne(*entry, 1);
                EXPECT_TRUE(written.ok);
                EXPECT_EQ(Bytes(written.id, written.id + 4), Bytes(newest, newest + 4));
                EXPECT_EQ(written.data, data);
                EXPECT_TRUE(entry->SetMasterTranspose(-2)) << "a song's transpose is its own";
                EXPECT_EQ(entry->GetMasterTranspose(), -2);
                // Written a second time after the transpose was set, to show that the new value
                // did not find its way into the carried chunk.
                EXPECT_EQ(WriteOne(*entry, 1).data, data);
            }
            // A style whose performance was refused has none left to decide, so every model takes
            // it. One that was read goes to generation 3 alone.
            for (int generation = 0; generation < 4; ++generation)
                EXPECT_EQ(
                    entry->IsPerformanceCompatible(products[size_t(generation)]->GetVersion(0)),
                    !style || !read || generation == 3)
                    << "by generation " << generation;
        }
    }
}

// A song's master transpose is the entry's own: taken without a
// performance, where a style's needs one that takes it.
TEST(TDSongPerformance, ASongTakesATransposeWithoutAPerformance)
{
    // Without a bank the style has a generation-0 performance, which cannot keep a transpose, so
    // the call fails and the value stays 0.
    const struct {
        const char* name;
        uint8_t type;
        bool taken;
    } rows[] = {{"empty entry", kSongNone, true},
                {"MIDI song", kSongMidi, true},
                {"MP3 song", kSongMp3, true},
                {"style with data kept as read", kSongStyle, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SingleTDSongStorage entry(L"E", row.type, nullptr);
        EXPECT_EQ(entry.SetMasterTranspose(5), row.taken);
        EXPECT_EQ(entry.GetMasterTranspose(), row.taken ? 5 : 0);
        EXPECT_EQ(entry.IsModified(), row.taken);
        // 12 is out of range for every type, whoever stores the transpose.
        EXPECT_FALSE(entry.SetMasterTranspose(12));
    }
}

TEST(TDSongPerformance, CreateStylePerfKeepsTheBankOffset)
{
    SingleTDSongStorage entry(L"S", kSongStyle, nullptr);
    EXPECT_TRUE(entry.SetBank(5));
    EXPECT_TRUE(entry.SetPosition(7));
    // The performance made here has to take its place from the entry as it stands now: 5 + 32 =
    // 37, with position 7 unchanged.
    entry.CreateStylePerf(true);
    EXPECT_EQ(entry.GetBank(1), 37);
    EXPECT_EQ(entry.GetPosition(1), 7);
}

TEST(TDSongTags, ReadTags)
{
    FakeCodecs codecs{3};
    auto product = EntryProduct(3, "Q7M3C");
    struct Row {
        const char* name;
        bool hasTranspose;
        int32_t transpose;
        int32_t tempo;
        int expectTranspose;
        int expectTempo;
    };
    // The flag decides whether a transpose is used, so -1 counts in the first row and is ignored
    // in the second. A transpose of 12 becomes 0, and so do tempos of -1 and 20. A tempo of 300 is
    // kept, although SetTempo does not take 251, so tags follow a range of their own.
    const Row rows[] = {
        {"transpose -1 is a transpose", true, -1, 90, -1, 90},
        {"no transpose", false, -1, -1, 0, 0},
        {"transpose out of range", true, 12, 20, 0, 0},
        {"tempo 300", true, 5, 300, 5, 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SingleTDSongStorage entry(L"S", kSongMidi, FirstBank(product));
        FakeTagReader reader;
        reader.title = L"Title";
        reader.artist = L"Artist";
        reader.hasMeter = true;
        // Code 2 stands for quarters, hence "3/4", and the two sharps in major below give "Dmaj".
        reader.meter = SMeter{3, 2};
        reader.hasKey = true;
        reader.key = SKeySignature{2, 0};
        reader.hasTranspose = row.hasTranspose;
        reader.transpose = row.transpose;
        reader.tempo = row.tempo;
        entry.ReadTags(L"x.mid", &reader);
        EXPECT_EQ(entry.GetName(0), L"Title");
        EXPECT_EQ(entry.GetArtist(), L"Artist");
        EXPECT_EQ(entry.GetGenre(), L"");
        EXPECT_EQ(entry.GetMeterText(), L"3/4");
        EXPECT_EQ(entry.GetKeyText(), L"Dmaj");
        EXPECT_EQ(entry.GetMasterTranspose(), row.expectTranspose);
        EXPECT_EQ(entry.GetTempo(), row.expectTempo);
    }
    SingleTDSongStorage entry(L"S", kSongMidi, nullptr);
    // Having no reader is allowed and leaves the name as it was given.
    entry.ReadTags(L"x", nullptr);
    EXPECT_EQ(entry.GetName(0), L"S");
}

TEST(TDSongTags, ImportedFile)
{
    struct Row {
        const wchar_t* path;
        uint8_t type;
        bool tagsRead;
    };
    // The extension sets the type, whatever its case, and "kar" counts as MIDI. A path without an
    // extension becomes a style, and its tags are not read.
    const Row rows[] = {{L"C:\\Ballad.kar", kSongMidi, true},
                        {L"C:\\B.Mp3", kSongMp3, true},
                        {L"C:\\B.sty", kSongStyle, true},
                        {L"C:\\Ballad", kSongStyle, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path, row.path + std::wcslen(row.path)));
        FakeTagReader reader;
        SingleTDSongStorage entry(row.path, &reader, nullptr);
        EXPECT_EQ(entry.GetType(), row.type);
        // The reader's title is empty, so the default name stays; the file name is not used in its
        // place.
        EXPECT_EQ(entry.GetName(0), L"New Song");
        EXPECT_EQ(reader.calls > 0, row.tagsRead);
        // A style keeps no resource path, even when it was imported from one.
        EXPECT_EQ(entry.GetResourcePath(), row.type == kSongStyle ? L"" : row.path);
    }
}

TEST(TDSongCommonType, Selections)
{
    auto make = [](uint8_t type) {
        // The entries are shared pointers because GetCommonSongType takes a vector of them.
        return std::make_shared<SingleTDSongStorage>(L"S", type, nullptr);
    };
    struct Row {
        const char* name;
        std::vector<uint8_t> types;
        int result;
    };
    // The same type throughout gives that type, a mixture gives -1, and a mixture with a style in
    // it -2, wherever the style stands. A leading empty entry settles the result as 0 whatever
    // follows, while one after a song counts as a mixture.
    const Row rows[] = {
        {"empty", {}, 0},
        {"all midi", {1, 1}, 1},
        {"midi and mp3", {1, 2}, -1},
        {"midi and style", {1, 3}, -2},
        {"mixed songs then style", {2, 1, 3}, -2},
        {"style then song", {3, 3, 2}, -2},
        {"all styles", {3, 3}, 3},
        {"first none stays none", {0, 3, 1}, 0},
        {"song then none", {1, 0}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::shared_ptr<SingleTDSongStorage>> entries;
        for (uint8_t t : row.types) entries.push_back(make(t));
        EXPECT_EQ(SingleTDSongStorage::GetCommonSongType(entries), row.result);
    }
}

TEST(TDSongExport, TextAndSylk)
{
    FakeCodecs codecs{3};
    auto product = EntryProduct(3, "Q7M3C");
    SingleTDSongStorage entry(L"Song", kSongMidi, FirstBank(product));
    entry.SetGenre(L"Pop");
    entry.SetArtist(L"Al");
    entry.SetTempo(96);
    entry.SetMeter(3, 2);
    ASSERT_TRUE(entry.SetMasterTranspose(5));

    std::wostringstream header;
    entry.WriteExportHeader(kExportText, 1, header);
    // The rule is as wide as a table row: the 105 characters checked below are 103 plus the line
    // end.
    const std::wstring dashes(103, L'-');
    EXPECT_EQ(header.str(),
              dashes +
                  L"\r\n| Num. |     Song Title     |        Genre         |        Artist   "
                  L"     |Tempo| Meter |  Key  | MTr.|\r\n" +
                  dashes + L"\r\n");
    const std::wstring row = Export(entry, kExportText);
    EXPECT_EQ(
        row,
        L"|   -- | Song               | Pop                  | Al                   |  96 | 3/4   "
        L"| Cmaj  |  +5 |\r\n");
    EXPECT_EQ(row.size(), 105u);

    // X is the column and Y the row. Numbers stand bare and texts in quotes, so the missing
    // selection number is the text "--", and the transpose is 5 without the plus sign that the
    // text table shows.
    EXPECT_EQ(Export(entry, kExportSylk),
              L"C;X1;Y3;K\"--\"\r\nC;X2;Y3;K\"Song\"\r\nC;X3;Y3;K\"Pop\"\r\nC;X4;Y3;K\"Al\"\r\n"
              L"C;X5;Y3;K96\r\nC;X6;Y3;K\"3/4\"\r\nC;X7;Y3;K\"Cmaj\"\r\nC;X8;Y3;K5\r\n");
    entry.SetSelectionNumber(7);
    ASSERT_TRUE(entry.SetMasterTranspose(-3));
    const std::wstring sylk = Export(entry, kExportSylk);
    // With a number set, the first cell changes from a quoted text to a bare number.
    EXPECT_EQ(sylk.substr(0, sylk.find(L"\r\n")), L"C;X1;Y3;K7");
    EXPECT_NE(sylk.find(L"C;X8;Y3;K-3\r\n"), std::wstring::npos);
    EXPECT_NE(Export(entry, kExportText).find(L"|  -3 |"), std::wstring::npos);
    // 2 matches neither format, and such a value writes nothing at all.
    EXPECT_EQ(Export(entry, static_cast<EExportFormat>(2)), L"");

    std::wostringstream sylkHeader;
    entry.WriteExportHeader(kExportSylk, 1, sylkHeader);
    // The width records follow the last heading cell: "F;W1 1 5" makes columns 1 through 1 five
    // characters wide.
    EXPECT_NE(sylkHeader.str().find(L"C;X8;Y1;K\"MasterTranspose\"\r\nF;W1 1 5\r\n"),
              std::wstring::npos);
    EXPECT_NE(sylkHeader.str().find(L"F;W8 8 5\r\n"), std::wstring::npos);
    std::wostringstream footer;
    entry.WriteExportFooter(kExportSylk, 1, footer);
    EXPECT_EQ(footer.str(), L"");
}
