// The SysEx event builder: makes SysEx events (kind 10) from one message
// descriptor.
//
// The builder keeps a template of the whole message (0xF0, the fields, 0xF7)
// with the constants written, every parameter at the middle of its range,
// long parameters and buffers 0 and the device identifier in its local
// value. Begin copies the template into the event; the setters write the
// fields that the caller names by identifier; End seals the event.
//
//   CEventBuilder builder(descriptor);
//   builder.Begin(event);
//   ok = builder.SetByte('E', 3) && builder.SetByte('V', 2);
//   builder.End();
//
// Each setter considers only the first field of its identifier and answers
// true when it wrote a field of its own kind. A byte outside the parameter's
// range, and data of 0x80 or more for a 7-bit buffer, are refused (false, the
// template bytes stay), so that no value of 0x80 or more lands between the
// 0xF0 and the 0xF7.
#pragma once

#include "mididata/MStream.h"
#include "mididata/SysExFields.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SMidiEvent;

namespace Lumora::Vantel::SysEx {

class CEventBuilder final : public CMessageDescriptor::IVisitor {
public:
    // A walk over the fields in one role.
    class CState : public IFieldDescriptor::IVisitor {
    public:
        explicit CState(CEventBuilder& builder) : m_builder(builder) {}
        // Handles one field; false ends the walk.
        virtual bool Visit(const IFieldDescriptor& field);

        // Default for every kind: move over the field.
        void VisitConstant(const CConstantField& field) override;
        void VisitParameter(const CParameterField& field) override;
        void VisitLongParameter(const CLongParameterField& field) override;
        void VisitBuffer(const CBufferField& field) override;
        void VisitLocalValue(const CLocalValueField& field) override;

    protected:
        void Skip(const IFieldDescriptor& field);
        CEventBuilder& m_builder;
    };
    class CState_Initialize;
    class CState_SetByte;
    class CState_SetDword;
    class CState_SetBuffer;

    // Builds the template; the descriptor must outlive the builder.
    explicit CEventBuilder(const CMessageDescriptor& descriptor);
    ~CEventBuilder() override;
    CEventBuilder(const CEventBuilder&) = delete;
    CEventBuilder& operator=(const CEventBuilder&) = delete;

    // Makes the event a SysEx event holding a copy of the template (what it
    // held before is released). False, the event left empty, when the pool
    // has no block or the message is too long for an event.
    [[nodiscard]] bool Begin(SMidiEvent& event);
    [[nodiscard]] bool SetByte(char identifier, uint32_t value);
    [[nodiscard]] bool SetDword(char identifier, uint32_t value);
    [[nodiscard]] bool SetBuffer(char identifier, const uint8_t* data, uint32_t length);
    // Seals the event's data and lets go of it; false without a Begin.
    [[nodiscard]] bool End();
    bool IsFound() const { return m_foundParameter || m_foundLong || m_foundBuffer; }

    uint32_t GetMessageLength() const { return m_messageLength; }
    const std::vector<uint8_t>& GetTemplate() const { return m_templateBytes; }
    const CMessageDescriptor& GetDescriptor() const { return m_descriptor; }

    // CMessageDescriptor::IVisitor: hands the field to the current state.
    bool Visit(const IFieldDescriptor& field) override;

private:
    bool Walk(CState& state);

    const CMessageDescriptor& m_descriptor;
    SMidiEvent* m_event = nullptr;
    uint8_t* m_eventData = nullptr;
    uint32_t m_messageLength;
    std::vector<uint8_t> m_templateBytes;
    CBufStream m_cursor;

    // The request of the running setter.
    uint8_t m_requestIdentifier = 0;
    uint32_t m_requestByte = 0;
    uint32_t m_requestDword = 0;
    const uint8_t* m_requestData = nullptr;
    uint32_t m_requestLength = 0;

    bool m_foundParameter = false;
    bool m_foundLong = false;
    bool m_foundBuffer = false;
    // The field of the identifier was found but refused the value.
    bool m_refused = false;

    CState* m_state = nullptr;
    std::unique_ptr<CState> m_initialize;
    std::unique_ptr<CState> m_setByte;
    std::unique_ptr<CState> m_setDword;
    std::unique_ptr<CState> m_setBuffer;
};

}  // namespace Lumora::Vantel::SysEx
