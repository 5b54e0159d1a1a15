/*
 * Holds what the decoders share: time keeping, a decoder for tracks with their own tick rate, a
 * wrapper around another decoder, photos of positions, and class numbers in front of stored
 * objects. GetNextEvent drives a decoder: it moves the time on by the last delta and then asks the
 * virtual GetEvents for the next group, so Begin has to run first to supply the first delta. A
 * photo is one buffer that the participants of a list fill in turn and read back in the same
 * order. The object helpers read a class number and then find or check the object that reads the
 * rest.
 */
#include "mididata/Decoder.h"

#include "mididata/MStream.h"
#include "mididata/PropertyStreamEvent.h"
#include "platform/Chunk.h"

#include <cstring>
#include <limits>
#include <new>

// ---- CPhoto -------------------------------------------------------------------

bool CPhoto::Allocate(size_t size)
{
    // The trailing brackets zero the bytes. An empty photo gets one byte, but m_size stays 0, so
    // Put and Get cannot reach it.
    m_buffer.reset(new (std::nothrow) uint8_t[size ? size : 1]());
    m_size = m_buffer ? size : 0;
    m_cursor = 0;
    return m_buffer != nullptr;
}

// Drops only the bytes; the photo keeps its key and its place in a list, and can be filled again
// later.
void CPhoto::FreeBuffer()
{
    m_buffer.reset();
    m_size = 0;
    m_cursor = 0;
}

bool CPhoto::Put(const void* data, size_t count)
{
    // The cursor never passes m_size, so the subtraction cannot wrap, whereas cursor plus count
    // could. A refused call copies nothing.
    if (!m_buffer || count > m_size - m_cursor) return false;
    if (count) std::memcpy(m_buffer.get() + m_cursor, data, count);
    m_cursor += count;
    return true;
}

// Shares the cursor with Put, so the photo must be rewound between filling and reading.
bool CPhoto::Get(void* data, size_t count)
{
    if (!m_buffer || count > m_size - m_cursor) return false;
    if (count) std::memcpy(data, m_buffer.get() + m_cursor, count);
    m_cursor += count;
    return true;
}

// ---- CDMSerial ------------------------------------------------------------------

namespace {

constexpr uint32_t kClassIdAlignment = 4;

}  // namespace

// Pads with zeros to a multiple of four first. At offset 6 the pad is 2; at offset 8 the inner
// term is 4, which the outer remainder turns into 0.
bool WriteClassId(CMStream& stream, uint16_t classNumber)
{
    static const uint8_t kZeros[kClassIdAlignment] = {};
    const uint32_t pad =
        (kClassIdAlignment - stream.GetOffset() % kClassIdAlignment) % kClassIdAlignment;
    if (pad && stream.WriteBuffer(kZeros, pad) != pad) return false;
    stream.Write(static_cast<unsigned short>(classNumber));
    return stream.HasFailed() == 0;
}

// Works out the padding from its own offset, so the stream must stand at the same offset modulo
// four as when the number was written. classNumber is set only on success.
bool ReadClassId(CMStream& stream, uint16_t& classNumber)
{
    const uint32_t pad =
        (kClassIdAlignment - stream.GetOffset() % kClassIdAlignment) % kClassIdAlignment;
    if (pad && stream.Skip(pad) != pad) return false;
    unsigned short value = 0;
    stream.Read(value);
    if (stream.HasFailed()) return false;
    classNumber = value;
    return true;
}

// Gives 1 for an object without a class record and 4 when the stream fails. On 0 an override goes
// on to write its own part, as CDecProp does.
int CDMSerial::ImportFromChunk(CChunk& /*chunk*/, CMStream& stream)
{
    const SRTClassRecord* info = GetClassInfo();
    if (!info) return 1;
    return WriteClassId(stream, uint16_t(info->classNumber)) ? 0 : 4;
}

bool CDMSerial::SkipChecked(CMStream& stream)
{
    uint16_t number = 0;
    if (!ReadClassId(stream, number)) return false;
    const SRTClassRecord* info = GetClassInfo();
    // An object without a class record accepts any number; the number is consumed in either case.
    return !info || uint16_t(info->classNumber) == number;
}

// ---- CDecBase -------------------------------------------------------------------

int CDecBase::GetPhotoSize(uint32_t) { return int(sizeof(uint32_t)); }

// Stores the time but not the delta, so a subclass has to work out m_lastDelta itself after a
// restore.
bool CDecBase::TakePhoto(CPhoto& photo, uint32_t)
{
    return photo.Put(&m_absTime, sizeof m_absTime);
}

bool CDecBase::RestorePhoto(CPhoto& photo, uint32_t)
{
    uint32_t time = 0;
    if (!photo.Get(&time, sizeof time)) return false;
    m_absTime = time;
    return true;
}

bool CDecBase::ReadState(IDeserializer& in)
{
    unsigned int time = 0;
    int delta = 0;
    in.Read(time);
    in.Read(delta);
    // Both values are checked before either is stored, so a failed read changes nothing.
    if (in.HasFailed()) return false;
    m_absTime = time;
    m_lastDelta = delta;
    return true;
}

bool CDecBase::WriteState(ISerializer& out)
{
    out.Write(static_cast<unsigned int>(m_absTime));
    out.Write(static_cast<int>(m_lastDelta));
    return out.HasFailed() == 0;
}

void CDecBase::SaveCursor()
{
    // Kept as unsigned bits: -1 is saved as 0xFFFFFFFF and turns back into -1 in RestoreCursor.
    m_savedLastDelta = uint32_t(m_lastDelta);
    m_savedAbsTime = m_absTime;
}

void CDecBase::RestoreCursor()
{
    m_lastDelta = int32_t(m_savedLastDelta);
    m_absTime = m_savedAbsTime;
}

// After the call m_absTime is the time of the group just handed out, and m_lastDelta leads to the
// next. With groups at 0 and 10, the first call adds 0 and returns 10; the second adds that 10.
int32_t CDecBase::GetNextEvent(SMidiEventNode*& out)
{
    // A hold means the last call handed out nothing although its delta was already added, so it
    // must not be added twice. The end value -1 is no time at all.
    if (!m_hold && m_lastDelta != -1) m_absTime += uint32_t(m_lastDelta);
    m_hold = false;
    const int32_t delta = GetEvents(out);
    // GetEvents sets the hold again when it has to wait, and the old delta then stays.
    if (!m_hold) m_lastDelta = delta;
    return m_lastDelta;
}

int32_t CDecBase::Begin()
{
    m_hold = false;
    m_absTime = 0;
    m_lastDelta = Start();
    return m_lastDelta;
}

// ---- CDecStream -----------------------------------------------------------------

namespace {

constexpr uint32_t kDefaultWaitStep = kTicksPerQuarter / 4;
constexpr uint32_t kDefaultWaitLimit = kTicksPerQuarter * 4;

}  // namespace

// A track at 96 ticks per quarter waits in steps of 24 up to 384, counted in its own ticks. Zero
// means that deltas are passed on unscaled, so the defaults are in output ticks.
CDecStream::CDecStream(uint32_t ticksPerQuarter)
    : m_ticksPerQuarter(ticksPerQuarter),
      m_waitStep(ticksPerQuarter ? ticksPerQuarter / 4 : kDefaultWaitStep),
      m_waitLimit(ticksPerQuarter ? ticksPerQuarter * 4 : kDefaultWaitLimit)
{}

CDecStream::~CDecStream() { FreeEventChain(m_current); }

// A limit of 0 turns the null events off: ReadNext then reports waiting instead of filling the
// time.
void CDecStream::SetWaitTimes(uint32_t step, uint32_t limit)
{
    m_waitStep = step;
    m_waitLimit = limit;
}

int CDecStream::GetEventClass() const { return m_current ? ::GetEventClass(m_current->event) : -1; }

// The event that ends the track may still be waiting in m_current and has to be handed out first.
bool CDecStream::IsAtEnd() const { return m_state == kEndOfTrack && !m_current; }

// Reads one event into the node and scales its delta to output ticks. False leaves the state at
// kWaiting, where a later call may succeed, or at kFailed.
bool CDecStream::ReadNext(uint32_t& delta, SMidiEventNode* node)
{
    uint32_t d = 0;
    int result = kReadNotYet;
    // The spin flag asks for polling until data come; on one thread nothing
    // can add data meanwhile, so one more poll is all that can help.
    for (int poll = 0; poll < (m_spin ? 2 : 1); ++poll) {
        // The node may be a reused one, so data it still owns are released before it is filled.
        ReleaseEventData(node->event);
        result = ReadEvent(d, node->event);
        if (result != kReadNotYet) break;
    }
    if (result == kReadNotYet) {
        if (m_waitLimit == 0) {
            m_state = kWaiting;
            return false;
        }
        // A null event stands in for the missing one and lets time go on by one step. With step 24
        // and limit 384, counted from 0, fifteen such events pass and the sixteenth wait fails.
        PropStream::MakeNullEvent(node->event);
        d = m_waitStep;
        m_waited += m_waitStep;
        if (m_waited >= m_waitLimit) {
            m_state = kFailed;
            return false;
        }
    } else if (result != kReadEvent) {
        m_state = kFailed;
        return false;
    } else if (m_waited > 0) {
        // Time already given out as null events comes off the next delta.
        if (m_waited > d) {
            m_waited -= d;
            d = 0;
        } else {
            d -= m_waited;
            m_waited = 0;
        }
    }

    uint64_t scaled = d;
    if (m_ticksPerQuarter != 0 && d != 0) {
        // 64-bit: a 28-bit file delta times 384 does not fit 32 bits.
        const uint64_t t = uint64_t(d) * kTicksPerQuarter + m_remainder;
        scaled = t / m_ticksPerQuarter;
        // The remainder goes into the next delta so that rounding does not add up. From 100 to 384
        // ticks per quarter, two deltas of 1 give 3 (remainder 84) and then 4 (468 / 100),
        // together 7 as for a single delta of 2.
        m_remainder = uint32_t(t % m_ticksPerQuarter);
    }
    // Deltas are handed out as signed 32-bit values, where -1 means the end.
    constexpr uint64_t kMaxOut = uint64_t(std::numeric_limits<int32_t>::max());
    d = uint32_t(scaled > kMaxOut ? kMaxOut : scaled);

    if (result == kReadEvent)
        m_state = node->event.eventWord == 0x00002F09u ? kEndOfTrack : kReading;
    else
        m_state = kReading;
    delta = d;
    return true;
}

int32_t CDecStream::Start()
{
    // A failure is final: a decoder that has failed is not started again.
    if (m_state == kFailed) return -1;
    m_state = kReading;
    m_remainder = 0;
    m_waited = 0;
    if (m_current) {
        // The first node is reused, so its followers and its data have to go first.
        FreeEventChain(m_current->GetNext());
        m_current->SetNext(nullptr);
        ReleaseEventData(m_current->event);
    } else {
        m_current = AllocEventNode();
        if (!m_current) {
            m_state = kFailed;
            return -1;
        }
    }
    uint32_t delta = 0;
    bool ok = Rewind();
    while (ok) {
        ok = ReadNext(delta, m_current);
        if (ok || m_state != kWaiting) break;
        // Waiting without null events: on one thread no data can come.
        ok = false;
    }
    // A failed rewind and a wait on the very first event both end here, with the decoder marked as
    // failed.
    if (!ok) {
        FreeEventChain(m_current);
        m_current = nullptr;
        m_state = kFailed;
        return -1;
    }
    return int32_t(delta);
}

// Groups events by time and class around m_current, which is the look-ahead. The chain belongs to
// the caller; at the end of the track the last chain comes with -1.
int32_t CDecStream::GetEvents(SMidiEventNode*& out)
{
    out = nullptr;
    if (m_state == kFailed) {
        FreeEventChain(m_current);
        m_current = nullptr;
        return -1;
    }
    if (m_state == kEndOfTrack || !m_current) {
        out = m_current;
        m_current = nullptr;
        return -1;
    }
    SMidiEventNode* head = m_current;
    SMidiEventNode* tail = head;
    // Remembered so that the last event can be taken off the chain again when the decoder has to
    // wait.
    SMidiEventNode* beforeTail = nullptr;
    const int cls = ::GetEventClass(head->event);
    m_current = nullptr;
    for (;;) {
        SMidiEventNode* node = AllocEventNode();
        uint32_t delta = 0;
        if (!node || !ReadNext(delta, node)) {
            if (node) FreeEventChain(node);
            if (node && m_state == kWaiting) {
                // The last event is held back as the new look-ahead, so the next call has a head
                // to build on. It has the same time as the chain handed out, hence the 0.
                if (beforeTail) {
                    beforeTail->SetNext(nullptr);
                    m_current = tail;
                    out = head;
                    return 0;
                }
                // A single event cannot be split, so it is put back whole, and the hold keeps
                // GetNextEvent from counting its delta twice.
                m_current = head;
                m_hold = true;
                return -1;
            }
            if (!node) m_state = kFailed;
            // After a real failure the events gathered so far are freed rather than handed out,
            // and out stays null.
            FreeEventChain(head);
            return -1;
        }
        if (delta != 0 || ::GetEventClass(node->event) != cls) {
            m_current = node;
            out = head;
            return int32_t(delta);
        }
        tail->SetNext(node);
        beforeTail = tail;
        tail = node;
        if (m_state == kEndOfTrack) {
            out = head;
            return -1;
        }
    }
}

// Hands out one event without a chain and reuses its node for the next read. A result of -1 comes
// with the event filled at the end of the track, and with it empty when there was none, the read
// failed or the decoder must wait.
int32_t CDecStream::ReadNextInto(SMidiEvent& event)
{
    if (!m_current) {
        ReleaseEventData(event);
        return -1;
    }
    ReleaseEventData(event);
    event.eventWord = m_current->event.eventWord;
    event.dataWord = m_current->event.dataWord;
    m_current->event.eventWord = kEventEmpty;  // the data moved with the words
    m_current->event.dataWord = 0;
    SMidiEventNode* node = m_current;
    m_current = nullptr;
    // This was the last event: it stays with the caller, and only the emptied node is freed.
    if (m_state == kEndOfTrack) {
        FreeEventChain(node);
        return -1;
    }
    uint32_t delta = 0;
    if (ReadNext(delta, node)) {
        m_current = node;
        return int32_t(delta);
    }
    // ReadNext left the node's event released, so the words can move back without losing anything.
    if (m_state == kWaiting) {
        // Put the moved event back as the current one.
        node->event.eventWord = event.eventWord;
        node->event.dataWord = event.dataWord;
        event.eventWord = kEventEmpty;
        event.dataWord = 0;
        m_current = node;
        return -1;
    }
    FreeEventChain(node);
    ReleaseEventData(event);
    return -1;
}

// ---- CDecDecorator ----------------------------------------------------------------

CDecDecorator::CDecDecorator(std::unique_ptr<CDecBase> decoder) : m_decoder(std::move(decoder)) {}

// Without an inner decoder the wrapper behaves like a stream that has ended, here and in the calls
// below.
int CDecDecorator::GetEventClass() const { return m_decoder ? m_decoder->GetEventClass() : -1; }

bool CDecDecorator::IsAtEnd() const { return !m_decoder || m_decoder->IsAtEnd(); }

int64_t CDecDecorator::GetEndTime() const { return m_decoder ? m_decoder->GetEndTime() : -1; }

void CDecDecorator::SetSpinWait(bool flag)
{
    if (m_decoder) m_decoder->SetSpinWait(flag);
}

// Passes through nested wrappers; one with nothing inside is itself the innermost.
CDecBase* CDecDecorator::GetInnermost() { return m_decoder ? m_decoder->GetInnermost() : this; }

// The inner state comes first, then the wrapper's own time and delta. WriteState must keep the
// same order.
bool CDecDecorator::ReadState(IDeserializer& in)
{
    return m_decoder && m_decoder->ReadState(in) && CDecBase::ReadState(in);
}

bool CDecDecorator::WriteState(ISerializer& out)
{
    return m_decoder && m_decoder->WriteState(out) && CDecBase::WriteState(out);
}

bool CDecDecorator::ReadBinding(IDeserializer& in)
{
    return m_decoder && m_decoder->ReadBinding(in);
}

bool CDecDecorator::WriteBinding(ISerializer& out)
{
    return m_decoder && m_decoder->WriteBinding(out);
}

int32_t CDecDecorator::GetEvents(SMidiEventNode*& out)
{
    out = nullptr;
    if (!m_decoder) return -1;
    // Calls GetNextEvent rather than GetEvents, so the inner decoder keeps its own time while the
    // wrapper counts the same deltas for itself.
    const int32_t delta = m_decoder->GetNextEvent(out);
    if (delta == -1 && m_decoder->m_hold) m_hold = true;
    return delta;
}

int32_t CDecDecorator::Start()
{
    if (!m_decoder) return -1;
    // Begin, unlike Start, also sets the inner decoder's time back to 0.
    return m_decoder->Begin();
}

void CDecDecorator::SaveCursor()
{
    if (m_decoder) m_decoder->SaveCursor();
    CDecBase::SaveCursor();
}

void CDecDecorator::RestoreCursor()
{
    if (m_decoder) m_decoder->RestoreCursor();
    CDecBase::RestoreCursor();
}

// ---- photo lists ------------------------------------------------------------------

CPhotosListBase::~CPhotosListBase() { Clear(); }

void CPhotosListBase::AddParticipant(CPhotogenic* participant)
{
    // The newest participant comes first. Filling and restoring walk this same order, which is
    // what matches the bytes to their owners.
    if (participant) m_participants.insert(m_participants.begin(), participant);
}

int CPhotosListBase::RemoveParticipant(CPhotogenic* participant)
{
    for (size_t i = 0; i < m_participants.size(); ++i) {
        if (m_participants[i] == participant) {
            m_participants.erase(m_participants.begin() + std::ptrdiff_t(i));
            return int(i);
        }
    }
    return -1;
}

int64_t CPhotosListBase::GetPhotoSize()
{
    int64_t size = 0;
    for (CPhotogenic* p : m_participants) {
        // One participant that cannot take a photo rules it out for all, since its bytes would be
        // missing.
        if (!p->CanTakePhoto()) return -1;
        size += p->GetPhotoSize(m_context);
    }
    return size;
}

bool CPhotosListBase::Fill(CPhoto& photo, size_t size)
{
    if (!photo.Allocate(size)) return false;
    for (CPhotogenic* p : m_participants) {
        if (!p->TakePhoto(photo, m_context)) {
            // A half-filled photo gives up its buffer, so RestorePhoto refuses it instead of
            // reading a partial record.
            photo.FreeBuffer();
            return false;
        }
    }
    photo.Rewind();
    return true;
}

// Photos stay sorted by rising key without duplicates: an existing key is filled again in place.
// With 10 and 30 present, 20 goes in after 10, and 5 becomes the new head.
bool CPhotosListBase::TakePhoto(uint32_t key)
{
    const int64_t size = GetPhotoSize();
    if (size < 0) return false;
    if (CPhoto* same = FindKey(key)) return Fill(*same, size_t(size));

    std::unique_ptr<CPhoto> photo(new (std::nothrow) CPhoto(key));
    if (!photo || !Fill(*photo, size_t(size))) return false;
    CPhoto* after = FindAtOrBefore(key);
    // From here on the list owns the photo, and Clear deletes it.
    CPhoto* raw = photo.release();
    if (after) {
        raw->m_next = after->m_next;
        after->m_next = raw;
    } else {
        raw->m_next = m_photos;
        m_photos = raw;
    }
    return true;
}

// The photo belongs to the caller and does not enter the list, so it also survives Clear.
std::unique_ptr<CPhoto> CPhotosListBase::TakeDetachedPhoto(uint32_t key)
{
    const int64_t size = GetPhotoSize();
    if (size < 0) return nullptr;
    std::unique_ptr<CPhoto> photo(new (std::nothrow) CPhoto(key));
    if (!photo || !Fill(*photo, size_t(size))) return nullptr;
    return photo;
}

bool CPhotosListBase::RestorePhoto(CPhoto& photo)
{
    if (!photo.HasBuffer()) return false;
    photo.Rewind();
    for (CPhotogenic* p : m_participants) {
        // Stops at the first refusal; participants that came before it keep what they have
        // restored.
        if (!p->RestorePhoto(photo, m_context)) {
            photo.Rewind();
            return false;
        }
    }
    photo.Rewind();
    return true;
}

// Returns the key of the photo used. The 64-bit result keeps -1 apart from the key 0xFFFFFFFF.
int64_t CPhotosListBase::RestoreAtOrBefore(uint32_t key)
{
    CPhoto* photo = FindAtOrBefore(key);
    return photo && RestorePhoto(*photo) ? int64_t(photo->GetKey()) : -1;
}

int64_t CPhotosListBase::RestoreNth(int n)
{
    CPhoto* photo = Nth(n);
    return photo && RestorePhoto(*photo) ? int64_t(photo->GetKey()) : -1;
}

int64_t CPhotosListBase::RestoreKey(uint32_t key)
{
    CPhoto* photo = FindKey(key);
    return photo && RestorePhoto(*photo) ? int64_t(photo->GetKey()) : -1;
}

CPhoto* CPhotosListBase::FindAtOrBefore(uint32_t key) const
{
    CPhoto* found = nullptr;
    // Relies on the rising order and stops at the first larger key; null means that all keys are
    // larger.
    for (CPhoto* p = m_photos; p && p->m_key <= key; p = p->m_next) found = p;
    return found;
}

CPhoto* CPhotosListBase::FindKey(uint32_t key) const
{
    CPhoto* p = FindAtOrBefore(key);
    return p && p->m_key == key ? p : nullptr;
}

CPhoto* CPhotosListBase::Nth(int n) const
{
    if (n < 0) return nullptr;
    CPhoto* p = m_photos;
    for (; p && n > 0; --n) p = p->m_next;
    return p;
}

int64_t CPhotosListBase::GetNthKey(int n) const
{
    const CPhoto* p = Nth(n);
    return p ? int64_t(p->m_key) : -1;
}

int64_t CPhotosListBase::GetLastKey() const
{
    const CPhoto* last = nullptr;
    for (const CPhoto* p = m_photos; p; p = p->m_next) last = p;
    return last ? int64_t(last->m_key) : -1;
}

// The start at 0 counts as a photo, for reading can begin there as well. With photos at 100 and
// 200, key 130 gives 30, key 40 gives 40 and key 250 gives 50.
uint32_t CPhotosListBase::DistanceToNearest(uint32_t key) const
{
    if (!m_photos) return key;
    uint32_t before = 0;
    for (const CPhoto* p = m_photos; p; p = p->m_next) {
        if (p->m_key >= key) {
            if (key == p->m_key) return 0;
            const uint32_t below = key - before;
            const uint32_t above = p->m_key - key;
            return below < above ? below : above;
        }
        before = p->m_key;
    }
    return key - before;
}

int CPhotosListBase::GetPhotoCount() const
{
    int n = 0;
    for (const CPhoto* p = m_photos; p; p = p->m_next) ++n;
    return n;
}

// The photos and keys stay in the list but cannot be restored until TakePhoto fills the same key
// again.
void CPhotosListBase::FreeBuffers()
{
    for (CPhoto* p = m_photos; p; p = p->m_next) p->FreeBuffer();
}

void CPhotosListBase::Clear()
{
    while (m_photos) {
        // The link is read before the photo that holds it is deleted.
        CPhoto* next = m_photos->m_next;
        delete m_photos;
        m_photos = next;
    }
}

void CPhotosList::AddParticipant(CPhotogenic* participant)
{
    CPhotosListBase::AddParticipant(participant);
    // Photos taken earlier have no bytes for the new participant, so they no longer fit the list
    // and are dropped.
    Clear();
}

int CPhotosList::RemoveParticipant(CPhotogenic* participant)
{
    const int index = CPhotosListBase::RemoveParticipant(participant);
    // Photos still hold the removed participant's bytes. They are dropped even when the
    // participant was not in the list.
    Clear();
    return index;
}

// ---- object helpers -----------------------------------------------------------------

namespace {

enum class EObjectStep {
    Read,
    Skip,
    Export,
};

// Prefers the class's own destroy function from the record and uses plain delete when there is
// none.
void DestroyMade(CDMSerial*& object, const SRTClassRecord* record)
{
    if (record && record->destroy)
        record->destroy(&object);
    else
        delete object;
    object = nullptr;
}

// Given an object, requires its class number to match the stored one; given null, has the registry
// create one by that number. The chunk is used by the export step alone and must not be null
// there.
CDMSerial* ReadObjectStep(CDMSerial* object, CMStream& stream, EObjectStep step, CChunk* chunk)
{
    uint16_t number = 0;
    if (!ReadClassId(stream, number)) return nullptr;
    const SRTClassRecord* record = nullptr;
    bool made = false;
    if (object) {
        record = object->GetClassInfo();
        if (!record || uint16_t(record->classNumber) != number) return nullptr;
    } else {
        CRTClassList* registry = CRTClassList::GetInstance();
        // The record is looked up besides the object, since DestroyMade needs its destroy
        // function.
        record = registry ? registry->Find(number) : nullptr;
        object = registry ? registry->Create(number) : nullptr;
        if (!object) return nullptr;
        made = true;
    }
    bool ok = false;
    switch (step) {
    case EObjectStep::Read: ok = object->ReadFromStream(stream); break;
    case EObjectStep::Skip: ok = object->SkipInStream(stream); break;
    case EObjectStep::Export: ok = object->ExportToChunk(*chunk, stream); break;
    }
    if (!ok) {
        // Only an object made here is destroyed; one passed in stays with its caller.
        if (made) DestroyMade(object, record);
        return nullptr;
    }
    return object;
}

}  // namespace

CDMSerial* ReadObject(CDMSerial* object, CMStream& stream)
{
    return ReadObjectStep(object, stream, EObjectStep::Read, nullptr);
}

// An object made from the registry for the skip is returned as well, so the caller has to dispose
// of it.
CDMSerial* SkipObject(CDMSerial* object, CMStream& stream)
{
    return ReadObjectStep(object, stream, EObjectStep::Skip, nullptr);
}

CDMSerial* ReadObjectWith(CDMSerial* object, CMStream& stream, CChunk& chunk)
{
    return ReadObjectStep(object, stream, EObjectStep::Export, &chunk);
}

bool WriteObject(CDMSerial& object, CMStream& stream)
{
    const SRTClassRecord* record = object.GetClassInfo();
    // An object without a class record writes nothing, and that counts as success.
    if (!record) return true;
    return WriteClassId(stream, uint16_t(record->classNumber)) && object.WriteToStream(stream);
}

// For an object that already exists: checks its class number and lets it find its data in the
// stream again through Relocate.
bool ReadObjectInPlace(CDMSerial& object, CMStream& stream)
{
    uint16_t number = 0;
    if (!ReadClassId(stream, number)) return false;
    const SRTClassRecord* record = object.GetClassInfo();
    if (!record || uint16_t(record->classNumber) != number) return false;
    return object.Relocate(stream);
}

int ReadObjectFromResource(uint8_t, uint8_t, uint8_t, CDMSerial*) { return 0; }
