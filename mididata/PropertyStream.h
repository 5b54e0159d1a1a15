// The property event stream: the compact byte format in which the MIDI layer
// keeps event tracks in memory. These helpers hold every rule of the format
// once, so that the encoder and both decoders share them; they work on plain
// values (delta, kind byte, channel, data bytes, duration, SysEx mode and
// payload) and know nothing of the event record.
//
// A stream is a sequence of records without header or trailer; its length is
// kept beside it. One record:
//   delta      0-4 bytes  base-128, most significant group first, every byte
//                         with bit 7 set; a delta of 0 takes no byte; at most
//                         0x0FFFFFFF
//   kind       1 byte     bit 7 clear (ends the delta), bits 0-4 the kind,
//                         bit 6 set when a channel byte follows, bit 5 clear
//   channel    0-1 byte   (new channel - running channel) mod 128; writer and
//                         reader keep a running channel that starts at 0
//   payload    by kind:
//     0 2 3 6 8 12 13 (and 1 without note pairing)   data1, data2 | 0x80
//     4 5                                            data1 | 0x80
//     7 14  note, velocity, duration code (2 bytes), release velocity | 0x80
//     9     meta: type, length >> 7, length & 0x7F, data (no terminator bit)
//     10    SysEx: mode, length >> 7, length & 0x7F (| 0x80 when the payload
//           is empty), payload with bit 7 set on its last byte
//     11 15-29  unknown: skipped to the next byte with bit 7 set (null event)
//     30    reserved: offered to the decoder's hook, else skipped
//     31    end: skipped, and reading stops
// Apart from meta and SysEx records the last byte of a record, and only the
// last, has bit 7 set, so a reader skips a record it does not know without a
// length field.
//
// SysEx modes (the segment type of the message bytes): 0 F0 ... F7, the
// payload between them; 1 F0 ..., the payload after the F0; 2 neither, the
// payload is all bytes; 3 ... F7, the payload before the F7.
//
// Duration code of notes: d itself up to 8191; 0x2000 | (d >> 4) up to
// 131056 (16-tick resolution); 0x3FFF above. Stored as (c >> 7) & 0x7F,
// c & 0x7F; read back as (c & 0x1FFF) << 4 when bit 13 is set, else c.
//
// Reading stops after a meta record of type 0x2F, after a meta record of type
// 0x7E whose first data byte is 1, and after a kind-31 record (the ending
// record is still delivered); a stream of length 0 is at its end at once.
#pragma once

#include "platform/BoundedReader.h"

#include <cstddef>
#include <cstdint>

namespace PropStream {

// Bits of the format.
constexpr uint8_t kHighBit = 0x80;  // delta bytes and record terminators
constexpr uint8_t kChannelFollows = 0x40;
constexpr uint8_t kKindMask = 0x1F;
constexpr uint8_t kSevenBits = 0x7F;

constexpr uint32_t kMaxDelta = 0x0FFFFFFF;
constexpr size_t kMaxDeltaBytes = 4;

// Meta and SysEx lengths: a whole high byte and a 7-bit low byte.
constexpr uint32_t kMaxDataLength = 0x7FFF;

constexpr uint32_t kMaxShortDuration = 8191;
constexpr uint32_t kMaxDuration = 131056;
constexpr uint16_t kLongDurationFlag = 0x2000;
constexpr uint16_t kDurationCodeMax = 0x3FFF;

// Meta types and the internal sub-type that end a stream.
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaInternal = 0x7E;
constexpr uint8_t kInternalEndOfStream = 1;

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;

// Record kinds that the format gives a meaning of its own.
constexpr uint8_t kKindNoteOn = 1;
constexpr uint8_t kKindNote = 7;
constexpr uint8_t kKindMeta = 9;
constexpr uint8_t kKindSysEx = 10;
constexpr uint8_t kKindOldSoundNote = 14;
constexpr uint8_t kKindReserved = 30;
constexpr uint8_t kKindEnd = 31;
constexpr int kKindCount = 32;

// Upper bounds of a record's size, checked once before a record is written.
constexpr size_t kMaxChannelRecordSize = 11;  // delta 4, kind, channel, 5 note bytes
constexpr size_t kDataRecordOverhead = 8;     // delta 4, kind, type or mode, 2 length bytes

// What follows the kind (and channel) byte.
enum class EPayload : uint8_t {
    TwoData,   // data1, data2 | 0x80
    OneData,   // data1 | 0x80
    Note,      // note, velocity, duration code, release velocity | 0x80
    Meta,      // type, length, data
    SysEx,     // mode, length, payload
    Skipped,   // unknown: skipped to the terminator, a null event in its place
    Reserved,  // offered to the reader's hook, else skipped
    End,       // skipped; reading stops
};

struct SKindInfo {
    EPayload payload;
    uint8_t payloadBytes;  // fixed payload size of the channel kinds, 0 otherwise
};

// Payload of each of the 32 record kinds.
extern const SKindInfo kKinds[kKindCount];

inline const SKindInfo& KindInfo(uint8_t kind) { return kKinds[kind & kKindMask]; }

// Kinds that carry a channel: the writer stores their channel byte.
inline bool IsChannelPayload(EPayload p)
{
    return p == EPayload::TwoData || p == EPayload::OneData || p == EPayload::Note;
}

// ---- delta ----------------------------------------------------------------

// Number of bytes the delta takes, 0 for a delta of 0; -1 above kMaxDelta.
int DeltaSize(uint32_t delta);

// Writes the delta bytes at out (room for kMaxDeltaBytes) and returns their
// count; -1, writing nothing, above kMaxDelta.
[[nodiscard]] int PutDelta(uint8_t* out, uint32_t delta);

// ---- kind and channel -----------------------------------------------------

// The channel byte that moves the running channel to channel.
inline uint8_t ChannelByte(uint8_t channel, uint8_t running)
{
    return static_cast<uint8_t>((channel - running) & kSevenBits);
}

// The running channel after a channel byte (a terminator bit is ignored).
inline uint8_t ApplyChannelByte(uint8_t running, uint8_t channelByte)
{
    return static_cast<uint8_t>((running + channelByte) & kSevenBits);
}

// Writes the kind byte of a channel record and, when the channel differs
// from the running one, the channel byte; the running channel follows.
// Returns the number of bytes written (1 or 2).
size_t PutKindAndChannel(uint8_t* out, uint8_t kind, uint8_t channel, uint8_t& running);

// ---- duration -------------------------------------------------------------

uint16_t DurationCode(uint32_t duration);
uint32_t DurationFromCode(uint16_t code);
// The two stored bytes of a duration.
void PutDuration(uint8_t* out, uint32_t duration);
uint32_t ReadDuration(const uint8_t* bytes);

// The last three bytes of a note record: duration code and release velocity
// with the terminator. Also how a paired note's placeholder is patched.
void PutNoteEnd(uint8_t* out, uint32_t duration, uint8_t releaseVelocity);

// ---- meta and SysEx lengths -------------------------------------------------

// The two length bytes; false, writing nothing, above kMaxDataLength.
[[nodiscard]] bool PutDataLength(uint8_t* out, uint32_t length);
inline uint32_t ReadDataLength(uint8_t high, uint8_t low)
{
    return (uint32_t(high) << 7) | (low & kSevenBits);
}

// ---- SysEx ----------------------------------------------------------------

constexpr uint8_t kSysExWhole = 0;   // F0 ... F7
constexpr uint8_t kSysExFirst = 1;   // F0 ...
constexpr uint8_t kSysExMiddle = 2;  // neither
constexpr uint8_t kSysExLast = 3;    // ... F7
constexpr uint8_t kSysExModeCount = 4;

// The segment type of SysEx message bytes. An empty message is a middle
// segment: there is no byte to look at.
uint8_t SysExMode(const uint8_t* message, size_t length);

// Where the payload lies inside the message bytes of a mode.
struct SSysExPayload {
    size_t offset;
    size_t length;
};
SSysExPayload SysExPayloadOf(uint8_t mode, size_t messageLength);

// Length of the message rebuilt from a payload: + 2 (mode 0), + 1 (modes 1
// and 3), + 0 (mode 2).
size_t SysExMessageLength(uint8_t mode, size_t payloadLength);

// Writes the message bytes of a mode from a stored payload: the F0 and F7
// that the mode implies around the payload, whose last byte loses its
// terminator bit. out has room for SysExMessageLength bytes; returns that.
size_t RebuildSysEx(uint8_t mode, const uint8_t* payload, size_t payloadLength, uint8_t* out);

// ---- whole records ----------------------------------------------------------

// One record as plain values.
struct SPropRecord {
    uint32_t delta = 0;
    uint8_t kind = 0;
    // Channel kinds: the channel (absolute; the channel byte is relative).
    uint8_t channel = 0;
    // Channel kinds: first and second data byte (note and velocity of a
    // note). Meta: data1 is the type. SysEx: data1 is the mode.
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    // Notes (kinds 7 and 14).
    uint32_t duration = 0;
    uint8_t releaseVelocity = 0;
    // Meta: the data. SysEx: the payload as stored (on reading its last
    // byte still has the terminator bit; on writing it must not). Skipped
    // and reserved kinds, on reading: the skipped bytes, terminator included.
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
};

// Writes one record at out, which has room bytes. Channel kinds move the
// running channel; note kinds (7, 14) write their duration code; meta and
// SysEx write their lengths. Returns the number of bytes written, 0 on
// failure, with nothing changed: no room, a delta above kMaxDelta, data
// above kMaxDataLength, a SysEx mode above 3, a SysEx payload whose last byte
// has bit 7 set (it would read back as another message), or a kind that has
// no payload to write (11, 15-31).
[[nodiscard]] size_t PutRecord(uint8_t* out, size_t room, const SPropRecord& record,
                               uint8_t& running);

enum class EReadResult {
    Record,      // one record read; the reader moved past it
    Incomplete,  // the bytes end inside the record
    Invalid,     // the record cannot be read (more than 4 delta bytes, a SysEx mode above 3)
};

// Reads one record at the reader's position. On Record the reader moves past
// it and the running channel follows a channel byte; otherwise neither
// changes. Channel values are delivered as 7-bit bytes; meta data and SysEx
// payload point into the reader's bytes. Skipped, reserved and end kinds
// deliver the bytes that were skipped.
[[nodiscard]] EReadResult ReadRecord(CBoundedReader& in, uint8_t& running, SPropRecord& out);

// Whether reading stops after this record (end of track, the internal end
// event, the end kind).
bool EndsStream(const SPropRecord& record);

// Skips bytes up to and including the next one with bit 7 set; false, with
// the reader unmoved, when there is none.
[[nodiscard]] bool SkipToTerminator(CBoundedReader& in);

}  // namespace PropStream
