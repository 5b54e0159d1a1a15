// The toolkit's functions (GTK, GDK, ATK, GLib) looked up by name in the
// running program. The window code is built against wxWidgets alone; the
// few calls it makes to the toolkit below are found at run time, so that
// no toolkit header is needed. A call the toolkit lacks is found as null.
#pragma once

#include <dlfcn.h>

namespace ToolkitSymbols {

// Sets function to the function of that name in the running program, or
// to null where there is none; true when it was found.
template <typename F>
bool Find(F& function, const char* name)
{
    function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    return function != nullptr;
}

// A table of calls: a struct derived from this one whose members are
// function pointers, each initialised to Sym("its name"); found is false
// when any of them is missing.
struct SCallTable {
    bool found = true;

    struct SSymbol {
        const char* name;
        bool* found;
        template <typename F>
        operator F*() const
        {
            F* function = nullptr;
            if (!Find(function, name)) *found = false;
            return function;
        }
    };
    SSymbol Sym(const char* name) { return {name, &found}; }
};

}  // namespace ToolkitSymbols
