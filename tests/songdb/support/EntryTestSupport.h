// Shared pieces of the entry and performance tests: a decoded performance
// image of any generation held in plain fields, its registration, items
// built from bytes, an item's written bytes, and products with a chosen
// entry chunk release and performance generation.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "songdb/ProductTestHelpers.h"
#include "platform/Chunk.h"
#include "platform/LittleEndian.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/SingleStylePerfStorage.h"

namespace entrytest {

using Bytes = std::vector<uint8_t>;
using namespace Lumora::Ordivo;

class FakeImage : public IPerformanceImage {
public:
    explicit FakeImage(int gen) : generation(gen) { std::memset(names, 0, sizeof names); }

    int GetGeneration() const override { return generation; }
    std::unique_ptr<IPerformanceImage> Clone() const override
    {
        return std::make_unique<FakeImage>(*this);
    }
    void GetQSPName(int block, uint8_t out[16]) const override
    {
        std::memcpy(out, names[block], 16);
    }
    void SetQSPName(int block, const uint8_t name[16]) override
    {
        std::memcpy(names[block], name, 16);
    }
    void CopyQSPBlock(int to, const IPerformanceImage& other, int from) override
    {
        std::memcpy(names[to], static_cast<const FakeImage&>(other).names[from], 16);
    }
    uint8_t GetStyleBank() const override { return styleBank; }
    uint8_t GetStylePosition() const override { return stylePosition; }
    void SetStyleBank(uint8_t bank) override { styleBank = bank; }
    void SetStylePosition(uint8_t position) override { stylePosition = position; }
    bool GetStyleLinkPath(std::wstring& out) const override
    {
        if (generation != 3) return false;
        out = link;
        return true;
    }
    bool SetStyleLinkPath(const std::wstring& path) override
    {
        if (generation != 3) return false;
        link = path;
        return true;
    }
    int GetTempo() const override { return tempo; }
    void SetTempo(int value) override { tempo = value; }
    void SetMasterTranspose(int8_t value) override { transpose1 = transpose2 = value; }
    bool HasVPData() const override { return generation >= 2; }
    uint8_t GetVPGlobalFlag() const override { return vpGlobal; }
    void SetVPGlobalFlag(uint8_t flag) override { vpGlobal = flag; }
    uint8_t GetVPPresetBank() const override { return vpBank; }
    uint8_t GetVPPresetPosition() const override { return vpPosition; }
    void SetVPPreset(uint8_t bank, uint8_t position) override
    {
        vpBank = bank;
        vpPosition = position;
    }
    int GetPadCount() const override { return 4; }
    SResourceRef GetPad(int index) const override { return pads[index]; }
    void SetPad(int index, const SResourceRef& ref) override { pads[index] = ref; }
    // Writes one leaf child {0, 0, 0, 0x08} holding the generation, the
    // tempo, the style reference and the transpose.
    bool Write(CChunk& itemChunk, uint8_t, uint8_t, uint8_t, int, CProductVersion*) override
    {
        std::unique_ptr<CChunk> child;
        if (!itemChunk.CreateChunk(child, 0x08000000u)) return false;
        const uint8_t bytes[] = {static_cast<uint8_t>(generation), static_cast<uint8_t>(tempo),
                                 styleBank, stylePosition, static_cast<uint8_t>(transpose1)};
        const bool ok = child->WriteBufferRaw(bytes, sizeof bytes) == sizeof bytes;
        return itemChunk.CloseChunk(child) && ok;
    }

    int generation;
    uint8_t names[5][16];
    uint8_t styleBank = 0;
    uint8_t stylePosition = 0;
    std::wstring link;
    int tempo = 120;
    int8_t transpose1 = 0;
    int8_t transpose2 = 0;
    uint8_t vpGlobal = 0;
    uint8_t vpBank = 255;
    uint8_t vpPosition = 255;
    SResourceRef pads[4] = {{9, 0, 0}, {9, 0, 1}, {9, 1, 0}, {9, 1, 1}};
};

// Registers fake codecs for the given generations; the decoder takes the
// first data byte of the item's chunk as the tempo (a chunk without data
// fails). Every registration is dropped when the object goes.
class FakeCodecs {
public:
    explicit FakeCodecs(std::initializer_list<int> generations)
    {
        for (int g : generations) {
            SPerformanceCodec codec;
            codec.decode = [g](const ChunkedFileReaderItem& item, CProductVersion&) {
                std::unique_ptr<FakeImage> image;
                CChunkOrphan* chunk = item.GetChunk();
                uint8_t first = 0;
                if (chunk != nullptr && chunk->ReadBufferRaw(&first, 1) == 1) {
                    image = std::make_unique<FakeImage>(g);
                    image->tempo = first;
                }
                return std::unique_ptr<IPerformanceImage>(std::move(image));
            };
            codec.createDefault = [g]() { return std::make_unique<FakeImage>(g); };
            RegisterPerformanceCodec(g, codec);
        }
    }
    ~FakeCodecs() { ResetPerformanceCodecs(); }
};

inline uint32_t IdWord(const uint8_t id[4]) { return GetLE32(id); }

// An item as the reader hands it out: identity header and own chunk.
inline std::shared_ptr<ChunkedFileReaderItem> MakeItem(const uint8_t id[4], const Bytes& data,
                                                       uint8_t kind, uint8_t bank = 0,
                                                       uint8_t position = 0,
                                                       const std::wstring& name = L"Item")
{
    auto item = std::make_shared<ChunkedFileReaderItem>();
    item->header.key.kind = kind;
    item->header.key.bank = bank;
    item->header.key.position = position;
    item->header.itemVersion = id[1];
    item->header.itemRelease = id[2];
    item->header.SetNameW(name);
    item->chunk = std::make_unique<CChunkOrphan>(
        SChunkHdr(IdWord(id), static_cast<uint32_t>(data.size())), data.data(), true);
    return item;
}

// What a storage writes for one item, as the file writer collects it; the
// id used is the storage's own.
struct Written {
    bool ok = false;
    uint8_t id[4] = {0, 0, 0, 0};
    Bytes data;
    std::wstring message;
};

inline Written WriteOne(SingleResourceStorage& storage, int item)
{
    Written out;
    storage.GetChunkId(out.id, item);
    CChunkOrphan chunk(SChunkHdr(IdWord(out.id), 0));
    out.ok = storage.WriteItem(chunk, item, out.message);
    EXPECT_TRUE(chunk.Rewind());
    const uint8_t* p = chunk.GetBuffer();
    if (p != nullptr) out.data.assign(p, p + chunk.GetDataSize());
    return out;
}

// A product whose one version writes entries with TDSONG version 0 and the
// given release, with a performance loader (empty: none) and bank content.
inline std::unique_ptr<CProduct> EntryProduct(int release, const std::string& loader = "",
                                              const std::string& banks = "<BANK name='B'/>")
{
    std::string chunk = "<CHUNK><TDSONG version='0' release='" + std::to_string(release) + "'/>";
    if (!loader.empty()) chunk += "<PERFMAN loader='" + loader + "'/>";
    chunk += "</CHUNK>";
    return ProductTest::ProductWithVersion(chunk + banks);
}

inline CBank* FirstBank(const std::unique_ptr<CProduct>& product)
{
    return product->GetVersion(0)->GetBank(0);
}

}  // namespace entrytest
