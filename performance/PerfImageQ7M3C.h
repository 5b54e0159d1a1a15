// The third-generation (Q7M3C) performance image behind the song database's
// IPerformanceImage, its loader and its registration.
//
// RegisterPerformanceStartup() is the library's one start-up call: it
// registers the generation-3 decoder (LoadPerfQ7M3C) and default builder
// with the style-performance storage, and those of generations 1 and 2
// (performance/PerfImageOld.h). ResetPerformanceForTest()
// undoes the registration and the codec's process-wide settings.
#pragma once

#include <memory>

#include "performance/PerfDataQ7M3C.h"
#include "songdb/SingleStylePerfStorage.h"

namespace Lumora {
namespace Ordivo {
class ChunkedFileReaderItem;
class CProductVersion;
}  // namespace Ordivo

namespace Q7M3C {
namespace V1_00 {

class CPerfImageQ7M3C : public Ordivo::IPerformanceImage {
public:
    CPerfImageQ7M3C() = default;
    explicit CPerfImageQ7M3C(const SPerfDataQ7M3C& d) : data(d) {}

    int GetGeneration() const override { return 3; }
    std::unique_ptr<Ordivo::IPerformanceImage> Clone() const override;
    void GetQSPName(int block, uint8_t out[16]) const override;
    void SetQSPName(int block, const uint8_t name[16]) override;
    void CopyQSPBlock(int to, const Ordivo::IPerformanceImage& other, int from) override;
    uint8_t GetStyleBank() const override { return data.stylePart.styleBank; }
    uint8_t GetStylePosition() const override { return data.stylePart.stylePosition; }
    void SetStyleBank(uint8_t bank) override;
    void SetStylePosition(uint8_t position) override;
    [[nodiscard]] bool GetStyleLinkPath(std::wstring& out) const override;
    [[nodiscard]] bool SetStyleLinkPath(const std::wstring& path) override;
    int GetTempo() const override { return data.stylePart.tempo; }
    void SetTempo(int tempo) override { data.stylePart.tempo = static_cast<uint16_t>(tempo); }
    void SetMasterTranspose(int8_t value) override;
    bool HasVPData() const override { return true; }
    uint8_t GetVPGlobalFlag() const override { return data.globals.vpPreset.vpGlobalFlag; }
    void SetVPGlobalFlag(uint8_t flag) override;
    uint8_t GetVPPresetBank() const override { return data.globals.vpPreset.vpPresetBank; }
    uint8_t GetVPPresetPosition() const override { return data.globals.vpPreset.vpPresetPosition; }
    void SetVPPreset(uint8_t bank, uint8_t position) override;
    int GetPadCount() const override { return kPads; }
    Ordivo::SResourceRef GetPad(int index) const override;
    void SetPad(int index, const Ordivo::SResourceRef& ref) override;
    [[nodiscard]] bool Write(CChunk& itemChunk, uint8_t kind, uint8_t bank, uint8_t position,
                             int qspIndex, Ordivo::CProductVersion* targetVersion) override;

    SPerfDataQ7M3C data;

private:
    void PointLinkAtStyle();
};

// A new default image: construct, QSP blocks 0-3 reset, default style data.
std::unique_ptr<CPerfImageQ7M3C> CreateDefaultPerfQ7M3C();

// Reads an item's performance (its first child whose id byte 0 is 0) into a
// new image; null when it cannot be read. `newer` tells whether the item
// holds a section of a newer version than this codec reads.
[[nodiscard]] std::unique_ptr<CPerfImageQ7M3C>
LoadPerfQ7M3C(const Ordivo::ChunkedFileReaderItem& item,
              const Ordivo::CProductVersion* productVersion, bool* newer = nullptr);

}  // namespace V1_00
}  // namespace Q7M3C

namespace Performance {
// The performance library's start-up and its reset for tests.
void RegisterPerformanceStartup();
void ResetPerformanceForTest();
}  // namespace Performance

}  // namespace Lumora
