// The three "VQ" compressors against a plain model of their algorithms.
//
// The compressors prune their searches for speed; the instrument reads what
// they write, so the pruning must never change a single token. The model
// below does every step the slow, obvious way (every candidate measured in
// full, chains kept as lists) and the compressors must give the same bytes.
#include "platform/VQBlockCodec.h"
#include "platform/VQCompress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------------------
// Stream tokens, written one field at a time.

struct SModelWriter {
    Bytes out;
    long last = -1;  // the byte of the last match that carries trailing literals

    void Put(uint32_t b) { out.push_back(static_cast<uint8_t>(b)); }
    void Put16(uint32_t v)
    {
        Put(v >> 8);
        Put(v & 0xFF);
    }
    void Copy(const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }

    void Run(const uint8_t* p, size_t k)
    {
        bool split = false;
        while (k > 65535) {
            Put(0x01);
            Put16(65532);
            Copy(p, 65532);
            p += 65532;
            k -= 65532;
            split = true;
        }
        if (!split && k <= 17)
            Put(k - 2);
        else if (!split && k <= 271) {
            Put(0x00);
            Put(k - 18);
        } else {
            Put(0x01);
            Put16(static_cast<uint32_t>(k));
        }
        Copy(p, k);
    }
    void Pending(const uint8_t* p, size_t k)
    {
        if (k >= 4)
            Run(p, k);
        else if (k > 0) {
            out[last] |= static_cast<uint8_t>(k);
            Copy(p, k);
        }
    }
    void Match(uint32_t len, uint32_t d)
    {
        if (len <= 8 && d <= 2048) {
            Put(((len - 1) << 5) | ((d - 1) >> 6));
            last = static_cast<long>(out.size());
            Put(((d - 1) & 0x3F) << 2);
            return;
        }
        uint32_t w;
        if (d <= 16384) {
            if (len <= 33)
                Put(0x20 | (len - 2));
            else if (len <= 289) {
                Put(0x20);
                Put(len - 34);
            } else {
                Put(0x21);
                Put16(len);
            }
            w = (d - 1) << 2;
        } else {
            const uint32_t mark = d <= 32768 ? 0x10 : 0x18;
            if (len <= 9)
                Put(mark | (len - 2));
            else if (len <= 265) {
                Put(mark);
                Put(len - 10);
            } else {
                Put(mark | 1);
                Put16(len);
            }
            w = (d - (d <= 32768 ? 16385 : 32769)) << 2;
        }
        Put(w >> 8);
        last = static_cast<long>(out.size());
        Put(w & 0xFF);
    }
    void Finish(const uint8_t* p, size_t k)
    {
        if (k >= 4)
            Run(p, k);
        else if (k > 0) {
            Put(0x01);
            Put16(static_cast<uint32_t>(k));
            Copy(p, k);
        }
        Put(0x01);
        Put(0x00);
        Put(0x00);
    }
};

// ---------------------------------------------------------------------------
// What the three methods share.

struct SModelInput {
    const Bytes& in;
    uint32_t n = static_cast<uint32_t>(in.size());

    bool Enterable(uint32_t q) const { return uint64_t{q} + 3 <= n; }
    uint32_t H0(uint32_t q) const
    {
        const uint32_t x = (((uint32_t(in[q + 2]) << 6) ^ in[q + 1]) << 5) ^ in[q];
        return ((x * 33) >> 5) & 0x3FFF;
    }
    uint32_t H1(uint32_t q) const
    {
        const uint32_t x = (((uint32_t(in[q + 2]) << 4) ^ in[q + 1]) << 2) ^ in[q];
        return (x * 36) & 0x7FE0;
    }
    bool Accepted(uint32_t c, uint32_t p) const
    {
        const uint32_t d = p - c;
        if (d > 49152) return false;
        for (uint32_t i = 0; i < (d >= 2049 ? 4u : 3u); ++i)
            if (in[c + i] != in[p + i]) return false;
        return true;
    }
    uint32_t Length(uint32_t c, uint32_t p) const
    {
        uint32_t len = 0;
        while (len < 65535 && p + len < n && in[c + len] == in[p + len]) ++len;
        return len;
    }
};

int64_t Value(uint32_t len, uint32_t d)
{
    const int64_t l = len;
    if (len <= 8 && d <= 2048) return l - 2;
    if (d <= 16384) return len <= 33 ? l - 3 : len <= 289 ? l - 4 : l - 5;
    return len <= 9 ? l - 3 : len <= 265 ? l - 4 : l - 5;
}

int64_t Overhead(uint64_t k)
{
    return k >= 4 && k <= 17 ? 1 : k >= 18 && k <= 273 ? 2 : k > 273 ? 3 : 0;
}

struct SChoice {
    bool found = false;
    uint32_t len = 0, d = 0;
    int64_t value = 0;
};

// The lazy step of methods 1 and 2: whether the match at p + 1 gains more
// over the cost of the k (or k + 1) literals before it than the one at p.
// Method 1 takes a literal off the later cost and wants a strict gain.
bool LaterWins(const SChoice& first, const SChoice& next, uint64_t k, int64_t discount,
               bool tiesToLater)
{
    if (!next.found) return false;
    const int64_t gainFirst = first.value - (int64_t(k) + Overhead(k));
    const int64_t gainNext = next.value - (int64_t(k + 1) - discount + Overhead(k + 1));
    return gainNext > gainFirst || (tiesToLater && gainNext == gainFirst);
}

// Runs a method's search loop: enter(q) enters a position into the match
// finder; search(p, lit) gives the match chosen at p (and its start, p or
// p + 1) with literals pending from lit on; enterAfter(start, len) enters the
// positions after a written match.
using Search = std::function<bool(uint32_t, uint32_t, uint32_t&, SChoice&)>;
Bytes ModelStream(const Bytes& in, const std::function<void(uint32_t)>& enter, const Search& search,
                  const std::function<void(uint32_t, uint32_t)>& enterAfter)
{
    SModelWriter w;
    const uint32_t n = static_cast<uint32_t>(in.size());
    uint32_t lit = 0;
    if (n > 17) {
        for (uint32_t q = 0; q < 4; ++q) enter(q);
        for (uint32_t p = 4; p < n - 13;) {
            uint32_t start = p;
            SChoice c;
            if (!search(p, lit, start, c)) {
                ++p;
                continue;
            }
            w.Pending(in.data() + lit, start - lit);
            w.Match(c.len, c.d);
            enterAfter(start, c.len);
            p = start + c.len;
            lit = p;
        }
    }
    w.Finish(in.data() + lit, n - lit);
    return w.out;
}

// Method 0: one position per hash, greedy.
Bytes Model0(const Bytes& bytes)
{
    const SModelInput s{bytes};
    std::vector<long> table(16384, -1);
    auto enter = [&](uint32_t q) {
        if (s.Enterable(q)) table[s.H0(q)] = q;
    };
    return ModelStream(
        bytes, enter,
        [&](uint32_t p, uint32_t, uint32_t&, SChoice& c) {
            const long cand = table[s.H0(p)];
            table[s.H0(p)] = p;
            if (cand < 0 || !s.Accepted(uint32_t(cand), p)) return false;
            c = {true, s.Length(uint32_t(cand), p), p - uint32_t(cand), 0};
            return true;
        },
        [&](uint32_t start, uint32_t len) {
            for (uint32_t q = len - 1 > 49151 ? start + len - 49151 : start + 1; q < start + len;
                 ++q)
                enter(q);
        });
}

// Method 1: buckets of 32 positions, newest first; one lazy step.
Bytes Model1(const Bytes& bytes)
{
    const SModelInput s{bytes};
    std::vector<std::deque<long>> buckets(1024, std::deque<long>(32, -1));
    auto enter = [&](uint32_t q) {
        if (!s.Enterable(q)) return;
        std::deque<long>& b = buckets[s.H1(q) / 32];
        b.pop_back();
        b.push_front(q);
    };
    auto best = [&](uint32_t q) {
        SChoice c;
        std::deque<long>& b = buckets[s.H1(q) / 32];
        for (size_t i = 0; i < 32 && b[i] >= 0; ++i) {
            const uint32_t d = q - uint32_t(b[i]);
            if (d > 49152) {
                b[i] = -1;
                break;
            }
            if (!s.Accepted(uint32_t(b[i]), q)) continue;
            const uint32_t len = s.Length(uint32_t(b[i]), q);
            if (!c.found || Value(len, d) > c.value) c = {true, len, d, Value(len, d)};
        }
        return c;
    };
    return ModelStream(
        bytes, enter,
        [&](uint32_t p, uint32_t lit, uint32_t& start, SChoice& c) {
            c = best(p);
            if (!c.found) {
                enter(p);
                return false;
            }
            if (p + 1 < s.n - 13 && c.value <= 2048) {
                const SChoice next = best(p + 1);
                if (LaterWins(c, next, p - lit, 1, false)) {
                    c = next;
                    start = p + 1;
                }
            }
            for (uint32_t q = p; q <= start; ++q) enter(q);
            return true;
        },
        [&](uint32_t start, uint32_t len) {
            for (uint32_t q = start + 1; q < start + len; ++q) enter(q);
        });
}

// Method 2: a head per hash and older positions in a ring of 49151 nodes,
// the oldest node leaving its chain when it is taken again.
Bytes Model2(const Bytes& bytes)
{
    const SModelInput s{bytes};
    std::vector<long> head(16384, -1);
    std::vector<std::deque<uint32_t>> older(16384);  // newest first
    std::deque<uint32_t> ring;                       // hash of each node in use, oldest first
    auto enter = [&](uint32_t q) {
        if (!s.Enterable(q)) return;
        const uint32_t h = s.H0(q);
        if (head[h] == long(q)) return;
        if (head[h] >= 0) {
            if (ring.size() == 65535 - 16384) {
                older[ring.front()].pop_back();
                ring.pop_front();
            }
            older[h].push_front(uint32_t(head[h]));
            ring.push_back(h);
        }
        head[h] = q;
    };
    auto best = [&](uint32_t q) {
        SChoice c;
        const uint32_t h = s.H0(q);
        std::vector<uint32_t> chain;
        if (head[h] >= 0) chain.push_back(uint32_t(head[h]));
        chain.insert(chain.end(), older[h].begin(), older[h].end());
        for (size_t i = 0; i < chain.size() && i < 2000; ++i) {
            const uint32_t d = q - chain[i];
            if (d == 0) continue;
            if (d > 49152) break;
            if (!s.Accepted(chain[i], q)) continue;
            uint32_t len = s.Length(chain[i], q);
            if (len == 9 && d <= 2048) len = 8;
            const int64_t v = Value(len, d);
            if (!c.found || v > c.value || (v == c.value && len < c.len)) c = {true, len, d, v};
        }
        return c;
    };
    return ModelStream(
        bytes, enter,
        [&](uint32_t p, uint32_t lit, uint32_t& start, SChoice& c) {
            c = best(p);
            enter(p);
            if (!c.found) return false;
            if (p + 1 < s.n - 13 && c.value <= 2047) {
                const SChoice next = best(p + 1);
                enter(p + 1);
                if (LaterWins(c, next, p - lit, 0, true)) {
                    c = next;
                    start = p + 1;
                }
            }
            return true;
        },
        [&](uint32_t start, uint32_t len) {
            for (uint32_t q = len - 1 > 49151 ? start + len - 49151 : start + 1; q < start + len;
                 ++q)
                enter(q);
        });
}

// ---------------------------------------------------------------------------
// Inputs that reach every branch of the searches: full buckets, chains
// longer than the search goes, lazy steps, ties, every distance range.

Bytes Random(size_t count, uint32_t seed, uint32_t alphabet = 256)
{
    std::mt19937 gen(seed);
    Bytes out(count);
    for (uint8_t& b : out) b = static_cast<uint8_t>(gen() % alphabet);
    return out;
}

// Short phrases of a small vocabulary, with random noise now and then, and
// now and then a copy of a piece from far back.
Bytes Phrases(size_t count, uint32_t seed)
{
    // clang-format off
    static const char* words[] = {"Ballad", " ", "Rock", "Waltz", "01", "02", "\x00\x00", "\xFF",
                                  "Intro", "Fill", "abcabcab", "Ending", "\x10\x20\x30\x40"};
    // clang-format on
    std::mt19937 gen(seed);
    Bytes out;
    while (out.size() < count) {
        const uint32_t r = gen() % 100;
        if (r < 3) {
            for (int i = 0; i < 7; ++i) out.push_back(static_cast<uint8_t>(gen()));
        } else if (r < 6 && out.size() > 50000) {
            const size_t from = out.size() - 2000 - gen() % 48000;
            const size_t len = 4 + gen() % 400;
            for (size_t i = 0; i < len; ++i) {
                const uint8_t b = out[from + i];  // push_back may move the bytes
                out.push_back(b);
            }
        } else {
            const char* w = words[gen() % 13];
            const size_t len = std::max<size_t>(1, std::strlen(w));
            out.insert(out.end(), w, w + len);
        }
    }
    out.resize(count);
    return out;
}

// Event-like records: status bytes, small deltas and notes.
Bytes Events(size_t count, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out;
    while (out.size() < count) {
        out.push_back(static_cast<uint8_t>(gen() % 4 == 0 ? 0x81 : 0x00));
        out.push_back(static_cast<uint8_t>(gen() % 96));
        out.push_back(static_cast<uint8_t>(0x90 | (gen() % 3)));
        out.push_back(static_cast<uint8_t>(36 + gen() % 24));
        out.push_back(static_cast<uint8_t>(gen() % 2 ? 100 : 64));
    }
    out.resize(count);
    return out;
}

// Equal stretches far apart: matches beyond 16384 and 32768 bytes, and
// one longer than 65535 bytes.
Bytes FarRepeats()
{
    Bytes out = Random(110000, 5, 16);
    const Bytes unit = Random(30000, 6);
    std::copy(unit.begin(), unit.end(), out.begin() + 1000);
    std::copy(unit.begin(), unit.end(), out.begin() + 1000 + 20000);
    std::copy(unit.begin(), unit.end(), out.begin() + 1000 + 20000 + 40000);
    Bytes periodic;
    while (periodic.size() < 90000)
        periodic.insert(periodic.end(), unit.begin(), unit.begin() + 17000);
    out.insert(out.end(), periodic.begin(), periodic.end());
    return out;
}

struct SModelCase {
    const char* name;
    std::function<Bytes()> make;
};

const SModelCase kModelCases[] = {
    {"Eighteen", [] { return Random(18, 1, 2); }},
    {"SmallAlphabet", [] { return Random(40000, 2, 3); }},
    {"TwoLetters", [] { return Random(25000, 3, 2); }},  // chains beyond 2000 candidates
    {"Phrases", [] { return Phrases(100000, 4); }},
    {"Events", [] { return Events(60000, 7); }},
    {"Random", [] { return Random(20000, 8); }},
    {"FarRepeats", FarRepeats},
};

class VQModel : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(VQModel, CompressorWritesWhatTheAlgorithmGives)
{
    const Bytes input = kModelCases[std::get<0>(GetParam())].make();
    const int method = std::get<1>(GetParam());
    using Model = Bytes (*)(const Bytes&);
    const Model models[3] = {Model0, Model1, Model2};
    using Compressor = size_t (*)(const uint8_t*, uint32_t, uint8_t*, size_t, void*);
    const Compressor compressors[3] = {VQCompress0, VQCompress1, VQCompress2};

    const Bytes expected = models[method](input);
    Bytes stream(input.size() * 2 + 64);
    stream.resize(compressors[method](input.data(), static_cast<uint32_t>(input.size()),
                                      stream.data(), stream.size(), nullptr));
    ASSERT_EQ(stream.size(), expected.size());
    EXPECT_TRUE(stream == expected);

    Bytes back(input.size());
    EXPECT_EQ(VQDecompress(stream.data(), stream.size(), back.data(), back.size()),
              int64_t(input.size()));
    EXPECT_TRUE(back == input);
}

INSTANTIATE_TEST_SUITE_P(Inputs, VQModel,
                         ::testing::Combine(::testing::Range<size_t>(0, sizeof kModelCases /
                                                                            sizeof kModelCases[0]),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             return std::string(kModelCases[std::get<0>(info.param)].name) +
                                    "_Method" + std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Inputs aimed at the word-at-a-time paths: runs beyond the longest match,
// repeats at every distance below a word and at the edges of the distance
// forms, lengths that end inside a word, and matches that reach the input's
// end from the last searched position.

// count bytes repeating a random unit of period bytes, with a changed byte
// now and then so that matches end inside and at the edges of words.
Bytes Periodic(size_t count, size_t period, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = i < period ? static_cast<uint8_t>(gen() % 7) : out[i - period];
    for (size_t i = period; i < count; i += 1 + gen() % 997) out[i] = static_cast<uint8_t>(gen());
    return out;
}

// A random head of unit bytes, then its copy up to count bytes, so that the
// match found at the last searched position runs to the very end.
Bytes RepeatToEnd(size_t count, size_t unit, uint32_t seed)
{
    Bytes out = Random(count, seed);
    for (size_t i = unit; i < count; ++i) out[i] = out[i - unit];
    return out;
}

struct SStressCase {
    std::string name;
    std::function<Bytes()> make;
};

std::vector<SStressCase> StressCases()
{
    // clang-format off
    std::vector<SStressCase> cases = {
        {"ZeroRun70000", [] { return Bytes(70000, 0); }},
        {"RunLongerThanTwoMatches", [] {
             Bytes out = Random(40, 11);
             out.resize(40 + 140000, 'a');
             out.push_back('b');
             return out;
         }},
        {"RunAfterNoise", [] {
             Bytes out = Random(5000, 12);
             out.resize(5000 + 65535 + 9, 0x55);
             return out;
         }},
    };
    // clang-format on
    static const size_t kDistances[] = {1,     2,     3,     4,     5,     6,     7,     8,
                                        9,     10,    11,    12,    13,    14,    15,    16,
                                        17,    31,    32,    33,    2047,  2048,  2049,  16383,
                                        16384, 16385, 32767, 32768, 32769, 49151, 49152, 49153};
    for (size_t d : kDistances) {
        cases.push_back(
            {"Period" + std::to_string(d), [d] { return Periodic(2 * d + 6000, d, uint32_t(d)); }});
    }
    // A match, then tail literals: the decoder copies in whole pieces while
    // their room lasts and exactly near the end, so the last tokens end at
    // every offset around that change.
    for (size_t tail : {0, 1, 2, 3, 4, 5, 7, 8, 12, 14, 15, 16, 17, 18, 20, 31, 32, 33, 34, 40}) {
        cases.push_back({"MatchThenTail" + std::to_string(tail), [tail] {
                             Bytes out = Random(3000, uint32_t(100 + tail));
                             const Bytes copy(out.begin() + 100, out.begin() + 140);
                             out.insert(out.end(), copy.begin(), copy.end());
                             const Bytes literals = Random(tail, uint32_t(200 + tail));
                             out.insert(out.end(), literals.begin(), literals.end());
                             return out;
                         }});
    }
    for (size_t n : {18, 19, 21, 22, 23, 25, 29, 31, 33, 39}) {
        // clang-format off
        cases.push_back({"EndsInsideWord" + std::to_string(n), [n] { return RepeatToEnd(n, 5, uint32_t(n)); }});
        cases.push_back({"LastSearchReachesEnd" + std::to_string(n),
                         // clang-format on
                         [n] { return RepeatToEnd(n + 1000, n, uint32_t(n)); }});
    }
    return cases;
}

const std::vector<SStressCase>& Stress()
{
    static const std::vector<SStressCase> cases = StressCases();
    return cases;
}

class VQStress : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(VQStress, CompressorWritesWhatTheAlgorithmGives)
{
    const Bytes input = Stress()[std::get<0>(GetParam())].make();
    const int method = std::get<1>(GetParam());
    using Model = Bytes (*)(const Bytes&);
    const Model models[3] = {Model0, Model1, Model2};
    using Compressor = size_t (*)(const uint8_t*, uint32_t, uint8_t*, size_t, void*);
    const Compressor compressors[3] = {VQCompress0, VQCompress1, VQCompress2};

    const Bytes expected = models[method](input);
    Bytes stream(input.size() * 2 + 64);
    stream.resize(compressors[method](input.data(), static_cast<uint32_t>(input.size()),
                                      stream.data(), stream.size(), nullptr));
    ASSERT_EQ(stream.size(), expected.size());
    EXPECT_TRUE(stream == expected);

    // Expanded into exactly the input's length, so that a copy passing the
    // end shows under the address sanitizer.
    Bytes back(input.size());
    EXPECT_EQ(VQDecompress(stream.data(), stream.size(), back.data(), back.size()),
              int64_t(input.size()));
    EXPECT_TRUE(back == input);
}

INSTANTIATE_TEST_SUITE_P(Inputs, VQStress,
                         ::testing::Combine(::testing::Range<size_t>(0, Stress().size()),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             return Stress()[std::get<0>(info.param)].name + "_Method" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
