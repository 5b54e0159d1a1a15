// Shared set-up of the performance fuzz targets: the libraries started once,
// one product per performance generation, items made from fuzz bytes and
// storages written back to bytes.
#pragma once

#include "Libs/FXLibDSPInt/FXEffectTable.h"
#include "Libs/FXLibDSPInt/FXLibInterface.h"
#include "performance/PerfImageQ7M3C.h"
#include "platform/Chunk.h"
#include "platform/LittleEndian.h"
#include "platform/TinyXml2NodeAdapter.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductsDB.h"
#include "songdb/SingleStylePerfStorage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace perffuzz {

// Stops the run with the failing line: a property the target checks broke.
inline void Check(bool condition, int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

inline uint32_t IdWord(const uint8_t id[4]) { return GetLE32(id); }

// The effects index, the legacy type map and the performance codecs, once.
inline void StartLibraries()
{
    [[maybe_unused]] static const bool started = [] {
        FXBuildEffectIndex();
        FXGetLibInterface()->BuildLegacyTypeMap();
        Lumora::Performance::RegisterPerformanceStartup();
        return true;
    }();
}

inline std::unique_ptr<Lumora::Ordivo::ChunkedFileReaderItem>
MakeItem(const uint8_t id[4], const uint8_t* data, size_t size, uint8_t kind, uint8_t position)
{
    auto item = std::make_unique<Lumora::Ordivo::ChunkedFileReaderItem>();
    item->header.key.kind = kind;
    item->header.key.bank = 1;
    item->header.key.position = position;
    item->header.SetNameW(L"Fuzz");
    item->chunk = std::make_unique<CChunkOrphan>(SChunkHdr(IdWord(id), static_cast<uint32_t>(size)),
                                                 data, true);
    return item;
}

// The storage's item 0 as bytes; ok tells whether the write succeeded. The
// chunk starts as large as the largest item written so far, as the file
// writer sizes its item chunks: a chunk that starts empty grows by the
// missing bytes only, reallocating on nearly every write.
inline std::vector<uint8_t> Write(Lumora::Ordivo::SingleResourceStorage& storage, bool& ok,
                                  uint8_t id[4])
{
    static uint32_t firstCapacity = 512;
    storage.GetChunkId(id, 0);
    CChunkOrphan chunk(SChunkHdr(IdWord(id), firstCapacity));
    std::wstring message;
    ok = storage.WriteItem(chunk, 0, message);
    ok = chunk.Rewind() && ok;
    const uint8_t* bytes = chunk.GetBuffer();
    if (bytes && chunk.GetDataSize() > firstCapacity)
        firstCapacity = std::min<uint32_t>(chunk.GetDataSize(), 1u << 20);
    return bytes ? std::vector<uint8_t>(bytes, bytes + chunk.GetDataSize())
                 : std::vector<uint8_t>();
}

// One product per generation: loaders "", "Q7M1C", "Q7M2C", "Q7M3C".
struct SProducts {
    std::vector<std::unique_ptr<Lumora::Ordivo::CProduct>> products;
    SProducts()
    {
        const char* loaders[] = {"", "Q7M1C", "Q7M2C", "Q7M3C"};
        for (const char* loader : loaders) {
            const std::string xml =
                std::string("<PRODUCT name='P'><VERSION name='1'><CHUNK><PERFMAN loader='") +
                loader + "'/></CHUNK><BANK name='B'/></VERSION></PRODUCT>";
            std::unique_ptr<Lumora::Pellis::CTinyXML2NodeAdapter> root(
                Lumora::Pellis::CTinyXML2NodeAdapter::ParseText(xml.c_str(), true));
            Check(root != nullptr);
            products.push_back(std::make_unique<Lumora::Ordivo::CProduct>(root.get()));
        }
    }
};

}  // namespace perffuzz
