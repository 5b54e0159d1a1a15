/*
 * Serves time, waiting, a critical-section count, flag exchange and the fixed answers of the
 * system API. A single static time base holds the chosen clock, its start counter and its
 * frequency; OsSetClock refreshes it, and the elapsed-time and busy-wait functions fill it on
 * first use. Raw counter differences pass through ScaleTicks to become milliseconds or
 * microseconds. CSystemApiImpl forwards its clock to OsGetTimeMs and looks up its other operations
 * in a static slot table.
 */
#include "platform/System.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace {

class CSystemClock final : public IMonotonicClock {
public:
    int64_t GetCounter() override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // The cast widens the seconds before the multiplication, so the product is formed in 64
        // bits. 2 s and 5 ns give 2000000005.
        return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    int64_t GetFrequency() override { return 1000000000; }

    void Sleep(unsigned ms) override
    {
        if (ms == 0) {
            sched_yield();
            return;
        }
        // nanosleep rejects a nanosecond field of a full second or more, hence the split: 2500 ms
        // becomes 2 s and 500000000 ns.
        timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000L};
        // A signal ends the sleep early with the remaining time written to left, so the next round
        // sleeps only the rest.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
    }
};

struct STimeBase {
    IMonotonicClock* clock = nullptr;
    int64_t start = 0;
    int64_t frequency = 0;
    bool read = false;
};

STimeBase& TimeBase()
{
    static STimeBase base;
    return base;
}

STimeBase& ReadyTimeBase()
{
    STimeBase& base = TimeBase();
    if (!base.read) OsInitTimeBase();
    return base;
}

// ticks * scale / frequency without overflowing 64 bits for any counter a
// machine reaches; a counter that went backwards counts as no time.
uint64_t ScaleTicks(int64_t ticks, int64_t scale, int64_t frequency)
{
    if (ticks <= 0 || frequency <= 0) return 0;
    const uint64_t t = uint64_t(ticks);
    const uint64_t f = uint64_t(frequency);
    // Whole seconds and the remainder are scaled apart: 2500000000 ticks at 1000000000 per second
    // with scale 1000 give 2 * 1000 + 500 = 2500.
    return (t / f) * uint64_t(scale) + (t % f) * uint64_t(scale) / f;
}

int32_t& CriticalNesting()
{
    static int32_t nesting = 0;
    return nesting;
}

}  // namespace

IMonotonicClock& GetSystemClock()
{
    static CSystemClock clock;
    return clock;
}

IMonotonicClock& OsGetClock()
{
    STimeBase& base = TimeBase();
    return base.clock ? *base.clock : GetSystemClock();
}

void OsSetClock(IMonotonicClock* clock)
{
    TimeBase().clock = clock;
    // Start and frequency must come from the clock that later readings use; counters of two clocks
    // cannot be subtracted.
    OsInitTimeBase();
}

void OsInitTimeBase()
{
    // Uses TimeBase, not ReadyTimeBase: read is still false here, and ReadyTimeBase would call
    // back into this function.
    STimeBase& base = TimeBase();
    IMonotonicClock& clock = OsGetClock();
    base.start = clock.GetCounter();
    base.frequency = clock.GetFrequency();
    base.read = true;
}

uint64_t OsGetTimeMs()
{
    STimeBase& base = ReadyTimeBase();
    return ScaleTicks(OsGetClock().GetCounter() - base.start, 1000, base.frequency);
}

void OsWaitUs(unsigned us)
{
    STimeBase& base = ReadyTimeBase();
    IMonotonicClock& clock = OsGetClock();
    // Without a positive frequency ScaleTicks answers 0 each time, and the loop below would never
    // end for a nonzero us.
    if (base.frequency <= 0) return;
    const int64_t entry = clock.GetCounter();
    while (ScaleTicks(clock.GetCounter() - entry, 1000000, base.frequency) < us) {}
}

void OsWaitMs(unsigned ms)
{
    if (ReadyTimeBase().frequency <= 0) return;
    const uint64_t entry = OsGetTimeMs();
    while (OsGetTimeMs() - entry < ms) {}
}

void OsSleep(int ms) { OsGetClock().Sleep(ms > 0 ? unsigned(ms) : 0u); }

void OsYield() { OsGetClock().Sleep(0); }

void OsEnterCritical() { ++CriticalNesting(); }

void OsLeaveCritical() { --CriticalNesting(); }

int32_t OsGetCriticalNesting() { return CriticalNesting(); }

void OsResetCriticalNesting() { CriticalNesting() = 0; }

int32_t OsSetFlag(int32_t* flag)
{
    // An answer of 0 for a non-null flag tells the caller that this call was the one that set it.
    return flag ? __atomic_exchange_n(flag, 1, __ATOMIC_SEQ_CST) : 0;
}

int32_t OsClearFlag(int32_t* flag)
{
    return flag ? __atomic_exchange_n(flag, 0, __ATOMIC_SEQ_CST) : 0;
}

void OsTrace(const char* /*text*/) {}

namespace {

using A = EServiceAnswer;

// The system API's operations in slot order (it has no virtual destructor,
// so slot 0 is its first operation).
// clang-format off
const SServiceSlotRun kSystemApiSlots[] = {
    {3, A::Zero, nullptr, 0},
    {4, A::EmptyText, nullptr, 0},
    {1, A::Zero, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {5, A::Zero, nullptr, 0},
    {2, A::NoEffect, nullptr, 0},
    {1, A::Null, nullptr, 0},
    {4, A::Zero, nullptr, 0},
    {1, A::Null, nullptr, 0},
    {1, A::NoEffect, nullptr, 0},
    {3, A::Zero, nullptr, 0},
    {1, A::Null, nullptr, 0},
    {3, A::NoEffect, nullptr, 0},
    {1, A::Zero, nullptr, 0},
    {1, A::Named, "GetTimeMs", 0},
    {1, A::Named, "GetLocalTime", 0},
    {1, A::Word65535, nullptr, 0},
    {1, A::Null, nullptr, 0},
    {2, A::Zero, nullptr, 0},
    {3, A::Null, nullptr, 0},
    {1, A::Zero, nullptr, 0},
    {1, A::False, nullptr, 0},
    {2, A::Null, nullptr, 0},
    {2, A::MinusOne, nullptr, 0},
    {2, A::Null, nullptr, 0},
};
// clang-format on

}  // namespace

CSystemApi* CSystemApi::GetInstance()
{
    static CSystemApiImpl instance;
    return &instance;
}

const CServiceSlotTable& CSystemApi::GetSlotTable()
{
    // The leading numbers of the rows add up to 48, matching kSlotCount; a changed row must keep
    // that sum.
    static const CServiceSlotTable table(kSystemApiSlots,
                                         sizeof(kSystemApiSlots) / sizeof(kSystemApiSlots[0]));
    return table;
}

SServiceResult CSystemApiImpl::CallOperation(unsigned slot) { return GetSlotTable().Answer(slot); }

uint64_t CSystemApiImpl::GetTimeMs() { return OsGetTimeMs(); }

void CSystemApiImpl::GetLocalTime(SSystemDate& /*out*/) {}
