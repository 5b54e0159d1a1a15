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

const uint8_t kKindTrackSet = 3;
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
        (void)in.U32BE();  // a field this reader does not use
        part.styleBank = in.U8();
        part.stylePosition = in.U8();
        if (!ReadStyleTail(in, part, false)) return false;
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
        (void)leaf.in.U8();  // a field this reader does not use
        if (!leaf.in.Ok()) return false;
        t.masterTranspose1 = value;
        t.masterTranspose2 = value;
        return true;
    }

    bool CommonBody(CChunk& body, SOldCommon& d)
    {
        if (!IdIs(body, kIdCommonBody, 0, 0)) return false;
        return ForEachChild(body, [&](CChunk& c) {
            bool known = false;
            const bool ok = ReadSectionRecord(c, d, known);
            if (known) return ok;
            switch (Id0(c)) {
            case kIdTranspose: return Transpose(c, d.transpose);
            case kIdTrack: return ReadOldTrack(c, d.tracks, 0);
            default: return true;
            }
        });
    }

    bool Common(CChunk& chunk)
    {
        // The section is read into a copy, taken over only when it read.
        SOldCommon d = data.commonSection;
        if (!ReadCommonSection(chunk, data, key, [&](CChunk& c) { return CommonBody(c, d); }))
            return false;
        data.commonSection = d;
        return true;
    }

    bool PartBody(CChunk& body, SOldPart& part)
    {
        if (!traits.strict && !IdIs(body, kIdQSPPart, 0, 0)) return false;
        return ForEachChild(body, [&](CChunk& c) {
            bool known = false;
            const bool ok = ReadPartRecord(c, part, known);
            if (known) return ok;
            switch (Id0(c)) {
            case kIdTrack: return ReadOldTrack(c, part.tracks, 1);
            case kIdRecord21:
                return ReadRecord21(c, part.record21, traits.record21Release, traits.strict);
            default: return !traits.strict;
            }
        });
    }

    bool QSPBlock(CChunk& chunk)
    {
        if (traits.strict ? !IsV0R0(chunk) : !IdIs(chunk, kIdQSPBlock, 0, 0)) return false;
        return ReadQSPBlock<SOldPart>(
            chunk, SOldPart(), data, key,
            [&](CChunk& c) { return traits.strict ? IsV0R0(c) : Id0(c) == kIdQSPPart; },
            [&](CChunk& c, SOldPart& part) { return PartBody(c, part); });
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
        return ReadTrackSet<SOldTrackSet>(
            chunk, data, key, [&](CChunk& c, SOldTrackSet& set) { return TrackSetBody(c, set); },
            [](SOldTrackSet& copy, const SOldTrackSet& set) {
                // The older copies keep their own slots and extra records.
                copy.header16 = set.header16;
                copy.tracks = set.tracks;
            });
    }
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
    return WritePartBlock(
        parent, part, index, 0, traits.record21Release, kTrackVersion,
        [&](CChunk& body) { return WriteSlots(body, part.slots.data(), part.slots.size()); });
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
    SOldReader reader{key, data, traits};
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
            return ReadGlobals(c, *globals);
        default: return true;
        }
    });
    if (ok && traits.globals && globals != nullptr && !sawGlobals) *globals = SPerfGlobals();
    return ok;
}

bool WritePerfOld(CChunkBase& chunk, const SPerfKey& key, int qspIndex, const SPerfDataOld& data,
                  const SPerfGlobals* globals, const SOldTraits& traits)
{
    return WritePerformanceChunk(chunk, data.perfChunkId, [&](CChunk& perf) {
        if (key.kind == kKindStylePerf || key.kind == kKindSinglePerf) {
            return WriteStylePart(perf, data.stylePart) &&
                   WriteCommon(perf, data.commonSection, traits) &&
                   WriteQSPBlocks<SOldPart>(key.kind, qspIndex, data.qspBlocks,
                                            [&](const SOldPart& part, uint32_t index) {
                                                return WriteQSPBlock(perf, part, index, traits);
                                            }) &&
                   (!traits.globals || globals == nullptr || WriteGlobals(perf, *globals));
        }
        if (key.kind != kKindTrackSet || !traits.writesTrackSet) return false;
        if (key.position == 0) return WriteTrackSet(perf, data.trackSetA);
        // The second set is written with the first set's effect slots, from
        // a copy: saving leaves the image as it is.
        SOldTrackSet set = data.trackSetB;
        set.slots = data.trackSetA.slots;
        return WriteTrackSet(perf, set);
    });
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
