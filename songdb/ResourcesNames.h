// Name tables of styles and voice-processor presets, addressed by bank and
// position.
//
// Table bank b has a bank name and a list of position names. A position whose
// name was never loaded shows the placeholder "---"; a lookup outside the
// table gives an empty text. Resource keys address banks and positions with
// 8 bits, so a table holds at most 256 banks of at most 256 positions: the
// counts come from the product database and are cut to that.
#pragma once

#include <string>
#include <vector>

#include "platform/ResourceHeader.h"
#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {

class CProductVersion;

class CResourcesNames {
public:
    // kind: the resource kind whose names the table takes from files
    // (styles or voice-processor presets).
    static constexpr unsigned kMaxBanks = 256;
    static constexpr unsigned kMaxPositions = 256;

    explicit CResourcesNames(EResourceKind kind);
    virtual ~CResourcesNames();

    EResourceKind GetKind() const { return kind; }

    // Empties the table, then gives it n banks (at most kMaxBanks) with empty
    // names and no positions.
    void SetBankCount(unsigned n);
    // For every table bank b from first to last: the name becomes baseName
    // followed by b - first + 1 in two digits (User01, User02, ...), or empty
    // for an empty baseName, and the bank gets `positions` placeholder names
    // (at most kMaxPositions).
    // Banks beyond the table are left out.
    void InitBanks(unsigned first, unsigned last, const std::wstring& baseName, unsigned positions);
    void Clear();
    // Every position name back to the placeholder; bank names and sizes stay.
    void ResetNames();

    unsigned GetCount() const;
    unsigned GetBankSize(unsigned bank) const;
    // Modifiable references for the callers that fill the table. Outside the
    // table both answer an empty text, which the caller must not assign to.
    std::wstring& GetNameAt(unsigned bank);
    std::wstring& GetName(unsigned bank, unsigned position);
    const std::wstring& GetNameAt(unsigned bank) const;
    const std::wstring& GetName(unsigned bank, unsigned position) const;

    const std::wstring& GetPlaceholder() const { return placeholder; }

    // Takes the names of the identity headers of the table's kind, in
    // order: a header of bank b and position p names table bank
    // (b + bankOffset) modulo 256 at p, when both lie inside the table.
    // Returns the number of names taken; other headers are passed over.
    int TakeHeaderNames(const std::vector<CResourceHeader>& headers, int bankOffset);
    // TakeHeaderNames over the identity headers of a chunked resource file's
    // Index chunk (the items are not read). A file that cannot be opened
    // gives no names.
    [[nodiscard]] int LoadFromFile(const std::wstring& path, int bankOffset);
    // The same over a name file's bytes, read by the caller.
    [[nodiscard]] int LoadFromBuffer(const uint8_t* bytes, uint32_t size, int bankOffset);

private:
    EResourceKind kind;
    std::vector<std::wstring> bankNames;
    std::vector<std::vector<std::wstring>> positions;  // one vector per bank
    std::wstring placeholder;
    std::wstring emptyText;
};

// Style names of the current target (kind 2).
class CStylesNames : public CResourcesNames {
public:
    CStylesNames();
    // Lays the table out for the version's style banks, indexed by the
    // model's own style bank numbers; a null version or one without style
    // banks empties it. Position names stay placeholders.
    void Fill(const CProductVersion* version);
};

// Voice-processor preset names of the current target (kind 15).
class CVPPresetsNames : public CResourcesNames {
public:
    CVPPresetsNames();
    // The same as CStylesNames::Fill over the voice-processor ranges.
    void Fill(const CProductVersion* version);
};

}  // namespace Ordivo
}  // namespace Lumora
