// "VQ" compressed blocks.
//
// A block is an 8-byte header ("VQ", the version digit, the method digit and
// the uncompressed length as a little-endian 32-bit word) followed by a
// compressed stream: LZO1X for version 1, the LZ77 byte stream below for
// versions 2 and 3. Version 3 appends a check byte, the XOR of all
// uncompressed bytes. The instrument reads these blocks, so the compressors
// produce exactly the token sequence their algorithms give.
//
// Stream of versions 2 and 3 (16-bit numbers big-endian); the low 2 bits of a
// match token's last byte count the literal bytes (0-3) that follow it:
//   00 n          literal run of n + 18 bytes
//   01 nn nn      literal run of nn nn bytes; 01 00 00 ends the stream
//   02-0F         literal run of first byte + 2 bytes
//   10-1F ...     far match (distance 16385-49152)
//   20-3F ...     middle match (distance 1-16384)
//   40-FF xx      near match (length 3-8, distance 1-2048)
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Results of VQDecompress besides the number of bytes produced.
constexpr int64_t kVQMalformed = -1;  // the stream is not well formed
constexpr int64_t kVQOverrun = -2;    // the output would pass its capacity

// Expands a version 2 or 3 stream into at most capacity bytes. Returns the
// number of bytes produced, kVQMalformed or kVQOverrun. Never reads outside
// the input nor writes outside the output; output bytes past the number
// produced may have been written over.
[[nodiscard]] int64_t VQDecompress(const uint8_t* input, size_t inputLength, uint8_t* output,
                                   size_t capacity);

// XOR of count bytes, starting from 0.
uint8_t VQChecksum(const void* bytes, size_t count);

// The little-endian 32-bit word at bytes.
uint32_t ReadLE32(const void* bytes);

class CVQBlockCodec {
public:
    // Size of the block header.
    static constexpr size_t kHeaderSize = 8;
    // Shortest block that Inspect accepts.
    static constexpr size_t kMinBlockSize = 15;

    CVQBlockCodec() = default;

    // Tests the header and, when it is valid, remembers the block and returns
    // its uncompressed length; 0 for anything that is not a valid block,
    // including a length that the block's stream could never produce.
    [[nodiscard]] uint32_t Inspect(const void* block, size_t length);

    // Expands the inspected block into output, which holds the uncompressed
    // length. Returns that length, or 0 on any failure. With check set, a
    // version 3 block must also match its check byte. Needs a fresh Inspect
    // before each call.
    [[nodiscard]] uint32_t Decompress(void* output, bool check);

    // The same into a buffer of its own that grows with what the stream
    // actually yields, up to the inspected length: a block claiming far more
    // than its stream produces costs memory in proportion to the bytes it
    // produced, not to its claim. The expanded bytes are those of the call
    // above. On failure (also when memory cannot be had) output is empty
    // and the result 0.
    [[nodiscard]] uint32_t Decompress(std::vector<uint8_t>& output, bool check);

    // Builds a block of version 2 or 3 and method 0, 1 or 2 from count bytes
    // into output, which holds GetBlockBound(count) bytes. Returns the block's
    // total length; 0 for a version or method that is not allowed (version 1
    // blocks cannot be built), for no input bytes (such a block could not be
    // told from a failure), or when the block would not fit in the bound.
    [[nodiscard]] size_t Compress(const void* input, uint32_t count, void* output, uint8_t version,
                                  uint8_t method);

    // Work memory of a compressor: 65536, 131072 or 524280 bytes for methods
    // 0, 1 and 2 of versions 2 and 3; 0 otherwise.
    static uint32_t GetWorkMemSize(uint8_t version, uint8_t method);

    // Work memory for the next Compress only (not owned). A Compress without
    // it allocates its method's memory for the call.
    void SetWorkMem(void* memory) { m_workMem = memory; }

    // Version, method and validity of a block header; also kept as the
    // codec's last header test.
    [[nodiscard]] bool ParseHeader(const void* block, size_t length);

    // Writes "VQ" and the version and method digits; false when the version
    // is not 1 to 3 or the method above the version's maximum.
    [[nodiscard]] static bool WriteHeader(void* output, uint8_t version, uint8_t method);

    // The room a block of count input bytes may need.
    static constexpr uint64_t GetBlockBound(uint64_t count) { return count + count / 64 + 19; }

    uint8_t GetVersion() const { return m_version; }
    uint8_t GetMethod() const { return m_method; }
    bool IsValid() const { return m_valid; }
    uint32_t GetUncompressedLength() const { return m_uncompressedLength; }

private:
    // How one decoding attempt into a fixed output ended.
    enum class EDecode { Done, Overrun, Failed };

    void Forget();
    // Decodes the stream of a block of the given version into capacity bytes
    // of output; produced is the number of bytes decoded when Done.
    [[nodiscard]] static EDecode DecodeStream(uint8_t blockVersion, const uint8_t* stream,
                                              size_t streamLength, uint8_t* output, size_t capacity,
                                              size_t& produced);
    // The length checks of a finished decoding: the bytes produced must be
    // the claimed length and, with check set, a version 3 block's check
    // byte must match them.
    [[nodiscard]] static bool Verify(uint8_t blockVersion, const uint8_t* block, size_t blockLength,
                                     const uint8_t* output, size_t produced, uint32_t expected,
                                     bool check);

    uint8_t m_version = 0;
    uint8_t m_method = 0;
    bool m_valid = false;
    uint32_t m_uncompressedLength = 0;
    const uint8_t* m_block = nullptr;
    size_t m_blockLength = 0;
    void* m_workMem = nullptr;
};
