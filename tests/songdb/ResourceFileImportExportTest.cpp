// The importer and the exporter of chunked resource files: groups by bank
// and file names, error lines, compression, the two passes with performance
// attachment (bank + 32 modulo 256), file and key order, PCM information
// merging, lists, what an import drops, and the link resolver.
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ResourceLink.h"
#include "songdb/BlackBoxStorage.h"
#include "songdb/ProductVersion.h"
#include "songdb/SinglePCMStorage.h"
#include "songdb/SingleStylePerfStorage.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/SongDbReset.h"
#include "songdb/TDSongsStore.h"
#include "tests/songdb/support/EntryTestSupport.h"
#include "tests/songdb/support/TempFolder.h"

namespace {

using namespace Lumora::Ordivo;
using Bytes = std::vector<uint8_t>;
using Storage = std::shared_ptr<SingleResourceStorage>;

// An opaque storage as read from a file: identity header and chunk.
std::shared_ptr<BlackBoxStorage> Opaque(uint8_t kind, std::initializer_list<uint8_t> id,
                                        uint8_t bank, uint8_t position, const std::wstring& name,
                                        Bytes data = {1, 2, 3, 4})
{
    const std::vector<uint8_t> idBytes(id);
    auto item = entrytest::MakeItem(idBytes.data(), data, kind, bank, position, name);
    item->header.SetVersion(1, 0);
    return std::shared_ptr<BlackBoxStorage>(BlackBoxStorage::CreateBlackBoxStorage(*item));
}

// An opaque storage whose item its storage refuses.
class RefusingStorage : public SingleResourceStorage {
public:
    explicit RefusingStorage(const ChunkedFileReaderItem& item) : SingleResourceStorage(item, true)
    {}
    RefusingStorage* Clone() const override { return new RefusingStorage(*this); }
    bool WriteItem(CChunk&, int, std::wstring& message) override
    {
        message = L"refused";
        return false;
    }
};

// The memory image of the storages, in one group.
Bytes Image(const std::vector<Storage>& storages, const CProductVersion* target = nullptr,
            bool compress = false)
{
    ResourceFileExporter exporter(target);
    exporter.SetCompression(compress);
    for (const Storage& s : storages) exporter.Add(s, true);
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    EXPECT_TRUE(exporter.WriteGroupToMemory(0, data, size))
        << std::string(exporter.GetErrors().begin(), exporter.GetErrors().end());
    return Bytes(data.get(), data.get() + size);
}

// Offset of each child of the root after the tag and Index chunks: the
// items, then the seek table.
std::vector<size_t> ItemOffsets(const Bytes& image)
{
    std::vector<size_t> items;
    for (size_t at = 8, child = 0; at + 8 <= image.size(); ++child) {
        if (child >= 2) items.push_back(at);
        at += 8 + ((size_t(image[at + 4]) << 24) | (size_t(image[at + 5]) << 16) |
                   (size_t(image[at + 6]) << 8) | image[at + 7]);
    }
    return items;
}

// kind:bank:position of each storage.
std::vector<std::string> Keys(const ResourceFileImporter& importer)
{
    std::vector<std::string> out;
    for (const Storage& s : importer.GetStorages())
        out.push_back(std::to_string(s->GetKind(0)) + ":" + std::to_string(s->GetBank(0)) + ":" +
                      std::to_string(s->GetPosition(0)));
    return out;
}

class ImportExportTest : public ::testing::Test {
protected:
    ImportExportTest()
        : codecs({3}), product(entrytest::EntryProduct(3, "Q7M3C")),
          bank(entrytest::FirstBank(product)), version(bank->GetOwner())
    {}
    void TearDown() override { SongDbResetForTest(); }

    std::shared_ptr<SingleTDSongStorage> Entry(const std::wstring& name, uint8_t entryBank,
                                               uint8_t position)
    {
        auto entry = std::make_shared<SingleTDSongStorage>(name, kSongStyle, bank);
        EXPECT_TRUE(entry->SetBank(entryBank));
        EXPECT_TRUE(entry->SetPosition(position));
        return entry;
    }

    entrytest::FakeCodecs codecs;
    std::unique_ptr<CProduct> product;
    CBank* bank;
    CProductVersion* version;
};

// ---- exporter ----------------------------------------------------------------------

TEST_F(ImportExportTest, ExporterGroupsByBankAndNamesFiles)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> banks;
        std::vector<bool> keep;
        std::wstring extension;
        std::map<std::string, std::vector<uint8_t>> files;  // name: banks of its items
    };
    // clang-format off
    const Row rows[] = {
        {"banks 0 0 1 1 1", {0, 0, 1, 1, 1}, {}, L"TDD", {{"BANK01.TDD", {0, 0}}, {"BANK02.TDD", {1, 1, 1}}}},
        {"files numbered by place, not bank", {0, 2}, {}, L".TDD", {{"BANK01.TDD", {0}}, {"BANK02.TDD", {2}}}},
        {"kept in the current group", {0, 3, 1}, {false, true, false}, L"TDD",
         {{"BANK01.TDD", {0, 3}}, {"BANK02.TDD", {1}}}},
        {"a bank coming back opens a group", {4, 5, 4}, {}, L"tdd",
         {{"BANK01.tdd", {4}}, {"BANK02.tdd", {5}}, {"BANK03.tdd", {4}}}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        filetest::TempFolder folder("export");
        ResourceFileExporter exporter(version, std::wstring(folder.Path().wstring()), L"BANK",
                                      row.extension, true);
        for (size_t i = 0; i < row.banks.size(); ++i)
            exporter.Add(
                Opaque(20, {30, 0, 0, 0x10}, row.banks[i], uint8_t(i), L"R" + std::to_wstring(i)),
                i < row.keep.size() && row.keep[i]);
        EXPECT_EQ(exporter.GetItemCount(), row.banks.size());
        EXPECT_EQ(exporter.Write(), int(row.files.size()));
        EXPECT_EQ(exporter.GetErrors(), L"");
        std::map<std::string, std::vector<uint8_t>> found;
        for (const auto& file : std::filesystem::directory_iterator(folder.Path())) {
            ChunkedFileReader reader(file.path().wstring());
            ASSERT_TRUE(reader.IsOpen());
            std::vector<uint8_t>& banks = found[file.path().filename().string()];
            while (auto item = reader.NextItem()) banks.push_back(item->header.key.bank);
        }
        EXPECT_EQ(found, row.files);
    }
}

TEST_F(ImportExportTest, ExporterWithoutStoragesWritesNothing)
{
    filetest::TempFolder folder("export");
    ResourceFileExporter lists(version, folder.Path().wstring(), L"LISTDB", L"TDL", false);
    lists.Add(nullptr);
    EXPECT_EQ(lists.Write(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 7;
    EXPECT_FALSE(lists.WriteGroupToMemory(0, data, size));
    EXPECT_EQ(size, 0u);

    // One file without split: base name and extension.
    lists.Add(Opaque(20, {30, 0, 0, 0x10}, 9, 9, L"L"));
    EXPECT_EQ(lists.Write(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "LISTDB.TDL"));
    EXPECT_EQ(lists.GetExtension(), L".TDL");
}

TEST_F(ImportExportTest, ExporterErrorLinesNameTheGroupByPlace)
{
    filetest::TempFolder folder("export");
    ResourceFileExporter exporter(version, folder.Path().wstring(), L"BANK", L"TDD", true);
    exporter.Add(Opaque(20, {30, 0, 0, 0x10}, 7, 0, L"Good"));
    const uint8_t id[4] = {30, 0, 0, 0x10};
    auto badItem = entrytest::MakeItem(id, {1}, 20, 9, 0, L"Bad");
    badItem->header.SetVersion(1, 0);
    auto refusing = std::make_shared<RefusingStorage>(*badItem);
    exporter.Add(refusing);
    exporter.Add(Opaque(20, {30, 0, 0, 0x10}, 9, 1, L"Fine"));
    // The second file is not written: its refused item is named, and no
    // system reason goes with it.
    EXPECT_EQ(exporter.Write(), 1);
    EXPECT_EQ(exporter.GetWriteError(), 0);
    EXPECT_EQ(exporter.GetErrors(),
              L"Bank n. 1: Error creating chunk n. 0 for resource n. 0 (<unknown>'Bad'): "
              L"refused\nBank n. 1: Nothing written: 1 item refused; the file on disk "
              L"is unchanged\n");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "BANK01.TDD"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "BANK02.TDD"));
    // Left out on the caller's word, the rest of the group is written.
    exporter.SetLeaveOutRefused(true);
    EXPECT_EQ(exporter.Write(), 2);

    // Files the system refuses keep its reason for the caller, until the
    // next write.
    ResourceFileExporter nowhere(version, (folder.Path() / "missing").wstring(), L"BANK", L"TDD",
                                 true);
    nowhere.Add(Opaque(20, {30, 0, 0, 0x10}, 7, 0, L"Good"));
    nowhere.Add(Opaque(20, {30, 0, 0, 0x10}, 9, 1, L"Fine"));
    EXPECT_EQ(nowhere.Write(), 0);
    EXPECT_EQ(nowhere.GetWriteError(), ENOENT);
    std::filesystem::create_directory(folder.Path() / "missing");
    EXPECT_EQ(nowhere.Write(), 2);
    EXPECT_EQ(nowhere.GetWriteError(), 0);
    ResourceFileImporter written((folder.Path() / "BANK02.TDD").wstring(), true);
    EXPECT_EQ(written.Import(), 1);
    EXPECT_EQ(Keys(written), std::vector<std::string>{"20:9:1"});

    // Without a split write, lines carry the bank that opened the group.
    ResourceFileExporter memory(nullptr);
    memory.Add(refusing);
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    EXPECT_FALSE(memory.WriteGroupToMemory(0, data, size));
    EXPECT_EQ(memory.GetErrors().rfind(L"Bank n. 9: Error creating chunk", 0), 0u);
}

TEST_F(ImportExportTest, MemoryExporterCompression)
{
    const Bytes repetitive(4000, 0x55);
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compression on" : "compression off");
        ChunkedFileReader reader;
        const Bytes image =
            Image({Opaque(20, {30, 0, 0, 0x10}, 0, 0, L"R", repetitive)}, nullptr, compress);
        ASSERT_TRUE(reader.Open(image.data(), uint32_t(image.size())));
        auto item = reader.NextItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->blockVersion != 0, compress);
        if (compress) {
            EXPECT_EQ(item->blockVersion, 3);
            EXPECT_EQ(item->blockMethod, 1);
            EXPECT_LT(image.size(), repetitive.size());
        }
    }
}

// ---- importer ----------------------------------------------------------------------

TEST_F(ImportExportTest, EntriesGetTheirPerformances)
{
    auto a = Entry(L"A", 0, 0);
    auto b = Entry(L"B", 0, 1);
    // Its performance lies in bank 6 (230 + 32, modulo 256).
    auto high = Entry(L"High", 230, 5);
    const std::vector<Storage> storages = {
        a, b, high,
        // A performance whose entry is missing, and one of a bank below 32.
        Opaque(7, {9, 2, 0, 0x10}, 40, 9, L"Orphan"), Opaque(7, {9, 2, 0, 0x10}, 3, 3, L"Low"),
        Opaque(3, {1, 0, 0, 0x10}, 0, 0, L"Global")};
    const Bytes image = Image(storages, version);

    ResourceFileImporter importer(false);
    importer.EnableKind(kKindTuneDeckEntry);
    EXPECT_TRUE(importer.IsKindEnabled(kKindStylePerformance));
    EXPECT_FALSE(importer.IsKindEnabled(kKindGlobal));
    EXPECT_FALSE(importer.IsKindEnabled(40));
    importer.SetTargetVersion(version);
    EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 3);
    EXPECT_EQ(Keys(importer), (std::vector<std::string>{"11:0:0", "11:0:1", "11:230:5"}));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(i));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->GetPerformance(), nullptr);
        EXPECT_EQ(entry->GetPerformance()->GetGeneration(), 3);
        EXPECT_FALSE(entry->IsMarked());
        EXPECT_FALSE(entry->IsModified());
    }
    EXPECT_EQ(importer.GetStorage(3), nullptr);
    // The item of a kind not enabled is listed too: a caller that writes the
    // file again from the entries would lose it.
    ASSERT_EQ(importer.GetDropped().size(), 3u);
    EXPECT_EQ(importer.GetDropped()[0],
              L"Item 'Global' (kind 3, bank 0, position 0): of a kind not read from this file");
    EXPECT_NE(importer.GetDropped()[1].find(L"'Orphan'"), std::wstring::npos);
    EXPECT_NE(importer.GetDropped()[2].find(L"'Low'"), std::wstring::npos);
    // The kinds are as they were before the import.
    EXPECT_TRUE(importer.IsKindEnabled(kKindTuneDeckEntry));
    EXPECT_TRUE(importer.IsKindEnabled(kKindStylePerformance));
}

// An item whose flags byte marks it as not valid (0x80 or 0x01) yields no
// storage; it is listed, as a file written again from what was taken lacks
// it.
TEST_F(ImportExportTest, ItemMarkedNotValidIsListed)
{
    Bytes image = Image({Entry(L"A", 0, 0), Entry(L"B", 0, 1), Entry(L"C", 0, 2)}, version);
    const std::vector<size_t> items = ItemOffsets(image);
    ASSERT_EQ(items.size(), 7u);  // each entry and its performance, the seek table
    // B's entry item: the flags byte is the last of its chunk id.
    ASSERT_EQ(image[items[2] + 3], 0x10);
    image[items[2] + 3] = 0x90;
    ResourceFileImporter importer(false);
    importer.EnableKind(kKindTuneDeckEntry);
    importer.SetTargetVersion(version);
    EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 2);
    EXPECT_EQ(Keys(importer), (std::vector<std::string>{"11:0:0", "11:0:2"}));
    EXPECT_EQ(importer.GetDropped(),
              (std::vector<std::wstring>{
                  L"Item 'B' (kind 11, bank 0, position 1): its header has the invalid flags "
                  L"byte 0x90",
                  L"Item 'B' (kind 7, bank 32, position 1): performance without a style or entry "
                  L"to belong to"}));
}

TEST_F(ImportExportTest, UnreadablePerformanceIsListed)
{
    // Performance items of version 3 are of no generation the target reads.
    const std::vector<Storage> storages = {Entry(L"A", 0, 0),
                                           Opaque(7, {9, 3, 0, 0x10}, 32, 0, L"Later")};
    const Bytes image = Image(storages, version);
    ResourceFileImporter importer(false);
    importer.EnableKind(kKindTuneDeckEntry);
    importer.SetTargetVersion(version);
    EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 1);
    auto entry = std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetPerformance(), nullptr);
    ASSERT_EQ(importer.GetDropped().size(), 1u);
    EXPECT_EQ(importer.GetDropped()[0],
              L"Item 'Later' (kind 7, bank 32, position 0): could not be read");
}

TEST_F(ImportExportTest, FileOrderAndKeyOrder)
{
    const std::vector<Storage> storages = {
        Entry(L"A", 0, 1), Opaque(20, {30, 0, 0, 0x10}, 0, 0, L"X"),
        Opaque(3, {1, 0, 0, 0x10}, 0, 0, L"Global"), Entry(L"B", 0, 0),
        Opaque(20, {30, 0, 0, 0x10}, 0, 0, L"Y")};
    const Bytes image = Image(storages, version);
    struct Row {
        const char* name;
        bool sorted;
        std::vector<std::string> keys;
        std::vector<std::wstring> names;
    };
    const Row rows[] = {
        {"file order", false, {"11:0:1", "20:0:0", "11:0:0", "20:0:0"}, {L"A", L"X", L"B", L"Y"}},
        // A storage goes before older ones of the same key.
        {"key order", true, {"11:0:0", "11:0:1", "20:0:0", "20:0:0"}, {L"B", L"A", L"Y", L"X"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResourceFileImporter importer(true);
        importer.SetSorted(row.sorted);
        importer.SetTargetVersion(version);
        EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 4);
        EXPECT_EQ(Keys(importer), row.keys);
        std::vector<std::wstring> names;
        for (const Storage& s : importer.GetStorages()) names.push_back(s->GetName(0));
        EXPECT_EQ(names, row.names);
        EXPECT_NE(std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(0))
                      ->GetPerformance(),
                  nullptr);
        EXPECT_TRUE(importer.GetDropped().empty());
    }
}

TEST_F(ImportExportTest, KeyOrderOfManyItems)
{
    // Kinds, banks and positions mixed, with repeated keys: key order is
    // ascending by kind, bank, position, the later of two items of one key
    // first, which is the file order reversed and then sorted stably.
    std::vector<Storage> storages;
    std::vector<std::pair<uint32_t, std::wstring>> expected;
    for (uint32_t i = 0; i < 60; ++i) {
        const uint8_t kind = uint8_t(20 + (i * 7) % 3);
        const uint8_t itemBank = uint8_t((i * 5) % 4);
        const uint8_t position = uint8_t((i * 11) % 5);
        const std::wstring name = L"N" + std::to_wstring(i);
        storages.push_back(Opaque(kind, {30, 0, 0, 0x10}, itemBank, position, name));
        expected.emplace_back((uint32_t(kind) * 256 + itemBank) * 65536 + position, name);
    }
    std::reverse(expected.begin(), expected.end());
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    const Bytes image = Image(storages);
    ResourceFileImporter importer(true);
    ASSERT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 60);
    std::vector<std::wstring> names;
    for (const Storage& s : importer.GetStorages()) names.push_back(s->GetName(0));
    std::vector<std::wstring> expectedNames;
    for (const auto& row : expected) expectedNames.push_back(row.second);
    EXPECT_EQ(names, expectedNames);
}

TEST_F(ImportExportTest, PerformanceOfARawOwnerStaysRaw)
{
    auto entry = Entry(L"E", 3, 4);
    const std::vector<Storage> storages = {Opaque(2, {6, 0, 0, 0x40}, 3, 4, L"RawStyle"), entry,
                                           Opaque(7, {9, 2, 0, 0x10}, 3, 4, L"StylePerf")};
    const Bytes image = Image(storages, version);
    ResourceFileImporter importer(true);
    importer.SetTargetVersion(version);
    // The raw style, the entry, and the style's performance on its own.
    EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 3);
    EXPECT_EQ(Keys(importer), (std::vector<std::string>{"2:3:4", "7:3:4", "11:3:4"}));
    EXPECT_NE(dynamic_cast<BlackBoxStorage*>(importer.GetStorage(1).get()), nullptr);
    auto read = std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(2));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetPerformance(), nullptr);
    EXPECT_EQ(read->GetPerformance()->GetBank(0), 35);
}

TEST_F(ImportExportTest, PCMInformationItems)
{
    // Version 0 spreads a bank over four items: one sample (28 bytes), one
    // drum sample (20), one sample range (8), one multisample (148).
    const std::vector<Storage> parts = {Opaque(5, {7, 0, 0, 0x10}, 0, 0, L"SA", Bytes(28, 0)),
                                        Opaque(5, {7, 0, 0, 0x10}, 1, 0, L"DS", Bytes(20, 0)),
                                        Opaque(5, {7, 0, 0, 0x10}, 2, 0, L"SR", Bytes(8, 0)),
                                        Opaque(5, {7, 0, 0, 0x10}, 3, 0, L"MS", Bytes(148, 0))};
    // Version 1: a header of five 16-bit values, no records.
    const auto empty1 = [](uint8_t bank) {
        return Opaque(5, {7, 0, 1, 0x10}, bank, 0, L"V1", Bytes(10, 0));
    };
    // 17.8.0 is a version nobody reads.
    const auto unread = Opaque(5, {17, 8, 0, 0x10}, 4, 0, L"V10", Bytes{9, 9});
    struct Row {
        const char* name;
        std::vector<Storage> storages;
        int count;
        std::vector<std::string> keys;
    };
    // clang-format off
    const Row rows[] = {
        {"four version-0 parts make one storage", parts, 1, {"5:0:0"}},
        {"a pending storage is kept when a later item replaces it",
         {parts[0], parts[1], empty1(6)}, 2, {"5:0:0", "5:6:0"}},
        {"a version without a reader stays opaque", {empty1(1), unread}, 2, {"5:1:0", "5:4:0"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes image = Image(row.storages);
        ResourceFileImporter importer(false);
        importer.EnableKind(kKindPCMInfo);
        EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), row.count);
        EXPECT_EQ(Keys(importer), row.keys);
        EXPECT_TRUE(importer.GetDropped().empty());
    }
}

TEST_F(ImportExportTest, EmptyVersion0PCMListsAreLeftOutOfTheFile)
{
    // Samples and ranges, no drum samples and no multisamples.
    const std::vector<Storage> parts = {Opaque(5, {7, 0, 0, 0x10}, 0, 0, L"SA", Bytes(28, 0)),
                                        Opaque(5, {7, 0, 0, 0x10}, 2, 0, L"SR", Bytes(8, 0))};
    const Bytes source = Image(parts);
    ResourceFileImporter importer(false);
    importer.EnableKind(kKindPCMInfo);
    ASSERT_EQ(importer.ImportBuffer(source.data(), uint32_t(source.size())), 1);
    auto info = std::dynamic_pointer_cast<SinglePCMInfoStorage>(importer.GetStorage(0));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetItemCount(), 2);

    // Written without an error, one item per list that holds records.
    const Bytes image = Image({info});
    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(image.data(), uint32_t(image.size())));
    std::vector<std::string> items;
    for (uint32_t n = 0; n < reader.GetIndexCount(); ++n) {
        std::string name;
        EXPECT_TRUE(reader.GetIndexEntry(n)->GetNameA(name));
        items.push_back(name + ":" + std::to_string(reader.GetIndexEntry(n)->key.bank));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"SA:0", "SR:2"}));

    // Nothing is lost: the lists merge again into the same records.
    ResourceFileImporter again(false);
    again.EnableKind(kKindPCMInfo);
    ASSERT_EQ(again.ImportBuffer(image.data(), uint32_t(image.size())), 1);
    auto back = std::dynamic_pointer_cast<SinglePCMInfoStorage>(again.GetStorage(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSampleCount(), 1);
    EXPECT_EQ(back->GetSampleRangeCount(), 1);
    EXPECT_EQ(back->GetDrumSampleCount(), 0);
    EXPECT_EQ(back->GetMultisampleCount(), 0);
    EXPECT_EQ(Image({back}), image);
}

TEST_F(ImportExportTest, ABankCutShortGivesEveryEntryWhollyInsideIt)
{
    // Four entries, each followed by its performance item.
    std::vector<Storage> entries;
    for (uint8_t k = 0; k < 4; ++k) entries.push_back(Entry(L"Song " + std::to_wstring(k), 0, k));
    const Bytes image = Image(entries, version);
    const std::vector<size_t> items = ItemOffsets(image);
    ASSERT_EQ(items.size(), 9u);  // eight items and the seek table
    const struct {
        const char* name;
        size_t length;
        uint32_t rootSize;  // 0: the cut file's root as written
        int entries;
        int performances;  // of the first entries
        std::wstring line;
    } rows[] = {
        {"a byte short", image.size() - 1, 0, 4, 4,
         L"truncated at byte " + std::to_wstring(image.size() - 1) + L"; 4 entries read"},
        {"through the third entry", items[4] + 20, 0, 2, 2,
         L"truncated at byte " + std::to_wstring(items[4] + 20) + L"; 2 entries read"},
        {"through the last performance", items[7] + 9, 0, 4, 3,
         L"truncated at byte " + std::to_wstring(items[7] + 9) + L"; 4 entries read"},
        {"a root size of 4 GB", image.size(), 0xFFFFFFFF, 4, 4,
         L"truncated at byte " + std::to_wstring(image.size()) + L"; 4 entries read"},
        {"a root size too short for the tag chunk", image.size(), 14, 4, 4,
         L"its root size is damaged (22 bytes declared, " + std::to_wstring(image.size()) +
             L" in the file); 4 entries read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes cut(image.begin(), image.begin() + std::ptrdiff_t(row.length));
        if (row.rootSize != 0) {
            for (int i = 0; i < 4; ++i) cut[4 + i] = uint8_t(row.rootSize >> (24 - 8 * i));
        }
        filetest::TempFolder folder("cut");
        const std::filesystem::path path = folder.Path() / "BANK01.TDD";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
        // Without recovery the file gives nothing.
        ResourceFileImporter strict(path.wstring(), false);
        strict.EnableKind(kKindTuneDeckEntry);
        strict.SetTargetVersion(version);
        EXPECT_EQ(strict.Import(), 0);

        ResourceFileImporter importer(path.wstring(), false, true);
        importer.EnableKind(kKindTuneDeckEntry);
        importer.SetTargetVersion(version);
        ASSERT_EQ(importer.Import(), row.entries);
        for (int k = 0; k < row.entries; ++k) {
            auto entry =
                std::dynamic_pointer_cast<SingleTDSongStorage>(importer.GetStorage(size_t(k)));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetName(0), L"Song " + std::to_wstring(k));
            // The second pass reads the performances of the entries read.
            EXPECT_EQ(entry->GetPerformance() != nullptr, k < row.performances) << k;
        }
        ASSERT_FALSE(importer.GetDropped().empty());
        EXPECT_EQ(importer.GetDropped().back(), row.line);
    }
}

TEST_F(ImportExportTest, ListsLookUpTheirEntries)
{
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    auto a = Entry(L"A", 0, 0);
    auto b = Entry(L"B", 0, 1);
    ASSERT_TRUE(store.Add(a));
    ASSERT_TRUE(store.Add(b));
    auto gig = std::make_shared<SingleTDListStorage>(L"Gig", &store);
    EXPECT_TRUE(gig->Insert(a, -1));
    EXPECT_TRUE(gig->Insert(b, -1));
    gig->SetTargetBank(bank);
    // A second list of the same file is matched against the same names.
    auto encore = std::make_shared<SingleTDListStorage>(L"Encore", &store);
    EXPECT_TRUE(encore->Insert(b, -1));
    EXPECT_TRUE(encore->Insert(a, -1));
    EXPECT_TRUE(encore->Insert(b, -1));
    encore->SetTargetBank(bank);
    const Bytes image = Image({gig, encore}, version);

    // Two entries named B: the first in store order wins, after an empty slot.
    CTDSongsStore other(kNumberingAutomatic, nullptr);
    auto firstB = Entry(L"B", 0, 0);
    auto secondB = Entry(L"B", 0, 1);
    ASSERT_TRUE(other.Add(nullptr));
    ASSERT_TRUE(other.Add(firstB));
    ASSERT_TRUE(other.Add(secondB));
    ResourceFileImporter importer(false);
    importer.EnableKind(kKindTuneDeckList);
    importer.SetSorted(false);
    importer.SetSongsStore(&other);
    EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 2);
    auto readGig = std::dynamic_pointer_cast<SingleTDListStorage>(importer.GetStorage(0));
    auto readEncore = std::dynamic_pointer_cast<SingleTDListStorage>(importer.GetStorage(1));
    ASSERT_NE(readGig, nullptr);
    ASSERT_NE(readEncore, nullptr);
    ASSERT_EQ(readGig->GetCount(), 1u);
    EXPECT_EQ(readGig->GetAt(0), firstB);
    ASSERT_EQ(readEncore->GetCount(), 2u);
    EXPECT_EQ(readEncore->GetAt(0), firstB);
    EXPECT_EQ(readEncore->GetAt(1), firstB);
    EXPECT_EQ(importer.GetDropped(),
              (std::vector<std::wstring>{L"List 'Gig': no entry named 'A'",
                                         L"List 'Encore': no entry named 'A'"}));

    // A later import sees the store as it is then.
    auto nowA = Entry(L"A", 0, 2);
    ASSERT_TRUE(other.Add(nowA));
    EXPECT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 2);
    readGig = std::dynamic_pointer_cast<SingleTDListStorage>(importer.GetStorage(0));
    ASSERT_NE(readGig, nullptr);
    ASSERT_EQ(readGig->GetCount(), 2u);
    EXPECT_EQ(readGig->GetAt(0), nowA);
    EXPECT_TRUE(importer.GetDropped().empty());
}

TEST_F(ImportExportTest, FailedOpenGivesNothing)
{
    const Bytes image = Image({Opaque(20, {30, 0, 0, 0x10}, 0, 0, L"X")});
    ResourceFileImporter importer(true);
    ASSERT_EQ(importer.ImportBuffer(image.data(), uint32_t(image.size())), 1);
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'};
    EXPECT_EQ(importer.ImportBuffer(garbage.data(), uint32_t(garbage.size())), 0);
    EXPECT_EQ(importer.GetCount(), 0u);

    ResourceFileImporter missing(L"/no/such/SONGDB.TDD", true);
    EXPECT_EQ(missing.Import(), 0);
    EXPECT_EQ(missing.GetCount(), 0u);
}

TEST_F(ImportExportTest, LinkResolverLivesWithTheImporters)
{
    CDeserializableTripletByAlias own;
    CResourceLink::SetResolver(&own);
    {
        auto first = std::make_unique<ResourceFileImporter>(true);
        IDeserializableTripletStrategy* installed = CResourceLink::GetResolver();
        EXPECT_NE(installed, &own);
        EXPECT_NE(installed, nullptr);
        ResourceFileImporter second(true);
        first.reset();
        // Still installed for the importer that is alive.
        EXPECT_EQ(CResourceLink::GetResolver(), installed);
    }
    EXPECT_EQ(CResourceLink::GetResolver(), &own);
    CResourceLink::SetResolver(nullptr);
}

}  // namespace
