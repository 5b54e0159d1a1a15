// Opening and saving a whole TuneDeck the way the editor does, at 1,000,
// 3,000, 10,000 and 30,000 entries (bank files of 120 entries, each entry
// with a third-generation performance) and 256 lists of 12 entries, beside
// its anchor in the same run: reading and writing the same files plainly,
// with the same fsync policy (every file forced to the disk once all are
// written). Importing 1,000 small MIDI files into a book of 3,000 entries
// the way the editor does, beside reading the same files. The program's main
// window opening a SET of 3,000 entries as importing MIDI files makes them,
// beside the songs store's read of the same files.
//
// Opening: each bank file read into the songs store in one numbering batch,
// the modified marks cleared, then the lists file. Saving: the entries split
// by bank and the lists written into a fresh folder, the files then forced
// to the disk together.
//
// A whole open and save of a SET through the program's save
// ("BM_SetOpenAndSave"): the book read and its TuneDeck recorded, the new
// TuneDeck built beside the old one, the swap, and the removal of the old
// one, which proves each file against what the save compared before it
// unlinks it; "x_open_save" is its time over the plain open and save of the
// same book measured right after it, the cost of the save's checks and of
// that removal.
//
// What a save compares: the snapshot of a TuneDeck of each size recorded
// as it is where the medium keeps change times, and with the digest of
// every file's content, as on media that keep none (FAT, exFAT, FUSE): the
// cost of that digest ("x_snapshot": its time over the plain snapshot's).
//
// Each reports CPU time per iteration and the time "per_entry" ("per_file"
// for the MIDI import). The open and save also reports its anchor beside it:
// "anchor_cpu" and the ratio "x_anchor" (the target: at most 4 at 3,000
// entries). The window's open reports "store_read_cpu" and "x_store_read"
// (the target: at most 2); it needs a display and is left out, saying so,
// without one. With TD_BENCH_SMOKE set (the CI smoke run) only a book of 300
// entries is registered (for the window too) and a tenth of the MIDI files
// is imported into a tenth of the book, so that the smoke run stays short.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "app/setfolder/HeldFolder.h"
#include "app/setfolder/TuneDeckSave.h"
#include "app/setfolder/TuneDeckSnapshot.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "performance/PerfImageQ7M3C.h"
#include "platform/SafeFileSave.h"
#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ProductVersion.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourceFileExporter.h"
#include "songdb/ResourceFileImporter.h"
#include "songdb/SMFTagReader.h"
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"
#include "songdb/TagReaders.h"

#ifdef TD_BENCH_WINDOW
#include "app/OrdivoApp.h"
#include "app/TDEdit.h"
#include "app/UiSeams.h"
#include "dialogs/TDSong.h"

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>
#endif

namespace {

using namespace Lumora::Ordivo;
namespace fs = std::filesystem;
using Bytes = std::vector<char>;

constexpr int kLists = 256;
constexpr int kListLength = 12;
constexpr int kMidiFiles = 1000;
constexpr int kBookForImport = 3000;

// Banks 0 to 249 of 120 positions: room for 30,000 entries.
const char* const kProduct =
    "<PRODUCT name='Bench'><VERSION name='1'><CHUNK><TDSONG version='0' release='3'/>"
    "<PERFMAN loader='Q7M3C'/></CHUNK><BANK name='B'><TUNEDECK use='yes'>"
    "<SONGS bankFrom='0' bankTo='249' posCount='120'/></TUNEDECK></BANK></VERSION></PRODUCT>";

bool IsSmokeRun() { return std::getenv("TD_BENCH_SMOKE") != nullptr; }

// The smoke run imports a tenth of the files into a tenth of the book.
int MidiFileCount() { return IsSmokeRun() ? kMidiFiles / 10 : kMidiFiles; }
int BookForImportCount() { return IsSmokeRun() ? kBookForImport / 10 : kBookForImport; }

struct SProduct {
    SProduct()
    {
        std::unique_ptr<Lumora::Pellis::CTinyXML2NodeAdapter> root(
            Lumora::Pellis::CTinyXML2NodeAdapter::ParseText(kProduct, true));
        product = std::make_unique<CProduct>(root.get());
        version = product->GetVersion(0);
        bank = version->GetBank(0);
        folder = fs::temp_directory_path() / ("td_open_save_bench_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~SProduct()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    std::unique_ptr<CProduct> product;
    CProductVersion* version = nullptr;
    CBank* bank = nullptr;
    fs::path folder;
};

SProduct& Product()
{
    static SProduct product;
    return product;
}

std::shared_ptr<SingleTDSongStorage> MakeEntry(int i, CBank* bank)
{
    // clang-format off
    auto entry = std::make_shared<SingleTDSongStorage>(L"Song " + std::to_wstring(i), kSongStyle, bank);
    entry->SetArtist(L"Artist " + std::to_wstring(i % 97));
    // clang-format on
    entry->SetGenre(L"Pop");
    entry->SetTempo(80 + i % 100);
    entry->SetStyleBank(static_cast<uint8_t>(i % 8));
    entry->SetStylePosition(static_cast<uint8_t>(i % 16));
    return entry;
}

// What opening reads into: the store and the lists.
struct SOpened {
    std::unique_ptr<CTDSongsStore> store;
    std::vector<std::shared_ptr<SingleResourceStorage>> lists;
};

// The bank files of a TuneDeck folder, in name order.
std::vector<fs::path> BankFiles(const fs::path& tuneDeck)
{
    std::vector<fs::path> files;
    for (const auto& file : fs::directory_iterator(tuneDeck / "SONGDB.TDD"))
        files.push_back(file.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Opens a TuneDeck folder the way the editor does, for the target bank.
SOpened Open(const fs::path& tuneDeck, const std::vector<fs::path>& bankFiles, CBank* bank)
{
    SOpened opened;
    opened.store = std::make_unique<CTDSongsStore>(kNumberingAutomatic, nullptr);
    CTDSongsStore& store = *opened.store;
    store.SetTargetBank(bank);
    for (const fs::path& file : bankFiles) {
        store.BeginUpdate();
        ResourceFileImporter importer(file.wstring(), false);
        importer.EnableKind(kKindTuneDeckEntry);
        importer.SetTargetVersion(bank->GetOwner());
        (void)importer.Import();  // the benchmark's own files read whole
        store.BeginBatch();
        // Only the time is measured: an entry the book refuses stays out.
        for (const auto& storage : importer.GetStorages())
            (void)store.Add(std::static_pointer_cast<SingleTDSongStorage>(storage));
        store.EndBatch();
        store.ClearAllModified();
        store.EndUpdate();
        store.Update();
    }
    ResourceFileImporter lists((tuneDeck / "LISTDB.TDL").wstring(), false);
    lists.EnableKind(kKindTuneDeckList);
    lists.SetSongsStore(&store);
    (void)lists.Import();  // the benchmark's own file reads whole
    opened.lists = lists.GetStorages();
    return opened;
}

// Saves into a fresh folder (fresh false: the folder a save built, with
// its "SONGDB.TDD") the way the editor does, for the target bank: the
// entries split by bank, the lists, then every file forced to the disk.
bool Save(const SOpened& opened, const fs::path& tuneDeck, CBank* bank, bool fresh = true)
{
    CProductVersion* version = bank->GetOwner();
    std::error_code error;
    if (fresh) fs::remove_all(tuneDeck, error);
    // clang-format off
    fs::create_directories(tuneDeck / "SONGDB.TDD");
    ResourceFileExporter entries(version, (tuneDeck / "SONGDB.TDD").wstring(), L"BANK", L"TDD", true);
    // clang-format on
    entries.SetCompression(true);
    entries.SetSyncDeferred(true);
    for (const auto& entry : opened.store->GetEntries()) entries.Add(entry);
    const bool entriesOk =
        entries.Write() == static_cast<int>(entries.GetGroupCount()) && entries.SyncWritten();
    ResourceFileExporter lists(version, tuneDeck.wstring(), L"LISTDB", L"TDL", false);
    lists.SetSyncDeferred(true);
    for (const auto& list : opened.lists) {
        list->SetTargetBank(bank);
        lists.Add(list);
    }
    return entriesOk && lists.Write() == 1 && lists.SyncWritten();
}

// A TuneDeck folder of n entries, made once per size.
struct SBook {
    explicit SBook(int n) : entries(n), source(Product().folder / ("source_" + std::to_string(n)))
    {
        SProduct& product = Product();
        SOpened made;
        made.store = std::make_unique<CTDSongsStore>(kNumberingAutomatic, nullptr);
        made.store->SetTargetBank(product.bank);
        made.store->BeginBatch();
        // Made entries of distinct names in an automatic book: none is refused.
        for (int i = 0; i < n; ++i) (void)made.store->Add(MakeEntry(i, product.bank));
        made.store->EndBatch();
        for (int l = 0; l < kLists; ++l) {
            auto list = std::make_shared<SingleTDListStorage>(L"List " + std::to_wstring(l),
                                                              made.store.get());
            // A list never refuses an entry.
            for (int k = 0; k < kListLength; ++k)
                (void)list->Insert(made.store->GetAt((l * 7 + k * 13) % n), -1);
            (void)list->SetPosition(static_cast<uint8_t>(l));  // a list takes any position
            made.lists.push_back(list);
        }
        ok = Save(made, source, product.bank);
        files = BankFiles(source);
        files.push_back(source / "LISTDB.TDL");
    }

    int entries;
    fs::path source;
    std::vector<fs::path> files;  // bank files, then the lists file
    bool ok = false;
};

SBook& Book(int n)
{
    static std::vector<std::unique_ptr<SBook>> books;
    for (const auto& book : books)
        if (book->entries == n) return *book;
    books.push_back(std::make_unique<SBook>(n));
    return *books.back();
}

void PerEntry(benchmark::State& state, int entries)
{
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(entries),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

bool PlainCopy(const SBook& book, const fs::path& out);

// CPU seconds of the process so far.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Besides its own time, reports its anchor measured in the same run right
// after it: "anchor_cpu" (CPU seconds of one plain read and write of the same
// files, fsync policy alike) and "x_anchor", its own CPU time over that.
void BM_OpenAndSave(benchmark::State& state)
{
    SBook& book = Book(static_cast<int>(state.range(0)));
    if (!book.ok) {
        state.SkipWithError("the TuneDeck could not be made");
        return;
    }
    const fs::path out = Product().folder / "saved";
    const std::vector<fs::path> bankFiles = BankFiles(book.source);
    const double start = CpuSeconds();
    for (auto _ : state) {
        const SOpened opened = Open(book.source, bankFiles, Product().bank);
        if (opened.store->GetCount() != static_cast<size_t>(book.entries) ||
            !Save(opened, out, Product().bank)) {
            state.SkipWithError("open or save failed");
            return;
        }
    }
    const double own = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    // The anchor runs as often as the open and save, and at least 5 times.
    const int64_t anchorRuns = std::max<int64_t>(state.iterations(), 5);
    const double anchorStart = CpuSeconds();
    for (int64_t i = 0; i < anchorRuns; ++i) {
        if (!PlainCopy(book, Product().folder / "plain")) {
            state.SkipWithError("plain copy failed");
            return;
        }
    }
    const double anchor = (CpuSeconds() - anchorStart) / static_cast<double>(anchorRuns);
    state.counters["anchor_cpu"] = anchor;
    state.counters["x_anchor"] = anchor > 0 ? own / anchor : 0;
    PerEntry(state, book.entries);
}

void BM_Open(benchmark::State& state)
{
    SBook& book = Book(static_cast<int>(state.range(0)));
    const std::vector<fs::path> bankFiles = BankFiles(book.source);
    for (auto _ : state) {
        const SOpened opened = Open(book.source, bankFiles, Product().bank);
        benchmark::DoNotOptimize(opened.store->GetCount());
    }
    PerEntry(state, book.entries);
}

Bytes ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWhole(const fs::path& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The anchor: the same files read whole and written whole into a fresh
// folder, then forced to the disk together.
bool PlainCopy(const SBook& book, const fs::path& out)
{
    std::error_code error;
    fs::remove_all(out, error);
    fs::create_directories(out / "SONGDB.TDD");
    std::vector<std::wstring> written;
    bool ok = true;
    for (const fs::path& file : book.files) {
        const fs::path target = out / fs::relative(file, book.source);
        ok = WriteWhole(target, ReadWhole(file)) && ok;
        written.push_back(target.wstring());
    }
    int platformError = 0;
    return SyncSavedFiles(written, platformError) && ok;
}

void BM_PlainReadWrite(benchmark::State& state)
{
    SBook& book = Book(static_cast<int>(state.range(0)));
    const fs::path out = Product().folder / "plain";
    for (auto _ : state) {
        if (!PlainCopy(book, out)) {
            state.SkipWithError("plain copy failed");
            return;
        }
    }
    PerEntry(state, book.entries);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("entries")->Unit(benchmark::kMillisecond);
    if (IsSmokeRun()) {
        bench->Arg(300);
        return;
    }
    for (int n : {1000, 3000, 10000, 30000}) bench->Arg(n);
}
BENCHMARK(BM_PlainReadWrite)->Apply(Sizes);
BENCHMARK(BM_OpenAndSave)->Apply(Sizes);
BENCHMARK(BM_Open)->Apply(Sizes);

// The open and save of a SET the way the program makes them: the book read
// and its TuneDeck recorded, then a save (app/setfolder) that builds the new
// TuneDeck beside the old one, writes it, swaps the two and removes the old
// one, proving each file it removes. Its time is that of the whole cycle;
// "x_open_save" is that over the plain open and save of the same book
// (BM_OpenAndSave's loop, measured right after it): what the save's checks,
// marks and removal cost.
void BM_SetOpenAndSave(benchmark::State& state)
{
    SBook& book = Book(static_cast<int>(state.range(0)));
    const fs::path set = Product().folder / ("BENCH" + std::to_string(book.entries) + ".SET");
    const fs::path tuneDeck = set / "TuneDeck";
    std::error_code error;
    fs::remove_all(set, error);
    fs::create_directories(set);
    fs::copy(book.source, tuneDeck, fs::copy_options::recursive, error);
    if (!book.ok || error) {
        state.SkipWithError("the SET could not be made");
        return;
    }
    const wxString setFolder = wxString::FromUTF8(set.string());
    CLocalSetFolderIO io;
    const double start = CpuSeconds();
    for (auto _ : state) {
        const std::vector<fs::path> bankFiles = BankFiles(tuneDeck);
        const SOpened opened = Open(tuneDeck, bankFiles, Product().bank);
        // What the TuneDeck holds as it is read, looked at below the SET
        // folder held open, as the window records it.
        STuneDeckSnapshot read;
        CHeldFolder held;
        if (opened.store->GetCount() != static_cast<size_t>(book.entries) ||
            RecordSetTuneDeck(io, setFolder, held, read).value != ETuneDeckState::Recorded) {
            state.SkipWithError("open failed");
            return;
        }
        std::set<wxString> members = {wxS("LISTDB.TDL")};
        for (const fs::path& bank : bankFiles)
            members.insert(wxS("SONGDB.TDD/") + wxString::FromUTF8(bank.filename().string()));
        CTuneDeckSave save(io, setFolder);
        if (save.Begin(read) != ESaveStep::Done ||
            !Save(opened, fs::path(save.GetBuilding().utf8_string()), Product().bank, false) ||
            !save.KeepUnread(members) || save.Commit() != ESaveStep::Done ||
            !save.GetLeftBehind().empty()) {
            state.SkipWithError("the save failed or left something behind");
            return;
        }
    }
    const double own = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    const int64_t plainRuns = std::max<int64_t>(state.iterations(), 5);
    const fs::path out = Product().folder / "saved";
    const std::vector<fs::path> bankFiles = BankFiles(book.source);
    const double plainStart = CpuSeconds();
    for (int64_t i = 0; i < plainRuns; ++i)
        if (!Save(Open(book.source, bankFiles, Product().bank), out, Product().bank)) {
            state.SkipWithError("open or save failed");
            return;
        }
    const double plain = (CpuSeconds() - plainStart) / static_cast<double>(plainRuns);
    state.counters["open_save_cpu"] = plain;
    state.counters["x_open_save"] = plain > 0 ? own / plain : 0;
    PerEntry(state, book.entries);
    fs::remove_all(set, error);
}
BENCHMARK(BM_SetOpenAndSave)->Apply(Sizes);

// One snapshot of the book's TuneDeck; false when it was not recorded.
bool RecordSnapshot(const SBook& book, EContentDigests digests)
{
    CLocalSetFolderIO io;
    const wxString tuneDeck = wxString::FromUTF8(book.source.string());
    CHeldFolder held;
    if (!held.Hold(io, tuneDeck).Ok()) return false;
    STuneDeckSnapshot snapshot;
    const bool ok = RecordTuneDeckFolder(io, held, wxString(), snapshot, digests).value ==
                    ETuneDeckState::Recorded;
    benchmark::DoNotOptimize(snapshot.entries.size());
    return ok;
}

// The snapshot a save records of the TuneDeck, without digests (range 1 =
// 0) or with the digest of each file (1); the one with digests also reports
// the one without, measured right after it: "snapshot_cpu" (CPU seconds of
// one) and "x_snapshot", its own CPU time over that.
void BM_TuneDeckSnapshot(benchmark::State& state)
{
    SBook& book = Book(static_cast<int>(state.range(0)));
    const EContentDigests digests =
        state.range(1) != 0 ? EContentDigests::Always : EContentDigests::Never;
    uintmax_t bytes = 0;
    for (const fs::path& file : book.files) bytes += fs::file_size(file);
    bool ok = book.ok;
    const double start = CpuSeconds();
    for (auto _ : state) ok = RecordSnapshot(book, digests) && ok;
    const double own = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    if (digests == EContentDigests::Always) {
        const int64_t runs = std::max<int64_t>(state.iterations(), 5);
        const double plainStart = CpuSeconds();
        for (int64_t i = 0; i < runs; ++i) ok = RecordSnapshot(book, EContentDigests::Never) && ok;
        const double plain = (CpuSeconds() - plainStart) / static_cast<double>(runs);
        state.counters["snapshot_cpu"] = plain;
        state.counters["x_snapshot"] = plain > 0 ? own / plain : 0;
    }
    if (!ok) {
        state.SkipWithError("the TuneDeck could not be recorded");
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    PerEntry(state, book.entries);
}

void SnapshotCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"entries", "digest"})->Unit(benchmark::kMillisecond);
    for (int n : IsSmokeRun() ? std::vector<int>{300} : std::vector<int>{1000, 3000, 10000, 30000})
        for (int digest : {0, 1}) bench->Args({n, digest});
}
BENCHMARK(BM_TuneDeckSnapshot)->Apply(SnapshotCases);

// ---------------------------------------------------------------------------
// Importing MIDI files.

void Put32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

// A small format-1 file: a tempo track with a title, tempo, meter and key,
// and one track of a few notes.
Bytes SmallMidiFile(int n)
{
    Bytes track0;
    const std::string title = "Tune " + std::to_string(n);
    const char head[] = {0, static_cast<char>(0xFF), 0x03, static_cast<char>(title.size())};
    track0.insert(track0.end(), head, head + sizeof head);
    track0.insert(track0.end(), title.begin(), title.end());
    const unsigned char meta[] = {0,    0xFF, 0x51, 3, 0x07,
                                  0xA1, 0x20,  // tempo 120
                                  0,    0xFF, 0x58, 4, 4,
                                  2,    24,   8,  // 4/4
                                  0,    0xFF, 0x59, 2, static_cast<unsigned char>(n % 7),
                                  0,  // key
                                  0,    0xFF, 0x2F, 0};
    track0.insert(track0.end(), meta, meta + sizeof meta);
    Bytes track1;
    for (int k = 0; k < 64; ++k) {
        const unsigned char note[] = {0,    0x90, static_cast<unsigned char>(60 + k % 12), 100,
                                      0x60, 0x80, static_cast<unsigned char>(60 + k % 12), 0};
        track1.insert(track1.end(), note, note + sizeof note);
    }
    const unsigned char end[] = {0, 0xFF, 0x2F, 0};
    track1.insert(track1.end(), end, end + sizeof end);

    Bytes out = {'M', 'T', 'h', 'd'};
    Put32(out, 6);
    const char header[] = {0, 1, 0, 2, 0, static_cast<char>(0x60)};
    out.insert(out.end(), header, header + sizeof header);
    for (const Bytes* track : {&track0, &track1}) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        Put32(out, static_cast<uint32_t>(track->size()));
        out.insert(out.end(), track->begin(), track->end());
    }
    return out;
}

struct SMidiFiles {
    SMidiFiles()
    {
        const fs::path folder = Product().folder / "midi";
        fs::create_directories(folder);
        for (int n = 0; n < MidiFileCount(); ++n) {
            paths.push_back(folder / ("tune" + std::to_string(n) + ".mid"));
            ok = WriteWhole(paths.back(), SmallMidiFile(n)) && ok;
        }
    }
    std::vector<fs::path> paths;
    bool ok = true;
};

SMidiFiles& MidiFiles()
{
    static SMidiFiles files;
    return files;
}

void PerFile(benchmark::State& state)
{
    state.counters["per_file"] =
        benchmark::Counter(MidiFileCount(), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

// Per file what the editor's import does: the three tag readers, the entry
// built from the path, the name and selection number looked up in the book
// (from the indexes of one run of lookups), the entry added; the book
// numbered once for the import. The book already holds 3,000 entries,
// copied for each iteration outside the timing and released outside it.
// A full book (its song range exactly as large as what it holds) refuses
// every file after its lookups.
void ImportMidiFiles(benchmark::State& state, bool full)
{
    SMidiFiles& files = MidiFiles();
    SProduct& product = Product();
    if (!files.ok) {
        state.SkipWithError("the MIDI files could not be written");
        return;
    }
    constexpr int kFullBookBanks = 25;
    CRMArea fullBook(kKindTuneDeckEntry, "full", nullptr);
    // The only range of an area is always taken.
    (void)fullBook.AddRange(CRMBankRange(kKindTuneDeckEntry, -1, 0, kFullBookBanks - 1, 0,
                                         BookForImportCount() / kFullBookBanks));
    std::vector<std::shared_ptr<SingleTDSongStorage>> existing;
    for (int i = 0; i < BookForImportCount(); ++i) existing.push_back(MakeEntry(i, product.bank));
    for (auto _ : state) {
        state.PauseTiming();
        auto book = std::make_unique<CTDSongsStore>(kNumberingAutomatic, nullptr);
        CTDSongsStore& store = *book;
        store.SetTargetBank(product.bank);
        if (full) store.SetBankRanges(&fullBook);
        store.BeginBatch();
        // The same entries every round: the timed import meets the same book.
        for (const auto& entry : existing) (void)store.Add(entry);
        store.EndBatch();
        state.ResumeTiming();

        CFileNameTagReader fileNameReader;
        CID3TagReader id3Reader;
        CSMFTagReader smfReader;
        store.BeginUpdate();
        store.BeginBatch();
        store.BeginLookups();
        for (const fs::path& path : files.paths) {
            fileNameReader.Open(path.wstring());
            ITagReader* reader = &fileNameReader;
            if (id3Reader.Open(&fileNameReader))
                reader = &id3Reader;
            else if (smfReader.Open(&fileNameReader))
                reader = &smfReader;
            auto entry =
                std::make_shared<SingleTDSongStorage>(path.wstring(), reader, product.bank);
            if (store.FindByName(entry->GetName(0)) != -1 ||
                store.FindBySelectionNumber(entry->GetSelectionNumber()) != -1 ||
                store.Add(entry) == full) {
                state.SkipWithError(full ? "a full book took a file"
                                         : "an imported file was not added");
                return;
            }
            entry->SetModified();
        }
        store.EndLookups();
        store.EndBatch();
        store.EndUpdate();
        benchmark::DoNotOptimize(store.GetCount());
        // The book goes outside the timing, as it came: releasing it is
        // not part of the import.
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    PerFile(state);
}

void BM_ImportMidiFiles(benchmark::State& state) { ImportMidiFiles(state, false); }
BENCHMARK(BM_ImportMidiFiles)->Unit(benchmark::kMillisecond);

void BM_ImportMidiFilesIntoFullBook(benchmark::State& state) { ImportMidiFiles(state, true); }
BENCHMARK(BM_ImportMidiFilesIntoFullBook)->Unit(benchmark::kMillisecond);

// The anchor: the same files read whole.
void BM_ReadMidiFiles(benchmark::State& state)
{
    SMidiFiles& files = MidiFiles();
    for (auto _ : state) {
        size_t bytes = 0;
        for (const fs::path& path : files.paths) bytes += ReadWhole(path).size();
        benchmark::DoNotOptimize(bytes);
    }
    PerFile(state);
}
BENCHMARK(BM_ReadMidiFiles)->Unit(benchmark::kMillisecond);

#ifdef TD_BENCH_WINDOW
// ---------------------------------------------------------------------------
// The main window's open of a SET, beside the songs store's read of the same
// files.

// The main window, hidden; its target is the first product of the
// program's database that reads third-generation performances.
frmTDEdit* mainWindow = nullptr;

void DestroyMainWindow()
{
    if (!mainWindow) return;
    mainWindow->Destroy();
    mainWindow = nullptr;
    wxTheApp->ProcessIdle();
}

bool MakeMainWindow()
{
    DestroyMainWindow();
    mainWindow = new frmTDEdit;
    if (!mainWindow->Create(nullptr, wxID_ANY, kMainWindowCaption, wxDefaultPosition,
                            wxSize(500, 400), wxDEFAULT_FRAME_STYLE)) {
        mainWindow->Destroy();
        mainWindow = nullptr;
        return false;
    }
    CProductsDB* db = CProductsDB::GetInstance();
    for (unsigned index = 0; index < db->GetProductCount(); ++index) {
        CProduct* product = db->GetProduct(index);
        CBank* bank = frmTDEdit::FindTargetBank(product);
        if (bank && bank->GetOwner()->GetPerformanceGeneration() == 3)
            return mainWindow->SetTarget(product->GetName());
    }
    return false;
}

// A SET of n entries as importing n MIDI files makes them (each with the
// target's default performance) and a few lists, saved as the editor saves
// it: one bank file per bank, then the lists file.
struct SImportedSet {
    SImportedSet(int n, CBank* bank)
        : entries(n), folder(Product().folder / ("IMPORTED" + std::to_string(n) + ".SET")),
          tuneDeck(folder / "TuneDeck")
    {
        SOpened made;
        made.store = std::make_unique<CTDSongsStore>(kNumberingAutomatic, nullptr);
        CTDSongsStore& store = *made.store;
        store.SetTargetBank(bank);
        store.BeginBatch();
        CFileNameTagReader reader;
        for (int i = 0; i < n; ++i) {
            reader.Open(L"/music/tune" + std::to_wstring(i) + L".mid");
            if (!store.Add(std::make_shared<SingleTDSongStorage>(reader.GetPath(), &reader, bank)))
                return;
        }
        store.EndBatch();
        for (int l = 0; l < 4; ++l) {
            auto list =
                std::make_shared<SingleTDListStorage>(L"List " + std::to_wstring(l), &store);
            // A list never refuses an entry.
            for (int k = 0; k < kListLength; ++k) (void)list->Insert(store.GetAt(l + k * 7), -1);
            (void)list->SetPosition(static_cast<uint8_t>(l));  // a list takes any position
            made.lists.push_back(list);
        }
        ok = Save(made, tuneDeck, bank);
        bankFiles = BankFiles(tuneDeck);
    }

    int entries;
    fs::path folder;
    fs::path tuneDeck;
    std::vector<fs::path> bankFiles;
    bool ok = false;
};

// Reports the window's CPU time per open, and beside it, measured in the same
// run right after it: "store_read_cpu" (CPU seconds of the songs store's read
// of the same bank files and lists file for the same target) and
// "x_store_read", the window's time over that (the target: at most 2). Each
// open is a new window's first, as at start-up (the first rows fit the
// columns); the window is made and the book released outside the timing, as
// the store read releases its store outside it.
void BM_WindowOpen(benchmark::State& state)
{
    if (!MakeMainWindow()) {
        state.SkipWithError("the main window could not be made");
        return;
    }
    CBank* bank = mainWindow->GetTargetBank();
    const SImportedSet set(static_cast<int>(state.range(0)), bank);
    if (!set.ok) {
        state.SkipWithError("the SET could not be made");
        return;
    }
    int messages = 0;
    SetMessageBoxHandler([&messages](const wxString&, const wxString&, long, wxWindow*) {
        ++messages;
        return wxOK;
    });
    double own = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!MakeMainWindow() || mainWindow->GetTargetBank() != bank) {
            state.SkipWithError("the main window could not be made");
            return;
        }
        state.ResumeTiming();
        const double start = CpuSeconds();
        mainWindow->OpenSET(wxString(set.folder.wstring()));
        own += CpuSeconds() - start;
        if (mainWindow->GetSongsStore()->GetCount() != static_cast<size_t>(set.entries) ||
            messages != 0) {
            state.SkipWithError("the window did not open the SET without a word");
            return;
        }
    }
    SetMessageBoxHandler(nullptr);
    DestroyMainWindow();
    own /= static_cast<double>(state.iterations());

    const int64_t anchorRuns = std::max<int64_t>(state.iterations(), 5);
    double anchor = 0;
    for (int64_t i = 0; i < anchorRuns; ++i) {
        const double start = CpuSeconds();
        SOpened opened = Open(set.tuneDeck, set.bankFiles, bank);
        anchor += CpuSeconds() - start;
        if (opened.store->GetCount() != static_cast<size_t>(set.entries)) {
            state.SkipWithError("the store did not read the SET");
            return;
        }
    }
    anchor /= static_cast<double>(anchorRuns);
    state.counters["store_read_cpu"] = anchor;
    state.counters["x_store_read"] = anchor > 0 ? own / anchor : 0;
    PerEntry(state, set.entries);
}

void WindowSizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("entries")->Unit(benchmark::kMillisecond);
    bench->Arg(IsSmokeRun() ? 300 : 3000);
}

// Opens the display and makes a main window there; false, saying why, when
// either cannot be done (the case is then left out).
bool StartWindow(int& argc, char** argv)
{
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "open_save_bench: no display: the main window's open is left out\n");
        return false;
    }
    wxLog::EnableLogging(false);
    wxTheApp->SetVendorName(kVendorName);
    wxTheApp->SetAppName(kApplicationName);
    // The configuration stays in memory: the benchmark writes nothing of
    // the user's.
    wxStringInputStream empty(wxEmptyString);
    delete wxConfigBase::Set(new wxFileConfig(empty));
    // A window is what needs the display: the case runs only where one can
    // be made.
    const bool made = MakeMainWindow();
    DestroyMainWindow();
    if (!made)
        std::fprintf(stderr, "open_save_bench: no main window for a third-generation target: "
                             "its open is left out\n");
    return made;
}

void StopWindow()
{
    DestroyMainWindow();
    delete wxConfigBase::Set(nullptr);
    wxEntryCleanup();
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifdef TD_BENCH_WINDOW
    StartProgramLibraries();
    RegisterSongDialog();
#else
    (void)FXBuildEffectIndex();
    Lumora::Performance::RegisterPerformanceStartup();
#endif
    FXGetLibInterface()->BuildLegacyTypeMap();
#ifdef TD_BENCH_WINDOW
    const bool window = StartWindow(argc, argv);
    if (window) benchmark::RegisterBenchmark("BM_WindowOpen", BM_WindowOpen)->Apply(WindowSizes);
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef TD_BENCH_WINDOW
    if (window) StopWindow();
    StopProgramLibraries();
#endif
    return 0;
}
