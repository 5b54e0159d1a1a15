#include "app/AccessibleRows.h"

#include "app/ReachableToolBar.h"
#include "wxControls/VirtualReport/wxVirtualReport.h"

#include <wx/listctrl.h>
#include <wx/string.h>

namespace {

// The toolkit widget that takes the keyboard focus in the rows window.
void* FocusWidget(wxWindow* window)
{
#ifdef __WXGTK__
    if (window->m_wxwindow) return window->m_wxwindow;
#endif
    return window->GetHandle();
}

void Rename(Lumora::Pellis::wxVirtualReport* report)
{
    wxWindow* rows = report->GetRowsWindow();
    if (rows) SetAccessibleName(FocusWidget(rows), CurrentRowName(report));
}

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
    const auto rename = [report](wxEvent& event) {
        event.Skip();
        Rename(report);
    };
    const auto renameRow = [rename](wxListEvent& event) { rename(event); };
    report->Bind(wxEVT_LIST_ITEM_FOCUSED, renameRow);
    report->Bind(wxEVT_LIST_ITEM_SELECTED, renameRow);
    report->Bind(wxEVT_LIST_ITEM_DESELECTED, renameRow);
    if (wxWindow* rows = report->GetRowsWindow())
        rows->Bind(wxEVT_SET_FOCUS, [rename](wxFocusEvent& event) { rename(event); });
    Rename(report);
}
