// Word-at-a-time helpers of the "VQ" compressors and decoder.
//
// Words are loaded and stored with memcpy, so any address will do and
// nothing is read or written beyond the bytes named. Byte order only decides
// which end of a compared word holds the first byte; every result is the
// same on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vqwords {

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void Store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kBigEndian = true;
#else
constexpr bool kBigEndian = false;
#endif

// Zero bits below the lowest set bit (x != 0).
inline unsigned CountTrailingZeros(uint64_t x)
{
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctzll(x));
#else
    unsigned n = 0;
    while (!(x & 1)) {
        x >>= 1;
        ++n;
    }
    return n;
#endif
}

// Zero bits above the highest set bit (x != 0).
inline unsigned CountLeadingZeros(uint64_t x)
{
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_clzll(x));
#else
    unsigned n = 0;
    while (!(x & (uint64_t(1) << 63))) {
        x <<= 1;
        ++n;
    }
    return n;
#endif
}

// The number of set bits, without a library call on machines that lack an
// instruction for it.
inline unsigned PopCount(uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return (x * 0x01010101u) >> 24;
}

// Bit i set when flags[i] is 1, for 8 flags that are each 0 or 1: the
// multiplication moves the low bit of every byte into the top byte, each to
// its own place, without carries.
inline uint32_t FlagBits8(const uint8_t* flags)
{
    // flags[0] in the low byte on every machine (compilers make this one
    // load where the byte order allows).
    const uint64_t v = uint64_t(flags[0]) | uint64_t(flags[1]) << 8 | uint64_t(flags[2]) << 16 |
                       uint64_t(flags[3]) << 24 | uint64_t(flags[4]) << 32 |
                       uint64_t(flags[5]) << 40 | uint64_t(flags[6]) << 48 |
                       uint64_t(flags[7]) << 56;
    return static_cast<uint32_t>((v * 0x0102040810204080ull) >> 56);
}

// Bit i set when flags[i] is 1, for 32 flags that are each 0 or 1.
inline uint32_t FlagBits32(const uint8_t* flags)
{
    return FlagBits8(flags) | (FlagBits8(flags + 8) << 8) | (FlagBits8(flags + 16) << 16) |
           (FlagBits8(flags + 24) << 24);
}

// Of two 8-byte words loaded from memory that differ (diff is their XOR),
// how many bytes at the lower addresses are equal.
inline unsigned EqualLeadingBytes(uint64_t diff)
{
    return (kBigEndian ? CountLeadingZeros(diff) : CountTrailingZeros(diff)) >> 3;
}

// The number of equal bytes at a and b, counted from offset from up to most
// (from <= most). Reads only bytes below a + most and b + most.
inline uint32_t EqualBytes(const uint8_t* a, const uint8_t* b, uint32_t from, uint32_t most)
{
    uint32_t len = from;
    while (most - len >= 8) {
        const uint64_t diff = Load64(a + len) ^ Load64(b + len);
        if (diff != 0) return len + EqualLeadingBytes(diff);
        len += 8;
    }
    if (most - len >= 4) {
        const uint32_t diff = Load32(a + len) ^ Load32(b + len);
        if (diff != 0) {
            // The differing word shifted to where an 8-byte word keeps its
            // first bytes, so that one count serves both widths.
            const uint64_t wide = kBigEndian ? uint64_t(diff) << 32 : diff;
            return len + EqualLeadingBytes(wide);
        }
        len += 4;
    }
    while (len < most && a[len] == b[len]) ++len;
    return len;
}

}  // namespace vqwords
