#include "performance/PerfChunkOld.h"

#include <algorithm>

#include "performance/PerfChunkIO.h"
#include "performance/Q7M3CChunk.h"
#include "platform/Chunk.h"

namespace Lumora {
namespace Perf {

const SOldTraits kTraitsQ7M2C = {true, 1, false, false, false};
const SOldTraits kTraitsQ7M1C = {false, 0, true, true, true};

namespace {

enum : uint8_t {
    kIdCommon = 2,
    kIdQSPBlock = 3,
    kIdStylePart = 4,
    kIdCommonBody = 5,
    kIdTranspose = 6,
    kIdEffectSlot = 7,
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
};

const uint8_t kKindStylePerf = 7;
const uint8_t kKindSinglePerf = 1;
const uint8_t kKindTrackSet = 3;
const uint8_t kNoKind = 255;
const uint32_t kSingleBlock = 4;
const uint32_t kStylePartLead = 15;
const uint8_t kStylePartRelease = 1;
const SChunkVersion kTrackVersion{0, 0};

bool IsV0R0(const CChunk& c) { return Version(c) == 0 && Release(c) == 0; }

// A version-0 track chunk; the older images hold no insert effects.
template <size_t N>
bool ReadOldTrack(CChunk& c, std::array<STrackParams, N>& tracks, uint8_t keyboardFlag)
{
    if (!ReadTrack(c, tracks, keyboardFlag)) return false;
    for (STrackParams& t : tracks) t.inserts.clear();
    return true;
}

struct SOldReader {
    const SPerfKey& key;
    SPerfDataOld& data;
    SPerfGlobals* globals;
    const SOldTraits& traits;

    bool StylePart(CChunk& chunk)
    {
        if (Version(chunk) != 0) return false;
        // Another release is accepted without being read.
        if (Release(chunk) > 1) return true;
        SLeaf leaf;
        if (!leaf.Load(chunk)) return false;
        CBoundedReader& in = leaf.in;
        SPerfStylePart part = data.stylePart;
        (void)in.U32BE();
        part.styleBank = in.U8();
        part.stylePosition = in.U8();
        part.byte2 = in.U8();
        part.tempo = in.U8();
        CFieldReader fields(in);
        part.TailFields(fields);
        if (!in.Ok()) return false;
        Q7M3C::V1_00::ApplyTripleRule(part);
        data.stylePart = part;
        return true;
    }

    bool Transpose(CChunk& c, STranspose& t)
    {
        if (!IdIs(c, kIdTranspose, 0, 0)) return false;
        if (!traits.singleTranspose) return ReadWhole(c, t);
        SLeaf leaf;
        if (!leaf.Load(c)) return false;
        const int8_t value = static_cast<int8_t>(leaf.in.U8());
        (void)leaf.in.U8();
        if (!leaf.in.Ok()) return false;
        t.masterTranspose1 = value;
        t.masterTranspose2 = value;
        return true;
    }

    bool CommonBody(CChunk& body, SOldCommon& d)
    {
        if (!IdIs(body, kIdCommonBody, 0, 0)) return false;
        return ForEachChild(body, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdTranspose: return Transpose(c, d.transpose);
            case kIdEffectSlot: return IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, d.slots);
            case kIdPad: return ReadIndexed(c, d.pads);
            case kIdTrack: return ReadOldTrack(c, d.tracks, 0);
            case kIdExtra: return IdIs(c, kIdExtra, 0, 0) && ReadWhole(c, d.extra);
            default: return true;
            }
        });
    }

    bool Common(CChunk& chunk)
    {
        if (!IdIs(chunk, kIdCommon, 0, 0)) return false;
        SOldCommon d = data.commonSection;
        const bool ok = ForEachChild(
            chunk, [&](CChunk& c) { return Id0(c) != kIdCommonBody || CommonBody(c, d); });
        if (!ok) return false;
        data.commonSection = d;
        if (key.kind != kNoKind) data.originKeys[0] = key;
        return true;
    }

    bool Record21(CChunk& c, SOldPart& part)
    {
        if (traits.strict) {
            // Only the exact identity is stored; another is passed over.
            if (!IdIs(c, kIdRecord21, 0, traits.record21Release)) return true;
        } else if (Version(c) != 0 || Release(c) > traits.record21Release) {
            return false;
        }
        SLeaf leaf;
        if (!leaf.Load(c)) return false;
        const uint32_t index = leaf.in.U32BE();
        const uint32_t value = leaf.in.U32BE();
        if (!leaf.in.Ok()) return false;
        if (index < part.record21.size()) part.record21[index] = value;
        return true;
    }

    bool PartBody(CChunk& body, SOldPart& part)
    {
        if (!traits.strict && !IdIs(body, kIdQSPPart, 0, 0)) return false;
        return ForEachChild(body, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdEffectSlot: return IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, part.slots);
            case kIdPad: return ReadIndexed(c, part.pads);
            case kIdTrack: return ReadOldTrack(c, part.tracks, 1);
            case kIdPartHeader: return ReadWhole(c, part.header);
            case kIdRecord16: return ReadWhole(c, part.record16);
            case kIdRecord17: return IdIs(c, kIdRecord17, 0, 0) && ReadWhole(c, part.record17);
            case kIdRecord18: return IdIs(c, kIdRecord18, 0, 0) && ReadWhole(c, part.record18);
            case kIdRecord19: return ReadWhole(c, part.record19);
            case kIdRecord20: return IdIs(c, kIdRecord20, 0, 0) && ReadWhole(c, part.record20);
            case kIdRecord21: return Record21(c, part);
            case kIdExtra: return IdIs(c, kIdExtra, 0, 0) && ReadWhole(c, part.extra);
            default: return !traits.strict;
            }
        });
    }

    bool QSPBlock(CChunk& chunk)
    {
        if (traits.strict ? !IsV0R0(chunk) : !IdIs(chunk, kIdQSPBlock, 0, 0)) return false;
        SOldPart scratch;
        scratch.header.index = kNone;
        const bool ok = ForEachChild(chunk, [&](CChunk& c) {
            const bool body = traits.strict ? IsV0R0(c) : Id0(c) == kIdQSPPart;
            return !body || PartBody(c, scratch);
        });
        if (!ok) return false;
        const uint32_t index = scratch.header.index;
        if (index < static_cast<uint32_t>(kQSPBlocks)) {
            data.qspBlocks[index] = std::move(scratch);
            if (key.kind != kNoKind) data.originKeys[index + 1] = key;
        }
        return true;
    }

    bool TrackSetBody(CChunk& chunk, SOldTrackSet& set)
    {
        if (!IdIs(chunk, kIdTrackSetBody, 0, 0)) return false;
        return ForEachChild(chunk, [&](CChunk& c) {
            const bool exact = !traits.strict || IsV0R0(c);
            switch (Id0(c)) {
            case kIdEffectSlot:
                return exact && IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, set.slots);
            case kIdTrack: return exact && Version(c) == 0 && ReadOldTrack(c, set.tracks, 0);
            case kIdRecord16:
            case kIdRecord19: return true;
            default: return false;
            }
        });
    }

    bool TrackSet(CChunk& chunk)
    {
        if (traits.strict ? !IsV0R0(chunk) : Version(chunk) != 0) return false;
        const bool second = key.position != 0;
        SOldTrackSet set = second ? data.trackSetB : data.trackSetA;
        const bool ok = ForEachChild(
            chunk, [&](CChunk& c) { return Id0(c) != kIdTrackSetBody || TrackSetBody(c, set); });
        if (!ok) return false;
        SOldTrackSet& copy = second ? data.trackSetCopyB : data.trackSetCopyA;
        copy.header16 = set.header16;
        copy.tracks = set.tracks;
        if (second) {
            data.trackSetB = set;
            if (key.position == 1) data.trackSetCopyFlagB = kTrackSetFilled;
        } else {
            data.trackSetA = set;
            data.trackSetCopyFlagA = kTrackSetFilled;
        }
        return true;
    }

    bool Globals(CChunk& chunk)
    {
        SPerfGlobals read = *globals;
        const bool ok = ForEachChild(chunk, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdVPPreset: return IdIs(c, kIdVPPreset, 0, 0) && ReadWhole(c, read.vpPreset);
            case kIdSwitch: return IdIs(c, kIdSwitch, 0, 0) && ReadWhole(c, read.switchRecord);
            default: return true;
            }
        });
        if (ok) *globals = read;
        return ok;
    }

    static constexpr uint8_t kNone = 255;
};

// Writing

bool WriteSlots(CChunkBase& parent, const SEffectSlot* slots, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!IndexedRecord(parent, kIdEffectSlot, static_cast<uint32_t>(i), slots[i])) return false;
    return true;
}

bool WriteStylePart(CChunkBase& parent, const SPerfStylePart& part)
{
    ByteVector bytes;
    CFieldWriter w(bytes);
    w.U32(kStylePartLead);
    w.U8(part.styleBank);
    w.U8(part.stylePosition);
    w.U8(part.byte2);
    w.U8(static_cast<uint8_t>(part.tempo));
    const_cast<SPerfStylePart&>(part).TailFields(w);
    return Leaf(parent, kIdStylePart, 0, kStylePartRelease, bytes);
}

bool WriteCommon(CChunkBase& parent, const SOldCommon& d, const SOldTraits& traits)
{
    return Container(parent, kIdCommon, 0, [&](CChunk& common) {
        return Container(common, kIdCommonBody, 0, [&](CChunk& body) {
            STranspose t = d.transpose;
            if (traits.singleTranspose) t.masterTranspose1 = t.masterTranspose2;
            return LeafRecord(body, kIdTranspose, t) &&
                   WriteSlots(body, d.slots.data(), d.slots.size()) && WritePads(body, d.pads) &&
                   WriteTracks(body, d.tracks, kTrackVersion) &&
                   (!NeedsExtra(d.tracks) || LeafRecord(body, kIdExtra, d.extra));
        });
    });
}

bool WriteQSPBlock(CChunkBase& parent, const SOldPart& part, uint32_t index,
                   const SOldTraits& traits)
{
    return Container(parent, kIdQSPBlock, 0, [&](CChunk& block) {
        return Container(block, kIdQSPPart, 0, [&](CChunk& body) {
            SPartHeader header = part.header;
            header.index = index;
            if (!LeafRecord(body, kIdPartHeader, header) ||
                !LeafRecord(body, kIdRecord16, part.record16) ||
                !LeafRecord(body, kIdRecord17, part.record17) ||
                !LeafRecord(body, kIdRecord18, part.record18) ||
                !LeafRecord(body, kIdRecord19, part.record19) ||
                !WriteSlots(body, part.slots.data(), part.slots.size()) ||
                !LeafRecord(body, kIdRecord20, part.record20) || !WritePads(body, part.pads))
                return false;
            for (size_t i = 0; i < part.record21.size(); ++i) {
                ByteVector bytes;
                CFieldWriter w(bytes);
                w.U32(static_cast<uint32_t>(i));
                w.U32(part.record21[i]);
                if (!Leaf(body, kIdRecord21, 0, traits.record21Release, bytes)) return false;
            }
            return WriteTracks(body, part.tracks, kTrackVersion) &&
                   (!NeedsExtra(part.tracks) || LeafRecord(body, kIdExtra, part.extra));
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

bool WriteTrackSet(CChunkBase& parent, const SOldTrackSet& set)
{
    return Container(parent, kIdTrackSet, 0, [&](CChunk& outer) {
        return Container(outer, kIdTrackSetBody, 0, [&](CChunk& body) {
            return LeafRecord(body, kIdRecord16, set.header16) &&
                   LeafRecord(body, kIdRecord19, set.header19) &&
                   WriteSlots(body, set.slots.data(), set.slots.size()) &&
                   WriteTracks(body, set.tracks, kTrackVersion);
        });
    });
}

}  // namespace

bool ReadPerfOld(CChunk& perf, const SPerfKey& key, SPerfDataOld& data, SPerfGlobals* globals,
                 const SOldTraits& traits)
{
    if (Version(perf) != data.perfChunkId[1] || Release(perf) != data.perfChunkId[2]) return false;
    SOldReader reader{key, data, globals, traits};
    bool sawGlobals = false;
    const bool ok = ForEachChild(perf, [&](CChunk& c) {
        switch (Id0(c)) {
        case kIdCommon: return reader.Common(c);
        case kIdQSPBlock: return reader.QSPBlock(c);
        case kIdStylePart: return reader.StylePart(c);
        case kIdTrackSet: return reader.TrackSet(c);
        case kIdGlobals:
            if (!traits.globals || globals == nullptr) return true;
            sawGlobals = true;
            return reader.Globals(c);
        default: return true;
        }
    });
    if (ok && traits.globals && globals != nullptr && !sawGlobals) *globals = SPerfGlobals();
    return ok;
}

bool WritePerfOld(CChunkBase& chunk, const SPerfKey& key, int qspIndex, const SPerfDataOld& data,
                  const SPerfGlobals* globals, const SOldTraits& traits)
{
    std::unique_ptr<CChunk> perf;
    const uint32_t perfId =
        ChunkId(data.perfChunkId[0], data.perfChunkId[1], data.perfChunkId[2], kContainer);
    if (!chunk.CreateChunk(perf, perfId)) return false;
    bool ok = false;
    if (key.kind == kKindStylePerf || key.kind == kKindSinglePerf) {
        ok =
            WriteStylePart(*perf, data.stylePart) && WriteCommon(*perf, data.commonSection, traits);
        if (ok && key.kind == kKindStylePerf) {
            for (uint32_t i = 0; ok && i < 4; ++i)
                ok = WriteQSPBlock(*perf, data.qspBlocks[i], i, traits);
        } else if (ok) {
            ok = qspIndex >= 0 && qspIndex < kQSPBlocks &&
                 WriteQSPBlock(*perf, data.qspBlocks[qspIndex], kSingleBlock, traits);
        }
        if (ok && traits.globals && globals != nullptr) ok = WriteGlobals(*perf, *globals);
    } else if (key.kind == kKindTrackSet && traits.writesTrackSet) {
        if (key.position == 0) {
            ok = WriteTrackSet(*perf, data.trackSetA);
        } else {
            // The second set is written with the first set's effect slots,
            // from a copy: saving leaves the image as it is.
            SOldTrackSet set = data.trackSetB;
            set.slots = data.trackSetA.slots;
            ok = WriteTrackSet(*perf, set);
        }
    }
    ok = ok && perf->GetState() != CHUNK_FAILED;
    const bool closed = chunk.CloseChunk(perf);
    return ok && closed;
}

}  // namespace Perf

namespace Q7M2C {
namespace V1_00 {

bool ReadPerfQ7M2C(CChunk& chunk, const Perf::SPerfKey& key, SPerfDataQ7M2C& data)
{
    return Perf::ReadPerformanceChunk(chunk, Perf::kFirstChild, [&](CChunk& perf) {
        return Perf::ReadPerfOld(perf, key, data, &data.globals, Perf::kTraitsQ7M2C);
    });
}

bool WritePerfQ7M2C(CChunkBase& chunk, const Perf::SPerfKey& key, int qspIndex,
                    const SPerfDataQ7M2C& data)
{
    return Perf::WritePerfOld(chunk, key, qspIndex, data, &data.globals, Perf::kTraitsQ7M2C);
}

}  // namespace V1_00
}  // namespace Q7M2C

namespace Q7M1C {
namespace V1_11 {

bool ReadPerfQ7M1C(CChunk& chunk, const Perf::SPerfKey& key, SPerfDataQ7M1C& data)
{
    const uint8_t kIdPerformance = 1;
    return Perf::ReadPerformanceChunk(chunk, kIdPerformance, [&](CChunk& perf) {
        return Perf::ReadPerfOld(perf, key, data, nullptr, Perf::kTraitsQ7M1C);
    });
}

bool WritePerfQ7M1C(CChunkBase& chunk, const Perf::SPerfKey& key, int qspIndex,
                    const SPerfDataQ7M1C& data)
{
    return Perf::WritePerfOld(chunk, key, qspIndex, data, nullptr, Perf::kTraitsQ7M1C);
}

}  // namespace V1_11
}  // namespace Q7M1C
}  // namespace Lumora
