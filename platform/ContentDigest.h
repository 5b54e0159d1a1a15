// A 64-bit digest of bytes (FNV-1a): not for secrets, only to tell a
// rewritten file from the one recorded. Start with kEmptyDigest and feed
// the bytes in any pieces, in the order the file holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint64_t kEmptyDigest = 14695981039346656037ull;

inline uint64_t ContentDigest(uint64_t digest, const unsigned char* bytes, size_t size)
{
    constexpr uint64_t kPrime = 1099511628211ull;
    for (size_t index = 0; index < size; ++index) digest = (digest ^ bytes[index]) * kPrime;
    return digest;
}

inline uint64_t ContentDigest(uint64_t digest, const std::string& bytes)
{
    return ContentDigest(digest, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size());
}
