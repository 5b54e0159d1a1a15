/*
 * Keeps the entry with the smallest key at index 0 of a flat array, where the children of entry i
 * sit at 2i + 1 and 2i + 2. Pushing appends an entry and moves it up, while popping moves the last
 * entry to the root and then down. Loading and pushing share one growth routine, which replaces
 * the array only once the new one exists.
 */
#include "mididata/PriorityHeap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/BoundedReader.h"

namespace {
// Entries whose array size still fits an int.
constexpr int64_t kMaxCapacity =
    std::numeric_limits<int>::max() / int64_t(sizeof(CPriorityHeap::SEntry));
}  // namespace

CPriorityHeap::CPriorityHeap() : CPriorityHeap(16, 8) {}

CPriorityHeap::CPriorityHeap(int capacity_, int growth_) : m_growth(std::max(growth_, 0))
{
    // A heap that cannot take its first array starts empty and grows on
    // the first push.
    (void)Grow(std::max(capacity_, 0));
}

bool CPriorityHeap::Grow(int newCapacity)
{
    if (newCapacity <= m_capacity) return true;
    if (newCapacity > kMaxCapacity) return false;
    std::unique_ptr<SEntry[]> grown(new (std::nothrow) SEntry[size_t(newCapacity)]);
    if (!grown) return false;
    // Only the used entries are copied; slots past the count are uninitialised and must not be
    // read.
    if (m_count > 0) std::memcpy(grown.get(), m_entries.get(), size_t(m_count) * sizeof(SEntry));
    m_entries = std::move(grown);
    m_capacity = newCapacity;
    return true;
}

bool CPriorityHeap::Reserve(int newCapacity) { return Grow(newCapacity); }

void CPriorityHeap::SiftUp(int i)
{
    // The entry is held aside while larger parents move down into the gap, then written once. At
    // index 5 the parents visited are 2 and 0.
    const SEntry entry = m_entries[size_t(i)];
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (!(entry.key < m_entries[size_t(parent)].key)) break;
        m_entries[size_t(i)] = m_entries[size_t(parent)];
        i = parent;
    }
    m_entries[size_t(i)] = entry;
}

void CPriorityHeap::SiftDown(int i)
{
    const SEntry entry = m_entries[size_t(i)];
    for (;;) {
        int child = 2 * i + 1;
        if (child >= m_count) break;
        // Picks the smaller child, since it becomes the parent of the other; the bounds test
        // covers a last parent with a single child.
        if (child + 1 < m_count && m_entries[size_t(child + 1)].key < m_entries[size_t(child)].key)
            ++child;
        if (!(m_entries[size_t(child)].key < entry.key)) break;
        m_entries[size_t(i)] = m_entries[size_t(child)];
        i = child;
    }
    m_entries[size_t(i)] = entry;
}

bool CPriorityHeap::Push(uint32_t key, uint32_t item)
{
    if (m_count == m_capacity) {
        const int64_t grown = std::min<int64_t>(int64_t(m_capacity) + m_growth, kMaxCapacity);
        // Grow also succeeds when nothing was added, as with growth step 0 or at the maximum
        // capacity, so the count is compared again before writing.
        if (!Grow(int(grown)) || m_count == m_capacity) return false;
    }
    m_entries[size_t(m_count)] = SEntry{key, item};
    SiftUp(m_count);
    ++m_count;
    return true;
}

uint32_t CPriorityHeap::Pop()
{
    if (m_count == 0) return 0;
    const uint32_t item = m_entries[0].item;
    --m_count;
    if (m_count > 0) {
        m_entries[0] = m_entries[size_t(m_count)];
        SiftDown(0);
    }
    return item;
}

uint32_t CPriorityHeap::Top() const { return m_count ? m_entries[0].item : 0; }

uint32_t CPriorityHeap::TopKey() const { return m_count ? m_entries[0].key : 0; }

void CPriorityHeap::SetTopKey(uint32_t key)
{
    if (m_count == 0) return;
    m_entries[0].key = key;
    // The root has no parent, so moving down is enough for a smaller or a larger key.
    SiftDown(0);
}

void CPriorityHeap::Rebuild()
{
    // Entries before i already form a heap, so each step works like a push.
    for (int i = 1; i < m_count; ++i) SiftUp(i);
}

bool CPriorityHeap::Save(uint8_t*& cursor, const uint8_t* end) const
{
    if (!cursor || !end || end < cursor || size_t(end - cursor) < GetSaveSize()) return false;
    const int32_t n = m_count;
    std::memcpy(cursor, &n, 4);
    if (m_count > 0) std::memcpy(cursor + 4, m_entries.get(), size_t(m_count) * sizeof(SEntry));
    cursor += GetSaveSize();
    return true;
}

bool CPriorityHeap::Load(CBoundedReader& in)
{
    int32_t n = 0;
    if (!in.Has(4)) return false;
    const uint8_t* start = in.Current();
    std::memcpy(&n, start, 4);
    // The size is computed in 64 bits and checked before anything is changed.
    if (n < 0 || n > kMaxCapacity || !in.Has(4 + uint64_t(n) * sizeof(SEntry))) return false;
    // A heap that would be exactly full also grows: 16 entries loaded into the default heap give a
    // capacity of 24.
    if (n >= m_capacity && !Grow(int(std::min<int64_t>(int64_t(n) + m_growth, kMaxCapacity))))
        return false;
    if (n > 0) std::memcpy(m_entries.get(), start + 4, size_t(n) * sizeof(SEntry));
    m_count = n;
    return in.Skip(4 + uint64_t(n) * sizeof(SEntry));
}
