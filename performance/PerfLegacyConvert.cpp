#include "performance/PerfLegacyConvert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "performance/PerfChunkIO.h"
#include "performance/PerfFields.h"
#include "performance/Q7M3CChunk.h"
#include "performance/Q7M3CSettings.h"
#include "platform/BigEndian.h"
#include "platform/Chunk.h"
#include "platform/LittleEndian.h"
#include "platform/RMApi.h"
#include "songdb/ChunkedFileReader.h"
#include "songdb/ProductVersion.h"
#include "songdb/SingleStylePerfStorage.h"

namespace Lumora {
namespace Perf {

namespace {

using Q7M3C::V1_00::kExtraParamsSound;

// New value of extra-record byte 22 for a legacy value 0-8.
const uint8_t kStepTable[9] = {0, 3, 19, 37, 55, 73, 91, 109, 127};
const int kStepByte = 4;  // extra record byte 22 among its 12 bytes
const uint32_t kModeBitsSet = 0x104;
const int kSendOrder[8] = {0, 1, 3, 2, 4, 5, 6, 7};
const uint8_t kStyleKind = 2;
const uint8_t kStyleLinkType = 2;
const int kControllerBytes = 8;
const int kControllerValue = 28;
const int kControllerByte = 32;

template <size_t N>
bool AnySound(const std::array<SLegacyTrack, N>& tracks)
{
    for (const SLegacyTrack& t : tracks)
        if (t.Sound() == kExtraParamsSound) return true;
    return false;
}

// The extra parameter record from the legacy controller records: the words
// from record 4, the bytes, value and byte from record 4 (style tracks) or
// 4 + part index (QSP parts). No file fills a controller record, so every
// one holds its default and the sources give the same bytes. Byte 22 goes
// through the step table.
void ConvertExtra(SExtraParams& extra)
{
    const uint8_t* words = LegacyControllerDefault();
    const uint8_t* bytes = LegacyControllerDefault();
    for (int w = 0; w < 9; ++w)
        extra.words[w] = static_cast<uint16_t>(words[2 * w] | words[2 * w + 1] << 8);
    std::memcpy(extra.bytes, bytes + 18, kControllerBytes);
    extra.value = GetLE32(bytes + kControllerValue);
    extra.byte = bytes[kControllerByte];
    extra.bytes[kStepByte] = LegacyStepValue(extra.bytes[kStepByte]);
}

void ConvertPad(SPadRecord& pad, const SLegacyParam& param)
{
    pad.ref = {param.bytes[7], param.bytes[8], param.bytes[9]};
    std::memcpy(pad.bytes, param.bytes + 3, 4);
}

void SetSlot(SEffectSlot& slot, int32_t routing, uint8_t masterSlotA, uint8_t masterSlotB,
             const SLegacyEffect& fx)
{
    slot.routing = routing;
    slot.group = 0;
    slot.on = true;
    slot.slotA = 255;
    slot.insertSlot = 0;
    slot.masterSlotA = masterSlotA;
    slot.masterSlotB = masterSlotB;
    slot.type = fx.type;
    slot.params = fx.block;
}

void ConvertRecord16(SRecord16& r, const SLegacyPart& part, const SLegacyPartName& name,
                     bool keepSix)
{
    const int32_t kDropped = 6;
    r.a = part.lead[0];
    r.b = part.lead[1];
    r.flag = name.value2 != 0 ? 1 : 0;
    r.d = name.byte3;
    r.value = !keepSix && name.value4 == kDropped ? 0 : static_cast<uint32_t>(name.value4);
    r.flag2 = name.value1 != 0 ? 1 : 0;
}

void ConvertRecord20(SByteRecord<5>& r, const SLegacyPartName& name, uint8_t first)
{
    r.bytes[0] = first;
    r.bytes[1] = name.bytes4[0];
    r.bytes[2] = name.bytes4[1];
    r.bytes[3] = name.bytes4[2];
    r.bytes[4] = static_cast<uint8_t>(name.bytes4[3] + (name.bytes4[3] > 3 ? 2 : 0));
}

int (*g_groupOffset)(const char*) = nullptr;

int GroupOffset(const char* group)
{
    if (g_groupOffset != nullptr) return g_groupOffset(group);
    if (!CRMApi::HasInstance()) return -1;
    CRMApiImplWin32* rm = CRMApi::GetInstance();
    const int index = rm->FindAreaIndexByName(kStyleKind, group);
    if (index < 0 || index == rm->GetInvalidIndex()) return -1;
    return rm->GetAreaBankOffset(kStyleKind, static_cast<unsigned>(index));
}

// The item's bytes as a chunk whose children can be opened (a stored item
// may carry the leaf flag in its header).
struct SItemView {
    explicit SItemView(const CChunkOrphan& chunk)
        : view(
              SChunkHdr(chunk.GetHeader().GetId() & ~(static_cast<uint32_t>(CHUNK_FLAG_LEAF) << 24),
                        chunk.GetDataSize()),
              chunk.GetBuffer(), false)
    {}
    CChunkOrphan view;
};

// A working object of the generation read from the item by its legacy
// reader; null when the item has no readable chunk or the reader fails. A
// working object is large: it lives on the heap rather than the stack.
template <class Performance, class Reader>
std::unique_ptr<Performance> ReadWorkingObject(const Ordivo::ChunkedFileReaderItem& item,
                                               Reader read)
{
    const CChunkOrphan* chunk = ReadableItemChunk(item);
    if (chunk == nullptr) return nullptr;
    SItemView view(*chunk);
    auto performance = std::make_unique<Performance>();
    if (!read(&view.view, ItemKey(item), *performance)) return nullptr;
    return performance;
}

// The style part from the legacy common record and the working object's
// triples: a file fills the first ten, the others stay 0 (triple 10 of the
// Q7M3C image among them).
template <int Triples>
void ConvertStylePart(SPerfStylePart& part, const TPerformance<Triples>& p)
{
    static_assert(sizeof p.triples <= sizeof part.triples, "the image holds every triple");
    const SLegacyCommon& c = p.common;
    part.styleBank = c.styleBank;
    part.stylePosition = c.stylePosition;
    part.byte2 = c.byte2;
    part.tempo = c.tempo;
    std::memcpy(part.bytes8, c.bytes8, 8);
    std::memcpy(part.groupA, c.groupA, 8);
    std::memcpy(part.groupB, c.groupB, 8);
    std::memcpy(part.triples, p.triples, sizeof p.triples);
}

// What every image's common section takes from the legacy global block:
// the transposes, effect slots 0 and 1, the style tracks with their mix
// records and the extra record.
template <class Section, int Triples>
void ConvertGlobal(Section& s, const TPerformance<Triples>& p)
{
    const SLegacyGlobal& g = p.global;
    s.transpose = {g.transpose, g.transpose};
    SetSlot(s.slots[0], 0, g.byte, 0, g.fxA);
    SetSlot(s.slots[1], 2, g.byte, static_cast<uint8_t>(g.word), g.fxB);
    for (int i = 0; i < kStyleTracks; ++i)
        ConvertLegacyTrack(s.tracks[i], g.tracks[i], p.padMixes[i], 0);
    if (AnySound(g.tracks)) ConvertExtra(s.extra);
}

// A QSP part of any image from a legacy part block and its part-name
// record. q7m1c: record 16 keeps a value of 6, and record 20 starts with
// the name record's fifth value as a flag.
template <class Block>
void ConvertPart(Block& block, const SLegacyPart& part, const SLegacyPartName& name, bool q7m1c)
{
    std::memcpy(block.header.name, name.name, sizeof block.header.name);
    ConvertRecord16(block.record16, part, name, q7m1c);
    block.record17.bytes[1] = part.lead[3];
    block.record18.bytes[0] = part.header[0];
    std::memcpy(block.record18.bytes + 2, part.header + 2, 10);
    std::memcpy(block.record19.bytes, part.twoBytes, 2);
    std::memcpy(block.record19.bytes + 2, part.bytes12, 12);
    SetSlot(block.slots[0], 1, part.byte, 0, part.fxA);
    SetSlot(block.slots[1], 6, part.byte, static_cast<uint8_t>(part.word), part.fxB);
    ConvertRecord20(block.record20, name, q7m1c ? (name.value5 != 0 ? 1 : 0) : 0);
    for (int j = 0; j < kPads; ++j) ConvertPad(block.pads[j], part.params[j]);
    for (int j = 0; j < 4; ++j) block.record21[j] = name.params[j].Value();
    for (int j = 0; j < kKeyboardTracks; ++j)
        ConvertLegacyTrack(block.tracks[j], part.tracks[j], name.mixes[j], 1);
    if (AnySound(part.tracks)) ConvertExtra(block.extra);
}

}  // namespace

uint8_t LegacyStepValue(uint8_t legacy)
{
    // The table has nine entries: a larger legacy value takes the last.
    return kStepTable[std::min<uint8_t>(legacy, 8)];
}

int LegacyLayoutClass(const ReadList& list, uint8_t itemRelease)
{
    auto skipped = [](const SReadListEntry& e) { return e.id0 == 4 || e.id0 == 1; };
    const bool anySkipped = std::any_of(list.begin(), list.end(), skipped);
    switch (list.size()) {
    case 1: return 1;
    case 2:
        if (anySkipped) return 2;
        return itemRelease == 2 ? 3 : itemRelease == 3 ? 5 : 0;
    case 3:
        if (!anySkipped) return 7;
        return itemRelease == 2 ? 4 : itemRelease == 3 ? 6 : 0;
    default: return 8;
    }
}

void ConvertLegacyTrack(STrackParams& t, const SLegacyTrack& legacy, const SLegacyMix& mix,
                        uint8_t keyboardFlag)
{
    const uint8_t* b = legacy.bytes;
    t.mode = GetBE32(b);
    std::memcpy(t.limits, b + 4, 4);
    t.sound = GetBE32(b + 8);
    t.volume = b[12];
    t.b17 = static_cast<int8_t>(b[13]);
    t.b18 = b[14];
    t.b19 = static_cast<int8_t>(b[15]);
    std::memcpy(t.group, b + 16, 10);
    t.group[STrackParams::kKeyboardFlag] = keyboardFlag;
    std::memcpy(t.group + 11, b + 27, 5);
    t.word36 = GetBE32(b + 32) | kModeBitsSet;
    t.b40 = b[36];
    t.flag41 = mix.bytes[12];
    std::memcpy(t.s42, mix.bytes + 13, 4);
    t.tail[0] = mix.bytes[17];
    for (int k = 0; k < 8; ++k) t.sends[kSendOrder[k]][0] = mix.bytes[4 + k];
}

void ConvertLegacyGlobalBlock(SOldCommon& section, const Q7M2C::V1_00::CPerformance& p)
{
    ConvertGlobal(section, p);
    for (int i = 0; i < kPads; ++i) ConvertPad(section.pads[i], p.padParams[i]);
}

void ConvertLegacyPart(SOldPart& block, const Q7M2C::V1_00::CPerformance& p, int i, bool q7m1c)
{
    if (i < 0 || i >= kLegacyParts) return;
    ConvertPart(block, p.parts[i], p.partNames[i], q7m1c);
}

template <class Data>
std::unique_ptr<CPerfImageOld<Data>>
ConvertLegacyPerfToOldImage(const Ordivo::ChunkedFileReaderItem& item,
                            Ordivo::CProductVersion* productVersion)
{
    const bool q7m1c = SOldGeneration<Data>::kGeneration == 1;
    auto read = [&](CChunk* c, const SPerfKey& key, Q7M2C::V1_00::CPerformance& p) {
        return q7m1c ? Q7M1C::V1_11::ReadLegacyPerfQ7M1C(c, key, p)
                     : Q7M2C::V1_00::ReadLegacyPerfQ7M2C(c, key, p);
    };
    auto performance = ReadWorkingObject<Q7M2C::V1_00::CPerformance>(item, read);
    if (!performance) return nullptr;
    auto image = std::make_unique<CPerfImageOld<Data>>();
    Data& d = image->data;
    ConvertStylePart(d.stylePart, *performance);
    ConvertLegacyGlobalBlock(d.commonSection, *performance);
    for (int i = 0; i < kLegacyParts; ++i)
        if (performance->partRead[i]) ConvertLegacyPart(d.qspBlocks[i], *performance, i, q7m1c);
    ConvertStyleBankFromFile(productVersion, d.stylePart);
    return image;
}

template std::unique_ptr<CPerfImageQ7M2C>
ConvertLegacyPerfToOldImage<Q7M2C::V1_00::SPerfDataQ7M2C>(const Ordivo::ChunkedFileReaderItem&,
                                                          Ordivo::CProductVersion*);
template std::unique_ptr<CPerfImageQ7M1C>
ConvertLegacyPerfToOldImage<Q7M1C::V1_11::SPerfDataQ7M1C>(const Ordivo::ChunkedFileReaderItem&,
                                                          Ordivo::CProductVersion*);

namespace {

// The storage every entry point returns: over the converted image, or null
// when the conversion failed.
std::unique_ptr<Ordivo::SingleStylePerfStorage>
LegacyStorage(const Ordivo::ChunkedFileReaderItem& item,
              std::unique_ptr<Ordivo::IPerformanceImage> image)
{
    if (!image) return nullptr;
    return std::make_unique<Ordivo::SingleStylePerfStorage>(item, std::move(image));
}

}  // namespace

void SetLegacyGroupOffsetForTest(int (*offset)(const char*)) { g_groupOffset = offset; }

}  // namespace Perf

namespace Q7M3C {
namespace V1_00 {

namespace {

const uint8_t kTrackByteMoved = 24;
const uint8_t kMovedTo = 64;

void PartFromLegacy(SPerfPart& block, const CPerformance& p, int i)
{
    // The part starts at version 0 and is upgraded like a version-0 part
    // read from a file.
    block.version = 0;
    Perf::ConvertPart(block, p.parts[i], p.partNames[i + 1], false);
    UpgradePartQ7M3C(block, GetQ7M3CSettings().qspPart.version);
}

void NameBlocks(SPerfDataQ7M3C& d)
{
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Piano %d", i + 1);
        std::memset(d.qspBlocks[i].header.name, 0, sizeof d.qspBlocks[i].header.name);
        std::memcpy(d.qspBlocks[i].header.name, name, std::strlen(name));
    }
}

void PointLink(SPerfDataQ7M3C& d)
{
    const uint8_t key[3] = {Perf::kStyleLinkType, d.stylePart.styleBank, d.stylePart.stylePosition};
    (void)d.styleLink.SetFromKey(key);  // the link holds the key even when no path is found for it
}

}  // namespace

std::unique_ptr<CPerfImageQ7M3C>
ConvertLegacyPerfToQ7M3CImage(const Ordivo::ChunkedFileReaderItem& item,
                              Ordivo::CProductVersion* productVersion)
{
    using namespace Perf;
    SetQ7M3CDecoderStatics(productVersion != nullptr ? productVersion->GetPerformanceGeneration()
                                                     : 3);
    ReadList list;
    auto read = [&](CChunk* c, const SPerfKey& key, CPerformance& p) {
        return ReadLegacyPerfQ7M3C(c, key, p, list);
    };
    auto performance = ReadWorkingObject<CPerformance>(item, read);
    if (!performance) return nullptr;
    CPerformance& p = *performance;
    const int layout = LegacyLayoutClass(list, item.GetChunk()->GetHeader().id[2]);
    auto image = std::make_unique<CPerfImageQ7M3C>();
    SPerfDataQ7M3C& d = image->data;
    const uint8_t current = GetQ7M3CSettings().commonBody.version;

    if (layout == 1 || layout == 2) {
        for (int i = 0; i < 8; ++i) {
            SLegacyTrack& t = p.global.tracks[i];
            if (t.bytes[kTrackByteMoved] != 0) continue;
            std::memcpy(p.padMixes[i].bytes + 4, t.bytes + 16, 8);
            std::memset(t.bytes + 16, kMovedTo, 8);
        }
    }
    ConvertStylePart(d.stylePart, p);
    SPStyleData& s = d.commonSection;
    s.version = 0;
    ConvertGlobal(s, p);

    const uint8_t kind = item.header.key.kind;
    if (kind == kKindStylePerf) {
        for (int i = 0; i < kLegacyParts; ++i)
            if (p.partRead[i]) PartFromLegacy(d.qspBlocks[i], p, i);
    } else if (kind == kKindSinglePerf && p.partRead[0]) {
        PartFromLegacy(d.qspBlocks[4], p, 0);
    }

    if (layout == 1 || layout == 2) {
        NameBlocks(d);
        d.stylePart.styleBank = item.header.key.bank;
        d.stylePart.stylePosition = item.header.key.position;
        PointLink(d);
    } else if (layout >= 3 && layout <= 6) {
        if (layout <= 4) {
            std::memcpy(d.stylePart.triples[11], p.styleElement + 1, 3);
            std::memcpy(d.stylePart.triples[12], p.styleElement + 4, 3);
        }
        const int bank = d.stylePart.styleBank;
        const char* group = bank >= 17 && bank <= 19   ? "User"
                            : bank >= 20 && bank <= 29 ? "Custom"
                                                       : nullptr;
        if (group != nullptr) {
            // Without such a group the bank stays as it is.
            const int offset = GroupOffset(group);
            if (offset != -1) d.stylePart.styleBank = static_cast<uint8_t>(bank + offset);
        }
        PointLink(d);
        s.version = current;
        s.masters.assign(kDefaultMastersOfCommon, CMasterFX());
        s.masters[0] = s.slots[0].ToMaster();
        s.masters[1] = s.slots[1].ToMaster();
        if (s.slots[2].on) s.masters[2] = s.slots[2].ToMaster();
        for (int i = 0; i < 4; ++i) {
            SPerfPart& part = d.qspBlocks[i];
            part.masters.assign(kDefaultMastersPerPart, CMasterFX());
            UpgradePartQ7M3C(part, GetQ7M3CSettings().qspPart.version);
        }
    }
    return image;
}

std::unique_ptr<Ordivo::SingleStylePerfStorage>
ConvertLegacyPerfToQ7M3C(const Ordivo::ChunkedFileReaderItem& item,
                         Ordivo::CProductVersion* productVersion)
{
    return Perf::LegacyStorage(item, ConvertLegacyPerfToQ7M3CImage(item, productVersion));
}

}  // namespace V1_00
}  // namespace Q7M3C

namespace Q7M2C {
namespace V1_00 {
std::unique_ptr<Perf::CPerfImageQ7M2C>
ConvertLegacyPerfToQ7M2CImage(const Ordivo::ChunkedFileReaderItem& item,
                              Ordivo::CProductVersion* productVersion)
{
    return Perf::ConvertLegacyPerfToOldImage<SPerfDataQ7M2C>(item, productVersion);
}
std::unique_ptr<Ordivo::SingleStylePerfStorage>
ConvertLegacyPerfToQ7M2C(const Ordivo::ChunkedFileReaderItem& item,
                         Ordivo::CProductVersion* productVersion)
{
    return Perf::LegacyStorage(item, ConvertLegacyPerfToQ7M2CImage(item, productVersion));
}
}  // namespace V1_00
}  // namespace Q7M2C

namespace Q7M1C {
namespace V1_11 {
std::unique_ptr<Perf::CPerfImageQ7M1C>
ConvertLegacyPerfToQ7M1CImage(const Ordivo::ChunkedFileReaderItem& item,
                              Ordivo::CProductVersion* productVersion)
{
    return Perf::ConvertLegacyPerfToOldImage<SPerfDataQ7M1C>(item, productVersion);
}
std::unique_ptr<Ordivo::SingleStylePerfStorage>
ConvertLegacyPerfToQ7M1C(const Ordivo::ChunkedFileReaderItem& item,
                         Ordivo::CProductVersion* productVersion)
{
    return Perf::LegacyStorage(item, ConvertLegacyPerfToQ7M1CImage(item, productVersion));
}
}  // namespace V1_11
}  // namespace Q7M1C
}  // namespace Lumora
