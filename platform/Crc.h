// Table-driven CRCs of resource identity headers and unique identifiers.
#pragma once

#include <cstdint>

// 32-bit CRC, most significant bit first: no reflection of input or output
// and no final exclusive-or. The running value is read directly.
class CCrc32 {
public:
    // Unique identifiers: the CRC-32/POSIX polynomial.
    static constexpr uint32_t PolyUniqueId = 0x04C11DB7u;
    // Resource identity headers: 0xEDB88320 used as written, not reflected.
    static constexpr uint32_t PolyResourceHeader = 0xEDB88320u;

    CCrc32(uint32_t polynomial, uint32_t start);

    void Update(const uint8_t* data, uint32_t count);

    uint32_t polynomial;
    uint32_t value;
    uint32_t table[256];
};

// 8-bit CRC of the Dallas/Maxim 1-Wire kind (CRC-8/MAXIM-DOW: reflected
// polynomial 0x8C, start 0, no final exclusive-or).
class CCrc8 {
public:
    void Reset() { value = 0; }
    void Update(uint8_t byte);
    uint8_t Update(const uint8_t* data, uint32_t count);

    uint8_t value = 0;
};
