// A list whose current row a screen reader hears. The generic list the
// toolkit draws puts no rows on the accessibility bus: the window that
// holds the keyboard is one object without a name. Here that object is
// named by what the list is (the caption above it, as read) and its
// current row as the user sees it (its row number, whether it is selected,
// and each column that holds text, by its title), and named anew as the
// current row, the selection, the caption or the focus changes, once for
// each move of the keys, so that a screen reader says the list and the row
// the keys moved to, once. On the bus that object is a table whose cells a
// screen reader's table commands read (AccessibleTable.h). The book and
// the selected list (reports) and the custom lists (a list of names) are
// named alike.
#pragma once

class wxGrid;
class wxListView;
class wxString;
class wxWindow;

// The window a list draws its rows on, which takes the keyboard focus (the
// list itself where it has no such window of its own).
wxWindow* ListRowsWindow(wxListView* list);

// Keeps the list's rows window named by its caption and current row from
// now on.
void NameCurrentRowOnTheBus(wxListView* list, const wxWindow* caption);
// The name that window gets: "Book, row 3 of 120, selected: Name Evening,
// ..." (a column without a title gives its text alone: "Set Lists, row 2
// of 4: Evening"; an empty column is left out; "Book, no rows" for an
// empty list, "Book, no current row" before one is chosen).
wxString CurrentRowName(wxListView* list);

// A grid's current cell, heard the same way: the window of its cells is
// named by the row and the cell the cursor is on, its column's title and
// its text ("Row 2 of 5, selected: Evening, Keyboard Set 3 Piano"; in a
// grid that selects rows too), named anew as the cursor, the cells or the
// focus change. The focus that comes to the grid's own window goes on to
// its cells. The grid is one Tab stop: Tab and Shift+Tab leave it from any
// cell.
void NameCurrentCellOnTheBus(wxGrid* grid);
// The name that window gets ("No rows" for an empty grid, "No current
// cell" before the cursor is placed).
wxString CurrentCellName(wxGrid* grid);
