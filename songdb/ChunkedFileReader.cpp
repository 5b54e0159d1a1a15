#include "songdb/ChunkedFileReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/BigEndian.h"
#include "platform/Chunk.h"
#include "platform/ChunkRoot.h"
#include "platform/FileStream.h"
#include "platform/ResourceHeaderList.h"
#include "platform/Unicode.h"
#include "platform/VQBlockCodec.h"

namespace Lumora {
namespace Ordivo {

// ---------------------------------------------------------------------------
// ChunkedFileReaderItem

ChunkedFileReaderItem::ChunkedFileReaderItem() = default;

ChunkedFileReaderItem::~ChunkedFileReaderItem() = default;

ChunkedFileReaderItem::ChunkedFileReaderItem(const ChunkedFileReaderItem& other)
{
    *this = other;
}

ChunkedFileReaderItem& ChunkedFileReaderItem::operator=(const ChunkedFileReaderItem& other)
{
    if (this == &other) return *this;
    header = other.header;
    indexVersion = other.indexVersion;
    indexRelease = other.indexRelease;
    // Two items never share one chunk: each takes a copy of the data, so
    // neither can delete or move the other's.
    chunk.reset();
    if (other.chunk) {
        const SChunkHdr& source = other.chunk->GetHeader();
        chunk = std::make_unique<CChunkOrphan>(source, other.chunk->GetBuffer(), true);
    }
    ownsChunk = true;
    raw = other.raw;
    blockVersion = other.blockVersion;
    blockMethod = other.blockMethod;
    blockValid = other.blockValid;
    storedSize = other.storedSize;
    return *this;
}

uint8_t ChunkedFileReaderItem::GetVersion() const
{
    return chunk ? chunk->GetHeader().id[1] : header.itemVersion;
}

uint8_t ChunkedFileReaderItem::GetRelease() const
{
    return chunk ? chunk->GetHeader().id[2] : header.itemRelease;
}

bool ChunkedFileReaderItem::IsValid() const
{
    return chunk && IsValidChunkFlags(chunk->GetFlags());
}

// ---------------------------------------------------------------------------
// ChunkedFileReader

ChunkedFileReader::ChunkedFileReader() { Reset(); }

ChunkedFileReader::ChunkedFileReader(const std::wstring& filePath)
{
    Reset();
    Open(filePath);
}

ChunkedFileReader::~ChunkedFileReader() { Close(); }

void ChunkedFileReader::Reset()
{
    path.clear();
    bufferSize = 0;
    buffer = nullptr;
    ownedBuffer.reset();
    ownsBuffer = true;
    root.reset();
    currentChunk.reset();
    itemCounter = -1;
    raw = false;
    blockVersion = 0;
    blockMethod = 0;
    blockValid = 0;
    storedSize = 0;
    records.clear();
    recordValid.clear();
    validRecords.clear();
    indexVersion = 0xFF;
    indexRelease = 0xFF;
    indexCount = 0;
    skipped.clear();
    isOpen = false;
}

void ChunkedFileReader::Close()
{
    // The chunks read the image, so they go before it.
    currentChunk.reset();
    root.reset();
    Reset();
}

bool ChunkedFileReader::Open(const uint8_t* data, uint32_t size)
{
    Close();
    path = L"localbuffer";
    buffer = data;
    bufferSize = data ? size : 0;
    ownsBuffer = false;
    isOpen = Scan();
    return isOpen;
}

bool ChunkedFileReader::Open(const std::wstring& filePath)
{
    Close();
    path = filePath;
    CSynStdio file;
    file.Open(filePath, STREAM_MODE_READ, nullptr);
    if (file.GetStatus() != STREAM_READING || file.GetError() != STREAM_ERR_NONE) return false;
    file.Seek(0, 2, nullptr);
    const int32_t end = file.GetPosition();
    file.Seek(0, 0, nullptr);
    if (file.GetError() != STREAM_ERR_NONE || end <= 0) {
        file.Close(nullptr);
        return false;
    }
    const uint32_t size = static_cast<uint32_t>(end);
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size]);
    if (!image) {
        file.Close(nullptr);
        return false;
    }
    file.ReadEx(image.get(), size, nullptr);
    const bool complete = file.GetError() == STREAM_ERR_NONE && file.GetLastCount() == size;
    file.Close(nullptr);
    if (!complete) return false;
    ownedBuffer = std::move(image);
    buffer = ownedBuffer.get();
    bufferSize = size;
    ownsBuffer = true;
    isOpen = Scan();
    return isOpen;
}

bool ChunkedFileReader::Scan()
{
    if (!buffer || bufferSize == 0) return false;
    root = std::make_unique<CMemoryChunk>(static_cast<const void*>(buffer), bufferSize);
    if (root->GetState() != CHUNK_READING) return false;

    // The first child is the Index chunk whatever its type byte says.
    std::unique_ptr<CChunk> child;
    if (!root->OpenNextChunk(child) || !child) return false;
    indexVersion = child->GetHeader().id[1];
    indexRelease = child->GetHeader().id[2];

    CResourceHeaderList list;
    if (!list.ReadFromChunk(*child)) {
        root->CloseChunk(child);
        return false;
    }
    // Header k belongs to item chunk k. A damaged header keeps its position
    // (as an unreadable record) so that the headers after it stay paired
    // with their items.
    uint32_t damaged = 0;
    const uint32_t readable = list.Count(&damaged);
    const uint32_t positions = readable + damaged;
    records.reserve(positions);
    recordValid.reserve(positions);
    for (uint32_t n = 0; n < positions; ++n) {
        CResourceHeader header(indexVersion, indexRelease);
        const bool ok = n == 0 ? list.First(header) : list.Next(header);
        // The index counts its headers in 16 bits; items past that many
        // readable headers are not handed out.
        const bool kept = ok && validRecords.size() < 0xFFFF;
        if (kept) validRecords.push_back(static_cast<uint32_t>(records.size()));
        records.push_back(header);
        recordValid.push_back(kept);
    }
    indexCount = static_cast<uint16_t>(validRecords.size());
    return root->CloseChunk(child);
}

const CResourceHeader* ChunkedFileReader::GetIndexEntry(uint32_t n) const
{
    if (n >= validRecords.size()) return nullptr;
    return &records[validRecords[n]];
}

bool ChunkedFileReader::Rewind()
{
    if (!isOpen || !root || root->GetState() != CHUNK_READING) return false;
    currentChunk.reset();
    // Back to the Index chunk (the first child after the tag chunk) and past
    // it: the first item is where the first pass found it, even when a
    // damaged seek table lists another place.
    if (!root->SeekToChunk(0)) return false;
    std::unique_ptr<CChunk> index;
    if (!root->OpenNextChunk(index) || !index || !root->CloseChunk(index)) return false;
    itemCounter = -1;
    skipped.clear();
    return true;
}

void ChunkedFileReader::NoteSkipped(uint32_t position)
{
    if (std::find(skipped.begin(), skipped.end(), position) == skipped.end())
        skipped.push_back(position);
}

bool ChunkedFileReader::ReadNextChunk()
{
    currentChunk.reset();
    raw = false;
    blockVersion = 0;
    blockMethod = 0;
    blockValid = 0;
    storedSize = 0;
    if (!root) return false;

    for (;;) {
        if (ReadInvalidChunk()) return true;
        std::unique_ptr<CChunk> child;
        if (!root->OpenNextChunk(child) || !child) return false;
        ++itemCounter;
        storedSize = child->GetDataSize();
        if (storedSize == 0) {
            // An empty item chunk holds no resource; the items after it
            // are still read, each with its own header.
            NoteSkipped(static_cast<uint32_t>(itemCounter));
            if (!root->CloseChunk(child)) return false;
            continue;
        }

        SChunkHdr header = child->GetHeader();
        std::vector<uint8_t> data(storedSize);
        const bool complete = child->ReadBufferRaw(data.data(), storedSize) == storedSize;
        if (!complete) {
            root->CloseChunk(child);
            return false;
        }

        bool haveData = true;
        const uint8_t flags = header.GetFlags();
        if (flags & CHUNK_FLAG_RAW) {
            // Carried byte for byte, even when it is a block.
            raw = true;
            if (flags & CHUNK_FLAG_COMPRESSED) {
                blockVersion = 0xFF;
                blockMethod = 0xFF;
                blockValid = 1;
            }
        } else if (flags & CHUNK_FLAG_COMPRESSED) {
            CVQBlockCodec codec;
            codec.ParseHeader(data.data(), data.size());
            blockVersion = codec.GetVersion();
            blockMethod = codec.GetMethod();
            blockValid = codec.IsValid() ? 1 : 0;
            // Inspect bounds the expanded length by what the block's bytes
            // could ever produce before anything is allocated.
            const uint32_t length = codec.Inspect(data.data(), data.size());
            std::vector<uint8_t> expanded;
            uint32_t produced = 0;
            if (length != 0) {
                expanded.resize(length);
                produced = codec.Decompress(expanded.data(), false);
            }
            if (produced != 0 && produced == length) {
                data.swap(expanded);
                header.id[3] = static_cast<uint8_t>(flags & ~CHUNK_FLAG_COMPRESSED);
                header.size = length;
            } else {
                // Not a valid block: the item comes without a chunk.
                haveData = false;
            }
        }
        if (haveData) currentChunk = std::make_unique<CChunkOrphan>(header, data.data(), true);
        return root->CloseChunk(child);
    }
}

bool ChunkedFileReader::ReadInvalidChunk()
{
    // The chunk tree refuses to open a chunk whose flags byte has 0x01 or
    // 0x80 set. Its size is still known, so such an item is handed out as it
    // stands (callers see that it is not valid) and the items after it are
    // read on.
    CFinal* stream = root->GetStream();
    if (!stream || root->GetOpenChild() || stream->GetError() != STREAM_ERR_NONE) return false;
    const int32_t at = stream->GetPosition();
    if (at < 0) return false;
    const uint64_t position = static_cast<uint64_t>(at);
    const uint32_t remaining = root->GetRemaining();
    if (remaining < 8 || position + 8 > bufferSize) return false;
    const uint8_t* bytes = buffer + position;
    if (IsValidChunkFlags(bytes[3])) return false;
    SChunkHdr header;
    std::memcpy(header.id, bytes, 4);
    header.size = GetBE32(bytes + 4);
    if (static_cast<uint64_t>(header.size) + 8 > remaining || position + 8 + header.size > bufferSize)
        return false;
    stream->Seek(static_cast<int32_t>(position + 8 + header.size), 0, nullptr);
    if (stream->GetError() != STREAM_ERR_NONE) return false;
    ++itemCounter;
    storedSize = header.size;
    currentChunk = std::make_unique<CChunkOrphan>(header, bytes + 8, true);
    return true;
}

std::shared_ptr<ChunkedFileReaderItem> ChunkedFileReader::NextItem()
{
    for (;;) {
        if (!ReadNextChunk()) return {};
        const uint32_t position = static_cast<uint32_t>(itemCounter);
        // Chunks beyond the headers are read and dropped.
        if (position >= records.size()) return {};
        if (!recordValid[position]) {
            NoteSkipped(position);
            continue;
        }
        auto item = std::make_shared<ChunkedFileReaderItem>();
        item->header = records[position];
        item->indexVersion = indexVersion;
        item->indexRelease = indexRelease;
        item->chunk = std::move(currentChunk);
        item->ownsChunk = true;
        item->raw = raw;
        item->blockVersion = blockVersion;
        item->blockMethod = blockMethod;
        item->blockValid = blockValid;
        item->storedSize = storedSize;
        return item;
    }
}

// ---------------------------------------------------------------------------
// UTF-8 text

void WideToUtf8Text(const wchar_t* text, size_t length, std::string& out)
{
    out.clear();
    if (!text) return;
    out.reserve(length);
    for (size_t n = 0; n < length; ++n) {
        // Wide text holds 16-bit units; anything wider is not a character
        // this system can keep.
        uint32_t unit = static_cast<uint32_t>(text[n]);
        if (unit > 0xFFFF) unit = 0xFFFD;
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
}

void Utf8TextToWide(const uint8_t* bytes, size_t length, std::wstring& out)
{
    out.clear();
    if (!bytes) return;
    // Stops at the first sequence cut by the end or not legal; what came
    // before it stays.
    const uint32_t count = length > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(length);
    Utf8ToWide(bytes, count, out);
}

}  // namespace Ordivo
}  // namespace Lumora
