// Styles (kind 2) and pads (kind 9): the style data of one resource in a
// style container, and for a style the style performance that travels with
// it as a further item.
//
// A style is written as one chunk {6, 0, 0, 0x10} whatever the target,
// followed by its performance's items; a pad as {12, target version, target
// release, 0x10}. Both render their style data in version 5 through the
// container. Data the container does not read (a root version above 5, or a
// tree it cannot load) is kept by the container and written back unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "songdb/SingleResourceStorage.h"

class CStyleContainer;

namespace Lumora {
namespace Ordivo {

class SingleStylePerfStorage;

// What a style or pad item's chunk holds, and how both render their data.
class StyleDataStorage : public SingleResourceStorage {
public:
    // The style data version both storages write.
    static constexpr uint32_t kWriteVersion = 5;

    ~StyleDataStorage() override;

    CStyleContainer* GetContainer() const { return container.get(); }

protected:
    StyleDataStorage(const ChunkedFileReaderItem& item, std::unique_ptr<CStyleContainer> data);
    // A copy of the other's base fields (through CopyInfoFrom) and of its
    // style data, rendered and read back into a container of our own.
    StyleDataStorage(const StyleDataStorage& other, bool isStyle);

    // Renders the style data in version 5 into the chunk; false, with a
    // message, when nothing could be rendered or the chunk took fewer bytes.
    [[nodiscard]] bool WriteStyleData(CChunk& chunk, bool isStyle, std::wstring& message);

    std::unique_ptr<CStyleContainer> container;
};

class SingleStyleStorage : public StyleDataStorage {
public:
    // The style chunk's type.
    static constexpr uint8_t kChunkType = 6;

    SingleStyleStorage(const ChunkedFileReaderItem& item, std::unique_ptr<CStyleContainer> data);
    SingleStyleStorage(const SingleStyleStorage& other);
    ~SingleStyleStorage() override;

    // Replaces any performance by the one built from a performance item,
    // then gives it the style's name, bank and position (so its style
    // reference points at this style). True when a performance was built.
    [[nodiscard]] bool AttachPerformance(const ChunkedFileReaderItem& item,
                                         CProductVersion* productVersion);
    SingleStylePerfStorage* GetPerformance() const { return performance.get(); }

    SingleStyleStorage* Clone() const override;
    [[nodiscard]] bool SetName(const std::wstring& text) override;
    // Item 0 is the style's, items 1.. the performance's.
    uint8_t GetKind(int item) const override;
    uint8_t GetBank(int item) const override;
    uint8_t GetPosition(int item) const override;
    // The performance follows, its style reference too.
    [[nodiscard]] bool SetBank(uint8_t value) override;
    [[nodiscard]] bool SetPosition(uint8_t value) override;
    // 0 without a container, else 1 + the performance's items.
    int GetItemCount() const override;
    void GetResourceHeader(CResourceHeader& out, int item) const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
    // Type 6 and the ARRANGER version of the bank's product version (kept as
    // it was when the product version names none); the source's without a
    // bank. The performance gets the bank too.
    void SetTargetBank(CBank* bank) override;
    uint8_t GetTargetVersion(int item) const override;
    uint8_t GetTargetRelease(int item) const override;

private:
    std::unique_ptr<SingleStylePerfStorage> performance;
};

class SinglePadStorage : public StyleDataStorage {
public:
    // The pad chunk's type.
    static constexpr uint8_t kChunkType = 12;

    SinglePadStorage(const ChunkedFileReaderItem& item, std::unique_ptr<CStyleContainer> data);
    SinglePadStorage(const SinglePadStorage& other);
    ~SinglePadStorage() override;

    SinglePadStorage* Clone() const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
};

// The importer's factories for style (kind 2) and pad (kind 9) items: every
// data byte of the item's chunk goes to a new container in its style or pad
// form. Null for an item without a chunk or without data.
std::unique_ptr<SingleStyleStorage> CreateStyleStorage(const ChunkedFileReaderItem& item);
std::unique_ptr<SinglePadStorage> CreatePadStorage(const ChunkedFileReaderItem& item);

}  // namespace Ordivo
}  // namespace Lumora
