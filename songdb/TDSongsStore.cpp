#include "songdb/TDSongsStore.h"

#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"

namespace Lumora {
namespace Ordivo {

CTDSongsStore::CTDSongsStore(ENumberingMode mode, const CRMArea* ranges)
    : _TResourcesStore<SingleTDSongStorage>(kAreaId, kStoreName, mode, ranges)
{}

CTDSongsStore::~CTDSongsStore() = default;

namespace {

uint32_t SelectionNumberOf(const CTDSongsStore::Entry& entry)
{
    return entry ? entry->GetSelectionNumber() : 0;
}

}  // namespace

bool CTDSongsStore::PlaceAt(const Entry& entry, int bank, int position)
{
    const uint32_t number = SelectionNumberOf(GetAt(BankPosToIndex(bank, position)));
    if (!_TResourcesStore::PlaceAt(entry, bank, position)) return false;
    if (entry) entry->SetSelectionNumber(number);
    ++changes;  // the number came after the lookup indexes last saw the store
    return true;
}

bool CTDSongsStore::ReplaceAt(const Entry& entry, int index)
{
    const uint32_t number = SelectionNumberOf(GetAt(index));
    if (!_TResourcesStore::ReplaceAt(entry, index)) return false;
    if (entry) entry->SetSelectionNumber(number);
    ++changes;  // the number came after the lookup indexes last saw the store
    return true;
}

void CTDSongsStore::SetTargetBank(CBank* bank)
{
    if (!bank) return;
    // The removals below are numbered once, at the end.
    BatchScope scope(*this);
    _TResourcesStore::SetTargetBank(bank);

    const STuneDeckSection& tuneDeck = bank->GetTuneDeck();
    if (tuneDeck.inUse) {
        CRMArea songs(kAreaId, kTargetAreaName, nullptr);
        // The only range of a new area is always taken.
        (void)songs.AddRange(CRMBankRange(kAreaId, -1, tuneDeck.songs.first, tuneDeck.songs.last, 0,
                                          tuneDeck.songs.lastPosition + 1));
        SetBankRanges(&songs);
    } else {
        SetBankRanges(nullptr);
    }

    const CProductVersion* productVersion = bank->GetOwner();
    if (!productVersion) return;
    for (size_t i = 0; i < entries.size();) {
        const Entry& entry = entries[i];
        if (entry && !entry->IsPerformanceCompatible(productVersion) &&
            RemoveAt(static_cast<int>(i)))
            continue;  // the same index holds the next element now (or an empty slot)
        ++i;
    }
}

int CTDSongsStore::FindBySelectionNumber(uint32_t number) const
{
    if (number == 0) return -1;
    if (lookupDepth > 0)
        return numbers.Find(number, entries, changes, [](const SingleTDSongStorage& entry) {
            return entry.GetSelectionNumber();
        });
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] && entries[i]->GetSelectionNumber() == number) return static_cast<int>(i);
    return -1;
}

void CTDSongsStore::GetMarkedSongs(std::vector<Entry>& out) const
{
    out.clear();
    for (const Entry& entry : entries)
        if (entry && entry->IsMarked()) out.push_back(entry);
}

void CTDSongsStore::RemoveMarkedSongs()
{
    {
        BatchScope scope(*this);
        for (size_t i = 0; i < entries.size();) {
            const Entry& entry = entries[i];
            if (entry && entry->IsMarked() && RemoveAt(static_cast<int>(i))) continue;
            ++i;
        }
    }
    Update();
}

}  // namespace Ordivo
}  // namespace Lumora
