#include "app/DefunctAccessibles.h"

#include "app/ToolkitSymbols.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

using StateSetOf = void* (*)(void* accessible);

// The place of ref_state_set in ATK's AtkObjectClass: after GObjectClass
// (136 bytes on a 64-bit system) and ten other methods. Both structures
// are part of the libraries' stable interface.
constexpr std::size_t kObjectClassSize = 136;
constexpr std::size_t kRefStateSetSlot = kObjectClassSize + 10 * sizeof(void*);

// The accessible classes of GTK 3 whose ref_state_set gives no state set
// once their widget is gone. Each wraps its own method, so that a class that
// calls its parent's method reaches the parent's wrapper.
constexpr const char* kClassTypes[] = {
    "gtk_button_accessible_get_type",          "gtk_toggle_button_accessible_get_type",
    "gtk_radio_button_accessible_get_type",    "gtk_link_button_accessible_get_type",
    "gtk_menu_button_accessible_get_type",     "gtk_scale_button_accessible_get_type",
    "gtk_lock_button_accessible_get_type",     "gtk_label_accessible_get_type",
    "gtk_entry_accessible_get_type",           "gtk_spin_button_accessible_get_type",
    "gtk_check_menu_item_accessible_get_type", "gtk_radio_menu_item_accessible_get_type",
    "gtk_window_accessible_get_type",          "gtk_expander_accessible_get_type",
};
constexpr std::size_t kClassCount = sizeof kClassTypes / sizeof kClassTypes[0];

struct SCalls : ToolkitSymbols::SCallTable {
    void* (*classRef)(unsigned long type) = Sym("g_type_class_ref");
    int (*stateForName)(const char* name) = Sym("atk_state_type_for_name");
    void* (*newStateSet)() = Sym("atk_state_set_new");
    int (*addState)(void* set, int state) = Sym("atk_state_set_add_state");
    int defunct = found ? stateForName("defunct") : 0;
};
const SCalls& Calls()
{
    static const SCalls calls;
    return calls;
}
StateSetOf originals[kClassCount] = {};

// The class's own answer; a set holding "defunct" where it gives none.
template <std::size_t N>
void* RefStateSet(void* accessible)
{
    void* set = originals[N] ? originals[N](accessible) : nullptr;
    if (set) return set;
    set = Calls().newStateSet();
    if (set) (void)Calls().addState(set, Calls().defunct);
    return set;
}

template <std::size_t... N>
constexpr auto MakeWrappers(std::index_sequence<N...>)
{
    return std::array<StateSetOf, sizeof...(N)>{&RefStateSet<N>...};
}

}  // namespace

void KeepDefunctAccessiblesAnswering()
{
    static bool installed = false;
    const SCalls& c = Calls();
    if (installed || c.defunct <= 0) return;
    installed = true;
    static constexpr auto wrappers = MakeWrappers(std::make_index_sequence<kClassCount>{});
    for (std::size_t k = 0; k < kClassCount; ++k) {
        unsigned long (*typeOf)() = nullptr;
        if (!ToolkitSymbols::Find(typeOf, kClassTypes[k])) continue;
        // Kept for the life of the process, as the toolkit keeps its own
        // classes.
        char* objectClass = static_cast<char*>(c.classRef(typeOf()));
        if (!objectClass) continue;
        auto* slot = reinterpret_cast<StateSetOf*>(objectClass + kRefStateSetSlot);
        if (!*slot || *slot == wrappers[k]) continue;
        originals[k] = *slot;
        *slot = wrappers[k];
    }
}
