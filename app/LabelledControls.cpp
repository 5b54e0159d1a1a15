#include "app/LabelledControls.h"

#include "app/ReachableToolBar.h"
#include "app/ToolkitSymbols.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The toolkit's calls that set what the bus says of a widget (GTK only).
struct SAccessibleCalls : ToolkitSymbols::SCallTable {
    void* (*accessible)(void*) = Sym("gtk_widget_get_accessible");
    void (*setDescription)(void*, const char*) = Sym("atk_object_set_description");
    const char* (*getDescription)(void*) = Sym("atk_object_get_description");
    void (*setRole)(void*, int) = Sym("atk_object_set_role");
    void* (*windowFocus)(void*) = Sym("gtk_window_get_focus");
    void (*addWeakPointer)(void*, void**) = Sym("g_object_add_weak_pointer");
    void (*removeWeakPointer)(void*, void**) = Sym("g_object_remove_weak_pointer");
    unsigned long (*connect)(void*, const char*, void*, void*, void*,
                             int) = Sym("g_signal_connect_data");
    void (*disconnect)(void*, unsigned long) = Sym("g_signal_handler_disconnect");
    void (*freezeNotify)(void*) = Sym("g_object_freeze_notify");
    void (*notify)(void*, const char*) = Sym("g_object_notify");
    void (*thawNotify)(void*) = Sym("g_object_thaw_notify");
};

const SAccessibleCalls& AccessibleCalls()
{
    static const SAccessibleCalls calls;
    return calls;
}

// The accessible object of a toolkit widget; null where there is none.
void* AccessibleOf(void* widget)
{
    return widget && AccessibleCalls().accessible ? AccessibleCalls().accessible(widget) : nullptr;
}

// A control with no text a screen reader could read: named by its label.
bool NamedByLabel(const wxWindow* window)
{
    if (const auto* box = dynamic_cast<const wxCheckBox*>(window))
        return LabelAsRead(box->GetLabel()).empty();
    return dynamic_cast<const wxTextCtrl*>(window) || dynamic_cast<const wxComboBox*>(window) ||
           dynamic_cast<const wxChoice*>(window) || dynamic_cast<const wxSpinButton*>(window) ||
           dynamic_cast<const wxSpinCtrl*>(window) ||
           dynamic_cast<const wxSpinCtrlDouble*>(window) ||
           dynamic_cast<const wxListBox*>(window) || dynamic_cast<const wxListCtrl*>(window);
}

// The windows of a window in the order its sizers lay them out (each
// followed by its own), then those no sizer holds, in order of making.
class CLayoutOrder {
public:
    std::vector<wxWindow*> windows;

    void Children(wxWindow* window)
    {
        if (wxSizer* sizer = window->GetSizer()) Items(sizer);
        for (wxWindow* child : window->GetChildren()) Add(child);
    }

private:
    std::set<wxWindow*> seen;

    void Items(wxSizer* sizer)
    {
        for (wxSizerItem* item : sizer->GetChildren()) {
            if (item->IsWindow())
                Add(item->GetWindow());
            else if (item->IsSizer())
                Items(item->GetSizer());
        }
    }

    void Add(wxWindow* window)
    {
        if (!window || window->IsTopLevel() || !seen.insert(window).second) return;
        windows.push_back(window);
        // A control's own parts (a list's rows and header) are no labels.
        if (!NamedByLabel(window)) Children(window);
    }
};

// A control and its label (either first); a headed control (see the
// header) has its group's heading too, and maybe words for a label.
struct SLabelled {
    wxWeakRef<wxWindow> control;
    wxWeakRef<wxWindow> label;
    wxWeakRef<wxWindow> heading;
    wxString words;
};

// Pairs each control with its label, in layout order (see the header).
class CPairing {
public:
    std::vector<SLabelled> pairs;

    void Take(wxWindow* window)
    {
        if (dynamic_cast<wxStaticText*>(window)) {
            // A spacer, a text without words, labels nothing.
            if (LabelAsRead(window->GetLabel()).empty()) return;
            if (waitingBox) Pair(waitingBox, window);
            waitingBox = nullptr;
            label = window;
        } else if (dynamic_cast<wxStaticLine*>(window) || dynamic_cast<wxStaticBox*>(window)) {
            FlushBox();
            label = nullptr;
        } else if (NamedByLabel(window) && dynamic_cast<wxCheckBox*>(window)) {
            FlushBox();
            waitingBox = window;
        } else if (NamedByLabel(window)) {
            FlushBox();
            Pair(window, label);
            // The label is this control's: one after it has none of its own.
            label = nullptr;
        } else if (dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window)) {
            // A choice carries its own caption, which heads what follows it
            // (the path field below "Save deleted Song(s) into a SET folder").
            FlushBox();
            label = window;
        }
    }

    void Finish() { FlushBox(); }

private:
    wxWindow* label = nullptr;
    wxWindow* waitingBox = nullptr;

    void Pair(wxWindow* control, wxWindow* by)
    {
        if (control && by) pairs.push_back({control, by, nullptr, wxString()});
    }
    void FlushBox()
    {
        Pair(waitingBox, label);
        waitingBox = nullptr;
    }
};

// The bus's widgets of a control: its own and the one taking the keyboard.
std::vector<void*> BusWidgets(wxWindow* control)
{
    std::vector<void*> widgets;
    const auto add = [&](void* widget) {
        if (widget && std::find(widgets.begin(), widgets.end(), widget) == widgets.end())
            widgets.push_back(widget);
    };
    const auto addWindow = [&add](wxWindow* window) {
        add(window->GetHandle());
#ifdef __WXGTK__
        add(window->GetConnectWidget());
#endif
    };
    addWindow(control);
    // A list drawn by wxWidgets holds the keyboard in a window of its own.
    if (dynamic_cast<wxListCtrl*>(control))
        for (wxWindow* part : control->GetChildren())
            if (part->AcceptsFocus()) addWindow(part);
    return widgets;
}

// Names the control by its label (and heading) as they read now.
void NameByLabel(const SLabelled& pair)
{
    if (!pair.control || pair.control->IsBeingDeleted()) return;
    wxString name = pair.words;
    if (name.empty() && pair.label) name = LabelAsRead(pair.label->GetLabel());
    const wxString heading = pair.heading ? LabelAsRead(pair.heading->GetLabel()) : wxString();
    if (name.empty()) return;
    if (!heading.empty()) name = heading + wxS(" ") + name;
    NameControlOnTheBus(pair.control, name);
}

}  // namespace

wxString LabelAsRead(const wxString& label)
{
    wxString text = wxStripMenuCodes(label, wxStrip_Mnemonics);
    text.Trim(true).Trim(false);
    if (text.EndsWith(wxS(":"))) text.RemoveLast().Trim(true);
    return text;
}

void NameControlOnTheBus(wxWindow* control, const wxString& name)
{
    if (!control) return;
    // Only a change is told: the bus announces every new name.
    for (void* widget : BusWidgets(control))
        if (AccessibleName(widget) != name) SetAccessibleName(widget, name);
}

void NameControlsByTheirLabels(wxWindow* window, const std::vector<SHeadedControl>& headed)
{
    if (!window) return;
    CLayoutOrder order;
    order.Children(window);
    CPairing pairing;
    for (wxWindow* each : order.windows) pairing.Take(each);
    pairing.Finish();
    auto pairs = std::make_shared<std::vector<SLabelled>>(std::move(pairing.pairs));
    for (const SHeadedControl& each : headed) {
        if (!each.control) continue;
        auto pair = std::find_if(pairs->begin(), pairs->end(),
                                 [&](const SLabelled& p) { return p.control == each.control; });
        if (pair == pairs->end())
            pair = pairs->insert(pairs->end(), {each.control, nullptr, nullptr, wxString()});
        pair->heading = const_cast<wxWindow*>(each.heading);
        pair->words = each.words;
    }
    for (const SLabelled& pair : *pairs) {
        NameByLabel(pair);
        // Named again as it takes the focus: its label may have changed.
        pair.control->Bind(wxEVT_SET_FOCUS, [pair](wxFocusEvent& event) {
            event.Skip();
            NameByLabel(pair);
        });
    }
    window->Bind(wxEVT_SHOW, [pairs](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) return;
        for (const SLabelled& pair : *pairs) NameByLabel(pair);
    });
}

void NameButtonByRow(wxWindow* button, const std::vector<const wxWindow*>& rowLabels)
{
    if (!button) return;
    wxString row;
    for (const wxWindow* label : rowLabels) {
        const wxString text = label ? LabelAsRead(label->GetLabel()) : wxString();
        if (text.empty()) continue;
        if (!row.empty()) row += wxS(" ");
        row += text;
    }
    // The caption without the dots that say a dialog follows ("Font...").
    wxString what = LabelAsRead(button->GetLabel());
    while (what.EndsWith(wxS("."))) what.RemoveLast();
    what.Trim(true);
    if (row.empty() || what.empty()) {
        NameControlOnTheBus(button, LabelAsRead(button->GetLabel()));
        return;
    }
    const wxString verb = wxS("Change");
    wxString name = verb + wxS(" the ") + row;
    if (what != verb) name += wxS(" ") + what.Lower();
    NameControlOnTheBus(button, name);
}

void SetAccessibleDescription(void* widget, const wxString& description)
{
    const SAccessibleCalls& c = AccessibleCalls();
    void* accessible = AccessibleOf(widget);
    if (!accessible || !c.setDescription || !c.freezeNotify || !c.notify || !c.thawNotify) return;
    // ATK tells no change of an object's first description (it has none of
    // its own until then, whatever its tool tip says): each is told, once.
    c.freezeNotify(accessible);
    c.setDescription(accessible, description.utf8_str());
    c.notify(accessible, "accessible-description");
    c.thawNotify(accessible);
}

void DescribeControlOnTheBus(wxWindow* control, const wxString& description)
{
    if (control)
        for (void* widget : BusWidgets(control)) SetAccessibleDescription(widget, description);
}

wxString AccessibleDescription(void* widget)
{
    const SAccessibleCalls& c = AccessibleCalls();
    void* accessible = AccessibleOf(widget);
    const char* text = accessible && c.getDescription ? c.getDescription(accessible) : nullptr;
    return text ? wxString::FromUTF8(text) : wxString();
}

void SetAccessibleRole(void* widget, EAccessibleRole role)
{
    if (void* accessible = AccessibleOf(widget); accessible && AccessibleCalls().setRole)
        AccessibleCalls().setRole(accessible, static_cast<int>(role));
}

CFocusAnnouncer::~CFocusAnnouncer()
{
    StopWaiting();
    Hold(widget, nullptr);
}

void CFocusAnnouncer::Hold(void*& held, void* object)
{
    const SAccessibleCalls& c = AccessibleCalls();
    if (held && c.removeWeakPointer) c.removeWeakPointer(held, &held);
    held = object;
    if (held && c.addWeakPointer) c.addWeakPointer(held, &held);
}

void CFocusAnnouncer::StopWaiting()
{
    const SAccessibleCalls& c = AccessibleCalls();
    if (waiting && waitHandler && c.disconnect) c.disconnect(waiting, waitHandler);
    waitHandler = 0;
    Hold(waiting, nullptr);
}

void CFocusAnnouncer::Say(wxWindow* window, const wxString& words)
{
    Withdraw();
    const SAccessibleCalls& c = AccessibleCalls();
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    void* handle = top ? top->GetHandle() : nullptr;
    if (!handle || !c.windowFocus || !c.addWeakPointer || !c.removeWeakPointer || !c.connect ||
        !c.disconnect)
        return;
    text = words;
    if (void* focused = c.windowFocus(handle)) {
        Put(focused);
        return;
    }
    // After the toolkit's own handling, so that the window names the widget.
    constexpr int kConnectAfter = 1;
    Hold(waiting, handle);
    waitHandler = c.connect(handle, "set-focus", reinterpret_cast<void*>(&OnFocusSet), this,
                            nullptr, kConnectAfter);
}

void CFocusAnnouncer::OnFocusSet(void*, void* focused, void* self)
{
    auto* announcer = static_cast<CFocusAnnouncer*>(self);
    if (!focused) return;
    announcer->StopWaiting();
    announcer->Put(focused);
}

void CFocusAnnouncer::Put(void* focused)
{
    if (!AccessibleOf(focused)) return;
    before = AccessibleDescription(focused);
    Hold(widget, focused);
    SetAccessibleDescription(focused, text);
}

void CFocusAnnouncer::Withdraw()
{
    StopWaiting();
    if (widget) SetAccessibleDescription(widget, before);
    Hold(widget, nullptr);
    before.clear();
    text.clear();
}
