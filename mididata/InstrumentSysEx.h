// The instrument's own system-exclusive messages: their descriptions, the
// message objects that pair a description with an event builder, and the
// packed bulk-data message.
//
// Every message begins F0 7D (the maker's manufacturer identifier) and the
// device identifier (Dev), and ends with F7. Identifiers are the characters
// shown, ranges minimum-maximum:
//
//   message                          bytes after F0                          length
//   chord variation selection        7D Dev 78 03 00 E(0-14) V(0-5)               9
//   style parameters, group 2        7D Dev 78 03 02 T(0-7) Y(0-4) G(0-2)
//                                    E(0-1) D(0-1) W(0-11)                       13
//   style parameters, group 3        7D Dev 78 03 03 E(0-14) C(0-3)
//                                    T: 24-byte buffer, 7-bit
//                                    M: 16 bits in 7-bit groups, MSB first (3 bytes)
//                                    D: 12-byte buffer, 7-bit
//                                    F(0-1)                                      49
//   style parameters, group 4        7D Dev 78 03 04 E(0-14) T(0-7) k K N(0-127)
//                                    F(0-25) t(0-4) r(0-1)                       15
//   style parameters, group 5        7D Dev 78 03 05 E(0-14) T(0-7) G(0-12)
//                                    S(0-4) s(0-4)                               12
//   style parameters, group 6        7D Dev 78 03 06 E(0-14) V(0-5) T(0-7)
//                                    R(0-11) C(0-23)                             12
//   old-style sound off              7D Dev 78 01 00 C(0-15) K(0-127) V(0-127)   10
//   old-style sound on               7D Dev 78 01 01 C(0-15) K(0-127) V(0-127)   10
//
// Bulk data: F0 7D Dev 60 type 01 <data packed 7/8 carry-ahead> F7, the
// packed length + 7 bytes.
//
// A build operation begins a spare event, sets the fields in message order
// while each succeeds, and ends it; only when every field was set does the
// message replace the caller's event. A value outside its field's range is
// refused (false, the caller's event as it was), so every byte between F0 and
// F7 stays below 0x80.
#pragma once

#include "mididata/SysExBuilder.h"
#include "mididata/SysExFields.h"

#include <cstdint>
#include <memory>

struct SMidiEvent;

enum class EInstrumentMessage : int {
    ChordVariationSelection = 0,
    StyleParameters2,
    StyleParameters3,
    StyleParameters4,
    StyleParameters5,
    StyleParameters6,
    SoundOff,
    SoundOn,
    Count
};

// Lengths of the fixed parts of group 3.
inline constexpr uint32_t kStyleNameLength = 24;
inline constexpr uint32_t kStyleValueCount = 12;

class CInstrumentSysExMessage {
public:
    explicit CInstrumentSysExMessage(EInstrumentMessage message);
    ~CInstrumentSysExMessage();
    CInstrumentSysExMessage(const CInstrumentSysExMessage&) = delete;
    CInstrumentSysExMessage& operator=(const CInstrumentSysExMessage&) = delete;

    EInstrumentMessage GetMessage() const { return m_message; }
    const Lumora::Vantel::SysEx::CMessageDescriptor& GetDescriptor() const { return m_descriptor; }
    Lumora::Vantel::SysEx::CEventBuilder& GetBuilder() { return *m_builder; }

    // Each operation builds its own message only; on another message object
    // it answers false and leaves the event alone.
    [[nodiscard]] bool BuildChordVariationSelection(SMidiEvent& event, uint8_t element,
                                                    uint8_t variation);
    [[nodiscard]] bool BuildStyleParameters2(SMidiEvent& event, uint8_t t, uint8_t y, uint8_t g,
                                             uint8_t e, uint8_t d, uint8_t w);
    // name: 24 bytes, each of 0x80 or above written as '?'; values: 12 signed
    // values, each clamped to -64..63 and stored plus 64; flag: F 1 or 0.
    [[nodiscard]] bool BuildStyleParameters3(SMidiEvent& event, uint8_t element, uint8_t c,
                                             const uint8_t* name, uint16_t m, const int8_t* values,
                                             bool flag);
    [[nodiscard]] bool BuildStyleParameters4(SMidiEvent& event, uint8_t e, uint8_t t, uint8_t k1,
                                             uint8_t k2, uint8_t n, uint8_t f, uint8_t t2,
                                             uint8_t r);
    [[nodiscard]] bool BuildStyleParameters5(SMidiEvent& event, uint8_t e, uint8_t t, uint8_t g,
                                             uint8_t s1, uint8_t s2);
    [[nodiscard]] bool BuildStyleParameters6(SMidiEvent& event, uint8_t e, uint8_t v, uint8_t t,
                                             uint8_t r, uint8_t c);
    [[nodiscard]] bool BuildSoundOff(SMidiEvent& event, uint8_t channel, uint8_t key,
                                     uint8_t velocity);
    [[nodiscard]] bool BuildSoundOn(SMidiEvent& event, uint8_t channel, uint8_t key,
                                    uint8_t velocity);

    // Makes the event the bulk-data message of the type (0-127) with the
    // data packed. False, the event untouched, for a type of 0x80 or more,
    // missing data, a message too long for an event, or no pool block.
    [[nodiscard]] static bool BuildBulkMessage(SMidiEvent& event, uint8_t type, const uint8_t* data,
                                               uint32_t length);
    // Reads a bulk-data message: n = event length - 7 stored bytes after the
    // six header bytes; no stored bytes (n <= 0) or a stored remainder
    // (n mod 8) of 1 is refused (size 0, false). The unpacked size is (n / 8) * 7 plus the
    // remainder - 1. The type (the fifth byte) is handed out when asked for.
    // Without a buffer: the size, true. With a buffer of fewer than size
    // bytes (size in: its capacity): the size, false. Otherwise the data
    // unpacked, the size, true.
    [[nodiscard]] static bool ParseBulkMessage(const SMidiEvent& event, uint8_t* type,
                                               uint8_t* buffer, uint32_t& size);
    // The same over the message's bytes.
    [[nodiscard]] static bool ParseBulkMessage(const uint8_t* bytes, uint32_t length, uint8_t* type,
                                               uint8_t* buffer, uint32_t& size);

private:
    // A setter of a build: the identifier and the byte value.
    struct SByteSetting {
        char identifier;
        uint32_t value;
    };
    [[nodiscard]] bool BuildBytes(SMidiEvent& event, EInstrumentMessage expected,
                                  const SByteSetting* settings, size_t count);

    EInstrumentMessage m_message;
    Lumora::Vantel::SysEx::CMessageDescriptor m_descriptor;
    std::unique_ptr<Lumora::Vantel::SysEx::CEventBuilder> m_builder;
};
