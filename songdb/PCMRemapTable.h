// The multisample and drum-sample remap tables of the product database.
//
// A REMAPTABLE element names a source and a target model ("from", "to")
// and holds up to two tables: MS (multisamples) and DS (drum samples), each
// a list of ITEM texts of four integers a, b, c, d. The tables are handed
// over as XML nodes by whoever reads such elements, so this class depends on
// the node interface alone. The product database's reader events collect
// them in a table of their own, which the caller of the load then hands to
// the process-wide one (Append); the parser never fills the process-wide
// tables itself.
#pragma once

#include "platform/XmlNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPCMRemapTable {
public:
    enum : int { kMultiSample = 0, kDrumSample = 1 };

    // One ITEM: (a << 24) | b and (c << 24) | d.
    struct SEntry {
        uint32_t first;
        uint32_t second;
    };

    struct STable {
        int kind;
        int32_t from;
        int32_t to;
        std::vector<SEntry> entries;
    };

    // The process-wide tables, created empty on first use.
    static CPCMRemapTable* GetInstance();

    CPCMRemapTable() = default;
    CPCMRemapTable(CPCMRemapTable&&) = default;
    CPCMRemapTable& operator=(CPCMRemapTable&&) = default;
    CPCMRemapTable(const CPCMRemapTable&) = delete;
    CPCMRemapTable& operator=(const CPCMRemapTable&) = delete;

    // Reads a REMAPTABLE node: when its "from" and "to" are both non-zero,
    // appends its MS and DS tables, each only when it has an ITEM child.
    void AddFromXml(Lumora::Vantel::XML::IXMLNode* node);

    // Index of the first table of that source, target and kind, or -1.
    [[nodiscard]] int Find(int32_t from, int32_t to, int kind) const;
    int GetCount() const { return static_cast<int>(tables.size()); }
    // The table at index, or null.
    const STable* GetTable(int index) const;

    // Drops every table.
    void Clear() { tables.clear(); }
    // Takes every table of other, in order, after the present ones; other is
    // left without tables.
    void Append(CPCMRemapTable&& other);

    // Reads the four numbers of an ITEM text, written "1 2 3 4" or
    // "1, 2, 3, 4"; false when neither form gives four numbers.
    [[nodiscard]] static bool ParseItem(const char* text, int (&numbers)[4]);

private:
    void AddTable(Lumora::Vantel::XML::IXMLNode* node, int kind, int32_t from, int32_t to);

    std::vector<std::unique_ptr<STable>> tables;
};
