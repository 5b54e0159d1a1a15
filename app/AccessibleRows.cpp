#include "app/AccessibleRows.h"

#include "app/AccessibleTable.h"
#include "app/LabelledControls.h"
#include "app/ReachableToolBar.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>

namespace {

// The toolkit widget that takes the keyboard focus in the rows window.
void* FocusWidget(wxWindow* window)
{
#ifdef __WXGTK__
    if (window->m_wxwindow) return window->m_wxwindow;
#endif
    return window->GetHandle();
}

// Names a window, only when the name changes (the bus tells each change).
void NameWhenChanged(wxWindow* window, const wxString& name)
{
    void* widget = FocusWidget(window);
    if (AccessibleName(widget) != name) SetAccessibleName(widget, name);
}

// Names a list's rows window when the name changes (a Select All tells the
// bus nothing new), once a key's row events are all told: read once.
class CRowNamer {
public:
    CRowNamer(wxListView* owner, wxWindow* rowsWindow) : list(owner), rows(rowsWindow) {}

    void Now()
    {
        pending = false;
        if (!rows || WindowIsGoing(list)) return;
        const wxString name = CurrentRowName(list);
        if (name == said) return;
        said = name;
        SetAccessibleName(FocusWidget(rows), name);
    }

    // Named once the list has handled what it is handling now.
    void Soon(const std::shared_ptr<CRowNamer>& self)
    {
        if (pending) return;
        pending = true;
        list->CallAfter([self] { self->Now(); });
    }

private:
    wxListView* list;
    wxWindow* rows;
    wxString said;
    bool pending = false;
};

// The caption a list is named by, held by the list itself.
class CListCaption : public wxClientData {
public:
    explicit CListCaption(const wxWindow* window) : caption(const_cast<wxWindow*>(window)) {}
    wxWeakRef<wxWindow> caption;
    wxString state;
};

}  // namespace

wxWindow* ListRowsWindow(wxListView* list)
{
    // The report's own, else the generic list's focusable inner window.
    if (auto* report = dynamic_cast<Lumora::Pellis::wxVirtualReport*>(list))
        return report->GetRowsWindow();
    for (wxWindow* child : list->GetChildren())
        if (child->AcceptsFocus()) return child;
    return list;
}

wxString CurrentRowName(wxListView* list)
{
    // What the list is, as its caption reads; empty without one.
    const auto* caption = dynamic_cast<CListCaption*>(list->GetClientObject());
    wxString what =
        caption && caption->caption ? LabelAsRead(caption->caption->GetLabel()) : wxString();
    if (caption && !caption->state.empty())
        what += (what.empty() ? wxS("") : wxS(", ")) + caption->state;
    // "Book, row 1 of 7", or "Row 1 of 7" for a list without a caption.
    const auto named = [&what](const wxString& rest) {
        return what.empty() ? rest.Left(1).Upper() + rest.Mid(1) : what + wxS(", ") + rest;
    };
    const long count = list->GetItemCount();
    if (count <= 0) return named(wxS("no rows"));
    const long row = list->GetFocusedItem();
    if (row < 0 || row >= count) return named(wxS("no current row"));
    wxString name = named(wxString::Format(wxS("row %ld of %ld"), row + 1, count));
    if (list->IsSelected(row)) name += wxS(", selected");
    // The columns that hold text, each by its title.
    wxString cells;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem title;
        title.SetMask(wxLIST_MASK_TEXT);
        if (!list->GetColumn(column, title)) continue;
        const wxString text = list->GetItemText(row, column);
        if (text.empty()) continue;
        cells << (cells.empty() ? wxS(" ") : wxS(", "));
        if (!title.GetText().empty()) cells << title.GetText() << wxS(" ");
        cells << text;
    }
    if (!cells.empty()) name << wxS(":") << cells;
    return name;
}

void SetListState(wxListView* list, const wxString& words)
{
    auto* caption = dynamic_cast<CListCaption*>(list->GetClientObject());
    if (!caption || caption->state == words) return;
    caption->state = words;
    // Named anew as the rows are painted.
    ListRowsWindow(list)->Refresh();
}

void NameCurrentRowOnTheBus(wxListView* list, const wxWindow* caption)
{
    list->SetClientObject(new CListCaption(caption));
    wxWindow* rows = ListRowsWindow(list);
    // Owned by the list's handlers, which go with it.
    auto namer = std::make_shared<CRowNamer>(list, rows);
    const auto now = [namer](wxEvent& event) {
        event.Skip();
        namer->Now();
    };
    const auto onRow = [namer](wxListEvent& event) {
        event.Skip();
        namer->Soon(namer);
    };
    list->Bind(wxEVT_LIST_ITEM_FOCUSED, onRow);
    list->Bind(wxEVT_LIST_ITEM_SELECTED, onRow);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, onRow);
    if (rows) {
        // Named as the focus comes, and as painted: sorting, a filter or an
        // edit change the rows without a row event.
        rows->Bind(wxEVT_SET_FOCUS, [now](wxFocusEvent& event) { now(event); });
        rows->Bind(wxEVT_PAINT, [now](wxPaintEvent& event) { now(event); });
    }
    namer->Now();
    // On the bus the rows are a table whose cells a screen reader reads.
    ServeRowsAsTable(list, rows, caption);
}

wxString CurrentCellName(wxGrid* grid)
{
    const int rows = grid->GetNumberRows();
    const int columns = grid->GetNumberCols();
    if (rows <= 0 || columns <= 0) return wxS("No rows");
    const int row = grid->GetGridCursorRow();
    const int column = grid->GetGridCursorCol();
    if (row < 0 || row >= rows || column < 0 || column >= columns) return wxS("No current cell");
    wxString name = wxString::Format(wxS("Row %d of %d"), row + 1, rows);
    if (grid->IsInSelection(row, column)) name += wxS(", selected");
    name += wxS(":");
    const char* separator = " ";
    // The titles the grid shows: a list without them is heard by its texts.
    if (grid->GetRowLabelSize() > 0) {
        name << separator << grid->GetRowLabelValue(row);
        separator = ", ";
    }
    // The cursor's cell, also where the grid selects rows: each move heard.
    name << separator;
    if (grid->GetColLabelSize() > 0) name << grid->GetColLabelValue(column) << wxS(" ");
    name << grid->GetCellValue(row, column);
    return name;
}

void NameCurrentCellOnTheBus(wxGrid* grid)
{
    wxWindow* cells = grid->GetGridWindow();
    if (!cells) return;
    const auto now = [grid, cells] {
        if (grid->IsBeingDeleted()) return;
        // The grid's own window too, as the toolkit may show it for a moment.
        NameWhenChanged(cells, CurrentCellName(grid));
        NameWhenChanged(grid, CurrentCellName(grid));
    };
    // The grid tells of a new cell before its cursor moves there.
    const auto later = [grid, now](wxEvent& event) {
        event.Skip();
        grid->CallAfter(now);
    };
    // The grid's own window, a nameless Tab stop around the cells where the
    // arrows move nothing, hands the focus to the cells at once.
    grid->Bind(wxEVT_SET_FOCUS, [grid](wxFocusEvent& event) {
        event.Skip();
        if (event.GetEventObject() != grid) return;
        grid->CallAfter([grid] {
            wxWindow* cells = grid->GetGridWindow();
            if (cells && grid->IsEnabled() && wxWindow::FindFocus() == grid) cells->SetFocus();
        });
    });
    // The toolkit would give the focus from the cells to the grid's own
    // window, which hands it back (a trap): it takes none while leaving.
    grid->Bind(wxEVT_GRID_TABBING, [grid, cells](wxGridEvent& event) {
        if (!cells->HasFocus()) {
            event.Skip();
            return;
        }
        grid->SetCanFocus(false);
        grid->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                         : wxNavigationKeyEvent::IsForward);
        grid->CallAfter([grid] { grid->SetCanFocus(true); });
    });
    grid->Bind(wxEVT_GRID_SELECT_CELL, [later](wxGridEvent& event) { later(event); });
    grid->Bind(wxEVT_GRID_RANGE_SELECT, [later](wxGridRangeSelectEvent& event) { later(event); });
    // As the cells take the focus and are painted (new contents tell none).
    const auto atOnce = [now](wxEvent& event) {
        event.Skip();
        now();
    };
    cells->Bind(wxEVT_SET_FOCUS, [atOnce](wxFocusEvent& event) { atOnce(event); });
    cells->Bind(wxEVT_PAINT, [atOnce](wxPaintEvent& event) { atOnce(event); });
    now();
}
