#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GlobalObject.h"
#include "platform/Pool.h"
#include "platform/System.h"

namespace
{

// What the start-up and exit handlers saw, in order.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class CCountingClock : public IMonotonicClock
{
public:
    int64_t GetCounter() override
    {
        ++reads;
        return 1000;
    }
    int64_t GetFrequency() override { return 1000; }
    void Sleep(unsigned) override {}
    int reads = 0;
};

CCountingClock& Clock()
{
    static CCountingClock clock;
    return clock;
}

// Each hook notes its step and what of this layer exists at that moment:
// t = time base read, s = small-block pool, p = timed-events pool.
std::string State()
{
    std::string s;
    s += Clock().reads > 0 ? 't' : '-';
    s += CSmallBlockPool::HasInstance() ? 's' : '-';
    s += CPool::HasTimedEventsPool() ? 'p' : '-';
    return s;
}

template <int N>
void Init()
{
    Log().push_back("init" + std::to_string(N) + ":" + State());
}

template <int N>
void Exit()
{
    Log().push_back("exit" + std::to_string(N) + ":" + State());
}

class GlobalObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlatformResetForTest();
        Log().clear();
    }
    void TearDown() override { PlatformResetForTest(); }

    // Installs the counting clock without reading a time base from it.
    static void UseCountingClock()
    {
        OsSetClock(&Clock());
        Clock().reads = 0;
    }
};

template <int N>
bool Register()
{
    return RegisterStartupStep(EStartupStep(N), &Init<N>, &Exit<N>);
}

TEST_F(GlobalObjectTest, StepsStartInOrderAndExitInReverse)
{
    // Every step that waits for another service gets a recording hook.
    ASSERT_TRUE(Register<0>());  // resource manager
    ASSERT_TRUE(Register<2>());  // class of the snapshot list
    ASSERT_TRUE(Register<4>());  // event node pool
    ASSERT_TRUE(Register<5>());  // unique identifiers
    ASSERT_TRUE(Register<6>());  // pending events
    ASSERT_TRUE(Register<7>());  // file manager
    ASSERT_TRUE(Register<8>());  // hexadecimal digits
    ASSERT_TRUE(Register<9>());  // class list destroyer
    ASSERT_TRUE(Register<10>()); // SysEx service
    ASSERT_TRUE(Register<13>()); // field dumper text
    UseCountingClock();

    PlatformStartup();
    EXPECT_TRUE(IsPlatformStarted());
    PlatformShutdown();
    EXPECT_FALSE(IsPlatformStarted());

    const std::vector<std::string> expected = {
        "init0:---",  "init2:t--",  "init4:ts-",  "init5:ts-",  "init6:ts-",
        "init7:ts-",  "init8:ts-",  "init9:ts-",  "init10:ts-", "init13:tsp",
        "exit13:tsp", "exit10:ts-", "exit9:ts-",  "exit8:ts-",  "exit7:ts-",
        "exit6:ts-",  "exit5:ts-",  "exit4:ts-",  "exit2:t--",  "exit0:t--",
    };
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(CSmallBlockPool::HasInstance());
    EXPECT_FALSE(CPool::HasTimedEventsPool());
}

TEST_F(GlobalObjectTest, StartupAndShutdownRunOnce)
{
    ASSERT_TRUE(Register<0>());
    PlatformShutdown(); // nothing started yet
    PlatformStartup();
    PlatformStartup();
    PlatformShutdown();
    PlatformShutdown();
    EXPECT_EQ(Log().size(), 2u);
    // Started again after a shutdown, the step runs again.
    PlatformStartup();
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(GlobalObjectTest, RegistrationRefusals)
{
    EXPECT_TRUE(RegisterStartupStep(EStartupStep::FileManager, &Init<7>, nullptr));
    // A step holds one pair of handlers.
    EXPECT_FALSE(RegisterStartupStep(EStartupStep::FileManager, &Init<1>, nullptr));
    // Steps of this layer have theirs.
    EXPECT_FALSE(RegisterStartupStep(EStartupStep::SmallBlockPool, &Init<3>, nullptr));
    EXPECT_FALSE(RegisterStartupStep(EStartupStep::TimeBase, nullptr, &Exit<1>));
    EXPECT_FALSE(RegisterStartupStep(EStartupStep::Count, &Init<14>, nullptr));
    EXPECT_FALSE(RegisterStartupStep(EStartupStep(-1), &Init<14>, nullptr));
    PlatformStartup();
    EXPECT_FALSE(RegisterStartupStep(EStartupStep::SysExService, &Init<10>, nullptr));
    PlatformShutdown();
    EXPECT_TRUE(RegisterStartupStep(EStartupStep::SysExService, &Init<10>, nullptr));
}

TEST_F(GlobalObjectTest, ResetForgetsRegisteredHandlers)
{
    ASSERT_TRUE(Register<0>());
    PlatformStartup();
    PlatformResetForTest(); // shuts down first
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1].substr(0, 6), "exit0:");
    Log().clear();
    PlatformStartup();
    EXPECT_TRUE(Log().empty());
    PlatformResetForTest();
    EXPECT_TRUE(Register<0>());
}

TEST_F(GlobalObjectTest, ResetReturnsProcessWideStateToItsInitialForm)
{
    CCountingClock clock;
    OsSetClock(&clock);
    OsEnterCritical();
    SetSystemVolumeSerialSize(3);
    CSmallBlockPool::GetInstance();
    CPool::GetTimedEventsPool();

    PlatformResetForTest();

    EXPECT_EQ(&OsGetClock(), &GetSystemClock());
    EXPECT_EQ(OsGetCriticalNesting(), 0);
    EXPECT_EQ(GetSystemVolumeSerialSize(), 8);
    EXPECT_FALSE(CSmallBlockPool::HasInstance());
    EXPECT_FALSE(CPool::HasTimedEventsPool());
}

TEST_F(GlobalObjectTest, ObjectsMadeOnFirstUseBeforeStartUp)
{
    // Code that runs before the start-up still finds its objects.
    CSmallBlockPool& pool = CSmallBlockPool::GetInstance();
    EXPECT_EQ(&pool, &CSmallBlockPool::GetInstance());
    PlatformStartup();
    EXPECT_EQ(&pool, &CSmallBlockPool::GetInstance());
    EXPECT_EQ(CPool::GetTimedEventsPool().GetStride(), 20);
}

} // namespace
