// A list served on the accessibility bus as the table it shows. The
// generic list the toolkit draws is one object on the bus, a "panel" with
// no rows: a screen reader's table commands find no cell to read. wxWidgets
// offers no accessibility interface of its own on GTK (its wxAccessible is
// Windows-only), so the list's rows window is served through the toolkit's
// own one, ATK: its object is a table whose children are its cells, row by
// row, each named by its text; the table answers how many rows and columns
// it has, the cell at a row and column, each column's title (its header
// cell and description), its caption and which rows are selected. The
// object keeps its name (the list's caption and current row) and its other
// children (the box that edits a row's name).
#pragma once

class wxListView;
class wxWindow;

// Serves the rows window of the list (the window that takes the keyboard
// focus) as a table from now on; its caption is the label above the list.
// Returns false, changing nothing, where the toolkit gives no such
// interface.
bool ServeRowsAsTable(wxListView* list, wxWindow* rows, const wxWindow* caption);

// Whether the window is being destroyed or its top-level window waits to
// be (closed and hidden, destroyed once the program is idle): what its
// rows showed may be gone already, and they are not read any more.
bool WindowIsGoing(const wxWindow* window);
