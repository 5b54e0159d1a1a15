// The columns of the report list control as data: which provider field each
// column shows, and which column the rows were last sorted by.
//
// Entry c of the map holds the field shown in column c, -1 for a free slot.
// The used entries come first, in strictly increasing field order; the free
// slots follow. There are as many slots as the provider has fields. The sort
// column is a column index: it follows its column when columns are inserted
// or removed before it.
//
// The control mirrors every change here on its list columns; keeping the
// rules in this small class lets them be tested without a display, and no
// operation ever lets a map entry or a column index leave its range.
#pragma once

#include <cstddef>
#include <vector>

namespace Lumora {
namespace Pellis {

class CReportColumnMap {
public:
    // Why ShowField or HideField changed nothing.
    enum EChange {
        kChanged = 0,
        kAlreadyShown,    // Show of a shown field
        kNothingToShow,   // every field is shown already
        kNoFreeColumn,    // the slot after the last column is not free
        kAlreadyHidden,   // Hide of a hidden field
        kLastColumn,      // Hide of the only column
        kFieldOutOfRange  // a field outside 0 ... field count - 1
    };

    // Every field shown, in field order; sort column 0, ascending.
    void Reset(int fieldCount);
    // No fields, no columns.
    void Clear() { Reset(0); }

    int GetFieldCount() const { return static_cast<int>(map.size()); }
    int GetColumnCount() const { return columns; }
    // The field of a column; -1 outside the columns.
    int GetField(int column) const;
    // The column showing a field; -1 when hidden or outside the fields.
    int FieldToColumn(int field) const;
    const std::vector<int>& GetEntries() const { return map; }

    // Inserts the field's column at its place in field order. column gets
    // the new column's index (-1 when nothing changed).
    EChange Show(int field, int& column);
    // Removes the field's column. column gets the removed index (-1 when
    // nothing changed); sortHidden tells whether the sort column went.
    EChange Hide(int field, int& column, bool& sortHidden);

    // Shows exactly the given fields; false (nothing changed) unless
    // IsValidFieldList holds.
    bool Assign(const std::vector<int>& fields);

    int GetSortColumn() const { return sortColumn; }
    bool IsAscending() const { return ascending; }
    void SetSort(int column, bool up)
    {
        sortColumn = column;
        ascending = up;
    }

    // A saved column group is usable when it names at least one field, every
    // field lies in 0 ... fieldCount - 1 and the fields strictly increase.
    static bool IsValidFieldList(const std::vector<int>& fields, int fieldCount);
    // True when order holds each of 0 ... columns - 1 exactly once.
    static bool IsPermutation(const std::vector<int>& order, int columns);

private:
    std::vector<int> map;
    int columns = 0;
    int sortColumn = 0;
    bool ascending = true;
};

}  // namespace Pellis
}  // namespace Lumora
