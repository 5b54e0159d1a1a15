// Byte streams: the shared stream state, its input and output sides and the
// base of the concrete streams whose operations report their completion.
//
// Every stream of the library completes synchronously; the interface still
// carries completion listeners and readiness queries so that callers are
// written the same way for streams that would complete later.
#pragma once

#include "platform/ObjectBase.h"

#include <cstdint>
#include <string>

// Sticky error codes of a stream.
enum EStreamError : int32_t {
    STREAM_ERR_NONE = 0,
    STREAM_ERR_FAILED = 1,     // general failure, end of data, bad mode or origin
    STREAM_ERR_READ_ONLY = 2,  // the medium is read-only
    STREAM_ERR_NO_DEVICE = 3,  // no such device
    STREAM_ERR_NO_SPACE = 4,   // out of memory or out of space
    STREAM_ERR_BUSY = 5,       // device or resource busy
    STREAM_ERR_ACCESS = 6,     // access denied
};

enum EStreamStatus : int32_t {
    STREAM_CLOSED = 0,
    STREAM_OPENING = 2,  // the common open steps are done
    STREAM_READING = 4,
    STREAM_WRITING = 5,
};

enum EStreamMode : int32_t {
    STREAM_MODE_READ = 1,
    STREAM_MODE_WRITE = 2,   // a file is created or cut to length 0
    STREAM_MODE_APPEND = 3,  // a file keeps its contents, writing starts at its end
};

// Where a seek counts its offset from.
enum ESeekOrigin : int {
    SEEK_FROM_START = 0,
    SEEK_FROM_POSITION = 1,
    SEEK_FROM_END = 2,
};

// Operation codes passed to a completion listener.
enum EStreamOperation : int {
    STREAM_OP_OPEN = 0,
    STREAM_OP_CLOSE = 1,
    STREAM_OP_READ = 2,
    STREAM_OP_WRITE = 3,
    STREAM_OP_FLUSH = 4,
    STREAM_OP_SEEK = 5,
};

// Told when a stream operation has completed. A listener is borrowed for
// the duration of one call and never stored.
class IStreamListener {
public:
    virtual ~IStreamListener() = default;
    // error: the stream's error code after the operation; operation: EStreamOperation.
    virtual void OnComplete(int32_t error, int operation) = 0;
};

// The whole stream state, shared by the input and the output side.
class CStream : public CObjectBase {
public:
    CStream() = default;
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    ~CStream() override = default;

    virtual uint32_t GetSize() const { return m_size; }
    virtual int32_t GetPosition() const { return m_position; }
    // Opens by an 8-bit (UTF-8) path; a null path opens with an empty one.
    virtual void Open(const char* path, int mode);
    // The common open steps: position, error and last count 0, mode stored,
    // status "opening".
    virtual void OpenW(const std::wstring& path, int mode);
    virtual void Close() = 0;
    // whence: an ESeekOrigin.
    virtual CStream& Seek(int32_t offset, int whence) = 0;
    // True when a pending open or transfer has finished.
    virtual bool IsReady() const = 0;
    // True when count bytes cannot be transferred without waiting.
    virtual bool WouldBlock(uint32_t count) const = 0;
    // Bytes that can still be transferred without waiting or growing; 0 means
    // the stream sets no such limit.
    virtual uint32_t GetRemaining() const = 0;

    // Resolves a seek request into an absolute target (never negative, and
    // not above the size while reading). Answers true when the caller has
    // nothing to move: the position already equals the target, or the origin
    // was unknown (error 1 is then set).
    [[nodiscard]] bool SeekTarget(int32_t& target, int whence);
    // True when the position is not below the size.
    bool AtEnd() const;

    int32_t GetError() const { return m_error; }
    int32_t GetStatus() const { return m_status; }
    int32_t GetMode() const { return m_mode; }
    uint32_t GetLastCount() const { return m_lastCount; }

protected:
    void CommonOpenSteps(int mode);

    int32_t m_position = 0;
    uint32_t m_size = 0;
    uint32_t m_lastCount = 0;
    int32_t m_error = STREAM_ERR_NONE;
    int32_t m_status = STREAM_CLOSED;
    int32_t m_mode = 0;
};

// The input side.
class CIn : public virtual CStream {
public:
    virtual CIn& Read(void* buffer, uint32_t count) = 0;
    virtual CIn& ReadByte(uint8_t& value);
    void OpenW(const std::wstring& path, int mode) override;

    // Reads up to maxCount bytes one at a time and stops at a 0 byte (not
    // stored) or at a byte that could not be read.
    void ReadString(std::string& out, uint32_t maxCount);
    // The same with 16-bit units; a unit is read high byte first and swapped
    // when bigEndian is false.
    void ReadWString(std::wstring& out, uint32_t maxCount, bool bigEndian);
};

// The output side.
class COut : public virtual CStream {
public:
    virtual COut& Write(const void* buffer, uint32_t count) = 0;
    virtual COut& WriteByte(uint8_t value);
    virtual COut& Flush() = 0;
    void OpenW(const std::wstring& path, int mode) override;

    // Writes at most count characters, stopping before the first 0
    // character; no terminator.
    void WriteString(const std::string& text, uint32_t count);
    // The same for 16-bit units, high byte first when bigEndian is true.
    void WriteWString(const std::wstring& text, uint32_t count, bool bigEndian);
};

// One object with one state seen from both sides.
class CInOut : public CIn, public COut {
public:
    // Mode 1 takes the input side's open steps, modes 2 and 3 the output
    // side's; any other mode sets error 1 and changes nothing else.
    void OpenW(const std::wstring& path, int mode) override;
};

// Base of the concrete streams whose operations take a completion listener.
class CFinal : public CInOut {
public:
    using CStream::Close;
    using CStream::Open;
    using CStream::Seek;
    using COut::Flush;

    CIn& Read(void* buffer, uint32_t count) override;
    CIn& ReadByte(uint8_t& value) override;
    virtual void Open(const std::wstring& path, int mode, IStreamListener* listener);
    virtual void Close(IStreamListener* listener) = 0;
    virtual CStream& Seek(int32_t offset, int whence, IStreamListener* listener) = 0;
    virtual CIn& ReadEx(void* buffer, uint32_t count, IStreamListener* listener) = 0;
    virtual COut& WriteEx(const void* buffer, uint32_t count, IStreamListener* listener) = 0;
    virtual COut& Flush(IStreamListener* listener) = 0;

    COut& Write(const void* buffer, uint32_t count) override;
    COut& WriteByte(uint8_t value) override;
    COut& Flush() override;

    void OpenW(const std::wstring& path, int mode) override;
    void Close() override;
    CStream& Seek(int32_t offset, int whence) override;

    // Opens not yet matched by a close (used by the file stream).
    int32_t GetOpenCount() const { return m_openCount; }

protected:
    // Tells the listener, if any, the error and the operation.
    void Notify(IStreamListener* listener, int operation) const;

    int32_t m_openCount = 0;
};

// Reads bytes up to a 0 byte (not stored) or the end; nothing happens while
// the stream's error is set.
CIn& ReadStringZ(CIn& in, std::string& out);
// The same with 16-bit big-endian units up to a 0 unit.
CIn& ReadWStringZ(CIn& in, std::wstring& out);
// Writes the bytes and a 0 byte; nothing happens while the error is set.
COut& WriteStringZ(COut& out, const std::string& text);
// Writes each unit big-endian and a 0 unit; nothing happens while the error is set.
COut& WriteWStringZ(COut& out, const std::wstring& text);
// Reads 2 bytes, the first the high byte; the value is kept when they do not arrive.
CIn& ReadU16BE(CIn& in, uint16_t& value);
// Writes the high byte, then the low byte.
COut& WriteU16BE(COut& out, const uint16_t& value);
