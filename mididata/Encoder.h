// Event encoders: they take groups of events (a delta time and a chain of
// events) and write them out.
//
// CEncoderBase keeps the running time and an optional time grid. With a
// grid of q ticks each group falls into a window: with r = time mod q, a
// time whose r is below q / 2 snaps down to time - r and its window ends at
// time - r + q / 2; otherwise it snaps up to time - r + q, where the window
// also ends. Events that cannot be written at the snapped time wait in
// pending records until the window closes. Every group is split by event
// class into channel, meta and SysEx writes; an end of track is never
// written before the end of the last note (GetEndTime).
//
// CEncoderProp writes the property event stream (PropertyStream.h) into a
// memory buffer that its subclass supplies. With note pairing a note on
// becomes a note record at once, with a placeholder duration that its note
// off patches later; the open notes are kept in CNotesTracer lists whose
// records come from one process-wide free list (made at start-up with the
// pending-event records, grown when it runs dry). CMemEncoder writes into a
// fixed or growing buffer, CEncResource inserts records into a CMStream in
// front of the bytes behind the insertion point.
#pragma once

#include "mididata/EventNodePool.h"
#include "mididata/PendingEvents.h"
#include "mididata/PriorityHeap.h"
#include "mididata/PropertyStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CMStream;

class CEncoderBase {
public:
    CEncoderBase();
    CEncoderBase(const CEncoderBase&) = delete;
    CEncoderBase& operator=(const CEncoderBase&) = delete;
    // Returns the pending records to the shared free list.
    virtual ~CEncoderBase();

    // Starts afresh at time 0; false when already open.
    [[nodiscard]] virtual bool Open();
    // Writes the pending groups; false when not open.
    [[nodiscard]] virtual bool Close();
    // Drops the pending groups.
    virtual void Reset();
    // Closes the open notes at a time.
    virtual void FlushNotes(uint32_t /*time*/) {}
    // Called before events are written at a time.
    [[nodiscard]] virtual bool PrepareTime(uint32_t /*time*/) { return true; }
    [[nodiscard]] virtual bool WriteEvent(uint32_t time, const SMidiEvent& event) = 0;
    [[nodiscard]] virtual bool WriteMetaEvent(uint32_t time, const SMidiEvent& event) = 0;
    [[nodiscard]] virtual bool WriteSysEx(uint32_t time, const SMidiEvent& event) = 0;
    [[nodiscard]] virtual bool WriteDelta(uint32_t delta) = 0;
    // Re-emits an encoded property record.
    [[nodiscard]] virtual bool WriteRaw(const uint8_t* /*data*/, uint32_t /*length*/,
                                        uint8_t /*before*/, uint8_t /*after*/)
    {
        return false;
    }
    // The time the output ends at.
    virtual uint32_t GetEndTime() const { return m_lastWritten; }
    virtual void ShiftTime(int32_t delta);
    // Whether a channel event may be written at the snapped time.
    virtual bool AcceptNow(const SMidiEvent& /*event*/) { return true; }

    // Advances the current time by delta and writes the chain there. The
    // chain stays the caller's (events that must wait are copied). False,
    // changing nothing, when the encoder is not open.
    [[nodiscard]] bool PutEvents(uint32_t delta, const SMidiEventNode* chain);
    // An end of track (meta 0x2F, no data) at an absolute time.
    [[nodiscard]] bool PutEndOfTrack(uint32_t time);
    // Grid in ticks; below 1 the grid is off.
    void SetGrid(int32_t ticks);
    // Moves to a time with the given last written time, writing the pending
    // groups on the way.
    [[nodiscard]] bool JumpTo(uint32_t time, uint32_t lastWritten);
    // Writes the delta to a time; on success the time is the last written.
    [[nodiscard]] bool WriteTimeTo(uint32_t time);
    // The nearest grid time (halves round up); the time itself without grid.
    uint32_t SnapToGrid(uint32_t time) const;

    bool IsOpen() const { return m_open; }
    // Whether a write since Open found no memory (a buffer that could not
    // grow, no event record): the output is then cut short. A write that
    // the encoder refuses for its content (a time out of reach, a kind it
    // does not take) leaves this unset.
    bool HasRunOutOfMemory() const { return m_outOfMemory; }
    // Marks the output as cut short for lack of memory (also for callers
    // whose event copy could not be had).
    void NoteOutOfMemory() { m_outOfMemory = true; }
    uint32_t GetCurrentTime() const { return m_current; }
    uint32_t GetLastWritten() const { return m_lastWritten; }
    uint32_t GetGroupTime() const { return m_groupTime; }
    uint32_t GetSnappedTime() const { return m_snapped; }
    uint32_t GetWindowEnd() const { return m_windowEnd; }
    int32_t GetGrid() const { return m_grid; }

protected:
    // Writes a chain by its class at a time.
    [[nodiscard]] bool WriteEvents(uint32_t time, const SMidiEventNode* chain);
    // Writes and releases every pending record.
    [[nodiscard]] bool WritePending();

    uint32_t m_lastWritten = 0;
    uint32_t m_current = 0;
    bool m_open = false;
    int32_t m_grid = 0;
    uint32_t m_windowEnd = 0;
    uint32_t m_snapped = 0;
    uint32_t m_groupTime = 0;
    bool m_outOfMemory = false;

private:
    void ApplyGrid();
    [[nodiscard]] bool NextSlot();
    [[nodiscard]] bool WriteEventsPending(uint32_t time, const SMidiEventNode* chain);
    // Appends a copy of the event to the tail record's chain.
    [[nodiscard]] bool CopyToPending(const SMidiEvent& event);
    bool PendingHoldsNoteOn(uint8_t kind, uint8_t channel, uint8_t note) const;
    SPendingEvent* TakeRecord();
    void GiveRecord(SPendingEvent* record);
    void DropPending();

    SPendingEvent* m_pendingHead = nullptr;
    SPendingEvent* m_pendingTail = nullptr;
    SMidiEventNode* m_pendingTailLast = nullptr;
};

// One open note of a CNotesTracer.
struct SNoteRecord {
    uint16_t key = 0;        // channel << 8 | note
    int16_t timeOffset = 0;  // the note on's time minus the group time
    uint32_t groupTime = 0;  // group time at the note on
    uint32_t position = 0;   // offset of the duration bytes in the output
    SNoteRecord* next = nullptr;
};

// Note records kept on the free list by the start-up.
inline constexpr int kNoteRecordCount = 64;
// The shared free list of note records: created with the pending-event
// records, grown one record at a time when empty, destroyed at exit.
void CreateNoteRecords();
void DestroyNoteRecords();
// Records on the free list (for tests).
int GetFreeNoteRecordCount();

// The open notes of one kind, in the order they were opened.
class CNotesTracer {
public:
    CNotesTracer() = default;
    CNotesTracer(const CNotesTracer&) = delete;
    CNotesTracer& operator=(const CNotesTracer&) = delete;
    ~CNotesTracer() { Clear(); }

    // Appends a note; nothing when no record can be had.
    void Add(uint16_t key, int16_t timeOffset, uint32_t groupTime);
    void AddAt(uint16_t key, uint32_t position, int16_t timeOffset, uint32_t groupTime);
    bool Remove(uint16_t key);
    [[nodiscard]] bool Find(uint16_t key, int16_t& timeOffset, uint32_t& groupTime) const;
    // Finds and removes the first (oldest) note of the key.
    [[nodiscard]] bool Take(uint16_t key, uint32_t& position, int16_t& timeOffset,
                            uint32_t& groupTime);
    [[nodiscard]] bool PopFirst(uint16_t& key, uint32_t& position, int16_t& timeOffset,
                                uint32_t& groupTime);
    void ShiftAll(int32_t delta);
    void Clear();
    bool IsEmpty() const { return m_first == nullptr; }
    int GetCount() const;

private:
    SNoteRecord* m_first = nullptr;
    SNoteRecord* m_last = nullptr;
};

// The interface through which a filter converter writes back.
class IFilterConverterOwner {
public:
    virtual ~IFilterConverterOwner() = default;
    [[nodiscard]] virtual bool PutSysEx(uint32_t time, const SMidiEvent& event) = 0;
    [[nodiscard]] virtual bool PutChannelEvent(uint32_t time, const SMidiEvent& event) = 0;
};

// Sees the events on their way into the property stream.
class IEncoderFilterConverter {
public:
    virtual ~IEncoderFilterConverter() = default;
    // Whether the SysEx event is written (false fails the write).
    [[nodiscard]] virtual bool OnSysEx(IFilterConverterOwner& owner, uint32_t time,
                                       const SMidiEvent& event) = 0;
    virtual void OnControlChange(IFilterConverterOwner& owner, uint32_t time,
                                 const SMidiEvent& event) = 0;
    // Each note on (kinds 1, 13) and note with duration (kinds 7, 14).
    virtual void OnNote(IFilterConverterOwner& owner, uint32_t time, const SMidiEvent& event) = 0;
    // After each two-data-byte channel record, with the write offset.
    virtual void OnChannelRecord(IFilterConverterOwner& owner, size_t position) = 0;
};

class CEncoderProp : public CEncoderBase, public IFilterConverterOwner {
public:
    // Writes every SysEx event and does nothing else.
    class CFilterConverterNull : public IEncoderFilterConverter {
    public:
        [[nodiscard]] bool OnSysEx(IFilterConverterOwner&, uint32_t, const SMidiEvent&) override
        {
            return true;
        }
        void OnControlChange(IFilterConverterOwner&, uint32_t, const SMidiEvent&) override {}
        void OnNote(IFilterConverterOwner&, uint32_t, const SMidiEvent&) override {}
        void OnChannelRecord(IFilterConverterOwner&, size_t) override {}
    };

    CEncoderProp();
    ~CEncoderProp() override;

    [[nodiscard]] bool Open() override;
    [[nodiscard]] bool Close() override;
    void Reset() override;
    void FlushNotes(uint32_t time) override;
    [[nodiscard]] bool WriteEvent(uint32_t time, const SMidiEvent& event) override;
    [[nodiscard]] bool WriteMetaEvent(uint32_t time, const SMidiEvent& event) override;
    [[nodiscard]] bool WriteSysEx(uint32_t time, const SMidiEvent& event) override;
    [[nodiscard]] bool WriteDelta(uint32_t delta) override;
    [[nodiscard]] bool WriteRaw(const uint8_t* data, uint32_t length, uint8_t before,
                                uint8_t after) override;
    uint32_t GetEndTime() const override;
    void ShiftTime(int32_t delta) override;
    // Asked for room when fewer bytes remain than an operation needs.
    [[nodiscard]] virtual bool Grow(size_t /*needed*/) { return false; }

    // IFilterConverterOwner.
    [[nodiscard]] bool PutSysEx(uint32_t time, const SMidiEvent& event) override
    {
        return WriteSysEx(time, event);
    }
    [[nodiscard]] bool PutChannelEvent(uint32_t time, const SMidiEvent& event) override
    {
        return WriteEvent(time, event);
    }

    void SetOutput(uint8_t* buffer, size_t length);
    void SetNotePairing(bool flag) { m_pairing = flag; }
    bool GetNotePairing() const { return m_pairing; }
    // Takes the converter; null keeps the shared null converter.
    void SetFilterConverter(std::unique_ptr<IEncoderFilterConverter> converter);

    uint8_t* GetOutputStart() const { return m_start; }
    size_t GetWrittenSize() const { return size_t(m_pos - m_start); }
    uint8_t GetRunningChannel() const { return m_running; }

protected:
    // Makes needed bytes of room at the write position.
    [[nodiscard]] bool EnsureRoom(size_t needed);
    // Writes one record at a time (delta measured from the last written time).
    [[nodiscard]] bool PutRecordAt(uint32_t time, const PropStream::SPropRecord& record);
    // Re-points the output at a moved buffer, keeping the offsets.
    void MoveOutput(uint8_t* buffer, size_t length);

    uint8_t* m_start = nullptr;
    uint8_t* m_pos = nullptr;
    uint8_t* m_end = nullptr;
    uint8_t m_running = 0;
    bool m_pairing = true;
    CNotesTracer m_notes;   // kind 1, closed by kind 0
    CNotesTracer m_sounds;  // kind 13, closed by kind 12
    uint32_t m_latestNoteEnd = 0;

private:
    bool CloseNote(CNotesTracer& tracer, const SMidiEvent& event);
    void FlushTracer(CNotesTracer& tracer, uint32_t time);
    IEncoderFilterConverter& Converter() { return m_converter ? *m_converter : NullConverter(); }
    static IEncoderFilterConverter& NullConverter();

    std::unique_ptr<IEncoderFilterConverter> m_converter;  // null: the shared null one
};

// A property encoder into the caller's fixed buffer, or into a buffer of its
// own that grows. Without note pairing, notes with duration are split into a
// note on and a note off that waits in a queue until its time is reached.
class CMemEncoder : public CEncoderProp {
public:
    static constexpr size_t kOwnBufferSize = 2000;

    CMemEncoder(uint8_t* buffer, size_t length, bool notePairing);
    explicit CMemEncoder(bool notePairing);
    ~CMemEncoder() override;

    [[nodiscard]] bool Open() override;
    // Writes the pending groups, then the note offs still queued.
    [[nodiscard]] bool Close() override;
    [[nodiscard]] bool PrepareTime(uint32_t time) override;
    [[nodiscard]] bool WriteEvent(uint32_t time, const SMidiEvent& event) override;
    // Covers the queued note offs, so an end of track follows them.
    uint32_t GetEndTime() const override;
    [[nodiscard]] bool Grow(size_t needed) override;

    int GetQueuedNoteOffs() const { return m_noteOffs.GetCount(); }

    // For tests: while set, an own buffer cannot grow, as if memory ran out.
    static void SetGrowthFailureForTest(bool fail);

private:
    [[nodiscard]] bool WriteQueued(uint32_t upTo, bool all);

    bool m_ownsBuffer;
    CPriorityHeap m_noteOffs;  // key: time; item: the note off's event word
};

// A property encoder that inserts its records into a CMStream at an offset:
// the bytes behind the insertion point stay behind the new records.
class CEncResource : public CEncoderProp {
public:
    CEncResource(CMStream& stream, uint32_t growthMargin, uint32_t insertionOffset);
    ~CEncResource() override;

    [[nodiscard]] bool Open() override;
    [[nodiscard]] bool Close() override;
    [[nodiscard]] bool Grow(size_t needed) override;

    uint32_t GetInsertionOffset() const { return m_insertion; }
    // Bytes of records inserted by the last Close.
    uint32_t GetInsertedSize() const { return m_inserted; }

private:
    // Moves the tail to the block end and makes the gap the output.
    void MoveTailToEnd();

    CMStream& m_stream;
    uint32_t m_growthMargin;
    uint32_t m_insertion;
    uint32_t m_tailLength;
    uint32_t m_inserted = 0;
};
