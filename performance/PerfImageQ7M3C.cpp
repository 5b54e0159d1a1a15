#include "performance/PerfImageQ7M3C.h"

#include <algorithm>
#include <cstring>

#include "performance/EventTextChunk.h"
#include "performance/PerfChunkIO.h"
#include "performance/PerfImageOld.h"
#include "performance/PerfLegacyConvert.h"
#include "performance/Q7M3CChunk.h"
#include "performance/Q7M3CSettings.h"
#include "platform/Chunk.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductVersion.h"

namespace Lumora {
namespace Q7M3C {
namespace V1_00 {

namespace {

const int kGeneration = 3;
const uint8_t kStyleLinkType = 2;
const int kNameBytes = 16;

bool ValidBlock(int block) { return block >= 0 && block < kQSPBlocks; }
bool ValidPad(int index) { return index >= 0 && index < kPads; }

}  // namespace

std::unique_ptr<Ordivo::IPerformanceImage> CPerfImageQ7M3C::Clone() const
{
    // A copy takes what CopyPerfQ7M3C copies; track sets start afresh.
    auto copy = std::make_unique<CPerfImageQ7M3C>();
    CopyPerfQ7M3C(copy->data, data);
    return copy;
}

void CPerfImageQ7M3C::GetQSPName(int block, uint8_t out[16]) const
{
    std::memset(out, 0, kNameBytes);
    if (!ValidBlock(block)) return;
    // The name ends at its first 0 and never runs past the 16 characters the
    // name holds, even when the field carries no 0.
    const uint8_t* name = data.qspBlocks[block].header.name;
    for (int i = 0; i < kNameBytes && name[i] != 0; ++i) out[i] = name[i];
}

void CPerfImageQ7M3C::SetQSPName(int block, const uint8_t name[16])
{
    if (!ValidBlock(block)) return;
    uint8_t* field = data.qspBlocks[block].header.name;
    std::memcpy(field, name, kNameBytes);
    field[kNameBytes] = 0;
}

void CPerfImageQ7M3C::CopyQSPBlock(int to, const Ordivo::IPerformanceImage& other, int from)
{
    const auto* source = dynamic_cast<const CPerfImageQ7M3C*>(&other);
    if (source == nullptr || !ValidBlock(to) || !ValidBlock(from)) return;
    const uint32_t index = data.qspBlocks[to].header.index;
    data.qspBlocks[to] = source->data.qspBlocks[from];
    // The block keeps its own place in the image.
    data.qspBlocks[to].header.index = index;
}

void CPerfImageQ7M3C::PointLinkAtStyle()
{
    const uint8_t key[3] = {kStyleLinkType, data.stylePart.styleBank, data.stylePart.stylePosition};
    // The link holds the key even when no path is found for it.
    (void)data.styleLink.SetFromKey(key);
}

void CPerfImageQ7M3C::SetStyleBank(uint8_t bank)
{
    data.stylePart.styleBank = bank;
    PointLinkAtStyle();
}

void CPerfImageQ7M3C::SetStylePosition(uint8_t position)
{
    data.stylePart.stylePosition = position;
    PointLinkAtStyle();
}

bool CPerfImageQ7M3C::GetStyleLinkPath(std::wstring& out) const
{
    data.styleLink.GetPathW(out);
    return true;
}

bool CPerfImageQ7M3C::SetStyleLinkPath(const std::wstring& path)
{
    data.styleLink.SetPathW(path);
    return true;
}

void CPerfImageQ7M3C::SetMasterTranspose(int8_t value)
{
    data.commonSection.transpose.masterTranspose1 = value;
    data.commonSection.transpose.masterTranspose2 = value;
}

void CPerfImageQ7M3C::SetVPGlobalFlag(uint8_t flag) { data.globals.vpPreset.vpGlobalFlag = flag; }

void CPerfImageQ7M3C::SetVPPreset(uint8_t bank, uint8_t position)
{
    data.globals.vpPreset.vpPresetBank = bank;
    data.globals.vpPreset.vpPresetPosition = position;
}

Ordivo::SResourceRef CPerfImageQ7M3C::GetPad(int index) const
{
    return ValidPad(index) ? data.commonSection.pads[index].ref
                           : Ordivo::SResourceRef{255, 255, 255};
}

void CPerfImageQ7M3C::SetPad(int index, const Ordivo::SResourceRef& ref)
{
    if (ValidPad(index)) data.commonSection.pads[index].ref = ref;
}

bool CPerfImageQ7M3C::Write(CChunk& itemChunk, uint8_t kind, uint8_t bank, uint8_t position,
                            int qspIndex, Ordivo::CProductVersion*)
{
    SetQ7M3CDecoderStatics(kGeneration);
    const SPerfKey key{kind, bank, position};
    return Perf::WriteItemChild(itemChunk, key, qspIndex, [&](CChunkBase& child, int block) {
        return WritePerfQ7M3C(child, key, block, data);
    });
}

std::unique_ptr<CPerfImageQ7M3C> CreateDefaultPerfQ7M3C()
{
    SetQ7M3CDecoderStatics(kGeneration);
    // Default images differ only by the default effect blocks the effects
    // library gives: one is built per thread for the blocks there are now
    // and copied, which is cheaper than building each anew (every entry
    // made in an import has one).
    struct SPrototype {
        uint32_t blocks = 0;
        std::unique_ptr<CPerfImageQ7M3C> image;
    };
    static thread_local SPrototype prototype;
    const uint32_t blocks = DefaultEffectBlocksPresent();
    if (!prototype.image || prototype.blocks != blocks) {
        prototype.image.reset(new CPerfImageQ7M3C);
        ResetPerfQ7M3C(prototype.image->data, 255);
        SetDefaultStyleDataQ7M3C(prototype.image->data);
        prototype.blocks = blocks;
    }
    return std::make_unique<CPerfImageQ7M3C>(prototype.image->data);
}

std::unique_ptr<CPerfImageQ7M3C> LoadPerfQ7M3C(const Ordivo::ChunkedFileReaderItem& item,
                                               const Ordivo::CProductVersion* productVersion,
                                               bool* newer)
{
    if (newer != nullptr) *newer = false;
    if (productVersion != nullptr)
        SetQ7M3CDecoderStatics(productVersion->GetPerformanceGeneration());
    // Every member has its default from its constructor or initialiser: the
    // image is not zeroed first.
    std::unique_ptr<CPerfImageQ7M3C> image(new CPerfImageQ7M3C);
    const bool ok = Perf::ReadItemChild(item, [&](CChunk& child, const SPerfKey& key) {
        return ReadPerfQ7M3C(child, key, image->data, newer);
    });
    if (!ok) return nullptr;
    return image;
}

}  // namespace V1_00
}  // namespace Q7M3C

namespace Performance {

namespace {
const uint8_t kLegacyChunkVersion = 0;
}  // namespace

void RegisterPerformanceStartup()
{
    using namespace Q7M3C::V1_00;
    Ordivo::SPerformanceCodec codec;
    codec.decode = [](const Ordivo::ChunkedFileReaderItem& item,
                      Ordivo::CProductVersion& productVersion) {
        // Legacy (version 0) items are converted.
        if (item.GetVersion() == kLegacyChunkVersion)
            return std::unique_ptr<Ordivo::IPerformanceImage>(
                ConvertLegacyPerfToQ7M3CImage(item, &productVersion));
        return std::unique_ptr<Ordivo::IPerformanceImage>(LoadPerfQ7M3C(item, &productVersion));
    };
    codec.createDefault = []() {
        return std::unique_ptr<Ordivo::IPerformanceImage>(CreateDefaultPerfQ7M3C());
    };
    codec.keepsOpaque = [](const Ordivo::ChunkedFileReaderItem& item) {
        if (item.GetVersion() == kLegacyChunkVersion) return false;
        bool newer = false;
        return LoadPerfQ7M3C(item, nullptr, &newer) == nullptr && newer;
    };
    Ordivo::RegisterPerformanceCodec(3, codec);
    Perf::RegisterOlderPerformanceCodecs();
}

void ResetPerformanceForTest()
{
    Ordivo::ResetPerformanceCodecs();
    Q7M3C::V1_00::ResetQ7M3CDecoderStatics();
    Q7M3C::V1_00::InstallEventTextTarget(nullptr);
    Q7M3C::V1_00::SetStyleBankMapperForTest(nullptr);
    Perf::SetLegacyGroupOffsetForTest(nullptr);
}

}  // namespace Performance
}  // namespace Lumora
