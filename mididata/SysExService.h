// The SysEx service: the process-wide object that holds the recognizer tree
// of the instrument's messages.
//
// Users add their message descriptors and get back the message's identifier
// (its leaf in the tree; a message added again gets the identifier it has
// already); Recognize answers the identifier of the message a SysEx event
// (kind 10) matches, null for any other event. The service reads no field of a recognised message: GetParameter
// answers false. Messages built on this system carry the device identifier
// 0; recognition takes 0x7F or 0.
//
// The operations keep the order of the instrument's service interface
// (GetSlotTable); the ones this program calls have methods, the others
// answer through CallOperation.
//
// The object is made by the layer's start-up (or on first use) and
// destroyed at exit; the layer's test reset destroys it, which empties the
// tree.
#pragma once

#include "mididata/SysExRecognizer.h"
#include "platform/ObjectBase.h"
#include "platform/ServiceSlots.h"

#include <cstdint>

struct SMidiEvent;

// A message as the service identifies it; null for none.
using SysExMessageId = const Lumora::Vantel::SysEx::CRecognizerTreeLeaf*;

class CSysExApiV2Impl;

class CSysExApiV2 : public CApiBase, public CGlobalObjectBase {
public:
    ~CSysExApiV2() override = default;

    // The process-wide service, made on first use when start-up has not made
    // it yet; never null.
    static CSysExApiV2Impl* GetInstance();
    static bool HasInstance();
    // The start-up and exit handlers of the service object.
    static void CreateInstance();
    static void DestroyInstance();

    // The operations in slot order with their fixed answers.
    static const CServiceSlotTable& GetSlotTable();
    virtual SServiceResult CallOperation(unsigned slot) = 0;

    // The tree's AddMessage: the message's identifier, null on failure.
    virtual SysExMessageId
    AddMessage(const Lumora::Vantel::SysEx::CMessageDescriptor& descriptor) = 0;
    // The same, and the handler is registered on the message with the value.
    virtual SysExMessageId
    AddMessageWithHandler(void* handler,
                          const Lumora::Vantel::SysEx::CMessageDescriptor& descriptor,
                          uint8_t value) = 0;
    // The identifier of the message the event matches; null for none.
    virtual SysExMessageId Recognize(const SMidiEvent* event) = 0;
    // Reads no field: false, value untouched.
    [[nodiscard]] virtual bool GetParameter(const SMidiEvent* event, SysExMessageId message,
                                            char field, uint32_t& value) = 0;
    virtual uint8_t GetDeviceId() = 0;
    virtual bool AcceptsAnyDevice() = 0;

protected:
    CSysExApiV2() = default;
    CSysExApiV2(const CSysExApiV2&) = delete;
    CSysExApiV2& operator=(const CSysExApiV2&) = delete;
};

class CSysExApiV2Impl final : public CSysExApiV2 {
public:
    CSysExApiV2Impl() = default;
    ~CSysExApiV2Impl() override = default;

    SServiceResult CallOperation(unsigned slot) override;

    SysExMessageId AddMessage(const Lumora::Vantel::SysEx::CMessageDescriptor& descriptor) override;
    SysExMessageId
    AddMessageWithHandler(void* handler,
                          const Lumora::Vantel::SysEx::CMessageDescriptor& descriptor,
                          uint8_t value) override;
    SysExMessageId Recognize(const SMidiEvent* event) override;
    [[nodiscard]] bool GetParameter(const SMidiEvent* event, SysExMessageId message, char field,
                                    uint32_t& value) override;
    uint8_t GetDeviceId() override { return 0; }
    bool AcceptsAnyDevice() override { return false; }

    const Lumora::Vantel::SysEx::CRecognizerTree& GetTree() const { return m_tree; }

private:
    Lumora::Vantel::SysEx::CRecognizerTree m_tree;
};
