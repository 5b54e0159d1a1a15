/*
 * Turns timed chains of MIDI events into output records, in three layers. The base encoder sums
 * the deltas into a running time and, when a grid is set, snaps groups to it through a list of
 * pending groups; otherwise it writes them straight away. CEncoderProp stores property records in
 * the window from m_start to m_end, asks Grow for more room, and keeps open notes in tracers so
 * that a note off can fill in the duration of a record already written. CMemEncoder supplies a
 * memory buffer and splits notes with durations, while CEncResource inserts into a stream. Events
 * are accepted only between Open and Close, and Close writes what is still held.
 */
#include "mididata/Encoder.h"

#include "mididata/MStream.h"
#include "mididata/PropertyStreamEvent.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

using namespace PropStream;

namespace {

bool IsNoteOff(uint8_t kind) { return kind == kEventNoteOff || kind == kEventSoundOff; }

uint8_t NoteOnOf(uint8_t noteOff)
{
    return noteOff == kEventNoteOff ? kEventNoteOn : kEventSoundOn;
}

uint32_t& RecordTime(SPendingEvent& record) { return record.value1; }

}  // namespace

// ---- CEncoderBase -------------------------------------------------------------------

CEncoderBase::CEncoderBase() { m_pendingHead = m_pendingTail = TakeRecord(); }

CEncoderBase::~CEncoderBase()
{
    DropPending();
    GiveRecord(m_pendingHead);
    m_pendingHead = m_pendingTail = nullptr;
}

// Reuses a record from the shared free list before allocating one. The result is null when memory
// runs out, so callers check it.
SPendingEvent* CEncoderBase::TakeRecord()
{
    SPendingEvent*& freeList = PendingEventFreeList();
    SPendingEvent* record = freeList;
    if (record)
        freeList = record->next;
    else
        record = new (std::nothrow) SPendingEvent;
    if (record) record->Init();
    return record;
}

void CEncoderBase::GiveRecord(SPendingEvent* record)
{
    if (!record) return;
    // The chain is freed while the record still points to it; after Init the nodes could no longer
    // be reached from here.
    FreeEventChain(record->chain);
    record->Init();
    SPendingEvent*& freeList = PendingEventFreeList();
    record->next = freeList;
    freeList = record;
}

// Throws the held groups away without writing them. One empty record stays as both head and tail;
// if it cannot be allocated both are null, which NextSlot and CopyToPending report as failure.
void CEncoderBase::DropPending()
{
    // Every record but one empty head goes back to the free list.
    SPendingEvent* r = m_pendingHead ? m_pendingHead->next : nullptr;
    while (r) {
        // The link is read first because GiveRecord reuses it for the free list.
        SPendingEvent* next = r->next;
        GiveRecord(r);
        r = next;
    }
    if (!m_pendingHead) m_pendingHead = TakeRecord();
    if (m_pendingHead) {
        FreeEventChain(m_pendingHead->chain);
        m_pendingHead->Init();
    }
    m_pendingTail = m_pendingHead;
    m_pendingTailLast = nullptr;
}

bool CEncoderBase::Open()
{
    if (m_open) return false;
    m_outOfMemory = false;
    m_current = 0;
    m_lastWritten = 0;
    m_open = true;
    DropPending();
    ApplyGrid();
    return true;
}

// m_open falls before the pending groups go out, so an end of track among them does not start a
// further WritePending from WriteEvents.
bool CEncoderBase::Close()
{
    if (!m_open) return false;
    m_open = false;
    return WritePending();
}

void CEncoderBase::Reset() { DropPending(); }

// Derives the snap target and the end of the present window from m_current. With a grid of 480,
// time 1000 lies 40 past a line: m_snapped is 960 and m_windowEnd 1200. Time 1300 lies 340 past
// it, so both become 1440. Equal values therefore mark the second half of a step, where the snap
// target is still ahead; WritePending and ShiftTime test for this.
void CEncoderBase::ApplyGrid()
{
    if (m_grid < 1) return;
    const uint32_t q = uint32_t(m_grid);
    const uint32_t r = m_current % q;
    if (r < q / 2) {
        m_snapped = m_current - r;
        m_windowEnd = m_current - r + q / 2;
    } else {
        m_snapped = m_windowEnd = m_current - r + q;
    }
}

void CEncoderBase::SetGrid(int32_t ticks)
{
    m_grid = ticks;
    if (ticks > 0) ApplyGrid();
}

// Rounds to the nearest grid line, with a tie going up. For a grid of 480, 239 gives 0 and 240
// gives 480; for a grid of 5, remainder 2 goes down and 3 goes up.
uint32_t CEncoderBase::SnapToGrid(uint32_t time) const
{
    if (m_grid < 1) return time;
    const uint32_t q = uint32_t(m_grid);
    const uint32_t r = time % q;
    return r < (q + 1) / 2 ? time - r : time - r + q;
}

// m_lastWritten advances only once the delta is out, so a failed write leaves the next delta
// counting from the right place.
bool CEncoderBase::WriteTimeTo(uint32_t time)
{
    if (!WriteDelta(time - m_lastWritten)) return false;
    m_lastWritten = time;
    return true;
}

bool CEncoderBase::PutEvents(uint32_t delta, const SMidiEventNode* chain)
{
    // Only an open encoder has an output: a closed CEncResource's records
    // already lie in the stream, and anything further would land on them.
    if (!m_open) return false;
    // The running time advances even when the write then fails; later deltas count on from here.
    m_current += delta;
    if (m_grid < 1) {
        m_groupTime = m_current;
        return WriteEvents(m_current, chain);
    }
    // This must precede WriteEventsPending: it may flush the old window and compute m_snapped for
    // the new time. If it fails, the new events are still tried, but the result stays false.
    bool ok = NextSlot();
    // Set after NextSlot, because flushing puts the times of the older groups into m_groupTime.
    m_groupTime = m_current;
    return WriteEventsPending(m_current, chain) && ok;
}

// A time at or before m_current becomes a delta of 0. The node is freed here in every case, since
// pending groups hold copies of their own.
bool CEncoderBase::PutEndOfTrack(uint32_t time)
{
    SMidiEventNode* node = AllocEventNode();
    if (!node) {
        NoteOutOfMemory();
        return false;
    }
    uint8_t* p = node->event.InitMeta(::kMetaEndOfTrack, 0);
    bool ok = p != nullptr && PutEvents(time > m_current ? time - m_current : 0, node);
    FreeEventChain(node);
    return ok;
}

// Makes the pending tail ready for a group at m_current. With a grid of 480, times below 240 share
// one window; time 300 flushes it and opens the next, which lasts until 480. An empty tail record
// is reused instead of adding another.
bool CEncoderBase::NextSlot()
{
    bool ok = true;
    if (m_current < m_windowEnd) {
        if (m_pendingTail && m_pendingTail->chain) {
            SPendingEvent* record = TakeRecord();
            if (!record) {
                NoteOutOfMemory();
                return false;
            }
            m_pendingTail->next = record;
            m_pendingTail = record;
            // The new record has no chain yet, and a null here tells CopyToPending to start one
            // instead of linking to the previous group's last node.
            m_pendingTailLast = nullptr;
        }
    } else {
        ok = WritePending();
        ApplyGrid();
    }
    if (!m_pendingTail) return false;
    RecordTime(*m_pendingTail) = m_current;
    return ok;
}

// Appends a copy to the tail group, so the caller may free its chain afterwards. m_pendingTailLast
// spares a walk along the chain for each event.
bool CEncoderBase::CopyToPending(const SMidiEvent& event)
{
    if (!m_pendingTail) return false;
    SMidiEventNode* node = AllocEventNode();
    if (!node) {
        NoteOutOfMemory();
        return false;
    }
    if (!node->event.CopyFrom(event)) {
        FreeEventChain(node);
        return false;
    }
    if (m_pendingTailLast)
        m_pendingTailLast->SetNext(node);
    else
        m_pendingTail->chain = node;
    m_pendingTailLast = node;
    return true;
}

bool CEncoderBase::PendingHoldsNoteOn(uint8_t kind, uint8_t channel, uint8_t note) const
{
    for (const SPendingEvent* r = m_pendingHead; r; r = r->next)
        for (const SMidiEventNode* n = r->chain; n; n = n->GetNext())
            if (n->event.GetKind() == kind && n->event.GetChannel() == channel &&
                n->event.GetData1() == note)
                return true;
    return false;
}

// Decides what is written now and what waits, so that output times do not run backwards. When the
// snap target is behind, accepted channel events go out at it, while other events wait for the
// window's end, as more may still be written at the earlier target. When the target is ahead,
// unaccepted events go out at their own time and accepted ones wait. The first event's class
// decides for the whole chain.
bool CEncoderBase::WriteEventsPending(uint32_t t, const SMidiEventNode* chain)
{
    if (!chain) return true;
    const uint32_t s = m_snapped;
    if (::GetEventClass(chain->event) != kClassChannel) {
        // With the target at or ahead of t, whatever is held will be written no earlier than t, so
        // these events can go out unsnapped.
        if (s >= t) return WriteEvents(t, chain);
        if (!PrepareTime(s)) return false;
        for (const SMidiEventNode* n = chain; n; n = n->GetNext())
            if (!CopyToPending(n->event)) return false;
        return true;
    }
    if (t >= s) {
        if (!PrepareTime(s)) return false;
        for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
            const bool ok = AcceptNow(n->event) ? WriteEvent(s, n->event) : CopyToPending(n->event);
            if (!ok) return false;
        }
        return true;
    }
    if (!PrepareTime(t)) return false;
    for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
        const SMidiEvent& e = n->event;
        bool ok;
        // With pairing, a note off adds no record but completes one already written, so it need
        // not wait for the target. If its note on is still pending it has to queue behind it;
        // otherwise CloseNote would find no open note and drop it.
        if (!AcceptNow(e))
            ok = WriteEvent(t, e);
        else if (IsNoteOff(e.GetKind()) &&
                 !PendingHoldsNoteOn(NoteOnOf(e.GetKind()), e.GetChannel(), e.GetData1()))
            ok = WriteEvent(s, e);
        else
            ok = CopyToPending(e);
        if (!ok) return false;
    }
    return true;
}

// Writes a whole group at one time and stops at the first failure. The class is taken from the
// first event only, so a chain must not mix classes.
bool CEncoderBase::WriteEvents(uint32_t time, const SMidiEventNode* chain)
{
    if (!chain) return true;
    const int cls = ::GetEventClass(chain->event);
    if (!PrepareTime(time)) return false;
    for (const SMidiEventNode* n = chain; n; n = n->GetNext()) {
        const SMidiEvent& e = n->event;
        bool ok = true;
        switch (cls) {
        case kClassChannel: ok = WriteEvent(time, e); break;
        case kClassMeta:
            if (IsNullEvent(e)) break;
            if (IsEndOfTrack(e)) {
                // Held groups must come before the end of track. With a grid of 480, a note held
                // from 300 is written at 480; flushing it first lets GetEndTime return at least
                // 480, and an end of track at 310 moves there.
                if (m_open && m_current < m_windowEnd) ok = WritePending();
                // An end of track never comes before the end of the last note.
                const uint32_t end = std::max(time, GetEndTime());
                // A later end needs PrepareTime again, so that note offs CMemEncoder has queued up
                // to that time go out first.
                ok = ok && (end == time || PrepareTime(end)) && WriteMetaEvent(end, e);
            } else {
                ok = WriteMetaEvent(time, e);
            }
            break;
        case kClassSysEx: ok = WriteSysEx(time, e); break;
        default: break;  // empty records carry nothing
        }
        if (!ok) return false;
    }
    return true;
}

// Writes the held groups in order of arrival. After a failure the remaining groups are released
// unwritten.
bool CEncoderBase::WritePending()
{
    // The list is taken off first: a write may start a new pending group.
    SPendingEvent* list = m_pendingHead;
    m_pendingHead = m_pendingTail = TakeRecord();
    m_pendingTailLast = nullptr;
    bool ok = m_pendingHead != nullptr;
    while (list) {
        SPendingEvent* next = list->next;
        if (list->chain && ok) {
            // Note durations are measured between unsnapped times, so the group's own time is
            // restored even when its events are written at m_snapped.
            m_groupTime = RecordTime(*list);
            ok = WriteEvents(m_windowEnd == m_snapped ? m_snapped : RecordTime(*list), list->chain);
        }
        GiveRecord(list);
        list = next;
    }
    return ok;
}

// Moves the running time to a new place; the next delta counts from the given lastWritten. The
// unsigned shift wraps, so jumps backwards work too.
bool CEncoderBase::JumpTo(uint32_t time, uint32_t lastWritten)
{
    const uint32_t shift = time - m_current;
    for (SPendingEvent* r = m_pendingHead; r; r = r->next) RecordTime(*r) += shift;
    m_lastWritten = lastWritten;
    m_current = time;
    // Makes WritePending put the held groups at m_snapped; their shifted times then serve only as
    // group times. ApplyGrid rebuilds the window afterwards.
    m_windowEnd = m_snapped;
    const bool ok = WritePending();
    ApplyGrid();
    return ok;
}

// Groups waiting for a target ahead stay held and have their times moved. In the first half of a
// step they are written at their old times instead. m_current is not changed.
void CEncoderBase::ShiftTime(int32_t delta)
{
    if (m_windowEnd == m_snapped) {
        for (SPendingEvent* r = m_pendingHead; r; r = r->next)
            if (r->chain) RecordTime(*r) += uint32_t(delta);
    } else {
        (void)WritePending();  // a failed write shows in the output's own result
    }
}

// ---- note records ---------------------------------------------------------------------

namespace {

// Idle note records only: count leaves out those held by tracers.
struct SNoteRecordList {
    SNoteRecord* head = nullptr;
    int count = 0;
};

SNoteRecordList& NoteRecords()
{
    static SNoteRecordList list;
    return list;
}

SNoteRecord* TakeNoteRecord()
{
    SNoteRecordList& list = NoteRecords();
    SNoteRecord* r = list.head;
    if (r) {
        list.head = r->next;
        --list.count;
    } else {
        // The free list grows: a 65th open note keeps its note off.
        r = new (std::nothrow) SNoteRecord;
    }
    // Besides clearing old values this resets the link, which AddAt relies on, as it sets no next
    // of its own.
    if (r) *r = SNoteRecord();
    return r;
}

void GiveNoteRecord(SNoteRecord* r)
{
    SNoteRecordList& list = NoteRecords();
    r->next = list.head;
    list.head = r;
    ++list.count;
}

}  // namespace

// Tops the free list up to kNoteRecordCount, so a repeated call adds only what is lacking.
// Stopping early does no harm to later notes, because TakeNoteRecord allocates when the list is
// empty.
void CreateNoteRecords()
{
    while (NoteRecords().count < kNoteRecordCount) {
        SNoteRecord* r = new (std::nothrow) SNoteRecord;
        if (!r) return;
        GiveNoteRecord(r);
    }
}

// Frees idle records only; one still held by a tracer returns to the list when that tracer gives
// it back.
void DestroyNoteRecords()
{
    SNoteRecordList& list = NoteRecords();
    while (list.head) {
        SNoteRecord* next = list.head->next;
        delete list.head;
        list.head = next;
    }
    list.count = 0;
}

int GetFreeNoteRecordCount() { return NoteRecords().count; }

void CNotesTracer::Add(uint16_t key, int16_t timeOffset, uint32_t groupTime)
{
    AddAt(key, 0, timeOffset, groupTime);
}

// Appends at the end, so that Take finds the oldest record of a key first and repeated note ons of
// one pitch are closed in the order they began.
void CNotesTracer::AddAt(uint16_t key, uint32_t position, int16_t timeOffset, uint32_t groupTime)
{
    SNoteRecord* r = TakeNoteRecord();
    // Without a record the note is not tracked: its note off finds nothing and the written
    // duration stays 0.
    if (!r) return;
    r->key = key;
    r->position = position;
    r->timeOffset = timeOffset;
    r->groupTime = groupTime;
    if (m_last)
        m_last->next = r;
    else
        m_first = r;
    m_last = r;
}

bool CNotesTracer::Remove(uint16_t key)
{
    uint32_t position = 0;
    int16_t offset = 0;
    uint32_t groupTime = 0;
    return Take(key, position, offset, groupTime);
}

bool CNotesTracer::Find(uint16_t key, int16_t& timeOffset, uint32_t& groupTime) const
{
    for (const SNoteRecord* r = m_first; r; r = r->next) {
        if (r->key == key) {
            timeOffset = r->timeOffset;
            groupTime = r->groupTime;
            return true;
        }
    }
    return false;
}

// Removes the oldest record with this key and copies its values out before the record goes back to
// the free list. The outputs are left untouched when nothing matches.
bool CNotesTracer::Take(uint16_t key, uint32_t& position, int16_t& timeOffset, uint32_t& groupTime)
{
    SNoteRecord* before = nullptr;
    for (SNoteRecord* r = m_first; r; before = r, r = r->next) {
        if (r->key != key) continue;
        (before ? before->next : m_first) = r->next;
        if (m_last == r) m_last = before;
        position = r->position;
        timeOffset = r->timeOffset;
        groupTime = r->groupTime;
        GiveNoteRecord(r);
        return true;
    }
    return false;
}

bool CNotesTracer::PopFirst(uint16_t& key, uint32_t& position, int16_t& timeOffset,
                            uint32_t& groupTime)
{
    if (!m_first) return false;
    key = m_first->key;
    // The first record is also the first match for its own key, so this takes exactly that one.
    return Take(key, position, timeOffset, groupTime);
}

void CNotesTracer::ShiftAll(int32_t delta)
{
    for (SNoteRecord* r = m_first; r; r = r->next) r->groupTime += uint32_t(delta);
}

void CNotesTracer::Clear()
{
    while (m_first) {
        SNoteRecord* next = m_first->next;
        GiveNoteRecord(m_first);
        m_first = next;
    }
    m_last = nullptr;
}

int CNotesTracer::GetCount() const
{
    int n = 0;
    for (const SNoteRecord* r = m_first; r; r = r->next) ++n;
    return n;
}

// ---- CEncoderProp ---------------------------------------------------------------------

namespace {

// Notes ended by a flush have no note off to supply a release velocity.
constexpr uint8_t kFlushReleaseVelocity = 64;
constexpr size_t kNoteEndBytes = 3;       // duration code, release velocity
constexpr size_t kRawRecordOverhead = 5;  // delta 4 and an inserted channel byte

// Channel in the high byte, note in the low one: channel 2, note 60 gives 0x023C.
uint16_t NoteKey(const SMidiEvent& e) { return uint16_t(e.GetChannel() << 8 | e.GetData1()); }

}  // namespace

CEncoderProp::CEncoderProp() = default;

CEncoderProp::~CEncoderProp() = default;

IEncoderFilterConverter& CEncoderProp::NullConverter()
{
    static CFilterConverterNull shared;
    return shared;
}

void CEncoderProp::SetFilterConverter(std::unique_ptr<IEncoderFilterConverter> converter)
{
    m_converter = std::move(converter);
}

void CEncoderProp::SetOutput(uint8_t* buffer, size_t length)
{
    m_start = m_pos = buffer;
    m_end = buffer ? buffer + length : nullptr;
}

// Points the output at a new place and keeps the written count. The caller must have moved the
// bytes already, and length must cover them. Tracer positions count from m_start and so remain
// valid.
void CEncoderProp::MoveOutput(uint8_t* buffer, size_t length)
{
    const size_t written = GetWrittenSize();
    m_start = buffer;
    m_pos = buffer + written;
    m_end = buffer + length;
}

bool CEncoderProp::EnsureRoom(size_t needed)
{
    if (size_t(m_end - m_pos) >= needed && m_pos) return true;
    // Grow may replace all three pointers, so the room is measured again instead of relying on its
    // result alone.
    return Grow(needed) && m_pos && size_t(m_end - m_pos) >= needed;
}

bool CEncoderProp::Open()
{
    if (!CEncoderBase::Open()) return false;
    m_running = 0;
    m_notes.Clear();
    m_sounds.Clear();
    m_latestNoteEnd = 0;
    return true;
}

// Notes still open are not ended here; they keep their duration of 0 unless FlushNotes ran before.
bool CEncoderProp::Close() { return CEncoderBase::Close(); }

void CEncoderProp::Reset()
{
    m_notes.Clear();
    m_sounds.Clear();
    CEncoderBase::Reset();
}

// Does not call Grow, so callers ensure room first. The position and the last written time move
// only when the whole record was stored.
bool CEncoderProp::PutRecordAt(uint32_t time, const SPropRecord& record)
{
    SPropRecord r = record;
    r.delta = time - m_lastWritten;  // above kMaxDelta when time went back: refused
    const size_t n = PutRecord(m_pos, size_t(m_end - m_pos), r, m_running);
    if (n == 0) return false;
    m_pos += n;
    m_lastWritten = time;
    return true;
}

// Ends all open notes of a tracer at the given time by filling in the end bytes of their records.
void CEncoderProp::FlushTracer(CNotesTracer& tracer, uint32_t time)
{
    uint16_t key = 0;
    uint32_t position = 0;
    int16_t offset = 0;
    uint32_t groupTime = 0;
    while (tracer.PopFirst(key, position, offset, groupTime)) {
        // A position beyond the written bytes, as after SetOutput restarts the output, is skipped;
        // its tracer record is used up all the same.
        if (position + kNoteEndBytes > GetWrittenSize()) continue;
        PutNoteEnd(m_start + position, time - groupTime, kFlushReleaseVelocity);
        m_latestNoteEnd = std::max(m_latestNoteEnd, time);
    }
}

void CEncoderProp::FlushNotes(uint32_t time)
{
    FlushTracer(m_notes, time);
    FlushTracer(m_sounds, time);
}

// Completes the note's existing record instead of adding one. With a grid of 480, a note on at 490
// is written at 480 with offset -10; a note off at 730 gives duration 240, and the note's end is
// 730 - 10 = 720, which matches 480 + 240.
bool CEncoderProp::CloseNote(CNotesTracer& tracer, const SMidiEvent& event)
{
    uint32_t position = 0;
    int16_t offset = 0;
    uint32_t groupTime = 0;
    if (!tracer.Take(NoteKey(event), position, offset, groupTime))
        return true;  // no note on: dropped
    if (position + kNoteEndBytes > GetWrittenSize()) return true;
    PutNoteEnd(m_start + position, m_groupTime - groupTime, event.GetData2());
    m_latestNoteEnd = std::max(m_latestNoteEnd, uint32_t(m_groupTime + int32_t(offset)));
    return true;
}

bool CEncoderProp::WriteEvent(uint32_t time, const SMidiEvent& event)
{
    if (!EnsureRoom(kMaxChannelRecordSize)) return false;
    SPropRecord r;
    if (!RecordFromEvent(event, 0, r)) return false;
    const uint8_t kind = event.GetKind();
    IEncoderFilterConverter& converter = Converter();
    bool channelRecord = false;
    switch (kind) {
    case kEventNoteOff:
    case kEventSoundOff:
        if (m_pairing) return CloseNote(kind == kEventNoteOff ? m_notes : m_sounds, event);
        channelRecord = true;
        break;
    case kEventNoteOn:
    case kEventSoundOn:
        converter.OnNote(*this, time, event);
        if (m_pairing) {
            // A paired note on is stored as a note with duration 0. Its last three bytes are
            // filled in later, so the tracer remembers the written size minus 3: after 20 bytes in
            // all, position 17.
            r.kind = kind == kEventNoteOn ? kEventNoteWithDuration : kEventSoundWithDuration;
            r.duration = 0;
            r.releaseVelocity = 0;
            if (!PutRecordAt(time, r)) return false;
            (kind == kEventNoteOn ? m_notes : m_sounds)
                .AddAt(NoteKey(event), uint32_t(GetWrittenSize() - kNoteEndBytes),
                       int16_t(int32_t(time - m_groupTime)), m_groupTime);
            return true;
        }
        channelRecord = true;
        break;
    case kEventNoteWithDuration:
    case kEventSoundWithDuration:
        converter.OnNote(*this, time, event);
        // Without pairing the caller splits such notes (CMemEncoder).
        return m_pairing && PutRecordAt(time, r);
    case kEventControlChange:
        converter.OnControlChange(*this, time, event);
        channelRecord = true;
        break;
    case kEventPolyPressure:
    case kEventPitchBend:
    case kEventChannelMode: channelRecord = true; break;
    case kEventProgramChange:
    case kEventChannelPressure: return PutRecordAt(time, r);
    default: return false;
    }
    if (!PutRecordAt(time, r)) return false;
    // Paired notes, program changes and channel pressure have returned before this, so the
    // converter is not told of them here.
    if (channelRecord) converter.OnChannelRecord(*this, GetWrittenSize());
    return true;
}

bool CEncoderProp::WriteMetaEvent(uint32_t time, const SMidiEvent& event)
{
    if (!EnsureRoom(size_t(event.GetLength()) + kDataRecordOverhead)) return false;
    SPropRecord r;
    return RecordFromEvent(event, 0, r) && PutRecordAt(time, r);
}

bool CEncoderProp::WriteSysEx(uint32_t time, const SMidiEvent& event)
{
    // The converter sees empty events too, and its refusal fails the write before anything is
    // stored.
    if (!Converter().OnSysEx(*this, time, event)) return false;
    if (IsNullEvent(event)) return true;
    if (!EnsureRoom(size_t(event.GetLength()) + kDataRecordOverhead)) return false;
    SPropRecord r;
    return RecordFromEvent(event, 0, r) && PutRecordAt(time, r);
}

bool CEncoderProp::WriteDelta(uint32_t delta)
{
    if (delta > kMaxDelta || !EnsureRoom(kMaxDeltaBytes)) return false;
    m_pos += PutDelta(m_pos, delta);
    return true;
}

// Copies one finished record under a new delta. before is the running channel its bytes were
// encoded against, after the one they leave behind; the channel byte is adapted to this output's
// own m_running.
bool CEncoderProp::WriteRaw(const uint8_t* data, uint32_t length, uint8_t before, uint8_t after)
{
    if (!data) return false;
    // The record's own delta bytes are replaced by the delta to the group time.
    uint32_t i = 0;
    while (i < length && (data[i] & kHighBit)) ++i;
    // Only delta bytes were found, so there is no kind byte to copy.
    if (i >= length) return false;
    if (!EnsureRoom(size_t(length) + kRawRecordOverhead)) return false;
    // Taken after EnsureRoom, since growing may replace the buffer and leave this pointer in the
    // old one. Together with the saved time it allows the delta to be undone.
    uint8_t* const mark = m_pos;
    const uint32_t lastWritten = m_lastWritten;
    if (!WriteTimeTo(m_groupTime)) return false;

    const uint8_t kind = data[i];
    const uint8_t* rest = data + i + 1;
    uint32_t restLength = length - i - 1;
    before &= kSevenBits;
    // Equal running channels let the record pass unchanged. Otherwise a channel byte is
    // recomputed, or dropped when it is no longer needed, and a record without one gets one
    // inserted: with before 3 and m_running 5 it would else be read as channel 5.
    if (before == m_running) {
        *m_pos++ = kind;
    } else if (kind & kChannelFollows) {
        if (restLength == 0) {
            m_pos = mark;
            m_lastWritten = lastWritten;
            return false;
        }
        const uint8_t channelByte = rest[0];
        const uint8_t channel = ApplyChannelByte(before, channelByte);
        ++rest;
        --restLength;
        // A channel byte that ends its record keeps its terminator bit: such
        // a byte is rewritten rather than dropped, as the kind byte cannot
        // carry the bit.
        if (channel == m_running && !(channelByte & kHighBit)) {
            *m_pos++ = uint8_t(kind & ~kChannelFollows);
        } else {
            *m_pos++ = kind;
            *m_pos++ = uint8_t(ChannelByte(channel, m_running) | (channelByte & kHighBit));
        }
    } else {
        *m_pos++ = uint8_t(kind | kChannelFollows);
        *m_pos++ = ChannelByte(before, m_running);
    }
    if (restLength) std::memcpy(m_pos, rest, restLength);
    m_pos += restLength;
    // Taken from the caller, not worked out from the bytes; a wrong value would put later records
    // on the wrong channel.
    m_running = after & kSevenBits;
    return true;
}

// A paired note off does not advance m_lastWritten, so the latest note end is kept separately and
// may lie beyond it.
uint32_t CEncoderProp::GetEndTime() const { return std::max(m_latestNoteEnd, m_lastWritten); }

void CEncoderProp::ShiftTime(int32_t delta)
{
    // The base goes first because it may write held note ons; they enter the tracers with
    // unshifted times and are then shifted with the rest.
    CEncoderBase::ShiftTime(delta);
    m_notes.ShiftAll(delta);
    m_sounds.ShiftAll(delta);
}

// ---- CMemEncoder ----------------------------------------------------------------------

CMemEncoder::CMemEncoder(uint8_t* buffer, size_t length, bool notePairing) : m_ownsBuffer(false)
{
    SetOutput(buffer, length);
    SetNotePairing(notePairing);
    (void)Open();  // a new encoder is closed: this cannot fail
}

CMemEncoder::CMemEncoder(bool notePairing) : m_ownsBuffer(true)
{
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(kOwnBufferSize));
    SetOutput(buffer, buffer ? kOwnBufferSize : 0);
    SetNotePairing(notePairing);
    (void)Open();  // a new encoder is not open yet
    // Comes after Open, which clears the out of memory flag.
    if (!buffer) NoteOutOfMemory();
}

CMemEncoder::~CMemEncoder()
{
    if (IsOpen()) (void)Close();  // a destructor has no one to tell
    // Freed last, since Close may still write to the buffer or replace it. A buffer from the
    // caller is left alone.
    if (m_ownsBuffer) std::free(m_start);
}

bool CMemEncoder::Open()
{
    if (!CEncoderProp::Open()) return false;
    while (!m_noteOffs.IsEmpty()) m_noteOffs.Pop();
    // Opening again starts at the front and overwrites the earlier output.
    m_pos = m_start;
    return true;
}

bool CMemEncoder::Close()
{
    // The held groups go first, as writing them may queue more note offs.
    if (!CEncoderProp::Close()) return false;
    // Note offs still queued follow the last group.
    return WriteQueued(0, true);
}

// Writes queued note offs in order of time, up to and including upTo, or all of them. An entry is
// popped before it is written, so a failed write loses it.
bool CMemEncoder::WriteQueued(uint32_t upTo, bool all)
{
    while (!m_noteOffs.IsEmpty() && (all || m_noteOffs.TopKey() <= upTo)) {
        const uint32_t time = m_noteOffs.TopKey();
        SMidiEvent off;
        off.eventWord = m_noteOffs.Pop();
        if (!CEncoderProp::WriteEvent(time, off)) return false;
    }
    return true;
}

// Due note offs go out before the next group, which keeps times ascending and ends a note before
// it starts again on the same tick. With pairing nothing is queued.
bool CMemEncoder::PrepareTime(uint32_t time) { return m_pairing || WriteQueued(time, false); }

// Without pairing, a note with duration becomes a note on now and a note off for later. A dataWord
// of 0x400001E0 holds note off velocity 64 in its top byte and duration 480 below it, so a note at
// 960 queues its note off for 1440.
bool CMemEncoder::WriteEvent(uint32_t time, const SMidiEvent& event)
{
    const uint8_t kind = event.GetKind();
    if (m_pairing || (kind != kEventNoteWithDuration && kind != kEventSoundWithDuration))
        return CEncoderProp::WriteEvent(time, event);

    const bool note = kind == kEventNoteWithDuration;
    const uint32_t channelNote = event.eventWord & 0x00FFFF00u;
    SMidiEvent on;
    on.eventWord =
        (note ? kEventNoteOn : kEventSoundOn) | channelNote | uint32_t(event.GetData2()) << 24;
    if (!CEncoderProp::WriteEvent(time, on)) return false;
    SMidiEvent off;
    off.eventWord = (note ? kEventNoteOff : kEventSoundOff) | channelNote |
                    ((event.dataWord >> 24) & kSevenBits) << 24;
    const uint32_t duration = event.dataWord & 0x00FFFFFFu;
    if (duration == 0) return CEncoderProp::WriteEvent(time, off);
    return m_noteOffs.Push(time + duration, off.eventWord);
}

// Queued note offs count as well, so an end of track is placed no earlier than the last of them.
uint32_t CMemEncoder::GetEndTime() const
{
    uint32_t end = CEncoderProp::GetEndTime();
    for (int i = 0; i < m_noteOffs.GetCount(); ++i) end = std::max(end, m_noteOffs.GetEntry(i).key);
    return end;
}

namespace {

// One switch for every CMemEncoder, in force until it is set back.
bool& MemGrowthFails()
{
    static bool fails = false;
    return fails;
}

}  // namespace

void CMemEncoder::SetGrowthFailureForTest(bool fail) { MemGrowthFails() = fail; }

bool CMemEncoder::Grow(size_t needed)
{
    // A buffer lent by the caller cannot be replaced, so a full one makes the write fail.
    if (!m_ownsBuffer) return false;
    const size_t written = GetWrittenSize();
    // Doubling keeps a long stream's copies linear in its size.
    const size_t size = written + std::max(kOwnBufferSize, written) + needed;
    uint8_t* buffer = MemGrowthFails() ? nullptr : static_cast<uint8_t*>(std::malloc(size));
    // The old buffer is still in place, so the records written so far survive the failure.
    if (!buffer) {
        NoteOutOfMemory();
        return false;
    }
    if (written) std::memcpy(buffer, m_start, written);
    std::free(m_start);
    m_start = buffer;
    m_pos = buffer + written;
    m_end = buffer + size;
    return true;
}

// ---- CEncResource ---------------------------------------------------------------------

CEncResource::CEncResource(CMStream& stream, uint32_t growthMargin, uint32_t insertionOffset)
    : m_stream(stream), m_growthMargin(growthMargin)
{
    // The bytes between the insertion point and the present offset form the tail. An offset of
    // 1000 with insertion at 300 gives a tail of 700; an insertion beyond the offset is cut back
    // to it, leaving no tail.
    const uint32_t position = stream.GetOffset();
    m_insertion = std::min(insertionOffset, position);
    m_tailLength = position - m_insertion;
    stream.SetOffset(m_insertion);
}

CEncResource::~CEncResource()
{
    if (IsOpen()) (void)Close();  // a destructor has no one to tell
}

// Parks the tail at the end of the stream's memory and makes the gap the output. With size 4096,
// insertion 300 and tail 700, the tail starts at 3396 and 3096 bytes are free. The ranges may
// overlap, hence memmove.
void CEncResource::MoveTailToEnd()
{
    uint8_t* start = m_stream.GetStart();
    const uint32_t size = m_stream.GetSize();
    if (m_tailLength) std::memmove(start + size - m_tailLength, start + m_insertion, m_tailLength);
    SetOutput(start ? start + m_insertion : nullptr, size - m_insertion - m_tailLength);
}

bool CEncResource::Open()
{
    // Checked before the tail is touched, as moving it again would copy new records over it.
    if (IsOpen()) return false;
    MoveTailToEnd();
    return CEncoderProp::Open();
}

bool CEncResource::Close()
{
    if (!IsOpen()) return false;
    // Must run before the stream's start and size are read, because writing held groups may grow
    // the stream.
    const bool ok = CEncoderProp::Close();
    uint8_t* start = m_stream.GetStart();
    const uint32_t written = uint32_t(GetWrittenSize());
    const uint32_t size = m_stream.GetSize();
    // Brings the tail back directly behind the new records: with 200 bytes inserted at 300, a tail
    // of 700 starts at 500 and the offset becomes 1200.
    if (m_tailLength)
        std::memmove(start + m_insertion + written, start + size - m_tailLength, m_tailLength);
    m_stream.SetOffset(m_insertion + written + m_tailLength);
    m_inserted = written;
    // Further records would land on the tail: the output is spent.
    SetOutput(nullptr, 0);
    return ok;
}

bool CEncResource::Grow(size_t needed)
{
    const size_t free = size_t(m_end - m_pos);
    // Adds the shortfall plus the margin: 50 needed with 20 free and a margin of 1000 gives 1030.
    // The 64-bit sums cannot wrap before the limit is tested.
    const uint64_t add = uint64_t(m_growthMargin) + needed - (free < needed ? free : needed);
    const uint32_t oldSize = m_stream.GetSize();
    const uint64_t newSize = uint64_t(oldSize) + add;
    if (newSize > std::numeric_limits<uint32_t>::max()) return false;
    // Counted before the stream grows, since m_start and m_pos may be stale afterwards and are
    // rebuilt from this count.
    const size_t written = GetWrittenSize();
    if (!m_stream.Grow(uint32_t(newSize))) return false;
    uint8_t* start = m_stream.GetStart();
    // The tail still lies where the old size ended and has to move to the new end, so that the
    // added room joins the gap.
    if (m_tailLength)
        std::memmove(start + newSize - m_tailLength, start + oldSize - m_tailLength, m_tailLength);
    m_start = start + m_insertion;
    m_pos = m_start + written;
    m_end = start + newSize - m_tailLength;
    return true;
}
