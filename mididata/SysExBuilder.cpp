#include "mididata/SysExBuilder.h"

#include "mididata/MidiEvent.h"
#include "mididata/SysExService.h"
#include "platform/Pool.h"

#include <cstring>

namespace Lumora::Vantel::SysEx {

namespace {
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
} // namespace

// ---------------------------------------------------------------------------
// States

bool CEventBuilder::CState::Visit(const IFieldDescriptor& field)
{
    field.Accept(*this);
    return !(builder.IsFound() || builder.refused);
}

void CEventBuilder::CState::Skip(const IFieldDescriptor& field)
{
    builder.cursor.Skip(field.GetSize());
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

    bool Visit(const IFieldDescriptor& field) override
    {
        field.Accept(*this);
        return true;
    }
    void VisitConstant(const CConstantField& field) override
    {
        builder.cursor.Write(static_cast<unsigned char>(field.GetValue()));
    }
    void VisitParameter(const CParameterField& field) override
    {
        const int middle = field.GetMinimum() + (field.GetMaximum() - field.GetMinimum()) / 2;
        builder.cursor.Write(static_cast<unsigned char>(middle));
    }
    void VisitLocalValue(const CLocalValueField& field) override
    {
        if (field.IsDeviceId())
            builder.cursor.Write(static_cast<unsigned char>(CSysExApiV2::GetInstance()->GetDeviceId()));
        else
            Skip(field); // the library knows no other local value
    }
};

class CEventBuilder::CState_SetByte final : public CEventBuilder::CState {
public:
    using CState::CState;

    void VisitParameter(const CParameterField& field) override
    {
        if (field.GetIdentifier() != builder.requestIdentifier) {
            Skip(field);
            return;
        }
        if (!field.InRange(builder.requestByte)) {
            builder.refused = true;
            return;
        }
        builder.cursor.Write(static_cast<unsigned char>(builder.requestByte));
        builder.foundParameter = true;
    }
    void VisitLongParameter(const CLongParameterField& field) override
    {
        Skip(field);
        builder.foundLong = field.GetIdentifier() == builder.requestIdentifier;
    }
    void VisitBuffer(const CBufferField& field) override
    {
        Skip(field);
        builder.foundBuffer = field.GetIdentifier() == builder.requestIdentifier;
    }
};

class CEventBuilder::CState_SetDword final : public CEventBuilder::CState {
public:
    using CState::CState;

    void VisitParameter(const CParameterField& field) override
    {
        Skip(field);
        builder.foundParameter = field.GetIdentifier() == builder.requestIdentifier;
    }
    void VisitLongParameter(const CLongParameterField& field) override
    {
        if (field.GetIdentifier() != builder.requestIdentifier) {
            Skip(field);
            return;
        }
        WriteLongValue(field, builder.requestDword, builder.cursor);
        builder.foundLong = true;
    }
    void VisitBuffer(const CBufferField& field) override
    {
        Skip(field);
        builder.foundBuffer = field.GetIdentifier() == builder.requestIdentifier;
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
        if (packing == kPackingCarryAhead || packing == kPackingCarryFollows || !data)
            return true;
        for (uint32_t i = 0; i < length; ++i)
            if (data[i] >= 0x80)
                return false;
        return true;
    }

    void VisitParameter(const CParameterField& field) override
    {
        Skip(field);
        builder.foundParameter = field.GetIdentifier() == builder.requestIdentifier;
    }
    void VisitLongParameter(const CLongParameterField& field) override
    {
        Skip(field);
        builder.foundLong = field.GetIdentifier() == builder.requestIdentifier;
    }
    void VisitBuffer(const CBufferField& field) override
    {
        if (field.GetIdentifier() != builder.requestIdentifier) {
            Skip(field);
            return;
        }
        // Data of another length than the field's would spill into the next
        // field, and a 7-bit buffer stores its bytes as they are, so a byte of
        // 0x80 or more would be a status byte inside the message: both are
        // refused, the template bytes stay.
        if (!FitsSevenBits(field, builder.requestData, builder.requestLength)
            || !WriteBufferValue(field, builder.requestData, builder.requestLength, builder.cursor)) {
            builder.refused = true;
            return;
        }
        builder.foundBuffer = true;
    }
};

// ---------------------------------------------------------------------------
// Builder

CEventBuilder::CEventBuilder(const CMessageDescriptor& descriptor)
    : descriptor(descriptor), messageLength(descriptor.GetLength()),
      templateBytes(descriptor.GetLength(), 0),
      initialize(std::make_unique<CState_Initialize>(*this)),
      setByte(std::make_unique<CState_SetByte>(*this)),
      setDword(std::make_unique<CState_SetDword>(*this)),
      setBuffer(std::make_unique<CState_SetBuffer>(*this))
{
    templateBytes.front() = kSysExStart;
    templateBytes.back() = kSysExEnd;
    cursor.Attach(true, templateBytes.data() + 1, messageLength - 1);
    Walk(*initialize);
    cursor.Detach();
}

CEventBuilder::~CEventBuilder() = default;

bool CEventBuilder::Visit(const IFieldDescriptor& field)
{
    return state->Visit(field);
}

bool CEventBuilder::Walk(CState& walkState)
{
    state = &walkState;
    const bool completed = descriptor.Accept(*this);
    state = nullptr;
    return completed;
}

bool CEventBuilder::Begin(SMidiEvent& target)
{
    (void)End();  // seals an event still open; none is no fault
    uint8_t* data = target.InitSysEx(int(std::min<uint32_t>(messageLength, uint32_t(kMaxEventDataLength) + 1)));
    if (!data)
        return false;
    std::memcpy(data, templateBytes.data(), messageLength);
    event = &target;
    eventData = data;
    return true;
}

bool CEventBuilder::SetByte(char identifier, uint32_t value)
{
    if (!eventData)
        return false;
    cursor.Attach(true, eventData + 1, messageLength - 1);
    requestIdentifier = uint8_t(identifier);
    requestByte = value;
    foundParameter = foundLong = foundBuffer = refused = false;
    Walk(*setByte);
    return foundParameter;
}

bool CEventBuilder::SetDword(char identifier, uint32_t value)
{
    if (!eventData)
        return false;
    cursor.Attach(true, eventData + 1, messageLength - 1);
    requestIdentifier = uint8_t(identifier);
    requestDword = value;
    foundParameter = foundLong = foundBuffer = refused = false;
    Walk(*setDword);
    return foundLong;
}

bool CEventBuilder::SetBuffer(char identifier, const uint8_t* data, uint32_t length)
{
    if (!eventData)
        return false;
    cursor.Attach(true, eventData + 1, messageLength - 1);
    requestIdentifier = uint8_t(identifier);
    requestData = data;
    requestLength = length;
    foundParameter = foundLong = foundBuffer = refused = false;
    Walk(*setBuffer);
    return foundBuffer;
}

bool CEventBuilder::End()
{
    if (!eventData)
        return false;
    CSmallBlockPool::Seal(eventData);
    cursor.Detach();
    event = nullptr;
    eventData = nullptr;
    requestData = nullptr;
    return true;
}

} // namespace Lumora::Vantel::SysEx
