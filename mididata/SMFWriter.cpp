/*
 * Turns MIDI events with absolute times into the bytes of a Standard MIDI File, in memory as type
 * 0 or into the caller's stream as type 1. The write methods put a delta and a message through the
 * Put helpers, which record short writes in a flag that lasts until the next Open. A note with a
 * duration goes out as a note on, and its note off waits in a queue that PrepareTime empties as
 * time advances. Track lengths go out as zero and are filled in by seeking back. Events belong
 * between Open and Close, and in type 1 also between BeginTrack and EndTrack.
 */
#include "mididata/SMFWriter.h"

#include "mididata/ChordNames.h"
#include "mididata/PropertyStreamEvent.h"
#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kStatusNoteOff = 0x80;
constexpr uint8_t kStatusNoteOn = 0x90;
constexpr uint8_t kStatusControl = 0xB0;
constexpr uint8_t kStatusProgram = 0xC0;
constexpr uint8_t kStatusChannelPressure = 0xD0;
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEscape = 0xF7;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaSequencer = 0x7F;
// The maker's MIDI identifier and its internal-event marker.
constexpr uint8_t kMakerId = 0x7D;
constexpr uint8_t kMakerInternal = 0x60;
// Old-style sound on/off: F0 09 7D 3F 78 01 (0 off | 1 on) ch key vel F7.
constexpr uint8_t kSoundDevice = 0x3F;
constexpr uint8_t kSoundModel = 0x78;
constexpr uint8_t kSoundCommand = 0x01;
constexpr uint8_t kSoundBodyLength = 9;
constexpr uint32_t kDurationMask = 0x00FFFFFF;
constexpr int kChordTextCapacity = 64;
const uint8_t kTrackTag[4] = {'M', 'T', 'r', 'k'};

// An event word holds the kind in its low byte, followed upward by the channel, the first data
// byte and the second. For example 0x643C0901 is kind 1 on channel 9 with key 0x3C and velocity
// 0x64, which WriteChannel writes as 99 3C 64. The 0x7F masks matter because a data byte with its
// top bit set would read as a status byte.
uint8_t Channel(uint32_t word) { return uint8_t((word >> 8) & 0x0F); }
uint8_t Data1(uint32_t word) { return uint8_t((word >> 16) & 0x7F); }
uint8_t Data2(uint32_t word) { return uint8_t((word >> 24) & 0x7F); }

}  // namespace

// ---- CEncoderSMFBase ----------------------------------------------------------------

CEncoderSMFBase::CEncoderSMFBase(COut* output, uint16_t format)
    : m_output(output), m_noteOffs(16, 8)
{
    const uint8_t header[kSMFHeaderSize] = {'M',
                                            'T',
                                            'h',
                                            'd',
                                            0,
                                            0,
                                            0,
                                            6,
                                            uint8_t(format >> 8),
                                            uint8_t(format),
                                            0,
                                            1,
                                            uint8_t(kSMFDivision >> 8),
                                            uint8_t(kSMFDivision & 0xFF)};
    std::memcpy(m_header, header, sizeof m_header);
}

CEncoderSMFBase::~CEncoderSMFBase() = default;

// A short write sets m_failed, and a missing output or the stream's own error counts as failure
// too. Callers can therefore write several pieces in a row and ask once at the end.
bool CEncoderSMFBase::HasFailed() const
{
    return m_failed || !m_output || m_output->GetError() != 0;
}

void CEncoderSMFBase::Put(const void* bytes, uint32_t count)
{
    if (!m_output) {
        m_failed = true;
        return;
    }
    m_output->Write(bytes, count);
    if (m_output->GetLastCount() != count) m_failed = true;
}

// The groups are filled in from the back of the buffer, since the low seven bits must come last.
// 384 (0x180) leaves 0x00 in the last place and 0x83 before it, so 83 00 is written; 0 still gives
// one byte. Five groups are enough for a 32-bit value.
void CEncoderSMFBase::PutVarLen(uint32_t value)
{
    uint8_t bytes[5];
    int n = 0;
    bytes[4] = uint8_t(value & 0x7F);
    n = 1;
    for (value >>= 7; value != 0 && n < 5; value >>= 7) {
        bytes[4 - n] = uint8_t(0x80 | (value & 0x7F));
        ++n;
    }
    Put(bytes + 5 - n, uint32_t(n));
}

void CEncoderSMFBase::PutBE32(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                              uint8_t(value)};
    Put(bytes, 4);
}

// Leaves the stream just behind the 14 header bytes, not where it stood before. A caller in the
// middle of a file has to seek back itself.
bool CEncoderSMFBase::WriteHeader()
{
    if (!m_output) return false;
    m_output->Seek(0, SEEK_FROM_START);
    Put(m_header, kSMFHeaderSize);
    return !HasFailed();
}

// Leftovers of an earlier file are cleared before the header goes out: old note offs would
// otherwise turn up in the new file. m_failed is reset ahead of WriteHeader so that a failing
// header write is still reported.
bool CEncoderSMFBase::Open()
{
    if (!CEncoderBase::Open()) return false;
    DropNoteOffs();
    m_lastStatus = 0;
    m_failed = false;
    return WriteHeader();
}

void CEncoderSMFBase::DropNoteOffs()
{
    while (!m_noteOffs.IsEmpty()) m_noteOffs.Pop();
}

bool CEncoderSMFBase::Close()
{
    const bool ok = CEncoderBase::Close();
    return ok && !HasFailed();
}

bool CEncoderSMFBase::SetTrackCount(uint16_t count)
{
    m_header[10] = uint8_t(count >> 8);
    m_header[11] = uint8_t(count);
    return WriteHeader();
}

// The top of the queue is the earliest note off, so finding the latest one takes a look at the
// whole queue.
uint32_t CEncoderSMFBase::GetEndTime() const
{
    uint32_t end = CEncoderBase::GetEndTime();
    for (int i = 0; i < m_noteOffs.GetCount(); ++i) end = std::max(end, m_noteOffs.GetEntry(i).key);
    return end;
}

// Writes the note offs due up to and including time, earliest first and at their own times. With
// an off waiting at 384 and the same key struck again at 384, calling this before the new note
// puts the off ahead of the on, so it does not cut the new note short. The node is freed here
// whether or not the write succeeded.
bool CEncoderSMFBase::PrepareTime(uint32_t time)
{
    while (!m_noteOffs.IsEmpty() && m_noteOffs.TopKey() <= time) {
        const uint32_t at = m_noteOffs.TopKey();
        const uint32_t word = m_noteOffs.Pop();
        SMidiEventNode* node = AllocEventNode();
        if (!node) return false;
        node->event.eventWord = word;
        const bool ok = WriteEvents(at, node);
        FreeEventChain(node);
        if (!ok) return false;
    }
    return true;
}

bool CEncoderSMFBase::WriteDelta(uint32_t delta)
{
    PutVarLen(std::min(delta, kSMFMaxDelta));
    return !HasFailed();
}

bool CEncoderSMFBase::WriteTimeChecked(uint32_t time)
{
    // A clamped delta would shift every later event: refuse it instead.
    if (time - m_lastWritten > kSMFMaxDelta) return false;
    return WriteTimeTo(time);
}

// The status is worked out before anything is written, so a kind that is no channel message fails
// without leaving a stray delta in the file.
bool CEncoderSMFBase::WriteChannel(uint32_t time, uint32_t word)
{
    const uint8_t kind = uint8_t(word & kEventKindMask);
    const uint8_t ch = Channel(word);
    uint8_t status = 0;
    uint8_t data[2] = {Data1(word), Data2(word)};
    uint32_t count = 2;
    switch (kind) {
    case kEventNoteOff:
        // Sharing the note-on status lets running status leave it out between notes: after 90 3C
        // 64 the off needs just its delta and 3C 00.
        if (m_noteOffMode == 1) {
            status = kStatusNoteOn | ch;
            data[1] = 0;
        } else {
            status = kStatusNoteOff | ch;
        }
        break;
    case kEventNoteOn:
    case kEventPolyPressure:
    // These kinds lie eight below their status nibble: note on, kind 1, gives 0x90 and pitch bend,
    // kind 6, gives 0xE0.
    case kEventPitchBend: status = uint8_t((kind + 8) << 4) | ch; break;
    case kEventControlChange:
    case kEventChannelMode: status = kStatusControl | ch; break;
    case kEventProgramChange:
    case kEventChannelPressure:
        status =
            uint8_t(kind == kEventProgramChange ? kStatusProgram : kStatusChannelPressure) | ch;
        // These messages have a single data byte; a second one would be read as the start of the
        // next delta.
        count = 1;
        break;
    default: return false;
    }
    if (!WriteTimeChecked(time)) return false;
    if (!(m_runningStatus && status == m_lastStatus)) {
        PutByte(status);
        m_lastStatus = status;
    }
    Put(data, count);
    return !HasFailed();
}

// The length byte of 9 counts from the maker's identifier through the closing F7, so it has to
// change with the layout of the array.
bool CEncoderSMFBase::WriteSoundSysEx(uint32_t time, uint32_t word)
{
    if (!WriteTimeChecked(time)) return false;
    const uint8_t kind = uint8_t(word & kEventKindMask);
    // clang-format off
    const uint8_t bytes[] = {kSysExStart,   kSoundBodyLength,
                             kMakerId,      kSoundDevice,
                             kSoundModel,   kSoundCommand,
                             // clang-format on
                             uint8_t(kind == kEventSoundOn ? 1 : 0), Channel(word), Data1(word),
                             Data2(word), kSysExEscape};
    Put(bytes, sizeof bytes);
    // A SysEx event ends running status, so the next channel message has to carry its status byte
    // again.
    m_lastStatus = 0;
    return !HasFailed();
}

// dataWord holds the duration in its low 24 bits and the release velocity above them. A note at
// 1000 with duration 96 is written as an on at 1000, and its off is queued for 1096.
bool CEncoderSMFBase::WriteEvent(uint32_t time, const SMidiEvent& event)
{
    const uint32_t word = event.eventWord;
    const uint8_t kind = event.GetKind();
    const uint8_t release = uint8_t((event.dataWord >> 24) & 0x7F);
    const uint32_t duration = event.dataWord & kDurationMask;
    switch (kind) {
    case kEventNoteWithDuration:
    case kEventSoundWithDuration: {
        // The end time must fit the 32-bit time line: a wrapped end would
        // queue the note off before its note on.
        if (uint64_t(time) + duration > 0xFFFFFFFFu) return false;
        const bool note = kind == kEventNoteWithDuration;
        // Keeps the channel and key so that the off matches its on; kind and velocity are put in
        // separately.
        const uint32_t keys = word & 0x00FFFF00u;
        const uint32_t on =
            (note ? kEventNoteOn : kEventSoundOn) | keys | uint32_t(event.GetData2()) << 24;
        const uint32_t off =
            (note ? kEventNoteOff : kEventSoundOff) | keys | uint32_t(release) << 24;
        const bool ok = note ? WriteChannel(time, on) : WriteSoundSysEx(time, on);
        if (!ok) return false;
        // With no duration the off follows its on directly and does not pass through the queue.
        if (duration == 0) return note ? WriteChannel(time, off) : WriteSoundSysEx(time, off);
        return m_noteOffs.Push(time + duration, off);
    }
    case kEventSoundOff:
    case kEventSoundOn: return WriteSoundSysEx(time, word);
    default:
        if (kind <= kEventPitchBend || kind == kEventChannelMode) return WriteChannel(time, word);
        // A kind without a file form: only its delta is written.
        (void)WriteTimeChecked(time);
        return false;
    }
}

bool CEncoderSMFBase::WriteMetaEvent(uint32_t time, const SMidiEvent& event)
{
    if (!WriteTimeChecked(time)) return false;
    m_lastStatus = 0;
    const SEventData data = GetEventData(event);
    const uint8_t type = event.GetMetaType();
    // The length is tested first because the data may be empty; an internal event without data
    // takes the next branch and is written with the two maker bytes alone.
    if (type == kMetaInternal && data.length >= 1 && data.bytes[0] == kInternalChord) {
        char text[kChordTextCapacity];
        const int n = FormatChordName(GetMetaChord(event), text, sizeof text);
        PutByte(kMetaStatus);
        PutByte(kMetaText);
        PutVarLen(uint32_t(n));
        Put(text, uint32_t(n));
    } else if (type == kMetaInternal) {
        const uint8_t head[] = {kMetaStatus, kMetaSequencer};
        Put(head, 2);
        // The length includes the two maker bytes in front of the data: five data bytes give FF 7F
        // 07 7D 60 and then the five.
        PutVarLen(uint32_t(data.length) + 2);
        const uint8_t maker[] = {kMakerId, kMakerInternal};
        Put(maker, 2);
        Put(data.bytes, uint32_t(data.length));
    } else {
        const uint8_t head[] = {kMetaStatus, type};
        Put(head, 2);
        PutVarLen(uint32_t(data.length));
        Put(data.bytes, uint32_t(data.length));
    }
    return !HasFailed();
}

bool CEncoderSMFBase::WriteSysEx(uint32_t time, const SMidiEvent& event)
{
    if (!WriteTimeChecked(time)) return false;
    m_lastStatus = 0;
    const SEventData data = GetEventData(event);
    // The file has a length between F0 and the rest, so F0 is written apart and not counted: F0 7E
    // 7F 09 01 F7 becomes F0 05 7E 7F 09 01 F7. Data that does not start with F0, empty data
    // included, goes out whole behind F7.
    if (data.length >= 1 && data.bytes[0] == kSysExStart) {
        PutByte(kSysExStart);
        PutVarLen(uint32_t(data.length - 1));
        Put(data.bytes + 1, uint32_t(data.length - 1));
    } else {
        PutByte(kSysExEscape);
        PutVarLen(uint32_t(data.length));
        Put(data.bytes, uint32_t(data.length));
    }
    return !HasFailed();
}

// ---- CJSMidiOut -------------------------------------------------------------------------

CJSMidiOut::CJSMidiOut() : CEncoderSMF0(nullptr), m_memory(std::make_unique<CMemOut>())
{
    // The base class is constructed before m_memory exists and so starts with a null output; the
    // pointer has to be set before Open writes the header.
    m_output = m_memory.get();
    (void)Open();  // a new encoder is not open yet
}

CJSMidiOut::CJSMidiOut(void* buffer, uint32_t size)
    : CEncoderSMF0(nullptr), m_memory(std::make_unique<CMemOut>(buffer, size))
{
    m_output = m_memory.get();
    (void)Open();  // a new encoder is not open yet
}

CJSMidiOut::~CJSMidiOut() = default;

// The chunk header follows the file header directly, so events start at offset 22. The zero holds
// the place of the track length until Close.
bool CJSMidiOut::Open()
{
    if (!CEncoderSMFBase::Open()) return false;
    Put(kTrackTag, 4);
    PutBE32(0);
    return !HasFailed();
}

// The end is read after the base has closed, so anything written there counts as well; events
// ending at offset 122 give a length of 122 - 22 = 100. SetTrackCount leaves the stream at offset
// 14, which is why the tag and length can follow without a seek.
bool CJSMidiOut::Close()
{
    const bool ok = CEncoderSMFBase::Close();
    const int32_t end = m_output->GetPosition();
    const uint32_t length = uint32_t(end - kSMFFirstTrackData);
    // The header again, then the track tag and its length.
    if (!SetTrackCount(1)) return false;
    Put(kTrackTag, 4);
    PutBE32(length);
    m_output->Seek(end, SEEK_FROM_START);
    return ok && !HasFailed();
}

const uint8_t* CJSMidiOut::GetData() const { return m_memory->GetBuffer(); }

uint32_t CJSMidiOut::GetSize() const { return m_memory->GetSize(); }

// ---- CEncoderSMF1 -----------------------------------------------------------------------

bool CEncoderSMF1::BeginTrack()
{
    // m_lengthField is the offset of the length field while a track is open and -1 otherwise, so a
    // second BeginTrack without EndTrack is refused.
    if (!m_output || m_lengthField >= 0) return false;
    // At the current position: after AbortTrack that is the aborted track's
    // tag, which this track overwrites.
    const int32_t start = m_output->GetPosition();
    Put(kTrackTag, 4);
    m_lengthField = start + 4;
    PutBE32(0);
    // A track's first channel message always carries its status byte.
    ClearRunningStatus();
    return JumpTo(0, 0) && !HasFailed();
}

// Judges by the stream position: queued note offs do not count as content, and with no track open
// the answer is true.
bool CEncoderSMF1::IsTrackEmpty() const
{
    return m_lengthField < 0 || m_output->GetPosition() == m_lengthField + 4;
}

// The length leaves out the tag and the length field itself: with the field at 18 and the track
// ending at 122, 100 is stored. The end-of-track event has to be written before this call, which
// adds none.
bool CEncoderSMF1::EndTrack()
{
    if (m_lengthField < 0) return false;
    const int32_t end = m_output->GetPosition();
    m_output->Seek(m_lengthField, SEEK_FROM_START);
    PutBE32(uint32_t(end - m_lengthField - 4));
    m_output->Seek(end, SEEK_FROM_START);
    m_lengthField = -1;
    ++m_trackCount;
    return !HasFailed();
}

// Goes back to the tag, four bytes before the length field, so the next track starts at the same
// offset. m_trackCount is not raised, which keeps the aborted track out of the header's count.
void CEncoderSMF1::AbortTrack()
{
    if (m_lengthField < 0) return;
    // The next track overwrites this one.
    m_output->Seek(m_lengthField - 4, SEEK_FROM_START);
    m_lengthField = -1;
    // Nothing of the aborted track may reach the next one: neither its
    // queued note offs nor its groups still waiting for the grid.
    DropNoteOffs();
    CEncoderBase::Reset();
    ClearRunningStatus();
    (void)JumpTo(0, 0);  // the pending groups were dropped above: nothing to write
}

// Rewriting the header moves the stream to offset 14, so the end position is saved first and
// restored afterwards.
bool CEncoderSMF1::Close()
{
    const bool ok = CEncoderSMFBase::Close();
    const int32_t end = m_output ? m_output->GetPosition() : 0;
    const bool counted = SetTrackCount(uint16_t(m_trackCount));
    if (m_output) m_output->Seek(end, SEEK_FROM_START);
    return ok && counted;
}
