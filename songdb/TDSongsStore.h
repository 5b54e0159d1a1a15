// The songs store: every TuneDeck entry of the open database, numbered by
// the target's strategy (see ResourcesStore.h). Over the generic store it
// carries selection numbers to the entry that takes another one's slot,
// takes its slot grid from the target bank's TuneDeck song range, and drops
// the entries whose performance the target cannot read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "songdb/ResourcesStore.h"
#include "songdb/SingleTDSongStorage.h"

namespace Lumora {
namespace Ordivo {

class CTDSongsStore : public _TResourcesStore<SingleTDSongStorage> {
public:
    // Area id of TuneDeck entries, and the names of the store's own area and
    // of the area made from a target bank's song range.
    static constexpr EResourceKind kAreaId = kKindTuneDeckEntry;
    static constexpr const char* kStoreName = "TDSongs";
    static constexpr const char* kTargetAreaName = "TDD";

    // Mode 0 automatic, 1 manual, other unnumbered; ranges may be null.
    CTDSongsStore(ENumberingMode mode, const CRMArea* ranges);
    ~CTDSongsStore() override;

    // On success the placed (replacing) entry takes the selection number of
    // the entry that was in the slot before, 0 for an empty slot.
    [[nodiscard]] bool PlaceAt(const Entry& entry, int bank, int position) override;
    [[nodiscard]] bool ReplaceAt(const Entry& entry, int index) override;
    // Nothing for null. Otherwise, in one view update: the bank goes to every
    // entry, the slot grid follows its TuneDeck song range (no ranges when
    // its TuneDeck is not in use), and entries whose performance its product
    // version cannot read are removed.
    void SetTargetBank(CBank* bank) override;

    // -1 for 0; else the index of the first entry with that number, -1 when
    // none. Answered from an index during a run of lookups (BeginLookups).
    int FindBySelectionNumber(uint32_t number) const;
    // The entries whose mark is set (a performance read from a file could
    // not be attached), in store order.
    void GetMarkedSongs(std::vector<Entry>& out) const;
    // Removes every marked entry in one view update, then updates the views.
    void RemoveMarkedSongs();
};

}  // namespace Ordivo
}  // namespace Lumora
