// The decoder framework: every source of events (a MIDI file track, a
// property stream, a growing buffer, another decoder) is read through a
// decoder that hands out chains of events at increasing times.
//
// CDecBase keeps the reader's time: GetNextEvent adds the last delta to the
// absolute time (unless the hold flag says nothing could be delivered), then
// asks GetEvents for the next chain and the delta to the one after it (-1 at
// the end). CDecStream reads records one at a time from a byte source,
// gives null events while waiting for data, rescales the source's ticks to
// 384 per quarter note and groups events of one time and class into a chain.
// CDecDecorator wraps another decoder.
//
// Snapshots: a CPhotosList asks each participant (anything CPhotogenic) for
// its part of a photo taken at a key (an absolute time) and can restore the
// participants from any photo later. A decoder's part is its absolute time
// (4 bytes, host order); subclasses append theirs.
//
// Serial form: CDMSerial is the interface through which a decoder's state is
// written to and read from a host-order memory stream. An object is written
// as its class number (16-bit, at a position rounded up to a multiple of 4)
// followed by its state; ReadObject makes an object of the class through the
// run-time class registry and lets it read its state.
#pragma once

#include "mididata/EventNodePool.h"
#include "mididata/RTClassList.h"
#include "platform/ObjectBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CChunk;
class CMStream;
class IDeserializer;
class ISerializer;

// Ticks per quarter note of every time inside the data layer.
inline constexpr uint32_t kTicksPerQuarter = 384;

// One snapshot: the key (absolute time), the participants' bytes and a
// cursor over them while a take or a restore runs.
class CPhoto {
public:
    explicit CPhoto(uint32_t key) : m_key(key) {}
    CPhoto(const CPhoto&) = delete;
    CPhoto& operator=(const CPhoto&) = delete;

    uint32_t GetKey() const { return m_key; }
    bool HasBuffer() const { return m_buffer != nullptr; }
    size_t GetSize() const { return m_size; }

    // A new zeroed buffer of size bytes, the cursor at its start.
    [[nodiscard]] bool Allocate(size_t size);
    void FreeBuffer();
    void Rewind() { m_cursor = 0; }

    // Appends bytes at the cursor; false, writing nothing, when they do not fit.
    [[nodiscard]] bool Put(const void* data, size_t count);
    // Reads bytes at the cursor; false, reading nothing, when fewer remain.
    [[nodiscard]] bool Get(void* data, size_t count);

private:
    friend class CPhotosListBase;

    uint32_t m_key;
    CPhoto* m_next = nullptr;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_size = 0;
    size_t m_cursor = 0;
};

// Everything that can be photographed.
class CPhotogenic {
public:
    virtual ~CPhotogenic() = default;
    // Bytes this participant adds to a photo.
    virtual int GetPhotoSize(uint32_t /*context*/) { return 0; }
    [[nodiscard]] virtual bool TakePhoto(CPhoto& /*photo*/, uint32_t /*context*/) { return true; }
    [[nodiscard]] virtual bool RestorePhoto(CPhoto& /*photo*/, uint32_t /*context*/)
    {
        return true;
    }
    virtual bool CanTakePhoto() const = 0;
};

// The serial interface of the decoders. The base parts answer true, except
// ImportFromChunk and SkipChecked, which handle the class number.
class CDMSerial : public virtual CRTTIBase {
public:
    ~CDMSerial() override = default;

    // The class record (its first field is the class number); none here.
    virtual const SRTClassRecord* GetClassInfo() const { return nullptr; }
    // Moves the stream over a stored state without reading it.
    [[nodiscard]] virtual bool SkipInStream(CMStream& /*stream*/) { return true; }
    // Fills the stream with a state stored in a chunk. The base part writes
    // the class number and answers 0, or answers 1 when the object has no
    // class record.
    virtual int ImportFromChunk(CChunk& chunk, CMStream& stream);
    [[nodiscard]] virtual bool ReadFromStream(CMStream& /*stream*/) { return true; }
    [[nodiscard]] virtual bool WriteToStream(CMStream& /*stream*/) { return true; }
    // Re-bases the object on a state that lies in the stream.
    [[nodiscard]] virtual bool Relocate(CMStream& /*stream*/) { return true; }
    // The base part reads a class number: false when the object has a class
    // record of another number.
    [[nodiscard]] virtual bool SkipChecked(CMStream& stream);
    // Writes a state read from the stream into a chunk.
    [[nodiscard]] virtual bool ExportToChunk(CChunk& /*chunk*/, CMStream& /*stream*/)
    {
        return true;
    }
};

// Class numbers in a stream: at a position rounded up to a multiple of 4
// (zero bytes pad a write), one 16-bit value.
[[nodiscard]] bool WriteClassId(CMStream& stream, uint16_t classNumber);
[[nodiscard]] bool ReadClassId(CMStream& stream, uint16_t& classNumber);

class CDecBase : public CPhotogenic, public CDMSerial {
public:
    ~CDecBase() override = default;

    // Photos: the absolute time, 4 bytes in host order.
    int GetPhotoSize(uint32_t context) override;
    [[nodiscard]] bool TakePhoto(CPhoto& photo, uint32_t context) override;
    [[nodiscard]] bool RestorePhoto(CPhoto& photo, uint32_t context) override;
    bool CanTakePhoto() const override { return true; }

    // Class of the current event: 0 channel, 1 meta, 2 SysEx, -1 none.
    virtual int GetEventClass() const { return -1; }
    virtual bool IsAtEnd() const = 0;
    // The source's end time, when known; -1 otherwise.
    virtual int64_t GetEndTime() const { return -1; }
    virtual void SetSpinWait(bool /*flag*/) {}
    // The decoder that actually reads.
    virtual CDecBase* GetInnermost() { return this; }
    // The absolute time, then the last delta (32-bit each).
    [[nodiscard]] virtual bool ReadState(IDeserializer& in);
    [[nodiscard]] virtual bool WriteState(ISerializer& out);
    // The binding of a decoder to an external buffer; none here.
    [[nodiscard]] virtual bool ReadBinding(IDeserializer& /*in*/) { return true; }
    [[nodiscard]] virtual bool WriteBinding(ISerializer& /*out*/) { return true; }
    // The next chain (owned by the caller) and the delta to the one after
    // it, or -1 at the end (the chain then is the last one, or null).
    virtual int32_t GetEvents(SMidiEventNode*& out) = 0;
    // Starts a pass: the time of the first chain, or -1 when there is none.
    virtual int32_t Start() = 0;
    virtual void SaveCursor();
    virtual void RestoreCursor();

    // The call through which every reader advances: the absolute time moves
    // on by the last delta (unless held), then the next chain is taken.
    int32_t GetNextEvent(SMidiEventNode*& out);
    // Starts a pass as a reader does: clears the hold flag and the absolute
    // time and keeps Start's answer as the last delta.
    int32_t Begin();

    int32_t GetLastDelta() const { return m_lastDelta; }
    uint32_t GetAbsoluteTime() const { return m_absTime; }
    bool IsHeld() const { return m_hold; }
    void SetHold(bool hold) { m_hold = hold; }

protected:
    uint32_t m_savedLastDelta = 0;
    uint32_t m_savedAbsTime = 0;
    int32_t m_lastDelta = -1;
    uint32_t m_absTime = 0;
    bool m_hold = false;

    friend class CDecDecorator;
};

// A decoder that reads records one by one from a byte source.
class CDecStream : public CDecBase {
public:
    enum EState : int {
        kReading = 0,
        kWaiting = 1,
        kFailed = 2,  // failed, or finished without an end of track
        kEndOfTrack = 3,
    };
    // ReadEvent results.
    static constexpr int kReadEvent = 0;
    static constexpr int kReadNotYet = 1;
    static constexpr int kReadEnd = 2;

    // ticksPerQuarter: the source's resolution, 0 for none (no rescaling).
    explicit CDecStream(uint32_t ticksPerQuarter);
    ~CDecStream() override;

    bool CanTakePhoto() const override { return false; }
    int GetEventClass() const override;
    bool IsAtEnd() const override;
    void SetSpinWait(bool flag) override { m_spin = flag; }
    int32_t GetEvents(SMidiEventNode*& out) override;
    int32_t Start() override;

    void SetWaitTimes(uint32_t step, uint32_t limit);
    // Reads one event of the source with its delta in source ticks.
    virtual int ReadEvent(uint32_t& delta, SMidiEvent& event) = 0;
    [[nodiscard]] virtual bool Rewind() = 0;

    // Reads one event into the node (waiting, rescaling, the end of track);
    // false when none could be read.
    [[nodiscard]] bool ReadNext(uint32_t& delta, SMidiEventNode* node);
    // Moves the current event into the record and reads the next one;
    // answers its delta, or -1.
    int32_t ReadNextInto(SMidiEvent& event);

    int GetState() const { return m_state; }

protected:
    uint32_t m_remainder = 0;
    uint32_t m_ticksPerQuarter;
    bool m_spin = false;
    uint32_t m_waitStep;
    uint32_t m_waitLimit;
    uint32_t m_waited = 0;
    int m_state = kReading;
    SMidiEventNode* m_current = nullptr;
};

// A decoder over another one (owned).
class CDecDecorator : public CDecBase {
public:
    explicit CDecDecorator(std::unique_ptr<CDecBase> decoder = nullptr);
    ~CDecDecorator() override = default;

    int GetEventClass() const override;
    bool IsAtEnd() const override;
    int64_t GetEndTime() const override;
    void SetSpinWait(bool flag) override;
    CDecBase* GetInnermost() override;
    [[nodiscard]] bool ReadState(IDeserializer& in) override;
    [[nodiscard]] bool WriteState(ISerializer& out) override;
    [[nodiscard]] bool ReadBinding(IDeserializer& in) override;
    [[nodiscard]] bool WriteBinding(ISerializer& out) override;
    int32_t GetEvents(SMidiEventNode*& out) override;
    int32_t Start() override;
    void SaveCursor() override;
    void RestoreCursor() override;

    void SetDecoder(std::unique_ptr<CDecBase> decoder) { m_decoder = std::move(decoder); }
    std::unique_ptr<CDecBase> TakeDecoder() { return std::move(m_decoder); }
    CDecBase* GetDecoder() const { return m_decoder.get(); }

private:
    std::unique_ptr<CDecBase> m_decoder;
};

// The snapshots of a set of participants, in ascending key order.
class CPhotosListBase {
public:
    CPhotosListBase() = default;
    CPhotosListBase(const CPhotosListBase&) = delete;
    CPhotosListBase& operator=(const CPhotosListBase&) = delete;
    virtual ~CPhotosListBase();

    // Puts the participant first in the list.
    virtual void AddParticipant(CPhotogenic* participant);
    // Its former index, -1 when absent.
    virtual int RemoveParticipant(CPhotogenic* participant);

    void SetContext(uint32_t context) { m_context = context; }
    // Sum of the participants' sizes; -1 when one cannot be photographed.
    int64_t GetPhotoSize();
    // Takes (or retakes) the photo of the key.
    [[nodiscard]] bool TakePhoto(uint32_t key);
    // A photo outside the list; null on failure.
    std::unique_ptr<CPhoto> TakeDetachedPhoto(uint32_t key);
    [[nodiscard]] bool RestorePhoto(CPhoto& photo);
    // Restore and answer the photo's key; -1 when there is none or the
    // restore fails.
    int64_t RestoreAtOrBefore(uint32_t key);
    int64_t RestoreNth(int n);
    int64_t RestoreKey(uint32_t key);
    CPhoto* FindAtOrBefore(uint32_t key) const;
    CPhoto* FindKey(uint32_t key) const;
    int64_t GetNthKey(int n) const;
    int64_t GetLastKey() const;
    uint32_t DistanceToNearest(uint32_t key) const;
    int GetPhotoCount() const;
    int GetParticipantCount() const { return int(m_participants.size()); }
    // Drops every photo's buffer, keeping the photos.
    void FreeBuffers();
    // Deletes all photos.
    void Clear();

private:
    [[nodiscard]] bool Fill(CPhoto& photo, size_t size);
    CPhoto* Nth(int n) const;

    uint32_t m_context = 0;
    CPhoto* m_photos = nullptr;
    std::vector<CPhotogenic*> m_participants;  // first in list order
};

// A photo list whose photos go whenever the participants change.
class CPhotosList : public CPhotosListBase {
public:
    void AddParticipant(CPhotogenic* participant) override;
    int RemoveParticipant(CPhotogenic* participant) override;
};

// Object helpers over the serial interface.
//
// Reads a class number; with an object given it must be of that class (else
// null), without one an object of the class is made through the registry.
// The object then reads its state; on failure an object made here is
// destroyed through its class record and null is answered.
[[nodiscard]] CDMSerial* ReadObject(CDMSerial* object, CMStream& stream);
// Nothing (true) for an object without class record; else the class number
// and the state.
[[nodiscard]] bool WriteObject(CDMSerial& object, CMStream& stream);
// Re-bases the object on a state in the stream when the class matches.
[[nodiscard]] bool ReadObjectInPlace(CDMSerial& object, CMStream& stream);
// As ReadObject, skipping the state instead of reading it.
[[nodiscard]] CDMSerial* SkipObject(CDMSerial* object, CMStream& stream);
// As ReadObject, writing the state into the chunk instead of reading it.
[[nodiscard]] CDMSerial* ReadObjectWith(CDMSerial* object, CMStream& stream, CChunk& chunk);
// Fills an object from a stored resource: the resource service has none on
// this system, so it answers 0 at once.
int ReadObjectFromResource(uint8_t kind, uint8_t bank, uint8_t position, CDMSerial* object);
