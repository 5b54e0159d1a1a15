// The record library of the performance codecs: every record of a
// performance image lists its serialised fields once, in a member template
// `Fields(visitor)`, and the same list drives reading (CFieldReader, over a
// bounded cursor) and writing (CFieldWriter, appending big-endian bytes).
// Generation-specific rules (chunk versions, default counts, upgrades) live
// in each generation's traits, not in the records.
//
// Field kinds and their file form:
//   U8, S8        one byte
//   Flag          one byte, read as 1 for any non-zero byte, written 0 or 1
//   Bool          the same for a bool
//   U16, U32      big-endian
//   S8As32        a signed byte held in a signed 32-bit value
//   U8As32        an unsigned byte held in a signed 32-bit value (low byte
//                 written)
//   Bytes(n)      n bytes as they lie
//
// Leaf chunks are read whole into memory first (their size is checked by the
// chunk tree against the bytes present) and parsed through CBoundedReader,
// so a record cut short fails instead of keeping stale values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/BoundedReader.h"
#include "platform/Chunk.h"

namespace Lumora {
namespace Perf {

using ByteVector = std::vector<uint8_t>;

// A chunk id word from its four header bytes.
constexpr uint32_t ChunkId(uint8_t id0, uint8_t version, uint8_t release, uint8_t flags)
{
    return static_cast<uint32_t>(id0) | (static_cast<uint32_t>(version) << 8) |
           (static_cast<uint32_t>(release) << 16) | (static_cast<uint32_t>(flags) << 24);
}

// Flags byte of a leaf chunk and of a container.
constexpr uint8_t kLeaf = 0x08;
constexpr uint8_t kContainer = 0x00;

class CFieldReader {
public:
    explicit CFieldReader(CBoundedReader& in) : m_in(in) {}

    void U8(uint8_t& v) { v = m_in.U8(); }
    void S8(int8_t& v) { v = static_cast<int8_t>(m_in.U8()); }
    void Flag(uint8_t& v) { v = m_in.U8() != 0 ? 1 : 0; }
    void Bool(bool& v) { v = m_in.U8() != 0; }
    void U16(uint16_t& v) { v = m_in.U16BE(); }
    void U32(uint32_t& v) { v = m_in.U32BE(); }
    void S8As32(int32_t& v) { v = static_cast<int8_t>(m_in.U8()); }
    void U8As32(int32_t& v) { v = m_in.U8(); }
    // Sticky: Ok() is tested after the record.
    void Bytes(uint8_t* p, size_t n) { (void)m_in.Read(p, n); }
    // Sticky: Ok() is tested after the record.
    void Bytes(int8_t* p, size_t n) { (void)m_in.Read(p, n); }

    bool Ok() const { return m_in.Ok(); }
    CBoundedReader& Cursor() { return m_in; }

private:
    CBoundedReader& m_in;
};

class CFieldWriter {
public:
    explicit CFieldWriter(ByteVector& out) : m_out(out) {}

    void U8(const uint8_t& v) { m_out.push_back(v); }
    void S8(const int8_t& v) { m_out.push_back(static_cast<uint8_t>(v)); }
    void Flag(const uint8_t& v) { m_out.push_back(v == 1 ? 1 : 0); }
    void Bool(const bool& v) { m_out.push_back(v ? 1 : 0); }
    void U16(const uint16_t& v)
    {
        m_out.push_back(static_cast<uint8_t>(v >> 8));
        m_out.push_back(static_cast<uint8_t>(v));
    }
    void U32(const uint32_t& v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_out.push_back(static_cast<uint8_t>(v >> shift));
    }
    void S8As32(const int32_t& v) { m_out.push_back(static_cast<uint8_t>(v & 0xFF)); }
    void U8As32(const int32_t& v) { m_out.push_back(static_cast<uint8_t>(v & 0xFF)); }
    void Bytes(const uint8_t* p, size_t n) { m_out.insert(m_out.end(), p, p + n); }
    void Bytes(const int8_t* p, size_t n)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(p);
        m_out.insert(m_out.end(), bytes, bytes + n);
    }

    bool Ok() const { return true; }

private:
    ByteVector& m_out;
};

// Appends a record's fields to bytes. The visitor only reads the record.
template <class Record>
void AppendRecord(ByteVector& out, const Record& record)
{
    CFieldWriter writer(out);
    const_cast<Record&>(record).Fields(writer);
}

// Reads a record's fields from the cursor; false when the bytes ran out.
template <class Record>
[[nodiscard]] bool ParseRecord(CBoundedReader& in, Record& record)
{
    CFieldReader reader(in);
    record.Fields(reader);
    return in.Ok();
}

// The serialised bytes of a record (comparisons in tests and copies).
template <class Record>
ByteVector RecordBytes(const Record& record)
{
    ByteVector out;
    AppendRecord(out, record);
    return out;
}

// The whole data of a leaf chunk that is open for reading. False for a
// container, a chunk in its failed state or a short read.
[[nodiscard]] bool ReadLeafData(CChunk& chunk, ByteVector& out);
// The remaining data of any chunk (opaque copies). False on a short read.
[[nodiscard]] bool ReadRawData(CChunk& chunk, ByteVector& out);
// Creates a child with the id, writes the bytes raw and closes it.
[[nodiscard]] bool WriteChunkData(CChunkBase& parent, uint32_t id, const ByteVector& bytes);

// Id bytes of an open chunk.
inline uint8_t Id0(const CChunk& chunk) { return chunk.GetHeader().id[0]; }
inline uint8_t Version(const CChunk& chunk) { return chunk.GetHeader().id[1]; }
inline uint8_t Release(const CChunk& chunk) { return chunk.GetHeader().id[2]; }
inline bool IdIs(const CChunk& chunk, uint8_t id0, uint8_t version, uint8_t release)
{
    return Id0(chunk) == id0 && Version(chunk) == version && Release(chunk) == release;
}

}  // namespace Perf
}  // namespace Lumora
