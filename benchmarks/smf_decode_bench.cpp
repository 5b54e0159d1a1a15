// Decoding speed of Standard MIDI Files through the file decoder (merger over
// one track decoder per track), beside a plain read of the same bytes. The
// files are generated with fixed seeds: type 0 and type 1 with several
// tracks, running status, lyrics and chord texts, a few hundred KB in all.
#include "mididata/EventNodePool.h"
#include "mididata/SMFDecoder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the four tag characters, the data length as a big-endian 32-bit number and the data. A
// length of 300 is stored as 00 00 01 2C. The tag must have at least four characters.
void Chunk(Bytes& out, const char* tag, const Bytes& data)
{
    out.insert(out.end(), tag, tag + 4);
    const uint32_t n = uint32_t(data.size());
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    out.insert(out.end(), data.begin(), data.end());
}

// The channel is ORed into the status byte, so it must stay within 0 to 15. The random draws sit
// in separate statements, which fixes their order and so the bytes for a given seed.
Bytes Track(std::mt19937& rng, int events, int channel)
{
    static const char* const kChords[] = {"Am7", "C", "G7", "Dm", "F#m7b5/E"};
    static const char* const kWords[] = {"la ", "love ", "night ", "/sing", "\\page"};
    Bytes t;
    for (int i = 0; i < events; ++i) {
        // Delta times stay below 128, so each fits one byte of the variable-length format.
        t.push_back(uint8_t(rng() % 48));
        const uint32_t r = rng() % 10;
        if (r < 7) {
            // Running status after the first note on.
            if (i == 0) t.push_back(uint8_t(0x90 | channel));
            t.push_back(uint8_t(36 + rng() % 48));
            t.push_back(uint8_t(rng() % 128));
        } else {
            // About one event in ten is a chord text (meta type 0x01) and two in ten are lyrics
            // (0x05). The texts are short enough for a one-byte length.
            const char* text = r == 7 ? kChords[rng() % 5] : kWords[rng() % 5];
            const size_t n = std::char_traits<char>::length(text);
            t.insert(t.end(), {0xFF, uint8_t(r == 7 ? 0x01 : 0x05), uint8_t(n)});
            t.insert(t.end(), text, text + n);
            t.push_back(0x00);
            // A meta event cancels running status. This note on with velocity 0, in effect a note
            // off, sets the status again, so the next note can omit it, even when the very first
            // event was a text.
            t.insert(t.end(), {uint8_t(0x90 | channel), uint8_t(60), uint8_t(0)});
        }
    }
    t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
    return t;
}

std::vector<Bytes> Files()
{
    std::mt19937 rng(7);
    std::vector<Bytes> files;
    for (int f = 0; f < 8; ++f) {
        // Even files are type 1 with six tracks of 5,000 steps, odd ones type 0 with a single
        // track of 30,000.
        const int tracks = f % 2 ? 1 : 6;
        Bytes file;
        Chunk(file, "MThd", {0, uint8_t(tracks > 1), 0, uint8_t(tracks), 0x01, 0x80});
        for (int t = 0; t < tracks; ++t) Chunk(file, "MTrk", Track(rng, 30000 / tracks, t));
        files.push_back(file);
    }
    return files;
}

size_t TotalSize(const std::vector<Bytes>& files)
{
    size_t n = 0;
    for (const Bytes& f : files) n += f.size();
    return n;
}

void BM_DecodeSMF(benchmark::State& state)
{
    const std::vector<Bytes> files = Files();
    for (auto _ : state) {
        size_t events = 0;
        for (const Bytes& f : files) {
            auto dec = BuildSMFDecoder(f.data(), uint32_t(f.size()));
            if (!dec || dec->Begin() < 0) continue;
            while (!dec->IsAtEnd()) {
                // Starts as null so that a call yielding no events ends the loop instead of
                // repeating forever.
                SMidiEventNode* chain = nullptr;
                dec->GetNextEvent(chain);
                if (!chain) break;
                for (SMidiEventNode* n = chain; n; n = n->GetNext()) ++events;
                // Each chain is counted first and then freed here, before the next one is fetched.
                FreeEventChain(chain);
            }
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalSize(files)));
}
BENCHMARK(BM_DecodeSMF);

void BM_PlainRead(benchmark::State& state)
{
    // The same seeds give the same bytes as in BM_DecodeSMF, so the two throughputs can be
    // compared.
    const std::vector<Bytes> files = Files();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const Bytes& f : files)
            for (uint8_t b : f) sum += b;
        // Keeps the sum in use, so the reading loop is not optimised away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalSize(files)));
}
BENCHMARK(BM_PlainRead);

}  // namespace

BENCHMARK_MAIN();
