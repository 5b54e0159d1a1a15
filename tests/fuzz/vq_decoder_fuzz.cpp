// Feeds arbitrary bytes to the "VQ" decoders (the stream decoder and whole
// blocks of every version), then round-trips the bytes through each
// compressor and checks that they come back unchanged.
#include "platform/VQBlockCodec.h"
#include "platform/VQCompress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Larger expansions are legal but only slow the fuzzer down.
constexpr uint32_t kMaxExpansion = 1 << 16;

void ExpandStream(const uint8_t* data, size_t size)
{
    // The first byte picks a capacity, so that both overruns and complete
    // expansions happen.
    if (size == 0) return;
    const size_t capacity = size_t(data[0]) * 64;
    std::vector<uint8_t> out(capacity);
    const int64_t r = VQDecompress(data + 1, size - 1, out.data(), capacity);
    if (r > int64_t(capacity) || r < kVQOverrun) std::abort();
}

void ExpandBlock(const uint8_t* data, size_t size, bool check)
{
    CVQBlockCodec codec;
    const uint32_t length = codec.Inspect(data, size);
    if (length == 0 || length > kMaxExpansion) return;
    // Exactly the claimed length: a copy that passes it shows under the
    // address sanitizer.
    std::vector<uint8_t> out(length);
    const uint32_t r = codec.Decompress(out.data(), check);
    if (r != 0 && r != length) std::abort();
    // A growing output gives the same result and the same bytes.
    if (codec.Inspect(data, size) != length) std::abort();
    std::vector<uint8_t> grown;
    if (codec.Decompress(grown, check) != r) std::abort();
    if (r != 0 ? grown != out : !grown.empty()) std::abort();
}

// The input as the body of a block of every version, so that the
// stream decoders see it behind a valid header too.
void ExpandAsBlocks(const uint8_t* data, size_t size)
{
    if (size < 4) return;
    const uint32_t length = ReadLE32(data) % kMaxExpansion;
    for (const char* magic : {"VQ10", "VQ22", "VQ31"}) {
        std::vector<uint8_t> block(magic, magic + 4);
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(length >> (8 * i)));
        block.insert(block.end(), data + 4, data + size);
        ExpandBlock(block.data(), block.size(), true);
    }
}

using Compressor = size_t (*)(const uint8_t*, uint32_t, uint8_t*, size_t, void*);
const Compressor kCompressors[3] = {VQCompress0, VQCompress1, VQCompress2};

void RoundTrip(const uint8_t* data, size_t size)
{
    const uint32_t count = static_cast<uint32_t>(size);
    std::vector<uint8_t> block(CVQBlockCodec::GetBlockBound(count));
    std::vector<uint8_t> back(count);
    // Work memory kept between runs, with whatever the last run left in it.
    static std::vector<uint32_t> memory(CVQBlockCodec::GetWorkMemSize(3, 2) / 4);
    for (uint8_t method = 0; method < 3; ++method) {
        // Both versions carry the same stream; version 3 adds the check byte.
        CVQBlockCodec codec;
        codec.SetWorkMem(memory.data());
        const size_t n = codec.Compress(data, count, block.data(), 3, method);
        if (n == 0) {
            // Only no input, or a stream that would pass the bound, gives no block.
            if (count == 0) continue;
            std::vector<uint8_t> roomy(2 * size_t(count) + 64);
            const size_t full =
                kCompressors[method](data, count, roomy.data(), roomy.size(), nullptr);
            if (full == 0 || full + 9 <= block.size()) std::abort();
            continue;
        }
        if (n < CVQBlockCodec::kMinBlockSize || n > block.size()) std::abort();
        if (codec.Inspect(block.data(), n) != count) std::abort();
        if (codec.Decompress(back.data(), true) != count) std::abort();
        if (std::memcmp(back.data(), data, count) != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ExpandStream(data, size);
    ExpandBlock(data, size, true);
    ExpandBlock(data, size, false);
    ExpandAsBlocks(data, size);
    RoundTrip(data, size);
    return 0;
}
