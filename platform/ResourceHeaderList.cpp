/*
 * Keeps resource identity records packed back to back in one byte buffer, where a record is found
 * by parsing from the start and stepping on by each record's length. The buffer is either borrowed
 * through Attach or owned in m_storage, and any growth or rewrite moves the list into an owned
 * one. Reencode and ReplaceAt build the new bytes in a separate COutput and install them with
 * Rebuilt after the last record has been written, so a failure there leaves the list as it was.
 * Offsets are plain byte positions, so a change to the list can make earlier ones stale.
 */
#include "platform/ResourceHeaderList.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/Chunk.h"

namespace {

constexpr uint32_t kGrowth = 512;
// Chunk data is read in pieces of this size, so that a declared size is
// never allocated before its bytes have actually arrived.
constexpr uint32_t kReadPiece = 64 * 1024;

// The buffer a conversion writes into; it grows by the record's size, the
// length written so far and 512 bytes whenever a record does not fit.
class COutput {
public:
    // Allocates at least one byte, so that a null buffer means failure even for size 0.
    bool Start(uint32_t size)
    {
        buffer.reset(new (std::nothrow) uint8_t[size ? size : 1]);
        capacity = size;
        return buffer != nullptr;
    }

    // Room for `size` more bytes at the end; null when memory cannot be had.
    uint8_t* Claim(uint32_t size)
    {
        // Summed in 64 bits, because length + size could wrap in 32 bits and appear to fit. With
        // capacity 100, length 90 and size 24, 114 does not fit and the new capacity is 100 + 24 +
        // 90 + 512 = 726. Growing frees the old block, so a pointer from an earlier Claim is dead
        // after the next one.
        if (uint64_t{length} + size > capacity) {
            const uint64_t grown = uint64_t{capacity} + size + length + kGrowth;
            if (grown > UINT32_MAX) return nullptr;
            std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[grown]);
            if (!bigger) return nullptr;
            if (length) std::memcpy(bigger.get(), buffer.get(), length);
            buffer = std::move(bigger);
            capacity = static_cast<uint32_t>(grown);
        }
        uint8_t* at = buffer.get() + length;
        length += size;
        return at;
    }

    // The header written in the given format.
    bool PutAs(CResourceHeader header, uint8_t version, uint8_t release)
    {
        header.SetVersion(version, release);
        const uint32_t size = header.GetSize();
        // GetSize is 0 for versions other than 0 and 1, which makes such a format fail here
        // instead of adding an empty record.
        uint8_t* at = size ? Claim(size) : nullptr;
        if (!at) return false;
        (void)header.Write(at);  // writes the GetSize() bytes claimed
        return true;
    }

    bool PutBytes(const uint8_t* bytes, uint32_t size)
    {
        uint8_t* at = Claim(size);
        if (!at) return false;
        std::memcpy(at, bytes, size);
        return true;
    }

    std::unique_ptr<uint8_t[]> buffer;
    uint32_t capacity = 0;
    uint32_t length = 0;
};

// Version decides first and release breaks ties, so 1.0 is newer than 0.5; equal formats are not
// newer.
bool IsNewerFormat(uint8_t version, uint8_t release, uint8_t thanVersion, uint8_t thanRelease)
{
    return version != thanVersion ? version > thanVersion : release > thanRelease;
}

}  // namespace

CResourceHeaderList::CResourceHeaderList() = default;

CResourceHeaderList::CResourceHeaderList(uint8_t version_, uint8_t release_, uint8_t* data_,
                                         uint32_t capacity_, uint32_t used_)
{
    Attach(version_, release_, data_, capacity_, used_);
}

CResourceHeaderList::~CResourceHeaderList() = default;

// The caller keeps ownership of data_ and must keep it alive while attached: Append, while
// capacity lasts, and Remove write straight into it. Null data gives an empty list with capacity
// 0, and used_ is cut to the capacity.
void CResourceHeaderList::Attach(uint8_t version_, uint8_t release_, uint8_t* data_,
                                 uint32_t capacity_, uint32_t used_)
{
    m_storage.reset();
    m_data = data_;
    m_capacity = data_ ? capacity_ : 0;
    m_used = used_ < m_capacity ? used_ : m_capacity;
    m_owned = false;
    m_version = version_;
    m_release = release_;
    m_cursor = 0;
}

void CResourceHeaderList::TakeBuffer(std::unique_ptr<uint8_t[]> buffer, uint32_t newCapacity)
{
    m_storage = std::move(buffer);
    m_data = m_storage.get();
    m_capacity = newCapacity;
    m_owned = true;
}

void CResourceHeaderList::Rebuilt(std::unique_ptr<uint8_t[]> buffer, uint32_t newCapacity,
                                  uint32_t newUsed, uint8_t newVersion, uint8_t newRelease)
{
    TakeBuffer(std::move(buffer), newCapacity);
    m_used = newUsed;
    m_version = newVersion;
    m_release = newRelease;
    // Every offset may have moved, so iteration is switched off: Next fails until First sets the
    // cursor to 0 again.
    m_cursor = -1;
}

// Makes the capacity at least `needed` bytes in total, not extra; needing 1000 when short
// allocates 1512. The used bytes are copied before TakeBuffer, which frees the previously owned
// block. A borrowed buffer is left to its owner.
bool CResourceHeaderList::Reserve(uint64_t needed)
{
    if (needed <= m_capacity) return true;
    const uint64_t grown = needed + kGrowth;
    if (grown > UINT32_MAX) return false;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[grown]);
    if (!buffer) return false;
    if (m_used) std::memcpy(buffer.get(), m_data, m_used);
    TakeBuffer(std::move(buffer), static_cast<uint32_t>(grown));
    return true;
}

bool CResourceHeaderList::ReadFromChunk(CChunk& chunk)
{
    const uint32_t size = chunk.GetDataSize();
    std::vector<uint8_t> bytes;
    // A size of 150000 arrives as pieces of 65536, 65536 and 18928 bytes. A short read returns
    // before any member is touched, so the list keeps its former content.
    while (bytes.size() < size) {
        const uint32_t have = static_cast<uint32_t>(bytes.size());
        const uint32_t piece = size - have < kReadPiece ? size - have : kReadPiece;
        bytes.resize(size_t{have} + piece);
        const uint32_t got = ReadBuffer(chunk, bytes.data() + have, piece);
        if (got != piece) return false;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size ? size : 1]);
    if (!buffer) return false;
    if (size) std::memcpy(buffer.get(), bytes.data(), size);
    TakeBuffer(std::move(buffer), size);
    m_used = size;
    const SChunkHdr& header = chunk.GetHeader();
    m_version = header.id[1];
    m_release = header.id[2];
    m_cursor = 0;
    return true;
}

// ---- walking

bool CResourceHeaderList::ReadRecord(uint32_t offset, SRecord& out) const
{
    out.offset = offset;
    out.header = CResourceHeader(m_version, m_release);
    const uint32_t length = out.header.Read(m_data + offset, m_used - offset);
    out.parsed = length != 0;
    // Without a length the next record cannot be located, so this one is taken to cover the rest
    // of the used bytes. A damaged record with a known length still counts as parsed; callers must
    // check IsValid as well.
    out.length = out.parsed ? length : m_used - offset;
    return out.parsed;
}

// Calls visit for each record in order until it returns false. A record that cannot be parsed is
// still visited once, as the last. Parsed lengths are never 0, so the loop always advances. The
// visitor must not change the list, since offsets refer to the current buffer.
template <class Visit>
void CResourceHeaderList::Walk(Visit visit) const
{
    uint32_t offset = 0;
    while (offset < m_used) {
        SRecord record;
        const bool parsed = ReadRecord(offset, record);
        if (!visit(record) || !parsed) return;
        offset += record.length;
    }
}

template <class Test>
uint32_t CResourceHeaderList::CountValid(Test test) const
{
    uint32_t count = 0;
    Walk([&](const SRecord& r) {
        if (r.parsed && r.header.IsValid() && test(r.header)) ++count;
        return true;
    });
    return count;
}

bool CResourceHeaderList::First(CResourceHeader& header)
{
    m_cursor = 0;
    return Next(header);
}

bool CResourceHeaderList::Next(CResourceHeader& header)
{
    if (m_cursor < 0 || m_cursor >= m_used) return false;
    SRecord record;
    // A damaged record runs to the end: the walk stops after it.
    (void)ReadRecord(static_cast<uint32_t>(m_cursor), record);
    // Advanced before the validity check, so after a damaged record of known length another call
    // goes on with the record behind it. False therefore means either the end or a damaged record,
    // and `header` is then unchanged.
    m_cursor += record.length;
    if (!record.parsed || !record.header.IsValid()) return false;
    header = record.header;
    return true;
}

// An unparsable tail adds one to the damaged count, however many bytes it spans.
uint32_t CResourceHeaderList::Count(uint32_t* skipped) const
{
    uint32_t count = 0;
    uint32_t damaged = 0;
    Walk([&](const SRecord& r) {
        if (r.parsed && r.header.IsValid())
            ++count;
        else
            ++damaged;
        return true;
    });
    if (skipped) *skipped = damaged;
    return count;
}

uint32_t CResourceHeaderList::CountWithExtra() const
{
    return CountValid([](const CResourceHeader& h) { return h.HasExtra(); });
}

uint32_t CResourceHeaderList::CountNonAscii() const
{
    return CountValid([](const CResourceHeader& h) { return !h.IsAsciiName(); });
}

uint32_t CResourceHeaderList::CountWithUniqueId() const
{
    return CountValid([](const CResourceHeader& h) { return h.HasUniqueId(); });
}

// Finds the lowest format that can hold the valid records without loss. A plain 20-byte ASCII name
// exceeds the 18 bytes of version 0 and needs version 1; a 30-byte name also exceeds the fixed 28
// and needs release 1.
void CResourceHeaderList::GetNeededFormat(bool& needsVersion1, bool& needsRelease1) const
{
    needsVersion1 = false;
    needsRelease1 = false;
    Walk([&](const SRecord& r) {
        if (!r.parsed || !r.header.IsValid()) return true;
        const CResourceHeader& h = r.header;
        const uint32_t nameSize = h.GetNameSize();
        if (h.HasUniqueId() || h.HasDate() || h.HasExtra() || !h.IsAsciiName() ||
            nameSize > CResourceHeader::kLegacyNameSize)
            needsVersion1 = true;
        if (nameSize > CResourceHeader::kFixedNameSize) needsRelease1 = true;
        return true;
    });
}

// The first valid match wins. The index also counts damaged records passed on the way, so it can
// differ from a position among valid records. Without a match the outputs are not written.
bool CResourceHeaderList::FindByKey(const SResourceKey& key, uint32_t* offset, uint32_t* index,
                                    CResourceHeader* header) const
{
    bool found = false;
    uint32_t position = 0;
    Walk([&](const SRecord& r) {
        if (r.parsed && r.header.IsValid() && r.header.key == key) {
            found = true;
            if (offset) *offset = r.offset;
            if (index) *index = position;
            if (header) *header = r.header;
            return false;
        }
        ++position;
        return true;
    });
    return found;
}

// ---- changing the list

bool CResourceHeaderList::Append(const CResourceHeader& header)
{
    const uint8_t headerVersion = header.GetVersion();
    const uint8_t headerRelease = header.GetRelease();
    if (headerVersion > 1) return false;
    if (IsNewerFormat(headerVersion, headerRelease, m_version, m_release) &&
        !ChangeVersion(headerVersion, headerRelease))
        return false;
    CResourceHeader record(header);
    if (headerVersion < m_version) record.SetVersion(m_version, m_release);
    const uint32_t size = record.GetSize();
    // Size is 0 when the list's own version is neither 0 nor 1, so such a list accepts no record.
    if (size == 0 || !Reserve(uint64_t{m_used} + size)) return false;
    (void)record.Write(m_data + m_used);  // writes the GetSize() bytes reserved
    m_used += size;
    return true;
}

// Rewrites the valid records in another format, dropping damaged ones. If given, `offset` should
// be the end of a record and is moved to the matching place: with two valid records before it and
// version 0 as the target, it becomes 2 * 24 = 48. Offset 0 matches no record end and rightly
// stays 0.
bool CResourceHeaderList::Reencode(uint8_t version_, uint8_t release_, uint32_t* offset)
{
    if (version_ == m_version && release_ == m_release) return true;
    // Another version would write nothing and lose every header.
    if (version_ > 1) return false;
    COutput out;
    if (!out.Start(m_capacity)) return false;
    bool ok = true;
    bool mapped = false;
    uint32_t newOffset = 0;
    Walk([&](const SRecord& r) {
        if (!r.parsed) return false;
        if (r.header.IsValid()) {
            ok = out.PutAs(r.header, version_, release_);
            if (!ok) return false;
        }
        if (offset && !mapped && r.offset + r.length == *offset) {
            newOffset = out.length;
            mapped = true;
        }
        return true;
    });
    if (!ok) return false;
    Rebuilt(std::move(out.buffer), out.capacity, out.length, version_, release_);
    if (mapped) *offset = newOffset;
    return true;
}

// The offset must be the exact start of a parsable record, which may itself be damaged. A newer
// header raises the whole list to its format; an older one is written in the list's format.
bool CResourceHeaderList::ReplaceAt(uint32_t offset, const CResourceHeader& header)
{
    uint8_t newVersion = m_version;
    uint8_t newRelease = m_release;
    if (IsNewerFormat(header.GetVersion(), header.GetRelease(), m_version, m_release)) {
        newVersion = header.GetVersion();
        newRelease = header.GetRelease();
    }
    if (newVersion > 1) return false;
    bool found = false;
    Walk([&](const SRecord& r) {
        found = r.parsed && r.offset == offset;
        return !found && r.offset < offset;
    });
    if (!found) return false;

    const bool sameFormat = newVersion == m_version && newRelease == m_release;
    COutput out;
    if (!out.Start(m_capacity)) return false;
    bool ok = true;
    Walk([&](const SRecord& r) {
        if (!r.parsed) return false;
        if (r.offset == offset)
            ok = out.PutAs(header, newVersion, newRelease);
        else if (!r.header.IsValid())
            return true;  // damaged records are not carried over
        else if (sameFormat)
            ok = out.PutBytes(m_data + r.offset, r.length);
        else
            ok = out.PutAs(r.header, newVersion, newRelease);
        return ok;
    });
    if (!ok) return false;
    Rebuilt(std::move(out.buffer), out.capacity, out.length, newVersion, newRelease);
    return true;
}

bool CResourceHeaderList::Remove(uint32_t offset)
{
    // Check the record and everything after it before moving a byte.
    bool found = false;
    // Damage before the removed record is tolerated, but a damaged record after it refuses the
    // removal.
    bool tailIntact = true;
    uint32_t length = 0;
    Walk([&](const SRecord& r) {
        if (r.offset < offset) return true;
        if (r.offset == offset) {
            found = r.parsed && r.header.IsValid();
            length = r.length;
            return found;
        }
        if (!found) return false;
        tailIntact = r.parsed && r.header.IsValid();
        return tailIntact;
    });
    if (!found || !tailIntact) return false;
    const uint32_t end = offset + length;
    std::memmove(m_data + offset, m_data + end, m_used - end);
    m_used -= length;
    // Keeps the cursor on the same following record. Removing 24 bytes at offset 24 turns a cursor
    // of 72 into 48; a cursor of 48, just behind the removed record, becomes 24, where the next
    // record now starts.
    if (m_cursor > offset) m_cursor = m_cursor - length > offset ? m_cursor - length : offset;
    return true;
}
