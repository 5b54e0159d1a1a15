/*
 * Reads a Q7M3C performance chunk into an SPerfDataQ7M3C and writes one back. ReadPerfQ7M3C hands
 * the children of the performance chunk to an SReader, whose methods fill the data it refers to.
 * Common and part bodies of an older version are upgraded once their children are read, which
 * turns effect slots into master and insert effects. Writing goes the other way with the versions
 * from the settings, and stores the style part in a short and a full form. The style bank mapper
 * is shared by every read.
 */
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

// Limit of the one-byte tempo in the short style part. The full style part stores the tempo in two
// bytes.
const uint8_t kTempoByteMax = 250;
const uint8_t kStyleLinkType = 2;
const uint8_t kStyleKind = 2;
const uint8_t kNone = 255;
const uint8_t kTrackSetVersion = 0;
const uint8_t kInsertSlotByte = 4;
// An effect slot names style tracks by the numbers 4 to 11, which become indexes into the track
// array by taking off 4: number 6 is tracks[2].
const int kFirstStyleTrackNumber = 4;
const int kLastStyleTrackNumber = 11;
const uint8_t kRecord21Release = 1;

// Gives -1 when there is no resource manager; StylePart then stores bank 255.
int DefaultStyleBankMapper(int fileBank)
{
    if (!CRMApi::HasInstance()) return -1;
    return CRMApi::GetInstance()->MapCommonBank(kStyleKind, fileBank);
}

int (*g_styleBankMapper)(int) = DefaultStyleBankMapper;

// The style link inside a leaf's data, read through the link's own reader.
bool ReadLink(CBoundedReader& in, CResourceLink& link)
{
    // The link's reader wants a chunk, so the rest of the leaf is wrapped in one with a leaf
    // header.
    const size_t remaining = in.Remaining();
    CChunkOrphan view(SChunkHdr(ChunkId(0, 0, 0, kLeaf), static_cast<uint32_t>(remaining)),
                      in.Current(), false);
    if (!link.Read(view)) return false;
    // Moves the leaf's reader on by what the link took, so that the tail fields are read from the
    // right place. With 40 bytes before and 28 left in the view, it skips 12.
    return in.Skip(remaining - view.GetRemaining());
}

// Bank and position from the link's key; 255 and 0 when it has none.
void StyleFromLink(SPerfDataQ7M3C& data, SPerfStylePart& part)
{
    // The key has the order StylePart builds: link type, bank, position.
    uint8_t key[3] = {kNone, kNone, kNone};
    if (data.styleLink.GetKey(key)) {
        part.styleBank = key[1];
        part.stylePosition = key[2];
    } else {
        part.styleBank = kNone;
        part.stylePosition = 0;
    }
}

// One reader serves one performance chunk. It writes straight into the caller's data, so a read
// that fails part-way leaves behind what earlier children stored.
struct SReader {
    SPerfKey key;
    SPerfDataQ7M3C& data;
    const SQ7M3CSettings& settings;
    // Set by AcceptBody alone and not cleared again, so the caller can tell a body that is too new
    // from other failures.
    bool newer = false;

    // Reads the short style part in its three layouts: release 0 holds bank and position as they
    // are, release 1 a bank that must be mapped, and version 2 a resource link in their place.
    bool StylePart(CChunk& chunk)
    {
        const uint8_t v = Version(chunk);
        const uint8_t r = Release(chunk);
        // Versions 0 and 1 are taken with release 0 or 1, version 2 only with release 0. So 1.1
        // and 2.0 are read, while 0.2 and 2.1 are refused.
        const bool old = v <= 1 && r <= 1;
        if (!old && !(v == 2 && r == 0)) return false;
        SLeaf leaf;
        if (!leaf.Load(chunk)) return false;
        CBoundedReader& in = leaf.in;
        // Works on a copy, so that a failure in the tail leaves data.stylePart as it was. The
        // style link has no such copy and is changed at once.
        SPerfStylePart part = data.stylePart;
        (void)in.U32BE();  // a field this reader does not use
        if (old && r == 0) {
            part.styleBank = in.U8();
            part.stylePosition = in.U8();
        } else if (old) {
            const int bank = g_styleBankMapper(in.U8());
            // The range is checked before the cast, since a mapped bank of 300 would otherwise
            // wrap to 44. Anything outside 0 to 255 becomes 255.
            part.styleBank = bank < 0 || bank > 255 ? kNone : static_cast<uint8_t>(bank);
            part.stylePosition = in.U8();
            // For other kinds of item the link keeps its former value.
            if (key.kind == kKindStylePerf) {
                const uint8_t link[3] = {kStyleLinkType, part.styleBank, part.stylePosition};
                // The link holds the key even when no path is found for it.
                (void)data.styleLink.SetFromKey(link);
            }
        } else {
            // The link has to be read first, because StyleFromLink takes bank and position from
            // its key.
            if (!ReadLink(in, data.styleLink)) return false;
            StyleFromLink(data, part);
        }
        if (!ReadStyleTail(in, part, false)) return false;
        data.stylePart = part;
        return true;
    }

    // The full style part has a single layout, 0.0, which always carries the link. It sets the
    // same fields as StylePart and so replaces values from a short part read before it.
    bool StylePartFull(CChunk& chunk)
    {
        if (!IdIs(chunk, kIdStylePartFull, 0, 0)) return false;
        SLeaf leaf;
        if (!leaf.Load(chunk)) return false;
        CBoundedReader& in = leaf.in;
        SPerfStylePart part = data.stylePart;
        (void)in.U32BE();  // a field this reader does not use
        if (!ReadLink(in, data.styleLink)) return false;
        StyleFromLink(data, part);
        if (!ReadStyleTail(in, part, true)) return false;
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
            (void)ReadEventTextChunk(view);  // a failed decode loses nothing: the copy is kept
        }
        // The copy may be moved only here, after the event-text view that points into its buffer
        // is gone. The order of the chunks is kept for writing.
        d.chunk31.push_back(std::move(copy));
        return true;
    }

    // A common body or QSP part body of version 0 up to current, release
    // 0: its version is stored. A newer one is refused and reported.
    bool AcceptBody(const CChunk& body, uint8_t current, uint8_t& version)
    {
        // The version is tested before the release, so a body that is too new is reported as such
        // whatever its release. With current 2, version 3 sets newer, while version 1 with release
        // 1 just fails.
        if (Version(body) > current) {
            newer = true;
            return false;
        }
        if (Release(body) != 0) return false;
        version = Version(body);
        return true;
    }

    bool CommonBody(CChunk& body)
    {
        SPStyleData& d = data.commonSection;
        const uint8_t current = settings.commonBody.version;
        if (!AcceptBody(body, current, d.version)) return false;
        const bool ok = ForEachChild(body, [&](CChunk& c) {
            // The records that ReadSectionRecord knows are tried first; the switch sees only a
            // child it left unknown.
            bool known = false;
            const bool read = ReadSectionRecord(c, d, known);
            if (known) return read;
            switch (Id0(c)) {
            case kIdTranspose: return IdIs(c, kIdTranspose, 0, 0) && ReadWhole(c, d.transpose);
            case kIdTrack: return ReadTrack(c, d.tracks, 0);
            // A master entry shows that the body already has the new effect form. Raising the
            // version here stops the upgrade below, which would reset the inserts and overwrite
            // masters 0 and 1 from the slots.
            case kMasterFXEntryId: d.version = current; return ReadMasterEntry(c, d.masters);
            case kInsertFXEntryId: return ReadInsertEntry(c, d.tracks, kStyleTracks);
            case kIdOpaque: return OpaqueChunk(c, d);
            default: return true;
            }
        });
        // The upgrade waits for the last child, because it combines slots, tracks and sends that
        // come from separate children.
        if (ok && d.version < current) UpgradeCommon(d, current);
        return ok;
    }

    // Works like CommonBody: a master entry marks the part as current, and a part without one is
    // upgraded after its last child.
    bool QSPPart(CChunk& body, SPerfPart& part)
    {
        const uint8_t current = settings.qspPart.version;
        if (!AcceptBody(body, current, part.version)) return false;
        const bool ok = ForEachChild(body, [&](CChunk& c) {
            bool known = false;
            const bool read = ReadPartRecord(c, part, known);
            if (known) return read;
            switch (Id0(c)) {
            case kIdTrack: return ReadTrack(c, part.tracks, 1);
            case kIdRecord21: return ReadRecord21(c, part.record21, kRecord21Release, false);
            case kMasterFXEntryId: part.version = current; return ReadMasterEntry(c, part.masters);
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
        return ReadQSPBlock<SPerfPart>(
            chunk, data.qspScratch, data, key, [](CChunk& c) { return Id0(c) == kIdQSPPart; },
            [&](CChunk& c, SPerfPart& part) { return QSPPart(c, part); });
    }

    bool TrackSetBody(CChunk& chunk, SPerfTrackSet& set)
    {
        // The body may have version 0 or 1, unlike the enclosing track set chunk, which must have
        // version 0.
        if (Version(chunk) > 1 || Release(chunk) != 0) return false;
        set.version = Version(chunk);
        return ForEachChild(chunk, [&](CChunk& c) {
            switch (Id0(c)) {
            case kIdEffectSlot: return IdIs(c, kIdEffectSlot, 0, 0) && ReadIndexed(c, set.slots);
            case kIdTrack: {
                // Only the sound, the first send's six bytes after its first
                // and the insert list are taken over.
                std::array<STrackParams, 16> read = set.tracks;
                if (!ReadTrack(c, read, 0)) return false;
                // The temporary tracks began as a copy of the set's own, so a track this chunk
                // doesn't fill gets its old values back.
                for (size_t t = 0; t < read.size(); ++t) {
                    set.tracks[t].sound = read[t].sound;
                    std::copy(read[t].sends[0] + 1, read[t].sends[0] + 7,
                              set.tracks[t].sends[0] + 1);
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
        return ReadTrackSet<SPerfTrackSet>(
            chunk, data, key, [&](CChunk& c, SPerfTrackSet& set) { return TrackSetBody(c, set); },
            [](SPerfTrackSet& copy, const SPerfTrackSet& set) { copy = set; });
    }

    bool Common(CChunk& chunk)
    {
        return ReadCommonSection(chunk, data, key, [&](CChunk& c) { return CommonBody(c); });
    }

    // -----------------------------------------------------------------------
    // Version-0 upgrades

    static bool ForcedToSecondInsert(uint16_t number)
    {
        // Both ranges include their ends: 170 is moved to the second insert position, 171 is not.
        return (number >= 154 && number <= 170) || (number >= 185 && number <= 188);
    }

    // Rebuilds the effects of an old common section from its six slots: 0 to 2 become masters, 3
    // to 5 become inserts on the track each one names. The inserts are reset first, the sends are
    // then rescaled and set, and the version is raised last.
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
        // Keeps the tracks as they were before ClearSends, because the old send amounts and levels
        // are still needed below.
        std::array<STrackParams, kStyleTracks> before = d.tracks;
        for (STrackParams& t : d.tracks) t.ClearSends();
        // Effect slots 3-5 are routed to tracks: they become insert effects.
        bool receives[kStyleTracks] = {};
        // Marks the positions filled from a slot, so that an empty entry made by resize doesn't
        // count as occupied. If slots 3 and 4 name the same position, slot 4 wins only when slot 3
        // is off and slot 4 is on.
        bool taken[kStyleTracks][2] = {};
        for (int s = 3; s < 6; ++s) {
            const SEffectSlot& slot = d.slots[s];
            // A slot that names no style track gives no insert effect.
            if (slot.insertTrack < kFirstStyleTrackNumber ||
                slot.insertTrack > kLastStyleTrackNumber)
                continue;
            const int t = slot.insertTrack - kFirstStyleTrackNumber;
            // The slot counts insert positions from 1: 1 gives 0 and 2 gives 1. The clamp takes 0
            // to the first position and anything above 2 to the second.
            int position = std::clamp(slot.insertSlot - 1, 0, 1);
            // The flag is masked out for the range test only; the slot's own type stays unchanged.
            const uint16_t number = static_cast<uint16_t>(slot.type & ~kFXTypeNoBlock);
            if (position == 0 && ForcedToSecondInsert(number)) position = 1;
            InsertFXList& list = d.tracks[t].inserts;
            // An effect on position 1 may need a list of two, which leaves a default entry at
            // position 0.
            if (static_cast<size_t>(position) >= list.size()) list.resize(position + 1);
            // Of two entries on one position the first that is on stays.
            if (taken[t][position] && (list[position].on || !slot.on)) continue;
            list[position] = slot.ToInsert();
            // ToInsert has replaced the whole entry, so its position must be set again.
            list[position].slotB = static_cast<uint8_t>(position);
            taken[t][position] = true;
            // The track's own sends are rescaled once, before the first
            // effect it receives sets the amounts of that effect's send from
            // the levels the track had.
            if (!receives[t]) d.tracks[t].RescaleSendsIfUsed();
            receives[t] = true;
            // The amounts come from the copy, as the track's own sends have been cleared. Slot and
            // send share an index: slot 4 uses send 4.
            const uint8_t* amounts = before[t].sends[s];
            d.tracks[t].SetSendAmounts(s, amounts[STrackParams::kAmount1],
                                       amounts[STrackParams::kAmount2],
                                       amounts[STrackParams::kAmount3], before[t].Level1(),
                                       before[t].Level2(), before[t].Level3());
        }
        for (int t = 0; t < kStyleTracks; ++t) {
            // Tracks that got an effect were rescaled in the loop above, so each track is rescaled
            // in just one of the two places.
            if (!receives[t]) d.tracks[t].RescaleSends();
            for (CInsertFX& fx : d.tracks[t].inserts) {
                // Here the number counts from 4, so an insert on tracks[2] gets track 6. Its slotA
                // is 4 on whichever track it sits.
                fx.track = kFirstStyleTrackNumber + t;
                fx.slotA = kInsertSlotByte;
            }
        }
        // Makes room for three masters but never shortens a longer list.
        if (d.masters.size() < 3) d.masters.resize(3);
        d.masters[0] = d.slots[0].ToMaster();
        d.masters[1] = d.slots[1].ToMaster();
        // Slots 0 and 1 are converted even when off, but an off slot 2 leaves master 2 alone.
        if (d.slots[2].on) d.masters[2] = d.slots[2].ToMaster();
        d.version = current;
    }

    // Doesn't look at part.version: every call resets the inserts and rebuilds the first two
    // masters from the slots. The caller has to decide whether an upgrade is due.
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
        // Slot 3 becomes the first insert of the track in its slotA, provided slot 2 is off, slot
        // 3 is on and slotA is a keyboard track. Otherwise the part gets no insert from it.
        const SEffectSlot& slot3 = part.slots[3];
        if (!part.slots[2].on && slot3.on && slot3.slotA != kNone &&
            slot3.slotA < kKeyboardTracks) {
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
    // The link can only write itself to a chunk, so it goes to a temporary one whose data bytes
    // are then appended without a header.
    CChunkOrphan buffer(SChunkHdr(ChunkId(0, 0, 0, kLeaf), 0));
    if (!link.Write(buffer) || !buffer.Rewind()) return false;
    const uint8_t* p = buffer.GetBuffer();
    const uint32_t size = buffer.GetDataSize();
    // A link that writes nothing is no error, even if there is no buffer.
    if (size > 0 && p == nullptr) return false;
    out.insert(out.end(), p, p + size);
    return true;
}

bool WriteStyleParts(CChunkBase& parent, const SPerfDataQ7M3C& data, const SChunkVersion& version)
{
    const SPerfStylePart& part = data.stylePart;
    // Builds either form. The fields must keep the order in which StylePart and StylePartFull read
    // them: lead word, link or bank and position, then the tail.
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
        // A tempo of 300 is stored as 250 in the short form and exactly in the full one, which
        // wins on reading.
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

// There is no step for the effect slots: effects are written as masters and inserts. A section
// that still has them only in its slots must be upgraded first.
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
                    // Each insert is written with its track index and position: the second insert
                    // of tracks[2] becomes entry 2, 1.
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

// The masters are the one thing added to the shared part layout, so they are passed in as a
// callback.
bool WriteQSPBlock(CChunkBase& parent, const SPerfPart& part, uint32_t index,
                   const SQ7M3CSettings& s)
{
    return WritePartBlock(parent, part, index, s.qspPart.version, kRecord21Release, s.trackParams,
                          [&](CChunk& body) { return WriteMasters(body, part.masters); });
}

}  // namespace

// Clears the first byte of triples 4 and up, and gives triples 11 and up the other two bytes of
// triple 0. If triple 0 is 5, 7, 9, triple 11 becomes 0, 7, 9, while triple 4 loses only its first
// byte.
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

// Opens the reader's upgrade to code outside this file, such as the legacy conversion.
void UpgradePartQ7M3C(SPerfPart& part, uint8_t current) { SReader::UpgradePart(part, current); }

// Null brings back the default mapper. The change holds for later reads until the next call.
void SetStyleBankMapperForTest(int (*mapper)(int))
{
    g_styleBankMapper = mapper != nullptr ? mapper : DefaultStyleBankMapper;
}

// The caller's data must already hold the expected chunk id, as the version and release in the
// file are compared with it.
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
            // Once a full style part has been met, a short one is passed over as read, so its
            // capped tempo can't replace the exact one. In the other order the full part
            // overwrites the short one.
            case kIdStylePart: return sawFullStylePart || reader.StylePart(c);
            case kIdTrackSet: return reader.TrackSet(c);
            case kIdGlobals: sawGlobals = true; return ReadGlobals(c, data.globals);
            case kIdStylePartFull: sawFullStylePart = true; return reader.StylePartFull(c);
            default: return true;
            }
        });
    });
    // Handed over on failure too, since a body that is too new makes the read fail.
    if (newer != nullptr) *newer = reader.newer;
    // Without a globals chunk, values from earlier use of data would remain, so they go back to
    // their defaults.
    if (ok && !sawGlobals) data.globals = SPerfGlobals();
    return ok;
}

bool WritePerfQ7M3C(CChunkBase& chunk, const SPerfKey& key, int qspIndex,
                    const SPerfDataQ7M3C& data)
{
    const SQ7M3CSettings& s = GetQ7M3CSettings();
    return WritePerformanceChunk(chunk, data.perfChunkId, [&](CChunk& perf) {
        // Any other kind leaves the performance chunk empty.
        if (key.kind != kKindStylePerf && key.kind != kKindSinglePerf) return true;
        // The chain sets the order of the children and stops at the first that can't be written.
        return WriteStyleParts(perf, data, s.stylePart) &&
               WriteCommon(perf, data.commonSection, s) &&
               WriteQSPBlocks<SPerfPart>(key.kind, qspIndex, data.qspBlocks,
                                         [&](const SPerfPart& part, uint32_t index) {
                                             return WriteQSPBlock(perf, part, index, s);
                                         }) &&
               WriteGlobals(perf, data.globals);
    });
}

}  // namespace V1_00
}  // namespace Q7M3C
}  // namespace Lumora
