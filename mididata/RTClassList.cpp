/*
 * Keeps the process's class records in a growing array, searched in order of registration.
 * RegisterRTClass makes the list on first use and adds to it; Create looks a number up and calls
 * that record's creator. The list and the destroyer object are held by two separate pointers, so
 * ending the destroyer's life does not touch the list.
 */
#include "mididata/RTClassList.h"

#include <algorithm>
#include <new>

namespace {

// Constant-initialised: no static initialiser runs for them.
std::unique_ptr<CRTClassList> g_registry;
std::unique_ptr<CRTClassListDestroyer> g_destroyer;

// Pointers obtained earlier from GetInstance dangle after this.
void FreeRegistry() { g_registry.reset(); }

}  // namespace

CRTClassList::CRTClassList()
    : m_capacity(kInitialCapacity), m_growthStep(kGrowthStep),
      m_records(new const SRTClassRecord*[kInitialCapacity]())
{}

bool CRTClassList::Add(const SRTClassRecord* record)
{
    if (!record || Find(record->classNumber)) return false;
    if (m_count == m_capacity) {
        // Keeps the sum within 16 bits. With a start of 16 and a step of 8, capacity 65520 may
        // still grow to 65528, which is the last size.
        if (m_growthStep == 0 || m_capacity >= 65535 - m_growthStep) return false;
        const uint16_t capacity = static_cast<uint16_t>(m_capacity + m_growthStep);
        std::unique_ptr<const SRTClassRecord*[]> records(new (std::nothrow)
                                                             const SRTClassRecord*[capacity]());
        // The old array is still in place here, so a failed allocation loses no record.
        if (!records) return false;
        std::copy(m_records.get(), m_records.get() + m_count, records.get());
        m_records = std::move(records);
        m_capacity = capacity;
    }
    m_records[m_count++] = record;
    return true;
}

const SRTClassRecord* CRTClassList::Find(uint32_t classNumber) const
{
    // The upper 16 bits are ignored: 0x10005 finds the record registered as 5, and Add treats the
    // two as duplicates.
    const uint16_t wanted = static_cast<uint16_t>(classNumber);
    for (uint16_t i = 0; i < m_count; ++i)
        if (static_cast<uint16_t>(m_records[i]->classNumber) == wanted) return m_records[i];
    return nullptr;
}

CDMSerial* CRTClassList::Create(uint32_t classNumber) const
{
    const SRTClassRecord* record = Find(classNumber);
    return record && record->create ? record->create() : nullptr;
}

CRTClassList* CRTClassList::GetInstance() { return g_registry.get(); }

bool RegisterRTClass(const SRTClassRecord* record)
{
    if (!g_registry) {
        g_registry.reset(new (std::nothrow) CRTClassList());
        if (!g_registry) return false;
    }
    return g_registry->Add(record);
}

void* CRTClassListDestroyer::Release()
{
    // The next RegisterRTClass starts a new, empty list; earlier records must be registered again.
    FreeRegistry();
    return nullptr;
}

void RTClassListStartup()
{
    // A repeated start-up keeps the existing object.
    if (!g_destroyer) g_destroyer = std::make_unique<CRTClassListDestroyer>();
}

void RTClassListShutdown()
{
    // The exit destroys the destroyer without its release: the registrations
    // stay for the rest of the process.
    g_destroyer.reset();
}

CRTClassListDestroyer* GetRTClassListDestroyer() { return g_destroyer.get(); }

void RTClassListResetForTest()
{
    RTClassListShutdown();
    FreeRegistry();
}
