// Big-endian integers in byte buffers.
//
// Chunk sizes, tagged values and identity header fields are stored most
// significant byte first. Each helper has a form for unsigned byte buffers
// and one for plain (possibly signed) char buffers; both read every byte as
// unsigned, so a byte of 0x80 or above never sign-extends into the result.
#pragma once

#include <cstdint>

inline uint16_t GetBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline void PutBE16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

inline uint32_t GetBE24(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

inline uint32_t GetBE32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

inline void PutBE32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

inline uint16_t GetBE16(const char* p) { return GetBE16(reinterpret_cast<const uint8_t*>(p)); }
inline void PutBE16(char* p, uint16_t value) { PutBE16(reinterpret_cast<uint8_t*>(p), value); }
inline uint32_t GetBE24(const char* p) { return GetBE24(reinterpret_cast<const uint8_t*>(p)); }
inline uint32_t GetBE32(const char* p) { return GetBE32(reinterpret_cast<const uint8_t*>(p)); }
inline void PutBE32(char* p, uint32_t value) { PutBE32(reinterpret_cast<uint8_t*>(p), value); }
