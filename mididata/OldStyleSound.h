// Conversion between the instrument's old-style sound on and sound off SysEx
// messages and their own event kinds: 13 (sound on) and 12 (sound off), with
// channel, key and velocity as for a note off.
//
// The converter keeps its own two message objects and asks the SysEx service
// for their identifiers. Recognition reads the fields C (channel), K (key)
// and V (velocity) through the service's GetParameter, which answers false
// on this system: an old-style message stays a SysEx event (kind 10). The
// other way, kinds 12 and 13 are built as SysEx messages that the service
// recognises under the converter's identifiers.
#pragma once

#include "mididata/InstrumentSysEx.h"
#include "mididata/SysExService.h"

#include <cstdint>
#include <memory>

struct SMidiEvent;

class COldStyleSoundConverter {
public:
    COldStyleSoundConverter() = default;
    ~COldStyleSoundConverter();
    COldStyleSoundConverter(const COldStyleSoundConverter&) = delete;
    COldStyleSoundConverter& operator=(const COldStyleSoundConverter&) = delete;

    // Creates the sound on and then the sound off message and adds both to
    // the SysEx service; a second call does nothing.
    void Setup();
    bool IsSetUp() const { return m_setUp; }

    // The event word of kind 13 or 12 with channel, key and velocity for a
    // SysEx event that is one of the two messages and whose fields could be
    // read; false otherwise.
    [[nodiscard]] bool Recognize(const SMidiEvent& event, uint32_t& word) const;
    // The same (the event is not touched).
    [[nodiscard]] bool RecognizeInto(const SMidiEvent& event, uint32_t& word) const;
    // Rewrites a recognised message as kind 12 or 13, releasing its SysEx
    // data; anything else is left as it is (false).
    bool ConvertInPlace(SMidiEvent& event) const;

    // Builds the SOUND_ON message for kind 13 and SOUND_OFF for kind 12 into
    // target (what it held is released once the message is built); other
    // kinds, and values outside the fields' ranges, are refused with target
    // untouched.
    [[nodiscard]] bool ToSysEx(const SMidiEvent& event, SMidiEvent& target);
    // The same in place; a refused event stays as it was.
    [[nodiscard]] bool ToSysExInPlace(SMidiEvent& event);

    // A SysEx event that matches either message.
    bool IsOldStyleSysEx(const SMidiEvent& event) const;
    // An event of kind 12 or 13.
    static bool IsOldStyleSoundEvent(const SMidiEvent& event);

    SysExMessageId GetSoundOnId() const { return m_soundOnId; }
    SysExMessageId GetSoundOffId() const { return m_soundOffId; }

private:
    SysExMessageId m_soundOnId = nullptr;
    SysExMessageId m_soundOffId = nullptr;
    std::unique_ptr<CInstrumentSysExMessage> m_soundOn;
    std::unique_ptr<CInstrumentSysExMessage> m_soundOff;
    bool m_setUp = false;
};
