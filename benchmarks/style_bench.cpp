// Loading and saving a full style through the style container: loading
// checks, normalises and reads the stored compact tree; saving builds the
// tree and compacts it (identical blocks merged, long blocks cut, merged
// again). Beside them a plain copy of the same chunk bytes, and the
// normalising of stored trees of growing size on its own, its time per block
// level when it grows linearly with the tree. Each benchmark reports the
// chunk bytes handled.
#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "mididata/StyleContainer.h"
#include "mididata/StyleRepair.h"
#include "platform/ChunkNav.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBar = 1536;

// A track of the given bars: a note every step ticks, its pitch from the
// seed, with a controller sweep on melodic tracks.
Bytes Track(uint32_t bars, uint32_t step, int seed, bool sweep)
{
    // Valid events into memory: the encoder refuses none of them.
    CMemEncoder encoder(false);
    const uint32_t length = bars * kBar;
    for (uint32_t at = 0, i = 0; at + step / 2 < length; at += step, ++i) {
        const int note = 36 + int((i * 7 + uint32_t(seed) * 5) % 48);
        SMidiEventNode* on = AllocEventNode();
        on->event.eventWord = uint32_t(kEventNoteOn) | uint32_t(note) << 16 | 100u << 24;
        if (sweep && i % 4 == 0) {
            SMidiEventNode* cc = AllocEventNode();
            cc->event.eventWord = uint32_t(kEventControlChange) | 1u << 16 | ((i * 3) % 128) << 24;
            on->SetNext(cc);
        }
        (void)encoder.PutEvents(at - encoder.GetCurrentTime(), on);
        FreeEventChain(on);
        SMidiEventNode* off = AllocEventNode();
        off->event.eventWord = uint32_t(kEventNoteOff) | uint32_t(note) << 16 | 64u << 24;
        if (sweep && i % 4 == 0) {
            SMidiEventNode* cc = AllocEventNode();
            cc->event.eventWord = uint32_t(kEventControlChange) | 1u << 16;
            off->SetNext(cc);
        }
        (void)encoder.PutEvents(step / 2, off);
        FreeEventChain(off);
    }
    (void)encoder.PutEndOfTrack(length);
    (void)encoder.Close();
    return Bytes(encoder.GetOutputStart(), encoder.GetOutputStart() + encoder.GetWrittenSize());
}

// Every element and pattern filled: the same drum track in every pattern of
// an element, busy tracks long enough to be cut, short tracks repeated.
Bytes StoredStyle()
{
    CStyleContainer style(NstStyleDefaults(), nullptr, 0);
    // Settings in range and a style in memory: nothing here is refused.
    (void)style.SetVersion(5);
    (void)style.SetName("Benchmark Style");
    for (int e = 0; e < kNstElementCount; ++e) {
        const int patterns = style.GetPatternCount(e);
        const uint8_t bars = e < 4 ? 4 : 2;
        const Bytes drums = Track(bars, 96, e, false);
        for (int p = 0; p < patterns; ++p) {
            (void)style.SetPatternBars(e, p, bars);
            CNstArvoIfc& s = *style.GetStyle();
            s.GetTrack(e, p, 0)->SetStream(drums.data(), uint32_t(drums.size()), bars * kBar);
            for (int t = 1; t < kNstTrackCount; ++t) {
                const bool busy = t == 1 || t == 3;
                const uint32_t trackBars = busy ? bars : 1;
                const Bytes stream = Track(trackBars, busy ? 24 : 192, e * 16 + p * 8 + t, !busy);
                s.GetTrack(e, p, t)->SetStream(stream.data(), uint32_t(stream.size()),
                                               trackBars * kBar);
            }
        }
    }
    Bytes out;
    (void)style.Write(out, true, true);
    return out;
}

const Bytes& Stored()
{
    static const Bytes bytes = StoredStyle();
    return bytes;
}

void BM_StyleLoad(benchmark::State& state)
{
    const Bytes& stored = Stored();
    for (auto _ : state) {
        CStyleContainer container(NstStyleDefaults(), stored.data(), stored.size());
        if (!container.HasStyle()) state.SkipWithError("the stored style did not load");
        benchmark::DoNotOptimize(container.GetStyle());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.size()));
}
BENCHMARK(BM_StyleLoad)->Unit(benchmark::kMillisecond);

void BM_StyleSave(benchmark::State& state)
{
    const Bytes& stored = Stored();
    CStyleContainer container(NstStyleDefaults(), stored.data(), stored.size());
    Bytes out;
    for (auto _ : state) {
        if (container.Write(out, true, true) == 0) state.SkipWithError("the style did not save");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.size()));
}
BENCHMARK(BM_StyleSave)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state)
{
    const Bytes& stored = Stored();
    Bytes copy(stored.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stored.data(), stored.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.size()));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// The first patterns (in element order) filled, every track of 32 bars
// whose notes never repeat: cut into pieces, each pattern stores about 48
// blocks.
Bytes ManyBlockStyle(int64_t patterns)
{
    CStyleContainer style(NstStyleDefaults(), nullptr, 0);
    // Settings in range and valid events in memory: nothing here is refused.
    (void)style.SetVersion(5);
    constexpr uint8_t bars = 32;
    int64_t filled = 0;
    uint32_t seed = 0;
    for (int e = 0; e < kNstElementCount && filled < patterns; ++e) {
        for (int p = 0; p < style.GetPatternCount(e) && filled < patterns; ++p, ++filled) {
            (void)style.SetPatternBars(e, p, bars);
            CNstArvoIfc& s = *style.GetStyle();
            for (int t = 0; t < kNstTrackCount; ++t, ++seed) {
                CMemEncoder encoder(false);
                const uint32_t length = bars * kBar;
                for (uint32_t at = 0, i = 0; at < length; at += 48, ++i) {
                    const uint32_t note = 24 + (i * 7 + seed * 3) % 80;
                    const uint32_t velocity = 1 + (i + seed * 11) % 127;
                    SMidiEventNode* on = AllocEventNode();
                    on->event.eventWord = uint32_t(kEventNoteOn) | note << 16 | velocity << 24;
                    (void)encoder.PutEvents(at - encoder.GetCurrentTime(), on);
                    FreeEventChain(on);
                    SMidiEventNode* off = AllocEventNode();
                    off->event.eventWord = uint32_t(kEventNoteOff) | note << 16 | 64u << 24;
                    (void)encoder.PutEvents(24, off);
                    FreeEventChain(off);
                }
                (void)encoder.PutEndOfTrack(length);
                (void)encoder.Close();
                s.GetTrack(e, p, t)->SetStreamFrom(encoder);
            }
        }
    }
    Bytes out;
    (void)style.Write(out, true, true);
    return out;
}

// The blocks of a stored tree's pool.
int64_t PoolBlocks(CChunkNav& nav)
{
    int64_t blocks = 0;
    nav.GoRoot();
    if (nav.Enter() && nav.Next() && nav.Enter())
        while (nav.Next()) ++blocks;
    nav.GoRoot();
    return blocks;
}

// Normalises a stored tree of the given patterns into the buffer its check
// asks for; "blocks" counts the stored blocks, "per_block" the time for
// each, which stays level when the time grows linearly.
void BM_StyleNormalise(benchmark::State& state)
{
    Bytes stored = ManyBlockStyle(state.range(0));
    CChunkNav nav(stored.data(), stored.size());
    CNstChunkFixer fixer;
    const uint32_t size = fixer.Check(nav, false);
    if (size == 0) state.SkipWithError("the stored style needs no normalising");
    Bytes buffer(size);
    for (auto _ : state) {
        if (!fixer.Normalise(nav, buffer.data(), size))
            state.SkipWithError("the style did not normalise");
        benchmark::DoNotOptimize(buffer.data());
    }
    const int64_t blocks = PoolBlocks(nav);
    state.counters["blocks"] = double(blocks);
    state.counters["per_block"] =
        benchmark::Counter(double(blocks), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored.size()));
}

void RegisterNormalise()
{
    // About 100, 1,000 and 2,200 blocks (every pattern); the smoke run keeps
    // to the smallest tree.
    const bool smoke = std::getenv("TD_BENCH_SMOKE") != nullptr;
    auto* bench = benchmark::RegisterBenchmark("BM_StyleNormalise", BM_StyleNormalise)
                      ->Unit(benchmark::kMillisecond);
    bench->Arg(2);
    if (!smoke) bench->Arg(21)->Arg(46);
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterNormalise();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
