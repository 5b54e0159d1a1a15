#include "platform/Chunk.h"

#include "platform/BigEndian.h"
#include "platform/LittleEndian.h"
#include "platform/MemoryStream.h"
#include "platform/StrBuf.h"
#include "platform/Stream.h"

#include <cstring>
#include <limits>
#include <typeinfo>

namespace {

constexpr int64_t kMaxStreamPosition = std::numeric_limits<int32_t>::max();

bool IsActive(int32_t state) { return state == CHUNK_READING || state == CHUNK_WRITING; }

std::unique_ptr<CChunk> MakeChunk(const SChunkHdr& header)
{
    if (header.IsBlock()) return std::make_unique<CChunkBlock>(header);
    return std::make_unique<CChunk>(header);
}

}  // namespace

bool IsValidChunkFlags(uint8_t flags)
{
    return (flags & (CHUNK_FLAG_INVALID_LOW | CHUNK_FLAG_INVALID_HIGH)) == 0;
}

// ---------------------------------------------------------------------------
// SChunkHdr

SChunkHdr::SChunkHdr(uint32_t idWord, uint32_t dataSize) : size(dataSize) { SetId(idWord); }

uint32_t SChunkHdr::GetId() const { return GetLE32(id); }

void SChunkHdr::SetId(uint32_t idWord) { PutLE32(id, idWord); }

// ---------------------------------------------------------------------------
// CChunkTag

CChunkTag::CChunkTag() { Assign(0, 0, 0, 0, nullptr, 0); }

CChunkTag::CChunkTag(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3,
                     const char* name, uint8_t keyLength)
{
    Assign(value0, value1, value2, value3, name, keyLength);
}

CChunkTag::~CChunkTag()
{
    // Unlink the rest of the list one tag at a time, so that a long list
    // does not recurse once per tag.
    std::unique_ptr<CChunkTag> next = std::move(m_next);
    while (next) next = std::move(next->m_next);
}

void CChunkTag::Assign(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3,
                       const char* name, uint8_t keyLength)
{
    m_values[0] = value0;
    m_values[1] = value1;
    m_values[2] = value2;
    m_values[3] = value3;
    m_reserved = 0;
    m_name = name ? name : "";
    m_keyLength = keyLength;
    m_key.assign(keyLength, 0);
    m_fillIndex = keyLength;
    const uint32_t length = static_cast<uint32_t>(m_name.size()) + 1 + keyLength + 6;
    m_length = static_cast<uint8_t>(length > 0xFF ? 0xFF : length);
}

bool CChunkTag::Fits() const
{
    return static_cast<uint64_t>(m_name.size()) + 1 + m_keyLength <= MAX_NAME_AND_KEY;
}

bool CChunkTag::PushKey(uint8_t position)
{
    if (m_fillIndex == 0) return false;
    m_key[--m_fillIndex] = position;
    return true;
}

bool CChunkTag::SameKey(const CChunkTag& other) const
{
    return m_keyLength == other.m_keyLength && m_key == other.m_key;
}

bool CChunkTag::Write(CChunk& chunk) const
{
    if (!Fits()) return false;
    const uint32_t nameBytes = static_cast<uint32_t>(m_name.size()) + 1;
    bool ok =
        chunk.WriteByte(m_length) && chunk.WriteByte(m_reserved) && chunk.WriteByte(m_keyLength);
    ok = ok && chunk.WriteBufferRaw(m_key.data(), m_keyLength) == m_keyLength;
    for (int i = 0; ok && i < 4; ++i) ok = chunk.WriteByte(m_values[i]);
    ok = ok && chunk.WriteBufferRaw(m_name.c_str(), nameBytes) == nameBytes;
    return ok;
}

bool CChunkTag::Read(CChunk& chunk)
{
    uint8_t length = 0;
    uint8_t reserved = 0;
    uint8_t keyLength = 0;
    if (!chunk.ReadByte(length)) return false;
    // The record's remaining L bytes must lie inside the chunk's data, and L
    // must hold the key, the four values and at least the name's zero byte.
    if (length > chunk.GetRemaining()) return false;
    if (!chunk.ReadByte(reserved) || !chunk.ReadByte(keyLength)) return false;
    if (static_cast<uint32_t>(length) < static_cast<uint32_t>(keyLength) + 7) return false;

    std::vector<uint8_t> key(keyLength);
    if (chunk.ReadBufferRaw(key.data(), keyLength) != keyLength) return false;
    uint8_t values[4];
    for (uint8_t& v : values)
        if (!chunk.ReadByte(v)) return false;
    const uint32_t nameBytes = static_cast<uint32_t>(length) - keyLength - 6;
    std::string name(nameBytes, '\0');
    if (chunk.ReadBufferRaw(&name[0], nameBytes) != nameBytes) return false;
    if (name.back() != '\0') return false;
    name.pop_back();

    m_length = length;
    m_reserved = reserved;
    m_keyLength = keyLength;
    m_key = std::move(key);
    std::memcpy(m_values, values, sizeof m_values);
    m_name = std::move(name);
    m_fillIndex = 0;
    return true;
}

// ---------------------------------------------------------------------------
// CChunkBase

CChunkBase::CChunkBase(const SChunkHdr& header) : m_header(header) {}

CChunkBase::~CChunkBase() { DetachOpenChild(); }

uint8_t CChunkBase::GetDepth() { return static_cast<uint8_t>(m_depth + 1); }

CChunkTag* CChunkBase::GetTags() { return nullptr; }

int64_t CChunkBase::StreamPosition() const { return m_stream ? m_stream->GetPosition() : -1; }

bool CChunkBase::StreamError() const
{
    return !m_stream || m_stream->GetError() != STREAM_ERR_NONE;
}

bool CChunkBase::SeekTo(uint64_t position)
{
    if (!m_stream || position > static_cast<uint64_t>(kMaxStreamPosition)) return false;
    m_stream->Seek(static_cast<int32_t>(position), SEEK_FROM_START);
    return !StreamError() && static_cast<uint64_t>(StreamPosition()) == position;
}

int32_t CChunkBase::StateFromMode(int32_t mode)
{
    if (mode == STREAM_MODE_READ) return CHUNK_READING;
    if (mode == STREAM_MODE_WRITE || mode == STREAM_MODE_APPEND) return CHUNK_WRITING;
    return CHUNK_FAILED;
}

uint32_t CChunkBase::GetRemaining() const
{
    if (m_state == CHUNK_FAILED || !m_stream) return 0;
    const int64_t consumed = StreamPosition() - static_cast<int64_t>(m_dataStart);
    if (consumed < 0 || consumed > static_cast<int64_t>(m_header.size)) return 0;
    return static_cast<uint32_t>(m_header.size - static_cast<uint64_t>(consumed));
}

bool CChunkBase::ReadHeader(SChunkHdr& header)
{
    uint8_t bytes[CHUNK_HEADER_SIZE];
    bool ok = m_stream != nullptr;
    if (ok) {
        m_stream->Read(bytes, sizeof bytes);
        ok = m_stream->GetLastCount() == sizeof bytes && !StreamError();
    }
    if (ok) {
        std::memcpy(header.id, bytes, 4);
        header.size = GetBE32(bytes + 4);
        ok = header.IsValid();
    }
    if (!ok) m_state = CHUNK_FAILED;
    return ok;
}

bool CChunkBase::WriteHeader(const SChunkHdr& header)
{
    if (!header.IsValid() || !m_stream) {
        m_state = CHUNK_FAILED;
        return false;
    }
    // The id bytes in file order, then the size big-endian, in one write:
    // a stream that takes fewer bytes counts only those it took.
    uint8_t bytes[CHUNK_HEADER_SIZE];
    std::memcpy(bytes, header.id, sizeof header.id);
    PutBE32(bytes + sizeof header.id, header.size);
    m_stream->Write(bytes, sizeof bytes);
    if (m_stream->GetLastCount() != CHUNK_HEADER_SIZE || StreamError()) {
        m_state = CHUNK_FAILED;
        return false;
    }
    return true;
}

bool CChunkBase::Attach(CChunk& child)
{
    if (m_header.IsLeaf()) m_state = CHUNK_FAILED;
    if (!IsActive(m_state)) return false;
    if (m_openChild) {
        // Only one child may be open at a time: a second one would write its
        // header into the middle of the first.
        Abort();
        return false;
    }
    ++m_childCount;
    m_openChild = &child;
    child.SetOwner(this);
    child.SetPosition(m_childCount);
    child.m_depth = GetDepth();
    child.m_stream = m_stream;
    child.m_state = m_state;
    return true;
}

void CChunkBase::ChildAbandoned(CChunk* child)
{
    if (m_openChild == child) m_openChild = nullptr;
    Abort();
}

void CChunkBase::DetachOpenChild()
{
    // The whole chain of open descendants is cut apart link by link: each
    // node is failed, loses its stream, its owner and its open child. A node
    // dropped later then has nothing left to walk, so letting go of a deep
    // chain costs one pass in whatever order its nodes are deleted.
    CChunk* next = m_openChild;
    m_openChild = nullptr;
    while (next) {
        CChunk* node = next;
        next = node->m_openChild;
        node->SetOwner(nullptr);
        node->m_openChild = nullptr;
        node->m_state = CHUNK_FAILED;
        node->m_stream = nullptr;
    }
}

bool CChunkBase::OpenNextChunk(std::unique_ptr<CChunk>& child)
{
    child.reset();
    const uint32_t remaining = GetRemaining();
    if (remaining < CHUNK_HEADER_SIZE) return false;
    SChunkHdr header;
    if (!ReadHeader(header)) return false;
    // The child's header and data must fit in what remained of this chunk.
    if (static_cast<uint64_t>(header.size) + CHUNK_HEADER_SIZE > remaining) {
        m_state = CHUNK_FAILED;
        return false;
    }
    std::unique_ptr<CChunk> node = MakeChunk(header);
    if (!Attach(*node)) return false;
    if (!node->BeginData()) {
        node->SetOwner(nullptr);
        m_openChild = nullptr;
        node.reset();
        m_state = CHUNK_FAILED;
        return false;
    }
    child = std::move(node);
    return true;
}

bool CChunkBase::CreateChunk(std::unique_ptr<CChunk>& child, uint32_t id)
{
    child.reset();
    // A header written into data being read would overwrite it (and may land
    // in the caller's read-only buffer): a reader that is asked to create a
    // child fails instead, as for every other write into it.
    if (m_state == CHUNK_READING) {
        m_state = CHUNK_FAILED;
        return false;
    }
    const SChunkHdr header(id, 0);
    std::unique_ptr<CChunk> node = MakeChunk(header);
    if (!Attach(*node)) return false;
    if (node->WriteHeader(header) && node->BeginData()) {
        child = std::move(node);
        return true;
    }
    node->SetOwner(nullptr);
    m_openChild = nullptr;
    node.reset();
    // An id with invalid flags is refused before a byte is written; any
    // other failure may have left part of a header behind.
    if (header.IsValid()) m_state = CHUNK_FAILED;
    return false;
}

bool CChunkBase::WriteLeaf(uint32_t id, const void* data, uint32_t size)
{
    // The direct way needs a plain chunk (whose children are made, closed
    // and patched by this base) with an owner, and one stream from here to
    // the root, where the patch of the child's header would land.
    bool direct = typeid(*this) == typeid(CChunk) && m_state == CHUNK_WRITING && !m_openChild &&
                  !m_header.IsLeaf() && m_stream && GetOwner() && (size == 0 || data);
    for (CChunkBase* node = GetOwner(); direct && node; node = node->GetOwner())
        direct = node->m_stream == m_stream;
    return direct ? WriteChildAtOnce(id, data, size) : WriteChildInSteps(id, data, size);
}

bool CChunkBase::WriteChildInSteps(uint32_t id, const void* data, uint32_t size)
{
    std::unique_ptr<CChunk> child;
    if (!CreateChunk(child, id)) return false;
    const bool written = size == 0 || child->WriteBufferRaw(data, size) == size;
    const bool closed = CloseChunk(child);
    return written && closed;
}

bool CChunkBase::WriteChildAtOnce(uint32_t id, const void* data, uint32_t size)
{
    ++m_childCount;
    const SChunkHdr header(id, size);
    // An id with invalid flags is refused before a byte is written.
    if (!header.IsValid()) return false;
    uint8_t bytes[CHUNK_HEADER_SIZE];
    std::memcpy(bytes, header.id, sizeof header.id);
    PutBE32(bytes + sizeof header.id, size);
    m_stream->Write(bytes, sizeof bytes);
    bool ok = m_stream->GetLastCount() == sizeof bytes && !StreamError();
    if (ok && size > 0) {
        m_stream->Write(data, size);
        ok = m_stream->GetLastCount() == size && !StreamError();
    }
    if (!ok) m_state = CHUNK_FAILED;
    return ok;
}

bool CChunkBase::CloseChunk(std::unique_ptr<CChunk>& child)
{
    CChunk* open = m_openChild;
    if (!open || child.get() != open) {
        // Not this node's open child: dropping it fails its own parent, if
        // it has one.
        child.reset();
        return false;
    }
    bool ok = true;
    (void)open->WriteTrailer();  // a failed trailer fails the child, checked just below
    if (open->m_openChild) {
        // A grandchild is still open. A writer would leave its size
        // unpatched: that fails the child. A reader just lets it go.
        if (open->m_state == CHUNK_WRITING)
            open->Abort();
        else
            open->DetachOpenChild();
    }
    if (!IsActive(open->m_state)) {
        m_state = CHUNK_FAILED;
        ok = false;
    }
    const bool finished = open->Finish();
    const bool closed = open->MarkClosed();
    m_openChild = nullptr;
    open->SetOwner(nullptr);
    child.reset();
    return ok && finished && closed;
}

void CChunkBase::Abort()
{
    if (CChunk* child = m_openChild) {
        child->m_state = CHUNK_FAILED;
        // Failing already: these only release the child.
        (void)child->WriteTrailer();
        (void)child->Finish();
        (void)child->MarkClosed();
        child->SetOwner(nullptr);
        m_openChild = nullptr;
    }
    m_state = CHUNK_FAILED;
}

uint32_t CChunkBase::GetChildCount() { return m_childCount; }

bool CChunkBase::BeginData()
{
    const int64_t position = StreamPosition();
    if (position < 0) return false;
    m_dataStart = static_cast<uint32_t>(position);
    return true;
}

bool CChunkBase::WriteTrailer() { return true; }

bool CChunkBase::Finish() { return FinishData(true); }

bool CChunkBase::FinishData(bool patchHeader)
{
    if (!m_stream) return false;
    const int64_t position = StreamPosition();
    if (m_state == CHUNK_WRITING) {
        const int64_t written = position - static_cast<int64_t>(m_dataStart);
        bool patched = written >= 0;
        // The flags byte and the size end the header, just before the data.
        constexpr uint32_t flagsBack = CHUNK_HEADER_SIZE - CHUNK_FLAGS_OFFSET;
        if (patched && patchHeader)
            patched = m_dataStart >= flagsBack &&
                      PatchHeader(m_dataStart - flagsBack, static_cast<uint32_t>(written),
                                  m_header.size, m_header.GetFlags());
        if (!patched) {
            m_state = CHUNK_FAILED;
            return false;
        }
        m_header.size = static_cast<uint32_t>(written);
    }
    if (IsActive(m_state) && !SeekTo(static_cast<uint64_t>(m_dataStart) + m_header.size)) {
        m_state = CHUNK_FAILED;
        return false;
    }
    return !StreamError();
}

bool CChunkBase::MarkClosed()
{
    m_state = CHUNK_CLOSED;
    return true;
}

bool CChunkBase::PatchInStream(uint32_t flagsPosition, uint32_t size, uint8_t flags)
{
    if (!SeekTo(flagsPosition)) return false;
    uint8_t bytes[CHUNK_HEADER_SIZE - CHUNK_FLAGS_OFFSET];
    bytes[0] = flags;
    PutBE32(bytes + 1, size);
    m_stream->Write(bytes, sizeof bytes);
    return m_stream->GetLastCount() == sizeof bytes && !StreamError();
}

// ---------------------------------------------------------------------------
// CChunk

CChunk::CChunk(const SChunkHdr& header) : CChunkBase(header) {}

CChunk::~CChunk()
{
    if (m_owner) {
        CChunkBase* owner = m_owner;
        m_owner = nullptr;
        owner->ChildAbandoned(this);
    }
}

uint32_t CChunk::GetItemCount() { return GetChildCount(); }

bool CChunk::PatchHeader(uint32_t flagsPosition, uint32_t writtenSize, uint32_t declaredSize,
                         uint8_t flags)
{
    if (!m_owner) return false;
    return m_owner->PatchHeader(flagsPosition, writtenSize, declaredSize, flags);
}

bool CChunk::Finish()
{
    const bool ok = CChunkBase::Finish();
    m_owner = nullptr;
    return ok;
}

bool CChunk::AddTag(std::unique_ptr<CChunkTag>& tag)
{
    if (!tag || !m_owner) return false;
    if (GetId() != CHUNK_ID_CONTAINER) {
        // A key byte holds a position of at most 255; a later child cannot be
        // named without wrapping onto another one.
        if (m_position > 0xFF) return false;
        if (!tag->PushKey(static_cast<uint8_t>(m_position))) return false;
    }
    return m_owner->AddTag(tag);
}

bool CChunk::AddNamedTag(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3,
                         const char* name)
{
    if (!m_owner || m_position > 0xFF) return false;
    auto tag = std::make_unique<CChunkTag>(value0, value1, value2, value3, name, m_depth);
    if (!tag->Fits()) return false;
    if (!tag->PushKey(static_cast<uint8_t>(m_position))) return false;
    return m_owner->AddTag(tag);
}

bool CChunk::CanWrite()
{
    if (!IsLeaf()) m_state = CHUNK_FAILED;
    if (m_state == CHUNK_READING) m_state = CHUNK_FAILED;  // never write into data being read
    return m_state == CHUNK_WRITING && m_stream;
}

bool CChunk::CanRead()
{
    if (!IsLeaf()) m_state = CHUNK_FAILED;
    return IsActive(m_state) && m_stream;
}

bool CChunk::WriteValue(const uint8_t* bytes, uint32_t count)
{
    if (!CanWrite()) return false;
    m_stream->Write(bytes, count);
    if (StreamError() || m_stream->GetLastCount() != count) {
        m_state = CHUNK_FAILED;
        return false;
    }
    return true;
}

bool CChunk::ReadValue(uint8_t* bytes, uint32_t count)
{
    if (!CanRead()) return false;
    if (GetRemaining() < count) return false;
    m_stream->Read(bytes, count);
    if (StreamError() || m_stream->GetLastCount() != count) {
        m_state = CHUNK_FAILED;
        return false;
    }
    return true;
}

ISerializer& CChunk::Write32(uint32_t value)
{
    uint8_t bytes[4];
    PutBE32(bytes, value);
    (void)WriteValue(bytes, 4);  // a failed write leaves the chunk failed
    return *this;
}

ISerializer& CChunk::Write16(uint16_t value)
{
    uint8_t bytes[2];
    PutBE16(bytes, value);
    (void)WriteValue(bytes, 2);  // a failed write leaves the chunk failed
    return *this;
}

ISerializer& CChunk::Write8(uint8_t value)
{
    (void)WriteValue(&value, 1);  // a failed write leaves the chunk failed
    return *this;
}

bool CChunk::Read32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadValue(bytes, 4)) return false;
    value = GetBE32(bytes);
    return true;
}

bool CChunk::Read16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadValue(bytes, 2)) return false;
    value = GetBE16(bytes);
    return true;
}

bool CChunk::Read8(uint8_t& value) { return ReadValue(&value, 1); }

ISerializer& CChunk::Write(const std::wstring& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (wchar_t unit : text) {
        // Wide text holds UCS-2; anything wider cannot be one unit.
        const uint32_t u = static_cast<uint32_t>(unit);
        const uint16_t v = u > 0xFFFF ? 0xFFFD : static_cast<uint16_t>(u);
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    // A failed write leaves the chunk failed.
    (void)WriteValue(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return *this;
}

ISerializer& CChunk::Write(const std::string& text)
{
    // The bytes and their terminator: c_str() ends with the zero byte.
    // A failed write leaves the chunk failed.
    (void)WriteValue(reinterpret_cast<const uint8_t*>(text.c_str()),
                     static_cast<uint32_t>(text.size()) + 1);
    return *this;
}

ISerializer& CChunk::Write(wchar_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    return Write16(u > 0xFFFF ? 0xFFFD : static_cast<uint16_t>(u));
}

ISerializer& CChunk::Write(int32_t value) { return Write32(static_cast<uint32_t>(value)); }
ISerializer& CChunk::Write(uint32_t value) { return Write32(value); }
ISerializer& CChunk::Write(int16_t value) { return Write16(static_cast<uint16_t>(value)); }
ISerializer& CChunk::Write(uint16_t value) { return Write16(value); }
ISerializer& CChunk::Write(char value) { return Write8(static_cast<uint8_t>(value)); }
ISerializer& CChunk::Write(int8_t value) { return Write8(static_cast<uint8_t>(value)); }
ISerializer& CChunk::Write(uint8_t value) { return Write8(value); }
ISerializer& CChunk::Write(bool value) { return Write8(value ? 1 : 0); }

uint32_t CChunk::WriteBuffer(const void* data, uint32_t count)
{
    if (!IsLeaf()) {
        m_state = CHUNK_FAILED;
        return 0;
    }
    return WriteBufferRaw(data, count);
}

IDeserializer& CChunk::Read(std::wstring& text)
{
    if (!CanRead()) return *this;
    text.clear();
    // A unit needs two bytes; a last odd byte is not part of the text.
    uint16_t unit = 0;
    while (GetRemaining() >= 2 && Read16(unit) && unit != 0)
        text.push_back(static_cast<wchar_t>(unit));
    return *this;
}

IDeserializer& CChunk::Read(std::string& text)
{
    if (!CanRead()) return *this;
    text.clear();
    uint8_t byte = 0;
    while (GetRemaining() > 0 && Read8(byte) && byte != 0) text.push_back(static_cast<char>(byte));
    return *this;
}

IDeserializer& CChunk::Read(wchar_t& value)
{
    uint16_t v;
    if (Read16(v)) value = static_cast<wchar_t>(v);
    return *this;
}

IDeserializer& CChunk::Read(int32_t& value)
{
    uint32_t v;
    if (Read32(v)) value = static_cast<int32_t>(v);
    return *this;
}

IDeserializer& CChunk::Read(uint32_t& value)
{
    uint32_t v;
    if (Read32(v)) value = v;
    return *this;
}

IDeserializer& CChunk::Read(int16_t& value)
{
    uint16_t v;
    if (Read16(v)) value = static_cast<int16_t>(v);
    return *this;
}

IDeserializer& CChunk::Read(uint16_t& value)
{
    uint16_t v;
    if (Read16(v)) value = v;
    return *this;
}

IDeserializer& CChunk::Read(char& value)
{
    uint8_t v;
    if (Read8(v)) value = static_cast<char>(v);
    return *this;
}

IDeserializer& CChunk::Read(int8_t& value)
{
    uint8_t v;
    if (Read8(v)) value = static_cast<int8_t>(v);
    return *this;
}

IDeserializer& CChunk::Read(uint8_t& value)
{
    (void)Read8(value);  // like the other reads: the value is kept when the byte is missing
    return *this;
}

IDeserializer& CChunk::Read(bool& value)
{
    uint8_t v;
    if (Read8(v)) value = v != 0;
    return *this;
}

uint32_t CChunk::ReadBuffer(void* data, uint32_t count)
{
    if (!IsLeaf()) {
        m_state = CHUNK_FAILED;
        return 0;
    }
    return ReadBufferRaw(data, count);
}

uint32_t CChunk::Skip(uint32_t count)
{
    if (!CanRead()) return 0;
    const uint32_t remaining = GetRemaining();
    const uint32_t n = count < remaining ? count : remaining;
    if (n == 0) return 0;
    if (!SeekTo(static_cast<uint64_t>(StreamPosition()) + n)) {
        m_state = CHUNK_FAILED;
        return 0;
    }
    return n;
}

uint32_t CChunk::WriteBufferRaw(const void* data, uint32_t count)
{
    if (m_state == CHUNK_READING) m_state = CHUNK_FAILED;  // never write into data being read
    if (m_state != CHUNK_WRITING || !m_stream) return 0;
    if (count == 0) return 0;
    if (!data) {
        m_state = CHUNK_FAILED;
        return 0;
    }
    m_stream->Write(data, count);
    const uint32_t written = m_stream->GetLastCount();
    if (StreamError() || written != count) m_state = CHUNK_FAILED;
    return written;
}

uint32_t CChunk::ReadBufferRaw(void* data, uint32_t count)
{
    if (!IsActive(m_state) || !m_stream) return 0;
    const uint32_t remaining = GetRemaining();
    const uint32_t n = count < remaining ? count : remaining;
    if (n == 0) return 0;
    if (!data) {
        m_state = CHUNK_FAILED;
        return 0;
    }
    m_stream->Read(data, n);
    const uint32_t got = m_stream->GetLastCount();
    if (StreamError() || got != n) m_state = CHUNK_FAILED;
    return got;
}

uint32_t WriteBuffer(CChunk& chunk, const void* data, uint32_t count)
{
    return chunk.WriteBufferRaw(data, count);
}

uint32_t ReadBuffer(CChunk& chunk, void* data, uint32_t count)
{
    return chunk.ReadBufferRaw(data, count);
}

bool CChunk::ReadByte(uint8_t& value)
{
    const bool ok = IsLeaf() && IsActive(m_state) && m_stream && GetRemaining() >= 1 &&
                    !m_stream->WouldBlock(1);
    if (!ok) {
        m_state = CHUNK_FAILED;
        return false;
    }
    uint8_t byte = 0;
    m_stream->Read(&byte, 1);
    if (StreamError() || m_stream->GetLastCount() != 1) {
        m_state = CHUNK_FAILED;
        return false;
    }
    value = byte;
    return true;
}

bool CChunk::WriteByte(uint8_t value)
{
    const bool ok = IsLeaf() && m_state == CHUNK_WRITING && m_stream && !m_stream->WouldBlock(1);
    if (!ok) {
        m_state = CHUNK_FAILED;
        return false;
    }
    m_stream->Write(&value, 1);
    if (StreamError() || m_stream->GetLastCount() != 1) {
        m_state = CHUNK_FAILED;
        return false;
    }
    return true;
}

bool CChunk::ReadStrBuf(CStrBuf& text)
{
    if (!CanRead()) return false;
    text.Clear();
    uint8_t byte = 0;
    while (GetRemaining() > 0 && Read8(byte) && byte != 0) text.InsertChar(static_cast<char>(byte));
    return !HasFailed();
}

bool CChunk::WriteStrBuf(const CStrBuf& text)
{
    const char* chars = text.GetBuffer();
    return WriteValue(reinterpret_cast<const uint8_t*>(chars ? chars : ""),
                      chars ? text.GetLength() + 1 : 1);
}

bool CChunk::CopyFrom(CChunk& source, void* buffer)
{
    const uint32_t size = source.GetDataSize();
    if (source.ReadBufferRaw(buffer, size) != size) return false;
    return WriteBufferRaw(buffer, size) == size;
}

bool CChunk::CopyChunk(CChunk& source, void* buffer, uint32_t bufferSize)
{
    if (bufferSize < source.GetDataSize()) return false;
    return CopyFrom(source, buffer);
}

bool CChunk::CopyChunk(CChunk& source)
{
    const uint32_t size = source.GetDataSize();
    // Only what the source's stream actually holds can arrive: a larger
    // declared size is refused before the buffer is made.
    const CFinal* stream = source.GetStream();
    if (!stream || static_cast<uint64_t>(source.GetDataStart()) + size > stream->GetSize())
        return false;
    std::vector<uint8_t> buffer(size ? size : 1);
    return CopyFrom(source, buffer.data());
}

// ---------------------------------------------------------------------------
// CChunkBlock

CChunkBlock::CChunkBlock(const SChunkHdr& header) : CChunk(header) {}

CChunkBlock::~CChunkBlock()
{
    // The container is this block's open child while it exists.
    DetachOpenChild();
    m_container.reset();
}

uint32_t CChunkBlock::GetItemCount() { return m_container ? m_container->GetChildCount() : 0; }

bool CChunkBlock::BeginData()
{
    if (!CChunkBase::BeginData()) return false;
    if (m_state == CHUNK_WRITING) {
        if (!CChunkBase::CreateChunk(m_container, CHUNK_ID_CONTAINER)) {
            m_state = CHUNK_FAILED;
            return false;
        }
        return true;
    }
    if (m_state == CHUNK_READING) {
        if (!CChunkBase::OpenNextChunk(m_container)) {
            m_state = CHUNK_FAILED;
            return false;
        }
        if (m_container->GetId() != CHUNK_ID_CONTAINER) {
            (void)CChunkBase::CloseChunk(m_container);  // the block fails either way
            m_state = CHUNK_FAILED;
            return false;
        }
        return true;
    }
    return false;
}

bool CChunkBlock::OpenNextChunk(std::unique_ptr<CChunk>& child)
{
    if (!m_container) {
        child.reset();
        return false;
    }
    return m_container->OpenNextChunk(child);
}

bool CChunkBlock::CreateChunk(std::unique_ptr<CChunk>& child, uint32_t id)
{
    if (!m_container) {
        child.reset();
        return false;
    }
    return m_container->CreateChunk(child, id);
}

bool CChunkBlock::CloseChunk(std::unique_ptr<CChunk>& child)
{
    if (!m_container) {
        child.reset();
        return false;
    }
    return m_container->CloseChunk(child);
}

void CChunkBlock::AppendTag(std::unique_ptr<CChunkTag> tag)
{
    CChunkTag* raw = tag.get();
    if (m_lastTag)
        m_lastTag->m_next = std::move(tag);
    else
        m_tags = std::move(tag);
    m_lastTag = raw;
}

bool CChunkBlock::AddTag(std::unique_ptr<CChunkTag>& tag)
{
    if (!tag) return false;
    for (const CChunkTag* t = m_tags.get(); t; t = t->GetNext())
        if (t->SameKey(*tag)) return false;
    AppendTag(std::move(tag));
    return true;
}

bool CChunkBlock::WriteTrailer()
{
    if (!m_container) return true;
    if (m_state == CHUNK_WRITING) {
        std::unique_ptr<CChunk> list;
        bool ok =
            CChunkBase::CloseChunk(m_container) && CChunkBase::CreateChunk(list, CHUNK_ID_TAG_LIST);
        for (const CChunkTag* t = m_tags.get(); ok && t; t = t->GetNext()) ok = t->Write(*list);
        if (list) ok = CChunkBase::CloseChunk(list) && ok;
        if (!ok) m_state = CHUNK_FAILED;
        return ok;
    }
    if (m_state == CHUNK_READING) {
        std::unique_ptr<CChunk> list;
        bool ok = CChunkBase::CloseChunk(m_container) && CChunkBase::OpenNextChunk(list) &&
                  list->GetId() == CHUNK_ID_TAG_LIST;
        if (list) ok = CChunkBase::CloseChunk(list) && ok;
        if (!ok) m_state = CHUNK_FAILED;
        return ok;
    }
    return true;
}

CChunkTag* CChunkBlock::GetTags()
{
    // Only a block being read has a tag list on file to load; a writer's
    // list is the one built by AddTag.
    if (m_state != CHUNK_READING || !m_container || m_container->GetOpenChild())
        return m_tags.get();
    std::unique_ptr<CChunk> list;
    if (!CChunkBase::CloseChunk(m_container) || !CChunkBase::OpenNextChunk(list) ||
        list->GetId() != CHUNK_ID_TAG_LIST) {
        // The container must be followed by the tag list, whether or not the
        // reader asks for the tags: without it the block fails.
        if (list) (void)CChunkBase::CloseChunk(list);  // the block fails either way
        m_state = CHUNK_FAILED;
        return m_tags.get();
    }
    while (list->GetRemaining() > 0) {
        auto tag = std::make_unique<CChunkTag>();
        if (!tag->Read(*list)) {
            // A damaged record ends the list: what came before it is kept,
            // and the list chunk fails (and through it this block).
            list->Abort();
            break;
        }
        AppendTag(std::move(tag));
    }
    (void)CChunkBase::CloseChunk(list);  // a failed list fails this block as it closes
    return m_tags.get();
}

// ---------------------------------------------------------------------------
// CChunkOrphan

CChunkOrphan::CChunkOrphan(const SChunkHdr& header, const void* data, bool copy) : CChunk(header)
{
    // Without data there is nothing to read, whatever the header says.
    if (!data) m_header.size = 0;
    m_memory = copy ? CMemory::CopyOf(data, m_header.size) : CMemory::ReadOnly(data, m_header.size);
    m_stream = m_memory.get();
    OpenMemory(STREAM_MODE_READ);
}

CChunkOrphan::CChunkOrphan(const SChunkHdr& header) : CChunk(header)
{
    m_memory = std::make_unique<CMemory>(header.size);
    m_stream = m_memory.get();
    OpenMemory(STREAM_MODE_WRITE);
}

CChunkOrphan::~CChunkOrphan()
{
    // A destructor has no one to tell; a writer that cares finishes first.
    (void)WriteTrailer();
    (void)Finish();
    (void)MarkClosed();
    DetachOpenChild();
    if (m_memory && m_memory->GetStatus() != STREAM_CLOSED) m_memory->Close();
}

void CChunkOrphan::OpenMemory(int mode)
{
    m_memory->Open(std::wstring(), mode, nullptr);
    const int32_t status = m_memory->GetStatus();
    if (status != STREAM_READING && status != STREAM_WRITING) {
        m_state = CHUNK_CLOSED;
        return;
    }
    m_state = StateFromMode(m_memory->GetMode());
    if (!BeginData()) m_state = CHUNK_FAILED;
}

bool CChunkOrphan::PatchHeader(uint32_t flagsPosition, uint32_t writtenSize,
                               uint32_t /*declaredSize*/, uint8_t flags)
{
    // Headers of the orphan's own children lie in its stream.
    return PatchInStream(flagsPosition, writtenSize, flags);
}

bool CChunkOrphan::Finish()
{
    // The orphan's own header is not in its stream: nothing to patch, only
    // the size to take.
    return FinishData(false);
}

bool CChunkOrphan::Rewind()
{
    if (!m_memory) return false;
    if (m_state == CHUNK_WRITING && !Finish()) return false;
    if (m_openChild) DetachOpenChild();
    if (m_memory->GetStatus() != STREAM_CLOSED) m_memory->Close();
    m_stream = m_memory.get();
    OpenMemory(STREAM_MODE_READ);
    return IsActive(m_state);
}

const uint8_t* CChunkOrphan::GetBuffer() const { return m_memory ? m_memory->GetData() : nullptr; }
