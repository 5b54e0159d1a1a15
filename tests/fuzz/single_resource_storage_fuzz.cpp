// Builds a resource storage from every item of a chunked resource file read
// from arbitrary bytes, as an import does: identity, name, versions and flags
// of each item, its export rows and the texts of its chunk. The storages are
// then written to a new file in memory, read back and written again, twice:
// the third file must be the second byte for byte.
#include "platform/Chunk.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ChunkedFileWriter.h"
#include "songdb/SingleResourceStorage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Lumora::Ordivo;

void Check(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

// A storage of one item whose bytes and chunk flags are written back as read.
class ItemStorage : public SingleResourceStorage {
public:
    ItemStorage(const ChunkedFileReaderItem& item, bool trim) : SingleResourceStorage(item, trim)
    {
        if (CChunkOrphan* chunk = item.GetChunk()) {
            const uint8_t* bytes = chunk->GetBuffer();
            if (bytes) data.assign(bytes, bytes + chunk->GetDataSize());
            flags = chunk->GetFlags() & static_cast<uint8_t>(~CHUNK_FLAG_COMPRESSED);
            if (item.raw) flags = chunk->GetFlags();
        }
    }

    SingleResourceStorage* Clone() const override { return new ItemStorage(*this); }
    void GetChunkId(uint8_t out[4], int item) const override
    {
        SingleResourceStorage::GetChunkId(out, item);
        if (item == 0) out[3] = flags;
    }
    bool WriteItem(CChunk& chunk, int, std::wstring&) override
    {
        return chunk.WriteBufferRaw(data.data(), static_cast<uint32_t>(data.size())) == data.size();
    }

    std::vector<uint8_t> data;
    uint8_t flags = 0x18;
};

class Owner : public IChunkedFileWriterOwner {
public:
    bool IsCompressionOn() const override { return false; }
    uint32_t Compress(const void*, uint32_t, void*) override { return 0; }
    const CProductVersion* GetTargetVersion() const override { return nullptr; }
    void AddError(const std::wstring&) override {}
};

// Everything a storage tells about itself, as the lists and the export show it.
void Describe(const SingleResourceStorage& storage)
{
    Check(storage.GetName(0).size() <= SingleResourceStorage::kMaxNameLength);
    std::wostringstream out;
    for (EExportFormat format : {kExportText, kExportSylk}) {
        storage.WriteExportHeader(format, 1, out);
        storage.WriteExportRow(format, 2, 1, out);
        storage.WriteExportFooter(format, 3, out);
    }
    out << storage.GetLocationText() << storage.GetVersionText() << storage.GetKindName();
    Check(!storage.GetNameUTF8(0).empty() || storage.GetName(0).empty());
    storage.GetNameCP1252();
    CResourceHeader header;
    storage.GetResourceHeader(header, 0);
    Check(header.GetSize() > 0);
    uint8_t id[4];
    storage.GetChunkId(id, 0);
    storage.GetChunkId(id, 1);
    Check(id[3] == 0x7F);
}

// The item's data through the text readers of the chunk codecs.
void ReadTexts(const std::vector<uint8_t>& data)
{
    const SChunkHdr header(0x08000000u, static_cast<uint32_t>(data.size()));
    CChunkOrphan narrow(header, data.data(), false);
    std::wstring text;
    uint32_t total = 0;
    while (narrow.GetRemaining() > 0) {
        const uint32_t before = narrow.GetRemaining();
        total += SingleResourceStorage::ReadCP1252String(narrow, text);
        Check(text.size() <= before);
        if (narrow.GetRemaining() == before) break;
    }
    Check(total <= data.size());
    CChunkOrphan wide(header, data.data(), false);
    const uint32_t units = SingleResourceStorage::ReadUTF16String(wide, text);
    Check(units <= data.size() / 2 && text.size() == units);
    SingleResourceStorage::FitToCodePage(text, 1252);
}

std::vector<std::shared_ptr<ItemStorage>> ReadStorages(const uint8_t* data, uint32_t size,
                                                       bool trim, bool describe)
{
    std::vector<std::shared_ptr<ItemStorage>> storages;
    ChunkedFileReader reader;
    if (!reader.Open(data, size)) return storages;
    while (auto item = reader.NextItem()) {
        auto storage = std::make_shared<ItemStorage>(*item, trim);
        if (describe) {
            Describe(*storage);
            std::unique_ptr<SingleResourceStorage> clone(storage->Clone());
            Check(clone->GetName(0) == storage->GetName(0));
            clone->CopyInfoFrom(*clone);
            Check(clone->GetName(0) == storage->GetName(0));
            ReadTexts(storage->data);
        }
        storages.push_back(storage);
    }
    return storages;
}

std::vector<uint8_t> Write(const std::vector<std::shared_ptr<ItemStorage>>& storages)
{
    Owner owner;
    ChunkedFileWriter writer(owner);
    for (const auto& storage : storages) writer.Add(storage);
    std::unique_ptr<uint8_t[]> image;
    uint32_t size = 0;
    if (!writer.WriteToMemory(image, size)) return {};
    return std::vector<uint8_t>(image.get(), image.get() + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size > (1u << 20)) return 0;
    // Exactly the input's bytes, so a read past them is caught.
    const std::vector<uint8_t> image(input, input + size);
    const bool trim = size % 2 == 0;
    const auto storages =
        ReadStorages(image.data(), static_cast<uint32_t>(image.size()), trim, true);
    if (storages.empty()) return 0;

    const std::vector<uint8_t> first = Write(storages);
    if (first.empty()) return 0;
    // What the writer answers as written, the reader reads back: every item.
    const auto again = ReadStorages(first.data(), static_cast<uint32_t>(first.size()), trim, false);
    Check(again.size() == storages.size());
    // A name of blanks only reads back as "NoName": from the second writing
    // on, the file is stable.
    const std::vector<uint8_t> second = Write(again);
    const auto third =
        ReadStorages(second.data(), static_cast<uint32_t>(second.size()), trim, false);
    Check(third.size() == again.size());
    Check(Write(third) == second);
    return 0;
}
