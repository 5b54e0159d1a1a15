// Small Standard MIDI Files for tests of tag reading: one format-0 track
// with the given events first, then one note and the end of the track.
#pragma once

#include <cstdint>
#include <vector>

namespace songfiles {

using Bytes = std::vector<unsigned char>;

inline Bytes MidiWithEvents(const Bytes& events)
{
    // clang-format off
    const Bytes note = {
        0x00, 0x90, 0x3C, 0x64,        //
        0x83, 0x00, 0x80, 0x3C, 0x00,  //
        0x00, 0xFF, 0x2F, 0x00,        //
    };
    // clang-format on
    const uint32_t length = static_cast<uint32_t>(events.size() + note.size());
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80, 'M', 'T', 'r', 'k'};
    for (const int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(length >> shift));
    out.insert(out.end(), events.begin(), events.end());
    out.insert(out.end(), note.begin(), note.end());
    return out;
}

// The master coarse tuning message sets the transpose to msb - 64 semitones.
inline Bytes MidiWithTuning(unsigned char msb)
{
    return MidiWithEvents({0x00, 0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x04, 0x00, msb, 0xF7});
}

// A tempo of bpm beats a minute.
inline Bytes MidiWithTempo(uint32_t bpm)
{
    const uint32_t microseconds = 60000000u / bpm;
    return MidiWithEvents({0x00, 0xFF, 0x51, 0x03, static_cast<unsigned char>(microseconds >> 16),
                           static_cast<unsigned char>(microseconds >> 8),
                           static_cast<unsigned char>(microseconds)});
}

}  // namespace songfiles
