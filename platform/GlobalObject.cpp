#include "platform/GlobalObject.h"

#include "platform/FMApi.h"
#include "platform/Pool.h"
#include "platform/ProgramResources.h"
#include "platform/RMApi.h"
#include "platform/ResourceHeader.h"
#include "platform/System.h"
#include "platform/Volumes.h"

namespace {

constexpr int kStepCount = int(EStartupStep::Count);

struct SStep {
    StartupHandler init = nullptr;
    StartupHandler exit = nullptr;
    bool builtIn = false;
    // The handlers are the service's own defaults, which one registration
    // may still replace.
    bool byDefault = false;
    bool started = false;
};

struct SStartup {
    SStep steps[kStepCount];
    bool started = false;
};

// Steps whose objects belong to this layer.
void SetBuiltInSteps(SStartup& startup)
{
    const struct {
        EStartupStep step;
        StartupHandler init;
        StartupHandler exit;
    } builtIns[] = {
        {EStartupStep::TimeBase, &OsInitTimeBase, nullptr},
        {EStartupStep::SmallBlockPool, &CSmallBlockPool::CreateInstance,
         &CSmallBlockPool::DestroyInstance},
        // The unique identifiers' constants and their text buffer, and the
        // hexadecimal digits, are constant data made at compile time or on
        // first use: nothing to create, nothing to undo.
        {EStartupStep::UniqueIds, nullptr, nullptr},
        {EStartupStep::HexDigits, nullptr, nullptr},
        // The system-API object and its table of operations are constant
        // static data; there is nothing to undo.
        {EStartupStep::SystemApi,
         [] {
             CSystemApi::GetInstance();
             CSystemApi::GetSlotTable();
         },
         nullptr},
        {EStartupStep::TimedEventsPool, &CPool::CreateTimedEventsPool,
         &CPool::DestroyTimedEventsPool},
    };
    for (const auto& b : builtIns) {
        SStep& step = startup.steps[int(b.step)];
        step.init = b.init;
        step.exit = b.exit;
        step.builtIn = true;
    }
    // The services of this library start with their own handlers unless
    // their RegisterStartup (or a test) hands in others first.
    const struct {
        EStartupStep step;
        StartupHandler init;
        StartupHandler exit;
    } services[] = {
        {EStartupStep::ResourceManager, &CRMApi::CreateInstance, &CRMApi::DestroyInstance},
        {EStartupStep::FileManager, &CFMApi::CreateInstance, &CFMApi::DestroyInstance},
    };
    for (const auto& service : services) {
        SStep& step = startup.steps[int(service.step)];
        step.init = service.init;
        step.exit = service.exit;
        step.byDefault = true;
    }
}

SStartup& Startup()
{
    static SStartup startup = [] {
        SStartup s;
        SetBuiltInSteps(s);
        return s;
    }();
    return startup;
}

}  // namespace

bool RegisterStartupStep(EStartupStep step, StartupHandler init, StartupHandler exit)
{
    SStartup& startup = Startup();
    const int i = int(step);
    if (i < 0 || i >= kStepCount || startup.started) return false;
    SStep& s = startup.steps[i];
    if (s.builtIn || ((s.init || s.exit) && !s.byDefault)) return false;
    s.init = init;
    s.exit = exit;
    s.byDefault = false;
    return true;
}

void PlatformStartup()
{
    SStartup& startup = Startup();
    if (startup.started) return;
    startup.started = true;
    for (SStep& step : startup.steps) {
        if (step.init) step.init();
        step.started = true;
    }
}

void PlatformShutdown()
{
    SStartup& startup = Startup();
    if (!startup.started) return;
    for (int i = kStepCount - 1; i >= 0; --i) {
        SStep& step = startup.steps[i];
        if (!step.started) continue;
        step.started = false;
        if (step.exit) step.exit();
    }
    startup.started = false;
}

bool IsPlatformStarted() { return Startup().started; }

void PlatformResetForTest()
{
    PlatformShutdown();
    // Objects made on first use outside a start-up go as well, in the
    // reverse order of the start-up.
    CPool::DestroyTimedEventsPool();
    CFMApi::DestroyInstance();
    CSmallBlockPool::DestroyInstance();
    CRMApi::DestroyInstance();
    ResetUniqueIdSerial();
    CProgramResources::Clear();
    SStartup& startup = Startup();
    startup = SStartup();
    SetBuiltInSteps(startup);
    OsSetClock(nullptr);
    OsResetCriticalNesting();
    SetVolumeSource(nullptr);
    SetSystemVolumeSerialSize(8);
}
