// accessible_walk PID OUTPUT [SECONDS]
//
// An assistive client of the accessibility bus, as a screen reader or an
// inspector is one: it finds the application of the process PID on the bus
// and asks about every object of it, one object after another, as such a
// client does (name, role, description, states, place among its parent's
// children, attributes, relations, interfaces, and the same of each child;
// of a table that manages its cells, of its first cells only),
// each question reaching the program once (the client's library keeps what
// it learnt of an object; with that cache off, it would ask the program
// again from inside its handling of the program's events, and hang). It
// writes one line per object to OUTPUT:
//
//     DEPTH <TAB> ROLE <TAB> NAME <TAB> STATES <TAB> DESCRIPTION
//
// where STATES lists "focused", "focusable", "showing", "enabled" and
// "default" (the button Return presses) as the object reports them,
// separated by blanks, and DESCRIPTION is what a
// screen reader says of the object besides its name. Exit status: 0 once every
// object was asked about, 2 when the bus holds no application of PID
// within SECONDS (10 by default), 1 on any other failure (said on stderr).
//
// The library of the bus's clients (libatspi) is loaded at run time, so
// that no development package is needed; its calls are declared here as the
// library defines them.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// The client is short-lived; what the bus's library keeps until exit is no
// leak of the program under test.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

struct SGError;
using Object = void*;

// The states of libatspi's AtspiStateType that the lines name.
constexpr int kStateEnabled = 8;
constexpr int kStateFocusable = 11;
constexpr int kStateFocused = 12;
constexpr int kStateShowing = 25;
constexpr int kStateManagesDescendants = 31;
constexpr int kStateIsDefault = 39;
// The most children asked about per object: a table of thousands of cells
// tells nothing more than its first ones.
constexpr int kMostChildren = 200;
// The most asked about of an object that manages its descendants (a table
// that makes its cells as they are asked for): a screen reader asks for the
// cells it reads rather than walking them; its first row or two show what
// they are.
constexpr int kMostDescendants = 50;
// The deepest object asked about: no window of the program nests deeper.
constexpr int kDeepest = 64;

struct SCalls {
    int (*init)();
    void (*setTimeout)(int, int);
    Object (*getDesktop)(int);
    int (*childCount)(Object, SGError**);
    Object (*childAt)(Object, int, SGError**);
    unsigned (*processId)(Object, SGError**);
    char* (*name)(Object, SGError**);
    char* (*roleName)(Object, SGError**);
    char* (*description)(Object, SGError**);
    Object (*stateSet)(Object);
    int (*contains)(Object, int);
    int (*indexInParent)(Object, SGError**);
    void* (*attributes)(Object, SGError**);
    void* (*relations)(Object, SGError**);
    void* (*interfaces)(Object);
    void (*unref)(void*);
    void (*free)(void*);
    void (*errorFree)(SGError*);
};

template <typename F>
bool Load(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function) std::fprintf(stderr, "accessible_walk: %s not found in libatspi\n", name);
    return function != nullptr;
}

bool LoadCalls(SCalls& c)
{
    void* library = dlopen("libatspi.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        std::fprintf(stderr, "accessible_walk: libatspi.so.0 cannot be loaded: %s\n", dlerror());
        return false;
    }
    return Load(library, "atspi_init", c.init) &&
           Load(library, "atspi_set_timeout", c.setTimeout) &&
           Load(library, "atspi_get_desktop", c.getDesktop) &&
           Load(library, "atspi_accessible_get_child_count", c.childCount) &&
           Load(library, "atspi_accessible_get_child_at_index", c.childAt) &&
           Load(library, "atspi_accessible_get_process_id", c.processId) &&
           Load(library, "atspi_accessible_get_name", c.name) &&
           Load(library, "atspi_accessible_get_role_name", c.roleName) &&
           Load(library, "atspi_accessible_get_description", c.description) &&
           Load(library, "atspi_accessible_get_state_set", c.stateSet) &&
           Load(library, "atspi_state_set_contains", c.contains) &&
           Load(library, "atspi_accessible_get_index_in_parent", c.indexInParent) &&
           Load(library, "atspi_accessible_get_attributes", c.attributes) &&
           Load(library, "atspi_accessible_get_relation_set", c.relations) &&
           Load(library, "atspi_accessible_get_interfaces", c.interfaces) &&
           Load(library, "g_object_unref", c.unref) && Load(library, "g_free", c.free) &&
           Load(library, "g_error_free", c.errorFree);
}

class CWalker {
public:
    CWalker(const SCalls& calls, std::FILE* out) : c(calls), out(out) {}

    // A text answer, freed; empty when the object gave none.
    std::string Text(char* (*ask)(Object, SGError**), Object object)
    {
        SGError* error = nullptr;
        char* text = ask(object, &error);
        if (error) c.errorFree(error);
        std::string result = text ? text : "";
        if (text) c.free(text);
        for (char& ch : result)
            if (ch == '\t' || ch == '\n') ch = ' ';
        return result;
    }

    void Walk(Object object, int depth)
    {
        ++asked;
        const std::string role = Text(c.roleName, object);
        const std::string name = Text(c.name, object);
        const std::string description = Text(c.description, object);
        std::string states;
        bool managesDescendants = false;
        if (Object set = c.stateSet(object)) {
            managesDescendants = c.contains(set, kStateManagesDescendants) != 0;
            const struct {
                int state;
                const char* word;
            } named[] = {{kStateFocused, "focused"},
                         {kStateFocusable, "focusable"},
                         {kStateShowing, "showing"},
                         {kStateEnabled, "enabled"},
                         {kStateIsDefault, "default"}};
            for (const auto& n : named)
                if (c.contains(set, n.state))
                    states += std::string(states.empty() ? "" : " ") + n.word;
            c.unref(set);
        }
        SGError* error = nullptr;
        (void)c.indexInParent(object, &error);
        if (error) c.errorFree(error), error = nullptr;
        (void)c.attributes(object, &error);
        if (error) c.errorFree(error), error = nullptr;
        (void)c.relations(object, &error);
        if (error) c.errorFree(error), error = nullptr;
        (void)c.interfaces(object);
        std::fprintf(out, "%d\t%s\t%s\t%s\t%s\n", depth, role.c_str(), name.c_str(), states.c_str(),
                     description.c_str());
        if (depth >= kDeepest) return;
        int count = c.childCount(object, &error);
        if (error) c.errorFree(error), error = nullptr;
        if (count > kMostChildren) count = kMostChildren;
        if (managesDescendants && count > kMostDescendants) count = kMostDescendants;
        for (int k = 0; k < count; ++k) {
            Object child = c.childAt(object, k, &error);
            if (error) c.errorFree(error), error = nullptr;
            if (!child) continue;
            Walk(child, depth + 1);
            c.unref(child);
        }
    }

    long asked = 0;

private:
    const SCalls& c;
    std::FILE* out;
};

// The application of the process on the bus; null when there is none.
Object FindApplication(const SCalls& c, unsigned pid)
{
    Object desktop = c.getDesktop(0);
    if (!desktop) return nullptr;
    SGError* error = nullptr;
    const int count = c.childCount(desktop, &error);
    if (error) c.errorFree(error), error = nullptr;
    for (int k = 0; k < count; ++k) {
        Object application = c.childAt(desktop, k, &error);
        if (error) c.errorFree(error), error = nullptr;
        if (!application) continue;
        const unsigned id = c.processId(application, &error);
        if (error) c.errorFree(error), error = nullptr;
        if (id == pid) return application;
        c.unref(application);
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: accessible_walk PID OUTPUT [SECONDS]\n");
        return 1;
    }
    const unsigned pid = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    SCalls calls{};
    if (!LoadCalls(calls)) return 1;
    if (calls.init() < 0) {
        std::fprintf(stderr, "accessible_walk: the accessibility bus cannot be reached\n");
        return 1;
    }
    // A program busy with its own windows answers a little late.
    calls.setTimeout(seconds * 1000, seconds * 1000);
    Object application = nullptr;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!(application = FindApplication(calls, pid)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!application) {
        std::fprintf(stderr, "accessible_walk: no application of process %u on the bus\n", pid);
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "accessible_walk: %s cannot be written\n", argv[2]);
        return 1;
    }
    // Line by line: a walk cut short still shows how far it came.
    std::setvbuf(out, nullptr, _IOLBF, 0);
    CWalker walker(calls, out);
    walker.Walk(application, 0);
    std::fclose(out);
    calls.unref(application);
    return walker.asked > 0 ? 0 : 1;
}
