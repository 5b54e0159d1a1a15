/*
 * Translates events to property-stream records and back. RecordFromEvent sorts by event kind and
 * leaves a record that borrows its bytes from the event, so the event has to stay unchanged while
 * the record is in use. EventFromRecord sorts by the payload class of the record's kind and copies
 * the bytes into storage of the event's own. It releases the target first, so a record must not
 * borrow from the event it is written to.
 */
#include "mididata/PropertyStreamEvent.h"

#include "platform/Pool.h"

#include <cstring>

namespace PropStream {

namespace {

constexpr uint32_t kDurationMask = 0x00FFFFFF;
constexpr int kReleaseShift = 24;

// Data 2 loses its high bit here, while the other three fields fill a byte each: kind 1, channel
// 2, data 60 and 100 give 0x643C0201.
uint32_t ChannelWord(uint8_t kind, uint8_t channel, uint8_t data1, uint8_t data2)
{
    return uint32_t(kind) | uint32_t(channel) << kEventTypeShift | uint32_t(data1) << 16 |
           uint32_t(data2 & kSevenBits) << 24;
}

}  // namespace

bool RecordFromEvent(const SMidiEvent& event, uint32_t delta, SPropRecord& out)
{
    // Filled locally and copied to out at the end, so a refused event leaves the caller's record
    // untouched.
    SPropRecord r;
    r.delta = delta;
    r.kind = event.GetKind();
    switch (r.kind) {
    case kEventMeta: {
        const SEventData data = GetEventData(event);
        r.data1 = event.GetMetaType();
        r.bytes = data.bytes;
        r.length = uint32_t(data.length);
        break;
    }
    case kEventSysEx: {
        const SEventData data = GetEventData(event);
        r.data1 = SysExMode(data.bytes, size_t(data.length));
        const SSysExPayload where = SysExPayloadOf(r.data1, size_t(data.length));
        r.bytes = where.length ? data.bytes + where.offset : nullptr;
        r.length = uint32_t(where.length);
        break;
    }
    case kEventReserved:
    case kEventEmpty: return false;
    default:
        if (r.kind > kEventEmpty) return false;
        r.channel = event.GetChannel();
        r.data1 = event.GetData1();
        r.data2 = event.GetData2();
        if (r.kind == kEventNoteWithDuration || r.kind == kEventSoundWithDuration) {
            // A data word of 0x40000180 splits into duration 0x180 = 384 and release velocity 0x40
            // = 64.
            r.duration = event.dataWord & kDurationMask;
            r.releaseVelocity = uint8_t((event.dataWord >> kReleaseShift) & kSevenBits);
        }
        break;
    }
    out = r;
    return true;
}

bool EventFromRecord(const SPropRecord& r, SMidiEvent& event)
{
    ReleaseEventData(event);
    switch (KindInfo(r.kind).payload) {
    case EPayload::TwoData:
    case EPayload::OneData:
        event.eventWord = ChannelWord(r.kind, r.channel, r.data1, r.data2);
        event.dataWord = 0;
        return true;
    case EPayload::Note:
        event.eventWord = ChannelWord(r.kind, r.channel, r.data1, r.data2);
        event.dataWord = (r.duration & kDurationMask) | uint32_t(r.releaseVelocity)
                                                            << kReleaseShift;
        return true;
    case EPayload::Meta: {
        uint8_t* p = event.InitMeta(r.data1, int(r.length));
        if (!p) return false;
        if (r.length) std::memcpy(p, r.bytes, r.length);
        // Up to 4 bytes sit in the event's own data word; only a pool block is sealed, and only
        // after its bytes are written.
        if (event.IsOutOfLine()) CSmallBlockPool::Seal(p);
        return true;
    }
    case EPayload::SysEx: {
        const size_t length = SysExMessageLength(r.data1, r.length);
        // Mode and length are checked before a block is requested, so a refused record leaves
        // nothing allocated.
        if (r.data1 >= kSysExModeCount || !IsEventDataLengthAllowed(int64_t(length))) return false;
        uint8_t* p = event.InitSysEx(int(length));
        if (!p) return false;
        RebuildSysEx(r.data1, r.bytes, r.length, p);
        CSmallBlockPool::Seal(p);
        return true;
    }
    case EPayload::Skipped: MakeNullEvent(event); return true;
    default: return false;
    }
}

void MakeNullEvent(SMidiEvent& event)
{
    uint8_t* p = event.InitMeta(kMetaInternal, 1);  // inline: cannot fail
    if (p) *p = kInternalNull;
}

bool IsNullEvent(const SMidiEvent& event)
{
    // The data word can be compared with the byte only when the data are inline, hence the
    // IsOutOfLine test before it.
    return event.GetKind() == kEventMeta && event.GetMetaType() == kMetaInternal &&
           event.GetLength() == 1 && !event.IsOutOfLine() &&
           (event.dataWord & 0xFF) == kInternalNull;
}

bool IsEndOfTrack(const SMidiEvent& event)
{
    return event.GetKind() == kEventMeta && event.GetMetaType() == kMetaEndOfTrack;
}

}  // namespace PropStream
