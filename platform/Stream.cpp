#include "platform/Stream.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();

// Wide text is UCS-2; anything wider is written as the replacement character.
uint16_t WideUnit(wchar_t ch)
{
    const uint32_t value = static_cast<uint32_t>(ch);
    return value > 0xFFFF ? 0xFFFD : static_cast<uint16_t>(value);
}

}  // namespace

// ---------------------------------------------------------------- CStream

void CStream::Open(const char* path, int mode)
{
    std::wstring wide;
    if (path != nullptr && !Utf8ToWide(reinterpret_cast<const uint8_t*>(path),
                                       static_cast<uint32_t>(std::strlen(path)), wide)) {
        m_error = STREAM_ERR_FAILED;
        m_status = STREAM_CLOSED;
        return;
    }
    OpenW(wide, mode);
}

void CStream::OpenW(const std::wstring& /*path*/, int mode) { CommonOpenSteps(mode); }

void CStream::CommonOpenSteps(int mode)
{
    m_position = 0;
    m_error = STREAM_ERR_NONE;
    m_lastCount = 0;
    m_mode = mode;
    m_status = STREAM_OPENING;
}

bool CStream::SeekTarget(int32_t& target, int whence)
{
    int64_t resolved = target;
    switch (whence) {
    case SEEK_FROM_START: break;
    case SEEK_FROM_POSITION: resolved += GetPosition(); break;
    case SEEK_FROM_END: resolved += GetSize(); break;
    default: m_error = STREAM_ERR_FAILED; return true;
    }
    if (resolved < 0) resolved = 0;
    if (m_status == STREAM_READING && resolved > static_cast<int64_t>(GetSize()))
        resolved = GetSize();
    // Positions are signed 32-bit values.
    if (resolved > kMaxPosition) resolved = kMaxPosition;
    target = static_cast<int32_t>(resolved);
    return GetPosition() == target;
}

bool CStream::AtEnd() const { return static_cast<uint32_t>(GetPosition()) >= GetSize(); }

// ---------------------------------------------------------------- CIn

CIn& CIn::ReadByte(uint8_t& value) { return Read(&value, 1); }

void CIn::OpenW(const std::wstring& /*path*/, int mode) { CommonOpenSteps(mode); }

void CIn::ReadString(std::string& out, uint32_t maxCount)
{
    out.clear();
    for (uint32_t i = 0; i < maxCount; ++i) {
        uint8_t byte = 0;
        ReadByte(byte);
        if (m_lastCount != 1 || byte == 0) break;
        out.push_back(static_cast<char>(byte));
    }
}

void CIn::ReadWString(std::wstring& out, uint32_t maxCount, bool bigEndian)
{
    out.clear();
    for (uint32_t i = 0; i < maxCount; ++i) {
        uint8_t bytes[2] = {0, 0};
        Read(bytes, 2);
        if (m_lastCount != 2) break;
        uint16_t unit = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
        if (!bigEndian) unit = static_cast<uint16_t>(unit << 8 | unit >> 8);
        if (unit == 0) break;
        out.push_back(static_cast<wchar_t>(unit));
    }
}

// ---------------------------------------------------------------- COut

COut& COut::WriteByte(uint8_t value) { return Write(&value, 1); }

void COut::OpenW(const std::wstring& /*path*/, int mode) { CommonOpenSteps(mode); }

void COut::WriteString(const std::string& text, uint32_t count)
{
    const size_t limit = std::min<size_t>(text.size(), count);
    size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    if (n > 0) Write(text.data(), static_cast<uint32_t>(n));
}

void COut::WriteWString(const std::wstring& text, uint32_t count, bool bigEndian)
{
    const size_t limit = std::min<size_t>(text.size(), count);
    for (size_t i = 0; i < limit && text[i] != L'\0'; ++i) {
        const uint16_t unit = WideUnit(text[i]);
        const uint8_t high = static_cast<uint8_t>(unit >> 8);
        const uint8_t low = static_cast<uint8_t>(unit);
        const uint8_t bytes[2] = {bigEndian ? high : low, bigEndian ? low : high};
        Write(bytes, 2);
    }
}

// ---------------------------------------------------------------- CInOut

void CInOut::OpenW(const std::wstring& path, int mode)
{
    switch (mode) {
    case STREAM_MODE_READ: CIn::OpenW(path, mode); break;
    case STREAM_MODE_WRITE:
    case STREAM_MODE_APPEND: COut::OpenW(path, mode); break;
    default: m_error = STREAM_ERR_FAILED; break;
    }
}

// ---------------------------------------------------------------- CFinal

CIn& CFinal::Read(void* buffer, uint32_t count) { return ReadEx(buffer, count, nullptr); }

CIn& CFinal::ReadByte(uint8_t& value) { return ReadEx(&value, 1, nullptr); }

void CFinal::Open(const std::wstring& path, int mode, IStreamListener* /*listener*/)
{
    CInOut::OpenW(path, mode);
}

COut& CFinal::Write(const void* buffer, uint32_t count) { return WriteEx(buffer, count, nullptr); }

COut& CFinal::WriteByte(uint8_t value) { return WriteEx(&value, 1, nullptr); }

COut& CFinal::Flush() { return Flush(nullptr); }

void CFinal::OpenW(const std::wstring& path, int mode) { Open(path, mode, nullptr); }

void CFinal::Close() { Close(nullptr); }

CStream& CFinal::Seek(int32_t offset, int whence) { return Seek(offset, whence, nullptr); }

void CFinal::Notify(IStreamListener* listener, int operation) const
{
    if (listener != nullptr) listener->OnComplete(m_error, operation);
}

// ---------------------------------------------------------------- helpers

CIn& ReadStringZ(CIn& in, std::string& out)
{
    if (in.GetError() != STREAM_ERR_NONE) return in;
    out.clear();
    while (!in.AtEnd()) {
        uint8_t byte = 0;
        in.ReadByte(byte);
        // A stream that stops delivering (window end, error) ends the text.
        if (in.GetLastCount() != 1 || in.GetError() != STREAM_ERR_NONE || byte == 0) break;
        out.push_back(static_cast<char>(byte));
    }
    return in;
}

CIn& ReadWStringZ(CIn& in, std::wstring& out)
{
    if (in.GetError() != STREAM_ERR_NONE) return in;
    out.clear();
    while (!in.AtEnd()) {
        uint16_t unit = 0;
        uint8_t bytes[2] = {0, 0};
        in.Read(bytes, 2);
        if (in.GetLastCount() != 2 || in.GetError() != STREAM_ERR_NONE) break;
        unit = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
        if (unit == 0) break;
        out.push_back(static_cast<wchar_t>(unit));
    }
    return in;
}

COut& WriteStringZ(COut& out, const std::string& text)
{
    if (out.GetError() != STREAM_ERR_NONE) return out;
    if (!text.empty()) out.Write(text.data(), static_cast<uint32_t>(text.size()));
    return out.WriteByte(0);
}

COut& WriteWStringZ(COut& out, const std::wstring& text)
{
    if (out.GetError() != STREAM_ERR_NONE) return out;
    for (wchar_t ch : text) WriteU16BE(out, WideUnit(ch));
    return WriteU16BE(out, 0);
}

CIn& ReadU16BE(CIn& in, uint16_t& value)
{
    uint8_t bytes[2] = {0, 0};
    in.Read(bytes, 2);
    if (in.GetLastCount() == 2 && in.GetError() == STREAM_ERR_NONE)
        value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    return in;
}

COut& WriteU16BE(COut& out, const uint16_t& value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return out.Write(bytes, 2);
}
