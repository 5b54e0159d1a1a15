// Host-order memory serializers: typed values written to and read from a
// memory block in the host's byte order. They carry decoder states, the
// property event streams of the encoders and SysEx message bytes inside the
// running program; nothing they write is stored in a file.
//
// Layout of the values: 32-bit types 4 bytes, 16-bit types and wchar_t 2
// bytes, 8-bit types and bool 1 byte. Wide text is 16-bit units (each
// wchar_t becomes one unit; anything above 0xFFFF becomes U+FFFD), closed by
// a 0 unit; narrow text is bytes closed by a 0 byte.
//
// The stream keeps the block's start, a position and the block's end; the
// bytes before the position are what was written or read so far. A write
// that does not fit asks the subclass to enlarge the block to the bytes used
// + the bytes wanted + the growth margin. Failure is sticky state:
//   kStateReadPastEnd (2)  a read ran past the end; it delivered what was there
//   kStateCannotGrow (4)   the block could not be enlarged; the content stays,
//                          and writes are dropped until the state is cleared
// HasFailed() answers the state; non-zero means failure.
//
// CMStream leaves the block where it is when destroyed: the block belongs to
// whoever attached it, or, for a block the stream grew, to whoever asked for
// the writes (CDMStream: free it with std::free(GetStart())).
#pragma once

#include "platform/Serializer.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CMStream : public ISerializer, public IDeserializer {
public:
    static constexpr uint32_t kDefaultGrowthMargin = 2048;

    static constexpr uint32_t kStateReadPastEnd = 2;
    static constexpr uint32_t kStateCannotGrow = 4;

    // Attach modes of a CBufStream.
    static constexpr uint32_t kModeNone = 0;
    static constexpr uint32_t kModeReadOnly = 1;
    static constexpr uint32_t kModeWritable = 2;

    ~CMStream() override = default;
    CMStream(const CMStream&) = delete;
    CMStream& operator=(const CMStream&) = delete;

    uint32_t HasFailed() const override { return m_state; }

    // The refused host-width overloads stay visible through a stream.
    using ISerializer::Write;
    using IDeserializer::Read;

    // ISerializer.
    ISerializer& Write(const std::wstring& text) override;
    ISerializer& Write(const std::string& text) override;
    ISerializer& Write(wchar_t value) override;
    ISerializer& Write(int32_t value) override;
    ISerializer& Write(uint32_t value) override;
    ISerializer& Write(int16_t value) override;
    ISerializer& Write(uint16_t value) override;
    ISerializer& Write(char value) override;
    ISerializer& Write(int8_t value) override;
    ISerializer& Write(uint8_t value) override;
    ISerializer& Write(bool value) override;
    // Copies count bytes to the position, enlarging the block when fewer
    // remain; returns count, or 0 with state 4 when the block cannot grow.
    uint32_t WriteBuffer(const void* data, uint32_t count) override;

    // The block enlarged to size bytes (its content kept), or null when it
    // cannot be. The stream itself never frees a block.
    virtual uint8_t* Realloc(uint8_t* block, uint32_t size) = 0;
    // Asked for more data when a read runs short by missing bytes.
    [[nodiscard]] virtual bool Refill(uint32_t missing) = 0;

    // IDeserializer.
    IDeserializer& Read(std::wstring& text) override;
    IDeserializer& Read(std::string& text) override;
    IDeserializer& Read(wchar_t& value) override;
    IDeserializer& Read(int32_t& value) override;
    IDeserializer& Read(uint32_t& value) override;
    IDeserializer& Read(int16_t& value) override;
    IDeserializer& Read(uint16_t& value) override;
    IDeserializer& Read(char& value) override;
    IDeserializer& Read(int8_t& value) override;
    IDeserializer& Read(uint8_t& value) override;
    IDeserializer& Read(bool& value) override;
    // Copies count bytes from the position; when fewer remain and Refill
    // declines, copies what remains and sets state 2. Returns the count copied.
    uint32_t ReadBuffer(void* data, uint32_t count) override;
    // The same without copying.
    uint32_t Skip(uint32_t count) override;

    // The position, when count bytes are available there (the block is
    // enlarged if need be); null with state 4 otherwise. Does not move.
    uint8_t* Reserve(uint32_t count);
    // The position when count bytes remain, else null; never enlarges.
    uint8_t* Peek(uint32_t count) const;
    void PutByte(uint8_t value);
    // Enlarges the block to size bytes through Realloc and moves start,
    // position and end onto the new block; false with state 4 when it fails
    // (the old block and content stay).
    [[nodiscard]] bool Grow(uint32_t size);
    // Moves the stream onto another block of size bytes, keeping the
    // position's offset (clamped to the end).
    void Rebase(uint8_t* block, uint32_t size);
    void ClearState(uint32_t flags) { m_state &= ~flags; }

    uint8_t* GetStart() const { return m_start; }
    uint8_t* GetPosition() const { return m_pos; }
    uint8_t* GetEnd() const { return m_end; }
    uint32_t GetOffset() const { return uint32_t(m_pos - m_start); }
    uint32_t GetSize() const { return uint32_t(m_end - m_start); }
    uint32_t GetRemaining() const { return uint32_t(m_end - m_pos); }
    uint32_t GetGrowthMargin() const { return m_growthMargin; }
    uint32_t GetMode() const { return m_mode; }
    // True while the block is the caller's read-only bytes.
    bool IsReadOnly() const { return m_readOnly; }
    // Moves the position to offset bytes after the start (clamped to the end).
    void SetOffset(uint32_t offset);

protected:
    explicit CMStream(uint32_t growthMargin) : m_growthMargin(growthMargin) {}

    void SetBlock(uint8_t* start, uint32_t size);

    uint32_t m_growthMargin;
    uint8_t* m_start = nullptr;
    uint8_t* m_pos = nullptr;
    uint8_t* m_end = nullptr;
    uint32_t m_state = 0;
    uint32_t m_mode = kModeNone;
    uint8_t* m_owned = nullptr;
    // The block is the caller's read-only bytes: writes are refused until
    // another block is attached (Detach keeps the block, so this stays).
    bool m_readOnly = false;

private:
    // Makes count bytes available at the position; false (state 4) if not.
    [[nodiscard]] bool MakeRoom(uint32_t count);
    // Writes a value's bytes.
    void Put(const void* bytes, uint32_t count) { WriteBuffer(bytes, count); }
    // Reads count bytes into a zeroed buffer; a short read delivers the
    // bytes that were there.
    uint32_t ReadWord(uint32_t count);
    [[nodiscard]] bool ReadUnit(uint16_t& unit);
};

// A stream over a block that it never enlarges: the caller's bytes, read-only
// or writable. A write that does not fit sets state 4; writing to a read-only
// block is refused the same way.
class CBufStream : public CMStream {
public:
    CBufStream() : CMStream(kDefaultGrowthMargin) {}

    uint8_t* Realloc(uint8_t*, uint32_t) override { return nullptr; }
    [[nodiscard]] bool Refill(uint32_t) override { return false; }

    // Start and position at data, end at data + length; mode 2 when
    // writable, else 1.
    void Attach(bool writable, const void* data, uint32_t length);
    // The same over a block from malloc, measured by the heap; the block is
    // remembered, not freed.
    void AttachOwned(bool writable, void* block);
    // Clears the mode. A read-only block stays unwritable.
    void Detach() { m_mode = kModeNone; }
    void* GetOwnedBlock() const { return m_owned; }
};

// A stream that grows its own block with the C library's reallocation while
// memory lasts. The block is not freed by the stream: whoever asked for the
// writes frees it with std::free(GetStart()).
class CDMStream : public CMStream {
public:
    explicit CDMStream(uint32_t growthMargin) : CMStream(growthMargin) {}

    // Enlarges the owned block; on failure the old block stays owned and
    // null is answered. A block the stream was rebased onto that is not its
    // own is never reallocated: its content is copied into a new owned block
    // (the block owned before stays with whoever rebased the stream).
    uint8_t* Realloc(uint8_t* block, uint32_t size) override;
    [[nodiscard]] bool Refill(uint32_t) override { return false; }

    void* GetOwnedBlock() const { return m_owned; }
    // Bytes of the owned block as the heap measures it; 0 without one.
    size_t GetOwnedSize() const;

    // For tests: while set, the reallocation fails as if memory ran out.
    static void SetReallocFailureForTest(bool fail);
};

// Bytes of a heap block from malloc as the heap measures it; 0 for null.
size_t HeapBlockSize(const void* block);
