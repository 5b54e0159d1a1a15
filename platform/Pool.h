// Memory pools of the platform library: CPool hands out fixed-size objects
// cut from chunks that double the pool each time it grows; CSmallBlockPool
// hands out reference-counted data blocks of 16 and 128 bytes (larger ones
// come from the heap).
//
// Headers and free-list links are 32-bit handles rather than pointers, so an
// object's header is 8 bytes and a small block 24 bytes on every machine.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ObjectBase.h"

class CPool : public CGlobalObjectBase {
public:
    // Size of the header in front of every object.
    static constexpr int kHeaderSize = 8;

    struct SPool {
        std::unique_ptr<uint8_t[]> memory;
        int size = 0;  // bytes
        int used = 0;  // bytes cut off so far
    };

    // Objects of objectSize bytes (rounded up to a multiple of 4); the first
    // chunk holds max(objectsPerChunk, 1024 / stride + 1) objects.
    CPool(int objectSize, int objectsPerChunk);
    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;
    ~CPool() override;

    // The payload of a free object; null when the heap refuses a new chunk.
    [[nodiscard]] void* Alloc();
    // Returns p's object to the free list and answers the former head of the
    // list (null when it was empty). Null, an object of another pool and an
    // object that is already free are ignored (null is answered).
    void* Free(void* p);
    // Frees the memory of every chunk; the pool starts again from nothing.
    void* Release() override;

    int GetStride() const { return m_stride; }
    int GetTotal() const { return m_total; }
    int GetChunkCount() const { return int(m_chunks.size()); }
    // Bytes of chunk i (0 when there is no such chunk).
    int GetChunkSize(int i) const;
    // Objects of the first chunk.
    int GetFirstChunkObjects() const { return m_firstChunkObjects; }

    // 32-bit handle of an object in use, for records that link objects in a
    // 32-bit word (never 0; 0 for a pointer that is no live object of this
    // pool), and the object of a handle (null for a handle of none).
    uint32_t ToHandle(const void* p) const;
    void* FromHandle(uint32_t handle) const;

    // The process-wide pool of the timed event lists: objects of 12 bytes,
    // 64 per chunk. Created by the start-up (or on first use).
    static CPool& GetTimedEventsPool();
    static bool HasTimedEventsPool();
    static void CreateTimedEventsPool();
    static void DestroyTimedEventsPool();

private:
    static constexpr uint32_t kEndOfList = 0xFFFFFFFFu;

    struct SHeader {
        uint32_t pool;  // id of the owning pool
        uint32_t link;  // 0 while in use; next free object's link, or kEndOfList
    };
    static_assert(sizeof(SHeader) == kHeaderSize, "object header must stay 8 bytes");

    [[nodiscard]] bool AddChunk(int size);
    uint8_t* HeaderAt(uint32_t link) const;
    uint32_t LinkOf(const uint8_t* header) const;

    uint32_t m_id;
    int m_stride = 0;
    int m_firstChunkObjects = 0;
    uint32_t m_freeList = kEndOfList;
    int m_total = 0;
    std::vector<SPool> m_chunks;
    int m_current = 0;
};

class CSmallBlockPool {
public:
    static constexpr int kSmallCount = 256;
    static constexpr int kSmallPayload = 16;
    static constexpr int kSmallStride = 24;
    static constexpr int kMediumCount = 128;
    static constexpr int kMediumPayload = 128;
    static constexpr int kMediumStride = 136;
    static constexpr int kHeaderSize = 4;

    // Block kinds (header byte 0).
    static constexpr uint8_t kKindSmall = 0;
    static constexpr uint8_t kKindMedium = 1;
    static constexpr uint8_t kKindHeap = 2;

    // Flags byte (header byte 1): reference count in bits 0-5, open mark in
    // bit 7 (set on allocation, cleared by the writer once the data is filled).
    static constexpr uint8_t kCountMask = 0x3F;
    static constexpr uint8_t kOpenMark = 0x80;
    static constexpr int kMaxReferences = kCountMask;

    CSmallBlockPool();
    CSmallBlockPool(const CSmallBlockPool&) = delete;
    CSmallBlockPool& operator=(const CSmallBlockPool&) = delete;
    ~CSmallBlockPool();

    // A block of at least n payload bytes with one reference and the open
    // mark; null for a negative n, an n beyond the 16-bit size field, or when
    // the heap refuses.
    [[nodiscard]] void* Alloc(int n);
    // Drops one reference; at none the block goes back to its free list, or
    // is deleted when it came from the heap. A block without references (one
    // already released) and foreign pointers are ignored.
    void Release(void* payload);
    // A block that only its caller holds: the same one, reopened, when the
    // count is 1; otherwise a reference is dropped and a fresh open copy is
    // answered. Null for a released block or when the heap refuses.
    [[nodiscard]] void* MakeUnique(void* payload);
    // Adds one reference and answers the block to keep. When the count is
    // already at its 6-bit maximum the block cannot take another reference:
    // a fresh copy with one reference (and the same open mark) is answered
    // instead. Null for a released block or when the heap refuses.
    void* AddRef(void* payload);

    // Header fields.
    static uint8_t GetKind(const void* payload);
    static uint8_t GetFlags(const void* payload);
    static int GetRefCount(const void* payload);
    static bool IsOpen(const void* payload);
    // Clears the open mark: the data is complete and may now be shared.
    static void Seal(void* payload);
    // Payload bytes of the block: 16, 128 or the stored size.
    static int GetPayloadSize(const void* payload);

    // 32-bit handle of a block, for records that keep a block in a 32-bit
    // word (never 0; 0 for a pointer that is not a live block of this pool),
    // and the block of a handle (null for a handle of no live block).
    uint32_t ToHandle(const void* payload) const;
    [[nodiscard]] void* FromHandle(uint32_t handle) const;

    int GetFreeSmallCount() const;
    int GetFreeMediumCount() const;
    int GetHeapBlockCount() const;

    // The process-wide pool. Created by the start-up (or on first use).
    static CSmallBlockPool& GetInstance();
    static bool HasInstance();
    static void CreateInstance();
    static void DestroyInstance();

private:
    static constexpr uint32_t kEndOfList = 0xFFFFFFFFu;

    struct SArray {
        std::unique_ptr<uint8_t[]> blocks;
        int count;
        int stride;
        int payload;
        uint8_t kind;
        uint32_t freeList;
    };

    static void InitArray(SArray& array, int count, int stride, int payload, uint8_t kind);
    static uint8_t* TakeFree(SArray& array);
    static uint32_t GetLink(const SArray& array, uint32_t index);
    static void SetLink(SArray& array, uint32_t index, uint32_t link);
    static int CountFree(const SArray& array);

    // The block header of a live or free block of this pool, or null for a
    // pointer that is none of this pool's blocks.
    uint8_t* FindBlock(const void* payload, uint8_t& kind, uint32_t& index) const;
    SArray& ArrayOf(uint8_t kind) { return kind == kKindSmall ? m_small : m_medium; }
    [[nodiscard]] void* AllocHeap(int n);
    [[nodiscard]] void* CopyOf(const void* payload, uint8_t flags);

    SArray m_small;
    SArray m_medium;
    // Heap blocks by handle slot (null: free slot) and by address.
    std::vector<uint8_t*> m_heapBlocks;
    std::vector<uint32_t> m_freeHeapSlots;
    std::unordered_map<const uint8_t*, uint32_t> m_heapSlots;
};
