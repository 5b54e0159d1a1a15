/*
 * Walks and edits a tree of size-prefixed chunks in place inside one buffer. The position is a
 * linked list of heap-allocated cursors, from the current chunk up to the root, with cached
 * headers and addresses. Attach checks the root and splits the capacity into used and free bytes;
 * then Enter adds a cursor, Next re-aims it and Leave frees it, and Find and GoTo build on these.
 * Edits that change a size go through MakeRoom or RemoveBytes, which shift the bytes behind the
 * change and then correct the enclosing sizes. Enclosing headers lie in front of the changed
 * bytes, so their cached addresses stay good.
 */
#include "platform/ChunkNav.h"

#include "platform/BigEndian.h"
#include "platform/Chunk.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint8_t kFlagLeaf = 0x08;
constexpr uint8_t kFlagSystem = 0x10;
constexpr uint8_t kFlagNoChildren = 0x20;
// m_depth has 16 bits, so entering one level more would wrap it to 0 and mislead the depth tests
// in Find.
constexpr uint16_t kMaxDepth = 0xFFFF;

// Addresses are compared as integers because GoTo and PasteChunk may be given pointers into
// another buffer, where C++ leaves the order of raw pointers unspecified.
uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Any selector other than BitClear and BitSet lets the chunk pass. With flags 0x18, BitClear on
// bit 0x10 fails and BitSet passes.
bool SelectorAgrees(int selector, uint8_t flags, uint8_t bit)
{
    if (selector == CChunkNav::BitClear) return (flags & bit) == 0;
    if (selector == CChunkNav::BitSet) return (flags & bit) != 0;
    return true;
}

bool Matches(const SChunkHeader& header, SChunkWanted type, int system, int leaf)
{
    if (type.present && header.id0 != type.type) return false;
    return SelectorAgrees(system, header.flags, kFlagSystem) &&
           SelectorAgrees(leaf, header.flags, kFlagLeaf);
}

// A chunk may have 0 as its id byte, so found, not id, tells success.
SChunkFound FoundAt(const CChunkCursor* cursor)
{
    SChunkFound result;
    result.id = cursor->header.id0;
    result.found = 1;
    return result;
}

// Sizes of a navigator stay below 4 GiB; a larger capacity is simply not used.
uint64_t ClampCapacity(size_t capacity)
{
    // m_used and m_free are 32-bit and add up to the capacity; the limit keeps Attach's casts from
    // losing bits.
    return capacity > UINT32_MAX ? UINT32_MAX : static_cast<uint64_t>(capacity);
}

}  // namespace

// ---------------------------------------------------------------------------
// SChunkHeader, CChunkCursor

void SChunkHeader::Read()
{
    // Nothing is checked here: eight bytes must be readable at address, which Attach and
    // ReadContained establish before they call.
    id0 = address[0];
    id1 = address[1];
    id2 = address[2];
    flags = address[3];
    size = GetBE32(address + 4);
}

void SChunkHeader::Write() const
{
    address[0] = id0;
    address[1] = id1;
    address[2] = id2;
    address[3] = flags;
    PutBE32(address + 4, size);
}

CChunkCursor::CChunkCursor(CChunkCursor* parentCursor, uint8_t* headerAddress)
    : parent(parentCursor), data(headerAddress + CHUNK_HEADER_SIZE)
{
    header.address = headerAddress;
    header.Read();
}

void CChunkCursor::MoveTo(uint8_t* headerAddress)
{
    header.address = headerAddress;
    header.Read();
    data = headerAddress + CHUNK_HEADER_SIZE;
}

// ---------------------------------------------------------------------------
// Construction

CChunkNav::CChunkNav(void* data, size_t capacity)
{
    Attach(static_cast<uint8_t*>(data), ClampCapacity(capacity));
}

CChunkNav::CChunkNav(const CChunkNav& other, void* data, size_t capacity)
{
    CopyRootFrom(other, static_cast<uint8_t*>(data), ClampCapacity(capacity));
}

// A chunk of 100 data bytes with extra 20 gets a 128-byte buffer, of which 108 are used and 20
// free. A total beyond 32 bits or a failed allocation leaves the navigator invalid.
CChunkNav::CChunkNav(const CChunkNav& other, uint32_t extra)
{
    if (!other.IsValid()) return;
    const uint64_t total = uint64_t{CHUNK_HEADER_SIZE} + other.GetSize() + extra;
    if (total > UINT32_MAX) return;
    uint8_t* own = new (std::nothrow) uint8_t[static_cast<size_t>(total)]();
    if (!own) return;
    // Ownership is recorded before the copy, so the destructor frees the buffer even if
    // CopyRootFrom refuses.
    m_ownsBuffer = true;
    m_buffer = own;
    CopyRootFrom(other, own, total);
}

CChunkNav::~CChunkNav()
{
    DropCursors();
    if (m_ownsBuffer) delete[] m_buffer;
}

void CChunkNav::CopyRootFrom(const CChunkNav& other, uint8_t* data, uint64_t capacity)
{
    if (!other.IsValid() || !data) return;
    const SChunkHeader& source = other.GetHeader();
    // Tested before the first write, so a destination that is too small keeps its bytes.
    if (uint64_t{CHUNK_HEADER_SIZE} + source.size > capacity) return;
    // Data first: the header written afterwards may overlap source bytes
    // only when the caller copies a chunk onto itself.
    if (source.size) std::memmove(data + CHUNK_HEADER_SIZE, other.GetData(), source.size);
    SChunkHeader copy = source;
    copy.address = data;
    copy.Write();
    Attach(data, capacity);
}

// On refusal m_current stays null, which is what IsValid reports. With a root size of 92 and a
// capacity of 256, used becomes 100 and free 156.
void CChunkNav::Attach(uint8_t* data, uint64_t capacity)
{
    if (!data || capacity < CHUNK_HEADER_SIZE) return;
    SChunkHeader root;
    root.address = data;
    root.Read();
    const uint64_t rootUsed = uint64_t{CHUNK_HEADER_SIZE} + root.size;
    if (rootUsed > capacity) return;  // the tree claims more than the buffer holds
    m_buffer = data;
    m_current = new CChunkCursor(nullptr, data);
    m_used = static_cast<uint32_t>(rootUsed);
    m_free = static_cast<uint32_t>(capacity - rootUsed);
    m_depth = 0;
}

void CChunkNav::DropCursors()
{
    // Iterative: a damaged tree may nest tens of thousands of levels.
    while (m_current) {
        CChunkCursor* parent = m_current->parent;
        delete m_current;
        m_current = parent;
    }
}

// ---------------------------------------------------------------------------
// Accessors

uint32_t CChunkNav::GetSize() const { return m_current ? m_current->header.size : 0; }

uint8_t* CChunkNav::GetData() const { return m_current ? m_current->data : nullptr; }

const SChunkHeader& CChunkNav::GetHeader() const
{
    // An invalid navigator answers with this zeroed header, whose address is null; being static,
    // it outlives the returned reference.
    static const SChunkHeader none;
    return m_current ? m_current->header : none;
}

// ---------------------------------------------------------------------------
// Moving

bool CChunkNav::CanDescendInto(const SChunkHeader& header) const
{
    return (header.flags & (kFlagNoChildren | kFlagLeaf)) == 0 && m_depth < kMaxDepth;
}

bool CChunkNav::ReadContained(uint8_t* address, const uint8_t* end, SChunkHeader& out) const
{
    // Without this test the unsigned subtraction below would wrap to a huge room.
    if (Addr(address) > Addr(end)) return false;
    const uint64_t room = Addr(end) - Addr(address);
    if (room < CHUNK_HEADER_SIZE) return false;
    out.address = address;
    out.Read();
    // The sum is 64-bit because a size of 0xFFFFFFFF plus 8 would wrap to 7 in 32 bits and pass.
    // With room 20, a size of 12 fits and 13 does not. out is already overwritten by now, so it is
    // meaningful only on true.
    return uint64_t{CHUNK_HEADER_SIZE} + out.size <= room;
}

SChunkFound CChunkNav::GoRoot()
{
    if (!m_current) return {};
    while (m_current->parent) {
        CChunkCursor* parent = m_current->parent;
        delete m_current;
        m_current = parent;
    }
    m_depth = 0;
    return FoundAt(m_current);
}

// The parent's cached header is used without reading it again; AddToAncestors has kept it equal to
// the buffer.
SChunkFound CChunkNav::Leave()
{
    if (!m_current || !m_current->parent) return {};
    CChunkCursor* parent = m_current->parent;
    delete m_current;
    m_current = parent;
    --m_depth;
    return FoundAt(m_current);
}

// Only the first child is tested: when it does not match, the move fails without trying the
// children after it.
SChunkFound CChunkNav::Enter(SChunkWanted type, int system, int leaf)
{
    if (!m_current) return {};
    const SChunkHeader& here = m_current->header;
    if (!CanDescendInto(here) || here.size == 0) return {};
    SChunkHeader child;
    if (!ReadContained(m_current->data, m_current->data + here.size, child)) return {};
    if (!Matches(child, type, system, leaf)) return {};
    m_current = new CChunkCursor(m_current, child.address);
    ++m_depth;
    return FoundAt(m_current);
}

// The sibling starts right behind the current data. Behind the last child that address is the
// parent's end, so the room is 0 and the move fails. A sibling that does not match is not skipped.
SChunkFound CChunkNav::Next(SChunkWanted type, int system, int leaf)
{
    if (!m_current || !m_current->parent) return {};
    const CChunkCursor* parent = m_current->parent;
    SChunkHeader sibling;
    if (!ReadContained(m_current->data + m_current->header.size, parent->data + parent->header.size,
                       sibling))
        return {};
    if (!Matches(sibling, type, system, leaf)) return {};
    m_current->MoveTo(sibling.address);
    return FoundAt(m_current);
}

// Visits chunks in buffer order: the first child, else the next sibling, else it climbs until an
// ancestor has a next sibling. The starting chunk itself is not tested. When the search runs out,
// the climb has already happened and the position stays where it ended.
SChunkFound CChunkNav::Find(SChunkWanted type, int system, int leaf, uint16_t floor,
                            uint16_t maximum)
{
    if (!m_current) return {};
    // A maximum of 0 means no limit, so floor alone counts; otherwise the lower value wins: floor
    // 5 with maximum 2 gives limit 2.
    const uint16_t limit = (maximum == 0 || floor < maximum) ? floor : maximum;
    for (;;) {
        bool moved = false;
        // Chunks at depth maximum are not entered, which saves walking subtrees that cannot match.
        if (maximum == 0 || m_depth < maximum) moved = static_cast<bool>(Enter());
        while (!moved) {
            // Leave runs before the depth is compared, so climbing back to limit ends the search
            // without trying siblings there. With limit 1, a search inside a depth-1 chunk ends at
            // that chunk.
            if (Next()) {
                moved = true;
            } else if (!Leave() || m_depth <= limit) {
                return {};
            }
        }
        if (Matches(m_current->header, type, system, leaf) && (maximum == 0 || m_depth == maximum))
            return FoundAt(m_current);
    }
}

// Enclosing headers have lower addresses, so the climb stops at the first one not behind the
// target, and the search then runs forward through rising addresses. An address where no header
// starts costs a walk over the rest of the tree and fails.
SChunkFound CChunkNav::GoTo(const void* address, uint16_t maximum)
{
    if (!m_current) return {};
    while (Addr(address) < Addr(m_current->header.address)) {
        if (!Leave()) return {};
    }
    while (Addr(m_current->header.address) != Addr(address)) {
        if (!Find(SChunkWanted(), Either, Either, 0, maximum)) return {};
    }
    return FoundAt(m_current);
}

// ---------------------------------------------------------------------------
// Editing

void CChunkNav::AddToAncestors(CChunkCursor* from, int64_t delta)
{
    // Every enclosing size stays within the root's, which used bounds.
    for (CChunkCursor* c = from; c; c = c->parent) {
        // Signed 64-bit arithmetic serves growth and shrinkage alike and keeps sizes above 2 GiB
        // intact. Cursor and buffer change together because later moves rely on the cached size.
        c->header.size = static_cast<uint32_t>(static_cast<int64_t>(c->header.size) + delta);
        c->header.Write();
    }
}

// address must lie in the used part or at its end. With 100 bytes used, 50 free and 12 wanted at
// offset 60, the 40 bytes behind move to offset 72, offsets 60 to 71 become zero, and 112 are used
// with 38 free. Moving must precede clearing, which would otherwise wipe bytes still to be moved.
bool CChunkNav::MakeRoom(uint8_t* address, uint64_t count, CChunkCursor* enclosing)
{
    if (count > m_free) return false;
    uint8_t* end = m_buffer + m_used;
    const size_t tail = static_cast<size_t>(end - address);
    if (tail) std::memmove(address + count, address, tail);
    std::memset(address, 0, static_cast<size_t>(count));
    m_used += static_cast<uint32_t>(count);
    m_free -= static_cast<uint32_t>(count);
    AddToAncestors(enclosing, static_cast<int64_t>(count));
    return true;
}

// The bytes given up at the end are not cleared; MakeRoom zeroes whatever it opens, so they do not
// reappear in grown data.
void CChunkNav::RemoveBytes(uint8_t* address, uint64_t count, CChunkCursor* enclosing)
{
    uint8_t* end = m_buffer + m_used;
    const size_t tail = static_cast<size_t>(end - (address + count));
    if (tail) std::memmove(address, address + count, tail);
    m_used -= static_cast<uint32_t>(count);
    m_free += static_cast<uint32_t>(count);
    AddToAncestors(enclosing, -static_cast<int64_t>(count));
}

bool CChunkNav::ResizeData(uint32_t size)
{
    if (!m_current) return false;
    const uint32_t old = m_current->header.size;
    if (size == old) return true;
    // The current chunk encloses its own new bytes, so its size is the first to be raised.
    if (size > old) return MakeRoom(m_current->data + old, uint64_t{size} - old, m_current);

    // Shrinking drops the end of the data and pulls the rest of the tree in.
    RemoveBytes(m_current->data + size, old - size, m_current);
    return true;
}

bool CChunkNav::ResizeData(uint32_t size, uint8_t*& data)
{
    const bool ok = ResizeData(size);
    data = ok ? m_current->data : nullptr;
    return ok;
}

// Never grows the chunk; ResizeData has to come first. The 64-bit sum keeps a large offset from
// wrapping, and memmove allows bytes to come from this same buffer.
bool CChunkNav::WriteData(const void* bytes, uint32_t count, uint32_t offset)
{
    if (!m_current) return false;
    if (uint64_t{offset} + count > m_current->header.size) return false;
    if (count) std::memmove(m_current->data + offset, bytes, count);
    return true;
}

bool CChunkNav::Delete()
{
    if (!m_current || !m_current->parent) return false;
    uint8_t* at = m_current->header.address;
    CChunkCursor* parent = m_current->parent;
    // The parent is the innermost chunk that loses bytes; the removed chunk's own size stays out
    // of the correction.
    RemoveBytes(at, CHUNK_HEADER_SIZE + m_current->header.size, parent);

    SChunkHeader sibling;
    // A following sibling has now slid to the freed address, and the parent's size is already the
    // reduced one. After the last child is deleted nothing fits there, and the parent takes over.
    if (ReadContained(at, parent->data + parent->header.size, sibling)) {
        m_current->MoveTo(at);
    } else {
        delete m_current;
        m_current = parent;
        --m_depth;
    }
    return true;
}

// Either counts as BitClear here, so the flag stays 0. address stays null until the caller places
// the header.
SChunkHeader CChunkNav::NewHeader(int system, int leaf, uint8_t id0, uint8_t id1, uint8_t id2,
                                  uint32_t size)
{
    SChunkHeader header;
    header.id0 = id0;
    header.id1 = id1;
    header.id2 = id2;
    header.flags = static_cast<uint8_t>((system == BitSet ? kFlagSystem : 0) |
                                        (leaf == BitSet ? kFlagLeaf : 0));
    header.size = leaf == BitSet ? size : 0;  // only a leaf starts with data
    return header;
}

// A sibling needs a parent whose size can grow, so the root is refused. The header is written
// after MakeRoom, which clears those bytes.
bool CChunkNav::InsertAfterCurrent(const SChunkHeader& header)
{
    if (!m_current || !m_current->parent) return false;
    uint8_t* at = m_current->data + m_current->header.size;
    if (!MakeRoom(at, uint64_t{CHUNK_HEADER_SIZE} + header.size, m_current->parent)) return false;
    SChunkHeader placed = header;
    placed.address = at;
    placed.Write();
    m_current->MoveTo(at);
    return true;
}

bool CChunkNav::InsertChunk(int system, int leaf, uint8_t id0, uint8_t id1, uint8_t id2,
                            uint32_t size)
{
    return InsertAfterCurrent(NewHeader(system, leaf, id0, id1, id2, size));
}

bool CChunkNav::InsertSibling(uint32_t size)
{
    if (!m_current) return false;
    // A copy, because the cursor's own header must stay true if the insertion is refused.
    SChunkHeader header = m_current->header;
    header.size = size;
    return InsertAfterCurrent(header);
}

bool CChunkNav::CreateChild(int system, int leaf, uint8_t id0, uint8_t id1, uint8_t id2,
                            uint32_t size)
{
    // New content goes only into an empty chunk that can be entered, so the
    // chunk is never laid over existing data and never left half-built.
    if (!m_current || m_current->header.size != 0 || !CanDescendInto(m_current->header))
        return false;
    SChunkHeader header = NewHeader(system, leaf, id0, id1, id2, size);
    // The current chunk's size goes from 0 to 8 plus the child's: a 16-byte leaf makes it 24.
    if (!MakeRoom(m_current->data, uint64_t{CHUNK_HEADER_SIZE} + header.size, m_current))
        return false;
    header.address = m_current->data;
    header.Write();
    m_current = new CChunkCursor(m_current, header.address);
    ++m_depth;
    return true;
}

bool CChunkNav::PasteChunk(const CChunkNav& other)
{
    if (!m_current || !other.IsValid()) return false;
    if (m_current->header.size != 0 || !CanDescendInto(m_current->header)) return false;
    const SChunkHeader source = other.GetHeader();  // by value: it may be our own cursor's
    const uint64_t count = uint64_t{CHUNK_HEADER_SIZE} + source.size;
    if (count > m_free) return false;

    // The source may lie in this very buffer, where making room moves it.
    const uint8_t* bytes = other.GetData();
    std::vector<uint8_t> saved;
    const uintptr_t from = Addr(source.address);
    // Tests two half-open ranges for overlap, over the whole capacity and not just the used part.
    if (from < Addr(m_buffer) + m_used + m_free && Addr(m_buffer) < from + count) {
        saved.assign(bytes, bytes + source.size);
        bytes = saved.data();
    }

    if (!MakeRoom(m_current->data, count, m_current)) return false;
    SChunkHeader placed = source;
    placed.address = m_current->data;
    placed.Write();
    // memcpy is enough: bytes points at the saved copy or at memory apart from this buffer.
    if (source.size) std::memcpy(placed.address + CHUNK_HEADER_SIZE, bytes, source.size);
    m_current = new CChunkCursor(m_current, placed.address);
    ++m_depth;
    return true;
}
