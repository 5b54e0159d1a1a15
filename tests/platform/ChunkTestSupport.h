// Helpers shared by the chunk tree tests.
#pragma once

#include "platform/Chunk.h"
#include "platform/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace chunktest {

using Bytes = std::vector<uint8_t>;

// "01 0a FF" -> {0x01, 0x0A, 0xFF}; blanks are ignored.
inline Bytes Hex(const std::string& text)
{
    Bytes out;
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '\n') digits.push_back(c);
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An 8-byte header: id as a word (id byte 0 lowest), size big-endian.
inline Bytes Header(uint32_t id, uint32_t size)
{
    return {static_cast<uint8_t>(id),         static_cast<uint8_t>(id >> 8),
            static_cast<uint8_t>(id >> 16),   static_cast<uint8_t>(id >> 24),
            static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
            static_cast<uint8_t>(size >> 8),  static_cast<uint8_t>(size)};
}

// The bytes an orphan holds (its data size after writing or rewinding).
inline Bytes OrphanBytes(const CChunkOrphan& orphan)
{
    const uint8_t* p = orphan.GetBuffer();
    return p ? Bytes(p, p + orphan.GetDataSize()) : Bytes();
}

// The whole remaining data of a chunk, raw.
inline Bytes ReadAll(CChunk& chunk)
{
    Bytes out(chunk.GetRemaining());
    const uint32_t n = chunk.ReadBufferRaw(out.data(), static_cast<uint32_t>(out.size()));
    out.resize(n);
    return out;
}

// Chunk ids used by the tests (id byte 0 lowest, flags highest).
constexpr uint32_t kPlain = 0x10000007;  // 07 00 00 10: container, no block
constexpr uint32_t kLeaf = 0x18000030;   // 30 00 00 18: leaf
constexpr uint32_t kBlock = 0x12000009;  // 09 00 00 12: block

}  // namespace chunktest
