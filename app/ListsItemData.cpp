/*
 * Keeps a shared list per list-control row by storing a heap record's address in the row's item
 * data, which only Set and Take write.
 */
#include "app/ListsItemData.h"

#include <wx/listctrl.h>

namespace ListsItemData {

namespace {

struct SRecord {
    ListPtr list;
};

SRecord* RecordOf(const wxListCtrl* lists, long row)
{
    if (!lists || row < 0 || row >= lists->GetItemCount()) return nullptr;
    return reinterpret_cast<SRecord*>(lists->GetItemData(row));
}

}  // namespace

ListPtr Get(const wxListCtrl* lists, long row)
{
    const SRecord* record = RecordOf(lists, row);
    return record ? record->list : ListPtr();
}

void Set(wxListCtrl* lists, long row, ListPtr list)
{
    if (!lists || row < 0 || row >= lists->GetItemCount()) return;
    SRecord* previous = RecordOf(lists, row);
    auto record = std::make_unique<SRecord>();
    record->list = std::move(list);
    // The row points at the new record before the old one is deleted, so it never holds a freed
    // address.
    lists->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(record.release()));
    delete previous;
}

void Release(wxListCtrl* lists, long row) { (void)Take(lists, row); }

void ReleaseAll(wxListCtrl* lists)
{
    if (!lists) return;
    // Records go first, since DeleteAllItems would drop the only pointers to them.
    for (long row = 0; row < lists->GetItemCount(); ++row) Release(lists, row);
    lists->DeleteAllItems();
}

ListPtr Take(wxListCtrl* lists, long row)
{
    SRecord* record = RecordOf(lists, row);
    if (!record) return ListPtr();
    // Moved out first, so the list outlives its record.
    ListPtr list = std::move(record->list);
    lists->SetItemPtrData(row, 0);
    delete record;
    return list;
}

}  // namespace ListsItemData
