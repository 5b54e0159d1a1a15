// The encoders' pending-event records and their shared free list.
//
// The start-up links kPendingEventCount records into one free list; the
// encoders take records from it and make new ones when it is empty, and
// give them back to it. At exit each record's event data is released and
// the record freed.
#pragma once

#include <cstdint>

#include "mididata/EventNodePool.h"

struct SPendingEvent {
    SMidiEvent event;                 // empty when created
    SMidiEventNode* chain = nullptr;  // an event chain, or null
    SPendingEvent* next = nullptr;    // the next record of the list
    uint32_t value1 = 0;
    uint32_t value2 = 0;

    // Empties the event (releasing its data) and clears the chain, the link
    // and the two values.
    void Init();
};

// Records the start-up puts on the shared free list.
inline constexpr int kPendingEventCount = 32;

// n new records linked through next (the first answered); null for n below
// 1 or when memory runs out (nothing is left allocated then).
[[nodiscard]] SPendingEvent* InitPendingEventList(int n);
// Releases each record's event data and frees the records of the list.
void FreePendingEventList(SPendingEvent* first);

// The shared free list (its head); empty until the start-up.
SPendingEvent*& PendingEventFreeList();
// Start-up and exit of the shared free list.
void CreatePendingEvents();
void DestroyPendingEvents();
