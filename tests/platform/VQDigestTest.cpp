// The streams of the three "VQ" compressors, pinned as digests.
//
// The model test holds the compressors to their algorithms on a few inputs;
// this one holds them to the streams they wrote when they were last checked,
// over many sizes and kinds of input: any change of a single byte anywhere
// shows here, whatever path of the compressor it went through. Each case
// compresses prefixes of one generated input, at sizes on both sides of the
// shortest searched input, of the compressors' inner batches and of the
// 16380-position sweeps of method 1, all through one reused work memory as a
// resource file's writer gives it.
#include "platform/VQBlockCodec.h"
#include "platform/VQCompress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// clang-format off
constexpr size_t kSizes[] = {18,    19,    20,    31,    32,    33,    64,    255,   256,   257,
                             260,   1000,  4095,  4096,  16379, 16380, 16381, 16384, 32760, 32761,
                             // clang-format on
                             40000, 49153, 65535, 65536, 65537, 100000, 140000};
constexpr size_t kLongest = 140000;

// Chunk-like records as the writer of resource files stores them: 8-byte
// headers with big-endian sizes, names in 8-bit and 16-bit text, small
// numbers, and a block of mostly default settings after each record.
Bytes Records(uint32_t seed)
{
    // clang-format off
    static const char* const kWords[] = {"Love", "Night", "Summer", "Dance",
                                         "Blue", "River", "Dream", "Fire"};
    static const char* const kArtists[] = {"The Midnight Band", "Anna Rossi", "Los Tres",
                                           // clang-format on
                                           "Orchestra Nova"};
    std::mt19937 gen(seed);
    Bytes out;
    auto text8 = [&](const std::string& s) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    };
    auto text16 = [&](const std::string& s) {
        for (char c : s) out.insert(out.end(), {0, static_cast<uint8_t>(c)});
        out.insert(out.end(), {0, 0});
    };
    auto open = [&](uint8_t type) {
        out.insert(out.end(), {type, 0, 2, 0x08, 0, 0, 0, 0});
        return out.size();
    };
    auto close = [&](size_t body) {
        const size_t size = out.size() - body;
        for (int i = 0; i < 4; ++i) out[body - 4 + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    };
    for (uint32_t i = 0; out.size() < kLongest; ++i) {
        // One draw per statement: the order of operands is not fixed.
        std::string name = kWords[gen() % 8];
        name = name + " " + kWords[gen() % 8];
        const std::string artist = kArtists[gen() % 4];
        const std::string path = "<USB>\\SONGS\\" + artist.substr(0, 5) + "\\" + name + ".MID";
        size_t body = open(0);
        out.push_back(static_cast<uint8_t>(60 + gen() % 140));
        text8(name);
        text8(artist);
        text16(name);
        close(body);
        body = open(1);
        text8(path);
        text16(path);
        out.insert(out.end(), {static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i), 1, 0});
        close(body);
        body = open(9);
        for (int j = 0; j < 160; ++j)
            out.push_back(static_cast<uint8_t>(j % 16 == 0 ? gen() % 128 : (j * 7) & 0x3F));
        close(body);
    }
    return out;
}

// Words of a small vocabulary in lines.
Bytes Prose(uint32_t seed)
{
    // clang-format off
    static const char* const kWords[] = {"the", "song", "style", "keyboard", "arranger", "tempo", "and",
                                         "with", "voice", "intro", "ending", "fill", "variation", "of"};
    // clang-format on
    std::mt19937 gen(seed);
    Bytes out;
    for (int inLine = 1; out.size() < kLongest; ++inLine) {
        const std::string w = kWords[gen() % 14];
        out.insert(out.end(), w.begin(), w.end());
        out.push_back(inLine % 12 == 0 ? '\n' : ' ');
    }
    return out;
}

// Note events with delta times and running status.
Bytes Events(uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out;
    while (out.size() < kLongest) {
        if (gen() % 8 == 0) {
            out.insert(out.end(), {0, static_cast<uint8_t>(0xB0 | gen() % 16), 7,
                                   static_cast<uint8_t>(gen() % 128)});
        }
        out.insert(out.end(),
                   {static_cast<uint8_t>(gen() % 4 * 24), static_cast<uint8_t>(0x90 | gen() % 16),
                    static_cast<uint8_t>(48 + gen() % 24), static_cast<uint8_t>(64 + gen() % 64)});
    }
    return out;
}

// Random bytes over an alphabet of the given size.
Bytes Random(uint32_t seed, uint32_t alphabet)
{
    std::mt19937 gen(seed);
    Bytes out(kLongest);
    for (uint8_t& b : out) b = static_cast<uint8_t>(gen() % alphabet);
    return out;
}

// Runs of one byte of every length, separated by a few random bytes: long
// matches at distance 1 next to short ones.
Bytes Runs(uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out;
    while (out.size() < kLongest) {
        const size_t length = gen() % 3000;
        out.insert(out.end(), length, static_cast<uint8_t>(gen() % 4));
        for (uint32_t i = gen() % 6; i > 0; --i) out.push_back(static_cast<uint8_t>(gen()));
    }
    return out;
}

// Pieces copied from up to 60000 bytes back, some altered, over random
// bytes: matches of every distance form, some beyond reach.
Bytes FarCopies(uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out(kLongest);
    for (uint8_t& b : out) b = static_cast<uint8_t>(gen());
    for (size_t at = 3000; at + 2000 < kLongest; at += 500 + gen() % 2000) {
        const size_t from = at - 1 - gen() % std::min<size_t>(at - 1, 60000);
        const size_t length = 3 + gen() % 1500;
        for (size_t i = 0; i < length; ++i) out[at + i] = out[from + i];
        if (gen() % 2) out[at + gen() % length] ^= 0x40;
    }
    return out;
}

// Records, prose, events and noise in turn, so that the kind of input
// changes within one stream.
Bytes Mixed(uint32_t seed)
{
    const Bytes parts[] = {Records(seed), Prose(seed), Events(seed), Random(seed, 256)};
    Bytes out;
    for (size_t i = 0; out.size() < kLongest; ++i) {
        const Bytes& part = parts[i % 4];
        const size_t from = (i * 7919) % (kLongest - 5000);
        out.insert(out.end(), part.begin() + from, part.begin() + from + 1000 + i * 37 % 4000);
    }
    return out;
}

// FNV-1a over the length and bytes of each stream.
struct SDigest {
    uint64_t value = 0xCBF29CE484222325ull;

    void Add(uint8_t b)
    {
        value ^= b;
        value *= 0x100000001B3ull;
    }
    void AddStream(const Bytes& stream)
    {
        for (int i = 0; i < 4; ++i) Add(static_cast<uint8_t>(stream.size() >> (8 * i)));
        for (uint8_t b : stream) Add(b);
    }
};

struct SDigestCase {
    const char* name;
    std::function<Bytes()> make;
    uint64_t expected[3];  // for methods 0, 1 and 2
};

// clang-format off
const SDigestCase kDigestCases[] = {
    {"Records", [] { return Records(1); },
     {0x72141F49DA33C4B7ull, 0x38F04260529149F4ull, 0xE38841FEAFF8E10Bull}},
    {"Prose", [] { return Prose(2); },
     {0x4E0D2ADFE467EB21ull, 0x1F433F413CD0300Eull, 0xD0D7E7DE97287C8Aull}},
    {"Events", [] { return Events(3); },
     {0x7B0097A1BE55CD7Dull, 0x5F1456C8A9E6F2FBull, 0xCC67245C6575E048ull}},
    {"Random", [] { return Random(4, 256); },
     {0x511A5129017DD39Eull, 0xFBFB8366756079FBull, 0xFBFB8366756079FBull}},
    {"FourLetters", [] { return Random(5, 4); },
     {0x4C87C9316BF0F8B3ull, 0x450B050EB95801E3ull, 0xDBF1BA42D01C1015ull}},
    {"SixteenLetters", [] { return Random(6, 16); },
     {0x0B8D99BC630AA2BEull, 0xF98C8547B9536E38ull, 0x1F5059CAF2171D5Bull}},
    {"Runs", [] { return Runs(7); },
     {0xE2D7A0275AA85224ull, 0x4FC263B37CED0572ull, 0x7B612A7EA0A67875ull}},
    {"FarCopies", [] { return FarCopies(8); },
     {0xEFE3F30FE037C46Full, 0x1572BEF65DA90EBAull, 0xABB01EA8A83DA3A8ull}},
    {"Mixed", [] { return Mixed(9); },
     {0x81F1AE4F652E7450ull, 0x118927B7C3886037ull, 0xC3CDE1CD0F54FC33ull}},
};
// clang-format on

class VQDigest : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(VQDigest, StreamsAreThoseRecorded)
{
    const SDigestCase& c = kDigestCases[std::get<0>(GetParam())];
    const int method = std::get<1>(GetParam());
    using Compressor = size_t (*)(const uint8_t*, uint32_t, uint8_t*, size_t, void*);
    const Compressor compressors[3] = {VQCompress0, VQCompress1, VQCompress2};

    const Bytes input = c.make();
    ASSERT_GE(input.size(), kLongest);
    const uint32_t workBytes = CVQBlockCodec::GetWorkMemSize(2, static_cast<uint8_t>(method));
    std::vector<uint32_t> memory(workBytes / 4, 0xA5A5A5A5u);
    SDigest digest;
    for (size_t size : kSizes) {
        Bytes stream(CVQBlockCodec::GetBlockBound(size));
        stream.resize(compressors[method](input.data(), static_cast<uint32_t>(size), stream.data(),
                                          stream.size(), memory.data()));
        ASSERT_FALSE(stream.empty()) << size;
        digest.AddStream(stream);
    }
    char shown[24];
    // clang-format off
    std::snprintf(shown, sizeof shown, "0x%016llXull", static_cast<unsigned long long>(digest.value));
    EXPECT_EQ(digest.value, c.expected[method]) << "digest " << shown;
    // clang-format on
}

INSTANTIATE_TEST_SUITE_P(Inputs, VQDigest,
                         ::testing::Combine(::testing::Range<size_t>(0, sizeof kDigestCases /
                                                                            sizeof kDigestCases[0]),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             return std::string(kDigestCases[std::get<0>(info.param)].name) +
                                    "_Method" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
