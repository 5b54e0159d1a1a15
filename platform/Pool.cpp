/*
 * Carves fixed-size objects out of growing chunks and lends out reference-counted data blocks,
 * with 32-bit links and handles in place of pointers. CPool::Alloc takes the head of the free
 * list, else cuts from the current chunk, else asks AddChunk for more; Free pushes an object back,
 * and a zero link in the header tells a live object from a free one. CSmallBlockPool::Alloc tries
 * the small array, the medium array and then the heap, and the count in the block's header decides
 * when Release recycles it. In both classes Alloc works on the free lists between OsEnterCritical
 * and OsLeaveCritical.
 */
#include "platform/Pool.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>

#include "platform/System.h"

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Each pool names itself in its objects' headers by a process-unique id.
uint32_t NextPoolId()
{
    // Counting starts at 1, and the second increment skips 0 when the counter wraps, so no pool
    // gets the id 0.
    static uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}

// Free-list links of CPool: chunk index in the top 5 bits, object index in
// the chunk below, plus one so that 0 stays the in-use mark.
constexpr int kLinkIndexBits = 27;
constexpr uint32_t kLinkIndexMask = (1u << kLinkIndexBits) - 1;

uint32_t MakeLink(uint32_t chunk, uint32_t index)
{
    // Chunk 1, index 2 gives (134217728 | 2) + 1 = 134217731. HeaderAt takes the one off again
    // before it splits the value.
    return ((chunk << kLinkIndexBits) | index) + 1;
}

uint32_t ReadU32(const uint8_t* p)
{
    // Copying the bytes lets a 32-bit value sit in a byte array without alignment or aliasing
    // trouble.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void WriteU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

// ---------------------------------------------------------------------------
// CPool

CPool::CPool(int objectSize, int objectsPerChunk) : m_id(NextPoolId())
{
    // AddChunk stops at 31 chunks, so the vector never has to reallocate.
    m_chunks.reserve(32);
    // A refused size leaves m_stride at 0, and Alloc then answers null.
    if (objectSize < 0) return;
    // An object of 10 bytes is rounded up to 12 and gets 8 bytes of header, a stride of 20.
    const int64_t wide = ((int64_t(objectSize) + 3) & ~int64_t(3)) + kHeaderSize;
    if (wide > kMaxInt) return;
    m_stride = int(wide);
    // With a stride of 20 the minimum is 1024 / 20 + 1 = 52 objects: a request for 64 stands,
    // while one for 10, for 0 or for a negative number becomes 52.
    const int64_t objects = std::max<int64_t>(objectsPerChunk, 1024 / m_stride + 1);
    if (objects * m_stride > kMaxInt) return;
    m_firstChunkObjects = int(objects);
    (void)AddChunk(m_firstChunkObjects * m_stride);  // when refused, Alloc asks again
}

CPool::~CPool() = default;

int CPool::GetChunkSize(int i) const
{
    return i >= 0 && i < int(m_chunks.size()) ? m_chunks[size_t(i)].size : 0;
}

// A refusal changes nothing. A chunk index of 31 could produce the links 0xFFFFFFFF, which is
// kEndOfList, and 0; stopping at 31 chunks keeps the index at 30 or below.
bool CPool::AddChunk(int size)
{
    // The object index of a link has 27 bits; a chunk never holds more
    // objects than that because the pool's total stays below 2^31 bytes.
    if (size <= 0 || int64_t(m_total) + size > kMaxInt || m_chunks.size() >= 31) return false;
    SPool chunk;
    chunk.memory.reset(new (std::nothrow) uint8_t[size_t(size)]);
    if (!chunk.memory) return false;
    chunk.size = size;
    m_chunks.push_back(std::move(chunk));
    m_total += size;
    return true;
}

// Nothing is range-checked here: the link must name an object of an existing chunk, so callers
// rule out kEndOfList first.
uint8_t* CPool::HeaderAt(uint32_t link) const
{
    const uint32_t value = link - 1;
    const SPool& chunk = m_chunks[value >> kLinkIndexBits];
    return chunk.memory.get() + size_t(value & kLinkIndexMask) * size_t(m_stride);
}

// Finds the chunk whose cut-off part contains the address, and answers 0 when there is none or
// when the address is not on an object boundary. With a stride of 20, offset 40 is object 2 and
// offset 44 is refused. The header's contents are not read.
uint32_t CPool::LinkOf(const uint8_t* header) const
{
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        const uint8_t* base = m_chunks[c].memory.get();
        if (header < base || header >= base + m_chunks[c].used) continue;
        const size_t offset = size_t(header - base);
        if (offset % size_t(m_stride) != 0) return 0;
        return MakeLink(uint32_t(c), uint32_t(offset / size_t(m_stride)));
    }
    return 0;
}

void* CPool::Alloc()
{
    if (m_stride == 0 || m_firstChunkObjects == 0) return nullptr;
    OsEnterCritical();
    if (m_freeList != kEndOfList) {
        uint8_t* header = HeaderAt(m_freeList);
        // The link names the next free object and becomes the new head, so it has to be read
        // before 0 marks this object as in use.
        SHeader h;
        std::memcpy(&h, header, sizeof h);
        m_freeList = h.link;
        h.link = 0;
        std::memcpy(header, &h, sizeof h);
        OsLeaveCritical();
        return header + kHeaderSize;
    }
    for (;;) {
        // There is no chunk after Release, or when the constructor's request was refused.
        if (!m_chunks.empty()) {
            SPool& chunk = m_chunks[size_t(m_current)];
            if (chunk.used + m_stride <= chunk.size) {
                uint8_t* header = chunk.memory.get() + chunk.used;
                const SHeader h{m_id, 0};
                std::memcpy(header, &h, sizeof h);
                chunk.used += m_stride;
                OsLeaveCritical();
                return header + kHeaderSize;
            }
        }
        // Chunks before m_current are full, so the pool grows when the current one is also the
        // last. A pool that starts with 1280 bytes adds 1280, then 2560, then 5120.
        if (m_chunks.empty() || m_current + 1 == int(m_chunks.size())) {
            // A new chunk as large as the whole pool so far doubles the pool.
            const int size = m_chunks.empty() ? m_firstChunkObjects * m_stride : m_total;
            OsLeaveCritical();
            const bool added = AddChunk(size);
            OsEnterCritical();
            if (!added) {
                OsLeaveCritical();
                return nullptr;
            }
            // The first chunk has index 0, so m_current must not be advanced for it; the loop goes
            // round and cuts from it.
            if (m_chunks.size() == 1) {
                m_current = 0;
                continue;
            }
        }
        // Moves on from the full chunk to the next one, which is the new chunk if one was just
        // added.
        ++m_current;
    }
}

void* CPool::Free(void* p)
{
    if (!p) return nullptr;
    uint8_t* header = static_cast<uint8_t*>(p) - kHeaderSize;
    // The address is checked before the header is read, so a pointer from elsewhere is ignored
    // without touching the bytes in front of it.
    const uint32_t link = LinkOf(header);
    if (link == 0) return nullptr;
    SHeader h;
    std::memcpy(&h, header, sizeof h);
    // A free object carries a non-zero link even at the end of the list, so
    // freeing it again is always recognised.
    if (h.pool != m_id || h.link != 0) return nullptr;
    OsEnterCritical();
    const uint32_t former = m_freeList;
    // The list is last in, first out: after freeing A and then B, Alloc hands out B first.
    h.link = former;
    std::memcpy(header, &h, sizeof h);
    m_freeList = link;
    OsLeaveCritical();
    return former == kEndOfList ? nullptr : HeaderAt(former) + kHeaderSize;
}

// A handle is the link the object would have on the free list, so it stays the same for a slot
// while its chunk exists. One kept past Free names whichever object takes the slot next.
uint32_t CPool::ToHandle(const void* p) const
{
    if (!p) return 0;
    const uint8_t* header = static_cast<const uint8_t*>(p) - kHeaderSize;
    const uint32_t link = LinkOf(header);
    if (link == 0) return 0;
    SHeader h;
    std::memcpy(&h, header, sizeof h);
    return h.pool == m_id && h.link == 0 ? link : 0;
}

void* CPool::FromHandle(uint32_t handle) const
{
    if (handle == 0) return nullptr;
    const uint32_t value = handle - 1;
    const size_t chunk = value >> kLinkIndexBits;
    if (chunk >= m_chunks.size()) return nullptr;
    const uint64_t offset = uint64_t(value & kLinkIndexMask) * uint64_t(m_stride);
    // Comparing with used rather than size turns away slots that were never cut and so have no
    // header yet.
    if (offset + uint64_t(m_stride) > uint64_t(m_chunks[chunk].used)) return nullptr;
    uint8_t* header = m_chunks[chunk].memory.get() + offset;
    SHeader h;
    std::memcpy(&h, header, sizeof h);
    return h.pool == m_id && h.link == 0 ? header + kHeaderSize : nullptr;
}

// The id, the stride and the first chunk's object count survive, so the next Alloc builds a first
// chunk again. Pointers and handles into the old chunks end here, and the free list is emptied
// because its links name those chunks. No destructors run for the objects, which the pool knows as
// raw bytes.
void* CPool::Release()
{
    m_chunks.clear();
    m_total = 0;
    m_current = 0;
    m_freeList = kEndOfList;
    return nullptr;
}

namespace {
std::unique_ptr<CPool>& TimedEventsPoolSlot()
{
    static std::unique_ptr<CPool> pool;
    return pool;
}
}  // namespace

CPool& CPool::GetTimedEventsPool()
{
    CreateTimedEventsPool();
    return *TimedEventsPoolSlot();
}

bool CPool::HasTimedEventsPool() { return TimedEventsPoolSlot() != nullptr; }

void CPool::CreateTimedEventsPool()
{
    // Does nothing when the pool exists. Objects of 12 bytes get a stride of 20, so 64 of them
    // make a first chunk of 1280 bytes.
    if (!TimedEventsPoolSlot()) TimedEventsPoolSlot().reset(new CPool(12, 64));
}

void CPool::DestroyTimedEventsPool() { TimedEventsPoolSlot().reset(); }

// ---------------------------------------------------------------------------
// CSmallBlockPool

CSmallBlockPool::CSmallBlockPool()
{
    InitArray(m_small, kSmallCount, kSmallStride, kSmallPayload, kKindSmall);
    InitArray(m_medium, kMediumCount, kMediumStride, kMediumPayload, kKindMedium);
}

CSmallBlockPool::~CSmallBlockPool()
{
    // The entries of free slots are null, which delete[] accepts.
    for (uint8_t* block : m_heapBlocks) delete[] block;
}

// A block is 4 header bytes, the payload and a 4-byte link: 4 + 16 + 4 = 24 for a small block, 4 +
// 128 + 4 = 136 for a medium one. The array starts zeroed, so the reference counts are 0, meaning
// free. Links are plain indices here and 0 is a valid one, unlike in CPool; the list starts in
// index order.
void CSmallBlockPool::InitArray(SArray& array, int count, int stride, int payload, uint8_t kind)
{
    array.blocks.reset(new uint8_t[size_t(count) * size_t(stride)]());
    array.count = count;
    array.stride = stride;
    array.payload = payload;
    array.kind = kind;
    for (int i = 0; i < count; ++i) {
        array.blocks[size_t(i) * size_t(stride)] = kind;
        SetLink(array, uint32_t(i), i + 1 < count ? uint32_t(i + 1) : kEndOfList);
    }
    array.freeList = 0;
}

uint32_t CSmallBlockPool::GetLink(const SArray& array, uint32_t index)
{
    return ReadU32(array.blocks.get() + size_t(index) * size_t(array.stride) + kHeaderSize +
                   size_t(array.payload));
}

void CSmallBlockPool::SetLink(SArray& array, uint32_t index, uint32_t link)
{
    WriteU32(array.blocks.get() + size_t(index) * size_t(array.stride) + kHeaderSize +
                 size_t(array.payload),
             link);
}

// Pops the head and gives it one reference and the open mark, 0x81 together. The payload is not
// cleared, so a reused block still holds its former bytes. Alloc calls this inside the critical
// section.
uint8_t* CSmallBlockPool::TakeFree(SArray& array)
{
    if (array.freeList == kEndOfList) return nullptr;
    const uint32_t index = array.freeList;
    array.freeList = GetLink(array, index);
    uint8_t* header = array.blocks.get() + size_t(index) * size_t(array.stride);
    header[1] = kOpenMark | 1;
    return header + kHeaderSize;
}

int CSmallBlockPool::CountFree(const SArray& array)
{
    int n = 0;
    // The bound on n ends the walk even if the links form a ring; the answer is then count + 1,
    // for instance 257 for the small array.
    for (uint32_t i = array.freeList; i != kEndOfList && n <= array.count; i = GetLink(array, i))
        ++n;
    return n;
}

int CSmallBlockPool::GetFreeSmallCount() const { return CountFree(m_small); }

int CSmallBlockPool::GetFreeMediumCount() const { return CountFree(m_medium); }

int CSmallBlockPool::GetHeapBlockCount() const { return int(m_heapSlots.size()); }

// Recognises a block by its address alone, first in the two arrays and then in the map of heap
// blocks, so the bytes of a foreign pointer are never read. An address inside an array but off a
// block boundary is refused at once. Free array blocks are found too, so callers test the count
// themselves; kind and index are set on success.
uint8_t* CSmallBlockPool::FindBlock(const void* payload, uint8_t& kind, uint32_t& index) const
{
    if (!payload) return nullptr;
    const uint8_t* header = static_cast<const uint8_t*>(payload) - kHeaderSize;
    for (const SArray* array : {&m_small, &m_medium}) {
        uint8_t* base = array->blocks.get();
        const uint8_t* end = base + size_t(array->count) * size_t(array->stride);
        if (header < base || header >= end) continue;
        const size_t offset = size_t(header - base);
        if (offset % size_t(array->stride) != 0) return nullptr;
        kind = array->kind;
        index = uint32_t(offset / size_t(array->stride));
        return base + offset;
    }
    const auto found = m_heapSlots.find(header);
    if (found == m_heapSlots.end()) return nullptr;
    kind = kKindHeap;
    index = found->second;
    return m_heapBlocks[found->second];
}

void* CSmallBlockPool::Alloc(int n)
{
    if (n < 0 || n > 0xFFFF) return nullptr;
    void* p = nullptr;
    OsEnterCritical();
    // A request for 10 bytes moves on to a medium block when the small ones are used up, and to
    // the heap when both arrays are. One for 100 bytes starts at the medium array.
    if (n <= kSmallPayload) p = TakeFree(m_small);
    if (!p && n <= kMediumPayload) p = TakeFree(m_medium);
    OsLeaveCritical();
    return p ? p : AllocHeap(n);
}

void* CSmallBlockPool::AllocHeap(int n)
{
    // A freed slot is reused before the table grows. The table stops at 0xFFFFFE slots because
    // ToHandle stores the slot plus one in 24 bits.
    uint32_t slot;
    if (!m_freeHeapSlots.empty())
        slot = m_freeHeapSlots.back();
    else if (m_heapBlocks.size() < 0xFFFFFE)
        slot = uint32_t(m_heapBlocks.size());
    else
        return nullptr;
    // The slot is merely chosen so far and is taken after the allocation succeeds, so a refusal
    // leaves the records as they were.
    uint8_t* block = new (std::nothrow) uint8_t[size_t(n) + kHeaderSize];
    if (!block) return nullptr;
    block[0] = kKindHeap;
    block[1] = kOpenMark | 1;
    const uint16_t size = uint16_t(n);
    std::memcpy(block + 2, &size, 2);
    if (slot == m_heapBlocks.size())
        m_heapBlocks.push_back(block);
    else {
        m_freeHeapSlots.pop_back();
        m_heapBlocks[slot] = block;
    }
    m_heapSlots.emplace(block, slot);
    return block + kHeaderSize;
}

void CSmallBlockPool::Release(void* payload)
{
    uint8_t kind = 0;
    uint32_t index = 0;
    uint8_t* header = FindBlock(payload, kind, index);
    // A block without references is already free: releasing it again would
    // borrow from the open mark and put it on its free list twice.
    if (!header || (header[1] & kCountMask) == 0) return;
    if (kind == kKindHeap) {
        if ((--header[1] & kCountMask) != 0) return;
        // The address leaves the map before the memory is freed, because the heap may hand out the
        // same address again. The null slot makes old handles answer null until it is reused.
        m_heapSlots.erase(header);
        m_heapBlocks[index] = nullptr;
        m_freeHeapSlots.push_back(index);
        delete[] header;
        return;
    }
    OsEnterCritical();
    if ((--header[1] & kCountMask) == 0) {
        SArray& array = ArrayOf(kind);
        SetLink(array, index, array.freeList);
        array.freeList = index;
    }
    OsLeaveCritical();
}

// Copies the whole payload capacity, not the size once asked for. The flags passed in replace
// those set by Alloc, so they must include a count of 1.
void* CSmallBlockPool::CopyOf(const void* payload, uint8_t flags)
{
    const int size = GetPayloadSize(payload);
    void* copy = Alloc(size);
    if (!copy) return nullptr;
    std::memcpy(copy, payload, size_t(size));
    static_cast<uint8_t*>(copy)[-kHeaderSize + 1] = flags;
    return copy;
}

void* CSmallBlockPool::MakeUnique(void* payload)
{
    uint8_t kind = 0;
    uint32_t index = 0;
    uint8_t* header = FindBlock(payload, kind, index);
    if (!header || (header[1] & kCountMask) == 0) return nullptr;
    if ((header[1] & kCountMask) == 1) {
        header[1] |= kOpenMark;
        return payload;
    }
    // The caller keeps its reference to the shared block until the copy exists.
    void* copy = CopyOf(payload, kOpenMark | 1);
    // The count was at least 2 here, so this never drops the last reference and no block has to be
    // freed.
    if (copy) --header[1];
    return copy;
}

// The caller must keep the returned pointer, which may differ from the argument. At 63 references
// the original stays at 63 and the new holder gets a copy that no longer follows changes to the
// original.
void* CSmallBlockPool::AddRef(void* payload)
{
    uint8_t kind = 0;
    uint32_t index = 0;
    uint8_t* header = FindBlock(payload, kind, index);
    if (!header || (header[1] & kCountMask) == 0) return nullptr;
    if ((header[1] & kCountMask) < kMaxReferences) {
        ++header[1];
        return payload;
    }
    // Another reference would carry into the bits above the count.
    return CopyOf(payload, uint8_t((header[1] & kOpenMark) | 1));
}

// Reads in front of the payload without looking the block up, so the pointer must be a block's
// payload and not null. The other static accessors need the same.
uint8_t CSmallBlockPool::GetKind(const void* payload)
{
    return static_cast<const uint8_t*>(payload)[-kHeaderSize];
}

uint8_t CSmallBlockPool::GetFlags(const void* payload)
{
    return static_cast<const uint8_t*>(payload)[-kHeaderSize + 1];
}

int CSmallBlockPool::GetRefCount(const void* payload) { return GetFlags(payload) & kCountMask; }

bool CSmallBlockPool::IsOpen(const void* payload) { return (GetFlags(payload) & kOpenMark) != 0; }

// The count is left alone: 0x81 becomes 0x01.
void CSmallBlockPool::Seal(void* payload)
{
    static_cast<uint8_t*>(payload)[-kHeaderSize + 1] &= uint8_t(~kOpenMark);
}

int CSmallBlockPool::GetPayloadSize(const void* payload)
{
    switch (GetKind(payload)) {
    case kKindSmall: return kSmallPayload;
    case kKindMedium: return kMediumPayload;
    default: {
        uint16_t size;
        // Header bytes 2 and 3 hold the size that AllocHeap stored, which is the size asked for
        // without rounding.
        std::memcpy(&size, static_cast<const uint8_t*>(payload) - 2, 2);
        return size;
    }
    }
}

uint32_t CSmallBlockPool::ToHandle(const void* payload) const
{
    uint8_t kind = 0;
    uint32_t index = 0;
    const uint8_t* header = FindBlock(payload, kind, index);
    if (!header || (header[1] & kCountMask) == 0) return 0;
    // Medium block 5 becomes 0x01000006. Adding one keeps small block 0 from getting the handle 0.
    return (uint32_t(kind) << 24) | (index + 1);
}

void* CSmallBlockPool::FromHandle(uint32_t handle) const
{
    const uint32_t kind = handle >> 24;
    const uint32_t low = handle & 0xFFFFFF;
    if (low == 0) return nullptr;
    const uint32_t index = low - 1;
    uint8_t* header = nullptr;
    if (kind == kKindSmall || kind == kKindMedium) {
        const SArray& array = kind == kKindSmall ? m_small : m_medium;
        if (index >= uint32_t(array.count)) return nullptr;
        header = array.blocks.get() + size_t(index) * size_t(array.stride);
    } else if (kind == kKindHeap && index < m_heapBlocks.size())
        header = m_heapBlocks[index];
    // A kind above 2, a heap slot out of range and an empty heap slot all arrive here with a null
    // header.
    if (!header || (header[1] & kCountMask) == 0) return nullptr;
    return header + kHeaderSize;
}

namespace {
std::unique_ptr<CSmallBlockPool>& SmallBlockPoolSlot()
{
    static std::unique_ptr<CSmallBlockPool> pool;
    return pool;
}
}  // namespace

CSmallBlockPool& CSmallBlockPool::GetInstance()
{
    CreateInstance();
    return *SmallBlockPoolSlot();
}

bool CSmallBlockPool::HasInstance() { return SmallBlockPoolSlot() != nullptr; }

void CSmallBlockPool::CreateInstance()
{
    if (!SmallBlockPoolSlot()) SmallBlockPoolSlot().reset(new CSmallBlockPool);
}

// Blocks still held are freed with the pool. A later GetInstance builds a new one.
void CSmallBlockPool::DestroyInstance() { SmallBlockPoolSlot().reset(); }
