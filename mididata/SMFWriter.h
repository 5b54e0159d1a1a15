// Standard MIDI File writing: encoders that write event groups as a file of
// type 0 (CJSMidiOut, into memory) or type 1 (CEncoderSMF1, into any output
// stream).
//
// File layout (all numbers big-endian):
//   0   "MThd"
//   4   00 00 00 06
//   8   format (16-bit): 0 for CJSMidiOut, 1 for CEncoderSMF1
//   10  number of tracks (16-bit): 1 for type 0, the finished tracks for type 1
//   12  division 0x0180 (384 ticks per quarter note)
//   14  "MTrk", the 32-bit track length, the track's events; further tracks
//       of a type-1 file follow the same way.
//
// Each event is preceded by its delta time as a variable-length quantity
// (7-bit groups, most significant first, bit 7 on all but the last). Events
// by kind:
//   0 note off          90|ch key 00 (note-off mode 1) or 80|ch key vel
//   1, 2, 6             (kind + 8) << 4 | ch, data 1, data 2
//   3, 8                B0|ch, data 1, data 2
//   4, 5                C0|ch or D0|ch, data 1
//   7 note w/ duration  90|ch key vel now; its note off at time + duration
//   12, 13 sound off/on F0 09 7D 3F 78 01 (0 | 1) ch key vel F7
//   14 sound w/ duration the sound on now, its sound off at time + duration
//   meta 7E, chord      FF 01 len <chord name>
//   meta 7E, other      FF 7F len+2 7D 60 <data>
//   other meta          FF type len <data>
//   SysEx from F0       F0 len-1 <bytes after the F0>
//   SysEx continuation  F7 len <bytes>
// Every length is a variable-length quantity. Channel messages use running
// status: a status byte equal to the last one written is left out; meta and
// SysEx events clear the last status byte.
//
// A delta above 0x0FFFFFFF cannot be written: the event write fails (the
// delta writer alone clamps it to 0x0FFFFFFF). Note offs wait in a queue
// ordered by time; the end of track never comes before the last of them.
#pragma once

#include "mididata/Encoder.h"
#include "mididata/PriorityHeap.h"

#include <cstdint>
#include <memory>

class COut;
class CMemOut;

inline constexpr int kSMFHeaderSize = 14;
inline constexpr int kSMFChunkHeaderSize = 8;
// Offset of the first track's events in a type-0 file.
inline constexpr int kSMFFirstTrackData = kSMFHeaderSize + kSMFChunkHeaderSize;
inline constexpr uint16_t kSMFDivision = 384;
inline constexpr uint32_t kSMFMaxDelta = 0x0FFFFFFF;

class CEncoderSMFBase : public CEncoderBase {
public:
    CEncoderSMFBase(COut* output, uint16_t format);
    ~CEncoderSMFBase() override;

    [[nodiscard]] bool Open() override;
    [[nodiscard]] bool Close() override;
    [[nodiscard]] bool PrepareTime(uint32_t time) override;
    [[nodiscard]] bool WriteEvent(uint32_t time, const SMidiEvent& event) override;
    [[nodiscard]] bool WriteMetaEvent(uint32_t time, const SMidiEvent& event) override;
    [[nodiscard]] bool WriteSysEx(uint32_t time, const SMidiEvent& event) override;
    // Clamps to 0x0FFFFFFF.
    [[nodiscard]] bool WriteDelta(uint32_t delta) override;
    // Covers the queued note offs, so an end of track follows them.
    uint32_t GetEndTime() const override;

    // Stores the count in the header and writes the header again at 0.
    [[nodiscard]] bool SetTrackCount(uint16_t count);
    void SetRunningStatus(bool flag) { m_runningStatus = flag ? 1 : 0; }
    // 1: note offs as note ons with velocity 0; 0: as note offs.
    void SetNoteOffMode(int mode) { m_noteOffMode = mode; }
    bool HasFailed() const;
    int GetQueuedNoteOffs() const { return m_noteOffs.GetCount(); }
    const uint8_t* GetHeader() const { return m_header; }

protected:
    void Put(const void* bytes, uint32_t count);
    void PutByte(uint8_t value) { Put(&value, 1); }
    void PutVarLen(uint32_t value);
    void PutBE32(uint32_t value);
    // The delta to time, refused (false) when it passes 0x0FFFFFFF.
    [[nodiscard]] bool WriteTimeChecked(uint32_t time);
    void ClearRunningStatus() { m_lastStatus = 0; }
    // Empties the note-off queue without writing anything.
    void DropNoteOffs();

    COut* m_output;

private:
    [[nodiscard]] bool WriteChannel(uint32_t time, uint32_t eventWord);
    [[nodiscard]] bool WriteSoundSysEx(uint32_t time, uint32_t eventWord);
    [[nodiscard]] bool WriteHeader();

    uint8_t m_lastStatus = 0;
    uint8_t m_header[kSMFHeaderSize];
    int32_t m_runningStatus = 1;
    int32_t m_noteOffMode = 1;
    CPriorityHeap m_noteOffs;  // key: time; item: the note off's event word
    bool m_failed = false;
};

// A type-0 writer; adds nothing to the base.
class CEncoderSMF0 : public CEncoderSMFBase {
public:
    explicit CEncoderSMF0(COut* output) : CEncoderSMFBase(output, 0) {}
};

// A type-0 file in memory: a growing buffer of its own, or the caller's
// buffer of a fixed size. Construction opens it; the caller puts the end of
// track (PutEndOfTrack) before Close, which fills in the track length.
class CJSMidiOut : public CEncoderSMF0 {
public:
    CJSMidiOut();
    CJSMidiOut(void* buffer, uint32_t size);
    ~CJSMidiOut() override;

    [[nodiscard]] bool Open() override;
    [[nodiscard]] bool Close() override;

    const uint8_t* GetData() const;
    uint32_t GetSize() const;

private:
    std::unique_ptr<CMemOut> m_memory;
};

// A type-1 writer over the caller's stream: tracks between BeginTrack and
// EndTrack; Close writes the number of finished tracks into the header.
class CEncoderSMF1 : public CEncoderSMFBase {
public:
    explicit CEncoderSMF1(COut* output) : CEncoderSMFBase(output, 1) {}

    [[nodiscard]] bool Close() override;
    [[nodiscard]] bool BeginTrack();
    [[nodiscard]] bool EndTrack();
    // Drops the open track, its queued note offs and waiting groups: the
    // next BeginTrack writes over it.
    void AbortTrack();
    bool IsTrackEmpty() const;
    uint32_t GetTrackCount() const { return m_trackCount; }

private:
    uint32_t m_trackCount = 0;
    int32_t m_lengthField = -1;
};
