/*
 * Converts between plain record values and the bytes of the property event stream. The kind table
 * selects the payload layout for writer and reader alike, and small helpers encode the delta,
 * channel, duration and SysEx segments. Writing first computes the full size and refuses what does
 * not fit, so a failure leaves the output and the running channel alone. Reading works on a copy
 * of the reader and commits position, channel and record together at the end. Both directions must
 * start from the same running channel and handle the records in order, because channels are stored
 * as differences.
 */
#include "mididata/PropertyStream.h"

#include <cstring>

namespace PropStream {

// clang-format off
const SKindInfo kKinds[kKindCount] = {
    {EPayload::TwoData, 2},  // 0 note off
    {EPayload::TwoData, 2},  // 1 note on (written so only without note pairing)
    {EPayload::TwoData, 2},  // 2 polyphonic key pressure
    {EPayload::TwoData, 2},  // 3 control change
    {EPayload::OneData, 1},  // 4 program change
    {EPayload::OneData, 1},  // 5 channel pressure
    {EPayload::TwoData, 2},  // 6 pitch bend
    {EPayload::Note, 5},     // 7 note with duration
    {EPayload::TwoData, 2},  // 8 channel mode message
    {EPayload::Meta, 0},     // 9 meta event
    {EPayload::SysEx, 0},    // 10 SysEx
    {EPayload::Skipped, 0},  // 11
    {EPayload::TwoData, 2},  // 12 old-style sound off
    {EPayload::TwoData, 2},  // 13 old-style sound on
    {EPayload::Note, 5},     // 14 old-style sound with duration
    {EPayload::Skipped, 0},  // 15
    {EPayload::Skipped, 0},  // 16
    {EPayload::Skipped, 0},  // 17
    {EPayload::Skipped, 0},  // 18
    {EPayload::Skipped, 0},  // 19
    {EPayload::Skipped, 0},  // 20
    {EPayload::Skipped, 0},  // 21
    {EPayload::Skipped, 0},  // 22
    {EPayload::Skipped, 0},  // 23
    {EPayload::Skipped, 0},  // 24
    {EPayload::Skipped, 0},  // 25
    {EPayload::Skipped, 0},  // 26
    {EPayload::Skipped, 0},  // 27
    {EPayload::Skipped, 0},  // 28
    {EPayload::Skipped, 0},  // 29
    {EPayload::Reserved, 0}, // 30
    {EPayload::End, 0},      // 31
};
// clang-format on

int DeltaSize(uint32_t delta)
{
    if (delta > kMaxDelta) return -1;
    // Counts 7-bit groups: 127 needs one byte, 128 two, and 0 none. The limit above keeps the
    // count at four or less.
    int count = 0;
    for (; delta; delta >>= 7) ++count;
    return count;
}

int PutDelta(uint8_t* out, uint32_t delta)
{
    const int count = DeltaSize(delta);
    // A count of -1 skips the loop and is returned as it is. A delta of 200 has two groups, 1 and
    // 72, and is written as 0x81 0xC8.
    for (int i = 0; i < count; ++i) {
        const int shift = 7 * (count - 1 - i);
        out[i] = static_cast<uint8_t>(((delta >> shift) & kSevenBits) | kHighBit);
    }
    return count;
}

size_t PutKindAndChannel(uint8_t* out, uint8_t kind, uint8_t channel, uint8_t& running)
{
    if (channel == running) {
        out[0] = kind & kKindMask;
        return 1;
    }
    out[0] = static_cast<uint8_t>((kind & kKindMask) | kChannelFollows);
    // The difference must be taken before the running channel is updated. Going from channel 2 to
    // channel 1 stores 127, and the reader gets (2 + 127) & 0x7F = 1.
    out[1] = ChannelByte(channel, running);
    running = static_cast<uint8_t>(channel & kSevenBits);
    return 2;
}

uint16_t DurationCode(uint32_t duration)
{
    if (duration <= kMaxShortDuration) return static_cast<uint16_t>(duration);
    // Long durations lose their low four bits: 10000 gives 0x2000 | 625 = 0x2271 and reads back as
    // 10000, but so does 10007.
    if (duration <= kMaxDuration) return static_cast<uint16_t>(kLongDurationFlag | (duration >> 4));
    return kDurationCodeMax;
}

uint32_t DurationFromCode(uint16_t code)
{
    if (code & kLongDurationFlag) return uint32_t(code & (kLongDurationFlag - 1)) << 4;
    return code;
}

void PutDuration(uint8_t* out, uint32_t duration)
{
    const uint16_t code = DurationCode(duration);
    // The 14-bit code is split into two 7-bit halves so that neither byte looks like a terminator:
    // 0x2271 becomes 0x44 0x71.
    out[0] = static_cast<uint8_t>((code >> 7) & kSevenBits);
    out[1] = static_cast<uint8_t>(code & kSevenBits);
}

uint32_t ReadDuration(const uint8_t* bytes)
{
    const uint16_t code =
        static_cast<uint16_t>(((bytes[0] & kSevenBits) << 7) | (bytes[1] & kSevenBits));
    return DurationFromCode(code);
}

void PutNoteEnd(uint8_t* out, uint32_t duration, uint8_t releaseVelocity)
{
    PutDuration(out, duration);
    // The release velocity is the last byte of a note record, so it carries the terminator bit.
    out[2] = releaseVelocity | kHighBit;
}

bool PutDataLength(uint8_t* out, uint32_t length)
{
    if (length > kMaxDataLength) return false;
    // The high byte uses all eight bits, which is why the limit is 0x7FFF. A length of 300 is
    // stored as 2 and 44.
    out[0] = static_cast<uint8_t>(length >> 7);
    out[1] = static_cast<uint8_t>(length & kSevenBits);
    return true;
}

uint8_t SysExMode(const uint8_t* message, size_t length)
{
    if (length == 0) return kSysExMiddle;
    const bool starts = message[0] == kSysExStart;
    const bool ends = message[length - 1] == kSysExEnd;
    // One byte cannot be both F0 and F7, so a whole message has at least two bytes; a lone F0 is a
    // first segment and a lone F7 a last one.
    if (starts && ends) return kSysExWhole;
    if (starts) return kSysExFirst;
    if (ends) return kSysExLast;
    return kSysExMiddle;
}

SSysExPayload SysExPayloadOf(uint8_t mode, size_t messageLength)
{
    switch (mode) {
    // The length tests keep the unsigned subtraction from wrapping when the message is shorter
    // than its mode implies. A whole message of 6 bytes has its 4 payload bytes at offset 1.
    case kSysExWhole: return {1, messageLength >= 2 ? messageLength - 2 : 0};
    case kSysExFirst: return {1, messageLength >= 1 ? messageLength - 1 : 0};
    case kSysExLast: return {0, messageLength >= 1 ? messageLength - 1 : 0};
    default: return {0, messageLength};
    }
}

size_t SysExMessageLength(uint8_t mode, size_t payloadLength)
{
    switch (mode) {
    case kSysExWhole: return payloadLength + 2;
    case kSysExFirst:
    case kSysExLast: return payloadLength + 1;
    default: return payloadLength;
    }
}

size_t RebuildSysEx(uint8_t mode, const uint8_t* payload, size_t payloadLength, uint8_t* out)
{
    size_t n = 0;
    if (mode == kSysExWhole || mode == kSysExFirst) out[n++] = kSysExStart;
    // An empty payload may come with a null pointer and has no last byte to mask, so both steps
    // are skipped.
    if (payloadLength) {
        std::memcpy(out + n, payload, payloadLength);
        n += payloadLength;
        // The terminator bit is cleared in the copy, leaving the stored stream unchanged.
        out[n - 1] &= kSevenBits;
    }
    if (mode == kSysExWhole || mode == kSysExLast) out[n++] = kSysExEnd;
    return n;
}

namespace {

// Bytes a record takes after its delta, or 0 when it cannot be written.
size_t BodySize(const SPropRecord& r, uint8_t running)
{
    // A writable record has a body of at least two bytes, which leaves 0 free to mean refusal.
    const SKindInfo& info = KindInfo(r.kind);
    if (IsChannelPayload(info.payload))
        return 1 + (r.channel != running ? 1 : 0) + info.payloadBytes;
    if (info.payload == EPayload::Meta || info.payload == EPayload::SysEx) {
        if (r.length > kMaxDataLength || (r.length && !r.bytes)) return 0;
        if (info.payload == EPayload::SysEx) {
            if (r.data1 >= kSysExModeCount) return 0;
            // A terminator bit of its own would be cleared on reading: the
            // message would come back changed.
            if (r.length && (r.bytes[r.length - 1] & kHighBit)) return 0;
        }
        // Kind, type or mode, and two length bytes come before the data.
        return 4 + r.length;
    }
    return 0;
}

}  // namespace

size_t PutRecord(uint8_t* out, size_t room, const SPropRecord& r, uint8_t& running)
{
    // KindInfo masks its argument, so without this test kind 39 would be taken for kind 7.
    if (r.kind >= kKindCount) return 0;
    const int deltaSize = DeltaSize(r.delta);
    const size_t body = BodySize(r, running);
    // Everything that can fail is settled here, before the first byte is written and before the
    // running channel moves. The size is added in 64 bits, after the negative delta size has been
    // ruled out.
    if (deltaSize < 0 || body == 0 || uint64_t(deltaSize) + body > room) return 0;

    uint8_t* p = out + PutDelta(out, r.delta);
    const SKindInfo& info = KindInfo(r.kind);
    switch (info.payload) {
    case EPayload::TwoData:
        // Data bytes are 7-bit: only the record's last byte has bit 7 set.
        p += PutKindAndChannel(p, r.kind, r.channel, running);
        *p++ = r.data1 & kSevenBits;
        *p++ = r.data2 | kHighBit;
        break;
    case EPayload::OneData:
        p += PutKindAndChannel(p, r.kind, r.channel, running);
        *p++ = r.data1 | kHighBit;
        break;
    case EPayload::Note:
        p += PutKindAndChannel(p, r.kind, r.channel, running);
        *p++ = r.data1 & kSevenBits;
        *p++ = r.data2 & kSevenBits;
        // Writes three bytes without moving p, hence the separate step after it.
        PutNoteEnd(p, r.duration, r.releaseVelocity);
        p += 3;
        break;
    case EPayload::Meta:
    case EPayload::SysEx:
        *p++ = r.kind;
        *p++ = r.data1;
        (void)PutDataLength(p, r.length);  // checked by BodySize
        // With no payload byte to carry the terminator, the low length byte takes it;
        // ReadDataLength masks it off again.
        if (info.payload == EPayload::SysEx && r.length == 0) p[1] |= kHighBit;
        p += 2;
        if (r.length) std::memcpy(p, r.bytes, r.length);
        // The bit is set in the written copy, so the caller's bytes stay as they were.
        if (info.payload == EPayload::SysEx && r.length) p[r.length - 1] |= kHighBit;
        p += r.length;
        break;
    default: return 0;
    }
    return size_t(p - out);
}

bool SkipToTerminator(CBoundedReader& in)
{
    // The search runs on a copy, so a failed one leaves the caller's reader where it was.
    CBoundedReader probe = in;
    while (probe.Has(1)) {
        if (probe.U8() & kHighBit) {
            in = probe;
            return true;
        }
    }
    return false;
}

EReadResult ReadRecord(CBoundedReader& reader, uint8_t& running, SPropRecord& out)
{
    // Work goes on in local copies until the record is complete; after an Incomplete result the
    // caller can retry from the same position with the same running channel.
    CBoundedReader in = reader;
    uint8_t channel = running;
    SPropRecord r;

    // Delta bytes, then the kind byte that ends them. The writer puts at most
    // kMaxDeltaBytes; a further one would make a delta it never writes.
    uint8_t byte = 0;
    for (size_t deltaBytes = 0;; ++deltaBytes) {
        if (!in.Has(1)) return EReadResult::Incomplete;
        byte = in.U8();
        if (!(byte & kHighBit)) break;
        // A fifth byte with bit 7 set is refused, which also keeps the delta within 28 bits.
        if (deltaBytes == kMaxDeltaBytes) return EReadResult::Invalid;
        r.delta = (r.delta << 7) | (byte & kSevenBits);
    }
    r.kind = byte & kKindMask;
    const SKindInfo& info = KindInfo(r.kind);

    bool channelEnded = false;
    if (byte & kChannelFollows) {
        if (!in.Has(1)) return EReadResult::Incomplete;
        const uint8_t channelByte = in.U8();
        channel = ApplyChannelByte(channel, channelByte);
        // Remembered for the skipped kinds below, where this byte may already have ended the
        // record.
        channelEnded = (channelByte & kHighBit) != 0;
    }
    r.channel = channel;

    switch (info.payload) {
    case EPayload::TwoData:
    case EPayload::OneData:
    case EPayload::Note: {
        if (!in.Has(info.payloadBytes)) return EReadResult::Incomplete;
        const uint8_t* p = in.Current();
        in.Skip(info.payloadBytes);
        r.data1 = p[0] & kSevenBits;
        // A one-data record has no p[1]; reading it would touch the next record or run past the
        // end.
        if (info.payload != EPayload::OneData) r.data2 = p[1] & kSevenBits;
        if (info.payload == EPayload::Note) {
            r.duration = ReadDuration(p + 2);
            r.releaseVelocity = p[4] & kSevenBits;
        }
        break;
    }
    case EPayload::Meta:
    case EPayload::SysEx: {
        if (!in.Has(3)) return EReadResult::Incomplete;
        r.data1 = in.U8();
        const uint8_t high = in.U8();
        const uint8_t low = in.U8();
        r.length = ReadDataLength(high, low);
        if (!in.Has(r.length)) return EReadResult::Incomplete;
        // The mode is judged only after the whole payload is present, so a truncated record with a
        // bad mode is reported as Incomplete.
        if (info.payload == EPayload::SysEx && r.data1 >= kSysExModeCount)
            return EReadResult::Invalid;
        // The payload is not copied: the pointer is valid only as long as the reader's bytes, and
        // the last SysEx byte still has its terminator bit.
        r.bytes = r.length ? in.Current() : nullptr;
        in.Skip(r.length);
        break;
    }
    default: {
        // Unknown, reserved and end records: the bytes up to the terminator.
        // A channel byte with the terminator bit was the record's last byte.
        const size_t start = in.Position();
        // Skipping on after an ended channel byte would swallow the next record.
        if (!channelEnded && !SkipToTerminator(in)) return EReadResult::Incomplete;
        r.bytes = in.Data() + start;
        r.length = static_cast<uint32_t>(in.Position() - start);
        break;
    }
    }

    reader = in;
    running = channel;
    out = r;
    return EReadResult::Record;
}

bool EndsStream(const SPropRecord& r)
{
    if (r.kind == kKindEnd) return true;
    if (r.kind != kKindMeta) return false;
    if (r.data1 == kMetaEndOfTrack) return true;
    // The length and pointer are tested before the first data byte is read, so an empty internal
    // meta record does not end the stream.
    return r.data1 == kMetaInternal && r.length >= 1 && r.bytes &&
           r.bytes[0] == kInternalEndOfStream;
}

}  // namespace PropStream
