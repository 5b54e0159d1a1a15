#include "platform/ServiceSlots.h"

#include <cstring>

CServiceSlotTable::CServiceSlotTable(const SServiceSlotRun* slotRuns, size_t count)
    : m_runs(slotRuns), m_runCount(count)
{
    for (size_t i = 0; i < m_runCount; ++i) m_slotCount += m_runs[i].count;
}

const SServiceSlotRun* CServiceSlotTable::FindRun(unsigned slot, unsigned& first) const
{
    unsigned start = 0;
    for (size_t i = 0; i < m_runCount; ++i) {
        if (slot - start < m_runs[i].count) {
            first = start;
            return &m_runs[i];
        }
        start += m_runs[i].count;
    }
    return nullptr;
}

EServiceAnswer CServiceSlotTable::GetAnswer(unsigned slot) const
{
    unsigned first = 0;
    const SServiceSlotRun* run = FindRun(slot, first);
    return run ? run->answer : EServiceAnswer::None;
}

const char* CServiceSlotTable::GetName(unsigned slot) const
{
    unsigned first = 0;
    const SServiceSlotRun* run = FindRun(slot, first);
    return run && run->answer == EServiceAnswer::Named ? run->name : nullptr;
}

int CServiceSlotTable::FindSlot(const char* name) const
{
    unsigned start = 0;
    for (size_t i = 0; i < m_runCount; ++i) {
        if (m_runs[i].answer == EServiceAnswer::Named && name &&
            std::strcmp(m_runs[i].name, name) == 0)
            return int(start);
        start += m_runs[i].count;
    }
    return -1;
}

int CServiceSlotTable::GetForwardSlot(unsigned slot) const
{
    unsigned first = 0;
    const SServiceSlotRun* run = FindRun(slot, first);
    if (!run || run->forwardTo == 0) return -1;
    return int(first) + run->forwardTo;
}

SServiceResult CServiceSlotTable::Answer(unsigned slot) const
{
    SServiceResult result;
    result.kind = GetAnswer(slot);
    switch (result.kind) {
    case EServiceAnswer::MinusOne: result.value = -1; break;
    case EServiceAnswer::Two: result.value = 2; break;
    case EServiceAnswer::Three: result.value = 3; break;
    case EServiceAnswer::Byte255: result.value = 255; break;
    case EServiceAnswer::Word65535: result.value = 0xFFFF; break;
    default: result.value = 0; break;
    }
    return result;
}
