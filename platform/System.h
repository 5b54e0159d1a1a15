// Thin system layer of the platform library: time, waiting, critical-section
// nesting, atomic flags, the trace hook and the system-API object.
//
// Time comes from a monotonic counter behind IMonotonicClock so tests can
// drive it. The drive and volume queries of this layer live in Volumes.h.
#pragma once

#include <cstdint>

#include "platform/ServiceSlots.h"
#include "platform/Volumes.h"

// A monotonic counter with its frequency, and a way to give up the processor.
class IMonotonicClock {
public:
    virtual ~IMonotonicClock() = default;
    // Current counter value; never goes down.
    virtual int64_t GetCounter() = 0;
    // Counter ticks per second.
    virtual int64_t GetFrequency() = 0;
    // Gives up the processor for ms milliseconds; 0 only yields the time slice.
    virtual void Sleep(unsigned ms) = 0;
};

// The clock of the running system (CLOCK_MONOTONIC in nanoseconds).
IMonotonicClock& GetSystemClock();

// Installs the clock the OS layer uses (null: the system clock) and reads a
// new time base from it.
void OsSetClock(IMonotonicClock* clock);
IMonotonicClock& OsGetClock();

// Reads the time base: the counter value now (the start-up value), then the
// counter frequency.
void OsInitTimeBase();

// Milliseconds since start-up: (counter now - counter at start-up) * 1000 / frequency.
uint64_t OsGetTimeMs();
// Busy-waits until at least us microseconds have passed on the counter.
void OsWaitUs(unsigned us);
// Busy-waits on OsGetTimeMs until ms milliseconds have passed.
void OsWaitMs(unsigned ms);
// Gives up the processor for ms milliseconds (a negative time counts as 0).
void OsSleep(int ms);
// Gives up the rest of the time slice.
void OsYield();

// Critical-section nesting: a plain count that excludes nothing. The pools
// bracket their free-list updates with it.
void OsEnterCritical();
void OsLeaveCritical();
int32_t OsGetCriticalNesting();
void OsResetCriticalNesting();

// Atomic exchange of a 32-bit flag with 1 or 0; answers the former value
// (0 for a null flag, which is left alone).
int32_t OsSetFlag(int32_t* flag);
int32_t OsClearFlag(int32_t* flag);

// Diagnostic trace; it goes nowhere in this program.
void OsTrace(const char* text);

// Calendar date and time of the system API: century, year within the century,
// month, day, hour, minute, second.
struct SSystemDate {
    uint8_t century = 0xFF;
    uint8_t year = 0xFF;
    uint8_t month = 0xFF;
    uint8_t day = 0xFF;
    uint8_t hour = 0xFF;
    uint8_t minute = 0xFF;
    uint8_t second = 0xFF;
};

// The system-API object: the instrument's system services as the library
// sees them. On the personal computer nearly every one of its 48 operations
// is absent and answers a fixed value (see GetSlotTable); of them the library
// calls only the clock and the local time, which have their own methods.
// It is never deleted through the interface.
class CSystemApi {
public:
    static constexpr unsigned kSlotCount = 48;

    // The process-wide object: static data, constant from start-up.
    static CSystemApi* GetInstance();

    // The 48 operations in slot order with their fixed answers; the clock
    // ("GetTimeMs") and the local time ("GetLocalTime") are named slots.
    static const CServiceSlotTable& GetSlotTable();
    // An operation by slot: its fixed answer (kind Named for an operation
    // that has its own method, None beyond the table).
    virtual SServiceResult CallOperation(unsigned slot) = 0;

    // Milliseconds since start-up (OsGetTimeMs).
    virtual uint64_t GetTimeMs() = 0;
    // The local date and time; see CSystemApiImpl.
    virtual void GetLocalTime(SSystemDate& out) = 0;

protected:
    CSystemApi() = default;
    ~CSystemApi() = default;
};

class CSystemApiImpl final : public CSystemApi {
public:
    SServiceResult CallOperation(unsigned slot) override;
    uint64_t GetTimeMs() override;
    // The personal computer gives no local time to the library: out is left
    // as it was.
    void GetLocalTime(SSystemDate& out) override;
};
