/*
 * Builds SysEx events by walking a message descriptor's fields with a state object that decides
 * what happens at each field. The constructor walks once to fill a template; Begin copies it into
 * an event, each setter walks again to overwrite one field in the event's bytes, and End seals
 * them. All walks share one cursor, the request members and the found and refused flags. The
 * setters work just between a successful Begin and the next End.
 */
#include "mididata/SysExBuilder.h"

#include "mididata/MidiEvent.h"
#include "mididata/SysExService.h"
#include "platform/Pool.h"

#include <cstring>

namespace Lumora::Vantel::SysEx {

namespace {
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
}  // namespace

// ---------------------------------------------------------------------------
// States

bool CEventBuilder::CState::Visit(const IFieldDescriptor& field)
{
    field.Accept(*this);
    // The setters clear these flags before a walk, so the walk ends at the first field with the
    // requested identifier, whether it was written, refused or of another kind.
    return !(m_builder.IsFound() || m_builder.m_refused);
}

void CEventBuilder::CState::Skip(const IFieldDescriptor& field)
{
    // The cursor must stand on the first byte of the next field whenever the walk goes on, so a
    // visit that writes nothing still moves by the field's full size. Otherwise later writes would
    // land in the wrong field.
    m_builder.m_cursor.Skip(field.GetSize());
}

void CEventBuilder::CState::VisitConstant(const CConstantField& field) { Skip(field); }
void CEventBuilder::CState::VisitParameter(const CParameterField& field) { Skip(field); }
void CEventBuilder::CState::VisitLongParameter(const CLongParameterField& field) { Skip(field); }
void CEventBuilder::CState::VisitBuffer(const CBufferField& field) { Skip(field); }
void CEventBuilder::CState::VisitLocalValue(const CLocalValueField& field) { Skip(field); }

// Fills the template: constants, parameters at the middle of their range,
// the device identifier; long parameters and buffers stay 0.
class CEventBuilder::CState_Initialize final : public CEventBuilder::CState {
public:
    using CState::CState;

    // The template needs every field, so this version ignores the found and refused flags, which
    // belong to the setters' requests.
    bool Visit(const IFieldDescriptor& field) override
    {
        field.Accept(*this);
        return true;
    }
    void VisitConstant(const CConstantField& field) override
    {
        m_builder.m_cursor.Write(static_cast<unsigned char>(field.GetValue()));
    }
    void VisitParameter(const CParameterField& field) override
    {
        // A range of 1 to 16 gives 1 + 15 / 2 = 8; the division rounds down, so 0 to 127 gives 63.
        const int middle = field.GetMinimum() + (field.GetMaximum() - field.GetMinimum()) / 2;
        m_builder.m_cursor.Write(static_cast<unsigned char>(middle));
    }
    void VisitLocalValue(const CLocalValueField& field) override
    {
        if (field.IsDeviceId())
            m_builder.m_cursor.Write(
                static_cast<unsigned char>(CSysExApiV2::GetInstance()->GetDeviceId()));
        else
            Skip(field);  // the library knows no other local value
    }
};

// Writes a one-byte value. A long parameter or buffer with the requested identifier also ends the
// walk but sets its own flag, so SetByte then returns false while IsFound returns true.
class CEventBuilder::CState_SetByte final : public CEventBuilder::CState {
public:
    using CState::CState;

    void VisitParameter(const CParameterField& field) override
    {
        if (field.GetIdentifier() != m_builder.m_requestIdentifier) {
            Skip(field);
            return;
        }
        // The check uses the full 32-bit request, before the cast to a byte: 0x101 is refused for
        // a range of 0 to 127 instead of being stored as 0x01.
        if (!field.InRange(m_builder.m_requestByte)) {
            m_builder.m_refused = true;
            return;
        }
        m_builder.m_cursor.Write(static_cast<unsigned char>(m_builder.m_requestByte));
        m_builder.m_foundParameter = true;
    }
    void VisitLongParameter(const CLongParameterField& field) override
    {
        Skip(field);
        m_builder.m_foundLong = field.GetIdentifier() == m_builder.m_requestIdentifier;
    }
    void VisitBuffer(const CBufferField& field) override
    {
        Skip(field);
        m_builder.m_foundBuffer = field.GetIdentifier() == m_builder.m_requestIdentifier;
    }
};

// Writes a value spread over the bytes of a long parameter. Nothing is refused for its size:
// WriteLongValue drops the bits above the field's value mask.
class CEventBuilder::CState_SetDword final : public CEventBuilder::CState {
public:
    using CState::CState;

    void VisitParameter(const CParameterField& field) override
    {
        Skip(field);
        m_builder.m_foundParameter = field.GetIdentifier() == m_builder.m_requestIdentifier;
    }
    void VisitLongParameter(const CLongParameterField& field) override
    {
        if (field.GetIdentifier() != m_builder.m_requestIdentifier) {
            Skip(field);
            return;
        }
        WriteLongValue(field, m_builder.m_requestDword, m_builder.m_cursor);
        m_builder.m_foundLong = true;
    }
    void VisitBuffer(const CBufferField& field) override
    {
        Skip(field);
        m_builder.m_foundBuffer = field.GetIdentifier() == m_builder.m_requestIdentifier;
    }
};

class CEventBuilder::CState_SetBuffer final : public CEventBuilder::CState {
public:
    using CState::CState;

    // The 7/8 packings move bit 7 into their carry bytes; any other packing
    // needs data bytes below 0x80.
    static bool FitsSevenBits(const CBufferField& field, const uint8_t* data, uint32_t length)
    {
        const uint32_t packing = field.GetPacking();
        // Missing data passes here; WriteBufferValue then refuses it unless the length is 0.
        if (packing == kPackingCarryAhead || packing == kPackingCarryFollows || !data) return true;
        for (uint32_t i = 0; i < length; ++i)
            if (data[i] >= 0x80) return false;
        return true;
    }

    void VisitParameter(const CParameterField& field) override
    {
        Skip(field);
        m_builder.m_foundParameter = field.GetIdentifier() == m_builder.m_requestIdentifier;
    }
    void VisitLongParameter(const CLongParameterField& field) override
    {
        Skip(field);
        m_builder.m_foundLong = field.GetIdentifier() == m_builder.m_requestIdentifier;
    }
    void VisitBuffer(const CBufferField& field) override
    {
        if (field.GetIdentifier() != m_builder.m_requestIdentifier) {
            Skip(field);
            return;
        }
        // Data of another length than the field's would spill into the next
        // field, and a 7-bit buffer stores its bytes as they are, so a byte of
        // 0x80 or more would be a status byte inside the message: both are
        // refused, the template bytes stay.
        if (!FitsSevenBits(field, m_builder.m_requestData, m_builder.m_requestLength) ||
            !WriteBufferValue(field, m_builder.m_requestData, m_builder.m_requestLength,
                              m_builder.m_cursor)) {
            m_builder.m_refused = true;
            return;
        }
        m_builder.m_foundBuffer = true;
    }
};

// ---------------------------------------------------------------------------
// Builder

CEventBuilder::CEventBuilder(const CMessageDescriptor& descriptor)
    : m_descriptor(descriptor), m_messageLength(descriptor.GetLength()),
      m_templateBytes(descriptor.GetLength(), 0),
      m_initialize(std::make_unique<CState_Initialize>(*this)),
      m_setByte(std::make_unique<CState_SetByte>(*this)),
      m_setDword(std::make_unique<CState_SetDword>(*this)),
      m_setBuffer(std::make_unique<CState_SetBuffer>(*this))
{
    // GetLength counts at least the two frame bytes, so front and back are distinct even without
    // fields. The length is read once, while each walk follows the descriptor as it then is, so
    // its fields must not change while the builder is in use.
    m_templateBytes.front() = kSysExStart;
    m_templateBytes.back() = kSysExEnd;
    // The cursor starts behind the 0xF0, at position 1. The field sizes add up to the message
    // length minus 2, so the walk ends just before the 0xF7.
    m_cursor.Attach(true, m_templateBytes.data() + 1, m_messageLength - 1);
    Walk(*m_initialize);
    m_cursor.Detach();
}

CEventBuilder::~CEventBuilder() = default;

bool CEventBuilder::Visit(const IFieldDescriptor& field) { return m_state->Visit(field); }

bool CEventBuilder::Walk(CState& walkState)
{
    m_state = &walkState;
    // For a setter that found its field this is false, since the state stops the walk there. The
    // setters therefore judge by the flags and not by this result.
    const bool completed = m_descriptor.Accept(*this);
    m_state = nullptr;
    return completed;
}

bool CEventBuilder::Begin(SMidiEvent& target)
{
    (void)End();  // seals an event still open; none is no fault
    // A length above the limit is cut to the limit plus 1: it then fits in an int without turning
    // negative and is still too long.
    uint8_t* data = target.InitSysEx(
        int(std::min<uint32_t>(m_messageLength, uint32_t(kMaxEventDataLength) + 1)));
    if (!data) return false;
    std::memcpy(data, m_templateBytes.data(), m_messageLength);
    m_event = &target;
    m_eventData = data;
    return true;
}

bool CEventBuilder::SetByte(char identifier, uint32_t value)
{
    if (!m_eventData) return false;
    // Each call starts again at the first field, so the setters may run in any order and
    // repeatedly.
    m_cursor.Attach(true, m_eventData + 1, m_messageLength - 1);
    // The fields hold their identifiers as uint8_t too, so characters above 0x7F match even where
    // char is signed.
    m_requestIdentifier = uint8_t(identifier);
    m_requestByte = value;
    // A flag left from the previous call would end the walk after its first field.
    m_foundParameter = m_foundLong = m_foundBuffer = m_refused = false;
    Walk(*m_setByte);
    return m_foundParameter;
}

bool CEventBuilder::SetDword(char identifier, uint32_t value)
{
    if (!m_eventData) return false;
    m_cursor.Attach(true, m_eventData + 1, m_messageLength - 1);
    m_requestIdentifier = uint8_t(identifier);
    m_requestDword = value;
    m_foundParameter = m_foundLong = m_foundBuffer = m_refused = false;
    Walk(*m_setDword);
    return m_foundLong;
}

bool CEventBuilder::SetBuffer(char identifier, const uint8_t* data, uint32_t length)
{
    if (!m_eventData) return false;
    m_cursor.Attach(true, m_eventData + 1, m_messageLength - 1);
    m_requestIdentifier = uint8_t(identifier);
    m_requestData = data;
    m_requestLength = length;
    m_foundParameter = m_foundLong = m_foundBuffer = m_refused = false;
    Walk(*m_setBuffer);
    return m_foundBuffer;
}

bool CEventBuilder::End()
{
    if (!m_eventData) return false;
    // Seal needs the pointer before it is dropped below. With m_eventData null, the setters and a
    // second End return false until the next Begin.
    CSmallBlockPool::Seal(m_eventData);
    m_cursor.Detach();
    m_event = nullptr;
    m_eventData = nullptr;
    m_requestData = nullptr;
    return true;
}

}  // namespace Lumora::Vantel::SysEx
