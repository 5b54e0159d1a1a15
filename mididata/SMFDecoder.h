// Standard MIDI File decoding from memory.
//
// A file is a sequence of chunks: a 4-character tag, a 32-bit big-endian
// length, then that many data bytes. The first chunk's data begin with the
// format (16-bit), the track count and the division; only the format is
// looked at. "MTrk" chunks are tracks, "XFKM" chunks karaoke tracks; other
// chunks are skipped.
//
// CDecSMF0 decodes one track's bytes into events with delta times: running
// status, note ons of velocity 0 as note offs, controllers from 120 on as
// channel mode messages, text events that spell a chord name as chord
// events, the maker's sequencer-specific events (FF 7F len 7D 60 s ...) as
// the layer's internal events, and SysEx messages (F0 and F7 forms). Every
// length read from the track is checked against the bytes that remain: a
// length beyond them ends the track as malformed; data that are present but
// longer than an event can hold are skipped and leave a null event. A track
// whose time (after rescaling) would pass 0x7FFFFFFE ends as malformed.
//
// CDecSMF1 merges track decoders into one stream ordered by time; at one time
// meta events come first. Its keys are time x 2 (+1 for other than meta) in
// 32 bits: a track whose time would pass 0x7FFFFFFE ends as malformed. A
// track that ends without its end of track ends alone; the merged stream
// carries exactly one end of track, at the end.
#pragma once

#include "mididata/Decoder.h"
#include "mididata/KaraokeDecorator.h"
#include "mididata/OldStyleSound.h"
#include "mididata/PriorityHeap.h"
#include "platform/BoundedReader.h"

#include <cstdint>
#include <memory>
#include <vector>

// Reads a MIDI file's variable-length number (at most 4 bytes, 7 bits each,
// the high bit marking that another follows). False when the reader ends
// inside it or a fourth byte still asks for more.
[[nodiscard]] bool ReadSMFVarLen(CBoundedReader& in, uint32_t& value);

inline constexpr int kSMFTrackKindMTrk = 1;
inline constexpr int kSMFTrackKindXFKM = 2;
// Chunks examined after the header chunk.
inline constexpr int kSMFMaxChunks = 32;
// The merger's key of a track that has ended.
inline constexpr uint32_t kSMFEndedKey = 0xFFFFFFFFu;
// The last time a merge key can carry.
inline constexpr uint32_t kSMFMaxTime = 0x7FFFFFFEu;

class CSMFChunkIterator {
public:
    CSMFChunkIterator(const uint8_t* data, uint32_t size);

    // Steps over the current chunk's data to the next header; false when the
    // current data or the next 8 header bytes are not all present.
    [[nodiscard]] bool Next();
    bool IsTag(const char* tag) const;
    uint32_t GetLength() const { return m_length; }
    uint32_t GetDataOffset() const { return m_dataOffset; }
    // True when the current chunk's data lie within the image.
    bool DataPresent() const { return uint64_t(m_dataOffset) + m_length <= m_size; }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint8_t m_tag[4] = {};
    uint32_t m_length = 0;
    uint32_t m_dataOffset = 0;
};

class CDecSMF0 : public CDecStream {
public:
    // ticksPerQuarter 0 leaves times as they are; keepTrackNames 0 delivers
    // track names (meta type 3) as instrument names (type 4).
    CDecSMF0(uint32_t ticksPerQuarter, bool keepTrackNames);
    ~CDecSMF0() override;

    // Attaches the track's bytes (the caller's, which must outlive the
    // decoder); false when a track is attached already.
    [[nodiscard]] bool Attach(const uint8_t* data, uint32_t length, int trackKind);
    // True when the attached track can be read. Tracks are read from memory
    // only, so the one error a track's bytes can have is to be missing (no
    // data for a non-zero length); such a track is detached. False, too,
    // when nothing is attached.
    [[nodiscard]] bool CheckStream();
    [[nodiscard]] bool AttachChecked(const uint8_t* data, uint32_t length, int trackKind)
    {
        return Attach(data, length, trackKind) && CheckStream();
    }

    int ReadEvent(uint32_t& delta, SMidiEvent& event) override;
    [[nodiscard]] bool Rewind() override;

    // As ReadNextInto, but the moved event is kept when the read after it
    // fails: a malformed track keeps the events decoded before the fault.
    int32_t MoveNextInto(SMidiEvent& event);

    int GetTrackKind() const { return m_trackKind; }
    bool HasChordsSeen() const { return m_chordsSeen; }

private:
    int ReadMeta(SMidiEvent& event);
    int ReadSysEx(uint8_t status, SMidiEvent& event);
    void ReadSequencerSpecific(const uint8_t* data, uint32_t length, SMidiEvent& event);

    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    bool m_attached = false;
    // The attached track's bytes are missing.
    bool m_streamError = false;
    CBoundedReader m_in;
    uint8_t m_running = 0;
    // Sum of the deltas read, in the track's own ticks.
    uint64_t m_sourceTime = 0;
    COldStyleSoundConverter m_converter;
    int m_trackKind = 0;
    bool m_keepTrackNames;
    bool m_chordsSeen = false;
    std::vector<uint8_t> m_scratch;
};

class CDecSMF1 : public CDecStream {
public:
    CDecSMF1();
    ~CDecSMF1() override;

    int ReadEvent(uint32_t& delta, SMidiEvent& event) override;
    [[nodiscard]] bool Rewind() override;
    void SetSpinWait(bool flag) override;
    void SetWaitTimesAll(uint32_t step, uint32_t limit);

    // Starts the track and adds it; false when it has no event (it is kept
    // all the same, as ended).
    [[nodiscard]] bool AddTrack(std::unique_ptr<CDecSMF0> track);
    // Attaches a track decoder (no rescaling) to a track's bytes in memory
    // and adds it with key 1 without starting it: Restart(true) starts it.
    // False, with nothing added, when the attach fails.
    [[nodiscard]] bool AddTrackFromStream(const uint8_t* data, uint32_t length, int trackKind,
                                          bool keepTrackNames);
    // Checks every track's bytes (a track whose bytes are missing loses
    // them); with the flag set, also starts every track again and sets its
    // key. False, with every track deleted, when a check or a start fails
    // or, with the flag set, when there is no track.
    [[nodiscard]] bool Restart(bool flag);
    void DeleteTracks();
    bool HasKaraokeTrack() const;
    bool HasChords() const;
    int GetTrackCount() const { return int(m_tracks.size()); }

private:
    uint32_t KeyOf(uint64_t time, const CDecSMF0& track) const;
    // Starts the entry's track and sets its key; false when the track has
    // no event or its first time is beyond the keys.
    bool StartEntry(CPriorityHeap::SEntry& entry);
    void ResetMergeState();

    CPriorityHeap m_heap;  // item: index into m_tracks
    std::vector<std::unique_ptr<CDecSMF0>> m_tracks;
    int m_ended = 0;
    uint32_t m_time = 0;
    bool m_closeWithEnd = false;
    bool m_closed = false;
};

// The decoder chain over a whole file image: the karaoke decorator (chord
// symbols on, chords delayed) over the merger over one track decoder per
// track (no rescaling, track names as instrument names); an "XFKM" chunk
// puts the decorator into the XF karaoke mode. Null for a file that is too
// short, of a format above 1, with a track running past the image, or
// without a track that has events.
std::unique_ptr<CDecKaraDecorator> BuildSMFDecoder(const uint8_t* data, uint32_t length);

// Opens a type-0 file of one track held in memory and hands its track to a
// CDecSMF0 that rescales to 384 ticks per quarter and keeps track names.
class CMemSMF0Reader {
public:
    CMemSMF0Reader(const uint8_t* data, uint32_t length) : m_data(data), m_length(data ? length : 0)
    {}

    // False (and no decoder) for anything but a type-0 file of one track
    // with a metrical division whose header and track lie within the data.
    [[nodiscard]] bool Open();
    CDecSMF0* GetDecoder() const { return m_decoder.get(); }
    static bool MatchTag(const uint8_t* bytes, const char* tag);

private:
    const uint8_t* m_data;
    uint32_t m_length;
    std::unique_ptr<CDecSMF0> m_decoder;
};
