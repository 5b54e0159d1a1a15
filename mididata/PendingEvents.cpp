/*
 * Keeps a process-wide list of reusable event records: one function links new records, another
 * frees a list, and the create and destroy pair fill and empty the shared head.
 */
#include "mididata/PendingEvents.h"

#include <new>

void SPendingEvent::Init()
{
    // Only the event's data is released here; the chain pointer is merely dropped, so its nodes
    // need another owner.
    ReleaseEventData(event);
    chain = nullptr;
    next = nullptr;
    value1 = 0;
    value2 = 0;
}

SPendingEvent* InitPendingEventList(int n)
{
    SPendingEvent* first = nullptr;
    for (int i = 0; i < n; ++i) {
        SPendingEvent* record = new (std::nothrow) SPendingEvent;
        if (!record) {
            // The records made so far already form a proper list, so they can be freed as one.
            FreePendingEventList(first);
            return nullptr;
        }
        record->next = first;
        first = record;
    }
    return first;
}

void FreePendingEventList(SPendingEvent* first)
{
    while (first) {
        SPendingEvent* next = first->next;
        delete first;  // the event's destructor releases its data
        first = next;
    }
}

SPendingEvent*& PendingEventFreeList()
{
    static SPendingEvent* head = nullptr;
    return head;
}

void CreatePendingEvents()
{
    if (!PendingEventFreeList()) PendingEventFreeList() = InitPendingEventList(kPendingEventCount);
}

void DestroyPendingEvents()
{
    FreePendingEventList(PendingEventFreeList());
    PendingEventFreeList() = nullptr;
}
