// The MIDI event record of the data layer: every note, controller, meta
// event, SysEx message and internal event travels as one SMidiEvent of two
// 32-bit words.
//
// Event word:
//   bits 0-7    kind 0-15 (EMidiEventKind)
//   bits 8-15   channel kinds: channel 0-15; kind 9: meta type; kind 10: 0
//   bits 16-30  channel kinds: first data byte (16-23), second data byte
//               (24-30, 7 bits); kinds 9 and 10: data length in bytes
//   bit 31      the data lie out of line in a block of the small-block pool
// Data word:
//   kinds 9 and 10: up to 4 data bytes inline (first byte lowest in memory),
//   or with bit 31 the 32-bit handle of the pool block
//   (CSmallBlockPool::ToHandle); SysEx data always lie out of line;
//   kinds 7 and 14: duration in ticks (bits 0-23), release velocity (24-31).
//
// Out-of-line blocks are reference counted. A builder seals its block once
// the data are filled; CopyFrom shares the block; ReleaseData drops the
// record's reference and leaves the record without data.
//
// Length policy: meta and SysEx data longer than kMaxEventDataLength bytes
// do not fit the 15-bit length field. InitMeta and InitSysEx refuse them
// (null, the event left empty); every builder and decoder goes through them
// or through IsEventDataLengthAllowed.
//
// Internal meta type 0x7E carries the layer's own events; the first data
// byte is the sub-type (EInternalMeta).
#pragma once

#include <cstdint>

// Event kinds (bits 0-7 of the event word).
enum EMidiEventKind : uint8_t {
    kEventNoteOff = 0,
    kEventNoteOn = 1,
    kEventPolyPressure = 2,
    kEventControlChange = 3,  // controllers 0-119
    kEventProgramChange = 4,
    kEventChannelPressure = 5,
    kEventPitchBend = 6,
    kEventNoteWithDuration = 7,
    kEventChannelMode = 8,  // controllers 120-127
    kEventMeta = 9,
    kEventSysEx = 10,
    kEventReserved = 11,  // not produced by this layer's decoders
    kEventSoundOff = 12,  // old-style sound off
    kEventSoundOn = 13,   // old-style sound on
    kEventSoundWithDuration = 14,
    kEventEmpty = 15,
};

// Event classes: channel events own no data; meta and SysEx events may.
enum EMidiEventClass : int8_t {
    kClassNone = -1,
    kClassChannel = 0,
    kClassMeta = 1,
    kClassSysEx = 2,
};

// Class of each kind.
// clang-format off
inline constexpr int8_t kEventKindClass[16] = {
    kClassChannel, kClassChannel, kClassChannel, kClassChannel, // 0-3
    kClassChannel, kClassChannel, kClassChannel, kClassChannel, // 4-7
    kClassChannel, kClassMeta,    kClassSysEx,   kClassChannel, // 8-11
    kClassChannel, kClassChannel, kClassChannel, kClassNone,    // 12-15
};
// clang-format on

// Event word fields.
inline constexpr uint32_t kEventKindMask = 0xFF;
inline constexpr int kEventTypeShift = 8;  // channel or meta type
inline constexpr int kEventLengthShift = 16;
inline constexpr uint32_t kEventLengthMask = 0x7FFF;
inline constexpr uint32_t kEventOutOfLine = 0x80000000u;
// Data bytes that fit the data word.
inline constexpr int kInlineDataBytes = 4;

// The one length policy of meta and SysEx data.
inline constexpr int kMaxEventDataLength = 32767;
constexpr bool IsEventDataLengthAllowed(int64_t length)
{
    return length >= 0 && length <= kMaxEventDataLength;
}

// Meta types the layer builds and reads.
inline constexpr uint8_t kMetaEndOfTrack = 0x2F;
inline constexpr uint8_t kMetaTempo = 0x51;
inline constexpr uint8_t kMetaTimeSignature = 0x58;
inline constexpr uint8_t kMetaKeySignature = 0x59;
inline constexpr uint8_t kMetaInternal = 0x7E;

// Sub-types of the internal meta type 0x7E (its first data byte). 9 to 17
// are carried as data, not interpreted here.
enum EInternalMeta : uint8_t {
    kInternalNull = 0,         // only carries time; stands in for dropped events
    kInternalEndOfStream = 1,  // ends a property event stream
    kInternalLyricLineBreak = 5,
    kInternalLyricPageBreak = 6,
    kInternalLyricText = 7,  // text bytes follow
    kInternalChord = 8,      // chord code (4 bytes), optionally 2 more bytes
    kInternal9 = 9,          // 1 byte
    kInternal10 = 10,        // 3 bytes
    kInternal11 = 11,        // 1 byte
    kInternal12 = 12,        // none
    kInternal13 = 13,        // 2 bytes
    kInternal14 = 14,        // 2 bytes
    kInternal15 = 15,        // 2 bytes
    kInternal16 = 16,        // 1 byte
    kInternal17 = 17,        // 1 byte
};

// Chord code of "no chord" (every code from it up means no chord).
inline constexpr uint32_t kNoChord = 0xFF000000u;

// SysEx segment types (GetSysExSegmentType).
enum ESysExSegment : int {
    kSysExWhole = 0,   // starts with F0 and ends with F7
    kSysExFirst = 1,   // starts with F0 only
    kSysExMiddle = 2,  // neither (also an empty message)
    kSysExLast = 3,    // ends with F7 only
};

struct SMidiEvent {
    // The empty record: kind 15, nothing owned.
    uint32_t eventWord = kEventEmpty;
    uint32_t dataWord = 0;

    SMidiEvent() = default;
    // Copying goes through CopyFrom, which keeps the block's references right.
    SMidiEvent(const SMidiEvent&) = delete;
    SMidiEvent& operator=(const SMidiEvent&) = delete;
    ~SMidiEvent() { ReleaseData(); }

    uint8_t GetKind() const { return uint8_t(eventWord & kEventKindMask); }
    // Channel of a channel event, type of a meta event.
    uint8_t GetChannel() const { return uint8_t(eventWord >> kEventTypeShift); }
    uint8_t GetMetaType() const { return uint8_t(eventWord >> kEventTypeShift); }
    uint8_t GetData1() const { return uint8_t(eventWord >> 16); }
    uint8_t GetData2() const { return uint8_t((eventWord >> 24) & 0x7F); }
    // Data length of a meta or SysEx event.
    int GetLength() const { return int((eventWord >> kEventLengthShift) & kEventLengthMask); }
    bool IsOutOfLine() const { return (eventWord & kEventOutOfLine) != 0; }
    bool IsEmpty() const { return eventWord == kEventEmpty; }

    // Makes a meta event of the type and length and answers where its data
    // go: the data word for up to 4 bytes, else a new pool block (bit 31
    // set), which the caller fills and seals. What the event held before is
    // released first. Null, with the event left empty, when the length is
    // refused by the length policy or the pool has no block.
    [[nodiscard]] uint8_t* InitMeta(uint8_t type, int length);
    // The SysEx counterpart: kind 10, data always out of line.
    [[nodiscard]] uint8_t* InitSysEx(int length);

    // Copies both words; out-of-line data are shared (one more reference, or
    // the copy CSmallBlockPool::AddRef answers at the reference limit). What
    // this event held is released first; a self-copy changes nothing. False,
    // with this event left empty, when the block cannot be shared.
    [[nodiscard]] bool CopyFrom(const SMidiEvent& other);

    // Drops this record's reference to out-of-line data and clears the
    // out-of-line bit and the data word, so that a second release (the
    // destructor's) finds nothing to drop. Kind, type and length remain.
    void ReleaseData();
};
static_assert(sizeof(SMidiEvent) == 8, "the event record is two 32-bit words");

// The data bytes an event holds: its inline word or its block, never more
// than the length, the data word's 4 bytes or the block's size allow.
struct SEventData {
    const uint8_t* bytes = nullptr;
    int length = 0;
};
SEventData GetEventData(const SMidiEvent& event);

// ReleaseData, then the event word becomes 15 (empty).
void ReleaseEventData(SMidiEvent& event);
// kEventKindClass of the event's kind.
int GetEventClass(const SMidiEvent& event);
// ESysExSegment of a SysEx event's bytes; an empty message is a middle one.
int GetSysExSegmentType(const SMidiEvent& event);

// Builders of meta events. Each releases what the event held, sets the
// words, and seals an out-of-line block. Those that can fail answer false
// and leave the event empty.
void MakeTempoEvent(SMidiEvent& event, uint32_t microseconds);
// meter: numerator in bits 0-7, denominator power in bits 8-15.
void MakeTimeSignatureEvent(SMidiEvent& event, uint32_t meter);
void MakeKeySignatureEvent(SMidiEvent& event, uint8_t sharps, uint8_t minor);
[[nodiscard]] bool MakeShortChordEvent(SMidiEvent& event, uint32_t chord);
[[nodiscard]] bool MakeChordEvent(SMidiEvent& event, uint32_t chord, uint8_t a, uint8_t b);
void MakeInternalEvent12(SMidiEvent& event);
void MakeInternalEvent14(SMidiEvent& event, uint8_t a, uint8_t b);
void MakeInternalEvent15(SMidiEvent& event, uint8_t a, uint8_t b);
void MakeInternalEvent16(SMidiEvent& event, uint8_t a);
void MakeInternalEvent17(SMidiEvent& event, uint8_t a);
// A meta event of the type with a copy of the bytes.
[[nodiscard]] bool SetMetaEvent(SMidiEvent& event, uint8_t type, const uint8_t* bytes, int length);

// Readers of meta events. They read only the bytes the event holds; a
// byte the event does not hold reads as 0 unless stated otherwise.
//
// Data bytes 0-2 as a 24-bit big-endian value (microseconds per quarter).
uint32_t GetMetaTempo(const SMidiEvent& event);

struct STimeSignature {
    uint8_t numerator = 0;         // 1-16
    uint8_t denominatorPower = 0;  // 0-4; the denominator is 2 to this power
};
// A numerator above 16 keeps its low 4 bits, and 0 (also after that) reads
// as 16; a denominator power of 5 or more keeps its low 2 bits.
STimeSignature GetMetaTimeSignature(const SMidiEvent& event);

// A key as the song database stores it.
struct SKeySignature {
    int8_t accidentals = 0;  // -7..+7, negative for flats
    int32_t mode = 0;        // 0 major, 1 minor
};
// The accidentals byte has bit 7 forced on when bit 6 is set (7-bit and
// 8-bit two's complement both read right); outside -7..+7 reads as C major;
// otherwise minor exactly when the second byte is not 0.
SKeySignature GetMetaKeySignature(const SMidiEvent& event);
// The two data bytes as they are.
void GetMetaKeySignatureRaw(const SMidiEvent& event, int8_t& sharps, uint8_t& minor);

// Data bytes 1-4 as a big-endian chord code; kNoChord when the event holds
// fewer than 5 bytes.
uint32_t GetMetaChord(const SMidiEvent& event);
// Also data byte 5 (64 when the event holds fewer than 6 bytes) and data
// byte 6 (0 when it holds fewer than 7).
uint32_t GetMetaChordEx(const SMidiEvent& event, uint8_t& byte5, uint8_t& byte6);

// Copies at most capacity - 1 data bytes and a NUL; answers the bytes copied
// (0, writing nothing, for a null buffer or a capacity below 1).
int GetMetaText(const SMidiEvent& event, char* buffer, int capacity);

// Data byte 1; data bytes 1 and 2.
uint8_t GetMetaOneParam(const SMidiEvent& event);
void GetMetaTwoParams(const SMidiEvent& event, uint8_t& first, uint8_t& second);
