/*
 * Turns a style between its chunk bytes and the elements, patterns and tracks held in memory. Each
 * leaf struct has a Parse that accepts older layouts by version and a matching Write. ReadChunk
 * takes the style info leaf first, then walks the element containers with one navigator while a
 * second one hands out track blocks from the pool; references and blocks are paired by order
 * alone. BuildChunk writes in that same order, so its loops must visit elements, patterns and
 * tracks alike. On the way out, every track's events run through CNstChannelState, which drops
 * stray events and adds the ones that bring the channel back to rest.
 */
#include "mididata/StyleReader.h"

#include "mididata/Encoder.h"
#include "mididata/MidiEvent.h"
#include "platform/BoundedReader.h"
#include "platform/Chunk.h"
#include "platform/ChunkNav.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace NstChunk;

// Stores the high byte first, to match the U16BE reads. The casts drop anything above 16 bits, so
// a wider value must be split first, as PutU32 does.
void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v >> 16);
    PutU16(out, v & 0xFFFF);
}

// Mode bytes an element accepts from an element info leaf, by leaf version.
bool ModeAccepted(int element, uint16_t version, uint8_t mode)
{
    const bool variation = element < kNstWideElements;
    const bool free =
        element == 6 || element == 7 || element == 10 || element == 13 || element == 14;
    // The version holds the leaf's id1 in the high byte and id2 in the low one. From 0x0101 on, an
    // element below kNstWideElements takes mode 2 or 3 and a free one 0 to 2: element 10 with mode
    // 1 passes, element 6 with mode 5 does not. Version 0 leaves carry no mode byte, so nothing is
    // accepted for them.
    if (version >= 0x0101) return (variation && (mode == 2 || mode == 3)) || (free && mode <= 2);
    if (version >= 0x0001) return free && mode <= 2;
    return false;
}

// Controller references of the block scan.
int8_t ControllerReference(int controller)
{
    // A result of 0 or above is the value the controller must hold again when a block ends. An
    // event for a kNotAllowed controller is dropped by Track.
    switch (controller) {
    case 1:
    case 2:
    case 64:
    case 80:
    case 81: return 0;
    case 10:
    case 16:
    case 71:
    case 74: return 64;
    case 11:
    case 12:
    case 13:
    case 82: return CNstChannelState::kIgnored;
    default: return CNstChannelState::kNotAllowed;
    }
}

// The index of the next set bit of mask above previous (-1 for the first).
int NextBit(uint32_t mask, int previous, int limit)
{
    // Starting after previous lets a caller feed each result back in. With mask 0x0B the calls
    // give 0, 1, 3 and then limit, which means that no bit is left. The shift needs limit to be at
    // most 32.
    for (int i = previous + 1; i < limit; ++i)
        if (mask & (1u << i)) return i;
    return limit;
}

}  // namespace

uint32_t NstCountEvents(const uint8_t* data, uint32_t size)
{
    uint32_t count = 0;
    // A chain holds the events that share one time, so the inner loop counts events and not times.
    NstStream::ForEachGroup(data, size, [&](uint32_t, const SMidiEventNode* chain) {
        for (const SMidiEventNode* n = chain; n; n = n->GetNext()) ++count;
        return true;
    });
    return count;
}

// ---- leaves -------------------------------------------------------------------------

bool SNstStyleInfo::Parse(const uint8_t* data, uint32_t size, uint8_t release)
{
    // Later releases only append fields, so each release test reads a longer tail of the same
    // record. Fields that an older release lacks keep the values the struct already had. On false
    // the struct may be partly overwritten, so callers must drop it.
    CBoundedReader in(data, size);
    const uint8_t n = in.U8();
    // The name is copied straight from the buffer and not through a checked read, so its length
    // has to be tested first.
    if (!in.Has(n)) return false;
    NstCopyName(name, reinterpret_cast<const char*>(in.Current()), n);
    (void)in.Skip(n);  // Has checked the bytes above
    firstValues = in.U16BE();
    secondValues = in.U8();
    dataMask = in.U16BE();
    // Before release 3 there is no separate mask of stored elements, and the data mask serves for
    // both.
    storedMask = dataMask;
    if (release >= 1) thirdValues = in.U8();
    if (release >= 2) {
        (void)in.Read(fourthValues, kNstTrackCount);  // sticky: Ok() is tested after the record
        styleByte1 = in.U8();
        styleByte2 = in.U8();
    }
    if (release >= 3) storedMask = in.U16BE();
    return in.Ok();
}

std::vector<uint8_t> SNstStyleInfo::Write(uint8_t release) const
{
    // The field order and the release tests must mirror Parse. The caller has to put the same
    // release into the chunk header, or the reader would expect another length.
    std::vector<uint8_t> out;
    // Leaves room for the terminator and stops within the array even when the name has none.
    const size_t n = strnlen(name, kNstNameSize - 1);
    out.push_back(uint8_t(n));
    out.insert(out.end(), name, name + n);
    PutU16(out, firstValues);
    out.push_back(secondValues);
    PutU16(out, dataMask);
    if (release >= 1) out.push_back(thirdValues);
    if (release >= 2) {
        out.insert(out.end(), fourthValues, fourthValues + kNstTrackCount);
        out.push_back(styleByte1);
        out.push_back(styleByte2);
    }
    if (release >= 3) PutU16(out, storedMask);
    return out;
}

// The version is id1 and id2 of the leaf joined to 16 bits. Fields sit at positions that depend on
// every earlier version test, so the reads can't be reordered.
bool SNstElementInfo::Parse(const uint8_t* data, uint32_t size, uint16_t version)
{
    CBoundedReader in(data, size);
    patternMask = in.U8();
    hasLegacyDefault = version < 0x0100;
    if (hasLegacyDefault) legacyDefault = in.U8();
    meter = in.U8();
    const uint8_t count = in.U8();
    for (int i = 0; i < count; ++i) {
        // Entries past the table's end are still read, so that the mode byte and what follows are
        // found at the right place.
        const uint8_t entry = in.U8();
        if (i < kNstCvEntries) cvTable[i] = entry;
    }
    // A shorter table is filled up with entry 0, then entries 22 and 23 take over 13 and 15 where
    // the leaf had none. With count 22 both are replaced; with count 23 the leaf's own entry 22
    // stays and just 23 is copied. With count 0 the table keeps what the struct held.
    if (count < kNstCvEntries) {
        for (int i = count; i < kNstCvEntries; ++i) cvTable[i] = cvTable[0];
        if (count <= 22) cvTable[22] = cvTable[13];
        if (count <= 23) cvTable[23] = cvTable[15];
    }
    hasMode = version != 0;
    if (hasMode) modeByte = in.U8();
    if (version >= 0x0102) {
        // The two bytes passed over after the mask are the ones Write fills with 0x00 and 0x0A.
        trackMask = in.U8();
        (void)in.Skip(2);                               // sticky: Ok() is tested after the record
        (void)in.Read(elementBytes, kNstElementBytes);  // sticky: Ok() is tested after the record
    }
    // Leaves older than 0x0103 have no flag and count as set. Any stored value other than 0
    // becomes 1.
    flag = 1;
    if (version >= 0x0103) flag = in.U8() ? 1 : 0;
    return in.Ok();
}

// Writes the layout with mode byte, track mask, element bytes and flag, and without the legacy
// default. Parse reads it back rightly only under a version of 0x0103 or above, so the chunk's ids
// must say so.
std::vector<uint8_t> SNstElementInfo::Write() const
{
    std::vector<uint8_t> out;
    out.push_back(patternMask);
    out.push_back(meter);
    out.push_back(kNstCvEntries);
    out.insert(out.end(), cvTable, cvTable + kNstCvEntries);
    out.push_back(modeByte);
    out.push_back(trackMask);
    out.push_back(0x00);
    out.push_back(0x0A);
    out.insert(out.end(), elementBytes, elementBytes + kNstElementBytes);
    out.push_back(flag);
    return out;
}

// The leaf is stored by column, not by track: six bytes for each track, then three for each, then
// one packed byte for each, then another. That is why the loops stay separate; merging them would
// read the bytes of one track into another.
bool SNstTrackParamsLeaf::Parse(const uint8_t* data, uint32_t size, uint16_t version,
                                bool hasLegacy, uint8_t legacyDefault)
{
    CBoundedReader in(data, size);
    for (SNstTrackParams& p : params) {
        (void)in.Read(p.b, 6);  // sticky: Ok() is tested after the record
        // Clears what an older leaf doesn't carry, so that old and new leaves give complete
        // records. Value 12 starts at 4 and is replaced from version 3 on.
        for (int i = 6; i < kNstTrackParamBytes; ++i) p.b[i] = 0;
        p.b[kParamValue12] = 4;
    }
    if (version >= 1)
        // Sticky: Ok() is tested after the record.
        for (SNstTrackParams& p : params) (void)in.Read(p.b + kParamOffset, 3);
    for (SNstTrackParams& p : params) {
        // Two values share a byte: 0x65 gives value 9 = 5 (low five bits) and value 10 = 3 (high
        // three). Before version 2 every track takes the element info's legacy default, split in
        // the same way, or 0 if there was none.
        const uint8_t packed = version >= 2 ? in.U8() : (hasLegacy ? legacyDefault : 0);
        p.b[kParamValue9] = packed & 0x1F;
        p.b[kParamValue10] = packed >> 5;
    }
    if (version >= 3)
        for (SNstTrackParams& p : params) {
            // Here the split is in halves: 0x74 gives value 11 = 7 and value 12 = 4.
            const uint8_t packed = in.U8();
            p.b[kParamValue11] = packed >> 4;
            p.b[kParamValue12] = packed & 0x0F;
        }
    return in.Ok();
}

// Writes all four columns, which is the layout Parse expects from version 3 on.
std::vector<uint8_t> SNstTrackParamsLeaf::Write() const
{
    std::vector<uint8_t> out;
    for (const SNstTrackParams& p : params) out.insert(out.end(), p.b, p.b + 6);
    for (const SNstTrackParams& p : params) out.insert(out.end(), p.b + kParamOffset, p.b + 9);
    // Undoes the split in Parse: value 10 = 3 and value 9 = 5 give 0x65. A value 10 above 7 would
    // lose its upper bits in the cast.
    for (const SNstTrackParams& p : params)
        out.push_back(uint8_t((p.b[kParamValue10] << 5) | (p.b[kParamValue9] & 0x1F)));
    for (const SNstTrackParams& p : params)
        out.push_back(uint8_t((p.b[kParamValue11] << 4) | (p.b[kParamValue12] & 0x0F)));
    return out;
}

bool SNstBlockIndex::Parse(const uint8_t* data, uint32_t size)
{
    CBoundedReader in(data, size);
    blockCount = in.U16BE();
    const uint16_t count = in.U16BE();
    // The count is checked against the bytes left before the vector is sized by it.
    if (!in.Ok() || !in.Has(uint64_t(count) * 2)) return false;
    entries.resize(count);
    for (uint16_t& e : entries) e = in.U16BE();
    return in.Ok();
}

std::vector<uint8_t> SNstBlockIndex::Write() const
{
    std::vector<uint8_t> out;
    PutU16(out, blockCount);
    PutU16(out, uint32_t(entries.size()));
    for (uint16_t e : entries) PutU16(out, e);
    return out;
}

// The stream is not copied: it points into data, which must outlive the leaf's use. The references
// after it tell for which tracks the pool holds blocks, in the order of those blocks.
bool SNstPatternLeaf::Parse(const uint8_t* data, uint32_t size)
{
    CBoundedReader in(data, size);
    length = in.U32BE();
    streamSize = in.U32BE();
    if (!in.Ok() || !in.Has(streamSize)) return false;
    stream = in.Current();
    (void)in.Skip(streamSize);  // Has checked the bytes above
    const uint8_t count = in.U8();
    // Each reference takes two bytes, kind and track, so the whole list is checked in one go.
    if (!in.Ok() || !in.Has(uint64_t(count) * 2)) return false;
    references.resize(count);
    for (SNstReference& r : references) {
        r.kind = in.U8();
        r.track = in.U8();
    }
    return in.Ok();
}

std::vector<uint8_t> SNstPatternLeaf::Write() const
{
    std::vector<uint8_t> out;
    PutU32(out, length);
    PutU32(out, streamSize);
    // With size 0 the pointer may be unset, so it isn't touched.
    if (streamSize) out.insert(out.end(), stream, stream + streamSize);
    out.push_back(uint8_t(references.size()));
    for (const SNstReference& r : references) {
        out.push_back(r.kind);
        out.push_back(r.track);
    }
    return out;
}

// Asked by both Parse and Write, so the two trailing bytes are written exactly when they would be
// read. For the last block id they depend on the chunk header, so version and release must be set
// before Write.
bool SNstTrackBlock::HasTrackBytes(uint8_t id, uint8_t version, uint8_t release)
{
    return id == 3 || id == 4 || (id == kLastBlockId && (version != 0 || release != 0));
}

// Id, version and release come from the chunk header and not from the data. As in the pattern
// leaf, stream points into the caller's bytes and stays valid only as long as they do.
bool SNstTrackBlock::Parse(const uint8_t* data, uint32_t size, uint8_t leafId, uint8_t leafVersion,
                           uint8_t leafRelease)
{
    if (leafId < kFirstBlockId || leafId > kLastBlockId) return false;
    CBoundedReader in(data, size);
    id = leafId;
    version = leafVersion;
    release = leafRelease;
    length = in.U32BE();
    streamSize = in.U32BE();
    if (!in.Ok() || !in.Has(streamSize)) return false;  // a stream beyond its leaf
    stream = in.Current();
    (void)in.Skip(streamSize);  // Has checked the bytes above
    // A block without track bytes gets the pair that IsTrackEmpty takes for untouched.
    firstByte = kNstUnset;
    secondByte = 0;
    if (HasTrackBytes(id, version, release)) {
        firstByte = in.U8();
        secondByte = in.U8();
    }
    if (!in.Ok()) return false;
    eventCount = NstCountEvents(stream, streamSize);
    return true;
}

std::vector<uint8_t> SNstTrackBlock::Write() const
{
    std::vector<uint8_t> out;
    PutU32(out, length);
    PutU32(out, streamSize);
    if (streamSize) out.insert(out.end(), stream, stream + streamSize);
    if (HasTrackBytes(id, version, release)) {
        out.push_back(firstByte);
        out.push_back(secondByte);
    }
    return out;
}

// Gives the block its own storage in place of a pointer into someone else's. The pointer is taken
// after the move, and changing owned later by any other way would leave it stale.
void SNstTrackBlock::Own(std::vector<uint8_t> bytes)
{
    owned = std::move(bytes);
    stream = owned.data();
    streamSize = uint32_t(owned.size());
}

// ---- CNstChannelState ----------------------------------------------------------------

CNstChannelState::CNstChannelState()
{
    // Reset copies the references into the controllers, so they have to be there first.
    SetReferences();
    Reset();
}

void CNstChannelState::SetReferences()
{
    for (int c = 0; c < 128; ++c) m_references[c] = ControllerReference(c);
}

// Makes controller 11 one that must return to the given value. With expression 100, a block that
// ends with controller 11 at 60 counts as dirty and gets an event setting 100. The current
// controller value isn't touched until the next Reset, which NormaliseBlock calls itself. The mask
// keeps the reference from turning negative.
void CNstChannelState::SetReferences(uint8_t expression)
{
    SetReferences();
    m_references[11] = int8_t(expression & 0x7F);
}

void CNstChannelState::Reset()
{
    std::memset(m_notes, 0, sizeof m_notes);
    std::memset(m_sounds, 0, sizeof m_sounds);
    // Controllers start at their reference, so one that a block doesn't touch isn't reported as
    // dirty.
    for (int c = 0; c < 128; ++c)
        m_controllers[c] = m_references[c] >= 0 ? uint8_t(m_references[c]) : 0;
    m_pitchBend = 64;
    m_pressure = 0;
}

// Follows one channel event and returns true when the caller should leave it out: an off with
// nothing sounding, or a controller that isn't allowed. A dropped event leaves the state at rest
// or unchanged.
bool CNstChannelState::Track(const SMidiEvent& event)
{
    const uint8_t key = event.GetData1() & 0x7F;
    // Offs are matched by count and not by a flag: after two ons for key 60, two offs pass and the
    // third is dropped.
    auto down = [](int8_t& count) {
        if (count <= 0) {
            count = 0;
            return true;
        }
        --count;
        return false;
    };
    auto up = [](int8_t& count) {
        if (count < 127) ++count;  // saturates instead of wrapping
        return false;
    };
    switch (event.GetKind()) {
    case kEventNoteOff: return down(m_notes[key]);
    case kEventNoteOn: return up(m_notes[key]);
    case kEventSoundOff: return down(m_sounds[key]);
    case kEventSoundOn: return up(m_sounds[key]);
    case kEventControlChange:
        // Tested before the store, so a refused controller can't change the state.
        if (m_references[key] == kNotAllowed) return true;
        m_controllers[key] = event.GetData2();
        return false;
    case kEventChannelPressure: m_pressure = event.GetData1(); return false;
    case kEventPitchBend:
        // The first data byte is the low part of the bend, so a centred bend with bytes 0 and 64
        // gives 0 * 256 + 64 = 64, the rest value that Reset sets.
        m_pitchBend = uint16_t(event.GetData1() * 256 + event.GetData2());
        return false;
    default: return false;
    }
}

// Sums up what differs from rest, one bit per kind of state; 0 means that nothing is left to undo.
// The tests must stay the same as those in MakeResetEvents, or a dirty block could end without the
// events to clear it.
uint8_t CNstChannelState::GetDirtyFlags() const
{
    uint8_t flags = 0;
    if (m_pressure != 0) flags |= 0x20;
    if (m_pitchBend != 64) flags |= 0x02;
    for (int i = 0; i < 128; ++i) {
        if (m_notes[i] > 0) flags |= 0x08;
        if (m_sounds[i] > 0) flags |= 0x10;
        // Controllers with a negative reference have no value to return to, so they don't count
        // here.
        if (m_references[i] >= 0 && m_controllers[i] != uint8_t(m_references[i])) flags |= 0x04;
    }
    return flags;
}

bool CNstChannelState::IsClean() const { return GetDirtyFlags() == 0; }

// Appends to out and returns how many events it added. The state itself isn't changed, so it stays
// dirty until the next Reset.
int CNstChannelState::MakeResetEvents(std::vector<uint32_t>& out) const
{
    const size_t before = out.size();
    // Packs an event with its kind in the low byte and the data bytes in the two highest.
    // Controller 11 with value 100 gives 0x640B0000 plus the kind.
    auto word = [](uint8_t kind, uint8_t d1, uint8_t d2) {
        return uint32_t(kind) | uint32_t(d1) << 16 | uint32_t(d2) << 24;
    };
    if (m_pressure != 0) out.push_back(word(kEventChannelPressure, 0, 0));
    if (m_pitchBend != 64) out.push_back(word(kEventPitchBend, 0, 64));
    for (int c = 0; c < 128; ++c)
        if (m_references[c] >= 0 && m_controllers[c] != uint8_t(m_references[c]))
            out.push_back(word(kEventControlChange, uint8_t(c), uint8_t(m_references[c])));
    // One off goes out for each on still open, so a key struck twice gets two.
    for (int n = 0; n < 128; ++n)
        for (int i = 0; i < m_notes[n]; ++i) out.push_back(word(kEventNoteOff, uint8_t(n), 64));
    for (int n = 0; n < 128; ++n)
        for (int i = 0; i < m_sounds[n]; ++i) out.push_back(word(kEventSoundOff, uint8_t(n), 64));
    return int(out.size() - before);
}

// Copies source into target while following the channel state, so that target ends at rest. True
// means the block needed no change: nothing dropped, moved or added, the same stream size, and the
// last group exactly at the length. False does not mean failure; a caller must ask HasWriteFailed
// for that.
bool CNstChannelState::NormaliseBlock(const SNstTrackBlock& source, SNstTrackBlock& target,
                                      bool keepLastTick)
{
    Reset();
    const uint32_t length = source.length;
    // The last time that still belongs to the block. For length 96 it is 95, or 96 with
    // keepLastTick. Length 0 stays 0, as subtracting would wrap round.
    const uint32_t end = (length != 0 && !keepLastTick) ? length - 1 : length;
    bool changed = false;
    uint32_t kept = 0;
    uint32_t lastTime = 0;
    bool sawGroup = false;
    CMemEncoder encoder(false);
    NstStream::ForEachGroup(
        source.stream, source.streamSize, [&](uint32_t time, const SMidiEventNode* chain) {
            // Noted before the cut below, because the final test compares the time of the last
            // group seen, copied or not, with the length.
            lastTime = time;
            sawGroup = true;
            if (time > end) {
                changed = true;
                return false;
            }
            std::vector<const SMidiEvent*> group;
            const SMidiEvent* last = nullptr;
            for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
                // Set before the drop test, so the chain's real last event decides below whether
                // the group is copied, even if that event itself is dropped.
                last = &n->event;
                if (GetEventClass(n->event) == kClassChannel && Track(n->event)) {
                    changed = true;
                    continue;
                }
                group.push_back(&n->event);
            }
            if (group.empty() || !last || GetEventClass(*last) != kClassChannel) return true;
            uint32_t at = time;
            // Reached with keepLastTick alone, since otherwise the walk has stopped by now. Events
            // at 96 in a block of length 96 move to 95, so no copied event shares its time with
            // the end of the track.
            if (time == length && length != 0) {
                at = time - 1;
                changed = true;
            }
            for (const SMidiEvent* e : group) {
                SMidiEventNode* node = AllocEventNode();
                // A lost event is noted in the encoder and the loop goes on; the failure comes out
                // once, in m_writeFailed.
                if (!node) {
                    encoder.NoteOutOfMemory();
                    continue;
                }
                // Only events the encoder took are counted. The node belongs to this loop and is
                // freed whether or not it was written.
                if (node->event.CopyFrom(*e) && NstStream::PutAt(encoder, at, node)) ++kept;
                FreeEventChain(node);
            }
            return true;
        });
    std::vector<uint32_t> resets;
    if (!IsClean()) {
        MakeResetEvents(resets);
        // Length 96 puts the closing events at 95. Copied events lie no later than that, so the
        // times written don't run backwards.
        const uint32_t at = length ? length - 1 : 0;
        // Events the encoder refuses are left out; memory running out shows
        // in the encoder.
        for (uint32_t w : resets) (void)NstStream::PutWordAt(encoder, at, w);
        changed = true;
    }
    (void)encoder.PutEndOfTrack(length);
    (void)encoder.Close();
    // Read after closing, so that a shortage while writing the end of the track shows as well.
    m_writeFailed = encoder.HasRunOutOfMemory();
    target.id = source.id;
    target.version = source.version;
    target.release = source.release;
    target.length = length;
    target.firstByte = source.firstByte;
    target.secondByte = source.secondByte;
    target.Own(NstStream::Written(encoder));
    // The 1 stands for the end of the track.
    target.eventCount = kept + uint32_t(resets.size()) + 1;
    return !changed && target.streamSize == source.streamSize && sawGroup && lastTime == length;
}

// ---- CNstArvoIfc --------------------------------------------------------------------

CNstArvoIfc::CNstArvoIfc(const SNstDefaults& d, CChunkNav* navigator) : m_defaults(&d)
{
    // The object keeps the address of the defaults and compares against them later, so they must
    // outlive it.
    SetName("New Style", 9);
    // Defaults go in before anything is read. What a chunk doesn't contain, or a read that fails
    // early, leaves them in place.
    for (int t = 0; t < kNstTrackCount; ++t) {
        styleTracks[t] = {d.styleFirst[t], d.styleSecond[t], d.styleThird[t], d.styleFourth[t]};
        styleKinds[t] = d.kind[t];
    }
    for (int e = 0; e < kNstElementCount; ++e) {
        CNstElement& element = *m_elements[e];
        InitElement(element, e);
        for (int p = 0; p < element.patternCount; ++p) {
            CNstPattern* pattern = element.GetPattern(p);
            for (int t = 0; t < kNstTrackCount; ++t) InitTrack(*pattern->GetTrack(t), t);
        }
    }
    // A constructor has no result: a caller that needs one calls ReadChunk.
    if (navigator) (void)ReadChunk(*navigator);
}

// Sets the state that IsElementEmpty later compares with. A default added here has to be added
// there too, or a fresh element would count as used.
void CNstArvoIfc::InitElement(CNstElement& element, int e)
{
    element.defaultBars = m_defaults->defaultBars[e];
    element.SetModeByte(m_defaults->modeDefault[e], m_defaults->modeSettable[e] != 0);
    for (int t = 0; t < kNstTrackCount; ++t) {
        element.params[t].b[kParamBankMsb] = m_defaults->bankMsb[t];
        element.params[t].b[kParamBankLsb] = m_defaults->bankLsb[t];
        element.params[t].b[kParamProgram] = m_defaults->program[t];
        // Unlike the three values above, this one is looked up by element, so its tracks share it.
        element.params[t].b[kParamValue9] = m_defaults->trackByte9[e];
    }
}

void CNstArvoIfc::InitPattern(CNstPattern&, int) {}

void CNstArvoIfc::InitTrack(CNstTrack& track, int t)
{
    // With kinds kept at style level, styleKinds holds the value and the track's own field isn't
    // used.
    if (!kindsAtStyleLevel) track.kind = m_defaults->kind[t];
}

// A track without events still counts as used when its kind or its two bytes differ from the
// defaults. The answer decides which tracks get a reference and a block, so it must not change
// between InsertPool and InsertTrackBlocks, or the two would no longer pair up.
bool CNstArvoIfc::IsTrackEmpty(const CNstTrack& track, int t) const
{
    return track.empty && (kindsAtStyleLevel || track.kind == m_defaults->kind[t]) &&
           track.firstByte == kNstUnset && track.secondByte == 0;
}

bool CNstArvoIfc::IsPatternEmpty(CNstPattern& pattern, int)
{
    for (int t = 0; t < kNstTrackCount; ++t)
        if (!IsTrackEmpty(*pattern.GetTrack(t), t)) return false;
    return true;
}

bool CNstArvoIfc::IsElementEmpty(CNstElement& element, int e)
{
    for (int p = 0; p < element.patternCount; ++p)
        if (!IsPatternEmpty(*element.GetPattern(p), p)) return false;
    // Numerator 4 with exponent 2 means 4/4, the exponent being the power of two of the note
    // value.
    if (element.numerator != 4 || element.exponent != 2) return false;
    if (element.defaultBars != m_defaults->defaultBars[e] ||
        element.modeByte != m_defaults->modeDefault[e])
        return false;
    for (uint8_t v : element.cvTable)
        if (v) return false;
    if (element.trackMask) return false;
    for (uint8_t v : element.elementBytes)
        if (v) return false;
    for (int t = 0; t < kNstTrackCount; ++t) {
        // Bytes not set here keep their value from construction, so a change to any parameter
        // makes the element count as used.
        SNstTrackParams expected;
        expected.b[kParamBankMsb] = m_defaults->bankMsb[t];
        expected.b[kParamBankLsb] = m_defaults->bankLsb[t];
        expected.b[kParamProgram] = m_defaults->program[t];
        expected.b[kParamValue9] = m_defaults->trackByte9[e];
        if (!(element.params[t] == expected)) return false;
    }
    return true;
}

uint8_t CNstArvoIfc::GetTrackKind(const CNstTrack& track, int t) const
{
    return kindsAtStyleLevel ? styleKinds[t] : track.kind;
}

void CNstArvoIfc::SetTrackKind(CNstTrack& track, int t, uint8_t kind)
{
    // At style level there is one kind per track position, so setting it through one pattern
    // changes it for every pattern and element.
    if (kindsAtStyleLevel)
        styleKinds[t] = kind;
    else
        track.kind = kind;
}

namespace {

// The blocks of the pool one after another, through a navigator over the
// pool chunk alone (containers and leaves of other ids are no blocks, as
// for the chunk fixer).
class CPoolBlocks {
public:
    // The header's size leaves out the 8 header bytes, which are added so that the navigator sees
    // the pool as a complete root.
    explicit CPoolBlocks(const SChunkHeader& poolHeader)
        : m_pool(poolHeader.address, uint64_t(poolHeader.size) + 8)
    {
        // Enters at the index list, which stands before the blocks, so that the first Next moves
        // on to the first block. A pool without the list yields no blocks.
        m_hasBlocks = m_pool.IsValid() && m_pool.Enter(SChunkWanted(kIndexListId),
                                                       CChunkNav::BitClear, CChunkNav::BitSet);
    }

    // The next block; false when the pool holds no more or it does not parse.
    bool Next(SNstTrackBlock& block)
    {
        while (m_hasBlocks) {
            if (!m_pool.Next()) {
                m_hasBlocks = false;
                break;
            }
            const SChunkHeader& h = m_pool.GetHeader();
            if ((h.flags & CHUNK_FLAG_LEAF) == 0 || h.id0 < kFirstBlockId || h.id0 > kLastBlockId)
                continue;
            // A block that doesn't parse is used up all the same. If the second of three is bad,
            // the third reference still gets the third block.
            return block.Parse(m_pool.GetData(), m_pool.GetSize(), h.id0, h.id1, h.id2);
        }
        return false;
    }

private:
    CChunkNav m_pool;
    bool m_hasBlocks = false;
};

// Enters the style info leaf (nav on the root) and takes the name, the
// style bytes and the style track values from it.
bool ReadStyleInfo(CNstArvoIfc& style, CChunkNav& nav, SNstStyleInfo& info)
{
    // On success the navigator is left on this leaf, and ReadChunk looks for the pool from there.
    if (!nav.Enter(SChunkWanted(kStyleInfoId), CChunkNav::BitClear, CChunkNav::BitSet))
        return false;
    if (!info.Parse(nav.GetData(), nav.GetSize(), nav.GetHeader().id2)) {
        nav.GoRoot();
        return false;
    }
    std::memcpy(style.name, info.name, sizeof style.name);
    style.styleByte1 = info.styleByte1;
    style.styleByte2 = info.styleByte2;
    for (int t = 0; t < kNstTrackCount; ++t) {
        // Two bits per track, lowest track first: 0x0024 gives 0 for track 0, 1 for track 1 and 2
        // for track 2. The second and third values take one bit each.
        style.styleTracks[t].first = (info.firstValues >> (2 * t)) & 3;
        style.styleTracks[t].second = (info.secondValues >> t) & 1;
        style.styleTracks[t].third = (info.thirdValues >> t) & 1;
        style.styleTracks[t].fourth = info.fourthValues[t];
    }
    return true;
}

// The element info leaf (nav on it): the meter, the mode byte when the
// element accepts it, the chord variations, track mask, element bytes and
// flag. ei keeps what was parsed for the leaves that follow.
void ReadElementInfo(CNstElement& element, int elementIndex, CChunkNav& nav, SNstElementInfo& ei)
{
    const uint16_t eiVersion = uint16_t(nav.GetHeader().id1 << 8 | nav.GetHeader().id2);
    // The element keeps its defaults if the leaf doesn't parse.
    if (!ei.Parse(nav.GetData(), nav.GetSize(), eiVersion)) return;
    // The numerator is in the upper five bits and the exponent in the lower three: 0x22 gives 4
    // and 2, so 4/4, and 0x1A gives 3/4.
    element.numerator = uint8_t(ei.meter >> 3);
    element.exponent = uint8_t(ei.meter & 7);
    // A numerator of 0 makes no meter. 4/4 takes its place before ReadPatternLeaf divides by the
    // bar length.
    if (element.numerator == 0) {
        element.numerator = 4;
        element.exponent = 2;
    }
    // A mode byte that isn't accepted is replaced by the element's present one, so the call then
    // sets nothing new.
    element.SetModeByteIfSettable(ei.hasMode && ModeAccepted(elementIndex, eiVersion, ei.modeByte)
                                      ? ei.modeByte
                                      : element.modeByte);
    std::memcpy(element.cvTable, ei.cvTable, sizeof ei.cvTable);
    element.trackMask = ei.trackMask;
    std::memcpy(element.elementBytes, ei.elementBytes, sizeof ei.elementBytes);
    element.flag = ei.flag;
}

// The track parameters leaf after the element info, with the element
// info's legacy track default.
void ReadTrackParams(CNstElement& element, CChunkNav& nav, const SNstElementInfo& ei)
{
    if (!nav.Next(SChunkWanted(kTrackParamsId), CChunkNav::BitClear, CChunkNav::BitSet)) return;
    SNstTrackParamsLeaf tp;
    const uint16_t tpVersion = uint16_t(nav.GetHeader().id1 << 8 | nav.GetHeader().id2);
    // Copied only after the whole leaf was read, so a short leaf can't leave an element with half
    // its tracks changed.
    if (tp.Parse(nav.GetData(), nav.GetSize(), tpVersion, ei.hasLegacyDefault, ei.legacyDefault))
        std::copy(std::begin(tp.params), std::end(tp.params), element.params);
}

// One pattern leaf (nav on it): the pattern's tempo track, length and bars,
// then for each reference the pool's next block becomes the track named.
// False when the tempo track could not be written (memory ran out).
[[nodiscard]] bool ReadPatternLeaf(CNstArvoIfc& style, CNstElement& element, int patternIndex,
                                   CChunkNav& nav, CPoolBlocks& pool)
{
    SNstPatternLeaf leaf;
    // A leaf that doesn't parse isn't a memory failure, so reading goes on. Its references are not
    // known, so it takes no blocks from the pool.
    if (!leaf.Parse(nav.GetData(), nav.GetSize())) return true;
    // A pattern beyond the element's count is read past, its blocks consumed.
    const bool stored = patternIndex < element.patternCount;
    CNstPattern* pattern = stored ? element.GetPattern(patternIndex) : nullptr;
    bool ok = true;
    if (pattern) {
        (void)pattern->SetTempoTrack(leaf.stream, leaf.streamSize, -1, &ok);
        pattern->length = leaf.length;
        const uint32_t bar = element.BarLength();
        // Counts whole bars: a pattern of four and a half bars gives 4. The cap keeps the count
        // within its byte.
        pattern->bars = uint8_t(std::min<uint32_t>(leaf.length / bar, 0xFE));
    }
    for (const SNstReference& ref : leaf.references) {
        SNstTrackBlock block;
        // A block is taken before the reference is judged. Skipping a bad reference first would
        // shift each later block to the wrong track.
        if (!pool.Next(block)) continue;  // fewer blocks than references: the rest stay empty
        if (!pattern || ref.track >= kNstTrackCount) continue;
        CNstTrack& track = *pattern->GetTrack(ref.track);
        // The kind comes from the block's id, not from the reference; InsertTrackBlock adds
        // kFirstBlockId on the way out.
        style.SetTrackKind(track, ref.track, uint8_t(block.id - kFirstBlockId));
        track.firstByte = block.firstByte;
        track.secondByte = block.secondByte;
        track.bars = pattern->bars;
        track.SetStream(block.stream, block.streamSize, block.length);
    }
    return ok;
}

// One element container (nav on it): its info, track parameters and
// pattern leaves, then its chord variations fixed. An element without its
// info leaf is passed over. False when a pattern's tempo track could not
// be written.
[[nodiscard]] bool ReadElement(CNstArvoIfc& style, CChunkNav& nav, int elementIndex,
                               CPoolBlocks& pool)
{
    CNstElement& element = *style.GetElement(elementIndex);
    // When nothing was entered there is nothing to leave, so the navigator is still on the
    // container for the next search.
    if (!nav.Enter(SChunkWanted(kElementInfoId), CChunkNav::BitClear, CChunkNav::BitSet))
        return true;
    SNstElementInfo ei;
    ReadElementInfo(element, elementIndex, nav, ei);
    ReadTrackParams(element, nav, ei);
    int patternIndex = -1;
    bool ok = true;
    while (nav.Next(SChunkWanted(kPatternId), CChunkNav::BitClear, CChunkNav::BitSet)) {
        // The leaves carry no pattern number; the mask gives it. With mask 0x05 the first leaf
        // becomes pattern 0, the second pattern 2, and a third ends the loop.
        patternIndex = NextBit(ei.patternMask, patternIndex, kNstMaxPatterns);
        if (patternIndex >= kNstMaxPatterns) break;
        // The call stands before ok, so patterns after a failure are still read and go on taking
        // their blocks from the pool in step.
        ok = ReadPatternLeaf(style, element, patternIndex, nav, pool) && ok;
    }
    element.FixChordVariationTable();
    (void)nav.Leave();  // the element's chunk was entered above
    return ok;
}

}  // namespace

// Fills this style from the chunk tree and returns the navigator to the root on every way out
// after the header test. False means a wrong or newer root, no usable style info, no pool, or
// memory that ran out. Values read before the failure stay in the style, so after false it can be
// a mix of old and new.
bool CNstArvoIfc::ReadChunk(CChunkNav& nav)
{
    nav.GoRoot();
    if (!nav.IsValid()) return false;
    const SChunkHeader& root = nav.GetHeader();
    if (root.id0 != kRootId || root.id1 > kMaxVersion) return false;
    version = root.id1;

    SNstStyleInfo info;
    if (!ReadStyleInfo(*this, nav, info)) return false;
    if (!nav.Next(SChunkWanted(kPoolId), CChunkNav::BitClear, CChunkNav::BitClear)) {
        nav.GoRoot();
        return false;
    }
    // A navigator of its own lets the pool keep its place while nav moves on through the elements.
    CPoolBlocks pool(nav.GetHeader());
    // The containers take the elements of the stored-elements mask in order.
    int elementIndex = -1;
    bool ok = true;
    while (nav.Next(SChunkWanted(kElementId), CChunkNav::BitClear, CChunkNav::BitClear)) {
        // With mask 0x0009 the first container is element 0 and the second element 3. Containers
        // beyond the mask end the loop.
        elementIndex = NextBit(info.storedMask, elementIndex, kNstElementCount);
        if (elementIndex >= kNstElementCount) break;
        ok = ReadElement(*this, nav, elementIndex, pool) && ok;
    }
    nav.GoRoot();
    return ok;
}

// Builds the tree for the first elementCount elements and returns a navigator on it, or null when
// memory runs out or no attempt succeeds; callers must test for null. With keep false, the chord
// variation tables of the elements themselves are fixed first, so the call can change the style.
std::unique_ptr<CChunkNav> CNstArvoIfc::BuildChunk(bool keep, int elementCount)
{
    elementCount = std::clamp(elementCount, 1, kNstElementCount);
    uint64_t patterns = 0;
    uint64_t tracks = 0;
    for (int e = 0; e < elementCount; ++e) {
        CNstElement& element = *m_elements[e];
        patterns += element.patternCount;
        for (int p = 0; p < element.patternCount; ++p)
            for (int t = 0; t < kNstTrackCount; ++t)
                if (!IsTrackEmpty(*element.GetPattern(p)->GetTrack(t), t)) ++tracks;
        if (!keep) element.FixChordVariationTable();
    }
    uint64_t capacity = EstimateSize(true) + 100 * patterns + 2 * tracks + 50000;
    // The estimate is a guess: a tree that does not fit is built again in a
    // larger buffer.
    for (int attempt = 0; attempt < 8 && capacity <= 0xFFFFFFFFu; ++attempt, capacity *= 2) {
        std::vector<uint8_t> buffer;
        try {
            buffer.assign(size_t(capacity), 0);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        uint32_t used = 0;
        if (!BuildInto(buffer, keep, elementCount, used)) continue;
        CChunkNav built(buffer.data(), buffer.size());
        // The compaction passes grow blocks in place: leave them room.
        auto result = std::make_unique<CChunkNav>(built, used / 2 + 65536);
        if (!result->IsValid()) return nullptr;
        return result;
    }
    return nullptr;
}

namespace {

// Writes a leaf's bytes into the chunk the navigator is on.
[[nodiscard]] bool WriteLeaf(CChunkNav& nav, const std::vector<uint8_t>& bytes)
{
    // An empty leaf needs no write and counts as success.
    return bytes.empty() || nav.WriteData(bytes.data(), uint32_t(bytes.size()), 0);
}

// A pattern leaf after the navigator's chunk: a start event at time 0 for
// each reference, then the relative-tempo events before the pattern's end.
[[nodiscard]] bool InsertPatternLeaf(CChunkNav& nav, CNstPattern& pattern,
                                     const std::vector<SNstReference>& refs)
{
    CMemEncoder encoder(false);
    // Events the encoder refuses are left out; memory running out shows in
    // the encoder.
    for (size_t k = 0; k < refs.size(); ++k) {
        // The second byte is the place in the reference list, not the track number: with
        // references to tracks 2 and 5 the bytes are 0 and 1.
        const uint8_t bytes[4] = {kNstRefStart, uint8_t(k), 0, 0};
        (void)NstStream::PutInternalAt(encoder, 0, bytes, 4);
    }
    NstStream::ForEachGroup(
        pattern.GetTempoData(), pattern.GetTempoSize(),
        [&](uint32_t time, const SMidiEventNode* chain) {
            // The pattern's length belongs to the end of the track, so events at or after it are
            // left out.
            if (time >= pattern.length) return false;
            for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
                // Of the tempo data, only relative-tempo events get into the leaf. Start events it
                // may hold are passed over, as new ones were written above.
                if (n->event.GetKind() != kEventMeta || n->event.GetMetaType() != kMetaInternal)
                    continue;
                const SEventData d = GetEventData(n->event);
                if (d.length >= 1 && d.bytes[0] == kNstRelativeTempo)
                    (void)NstStream::PutInternalAt(encoder, time, d.bytes, d.length);
            }
            return !encoder.HasRunOutOfMemory();
        });
    (void)encoder.PutEndOfTrack(pattern.length);
    (void)encoder.Close();
    // A leaf cut short (memory ran out) is not written.
    if (encoder.HasRunOutOfMemory()) return false;
    const std::vector<uint8_t> stream = NstStream::Written(encoder);
    SNstPatternLeaf leaf;
    leaf.length = pattern.length;
    // Points into the local vector, which lives until Write has copied the bytes.
    leaf.stream = stream.data();
    leaf.streamSize = uint32_t(stream.size());
    leaf.references = refs;
    const std::vector<uint8_t> bytes = leaf.Write();
    return nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitSet, kPatternId, 0, 0,
                           uint32_t(bytes.size())) &&
           WriteLeaf(nav, bytes);
}

}  // namespace

bool CNstArvoIfc::BuildInto(std::vector<uint8_t>& buffer, bool keep, int elementCount,
                            uint32_t& used)
{
    // Starts from a root without content; the calls below add to it. The buffer must hold at least
    // these 8 bytes.
    const uint8_t header[8] = {kRootId, uint8_t(version), 0, 0, 0, 0, 0, 0};
    std::memcpy(buffer.data(), header, 8);
    CChunkNav nav(buffer.data(), buffer.size());
    if (!nav.IsValid()) return false;

    // One list per pattern, counted through all elements. InsertPool fills it and InsertElement
    // uses it by patternNumber, so both must go through the patterns in the same order.
    std::vector<std::vector<SNstReference>> references;
    // Each step goes on from where the last one left the navigator: the pool follows the style
    // info leaf, and the blocks follow the index leaf inside the pool.
    if (!CreateStyleInfo(nav, keep, elementCount) || !InsertPool(nav, elementCount, references) ||
        !InsertTrackBlocks(nav, elementCount))
        return false;
    if (!nav.Leave()) return false;  // back at the pool
    size_t patternNumber = 0;
    for (int e = 0; e < elementCount; ++e)
        if (!InsertElement(nav, *m_elements[e], references, patternNumber)) return false;
    nav.GoRoot();
    // Adds the 8 header bytes, which the root's size leaves out.
    used = nav.GetSize() + 8;
    return true;
}

bool CNstArvoIfc::CreateStyleInfo(CChunkNav& nav, bool keep, int elementCount)
{
    SNstStyleInfo info;
    std::memcpy(info.name, name, sizeof name);
    // Ends the name even if the style's own array is full, since Write measures it.
    info.name[kNstNameSize - 1] = 0;
    info.firstValues = 0;
    info.secondValues = 0;
    info.thirdValues = 0;
    for (int t = 0; t < kNstTrackCount; ++t) {
        // The reverse of ReadStyleInfo: values 0, 1 and 2 for tracks 0 to 2 give 0x0024.
        info.firstValues |= uint16_t((styleTracks[t].first & 3) << (2 * t));
        info.secondValues |= uint8_t((styleTracks[t].second & 1) << t);
        info.thirdValues |= uint8_t((styleTracks[t].third & 1) << t);
        info.fourthValues[t] = styleTracks[t].fourth;
    }
    info.styleByte1 = styleByte1;
    info.styleByte2 = styleByte2;
    // Bit 0 is set from the start, so the first element is marked as having data even when empty.
    // With keep, every element written is marked.
    info.dataMask = 1;
    for (int e = 0; e < elementCount; ++e)
        if (keep || !m_elements[e]->IsEmptyByFlags()) info.dataMask |= uint16_t(1u << e);
    // A container is written for each element, empty or not, so the low bits are all set: 5
    // elements give 0x001F.
    info.storedMask = uint16_t((1u << elementCount) - 1);
    // Under a version 0 root the leaf has release 0 and ends after the data mask.
    const uint8_t release = version > 0 ? kStyleInfoRelease : 0;
    const std::vector<uint8_t> infoBytes = info.Write(release);
    return nav.CreateChild(CChunkNav::BitClear, CChunkNav::BitSet, kStyleInfoId, 0, release,
                           uint32_t(infoBytes.size())) &&
           WriteLeaf(nav, infoBytes);
}

bool CNstArvoIfc::InsertPool(CChunkNav& nav, int elementCount,
                             std::vector<std::vector<SNstReference>>& references)
{
    SNstBlockIndex index;
    for (int e = 0; e < elementCount; ++e) {
        CNstElement& element = *m_elements[e];
        for (int p = 0; p < element.patternCount; ++p) {
            // A pattern without used tracks gets an empty list too, or the lists after it would
            // slip to the wrong pattern.
            references.emplace_back();
            CNstPattern& pattern = *element.GetPattern(p);
            for (int t = 0; t < kNstTrackCount; ++t)
                if (!IsTrackEmpty(*pattern.GetTrack(t), t)) {
                    references.back().push_back(
                        {GetTrackKind(*pattern.GetTrack(t), t), uint8_t(t)});
                    // The blocks are numbered from 1 in the order InsertTrackBlocks writes them,
                    // so three used tracks give 1, 2, 3.
                    index.entries.push_back(uint16_t(index.entries.size() + 1));
                }
        }
    }
    index.blockCount = uint16_t(index.entries.size());
    if (!nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitClear, kPoolId, 0, 0, 0)) return false;
    const std::vector<uint8_t> indexBytes = index.Write();
    return nav.CreateChild(CChunkNav::BitClear, CChunkNav::BitSet, kIndexListId, 0, 0,
                           uint32_t(indexBytes.size())) &&
           WriteLeaf(nav, indexBytes);
}

// Writes one block for each reference, with the same loops and the same test as InsertPool. The
// reader pairs them by position, so one block more or less would shift all that follow.
bool CNstArvoIfc::InsertTrackBlocks(CChunkNav& nav, int elementCount)
{
    CNstChannelState state;
    for (int e = 0; e < elementCount; ++e) {
        CNstElement& element = *m_elements[e];
        for (int p = 0; p < element.patternCount; ++p) {
            CNstPattern& pattern = *element.GetPattern(p);
            for (int t = 0; t < kNstTrackCount; ++t)
                if (!IsTrackEmpty(*pattern.GetTrack(t), t) &&
                    !InsertTrackBlock(nav, state, element, pattern, t))
                    return false;
        }
    }
    return true;
}

bool CNstArvoIfc::InsertTrackBlock(CChunkNav& nav, CNstChannelState& state, CNstElement& element,
                                   CNstPattern& pattern, int t)
{
    CNstTrack& source = *pattern.GetTrack(t);
    // The length is adjusted on a copy, so building doesn't change the style's track.
    CNstTrack copy;
    copy.CopyFrom(source);
    if (copy.length < pattern.length && copy.length > 0) {
        // Rounds the pattern length up to whole track lengths: a track of 300 in a pattern of 1000
        // gives 1299 / 300 = 4, so 1200. The rest is cut off again at the pattern's length by
        // NormaliseBlock. 64 bits keep the sum from wrapping.
        const uint64_t rounded =
            (uint64_t(pattern.length) + copy.length - 1) / copy.length * copy.length;
        if (!copy.Resize(uint32_t(std::min<uint64_t>(rounded, 0xFFFFFFFFu)), false)) return false;
    }
    SNstTrackBlock block;
    // Kinds above 3 share the id of kind 3.
    block.id = uint8_t(std::min<uint8_t>(GetTrackKind(source, t), 3) + kFirstBlockId);
    // Version 1 makes HasTrackBytes true for the last id, so its two bytes are stored too.
    block.version = block.id == kLastBlockId ? 1 : 0;
    block.release = 0;
    block.length = pattern.length;
    block.firstByte = copy.firstByte;
    block.secondByte = copy.secondByte;
    block.stream = copy.GetData();
    block.streamSize = copy.GetSize();
    SNstTrackBlock clean;
    // The expression differs by element and track, and NormaliseBlock starts from the references,
    // so they are set anew before each block.
    state.SetReferences(element.params[t].b[kParamExpression]);
    state.NormaliseBlock(block, clean, false);
    // The result of NormaliseBlock only tells whether the block was changed, so running out of
    // memory is asked for here.
    if (state.HasWriteFailed()) return false;
    const std::vector<uint8_t> bytes = clean.Write();
    return nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitSet, clean.id, clean.version, 0,
                           uint32_t(bytes.size())) &&
           WriteLeaf(nav, bytes);
}

bool CNstArvoIfc::InsertElement(CChunkNav& nav, CNstElement& element,
                                const std::vector<std::vector<SNstReference>>& references,
                                size_t& patternNumber)
{
    if (!nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitClear, kElementId, 0, 0, 0))
        return false;
    // Goes down into the new container. The track parameters and patterns are then added beside
    // the info leaf, where ReadElement expects them, and Leave at the end returns to the container
    // so that the next element follows it.
    if (!CreateElementInfo(nav, element)) return false;
    SNstTrackParamsLeaf tp;
    std::copy(std::begin(element.params), std::end(element.params), tp.params);
    const std::vector<uint8_t> tpBytes = tp.Write();
    if (!nav.InsertChunk(CChunkNav::BitClear, CChunkNav::BitSet, kTrackParamsId, 0,
                         kTrackParamsRelease, uint32_t(tpBytes.size())) ||
        !WriteLeaf(nav, tpBytes))
        return false;
    // patternNumber belongs to the caller and runs on from element to element, while p starts
    // again at 0.
    for (int p = 0; p < element.patternCount; ++p, ++patternNumber)
        if (!InsertPatternLeaf(nav, *element.GetPattern(p), references[patternNumber]))
            return false;
    return bool(nav.Leave());
}

bool CNstArvoIfc::CreateElementInfo(CChunkNav& nav, CNstElement& element)
{
    SNstElementInfo ei;
    // The patterns written have no gaps, so the low bits are set: 3 patterns give 0x07.
    ei.patternMask = uint8_t((1u << element.patternCount) - 1);
    ei.meter = uint8_t((element.numerator << 3) | (element.exponent & 7));
    std::memcpy(ei.cvTable, element.cvTable, sizeof ei.cvTable);
    ei.modeByte = element.modeByte;
    ei.trackMask = element.trackMask;
    // Takes the bit of a track out of the mask when its style-level kind is 0 or its bank MSB is
    // 120; for track 2, 0xFF becomes 0xFB. This changes the written copy alone, and the element
    // keeps its own mask.
    for (int t = 0; t < kNstTrackCount; ++t)
        if ((kindsAtStyleLevel && styleKinds[t] == 0) || element.params[t].b[kParamBankMsb] == 120)
            ei.trackMask &= uint8_t(~(1u << t));
    std::memcpy(ei.elementBytes, element.elementBytes, sizeof ei.elementBytes);
    ei.flag = element.flag;
    const std::vector<uint8_t> eiBytes = ei.Write();
    return nav.CreateChild(CChunkNav::BitClear, CChunkNav::BitSet, kElementInfoId,
                           kElementInfoVersion, kElementInfoRelease, uint32_t(eiBytes.size())) &&
           WriteLeaf(nav, eiBytes);
}
