#include "wxControls/VirtualReport/ReportColumnMap.h"

namespace Lumora {
namespace Pellis {

void CReportColumnMap::Reset(int fieldCount)
{
    map.assign(fieldCount > 0 ? static_cast<std::size_t>(fieldCount) : 0u, -1);
    for (std::size_t field = 0; field < map.size(); ++field) map[field] = static_cast<int>(field);
    columns = static_cast<int>(map.size());
    sortColumn = 0;
    ascending = true;
}

int CReportColumnMap::GetField(int column) const
{
    if (column < 0 || column >= columns) return -1;
    return map[static_cast<std::size_t>(column)];
}

int CReportColumnMap::FieldToColumn(int field) const
{
    if (field < 0) return -1;
    for (int column = 0; column < columns; ++column)
        if (map[static_cast<std::size_t>(column)] == field) return column;
    return -1;
}

CReportColumnMap::EChange CReportColumnMap::Show(int field, int& column)
{
    column = -1;
    if (field < 0 || field >= GetFieldCount()) return kFieldOutOfRange;
    if (FieldToColumn(field) >= 0) return kAlreadyShown;
    if (columns >= GetFieldCount()) return kNothingToShow;
    if (map[static_cast<std::size_t>(columns)] != -1) return kNoFreeColumn;
    // The first slot that is free or holds a later field takes it; the later
    // ones move up one place into the free slot after the last column.
    int at = 0;
    while (at < columns && map[static_cast<std::size_t>(at)] < field) ++at;
    for (int slot = columns; slot > at; --slot)
        map[static_cast<std::size_t>(slot)] = map[static_cast<std::size_t>(slot - 1)];
    map[static_cast<std::size_t>(at)] = field;
    ++columns;
    if (sortColumn >= at) ++sortColumn;
    column = at;
    return kChanged;
}

CReportColumnMap::EChange CReportColumnMap::Hide(int field, int& column, bool& sortHidden)
{
    column = -1;
    sortHidden = false;
    if (field < 0 || field >= GetFieldCount()) return kFieldOutOfRange;
    if (columns <= 1) return kLastColumn;
    const int at = FieldToColumn(field);
    if (at < 0) return kAlreadyHidden;
    if (sortColumn == at)
        sortHidden = true;
    else if (sortColumn > at)
        --sortColumn;
    for (std::size_t slot = static_cast<std::size_t>(at); slot + 1 < map.size(); ++slot)
        map[slot] = map[slot + 1];
    map.back() = -1;
    --columns;
    column = at;
    return kChanged;
}

bool CReportColumnMap::Assign(const std::vector<int>& fields)
{
    if (!IsValidFieldList(fields, GetFieldCount())) return false;
    for (std::size_t slot = 0; slot < map.size(); ++slot)
        map[slot] = slot < fields.size() ? fields[slot] : -1;
    columns = static_cast<int>(fields.size());
    return true;
}

bool CReportColumnMap::IsValidFieldList(const std::vector<int>& fields, int fieldCount)
{
    if (fields.empty() || static_cast<long long>(fields.size()) > fieldCount) return false;
    int previous = -1;
    for (int field : fields) {
        if (field <= previous || field >= fieldCount) return false;
        previous = field;
    }
    return true;
}

bool CReportColumnMap::IsPermutation(const std::vector<int>& order, int columns)
{
    if (columns < 0 || order.size() != static_cast<std::size_t>(columns)) return false;
    std::vector<bool> seen(order.size(), false);
    for (int column : order) {
        if (column < 0 || column >= columns || seen[static_cast<std::size_t>(column)]) return false;
        seen[static_cast<std::size_t>(column)] = true;
    }
    return true;
}

}  // namespace Pellis
}  // namespace Lumora
