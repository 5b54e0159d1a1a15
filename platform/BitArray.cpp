#include "platform/BitArray.h"

#include "platform/Serializer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

// Set bits of every nibble value.
constexpr uint8_t kNibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

int WordsFor(int bits) { return static_cast<int>((static_cast<int64_t>(bits) + 31) / 32); }

uint32_t Swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

}  // namespace

CDynBitArray::CDynBitArray(int size) { SetSize(size); }

CDynBitArray::~CDynBitArray() { std::free(m_words); }

void CDynBitArray::SetSize(int n)
{
    if (n == m_size || n < 0) return;
    if (n == 0) {
        std::free(m_words);
        m_words = nullptr;
        m_wordCount = 0;
        m_size = 0;
        m_partialMask = 0;
        m_lastWordMask = kAllOnes;
        m_sizeSet = 1;
        return;
    }
    const int wordCount = WordsFor(n);
    if (wordCount != m_wordCount) {
        void* grown = std::realloc(m_words, static_cast<size_t>(wordCount) * sizeof(uint32_t));
        if (!grown) return;
        m_words = static_cast<uint32_t*>(grown);
        if (wordCount > m_wordCount)
            std::memset(m_words + m_wordCount, 0,
                        static_cast<size_t>(wordCount - m_wordCount) * sizeof(uint32_t));
        m_wordCount = wordCount;
    }
    m_partialMask = (1u << (n % 32)) - 1u;
    m_lastWordMask = n % 32 == 0 ? kAllOnes : m_partialMask;
    // Bits that fell off a shrinking array must not come back: counting,
    // comparing and a later grow all look at whole words.
    if (n < m_size) m_words[m_wordCount - 1] &= m_lastWordMask;
    m_size = n;
    m_sizeSet = 1;
}

void CDynBitArray::ClearAll()
{
    if (m_words) std::memset(m_words, 0, static_cast<size_t>(m_wordCount) * sizeof(uint32_t));
}

void CDynBitArray::SetAll()
{
    if (m_wordCount == 0) return;
    for (int i = 0; i < m_wordCount - 1; ++i) m_words[i] = kAllOnes;
    m_words[m_wordCount - 1] |= m_lastWordMask;
}

void CDynBitArray::Invert()
{
    if (m_wordCount == 0) return;
    for (int i = 0; i < m_wordCount - 1; ++i) m_words[i] = ~m_words[i];
    m_words[m_wordCount - 1] ^= m_lastWordMask;
}

bool CDynBitArray::Test(int bit) const
{
    return Holds(bit) && (m_words[bit / 32] >> (bit % 32) & 1u) != 0;
}

void CDynBitArray::Set(int bit)
{
    if (Holds(bit)) m_words[bit / 32] |= 1u << (bit % 32);
}

void CDynBitArray::Clear(int bit)
{
    if (Holds(bit)) m_words[bit / 32] &= ~(1u << (bit % 32));
}

void CDynBitArray::Toggle(int bit)
{
    if (Holds(bit)) m_words[bit / 32] ^= 1u << (bit % 32);
}

void CDynBitArray::SetTo(int bit, bool value)
{
    if (value)
        Set(bit);
    else
        Clear(bit);
}

void CDynBitArray::ApplyRange(int a, int b, RangeOp op)
{
    const int from = std::max(std::min(a, b), 0);
    const int to = std::min(std::max(a, b), m_size - 1);
    if (from > to) return;
    const int firstWord = from / 32;
    const int lastWord = to / 32;
    for (int w = firstWord; w <= lastWord; ++w) {
        uint32_t mask = kAllOnes;
        if (w == firstWord) mask &= kAllOnes << (from % 32);
        if (w == lastWord) mask &= kAllOnes >> (31 - to % 32);
        switch (op) {
        case RangeOp::Set: m_words[w] |= mask; break;
        case RangeOp::Clear: m_words[w] &= ~mask; break;
        case RangeOp::Toggle: m_words[w] ^= mask; break;
        }
    }
}

void CDynBitArray::SetRange(int a, int b) { ApplyRange(a, b, RangeOp::Set); }
void CDynBitArray::ClearRange(int a, int b) { ApplyRange(a, b, RangeOp::Clear); }
void CDynBitArray::ToggleRange(int a, int b) { ApplyRange(a, b, RangeOp::Toggle); }

void CDynBitArray::SetRangeTo(int a, int b, bool value)
{
    ApplyRange(a, b, value ? RangeOp::Set : RangeOp::Clear);
}

bool CDynBitArray::Any() const
{
    for (int i = 0; i < m_wordCount; ++i)
        if (m_words[i] != 0) return true;
    return false;
}

int CDynBitArray::CountBits() const
{
    int count = 0;
    for (int i = 0; i < m_wordCount; ++i)
        for (uint32_t w = m_words[i]; w != 0; w >>= 4) count += kNibbleBits[w & 0xF];
    return count;
}

int CDynBitArray::FindNextSet(int from) const
{
    if (from < 0 || from >= m_size) return -1;
    int w = from / 32;
    uint32_t word = m_words[w] & (kAllOnes << (from % 32));
    for (;;) {
        if (word != 0) {
            const int bit = w * 32 + LowestSetBit32(&word) - 1;
            return bit < m_size ? bit : -1;
        }
        if (++w >= m_wordCount) return -1;
        word = m_words[w];
    }
}

bool CDynBitArray::Equals(const CDynBitArray& other) const
{
    for (int i = 0; i < m_wordCount; ++i) {
        const uint32_t theirs = i < other.m_wordCount ? other.m_words[i] : 0;
        if (m_words[i] != theirs) return false;
    }
    return true;
}

void CDynBitArray::And(const CDynBitArray& other)
{
    for (int i = 0; i < m_wordCount; ++i)
        m_words[i] &= i < other.m_wordCount ? other.m_words[i] : 0;
}

void CDynBitArray::Or(const CDynBitArray& other)
{
    const int n = std::min(m_wordCount, other.m_wordCount);
    for (int i = 0; i < n; ++i) m_words[i] |= other.m_words[i];
}

void CDynBitArray::Xor(const CDynBitArray& other)
{
    const int n = std::min(m_wordCount, other.m_wordCount);
    for (int i = 0; i < n; ++i) m_words[i] ^= other.m_words[i];
}

void CDynBitArray::Assign(const CDynBitArray& other)
{
    if (&other == this) return;
    SetSize(other.m_size);
    if (m_size != other.m_size) return;  // the heap refused the words
    if (m_wordCount)
        std::memcpy(m_words, other.m_words, static_cast<size_t>(m_wordCount) * sizeof(uint32_t));
}

// Whole words move first and the freed words become 0; then the remaining
// shift carries bits between neighbouring words. A positive n moves bits
// towards higher numbers, a negative one towards lower numbers.
void CDynBitArray::ShiftBits(int64_t n)
{
    if (m_wordCount == 0 || n == 0) return;
    const bool up = n > 0;
    const int64_t magnitude = up ? n : -n;
    if (magnitude / 32 >= m_wordCount) {
        ClearAll();
        return;
    }
    const int ws = static_cast<int>(magnitude / 32);
    const int bs = static_cast<int>(magnitude % 32);
    const size_t keptBytes = static_cast<size_t>(m_wordCount - ws) * sizeof(uint32_t);
    const size_t freedBytes = static_cast<size_t>(ws) * sizeof(uint32_t);
    const int last = m_wordCount - 1;
    if (up) {
        std::memmove(m_words + ws, m_words, keptBytes);
        std::memset(m_words, 0, freedBytes);
        if (bs) {
            for (int i = last; i > 0; --i)
                m_words[i] = (m_words[i] << bs) | (m_words[i - 1] >> (32 - bs));
            m_words[0] <<= bs;
        }
        m_words[last] &= m_lastWordMask;
    } else {
        std::memmove(m_words, m_words + ws, keptBytes);
        std::memset(m_words + (m_wordCount - ws), 0, freedBytes);
        if (bs) {
            for (int i = 0; i < last; ++i)
                m_words[i] = (m_words[i] >> bs) | (m_words[i + 1] << (32 - bs));
            m_words[last] >>= bs;
        }
    }
}

void CDynBitArray::ShiftUp(int n) { ShiftBits(n); }

void CDynBitArray::ShiftDown(int n) { ShiftBits(-static_cast<int64_t>(n)); }

void CDynBitArray::Read(IDeserializer& in)
{
    for (int i = 0; i < m_wordCount; ++i) {
        unsigned int word = m_words[i];
        in.Read(word);
        m_words[i] = word;
    }
}

void CDynBitArray::Write(ISerializer& out) const
{
    for (int i = 0; i < m_wordCount; ++i) out.Write(static_cast<unsigned int>(m_words[i]));
}

int HighestSetBit32(const unsigned* w)
{
    if (!w || *w == 0) return -1;
    int position = 32;
    for (unsigned v = *w; !(v & 0x80000000u); v <<= 1) --position;
    return position;
}

int LowestSetBit32(const unsigned* w)
{
    if (!w || *w == 0) return -1;
    int position = 1;
    for (unsigned v = *w; !(v & 1u); v >>= 1) ++position;
    return position;
}

void SwapBytes16(unsigned short* p, int count)
{
    if (!p) return;
    for (int i = 0; i < count; ++i) p[i] = static_cast<unsigned short>((p[i] >> 8) | (p[i] << 8));
}

void SwapBytes16(short* p, int count)
{
    if (!p) return;
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<unsigned short>(p[i]);
        p[i] = static_cast<short>(static_cast<unsigned short>((u >> 8) | (u << 8)));
    }
}

void SwapBytes32(unsigned* p, int count)
{
    if (!p) return;
    for (int i = 0; i < count; ++i) p[i] = Swap32(p[i]);
}

void SwapBytes32(int* p, int count)
{
    if (!p) return;
    for (int i = 0; i < count; ++i) p[i] = ByteSwap32(p[i]);
}

int ByteSwap32(int v) { return static_cast<int>(Swap32(static_cast<uint32_t>(v))); }
