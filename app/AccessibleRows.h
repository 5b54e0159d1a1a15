// A list whose current row a screen reader hears. The generic list's rows
// window is one nameless object on the bus: here it is named by the list's
// caption and current row, anew once per move of the keys and as the
// selection, caption or focus change; it is a table too (AccessibleTable.h).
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
// Words the list is said with after its caption, until changed ("Book,
// filtered, row 1 of 3"); empty for none.
void SetListState(wxListView* list, const wxString& words);
// The name that window gets: "Book, row 3 of 120, selected: Name Evening,
// ..." (a column without a title gives its text alone: "Set Lists, row 2
// of 4: Evening"; an empty column is left out; "Book, no rows" for an
// empty list, "Book, no current row" before one is chosen).
wxString CurrentRowName(wxListView* list);

// A grid's current cell, heard the same way: its cells window is named by
// the cursor's row and cell, its column's title and text ("Row 2 of 5,
// selected: Evening, Keyboard Set 3 Piano"), anew as the cursor, the cells
// or the focus change. The focus on the grid's own window goes on to its
// cells. The grid is one Tab stop: Tab and Shift+Tab leave it from any cell.
void NameCurrentCellOnTheBus(wxGrid* grid);
// The name that window gets ("No rows" for an empty grid, "No current
// cell" before the cursor is placed).
wxString CurrentCellName(wxGrid* grid);
