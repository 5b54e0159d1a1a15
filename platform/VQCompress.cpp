// The three compressors of "VQ" streams (versions 2 and 3). All three share
// the stream writer and the rules for candidates given in VQCompress.h.
#include "platform/VQCompress.h"

#include "platform/VQBlockCodec.h"
#include "platform/VQWords.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// Match lengths and the slot tests of method 1 in SSE2 vector operations
// where the machine has them; the plain loops give the same bits everywhere
// else.
#if defined(__SSE2__) && !defined(TD_VQ_PLAIN)
#define TD_VQ_SSE2 1
#include <emmintrin.h>
#else
#define TD_VQ_SSE2 0
#endif

namespace {

constexpr uint32_t kEmpty = 0xFFFFFFFFu;  // no position in a table slot
constexpr uint32_t kHashSize0 = 16384;    // hash values of methods 0 and 2
constexpr uint32_t kLiteralsOnly = 17;    // inputs this short are not searched
constexpr uint32_t kSearchMargin = 13;    // no search within this many bytes of the end
constexpr uint32_t kMaxDistance = 49152;
constexpr uint32_t kNearMaxDistance = 2048;
constexpr uint32_t kMiddleMaxDistance = 16384;
constexpr uint32_t kFarSecondBase = 32769;  // far matches above 32768 bytes
constexpr uint32_t kMaxLength = 65535;
constexpr uint32_t kEnterWindow = 49151;  // positions entered after a long match
constexpr uint32_t kMaxRun = 65535;
constexpr uint32_t kSplitRun = 65532;

// ---------------------------------------------------------------------------
// Stream writer.

class CStreamWriter {
public:
    CStreamWriter(uint8_t* output, size_t capacity) : m_out(output), m_cap(output ? capacity : 0) {}

    bool Failed() const { return m_failed; }

    // The literals pending before a match: 1 to 3 go into the previous
    // match's last byte, 4 or more become a run.
    void Pending(const uint8_t* literals, size_t count)
    {
        if (count == 0) return;
        if (count >= 4) {
            Run(literals, count);
        } else if (m_lastByte != kNone) {
            if (!Room(count)) return;
            m_out[m_lastByte] |= static_cast<uint8_t>(count);
            Copy(literals, count);
        } else {
            ShortRun(literals, count);
        }
    }

    void Match(uint32_t length, uint32_t distance)
    {
        if (length <= 8 && distance <= kNearMaxDistance) {
            if (!Room(2)) return;
            const uint32_t d = distance - 1;
            Put(static_cast<uint8_t>(((length - 1) << 5) | (d >> 6)));
            m_lastByte = m_pos;
            Put(static_cast<uint8_t>((d & 0x3F) << 2));
            return;
        }
        // Middle and far matches: the length in the first byte's low bits,
        // in one more byte, or as a 16-bit number; then the distance word.
        const bool middle = distance <= kMiddleMaxDistance;
        const uint32_t shortMax = middle ? 33 : 9;
        const uint32_t byteMax = middle ? 289 : 265;
        if (!Room(length <= shortMax ? 3 : length <= byteMax ? 4 : 5)) return;
        const uint8_t mark = middle ? 0x20 : distance < kFarSecondBase ? 0x10 : 0x18;
        const uint32_t base = middle                      ? 1
                              : distance < kFarSecondBase ? kMiddleMaxDistance + 1
                                                          : kFarSecondBase;
        if (length <= shortMax) {
            Put(static_cast<uint8_t>(mark | (length - 2)));
        } else if (length <= byteMax) {
            Put(mark);
            Put(static_cast<uint8_t>(length - shortMax - 1));
        } else {
            Put(static_cast<uint8_t>(mark | 1));
            PutBE16(length);
        }
        const uint32_t w = (distance - base) << 2;
        Put(static_cast<uint8_t>(w >> 8));
        m_lastByte = m_pos;
        Put(static_cast<uint8_t>(w));
    }

    // The remaining literals and the end token. Returns the stream length, or
    // 0 when it did not fit.
    size_t Finish(const uint8_t* literals, size_t count)
    {
        if (count >= 4) {
            Run(literals, count);
        } else if (count > 0) {
            ShortRun(literals, count);
        }
        if (Room(3)) {
            Put(0x01);
            Put(0x00);
            Put(0x00);
        }
        return m_failed ? 0 : m_pos;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    bool Room(size_t n)
    {
        if (m_failed || m_cap - m_pos < n) {
            m_failed = true;
            return false;
        }
        return true;
    }
    void Put(uint8_t b) { m_out[m_pos++] = b; }
    void PutBE16(uint32_t v)
    {
        Put(static_cast<uint8_t>(v >> 8));
        Put(static_cast<uint8_t>(v));
    }
    void Copy(const uint8_t* src, size_t n)
    {
        std::memcpy(m_out + m_pos, src, n);
        m_pos += n;
    }

    // 1 to 3 literals in the 16-bit form.
    void ShortRun(const uint8_t* literals, size_t count)
    {
        if (!Room(3 + count)) return;
        Put(0x01);
        PutBE16(static_cast<uint32_t>(count));
        Copy(literals, count);
    }

    // 4 or more literals.
    void Run(const uint8_t* literals, size_t count)
    {
        bool split = false;
        while (count > kMaxRun) {
            if (!Room(3 + kSplitRun)) return;
            Put(0x01);
            PutBE16(kSplitRun);
            Copy(literals, kSplitRun);
            literals += kSplitRun;
            count -= kSplitRun;
            split = true;
        }
        if (!Room(3 + count)) return;
        if (!split && count <= 17) {
            Put(static_cast<uint8_t>(count - 2));
        } else if (!split && count <= 271) {
            Put(0x00);
            Put(static_cast<uint8_t>(count - 18));
        } else {
            Put(0x01);
            PutBE16(static_cast<uint32_t>(count));
        }
        Copy(literals, count);
    }

    uint8_t* m_out;
    size_t m_cap;
    size_t m_pos = 0;
    size_t m_lastByte = kNone;
    bool m_failed = false;
};

// ---------------------------------------------------------------------------
// Shared search helpers.

inline uint32_t Hash0(const uint8_t* p)
{
    const uint32_t x = ((((uint32_t(p[2]) << 6) ^ p[1]) << 5) ^ p[0]);
    return ((x * 33) >> 5) & 0x3FFF;
}

// The first three of four bytes loaded as one word.
constexpr uint32_t kFirstThree = vqwords::kBigEndian ? 0xFFFFFF00u : 0x00FFFFFFu;

using vqwords::Load32;

// The four bytes d bytes before p. The negated distance lets compilers
// address them from p in one step.
inline uint32_t LoadBack(const uint8_t* p, uint32_t d)
{
    return Load32(p + -static_cast<std::ptrdiff_t>(d));
}

// Whether the candidate at cand may start a match at p: within reach, its
// first three bytes equal, and beyond 2048 bytes its fourth too. The four
// bytes at p lie inside the input wherever a search runs.
inline bool Accept(const uint8_t* in, uint32_t cand, uint32_t p)
{
    const uint32_t d = p - cand;
    if (d > kMaxDistance) return false;
    const uint32_t diff = Load32(in + cand) ^ Load32(in + p);
    return (d <= kNearMaxDistance ? diff & kFirstThree : diff) == 0;
}

// Length of the match of an accepted candidate (first three bytes equal), up
// to most bytes (the bytes below p + most are inside the input).
inline uint32_t MatchLength(const uint8_t* in, uint32_t cand, uint32_t p, uint32_t most)
{
    uint32_t len = 3;
#if TD_VQ_SSE2
    // 16 bytes a step while 16 are left: fewer steps, and fewer mispredicted
    // loop exits, for the lengths matches have.
    while (most - len >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + cand + len));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p + len));
        const uint32_t same = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
        if (same != 0xFFFF) return len + vqwords::CountTrailingZeros(~same);
        len += 16;
    }
#endif
    return vqwords::EqualBytes(in + cand, in + p, len, most);
}

// What a match saves over literals, by the form it is written in: 2 bytes
// for a near match; otherwise 3, one more for a length beyond the first
// byte's bits, another for one beyond the extra byte. Worked out without
// branches, which the lengths and distances of a search keep mispredicting.
inline int64_t MatchValue(uint32_t length, uint32_t distance)
{
    const bool middle = distance <= kMiddleMaxDistance;
    const uint32_t firstByteMost = middle ? 33 : 9;
    const uint32_t extraByteMost = middle ? 289 : 265;
    const uint32_t near = uint32_t(length <= 8) & uint32_t(distance <= kNearMaxDistance);
    return int64_t(length) - 3 - int64_t(length > firstByteMost) - int64_t(length > extraByteMost) +
           near;
}

// Bytes a literal run of count bytes needs besides the literals.
inline int64_t RunOverhead(uint64_t count)
{
    if (count < 4) return 0;
    if (count <= 17) return 1;
    if (count <= 273) return 2;
    return 3;
}

// The first position after a match's start to enter into a match finder
// once the match is written: only the last 49151 of a longer match.
inline uint32_t FirstEnteredAfter(uint32_t start, uint32_t length)
{
    return length - 1 > kEnterWindow ? start + length - kEnterWindow : start + 1;
}

struct SCandidate {
    uint32_t length = 0;
    uint32_t distance = 0;
    int64_t value = 0;
    bool found = false;
};

// Work memory of the caller, or memory of our own for the call when none is
// given or it is not aligned for the tables.
class CWorkMemory {
public:
    CWorkMemory(void* given, size_t bytes)
    {
        if (given && reinterpret_cast<uintptr_t>(given) % alignof(uint32_t) == 0) {
            m_memory = given;
        } else {
            m_own.reset(new (std::nothrow) uint32_t[bytes / sizeof(uint32_t)]);
            m_memory = m_own.get();
        }
    }
    void* Get() const { return m_memory; }

private:
    std::unique_ptr<uint32_t[]> m_own;
    void* m_memory = nullptr;
};

// State shared by the three compressors' main loops.
struct SInput {
    const uint8_t* in;
    uint32_t n;
    uint32_t limit;  // searches only below this position

    // A position goes into a match finder only when its three bytes are inside.
    bool Enterable(uint32_t q) const { return q <= n - 3; }
    uint32_t Most(uint32_t q) const { return std::min(n - q, kMaxLength); }
};

// ---------------------------------------------------------------------------
// Method 0: one position per hash, greedy.

size_t Compress0(const SInput& s, CStreamWriter& w, uint32_t* table)
{
    std::fill(table, table + kHashSize0, kEmpty);
    auto enter = [&](uint32_t q) {
        if (s.Enterable(q)) table[Hash0(s.in + q)] = q;
    };
    for (uint32_t q = 0; q < 4; ++q) enter(q);

    uint32_t literals = 0;
    uint32_t p = 4;
    while (p < s.limit) {
        const uint32_t h = Hash0(s.in + p);
        const uint32_t cand = table[h];
        table[h] = p;
        if (cand == kEmpty || !Accept(s.in, cand, p)) {
            ++p;
            continue;
        }
        const uint32_t len = MatchLength(s.in, cand, p, s.Most(p));
        w.Pending(s.in + literals, p - literals);
        w.Match(len, p - cand);
        if (w.Failed()) return 0;
        for (uint32_t q = FirstEnteredAfter(p, len); q < p + len; ++q) enter(q);
        p += len;
        literals = p;
    }
    return w.Finish(s.in + literals, s.n - literals);
}

// ---------------------------------------------------------------------------
// Method 1: buckets of the 32 newest positions per hash, a cost model and one
// step of lazy evaluation.

constexpr uint32_t kBuckets = 1024;
constexpr uint32_t kBucketSlots = 32;
constexpr uint32_t kEnterAhead = 256;     // positions whose buckets are computed together
constexpr uint32_t kDenseScreen = 12;     // candidates from which a screen compares every slot
constexpr uint32_t kReachAllFrom = 4096;  // inputs this long clear all buckets at the start
// Slots keep 16 bits of a position: every slot farther than kMaxDistance is
// cleared at least once every kSweepInterval positions, so no slot is ever
// 65536 or more positions old and its distance is its 16-bit difference (a
// search may run two positions past the sweep that is due).
constexpr uint32_t kSweepInterval = 16380;
static_assert(kMaxDistance + kSweepInterval + 2 <= 0xFFFF, "slot distances fit in 16 bits");
// A cleared slot holds a position this far ahead of the sweep that cleared
// it: until the next sweep it lies beyond kMaxDistance from every search.
constexpr uint32_t kClearedAhead = kSweepInterval + 3;
static_assert(0x10000 - kClearedAhead > kMaxDistance && kClearedAhead > kSweepInterval + 1,
              "cleared slots stay out of reach until the next sweep");

// The three bytes at p as one number, p[0] in the low bits, from a word
// holding them in its first three bytes.
inline uint32_t Key3(uint32_t word)
{
    if (vqwords::kBigEndian)
        return (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000);
    return word & 0xFFFFFF;
}

// The first slot of the bucket of the three bytes of a key: the hash
// ((((p[2] << 4) ^ p[1]) << 2 ^ p[0]) * 36) & 0x7FE0.
inline uint32_t BucketOf(uint32_t key)
{
    const uint32_t x = (key & 0xFF) ^ ((key >> 6) & 0x3FC) ^ ((key >> 10) & 0x3FC0);
    return (x * 36) & 0x7FE0;
}

// The tag of a key: its second and third bytes. With the bucket they give
// the first byte too: the x of keys with equal second and third bytes lie in
// one run of 256 values (the first byte only changes x's lowest 8 bits), and
// over such a run the bucket, x * 36 >> 5 modulo 1024, grows by at least 1
// per step and by less than 1024 in all, so no two share a bucket. Within a
// bucket, equal tags are equal bytes.
inline uint16_t TagOf(uint32_t key) { return static_cast<uint16_t>(key >> 8); }

// The shortest match worth more than value (value >= 1) at any distance: it
// is in the near form (the length grows with the distance for every value),
// t + 2 up to t = 6, then that of the middle form, a step function of the
// length. Without branches, like MatchValue.
inline uint32_t ShortestWorthMore(int64_t value)
{
    const uint32_t t = static_cast<uint32_t>(value) + 1;
    return t + 3 - uint32_t(t <= 6) + uint32_t(t > 30) + uint32_t(t > 285);
}

// The 32 newest positions of each of 1024 hash buckets. A bucket is a ring:
// its newest slot is at its head, the next older ones follow, so entering a
// position moves the head instead of the 31 positions before it. Each slot
// holds the low 16 bits of its position (the first half of the work memory)
// and the tag of the position's first three bytes (the second half): a
// search finds the candidates of its own bytes within reach for all 32 slots
// at once, without touching their bytes. Which candidates a search sees, and
// in which order, is exactly the plain bucket's: tags only skip candidates
// whose bytes differ.
//
// A bucket is cleared when the input first reaches it (Prepare computes the
// buckets of the positions ahead, a search looks at an unreached one as
// empty), not all 1024 at the start: a short input pays for the few buckets
// its bytes hash to. A bucket cleared late holds what clearing them all at
// the start would have left there by then, the cleared value of the latest
// sweep, so the searches see exactly the same slots.
class CBuckets {
public:
    CBuckets(const SInput& input, uint16_t* memory)
        : m_s(input), m_positions(memory), m_tags(memory + kBuckets * kBucketSlots)
    {
        std::fill(m_reached, m_reached + kBuckets, uint8_t{0});
        // A longer input clears every bucket at once: that costs less than
        // looking up, for every position, whether its bucket is reached.
        if (m_s.n >= kReachAllFrom)
            for (uint32_t b = 0; b < kBuckets; ++b) Reach(b);
    }

    // Enters the positions from to to - 1 in turn (those whose three bytes
    // are inside the input).
    void Enter(uint32_t from, uint32_t to)
    {
        to = std::min(to, m_s.n - 2);
        while (from < to) {
            if (from >= m_nextSweep) Sweep(from);
            if (from < m_aheadFrom || from >= m_aheadTo) Prepare(from);
            const uint32_t stop = std::min({to, m_nextSweep, m_aheadTo});
            // Local copies: the stores of the heads are byte stores, which
            // would otherwise make the compiler reload every member.
            uint16_t* const pos = m_positions;
            uint16_t* const tag = m_tags;
            uint8_t* const head = m_heads;
            const uint16_t* const bucket = m_aheadBucket + (from - m_aheadFrom);
            const uint16_t* const value = m_aheadTag + (from - m_aheadFrom);
            const uint32_t count = stop - from;
#pragma GCC unroll 4
            for (uint32_t i = 0; i < count; ++i) Put(pos, tag, head, bucket[i], from + i, value[i]);
            from = stop;
        }
    }

    // Enters one position below the end of the searches: the literal step
    // of the main loop, without the batch bookkeeping while the buckets of
    // the positions ahead are known and no sweep is due.
    void EnterOne(uint32_t q)
    {
        if (q >= m_aheadTo || q >= m_nextSweep) {
            Enter(q, q + 1);
            return;
        }
        const uint32_t i = q - m_aheadFrom;
        Put(m_positions, m_tags, m_heads, m_aheadBucket[i], q, m_aheadTag[i]);
    }

    // The best candidate at q worth more than floor: kAny for the first
    // position (floor 0, any candidate), not for the lazy step. Two
    // instances, so that each is built into its one caller.
    template <bool kAny>
    SCandidate Search(uint32_t q, int64_t floor) const
    {
        const uint8_t* p = m_s.in + q;
        const uint32_t here = Load32(p);  // four bytes inside wherever a search runs
        const uint32_t key = Key3(here);
        const uint32_t first = BucketOf(key);
        if (!IsReached(first / kBucketSlots)) return SCandidate{};  // an empty bucket
        const uint16_t* const ring = m_positions + first;
        const uint16_t* const ringTags = m_tags + first;
        const uint32_t head = m_heads[first / kBucketSlots];
        const uint16_t tag = TagOf(key);
        const uint16_t at16 = static_cast<uint16_t>(q);
        // For all slots at once: the distance (twice over, so that the
        // newest-first order is a plain index from the head) and whether the
        // slot is a candidate (its tag, within reach).
        uint16_t dist[2 * kBucketSlots];
        uint16_t reach[kBucketSlots];  // the distance of a candidate, 0 for other slots
        uint32_t mask = Candidates(ring, ringTags, at16, tag, dist, reach);
        if (mask == 0) return SCandidate{};
        // Newest first: bit i of the turned mask is the slot i after the head.
        mask = head ? (mask >> head) | (mask << (kBucketSlots - head)) : mask;
        const uint16_t* const order = dist + head;

        const uint32_t most = m_s.Most(q);
        SCandidate best;
        int64_t bar = floor;  // what a candidate must be worth more than
        // Without a floor, the newest candidate that starts a match is
        // measured first.
        while (kAny && bar == 0 && mask != 0) {
            const uint32_t d = order[vqwords::CountTrailingZeros(mask)];
            mask &= mask - 1;
            if (!Accepted(p, here, d)) continue;
            const uint32_t len = MatchLength(m_s.in, q - d, q, most);
            best = {len, d, MatchValue(len, d), true};
            bar = best.value;
        }
        while (mask != 0) {
            // A candidate worth more than the bar is at least as long as the
            // shortest such match. The four bytes ending there are compared
            // for all candidates first: those that differ are shorter and can
            // never win, however the bar rises.
            const uint32_t need = ShortestWorthMore(bar);
            if (need > most) break;
            const uint8_t* const at = p + need - 4;
            const uint32_t word = Load32(at);
            uint32_t keep = 0;
            if (vqwords::PopCount(mask) >= kDenseScreen) {
                // Many candidates: every slot is compared, in slot order and
                // without a loop-carried bit search; the other slots compare
                // the bytes with themselves and are masked off.
                keep = ScreenAll(at, word, reach);
                keep = head ? (keep >> head) | (keep << (kBucketSlots - head)) : keep;
                keep &= mask;
            } else {
                for (uint32_t m = mask; m != 0; m &= m - 1) {
                    const uint32_t i = vqwords::CountTrailingZeros(m);
                    keep |= uint32_t(LoadBack(at, order[i]) == word) << i;
                }
            }
            mask = keep;
            // The survivors newest first, until one is worth more.
            while (mask != 0) {
                const uint32_t d = order[vqwords::CountTrailingZeros(mask)];
                mask &= mask - 1;
                if (!Accepted(p, here, d)) continue;
                const uint32_t len = MatchLength(m_s.in, q - d, q, most);
                const int64_t value = MatchValue(len, d);
                if (value > bar) {
                    best = {len, d, value, true};
                    bar = value;
                    break;
                }
            }
        }
        return best;
    }

private:
    // Makes position q the newest slot of bucket b.
    static void Put(uint16_t* pos, uint16_t* tag, uint8_t* head, uint32_t b, uint32_t q,
                    uint16_t value)
    {
        const uint32_t h = (head[b] - 1u) & (kBucketSlots - 1);
        head[b] = static_cast<uint8_t>(h);
        pos[b * kBucketSlots + h] = static_cast<uint16_t>(q);
        tag[b * kBucketSlots + h] = value;
    }

    // The candidates among the slots of a bucket, bit j for slot j: those of
    // the searched tag within reach. Fills in the distance of every slot
    // (twice over) and the distances of the candidates (0 for other slots).
    static uint32_t Candidates(const uint16_t* ring, const uint16_t* ringTags, uint16_t at16,
                               uint16_t tag, uint16_t* dist, uint16_t* reach)
    {
#if TD_VQ_SSE2
        const __m128i at = _mm_set1_epi16(static_cast<short>(at16));
        const __m128i wanted = _mm_set1_epi16(static_cast<short>(tag));
        const __m128i farthest = _mm_set1_epi16(static_cast<short>(kMaxDistance));
        const __m128i zero = _mm_setzero_si128();
        __m128i is[4];
        for (uint32_t g = 0; g < 4; ++g) {
            const __m128i d =
                _mm_sub_epi16(at, _mm_loadu_si128(reinterpret_cast<const __m128i*>(ring + 8 * g)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dist + 8 * g), d);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dist + kBucketSlots + 8 * g), d);
            const __m128i within = _mm_cmpeq_epi16(_mm_subs_epu16(d, farthest), zero);
            const __m128i same = _mm_cmpeq_epi16(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(ringTags + 8 * g)), wanted);
            is[g] = _mm_and_si128(within, same);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(reach + 8 * g), _mm_and_si128(d, is[g]));
        }
        return uint32_t(_mm_movemask_epi8(_mm_packs_epi16(is[0], is[1]))) |
               uint32_t(_mm_movemask_epi8(_mm_packs_epi16(is[2], is[3]))) << 16;
#else
        uint8_t isCandidate[kBucketSlots];
        for (uint32_t j = 0; j < kBucketSlots; ++j) {
            const uint16_t d = static_cast<uint16_t>(at16 - ring[j]);
            dist[j] = d;
            dist[j + kBucketSlots] = d;
            const uint16_t candidate = static_cast<uint16_t>(
                0u - (uint32_t(ringTags[j] == tag) & uint32_t(d <= kMaxDistance)));
            reach[j] = static_cast<uint16_t>(d & candidate);
            isCandidate[j] = static_cast<uint8_t>(candidate & 1);
        }
        return vqwords::FlagBits32(isCandidate);
#endif
    }

    // Bit j set when the four bytes at reach[j] before at equal word.
    static uint32_t ScreenAll(const uint8_t* at, uint32_t word, const uint16_t* reach)
    {
#if TD_VQ_SSE2
        // Four words at a time into one vector, compared at once: the bits
        // come out of the vector unit, not out of flags stored one byte at a
        // time and read back as a word, which would wait for the stores.
        const __m128i wanted = _mm_set1_epi32(static_cast<int>(word));
        uint32_t bits = 0;
        for (uint32_t g = 0; g < kBucketSlots; g += 4) {
            const __m128i w0 = _mm_cvtsi32_si128(static_cast<int>(LoadBack(at, reach[g])));
            const __m128i w1 = _mm_cvtsi32_si128(static_cast<int>(LoadBack(at, reach[g + 1])));
            const __m128i w2 = _mm_cvtsi32_si128(static_cast<int>(LoadBack(at, reach[g + 2])));
            const __m128i w3 = _mm_cvtsi32_si128(static_cast<int>(LoadBack(at, reach[g + 3])));
            const __m128i words =
                _mm_unpacklo_epi64(_mm_unpacklo_epi32(w0, w1), _mm_unpacklo_epi32(w2, w3));
            const __m128i equal = _mm_cmpeq_epi32(words, wanted);
            bits |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(equal))) << g;
        }
        return bits;
#else
        uint8_t equal[kBucketSlots];
#pragma GCC unroll 8
        for (uint32_t j = 0; j < kBucketSlots; ++j)
            equal[j] = static_cast<uint8_t>(LoadBack(at, reach[j]) == word);
        return vqwords::FlagBits32(equal);
#endif
    }

    // Whether a candidate of the same first three bytes (equal tags) at
    // distance d starts a match: beyond 2048 bytes its fourth byte must be
    // equal too.
    static bool Accepted(const uint8_t* p, uint32_t here, uint32_t d)
    {
        return d <= kNearMaxDistance || Load32(p - d) == here;
    }

    // The buckets and slot values of the next positions from from on, all
    // computed at once in a loop without branches that compilers turn into
    // vector operations: positions are entered in turn, so only moving the
    // heads is left one position at a time.
    void Prepare(uint32_t from)
    {
        const uint32_t count = std::min(kEnterAhead, m_s.n - 2 - from);
        const uint8_t* const p = m_s.in + from;
        for (uint32_t i = 0; i < count; ++i) {
            // In 16-bit lanes: the hash keeps only bits below 15 of the
            // product, which the low 16 bits hold.
            const uint16_t b0 = p[i], b1 = p[i + 1], b2 = p[i + 2];
            const uint16_t x = static_cast<uint16_t>(b0 ^ (b1 << 2) ^ (b2 << 6));
            m_aheadBucket[i] =
                static_cast<uint16_t>(static_cast<uint16_t>(x * 36) >> 5) & (kBuckets - 1);
            m_aheadTag[i] = static_cast<uint16_t>(b1 | (b2 << 8));
        }
        m_aheadFrom = from;
        m_aheadTo = from + count;
        if (m_reachedCount < kBuckets)
            for (uint32_t i = 0; i < count; ++i)
                if (!m_reached[m_aheadBucket[i]]) Reach(m_aheadBucket[i]);
    }

    bool IsReached(uint32_t b) const { return m_reached[b] != 0; }

    // Clears a bucket the input reaches for the first time: its slots hold
    // the value the latest sweep gives a cleared slot, their tags 0.
    void Reach(uint32_t b)
    {
        m_reached[b] = 1;
        ++m_reachedCount;
        const uint16_t cleared =
            static_cast<uint16_t>(m_nextSweep - kSweepInterval + kClearedAhead);
        std::fill(m_positions + b * kBucketSlots, m_positions + (b + 1) * kBucketSlots, cleared);
        std::fill(m_tags + b * kBucketSlots, m_tags + (b + 1) * kBucketSlots, uint16_t{0});
        m_heads[b] = 0;
    }

    // Clears the slots farther than kMaxDistance from q, which a search
    // would skip anyway (buckets not reached yet are cleared when they are).
    void Sweep(uint32_t q)
    {
        const uint16_t at16 = static_cast<uint16_t>(q);
        const uint16_t cleared = static_cast<uint16_t>(q + kClearedAhead);
        for (uint32_t b = 0; b < kBuckets; ++b)
            if (IsReached(b)) SweepBucket(m_positions + b * kBucketSlots, at16, cleared);
        m_nextSweep = q + kSweepInterval;
    }

    static void SweepBucket(uint16_t* ring, uint16_t at16, uint16_t cleared)
    {
#if TD_VQ_SSE2
        const __m128i at = _mm_set1_epi16(static_cast<short>(at16));
        const __m128i value = _mm_set1_epi16(static_cast<short>(cleared));
        const __m128i farthest = _mm_set1_epi16(static_cast<short>(kMaxDistance));
        const __m128i zero = _mm_setzero_si128();
        for (uint32_t g = 0; g < kBucketSlots; g += 8) {
            __m128i* const slots = reinterpret_cast<__m128i*>(ring + g);
            const __m128i v = _mm_loadu_si128(slots);
            const __m128i within =
                _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(at, v), farthest), zero);
            _mm_storeu_si128(
                slots, _mm_or_si128(_mm_and_si128(within, v), _mm_andnot_si128(within, value)));
        }
#else
        for (uint32_t j = 0; j < kBucketSlots; ++j) {
            const uint16_t v = ring[j];
            ring[j] = static_cast<uint16_t>(at16 - v) > kMaxDistance ? cleared : v;
        }
#endif
    }

    const SInput& m_s;
    uint16_t* m_positions;        // the low 16 bits of each slot's position
    uint16_t* m_tags;             // the tag of each slot's bytes
    uint8_t m_heads[kBuckets];    // valid for reached buckets
    uint8_t m_reached[kBuckets];  // 1 for a bucket cleared for this input
    uint32_t m_reachedCount = 0;
    uint32_t m_nextSweep = kSweepInterval;
    uint16_t m_aheadBucket[kEnterAhead];
    uint16_t m_aheadTag[kEnterAhead];
    uint32_t m_aheadFrom = 0;
    uint32_t m_aheadTo = 0;
};

size_t Compress1(const SInput& s, CStreamWriter& w, uint16_t* memory)
{
    CBuckets buckets(s, memory);
    buckets.Enter(0, 4);

    uint32_t literals = 0;
    uint32_t p = 4;
    while (p < s.limit) {
        const SCandidate first = buckets.Search<true>(p, 0);
        if (!first.found) {
            buckets.EnterOne(p);
            ++p;
            continue;
        }
        SCandidate chosen = first;
        uint32_t start = p;
        if (p + 1 < s.limit && first.value <= 2048) {
            // The next position wins when its value less its literal cost
            // beats the first's: the literal cost grows by one at most, so
            // only candidates worth more than the first's value plus that
            // growth matter, and the search passes over all others.
            const uint64_t k = p - literals;
            const int64_t cost0 = int64_t(k) + RunOverhead(k);
            const int64_t cost1 = int64_t(k + 1) - 1 + RunOverhead(k + 1);
            const SCandidate next = buckets.Search<false>(p + 1, first.value + cost1 - cost0);
            if (next.found) {
                chosen = next;
                start = p + 1;
            }
        }
        w.Pending(s.in + literals, start - literals);
        w.Match(chosen.length, chosen.distance);
        if (w.Failed()) return 0;
        // Every position from p up to the match's end, in one sweep: those
        // up to the start, then those after it.
        const uint32_t end = start + chosen.length;
        buckets.Enter(p, end);
        p = end;
        literals = p;
    }
    return w.Finish(s.in + literals, s.n - literals);
}

// ---------------------------------------------------------------------------
// Method 2: hash chains over 65535 nodes, up to 2000 candidates, a cost model
// and one step of lazy evaluation.

struct SChainNode {
    uint16_t next;
    uint16_t prev;
    uint32_t pos;
};
static_assert(sizeof(SChainNode) == 8, "chain nodes are 8 bytes");

constexpr uint32_t kHeads = kHashSize0;
constexpr uint32_t kNodes = 65535;
constexpr uint16_t kNil = 0xFFFF;
constexpr uint32_t kMaxCandidates = 2000;
// Beyond this length every shorter match is worth less, so a match of the
// longest possible length cannot be beaten.
constexpr uint32_t kUnbeatenLength = 300;

class CChains {
public:
    CChains(const SInput& input, SChainNode* memory) : m_s(input), m_nodes(memory)
    {
        for (uint32_t h = 0; h < kHeads; ++h) m_nodes[h] = {kNil, kNil, kEmpty};
    }

    void Enter(uint32_t q)
    {
        if (!m_s.Enterable(q)) return;
        const uint32_t h = Hash0(m_s.in + q);
        SChainNode& head = m_nodes[h];
        if (head.pos == q) return;
        if (head.pos != kEmpty) {
            // Nodes are taken in turn; once all have been used, the next one
            // still sits at the end of some chain and leaves it first.
            const uint16_t f = static_cast<uint16_t>(m_nextFree);
            if (m_reuse) Unlink(f);
            if (++m_nextFree == kNodes) {
                m_nextFree = kHeads;
                m_reuse = true;
            }
            SChainNode& node = m_nodes[f];
            node.pos = head.pos;
            node.prev = static_cast<uint16_t>(h);
            node.next = head.next;
            if (head.next != kNil) m_nodes[head.next].prev = f;
            head.next = f;
        }
        head.pos = q;
    }

    SCandidate Search(uint32_t q) const
    {
        SCandidate best;
        const uint32_t most = m_s.Most(q);
        uint32_t cur = Hash0(m_s.in + q);
        uint32_t cand = m_nodes[cur].pos;
        for (uint32_t seen = 0; cand != kEmpty && seen < kMaxCandidates; ++seen) {
            const uint32_t d = q - cand;
            if (d != 0) {
                if (d > kMaxDistance) break;
                if (Accept(m_s.in, cand, q) && MayBeat(best, cand, q, most)) {
                    uint32_t len = MatchLength(m_s.in, cand, q, most);
                    if (len == 9 && d <= kNearMaxDistance) len = 8;
                    const int64_t value = MatchValue(len, d);
                    if (!best.found || value > best.value ||
                        (value == best.value && len < best.length))
                        best = {len, d, value, true};
                    if (len == most && most >= kUnbeatenLength) break;
                }
            }
            cur = m_nodes[cur].next;
            if (cur == kNil) break;
            cand = m_nodes[cur].pos;
        }
        return best;
    }

private:
    void Unlink(uint16_t f)
    {
        const SChainNode& node = m_nodes[f];
        m_nodes[node.prev].next = node.next;
        if (node.next != kNil) m_nodes[node.next].prev = node.prev;
    }

    // Candidates only get farther, so one no longer than the best is worth no
    // more; it can still win a tie by being shorter when the best's length is
    // one where a byte less keeps the value.
    bool MayBeat(const SCandidate& best, uint32_t cand, uint32_t q, uint32_t most) const
    {
        if (!best.found) return true;
        if (best.length < most && m_s.in[cand + best.length] == m_s.in[q + best.length])
            return true;
        return MatchValue(best.length - 1, best.distance) >= best.value;
    }

    const SInput& m_s;
    SChainNode* m_nodes;
    uint32_t m_nextFree = kHeads;
    bool m_reuse = false;
};

size_t Compress2(const SInput& s, CStreamWriter& w, SChainNode* memory)
{
    CChains chains(s, memory);
    for (uint32_t q = 0; q < 4; ++q) chains.Enter(q);

    uint32_t literals = 0;
    uint32_t p = 4;
    while (p < s.limit) {
        const SCandidate first = chains.Search(p);
        chains.Enter(p);
        if (!first.found) {
            ++p;
            continue;
        }
        SCandidate chosen = first;
        uint32_t start = p;
        if (p + 1 < s.limit && first.value <= 2047) {
            const SCandidate next = chains.Search(p + 1);
            chains.Enter(p + 1);
            if (next.found) {
                const uint64_t k = p - literals;
                const int64_t cost0 = int64_t(k) + RunOverhead(k);
                const int64_t cost1 = int64_t(k + 1) + RunOverhead(k + 1);
                if (next.value - cost1 >= first.value - cost0) {
                    chosen = next;
                    start = p + 1;
                }
            }
        }
        w.Pending(s.in + literals, start - literals);
        w.Match(chosen.length, chosen.distance);
        if (w.Failed()) return 0;
        p = start + chosen.length;
        for (uint32_t q = FirstEnteredAfter(start, chosen.length); q < p; ++q) chains.Enter(q);
        literals = p;
    }
    return w.Finish(s.in + literals, s.n - literals);
}

// Runs one compressor with its work memory; short inputs become literals.
template <typename Memory, typename Body>
size_t RunCompressor(const uint8_t* input, uint32_t count, uint8_t* output, size_t capacity,
                     void* workMem, size_t workBytes, Body body)
{
    CStreamWriter w(output, capacity);
    if (!input && count != 0) return 0;
    if (count <= kLiteralsOnly) return w.Finish(input, count);
    CWorkMemory memory(workMem, workBytes);
    if (!memory.Get()) return 0;
    const SInput s{input, count, count - kSearchMargin};
    return body(s, w, static_cast<Memory*>(memory.Get()));
}

}  // namespace

size_t VQCompress0(const uint8_t* input, uint32_t count, uint8_t* output, size_t capacity,
                   void* workMem)
{
    return RunCompressor<uint32_t>(input, count, output, capacity, workMem,
                                   CVQBlockCodec::GetWorkMemSize(2, 0), Compress0);
}

size_t VQCompress1(const uint8_t* input, uint32_t count, uint8_t* output, size_t capacity,
                   void* workMem)
{
    return RunCompressor<uint16_t>(input, count, output, capacity, workMem,
                                   CVQBlockCodec::GetWorkMemSize(2, 1), Compress1);
}

size_t VQCompress2(const uint8_t* input, uint32_t count, uint8_t* output, size_t capacity,
                   void* workMem)
{
    return RunCompressor<SChainNode>(input, count, output, capacity, workMem,
                                     CVQBlockCodec::GetWorkMemSize(2, 2), Compress2);
}
