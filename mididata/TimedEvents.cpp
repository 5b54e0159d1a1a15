#include "mididata/TimedEvents.h"

#include <new>

#include "platform/Pool.h"

STimedEvents::STimedEvents(const STimedEvents& other) : time(other.time)
{
    SetChain(CloneEventList(other.GetChain()));
}

STimedEvents& STimedEvents::operator=(const STimedEvents& other)
{
    if (&other == this) return *this;
    const uint32_t newTime = other.time;
    SMidiEventNode* copy = CloneEventList(other.GetChain());
    // No clone, no change: the target keeps its chain and successors.
    if (!copy && other.chain) return *this;
    FreeTimedEventList(GetNext());
    next = 0;
    FreeEventChain(GetChain());
    time = newTime;
    SetChain(copy);
    return *this;
}

SMidiEventNode* STimedEvents::GetChain() const
{
    return chain ? CEventNodePool::GetInstance().FromHandle(chain) : nullptr;
}

void STimedEvents::SetChain(SMidiEventNode* first)
{
    chain = first ? CEventNodePool::GetInstance().ToHandle(first) : 0;
}

STimedEvents* STimedEvents::GetNext() const
{
    return next ? static_cast<STimedEvents*>(CPool::GetTimedEventsPool().FromHandle(next))
                : nullptr;
}

void STimedEvents::SetNext(STimedEvents* list)
{
    next = list ? CPool::GetTimedEventsPool().ToHandle(list) : 0;
}

STimedEvents* AllocTimedEvents(uint32_t time)
{
    void* object = CPool::GetTimedEventsPool().Alloc();
    if (!object) return nullptr;
    STimedEvents* list = new (object) STimedEvents;
    list->time = time;
    return list;
}

void FreeTimedEventList(STimedEvents* first)
{
    CPool& pool = CPool::GetTimedEventsPool();
    while (first) {
        STimedEvents* next = first->GetNext();
        FreeEventChain(first->GetChain());
        first->chain = 0;
        first->next = 0;
        first->~STimedEvents();
        pool.Free(first);
        first = next;
    }
}
