/*
 * Turns property records into chains of events and back, holding one decoded event ahead so that
 * each group can be returned with the delta to the next. A position is always a byte offset with
 * the running channel in force before it: RestartAt reads the look-ahead from such a pair, ReadOne
 * moves on record by record, and photos and states store the pair. New data normally enter through
 * Attach, which restarts reading, while Relocate and WriteToStream only re-point the data, since
 * offsets survive a move. The re-encoders run other events through an encoder into a stream and
 * then attach the decoder to the result.
 */
#include "mididata/DecProp.h"

#include "mididata/Encoder.h"
#include "mididata/MStream.h"
#include "mididata/PropertyStreamEvent.h"
#include "mididata/TimedEvents.h"
#include "platform/BoundedReader.h"
#include "platform/Chunk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

using namespace PropStream;

namespace {

// Bytes a photo adds: record offset, running channel, three padding bytes.
constexpr int kPhotoBytes = 8;
// Header of the stored forms: length and end time.
constexpr uint32_t kStoredHeaderBytes = 8;

CDMSerial* CreateDecProp() { return new (std::nothrow) CDecProp(); }

// Clears the caller's pointer too, so a second call with it finds null and deletes nothing.
void DestroyDecProp(CDMSerial** object)
{
    if (!object) return;
    delete *object;
    *object = nullptr;
}

const SRTClassRecord kDecPropRecord = {CDecProp::kClassNumber, &CreateDecProp, &DestroyDecProp};

// Deltas leave the decoder as signed values in which -1 means the end, so a sum above 2147483647
// is capped there. Cast unchanged, 0x80000000 would come out negative.
int32_t ClampDelta(uint64_t delta)
{
    const uint64_t max = uint64_t(std::numeric_limits<int32_t>::max());
    return int32_t(delta > max ? max : delta);
}

// Offset of data inside the stream's block, when they lie there.
bool OffsetInStream(const CMStream& stream, const uint8_t* data, uint32_t& offset)
{
    const uint8_t* start = stream.GetStart();
    // A pointer equal to the end counts as inside, so empty data placed behind the last byte still
    // have an offset.
    if (!data || !start || data < start || data > stream.GetEnd()) return false;
    offset = uint32_t(data - start);
    return true;
}

}  // namespace

const SRTClassRecord& DecPropClassRecord() { return kDecPropRecord; }

CDecProp::CDecProp() = default;

CDecProp::CDecProp(const uint8_t* data, uint32_t length, uint32_t endTime)
{
    Attach(data, nullptr, length, endTime);
}

CDecProp::CDecProp(uint8_t* data, uint32_t length, uint32_t endTime)
{
    Attach(data, data, length, endTime);
}

CDecProp::~CDecProp() { DropLookAhead(); }

// Start drops any earlier look-ahead and reads the first event of the new data. When a constructor
// calls this, virtual calls reach the versions of CDecProp itself, so a subclass's
// OnReservedRecord is first asked on a later restart.
void CDecProp::Attach(const uint8_t* data, uint8_t* writable, uint32_t length, uint32_t endTime)
{
    m_data = data;
    m_writable = writable;
    // Null data get length 0 whatever the caller passed, so no read ever starts from a null
    // pointer.
    m_length = data ? length : 0;
    m_endTime = endTime;
    Start();
}

// The read offset already stands behind the dropped record, so a caller that wants to read on must
// set a new position first.
void CDecProp::DropLookAhead()
{
    FreeEventChain(m_look);
    m_look = nullptr;
    m_lookClass = -1;
    m_lookDelta = 0;
}

const SRTClassRecord* CDecProp::GetClassInfo() const { return &kDecPropRecord; }

// ---- reading ----------------------------------------------------------------------

bool CDecProp::ReadOne(SMidiEventNode*& node, uint32_t& delta)
{
    node = nullptr;
    if (m_endFlag) return false;
    // Both values are taken before the loop, so they name the first declined record when some are
    // skipped. A restart there runs through the same records and adds up the same delta.
    m_recordOffset = m_readOffset;
    m_recordChannel = m_running;
    // Deltas of declined reserved records carry over to the next event.
    uint64_t carried = 0;
    for (;;) {
        // Data that stop without an end marker end the stream here in the normal way.
        if (m_readOffset >= m_length) {
            m_endFlag = true;
            return false;
        }
        CBoundedReader in(m_data, m_length);
        (void)in.Seek(m_readOffset);  // a bad offset fails the reader: the read below sees it
        // ReadRecord changes this copy; m_running follows only once the whole record has been
        // read.
        uint8_t channel = m_running;
        SPropRecord r;
        if (ReadRecord(in, channel, r) != EReadResult::Record) {
            // Cut short or unreadable: the stream ends here.
            m_endFlag = true;
            return false;
        }
        m_readOffset = uint32_t(in.Position());
        m_running = channel;
        carried += r.delta;
        const EPayload payload = KindInfo(r.kind).payload;
        // An end record makes no event, and the delta gathered up to it is not handed out.
        if (payload == EPayload::End) {
            m_endFlag = true;
            return false;
        }
        SMidiEventNode* made = AllocEventNode();
        if (!made) {
            m_endFlag = true;
            return false;
        }
        bool ok;
        if (payload == EPayload::Reserved) {
            // A declined record leaves its delta in the sum: declined at delta 10 and followed by
            // an event at delta 5, it makes that event arrive with delta 15.
            if (OnReservedRecord(r, made->event) == 0) {
                FreeEventChain(made);
                continue;
            }
            ok = true;
        } else {
            ok = EventFromRecord(r, made->event);
        }
        if (!ok) {
            FreeEventChain(made);
            m_endFlag = true;
            return false;
        }
        // An event that closes the stream is still handed out; the flag only stops the next read.
        if (EndsStream(r)) m_endFlag = true;
        node = made;
        delta = uint32_t(ClampDelta(carried));
        return true;
    }
}

// Expects the start of a record and the running channel in force before it. True means the
// position was taken, not that an event was found there.
bool CDecProp::RestartAt(uint32_t offset, uint8_t channel)
{
    // The check comes before anything is dropped, so a refused offset leaves the look-ahead and
    // the position alone. An offset equal to the length passes, because that is how the end of the
    // stream is stored.
    if (offset > m_length) return false;
    DropLookAhead();
    m_readOffset = offset;
    m_running = channel & kSevenBits;
    m_endFlag = m_length == 0;
    SMidiEventNode* node = nullptr;
    uint32_t delta = 0;
    if (ReadOne(node, delta)) {
        m_look = node;
        m_lookDelta = delta;
        // The leading colons pick the free function, which the member of the same name would
        // otherwise hide.
        m_lookClass = ::GetEventClass(node->event);
    }
    return true;
}

uint32_t CDecProp::CurrentRecordOffset() const { return m_look ? m_recordOffset : m_length; }

// Returns the delta of the first event, or -1 when there is none. The cast cannot turn negative
// because ReadOne has capped the delta.
int32_t CDecProp::Start()
{
    (void)RestartAt(0, 0);  // offset 0 lies in any data, even none
    return m_look ? int32_t(m_lookDelta) : -1;
}

int CDecProp::GetEventClass() const { return m_look ? m_lookClass : -1; }

// The end flag can be set while the last event still waits in the look-ahead, so both are needed.
bool CDecProp::IsAtEnd() const { return !m_look && m_endFlag; }

int64_t CDecProp::GetEndTime() const
{
    return m_endTime == kUnknownEndTime ? -1 : int64_t(m_endTime);
}

// The chain passes to the caller. A result of -1 says that nothing follows, and out may still hold
// the last group. Two channel events, a meta event at the same time and a channel event 10 ticks
// later come out in three calls returning 0, 10 and -1.
int32_t CDecProp::GetEvents(SMidiEventNode*& out)
{
    out = m_look;
    if (!m_look) return -1;
    SMidiEventNode* tail = m_look;
    const int cls = m_lookClass;
    m_look = nullptr;
    m_lookClass = -1;
    for (;;) {
        SMidiEventNode* node = nullptr;
        uint32_t delta = 0;
        if (!ReadOne(node, delta)) return -1;
        const int nodeClass = ::GetEventClass(node->event);
        // Only an event at the same time and of the same class joins the chain; any other becomes
        // the look-ahead, and its delta is the result.
        if (delta == 0 && nodeClass == cls) {
            tail->SetNext(node);
            tail = node;
            continue;
        }
        m_look = node;
        m_lookDelta = delta;
        m_lookClass = nodeClass;
        return int32_t(delta);
    }
}

// Calls GetEvents directly, so unlike GetNextEvent it does not move m_absTime or m_lastDelta.
int32_t CDecProp::GetEventsFiltered(SMidiEventNode*& out)
{
    auto accept = [this](const SMidiEvent& e) {
        switch (::GetEventClass(e)) {
        case kClassChannel: return AcceptChannelEvent(e);
        case kClassMeta: return AcceptMetaEvent(e);
        case kClassSysEx: return AcceptSysExEvent(e);
        default: return true;
        }
    };
    if (m_look && !accept(m_look->event)) {
        // The group keeps its time through a null event.
        MakeNullEvent(m_look->event);
        // The class must follow the replaced event, since GetEvents groups by it. The rest of a
        // rejected channel group therefore no longer matches and starts the next group with delta
        // 0.
        m_lookClass = kClassMeta;
    }
    const int32_t delta = GetEvents(out);
    if (!out) return delta;
    // The first event was accepted or replaced above, so the loop starts at the second and the
    // chain never becomes empty.
    SMidiEventNode* kept = out;
    while (SMidiEventNode* next = kept->GetNext()) {
        if (accept(next->event)) {
            kept = next;
            continue;
        }
        kept->SetNext(next->GetNext());
        // Cut the event loose first, or freeing it would take the rest of the chain along.
        next->SetNext(nullptr);
        FreeEventChain(next);
    }
    return delta;
}

// Stops with the first group at or after the time still to be read. With groups at 0, 10 and 30,
// Seek(10) drops only the one at 0.
void CDecProp::Seek(uint32_t time)
{
    Begin();
    // The sum is the time of the waiting group; in 64 bits it cannot wrap past a late time.
    while (m_lastDelta >= 0 && uint64_t(m_absTime) + uint64_t(m_lastDelta) < time) {
        SMidiEventNode* chain = nullptr;
        GetNextEvent(chain);
        if (!chain) break;
        FreeEventChain(chain);
    }
}

// Walks the raw records from the start and leaves the reading position alone. With deltas 0, 10
// and 20, time 15 finds the third record (at 30) and sets timeBefore to 10. On null, timeBefore is
// not written.
const uint8_t* CDecProp::FindRecord(uint32_t time, uint32_t& timeBefore) const
{
    CBoundedReader in(m_data, m_length);
    uint8_t channel = 0;
    uint64_t t = 0;
    while (!in.AtEnd()) {
        const size_t start = in.Position();
        SPropRecord r;
        if (ReadRecord(in, channel, r) != EReadResult::Record) return nullptr;
        const uint64_t recordTime = t + r.delta;
        if (recordTime >= time) {
            timeBefore = uint32_t(t > 0xFFFFFFFFu ? 0xFFFFFFFFu : t);
            return m_data + start;
        }
        t = recordTime;
        // Tested after the time, so a record that ends the stream can itself be the result.
        if (EndsStream(r)) return nullptr;
    }
    return nullptr;
}

// ---- photos and states ----------------------------------------------------------------

int CDecProp::GetPhotoSize(uint32_t context)
{
    // Must match what TakePhoto puts, 4 base bytes and 8 more, because the photo list sizes its
    // buffer from this sum and Put refuses any excess.
    return CDecBase::GetPhotoSize(context) + kPhotoBytes;
}

bool CDecProp::TakePhoto(CPhoto& photo, uint32_t context)
{
    if (!CDecBase::TakePhoto(photo, context)) return false;
    uint8_t bytes[kPhotoBytes] = {};
    const uint32_t offset = CurrentRecordOffset();
    std::memcpy(bytes, &offset, sizeof offset);
    // Byte 4 holds the channel before the look-ahead's record, not the one after it; the last
    // three bytes stay zero.
    bytes[4] = m_look ? m_recordChannel : 0;
    return photo.Put(bytes, sizeof bytes);
}

bool CDecProp::RestorePhoto(CPhoto& photo, uint32_t context)
{
    // A refused photo leaves the time where it was, with the look-ahead.
    const uint32_t absTime = m_absTime;
    const int32_t lastDelta = m_lastDelta;
    if (!CDecBase::RestorePhoto(photo, context)) return false;
    uint8_t bytes[kPhotoBytes] = {};
    bool restarted = photo.Get(bytes, sizeof bytes);
    if (restarted) {
        uint32_t offset = 0;
        std::memcpy(&offset, bytes, sizeof offset);
        restarted = RestartAt(offset, bytes[4]);
    }
    if (!restarted) {
        m_absTime = absTime;
        m_lastDelta = lastDelta;
        return false;
    }
    m_hold = false;
    // The photo stores no delta. Reading the record again has just produced it, skipped reserved
    // records included.
    m_lastDelta = m_look ? int32_t(m_lookDelta) : -1;
    return true;
}

// Reads in the order WriteState writes: time, delta, record offset, channel. Unlike a photo, a
// state carries its delta, so the value read by the base class stays.
bool CDecProp::ReadState(IDeserializer& in)
{
    // A refused state leaves the time where it was, with the look-ahead.
    const uint32_t absTime = m_absTime;
    const int32_t lastDelta = m_lastDelta;
    if (!CDecBase::ReadState(in)) return false;
    unsigned int offset = 0;
    unsigned char channel = 0;
    in.Read(offset);
    in.Read(channel);
    // An offset outside the data is refused: reading starts only inside it.
    if (!in.HasFailed() && RestartAt(offset, channel)) return true;
    m_absTime = absTime;
    m_lastDelta = lastDelta;
    return false;
}

bool CDecProp::WriteState(ISerializer& out)
{
    if (!CDecBase::WriteState(out)) return false;
    out.Write(static_cast<unsigned int>(CurrentRecordOffset()));
    out.Write(static_cast<unsigned char>(m_look ? m_recordChannel : 0));
    return out.HasFailed() == 0;
}

// Saves do not nest: a second call replaces the first. The photo is needed because the base class
// keeps only the time and delta, not the place in the data.
void CDecProp::SaveCursor()
{
    CDecBase::SaveCursor();
    m_cursorList.reset(new (std::nothrow) CPhotosList());
    if (!m_cursorList) return;
    m_cursorList->AddParticipant(this);
    m_cursorPhoto = m_cursorList->TakeDetachedPhoto(m_absTime);
}

void CDecProp::RestoreCursor()
{
    // RestoreCursor has no result to carry a failure.
    if (m_cursorList && m_cursorPhoto) (void)m_cursorList->RestorePhoto(*m_cursorPhoto);
    // Comes after the photo, whose restoring sets the time and delta anew; the saved values have
    // the last word.
    CDecBase::RestoreCursor();
    m_cursorPhoto.reset();
    m_cursorList.reset();
}

bool CDecProp::CopyFrom(const CDecProp& other)
{
    // Without this test a self-copy would free the very look-ahead it is about to clone.
    if (&other == this) return true;
    DropLookAhead();
    SMidiEventNode* look = nullptr;
    if (other.m_look) {
        // Each decoder frees its own look-ahead, so the event is cloned. The data are only pointed
        // to and must outlive both decoders.
        look = CloneEventList(other.m_look);
        if (!look) return false;
    }
    m_savedLastDelta = other.m_savedLastDelta;
    m_savedAbsTime = other.m_savedAbsTime;
    m_lastDelta = other.m_lastDelta;
    m_absTime = other.m_absTime;
    m_hold = other.m_hold;
    m_readOffset = other.m_readOffset;
    m_length = other.m_length;
    m_endTime = other.m_endTime;
    m_data = other.m_data;
    m_writable = other.m_writable;
    m_running = other.m_running;
    m_endFlag = other.m_endFlag;
    m_look = look;
    m_lookClass = other.m_lookClass;
    m_lookDelta = other.m_lookDelta;
    m_recordOffset = other.m_recordOffset;
    m_recordChannel = other.m_recordChannel;
    return true;
}

// ---- serial form ----------------------------------------------------------------------

bool CDecProp::SkipInStream(CMStream& stream)
{
    unsigned int length = 0;
    stream.Read(length);
    if (stream.HasFailed()) return false;
    if (stream.Skip(4) != 4 || stream.Skip(length) != length) return false;
    return stream.HasFailed() == 0;
}

bool CDecProp::SkipChecked(CMStream& stream)
{
    return CDMSerial::SkipChecked(stream) && SkipInStream(stream);
}

// The two stored forms order their header differently: the chunk has the end time first, the
// stream the length. The base class has already put the class number into the stream.
int CDecProp::ImportFromChunk(CChunk& chunk, CMStream& stream)
{
    const int base = CDMSerial::ImportFromChunk(chunk, stream);
    if (base != 0) return base;
    if (chunk.HasFailed() || chunk.GetRemaining() < kStoredHeaderBytes) return 3;
    unsigned int endTime = 0;
    unsigned int length = 0;
    chunk.Read(endTime);
    chunk.Read(length);
    if (chunk.HasFailed()) return 3;
    // The length comes from the chunk: it must lie within what the chunk holds.
    if (uint64_t(length) > uint64_t(chunk.GetRemaining())) return 3;
    // Added in 64 bits, since a length of 0xFFFFFFFC plus 8 would wrap to 4 in 32 bits and reserve
    // far too little.
    const uint64_t needed = uint64_t(length) + kStoredHeaderBytes;
    if (needed > std::numeric_limits<uint32_t>::max() || !stream.Reserve(uint32_t(needed)))
        return 2;
    stream.Write(length);
    stream.Write(endTime);
    if (stream.HasFailed()) return 4;
    if (length) {
        uint8_t* dest = stream.Reserve(length);
        if (!dest) return 2;
        if (ReadBuffer(chunk, dest, length) != length) return 3;
        // The bytes went straight into the block, which does not move the stream's position.
        stream.SetOffset(stream.GetOffset() + length);
    }
    return stream.HasFailed() ? 4 : 0;
}

// Expects the class number to have been read already. Nothing is copied, so the stream's block
// must outlive the decoder's use of it, and a move of the block calls for Relocate.
bool CDecProp::ReadFromStream(CMStream& stream)
{
    unsigned int length = 0;
    unsigned int endTime = 0;
    stream.Read(length);
    stream.Read(endTime);
    if (stream.HasFailed()) return false;
    // The data stay in the stream's block; they must all be there.
    uint8_t* data = length ? stream.Peek(length) : stream.GetPosition();
    if (length && !data) return false;
    stream.SetOffset(stream.GetOffset() + length);
    DropLookAhead();
    // Data in a read-only stream are read, never written in place.
    Attach(data, stream.IsReadOnly() ? nullptr : data, length, endTime);
    return true;
}

// Leaves the decoder reading from the copy in the stream. The reading position is an offset and
// stays valid.
bool CDecProp::WriteToStream(CMStream& stream)
{
    uint32_t sourceOffset = 0;
    const bool inStream = OffsetInStream(stream, m_data, sourceOffset);
    stream.Write(static_cast<unsigned int>(m_length));
    stream.Write(static_cast<unsigned int>(m_endTime));
    if (stream.HasFailed()) return false;
    if (m_length == 0) {
        Start();
        return true;
    }
    uint8_t* dest = stream.Reserve(m_length);
    if (!dest) return false;
    // Reserve may have moved the block: find data that lay in it anew.
    const uint8_t* source = inStream ? stream.GetStart() + sourceOffset : m_data;
    // Source and target may overlap when both lie in the same block, hence memmove.
    if (source != dest) std::memmove(dest, source, m_length);
    m_data = dest;
    m_writable = dest;
    stream.SetOffset(stream.GetOffset() + m_length);
    return stream.HasFailed() == 0;
}

// Only the pointers change; position, look-ahead and length stay as they are.
bool CDecProp::Relocate(CMStream& stream)
{
    if (stream.Skip(kStoredHeaderBytes) != kStoredHeaderBytes) return false;
    uint8_t* data = m_length ? stream.Peek(m_length) : stream.GetPosition();
    if (m_length && !data) return false;
    m_data = data;
    m_writable = stream.IsReadOnly() ? nullptr : data;
    stream.SetOffset(stream.GetOffset() + m_length);
    return stream.HasFailed() == 0;
}

// Copies a stored decoder from stream to chunk, swapping the two header fields; this object's own
// data take no part.
bool CDecProp::ExportToChunk(CChunk& chunk, CMStream& stream)
{
    unsigned int length = 0;
    unsigned int endTime = 0;
    stream.Read(length);
    stream.Read(endTime);
    if (stream.HasFailed()) return false;
    const uint8_t* data = length ? stream.Peek(length) : nullptr;
    if (length && !data) return false;
    chunk.Write(endTime);
    chunk.Write(length);
    if (length && WriteBuffer(chunk, data, length) != length) return false;
    stream.SetOffset(stream.GetOffset() + length);
    return chunk.HasFailed() == 0 && stream.HasFailed() == 0;
}

// ---- re-encoding ----------------------------------------------------------------------

int CDecProp::CopyEvents(int32_t startDelta, CDecBase& source, CEncoderBase& encoder)
{
    int32_t delta = startDelta;
    while (!source.IsAtEnd()) {
        SMidiEventNode* chain = nullptr;
        const int32_t next = source.GetNextEvent(chain);
        // The source gave no chain though it had not reported its end, so this stops rather than
        // loop forever.
        if (!chain) return kCopyNoList;
        const bool ok = encoder.PutEvents(delta < 0 ? 0 : uint32_t(delta), chain);
        FreeEventChain(chain);
        if (!ok) return kCopyRefused;
        delta = next;
    }
    return kCopyEnded;
}

namespace {

// Where new records go: at the data when they lie in the stream, else at
// the stream's position.
uint32_t InsertionPoint(const CMStream& stream, const uint8_t* data, bool& atData)
{
    uint32_t offset = 0;
    // Data that start behind the stream's position do not count, because only bytes before the
    // position are moved up and kept.
    atData = OffsetInStream(stream, data, offset) && offset <= stream.GetOffset();
    return atData ? offset : stream.GetOffset();
}

// Inserts count bytes at offset at, moving the bytes between it and the
// stream's position up behind them; the position ends after them. False,
// with the stream as it was, when the block cannot grow.
bool InsertIntoStream(CMStream& stream, uint32_t at, const uint8_t* bytes, uint32_t count)
{
    if (count == 0) return true;
    const uint32_t position = stream.GetOffset();
    if (at > position) at = position;
    if (uint64_t(position) + count > std::numeric_limits<uint32_t>::max() || !stream.Reserve(count))
        return false;
    // Fetched after Reserve, which may have moved the block.
    uint8_t* start = stream.GetStart();
    std::memmove(start + at + count, start + at, position - at);
    std::memcpy(start + at, bytes, count);
    stream.SetOffset(position + count);
    return true;
}

}  // namespace

bool CDecProp::BuildFrom(CDecBase& source, CMStream& stream, bool notePairing,
                         std::unique_ptr<IEncoderFilterConverter> converter)
{
    bool atData = false;
    const uint32_t insertion = InsertionPoint(stream, m_data, atData);
    // Old data bytes up to the stream's position stay behind the new records and are counted into
    // the new length.
    const uint32_t kept = atData ? std::min(m_length, stream.GetOffset() - insertion) : 0;
    DropLookAhead();

    // The source may read from this very stream's block, which growing would
    // move under it: encode into a block of our own, then insert the records.
    int result;
    bool closed;
    uint32_t written;
    uint32_t endTime;
    CDMStream records(kBuildGrowthMargin);
    {
        // The encoder lives only in this inner scope, so it is gone before the block it writes to
        // is freed.
        CEncResource encoder(records, kBuildGrowthMargin, 0);
        encoder.SetNotePairing(notePairing);
        encoder.SetFilterConverter(std::move(converter));
        if (!encoder.Open()) {
            std::free(records.GetOwnedBlock());
            return false;
        }
        const int32_t first = source.Begin();
        result = CopyEvents(first, source, encoder);
        // Runs after a failed copy as well; the size and end time are taken only once it is done.
        closed = encoder.Close();
        written = encoder.GetInsertedSize();
        endTime = encoder.GetEndTime();
    }
    const bool inserted = result == kCopyEnded && closed &&
                          InsertIntoStream(stream, insertion, records.GetStart(), written);
    // The block is released by hand on each way out, after its records have been copied.
    std::free(records.GetOwnedBlock());
    uint8_t* data = stream.GetStart() ? stream.GetStart() + insertion : nullptr;
    if (inserted) {
        Attach(data, data, written + kept, endTime);
        return true;
    }
    // A failure leaves the decoder empty at the insertion point. Only a source that stopped
    // without a chain lets the earlier end time stand.
    Attach(data, data, 0, result == kCopyNoList ? m_endTime : 0);
    return false;
}

// Writes straight into the stream and sets just the length and end time. The block may have moved,
// so the caller has to attach the data again.
bool CDecProp::EncodeInto(CMStream& stream, uint32_t insertion, uint32_t margin,
                          const STimedEvents* lists)
{
    bool ok;
    uint32_t written;
    uint32_t endTime;
    {
        CEncResource encoder(stream, margin, insertion);
        ok = encoder.Open();
        for (const STimedEvents* list = lists; list && ok; list = list->GetNext())
            ok = encoder.PutEvents(list->time, list->GetChain());
        // Close stands first so that it also runs after a refused list.
        ok = encoder.Close() && ok;
        written = encoder.GetInsertedSize();
        endTime = encoder.GetEndTime();
    }
    if (!ok) {
        m_length = 0;
        Start();
        return false;
    }
    m_endTime = endTime;
    m_length = written;
    return true;
}

bool CDecProp::EncodeTimedEvents(const STimedEvents* lists, CMStream& stream)
{
    bool atData = false;
    const uint32_t insertion = InsertionPoint(stream, m_data, atData);
    const uint32_t kept = atData ? std::min(m_length, stream.GetOffset() - insertion) : 0;
    DropLookAhead();
    const bool ok = EncodeInto(stream, insertion, kTimedGrowthMargin, lists);
    uint8_t* data = stream.GetStart() ? stream.GetStart() + insertion : nullptr;
    // On success m_length is already the size just written, to which the kept old bytes are added.
    Attach(data, data, ok ? m_length + kept : 0, m_endTime);
    return ok;
}

// The present length is the room available. If 40 of 100 bytes are used, the next call has only
// 40. A failure leaves length 0, after which further calls are refused.
bool CDecProp::EncodeTimedEventsInPlace(const STimedEvents* lists)
{
    if (!m_writable || m_length == 0) return false;
    DropLookAhead();
    CBufStream stream;
    stream.Attach(true, m_writable, m_length);
    const bool ok = EncodeInto(stream, 0, 0, lists);
    Attach(m_writable, m_writable, m_length, m_endTime);
    return ok;
}
