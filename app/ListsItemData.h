// The lists list's rows each own a record holding their custom list. Every
// place that adds, removes or moves rows goes through these functions, so a
// record is freed exactly once and a moved row carries its record along
// (never freed while a row still points at it).
#pragma once

#include <memory>

class wxListCtrl;

namespace Lumora {
namespace Ordivo {
class SingleTDListStorage;
}  // namespace Ordivo
}  // namespace Lumora

namespace ListsItemData {

using ListPtr = std::shared_ptr<Lumora::Ordivo::SingleTDListStorage>;

// The list held by that row; null for a row without a record or out of range.
ListPtr Get(const wxListCtrl* lists, long row);
// Gives the row a record holding the list; a record the row had is freed.
void Set(wxListCtrl* lists, long row, ListPtr list);
// Frees the row's record and leaves the row without one.
void Release(wxListCtrl* lists, long row);
// Frees every row's record and deletes every row.
void ReleaseAll(wxListCtrl* lists);
// Takes the row's list out of its record (the row is left without one), for
// a move that deletes the row and inserts it elsewhere with Set.
ListPtr Take(wxListCtrl* lists, long row);

}  // namespace ListsItemData
