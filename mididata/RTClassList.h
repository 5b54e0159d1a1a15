// The run-time class registry: class numbers of the objects whose state can
// be written with their number in front (the decoders), each with a creator
// and a destroyer, so that a state read back makes an object of the right
// class.
//
// One registry per process, made by the first registration; it starts with
// room for 16 records and grows by 8. Records are static data of their
// classes and are not owned. The registry lives on across shut-down (the
// destroyer object goes, the registry stays, as registrations are made once);
// only the destroyer's Release, or the test reset, frees it.
//
// Start-up: the step EStartupStep::RTClassListDestroyer makes the destroyer
// object (RTClassListStartup) and its exit destroys it (RTClassListShutdown).
// The snapshot list has no class number and no stream names it, so the
// step EStartupStep::PhotosListClass registers nothing.
#pragma once

#include "platform/ObjectBase.h"

#include <cstdint>
#include <memory>

class CDMSerial;

// One registered class.
struct SRTClassRecord {
    // The class number: 16 bits kept in a 32-bit field.
    uint32_t classNumber;
    // Makes a new object of the class; null when it cannot.
    CDMSerial* (*create)();
    // Deletes the object and sets the pointer to null.
    void (*destroy)(CDMSerial** object);
};

class CRTClassList {
public:
    static constexpr uint16_t kInitialCapacity = 16;
    static constexpr uint16_t kGrowthStep = 8;

    CRTClassList();
    CRTClassList(const CRTClassList&) = delete;
    CRTClassList& operator=(const CRTClassList&) = delete;

    // Appends the record; false when it is null, when a record with the same
    // class number is registered (the first one stays), or when the array is
    // full and may not grow any more (capacity 65535 - step or more).
    [[nodiscard]] bool Add(const SRTClassRecord* record);
    // The first record of the class number (compared as 16-bit), or null.
    const SRTClassRecord* Find(uint32_t classNumber) const;
    // A new object made by the creator of the class number; null when the
    // number is unknown or the class has no creator.
    CDMSerial* Create(uint32_t classNumber) const;

    uint16_t GetCount() const { return m_count; }
    uint16_t GetCapacity() const { return m_capacity; }

    // The process's registry, null before the first registration.
    static CRTClassList* GetInstance();

private:
    uint16_t m_capacity;
    uint16_t m_count = 0;
    uint16_t m_growthStep;
    std::unique_ptr<const SRTClassRecord*[]> m_records;
};

// Makes the registry when there is none, then adds the record.
[[nodiscard]] bool RegisterRTClass(const SRTClassRecord* record);

// The process-wide object whose release frees the registry.
class CRTClassListDestroyer : public CGlobalObjectBase {
public:
    ~CRTClassListDestroyer() override = default;
    // Frees the registry and clears the registry pointer.
    void* Release() override;
};

// Handlers of the start-up step EStartupStep::RTClassListDestroyer.
void RTClassListStartup();
void RTClassListShutdown();
// The destroyer object between start-up and shut-down, else null.
CRTClassListDestroyer* GetRTClassListDestroyer();

// For tests: frees the registry and the destroyer object.
void RTClassListResetForTest();
