// Turns a chunked resource file (a path, or a memory image from the
// clipboard) into storages: one per item, chosen by the item's resource
// kind, in key order (kind, bank, position) or in file order.
//
// An import runs in two passes when styles or entries are enabled: the
// first makes every storage but the style performances (kind 7), the second
// reads only the performances and attaches each to its owner: the first
// style at the item's bank and position, or the first entry at the item's
// position whose bank + 32 (modulo 256, as the entry numbers its
// performance) is the item's bank. A performance whose owner was read raw
// becomes an opaque storage of its own.
//
// PCM information items of version 0 are four parts of one storage, merged
// while a pass runs and inserted at its end; an item of versions 1 to 7
// makes a storage of its own (the one pending before it is inserted first);
// an item of a version nobody reads is kept opaque.
//
// Nothing goes silently: the items the reader skipped, the items of kinds
// not enabled, the items whose flags mark them as not valid, the items a
// factory refused, performances without an owner and list entries without a
// match in the songs store are listed (GetDropped) for the caller to show.
// Items read raw become opaque storages: a caller that uses only storages
// of one class says what it leaves of them.
//
// An importer made to recover reads a file cut short (or whose root size is
// damaged) up to its end: every item wholly inside the file becomes a
// storage, and one more line says where the file ends ("truncated at byte
// N; K entries read").
//
// While importers exist, the link resolver of resource links is installed
// as the process-wide one; when the last importer goes, the resolver that
// was installed before the first comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "songdb/ChunkedFileReader.h"

namespace Lumora {
namespace Ordivo {

class CProductVersion;
class CTDSongsStore;
class SingleResourceStorage;
class SinglePCMInfoStorage;

class ResourceFileImporter {
public:
    static constexpr int kKindCount = 32;

    // Opens the reader on the path; every kind enabled, or none; a root
    // that disagrees with the file's length recovered or refused.
    ResourceFileImporter(const std::wstring& path, bool enableAll, bool recover = false);
    // An unopened reader, for ImportBuffer.
    explicit ResourceFileImporter(bool enableAll);
    // Whether ImportBuffer recovers a root that disagrees with the buffer.
    void SetRecovery(bool on) { reader.SetRecovery(on); }
    virtual ~ResourceFileImporter();
    ResourceFileImporter(const ResourceFileImporter&) = delete;
    ResourceFileImporter& operator=(const ResourceFileImporter&) = delete;

    // Kinds above 31 are ignored; enabling a style (2) or an entry (11) also
    // enables their performances (7).
    void EnableKind(int kind);
    bool IsKindEnabled(int kind) const;
    // Where list entries are looked up by name (may be null).
    void SetSongsStore(CTDSongsStore* store) { songsStore = store; }
    // Handed to the performance code (may be null).
    void SetTargetVersion(CProductVersion* version) { targetVersion = version; }
    // Key order (the default) or file order.
    void SetSorted(bool on) { sorted = on; }

    // Replaces the previous results; the number of storages created (0 for
    // a file that did not open).
    int Import();
    // Opens the reader over the caller's buffer (which must outlive the
    // import) and imports; 0, with the previous results cleared, when the
    // buffer does not open.
    int ImportBuffer(const uint8_t* buffer, uint32_t size);

    size_t GetCount() const { return storages.size(); }
    // Empty when n is out of range.
    std::shared_ptr<SingleResourceStorage> GetStorage(size_t n) const;
    const std::vector<std::shared_ptr<SingleResourceStorage>>& GetStorages() const
    {
        return storages;
    }
    // One line per item or list entry the last import left out.
    const std::vector<std::wstring>& GetDropped() const { return dropped; }
    const ChunkedFileReader& GetReader() const { return reader; }

private:
    void Clear();
    // Walks the items once and creates the storages of the enabled kinds;
    // performance items are handed to performances (when given) instead.
    int ImportPass(std::vector<std::shared_ptr<ChunkedFileReaderItem>>* performances);
    // Creates and inserts the storage of an item whose kind is enabled.
    void Take(const ChunkedFileReaderItem& item, int& count);
    // The storage for an item, or null; count grows for storages inserted
    // on the way (a PCM information storage that an item replaces).
    std::shared_ptr<SingleResourceStorage> Create(const ChunkedFileReaderItem& item, int& count);
    std::shared_ptr<SingleResourceStorage> CreatePCMInfo(const ChunkedFileReaderItem& item,
                                                         int& count);
    std::shared_ptr<SingleResourceStorage> AttachPerformance(const ChunkedFileReaderItem& item);
    void Insert(const std::shared_ptr<SingleResourceStorage>& storage);
    void InsertPendingPCMInfo(int& count);
    void Drop(const ChunkedFileReaderItem& item, const std::wstring& why);

    std::vector<std::shared_ptr<SingleResourceStorage>> storages;
    ChunkedFileReader reader;
    bool enabled[kKindCount] = {};
    bool sorted = true;
    bool savedKinds[kKindCount] = {};
    CTDSongsStore* songsStore = nullptr;
    CProductVersion* targetVersion = nullptr;
    std::unique_ptr<SinglePCMInfoStorage> pendingPCMInfo;
    std::vector<std::wstring> dropped;
};

}  // namespace Ordivo
}  // namespace Lumora
