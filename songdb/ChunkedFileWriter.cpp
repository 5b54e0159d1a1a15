#include "songdb/ChunkedFileWriter.h"

#include "platform/Chunk.h"
#include "platform/ChunkRoot.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceHeader.h"
#include "songdb/ProductVersion.h"
#include "songdb/SingleResourceStorage.h"

#include <cstring>
#include <functional>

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
        excluded.push_back(false);
        index.Append(header);
    }
}

std::shared_ptr<SingleResourceStorage> ChunkedFileWriter::GetStorage(size_t n) const
{
    return n < storages.size() ? storages[n] : nullptr;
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
    if (!written) return false;
    const uint32_t n = chunk.GetDataSize();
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
    // The items of this pass: every item but those a storage says it lacks
    // and those that failed on an earlier pass. Their headers make the Index.
    struct SPlanned {
        size_t storage;
        int item;
        size_t header;
    };
    std::vector<SPlanned> plan;
    CResourceHeaderList written;
    size_t headerIndex = 0;
    for (size_t e = 0; e < storages.size(); ++e) {
        const int count = storages[e]->GetItemCount();
        for (int i = 0; i < count; ++i, ++headerIndex) {
            uint8_t id[4] = {0, 0, 0, 0};
            storages[e]->GetChunkId(id, i);
            if (id[3] == kNoSuchItem || headerIndex >= headers.size() || excluded[headerIndex]) continue;
            plan.push_back({e, i, headerIndex});
            written.Append(headers[headerIndex]);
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

    bool ok = true;
    for (const SPlanned& planned : plan) {
        SingleResourceStorage& storage = *storages[planned.storage];
        uint8_t id[4] = {0, 0, 0, 0};
        storage.GetChunkId(id, planned.item);
        const bool compress = WantsCompression(storage, id);
        // Each item is built in memory before its chunk is created, so an
        // item that fails leaves no chunk behind.
        SBuiltItem item;
        std::wstring error;
        bool built = WriteItemBuffered(storage, planned.item, id, compress, item, error);
        bool closed = true;
        if (built) {
            const uint32_t n = static_cast<uint32_t>(item.data.size());
            built = root.CreateChunk(child, IdWord(item.id)) && child;
            if (built) {
                built = child->WriteBufferRaw(item.data.data(), n) == n;
                closed = root.CloseChunk(child);
            }
        }
        if (built && closed) continue;
        ok = false;
        excluded[planned.header] = true;
        ++failedItems;
        if (!built) ReportItemError(storage, planned.storage, planned.item, error);
    }
    return ok;
}

bool ChunkedFileWriter::WritePasses(const std::function<std::unique_ptr<CResourceChunk>()>& makeRoot,
                                    std::unique_ptr<CResourceChunk>& root)
{
    excluded.assign(headers.size(), false);
    failedItems = 0;
    for (;;) {
        const size_t before = failedItems;
        root = makeRoot();
        const bool written = Write(*root);
        // Closing writes the seek table and patches the root size.
        const bool closed = root->Finish();
        if (failedItems == before) return written && closed && failedItems == 0;
        // Items failed: their headers are in the Index already. The file is
        // written again without them, so that every item keeps its own
        // header; each pass leaves out at least one more item, so this ends.
    }
}

bool ChunkedFileWriter::WriteToFile(const std::wstring& path)
{
    std::unique_ptr<CResourceChunk> root;
    return WritePasses(
        [&path]() -> std::unique_ptr<CResourceChunk> {
            return std::make_unique<TFileChunk<CSynStdio>>(std::make_unique<CSynStdio>(), path.c_str(), 0, 0,
                                                           0, 0, kFileTagName, 0);
        },
        root);
}

bool ChunkedFileWriter::WriteToMemory(std::unique_ptr<uint8_t[]>& data, uint32_t& size)
{
    size = 0;
    data.reset();
    // The last root holds the image of the last pass.
    CMemory* image = nullptr;
    std::unique_ptr<CResourceChunk> root;
    const bool ok = WritePasses(
        [&image]() -> std::unique_ptr<CResourceChunk> {
            auto memory = std::make_unique<CMemory>(512u);
            image = memory.get();
            return std::make_unique<CMemoryChunk>(std::move(memory), 0, 0, 0, 0, kFileTagName);
        },
        root);
    if (!ok || !image) return false;
    const uint32_t length = image->GetSize();
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[length ? length : 1]);
    if (!copy || !image->CopyOut(copy.get(), length, 0)) return false;
    data = std::move(copy);
    size = length;
    return true;
}

}  // namespace Ordivo
}  // namespace Lumora
