#include "performance/PerfImageOld.h"

#include <cstring>

#include "performance/PerfChunkIO.h"
#include "performance/PerfLegacyConvert.h"
#include "platform/Chunk.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductBank.h"
#include "songdb/ProductVersion.h"

namespace Lumora {
namespace Perf {

namespace {

const int kNameBytes = 16;
const uint8_t kStyleKind = 2;
const uint8_t kLegacyChunkVersion = 0;

bool ValidBlock(int block) { return block >= 0 && block < kQSPBlocks; }
bool ValidPad(int index) { return index >= 0 && index < kPads; }

bool ReadPerf(CChunk& chunk, const SPerfKey& key, Q7M2C::V1_00::SPerfDataQ7M2C& data)
{
    return Q7M2C::V1_00::ReadPerfQ7M2C(chunk, key, data);
}
bool ReadPerf(CChunk& chunk, const SPerfKey& key, Q7M1C::V1_11::SPerfDataQ7M1C& data)
{
    return Q7M1C::V1_11::ReadPerfQ7M1C(chunk, key, data);
}
bool WritePerf(CChunkBase& chunk, const SPerfKey& key, int qspIndex,
               const Q7M2C::V1_00::SPerfDataQ7M2C& data)
{
    return Q7M2C::V1_00::WritePerfQ7M2C(chunk, key, qspIndex, data);
}
bool WritePerf(CChunkBase& chunk, const SPerfKey& key, int qspIndex,
               const Q7M1C::V1_11::SPerfDataQ7M1C& data)
{
    return Q7M1C::V1_11::WritePerfQ7M1C(chunk, key, qspIndex, data);
}

SPerfGlobals* Globals(Q7M2C::V1_00::SPerfDataQ7M2C& data) { return &data.globals; }
SPerfGlobals* Globals(Q7M1C::V1_11::SPerfDataQ7M1C&) { return nullptr; }
const SPerfGlobals* Globals(const Q7M2C::V1_00::SPerfDataQ7M2C& data) { return &data.globals; }
const SPerfGlobals* Globals(const Q7M1C::V1_11::SPerfDataQ7M1C&) { return nullptr; }

}  // namespace

template <class Data>
void CPerfImageOld<Data>::GetQSPName(int block, uint8_t out[16]) const
{
    std::memset(out, 0, kNameBytes);
    if (!ValidBlock(block)) return;
    const uint8_t* name = data.qspBlocks[block].header.name;
    for (int i = 0; i < kNameBytes && name[i] != 0; ++i) out[i] = name[i];
}

template <class Data>
void CPerfImageOld<Data>::SetQSPName(int block, const uint8_t name[16])
{
    if (!ValidBlock(block)) return;
    uint8_t* field = data.qspBlocks[block].header.name;
    std::memcpy(field, name, kNameBytes);
    field[kNameBytes] = 0;
}

template <class Data>
void CPerfImageOld<Data>::CopyQSPBlock(int to, const Ordivo::IPerformanceImage& other, int from)
{
    const auto* source = dynamic_cast<const CPerfImageOld*>(&other);
    if (source == nullptr || !ValidBlock(to) || !ValidBlock(from)) return;
    const uint32_t index = data.qspBlocks[to].header.index;
    data.qspBlocks[to] = source->data.qspBlocks[from];
    data.qspBlocks[to].header.index = index;
}

template <class Data>
uint8_t CPerfImageOld<Data>::GetVPGlobalFlag() const
{
    const SPerfGlobals* g = Globals(data);
    return g != nullptr ? g->vpPreset.vpGlobalFlag : 0;
}

template <class Data>
void CPerfImageOld<Data>::SetVPGlobalFlag(uint8_t flag)
{
    if (SPerfGlobals* g = Globals(data)) g->vpPreset.vpGlobalFlag = flag;
}

template <class Data>
uint8_t CPerfImageOld<Data>::GetVPPresetBank() const
{
    const SPerfGlobals* g = Globals(data);
    return g != nullptr ? g->vpPreset.vpPresetBank : 0;
}

template <class Data>
uint8_t CPerfImageOld<Data>::GetVPPresetPosition() const
{
    const SPerfGlobals* g = Globals(data);
    return g != nullptr ? g->vpPreset.vpPresetPosition : 0;
}

template <class Data>
void CPerfImageOld<Data>::SetVPPreset(uint8_t bank, uint8_t position)
{
    if (SPerfGlobals* g = Globals(data)) {
        g->vpPreset.vpPresetBank = bank;
        g->vpPreset.vpPresetPosition = position;
    }
}

template <class Data>
Ordivo::SResourceRef CPerfImageOld<Data>::GetPad(int index) const
{
    return ValidPad(index) ? data.commonSection.pads[index].ref
                           : Ordivo::SResourceRef{255, 255, 255};
}

template <class Data>
void CPerfImageOld<Data>::SetPad(int index, const Ordivo::SResourceRef& ref)
{
    if (ValidPad(index)) data.commonSection.pads[index].ref = ref;
}

template <class Data>
bool CPerfImageOld<Data>::Write(CChunk& itemChunk, uint8_t kind, uint8_t bank, uint8_t position,
                                int qspIndex, Ordivo::CProductVersion* targetVersion)
{
    const uint8_t saved = data.stylePart.styleBank;
    data.stylePart.styleBank = static_cast<uint8_t>(ConvertStyleBankToFile(targetVersion, saved));
    const SPerfKey key{kind, bank, position};
    const bool ok = WriteItemChild(itemChunk, key, qspIndex, [&](CChunkBase& child, int block) {
        return WritePerf(child, key, block, data);
    });
    data.stylePart.styleBank = saved;
    return ok;
}

template <class Data>
std::unique_ptr<CPerfImageOld<Data>> CreateDefaultPerfOld()
{
    auto image = std::make_unique<CPerfImageOld<Data>>();
    ResetPerfOld(image->data, 255);
    SetDefaultCommonOld(image->data);
    return image;
}

template <class Data>
std::unique_ptr<CPerfImageOld<Data>> LoadPerfOld(const Ordivo::ChunkedFileReaderItem& item,
                                                 Ordivo::CProductVersion* productVersion)
{
    auto image = std::make_unique<CPerfImageOld<Data>>();
    const bool ok = ReadItemChild(item, [&](CChunk& child, const SPerfKey& key) {
        return ReadPerf(child, key, image->data);
    });
    if (!ok) return nullptr;
    ConvertStyleBankFromFile(productVersion, image->data.stylePart);
    return image;
}

void ConvertStyleBankFromFile(Ordivo::CProductVersion* productVersion, SPerfStylePart& part)
{
    if (productVersion == nullptr) return;
    const int bank = productVersion->MapCommonBank(kStyleKind, part.styleBank);
    if (bank != -1) part.styleBank = static_cast<uint8_t>(bank);
}

int ConvertStyleBankToFile(const Ordivo::CProductVersion* productVersion, int bank)
{
    if (productVersion == nullptr) return bank;
    for (unsigned i = 0; i < productVersion->GetBankCount(); ++i) {
        const Ordivo::CBank* b = productVersion->GetBank(i);
        if (b == nullptr || b->GetStylesBankFrom() < 0) continue;
        if (bank >= b->GetStylesBankFrom() && bank <= b->GetStylesBankTo())
            return bank - b->GetStylesBankOffset();
    }
    return bank;
}

template class CPerfImageOld<Q7M2C::V1_00::SPerfDataQ7M2C>;
template class CPerfImageOld<Q7M1C::V1_11::SPerfDataQ7M1C>;
template std::unique_ptr<CPerfImageQ7M2C> CreateDefaultPerfOld<Q7M2C::V1_00::SPerfDataQ7M2C>();
template std::unique_ptr<CPerfImageQ7M1C> CreateDefaultPerfOld<Q7M1C::V1_11::SPerfDataQ7M1C>();
template std::unique_ptr<CPerfImageQ7M2C>
LoadPerfOld<Q7M2C::V1_00::SPerfDataQ7M2C>(const Ordivo::ChunkedFileReaderItem&,
                                          Ordivo::CProductVersion*);
template std::unique_ptr<CPerfImageQ7M1C>
LoadPerfOld<Q7M1C::V1_11::SPerfDataQ7M1C>(const Ordivo::ChunkedFileReaderItem&,
                                          Ordivo::CProductVersion*);

namespace {

template <class Data>
void RegisterOld()
{
    Ordivo::SPerformanceCodec codec;
    codec.decode = [](const Ordivo::ChunkedFileReaderItem& item,
                      Ordivo::CProductVersion& productVersion) {
        // Legacy (version 0) items are converted.
        if (item.GetVersion() == kLegacyChunkVersion)
            return std::unique_ptr<Ordivo::IPerformanceImage>(
                ConvertLegacyPerfToOldImage<Data>(item, &productVersion));
        return std::unique_ptr<Ordivo::IPerformanceImage>(LoadPerfOld<Data>(item, &productVersion));
    };
    codec.createDefault = []() {
        return std::unique_ptr<Ordivo::IPerformanceImage>(CreateDefaultPerfOld<Data>());
    };
    Ordivo::RegisterPerformanceCodec(SOldGeneration<Data>::kGeneration, codec);
}

}  // namespace

void RegisterOlderPerformanceCodecs()
{
    RegisterOld<Q7M2C::V1_00::SPerfDataQ7M2C>();
    RegisterOld<Q7M1C::V1_11::SPerfDataQ7M1C>();
}

}  // namespace Perf
}  // namespace Lumora
