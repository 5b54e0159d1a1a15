// Writing and reading back a chunked resource file of 3,000 items of a few
// hundred bytes each, compressed: into memory and from it, and to a file and
// from it, beside a plain copy of the same item bytes. Each benchmark reports
// the time per item ("items" counter rate) and the bytes of item data moved.
#include "platform/Chunk.h"
#include "platform/VQBlockCodec.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ChunkedFileWriter.h"
#include "songdb/SingleResourceStorage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Lumora::Ordivo;
using Bytes = std::vector<uint8_t>;

// Shared by the corpus, the per-item counter and the read checks, which fail unless exactly this
// many valid items come back.
constexpr int kItems = 3000;

// An entry-like record: names, a few numbers and a tail of small values.
Bytes Record(std::mt19937& random)
{
    // The name, at most nine characters ("Song 9999"), is zero-padded to 32 bytes, so the resize
    // never cuts it. With a tail of 200 to 399 bytes a record has 232 to 431.
    Bytes out;
    const std::string name = "Song " + std::to_string(random() % 10000);
    out.insert(out.end(), name.begin(), name.end());
    out.resize(32, 0);
    const size_t tail = 200 + random() % 200;
    // The tail repeats the ramp 0 to 15, which compresses well, with about one byte in 24 replaced
    // by the low byte of a further random draw.
    for (size_t i = 0; i < tail; ++i)
        out.push_back(static_cast<uint8_t>(random() % 24 == 0 ? random() : i % 16));
    return out;
}

class BenchStorage : public SingleResourceStorage {
public:
    // Bank and position are the high and low byte of n: item 300 gets bank 1, position 44, and the
    // last one, 2999, gets bank 11, position 183. Numbers from 65536 up would repeat earlier
    // places.
    BenchStorage(int n, Bytes bytes)
        : SingleResourceStorage(kKindTuneDeckEntry, L"Song " + std::to_wstring(n), true),
          data(std::move(bytes))
    {
        (void)SetBank(static_cast<uint8_t>(n / 256));      // the base part never refuses
        (void)SetPosition(static_cast<uint8_t>(n % 256));  // the base part never refuses
        (void)SetTargetChunkType(8);                       // the base part never refuses
        (void)SetTargetVersion(1, 0);                      // the base part never refuses
    }
    SingleResourceStorage* Clone() const override { return new BenchStorage(*this); }
    bool WriteItem(CChunk& chunk, int, std::wstring&) override
    {
        // A short write counts as a failure of the item.
        return chunk.WriteBufferRaw(data.data(), static_cast<uint32_t>(data.size())) == data.size();
    }

    Bytes data;
};

class Owner : public IChunkedFileWriterOwner {
public:
    // Rounds the byte count up to whole 8-byte words, so 17 bytes would take 3 words. The
    // arguments 3 and 1 must match those passed to codec.Compress, or the work memory may not fit.
    Owner() : work((CVQBlockCodec::GetWorkMemSize(3, 1) + 7) / 8) {}
    bool IsCompressionOn() const override { return true; }
    uint32_t Compress(const void* input, uint32_t size, void* output) override
    {
        codec.SetWorkMem(work.data());
        return static_cast<uint32_t>(codec.Compress(input, size, output, 3, 1));
    }
    const CProductVersion* GetTargetVersion() const override { return nullptr; }
    // The text is dropped; the benchmarks notice a failed write by the writer's return value.
    void AddError(const std::wstring&) override {}

private:
    CVQBlockCodec codec;
    std::vector<uint64_t> work;  // 8-byte aligned work memory
};

struct Corpus {
    std::vector<std::shared_ptr<BenchStorage>> storages;
    size_t bytes = 0;

    Corpus()
    {
        // The fixed seed gives the same records in every run, so timings stay comparable.
        std::mt19937 random(12345);
        for (int n = 0; n < kItems; ++n) {
            storages.push_back(std::make_shared<BenchStorage>(n, Record(random)));
            bytes += storages.back()->data.size();
        }
    }
};

const Corpus& TheCorpus()
{
    static const Corpus corpus;
    return corpus;
}

void Fill(ChunkedFileWriter& writer)
{
    for (const auto& storage : TheCorpus().storages) writer.Add(storage);
}

void Report(benchmark::State& state)
{
    // The rate is inverted into time per item: an iteration of 3 ms shows as 1 microsecond.
    state.counters["items"] = benchmark::Counter(static_cast<double>(kItems),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
    // Counts uncompressed item bytes, so throughput compares directly with the plain copy. It
    // needs the final iteration count, hence the call after the loop.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TheCorpus().bytes));
}

size_t ReadAll(ChunkedFileReader& reader)
{
    // Invalid items are passed over without being counted, so a damaged item shows up as a total
    // below kItems. The reader is used up afterwards; each pass opens a new one.
    size_t count = 0;
    while (auto item = reader.NextItem()) count += item->IsValid() ? 1 : 0;
    return count;
}

void BM_PlainCopy(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    Bytes out(corpus.bytes);
    for (auto _ : state) {
        size_t at = 0;
        for (const auto& storage : corpus.storages) {
            std::memcpy(out.data() + at, storage->data.data(), storage->data.size());
            at += storage->data.size();
        }
        // Together with the clobber below, this keeps the compiler from dropping copies whose
        // result is never read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_WriteToMemory(benchmark::State& state)
{
    Owner owner;
    for (auto _ : state) {
        // A new writer for each iteration, so the time includes adding the items as well as
        // compressing and writing them.
        ChunkedFileWriter writer(owner);
        Fill(writer);
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;
        if (!writer.WriteToMemory(data, size)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(data.get());
    }
    Report(state);
}

void BM_ReadFromMemory(benchmark::State& state)
{
    Owner owner;
    ChunkedFileWriter writer(owner);
    Fill(writer);
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
    // Written once, outside the timing. After an error here the loop body does not run, so no
    // reader opens a missing buffer.
    if (!writer.WriteToMemory(data, size)) state.SkipWithError("write failed");
    for (auto _ : state) {
        ChunkedFileReader reader;
        if (!reader.Open(data.get(), size) || ReadAll(reader) != kItems)
            state.SkipWithError("read failed");
    }
    Report(state);
}

std::wstring BenchPath()
{
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder ? folder : "/tmp") + "/resfile_bench.tdd";
    return std::wstring(path.begin(), path.end());
}

void BM_WriteToFile(benchmark::State& state)
{
    Owner owner;
    const std::wstring path = BenchPath();
    for (auto _ : state) {
        ChunkedFileWriter writer(owner);
        Fill(writer);
        if (!writer.WriteToFile(path)) state.SkipWithError("write failed");
    }
    Report(state);
}

void BM_ReadFromFile(benchmark::State& state)
{
    Owner owner;
    const std::wstring path = BenchPath();
    ChunkedFileWriter writer(owner);
    Fill(writer);
    // Writes its own file, so it does not depend on BM_WriteToFile having run before.
    if (!writer.WriteToFile(path)) state.SkipWithError("write failed");
    for (auto _ : state) {
        ChunkedFileReader reader;
        if (!reader.Open(path) || ReadAll(reader) != kItems) state.SkipWithError("read failed");
    }
    Report(state);
    // Undoes the character-by-character widening of BenchPath, as std::remove takes a narrow path.
    // The readers are gone by now, each having ended with its iteration.
    const std::string narrow(path.begin(), path.end());
    std::remove(narrow.c_str());
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
