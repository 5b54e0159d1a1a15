// Writing a chunked resource file from an ordered set of storages: one bank
// file of "SONGDB.TDD", the lists file "LISTDB.TDL", or the memory image that
// travels on the clipboard.
//
// The file: root 01 00 01 14; tag chunk 02 00 00 18 ("LUMF"); Index chunk
// 05 V R 18 holding one identity header per item in one format; one item
// chunk per item, in storage order, item chunk k belonging to header k; the
// seek table FE 00 00 18. An item is stored as a "VQ" block (flag 0x20) when
// the block is smaller than three quarters of the item's data.
//
// Items are built in memory one at a time and written when they are whole.
// An item that cannot be written (its storage fails, it has no data, its
// chunk cannot be written) is reported, and the file is written again
// without it, leaving it out of both the Index and the items: the file never
// holds an empty or missing item chunk and every item keeps its own header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ResourceHeaderList.h"

class CResourceChunk;

namespace Lumora {
namespace Ordivo {

class CProductVersion;
class SingleResourceStorage;

// What a writer asks of the exporter that owns it.
class IChunkedFileWriterOwner {
public:
    // Whether items may be stored compressed.
    virtual bool IsCompressionOn() const = 0;
    // A "VQ" block of version 3, method 1 of size input bytes, written into
    // output (room for size + size / 64 + 19 bytes); its length, 0 on failure.
    virtual uint32_t Compress(const void* input, uint32_t size, void* output) = 0;
    // The product version the file is written for; null for the clipboard.
    virtual const CProductVersion* GetTargetVersion() const = 0;
    // One error line (the owner prefixes and ends it).
    virtual void AddError(const std::wstring& text) = 0;

protected:
    ~IChunkedFileWriterOwner() = default;
};

class ChunkedFileWriter {
public:
    explicit ChunkedFileWriter(IChunkedFileWriterOwner& owner);
    ~ChunkedFileWriter();

    ChunkedFileWriter(const ChunkedFileWriter&) = delete;
    ChunkedFileWriter& operator=(const ChunkedFileWriter&) = delete;

    // Appends a storage and the identity headers of its items; nothing is
    // written yet.
    void Add(const std::shared_ptr<SingleResourceStorage>& storage);
    std::shared_ptr<SingleResourceStorage> GetStorage(size_t n) const;
    size_t GetStorageCount() const { return storages.size(); }
    // The headers of every item added, in the newest format among them.
    const CResourceHeaderList& GetIndex() const { return index; }

    // Writes the file; it stays on disk whatever the result.
    bool WriteToFile(const std::wstring& path);
    // Writes the image into a new buffer that the caller owns; size 0 and no
    // buffer on failure.
    bool WriteToMemory(std::unique_ptr<uint8_t[]>& data, uint32_t& size);
    // The common body: Index chunk and item chunks into an open root. Items
    // that fail are reported and left out of the next Write.
    bool Write(CResourceChunk& root);

    // One item built in memory: its final chunk id and its stored bytes.
    struct SBuiltItem {
        uint8_t id[4] = {0, 0, 0, 0};
        std::vector<uint8_t> data;
    };
    // Builds item `item` of a storage under the chunk id, compressing it when
    // asked and when that pays; false (with the storage's message, if any)
    // when the storage fails or writes nothing.
    bool WriteItemBuffered(SingleResourceStorage& storage, int item, const uint8_t id[4],
                           bool compress, SBuiltItem& out, std::wstring& error);
    // Decides compression for one item and sets flag 0x20 in the id when it
    // is wanted.
    bool WantsCompression(const SingleResourceStorage& storage, uint8_t id[4]) const;

private:
    // "Error creating chunk n. <i> for resource n. <e> (<kind>'<name>')".
    void ReportItemError(const SingleResourceStorage& storage, size_t e, int i, const std::wstring& error);
    // Writes into new roots until a pass adds no failed item; root is the
    // last one. True when no item failed and the last root closed.
    bool WritePasses(const std::function<std::unique_ptr<CResourceChunk>()>& makeRoot,
                     std::unique_ptr<CResourceChunk>& root);

    IChunkedFileWriterOwner& owner;
    std::vector<std::shared_ptr<SingleResourceStorage>> storages;
    CResourceHeaderList index;
    // Identity header of every item, in item order.
    std::vector<CResourceHeader> headers;
    // Items left out after they failed, by header position.
    std::vector<bool> excluded;
    size_t failedItems = 0;
    uint32_t bufferHint = 512;
};

}  // namespace Ordivo
}  // namespace Lumora
