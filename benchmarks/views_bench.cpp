// The book's data view without a window (a fake report) over a songs store
// of 3,000 synthetic entries of every type, for a target of generation 3
// with a vocal processor from the program's own product database:
//   - a rebuild without filter, and one with a name and a tempo criterion;
//   - SortByField by Name, Key, Sel. No. and Voice Preset, with an earlier
//     sort (Artist) as the second key, the direction toggled each time;
//   - saving and restoring a selection of all 3,000 rows;
//   - beside them, a plain std::sort of the same 3,000 shared pointers by
//     name with the same case fold.
// Each reports the time per entry ("entries" counter, inverted rate).
#include "platform/AsciiCase.h"
#include "app/OrdivoApp.h"
#include "app/ProductsLoader.h"
#include "app/TDEdit.h"
#include "app/TDTuneDeckView.h"
#include "platform/ProgramResources.h"
#include "songdb/ProductsArchive.h"
#include "songdb/ProductsDB.h"
#include "songdb/ResourcesNames.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/TDSongsStore.h"
#include "tests/app/FakeReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Lumora::Ordivo;
using Entry = std::shared_ptr<SingleTDSongStorage>;

constexpr int kEntries = 3000;

// The first product of the program's database with generation-3
// performances and a vocal processor; null when there is none.
CBank* TargetBank()
{
    CProductsDB* db = CProductsDB::GetInstance();
    if (db->GetProductCount() == 0) {
        const SProgramResource* archive =
            CProgramResources::Find(kProductsArchiveType, kProductsArchiveNumber);
        std::wstring error;
        if (!archive || LoadProductsArchive(archive->data, archive->size, *db, error) <= 0)
            return nullptr;
    }
    for (unsigned index = 0; index < db->GetProductCount(); ++index) {
        CProduct* product = db->GetProduct(index);
        CBank* bank = frmTDEdit::FindTargetBank(product);
        if (bank && product->GetVocalProcessor() &&
            bank->GetOwner()->GetPerformanceGeneration() == 3)
            return bank;
    }
    return nullptr;
}

// The store and the views' names, made once: building entries is not what
// is measured.
struct SBook {
    CBank* bank = TargetBank();
    CTDSongsStore store{kNumberingAutomatic, nullptr};
    CStylesNames styles;
    CVPPresetsNames presets;
    std::vector<Entry> entries;

    SBook()
    {
        if (!bank) return;
        store.SetTargetBank(bank);
        styles.Fill(bank->GetOwner());
        presets.Fill(bank->GetOwner());
        store.BeginUpdate();
        for (int i = 0; i < kEntries; ++i) {
            // Names, numbers and keys scattered so that no sort meets sorted input.
            const int scatter = (i * 1543) % kEntries;
            auto entry = std::make_shared<SingleTDSongStorage>(
                (i % 2 ? L"song " : L"Song ") + std::to_wstring(scatter),
                static_cast<uint8_t>(i % 3 + 1), bank);
            entry->SetSelectionNumber(static_cast<uint32_t>((scatter * 7) % 10000));
            entry->SetArtist(L"Artist " + std::to_wstring(scatter % 97));
            entry->SetTempo(30 + scatter % 200);
            SKeySignature key;
            key.accidentals = static_cast<int8_t>(scatter % 15 - 7);
            key.mode = scatter % 2;
            if (scatter % 5) entry->SetKey(key);
            entry->SetUseGlobalVPPreset(static_cast<uint8_t>(scatter % 4 == 0));
            entry->SetVPPreset(SResourceRef{kKindVPPreset, 0, static_cast<uint8_t>(scatter % 100)});
            if (!store.Add(entry)) break;
            entries.push_back(entry);
        }
        store.EndUpdate();
    }
};

// Freed by main before the libraries stop.
std::unique_ptr<SBook>& BookHolder()
{
    static std::unique_ptr<SBook> book;
    return book;
}

SBook& Book()
{
    if (!BookHolder()) BookHolder() = std::make_unique<SBook>();
    return *BookHolder();
}

// A data view attached to a fake report, rows built.
struct SView {
    TDTuneDeckView view{&Book().store, &Book().styles, &Book().presets};
    FakeReport report;
    SView()
    {
        report.AttachDataProvider(&view);
        view.Update(true);
    }
    ~SView() { report.AttachDataProvider(nullptr); }

    int Position(int id)
    {
        for (int position = 0; position < view.GetFieldCount(); ++position)
            if (view.GetModel().GetFieldId(position) == id) return position;
        return -1;
    }
};

bool Ready(benchmark::State& state)
{
    if (Book().entries.size() != static_cast<size_t>(kEntries)) {
        state.SkipWithError(
            "no target of generation 3 with a vocal processor, or the store is full");
        return false;
    }
    return true;
}

void Count(benchmark::State& state)
{
    state.counters["entries"] = benchmark::Counter(static_cast<double>(kEntries),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_RebuildWithoutFilter(benchmark::State& state)
{
    if (!Ready(state)) return;
    SView fixture;
    for (auto _ : state) {
        fixture.view.Rebuild();
        benchmark::DoNotOptimize(fixture.view.GetRowCount());
    }
    Count(state);
}
BENCHMARK(BM_RebuildWithoutFilter);

void BM_RebuildWithNameAndTempoFilter(benchmark::State& state)
{
    if (!Ready(state)) return;
    SView fixture;
    CSongFilter filter;
    filter.SetName(wxS("song 1"));
    filter.tempoOn = true;
    filter.tempoFrom = 60;
    filter.tempoTo = 180;
    fixture.view.SetFilter(filter);
    for (auto _ : state) {
        fixture.view.Rebuild();
        benchmark::DoNotOptimize(fixture.view.GetRowCount());
    }
    Count(state);
}
BENCHMARK(BM_RebuildWithNameAndTempoFilter);

// A tempo criterion every entry meets: all 3,000 rows, sorted by name.
void BM_RebuildAllRowsWithTempoFilter(benchmark::State& state)
{
    if (!Ready(state)) return;
    SView fixture;
    CSongFilter filter;
    filter.tempoOn = true;
    filter.tempoFrom = 30;
    filter.tempoTo = 250;
    fixture.view.SetFilter(filter);
    for (auto _ : state) {
        fixture.view.Rebuild();
        benchmark::DoNotOptimize(fixture.view.GetRowCount());
    }
    if (fixture.view.GetRowCount() != kEntries) state.SkipWithError("the filter left rows out");
    Count(state);
}
BENCHMARK(BM_RebuildAllRowsWithTempoFilter);

// Argument: the field id sorted by, after Artist.
void BM_SortByField(benchmark::State& state)
{
    if (!Ready(state)) return;
    SView fixture;
    fixture.view.SortByField(fixture.Position(CSongColumnModel::kFieldArtist), true);
    const int position = fixture.Position(static_cast<int>(state.range(0)));
    if (position < 0) {
        state.SkipWithError("the target does not offer the field");
        return;
    }
    fixture.view.SortByField(position, true);
    bool ascending = false;
    for (auto _ : state) {
        fixture.view.SortByField(position, ascending);
        ascending = !ascending;
        benchmark::DoNotOptimize(fixture.view.GetRows().front());
    }
    Count(state);
}
BENCHMARK(BM_SortByField)
    ->ArgName("field")
    ->Arg(CSongColumnModel::kFieldName)
    ->Arg(CSongColumnModel::kFieldKey)
    ->Arg(CSongColumnModel::kFieldSelNo)
    ->Arg(CSongColumnModel::kFieldVoicePreset);

void BM_SaveAndRestoreSelectionOfAllRows(benchmark::State& state)
{
    if (!Ready(state)) return;
    SView fixture;
    fixture.report.SelectAll(true);
    for (auto _ : state) {
        fixture.view.SaveSelection();
        fixture.view.RestoreSelection();
        benchmark::DoNotOptimize(fixture.report.focused);
    }
    if (fixture.report.GetSelectedCount() != kEntries)
        state.SkipWithError("the selection was not kept");
    Count(state);
}
BENCHMARK(BM_SaveAndRestoreSelectionOfAllRows);

// The floor for a sort: the same pointers by name, nothing else.
void BM_PlainSortByName(benchmark::State& state)
{
    if (!Ready(state)) return;
    std::vector<Entry> rows = Book().entries;
    bool ascending = true;
    for (auto _ : state) {
        std::sort(rows.begin(), rows.end(), [ascending](const Entry& a, const Entry& b) {
            const int result = CompareAsciiNoCase(a->GetName(0), b->GetName(0));
            return ascending ? result < 0 : result > 0;
        });
        ascending = !ascending;
        benchmark::DoNotOptimize(rows.front());
    }
    Count(state);
}
BENCHMARK(BM_PlainSortByName);

// The anchor of a rebuild: std::sort of the 3,000 name keys, folded once
// beforehand, from the store's order each time.
void BM_SortPrecomputedNameKeys(benchmark::State& state)
{
    if (!Ready(state)) return;
    std::vector<std::wstring> keys;
    for (const Entry& entry : Book().entries) {
        std::wstring key = entry->GetName(0);
        for (wchar_t& c : key) c = FoldAsciiCase(c);
        keys.push_back(std::move(key));
    }
    std::vector<const std::wstring*> order;
    for (auto _ : state) {
        order.clear();
        for (const std::wstring& key : keys) order.push_back(&key);
        std::sort(order.begin(), order.end(),
                  [](const std::wstring* a, const std::wstring* b) { return *a < *b; });
        benchmark::DoNotOptimize(order.front());
    }
    Count(state);
}
BENCHMARK(BM_SortPrecomputedNameKeys);

}  // namespace

int main(int argc, char** argv)
{
    StartProgramLibraries();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BookHolder().reset();
    StopProgramLibraries();
    return 0;
}
