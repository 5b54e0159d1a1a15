/*
 * Computes a 32-bit and an 8-bit checksum one byte at a time from 256-entry tables; each running
 * value carries over between Update calls, so data may come in pieces but must come in order.
 */
#include "platform/Crc.h"

#include <array>

CCrc32::CCrc32(uint32_t poly, uint32_t start) : polynomial(poly), value(start)
{
    // For i = 1 the set bit reaches the top after seven shifts, so the eighth makes table[1] equal
    // to polynomial.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t entry = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 0x80000000u) ? (entry << 1) ^ polynomial : entry << 1;
        table[i] = entry;
    }
}

void CCrc32::Update(const uint8_t* data, uint32_t count)
{
    if (!data) return;
    for (uint32_t i = 0; i < count; ++i)
        value = (value << 8) ^ table[((value >> 24) ^ data[i]) & 0xFFu];
}

namespace {

constexpr std::array<uint8_t, 256> MakeCrc8Table()
{
    std::array<uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0x8Cu : crc >> 1;
        table[i] = static_cast<uint8_t>(crc);
    }
    return table;
}

constexpr std::array<uint8_t, 256> kCrc8Table = MakeCrc8Table();

}  // namespace

void CCrc8::Update(uint8_t byte) { value = kCrc8Table[value ^ byte]; }

uint8_t CCrc8::Update(const uint8_t* data, uint32_t count)
{
    // Null data leaves the running value as it was.
    if (data)
        for (uint32_t i = 0; i < count; ++i) Update(data[i]);
    return value;
}
