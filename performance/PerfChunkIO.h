// Chunk reading and writing shared by the performance codecs of every
// generation: the frame around a performance (the item's child, the
// performance chunk in it, its sections, QSP blocks, track sets and
// globals), walking a chunk's children, leaf records through their field
// lists (performance/PerfFields.h), indexed records, effect list entries and
// track chunks with their inline insert effects. A generation's codec adds
// only its own children and its rules (which versions it accepts and
// writes), and keeps every bound check of the shared steps.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "performance/PerfDataQ7M3C.h"
#include "performance/PerfFields.h"
#include "performance/Q7M3CRecords.h"
#include "performance/Q7M3CSettings.h"
#include "platform/Chunk.h"

namespace Lumora {
namespace Ordivo {
class ChunkedFileReaderItem;
}  // namespace Ordivo

namespace Perf {

using Q7M3C::V1_00::CInsertFX;
using Q7M3C::V1_00::CMasterFX;
using Q7M3C::V1_00::InsertFXList;
using Q7M3C::V1_00::MasterFXList;
using Q7M3C::V1_00::SChunkVersion;
using Q7M3C::V1_00::SInsertEntry;
using Q7M3C::V1_00::SMasterEntry;
using Q7M3C::V1_00::SPadRecord;
using Q7M3C::V1_00::SPartHeader;
using Q7M3C::V1_00::SPerfGlobals;
using Q7M3C::V1_00::SPerfKey;
using Q7M3C::V1_00::SPerfStylePart;
using Q7M3C::V1_00::RErUzi::STrackParams;
using Q7M3C::V1_00::kExtraParamsSound;
using Q7M3C::V1_00::kMasterFXEntryId;

// Chunk id bytes of the performance trees, alike in every generation
// (entries 29 and 30 are kMasterFXEntryId and kInsertFXEntryId).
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

// Item kinds whose performance holds a style part, a common section and QSP
// blocks; 255: no item (nothing records where a section came from).
constexpr uint8_t kKindStylePerf = 7;
constexpr uint8_t kKindSinglePerf = 1;
constexpr uint8_t kNoKind = 255;
// The QSP block a single performance is written as.
constexpr uint32_t kSingleBlock = 4;
// The 32-bit value that opens every form of the style part.
constexpr uint32_t kStylePartLead = 15;
// Fill flag of a track set copy.
constexpr uint16_t kTrackSetFilled = 257;

// Reading

// The key {kind, bank, position} of a stored item.
SPerfKey ItemKey(const Ordivo::ChunkedFileReaderItem& item);

// The item's chunk when its bytes can be read: null when it has none, or
// when its header gives data that its buffer does not hold.
[[nodiscard]] const CChunkOrphan* ReadableItemChunk(const Ordivo::ChunkedFileReaderItem& item);

// Opens the item's first child whose id byte 0 is 0, through a view of the
// item's bytes (so the item stays readable from its start for whoever keeps
// it unchanged), and reads it with the item's key. False when the item has
// no such child, or the read or the closing fails.
[[nodiscard]] bool ReadItemChild(const Ordivo::ChunkedFileReaderItem& item,
                                 const std::function<bool(CChunk&, const SPerfKey&)>& read);

// The item's child {0, 0, 0, ...} (chunk): opens the performance chunk in it,
// the first child or, with a performanceId, the first child whose id byte 0
// is that, and reads it. False when the child's version or release is not
// 0, there is no performance chunk, or the read or the closing fails.
constexpr int kFirstChild = -1;
[[nodiscard]] bool ReadPerformanceChunk(CChunk& chunk, int performanceId,
                                        const std::function<bool(CChunk&)>& read);

// Runs f on every child; stops at the first failure. Every child opened is
// closed again.
[[nodiscard]] inline bool ForEachChild(CChunk& parent, const std::function<bool(CChunk&)>& f)
{
    std::unique_ptr<CChunk> child;
    bool ok = true;
    while (ok && parent.OpenNextChunk(child)) {
        ok = f(*child);
        if (!parent.CloseChunk(child)) ok = false;
    }
    return ok && parent.GetState() != CHUNK_FAILED;
}

// A leaf's data behind a bounded cursor. The bytes lie in one buffer per
// thread, reused from leaf to leaf so that reading a performance does not
// allocate for each of its records: a leaf is parsed before the next one is
// loaded (leaves have no children, and no reader keeps two at once).
struct SLeaf {
    CBoundedReader in;
    [[nodiscard]] bool Load(CChunk& chunk)
    {
        static thread_local ByteVector bytes;
        if (!ReadLeafData(chunk, bytes)) return false;
        in = CBoundedReader(bytes.data(), bytes.size());
        return true;
    }
};

template <class Record>
[[nodiscard]] bool ReadWhole(CChunk& chunk, Record& record)
{
    SLeaf leaf;
    if (!leaf.Load(chunk)) return false;
    Record read = record;
    if (!ParseRecord(leaf.in, read)) return false;
    record = std::move(read);
    return true;
}

// Index + record into an array slot; an index out of range is read and
// dropped.
template <class Record, size_t N>
[[nodiscard]] bool ReadIndexed(CChunk& chunk, std::array<Record, N>& records)
{
    SLeaf leaf;
    if (!leaf.Load(chunk)) return false;
    const uint32_t index = leaf.in.U32BE();
    Record read = index < N ? records[index] : Record();
    if (!ParseRecord(leaf.in, read)) return false;
    if (index < N) records[index] = std::move(read);
    return true;
}

[[nodiscard]] inline bool ReadMasterEntry(CChunk& chunk, MasterFXList& list)
{
    SLeaf leaf;
    if (!leaf.Load(chunk)) return false;
    SMasterEntry entry;
    if (!ParseRecord(leaf.in, entry)) return false;
    if (entry.index < list.size()) list[entry.index] = entry.fx;
    return true;
}

template <size_t N>
[[nodiscard]] bool ReadInsertEntry(CChunk& chunk, std::array<STrackParams, N>& tracks,
                                   uint32_t trackCount)
{
    SLeaf leaf;
    if (!leaf.Load(chunk)) return false;
    SInsertEntry entry;
    if (!ParseRecord(leaf.in, entry)) return false;
    if (entry.track < trackCount && entry.track < N) {
        InsertFXList& list = tracks[entry.track].inserts;
        if (entry.index < list.size()) list[entry.index] = entry.fx;
    }
    return true;
}

// A track chunk: version 0 or 1; version 1 carries the track's insert
// effects inline, read until the data ends. keyboardFlag: the value byte 30
// must hold in this section (a read 1 or 0 of the other section is turned).
template <size_t N>
[[nodiscard]] bool ReadTrack(CChunk& chunk, std::array<STrackParams, N>& tracks,
                             uint8_t keyboardFlag)
{
    if (Version(chunk) > 1) return false;
    SLeaf leaf;
    if (!leaf.Load(chunk)) return false;
    const uint32_t index = leaf.in.U32BE();
    STrackParams read = index < N ? tracks[index] : STrackParams();
    if (!ParseRecord(leaf.in, read)) return false;
    if (Version(chunk) == 1) {
        read.inserts.clear();
        while (leaf.in.Remaining() > 0) {
            CInsertFX fx;
            if (!ParseRecord(leaf.in, fx)) return false;
            read.inserts.push_back(fx);
        }
    }
    uint8_t& flag = read.group[STrackParams::kKeyboardFlag];
    if (flag == (keyboardFlag ^ 1)) flag = keyboardFlag;
    if (index < N) tracks[index] = std::move(read);
    return true;
}

// The style part's fields after its bank and position: a byte, the tempo
// (a byte, or with fullTempo 16 bits) and the fields behind it; then the
// triple rule. False when the bytes ran out.
[[nodiscard]] bool ReadStyleTail(CBoundedReader& in, SPerfStylePart& part, bool fullTempo);

// The records that the common section and a QSP part of every generation
// read alike: effect slots, pads and the extra record. known is false for
// any other child, which the caller handles.
template <class Section>
[[nodiscard]] bool ReadSectionRecord(CChunk& c, Section& section, bool& known)
{
    known = true;
    switch (Id0(c)) {
    case kIdEffectSlot: return IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, section.slots);
    case kIdPad: return ReadIndexed(c, section.pads);
    case kIdExtra: return IdIs(c, kIdExtra, 0, 0) && ReadWhole(c, section.extra);
    default: known = false; return false;
    }
}

// The records of a QSP part body that every generation reads alike: those
// of ReadSectionRecord, the header and records 16 to 20.
template <class Part>
[[nodiscard]] bool ReadPartRecord(CChunk& c, Part& part, bool& known)
{
    const bool ok = ReadSectionRecord(c, part, known);
    if (known) return ok;
    known = true;
    switch (Id0(c)) {
    case kIdPartHeader: return ReadWhole(c, part.header);
    case kIdRecord16: return ReadWhole(c, part.record16);
    case kIdRecord17: return IdIs(c, kIdRecord17, 0, 0) && ReadWhole(c, part.record17);
    case kIdRecord18: return IdIs(c, kIdRecord18, 0, 0) && ReadWhole(c, part.record18);
    case kIdRecord19: return ReadWhole(c, part.record19);
    case kIdRecord20: return IdIs(c, kIdRecord20, 0, 0) && ReadWhole(c, part.record20);
    default: known = false; return false;
    }
}

// A record 21 (32-bit index, 32-bit value; an index out of range is read
// and dropped). exact: only the identity {21, 0, release} is stored and any
// other is passed over; otherwise version 0 with a release up to release
// is read and any other fails.
template <size_t N>
bool ReadRecord21(CChunk& c, std::array<uint32_t, N>& values, uint8_t release, bool exact)
{
    if (exact) {
        if (!IdIs(c, kIdRecord21, 0, release)) return true;
    } else if (Version(c) != 0 || Release(c) > release) {
        return false;
    }
    SLeaf leaf;
    if (!leaf.Load(c)) return false;
    const uint32_t index = leaf.in.U32BE();
    const uint32_t value = leaf.in.U32BE();
    if (!leaf.in.Ok()) return false;
    if (index < N) values[index] = value;
    return true;
}

// A QSP block container's children: the part bodies (isBody) are read into
// a scratch part that starts with the block index 255, taken over only when
// every child read, into the block its header names (0-4) with the item's
// key as that block's origin; another index leaves the blocks as they are.
template <class Part, class Data>
[[nodiscard]] bool ReadQSPBlock(CChunk& chunk, Part scratch, Data& data, const SPerfKey& key,
                                const std::function<bool(CChunk&)>& isBody,
                                const std::function<bool(CChunk&, Part&)>& readBody)
{
    const uint32_t kNoIndex = 255;
    scratch.header.index = kNoIndex;
    const bool ok =
        ForEachChild(chunk, [&](CChunk& c) { return !isBody(c) || readBody(c, scratch); });
    if (!ok) return false;
    const uint32_t index = scratch.header.index;
    if (index < data.qspBlocks.size()) {
        data.qspBlocks[index] = std::move(scratch);
        if (key.kind != kNoKind) data.originKeys[index + 1] = key;
    }
    return true;
}

// The common section container {2, 0, 0}: its children with id0 5 are the
// body; after a clean read the item's key becomes the section's origin.
template <class Data>
[[nodiscard]] bool ReadCommonSection(CChunk& chunk, Data& data, const SPerfKey& key,
                                     const std::function<bool(CChunk&)>& readBody)
{
    if (!IdIs(chunk, kIdCommon, 0, 0)) return false;
    const bool ok =
        ForEachChild(chunk, [&](CChunk& c) { return Id0(c) != kIdCommonBody || readBody(c); });
    if (ok && key.kind != kNoKind) data.originKeys[0] = key;
    return ok;
}

// A track set container: the set the key's position names (0: set A,
// otherwise set B) is read from the bodies {23} into a copy and taken over
// only when every child read; then takeCopy fills that set's copy and the
// copy's fill flag is set (for set B only at position 1).
template <class Set, class Data>
[[nodiscard]] bool ReadTrackSet(CChunk& chunk, Data& data, const SPerfKey& key,
                                const std::function<bool(CChunk&, Set&)>& readBody,
                                const std::function<void(Set& copy, const Set& set)>& takeCopy)
{
    const bool second = key.position != 0;
    Set set = second ? data.trackSetB : data.trackSetA;
    const bool ok = ForEachChild(
        chunk, [&](CChunk& c) { return Id0(c) != kIdTrackSetBody || readBody(c, set); });
    if (!ok) return false;
    takeCopy(second ? data.trackSetCopyB : data.trackSetCopyA, set);
    if (second) {
        data.trackSetB = set;
        if (key.position == 1) data.trackSetCopyFlagB = kTrackSetFilled;
    } else {
        data.trackSetA = set;
        data.trackSetCopyFlagA = kTrackSetFilled;
    }
    return true;
}

// The globals chunk 28: voice-processor preset {27, 0, 0} and switch record
// {26, 0, 0}, taken over only when both read.
[[nodiscard]] inline bool ReadGlobals(CChunk& chunk, SPerfGlobals& globals)
{
    SPerfGlobals read = globals;
    const bool ok = ForEachChild(chunk, [&](CChunk& c) {
        switch (Id0(c)) {
        case kIdVPPreset: return IdIs(c, kIdVPPreset, 0, 0) && ReadWhole(c, read.vpPreset);
        case kIdSwitch: return IdIs(c, kIdSwitch, 0, 0) && ReadWhole(c, read.switchRecord);
        default: return true;
        }
    });
    if (ok) globals = read;
    return ok;
}

// Writing

// The bytes of one leaf being built, reused from leaf to leaf so that
// writing a performance does not allocate for each of its records. Each use
// fills it and writes it out before the next one starts.
inline ByteVector& LeafScratch()
{
    static thread_local ByteVector bytes;
    bytes.clear();
    return bytes;
}

[[nodiscard]] inline bool Leaf(CChunkBase& parent, uint8_t id0, uint8_t version, uint8_t release,
                               const ByteVector& bytes)
{
    return WriteChunkData(parent, ChunkId(id0, version, release, kLeaf), bytes);
}

template <class Record>
[[nodiscard]] bool LeafRecord(CChunkBase& parent, uint8_t id0, const Record& record,
                              uint8_t version = 0, uint8_t release = 0)
{
    ByteVector& bytes = LeafScratch();
    AppendRecord(bytes, record);
    return Leaf(parent, id0, version, release, bytes);
}

template <class Record>
[[nodiscard]] bool IndexedRecord(CChunkBase& parent, uint8_t id0, uint32_t index,
                                 const Record& record, uint8_t version = 0, uint8_t release = 0)
{
    ByteVector& bytes = LeafScratch();
    CFieldWriter(bytes).U32(index);
    AppendRecord(bytes, record);
    return Leaf(parent, id0, version, release, bytes);
}

[[nodiscard]] inline bool Container(CChunkBase& parent, uint8_t id0, uint8_t version,
                                    const std::function<bool(CChunk&)>& body)
{
    std::unique_ptr<CChunk> child;
    if (!parent.CreateChunk(child, ChunkId(id0, version, 0, kContainer))) return false;
    const bool ok = body(*child) && child->GetState() != CHUNK_FAILED;
    const bool closed = parent.CloseChunk(child);
    return ok && closed;
}

template <size_t N>
bool NeedsExtra(const std::array<STrackParams, N>& tracks)
{
    for (const STrackParams& t : tracks)
        if (t.sound == kExtraParamsSound) return true;
    return false;
}

template <size_t N>
[[nodiscard]] bool WriteTracks(CChunkBase& parent, const std::array<STrackParams, N>& tracks,
                               const SChunkVersion& version)
{
    for (size_t i = 0; i < N; ++i) {
        ByteVector& bytes = LeafScratch();
        CFieldWriter(bytes).U32(static_cast<uint32_t>(i));
        AppendRecord(bytes, tracks[i]);
        for (const CInsertFX& fx : tracks[i].inserts) AppendRecord(bytes, fx);
        if (!Leaf(parent, kIdTrack, version.version, version.release, bytes)) return false;
    }
    return true;
}

[[nodiscard]] inline bool WriteMasters(CChunkBase& parent, const MasterFXList& masters)
{
    for (size_t j = 0; j < masters.size(); ++j) {
        SMasterEntry entry{static_cast<uint32_t>(j), masters[j]};
        if (!LeafRecord(parent, kMasterFXEntryId, entry)) return false;
    }
    return true;
}

template <size_t N>
[[nodiscard]] bool WritePads(CChunkBase& parent, const std::array<SPadRecord, N>& pads)
{
    for (size_t i = 0; i < N; ++i)
        if (!IndexedRecord(parent, kIdPad, static_cast<uint32_t>(i), pads[i])) return false;
    return true;
}

// The records 21 of a QSP part: 32-bit index, 32-bit value each.
template <size_t N>
bool WriteRecords21(CChunkBase& parent, const std::array<uint32_t, N>& values, uint8_t release)
{
    for (size_t i = 0; i < N; ++i) {
        ByteVector& bytes = LeafScratch();
        CFieldWriter w(bytes);
        w.U32(static_cast<uint32_t>(i));
        w.U32(values[i]);
        if (!Leaf(parent, kIdRecord21, 0, release, bytes)) return false;
    }
    return true;
}

[[nodiscard]] inline bool WriteGlobals(CChunkBase& parent, const SPerfGlobals& globals)
{
    return Container(parent, kIdGlobals, 0, [&](CChunk& chunk) {
        return LeafRecord(chunk, kIdVPPreset, globals.vpPreset) &&
               LeafRecord(chunk, kIdSwitch, globals.switchRecord);
    });
}

// A QSP block container {3, 0, 0} holding the part body {10, partVersion,
// 0}: the header with the block's index, records 16 to 19, the part's
// effects (effect slots or master effects, by generation), record 20, the
// pads, the records 21, the tracks and, when a track has the sound
// 0x797F0010, the extra record.
template <class Part>
[[nodiscard]] bool WritePartBlock(CChunkBase& parent, const Part& part, uint32_t index,
                                  uint8_t partVersion, uint8_t record21Release,
                                  const SChunkVersion& trackVersion,
                                  const std::function<bool(CChunk&)>& effects)
{
    return Container(parent, kIdQSPBlock, 0, [&](CChunk& block) {
        return Container(block, kIdQSPPart, partVersion, [&](CChunk& body) {
            SPartHeader header = part.header;
            header.index = index;
            return LeafRecord(body, kIdPartHeader, header) &&
                   LeafRecord(body, kIdRecord16, part.record16) &&
                   LeafRecord(body, kIdRecord17, part.record17) &&
                   LeafRecord(body, kIdRecord18, part.record18) &&
                   LeafRecord(body, kIdRecord19, part.record19) && effects(body) &&
                   LeafRecord(body, kIdRecord20, part.record20) && WritePads(body, part.pads) &&
                   WriteRecords21(body, part.record21, record21Release) &&
                   WriteTracks(body, part.tracks, trackVersion) &&
                   (!NeedsExtra(part.tracks) || LeafRecord(body, kIdExtra, part.extra));
        });
    });
}

// Creates the item's child {0, 0, 0, 0} in itemChunk, writes the
// performance into it (a single performance, kind 1, from QSP block 4,
// other kinds with the caller's qspIndex) and closes it.
[[nodiscard]] bool WriteItemChild(CChunk& itemChunk, const SPerfKey& key, int qspIndex,
                                  const std::function<bool(CChunkBase&, int qspIndex)>& write);

// Creates the performance chunk with the image's id {id0, version, release}
// in chunk, writes its children and closes it; false when a write failed or
// the chunk ended in its failed state.
[[nodiscard]] inline bool WritePerformanceChunk(CChunkBase& chunk, const uint8_t (&id)[3],
                                                const std::function<bool(CChunk&)>& body)
{
    std::unique_ptr<CChunk> perf;
    if (!chunk.CreateChunk(perf, ChunkId(id[0], id[1], id[2], kContainer))) return false;
    const bool ok = body(*perf) && perf->GetState() != CHUNK_FAILED;
    const bool closed = chunk.CloseChunk(perf);
    return ok && closed;
}

// The QSP blocks an item kind writes: kind 7 blocks 0-3 under their own
// indices, kind 1 block qspIndex as block 4 (an index out of range fails).
template <class Part, size_t N>
[[nodiscard]] bool WriteQSPBlocks(uint8_t kind, int qspIndex, const std::array<Part, N>& blocks,
                                  const std::function<bool(const Part&, uint32_t)>& write)
{
    if (kind == kKindStylePerf) {
        for (uint32_t i = 0; i < 4; ++i)
            if (!write(blocks[i], i)) return false;
        return true;
    }
    return qspIndex >= 0 && static_cast<size_t>(qspIndex) < N &&
           write(blocks[static_cast<size_t>(qspIndex)], kSingleBlock);
}

}  // namespace Perf
}  // namespace Lumora
