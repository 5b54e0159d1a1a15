#include "app/DefunctAccessibles.h"

#include "app/ToolkitSymbols.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// The toolkit's calls, found at run time as elsewhere in the window code.
using TypeOf = unsigned long (*)();
using ClassRef = void* (*)(unsigned long type);
using StateSetOf = void* (*)(void* accessible);
using NewStateSet = void* (*)();
using AddState = int (*)(void* set, int state);
using StateForName = int (*)(const char* name);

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

struct SCalls {
    NewStateSet newStateSet = nullptr;
    AddState addState = nullptr;
    int defunct = 0;
};
SCalls calls;
StateSetOf originals[kClassCount] = {};

// The class's own answer; a set holding "defunct" where it gives none.
template <std::size_t N>
void* RefStateSet(void* accessible)
{
    void* set = originals[N] ? originals[N](accessible) : nullptr;
    if (set) return set;
    set = calls.newStateSet();
    if (set) (void)calls.addState(set, calls.defunct);
    return set;
}

template <std::size_t... N>
constexpr auto MakeWrappers(std::index_sequence<N...>)
{
    return std::array<StateSetOf, sizeof...(N)>{&RefStateSet<N>...};
}

using ToolkitSymbols::Find;

void Install()
{
    ClassRef classRef = nullptr;
    StateForName stateForName = nullptr;
    if (!Find(classRef, "g_type_class_ref") || !Find(stateForName, "atk_state_type_for_name") ||
        !Find(calls.newStateSet, "atk_state_set_new") ||
        !Find(calls.addState, "atk_state_set_add_state"))
        return;
    calls.defunct = stateForName("defunct");
    if (calls.defunct <= 0) return;
    static constexpr auto wrappers = MakeWrappers(std::make_index_sequence<kClassCount>{});
    for (std::size_t k = 0; k < kClassCount; ++k) {
        TypeOf typeOf = nullptr;
        if (!Find(typeOf, kClassTypes[k])) continue;
        // Kept for the life of the process, as the toolkit keeps its own
        // classes.
        char* objectClass = static_cast<char*>(classRef(typeOf()));
        if (!objectClass) continue;
        auto* slot = reinterpret_cast<StateSetOf*>(objectClass + kRefStateSetSlot);
        if (!*slot || *slot == wrappers[k]) continue;
        originals[k] = *slot;
        *slot = wrappers[k];
    }
}

}  // namespace

void KeepDefunctAccessiblesAnswering()
{
    static const bool installed = (Install(), true);
    (void)installed;
}
