/*
 * Turns the bytes of a MIDI file into a stream of events with delta times. BuildSMFDecoder walks
 * the chunks, gives each non-empty track chunk its own track decoder and puts the merger, which
 * orders their events by time, under the karaoke decorator. CMemSMF0Reader opens a one-track file
 * without a merger. The track decoders read straight from the caller's bytes, which must outlive
 * them. A track has to be attached and begun before the merger can give it a key, because the key
 * depends on the event waiting in it.
 */
#include "mididata/SMFDecoder.h"

#include "mididata/ChordNames.h"
#include "mididata/PropertyStreamEvent.h"
#include "platform/BigEndian.h"
#include "platform/Pool.h"

#include <cstring>

namespace {

constexpr uint8_t kHighBit = 0x80;
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEscape = 0xF7;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaInstrumentName = 0x04;
constexpr uint8_t kMetaSequencer = 0x7F;
constexpr uint8_t kMakerId = 0x7D;
constexpr uint8_t kMakerInternal = 0x60;
constexpr uint8_t kFirstModeController = 120;
constexpr uint8_t kReleaseVelocity = 64;
constexpr int kMaxVarLenBytes = 4;
constexpr int kHeaderFieldsSize = 6;
constexpr uint8_t kChordTypeNoTensions = 22;

// Data bytes after the sub-type of the maker's internal events; -1: all.
int InternalDataCount(uint8_t subType)
{
    switch (subType) {
    case 5:
    case 6:
    case 12: return 0;
    case 7: return -1;
    case 9:
    case 11: return 1;
    case 10: return 3;
    case 13: return 2;
    default: return -2;  // not one of the maker's internal events
    }
}

void MakeNull(SMidiEvent& event) { PropStream::MakeNullEvent(event); }

}  // namespace

// ---- CSMFChunkIterator ------------------------------------------------------------------

CSMFChunkIterator::CSMFChunkIterator(const uint8_t* data, uint32_t size)
    : m_data(data), m_size(data ? size : 0)
{}

bool CSMFChunkIterator::Next()
{
    // Offset and length start at 0, so the first call reads the header at byte 0. With a 6-byte
    // first chunk the data offset becomes 8 and the next header is sought at 14.
    if (uint64_t(m_size) - m_dataOffset < m_length) return false;
    CBoundedReader in(m_data, m_size);
    if (!in.Seek(uint64_t(m_dataOffset) + m_length) || !in.Read(m_tag, 4)) return false;
    const uint32_t length = in.U32BE();
    if (!in.Ok()) return false;
    // Stored only once the whole header has been read. The new length may still run past the
    // image, which DataPresent tells and the following Next refuses.
    m_length = length;
    m_dataOffset = uint32_t(in.Position());
    return true;
}

bool CSMFChunkIterator::IsTag(const char* tag) const { return std::memcmp(m_tag, tag, 4) == 0; }

// ---- CDecSMF0 ---------------------------------------------------------------------------

CDecSMF0::CDecSMF0(uint32_t ticksPerQuarter, bool keepTrackNames)
    : CDecStream(ticksPerQuarter), m_keepTrackNames(keepTrackNames)
{}

CDecSMF0::~CDecSMF0() = default;

bool CDecSMF0::Attach(const uint8_t* data, uint32_t length, int trackKind)
{
    if (m_attached) return false;
    m_data = data;
    m_size = data ? length : 0;
    m_trackKind = trackKind;
    m_attached = true;
    // Missing bytes do not fail Attach itself; the flag is kept for CheckStream to report.
    m_streamError = !data && length > 0;
    return Rewind();
}

bool CDecSMF0::CheckStream()
{
    if (!m_attached) return false;
    if (!m_streamError) return true;
    // Detaching clears the error as well, so another track can be attached afterwards.
    m_data = nullptr;
    m_size = 0;
    m_attached = false;
    m_streamError = false;
    m_in = CBoundedReader(nullptr, 0);
    return false;
}

bool CDecSMF0::Rewind()
{
    m_in = CBoundedReader(m_data, m_size);
    m_sourceTime = 0;
    m_running = 0;
    // HasChordsSeen therefore speaks of the events read since the last rewind, not of the whole
    // track.
    m_chordsSeen = false;
    return true;
}

// The bytes 81 48 give 1 << 7 | 0x48 = 200. Four bytes carry 28 bits, so the largest value is
// 0x0FFFFFFF.
bool ReadSMFVarLen(CBoundedReader& in, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < kMaxVarLenBytes; ++i) {
        const uint8_t b = in.U8();
        if (!in.Ok()) return false;
        value = value << 7 | (b & 0x7F);
        if (!(b & kHighBit)) return true;
    }
    return false;
}

int CDecSMF0::ReadEvent(uint32_t& delta, SMidiEvent& event)
{
    if (!m_attached || !m_in.Ok() || m_in.AtEnd()) return kReadEnd;
    uint32_t d = 0;
    if (!ReadSMFVarLen(m_in, d)) return kReadEnd;
    // The track's time, rescaled as the events will be, must stay within 31
    // bits: beyond that, times (and the merger's keys) would wrap.
    m_sourceTime += d;
    // The test uses the sum of the deltas in 64 bits: at 480 ticks per quarter, source time 960
    // becomes 960 * 384 / 480 = 768. The delta handed out below stays in the track's own ticks.
    const uint64_t time =
        m_ticksPerQuarter ? m_sourceTime * kTicksPerQuarter / m_ticksPerQuarter : m_sourceTime;
    if (time > kSMFMaxTime) return kReadEnd;
    uint8_t b = m_in.U8();
    if (!m_in.Ok()) return kReadEnd;
    delta = d;

    if (b < kSysExStart) {
        if (b & kHighBit) {
            m_running = b;
            b = m_in.U8();
            if (!m_in.Ok()) return kReadEnd;
            // A byte with the high bit set where data are due is consumed and leaves a null event,
            // so the delta already read still counts and later events keep their time.
            if (b & kHighBit) {
                MakeNull(event);
                return kReadEvent;
            }
        } else if (!m_running) {
            // A data byte with no earlier channel status cannot be interpreted, so the track ends.
            return kReadEnd;
        }
        // Dropping the high bit of the status gives the kind: 0x90 becomes 1 and 0xE3 becomes 6 on
        // channel 3.
        uint8_t kind = (m_running >> 4) & 7;
        const uint8_t channel = m_running & 0x0F;
        const uint8_t data1 = b;
        uint8_t data2 = 0;
        if (kind != kEventProgramChange && kind != kEventChannelPressure) {
            const uint8_t x = m_in.U8();
            if (!m_in.Ok()) return kReadEnd;
            if (x & kHighBit) {
                // A note off survives a bad velocity byte, with 64 in its place, so that its note
                // still ends; other kinds become the null event.
                if (kind != kEventNoteOff) {
                    MakeNull(event);
                    return kReadEvent;
                }
                data2 = kReleaseVelocity;
            } else {
                data2 = x;
            }
            // 90 3C 00 becomes a note off for note 60 with release velocity 64.
            if (kind == kEventNoteOn && data2 == 0) {
                kind = kEventNoteOff;
                data2 = kReleaseVelocity;
            } else if (kind == kEventControlChange && data1 >= kFirstModeController) {
                kind = kEventChannelMode;
            }
        }
        // The words are overwritten next, so data held out of line must be released while the
        // event still refers to them.
        ReleaseEventData(event);
        event.eventWord =
            uint32_t(kind) | uint32_t(channel) << 8 | uint32_t(data1) << 16 | uint32_t(data2) << 24;
        event.dataWord = 0;
        return kReadEvent;
    }
    // Meta and SysEx events leave m_running as it is, so a data byte after them continues the last
    // channel status. The remaining status bytes, F1 to F6 and F8 to FE, end the track.
    if (b == kMetaStatus) return ReadMeta(event);
    if (b == kSysExStart || b == kSysExEscape) return ReadSysEx(b, event);
    return kReadEnd;
}

int CDecSMF0::ReadMeta(SMidiEvent& event)
{
    uint8_t type = m_in.U8();
    uint32_t length = 0;
    if (!m_in.Ok() || !ReadSMFVarLen(m_in, length)) return kReadEnd;
    // A length beyond the track's bytes: the track is malformed.
    if (!m_in.Has(length)) return kReadEnd;
    // Besides oversized data, type 0x7E is turned away because the layer uses it for its own
    // internal events, and an empty sequencer event because ReadSequencerSpecific needs at least
    // one byte.
    if (!IsEventDataLengthAllowed(length) || type == kMetaInternal ||
        (type == kMetaSequencer && length == 0)) {
        (void)m_in.Skip(length);  // Has checked the bytes above
        MakeNull(event);
        return kReadEvent;
    }
    // At least one byte is kept so that data() is a usable pointer even for an empty event.
    m_scratch.resize(length ? length : 1);
    if (!m_in.Read(m_scratch.data(), length)) return kReadEnd;
    if (type == kMetaSequencer) {
        ReadSequencerSpecific(m_scratch.data(), length, event);
        return kReadEvent;
    }
    if (type == kMetaTrackName && !m_keepTrackNames) type = kMetaInstrumentName;
    uint32_t chord = 0;
    if (type == kMetaText && length > 0 &&
        ParseChordName(reinterpret_cast<const char*>(m_scratch.data()), int(length), chord)) {
        // Failing to store an event ends the track here and below, whereas ReadSequencerSpecific
        // falls back to the null event.
        if (!MakeShortChordEvent(event, chord)) return kReadEnd;
        m_chordsSeen = true;
        return kReadEvent;
    }
    if (!SetMetaEvent(event, type, m_scratch.data(), int(length))) return kReadEnd;
    return kReadEvent;
}

// Sorts the data three ways: the maker's chord, the maker's other known sub-types, and everything
// else, which is kept whole as a sequencer event. Each way leaves an event behind, so the caller
// has no failure to handle.
void CDecSMF0::ReadSequencerSpecific(const uint8_t* data, uint32_t length, SMidiEvent& event)
{
    const bool internal = length >= 3 && data[0] == kMakerId && data[1] == kMakerInternal;
    const uint8_t subType = internal ? data[2] : 0;
    const int count = internal ? InternalDataCount(subType) : -2;
    const uint8_t* rest = data + 3;
    const uint32_t restLength = internal ? length - 3 : 0;
    if (internal && subType == kInternalChord) {
        uint8_t b[6] = {};
        const uint32_t n = restLength < 6 ? restLength : 6;
        std::memcpy(b, rest, n);
        // Bytes that are absent count as 0: the data 05 40 give the code 0x05400000, whose top
        // byte is the chord type.
        uint32_t code = GetBE32(b);
        if (n >= 5) {
            // A type byte replaces the code's type; a chord whose type ends up
            // as 22 (from either byte) carries no tensions.
            if (b[4] < kChordTypeCount)
                code = (code & 0x00FFFFFFu) | uint32_t(b[4]) << kChordTypeShift;
            if ((code >> kChordTypeShift) == kChordTypeNoTensions) code &= ~kChordTensionMask;
        }
        if (n >= 6) {
            // Both spelling fields are cleared before the sixth byte sets them, since the code may
            // carry values there: 0x21 means bass spelling 2 and root spelling 1.
            code &= ~(7u << kChordBassSpellingShift | 7u << kChordRootSpellingShift);
            code |= uint32_t((b[5] >> 4) & 7) << kChordBassSpellingShift |
                    uint32_t(b[5] & 7) << kChordRootSpellingShift;
        }
        if (MakeShortChordEvent(event, code))
            m_chordsSeen = true;
        else
            MakeNull(event);
        return;
    }
    if (count >= -1) {
        // Room for the sub-type and three data bytes, the largest count InternalDataCount returns;
        // a larger count there needs a larger array here.
        uint8_t bytes[4] = {subType, 0, 0, 0};
        if (count == -1) {
            // The sub-type and all remaining bytes.
            if (!SetMetaEvent(event, kMetaInternal, data + 2, int(length - 2))) MakeNull(event);
            return;
        }
        // The event gets its fixed size whatever the file holds. Sub-type 10 with the single data
        // byte 01 is stored as 0A 01 00 00, and surplus bytes are dropped.
        const uint32_t n = restLength < uint32_t(count) ? restLength : uint32_t(count);
        std::memcpy(bytes + 1, rest, n);
        if (!SetMetaEvent(event, kMetaInternal, bytes, count + 1)) MakeNull(event);
        return;
    }
    if (!SetMetaEvent(event, kMetaSequencer, data, int(length))) MakeNull(event);
}

int CDecSMF0::ReadSysEx(uint8_t status, SMidiEvent& event)
{
    uint32_t length = 0;
    if (!ReadSMFVarLen(m_in, length)) return kReadEnd;
    if (!m_in.Has(length)) return kReadEnd;
    // The F0 status is not counted in the file's length but is stored with the message: F0 with
    // length 5 takes 6 bytes. The F7 form is stored without its status byte.
    const uint64_t total = uint64_t(length) + (status == kSysExStart ? 1 : 0);
    if (!IsEventDataLengthAllowed(int64_t(total))) {
        (void)m_in.Skip(length);  // Has checked the bytes above
        MakeNull(event);
        return kReadEvent;
    }
    uint8_t* p = event.InitSysEx(int(total));
    if (!p) return kReadEnd;
    uint8_t* q = p;
    if (status == kSysExStart) *q++ = kSysExStart;
    // The length was checked against the track above.
    (void)m_in.Read(q, length);
    CSmallBlockPool::Seal(p);
    // Conversion needs the complete message, so it comes last, and it applies to messages that
    // begin with F0.
    if (status == kSysExStart) m_converter.ConvertInPlace(event);
    return kReadEvent;
}

int32_t CDecSMF0::MoveNextInto(SMidiEvent& event)
{
    // A copy is made before the step because ReadNextInto can come back with a negative delta and
    // an empty event when the following read fails. The copy then takes the event's place. If the
    // copy itself cannot be made, the plain step is used.
    SMidiEvent kept;
    if (m_current && !kept.CopyFrom(m_current->event)) return ReadNextInto(event);
    const int32_t delta = ReadNextInto(event);
    if (delta < 0 && event.IsEmpty() && !kept.IsEmpty()) {
        event.eventWord = kept.eventWord;
        event.dataWord = kept.dataWord;
        kept.eventWord = kEventEmpty;  // the reference moved with the words
        kept.dataWord = 0;
    }
    return delta;
}

// ---- CDecSMF1 ---------------------------------------------------------------------------

CDecSMF1::CDecSMF1() : CDecStream(0), m_heap(16, 4) {}

CDecSMF1::~CDecSMF1() = default;

uint32_t CDecSMF1::KeyOf(uint64_t time, const CDecSMF0& track) const
{
    // At time 100 a meta event gets key 200 and another event 201, so meta events win ties and key
    // / 2 gives the time back. Times up to kSMFMaxTime keep keys at or below 0xFFFFFFFD, clear of
    // kSMFEndedKey. The class is that of the waiting event, so the track must have stepped first.
    return uint32_t(time * 2 + (track.GetEventClass() == kClassMeta ? 0 : 1));
}

void CDecSMF1::SetSpinWait(bool flag)
{
    CDecStream::SetSpinWait(flag);
    for (auto& t : m_tracks) t->SetSpinWait(flag);
}

void CDecSMF1::SetWaitTimesAll(uint32_t step, uint32_t limit)
{
    SetWaitTimes(step, limit);
    for (auto& t : m_tracks) t->SetWaitTimes(step, limit);
}

bool CDecSMF1::AddTrack(std::unique_ptr<CDecSMF0> track)
{
    if (!track) return false;
    track->SetWaitTimes(m_waitStep, m_waitLimit);
    // The track is begun before it is pushed because its key needs the first event.
    const int32_t first = track->Begin();
    CDecSMF0& t = *track;
    m_tracks.push_back(std::move(track));
    // Heap entries name tracks by position, so a track must not be taken out from among the others
    // while entries refer to it.
    const uint32_t index = uint32_t(m_tracks.size() - 1);
    if (first < 0 || uint32_t(first) > kSMFMaxTime) {
        // The refused track stays in m_tracks, so it has to be counted as ended; otherwise
        // ReadEvent would not recognise the last running track.
        ++m_ended;
        (void)m_heap.Push(kSMFEndedKey, index);  // the track is refused either way
        return false;
    }
    return m_heap.Push(KeyOf(uint32_t(first), t), index);
}

void CDecSMF1::DeleteTracks()
{
    while (!m_heap.IsEmpty()) m_heap.Pop();
    m_tracks.clear();
    m_ended = 0;
}

bool CDecSMF1::HasKaraokeTrack() const
{
    for (const auto& t : m_tracks)
        if (t->GetTrackKind() == kSMFTrackKindXFKM) return true;
    return false;
}

bool CDecSMF1::HasChords() const
{
    for (const auto& t : m_tracks)
        if (t->HasChordsSeen()) return true;
    return false;
}

bool CDecSMF1::AddTrackFromStream(const uint8_t* data, uint32_t length, int trackKind,
                                  bool keepTrackNames)
{
    auto track = std::make_unique<CDecSMF0>(0, keepTrackNames);
    if (!track->AttachChecked(data, length, trackKind)) return false;
    m_tracks.push_back(std::move(track));
    // Key 1 is a placeholder until Restart(true) computes the real one. If the push fails the
    // track is removed again, keeping heap and tracks in step.
    if (!m_heap.Push(1, uint32_t(m_tracks.size() - 1))) {
        m_tracks.pop_back();
        return false;
    }
    return true;
}

void CDecSMF1::ResetMergeState()
{
    m_ended = 0;
    m_time = 0;
    m_closeWithEnd = false;
    m_closed = false;
}

bool CDecSMF1::StartEntry(CPriorityHeap::SEntry& entry)
{
    CDecSMF0& t = *m_tracks[entry.item];
    const int32_t first = t.Begin();
    if (first < 0 || uint32_t(first) > kSMFMaxTime) return false;
    entry.key = KeyOf(uint32_t(first), t);
    return true;
}

bool CDecSMF1::Rewind()
{
    // The reset comes before the loop, which counts the tracks that fail to start.
    ResetMergeState();
    bool ok = !m_tracks.empty();
    for (int i = 0; i < m_heap.GetCount(); ++i) {
        CPriorityHeap::SEntry& e = m_heap.GetEntry(i);
        // One failing track makes the result false, but the others are still started and can be
        // merged.
        if (!StartEntry(e)) {
            ok = false;
            e.key = kSMFEndedKey;
            ++m_ended;
        }
    }
    // Keys were changed in place, which breaks the heap's order until it is rebuilt.
    m_heap.Rebuild();
    return ok;
}

bool CDecSMF1::Restart(bool flag)
{
    bool ok = !flag || !m_tracks.empty();
    for (int i = 0; i < m_heap.GetCount(); ++i) {
        CPriorityHeap::SEntry& e = m_heap.GetEntry(i);
        // Checking goes on after a failure, while starting stops at the first one, as all tracks
        // are deleted then anyway.
        if (!m_tracks[e.item]->CheckStream()) ok = false;
        if (flag && ok && !StartEntry(e)) ok = false;
    }
    if (!ok) {
        DeleteTracks();
        return false;
    }
    if (flag) ResetMergeState();
    m_heap.Rebuild();
    return true;
}

// Delivers the event waiting in the track at the top of the heap, then gives that track the key of
// its next event. From key 201, time 100, a following note with delta 20 moves the track to time
// 120 and key 241.
int CDecSMF1::ReadEvent(uint32_t& delta, SMidiEvent& event)
{
    if (m_closeWithEnd) {
        // The last track ended without its end of track: close the stream.
        m_closeWithEnd = false;
        m_closed = true;
        ReleaseEventData(event);
        if (!event.InitMeta(kMetaEndOfTrack, 0)) return kReadEnd;
        delta = 0;
        return kReadEvent;
    }
    if (m_closed || m_heap.IsEmpty() || m_heap.TopKey() == kSMFEndedKey) return kReadEnd;
    const uint32_t key = m_heap.TopKey();
    CDecSMF0& track = *m_tracks[m_heap.Top()];
    const int32_t d = track.MoveNextInto(event);
    const uint64_t next = uint64_t(key / 2) + uint64_t(d < 0 ? 0 : d);
    if (d >= 0 && next <= kSMFMaxTime) {
        m_heap.SetTopKey(KeyOf(next, track));
    } else {
        // The track has ended: at its end of track, or malformed (no more
        // events, or a time the keys cannot carry).
        m_heap.SetTopKey(kSMFEndedKey);
        ++m_ended;
        const bool endOfTrack =
            event.GetKind() == kEventMeta && event.GetMetaType() == kMetaEndOfTrack;
        if (m_ended < int(m_tracks.size())) {
            // Other tracks still have events, so this end of track becomes a null event: its time
            // is kept without ending the merged stream early.
            if (endOfTrack) MakeNull(event);
        } else if (!endOfTrack) {
            // The event in hand is delivered first; the next call supplies the end of track.
            m_closeWithEnd = true;
        }
    }
    // The key read before the step holds the time of the event being delivered; the heap's top may
    // already be another track.
    delta = key / 2 - m_time;
    m_time = key / 2;
    return kReadEvent;
}

// ---- BuildSMFDecoder --------------------------------------------------------------------

std::unique_ptr<CDecKaraDecorator> BuildSMFDecoder(const uint8_t* data, uint32_t length)
{
    if (!data) return nullptr;
    CSMFChunkIterator chunks(data, length);
    if (!chunks.Next()) return nullptr;
    CBoundedReader header(data, length);
    // The first chunk is taken as the header whatever its tag; it must have six bytes of data, of
    // which the format is read.
    if (!header.Seek(chunks.GetDataOffset()) || !header.Has(kHeaderFieldsSize)) return nullptr;
    const uint16_t format = header.U16BE();
    if (!header.Ok() || format > 1) return nullptr;

    auto decorator = std::make_unique<CDecKaraDecorator>(true, false);
    auto owned = std::make_unique<CDecSMF1>();
    // The decorator takes ownership of the merger, so this plain pointer is valid for as long as
    // the decorator lives.
    CDecSMF1* merger = owned.get();
    decorator->SetDecoder(std::move(owned));
    bool ok = true;
    int added = 0;
    // Skipped chunks count towards the limit as well.
    for (int i = 0; i < kSMFMaxChunks && ok && chunks.Next(); ++i) {
        int kind = 0;
        if (chunks.IsTag("MTrk"))
            kind = kSMFTrackKindMTrk;
        else if (chunks.IsTag("XFKM")) {
            kind = kSMFTrackKindXFKM;
            // Set before the length test, so an empty XFKM chunk switches the lyric mode too.
            decorator->SetLyricMode(kLyricModeXF);
        }
        if (kind == 0 || chunks.GetLength() == 0) continue;
        if (!chunks.DataPresent()) {
            ok = false;
            break;
        }
        auto track = std::make_unique<CDecSMF0>(0, false);
        // AddTrack returns false for a track without events, and that refuses the whole file, not
        // just the track.
        ok = track->AttachChecked(data + chunks.GetDataOffset(), chunks.GetLength(), kind) &&
             merger->AddTrack(std::move(track));
        ++added;
    }
    if (!ok || added == 0) return nullptr;
    return decorator;
}

// ---- CMemSMF0Reader ---------------------------------------------------------------------

bool CMemSMF0Reader::MatchTag(const uint8_t* bytes, const char* tag)
{
    return bytes && std::memcmp(bytes, tag, 4) == 0;
}

bool CMemSMF0Reader::Open()
{
    m_decoder.reset();
    CBoundedReader in(m_data, m_length);
    uint8_t head[14];
    if (!in.Read(head, sizeof head)) return false;
    // The length is added to 8 in 64 bits, so a huge value cannot wrap round to a position inside
    // the data. A 6-byte header puts the track's header at 14 and its data at 22.
    const uint32_t headerLength = GetBE32(head + 4);
    // A longer header chunk is skipped, but only within the data.
    if (!in.Seek(uint64_t(headerLength) + 8)) return false;
    uint8_t next[8];
    if (!in.Read(next, sizeof next)) return false;
    const uint16_t format = uint16_t(head[8] << 8 | head[9]);
    const uint16_t tracks = uint16_t(head[10] << 8 | head[11]);
    const uint16_t division = uint16_t(head[12] << 8 | head[13]);
    if (!MatchTag(head, "MThd") || headerLength < 6 || format != 0 || tracks != 1 ||
        !MatchTag(next, "MTrk"))
        return false;
    // SMPTE divisions (bit 15) are not ticks per quarter note.
    if (division & 0x8000) return false;
    const uint32_t trackLength = GetBE32(next + 4);
    if (!in.Has(trackLength)) return false;
    // With a division of 96, 96 source ticks become 384; a division of 0 leaves times as they are.
    auto decoder = std::make_unique<CDecSMF0>(division, true);
    if (!decoder->Attach(in.Current(), trackLength, kSMFTrackKindMTrk)) return false;
    // The result of Begin is not consulted, so a track without events still opens and has a
    // decoder.
    decoder->Begin();
    m_decoder = std::move(decoder);
    return true;
}
