// A list served on the accessibility bus as the table it shows. The generic
// list is one rowless "panel" there, and wxAccessible is Windows-only: the
// rows window is served through ATK as a table of cells, row by row, each
// named by its text; it answers its rows and columns, the cell at a place,
// each column's title, its caption and the selected rows. The object keeps
// its name and its other children (a row's name editor).
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class wxListView;
class wxWindow;

// What a table shows (a list's rows, a grid's cells), asked only while its
// window is not going; row -1 of Text is a column's title.
class IShownTable {
public:
    virtual ~IShownTable() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual wxString Text(int row, int column) const = 0;
    virtual bool IsRowSelected(int row) const = 0;
    virtual bool RowInView(int row) const = 0;
    virtual int CurrentRow() const = 0;  // -1 for none
};

// Serves the window that holds the keyboard for owner (a list's rows, a
// grid's cells) as the table shown, from now on, for owner's life.
bool ServeAsTable(wxWindow* owner, wxWindow* rows, std::unique_ptr<IShownTable> shown,
                  const wxWindow* caption);

// Serves the rows window of the list (which takes the keyboard focus) as a
// table from now on, captioned by the label above the list. False, changing
// nothing, where the toolkit gives no such interface.
bool ServeRowsAsTable(wxListView* list, wxWindow* rows, const wxWindow* caption);

// Whether the window is being destroyed or its top-level window waits to
// be (closed and hidden, destroyed once the program is idle): what its
// rows showed may be gone already, and they are not read any more.
bool WindowIsGoing(const wxWindow* window);
