// A ".SET"-style folder whose files the project's writers made from
// fixtures of every kind (entries with third-generation performances,
// lists, styles, pads, opaque items, sounds, PCM information and data) is
// imported file by file and exported back: every file comes out identical,
// byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mididata/StyleContainer.h"
#include "platform/ChunkNav.h"
#include "mididata/StyleData.h"
#include "performance/PerfTestSupport.h"
#include "songdb/BlackBoxStorage.h"
#include "songdb/ProductVersion.h"
#include "songdb/ProgramCodec.h"
#include "songdb/ProgramRecords.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/SinglePCMStorage.h"
#include "songdb/SingleSoundStorage.h"
#include "songdb/SingleStyleStorage.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "songdb/support/TempFolder.h"

namespace {

using namespace Lumora::Ordivo;
using Bytes = std::vector<uint8_t>;
using Storage = std::shared_ptr<SingleResourceStorage>;
namespace fs = std::filesystem;

// An item as a reader hands it out, with a header that can be written.
std::shared_ptr<ChunkedFileReaderItem> Item(std::initializer_list<uint8_t> id, const Bytes& data,
                                            uint8_t kind, uint8_t bank, uint8_t position,
                                            const std::wstring& name)
{
    // MakeItem gets the id as a bare pointer, so the length of the list is not passed on; the
    // callers here give four bytes each.
    const Bytes idBytes(id);
    auto item = entrytest::MakeItem(idBytes.data(), data, kind, bank, position, name);
    item->header.SetVersion(1, 0);
    return item;
}

Bytes StyleData(bool isStyle, const char* name)
{
    // isStyle picks the default container and is passed on to Write, so both steps agree on style
    // or pad. The checks are EXPECT because ASSERT returns without a value and cannot be used in a
    // function that returns Bytes.
    CStyleContainer fresh(isStyle ? NstStyleDefaults() : NstPadDefaults(), nullptr, 0);
    EXPECT_TRUE(fresh.SetVersion(5));
    EXPECT_TRUE(fresh.SetName(name));
    Bytes out;
    EXPECT_NE(fresh.Write(out, true, isStyle), 0u);
    return out;
}

// A program of one voice in sound codec version 3 (chunk 7.0.4).
Bytes SoundData()
{
    // calloc clears the whole record, so the bytes not set below are zero and the output is the
    // same on every run. A failed EXPECT does not leave the function, so the free below is reached
    // in that case as well.
    uint8_t* record = static_cast<uint8_t*>(std::calloc(SoundRecord::kDrumKitCapacity, 1));
    record[1] = 5;
    record[300] = 3;
    record[SoundRecord::kVoiceInfo] = 1;
    uint8_t* voice = SoundRecord::GetVoice(record, 0);
    voice[12] = 10;
    voice[33] = 7;
    voice[34] = 2;
    voice[167] = 3;
    Bytes out;
    EXPECT_TRUE(CProgramCodec::GetInstance().WriteRecord(record, 3, 4, 1, "Grand Piano", out));
    std::free(record);
    return out;
}

// PCM data of version 0 (chunk 7.0.2): identifier, 01, 8 bits, A, four
// frames, B, D, then the samples.
Bytes PCMData()
{
    // The data is 10 + 7 * 4 + 4 = 42 bytes. The second number, 4, is the frame count and matches
    // the four sample bytes at 8 bits each.
    Bytes out = {'S', 'A', 'M', 'P', 'L', 'E', '0', '1', 0x01, 8};
    for (uint32_t value : {7u, 4u, 9u, 1u, 2u, 3u, 4u}) perftest::Put32(out, value);
    out.insert(out.end(), {0x10, 0x20, 0x30, 0x40});
    return out;
}

class SetRoundTripTest : public perftest::PerfTest {
protected:
    void SetUp() override
    {
        PerfTest::SetUp();
        // Each bank has 3 positions, so the five entries written below need two banks: three in
        // the first and two in the second. The expected count of two entry files rests on this
        // posCount.
        product = entrytest::EntryProduct(
            3, "Q7M3C",
            "<BANK name='B'><TUNEDECK use='yes'><SONGS bankFrom='0' bankTo='9' posCount='3'/></TUNEDECK></BANK>");
        bank = entrytest::FirstBank(product);
        version = bank->GetOwner();
    }

    // Writes the fixture folder with the project's writers.
    void WriteFixtures(const fs::path& set)
    {
        fs::create_directories(set / "TuneDeck" / "SONGDB.TDD");
        // This store lives only until WriteFixtures returns. The lists below refer to its entries,
        // so it has to be filled before they are built.
        CTDSongsStore store(kNumberingAutomatic, nullptr);
        store.SetTargetBank(bank);
        const wchar_t* names[] = {L"Opening", L"Ballad", L"Swing 1", L"Swing 2", L"Finale"};
        // Tempo, selection number, style bank and style position change with i, so entries that
        // were swapped or mixed up would change the bytes of the files.
        for (int i = 0; i < 5; ++i) {
            auto entry = std::make_shared<SingleTDSongStorage>(names[i], kSongStyle, bank);
            entry->SetGenre(L"Pop");
            entry->SetArtist(L"Band \u00e9");
            entry->SetTempo(100 + i);
            entry->SetMeter(3, 2);
            entry->SetSelectionNumber(uint32_t(10 + i));
            entry->SetStyleBank(uint8_t(i));
            entry->SetStylePosition(uint8_t(2 * i));
            ASSERT_TRUE(entry->SetQSPName(1, L"Verse"));
            ASSERT_TRUE(store.Add(entry));
        }
        ResourceFileExporter entries(version, (set / "TuneDeck" / "SONGDB.TDD").wstring(), L"BANK",
                                     L"TDD", true);
        for (const auto& entry : store.GetEntries()) entries.Add(entry);
        // Write returns the number of files, here one per bank; the exporters that are created
        // with false write a single file.
        ASSERT_EQ(entries.Write(), 2);

        // This list holds the fifth entry twice, with the first between, so repeated entries and
        // an order unlike that of the store must survive the round trip.
        auto gig = std::make_shared<SingleTDListStorage>(L"Gig", &store);
        EXPECT_TRUE(gig->Insert(store.GetAt(4), -1));
        EXPECT_TRUE(gig->Insert(store.GetAt(0), -1));
        EXPECT_TRUE(gig->Insert(store.GetAt(4), -1));
        EXPECT_TRUE(gig->SetPosition(0));
        gig->SetTargetBank(bank);
        auto ballads = std::make_shared<SingleTDListStorage>(L"Ballads", &store);
        EXPECT_TRUE(ballads->Insert(store.GetAt(1), -1));
        EXPECT_TRUE(ballads->SetPosition(1));
        ballads->SetTargetBank(bank);
        ResourceFileExporter lists(version, (set / "TuneDeck").wstring(), L"LISTDB", L"TDL", false);
        lists.Add(gig);
        lists.Add(ballads);
        ASSERT_EQ(lists.Write(), 1);
        ASSERT_EQ(lists.GetErrors(), L"");

        // Styles, pads and an opaque item, in key order.
        fs::create_directories(set / "STYLE");
        // clang-format off
        const std::vector<Storage> styles = {
            CreateStyleStorage(*Item({6, 0, 0, 0x10}, StyleData(true, "Pop 1"), kKindStyle, 0, 1, L"Pop 1")),
            CreatePadStorage(*Item({12, 0, 0, 0x10}, StyleData(false, "Pad 1"), kKindPad, 2, 3, L"Pad 1")),
            Storage(BlackBoxStorage::CreateBlackBoxStorage(
                *Item({30, 1, 2, 0x10}, Bytes{5, 4, 3, 2, 1}, 20, 0, 0, L"Unknown"))),
        };
        // clang-format on
        WriteOne(styles, set / "STYLE", L"STYLES", L"BIN");

        // Sounds and samples.
        fs::create_directories(set / "SOUND");
        // clang-format off
        const std::vector<Storage> sounds = {
            CreateSoundStorage(*Item({7, 0, 4, 0x18}, SoundData(), kKindSound, 1, 2, L"Grand Piano")),
            CreatePCMInfoStorage(*Item({7, 0, 1, 0x10}, Bytes(10, 0), kKindPCMInfo, 0, 0, L"PCM"), nullptr),
            CreatePCMDataStorage(*Item({7, 0, 2, 0x10}, PCMData(), kKindPCMData, 0, 5, L"Sample")),
        };
        // clang-format on
        WriteOne(sounds, set / "SOUND", L"SOUNDS", L"BIN");
    }

    // Exports the storages to one file in the given order. A failed ASSERT leaves only this
    // function, and WriteFixtures carries on with its next step; the test finds out through
    // HasFatalFailure.
    void WriteOne(const std::vector<Storage>& storages, const fs::path& folder,
                  const std::wstring& base, const std::wstring& extension)
    {
        ResourceFileExporter exporter(version, folder.wstring(), base, extension, false);
        for (const Storage& storage : storages) {
            // Checked before Add, so that an item its create function could not turn into a
            // storage is reported here and not handed to the exporter.
            ASSERT_NE(storage, nullptr);
            exporter.Add(storage);
        }
        ASSERT_EQ(exporter.Write(), 1);
        ASSERT_EQ(exporter.GetErrors(), L"");
    }

    // The fixture holds the product for the whole test; bank and version are plain pointers
    // obtained through it and must not be used after it is gone.
    std::unique_ptr<CProduct> product;
    CBank* bank = nullptr;
    CProductVersion* version = nullptr;
};

std::map<std::string, Bytes> FilesBelow(const fs::path& root)
{
    // Keys are paths relative to root, so the same file below ORIGINAL.SET and COPY.SET gets the
    // same key. Folders are left out, which means that an empty one would go unnoticed.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] =
                filetest::ReadBytes(entry.path().string());
    return files;
}

TEST_F(SetRoundTripTest, EveryFileComesBackByteForByte)
{
    filetest::TempFolder temp("setroundtrip");
    const fs::path original = temp.Path() / "ORIGINAL.SET";
    const fs::path copy = temp.Path() / "COPY.SET";
    WriteFixtures(original);
    // An ASSERT that fails in WriteFixtures returns from that function only, so the test has to
    // stop itself before it imports an incomplete folder.
    if (HasFatalFailure()) return;

    // The entries: every bank file, each by its own importer, into one store.
    CTDSongsStore store(kNumberingAutomatic, nullptr);
    // The store is new and the one used for the fixtures is gone, so everything found in it later
    // has come from the files.
    store.SetTargetBank(bank);
    std::vector<fs::path> bankFiles;
    for (const auto& file : fs::directory_iterator(original / "TuneDeck" / "SONGDB.TDD"))
        bankFiles.push_back(file);
    // directory_iterator promises no order. Sorting the paths imports the banks in a fixed order,
    // on which the order of the entries in the store depends.
    std::sort(bankFiles.begin(), bankFiles.end());
    ASSERT_EQ(bankFiles.size(), 2u);
    for (const fs::path& file : bankFiles) {
        // Created with false, the importer is given just the one kind enabled on the next line;
        // the importer for the remaining files is created with true instead.
        ResourceFileImporter importer(file.wstring(), false);
        importer.EnableKind(kKindTuneDeckEntry);
        importer.SetTargetVersion(version);
        ASSERT_GT(importer.Import(), 0);
        EXPECT_TRUE(importer.GetDropped().empty());
        for (const Storage& storage : importer.GetStorages())
            ASSERT_TRUE(store.Add(std::dynamic_pointer_cast<SingleTDSongStorage>(storage)));
    }
    // Both bank files together must give 3 + 2 = 5 entries before the lists are read, since the
    // lists look their entries up in this store.
    ASSERT_EQ(store.GetCount(), 5u);
    // clang-format off
    fs::create_directories(copy / "TuneDeck" / "SONGDB.TDD");
    ResourceFileExporter entries(version, (copy / "TuneDeck" / "SONGDB.TDD").wstring(), L"BANK", L"TDD", true);
    // clang-format on
    for (const auto& entry : store.GetEntries()) entries.Add(entry);
    EXPECT_EQ(entries.Write(), 2);
    EXPECT_EQ(entries.GetErrors(), L"");

    // The lists, looked up in that store.
    {
        ResourceFileImporter importer((original / "TuneDeck" / "LISTDB.TDL").wstring(), false);
        importer.EnableKind(kKindTuneDeckList);
        // The store has to be set before Import, because the list items refer to entries that must
        // be found in it.
        importer.SetSongsStore(&store);
        importer.SetTargetVersion(version);
        ASSERT_EQ(importer.Import(), 2);
        EXPECT_TRUE(importer.GetDropped().empty());
        ResourceFileExporter lists(version, (copy / "TuneDeck").wstring(), L"LISTDB", L"TDL",
                                   false);
        for (const Storage& storage : importer.GetStorages()) {
            // Imported lists get the target bank before export, just as the lists of the fixtures
            // did.
            storage->SetTargetBank(bank);
            lists.Add(storage);
        }
        EXPECT_EQ(lists.Write(), 1);
    }

    // Every other file with every kind enabled.
    for (const char* name : {"STYLE/STYLES.BIN", "SOUND/SOUNDS.BIN"}) {
        SCOPED_TRACE(name);
        const fs::path file = original / name;
        ResourceFileImporter importer(file.wstring(), true);
        importer.SetTargetVersion(version);
        // Each file holds three items: a style, a pad and an opaque item in one, a sound, PCM
        // information and PCM data in the other. None may be dropped, not even the item of unknown
        // kind.
        EXPECT_EQ(importer.Import(), 3);
        EXPECT_TRUE(importer.GetDropped().empty());
        fs::create_directories(copy / fs::path(name).parent_path());
        // extension() returns ".BIN" with its dot, while the fixtures passed "BIN". Both must lead
        // to the same file name, or the lookup by name below would fail.
        ResourceFileExporter exporter(version, (copy / fs::path(name).parent_path()).wstring(),
                                      file.stem().wstring(), file.extension().wstring(), false);
        for (const Storage& storage : importer.GetStorages()) exporter.Add(storage);
        EXPECT_EQ(exporter.Write(), 1);
        EXPECT_EQ(exporter.GetErrors(), L"");
    }

    const auto before = FilesBelow(original);
    const auto after = FilesBelow(copy);
    // Two bank files, one list file, STYLES.BIN and SOUNDS.BIN make five.
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        SCOPED_TRACE(name);
        // With equal file counts, finding every original name in the copy proves that there is no
        // extra file. The check must also stop the test, because at() throws for a missing key.
        ASSERT_EQ(after.count(name), 1u);
        EXPECT_EQ(after.at(name), bytes);
    }
}

}  // namespace
