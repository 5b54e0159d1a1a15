/*
 * Implements root chunks, which hold the stream their children are read from or written to.
 * Opening checks the stream, passes the root header and then runs BeginData; Finish runs the
 * trailer, the base class's finish and the stream's close, in that order. A seekable root notes
 * child positions while writing and stores the list as its last child; a reader takes the list
 * from there, or hops from header to header, once a seek or the trailer needs it. The resource
 * root puts a tag chunk before the items, and the memory variant opens itself on construction.
 * m_state carries failure between the steps.
 */
#include "platform/ChunkRoot.h"

#include "platform/BigEndian.h"
#include "platform/BoundedReader.h"
#include "platform/LittleEndian.h"
#include "platform/Unicode.h"

#include <cstring>

namespace {

constexpr uint32_t kTailBase = 1024;
constexpr uint32_t kTailAlignMask = 0x1FF;
constexpr uint64_t kSeekChunkLimit = 0x1FFFFFFC;
constexpr uint32_t kMinResourceRootSize = 15;

// A root's data must be long enough for the tag chunk, and all of it in the
// stream.
bool RootFits(const SChunkHdr& header, uint64_t streamSize)
{
    // The 64-bit sum keeps a declared size near 4 GiB from wrapping and seeming to fit.
    return header.size >= kMinResourceRootSize &&
           CHUNK_HEADER_SIZE + static_cast<uint64_t>(header.size) <= streamSize;
}

bool IsResourceRootId(uint32_t id)
{
    return id == CHUNK_ID_RESOURCE_ROOT || id == CHUNK_ID_RESOURCE_ROOT_SEEK;
}

const char kSeekBegin[4] = {'L', 'B', 'E', 'G'};
const char kSeekEnd[4] = {'L', 'E', 'N', 'D'};

}  // namespace

// ---------------------------------------------------------------------------
// CChunkRootBase

CChunkRootBase::CChunkRootBase() : CChunkBase(SChunkHdr(CHUNK_ID_DEFAULT_ROOT, 0)) {}

CChunkRootBase::CChunkRootBase(const SChunkHdr& header) : CChunkBase(header) {}

CChunkRootBase::~CChunkRootBase()
{
    DetachOpenChild();
    (void)CloseStream();  // a destructor has no one to tell; a writer closes first
    m_stream = nullptr;
}

void CChunkRootBase::AdoptStream(std::unique_ptr<CFinal> stream)
{
    (void)CloseStream();  // the stream given up is not used again
    // m_stream is a plain pointer to what m_ownedStream holds, so both change together. A null
    // stream is accepted here and makes OpenStream fail later.
    m_ownedStream = std::move(stream);
    m_stream = m_ownedStream.get();
}

bool CChunkRootBase::CloseStream()
{
    // Finish and the destructor both come here, so a stream that is absent or already closed
    // counts as done. Its error is not looked at again: the call that really closes it is the one
    // whose result matters.
    if (!m_ownedStream || m_ownedStream->GetStatus() == STREAM_CLOSED) return true;
    m_ownedStream->Close();
    // A file whose close fails did not get all its bytes.
    return m_ownedStream->GetError() == STREAM_ERR_NONE;
}

// One child is left out of the number, so 5 counted children give 4 items; 0 stays 0 instead of
// wrapping.
uint32_t CChunkRootBase::GetItemCount() { return m_childCount ? m_childCount - 1 : 0; }

bool CChunkRootBase::AddTag(std::unique_ptr<CChunkTag>&) { return false; }

bool CChunkRootBase::StreamOk() { return true; }

void CChunkRootBase::SetFileName(const wchar_t* name) { m_fileName = name ? name : L""; }

void CChunkRootBase::SetFileNameA(const char* name)
{
    // Cleared first, so a null name or one that Utf8ToWide refuses leaves no name rather than the
    // former one.
    m_fileName.clear();
    if (!name) return;
    std::wstring wide;
    if (Utf8ToWide(reinterpret_cast<const uint8_t*>(name), static_cast<uint32_t>(std::strlen(name)),
                   wide))
        m_fileName = wide;
}

// Success is judged by the status the stream reports after Open, and m_state follows the mode it
// really has, which is why the callers test m_state as well.
bool CChunkRootBase::OpenStream(int mode, int32_t status)
{
    if (!m_stream) return false;
    m_stream->Open(m_fileName, mode, nullptr);
    if (m_stream->GetStatus() != status || !StreamOk()) return false;
    m_state = StateFromMode(m_stream->GetMode());
    // The root starts the stream.
    return StreamPosition() == 0;
}

// Failure resets only the state and the name; the stream is left to CloseStream. Because this runs
// after the whole chain of steps, a CHUNK_FAILED set by BeginData ends as CHUNK_CLOSED.
bool CChunkRootBase::EndOpen(bool ok)
{
    if (!ok) {
        m_state = CHUNK_CLOSED;
        m_fileName.clear();
    }
    return ok;
}

bool CChunkRootBase::OpenWrite()
{
    // The order of the chain matters: the position test catches a header written short before
    // BeginData puts children behind it.
    return EndOpen(OpenStream(STREAM_MODE_WRITE, STREAM_WRITING) && m_state == CHUNK_WRITING &&
                   WriteHeader(m_header) && StreamPosition() == CHUNK_HEADER_SIZE && BeginData());
}

bool CChunkRootBase::OpenRead()
{
    // Everything the root declares must be in the stream.
    return EndOpen(OpenStream(STREAM_MODE_READ, STREAM_READING) && m_state == CHUNK_READING &&
                   ReadHeader(m_header) && IsResourceRoot() &&
                   StreamPosition() == CHUNK_HEADER_SIZE &&
                   RootFits(m_header, m_stream->GetSize()) && BeginData());
}

bool CChunkRootBase::Finish()
{
    // The trailer comes first because the seek table is still a child of the open root. The
    // results are kept in variables so that one failed step does not skip the closing steps after
    // it.
    const bool trailer = WriteTrailer();
    const bool finished = CChunkBase::Finish();
    const bool closed = MarkClosed();
    const bool streamClosed = CloseStream();
    return trailer && finished && closed && streamClosed;
}

// The declared size is ignored; the size really written is what gets passed on for the header.
bool CChunkRootBase::PatchHeader(uint32_t flagsPosition, uint32_t writtenSize,
                                 uint32_t /*declaredSize*/, uint8_t flags)
{
    return PatchInStream(flagsPosition, writtenSize, flags);
}

// buffer must hold all of source.GetDataSize() bytes, since the data passes through it in one
// piece. Reading comes first, so a short read creates no child.
bool CChunkRootBase::CopyFrom(CChunk& source, void* buffer)
{
    const uint32_t size = source.GetDataSize();
    if (source.ReadBufferRaw(buffer, size) != size) return false;
    std::unique_ptr<CChunk> child;
    if (!CreateChunk(child, source.GetId())) return false;
    bool ok = child->WriteBufferRaw(buffer, size) == size;
    // CloseChunk stands to the left of && so that the child is closed even after a short write.
    ok = CloseChunk(child) && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// CChunkRootWithSeek

CChunkRootWithSeek::CChunkRootWithSeek() { m_seekTable.reserve(16); }

CChunkRootWithSeek::CChunkRootWithSeek(const SChunkHdr& header) : CChunkRootBase(header)
{
    m_seekTable.reserve(16);
}

// By default no child is left out of the table; CResourceChunk excludes its tag chunk.
bool CChunkRootWithSeek::ExcludeFromSeek(uint32_t) { return false; }

// The number of bytes between the end of the table and the end of the stream, which
// ReadSeekTableChunk subtracts.
uint32_t CChunkRootWithSeek::GetTailSize() { return 0; }

// Chooses how much to read from the end before the table's length is known. Root data of 800 bytes
// gives 800; 5000 gives 1024 + (5000 & 511) = 1024 + 392 = 1416. The result never exceeds
// rootDataSize.
uint32_t CChunkRootWithSeek::GetSeekTailLength(uint32_t rootDataSize)
{
    return rootDataSize <= kTailBase ? rootDataSize : kTailBase + (rootDataSize & kTailAlignMask);
}

void CChunkRootWithSeek::SetSeekTable(const std::vector<uint32_t>& offsets)
{
    // The offsets are taken as given. A reader holding a non-empty list does not load its own,
    // because LoadSeekTable returns early.
    m_seekTable = offsets;
}

bool CChunkRootWithSeek::CreateChunk(std::unique_ptr<CChunk>& child, uint32_t id)
{
    // Taken before the child is created, because the table lists where a child's header starts.
    const int64_t position = StreamPosition();
    if (!CChunkBase::CreateChunk(child, id)) return false;
    if (!ExcludeFromSeek(id)) m_seekTable.push_back(static_cast<uint32_t>(position));
    return true;
}

// Writes the child in one go only when no other child is open and the position is known, since the
// offset must be listed afterwards; the other cases take the stepwise route. Null data with size 0
// is a valid empty leaf.
bool CChunkRootWithSeek::WriteLeaf(uint32_t id, const void* data, uint32_t size)
{
    const int64_t position = StreamPosition();
    if (m_state != CHUNK_WRITING || m_openChild || position < 0 || (size != 0 && !data))
        return WriteChildInSteps(id, data, size);
    if (!WriteChildAtOnce(id, data, size)) return false;
    if (!ExcludeFromSeek(id)) m_seekTable.push_back(static_cast<uint32_t>(position));
    return true;
}

bool CChunkRootWithSeek::OpenNextChunk(std::unique_ptr<CChunk>& child)
{
    if (!CChunkBase::OpenNextChunk(child)) return false;
    if (HasSeekTable() && child->GetId() == CHUNK_ID_SEEK_TABLE) {
        // The table ends the children and is not one of the items.
        (void)CloseChunk(child);  // no child is answered either way
        // Keeps the table out of the number that GetItemCount starts from.
        if (m_childCount) --m_childCount;
        return false;
    }
    return true;
}

bool CChunkRootWithSeek::WriteTrailer()
{
    if (m_state == CHUNK_WRITING) {
        // A plain child, so that the table does not list itself.
        std::unique_ptr<CChunk> table;
        bool ok = CChunkBase::CreateChunk(table, CHUNK_ID_SEEK_TABLE);
        if (ok) {
            // A short write fails the table, which HasFailed tells below.
            (void)table->WriteBuffer(kSeekBegin, 4);
            for (uint32_t offset : m_seekTable) table->Write(offset);
            (void)table->WriteBuffer(kSeekEnd, 4);
            // The number of entries goes last so that a reader can find it from the end without
            // knowing the table's length. Three offsets give 4 + 12 + 4 + 4 = 24 data bytes, or 32
            // with the header.
            table->Write(static_cast<uint32_t>(m_seekTable.size()));
            ok = !table->HasFailed();
        }
        // Creation may have left no table to close; one that exists is closed even when writing to
        // it failed.
        if (table) ok = CChunkBase::CloseChunk(table) && ok;
        if (!ok) m_state = CHUNK_FAILED;
        return ok;
    }
    // Loading here makes Finish fail for a root that announces a table but holds a bad one, even
    // if nobody has sought by index.
    if (m_state == CHUNK_READING) return !HasSeekTable() || LoadSeekTable();
    m_state = CHUNK_FAILED;
    return false;
}

// Index 0 needs no table, and for a writer it is the only one that can succeed, as LoadSeekTable
// refuses a writer. An index beyond the list leaves the position alone and reports only whether
// the stream has an error.
bool CChunkRootWithSeek::SeekToChunk(uint32_t index)
{
    if (m_state != CHUNK_READING && m_state != CHUNK_WRITING) return false;
    if (index == 0) return SeekTo(m_firstChildOffset);
    if (!LoadSeekTable()) return false;
    if (index >= m_seekTable.size()) return !StreamError();
    return SeekTo(m_seekTable[index]);
}

bool CChunkRootWithSeek::LoadSeekTable()
{
    // A writer's table is the one it is building; only a reader loads one.
    if (m_state != CHUNK_READING) return false;
    // A non-empty list counts as complete. That is why the failure branch below must clear it:
    // WalkHeaders may have stopped halfway.
    if (!m_seekTable.empty()) return true;
    // Loading moves the stream, so the caller's position is remembered and restored; a seek list
    // can thus be loaded in the middle of reading.
    const int64_t back = StreamPosition();
    bool ok = back >= 0 && (HasSeekTable() ? ReadSeekTableChunk() : WalkHeaders());
    if (ok) ok = SeekTo(static_cast<uint64_t>(back));
    if (!ok) {
        m_seekTable.clear();
        if (back >= 0) (void)SeekTo(static_cast<uint64_t>(back));  // failing either way
        m_state = CHUNK_FAILED;
    }
    return ok;
}

// Builds the list from the headers alone, jumping over the data. Each round advances by at least
// the eight header bytes, so the loop ends.
bool CChunkRootWithSeek::WalkHeaders()
{
    if (!SeekTo(m_firstChildOffset)) return false;
    for (;;) {
        const uint32_t remaining = GetRemaining();
        if (remaining == 0) return m_state == CHUNK_READING && !StreamError();
        if (remaining < CHUNK_HEADER_SIZE) return false;
        const int64_t position = StreamPosition();
        m_seekTable.push_back(static_cast<uint32_t>(position));
        SChunkHdr header;
        if (!ReadHeader(header)) return false;
        if (header.size & 0x80000000u) return false;
        // The child must end inside the root: with 100 bytes remaining, a size of 92 fits and 93
        // does not.
        if (static_cast<uint64_t>(header.size) + CHUNK_HEADER_SIZE > remaining) return false;
        if (!SeekTo(static_cast<uint64_t>(position) + CHUNK_HEADER_SIZE + header.size))
            return false;
    }
}

// Reads the length bytes that finish at end. A length above end is refused because the subtraction
// would wrap; a short read is a failure, while length 0 succeeds with an empty vector.
bool CChunkRootWithSeek::ReadTail(uint64_t end, uint32_t length, std::vector<uint8_t>& bytes)
{
    if (length > end) return false;
    if (!SeekTo(end - length)) return false;
    bytes.assign(length, 0);
    if (length == 0) return true;
    m_stream->Read(bytes.data(), length);
    return m_stream->GetLastCount() == length && !StreamError();
}

// Works backwards: the last four bytes before the tail give the number of entries, which gives the
// table's length and start, and only then is the chunk checked from front to back. m_seekTable is
// not touched until everything agrees.
bool CChunkRootWithSeek::ReadSeekTableChunk()
{
    const uint64_t streamSize = m_stream ? m_stream->GetSize() : 0;
    const uint64_t tailSize = GetTailSize();
    if (streamSize < tailSize) return false;
    const uint64_t end = streamSize - tailSize;

    const uint32_t tailLength = GetSeekTailLength(m_header.size);
    std::vector<uint8_t> bytes;
    if (tailLength < 4 || !ReadTail(end, tailLength, bytes)) return false;

    const uint32_t n = GetBE32(bytes.data() + bytes.size() - 4);
    // The 20 is eight header bytes, two four-byte marks and the four-byte count, so n = 3 gives
    // 32. The arithmetic is 64-bit because n may be any 32-bit value here.
    const uint64_t expected = 4 * static_cast<uint64_t>(n) + 20;
    // The count is still unproven, so it is bounded before it sizes a read or a reservation: n =
    // 1000 needs more than 8016 bytes of root data.
    if (expected >= kSeekChunkLimit || m_header.size <= 8 * static_cast<uint64_t>(n) + 16 ||
        StreamError())
        return false;
    // The first length was a guess. For 5000 bytes of root data it was 1416, enough for 349
    // offsets; 350 need 1420 and so a second read.
    if (tailLength < expected && !ReadTail(end, static_cast<uint32_t>(expected), bytes))
        return false;

    // The table is the root's last child: it lies between the first listed
    // child and the root's end.
    const uint64_t tablePosition = end - expected;
    const uint64_t rootEnd = static_cast<uint64_t>(m_dataStart) + m_header.size;
    if (tablePosition < m_firstChildOffset || end > rootEnd) return false;

    // bytes may hold more than the table, which fills its last expected bytes.
    CBoundedReader reader(bytes.data() + bytes.size() - expected, static_cast<size_t>(expected));
    SChunkHdr header;
    reader.Read(header.id, 4);
    header.size = reader.U32BE();
    // The count at the table's end and the size in its header must describe the same length.
    if (!header.IsValid() || header.GetId() != CHUNK_ID_SEEK_TABLE ||
        header.size != GetSeekTableDataSize(n))
        return false;
    char mark[4];
    if (!reader.Read(mark, 4) || std::memcmp(mark, kSeekBegin, 4) != 0) return false;
    std::vector<uint32_t> offsets;
    offsets.reserve(n);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // With the table at position 500, 492 is the highest offset accepted. previous starts at
        // 0, so an offset of 0 is refused too.
        const uint32_t offset = reader.U32BE();
        // Strictly increasing, each a whole header's room between the first
        // listed child and the table.
        if (!reader.Ok() || offset <= previous || offset < m_firstChildOffset ||
            static_cast<uint64_t>(offset) + CHUNK_HEADER_SIZE > tablePosition)
            return false;
        offsets.push_back(offset);
        previous = offset;
    }
    if (!reader.Read(mark, 4) || std::memcmp(mark, kSeekEnd, 4) != 0) return false;
    m_seekTable = std::move(offsets);
    return true;
}

// ---------------------------------------------------------------------------
// CResourceChunk

CResourceChunk::CResourceChunk() = default;

// The tag values are only stored here; BeginData writes them once the root is open for writing.
CResourceChunk::CResourceChunk(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3,
                               const char* name, uint32_t size)
    : CChunkRootWithSeek(SChunkHdr(CHUNK_ID_RESOURCE_ROOT_SEEK, size)),
      m_tag(value0, value1, value2, value3, name, 0)
{}

bool CResourceChunk::IsResourceRoot() { return IsResourceRootId(GetId()); }

// Judges a header without opening a root, by the same size rule that OpenRead applies.
bool CResourceChunk::IsResourceRootHeader(const SChunkHdr& header, uint64_t streamSize)
{
    return header.IsValid() && IsResourceRootId(header.GetId()) && RootFits(header, streamSize);
}

const wchar_t* CResourceChunk::StructuralChildName(const uint8_t id[4])
{
    // The compressed flag is masked out, so a compressed chunk gets the same answer as a plain
    // one.
    const uint8_t expanded[4] = {id[0], id[1], id[2],
                                 static_cast<uint8_t>(id[3] & ~CHUNK_FLAG_COMPRESSED)};
    const uint32_t word = GetLE32(expanded);
    // The seek table ends the children; the tag chunk is left out of it.
    if (word == CHUNK_ID_SEEK_TABLE) return L"the seek table";
    if (word == CHUNK_ID_RESOURCE_TAG) return L"the tag chunk";
    return nullptr;
}

bool CResourceChunk::ExcludeFromSeek(uint32_t id) { return id == CHUNK_ID_RESOURCE_TAG; }

// Depends on m_header, so for a reader the answer holds only after ReadHeader has filled it.
bool CResourceChunk::HasSeekTable() { return m_header.id[2] == 1; }

// Handles the tag chunk as the first child in both directions: a writer creates it, and a reader
// fails when the first child is anything else. It expects the stream to stand right behind the
// root header.
bool CResourceChunk::BeginData()
{
    bool ok = CChunkBase::BeginData();
    std::unique_ptr<CChunk> tag;
    if (ok && m_state == CHUNK_WRITING) {
        ok = CreateChunk(tag, CHUNK_ID_RESOURCE_TAG);
        if (ok) {
            ok = m_tag.Write(*tag);
            // Closed even when writing the tag failed, so that no child stays open.
            ok = CloseChunk(tag) && ok;
        }
    } else if (ok && m_state == CHUNK_READING) {
        ok = OpenNextChunk(tag);
        if (ok) {
            ok = tag->GetId() == CHUNK_ID_RESOURCE_TAG && m_tag.Read(*tag);
            ok = CloseChunk(tag) && ok;
        }
    } else {
        ok = false;
    }
    if (ok) {
        const int64_t position = StreamPosition();
        ok = position >= 0;
        // Taken behind the closed tag chunk, this marks where the items begin. SeekToChunk uses it
        // for index 0, WalkHeaders starts from it, and table offsets below it are refused.
        m_firstChildOffset = static_cast<uint32_t>(position);
    }
    if (!ok) m_state = CHUNK_FAILED;
    return ok;
}

// ---------------------------------------------------------------------------
// CMemoryChunk

CMemoryChunk::CMemoryChunk(std::unique_ptr<CMemory> memory, uint8_t value0, uint8_t value1,
                           uint8_t value2, uint8_t value3, const char* name)
    : CResourceChunk(value0, value1, value2, value3, name, 0), m_memory(memory.get())
{
    // m_memory was set in the initializer list, before this move empties the pointer. The root's
    // stream member owns the object, and m_memory only points at it.
    AdoptStream(std::move(memory));
    (void)OpenWrite();  // a failed open leaves the chunk closed, which its state tells
}

CMemoryChunk::CMemoryChunk(uint32_t capacity, uint8_t value0, uint8_t value1, uint8_t value2,
                           uint8_t value3, const char* name)
    : CMemoryChunk(std::make_unique<CMemory>(capacity), value0, value1, value2, value3, name)
{}

CMemoryChunk::CMemoryChunk(void* data, uint32_t length, uint8_t value0, uint8_t value1,
                           uint8_t value2, uint8_t value3, const char* name)
    : CMemoryChunk(CMemory::OverBuffer(data, length), value0, value1, value2, value3, name)
{}

// Opens existing data, so no tag values are passed: OpenRead fills the root header and the tag
// from the bytes themselves.
CMemoryChunk::CMemoryChunk(void* data, uint32_t length, int ownership)
{
    auto memory = CMemory::Adopt(data, length, ownership);
    m_memory = memory.get();
    AdoptStream(std::move(memory));
    (void)OpenRead();  // a failed open leaves the chunk closed, which its state tells
}

// The reader for const data, which takes no ownership argument. Here too m_memory must be set
// before the move hands the object to the root.
CMemoryChunk::CMemoryChunk(const void* data, uint32_t length)
{
    auto memory = CMemory::ReadOnly(data, length);
    m_memory = memory.get();
    AdoptStream(std::move(memory));
    (void)OpenRead();  // a failed open leaves the chunk closed, which its state tells
}
