// Navigation and in-place editing of a chunk tree held in one memory buffer.
//
// A chunk is an 8-byte header (id bytes 0, 1, 2, a flags byte, then the data
// size as an unsigned 32-bit big-endian number) followed by its data; the
// data of a container is the sequence of its children. CChunkNav keeps the
// path of cursors from the root down to the current chunk, moves through the
// tree and inserts, resizes, copies and deletes chunks in place, moving the
// bytes behind a changed chunk and correcting the size of every enclosing
// chunk.
//
// The buffer is untrusted: a chunk is only ever entered when its header and
// its whole data lie inside its parent's data (the root inside the buffer's
// capacity), so every cached cursor describes bytes that are really there.
// A navigator whose root does not fit its buffer is invalid: it moves
// nowhere and edits nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// The in-memory copy of one chunk header and where it lies in the buffer.
struct SChunkHeader {
    uint8_t id0 = 0;  // the chunk's type
    uint8_t id1 = 0;
    uint8_t id2 = 0;
    uint8_t flags = 0;
    uint32_t size = 0;  // data size, the header's 8 bytes not counted
    uint8_t* address = nullptr;

    // Takes the eight header bytes at address.
    void Read();
    // Puts the eight header bytes back at address.
    void Write() const;
};

// One level of a navigator's path.
class CChunkCursor {
public:
    CChunkCursor(CChunkCursor* parent, uint8_t* headerAddress);

    // Re-reads the header at a new address on the same level.
    void MoveTo(uint8_t* headerAddress);

    CChunkCursor* parent;  // none for the root
    SChunkHeader header;
    uint8_t* data;  // header address + 8
};

// The type a move looks for: when present, id byte 0 must equal type.
struct SChunkWanted {
    uint8_t type;
    uint8_t present;

    constexpr SChunkWanted() : type(0), present(0) {}
    constexpr SChunkWanted(uint8_t wantedType) : type(wantedType), present(1) {}
};

// The result of a move: id byte 0 of the chunk now current and whether the
// move was made (id 0 when it was not).
struct SChunkFound {
    uint8_t id = 0;
    uint8_t found = 0;

    explicit operator bool() const { return found != 0; }
};

class CChunkNav {
public:
    // Values of the system (flags bit 0x10) and leaf (flags bit 0x08) selectors.
    enum : int { Either = 0, BitClear = 1, BitSet = 2 };

    // A navigator over the tree whose root header starts at data; capacity is
    // the whole room the tree may use. The buffer stays the caller's.
    CChunkNav(void* data, size_t capacity);
    // Copies the other navigator's current chunk to data and navigates that
    // copy as its root. The buffer stays the caller's.
    CChunkNav(const CChunkNav& other, void* data, size_t capacity);
    // The same into a new buffer of the chunk's size + 8 + extra bytes, owned.
    CChunkNav(const CChunkNav& other, uint32_t extra);
    virtual ~CChunkNav();

    CChunkNav(const CChunkNav&) = delete;
    CChunkNav& operator=(const CChunkNav&) = delete;

    // False when the root did not fit the buffer (or no buffer could be had).
    bool IsValid() const { return m_current != nullptr; }

    // Moves report the id byte 0 of the chunk now current; a move that cannot
    // be made reports not found and leaves the position as it was.
    SChunkFound GoRoot();
    [[nodiscard]] SChunkFound Leave();  // not at the root
    // The first child, when the current chunk can hold children (neither
    // flag 0x08 nor 0x20, some data) and the child matches. The path holds
    // at most 65,535 levels below the root.
    [[nodiscard]] SChunkFound Enter(SChunkWanted type = SChunkWanted(), int system = Either,
                                    int leaf = Either);
    // The next sibling, when it lies inside the parent and matches.
    [[nodiscard]] SChunkFound Next(SChunkWanted type = SChunkWanted(), int system = Either,
                                   int leaf = Either);
    // Depth-first search from the chunk after the current one. maximum 0 sets
    // no depth limit; otherwise only chunks at exactly that depth are found.
    // The search never climbs above depth floor (nor above maximum).
    [[nodiscard]] SChunkFound Find(SChunkWanted type, int system, int leaf, uint16_t floor,
                                   uint16_t maximum);
    // Moves to the chunk whose header starts at address (only chunks at
    // depth maximum are reached when maximum is not 0).
    [[nodiscard]] SChunkFound GoTo(const void* address, uint16_t maximum);

    uint32_t GetSize() const;
    uint8_t* GetData() const;
    const SChunkHeader& GetHeader() const;
    uint16_t GetDepth() const { return m_depth; }
    uint32_t GetUsed() const { return m_used; }
    uint32_t GetFree() const { return m_free; }
    uint8_t* GetBuffer() const { return m_buffer; }
    bool OwnsBuffer() const { return m_ownsBuffer; }

    // Sets the current chunk's data size; grown data is zero-filled.
    [[nodiscard]] bool ResizeData(uint32_t size);
    // The same, handing out the data address (none on failure).
    [[nodiscard]] bool ResizeData(uint32_t size, uint8_t*& data);
    // Copies count bytes to the current chunk's data at offset.
    [[nodiscard]] bool WriteData(const void* bytes, uint32_t count, uint32_t offset);
    // Removes the current chunk (not the root); the following sibling or
    // else the parent becomes current.
    [[nodiscard]] bool Delete();
    // Inserts a new zero-filled chunk after the current one and makes it
    // current. Only a leaf gets the given data size; other chunks get 0.
    [[nodiscard]] bool InsertChunk(int system, int leaf, uint8_t id0, uint8_t id1, uint8_t id2,
                                   uint32_t size);
    // Inserts after the current chunk one with the same id and flags and the
    // given data size, zero-filled, and makes it current.
    [[nodiscard]] bool InsertSibling(uint32_t size);
    // Creates the zero-filled first child of the current chunk and enters
    // it. The current chunk must be empty and able to hold children.
    [[nodiscard]] bool CreateChild(int system, int leaf, uint8_t id0, uint8_t id1, uint8_t id2,
                                   uint32_t size);
    // Copies the other navigator's current chunk into the current chunk and
    // enters it. The current chunk must be empty and able to hold children.
    // Growing edits need free space for the growth and otherwise change
    // nothing.
    [[nodiscard]] bool PasteChunk(const CChunkNav& other);

private:
    void CopyRootFrom(const CChunkNav& other, uint8_t* data, uint64_t capacity);
    void Attach(uint8_t* data, uint64_t capacity);
    void DropCursors();
    bool CanDescendInto(const SChunkHeader& header) const;
    // The header at address when it and its data lie inside [.., end).
    [[nodiscard]] bool ReadContained(uint8_t* address, const uint8_t* end, SChunkHeader& out) const;
    // Opens room of count zeroed bytes at address, pushing the rest of the
    // used part on, and adds count to enclosing and every chunk above it.
    // False, changing nothing, without enough free space.
    [[nodiscard]] bool MakeRoom(uint8_t* address, uint64_t count, CChunkCursor* enclosing);
    // Removes count bytes at address, pulling the rest of the used part in,
    // and subtracts count from enclosing and every chunk above it.
    void RemoveBytes(uint8_t* address, uint64_t count, CChunkCursor* enclosing);
    void AddToAncestors(CChunkCursor* from, int64_t delta);
    static SChunkHeader NewHeader(int system, int leaf, uint8_t id0, uint8_t id1, uint8_t id2,
                                  uint32_t size);
    [[nodiscard]] bool InsertAfterCurrent(const SChunkHeader& header);

    CChunkCursor* m_current = nullptr;
    uint8_t* m_buffer = nullptr;
    uint32_t m_used = 0;
    uint32_t m_free = 0;
    uint16_t m_depth = 0;
    bool m_ownsBuffer = false;
};
