// "VQ" blocks: header handling, the stream decoder and the block codec.
// The compressors are in VQCompress.cpp.
#include "platform/VQBlockCodec.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <lzo/lzo1x.h>

#include "platform/VQCompress.h"
#include "platform/VQWords.h"

namespace {

// The most bytes one byte of a stream can expand to. A version 2/3 match of
// 65535 bytes takes 5 bytes (13107 each); an LZO1X match grows by 255 bytes
// for each zero byte of its length, which 256 covers with room to spare.
constexpr uint64_t kVQMaxExpansion = 13107;
constexpr uint64_t kLzoMaxExpansion = 256;

constexpr uint8_t kMaxMethod[4] = {0, 0, 2, 2};

// A growing output starts at this many times the stream's bytes (at least
// kFirstCapacity), which holds most blocks at the first attempt, and doubles
// whenever the stream yields more, up to the claimed length. It is thus
// never more than twice what the stream really produced.
constexpr uint64_t kFirstCapacity = 65536;
constexpr uint64_t kFirstGuessRatio = 4;

bool LzoReady()
{
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

// Copies count bytes (source and destination apart, or the source at least
// 8 bytes behind the destination) in 8-byte words, the last word ending
// exactly at the last byte: nothing beyond the count is read or written.
inline void CopyForward(uint8_t* dst, const uint8_t* src, size_t count)
{
    using namespace vqwords;
    if (count >= 8) {
        size_t i = 0;
        for (; count - i > 8; i += 8) Store64(dst + i, Load64(src + i));
        Store64(dst + count - 8, Load64(src + count - 8));
    } else if (count >= 4) {
        const uint32_t head = Load32(src);
        const uint32_t tail = Load32(src + count - 4);
        Store32(dst, head);
        Store32(dst + count - 4, tail);
    } else {
        for (size_t i = 0; i < count; ++i) dst[i] = src[i];
    }
}

// Copies a match with byte-by-byte meaning: the source may overlap the bytes
// being produced. From 8 bytes back on, each word read lies wholly in bytes
// already written, so words give the same bytes; nearer sources repeat a
// pattern shorter than a word and are copied one byte at a time.
inline void CopyMatch(uint8_t* dst, size_t distance, size_t length)
{
    const uint8_t* src = dst - distance;
    if (distance >= 8) {
        CopyForward(dst, src, length);
    } else if (distance == 1) {
        std::memset(dst, *src, length);
    } else {
        for (size_t i = 0; i < length; ++i) dst[i] = src[i];
    }
}

// Long literal runs go through the library's copy.
constexpr size_t kLongRun = 64;

// While this many bytes of output capacity remain beyond a token's own
// bytes, the token is copied in whole pieces that may pass its end: the
// bytes written past it lie inside the output and are written again by the
// tokens that follow. Nearer the end every token is copied exactly.
constexpr size_t kSlack = 32;

inline void Copy16(uint8_t* dst, const uint8_t* src) { std::memcpy(dst, src, 16); }

// Copies a match of length bytes from distance bytes back in whole pieces,
// at least 32 bytes (most matches are shorter, so most need no loop), and so
// up to 31 bytes past its end: the caller has room for kSlack bytes past it.
// The pieces read only bytes already written: 16-byte pieces from 16 bytes
// back on, 8-byte pieces from 8 bytes back on; nearer sources repeat a
// pattern shorter than a word and are copied exactly.
inline void CopyMatchWide(uint8_t* dst, size_t distance, size_t length)
{
    using namespace vqwords;
    const uint8_t* src = dst - distance;
    if (distance >= 16) {
        Copy16(dst, src);
        Copy16(dst + 16, src + 16);
        for (size_t i = 32; i < length; i += 16) Copy16(dst + i, src + i);
    } else if (distance >= 8) {
        for (size_t i = 0; i < 32; i += 8) Store64(dst + i, Load64(src + i));
        for (size_t i = 32; i < length; i += 8) Store64(dst + i, Load64(src + i));
    } else {
        CopyMatch(dst, distance, length);
    }
}

}  // namespace

int64_t VQDecompress(const uint8_t* input, size_t inputLength, uint8_t* output, size_t capacity)
{
    if (!input || inputLength == 0) return 0;
    const uint8_t* in = input;
    const uint8_t* const end = input + inputLength;
    size_t produced = 0;
    // Every token checks the input it still needs against what is left and
    // its output against the capacity once, before it copies anything.
    while (in != end) {
        const uint8_t first = *in++;
        size_t left = static_cast<size_t>(end - in);
        size_t length = 0;
        if (first < 0x10) {
            // Literal run.
            if (first == 0x00) {
                if (left < 1) return kVQMalformed;
                length = size_t(in[0]) + 18;
                in += 1;
                left -= 1;
            } else if (first == 0x01) {
                if (left < 2) return kVQMalformed;
                length = (size_t(in[0]) << 8) | in[1];
                in += 2;
                left -= 2;
                if (length == 0) break;  // end token
            } else {
                length = size_t(first) + 2;
            }
            if (length > left) return kVQMalformed;
            const size_t room = capacity - produced;
            if (length > room) return kVQOverrun;
            if (length <= kSlack && room >= kSlack && left >= kSlack) {
                // Short runs as two whole pieces.
                Copy16(output + produced, in);
                Copy16(output + produced + 16, in + 16);
            } else if (length >= kLongRun) {
                std::memcpy(output + produced, in, length);
            } else {
                CopyForward(output + produced, in, length);
            }
            in += length;
            produced += length;
            continue;
        }

        size_t distance = 0;
        size_t trailing = 0;
        if (first >= 0x40) {
            // Near match: length - 1 in 3 bits, distance - 1 in 11 bits.
            if (left < 1) return kVQMalformed;
            const uint8_t second = in[0];
            in += 1;
            left -= 1;
            length = (first >> 5) + 1;
            distance = ((size_t(first & 0x1F) << 6) | (second >> 2)) + 1;
            trailing = second & 3;
        } else {
            const bool far = first < 0x20;
            const unsigned n = far ? (first & 7) : (first & 0x1F);
            const size_t lengthBytes = n >= 2 ? 0 : n == 0 ? 1 : 2;
            if (left < lengthBytes + 2) return kVQMalformed;
            if (n >= 2) {
                length = n + 2;
            } else if (n == 0) {
                length = size_t(in[0]) + (far ? 10 : 34);
            } else {
                length = (size_t(in[0]) << 8) | in[1];
            }
            in += lengthBytes;
            const size_t w = (size_t(in[0]) << 8) | in[1];
            in += 2;
            left -= lengthBytes + 2;
            const size_t base = far ? ((first & 8) ? 32769 : 16385) : 1;
            distance = (w >> 2) + base;
            trailing = w & 3;
        }
        if (distance > produced) return kVQMalformed;
        const size_t room = capacity - produced;
        if (room >= length + kSlack && left >= 4) {
            // The match in pieces, then the trailing literals as one word.
            uint8_t* out = output + produced;
            CopyMatchWide(out, distance, length);
            vqwords::Store32(out + length, vqwords::Load32(in));
            in += trailing;
            produced += length + trailing;
            continue;
        }
        if (length + trailing > room || trailing > left) {
            // The failure the match itself meets comes first.
            if (length > room) return kVQOverrun;
            return trailing > left ? kVQMalformed : kVQOverrun;
        }
        uint8_t* out = output + produced;
        CopyMatch(out, distance, length);
        out += length;
        for (size_t i = 0; i < trailing; ++i) out[i] = in[i];
        in += trailing;
        produced += length + trailing;
    }
    if (in != end) return kVQMalformed;
    return static_cast<int64_t>(produced);
}

uint8_t VQChecksum(const void* bytes, size_t count)
{
    // The XOR of 8-byte words, folded, is the XOR of all their bytes.
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint64_t words = 0;
    size_t i = 0;
    for (; count - i >= 8; i += 8) words ^= vqwords::Load64(p + i);
    for (int shift = 32; shift >= 8; shift /= 2) words ^= words >> shift;
    uint8_t sum = static_cast<uint8_t>(words);
    for (; i < count; ++i) sum ^= p[i];
    return sum;
}

uint32_t ReadLE32(const void* bytes) { return GetLE32(static_cast<const uint8_t*>(bytes)); }

bool CVQBlockCodec::ParseHeader(const void* data, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_valid = false;
    m_version = 0;
    m_method = 0;
    if (!p || length < kMinBlockSize || p[0] != 'V' || p[1] != 'Q') return false;
    if (p[2] < '1' || p[2] > '3') return false;
    m_version = static_cast<uint8_t>(p[2] - '0');
    m_method = static_cast<uint8_t>(p[3] - '0');
    m_valid = m_method <= kMaxMethod[m_version];
    return m_valid;
}

bool CVQBlockCodec::WriteHeader(void* output, uint8_t version, uint8_t method)
{
    if (!output || version < 1 || version > 3 || method > kMaxMethod[version]) return false;
    uint8_t* p = static_cast<uint8_t*>(output);
    p[0] = 'V';
    p[1] = 'Q';
    p[2] = static_cast<uint8_t>('0' + version);
    p[3] = static_cast<uint8_t>('0' + method);
    return true;
}

uint32_t CVQBlockCodec::GetWorkMemSize(uint8_t version, uint8_t method)
{
    if (version != 2 && version != 3) return 0;
    switch (method) {
    case 0: return 65536;
    case 1: return 131072;
    case 2: return 524280;
    default: return 0;
    }
}

void CVQBlockCodec::Forget()
{
    m_uncompressedLength = 0;
    m_block = nullptr;
    m_blockLength = 0;
}

uint32_t CVQBlockCodec::Inspect(const void* data, size_t length)
{
    Forget();
    if (!ParseHeader(data, length)) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    const uint32_t claimed = ReadLE32(p + 4);
    // The length comes from the file: refuse one that the stream's bytes
    // could never expand to, before anyone allocates for it.
    const uint64_t streamBytes = uint64_t(length) - kHeaderSize - (m_version == 3 ? 1 : 0);
    const uint64_t most = streamBytes * (m_version == 1 ? kLzoMaxExpansion : kVQMaxExpansion);
    if (claimed > most) return 0;
    m_block = p;
    m_blockLength = length;
    m_uncompressedLength = claimed;
    return claimed;
}

CVQBlockCodec::EDecode CVQBlockCodec::DecodeStream(uint8_t blockVersion, const uint8_t* stream,
                                                   size_t streamLength, uint8_t* output,
                                                   size_t capacity, size_t& produced)
{
    produced = 0;
    switch (blockVersion) {
    case 1: {
        // The library's safe decoder stays within capacity and says
        // when the output would pass it.
        if (!LzoReady()) return EDecode::Failed;
        lzo_uint count = capacity;
        const int r = lzo1x_decompress_safe(stream, streamLength, output, &count, nullptr);
        if (r == LZO_E_OUTPUT_OVERRUN) return EDecode::Overrun;
        if (r != LZO_E_OK) return EDecode::Failed;
        produced = count;
        return EDecode::Done;
    }
    case 2:
    case 3: {
        const int64_t r = VQDecompress(stream, streamLength, output, capacity);
        if (r == kVQOverrun) return EDecode::Overrun;
        if (r < 0) return EDecode::Failed;
        produced = static_cast<size_t>(r);
        return EDecode::Done;
    }
    default: return EDecode::Failed;
    }
}

bool CVQBlockCodec::Verify(uint8_t blockVersion, const uint8_t* data, size_t length,
                           const uint8_t* output, size_t produced, uint32_t expected, bool check)
{
    if (produced != expected) return false;
    return !(check && blockVersion == 3) || VQChecksum(output, expected) == data[length - 1];
}

uint32_t CVQBlockCodec::Decompress(void* output, bool check)
{
    const uint32_t expected = m_uncompressedLength;
    const uint8_t* data = m_block;
    const size_t length = m_blockLength;
    Forget();
    if (!data || expected == 0 || !output) return 0;
    uint8_t* out = static_cast<uint8_t*>(output);
    // Version 3 ends with its check byte.
    const size_t streamLength = length - kHeaderSize - (m_version == 3 ? 1 : 0);
    size_t produced = 0;
    if (DecodeStream(m_version, data + kHeaderSize, streamLength, out, expected, produced) !=
        EDecode::Done)
        return 0;
    return Verify(m_version, data, length, out, produced, expected, check) ? expected : 0;
}

uint32_t CVQBlockCodec::Decompress(std::vector<uint8_t>& output, bool check)
{
    const uint32_t expected = m_uncompressedLength;
    const uint8_t* data = m_block;
    const size_t length = m_blockLength;
    Forget();
    std::vector<uint8_t>().swap(output);
    if (!data || expected == 0) return 0;
    const size_t streamLength = length - kHeaderSize - (m_version == 3 ? 1 : 0);
    uint64_t capacity =
        std::min<uint64_t>(expected, std::max(kFirstCapacity, streamLength * kFirstGuessRatio));
    for (;;) {
        // The previous attempt's buffer goes before the larger one is taken.
        std::vector<uint8_t>().swap(output);
        try {
            output.resize(static_cast<size_t>(capacity));
        } catch (const std::bad_alloc&) {
            std::vector<uint8_t>().swap(output);
            return 0;
        }
        size_t produced = 0;
        const EDecode r = DecodeStream(m_version, data + kHeaderSize, streamLength, output.data(),
                                       output.size(), produced);
        if (r == EDecode::Overrun && capacity < expected) {
            capacity = std::min<uint64_t>(expected, capacity * 2);
            continue;
        }
        if (r != EDecode::Done ||
            !Verify(m_version, data, length, output.data(), produced, expected, check)) {
            std::vector<uint8_t>().swap(output);
            return 0;
        }
        return expected;
    }
}

size_t CVQBlockCodec::Compress(const void* input, uint32_t count, void* output,
                               uint8_t blockVersion, uint8_t blockMethod)
{
    void* memory = m_workMem;
    m_workMem = nullptr;
    if (!WriteHeader(output, blockVersion, blockMethod)) return 0;
    // No compressor builds LZO1X streams, and a block of no bytes would
    // expand to 0, which every reader takes for a failure.
    if (blockVersion == 1 || count == 0 || !input) return 0;

    uint8_t* out = static_cast<uint8_t*>(output);
    PutLE32(out + 4, count);

    const size_t checkBytes = blockVersion == 3 ? 1 : 0;
    const size_t capacity = static_cast<size_t>(GetBlockBound(count)) - kHeaderSize - checkBytes;
    const uint8_t* in = static_cast<const uint8_t*>(input);
    size_t stream = 0;
    switch (blockMethod) {
    case 0: stream = VQCompress0(in, count, out + kHeaderSize, capacity, memory); break;
    case 1: stream = VQCompress1(in, count, out + kHeaderSize, capacity, memory); break;
    case 2: stream = VQCompress2(in, count, out + kHeaderSize, capacity, memory); break;
    default: return 0;
    }
    if (stream == 0) return 0;
    size_t total = kHeaderSize + stream;
    if (checkBytes) out[total++] = VQChecksum(in, count);
    return total;
}
