// The style performance of a style or a TuneDeck entry: the instrument's
// panel settings that travel with it (kind 7: the four QSP one-touch setups,
// blocks 0-3) or a single performance (kind 1: block 4 only).
//
// A storage holds its data in exactly one form, chosen by the performance
// generation of the instrument it was read or made for:
//   - generation 0: the item chunk's bytes as they lie in the file, in an
//     opaque BlackBoxStorage, written back only unchanged. For a legacy
//     chunk (version 0, release 2 or 3) of at least 32 data bytes, data
//     byte 22 is the style bank and byte 23 the style position (the first
//     two bytes of the legacy common record, behind the 8-byte sub-chunk
//     header and the 14 bytes that precede the record).
//   - generations 1 to 3: one decoded image, owned behind IPerformanceImage.
//     The song database only declares that interface; the performance
//     library implements it and registers, per generation, its decoder and
//     its default builder with RegisterPerformanceCodec at start-up. A
//     generation nobody registered behaves as generation 0.
//
// A performance item's chunk id is {9, target version, target release, 0x10};
// the chunk versions per generation are 0.2 (generation 0), 1.0 (1 and 2) and
// 2.0 (3).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "songdb/ResourceRef.h"
#include "songdb/SingleResourceStorage.h"

namespace Lumora {
namespace Ordivo {

class BlackBoxStorage;

// The decoded performance data of one instrument generation (1, 2 or 3).
// Implemented by the performance library; the storage reaches the image only
// through these operations. Block numbers are checked by the storage before
// they reach the image (0-4).
class IPerformanceImage {
public:
    virtual ~IPerformanceImage() = default;

    // 1, 2 or 3.
    virtual int GetGeneration() const = 0;
    // A deep copy.
    virtual std::unique_ptr<IPerformanceImage> Clone() const = 0;

    // The 16 name bytes of QSP block n (code page 1252, 0-padded).
    virtual void GetQSPName(int block, uint8_t out[16]) const = 0;
    // Stores 16 name bytes and a 0 byte after them.
    virtual void SetQSPName(int block, const uint8_t name[16]) = 0;
    // Copies the whole block `from` of another image of the same generation
    // over block `to`.
    virtual void CopyQSPBlock(int to, const IPerformanceImage& other, int from) = 0;

    virtual uint8_t GetStyleBank() const = 0;
    virtual uint8_t GetStylePosition() const = 0;
    // Third-generation images also point their style link at {2, bank,
    // position}.
    virtual void SetStyleBank(uint8_t bank) = 0;
    virtual void SetStylePosition(uint8_t position) = 0;
    // The style link record's path (third generation only: false otherwise).
    [[nodiscard]] virtual bool GetStyleLinkPath(std::wstring& out) const = 0;
    [[nodiscard]] virtual bool SetStyleLinkPath(const std::wstring& path) = 0;

    // 16 bits in the third generation, one byte in the older two.
    virtual int GetTempo() const = 0;
    virtual void SetTempo(int tempo) = 0;
    // Both master transpose bytes.
    virtual void SetMasterTranspose(int8_t value) = 0;

    // Voice-processor data (second and third generation only).
    virtual bool HasVPData() const = 0;
    virtual uint8_t GetVPGlobalFlag() const = 0;
    virtual void SetVPGlobalFlag(uint8_t flag) = 0;
    virtual uint8_t GetVPPresetBank() const = 0;
    virtual uint8_t GetVPPresetPosition() const = 0;
    virtual void SetVPPreset(uint8_t bank, uint8_t position) = 0;

    // The pad records' references (4 records).
    virtual int GetPadCount() const = 0;
    virtual SResourceRef GetPad(int index) const = 0;
    virtual void SetPad(int index, const SResourceRef& ref) = 0;

    // Writes the image into the performance item's chunk (creating its own
    // sub-chunks) for the storage's kind, bank and position; QSP index 4
    // for a single performance, else 0. The target product version may be
    // null. False when the chunk cannot be written.
    [[nodiscard]] virtual bool Write(CChunk& itemChunk, uint8_t kind, uint8_t bank,
                                     uint8_t position, int qspIndex,
                                     CProductVersion* targetVersion) = 0;
};

// What the performance library registers for one generation.
struct SPerformanceCodec {
    // Decodes a performance item whose chunk version the storage already
    // matched to the generation (version 2 only for generation 3; version 1
    // for each; version 0 is the legacy chunk to convert). Null on failure.
    std::function<std::unique_ptr<IPerformanceImage>(const ChunkedFileReaderItem& item,
                                                     CProductVersion& productVersion)>
        decode;
    // A new image with the generation's default data.
    std::function<std::unique_ptr<IPerformanceImage>()> createDefault;
    // Optional: asked when decode gave no image. True when the item was
    // refused only because it holds data of a newer form than the decoder
    // reads; the item is then kept as opaque data (generation 0) and written
    // back unchanged instead of being lost.
    std::function<bool(const ChunkedFileReaderItem& item)> keepsOpaque;
};

// Registers (or with empty functions removes) the codec of generation 1, 2
// or 3; other generations are ignored. Called once at start-up.
void RegisterPerformanceCodec(int generation, SPerformanceCodec codec);
// True when generation 1..3 has a decoder and a default builder.
bool IsPerformanceCodecRegistered(int generation);
// Forgets every registration (tests).
void ResetPerformanceCodecs();

// Chunk version (high byte) and release (low byte) of a generation: 0 gives
// 0.2, 1 and 2 give 1.0, 3 and any other value 2.0.
uint16_t PerfVersionForGeneration(int generation);

// The 1069 bytes of the default legacy performance image that a new
// generation-0 performance carries as its opaque data.
const std::vector<uint8_t>& DefaultLegacyPerformanceImage();

class SingleStylePerfStorage : public SingleResourceStorage {
public:
    // Length of a QSP name.
    static constexpr int kQSPNameLength = 16;
    // The chunk type of every performance item.
    static constexpr uint8_t kChunkType = 9;

    // A new default performance of generation `generation` for target
    // generation `target`: decoded default data, or for generation 0 (and
    // any generation without a registered codec) the default legacy image as
    // opaque data with chunk id {9, 0, 2, 0x18}. Then bank and position.
    SingleStylePerfStorage(int generation, int target, const std::wstring& name, uint8_t kind,
                           uint8_t bank, uint8_t position);
    // Kind, generation and a copy of the other's data; the base fields come
    // through CopyInfoFrom.
    SingleStylePerfStorage(const SingleStylePerfStorage& other);
    // Read from a file: raw data (generation 0) or a decoded image.
    SingleStylePerfStorage(const ChunkedFileReaderItem& item, std::unique_ptr<BlackBoxStorage> raw);
    SingleStylePerfStorage(const ChunkedFileReaderItem& item,
                           std::unique_ptr<IPerformanceImage> image);
    ~SingleStylePerfStorage() override;

    SingleStylePerfStorage* Clone() const override;
    void GetChunkId(uint8_t out[4], int item) const override;
    [[nodiscard]] bool WriteItem(CChunk& chunk, int item, std::wstring& message) override;

    // 0 (opaque data), 1, 2 or 3.
    int GetGeneration() const { return generation; }
    // Decoded data of the second or third generation.
    bool HasVPData() const;
    bool HasImage() const { return image != nullptr; }
    const BlackBoxStorage* GetRawStorage() const { return rawStorage.get(); }
    const IPerformanceImage* GetImage() const { return image.get(); }

    // QSP blocks: 0-3 for kind 7, 4 for kind 1, none (-1) for other kinds.
    int GetFirstQSPIndex() const;
    int GetLastQSPIndex() const;
    int GetQSPNameMaxLength() const { return kQSPNameLength; }
    [[nodiscard]] bool GetQSPName(int n, std::wstring& out) const;
    // Stored (code page 1252, cut or 0-padded to 16 bytes) and the storage
    // marked modified only when it differs; false for an invalid n or
    // without decoded data.
    [[nodiscard]] bool SetQSPName(int n, const std::wstring& text);
    [[nodiscard]] bool CopyQSPFrom(int n, const SingleStylePerfStorage& other, int m);

    // 255 when there is none.
    uint8_t GetStyleBank() const;
    uint8_t GetStylePosition() const;
    // Do not mark the storage modified.
    [[nodiscard]] bool SetStyleBank(uint8_t bank);
    [[nodiscard]] bool SetStylePosition(uint8_t position);
    [[nodiscard]] bool GetStyleLinkName(std::wstring& out) const;
    [[nodiscard]] bool SetStyleLinkName(const std::wstring& text);

    // 30..300 with third-generation data, else 30..250.
    void GetTempoRange(int& minimum, int& maximum) const;
    void ClampTempo(int& tempo) const;
    // Clamps and stores the tempo, marking the storage modified when it
    // changed; returns the previous value. Opaque data stores nothing and
    // gives 0.
    int SetTempo(int tempo);
    // Both transpose bytes; false without decoded data; no modified mark.
    [[nodiscard]] bool SetMasterTranspose(int value);

    [[nodiscard]] bool GetVPGlobalFlag(uint8_t& out) const;
    [[nodiscard]] bool SetVPGlobalFlag(uint8_t flag);
    [[nodiscard]] bool GetVPPreset(SResourceRef& out) const;
    [[nodiscard]] bool SetVPPreset(const SResourceRef& ref);

    int GetPadCount() const;
    [[nodiscard]] bool GetPad(int index, SResourceRef& out) const;
    [[nodiscard]] bool SetPad(int index, const SResourceRef& ref);
    // For each pad in order: `lookup` gives the target of the first remap
    // entry whose source equals the pad (null when none); found pads are set
    // (marking the storage modified when they change) and counted.
    int RemapPads(const std::function<const SResourceRef*(const SResourceRef&)>& lookup);

    // A product version is given and its generation is at least ours.
    bool IsSupportedBy(const CProductVersion* productVersion) const;

private:
    void CreateDefault(int target);

    int generation = 0;
    std::unique_ptr<BlackBoxStorage> rawStorage;
    std::unique_ptr<IPerformanceImage> image;
};

// The storage for a performance item read from a file, or null: without a
// chunk, for a chunk version the target's generation cannot read, and when
// its decoder fails. Without a target product version, and for a legacy
// chunk under generation 0, the item's bytes are kept opaque.
std::unique_ptr<SingleStylePerfStorage> CreateStylePerfStorage(const ChunkedFileReaderItem& item,
                                                               CProductVersion* productVersion);

// 30..300 when a product version of a generation above 2 is given, else
// 30..250.
void GetTargetTempoRange(const CProductVersion* productVersion, int& minimum, int& maximum);
// Generation above 2 and its style bank of that number exists without a
// fixed SET folder.
bool IsExternalSETBank(const CProductVersion* productVersion, int bank);
// A product version is given and its generation is not 0.
bool HasPerformanceLoader(const CProductVersion* productVersion);

}  // namespace Ordivo
}  // namespace Lumora
