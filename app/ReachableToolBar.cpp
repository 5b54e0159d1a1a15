#include "app/ReachableToolBar.h"

#include <dlfcn.h>

namespace {

// The toolkit's calls, found at run time as elsewhere in the window code:
// the library is loaded with wxWidgets, and its headers are not needed for
// these few calls.
using TypeOf = unsigned long (*)();
using IsA = int (*)(void* instance, unsigned long type);
using ChildOf = void* (*)(void* widget);
using ForAll = void (*)(void* container, void (*callback)(void* widget, void* data), void* data);
using ItemCount = int (*)(void* toolbar);
using NthItem = void* (*)(void* toolbar, int n);
using ItemIndex = int (*)(void* toolbar, void* item);
using ChildFocus = int (*)(void* widget, int direction);
using WidgetFlag = int (*)(void* widget);
using SetFlag = void (*)(void* widget, int value);
using SetName = void (*)(void* accessible, const char* name);
using GetName = const char* (*)(void* accessible);
using FocusHandler = int (*)(void* toolbar, int direction, void* data);
using Connect = unsigned long (*)(void* instance, const char* signal, FocusHandler handler,
                                  void* data, void* destroy, int flags);
using Lookup = unsigned (*)(const char* name, unsigned long type);
using DisconnectMatched = unsigned (*)(void* instance, int mask, unsigned signal, unsigned detail,
                                       void* closure, void* function, void* data);

// GtkDirectionType: the two directions of Tab.
constexpr int kTabForward = 0;
constexpr int kTabBackward = 1;
// GSignalMatchType: by the signal and by the handler's data.
constexpr int kMatchSignal = 1;
constexpr int kMatchData = 16;

struct SToolkit {
    TypeOf toolbarType = nullptr;
    TypeOf toolButtonType = nullptr;
    TypeOf containerType = nullptr;
    IsA isA = nullptr;
    ChildOf binChild = nullptr;
    ForAll forAll = nullptr;
    ItemCount itemCount = nullptr;
    NthItem nthItem = nullptr;
    ItemIndex itemIndex = nullptr;
    ChildOf focusChild = nullptr;
    ChildFocus childFocus = nullptr;
    WidgetFlag mapped = nullptr;
    SetFlag setCanFocus = nullptr;
    ChildOf accessible = nullptr;
    SetName setName = nullptr;
    GetName getName = nullptr;
    Connect connect = nullptr;
    TypeOf widgetType = nullptr;
    Lookup lookup = nullptr;
    DisconnectMatched disconnectMatched = nullptr;

    bool Complete() const
    {
        return toolbarType && toolButtonType && containerType && isA && binChild && forAll &&
               itemCount && nthItem && itemIndex && focusChild && childFocus && mapped &&
               setCanFocus && accessible && setName && getName && connect && widgetType && lookup &&
               disconnectMatched;
    }
};

template <typename F>
void Find(F& function, const char* name)
{
    function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

const SToolkit& Toolkit()
{
    static const SToolkit toolkit = [] {
        SToolkit t;
        Find(t.toolbarType, "gtk_toolbar_get_type");
        Find(t.toolButtonType, "gtk_tool_button_get_type");
        Find(t.containerType, "gtk_container_get_type");
        Find(t.isA, "g_type_check_instance_is_a");
        Find(t.binChild, "gtk_bin_get_child");
        Find(t.forAll, "gtk_container_forall");
        Find(t.itemCount, "gtk_toolbar_get_n_items");
        Find(t.nthItem, "gtk_toolbar_get_nth_item");
        Find(t.itemIndex, "gtk_toolbar_get_item_index");
        Find(t.focusChild, "gtk_container_get_focus_child");
        Find(t.childFocus, "gtk_widget_child_focus");
        Find(t.mapped, "gtk_widget_get_mapped");
        Find(t.setCanFocus, "gtk_widget_set_can_focus");
        Find(t.accessible, "gtk_widget_get_accessible");
        Find(t.setName, "atk_object_set_name");
        Find(t.getName, "atk_object_get_name");
        Find(t.connect, "g_signal_connect_data");
        Find(t.widgetType, "gtk_widget_get_type");
        Find(t.lookup, "g_signal_lookup");
        Find(t.disconnectMatched, "g_signal_handlers_disconnect_matched");
        return t;
    }();
    return toolkit;
}

// The toolkit's tool bar inside the window's widget (wxWidgets puts it in
// a box of its own); null when there is none.
void* FindToolbar(void* widget)
{
    const SToolkit& t = Toolkit();
    if (!widget) return nullptr;
    if (t.isA(widget, t.toolbarType())) return widget;
    if (!t.isA(widget, t.containerType())) return nullptr;
    void* found = nullptr;
    t.forAll(
        widget,
        [](void* child, void* data) {
            void*& first = *static_cast<void**>(data);
            if (!first) first = FindToolbar(child);
        },
        &found);
    return found;
}

// The toolkit's tool bar lets Tab into one of its tools and then out of
// the bar: here Tab goes on to the next tool that can take the focus, and
// leaves the bar after the last one. The arrow keys keep the toolkit's own
// handling.
int OnToolbarFocus(void* toolbar, int direction, void*)
{
    if (direction != kTabForward && direction != kTabBackward) return 0;
    const SToolkit& t = Toolkit();
    const int count = t.itemCount(toolbar);
    const int step = direction == kTabForward ? 1 : -1;
    void* focused = t.focusChild(toolbar);
    int index = focused ? t.itemIndex(toolbar, focused) + step : (step > 0 ? 0 : count - 1);
    for (; index >= 0 && index < count; index += step) {
        void* item = t.nthItem(toolbar, index);
        if (item && t.mapped(item) && t.childFocus(item, direction)) return 1;
    }
    // No further tool: the toolkit's own handling lets the focus leave.
    return 0;
}

}  // namespace

bool CReachableToolBar::AcceptsFocusFromKeyboard() const
{
    for (size_t pos = 0; pos < GetToolsCount(); ++pos) {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(pos));
        if (tool && tool->IsButton() && tool->IsEnabled()) return true;
    }
    return false;
}

void CReachableToolBar::SetFocus()
{
    // The bar's own widget takes no focus: its first tool that can does.
    const SToolkit& t = Toolkit();
    void* toolbar = t.Complete() ? FindToolbar(GetHandle()) : nullptr;
    if (!toolbar || !t.childFocus(toolbar, kTabForward)) wxToolBar::SetFocus();
}

bool CReachableToolBar::Realize()
{
    const bool realized = wxToolBar::Realize();
    const SToolkit& t = Toolkit();
    void* toolbar = t.Complete() ? FindToolbar(GetHandle()) : nullptr;
    if (!toolbar) return realized;
    for (size_t pos = 0; pos < GetToolsCount(); ++pos) {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(pos));
        void* button = tool ? ToolWidget(this, tool->GetId()) : nullptr;
        if (!button) continue;
        // The toolkit's tool buttons keep away from the focus; a click on
        // one still does not take it (the toolkit's focus on click stays
        // off).
        t.setCanFocus(button, 1);
        if (void* accessible = t.accessible(button))
            t.setName(accessible, tool->GetShortHelp().utf8_str());
    }
    if (!focusHandled) {
        focusHandled = true;
        // wxWidgets stops the toolkit's focus search at the outer widget of
        // a window that takes no focus itself and has no child windows, as
        // a tool bar is: that handler goes, so that the search reaches the
        // tools.
        (void)t.disconnectMatched(GetHandle(), kMatchSignal | kMatchData,
                                  t.lookup("focus", t.widgetType()), 0, nullptr, nullptr,
                                  static_cast<wxWindow*>(this));
        (void)t.connect(toolbar, "focus", &OnToolbarFocus, nullptr, nullptr, 0);
    }
    return realized;
}

void* ToolWidget(wxToolBar* bar, int toolId)
{
    const SToolkit& t = Toolkit();
    if (!bar || !t.Complete()) return nullptr;
    void* toolbar = FindToolbar(bar->GetHandle());
    const int pos = bar->GetToolPos(toolId);
    if (!toolbar || pos == wxNOT_FOUND) return nullptr;
    void* item = t.nthItem(toolbar, pos);
    if (!item || !t.isA(item, t.toolButtonType())) return nullptr;
    return t.binChild(item);
}

wxString AccessibleName(void* widget)
{
    const SToolkit& t = Toolkit();
    void* accessible = widget && t.Complete() ? t.accessible(widget) : nullptr;
    const char* name = accessible ? t.getName(accessible) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

void SetAccessibleName(void* widget, const wxString& name)
{
    const SToolkit& t = Toolkit();
    void* accessible = widget && t.Complete() ? t.accessible(widget) : nullptr;
    if (accessible) t.setName(accessible, name.utf8_str());
}
