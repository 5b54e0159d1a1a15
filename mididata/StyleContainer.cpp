/*
 * Holds one style as an editable tree and gives range-checked access to it by element, pattern and
 * track number. Construction parses the stored bytes, normalising them first where the checker
 * asks for it; bytes that cannot be read are kept as they came, and Write hands them back
 * unchanged. Setters keep dependent values in step, such as pattern lengths after a meter change.
 * Splitting and merging notes encodes a track's event stream again with other event kinds. Write
 * and BuildPatternChunk turn the tree, or a copy holding one pattern, back into chunk bytes.
 */
#include "mididata/StyleContainer.h"

#include "mididata/Encoder.h"
#include "mididata/EventNodePool.h"
#include "mididata/MidiEvent.h"
#include "mididata/StyleRepair.h"
#include "platform/ChunkNav.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Headroom that EstimateSize adds to the tree's own figure.
constexpr int64_t kWriteReserve = 55000;
constexpr uint32_t kSplitTarget = 80;  // events per piece the compaction aims at
constexpr int kStyleByteCount = 2;
constexpr int kStyleTrackValues = 4;
// GetTrackByte and SetTrackByte refuse indices below this one.
constexpr int kFirstTrackByte = kParamLowKey;
// Position of the version byte in the stored bytes, for a container that has no tree to ask.
constexpr uint32_t kRootVersionOffset = 1;

// Rewrites the kinds of a stream's events through map; the stream keeps
// its length. True when anything changed.
template <class Map>
bool RewriteKinds(CNstTrack& track, Map map)
{
    // False covers an empty track, an unchanged one and a failure alike; in all three cases the
    // track keeps the stream it had.
    if (track.empty) return false;
    CMemEncoder encoder(false);
    bool changed = false;
    bool ok = true;
    NstStream::ForEachGroup(
        track.GetData(), track.GetSize(), [&](uint32_t time, const SMidiEventNode* chain) {
            for (const SMidiEventNode* n = chain; n && ok; n = n->GetNext()) {
                // The end of track is put once after the walk, at the track's stored length;
                // copying it here as well would give the stream two.
                if (n->event.GetKind() == kEventMeta && n->event.GetMetaType() == kMetaEndOfTrack)
                    continue;
                SMidiEventNode* node = AllocEventNode();
                // The new kind goes into a copy, since the walk hands out its nodes as const. A
                // node whose copy failed still belongs to this loop and has to be freed.
                if (!node || !node->event.CopyFrom(n->event)) {
                    if (node) FreeEventChain(node);
                    ok = false;
                    break;
                }
                const uint8_t kind = node->event.GetKind();
                const uint8_t to = map(node->event);
                if (to != kind) {
                    // Swaps the kind bits alone; the channel and data bytes in the rest of the
                    // word stay.
                    node->event.eventWord = (node->event.eventWord & ~kEventKindMask) | to;
                    changed = true;
                }
                // PutEvents takes a delta, not a time. With the encoder at 96, a group at 480 gets
                // 384; further events of that group find the encoder at 480 and get 0. The
                // comparison keeps a negative difference from wrapping to a huge unsigned delta.
                const uint32_t now = encoder.GetCurrentTime();
                ok = encoder.PutEvents(time > now ? time - now : 0, node);
                FreeEventChain(node);
            }
            return ok;
        });
    if (!ok || !changed) return false;
    if (!encoder.PutEndOfTrack(track.length) || !encoder.Close()) return false;
    // Comes after the encoder has closed without error, so a failed encoding does not replace the
    // old stream.
    track.SetStream(encoder.GetOutputStart(), uint32_t(encoder.GetWrittenSize()), track.length);
    return true;
}

}  // namespace

// Lets through controller 11, expression, during the opening kSettingsTicks ticks; an event
// exactly at kSettingsTicks is already too late.
bool CStyleMsgFilter::Accept(const SMidiEvent& event, uint32_t time)
{
    return event.GetKind() == kEventControlChange && event.GetData1() == 11 &&
           time < kSettingsTicks;
}

// Without data the container starts as a new style made from the defaults. With data, an early
// return leaves m_style null and the input in m_kept; m_style is set and m_kept released only
// after the whole tree has been read. The defaults are held by address, so they have to outlive
// the container.
CStyleContainer::CStyleContainer(const SNstDefaults& styleDefaults, const uint8_t* data,
                                 size_t size)
    : m_defaults(&styleDefaults), m_transfer(std::make_unique<CStyleEventTransfer>(*this))
{
    if (!data) {
        m_style = std::make_unique<CNstArvoIfc>(styleDefaults);
        return;
    }
    // The repair works in place: it gets a copy, and the copy is what a
    // container without a style hands back on save.
    m_kept.assign(data, data + size);
    std::vector<uint8_t> work = m_kept;
    CChunkNav nav(work.data(), work.size());
    if (!nav.IsValid()) return;
    nav.GoRoot();
    if (nav.GetHeader().id1 > NstChunk::kMaxVersion) return;
    auto loaded = std::make_unique<CNstArvoIfc>(styleDefaults);
    CNstChunkFixer fixer;
    // Zero means the tree can be read as it stands; any other result is the buffer size with which
    // normalising starts.
    const uint32_t needed = fixer.Check(nav, false);
    if (needed == 0) {
        if (!loaded->ReadChunk(nav)) return;
    } else {
        // A stored tree can claim a block played millions of times: a buffer
        // past the limit is not allocated, as if it could not be.
        if (needed > kNormaliseLimit) return;
        // The size the check asks for counts whole passes of each block in
        // its stored encoding; a block whose last pass is cut, or whose events
        // take more room once played out, can need more. The normalising is
        // tried again in a larger buffer, up to the limit, rather than leaving
        // a tree unread that fits.
        std::vector<uint8_t> buffer;
        // Declared after buffer so that it is destroyed first, since it is built on that memory.
        std::unique_ptr<CChunkNav> plain;
        for (uint32_t capacity = needed;;) {
            try {
                buffer.assign(capacity, 0);
            } catch (const std::bad_alloc&) {
                return;
            }
            plain = fixer.Normalise(nav, buffer.data(), capacity);
            if (plain || capacity == kNormaliseLimit) break;
            // Comparing with half the limit keeps the doubling from passing it and makes the last
            // try use exactly the limit. Starting at 0.3 of the limit, the tries are 0.3, 0.6 and
            // 1.0.
            capacity = capacity > kNormaliseLimit / 2 ? kNormaliseLimit : capacity * 2;
        }
        if (!plain || !loaded->ReadChunk(*plain)) return;
    }
    m_style = std::move(loaded);
    m_kept.clear();
    m_kept.shrink_to_fit();
}

CStyleContainer::~CStyleContainer() = default;

// Applies the same upper bound as the constructor, which turns away a tree with a higher version.
bool CStyleContainer::SetVersion(uint32_t version)
{
    if (!m_style || version > NstChunk::kMaxVersion) return false;
    m_style->version = version;
    return true;
}

// Without a tree the version comes from the kept bytes, or is 0 when there are too few of them.
uint32_t CStyleContainer::GetVersion() const
{
    if (m_style) return m_style->version;
    return m_kept.size() > kRootVersionOffset ? m_kept[kRootVersionOffset] : 0;
}

// Returns the number of bytes in out, or 0 with out left empty. Without a tree the kept bytes go
// out as they are, and repair and isStyle have no effect. With isStyle false, the marking covers
// track 0 alone and the chunk is built with one element instead of kNstElementCount.
uint32_t CStyleContainer::Write(std::vector<uint8_t>& out, bool repair, bool isStyle)
{
    out.clear();
    if (!m_style) {
        if (m_kept.empty()) return 0;
        out = m_kept;
        return uint32_t(out.size());
    }
    const int tracks = isStyle ? kNstTrackCount : 1;
    for (int t = 0; t < tracks; ++t) m_style->MarkTrack(0, 0, t, false);
    std::unique_ptr<CChunkNav> nav = m_style->BuildChunk(false, isStyle ? kNstElementCount : 1);
    if (!nav) return 0;
    if (repair) {
        CNstChunkFixer fixer;
        fixer.MergeIdenticalBlocks(*nav);
        fixer.SplitLongBlocks(*nav, kSplitTarget);
        // The second merge is there for the pieces that the split has just made, which the first
        // could not compare.
        fixer.MergeIdenticalBlocks(*nav);
    }
    nav->GoRoot();
    // The root's size does not count its 8-byte header. The sum is made in 64 bits so that the
    // range test sees an overflow: 0xFFFFFFFC + 8 is refused here, while in 32 bits it would wrap
    // to 4.
    const uint64_t size = uint64_t(nav->GetSize()) + 8;
    if (size > UINT32_MAX) return 0;
    out.assign(nav->GetBuffer(), nav->GetBuffer() + size);
    return uint32_t(size);
}

// -1 marks a container without a tree, as no real estimate is negative.
int64_t CStyleContainer::EstimateSize() const
{
    if (!m_style) return -1;
    return int64_t(m_style->EstimateSize(true)) + kWriteReserve;
}

// ---- style-wide values

bool CStyleContainer::GetName(char* buffer, size_t length) const
{
    if (!m_style || !buffer || length == 0) return false;
    // The stored name can fill its field without a terminator, hence the bounded length. A name
    // too long for the buffer is cut: with length 5, four characters and the closing zero are
    // written.
    const size_t n = std::min(length - 1, strnlen(m_style->name, kNstNameSize));
    std::memcpy(buffer, m_style->name, n);
    buffer[n] = 0;
    return true;
}

bool CStyleContainer::SetName(const char* text)
{
    if (!m_style || !text) return false;
    m_style->SetName(text, strnlen(text, kNstNameSize));
    return true;
}

bool CStyleContainer::GetStyleByte(int which, uint8_t& out) const
{
    if (!m_style || which < 0 || which >= kStyleByteCount) return false;
    out = which == 0 ? m_style->styleByte1 : m_style->styleByte2;
    return true;
}

bool CStyleContainer::SetStyleByte(int which, uint8_t value)
{
    if (!m_style || which < 0 || which >= kStyleByteCount) return false;
    (which == 0 ? m_style->styleByte1 : m_style->styleByte2) = value;
    return true;
}

// Element 0 answers for the whole style, since SetElementFlag gives all elements the same flag.
bool CStyleContainer::GetElementFlag(uint8_t& out) const
{
    if (!m_style) return false;
    out = m_style->GetElement(0)->flag;
    return true;
}

// A value other than 1 is stored as 0, so passing 2 clears the flag.
bool CStyleContainer::SetElementFlag(uint8_t value)
{
    if (!m_style) return false;
    for (int e = 0; e < kNstElementCount; ++e) m_style->GetElement(e)->flag = value == 1 ? 1 : 0;
    return true;
}

bool CStyleContainer::GetStyleTrackValue(int track, int which, uint8_t& out) const
{
    if (!ValidTrack(0, track) || which < 0 || which >= kStyleTrackValues) return false;
    const SNstStyleTrack& s = m_style->styleTracks[track];
    const uint8_t values[kStyleTrackValues] = {s.first, s.second, s.third, s.fourth};
    out = values[which];
    return true;
}

bool CStyleContainer::SetStyleTrackValue(int track, int which, uint8_t value)
{
    if (!ValidTrack(0, track) || which < 0 || which >= kStyleTrackValues) return false;
    SNstStyleTrack& s = m_style->styleTracks[track];
    // Pointers, where the getter has copied values, so that the assignment reaches the field in
    // the tree.
    uint8_t* values[kStyleTrackValues] = {&s.first, &s.second, &s.third, &s.fourth};
    *values[which] = value;
    return true;
}

bool CStyleContainer::GetStyleTrackKind(int track, uint8_t& out) const
{
    if (!ValidTrack(0, track)) return false;
    out = m_style->styleKinds[track];
    return true;
}

// A change from kind 1 or 2 to kind 3 also turns the track's sound events back into plain notes,
// in all patterns of all elements. The old kind has to be read before it is overwritten. Other
// changes leave the event streams alone, and going back to kind 1 or 2 does not split the notes
// again.
bool CStyleContainer::SetStyleTrackKind(int track, uint8_t kind)
{
    if (!ValidTrack(0, track)) return false;
    const uint8_t old = m_style->styleKinds[track];
    m_style->styleKinds[track] = kind;
    if ((old == 1 || old == 2) && kind == 3)
        for (int e = 0; e < kNstElementCount; ++e)
            for (int p = 0; p < m_style->GetElement(e)->patternCount; ++p)
                MergeNotesOf(*m_style->GetTrack(e, p, track));
    return true;
}

bool CStyleContainer::SetKindsAtStyleLevel(uint32_t value)
{
    if (!m_style) return false;
    m_style->kindsAtStyleLevel = value;
    return true;
}

// ---- element values

void CStyleContainer::ApplyMeter(int element)
{
    // Pattern lengths are stored, so they have to be worked out again whenever the element's bar
    // length may have changed; the bar counts stay. The index is not checked here, so callers must
    // pass a valid one.
    CNstElement& el = *m_style->GetElement(element);
    for (int p = 0; p < el.patternCount; ++p) {
        CNstPattern& pattern = *el.GetPattern(p);
        pattern.length = pattern.bars * el.BarLength();
    }
}

bool CStyleContainer::GetMeter(int element, uint8_t& out) const
{
    if (!ValidElement(element)) return false;
    const CNstElement& el = *m_style->GetElement(element);
    // The exponent goes into the high four bits and the numerator less one into the low four:
    // exponent 2 with numerator 4 gives 0x23.
    out = uint8_t((el.exponent << 4) + (el.numerator - 1));
    return true;
}

bool CStyleContainer::SetMeter(int element, uint8_t meter)
{
    if (!ValidElement(element)) return false;
    CNstElement& el = *m_style->GetElement(element);
    el.exponent = uint8_t(meter >> 4);
    // Adding one makes the numerator run from 1 to 16, so it cannot be 0. 0x25 gives exponent 2
    // and numerator 6.
    el.numerator = uint8_t((meter & 0x0F) + 1);
    ApplyMeter(element);
    return true;
}

bool CStyleContainer::GetModeByte(int element, uint8_t& out) const
{
    if (!ValidElement(element)) return false;
    out = m_style->GetElement(element)->modeByte;
    return true;
}

// True says that the element exists, not that the value was taken: the element itself decides
// whether its mode byte can be set.
bool CStyleContainer::SetModeByte(int element, uint8_t value)
{
    if (!ValidElement(element)) return false;
    m_style->GetElement(element)->SetModeByteIfSettable(value);
    return true;
}

bool CStyleContainer::GetCvEntry(int element, int slot, uint8_t& out) const
{
    if (!ValidElement(element) || slot < 0 || slot >= kNstCvEntries) return false;
    out = m_style->GetElement(element)->cvTable[slot];
    return true;
}

bool CStyleContainer::SetCvEntry(int element, int slot, uint8_t pattern)
{
    if (!ValidElement(element) || slot < 0 || slot >= kNstCvEntries) return false;
    CNstElement& el = *m_style->GetElement(element);
    // An entry has to name an existing pattern; a refused one leaves the table untouched.
    if (pattern >= el.patternCount) return false;
    el.cvTable[slot] = pattern;
    el.FixChordVariationTable();
    return true;
}

bool CStyleContainer::GetTrackMaskBit(int element, int track, uint8_t& out) const
{
    if (!ValidTrack(element, track)) return false;
    out = (m_style->GetElement(element)->trackMask >> track) & 1;
    return true;
}

bool CStyleContainer::SetTrackMaskBit(int element, int track, uint8_t value)
{
    if (!ValidTrack(element, track)) return false;
    uint8_t& mask = m_style->GetElement(element)->trackMask;
    // A nonzero value sets the track's bit and 0 clears it, with the other tracks unchanged:
    // clearing track 3 in 0xFF leaves 0xF7.
    mask = uint8_t(value ? mask | (1u << track) : mask & ~(1u << track));
    return true;
}

bool CStyleContainer::GetElementByte(int element, int index, uint8_t& out) const
{
    if (!ValidElement(element) || index < 0 || index >= kNstElementBytes) return false;
    out = m_style->GetElement(element)->elementBytes[index];
    return true;
}

bool CStyleContainer::SetElementByte(int element, int index, uint8_t value)
{
    if (!ValidElement(element) || index < 0 || index >= kNstElementBytes) return false;
    m_style->GetElement(element)->elementBytes[index] = value;
    return true;
}

bool CStyleContainer::GetExpression(int element, int track, uint8_t& out) const
{
    if (!ValidTrack(element, track)) return false;
    out = m_style->GetElement(element)->params[track].b[kParamExpression];
    return true;
}

bool CStyleContainer::SetExpression(int element, int track, uint8_t value)
{
    if (!ValidTrack(element, track)) return false;
    m_style->GetElement(element)->params[track].b[kParamExpression] = value;
    return true;
}

bool CStyleContainer::GetSound(int element, int track, uint32_t& out) const
{
    if (!ValidTrack(element, track)) return false;
    const uint8_t* b = m_style->GetElement(element)->params[track].b;
    // Packs the bank MSB into bits 24 to 31, the LSB into 16 to 23 and the program into the low
    // byte. MSB 8, LSB 3 and program 25 give 0x08030019.
    out = (uint32_t(b[kParamBankMsb]) * 256 + b[kParamBankLsb]) * 65536 + b[kParamProgram];
    return true;
}

bool CStyleContainer::SetSound(int element, int track, uint32_t sound)
{
    if (!ValidTrack(element, track)) return false;
    uint8_t* b = m_style->GetElement(element)->params[track].b;
    // Undoes the packing of GetSound; bits 8 to 15 have no place in the parameters and are
    // dropped.
    b[kParamProgram] = uint8_t(sound);
    b[kParamBankLsb] = uint8_t(sound >> 16);
    b[kParamBankMsb] = uint8_t(sound >> 24);
    return true;
}

bool CStyleContainer::GetTrackByte(int element, int track, int index, uint8_t& out) const
{
    if (!ValidTrack(element, track) || index < kFirstTrackByte || index >= kNstTrackParamBytes)
        return false;
    out = m_style->GetElement(element)->params[track].b[index];
    return true;
}

bool CStyleContainer::SetTrackByte(int element, int track, int index, uint8_t value)
{
    if (!ValidTrack(element, track) || index < kFirstTrackByte || index >= kNstTrackParamBytes)
        return false;
    m_style->GetElement(element)->params[track].b[index] = value;
    return true;
}

// An invalid element counts as having no patterns, so a loop up to this count simply does not run.
int CStyleContainer::GetPatternCount(int element) const
{
    return ValidElement(element) ? m_style->GetElement(element)->patternCount : 0;
}

// ---- patterns and pattern tracks

bool CStyleContainer::ValidPattern(int element, int pattern) const
{
    // The element is tested first, because the pattern count is read from it.
    return ValidElement(element) && pattern >= 0 &&
           pattern < m_style->GetElement(element)->patternCount;
}

// The pointer refers into m_style, which keeps ownership; null stands for an index out of range.
CNstPattern* CStyleContainer::Pattern(int element, int pattern)
{
    return ValidPattern(element, pattern) ? m_style->GetElement(element)->GetPattern(pattern)
                                          : nullptr;
}

// The shared gate for the pattern-track methods: once it returns a track, the element and pattern
// numbers are known to be valid too.
CNstTrack* CStyleContainer::Track(int element, int pattern, int track)
{
    if (!ValidPattern(element, pattern) || track < 0 || track >= kNstTrackCount) return nullptr;
    return m_style->GetTrack(element, pattern, track);
}

bool CStyleContainer::GetPatternBars(int element, int pattern, uint8_t& out)
{
    CNstPattern* p = Pattern(element, pattern);
    if (!p) return false;
    out = p->bars;
    return true;
}

bool CStyleContainer::SetPatternBars(int element, int pattern, uint8_t bars)
{
    CNstPattern* p = Pattern(element, pattern);
    if (!p) return false;
    p->bars = bars;
    // The stored length has to follow the bar count, as it does in ApplyMeter after a meter
    // change.
    p->length = bars * m_style->GetElement(element)->BarLength();
    return true;
}

bool CStyleContainer::GetFirstTrackByte(int element, int pattern, int track, uint8_t& out)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    // An unset byte reads as 0, the same as a stored 0; HasTrackBytes tells the two apart.
    out = t->firstByte == kNstUnset ? 0 : t->firstByte;
    return true;
}

bool CStyleContainer::SetFirstTrackByte(int element, int pattern, int track, uint8_t value)
{
    CNstTrack* t = Track(element, pattern, track);
    // A track of kind 0 takes no track bytes, and the call fails without changing it.
    if (!t || m_style->GetTrackKind(*t, track) == 0) return false;
    t->firstByte = value;
    return true;
}

bool CStyleContainer::GetSecondTrackByte(int element, int pattern, int track, uint8_t& out)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    out = t->secondByte;
    return true;
}

bool CStyleContainer::SetSecondTrackByte(int element, int pattern, int track, uint8_t value)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t || m_style->GetTrackKind(*t, track) == 0) return false;
    t->secondByte = value;
    // Setting the second byte makes the pair count as present, since HasTrackBytes looks at the
    // first. GetFirstTrackByte returned 0 for the unset byte and still does.
    if (t->firstByte == kNstUnset) t->firstByte = 0;
    return true;
}

// Fits a track's bar count to the pattern, so that the track repeats a whole number of times in
// it. The search goes in the direction of the change. In a pattern of 8 bars, asking for 3 gives 4
// when coming from 2, but 2 when coming from 4. A request of 0 stays 0.
uint8_t CStyleContainer::SnapTrackBars(uint8_t bars, uint8_t previous, uint8_t patternBars)
{
    // Passing this test means patternBars is at least 1, so the remainders below do not divide by
    // zero.
    if (bars >= patternBars) return patternBars;
    if (bars == 0) return 0;
    uint32_t b = bars;
    // The upward search ends at patternBars at the latest, and the downward one at 1; both divide
    // the pattern evenly.
    if (b >= previous) {
        while (b < patternBars && patternBars % b != 0) ++b;
    } else {
        while (b > 1 && patternBars % b != 0) --b;
    }
    return uint8_t(b);
}

bool CStyleContainer::GetTrackBars(int element, int pattern, int track, uint8_t& out)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    out = t->bars;
    return true;
}

bool CStyleContainer::SetTrackBars(int element, int pattern, int track, uint8_t bars)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    // Pattern cannot return null here, since Track has already checked the same element and
    // pattern.
    t->bars = SnapTrackBars(bars, t->bars, Pattern(element, pattern)->bars);
    return true;
}

bool CStyleContainer::GetTrackKind(int element, int pattern, int track, uint8_t& out)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    out = m_style->GetTrackKind(*t, track);
    return true;
}

bool CStyleContainer::SetTrackKind(int element, int pattern, int track, uint8_t kind)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    // The old kind is needed after the change, to see whether the track moves from kind 1 or 2 to
    // 3. The merge is the one SetStyleTrackKind does, limited to this track.
    const uint8_t old = m_style->GetTrackKind(*t, track);
    m_style->SetTrackKind(*t, track, kind);
    if ((old == 1 || old == 2) && kind == 3) MergeNotesOf(*t);
    return true;
}

// Both conditions count: a track of kind 0 has no track bytes, even if its first byte holds a
// value.
bool CStyleContainer::HasTrackBytes(int element, int pattern, int track)
{
    CNstTrack* t = Track(element, pattern, track);
    return t && m_style->GetTrackKind(*t, track) != 0 && t->firstByte != kNstUnset;
}

// ---- empty tests, clears, comparisons and copies

bool CStyleContainer::IsElementEmpty(int element)
{
    // An element that does not exist counts as empty, and the pattern and track tests below answer
    // the same way.
    return !ValidElement(element) ||
           m_style->IsElementEmpty(*m_style->GetElement(element), element);
}

bool CStyleContainer::IsPatternEmpty(int element, int pattern)
{
    CNstPattern* p = Pattern(element, pattern);
    return !p || m_style->IsPatternEmpty(*p, pattern);
}

bool CStyleContainer::IsTrackEmpty(int element, int pattern, int track)
{
    CNstTrack* t = Track(element, pattern, track);
    return !t || m_style->IsTrackEmpty(*t, track);
}

bool CStyleContainer::ClearElement(int element)
{
    if (!ValidElement(element)) return false;
    m_style->ClearElement(element);
    return true;
}

bool CStyleContainer::ClearPattern(int element, int pattern)
{
    if (!ValidPattern(element, pattern)) return false;
    m_style->ClearPattern(element, pattern);
    return true;
}

bool CStyleContainer::ClearTrack(int element, int pattern, int track)
{
    if (!Track(element, pattern, track)) return false;
    m_style->ClearTrack(element, pattern, track);
    return true;
}

bool CStyleContainer::EqualTracks(CStyleContainer& other, int element, int pattern, int track)
{
    // The indices are checked in both containers, as their pattern counts can differ. A pattern
    // missing on either side makes the result false, not equal.
    CNstPattern* a = Pattern(element, pattern);
    CNstPattern* b = other.Pattern(element, pattern);
    if (!a || !b || track < 0 || track >= kNstTrackCount) return false;
    return a->EqualTracks(*b, track);
}

bool CStyleContainer::EqualTempo(CStyleContainer& other, int element, int pattern)
{
    CNstPattern* a = Pattern(element, pattern);
    CNstPattern* b = other.Pattern(element, pattern);
    return a && b && a->EqualTempo(*b);
}

bool CStyleContainer::CopyFrom(CStyleContainer& other, int sourceElement, int sourcePattern,
                               int sourceTrack, int targetElement, int targetPattern,
                               int targetTrack)
{
    // Both sides need a tree, and copying a container onto itself is refused.
    if (!m_style || !other.m_style || &other == this) return false;
    m_style->CopyFrom(*other.m_style, sourceElement, sourcePattern, sourceTrack, targetElement,
                      targetPattern, targetTrack);
    // The pattern lengths of the elements copied into follow their meter;
    // the other elements are not touched.
    if (sourceElement >= 0 && sourceElement < kNstElementCount) {
        // Without a valid target element the source number is used for the target too: source 2
        // with target -1 updates the lengths of element 2.
        ApplyMeter(targetElement >= 0 && targetElement < kNstElementCount ? targetElement
                                                                          : sourceElement);
        return true;
    }
    // A source element out of range stands for the whole style, so the lengths are worked out
    // again in all elements.
    for (int e = 0; e < kNstElementCount; ++e) ApplyMeter(e);
    return true;
}

// ---- note split and merge

void CStyleContainer::MergeNotesOf(CNstTrack& track)
{
    // The reverse of the mapping in SplitNotes. A track without sound events keeps its stream, and
    // the false that RewriteKinds then returns is of no interest here.
    RewriteKinds(track, [](const SMidiEvent& ev) -> uint8_t {
        const uint8_t kind = ev.GetKind();
        if (kind == kEventSoundOff) return kEventNoteOff;
        if (kind == kEventSoundOn) return kEventNoteOn;
        return kind;
    });
}

bool CStyleContainer::SplitNotes(int element, int pattern, int track, uint8_t low, uint8_t high)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    // This range covers all 128 keys, so nothing could lie outside it and the stream is left
    // alone.
    if (low == 0 && high >= 127) return true;
    // Ons and offs go through the same key test, so the two halves of a note change together. With
    // low 36 and high 84, key 30 becomes a sound on and a sound off, while key 60 stays a note.
    // Events that are already sounds are not turned back, so widening the range of a split track
    // takes a MergeNotes first.
    RewriteKinds(*t, [low, high](const SMidiEvent& ev) -> uint8_t {
        const uint8_t kind = ev.GetKind();
        const bool outside = ev.GetData1() < low || ev.GetData1() > high;
        if (kind == kEventNoteOn && outside) return kEventSoundOn;
        if (kind == kEventNoteOff && outside) return kEventSoundOff;
        return kind;
    });
    return true;
}

bool CStyleContainer::MergeNotes(int element, int pattern, int track)
{
    CNstTrack* t = Track(element, pattern, track);
    if (!t) return false;
    MergeNotesOf(*t);
    return true;
}

// ---- one pattern as a chunk

uint32_t CStyleContainer::BuildPatternChunk(std::vector<uint8_t>& out, int element, int pattern,
                                            int track)
{
    out.clear();
    // Also covers a container without a tree, provided the element check refuses it; m_style is
    // used directly from here on.
    if (!ValidPattern(element, pattern)) return 0;
    // The work is done on a temporary style, so clearing a track below does not touch the
    // container's own tree.
    CNstArvoIfc copy(*m_defaults);
    copy.kindsAtStyleLevel = m_style->kindsAtStyleLevel;
    // The copy would otherwise carry the track kinds of the defaults instead of this style's.
    std::copy(std::begin(m_style->styleKinds), std::end(m_style->styleKinds), copy.styleKinds);
    // The chosen pattern lands in element 0 as pattern 0, wherever it came from. kNstTrackCount,
    // one past the last track index, is passed where a single track number could stand.
    copy.CopyFrom(*m_style, element, pattern, kNstTrackCount, 0, 0, kNstTrackCount);
    // A valid track number leaves that track's content out of the chunk; a number out of range,
    // such as -1, keeps all tracks.
    if (track >= 0 && track < kNstTrackCount) copy.ClearTrack(0, 0, track);
    std::unique_ptr<CChunkNav> nav = copy.BuildChunk(true, kNstElementCount);
    if (!nav) return 0;
    nav->GoRoot();
    // As in Write, the 8 bytes of the root header are added in 64 bits before the range test.
    const uint64_t size = uint64_t(nav->GetSize()) + 8;
    if (size > UINT32_MAX) return 0;
    out.assign(nav->GetBuffer(), nav->GetBuffer() + size);
    return uint32_t(size);
}
