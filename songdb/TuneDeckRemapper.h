// The remapper: moves a song database to another instrument model by
// rewriting the style and pad references of its entries through two remap
// tables (RemapTable.h), one read from a style table file, one from a pad
// table file. Entries whose style has no counterpart can be taken out into
// a store of their own (the deleted store), from which the user may save
// them separately.
//
// A run reports through a progress display: "Starting...", a range of
// (entries in the deleted store + entries in the source store + 2) steps,
// one step per table loaded and per entry walked, one log line per entry
// changed or taken out, "Operation completed." or "Errors occured.", and an
// empty OnEnd.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "songdb/RemapTable.h"
#include "songdb/TDSongsStore.h"

namespace Lumora {
namespace Pellis {
class IProgressUIListener;
}

namespace Ordivo {

class CTuneDeckRemapper {
public:
    // Why a run cannot go on; thrown and caught inside Remap only.
    enum Exceptions { kTableError = 0, kNoTarget = 1 };

    // Over the source store (not owned); the deleted store takes its
    // numbering mode, a copy of its slot grid and its target bank.
    explicit CTuneDeckRemapper(CTDSongsStore* source);
    ~CTuneDeckRemapper();
    CTuneDeckRemapper(const CTuneDeckRemapper&) = delete;
    CTuneDeckRemapper& operator=(const CTuneDeckRemapper&) = delete;

    // Empty paths (UTF-8): no style or no pad remapping.
    void SetStyleTablePath(const std::string& path) { styleTablePath = path; }
    void SetPadTablePath(const std::string& path) { padTablePath = path; }
    // Take out style entries whose style is not in the style table.
    void SetDeleteWithoutRemap(bool on) { deleteWithoutRemap = on; }
    // Take out style entries whose style the table maps to no style.
    void SetDeleteWhenNoStyle(bool on) { deleteWhenNoStyle = on; }

    // Runs the remap (the display may be null); true when it completed,
    // false when it stopped on an error (changes made before stay).
    [[nodiscard]] bool Remap(Pellis::IProgressUIListener* progress);

    CTDSongsStore* GetDeletedStore() const { return deleted.get(); }
    uint32_t GetStylesRemapped() const { return stylesRemapped; }
    uint32_t GetPadsRemapped() const { return padsRemapped; }
    uint32_t GetDeletedCount() const { return deletedCount; }

private:
    // Loads a table of the kind; false (with its log line) on failure.
    [[nodiscard]] bool LoadTable(CRemapTable& table, const std::string& path, uint8_t kind);
    void Log(const std::string& text);
    // Moves the entry at position into the deleted store; the position of
    // the element that follows it.
    size_t TakeOut(size_t position, const CTDSongsStore::Entry& entry, const char* why);

    CTDSongsStore* source;
    std::unique_ptr<CTDSongsStore> deleted;
    std::string styleTablePath;
    std::string padTablePath;
    bool deleteWithoutRemap = false;
    bool deleteWhenNoStyle = false;
    uint32_t stylesRemapped = 0;
    uint32_t padsRemapped = 0;
    uint32_t deletedCount = 0;
    Pellis::IProgressUIListener* progress = nullptr;
};

}  // namespace Ordivo
}  // namespace Lumora
