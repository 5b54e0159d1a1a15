// A custom list (resource kind 12): a named, ordered selection of TuneDeck
// entries of the songs store, held through shared pointers (the same entry
// may occur more than once). A list follows the store as its observer: an
// entry removed from the store leaves the list, a replaced one is replaced,
// clearing the store empties the list. Views observe the list itself.
//
// List chunk (values big-endian): the item chunk has id {8, version,
// release, 0x10}, written for the target's TDSONG chunk version (the
// entries' one, not the TDLIST one); only version 0, release 0..3 is read
// back, so only that is written. Its data is one sub-chunk per element, in
// list order:
//   id 00 00 01 08: the entry's name in code page 1252 closed by a 0 byte,
//                   then the same name as 16-bit units closed by a 0 unit.
// A reader takes the 16-bit name only from a sub-chunk whose release (id
// byte 2) is not 0, and skips sub-chunks whose number (id byte 0) is not 0.
// Names are matched against the store exactly, the first entry in store
// order winning.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Views.h"
#include "songdb/SingleResourceStorage.h"
#include "songdb/SingleTDSongStorage.h"
#include "songdb/StoreObserver.h"

namespace Lumora {
namespace Ordivo {

class CTDSongsStore;

class SingleTDListStorage : public SingleResourceStorage,
                            public Pellis::IViewable,
                            public IStoreObserver<SingleTDSongStorage> {
public:
    using Entry = std::shared_ptr<SingleTDSongStorage>;

    static constexpr uint8_t kChunkType = 8;
    static constexpr uint8_t kItemFlags = 0x10;
    // The one version and the highest release a list chunk is read in.
    static constexpr uint8_t kListVersion = 0;
    static constexpr uint8_t kMaxListRelease = 3;
    // Sub-chunk of one element: 00 00 01 08.
    static constexpr uint8_t kNameNumber = 0;
    static constexpr uint32_t kNameChunkId = 0x08010000u;

    // A new empty list, registered with the store (may be null). The name
    // leaves the modified mark set.
    SingleTDListStorage(const std::wstring& name, CTDSongsStore* store);
    // The base fields of a list item read from a file, registered with the
    // store; the elements are read by CreateFromItem.
    SingleTDListStorage(const ChunkedFileReaderItem& item, CTDSongsStore* store);
    // A copy (the clipboard's): base fields with the modified mark, the
    // elements and the store pointer, views of its own, and not registered
    // with the store, so it does not follow it.
    SingleTDListStorage(const SingleTDListStorage& other);
    ~SingleTDListStorage() override;

    // Reads a list item: null for a chunk of a version other than 0, a
    // release above 3, or no chunk. Each name that matches no entry of the
    // store is appended to unmatched (may be null), in file order, for the
    // caller to report.
    static std::unique_ptr<SingleTDListStorage>
    CreateFromItem(const ChunkedFileReaderItem& item, CTDSongsStore* store,
                   std::vector<std::wstring>* unmatched);

    // --- Overrides of the storage base
    SingleTDListStorage* Clone() const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    // Item 0 only, and only for a target of version 0, release 0..3 (a
    // message says why otherwise). A sub-chunk that cannot be written makes
    // the result false; the other elements are still written.
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
    // With a bank: chunk type 8 and the TDSONG version and release of its
    // product version; without one: type, version and release of the source.
    void SetTargetBank(CBank* bank) override;

    // --- IViewable, forwarded to the list's views
    void AddView(Pellis::IView* view) override { views.AddView(view); }
    void RemoveView(Pellis::IView* view) override { views.RemoveView(view); }
    void BeginUpdate() override { views.BeginUpdate(); }
    void EndUpdate() override { views.EndUpdate(); }
    void Update() override { views.Update(); }

    // --- Following the store; a list never vetoes.
    [[nodiscard]] bool OnAdd(IStore<SingleTDSongStorage>* store, const Entry& entry,
                             int& position) override;
    [[nodiscard]] bool OnRemove(IStore<SingleTDSongStorage>* store, const Entry& entry) override;
    [[nodiscard]] bool OnReplace(IStore<SingleTDSongStorage>* store, const Entry& oldEntry,
                                 const Entry& newEntry) override;
    void OnRenumbered(IStore<SingleTDSongStorage>* store) override;
    void OnClear(IStore<SingleTDSongStorage>* store) override;
    void OnModeChanged(IStore<SingleTDSongStorage>* store, ENumberingMode mode) override;

    // --- The list. None of these touches the modified mark.
    // A negative index or one past the count appends. False for an empty
    // entry (a list holds entries only).
    [[nodiscard]] bool Insert(const Entry& entry, int index);
    // False for an index outside the list.
    [[nodiscard]] bool RemoveAt(int index);
    // Index of the first element holding that very entry; -1 when none.
    int IndexOf(const SingleTDSongStorage* entry) const;
    size_t GetCount() const { return entries.size(); }
    Entry GetAt(int index) const;
    const std::vector<Entry>& GetEntries() const { return entries; }
    CTDSongsStore* GetStore() const { return store; }
    bool IsRegistered() const { return registered; }

private:
    void Register();
    // Appends the first entry of the store named so; false when none is.
    [[nodiscard]] bool AppendByName(const std::wstring& name);

    std::vector<Entry> entries;
    CTDSongsStore* store = nullptr;  // borrowed
    // Only a registered list unregisters: a copy may outlive the store.
    bool registered = false;
    Pellis::ViewsManager views;
};

}  // namespace Ordivo
}  // namespace Lumora
