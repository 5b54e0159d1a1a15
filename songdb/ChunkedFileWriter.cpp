#include "songdb/ChunkedFileWriter.h"

#include "platform/Chunk.h"
#include "platform/ChunkRoot.h"
#include "platform/FileStream.h"
#include "platform/LittleEndian.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceHeader.h"
#include "platform/SafeFileSave.h"
#include "platform/VQBlockCodec.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductVersion.h"
#include "songdb/SingleResourceStorage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace Lumora {
namespace Ordivo {

namespace {

// Tag of every resource file of this system.
constexpr const char* kFileTagName = "LUMF";
// Type byte of the Index chunk.
constexpr uint8_t kIndexChunkType = 5;
// Flags byte a storage answers for an item it does not have.
constexpr uint8_t kNoSuchItem = 0x7F;
// Largest room an item's buffer starts with: a huge item does not make
// every later one allocate as much.
constexpr uint32_t kBufferHintLimit = 256 * 1024;
// Room an item's buffer starts with before an item of its number was built.
constexpr uint32_t kFirstBufferHint = 512;

// The id word of four id bytes: id byte 0 is the least significant byte.
uint32_t IdWord(const uint8_t id[4]) { return GetLE32(id); }

// The reason a stream error gives, for the line that fails a save.
const wchar_t* StreamErrorText(int32_t error)
{
    switch (error) {
    case STREAM_ERR_READ_ONLY: return L"the medium is read-only";
    case STREAM_ERR_NO_DEVICE: return L"no such device";
    case STREAM_ERR_NO_SPACE: return L"out of space";
    case STREAM_ERR_BUSY: return L"the device is busy";
    case STREAM_ERR_ACCESS: return L"access denied";
    default: return L"write error";
    }
}

// An item chunk under the id of one of the file's own chunks would be read
// back as that chunk (the seek table ends the items) or be left out of the
// seek table (the tag chunk): such an item cannot be written as it stands.
bool RefuseStructuralId(const uint8_t id[4], std::wstring& error)
{
    std::wstring problem = StructuralIdProblem(id);
    if (problem.empty()) return false;
    error = std::move(problem);
    return true;
}

// "1 item" or "n items".
std::wstring ItemCount(size_t n) { return std::to_wstring(n) + (n == 1 ? L" item" : L" items"); }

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
        // Only the newest format is taken from here: the written index is
        // built again, and checked, when the file is written.
        (void)index.Append(header);
    }
}

std::shared_ptr<SingleResourceStorage> ChunkedFileWriter::GetStorage(size_t n) const
{
    return n < storages.size() ? storages[n] : nullptr;
}

bool ChunkedFileWriter::WantsCompression(const SingleResourceStorage& storage, uint8_t id[4]) const
{
    // Data that already is a block is never compressed again, and raw data
    // is carried as it stands: a reader does not expand it.
    if (id[3] & (CHUNK_FLAG_COMPRESSED | CHUNK_FLAG_RAW)) return false;
    if (!owner.IsCompressionOn() || !storage.IsCompressible()) return false;
    id[3] |= CHUNK_FLAG_COMPRESSED;
    return true;
}

bool ChunkedFileWriter::WriteItemBuffered(SingleResourceStorage& storage, int item,
                                          const uint8_t id[4], bool compress, SBuiltItem& out,
                                          std::wstring& error)
{
    std::memcpy(out.id, id, sizeof out.id);
    out.data.clear();

    // A standalone chunk collects what the storage writes, nested chunks and
    // their header patches included; the item's bytes do not depend on where
    // they later land in the file.
    // The items of one number within their storages (an entry, then its
    // performance) are alike in size: each number has its own hint.
    const size_t slot = static_cast<size_t>(item);
    if (bufferHints.size() <= slot) bufferHints.resize(slot + 1, kFirstBufferHint);
    uint32_t& bufferHint = bufferHints[slot];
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
    // The next item of this number starts with room for the largest so far
    // (up to a bound), so that its buffer does not grow step by step.
    if (n > bufferHint) bufferHint = std::min(n, kBufferHintLimit);
    const uint8_t* bytes = chunk.GetBuffer();
    // The storage may have changed the flags while writing.
    out.id[3] = chunk.GetFlags() | (out.id[3] & CHUNK_FLAG_COMPRESSED);

    if (compress && (out.id[3] & CHUNK_FLAG_RAW) == 0) {
        const uint64_t room = CVQBlockCodec::GetBlockBound(n);
        if (blockBuffer.size() < room) blockBuffer.resize(room);
        const uint32_t c = owner.Compress(bytes, n, blockBuffer.data());
        // Stored compressed only when the block is below three quarters of
        // the data (a block of exactly three quarters does not pay).
        if (c != 0 && c <= room && c < (3 * static_cast<uint64_t>(n)) >> 2) {
            out.data.assign(blockBuffer.data(), blockBuffer.data() + c);
            out.id[3] |= CHUNK_FLAG_COMPRESSED;
            return true;
        }
    }
    if (compress) out.id[3] &= static_cast<uint8_t>(~CHUNK_FLAG_COMPRESSED);
    out.data.assign(bytes, bytes + n);
    return true;
}

void ChunkedFileWriter::ReportItemError(const SingleResourceStorage& storage, size_t e, int i,
                                        const std::wstring& error)
{
    // clang-format off
    std::wstring line = L"Error creating chunk n. " + std::to_wstring(i) + L" for resource n. " +
                        std::to_wstring(e) + L" (" + storage.GetKindName() + L"'" + storage.GetName(0) +
                        // clang-format on
                        L"')";
    if (!error.empty()) line += L": " + error;
    owner.AddError(line);
}

void ChunkedFileWriter::BuildItems(SBuiltFile& built)
{
    size_t headerIndex = 0;
    for (size_t e = 0; e < storages.size(); ++e) {
        SingleResourceStorage& storage = *storages[e];
        const int count = storage.GetItemCount();
        for (int i = 0; i < count; ++i, ++headerIndex) {
            uint8_t id[4] = {0, 0, 0, 0};
            storage.GetChunkId(id, i);
            std::wstring error;
            SBuiltItem item;
            bool ok = headerIndex < headers.size();
            if (ok && id[3] == kNoSuchItem) {
                error = L"no such item";
                ok = false;
            }
            if (ok)
                ok = WriteItemBuffered(storage, i, id, WantsCompression(storage, id), item, error);
            if (ok) ok = !RefuseStructuralId(item.id, error);
            if (ok) ok = built.index.Append(headers[headerIndex]);
            if (!ok) {
                // Left out of the Index and the items, and said so.
                built.complete = false;
                ++built.refused;
                ReportItemError(storage, e, i, error);
                continue;
            }
            built.items.push_back(std::move(item));
        }
    }
}

bool ChunkedFileWriter::WriteBuilt(CResourceChunk& root, SBuiltFile& built, bool& reported)
{
    reported = false;
    // The Index holds one format: the target's INDEX format, or without a
    // target the newest format among all the headers added.
    uint8_t version = index.GetVersion();
    uint8_t release = index.GetRelease();
    if (const CProductVersion* target = owner.GetTargetVersion())
        target->GetIndexFormat(version, release);
    CResourceHeaderList& written = built.index;
    bool indexOk = written.GetVersion() == version && written.GetRelease() == release;
    if (!indexOk) indexOk = written.ChangeVersion(version, release);

    std::unique_ptr<CChunk> child;
    const uint8_t indexId[4] = {kIndexChunkType, version, release, 0x18};
    if (!indexOk || !root.CreateChunk(child, IdWord(indexId)) || !child) {
        owner.AddError(L"Error creating the Index chunk");
        reported = true;
        return false;
    }
    const uint32_t used = written.GetUsed();
    bool indexWritten = used == 0 || child->WriteBufferRaw(written.GetData(), used) == used;
    indexWritten = root.CloseChunk(child) && indexWritten;
    if (!indexWritten) {
        owner.AddError(L"Error closing the Index chunk");
        reported = true;
        return false;
    }

    // From here on every failure is the output's: the save stops at once,
    // the caller says why.
    for (const SBuiltItem& item : built.items) {
        const uint32_t n = static_cast<uint32_t>(item.data.size());
        if (!root.WriteLeaf(IdWord(item.id), item.data.data(), n)) return false;
    }
    return true;
}

bool ChunkedFileWriter::Write(CResourceChunk& root)
{
    SBuiltFile built;
    BuildItems(built);
    bool reported = false;
    const bool output = WriteBuilt(root, built, reported);
    if (!output && !reported) owner.AddError(L"Error writing the resource file (write error)");
    return output && built.complete;
}

bool ChunkedFileWriter::AcceptRefused(const SBuiltFile& built, ERefused refused,
                                      const wchar_t* unchanged)
{
    if (built.complete || refused == ERefused::LeaveOut) return true;
    owner.AddError(L"Nothing written: " + ItemCount(built.refused) + L" refused" + unchanged);
    return false;
}

bool ChunkedFileWriter::WriteToFile(const std::wstring& path, ERefused refused)
{
    CSafeFileSave save(path);
    return WriteThrough(save, path, refused);
}

bool ChunkedFileWriter::WriteToFile(int folder, const std::string& name, const std::wstring& path,
                                    ERefused refused)
{
    CSafeFileSave save(folder, name, path);
    return WriteThrough(save, path, refused);
}

bool ChunkedFileWriter::WriteThrough(CSafeFileSave& save, const std::wstring& path,
                                     ERefused refused)
{
    writeError = 0;
    SBuiltFile built;
    BuildItems(built);
    if (!AcceptRefused(built, refused, L"; the file on disk is unchanged")) return false;
    replaced = false;
    written = SSavedFile();
    // The whole image first, then written front to back in one go: the
    // save then knows the digest of the very bytes it wrote, which tells
    // them from another program's rewrite of the file later.
    // Room for the whole file from the start: the items as built, their
    // headers, the Index chunk and the seek table.
    uint64_t room = 64 * 1024;
    for (const SBuiltItem& item : built.items) room += item.data.size() + 256;
    std::unique_ptr<uint8_t[]> image;
    uint32_t size = 0;
    bool lackedMemory = false;
    if (!WriteImage(built, static_cast<uint32_t>(std::min<uint64_t>(room, UINT32_MAX)), image, size,
                    L"Error writing the file (out of memory); the file on disk is unchanged",
                    &lackedMemory)) {
        if (lackedMemory) writeError = ENOMEM;
        return false;
    }
    // The previous file stays as it is until its successor is complete.
    save.SetSyncDeferred(syncDeferred);
    save.SetListener(saveListener);
    save.SetPlace(place);
    if (!save.Begin()) {
        if (save.WasTaken()) {
            // Another program's file under the name: it stays as it is.
            replaced = true;
            owner.AddError(L"The file '" + path +
                           L"' was put there by another program while the save ran; it was "
                           L"kept, and nothing was written over it");
            return false;
        }
        writeError = save.GetPlatformError();
        owner.AddError(L"Error creating the Index chunk");
        return false;
    }
    if (!save.Write(image.get(), size)) {
        writeError = save.GetPlatformError();
        owner.AddError(std::wstring(L"Error writing the file (") +
                       StreamErrorText(CSynStdio::ErrorFromPlatform(save.GetPlatformError())) +
                       L"); the file on disk is unchanged");
        return false;  // the save removed its own file
    }
    if (!save.Commit()) {
        if (save.WasTaken()) {
            // A folder, a link or a file the write may not replace.
            replaced = true;
            owner.AddError(L"The entry '" + path +
                           L"' is no file this write may replace; it was kept as it is");
            return false;
        }
        if (save.WasReplaced()) {
            replaced = true;
            owner.AddError(L"The file '" + path +
                           L"' was replaced by another program while it was written");
            return false;
        }
        writeError = save.GetPlatformError();
        owner.AddError(std::wstring(L"Error replacing the file (") +
                       StreamErrorText(CSynStdio::ErrorFromPlatform(save.GetPlatformError())) +
                       L"); the file on disk is unchanged");
        return false;
    }
    written = save.GetSaved();
    return true;
}

bool ChunkedFileWriter::WriteImage(SBuiltFile& built, uint32_t capacity,
                                   std::unique_ptr<uint8_t[]>& data, uint32_t& size,
                                   const wchar_t* outOfMemory, bool* lackedMemory)
{
    if (lackedMemory) *lackedMemory = false;
    auto memory = std::make_unique<CMemory>(capacity);
    CMemory* image = memory.get();
    CMemoryChunk root(std::move(memory), 0, 0, 0, 0, kFileTagName);
    bool reported = false;
    bool output = WriteBuilt(root, built, reported);
    output = root.Finish() && output;
    if (!output) {
        // A memory image fails only when it cannot grow, where an item's
        // own failure was not said.
        if (!reported) {
            owner.AddError(outOfMemory);
            if (lackedMemory) *lackedMemory = true;
        }
        return false;
    }
    const uint32_t length = image->GetSize();
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[length ? length : 1]);
    if (!copy || !image->CopyOut(copy.get(), length, 0)) {
        owner.AddError(outOfMemory);
        if (lackedMemory) *lackedMemory = true;
        return false;
    }
    data = std::move(copy);
    size = length;
    return true;
}

bool ChunkedFileWriter::WriteToMemory(std::unique_ptr<uint8_t[]>& data, uint32_t& size,
                                      ERefused refused)
{
    size = 0;
    data.reset();
    SBuiltFile built;
    BuildItems(built);
    if (!AcceptRefused(built, refused, L"")) return false;
    return WriteImage(built, 512u, data, size, L"Error writing the memory image (out of memory)");
}

}  // namespace Ordivo
}  // namespace Lumora
