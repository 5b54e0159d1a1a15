#include "app/AccessibleRows.h"

#include "app/ReachableToolBar.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/string.h>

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

// Names a window, only when the name changes: a Select All that selects
// row after row tells the bus nothing new.
void NameWhenChanged(wxWindow* window, const wxString& name)
{
    void* widget = FocusWidget(window);
    if (AccessibleName(widget) != name) SetAccessibleName(widget, name);
}

// Names one report's rows window, only when the name changes: a Select
// All that selects row after row tells the bus nothing new.
class CRowNamer {
public:
    explicit CRowNamer(Lumora::Pellis::wxVirtualReport* owner) : report(owner) {}

    void Now()
    {
        wxWindow* rows = report->GetRowsWindow();
        if (!rows || report->IsBeingDeleted()) return;
        const wxString name = CurrentRowName(report);
        if (name == said) return;
        said = name;
        SetAccessibleName(FocusWidget(rows), name);
    }

private:
    Lumora::Pellis::wxVirtualReport* report;
    wxString said;
};

}  // namespace

wxString CurrentRowName(Lumora::Pellis::wxVirtualReport* report)
{
    const long count = report->GetItemCount();
    if (count <= 0) return wxS("No rows");
    const long row = report->GetFocusedItem();
    if (row < 0 || row >= count) return wxS("No current row");
    wxString name = wxString::Format(wxS("Row %ld of %ld"), row + 1, count);
    if (report->IsSelected(row)) name += wxS(", selected");
    name += wxS(":");
    const char* separator = " ";
    for (int column = 0; column < report->GetColumnCount(); ++column) {
        wxListItem title;
        title.SetMask(wxLIST_MASK_TEXT);
        if (!report->GetColumn(column, title)) continue;
        const wxString text = report->GetItemText(row, column);
        name << separator << title.GetText() << wxS(" ") << text;
        separator = ", ";
    }
    return name;
}

void NameCurrentRowOnTheBus(Lumora::Pellis::wxVirtualReport* report)
{
    // Owned by the report's handlers, which go with it.
    auto namer = std::make_shared<CRowNamer>(report);
    const auto now = [namer](wxEvent& event) {
        event.Skip();
        namer->Now();
    };
    const auto onRow = [now](wxListEvent& event) { now(event); };
    report->Bind(wxEVT_LIST_ITEM_FOCUSED, onRow);
    report->Bind(wxEVT_LIST_ITEM_SELECTED, onRow);
    report->Bind(wxEVT_LIST_ITEM_DESELECTED, onRow);
    if (wxWindow* rows = report->GetRowsWindow()) {
        // Named as the focus comes to the rows, before a screen reader
        // asks; and as they are painted, since sorting, a filter, an edit
        // or another book change the rows without a row event.
        rows->Bind(wxEVT_SET_FOCUS, [now](wxFocusEvent& event) { now(event); });
        rows->Bind(wxEVT_PAINT, [now](wxPaintEvent& event) { now(event); });
    }
    namer->Now();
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
    const bool wholeRow = grid->GetSelectionMode() == wxGrid::wxGridSelectRows;
    for (int each = wholeRow ? 0 : column; each < (wholeRow ? columns : column + 1); ++each) {
        name << separator;
        if (grid->GetColLabelSize() > 0) name << grid->GetColLabelValue(each) << wxS(" ");
        name << grid->GetCellValue(row, each);
        separator = ", ";
    }
    return name;
}

void NameCurrentCellOnTheBus(wxGrid* grid)
{
    wxWindow* cells = grid->GetGridWindow();
    if (!cells) return;
    const auto now = [grid, cells] {
        if (!grid->IsBeingDeleted()) NameWhenChanged(cells, CurrentCellName(grid));
    };
    // The grid tells of a new cell before its cursor moves there: the name
    // follows once it has.
    const auto later = [grid, now](wxEvent& event) {
        event.Skip();
        grid->CallAfter(now);
    };
    grid->Bind(wxEVT_GRID_SELECT_CELL, [later](wxGridEvent& event) { later(event); });
    grid->Bind(wxEVT_GRID_RANGE_SELECT, [later](wxGridRangeSelectEvent& event) { later(event); });
    // Named as the focus comes to the cells and as they are painted, since
    // new contents come without an event.
    cells->Bind(wxEVT_SET_FOCUS, [now](wxFocusEvent& event) {
        event.Skip();
        now();
    });
    cells->Bind(wxEVT_PAINT, [now](wxPaintEvent& event) {
        event.Skip();
        now();
    });
    now();
}
