/*
 * Keeps the in-memory tree of style, elements, patterns and tracks, whose music lies in byte
 * vectors of encoded events. Resizing a track or building a tempo track decodes the old bytes
 * group by group, feeds an encoder and takes the result only if memory did not run out. Each track
 * caches in its empty flag whether its stream starts with an end of track; patterns, elements and
 * the style answer from these flags, and copies use them to decide whether settings travel too.
 * Bars of 0xFF mean unset and are filled from the level above on first access. Clearing calls back
 * into the concrete style's Init methods, which set the defaults.
 */
#include "mididata/StyleData.h"

#include "mididata/Encoder.h"
#include "mididata/MidiEvent.h"

#include <algorithm>
#include <cstring>

namespace {

// The rows are matched to the fields of SNstDefaults by position, so both must keep the same
// order. The first four rows are indexed by element (0-14), the next eight by track (0-7):
// defaultBars, the second row, gives element 4 two bars and element 6 one.
constexpr SNstDefaults kDefaults = {
    {1, 1, 1, 1, 3, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1},
    {2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 1, 1, 2, 1, 1},
    {3, 3, 3, 3, 2, 2, 1, 1, 2, 2, 1, 2, 0, 1, 1},
    {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1},
    {0, 0, 1, 2, 2, 2, 2, 2},
    {120, 120, 121, 121, 121, 121, 121, 121},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 64, 32, 0, 0, 0, 0, 0},
    {0, 0, 2, 2, 2, 2, 2, 2},
    {0, 0, 0, 1, 1, 1, 1, 1},
    {1, 0, 0, 0, 0, 0, 0, 0},
    {8, 8, 8, 8, 8, 8, 8, 8},
    {0, 0, 0, 0},
};

// clang-format off
const char* const kSectionNames[kNstElementCount][kNstMaxPatterns] = {
    {"v1cv1", "v1cv2", "v1cv3", "v1cv4", "v1cv5", "v1cv6"},
    {"v2cv1", "v2cv2", "v2cv3", "v2cv4", "v2cv5", "v2cv6"},
    {"v3cv1", "v3cv2", "v3cv3", "v3cv4", "v3cv5", "v3cv6"},
    {"v4cv1", "v4cv2", "v4cv3", "v4cv4", "v4cv5", "v4cv6"},
    {"i1cv1", "i1cv2"}, {"i2cv1", "i2cv2"}, {"f1cv1", "f1cv2"}, {"f2cv1", "f2cv2"},
    {"e1cv1", "e1cv2"}, {"e2cv1", "e2cv2"}, {"brcv1", "brcv2"}, {"i3cv1", "i3cv2"},
    {"e3cv1", "e3cv2"}, {"f3cv1", "f3cv2"}, {"f4cv1", "f4cv2"},
};
// clang-format on

constexpr uint64_t kMaxResizeCopies = 65536;
// Divided by the stream size plus one to limit the copies: a stream of 1023 bytes may be repeated
// 16777216 / 1024 = 16384 times. Up to 255 bytes the division gives 65536 or more, so
// kMaxResizeCopies is the limit that counts.
constexpr uint64_t kMaxResizeBytes = 16u << 20;

bool IsInternal(const SMidiEvent& event, uint8_t subType)
{
    if (event.GetKind() != kEventMeta || event.GetMetaType() != kMetaInternal) return false;
    const SEventData data = GetEventData(event);
    // The length test must come first, as a meta event may have no payload to read a sub-type
    // from.
    return data.length >= 1 && data.bytes[0] == subType;
}

}  // namespace

const SNstDefaults& NstStyleDefaults()
{
    // A copy of its own, so that the style and pad tables are distinct objects even while their
    // contents are equal. The reference stays valid across calls.
    static const SNstDefaults styles = kDefaults;
    return styles;
}

const SNstDefaults& NstPadDefaults()
{
    static const SNstDefaults pads = kDefaults;
    return pads;
}

const char* NstSectionName(int element, int pattern)
{
    // Each row of the table has six slots, and the narrow elements fill only two; the others are
    // null pointers. Testing against the element's own count turns element 4, pattern 2 into an
    // empty string instead of a null.
    if (element < 0 || element >= kNstElementCount || pattern < 0 ||
        pattern >= NstPatternCount(element))
        return "";
    return kSectionNames[element][pattern];
}

int NstPatternCount(int element)
{
    return element < kNstWideElements ? kNstWidePatterns : kNstNarrowPatterns;
}

uint32_t NstBarLength(uint8_t numerator, uint8_t exponent)
{
    if (numerator == 0) return kNstTicksPerWhole;
    // 6/8 has exponent 3, so (1536 >> 3) * 6 = 1152 ticks. The cap of 10 keeps the beat at one
    // tick or more: 1536 >> 10 is 1, while a shift by 11 would give bars of length 0.
    return (kNstTicksPerWhole >> std::min<uint8_t>(exponent, 10)) * numerator;
}

void NstCopyName(char (&field)[kNstNameSize], const char* text, size_t length)
{
    // Clearing the whole field first supplies the terminator and leaves no bytes of a longer old
    // name behind. It also means that text must not point into the field itself.
    std::memset(field, 0, sizeof field);
    if (!text) return;
    // Stops at the length, at 31 characters or at a zero byte, whichever comes first, so text
    // needs no terminator when length is right.
    size_t n = 0;
    while (n < length && n < kNstNameSize - 1 && text[n]) ++n;
    std::memcpy(field, text, n);
}

bool SNstTrackParams::operator==(const SNstTrackParams& o) const
{
    return std::memcmp(b, o.b, sizeof b) == 0;
}

// ---- streams ------------------------------------------------------------------------

namespace NstStream {

bool IsEmptyStream(const uint8_t* data, uint32_t size)
{
    bool empty = false;
    // The visitor answers false at once, so only the first group is looked at. If no group is
    // visited, the answer stays false.
    ForEachGroup(data, size, [&](uint32_t, const SMidiEventNode* chain) {
        empty =
            chain->event.GetKind() == kEventMeta && chain->event.GetMetaType() == kMetaEndOfTrack;
        return false;
    });
    return empty;
}

std::vector<uint8_t> MakeEmpty(uint32_t length)
{
    CMemEncoder encoder(false);
    (void)encoder.PutEndOfTrack(length);  // a length out of reach gives no end
    (void)encoder.Close();
    if (encoder.HasRunOutOfMemory()) return std::vector<uint8_t>();
    return Written(encoder);
}

bool PutAt(CEncoderBase& encoder, uint32_t time, const SMidiEventNode* chain)
{
    const uint32_t now = encoder.GetCurrentTime();
    // The encoder takes deltas, so the absolute time is made relative: at 480, an event for 500
    // gets a delta of 20. An event for 400 gets 0 and lands at 480, where a plain unsigned
    // subtraction would wrap to a huge delta.
    return encoder.PutEvents(time > now ? time - now : 0, chain);
}

bool PutWordAt(CEncoderBase& encoder, uint32_t time, uint32_t eventWord)
{
    SMidiEventNode* node = AllocEventNode();
    if (!node) {
        // The failure is recorded in the encoder as well as returned, because callers such as
        // Resize drop the result of single writes and ask HasRunOutOfMemory once at the end.
        encoder.NoteOutOfMemory();
        return false;
    }
    node->event.eventWord = eventWord;
    const bool ok = PutAt(encoder, time, node);
    FreeEventChain(node);
    return ok;
}

bool PutCopyAt(CEncoderBase& encoder, uint32_t time, const SMidiEvent& event)
{
    // The event gets a node of its own, so that one event can be written without the rest of the
    // chain it came from. The node belongs to this function and is freed whether or not the write
    // succeeds.
    SMidiEventNode* node = AllocEventNode();
    if (!node) {
        encoder.NoteOutOfMemory();
        return false;
    }
    const bool ok = node->event.CopyFrom(event) && PutAt(encoder, time, node);
    FreeEventChain(node);
    return ok;
}

bool PutInternalAt(CEncoderBase& encoder, uint32_t time, const uint8_t* bytes, int length)
{
    SMidiEventNode* node = AllocEventNode();
    if (!node) {
        encoder.NoteOutOfMemory();
        return false;
    }
    // The first of the bytes is the sub-type that IsInternal looks for. If the event cannot be
    // set, nothing is written.
    const bool ok =
        SetMetaEvent(node->event, kMetaInternal, bytes, length) && PutAt(encoder, time, node);
    FreeEventChain(node);
    return ok;
}

std::vector<uint8_t> Written(const CMemEncoder& encoder)
{
    // A copy, so the bytes outlive the encoder.
    return std::vector<uint8_t>(encoder.GetOutputStart(),
                                encoder.GetOutputStart() + encoder.GetWrittenSize());
}

}  // namespace NstStream

// ---- CNstTrack ----------------------------------------------------------------------

CNstTrack::CNstTrack() { Reset(); }

void CNstTrack::SetStream(const uint8_t* data, uint32_t size, uint32_t newLength)
{
    // Null data gives an empty range whatever size says. The data must not lie in this track's own
    // stream, since assign may overwrite or free it while reading.
    m_stream.assign(data, data + (data ? size : 0));
    length = newLength;
    empty = NstStream::IsEmptyStream(m_stream.data(), GetSize()) ? 1 : 0;
    // Only the unset value is replaced; any other first byte is kept. An empty stream does not put
    // 0xFF back.
    if (!empty && firstByte == kNstUnset) firstByte = 0;
}

void CNstTrack::SetStreamFrom(const CMemEncoder& encoder)
{
    SetStream(encoder.GetOutputStart(), uint32_t(encoder.GetWrittenSize()),
              encoder.GetCurrentTime());
}

// Since the other fields stay, the methods that clear a track follow this with unset bars and a
// call to InitTrack.
void CNstTrack::Reset()
{
    // Every track of a new style starts with these bytes: encoded once, as
    // encoding them for each of a style's hundreds of tracks made most of
    // the cost of an empty style.
    static const std::vector<uint8_t> kEmptyStream = NstStream::MakeEmpty(kNstDefaultLength);
    m_stream = kEmptyStream;
    length = kNstDefaultLength;
    empty = 1;
}

// Repeats whole blocks only. Going from 384 to 1000 ticks writes copies at 0 and 384; a third
// would end at 1152, so the last 232 ticks hold no events before the new end of track. The old
// stream is read while the new one is built in the encoder, so it is replaced only at the end.
// With once set, a stream that has an end of track is written a single time.
bool CNstTrack::Resize(uint32_t newLength, bool once)
{
    if (newLength == length) return true;
    CMemEncoder encoder(false);
    const uint32_t oldLength = length;
    if (!empty) {
        // Lengths come from files: the copies are limited so that a huge
        // length over a short stream cannot run away.
        const uint64_t maxCopies = std::max<uint64_t>(
            1, std::min<uint64_t>(kMaxResizeCopies, kMaxResizeBytes / (GetSize() + 1)));
        uint64_t copies = 0;
        while (copies * oldLength + oldLength <= newLength && copies < maxCopies) {
            // The cast loses nothing: the loop condition keeps the end of this copy within
            // newLength, which fits 32 bits.
            const uint32_t offset = uint32_t(copies * oldLength);
            bool metEnd = false;
            NstStream::ForEachGroup(
                m_stream.data(), GetSize(), [&](uint32_t time, const SMidiEventNode* chain) {
                    for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
                        if (n->event.GetKind() == kEventMeta &&
                            n->event.GetMetaType() == kMetaEndOfTrack) {
                            // The block's own end of track is left out, as it would end the new
                            // stream after the first copy. A single one is written at newLength
                            // after the loop.
                            metEnd = true;
                            continue;
                        }
                        // An event the encoder refuses (a time out of its
                        // reach) is left out.
                        (void)NstStream::PutCopyAt(encoder, time + offset, n->event);
                    }
                    // Stops decoding as soon as memory has run out, since the result will be
                    // thrown away.
                    return !encoder.HasRunOutOfMemory();
                });
            ++copies;
            // A block of length 0 is played once.
            if ((metEnd && once) || oldLength == 0) break;
        }
    }
    (void)encoder.PutEndOfTrack(newLength);  // a length out of reach gives no end
    (void)encoder.Close();
    // A stream cut short (memory ran out) is not taken.
    if (encoder.HasRunOutOfMemory()) return false;
    // The length is the one asked for, not the encoder's time, so it holds even if the end of
    // track was refused. SetStream also works out the empty flag again.
    SetStream(encoder.GetOutputStart(), uint32_t(encoder.GetWrittenSize()), newLength);
    return true;
}

void CNstTrack::CopyFrom(const CNstTrack& source)
{
    if (&source == this) return;
    firstByte = source.firstByte;
    secondByte = source.secondByte;
    bars = source.bars;
    length = source.length;
    kind = source.kind;
    empty = source.empty;
    m_stream = source.m_stream;
}

bool CNstTrack::EqualStream(const CNstTrack& source) const { return m_stream == source.m_stream; }

// ---- CNstPattern --------------------------------------------------------------------

CNstPattern::CNstPattern(CNstStyle* ownerStyle) : m_owner(ownerStyle) {}

// Reading a track can change it: the bars are stored at the first access, and a later change of
// the pattern's bars no longer reaches the track. While the pattern's own bars are unset, the
// track's stay unset too.
CNstTrack* CNstPattern::GetTrack(int index)
{
    CNstTrack& track = m_tracks[index];
    if (track.bars == kNstUnset) track.bars = bars;
    return &track;
}

void CNstPattern::Clear()
{
    m_tempo.clear();
    bars = kNstUnset;
    length = kNstDefaultLength;
    for (int t = 0; t < kNstTrackCount; ++t) {
        m_tracks[t].Reset();
        m_tracks[t].bars = kNstUnset;
        // Called after the reset so that the values set by the concrete style are the ones that
        // stay. InitPattern is left to the callers, CNstElement::Clear and
        // CNstStyle::ClearPattern.
        m_owner->InitTrack(m_tracks[t], t);
    }
}

bool CNstPattern::IsEmptyByFlags() const
{
    for (const CNstTrack& t : m_tracks)
        if (!t.empty) return false;
    return true;
}

void CNstPattern::SetTempoBytes(const uint8_t* data, uint32_t size)
{
    if (data && size)
        m_tempo.assign(data, data + size);
    else
        m_tempo.clear();
}

// A sourceTrack of 8 or more means all tracks, each to its own number, and targetTrack is then
// ignored. For a single track, a targetTrack of 8 or more means the same number as the source.
void CNstPattern::CopyTracksFrom(const CNstPattern& source, int sourceTrack, int targetTrack)
{
    // Length, bars and tempo come along only with a full copy or into an empty pattern, so a track
    // put into a filled pattern leaves its timing alone. This must be tested before the tracks are
    // copied, as the copy can end the emptiness.
    if (IsEmptyByFlags() || sourceTrack >= kNstTrackCount) {
        length = source.length;
        bars = source.bars;
        m_tempo = source.m_tempo;
    }
    if (sourceTrack >= kNstTrackCount) {
        for (int t = 0; t < kNstTrackCount; ++t) m_tracks[t].CopyFrom(source.m_tracks[t]);
        return;
    }
    const int target = targetTrack >= kNstTrackCount ? sourceTrack : targetTrack;
    m_tracks[target].CopyFrom(source.m_tracks[sourceTrack]);
}

// A track of 8 or more compares all of them. Two empty tracks are equal even if their lengths
// differ, 384 against 1536 for instance; otherwise only the stream bytes count, not bars, kind or
// the track bytes.
bool CNstPattern::EqualTracks(const CNstPattern& source, int track) const
{
    const int first = track >= kNstTrackCount ? 0 : track;
    const int last = track >= kNstTrackCount ? kNstTrackCount - 1 : track;
    for (int t = first; t <= last; ++t) {
        const CNstTrack& mine = m_tracks[t];
        const CNstTrack& theirs = source.m_tracks[t];
        if (mine.empty) {
            if (!theirs.empty) return false;
        } else if (theirs.empty || !mine.EqualStream(theirs))
            return false;
    }
    return true;
}

bool CNstPattern::EqualTempo(const CNstPattern& source) const { return m_tempo == source.m_tempo; }

// Relative tempo events are copied as they are. With a baseTempo above 0, tempo meta events are
// turned into percentages of that base: at base 120, a first tempo of 500000 microseconds (120
// bpm) is only remembered, and a later 400000 (150 bpm) becomes (150 * 100 + 50) / 120 = 125
// percent.
uint32_t CNstPattern::SetTempoTrack(const uint8_t* data, uint32_t size, int baseTempo, bool* ok)
{
    CMemEncoder encoder(false);
    bool wrote = false;
    bool havePrevious = false;
    uint32_t previous = 0;
    const uint32_t end =
        NstStream::ForEachGroup(data, size, [&](uint32_t time, const SMidiEventNode* chain) {
            for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
                const SMidiEvent& e = n->event;
                if (IsInternal(e, kNstRelativeTempo)) {
                    // The write stands before the || so that it is carried out even when wrote is
                    // already true.
                    wrote = NstStream::PutCopyAt(encoder, time, e) || wrote;
                } else if (baseTempo > 0 && e.GetKind() == kEventMeta &&
                           e.GetMetaType() == kMetaTempo) {
                    const uint32_t microseconds = GetMetaTempo(e);
                    if (microseconds == 0) continue;  // no tempo at all
                    const uint32_t bpm = std::max<uint32_t>(1, 60000000u / microseconds);
                    // The first tempo serves only as the value later ones are compared with; no
                    // event is written for it.
                    if (!havePrevious) {
                        havePrevious = true;
                        previous = bpm;
                        continue;
                    }
                    if (bpm == previous) continue;
                    // The percentage has to fit one payload byte and must not be 0, hence the
                    // range 1 to 255. It is relative to baseTempo, not to the tempo before it.
                    const uint64_t percent = std::clamp<uint64_t>(
                        (uint64_t(bpm) * 100 + 50) / uint64_t(baseTempo), 1, 255);
                    SMidiEvent internal;
                    const uint8_t bytes[2] = {kNstRelativeTempo, uint8_t(percent)};
                    if (SetMetaEvent(internal, kMetaInternal, bytes, 2))
                        wrote = NstStream::PutCopyAt(encoder, time, internal) || wrote;
                    previous = bpm;
                }
            }
            return !encoder.HasRunOutOfMemory();
        });
    if (wrote) {
        (void)encoder.PutEndOfTrack(kNstOpenEnd);  // an end out of reach is left out
        (void)encoder.Close();
    }
    if (encoder.HasRunOutOfMemory()) {
        // A track cut short (memory ran out) is not taken.
        if (ok) *ok = false;
        return end;
    }
    // Without any relative event the pattern ends up with no tempo bytes at all, not with a stream
    // that holds just an end of track.
    m_tempo.clear();
    if (wrote)
        m_tempo.assign(encoder.GetOutputStart(),
                       encoder.GetOutputStart() + encoder.GetWrittenSize());
    return end;
}

// The way back from SetTempoTrack: at base 120, 125 percent gives (120 * 125 + 50) / 100 = 150
// bpm, written as 400000 microseconds. The base tempo itself is not written, and a baseTempo of 0
// or less yields only the end of track.
bool CNstPattern::WriteTempoTrack(CEncoderBase& encoder, int baseTempo) const
{
    bool ok = true;
    if (baseTempo > 0) {
        NstStream::ForEachGroup(
            m_tempo.data(), GetTempoSize(), [&](uint32_t time, const SMidiEventNode* chain) {
                for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
                    if (!IsInternal(n->event, kNstRelativeTempo)) continue;
                    const SEventData d = GetEventData(n->event);
                    // An event that carries the sub-type but no value counts as 100 percent, the
                    // base tempo.
                    const uint32_t percent = d.length >= 2 ? d.bytes[1] : 100;
                    const uint64_t bpm =
                        std::max<uint64_t>(1, (uint64_t(baseTempo) * percent + 50) / 100);
                    // Slow tempos do not fit three bytes: keep the slowest one that
                    // does; past 60,000,000 bpm keep the fastest (a tempo of 0 is none).
                    const uint32_t microseconds =
                        uint32_t(std::clamp<uint64_t>(60000000u / bpm, 1, 0xFFFFFF));
                    SMidiEvent meta;
                    MakeTempoEvent(meta, microseconds);
                    // The write comes before && ok, so one refused event does not keep the later
                    // ones from being tried.
                    ok = NstStream::PutCopyAt(encoder, time, meta) && ok;
                }
                return true;
            });
    }
    ok = encoder.PutEndOfTrack(kNstOpenEnd) && ok;
    // Close stands first so that the encoder is closed even after an earlier failure.
    return encoder.Close() && ok;
}

// With repeat, a track adds its size once more for each doubling of its length that fits the
// pattern. 384 ticks in a pattern of 1536 double to 768 and 1536, so the stream counts three
// times.
uint64_t CNstPattern::EstimateSize(bool repeat) const
{
    uint64_t size = 180 + m_tempo.size();
    for (const CNstTrack& t : m_tracks) {
        size += t.GetSize();
        // A length of 0 would stay 0 when doubled, and the loop below would not end.
        if (!repeat || t.length == 0) continue;
        // The counter has 64 bits because a 32-bit one could wrap around while doubling and stay
        // below a large pattern length.
        for (uint64_t l = uint64_t(t.length) * 2; l <= length; l *= 2) size += t.GetSize();
    }
    return size;
}

// ---- CNstElement --------------------------------------------------------------------

CNstElement::CNstElement(CNstStyle* ownerStyle, int count)
    : patternCount(uint8_t(count)), m_owner(ownerStyle)
{
    // An element with two patterns leaves the other four slots null, so loops over m_patterns must
    // stop at patternCount.
    for (int p = 0; p < patternCount; ++p)
        m_patterns[p] = std::make_unique<CNstPattern>(ownerStyle);
}

CNstPattern* CNstElement::GetPattern(int index)
{
    if (index < 0 || index >= patternCount) return m_patterns[0].get();
    CNstPattern* pattern = m_patterns[index].get();
    if (pattern->bars == kNstUnset) {
        pattern->bars = defaultBars;
        // Two default bars of 4/4 give 2 * 1536 = 3072 ticks. The result is stored, so the time
        // signature and defaultBars must be set before the first access; later changes do not
        // reach this pattern.
        pattern->length = uint32_t(defaultBars) * BarLength();
    }
    return pattern;
}

void CNstElement::Clear()
{
    // The time signature, track parameters and mode byte are not touched here.
    // CNstStyle::ClearElement calls InitElement afterwards.
    defaultBars = 1;
    for (int p = 0; p < patternCount; ++p) {
        m_patterns[p]->Clear();
        m_owner->InitPattern(*m_patterns[p], p);
    }
    std::memset(cvTable, 0, sizeof cvTable);
}

bool CNstElement::IsEmptyByFlags() const
{
    for (int p = 0; p < patternCount; ++p)
        if (!m_patterns[p]->IsEmptyByFlags()) return false;
    return true;
}

// Redirects entries that lead to an empty pattern to the first one that is not: with pattern 0
// empty and pattern 1 filled, an entry of 0 becomes 1. If all patterns are empty, every entry
// becomes 0. It relies on the empty flags, so it has to run after tracks have been changed.
bool CNstElement::FixChordVariationTable()
{
    int first = -1;
    for (int p = 0; p < patternCount && first < 0; ++p)
        if (!m_patterns[p]->IsEmptyByFlags()) first = p;
    bool changed = false;
    for (uint8_t& entry : cvTable) {
        // An entry beyond the count is judged as pattern 0, in line with GetPattern. If pattern 0
        // has music, the entry keeps its odd value.
        const int p = entry < patternCount ? entry : 0;
        if (!m_patterns[p]->IsEmptyByFlags()) continue;
        const uint8_t value = uint8_t(first < 0 ? 0 : first);
        if (entry != value) changed = true;
        entry = value;
    }
    return changed;
}

void CNstElement::SetModeByte(uint8_t value, bool settable)
{
    modeByte = value;
    modeSettable = settable ? 1 : 0;
}

// Lets a copy bring its mode byte along without overriding an element whose mode is fixed.
void CNstElement::SetModeByteIfSettable(uint8_t value)
{
    if (modeSettable) modeByte = value;
}

void CNstElement::CopyFrom(CNstElement& source, int sourcePattern, int sourceTrack,
                           int targetPattern, int targetTrack)
{
    // The element's settings come along when the target is empty or when both pattern and track
    // are 0xFF, meaning the whole element. The test has to precede the pattern copies, which can
    // make the target non-empty.
    if (IsEmptyByFlags() || (sourcePattern == kNstUnset && sourceTrack == kNstUnset)) {
        numerator = source.numerator;
        exponent = source.exponent;
        defaultBars = source.defaultBars;
        SetModeByteIfSettable(source.modeByte);
        std::memcpy(cvTable, source.cvTable, sizeof cvTable);
        if (sourceTrack >= kNstTrackCount || sourceTrack < 0) {
            for (int t = 0; t < kNstTrackCount; ++t) params[t] = source.params[t];
        } else {
            const int target =
                (targetTrack >= 0 && targetTrack < kNstTrackCount) ? targetTrack : sourceTrack;
            params[target] = source.params[sourceTrack];
        }
    }
    if (sourcePattern >= 0 && sourcePattern < source.patternCount) {
        const int target =
            (targetPattern >= 0 && targetPattern < patternCount) ? targetPattern : sourcePattern;
        // Pattern 4 of a wide element has no place in a narrow one; without a valid targetPattern
        // it is not copied.
        if (target < patternCount)
            m_patterns[target]->CopyTracksFrom(*source.m_patterns[sourcePattern], sourceTrack,
                                               targetTrack);
    } else {
        // Patterns are paired by number as far as both elements have them: from six to two, only 0
        // and 1 are copied.
        for (int p = 0; p < source.patternCount && p < patternCount; ++p)
            m_patterns[p]->CopyTracksFrom(*source.m_patterns[p], sourceTrack, targetTrack);
    }
    // Must follow the pattern copies, since a copied table may name patterns that are empty or
    // absent in this element.
    FixChordVariationTable();
    trackMask = source.trackMask;
    std::memcpy(elementBytes, source.elementBytes, sizeof elementBytes);
    flag = source.flag;
}

uint64_t CNstElement::EstimateSize(bool repeat) const
{
    uint64_t size = 160;
    for (int p = 0; p < patternCount; ++p) size += m_patterns[p]->EstimateSize(repeat);
    return size;
}

// ---- CNstStyle ----------------------------------------------------------------------

CNstStyle::CNstStyle()
{
    // Only builds the tree. The Init methods are pure virtual and cannot be reached from this
    // constructor, so the defaults have to be applied once the concrete object exists.
    for (int e = 0; e < kNstElementCount; ++e)
        m_elements[e] = std::make_unique<CNstElement>(this, NstPatternCount(e));
}

CNstStyle::~CNstStyle() = default;

CNstTrack* CNstStyle::GetTrack(int element, int pattern, int track)
{
    // Going through both getters fills unset bars from the top down, the pattern's before the
    // track's. A pattern index out of range leads to pattern 0.
    return m_elements[element]->GetPattern(pattern)->GetTrack(track);
}

uint8_t CNstStyle::GetTrackKind(const CNstTrack& track, int) const { return track.kind; }

void CNstStyle::SetTrackKind(CNstTrack& track, int, uint8_t kind) { track.kind = kind; }

void CNstStyle::ClearElement(int element)
{
    m_elements[element]->Clear();
    // Has to come after Clear, which would otherwise put defaultBars back to 1 and zero the
    // chord-variation table.
    InitElement(*m_elements[element], element);
}

void CNstStyle::ClearPattern(int element, int pattern)
{
    CNstElement& e = *m_elements[element];
    // Returning here matters because GetPattern would answer pattern 0 for a bad index, and that
    // one would be cleared instead.
    if (pattern < 0 || pattern >= e.patternCount) return;
    CNstPattern& p = e.RawPattern(pattern);
    p.Clear();
    InitPattern(p, pattern);
    e.FixChordVariationTable();
}

void CNstStyle::ClearTrack(int element, int pattern, int track)
{
    CNstElement& e = *m_elements[element];
    CNstTrack& t = e.GetPattern(pattern)->RawTrack(track);
    t.Reset();
    t.bars = kNstUnset;
    InitTrack(t, track);
    // Losing its last filled track makes a pattern empty, and table entries leading to it must
    // then move.
    e.FixChordVariationTable();
}

// Emptiness is decided by the concrete style's IsTrackEmpty, not by the track's flag. Marking
// writes no events, it only sets the first byte to 0; a track already in the wanted state is left
// alone.
void CNstStyle::MarkTrack(int element, int pattern, int track, bool clear)
{
    CNstTrack& t = *GetTrack(element, pattern, track);
    const bool isEmpty = IsTrackEmpty(t, track);
    if (!clear) {
        if (isEmpty) t.firstByte = 0;
    } else if (!isEmpty) {
        t.Reset();
        t.bars = kNstUnset;
        InitTrack(t, track);
    }
}

bool CNstStyle::IsEmptyByFlags() const
{
    for (const auto& e : m_elements)
        if (!e->IsEmptyByFlags()) return false;
    return true;
}

void CNstStyle::CopyFrom(CNstStyle& source, int sourceElement, int sourcePattern, int sourceTrack,
                         int targetElement, int targetPattern, int targetTrack)
{
    // Name and style-wide track settings come along with a copy of all elements or into an empty
    // style. This is tested first because copying an element can make the style non-empty.
    if (IsEmptyByFlags() || sourceElement >= kNstElementCount || sourceElement < 0) {
        std::memcpy(name, source.name, sizeof name);
        name[kNstNameSize - 1] = 0;
        std::copy(std::begin(source.styleTracks), std::end(source.styleTracks), styleTracks);
    }
    if (sourceElement >= 0 && sourceElement < kNstElementCount) {
        const int target = (targetElement >= 0 && targetElement < kNstElementCount) ? targetElement
                                                                                    : sourceElement;
        m_elements[target]->CopyFrom(*source.m_elements[sourceElement], sourcePattern, sourceTrack,
                                     targetPattern, targetTrack);
        return;
    }
    // A sourceElement out of range means all elements, each to its own number; targetElement plays
    // no part.
    for (int e = 0; e < kNstElementCount; ++e)
        m_elements[e]->CopyFrom(*source.m_elements[e], sourcePattern, sourceTrack, targetPattern,
                                targetTrack);
}

uint64_t CNstStyle::EstimateSize(bool repeat) const
{
    uint64_t size = 132;
    for (const auto& e : m_elements) size += e->EstimateSize(repeat);
    return size;
}
