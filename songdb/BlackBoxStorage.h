// The bytes of a chunk the system does not interpret (every kind without a
// storage of its own, items marked raw, and the raw form of a performance).
// They are written back unchanged, and only with the chunk type, version and
// release they were read with: an opaque storage cannot be converted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ResourceHeader.h"
#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {

class BlackBoxStorage : public SingleResourceStorage {
public:
    // Kind, chunk id (type, version, release, flags), the data and a name;
    // source and target take the id's type, version and release.
    BlackBoxStorage(uint8_t kind, const uint8_t chunkId[4], std::vector<uint8_t> data,
                    const std::wstring& name);
    // A copy of the other's kind, chunk id and bytes; base fields through
    // CopyInfoFrom (so the copy is marked modified); the header gets only
    // the name.
    BlackBoxStorage(const BlackBoxStorage& other);
    ~BlackBoxStorage() override;

    // An uninterpreted item read from a file: its identity header, chunk id
    // and every data byte left in its chunk. Null without a chunk, for a
    // chunk without data, or when fewer bytes than announced can be read.
    static std::unique_ptr<BlackBoxStorage>
    CreateBlackBoxStorage(const ChunkedFileReaderItem& item);

    BlackBoxStorage* Clone() const override;
    [[nodiscard]] bool SetName(const std::wstring& text) override;
    [[nodiscard]] bool SetBank(uint8_t value) override;
    [[nodiscard]] bool SetPosition(uint8_t value) override;
    void GetResourceHeader(CResourceHeader& out, int item) const override;
    // Item 0 with target equal to source: the stored id with the target
    // version and release; otherwise flags 0x7F.
    void GetChunkId(uint8_t out[4], int item) const override;
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
    [[nodiscard]] bool SetTargetChunkType(uint8_t value) override;
    [[nodiscard]] bool SetTargetVersion(uint8_t version, uint8_t release) override;

    const std::vector<uint8_t>& GetData() const { return data; }
    uint32_t GetSize() const { return static_cast<uint32_t>(data.size()); }
    // Bytes the owner may change in place (a performance's style reference).
    uint8_t* GetMutableData() { return data.empty() ? nullptr : data.data(); }
    const uint8_t* GetStoredChunkId() const { return chunkId; }

private:
    // Base fields from an item read from a file.
    BlackBoxStorage(const ChunkedFileReaderItem& item, std::vector<uint8_t> bytes);
    // Stores the id and makes source and target type, version and release
    // the id's.
    void SetChunkId(const uint8_t id[4]);

    std::vector<uint8_t> data;
    CResourceHeader header;
    uint8_t chunkId[4] = {0, 0, 0, 0x7F};
};

}  // namespace Ordivo
}  // namespace Lumora
