#include "app/ScrolledRows.h"

#include <algorithm>
#include <initializer_list>

#include "app/ToolkitSymbols.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

const char* const kRowsWindowName = "rows";

namespace {

// Lines scrolled by one step of the mouse wheel or the scroll bar's arrows.
constexpr int kScrollStep = 10;
// A cut rows window still shows this much of its rows.
constexpr int kLeastRowsHeight = 60;
constexpr int kLeastRowsWidth = 120;

// On a scaled screen the toolkit rounds the window manager's borders down
// to whole pixels of its own: a frame may be a pixel larger each way.
int FrameRounding(const wxWindow* window) { return window->GetContentScaleFactor() > 1 ? 1 : 0; }

// The window's place in the rows' panel (whose coordinates are the rows'
// virtual ones); false when it does not lie in the panel.
bool PlaceInRows(const wxScrolledWindow* rows, const wxWindow* window, wxRect& place)
{
    place = wxRect(wxPoint(0, 0), window->GetSize());
    const wxWindow* inner = window;
    for (; inner && inner->GetParent() != rows; inner = inner->GetParent()) {
        if (inner->IsTopLevel()) return false;
        place.Offset(inner->GetPosition());
    }
    return inner && inner != window;
}

// The first scroll unit that shows the span [begin, end) in a view of that
// length starting at unit start: the span's start when it is longer than
// the view, else the least move that shows it whole; -1 for no move.
int UnitToShow(int unit, int start, int view, int begin, int end)
{
    if (unit <= 0) return -1;
    const int viewBegin = start * unit;
    if (begin < viewBegin || (end - begin > view && begin > viewBegin)) return begin / unit;
    if (end - begin <= view && end > viewBegin + view) return (end - view + unit - 1) / unit;
    return -1;
}

// Whether a control turns the wheel into a change of its value.
bool TakesWheelAsValue(const wxWindow* window)
{
    // By run-time class alone: a cast would first name it as that kind.
    for (const wxClassInfo* kind :
         {wxCLASSINFO(wxComboBox), wxCLASSINFO(wxChoice), wxCLASSINFO(wxSpinCtrl),
          wxCLASSINFO(wxSpinCtrlDouble), wxCLASSINFO(wxSpinButton), wxCLASSINFO(wxSlider)})
        if (window->IsKindOf(kind)) return true;
    return false;
}

bool HoldsFocus(const wxWindow* window)
{
    const wxWindow* focus = wxWindow::FindFocus();
    for (; focus; focus = focus->GetParent())
        if (focus == window) return true;
    return false;
}

using ScrollHandler = int (*)(void* widget, void* event, void* control);
using SetFocusHandler = void (*)(void* window, void* widget, void* rows);
struct SRowsCalls : ToolkitSymbols::SCallTable {
    int (*send)(void* widget, void* event) = Sym("gtk_widget_event");
    unsigned long (*connectScroll)(void* instance, const char* signal, ScrollHandler handler,
                                   void* data, void* destroy,
                                   int flags) = Sym("g_signal_connect_data");
    unsigned long (*connectFocus)(void* instance, const char* signal, SetFocusHandler handler,
                                  void* data, void* destroy,
                                  int flags) = Sym("g_signal_connect_data");
    void (*disconnect)(void* instance, unsigned long id) = Sym("g_signal_handler_disconnect");
    int (*isAncestor)(void* widget, void* ancestor) = Sym("gtk_widget_is_ancestor");
};

const SRowsCalls& RowsCalls()
{
    static const SRowsCalls calls;
    return calls;
}

// The wheel over a control, taken before the control's own handling:
// without the focus, the control never sees it and the rows scroll.
int OnControlScroll(void*, void* event, void* data)
{
    auto* control = static_cast<wxWindow*>(data);
    if (HoldsFocus(control)) return 0;
    wxWindow* rows = control->GetParent();
    while (rows && rows->GetName() != kRowsWindowName) rows = rows->GetParent();
    if (rows && rows->GetHandle() && RowsCalls().send)
        (void)RowsCalls().send(rows->GetHandle(), event);
    return 1;
}

void BindWheel(wxWindow* parent)
{
    const SRowsCalls& c = RowsCalls();
    if (!c.connectScroll || !c.send) return;
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (TakesWheelAsValue(child) && child->GetHandle())
            (void)c.connectScroll(child->GetHandle(), "scroll-event", &OnControlScroll, child,
                                  nullptr, 0);
        BindWheel(child);
    }
}

// "set-focus" tells of each move of the focus, also to a control's parts
// that are no window (a drop-down's arrow): the control is scrolled to.
constexpr int kConnectAfter = 1;  // G_CONNECT_AFTER: once the focus has moved

// The innermost window under parent whose widget is or holds the widget.
wxWindow* OwnerOf(wxWindow* parent, void* widget)
{
    for (wxWindow* child : parent->GetChildren()) {
        void* handle = child->GetHandle();
        if (child->IsTopLevel() || !handle) continue;
        if (handle != widget && !RowsCalls().isAncestor(widget, handle)) continue;
        wxWindow* inner = OwnerOf(child, widget);
        return inner ? inner : child;
    }
    return nullptr;
}

void OnSetFocus(void*, void* widget, void* data)
{
    auto* rows = static_cast<wxScrolledWindow*>(data);
    if (!widget) return;
    if (wxWindow* control = OwnerOf(rows, widget)) ScrollRowsToWindow(rows, control);
}

void FollowFocus(wxScrolledWindow* rows)
{
    const SRowsCalls& c = RowsCalls();
    wxWindow* top = wxGetTopLevelParent(rows);
    void* window = top ? top->GetHandle() : nullptr;
    if (!c.connectFocus || !c.disconnect || !c.isAncestor || !window) return;
    const unsigned long id =
        c.connectFocus(window, "set-focus", &OnSetFocus, rows, nullptr, kConnectAfter);
    // The rows go before the window that holds them.
    rows->Bind(wxEVT_DESTROY, [rows, window, id](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == rows) RowsCalls().disconnect(window, id);
    });
}

// Sideways by the steps the wheel would move down, as the toolkit's views.
void ShiftWheelScrollsSideways(wxScrolledWindow* rows)
{
    rows->Bind(wxEVT_MOUSEWHEEL, [rows, rotation = 0](wxMouseEvent& event) mutable {
        if (!event.ShiftDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
            event.GetWheelDelta() <= 0) {
            event.Skip();
            return;
        }
        int unitX = 0;
        int unitY = 0;
        rows->GetScrollPixelsPerUnit(&unitX, &unitY);
        if (unitX <= 0) return;
        rotation += event.GetWheelRotation();
        const int notches = rotation / event.GetWheelDelta();
        rotation -= notches * event.GetWheelDelta();
        int startX = 0;
        int startY = 0;
        rows->GetViewStart(&startX, &startY);
        // A notch down (a negative rotation) moves the view to the right.
        const int step = notches * std::max(event.GetLinesPerAction(), 1);
        if (step != 0) rows->Scroll(std::max(0, startX - step), -1);
    });
}

// Refits a dialog's rows whenever the frame it is shown with changes: the
// window manager gives the frame only once the dialog is on the screen.
class CRowsFit : public wxEvtHandler {
public:
    CRowsFit(wxTopLevelWindow* d, wxScrolledWindow* r) : dialog(d), rows(r)
    {
        dialog->Bind(wxEVT_SIZE, &CRowsFit::OnSize, this);
        dialog->Bind(wxEVT_SHOW, &CRowsFit::OnShow, this);
        Fit();
    }
    ~CRowsFit() override
    {
        dialog->Unbind(wxEVT_SIZE, &CRowsFit::OnSize, this);
        dialog->Unbind(wxEVT_SHOW, &CRowsFit::OnShow, this);
    }
    CRowsFit(const CRowsFit&) = delete;
    CRowsFit& operator=(const CRowsFit&) = delete;

    void Fit()
    {
        const wxSize frame = dialog->GetSize() - dialog->GetClientSize();
        fittedFrame = frame;
        FitRowsToWorkArea(dialog, rows, frame);
        const wxSize least = dialog->GetSizer()->GetMinSize();
        dialog->SetMinClientSize(wxDefaultSize);
        dialog->SetMinClientSize(least);
        wxSize client = dialog->GetClientSize();
        const wxSize room = RoomInsideFrame(dialog, frame);
        // Fitted before the frame was known or from a larger screen: shrunk.
        client.DecTo(room);
        client.IncTo(least);
        if (client != dialog->GetClientSize()) dialog->SetClientSize(client);
        dialog->Layout();
        if (dialog->IsShown()) MoveIntoWorkArea(dialog);
    }

private:
    void OnSize(wxSizeEvent& event)
    {
        event.Skip();
        if (dialog->GetSize() - dialog->GetClientSize() != fittedFrame) Later();
    }
    void OnShow(wxShowEvent& event)
    {
        event.Skip();
        if (event.IsShown()) Later();
    }
    void Later()
    {
        if (pending) return;
        pending = true;
        dialog->CallAfter([this] {
            pending = false;
            Fit();
        });
    }

    wxTopLevelWindow* dialog;
    wxScrolledWindow* rows;
    wxSize fittedFrame;
    bool pending = false;
};

}  // namespace

wxPanel* CreateScrolledRows(wxWindow* parent, wxScrolledWindow*& window)
{
    window = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE, kRowsWindowName);
    window->SetScrollRate(0, 0);
    // Scrolling moves the panel alone, never a hidden row.
    auto* panel = new wxPanel(window, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    window->SetSizer(sizer);
    FollowFocus(window);
    ShiftWheelScrollsSideways(window);
    return panel;
}

wxRect WorkAreaOf(const wxWindow* window)
{
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

wxSize RoomInsideFrame(const wxTopLevelWindow* dialog, const wxSize& frame)
{
    const wxRect area = WorkAreaOf(dialog);
    return wxSize(area.width - std::max(frame.x, 0) - FrameRounding(dialog),
                  area.height - std::max(frame.y, 0) - FrameRounding(dialog));
}

int FitRowsToWorkArea(wxTopLevelWindow* dialog, wxScrolledWindow* rows, const wxSize& frame)
{
    if (!dialog || !rows || !rows->GetSizer() || !dialog->GetSizer()) return 0;
    wxSizerItem* item = rows->GetSizer()->GetItem(static_cast<size_t>(0));
    wxWindow* panel = item ? item->GetWindow() : nullptr;
    if (!panel || !panel->GetSizer()) return 0;
    const wxSize all = panel->GetSizer()->GetMinSize();
    panel->SetMinSize(all);
    // The client with every row shown, and its part outside the rows.
    rows->SetMinSize(all);
    const int whole = dialog->GetSizer()->GetMinSize().y;
    const int outside = whole - all.y;
    const wxSize room = RoomInsideFrame(dialog, frame);
    const int vbar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, rows), 0);
    const int hbar = std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, rows), 0);
    // Rows too wide for the work area scroll sideways, rows too tall
    // scroll up and down; each scroll bar takes room from the other way.
    bool wide = false;
    bool tall = false;
    for (int pass = 0; pass < 2; ++pass) {
        wide = all.x + (tall ? vbar : 0) > room.x;
        tall = outside + all.y + (wide ? hbar : 0) > room.y;
    }
    wxSize size(all.x + (tall ? vbar : 0), all.y + (wide ? hbar : 0));
    if (wide) size.x = std::max(room.x, std::min(size.x, kLeastRowsWidth));
    if (tall) size.y = std::max(room.y - outside, std::min(size.y, kLeastRowsHeight));
    rows->SetMinSize(size);
    rows->SetScrollRate(wide ? kScrollStep : 0, tall ? kScrollStep : 0);
    // The toolkit shows a scroll bar across the rows only when told to.
    rows->ShowScrollbars(wide ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    // A way the rows no longer scroll starts at their beginning.
    rows->Scroll(wide ? -1 : 0, tall ? -1 : 0);
    rows->FitInside();
    rows->InvalidateBestSize();
    // Showing all rows takes the height of a scroll bar below them too.
    return whole + (wide ? hbar : 0);
}

void ScrollRowsToShow(wxScrolledWindow* rows, const wxWindow* first, const wxWindow* last)
{
    if (!rows || !first || !last) return;
    int unitX = 0;
    int unit = 0;
    rows->GetScrollPixelsPerUnit(&unitX, &unit);
    if (unit <= 0) return;
    // The panel's coordinates are the rows' virtual ones.
    const int top = first->GetPosition().y;
    const int bottom = last->GetPosition().y + last->GetSize().y;
    const int view = rows->GetClientSize().y;
    int startX = 0;
    int start = 0;
    rows->GetViewStart(&startX, &start);
    const int viewTop = start * unit;
    // In whole steps: to the one that shows the end, or the top.
    if (bottom - top > view || bottom > viewTop + view)
        rows->Scroll(-1, std::max(0, (bottom - view + unit - 1) / unit));
    else if (top < viewTop)
        rows->Scroll(-1, std::max(0, top / unit));
}

void ScrollRowsToWindow(wxScrolledWindow* rows, const wxWindow* window)
{
    wxRect place;
    if (!rows || !window || !PlaceInRows(rows, window, place)) return;
    int unitX = 0;
    int unitY = 0;
    rows->GetScrollPixelsPerUnit(&unitX, &unitY);
    int startX = 0;
    int startY = 0;
    rows->GetViewStart(&startX, &startY);
    const wxSize view = rows->GetClientSize();
    const int x = UnitToShow(unitX, startX, view.x, place.GetLeft(), place.GetRight() + 1);
    const int y = UnitToShow(unitY, startY, view.y, place.GetTop(), place.GetBottom() + 1);
    if (x >= 0 || y >= 0) rows->Scroll(x, y);
}

void WheelScrollsRows(wxScrolledWindow* rows)
{
    if (rows) BindWheel(rows);
}

void ScrollRowsHome(wxScrolledWindow* rows)
{
    if (!rows) return;
    rows->Scroll(0, 0);
    if (wxWindow* focus = wxWindow::FindFocus()) ScrollRowsToWindow(rows, focus);
}

wxPoint PlaceInWorkArea(const wxWindow* reference, const wxPoint& place, const wxSize& outer)
{
    const wxRect area = WorkAreaOf(reference);
    // The whole frame, with the part of a pixel its borders may add.
    const int rounding = reference ? FrameRounding(reference) : 0;
    const wxSize size = outer + wxSize(rounding, rounding);
    return wxPoint(std::max(std::min(place.x, area.GetRight() + 1 - size.x), area.x),
                   std::max(std::min(place.y, area.GetBottom() + 1 - size.y), area.y));
}

void MoveIntoWorkArea(wxTopLevelWindow* window)
{
    if (!window) return;
    const wxRect rect = window->GetRect();
    const wxPoint place = PlaceInWorkArea(window, rect.GetPosition(), rect.GetSize());
    if (place != rect.GetPosition()) window->Move(place);
}

void KeepRowsInWorkArea(wxTopLevelWindow* dialog, wxScrolledWindow* rows)
{
    if (!dialog || !rows) return;
    // The fitter lives as long as the dialog.
    auto* fit = new CRowsFit(dialog, rows);
    dialog->Bind(wxEVT_DESTROY, [fit, dialog](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == dialog) delete fit;
    });
}
