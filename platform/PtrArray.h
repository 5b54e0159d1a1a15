// The platform library's array of element pointers, optionally owning them.
#pragma once

#include <cstdint>

class CVantelPtrArray {
public:
    // The answer of Add and Find when there is no index to give.
    static constexpr int kNoIndex = 2147483647;

    // Empty; owns its elements; grows one slot at a time.
    CVantelPtrArray();
    // growStep slots are added when full (0 or less: the array cannot grow);
    // initialCapacity slots are allocated at once.
    CVantelPtrArray(int growStep, int initialCapacity, bool owns);
    CVantelPtrArray(const CVantelPtrArray&) = delete;
    CVantelPtrArray& operator=(const CVantelPtrArray&) = delete;
    // Frees the slots. Owned elements are deleted by the typed array's
    // destructor, which still knows their type.
    virtual ~CVantelPtrArray();

    // Stores p at the end and answers its index; kNoIndex when the array is
    // full and cannot grow (nothing is stored then).
    [[nodiscard]] int Add(void* p);
    // Removes element i (deleting it when asked) and moves the later ones down.
    [[nodiscard]] bool RemoveAt(int i, bool deleteIt);
    // Removes every element (deleting them from the last to the first when
    // asked), frees the slots and answers the former count.
    int RemoveAll(bool deleteThem);
    // First index holding p, or kNoIndex.
    [[nodiscard]] int Find(const void* p) const;
    // Replaces element i and answers the former one; null when i is out of range.
    void* SetAt(int i, void* p);
    // Element i, or null when i is out of range.
    void* GetAt(int i) const;
    // Shrinks the capacity to the count.
    void Compact();

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    int GetGrowStep() const { return m_growStep; }
    bool GetOwns() const { return m_owns != 0; }

protected:
    // Deletes one element as its real type.
    virtual void DeleteElement(void* p) = 0;

private:
    [[nodiscard]] bool Resize(int newCapacity);

    uint32_t m_owns;
    int m_capacity = 0;
    int m_count = 0;
    int m_growStep;
    void** m_items = nullptr;
};

template <class T>
class TPtrArray : public CVantelPtrArray {
public:
    TPtrArray() = default;
    TPtrArray(int growStep, int initialCapacity, bool owns)
        : CVantelPtrArray(growStep, initialCapacity, owns)
    {}
    ~TPtrArray() override
    {
        if (GetOwns()) RemoveAll(true);
    }

    [[nodiscard]] int Add(T* p) { return CVantelPtrArray::Add(p); }
    T* GetAt(int i) const { return static_cast<T*>(CVantelPtrArray::GetAt(i)); }
    T* SetAt(int i, T* p) { return static_cast<T*>(CVantelPtrArray::SetAt(i, p)); }
    T* operator[](int i) const { return GetAt(i); }

protected:
    void DeleteElement(void* p) override { delete static_cast<T*>(p); }
};
