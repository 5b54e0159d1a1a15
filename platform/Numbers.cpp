#include "platform/Numbers.h"

#include <cwctype>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigit(wchar_t c) { return std::iswdigit(static_cast<wint_t>(c)) != 0; }

// Characters before the terminator, looking at no more than `limit`.
template <class C>
uint32_t BoundedLength(const C* text, uint32_t limit)
{
    uint32_t n = 0;
    if (text)
        while (n < limit && text[n] != 0) ++n;
    return n;
}

template <class C>
uint32_t CountDigitsIn(const C* text, uint32_t count)
{
    uint32_t digits = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (IsDigit(text[i])) ++digits;
    return digits;
}

template <class C>
bool AllDigitsIn(const C* text, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

template <class S>
uint32_t ClampedSize(const S& text, uint32_t count)
{
    return text.size() < count ? static_cast<uint32_t>(text.size()) : count;
}

template <class S>
uint32_t FullSize(const S& text)
{
    return text.size() < UINT32_MAX ? static_cast<uint32_t>(text.size()) : UINT32_MAX;
}

template <class C>
bool ParseDecimalImpl(const C* text, uint32_t length, int32_t& out)
{
    const uint32_t n = BoundedLength(text, length);
    if (n == 0) return false;

    uint32_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) i = 1;

    // The whole text after the sign must be digits, not only the part read.
    for (const C* p = text + i; *p != 0; ++p)
        if (!IsDigit(*p)) return false;

    // A sign needs at least one digit after it.
    if (i >= n) return false;

    while (i < n && text[i] == '0') ++i;

    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (; i < n; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) return false;
    }
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

template <class S>
void FormatDecimalImpl(int32_t value, S& out, bool append)
{
    if (!append) out.clear();
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    typename S::value_type digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<typename S::value_type>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out.push_back('-');
    while (count > 0) out.push_back(digits[--count]);
}

template <class C>
bool HexDigitValueImpl(C c, int32_t& value)
{
    // clang-format off
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    // clang-format on
    else {
        value = 0;
        return false;
    }
    return true;
}

template <class C>
bool HexDigitCharImpl(uint32_t value, C& c)
{
    if (value > 15) return false;
    c = static_cast<C>(value < 10 ? '0' + value : 'A' + (value - 10));
    return true;
}

template <class C>
bool ParseHexImpl(const C* text, uint32_t size, uint32_t& out)
{
    out = 0;
    if (!text) return false;

    uint32_t i = 0;
    C lastSkipped = 0;
    const C prefix[] = {'0', 'x', 'X', '0'};
    for (C run : prefix)
        while (i < size && text[i] == run) lastSkipped = text[i++];

    if (i == size) return lastSkipped == '0';
    if (size - i > 8) return false;

    uint32_t value = 0;
    for (; i < size; ++i) {
        int32_t nibble;
        if (!HexDigitValueImpl(text[i], nibble)) return false;
        value = (value << 4) | static_cast<uint32_t>(nibble);
    }
    out = value;
    return true;
}

template <class S>
bool HexTextToBytesImpl(const S& text, uint32_t offset, uint8_t* out, uint32_t maxBytes)
{
    if (offset >= text.size()) return true;
    if (!out) maxBytes = 0;
    const uint64_t pairs = (text.size() - offset) / 2;
    const uint64_t count = pairs < maxBytes ? pairs : maxBytes;
    for (uint64_t n = 0; n < count; ++n) {
        int32_t high, low;
        if (!HexDigitValueImpl(text[offset + 2 * n], high) ||
            !HexDigitValueImpl(text[offset + 2 * n + 1], low))
            return false;
        out[n] = static_cast<uint8_t>((high << 4) | low);
    }
    return true;
}

template <class S>
void FormatHexImpl(uint32_t value, S& out, uint32_t digits, bool append)
{
    if (!append) out.clear();
    if (digits > 8) digits = 8;
    if (digits == 0) {
        digits = 2;
        for (uint32_t rest = value >> 8; rest != 0; rest >>= 8) digits += 2;
    }
    for (uint32_t d = digits; d-- > 0;) {
        typename S::value_type c;
        HexDigitCharImpl((value >> (4 * d)) & 0xFu, c);
        out.push_back(c);
    }
}

}  // namespace

// Digit tests.

uint32_t CountDigits(const char* text) { return CountDigits(text, UINT32_MAX); }
uint32_t CountDigits(const char* text, uint32_t count)
{
    return CountDigitsIn(text, BoundedLength(text, count));
}
uint32_t CountDigits(const wchar_t* text) { return CountDigits(text, UINT32_MAX); }
uint32_t CountDigits(const wchar_t* text, uint32_t count)
{
    return CountDigitsIn(text, BoundedLength(text, count));
}
uint32_t CountDigits(const std::string& text) { return CountDigitsIn(text.data(), FullSize(text)); }
uint32_t CountDigits(const std::string& text, uint32_t count)
{
    return CountDigitsIn(text.data(), ClampedSize(text, count));
}
uint32_t CountDigits(const std::wstring& text)
{
    return CountDigitsIn(text.data(), FullSize(text));
}
uint32_t CountDigits(const std::wstring& text, uint32_t count)
{
    return CountDigitsIn(text.data(), ClampedSize(text, count));
}

bool HasNoDigits(const char* text) { return CountDigits(text) == 0; }
bool HasNoDigits(const char* text, uint32_t count) { return CountDigits(text, count) == 0; }
bool HasNoDigits(const wchar_t* text) { return CountDigits(text) == 0; }
bool HasNoDigits(const wchar_t* text, uint32_t count) { return CountDigits(text, count) == 0; }
bool HasNoDigits(const std::string& text) { return CountDigits(text) == 0; }
bool HasNoDigits(const std::string& text, uint32_t count) { return CountDigits(text, count) == 0; }
bool HasNoDigits(const std::wstring& text) { return CountDigits(text) == 0; }
bool HasNoDigits(const std::wstring& text, uint32_t count) { return CountDigits(text, count) == 0; }

bool IsAllDigits(const char* text) { return IsAllDigits(text, UINT32_MAX); }
bool IsAllDigits(const char* text, uint32_t count)
{
    return AllDigitsIn(text, BoundedLength(text, count));
}
bool IsAllDigits(const wchar_t* text) { return IsAllDigits(text, UINT32_MAX); }
bool IsAllDigits(const wchar_t* text, uint32_t count)
{
    return AllDigitsIn(text, BoundedLength(text, count));
}
bool IsAllDigits(const std::string& text) { return AllDigitsIn(text.data(), FullSize(text)); }
bool IsAllDigits(const std::string& text, uint32_t count)
{
    return AllDigitsIn(text.data(), ClampedSize(text, count));
}
bool IsAllDigits(const std::wstring& text) { return AllDigitsIn(text.data(), FullSize(text)); }
bool IsAllDigits(const std::wstring& text, uint32_t count)
{
    return AllDigitsIn(text.data(), ClampedSize(text, count));
}

// Decimal numbers.

bool ParseDecimal(const char* text, uint32_t length, int32_t& out)
{
    return ParseDecimalImpl(text, length, out);
}
bool ParseDecimal(const char* text, int32_t& out)
{
    return ParseDecimalImpl(text, UINT32_MAX, out);
}
bool ParseDecimal(const std::string& text, int32_t& out)
{
    return ParseDecimalImpl(text.c_str(), FullSize(text), out);
}
bool ParseDecimal(const wchar_t* text, uint32_t length, int32_t& out)
{
    return ParseDecimalImpl(text, length, out);
}
bool ParseDecimal(const wchar_t* text, int32_t& out)
{
    return ParseDecimalImpl(text, UINT32_MAX, out);
}
bool ParseDecimal(const std::wstring& text, int32_t& out)
{
    return ParseDecimalImpl(text.c_str(), FullSize(text), out);
}

void FormatDecimal(int32_t value, std::string& out, bool append)
{
    FormatDecimalImpl(value, out, append);
}
void FormatDecimal(int32_t value, std::wstring& out, bool append)
{
    FormatDecimalImpl(value, out, append);
}

// Hexadecimal numbers.

bool HexDigitValue(char c, int32_t& value) { return HexDigitValueImpl(c, value); }
bool HexDigitValue(wchar_t c, int32_t& value) { return HexDigitValueImpl(c, value); }
bool HexDigitChar(uint32_t value, char& c) { return HexDigitCharImpl(value, c); }
bool HexDigitChar(uint32_t value, wchar_t& c) { return HexDigitCharImpl(value, c); }

bool ParseHex(const char* text, uint32_t& out)
{
    return ParseHexImpl(text, BoundedLength(text, UINT32_MAX), out);
}
bool ParseHex(const std::string& text, uint32_t& out)
{
    return ParseHexImpl(text.data(), FullSize(text), out);
}
bool ParseHex(const wchar_t* text, uint32_t& out)
{
    return ParseHexImpl(text, BoundedLength(text, UINT32_MAX), out);
}
bool ParseHex(const std::wstring& text, uint32_t& out)
{
    return ParseHexImpl(text.data(), FullSize(text), out);
}

bool HexTextToBytes(const std::string& text, uint32_t offset, uint8_t* out, uint32_t maxBytes)
{
    return HexTextToBytesImpl(text, offset, out, maxBytes);
}
bool HexTextToBytes(const std::wstring& text, uint32_t offset, uint8_t* out, uint32_t maxBytes)
{
    return HexTextToBytesImpl(text, offset, out, maxBytes);
}

void FormatHex(uint32_t value, std::string& out, uint32_t digits, bool append)
{
    FormatHexImpl(value, out, digits, append);
}
void FormatHex(uint32_t value, std::wstring& out, uint32_t digits, bool append)
{
    FormatHexImpl(value, out, digits, append);
}
