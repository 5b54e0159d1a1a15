// The chooser of a QSP copy's source: a table of the entries (row title the
// entry's name, then its four QSP names) with OK and Cancel. In row mode the
// user picks an entry, in cell mode also one of its QSPs (the column choice
// under the table).
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "dialogs/TDSong.h"

namespace {

int RunChooser(const SSourceChooserRequest& request, int& row, int& column)
{
    wxDialog box(request.parent, 10044, request.title, wxDefaultPosition, wxSize(400, 300),
                 wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    box.SetSizer(sizer);
    wxListView* list = new wxListView(&box, 10000, wxDefaultPosition, wxDefaultSize,
                                      wxLC_REPORT | wxLC_SINGLE_SEL);
    list->AppendColumn(wxEmptyString);
    for (const wxString& title : request.columns)
        list->AppendColumn(title);
    for (size_t r = 0; r < request.rows.size(); ++r) {
        const std::vector<wxString>& cells = request.rows[r];
        const long item = list->InsertItem(static_cast<long>(r), cells.empty() ? wxString() : cells[0]);
        for (size_t c = 1; c < cells.size(); ++c)
            list->SetItem(item, static_cast<long>(c), cells[c]);
    }
    for (int c = 0; c <= static_cast<int>(request.columns.size()); ++c)
        list->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    sizer->Add(list, 1, wxEXPAND | wxALL, 5);
    wxChoice* columns = nullptr;
    if (request.column >= 0) {
        wxArrayString titles;
        for (const wxString& title : request.columns)
            titles.Add(title);
        columns = new wxChoice(&box, wxID_ANY, wxDefaultPosition, wxDefaultSize, titles);
        columns->SetSelection(std::min(request.column, static_cast<int>(titles.size()) - 1));
        sizer->Add(columns, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    }
    sizer->Add(box.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    if (request.row >= 0 && request.row < list->GetItemCount()) {
        list->Select(request.row);
        list->Focus(request.row);
        list->EnsureVisible(request.row);
    }
    list->SetFocus();
    const int answer = box.ShowModal();
    if (answer != wxID_OK || list->GetFirstSelected() < 0)
        return wxID_CANCEL;
    row = static_cast<int>(list->GetFirstSelected());
    if (columns)
        column = columns->GetSelection();
    return wxID_OK;
}

}  // namespace

int ChooseSource(const SSourceChooserRequest& request, int& row, int& column)
{
    return RunChooser(request, row, column);
}
