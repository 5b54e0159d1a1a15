#include "performance/Q7M3CChunk.h"

#include <algorithm>
#include <functional>

#include "performance/EventTextChunk.h"
#include "performance/PerfChunkIO.h"
#include "performance/PerfFields.h"
#include "performance/Q7M3CSettings.h"
#include "platform/Chunk.h"
#include "platform/RMApi.h"

namespace Lumora {
namespace Q7M3C {
namespace V1_00 {

using namespace Lumora::Perf;
using RErUzi::STrackParams;

namespace {

// Chunk id bytes of the tree.
enum : uint8_t {
    kIdItemChild = 0,
    kIdCommon = 2,
    kIdQSPBlock = 3,
    kIdStylePart = 4,
    kIdCommonBody = 5,
    kIdTranspose = 6,
    kIdEffectSlot = 7,
    kIdPad = 8,
    kIdTrack = 9,
    kIdQSPPart = 10,
    kIdPartHeader = 15,
    kIdRecord16 = 16,
    kIdRecord17 = 17,
    kIdRecord18 = 18,
    kIdRecord19 = 19,
    kIdRecord20 = 20,
    kIdRecord21 = 21,
    kIdTrackSet = 22,
    kIdTrackSetBody = 23,
    kIdExtra = 24,
    kIdSwitch = 26,
    kIdVPPreset = 27,
    kIdGlobals = 28,
    kIdOpaque = 31,
    kIdStylePartFull = 32,
};

const uint8_t kKindStylePerf = 7;
const uint8_t kKindSinglePerf = 1;
const uint8_t kNoKind = 255;
const int kSingleBlock = 4;
const uint32_t kStylePartLead = 15;
const uint8_t kTempoByteMax = 250;
const uint8_t kStyleLinkType = 2;
const uint8_t kStyleKind = 2;
const uint8_t kNone = 255;
const uint8_t kTrackSetVersion = 0;
const uint16_t kTrackSetFilled = 257;
const uint8_t kInsertSlotByte = 4;
const int kFirstStyleTrackNumber = 4;
const int kLastStyleTrackNumber = 11;
const uint8_t kRecord21Release = 1;

int DefaultStyleBankMapper(int fileBank)
{
    if (!CRMApi::HasInstance()) return -1;
    return CRMApi::GetInstance()->MapCommonBank(kStyleKind, fileBank);
}

int (*g_styleBankMapper)(int) = DefaultStyleBankMapper;

// The style link inside a leaf's data, read through the link's own reader.
bool ReadLink(CBoundedReader& in, CResourceLink& link)
{
    const size_t remaining = in.Remaining();
    CChunkOrphan view(SChunkHdr(ChunkId(0, 0, 0, kLeaf), static_cast<uint32_t>(remaining)),
                      in.Current(), false);
    if (!link.Read(view)) return false;
    return in.Skip(remaining - view.GetRemaining());
}

// Bank and position from the link's key; 255 and 0 when it has none.
void StyleFromLink(SPerfDataQ7M3C& data, SPerfStylePart& part)
{
    uint8_t key[3] = {kNone, kNone, kNone};
    if (data.styleLink.GetKey(key)) {
        part.styleBank = key[1];
        part.stylePosition = key[2];
    } else {
        part.styleBank = kNone;
        part.stylePosition = 0;
    }
}

struct SReader {
    SPerfKey key;
    SPerfDataQ7M3C& data;
    const SQ7M3CSettings& settings;
    bool newer = false;

    bool StylePart(CChunk& chunk)
    {
        const uint8_t v = Version(chunk);
        const uint8_t r = Release(chunk);
        const bool old = v <= 1 && r <= 1;
        if (!old && !(v == 2 && r == 0)) return false;
        SLeaf leaf;
        if (!leaf.Load(chunk)) return false;
        CBoundedReader& in = leaf.in;
        SPerfStylePart part = data.stylePart;
        (void)in.U32BE();
        if (old && r == 0) {
            part.styleBank = in.U8();
            part.stylePosition = in.U8();
        } else if (old) {
            const int bank = g_styleBankMapper(in.U8());
            part.styleBank = bank < 0 || bank > 255 ? kNone : static_cast<uint8_t>(bank);
            part.stylePosition = in.U8();
            if (key.kind == kKindStylePerf) {
                const uint8_t link[3] = {kStyleLinkType, part.styleBank, part.stylePosition};
                (void)data.styleLink.SetFromKey(link);
            }
        } else {
            if (!ReadLink(in, data.styleLink)) return false;
            StyleFromLink(data, part);
        }
        part.byte2 = in.U8();
        part.tempo = in.U8();
        CFieldReader fields(in);
        part.TailFields(fields);
        if (!in.Ok()) return false;
        ApplyTripleRule(part);
        data.stylePart = part;
        return true;
    }

    bool StylePartFull(CChunk& chunk)
    {
        if (!IdIs(chunk, kIdStylePartFull, 0, 0)) return false;
        SLeaf leaf;
        if (!leaf.Load(chunk)) return false;
        CBoundedReader& in = leaf.in;
        SPerfStylePart part = data.stylePart;
        (void)in.U32BE();
        if (!ReadLink(in, data.styleLink)) return false;
        StyleFromLink(data, part);
        part.byte2 = in.U8();
        part.tempo = in.U16BE();
        CFieldReader fields(in);
        part.TailFields(fields);
        if (!in.Ok()) return false;
        ApplyTripleRule(part);
        data.stylePart = part;
        return true;
    }

    bool OpaqueChunk(CChunk& chunk, SPStyleData& d)
    {
        ByteVector copy;
        if (!ReadRawData(chunk, copy)) return false;
        // An installed event-text target also gets the events; the copy is
        // kept either way so that the chunk is written back.
        if (IsEventTextTargetInstalled()) {
            CChunkOrphan view(SChunkHdr(chunk.GetId(), static_cast<uint32_t>(copy.size())),
                              copy.data(), false);
            (void)ReadEventTextChunk(view);
        }
        d.chunk31.push_back(std::move(copy));
        return true;
    }

    bool CommonBody(CChunk& body)
    {
        SPStyleData& d = data.commonSection;
        const uint8_t current = settings.commonBody.version;
        if (Version(body) > current) {
            newer = true;
            return false;
        }
        if (Release(body) != 0) return false;
        d.version = Version(body);
        const bool ok = ForEachChild(body, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdTranspose:
                return IdIs(c, kIdTranspose, 0, 0) && ReadWhole(c, d.transpose);
            case kIdEffectSlot:
                return IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, d.slots);
            case kIdPad: return ReadIndexed(c, d.pads);
            case kIdTrack: return ReadTrack(c, d.tracks, 0);
            case kIdExtra: return IdIs(c, kIdExtra, 0, 0) && ReadWhole(c, d.extra);
            case kMasterFXEntryId:
                d.version = current;
                return ReadMasterEntry(c, d.masters);
            case kInsertFXEntryId: return ReadInsertEntry(c, d.tracks, kStyleTracks);
            case kIdOpaque: return OpaqueChunk(c, d);
            default: return true;
            }
        });
        if (ok && d.version < current) UpgradeCommon(d, current);
        return ok;
    }

    bool QSPPart(CChunk& body, SPerfPart& part)
    {
        const uint8_t current = settings.qspPart.version;
        if (Version(body) > current) {
            newer = true;
            return false;
        }
        if (Release(body) != 0) return false;
        part.version = Version(body);
        const bool ok = ForEachChild(body, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdEffectSlot:
                return IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, part.slots);
            case kIdPad: return ReadIndexed(c, part.pads);
            case kIdTrack: return ReadTrack(c, part.tracks, 1);
            case kIdPartHeader: return ReadWhole(c, part.header);
            case kIdRecord16: return ReadWhole(c, part.record16);
            case kIdRecord17: return IdIs(c, kIdRecord17, 0, 0) && ReadWhole(c, part.record17);
            case kIdRecord18: return IdIs(c, kIdRecord18, 0, 0) && ReadWhole(c, part.record18);
            case kIdRecord19: return ReadWhole(c, part.record19);
            case kIdRecord20: return IdIs(c, kIdRecord20, 0, 0) && ReadWhole(c, part.record20);
            case kIdRecord21: {
                if (Version(c) != 0 || Release(c) > kRecord21Release) return false;
                SLeaf leaf;
                if (!leaf.Load(c)) return false;
                const uint32_t index = leaf.in.U32BE();
                const uint32_t value = leaf.in.U32BE();
                if (!leaf.in.Ok()) return false;
                if (index < part.record21.size()) part.record21[index] = value;
                return true;
            }
            case kIdExtra: return IdIs(c, kIdExtra, 0, 0) && ReadWhole(c, part.extra);
            case kMasterFXEntryId:
                part.version = current;
                return ReadMasterEntry(c, part.masters);
            default: return true;
            }
        });
        if (ok && part.version < current) UpgradePart(part, current);
        return ok;
    }

    bool QSPBlock(CChunk& chunk)
    {
        if (!IdIs(chunk, kIdQSPBlock, 0, 0)) return false;
        // The image's scratch part gives the values a body leaves out.
        SPerfPart scratch = data.qspScratch;
        scratch.header.index = kNone;
        const bool ok = ForEachChild(chunk, [&](CChunk& c) {
            return Id0(c) != kIdQSPPart || QSPPart(c, scratch);
        });
        if (!ok) return false;
        const uint32_t index = scratch.header.index;
        if (index < static_cast<uint32_t>(kQSPBlocks)) {
            data.qspBlocks[index] = std::move(scratch);
            if (key.kind != kNoKind) data.originKeys[index + 1] = key;
        }
        return true;
    }

    bool TrackSetBody(CChunk& chunk, SPerfTrackSet& set)
    {
        if (Version(chunk) > 1 || Release(chunk) != 0) return false;
        set.version = Version(chunk);
        return ForEachChild(chunk, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdEffectSlot:
                return IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, set.slots);
            case kIdTrack: {
                // Only the sound, the first send's six bytes after its first
                // and the insert list are taken over.
                std::array<STrackParams, 16> read = set.tracks;
                if (!ReadTrack(c, read, 0)) return false;
                for (size_t t = 0; t < read.size(); ++t) {
                    set.tracks[t].sound = read[t].sound;
                    std::copy(read[t].sends[0] + 1, read[t].sends[0] + 7, set.tracks[t].sends[0] + 1);
                    set.tracks[t].inserts = read[t].inserts;
                }
                return true;
            }
            case kMasterFXEntryId:
                set.version = settings.trackSet.version;
                return ReadMasterEntry(c, set.mastersFirst);
            case kInsertFXEntryId: return ReadInsertEntry(c, set.tracks, kStyleTracks);
            default: return true;
            }
        });
    }

    bool TrackSet(CChunk& chunk)
    {
        if (Version(chunk) != kTrackSetVersion) return false;
        const bool second = key.position != 0;
        SPerfTrackSet set = second ? data.trackSetB : data.trackSetA;
        const bool ok = ForEachChild(chunk, [&](CChunk& c) {
            return Id0(c) != kIdTrackSetBody || TrackSetBody(c, set);
        });
        if (!ok) return false;
        if (second) {
            data.trackSetB = set;
            data.trackSetCopyB = set;
            if (key.position == 1) data.trackSetCopyFlagB = kTrackSetFilled;
        } else {
            data.trackSetA = set;
            data.trackSetCopyA = set;
            data.trackSetCopyFlagA = kTrackSetFilled;
        }
        return true;
    }

    bool Globals(CChunk& chunk)
    {
        SPerfGlobals globals = data.globals;
        const bool ok = ForEachChild(chunk, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdVPPreset:
                return IdIs(c, kIdVPPreset, 0, 0) && ReadWhole(c, globals.vpPreset);
            case kIdSwitch: return IdIs(c, kIdSwitch, 0, 0) && ReadWhole(c, globals.switchRecord);
            default: return true;
            }
        });
        if (ok) data.globals = globals;
        return ok;
    }

    bool Common(CChunk& chunk)
    {
        if (!IdIs(chunk, kIdCommon, 0, 0)) return false;
        const bool ok = ForEachChild(chunk, [&](CChunk& c) {
            return Id0(c) != kIdCommonBody || CommonBody(c);
        });
        if (ok && key.kind != kNoKind) data.originKeys[0] = key;
        return ok;
    }

    // -----------------------------------------------------------------------
    // Version-0 upgrades

    static bool ForcedToSecondInsert(uint16_t number)
    {
        return (number >= 154 && number <= 170) || (number >= 185 && number <= 188);
    }

    static void UpgradeCommon(SPStyleData& d, uint8_t current)
    {
        // Insert effects start afresh, numbered by their track and position.
        for (int t = 0; t < kStyleTracks; ++t) {
            InsertFXList& list = d.tracks[t].inserts;
            for (size_t j = 0; j < list.size(); ++j) {
                list[j] = CInsertFX();
                list[j].slotA = static_cast<uint8_t>(kFirstStyleTrackNumber + t);
                list[j].slotB = static_cast<uint8_t>(j);
            }
        }
        std::array<STrackParams, kStyleTracks> before = d.tracks;
        for (STrackParams& t : d.tracks) t.ClearSends();
        // Effect slots 3-5 are routed to tracks: they become insert effects.
        bool receives[kStyleTracks] = {};
        bool taken[kStyleTracks][2] = {};
        for (int s = 3; s < 6; ++s) {
            const SEffectSlot& slot = d.slots[s];
            if (slot.insertTrack < kFirstStyleTrackNumber || slot.insertTrack > kLastStyleTrackNumber)
                continue;
            const int t = slot.insertTrack - kFirstStyleTrackNumber;
            int position = std::clamp(slot.insertSlot - 1, 0, 1);
            const uint16_t number = static_cast<uint16_t>(slot.type & ~kFXTypeNoBlock);
            if (position == 0 && ForcedToSecondInsert(number)) position = 1;
            InsertFXList& list = d.tracks[t].inserts;
            if (static_cast<size_t>(position) >= list.size()) list.resize(position + 1);
            // Of two entries on one position the first that is on stays.
            if (taken[t][position] && (list[position].on || !slot.on)) continue;
            list[position] = slot.ToInsert();
            list[position].slotB = static_cast<uint8_t>(position);
            taken[t][position] = true;
            // The track's own sends are rescaled once, before the first
            // effect it receives sets the amounts of that effect's send from
            // the levels the track had.
            if (!receives[t]) d.tracks[t].RescaleSendsIfUsed();
            receives[t] = true;
            const uint8_t* amounts = before[t].sends[s];
            d.tracks[t].SetSendAmounts(s, amounts[STrackParams::kAmount1],
                                       amounts[STrackParams::kAmount2],
                                       amounts[STrackParams::kAmount3], before[t].Level1(),
                                       before[t].Level2(), before[t].Level3());
        }
        for (int t = 0; t < kStyleTracks; ++t) {
            if (!receives[t]) d.tracks[t].RescaleSends();
            for (CInsertFX& fx : d.tracks[t].inserts) {
                fx.track = kFirstStyleTrackNumber + t;
                fx.slotA = kInsertSlotByte;
            }
        }
        if (d.masters.size() < 3) d.masters.resize(3);
        d.masters[0] = d.slots[0].ToMaster();
        d.masters[1] = d.slots[1].ToMaster();
        if (d.slots[2].on) d.masters[2] = d.slots[2].ToMaster();
        d.version = current;
    }

    static void UpgradePart(SPerfPart& part, uint8_t current)
    {
        for (int t = 0; t < kKeyboardTracks; ++t) {
            InsertFXList& list = part.tracks[t].inserts;
            for (size_t j = 0; j < list.size(); ++j) {
                list[j] = CInsertFX();
                list[j].slotA = static_cast<uint8_t>(t);
                list[j].slotB = static_cast<uint8_t>(j);
            }
        }
        if (part.masters.size() < 2) part.masters.resize(2);
        part.masters[0] = part.slots[0].ToMaster();
        part.masters[1] = part.slots[1].ToMaster();
        const SEffectSlot& slot3 = part.slots[3];
        if (!part.slots[2].on && slot3.on && slot3.slotA != kNone && slot3.slotA < kKeyboardTracks) {
            InsertFXList& list = part.tracks[slot3.slotA].inserts;
            if (list.empty()) list.resize(1);
            list[0] = slot3.ToInsert();
            list[0].track = -1;
        }
        part.version = current;
    }
};

bool AppendLink(ByteVector& out, const CResourceLink& link)
{
    CChunkOrphan buffer(SChunkHdr(ChunkId(0, 0, 0, kLeaf), 0));
    if (!link.Write(buffer) || !buffer.Rewind()) return false;
    const uint8_t* p = buffer.GetBuffer();
    const uint32_t size = buffer.GetDataSize();
    if (size > 0 && p == nullptr) return false;
    out.insert(out.end(), p, p + size);
    return true;
}

bool WriteStyleParts(CChunkBase& parent, const SPerfDataQ7M3C& data, const SChunkVersion& version)
{
    const SPerfStylePart& part = data.stylePart;
    auto body = [&](bool fullTempo, uint8_t partVersion, ByteVector& bytes) {
        CFieldWriter w(bytes);
        w.U32(kStylePartLead);
        if (fullTempo || partVersion >= 2) {
            if (!AppendLink(bytes, data.styleLink)) return false;
        } else {
            w.U8(part.styleBank);
            w.U8(part.stylePosition);
        }
        w.U8(part.byte2);
        if (fullTempo)
            w.U16(part.tempo);
        else
            w.U8(static_cast<uint8_t>(std::min<uint16_t>(part.tempo, kTempoByteMax)));
        const_cast<SPerfStylePart&>(part).TailFields(w);
        return true;
    };
    ByteVector style;
    ByteVector full;
    return body(false, version.version, style) &&
           Leaf(parent, kIdStylePart, version.version, version.release, style) &&
           body(true, 0, full) && Leaf(parent, kIdStylePartFull, 0, 0, full);
}

bool WriteCommon(CChunkBase& parent, const SPStyleData& d, const SQ7M3CSettings& s)
{
    return Container(parent, kIdCommon, 0, [&](CChunk& common) {
        return Container(common, kIdCommonBody, s.commonBody.version, [&](CChunk& body) {
            if (!LeafRecord(body, kIdTranspose, d.transpose)) return false;
            if (!WriteMasters(body, d.masters)) return false;
            if (!WritePads(body, d.pads)) return false;
            if (!WriteTracks(body, d.tracks, s.trackParams)) return false;
            if (NeedsExtra(d.tracks) && !LeafRecord(body, kIdExtra, d.extra)) return false;
            for (size_t t = 0; t < d.tracks.size(); ++t) {
                const InsertFXList& list = d.tracks[t].inserts;
                for (size_t j = 0; j < list.size(); ++j) {
                    SInsertEntry entry{static_cast<uint32_t>(t), static_cast<uint32_t>(j), list[j]};
                    if (!LeafRecord(body, kInsertFXEntryId, entry)) return false;
                }
            }
            for (const ByteVector& copy : d.chunk31)
                if (!WriteChunkData(body, ChunkId(kIdOpaque, 0, 0, kContainer), copy)) return false;
            return true;
        });
    });
}

bool WriteQSPBlock(CChunkBase& parent, const SPerfPart& part, uint32_t index, const SQ7M3CSettings& s)
{
    return Container(parent, kIdQSPBlock, 0, [&](CChunk& block) {
        return Container(block, kIdQSPPart, s.qspPart.version, [&](CChunk& body) {
            SPartHeader header = part.header;
            header.index = index;
            if (!LeafRecord(body, kIdPartHeader, header)) return false;
            if (!LeafRecord(body, kIdRecord16, part.record16)) return false;
            if (!LeafRecord(body, kIdRecord17, part.record17)) return false;
            if (!LeafRecord(body, kIdRecord18, part.record18)) return false;
            if (!LeafRecord(body, kIdRecord19, part.record19)) return false;
            if (!WriteMasters(body, part.masters)) return false;
            if (!LeafRecord(body, kIdRecord20, part.record20)) return false;
            if (!WritePads(body, part.pads)) return false;
            for (size_t i = 0; i < part.record21.size(); ++i) {
                ByteVector& bytes = LeafScratch();
                CFieldWriter w(bytes);
                w.U32(static_cast<uint32_t>(i));
                w.U32(part.record21[i]);
                if (!Leaf(body, kIdRecord21, 0, kRecord21Release, bytes)) return false;
            }
            if (!WriteTracks(body, part.tracks, s.trackParams)) return false;
            return !NeedsExtra(part.tracks) || LeafRecord(body, kIdExtra, part.extra);
        });
    });
}

bool WriteGlobals(CChunkBase& parent, const SPerfGlobals& globals)
{
    return Container(parent, kIdGlobals, 0, [&](CChunk& chunk) {
        return LeafRecord(chunk, kIdVPPreset, globals.vpPreset) &&
               LeafRecord(chunk, kIdSwitch, globals.switchRecord);
    });
}

}  // namespace

void ApplyTripleRule(SPerfStylePart& part)
{
    const int kClearedFrom = 4;
    const int kCopiedFrom = 11;
    for (int i = kClearedFrom; i < kTriples; ++i) part.triples[i][0] = 0;
    for (int i = kCopiedFrom; i < kTriples; ++i) {
        part.triples[i][1] = part.triples[0][1];
        part.triples[i][2] = part.triples[0][2];
    }
}

void UpgradePartQ7M3C(SPerfPart& part, uint8_t current) { SReader::UpgradePart(part, current); }

void SetStyleBankMapperForTest(int (*mapper)(int))
{
    g_styleBankMapper = mapper != nullptr ? mapper : DefaultStyleBankMapper;
}

bool ReadPerfQ7M3C(CChunk& chunk, const SPerfKey& key, SPerfDataQ7M3C& data, bool* newer)
{
    if (newer != nullptr) *newer = false;
    SReader reader{key, data, GetQ7M3CSettings()};
    bool sawFullStylePart = false;
    bool sawGlobals = false;
    const bool ok = ReadPerformanceChunk(chunk, kFirstChild, [&](CChunk& perf) {
        if (Version(perf) != data.perfChunkId[1] || Release(perf) != data.perfChunkId[2])
            return false;
        return ForEachChild(perf, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdCommon: return reader.Common(c);
            case kIdQSPBlock: return reader.QSPBlock(c);
            case kIdStylePart: return sawFullStylePart || reader.StylePart(c);
            case kIdTrackSet: return reader.TrackSet(c);
            case kIdGlobals:
                sawGlobals = true;
                return reader.Globals(c);
            case kIdStylePartFull:
                sawFullStylePart = true;
                return reader.StylePartFull(c);
            default: return true;
            }
        });
    });
    if (newer != nullptr) *newer = reader.newer;
    if (ok && !sawGlobals) data.globals = SPerfGlobals();
    return ok;
}

bool WritePerfQ7M3C(CChunkBase& chunk, const SPerfKey& key, int qspIndex, const SPerfDataQ7M3C& data)
{
    const SQ7M3CSettings& s = GetQ7M3CSettings();
    std::unique_ptr<CChunk> perf;
    const uint32_t perfId =
        ChunkId(data.perfChunkId[0], data.perfChunkId[1], data.perfChunkId[2], kContainer);
    if (!chunk.CreateChunk(perf, perfId)) return false;
    bool ok = true;
    if (key.kind == kKindStylePerf || key.kind == kKindSinglePerf) {
        ok = WriteStyleParts(*perf, data, s.stylePart) && WriteCommon(*perf, data.commonSection, s);
        if (ok && key.kind == kKindStylePerf) {
            for (int i = 0; ok && i < 4; ++i)
                ok = WriteQSPBlock(*perf, data.qspBlocks[i], static_cast<uint32_t>(i), s);
        } else if (ok) {
            const bool valid = qspIndex >= 0 && qspIndex < kQSPBlocks;
            ok = valid && WriteQSPBlock(*perf, data.qspBlocks[qspIndex], kSingleBlock, s);
        }
        ok = ok && WriteGlobals(*perf, data.globals);
    }
    ok = ok && perf->GetState() != CHUNK_FAILED;
    const bool closed = chunk.CloseChunk(perf);
    return ok && closed;
}

}  // namespace V1_00
}  // namespace Q7M3C
}  // namespace Lumora
