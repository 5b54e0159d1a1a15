// The start-up and exit order of the platform library's process-wide objects,
// and the library's one reset for tests. (The bases of those objects are in
// ObjectBase.h.)
#pragma once

// The process-wide objects in the order in which they are created at
// start-up; exit destroys them in the reverse order.
enum class EStartupStep : int {
    ResourceManager = 0,   // resource-manager service object
    TimeBase,              // counter value at start-up, then the counter frequency
    PhotosListClass,       // run-time class of the snapshot list
    SmallBlockPool,        // pool of reference-counted small blocks
    EventNodePool,         // MIDI event node pool
    UniqueIds,             // all-zero and all-ones unique identifiers and their text
    PendingEvents,         // pending-event records and note-tracer records
    FileManager,           // file-manager service object
    HexDigits,             // hexadecimal digit text
    RTClassListDestroyer,  // destroyer of the run-time class list
    SysExService,          // SysEx service object
    SystemApi,             // system-API object
    TimedEventsPool,       // fixed-size pool of the timed event lists
    FieldDumperNull,       // "(null)" text of the SysEx field dumper
    Count
};

using StartupHandler = void (*)();

// Hands a step its start-up and exit handlers (either may be null). The
// steps of this layer have theirs already: the time base, the small-block
// pool, the system-API object and the timed-events pool, and the unique
// identifiers and the hexadecimal digit text, which are constant data and
// need nothing. The resource-manager and file-manager steps start with their
// services' own handlers, which one registration may replace (their
// RegisterStartup hands in the same ones). The other steps wait for the
// libraries above that own them. Refused (false) when the step has handlers
// that were registered or built in, the step is not valid, or start-up has
// already run.
[[nodiscard]] bool RegisterStartupStep(EStartupStep step, StartupHandler init, StartupHandler exit);

// Runs the start-up handler of every step in order; a second call does
// nothing until PlatformShutdown.
void PlatformStartup();
// Runs the exit handlers of the steps that started, in the reverse order.
void PlatformShutdown();
bool IsPlatformStarted();

// For tests: shuts the process-wide objects down, destroys the ones made on
// first use outside a start-up (pools, services), and returns every piece of
// the platform's process-wide state to its initial form: registered handlers
// of other libraries, clock and time base, nesting counter, volume source,
// serial buffer size, the cached volume serial of new unique identifiers and
// the program resources.
void PlatformResetForTest();
