// The instrument's user samples: PCM information (kind 5: samples, drum
// samples, sample ranges, multisamples) and PCM data (kind 6: the sample
// words of one sample), carried between chunked resource files and memory
// and converted between the chunk versions a target names.
//
// Codec versions by chunk type, version and release:
//   chunk                      PCM information   PCM data
//   7.0.0                      0                 none
//   7.0.1                      1                 none
//   7.0.2 - 7.0.4              1                 0
//   7.0.5                      2                 1
//   17.0.0 - 17.2.0            version + 2       none
//   17.3.x - 17.7.x            version + 2       none
//   18.0.0                     none              1
// PCM information is read and written at versions 0 to 7 (8 and 9 have no
// layout here); PCM data at 0 and 1. All values are big-endian.
//
// PCM data chunk: identifier (8), 01, bits per sample (8 or 16; 128 reads
// as 8), A (32), frame count (32), B (32), version 1 only C (7 x 32), D
// (4 x 32), then bits x frames / 8 sample bytes (16-bit samples big-endian;
// in memory each sample is a host-order 16-bit word).
//
// PCM information chunk, versions 1 to 7: a header of five 16-bit values
// (flags: 2 when extended; the counts of samples, drum samples, sample
// ranges and multisamples), then the records of each list in that order.
//   sample, versions 2-7: word 0 (16), word 2 (8 in 2 and 3, else 16),
//     flags (16), index (8), start (32), 8 addresses (32), byte 7, E1-E4
//     (32), words 8 and 10 (16), from 5 F (32), from 6 data offset (32),
//     from 7 G and H (32).
//   sample, version 1 (28 bytes): word 0 (16), word 2 (8), flag byte,
//     index << 24 | start (32), one address (32), E1-E4 (32).
//   drum sample, 2-7: sample index, J (16), from 5 K, L (16), flags, M, N
//     (8), from 3 P (8), name (24), from 5 Q, S1, S2, S3 (8).
//   drum sample, version 1 (22 bytes): sample index, J (16), flags, M (8),
//     name (16).
//   sample range, 2-7 (20 bytes): value (16), 4 bytes, fine (16), a byte,
//     8 zero bytes, T1-T3 (8); version 1 (8 bytes): value (16), 2 bytes,
//     coarse - fine / 100, fine % 100, a byte, a zero byte.
//   multisample, 2-7 (158 bytes): flags (16), name (24), U (16), key map
//     (128), used slots, V; version 1 (148 bytes): flags, name (16), U,
//     key map.
// When extended, each sample is followed by its name (16), identifier (8),
// two spare bytes, rate (32) and byte R; each drum sample and multisample
// by its identifier (8).
// Version 0 spreads one bank over four items, banks 0 to 3 named "SA",
// "DS", "SR" and "MS": plain runs of version-1 samples, drum samples without
// J (20 bytes), version-1 sample ranges and multisamples. A list without
// records has no item (the lists are merged when read, so nothing is lost).
//
// Every count and size taken from a chunk is checked against the chunk's
// bytes before anything is read or allocated; an item that does not hold
// what its header announces is refused whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Views.h"
#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {

// The codec version of a PCM information or data chunk; -1 when none.
int GetPCMInfoVersion(uint8_t type, uint8_t version, uint8_t release);
int GetPCMDataVersion(uint8_t type, uint8_t version, uint8_t release);

// Names of samples read without names are "Sample" and the next number of
// this process-wide counter, five digits.
std::wstring NextGeneratedSampleName();
void ResetSampleNameCounter();

struct SPCMSample {
    // Bits 0-3 of the flags.
    enum { kType16Bit = 0, kType8Bit = 2 };
    static constexpr uint16_t kTypeMask = 0x000F;
    static constexpr uint16_t kIdPresent = 0x0010;
    static constexpr uint16_t kFieldLow = 0x0020;
    static constexpr uint16_t kFieldHigh = 0x0040;
    static constexpr uint16_t kLoop = 0x0080;
    static constexpr uint16_t kFlag100 = 0x0100;
    static constexpr uint16_t kFlag200 = 0x0200;

    uint16_t word0 = 0;
    uint16_t word2 = 0;
    uint16_t flags = 0;
    uint8_t index = 0;
    uint8_t byte7 = 0;
    uint16_t word8 = 0;
    uint16_t word10 = 0;
    uint32_t start = 0;
    uint32_t addresses[8] = {};
    uint32_t e[4] = {};
    uint32_t f = 0;
    uint32_t g = 0xFFFFFFFF;
    uint32_t h = 0;
    uint32_t dataOffset = 0;
    uint8_t name[16] = {'N', 'e', 'w', ' ', 'S', 'a', 'm', 'p', 'l', 'e'};
    uint8_t id[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t spare[2] = {0xFF, 0xFF};
    uint32_t rate = 48000;
    uint8_t r = 255;

    int GetType() const { return flags & kTypeMask; }
    // 16 for type 0, 8 for type 2, else 0.
    int GetBits() const;
    // Type 0, E3 below E4, and H 0 or at least E2.
    bool PassesLoopTest() const;
};

struct SPCMDrumSample {
    static constexpr uint8_t kIdPresent = 0x80;
    static constexpr uint8_t kBankMask = 0x7F;

    uint8_t name[24] = {'N', 'e', 'w', ' ', 'D', 'r', 'u', 'm'};
    uint16_t sampleIndex = 0xFFFF;
    uint16_t j = 0xFFFF;
    uint16_t k = 0xFFFF;
    uint16_t l = 0xFFFF;
    uint8_t flags = 0;
    uint8_t m = 255;
    uint8_t n = 0;
    uint8_t p = 0;
    uint8_t q = 0;
    uint8_t s1 = 0;
    uint8_t s2 = 0;
    uint8_t s3 = 0;
    uint8_t id[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

struct SPCMSampleRange {
    uint16_t value = 0xFFFF;
    uint8_t byteA = 0xFF;
    uint8_t byteB = 0x7F;
    uint8_t coarse = 48;
    uint8_t byteC = 0;
    int16_t fine = 0;
    uint8_t byteD = 0;
    uint8_t t[3] = {};
};

struct SPCMMultisample {
    static constexpr uint16_t kIdPresent = 0x8000;

    uint8_t name[24] = {'N', 'e', 'w', ' ', 'M', 'u', 'l', 't', 'i', 's', 'a', 'm', 'p', 'l', 'e'};
    uint16_t flags = 0;
    uint16_t u = 0;
    uint8_t keyMap[128];
    uint8_t usedSlots = 0;
    uint8_t v = 0;
    uint8_t id[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

    SPCMMultisample();
};

// The sample lists of one bank, as the sound editors of the instrument see
// them. Lookups answer null (or -1) beyond the lists.
class IMSBank {
public:
    // The index of the target bank; 0 without one.
    virtual int GetBankIndex() const = 0;
    virtual int GetSampleCount() const = 0;
    virtual int GetDrumSampleCount() const = 0;
    virtual int GetMultisampleCount() const = 0;
    virtual int GetSampleRangeCount() const = 0;
    virtual SPCMSample* GetSample(int n) = 0;
    virtual SPCMDrumSample* GetDrumSample(int n) = 0;
    virtual SPCMSampleRange* GetSampleRange(int n) = 0;
    virtual SPCMMultisample* GetMultisample(int n) = 0;
    // The record with that identifier and its index in out (-1 when none).
    virtual SPCMSample* FindSample(const uint8_t id[8], int& out) = 0;
    virtual SPCMDrumSample* FindDrumSample(const uint8_t id[8], int& out) = 0;
    virtual SPCMMultisample* FindMultisample(const uint8_t id[8], int& out) = 0;

protected:
    ~IMSBank() = default;
};

class SinglePCMInfoStorage : public SingleResourceStorage,
                             public IMSBank,
                             public Pellis::IViewable {
public:
    // Flags of the chunk header.
    static constexpr uint16_t kExtendedFlag = 2;
    // The chunk id's flags byte.
    static constexpr uint8_t kItemFlags = 0x18;
    // Items a bank of version 0 is spread over, and their names.
    static constexpr int kVersion0Items = 4;

    // Base fields from the item (no records yet).
    explicit SinglePCMInfoStorage(const ChunkedFileReaderItem& item);
    // An empty bank 0, position 0, for the first of the version-0 items.
    SinglePCMInfoStorage();
    ~SinglePCMInfoStorage() override;

    // Reads an item into this storage: at version 0 its records are added to
    // the list that the item's bank (0 to 3) names; at versions 1 to 7 the
    // item fills the empty storage. The sample base becomes the smallest
    // index byte of all the samples held, which is subtracted from each (an
    // earlier item's samples are moved to the new base, so their stored
    // bytes are written back as they were). False, with the storage
    // unchanged, when the item's version has no layout or its bytes do not
    // hold its records.
    [[nodiscard]] bool ReadItem(CChunk& chunk, uint8_t type, uint8_t version, uint8_t release,
                                uint8_t itemBank);

    // A copy of the base fields and of every record; with a target bank each
    // drum sample's low 7 flag bits take the bank's index.
    SinglePCMInfoStorage* Clone() const override;
    std::wstring GetName(int item) const override;
    bool HasName(const std::wstring& text) const override { return GetName(0) == text; }
    uint8_t GetBank(int item) const override;
    // At target version 0 one per list that holds records (at most 4, in
    // the order SA, DS, SR, MS), else 1 (writing refuses a target without a
    // layout).
    int GetItemCount() const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
    void SetTargetBank(CBank* bank) override;

    // IMSBank
    int GetBankIndex() const override;
    int GetSampleCount() const override { return static_cast<int>(samples.size()); }
    int GetDrumSampleCount() const override { return static_cast<int>(drumSamples.size()); }
    int GetMultisampleCount() const override { return static_cast<int>(multisamples.size()); }
    int GetSampleRangeCount() const override { return static_cast<int>(sampleRanges.size()); }
    SPCMSample* GetSample(int n) override;
    SPCMDrumSample* GetDrumSample(int n) override;
    SPCMSampleRange* GetSampleRange(int n) override;
    SPCMMultisample* GetMultisample(int n) override;
    SPCMSample* FindSample(const uint8_t id[8], int& out) override;
    SPCMDrumSample* FindDrumSample(const uint8_t id[8], int& out) override;
    SPCMMultisample* FindMultisample(const uint8_t id[8], int& out) override;

    // IViewable
    void AddView(Pellis::IView* view) override { views.AddView(view); }
    void RemoveView(Pellis::IView* view) override { views.RemoveView(view); }
    void BeginUpdate() override { views.BeginUpdate(); }
    void EndUpdate() override { views.EndUpdate(); }
    void Update() override { views.Update(); }

    uint8_t GetSampleBase() const { return sampleBase; }
    bool IsExtended() const { return extended; }
    bool GetKeepBytes() const { return keepBytes; }
    uint32_t GetMergedItems() const { return mergedItems; }
    bool IsTargetFormatMissing() const { return targetFormatMissing; }

    std::vector<std::unique_ptr<SPCMSample>>& Samples() { return samples; }
    std::vector<std::unique_ptr<SPCMDrumSample>>& DrumSamples() { return drumSamples; }
    std::vector<std::unique_ptr<SPCMSampleRange>>& SampleRanges() { return sampleRanges; }
    std::vector<std::unique_ptr<SPCMMultisample>>& Multisamples() { return multisamples; }

private:
    SinglePCMInfoStorage(const SinglePCMInfoStorage& other);
    // The target's codec version, -1 when none.
    int GetTargetCodecVersion() const;
    void ClearLists();
    // Records in list 0 to 3 (samples, drum samples, ranges, multisamples).
    size_t GetListSize(int list) const;
    // The list that version-0 item `item` holds, -1 when none.
    int GetVersion0List(int item) const;

    std::vector<std::unique_ptr<SPCMSample>> samples;
    std::vector<std::unique_ptr<SPCMSampleRange>> sampleRanges;
    std::vector<std::unique_ptr<SPCMDrumSample>> drumSamples;
    std::vector<std::unique_ptr<SPCMMultisample>> multisamples;
    uint8_t sampleBase = 0;
    bool extended = false;
    bool keepBytes = false;
    uint32_t mergedItems = 0;
    bool targetFormatMissing = false;
    Pellis::ViewsManager views;
};

class SinglePCMDataStorage : public SingleResourceStorage {
public:
    static constexpr uint8_t kItemFlags = 0x18;

    // Base fields from the item, no sample yet.
    explicit SinglePCMDataStorage(const ChunkedFileReaderItem& item);
    ~SinglePCMDataStorage() override;

    // Reads a PCM data chunk of codec version 0 or 1. With a caller buffer
    // the sample bytes go into it (refused when its capacity is too small)
    // and stay the caller's; otherwise the storage owns them. False, with
    // the storage unchanged, for a chunk whose header is not one of PCM data
    // or whose bytes do not hold the samples it announces.
    [[nodiscard]] bool ReadItem(CChunk& chunk, int version, uint8_t* buffer, uint32_t capacity);

    // Owned sample bytes are duplicated, bytes the caller owns are shared.
    SinglePCMDataStorage* Clone() const override;
    void GetResourceHeader(CResourceHeader& out, int item) const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;
    void SetTargetBank(CBank* bank) override;

    const uint8_t* GetSampleId() const { return sampleId; }
    uint32_t GetFrameCount() const { return frameCount; }
    uint8_t GetBitsPerSample() const { return bitsPerSample; }
    // The sample bytes: 16-bit samples as host-order words.
    const uint8_t* GetData() const { return data; }
    uint32_t GetDataSize() const { return dataSize; }
    bool OwnsData() const { return ownsData; }
    bool IsTargetFormatMissing() const { return targetFormatMissing; }

private:
    SinglePCMDataStorage(const SinglePCMDataStorage& other);

    uint8_t sampleId[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint32_t frameCount = 0;
    uint8_t bitsPerSample = 16;
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    uint32_t valuesC[7] = {};
    uint32_t valuesD[4] = {};
    bool ownsData = false;
    std::vector<uint8_t> owned;
    uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    bool targetFormatMissing = false;
};

// The importer's factory for PCM information items. Returns the storage
// that is pending after the item: at version 0 the pending storage (made
// for the first item: bank 0, position 0, not extended) with the item's
// records added; at versions 1 to 7 a new storage read from the item,
// which takes the pending one's place; for other versions null. An item
// whose records cannot be read gives back the pending storage unchanged.
std::unique_ptr<SinglePCMInfoStorage>
CreatePCMInfoStorage(const ChunkedFileReaderItem& item,
                     std::unique_ptr<SinglePCMInfoStorage> pending);

// The importer's factory for PCM data items (the importer passes no
// buffer); null for an item that cannot be read.
std::unique_ptr<SinglePCMDataStorage> CreatePCMDataStorage(const ChunkedFileReaderItem& item,
                                                           uint8_t* buffer = nullptr,
                                                           uint32_t capacity = 0);

}  // namespace Ordivo
}  // namespace Lumora
