/*
 * Stores element pointers in one heap array that Add enlarges by a fixed step. Resize is the
 * single place where the slots are reallocated, and Add, Compact and the constructor go through
 * it. Deletion goes through the virtual DeleteElement, because the element type is unknown here.
 */
#include "platform/PtrArray.h"

#include <cstring>
#include <new>

CVantelPtrArray::CVantelPtrArray() : m_owns(1), m_growStep(1) {}

CVantelPtrArray::CVantelPtrArray(int growStep_, int initialCapacity, bool owns_)
    : m_owns(owns_ ? 1 : 0), m_growStep(growStep_)
{
    if (initialCapacity > 0)
        (void)Resize(initialCapacity);  // when refused, Add grows the array itself
}

CVantelPtrArray::~CVantelPtrArray() { delete[] m_items; }

// The new capacity must not be below m_count, since that many pointers are copied. On refusal the
// old array stays untouched; a capacity of 0 just frees the slots.
bool CVantelPtrArray::Resize(int newCapacity)
{
    void** fresh = nullptr;
    if (newCapacity > 0) {
        fresh = new (std::nothrow) void*[size_t(newCapacity)];
        if (!fresh) return false;
        if (m_count > 0) std::memcpy(fresh, m_items, size_t(m_count) * sizeof(void*));
    }
    delete[] m_items;
    m_items = fresh;
    m_capacity = newCapacity;
    return true;
}

int CVantelPtrArray::Add(void* p)
{
    if (m_count == m_capacity) {
        if (m_growStep <= 0) return kNoIndex;
        // Added in 64 bits so the sum cannot overflow. Capacity ends at kNoIndex, so the last real
        // index is one below it.
        const int64_t grown = int64_t(m_capacity) + m_growStep;
        if (grown > kNoIndex || !Resize(int(grown))) return kNoIndex;
    }
    m_items[m_count] = p;
    return m_count++;
}

bool CVantelPtrArray::RemoveAt(int i, bool deleteIt)
{
    if (i < 0 || i >= m_count) return false;
    void* p = m_items[i];
    // The slot leaves the array before the element is deleted, so a
    // destructor that looks at the array does not find it.
    std::memmove(m_items + i, m_items + i + 1, size_t(m_count - i - 1) * sizeof(void*));
    --m_count;
    if (deleteIt && p) DeleteElement(p);
    return true;
}

int CVantelPtrArray::RemoveAll(bool deleteThem)
{
    const int former = m_count;
    if (deleteThem) {
        while (m_count > 0) {
            // The count drops before the deletion, so the element is already out of the array when
            // its destructor runs.
            void* p = m_items[--m_count];
            if (p) DeleteElement(p);
        }
    }
    delete[] m_items;
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
    return former;
}

int CVantelPtrArray::Find(const void* p) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_items[i] == p) return i;
    }
    return kNoIndex;
}

void* CVantelPtrArray::SetAt(int i, void* p)
{
    if (i < 0 || i >= m_count) return nullptr;
    void* former = m_items[i];
    m_items[i] = p;
    return former;
}

void* CVantelPtrArray::GetAt(int i) const { return i >= 0 && i < m_count ? m_items[i] : nullptr; }

void CVantelPtrArray::Compact()
{
    if (m_capacity != m_count)
        (void)Resize(m_count);  // a refused shrink keeps the larger array, which still holds all
}
