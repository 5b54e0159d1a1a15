#include "mididata/StyleRepair.h"

#include "mididata/Encoder.h"
#include "mididata/MidiEvent.h"
#include "mididata/StyleStream.inl"
#include "platform/Chunk.h"
#include "platform/ChunkNav.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

using namespace NstChunk;

constexpr int kMaxReferences = 64;
constexpr uint32_t kNormaliseMargin = 20000;

bool IsLeaf(const SChunkHeader& h) { return (h.flags & 0x08) != 0; }
bool IsBlock(const SChunkHeader& h)
{
    return IsLeaf(h) && h.id0 >= kFirstBlockId && h.id0 <= kLastBlockId;
}

// Moves from the root to the index list (style info, pool, index list);
// false, back at the root, when one of them is missing.
bool EnterIndexList(CChunkNav& nav)
{
    nav.GoRoot();
    if (!nav.IsValid()) return false;
    if (nav.Enter(SChunkWanted(kStyleInfoId), CChunkNav::BitClear, CChunkNav::BitSet) &&
        nav.Next(SChunkWanted(kPoolId), CChunkNav::BitClear, CChunkNav::BitClear) &&
        nav.Enter(SChunkWanted(kIndexListId), CChunkNav::BitClear, CChunkNav::BitSet))
        return true;
    nav.GoRoot();
    return false;
}

// Calls visit(nav) on every pattern leaf of the tree, element by element;
// visit may rewrite the current leaf and answers false to stop. Leaves the
// navigator at the root.
template <class Visit>
void ForEachPatternLeaf(CChunkNav& nav, Visit visit)
{
    nav.GoRoot();
    if (!nav.IsValid() || !nav.Enter()) return;
    do {
        const SChunkHeader& h = nav.GetHeader();
        if (h.id0 != kElementId || IsLeaf(h) || !nav.Enter()) continue;
        do {
            const SChunkHeader& c = nav.GetHeader();
            if (c.id0 == kPatternId && IsLeaf(c) && !visit(nav)) {
                nav.GoRoot();
                return;
            }
        } while (nav.Next());
        if (!nav.Leave()) break;
    } while (nav.Next());
    nav.GoRoot();
}

// Writes one event copy at time (a note of an old pad block moved on).
bool PutCopy(CEncoderBase& encoder, uint32_t time, const SMidiEvent& event, bool movePadNotes)
{
    SMidiEventNode* node = AllocEventNode();
    if (!node) {
        encoder.NoteOutOfMemory();
        return false;
    }
    bool ok = node->event.CopyFrom(event);
    if (ok && movePadNotes &&
        (event.GetKind() == kEventNoteOn || event.GetKind() == kEventNoteOff)) {
        int note = event.GetData1();
        if (note >= 36 && note <= 59)
            note -= 12;
        else if (note >= 60 && note <= 91)
            note += 36;
        node->event.eventWord =
            (node->event.eventWord & ~0x00FF0000u) | (uint32_t(note & 0x7F) << 16);
    }
    if (ok) ok = NstStream::PutAt(encoder, time, node);
    FreeEventChain(node);
    return ok;
}

// The reference event of an internal meta event: sub-type 3 or 4 and the
// reference number, or false.
bool ReferenceEvent(const SMidiEvent& event, uint8_t& subType, uint8_t& reference)
{
    if (event.GetKind() != kEventMeta || event.GetMetaType() != kMetaInternal) return false;
    const SEventData d = GetEventData(event);
    if (d.length < 2 || (d.bytes[0] != kNstRefStart && d.bytes[0] != kNstRefStop)) return false;
    subType = d.bytes[0];
    reference = d.bytes[1];
    return true;
}

bool IsInternal(const SMidiEvent& event)
{
    return event.GetKind() == kEventMeta && event.GetMetaType() == kMetaInternal;
}

// Parses the pool's blocks (nav on the index list); a leaf that does not
// parse keeps its place with an empty stream. Leaves nav on the last child.
std::vector<SNstTrackBlock> ParseBlocks(CChunkNav& nav, std::vector<uint8_t*>* data = nullptr,
                                        std::vector<uint32_t>* sizes = nullptr)
{
    std::vector<SNstTrackBlock> out;
    while (nav.Next()) {
        const SChunkHeader& h = nav.GetHeader();
        if (!IsBlock(h)) continue;
        SNstTrackBlock block;
        if (!block.Parse(nav.GetData(), nav.GetSize(), h.id0, h.id1, h.id2)) {
            block = SNstTrackBlock();
            block.id = h.id0;
            block.version = h.id1;
            block.release = h.id2;
        }
        out.push_back(std::move(block));
        if (data) data->push_back(nav.GetData());
        if (sizes) sizes->push_back(nav.GetSize());
    }
    return out;
}

// The block an index entry names, or null (traced) when it names none.
const SNstTrackBlock* NamedBlock(const SNstBlockIndex& index, size_t entry,
                                 const std::vector<SNstTrackBlock>& blocks)
{
    if (entry >= index.entries.size() || index.entries[entry] == 0 ||
        index.entries[entry] > blocks.size()) {
        OsTrace("Reference without a block ignored");
        return nullptr;
    }
    return &blocks[index.entries[entry] - 1u];
}

void PutU32(uint8_t* at, uint32_t v)
{
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

}  // namespace

uint16_t CNstChunkFixer::GetSplitMeter(CChunkNav& nav)
{
    uint16_t meter = 4 << 8 | 4;
    nav.GoRoot();
    if (!nav.IsValid() || !nav.Enter()) return meter;
    do {
        const SChunkHeader& h = nav.GetHeader();
        if (h.id0 != kElementId || IsLeaf(h)) continue;
        if (nav.Enter(SChunkWanted(kElementInfoId), CChunkNav::BitClear, CChunkNav::BitSet)) {
            SNstElementInfo info;
            const uint16_t v = uint16_t(nav.GetHeader().id1 << 8 | nav.GetHeader().id2);
            if (info.Parse(nav.GetData(), nav.GetSize(), v) && (info.meter >> 3) != 0)
                meter = uint16_t((info.meter >> 3) << 8 | (1u << (info.meter & 7)));
        }
        break;
    } while (nav.Next());
    nav.GoRoot();
    return meter;
}

namespace {

// A block leaf of the pool as the merge sees it.
struct SPoolLeaf {
    uint8_t* header;
    const uint8_t* data;
    uint32_t size;
    uint8_t id;
};

// Walks the pool's blocks after the index list (nav on it): each block's
// leaf, and the earlier block it duplicates (same size, id and bytes) or -1.
void FindDuplicateBlocks(CChunkNav& nav, std::vector<SPoolLeaf>& leaves,
                         std::vector<int64_t>& duplicateOf)
{
    std::unordered_multimap<uint64_t, size_t> seen;
    while (nav.Next()) {
        const SChunkHeader& h = nav.GetHeader();
        if (!IsBlock(h)) continue;
        const SPoolLeaf leaf{h.address, nav.GetData(), h.size, h.id0};
        uint64_t hash = 1469598103934665603ull ^ (uint64_t(leaf.size) << 8 | leaf.id);
        for (uint32_t i = 0; i < leaf.size; ++i) hash = (hash ^ leaf.data[i]) * 1099511628211ull;
        int64_t dup = -1;
        auto range = seen.equal_range(hash);
        for (auto it = range.first; it != range.second && dup < 0; ++it) {
            const SPoolLeaf& other = leaves[it->second];
            if (other.size == leaf.size && other.id == leaf.id &&
                std::memcmp(other.data, leaf.data, leaf.size) == 0)
                dup = int64_t(it->second);
        }
        if (dup < 0) seen.emplace(hash, leaves.size());
        leaves.push_back(leaf);
        duplicateOf.push_back(dup);
    }
}

// Deletes every duplicate leaf, later leaves first so that the addresses of
// earlier ones stay good.
void DeleteDuplicates(CChunkNav& nav, const std::vector<SPoolLeaf>& leaves,
                      const std::vector<int64_t>& duplicateOf)
{
    for (size_t i = leaves.size(); i-- > 0;)
        if (duplicateOf[i] >= 0 && (!nav.GoTo(leaves[i].header, 0) || !nav.Delete())) break;
}

// Every index entry names the new number of its block, or of the block that
// one duplicates.
void RenumberIndexEntries(SNstBlockIndex& index, const std::vector<int64_t>& duplicateOf,
                          const std::vector<uint32_t>& number)
{
    const size_t count = duplicateOf.size();
    for (uint16_t& entry : index.entries) {
        if (entry == 0 || entry > count) {
            OsTrace("Index entry beyond the blocks ignored");
            continue;
        }
        const size_t named = entry - 1u;
        const size_t kept = duplicateOf[named] >= 0 ? size_t(duplicateOf[named]) : named;
        entry = uint16_t(number[kept] + 1);
    }
}

}  // namespace

uint32_t CNstChunkFixer::MergeIdenticalBlocks(CChunkNav& nav)
{
    if (!EnterIndexList(nav)) return 0;
    uint8_t* const indexAddress = nav.GetHeader().address;
    SNstBlockIndex index;
    const bool indexRead = index.Parse(nav.GetData(), nav.GetSize());
    std::vector<SPoolLeaf> leaves;
    std::vector<int64_t> duplicateOf;
    FindDuplicateBlocks(nav, leaves, duplicateOf);
    // Each block's new number: its position less the duplicates up to it.
    const uint32_t count = uint32_t(leaves.size());
    std::vector<uint32_t> number(count);
    uint32_t duplicates = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (duplicateOf[i] >= 0) ++duplicates;
        number[i] = i - duplicates;
    }
    nav.GoRoot();
    if (duplicates == 0 || !indexRead) return std::min<uint32_t>(count, 0xFFFF) << 16;

    DeleteDuplicates(nav, leaves, duplicateOf);
    index.blockCount = uint16_t(count - duplicates);
    RenumberIndexEntries(index, duplicateOf, number);
    const std::vector<uint8_t> bytes = index.Write();
    if (nav.GoTo(indexAddress, 0) && nav.ResizeData(uint32_t(bytes.size())))
        // The data was just resized to the bytes.
        (void)nav.WriteData(bytes.data(), uint32_t(bytes.size()), 0);
    nav.GoRoot();
    return std::min<uint32_t>(count, 0xFFFF) << 16 | duplicates;
}

namespace {

// What the check of a stored tree carries from pattern to pattern: the
// index list and blocks (whose lengths it mends), the total size the
// normalised tree needs, and whether it needs normalising.
struct SChecking {
    const SNstBlockIndex& index;
    std::vector<SNstTrackBlock>& blocks;
    const std::vector<uint32_t>& blockSizes;
    bool strict;
    size_t referenceBase;
    int64_t total;
    bool needsNormalising;
    bool lengthFixed;
};

// Adds the data size + 8 of every pool leaf after the index list (nav on
// it, and back there after) to size; false when nav cannot go back.
[[nodiscard]] bool AddPoolLeavesSize(CChunkNav& nav, int64_t& size)
{
    uint8_t* const indexAddress = nav.GetHeader().address;
    while (nav.Next())
        if (IsLeaf(nav.GetHeader())) size += int64_t(nav.GetSize()) + 8;
    return bool(nav.GoTo(indexAddress, 0));
}

// How long each reference 0-63 plays in the pattern stream: from its start
// event to its stop event (a stop asks for normalising) or to the pattern's
// end, the larger of the stream's end and the pattern length.
void MeasurePlayTimes(const SNstPatternLeaf& leaf, uint64_t (&play)[kMaxReferences],
                      bool& needsNormalising)
{
    uint32_t start[kMaxReferences] = {};
    bool started[kMaxReferences] = {};
    const uint32_t final = NstStream::ForEachGroup(
        leaf.stream, leaf.streamSize, [&](uint32_t time, const SMidiEventNode* chain) {
            for (const SMidiEventNode* e = chain; e; e = e->GetNext()) {
                uint8_t type = 0, r = 0;
                if (!ReferenceEvent(e->event, type, r)) continue;
                if (r >= kMaxReferences) {
                    OsTrace("Reference number above 63 ignored");
                    continue;
                }
                if (type == kNstRefStart) {
                    start[r] = time;
                    started[r] = true;
                    continue;
                }
                if (started[r] && time >= start[r]) play[r] += time - start[r];
                started[r] = false;
                needsNormalising = true;
            }
            return true;
        });
    const uint32_t end = std::max(final, leaf.length);
    for (int r = 0; r < kMaxReferences; ++r)
        if (started[r] && end >= start[r]) play[r] += end - start[r];
}

// The pattern's share of the total: for each reference that plays, its
// block's data size times the times it plays, + 8. A block longer than its
// play time gives the pattern its length (again: check the pattern once
// more); one whose length its play time is not a whole multiple of (any
// shorter one when strict) takes the play time as its length.
uint64_t ShareOfReferences(SChecking& run, CChunkNav& n, const std::vector<SNstReference>& refs,
                           const uint64_t (&play)[kMaxReferences], int pass, bool& again)
{
    uint64_t share = 0;
    for (size_t r = 0; r < size_t(kMaxReferences) && !again; ++r) {
        if (play[r] == 0) continue;
        if (r >= refs.size()) continue;
        const SNstTrackBlock* named = NamedBlock(run.index, run.referenceBase + r, run.blocks);
        if (!named) continue;
        const size_t b = size_t(named - run.blocks.data());
        SNstTrackBlock& block = run.blocks[b];
        const uint64_t c = play[r];
        const uint64_t length = block.length;
        if (block.id != refs[r].kind + kFirstBlockId)
            OsTrace("Warning! Pattern type && use in CV are inconsistent!");
        if (block.id == kLastBlockId && n.GetHeader().id1 == 0) run.needsNormalising = true;
        uint64_t count = 1;
        if (length == 0)
            count = 1;  // a block of no length plays once
        else if (c < length) {
            if (pass == 0) {
                OsTrace("Warning! Uncorrect CV length found!\nForced to Pattern length.");
                uint8_t bytes[4];
                PutU32(bytes, block.length);
                (void)n.WriteData(bytes, 4, 0);  // the block's leaf was read with this length field
                again = true;
            }
        } else if ((c % length != 0 || run.strict) && !run.needsNormalising && length < c) {
            block.length = uint32_t(std::min<uint64_t>(c, 0xFFFFFFFFu));
            run.lengthFixed = true;
        } else
            count = c / length;
        share += uint64_t(run.blockSizes[b]) * count + 8;
    }
    return share;
}

// Checks one pattern leaf: many or equal neighbouring references ask for
// normalising; its references' share joins the total. A pattern whose
// length is mended is checked once more, no further.
bool CheckPattern(SChecking& run, CChunkNav& n)
{
    for (int pass = 0; pass < 2; ++pass) {
        SNstPatternLeaf leaf;
        if (!leaf.Parse(n.GetData(), n.GetSize())) return true;
        const std::vector<SNstReference>& refs = leaf.references;
        if (refs.size() > 8) run.needsNormalising = true;
        for (size_t i = 1; i < refs.size(); ++i)
            if (refs[i] == refs[i - 1]) run.needsNormalising = true;
        uint64_t play[kMaxReferences] = {};
        MeasurePlayTimes(leaf, play, run.needsNormalising);
        bool again = false;
        const uint64_t share = ShareOfReferences(run, n, refs, play, pass, again);
        if (again) continue;
        run.total += int64_t(std::min<uint64_t>(share, uint64_t(1) << 40));
        run.referenceBase += refs.size();
        return true;
    }
    return true;
}

// Every block leaf of the pool takes its current length.
void WriteBlockLengths(const std::vector<SNstTrackBlock>& blocks, const std::vector<uint8_t*>& data,
                       const std::vector<uint32_t>& sizes)
{
    OsTrace("Warning! Uncorrect Pattern length(s) found!\nForced to CV length.");
    for (size_t b = 0; b < blocks.size(); ++b)
        if (sizes[b] >= 4) PutU32(data[b], blocks[b].length);
}

}  // namespace

uint32_t CNstChunkFixer::Check(CChunkNav& nav, bool strict)
{
    m_blocks.clear();
    nav.GoRoot();
    if (!nav.IsValid()) return 0;
    const uint32_t rootSize = nav.GetSize();
    if (!EnterIndexList(nav)) return 0;
    SNstBlockIndex index;
    if (!index.Parse(nav.GetData(), nav.GetSize())) index = SNstBlockIndex();
    // Every pool leaf after the index list leaves the total.
    int64_t poolLeaves = 0;
    if (!AddPoolLeavesSize(nav, poolLeaves)) return 0;
    std::vector<uint8_t*> blockData;
    std::vector<uint32_t> blockSizes;
    m_blocks = ParseBlocks(nav, &blockData, &blockSizes);

    SChecking run{index, m_blocks, blockSizes, strict, 0, int64_t(rootSize) - poolLeaves,
                  false, false};
    ForEachPatternLeaf(nav, [&](CChunkNav& n) { return CheckPattern(run, n); });
    if (run.lengthFixed) WriteBlockLengths(m_blocks, blockData, blockSizes);
    nav.GoRoot();
    if (run.needsNormalising || run.total != int64_t(rootSize))
        return uint32_t(std::clamp<int64_t>(run.total, 0, int64_t(0xFFFFFFFFu - kNormaliseMargin)) +
                        kNormaliseMargin);
    m_blocks.clear();
    return 0;
}

namespace {

// What the normalising walk over the source patterns carries: the source's
// index list and blocks, the scratch buffer every rendered block must fit,
// the entry of the current pattern's first reference, the blocks made so
// far, and whether one did not fit.
struct SNormalising {
    const SNstBlockIndex& index;
    const std::vector<SNstTrackBlock>& stored;
    uint8_t* scratch;
    uint32_t size;
    size_t referenceBase = 0;
    std::vector<SNstTrackBlock> made;
    bool overflow = false;
};

// Plays reference r's block from t0 to t1, pass after pass.
void PlayReference(SNormalising& run, CMemEncoder& encoder, size_t r, uint32_t t0, uint32_t t1)
{
    const SNstTrackBlock* b = NamedBlock(run.index, run.referenceBase + r, run.stored);
    if (!b || t1 <= t0) return;
    const bool movePadNotes = b->id == kLastBlockId && b->version == 0;
    for (uint64_t pass = t0; pass < t1 && !run.overflow; pass += b->length) {
        bool wrote = false;
        NstStream::ForEachGroup(b->stream, b->streamSize,
                                [&](uint32_t time, const SMidiEventNode* chain) {
                                    const uint64_t at = pass + time;
                                    if (at >= t1 || (b->length != 0 && time >= b->length))
                                        return false;
                                    for (const SMidiEventNode* e = chain; e; e = e->GetNext()) {
                                        if (GetEventClass(e->event) != kClassChannel) continue;
                                        if (!PutCopy(encoder, uint32_t(at), e->event, movePadNotes))
                                            run.overflow = true;
                                        wrote = true;
                                    }
                                    return !run.overflow;
                                });
        // Every later pass writes the same or less: a pass that wrote
        // nothing ends the playing (a silent block over a long span would
        // otherwise be walked tick by tick).
        if (b->length == 0 || !wrote) break;
    }
}

// The new block of the group of equal neighbouring references g to h - 1:
// it plays what the group's references played in turn.
void RenderGroupBlock(SNormalising& run, const SNstPatternLeaf& leaf, size_t g, size_t h)
{
    const SNstTrackBlock* first = NamedBlock(run.index, run.referenceBase + g, run.stored);
    SNstTrackBlock block;
    block.id =
        first ? first->id : uint8_t(std::min<uint8_t>(leaf.references[g].kind, 3) + kFirstBlockId);
    block.version = block.id == kLastBlockId ? 1 : 0;
    block.release = 0;
    if (first) {
        block.firstByte = first->firstByte;
        block.secondByte = first->secondByte;
    }
    // Every rendered block must fit the copy: the encoder writes into a
    // buffer of that size and a write that does not fit ends the
    // normalising, which also bounds the passes that write something.
    CMemEncoder encoder(run.scratch, run.size, false);
    int64_t active = -1;
    uint32_t activeStart = 0;
    const uint32_t final = NstStream::ForEachGroup(
        leaf.stream, leaf.streamSize, [&](uint32_t time, const SMidiEventNode* chain) {
            for (const SMidiEventNode* e = chain; e; e = e->GetNext()) {
                uint8_t type = 0, r = 0;
                if (!ReferenceEvent(e->event, type, r) || r < g || r >= h) continue;
                if (type == kNstRefStop && active != r) continue;
                if (active >= 0) PlayReference(run, encoder, size_t(active), activeStart, time);
                active = type == kNstRefStart ? int64_t(r) : -1;
                activeStart = time;
            }
            return !run.overflow;
        });
    const uint32_t end = std::max(final, leaf.length);
    if (active >= 0) PlayReference(run, encoder, size_t(active), activeStart, end);
    if (!encoder.PutEndOfTrack(end) || !encoder.Close()) run.overflow = true;
    block.length = end;
    block.Own(NstStream::Written(encoder));
    run.made.push_back(std::move(block));
}

// The bytes of a pattern leaf in the plain form: a start event at time 0
// for each reference, then the old stream's internal events other than
// references, ended at the pattern length. ok is set false when the stream
// could not be written (memory ran out).
std::vector<uint8_t> PlainPatternLeaf(const SNstPatternLeaf& leaf,
                                      const std::vector<SNstReference>& references, bool& ok)
{
    CMemEncoder encoder(false);
    // Events the encoder refuses are left out; memory running out shows in
    // the encoder.
    for (size_t k = 0; k < references.size(); ++k) {
        const uint8_t bytes[4] = {kNstRefStart, uint8_t(k), 0, 0};
        (void)NstStream::PutInternalAt(encoder, 0, bytes, 4);
    }
    NstStream::ForEachGroup(leaf.stream, leaf.streamSize,
                            [&](uint32_t time, const SMidiEventNode* chain) {
                                if (time > leaf.length) return false;
                                for (const SMidiEventNode* e = chain; e; e = e->GetNext()) {
                                    uint8_t type = 0, r = 0;
                                    if (IsInternal(e->event) && !ReferenceEvent(e->event, type, r))
                                        (void)PutCopy(encoder, time, e->event, false);
                                }
                                return !encoder.HasRunOutOfMemory();
                            });
    (void)encoder.PutEndOfTrack(leaf.length);
    (void)encoder.Close();
    if (encoder.HasRunOutOfMemory()) ok = false;
    const std::vector<uint8_t> stream = NstStream::Written(encoder);
    SNstPatternLeaf out;
    out.length = leaf.length;
    out.stream = stream.data();
    out.streamSize = uint32_t(stream.size());
    out.references = references;
    return out.Write();
}

// One source pattern leaf: a new block for each group of equal neighbouring
// references, and the leaf's plain-form bytes (none for a leaf that does
// not parse, which stays as it is).
std::vector<uint8_t> NormalisePattern(SNormalising& run, CChunkNav& n)
{
    SNstPatternLeaf leaf;
    if (!leaf.Parse(n.GetData(), n.GetSize())) return {};
    const std::vector<SNstReference>& refs = leaf.references;
    std::vector<SNstReference> firsts;
    for (size_t g = 0; g < refs.size();) {
        size_t h = g + 1;
        while (h < refs.size() && refs[h] == refs[g]) ++h;
        firsts.push_back(refs[g]);
        RenderGroupBlock(run, leaf, g, h);
        g = h;
    }
    bool written = true;
    std::vector<uint8_t> bytes = PlainPatternLeaf(leaf, firsts, written);
    // A leaf cut short (memory ran out) ends the normalising.
    if (!written) run.overflow = true;
    run.referenceBase += refs.size();
    return bytes;
}

// With nav on the index list: the pool's leaves after it (up to the first
// bytes that form no chunk) give way to the new blocks in one resize of the
// pool, so the rest of the tree moves once however many blocks there are.
[[nodiscard]] bool ReplacePoolBlocks(CChunkNav& nav, const std::vector<SNstTrackBlock>& made)
{
    uint8_t* const indexAddress = nav.GetHeader().address;
    uint8_t* oldEnd = nav.GetData() + nav.GetSize();
    while (nav.Next()) oldEnd = nav.GetData() + nav.GetSize();
    if (!nav.GoTo(indexAddress, 0)) return false;
    uint8_t* const blocksAt = nav.GetData() + nav.GetSize();
    std::vector<std::vector<uint8_t>> blockBytes;
    blockBytes.reserve(made.size());
    uint64_t blocksSize = 0;
    for (const SNstTrackBlock& block : made) {
        blockBytes.push_back(block.Write());
        blocksSize += CHUNK_HEADER_SIZE + blockBytes.back().size();
    }
    if (!nav.Leave()) return false;
    const uint32_t head = uint32_t(blocksAt - nav.GetData());
    const std::vector<uint8_t> rest(oldEnd, nav.GetData() + nav.GetSize());
    const uint64_t poolSize = head + blocksSize + rest.size();
    uint8_t* pool = nullptr;
    if (poolSize > UINT32_MAX || !nav.ResizeData(uint32_t(poolSize), pool)) return false;
    uint8_t* at = pool + head;
    for (size_t b = 0; b < made.size(); ++b) {
        SChunkHeader header;
        header.id0 = made[b].id;
        header.id1 = made[b].version;
        header.flags = CHUNK_FLAG_LEAF;
        header.size = uint32_t(blockBytes[b].size());
        header.address = at;
        header.Write();
        if (!blockBytes[b].empty())
            std::memcpy(at + CHUNK_HEADER_SIZE, blockBytes[b].data(), blockBytes[b].size());
        at += CHUNK_HEADER_SIZE + blockBytes[b].size();
    }
    if (!rest.empty()) std::memcpy(at, rest.data(), rest.size());
    return true;
}

// The index list at indexAddress becomes the plain one: count blocks,
// entries 1 to count.
[[nodiscard]] bool WritePlainIndexList(CChunkNav& nav, uint8_t* indexAddress, size_t count)
{
    SNstBlockIndex plain;
    plain.blockCount = uint16_t(count);
    for (size_t i = 0; i < count; ++i) plain.entries.push_back(uint16_t(i + 1));
    const std::vector<uint8_t> indexBytes = plain.Write();
    return nav.GoTo(indexAddress, 0) && nav.ResizeData(uint32_t(indexBytes.size())) &&
           nav.WriteData(indexBytes.data(), uint32_t(indexBytes.size()), 0);
}

// Each pattern leaf in order takes its new bytes (a leaf without any keeps
// its own).
[[nodiscard]] bool WritePatternLeaves(CChunkNav& nav,
                                      const std::vector<std::vector<uint8_t>>& patterns)
{
    size_t p = 0;
    bool failed = false;
    ForEachPatternLeaf(nav, [&](CChunkNav& n) {
        if (p >= patterns.size()) return false;
        const std::vector<uint8_t>& bytes = patterns[p++];
        if (bytes.empty()) return true;
        if (!n.ResizeData(uint32_t(bytes.size())) ||
            !n.WriteData(bytes.data(), uint32_t(bytes.size()), 0))
            failed = true;
        return !failed;
    });
    return !failed;
}

}  // namespace

std::unique_ptr<CChunkNav> CNstChunkFixer::Normalise(CChunkNav& source, uint8_t* buffer,
                                                     uint32_t size)
{
    m_blocks.clear();
    source.GoRoot();
    if (!buffer || !source.IsValid() || uint64_t(source.GetSize()) + 8 > size) return nullptr;
    auto copy = std::make_unique<CChunkNav>(source, buffer, size);
    if (!copy->IsValid()) return nullptr;
    copy->GoRoot();
    if (!EnterIndexList(source)) return copy;
    if (!EnterIndexList(*copy)) {
        source.GoRoot();
        return copy;
    }
    SNstBlockIndex index;
    if (!index.Parse(source.GetData(), source.GetSize())) index = SNstBlockIndex();
    const std::vector<SNstTrackBlock> stored = ParseBlocks(source);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[size]);
    if (!scratch) {
        source.GoRoot();
        return nullptr;
    }

    // One walk over the source patterns makes the new blocks and the new
    // pattern leaves; the copy then takes them.
    SNormalising run{index, stored, scratch.get(), size, 0, {}, false};
    std::vector<std::vector<uint8_t>> patterns;
    ForEachPatternLeaf(source, [&](CChunkNav& n) {
        patterns.push_back(NormalisePattern(run, n));
        return !run.overflow;
    });
    source.GoRoot();
    if (run.overflow || run.made.size() > 0xFFFF) return nullptr;

    uint8_t* const indexAddress = copy->GetHeader().address;
    if (!ReplacePoolBlocks(*copy, run.made) ||
        !WritePlainIndexList(*copy, indexAddress, run.made.size()) ||
        !WritePatternLeaves(*copy, patterns))
        return nullptr;
    copy->GoRoot();
    return copy;
}

uint32_t CNstChunkFixer::NormaliseBlockStreams(CChunkNav& nav)
{
    if (!EnterIndexList(nav)) return 0;
    uint32_t count = 0;
    uint32_t replaced = 0;
    CNstChannelState state;
    state.SetReferences();
    while (nav.Next()) {
        const SChunkHeader& h = nav.GetHeader();
        if (!IsBlock(h)) continue;
        ++count;
        SNstTrackBlock block;
        if (!block.Parse(nav.GetData(), nav.GetSize(), h.id0, h.id1, h.id2)) continue;
        SNstTrackBlock clean;
        if (state.NormaliseBlock(block, clean, true)) continue;
        // A stream cut short (memory ran out) does not replace the block.
        if (state.HasWriteFailed()) continue;
        const std::vector<uint8_t> bytes = clean.Write();
        if (!nav.ResizeData(uint32_t(bytes.size())) ||
            !nav.WriteData(bytes.data(), uint32_t(bytes.size()), 0))
            break;
        ++replaced;
    }
    nav.GoRoot();
    return std::min<uint32_t>(count, 0xFFFF) << 16 | std::min<uint32_t>(replaced, 0xFFFF);
}

namespace {

// Moves to the block with the given ordinal (0 for the first after the index
// list); false when the pool holds fewer.
bool GoToBlock(CChunkNav& nav, size_t ordinal)
{
    if (!EnterIndexList(nav)) return false;
    size_t seen = 0;
    while (nav.Next())
        if (IsBlock(nav.GetHeader()) && seen++ == ordinal) return true;
    nav.GoRoot();
    return false;
}

struct SPieceEvent {
    uint32_t time;
    uint8_t order;  // stops before starts at one time
    uint8_t bytes[4];
    int length;
};

// Extracts each piece of a split block: the distinct pieces' bytes in
// order; a piece equal to an earlier one takes its number (counted in
// sameHere), and a run of one piece plays on as one reference.
std::vector<std::vector<uint8_t>> NumberPieces(CNstChannelState& state, SNstTrackBlock& block,
                                               uint32_t& sameHere)
{
    std::vector<std::vector<uint8_t>> distinct;
    for (size_t i = 0; i < block.pieces.size(); ++i) {
        SNstTrackBlock piece;
        // A piece that cannot be made (memory ran out): no split at all.
        if (!state.ExtractPiece(block, i, piece)) return {};
        std::vector<uint8_t> bytes = piece.Write();
        size_t number = 0;
        while (number < distinct.size() && distinct[number] != bytes) ++number;
        if (number == distinct.size())
            distinct.push_back(std::move(bytes));
        else
            ++sameHere;
        block.pieces[i].number = uint32_t(number);
        if (i > 0 && block.pieces[i - 1].number == number) {
            block.pieces[i].startRef = false;
            block.pieces[i - 1].stopRef = false;
        }
    }
    return distinct;
}

// The index entries once a blocks follow block number split: every entry
// naming a later block grows by a.
std::vector<uint16_t> RenumberEntries(const std::vector<uint16_t>& entries, uint32_t split,
                                      uint32_t a)
{
    std::vector<uint16_t> out = entries;
    for (uint16_t& e : out)
        if (e > split) e = uint16_t(std::min<uint32_t>(e + a, 0xFFFF));
    return out;
}

// The pattern stream encoded again with reference d played as references d
// to d + a, one per piece: each piece's start and stop events are written
// when due, references above d move up by a, and d's own events are left
// out. The stream ends at the pattern length. ok is set false when the
// stream could not be written (memory ran out).
std::vector<uint8_t> EncodePieceReferences(const std::vector<uint8_t>& stream,
                                           const std::vector<SNstSplitPiece>& pieces, size_t d,
                                           uint32_t a, uint32_t length, bool& ok)
{
    std::vector<SPieceEvent> due;
    for (const SNstSplitPiece& piece : pieces) {
        const uint8_t r = uint8_t(d + piece.number);
        const uint64_t end = uint64_t(piece.start) + piece.length;
        if (piece.stopRef && end < length)
            due.push_back({uint32_t(end), 0, {kNstRefStop, r, 0, 0}, 2});
        if (piece.startRef) due.push_back({piece.start, 1, {kNstRefStart, r, 0, 0}, 4});
    }
    std::stable_sort(due.begin(), due.end(), [](const SPieceEvent& x, const SPieceEvent& y) {
        return x.time != y.time ? x.time < y.time : x.order < y.order;
    });
    size_t next = 0;
    CMemEncoder encoder(false);
    NstStream::ForEachGroup(
        stream.data(), uint32_t(stream.size()), [&](uint32_t time, const SMidiEventNode* chain) {
            // Events the encoder refuses are left out; memory running out
            // shows in the encoder.
            for (; next < due.size() && due[next].time <= time; ++next)
                (void)NstStream::PutInternalAt(encoder, due[next].time, due[next].bytes,
                                               due[next].length);
            for (const SMidiEventNode* e = chain; e; e = e->GetNext()) {
                if (!IsInternal(e->event)) continue;
                uint8_t type = 0, r = 0;
                if (!ReferenceEvent(e->event, type, r)) {
                    (void)PutCopy(encoder, time, e->event, false);
                    continue;
                }
                if (r == d) continue;
                const SEventData data = GetEventData(e->event);
                std::vector<uint8_t> bytes(data.bytes, data.bytes + data.length);
                if (r > d) bytes[1] = uint8_t(r + a);
                (void)NstStream::PutInternalAt(encoder, time, bytes.data(), int(bytes.size()));
            }
            return !encoder.HasRunOutOfMemory();
        });
    for (; next < due.size(); ++next)
        if (due[next].time <= length)
            (void)NstStream::PutInternalAt(encoder, due[next].time, due[next].bytes,
                                           due[next].length);
    (void)encoder.PutEndOfTrack(length);
    (void)encoder.Close();
    if (encoder.HasRunOutOfMemory()) ok = false;
    return NstStream::Written(encoder);
}

// Every pattern leaf's new bytes (none for a leaf left as it is) once the
// block numbered split plays as a + 1 pieces: each reference to it gains a
// references and index entries after its own, and the stream is encoded
// again. fits turns false when the references would overflow.
std::vector<std::vector<uint8_t>> ReferencePieces(CChunkNav& nav, const SNstTrackBlock& block,
                                                  std::vector<uint16_t>& entries, uint32_t split,
                                                  uint32_t a, bool& fits)
{
    std::vector<std::vector<uint8_t>> patterns;
    size_t base = 0;
    ForEachPatternLeaf(nav, [&](CChunkNav& n) {
        SNstPatternLeaf leaf;
        patterns.emplace_back();
        if (!leaf.Parse(n.GetData(), n.GetSize())) return true;
        std::vector<SNstReference> refs = leaf.references;
        std::vector<uint8_t> stream(leaf.stream, leaf.stream + leaf.streamSize);
        bool changed = false;
        for (size_t d = 0; d < refs.size() && fits; ++d) {
            if (base + d >= entries.size() || entries[base + d] != split) continue;
            if (refs.size() + a > 255 || d + a > 255 || entries.size() + a > 0xFFFF) {
                OsTrace("Block left whole: too many references");
                fits = false;
                break;
            }
            for (uint32_t k = 1; k <= a; ++k)
                entries.insert(entries.begin() + std::ptrdiff_t(base + d + k), uint16_t(split + k));
            refs.insert(refs.begin() + std::ptrdiff_t(d + 1), a, refs[d]);
            bool written = true;
            stream = EncodePieceReferences(stream, block.pieces, d, a, leaf.length, written);
            if (!written) {
                // A stream cut short (memory ran out): the block stays whole.
                OsTrace("Block left whole: a pattern could not be written");
                fits = false;
                break;
            }
            changed = true;
            d += a;
        }
        if (changed) {
            if (refs.size() > 31) OsTrace("Warning! Many Cv Patterns %d");
            SNstPatternLeaf out;
            out.length = leaf.length;
            out.stream = stream.data();
            out.streamSize = uint32_t(stream.size());
            out.references = refs;
            patterns.back() = out.Write();
        }
        base += refs.size();  // the entries of this pattern, new ones included
        return fits;
    });
    return patterns;
}

// How much the tree grows when the split block (header h) gives way to the
// distinct pieces, the index list takes the new entries and the patterns
// their new bytes.
int64_t SplitGrowth(CChunkNav& nav, const SChunkHeader& h, size_t oldEntries, size_t newEntries,
                    const std::vector<std::vector<uint8_t>>& distinct,
                    const std::vector<std::vector<uint8_t>>& patterns)
{
    int64_t growth = 2 * (int64_t(newEntries) - int64_t(oldEntries)) - (int64_t(h.size) + 8);
    for (const std::vector<uint8_t>& piece : distinct) growth += int64_t(piece.size()) + 8;
    size_t p = 0;
    ForEachPatternLeaf(nav, [&](CChunkNav& n) {
        if (p < patterns.size() && !patterns[p].empty())
            growth += int64_t(patterns[p].size()) - n.GetSize();
        ++p;
        return true;
    });
    return growth;
}

// The edits of one split: the pieces go in after the split block (header
// h, at ordinal), which is deleted; the patterns take their new bytes and
// the index list is written again.
[[nodiscard]] bool ReplaceSplitBlock(CChunkNav& nav, size_t ordinal, const SChunkHeader& h,
                                     const std::vector<std::vector<uint8_t>>& distinct,
                                     const std::vector<std::vector<uint8_t>>& patterns,
                                     const SNstBlockIndex& index)
{
    bool ok = GoToBlock(nav, ordinal);
    for (const std::vector<uint8_t>& piece : distinct)
        ok = ok &&
             nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitSet, h.id0, h.id1, h.id2,
                             uint32_t(piece.size())) &&
             nav.WriteData(piece.data(), uint32_t(piece.size()), 0);
    ok = ok && GoToBlock(nav, ordinal) && nav.Delete();
    size_t p = 0;
    ForEachPatternLeaf(nav, [&](CChunkNav& n) {
        if (p < patterns.size() && !patterns[p].empty())
            ok = ok && n.ResizeData(uint32_t(patterns[p].size())) &&
                 n.WriteData(patterns[p].data(), uint32_t(patterns[p].size()), 0);
        ++p;
        return ok;
    });
    const std::vector<uint8_t> indexBytes = index.Write();
    return ok && EnterIndexList(nav) && nav.ResizeData(uint32_t(indexBytes.size())) &&
           nav.WriteData(indexBytes.data(), uint32_t(indexBytes.size()), 0);
}

}  // namespace

uint32_t CNstChunkFixer::SplitLongBlocks(CChunkNav& nav, uint32_t target)
{
    const uint16_t meter = GetSplitMeter(nav);
    if (!EnterIndexList(nav)) return 0;
    SNstBlockIndex index;
    if (!index.Parse(nav.GetData(), nav.GetSize())) {
        nav.GoRoot();
        return 0;
    }
    uint32_t added = 0;
    uint32_t identical = 0;
    CNstChannelState state;
    state.SetReferences();
    for (size_t ordinal = 0; GoToBlock(nav, ordinal);) {
        const SChunkHeader h = nav.GetHeader();
        SNstTrackBlock block;
        if (h.id0 == kLastBlockId || h.id2 != 0 ||
            !block.Parse(nav.GetData(), nav.GetSize(), h.id0, h.id1, h.id2) ||
            state.FindSplitPieces(block, meter, target) == 0) {
            ++ordinal;
            continue;
        }
        uint32_t sameHere = 0;
        const std::vector<std::vector<uint8_t>> distinct = NumberPieces(state, block, sameHere);
        if (distinct.empty()) {
            OsTrace("Block left whole: its pieces could not be made");
            ++ordinal;
            continue;
        }
        const uint32_t a = uint32_t(distinct.size() - 1);
        const uint32_t split = uint32_t(ordinal + 1);  // its number in the index list

        std::vector<uint16_t> entries = RenumberEntries(index.entries, split, a);
        bool fits = uint64_t(index.blockCount) + a <= 0xFFFF;
        const std::vector<std::vector<uint8_t>> patterns =
            ReferencePieces(nav, block, entries, split, a, fits);
        // All edits are made only when they fit the buffer, so the tree is
        // never left half changed.
        const int64_t growth =
            SplitGrowth(nav, h, index.entries.size(), entries.size(), distinct, patterns);
        if (!fits || growth > int64_t(nav.GetFree())) {
            if (fits) OsTrace("Block left whole: no room to split it");
            ++ordinal;
            continue;
        }
        index.entries = std::move(entries);
        index.blockCount = uint16_t(index.blockCount + a);
        // A failure cannot happen once the room was checked.
        if (!ReplaceSplitBlock(nav, ordinal, h, distinct, patterns, index)) break;
        added += a;
        identical += sameHere;
        ordinal += distinct.size();
    }
    nav.GoRoot();
    return std::min<uint32_t>(identical, 0xFFFF) << 16 | std::min<uint32_t>(added, 0xFFFF);
}
