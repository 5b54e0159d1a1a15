// The songs store under the editor's heaviest everyday load: an automatic
// store of 60 banks x 50 positions filled with 3,000 entries while 256
// custom lists follow it, then every tenth entry removed (each removal
// renumbers the store and reaches every list). Beside it the same work on
// plain vectors: one sequence numbered after each change the same way, and
// 256 vectors from which every removed entry is erased. Both report the
// time per entry added ("entries" counter, inverted rate).
#include "songdb/SingleTDListStorage.h"
#include "songdb/TDSongsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Lumora::Ordivo;
using Entry = std::shared_ptr<SingleTDSongStorage>;

constexpr int kBanks = 60;
constexpr int kPositions = 50;
constexpr int kEntries = kBanks * kPositions;
constexpr int kLists = 256;
constexpr int kPerList = 12;
constexpr int kRemoveEvery = 10;

// The entries are made once: building an entry (with its default
// performance) is not what is measured.
const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        for (int i = 0; i < kEntries; ++i)
            out.push_back(std::make_shared<SingleTDSongStorage>(L"Song " + std::to_wstring(i),
                                                                kSongMidi, nullptr));
        return out;
    }();
    return entries;
}

// The entry that element k of list n holds.
int ListElement(int n, int k) { return (n * 37 + k * 251) % kEntries; }

void Count(benchmark::State& state)
{
    state.counters["entries"] = benchmark::Counter(static_cast<double>(kEntries),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_SongsStore(benchmark::State& state)
{
    const std::vector<Entry>& entries = Entries();
    CRMArea grid(kKindTuneDeckEntry, "TDD", nullptr);
    if (!grid.AddRange(CRMBankRange(kKindTuneDeckEntry, -1, 0, kBanks - 1, 0, kPositions))) {
        state.SkipWithError("the song grid was refused");
        return;
    }
    for (auto _ : state) {
        CTDSongsStore store(kNumberingAutomatic, &grid);
        std::vector<std::unique_ptr<SingleTDListStorage>> lists;
        for (int n = 0; n < kLists; ++n)
            lists.push_back(
                std::make_unique<SingleTDListStorage>(L"List " + std::to_wstring(n), &store));
        for (const Entry& entry : entries)
            if (!store.Add(entry)) state.SkipWithError("store full");
        // A list never refuses an entry.
        for (int n = 0; n < kLists; ++n)
            for (int k = 0; k < kPerList; ++k)
                (void)lists[static_cast<size_t>(n)]->Insert(
                    entries[static_cast<size_t>(ListElement(n, k))], -1);
        // Original entry 10 k sits at index 9 k once k entries before it went.
        for (size_t i = 0; i < store.GetCount(); i += kRemoveEvery - 1)
            if (!store.RemoveAt(static_cast<int>(i))) state.SkipWithError("removal refused");
        benchmark::DoNotOptimize(store.GetCount());
        benchmark::DoNotOptimize(lists.back()->GetCount());
    }
    Count(state);
}

// Numbers a plain sequence the way the store does: bank by bank.
void Renumber(std::vector<Entry>& sequence)
{
    for (size_t i = 0; i < sequence.size(); ++i) {
        (void)sequence[i]->SetBank(static_cast<uint8_t>(i / kPositions));  // a song takes any place
        // A song takes any place.
        (void)sequence[i]->SetPosition(static_cast<uint8_t>(i % kPositions));
    }
}

void BM_PlainVector(benchmark::State& state)
{
    const std::vector<Entry>& entries = Entries();
    for (auto _ : state) {
        std::vector<Entry> sequence;
        std::vector<std::vector<Entry>> lists(kLists);
        for (const Entry& entry : entries) {
            sequence.push_back(entry);
            Renumber(sequence);
        }
        for (int n = 0; n < kLists; ++n)
            for (int k = 0; k < kPerList; ++k)
                lists[static_cast<size_t>(n)].push_back(
                    entries[static_cast<size_t>(ListElement(n, k))]);
        for (size_t i = 0; i < sequence.size(); i += kRemoveEvery - 1) {
            const Entry gone = sequence[i];
            for (std::vector<Entry>& list : lists)
                list.erase(std::remove(list.begin(), list.end(), gone), list.end());
            sequence.erase(sequence.begin() + static_cast<std::ptrdiff_t>(i));
            Renumber(sequence);
        }
        benchmark::DoNotOptimize(sequence.size());
        benchmark::DoNotOptimize(lists.back().size());
    }
    Count(state);
}

}  // namespace

BENCHMARK(BM_PlainVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongsStore)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
