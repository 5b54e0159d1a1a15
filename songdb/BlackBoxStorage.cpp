/*
 * Holds one item's data as opaque bytes and writes them back exactly as they came.
 * CreateBlackBoxStorage fills a storage from an item of the file reader, and WriteItem later puts
 * the same bytes into a chunk. Type, version and release live in the base class as source and
 * target pairs, and writing requires the two to be equal. The name, bank and position setters
 * update the base fields and the identity header together, since GetResourceHeader answers from
 * the header alone.
 */
#include "songdb/BlackBoxStorage.h"

#include <cstring>
#include <string>

#include "platform/Chunk.h"
#include "songdb/ChunkedFileReader.h"

namespace Lumora {
namespace Ordivo {

namespace {

// The flags byte of a chunk id that names no item.
const uint8_t kNoItemFlags = 0x7F;

std::wstring Decimal(unsigned value) { return std::to_wstring(value); }

}  // namespace

BlackBoxStorage::BlackBoxStorage(uint8_t kind, const uint8_t id[4], std::vector<uint8_t> bytes,
                                 const std::wstring& name)
    : SingleResourceStorage(kind, name, true), data(std::move(bytes))
{
    SetChunkId(id);
}

BlackBoxStorage::BlackBoxStorage(const BlackBoxStorage& other)
    : SingleResourceStorage(other.GetKind(0), std::wstring(), true), data(other.data)
{
    // The base starts with an empty name, so this must run before GetName(0) is read for the
    // header.
    CopyInfoFrom(other);
    header.SetNameW(GetName(0));
    // Copied directly instead of through SetChunkId, which would overwrite the source and target
    // fields that CopyInfoFrom has just set.
    std::memcpy(chunkId, other.chunkId, sizeof chunkId);
}

BlackBoxStorage::BlackBoxStorage(const ChunkedFileReaderItem& item, std::vector<uint8_t> bytes)
    : SingleResourceStorage(item, true), data(std::move(bytes))
{}

BlackBoxStorage::~BlackBoxStorage() = default;

std::unique_ptr<BlackBoxStorage>
BlackBoxStorage::CreateBlackBoxStorage(const ChunkedFileReaderItem& item)
{
    CChunkOrphan* chunk = item.GetChunk();
    // The reader hands out an item without a chunk when its compressed block could not be
    // expanded.
    if (chunk == nullptr) return nullptr;
    const uint32_t size = chunk->GetRemaining();
    if (size == 0) return nullptr;
    std::vector<uint8_t> bytes(size);
    if (chunk->ReadBufferRaw(bytes.data(), size) != size) return nullptr;

    std::unique_ptr<BlackBoxStorage> storage(new BlackBoxStorage(item, std::move(bytes)));
    storage->header = item.header;
    // Runs after the base took its fields from the item, so the id in the chunk itself decides
    // type, version and release.
    storage->SetChunkId(chunk->GetHeader().id);
    return storage;
}

BlackBoxStorage* BlackBoxStorage::Clone() const { return new BlackBoxStorage(*this); }

bool BlackBoxStorage::SetName(const std::wstring& text)
{
    (void)SingleResourceStorage::SetName(text);  // the base part never refuses
    // Reads the name back from the base, so the header carries what the base kept rather than the
    // raw argument.
    header.SetNameW(GetName(0));
    return true;
}

bool BlackBoxStorage::SetBank(uint8_t value)
{
    (void)SingleResourceStorage::SetBank(value);  // the base part never refuses
    header.key.bank = value;
    return true;
}

bool BlackBoxStorage::SetPosition(uint8_t value)
{
    (void)SingleResourceStorage::SetPosition(value);  // the base part never refuses
    header.key.position = value;
    return true;
}

void BlackBoxStorage::GetResourceHeader(CResourceHeader& out, int item) const
{
    out = item == 0 ? header : CResourceHeader();
}

void BlackBoxStorage::GetChunkId(uint8_t out[4], int item) const
{
    const bool sameAsSource = GetTargetChunkType(0) == GetSourceChunkType() &&
                              GetTargetVersion(0) == GetSourceVersion() &&
                              GetTargetRelease(0) == GetSourceRelease();
    if (item != 0 || !sameAsSource) {
        // Only the flags byte is written here; the other three keep the caller's values. 0x7F has
        // bit 0x01 set, which the chunk tree refuses as invalid flags.
        out[3] = kNoItemFlags;
        return;
    }
    out[0] = chunkId[0];
    out[1] = GetTargetVersion(0);
    out[2] = GetTargetRelease(0);
    out[3] = chunkId[3];
}

bool BlackBoxStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    if (item != 0) {
        message = L"chunk index out of range";
        return false;
    }
    const uint8_t targetType = GetTargetChunkType(0);
    const uint8_t targetVersion = GetTargetVersion(0);
    const uint8_t targetRelease = GetTargetRelease(0);
    if (targetType != GetSourceChunkType() || targetVersion != GetSourceVersion() ||
        targetRelease != GetSourceRelease()) {
        // The order is version, release, type: an id starting 05 02 01 reads as "2.1.5".
        message = L"unsupported target version (target=" + Decimal(targetVersion) + L"." +
                  Decimal(targetRelease) + L"." + Decimal(targetType) + L", source=" +
                  Decimal(GetSourceVersion()) + L"." + Decimal(GetSourceRelease()) + L"." +
                  Decimal(GetSourceChunkType()) + L")";
        return false;
    }
    if (data.empty()) {
        message = L"no data to save";
        return false;
    }
    const uint32_t size = GetSize();
    const uint32_t written = chunk.WriteBufferRaw(data.data(), size);
    if (written != size) {
        message = Decimal(written) + L" bytes of " + Decimal(size) + L" written";
        return false;
    }
    return true;
}

// A refused value leaves the current target as it was.
bool BlackBoxStorage::SetTargetChunkType(uint8_t value)
{
    if (value != GetSourceChunkType()) return false;
    return SingleResourceStorage::SetTargetChunkType(value);
}

bool BlackBoxStorage::SetTargetVersion(uint8_t version, uint8_t release)
{
    if (version != GetSourceVersion() || release != GetSourceRelease()) return false;
    return SingleResourceStorage::SetTargetVersion(version, release);
}

// The base setters are called by qualified name because the overrides above accept only the
// current source values, which this method is about to replace.
void BlackBoxStorage::SetChunkId(const uint8_t id[4])
{
    // The size comes from the member array, 4 bytes; the parameter is only a pointer, so its
    // sizeof would be wrong.
    std::memcpy(chunkId, id, sizeof chunkId);
    (void)SingleResourceStorage::SetSourceChunkType(id[0]);       // the base part never refuses
    (void)SingleResourceStorage::SetTargetChunkType(id[0]);       // the base part never refuses
    (void)SingleResourceStorage::SetSourceVersion(id[1], id[2]);  // the base part never refuses
    // Refused only for 255, 255, which reads as unset.
    (void)SingleResourceStorage::SetTargetVersion(id[1], id[2]);
}

}  // namespace Ordivo
}  // namespace Lumora
