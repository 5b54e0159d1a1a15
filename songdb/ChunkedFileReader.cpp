#include "songdb/ChunkedFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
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

ChunkedFileReaderItem::ChunkedFileReaderItem(const ChunkedFileReaderItem& other) { *this = other; }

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

ChunkedFileReader::ChunkedFileReader(const std::wstring& filePath, bool recovering)
    : recover(recovering)
{
    Reset();
    (void)Open(filePath);  // a failed open leaves the reader closed, with its error lines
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
    errors.clear();
    walkBroken = false;
    isOpen = false;
    damaged = false;
    openError = 0;
    rootRecovered = false;
    declaredFileSize = 0;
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
    isOpen = AcceptRoot() && Scan();
    damaged = !isOpen;
    return isOpen;
}

bool ChunkedFileReader::Open(const std::wstring& filePath)
{
    Close();
    path = filePath;
    // A file that cannot be opened or read keeps the system's reason; one
    // that is read but refused is damaged.
    const auto unread = [this](int error) {
        openError = error;
        return false;
    };
    const auto refused = [this] {
        damaged = true;
        return false;
    };
    CSynStdio file;
    errno = 0;
    file.Open(filePath, STREAM_MODE_READ, nullptr);
    if (file.GetStatus() != STREAM_READING || file.GetError() != STREAM_ERR_NONE)
        return unread(errno);
    file.Seek(0, SEEK_FROM_END, nullptr);
    const int32_t end = file.GetPosition();
    file.Seek(0, SEEK_FROM_START, nullptr);
    if (file.GetError() != STREAM_ERR_NONE) {
        file.Close(nullptr);
        return unread(0);
    }
    if (end < static_cast<int32_t>(CHUNK_HEADER_SIZE)) {
        file.Close(nullptr);
        return refused();
    }
    const uint32_t size = static_cast<uint32_t>(end);
    // The root header first: a file that is no resource file, or whose root
    // claims more than the file holds, is refused before the rest is loaded.
    uint8_t first[CHUNK_HEADER_SIZE];
    file.ReadEx(first, CHUNK_HEADER_SIZE, nullptr);
    SChunkHdr rootHeader;
    std::memcpy(rootHeader.id, first, 4);
    rootHeader.size = GetBE32(first + 4);
    // A reader that recovers takes the root as reaching the end of the file
    // (AcceptRoot below); only its id must be one of a resource file.
    SChunkHdr probe = rootHeader;
    if (recover) probe.size = size - CHUNK_HEADER_SIZE;
    if (file.GetError() != STREAM_ERR_NONE) {
        file.Close(nullptr);
        return unread(0);
    }
    if (file.GetLastCount() != CHUNK_HEADER_SIZE ||
        !CResourceChunk::IsResourceRootHeader(probe, size)) {
        file.Close(nullptr);
        return refused();
    }
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size]);
    if (!image) {
        file.Close(nullptr);
        return unread(ENOMEM);
    }
    std::memcpy(image.get(), first, CHUNK_HEADER_SIZE);
    const uint32_t rest = size - CHUNK_HEADER_SIZE;
    file.ReadEx(image.get() + CHUNK_HEADER_SIZE, rest, nullptr);
    const bool complete = file.GetError() == STREAM_ERR_NONE && file.GetLastCount() == rest;
    file.Close(nullptr);
    if (!complete) return unread(0);
    ownedBuffer = std::move(image);
    buffer = ownedBuffer.get();
    bufferSize = size;
    ownsBuffer = true;
    isOpen = AcceptRoot() && Scan();
    damaged = !isOpen;
    return isOpen;
}

bool ChunkedFileReader::AcceptRoot()
{
    if (!buffer || bufferSize < CHUNK_HEADER_SIZE) return false;
    SChunkHdr rootHeader;
    std::memcpy(rootHeader.id, buffer, 4);
    rootHeader.size = GetBE32(buffer + 4);
    declaredFileSize = CHUNK_HEADER_SIZE + uint64_t(rootHeader.size);
    if (!recover || declaredFileSize == bufferSize) return true;  // the root decides
    // The root is read up to the end of the file: its size becomes the
    // file's, in an image of the reader's own.
    rootHeader.size = bufferSize - CHUNK_HEADER_SIZE;
    if (!CResourceChunk::IsResourceRootHeader(rootHeader, bufferSize)) return false;
    if (!ownedBuffer) {
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bufferSize]);
        if (!copy) return false;
        std::memcpy(copy.get(), buffer, bufferSize);
        ownedBuffer = std::move(copy);
        buffer = ownedBuffer.get();
        ownsBuffer = true;
    }
    PutBE32(ownedBuffer.get() + 4, rootHeader.size);
    rootRecovered = true;
    return true;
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
        (void)root->CloseChunk(child);  // failing already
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
    if (!isOpen || !root) return false;
    currentChunk.reset();
    // A walk that met a chunk it could not open failed the root; a new root
    // over the same image reads the items before that chunk again (a second
    // pass of an import needs them).
    if (root->GetState() != CHUNK_READING) {
        root = std::make_unique<CMemoryChunk>(static_cast<const void*>(buffer), bufferSize);
        if (root->GetState() != CHUNK_READING) return false;
    }
    // Back to the Index chunk (the first child after the tag chunk) and past
    // it: the first item is where the first pass found it, even when a
    // damaged seek table lists another place.
    if (!root->SeekToChunk(0)) return false;
    std::unique_ptr<CChunk> index;
    if (!root->OpenNextChunk(index) || !index || !root->CloseChunk(index)) return false;
    itemCounter = -1;
    skipped.clear();
    errors.clear();
    walkBroken = false;
    return true;
}

bool ChunkedFileReader::NoteSkipped(uint32_t position)
{
    // Chunks beyond the headers are dropped anyway: they are no items.
    if (position >= records.size()) return false;
    if (std::find(skipped.begin(), skipped.end(), position) != skipped.end()) return false;
    skipped.push_back(position);
    return true;
}

std::wstring ChunkedFileReader::ItemLabel(uint32_t position) const
{
    std::wstring label = L"item " + std::to_wstring(uint64_t(position) + 1);
    std::wstring name;
    if (GetItemName(position, name)) label += L" \"" + name + L"\"";
    return label;
}

bool ChunkedFileReader::GetItemName(uint32_t position, std::wstring& name) const
{
    name.clear();
    if (position >= records.size() || !recordValid[position]) return false;
    (void)records[position].GetNameW(name);  // not UTF-8: what came before the fault
    return true;
}

void ChunkedFileReader::AddError(uint32_t position, const std::wstring& text)
{
    if (position < records.size()) errors.push_back(ItemLabel(position) + L": " + text);
}

std::wstring ChunkedFileReader::DescribeBrokenChunk(int64_t offset) const
{
    // The root lies at the start of the image and ends within it.
    const uint64_t rootEnd =
        std::min<uint64_t>(bufferSize, CHUNK_HEADER_SIZE + uint64_t(root->GetDataSize()));
    if (offset < 0 || uint64_t(offset) + CHUNK_HEADER_SIZE > rootEnd)
        return L"its header cannot be read";
    const uint8_t* bytes = buffer + offset;
    std::wstring reason;
    if (!IsValidChunkFlags(bytes[CHUNK_FLAGS_OFFSET])) {
        wchar_t flags[8];
        std::swprintf(flags, 8, L"0x%02X", unsigned(bytes[CHUNK_FLAGS_OFFSET]));
        reason = L"its header has the invalid flags byte " + std::wstring(flags);
    }
    const uint64_t claimed = GetBE32(bytes + 4);
    const uint64_t room = rootEnd - uint64_t(offset) - CHUNK_HEADER_SIZE;
    if (claimed > room) {
        reason += reason.empty() ? L"it" : L" and";
        reason += L" claims " + std::to_wstring(claimed) + L" bytes, but only " +
                  std::to_wstring(room) + L" bytes of the file follow its header";
    }
    return reason.empty() ? L"it cannot be read" : reason;
}

void ChunkedFileReader::ReportBrokenChunk(uint32_t position, int64_t offset)
{
    if (walkBroken) return;
    walkBroken = true;
    uint32_t lost = 0;
    for (uint64_t p = position; p < records.size(); ++p)
        if (NoteSkipped(static_cast<uint32_t>(p))) ++lost;
    std::wstring text = ItemLabel(position);
    if (offset >= 0) text += L", the chunk at byte " + std::to_wstring(offset);
    text += L": " + DescribeBrokenChunk(offset);
    if (lost != 0)
        text += L"; " + std::to_wstring(lost) + (lost == 1 ? L" item" : L" items") +
                L" from here on could not be read";
    else
        text += L"; the rest of the file could not be read";
    errors.push_back(text);
}

void ChunkedFileReader::ReportMissingChunks(uint32_t position)
{
    if (walkBroken) return;
    walkBroken = true;
    uint32_t lost = 0;
    for (uint64_t p = position; p < records.size(); ++p)
        if (NoteSkipped(static_cast<uint32_t>(p))) ++lost;
    if (lost == 0) return;
    // clang-format off
    errors.push_back(ItemLabel(position) + L": the file ends before its chunk; " + std::to_wstring(lost) +
                     (lost == 1 ? L" item" : L" items") + L" from here on could not be read");
    // clang-format on
}

bool ChunkedFileReader::ReadNextChunk()
{
    currentChunk.reset();
    raw = false;
    blockVersion = 0;
    blockMethod = 0;
    blockValid = 0;
    storedSize = 0;
    if (!root || walkBroken) return false;

    for (;;) {
        if (ReadInvalidChunk()) return true;
        const CFinal* stream = root->GetStream();
        const int64_t offset = stream ? stream->GetPosition() : -1;
        std::unique_ptr<CChunk> child;
        if (!root->OpenNextChunk(child) || !child) {
            // A chunk that fails the root is damage, and what follows it is
            // lost. The end of the root's children ends the items; headers
            // still waiting for their chunks then belong to items the file
            // lost, which is said as well.
            const uint32_t next = static_cast<uint32_t>(itemCounter + 1);
            if (root->GetState() != CHUNK_READING)
                ReportBrokenChunk(next, offset);
            else if (next < records.size())
                ReportMissingChunks(next);
            return false;
        }
        ++itemCounter;
        const uint32_t position = static_cast<uint32_t>(itemCounter);
        storedSize = child->GetDataSize();
        if (storedSize == 0) {
            // An empty item chunk holds no resource; the items after it
            // are still read, each with its own header.
            if (NoteSkipped(position)) AddError(position, L"its chunk is empty");
            if (!root->CloseChunk(child)) {
                ReportBrokenChunk(position + 1, -1);
                return false;
            }
            continue;
        }

        SChunkHdr header = child->GetHeader();
        // Read, but said: written again under this id, the item would be
        // taken for the file's own chunk, so a writer refuses it.
        const std::wstring structural = StructuralIdProblem(header.id);
        if (!structural.empty())
            AddError(position, structural + L"; it cannot be written back as it stands");
        std::vector<uint8_t> data(storedSize);
        const bool complete = child->ReadBufferRaw(data.data(), storedSize) == storedSize;
        if (!complete) {
            (void)root->CloseChunk(child);  // failing already
            ReportBrokenChunk(position, offset);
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
            haveData = ExpandBlock(data, header);
        }
        if (haveData) currentChunk = std::make_unique<CChunkOrphan>(header, data.data(), true);
        // The item's bytes are all here; a root that fails on closing the
        // chunk ends the walk at the next read.
        (void)root->CloseChunk(child);
        return true;
    }
}

bool ChunkedFileReader::ExpandBlock(std::vector<uint8_t>& data, SChunkHdr& header)
{
    const uint32_t position = static_cast<uint32_t>(itemCounter);
    CVQBlockCodec codec;
    (void)codec.ParseHeader(data.data(), data.size());  // IsValid below tells
    blockVersion = codec.GetVersion();
    blockMethod = codec.GetMethod();
    blockValid = codec.IsValid() ? 1 : 0;
    // Inspect refuses a length that the block's bytes could never produce;
    // what is left may still be far more than they do produce, so the
    // output grows with the stream instead of being taken at once.
    const uint32_t length = codec.Inspect(data.data(), data.size());
    if (length > kMaxExpandedSize) {
        AddError(position, L"its \"VQ\" block claims " + std::to_wstring(length) +
                               L" bytes, more than the " + std::to_wstring(kMaxExpandedSize) +
                               L" bytes an item may expand to; the item comes without its data");
        return false;
    }
    std::vector<uint8_t> expanded;
    if (length == 0 || codec.Decompress(expanded, false) != length) {
        AddError(position,
                 L"its data is not a valid \"VQ\" block; the item comes without its data");
        return false;
    }
    data.swap(expanded);
    header.id[CHUNK_FLAGS_OFFSET] =
        static_cast<uint8_t>(header.GetFlags() & ~CHUNK_FLAG_COMPRESSED);
    header.size = length;
    return true;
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
    if (remaining < CHUNK_HEADER_SIZE || position + CHUNK_HEADER_SIZE > bufferSize) return false;
    const uint8_t* bytes = buffer + position;
    if (IsValidChunkFlags(bytes[CHUNK_FLAGS_OFFSET])) return false;
    SChunkHdr header;
    std::memcpy(header.id, bytes, 4);
    header.size = GetBE32(bytes + 4);
    const uint64_t end = position + CHUNK_HEADER_SIZE + header.size;
    if (static_cast<uint64_t>(header.size) + CHUNK_HEADER_SIZE > remaining || end > bufferSize)
        return false;
    stream->Seek(static_cast<int32_t>(end), SEEK_FROM_START, nullptr);
    if (stream->GetError() != STREAM_ERR_NONE) return false;
    ++itemCounter;
    storedSize = header.size;
    currentChunk = std::make_unique<CChunkOrphan>(header, bytes + CHUNK_HEADER_SIZE, true);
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
            if (NoteSkipped(position))
                AddError(position, L"its identity header in the Index chunk cannot be read");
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

std::wstring StructuralIdProblem(const uint8_t id[4])
{
    const wchar_t* name = CResourceChunk::StructuralChildName(id);
    if (!name) return std::wstring();
    wchar_t text[16];
    std::swprintf(text, 16, L"%02X %02X %02X %02X", unsigned(id[0]), unsigned(id[1]),
                  unsigned(id[2]), unsigned(id[3]));
    return L"its chunk id " + std::wstring(text) + L" is that of " + name + L" of the file";
}

// ---------------------------------------------------------------------------
// UTF-8 text

void WideToUtf8Text(const wchar_t* text, size_t length, std::string& out)
{
    out.clear();
    if (!text) return;
    // Units above 0xFFFF become U+FFFD; surrogates are written unit by unit.
    out = WideToUtf8String(std::wstring(text, length));
}

void Utf8TextToWide(const uint8_t* bytes, size_t length, std::wstring& out)
{
    // Stops at the first sequence cut by the end or not legal; what came
    // before it stays.
    (void)Utf8ToWideString(reinterpret_cast<const char*>(bytes), length, out);
}

}  // namespace Ordivo
}  // namespace Lumora
