#include "performance/PerfDataQ7M3C.h"

#include <cstdio>
#include <cstring>

namespace Lumora {
namespace Q7M3C {
namespace V1_00 {

namespace {

struct SRouting {
    int32_t routing;
    int32_t group;
};

const SRouting kCommonRouting[6] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {3, 1}};
const uint8_t kCommonSlotA[3] = {4, 5, 7};  // slots 3-5
const SRouting kPartRouting[4] = {{1, 0}, {6, 0}, {7, 0}, {7, 1}};
const SRouting kTrackSetRouting[3] = {{0, 0}, {2, 0}, {3, 0}};
const uint16_t kTrackSetTypes[3] = {70, 189, 65};
const uint8_t kRecord18Default[12] = {0x00, 0xDE, 0x00, 0xFE, 0x04, 0x02,
                                      0x00, 0x02, 0,    0,    0x02, 0x00};

// Default QSP part: effects without blocks, four keyboard voices.
const uint16_t kPartSlot0Type = 0x8047;
const uint16_t kPartSlot1Type = 0x801A;
const uint32_t kPartModes[4] = {0x304, 0x300, 0x304, 0x304};
const uint32_t kPartSounds[4] = {0x79050030, 0x79030000, 0x790A0004, 0x79020032};
const int8_t kPartOctave[4] = {12, -12, -12, -12};
const uint32_t kPartWord36 = 0x4107;
const uint8_t kDefaultSendLevel = 40;

// Default style data per style track.
const uint8_t kStyleRescaleSwitch[kStyleTracks] = {0, 0, 1, 1, 1, 1, 1, 1};
const uint8_t kStyleVolume = 100;
const int kTrackWithoutFirstSend = 2;
const uint16_t kStyleSlot0Type = 70;
const uint16_t kStyleSlot1Type = 26;
// Pad record bytes set by the default style data (after the reference).
const int kPadLevelByte = 2;
const uint8_t kPadLevel = 40;

// Scratch part: record 16's value and the mode bit of keyboard tracks 0, 2, 3.
const uint32_t kScratchValue = 6;
const uint32_t kScratchModeBit = 4;
const uint8_t kTrackSetInsertOffset = 9;

void SetSlotEffect(SEffectSlot& slot, uint16_t type)
{
    CFX fx;
    SetDefaultEffect(fx, type);
    slot.type = fx.type;
    slot.params = fx.params;
}

}  // namespace

RErUzi::CPStyle::SPStyleData::SPStyleData() : masters(kDefaultMastersOfCommon)
{
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].routing = kCommonRouting[i].routing;
        slots[i].group = kCommonRouting[i].group;
        if (i < 3)
            slots[i].on = true;
        else
            slots[i].slotA = kCommonSlotA[i - 3];
    }
    for (STrackParams& t : tracks) t.group[STrackParams::kKeyboardFlag] = 0;
}

SPerfPart::SPerfPart() : masters(kDefaultMastersPerPart)
{
    std::memcpy(record18.bytes, kRecord18Default, sizeof kRecord18Default);
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].routing = kPartRouting[i].routing;
        slots[i].group = kPartRouting[i].group;
        slots[i].on = i < 3;
    }
    slots[3].slotA = 1;
    for (RErUzi::STrackParams& t : tracks) t.group[RErUzi::STrackParams::kKeyboardFlag] = 1;
}

SPerfTrackSet::SPerfTrackSet(uint8_t base)
    : mastersFirst(kDefaultMastersOfCommon), mastersSecond(kDefaultMastersPerPart), trackBase(base)
{
    for (size_t i = 0; i < 3; ++i) {
        slots[i].routing = kTrackSetRouting[i].routing;
        slots[i].group = kTrackSetRouting[i].group;
        slots[i].on = true;
        SetSlotEffect(slots[i], kTrackSetTypes[i]);
    }
    for (RErUzi::STrackParams& t : tracks) {
        t.Level1() = kDefaultSendLevel;
        t.Level2() = 0;
        t.Level3() = 0;
        for (CInsertFX& fx : t.inserts)
            fx.slotA = static_cast<uint8_t>(base + kTrackSetInsertOffset);
    }
}

SPerfDataQ7M3C::SPerfDataQ7M3C()
{
    for (int i = 0; i < kQSPBlocks; ++i) qspBlocks[i].header.index = static_cast<uint32_t>(i);
    qspScratch.record16.value = kScratchValue;
    for (int t : {0, 2, 3}) qspScratch.tracks[t].mode |= kScratchModeBit;
}

namespace {

SPerfPart DefaultPart()
{
    SPerfPart part;
    part.slots[0].type = kPartSlot0Type;
    part.slots[1].type = kPartSlot1Type;
    part.masters.assign({part.slots[0].ToMaster(), part.slots[1].ToMaster()});
    for (int t = 0; t < kKeyboardTracks; ++t) {
        RErUzi::STrackParams& track = part.tracks[t];
        track.mode = kPartModes[t];
        track.sound = kPartSounds[t];
        track.b19 = kPartOctave[t];
        track.word36 = kPartWord36;
        track.Level1() = kDefaultSendLevel;
        track.Level3() = 0;
    }
    return part;
}

void NamePart(SPerfPart& part, int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "Piano %d", index + 1);
    std::memset(part.header.name, 0, sizeof part.header.name);
    std::memcpy(part.header.name, name, std::strlen(name) + 1);
}

}  // namespace

void ResetPerfQ7M3C(SPerfDataQ7M3C& data, int index)
{
    const int kAll = 255;
    const SPerfPart part = DefaultPart();
    for (int i = 0; i < 4; ++i) {
        if (index != kAll && index != i) continue;
        data.qspBlocks[i] = part;
        data.qspBlocks[i].header.index = static_cast<uint32_t>(i);
        NamePart(data.qspBlocks[i], i);
    }
}

void SetDefaultStyleDataQ7M3C(SPerfDataQ7M3C& data)
{
    using RErUzi::STrackParams;
    SPStyleData d;
    for (int t = 0; t < kStyleTracks; ++t) {
        STrackParams& track = d.tracks[t];
        track.group[STrackParams::kRescaleSwitch] = kStyleRescaleSwitch[t];
        track.volume = kStyleVolume;
        track.Level1() = t == kTrackWithoutFirstSend ? 0 : kDefaultSendLevel;
        track.Level2() = 0;
        track.Level3() = 0;
    }
    SetSlotEffect(d.slots[0], kStyleSlot0Type);
    SetSlotEffect(d.slots[1], kStyleSlot1Type);
    d.slots[2].on = false;
    d.masters.assign({d.slots[0].ToMaster(), d.slots[1].ToMaster(), d.slots[2].ToMaster()});
    for (SPadRecord& pad : d.pads) {
        pad.bytes[kPadLevelByte] = kPadLevel;
        pad.bytes[kPadLevelByte + 1] = 0;
        pad.bytes[kPadLevelByte + 2] = 0;
    }
    data.commonSection = d;
}

void CopyPerfQ7M3C(SPerfDataQ7M3C& to, const SPerfDataQ7M3C& from)
{
    if (&to == &from) return;
    to.globals = from.globals;
    to.stylePart = from.stylePart;
    to.styleLink = from.styleLink;
    to.commonSection = from.commonSection;
    to.qspBlocks = from.qspBlocks;
    to.originKeys = from.originKeys;
}

void ReleasePerfQ7M3C(SPerfDataQ7M3C& data)
{
    auto releaseTracks = [](auto& tracks) {
        for (auto& t : tracks) InsertFXList().swap(t.inserts);
    };
    auto releaseSet = [&](SPerfTrackSet& set) {
        releaseTracks(set.tracks);
        MasterFXList().swap(set.mastersFirst);
        MasterFXList().swap(set.mastersSecond);
    };
    releaseSet(data.trackSetCopyB);
    releaseSet(data.trackSetCopyA);
    releaseTracks(data.qspScratch.tracks);
    MasterFXList().swap(data.qspScratch.masters);
    releaseSet(data.trackSetB);
    releaseSet(data.trackSetSpare);
    releaseSet(data.trackSetA);
    for (SPerfPart& part : data.qspBlocks) {
        releaseTracks(part.tracks);
        MasterFXList().swap(part.masters);
    }
    releaseTracks(data.commonSection.tracks);
    MasterFXList().swap(data.commonSection.masters);
    data.commonSection.chunk31.clear();
    data.styleLink.Clear();
}

size_t QSPNameLength(const SPerfPart& part)
{
    const void* end = std::memchr(part.header.name, 0, sizeof part.header.name);
    return end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - part.header.name)
               : sizeof part.header.name;
}

}  // namespace V1_00
}  // namespace Q7M3C
}  // namespace Lumora
