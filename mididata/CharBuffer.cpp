#include "mididata/CharBuffer.h"

#include "platform/Pool.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

struct SBufferRegistry {
    std::unordered_map<uint32_t, CCharBuffer*> live;
    uint32_t next = 1;
};

SBufferRegistry& Registry()
{
    static SBufferRegistry registry;
    return registry;
}

uint32_t RegisterBuffer(CCharBuffer* buffer)
{
    SBufferRegistry& r = Registry();
    uint32_t handle = r.next;
    while (handle == 0 || r.live.count(handle)) ++handle;
    r.next = handle + 1;
    r.live[handle] = buffer;
    return handle;
}

}  // namespace

void* CHeapAllocator::Alloc(uint32_t size) { return std::malloc(size ? size : 1); }

void* CHeapAllocator::Realloc(void* block, uint32_t size)
{
    return std::realloc(block, size ? size : 1);
}

void CHeapAllocator::Free(void* block) { std::free(block); }

bool CHeapAllocator::IsSame(const CAllocatorBase& other) const
{
    return dynamic_cast<const CHeapAllocator*>(&other) != nullptr;
}

CPoolAllocator::CPoolAllocator(uint32_t blockSize, int blocksPerChunk)
    : m_blockSize(blockSize), m_pool(new CPool(int(blockSize), blocksPerChunk))
{}

CPoolAllocator::~CPoolAllocator() = default;

void* CPoolAllocator::Alloc(uint32_t size)
{
    return size == m_blockSize ? m_pool->Alloc() : nullptr;
}

void CPoolAllocator::Free(void* block)
{
    if (block) (void)m_pool->Free(block);  // only the release matters here
}

CCharBuffer::CCharBuffer(CAllocatorBase& allocator)
    : m_allocator(&allocator), m_handle(RegisterBuffer(this))
{}

CCharBuffer::~CCharBuffer()
{
    Free();
    Registry().live.erase(m_handle);
}

CCharBuffer* CCharBuffer::FromHandle(uint32_t handle)
{
    const auto& live = Registry().live;
    const auto it = live.find(handle);
    return it == live.end() ? nullptr : it->second;
}

bool CCharBuffer::Reserve(uint32_t size)
{
    if (m_data) {
        if (m_capacity >= size) return true;
        void* block = m_allocator->Realloc(m_data, size);
        if (!block) return false;
        m_data = static_cast<uint8_t*>(block);
        m_capacity = size;
        return true;
    }
    m_length = 0;
    m_capacity = 0;
    void* block = m_allocator->Alloc(size);
    if (!block) return false;
    m_data = static_cast<uint8_t*>(block);
    m_capacity = size;
    return true;
}

void CCharBuffer::Free()
{
    if (m_data) m_allocator->Free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
}

bool CCharBuffer::CopyFrom(const CCharBuffer& other)
{
    if (&other == this) return true;
    if (!Reserve(other.m_length)) return false;
    if (other.m_length) std::memcpy(m_data, other.m_data, other.m_length);
    m_length = other.m_length;
    return true;
}

bool CCharBuffer::TakeFrom(CCharBuffer& other)
{
    if (&other == this) return true;
    if (!m_allocator->IsSame(*other.m_allocator)) return false;
    Free();
    m_data = other.m_data;
    m_capacity = other.m_capacity;
    m_length = other.m_length;
    other.m_data = nullptr;
    other.m_capacity = 0;
    other.m_length = 0;
    return true;
}

bool CCharBuffer::Swap(CCharBuffer& other)
{
    if (!m_allocator->IsSame(*other.m_allocator)) return false;
    std::swap(m_data, other.m_data);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_length, other.m_length);
    return true;
}
