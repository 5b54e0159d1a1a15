#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();

// Bytes that can be read at position when size bytes hold data.
uint32_t Readable(uint32_t size, int32_t position, uint32_t count)
{
    const int64_t available = static_cast<int64_t>(size) - position;
    if (available <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(count, available));
}

// Bytes that fit between position and capacity, never past the largest
// position a stream can hold.
uint32_t Room(uint32_t capacity, int32_t position, uint32_t count)
{
    const int64_t room = std::min<int64_t>(static_cast<int64_t>(capacity), kMaxPosition) - position;
    if (room <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(count, room));
}

}  // namespace

// ---------------------------------------------------------------- CMemory

CMemory::CMemory(const void* data, uint32_t length, int copy)
{
    if (copy == 1) {
        InitCopy(data, length);
    } else {
        // The bytes stay the caller's and const: the stream only reads them.
        m_buffer = static_cast<uint8_t*>(const_cast<void*>(data));
        m_capacity = data != nullptr ? length : 0;
        m_ownership = MEMORY_CALLERS;
        m_dataEnd = m_capacity;
        m_readOnly = true;
    }
    m_growStep = m_capacity >> 2;
}

std::unique_ptr<CMemory> CMemory::ReadOnly(const void* data, uint32_t length)
{
    return std::unique_ptr<CMemory>(new CMemory(data, length, 0));
}

std::unique_ptr<CMemory> CMemory::CopyOf(const void* data, uint32_t length)
{
    return std::unique_ptr<CMemory>(new CMemory(data, length, 1));
}

std::unique_ptr<CMemory> CMemory::OverBuffer(void* data, uint32_t length)
{
    return std::unique_ptr<CMemory>(new CMemory(data, length, static_cast<int>(MEMORY_CALLERS)));
}

std::unique_ptr<CMemory> CMemory::Adopt(void* data, uint32_t length, int ownership)
{
    return std::unique_ptr<CMemory>(new CMemory(data, length, ownership));
}

CMemory::CMemory(void* data, uint32_t length, int ownership)
{
    switch (ownership) {
    case MEMORY_OWN: InitCopy(data, length); break;
    default:
        m_buffer = static_cast<uint8_t*>(data);
        m_capacity = data != nullptr ? length : 0;
        m_ownership = ownership == MEMORY_TAKEN_NEW || ownership == MEMORY_TAKEN_MALLOC
                          ? ownership
                          : MEMORY_CALLERS;
        m_dataEnd = m_capacity;
        break;
    }
    m_growStep = m_capacity >> 2;
}

CMemory::CMemory(uint32_t capacity)
{
    m_ownership = MEMORY_OWN;
    if (capacity > 0) {
        m_buffer = static_cast<uint8_t*>(std::calloc(capacity, 1));
        if (m_buffer != nullptr) m_capacity = capacity;
    }
    m_growStep = m_capacity >> 2;
}

void CMemory::InitCopy(const void* data, uint32_t length)
{
    m_ownership = MEMORY_OWN;
    if (length > 0) {
        m_buffer = static_cast<uint8_t*>(std::calloc(length, 1));
        if (m_buffer != nullptr) {
            m_capacity = length;
            if (data != nullptr) {
                std::memcpy(m_buffer, data, length);
                m_dataEnd = length;
            }
        }
    }
}

CMemory::~CMemory()
{
    switch (m_ownership) {
    case MEMORY_TAKEN_NEW: delete[] m_buffer; break;
    case MEMORY_TAKEN_MALLOC:
    case MEMORY_OWN: std::free(m_buffer); break;
    default: break;
    }
}

void CMemory::Open(const std::wstring& path, int mode, IStreamListener* listener)
{
    if (m_readOnly && (mode == STREAM_MODE_WRITE || mode == STREAM_MODE_APPEND)) {
        // The caller's const bytes are never opened for writing.
        m_error = STREAM_ERR_READ_ONLY;
        Notify(listener, STREAM_OP_OPEN);
        return;
    }
    CInOut::OpenW(path, mode);
    switch (mode) {
    case STREAM_MODE_READ:
        // Everything that holds data is readable; growth slack is not.
        m_status = STREAM_READING;
        m_size = m_dataEnd;
        break;
    case STREAM_MODE_APPEND:
        m_status = STREAM_WRITING;
        m_size = m_dataEnd;
        m_position = static_cast<int32_t>(std::min<int64_t>(m_size, kMaxPosition));
        break;
    case STREAM_MODE_WRITE:
        m_status = STREAM_WRITING;  // the old size stays
        break;
    default: break;
    }
    Notify(listener, STREAM_OP_OPEN);
}

void CMemory::Close(IStreamListener* listener)
{
    m_position = 0;
    m_status = STREAM_CLOSED;
    Notify(listener, STREAM_OP_CLOSE);
}

CStream& CMemory::Seek(int32_t offset, int whence, IStreamListener* listener)
{
    int32_t target = offset;
    if (!SeekTarget(target, whence)) m_position = target;
    Notify(listener, STREAM_OP_SEEK);
    return *this;
}

CIn& CMemory::ReadEx(void* buffer, uint32_t count, IStreamListener* listener)
{
    const uint32_t n = Readable(std::min(m_size, m_capacity), m_position, count);
    if (n > 0) {
        std::memcpy(buffer, m_buffer + m_position, n);
        m_position += static_cast<int32_t>(n);
    }
    m_lastCount = n;
    Notify(listener, STREAM_OP_READ);
    return *this;
}

COut& CMemory::WriteEx(const void* buffer, uint32_t count, IStreamListener* listener)
{
    uint32_t n = 0;
    if (!m_readOnly) n = Grow(count) ? count : Room(m_capacity, m_position, count);
    if (n > 0) {
        std::memcpy(m_buffer + m_position, buffer, n);
        m_position += static_cast<int32_t>(n);
        const uint32_t end = static_cast<uint32_t>(m_position);
        if (end > m_size) m_size = end;
        if (end > m_dataEnd) m_dataEnd = end;
    }
    m_lastCount = n;
    Notify(listener, STREAM_OP_WRITE);
    return *this;
}

COut& CMemory::Flush(IStreamListener* listener)
{
    Notify(listener, STREAM_OP_FLUSH);
    return *this;
}

uint32_t CMemory::GetRemaining() const
{
    return m_position >= 0 && static_cast<uint32_t>(m_position) < m_capacity
               ? m_capacity - static_cast<uint32_t>(m_position)
               : 0;
}

bool CMemory::Grow(uint32_t count)
{
    if (m_position < 0 || m_readOnly) return false;
    // The end is computed in 64 bits: a position beyond the capacity (after a
    // seek while writing) makes the buffer grow over the gap as well.
    const uint64_t needed = static_cast<uint64_t>(m_position) + count;
    if (needed <= m_capacity) return true;
    if (m_ownership != MEMORY_TAKEN_MALLOC && m_ownership != MEMORY_OWN) return false;
    if (needed > static_cast<uint64_t>(kMaxPosition)) return false;
    const uint64_t growth = std::max<uint64_t>(m_growStep, needed - m_capacity);
    const uint64_t newCapacity =
        std::min<uint64_t>(m_capacity + growth, static_cast<uint64_t>(kMaxPosition));
    void* grown = std::realloc(m_buffer, static_cast<size_t>(newCapacity));
    if (grown == nullptr) return false;
    m_buffer = static_cast<uint8_t*>(grown);
    // New bytes read as 0, so a gap never shows stale memory.
    std::memset(m_buffer + m_capacity, 0, static_cast<size_t>(newCapacity - m_capacity));
    m_capacity = static_cast<uint32_t>(newCapacity);
    return true;
}

bool CMemory::CopyOut(void* destination, const uint32_t& count, const uint32_t& offset) const
{
    if (static_cast<uint64_t>(offset) + count > m_capacity) return false;
    if (count > 0) std::memcpy(destination, m_buffer + offset, count);
    return true;
}

// ---------------------------------------------------------------- CImageStr

CImageStr::CImageStr(uint32_t imageSize, void* data, uint32_t baseOffset, uint32_t length)
    : CMemory(data, length, static_cast<int>(MEMORY_CALLERS)), m_baseOffset(baseOffset),
      m_imageSize(imageSize)
{}

CImageStr::CImageStr(uint32_t capacity, uint32_t baseOffset)
    : CMemory(capacity), m_baseOffset(baseOffset), m_imageSize(capacity)
{}

int32_t CImageStr::GetPosition() const
{
    return static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(m_baseOffset) + m_position, kMaxPosition));
}

uint32_t CImageStr::GetSize() const
{
    switch (m_mode) {
    case STREAM_MODE_READ: return m_imageSize;
    case STREAM_MODE_WRITE:
    case STREAM_MODE_APPEND:
        return static_cast<uint32_t>(std::min<uint64_t>(
            static_cast<uint64_t>(m_baseOffset) + m_size, std::numeric_limits<uint32_t>::max()));
    default: return 0;
    }
}

CStream& CImageStr::Seek(int32_t offset, int whence, IStreamListener* listener)
{
    int32_t target = offset;
    if (!SeekTarget(target, whence)) {
        if (target < static_cast<int64_t>(m_baseOffset))
            m_error = STREAM_ERR_FAILED;  // before the window: nothing there to reach
        else
            m_position = static_cast<int32_t>(target - static_cast<int64_t>(m_baseOffset));
    }
    Notify(listener, STREAM_OP_SEEK);
    return *this;
}

// ---------------------------------------------------------------- CMemIn

CMemIn::CMemIn(const void* data, uint32_t length) : m_data(static_cast<const uint8_t*>(data))
{
    m_size = data != nullptr ? length : 0;
    m_mode = STREAM_MODE_READ;
    m_status = STREAM_READING;
}

CIn& CMemIn::Read(void* buffer, uint32_t count)
{
    const uint32_t n = Readable(m_size, m_position, count);
    m_lastCount = n;
    if (n > 0) {
        std::memcpy(buffer, m_data + m_position, n);
        m_position += static_cast<int32_t>(n);
    }
    return *this;
}

CStream& CMemIn::Seek(int32_t offset, int whence)
{
    int32_t target = offset;
    if (!SeekTarget(target, whence)) m_position = target;
    return *this;
}

void CMemIn::Open(const char* /*path*/, int /*mode*/) {}

void CMemIn::OpenW(const std::wstring& path, int mode) { CIn::OpenW(path, mode); }

void CMemIn::Close() {}

// ---------------------------------------------------------------- CMemOut

CMemOut::CMemOut() : m_buffer(new (std::nothrow) uint8_t[2000]()), m_owned(true), m_capacity(0)
{
    if (m_buffer != nullptr) m_capacity = 2000;
    m_mode = STREAM_MODE_WRITE;
    m_status = STREAM_WRITING;
}

CMemOut::CMemOut(void* buffer, uint32_t capacity)
    : m_buffer(static_cast<uint8_t*>(buffer)), m_owned(false),
      m_capacity(buffer != nullptr ? capacity : 0)
{
    m_mode = STREAM_MODE_WRITE;
    m_status = STREAM_WRITING;
}

CMemOut::~CMemOut()
{
    if (m_owned) delete[] m_buffer;
}

COut& CMemOut::Write(const void* buffer, uint32_t count)
{
    uint32_t n = count;
    const uint64_t needed = static_cast<uint64_t>(std::max<int32_t>(m_position, 0)) + count;
    if (needed > m_capacity) {
        bool grown = false;
        if (m_owned && needed <= static_cast<uint64_t>(kMaxPosition)) {
            // The missing bytes plus 2000; a position beyond the capacity
            // (after a seek) is covered as well.
            const uint64_t wanted =
                std::max<uint64_t>(static_cast<uint64_t>(m_capacity) + count, needed) + 2000;
            const uint64_t newCapacity = std::min<uint64_t>(wanted, kMaxPosition);
            uint8_t* fresh = new (std::nothrow) uint8_t[static_cast<size_t>(newCapacity)]();
            if (fresh != nullptr) {
                std::memcpy(fresh, m_buffer, std::min(m_size, m_capacity));
                delete[] m_buffer;
                m_buffer = fresh;
                m_capacity = static_cast<uint32_t>(newCapacity);
                grown = true;
            }
        }
        if (!grown) n = Room(m_capacity, m_position, count);
    }
    m_lastCount = n;
    if (n > 0) {
        std::memcpy(m_buffer + m_position, buffer, n);
        m_position += static_cast<int32_t>(n);
        if (static_cast<uint32_t>(m_position) > m_size) m_size = static_cast<uint32_t>(m_position);
    }
    return *this;
}

CStream& CMemOut::Seek(int32_t offset, int whence)
{
    int32_t target = offset;
    if (!SeekTarget(target, whence)) m_position = target;
    return *this;
}

void CMemOut::Open(const char* /*path*/, int /*mode*/) {}

void CMemOut::OpenW(const std::wstring& path, int mode) { COut::OpenW(path, mode); }

void CMemOut::Close() {}

bool CMemOut::WouldBlock(uint32_t count) const
{
    return static_cast<int64_t>(m_size) - m_position >= static_cast<int64_t>(count);
}
