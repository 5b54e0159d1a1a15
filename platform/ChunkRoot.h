// Roots of chunk trees: the node that owns the tree's stream, opens it,
// writes or checks the root header, and closes everything at the end.
//
// A resource file is a root 01 00 01 14 whose first child is the tag chunk
// 02 00 00 18 (one tag record naming the file type, "LUMF" in this system),
// followed by the items, and whose last child is the seek table FE 00 00 18
// listing the stream position of every item:
//
//   "LBEG", n big-endian 32-bit offsets, "LEND", n big-endian
//
// Readers find the seek table from the end of the stream. A root 01 00 00 14
// has no seek table; its item positions are found by walking the headers.
#pragma once

#include "platform/Chunk.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The generic root. It owns its stream: destroying the root closes the stream
// if it is open and deletes it.
class CChunkRootBase : public CChunkBase {
public:
    CChunkRootBase();
    explicit CChunkRootBase(const SChunkHdr& header);
    ~CChunkRootBase() override;

    // Every child but the tag chunk.
    uint32_t GetItemCount() override;
    [[nodiscard]] bool CopyFrom(CChunk& source, void* buffer) override;
    [[nodiscard]] bool PatchHeader(uint32_t flagsPosition, uint32_t writtenSize,
                                   uint32_t declaredSize, uint8_t flags) override;
    [[nodiscard]] bool AddTag(std::unique_ptr<CChunkTag>& tag) override;
    // Closes the whole file: writes or checks the trailer, patches the root
    // header, closes the stream. The one result by which a writer learns
    // whether the whole file was written.
    [[nodiscard]] bool Finish() override;
    CChunkBase* GetOwner() override { return nullptr; }
    void SetOwner(CChunkBase*) override {}
    void SetPosition(uint32_t) override {}

    virtual bool StreamOk();
    virtual bool IsResourceRoot() = 0;

    // Open the stream with the file name and process the root header. On
    // failure the root is closed (state 2) and the file name cleared.
    [[nodiscard]] bool OpenWrite();
    [[nodiscard]] bool OpenRead();

    void SetFileName(const wchar_t* name);
    // From 8-bit (UTF-8) text.
    void SetFileNameA(const char* name);
    const std::wstring& GetFileName() const { return m_fileName; }

    // Hands the stream to the root, which owns it from then on.
    void AdoptStream(std::unique_ptr<CFinal> stream);

protected:
    // Closes an open owned stream; false when closing it failed.
    [[nodiscard]] bool CloseStream();
    // Opens the stream in a mode and takes the state from it; true when the
    // stream reached the status and stands at its start.
    [[nodiscard]] bool OpenStream(int mode, int32_t status);
    // Leaves a root whose opening failed closed and without file name.
    [[nodiscard]] bool EndOpen(bool ok);

    std::wstring m_fileName;
    std::unique_ptr<CFinal> m_ownedStream;
};

// A root that records where each of its children starts and stores the list
// as a seek table at the end of the stream.
class CChunkRootWithSeek : public CChunkRootBase {
public:
    CChunkRootWithSeek();
    explicit CChunkRootWithSeek(const SChunkHdr& header);

    // Stops before the seek table when the root has one.
    [[nodiscard]] bool OpenNextChunk(std::unique_ptr<CChunk>& child) override;
    // Lists the child's position unless ExcludeFromSeek says otherwise.
    [[nodiscard]] bool CreateChunk(std::unique_ptr<CChunk>& child, uint32_t id) override;
    // The same for a child written at once; its header gets its final size
    // at once, so the stream is not sought back to patch it.
    [[nodiscard]] bool WriteLeaf(uint32_t id, const void* data, uint32_t size) override;
    // Writing: appends the seek table. Reading: checks it.
    [[nodiscard]] bool WriteTrailer() override;

    virtual bool ExcludeFromSeek(uint32_t id);
    virtual bool HasSeekTable() = 0;
    // Bytes that follow the seek table at the end of the stream.
    virtual uint32_t GetTailSize();

    // Positions the stream at listed child `index` (0: the first child after
    // the tag chunk). An index past the table succeeds without moving.
    [[nodiscard]] bool SeekToChunk(uint32_t index);
    // Reads the seek table (or, for a root without one, builds it by walking
    // the headers). On failure the table is empty and the root failed.
    [[nodiscard]] bool LoadSeekTable();
    void SetSeekTable(const std::vector<uint32_t>& offsets);
    const std::vector<uint32_t>& GetSeekTable() const { return m_seekTable; }
    uint32_t GetFirstChildOffset() const { return m_firstChildOffset; }

    // Data size of a seek-table chunk with n offsets: 4n + 12.
    static uint32_t GetSeekTableDataSize(uint32_t n) { return 4 * n + 12; }
    // Bytes read from the end of the stream on the first try to find the
    // table of a root with the given data size.
    static uint32_t GetSeekTailLength(uint32_t rootDataSize);

protected:
    [[nodiscard]] bool WalkHeaders();
    [[nodiscard]] bool ReadSeekTableChunk();
    [[nodiscard]] bool ReadTail(uint64_t end, uint32_t length, std::vector<uint8_t>& bytes);

    uint32_t m_firstChildOffset = 0;
    std::vector<uint32_t> m_seekTable;
};

// The root of the system's resource files: its first child is the tag chunk.
class CResourceChunk : public CChunkRootWithSeek {
public:
    // For reading; the tag is empty until read.
    CResourceChunk();
    // For writing: root 01 00 01 14 with the given data size (0: patched at
    // close) and a tag of the four values and the name.
    CResourceChunk(uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3, const char* name,
                   uint32_t size);

    bool IsResourceRoot() override;
    // True when a root header read at the start of a stream of streamSize
    // bytes opens a resource file: valid flags, id 01 00 00 14 or
    // 01 00 01 14, a data size of at least 15 bytes, all of them in the
    // stream. A caller can refuse a file by its first bytes before loading
    // the rest.
    static bool IsResourceRootHeader(const SChunkHdr& header, uint64_t streamSize);
    // The chunk of the file's own structure that a child of this id would be
    // taken for ("the seek table", "the tag chunk"), or null. A child flagged
    // 0x20 counts by the id it has once its block is expanded.
    static const wchar_t* StructuralChildName(const uint8_t id[4]);
    bool ExcludeFromSeek(uint32_t id) override;
    bool HasSeekTable() override;
    // Writes or reads the tag chunk.
    [[nodiscard]] bool BeginData() override;

    const CChunkTag& GetTag() const { return m_tag; }

protected:
    CChunkTag m_tag;
};

// A resource root over a memory stream.
class CMemoryChunk : public CResourceChunk {
public:
    // Writes into the given memory stream, which the root owns from then on.
    CMemoryChunk(std::unique_ptr<CMemory> memory, uint8_t value0, uint8_t value1, uint8_t value2,
                 uint8_t value3, const char* name);
    // Writes into an own growable memory stream of that first capacity.
    CMemoryChunk(uint32_t capacity, uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3,
                 const char* name);
    // Writes into the caller's fixed buffer; the stream does not grow.
    CMemoryChunk(void* data, uint32_t length, uint8_t value0, uint8_t value1, uint8_t value2,
                 uint8_t value3, const char* name);
    // Reads a resource file from a buffer; ownership as for CMemory
    // (EMemoryOwnership).
    CMemoryChunk(void* data, uint32_t length, int ownership);
    // Reads a resource file from the caller's read-only buffer in place.
    CMemoryChunk(const void* data, uint32_t length);

    CMemory* GetMemory() const { return m_memory; }

private:
    CMemory* m_memory = nullptr;
};

// A resource root over a file stream (CSynStdio in the program).
template <class TFile>
class TFileChunk : public CResourceChunk {
public:
    // Writes a resource file to the named file through the given stream,
    // which the root owns from then on.
    TFileChunk(std::unique_ptr<TFile> file, const wchar_t* fileName, uint8_t value0, uint8_t value1,
               uint8_t value2, uint8_t value3, const char* name, uint32_t size)
        : CResourceChunk(value0, value1, value2, value3, name, size), m_file(file.get())
    {
        AdoptStream(std::move(file));
        SetFileName(fileName);
        (void)OpenWrite();  // a failed open leaves the chunk closed, which its state tells
    }

    bool StreamOk() override
    {
        if (!m_file) return false;
        int failed = 0;
        m_file->CheckTell(failed);
        return failed == 0;
    }

    // A header written with its final size is only compared.
    [[nodiscard]] bool PatchHeader(uint32_t flagsPosition, uint32_t writtenSize,
                                   uint32_t declaredSize, uint8_t flags) override
    {
        if (declaredSize != 0) return declaredSize == writtenSize;
        return CResourceChunk::PatchHeader(flagsPosition, writtenSize, declaredSize, flags);
    }

    TFile* GetFile() const { return m_file; }

private:
    TFile* m_file;
};
