// A list whose current row a screen reader hears. The generic list the
// toolkit draws puts no rows on the accessibility bus: the window that
// holds the keyboard is one object without a name. Here that object is
// named by the current row as the user sees it (its row number, each
// column's title and text, whether it is selected) and named anew as the
// current row, the selection or the focus changes, so that a screen reader
// says the row the keys moved to. The book and the selected list (reports)
// and the custom lists (a list of names) are named alike.
#pragma once

class wxListView;
class wxString;

// Keeps the list's rows window named by its current row from now on.
void NameCurrentRowOnTheBus(wxListView* list);
// The name that window gets: "Row 3 of 120, selected: Name Evening, ..."
// (a column without a title gives its text alone: "Row 2 of 4: Evening";
// "No rows" for an empty list, "No current row" before one is chosen).
wxString CurrentRowName(wxListView* list);
