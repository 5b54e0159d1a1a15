// A report whose current row a screen reader hears. The generic list the
// toolkit draws puts no rows on the accessibility bus: the window that
// holds the keyboard is one object without a name. Here that object is
// named by the current row as the user sees it (its row number, each
// column's title and text, whether it is selected) and named anew as the
// current row, the selection or the focus changes, so that a screen reader
// says the row the keys moved to.
#pragma once

namespace Lumora {
namespace Pellis {
class wxVirtualReport;
}  // namespace Pellis
}  // namespace Lumora

class wxGrid;
class wxString;

// Keeps the report's rows window named by its current row from now on.
void NameCurrentRowOnTheBus(Lumora::Pellis::wxVirtualReport* report);
// The name that window gets: "Row 3 of 120, selected: Name Evening, ..."
// ("No rows" for an empty report, "No current row" before one is chosen).
wxString CurrentRowName(Lumora::Pellis::wxVirtualReport* report);

// A grid's current cell, heard the same way: the window of its cells is
// named by the row and the cell the cursor is on ("Row 2 of 5, selected:
// Evening, Keyboard Set 3 Piano"; in a grid that selects rows, every cell
// of the row), named anew as the cursor, the cells or the focus change.
void NameCurrentCellOnTheBus(wxGrid* grid);
// The name that window gets ("No rows" for an empty grid, "No current
// cell" before the cursor is placed).
wxString CurrentCellName(wxGrid* grid);
