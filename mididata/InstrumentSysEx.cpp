/*
 * Builds the instrument's SysEx events and packs and unpacks its bulk data messages. Each object
 * serves one message kind: the constructor turns that kind's row of the table into a descriptor
 * and a builder, and the Build methods for other kinds then fail. Values are set by one-letter
 * identifier, which ties the letters in each Build method to those in the table row. The bulk
 * functions bypass the descriptor and lay out their bytes directly. Events are built in a spare
 * object and moved to the caller's event after the last step has succeeded.
 */
#include "mididata/InstrumentSysEx.h"

#include "mididata/MidiEvent.h"
#include "mididata/MStream.h"
#include "mididata/SysExService.h"
#include "platform/Pool.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace Lumora::Vantel::SysEx;

namespace {

constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kManufacturer = 0x7D;
constexpr uint8_t kStyleGroup = 0x78;
constexpr uint8_t kBulkData = 0x60;
constexpr uint8_t kBulkFormat = 0x01;
// F0 7D Dev 60 type 01 before the data, F7 after it.
constexpr uint32_t kBulkHeader = 6;
// The six header bytes and the closing F7, 7 bytes in all.
constexpr uint32_t kBulkOverhead = kBulkHeader + 1;
// Counted from F0 at offset 0, so the type follows F0, 7D, the device number and 60.
constexpr uint32_t kTypeOffset = 4;
// A full group of packed bytes, including the byte that carries the top bits of the others.
constexpr uint32_t kPackedGroup = 8;

constexpr char kUnprintable = '?';
constexpr int kValueMin = -64;
constexpr int kValueMax = 63;
constexpr int kValueBias = 64;

// One field of a description.
enum class EField { Constant, Device, Parameter, Long, Buffer };
// The meaning of a and b depends on the kind. Both are single bytes, so a buffer length given here
// must not exceed 255.
struct SFieldSpec {
    EField kind;
    char identifier;
    uint8_t a;  // constant value, minimum, total bits or data length
    uint8_t b;  // maximum or bits per byte
};

// Rows begin with the manufacturer byte; F0 and F7 are not listed as fields. count must match the
// fields written in the row: a larger one would add zeroed entries, which read as constants of
// value 0, and a smaller one would drop the last fields.
struct SMessageSpec {
    const char* name;
    SFieldSpec fields[16];
    size_t count;
};

constexpr SFieldSpec C(uint8_t value) { return {EField::Constant, 0, value, 0}; }
constexpr SFieldSpec Dev() { return {EField::Device, 0, 0, 0}; }
constexpr SFieldSpec P(char id, uint8_t min, uint8_t max)
{
    return {EField::Parameter, id, min, max};
}
// A 16-bit value at 7 bits per byte takes three message bytes, since two would hold 14 bits.
constexpr SFieldSpec L(char id, uint8_t bits, uint8_t perByte)
{
    return {EField::Long, id, bits, perByte};
}
constexpr SFieldSpec B(char id, uint8_t length) { return {EField::Buffer, id, length, 0}; }

const char kStyleParameters[] = "LUMO Style Parameters";

// In the order of EInstrumentMessage.
const SMessageSpec kMessages[] = {
    {"LUMO Chord Variation Selection",
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x03), C(0x00), P('E', 0, 14), P('V', 0, 5)},
     7},
    {kStyleParameters,
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x03), C(0x02), P('T', 0, 7), P('Y', 0, 4),
      P('G', 0, 2), P('E', 0, 1), P('D', 0, 1), P('W', 0, 11)},
     11},
    {kStyleParameters,
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x03), C(0x03), P('E', 0, 14), P('C', 0, 3),
      B('T', kStyleNameLength), L('M', 16, 7), B('D', kStyleValueCount), P('F', 0, 1)},
     11},
    {kStyleParameters,
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x03), C(0x04), P('E', 0, 14), P('T', 0, 7),
      P('k', 0, 127), P('K', 0, 127), P('N', 0, 127), P('F', 0, 25), P('t', 0, 4), P('r', 0, 1)},
     13},
    {kStyleParameters,
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x03), C(0x05), P('E', 0, 14), P('T', 0, 7),
      P('G', 0, 12), P('S', 0, 4), P('s', 0, 4)},
     10},
    {kStyleParameters,
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x03), C(0x06), P('E', 0, 14), P('V', 0, 5),
      P('T', 0, 7), P('R', 0, 11), P('C', 0, 23)},
     10},
    {"LUMO Arvo SOUND_OFF event (old style)",
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x01), C(0x00), P('C', 0, 15), P('K', 0, 127),
      P('V', 0, 127)},
     8},
    {"LUMO Arvo SOUND_ON event (old style)",
     {C(kManufacturer), Dev(), C(kStyleGroup), C(0x01), C(0x01), P('C', 0, 15), P('K', 0, 127),
      P('V', 0, 127)},
     8},
};
// This checks the number of rows, not their order. Two swapped rows would still compile and give
// both messages the wrong layout.
static_assert(std::size(kMessages) == size_t(EInstrumentMessage::Count),
              "one description per message");

// Fields are added in table order, which is their order in the message. The device number is
// entered as a reference to a local value, so the table holds no number for it.
void Describe(CMessageDescriptor& descriptor, const SMessageSpec& spec)
{
    descriptor.SetName(spec.name);
    for (size_t i = 0; i < spec.count; ++i) {
        const SFieldSpec& f = spec.fields[i];
        switch (f.kind) {
        case EField::Constant: descriptor.AddConstant(f.a); break;
        case EField::Device: descriptor.AddLocalValue(kLocalDeviceId); break;
        case EField::Parameter: descriptor.AddField(CParameterField(f.identifier, f.a, f.b)); break;
        case EField::Long:
            descriptor.AddField(CLongParameterField(f.identifier, f.a, f.b, kMostSignificantFirst));
            break;
        case EField::Buffer:
            descriptor.AddField(CBufferField(f.identifier, f.a, kPacking7Bit));
            break;
        }
    }
}

// Moves a finished event into the target, releasing what the target held.
void MoveEvent(SMidiEvent& from, SMidiEvent& to)
{
    ReleaseEventData(to);
    to.eventWord = from.eventWord;
    to.dataWord = from.dataWord;
    from.eventWord = kEventEmpty;
    from.dataWord = 0;
}

}  // namespace

// The message value is the index into the table, so Count itself is not a valid argument.
CInstrumentSysExMessage::CInstrumentSysExMessage(EInstrumentMessage message) : m_message(message)
{
    Describe(m_descriptor, kMessages[size_t(message)]);
    m_builder = std::make_unique<CEventBuilder>(m_descriptor);
}

CInstrumentSysExMessage::~CInstrumentSysExMessage()
{
    // The builder was made from the descriptor, so it goes before the descriptor's fields are
    // cleared.
    m_builder.reset();
    m_descriptor.Clear();
}

bool CInstrumentSysExMessage::BuildBytes(SMidiEvent& event, EInstrumentMessage expected,
                                         const SByteSetting* settings, size_t count)
{
    // Built into a spare event: a refused value leaves the caller's as it was.
    SMidiEvent built;
    if (m_message != expected || !m_builder->Begin(built)) return false;
    bool all = true;
    // The first refused value ends the loop, but End below still runs so that the begun event is
    // finished before it is released.
    for (size_t i = 0; i < count && all; ++i)
        all = m_builder->SetByte(settings[i].identifier, settings[i].value);
    (void)m_builder->End();  // begun above: the event is always sealed
    if (!all) return false;  // the spare event is released with it
    MoveEvent(built, event);
    return true;
}

bool CInstrumentSysExMessage::BuildChordVariationSelection(SMidiEvent& event, uint8_t element,
                                                           uint8_t variation)
{
    // The letters must be those of the message's own row: T is a number in some rows and the name
    // buffer in another.
    const SByteSetting s[] = {{'E', element}, {'V', variation}};
    return BuildBytes(event, EInstrumentMessage::ChordVariationSelection, s, std::size(s));
}

bool CInstrumentSysExMessage::BuildStyleParameters2(SMidiEvent& event, uint8_t t, uint8_t y,
                                                    uint8_t g, uint8_t e, uint8_t d, uint8_t w)
{
    const SByteSetting s[] = {{'T', t}, {'Y', y}, {'G', g}, {'E', e}, {'D', d}, {'W', w}};
    return BuildBytes(event, EInstrumentMessage::StyleParameters2, s, std::size(s));
}

// Does the work of BuildBytes itself because this message also has buffers and a 16-bit value.
// name must supply kStyleNameLength bytes, as no terminator is looked for, and values must supply
// kStyleValueCount entries.
bool CInstrumentSysExMessage::BuildStyleParameters3(SMidiEvent& event, uint8_t element, uint8_t c,
                                                    const uint8_t* name, uint16_t m,
                                                    const int8_t* values, bool flag)
{
    if (m_message != EInstrumentMessage::StyleParameters3 || !name || !values) return false;
    // The 7-bit buffers carry their bytes as they are: keep them below 0x80.
    uint8_t text[kStyleNameLength];
    for (uint32_t i = 0; i < kStyleNameLength; ++i)
        text[i] = name[i] < 0x80 ? name[i] : uint8_t(kUnprintable);
    uint8_t biased[kStyleValueCount];
    // Clamping to -64..63 and adding 64 gives 0..127, which fits in 7 bits: -64 becomes 0, 0
    // becomes 64, and 100 is first cut to 63 and becomes 127.
    for (uint32_t i = 0; i < kStyleValueCount; ++i)
        biased[i] = uint8_t(std::clamp<int>(values[i], kValueMin, kValueMax) + kValueBias);

    SMidiEvent built;
    if (!m_builder->Begin(built)) return false;
    const bool all = m_builder->SetByte('E', element) && m_builder->SetByte('C', c) &&
                     m_builder->SetBuffer('T', text, kStyleNameLength) &&
                     m_builder->SetDword('M', m) &&
                     m_builder->SetBuffer('D', biased, kStyleValueCount) &&
                     m_builder->SetByte('F', flag ? 1 : 0);
    (void)m_builder->End();  // begun above: the event is always sealed
    if (!all) return false;
    MoveEvent(built, event);
    return true;
}

bool CInstrumentSysExMessage::BuildStyleParameters4(SMidiEvent& event, uint8_t e, uint8_t t,
                                                    uint8_t k1, uint8_t k2, uint8_t n, uint8_t f,
                                                    uint8_t t2, uint8_t r)
{
    // Identifiers differ by case: k1 goes to the small k and k2 to the capital K. Both fields have
    // the range 0 to 127, so swapping them would not be refused.
    const SByteSetting s[] = {{'E', e}, {'T', t}, {'k', k1}, {'K', k2},
                              {'N', n}, {'F', f}, {'t', t2}, {'r', r}};
    return BuildBytes(event, EInstrumentMessage::StyleParameters4, s, std::size(s));
}

bool CInstrumentSysExMessage::BuildStyleParameters5(SMidiEvent& event, uint8_t e, uint8_t t,
                                                    uint8_t g, uint8_t s1, uint8_t s2)
{
    // Here the capital comes first: s1 goes to S and s2 to s, the reverse of the k pair in
    // BuildStyleParameters4. Their ranges are equal too.
    const SByteSetting s[] = {{'E', e}, {'T', t}, {'G', g}, {'S', s1}, {'s', s2}};
    return BuildBytes(event, EInstrumentMessage::StyleParameters5, s, std::size(s));
}

bool CInstrumentSysExMessage::BuildStyleParameters6(SMidiEvent& event, uint8_t e, uint8_t v,
                                                    uint8_t t, uint8_t r, uint8_t c)
{
    const SByteSetting s[] = {{'E', e}, {'V', v}, {'T', t}, {'R', r}, {'C', c}};
    return BuildBytes(event, EInstrumentMessage::StyleParameters6, s, std::size(s));
}

bool CInstrumentSysExMessage::BuildSoundOff(SMidiEvent& event, uint8_t channel, uint8_t key,
                                            uint8_t velocity)
{
    // Sound off and sound on take the same letters and ranges, so the expected message is what
    // keeps an object made for one from building the other.
    const SByteSetting s[] = {{'C', channel}, {'K', key}, {'V', velocity}};
    return BuildBytes(event, EInstrumentMessage::SoundOff, s, std::size(s));
}

bool CInstrumentSysExMessage::BuildSoundOn(SMidiEvent& event, uint8_t channel, uint8_t key,
                                           uint8_t velocity)
{
    const SByteSetting s[] = {{'C', channel}, {'K', key}, {'V', velocity}};
    return BuildBytes(event, EInstrumentMessage::SoundOn, s, std::size(s));
}

// ---------------------------------------------------------------------------
// Bulk data

bool CInstrumentSysExMessage::BuildBulkMessage(SMidiEvent& event, uint8_t type, const uint8_t* data,
                                               uint32_t length)
{
    // The type is a data byte inside a SysEx message, so its top bit must be clear. Null data is
    // accepted for length 0.
    if (type >= 0x80 || (length != 0 && !data)) return false;
    const uint64_t packed = CBufferField::EncodedLength(length, kPackingCarryAhead);
    // The sum is kept in 64 bits and checked before the casts to int and uint32_t below. With 16
    // packed bytes the total is 23, and F7 lands at index 22.
    const uint64_t total = packed + kBulkOverhead;
    if (!IsEventDataLengthAllowed(int64_t(total))) return false;

    SMidiEvent built;
    uint8_t* bytes = built.InitSysEx(int(total));
    if (!bytes) return false;
    const uint8_t header[kBulkHeader] = {
        kSysExStart, kManufacturer, CSysExApiV2::GetInstance()->GetDeviceId(),
        kBulkData,   type,          kBulkFormat};
    std::memcpy(bytes, header, kBulkHeader);
    CBufStream out;
    out.Attach(true, bytes + kBulkHeader, uint32_t(packed));
    const CBufferField field(0, length, kPackingCarryAhead);
    // Nothing may remain of the room: the packed bytes must end exactly where F7 goes, or the
    // message would contain bytes that were never written.
    const bool written =
        WriteBufferValue(field, data, length, out) && !out.HasFailed() && out.GetRemaining() == 0;
    bytes[total - 1] = kSysExEnd;
    CSmallBlockPool::Seal(bytes);
    if (!written) return false;  // the built event is released with it
    MoveEvent(built, event);
    return true;
}

bool CInstrumentSysExMessage::ParseBulkMessage(const SMidiEvent& event, uint8_t* type,
                                               uint8_t* buffer, uint32_t& size)
{
    // A length below zero becomes 0 here, because the cast alone would turn -1 into 4294967295 and
    // pass the length test.
    const SEventData data = GetEventData(event);
    return ParseBulkMessage(data.bytes, data.length > 0 ? uint32_t(data.length) : 0, type, buffer,
                            size);
}

// On entry size is the capacity of buffer, on return the unpacked length. With a null buffer the
// call just reports type and length, so a caller can ask first, provide that much room and call
// again with the same size. The header bytes and the closing F7 are not compared, so the bytes
// must already be known to be a bulk message.
bool CInstrumentSysExMessage::ParseBulkMessage(const uint8_t* bytes, uint32_t length, uint8_t* type,
                                               uint8_t* buffer, uint32_t& size)
{
    const uint32_t capacity = size;
    size = 0;
    // A message without stored bytes (n <= 0) carries nothing to read.
    if (!bytes || length <= kBulkOverhead) return false;
    const uint32_t stored = length - kBulkOverhead;
    const uint32_t remainder = stored % kPackedGroup;
    // A trailing group of one byte would be a carry byte with no data behind it.
    if (remainder == 1) return false;
    // Each group gives up one byte to the carry. For 11 stored bytes there is one full group and a
    // remainder of 3, which gives kPackGroup + 2 bytes.
    const uint32_t unpacked = stored / kPackedGroup * kPackGroup + (remainder ? remainder - 1 : 0);
    if (type) *type = bytes[kTypeOffset];
    size = unpacked;
    if (!buffer) return true;
    // Type and size are already set at this point, so a caller whose buffer is too small learns
    // the length it needs.
    if (capacity < unpacked) return false;
    CBufStream in;
    in.Attach(false, bytes + kBulkHeader, stored);
    const CBufferField field(0, unpacked, kPackingCarryAhead);
    return ReadBufferValue(field, in, buffer, capacity);
}
