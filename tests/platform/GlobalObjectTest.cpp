#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FMApi.h"
#include "platform/GlobalObject.h"
#include "platform/Pool.h"
#include "platform/ProgramResources.h"
#include "platform/RMApi.h"
#include "platform/ResourceHeader.h"
#include "platform/System.h"
#include "platform/Volumes.h"

namespace {

// What the start-up and exit handlers saw, in order.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class CCountingClock : public IMonotonicClock {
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

class GlobalObjectTest : public ::testing::Test {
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
    ASSERT_TRUE(Register<0>());   // resource manager
    ASSERT_TRUE(Register<2>());   // class of the snapshot list
    ASSERT_TRUE(Register<4>());   // event node pool
    ASSERT_TRUE(Register<6>());   // pending events
    ASSERT_TRUE(Register<7>());   // file manager
    ASSERT_TRUE(Register<9>());   // class list destroyer
    ASSERT_TRUE(Register<10>());  // SysEx service
    ASSERT_TRUE(Register<13>());  // field dumper text
    UseCountingClock();

    PlatformStartup();
    EXPECT_TRUE(IsPlatformStarted());
    PlatformShutdown();
    EXPECT_FALSE(IsPlatformStarted());

    // clang-format off
    const std::vector<std::string> expected = {
        "init0:---",  "init2:t--",  "init4:ts-", "init6:ts-", "init7:ts-",  "init9:ts-",
        "init10:ts-", "init13:tsp", "exit13:tsp", "exit10:ts-", "exit9:ts-", "exit7:ts-",
        "exit6:ts-",  "exit4:ts-",  "exit2:t--", "exit0:t--",
    };
    // clang-format on
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(CSmallBlockPool::HasInstance());
    EXPECT_FALSE(CPool::HasTimedEventsPool());
}

// Which of the library's services exist: r resource manager, f file manager.
std::string Services()
{
    return std::string(CRMApi::HasInstance() ? "r" : "-") + (CFMApi::HasInstance() ? "f" : "-");
}

TEST_F(GlobalObjectTest, ServicesStartInTheirPlacesWithoutRegistering)
{
    ASSERT_TRUE(RegisterStartupStep(
        EStartupStep::PhotosListClass, [] { Log().push_back("init2:" + Services()); },
        [] { Log().push_back("exit2:" + Services()); }));
    ASSERT_TRUE(RegisterStartupStep(
        EStartupStep::RTClassListDestroyer, [] { Log().push_back("init9:" + Services()); },
        [] { Log().push_back("exit9:" + Services()); }));

    PlatformStartup();
    EXPECT_TRUE(CSmallBlockPool::HasInstance());
    EXPECT_TRUE(CPool::HasTimedEventsPool());
    PlatformShutdown();

    EXPECT_EQ(Log(), (std::vector<std::string>{"init2:r-", "init9:rf", "exit9:rf", "exit2:r-"}));
    EXPECT_EQ(Services(), "--");

    // A service's own registration hands in the same handlers, once.
    EXPECT_TRUE(CRMApi::RegisterStartup());
    EXPECT_FALSE(CRMApi::RegisterStartup());
    PlatformStartup();
    EXPECT_EQ(Services(), "rf");
}

TEST_F(GlobalObjectTest, StartupAndShutdownRunOnce)
{
    ASSERT_TRUE(Register<0>());
    PlatformShutdown();  // nothing started yet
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
    // So have the steps of constant data, although they do nothing.
    EXPECT_FALSE(RegisterStartupStep(EStartupStep::UniqueIds, &Init<5>, nullptr));
    EXPECT_FALSE(RegisterStartupStep(EStartupStep::HexDigits, &Init<8>, nullptr));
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
    PlatformResetForTest();  // shuts down first
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1].substr(0, 6), "exit0:");
    Log().clear();
    PlatformStartup();
    EXPECT_TRUE(Log().empty());
    PlatformResetForTest();
    EXPECT_TRUE(Register<0>());
}

// The system drive C: with a serial number that the test sets.
class CSerialSource : public IVolumeSource {
public:
    explicit CSerialSource(uint32_t serial_) : serial(serial_) {}
    unsigned GetDriveType(char) override { return DRIVE_FIXED; }
    bool GetVolumeLabel(char, std::wstring& out) override
    {
        out.clear();
        return true;
    }
    bool GetVolumeSerial(char letter, uint32_t& out) override
    {
        out = serial;
        return letter == 'C';
    }
    char GetDriveOfPath(const std::string&) override { return 'C'; }
    uint32_t serial;
};

// The two bytes of a new unique identifier that come from the volume serial.
uint32_t SerialBytesOfNewId()
{
    SUniqueId id;
    GenerateUniqueId(id, "x", 1);
    return uint32_t(id.bytes[0]) << 8 | id.bytes[1];
}

TEST_F(GlobalObjectTest, ResetReturnsProcessWideStateToItsInitialForm)
{
    static const uint8_t kData[] = {1, 2, 3};
    CCountingClock clock;
    OsSetClock(&clock);
    OsEnterCritical();
    SetSystemVolumeSerialSize(3);
    CSmallBlockPool::GetInstance();
    CPool::GetTimedEventsPool();
    CRMApi::GetInstance();
    CFMApi::GetInstance();
    CProgramResources::Register({"DATA", 7, 1, kData, sizeof kData});
    CSerialSource first(0xAABB0000u);
    SetVolumeSource(&first);
    SetSystemVolumeSerialSize(8);
    ASSERT_EQ(SerialBytesOfNewId(), 0xAABBu);
    SetSystemVolumeSerialSize(3);

    PlatformResetForTest();

    EXPECT_EQ(&OsGetClock(), &GetSystemClock());
    EXPECT_EQ(OsGetCriticalNesting(), 0);
    EXPECT_EQ(GetSystemVolumeSerialSize(), 8);
    EXPECT_NE(&GetVolumeSource(), static_cast<IVolumeSource*>(&first));
    EXPECT_FALSE(CSmallBlockPool::HasInstance());
    EXPECT_FALSE(CPool::HasTimedEventsPool());
    EXPECT_FALSE(CRMApi::HasInstance());
    EXPECT_FALSE(CFMApi::HasInstance());
    EXPECT_EQ(CProgramResources::Find("DATA"), nullptr);
    EXPECT_EQ(CProgramResources::Find(7, 1), nullptr);
    // New identifiers read the volume serial again.
    CSerialSource second(0x12340000u);
    SetVolumeSource(&second);
    EXPECT_EQ(SerialBytesOfNewId(), 0x1234u);
}

TEST_F(GlobalObjectTest, StartupMakesTheSystemApiAndItsTable)
{
    PlatformStartup();
    EXPECT_NE(CSystemApi::GetInstance(), nullptr);
    EXPECT_EQ(CSystemApi::GetSlotTable().GetSlotCount(), CSystemApi::kSlotCount);
    PlatformShutdown();
    // Constant data: the exit leaves it in place.
    EXPECT_EQ(CSystemApi::GetInstance()->CallOperation(0).kind, EServiceAnswer::Zero);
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

}  // namespace
