// Loading and saving a full style through the style container: loading
// checks, normalises and reads the stored compact tree; saving builds the
// tree and compacts it (identical blocks merged, long blocks cut, merged
// again). Beside them a plain copy of the same chunk bytes. Each benchmark
// reports the chunk bytes handled.
#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "mididata/StyleContainer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBar = 1536;

// A track of the given bars: a note every step ticks, its pitch from the
// seed, with a controller sweep on melodic tracks.
Bytes Track(uint32_t bars, uint32_t step, int seed, bool sweep)
{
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
                s.GetTrack(e, p, t)->SetStream(stream.data(), uint32_t(stream.size()), trackBars * kBar);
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

} // namespace

BENCHMARK_MAIN();
