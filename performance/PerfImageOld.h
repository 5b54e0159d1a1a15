// The Q7M2C and Q7M1C performance images behind the song database's
// IPerformanceImage, their loaders and their registration. One class
// template serves both generations; the generation's data type, reader and
// writer are its parameters.
#pragma once

#include <memory>

#include "performance/PerfChunkOld.h"
#include "performance/PerfDataOld.h"
#include "songdb/SingleStylePerfStorage.h"

namespace Lumora {
namespace Ordivo {
class ChunkedFileReaderItem;
class CProductVersion;
}  // namespace Ordivo

namespace Perf {

template <class Data>
struct SOldGeneration;

template <>
struct SOldGeneration<Q7M2C::V1_00::SPerfDataQ7M2C> {
    static constexpr int kGeneration = 2;
    static constexpr bool kVP = true;
};

template <>
struct SOldGeneration<Q7M1C::V1_11::SPerfDataQ7M1C> {
    static constexpr int kGeneration = 1;
    static constexpr bool kVP = false;
};

template <class Data>
class CPerfImageOld : public Ordivo::IPerformanceImage {
public:
    CPerfImageOld() = default;
    explicit CPerfImageOld(const Data& d) : data(d) {}

    int GetGeneration() const override { return SOldGeneration<Data>::kGeneration; }
    std::unique_ptr<Ordivo::IPerformanceImage> Clone() const override
    {
        return std::make_unique<CPerfImageOld>(data);
    }
    void GetQSPName(int block, uint8_t out[16]) const override;
    void SetQSPName(int block, const uint8_t name[16]) override;
    void CopyQSPBlock(int to, const Ordivo::IPerformanceImage& other, int from) override;
    uint8_t GetStyleBank() const override { return data.stylePart.styleBank; }
    uint8_t GetStylePosition() const override { return data.stylePart.stylePosition; }
    void SetStyleBank(uint8_t bank) override { data.stylePart.styleBank = bank; }
    void SetStylePosition(uint8_t position) override { data.stylePart.stylePosition = position; }
    [[nodiscard]] bool GetStyleLinkPath(std::wstring&) const override { return false; }
    [[nodiscard]] bool SetStyleLinkPath(const std::wstring&) override { return false; }
    int GetTempo() const override { return data.stylePart.tempo; }
    void SetTempo(int tempo) override { data.stylePart.tempo = static_cast<uint8_t>(tempo); }
    void SetMasterTranspose(int8_t value) override
    {
        data.commonSection.transpose.masterTranspose1 = value;
        data.commonSection.transpose.masterTranspose2 = value;
    }
    bool HasVPData() const override { return SOldGeneration<Data>::kVP; }
    uint8_t GetVPGlobalFlag() const override;
    void SetVPGlobalFlag(uint8_t flag) override;
    uint8_t GetVPPresetBank() const override;
    uint8_t GetVPPresetPosition() const override;
    void SetVPPreset(uint8_t bank, uint8_t position) override;
    int GetPadCount() const override { return kPads; }
    Ordivo::SResourceRef GetPad(int index) const override;
    void SetPad(int index, const Ordivo::SResourceRef& ref) override;
    // The style bank is written in the file's numbering (less the bank
    // offset of the target's style range that holds it) and restored after.
    [[nodiscard]] bool Write(CChunk& itemChunk, uint8_t kind, uint8_t bank, uint8_t position,
                             int qspIndex, Ordivo::CProductVersion* targetVersion) override;

    Data data;
};

using CPerfImageQ7M2C = CPerfImageOld<Q7M2C::V1_00::SPerfDataQ7M2C>;
using CPerfImageQ7M1C = CPerfImageOld<Q7M1C::V1_11::SPerfDataQ7M1C>;

// A new default image: constructed, QSP blocks 0-3 reset, default common
// section.
template <class Data>
std::unique_ptr<CPerfImageOld<Data>> CreateDefaultPerfOld();

// Reads a version-1 item into a new image (style bank converted to the
// absolute numbering through the product version when one is given); null
// when it cannot be read.
template <class Data>
[[nodiscard]] std::unique_ptr<CPerfImageOld<Data>>
LoadPerfOld(const Ordivo::ChunkedFileReaderItem& item, Ordivo::CProductVersion* productVersion);

// The bank offset of the first of the product version's banks whose style
// range holds the bank, subtracted; the bank unchanged when none does.
int ConvertStyleBankToFile(const Ordivo::CProductVersion* productVersion, int bank);

// The stored style bank in the absolute numbering: the product version's
// conversion for the style kind, when one is given and it knows the bank.
void ConvertStyleBankFromFile(Ordivo::CProductVersion* productVersion, SPerfStylePart& part);

// Registers generations 1 and 2 with the style-performance storage.
void RegisterOlderPerformanceCodecs();

}  // namespace Perf
}  // namespace Lumora
