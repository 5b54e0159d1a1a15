#include "songdb/ChunkedFileWriter.h"

#include "platform/Chunk.h"
#include "platform/ChunkRoot.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceHeader.h"
#include "songdb/ProductVersion.h"
#include "songdb/SingleResourceStorage.h"

#include <cstring>

namespace Lumora {
namespace Ordivo {

namespace {

// Tag of every resource file of this system.
constexpr const char* kFileTagName = "LUMF";
// Type byte of the Index chunk.
constexpr uint8_t kIndexChunkType = 5;
// Flags byte a storage answers for an item it does not have.
constexpr uint8_t kNoSuchItem = 0x7F;

uint32_t IdWord(const uint8_t id[4])
{
    return static_cast<uint32_t>(id[0]) | (static_cast<uint32_t>(id[1]) << 8) |
           (static_cast<uint32_t>(id[2]) << 16) | (static_cast<uint32_t>(id[3]) << 24);
}

}  // namespace

ChunkedFileWriter::ChunkedFileWriter(IChunkedFileWriterOwner& writerOwner) : owner(writerOwner) {}

ChunkedFileWriter::~ChunkedFileWriter() = default;

void ChunkedFileWriter::Add(const std::shared_ptr<SingleResourceStorage>& storage)
{
    if (!storage) return;
    storages.push_back(storage);
    const int count = storage->GetItemCount();
    for (int i = 0; i < count; ++i) {
        CResourceHeader header;
        storage->GetResourceHeader(header, i);
        headers.push_back(header);
        index.Append(header);
    }
}

std::shared_ptr<SingleResourceStorage> ChunkedFileWriter::GetStorage(size_t n) const
{
    return n < storages.size() ? storages[n] : nullptr;
}

bool ChunkedFileWriter::WriteToFile(const std::wstring& path)
{
    TFileChunk<CSynStdio> root(std::make_unique<CSynStdio>(), path.c_str(), 0, 0, 0, 0, kFileTagName, 0);
    const bool written = Write(root);
    // Closing writes the seek table and patches the root size.
    const bool closed = root.Finish();
    return written && closed;
}

bool ChunkedFileWriter::WriteToMemory(std::unique_ptr<uint8_t[]>& data, uint32_t& size)
{
    size = 0;
    data.reset();
    auto memory = std::make_unique<CMemory>(512u);
    CMemory* image = memory.get();
    CMemoryChunk root(std::move(memory), 0, 0, 0, 0, kFileTagName);
    const bool written = Write(root);
    const bool closed = root.Finish();
    if (!written || !closed) return false;
    const uint32_t length = image->GetSize();
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[length ? length : 1]);
    if (!copy || !image->CopyOut(copy.get(), length, 0)) return false;
    data = std::move(copy);
    size = length;
    return true;
}

bool ChunkedFileWriter::WantsCompression(const SingleResourceStorage& storage, uint8_t id[4]) const
{
    // Data that already is a block is never compressed again.
    if (id[3] & CHUNK_FLAG_COMPRESSED) return false;
    if (!owner.IsCompressionOn() || !storage.IsCompressible()) return false;
    id[3] |= CHUNK_FLAG_COMPRESSED;
    return true;
}

bool ChunkedFileWriter::WriteItemBuffered(SingleResourceStorage& storage, int item, const uint8_t id[4],
                                          bool compress, SBuiltItem& out, std::wstring& error)
{
    std::memcpy(out.id, id, sizeof out.id);
    out.data.clear();

    // A standalone chunk collects what the storage writes, nested chunks and
    // their header patches included; the item's bytes do not depend on where
    // they later land in the file.
    CChunkOrphan chunk(SChunkHdr(IdWord(id), bufferHint));
    bool written = storage.WriteItem(chunk, item, error);
    written = chunk.Rewind() && written;
    const uint32_t n = written ? chunk.GetDataSize() : 0;
    if (!written) return false;
    if (n == 0) {
        // An empty item chunk would hold no resource at all.
        if (error.empty()) error = L"no data written";
        return false;
    }
    bufferHint = n;
    const uint8_t* bytes = chunk.GetBuffer();
    // The storage may have changed the flags while writing.
    out.id[3] = chunk.GetFlags() | (out.id[3] & CHUNK_FLAG_COMPRESSED);

    if (compress) {
        const uint64_t room = static_cast<uint64_t>(n) + n / 64 + 19;
        std::vector<uint8_t> block(room);
        const uint32_t c = owner.Compress(bytes, n, block.data());
        // Stored compressed only when the block is below three quarters of
        // the data (a block of exactly three quarters does not pay).
        if (c != 0 && c <= room && c < (3 * static_cast<uint64_t>(n)) >> 2) {
            block.resize(c);
            out.data.swap(block);
            out.id[3] |= CHUNK_FLAG_COMPRESSED;
            return true;
        }
        out.id[3] &= static_cast<uint8_t>(~CHUNK_FLAG_COMPRESSED);
    }
    out.data.assign(bytes, bytes + n);
    return true;
}

void ChunkedFileWriter::ReportItemError(const SingleResourceStorage& storage, size_t e, int i,
                                        const std::wstring& error)
{
    std::wstring line = L"Error creating chunk n. " + std::to_wstring(i) + L" for resource n. " +
                        std::to_wstring(e) + L" (" + storage.GetKindName() + L"'" + storage.GetName(0) +
                        L"')";
    if (!error.empty()) line += L": " + error;
    owner.AddError(line);
}

bool ChunkedFileWriter::Write(CResourceChunk& root)
{
    // Build every item first: only the items that could be built go into
    // the Index and the file, so headers and items stay paired.
    std::vector<SBuiltItem> built;
    CResourceHeaderList written;
    bool ok = true;
    size_t headerIndex = 0;
    for (size_t e = 0; e < storages.size(); ++e) {
        SingleResourceStorage& storage = *storages[e];
        const int count = storage.GetItemCount();
        for (int i = 0; i < count; ++i, ++headerIndex) {
            uint8_t id[4] = {0, 0, 0, 0};
            storage.GetChunkId(id, i);
            // A storage that has no such item is passed over silently.
            if (id[3] == kNoSuchItem) continue;
            const bool compress = WantsCompression(storage, id);
            SBuiltItem item;
            item.storage = e;
            item.item = i;
            std::wstring error;
            if (WriteItemBuffered(storage, i, id, compress, item, error) && headerIndex < headers.size()) {
                written.Append(headers[headerIndex]);
                built.push_back(std::move(item));
                continue;
            }
            ok = false;
            ReportItemError(storage, e, i, error);
        }
    }

    // The Index holds one format: the target's INDEX format, or without a
    // target the newest format among all the headers added.
    uint8_t version = index.GetVersion();
    uint8_t release = index.GetRelease();
    if (const CProductVersion* target = owner.GetTargetVersion()) target->GetIndexFormat(version, release);
    bool indexOk = written.GetVersion() == version && written.GetRelease() == release;
    if (!indexOk) indexOk = written.ChangeVersion(version, release);

    std::unique_ptr<CChunk> child;
    const uint8_t indexId[4] = {kIndexChunkType, version, release, 0x18};
    if (!indexOk || !root.CreateChunk(child, IdWord(indexId)) || !child) {
        owner.AddError(L"Error creating the Index chunk");
        return false;
    }
    const uint32_t used = written.GetUsed();
    bool indexWritten = used == 0 || child->WriteBufferRaw(written.GetData(), used) == used;
    indexWritten = root.CloseChunk(child) && indexWritten;
    if (!indexWritten) {
        owner.AddError(L"Error closing the Index chunk");
        return false;
    }

    for (size_t k = 0; k < built.size(); ++k) {
        const SBuiltItem& item = built[k];
        const uint32_t n = static_cast<uint32_t>(item.data.size());
        bool itemOk = root.CreateChunk(child, IdWord(item.id)) && child;
        if (itemOk) {
            itemOk = child->WriteBufferRaw(item.data.data(), n) == n;
            itemOk = root.CloseChunk(child) && itemOk;
        }
        if (!itemOk) {
            ok = false;
            ReportItemError(*storages[item.storage], item.storage, item.item, std::wstring());
        }
    }
    return ok;
}

}  // namespace Ordivo
}  // namespace Lumora
