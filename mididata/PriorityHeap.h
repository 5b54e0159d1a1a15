// A small binary min-heap of {key, item} entries, with which decoders and
// encoders order their sources and their pending output.
//
// Keys compare unsigned and strictly, so entries of equal keys keep no
// particular order. An item is a 32-bit word that the owner gives meaning
// to: a packed event word, or an index into the owner's own table.
//
// Saved form (host byte order), GetSaveSize() = 4 + 8 x count bytes:
//   count (32-bit), then count x {key (32-bit), item (32-bit)} in array order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CBoundedReader;

class CPriorityHeap {
public:
    struct SEntry {
        uint32_t key;
        uint32_t item;
    };
    static_assert(sizeof(SEntry) == 8, "a saved entry is 8 bytes");

    // Capacity 16, growth step 8.
    CPriorityHeap();
    CPriorityHeap(int capacity, int growth);
    CPriorityHeap(const CPriorityHeap&) = delete;
    CPriorityHeap& operator=(const CPriorityHeap&) = delete;

    // Adds an entry; a full heap first grows by the growth step. False when
    // it is full and cannot grow (growth step 0, or memory runs out).
    [[nodiscard]] bool Push(uint32_t key, uint32_t item);
    // The item of the smallest key, taken off the heap; 0 when empty.
    uint32_t Pop();
    // The item of the smallest key; 0 when empty.
    uint32_t Top() const;
    // The smallest key; 0 when empty.
    uint32_t TopKey() const;
    // Replaces the key of the top entry and restores the order.
    void SetTopKey(uint32_t key);
    // Restores the order after keys were changed in place.
    void Rebuild();
    // Makes room for capacity entries (never shrinks); false when memory
    // runs out.
    [[nodiscard]] bool Reserve(int capacity);

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    int GetGrowth() const { return m_growth; }
    bool IsEmpty() const { return m_count == 0; }
    // Entry i in array order (i below the count).
    const SEntry& GetEntry(int i) const { return m_entries[size_t(i)]; }
    // Keys may be changed in place; Rebuild restores the order afterwards.
    SEntry& GetEntry(int i) { return m_entries[size_t(i)]; }

    size_t GetSaveSize() const { return 4 + 8 * size_t(m_count); }
    // Writes the saved form at cursor and advances it; false, writing
    // nothing, when fewer than GetSaveSize() bytes lie before end.
    [[nodiscard]] bool Save(uint8_t*& cursor, const uint8_t* end) const;
    // Reads the saved form. A negative count, a count whose entries are not
    // all present, or a failed allocation fails and leaves the heap as it
    // was.
    [[nodiscard]] bool Load(CBoundedReader& in);

private:
    [[nodiscard]] bool Grow(int newCapacity);
    void SiftUp(int i);
    void SiftDown(int i);

    int m_capacity = 0;
    int m_count = 0;
    int m_growth = 0;
    std::unique_ptr<SEntry[]> m_entries;
};
