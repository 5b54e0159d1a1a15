// Speed and ratio of the "VQ" compressors (methods 0, 1 and 2) beside
// LZO1X-1 and zlib level 6 on the same bytes: a resource-file-like image of
// TuneDeck-like records, MIDI-like event bytes, text and random bytes.
// Each benchmark reports bytes processed (of uncompressed data) and "ratio",
// the uncompressed size divided by the compressed size.
#include "platform/VQBlockCodec.h"

#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------------------
// Corpus (fixed seeds: the same bytes on every run).

class CImage {
public:
    // Grows at the end only, apart from the four size bytes that Close rewrites in place. Growth
    // can move the storage, so chunks are remembered by offset, not by pointer.
    Bytes bytes;

    // Keeps the low eight bits only; U16 relies on this and passes its value unmasked for the low
    // byte.
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    // High byte first: 0x1234 goes out as 12 34. U32 builds on the same order.
    void U16(uint32_t v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U32(uint32_t v)
    {
        U16(v >> 16);
        U16(v);
    }
    void Text8(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        U8(0);
    }
    // The cast to uint8_t keeps a char above 0x7F from being sign-extended into the high byte. "A"
    // gives 00 41, and the terminator takes two bytes as well.
    void Text16(const std::string& s)
    {
        for (char c : s) U16(static_cast<uint8_t>(c));
        U16(0);
    }
    // Opens a chunk: 8-byte header with a big-endian size filled in by Close.
    size_t Open(uint8_t type, uint8_t a, uint8_t release, uint8_t flags)
    {
        // This offset is the handle for Close. A chunk opened before the outer one is closed lies
        // inside it and counts towards its size.
        const size_t at = bytes.size();
        U8(type);
        U8(a);
        U8(release);
        U8(flags);
        U32(0);
        return at;
    }
    void Close(size_t at)
    {
        // The 8 header bytes are left out: a chunk opened at offset 100 with 5 bytes of payload
        // ends at 113 and stores 113 - 100 - 8 = 5. Close inner chunks first, once their content
        // is complete.
        const uint32_t size = static_cast<uint32_t>(bytes.size() - at - 8);
        for (int i = 0; i < 4; ++i) bytes[at + 4 + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    }
};

// A bank file's worth of TuneDeck-like entries, each followed by a style
// performance chunk.
Bytes ResourceImage(int records)
{
    // clang-format off
    static const char* const kGenres[] = {"Pop", "Rock", "Ballad", "Latin", "Dance", "Jazz", "Country"};
    static const char* const kArtists[] = {"The Midnight Band", "Anna Rossi", "Los Tres", "Kathy & The Keys",
                                           "Orchestra Nova", "DJ Lumo", "Unknown"};
    static const char* const kWords[] = {"Love", "Night", "Summer", "Dance", "Blue", "River", "Dream", "Fire"};
    // clang-format on
    std::mt19937 gen(1125);
    CImage img;
    // Stays open around every record and is closed after the loop, so its size spans the whole
    // image but its own header.
    const size_t root = img.Open('L', 'U', 'M', 0x10);
    for (int i = 0; i < records; ++i) {
        const std::string name = std::string(kWords[gen() % 8]) + " " + kWords[gen() % 8];
        const std::string genre = kGenres[gen() % 7];
        const std::string artist = kArtists[gen() % 7];
        // Takes at most five characters of the artist, so "Los Tres" gives the folder "Los T".
        // Names recur inside a record and across records, which gives the compressors matches to
        // find.
        const std::string path = "<USB>\\SONGS\\" + artist.substr(0, 5) + "\\" + name + ".MID";
        const std::string text = "<USB>\\LYRICS\\" + name + ".TXT";
        // 60 to 199, so the value fits the single byte written below as well as the 16-bit copy
        // near the end of the record.
        const uint32_t tempo = 60 + gen() % 140;

        const size_t item = img.Open(8, 0, 3, 0x10);
        size_t sub = img.Open(0, 0, 2, 0x08);
        img.U8(gen() % 4);
        img.Text8(genre);
        img.Text8(artist);
        img.U8(tempo);
        img.U8(0x10 + 1 + gen() % 12);
        img.U8(0x23);
        img.U8(0);
        for (int j = 0; j < 7; ++j) img.U8(0);
        // The same two strings again in two-byte form, where every other byte is zero for this
        // ASCII text.
        img.Text16(genre);
        img.Text16(artist);
        img.Close(sub);
        sub = img.Open(1, 2, 0, 0x08);
        img.Text8(path);
        img.Close(sub);
        sub = img.Open(2, 2, 0, 0x08);
        img.Text8(text);
        img.Close(sub);
        sub = img.Open(3, 0, 0, 0x08);
        img.U32(i + 1);
        img.U8(gen() % 2);
        img.U8(1);
        img.U8(0);
        img.Close(sub);
        sub = img.Open(5, 2, 0, 0x08);
        img.Text16(path);
        img.Close(sub);
        sub = img.Open(6, 2, 0, 0x08);
        img.Text16(text);
        img.Close(sub);
        sub = img.Open(7, 0, 0, 0x08);
        img.U16(tempo);
        img.Close(sub);
        img.Close(item);

        // The performance: mostly default settings, a few that differ.
        const size_t perf = img.Open(9, 2, 0, 0x10);
        // The formula depends on j alone, so 150 of the 160 bytes are the same in each record (j =
        // 10 gives 70 & 63 = 6). Only the ten positions divisible by 16 are drawn at random.
        for (int j = 0; j < 160; ++j) img.U8(j % 16 == 0 ? gen() % 128 : (j * 7) & 0x3F);
        img.Close(perf);
    }
    img.Close(root);
    return img.bytes;
}

// Writes seven bits per byte, highest group first, with 0x80 set on all but the last. The groups
// come out of v lowest first, so they are buffered and then emitted backwards: 192 is collected as
// 40, 81 and written as 81 40.
void VarLen(Bytes& out, uint32_t v)
{
    // Five groups of seven bits cover 35 bits, enough for any 32-bit value.
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(buf[--n]);
}

// Track data: delta times, notes with running status, controllers and
// program changes.
Bytes MidiEvents(size_t size)
{
    std::mt19937 gen(2);
    Bytes out;
    static const uint8_t kScale[] = {60, 62, 64, 65, 67, 69, 71, 72};
    // Tested only between rounds, so the last round can run past the size; the resize after the
    // loop trims it.
    while (out.size() < size) {
        const uint8_t channel = gen() % 16;
        if (gen() % 16 == 0) {
            VarLen(out, 0);
            // A braced list is evaluated left to right, so the controller number is drawn before
            // its value, and the sequence of draws stays fixed.
            out.insert(out.end(), {static_cast<uint8_t>(0xB0 | channel),
                                   static_cast<uint8_t>(gen() % 2 ? 7 : 10),
                                   static_cast<uint8_t>(gen() % 128)});
        }
        if (gen() % 64 == 0) {
            VarLen(out, 0);
            out.insert(out.end(),
                       {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(gen() % 128)});
        }
        // 0, 96, 192 or 288 ticks; the first two take one byte, the others two.
        VarLen(out, (gen() % 4) * 96);
        out.push_back(static_cast<uint8_t>(0x90 | channel));
        const int notes = 1 + gen() % 4;
        for (int i = 0; i < notes; ++i) {
            // The first note's delta time already stands before the status byte; the others need a
            // zero delta of their own to sound together with it.
            if (i > 0) VarLen(out, 0);
            out.push_back(kScale[gen() % 8]);
            out.push_back(static_cast<uint8_t>(80 + gen() % 40));
        }
        VarLen(out, 96 + (gen() % 3) * 96);
        for (int i = 0; i < notes; ++i) {
            if (i > 0) VarLen(out, 0);
            out.push_back(kScale[i % 8]);
            // Under the running note-on status, velocity 0 counts as a note-off in MIDI, so no
            // further status byte is needed.
            out.push_back(0);
        }
    }
    // May cut the last event in the middle, which is harmless for data that is only compressed and
    // compared.
    out.resize(size);
    return out;
}

Bytes Text(size_t size)
{
    // clang-format off
    static const char* const kWords[] = {"the", "song", "style", "keyboard", "arranger", "tempo", "and",
                                         "with", "voice", "intro", "ending", "fill", "variation", "of",
                                         "a", "to", "bank", "list", "entry", "performance"};
    // clang-format on
    std::mt19937 gen(3);
    Bytes out;
    int inLine = 0;
    while (out.size() < size) {
        const char* w = kWords[gen() % 20];
        out.insert(out.end(), w, w + std::strlen(w));
        // Every twelfth word ends the line with a full stop and CR LF in place of the space.
        if (++inLine == 12) {
            out.insert(out.end(), {'.', '\r', '\n'});
            inLine = 0;
        } else {
            out.push_back(' ');
        }
    }
    out.resize(size);
    return out;
}

// Random bytes leave the codecs no pattern to use, so this shows their speed and overhead on data
// that does not shrink.
Bytes RandomBytes(size_t size)
{
    std::mt19937 gen(4);
    Bytes out(size);
    for (uint8_t& b : out) b = static_cast<uint8_t>(gen());
    return out;
}

struct SCorpus {
    const char* name;
    Bytes bytes;
};

const std::vector<SCorpus>& Corpus()
{
    // Built once, on the first call, and unchanged afterwards. The benchmarks hold pointers to
    // these elements until they run, so the vector must outlive registration and never grow later.
    static const std::vector<SCorpus> corpus = [] {
        std::vector<SCorpus> c;
        c.push_back({"records", ResourceImage(3000)});
        c.push_back({"midi", MidiEvents(128 * 1024)});
        c.push_back({"text", Text(128 * 1024)});
        c.push_back({"random", RandomBytes(64 * 1024)});
        Bytes mixed;
        for (const SCorpus& part : c)
            mixed.insert(mixed.end(), part.bytes.begin(), part.bytes.end());
        c.push_back({"mixed", std::move(mixed)});
        return c;
    }();
    return corpus;
}

// ---------------------------------------------------------------------------
// Codecs under test.

struct SCodec {
    const char* name;
    // Compress into out (resized to the result); false on failure.
    bool (*compress)(const Bytes& in, Bytes& out, void* work);
    // Expand packed into out (already sized); false on failure.
    bool (*expand)(const Bytes& packed, Bytes& out);
    // Bytes of scratch memory that compress needs; 0 for zlib, which allocates its own.
    size_t workSize;
};

// The method is a template argument so that each variant has the plain signature SCodec stores as
// a function pointer.
template <uint8_t Method>
bool VQCompress(const Bytes& in, Bytes& out, void* work)
{
    CVQBlockCodec codec;
    // Sized for the largest possible result first, then cut to the real length; a result of 0
    // means failure and leaves out empty.
    out.resize(CVQBlockCodec::GetBlockBound(in.size()));
    codec.SetWorkMem(work);
    // Level 3 and Method must agree with the GetWorkMemSize arguments in kCodecs, which decide how
    // large the work buffer is.
    const size_t n =
        codec.Compress(in.data(), static_cast<uint32_t>(in.size()), out.data(), 3, Method);
    out.resize(n);
    return n != 0;
}

bool VQExpand(const Bytes& packed, Bytes& out)
{
    CVQBlockCodec codec;
    // Decompress is not given the packed data, so it depends on the Inspect call before it, and &&
    // keeps that order. A size that differs from out stops here, before anything is written.
    return codec.Inspect(packed.data(), packed.size()) == out.size() &&
           codec.Decompress(out.data(), true) == out.size();
}

bool LzoCompress(const Bytes& in, Bytes& out, void* work)
{
    // The usual worst-case bound for LZO1X, as incompressible input grows slightly: 65536 bytes
    // get 65536 + 4096 + 67 = 69699.
    out.resize(in.size() + in.size() / 16 + 64 + 3);
    lzo_uint n = out.size();
    const bool ok = lzo1x_1_compress(in.data(), in.size(), out.data(), &n, work) == LZO_E_OK;
    out.resize(n);
    return ok;
}

bool LzoExpand(const Bytes& packed, Bytes& out)
{
    // Goes in as the capacity of out and comes back as the number of bytes written, so a short
    // result is caught by the comparison below.
    lzo_uint n = out.size();
    return lzo1x_decompress_safe(packed.data(), packed.size(), out.data(), &n, nullptr) ==
               LZO_E_OK &&
           n == out.size();
}

bool ZlibCompress(const Bytes& in, Bytes& out, void*)
{
    // Holds the capacity before compress2 and the compressed length after it.
    uLongf n = compressBound(in.size());
    out.resize(n);
    const bool ok = compress2(out.data(), &n, in.data(), in.size(), 6) == Z_OK;
    out.resize(n);
    return ok;
}

bool ZlibExpand(const Bytes& packed, Bytes& out)
{
    uLongf n = out.size();
    return uncompress(out.data(), &n, packed.data(), packed.size()) == Z_OK && n == out.size();
}

const SCodec kCodecs[] = {
    {"vq_method0", VQCompress<0>, VQExpand, CVQBlockCodec::GetWorkMemSize(3, 0)},
    {"vq_method1", VQCompress<1>, VQExpand, CVQBlockCodec::GetWorkMemSize(3, 1)},
    {"vq_method2", VQCompress<2>, VQExpand, CVQBlockCodec::GetWorkMemSize(3, 2)},
    {"lzo1x_1", LzoCompress, LzoExpand, LZO1X_1_MEM_COMPRESS},
    {"zlib_6", ZlibCompress, ZlibExpand, 0},
};

void SetCounters(benchmark::State& state, size_t raw, size_t packed)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw));
    // An empty result reports 0 instead of dividing by zero.
    state.counters["ratio"] = packed ? double(raw) / double(packed) : 0.0;
}

void Compress(benchmark::State& state, const SCodec* codec, const SCorpus* corpus)
{
    // 64-bit elements give the work memory 8-byte alignment. The size is rounded up with one word
    // to spare: 9 bytes give 3 words, and 0 bytes still give 1, so the pointer is never null.
    std::vector<uint64_t> work((codec->workSize + 7) / 8 + 1);
    // Lives outside the loop so its storage is reused from pass to pass; the codec's resizing is
    // still part of the measured time.
    Bytes packed;
    for (auto _ : state) {
        if (!codec->compress(corpus->bytes, packed, work.data())) {
            state.SkipWithError("compression failed");
            return;
        }
        // Keeps the optimizer from discarding a result that nothing else reads.
        benchmark::DoNotOptimize(packed.data());
    }
    SetCounters(state, corpus->bytes.size(), packed.size());
}

void Expand(benchmark::State& state, const SCodec* codec, const SCorpus* corpus)
{
    std::vector<uint64_t> work((codec->workSize + 7) / 8 + 1);
    Bytes packed;
    // Done once before the loop, so only expansion is timed.
    if (!codec->compress(corpus->bytes, packed, work.data())) {
        state.SkipWithError("compression failed");
        return;
    }
    // Must have the exact original size, because the expand functions compare their result with
    // out.size().
    Bytes out(corpus->bytes.size());
    for (auto _ : state) {
        if (!codec->expand(packed, out)) {
            state.SkipWithError("expansion failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Compared after the loop to keep the check out of the timing; it therefore sees the output of
    // the last pass.
    if (out != corpus->bytes) state.SkipWithError("expansion differs from the input");
    SetCounters(state, corpus->bytes.size(), packed.size());
}

}  // namespace

int main(int argc, char** argv)
{
    // LZO requires a successful lzo_init before its other functions are used.
    if (lzo_init() != LZO_E_OK) return 1;
    for (const SCorpus& corpus : Corpus()) {
        for (const SCodec& codec : kCodecs) {
            const std::string suffix = std::string(codec.name) + "/" + corpus.name;
            // Both loop variables are references, so these addresses point into the static tables
            // and stay valid until the benchmarks run below. The names read like
            // "compress/lzo1x_1/midi".
            benchmark::RegisterBenchmark(("compress/" + suffix).c_str(), Compress, &codec, &corpus)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("expand/" + suffix).c_str(), Expand, &codec, &corpus)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Removes the flags it recognizes from argv, so whatever is left can be reported as an error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
