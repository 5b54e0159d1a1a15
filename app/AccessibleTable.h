// A list served on the accessibility bus as the table it shows. The generic
// list is one object on the bus, a "panel" with no rows, and wxAccessible is
// Windows-only: the list's rows window is served through the toolkit's ATK
// as a table whose children are its cells, row by row, each named by its
// text; it answers its rows and columns, the cell at a place, each column's
// title (header cell and description), its caption and the selected rows.
// The object keeps its name and its other children (a row's name editor).
#pragma once

class wxListView;
class wxWindow;

// Serves the rows window of the list (which takes the keyboard focus) as a
// table from now on, captioned by the label above the list. False, changing
// nothing, where the toolkit gives no such interface.
bool ServeRowsAsTable(wxListView* list, wxWindow* rows, const wxWindow* caption);

// Whether the window is being destroyed or its top-level window waits to
// be (closed and hidden, destroyed once the program is idle): what its
// rows showed may be gone already, and they are not read any more.
bool WindowIsGoing(const wxWindow* window);
