// Chunk reading and writing shared by the performance codecs of every
// generation: the frame around a performance (the item's child, the
// performance chunk in it), walking a chunk's children, leaf records through their field
// lists (performance/PerfFields.h), indexed records, effect list entries and
// track chunks with their inline insert effects. A generation's codec adds
// only its tree and its rules (which versions it accepts and writes).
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
using Q7M3C::V1_00::SPerfKey;
using Q7M3C::V1_00::RErUzi::STrackParams;
using Q7M3C::V1_00::kExtraParamsSound;
using Q7M3C::V1_00::kMasterFXEntryId;

// Record chunk ids shared by the generations.
constexpr uint8_t kIdPad = 8;
constexpr uint8_t kIdTrack = 9;

// Reading

// The key {kind, bank, position} of a stored item.
SPerfKey ItemKey(const Ordivo::ChunkedFileReaderItem& item);

// The item's chunk when its bytes can be read: null when it has none, or
// when its header gives data that its buffer does not hold.
const CChunkOrphan* ReadableItemChunk(const Ordivo::ChunkedFileReaderItem& item);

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
inline bool ForEachChild(CChunk& parent, const std::function<bool(CChunk&)>& f)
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
    bool Load(CChunk& chunk)
    {
        static thread_local ByteVector bytes;
        if (!ReadLeafData(chunk, bytes)) return false;
        in = CBoundedReader(bytes.data(), bytes.size());
        return true;
    }
};

template <class Record>
bool ReadWhole(CChunk& chunk, Record& record)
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
bool ReadIndexed(CChunk& chunk, std::array<Record, N>& records)
{
    SLeaf leaf;
    if (!leaf.Load(chunk)) return false;
    const uint32_t index = leaf.in.U32BE();
    Record read = index < N ? records[index] : Record();
    if (!ParseRecord(leaf.in, read)) return false;
    if (index < N) records[index] = std::move(read);
    return true;
}

inline bool ReadMasterEntry(CChunk& chunk, MasterFXList& list)
{
    SLeaf leaf;
    if (!leaf.Load(chunk)) return false;
    SMasterEntry entry;
    if (!ParseRecord(leaf.in, entry)) return false;
    if (entry.index < list.size()) list[entry.index] = entry.fx;
    return true;
}

template <size_t N>
bool ReadInsertEntry(CChunk& chunk, std::array<STrackParams, N>& tracks, uint32_t trackCount)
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
bool ReadTrack(CChunk& chunk, std::array<STrackParams, N>& tracks, uint8_t keyboardFlag)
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

inline bool Leaf(CChunkBase& parent, uint8_t id0, uint8_t version, uint8_t release, const ByteVector& bytes)
{
    return WriteChunkData(parent, ChunkId(id0, version, release, kLeaf), bytes);
}

template <class Record>
bool LeafRecord(CChunkBase& parent, uint8_t id0, const Record& record, uint8_t version = 0,
                uint8_t release = 0)
{
    ByteVector& bytes = LeafScratch();
    AppendRecord(bytes, record);
    return Leaf(parent, id0, version, release, bytes);
}

template <class Record>
bool IndexedRecord(CChunkBase& parent, uint8_t id0, uint32_t index, const Record& record,
                   uint8_t version = 0, uint8_t release = 0)
{
    ByteVector& bytes = LeafScratch();
    CFieldWriter(bytes).U32(index);
    AppendRecord(bytes, record);
    return Leaf(parent, id0, version, release, bytes);
}

inline bool Container(CChunkBase& parent, uint8_t id0, uint8_t version,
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
bool WriteTracks(CChunkBase& parent, const std::array<STrackParams, N>& tracks,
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

inline bool WriteMasters(CChunkBase& parent, const MasterFXList& masters)
{
    for (size_t j = 0; j < masters.size(); ++j) {
        SMasterEntry entry{static_cast<uint32_t>(j), masters[j]};
        if (!LeafRecord(parent, kMasterFXEntryId, entry)) return false;
    }
    return true;
}

template <size_t N>
bool WritePads(CChunkBase& parent, const std::array<SPadRecord, N>& pads)
{
    for (size_t i = 0; i < N; ++i)
        if (!IndexedRecord(parent, kIdPad, static_cast<uint32_t>(i), pads[i])) return false;
    return true;
}

}  // namespace Perf
}  // namespace Lumora
