#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "songdb/support/EntryTestSupport.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDSongStorage.h"

using namespace Lumora::Ordivo;
using namespace entrytest;

namespace {

// Sub-chunk with its 8-byte header.
Bytes Sub(uint8_t number, uint8_t unit, uint8_t release, const Bytes& data)
{
    Bytes out = {number, unit, release, 0x08};
    const uint32_t n = static_cast<uint32_t>(data.size());
    out.push_back(static_cast<uint8_t>(n >> 24));
    out.push_back(static_cast<uint8_t>(n >> 16));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes CP(const std::string& text)
{
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

Bytes U16(const std::string& text)
{
    Bytes out;
    for (char c : text) {
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(c));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::unique_ptr<SingleTDSongStorage> ReadEntry(uint8_t release, const Bytes& data)
{
    const uint8_t id[4] = {8, 0, release, 0x10};
    auto item = MakeItem(id, data, kKindTuneDeckEntry, 1, 2, L"Read");
    return SingleTDSongStorage::CreateFromItem(*item);
}

// A MIDI entry with every field set, for a target of the given release.
std::unique_ptr<SingleTDSongStorage> FullMidiEntry(CBank* bank)
{
    auto entry = std::make_unique<SingleTDSongStorage>(L"Song", kSongMidi, bank);
    entry->SetGenre(L"Pop");
    entry->SetArtist(L"Al");
    entry->SetTempo(200);
    entry->SetKey(SKeySignature{1, 1});  // E minor
    entry->SetMeter(6, 3);               // 6/8
    entry->SetResourceFile(L"[MYSTICK]\\SONGS\\A.MID");
    entry->SetTxtFile(L"C:\\T\\B.TXT");
    entry->SetSelectionNumber(12);
    entry->SetMemory(2);
    entry->SetSynchroStart(1);
    entry->SetHarmonyTrack(5);
    return entry;
}

}  // namespace

// Key codes, both ways: the worked examples and the spelling table.
TEST(TDSongChunkCodes, KeyCodes)
{
    struct Row {
        const char* name;
        bool set;
        int8_t accidentals;
        int32_t mode;
        uint8_t code;
        int8_t readAccidentals;  // as read back
    };
    const Row rows[] = {
        {"unset", false, 0, 0, 0x00, 0},
        {"C major", true, 0, 0, 0x14, 0},
        {"E minor", true, 1, 1, 0x28, 1},
        {"A minor", true, 0, 1, 0x21, 0},
        {"7 flats major is B", true, -7, 0, 0x13, 5},
        {"7 sharps major is Db", true, 7, 0, 0x15, -5},
        {"1 flat major (F)", true, -1, 0, 0x19, -1},
        {"3 flats minor (C minor)", true, -3, 1, 0x24, -3},
        {"6 flats minor (Eb minor)", true, -6, 1, 0x27, -6},
        {"-8 from a MIDI byte floors to E", true, -8, 0, 0x18, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SKeySignature key{row.accidentals, row.mode};
        EXPECT_EQ(EncodeKeyCode(row.set, key), row.code);
        SKeySignature back;
        EXPECT_EQ(DecodeKeyCode(row.code, back), row.set);
        if (row.set) {
            EXPECT_EQ(back.accidentals, row.readAccidentals);
            EXPECT_EQ(back.mode, row.mode);
        }
    }
    SKeySignature out;
    for (uint8_t bad : {0x10, 0x1D, 0x31, 0x0F, 0x2F, 0xFF})
        EXPECT_FALSE(DecodeKeyCode(bad, out)) << int(bad);
}

TEST(TDSongChunkCodes, MeterCodes)
{
    struct Row {
        const char* name;
        bool set;
        uint8_t numerator;
        uint8_t denominatorCode;
        uint8_t code;
    };
    // clang-format off
    const Row rows[] = {
        {"unset", false, 4, 2, 0xFF},     {"4/4", true, 4, 2, 0x23},
        {"6/8", true, 6, 3, 0x35},        {"16/16", true, 16, 4, 0x4F},
        {"4/2 cannot be stored", true, 4, 1, 0xFF},
        {"1/32 cannot be stored", true, 1, 5, 0xFF},
        {"numerator 0", true, 0, 2, 0xFF},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EncodeMeterCode(row.set, row.numerator, row.denominatorCode), row.code);
        uint8_t n = 0;
        uint8_t d = 0;
        const bool decoded = DecodeMeterCode(row.code, n, d);
        EXPECT_EQ(decoded, row.code != 0xFF);
        if (decoded) {
            EXPECT_EQ(n, row.numerator);
            EXPECT_EQ(d, row.denominatorCode);
        }
    }
    uint8_t n = 0;
    uint8_t d = 0;
    EXPECT_FALSE(DecodeMeterCode(0x1F, n, d));
    EXPECT_FALSE(DecodeMeterCode(0x50, n, d));
}

// The whole chunk, byte by byte, for each release: sub-chunk 4 only at
// release 0, sub-chunk 7 from release 3, the label in angle brackets with
// unit byte 1, the drive with unit byte 0.
TEST(TDSongChunkWrite, ByteExactPerRelease)
{
    const Bytes common = Cat({{0x01},
                              CP("Pop"),
                              CP("Al"),
                              {200, 0x28, 0x35, 0x00},
                              {0, 0, 0, 0, 0, 0, 0},
                              U16("Pop"),
                              U16("Al")});
    const std::string resource = "<MYSTICK>\\SONGS\\A.MID";
    const std::string txt = "C:\\T\\B.TXT";
    for (int release = 0; release <= 3; ++release) {
        SCOPED_TRACE(release);
        auto product = EntryProduct(release);
        auto entry = FullMidiEntry(FirstBank(product));
        ASSERT_TRUE(entry->SetMasterTranspose(0));
        Bytes expected = Cat({Sub(0, 0, 2, common), Sub(1, 1, 0, CP(resource)),
                              Sub(2, 0, 0, CP(txt)), Sub(3, 0, 0, {0, 0, 0, 12, 2, 1, 0})});
        if (release == 0) expected = Cat({expected, Sub(4, 0, 0, {5})});
        expected = Cat({expected, Sub(5, 1, 0, U16(resource)), Sub(6, 0, 0, U16(txt))});
        if (release == 3) expected = Cat({expected, Sub(7, 0, 0, {0x00, 200})});

        const Written w = WriteOne(*entry, 0);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.id[0], 8);
        EXPECT_EQ(w.id[1], 0);
        EXPECT_EQ(w.id[2], release);
        EXPECT_EQ(w.id[3], 0x10);
        EXPECT_EQ(w.data, expected);
    }
}

TEST(TDSongChunkWrite, StyleHasNoResourcePathSubChunks)
{
    auto product = EntryProduct(2);
    SingleTDSongStorage entry(L"Style", kSongStyle, FirstBank(product));
    const Written w = WriteOne(entry, 0);
    ASSERT_TRUE(w.ok);
    const Bytes expected =
        Cat({Sub(0, 0, 2, Cat({{3, 0, 0, 120, 0, 0xFF, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}})),
             Sub(2, 0, 0, {0}), Sub(3, 0, 0, {0, 0, 0, 0, 0, 0, 0}), Sub(6, 0, 0, {0, 0})});
    EXPECT_EQ(w.data, expected);
}

TEST(TDSongChunkWrite, WideTempoOnlyInSubChunk7)
{
    auto release2 = EntryProduct(2);
    auto release3 = EntryProduct(3);
    SingleTDSongStorage old(L"S", kSongMidi, FirstBank(release2));
    old.SetTempo(280);
    EXPECT_EQ(old.GetTempo(), 0) << "280 is refused below release 3";

    SingleTDSongStorage entry(L"S", kSongMidi, FirstBank(release3));
    entry.SetTempo(280);
    EXPECT_EQ(entry.GetTempo(), 280);
    const Written w = WriteOne(entry, 0);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.data[8 + 3], 250) << "the tempo byte of sub-chunk 0";
    const Bytes tail(w.data.end() - 10, w.data.end());
    EXPECT_EQ(tail, Sub(7, 0, 0, {0x01, 0x18}));

    auto back = ReadEntry(3, w.data);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTempo(), 280);
}

TEST(TDSongChunkWrite, RefusedForOtherTargets)
{
    auto product = ProductTest::ProductWithVersion(
        "<CHUNK><TDSONG version='1' release='0'/></CHUNK><BANK name='B'/>");
    SingleTDSongStorage entry(L"S", kSongMidi, FirstBank(product));
    const Written w = WriteOne(entry, 0);
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.data.empty());
    EXPECT_FALSE(w.message.empty());
    EXPECT_FALSE(WriteOne(entry, 1).ok) << "the performance follows its entry";

    auto release4 = EntryProduct(4);
    SingleTDSongStorage late(L"S", kSongMidi, FirstBank(release4));
    EXPECT_FALSE(WriteOne(late, 0).ok);
}

// Write, read, write again: identical for every type and release.
TEST(TDSongChunkRoundTrip, EveryTypeAndRelease)
{
    for (int release = 0; release <= 3; ++release) {
        auto product = EntryProduct(release);
        for (uint8_t type = 0; type <= 3; ++type) {
            SCOPED_TRACE("release " + std::to_string(release) + " type " + std::to_string(type));
            SingleTDSongStorage entry(L"Name", type, FirstBank(product));
            entry.SetGenre(L"Genre \u20AC\u0100");  // a character code page 1252 lacks
            entry.SetArtist(L"Artist");
            entry.SetTempo(release == 3 ? 299 : 99);
            entry.SetKey(SKeySignature{-3, 0});
            entry.SetMeter(7, 4);
            entry.SetResourceFile(L"[USB]\\A\\B.MP3");
            entry.SetTxtFile(L"[LYR]\\T.TXT");
            entry.SetSelectionNumber(9999);
            entry.SetMemory(1);
            entry.SetSynchroStart(2);
            entry.SetSynchroStop(1);
            entry.SetHarmonyTrack(34);
            const Written first = WriteOne(entry, 0);
            ASSERT_TRUE(first.ok);
            auto back = ReadEntry(static_cast<uint8_t>(release), first.data);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetType(), type);
            EXPECT_EQ(back->GetGenre(), L"Genre \u20AC\u0100");
            EXPECT_EQ(back->GetKeyText(), L"Ebmaj");
            EXPECT_EQ(back->GetMeterText(), L"7/16");
            EXPECT_EQ(back->GetTxtPath(), L"[LYR]\\T.TXT");
            EXPECT_EQ(back->GetTxtUnitByte(), 1);
            EXPECT_EQ(back->GetHarmonyTrack(), release == 0 ? 34 : 0);
            const Written second = WriteOne(*back, 0);
            ASSERT_TRUE(second.ok);
            EXPECT_EQ(second.data, first.data);
        }
    }
}

TEST(TDSongChunkRead, LabelPathAndUnits)
{
    auto product = EntryProduct(0);
    auto entry = FullMidiEntry(FirstBank(product));
    const Written w = WriteOne(*entry, 0);
    auto back = ReadEntry(0, w.data);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetResourcePath(), L"[MYSTICK]\\SONGS\\A.MID");
    EXPECT_EQ(back->GetResourceUnitByte(), 1);
    EXPECT_EQ(back->GetTxtUnitByte(), 0);
    EXPECT_EQ(back->GetKeyText(), L"Emin");
    EXPECT_EQ(back->GetMeterText(), L"6/8");
    EXPECT_EQ(back->GetSelectionNumber(), 12u);
    EXPECT_EQ(back->GetHarmonyTrackText(), L"seq. track 4");
    EXPECT_EQ(back->GetName(0), L"Read");
    EXPECT_EQ(back->GetPerformance(), nullptr);
}

// The code page 1252 form leaves out what it lacks; the 16-bit form that
// follows gives the whole path back.
TEST(TDSongChunkRead, WidePathReplacesNarrowOne)
{
    auto product = EntryProduct(1);
    SingleTDSongStorage entry(L"S", kSongMidi, FirstBank(product));
    entry.SetResourceFile(L"C:\\\u0100\u0101\\A.MID");
    const Written w = WriteOne(entry, 0);
    const Bytes narrow = Sub(1, 0, 0, CP("C:\\\\A.MID"));
    EXPECT_NE(std::search(w.data.begin(), w.data.end(), narrow.begin(), narrow.end()),
              w.data.end());
    auto back = ReadEntry(1, w.data);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetResourcePath(), L"C:\\\u0100\u0101\\A.MID");
}

// A path already read from its 16-bit form is not replaced by a code page
// 1252 form that comes later in the file (which may lack characters).
TEST(TDSongChunkRead, NarrowPathAfterWideOneIsSkipped)
{
    const Bytes wide = {0, 'C', 0, ':', 0, '\\', 0x01, 0x00, 0, '\\', 0, 'A', 0, 0};
    const Bytes data = Cat({Sub(0, 0, 2, {1, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                            Sub(5, 0, 0, wide), Sub(1, 0, 0, CP("C:\\\\A")), Sub(6, 0, 0, wide),
                            Sub(2, 0, 0, CP("C:\\\\A"))});
    auto entry = ReadEntry(2, data);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetResourcePath(), L"C:\\\u0100\\A");
    EXPECT_EQ(entry->GetTxtPath(), L"C:\\\u0100\\A");
}

// A linked path whose unit is neither a drive nor a volume label (as
// another program or a damaged file may leave it) is kept as read: the
// entry is written back byte for byte, with the unit bytes of its
// sub-chunks, also through a copy. A path set afterwards replaces it.
TEST(TDSongChunkRoundTrip, PathWithoutKnownUnitIsKeptAsRead)
{
    struct Row {
        const char* name;
        std::string path;     // chunk form
        std::wstring memory;  // as the entry holds it
        uint8_t unit;
    };
    const Row rows[] = {
        {"a word before the first separator", "_STICK_\\SONGS\\A.MID", L"_STICK_\\SONGS\\A.MID", 1},
        {"no unit", "\\SONGS\\A.MID", L"\\SONGS\\A.MID", 0},
        {"no separator", "A.MID", L"A.MID", 0},
        {"label not closed", "<STICK\\A.MID", L"[STICK\\A.MID", 1},
        {"label with a colon", "<C:X>\\A.MID", L"[C:X]\\A.MID", 1},
        {"drive and label", "C:<X>\\A.MID", L"C:<X>\\A.MID", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes common = Cat({{0x01},
                                  CP("Pop"),
                                  CP("Al"),
                                  {120, 0x14, 0x35, 0x00},
                                  {1, 2, 3, 4, 5, 6, 7},
                                  U16("Pop"),
                                  U16("Al")});
        const Bytes data =
            Cat({Sub(0, 0, 2, common), Sub(1, row.unit, 0, CP(row.path)),
                 Sub(2, row.unit, 0, CP(row.path)), Sub(3, 0, 0, {0, 0, 0, 12, 2, 1, 0}),
                 Sub(5, row.unit, 0, U16(row.path)), Sub(6, row.unit, 0, U16(row.path))});
        auto entry = ReadEntry(2, data);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetResourcePath(), row.memory);
        EXPECT_EQ(entry->GetTxtPath(), row.memory);
        EXPECT_EQ(entry->GetResourceUnitByte(), row.unit);
        const Written written = WriteOne(*entry, 0);
        ASSERT_TRUE(written.ok);
        EXPECT_EQ(written.data, data);
        std::unique_ptr<SingleResourceStorage> copy(entry->Clone());
        EXPECT_EQ(WriteOne(*copy, 0).data, data);

        // The same path set again changes nothing; a path with a known unit
        // replaces it and is written in the ordinary form.
        entry->ClearModified();
        entry->SetResourceFile(row.memory);
        EXPECT_FALSE(entry->IsModified());
        entry->SetResourceFile(L"[MYSTICK]\\A.MID");
        entry->SetTxtFile(L"D:\\T.TXT");
        const Written replaced = WriteOne(*entry, 0);
        const Bytes label = Sub(5, 1, 0, U16("<MYSTICK>\\A.MID"));
        EXPECT_NE(
            std::search(replaced.data.begin(), replaced.data.end(), label.begin(), label.end()),
            replaced.data.end());
        const Bytes drive = Sub(6, 0, 0, U16("D:\\T.TXT"));
        EXPECT_NE(
            std::search(replaced.data.begin(), replaced.data.end(), drive.begin(), drive.end()),
            replaced.data.end());

        // A link cleared leaves no unit behind: the entry is written as one
        // that never had a link, and reads back as it was written.
        entry->SetResourceFile(L"");
        entry->SetTxtFile(L"");
        EXPECT_EQ(entry->GetResourceUnitByte(), 0);
        const Written cleared = WriteOne(*entry, 0);
        ASSERT_TRUE(cleared.ok);
        for (const Bytes& none : {Sub(5, 0, 0, U16("")), Sub(6, 0, 0, U16(""))})
            EXPECT_NE(
                std::search(cleared.data.begin(), cleared.data.end(), none.begin(), none.end()),
                cleared.data.end());
        auto back = ReadEntry(2, cleared.data);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(WriteOne(*back, 0).data, cleared.data);
    }
}

TEST(TDSongChunkRead, ReleaseOneWrittenForReleaseZeroGetsHarmonyZero)
{
    auto release1 = EntryProduct(1);
    auto entry = FullMidiEntry(FirstBank(release1));
    auto back = ReadEntry(1, WriteOne(*entry, 0).data);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHarmonyTrack(), 0);
    auto release0 = EntryProduct(0);
    back->SetTargetBank(FirstBank(release0));
    const Written w = WriteOne(*back, 0);
    const Bytes harmony = Sub(4, 0, 0, {0});
    EXPECT_NE(std::search(w.data.begin(), w.data.end(), harmony.begin(), harmony.end()),
              w.data.end());
}

// Tempo and transpose from a file are taken only when valid; key and meter
// codes that cannot be read clear the field.
TEST(TDSongChunkRead, ValuesOutOfRange)
{
    struct Row {
        const char* name;
        uint8_t tempoByte;
        uint8_t transposeByte;
        Bytes tempoWide;  // sub-chunk 7, when not empty
        int tempo;
        int transpose;
    };
    const Row rows[] = {
        {"valid", 120, 0xF5, {}, 120, -11},
        {"tempo 0", 0, 11, {}, 0, 11},
        {"tempo 29, transpose 12", 29, 12, {}, 0, 0},
        {"tempo 251 is valid at 300", 251, 0xF4, {}, 251, 0},
        {"wide tempo 300", 120, 0, {0x01, 0x2C}, 300, 0},
        {"wide tempo 301", 120, 0, {0x01, 0x2D}, 120, 0},
        {"wide tempo 0xFFFF", 120, 0, {0xFF, 0xFF}, 120, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes data = Sub(
            0, 0, 0, {1, 0, 0, row.tempoByte, 0x77, 0x11, row.transposeByte, 1, 2, 3, 4, 5, 6, 7});
        if (!row.tempoWide.empty()) data = Cat({data, Sub(7, 0, 0, row.tempoWide)});
        auto entry = ReadEntry(3, data);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetTempo(), row.tempo);
        EXPECT_EQ(entry->GetMasterTranspose(), row.transpose);
        EXPECT_EQ(entry->GetKeyText(), L"-----");
        EXPECT_EQ(entry->GetMeterText(), L"---");
        const Bytes opaque(entry->GetOpaqueBytes(), entry->GetOpaqueBytes() + 7);
        EXPECT_EQ(opaque, (Bytes{1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(TDSongChunkRead, RefusedAndDamagedChunks)
{
    struct Row {
        const char* name;
        uint8_t version;
        uint8_t release;
        Bytes data;
        bool entry;
    };
    const Row rows[] = {
        {"version 1", 1, 0, {}, false},
        {"release 4", 0, 4, {}, false},
        {"empty", 0, 0, {}, true},
        {"sub-chunk claiming too much", 0, 0, {0, 0, 2, 8, 0, 0, 1, 0, 1}, true},
        {"short common sub-chunk", 0, 2, Sub(0, 0, 2, {2, 'X'}), true},
        {"unknown sub-chunk", 0, 0, Sub(9, 0, 0, {1, 2}), true},
        {"odd 16-bit text", 0, 0, Sub(6, 0, 0, {0, 'C', 0}), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const uint8_t id[4] = {8, row.version, row.release, 0x10};
        auto item = MakeItem(id, row.data, kKindTuneDeckEntry);
        auto entry = SingleTDSongStorage::CreateFromItem(*item);
        EXPECT_EQ(entry != nullptr, row.entry);
    }
    ChunkedFileReaderItem noChunk;
    EXPECT_EQ(SingleTDSongStorage::CreateFromItem(noChunk), nullptr);
}

// A read entry is as the constructor from an item leaves it, then filled;
// it carries the mark of what the setters changed until the caller clears.
TEST(TDSongChunkRead, EntryFromItemDefaults)
{
    const uint8_t id[4] = {8, 0, 2, 0x10};
    auto item = MakeItem(id, {}, kKindTuneDeckEntry, 3, 4, L"Empty");
    SingleTDSongStorage entry(*item);
    EXPECT_FALSE(entry.IsModified());
    EXPECT_EQ(entry.GetTypeText(), L"none");
    EXPECT_EQ(entry.GetSelNrText(), L"--");
    EXPECT_EQ(entry.GetMemoryText(), L"unchanged");
    EXPECT_EQ(entry.GetMeterText(), L"---");
    EXPECT_EQ(entry.GetItemCount(), 1);
    EXPECT_EQ(entry.GetBank(0), 3);
    EXPECT_EQ(entry.GetTargetRelease(0), 2);
    SMeter meter;
    EXPECT_FALSE(entry.GetMeter(meter));
}
