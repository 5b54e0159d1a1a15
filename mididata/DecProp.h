// The property stream decoder: reads the records of a property event stream
// (PropertyStream.h) back as chains of events, one chain per time and event
// class, with a look-ahead event that carries the delta to the next chain.
//
// The records are not owned: they lie in the caller's buffer or in a
// CMStream. Every read goes through a bounded cursor over exactly the data
// length, so the decoder stops at the end markers of the format and at the
// end of the data; a record that is cut short or cannot be read (a SysEx
// mode above 3) ends the stream there, and the events before it stay.
//
// Stored forms of a decoder (its class number is 0):
//   in a CMStream (host order):   length u32, end time u32, data
//   in a chunk (big-endian):      end time u32, length u32, data
// Photos and states add the offset of the look-ahead's record from the data
// start (u32) and the running channel before it (u8); a photo pads them to
// 8 bytes. At the end of the stream the offset is the data length.
#pragma once

#include "mididata/Decoder.h"
#include "mididata/PropertyStream.h"

#include <cstdint>
#include <memory>

class CEncoderBase;
class IEncoderFilterConverter;
struct STimedEvents;

class CDecProp : public CDecBase {
public:
    static constexpr uint16_t kClassNumber = 0;
    // End time of data whose end is not known.
    static constexpr uint32_t kUnknownEndTime = 0xFFFFFFFFu;
    // Growth margins of the streams the re-encoders write into.
    static constexpr uint32_t kBuildGrowthMargin = 4096;
    static constexpr uint32_t kTimedGrowthMargin = 512;

    // CopyEvents results.
    static constexpr int kCopyEnded = 0;
    static constexpr int kCopyNoList = 1;
    static constexpr int kCopyRefused = 2;

    CDecProp();
    CDecProp(const uint8_t* data, uint32_t length, uint32_t endTime = kUnknownEndTime);
    // Over writable data, which the in-place re-encoder may overwrite.
    CDecProp(uint8_t* data, uint32_t length, uint32_t endTime = kUnknownEndTime);
    ~CDecProp() override;
    CDecProp(const CDecProp&) = delete;
    CDecProp& operator=(const CDecProp&) = delete;

    // Photos: the base part, then the record offset and running channel.
    int GetPhotoSize(uint32_t context) override;
    [[nodiscard]] bool TakePhoto(CPhoto& photo, uint32_t context) override;
    [[nodiscard]] bool RestorePhoto(CPhoto& photo, uint32_t context) override;
    int GetEventClass() const override;
    bool IsAtEnd() const override;
    int64_t GetEndTime() const override;
    [[nodiscard]] bool ReadState(IDeserializer& in) override;
    [[nodiscard]] bool WriteState(ISerializer& out) override;
    int32_t GetEvents(SMidiEventNode*& out) override;
    int32_t Start() override;
    void SaveCursor() override;
    void RestoreCursor() override;

    // Serial form.
    const SRTClassRecord* GetClassInfo() const override;
    [[nodiscard]] bool SkipInStream(CMStream& stream) override;
    // 0 success, 2 the stream has no room, 3 the chunk failed or holds less
    // than its header and length announce, 4 the stream failed.
    int ImportFromChunk(CChunk& chunk, CMStream& stream) override;
    [[nodiscard]] bool ReadFromStream(CMStream& stream) override;
    [[nodiscard]] bool WriteToStream(CMStream& stream) override;
    [[nodiscard]] bool Relocate(CMStream& stream) override;
    [[nodiscard]] bool SkipChecked(CMStream& stream) override;
    [[nodiscard]] bool ExportToChunk(CChunk& chunk, CMStream& stream) override;

    // Drops the own look-ahead and takes another decoder's position (its
    // look-ahead cloned); false when the look-ahead cannot be cloned.
    [[nodiscard]] bool CopyFrom(const CDecProp& other);
    // Re-encodes the events of another decoder into the stream at this
    // decoder's data position (the stream's position when its data lie
    // elsewhere) and reads them from there. The records are inserted only
    // once the source has ended, so the source may read from the same stream.
    [[nodiscard]] bool BuildFrom(CDecBase& source, CMStream& stream, bool notePairing,
                                 std::unique_ptr<IEncoderFilterConverter> converter = nullptr);
    // The hook of reserved records (kind 30): 1 when it made the event of the
    // record, 0 to decline (the record is skipped, its delta carried on).
    virtual int OnReservedRecord(const PropStream::SPropRecord& /*record*/, SMidiEvent& /*event*/)
    {
        return 0;
    }
    // Copies the source's groups into the encoder, the first at startDelta.
    static int CopyEvents(int32_t startDelta, CDecBase& source, CEncoderBase& encoder);
    // GetEvents without what the class filters reject.
    int32_t GetEventsFiltered(SMidiEventNode*& out);
    virtual bool AcceptChannelEvent(const SMidiEvent& /*event*/) { return true; }
    virtual bool AcceptMetaEvent(const SMidiEvent& /*event*/) { return true; }
    virtual bool AcceptSysExEvent(const SMidiEvent& /*event*/) { return true; }

    // Restarts and drops the groups before the time.
    void Seek(uint32_t time);
    // The first record whose time reaches the time, with the time of the
    // record before it; null when there is none.
    const uint8_t* FindRecord(uint32_t time, uint32_t& timeBefore) const;

    // Re-encode timed event lists (each list's chain at its time as delta):
    // into the stream at the data position, or over the present data, which
    // must be writable and is not enlarged.
    [[nodiscard]] bool EncodeTimedEvents(const STimedEvents* lists, CMStream& stream);
    [[nodiscard]] bool EncodeTimedEventsInPlace(const STimedEvents* lists);

    const uint8_t* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }

private:
    void Attach(const uint8_t* data, uint8_t* writable, uint32_t length, uint32_t endTime);
    // Reads the next event; false at the end of the stream.
    bool ReadOne(SMidiEventNode*& node, uint32_t& delta);
    void DropLookAhead();
    // Reading from a record offset with a running channel; false for an
    // offset outside the data.
    [[nodiscard]] bool RestartAt(uint32_t offset, uint8_t channel);
    uint32_t CurrentRecordOffset() const;
    [[nodiscard]] bool EncodeInto(CMStream& stream, uint32_t insertion, uint32_t margin,
                                  const STimedEvents* lists);

    uint32_t m_readOffset = 0;
    uint32_t m_length = 0;
    uint32_t m_endTime = kUnknownEndTime;
    const uint8_t* m_data = nullptr;
    uint8_t* m_writable = nullptr;
    uint8_t m_running = 0;
    bool m_endFlag = true;
    int m_lookClass = -1;
    SMidiEventNode* m_look = nullptr;
    uint32_t m_lookDelta = 0;
    uint32_t m_recordOffset = 0;
    uint8_t m_recordChannel = 0;
    std::unique_ptr<CPhotosList> m_cursorList;
    std::unique_ptr<CPhoto> m_cursorPhoto;
};

// The run-time class record of CDecProp.
const SRTClassRecord& DecPropClassRecord();
