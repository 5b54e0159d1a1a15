/*
 * Turns the bytes of a style or pad item into a style container and renders that container back
 * into a chunk. The factories read the chunk first and build a storage only when that gave a
 * container; a style's performance is attached by a later, separate call. From then on item 0 is
 * the style itself and item n is item n - 1 of the performance, while name, bank and position go
 * to the base part first and then to the performance. Writing runs through WriteItem into
 * WriteStyleData, which styles and pads share and which renders to a buffer before it touches the
 * chunk.
 */
#include "songdb/SingleStyleStorage.h"

#include <string>
#include <vector>

#include "mididata/StyleContainer.h"
#include "mididata/StyleData.h"
#include "platform/Chunk.h"
#include "platform/ChunkNav.h"
#include "platform/ResourceHeader.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"
#include "songdb/SingleStylePerfStorage.h"

namespace Lumora {
namespace Ordivo {

namespace {

// The flags byte of a style or pad chunk id, and of an id naming no item.
constexpr uint8_t kItemFlags = 0x10;
constexpr uint8_t kNoItemFlags = 0x7F;

// Every data byte of the item's chunk in a new container; null without a
// chunk or data, or when the bytes cannot all be read.
std::unique_ptr<CStyleContainer> ReadContainer(const ChunkedFileReaderItem& item, bool isStyle)
{
    CChunkOrphan* chunk = item.GetChunk();
    if (chunk == nullptr) return nullptr;
    const uint32_t size = chunk->GetRemaining();
    if (size == 0) return nullptr;
    std::vector<uint8_t> bytes(size);
    // A short read drops the item as a whole; otherwise the container would be built from a buffer
    // whose unread rest is still zero.
    if (chunk->ReadBufferRaw(bytes.data(), size) != size) return nullptr;
    // The isStyle used here has to agree with the one later passed to Write: true throughout for a
    // style, false for a pad.
    return std::make_unique<CStyleContainer>(isStyle ? NstStyleDefaults() : NstPadDefaults(),
                                             bytes.data(), bytes.size());
}

}  // namespace

// ---------------------------------------------------------------------------
// Style data shared by styles and pads

StyleDataStorage::StyleDataStorage(const ChunkedFileReaderItem& item,
                                   std::unique_ptr<CStyleContainer> data)
    : SingleResourceStorage(item, true), container(std::move(data))
{}

StyleDataStorage::StyleDataStorage(const StyleDataStorage& other, bool isStyle)
    : SingleResourceStorage(other.GetKind(0), std::wstring(), true)
{
    // Done before the data is looked at, so the copy of a storage without a container still gets
    // its base fields.
    CopyInfoFrom(other);
    if (!other.container) return;
    // The container holds no copy operation: its rendered bytes (or the
    // bytes it kept unread) are read back into one of our own.
    std::vector<uint8_t> bytes;
    // When nothing is rendered the copy stays without a container: a style then counts 0 items,
    // and writing item 0 fails with "no style data".
    if (other.container->Write(bytes, false, isStyle) == 0 || bytes.empty()) return;
    container = std::make_unique<CStyleContainer>(isStyle ? NstStyleDefaults() : NstPadDefaults(),
                                                  bytes.data(), bytes.size());
}

// Defined here because the header only declares CStyleContainer, and unique_ptr needs the complete
// type to delete it.
StyleDataStorage::~StyleDataStorage() = default;

// A failed render leaves the chunk untouched, because the chunk is written only in the last step;
// a short write there can leave part of the data in it. The message is set on each failure and
// left alone on success.
bool StyleDataStorage::WriteStyleData(CChunk& chunk, bool isStyle, std::wstring& message)
{
    if (!container) {
        message = L"no style data";
        return false;
    }
    // Data the container kept unread has no version to set: it is written
    // back as it was read.
    if (container->HasStyle()) (void)container->SetVersion(kWriteVersion);
    std::vector<uint8_t> bytes;
    const uint32_t size = container->Write(bytes, true, isStyle);
    // The size returned must match the buffer, since the write below takes that many bytes from it
    // and a larger size would read past its end.
    if (size == 0 || bytes.size() != size) {
        message = L"no style data written";
        return false;
    }
    const uint32_t written = chunk.WriteBufferRaw(bytes.data(), size);
    if (written != size) {
        // With 1000 bytes rendered and 600 taken this gives "600 bytes of 1000 written".
        message = std::to_wstring(written) + L" bytes of " + std::to_wstring(size) + L" written";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Styles

SingleStyleStorage::SingleStyleStorage(const ChunkedFileReaderItem& item,
                                       std::unique_ptr<CStyleContainer> data)
    : StyleDataStorage(item, std::move(data))
{}

SingleStyleStorage::SingleStyleStorage(const SingleStyleStorage& other)
    : StyleDataStorage(other, true)
{
    // Clone returns a raw pointer that the copy takes over, so each style owns its own
    // performance.
    if (other.performance) performance.reset(other.performance->Clone());
}

SingleStyleStorage::~SingleStyleStorage() = default;

// A raw pointer is what lets the override narrow its return type; the caller owns the copy.
SingleStyleStorage* SingleStyleStorage::Clone() const { return new SingleStyleStorage(*this); }

// Bank and position are set to the values the style already has, through the overrides below,
// because those also reach the performance and its style reference.
bool SingleStyleStorage::AttachPerformance(const ChunkedFileReaderItem& item,
                                           CProductVersion* productVersion)
{
    // The former performance is released even if no new one can be built, so after a false result
    // the style has none.
    performance = CreateStylePerfStorage(item, productVersion);
    if (!performance) return false;
    // Hands the style's name and place to the new performance, which takes any.
    (void)performance->SetName(GetName(0));
    (void)SetBank(SingleResourceStorage::GetBank(0));
    (void)SetPosition(SingleResourceStorage::GetPosition(0));
    return true;
}

bool SingleStyleStorage::SetName(const std::wstring& text)
{
    bool ok = SingleResourceStorage::SetName(text);
    // The name is read back from the base part, so the performance gets what the style really
    // holds. The call stands left of && so that it runs even after the base part refused.
    if (performance) ok = performance->SetName(GetName(0)) && ok;
    return ok;
}

uint8_t SingleStyleStorage::GetKind(int item) const
{
    // Naming the base class gets the style's own stored value; a plain GetKind(0) would call this
    // override again without end. The member pointer still dispatches virtually on the
    // performance.
    return OwnOrAttachedItem(item, SingleResourceStorage::GetKind(0), performance.get(),
                             &SingleResourceStorage::GetKind);
}

uint8_t SingleStyleStorage::GetBank(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetBank(0), performance.get(),
                             &SingleResourceStorage::GetBank);
}

uint8_t SingleStyleStorage::GetPosition(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetPosition(0), performance.get(),
                             &SingleResourceStorage::GetPosition);
}

bool SingleStyleStorage::SetBank(uint8_t value)
{
    bool ok = SingleResourceStorage::SetBank(value);
    if (performance) {
        // Each setter is called before ok is tested, so one refusal does not keep the next from
        // running. A false result does not undo the parts that took the value.
        ok = performance->SetBank(value) && ok;
        ok = performance->SetStyleBank(value) && ok;
    }
    return ok;
}

bool SingleStyleStorage::SetPosition(uint8_t value)
{
    bool ok = SingleResourceStorage::SetPosition(value);
    if (performance) {
        ok = performance->SetPosition(value) && ok;
        // The performance's own position and the one in its reference to this style are separate
        // values, and both have to follow.
        ok = performance->SetStylePosition(value) && ok;
    }
    return ok;
}

int SingleStyleStorage::GetItemCount() const
{
    // Without a container even an attached performance is not counted, which puts its items out of
    // reach of the range checks below.
    if (!container) return 0;
    return 1 + (performance ? performance->GetItemCount() : 0);
}

void SingleStyleStorage::GetResourceHeader(CResourceHeader& out, int item) const
{
    if (item == 0 && container) {
        SingleResourceStorage::GetResourceHeader(out, 0);
    } else if (item >= 1 && item < GetItemCount()) {
        // A count above 1 exists only with a performance, so the pointer needs no test. With a
        // count of 3, item 2 is the performance's item 1.
        performance->GetResourceHeader(out, item - 1);
    } else {
        out = CResourceHeader();
    }
}

void SingleStyleStorage::GetChunkId(uint8_t out[4], int item) const
{
    if (item == 0 && container) {
        // The style chunk keeps its one id whatever the target.
        out[0] = kChunkType;
        out[1] = 0;
        out[2] = 0;
        out[3] = kItemFlags;
    } else if (item >= 1 && item < GetItemCount()) {
        performance->GetChunkId(out, item - 1);
    } else {
        // Bytes 0 to 2 stay as the caller passed them; only the flags byte tells that there is no
        // such item.
        out[3] = kNoItemFlags;
    }
}

bool SingleStyleStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    // Item 0 is passed on without asking for the count, so a missing container is reported as
    // missing data and not as an index out of range.
    if (item == 0) return WriteStyleData(chunk, true, message);
    if (item >= 1 && item < GetItemCount()) return performance->WriteItem(chunk, item - 1, message);
    message = L"chunk index out of range";
    return false;
}

void SingleStyleStorage::SetTargetBank(CBank* bank)
{
    SetTargetBankWithAttached(bank, kChunkType, &CProductVersion::GetArrangerChunk,
                              performance.get());
}

uint8_t SingleStyleStorage::GetTargetVersion(int item) const
{
    // For item 0 this value does not show in the chunk id, where GetChunkId puts a fixed 0.
    return OwnOrAttachedItem(item, SingleResourceStorage::GetTargetVersion(0), performance.get(),
                             &SingleResourceStorage::GetTargetVersion);
}

uint8_t SingleStyleStorage::GetTargetRelease(int item) const
{
    return OwnOrAttachedItem(item, SingleResourceStorage::GetTargetRelease(0), performance.get(),
                             &SingleResourceStorage::GetTargetRelease);
}

// ---------------------------------------------------------------------------
// Pads

SinglePadStorage::SinglePadStorage(const ChunkedFileReaderItem& item,
                                   std::unique_ptr<CStyleContainer> data)
    : StyleDataStorage(item, std::move(data))
{}

// False selects the pad form both for rendering the other's data and for reading it back.
SinglePadStorage::SinglePadStorage(const SinglePadStorage& other) : StyleDataStorage(other, false)
{}

SinglePadStorage::~SinglePadStorage() = default;

SinglePadStorage* SinglePadStorage::Clone() const { return new SinglePadStorage(*this); }

void SinglePadStorage::GetChunkId(uint8_t out[4], int item) const
{
    if (item != 0) {
        out[3] = kNoItemFlags;
        return;
    }
    out[0] = kChunkType;
    // Unlike a style's, a pad's id follows the target: version 2, release 1 gives 12, 2, 1, 0x10.
    out[1] = GetTargetVersion(0);
    out[2] = GetTargetRelease(0);
    out[3] = kItemFlags;
}

bool SinglePadStorage::WriteItem(CChunk& chunk, int item, std::wstring& message)
{
    if (item != 0) {
        message = L"chunk index out of range";
        return false;
    }
    return WriteStyleData(chunk, false, message);
}

// ---------------------------------------------------------------------------
// Factories

std::unique_ptr<SingleStyleStorage> CreateStyleStorage(const ChunkedFileReaderItem& item)
{
    std::unique_ptr<CStyleContainer> container = ReadContainer(item, true);
    // Checked before the storage is built, so a style made here starts with a container and has at
    // least one item.
    if (!container) return nullptr;
    return std::make_unique<SingleStyleStorage>(item, std::move(container));
}

std::unique_ptr<SinglePadStorage> CreatePadStorage(const ChunkedFileReaderItem& item)
{
    std::unique_ptr<CStyleContainer> container = ReadContainer(item, false);
    if (!container) return nullptr;
    return std::make_unique<SinglePadStorage>(item, std::move(container));
}

}  // namespace Ordivo
}  // namespace Lumora
