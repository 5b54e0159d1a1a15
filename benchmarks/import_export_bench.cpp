// Importing and exporting a full TuneDeck: 60 bank files of 50 entries, each
// with a third-generation performance, and a lists file of 256 lists, read
// from a temporary folder into a songs store and written back to another,
// beside a plain copy of the same files in the same run. The "entries"
// counter rate gives the time per entry.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "performance/PerfImageQ7M3C.h"
#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ProductsDB.h"
#include "songdb/ProductVersion.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"

namespace {

using namespace Lumora::Ordivo;
namespace fs = std::filesystem;

// 60 banks of 50 positions make 3000 entries. kProduct states the same range as bankTo='59' and
// posCount='50', so change them together.
constexpr int kBanks = 60;
constexpr int kPositions = 50;
// List positions are cast to uint8_t, so 256 lists use 0 to 255 exactly; one more would wrap round
// to 0.
constexpr int kLists = 256;
constexpr int kListLength = 12;

const char* const kProduct =
    "<PRODUCT name='Bench'><VERSION name='1'><CHUNK><TDSONG version='0' release='3'/>"
    "<PERFMAN loader='Q7M3C'/></CHUNK><BANK name='B'><TUNEDECK use='yes'>"
    "<SONGS bankFrom='0' bankTo='59' posCount='50'/></TUNEDECK></BANK></VERSION></PRODUCT>";

// The product, the codecs and the source folder, made once.
struct Setting {
    Setting()
    {
        FXBuildEffectIndex();
        FXGetLibInterface()->BuildLegacyTypeMap();
        Lumora::Performance::RegisterPerformanceStartup();
        std::unique_ptr<Lumora::Pellis::CTinyXML2NodeAdapter> root(
            Lumora::Pellis::CTinyXML2NodeAdapter::ParseText(kProduct, true));
        product = std::make_unique<CProduct>(root.get());
        version = product->GetVersion(0);
        bank = version->GetBank(0);
        // The process id keeps runs going on at the same time apart; remove_all clears what an
        // earlier run with the same id may have left.
        folder = fs::temp_directory_path() / ("td_import_export_bench_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(Source() / "SONGDB.TDD");

        CTDSongsStore store(kNumberingAutomatic, nullptr);
        store.SetTargetBank(bank);
        // Fills every place the product offers. The remainders vary the data between entries: 97
        // artist names, tempos 80 to 179, style banks 0 to 7 and style positions 0 to 15.
        for (int i = 0; i < kBanks * kPositions; ++i) {
            auto entry = std::make_shared<SingleTDSongStorage>(L"Song " + std::to_wstring(i), kSongStyle, bank);
            entry->SetArtist(L"Artist " + std::to_wstring(i % 97));
            entry->SetGenre(L"Pop");
            entry->SetTempo(80 + i % 100);
            entry->SetStyleBank(static_cast<uint8_t>(i % 8));
            entry->SetStylePosition(static_cast<uint8_t>(i % 16));
            (void)store.Add(entry);
        }
        ResourceFileExporter entries(version, (Source() / "SONGDB.TDD").wstring(), L"BANK", L"TDD", true);
        for (const auto& entry : store.GetEntries()) entries.Add(entry);
        (void)entries.Write();
        // The benchmark reads this output back as the single file LISTDB.TDL in the source folder,
        // so the name and extension must match there.
        ResourceFileExporter lists(version, Source().wstring(), L"LISTDB", L"TDL", false);
        for (int l = 0; l < kLists; ++l) {
            auto list = std::make_shared<SingleTDListStorage>(L"List " + std::to_wstring(l), &store);
            // Spreads the picks over the store: list 1 takes entries 7, 20, 33 and so on up to
            // 150. With all 3000 entries the highest index is 255 * 7 + 11 * 13 = 1928, so the
            // remainder changes nothing and the twelve entries of a list differ.
            for (int k = 0; k < kListLength; ++k) list->Insert(store.GetAt((l * 7 + k * 13) % int(store.GetCount())), -1);
            list->SetPosition(static_cast<uint8_t>(l));
            list->SetTargetBank(bank);
            lists.Add(list);
        }
        (void)lists.Write();
    }
    ~Setting()
    {
        // The error code keeps a failed removal from throwing out of the destructor, which would
        // end the program.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path Source() const { return folder / "source"; }
    fs::path Target(const char* name) const { return folder / name; }

    // version and bank are plain pointers obtained from product and are not deleted here; use them
    // only while product lives.
    std::unique_ptr<CProduct> product;
    CProductVersion* version = nullptr;
    CBank* bank = nullptr;
    fs::path folder;
};

Setting& GetSetting()
{
    // Made on the first call, by whichever benchmark runs first, and removed at program exit. Both
    // benchmarks call this before their timed loop, so making the source files is not measured.
    static Setting setting;
    return setting;
}

void BM_ImportExportTuneDeck(benchmark::State& state)
{
    Setting& setting = GetSetting();
    const fs::path out = setting.Target("import_export");
    fs::create_directories(out / "SONGDB.TDD");
    std::vector<fs::path> bankFiles;
    // The folder is listed once, outside the timed loop. The order of a directory listing is
    // unspecified, so the banks may be imported in any order.
    for (const auto& file : fs::directory_iterator(setting.Source() / "SONGDB.TDD")) bankFiles.push_back(file);
    for (auto _ : state) {
        // A new store for each pass; a shared one would gather another 3000 entries every time.
        // Destroying it falls within the measured time.
        CTDSongsStore store(kNumberingAutomatic, nullptr);
        store.SetTargetBank(setting.bank);
        for (const fs::path& file : bankFiles) {
            ResourceFileImporter importer(file.wstring(), false);
            importer.EnableKind(kKindTuneDeckEntry);
            importer.SetTargetVersion(setting.version);
            (void)importer.Import();
            // The cast is unchecked and relies on kKindTuneDeckEntry being the only kind enabled
            // on this importer.
            for (const auto& storage : importer.GetStorages())
                (void)store.Add(std::static_pointer_cast<SingleTDSongStorage>(storage));
        }
        // Lists come after the bank files, so the store handed to the importer already holds the
        // entries they refer to.
        ResourceFileImporter listImporter((setting.Source() / "LISTDB.TDL").wstring(), false);
        listImporter.EnableKind(kKindTuneDeckList);
        listImporter.SetSongsStore(&store);
        (void)listImporter.Import();

        ResourceFileExporter entries(setting.version, (out / "SONGDB.TDD").wstring(), L"BANK", L"TDD", true);
        for (const auto& entry : store.GetEntries()) entries.Add(entry);
        benchmark::DoNotOptimize(entries.Write());
        ResourceFileExporter lists(setting.version, out.wstring(), L"LISTDB", L"TDL", false);
        for (const auto& list : listImporter.GetStorages()) {
            list->SetTargetBank(setting.bank);
            lists.Add(list);
        }
        benchmark::DoNotOptimize(lists.Write());
    }
    // The rate is passes times 3000 divided by the measured time: 10 passes in 2 seconds give
    // 15000 entries a second. Starting with a double keeps the product out of integer arithmetic.
    state.counters["entries"] =
        benchmark::Counter(double(state.iterations()) * kBanks * kPositions, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportExportTuneDeck)->Unit(benchmark::kMillisecond);

// The same files copied as they are: the floor of reading and writing them.
void BM_PlainCopyTuneDeck(benchmark::State& state)
{
    Setting& setting = GetSetting();
    const fs::path out = setting.Target("plain_copy");
    for (auto _ : state) {
        // Without an overwrite option, fs::copy throws on files that already exist, so the second
        // pass would fail. The removal is therefore part of the measured time.
        fs::remove_all(out);
        fs::copy(setting.Source(), out, fs::copy_options::recursive);
    }
    // Counts the same 3000 entries for each pass, so this rate compares directly with that of the
    // import and export.
    state.counters["entries"] =
        benchmark::Counter(double(state.iterations()) * kBanks * kPositions, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCopyTuneDeck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
