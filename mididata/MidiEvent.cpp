#include "mididata/MidiEvent.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/BigEndian.h"
#include "platform/Pool.h"

namespace {

constexpr uint32_t MetaWord(uint8_t type, int length)
{
    return kEventMeta | uint32_t(type) << kEventTypeShift |
           (uint32_t(length) & kEventLengthMask) << kEventLengthShift;
}

// The block of an out-of-line event, or null when it is gone.
void* BlockOf(const SMidiEvent& event)
{
    if (!event.IsOutOfLine() || !CSmallBlockPool::HasInstance()) return nullptr;
    return CSmallBlockPool::GetInstance().FromHandle(event.dataWord);
}

// Sets an inline meta event of up to 4 bytes.
void SetInlineMeta(SMidiEvent& event, uint8_t type, const uint8_t* bytes, int length)
{
    event.ReleaseData();
    event.eventWord = MetaWord(type, length);
    event.dataWord = 0;
    std::memcpy(&event.dataWord, bytes, size_t(length));
}

// Byte i of the event's data, or fallback when the event does not hold it.
uint8_t DataByte(const SEventData& data, int i, uint8_t fallback = 0)
{
    return i < data.length ? data.bytes[i] : fallback;
}

// Fills a new meta event from bytes and seals its block.
bool BuildMeta(SMidiEvent& event, uint8_t type, const uint8_t* bytes, int length)
{
    uint8_t* p = event.InitMeta(type, length);
    if (!p) return false;
    if (length > 0) std::memcpy(p, bytes, size_t(length));
    if (event.IsOutOfLine()) CSmallBlockPool::Seal(p);
    return true;
}

}  // namespace

uint8_t* SMidiEvent::InitMeta(uint8_t type, int length)
{
    ReleaseEventData(*this);
    if (!IsEventDataLengthAllowed(length)) return nullptr;
    if (length <= kInlineDataBytes) {
        eventWord = MetaWord(type, length);
        dataWord = 0;
        return reinterpret_cast<uint8_t*>(&dataWord);
    }
    CSmallBlockPool& pool = CSmallBlockPool::GetInstance();
    void* block = pool.Alloc(length);
    if (!block) return nullptr;
    eventWord = MetaWord(type, length) | kEventOutOfLine;
    dataWord = pool.ToHandle(block);
    return static_cast<uint8_t*>(block);
}

uint8_t* SMidiEvent::InitSysEx(int length)
{
    ReleaseEventData(*this);
    if (!IsEventDataLengthAllowed(length)) return nullptr;
    CSmallBlockPool& pool = CSmallBlockPool::GetInstance();
    void* block = pool.Alloc(length);
    if (!block) return nullptr;
    eventWord = kEventSysEx | (uint32_t(length) << kEventLengthShift) | kEventOutOfLine;
    dataWord = pool.ToHandle(block);
    return static_cast<uint8_t*>(block);
}

bool SMidiEvent::CopyFrom(const SMidiEvent& other)
{
    if (&other == this) return true;
    if (!other.IsOutOfLine()) {
        ReleaseData();
        eventWord = other.eventWord;
        dataWord = other.dataWord;
        return true;
    }
    // Take the new reference before dropping the old one: the two events may
    // share the block.
    void* block = BlockOf(other);
    CSmallBlockPool* pool = block ? &CSmallBlockPool::GetInstance() : nullptr;
    void* kept = pool ? pool->AddRef(block) : nullptr;
    ReleaseEventData(*this);
    if (!kept) return false;
    eventWord = other.eventWord;
    dataWord = pool->ToHandle(kept);
    return true;
}

void SMidiEvent::ReleaseData()
{
    if (!IsOutOfLine()) return;
    if (void* block = BlockOf(*this)) CSmallBlockPool::GetInstance().Release(block);
    eventWord &= ~kEventOutOfLine;
    dataWord = 0;
}

SEventData GetEventData(const SMidiEvent& event)
{
    SEventData data;
    const int length = event.GetLength();
    if (!event.IsOutOfLine()) {
        data.bytes = reinterpret_cast<const uint8_t*>(&event.dataWord);
        data.length = std::min(length, kInlineDataBytes);
        return data;
    }
    const void* block = BlockOf(event);
    if (!block) return data;
    data.bytes = static_cast<const uint8_t*>(block);
    data.length = std::min(length, CSmallBlockPool::GetPayloadSize(block));
    return data;
}

void ReleaseEventData(SMidiEvent& event)
{
    event.ReleaseData();
    event.eventWord = kEventEmpty;
    event.dataWord = 0;
}

int GetEventClass(const SMidiEvent& event) { return kEventKindClass[event.GetKind() & 15]; }

int GetSysExSegmentType(const SMidiEvent& event)
{
    const SEventData data = GetEventData(event);
    if (data.length == 0) return kSysExMiddle;
    const bool starts = data.bytes[0] == 0xF0;
    const bool ends = data.bytes[data.length - 1] == 0xF7;
    if (starts) return ends ? kSysExWhole : kSysExFirst;
    return ends ? kSysExLast : kSysExMiddle;
}

void MakeTempoEvent(SMidiEvent& event, uint32_t microseconds)
{
    const uint8_t bytes[] = {uint8_t(microseconds >> 16), uint8_t(microseconds >> 8),
                             uint8_t(microseconds)};
    SetInlineMeta(event, kMetaTempo, bytes, 3);
}

void MakeTimeSignatureEvent(SMidiEvent& event, uint32_t meter)
{
    const uint8_t bytes[] = {uint8_t(meter), uint8_t(meter >> 8), 24, 8};
    SetInlineMeta(event, kMetaTimeSignature, bytes, 4);
}

void MakeKeySignatureEvent(SMidiEvent& event, uint8_t sharps, uint8_t minor)
{
    const uint8_t bytes[] = {sharps, minor};
    SetInlineMeta(event, kMetaKeySignature, bytes, 2);
}

bool MakeShortChordEvent(SMidiEvent& event, uint32_t chord)
{
    const uint8_t bytes[] = {kInternalChord, uint8_t(chord >> 24), uint8_t((chord >> 16) & 0x7F),
                             uint8_t((chord >> 8) & 0x7F), uint8_t(chord & 0x3F)};
    return BuildMeta(event, kMetaInternal, bytes, 5);
}

bool MakeChordEvent(SMidiEvent& event, uint32_t chord, uint8_t a, uint8_t b)
{
    const uint8_t bytes[] = {kInternalChord,
                             uint8_t(chord >> 24),
                             uint8_t((chord >> 16) & 0x7F),
                             uint8_t((chord >> 8) & 0x7F),
                             uint8_t(chord & 0x3F),
                             a,
                             b};
    return BuildMeta(event, kMetaInternal, bytes, 7);
}

void MakeInternalEvent12(SMidiEvent& event)
{
    const uint8_t bytes[] = {kInternal12};
    SetInlineMeta(event, kMetaInternal, bytes, 1);
}

void MakeInternalEvent14(SMidiEvent& event, uint8_t a, uint8_t b)
{
    const uint8_t bytes[] = {kInternal14, a, b};
    SetInlineMeta(event, kMetaInternal, bytes, 3);
}

void MakeInternalEvent15(SMidiEvent& event, uint8_t a, uint8_t b)
{
    const uint8_t bytes[] = {kInternal15, a, b};
    SetInlineMeta(event, kMetaInternal, bytes, 3);
}

void MakeInternalEvent16(SMidiEvent& event, uint8_t a)
{
    const uint8_t bytes[] = {kInternal16, a};
    SetInlineMeta(event, kMetaInternal, bytes, 2);
}

void MakeInternalEvent17(SMidiEvent& event, uint8_t a)
{
    const uint8_t bytes[] = {kInternal17, a};
    SetInlineMeta(event, kMetaInternal, bytes, 2);
}

bool SetMetaEvent(SMidiEvent& event, uint8_t type, const uint8_t* bytes, int length)
{
    if (!bytes && length > 0) {
        ReleaseEventData(event);
        return false;
    }
    // Bytes taken from the event's own data go with the data it releases
    // first: copy them out before rebuilding.
    const SEventData own = GetEventData(event);
    const std::less<const uint8_t*> before;
    if (length > 0 && own.length > 0 && before(bytes, own.bytes + own.length) &&
        before(own.bytes, bytes + length)) {
        const std::vector<uint8_t> copy(bytes, bytes + length);
        return BuildMeta(event, type, copy.data(), length);
    }
    return BuildMeta(event, type, bytes, length);
}

uint32_t GetMetaTempo(const SMidiEvent& event)
{
    const SEventData data = GetEventData(event);
    return uint32_t(DataByte(data, 0)) << 16 | uint32_t(DataByte(data, 1)) << 8 | DataByte(data, 2);
}

STimeSignature GetMetaTimeSignature(const SMidiEvent& event)
{
    const SEventData data = GetEventData(event);
    STimeSignature signature;
    uint8_t numerator = DataByte(data, 0);
    if (numerator > 16) numerator &= 0x0F;
    signature.numerator = numerator == 0 ? 16 : numerator;
    uint8_t power = DataByte(data, 1);
    if (power >= 5) power &= 0x03;
    signature.denominatorPower = power;
    return signature;
}

void GetMetaKeySignatureRaw(const SMidiEvent& event, int8_t& sharps, uint8_t& minor)
{
    const SEventData data = GetEventData(event);
    sharps = int8_t(DataByte(data, 0));
    minor = DataByte(data, 1);
}

SKeySignature GetMetaKeySignature(const SMidiEvent& event)
{
    int8_t sharps = 0;
    uint8_t minor = 0;
    GetMetaKeySignatureRaw(event, sharps, minor);
    uint8_t byte = uint8_t(sharps);
    if (byte & 0x40) byte |= 0x80;
    const int accidentals = int8_t(byte);
    SKeySignature key;
    if (accidentals < -7 || accidentals > 7) return key;
    key.accidentals = int8_t(accidentals);
    key.mode = minor != 0 ? 1 : 0;
    return key;
}

uint32_t GetMetaChord(const SMidiEvent& event)
{
    const SEventData data = GetEventData(event);
    if (data.length < 5) return kNoChord;
    return GetBE32(data.bytes + 1);
}

uint32_t GetMetaChordEx(const SMidiEvent& event, uint8_t& byte5, uint8_t& byte6)
{
    const SEventData data = GetEventData(event);
    byte5 = DataByte(data, 5, 64);
    byte6 = DataByte(data, 6, 0);
    return GetMetaChord(event);
}

int GetMetaText(const SMidiEvent& event, char* buffer, int capacity)
{
    if (!buffer || capacity < 1) return 0;
    const SEventData data = GetEventData(event);
    const int n = std::min(data.length, capacity - 1);
    if (n > 0) std::memcpy(buffer, data.bytes, size_t(n));
    buffer[n] = '\0';
    return n;
}

uint8_t GetMetaOneParam(const SMidiEvent& event) { return DataByte(GetEventData(event), 1); }

void GetMetaTwoParams(const SMidiEvent& event, uint8_t& first, uint8_t& second)
{
    const SEventData data = GetEventData(event);
    first = DataByte(data, 1);
    second = DataByte(data, 2);
}
