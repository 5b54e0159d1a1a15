#include "platform/Unicode.h"

#include <cstring>

namespace {

const wchar_t kReplacement = 0xFFFD;

// Subtracted from the accumulated value of a sequence with 0 to 5 trailing
// bytes: removes the marks of the first and the trailing bytes.
const uint32_t kOffsetsFromUtf8[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                      0x03C82080u, 0xFA082080u, 0x82082080u};

bool IsSurrogate(uint32_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }

// Value of a sequence of trailing + 1 bytes (the caller checked the bytes).
uint32_t DecodeSequence(const uint8_t* p, int trailing) {
    uint32_t value = 0;
    for (int i = 0; i <= trailing; ++i) value = (value << 6) + p[i];
    return value - kOffsetsFromUtf8[trailing];
}

// The wide unit for a decoded value: UCS-2 holds nothing above U+FFFF, no
// surrogate code points and, by the rules of these routines, no 0.
wchar_t ToUcs2Unit(uint32_t value) {
    if (value == 0 || value > 0xFFFF || IsSurrogate(value)) return kReplacement;
    return static_cast<wchar_t>(value);
}

uint32_t UnitOf(wchar_t ch) {
    const uint32_t u = static_cast<uint32_t>(ch);
    return u > 0xFFFF ? 0xFFFDu : u;
}

// Appends one unit as 1, 2 or 3 bytes.
void AppendUnitAsUtf8(uint32_t unit, std::vector<uint8_t>& out) {
    if (unit < 0x80) {
        out.push_back(static_cast<uint8_t>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<uint8_t>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<uint8_t>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
    }
}

}  // namespace

int Utf8TrailingBytes(uint8_t first) {
    if (first < 0xC0) return 0;
    if (first < 0xE0) return 1;
    if (first < 0xF0) return 2;
    if (first < 0xF8) return 3;
    if (first < 0xFC) return 4;
    return 5;
}

bool Utf8IsLegal(const uint8_t* sequence, int length) {
    if (!sequence || length < 1 || length > 4) return false;
    const uint8_t first = sequence[0];
    if (length == 4 && (sequence[3] < 0x80 || sequence[3] > 0xBF)) return false;
    if (length >= 3 && (sequence[2] < 0x80 || sequence[2] > 0xBF)) return false;
    if (length >= 2) {
        const uint8_t second = sequence[1];
        if (second > 0xBF) return false;
        switch (first) {
            case 0xE0: if (second < 0xA0) return false; break;
            case 0xED: if (second > 0x9F) return false; break;
            case 0xF0: if (second < 0x90) return false; break;
            case 0xF4: if (second > 0x8F) return false; break;
            default: if (second < 0x80) return false; break;
        }
    }
    if (first >= 0x80 && first < 0xC2) return false;
    return first <= 0xF4;
}

bool Utf8IsLegalAt(const std::vector<uint8_t>& text, uint32_t offset, int length) {
    if (length < 1 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > text.size())
        return false;
    return Utf8IsLegal(text.data() + offset, length);
}

bool Utf8IsLegalSequence(const uint8_t* sequence, const uint8_t* end) {
    if (!sequence || !end || sequence >= end) return false;
    const int length = Utf8TrailingBytes(*sequence) + 1;
    if (end - sequence < length) return false;
    return Utf8IsLegal(sequence, length);
}

bool Utf8IsValid(const uint8_t* text, uint32_t length) {
    if (!text) return false;
    uint64_t pos = 0;
    while (pos < length) {
        const int size = Utf8TrailingBytes(text[pos]) + 1;
        if (pos + size > length || !Utf8IsLegal(text + pos, size)) return false;
        pos += size;
    }
    return true;
}

uint32_t Utf8CountChars(const char* text) {
    if (!text) return 0;
    uint32_t count = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int trailing = Utf8TrailingBytes(*p++);
        while (trailing-- > 0 && *p) ++p;
        ++count;
    }
    return count;
}

size_t Utf8SizeOfWide(const wchar_t* text, uint32_t count) {
    if (!text) return 0;
    size_t size = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t unit = UnitOf(text[i]);
        size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
    return size;
}

bool Utf8ToWide(const uint8_t* text, uint32_t length, std::wstring& out) {
    if (!text) return false;
    uint64_t pos = 0;
    while (pos < length) {
        const int trailing = Utf8TrailingBytes(text[pos]);
        if (pos + trailing >= length) return false;
        if (!Utf8IsLegal(text + pos, trailing + 1)) return false;
        out.push_back(ToUcs2Unit(DecodeSequence(text + pos, trailing)));
        pos += trailing + 1;
    }
    return true;
}

bool Utf8VectorToWide(const std::vector<uint8_t>& text, uint32_t offset, uint32_t length,
                      std::wstring& out) {
    if (text.empty()) return true;
    if (static_cast<uint64_t>(offset) + length > text.size()) return false;
    return Utf8ToWide(text.data() + offset, length, out);
}

bool WideToUtf8(const std::wstring& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(Utf8SizeOfWide(text.data(), static_cast<uint32_t>(text.size())));
    for (wchar_t ch : text) AppendUnitAsUtf8(UnitOf(ch), out);
    return true;
}

bool AsciiToWide(const char* text, std::wstring& out) {
    if (!text) return false;
    bool ascii = true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p >= 0x80) ascii = false;
        out.push_back(static_cast<wchar_t>(*p));
    }
    return ascii;
}

bool IsAscii(const char* text) {
    if (!text) return true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p >= 0x80) return false;
    return true;
}

bool IsAsciiWide(const wchar_t* text) {
    if (!text) return true;
    for (; *text; ++text)
        if (static_cast<uint32_t>(*text) >= 0x80) return false;
    return true;
}

bool Utf16BytesToWide(const uint8_t* bytes, uint32_t length, std::wstring& out) {
    if (!bytes || length < 2) return false;
    bool bigEndian = false;
    uint64_t pos = 0;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        pos = 2;
    } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        bigEndian = true;
        pos = 2;
    }
    auto unitAt = [&](uint64_t at) -> uint32_t {
        return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
    };
    bool ok = true;
    while (pos + 2 <= length) {
        const uint32_t unit = unitAt(pos);
        pos += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The pair (or the unit in its place) is consumed as one U+FFFD.
            if (pos + 2 <= length) pos += 2;
            out.push_back(kReplacement);
            ok = false;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out.push_back(kReplacement);
            ok = false;
        } else {
            out.push_back(static_cast<wchar_t>(unit));
        }
    }
    return ok;
}

bool Utf32BytesToWide(const uint8_t* bytes, uint32_t length, std::wstring& out) {
    if (!bytes || length < 4) return false;
    bool bigEndian = false;
    uint64_t pos = 0;
    if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) {
        pos = 4;
    } else if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
        bigEndian = true;
        pos = 4;
    }
    bool ok = true;
    for (; pos + 4 <= length; pos += 4) {
        const uint8_t* p = bytes + pos;
        const uint32_t value =
            bigEndian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                      : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        if (value > 0xFFFF) {
            out.push_back(kReplacement);
            ok = false;
        } else {
            out.push_back(static_cast<wchar_t>(value));
        }
    }
    return ok;
}

void AppendBytesToString(const std::vector<uint8_t>& bytes, std::string& out) {
    out.reserve(out.size() + bytes.size());
    out.append(bytes.begin(), bytes.end());
}

void AppendCStringToVector(const char* text, std::vector<uint8_t>& out) {
    if (!text) return;
    const size_t length = std::strlen(text);
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(text),
               reinterpret_cast<const uint8_t*>(text) + length);
}
