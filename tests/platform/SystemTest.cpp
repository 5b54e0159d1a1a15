#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GlobalObject.h"
#include "platform/System.h"

namespace {

// A counter that moves only when told to, or by a fixed step at every read.
class CFakeClock : public IMonotonicClock {
public:
    CFakeClock(int64_t frequency_, int64_t start, int64_t stepPerRead_ = 0)
        : counter(start), frequency(frequency_), stepPerRead(stepPerRead_)
    {}
    int64_t GetCounter() override
    {
        ++reads;
        const int64_t now = counter;
        counter += stepPerRead;
        return now;
    }
    int64_t GetFrequency() override { return frequency; }
    void Sleep(unsigned ms) override { sleeps.push_back(ms); }

    int64_t counter;
    int64_t frequency;
    int64_t stepPerRead;
    int reads = 0;
    std::vector<unsigned> sleeps;
};

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetForTest(); }
    void TearDown() override { PlatformResetForTest(); }
};

struct STimeCase {
    int64_t frequency;
    int64_t start;
    int64_t now;
    uint64_t expectedMs;
};

class OsGetTimeMsTest : public SystemTest, public ::testing::WithParamInterface<STimeCase> {};

TEST_P(OsGetTimeMsTest, ScalesTicksSinceStartUp)
{
    const STimeCase& c = GetParam();
    CFakeClock clock(c.frequency, c.start);
    OsSetClock(&clock);
    clock.counter = c.now;
    EXPECT_EQ(OsGetTimeMs(), c.expectedMs);
    EXPECT_EQ(CSystemApi::GetInstance()->GetTimeMs(), c.expectedMs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OsGetTimeMsTest,
    ::testing::Values(STimeCase{1000, 0, 1500, 1500}, STimeCase{10000000, 5, 5 + 25000000, 2500},
                      STimeCase{10000000, 0, 9999, 0},  // below one millisecond
                      STimeCase{3, 0, 2, 666},          // truncates
                      // A nanosecond counter after years of running: the
                      // product with 1000 would not fit in 64 bits.
                      STimeCase{1000000000, 0, int64_t(1) << 62, 4611686018427ull},
                      STimeCase{1000000000, 500, 100, 0},  // counter behind the start
                      STimeCase{0, 0, 1000, 0}));          // no frequency

TEST_F(SystemTest, TimeBaseIsReadWhenTheClockIsInstalled)
{
    CFakeClock clock(1000, 40000);
    OsSetClock(&clock);
    EXPECT_EQ(OsGetTimeMs(), 0u);
    clock.counter += 250;
    EXPECT_EQ(OsGetTimeMs(), 250u);
    // A new time base starts the count again.
    OsInitTimeBase();
    EXPECT_EQ(OsGetTimeMs(), 0u);
}

TEST_F(SystemTest, WaitUsBusyWaitsOnTheCounter)
{
    // Microsecond ticks, 100 per read: waiting 1000 us needs the entry read
    // and ten more.
    CFakeClock clock(1000000, 0, 100);
    OsSetClock(&clock);
    const int before = clock.reads;
    OsWaitUs(1000);
    EXPECT_EQ(clock.reads - before, 11);
    EXPECT_GE(clock.counter, 1000);

    const int again = clock.reads;
    OsWaitUs(0);
    EXPECT_EQ(clock.reads - again, 2);
}

TEST_F(SystemTest, WaitMsBusyWaitsOnTheMillisecondClock)
{
    CFakeClock clock(1000, 0, 1);
    OsSetClock(&clock);
    const uint64_t entry = OsGetTimeMs();
    OsWaitMs(20);
    EXPECT_GE(OsGetTimeMs() - entry, 20u);
    EXPECT_LT(OsGetTimeMs() - entry, 25u);
}

TEST_F(SystemTest, WaitsReturnAtOnceWithoutAFrequency)
{
    // A clock without a frequency cannot measure a wait: neither wait reads
    // the counter (a busy-wait on it would never end), and no time passes.
    CFakeClock clock(0, 0, 1);
    OsSetClock(&clock);
    const int before = clock.reads;
    OsWaitUs(1000);
    OsWaitMs(1000);
    EXPECT_EQ(clock.reads, before);
    EXPECT_EQ(OsGetTimeMs(), 0u);
}

TEST_F(SystemTest, MillisecondClockNeverGoesBack)
{
    // Ticks of 0.1 ms that arrive in uneven steps: every reading is at least
    // the one before, through the OS layer and through the system API alike.
    CFakeClock clock(10000, 123456);
    OsSetClock(&clock);
    const int64_t steps[] = {0, 3, 7, 10, 1, 9999, 0, 10001, 5, 123456789};
    uint64_t last = 0;
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        clock.counter += steps[i];
        const uint64_t os = OsGetTimeMs();
        const uint64_t api = CSystemApi::GetInstance()->GetTimeMs();
        EXPECT_GE(os, last);
        EXPECT_EQ(api, os);
        last = os;
    }
    EXPECT_EQ(last, uint64_t(3 + 7 + 10 + 1 + 9999 + 10001 + 5 + 123456789) / 10);

    // The running system's clock as well.
    OsSetClock(nullptr);
    uint64_t previous = OsGetTimeMs();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t now = OsGetTimeMs();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST_F(SystemTest, SleepAndYieldGiveUpTheProcessor)
{
    CFakeClock clock(1000, 0);
    OsSetClock(&clock);
    OsSleep(30);
    OsSleep(-5);
    OsYield();
    EXPECT_EQ(clock.sleeps, (std::vector<unsigned>{30, 0, 0}));
}

TEST_F(SystemTest, CriticalSectionsOnlyCountNesting)
{
    EXPECT_EQ(OsGetCriticalNesting(), 0);
    OsEnterCritical();
    OsEnterCritical();
    EXPECT_EQ(OsGetCriticalNesting(), 2);
    OsLeaveCritical();
    EXPECT_EQ(OsGetCriticalNesting(), 1);
    OsResetCriticalNesting();
    EXPECT_EQ(OsGetCriticalNesting(), 0);
}

TEST_F(SystemTest, FlagsExchangeAndAnswerTheFormerValue)
{
    int32_t flag = 0;
    EXPECT_EQ(OsSetFlag(&flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(OsSetFlag(&flag), 1);
    EXPECT_EQ(OsClearFlag(&flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(OsClearFlag(&flag), 0);
    EXPECT_EQ(OsSetFlag(nullptr), 0);
    EXPECT_EQ(OsClearFlag(nullptr), 0);
}

TEST_F(SystemTest, SystemApiIsOneObjectAndLeavesTheLocalTimeAlone)
{
    CSystemApi* api = CSystemApi::GetInstance();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api, CSystemApi::GetInstance());

    SSystemDate date;
    date.century = 20;
    date.year = 24;
    date.month = 5;
    date.day = 17;
    date.hour = 8;
    date.minute = 30;
    date.second = 59;
    api->GetLocalTime(date);
    EXPECT_EQ(date.century, 20);
    EXPECT_EQ(date.year, 24);
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.day, 17);
    EXPECT_EQ(date.hour, 8);
    EXPECT_EQ(date.minute, 30);
    EXPECT_EQ(date.second, 59);
}

TEST(SystemApiSlots, OperationsInTheOrderOfTheInterface)
{
    // One letter per slot: z 0, t empty text, e no effect, n null, m -1,
    // f false, w 0xFFFF, N named.
    const std::string expected = "zzz"
                                 "tttt"
                                 "z"
                                 "e"
                                 "zzzzz"
                                 "ee"
                                 "n"
                                 "zzzz"
                                 "n"
                                 "e"
                                 "zzz"
                                 "n"
                                 "eee"
                                 "z"
                                 "N"
                                 "N"
                                 "w"
                                 "n"
                                 "zz"
                                 "nnn"
                                 "z"
                                 "f"
                                 "nn"
                                 "mm"
                                 "nn";
    ASSERT_EQ(expected.size(), CSystemApi::kSlotCount);

    const CServiceSlotTable& table = CSystemApi::GetSlotTable();
    ASSERT_EQ(table.GetSlotCount(), CSystemApi::kSlotCount);
    CSystemApi* api = CSystemApi::GetInstance();
    std::string letters;
    for (unsigned slot = 0; slot < table.GetSlotCount(); ++slot) {
        const SServiceResult answer = api->CallOperation(slot);
        switch (answer.kind) {
        case EServiceAnswer::Zero: letters += answer.value == 0 ? 'z' : '?'; break;
        case EServiceAnswer::EmptyText: letters += 't'; break;
        case EServiceAnswer::NoEffect: letters += 'e'; break;
        case EServiceAnswer::Null: letters += 'n'; break;
        case EServiceAnswer::MinusOne: letters += answer.value == -1 ? 'm' : '?'; break;
        case EServiceAnswer::False: letters += 'f'; break;
        case EServiceAnswer::Word65535: letters += answer.value == 0xFFFF ? 'w' : '?'; break;
        case EServiceAnswer::Named: letters += 'N'; break;
        default: letters += '?'; break;
        }
    }
    EXPECT_EQ(letters, expected);

    EXPECT_EQ(table.FindSlot("GetTimeMs"), 31);
    EXPECT_EQ(table.FindSlot("GetLocalTime"), 32);
    EXPECT_EQ(api->CallOperation(CSystemApi::kSlotCount).kind, EServiceAnswer::None);
}

TEST_F(SystemTest, SystemClockIsMonotonicInNanoseconds)
{
    IMonotonicClock& clock = GetSystemClock();
    EXPECT_EQ(clock.GetFrequency(), 1000000000);
    const int64_t a = clock.GetCounter();
    const int64_t b = clock.GetCounter();
    EXPECT_LE(a, b);
    EXPECT_EQ(&OsGetClock(), &clock);
}

}  // namespace
