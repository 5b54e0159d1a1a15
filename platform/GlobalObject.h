// Common bases of the platform library's polymorphic objects and singletons,
// and the start-up and exit order of the library's process-wide objects.
#pragma once

// Run-time class identity: the virtual base through which objects that carry
// a registered class record are handled.
class CRTTIBase
{
public:
    virtual ~CRTTIBase() = default;
};

// Base of the library's process-wide singletons.
class CGlobalObjectBase
{
public:
    virtual ~CGlobalObjectBase() = default;
    // Releases what the object holds; the base holds nothing and answers null.
    virtual void* Release() { return nullptr; }
};

// Base of the service interfaces (resource manager, file manager, SysEx).
class CApiBase
{
public:
    virtual ~CApiBase() = default;
};

// The process-wide objects in the order in which they are created at
// start-up; exit destroys them in the reverse order.
enum class EStartupStep : int
{
    ResourceManager = 0,  // resource-manager service object
    TimeBase,             // counter value at start-up, then the counter frequency
    PhotosListClass,      // run-time class of the snapshot list
    SmallBlockPool,       // pool of reference-counted small blocks
    EventNodePool,        // MIDI event node pool
    UniqueIds,            // all-zero and all-ones unique identifiers and their text
    PendingEvents,        // pending-event records and note-tracer records
    FileManager,          // file-manager service object
    HexDigits,            // hexadecimal digit text
    RTClassListDestroyer, // destroyer of the run-time class list
    SysExService,         // SysEx service object
    SystemApi,            // system-API object
    TimedEventsPool,      // fixed-size pool of the timed event lists
    FieldDumperNull,      // "(null)" text of the SysEx field dumper
    Count
};

using StartupHandler = void (*)();

// Hands a step its start-up and exit handlers (either may be null). The
// steps of this layer (time base, small-block pool, system-API object,
// timed-events pool) have theirs already; the other steps wait for the
// services that own them. Refused (false) when the step has handlers, the
// step is not valid, or start-up has already run.
bool RegisterStartupStep(EStartupStep step, StartupHandler init, StartupHandler exit);

// Runs the start-up handler of every step in order; a second call does
// nothing until PlatformShutdown.
void PlatformStartup();
// Runs the exit handlers of the steps that started, in the reverse order.
void PlatformShutdown();
bool IsPlatformStarted();

// For tests: shuts the process-wide objects down and returns every piece of
// the platform's process-wide state to its initial form (registered handlers
// of other services, clock, time base, nesting counter, volume source,
// serial buffer size).
void PlatformResetForTest();
