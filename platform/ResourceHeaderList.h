// The packed identity headers of an Index chunk.
//
// The Index chunk of a chunked resource file holds one identity header per
// item, packed without gaps in one format (the chunk's id bytes 1 and 2). The
// writer appends the header of every item and converts the list to the
// target's format; the reader wraps the chunk's data, counts the headers and
// takes them one by one.
//
// The bytes come from files. A record's length is known only by parsing it;
// a damaged record whose length is known (wrong CRC, wrong field length) is
// stepped over, counted as skipped and never taken for a header, so one
// damaged header does not hide the ones after it. Bytes from which no record
// can be parsed at all (a record running past the end, a format the header
// does not know) end every walk and count as one more skipped record.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ResourceHeader.h"

class CChunk;

class CResourceHeaderList {
public:
    // Empty, owning, version 0, release 0, cursor 0.
    CResourceHeaderList();
    // Over a caller's buffer (not owned): `used` of its `capacity` bytes hold
    // records. Cursor 0.
    CResourceHeaderList(uint8_t version, uint8_t release, uint8_t* data, uint32_t capacity,
                        uint32_t used);
    ~CResourceHeaderList();

    CResourceHeaderList(const CResourceHeaderList&) = delete;
    CResourceHeaderList& operator=(const CResourceHeaderList&) = delete;

    // The same on an existing list; an owned buffer is freed first.
    void Attach(uint8_t version, uint8_t release, uint8_t* data, uint32_t capacity, uint32_t used);

    // Reads the whole data of a chunk into an owned buffer; the format is the
    // chunk's id bytes 1 and 2; cursor 0. False, keeping the list as it was,
    // when the chunk gives fewer bytes than its size declares.
    [[nodiscard]] bool ReadFromChunk(CChunk& chunk);

    // The header at the cursor, parsed in the list's format; the cursor moves
    // past it. False when the cursor is -1 or at the end, and false (after
    // moving past it) when the record is damaged; bytes that do not parse as
    // a record are passed all at once. First starts at offset 0.
    [[nodiscard]] bool First(CResourceHeader& header);
    [[nodiscard]] bool Next(CResourceHeader& header);

    // Number of valid records. `skipped` (may be null) receives the number of
    // damaged records stepped over, plus one when the walk ended on bytes
    // that do not parse. Walking with First and Next, Count() + skipped calls
    // take every record: each skipped one answers false.
    uint32_t Count(uint32_t* skipped = nullptr) const;

    // Adds a header at the end: a header of a newer format first converts the
    // whole list to it; one of an older version is written converted to the
    // list's format; one of the same version in its own release. True when
    // written; a header whose format is not 0 or 1 is refused.
    [[nodiscard]] bool Append(const CResourceHeader& header);

    // Converts every valid record to another format (0 or 1); damaged records
    // are dropped. When a record boundary of the old list lies at *offset
    // (may be null), *offset becomes that boundary in the new list. The
    // cursor becomes -1. False, changing nothing, for another version or when
    // memory cannot be had.
    [[nodiscard]] bool Reencode(uint8_t version, uint8_t release, uint32_t* offset);
    [[nodiscard]] bool ChangeVersion(uint8_t version, uint8_t release)
    {
        return Reencode(version, release, nullptr);
    }

    // The first valid record of that kind, bank and position: its offset, its
    // index among the records (damaged ones counted, as Next meets them) and
    // the header; each out may be null.
    [[nodiscard]] bool FindByKey(const SResourceKey& key, uint32_t* offset, uint32_t* index,
                                 CResourceHeader* header) const;

    // Rebuilds the list with the record that starts at `offset` replaced by
    // the header (converted to the list's format, which first becomes the
    // header's when that is newer); damaged records are dropped. False,
    // changing nothing, when no record starts at the offset.
    [[nodiscard]] bool ReplaceAt(uint32_t offset, const CResourceHeader& header);

    // Removes the valid record that starts at `offset`. Everything is checked
    // before a byte moves: false, changing nothing, when no valid record
    // starts there or a record after it is damaged.
    [[nodiscard]] bool Remove(uint32_t offset);

    // Valid records with extra values, with a name beyond ASCII, with a
    // unique identifier.
    uint32_t CountWithExtra() const;
    uint32_t CountNonAscii() const;
    uint32_t CountWithUniqueId() const;

    // The format the valid records need: version 1 for a unique identifier,
    // a date, extra values, a name beyond ASCII or longer than 18 bytes;
    // release 1 for a name longer than 28 bytes.
    void GetNeededFormat(bool& needsVersion1, bool& needsRelease1) const;

    const uint8_t* GetData() const { return m_data; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetUsed() const { return m_used; }
    bool IsOwned() const { return m_owned; }
    uint8_t GetVersion() const { return m_version; }
    uint8_t GetRelease() const { return m_release; }
    int64_t GetCursor() const { return m_cursor; }

private:
    // One step of a walk over the records.
    struct SRecord {
        uint32_t offset = 0;
        uint32_t length = 0;     // bytes the step covers
        bool parsed = false;     // false: the rest of the list, which does not parse
        CResourceHeader header;  // meaningful when parsed and header.IsValid()
    };
    [[nodiscard]] bool ReadRecord(uint32_t offset, SRecord& out) const;
    // Calls visit(record) for each step until it returns false.
    template <class Visit>
    void Walk(Visit visit) const;
    template <class Test>
    uint32_t CountValid(Test test) const;
    [[nodiscard]] bool Reserve(uint64_t needed);
    void TakeBuffer(std::unique_ptr<uint8_t[]> buffer, uint32_t newCapacity);
    // A conversion's new buffer replaces the old; the cursor is lost.
    void Rebuilt(std::unique_ptr<uint8_t[]> buffer, uint32_t newCapacity, uint32_t newUsed,
                 uint8_t newVersion, uint8_t newRelease);

    uint8_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    bool m_owned = true;
    uint8_t m_version = 0;
    uint8_t m_release = 0;
    int64_t m_cursor = 0;  // offset of the next record for Next; -1 = not positioned
    std::unique_ptr<uint8_t[]> m_storage;  // the owned buffer
};
