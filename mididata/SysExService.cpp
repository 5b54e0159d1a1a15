#include "mididata/SysExService.h"

#include "mididata/MidiEvent.h"

using Lumora::Vantel::SysEx::CMessageDescriptor;
using Lumora::Vantel::SysEx::CRecognizerTreeLeaf;

namespace {

using A = EServiceAnswer;

// The service's operations in slot order.
const SServiceSlotRun kSysExApiSlots[] = {
    {1, A::Destructor, "~CSysExApiV2", 0},
    {4, A::Null, "CGlobalObjectBase", 0},
    {2, A::Zero, "CApiBase", 0},
    {4, A::MinusOne, nullptr, 0},
    {4, A::Zero, nullptr, 0},
    {1, A::Named, "AddMessage", 0},
    {1, A::Named, "AddMessageWithHandler", 0},
    {11, A::False, nullptr, 0},
    {1, A::Named, "Recognize", 0},
    {1, A::Named, "GetParameter", 0},
    {1, A::False, nullptr, 0},
    {1, A::Zero, nullptr, 0},
    {1, A::False, nullptr, 0},
    {2, A::Zero, nullptr, 0},
    {1, A::False, nullptr, 0},
    {1, A::Named, "GetDeviceId", 0},
    {1, A::NoEffect, nullptr, 0},
    {1, A::Named, "AcceptsAnyDevice", 0},
    {2, A::NoEffect, nullptr, 0},
};

using Instance = TServiceInstance<CSysExApiV2Impl>;

}  // namespace

CSysExApiV2Impl* CSysExApiV2::GetInstance() { return Instance::Get(); }

bool CSysExApiV2::HasInstance() { return Instance::Exists(); }

void CSysExApiV2::CreateInstance() { Instance::Create(); }

void CSysExApiV2::DestroyInstance() { Instance::Destroy(); }

const CServiceSlotTable& CSysExApiV2::GetSlotTable()
{
    static const CServiceSlotTable table(kSysExApiSlots,
                                         sizeof(kSysExApiSlots) / sizeof(kSysExApiSlots[0]));
    return table;
}

SServiceResult CSysExApiV2Impl::CallOperation(unsigned slot) { return GetSlotTable().Answer(slot); }

SysExMessageId CSysExApiV2Impl::AddMessage(const CMessageDescriptor& descriptor)
{
    return m_tree.AddMessage(descriptor);
}

SysExMessageId CSysExApiV2Impl::AddMessageWithHandler(void* handler,
                                                      const CMessageDescriptor& descriptor,
                                                      uint8_t value)
{
    CRecognizerTreeLeaf* leaf = m_tree.AddMessage(descriptor);
    if (leaf) leaf->Register(handler, value);
    return leaf;
}

SysExMessageId CSysExApiV2Impl::Recognize(const SMidiEvent* event)
{
    // Only a SysEx event holds a message; a meta event's bytes may look alike.
    return event && event->GetKind() == kEventSysEx ? m_tree.Recognize(event) : nullptr;
}

bool CSysExApiV2Impl::GetParameter(const SMidiEvent*, SysExMessageId, char, uint32_t&)
{
    return false;
}
