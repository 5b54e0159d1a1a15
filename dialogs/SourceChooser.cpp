// The chooser of a QSP copy's source: the list message box in table mode
// (row title the entry's name, then its four QSP names) with OK and Cancel.
// In row mode the user picks an entry, in cell mode one of its QSPs. The box
// is created on first use as a child of the asking dialog and kept there for
// later uses.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "app/AccessibleTable.h"
#include "app/LabelledControls.h"
#include "app/ListMessageBox.h"
#include "dialogs/TDSong.h"

namespace {

// The chooser's cells as the bus serves them, a table as the lists are:
// the row titles (the entries' names) first, then the four QSPs.
class CChooserCells : public IShownTable {
public:
    explicit CChooserCells(CustomGrid* owner) : grid(owner) {}
    int Rows() const override { return grid->GetNumberRows(); }
    int Columns() const override { return grid->GetNumberCols() + 1; }
    wxString Text(int row, int column) const override
    {
        if (column == 0)
            return row >= 0 ? grid->GetRowLabelValue(row) : grid->GetCornerLabelValue();
        return row >= 0 ? grid->GetCellValue(row, column - 1) : grid->GetColLabelValue(column - 1);
    }
    // The one row, or the row of the one cell, the chooser keeps selected.
    bool IsRowSelected(int row) const override
    {
        int selected = -1;
        int column = -1;
        return grid->GetSinglePosition(selected, column) && selected == row;
    }
    bool RowInView(int row) const override
    {
        return grid->IsShownOnScreen() && grid->IsVisible(row, 0, false);
    }
    int CurrentRow() const override { return grid->GetGridCursorRow(); }

private:
    CustomGrid* grid;  // outlives the table, which goes with it
};

ListMessageBox* HeldBox(wxWindow* parent)
{
    if (parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (auto* box = dynamic_cast<ListMessageBox*>(child)) return box;
        }
    }
    return new ListMessageBox(parent, ListMessageBox::kDialogId, wxS("<Set Title>"),
                              wxDefaultPosition, wxSize(400, 300),
                              wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX);
}

int RunChooser(const SSourceChooserRequest& request, int& row, int& column)
{
    ListMessageBox* box = HeldBox(request.parent);
    const int rowCount = static_cast<int>(request.rows.size());
    std::vector<std::wstring> titles;
    for (const wxString& title : request.columns) titles.push_back(title.ToStdWstring());
    box->FillGrid(2, request.title, wxEmptyString, titles, rowCount);
    for (int r = 0; r < rowCount; ++r) {
        std::vector<std::wstring> cells;
        for (const wxString& cell : request.rows[static_cast<size_t>(r)])
            cells.push_back(cell.ToStdWstring());
        (void)box->SetRow(r, cells);  // r is a row of the box
    }
    box->FitTable();
    (void)ServeAsTable(box->GetGrid(), box->GetGrid()->GetGridWindow(),
                       std::make_unique<CChooserCells>(box->GetGrid()), nullptr);
    // Said with the box and its cells, which hold the focus.
    DescribeControlOnTheBus(box, request.purpose);
    DescribeControlOnTheBus(box->GetGrid()->GetGridWindow(), request.purpose);
    const int preselected = request.row >= 0 && request.row < rowCount ? request.row : 0;
    if (request.column >= 0) {
        box->UseCellSelection();
        box->SelectCell(preselected, std::max(request.column, 0));
    } else {
        box->UseRowSelection();
        box->SelectRow(preselected);
    }
    box->FocusGrid();
    if (box->ShowModal() != wxID_OK) return wxID_CANCEL;
    int chosenRow = -1;
    int chosenColumn = -1;
    if (!box->GetSelectedCell(chosenRow, chosenColumn) || chosenRow < 0) return wxID_CANCEL;
    row = chosenRow;
    if (request.column >= 0) column = chosenColumn;
    return wxID_OK;
}

}  // namespace

int ChooseSource(const SSourceChooserRequest& request, int& row, int& column)
{
    return RunChooser(request, row, column);
}
