// Memory streams: the growable memory stream, a memory window that poses as
// a region of a larger image, and the light read-only and write-only streams.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <memory>

// Who owns a memory stream's buffer.
enum EMemoryOwnership : int {
    MEMORY_CALLERS = 0,       // the caller's; never released, never grown
    MEMORY_TAKEN_NEW = 1,     // taken over, from new[]; released with delete[], never grown
    MEMORY_TAKEN_MALLOC = 2,  // taken over, from malloc; released with free, grown by realloc
    MEMORY_OWN = 3,  // the stream's own malloc buffer; released with free, grown by realloc
};

// A memory stream over a buffer that it may own and grow.
//
// Reading ends at the bytes that hold data: the caller's data, or what was
// written. Writing never leaves the buffer: a write grows the buffer when the
// ownership allows (also over a gap left by seeking beyond the capacity) and
// is cut at the capacity otherwise. Bytes that a growing buffer adds read as 0
// until they are written.
class CMemory : public CFinal {
public:
    using CFinal::Close;
    using CFinal::Open;
    using CFinal::Seek;
    using CFinal::Flush;

    // Named ways to make a memory stream, so that what happens to a buffer
    // never hangs on the constness of the pointer that is passed:
    // the caller's bytes, readable only: opening for writing is refused and
    // a write moves nothing; the bytes are never changed or released.
    static std::unique_ptr<CMemory> ReadOnly(const void* data, uint32_t length);
    // An own malloc copy of the data (ownership 3), readable and growable.
    static std::unique_ptr<CMemory> CopyOf(const void* data, uint32_t length);
    // The caller's writable buffer (ownership 0): never grown, never released.
    static std::unique_ptr<CMemory> OverBuffer(void* data, uint32_t length);
    // A buffer that the stream takes over: MEMORY_TAKEN_NEW (released with
    // delete[]), MEMORY_TAKEN_MALLOC (released with free, grown by realloc)
    // or MEMORY_OWN (copied, as CopyOf); any other value is MEMORY_CALLERS.
    static std::unique_ptr<CMemory> Adopt(void* data, uint32_t length, int ownership);

    // An own empty buffer of the given capacity.
    explicit CMemory(uint32_t capacity);
    ~CMemory() override;

    void Open(const std::wstring& path, int mode, IStreamListener* listener) override;
    void Close(IStreamListener* listener) override;
    CStream& Seek(int32_t offset, int whence, IStreamListener* listener) override;
    CIn& ReadEx(void* buffer, uint32_t count, IStreamListener* listener) override;
    COut& WriteEx(const void* buffer, uint32_t count, IStreamListener* listener) override;
    COut& Flush(IStreamListener* listener) override;

    bool IsReady() const override { return true; }
    bool WouldBlock(uint32_t /*count*/) const override { return false; }
    uint32_t GetRemaining() const override;

    // Makes room for count bytes at the position; false when the buffer may
    // not or cannot grow.
    [[nodiscard]] bool Grow(uint32_t count);
    // Copies count bytes from offset of the buffer; false (nothing copied)
    // when the range passes the capacity.
    [[nodiscard]] bool CopyOut(void* destination, const uint32_t& count,
                               const uint32_t& offset) const;

    // The writable buffer; null for a read-only stream.
    uint8_t* GetBuffer() const { return m_readOnly ? nullptr : m_buffer; }
    // The bytes, for reading, whatever the mode.
    const uint8_t* GetData() const { return m_buffer; }
    uint32_t GetCapacity() const { return m_capacity; }
    int GetOwnership() const { return m_ownership; }
    bool IsReadOnly() const { return m_readOnly; }

protected:
    // copy 1: the stream takes a malloc copy of the data (ownership 3);
    // otherwise it reads the caller's data in place, read-only.
    CMemory(const void* data, uint32_t length, int copy);
    // The given ownership (EMemoryOwnership); 3 copies the data. An unknown
    // ownership is treated as the caller's buffer.
    CMemory(void* data, uint32_t length, int ownership);

private:
    void InitCopy(const void* data, uint32_t length);

    uint8_t* m_buffer = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_growStep = 0;
    int32_t m_ownership = MEMORY_CALLERS;
    // Over bytes the caller handed out as const: nothing is ever written.
    bool m_readOnly = false;
    // End of the bytes that hold data: the caller's data or the furthest
    // write. Reading ends here.
    uint32_t m_dataEnd = 0;
};

// A memory window whose positions and size are counted in a larger image:
// its first byte stands at the base offset of the image.
class CImageStr : public CMemory {
public:
    using CMemory::Seek;

    // A window over the caller's length bytes at baseOffset in an image of
    // imageSize bytes; the window writes into them (never growing them).
    CImageStr(uint32_t imageSize, void* data, uint32_t baseOffset, uint32_t length);
    // A window with its own buffer of capacity bytes at baseOffset.
    CImageStr(uint32_t capacity, uint32_t baseOffset);

    int32_t GetPosition() const override;
    uint32_t GetSize() const override;
    // A target before the window's first byte sets error 1 and does not move.
    CStream& Seek(int32_t offset, int whence, IStreamListener* listener) override;

    uint32_t GetBaseOffset() const { return m_baseOffset; }
    uint32_t GetImageSize() const { return m_imageSize; }
    // The position inside the window.
    int32_t GetWindowPosition() const { return m_position; }

private:
    uint32_t m_baseOffset;
    uint32_t m_imageSize;
};

// A read-only stream over the caller's bytes, open from construction on.
class CMemIn : public CIn {
public:
    CMemIn(const void* data, uint32_t length);

    CIn& Read(void* buffer, uint32_t count) override;
    CStream& Seek(int32_t offset, int whence) override;
    void Open(const char* path, int mode) override;
    void OpenW(const std::wstring& path, int mode) override;
    void Close() override;

    bool IsReady() const override { return m_status != STREAM_CLOSED; }
    bool WouldBlock(uint32_t /*count*/) const override { return false; }
    uint32_t GetRemaining() const override { return 0; }

private:
    const uint8_t* m_data;
};

// A write-only stream, open from construction on, into an own buffer that
// grows by the missing bytes plus 2000, or into the caller's fixed buffer.
class CMemOut : public COut {
public:
    CMemOut();
    CMemOut(void* buffer, uint32_t capacity);
    ~CMemOut() override;

    COut& Write(const void* buffer, uint32_t count) override;
    COut& Flush() override { return *this; }
    CStream& Seek(int32_t offset, int whence) override;
    void Open(const char* path, int mode) override;
    void OpenW(const std::wstring& path, int mode) override;
    void Close() override;

    bool IsReady() const override { return m_status != STREAM_CLOSED; }
    // True when count written bytes lie between the position and the size.
    bool WouldBlock(uint32_t count) const override;
    uint32_t GetRemaining() const override { return 0; }

    uint8_t* GetBuffer() const { return m_buffer; }
    uint32_t GetCapacity() const { return m_capacity; }
    bool IsOwned() const { return m_owned; }

private:
    uint8_t* m_buffer;
    bool m_owned;
    uint32_t m_capacity;
};
