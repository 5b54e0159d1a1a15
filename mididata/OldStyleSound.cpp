#include "mididata/OldStyleSound.h"

#include "mididata/MidiEvent.h"

COldStyleSoundConverter::~COldStyleSoundConverter() = default;

void COldStyleSoundConverter::Setup()
{
    if (m_setUp) return;
    m_soundOn = std::make_unique<CInstrumentSysExMessage>(EInstrumentMessage::SoundOn);
    m_soundOff = std::make_unique<CInstrumentSysExMessage>(EInstrumentMessage::SoundOff);
    CSysExApiV2* service = CSysExApiV2::GetInstance();
    m_soundOnId = service->AddMessage(m_soundOn->GetDescriptor());
    m_soundOffId = service->AddMessage(m_soundOff->GetDescriptor());
    m_setUp = true;
}

bool COldStyleSoundConverter::Recognize(const SMidiEvent& event, uint32_t& word) const
{
    if (!m_setUp || event.GetKind() != kEventSysEx) return false;
    CSysExApiV2* service = CSysExApiV2::GetInstance();
    const SysExMessageId id = service->Recognize(&event);
    if (!id || (id != m_soundOnId && id != m_soundOffId)) return false;
    uint32_t channel = 0;
    uint32_t key = 0;
    uint32_t velocity = 0;
    // clang-format off
    if (!service->GetParameter(&event, id, 'C', channel) || !service->GetParameter(&event, id, 'K', key)
        || !service->GetParameter(&event, id, 'V', velocity))
        // clang-format on
        return false;
    const uint32_t kind = id == m_soundOnId ? kEventSoundOn : kEventSoundOff;
    word = kind | (channel & 0x0F) << 8 | (key & 0x7F) << 16 | (velocity & 0x7F) << 24;
    return true;
}

bool COldStyleSoundConverter::RecognizeInto(const SMidiEvent& event, uint32_t& word) const
{
    return Recognize(event, word);
}

bool COldStyleSoundConverter::ConvertInPlace(SMidiEvent& event) const
{
    uint32_t word = 0;
    if (!Recognize(event, word)) return false;
    ReleaseEventData(event);
    event.eventWord = word;
    event.dataWord = 0;
    return true;
}

bool COldStyleSoundConverter::ToSysEx(const SMidiEvent& event, SMidiEvent& target)
{
    if (!IsOldStyleSoundEvent(event)) return false;
    Setup();
    const uint8_t channel = event.GetChannel();
    const uint8_t key = event.GetData1();
    const uint8_t velocity = event.GetData2();
    // Build aside, so that a refused value leaves the target as it was.
    SMidiEvent built;
    const bool ok = event.GetKind() == kEventSoundOn
                        ? m_soundOn->BuildSoundOn(built, channel, key, velocity)
                        : m_soundOff->BuildSoundOff(built, channel, key, velocity);
    if (!ok) return false;
    ReleaseEventData(target);
    target.eventWord = built.eventWord;
    target.dataWord = built.dataWord;
    built.eventWord = kEventEmpty;
    built.dataWord = 0;
    return true;
}

bool COldStyleSoundConverter::ToSysExInPlace(SMidiEvent& event)
{
    // Kinds 12 and 13 hold no data, so building from the event into itself
    // reads everything before anything is released.
    return ToSysEx(event, event);
}

bool COldStyleSoundConverter::IsOldStyleSysEx(const SMidiEvent& event) const
{
    if (!m_setUp || event.GetKind() != kEventSysEx) return false;
    const SysExMessageId id = CSysExApiV2::GetInstance()->Recognize(&event);
    return id && (id == m_soundOnId || id == m_soundOffId);
}

bool COldStyleSoundConverter::IsOldStyleSoundEvent(const SMidiEvent& event)
{
    const uint8_t kind = event.GetKind();
    return kind == kEventSoundOn || kind == kEventSoundOff;
}
