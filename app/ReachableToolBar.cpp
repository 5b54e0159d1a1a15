#include "app/ReachableToolBar.h"

#include "app/ToolkitSymbols.h"

#include <algorithm>
#include <vector>

#include <wx/toplevel.h>

namespace {

using TypeOf = unsigned long (*)();
using ChildOf = void* (*)(void* widget);
using WidgetFlag = int (*)(void* widget);
using FocusHandler = int (*)(void* toolbar, int direction, void* data);
using SetFocusHandler = void (*)(void* window, void* widget, void* data);
using IdleCall = int (*)(void* data);

// GtkDirectionType: the two directions of Tab.
constexpr int kTabForward = 0;
constexpr int kTabBackward = 1;
// GSignalMatchType: by the signal and by the handler's data.
constexpr int kMatchSignal = 1;
constexpr int kMatchData = 16;
// G_PRIORITY_DEFAULT: the toolkit's own events come no sooner.
constexpr int kPriorityDefault = 0;

// None is used unless every one was found.
struct SToolkit : ToolkitSymbols::SCallTable {
    TypeOf toolbarType = Sym("gtk_toolbar_get_type");
    TypeOf toolButtonType = Sym("gtk_tool_button_get_type");
    TypeOf containerType = Sym("gtk_container_get_type");
    TypeOf widgetType = Sym("gtk_widget_get_type");
    TypeOf toolItemType = Sym("gtk_tool_item_get_type");
    TypeOf toggleButtonType = Sym("gtk_toggle_button_get_type");
    int (*isA)(void* instance, unsigned long type) = Sym("g_type_check_instance_is_a");
    ChildOf binChild = Sym("gtk_bin_get_child");
    ChildOf focusChild = Sym("gtk_container_get_focus_child");
    ChildOf accessible = Sym("gtk_widget_get_accessible");
    ChildOf windowFocus = Sym("gtk_window_get_focus");
    ChildOf parent = Sym("gtk_widget_get_parent");
    void (*forAll)(void* container, void (*callback)(void* widget, void* data),
                   void* data) = Sym("gtk_container_forall");
    int (*itemCount)(void* toolbar) = Sym("gtk_toolbar_get_n_items");
    void* (*nthItem)(void* toolbar, int n) = Sym("gtk_toolbar_get_nth_item");
    int (*itemIndex)(void* toolbar, void* item) = Sym("gtk_toolbar_get_item_index");
    int (*childFocus)(void* widget, int direction) = Sym("gtk_widget_child_focus");
    WidgetFlag mapped = Sym("gtk_widget_get_mapped");
    WidgetFlag sensitive = Sym("gtk_widget_is_sensitive");
    WidgetFlag visible = Sym("gtk_widget_get_visible");
    WidgetFlag inDestruction = Sym("gtk_widget_in_destruction");
    void (*setCanFocus)(void* widget, int value) = Sym("gtk_widget_set_can_focus");
    void (*setName)(void* accessible, const char* name) = Sym("atk_object_set_name");
    const char* (*getName)(void* accessible) = Sym("atk_object_get_name");
    unsigned long (*connect)(void* instance, const char* signal, FocusHandler handler, void* data,
                             void* destroy, int flags) = Sym("g_signal_connect_data");
    unsigned (*lookup)(const char* name, unsigned long type) = Sym("g_signal_lookup");
    unsigned (*disconnectMatched)(void* instance, int mask, unsigned signal, unsigned detail,
                                  void* closure, void* function,
                                  void* data) = Sym("g_signal_handlers_disconnect_matched");
    void* (*ancestor)(void* widget, unsigned long type) = Sym("gtk_widget_get_ancestor");
    void* (*ref)(void* object) = Sym("g_object_ref");
    void (*unref)(void* object) = Sym("g_object_unref");
    void* (*getData)(void* object, const char* key) = Sym("g_object_get_data");
    void (*setData)(void* object, const char* key, void* data) = Sym("g_object_set_data");
    unsigned long (*connectSetFocus)(void* instance, const char* signal, SetFocusHandler handler,
                                     void* data, void* destroy,
                                     int flags) = Sym("g_signal_connect_data");
    unsigned (*addIdle)(int priority, IdleCall function, void* data,
                        void (*destroy)(void*)) = Sym("g_idle_add_full");
};

const SToolkit& Toolkit()
{
    static const SToolkit toolkit;
    return toolkit;
}

// The toolkit's tool bar inside the window's widget (wxWidgets boxes it).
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

// The toolkit's tool bar lets Tab into one tool and then out of the bar:
// here Tab goes on to the next tool that can take the focus, and leaves
// after the last. The arrow keys keep the toolkit's own handling.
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

// Gives the focus to the first of the items that can take it, if any.
bool FocusFirstOf(const std::vector<void*>& items)
{
    const SToolkit& t = Toolkit();
    for (void* item : items)
        if (item && t.mapped(item) && t.sensitive(item) && t.childFocus(item, kTabForward))
            return true;
    return false;
}

// A group's items after the one at index, then before it, nearest first.
std::vector<void*> NearestFirst(const std::vector<void*>& items, size_t index)
{
    std::vector<void*> out;
    for (size_t next = index + 1; next < items.size(); ++next) out.push_back(items[next]);
    for (size_t before = index; before-- > 0;) out.push_back(items[before]);
    return out;
}

// The focus a control lost by going goes near it (KeepFocusInWindow).
void FocusNear(void* window, void* lost)
{
    const SToolkit& t = Toolkit();
    void* item = t.ancestor(lost, t.toolItemType());
    void* toolbar = item ? t.parent(item) : nullptr;
    if (toolbar && t.isA(toolbar, t.toolbarType())) {
        std::vector<void*> tools;
        for (int n = 0; n < t.itemCount(toolbar); ++n) tools.push_back(t.nthItem(toolbar, n));
        const int index = t.itemIndex(toolbar, item);
        if (index >= 0 && FocusFirstOf(NearestFirst(tools, static_cast<size_t>(index)))) return;
    } else {
        // A control's own parts (a combo box's text and arrow) are its first
        // container: the group is found outwards, up to the window.
        for (void *child = lost, *container = t.parent(lost); container && child != window;
             child = container, container = t.parent(container)) {
            std::vector<void*> siblings;
            t.forAll(
                container,
                [](void* sibling, void* data) {
                    static_cast<std::vector<void*>*>(data)->push_back(sibling);
                },
                &siblings);
            const auto at = std::find(siblings.begin(), siblings.end(), child);
            if (at != siblings.end() &&
                FocusFirstOf(NearestFirst(siblings, static_cast<size_t>(at - siblings.begin()))))
                return;
        }
    }
    (void)t.childFocus(window, kTabForward);
}

// A focus lost to a control going, held until the toolkit is done.
struct SLostFocus {
    void* window;
    void* control;
};

constexpr const char* kKeepsFocus = "td-keeps-focus";

int OnFocusLostIdle(void* data)
{
    const SToolkit& t = Toolkit();
    const auto* lost = static_cast<SLostFocus*>(data);
    // Still nowhere, in a shown window, and the control cannot hold it.
    const bool gone = !t.sensitive(lost->control) || !t.visible(lost->control) ||
                      !t.mapped(lost->control) || t.inDestruction(lost->control);
    if (gone && !t.windowFocus(lost->window) && !t.inDestruction(lost->window) &&
        t.mapped(lost->window))
        FocusNear(lost->window, lost->control);
    return 0;
}

void ForgetLostFocus(void* data)
{
    const SToolkit& t = Toolkit();
    auto* lost = static_cast<SLostFocus*>(data);
    t.unref(lost->control);
    t.unref(lost->window);
    delete lost;
}

// The toolkit takes the focus to no widget from a control going; this runs
// before, while the window still names that control.
void OnSetFocus(void* window, void* widget, void*)
{
    const SToolkit& t = Toolkit();
    void* control = t.windowFocus(window);
    if (widget || !control) return;
    auto* lost = new SLostFocus{t.ref(window), t.ref(control)};
    (void)t.addIdle(kPriorityDefault, &OnFocusLostIdle, lost, &ForgetLostFocus);
}

// The calls that tell the bus of a widget's states.
struct SStateCalls : ToolkitSymbols::SCallTable {
    int (*canFocus)(void* widget) = Sym("gtk_widget_get_can_focus");
    void (*notify)(void* accessible, int state, int value) = Sym("atk_object_notify_state_change");
    int (*stateForName)(const char* name) = Sym("atk_state_type_for_name");
    int sensitive = stateForName ? stateForName("sensitive") : 0;
    int enabled = stateForName ? stateForName("enabled") : 0;
};

const SStateCalls& StateCalls()
{
    static const SStateCalls calls;
    return calls;
}

// Tells the bus the states of each widget from this one down taking focus.
void TellStates(void* widget, void*)
{
    const SToolkit& t = Toolkit();
    const SStateCalls& c = StateCalls();
    if (void* accessible = c.canFocus(widget) ? t.accessible(widget) : nullptr) {
        const int usable = t.sensitive(widget) ? 1 : 0;
        c.notify(accessible, c.sensitive, usable);
        c.notify(accessible, c.enabled, usable);
    }
    if (t.isA(widget, t.containerType())) t.forAll(widget, &TellStates, nullptr);
}

// The toolkit's combo box holds the text and a toggle button that drops the
// list down (as Alt+Down in the text does): only the text keeps the focus.
void KeepComboArrowsFromFocus(void* widget, void*)
{
    const SToolkit& t = Toolkit();
    if (t.isA(widget, t.toggleButtonType()))
        t.setCanFocus(widget, 0);
    else if (t.isA(widget, t.containerType()))
        t.forAll(widget, &KeepComboArrowsFromFocus, nullptr);
}

}  // namespace

void TellTheBusWhatCanBeUsed(wxWindow* window)
{
    const SToolkit& t = Toolkit();
    const SStateCalls& c = StateCalls();
    if (!window || !window->GetHandle() || !t.found || !c.found || c.sensitive <= 0 ||
        c.enabled <= 0)
        return;
    TellStates(window->GetHandle(), nullptr);
}

void KeepFocusInWindow(wxWindow* window)
{
    const SToolkit& t = Toolkit();
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    void* handle = top ? top->GetHandle() : nullptr;
    if (!handle || !t.found || t.getData(handle, kKeepsFocus)) return;
    t.setData(handle, kKeepsFocus, handle);
    (void)t.connectSetFocus(handle, "set-focus", &OnSetFocus, nullptr, nullptr, 0);
}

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
    void* toolbar = t.found ? FindToolbar(GetHandle()) : nullptr;
    if (!toolbar || !t.childFocus(toolbar, kTabForward)) wxToolBar::SetFocus();
}

bool CReachableToolBar::Realize()
{
    const bool realized = wxToolBar::Realize();
    const SToolkit& t = Toolkit();
    void* toolbar = t.found ? FindToolbar(GetHandle()) : nullptr;
    if (!toolbar) return realized;
    for (size_t pos = 0; pos < GetToolsCount(); ++pos) {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(pos));
        void* button = tool ? ToolWidget(this, tool->GetId()) : nullptr;
        if (!button) continue;
        // The toolkit's tool buttons take no focus; a click still does not.
        t.setCanFocus(button, 1);
        if (void* accessible = t.accessible(button))
            t.setName(accessible, tool->GetShortHelp().utf8_str());
    }
    if (!focusHandled) {
        focusHandled = true;
        // A tool that greys out while it has the focus hands it on.
        KeepFocusInWindow(this);
        // wxWidgets stops the focus search at a window that takes no focus
        // and has no children, as a tool bar: its handler goes.
        (void)t.disconnectMatched(GetHandle(), kMatchSignal | kMatchData,
                                  t.lookup("focus", t.widgetType()), 0, nullptr, nullptr,
                                  static_cast<wxWindow*>(this));
        (void)t.connect(toolbar, "focus", &OnToolbarFocus, nullptr, nullptr, 0);
    }
    return realized;
}

void CReachableToolBar::DoEnable(bool enable)
{
    wxToolBar::DoEnable(enable);
    // The tools change with the bar, unheard by the bus.
    TellTheBusWhatCanBeUsed(this);
}

void CReachableToolBar::DoEnableTool(wxToolBarToolBase* tool, bool enable)
{
    wxToolBar::DoEnableTool(tool, enable);
    // The toolkit tells the bus of the tool's item, not of its button.
    TellTheBusWhatCanBeUsed(this);
}

void MakeComboOneTabStop(wxWindow* combo)
{
    const SToolkit& t = Toolkit();
    if (!combo || !combo->GetHandle() || !t.found) return;
    if (t.isA(combo->GetHandle(), t.containerType()))
        t.forAll(combo->GetHandle(), &KeepComboArrowsFromFocus, nullptr);
}

void* ToolWidget(wxToolBar* bar, int toolId)
{
    const SToolkit& t = Toolkit();
    if (!bar || !t.found) return nullptr;
    void* toolbar = FindToolbar(bar->GetHandle());
    const int pos = bar->GetToolPos(toolId);
    if (!toolbar || pos == wxNOT_FOUND) return nullptr;
    void* item = t.nthItem(toolbar, pos);
    if (!item || !t.isA(item, t.toolButtonType())) return nullptr;
    return t.binChild(item);
}

wxString AccessibleName(void* widget)
{
    void* accessible = widget && Toolkit().found ? Toolkit().accessible(widget) : nullptr;
    const char* name = accessible ? Toolkit().getName(accessible) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

void SetAccessibleName(void* widget, const wxString& name)
{
    void* accessible = widget && Toolkit().found ? Toolkit().accessible(widget) : nullptr;
    if (accessible) Toolkit().setName(accessible, name.utf8_str());
}
