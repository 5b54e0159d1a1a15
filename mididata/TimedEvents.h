// Timed event lists: a time in ticks with the chain of events at that time,
// linked into a list of increasing times.
//
// Each STimedEvents is one 12-byte object of the process-wide pool
// CPool::GetTimedEventsPool(); it keeps its chain and its successor as
// 32-bit handles (a node handle of CEventNodePool, an object handle of
// CPool), so the record keeps its size on every machine.
#pragma once

#include <cstdint>

#include "mididata/EventNodePool.h"

struct STimedEvents {
    uint32_t time = 0;   // ticks
    uint32_t chain = 0;  // node handle of the first event; 0 for none
    uint32_t next = 0;   // object handle of the next timed list; 0 at the end

    STimedEvents() = default;
    // Copies the time, clones the chain and leaves next empty. When the
    // chain cannot be cloned the copy has no chain.
    STimedEvents(const STimedEvents& other);
    // Frees this list's successors and its chain, then copies as above. The
    // copy is taken first, so assigning a list to itself, or one of its own
    // successors to it, loses nothing; when the chain cannot be cloned the
    // list stays as it was.
    STimedEvents& operator=(const STimedEvents& other);

    SMidiEventNode* GetChain() const;
    void SetChain(SMidiEventNode* first);
    STimedEvents* GetNext() const;
    void SetNext(STimedEvents* list);
};
static_assert(sizeof(STimedEvents) == 12, "a timed list fills one 12-byte pool object");

// A new timed list from the pool with the time, no chain and no successor;
// null when the pool cannot grow.
[[nodiscard]] STimedEvents* AllocTimedEvents(uint32_t time);
// Frees the list and all its successors: each one's chain with
// FreeEventChain, then its object back to the pool.
void FreeTimedEventList(STimedEvents* first);
