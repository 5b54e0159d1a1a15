// A remap table: which style or pad (source reference) is to be replaced by
// which (target reference) when a song database moves to another instrument
// model, in the order the table file gives them. A target of bank or
// position 255 means "no resource". The optional name travels with the
// target (styles of external SET banks).
//
// Table files are text: one remapping per line, "#" at the start of a line
// for a comment. A line (its line end, LF or CR LF, taken off) must match
// as a whole one of three forms, numbers separated by commas or blanks (or
// nothing):
//   source-bank source-position target-bank target-position "name"
//   source-bank source-position target-bank target-position
//   source-bank source-position            (remapped to no resource)
// Every number, less the offset the caller gives (1: the file counts from
// 1, and 0 becomes 255, "none"), must lie at or below 255. A line longer
// than kMaxLineLength bytes (its line end included) or one that matches no
// form stops the load: the table keeps the entries before it and records
// the line's number.
//
// Lookups take the first entry whose source equals the key in all three
// bytes (kind, bank, position): a later entry for the same source is never
// used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "songdb/ResourceRef.h"

namespace Lumora {
namespace Ordivo {

struct SRemapEntry {
    SResourceRef source;
    SResourceRef target;
    std::string name;  // UTF-8, may be empty
};

class CRemapTable {
public:
    // The line of a table file that failed to parse; kNoFailedLine when none
    // did, kCannotOpen when the file could not be opened.
    static constexpr int32_t kNoFailedLine = 0;
    static constexpr int32_t kCannotOpen = -1;
    // Bytes of a line, its line end included (a buffer of 2048 with its 0).
    static constexpr size_t kMaxLineLength = 2047;

    void Clear()
    {
        entries.clear();
        failedLine = kNoFailedLine;
    }
    void Add(const SRemapEntry& entry) { entries.push_back(entry); }
    bool IsEmpty() const { return entries.empty(); }
    size_t GetCount() const { return entries.size(); }
    const std::vector<SRemapEntry>& GetEntries() const { return entries; }

    // The first entry whose source equals the key; null when none.
    const SRemapEntry* Lookup(const SResourceRef& key) const;
    // Its target (the form a performance's pad remapping asks for).
    const SResourceRef* LookupTarget(const SResourceRef& key) const;

    // Reads a table file (path in UTF-8) for references of the kind; false
    // when the file cannot be opened (failed line kCannotOpen) or a line
    // fails (failed line its number, counted from 1).
    [[nodiscard]] bool LoadFromFile(const std::string& path, uint8_t kind, int offset);
    // The same over text in memory.
    [[nodiscard]] bool LoadFromText(const std::string& text, uint8_t kind, int offset);
    // One line without its line end; false when it matches no form or a
    // number is out of range.
    [[nodiscard]] static bool ParseLine(const std::string& line, uint8_t kind, int offset,
                                        SRemapEntry& out);

    int32_t GetFailedLine() const { return failedLine; }
    void SetFailedLine(int32_t line) { failedLine = line; }

private:
    // Reads lines from next (a byte, or -1 at the end) until the end or the
    // first failing line.
    template <class NextByte>
    [[nodiscard]] bool Load(NextByte next, uint8_t kind, int offset);

    std::vector<SRemapEntry> entries;
    int32_t failedLine = kNoFailedLine;
};

}  // namespace Ordivo
}  // namespace Lumora
