// The demo ".SET" of the README command: its bank file and its lists file
// read back through the chunked file reader with every entry and every list
// element, in order, and writing it twice gives the same bytes.
#include "app/tools/DemoSet.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/RemapTable.h"
#include "songdb/SingleResourceStorage.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "platform/RMApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace Lumora::Ordivo;

class DemoSetTest : public ::testing::Test {
protected:
    fs::path folder =
        fs::temp_directory_path() /
        ("tdedit-demo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
        "DEMO.SET";

    void SetUp() override { fs::remove_all(folder.parent_path()); }
    void TearDown() override { fs::remove_all(folder.parent_path()); }

    static std::vector<char> Bytes(const std::wstring& path)
    {
        std::ifstream in(fs::path(path), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DemoSetTest, BankFileReadsBackWithEveryEntry)
{
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(folder.wstring(), error)) << fs::path(error).string();

    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(demoset::DemoBankFile(folder.wstring())));
    std::vector<std::unique_ptr<SingleTDSongStorage>> read;
    std::set<size_t> performances;  // positions of the entries that own one
    while (auto item = reader.NextItem()) {
        // A style is followed by its style performance; no other entry has one.
        if (item->header.key.kind == kKindStylePerformance) {
            EXPECT_FALSE(read.empty() || read.back()->GetType() != kSongStyle ||
                         item->header.key.position != read.back()->GetPosition(0))
                << "a performance of no style";
            performances.insert(item->header.key.position);
            continue;
        }
        EXPECT_EQ(item->header.key.kind, kKindTuneDeckEntry);
        auto entry = SingleTDSongStorage::CreateFromItem(*item);
        ASSERT_NE(entry, nullptr);
        read.push_back(std::move(entry));
    }
    const auto& demo = demoset::DemoEntries();
    ASSERT_EQ(read.size(), demo.size());
    std::set<uint8_t> types;
    std::set<size_t> styles;
    for (size_t i = 0; i < demo.size(); ++i) {
        if (demo[i].type == kSongStyle) styles.insert(i);
        SCOPED_TRACE(fs::path(demo[i].name).string());
        EXPECT_EQ(read[i]->GetName(0), demo[i].name);
        EXPECT_EQ(read[i]->GetType(), demo[i].type);
        EXPECT_EQ(read[i]->GetGenre(), demo[i].genre);
        EXPECT_EQ(read[i]->GetArtist(), demo[i].artist);
        EXPECT_EQ(read[i]->GetTempo(), demo[i].tempo);
        EXPECT_EQ(read[i]->GetBank(0), 0);
        EXPECT_EQ(read[i]->GetPosition(0), i);
        types.insert(read[i]->GetType());
    }
    // Every entry type is in the demo.
    EXPECT_EQ(types, (std::set<uint8_t>{kSongNone, kSongMidi, kSongMp3, kSongStyle}));
    EXPECT_EQ(performances, styles);
}

TEST_F(DemoSetTest, ListsFileReadsBackWithEveryElement)
{
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(folder.wstring(), error)) << fs::path(error).string();

    // The lists name entries of the store, so the store is filled from the
    // bank file first, as the editor does.
    CRMArea area(11, "GRP", "");
    ASSERT_TRUE(area.AddRange(CRMBankRange(11, -1, 0, 59, 0, 50)));
    CTDSongsStore store(kNumberingAutomatic, &area);
    {
        ChunkedFileReader bank;
        ASSERT_TRUE(bank.Open(demoset::DemoBankFile(folder.wstring())));
        while (auto item = bank.NextItem()) {
            if (item->header.key.kind != kKindTuneDeckEntry) continue;
            ASSERT_TRUE(store.Add(
                std::shared_ptr<SingleTDSongStorage>(SingleTDSongStorage::CreateFromItem(*item))));
        }
    }

    ChunkedFileReader reader;
    ASSERT_TRUE(reader.Open(demoset::DemoListsFile(folder.wstring())));
    const auto& demo = demoset::DemoLists();
    size_t n = 0;
    while (auto item = reader.NextItem()) {
        ASSERT_LT(n, demo.size());
        SCOPED_TRACE(fs::path(demo[n].name).string());
        std::vector<std::wstring> unmatched;
        auto list = SingleTDListStorage::CreateFromItem(*item, &store, &unmatched);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetName(0), demo[n].name);
        EXPECT_TRUE(unmatched.empty());
        std::vector<std::wstring> names;
        for (const auto& entry : list->GetEntries()) names.push_back(entry->GetName(0));
        EXPECT_EQ(names, std::vector<std::wstring>(demo[n].entries.begin(), demo[n].entries.end()));
        ++n;
    }
    EXPECT_EQ(n, demo.size());
}

TEST_F(DemoSetTest, WritingTwiceGivesTheSameBytes)
{
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoSet(folder.wstring(), error));
    const auto bank = Bytes(demoset::DemoBankFile(folder.wstring()));
    const auto lists = Bytes(demoset::DemoListsFile(folder.wstring()));
    ASSERT_FALSE(bank.empty());
    ASSERT_FALSE(lists.empty());
    ASSERT_TRUE(demoset::WriteDemoSet(folder.wstring(), error));
    EXPECT_EQ(Bytes(demoset::DemoBankFile(folder.wstring())), bank);
    EXPECT_EQ(Bytes(demoset::DemoListsFile(folder.wstring())), lists);
}

// The remap tables beside the demo SET load as the remapper loads them: the
// demo's style (bank 0, position 4 counted from 0) moves, the next style
// has no new place, and the pads table holds its four pads.
TEST_F(DemoSetTest, RemapTablesBesideTheSetLoad)
{
    std::wstring error;
    ASSERT_TRUE(demoset::WriteDemoRemapTables(folder.wstring(), error)) << fs::path(error).string();
    EXPECT_EQ(fs::path(demoset::DemoStylesTableFile(folder.wstring())).parent_path(),
              folder.parent_path());

    CRemapTable styles;
    ASSERT_TRUE(styles.LoadFromFile(
        fs::path(demoset::DemoStylesTableFile(folder.wstring())).string(), kKindStyle, 1));
    ASSERT_EQ(styles.GetCount(), 2u);
    const SRemapEntry* moved = styles.Lookup({kKindStyle, 0, 4});
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->target.bank, 1);
    EXPECT_EQ(moved->target.position, 2);
    const SRemapEntry* dropped = styles.Lookup({kKindStyle, 0, 5});
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->target.bank, 255);

    CRemapTable pads;
    ASSERT_TRUE(pads.LoadFromFile(fs::path(demoset::DemoPadsTableFile(folder.wstring())).string(),
                                  kKindPad, 1));
    EXPECT_EQ(pads.GetCount(), 4u);
    const SResourceRef* pad = pads.LookupTarget({kKindPad, 0, 3});
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->bank, 20);
    EXPECT_EQ(pad->position, 3);
}

}  // namespace
