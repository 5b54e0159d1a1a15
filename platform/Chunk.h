// The chunk tree: nodes that read and write one level of a tree of chunks on
// a byte stream.
//
// A chunk is an 8-byte header (id bytes 0-2, a flags byte, a big-endian
// 32-bit data size that leaves the header out) followed by its data: child
// chunks, or typed values for a leaf (flags bit 0x08). All nodes of a tree
// share one stream and move through it strictly in order: a parent opens or
// creates one child at a time, the child reads or writes its data, and the
// parent's CloseChunk moves the stream to the child's end (patching the
// child's size into its header when writing).
//
// Ownership: the caller holds each child it opened or created in a
// std::unique_ptr; the parent only observes its open child. CloseChunk ends
// and deletes the child. A child dropped without CloseChunk fails its parent
// (and through it the whole file). A node destroyed while one of its children
// is still held elsewhere leaves that child failed and detached, never
// pointing at a dead parent or stream.
//
// Failure is a sticky state (3) and false results; nothing is thrown.
#pragma once

#include "platform/ObjectBase.h"
#include "platform/Serializer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFinal;
class CMemory;
class CStrBuf;
class CChunk;

// Bytes of a chunk header (four id bytes, four size bytes); the data size
// leaves them out. The flags byte is the header's fourth byte.
constexpr uint32_t CHUNK_HEADER_SIZE = 8;
constexpr uint32_t CHUNK_FLAGS_OFFSET = 3;

// Chunk ids as one word: id byte 0 in the least significant byte, the flags
// byte in the most significant one.
constexpr uint32_t CHUNK_ID_DEFAULT_ROOT = 0x14000000;        // 00 00 00 14
constexpr uint32_t CHUNK_ID_RESOURCE_ROOT = 0x14000001;       // 01 00 00 14
constexpr uint32_t CHUNK_ID_RESOURCE_ROOT_SEEK = 0x14010001;  // 01 00 01 14
constexpr uint32_t CHUNK_ID_RESOURCE_TAG = 0x18000002;        // 02 00 00 18
constexpr uint32_t CHUNK_ID_TAG_LIST = 0x18000003;            // 03 00 00 18
constexpr uint32_t CHUNK_ID_CONTAINER = 0x10000004;           // 04 00 00 10
constexpr uint32_t CHUNK_ID_SEEK_TABLE = 0x180000FE;          // FE 00 00 18

constexpr uint8_t CHUNK_FLAG_INVALID_LOW = 0x01;
constexpr uint8_t CHUNK_FLAG_KIND_MASK = 0x06;
constexpr uint8_t CHUNK_FLAG_BLOCK = 0x02;
constexpr uint8_t CHUNK_FLAG_LEAF = 0x08;
constexpr uint8_t CHUNK_FLAG_SYSTEM = 0x10;
constexpr uint8_t CHUNK_FLAG_COMPRESSED = 0x20;
constexpr uint8_t CHUNK_FLAG_RAW = 0x40;
constexpr uint8_t CHUNK_FLAG_INVALID_HIGH = 0x80;

// Node states.
enum EChunkState : int32_t {
    CHUNK_READING = 0,
    CHUNK_WRITING = 1,
    CHUNK_CLOSED = 2,
    CHUNK_FAILED = 3,
};

// A header is valid when neither flags bit 0x01 nor bit 0x80 is set.
bool IsValidChunkFlags(uint8_t flags);

// The in-memory copy of a chunk header: the four id bytes in file order and
// the data size (host order).
struct SChunkHdr {
    uint8_t id[4] = {0, 0, 0, 0};
    uint32_t size = 0;

    SChunkHdr() = default;
    SChunkHdr(uint32_t idWord, uint32_t dataSize);

    uint32_t GetId() const;
    void SetId(uint32_t idWord);
    uint8_t GetFlags() const { return id[3]; }
    bool IsBlock() const { return (id[3] & CHUNK_FLAG_KIND_MASK) == CHUNK_FLAG_BLOCK; }
    bool IsLeaf() const { return (id[3] & CHUNK_FLAG_LEAF) != 0; }
    bool IsValid() const { return IsValidChunkFlags(id[3]); }
    bool SameId(const SChunkHdr& other) const { return GetId() == other.GetId(); }
};

// A tag: a named pointer from a block to a chunk inside it. Its key holds
// the 1-based child positions on the path from the block's container down to
// the tagged chunk, outermost first.
//
// File form: length L (= N + K + 6), reserved 0, key length K, the K key
// bytes, the four values, the N name bytes ending with a zero byte.
class CChunkTag {
public:
    // Largest N + K of one record: the length byte must hold N + K + 6.
    static constexpr uint32_t MAX_NAME_AND_KEY = 249;

    CChunkTag();
    // A tag with an empty key of keyLength bytes (filled later from its end)
    // and the given values and name (null means empty).
    CChunkTag(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3, const char* name,
              uint8_t keyLength = 0);
    ~CChunkTag();
    CChunkTag(const CChunkTag&) = delete;
    CChunkTag& operator=(const CChunkTag&) = delete;

    // Replaces the content; the key is empty, of keyLength bytes.
    void Assign(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3, const char* name,
                uint8_t keyLength = 0);

    uint8_t GetLength() const { return m_length; }
    uint8_t GetKeyLength() const { return m_keyLength; }
    const uint8_t* GetKey() const { return m_key.data(); }
    uint8_t GetValue(int index) const { return (index >= 0 && index < 4) ? m_values[index] : 0; }
    // The name bytes before the terminating zero.
    const std::string& GetName() const { return m_name; }
    const CChunkTag* GetNext() const { return m_next.get(); }
    CChunkTag* GetNext() { return m_next.get(); }
    // Bytes the record takes on file (L + 1).
    uint32_t GetRecordSize() const { return static_cast<uint32_t>(m_length) + 1; }
    // True when name and key fit in one record.
    bool Fits() const;

    // Stores a position in the next free key byte from the end; false (and
    // nothing stored) when the key is full.
    [[nodiscard]] bool PushKey(uint8_t position);
    bool SameKey(const CChunkTag& other) const;

    // Writes the record into a chunk (raw bytes, no leaf test); false on a
    // record that does not fit or a failed write.
    [[nodiscard]] bool Write(CChunk& chunk) const;
    // Reads one record from a chunk's remaining data. A record whose length
    // cannot hold its key, the values and a terminated name, that runs past
    // the chunk's data, or whose name lacks its zero byte is refused: false.
    [[nodiscard]] bool Read(CChunk& chunk);

private:
    friend class CChunkBlock;

    uint8_t m_length = 6;
    uint8_t m_reserved = 0;
    uint8_t m_keyLength = 0;
    uint8_t m_values[4] = {0, 0, 0, 0};
    std::string m_name;
    std::vector<uint8_t> m_key;
    std::unique_ptr<CChunkTag> m_next;
    uint8_t m_fillIndex = 0;
};

// The node base shared by chunks and roots.
class CChunkBase : public CObjectBase {
public:
    explicit CChunkBase(const SChunkHdr& header);
    ~CChunkBase() override;
    CChunkBase(const CChunkBase&) = delete;
    CChunkBase& operator=(const CChunkBase&) = delete;

    virtual uint32_t GetItemCount() = 0;
    // The depth that this node's children get.
    virtual uint8_t GetDepth();
    // The node's tag list, or none.
    virtual CChunkTag* GetTags();
    // Opens the next child for reading. False without failure when less
    // than a header remains; false with failure on a bad header or a child
    // that does not fit in the remaining data.
    [[nodiscard]] virtual bool OpenNextChunk(std::unique_ptr<CChunk>& child);
    // Creates a child for writing with the given id (size patched at close).
    [[nodiscard]] virtual bool CreateChunk(std::unique_ptr<CChunk>& child, uint32_t id);
    // Creates a child with the id, writes size bytes raw into it and closes
    // it: the same bytes and outcome as CreateChunk, WriteBufferRaw and
    // CloseChunk. Under a plain chunk whose tree shares one stream, and
    // under a root, the child's header is written with its final size at
    // once, without a child node or a patch.
    [[nodiscard]] virtual bool WriteLeaf(uint32_t id, const void* data, uint32_t size);
    // Closes the open child (which must be the one given) and deletes it.
    [[nodiscard]] virtual bool CloseChunk(std::unique_ptr<CChunk>& child);
    // Copies the source's whole data into this node (buffer: the source's
    // data size).
    [[nodiscard]] virtual bool CopyFrom(CChunk& source, void* buffer) = 0;
    // Rewrites a header's flags byte and size at flagsPosition.
    [[nodiscard]] virtual bool PatchHeader(uint32_t flagsPosition, uint32_t writtenSize,
                                           uint32_t declaredSize, uint8_t flags) = 0;
    // Offers a tag on its way to the enclosing block; on success the tag is
    // taken (the pointer becomes empty), otherwise it is left to the caller.
    [[nodiscard]] virtual bool AddTag(std::unique_ptr<CChunkTag>& tag) = 0;
    // Fails the open child and this node.
    virtual void Abort();
    virtual uint32_t GetChildCount();
    [[nodiscard]] virtual bool BeginData();
    [[nodiscard]] virtual bool WriteTrailer();
    [[nodiscard]] virtual bool Finish();
    [[nodiscard]] virtual bool MarkClosed();
    virtual CChunkBase* GetOwner() = 0;
    virtual void SetOwner(CChunkBase* parent) = 0;
    virtual void SetPosition(uint32_t index) = 0;

    // Data bytes left after the stream position; 0 in the failed state and
    // whenever the position lies outside the data.
    uint32_t GetRemaining() const;
    [[nodiscard]] bool ReadHeader(SChunkHdr& header);
    [[nodiscard]] bool WriteHeader(const SChunkHdr& header);

    int32_t GetState() const { return m_state; }
    const SChunkHdr& GetHeader() const { return m_header; }
    uint32_t GetId() const { return m_header.GetId(); }
    uint8_t GetFlags() const { return m_header.GetFlags(); }
    // Changes the flags byte; a writer's change reaches the file when the
    // chunk is closed.
    void SetFlags(uint8_t flags) { m_header.id[3] = flags; }
    uint32_t GetDataSize() const { return m_header.size; }
    uint32_t GetDataStart() const { return m_dataStart; }
    bool IsLeaf() const { return m_header.IsLeaf(); }
    // The stream the node works on (borrowed). A writer may point a node at
    // another stream for a while (an image of the same file region).
    CFinal* GetStream() const { return m_stream; }
    void SetStream(CFinal* stream) { m_stream = stream; }
    // The child open at the moment, or none.
    CChunk* GetOpenChild() const { return m_openChild; }

protected:
    friend class CChunk;

    // Makes child this node's open child.
    [[nodiscard]] bool Attach(CChunk& child);
    // A held child was deleted without CloseChunk.
    void ChildAbandoned(CChunk* child);
    // Forgets the open child: it and everything open below it are failed and
    // lose their stream; it loses its owner.
    void DetachOpenChild();
    // Seeks to an absolute position; false when it does not fit or the
    // stream reports an error.
    [[nodiscard]] bool SeekTo(uint64_t position);
    int64_t StreamPosition() const;
    bool StreamError() const;
    // WriteLeaf through a child node: CreateChunk, WriteBufferRaw, CloseChunk.
    [[nodiscard]] bool WriteChildInSteps(uint32_t id, const void* data, uint32_t size);
    // WriteLeaf at once, for a node in the writing state without an open
    // child: the child is counted, its header written with its final size
    // and its data after it; a short or failed write fails this node.
    [[nodiscard]] bool WriteChildAtOnce(uint32_t id, const void* data, uint32_t size);
    // Finish without (patchHeader false) or with patching the header.
    [[nodiscard]] bool FinishData(bool patchHeader);
    // Writes the flags byte and a size at flagsPosition of the own stream.
    [[nodiscard]] bool PatchInStream(uint32_t flagsPosition, uint32_t size, uint8_t flags);
    static int32_t StateFromMode(int32_t mode);

    uint32_t m_dataStart = 0;
    uint8_t m_depth = 0;
    int32_t m_state = CHUNK_CLOSED;
    SChunkHdr m_header;
    CFinal* m_stream = nullptr;
    CChunk* m_openChild = nullptr;
    uint32_t m_childCount = 0;
};

// A chunk of a tree: a leaf holding typed big-endian values, or a plain
// container of further chunks.
class CChunk : public CChunkBase, public IDeserializer, public ISerializer {
public:
    explicit CChunk(const SChunkHdr& header);
    ~CChunk() override;

    uint32_t GetItemCount() override;
    [[nodiscard]] bool CopyFrom(CChunk& source, void* buffer) override;
    [[nodiscard]] bool PatchHeader(uint32_t flagsPosition, uint32_t writtenSize,
                                   uint32_t declaredSize, uint8_t flags) override;
    [[nodiscard]] bool AddTag(std::unique_ptr<CChunkTag>& tag) override;
    [[nodiscard]] bool Finish() override;
    CChunkBase* GetOwner() override { return m_owner; }
    void SetOwner(CChunkBase* parent) override { m_owner = parent; }
    void SetPosition(uint32_t index) override { m_position = index; }

    // 1-based index among the parent's children.
    uint32_t GetPosition() const { return m_position; }

    uint32_t HasFailed() const override { return m_state == CHUNK_FAILED ? 1 : 0; }

    // The refused host-width overloads stay visible through a chunk.
    using ISerializer::Write;
    using IDeserializer::Read;

    // Typed writes: need a leaf being written.
    ISerializer& Write(const std::wstring& text) override;
    ISerializer& Write(const std::string& text) override;
    ISerializer& Write(wchar_t value) override;
    ISerializer& Write(int32_t value) override;
    ISerializer& Write(uint32_t value) override;
    ISerializer& Write(int16_t value) override;
    ISerializer& Write(uint16_t value) override;
    ISerializer& Write(char value) override;
    ISerializer& Write(int8_t value) override;
    ISerializer& Write(uint8_t value) override;
    ISerializer& Write(bool value) override;
    [[nodiscard]] uint32_t WriteBuffer(const void* data, uint32_t count) override;

    // Typed reads: need a leaf. A value of which fewer bytes remain than its
    // width keeps its previous content, without failure.
    IDeserializer& Read(std::wstring& text) override;
    IDeserializer& Read(std::string& text) override;
    IDeserializer& Read(wchar_t& value) override;
    IDeserializer& Read(int32_t& value) override;
    IDeserializer& Read(uint32_t& value) override;
    IDeserializer& Read(int16_t& value) override;
    IDeserializer& Read(uint16_t& value) override;
    IDeserializer& Read(char& value) override;
    IDeserializer& Read(int8_t& value) override;
    IDeserializer& Read(uint8_t& value) override;
    IDeserializer& Read(bool& value) override;
    [[nodiscard]] uint32_t ReadBuffer(void* data, uint32_t count) override;
    [[nodiscard]] uint32_t Skip(uint32_t count) override;

    // Raw data access without the leaf test (opaque chunk data).
    [[nodiscard]] uint32_t WriteBufferRaw(const void* data, uint32_t count);
    [[nodiscard]] uint32_t ReadBufferRaw(void* data, uint32_t count);

    // Single raw bytes; unlike the typed reads, ReadByte fails at the end of
    // the data.
    [[nodiscard]] bool ReadByte(uint8_t& value);
    [[nodiscard]] bool WriteByte(uint8_t value);

    // Zero-terminated 8-bit text.
    [[nodiscard]] bool ReadStrBuf(CStrBuf& text);
    [[nodiscard]] bool WriteStrBuf(const CStrBuf& text);

    // Copies the source's data into this chunk: false when the buffer is
    // smaller than the source's data size.
    [[nodiscard]] bool CopyChunk(CChunk& source, void* buffer, uint32_t bufferSize);
    // The same through a temporary buffer; a declared size larger than the
    // source's stream holds is refused before anything is allocated.
    [[nodiscard]] bool CopyChunk(CChunk& source);

    // Tags this chunk in the enclosing block; false when no block took it.
    [[nodiscard]] bool AddNamedTag(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3,
                                   const char* name);

protected:
    [[nodiscard]] bool WriteValue(const uint8_t* bytes, uint32_t count);
    [[nodiscard]] bool ReadValue(uint8_t* bytes, uint32_t count);
    bool CanRead();
    bool CanWrite();
    ISerializer& Write32(uint32_t value);
    ISerializer& Write16(uint16_t value);
    ISerializer& Write8(uint8_t value);
    [[nodiscard]] bool Read32(uint32_t& value);
    [[nodiscard]] bool Read16(uint16_t& value);
    [[nodiscard]] bool Read8(uint8_t& value);

    CChunkBase* m_owner = nullptr;
    uint32_t m_position = 0;
};

// Raw data access on a chunk, without the leaf test.
[[nodiscard]] uint32_t WriteBuffer(CChunk& chunk, const void* data, uint32_t count);
[[nodiscard]] uint32_t ReadBuffer(CChunk& chunk, void* data, uint32_t count);

// A block chunk (kind bits 0x02): its children live in a container chunk
// 04 00 00 10, followed by a tag list 03 00 00 18 naming chunks inside it.
class CChunkBlock : public CChunk {
public:
    explicit CChunkBlock(const SChunkHdr& header);
    ~CChunkBlock() override;

    uint32_t GetItemCount() override;
    uint8_t GetDepth() override { return 0; }
    // Reading: consumes the container and reads the tag list on first use;
    // after it the block's children can no longer be read.
    CChunkTag* GetTags() override;
    [[nodiscard]] bool OpenNextChunk(std::unique_ptr<CChunk>& child) override;
    [[nodiscard]] bool CreateChunk(std::unique_ptr<CChunk>& child, uint32_t id) override;
    [[nodiscard]] bool CloseChunk(std::unique_ptr<CChunk>& child) override;
    [[nodiscard]] bool AddTag(std::unique_ptr<CChunkTag>& tag) override;
    [[nodiscard]] bool BeginData() override;
    [[nodiscard]] bool WriteTrailer() override;

private:
    void AppendTag(std::unique_ptr<CChunkTag> tag);

    std::unique_ptr<CChunkTag> m_tags;
    CChunkTag* m_lastTag = nullptr;
    std::unique_ptr<CChunk> m_container;
};

// A chunk without parent over its own memory stream; the header lives only
// in the object. Reads given data, or collects written data in a growable
// buffer that Rewind makes readable.
class CChunkOrphan : public CChunk {
public:
    // Reads data of header.size bytes: a copy of it with copy set, the
    // caller's buffer in place otherwise.
    CChunkOrphan(const SChunkHdr& header, const void* data, bool copy);
    // Writes into an own buffer whose first capacity is header.size.
    explicit CChunkOrphan(const SChunkHdr& header);
    ~CChunkOrphan() override;

    [[nodiscard]] bool PatchHeader(uint32_t flagsPosition, uint32_t writtenSize,
                                   uint32_t declaredSize, uint8_t flags) override;
    [[nodiscard]] bool Finish() override;

    // Makes what was written readable from its start.
    [[nodiscard]] bool Rewind();
    // The orphan's bytes, for reading.
    const uint8_t* GetBuffer() const;
    CMemory* GetMemory() const { return m_memory.get(); }

private:
    void OpenMemory(int mode);

    std::unique_ptr<CMemory> m_memory;
};
