// The property event stream in a shared growable buffer: CEncDynBuf writes
// records into a CCharBuffer, doubling it when full, and publishes the
// written length at Close; CDecDynBuf reads the records from a CCharBuffer
// and copes with a last record that is not completely there yet.
//
// CDecDynBuf checks every record against the length it last saw. A record
// cut short makes it look at the buffer's length once more; when the
// record is still incomplete it hands out the complete groups and then sets
// the hold flag (the reader's time does not advance), so that reading goes on
// when the data grow. There is one thread: a wait switch is kept but no
// waiting happens. Records it cannot read (unknown kinds, a SysEx mode above
// 3) end the stream.
//
// State (its class number is 12): the base state, then 8 bytes: record
// offset (u32), running channel (u8), end flag (u8), two unused bytes. The
// binding to a buffer is the buffer's 32-bit handle.
#pragma once

#include "mididata/CharBuffer.h"
#include "mididata/Decoder.h"
#include "mididata/Encoder.h"

#include <cstdint>
#include <memory>

class CEncDynBuf : public CEncoderProp {
public:
    static constexpr uint32_t kMinimumCapacity = 64;

    // The buffer is not owned.
    explicit CEncDynBuf(CCharBuffer& buffer) : m_buffer(buffer) {}

    [[nodiscard]] bool Open() override;
    // Publishes the written bytes as the buffer's length.
    [[nodiscard]] bool Close() override;
    // Doubles the buffer until the bytes fit.
    [[nodiscard]] bool Grow(size_t needed) override;

private:
    CCharBuffer& m_buffer;
};

class CDecDynBuf : public CDecBase {
public:
    static constexpr uint16_t kClassNumber = 12;

    // Read results.
    static constexpr int kRead = 0;
    static constexpr int kEnded = 1;
    static constexpr int kIncomplete = 2;
    static constexpr int kNotReadable = 3;
    static constexpr int kNoNode = 4;

    // Over a buffer of its own.
    CDecDynBuf();
    // Over the caller's buffer (not owned).
    explicit CDecDynBuf(CCharBuffer& buffer);
    ~CDecDynBuf() override;
    CDecDynBuf(const CDecDynBuf&) = delete;
    CDecDynBuf& operator=(const CDecDynBuf&) = delete;

    const SRTClassRecord* GetClassInfo() const override;
    int GetEventClass() const override;
    bool IsAtEnd() const override;
    void SetSpinWait(bool flag) override { m_wait = flag; }
    [[nodiscard]] bool ReadState(IDeserializer& in) override;
    [[nodiscard]] bool WriteState(ISerializer& out) override;
    [[nodiscard]] bool ReadBinding(IDeserializer& in) override;
    [[nodiscard]] bool WriteBinding(ISerializer& out) override;
    int32_t GetEvents(SMidiEventNode*& out) override;
    int32_t Start() override;

    CCharBuffer& GetBuffer() const { return *m_buffer; }

private:
    int ReadOne(SMidiEventNode*& node, uint32_t& delta);
    void DropLookAhead();
    int RestartAt(uint32_t offset, uint8_t channel);
    // Takes the buffer's present length as the end of the data.
    void TakeLength();

    std::unique_ptr<CCharBuffer> m_own;
    CCharBuffer* m_buffer;
    uint32_t m_seenLength = 0;
    uint32_t m_readOffset = 0;
    uint8_t m_running = 0;
    SMidiEventNode* m_look = nullptr;
    int m_lookClass = -1;
    uint32_t m_lookDelta = 0;
    bool m_endFlag = false;
    bool m_wait = false;
    uint32_t m_recordOffset = 0;
    uint8_t m_recordChannel = 0;
};

// The run-time class record of CDecDynBuf.
const SRTClassRecord& DecDynBufClassRecord();
