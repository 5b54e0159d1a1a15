#include "platform/StrBuf.h"

#include "platform/Numbers.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The longest text a string can hold: one byte stays for the terminator.
constexpr uint32_t kMaxLength = CStrBuf::npos - 1;

// Characters before the terminator, looking at no more than `limit`.
uint32_t Measure(const char* text, uint32_t limit = kMaxLength)
{
    return text ? static_cast<uint32_t>(strnlen(text, limit)) : 0;
}

// a + b + c in 64 bits, capped at the largest 32-bit size.
uint32_t CappedSum(uint64_t a, uint64_t b, uint64_t c)
{
    const uint64_t sum = a + b + c;
    return sum > CStrBuf::npos ? CStrBuf::npos : static_cast<uint32_t>(sum);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameText(const char* a, const char* b, uint32_t count, bool ignoreCase)
{
    if (count == 0) return true;
    if (!ignoreCase) return std::memcmp(a, b, count) == 0;
    for (uint32_t i = 0; i < count; ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The digit table of the hexadecimal output, built on first use.
const CStrBuf& HexDigits()
{
    static char text[17];
    static const CStrBuf digits(text, sizeof text, "0123456789ABCDEF");
    return digits;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction.

void CStrBuf::InitOwned(uint32_t size)
{
    m_capacity = size ? size : 1;
    m_buffer = new char[m_capacity];
    m_buffer[0] = 0;
    m_length = 0;
    m_external = false;
}

void CStrBuf::InitExternal(char* buf, uint32_t size)
{
    if (buf && size) {
        m_buffer = buf;
        m_capacity = size;
    } else {
        m_buffer = m_noRoom;
        m_capacity = 1;
    }
    m_buffer[0] = 0;
    m_length = 0;
    m_external = true;
}

CStrBuf::CStrBuf(uint32_t cap) { InitOwned(cap); }

CStrBuf::CStrBuf(char c, uint32_t spare)
{
    InitOwned(CappedSum(spare, 2, 0));
    Assign(c);
}

CStrBuf::CStrBuf(const char* text, uint32_t spare)
{
    const uint32_t n = Measure(text);
    InitOwned(CappedSum(n, spare, 1));
    AssignN(text, n);
}

CStrBuf::CStrBuf(const CStrBuf& other, uint32_t spare)
{
    InitOwned(CappedSum(other.m_length, spare, 1));
    AssignN(other.m_buffer, other.m_length);
}

CStrBuf::CStrBuf(const char* text, uint32_t count, uint32_t spare)
{
    InitOwned(CappedSum(count, spare, 1));
    AssignN(text, Measure(text, count < kMaxLength ? count : kMaxLength));
}

CStrBuf::CStrBuf(char* buf, uint32_t size, const char* text)
{
    InitExternal(buf, size);
    Assign(text);
}

CStrBuf::CStrBuf(char* buf, uint32_t size, char c)
{
    InitExternal(buf, size);
    Assign(c);
}

CStrBuf::CStrBuf(char* buf, uint32_t size, const CStrBuf& other)
{
    InitExternal(buf, size);
    Assign(other);
}

CStrBuf::CStrBuf(uint32_t size, char* buf)
{
    if (!buf || !size) {
        InitExternal(nullptr, 0);
        return;
    }
    m_buffer = buf;
    m_capacity = size;
    m_external = true;
    // Measure within the buffer only: it need not hold a terminator.
    m_length = Measure(buf, size - 1);
    m_buffer[m_length] = 0;
}

CStrBuf::~CStrBuf()
{
    if (!m_external) delete[] m_buffer;
}

CStrBuf& CStrBuf::operator=(const CStrBuf& other) { return Assign(other); }

// ---------------------------------------------------------------------------
// Storage.

bool CStrBuf::PointsInside(const char* text) const
{
    std::less_equal<const char*> le;
    std::less<const char*> lt;
    return text && le(m_buffer, text) && lt(text, m_buffer + m_capacity);
}

void CStrBuf::Reserve(uint32_t size, bool keep)
{
    if (m_external || m_capacity >= size) return;
    uint32_t newSize = size;
    if (size - m_capacity < 20) newSize = CappedSum(size, 20, 0);
    char* grown = new char[newSize];
    if (keep) {
        std::memcpy(grown, m_buffer, m_length);
    } else {
        m_length = 0;
    }
    grown[m_length] = 0;
    delete[] m_buffer;
    m_buffer = grown;
    m_capacity = newSize;
}

CStrBuf& CStrBuf::AssignN(const char* text, uint32_t count)
{
    if (!text) count = 0;
    if (count && PointsInside(text)) {
        const std::string copy(text, count);
        return AssignN(copy.data(), count);
    }
    if (count > kMaxLength) count = kMaxLength;
    if (m_external && count > m_capacity - 1) count = m_capacity - 1;
    Reserve(count + 1, false);
    if (count) std::memcpy(m_buffer, text, count);
    m_length = count;
    m_buffer[m_length] = 0;
    return *this;
}

CStrBuf& CStrBuf::Assign(const char* text) { return AssignN(text, Measure(text)); }

CStrBuf& CStrBuf::Assign(char c) { return AssignN(&c, c ? 1 : 0); }

CStrBuf& CStrBuf::Assign(const CStrBuf& other)
{
    if (&other == this) return *this;
    return AssignN(other.m_buffer, other.m_length);
}

// ---------------------------------------------------------------------------
// Editing.

uint32_t CStrBuf::InsertCounted(const char* text, uint32_t count, uint32_t at)
{
    if (at > m_length) at = m_length;
    if (!text || count == 0) return at;
    if (PointsInside(text)) {
        const std::string copy(text, count);
        return InsertCounted(copy.data(), count, at);
    }
    const uint32_t room = (m_external ? m_capacity - 1 : kMaxLength) - m_length;
    if (count > room) count = room;
    if (count == 0) return at;
    Reserve(m_length + count + 1, true);
    std::memmove(m_buffer + at + count, m_buffer + at, m_length - at + 1);
    std::memcpy(m_buffer + at, text, count);
    m_length += count;
    return at + count;
}

uint32_t CStrBuf::Insert(const char* text, uint32_t at)
{
    return InsertCounted(text, Measure(text), at);
}

uint32_t CStrBuf::InsertN(const char* text, uint32_t count, uint32_t at)
{
    return InsertCounted(text, Measure(text, count < kMaxLength ? count : kMaxLength), at);
}

uint32_t CStrBuf::InsertChar(char c, uint32_t at)
{
    if (at > m_length) at = m_length;
    if (c == 0) {
        m_length = at;
        m_buffer[m_length] = 0;
        return at;
    }
    if (m_length >= (m_external ? m_capacity - 1 : kMaxLength - 1)) return at;
    Reserve(m_length + 2, true);
    std::memmove(m_buffer + at + 1, m_buffer + at, m_length - at + 1);
    m_buffer[at] = c;
    ++m_length;
    return at + 1;
}

void CStrBuf::Delete(uint32_t at, uint32_t count)
{
    if (at >= m_length) return;
    if (count > m_length - at) count = m_length - at;
    std::memmove(m_buffer + at, m_buffer + at + count, m_length - at - count + 1);
    m_length -= count;
}

void CStrBuf::ToUpper()
{
    for (uint32_t i = 0; i < m_length; ++i) m_buffer[i] = AsciiUpper(m_buffer[i]);
}

void CStrBuf::ToLower()
{
    for (uint32_t i = 0; i < m_length; ++i) m_buffer[i] = AsciiLower(m_buffer[i]);
}

void CStrBuf::TrimLeft()
{
    uint32_t n = 0;
    while (n < m_length && m_buffer[n] == ' ') ++n;
    Delete(0, n);
}

void CStrBuf::TrimRight()
{
    while (m_length > 0 && m_buffer[m_length - 1] == ' ') --m_length;
    m_buffer[m_length] = 0;
}

void CStrBuf::Trim()
{
    TrimRight();
    TrimLeft();
}

// ---------------------------------------------------------------------------
// Searching and extracting.

uint32_t CStrBuf::Find(char c, uint32_t from) const
{
    if (from >= m_length) return npos;
    const void* hit = std::memchr(m_buffer + from, c, m_length - from);
    return hit ? static_cast<uint32_t>(static_cast<const char*>(hit) - m_buffer) : npos;
}

uint32_t CStrBuf::ReverseFind(char c, uint32_t from) const
{
    if (m_length == 0) return npos;
    if (from >= m_length) from = m_length - 1;
    for (uint32_t i = from + 1; i-- > 0;)
        if (m_buffer[i] == c) return i;
    return npos;
}

uint32_t CStrBuf::FindStr(const char* text, bool ignoreCase) const
{
    const uint32_t n = Measure(text);
    if (n > m_length) return npos;
    for (uint32_t i = 0; i <= m_length - n; ++i)
        if (SameText(m_buffer + i, text, n, ignoreCase)) return i;
    return npos;
}

uint32_t CStrBuf::ReverseFindStr(const char* text, bool ignoreCase) const
{
    const uint32_t n = Measure(text);
    if (n > m_length) return npos;
    for (uint32_t i = m_length - n + 1; i-- > 0;)
        if (SameText(m_buffer + i, text, n, ignoreCase)) return i;
    return npos;
}

CStrBuf& CStrBuf::Mid(CStrBuf& out, uint32_t start, uint32_t count) const
{
    if (start >= m_length) return out.AssignN("", 0);
    if (count > m_length - start) count = m_length - start;
    return out.AssignN(m_buffer + start, count);
}

CStrBuf CStrBuf::Mid(uint32_t start, uint32_t count) const
{
    CStrBuf out;
    Mid(out, start, count);
    return out;
}

CStrBuf& CStrBuf::Between(CStrBuf& out, char open, char close) const
{
    uint32_t start = 0;
    if (open != 0) {
        const uint32_t at = Find(open);
        if (at == npos) return out.AssignN("", 0);
        start = at + 1;
    }
    uint32_t end = close != 0 ? Find(close, start) : npos;
    if (end == npos) end = m_length;
    if (start >= end) return out.AssignN("", 0);
    return out.AssignN(m_buffer + start, end - start);
}

CStrBuf CStrBuf::Between(char open, char close) const
{
    CStrBuf out;
    Between(out, open, close);
    return out;
}

void CStrBuf::CopyOut(char* out, uint32_t start, uint32_t count) const
{
    if (!out) return;
    const char* source = start < m_length ? m_buffer + start : "";
    uint32_t i = 0;
    for (; i < count && source[i] != 0; ++i) out[i] = source[i];
    for (; i < count; ++i) out[i] = 0;
    out[count] = 0;
}

// ---------------------------------------------------------------------------
// Formatting.

int32_t CStrBuf::FormatV(uint32_t size, const char* format, va_list args)
{
    m_length = 0;
    m_buffer[0] = 0;
    Reserve(size, false);
    const int written = format ? std::vsnprintf(m_buffer, m_capacity, format, args) : -1;
    if (written < 0 || static_cast<uint64_t>(written) > m_capacity - 1) {
        Assign("E-R-R-O-R");
        return -1;
    }
    m_length = static_cast<uint32_t>(written);
    return written;
}

int32_t CStrBuf::Format(uint32_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = FormatV(size, format, args);
    va_end(args);
    return result;
}

CStrBuf& CStrBuf::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(100, format, args);
    va_end(args);
    return *this;
}

void CStrBuf::AppendHex(const uint8_t* data, uint32_t count, uint32_t at)
{
    InsertChar(0, at);  // drops everything from min(at, length)
    if (!data || count == 0) return;
    Reserve(CappedSum(m_length, 2ull * count, 1), true);
    const char* digits = HexDigits().GetBuffer();
    for (uint32_t i = 0; i < count; ++i) {
        const char pair[2] = {digits[data[i] >> 4], digits[data[i] & 0xF]};
        InsertCounted(pair, 2, npos);
        if (m_external && m_length >= m_capacity - 1) break;  // the rest is cut
    }
}

void CStrBuf::AppendHex16(uint16_t value, uint32_t at)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    AppendHex(bytes, 2, at);
}

void CStrBuf::AppendHex32(uint32_t value, uint32_t at)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    AppendHex(bytes, 4, at);
}

uint32_t CStrBuf::HexToBytes(uint8_t* out, uint32_t maxBytes, uint32_t start) const
{
    if (!out) return 0;
    uint32_t count = 0;
    for (uint64_t pos = start; count < maxBytes && pos + 2 <= m_length; pos += 2) {
        int32_t high, low;
        if (!HexDigitValue(m_buffer[pos], high) || !HexDigitValue(m_buffer[pos + 1], low)) return 0;
        out[count++] = static_cast<uint8_t>((high << 4) | low);
    }
    return count;
}

uint32_t CStrBuf::ParseHex16(uint16_t& value, uint32_t start) const
{
    uint32_t combined = 0;
    const uint32_t count = ParseHexBytes(2, combined, start);
    value = static_cast<uint16_t>(combined);
    return count;
}

uint32_t CStrBuf::ParseHex32(uint32_t& value, uint32_t start) const
{
    return ParseHexBytes(4, value, start);
}

uint32_t CStrBuf::ParseHexBytes(uint32_t maxBytes, uint32_t& value, uint32_t start) const
{
    uint8_t bytes[4] = {};
    const uint32_t count = HexToBytes(bytes, maxBytes, start);
    value = 0;
    for (uint32_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return count;
}

// ---------------------------------------------------------------------------
// Concatenation.

CStrBuf CStrBuf::operator+(char c) const
{
    CStrBuf result(*this, 1);
    result.InsertChar(c, npos);
    return result;
}

CStrBuf CStrBuf::operator+(const char* text) const
{
    const uint32_t n = Measure(text);
    CStrBuf result(*this, n);
    result.InsertCounted(text, n, npos);
    return result;
}

CStrBuf CStrBuf::operator+(const CStrBuf& other) const
{
    CStrBuf result(*this, other.m_length);
    result.InsertCounted(other.m_buffer, other.m_length, npos);
    return result;
}

// ---------------------------------------------------------------------------
// Tokenizer.

CStrTokenizer::CStrTokenizer(const CStrBuf& src, const CStrBuf& delims, CStrBuf& tok)
    : m_source(src), m_delimiters(delims), m_position(CStrBuf::npos), m_token(tok)
{}

bool CStrTokenizer::IsDelimiter(char c) const { return m_delimiters.Find(c) != CStrBuf::npos; }

CStrBuf& CStrTokenizer::NextToken()
{
    m_token.Clear();
    const uint32_t len = m_source.GetLength();
    const char* text = m_source.GetBuffer();
    uint32_t p = m_position == CStrBuf::npos ? 0 : m_position;
    if (p > len) p = len;
    while (p < len && IsDelimiter(text[p])) ++p;
    const uint32_t start = p;
    while (p < len && !IsDelimiter(text[p])) ++p;
    m_source.Mid(m_token, start, p - start);
    m_position = p;
    return m_token;
}

CStrBuf& CStrTokenizer::PrevToken()
{
    m_token.Clear();
    const uint32_t len = m_source.GetLength();
    if (m_position == CStrBuf::npos || len == 0) {
        m_position = CStrBuf::npos;
        return m_token;
    }
    const char* text = m_source.GetBuffer();
    // Indices run down to npos (one before the start) by unsigned wrap-around.
    uint32_t i = m_position < len ? m_position : len - 1;
    while (i != CStrBuf::npos && IsDelimiter(text[i])) --i;
    const uint32_t end = i + 1;
    while (i != CStrBuf::npos && !IsDelimiter(text[i])) --i;
    const uint32_t start = i + 1;
    m_source.Mid(m_token, start, end - start);
    m_position = i;
    return m_token;
}

CStrBuf& CStrTokenizer::Advance(int32_t steps)
{
    for (; steps > 0; --steps)
        if (NextToken().IsEmpty()) break;
    for (; steps < 0; ++steps)
        if (PrevToken().IsEmpty()) break;
    return m_token;
}

CStrBuf& CStrTokenizer::SeekToken(uint32_t pos, bool forward)
{
    const uint32_t len = m_source.GetLength();
    m_position = len == 0 ? CStrBuf::npos : (pos < len ? pos : len - 1);
    return forward ? NextToken() : PrevToken();
}
