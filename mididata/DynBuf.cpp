/*
 * Writes a property stream into a memory buffer that grows on demand, and reads such a buffer back
 * as chains of events, even while its last record is cut short. The reader stays one record ahead:
 * ReadOne parses a record, RestartAt makes it the look-ahead, and GetEvents builds a chain from it
 * and what follows at delta 0 in the same class. The offset and running channel where the
 * look-ahead began are kept too, so that ReadState can read the same event again from what
 * WriteState stored.
 */
#include "mididata/DynBuf.h"

#include "mididata/PropertyStreamEvent.h"
#include "platform/BoundedReader.h"
#include "platform/Serializer.h"

#include <cstring>
#include <limits>
#include <new>

using namespace PropStream;

// ---- CEncDynBuf -------------------------------------------------------------------

bool CEncDynBuf::Open()
{
    if (IsOpen() || !m_buffer.Reserve(kMinimumCapacity)) return false;
    SetOutput(m_buffer.GetData(), m_buffer.GetCapacity());
    return CEncoderProp::Open();
}

bool CEncDynBuf::Close()
{
    // The size is taken after the base Close, so that anything closing writes is counted. The
    // length is set only while the output still starts at this buffer's block; otherwise the count
    // would describe other memory.
    const bool ok = CEncoderProp::Close();
    const size_t written = GetWrittenSize();
    if (m_start == m_buffer.GetData() && written <= m_buffer.GetCapacity())
        m_buffer.SetLength(uint32_t(written));
    return ok;
}

bool CEncDynBuf::Grow(size_t needed)
{
    if (m_start != m_buffer.GetData()) return false;  // the buffer changed hands
    const uint64_t written = GetWrittenSize();
    // Counting in 64 bits lets the doubling pass the 32-bit range without wrapping, and the check
    // below then refuses it. With capacity 256, 250 bytes written and 20 needed, the 6 free bytes
    // are too few and the capacity becomes 512.
    uint64_t capacity = m_buffer.GetCapacity() ? m_buffer.GetCapacity() : kMinimumCapacity;
    while (capacity - written < needed) capacity *= 2;
    if (capacity > std::numeric_limits<uint32_t>::max() || !m_buffer.Reserve(uint32_t(capacity)))
        return false;
    // Reserve may have moved the block, so the encoder has to be pointed at the present one before
    // it writes again.
    MoveOutput(m_buffer.GetData(), m_buffer.GetCapacity());
    return true;
}

// ---- CDecDynBuf -------------------------------------------------------------------

namespace {

CDMSerial* CreateDecDynBuf() { return new (std::nothrow) CDecDynBuf(); }

void DestroyDecDynBuf(CDMSerial** object)
{
    if (!object) return;
    delete *object;
    *object = nullptr;
}

const SRTClassRecord kDecDynBufRecord = {CDecDynBuf::kClassNumber, &CreateDecDynBuf,
                                         &DestroyDecDynBuf};

constexpr uint8_t kStateUnused = 0;

}  // namespace

const SRTClassRecord& DecDynBufClassRecord() { return kDecDynBufRecord; }

// Members are initialized in declaration order, so m_own has to be declared before m_buffer, which
// takes its pointer.
CDecDynBuf::CDecDynBuf() : m_own(new CCharBufferHeap()), m_buffer(m_own.get()) { Start(); }

CDecDynBuf::CDecDynBuf(CCharBuffer& buffer) : m_buffer(&buffer) { Start(); }

CDecDynBuf::~CDecDynBuf() { DropLookAhead(); }

const SRTClassRecord* CDecDynBuf::GetClassInfo() const { return &kDecDynBufRecord; }

int CDecDynBuf::GetEventClass() const { return m_look ? m_lookClass : -1; }

// The end flag alone is not enough: the record that ends the stream may still wait in the
// look-ahead to be delivered.
bool CDecDynBuf::IsAtEnd() const { return m_endFlag && !m_look; }

void CDecDynBuf::DropLookAhead()
{
    FreeEventChain(m_look);
    m_look = nullptr;
    m_lookClass = -1;
}

void CDecDynBuf::TakeLength()
{
    const uint32_t length = m_buffer->GetLength();
    // Limits the readable length to the block: length 300 in a capacity of 256 counts as 256, and
    // a buffer without a block counts as 0.
    m_seenLength = m_buffer->GetData()
                       ? (length <= m_buffer->GetCapacity() ? length : m_buffer->GetCapacity())
                       : 0;
}

int CDecDynBuf::ReadOne(SMidiEventNode*& node, uint32_t& delta)
{
    node = nullptr;
    if (m_endFlag) return kEnded;
    SMidiEventNode* made = AllocEventNode();
    if (!made) return kNoNode;
    // Both are overwritten even when the read below fails, so a caller that keeps an older
    // look-ahead must put them back.
    m_recordOffset = m_readOffset;
    m_recordChannel = m_running;
    // A record cut short: look at the buffer's length once more. Nothing can
    // add data while this thread reads, so a second look would see the same.
    for (int look = 0; look < 2; ++look) {
        // The buffer may have changed hands or data since its length was
        // taken: never read past the block it holds now.
        const uint32_t capacity = m_buffer->GetData() ? m_buffer->GetCapacity() : 0;
        CBoundedReader in(m_buffer->GetData(), m_seenLength <= capacity ? m_seenLength : capacity);
        (void)in.Seek(m_readOffset);  // a bad offset fails the reader: the read below sees it
        uint8_t channel = m_running;
        SPropRecord r;
        const EReadResult result = ReadRecord(in, channel, r);
        // m_readOffset and m_running have not moved yet, so the second look, like any later call,
        // starts at the beginning of the same record with the same channel.
        if (result == EReadResult::Incomplete) {
            TakeLength();
            continue;
        }
        const EPayload payload = KindInfo(r.kind).payload;
        if (result == EReadResult::Invalid || payload == EPayload::Skipped ||
            payload == EPayload::Reserved || payload == EPayload::End ||
            !EventFromRecord(r, made->event)) {
            FreeEventChain(made);
            return kNotReadable;
        }
        // The ending record is still delivered as an event; the next ReadOne answers kEnded.
        if (EndsStream(r)) m_endFlag = true;
        m_readOffset = uint32_t(in.Position());
        m_running = channel;
        node = made;
        // GetEvents answers deltas as signed values with -1 for the end, so a larger delta is cut
        // to the greatest positive one.
        delta = r.delta > uint32_t(std::numeric_limits<int32_t>::max())
                    ? uint32_t(std::numeric_limits<int32_t>::max())
                    : r.delta;
        return kRead;
    }
    FreeEventChain(made);
    return kIncomplete;
}

int CDecDynBuf::RestartAt(uint32_t offset, uint8_t channel)
{
    DropLookAhead();
    m_endFlag = false;
    m_readOffset = offset;
    m_running = channel & kSevenBits;
    SMidiEventNode* node = nullptr;
    uint32_t delta = 0;
    const int result = ReadOne(node, delta);
    if (result == kRead) {
        m_look = node;
        m_lookClass = ::GetEventClass(node->event);
        m_lookDelta = delta;
    } else {
        m_recordOffset = offset;
        m_recordChannel = m_running;
        // An incomplete record leaves the flag clear, so GetEvents can try the same offset again.
        // Any other failure, a missing node included, ends the stream.
        if (result != kIncomplete) m_endFlag = true;
    }
    return result;
}

int32_t CDecDynBuf::Start()
{
    TakeLength();
    return RestartAt(0, 0) == kRead ? int32_t(m_lookDelta) : -1;
}

int32_t CDecDynBuf::GetEvents(SMidiEventNode*& out)
{
    out = nullptr;
    if (!m_look) {
        // Nothing read ahead: the first record may have arrived since.
        if (m_endFlag) return -1;
        const uint32_t offset = m_readOffset;
        const uint8_t channel = m_running;
        const int result = RestartAt(offset, channel);
        if (result == kIncomplete) {
            // The hold flag keeps GetNextEvent from adding the -1 answered here to the absolute
            // time.
            m_hold = true;
            return -1;
        }
        if (result != kRead) return -1;
        // The reader's time has not seen this event's delta yet.
        m_absTime += m_lookDelta;
    }
    SMidiEventNode* head = m_look;
    SMidiEventNode* tail = head;
    SMidiEventNode* beforeTail = nullptr;
    const int cls = m_lookClass;
    // The reads below move the record position on, so the head's is kept in case the head must
    // become the look-ahead again.
    const uint32_t headOffset = m_recordOffset;
    const uint8_t headChannel = m_recordChannel;
    uint32_t tailOffset = headOffset;
    uint8_t tailChannel = headChannel;
    m_look = nullptr;
    m_lookClass = -1;
    for (;;) {
        SMidiEventNode* node = nullptr;
        uint32_t delta = 0;
        const int result = ReadOne(node, delta);
        if (result == kRead) {
            const int nodeClass = ::GetEventClass(node->event);
            if (delta == 0 && nodeClass == cls) {
                tail->SetNext(node);
                beforeTail = tail;
                tail = node;
                tailOffset = m_recordOffset;
                tailChannel = m_recordChannel;
                continue;
            }
            // A later time or another class closes the chain. At the same time but in another
            // class, the answer is 0 and the next chain follows without the time moving.
            m_look = node;
            m_lookClass = nodeClass;
            out = head;
            return int32_t(delta);
        }
        if (result == kIncomplete) {
            // The incomplete record may belong to this group: hold its last
            // event back until it is there.
            if (beforeTail) {
                // With three events read at one time and a fourth cut short, the first two go out
                // and the third becomes the look-ahead. The answer 0 keeps the time in place for
                // it.
                beforeTail->SetNext(nullptr);
                m_look = tail;
                m_lookClass = cls;
                m_recordOffset = tailOffset;
                m_recordChannel = tailChannel;
                out = head;
                return 0;
            }
            // A lone event goes back undelivered. m_readOffset already lies behind it, so the next
            // call resumes at the record that was cut short.
            m_look = head;
            m_lookClass = cls;
            m_recordOffset = headOffset;
            m_recordChannel = headChannel;
            m_hold = true;
            return -1;
        }
        // Anything else ends the stream: this group is the last one.
        m_endFlag = true;
        out = head;
        return -1;
    }
}

bool CDecDynBuf::ReadState(IDeserializer& in)
{
    const uint32_t absTime = m_absTime;
    const int32_t lastDelta = m_lastDelta;
    if (!CDecBase::ReadState(in)) return false;
    unsigned int offset = 0;
    unsigned char channel = 0;
    unsigned char ended = 0;
    unsigned char unused = 0;
    in.Read(offset);
    in.Read(channel);
    in.Read(ended);
    in.Read(unused);
    in.Read(unused);
    TakeLength();
    // A refused state (reading starts only inside the data) leaves the
    // time where it was, with the look-ahead.
    if (in.HasFailed() || (!ended && offset > m_seenLength)) {
        m_absTime = absTime;
        m_lastDelta = lastDelta;
        return false;
    }
    if (ended) {
        DropLookAhead();
        m_endFlag = true;
        return true;
    }
    // Read the record at the new position first: only a record read replaces
    // the look-ahead; anything else puts the reader back as it was.
    const uint32_t readOffset = m_readOffset;
    const uint8_t running = m_running;
    const uint32_t recordOffset = m_recordOffset;
    const uint8_t recordChannel = m_recordChannel;
    const bool endFlag = m_endFlag;
    // ReadOne refuses to read while the flag is set; it sets it again if the record at the new
    // position ends the stream.
    m_endFlag = false;
    m_readOffset = offset;
    m_running = channel & kSevenBits;
    SMidiEventNode* node = nullptr;
    uint32_t delta = 0;
    if (ReadOne(node, delta) != kRead) {
        m_readOffset = readOffset;
        m_running = running;
        m_recordOffset = recordOffset;
        m_recordChannel = recordChannel;
        m_endFlag = endFlag;
        m_absTime = absTime;
        m_lastDelta = lastDelta;
        return false;
    }
    DropLookAhead();
    m_look = node;
    m_lookClass = ::GetEventClass(node->event);
    m_lookDelta = delta;
    return true;
}

bool CDecDynBuf::WriteState(ISerializer& out)
{
    if (!CDecBase::WriteState(out)) return false;
    const bool ended = m_endFlag && !m_look;
    // m_readOffset already lies behind the look-ahead, so its own start is written: for a record
    // from 40 to 46, that is 40. The channel is the one in force before that record.
    out.Write(static_cast<unsigned int>(ended ? 0 : (m_look ? m_recordOffset : m_readOffset)));
    out.Write(static_cast<unsigned char>(ended ? 0 : (m_look ? m_recordChannel : m_running)));
    out.Write(static_cast<unsigned char>(ended ? 1 : 0));
    out.Write(static_cast<unsigned char>(kStateUnused));
    out.Write(static_cast<unsigned char>(kStateUnused));
    return out.HasFailed() == 0;
}

bool CDecDynBuf::ReadBinding(IDeserializer& in)
{
    unsigned int handle = 0;
    in.Read(handle);
    if (in.HasFailed()) return false;
    CCharBuffer* buffer = CCharBuffer::FromHandle(handle);
    if (!buffer) return false;  // a handle of no live buffer
    // A live buffer without a block leaves the present binding in place. A new binding changes
    // only the buffer and the seen length; read position and look-ahead stay until ReadState or
    // Start sets them.
    if (buffer->GetData()) {
        m_buffer = buffer;
        TakeLength();
    }
    return true;
}

bool CDecDynBuf::WriteBinding(ISerializer& out)
{
    if (!m_buffer->GetData()) return false;
    out.Write(static_cast<unsigned int>(m_buffer->GetHandle()));
    return out.HasFailed() == 0;
}
