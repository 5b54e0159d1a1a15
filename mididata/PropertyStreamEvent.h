// The one bridge between the event record and the property stream's record
// values: the encoder turns events into records through it and both
// decoders turn records back into events, so the mapping lives here once.
//
// Event words built from records:
//   channel kinds 0-6, 8, 12, 13:  kind | channel << 8 | data1 << 16 | data2 << 24
//   notes 7 and 14:                kind | channel << 8 | note << 16 | (velocity & 0x7F) << 24,
//                                  data word duration (bits 0-23) | release velocity << 24
//   meta 9:                        type and length, data copied (out of line above 4 bytes)
//   SysEx 10:                      the message rebuilt from mode and payload, always out of line
//   unknown kinds 11, 15-29:       the null event (meta 0x7E, length 1, data byte 0)
#pragma once

#include "mididata/MidiEvent.h"
#include "mididata/PropertyStream.h"

#include <cstdint>

namespace PropStream {

// The record of an event at a delta. Channel kinds keep their own kind
// (the encoder turns note ons into paired notes itself); SysEx events give
// their mode and point the record at the payload inside the event's data.
// False for an event that has no record (kinds 11 and 15).
[[nodiscard]] bool RecordFromEvent(const SMidiEvent& event, uint32_t delta, SPropRecord& out);

// The event of a record that delivers one (every payload but the reserved
// and end kinds). What the event held is released first. False, with the
// event left empty, when the record is not one that delivers an event or
// the small-block pool has no block.
[[nodiscard]] bool EventFromRecord(const SPropRecord& record, SMidiEvent& event);

// Makes the event the null event: meta 0x7E, length 1, data byte 0.
void MakeNullEvent(SMidiEvent& event);
// Whether the event is the null event.
bool IsNullEvent(const SMidiEvent& event);
// Whether the event is an end of track (meta 0x2F).
bool IsEndOfTrack(const SMidiEvent& event);

}  // namespace PropStream
