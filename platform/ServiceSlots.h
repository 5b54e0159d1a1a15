// Operation tables of the platform services.
//
// The resource-manager, file-manager and system-API services keep the
// operation order of the instrument's service interfaces. On the personal
// computer nearly all of those operations answer a fixed value and nothing in
// this program calls them; instead of one method per operation, each service
// describes its operations as runs of consecutive slots with a fixed answer,
// and answers a call by slot number from that table. Operations that the
// program does call have their own methods and appear in the table by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// What an operation answers.
enum class EServiceAnswer : uint8_t {
    None,   // no such slot
    Named,  // the operation has its own method (see the slot's name)
    Destructor,
    NoEffect,  // returns nothing, changes nothing
    Null,      // a null pointer
    Zero,
    MinusOne,
    Two,
    Three,  // "not available" of the file-manager service
    Byte255,
    Word65535,  // 0xFFFF
    False,
    EmptyText,  // an empty 8-bit text
};

// A run of consecutive operations with the same answer. A named run has a
// count of 1. A forwarding run holds convenience forms that call another
// operation (`forwardTo` slots after the run's first slot; 0 for none) and
// give its answer.
struct SServiceSlotRun {
    uint16_t count;
    EServiceAnswer answer;
    const char* name;
    int16_t forwardTo;
};

// The answer of one call by slot.
struct SServiceResult {
    EServiceAnswer kind = EServiceAnswer::None;
    // The number the answer stands for: 0, -1, 2, 3, 255 or 0xFFFF; 0 for false,
    // null and empty text.
    int32_t value = 0;
};

class CServiceSlotTable {
public:
    CServiceSlotTable(const SServiceSlotRun* runs, size_t runCount);

    unsigned GetSlotCount() const { return m_slotCount; }
    // The run holding a slot, or null beyond the table; `first` is the
    // run's first slot.
    const SServiceSlotRun* FindRun(unsigned slot, unsigned& first) const;
    EServiceAnswer GetAnswer(unsigned slot) const;
    // Name of a named slot, null for the others.
    const char* GetName(unsigned slot) const;
    // Slot of a named operation (the first of that name); -1 when none.
    [[nodiscard]] int FindSlot(const char* name) const;
    // The slot a convenience form calls; -1 for every other slot.
    int GetForwardSlot(unsigned slot) const;
    // The fixed answer of a slot; for a named slot the kind Named, beyond
    // the table None.
    SServiceResult Answer(unsigned slot) const;

private:
    const SServiceSlotRun* m_runs;
    size_t m_runCount;
    unsigned m_slotCount = 0;
};

// The one process-wide object of a service: made by Create (the start-up
// handler) or on first use by Get, destroyed by Destroy (the exit handler,
// and the reset between tests).
template <class T>
class TServiceInstance {
public:
    static T* Get()
    {
        Create();
        return Slot().get();
    }
    static bool Exists() { return Slot() != nullptr; }
    static void Create()
    {
        if (!Slot()) Slot().reset(new T);
    }
    static void Destroy() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
